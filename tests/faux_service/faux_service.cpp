/*
 * Runs an HTTP server on its own thread and answers each call from scripted state. A pool thread
 * copies the request, records it and lets choisir pick the reply under one mutex, then waits if
 * the reply asks for it and writes it out. Calls under /__faux/ go to piloter instead when
 * piloting is on, and change that same state. The condition variable serves both those who wait
 * for requests and the replies being held back, which arreter must release before the server can
 * stop.
 */
#include "faux_service.hpp"

#include "faux_acces.hpp"
#include "faux_messagerie.hpp"
#include "faux_sauvegardes.hpp"

#include <httplib.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace hd::faux {
namespace {

// The unsigned char matters: std::tolower is undefined for negative values, which bytes of UTF-8
// text can be as plain char.
std::string minuscules(std::string t) {
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return t;
}

// A null new action makes sigaction only read the current one. Being a function lets the
// constructor's initializer list call it before the server is created.
struct sigaction sigpipe_actuel() {
  struct sigaction actuel {};
  ::sigaction(SIGPIPE, nullptr, &actuel);
  return actuel;
}

void ecrire(const ReponseScriptee& r, httplib::Response& res) {
  res.status = r.statut;
  for (const auto& [nom, valeur] : r.en_tetes) res.set_header(nom.c_str(), valeur);
  if (r.type_contenu) res.set_header("Content-Type", *r.type_contenu);
  if (r.mode == ReponseScriptee::Mode::tronquee) {
    // The provider runs after this function has returned and `r` is gone, so it shares ownership
    // of its own copy of the body.
    auto corps = std::make_shared<std::string>(r.corps);
    // The full size is announced, then half is written and false makes httplib drop the
    // connection: a body of 10 bytes announces 10 and sends 5.
    res.set_content_provider(corps->size(), r.type_contenu.value_or(""),
                             [corps](size_t, size_t, httplib::DataSink& sink) {
                               sink.write(corps->data(), corps->size() / 2);
                               return false;
                             });
  } else {
    // Set directly, as set_content would demand a content type, and a reply may have none.
    res.body = r.corps;
  }
}

// Base64url without padding, the form of an S256 challenge. The 32 bytes of the digest encode to
// 44 characters ending in one "=", so 43 remain; with its final zero byte the encoder writes 45,
// within the 64 of `texte`.
std::string defi_s256(const std::string& verifieur) {
  unsigned char empreinte[32];
  unsigned int taille = 0;
  EVP_Digest(verifieur.data(), verifieur.size(), empreinte, &taille, EVP_sha256(), nullptr);
  unsigned char texte[64];
  int n = EVP_EncodeBlock(texte, empreinte, int(taille));
  std::string sortie(reinterpret_cast<char*>(texte), std::size_t(n));
  while (!sortie.empty() && sortie.back() == '=') sortie.pop_back();
  for (char& c : sortie) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return sortie;
}

}  // namespace

// Without a "?", find gives npos and substr returns the whole target.
std::string sans_requete(const std::string& cible) { return cible.substr(0, cible.find('?')); }

// Splits on "&", then each part on its first "=", so a value may itself contain "=".
// "?profil=4&x&a=b=c" gives profil → "4" and a → "b=c". When a key is repeated the last value
// wins.
std::map<std::string, std::string> requete_de(const std::string& cible) {
  std::map<std::string, std::string> cles;
  auto debut = cible.find('?');
  if (debut == std::string::npos) return cles;
  std::string reste = cible.substr(debut + 1);
  for (std::size_t pos = 0; pos <= reste.size();) {
    auto fin = reste.find('&', pos);
    if (fin == std::string::npos) fin = reste.size();
    auto morceau = reste.substr(pos, fin - pos);
    if (auto egal = morceau.find('='); egal != std::string::npos) cles[morceau.substr(0, egal)] = morceau.substr(egal + 1);
    // After the last part this goes one past the end, which ends the loop.
    pos = fin + 1;
  }
  return cles;
}

