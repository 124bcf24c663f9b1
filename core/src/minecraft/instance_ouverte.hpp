// Single-instance hand-off: a second start asks the running copy, through its
// game bridge, to come to the front.
#pragma once

#include <chrono>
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

// The token never travels in the hand-off: whoever listens on a stale port must learn nothing.
// Each side proves it knows the token by a MAC of the caller's fresh challenge, one per direction.
inline constexpr std::string_view kEnTeteDefi = "X-HatcheryDen-Defi";
inline constexpr std::string_view kEnTetePreuve = "X-HatcheryDen-Preuve";
inline constexpr std::size_t kDefiMax = 128;
std::string preuve_de_l_appelant(const std::string& jeton, std::string_view defi);
std::string preuve_de_la_copie(const std::string& jeton, std::string_view defi);

// True only when the copy named in `dossier`/pont-minecraft.json accepted and proved it holds that
// file's token. Never fails loudly.
bool instance_deja_ouverte(const std::filesystem::path& dossier, DelaisPassage delais = {});

}  // namespace hd
