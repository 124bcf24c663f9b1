// The system-wide shortcuts of the hunt counter, on X11.
#pragma once

#include <functional>
#include <memory>

#include "demarrage/mise_en_place.hpp"
#include "outils/resultat.hpp"

namespace hd {

// The service, or why it cannot be had (no X11 display). Event-loop thread, after the toolkit started.
Resultat<std::shared_ptr<ServiceRaccourcis>> ajouter_raccourcis_globaux(
    std::function<void(const Raccourci&, bool presse)> traitant);

}  // namespace hd
