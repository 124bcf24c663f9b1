// The overlay's answer time to GET /etat.json, alone and with five silent and five trickling
// clients connected, side by side. Run by hand: bench/run.sh
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "overlay/overlay.hpp"

namespace {

using namespace std::chrono_literals;
using Horloge = std::chrono::steady_clock;

constexpr int kRequetes = 300;

// Gives a connected loopback socket that the caller must close, or -1 with nothing left open.
int connecter(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One whole exchange, in microseconds; -1 when it fails.
double une_requete(std::uint16_t port) {
  // The clock starts before the connection, so the time includes the wait for the overlay to take
  // it, where slow clients could hold others up.
  auto debut = Horloge::now();
  int fd = connecter(port);
  if (fd < 0) return -1;
  const std::string requete = "GET /etat.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  ::send(fd, requete.data(), requete.size(), MSG_NOSIGNAL);
  char bloc[4096];
  std::string recu;
  // The answer's length is never parsed: the loop ends when the overlay closes the connection or
  // on an error, so the closing is part of the measured time.
  for (ssize_t n; (n = ::recv(fd, bloc, sizeof bloc, 0)) > 0;) recu.append(bloc, std::size_t(n));
  ::close(fd);
  if (recu.rfind("HTTP/1.1 200", 0) != 0) return -1;
  return std::chrono::duration<double, std::micro>(Horloge::now() - debut).count();
}

struct Mesure {
  double mediane, p99, pire;
  int echecs;
};

// Requests go strictly one after the other. Failed ones are counted apart and leave no time
// behind, so the figures describe successful exchanges only.
Mesure mesurer(std::uint16_t port) {
  std::vector<double> temps;
  int echecs = 0;
  for (int i = 0; i < kRequetes; ++i) {
    double t = une_requete(port);
    if (t < 0) ++echecs;
    else temps.push_back(t);
  }
  std::sort(temps.begin(), temps.end());
  if (temps.empty()) return {0, 0, 0, echecs};
  // With all 300 successful, these are the sorted times at indexes 150, 297 and 299. The integer
  // division keeps the p99 index below the size for any non-empty list.
  return {temps[temps.size() / 2], temps[temps.size() * 99 / 100], temps.back(), echecs};
}

}  // namespace

int main() {
  hd::Overlay overlay;
  hd::ReglagesOverlay reglages;
  reglages.premier = 28760;
  reglages.dernier = 28799;
  auto r = hd::overlay_demarrer(overlay, reglages);
  if (!r.reussie) {
    std::fprintf(stderr, "overlay : %s\n", r.valeur.dump().c_str());
    return 1;
  }
  std::string adresse = r.valeur.get<std::string>();
  // The port is whatever follows the last colon: an address ending in ":28760" gives 28760. It has
  // to be read back since the settings give a range, not one port.
  auto port = std::uint16_t(std::stoi(adresse.substr(adresse.rfind(':') + 1)));
  hd::overlay_etat(overlay, hd::Json{{"actif", true}, {"nom", "Évoli"}, {"compteur", 1234}, {"chance", 0.26}});

  // Taken before any slow client connects, as the baseline for the second measure.
  Mesure seul = mesurer(port);

  // Five clients that never send a byte, five that send one every 20 ms.
  std::vector<int> lents;
  for (int i = 0; i < 10; ++i) lents.push_back(connecter(port));
  std::atomic<bool> fin = false;
  std::thread goutte([&] {
    while (!fin) {
      // Indexes 0 to 4 stay silent. A run of "G" without a line end never completes a request, and
      // MSG_NOSIGNAL turns a connection closed by the overlay into a failed send instead of a
      // SIGPIPE.
      for (int i = 5; i < 10; ++i) ::send(lents[i], "G", 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(20ms);
    }
  });
  Mesure encombre = mesurer(port);
  fin = true;
  // The thread reads the descriptors by reference, so it ends before they are closed.
  goutte.join();
  auto debut_arret = Horloge::now();
  // Stopped while this side still holds the ten connections open; closing them first would time an
  // idle stop.
  hd::overlay_arreter(overlay);
  double arret = std::chrono::duration<double, std::micro>(Horloge::now() - debut_arret).count();
  for (int fd : lents) ::close(fd);

  std::printf("overlay, GET /etat.json, %d requêtes l'une après l'autre (µs)\n", kRequetes);
  std::printf("%-34s %10s %10s %10s %8s\n", "", "médiane", "p99", "pire", "échecs");
  std::printf("%-34s %10.0f %10.0f %10.0f %8d\n", "seul", seul.mediane, seul.p99, seul.pire, seul.echecs);
  std::printf("%-34s %10.0f %10.0f %10.0f %8d\n", "avec 5 muets et 5 au goutte-à-goutte", encombre.mediane,
              encombre.p99, encombre.pire, encombre.echecs);
  std::printf("arrêt avec les 10 clients lents connectés : %.0f µs\n", arret);
  return 0;
}
