// The updater: the release manifest, the version comparison, and an installation that
// downloads the new executable into a private folder beside the running one, checks the bytes
// written there against their minisign signature with the built-in key, then renames that very
// file over the program. The page drives it ("check", "download_and_install") and restarts the
// program afterwards.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commandes/aiguillage.hpp"
#include "application/configuration.hpp"
#include "outils/resultat.hpp"

namespace hd {

inline constexpr std::string_view kVariableMisesAJour = "HATCHERYDEN_UPDATES";
// The key that signs the test releases; honoured only by a build made for the tests, and there
// only beside a loopback manifest address.
inline constexpr std::string_view kVariableCleMisesAJour = "HATCHERYDEN_UPDATES_CLE";
inline constexpr std::string_view kPlateforme = "linux-x86_64";

// What packaged this copy, as its image records it: "executable" (the file alone, which replaces
// itself), or "deb" once the Debian package's build has marked the image it installs (the
// section ".hatcheryden.paquet", 32 bytes).
std::string_view type_paquet();

// True when the system's package manager updates this copy: a Debian package, or a copy under
// /usr (outside /usr/local). The page then offers no installation.
bool mise_a_jour_par_le_systeme(std::string_view paquet, const std::filesystem::path& executable);

// Why this copy must not replace itself, or nullopt when it may: a system package, or a file
// the user cannot write (under /usr, or in someone else's folder).
std::optional<std::string> remplacement_refuse(std::string_view paquet, const std::filesystem::path& executable);

struct ReglagesMiseAJour {
  std::vector<std::string> adresses;  // of the manifest, tried in order
  std::string cle_publique;           // Base64 of the minisign public key file
  std::string version_courante;
  std::filesystem::path executable;   // what an installation replaces
  std::string paquet{type_paquet()};  // what packaged this copy
  std::chrono::milliseconds limite_manifeste{20000};
  std::chrono::milliseconds limite_telechargement{std::chrono::minutes(15)};
  std::chrono::seconds silence_max{60};
  std::uint64_t taille_max = 512ull << 20;
};

// An https address, or plain http on a loopback host; nullopt otherwise.
std::optional<std::string> adresse_mise_a_jour_acceptee(std::string_view adresse);

// True only in a build configured for the tests (the CMake option HD_CLE_DE_TEST, off by default).
bool cle_de_test_acceptee();

// From the configuration's "updater" settings; HATCHERYDEN_UPDATES replaces the endpoints, and
// only then, on a loopback address and when `cle_de_test` allows it, HATCHERYDEN_UPDATES_CLE the key.
ReglagesMiseAJour reglages_mise_a_jour(const Configuration& configuration, bool cle_de_test = cle_de_test_acceptee());

// The running program's file. Once an installation has renamed a new one over it, the link of
// /proc/self/exe names the old, deleted file: this is the path the new one took.
std::filesystem::path chemin_programme(const std::filesystem::path& lien = "/proc/self/exe");
// What a restart executes: /proc/self/exe, or the new file once the program has been replaced.
std::filesystem::path programme_a_relancer(const std::filesystem::path& lien = "/proc/self/exe");

// Removes the private download folders (".<program>.maj-XXXXXX") that an installation cut short
// left beside the program: only real folders of this user, untouched for longer than `age`, holding
// no folder. Never follows a link. The number removed.
int retirer_telechargements_abandonnes(const std::filesystem::path& executable, std::chrono::seconds age);

struct MiseAJourPubliee {
  std::string version, notes, date, url, signature;
};

// The manifest's text: the update it offers above `version_courante`, or nullopt when it offers
// none; a failure text when it cannot be read.
Resultat<std::optional<MiseAJourPubliee>> lire_manifeste(std::string_view texte, std::string_view version_courante);

// What a release's signature vouches for: its trusted comment, signed with the file, which the
// release step (tools/signer-version.sh) writes in exactly this form, three fields split by tabs:
//   timestamp:<seconds since 1970>\tfile:hatcheryden-<version>\tversion:<version>
// The version, or why the comment gives none. An update installs only when that version is the
// manifest's and above the running one: a manifest cannot pass an older signed build as newer.
Resultat<std::string> version_du_commentaire(std::string_view commentaire);

class MiseAJour {
 public:
  explicit MiseAJour(ReglagesMiseAJour reglages);

  // The update record the page reads ({available, body, currentVersion, date, version}), or null.
  Resultat<Json> verifier();
  // Installs the version the last check found. `etape` gets each progress event
  // ({"event": "Started"|"Progress"|"Finished", "data": {...}}). nullopt once installed.
  std::optional<std::string> installer(const std::string& version, const std::function<void(const Json&)>& etape);

 private:
  std::optional<std::string> telecharger_verifier_remplacer(const MiseAJourPubliee& publiee,
                                                           const std::function<void(const Json&)>& etape);

  const ReglagesMiseAJour reglages_;
  std::mutex verrou_;
  std::optional<MiseAJourPubliee> trouvee_;
  std::atomic<bool> en_cours_{false};
  std::once_flag restes_retires_;
};

// The updater's rows of the shell's services ("plugin:updater|check", "...|download_and_install"):
// the work on the blocking pool, the progress events sent under the channel name the page gives
// (mise_a_jour/commandes_mise_a_jour.cpp).
std::vector<LigneCommande> lignes_mise_a_jour(std::shared_ptr<MiseAJour> mise_a_jour,
                                              std::function<bool(const std::string&, const Json&)> emettre);

}  // namespace hd
