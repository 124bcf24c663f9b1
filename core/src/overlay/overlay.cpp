/*
 * Starts and stops the overlay's local server and keeps the JSON text given to it. The server, its
 * listening state and the text sit behind three separate locks, and no function here holds two at
 * once, so there is no locking order to respect. The text belongs to the Overlay, not to the
 * server, so it can be pushed while nothing runs.
 */
#include "overlay/overlay.hpp"

#include <system_error>

#include "overlay/serveur_overlay.hpp"

namespace hd {
namespace {

constexpr const char* kEtatCorrompu = "état interne corrompu";

std::string adresse(std::uint16_t port) { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

}  // namespace

Reponse overlay_demarrer(Overlay& overlay, const ReglagesOverlay& reglages) {
  {
    auto ecoute = overlay.ecoute.prendre();
    if (!ecoute) return Reponse::echec(kEtatCorrompu);
    // A repeated start returns the address already in use and opens no second port.
    if ((*ecoute)->en_marche) return Reponse::succes(adresse((*ecoute)->port));
  }
  std::shared_ptr<ServeurOverlay> serveur;
  try {
    serveur = ServeurOverlay::demarrer(reglages.premier, reglages.dernier, reglages.limites, overlay.courant);
  } catch (const std::system_error&) {
    return Reponse::echec("Le serveur de l'overlay n'a pas pu démarrer.");
  }
  // An empty pointer is reported as a range with no free port, an exception as a failed start.
  if (!serveur) {
    return Reponse::echec("Aucun port libre entre " + std::to_string(reglages.premier) + " et " +
                          std::to_string(reglages.dernier) + " pour l'overlay.");
  }
  // Read now, because the pointer is moved away below.
  std::uint16_t port = serveur->port();
  // A server that cannot be stored is stopped here rather than left listening unreachable.
  {
    auto emplacement = overlay.serveur.prendre();
    if (!emplacement) return Reponse::echec(kEtatCorrompu);
    **emplacement = std::move(serveur);
  }
  auto ecoute = overlay.ecoute.prendre();
  if (!ecoute) return Reponse::echec(kEtatCorrompu);
  **ecoute = {true, port};
  return Reponse::succes(adresse(port));
}

bool overlay_arreter(Overlay& overlay) {
  std::shared_ptr<ServeurOverlay> serveur;
  // Moving out leaves the stored pointer empty. If this lock is poisoned, the steps below still
  // run.
  if (auto emplacement = overlay.serveur.prendre()) serveur = std::move(**emplacement);
  // Stopped outside the lock; the loop waits on no client, so this returns at once.
  serveur.reset();
  // The port keeps its old value; en_marche alone tells whether it counts.
  if (auto ecoute = overlay.ecoute.prendre()) (*ecoute)->en_marche = false;
  if (auto courant = overlay.courant->prendre()) **courant = std::string(kEtatOverlayInactif);
  return true;
}

bool overlay_etat(Overlay& overlay, const Json& etat) {
  // With replace, invalid UTF-8 is written as U+FFFD where dump would otherwise throw.
  std::string texte = etat.dump(-1, ' ', false, Json::error_handler_t::replace);
  // Measured in bytes and before the lock is taken; a text of 8,193 bytes leaves the former state
  // in place.
  if (texte.size() > kEtatOverlayMax) return false;
  auto courant = overlay.courant->prendre();
  if (!courant) return false;
  **courant = std::move(texte);
  return true;
}

std::string overlay_adresse(Overlay& overlay) {
  auto ecoute = overlay.ecoute.prendre();
  // A poisoned lock reads as stopped.
  if (!ecoute || !(*ecoute)->en_marche) return "";
  return adresse((*ecoute)->port);
}

}  // namespace hd
