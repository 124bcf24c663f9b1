/*
 * Looks for a GPU render node, unless software rendering is requested, and disables WebKitGTK's
 * DMA-BUF renderer when none is usable.
 */
#include "shell/rendu.hpp"

#include <cstdlib>
#include <string_view>

namespace hd {

bool rendu_par_gpu(const std::filesystem::path& dri, const char* logiciel) {
  if (logiciel) {
    std::string_view v = logiciel;
    // Mesa's own reading of a boolean variable.
    if (v == "1" || v == "true" || v == "y" || v == "yes") return false;
  }
  std::error_code erreur;
  // An unreadable or missing directory ends the loop without throwing and counts as no GPU.
  for (std::filesystem::directory_iterator it(dri, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
    if (it->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

void renoncer_dmabuf_sans_gpu(const std::filesystem::path& dri) {
  // The final 0 keeps a value already set.
  if (!rendu_par_gpu(dri, std::getenv("LIBGL_ALWAYS_SOFTWARE"))) ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
}

}  // namespace hd
