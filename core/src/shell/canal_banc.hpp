// The benchmarks' channel: off unless HATCHERYDEN_BANC names a Unix socket that a benchmark of
// the same user listens on. The program connects to it (it never listens), takes the
// benchmark's document-start script from the first line, tells it each page load and runs the
// scripts it sends, so a benchmark times the window a user gets, not a driven one.
#pragma once

#include <filesystem>
#include <optional>

namespace hd {

class Coquille;

// The socket named by HATCHERYDEN_BANC, which is then removed from the environment; none
// when it is unset or empty.
std::optional<std::filesystem::path> socket_du_banc();

// Before coquille.ouvrir(). Nothing happens when the socket is not the current user's, its
// peer is another user or the first line does not come within a second.
void ouvrir_canal_banc(Coquille& coquille, const std::filesystem::path& socket);

}  // namespace hd
