#include "outils/dossiers.hpp"
#include "outils/erreur_systeme.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace hd {
namespace {

// A folder variable counts only when it holds an absolute path: a relative one would name a different
// folder for every working folder, and the game-side mod, which looks for our files by the same rule,
// would not find them.
const char* variable(const char* nom) {
  const char* v = std::getenv(nom);
  return v && *v == '/' ? v : nullptr;
}

// Only the others' rights go: 0755 becomes 0700, 0644 becomes 0600, 0400 stays. Only what this
// user owns is changed. 0, or the error.
int resserrer_ouvert(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  if (info.st_uid != ::geteuid() || (info.st_mode & 077) == 0) return 0;
  return ::fchmod(fd, info.st_mode & 0700) == 0 ? 0 : errno;
}

enum class Garde { aucune, a_moi, prive };
std::optional<std::string> lire_regulier(const std::filesystem::path& fichier, std::size_t limite, Garde garde,
                                         bool* etranger, std::string* refus);

// Others than this user may change it: its others' write right, or its group's when the group
// is not this user's own.
bool modifiable_par_d_autres(const struct stat& info) {
  return (info.st_mode & S_IWOTH) || ((info.st_mode & S_IWGRP) && info.st_gid != ::getegid());
}

// Every byte, whatever the writes take at a time: 0, or the error.
int ecrire_tout(int fd, const char* octets, std::size_t taille) {
  for (std::size_t ecrits = 0; ecrits < taille;) {
    ssize_t n = ::write(fd, octets + ecrits, taille - ecrits);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    ecrits += std::size_t(n);
  }
  return 0;
}

// What `remplir` writes (0, or the error) into `<fichier><suffixe>`, a fresh file of exactly that
// mode, synced, then renamed over the file, so a reader sees the old content or the new one, never
// a part. The system's error text on failure, and no temporary file left.
std::optional<std::string> remplacer_par_temporaire(const std::filesystem::path& fichier, std::string_view suffixe,
                                                    mode_t mode, const std::function<int(int)>& remplir) {
  std::filesystem::path temporaire = fichier;
  temporaire += std::string(suffixe);
  // Always a fresh regular file: whatever lies at the temporary name (a FIFO that would hold the
  // open, a link, a device) is removed first, and the exclusive create never reuses it.
  ::unlink(temporaire.c_str());
  int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return texte_errno(errno);
  // The exact mode, whatever the umask.
  int code = ::fchmod(fd, mode) == 0 ? 0 : errno;
  if (code == 0) code = remplir(fd);
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(temporaire.c_str(), fichier.c_str()) != 0) code = errno;
  if (code != 0) {
    ::unlink(temporaire.c_str());
    return texte_errno(code);
  }
  return std::nullopt;
}

}  // namespace

