/*
 * Asks a copy that is already running to come to the front, and believes its answer only with a
 * proof. `instance_deja_ouverte` reads a port, a pid and a token from the discovery file, connects
 * to that port on the loopback address and sends a random challenge with a proof made from the
 * token, not the token itself. The reply's head must then carry the copy's own proof for the same
 * challenge. A failure at any step gives false, and the waits on the socket are bounded.
 */
#include "minecraft/instance_ouverte.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "commandes/commande.hpp"
#include "outils/aleatoire.hpp"
#include "outils/dossiers.hpp"
#include "outils/mac.hpp"
#include "outils/envoi_socket.hpp"
#include "outils/utf8.hpp"
#include "minecraft/pont_serveur.hpp"
#include "outils/lecture_json.hpp"

namespace hd {
namespace {

// A longer head is cut here and judged as it stands.
constexpr std::size_t kReponseMax = 4096;

// Zero stands for absent, negative or not an integer: "80" in quotes and 80.0 both give 0. A
// missing pid is thus 0, which is never this process's own.
std::uint64_t entier_positif(const Json& fichier, const char* cle) {
  auto it = fichier.find(cle);
  if (it == fichier.end() || !it->is_number_integer()) return 0;
  if (it->is_number_unsigned()) return it->get<std::uint64_t>();
  return it->get<std::int64_t>() < 0 ? 0 : std::uint64_t(it->get<std::int64_t>());
}

// 1500 ms gives 1 second and 500000 microseconds.
timeval en_timeval(std::chrono::milliseconds ms) {
  return {long(ms.count() / 1000), long(ms.count() % 1000 * 1000)};
}

// A connect bounded in time: attempted without blocking, then awaited.
int connecter(std::uint16_t port, std::chrono::milliseconds limite) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    pollfd p{fd, POLLOUT, 0};
    int erreur = 0;
    socklen_t taille = sizeof erreur;
    // `errno` is tested first, before another call can change it. A refused connection also wakes
    // the poll, so SO_ERROR is what tells success from failure; a poll that times out returns 0.
    if (errno != EINPROGRESS || ::poll(&p, 1, int(limite.count())) != 1 ||
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erreur, &taille) != 0 || erreur != 0) {
      ::close(fd);
      return -1;
    }
  }
  // Blocking again, since the send and receive timeouts set by the caller have no effect on a
  // non-blocking socket.
  int drapeaux = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK);
  return fd;
}

bool statut_accepte(std::string_view reponse) {
  // Only the second piece counts: "HTTP/1.x 200 ...".
  std::size_t i = 0;
  auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  for (int morceau = 0; morceau < 2; ++morceau) {
    while (i < reponse.size() && blanc(reponse[i])) ++i;
    std::size_t debut = i;
    while (i < reponse.size() && !blanc(reponse[i])) ++i;
    if (debut == i) return false;
    if (morceau == 1) {
      auto texte = reponse.substr(debut, i - debut);
      if (texte.starts_with('+')) texte.remove_prefix(1);
      std::uint16_t statut = 0;
      // `from_chars` takes no leading "+", hence its removal above. The whole piece must be
      // digits, so "200x" fails, and 65736 is out of range instead of wrapping round to 200.
      auto [fin, err] = std::from_chars(texte.data(), texte.data() + texte.size(), statut);
      return err == std::errc() && fin == texte.data() + texte.size() && statut == 200;
    }
  }
  return false;
}

// The value of the reply's header of that name (ASCII case ignored), blanks trimmed; empty when absent.
std::string_view en_tete_reponse(std::string_view tete, std::string_view nom) {
  // Starts at the first line end, so the status line is never taken for a header. The first header
  // that matches wins.
  for (std::size_t pos = tete.find("\r\n"); pos != std::string_view::npos && pos + 2 < tete.size();) {
    std::size_t debut = pos + 2, fin = tete.find("\r\n", debut);
    std::string_view ligne = tete.substr(debut, fin == std::string_view::npos ? std::string_view::npos : fin - debut);
    pos = fin;
    auto deux_points = ligne.find(':');
    // The name must end exactly at the colon, which also ensures that the line is long enough for
    // the comparison below.
    if (deux_points != nom.size()) continue;
    if (!egal_sans_casse(ligne.substr(0, nom.size()), nom)) continue;
    auto valeur = ligne.substr(deux_points + 1);
    while (!valeur.empty() && (valeur.front() == ' ' || valeur.front() == '\t')) valeur.remove_prefix(1);
    while (!valeur.empty() && (valeur.back() == ' ' || valeur.back() == '\t')) valeur.remove_suffix(1);
    return valeur;
  }
  return {};
}

