/*
 * Screens JSON text before the nlohmann parser sees it. Both readers first scan the raw text for
 * depth, so one that nests too deep is never parsed; one reader then answers with the reason, the
 * other with a discarded value. Replacing lone surrogates is a separate pass that neither reader
 * runs: a caller applies it to the text beforehand.
 */
#include "outils/lecture_json.hpp"

namespace hd {

bool json_trop_imbrique(std::string_view texte, std::size_t limite) {
  std::size_t profondeur = 0;
  bool dans_texte = false;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    char c = texte[i];
    if (dans_texte) {
      // The escaped character is skipped unseen, so \" does not end the text.
      if (c == '\\') ++i;
      else if (c == '"') dans_texte = false;
    } else if (c == '"') {
      dans_texte = true;
    } else if (c == '[' || c == '{') {
      // Counted before it is compared: with a limit of 512, the 513th open bracket returns true.
      if (++profondeur > limite) return true;
    } else if ((c == ']' || c == '}') && profondeur > 0) {
      --profondeur;
    }
  }
  return false;
}

namespace {

// The code of a \u escape starting at `i` (the backslash), or -1.
long code_echappe(std::string_view texte, std::size_t i) {
  if (i + 6 > texte.size() || texte[i] != '\\' || texte[i + 1] != 'u') return -1;
  long code = 0;
  for (std::size_t k = i + 2; k < i + 6; ++k) {
    char c = texte[k];
    int chiffre = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (chiffre < 0) return -1;
    code = code * 16 + chiffre;
  }
  return code;
}

}  // namespace

std::optional<std::string> sans_surrogats_isoles(std::string_view texte) {
  std::optional<std::string> sortie;
  std::size_t copie_jusqua = 0;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] != '\\') continue;
    long code = code_echappe(texte, i);
    if (code < 0xD800 || code > 0xDFFF) {
      ++i;  // the escaped character, whatever it is
      continue;
    }
    // Only D800 to DBFF can open a pair; a low surrogate met here has no high one before it.
    long suivant = code <= 0xDBFF ? code_echappe(texte, i + 6) : -1;
    if (suivant >= 0xDC00 && suivant <= 0xDFFF) {
      i += 11;  // a whole pair
      continue;
    }
    if (!sortie) sortie.emplace();
    sortie->append(texte.substr(copie_jusqua, i - copie_jusqua)).append("\\ufffd");
    copie_jusqua = i + 6;
    i += 5;
  }
  if (sortie) sortie->append(texte.substr(copie_jusqua));
  return sortie;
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
