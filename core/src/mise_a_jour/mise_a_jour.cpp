/*
 * Finds a newer release, downloads it beside the running program and renames it into place once
 * its signature holds. reglages_mise_a_jour gathers addresses, key and program path;
 * MiseAJour::verifier then fetches the manifests in order and keeps the first readable answer in
 * trouvee_, under verrou_. installer works from a copy of that answer, so a check has to come
 * first, and en_cours_ admits one installation at a time. The bytes stream into a
 * TelechargementPrive, whose destructor clears up whenever a step fails. After the rename,
 * chemin_programme and programme_a_relancer turn the link to the running file back into a usable
 * path.
 */
#include "mise_a_jour/mise_a_jour.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "service/client_http.hpp"
#include "mise_a_jour/minisign.hpp"
#include "compte/session.hpp"
#include "outils/lecture_json.hpp"
#include "outils/erreur_systeme.hpp"

// What packaged this copy, in a section of its own and of a fixed size: the Debian package's
// build rewrites it in the image it installs (objcopy --update-section). Read through volatile,
// so the value built here is never taken for the last word.
extern "C" [[gnu::used, gnu::section(".hatcheryden.paquet")]] const volatile char hatcheryden_paquet[32] = "executable";

namespace hd {
namespace {

// Linux appends this, space included, to the target of /proc/self/exe once the running file's name
// is gone or replaced.
constexpr std::string_view kSupprime = " (deleted)";
// TelechargementPrive spells the same mark in its mkdtemp template; change both together, or
// abandoned folders are no longer recognised.
constexpr std::string_view kMarqueTelechargement = ".maj-";

// The name mkdtemp gives the download folder of the program called `nom`.
bool nom_de_telechargement_prive(std::string_view entree, std::string_view nom) {
  // For "hatcheryden" the prefix is 1 + 11 + 5 = 17 characters, so a match is exactly 23 long. The
  // size is tested first, which keeps the index and the substr calls within bounds.
  const std::size_t prefixe = 1 + nom.size() + kMarqueTelechargement.size();
  if (entree.size() != prefixe + 6 || entree[0] != '.' || entree.substr(1, nom.size()) != nom ||
      entree.substr(1 + nom.size(), kMarqueTelechargement.size()) != kMarqueTelechargement)
    return false;
  // mkdtemp fills its six places with letters and digits. The cast matters: isalnum is undefined
  // for a negative char.
  for (char c : entree.substr(prefixe)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Empties and removes one folder named by `nom` in `parent`, when it is ours and abandoned.
bool retirer_si_abandonne(int parent, const char* nom, std::time_t avant) {
  // O_NOFOLLOW makes a symbolic link fail here. The checks and deletions that follow go through
  // this descriptor, so they concern the folder opened and not whatever its name points to later.
  int fd = ::openat(parent, nom, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat infos {};
  // A folder's modification time moves when entries are added or removed, not while a file inside
  // it grows. `avant` must therefore lie further back than a whole download can last.
  if (::fstat(fd, &infos) != 0 || infos.st_uid != ::geteuid() || infos.st_mtime > avant) {
    ::close(fd);
    return false;
  }
  // On success the stream owns fd and closedir closes it; on failure it still has to be closed
  // here.
  DIR* flux = ::fdopendir(fd);
  if (!flux) {
    ::close(fd);
    return false;
  }
  // Names are collected before anything is deleted, so meeting a subfolder at the end of the
  // listing still leaves the whole folder untouched.
  std::vector<std::string> fichiers;
  bool le_notre = true;
  while (dirent* e = ::readdir(flux)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    struct stat f {};
    // A link is examined as a link, even one that points to a folder, and unlinkat later removes
    // the link and not its target.
    if (::fstatat(::dirfd(flux), e->d_name, &f, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(f.st_mode)) {
      le_notre = false;  // ours never holds a folder
      break;
    }
    fichiers.emplace_back(n);
  }
  if (le_notre) {
    for (const auto& f : fichiers) ::unlinkat(::dirfd(flux), f.c_str(), 0);
  }
  ::closedir(flux);
  // AT_REMOVEDIR succeeds only on an empty folder, so a file that could not be deleted makes the
  // result false.
  return le_notre && ::unlinkat(parent, nom, AT_REMOVEDIR) == 0;
}

// The new program while it arrives: a file in a folder of our own beside the program (0700,
// made by mkdtemp), reached only through descriptors from then on. Nobody else can reach into
// that folder, and a swap of its name in the program's folder changes nothing: what is written
// is what gets checked, and what gets checked is what is renamed over the program.
class TelechargementPrive {
 public:
  // Each step needs the one before. The first failure records errno and returns with the later
  // descriptors still at -1, which is what ouvert() tests and what the destructor relies on to
  // skip them.
  explicit TelechargementPrive(const std::filesystem::path& cible) : nom_cible_(cible.filename()) {
    // A bare file name has an empty parent path; "." stands for the current folder.
    const std::filesystem::path parent = cible.parent_path().empty() ? "." : cible.parent_path();
    parent_ = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent_ < 0) {
      erreur_ = errno;
      return;
    }
    // mkdtemp overwrites the six X in place, so it needs a writable buffer, and the real name is
    // read back from it.
    std::string modele = (parent / ("." + nom_cible_ + ".maj-XXXXXX")).string();
    if (!::mkdtemp(modele.data())) {
      erreur_ = errno;
      return;
    }
    nom_dossier_ = std::filesystem::path(modele).filename();
    dossier_ = ::openat(parent_, nom_dossier_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dossier_ < 0) {
      erreur_ = errno;
      return;
    }
    // O_EXCL guarantees a newly created file. It is opened for reading as well because the
    // signature check reads the bytes back through this same descriptor. Mode 0600 holds until
    // terminer sets the final one.
    fd_ = ::openat(dossier_, nom_cible_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) erreur_ = errno;
  }
  // The file goes before its folder, since a folder must be empty to be removed. After a
  // successful remplacer the file has already moved out, so place_ skips its deletion.
  ~TelechargementPrive() {
    if (fd_ >= 0) ::close(fd_);
    if (dossier_ >= 0) {
      if (!place_) ::unlinkat(dossier_, nom_cible_.c_str(), 0);
      ::close(dossier_);
      ::unlinkat(parent_, nom_dossier_.c_str(), AT_REMOVEDIR);
    }
    if (parent_ >= 0) ::close(parent_);
  }
  TelechargementPrive(const TelechargementPrive&) = delete;
  TelechargementPrive& operator=(const TelechargementPrive&) = delete;

  bool ouvert() const { return fd_ >= 0; }
  int erreur() const { return erreur_; }
  int descripteur() const { return fd_; }

  // write may take fewer bytes than asked: if 4 of 10 go through, the loop continues with the
  // other 6. An interrupted call is retried. A return of 0 sets no errno, so ENOSPC is recorded to
  // give erreur() a cause.
  bool ecrire(std::string_view octets) {
    while (!octets.empty()) {
      ssize_t n = ::write(fd_, octets.data(), octets.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        erreur_ = n < 0 ? errno : ENOSPC;
        return false;
      }
      octets.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // On disk, with the mode of the file it replaces.
  bool terminer(mode_t mode) {
    // The mode is set before fsync so that both reach the disk before the rename; otherwise a
    // crash could leave the program's name on incomplete content.
    if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0) {
      erreur_ = errno;
      return false;
    }
    return true;
  }

  // The folder's entry is still the file written: only then may it take the program's place.
  bool intact() const {
    struct stat ecrit {}, entree {};
    // Device and inode together identify a file. The comparison is needed because renameat works
    // on a name, whereas the signature was checked through the descriptor.
    return ::fstat(fd_, &ecrit) == 0 &&
           ::fstatat(dossier_, nom_cible_.c_str(), &entree, AT_SYMLINK_NOFOLLOW) == 0 &&
           ecrit.st_dev == entree.st_dev && ecrit.st_ino == entree.st_ino;
  }

  // Renamed over the program: a reader sees the old program or the new one, never a part.
  bool remplacer() {
    // The private folder sits inside the program's own folder, so this is a rename within one file
    // system, which replaces the target atomically.
    if (::renameat(dossier_, nom_cible_.c_str(), parent_, nom_cible_.c_str()) != 0) {
      erreur_ = errno;
      return false;
    }
    // Set before the folder is synced: from here the private folder no longer holds the file. The
    // fsync that follows makes the new directory entry durable.
    place_ = true;
    ::fsync(parent_);
    return true;
  }

 private:
  std::string nom_cible_;
  std::string nom_dossier_;
  int parent_ = -1;
  int dossier_ = -1;
  int fd_ = -1;
  int erreur_ = 0;
  bool place_ = false;
};

// A missing key and a value that is not a string give the same nullopt, so callers have one case
// to handle.
std::optional<std::string> texte_de(const Json& objet, const char* cle) {
  auto it = objet.find(cle);
  if (it == objet.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A null `donnees` leaves "data" out altogether, as for "Finished".
Json progression(const char* nom, Json donnees) {
  Json e{{"event", nom}};
  if (!donnees.is_null()) e["data"] = std::move(donnees);
  return e;
}

// Why the signature does not vouch for `annoncee` as an update of `courante`, or nullopt.
std::optional<std::string> refus_de_version(const ClePubliqueMinisign& cle, const SignatureMinisign& signature,
                                            std::string_view annoncee, std::string_view courante) {
  // The signed comment is authenticated before its version is read; until then its text proves
  // nothing.
  if (auto refus = verifier_commentaire_minisign(cle, signature)) return refus;
  auto signee = version_du_commentaire(signature.commentaire_signe);
  if (!signee) return signee.erreur().texte;
  const std::string& version = signee.valeur();
  if (version != annoncee) {
    return "sa signature garantit la version " + version + ", pas la " + std::string(annoncee) +
           " qu'annonce le manifeste";
  }
  auto en_cours = lire_version(courante);
  // An equal version is refused as well as an older one, and so is any update when the running
  // version cannot be read. Dereferencing lire_version(version) is valid because
  // version_du_commentaire has already parsed that same text.
  if (!en_cours || comparer_versions(*lire_version(version), *en_cours) <= 0) {
    return "la version signée " + version + " n'est pas plus récente que la " + std::string(courante) + " en cours";
  }
  return std::nullopt;
}

}  // namespace

// "timestamp:1700000000", "file:hatcheryden-1.2.3" and "version:1.2.3" joined by tabs give
// "1.2.3".
Resultat<std::string> version_du_commentaire(std::string_view commentaire) {
  constexpr std::string_view kHorodatage = "timestamp:", kFichier = "file:hatcheryden-", kVersion = "version:";
  // Tested before the form so that a comment with no version at all gets its own explanation.
  if (commentaire.find(kVersion) == std::string_view::npos) {
    return Echec{"sa signature ne dit pas quelle version elle garantit (une publication ancienne, ou signée autrement)"};
  }
  std::vector<std::string_view> champs;
  // Empty fields are kept, so a doubled tab between proper fields makes four of them and is
  // refused below. For the last field the count is npos, which takes the rest of the text.
  for (std::size_t debut = 0;;) {
    auto tab = commentaire.find('\t', debut);
    champs.push_back(commentaire.substr(debut, tab == std::string_view::npos ? tab : tab - debut));
    if (tab == std::string_view::npos) break;
    debut = tab + 1;
  }
  const Echec informe{"le commentaire signé de la mise à jour n'a pas la forme attendue"};
  // The count is tested first, which makes the indexing valid.
  if (champs.size() != 3 || !champs[0].starts_with(kHorodatage) || !champs[2].starts_with(kVersion)) return informe;
  const std::string_view secondes = champs[0].substr(kHorodatage.size());
  const std::string_view version = champs[2].substr(kVersion.size());
  // all_of is true for an empty range, hence the separate test on `secondes`. The file field must
  // repeat the very version of the third field: 1.2.3 in one and 1.2.4 in the other is refused.
  if (secondes.empty() || !std::all_of(secondes.begin(), secondes.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      !lire_version(version) || champs[1] != std::string(kFichier) + std::string(version)) {
    return informe;
  }
  return std::string(version);
}

std::optional<std::string> adresse_mise_a_jour_acceptee(std::string_view adresse) {
  auto schema = adresse.find("://");
  if (schema == std::string_view::npos) return std::nullopt;
  auto chemin = adresse.find('/', schema + 3);
  if (chemin == std::string_view::npos) return std::nullopt;
  // The origin obeys the service's own rule; the path travels as it stands, but never a control byte.
  if (!origine_api_acceptee(adresse.substr(0, chemin))) return std::nullopt;
  // unsigned char keeps bytes of 0x80 and above from turning negative and being caught by the <=
  // 0x20 test.
  for (unsigned char c : adresse.substr(chemin))
    if (c <= 0x20 || c == 0x7F) return std::nullopt;
  return std::string(adresse);
}

// Read once, at the first call, then shared; the view stays valid because the string is static.
// The bound on i stops the copy even if all 32 bytes are filled with no terminator.
std::string_view type_paquet() {
  static const std::string type = [] {
    std::string t;
    for (std::size_t i = 0; i < sizeof hatcheryden_paquet && hatcheryden_paquet[i] != '\0'; ++i) t += hatcheryden_paquet[i];
    return t;
  }();
  return type;
}

bool mise_a_jour_par_le_systeme(std::string_view paquet, const std::filesystem::path& executable) {
  if (paquet == "deb") return true;
  // Normalising resolves ".." in the text alone: /usr/local/../bin/x becomes /usr/bin/x and counts
  // as the system's. Symbolic links are not followed.
  const std::string chemin = executable.lexically_normal().string();
  return chemin.starts_with("/usr/") && !chemin.starts_with("/usr/local/");
}

// The package manager is considered first, so a system copy is refused even when the user, root
// for instance, could write there.
std::optional<std::string> remplacement_refuse(std::string_view paquet, const std::filesystem::path& executable) {
  if (mise_a_jour_par_le_systeme(paquet, executable)) {
    return "HatcheryDen a été installé par le gestionnaire de paquets du système : c'est lui qui le met à jour "
           "(par exemple avec « sudo apt upgrade »).";
  }
  const std::filesystem::path dossier = executable.parent_path().empty() ? "." : executable.parent_path();
  // The folder matters because a rename changes its entries, not the old file's content.
  if (::access(dossier.c_str(), W_OK) != 0 || ::access(executable.c_str(), W_OK) != 0) {
    return "HatcheryDen ne peut pas se remplacer lui-même : tu n'as pas le droit d'écrire dans " + dossier.string() +
           ". Mets-le à jour comme tu l'as installé.";
  }
  return std::nullopt;
}

#ifndef HD_CLE_DE_TEST
#define HD_CLE_DE_TEST 0
#endif

bool cle_de_test_acceptee() { return HD_CLE_DE_TEST != 0; }

ReglagesMiseAJour reglages_mise_a_jour(const Configuration& configuration, bool cle_de_test) {
  ReglagesMiseAJour r;
  r.version_courante = configuration.version;
  if (const Json* updater = configuration.service("updater")) {
    // Without "endpoints" the list stays empty, and entries that are not strings are skipped.
    for (const auto& adresse : updater->value("endpoints", Json::array()))
      if (adresse.is_string()) r.adresses.push_back(adresse.get<std::string>());
    r.cle_publique = updater->value("pubkey", std::string());
  }
  // An unset, empty or refused address leaves the configured endpoints and key as they were.
  // data() can go to getenv because the view covers a whole string literal, which ends in a zero
  // byte.
  if (const char* v = std::getenv(kVariableMisesAJour.data()); v && *v) {
    if (auto adresse = adresse_mise_a_jour_acceptee(v)) {
      r.adresses = {*adresse};
      // Plain http is accepted only on a loopback address: a test's release server. A shipped
      // program never trusts another key than its own.
      const char* cle = std::getenv(kVariableCleMisesAJour.data());
      if (cle_de_test && adresse->starts_with("http://") && cle && *cle) r.cle_publique = cle;
    }
  }
  r.executable = chemin_programme();
  return r;
}

// "/opt/hatcheryden (deleted)" gives "/opt/hatcheryden". If the link cannot be read the path is
// empty, which makes an installation stop before it downloads.
std::filesystem::path chemin_programme(const std::filesystem::path& lien) {
  std::error_code ec;
  std::string cible = std::filesystem::read_symlink(lien, ec).string();
  if (ec) return {};
  if (std::string_view(cible).ends_with(kSupprime)) cible.resize(cible.size() - kSupprime.size());
  return cible;
}

std::filesystem::path programme_a_relancer(const std::filesystem::path& lien) {
  std::error_code ec;
  std::string cible = std::filesystem::read_symlink(lien, ec).string();
  if (!ec && std::string_view(cible).ends_with(kSupprime)) {
    std::filesystem::path nouveau = cible.substr(0, cible.size() - kSupprime.size());
    if (std::filesystem::exists(nouveau, ec)) return nouveau;
  }
  // The link itself still leads to the running image, even when no file remains at its old path,
  // so it is the fallback whenever no replacement is found.
  return lien;
}

// An empty optional is a success meaning nothing newer, unlike an Echec. Versions are compared
// before the platform is looked up, so a manifest that offers nothing newer is not faulted for
// lacking this platform.
Resultat<std::optional<MiseAJourPubliee>> lire_manifeste(std::string_view texte, std::string_view version_courante) {
  Json manifeste = lire_json_ou_rien(texte);
  if (manifeste.is_discarded() || !manifeste.is_object()) return Echec{"manifeste des versions illisible"};
  auto version = texte_de(manifeste, "version");
  if (!version) return Echec{"le manifeste des versions ne donne pas de « version »"};
  std::string_view nue = *version;
  // "v1.4.0" is kept as "1.4.0", the form later compared with the signed version.
  if (nue.starts_with('v')) nue.remove_prefix(1);
  auto publiee = lire_version(nue);
  if (!publiee) return Echec{"version publiée illisible : " + *version};
  auto courante = lire_version(version_courante);
  // If the running version cannot be read this comparison is skipped; refus_de_version then
  // refuses the installation.
  if (courante && comparer_versions(*publiee, *courante) <= 0) return std::optional<MiseAJourPubliee>();

  const Json plateformes = manifeste.value("platforms", Json::object());
  // value() throws when called on JSON that is not an object, hence the test on each level before
  // going down into it.
  const Json entree = plateformes.is_object() ? plateformes.value(kPlateforme, Json()) : Json();
  auto url = entree.is_object() ? texte_de(entree, "url") : std::nullopt;
  auto signature = entree.is_object() ? texte_de(entree, "signature") : std::nullopt;
  if (!url || !signature || url->empty() || signature->empty()) {
    return Echec{"le manifeste des versions n'a pas d'« url » ou de « signature » pour " + std::string(kPlateforme)};
  }
  if (!adresse_mise_a_jour_acceptee(*url)) return Echec{"adresse de téléchargement refusée : " + *url};
  return std::optional<MiseAJourPubliee>(MiseAJourPubliee{std::string(nue), texte_de(manifeste, "notes").value_or(""),
                                                          texte_de(manifeste, "pub_date").value_or(""), *url,
                                                          *signature});
}

MiseAJour::MiseAJour(ReglagesMiseAJour reglages) : reglages_(std::move(reglages)) {}

int retirer_telechargements_abandonnes(const std::filesystem::path& executable, std::chrono::seconds age) {
  const std::string nom = executable.filename().string();
  const std::filesystem::path dossier = executable.parent_path().empty() ? "." : executable.parent_path();
  int parent = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // An empty path has no file name, so nothing could be matched and the count is 0.
  if (parent < 0 || nom.empty()) {
    if (parent >= 0) ::close(parent);
    return 0;
  }
  const std::time_t avant = std::time(nullptr) - std::time_t(age.count());
  std::vector<std::string> candidats;
  // closedir closes the descriptor the stream was given, so it gets a duplicate; `parent` is still
  // needed for the removals.
  if (DIR* flux = ::fdopendir(::dup(parent))) {
    while (dirent* e = ::readdir(flux)) {
      if (nom_de_telechargement_prive(e->d_name, nom)) candidats.emplace_back(e->d_name);
    }
    ::closedir(flux);
  }
  int retires = 0;
  for (const auto& c : candidats) retires += retirer_si_abandonne(parent, c.c_str(), avant) ? 1 : 0;
  ::close(parent);
  return retires;
}

Resultat<Json> MiseAJour::verifier() {
  // Once a run, off the start: a download cut short by a crash left its folder behind.
  std::call_once(restes_retires_, [this] {
    retirer_telechargements_abandonnes(reglages_.executable, std::chrono::duration_cast<std::chrono::seconds>(
                                                                 reglages_.limite_telechargement) +
                                                                 reglages_.silence_max);
  });
  std::string erreur = "aucune adresse de manifeste";
  // A failure moves on to the next address and only the last reason is reported. The first
  // readable manifest ends the search, even when it offers nothing newer.
  for (const auto& adresse : reglages_.adresses) {
    EnvoiHttp envoi;
    envoi.methode = "GET";
    envoi.url = adresse;
    envoi.en_tetes = {"Accept: application/json"};
    envoi.limite = reglages_.limite_manifeste;
    RetourHttp retour = echanger_http(envoi);
    if (retour.issue != RetourHttp::Issue::complet) {
      erreur = "serveur des versions injoignable : " + retour.erreur;
      continue;
    }
    if (retour.statut != 200) {
      erreur = "le serveur des versions répond Erreur " + std::to_string(retour.statut);
      continue;
    }
    auto lu = lire_manifeste(retour.corps, reglages_.version_courante);
    if (!lu) {
      erreur = lu.erreur().texte;
      continue;
    }
    // Taken after the network exchange, so a slow server does not hold up installer.
    std::lock_guard<std::mutex> garde(verrou_);
    // Also stored when empty, so an earlier find is forgotten and can no longer be installed.
    trouvee_ = lu.valeur();
    if (!trouvee_) return Json(nullptr);
    Json fiche{{"available", true},
               {"body", trouvee_->notes},
               {"currentVersion", reglages_.version_courante},
               {"date", trouvee_->date.empty() ? Json(nullptr) : Json(trouvee_->date)},
               {"version", trouvee_->version}};
    return fiche;
  }
  return Echec{"La vérification des mises à jour a échoué : " + erreur + "."};
}

std::optional<std::string> MiseAJour::installer(const std::string& version,
                                                const std::function<void(const Json&)>& etape) {
  std::optional<MiseAJourPubliee> publiee;
  {
    // Works on a copy: the lock is released before the download, and a check made meanwhile cannot
    // change what is being installed.
    std::lock_guard<std::mutex> garde(verrou_);
    publiee = trouvee_;
  }
  if (!publiee || publiee->version != version) {
    return "Aucune mise à jour vers la version " + version + " n'a été trouvée : vérifie d'abord.";
  }
  if (auto refus = remplacement_refuse(reglages_.paquet, reglages_.executable)) return refus;
  // exchange returns the previous value: the first caller gets false and goes on, a second gets
  // true and is turned away. Refusals above this line leave the flag alone.
  if (en_cours_.exchange(true)) return std::string("Une mise à jour est déjà en cours.");
  auto erreur = telecharger_verifier_remplacer(*publiee, etape);
  en_cours_.store(false);
  return erreur;
}

std::optional<std::string> MiseAJour::telecharger_verifier_remplacer(const MiseAJourPubliee& publiee,
                                                                    const std::function<void(const Json&)>& etape) {
  const std::string rien = " Rien n'a été remplacé.";
  auto cle = lire_cle_minisign_base64(reglages_.cle_publique);
  if (!cle) return "Mise à jour impossible : " + cle.erreur().texte + "." + rien;
  auto signature = lire_signature_minisign_base64(publiee.signature);
  if (!signature) return "Mise à jour refusée : " + signature.erreur().texte + "." + rien;
  // Judged before the download: a rollback is refused without fetching it.
  if (auto refus = refus_de_version(cle.valeur(), signature.valeur(), publiee.version, reglages_.version_courante)) {
    return "Mise à jour refusée : " + *refus + "." + rien;
  }
  const auto& cible = reglages_.executable;
  if (cible.empty()) return "Mise à jour impossible : l'emplacement du programme est inconnu." + rien;

  // Every return from here on destroys `partiel`, which deletes the partial file and its folder.
  TelechargementPrive partiel(cible);
  if (!partiel.ouvert()) {
    return "Impossible d'écrire la nouvelle version dans " + cible.parent_path().string() + " : " +
           texte_errno(partiel.erreur()) + "." + rien;
  }

  // Stays 0 until an answer begins, which later separates an unreachable server from an error
  // status.
  long statut = 0;
  std::optional<std::uint64_t> annoncee;
  std::uint64_t recue = 0;
  bool trop_grande = false, ecriture_ratee = false;
  EnvoiHttp envoi;
  envoi.methode = "GET";
  envoi.url = publiee.url;
  envoi.en_tetes = {"Accept: application/octet-stream"};
  envoi.limite = reglages_.limite_telechargement;
  envoi.silence_max = reglages_.silence_max;
  envoi.debut = [&](long s, std::optional<std::uint64_t> taille) {
    statut = s;
    annoncee = taille;
    if (statut == 200) etape(progression("Started", taille ? Json{{"contentLength", *taille}} : Json::object()));
  };
  // Each false has its cause left in statut, trop_grande or ecriture_ratee, read once
  // echanger_http returns.
  envoi.morceau = [&](std::string_view morceau) {
    if (statut != 200) return false;
    // Counted before writing, so a chunk that crosses taille_max never reaches the disk. A
    // declared size above the limit stops at the first chunk, and the running count covers a
    // server that declares none.
    recue += morceau.size();
    if (recue > reglages_.taille_max || (annoncee && *annoncee > reglages_.taille_max)) {
      trop_grande = true;
      return false;
    }
    if (!partiel.ecrire(morceau)) {
      ecriture_ratee = true;
      return false;
    }
    etape(progression("Progress", Json{{"chunkLength", morceau.size()}}));
    return true;
  };
  RetourHttp retour = echanger_http(envoi);

  // Causes found on this side come first; otherwise a full disk or an oversized file would be
  // reported as an interrupted download.
  if (ecriture_ratee) return "Impossible d'écrire la nouvelle version : " + texte_errno(partiel.erreur()) + "." + rien;
  if (trop_grande) return "Le téléchargement de la mise à jour dépasse la taille permise." + rien;
  if (retour.issue == RetourHttp::Issue::non_envoye && statut == 0) {
    return "Serveur des versions injoignable : " + retour.erreur + "." + rien;
  }
  if (statut != 200) return "Le serveur des versions répond Erreur " + std::to_string(statut) + "." + rien;
  // A declared size of 1000 with 900 bytes received counts as interrupted, even if the exchange
  // ended normally.
  if (retour.issue != RetourHttp::Issue::complet || (annoncee && *annoncee != recue)) {
    return "Le téléchargement de la mise à jour s'est interrompu." + rien;
  }
  // Marks the end of the download, not of the installation: the signature check and the rename are
  // still to come and may fail.
  etape(progression("Finished", Json()));

  struct stat infos {};
  // The mask drops the file type and keeps the permission bits: 0100755 becomes 0755, also the
  // default when the old file cannot be examined.
  mode_t mode = ::stat(cible.c_str(), &infos) == 0 ? (infos.st_mode & 07777) : 0755;
  if (!partiel.terminer(mode)) return "Impossible d'écrire la nouvelle version : " + texte_errno(partiel.erreur()) + "." + rien;
  // Reads through the descriptor that received the bytes, so no name is looked up between writing
  // and checking.
  if (auto refus = verifier_fichier_minisign(cle.valeur(), signature.valeur(), partiel.descripteur())) {
    return "Mise à jour refusée : " + *refus + "." + rien;
  }
  // Placed right before the rename, which goes by name, so that the entry moved is the file just
  // checked.
  if (!partiel.intact()) return "Mise à jour refusée : le fichier téléchargé a été remplacé avant son installation." + rien;
  if (!partiel.remplacer()) {
    return "Impossible de mettre la nouvelle version en place : " + texte_errno(partiel.erreur()) + "." + rien;
  }
  return std::nullopt;
}

}  // namespace hd
