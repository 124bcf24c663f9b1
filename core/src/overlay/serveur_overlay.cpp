#include "overlay/serveur_overlay.hpp"

#include "overlay/overlay.hpp"
#include "overlay/page_overlay.hpp"

namespace hd {
namespace {

constexpr std::string_view kRouteEtat = "/etat.json";

// One request at a time; ends when the listener is closed or fails.
void servir_overlay(EcouteurLoopback& ecouteur, Verrou<std::string>& courant) {
  while (auto connexion = ecouteur.accepter()) {
    try {
      if (auto requete = connexion->lire_tete()) repondre_overlay(*connexion, *requete, courant);
    } catch (...) {
      // a failed answer never ends the overlay
    }
  }
}

}  // namespace

void repondre_overlay(ConnexionHttp& connexion, const RequeteHttp& requete, Verrou<std::string>& courant) {
  // A prefix test on the target as sent: "/etat.json?t=5" and "/etat.jsonx" get the state too.
  if (requete.cible.starts_with(kRouteEtat)) {
    std::string etat(kEtatOverlayInactif);
    if (auto texte = courant.prendre()) etat = **texte;
    connexion.repondre(200, {{"Content-Type", "application/json; charset=utf-8"}}, etat);
    return;
  }
  connexion.repondre(200, {{"Content-Type", "text/html; charset=utf-8"}}, page_overlay());
}

std::unique_ptr<ServeurOverlay> ServeurOverlay::demarrer(std::uint16_t premier, std::uint16_t dernier,
                                                         const LimitesHttp& limites,
                                                         std::shared_ptr<Verrou<std::string>> courant) {
  auto ecouteur = EcouteurLoopback::lier_premier_libre(premier, dernier, limites);
  if (!ecouteur) return nullptr;
  std::unique_ptr<ServeurOverlay> serveur(new ServeurOverlay(std::move(ecouteur)));
  serveur->fil_ = std::thread([e = serveur->ecouteur_.get(), courant = std::move(courant)] {
    servir_overlay(*e, *courant);
  });
  return serveur;
}

ServeurOverlay::~ServeurOverlay() {
  ecouteur_->fermer();
  if (fil_.joinable()) fil_.join();
}

}  // namespace hd
