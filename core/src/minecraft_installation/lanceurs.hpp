// Finding the launchers' Minecraft instances that can run the bridge mod.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

struct InstanceMinecraft {
  std::string nom;
  std::filesystem::path mods;
  std::string forge;
  std::optional<std::string> pixelmon;  // first Pixelmon jar of the mods folder, as listed
  bool pixelmonworld = false;
};

struct JarsPont {
  std::vector<std::filesystem::path> actifs, desactives;
  // ".jar.partiel": an install's temporary file, left by a kill during the write.
  std::vector<std::filesystem::path> partiels;
};

// The variable as a path when it is set and absolute.
std::optional<std::filesystem::path> dossier_env(const char* nom);
// The launchers' root folders that exist, canonical, without repeats, in search order.
std::vector<std::filesystem::path> racines_lanceurs();
// The value of one key of a launcher's text file.
std::optional<std::string> lire_cle_cfg(std::string_view texte, std::string_view cle);
// Bridge mod files of a mods folder, in listing order; an unreadable folder gives none.
JarsPont lister_jars_pont(const std::filesystem::path& mods);
bool nom_jar_pont(std::string_view nom);
// Every 1.16.5 / Forge 36 instance under the roots, in scan order.
std::vector<InstanceMinecraft> scanner_instances(const std::vector<std::filesystem::path>& racines);
// The instances an action applies to: PixelmonWorld ones (those with Pixelmon when any has it),
// then, unless installing, any other instance that already holds a bridge file.
std::vector<InstanceMinecraft> selectionner_instances(const std::vector<InstanceMinecraft>& instances,
                                                      bool avec_les_autres);

std::string texte_chemin(const std::filesystem::path& chemin);

}  // namespace hd
