// Single-instance hand-off: a second start asks the running copy, through its
// game bridge, to come to the front.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "application/version.hpp"

namespace hd {

struct DelaisPassage {
  std::chrono::milliseconds connexion{400}, reception{1500}, envoi{400};
  std::uint16_t premier_port = kPremierPortPont, dernier_port = kDernierPortPont;  // the bridge's range
};

// The most of a discovery file that is ever read.
inline constexpr std::size_t kDecouverteMax = 64 * 1024;

// True only when the copy named in `dossier`/pont-minecraft.json accepted and proved it holds that
// file's token. Never fails loudly.
bool instance_deja_ouverte(const std::filesystem::path& dossier, DelaisPassage delais = {});

}  // namespace hd
