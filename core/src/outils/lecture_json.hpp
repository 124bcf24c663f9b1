// Reading JSON the program does not write itself: nested too deep, a document would crash the
// copies and writes that walk it, so it is refused as it is read.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "outils/resultat.hpp"

namespace hd {

inline constexpr std::size_t kProfondeurJsonMax = 512;
inline constexpr std::string_view kTexteJsonTropImbrique = "JSON trop imbriqué : plus de 512 niveaux.";

// True when the text's arrays and objects nest deeper than `limite`. One pass, no recursion;
// the text need not be valid JSON.
bool json_trop_imbrique(std::string_view texte, std::size_t limite = kProfondeurJsonMax);

// The text with every \u escape of a lone surrogate (a high one not followed by a low one, or a
// low one alone) replaced by \ufffd, as a page's JSON.stringify writes half of a cut emoji;
// nullopt when there is none, so the text is not copied.
std::optional<std::string> sans_surrogats_isoles(std::string_view texte);

// The document, or why it cannot be read: kTexteJsonTropImbrique, or the parser's own text.
Resultat<nlohmann::json> lire_json(std::string_view texte);

// The document, discarded (is_discarded()) when it is not JSON or nests too deep.
nlohmann::json lire_json_ou_rien(std::string_view texte);

}  // namespace hd
