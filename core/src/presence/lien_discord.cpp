/*
 * Talks to a Discord client on this machine through its Unix socket. `LienDiscord::ouvrir` tries
 * the usual paths, keeps the first connection that passes the ownership checks and greets it with
 * `saluer`; from then on `envoyer` sends one frame per call. A frame is an 8-byte header, opcode
 * then payload length, followed by the payload. The link owns its descriptor, and failures come
 * back as false or nullptr.
 */
#include "presence/lien_discord.hpp"

#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "outils/envoi_socket.hpp"

namespace hd {
namespace {

using Horloge = std::chrono::steady_clock;

// Lowest byte first, whatever the machine's own order: 300 (0x12C) is written 2C 01 00 00.
void ecrire_u32(std::string& sortie, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) sortie.push_back(char((v >> (8 * i)) & 0xFF));
}

// The reverse of `ecrire_u32`; needs at least four bytes and does not check. The cast to an
// unsigned byte matters: a negative `char` would fill the upper bits with ones.
std::uint32_t lire_u32(std::string_view octets) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(octets[std::size_t(i)]);
  return v;
}

// 1,500 ms becomes 1 s and 500,000 µs. For a socket time-out, zero means no limit at all, not an
// immediate one.
timeval en_timeval(std::chrono::milliseconds d) {
  return timeval{long(d.count() / 1000), long(d.count() % 1000 * 1000)};
}

// Reads exactly n bytes before the deadline; false on an error, an early end or the deadline.
bool lire_exactement(int fd, std::size_t n, Horloge::time_point limite, std::string& sortie) {
  // With n = 0 the loop is skipped and the result is an empty success, as for a frame without
  // payload.
  sortie.clear();
  char bloc[4096];
  while (sortie.size() < n) {
    // Recomputed from the fixed deadline each turn, so a peer sending byte by byte cannot stretch
    // the wait. Less than a millisecond left counts as expired.
    auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Horloge::now()).count();
    if (reste <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    int pret = ::poll(&p, 1, int(std::min<long long>(reste, 60'000)));
    if (pret < 0 && errno == EINTR) continue;
    if (pret <= 0) return false;
    // Never asks for more than is missing, so the bytes of a following frame stay in the socket.
    ssize_t lu = ::recv(fd, bloc, std::min(sizeof bloc, n - sortie.size()), 0);
    if (lu < 0 && errno == EINTR) continue;
    if (lu <= 0) return false;
    sortie.append(bloc, std::size_t(lu));
  }
  return true;
}

// -1 when the socket is absent, foreign or refuses the connection.
int connecter(const std::string& chemin, const LimitesDiscord& limites) {
  sockaddr_un adresse{};
  // A path that would leave no room for the final null byte is refused rather than cut short.
  // Ownership is checked on the path here, then on the connected peer by `pair_a_moi`.
  if (chemin.size() >= sizeof adresse.sun_path || !socket_a_moi(chemin)) return -1;
  adresse.sun_family = AF_UNIX;
  std::memcpy(adresse.sun_path, chemin.c_str(), chemin.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // A blocking connect to a full backlog waits for the send time-out.
  timeval attente = en_timeval(limites.connexion);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &attente, sizeof attente);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || !pair_a_moi(fd)) {
    ::close(fd);
    return -1;
  }
  // The same option limited the connect above; from here on it limits writes.
  timeval ecriture = en_timeval(limites.ecriture);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &ecriture, sizeof ecriture);
  return fd;
}

}  // namespace

// The length counts the payload alone: opcode 1 with "{}" gives 01 00 00 00 02 00 00 00 and the
// two characters, 10 bytes in all.
std::string trame_discord(std::uint32_t opcode, std::string_view charge) {
  std::string trame;
  trame.reserve(8 + charge.size());
  ecrire_u32(trame, opcode);
  ecrire_u32(trame, std::uint32_t(charge.size()));
  trame.append(charge);
  return trame;
}

EnTeteTrame lire_en_tete_trame(std::string_view huit_octets) {
  return {lire_u32(huit_octets.substr(0, 4)), lire_u32(huit_octets.substr(4, 4))};
}

// The order is the search order. Unset or empty variables are skipped, "/tmp" is always included,
// and duplicates are dropped: a TMPDIR of "/tmp/" loses its slash and the final "/tmp" then adds
// nothing.
std::vector<std::string> dossiers_discord() {
  std::vector<std::string> dossiers;
  auto sans_barre = [](std::string d) {
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
  };
  auto ajouter = [&](std::string d) {
    if (std::find(dossiers.begin(), dossiers.end(), d) == dossiers.end()) dossiers.push_back(d);
  };
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    std::string base = sans_barre(runtime);
    ajouter(base);
    ajouter(base + "/app/com.discordapp.Discord");
    ajouter(base + "/app/com.discordapp.DiscordCanary");
    ajouter(base + "/snap.discord");
    ajouter(base + "/snap.discord-canary");
  }
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) ajouter(sans_barre(tmp));
  ajouter("/tmp");
  return dossiers;
}

std::unique_ptr<LienDiscord> LienDiscord::ouvrir(const std::vector<std::string>& dossiers,
                                                 std::string_view identifiant_application,
                                                 const LimitesDiscord& limites) {
  // The number is the outer loop: socket 0 is tried in every folder before socket 1 in any.
  for (int n = 0; n <= 9; ++n) {
    for (const auto& dossier : dossiers) {
      std::string chemin = dossier + "/discord-ipc-" + std::to_string(n);
      int fd = connecter(chemin, limites);
      if (fd < 0) continue;
      std::unique_ptr<LienDiscord> lien(new LienDiscord(fd, chemin));
      // A client that accepts but fails the greeting ends the search; later paths are not tried.
      // Dropping `lien` closes the socket.
      if (!lien->saluer(identifiant_application, limites)) return nullptr;
      return lien;
    }
  }
  return nullptr;
}

bool LienDiscord::saluer(std::string_view identifiant_application, const LimitesDiscord& limites) {
  nlohmann::json poignee = {{"client_id", std::string(identifiant_application)}, {"v", 1}};
  if (!envoyer(kOpcodePoignee, poignee.dump())) return false;
  // Any readable JSON reply completes the greeting; its opcode and content are not examined.
  auto limite = Horloge::now() + limites.reponse;
  std::string octets;
  // Header and payload share one deadline; the second read gets only what the first has left.
  if (!lire_exactement(fd_, 8, limite, octets)) return false;
  auto en_tete = lire_en_tete_trame(octets);
  // The length comes from the peer, so it is checked before any payload is read into memory.
  if (en_tete.longueur > limites.charge_max) return false;
  if (!lire_exactement(fd_, en_tete.longueur, limite, octets)) return false;
  // The JSON reader refuses invalid UTF-8 too.
  return nlohmann::json::accept(octets);
}

LienDiscord::~LienDiscord() { ::close(fd_); }

bool LienDiscord::envoyer(std::uint32_t opcode, std::string_view charge) {
  // Replies to earlier frames are never read; keep them from piling up.
  char bloc[4096];
  // Stops as soon as nothing is waiting. The greeting's reply is not lost here, since `saluer`
  // reads it after its own call to `envoyer`.
  while (::recv(fd_, bloc, sizeof bloc, MSG_DONTWAIT) > 0) {
  }
  // A client that has closed makes the write fail, not the program end.
  return envoyer_tout(fd_, trame_discord(opcode, charge));
}

}  // namespace hd
