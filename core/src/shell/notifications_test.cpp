/*
 * Checks corps_de_bulle alone, from a table of bodies with and without markup support, so no
 * notification server is needed.
 */
#include "shell/notifications.hpp"

#include <gtest/gtest.h>

namespace hd {
namespace {

TEST(CorpsDeBulle, EchappeLeBalisagePourUnServeurQuiLeLit) {
  struct Cas {
    const char* nom;
    std::string corps;
    bool balisage;
    std::string attendu;
  };
  // An entity already written is escaped again, so the reader sees "&amp;" as typed; apostrophes
  // stay unchanged.
  const Cas cas[] = {
      {"pseudo balisé", "<b>Zoé</b> & co t'a écrit", true, "&lt;b&gt;Zoé&lt;/b&gt; &amp; co t'a écrit"},
      {"entité déjà écrite", "&amp;", true, "&amp;amp;"},
      {"texte simple", "sur Pokémon Rouge / Bleu", true, "sur Pokémon Rouge / Bleu"},
      {"serveur sans balisage", "<b>Zoé</b> & co", false, "<b>Zoé</b> & co"},
  };
  for (const auto& c : cas) EXPECT_EQ(corps_de_bulle(c.corps, c.balisage), c.attendu) << c.nom;
}

}  // namespace
}  // namespace hd