// The reply's head, read until its blank line, `kReponseMax` bytes or the end of `limite`.
std::string recevoir_tete(int fd, std::chrono::milliseconds limite) {
  std::string recu;
  // One deadline for the whole head: a listener that sends a byte at a time cannot stretch the
  // wait.
  auto fin = std::chrono::steady_clock::now() + limite;
  char bloc[1024];
  while (recu.size() < kReponseMax && recu.find("\r\n\r\n") == std::string::npos) {
    auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (reste.count() <= 0 || ::poll(&p, 1, int(reste.count())) != 1) break;
    ssize_t n = ::recv(fd, bloc, std::min(sizeof bloc, kReponseMax - recu.size()), 0);
    if (n < 0 && errno == EINTR) continue;
    // The other end has closed or failed; what came before is still returned and judged.
    if (n <= 0) break;
    recu.append(bloc, std::size_t(n));
  }
  return recu;
}

}  // namespace

// The copy's proof differs from the caller's for the same token and challenge, so sending our own
// header back is not enough.
bool reponse_de_la_copie_acceptee(std::string_view recu, const std::string& jeton, std::string_view defi) {
  // A character cut at the end makes the text invalid, as any other bad byte.
  return !recu.empty() && utf8_avec_remplacement(recu) == recu && statut_accepte(recu) &&
         egal_en_temps_constant(en_tete_reponse(recu, kEnTetePreuve), preuve_de_la_copie(jeton, defi));
}

bool instance_deja_ouverte(const std::filesystem::path& dossier, DelaisPassage delais) {
  // Another user's file could send the hand-off, and this start's end, wherever they like.
  auto texte = lire_fichier_prive(dossier / "pont-minecraft.json", kDecouverteMax);
  if (!texte) return false;
  Json fichier = lire_json_ou_rien(*texte);
  if (fichier.is_discarded()) return false;
  std::uint64_t port = 0, pid = 0;
  std::string jeton;
  // JSON of another kind, such as [1], leaves the token empty and is refused below.
  if (fichier.is_object()) {
    port = entier_positif(fichier, "port");
    pid = entier_positif(fichier, "pid");
    auto j = fichier.find("jeton");
    if (j != fichier.end() && j->is_string()) jeton = j->get<std::string>();
  }
  // The range is checked before the port is narrowed to 16 bits, where 70000 would turn into 4464.
  // Our own pid means that the file does not name another running copy.
  if (port < delais.premier_port || port > delais.dernier_port || jeton.empty() || pid == std::uint64_t(::getpid())) {
    return false;
  }
  // A new challenge for each attempt, so a proof seen in an earlier reply does not answer this
  // one.
  auto defi = aleatoire_base64(24);
  if (!defi) return false;

  int fd = connecter(std::uint16_t(port), delais.connexion);
  if (fd < 0) return false;
  timeval reception = en_timeval(delais.reception), envoi = en_timeval(delais.envoi);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &reception, sizeof reception);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &envoi, sizeof envoi);

  std::string requete = "POST /minecraft/premier-plan HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                        "\r\n" +
                        std::string(kEnTeteDefi) + ": " + defi.valeur() + "\r\n" + std::string(kEnTetePreuve) + ": " +
                        preuve_de_l_appelant(jeton, defi.valeur()) +
                        "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  bool accepte = false;
  if (envoyer_tout(fd, requete)) {
    accepte = reponse_de_la_copie_acceptee(recevoir_tete(fd, delais.reception), jeton, defi.valeur());
  }
  ::close(fd);
  return accepte;
}

}  // namespace hd
