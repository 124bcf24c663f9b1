// The built-in configuration and the application context assembled from it at start.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commandes/commande.hpp"
#include "application/fichiers_page.hpp"
#include "application/permissions.hpp"

namespace hd {

// The defaults are the settings of a single window. The label must stay equal to the window name
// that permissions.cpp grants commands to, "main", because grants match it exactly and a renamed
// window would have every "plugin:" command refused.
struct ConfigFenetre {
  std::string label = "main";
  bool creee_au_depart = true;
  std::string page = "index.html";
  std::string titre = "HatcheryDen";
  double largeur = 1100.0, hauteur = 800.0;
  double largeur_min = 880.0, hauteur_min = 620.0;
  std::optional<std::pair<double, double>> taille_max;  // none
  bool centree = true;
  bool redimensionnable = true, agrandissable = true, reductible = true, fermable = true;
  bool plein_ecran = false, agrandie = false, visible = true;
  bool prend_le_focus = true, focalisable = true;
  bool decorations = true, ombre = true, transparente = false;
  bool toujours_dessus = false, toujours_dessous = false, tous_bureaux = false;
  bool hors_barre_taches = false, protegee_capture = false;
  bool depot_fichiers = true, zoom_clavier = false, extensions = false;
  bool navigation_privee = false, origine_securisee = false, javascript_desactive = false;
  bool remplissage_auto = true, apercu_liens = true;
};

// The pre-release part lowers the order, so 0.47.0-beta.1 comes before 0.47.0, while the build
// part does not count: 0.47.0+build compares equal to 0.47.0.
struct VersionSemantique {
  std::uint64_t majeure = 0, mineure = 0, correctif = 0;
  std::string pre_version, construction;
};

// nullopt when the text is not a semantic version.
std::optional<VersionSemantique> lire_version(std::string_view texte);
// Negative, zero or positive, as semantic versions order.
int comparer_versions(const VersionSemantique& a, const VersionSemantique& b);

struct InfosPaquet {
  std::string nom;
  VersionSemantique version;
  std::string auteurs;
  std::string description;
  std::string nom_interne;
};

struct Emballage {
  std::vector<std::string> icones;
  // Holds the same version as version_numerique, once as text and once as four 16-bit numbers
  // (0.47.0 and {0, 47, 0, 0}), so both change together.
  std::string version_fichier = "0.47.0";
  std::array<std::uint16_t, 4> version_numerique{0, 47, 0, 0};
  std::string societe = "Ardenvel_";
  std::string marqueur_installateur = "NSIS";
};

struct Configuration {
  std::string nom_produit;
  std::string version;
  std::string identifiant;
  std::vector<ConfigFenetre> fenetres;
  std::string politique;
  std::string dossier_page = "../src";
  Emballage emballage;
  std::map<std::string, Json> services;

  // Gives nullptr for a service without settings, so test the result before using it.
  const Json* service(const std::string& nom) const;
};

// 16 × 16 straight RGBA, rows top to bottom.
struct IconeFenetre {
  // The side fixes the buffer size: 16 × 16 × 4 = 1024 bytes, with the alpha of pixel n at index
  // 4n + 3.
  static constexpr int kCote = 16;
  std::array<std::uint8_t, kCote * kCote * 4> rgba;
};

struct HotesExterieurs {
  std::string fichiers_bruts, api_pokemon, images_discord, sprites_combat, rendus, pixelmonworld;
};

const HotesExterieurs& hotes_exterieurs();
std::string politique_securite();
Json reglages_updater();
IconeFenetre icone_par_defaut();

struct ContexteApplication {
  Configuration configuration;
  // Holds only spans over the page tables, so those tables must outlive the context.
  MagasinPage magasin;
  IconeFenetre icone;
  InfosPaquet paquet;
  // These views own no text, so the scripts they point at must live as long as the context.
  std::vector<std::string_view> scripts_globaux;  // in injection order
  TablesPermissions permissions;
};

// From constants alone: reads no file.
ContexteApplication construire_contexte(MagasinPage magasin);

}  // namespace hd
