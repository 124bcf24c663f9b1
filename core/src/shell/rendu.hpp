// How the web view draws: through the GPU only where there is one.
#pragma once

#include <filesystem>

namespace hd {

// True when `dri` (normally /dev/dri) holds a render node and Mesa is not told to draw in
// software (LIBGL_ALWAYS_SOFTWARE, given as `logiciel`, may be null). Without one, GL is the
// CPU emulating a GPU: composited layers then cost start-up time and memory for nothing.
bool rendu_par_gpu(const std::filesystem::path& dri, const char* logiciel);

}  // namespace hd