// The search does not change `nom`: it must be in lower case, as the recorded names are.
std::optional<std::string> RequeteRecue::en_tete(const std::string& nom) const {
  auto it = en_tetes.find(nom);
  if (it == en_tetes.end()) return std::nullopt;
  return it->second;
}

nlohmann::json RequeteRecue::en_json() const {
  return {{"methode", methode}, {"cible", cible}, {"en_tetes", en_tetes}, {"corps", corps}};
}

ReponseScriptee ReponseScriptee::json(int statut, const nlohmann::json& valeur) {
  ReponseScriptee r;
  r.statut = statut;
  r.corps = valeur.dump();
  return r;
}

ReponseScriptee ReponseScriptee::brute(int statut, std::string corps, std::optional<std::string> type) {
  ReponseScriptee r;
  r.statut = statut;
  r.corps = std::move(corps);
  r.type_contenu = std::move(type);
  return r;
}

// Missing keys keep the defaults of ReponseScriptee, and an unknown mode counts as normal.
ReponseScriptee ReponseScriptee::depuis_json(const nlohmann::json& s) {
  ReponseScriptee r;
  r.statut = s.value("statut", 200);
  // A string is sent as it stands, without quotes; any other value is sent as its JSON text. So
  // "thé" gives thé, and {"a":1} gives {"a":1}.
  if (auto c = s.find("corps"); c != s.end()) r.corps = c->is_string() ? c->get<std::string>() : c->dump();
  // Absent and null differ: absent keeps application/json, null removes the type.
  if (auto t = s.find("type"); t != s.end()) {
    if (t->is_null()) r.type_contenu.reset();
    else r.type_contenu = t->get<std::string>();
  }
  if (auto e = s.find("en_tetes"); e != s.end())
    for (auto& [nom, valeur] : e->items()) r.en_tetes.emplace_back(nom, valeur.get<std::string>());
  std::string mode = s.value("mode", "normale");
  if (mode == "tronquee") r.mode = Mode::tronquee;
  else if (mode == "silencieuse") r.mode = Mode::silencieuse;
  r.delai = std::chrono::milliseconds(s.value("delai_ms", 0));
  return r;
}

