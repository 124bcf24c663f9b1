// The command that installs, updates or removes the bridge mod in the launchers' instances.
#include <mutex>
#include <string_view>

#include "commandes/table_commandes.hpp"
#include "minecraft_installation/installation_mod.hpp"
#include "minecraft_installation/lanceurs.hpp"
#include "minecraft/pont.hpp"
#include "outils/erreur_systeme.hpp"

extern "C" const char hd_mod_octets[];
extern "C" const char hd_mod_fin[];
extern "C" const char hd_mod_version[];

namespace hd {

const ModEmbarque& mod_embarque() {
  static const ModEmbarque mod{
      std::string_view(hd_mod_octets, std::size_t(hd_mod_fin - hd_mod_octets)),
      [] {
        std::string version = hd_mod_version;
        while (!version.empty() && (version.back() == '\n' || version.back() == '\r')) version.pop_back();
        return version;
      }(),
  };
  return mod;
}

void reparer_mods_une_fois() {
  static std::once_flag fait;
  std::call_once(fait, [] { reparer_instances(racines_lanceurs()); });
}

Json analyser_lanceurs(GesteMod geste) {
  reparer_mods_une_fois();
  return parcourir_instances(geste, racines_lanceurs(), mod_embarque());
}

std::vector<LigneCommande> lignes_installation_mod() {
  CorpsCommande corps = [](const AppelLu& appel) {
    auto geste = lire_geste_mod(appel.arguments().texte("action"));
    if (!geste) return Reponse::echec("geste inconnu");
    try {
      Json rapport = analyser_lanceurs(*geste);
      // Installed or not, the mod is no use when the bridge cannot be found.
      if (auto panne = appel.etat<Pont>().panne.lire(); panne && !(*panne)->empty()) rapport["pont"] = **panne;
      return Reponse::succes(std::move(rapport));
    } catch (const std::exception& e) {
      return Reponse::echec(texte_exception(e));
    }
  };
  // The scan reads the launchers' folders: long enough to keep it off the local workers.
  return {{"pont_minecraft_mod", Route::bloquant, etat_de<Pont>("pont"), {requis("action", TypeArgument::texte)}, std::move(corps)}};
}

}  // namespace hd
