// The game bridge's state: its token, its port and the requests waiting for the page.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "outils/verrou.hpp"

namespace hd {

// The sending end of the one-shot channel that carries the page's answer to one relayed request.
class EmetteurReponsePage;

struct Pont {
  // Never changes; empty only when the random source failed (the bridge then stays closed).
  const std::string jeton;
  // Set once, right after binding.
  Verrou<std::optional<std::uint16_t>> port;
  // The first relayed request gets 1.
  std::atomic<std::uint64_t> prochain_id{1};
  Verrou<std::map<std::uint64_t, std::shared_ptr<EmetteurReponsePage>>> en_attente;
  // Set by the page once its listener is installed; never reset.
  std::atomic<bool> page_prete{false};
  // Requests being handled now.
  std::atomic<std::size_t> en_cours{0};
  // Why the game cannot reach this copy, in the player's words; empty while it can. Set at start.
  Verrou<std::string> panne;

  explicit Pont(std::string jeton_) : jeton(std::move(jeton_)) {}
};

}  // namespace hd
