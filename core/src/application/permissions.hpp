// Which of the shell's own services the page may reach: manifests, grant, allow-list.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

struct Permission {
  std::string identifiant;  // "allow-set-title"
  std::string commande;     // "set_title"
  bool autorise = true;
};

struct EnsemblePermissions {
  std::string identifiant = "default";
  std::string description;
  // Bare for the set's own service ("allow-restart"), else qualified ("core:path:default").
  std::vector<std::string> membres;
};

struct ManifesteService {
  std::string cle;  // "core:window", "process"
  std::vector<std::string> commandes;
  std::vector<Permission> permissions;
  EnsemblePermissions defaut;
};

struct Octroi {
  std::vector<std::string> fenetres;  // label patterns
  std::vector<std::string> webviews;
  bool contenu_local = true;          // only the page served from inside the program
};

struct TablesPermissions {
  std::vector<ManifesteService> manifestes;
  // Keyed by qualified name: "plugin:" service "|" command, in byte order.
  std::map<std::string, std::vector<Octroi>> autorisations;
  std::map<std::string, std::vector<Octroi>> refus;

  const ManifesteService* manifeste(std::string_view cle) const;
};

// From constants alone; read-only afterwards.
TablesPermissions construire_permissions();

// "plugin:window|title" for the service "core:window" and the command "title".
std::string nom_qualifie(std::string_view cle_service, std::string_view commande);

// The refusal text, or nullopt when the command may go on. `contenu_local` tells whether
// the sender is the page served from inside the program.
std::optional<std::string> refus_commande(const TablesPermissions& tables, std::string_view commande,
                                          std::string_view fenetre, bool contenu_local);

}  // namespace hd
