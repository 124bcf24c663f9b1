/*
 * Sends bytes on a socket and tells whether a Unix socket, a TCP peer or a range of ports belongs
 * to the current user. Unix sockets are judged by the owner of their file or by the peer's
 * credentials. TCP ends are first brought to one 16-byte form, so that the netlink lookup and the
 * /proc text work from the same values. The lookup runs first, and its answers found and absent
 * are final; the /proc tables are read for a peer only when it gives neither.
 */
#include "outils/envoi_socket.hpp"

#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace hd {

bool envoyer_tout(int fd, std::string_view octets) {
  while (!octets.empty()) {
    ssize_t n = ::send(fd, octets.data(), octets.size(), MSG_NOSIGNAL);
    // Interrupted before any byte was taken: the same remainder is sent again.
    if (n < 0 && errno == EINTR) continue;
    // Earlier rounds may already have sent a part, so after false the peer can hold a truncated
    // message.
    if (n <= 0) return false;
    // send may take fewer bytes than offered; the rest goes in the next round.
    octets.remove_prefix(std::size_t(n));
  }
  return true;
}

bool socket_a_moi(const std::string& chemin) {
  struct stat infos {};
  // lstat judges the name itself: a symbolic link fails S_ISSOCK even when it leads to a socket of
  // ours.
  return ::lstat(chemin.c_str(), &infos) == 0 && S_ISSOCK(infos.st_mode) && infos.st_uid == ::geteuid();
}

bool pair_a_moi(int fd) {
  // For a Unix socket the kernel recorded these credentials when the connection was made, so the
  // peer cannot choose them in what it sends.
  ucred pair{};
  socklen_t taille = sizeof pair;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &pair, &taille) == 0 && pair.uid == ::geteuid();
}

namespace {

// Our end and the peer's, both as IPv6 (an IPv4 address mapped). False for any other socket.
bool bouts(int fd, BoutTcp& nous, BoutTcp& pair) {
  auto lire = [](const sockaddr_storage& a, BoutTcp& bout) {
    std::memset(bout.adresse, 0, sizeof bout.adresse);
    if (a.ss_family == AF_INET) {
      const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
      bout.adresse[10] = bout.adresse[11] = 0xFF;
      std::memcpy(bout.adresse + 12, &v4.sin_addr, 4);
      bout.port = ntohs(v4.sin_port);
      return true;
    }
    if (a.ss_family == AF_INET6) {
      const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
      std::memcpy(bout.adresse, &v6.sin6_addr, 16);
      bout.port = ntohs(v6.sin6_port);
      return true;
    }
    return false;
  };
  sockaddr_storage local{}, distant{};
  socklen_t t1 = sizeof local, t2 = sizeof distant;
  return ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &t1) == 0 &&
         ::getpeername(fd, reinterpret_cast<sockaddr*>(&distant), &t2) == 0 && lire(local, nous) && lire(distant, pair);
}

