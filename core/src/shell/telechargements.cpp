#include "shell/telechargements.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "outils/dossiers.hpp"
#include "outils/erreur_systeme.hpp"

namespace hd {
namespace {

const char* variable(const char* nom) {
  const char* v = std::getenv(nom);
  return v && *v ? v : nullptr;
}

Echec echec_systeme(std::string_view quoi, int code) {
  return Echec{std::string(quoi) + " : " + texte_errno(code)};
}

// A name longer than this is cut: file systems refuse names above 255 bytes, and the
// temporary and the numbering need room.
constexpr std::size_t kLongueurNom = 200;

std::string couper_utf8(std::string nom, std::size_t limite) {
  if (nom.size() <= limite) return nom;
  std::size_t fin = limite;
  while (fin > 0 && (static_cast<unsigned char>(nom[fin]) & 0xC0) == 0x80) --fin;
  nom.resize(fin);
  return nom;
}

}  // namespace

std::optional<std::filesystem::path> lire_dossier_utilisateur(std::string_view contenu,
                                                              const std::filesystem::path& home) {
  std::optional<std::filesystem::path> trouve;
  std::istringstream lignes{std::string(contenu)};
  std::string ligne;
  while (std::getline(lignes, ligne)) {
    std::string_view l = ligne;
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    constexpr std::string_view kCle = "XDG_DOWNLOAD_DIR=\"";
    if (!l.starts_with(kCle)) continue;
    l.remove_prefix(kCle.size());
    std::string valeur;
    bool ferme = false;
    // The file's own quoting: a backslash keeps the next character.
    for (std::size_t i = 0; i < l.size(); ++i) {
      if (l[i] == '"') {
        ferme = true;
        break;
      }
      if (l[i] == '\\' && i + 1 < l.size()) ++i;
      valeur += l[i];
    }
    if (!ferme) continue;
    if (valeur.starts_with("$HOME")) {
      std::string reste = valeur.substr(5);
      if (!reste.empty() && reste.front() != '/') continue;
      while (!reste.empty() && reste.front() == '/') reste.erase(0, 1);
      trouve = reste.empty() ? home : home / reste;
    } else if (valeur.starts_with('/')) {
      trouve = std::filesystem::path(valeur);
    }
    // The last line that sets it wins, as when the file is sourced.
  }
  return trouve;
}

std::optional<std::filesystem::path> dossier_telechargements() {
  const char* home = variable("HOME");
  if (!home) return std::nullopt;
  std::filesystem::path config =
      variable("XDG_CONFIG_HOME") ? std::filesystem::path(variable("XDG_CONFIG_HOME")) : std::filesystem::path(home) / ".config";
  if (auto contenu = lire_fichier_regulier(config / "user-dirs.dirs", 64 * 1024)) {
    if (auto dossier = lire_dossier_utilisateur(*contenu, home)) return dossier;
  }
  if (const char* xdg = variable("XDG_DOWNLOAD_DIR"); xdg && xdg[0] == '/') return std::filesystem::path(xdg);
  return std::filesystem::path(home) / "Downloads";
}

std::string nom_de_telechargement(std::string_view suggere) {
  auto barre = suggere.find_last_of("/\\");
  if (barre != std::string_view::npos) suggere.remove_prefix(barre + 1);
  std::string nom;
  for (char c : suggere) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) continue;
    nom += c;
  }
  // No hidden file, no "." or "..": leading dots and spaces go, trailing spaces too.
  auto debut = nom.find_first_not_of(". ");
  nom = debut == std::string::npos ? std::string() : nom.substr(debut);
  while (!nom.empty() && nom.back() == ' ') nom.pop_back();
  nom = couper_utf8(std::move(nom), kLongueurNom);
  return nom.empty() ? std::string("telechargement") : nom;
}

Resultat<std::filesystem::path> preparer_telechargement(const std::filesystem::path& dossier) {
  std::error_code erreur;
  std::filesystem::create_directories(dossier, erreur);
  if (erreur) return Echec{"dossier des téléchargements inaccessible : " + erreur.message()};
  // The web engine writes a file of its own in place of ours, with the umask's mode: inside a
  // folder of ours, 0700, nobody else can read it while it is written.
  std::string modele = (dossier / ".hatcheryden-XXXXXX").string();
  if (!::mkdtemp(modele.data())) return echec_systeme("dossier temporaire non créé", errno);
  std::filesystem::path fichier = std::filesystem::path(modele) / "partiel";
  int fd = ::open(fichier.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    int code = errno;
    ::rmdir(modele.c_str());
    return echec_systeme("fichier temporaire non créé", code);
  }
  ::close(fd);
  return fichier;
}

void abandonner_telechargement(const std::filesystem::path& temporaire) {
  ::unlink(temporaire.c_str());
  ::rmdir(temporaire.parent_path().c_str());
}

namespace {

Resultat<std::filesystem::path> deposer_sous_un_nom_libre(const std::filesystem::path& temporaire,
                                                          const std::filesystem::path& dossier,
                                                          const std::string& nom) {
  std::string base = nom_de_telechargement(nom), extension;
  auto point = base.rfind('.');
  if (point != std::string::npos && point > 0) {
    extension = base.substr(point);
    base.resize(point);
  }
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path cible = dossier / (n == 1 ? base + extension : base + " (" + std::to_string(n) + ")" + extension);
    // No-replace rename: an earlier file of the same name is never overwritten, even by a
    // concurrent writer.
    if (::renameat2(AT_FDCWD, temporaire.c_str(), AT_FDCWD, cible.c_str(), RENAME_NOREPLACE) == 0) return cible;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return echec_systeme("fichier non déposé", errno);
    // A file system without the no-replace rename.
    if (::link(temporaire.c_str(), cible.c_str()) == 0) {
      ::unlink(temporaire.c_str());
      return cible;
    }
    if (errno == EEXIST) continue;
    return echec_systeme("fichier non déposé", errno);
  }
  return Echec{"fichier non déposé : trop de fichiers du même nom"};
}

}  // namespace

Resultat<std::filesystem::path> deposer_telechargement(const std::filesystem::path& temporaire,
                                                       const std::string& nom) {
  std::filesystem::path dossier = temporaire.parent_path().parent_path();
  // The user's files are his alone, whatever mode the engine gave its own.
  int fd = ::open(temporaire.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return echec_systeme("fichier non déposé", errno);
  int droits = ::fchmod(fd, 0600);
  int code = errno;
  ::close(fd);
  if (droits != 0) return echec_systeme("fichier non déposé", code);
  auto depose = deposer_sous_un_nom_libre(temporaire, dossier, nom);
  if (depose) ::rmdir(temporaire.parent_path().c_str());
  return depose;
}

}  // namespace hd
