/*
 * Prepares the settings the shell starts with, words the refusals about its data folder, and
 * passes the window's operations to the engine. The settings come from the per-user folders, the
 * environment and the command line, and are moved into the engine when a Coquille is built. The
 * two refusal functions stand apart from that object and only return text, leaving it to the
 * caller to show it and stop. A Coquille keeps no state beyond its pointer to the engine.
 */
#include "shell/coquille.hpp"

#include <cstdlib>
#include <cstring>

#include "demarrage/copie_stockage.hpp"
#include "outils/dossiers.hpp"
#include "outils/utf8.hpp"
#include "shell/moteur_webkit.hpp"

namespace hd {

ReglagesCoquille reglages_coquille(const Configuration&, int argc, char** argv) {
  ReglagesCoquille reglages;
  // Without any home folder the web view keeps its data in the working folder.
  reglages.dossier_donnees = dossier_vue_web();
  reglages.dossier_cache = dossier_cache_vue_web();
  // Another user's cache folder could feed the page what it likes: the cache goes beside the data.
  if (auto refus = dossier_douteux(reglages.dossier_cache.parent_path(), reglages.dossier_cache.filename())) {
    // The refusal is not fatal: it goes to stderr and the start continues with an empty cache
    // path.
    std::fprintf(stderr, "cache de la page gardé avec ses données, car %s\n", refus->c_str());
    reglages.dossier_cache.clear();
  }
  const char* automatisation = std::getenv("HATCHERYDEN_AUTOMATION");
  // Only the exact text "1" switches it on; "true" or "01" leaves it off. The null test comes
  // first because strcmp needs a real string.
  reglages.automatisation = automatisation && std::strcmp(automatisation, "1") == 0;
  // Copies the arguments, program name included, so nothing here points into argv later.
  reglages.arguments.assign(argv, argv + argc);
  return reglages;
}

// Chooses among three messages by what fichier_en_travers finds. For /a/b/c, a file at /a/b/c is
// reported as taking the folder's place, and one at /a/b as preventing its creation. With no such
// file, `cause` is quoted; the other two messages leave it out.
std::string texte_dossier_donnees_refuse(const std::filesystem::path& dossier, const std::string& cause) {
  const std::string quoi = "le dossier où HatcheryDen garde les données de cet ordinateur";
  const std::string remede = " Déplace ou renomme ce fichier, puis relance HatcheryDen. Rien n'a été effacé.";
  auto fichier = fichier_en_travers(dossier);
  if (fichier && *fichier == dossier) return "Un fichier se trouve à la place du dossier " + dossier.string() + ", " + quoi + "." + remede;
  if (fichier) {
    return "Le dossier " + dossier.string() + ", " + quoi + ", ne peut pas être créé : " + fichier->string() +
           " est un fichier, là où il faut un dossier." + remede;
  }
  return "Le dossier " + dossier.string() + ", " + quoi + ", est inaccessible : " + cause + ". Rien n'a été effacé.";
}

std::optional<std::string> refus_dossier_donnees(const std::filesystem::path& dossier) {
  // Down to the folders that hold the page's storage and its kept copies: one another user made
  // there while the folder was open to them would hold the collection for them to read or change.
  std::optional<std::string> raison;
  // kBaseStockage names a file, so its parent is checked; kDossierCopies is already a folder.
  for (const auto& sous : {std::filesystem::path(kBaseStockage).parent_path(), std::filesystem::path(kDossierCopies)}) {
    // The check starts from the parent, so the data folder's own name is part of the path
    // examined: /d/webview gives /d and webview/ followed by the subfolder. Stopping at the first
    // reason matters, since a second pass would overwrite it, possibly with nullopt.
    if ((raison = dossier_douteux(dossier.parent_path(), dossier.filename() / sous))) break;
  }
  if (!raison) return std::nullopt;
  // The reason starts in lower case, as it can also follow "car" in the cache message, so it is
  // capitalised to open a sentence.
  return majuscule_initiale(*raison) + " : HatcheryDen n'y garde pas les données de cet ordinateur. " +
         remede_dossier(*raison) + " Rien n'a été effacé.";
}

Coquille::Coquille(ContexteApplication contexte, Aiguilleur aiguilleur, ReglagesCoquille reglages)
    : moteur_(MoteurWebkit::creer(std::move(contexte), std::move(aiguilleur), std::move(reglages))) {}

// Releases this object's share of the engine, which lives on while another shared_ptr holds it.
Coquille::~Coquille() = default;

void Coquille::mise_en_place(std::function<void(Coquille&)> crochet) {
  // The engine's hook takes no argument, so this wrapper supplies the Coquille. It holds a bare
  // `this`: the object must still exist when the hook runs.
  moteur_->mise_en_place([this, crochet = std::move(crochet)] { crochet(*this); });
}

void Coquille::installer_updater(std::vector<LigneCommande> updater) {
  moteur_->installer_updater(std::move(updater));
}

void Coquille::au_chargement(std::function<void()> rappel) { moteur_->au_chargement(std::move(rappel)); }
void Coquille::script_de_depart(std::string script) { moteur_->script_de_depart(std::move(script)); }
std::optional<std::string> Coquille::ouvrir() { return moteur_->ouvrir(); }
void Coquille::executer() { moteur_->executer(); }
void Coquille::fermer() { moteur_->fermer(); }
Emetteur Coquille::emetteur() const { return moteur_->emetteur(); }
void Coquille::premier_plan() { moteur_->premier_plan(); }

void Coquille::evaluer(const std::string& script, std::function<void(std::optional<Json>)> rappel) {
  moteur_->evaluer(script, std::move(rappel));
}

void Coquille::appeler(const std::string& corps, std::function<void(std::optional<Json>)> rappel) {
  moteur_->appeler(corps, std::move(rappel));
}

EtatsPartages& Coquille::etats() { return moteur_->etats(); }
const ContexteApplication& Coquille::contexte() const { return moteur_->contexte(); }

}  // namespace hd
