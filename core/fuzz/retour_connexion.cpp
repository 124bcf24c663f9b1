// The request target the browser brings back to the sign-in listener.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "retour_navigateur.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  std::string_view cible(reinterpret_cast<const char*>(octets), taille);
  (void)hd::requete_de_retour(cible);
  (void)hd::juger_retour(cible, "nonce-attendu");
  return 0;
}
