/*
 * Checks the argument reader at two levels: lire_argument on single JSON values, then
 * lire_arguments with small spec lists and the getters of ArgumentsLus. The inputs are mostly JSON
 * text, so they carry the number kinds the parser chooses, which decide what the integer types
 * accept. A returned optional that is empty means acceptance, which is why success is written as
 * ASSERT_FALSE or EXPECT_FALSE. The specs use string literals as keys, because ArgumentsLus stores
 * views of them and not copies.
 */
#include "commandes/arguments.hpp"

#include <gtest/gtest.h>

namespace hd {
namespace {

// One row of the table: `json` is parsed, read as `type`, and must be accepted or refused as
// `accepte` says; `nom` only labels a failure.
struct Cas {
  const char* nom;
  TypeArgument type;
  const char* json;
  bool accepte;
};

// The rows sit on the edges of each type: the two ends of the signed range and one past its
// maximum, 255 against 256 for a byte, and 3.0 or 1e2, which the parser stores as floats and which
// are therefore not integers. Null is accepted only as valeur_json.
TEST(Arguments, ChaqueTypeAccepteEtRefuseCeQueDitLaTable) {
  const Cas cas[] = {
      {"texte", TypeArgument::texte, R"("é")", true},
      {"texte vide", TypeArgument::texte, R"("")", true},
      {"texte refuse un nombre", TypeArgument::texte, "3", false},
      {"texte refuse null", TypeArgument::texte, "null", false},
      {"entier", TypeArgument::entier, "-12", true},
      {"entier minimal", TypeArgument::entier, "-9223372036854775808", true},
      {"entier maximal", TypeArgument::entier, "9223372036854775807", true},
      {"entier au-dela", TypeArgument::entier, "9223372036854775808", false},
      {"entier a virgule", TypeArgument::entier, "2.5", false},
      {"entier ecrit 3.0", TypeArgument::entier, "3.0", false},
      {"entier avec exposant", TypeArgument::entier, "1e2", false},
      {"entier en texte", TypeArgument::entier, R"("3")", false},
      {"non signe", TypeArgument::non_signe, "18446744073709551615", true},
      {"non signe zero", TypeArgument::non_signe, "0", true},
      {"non signe negatif", TypeArgument::non_signe, "-1", false},
      {"non signe a virgule", TypeArgument::non_signe, "1.5", false},
      {"booleen", TypeArgument::booleen, "false", true},
      {"booleen refuse 0", TypeArgument::booleen, "0", false},
      {"booleen refuse texte", TypeArgument::booleen, R"("true")", false},
      {"valeur null", TypeArgument::valeur_json, "null", true},
      {"valeur objet", TypeArgument::valeur_json, R"({"a":[1]})", true},
      {"liste de textes", TypeArgument::liste_textes, R"(["a","b"])", true},
      {"liste vide", TypeArgument::liste_textes, "[]", true},
      {"liste avec un nombre", TypeArgument::liste_textes, R"(["a",1])", false},
      {"liste refuse un texte", TypeArgument::liste_textes, R"("a")", false},
      {"octets", TypeArgument::octets, "[0,255,7]", true},
      {"octet 256", TypeArgument::octets, "[1,256]", false},
      {"octet negatif", TypeArgument::octets, "[-1]", false},
      {"octet a virgule", TypeArgument::octets, "[1.5]", false},
      {"octet en texte", TypeArgument::octets, R"(["1"])", false},
      {"etat", TypeArgument::etat, R"({"quoi":"Chasse","qui":"","autre":1})", true},
      {"etat sans qui", TypeArgument::etat, R"({"quoi":"Chasse"})", false},
      {"etat qui nombre", TypeArgument::etat, R"({"quoi":"a","qui":2})", false},
      {"etat pas objet", TypeArgument::etat, R"(["a","b"])", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A fresh variant for each row, so nothing carries over from the row before.
    ValeurArgument v;
    auto refus = lire_argument(Json::parse(c.json), c.type, v);
    // On a mismatch the refusal text is printed, which shows why a row meant to pass was turned
    // down.
    EXPECT_EQ(!refus.has_value(), c.accepte) << (refus ? *refus : "");
    if (refus) {
      // A refusal must say something, since its text ends up in the message for the whole command.
      EXPECT_FALSE(refus->empty());
    }
  }
}

// Acceptance alone would not show a wrong conversion, so the stored value is read back. std::get
// throws if the variant holds another alternative, so the stored type is checked as well.
TEST(Arguments, LesValeursLuesGardentLeurContenu) {
  ValeurArgument v;
  ASSERT_FALSE(lire_argument(Json::parse("-9223372036854775808"), TypeArgument::entier, v));
  // The lowest signed value has no positive counterpart, so it would expose a reader that negates
  // a magnitude.
  EXPECT_EQ(std::get<std::int64_t>(v), INT64_MIN);
  ASSERT_FALSE(lire_argument(Json::parse("18446744073709551615"), TypeArgument::non_signe, v));
  // Would not fit in the signed alternative, so it has to travel as unsigned from parser to
  // variant.
  EXPECT_EQ(std::get<std::uint64_t>(v), UINT64_MAX);
  ASSERT_FALSE(lire_argument(Json::parse("[0,128,255]"), TypeArgument::octets, v));
  EXPECT_EQ(std::get<Octets>(v), (Octets{0, 128, 255}));
  ASSERT_FALSE(lire_argument(Json::parse(R"({"quoi":"a","qui":"b"})"), TypeArgument::etat, v));
  EXPECT_EQ(std::get<Etat>(v), (Etat{"a", "b"}));
  // Built in the core rather than parsed: a positive number is then signed.
  ASSERT_FALSE(lire_argument(Json(5), TypeArgument::non_signe, v));
  EXPECT_EQ(std::get<std::uint64_t>(v), 5u);
}

// Three keys are at fault here: "dex" and "offert" are missing and "mot" is a number. Only "dex"
// is reported, because reading follows the order of the specs and stops at the first refusal.
TEST(Arguments, LaPremiereCleFautiveEnOrdreDeLectureEstNommee) {
  const std::vector<SpecArgument> specs = {requis("pseudo", TypeArgument::texte), requis("dex", TypeArgument::texte),
                                           requis("offert", TypeArgument::texte),
                                           optionnel("mot", TypeArgument::texte)};
  ArgumentsLus lus;
  // The parsed temporary binds to the rvalue overload, which forwards it to the one that moves
  // values out.
  auto refus = lire_arguments("echange_proposer", specs, Json::parse(R"({"pseudo":"a","mot":3})"), lus);
  ASSERT_TRUE(refus);
  EXPECT_EQ(*refus, texte_arguments_invalides("echange_proposer", "dex", "clé manquante"));
}

// Both JSON texts must read the same: an optional key left out and one set to null each leave an
// empty entry. The undeclared key "inconnu" is ignored, as the reader looks up only the keys in
// the specs.
TEST(Arguments, UnOptionnelAbsentOuNullNEstPasDonne) {
  const std::vector<SpecArgument> specs = {requis("id", TypeArgument::entier),
                                           optionnel("nom", TypeArgument::texte),
                                           optionnel("public", TypeArgument::booleen)};
  for (const char* json : {R"({"id":4})", R"({"id":4,"nom":null,"public":null,"inconnu":[]})"}) {
    SCOPED_TRACE(json);
    ArgumentsLus lus;
    ASSERT_FALSE(lire_arguments("modifier_profil", specs, Json::parse(json), lus));
    EXPECT_EQ(lus.entier("id"), 4);
    EXPECT_FALSE(lus.texte_optionnel("nom"));
    EXPECT_FALSE(lus.booleen_optionnel("public"));
  }
  ArgumentsLus lus;
  ASSERT_FALSE(lire_arguments("modifier_profil", specs, Json::parse(R"({"id":4,"nom":"Rouge"})"), lus));
  // Compares the contained text; an empty optional would not be equal to it.
  EXPECT_EQ(lus.texte_optionnel("nom"), "Rouge");
  // "id" was read as an integer, so asking for a text throws.
  EXPECT_THROW(lus.texte("id"), std::logic_error);
  // "notes" is in no spec, so the lookup itself throws and does not report an absent optional.
  EXPECT_THROW(lus.texte("notes"), std::logic_error);
}

// An array or null holds no keys: it passes with no specs or with only optional ones, and a
// required key is reported as missing.
TEST(Arguments, DesArgumentsQuiNeSontPasUnObjet) {
  // Shared by the three calls, which is harmless here because their keys differ.
  ArgumentsLus lus;
  EXPECT_FALSE(lire_arguments("moi", {}, Json::parse("[1]"), lus));
  EXPECT_FALSE(lire_arguments("journal", {optionnel("avant", TypeArgument::entier)}, Json(), lus));
  auto refus = lire_arguments("fermer_session", {requis("id", TypeArgument::entier)}, Json(), lus);
  ASSERT_TRUE(refus);
  // The wording is left free, but the command and the key must both appear in it.
  EXPECT_NE(refus->find("fermer_session"), std::string::npos);
  EXPECT_NE(refus->find("id"), std::string::npos);
}

}  // namespace
}  // namespace hd
