// Single-instance hand-off: a second start asks the running copy, through its
// game bridge, to come to the front.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "application/version.hpp"

namespace hd {

struct DelaisPassage {
  std::chrono::milliseconds connexion{400}, reception{1500}, envoi{400};
  std::uint16_t premier_port = kPremierPortPont, dernier_port = kDernierPortPont;  // the bridge's range
};

// True only when the copy named in `dossier`/pont-minecraft.json accepted and proved it holds that
// file's token. Never fails loudly.
bool instance_deja_ouverte(const std::filesystem::path& dossier, DelaisPassage delais = {});

}  // namespace hd
