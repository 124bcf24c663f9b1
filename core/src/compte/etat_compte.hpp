// Who is signed in: the account state every service command receives under "etat".
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "outils/verrou.hpp"

namespace hd {

// The argument key under which commands reach it.
inline constexpr std::string_view kCleEtatCompte = "etat";

// The signed-in identity; `jeton` is never empty in a kept session.
struct Session {
  std::string jeton;
  std::string pseudo;

  bool operator==(const Session&) const = default;
};

struct EtatCompte {
  // session.json in the program's folder, or the bare name when that folder is unknown.
  std::filesystem::path fichier_session = "session.json";
  // Absent: signed out.
  Verrou<std::optional<Session>> session;
  // The number of the latest sign-in started: an older one that completes late must not
  // replace the session of the trainer the page now shows.
  std::atomic<std::uint64_t> derniere_connexion{0};
  // Why the session stored at start could not be kept; told to the page once, then empty.
  Verrou<std::string> session_abandonnee;
  // Why the program's folder was not used at start (another user's): told to the page once.
  Verrou<std::string> dossier_refuse;

  EtatCompte() = default;
  EtatCompte(std::filesystem::path fichier, std::optional<Session> lue, std::string abandon = {},
             std::string refus = {})
      : fichier_session(std::move(fichier)),
        session(std::move(lue)),
        session_abandonnee(std::move(abandon)),
        dossier_refuse(std::move(refus)) {}
};

}  // namespace hd
