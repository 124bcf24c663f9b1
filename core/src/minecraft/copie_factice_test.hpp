// Two listeners for hand-off tests: a stranger on a stale port, and a running copy's real bridge.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "minecraft/pont_serveur.hpp"
#include "outils/http_local.hpp"

namespace hd::test {

using namespace std::chrono_literals;

inline const std::string kJeton = "le-jeton-du-pont-0123456789abcdef";

// A stranger on the port: answers the hand-off with the given bytes (or never, when empty) and
// keeps the head it was sent.
struct Inconnu {
  std::unique_ptr<EcouteurLoopback> ecouteur = EcouteurLoopback::lier(0);
  std::string recu;
  std::thread fil;

  explicit Inconnu(std::string reponse, std::function<void()> a_l_appel = {}) {
    fil = std::thread([this, reponse, a_l_appel] {
      auto c = ecouteur->accepter();
      if (!c) return;
      if (a_l_appel) a_l_appel();
      if (auto tete = c->lire_tete()) {
        recu = tete->methode + " " + tete->cible;
        for (const auto& e : tete->en_tetes) recu += "\n" + e.nom + ": " + e.valeur;
      }
      if (reponse.empty()) {
        std::this_thread::sleep_for(2500ms);
        return;
      }
      c->repondre(std::stoi(reponse.substr(9, 3)), {}, "");
    });
  }
  ~Inconnu() { arreter(); }
  std::string arreter() {
    ecouteur->fermer();
    if (fil.joinable()) fil.join();
    return recu;
  }
  std::uint16_t port() const { return ecouteur->port(); }
};

// The running copy's own bridge.
struct CopieEnCours {
  std::shared_ptr<Pont> pont;
  std::shared_ptr<ApplicationPont> app = std::make_shared<ApplicationPont>();
  std::shared_ptr<EcouteurLoopback> serveur = EcouteurLoopback::lier(0);
  std::atomic<int> premiers_plans{0};
  std::thread fil;

  explicit CopieEnCours(const std::string& jeton) : pont(std::make_shared<Pont>(jeton)) {
    app->mettre_au_premier_plan = [this] { ++premiers_plans; };
    **pont->port.prendre() = serveur->port();
    fil = std::thread([this] { ecouter_pont(*serveur, pont, app); });
  }
  ~CopieEnCours() {
    serveur->fermer();
    fil.join();
    while (pont->en_cours.load() != 0) std::this_thread::sleep_for(5ms);
  }
  std::uint16_t port() const { return serveur->port(); }
};

}  // namespace hd::test
