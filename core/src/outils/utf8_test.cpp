#include "outils/utf8.hpp"

#include <gtest/gtest.h>

namespace hd {
namespace {

TEST(SansEspacesUnicode, RetireLesBlancsUnicodeAuxDeuxBouts) {
  struct Cas {
    std::string entree, sortie;
  } cas[] = {
      {"", ""}, {"   ", ""}, {" ab ", "ab"}, {"\t\n\r\v\fa b\x0B", "a b"},
      {"\u00a0\u3000é\u2003", "é"}, {"\u202fx\u205f\u2028\u2029\u0085", "x"},
      // Not white space: kept, even when it looks alike or is broken.
      {"\u200bx\u200b", "\u200bx\u200b"}, {"\xC2\x20x", "\xC2\x20x"}, {"x\xC2", "x\xC2"}, {"\xE3\x80", "\xE3\x80"},
  };
  for (const auto& c : cas) EXPECT_EQ(sans_espaces_unicode(c.entree), c.sortie) << c.entree;
}

}  // namespace
}  // namespace hd
