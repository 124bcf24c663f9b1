/*
 * Checks the shortened reading of a conversation on replies written out as texts. The first test
 * compares the compact output for lists, odd keys and replies without a list. The other two put
 * damage either among the older messages, where it must go unnoticed, or in what is still read,
 * where the error must equal that of lire_json on the full text.
 */
#include "service/derniers_messages.hpp"

#include <gtest/gtest.h>

#include "outils/lecture_json.hpp"

namespace hd {
namespace {

struct Cas {
  const char* quoi;
  std::string corps;
  std::size_t derniers;
  std::string attendu;  // compact, keys sorted
};

TEST(DerniersMessages, GardeLesPlusRecentsEtCompteLesAutres) {
  // With two "messages" keys only the second list counts: four elements less the two kept gives 2
  // older. The escaped key makes the quick pass give up, so the cut happens after parsing, and 3 -
  // 1 still gives 2.
  const std::vector<Cas> cas = {
      {"the newest, oldest first", R"({"x":1,"messages":[1,2,3,4,5]})", 2, R"({"messages":[4,5],"plusAnciens":3,"x":1})"},
      {"fewer than asked", R"({"messages":[1,2]})", 10, R"({"messages":[1,2],"plusAnciens":0})"},
      {"as many as asked", R"({"messages":[1,2]})", 2, R"({"messages":[1,2],"plusAnciens":0})"},
      {"none asked", R"({"messages":[1,2]})", 0, R"({"messages":[],"plusAnciens":2})"},
      {"an empty thread", R"({"messages":[]})", 3, R"({"messages":[],"plusAnciens":0})"},
      {"spaces everywhere", " { \"messages\" :\n[ 1 , 2 ,\t3 ] } ", 1, R"({"messages":[3],"plusAnciens":2})"},
      {"brackets, commas and quotes inside texts",
       R"({"messages":[{"t":"a,]}[{"},[1,[2,3]],"s\"],",{"t":"b","u":{"v":[]}}],"fin":"]"})", 1,
       R"({"fin":"]","messages":[{"t":"b","u":{"v":[]}}],"plusAnciens":3})"},
      {"the parser keeps the last of two keys", R"({"messages":[1,2,3],"messages":[4,5,6,7]})", 2,
       R"({"messages":[6,7],"plusAnciens":2})"},
      {"a key written with an escape", R"({"messag\u0065s":[1,2,3]})", 1, R"({"messages":[3],"plusAnciens":2})"},
      {"a text \"messages\" is not a key", R"({"a":"messages","b":[1,2,3]})", 1, R"({"a":"messages","b":[1,2,3]})"},
      {"a list deeper down is left", R"({"a":{"messages":[1,2,3]}})", 1, R"({"a":{"messages":[1,2,3]}})"},
      {"\"messages\" that is not a list", R"({"messages":"x"})", 1, R"({"messages":"x"})"},
      {"a reply that is a list", "[1,2,3]", 1, "[1,2,3]"},
      {"null", "null", 1, "null"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    auto lu = lire_derniers_messages(c.corps, c.derniers);
    ASSERT_TRUE(lu) << lu.erreur().texte;
    EXPECT_EQ(ecrire_json_compact(lu.valeur()), c.attendu);
  }
}

// An older message is stepped over unread: broken, it does not hide the newest ones.
TEST(DerniersMessages, UnMessageAncienIllisibleNeCachePasLesDerniers) {
  // A misspelt literal, a text that is not UTF-8 and 600 nested lists: the next test shows
  // lire_json refusing each of them when it has to read it.
  const std::vector<std::string> anciens = {
      R"({"a":tru})",
      "\"\xC3\x28\"",
      std::string(600, '[') + std::string(600, ']'),
  };
  for (const auto& ancien : anciens) {
    SCOPED_TRACE(ancien.substr(0, 20));
    // The list holds 1, the broken element and the last object, so keeping one counts 3 - 1 = 2
    // older.
    auto lu = lire_derniers_messages(R"({"messages":[1,)" + ancien + R"(,{"t":"b"}]})", 1);
    ASSERT_TRUE(lu) << lu.erreur().texte;
    EXPECT_EQ(ecrire_json_compact(lu.valeur()), R"({"messages":[{"t":"b"}],"plusAnciens":2})");
  }
}

// What is kept is read as before: a broken one fails with the words of the whole reply's reading.
TEST(DerniersMessages, UneReponseIllisibleDansCeQuiEstGardeEchoue) {
  const std::vector<std::string> corps = {
      R"({"messages":[1,2,)",
      "{\"messages\":[1,2,\"\xC3\x28\"]}",
      R"({"messages":[1,2,{"a":tru}]})",
      R"({"messages":[1,2,3]} x)",
      R"({"messages":[1,2,3],"x":})",
      R"({"messages":[1,2,3)",
      "{\"messages\":[1,2," + std::string(600, '[') + std::string(600, ']') + "]}",
  };
  for (const auto& c : corps) {
    SCOPED_TRACE(c.substr(0, 40));
    // The reading of the full text gives the reference error. For the reply ending in "} x" the
    // shortened text fails first, then the full one is read again, so the error does not describe
    // the cut copy.
    auto entier = lire_json(c);
    ASSERT_FALSE(entier);
    auto dernier = lire_derniers_messages(c, 1);
    ASSERT_FALSE(dernier);
    EXPECT_EQ(dernier.erreur().texte, entier.erreur().texte);
  }
}

}  // namespace
}  // namespace hd
