// The setup hook: run once on the event-loop thread when the main window exists,
// before any command is answered. Nothing in it stops the program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commandes/commande.hpp"
#include "outils/resultat.hpp"
#include "minecraft/pont_serveur.hpp"

namespace hd {

enum class ToucheRaccourci { haut, bas };

// A global shortcut: Ctrl and Alt with an arrow key.
struct Raccourci {
  ToucheRaccourci touche;
  std::string libelle;  // for messages only
  int pas;              // what "chasse-pas" carries

  bool operator==(const Raccourci& autre) const { return touche == autre.touche; }
};

// Ctrl+Alt+Haut (+1), then Ctrl+Alt+Bas (-1).
const std::vector<Raccourci>& raccourcis_chasse();

// Sends "chasse-pas" for a press of one of the two shortcuts; releases and others are ignored.
void sur_raccourci(const Raccourci& raccourci, bool presse,
                   const std::function<bool(const std::string&, const Json&)>& emettre);

// The system's global-shortcut service, as the hook uses it.
class ServiceRaccourcis {
 public:
  virtual ~ServiceRaccourcis() = default;
  // nullopt when registered, else the service's error text.
  virtual std::optional<std::string> enregistrer(const Raccourci& raccourci) = 0;
};

struct ServicesMiseEnPlace {
  std::shared_ptr<EtatsPartages> etats;
  std::function<bool(const std::string& evenement, const Json& charge)> emettre;
  std::function<void()> mettre_au_premier_plan;
  // Adds the shortcut service with its handler; the service, or why it is unavailable.
  std::function<Resultat<std::shared_ptr<ServiceRaccourcis>>(
      std::function<void(const Raccourci&, bool presse)> traitant)>
      ajouter_raccourcis;
  std::ostream* erreurs = nullptr;
  PortsPont ports;
  std::string version;  // the program's, said by the bridge
  // Mends what a killed mod install left in the game's folders; run off the event-loop thread.
  std::function<void()> reparer_mods;
};

// Seconds since 1970 (0 for a clock set before).
std::uint64_t secondes_unix_maintenant();

void mise_en_place(ServicesMiseEnPlace& services);

// After the window has closed: what a clean exit takes back (the bridge's address in its discovery file).
void fin_propre(const EtatsPartages& etats);

}  // namespace hd
