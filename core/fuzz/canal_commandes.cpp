// A message of the page on the command channel (its name, a line feed, its arguments): its reading,
// the permission tables' verdict, then each argument read as every type a command may declare, required and optional, one key
// at a time and all keys in one reading. What a reading accepts reads back with its own type.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "application/permissions.hpp"
#include "commandes/arguments.hpp"
#include "shell/canal.hpp"

namespace {

constexpr hd::TypeArgument kTypes[] = {
    hd::TypeArgument::texte,       hd::TypeArgument::entier,  hd::TypeArgument::non_signe,
    hd::TypeArgument::booleen,     hd::TypeArgument::valeur_json, hd::TypeArgument::liste_textes,
    hd::TypeArgument::octets,      hd::TypeArgument::etat,
};

// Reads the key back as the body of a command declaring it would.
void relire(const hd::ArgumentsLus& lus, std::string_view cle, hd::TypeArgument type, bool optionnel) {
  using T = hd::TypeArgument;
  if (optionnel) {
    switch (type) {
      case T::texte: (void)lus.texte_optionnel(cle); return;
      case T::entier: (void)lus.entier_optionnel(cle); return;
      case T::booleen: (void)lus.booleen_optionnel(cle); return;
      default: return;
    }
  }
  switch (type) {
    case T::texte: (void)lus.texte(cle); break;
    case T::entier: (void)lus.entier(cle); break;
    case T::non_signe: (void)lus.non_signe(cle); break;
    case T::booleen: (void)lus.booleen(cle); break;
    case T::valeur_json: (void)lus.valeur(cle); break;
    case T::liste_textes: (void)lus.textes(cle); break;
    case T::octets: (void)lus.octets(cle); break;
    case T::etat: (void)lus.etat(cle); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  static const hd::TablesPermissions permissions = hd::construire_permissions();
  // The name up to the first line feed, the arguments after it.
  std::string_view entree(reinterpret_cast<const char*>(octets), taille);
  std::size_t saut = entree.find('\n');
  hd::MessageCanal message;
  message.commande = std::string(entree.substr(0, saut));
  message.arguments = saut == std::string_view::npos ? std::string() : std::string(entree.substr(saut + 1));
  auto lu = hd::lire_enveloppe(message);
  auto* enveloppe = std::get_if<hd::Enveloppe>(&lu);
  if (!enveloppe) {
    if (std::get<std::string>(lu).empty()) __builtin_trap();
    return 0;
  }
  for (bool local : {true, false}) (void)hd::refus_commande(permissions, enveloppe->commande, "main", local);

  std::vector<std::string> cles;
  if (enveloppe->arguments.is_object()) {
    for (const auto& [cle, valeur] : enveloppe->arguments.items()) {
      if (cles.size() == 8) break;
      cles.push_back(cle);
    }
  }
  cles.push_back("absente");
  std::vector<hd::SpecArgument> toutes;
  for (std::size_t i = 0; i < cles.size(); ++i) {
    for (auto type : kTypes) {
      for (bool optionnel : {false, true}) {
        hd::Json copie = enveloppe->arguments;
        hd::ArgumentsLus lus;
        hd::SpecArgument spec{cles[i], type, optionnel};
        if (!hd::lire_arguments(enveloppe->commande, {spec}, copie, lus)) relire(lus, cles[i], type, optionnel);
      }
    }
    toutes.push_back({cles[i], kTypes[i % std::size(kTypes)], i % 2 == 1});
  }
  hd::ArgumentsLus lus;
  if (!hd::lire_arguments(enveloppe->commande, toutes, enveloppe->arguments, lus)) {
    for (const auto& spec : toutes) relire(lus, spec.cle, spec.type, spec.optionnel);
  }
  (void)hd::texte_reponse(hd::Reponse::echec(enveloppe->commande));
  return 0;
}
