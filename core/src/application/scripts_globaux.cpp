#include "application/scripts_globaux.hpp"

namespace hd {

// Files named "<rank>-<member>" build the global object; the rank is their order.
std::vector<std::string_view> scripts_globaux() {
  std::vector<std::string_view> scripts;
  for (const auto& s : scripts_page_embarques()) {
    if (!s.nom.empty() && s.nom[0] >= '1' && s.nom[0] <= '9') scripts.push_back(s.texte);
  }
  return scripts;
}

std::string_view script_cale_notification() {
  for (const auto& s : scripts_page_embarques()) {
    if (s.nom == "cale-notification") return s.texte;
  }
  return {};
}

}  // namespace hd