ServiceFactice::ServiceFactice(int port, bool pilotage)
    : sigpipe_avant_(sigpipe_actuel()), serveur_(std::make_unique<httplib::Server>()), pilotage_(pilotage), defaut_(ReponseScriptee::json(200, {})) {
  // The empty braces above make a null JSON value, whose text is "null"; the default body has to
  // be an empty object.
  defaut_.corps = "{}";
  if (pilotage_) {
    messagerie_ = std::make_unique<MessagerieFactice>();
    acces_ = std::make_unique<AccesFactice>();
    sauvegardes_ = std::make_unique<SauvegardesFactices>();
  }
  auto traiter = [this](const httplib::Request& req, httplib::Response& res) {
    RequeteRecue recue{req.method, req.target, {}, req.body};
    for (const auto& [nom, valeur] : req.headers) {
      // The server adds these itself; they were not sent.
      if (nom == "REMOTE_ADDR" || nom == "REMOTE_PORT" || nom == "LOCAL_ADDR" || nom == "LOCAL_PORT") continue;
      // A header sent several times keeps only its last value in this map.
      recue.en_tetes[minuscules(nom)] = valeur;
    }
    // Handled before the recording below, so piloting calls are not listed, not counted by
    // attendre_requetes, and take nothing from the queue.
    if (pilotage_ && req.path.starts_with("/__faux/")) {
      std::string sortie;
      int statut = 200;
      piloter(req.method, req.path, req.body, sortie, statut);
      res.status = statut;
      res.set_content(sortie, "application/json");
      return;
    }
    ReponseScriptee reponse;
    {
      // Recording and choosing share one lock, so that with parallel calls queued replies are
      // handed out in the order the requests are listed.
      std::lock_guard<std::mutex> garde(verrou_);
      requetes_.push_back(recue);
      reponse = choisir(recue);
    }
    // Sent before any waiting, so a test can see a request arrive even if its reply is silent or
    // late.
    changement_.notify_all();
    if (reponse.mode == ReponseScriptee::Mode::silencieuse) {
      std::unique_lock<std::mutex> garde(verrou_);
      // Waiting on the condition and not sleeping lets arreter free this thread. Each new request
      // wakes it too, and the predicate sends it back to wait.
      changement_.wait(garde, [this] { return arret_; });
      return;
    }
    if (reponse.delai.count() > 0) {
      std::unique_lock<std::mutex> garde(verrou_);
      // The mutex is released during the wait, so other calls go on; a stop cuts the delay short.
      changement_.wait_for(garde, reponse.delai, [this] { return arret_; });
    }
    ecrire(reponse, res);
  };
  // A silent reply holds its thread: enough of them that held calls never starve the others.
  serveur_->new_task_queue = [] { return new httplib::ThreadPool(40); };
  // The pattern matches any path, leaving unknown routes to choisir and its default.
  serveur_->Get(".*", traiter);
  serveur_->Post(".*", traiter);
  serveur_->Put(".*", traiter);
  serveur_->Patch(".*", traiter);
  serveur_->Delete(".*", traiter);
  serveur_->Options(".*", traiter);
  serveur_->set_payload_max_length(64 * 1024 * 1024);
  // Binding happens here and not on the thread, so port() is right, and clients can connect, as
  // soon as the constructor returns.
  if (port == 0) {
    port_ = serveur_->bind_to_any_port("127.0.0.1");
  } else if (serveur_->bind_to_port("127.0.0.1", port)) {
    port_ = port;
  }
  // Covers both failures: bind_to_any_port gives a negative number, and a refused fixed port
  // leaves port_ at 0. The destructor does not run when a constructor throws, so SIGPIPE has to be
  // restored here.
  if (port_ <= 0) {
    ::sigaction(SIGPIPE, &sigpipe_avant_, nullptr);
    throw std::runtime_error("faux service : port indisponible");
  }
  fil_ = std::thread([this] { serveur_->listen_after_bind(); });
}

// The signal is restored only once the server thread has been joined, since a write to a closed
// socket before that could end the process.
ServiceFactice::~ServiceFactice() {
  arreter();
  ::sigaction(SIGPIPE, &sigpipe_avant_, nullptr);
}

// May be called again: after the first time the thread is no longer joinable, so the second does
// nothing more.
void ServiceFactice::arreter() {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    // Set under the mutex so that a waiter cannot miss it between testing the flag and going to
    // sleep. It must come before the join, or silent replies would hold their pool threads and the
    // join would not end.
    arret_ = true;
  }
  changement_.notify_all();
  if (fil_.joinable()) {
    // A stop() before listen_after_bind has started would be lost.
    for (int i = 0; i < 5000 && !serveur_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    serveur_->stop();
    fil_.join();
  }
}

std::string ServiceFactice::origine() const { return "http://127.0.0.1:" + std::to_string(port_); }

void ServiceFactice::sur(const std::string& methode, const std::string& chemin, ReponseScriptee reponse) {
  std::lock_guard<std::mutex> garde(verrou_);
  // The key is built as choisir builds it, for example "GET /api/moi"; a path given with a query
  // would not match. A second call for the same key replaces the first.
  routes_[methode + " " + chemin] = std::move(reponse);
}

void ServiceFactice::ensuite(ReponseScriptee reponse) {
  std::lock_guard<std::mutex> garde(verrou_);
  file_.push_back(std::move(reponse));
}

void ServiceFactice::par_defaut(ReponseScriptee reponse) {
  std::lock_guard<std::mutex> garde(verrou_);
  defaut_ = std::move(reponse);
}

