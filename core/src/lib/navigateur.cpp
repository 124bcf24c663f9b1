#include "lib/navigateur.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "lib/utf8.hpp"

namespace hd {

namespace {

// Starts `argv` detached (its parent is gone at once, so no zombie stays behind) with no
// standard input or output; true when its program was found and started.
bool lancer_detache(std::vector<std::string> argv) {
  std::vector<char*> pointeurs;
  for (auto& a : argv) pointeurs.push_back(a.data());
  pointeurs.push_back(nullptr);

  int nul = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  int tube[2];
  if (nul < 0 || ::pipe2(tube, O_CLOEXEC) != 0) {
    if (nul >= 0) ::close(nul);
    return false;
  }
  pid_t enfant = ::fork();
  if (enfant == 0) {
    // Only async-signal-safe calls from here on.
    if (::fork() == 0) {
      ::dup2(nul, 0);
      ::dup2(nul, 1);
      ::execvp(pointeurs[0], pointeurs.data());
      int erreur = errno;
      (void)!::write(tube[1], &erreur, sizeof erreur);
      ::_exit(127);
    }
    ::_exit(0);
  }
  ::close(nul);
  ::close(tube[1]);
  bool lance = false;
  if (enfant > 0) {
    int statut = 0;
    while (::waitpid(enfant, &statut, 0) < 0 && errno == EINTR) {
    }
    int erreur = 0;
    ssize_t lu;
    while ((lu = ::read(tube[0], &erreur, sizeof erreur)) < 0 && errno == EINTR) {
    }
    // The pipe closes on a successful exec, with nothing written.
    lance = WIFEXITED(statut) && WEXITSTATUS(statut) == 0 && lu == 0;
  }
  ::close(tube[0]);
  return lance;
}

}  // namespace

bool ouvrir_navigateur(const std::string& adresse) {
  const char* navigateur = std::getenv("BROWSER");
  // Text that is not UTF-8 comes back changed from the replacement.
  if (navigateur && *navigateur && utf8_avec_remplacement(navigateur) == navigateur) return lancer_detache({navigateur, adresse});
  return lancer_detache({"xdg-open", adresse}) || lancer_detache({"gio", "open", adresse});
}

}  // namespace hd
