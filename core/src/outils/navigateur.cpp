#include "outils/navigateur.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "outils/utf8.hpp"

extern char** environ;

namespace hd {
namespace {

bool executable(const std::string& chemin) {
  struct stat info {};
  return ::stat(chemin.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(chemin.c_str(), X_OK) == 0;
}

// In the grandchild, between fork and exec: async-signal-safe calls only.
[[noreturn]] void executer_enfant(char* const* argv, int nul, int ecriture) {
  sigset_t vide;
  sigemptyset(&vide);
  ::sigprocmask(SIG_SETMASK, &vide, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
  ::dup2(nul, STDIN_FILENO);
  ::dup2(nul, STDOUT_FILENO);
  // The error pipe on 3, everything above closed: no socket of ours reaches the child.
  if (ecriture != 3) ::dup2(ecriture, 3);
  ::fcntl(3, F_SETFD, FD_CLOEXEC);
  ::close_range(4, ~0U, 0);
  ::execve(argv[0], argv, environ);
  int erreur = errno;
  ssize_t ignore = ::write(3, &erreur, sizeof erreur);
  (void)ignore;
  ::_exit(127);
}

}  // namespace

std::optional<std::string> chemin_executable(std::string_view nom) {
  if (nom.empty()) return std::nullopt;
  if (nom.find('/') != std::string_view::npos) {
    std::string chemin(nom);
    if (executable(chemin)) return chemin;
    return std::nullopt;
  }
  const char* variable = std::getenv("PATH");
  std::string_view chemins = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    auto deux_points = chemins.find(':');
    std::string_view dossier = chemins.substr(0, deux_points);
    std::string candidat = (dossier.empty() ? std::string(".") : std::string(dossier)) + "/" + std::string(nom);
    if (executable(candidat)) return candidat;
    if (deux_points == std::string_view::npos) return std::nullopt;
    chemins.remove_prefix(deux_points + 1);
  }
}

bool lancer_detache(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  auto chemin = chemin_executable(argv[0]);
  if (!chemin) return false;
  // Everything the child needs is made before the fork.
  std::vector<std::string> copie = argv;
  copie[0] = *chemin;
  std::vector<char*> pointeurs;
  for (auto& a : copie) pointeurs.push_back(a.data());
  pointeurs.push_back(nullptr);
  int nul = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nul < 0) return false;
  int tube[2];
  if (::pipe2(tube, O_CLOEXEC) != 0) {
    ::close(nul);
    return false;
  }
  pid_t enfant = ::fork();
  if (enfant == 0) {
    // The middle child leaves at once, so the program is adopted by init and never a zombie of ours.
    pid_t petit = ::fork();
    if (petit != 0) ::_exit(petit < 0 ? 1 : 0);
    executer_enfant(pointeurs.data(), nul, tube[1]);
  }
  ::close(tube[1]);
  ::close(nul);
  if (enfant < 0) {
    ::close(tube[0]);
    return false;
  }
  int statut = 0;
  while (::waitpid(enfant, &statut, 0) < 0 && errno == EINTR) {
  }
  // End of file without a word: the exec went through.
  int erreur = 0;
  ssize_t lu;
  do lu = ::read(tube[0], &erreur, sizeof erreur);
  while (lu < 0 && errno == EINTR);
  ::close(tube[0]);
  return WIFEXITED(statut) && WEXITSTATUS(statut) == 0 && lu == 0;
}

bool ouvrir_navigateur(std::string_view adresse) {
  std::string url(adresse);
  if (const char* v = std::getenv("BROWSER"); v && *v) {
    std::string_view valeur = v;
    // Text that is not UTF-8 comes back changed from the replacement.
    if (utf8_avec_remplacement(valeur) == valeur) return lancer_detache({std::string(valeur), url});
  }
  return lancer_detache({"xdg-open", url}) || lancer_detache({"gio", "open", url});
}

}  // namespace hd
