// A small blocking HTTP/1.1 server on the loopback interface, one request per
// connection. For listeners whose wire behaviour we fix ourselves.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

struct EnTeteHttp {
  std::string nom, valeur;
};

struct RequeteHttp {
  std::string methode;
  std::string cible;  // as sent, query included
  std::vector<EnTeteHttp> en_tetes;

  // The target up to its first "?".
  std::string_view chemin() const;
  // The first header of that name, ASCII case ignored.
  const std::string* en_tete(std::string_view nom) const;
};

// The request line and headers, up to and without the blank line; nullopt when malformed.
std::optional<RequeteHttp> lire_tete_http(std::string_view tete);

// A request head gathered as its bytes arrive, for servers that read without waiting.
class TeteHttp {
 public:
  enum class Etat { incomplete, complete, trop_longue, malformee };

  explicit TeteHttp(std::size_t maximum) : maximum_(maximum) {}
  // Adds the bytes that arrived; once the head is whole, what follows it is kept as the body's start.
  Etat ajouter(std::string_view octets);
  Etat etat() const { return etat_; }
  // Once complete.
  const RequeteHttp& requete() const { return *requete_; }
  std::string& suite() { return lu_; }

 private:
  std::size_t maximum_;
  std::string lu_;
  std::optional<RequeteHttp> requete_;
  Etat etat_ = Etat::incomplete;
};

std::string_view phrase_statut(int statut);
// The standard reason phrase, nullopt for a code that has none.
std::optional<std::string_view> phrase_statut_connue(int statut);

// The head of a response whose body has `longueur` bytes, with "Connection: close".
std::string tete_reponse_http(int statut, const std::vector<EnTeteHttp>& en_tetes, std::size_t longueur);

struct LimitesHttp {
  std::chrono::milliseconds lecture{5000};  // silence between two reads
  std::chrono::milliseconds ecriture{5000};
  std::size_t tete_max = 16 * 1024;
  // The whole head, so that a peer trickling bytes cannot hold the thread.
  std::chrono::milliseconds tete_totale{10000};
};

// One accepted connection; closed when destroyed.
class ConnexionHttp {
 public:
  ConnexionHttp(int fd, const sockaddr_storage& pair, LimitesHttp limites);
  ~ConnexionHttp();
  ConnexionHttp(const ConnexionHttp&) = delete;
  ConnexionHttp& operator=(const ConnexionHttp&) = delete;

  const sockaddr_storage& pair() const { return pair_; }

  // Reads the request's head; nullopt on a read error, a time-out or a malformed head.
  std::optional<RequeteHttp> lire_tete();
  // Reads what has arrived of the head without waiting; `incomplete` also when nothing came, and
  // `malformee` when the peer has closed or failed before the head was whole. Once `complete`,
  // lire_tete() returns the request at once.
  TeteHttp::Etat recevoir_tete_sans_attendre();
  int descripteur() const { return fd_; }
  // Reads at most `maximum` bytes of the body announced by the head (length or chunks).
  // nullopt on a read error or a malformed body.
  std::optional<std::string> lire_corps(const RequeteHttp& requete, std::size_t maximum);
  // Reads what has arrived of that body without waiting; true once lire_corps would answer at
  // once (the body whole or cut at `maximum`, malformed, or the peer gone). After a complete head.
  bool recevoir_corps_sans_attendre(const RequeteHttp& requete, std::size_t maximum);
  // Interim "100 Continue".
  bool envoyer_continuer();
  // Sends one whole response (the head alone to a HEAD request); false when the client has gone.
  bool repondre(int statut, const std::vector<EnTeteHttp>& en_tetes, std::string_view corps);
  // Reads what has already arrived without waiting, so closing does not reset the connection.
  void vider_sans_attendre();
  // From another thread: makes a blocked read or write return at once. Closed when destroyed.
  void couper();

 private:
  bool lire_plus();
  bool envoyer(std::string_view octets);

  std::optional<RequeteHttp> tete_lue();

  int fd_;
  sockaddr_storage pair_;
  LimitesHttp limites_;
  TeteHttp tete_;
  std::string tampon_;  // the body's bytes read ahead
  bool tete_seule_ = false;
};

// A socket listening on 127.0.0.1, close-on-exec.
class EcouteurLoopback {
 public:
  // nullopt when the port cannot be bound.
  static std::unique_ptr<EcouteurLoopback> lier(std::uint16_t port, LimitesHttp limites = {});
  // The first port of [premier, dernier] that binds.
  static std::unique_ptr<EcouteurLoopback> lier_premier_libre(std::uint16_t premier, std::uint16_t dernier,
                                                             LimitesHttp limites = {});
  ~EcouteurLoopback();

  std::uint16_t port() const { return port_; }
  // For a server that polls the socket itself.
  int descripteur() const { return fd_; }
  // Blocks for the next connection; nullptr when the listener fails or is closed.
  std::unique_ptr<ConnexionHttp> accepter();
  // For a server that polls descripteur(): the next waiting connection without blocking, else
  // nullptr, with `ferme` set when the listener failed or was closed.
  std::unique_ptr<ConnexionHttp> accepter_sans_attendre(bool& ferme);
  // Makes a blocked accepter() return.
  void fermer();

 private:
  EcouteurLoopback(int fd, std::uint16_t port, LimitesHttp limites)
      : fd_(fd), port_(port), limites_(limites) {}
  int fd_;
  std::uint16_t port_;
  LimitesHttp limites_;
};

// True for any 127.x.y.z IPv4 peer and for exactly ::1 (an IPv4-mapped address is not).
bool pair_loopback(const sockaddr_storage& pair);

}  // namespace hd
