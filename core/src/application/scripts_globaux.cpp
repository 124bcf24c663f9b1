/*
 * Picks the page's scripts out of the embedded list by name: a leading digit from 1 to 9 marks
 * those that build the global object, the others are fetched singly by exact name.
 */
#include "application/scripts_globaux.hpp"

namespace hd {

// Files named "<rank>-<member>" build the global object; the rank is their order.
std::vector<std::string_view> scripts_globaux() {
  // List order is kept, so rank order holds for one-digit ranks; sorted by name, "10-x" would come
  // before "2-x".
  std::vector<std::string_view> scripts;
  for (const auto& s : scripts_page_embarques()) {
    if (!s.nom.empty() && s.nom[0] >= '1' && s.nom[0] <= '9') scripts.push_back(s.texte);
  }
  return scripts;
}

namespace {

std::string_view script_nomme(std::string_view nom) {
  for (const auto& s : scripts_page_embarques()) {
    if (s.nom == nom) return s.texte;
  }
  // A name absent from the list gives an empty view, not an error.
  return {};
}

}  // namespace

std::string_view script_canal_isole() { return script_nomme("canal-isole"); }
std::string_view script_cale_notification() { return script_nomme("cale-notification"); }
std::string_view script_mises_a_jour_par_le_systeme() { return script_nomme("maj-par-le-systeme"); }

}  // namespace hd
