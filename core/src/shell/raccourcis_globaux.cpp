#include "shell/raccourcis_globaux.hpp"

#include <keybinder.h>

#include <string>
#include <vector>

namespace hd {
namespace {

const char* accelerateur(ToucheRaccourci touche) {
  return touche == ToucheRaccourci::haut ? "<Ctrl><Alt>Up" : "<Ctrl><Alt>Down";
}

class RaccourcisX11 : public ServiceRaccourcis {
 public:
  explicit RaccourcisX11(std::function<void(const Raccourci&, bool)> traitant) : traitant_(std::move(traitant)) {}

  std::optional<std::string> enregistrer(const Raccourci& raccourci) override {
    // Each binding keeps its own copy of the shortcut; they live as long as the process.
    auto* lien = new Lien{this, raccourci};
    if (!keybinder_bind(accelerateur(raccourci.touche), &RaccourcisX11::appuye, lien)) {
      delete lien;
      return std::string("la combinaison est déjà saisie par un autre programme");
    }
    return std::nullopt;
  }

 private:
  struct Lien {
    RaccourcisX11* service;
    Raccourci raccourci;
  };

  // The toolkit only reports presses.
  static void appuye(const char*, void* donnees) {
    auto* lien = static_cast<Lien*>(donnees);
    lien->service->traitant_(lien->raccourci, true);
  }

  std::function<void(const Raccourci&, bool)> traitant_;
};

}  // namespace

Resultat<std::shared_ptr<ServiceRaccourcis>> ajouter_raccourcis_globaux(
    std::function<void(const Raccourci&, bool presse)> traitant) {
  if (!keybinder_supported()) return Echec{"le serveur graphique n'est pas X11"};
  static bool initialise = false;
  if (!initialise) {
    keybinder_init();
    initialise = true;
  }
  // Never freed: the handler is called until the process ends.
  static std::shared_ptr<ServiceRaccourcis> service;
  service = std::make_shared<RaccourcisX11>(std::move(traitant));
  return service;
}

}  // namespace hd
