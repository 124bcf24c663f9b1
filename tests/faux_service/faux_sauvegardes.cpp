/*
 * Keeps one JSON save per adventure in memory and serves it on /api/dex. Nothing is answered until
 * regler has been called; after that repondre picks the adventure from the query or the default,
 * then reads or replaces its entry in the map. There is no lock here: ServiceFactice calls regler,
 * saves and repondre with its own mutex held.
 */
#include "faux_sauvegardes.hpp"

#include <cstdlib>

namespace hd::faux {
namespace {

// The adventure a call names, or nullopt for one that names none.
std::optional<long> profil_de(const std::string& cible) {
  auto cles = requete_de(cible);
  auto it = cles.find("profil");
  if (it == cles.end()) return std::nullopt;
  return std::strtol(it->second.c_str(), nullptr, 10);
}

// Counts 0 when the key is missing or holds something other than an array.
std::size_t taille_de(const nlohmann::json& save, const char* cle) {
  auto it = save.find(cle);
  return it != save.end() && it->is_array() ? it->size() : 0;
}

}  // namespace

// Merges into the present state: absent keys keep their values, and saves not named here stay.
void SauvegardesFactices::regler(const nlohmann::json& reglage) {
  actives_ = true;
  defaut_ = reglage.value("defaut", defaut_);
  delai_ = std::chrono::milliseconds(reglage.value("delai_ms", delai_.count()));
  if (auto s = reglage.find("saves"); s != reglage.end() && s->is_object())
    for (auto& [id, save] : s->items()) saves_[std::strtol(id.c_str(), nullptr, 10)] = save;
}

nlohmann::json SauvegardesFactices::saves() const {
  nlohmann::json tout = nlohmann::json::object();
  for (const auto& [id, save] : saves_) tout[std::to_string(id)] = save;
  return tout;
}

std::optional<ReponseScriptee> SauvegardesFactices::repondre(const RequeteRecue& requete) {
  if (!actives_ || sans_requete(requete.cible) != "/api/dex") return std::nullopt;
  long profil = profil_de(requete.cible).value_or(defaut_);
  std::optional<ReponseScriptee> reponse;
  if (requete.methode == "GET") {
    auto it = saves_.find(profil);
    reponse = it == saves_.end() ? ReponseScriptee::json(404, {{"erreur", "Aucun dex pour ce profil."}})
                                 : ReponseScriptee::json(200, it->second);
  } else if (requete.methode == "POST") {
    // Without exceptions, unreadable text gives a discarded value, which is no object, so the 400
    // below covers it and the old save stays.
    auto save = nlohmann::json::parse(requete.corps, nullptr, false);
    if (!save.is_object()) {
      reponse = ReponseScriptee::json(400, {{"erreur", "Sauvegarde illisible."}});
    } else {
      saves_[profil] = save;
      reponse = ReponseScriptee::json(
          200, {{"profilId", profil}, {"captures", taille_de(save, "captures")}, {"shiny", taille_de(save, "shiny")}});
    }
  } else {
    return std::nullopt;
  }
  reponse->delai = delai_;
  return reponse;
}

}  // namespace hd::faux
