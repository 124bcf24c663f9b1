/*
 * Serves the overlay over HTTP from a background thread. `demarrer` binds the listener, opens a
 * wake-up pipe and gives both to `servir_overlay`, which polls them along with its clients. Bytes
 * go from `lire` through `recevoir_overlay` to `reponse_overlay`, which builds the answer from the
 * shared state or the page; `ecrire` then sends it and the connection is closed. The destructor
 * wakes the loop through the pipe and joins it before any descriptor the thread uses is closed.
 */
#include "overlay/serveur_overlay.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <vector>

#include "overlay/overlay.hpp"
#include "overlay/page_overlay.hpp"

namespace hd {
namespace {

using Horloge = std::chrono::steady_clock;

constexpr std::string_view kRouteEtat = "/etat.json";

// `reponse` doubles as the phase: empty means reading, filled means writing. `limite` is the
// deadline of the current phase. Nothing closes `fd` automatically, so each path that drops a
// client must do it.
struct Client {
  int fd;
  Horloge::time_point limite;
  TeteHttp tete;
  std::string reponse;  // empty while the head is being read
  std::size_t envoye = 0;
};

void fermer_client(Client& c) {
  ::shutdown(c.fd, SHUT_WR);
  // Unread bytes at close make Linux send a reset, which can destroy an answer the client has not
  // read yet. The drain takes only what is already there and never waits.
  char bloc[1024];
  while (::recv(c.fd, bloc, sizeof bloc, MSG_DONTWAIT) > 0) {
  }
  ::close(c.fd);
  // Marks the entry for the erase at the end of the turn.
  c.fd = -1;
}

// Reads what has arrived; false when the client is done with (gone, or a head that is too long or
// malformed, which gets no answer).
bool lire(Client& c, const LimitesHttp& limites, Verrou<std::string>& courant) {
  char bloc[4096];
  for (;;) {
    ssize_t n = ::recv(c.fd, bloc, sizeof bloc, MSG_DONTWAIT);
    if (n > 0) {
      switch (recevoir_overlay(c.tete, std::string_view(bloc, std::size_t(n)), courant, c.reponse)) {
        // Goes back to the outer loop and reads on until the socket is empty.
        case SuiteOverlay::attendre: continue;
        // The answer gets its own time, whatever the head has used up.
        case SuiteOverlay::repondre: c.limite = Horloge::now() + limites.ecriture; return true;
        case SuiteOverlay::couper: return false;
      }
    }
    if (n < 0 && errno == EINTR) continue;
    // Nothing more for now keeps the client; 0 bytes (the peer has closed) or a real error drops
    // it.
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

// Writes what the client takes now; false once it is all sent or the client has gone.
bool ecrire(Client& c) {
  while (c.envoye < c.reponse.size()) {
    // Resumes where the last call stopped: if 6,000 of 10,000 bytes went out, the next send starts
    // at 6,000 with 4,000 left.
    ssize_t n = ::send(c.fd, c.reponse.data() + c.envoye, c.reponse.size() - c.envoye, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      c.envoye += std::size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  // False once everything is sent makes the loop close the connection: one answer per connection.
  return false;
}

void servir_overlay(int ecoute, int reveil, LimitesHttp limites, Verrou<std::string>& courant) {
  std::vector<Client> clients;
  std::vector<pollfd> attente;
  for (;;) {
    // Rebuilt each turn with a fixed layout: 0 is the wake-up pipe, 1 the listener, i + 2 client
    // i.
    attente.clear();
    attente.push_back({reveil, POLLIN, 0});
    // `poll` ignores a negative descriptor. When the table is full, waiting connections therefore
    // do not wake the loop over and over.
    attente.push_back({clients.size() < ServeurOverlay::kConnexionsMax ? ecoute : -1, POLLIN, 0});
    auto maintenant = Horloge::now();
    auto prochaine = Horloge::time_point::max();
    for (const auto& c : clients) {
      attente.push_back({c.fd, short(c.reponse.empty() ? POLLIN : POLLOUT), 0});
      prochaine = std::min(prochaine, c.limite);
    }
    int delai = -1;
    if (prochaine != Horloge::time_point::max()) {
      // Rounded up: with 0.4 ms left, truncation would give 0 and the loop would spin until the
      // deadline.
      auto reste = std::chrono::ceil<std::chrono::milliseconds>(prochaine - maintenant).count();
      // A passed deadline gives 0; one ten minutes away gives 60,000 ms, after which the loop
      // simply computes the wait again.
      delai = int(std::clamp<long long>(reste, 0, 60000));
    }
    int pret = ::poll(attente.data(), attente.size(), delai);
    if (pret < 0 && errno != EINTR) break;
    if (attente[0].revents != 0) break;  // the stop
    if (attente[1].revents & (POLLERR | POLLNVAL)) break;
    if (attente[1].revents & POLLIN) {
      while (clients.size() < ServeurOverlay::kConnexionsMax) {
        int fd = ::accept4(ecoute, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) break;
        // The head's deadline is set once, here. Later bytes do not extend it, so trickling gains
        // a client nothing.
        clients.push_back({fd, Horloge::now() + limites.tete_totale, TeteHttp(limites.tete_max), {}, 0});
      }
    }
    maintenant = Horloge::now();
    for (std::size_t i = 0; i < clients.size(); ++i) {
      Client& c = clients[i];
      // Connections accepted in this turn have no entry yet: their turn is the next one.
      short evenements = i + 2 < attente.size() ? attente[i + 2].revents : 0;
      bool garder = true;
      try {
        if (evenements & (POLLERR | POLLNVAL)) garder = false;
        else if (c.reponse.empty() && (evenements & (POLLIN | POLLHUP))) garder = lire(c, limites, courant);
        // `envoye == 0` tries to send in the same turn the head was completed, without another
        // poll; after a partial send, POLLOUT is awaited.
        if (garder && !c.reponse.empty() && (evenements & POLLOUT || c.envoye == 0)) garder = ecrire(c);
      } catch (...) {
        garder = false;  // a failed answer never ends the overlay
      }
      if (garder && maintenant >= c.limite) garder = false;
      if (!garder) fermer_client(c);
    }
    // Erased only after the loop, since removing an entry earlier would break the i + 2 match with
    // `attente`.
    std::erase_if(clients, [](const Client& c) { return c.fd < 0; });
  }
  for (auto& c : clients) ::close(c.fd);
}

}  // namespace

SuiteOverlay recevoir_overlay(TeteHttp& tete, std::string_view octets, Verrou<std::string>& courant,
                              std::string& reponse) {
  // `tete` keeps what earlier calls added, so a head may arrive in any number of pieces. `reponse`
  // is written only when it is complete.
  switch (tete.ajouter(octets)) {
    case TeteHttp::Etat::incomplete: return SuiteOverlay::attendre;
    case TeteHttp::Etat::complete: reponse = reponse_overlay(tete.requete(), courant); return SuiteOverlay::repondre;
    default: return SuiteOverlay::couper;
  }
}

std::string reponse_overlay(const RequeteHttp& requete, Verrou<std::string>& courant) {
  // A prefix test on the target as sent: "/etat.json?t=5" and "/etat.jsonx" get the state too.
  if (requete.cible.starts_with(kRouteEtat)) {
    // The fallback when the lock cannot be taken: the page then hides its card instead of getting
    // an error.
    std::string etat(kEtatOverlayInactif);
    if (auto texte = courant.prendre()) etat = **texte;
    return tete_reponse_http(200, {{"Content-Type", "application/json; charset=utf-8"}}, etat.size()) + etat;
  }
  std::string_view page = page_overlay();
  return tete_reponse_http(200, {{"Content-Type", "text/html; charset=utf-8"}}, page.size()) + std::string(page);
}

std::unique_ptr<ServeurOverlay> ServeurOverlay::demarrer(std::uint16_t premier, std::uint16_t dernier,
                                                         const LimitesHttp& limites,
                                                         std::shared_ptr<Verrou<std::string>> courant) {
  auto ecouteur = EcouteurLoopback::lier_premier_libre(premier, dernier, limites);
  if (!ecouteur) return nullptr;
  int reveil[2];
  if (::pipe2(reveil, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category());
  // The object owns the pipe before the thread exists: if the thread fails to start, the
  // destructor finds nothing to join and closes it all.
  std::unique_ptr<ServeurOverlay> serveur(new ServeurOverlay(std::move(ecouteur), reveil[0], reveil[1]));
  int ecoute = serveur->ecouteur_->descripteur();
  // The thread shares ownership of the state and copies the limits, so neither depends on the
  // caller's lifetime. The listener stays open because the destructor joins before `ecouteur_` is
  // destroyed.
  serveur->fil_ = std::thread([ecoute, reveil = reveil[0], limites, courant = std::move(courant)] {
    servir_overlay(ecoute, reveil, limites, *courant);
  });
  return serveur;
}

ServeurOverlay::~ServeurOverlay() {
  char un = 1;
  [[maybe_unused]] auto ecrit = ::write(reveil_[1], &un, 1);
  // Must come before the closes: the thread is still polling these descriptors until it has ended.
  if (fil_.joinable()) fil_.join();
  ::close(reveil_[0]);
  ::close(reveil_[1]);
}

}  // namespace hd
