// The link to the local Discord client over its Unix socket (discord-ipc-N).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

// Frame opcodes of Discord's local IPC.
inline constexpr std::uint32_t kOpcodePoignee = 0;  // handshake
inline constexpr std::uint32_t kOpcodeTrame = 1;    // command

// Opcode and length, 32-bit little-endian each, then the payload.
std::string trame_discord(std::uint32_t opcode, std::string_view charge);

struct EnTeteTrame {
  std::uint32_t opcode = 0;
  std::uint32_t longueur = 0;
};

// The first 8 bytes of a frame.
EnTeteTrame lire_en_tete_trame(std::string_view huit_octets);

// The greeting holds the event-loop thread: a silent or hostile peer must not freeze the window
// or exhaust memory.
struct LimitesDiscord {
  std::chrono::milliseconds connexion{1000};
  std::chrono::milliseconds reponse{3000};  // the whole greeting reply
  std::chrono::milliseconds ecriture{2000};
  std::uint32_t charge_max = 64 * 1024;  // announced reply length
};

// Where the client may listen, in the order tried: $XDG_RUNTIME_DIR (and its Flatpak and Snap
// sub-folders), $TMPDIR, /tmp. Folders named twice are kept once.
std::vector<std::string> dossiers_discord();

// One open and greeted socket; closed when destroyed.
class LienDiscord {
 public:
  // For n from 0 to 9, the first socket discord-ipc-n of the folders that belongs to the current
  // user and accepts the connection is greeted with the application identifier; no later one is
  // tried, even when that greeting fails. nullptr when none opens or the greeting fails.
  static std::unique_ptr<LienDiscord> ouvrir(const std::vector<std::string>& dossiers,
                                             std::string_view identifiant_application,
                                             const LimitesDiscord& limites);
  ~LienDiscord();
  LienDiscord(const LienDiscord&) = delete;
  LienDiscord& operator=(const LienDiscord&) = delete;

  // Writes one whole frame; false when the client has gone or stalls past the write limit.
  // What the client sent since is discarded first, without waiting.
  bool envoyer(std::uint32_t opcode, std::string_view charge);

  const std::string& chemin() const { return chemin_; }

 private:
  LienDiscord(int fd, std::string chemin) : fd_(fd), chemin_(std::move(chemin)) {}
  bool saluer(std::string_view identifiant_application, const LimitesDiscord& limites);

  int fd_;
  std::string chemin_;
};

}  // namespace hd
