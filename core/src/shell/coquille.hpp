// The desktop shell: the main window with its web view on the embedded page, the command
// channel, events to the page, and the shell's own services. Portable: every method forwards
// to the engine, whose file alone speaks to the window toolkit.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commandes/commande.hpp"
#include "application/configuration.hpp"
#include "shell/canal.hpp"

namespace hd {

class MoteurWebkit;

struct ReglagesCoquille {
  std::filesystem::path dossier_donnees;  // the web view's local storage
  std::filesystem::path dossier_cache;    // its cache; empty: beside the local storage
  bool automatisation = false;            // driven by WebKitWebDriver
  std::vector<std::string> arguments;     // the process's own, for the restart
  bool mises_a_jour_par_le_systeme = false;  // the page then offers no installation
};

// The folders in the per-user local data and cache folders and the automation switch
// (HATCHERYDEN_AUTOMATION=1) from the environment.
ReglagesCoquille reglages_coquille(const Configuration& configuration, int argc, char** argv);

// Why the web view's data folder cannot be used, in words the player can act on: the file in the
// way named when there is one, and that nothing was deleted.
std::string texte_dossier_donnees_refuse(const std::filesystem::path& dossier, const std::string& cause);
// What stops the window from opening when the web view's data folder (or the program's one above
// it, or the folders in it that hold the page's storage and its kept copies) belongs to another
// user; nullopt when it is the player's or missing.
std::optional<std::string> refus_dossier_donnees(const std::filesystem::path& dossier);

// A window that tells the player why the program cannot open, until they close it. Nothing
// without a display. Main thread, before or instead of executer().
void prevenir_ouverture_impossible(const std::string& texte);

// Runs `travail` on the event-loop thread, later; callable from any thread.
void post_to_ui(std::function<void()> travail);

// Sends an event to every listener of the page; false once the window is gone. Any thread.
using Emetteur = std::function<bool(const std::string& evenement, const Json& charge)>;

class Coquille {
 public:
  Coquille(ContexteApplication contexte, Aiguilleur aiguilleur, ReglagesCoquille reglages);
  ~Coquille();
  Coquille(const Coquille&) = delete;
  Coquille& operator=(const Coquille&) = delete;

  // Before ouvrir(): runs once on the event-loop thread when the main window exists,
  // before the page's first command is served.
  void mise_en_place(std::function<void(Coquille&)> crochet);
  // Before ouvrir(): the updater's rows ("plugin:updater|check" ...).
  void installer_updater(std::vector<LigneCommande> updater);
  // Before ouvrir(): called at each load of the page (its load event).
  void au_chargement(std::function<void()> rappel);
  // Before ouvrir(): a script run at the start of every document of the page, after the shell's own.
  void script_de_depart(std::string script);

  // Opens the main window on the page; the reason when the window system refuses.
  std::optional<std::string> ouvrir();
  // Runs the event loop until the main window closes.
  void executer();
  // Closes the main window, which ends executer(). Event-loop thread.
  void fermer();

  Emetteur emetteur() const;
  // Brings the main window to the front. Any thread.
  void premier_plan();
  // Runs a script in the page; `rappel` gets its JSON result or nullopt on failure.
  // Event-loop thread.
  void evaluer(const std::string& script, std::function<void(std::optional<Json>)> rappel);
  // The same for `corps`, the body of an async function: the JSON of what it returns, a promise
  // once settled.
  void appeler(const std::string& corps, std::function<void(std::optional<Json>)> rappel);

  EtatsPartages& etats();
  const ContexteApplication& contexte() const;

 private:
  std::shared_ptr<MoteurWebkit> moteur_;
};

}  // namespace hd
