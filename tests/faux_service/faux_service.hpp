// A stand-in for the web service: listens on 127.0.0.1, records every request and answers
// scripted replies. Used in-process by the core tests and, as the program faux-service, by the
// end-to-end and page lanes.
#pragma once

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace hd::faux {

struct RequeteRecue {
  std::string methode;
  std::string cible;  // the request target as sent: path and query, nothing decoded
  std::map<std::string, std::string> en_tetes;  // names in lower case
  std::string corps;

  // The header's value, or nullopt when it was not sent.
  std::optional<std::string> en_tete(const std::string& nom_minuscule) const;
  nlohmann::json en_json() const;
};

// The target's path, its query cut off.
std::string sans_requete(const std::string& cible);
// The query's keys and their values as sent, nothing decoded; a part without "=" is left out.
std::map<std::string, std::string> requete_de(const std::string& cible);

struct ReponseScriptee {
  enum class Mode {
    normale,
    tronquee,     // announces the whole body, sends half of it, then drops the connection
    silencieuse,  // takes the request and never answers
  };
  int statut = 200;
  std::string corps;
  // nullopt sends none, but only with an empty body: the server adds text/plain to any other.
  std::optional<std::string> type_contenu = "application/json";
  std::vector<std::pair<std::string, std::string>> en_tetes;
  Mode mode = Mode::normale;
  std::chrono::milliseconds delai{0};  // how long the answer waits, as a busy service's does

  static ReponseScriptee json(int statut, const nlohmann::json& valeur);
  static ReponseScriptee brute(int statut, std::string corps, std::optional<std::string> type);
  // {"statut", "corps", "type" (null: none), "en_tetes": {nom: valeur}, "mode", "delai_ms"}
  static ReponseScriptee depuis_json(const nlohmann::json& script);
};

// The service's side of the browser sign-in, answered unless a route scripts them:
// GET /auth/discord?app=<port>&defi=<challenge>&nonce=<nonce> sends the browser back to
// http://127.0.0.1:<port>/ with a one-time code and the nonce, or with "erreur" when set;
// POST /auth/echange {"code", "verifieur"} answers the identity when the verifier's SHA-256 is
// the code's challenge (RFC 7636, S256), else 400 with an "erreur".
struct ConnexionFactice {
  std::string jeton = "jeton-du-faux-service";
  std::string pseudo = "Sacha";
  std::optional<std::string> erreur;
};

class MessagerieFactice;
class AccesFactice;
class SauvegardesFactices;

class ServiceFactice {
 public:
  // port 0: a free port. With `pilotage`, the routes under "/__faux/" script it (the program).
  explicit ServiceFactice(int port = 0, bool pilotage = false);
  ~ServiceFactice();
  ServiceFactice(const ServiceFactice&) = delete;
  ServiceFactice& operator=(const ServiceFactice&) = delete;

  int port() const { return port_; }
  std::string origine() const;  // "http://127.0.0.1:<port>"

  // Replies are taken first from the routes (method and path without query, for every call),
  // then from the queue (once each), else the default: 200 with an empty object.
  void sur(const std::string& methode, const std::string& chemin, ReponseScriptee reponse);
  void ensuite(ReponseScriptee reponse);
  void par_defaut(ReponseScriptee reponse);
  void connexion(ConnexionFactice identite);

  std::vector<RequeteRecue> requetes() const;
  void oublier();  // requests, routes and queue

  // Waits until `n` requests have arrived, at most `attente_ms`. True when they have.
  bool attendre_requetes(std::size_t n, int attente_ms = 5000) const;

  void arreter();

 private:
  ReponseScriptee choisir(const RequeteRecue& requete);
  std::optional<ReponseScriptee> repondre_connexion(const RequeteRecue& requete);
  void piloter(const std::string& methode, const std::string& chemin, const std::string& corps, std::string& sortie,
               int& statut);

  // The server ignores SIGPIPE for the whole process when it is made; the service gives the
  // process back as it found it when it ends. Declared first: taken before the server exists.
  struct sigaction sigpipe_avant_;
  std::unique_ptr<httplib::Server> serveur_;
  std::thread fil_;
  int port_ = 0;
  bool pilotage_;

  mutable std::mutex verrou_;
  mutable std::condition_variable changement_;
  bool arret_ = false;
  std::vector<RequeteRecue> requetes_;
  std::map<std::string, ReponseScriptee> routes_;
  std::deque<ReponseScriptee> file_;
  ReponseScriptee defaut_;
  ConnexionFactice identite_;
  // Only the program keeps messages and images between trainers; the core tests script theirs.
  std::unique_ptr<MessagerieFactice> messagerie_;
  std::unique_ptr<AccesFactice> acces_;
  std::unique_ptr<SauvegardesFactices> sauvegardes_;
  std::map<std::string, std::string> defis_;  // one-time code -> challenge
  int codes_ = 0;
};

}  // namespace hd::faux
