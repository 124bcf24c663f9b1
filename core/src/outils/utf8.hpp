#pragma once

#include <string>
#include <string_view>

namespace hd {

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string utf8_avec_remplacement(std::string_view octets);

// The text without the Unicode white space (U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000) at both ends.
std::string_view sans_espaces_unicode(std::string_view texte);

// A French clause made the start of a sentence: its first letter, when an ASCII one, capitalised.
std::string majuscule_initiale(std::string texte);

// The byte lower-cased when an ASCII capital, as it is otherwise.
constexpr char minuscule(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The two texts the same once their ASCII capitals are lower-cased.
constexpr bool egal_sans_casse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (minuscule(a[i]) != minuscule(b[i])) return false;
  }
  return true;
}

// The text with its ASCII capitals lower-cased; every other byte as it is.
std::string minuscules(std::string_view texte);

}  // namespace hd