void ServiceFactice::connexion(ConnexionFactice identite) {
  std::lock_guard<std::mutex> garde(verrou_);
  identite_ = std::move(identite);
}

// Returns a copy, so the caller can read it while more requests arrive.
std::vector<RequeteRecue> ServiceFactice::requetes() const {
  std::lock_guard<std::mutex> garde(verrou_);
  return requetes_;
}

// The default reply, the sign-in identity, the codes already given and what the fakes keep all
// survive.
void ServiceFactice::oublier() {
  std::lock_guard<std::mutex> garde(verrou_);
  requetes_.clear();
  routes_.clear();
  file_.clear();
}

// Counts the requests recorded since the last oublier, including those already there; false when
// the time runs out first.
bool ServiceFactice::attendre_requetes(std::size_t n, int attente_ms) const {
  std::unique_lock<std::mutex> garde(verrou_);
  return changement_.wait_for(garde, std::chrono::milliseconds(attente_ms), [&] { return requetes_.size() >= n; });
}

// The caller must hold verrou_, as this reads and changes shared state without locking. The order
// is the priority: a scripted route beats the sign-in, and a queued reply is used before the fakes
// are asked. Each source gives nullopt for a call that is not its own.
ReponseScriptee ServiceFactice::choisir(const RequeteRecue& requete) {
  if (auto it = routes_.find(requete.methode + " " + sans_requete(requete.cible)); it != routes_.end())
    return it->second;
  if (auto r = repondre_connexion(requete)) return *r;
  if (!file_.empty()) {
    // Moved out, since it serves once; the route above is copied and stays.
    ReponseScriptee r = std::move(file_.front());
    file_.pop_front();
    return r;
  }
  if (messagerie_) {
    if (auto r = messagerie_->repondre(requete)) return *r;
  }
  if (acces_) {
    if (auto r = acces_->repondre(requete)) return *r;
  }
  if (sauvegardes_) {
    if (auto r = sauvegardes_->repondre(requete)) return *r;
  }
  return defaut_;
}

std::optional<ReponseScriptee> ServiceFactice::repondre_connexion(const RequeteRecue& requete) {
  std::string chemin = sans_requete(requete.cible);
  if (requete.methode == "GET" && chemin == "/auth/discord") {
    // Reading a missing key through [] gives an empty string, so the address is still built.
    auto cles = requete_de(requete.cible);
    std::string retour = "http://127.0.0.1:" + cles["app"] + "/";
    if (identite_.erreur) {
      retour += "?erreur=" + *identite_.erreur + "&nonce=" + cles["nonce"];
    } else {
      std::string code = "code-" + std::to_string(++codes_);
      // The challenge is remembered under the new code ("code-1", "code-2" and so on) until the
      // exchange takes it.
      defis_[code] = cles["defi"];
      retour += "?code=" + code + "&nonce=" + cles["nonce"];
    }
    ReponseScriptee r = ReponseScriptee::brute(302, "", std::nullopt);
    r.en_tetes.emplace_back("Location", retour);
    return r;
  }
  if (requete.methode == "POST" && chemin == "/auth/echange") {
    // Bad JSON gives a discarded value here and not an exception, so it ends in the same 400 as
    // missing or wrongly typed fields.
    auto corps = nlohmann::json::parse(requete.corps, nullptr, false);
    if (!corps.is_object() || !corps.contains("code") || !corps["code"].is_string() || !corps.contains("verifieur") ||
        !corps["verifieur"].is_string())
      return ReponseScriptee::json(400, {{"erreur", "requête d'échange illisible"}});
    auto defi = defis_.find(corps["code"].get<std::string>());
    if (defi == defis_.end()) return ReponseScriptee::json(400, {{"erreur", "code inconnu"}});
    bool juste = defi->second == defi_s256(corps["verifieur"].get<std::string>());
    defis_.erase(defi);  // one use, right or wrong
    if (!juste) return ReponseScriptee::json(400, {{"erreur", "vérifieur refusé"}});
    // The identity is the one set at the time of the exchange, not when the code was given.
    return ReponseScriptee::json(200, {{"jeton", identite_.jeton}, {"pseudo", identite_.pseudo}});
  }
  return std::nullopt;
}

