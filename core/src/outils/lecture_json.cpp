#include "outils/lecture_json.hpp"

namespace hd {

bool json_trop_imbrique(std::string_view texte, std::size_t limite) {
  std::size_t profondeur = 0;
  bool dans_texte = false;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    char c = texte[i];
    if (dans_texte) {
      if (c == '\\') ++i;
      else if (c == '"') dans_texte = false;
    } else if (c == '"') {
      dans_texte = true;
    } else if (c == '[' || c == '{') {
      if (++profondeur > limite) return true;
    } else if ((c == ']' || c == '}') && profondeur > 0) {
      --profondeur;
    }
  }
  return false;
}

Resultat<nlohmann::json> lire_json(std::string_view texte) {
  if (json_trop_imbrique(texte)) return Echec{std::string(kTexteJsonTropImbrique)};
  try {
    return nlohmann::json::parse(texte);
  } catch (const nlohmann::json::exception& e) {
    return Echec{e.what()};
  }
}

nlohmann::json lire_json_ou_rien(std::string_view texte) {
  if (json_trop_imbrique(texte)) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(texte, nullptr, false);
}

}  // namespace hd
