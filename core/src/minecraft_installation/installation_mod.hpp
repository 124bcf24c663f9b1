// Putting the bridge mod the program carries into launcher instances, updating
// it there, or taking it out, with a report per instance.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commandes/commande.hpp"

namespace hd {

enum class GesteMod { etat, installer, mettre_a_jour, retirer };
enum class EtatMod { absent, a_jour, different, installe, mis_a_jour, retire, desactive, occupe, erreur };

std::optional<GesteMod> lire_geste_mod(std::string_view texte);
std::string_view texte_etat_mod(EtatMod etat);

// The mod file as the program carries it.
struct ModEmbarque {
  std::string_view octets;
  std::string version;  // trimmed

  std::string nom_fichier() const { return "hatcherydenbridge-" + version + ".jar"; }
};

const ModEmbarque& mod_embarque();

// The system calls through which the new mod file reaches the disk; tests make one of them fail.
struct AppelsFichiers {
  std::function<int(int fd)> synchroniser;                        // fsync
  std::function<int(const char* de, const char* vers)> renommer;  // rename
};
const AppelsFichiers& appels_systeme();
Json analyser_lanceurs(GesteMod geste);

std::string en_hexa(std::string_view empreinte);

EtatMod etat_mod_instance(const std::filesystem::path& mods, const ModEmbarque& mod);
// The new file is written beside the old ones, flushed, renamed into place, and only then are the old
// files removed: whatever fails, the folder keeps a whole mod.
EtatMod installer_mod(const std::filesystem::path& mods, const ModEmbarque& mod, bool seulement_si_present,
                      const AppelsFichiers& appels = appels_systeme());
EtatMod retirer_mod(const std::filesystem::path& mods);
// The version part of the first active bridge file's name (else the first disabled one).
Json version_installee(const std::filesystem::path& mods);

// What a killed install or update leaves behind: temporary files, and more than one bridge jar that
// the game would load at once. Leaves only the newest jar, by the version its name carries, then the
// latest written; disabled files and jars of other mods stay.
void reparer_dossier_mods(const std::filesystem::path& mods);
// Every instance the launchers' scan finds.
void reparer_instances(const std::vector<std::filesystem::path>& racines);
// Once in the program's run, whichever asks first: the start, or the page's first action on the mod,
// which so never sees a folder the start has not yet repaired.
void reparer_mods_une_fois();

// Scans the roots, applies the action to each selected instance, and reports. One call at a time in
// the program: two at once would each remove what the other has just written.
Json parcourir_instances(GesteMod geste, const std::vector<std::filesystem::path>& racines, const ModEmbarque& mod,
                         const AppelsFichiers& appels = appels_systeme());

}  // namespace hd
