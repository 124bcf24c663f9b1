// A page file as the web view reads it. The view takes a file in 8 KB pieces, each read
// asked for on the event loop at a priority above the toolkit's redraw: the pieces of a large
// file then held back every frame the window had to draw until the whole file had crossed.
#pragma once

#include <gio/gio.h>

#include <string>

namespace hd {

// The priority the reads complete at: below the window's redraw and input, so a file crosses
// in the loop's free moments.
inline constexpr int kPrioriteLecturePage = G_PRIORITY_DEFAULT_IDLE;

// A stream over `octets`, which it keeps without copying. The caller owns the reference.
GInputStream* flux_page(std::string octets);

}  // namespace hd
