// The game bridge's shared state: what the listening threads, the relay to the
// page and the bridge's two page commands have in common.
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <optional>
#include <string>

#include "lib/commande.hpp"
#include "lib/verrou.hpp"

namespace hd {

inline constexpr std::uint16_t kPremierPortPont = 8790;
inline constexpr std::uint16_t kDernierPortPont = 8799;
inline constexpr int kProtocolePont = 1;
inline constexpr unsigned kRequetesPontMax = 8;

struct Pont {
  explicit Pont(std::string jeton_) : jeton(std::move(jeton_)) {}

  const std::string jeton;  // empty only when the random source failed
  Verrouille<std::optional<std::uint16_t>> port;
  std::atomic<std::uint64_t> prochain_id{1};
  Verrouille<std::map<std::uint64_t, std::promise<Json>>> en_attente;
  std::atomic<bool> page_prete{false};
  std::atomic<unsigned> en_cours{0};
};

}  // namespace hd
