// Discord Rich Presence: the link to the local Discord client and the start time shown with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commandes/commande.hpp"
#include "presence/lien_discord.hpp"
#include "outils/verrou.hpp"

namespace hd {

// The activity the page describes: details ("quoi") and state ("qui").
struct Etat {
  std::string quoi;
  std::string qui;

  bool operator==(const Etat&) const = default;
};

struct Presence {
  // Absent until the first update opens it. Held while the link is opened, greeted and written to.
  Verrou<std::shared_ptr<LienDiscord>> client;
  // Unix seconds at start, sent as the start of every activity.
  std::uint64_t debut = 0;

  explicit Presence(std::uint64_t debut_ = 0) : debut(debut_) {}
};

// Tied to the program's registration at Discord.
inline constexpr std::string_view kApplicationDiscord = "1318024451738861609";
inline constexpr std::string_view kImageDiscord = "hatcheryden";

// Where and how the link is opened; tests point it at a fake client.
struct AccesDiscord {
  std::vector<std::string> dossiers;
  std::string application{kApplicationDiscord};
  LimitesDiscord limites;
};

// The folders of the environment, the built-in identifier and limits.
AccesDiscord acces_discord();

// At most 120 bytes, cut on a character boundary; a cut text also loses its trailing white space.
std::string abreger_texte(std::string_view texte);

// A random version-4 UUID, 36 lower-case characters.
std::string nonce_discord();

// The SET_ACTIVITY payloads, compact with sorted keys; `etat` null clears the activity.
std::string charge_activite(const Etat* etat, std::uint64_t debut, std::int64_t pid, const std::string& nonce);

// True when the activity frame was written. Opens and greets the link first when none is held;
// a failed write drops it, so the next call reconnects.
bool presence_maj(Presence& presence, const Etat& etat, const AccesDiscord& acces);
// Sends the clearing frame over a held link, ignoring the outcome; never connects.
void presence_effacer(Presence& presence);

}  // namespace hd
