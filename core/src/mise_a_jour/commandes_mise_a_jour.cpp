// The page's two updater commands, rows of the shell's services.
#include "commandes/ordonnanceur.hpp"
#include "mise_a_jour/mise_a_jour.hpp"

namespace hd {

// Both handlers return plus_tard at once and answer through reponse from a blocking job. The jobs
// copy the shared pointer and reponse because appel is only a reference, which may be gone when
// they run.
std::vector<LigneCommande> lignes_mise_a_jour(std::shared_ptr<MiseAJour> mise_a_jour,
                                              std::function<bool(const std::string&, const Json&)> emettre) {
  return {
      {"plugin:updater|check", Route::synchrone, {}, {},
       [mise_a_jour](const AppelLu& appel) {
         ordonnanceur_partage().lancer_bloquant([mise_a_jour, reponse = appel.appel().reponse] {
           auto fiche = mise_a_jour->verifier();
           reponse->repondre(fiche ? Reponse::succes(std::move(fiche).valeur()) : Reponse::echec(fiche.erreur().texte));
         });
         return Reponse::plus_tard();
       }},
      {"plugin:updater|download_and_install", Route::synchrone, {}, {},
       [mise_a_jour, emettre](const AppelLu& appel) {
         // Arguments that aren't an object become null values here, so they fail the text test
         // below instead of throwing. An empty canal is refused, but an empty version goes through
         // to installer.
         const Json& arguments = appel.appel().arguments;
         const Json canal = arguments.is_object() ? arguments.value("canal", Json()) : Json();
         const Json version = arguments.is_object() ? arguments.value("version", Json()) : Json();
         if (!canal.is_string() || canal.get_ref<const std::string&>().empty() || !version.is_string()) {
           return Reponse::echec(
               "Arguments invalides pour plugin:updater|download_and_install : « canal » et « version » doivent "
               "être des textes.");
         }
         ordonnanceur_partage().lancer_bloquant([mise_a_jour, emettre, reponse = appel.appel().reponse,
                                                 canal = canal.get<std::string>(), version = version.get<std::string>()] {
           // The callback borrows canal and emettre from this job, so installer must not call it
           // after returning. emettre may be empty, and calling an empty std::function throws. A
           // value in erreur means failure.
           auto erreur = mise_a_jour->installer(version, [&](const Json& e) {
             if (emettre) emettre(canal, e);
           });
           reponse->repondre(erreur ? Reponse::echec(*erreur) : Reponse::succes(nullptr));
         });
         return Reponse::plus_tard();
       }},
  };
}

}  // namespace hd
