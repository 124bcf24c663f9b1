// Discord Rich Presence: the link to the local Discord client and the start time shown with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lib/verrou.hpp"

namespace hd {

class LienDiscord;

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

}  // namespace hd
