/*
 * Walks the text one sequence at a time, copying those that are valid UTF-8, so that valid input
 * comes out unchanged and a caller can test validity by comparing the two.
 */
#include "lib/utf8.hpp"

#include <cstdint>

namespace hd {

std::string utf8_avec_remplacement(std::string_view o) {
  static constexpr char kRemplacement[] = "\xEF\xBF\xBD";
  std::string sortie;
  sortie.reserve(o.size());
  std::size_t i = 0;
  while (i < o.size()) {
    auto c = std::uint8_t(o[i]);
    if (c < 0x80) {
      sortie += char(c);
      ++i;
      continue;
    }
    std::size_t longueur = 0;
    // Bounds of the second byte, narrowed after four lead bytes to refuse overlong forms,
    // surrogates and values above U+10FFFF.
    std::uint8_t bas = 0x80, haut = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      longueur = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      longueur = 3;
      if (c == 0xE0) bas = 0xA0;
      if (c == 0xED) haut = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      longueur = 4;
      if (c == 0xF0) bas = 0x90;
      if (c == 0xF4) haut = 0x8F;
    }
    // A sequence is replaced by its longest valid prefix as one U+FFFD.
    std::size_t lus = 1;
    bool valide = longueur > 0;
    while (valide && lus < longueur) {
      if (i + lus >= o.size()) { valide = false; break; }
      auto s = std::uint8_t(o[i + lus]);
      std::uint8_t min = lus == 1 ? bas : 0x80, max = lus == 1 ? haut : 0xBF;
      if (s < min || s > max) { valide = false; break; }
      ++lus;
    }
    if (valide) {
      sortie.append(o.substr(i, longueur));
    } else {
      sortie += kRemplacement;
    }
    // The byte that broke the sequence is not skipped: E2 82 41 gives one U+FFFD, then "A".
    i += lus;
  }
  return sortie;
}

}  // namespace hd
