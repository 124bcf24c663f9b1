/*
 * Answers the access-list routes from a list held in memory, so that a grant made by one request
 * is seen by the next. The path is tested first, and nullopt leaves foreign routes to the caller.
 * Requests on the root list or add grants; the others must name an existing one, which is then
 * switched or erased. Refusals carry a JSON "erreur" text.
 */
#include "faux_acces.hpp"

#include <algorithm>
#include <cstdlib>

namespace hd::faux {
namespace {

const std::string RACINE = "/api/pw/acces";

ReponseScriptee refus(int statut, const std::string& texte) { return ReponseScriptee::json(statut, {{"erreur", texte}}); }

// ASCII digits only; an empty text is refused, which all_of alone would accept.
bool que_des_chiffres(const std::string& t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<ReponseScriptee> AccesFactice::repondre(const RequeteRecue& requete) {
  std::string chemin = sans_requete(requete.cible);
  // The added slash keeps a longer name such as /api/pw/accesX from being taken for this route.
  if (chemin != RACINE && !chemin.starts_with(RACINE + "/")) return std::nullopt;
  // Nobody of the fake has signed in: the known trainers are none.
  if (chemin == RACINE + "/dresseurs") return ReponseScriptee::json(200, nlohmann::json::array());

  if (chemin == RACINE && requete.methode == "GET") {
    nlohmann::json liste = nlohmann::json::array();
    for (const auto& l : lignes_) {
      liste.push_back({{"id", l.id}, {"discord_id", l.discord_id}, {"libelle", l.libelle}, {"pseudo", nullptr},
                       {"vu_le", nullptr}, {"actif", l.actif}});
    }
    return ReponseScriptee::json(200, liste);
  }
  // An empty body reads as {}. With exceptions off, malformed JSON gives a discarded value, which
  // is not an object and so ends in the 400 refusals below.
  auto corps = nlohmann::json::parse(requete.corps.empty() ? "{}" : requete.corps, nullptr, false);
  if (chemin == RACINE && requete.methode == "POST") {
    if (!corps.is_object() || !corps.contains("discordId") || !corps["discordId"].is_string() ||
        !que_des_chiffres(corps["discordId"].get<std::string>()))
      return refus(400, "Identifiant Discord invalide.");
    std::string id = corps["discordId"].get<std::string>();
    if (std::any_of(lignes_.begin(), lignes_.end(), [&](const Ligne& l) { return l.discord_id == id; }))
      return refus(409, "Cet identifiant a déjà une ligne.");
    // The counter only goes up, so the number of an erased grant is not given out again.
    lignes_.push_back({prochaine_++, id, corps.value("libelle", ""), true});
    return ReponseScriptee::json(200, {{"id", lignes_.back().id}});
  }
  // Compared as text: "/api/pw/acces/07" does not find grant 7. An unknown number gets 404
  // whatever the method, before 405 is considered.
  auto ligne = std::find_if(lignes_.begin(), lignes_.end(), [&](const Ligne& l) {
    return chemin == RACINE + "/" + std::to_string(l.id);
  });
  if (ligne == lignes_.end()) return refus(404, "Accès inconnu.");
  if (requete.methode == "PATCH") {
    if (!corps.is_object() || !corps.contains("actif") || !corps["actif"].is_boolean()) return refus(400, "Demande illisible.");
    ligne->actif = corps["actif"].get<bool>();
    return ReponseScriptee::json(200, {{"ok", true}});
  }
  if (requete.methode == "DELETE") {
    lignes_.erase(ligne);
    return ReponseScriptee::json(200, {{"ok", true}});
  }
  return refus(405, "Méthode refusée.");
}

}  // namespace hd::faux
