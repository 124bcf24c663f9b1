// One HTTP exchange with the service: a fresh client, one total time limit, no retry.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

struct EnvoiHttp {
  std::string methode;                // GET, POST, PATCH, DELETE
  std::string url;
  std::vector<std::string> en_tetes;  // "Nom: valeur"
  std::optional<std::string> corps;   // absent: no body at all
  std::chrono::milliseconds limite{20000};
  // A transfer that stays this long without a byte stops (0: only the total limit counts).
  std::chrono::seconds silence_max{0};
  // When set, the final answer's body goes here piece by piece instead of into `corps`, after
  // `debut` is told its status and its announced length. Returning false stops the transfer.
  std::function<void(long statut, std::optional<std::uint64_t> taille)> debut;
  std::function<bool(std::string_view morceau)> morceau;
};

struct RetourHttp {
  enum class Issue {
    complet,
    client_indisponible,  // the client could not be set up
    non_envoye,           // nothing usable came back: no connection, time out, refused header
    corps_interrompu,     // the final answer's head arrived, its body did not, whole
  };
  Issue issue = Issue::non_envoye;
  long statut = 0;
  std::string corps;                         // what arrived of it
  std::optional<std::string> type_contenu;   // the final answer's Content-Type, as sent
  std::string erreur;                        // what failed, in French
};

// Redirects are followed to https only, so the credentials never travel in clear. A "." or ".."
// segment of the URL is sent as it is. A header with a control byte is never sent.
RetourHttp echanger_http(const EnvoiHttp& envoi);

// True when every byte is visible ASCII or a tab: what a header value may hold here.
bool valeur_en_tete_valide(std::string_view valeur);

}  // namespace hd
