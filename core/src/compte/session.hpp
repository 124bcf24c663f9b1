// Who is signed in, kept in memory and in session.json, and where the service lives.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "compte/etat_compte.hpp"

namespace hd {

inline constexpr std::string_view kApiParDefaut = "https://api.hatcheryden.fr";
inline constexpr std::string_view kVariableApi = "HATCHERYDEN_API";

// The service's base URL: built in, or HATCHERYDEN_API when it names an https origin, or an
// http one on a loopback address (the token never travels in clear over a network).
std::string url_api();

// The origin without a trailing "/", or nullopt when it is refused as a base URL.
std::optional<std::string> origine_api_acceptee(std::string_view texte);

// session.json in the program's folder, or the bare name when that folder is unknown.
std::filesystem::path chemin_fichier_session();

// A session.json's text: an object with the texts "jeton" and "pseudo" (a key given twice
// refuses it), or an array of two texts. A token without the form of a seal is taken as it
// stands (files from before sealing); a seal that does not open gives no session, and `raison`,
// when given, says why.
std::optional<Session> lire_fichier_session(std::string_view texte, const std::filesystem::path& dossier_cle,
                                           std::string* raison = nullptr);

inline constexpr std::size_t kTailleMaxSession = 64 * 1024;

// Missing, unreadable or refused: no session. Only a regular file is read.
std::optional<Session> lire_session(const std::filesystem::path& fichier, std::string* raison = nullptr);

// What the player is told, on standard error and in the page, when the program's folder is not
// theirs: `raison` as dossier_douteux() gives it.
std::string texte_dossier_programme_refuse(const std::string& raison);

// The account state at start: session.json's path and the session it holds, if any. A stored
// session that can no longer be unsealed, or a file of another user, is deleted, with one line on
// `erreurs` naming the cause, which the state keeps for the page. With `dossier_refuse` (the
// text above) nothing is read: signed out, and the page is told that text.
std::shared_ptr<EtatCompte> ouvrir_etat_compte(std::ostream* erreurs = nullptr, std::string dossier_refuse = {});

// With a session: writes the file (token sealed), then holds it in memory. Without: deletes
// the file (failures ignored) and forgets it. The failure text, or nullopt. `refus`, when given,
// runs first under the write lock, so no other save slips between it and the write: a text it
// returns is the failure, and nothing changes.
std::optional<std::string> sauver_session(EtatCompte& etat, std::optional<Session> session,
                                          const std::function<std::optional<std::string>()>& refus = {});

// The answer of `etat`: {"connecte","pseudo","api"} in that order, compact; the first one after
// a start that dropped the stored session adds "sessionAbandonnee", the reason, and the first one
// after a start that refused the program's folder "dossierRefuse", what to tell the player.
std::string reponse_etat(EtatCompte& etat);

}  // namespace hd
