/*
 * Checks the search for the user behind a TCP peer, first on hand-written kernel tables, then on
 * live loopback connections. A fixture runs a listener in its own thread and replies with two
 * uids, one found from the descriptor and one from the /proc text, which a test compares with the
 * user who started the client. The last test forks, because its listener has to run as another
 * user; pipes bring back the port and the verdict.
 */
#include "outils/envoi_socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "outils/client_http_factice_test.hpp"
#include "outils/http_local.hpp"

namespace hd {
namespace {

// IPv4 addresses are given in their mapped form, ::ffff:a.b.c.d, so both families fill the same 16
// bytes; the port stays in host order.
BoutTcp bout(const char* ipv6, std::uint16_t port) {
  BoutTcp b{};
  ::inet_pton(AF_INET6, ipv6, b.adresse);
  b.port = port;
  return b;
}

TEST(TableTcp, LaLigneDontLesDeuxBoutsSontLesNotresDonneSonUid) {
  // As the kernel prints them on a little-endian machine: 127.0.0.1 is 0100007F.
  const std::string tcp =
      "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
      "   0: 0100007F:2222 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1 1 0\n"
      "   1: 0100007F:D431 0100007F:2222 01 00000000:00000000 00:00000000 00000000 65534        0 2 1 0\n"
      "   2: 0100007F:2222 0100007F:D431 01 00000000:00000000 00:00000000 00000000  1000        0 3 1 0\n";
  // Each 32-bit word is printed in the machine's own order: the mapped prefix bytes 00 00 FF FF
  // read FFFF0000, and ::1 ends in 01000000.
  const std::string tcp6 =
      "  sl  local_address                         remote_address                        st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
      "   0: 0000000000000000FFFF00000100007F:D432 0000000000000000FFFF00000100007F:2222 01 00000000:00000000 00:00000000 00000000  1001        0 4 1 0\n"
      "   1: 00000000000000000000000001000000:D433 00000000000000000000000001000000:2222 01 00000000:00000000 00:00000000 00000000  1002        0 5 1 0\n";
  BoutTcp nous = bout("::ffff:127.0.0.1", 0x2222);
  // The peer is matched as a row's local end and we as its remote end; both must agree. The last
  // case finds port D433 on ::1, but talking to ::1 and not to our mapped address, so there is no
  // uid.
  struct Cas {
    const std::string* table;
    BoutTcp pair, nous;
    std::optional<uid_t> uid;
  } cas[] = {
      {&tcp, bout("::ffff:127.0.0.1", 0xD431), nous, 65534},
      // Our own side of that connection is not the peer's.
      {&tcp, nous, bout("::ffff:127.0.0.1", 0xD431), 1000},
      {&tcp, bout("::ffff:127.0.0.1", 0xD499), nous, std::nullopt},
      {&tcp6, bout("::ffff:127.0.0.1", 0xD432), nous, 1001},
      {&tcp6, bout("::1", 0xD433), bout("::1", 0x2222), 1002},
      {&tcp6, bout("::1", 0xD433), nous, std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(uid_dans_table_tcp(*c.table, c.pair, c.nous), c.uid) << c.pair.port;
  // Whether another user holds a port of a range: any socket bound to one, whatever its peer.
  struct Plage {
    // Only the local port and the uid of a row count. Port 2222 has rows of uid 0 and of uid 1000,
    // so each of these users sees another there.
    const std::string* table;
    std::uint16_t premier, dernier;
    uid_t moi;
    bool autre;
  } plages[] = {
      {&tcp, 0x2222, 0x2222, 0, true},  // 1000's accepted end
      {&tcp, 0x2222, 0x2222, 1000, true},
      {&tcp, 0xD431, 0xD433, 65534, false},
      {&tcp, 0xD431, 0xD433, 1000, true},
      {&tcp6, 0xD432, 0xD433, 1001, true},
      {&tcp6, 0xD433, 0xD433, 1002, false},
      {&tcp6, 0x2221, 0x2223, 0, false},  // only as a peer's port
  };
  for (const auto& p : plages)
    EXPECT_EQ(port_d_un_autre(*p.table, p.premier, p.dernier, p.moi), p.autre) << p.premier << " " << p.moi;
  for (std::string abime : {"", "\n\n", "   1: 0100007F:D431 0100007F:2222 01", "   1: 0100007F:D431 0100007F:2222 01 0 0 0 x",
                            "   1: 0100007G:D431 0100007F:2222 01 0 0 0 5", "   1: 0100007F:D4311 0100007F:2222 01 0 0 0 5"}) {
    EXPECT_EQ(uid_dans_table_tcp(abime, bout("::ffff:127.0.0.1", 0xD431), nous), std::nullopt) << abime;
  }
}

// Reads to the end of the stream, since files in /proc report a size of zero.
std::string lire(const char* chemin) {
  std::ifstream f(chemin);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A listener that answers each connection with the uid it finds for its peer, and checks that
// the kernel's text tables say the same.
class PairTcp : public ::testing::Test {
 protected:
  std::unique_ptr<EcouteurLoopback> ecouteur = EcouteurLoopback::lier(0);
  // The thread starts while the members are being initialised, so it may use only those declared
  // above it.
  std::thread fil{[this] {
    while (auto c = ecouteur->accepter()) {
      auto uid = proprietaire_pair_tcp(c->descripteur());
      const auto& v4 = reinterpret_cast<const sockaddr_in&>(c->pair());
      BoutTcp pair{}, nous = bout("::ffff:127.0.0.1", ecouteur->port());
      pair.adresse[10] = pair.adresse[11] = 0xFF;
      std::memcpy(pair.adresse + 12, &v4.sin_addr, 4);
      pair.port = ntohs(v4.sin_port);
      // Looked up before the reply, while the client still holds its end open. Both tables are
      // needed: a client on an IPv6 socket is listed in tcp6 even when it reaches an IPv4 address.
      auto dans_les_tables = uid_dans_table_tcp(lire("/proc/net/tcp") + lire("/proc/net/tcp6"), pair, nous);
      if (!c->lire_tete()) continue;
      c->repondre(200, {}, (uid ? std::to_string(*uid) : "?") + " " +
                               (dans_les_tables ? std::to_string(*dans_les_tables) : "?"));
    }
  }};
  ~PairTcp() override {
    // Wakes the accept, which ends the loop; joining must come before the members go, as the
    // thread uses the listener.
    ecouteur->fermer();
    fil.join();
  }
  const std::string requete = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
};

TEST_F(PairTcp, LeProprietaireDuPairEstLutilisateurQuiALanceLeClient) {
  const std::string moi = std::to_string(::geteuid());
  EXPECT_EQ(test::envoyer(ecouteur->port(), requete).corps, moi + " " + moi);
  // A client on an IPv6 socket reaching the IPv4 address.
  EXPECT_EQ(test::lire_reponse_brute(test::echanger_brut(ecouteur->port(), requete, "127.0.0.1", true)).corps,
            moi + " " + moi);
  if (::geteuid() != 0) GTEST_SKIP() << "only root can start a client as another user";
  EXPECT_EQ(test::envoyer_en_tant_que(65534, ecouteur->port(), requete).corps, "65534 65534");
  EXPECT_EQ(test::envoyer_en_tant_que(65534, ecouteur->port(), requete, true).corps, "65534 65534");
}

// The program run by a user: a peer of root is another user too.
TEST(PairTcpDUnUtilisateur, UnPairDeRootNEstPasLeSien) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can start a listener as another user";
  int tube[2], pret[2];
  ASSERT_EQ(::pipe(tube), 0);
  ASSERT_EQ(::pipe(pret), 0);
  pid_t enfant = ::fork();
  if (enfant == 0) {
    // The user changes before the listener is made, so the socket belongs to 65534.
    if (!test::devenir(65534)) ::_exit(2);
    auto ecouteur = EcouteurLoopback::lier(0);
    std::uint16_t port = ecouteur ? ecouteur->port() : 0;
    if (::write(pret[1], &port, sizeof port) != sizeof port || !ecouteur) ::_exit(3);
    auto c = ecouteur->accepter();
    // What it found, and whether it takes that peer for its own.
    auto uid = c ? proprietaire_pair_tcp(c->descripteur()) : std::nullopt;
    long verdict[2] = {uid ? long(*uid) : -1, c && pair_tcp_a_moi(c->descripteur())};
    ::_exit(::write(tube[1], verdict, sizeof verdict) == sizeof verdict ? 0 : 4);
  }
  ::close(tube[1]);
  ::close(pret[1]);
  // Waits until the child listens. The parent has closed its own writing ends, so a child that
  // dies early gives end of file here, not an endless wait.
  std::uint16_t port = 0;
  ASSERT_EQ(::read(pret[0], &port, sizeof port), ssize_t(sizeof port));
  test::envoyer(port, "GET / HTTP/1.1\r\n\r\n");
  // -2 is a value the child never sends, so a missing verdict cannot pass for one.
  long verdict[2] = {-2, -2};
  EXPECT_EQ(::read(tube[0], verdict, sizeof verdict), ssize_t(sizeof verdict));
  EXPECT_EQ(verdict[0], 0);
  EXPECT_EQ(verdict[1], 0);
  int statut = 0;
  ::waitpid(enfant, &statut, 0);
  ::close(tube[0]);
  ::close(pret[0]);
}

}  // namespace
}  // namespace hd