bool mappee(const BoutTcp& b) {
  static const unsigned char prefixe[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  return std::memcmp(b.adresse, prefixe, 12) == 0;
}

// `absent` is the kernel's firm no, whereas `indisponible` means that no usable answer came and
// sends the caller to the /proc tables.
enum class Diag { trouve, absent, indisponible };

// One exact lookup through the socket-diagnostic interface: the socket whose own end is `soi`
// and whose peer is `vers`, asked in the given family.
Diag chercher_par_diag(int famille, const BoutTcp& soi, const BoutTcp& vers, uid_t& uid) {
  int nl = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (nl < 0) return Diag::indisponible;
  struct {
    nlmsghdr tete;
    inet_diag_req_v2 demande;
  } message{};
  message.tete.nlmsg_len = sizeof message;
  message.tete.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  // Without NLM_F_DUMP this asks for the one socket named by the id, not for a listing.
  message.tete.nlmsg_flags = NLM_F_REQUEST;
  message.demande.sdiag_family = std::uint8_t(famille);
  message.demande.sdiag_protocol = IPPROTO_TCP;
  message.demande.idiag_states = ~0u;
  auto poser = [famille](const BoutTcp& b, __be32* adresse, __be16& port) {
    // An IPv4 request takes the last four bytes of the mapped form; the port goes back to network
    // order.
    if (famille == AF_INET) std::memcpy(adresse, b.adresse + 12, 4);
    else std::memcpy(adresse, b.adresse, 16);
    port = htons(b.port);
  };
  poser(soi, message.demande.id.idiag_src, message.demande.id.idiag_sport);
  poser(vers, message.demande.id.idiag_dst, message.demande.id.idiag_dport);
  // The caller knows only addresses and ports, so the kernel is told not to check a cookie.
  message.demande.id.idiag_cookie[0] = message.demande.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl noyau{};
  noyau.nl_family = AF_NETLINK;
  Diag issue = Diag::indisponible;
  if (::sendto(nl, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&noyau), sizeof noyau) ==
      ssize_t(sizeof message)) {
    // Aligned because the netlink headers are read in place.
    alignas(nlmsghdr) char tampon[8192];
    pollfd p{nl, POLLIN, 0};
    // Waits one second at most; a timeout or a failed read gives -1, which skips the loop and
    // leaves `indisponible`.
    ssize_t lu = ::poll(&p, 1, 1000) == 1 ? ::recv(nl, tampon, sizeof tampon, 0) : -1;
    for (auto* h = reinterpret_cast<nlmsghdr*>(tampon); lu > 0 && NLMSG_OK(h, std::size_t(lu)); h = NLMSG_NEXT(h, lu)) {
      if (h->nlmsg_type == NLMSG_ERROR && h->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr))) {
        // Netlink carries the error as a negative errno. ENOENT alone means no such socket;
        // others, such as a refused request, prove nothing about it.
        int code = -static_cast<const nlmsgerr*>(NLMSG_DATA(h))->error;
        issue = code == ENOENT ? Diag::absent : Diag::indisponible;
        break;
      }
      if (h->nlmsg_type == SOCK_DIAG_BY_FAMILY && h->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
        uid = static_cast<const inet_diag_msg*>(NLMSG_DATA(h))->idiag_uid;
        issue = Diag::trouve;
        break;
      }
    }
  }
  ::close(nl);
  return issue;
}

bool hex(std::string_view texte, std::uint32_t& valeur) {
  auto [fin, err] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur, 16);
  // The whole text must be digits: "1F9G" stops at the G and is refused.
  return err == std::errc() && fin == texte.data() + texte.size();
}

// "0100007F:1F90" (IPv4) or 32 digits and a port (IPv6), each word as the kernel printed it:
// its bytes in memory order.
bool lire_bout(std::string_view texte, BoutTcp& bout) {
  auto deux_points = texte.find(':');
  if (deux_points == std::string_view::npos) return false;
  std::string_view adresse = texte.substr(0, deux_points), port = texte.substr(deux_points + 1);
  if ((adresse.size() != 8 && adresse.size() != 32) || port.size() != 4) return false;
  std::memset(bout.adresse, 0, sizeof bout.adresse);
  std::size_t debut = 0;
  if (adresse.size() == 8) {
    bout.adresse[10] = bout.adresse[11] = 0xFF;
    debut = 12;
  }
  for (std::size_t i = 0; i < adresse.size() / 8; ++i) {
    std::uint32_t mot;
    if (!hex(adresse.substr(8 * i, 8), mot)) return false;
    // Copying the parsed word restores the kernel's bytes whatever the machine's order: on a
    // little-endian one "0100007F" is stored as 7F 00 00 01, which is 127.0.0.1.
    std::memcpy(bout.adresse + debut + 4 * i, &mot, 4);
  }
  std::uint32_t p;
  if (!hex(port, p)) return false;
  // The port is printed as a plain number, so "1F90" is 8080 with no swap.
  bout.port = std::uint16_t(p);
  return true;
}

bool memes(const BoutTcp& a, const BoutTcp& b) {
  return a.port == b.port && std::memcmp(a.adresse, b.adresse, 16) == 0;
}

// A table of /proc, whose size the kernel does not tell beforehand.
std::string lire_table(const char* chemin) {
  std::string texte;
  int fd = ::open(chemin, O_RDONLY | O_CLOEXEC);
  // A table that cannot be opened gives an empty text, hence no rows.
  if (fd < 0) return texte;
  char bloc[16384];
  for (;;) {
    ssize_t n = ::read(fd, bloc, sizeof bloc);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    texte.append(bloc, std::size_t(n));
  }
  ::close(fd);
  return texte;
}

}  // namespace

