// The one routine through which the core asks the web service, and its fixed failure texts.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "service/client_http.hpp"
#include "commandes/commande.hpp"
#include "compte/etat_compte.hpp"
#include "outils/resultat.hpp"

namespace hd {

inline constexpr std::string_view kTexteNonConnecte = "Non connecté.";
inline constexpr std::string_view kTexteEtatCorrompu = "état interne corrompu";
inline constexpr std::string_view kTexteInjoignable = "API injoignable. Vérifie ta connexion.";
inline constexpr std::string_view kTexteSessionInvalide = "SESSION_INVALIDE";
// A 2xx answer that is not what the service sends (a portal's page, a cut or garbled body): the
// JSON reader's own words are for no player.
inline constexpr std::string_view kTexteReponseIllisible = "Réponse illisible du service. Réessaie dans un moment.";

inline constexpr std::chrono::milliseconds kLimiteApi{20000};

enum class Methode { get, post, patch, supprimer };

std::string_view nom_methode(Methode m);

// Reads a 2xx body into the command's answer; failures read as the whole document's would.
using LectureReponse = std::function<Resultat<Json>(std::string_view corps)>;

struct RequeteApi {
  std::optional<Json> corps;  // absent: no body; a present null is the body null
  std::string chemin;         // "/api/...", user text already through encoder_segment
  std::string jeton;
  Methode methode = Methode::get;
  LectureReponse lecture;     // empty: the whole document
};

struct ErreurApi {
  enum class Genre {
    non_connecte,
    etat_corrompu,
    client_indisponible,
    injoignable,
    session_invalide,
    refus,              // a refusal with the service's own "erreur" text
    statut,             // "Erreur " + status + reason phrase
    reponse_illisible,  // a 2xx answer that is not JSON: kTexteReponseIllisible
  };
  Genre genre;
  std::string texte;
};

using ResultatApi = Resultat<Json, ErreurApi>;

// A copy of the session token, taken under the session lock.
Resultat<std::string, ErreurApi> lire_jeton(EtatCompte& etat);

// Percent-escapes every byte but ASCII letters, digits and "-._~"; a whole "." or ".." is
// escaped too, so it stays a segment.
std::string encoder_segment(std::string_view texte);

// "Erreur 404 Not Found"; "Erreur 599 <unknown status code>" for a code without a phrase.
std::string texte_statut(long statut);

// The service's JSON answer (null for an empty 2xx body), or one fixed failure.
ResultatApi appeler_api(const RequeteApi& requete, std::chrono::milliseconds limite = kLimiteApi);

// The failure of a non-2xx answer: 401, the service's "erreur" text, or the status.
ErreurApi erreur_de_statut(long statut, std::string_view corps);

// "Bearer " + token, or nullopt when the token cannot travel in a header.
std::optional<std::string> en_tete_autorisation(std::string_view jeton);

}  // namespace hd
