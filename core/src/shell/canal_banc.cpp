/*
 * Connects the running program to a benchmark over a Unix socket, with one JSON object per line in
 * each direction. The first line is read synchronously, since its start script must be installed
 * before the window opens; a detached thread then reads the rest. That thread only parses: each
 * script is posted to the event loop, which runs it and writes the answer, as it does the
 * page-load notices.
 */
#include "shell/canal_banc.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "outils/envoi_socket.hpp"
#include "outils/lecture_json.hpp"
#include "shell/coquille.hpp"

namespace hd {

namespace {

constexpr const char* kVariable = "HATCHERYDEN_BANC";
constexpr int kAttentePremiereLigneMs = 1000;

// Wall-clock ms, the clock the page's performance.timeOrigin is on.
double maintenant_ms() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  // Seconds and nanoseconds both become ms: 12 s and 500,000,000 ns give 12,500.0.
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

int connecter(const std::filesystem::path& chemin) {
  sockaddr_un adresse{};
  const std::string texte = chemin.string();
  // The path must leave room for its final NUL, which the copy below includes: with a 108-byte
  // sun_path, 107 bytes pass and 108 are refused.
  if (texte.size() >= sizeof adresse.sun_path || !socket_a_moi(texte)) return -1;
  adresse.sun_family = AF_UNIX;
  std::memcpy(adresse.sun_path, texte.c_str(), texte.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || !pair_a_moi(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The lines of one socket, read as they come.
class Lignes {
 public:
  explicit Lignes(int fd) : fd_(fd) {}

  // False at the end of the stream, or when `attente_ms` (when not negative) runs out first.
  bool suivante(std::string& ligne, int attente_ms = -1) {
    for (;;) {
      // The buffer is searched before waiting, because one recv may bring several lines. An
      // unfinished line stays buffered until its newline comes, and is not returned if the stream
      // ends first.
      if (auto fin = tampon_.find('\n'); fin != std::string::npos) {
        ligne = tampon_.substr(0, fin);
        tampon_.erase(0, fin + 1);
        return true;
      }
      pollfd p{fd_, POLLIN, 0};
      int pret = ::poll(&p, 1, attente_ms);
      if (pret < 0 && errno == EINTR) continue;
      if (pret <= 0) return false;
      char bloc[65536];
      ssize_t lu = ::recv(fd_, bloc, sizeof bloc, 0);
      if (lu < 0 && errno == EINTR) continue;
      if (lu <= 0) return false;
      tampon_.append(bloc, std::size_t(lu));
    }
  }

 private:
  int fd_;
  std::string tampon_;
};

// Event-loop thread only, so writes never interleave.
void ecrire(int fd, const Json& message) {
  // dump escapes newlines inside strings, so the one added here is the sole line end. Invalid
  // UTF-8 is replaced instead of throwing.
  envoyer_tout(fd, message.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
}

}  // namespace

std::optional<std::filesystem::path> socket_du_banc() {
  const char* v = std::getenv(kVariable);
  if (!v || !*v) return std::nullopt;
  std::filesystem::path chemin = v;
  // Not for the web processes, the browser or a restarted copy.
  ::unsetenv(kVariable);
  return chemin;
}

void ouvrir_canal_banc(Coquille& coquille, const std::filesystem::path& socket) {
  int fd = connecter(socket);
  if (fd < 0) return;
  // Shared with the thread below: bytes received after the first line are already in this buffer,
  // and a second reader would miss them.
  auto lignes = std::make_shared<Lignes>(fd);
  std::string premiere;
  // A timeout or closed stream gives a null value, which the object check below turns away.
  Json depart = lignes->suivante(premiere, kAttentePremiereLigneMs) ? lire_json_ou_rien(premiere) : Json();
  if (!depart.is_object() || !depart.contains("depart") || !depart["depart"].is_string()) {
    ::close(fd);
    return;
  }
  if (auto script = depart["depart"].get<std::string>(); !script.empty()) coquille.script_de_depart(std::move(script));
  coquille.au_chargement([fd] { ecrire(fd, Json{{"evenement", "chargee"}, {"t", maintenant_ms()}}); });
  // The socket stays open for the process's life; the reader ends with the benchmark.
  std::thread([fd, lignes, c = &coquille] {
    for (std::string ligne; lignes->suivante(ligne);) {
      Json demande = lire_json_ou_rien(ligne);
      // A line of another shape is skipped without an answer, and reading goes on.
      if (!demande.is_object() || !demande.contains("script") || !demande["script"].is_string()) continue;
      // The id is echoed as received, null when absent, so the benchmark can match each answer to
      // its script.
      post_to_ui([fd, c, id = demande.value("id", Json()), script = demande["script"].get<std::string>()] {
        c->appeler(script, [fd, id](std::optional<Json> valeur) {
          if (valeur) return ecrire(fd, Json{{"id", id}, {"valeur", std::move(*valeur)}});
          ecrire(fd, Json{{"id", id}, {"erreur", true}});
        });
      });
    }
  }).detach();
}

}  // namespace hd
