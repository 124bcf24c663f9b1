/*
 * Turns bytes into Base64 and back, three bytes to four characters through a 24-bit group. Both
 * encoders share one loop and differ in alphabet and padding; the decoder reverses the standard
 * alphabet, so "-" and "_" are refused.
 */
#include "outils/base64.hpp"

#include <array>
#include <cstdint>

namespace hd {
namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string encoder(std::string_view octets, const char* alphabet, bool remplir) {
  std::string sortie;
  sortie.reserve((octets.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= octets.size(); i += 3) {
    // Through uint8_t, since a negative char would spread its sign bits over the group.
    std::uint32_t n = (std::uint8_t(octets[i]) << 16) | (std::uint8_t(octets[i + 1]) << 8) |
                      std::uint8_t(octets[i + 2]);
    sortie += alphabet[(n >> 18) & 63];
    sortie += alphabet[(n >> 12) & 63];
    sortie += alphabet[(n >> 6) & 63];
    sortie += alphabet[n & 63];
  }
  std::size_t reste = octets.size() - i;
  if (reste > 0) {
    // One byte left gives two characters, two give three: 0x4D becomes "TQ", then "==" when
    // padding.
    std::uint32_t n = std::uint8_t(octets[i]) << 16;
    if (reste == 2) n |= std::uint8_t(octets[i + 1]) << 8;
    sortie += alphabet[(n >> 18) & 63];
    sortie += alphabet[(n >> 12) & 63];
    if (reste == 2) sortie += alphabet[(n >> 6) & 63];
    if (remplir) sortie.append(reste == 1 ? "==" : "=");
  }
  return sortie;
}

}  // namespace

std::string encoder_base64(std::string_view octets) { return encoder(octets, kStandard, true); }

std::string encoder_base64url(std::string_view octets) { return encoder(octets, kUrl, false); }

std::optional<std::string> decoder_base64(std::string_view texte) {
  if (texte.size() % 4 != 0) return std::nullopt;
  std::array<int, 256> valeurs{};
  // -1 marks a foreign character, since 0 is the value of "A".
  valeurs.fill(-1);
  for (int i = 0; i < 64; ++i) valeurs[std::uint8_t(kStandard[i])] = i;
  std::string sortie;
  sortie.reserve(texte.size() / 4 * 3);
  for (std::size_t i = 0; i < texte.size(); i += 4) {
    int bourrage = 0;
    std::uint32_t n = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      char c = texte[i + j];
      bool fin = i + 4 == texte.size();
      // "=" counts only at the end of the last group, and one in third place needs another after
      // it: "TQ==" passes, "TQ=A" does not.
      if (c == '=' && fin && j >= 2 && (j == 3 || texte[i + 3] == '=')) {
        ++bourrage;
        n <<= 6;
        continue;
      }
      if (bourrage > 0) return std::nullopt;
      int v = valeurs[std::uint8_t(c)];
      if (v < 0) return std::nullopt;
      n = (n << 6) | std::uint32_t(v);
    }
    sortie += char((n >> 16) & 0xFF);
    // Each "=" stands for one missing byte: "TQ==" leaves n at 0x4D0000 and only 0x4D is written.
    if (bourrage < 2) sortie += char((n >> 8) & 0xFF);
    if (bourrage < 1) sortie += char(n & 0xFF);
  }
  return sortie;
}

}  // namespace hd
