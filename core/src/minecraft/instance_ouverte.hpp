// Single-instance hand-off: a second start asks the running copy, through its
// game bridge, to come to the front.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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

// Whether the head read back from the discovery file's port is the copy's acceptance of our
// challenge `defi`: a 200 carrying the proof that it holds `jeton`.
bool reponse_de_la_copie_acceptee(std::string_view recu, const std::string& jeton, std::string_view defi);

}  // namespace hd
