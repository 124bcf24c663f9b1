#include "outils/lecture_json.hpp"

#include <gtest/gtest.h>

namespace hd {
namespace {

std::string imbrique(std::size_t n) { return std::string(n, '[') + std::string(n, ']'); }

TEST(LectureJson, ProfondeurComptéeHorsDesTextes) {
  struct Cas {
    std::string texte;
    bool trop;
  } cas[] = {
      {imbrique(512), false},
      {imbrique(513), true},
      {"[" + std::string(600, '{') + "]", true},  // not JSON, still refused by depth
      {"[\"" + std::string(600, '[') + "\"]", false},  // brackets inside a text
      {"[\"\\\"" + std::string(600, '[') + "\"]", false},  // after an escaped quote, still a text
      {std::string(600, ']') + imbrique(512), false},  // stray closers never go below zero
  };
  for (const auto& c : cas) EXPECT_EQ(json_trop_imbrique(c.texte), c.trop) << c.texte.substr(0, 12);
}

TEST(LectureJson, DocumentOuRaison) {
  auto lu = lire_json(imbrique(100000));
  ASSERT_FALSE(lu);
  EXPECT_EQ(lu.erreur().texte, kTexteJsonTropImbrique);
  EXPECT_TRUE(lire_json_ou_rien(imbrique(100000)).is_discarded());
  EXPECT_TRUE(lire_json_ou_rien("{").is_discarded());
  EXPECT_NE(lire_json("{").erreur().texte.find("parse error"), std::string::npos);
  EXPECT_EQ(lire_json(R"({"a":[1,{"b":2}]})").valeur()["a"][1]["b"], 2);
}

TEST(LectureJson, SurrogatsIsolesRemplaces) {
  struct Cas {
    std::string texte;
    std::optional<std::string> attendu;
  } cas[] = {
      {R"(["\ud83d\ude00"])", std::nullopt},  // a whole pair stays
      {R"(["a\ud83d"])", R"(["a\ufffd"])"},
      {R"(["\ude00b"])", R"(["\ufffdb"])"},
      {R"(["\ud83d\ud83d\ude00"])", R"(["\ufffd\ud83d\ude00"])"},
      {R"(["\\ud83d"])", std::nullopt},  // an escaped backslash, then plain text
      {R"(["\u00e9"])", std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(sans_surrogats_isoles(c.texte), c.attendu) << c.texte;
  EXPECT_EQ(lire_json(*sans_surrogats_isoles(R"({"nom":"x\ud83d"})")).valeur()["nom"], "x\xEF\xBF\xBD");
}

}  // namespace
}  // namespace hd
