/*
 * Turns bytes from a local socket into a parsed request and writes back one framed response. A
 * listener accepts a connection; its head is gathered piece by piece until the blank line, and
 * what arrived beyond it moves to the connection's buffer, from which the body is cut by length or
 * by chunks. Head and body can each be read blocking or without waiting, and both ways share the
 * same state, so a server may begin with one and finish with the other. The head must be complete
 * before the body is read, and the reply comes last.
 */
#include "outils/http_local.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "outils/envoi_socket.hpp"
#include "outils/utf8.hpp"

namespace hd {
namespace {

// Cuts spaces and tabs only; the result points into the text it was given.
std::string_view rogner(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Refuses empty names, control characters, spaces and separators, so "Host : x" fails on the space
// before its colon.
bool jeton_http(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c <= ' ' || c == 127 || std::strchr("()<>@,;:\\\"/[]?={}", c)) return false;
  }
  return true;
}

}  // namespace

// With no "?", find gives npos and the whole target is kept. The view points into `cible` and
// lives no longer than it.
std::string_view RequeteHttp::chemin() const {
  std::string_view c = cible;
  return c.substr(0, c.find('?'));
}

const std::string* RequeteHttp::en_tete(std::string_view nom) const {
  for (const auto& e : en_tetes) {
    if (egal_sans_casse(e.nom, nom)) return &e.valeur;
  }
  return nullptr;
}

// The request line must hold exactly two spaces: "GET /a?b HTTP/1.1" has them at 3 and 8, so the
// target is the 4 characters from 4.
std::optional<RequeteHttp> lire_tete_http(std::string_view tete) {
  RequeteHttp requete;
  auto fin_ligne = tete.find("\r\n");
  std::string_view ligne = tete.substr(0, fin_ligne);
  auto espace1 = ligne.find(' ');
  auto espace2 = espace1 == std::string_view::npos ? espace1 : ligne.find(' ', espace1 + 1);
  if (espace2 == std::string_view::npos || ligne.find(' ', espace2 + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  requete.methode = std::string(ligne.substr(0, espace1));
  requete.cible = std::string(ligne.substr(espace1 + 1, espace2 - espace1 - 1));
  auto version = ligne.substr(espace2 + 1);
  if (!jeton_http(requete.methode) || requete.cible.empty() || !version.starts_with("HTTP/1.")) {
    return std::nullopt;
  }
  std::size_t pos = fin_ligne == std::string_view::npos ? tete.size() : fin_ligne + 2;
  while (pos < tete.size()) {
    auto fin = tete.find("\r\n", pos);
    if (fin == std::string_view::npos) fin = tete.size();
    auto l = tete.substr(pos, fin - pos);
    pos = fin + 2;
    if (l.empty()) break;
    auto deux_points = l.find(':');
    if (deux_points == std::string_view::npos || !jeton_http(l.substr(0, deux_points))) return std::nullopt;
    requete.en_tetes.push_back(
        {std::string(l.substr(0, deux_points)), std::string(rogner(l.substr(deux_points + 1)))});
  }
  return requete;
}

std::optional<std::string_view> phrase_statut_connue(int s) {
  switch (s) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 102: return "Processing";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 207: return "Multi-Status";
    case 208: return "Already Reported";
    case 226: return "IM Used";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 418: return "I'm a teapot";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 506: return "Variant Also Negotiates";
    case 507: return "Insufficient Storage";
    case 508: return "Loop Detected";
    case 510: return "Not Extended";
    case 511: return "Network Authentication Required";
    default: return std::nullopt;
  }
}

std::string_view phrase_statut(int statut) { return phrase_statut_connue(statut).value_or("Unknown"); }

bool pair_loopback(const sockaddr_storage& pair) {
  if (pair.ss_family == AF_INET) {
    auto* a = reinterpret_cast<const sockaddr_in*>(&pair);
    return (ntohl(a->sin_addr.s_addr) >> 24) == 127;
  }
  if (pair.ss_family == AF_INET6) {
    auto* a = reinterpret_cast<const sockaddr_in6*>(&pair);
    return IN6_IS_ADDR_LOOPBACK(&a->sin6_addr);
  }
  return false;
}

// Moves from incomplete to one of three final states. Later bytes are kept as body after a
// complete head and dropped after a refused one.
TeteHttp::Etat TeteHttp::ajouter(std::string_view octets) {
  if (etat_ != Etat::incomplete) {
    if (etat_ == Etat::complete) lu_.append(octets);
    return etat_;
  }
  // The blank line may straddle the last bytes and the new ones.
  std::size_t debut = lu_.size() < 3 ? 0 : lu_.size() - 3;
  lu_.append(octets);
  auto fin = lu_.find("\r\n\r\n", debut);
  if (fin == std::string::npos) {
    // The head may be at most `maximum_` bytes, and up to three bytes of the blank line may follow
    // unrecognised. With a maximum of 10, 13 bytes can still become valid; at 14 the separator
    // could start at 11 at the earliest.
    if (lu_.size() > maximum_ + 3) etat_ = Etat::trop_longue;
    return etat_;
  }
  if (fin > maximum_) return etat_ = Etat::trop_longue;
  requete_ = lire_tete_http(std::string_view(lu_).substr(0, fin));
  if (!requete_) return etat_ = Etat::malformee;
  // What is left is the start of the body; the request holds its own copies, so erasing the head
  // does not touch it.
  lu_.erase(0, fin + 4);
  return etat_ = Etat::complete;
}

ConnexionHttp::ConnexionHttp(int fd, const sockaddr_storage& pair, LimitesHttp limites)
    : fd_(fd), pair_(pair), limites_(limites), tete_(limites.tete_max) {
  // Split into seconds and microseconds: 2500 ms gives 2 and 500000. The kernel takes zero as no
  // limit.
  timeval lecture{long(limites.lecture.count() / 1000), long(limites.lecture.count() % 1000 * 1000)};
  timeval ecriture{long(limites.ecriture.count() / 1000), long(limites.ecriture.count() % 1000 * 1000)};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &lecture, sizeof lecture);
  setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &ecriture, sizeof ecriture);
}

