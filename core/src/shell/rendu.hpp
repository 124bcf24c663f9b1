// How the web view draws: through the GPU only where there is one.
#pragma once

#include <filesystem>

namespace hd {

// True when `dri` (normally /dev/dri) holds a render node and Mesa is not told to draw in
// software (LIBGL_ALWAYS_SOFTWARE, given as `logiciel`, may be null). Without one, GL is the
// CPU emulating a GPU: composited layers then cost start-up time and memory for nothing.
bool rendu_par_gpu(const std::filesystem::path& dri, const char* logiciel);

// Without a GPU, tells the engine to leave its DMA-BUF renderer off, as it draws without GL then:
// probing for it loads Mesa's software driver and LLVM into the window program when the web
// context is made, some 150 ms of every start. A value the user set is kept. Sets the environment,
// so it is called before any thread is started.
void renoncer_dmabuf_sans_gpu(const std::filesystem::path& dri);

}  // namespace hd