namespace {

// Each row of a /proc TCP table that reads whole, given its local and remote ends and its uid, until `f` says it is done.
template <class F>
void pour_chaque_ligne(std::string_view table, F&& f) {
  while (!table.empty()) {
    auto fin = table.find('\n');
    std::string_view ligne = table.substr(0, fin);
    // A last line without a newline takes all that is left, which ends the loop.
    table.remove_prefix(fin == std::string_view::npos ? table.size() : fin + 1);
    // Fields are parted by runs of spaces; 1 and 2 are the local and remote ends, 7 the uid. What
    // follows is not needed.
    std::string_view champs[8];
    std::size_t n = 0;
    while (n < 8) {
      auto debut = ligne.find_first_not_of(' ');
      if (debut == std::string_view::npos) break;
      ligne.remove_prefix(debut);
      auto blanc = ligne.find(' ');
      champs[n++] = ligne.substr(0, blanc);
      ligne.remove_prefix(blanc == std::string_view::npos ? ligne.size() : blanc);
    }
    BoutTcp l{}, d{};
    std::uint32_t uid;
    // The heading row is dropped here, as its column titles are not addresses.
    if (n == 8 && lire_bout(champs[1], l) && lire_bout(champs[2], d)) {
      auto [fin_uid, err] = std::from_chars(champs[7].data(), champs[7].data() + champs[7].size(), uid);
      if (err == std::errc() && fin_uid == champs[7].data() + champs[7].size() && f(l, d, uid_t(uid))) return;
    }
  }
}

}  // namespace

std::optional<uid_t> uid_dans_table_tcp(std::string_view table, const BoutTcp& local, const BoutTcp& distant) {
  std::optional<uid_t> trouve;
  pour_chaque_ligne(table, [&](const BoutTcp& l, const BoutTcp& d, uid_t uid) {
    if (memes(l, local) && memes(d, distant)) trouve = uid;
    // Returning true stops the walk at the first matching row.
    return trouve.has_value();
  });
  return trouve;
}

bool port_d_un_autre(std::string_view table, std::uint16_t premier, std::uint16_t dernier, uid_t moi) {
  bool trouve = false;
  pour_chaque_ligne(table, [&](const BoutTcp& l, const BoutTcp&, uid_t uid) {
    // Each row overwrites `trouve`, so stopping at the first hit is what preserves it. Both bounds
    // are included, and the remote end does not matter.
    trouve = l.port >= premier && l.port <= dernier && uid != moi;
    return trouve;
  });
  return trouve;
}

bool ports_tenus_par_un_autre(std::uint16_t premier, std::uint16_t dernier) {
  // The two texts can be joined because rows are read one by one and the second heading is dropped
  // like the first.
  return port_d_un_autre(lire_table("/proc/net/tcp") + lire_table("/proc/net/tcp6"), premier, dernier, ::geteuid());
}

std::optional<uid_t> proprietaire_pair_tcp(int fd) {
  BoutTcp nous{}, pair{};
  if (!bouts(fd, nous, pair)) return std::nullopt;
  uid_t uid = 0;
  // The peer's socket is ours turned round; an IPv6 one connected to an IPv4 address is
  // found by its IPv4 ends.
  Diag issue = mappee(pair) && mappee(nous) ? chercher_par_diag(AF_INET, pair, nous, uid)
                                            : chercher_par_diag(AF_INET6, pair, nous, uid);
  if (issue == Diag::trouve) return uid;
  // No reading of /proc after a firm no.
  if (issue == Diag::absent) return std::nullopt;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    // Rows of both tables are parsed to the 16-byte form, so the same pair of ends serves for
    // either.
    if (auto trouve = uid_dans_table_tcp(lire_table(table), pair, nous)) return trouve;
  }
  return std::nullopt;
}

bool pair_tcp_a_moi(int fd) {
  auto uid = proprietaire_pair_tcp(fd);
  // An unknown owner counts as not ours.
  return uid && *uid == ::geteuid();
}

}  // namespace hd