ConnexionHttp::~ConnexionHttp() { ::close(fd_); }

bool ConnexionHttp::lire_plus() {
  char bloc[4096];
  for (;;) {
    ssize_t n = ::recv(fd_, bloc, sizeof bloc, 0);
    if (n > 0) {
      tampon_.append(bloc, std::size_t(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;  // closed, error or time-out
  }
}

// Hands the bytes read past the head to the body's buffer and clears them there, so a second call
// does not add them twice. It also notes HEAD, which repondre needs.
std::optional<RequeteHttp> ConnexionHttp::tete_lue() {
  tete_seule_ = tete_.requete().methode == "HEAD";
  tampon_ += tete_.suite();
  tete_.suite().clear();
  return tete_.requete();
}

std::optional<RequeteHttp> ConnexionHttp::lire_tete() {
  auto limite = std::chrono::steady_clock::now() + limites_.tete_totale;
  char bloc[4096];
  for (;;) {
    // Tested before waiting, so a head already gathered by recevoir_tete_sans_attendre returns
    // without touching the socket.
    if (tete_.etat() == TeteHttp::Etat::complete) return tete_lue();
    if (tete_.etat() != TeteHttp::Etat::incomplete) return std::nullopt;
    auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
    if (reste.count() <= 0) return std::nullopt;
    pollfd attente{fd_, POLLIN, 0};
    // The wait is the shorter of the two limits: by default 5 s of silence, but only 2 s once 8 of
    // the 10 s for the whole head are spent.
    int pret = ::poll(&attente, 1, int(std::min(reste, limites_.lecture).count()));
    if (pret < 0 && errno == EINTR) continue;
    if (pret <= 0) return std::nullopt;
    ssize_t n = ::recv(fd_, bloc, sizeof bloc, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;  // closed, error or time-out
    tete_.ajouter(std::string_view(bloc, std::size_t(n)));
  }
}

TeteHttp::Etat ConnexionHttp::recevoir_tete_sans_attendre() {
  char bloc[4096];
  while (tete_.etat() == TeteHttp::Etat::incomplete) {
    ssize_t n = ::recv(fd_, bloc, sizeof bloc, MSG_DONTWAIT);
    if (n > 0) {
      tete_.ajouter(std::string_view(bloc, std::size_t(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // Only the return value says so; the stored state stays incomplete.
    return TeteHttp::Etat::malformee;  // gone before its head was whole
  }
  return tete_.etat();
}

namespace {

enum class EtatCorps { incomplet, complet, malforme };

// The body announced by `requete` (length or chunks) as far as `tampon` holds it, cut at `maximum`
// bytes; `consomme` is what it took of `tampon` once complete.
EtatCorps corps_dans(const RequeteHttp& requete, std::string_view tampon, std::size_t maximum, std::string& corps,
                     std::size_t& consomme) {
  // Each call parses from the start of the buffer, as no position is kept between calls.
  corps.clear();
  const std::string* transfert = requete.en_tete("Transfer-Encoding");
  if (transfert && egal_sans_casse(rogner(*transfert), "chunked")) {
    std::size_t pos = 0;
    for (;;) {
      std::size_t fin = tampon.find("\r\n", pos);
      if (fin == std::string_view::npos) return tampon.size() - pos > 1024 ? EtatCorps::malforme : EtatCorps::incomplet;
      std::string_view taille_txt = tampon.substr(pos, fin - pos);
      // An extension is dropped: "1a;x=y" reads as 1a, 26 bytes.
      taille_txt = taille_txt.substr(0, taille_txt.find(';'));
      std::size_t taille = 0;
      auto [p, err] = std::from_chars(taille_txt.data(), taille_txt.data() + taille_txt.size(), taille, 16);
      // The whole text must be a number: an empty size, a stray character or an overflow is
      // malformed.
      if (err != std::errc() || p != taille_txt.data() + taille_txt.size()) return EtatCorps::malforme;
      pos = fin + 2;
      if (taille == 0) {
        // The body ends at the zero size line; what follows it stays in the buffer.
        consomme = pos;
        return EtatCorps::complet;
      }
      std::size_t la = std::min(taille, tampon.size() - pos);
      corps.append(tampon.substr(pos, la));
      pos += la;
      // Cut even within a chunk. With a maximum of 5, "8\r\n" and its 8 bytes give 5 bytes of body
      // while 11 are consumed.
      if (corps.size() >= maximum) {
        corps.resize(maximum);
        consomme = pos;
        return EtatCorps::complet;
      }
      // The chunk is only finished with its own line end, so two more bytes are awaited.
      if (la < taille || tampon.size() - pos < 2) return EtatCorps::incomplet;
      if (tampon.compare(pos, 2, "\r\n") != 0) return EtatCorps::malforme;
      pos += 2;
    }
  }
  // Without a length the body is empty and complete at once.
  std::size_t annonce = 0;
  if (const std::string* longueur = requete.en_tete("Content-Length")) {
    auto [p, err] = std::from_chars(longueur->data(), longueur->data() + longueur->size(), annonce);
    if (err != std::errc() || p != longueur->data() + longueur->size()) return EtatCorps::malforme;
  }
  // A body longer than `maximum` is complete at the cut, so the rest is not waited for.
  std::size_t voulu = std::min(annonce, maximum);
  if (tampon.size() < voulu) return EtatCorps::incomplet;
  corps.assign(tampon.substr(0, voulu));
  consomme = voulu;
  return EtatCorps::complet;
}

}  // namespace

// Tries the buffer first, then adds one block and tries again, so a body already received needs no
// read.
std::optional<std::string> ConnexionHttp::lire_corps(const RequeteHttp& requete, std::size_t maximum) {
  for (;;) {
    std::string corps;
    std::size_t consomme = 0;
    switch (corps_dans(requete, tampon_, maximum, corps, consomme)) {
      case EtatCorps::complet:
        tampon_.erase(0, consomme);
        return corps;
      case EtatCorps::malforme:
        return std::nullopt;
      case EtatCorps::incomplet:
        if (!lire_plus()) return std::nullopt;
    }
  }
}

bool ConnexionHttp::recevoir_corps_sans_attendre(const RequeteHttp& requete, std::size_t maximum) {
  // tete_lue does the same, but here lire_tete may not have been called yet.
  tampon_ += tete_.suite();
  tete_.suite().clear();
  // Parsed again only once a good piece has come, and when the client pauses: the buffer can hold
  // megabytes of chunk lines, and reading it whole after every block would hold the accept thread.
  constexpr std::size_t entre_deux_lectures = 64 * 1024;
  const auto complet = [&] {
    std::string corps;
    std::size_t consomme = 0;
    return corps_dans(requete, tampon_, maximum, corps, consomme) != EtatCorps::incomplet;
  };
  char bloc[4096];
  // Starts at the threshold so that what is already buffered is parsed before the first read.
  std::size_t recu = entre_deux_lectures;
  for (;;) {
    if (recu >= entre_deux_lectures) {
      if (complet()) return true;
      recu = 0;
    }
    ssize_t n = ::recv(fd_, bloc, sizeof bloc, MSG_DONTWAIT);
    if (n > 0) {
      tampon_.append(bloc, std::size_t(n));
      recu += std::size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Gone or failed: lire_corps says so at once.
    if (!(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) return true;
    // At zero, nothing has come since the last parse, which found the body incomplete.
    return recu > 0 && complet();
  }
}

bool ConnexionHttp::envoyer(std::string_view octets) { return envoyer_tout(fd_, octets); }

bool ConnexionHttp::envoyer_continuer() {
  return envoyer("HTTP/1.1 100 Continue\r\n\r\n");
}

// The length and "Connection: close" are added here, so `en_tetes` should not carry them, or they
// would appear twice.
std::string tete_reponse_http(int statut, const std::vector<EnTeteHttp>& en_tetes, std::size_t longueur) {
  std::string tete = "HTTP/1.1 " + std::to_string(statut) + " " + std::string(phrase_statut(statut)) + "\r\n";
  for (const auto& e : en_tetes) tete += e.nom + ": " + e.valeur + "\r\n";
  tete += "Content-Length: " + std::to_string(longueur) + "\r\nConnection: close\r\n\r\n";
  return tete;
}

// The reply ends the sending side, so it can be given once per connection.
bool ConnexionHttp::repondre(int statut, const std::vector<EnTeteHttp>& en_tetes, std::string_view corps) {
  std::string tete = tete_reponse_http(statut, en_tetes, corps.size());
  // A reply to HEAD announces its length but never carries the body.
  bool envoye = envoyer(tete) && (tete_seule_ || envoyer(corps));
  ::shutdown(fd_, SHUT_WR);
  vider_sans_attendre();
  return envoye;
}

void ConnexionHttp::vider_sans_attendre() {
  char bloc[4096];
  while (::recv(fd_, bloc, sizeof bloc, MSG_DONTWAIT) > 0) {
  }
}

// Shuts the socket without closing it, so the descriptor's number cannot be reused while another
// thread is still in a call on it.
void ConnexionHttp::couper() { ::shutdown(fd_, SHUT_RDWR); }

std::unique_ptr<EcouteurLoopback> EcouteurLoopback::lier(std::uint16_t port, LimitesHttp limites) {
  // Non-blocking, so that a server polling it never blocks on a connection gone before its accept.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return nullptr;
  // Connections we closed linger in TIME_WAIT; without this a restart would move to the next
  // port. A port another socket listens on still refuses the bind.
  int oui = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(port);
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || ::listen(fd, 32) != 0) {
    ::close(fd);
    return nullptr;
  }
  // With port 0 the kernel picks a free one; reading the address back tells which.
  socklen_t taille = sizeof adresse;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&adresse), &taille);
  return std::unique_ptr<EcouteurLoopback>(new EcouteurLoopback(fd, ntohs(adresse.sin_port), limites));
}

std::unique_ptr<EcouteurLoopback> EcouteurLoopback::lier_premier_libre(std::uint16_t premier, std::uint16_t dernier,
                                                                      LimitesHttp limites) {
  // Counted in 32 bits: with `dernier` at 65535, a 16-bit counter would wrap to 0 and never leave
  // the loop.
  for (std::uint32_t port = premier; port <= dernier; ++port) {
    if (auto e = lier(std::uint16_t(port), limites)) return e;
  }
  return nullptr;
}

EcouteurLoopback::~EcouteurLoopback() {
  if (fd_ >= 0) ::close(fd_);
}

void EcouteurLoopback::fermer() {
  // Wakes the thread waiting in accepter; the descriptor itself is closed by the destructor.
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

std::unique_ptr<ConnexionHttp> EcouteurLoopback::accepter_sans_attendre(bool& ferme) {
  ferme = false;
  for (;;) {
    sockaddr_storage pair{};
    socklen_t taille = sizeof pair;
    // Accepted sockets do not inherit the listener's O_NONBLOCK: a connection blocks, with its limits.
    int fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&pair), &taille, SOCK_CLOEXEC);
    if (fd >= 0) return std::make_unique<ConnexionHttp>(fd, pair, limites_);
    // An interrupted call or a client gone before its accept says nothing of the listener, so the
    // next one is tried.
    if (errno == EINTR || errno == ECONNABORTED) continue;
    // The waiting connection keeps the socket readable, so without this pause a polling caller
    // would spin.
    if (errno == EMFILE || errno == ENFILE) ::poll(nullptr, 0, 50);  // let descriptors free up
    ferme = !(errno == EAGAIN || errno == EWOULDBLOCK || errno == EMFILE || errno == ENFILE);
    return nullptr;
  }
}

// Accepts first and waits only when nothing is there; the loop covers a wake-up with no connection
// behind it.
std::unique_ptr<ConnexionHttp> EcouteurLoopback::accepter() {
  for (;;) {
    bool ferme = false;
    if (auto connexion = accepter_sans_attendre(ferme)) return connexion;
    if (ferme) return nullptr;
    // A closed listener wakes the wait too: its accept then fails.
    pollfd attente{fd_, POLLIN, 0};
    ::poll(&attente, 1, -1);
  }
}

}  // namespace hd