namespace {

constexpr std::string_view kOuSeTrouve = ", où se trouve ";

// Why a folder above `dossier` lets another user move it aside, or put another in its place: one
// of another user's (root's aside), or one that others may write in without the sticky bit that
// keeps each one's entries to their owner. Both the way it is named and where it really lies,
// up to the root. Nothing is changed there: those folders are not the program's.
std::optional<std::string> parents_douteux(const std::filesystem::path& dossier) {
  std::error_code erreur;
  auto absolu = std::filesystem::absolute(dossier, erreur).lexically_normal();
  if (erreur) return std::nullopt;
  if (absolu.filename().empty()) absolu = absolu.parent_path();
  std::vector<std::filesystem::path> chemins{absolu};
  if (auto reel = std::filesystem::weakly_canonical(absolu, erreur); !erreur && reel != absolu) chemins.push_back(reel);
  for (const auto& chemin : chemins) {
    for (auto p = chemin.parent_path();; p = p.parent_path()) {
      struct stat info {};
      if (::stat(p.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        const std::string nomme = "le dossier " + p.string() + std::string(kOuSeTrouve) + chemin.string();
        if (info.st_uid != 0 && info.st_uid != ::geteuid()) return nomme + ", appartient à un autre utilisateur";
        if (modifiable_par_d_autres(info) && !(info.st_mode & S_ISVTX)) return "d'autres utilisateurs peuvent écrire dans " + nomme;
      }
      if (p == p.parent_path()) break;
    }
  }
  return std::nullopt;
}

// The folder itself.
std::optional<std::string> dossier_seul_douteux(const std::filesystem::path& dossier) {
  struct stat info {};
  // Missing, or not a folder: whoever creates it says why.
  if (::stat(dossier.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  if (info.st_uid != ::geteuid()) return "le dossier " + dossier.string() + " appartient à un autre utilisateur";
  if ((info.st_mode & 022) == 0) return std::nullopt;
  int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int code = fd < 0 ? errno : resserrer_ouvert(fd);
  if (fd >= 0) ::close(fd);
  if (code != 0) return "d'autres utilisateurs peuvent écrire dans le dossier " + dossier.string();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> dossier_douteux(const std::filesystem::path& dossier) {
  if (auto raison = dossier_seul_douteux(dossier)) return raison;
  return parents_douteux(dossier);
}

std::optional<std::string> dossier_douteux(const std::filesystem::path& dossier, const std::filesystem::path& sous) {
  auto chemin = dossier;
  if (auto raison = dossier_douteux(chemin)) return raison;
  for (const auto& partie : sous) {
    chemin /= partie;
    if (auto raison = dossier_seul_douteux(chemin)) return raison;
  }
  return std::nullopt;
}

std::string remede_dossier(std::string_view raison) {
  // A reason about a folder above the program's: removing the program's would not help, and
  // would lose what it holds.
  if (raison.find(kOuSeTrouve) != std::string_view::npos)
    return "Ce dossier doit être à toi ou à root et fermé aux autres utilisateurs : corrige ses droits, puis relance "
           "HatcheryDen.";
  return "Supprime ce dossier ou rends-le à ton compte, puis relance HatcheryDen.";
}

std::optional<std::filesystem::path> dossier_donnees_itinerantes() {
  if (const char* appdata = variable("APPDATA")) return std::filesystem::path(appdata);
  if (const char* xdg = variable("XDG_CONFIG_HOME")) return std::filesystem::path(xdg);
  if (const char* home = variable("HOME")) return std::filesystem::path(home) / ".config";
  return std::nullopt;
}

std::optional<std::filesystem::path> dossier_donnees_locales() {
  if (const char* xdg = variable("XDG_DATA_HOME")) return std::filesystem::path(xdg);
  if (const char* home = variable("HOME")) return std::filesystem::path(home) / ".local" / "share";
  return std::nullopt;
}

std::optional<std::filesystem::path> dossier_programme() {
  auto base = dossier_donnees_itinerantes();
  if (!base) return std::nullopt;
  return *base / std::string(kIdentifiantProgramme);
}

std::optional<std::string> resserrer_dossier_prive(const std::filesystem::path& dossier,
                                                   std::initializer_list<std::string_view> secrets) {
  // The folder may be a link the user made (a synced folder): what it leads to is tightened,
  // once its owner is known, through the one descriptor.
  int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? std::nullopt : std::optional<std::string>(texte_errno(errno));
  int code = resserrer_ouvert(fd);
  for (std::string_view nom : secrets) {
    if (code != 0) break;
    // Non-blocking and never through a link: a FIFO or a link planted there is not ours to change.
    int f = ::openat(fd, std::string(nom).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (f < 0) continue;
    struct stat info {};
    // One that others could have written is left for its reader to refuse: closing it would
    // make what they wrote look like ours.
    if (::fstat(f, &info) == 0 && S_ISREG(info.st_mode) && !modifiable_par_d_autres(info)) code = resserrer_ouvert(f);
    ::close(f);
  }
  ::close(fd);
  if (code != 0) return texte_errno(code);
  return std::nullopt;
}

std::filesystem::path dossier_vue_web() {
  return dossier_donnees_locales().value_or(".") / std::string(kIdentifiantProgramme) / "webview";
}

std::filesystem::path dossier_cache_vue_web() {
  std::optional<std::filesystem::path> base;
  if (const char* xdg = variable("XDG_CACHE_HOME")) base = xdg;
  else if (const char* home = variable("HOME")) base = std::filesystem::path(home) / ".cache";
  if (!base) return dossier_vue_web() / "cache";
  return *base / std::string(kIdentifiantProgramme) / "webview";
}

std::optional<std::filesystem::path> fichier_en_travers(const std::filesystem::path& dossier) {
  for (auto p = dossier; !p.empty(); p = p.parent_path()) {
    struct stat info {};
    if (::stat(p.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? std::nullopt : std::optional(p);
    if (p == p.parent_path()) break;
  }
  return std::nullopt;
}

std::optional<std::string> creer_dossier_prive(const std::filesystem::path& dossier) {
  if (dossier.empty()) return std::nullopt;
  // From the top down, so every folder we add is private from the moment it exists.
  std::vector<std::filesystem::path> a_creer;
  for (auto p = dossier; !p.empty(); p = p.parent_path()) {
    struct stat info {};
    if (::stat(p.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return texte_errno(ENOTDIR);
      break;
    }
    a_creer.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = a_creer.rbegin(); it != a_creer.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return texte_errno(errno);
  }
  return std::nullopt;
}

std::optional<std::string> lire_fichier_regulier(const std::filesystem::path& fichier, std::size_t limite) {
  return lire_regulier(fichier, limite, Garde::aucune, nullptr, nullptr);
}

std::optional<std::string> lire_fichier_a_moi(const std::filesystem::path& fichier, std::size_t limite,
                                              bool* etranger) {
  return lire_regulier(fichier, limite, Garde::a_moi, etranger, nullptr);
}

std::optional<std::string> lire_fichier_prive(const std::filesystem::path& fichier, std::size_t limite,
                                              std::string* refus) {
  return lire_regulier(fichier, limite, Garde::prive, nullptr, refus);
}

namespace {

std::optional<std::string> lire_regulier(const std::filesystem::path& fichier, std::size_t limite, Garde garde,
                                         bool* etranger, std::string* refus) {
  if (etranger) *etranger = false;
  if (refus) refus->clear();
  // Non-blocking, so a FIFO planted in the file's place cannot hold the open.
  int fd = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat infos {};
  if (::fstat(fd, &infos) != 0 || !S_ISREG(infos.st_mode) || std::uint64_t(infos.st_size) > limite) {
    ::close(fd);
    return std::nullopt;
  }
  if (garde != Garde::aucune && infos.st_uid != ::geteuid()) {
    ::close(fd);
    if (etranger) *etranger = true;
    if (refus) *refus = "le fichier " + fichier.string() + " appartient à un autre utilisateur";
    return std::nullopt;
  }
  if (garde == Garde::prive && modifiable_par_d_autres(infos)) {
    ::close(fd);
    if (refus) *refus = "d'autres utilisateurs peuvent modifier le fichier " + fichier.string();
    return std::nullopt;
  }
  std::string texte;
  texte.resize(std::size_t(infos.st_size) + 1);  // one more, to see a file that grew meanwhile
  std::size_t lus = 0;
  while (lus < texte.size()) {
    ssize_t n = ::read(fd, texte.data() + lus, texte.size() - lus);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    lus += std::size_t(n);
  }
  ::close(fd);
  if (lus > std::size_t(infos.st_size)) return std::nullopt;  // it grew while read
  texte.resize(lus);
  return texte;
}

}  // namespace

namespace {

// A name for what is set aside: its path below the judged folder, every "/" a "%" (its end alone
// when that is longer than a name may be), and a number when that name is taken. Only a name
// found taken is tried again: any other failure is the move's to tell.
std::filesystem::path place_a_l_ecart(const std::filesystem::path& a_l_ecart, const std::filesystem::path& relatif) {
  std::string nom = relatif.string();
  for (char& c : nom) {
    if (c == '/') c = '%';
  }
  constexpr std::size_t kNomMax = 200;
  if (nom.size() > kNomMax) nom.erase(0, nom.size() - kNomMax);
  auto chemin = a_l_ecart / nom;
  struct stat st {};
  for (int n = 2; n <= 10000 && ::lstat(chemin.c_str(), &st) == 0; ++n) chemin = a_l_ecart / (nom + "." + std::to_string(n));
  return chemin;
}

// A new file of this user's, 0600 but for its owner's rights, in the place of one that has other
// names elsewhere: whoever holds one of them keeps the old file, never what the program writes next.
std::optional<std::string> copie_a_soi(const std::filesystem::path& fichier, mode_t mode) {
  int source = ::open(fichier.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (source < 0) return texte_errno(errno);
  auto echec = remplacer_par_temporaire(fichier, ".copie", mode & 0700, [source](int cible) {
    char bloc[65536];
    for (;;) {
      ssize_t n = ::read(source, bloc, sizeof bloc);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n < 0 ? errno : 0;
      if (int code = ecrire_tout(cible, bloc, std::size_t(n))) return code;
    }
  });
  ::close(source);
  return echec;
}

// Deep enough for every folder the web view makes under its data.
constexpr int kProfondeurJugee = 8;

struct Ecart {
  std::filesystem::path racine, a_l_ecart;
  EntreesEcartees bilan;
};

void juger_entrees(Ecart& ecart, const std::filesystem::path& dossier, int profondeur) {
  std::error_code erreur;
  std::vector<std::filesystem::path> entrees;
  for (std::filesystem::directory_iterator it(dossier, erreur), fin; !erreur && it != fin; it.increment(erreur))
    entrees.push_back(it->path());
  for (const auto& entree : entrees) {
    if (ecart.bilan.echec) return;
    struct stat lien {};
    if (::lstat(entree.c_str(), &lien) != 0) continue;
    std::optional<std::string> raison;
    if (lien.st_uid != ::geteuid()) {
      raison = "il appartient à un autre utilisateur";
    } else if (S_ISDIR(lien.st_mode)) {
      // Closed first, so nothing more can come in while what it holds is judged.
      if ((lien.st_mode & 022) && ::chmod(entree.c_str(), lien.st_mode & 0700) != 0) {
        raison = "d'autres utilisateurs peuvent y écrire";
      } else if (profondeur > 0) {
        juger_entrees(ecart, entree, profondeur - 1);
        continue;
      } else {
        continue;
      }
    } else if (S_ISLNK(lien.st_mode)) {
      struct stat cible {};
      if (::stat(entree.c_str(), &cible) == 0 &&
          (cible.st_uid != ::geteuid() || modifiable_par_d_autres(cible) || (S_ISREG(cible.st_mode) && cible.st_nlink > 1)))
        raison = "il mène à un fichier que d'autres utilisateurs peuvent lire ou modifier";
    } else if (!S_ISREG(lien.st_mode)) {
      raison = "ce n'est pas un fichier ordinaire";
    } else if (modifiable_par_d_autres(lien)) {
      raison = "d'autres utilisateurs peuvent le modifier";
    } else if (lien.st_nlink > 1) {
      // This user's own content, which someone may read through another name: kept, under a new file.
      if (auto echec = copie_a_soi(entree, lien.st_mode)) {
        ecart.bilan.echec =
            entree.string() + " porte d'autres noms ailleurs, mais sa copie à toi seul n'a pas pu être faite : " + *echec;
        return;
      }
      ecart.bilan.lignes.push_back(entree.string() + " portait d'autres noms ailleurs : il est remplacé par une copie à toi seul");
      continue;
    }
    if (!raison) continue;
    const std::string a_ecarter = entree.string() + " doit être mis de côté, car " + *raison;
    if (auto echec = creer_dossier_prive(ecart.a_l_ecart)) {
      ecart.bilan.echec = a_ecarter + ", mais le dossier " + ecart.a_l_ecart.string() + " n'a pas pu être créé : " + *echec;
      return;
    }
    auto place = place_a_l_ecart(ecart.a_l_ecart, entree.lexically_relative(ecart.racine));
    if (::rename(entree.c_str(), place.c_str()) != 0) {
      // Read at once: the texts built after may change errno.
      const int code = errno;
      ecart.bilan.echec = a_ecarter + ", mais il n'a pas pu être déplacé dans " + place.string() + " : " + texte_errno(code);
      return;
    }
    ecart.bilan.lignes.push_back(entree.string() + " mis de côté dans " + place.string() + ", car " + *raison);
  }
}

}  // namespace

EntreesEcartees ecarter_entrees_douteuses(const std::filesystem::path& dossier, const std::filesystem::path& a_l_ecart) {
  Ecart ecart{dossier, a_l_ecart, {}};
  juger_entrees(ecart, dossier, kProfondeurJugee);
  return std::move(ecart.bilan);
}


std::optional<std::string> ecrire_fichier_atomique(const std::filesystem::path& fichier, std::string_view octets,
                                                   mode_t mode) {
  return remplacer_par_temporaire(fichier, ".tmp", mode,
                                  [octets](int fd) { return ecrire_tout(fd, octets.data(), octets.size()); });
}

}  // namespace hd
