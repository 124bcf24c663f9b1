#include "demarrage/instance_unique.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include "outils/dossiers.hpp"
#include "outils/erreur_systeme.hpp"

namespace hd {
namespace {

constexpr std::size_t kDecouverteMax = 64 * 1024;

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

Depart depart_unique(const std::filesystem::path& dossier, const AttenteRelais& attente) {
  Depart depart;
  if (auto echec = creer_dossier_prive(dossier)) {
    depart.avertissement = texte_echec("non créé dans " + dossier.string(), *echec);
    return depart;
  }
  auto chemin = dossier / kFichierVerrouInstance;
  // Non-blocking open and a regular-file check: a FIFO planted there must not hold the start.
  int fd = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) {
    depart.avertissement = texte_echec("non ouvert", errno);
    return depart;
  }
  struct stat infos {};
  if (::fstat(fd, &infos) != 0 || !S_ISREG(infos.st_mode)) {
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
    auto decouverte = lire_fichier_regulier(dossier / "pont-minecraft.json", kDecouverteMax);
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
