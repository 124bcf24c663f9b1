// The typed arguments of a command, read from the page's arguments object.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "commandes/commande.hpp"
#include "presence/presence.hpp"

namespace hd {

enum class TypeArgument {
  texte,
  entier,        // signed 64-bit
  non_signe,     // unsigned 64-bit
  booleen,
  valeur_json,   // any value, null included, once the key is present
  liste_textes,
  octets,        // an array of integers 0..255
  etat,          // `Etat`: an object with the texts "quoi" and "qui"
};

struct SpecArgument {
  std::string_view cle;
  TypeArgument type;
  bool optionnel = false;  // absent or null: not given
};

// Shorthands for the rows of the command table.
constexpr SpecArgument requis(std::string_view cle, TypeArgument type) { return {cle, type, false}; }
constexpr SpecArgument optionnel(std::string_view cle, TypeArgument type) { return {cle, type, true}; }

using Octets = std::vector<std::uint8_t>;

// std::monostate: an optional argument that was not given.
using ValeurArgument = std::variant<std::monostate, std::string, std::int64_t, std::uint64_t, bool, Json,
                                    std::vector<std::string>, Octets, Etat>;

// Why a value is refused for a type (French), or nullopt when it is accepted.
std::optional<std::string> lire_argument(const Json& valeur, TypeArgument type, ValeurArgument& sortie);

// The arguments of one call, read and checked in the order of the command's specs.
// Asking for a key the command does not declare, or with another type, is a fault of the
// calling code and throws std::logic_error (answered as an internal failure).
class ArgumentsLus {
 public:
  const std::string& texte(std::string_view cle) const { return requis_<std::string>(cle); }
  std::int64_t entier(std::string_view cle) const { return requis_<std::int64_t>(cle); }
  std::uint64_t non_signe(std::string_view cle) const { return requis_<std::uint64_t>(cle); }
  bool booleen(std::string_view cle) const { return requis_<bool>(cle); }
  const Json& valeur(std::string_view cle) const { return requis_<Json>(cle); }
  // The value itself, for a body that hands it on: read it only once.
  Json emporter(std::string_view cle) { return std::move(const_cast<Json&>(valeur(cle))); }
  const std::vector<std::string>& textes(std::string_view cle) const {
    return requis_<std::vector<std::string>>(cle);
  }
  const Octets& octets(std::string_view cle) const { return requis_<Octets>(cle); }
  const Etat& etat(std::string_view cle) const { return requis_<Etat>(cle); }

  std::optional<std::string> texte_optionnel(std::string_view cle) const { return optionnel_<std::string>(cle); }
  std::optional<std::int64_t> entier_optionnel(std::string_view cle) const { return optionnel_<std::int64_t>(cle); }
  std::optional<bool> booleen_optionnel(std::string_view cle) const { return optionnel_<bool>(cle); }

  // nullptr when the optional argument was not given.
  template <class T>
  const T* trouver(std::string_view cle) const {
    const ValeurArgument& v = valeur_(cle);
    if (std::holds_alternative<std::monostate>(v)) return nullptr;
    const T* t = std::get_if<T>(&v);
    if (!t) throw std::logic_error("argument « " + std::string(cle) + " » lu avec un autre type");
    return t;
  }

  // Built in place: a temporary variant moved in made GCC see an uninitialised alternative.
  template <class V>
  void ajouter(std::string_view cle, V&& valeur) {
    valeurs_.emplace_back(cle, std::forward<V>(valeur));
  }

 private:
  const ValeurArgument& valeur_(std::string_view cle) const;

  template <class T>
  const T& requis_(std::string_view cle) const {
    const T* t = trouver<T>(cle);
    if (!t) throw std::logic_error("argument « " + std::string(cle) + " » optionnel lu comme requis");
    return *t;
  }
  template <class T>
  std::optional<T> optionnel_(std::string_view cle) const {
    const T* t = trouver<T>(cle);
    return t ? std::optional<T>(*t) : std::nullopt;
  }

  std::vector<std::pair<std::string_view, ValeurArgument>> valeurs_;
};

// Reads the specs in order; the first key missing or refused ends the reading with the
// invalid-arguments text, which names the key and the command. JSON values are moved out of
// `arguments`, not copied: a page's answer can be a large tree.
std::optional<std::string> lire_arguments(std::string_view commande, const std::vector<SpecArgument>& specs,
                                          Json& arguments, ArgumentsLus& sortie);
inline std::optional<std::string> lire_arguments(std::string_view commande, const std::vector<SpecArgument>& specs,
                                                 Json&& arguments, ArgumentsLus& sortie) {
  return lire_arguments(commande, specs, arguments, sortie);
}

std::string texte_arguments_invalides(std::string_view commande, std::string_view cle, std::string_view raison);

}  // namespace hd
