/*
 * Turns the JSON arguments of a command into typed values, or into a French sentence saying why
 * they are refused. lire_arguments walks the specs in order, settles absent and null keys itself,
 * and hands the other values to lire_argument, which checks one value against one type.
 * Throughout, nullopt means accepted and a text is the reason for refusal. Accepted values pile up
 * in an ArgumentsLus under their spec's key, and its typed getters later find them through
 * valeur_.
 */
#include "commandes/arguments.hpp"

#include <limits>

namespace hd {

namespace {

// Floats go through the core's own writer; the default branch takes the signed and unsigned
// integers, whose dump is plain digits.
std::string decrire(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "un booléen";
    case Json::value_t::string: return "du texte";
    case Json::value_t::array: return "une liste";
    case Json::value_t::object: return "un objet";
    case Json::value_t::binary: return "des octets bruts";
    case Json::value_t::number_float: return "le nombre " + ecrire_json_compact(v);
    default: return "le nombre " + v.dump();
  }
}

std::string attendu(std::string_view quoi, const Json& v) {
  return "attendu " + std::string(quoi) + ", reçu " + decrire(v);
}

// A number written without fraction or exponent, within the signed range.
std::optional<std::int64_t> entier_signe(const Json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    // Tested before the cast: 9223372036854775808 is one above the maximum and would come out
    // negative.
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  // is_number_integer is also true for unsigned values, so the unsigned case has to be settled
  // first.
  if (v.is_number_integer()) return v.get<std::int64_t>();
  return std::nullopt;
}

std::optional<std::uint64_t> entier_non_signe(const Json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  // The parser stores non-negative integers as unsigned, but a Json built from a C++ int is
  // signed, so Json(5) is accepted here and -1 is not.
  if (v.is_number_integer() && v.get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(v.get<std::int64_t>());
  return std::nullopt;
}

std::optional<std::string> lire_texte_membre(const Json& objet, const char* membre, std::string& sortie) {
  auto it = objet.find(membre);
  if (it == objet.end()) return std::string("membre « ") + membre + " » manquant";
  if (!it->is_string()) return std::string("membre « ") + membre + " » : " + attendu("du texte", *it);
  sortie = it->get<std::string>();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> lire_argument(const Json& v, TypeArgument type, ValeurArgument& sortie) {
  switch (type) {
    case TypeArgument::texte:
      if (!v.is_string()) return attendu("du texte", v);
      sortie = v.get<std::string>();
      return std::nullopt;
    case TypeArgument::entier: {
      auto n = entier_signe(v);
      if (!n) {
        // An unsigned number can only have failed on range, so it gets its own message; 2.5 or a
        // text falls through to the type message.
        if (v.is_number_unsigned()) return "entier hors limites : " + v.dump();
        return attendu("un entier", v);
      }
      sortie = *n;
      return std::nullopt;
    }
    case TypeArgument::non_signe: {
      auto n = entier_non_signe(v);
      if (!n) return attendu("un entier positif ou nul", v);
      sortie = *n;
      return std::nullopt;
    }
    case TypeArgument::booleen:
      if (!v.is_boolean()) return attendu("un booléen", v);
      sortie = v.get<bool>();
      return std::nullopt;
    case TypeArgument::valeur_json:
      sortie = v;
      return std::nullopt;
    case TypeArgument::liste_textes: {
      if (!v.is_array()) return attendu("une liste de textes", v);
      std::vector<std::string> textes;
      textes.reserve(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        // The index counts from 0: ["a",1] is refused with "élément 1".
        if (!v[i].is_string()) return "élément " + std::to_string(i) + " : " + attendu("du texte", v[i]);
        textes.push_back(v[i].get<std::string>());
      }
      // Stored only once the whole list has passed, so a refusal leaves `sortie` as it was.
      sortie = std::move(textes);
      return std::nullopt;
    }
    case TypeArgument::octets: {
      if (!v.is_array()) return attendu("une liste d'octets", v);
      Octets octets;
      octets.reserve(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        auto n = entier_non_signe(v[i]);
        // `n` is empty for negatives, fractions and non-numbers, so it must be tested before it is
        // dereferenced.
        if (!n || *n > 255) return "élément " + std::to_string(i) + " : " + attendu("un octet (0 à 255)", v[i]);
        octets.push_back(static_cast<std::uint8_t>(*n));
      }
      sortie = std::move(octets);
      return std::nullopt;
    }
    case TypeArgument::etat: {
      if (!v.is_object()) return attendu("un objet", v);
      Etat etat;
      // "quoi" is read first, so it is the one named when both are missing; other members are
      // ignored.
      if (auto r = lire_texte_membre(v, "quoi", etat.quoi)) return r;
      if (auto r = lire_texte_membre(v, "qui", etat.qui)) return r;
      sortie = std::move(etat);
      return std::nullopt;
    }
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return "type d'argument inconnu";
}

const ValeurArgument& ArgumentsLus::valeur_(std::string_view cle) const {
  // The first entry with the key wins, so reading into an ArgumentsLus that already holds the key
  // would keep showing the older value.
  for (const auto& [c, v] : valeurs_)
    if (c == cle) return v;
  throw std::logic_error("argument « " + std::string(cle) + " » non déclaré par la commande");
}

std::string texte_arguments_invalides(std::string_view commande, std::string_view cle, std::string_view raison) {
  return "Arguments invalides pour la commande « " + std::string(commande) + " », clé « " + std::string(cle) +
         " » : " + std::string(raison);
}

std::optional<std::string> lire_arguments(std::string_view commande, const std::vector<SpecArgument>& specs,
                                          Json& arguments, ArgumentsLus& sortie) {
  for (const SpecArgument& spec : specs) {
    // Stays null when the key is absent or when `arguments` is not an object, so both end as a
    // missing key.
    Json* v = nullptr;
    if (arguments.is_object()) {
      auto it = arguments.find(spec.cle);
      if (it != arguments.end()) v = &*it;
    }
    if (spec.optionnel && (!v || v->is_null())) {
      // The empty entry marks the key as declared: trouver then returns nullptr, where an unknown
      // key throws.
      sortie.ajouter(spec.cle, std::monostate{});
      continue;
    }
    if (!v) return texte_arguments_invalides(commande, spec.cle, "clé manquante");
    if (spec.type == TypeArgument::valeur_json) {
      // Handled here because lire_argument takes a const value and would copy the tree. If a later
      // key is refused, the member has already been moved out of `arguments`.
      sortie.ajouter(spec.cle, std::move(*v));
      continue;
    }
    ValeurArgument valeur;
    if (auto raison = lire_argument(*v, spec.type, valeur)) return texte_arguments_invalides(commande, spec.cle, *raison);
    sortie.ajouter(spec.cle, std::move(valeur));
  }
  return std::nullopt;
}

}  // namespace hd
