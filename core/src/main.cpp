#include "lib/configuration.hpp"

int main() {
  auto contexte = hd::construire_contexte(hd::MagasinPage(hd::tables_page_embarquees()));
  return contexte.magasin.contient("/index.html") ? 0 : 101;
}