// POST /__faux/connexion {jeton, pseudo, erreur}: the identity the sign-in gives.
// POST /__faux/sur {methode, chemin, reponse}, /__faux/sans {methode, chemin}: a route set, undone; POST /__faux/ensuite, /__faux/defaut {reponse};
// GET /__faux/requetes; POST /__faux/oublier; POST /__faux/dresseur {jeton, pseudo}: who a token
// speaks for in the messages and images the program's fake keeps; POST /__faux/sauvegardes
// {defaut, delai_ms, saves}: the online saves kept per adventure, GET /__faux/sauvegardes: them.
void ServiceFactice::piloter(const std::string& methode, const std::string& chemin, const std::string& corps,
                             std::string& sortie, int& statut) {
  // An empty body counts as an empty object, so GET calls and oublier need none.
  auto lu = nlohmann::json::parse(corps.empty() ? "{}" : corps, nullptr, false);
  if (lu.is_discarded() || !lu.is_object()) {
    statut = 400;
    sortie = R"({"erreur":"script illisible"})";
    return;
  }
  sortie = "{}";
  if (methode == "GET" && chemin == "/__faux/requetes") {
    nlohmann::json liste = nlohmann::json::array();
    // requetes() locks by itself, as do sur, ensuite, par_defaut, connexion and oublier. The mutex
    // is not recursive, so this function locks only in the branches that touch the state directly.
    for (const auto& r : requetes()) liste.push_back(r.en_json());
    // Recorded text can hold bytes that are not UTF-8; by default dump would throw on them, here
    // they are replaced.
    sortie = liste.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else if (methode == "POST" && chemin == "/__faux/sur") {
    sur(lu.value("methode", "GET"), lu.value("chemin", "/"), ReponseScriptee::depuis_json(lu.value("reponse", nlohmann::json::object())));
  } else if (methode == "POST" && chemin == "/__faux/sans") {
    std::lock_guard<std::mutex> garde(verrou_);
    routes_.erase(lu.value("methode", "GET") + " " + lu.value("chemin", "/"));
  } else if (methode == "POST" && chemin == "/__faux/ensuite") {
    ensuite(ReponseScriptee::depuis_json(lu));
  } else if (methode == "POST" && chemin == "/__faux/defaut") {
    par_defaut(ReponseScriptee::depuis_json(lu));
  } else if (methode == "POST" && chemin == "/__faux/connexion") {
    // Starts from the default identity, not the current one: a key left out goes back to its
    // default, and an earlier "erreur" is cleared.
    ConnexionFactice identite;
    identite.jeton = lu.value("jeton", identite.jeton);
    identite.pseudo = lu.value("pseudo", identite.pseudo);
    if (auto e = lu.find("erreur"); e != lu.end() && e->is_string()) identite.erreur = e->get<std::string>();
    connexion(std::move(identite));
  } else if (methode == "POST" && chemin == "/__faux/dresseur" && messagerie_) {
    std::lock_guard<std::mutex> garde(verrou_);
    messagerie_->dresseur(lu.value("jeton", ""), lu.value("pseudo", ""));
  } else if (chemin == "/__faux/sauvegardes" && sauvegardes_) {
    // The fakes have no lock of their own and choisir uses them under this one.
    std::lock_guard<std::mutex> garde(verrou_);
    if (methode == "POST") sauvegardes_->regler(lu);
    else sortie = sauvegardes_->saves().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else if (methode == "POST" && chemin == "/__faux/oublier") {
    oublier();
  } else {
    statut = 404;
    sortie = R"({"erreur":"route de pilotage inconnue"})";
  }
}

}  // namespace hd::faux
