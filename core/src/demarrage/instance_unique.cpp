#include "demarrage/instance_unique.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "outils/dossiers.hpp"
#include "outils/erreur_systeme.hpp"

namespace hd {
namespace {

std::string texte_echec(const std::string& quoi, const std::string& cause) {
  return "verrou d'instance unique " + quoi + " : " + cause +
         " ; HatcheryDen s'ouvre sans vérifier qu'une autre fenêtre est déjà ouverte";
}

std::string texte_echec(const std::string& quoi, int code) { return texte_echec(quoi, texte_errno(code)); }

}  // namespace

VerrouInstance& VerrouInstance::operator=(VerrouInstance&& autre) noexcept {
  if (this != &autre) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(autre.fd_, -1);
  }
  return *this;
}

VerrouInstance::~VerrouInstance() {
  if (fd_ >= 0) ::close(fd_);
}

int VerrouInstance::transmettre() {
  if (fd_ >= 0) ::fcntl(fd_, F_SETFD, 0);
  return std::exchange(fd_, -1);
}

VerrouInstance verrou_transmis(const std::filesystem::path& dossier, std::string_view valeur) {
  int fd = -1;
  auto [fin, err] = std::from_chars(valeur.data(), valeur.data() + valeur.size(), fd);
  if (err != std::errc() || fin != valeur.data() + valeur.size() || fd < 0) return {};
  struct stat ouvert {}, fichier {};
  if (::fstat(fd, &ouvert) != 0 || !S_ISREG(ouvert.st_mode) ||
      ::lstat((dossier / kFichierVerrouInstance).c_str(), &fichier) != 0 || ouvert.st_dev != fichier.st_dev ||
      ouvert.st_ino != fichier.st_ino) {
    return {};
  }
  // Succeeds at once on the launcher's own open file, which holds the lock already; any other
  // descriptor of that file would wait for the copy that holds it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return {};
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  return VerrouInstance(fd);
}

Depart depart_de_la_fenetre(const std::optional<std::filesystem::path>& dossier) {
  const char* v = std::getenv(kVariableVerrouTransmis);
  std::string valeur = v ? v : "";
  ::unsetenv(kVariableVerrouTransmis);
  if (!dossier) return {};
  if (!valeur.empty()) {
    Depart depart;
    depart.verrou = verrou_transmis(*dossier, valeur);
    if (depart.verrou.tenu()) return depart;
  }
  return depart_unique(*dossier);
}

std::optional<int> fin_apres_relais(const Depart& depart, std::ostream& erreurs) {
  switch (depart.issue) {
    case Depart::Issue::relais_accepte:
      return 0;
    case Depart::Issue::relais_sans_reponse:
      erreurs << "HatcheryDen est déjà ouvert, mais sa fenêtre n'a pas répondu : aucune autre n'est ouverte.\n";
      return 1;
    case Depart::Issue::premier:
      break;
  }
  return std::nullopt;
}

Depart depart_unique(const std::filesystem::path& dossier, const AttenteRelais& attente) {
  Depart depart;
  // Another user's folder is not used at all; the setup hook says so, once.
  if (dossier_douteux(dossier)) return depart;
  if (auto echec = creer_dossier_prive(dossier)) {
    depart.avertissement = texte_echec("non créé dans " + dossier.string(), *echec);
    return depart;
  }
  auto chemin = dossier / kFichierVerrouInstance;
  // Non-blocking open and a regular-file check: a FIFO planted there must not hold the start.
  auto ouvrir = [&] {
    return ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
  };
  int fd = ouvrir();
  // A link planted there (the open refuses to follow it) or a socket would leave every start
  // without the lock: the entry itself goes, never what a link leads to.
  if (fd < 0 && (errno == ELOOP || errno == ENXIO)) {
    struct stat place {};
    if (::lstat(chemin.c_str(), &place) == 0 && (S_ISLNK(place.st_mode) || S_ISSOCK(place.st_mode)))
      ::unlink(chemin.c_str());
    fd = ouvrir();
  }
  if (fd < 0) {
    depart.avertissement = texte_echec("non ouvert", errno);
    return depart;
  }
  struct stat infos {};
  if (::fstat(fd, &infos) != 0) infos.st_mode = 0;
  if (!S_ISREG(infos.st_mode) || infos.st_uid != ::geteuid()) {
    // Left by another user while the folder was open to them, who may hold its lock for ever and
    // keep every start from opening a window, or a FIFO that holds no lock at all: ours takes its
    // place. Only that very entry goes: another start of ours may have put its own there meanwhile.
    struct stat place {};
    if (::lstat(chemin.c_str(), &place) == 0 && place.st_dev == infos.st_dev && place.st_ino == infos.st_ino)
      ::unlink(chemin.c_str());
    ::close(fd);
    fd = ouvrir();
    if (fd < 0) {
      depart.avertissement = texte_echec("non ouvert", errno);
      return depart;
    }
    if (::fstat(fd, &infos) != 0 || infos.st_uid != ::geteuid()) {
      ::close(fd);
      depart.avertissement = texte_echec("non ouvert", EPERM);
      return depart;
    }
  }
  if (!S_ISREG(infos.st_mode)) {
    ::close(fd);
    depart.avertissement = texte_echec("non ouvert", EINVAL);
    return depart;
  }
  VerrouInstance verrou(fd);
  auto prendre = [fd] {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    return errno == EINTR ? EWOULDBLOCK : errno;
  };

  auto fin = std::chrono::steady_clock::now() + attente.totale;
  std::optional<std::string> deja_essaye;
  auto dernier_essai = std::chrono::steady_clock::time_point::min();
  for (;;) {
    int code = prendre();
    if (code == 0) {
      depart.verrou = std::move(verrou);
      return depart;
    }
    if (code != EWOULDBLOCK) {
      depart.avertissement = texte_echec("non pris", code);
      return depart;
    }
    // Held by the running copy: only now is its discovery file worth a connection.
    auto maintenant = std::chrono::steady_clock::now();
    auto decouverte = lire_fichier_prive(dossier / "pont-minecraft.json", kDecouverteMax);
    if (decouverte && (decouverte != deja_essaye || maintenant - dernier_essai >= attente.reessai)) {
      if (instance_deja_ouverte(dossier, attente.delais)) {
        depart.issue = Depart::Issue::relais_accepte;
        return depart;
      }
      deja_essaye = decouverte;
      dernier_essai = std::chrono::steady_clock::now();
    }
    if (std::chrono::steady_clock::now() >= fin) {
      depart.issue = Depart::Issue::relais_sans_reponse;
      return depart;
    }
    std::this_thread::sleep_for(attente.pas);
  }
}

}  // namespace hd
