#pragma once

#include <string_view>

namespace hd {

// The self-contained overlay page served to the streaming software's browser source.
std::string_view page_overlay();

}  // namespace hd
