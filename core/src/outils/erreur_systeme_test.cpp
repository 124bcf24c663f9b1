/*
 * Feeds texte_exception real and hand-made exceptions of several families and compares the texts,
 * to show that library wording is replaced while the program's own passes through.
 */
#include "outils/erreur_systeme.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

namespace hd {
namespace {

// What a player reads of an exception caught on its way to the page: never a library's English.
TEST(TexteException, LesMotsDUneBibliothequeEnFrancais) {
  std::string json;
  try {
    // The text does not start a JSON value, so parse throws; if it did not, `json` would stay
    // empty and its case would fail.
    [[maybe_unused]] auto lu = nlohmann::json::parse("<html>");
  } catch (const std::exception& e) {
    json = texte_exception(e);
  }
  std::string type;
  try {
    (void)nlohmann::json(3).get<std::string>();
  } catch (const std::exception& e) {
    type = texte_exception(e);
  }
  // The range error is a subtype of std::logic_error, so its case and the one after it show that
  // the exact type decides, not the family.
  struct Cas {
    const char* nom;
    std::string lu, attendu;
  } cas[] = {
      {"parse error", json, "donnée JSON inattendue"},
      {"type error", type, "donnée JSON inattendue"},
      {"file system", texte_exception(std::filesystem::filesystem_error("x", std::make_error_code(std::errc::no_space_on_device))),
       "disque plein"},
      {"thread not started", texte_exception(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again))),
       "ressources du système épuisées"},
      {"allocation", texte_exception(std::bad_alloc()), "mémoire insuffisante"},
      {"library range error", texte_exception(std::out_of_range("basic_string::at")), "erreur inattendue"},
      {"our own text", texte_exception(std::logic_error("argument « x » non déclaré")), "argument « x » non déclaré"},
      {"our own argument text", texte_exception(std::invalid_argument("commande sans corps : x")), "commande sans corps : x"},
  };
  for (const auto& c : cas) EXPECT_EQ(c.lu, c.attendu) << c.nom;
}

}  // namespace
}  // namespace hd
