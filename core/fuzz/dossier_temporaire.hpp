// A folder of the fuzz run's own under /tmp, removed when the run ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

struct DossierTemporaire {
  std::filesystem::path chemin;

  explicit DossierTemporaire(std::string modele) {
    modele += "XXXXXX";
    if (::mkdtemp(modele.data()) == nullptr) ::abort();
    chemin = modele;
  }
  // A destructor rather than an atexit hook: a hook registered while the static is being built runs
  // after the static is gone, and removes nothing.
  ~DossierTemporaire() {
    std::error_code ignore;
    std::filesystem::remove_all(chemin, ignore);
  }
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;
};
