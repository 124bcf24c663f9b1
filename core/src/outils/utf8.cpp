/*
 * Repairs, trims and changes the case of UTF-8 text byte by byte, without the locale. Trimming
 * decodes one sequence at a time from each end and stops at the first that is not white space. It
 * copies nothing: the result is a view into the caller's bytes, which must outlive it.
 */
#include "outils/utf8.hpp"

#include <algorithm>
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
    std::uint8_t bas = 0x80, haut = 0xBF;
    // C0, C1, F5 and above, and stray continuation bytes match no branch: the length stays 0 and
    // that single byte is replaced.
    if (c >= 0xC2 && c <= 0xDF) {
      longueur = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      longueur = 3;
      // After E0, a second byte below A0 would be an overlong form; after ED, one above 9F would
      // encode a surrogate.
      if (c == 0xE0) bas = 0xA0;
      if (c == 0xED) haut = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      longueur = 4;
      // After F0, a second byte below 90 would be overlong; after F4, one above 8F would pass
      // U+10FFFF.
      if (c == 0xF0) bas = 0x90;
      if (c == 0xF4) haut = 0x8F;
    }
    // A sequence is replaced by its longest valid prefix as one U+FFFD.
    std::size_t lus = 1;
    bool valide = longueur > 0;
    while (valide && lus < longueur) {
      if (i + lus >= o.size()) { valide = false; break; }
      auto s = std::uint8_t(o[i + lus]);
      // The narrowed range applies to the second byte alone.
      std::uint8_t min = lus == 1 ? bas : 0x80, max = lus == 1 ? haut : 0xBF;
      if (s < min || s > max) { valide = false; break; }
      ++lus;
    }
    if (valide) {
      sortie.append(o.substr(i, longueur));
    } else {
      sortie += kRemplacement;
    }
    // Only the accepted bytes are passed; the one that broke the sequence is read again as a
    // possible start. E2 82 41 gives one U+FFFD, then "A".
    i += lus;
  }
  return sortie;
}

namespace {

bool espace_unicode(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point of one sequence; U+FFFD when it is malformed (white space is at most 3 bytes).
char32_t point_de_code(std::string_view s) {
  // Through uint8_t first, since a signed char above 7F would widen to a huge value.
  auto o = [&](std::size_t i) { return char32_t(std::uint8_t(s[i])); };
  for (std::size_t i = 1; i < s.size(); ++i)
    if ((o(i) & 0xC0) != 0x80) return 0xFFFD;
  if (s.size() == 1) return o(0);
  if (s.size() == 2) return ((o(0) & 0x1F) << 6) | (o(1) & 0x3F);
  if (s.size() == 3) return ((o(0) & 0x0F) << 12) | ((o(1) & 0x3F) << 6) | (o(2) & 0x3F);
  return 0xFFFD;
}

std::size_t longueur_sequence(std::uint8_t tete) {
  if (tete < 0x80) return 1;
  if (tete >= 0xC0 && tete < 0xE0) return 2;
  if (tete >= 0xE0 && tete < 0xF0) return 3;
  if (tete >= 0xF0 && tete < 0xF8) return 4;
  return 1;
}

}  // namespace

std::string_view sans_espaces_unicode(std::string_view t) {
  while (!t.empty()) {
    // Capped at what is left, so remove_prefix stays within a text cut in mid-sequence.
    std::size_t n = std::min(longueur_sequence(std::uint8_t(t[0])), t.size());
    if (!espace_unicode(point_de_code(t.substr(0, n)))) break;
    t.remove_prefix(n);
  }
  while (!t.empty()) {
    // From the last byte, steps back over continuation bytes to the head, taking four bytes at
    // most.
    std::size_t debut = t.size() - 1;
    while (debut > 0 && t.size() - debut < 4 && (std::uint8_t(t[debut]) & 0xC0) == 0x80) --debut;
    auto dernier = t.substr(debut);
    // The head must announce exactly the bytes taken, or the trimming stops.
    if (longueur_sequence(std::uint8_t(dernier[0])) != dernier.size() || !espace_unicode(point_de_code(dernier)))
      break;
    t.remove_suffix(dernier.size());
  }
  return t;
}

std::string majuscule_initiale(std::string texte) {
  if (!texte.empty() && texte[0] >= 'a' && texte[0] <= 'z') texte[0] = char(texte[0] - 'a' + 'A');
  return texte;
}

std::string minuscules(std::string_view texte) {
  std::string sortie(texte);
  // Bytes of multi-byte sequences are all 80 or above, so they pass unchanged.
  for (char& c : sortie) c = minuscule(c);
  return sortie;
}

}  // namespace hd
