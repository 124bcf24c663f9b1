// Browser sign-in: a one-shot listener on the loopback interface, the browser sent to the
// service's sign-in route with a proof challenge (RFC 7636, S256) and a nonce, the wait for its
// return with a one-time code, and the exchange of that code for the session.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commandes/aiguillage.hpp"
#include "compte/etat_compte.hpp"
#include "outils/http_local.hpp"
#include "outils/resultat.hpp"

namespace hd {

inline constexpr std::string_view kTexteNavigateurIndisponible = "Impossible d'ouvrir le navigateur.";
inline constexpr std::string_view kTexteDelaiConnexion = "Connexion non terminée dans le temps imparti.";
inline constexpr std::string_view kTexteEchangeInjoignable = "API injoignable pendant l'échange.";
inline constexpr std::string_view kTexteEchangeRefuse = "échange refusé";
inline constexpr std::string_view kTexteJetonAbsent = "L'API n'a pas renvoyé de jeton.";
inline constexpr std::string_view kTexteConnexionRemplacee = "Connexion remplacée par une plus récente.";
// Added to the sentence on no free port when another account of the computer holds some of them.
inline constexpr std::string_view kTextePortsTenusAilleurs =
    "Ces ports sont tenus par un autre utilisateur de cet ordinateur : réessaie une fois qu'il les aura libérés.";

struct ReglagesConnexion {
  std::uint16_t premier_port = 8730;
  std::uint16_t dernier_port = 8749;
  std::chrono::milliseconds attente = std::chrono::seconds(600);
  std::chrono::milliseconds limite_echange = std::chrono::seconds(20);
  // Each connection to the listener; the wait itself never depends on one.
  LimitesHttp limites;
  // Connections served at once from our own user's programs, and as many from other users';
  // more are closed unanswered.
  std::size_t connexions_max = 16;
};

// "Aucun port libre entre 8730 et 8749. Une autre instance tourne-t-elle ?" (ouvrir_ecoute adds
// kTextePortsTenusAilleurs when another user holds some).
std::string texte_aucun_port_libre(std::uint16_t premier, std::uint16_t dernier);

// The listener on the first free port of the range.
Resultat<std::unique_ptr<EcouteurLoopback>> ouvrir_ecoute(const ReglagesConnexion& reglages);

// SHA-256 of the verifier's characters, URL-safe Base64 without "=".
std::string defi_de(std::string_view verifieur);

// The service's sign-in route for the browser.
std::string url_connexion(std::string_view api, std::uint16_t port, std::string_view defi, std::string_view nonce);

// Waits for the browser's return carrying the nonce; the code, or the failure text. Every
// request is answered with a page, each connection on its own thread, so a bad or stuck one
// holds nothing up. The listener closes when this returns.
Resultat<std::string> attendre_retour(std::unique_ptr<EcouteurLoopback> ecouteur, std::string nonce,
                                      const ReglagesConnexion& reglages);

// POST /auth/echange {"code", "verifieur"}: the session, or the failure text.
Resultat<Session> echanger_code(std::string_view code, std::string_view verifieur, std::chrono::milliseconds limite);
// The service's reply to that exchange, read: the session, or the failure text.
Resultat<Session> lire_reponse_echange(long statut, std::string_view corps);

// The whole sign-in, blocking: {"pseudo"} once the session is stored, or the failure text.
// Only the latest sign-in started on this state may store its session.
Resultat<Json> connecter(EtatCompte& etat, const ReglagesConnexion& reglages = {});

// The `connexion` row, run with these settings on the blocking pool.
LigneCommande ligne_connexion(ReglagesConnexion reglages, Ordonnanceur& ordonnanceur);

// Signs out, and drops every sign-in still in flight: one that finishes later stores nothing.
std::optional<std::string> deconnecter(EtatCompte& etat);

}  // namespace hd
