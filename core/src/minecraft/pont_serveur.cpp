/*
 * Serves a small HTTP interface on the loopback address. One thread polls the listener and the
 * connections still sending, checks each head once it is whole, then answers on the spot or hands
 * the request to a pool of detached threads. Those threads answer from local state, or relay the
 * request to the page under a numeric id and block until pont_minecraft_reponse brings the answer
 * for that id or the wait runs out. Pont holds what the threads share: slots in use, pending
 * replies, port and ready flag. The port must be stored before listening starts, because the Host
 * check compares against it.
 */
#include "minecraft/pont_serveur.hpp"

#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "outils/dossiers.hpp"
#include "outils/erreur_systeme.hpp"
#include "minecraft/instance_ouverte.hpp"
#include "outils/base64.hpp"
#include "outils/mac.hpp"
#include "outils/utf8.hpp"
#include "outils/lecture_json.hpp"

namespace hd {
namespace {

// Reads are given kCorpsMax + 1, one byte more than repondre_ouverture accepts, so that a body
// over the limit can be told from one exactly at it.
constexpr std::size_t kCorpsMax = 8192;
// Counts the values of one list, not of the whole request.
constexpr std::size_t kValeursMax = 24;

// Linux keeps 15 bytes of a thread's name.
void nommer_fil(const char* nom) {
  // Zero-filled, and at most 15 bytes are copied, so the final NUL stays: "pont-minecraft-requete"
  // becomes "pont-minecraft-", while "pont-minecraft" (14) fits whole. pthread_setname_np refuses
  // a longer name instead of cutting it.
  char court[16] = {};
  std::memcpy(court, nom, std::min(std::strlen(nom), sizeof court - 1));
  pthread_setname_np(pthread_self(), court);
}

Json erreur(const char* texte) { return Json{{"erreur", texte}}; }

bool hote_valide(const std::string& hote, std::uint16_t port) {
  for (std::string attendu : {"127.0.0.1:" + std::to_string(port), "localhost:" + std::to_string(port)}) {
    if (egal_sans_casse(hote, attendu)) return true;
  }
  return false;
}

// The prefix `sens` keeps the two directions apart: the same challenge gives a different MAC for
// the caller and for the copy.
std::string mac_du_defi(std::string_view sens, const std::string& jeton, std::string_view defi) {
  return encoder_base64url(hmac_sha256(jeton, std::string(sens) + std::string(defi)));
}

// A missing header arrives as a null pointer and counts as a wrong token.
bool jeton_valide(const std::string* recu, const std::string& jeton) {
  return recu && egal_en_temps_constant(*recu, jeton);
}

// A second start proves it read our token without sending it; nullptr when it did not.
const std::string* defi_prouve(const RequeteHttp& requete, const std::string& jeton) {
  const std::string* defi = requete.en_tete(kEnTeteDefi);
  const std::string* preuve = requete.en_tete(kEnTetePreuve);
  // An empty challenge is refused because its proof would be the same every time. The pointer
  // returned points into `requete` and is good only as long as that request is.
  if (!defi || !preuve || defi->empty() || defi->size() > kDefiMax) return nullptr;
  return egal_en_temps_constant(*preuve, preuve_de_l_appelant(jeton, *defi)) ? defi : nullptr;
}

// Gives 0 when the lock yields nothing or no port is stored yet; the Host check then looks for
// ":0".
std::uint16_t port_lu(Pont& pont) {
  auto port = pont.port.lire();
  return port && **port ? ***port : 0;
}

// Between 1 and 80 bytes of lower-case ASCII letters, digits and hyphens, with no normalising:
// "mr-mime" passes, "Mr-Mime" does not.
bool cle_pokemon_valide(const Json& cle) {
  if (!cle.is_string()) return false;
  const auto& texte = cle.get_ref<const std::string&>();
  if (texte.empty() || texte.size() > 80) return false;
  for (char c : texte) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9, where only C3
// counts, so the result is 1.
std::size_t longueur_caracteres(const std::string& texte) {
  std::size_t n = 0;
  for (unsigned char c : texte) n += (c & 0xC0) != 0x80;
  return n;
}

std::string rogner_blancs(const std::string& texte) {
  // Unicode white space as well as ASCII: trimming follows the characters, not bytes.
  static const char* kBlancs[] = {" ", "\t", "\n", "\v", "\f", "\r", "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80",
                                  "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84",
                                  "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89",
                                  "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
                                  "\xE3\x80\x80"};
  std::string_view s = texte;
  // A pass removes at most one blank of each kind from each end, so passes repeat until one
  // changes nothing. "\t\t x" loses a tab, then the other tab, then the space, and a fourth pass
  // stops. Each entry begins with an ASCII or lead byte, so a match at the end of valid UTF-8
  // cannot cut a character in two.
  for (bool change = true; change;) {
    change = false;
    for (std::string_view b : kBlancs) {
      if (s.starts_with(b)) s.remove_prefix(b.size()), change = true;
      if (s.ends_with(b)) s.remove_suffix(b.size()), change = true;
    }
  }
  return std::string(s);
}

}  // namespace

// What defi_prouve expects from a second start. The label must differ from the one below, or a
// listener could send the caller's own proof back as if it were its answer.
std::string preuve_de_l_appelant(const std::string& jeton, std::string_view defi) {
  return mac_du_defi("hatcheryden appelant\n", jeton, defi);
}

// Sent back by repondre_route, so that the caller can check that the process on the port knows the
// token too.
std::string preuve_de_la_copie(const std::string& jeton, std::string_view defi) {
  return mac_du_defi("hatcheryden copie\n", jeton, defi);
}

// The two fixed headers go in front of those the caller passes.
void repondre_json(ConnexionHttp& connexion, int statut, const Json& valeur, std::vector<EnTeteHttp> en_tetes) {
  en_tetes.insert(en_tetes.begin(),
                  {{"Content-Type", "application/json; charset=utf-8"}, {"Cache-Control", "no-store"}});
  // Compact output. The `replace` handler matters: the default one throws on invalid UTF-8, and no
  // reply would go out.
  connexion.repondre(statut, en_tetes, valeur.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A null pointer stands for an absent key and gives an empty list; a JSON null is present but not
// an array, so it is refused. Order and duplicates are kept.
Validation lire_generations(const Json* liste) {
  if (!liste) return Json::array();
  if (!liste->is_array()) return std::string("generations : liste attendue");
  if (liste->size() > kValeursMax) return std::string("generations : trop de valeurs");
  Json sortie = Json::array();
  for (const auto& v : *liste) {
    // Only numbers stored as integers pass: 3 is accepted, 3.0 is not.
    if (!v.is_number_integer() || v.is_number_float()) return std::string("generations : valeur invalide");
    // Each number is compared in the type it is stored in. Read as signed, a huge unsigned value
    // could turn negative; read as unsigned, -1 would become huge. The accepted range is 1 to 20,
    // both included.
    if (v.is_number_unsigned() ? (v.get<std::uint64_t>() < 1 || v.get<std::uint64_t>() > 20)
                               : (v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > 20)) {
      return std::string("generations : valeur invalide");
    }
    sortie.push_back(v.get<std::uint64_t>());
  }
  return sortie;
}

// An absent key gives an empty list. One bad value refuses the whole list, and the message starts
// with the key's name.
Validation lire_liste_textes(const Json& corps, const std::string& cle, std::size_t limite) {
  auto it = corps.find(cle);
  if (it == corps.end()) return Json::array();
  if (!it->is_array()) return cle + " : liste attendue";
  if (it->size() > kValeursMax) return cle + " : trop de valeurs";
  Json sortie = Json::array();
  for (const auto& v : *it) {
    if (!v.is_string()) return cle + " : valeur invalide";
    const auto& texte = v.get_ref<const std::string&>();
    std::string rogne = rogner_blancs(texte);
    // The blank test uses the trimmed text but the length test uses the text as received: with a
    // limit of 40, 39 letters between two spaces make 41 characters and are refused, though only
    // 39 would be stored.
    if (rogne.empty() || longueur_caracteres(texte) > limite) return cle + " : valeur invalide";
    sortie.push_back(std::move(rogne));
  }
  return sortie;
}

// The result is built anew from checked fields, so an unknown key in the request never reaches the
// page. The first failure ends the validation and its message becomes the 400 reply.
Validation valider_ouverture(std::string_view octets) {
  Json corps = lire_json_ou_rien(octets);
  if (corps.is_discarded()) return std::string("JSON invalide");
  auto cible = corps.is_object() ? corps.find("cible") : corps.end();
  if (!corps.is_object() || cible == corps.end() || !cible->is_string()) return std::string("cible inconnue");
  const auto& nom = cible->get_ref<const std::string&>();
  if (nom == "accueil") return Json{{"cible", "accueil"}};
  if (nom == "pokemon") {
    auto cle = corps.find("cle");
    if (cle == corps.end() || !cle_pokemon_valide(*cle)) return std::string("clé de Pokémon invalide");
    return Json{{"cible", "pokemon"}, {"cle", *cle}};
  }
  if (nom != "filtres") return std::string("cible inconnue");
  auto g = corps.find("generations");
  Validation generations = lire_generations(g == corps.end() ? nullptr : &*g);
  if (auto* e = std::get_if<std::string>(&generations)) return *e;
  Json donnees{{"cible", "filtres"}, {"generations", std::get<Json>(generations)}};
  // Key and longest text, in characters. The page receives all the lists even when the request
  // names none: {"cible":"filtres"} gives generations, lieux, raretes and types, each as [].
  for (auto [cle, limite] : {std::pair<const char*, std::size_t>{"lieux", 80}, {"raretes", 40}, {"types", 40}}) {
    Validation liste = lire_liste_textes(corps, cle, limite);
    if (auto* e = std::get_if<std::string>(&liste)) return *e;
    donnees[cle] = std::get<Json>(liste);
  }
  return donnees;
}

// Turns an event sent to the page into a blocking call: 503 before the page is ready, 500 when the
// pending map cannot be locked, 504 when sending fails or no answer comes, else 200 with the
// page's JSON. It holds its thread for up to `attente`, so it must not run on the accept thread.
std::pair<int, Json> demander_a_la_page(Pont& pont, const ApplicationPont& app, const std::string& action,
                                        Json donnees, std::chrono::milliseconds attente) {
  if (!pont.page_prete.load()) return {503, erreur("demarrage")};
  std::uint64_t id = pont.prochain_id.fetch_add(1);
  auto envoi = std::make_shared<EmetteurReponsePage>();
  std::future<Json> reception = envoi->promesse.get_future();
  {
    // Registered before the event goes out, because the page may answer before `emettre` returns.
    // The lock ends with this block: pont_minecraft_reponse needs it while this thread waits.
    auto en_attente = pont.en_attente.prendre();
    if (!en_attente) return {500, erreur("interne")};
    (**en_attente)[id] = std::move(envoi);
  }
  // An `emettre` that is not set counts as a failed send, and the wait below is skipped.
  bool emis = app.emettre && app.emettre("pont-minecraft", Json{{"action", action}, {"donnees", std::move(donnees)}, {"id", id}});
  std::optional<Json> reponse;
  if (emis && reception.wait_for(attente) == std::future_status::ready) {
    try {
      reponse = reception.get();
    } catch (const std::future_error&) {
      // the sending end was dropped
    }
  }
  // After a timeout or a failed send this removes the abandoned entry, so a late answer finds no
  // id and is turned down. After a normal answer the entry is already gone and this does nothing.
  if (auto en_attente = pont.en_attente.prendre()) (**en_attente).erase(id);
  if (!reponse) return {504, erreur("delai")};
  return {200, std::move(*reponse)};
}

// The order decides what a caller learns: an unknown path without a valid token gets 403, and 404
// is given only past the token check.
AdmissionPont admettre_requete_pont(const RequeteHttp& requete, const sockaddr_storage& pair, Pont& pont) {
  auto refus = [](int statut, Json corps) { return AdmissionPont{ReponsePont{statut, std::move(corps)}}; };
  if (!pair_loopback(pair)) return refus(403, erreur("interdit"));
  const std::string* hote = requete.en_tete("Host");
  if (!hote || !hote_valide(*hote, port_lu(pont))) return refus(403, erreur("interdit"));
  // Browsers send Origin with POST and CORS requests. Its presence is enough to refuse, whatever
  // its value.
  if (requete.en_tete("Origin")) return refus(403, erreur("interdit"));
  const std::string& methode = requete.methode;
  std::string_view chemin = requete.chemin();
  bool premier_plan = methode == "POST" && chemin == "/minecraft/premier-plan";
  // Only the hand-off may replace the token with a proof. The token header is accepted there too,
  // and then no challenge is kept.
  const std::string* defi = premier_plan ? defi_prouve(requete, pont.jeton) : nullptr;
  if (!defi && !jeton_valide(requete.en_tete("X-HatcheryDen-Jeton"), pont.jeton)) {
    // Names the program, so that a client can tell a running copy with another token from an
    // unrelated server on the same port.
    return refus(403, Json{{"app", "hatcheryden"}, {"erreur", "jeton"}});
  }
  if (methode == "GET" && chemin == "/minecraft/statut") return RoutePont{RoutePont::Quoi::statut};
  if (methode == "GET" && chemin == "/minecraft/catalogue") return RoutePont{RoutePont::Quoi::catalogue};
  if (premier_plan) return RoutePont{RoutePont::Quoi::premier_plan, defi};
  if (methode == "POST" && chemin == "/minecraft/ouvrir") return RoutePont{RoutePont::Quoi::ouvrir};
  return refus(404, erreur("inconnu"));
}

bool attend_continuer(const RequeteHttp& requete) {
  const std::string* attente = requete.en_tete("Expect");
  return attente && egal_sans_casse(*attente, "100-continue");
}

ReponsePont repondre_ouverture(std::string_view corps, Pont& pont, const ApplicationPont& app) {
  if (corps.size() > kCorpsMax) return ReponsePont{400, erreur("corps trop long")};
  Validation donnees = valider_ouverture(corps);
  if (auto* e = std::get_if<std::string>(&donnees)) return ReponsePont{400, Json{{"erreur", *e}}};
  // Comes after validation, so a malformed request does not raise the window; it comes before the
  // page is asked, so the window is raised even if the reply is then 503 or 504.
  if (app.mettre_au_premier_plan) app.mettre_au_premier_plan();
  auto [statut, reponse] = demander_a_la_page(pont, app, "ouvrir", std::get<Json>(std::move(donnees)), app.attente_ouvrir);
  return ReponsePont{statut, std::move(reponse)};
}

ReponsePont repondre_route(const RoutePont& route, Pont& pont, const ApplicationPont& app) {
  switch (route.quoi) {
    // Does not ask the page, so it answers at once, with `pret` false until the page has reported
    // in.
    case RoutePont::Quoi::statut:
      return ReponsePont{200, Json{{"app", "hatcheryden"}, {"pret", pont.page_prete.load()},
                                   {"protocole", kProtocolePont}, {"version", app.version}}};
    case RoutePont::Quoi::catalogue: {
      auto [statut, corps] = demander_a_la_page(pont, app, "catalogue", Json::object(), app.attente_catalogue);
      return ReponsePont{statut, std::move(corps)};
    }
    case RoutePont::Quoi::premier_plan: {
      if (app.mettre_au_premier_plan) app.mettre_au_premier_plan();
      std::vector<EnTeteHttp> preuve;
      // A caller admitted by the token gave no challenge, so it gets no proof back.
      if (route.defi) preuve.push_back({std::string(kEnTetePreuve), preuve_de_la_copie(pont.jeton, *route.defi)});
      return ReponsePont{200, Json{{"ok", true}}, std::move(preuve)};
    }
    case RoutePont::Quoi::ouvrir:
      break;
  }
  return ReponsePont{500, erreur("interne")};  // the body is read by the caller
}

namespace {

// The reply of a request whose head was read and checked: the refusal, or its route's answer.
ReponsePont reponse_admise(ConnexionHttp& connexion, const RequeteHttp& requete, AdmissionPont admission, Pont& pont,
                           const ApplicationPont& app) {
  if (auto* refus = std::get_if<ReponsePont>(&admission)) return std::move(*refus);
  const RoutePont& route = std::get<RoutePont>(admission);
  if (route.quoi != RoutePont::Quoi::ouvrir) return repondre_route(route, pont, app);
  // The accept loop lets an "ouvrir" through only once recevoir_corps_sans_attendre has reported
  // the body in.
  auto corps = connexion.lire_corps(requete, kCorpsMax + 1);
  if (!corps) return ReponsePont{400, erreur("corps illisible")};
  return repondre_ouverture(*corps, pont, app);
}

// A parked request thread that has had nothing to do for this long ends.
constexpr auto kRepitFil = std::chrono::seconds(30);

// The request threads, kept once their request is answered and woken for the next one: under load
// a new thread waits for a processor far longer than a parked one that is woken.
class FilsDeRequete : public std::enable_shared_from_this<FilsDeRequete> {
 public:
  using Service = std::function<void(RequeteAdmise)>;
  // The object must be owned by a shared_ptr, since confier calls shared_from_this.
  explicit FilsDeRequete(Service servir) : servir_(std::move(servir)) {}

  // To a parked thread, or to a new one; false when no thread could be started.
  bool confier(RequeteAdmise requete) {
    {
      std::lock_guard<std::mutex> g(verrou_);
      // `libres_` still counts threads that were signalled but have not woken, so it is compared
      // with the requests already queued for them. With 2 parked and 1 queued, one thread is left
      // and the request is queued; with 2 and 2, a new thread is started.
      if (libres_ > file_.size()) {
        file_.push_back(std::move(requete));
        signal_.notify_one();
        return true;
      }
    }
    try {
      // The detached thread holds a reference to the pool, which therefore outlives ecouter_pont
      // while any request thread runs.
      std::thread([soi = shared_from_this(), r = std::move(requete)]() mutable { soi->tourner(std::move(r)); })
          .detach();
      return true;
    } catch (const std::system_error&) {
      // The request was moved into the thread's closure and is destroyed with it, so the caller
      // can no longer reply; it only gives the slot back.
      return false;
    }
  }

  // Parked threads end; requests already handed over are still served.
  void fermer() {
    std::lock_guard<std::mutex> g(verrou_);
    ferme_ = true;
    signal_.notify_all();
  }

 private:
  // A new thread gets its first request as the argument and later ones from the queue.
  void tourner(RequeteAdmise requete) {
    nommer_fil("pont-minecraft-requete");
    for (;;) {
      servir_(std::move(requete));
      std::unique_lock<std::mutex> g(verrou_);
      ++libres_;
      // The predicate ignores spurious wake-ups. Once the pool is closed it is already true, so a
      // thread finishing its work does not park.
      signal_.wait_for(g, kRepitFil, [&] { return ferme_ || !file_.empty(); });
      --libres_;
      // Tests the queue and not how the wait ended: a request queued just as the wait timed out,
      // or before closing, is still served. Confier reads `libres_` under this same lock, so it
      // cannot count on a thread that has decided to leave.
      if (file_.empty()) return;
      requete = std::move(file_.front());
      file_.pop_front();
    }
  }

  // One callable for all the threads, run by several at once without the lock.
  const Service servir_;
  std::mutex verrou_;
  std::condition_variable signal_;
  std::deque<RequeteAdmise> file_;
  std::size_t libres_ = 0;
  bool ferme_ = false;
};

}  // namespace

void servir_requete_pont(RequeteAdmise requete, Pont& pont, const ApplicationPont& app) {
  // The slot is given back just before the reply goes out: a client that has its answer and
  // asks again at once is never refused for a slot its last request still held.
  bool rendue = false;
  auto rendre = [&] {
    // The flag makes the release happen once per request; a second subtraction could wrap the
    // unsigned counter and make every later request look over the limit.
    if (!std::exchange(rendue, true)) pont.en_cours.fetch_sub(1);
  };
  try {
    ReponsePont reponse =
        reponse_admise(*requete.connexion, requete.requete, std::move(requete.admission), pont, app);
    rendre();
    repondre_json(*requete.connexion, reponse.statut, reponse.corps, std::move(reponse.en_tetes));
  } catch (...) {
    // a request never takes the bridge down
  }
  // Does nothing after a normal reply; it gives the slot back when an exception came before the
  // first release.
  rendre();
}

namespace {

using Horloge = std::chrono::steady_clock;

// A refused client may still be sending: read and dropped until it closes, so that it gets its
// reply rather than a reset, within these bounds.
constexpr auto kAttenteFermeture = std::chrono::seconds(1);
// 1 MiB in total for one connection, counted across all its reads.
constexpr std::size_t kJetesMax = 1 << 20;

// A connection held by the accept thread. It moves from reading its head to waiting for a body
// (`corps_attendu`) or to being drained (`refusee`). A null `connexion` means it was closed or
// handed over, and the entry is removed at the end of the pass.
struct EnAttente {
  std::unique_ptr<ConnexionHttp> connexion;
  // First the deadline of the whole request; repondre_ici replaces it with the shorter one for
  // draining.
  Horloge::time_point limite;
  bool refusee = false;  // answered here: what it still sends is dropped
  std::size_t jetes = 0;
  // Once the head is whole: the request and what its checks decided, handed on with it.
  RequeteHttp requete;
  AdmissionPont admission;
  // An "ouvrir" whose body is still coming: it takes a slot only once the body is in.
  bool corps_attendu = false;
};

// True when the refused client has closed, or its bounds are reached.
bool fini_de_jeter(EnAttente& e) {
  char bloc[4096];
  for (;;) {
    ssize_t n = ::recv(e.connexion->descripteur(), bloc, sizeof bloc, MSG_DONTWAIT);
    if (n > 0) {
      if ((e.jetes += std::size_t(n)) > kJetesMax) return true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 is the peer's close and gives true, as does a real error. Only "nothing more
    // for now" gives false and keeps the connection.
    return !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
  }
}

// Replies from the accept thread and starts draining. Despite its name, `refusee` is also set
// after the hand-off's 200.
void repondre_ici(EnAttente& e, const ReponsePont& reponse) {
  repondre_json(*e.connexion, reponse.statut, reponse.corps, reponse.en_tetes);
  e.refusee = true;
  e.limite = Horloge::now() + kAttenteFermeture;
}

void refuser(EnAttente& e, int statut, const char* texte) { repondre_ici(e, ReponsePont{statut, erreur(texte)}); }

}  // namespace

void ecouter_pont(EcouteurLoopback& serveur, std::shared_ptr<Pont> pont, std::shared_ptr<const ApplicationPont> app) {
  // The callable owns its references to `pont` and `app`, so threads still at work after this
  // function returns keep both alive.
  auto fils = std::make_shared<FilsDeRequete>(
      [pont, app](RequeteAdmise r) { servir_requete_pont(std::move(r), *pont, *app); });
  // Admission comes before any check: the ninth is refused whoever sent it. The checks' verdict
  // goes with the request: its thread answers it and decides nothing again.
  auto admettre = [&](EnAttente& e) {
    // Takes the slot first, then looks at the count before it: 7 makes this the eighth and it goes
    // on, 8 makes it the ninth and the slot is returned.
    if (pont->en_cours.fetch_add(1) >= kRequetesPontMax) {
      pont->en_cours.fetch_sub(1);
      refuser(e, 503, "occupe");
    } else if (!fils->confier({std::move(e.connexion), std::move(e.requete), std::move(e.admission)})) {
      // No thread will run servir_requete_pont, so the slot is given back here. The connection has
      // already left the entry, which the sweep then removes.
      pont->en_cours.fetch_sub(1);
    }
  };
  auto tete_complete = [&](EnAttente& e) {
    e.requete = *e.connexion->lire_tete();  // whole: returned at once
    // The verdict may point into the request, so the request is put in its entry before it is
    // checked.
    e.admission = admettre_requete_pont(e.requete, e.connexion->pair(), *pont);
    auto* route = std::get_if<RoutePont>(&e.admission);
    // The hand-off waits for nothing: answered here, so a second start is answered whatever the
    // slots hold.
    if (route && route->quoi == RoutePont::Quoi::premier_plan) return repondre_ici(e, repondre_route(*route, *pont, *app));
    // A body trickling in holds no slot; it has the rest of the request's time to arrive.
    if (route && route->quoi == RoutePont::Quoi::ouvrir) {
      // Must come before the body is awaited: a client that sent Expect may hold its body back
      // until it gets this.
      if (attend_continuer(e.requete)) e.connexion->envoyer_continuer();
      if (!e.connexion->recevoir_corps_sans_attendre(e.requete, kCorpsMax + 1)) {
        e.corps_attendu = true;
        return;
      }
    }
    admettre(e);
  };
  // Kept in order of arrival, so the front is the oldest.
  std::deque<EnAttente> attente;
  std::vector<pollfd> sondes;
  for (;;) {
    // Rebuilt on each turn: the listener is at index 0 and connection i at i + 1.
    sondes.assign(1, pollfd{serveur.descripteur(), POLLIN, 0});
    auto prochaine = Horloge::time_point::max();
    for (const auto& e : attente) {
      sondes.push_back({e.connexion->descripteur(), POLLIN, 0});
      prochaine = std::min(prochaine, e.limite);
    }
    // With no connection held there is no deadline, and poll waits for the listener alone.
    int delai = -1;
    if (prochaine != Horloge::time_point::max()) {
      // Rounded up: 0.4 ms cut down to 0 would make poll return at once, again and again, until
      // the deadline.
      auto reste = std::chrono::ceil<std::chrono::milliseconds>(prochaine - Horloge::now()).count();
      // A deadline already past gives a negative number, which poll would take as "wait forever";
      // it becomes 0.
      delai = int(std::clamp<long long>(reste, 0, 60000));
    }
    if (::poll(sondes.data(), sondes.size(), delai) < 0 && errno != EINTR) return fils->fermer();

    auto maintenant = Horloge::now();
    std::size_t n = attente.size();  // those accepted below have no entry in `sondes` yet
    for (std::size_t i = 0; i < n; ++i) {
      EnAttente& e = attente[i];
      // Any event counts, including the hang-ups and errors poll reports unasked, so that the next
      // read discovers the close.
      bool lisible = sondes[i + 1].revents != 0;
      if (e.refusee) {
        // Only the pointer is cleared here. Removing the entry now would shift the others away
        // from their index in `sondes`.
        if ((lisible && fini_de_jeter(e)) || maintenant >= e.limite) e.connexion.reset();
        continue;
      }
      if (e.corps_attendu) {
        // The body is tried before the deadline, so one that completes in the same pass is still
        // admitted.
        if (lisible && e.connexion->recevoir_corps_sans_attendre(e.requete, kCorpsMax + 1)) admettre(e);
        else if (maintenant >= e.limite) refuser(e, 400, "corps illisible");
        continue;
      }
      // A silent connection is treated as incomplete, which leads to its deadline check.
      switch (lisible ? e.connexion->recevoir_tete_sans_attendre() : TeteHttp::Etat::incomplete) {
        case TeteHttp::Etat::incomplete:
          // A head that is late is closed without a reply, unlike a late body, which gets a 400.
          if (maintenant >= e.limite) e.connexion.reset();
          break;
        case TeteHttp::Etat::trop_longue:
          refuser(e, 431, "tete trop longue");
          break;
        case TeteHttp::Etat::malformee:
          e.connexion.reset();
          break;
        case TeteHttp::Etat::complete:
          tete_complete(e);
          break;
      }
    }
    std::erase_if(attente, [](const EnAttente& e) { return !e.connexion; });

    if (sondes[0].revents != 0) {
      // Takes every connection waiting, until the listener has no more to give.
      for (;;) {
        bool ferme = false;
        std::unique_ptr<ConnexionHttp> connexion = serveur.accepter_sans_attendre(ferme);
        if (ferme) return fils->fermer();
        if (!connexion) break;
        // Makes room by dropping the oldest entry, whatever its stage, without a reply.
        if (attente.size() >= kTetesEnAttenteMax) attente.pop_front();
        EnAttente nouvelle;
        nouvelle.connexion = std::move(connexion);
        nouvelle.limite = Horloge::now() + app->attente_requete;
        attente.push_back(std::move(nouvelle));
      }
    }
  }
}

// May be called again, for instance after a page reload: the flag stays set and the result is
// still true.
bool pont_minecraft_pret(Pont& pont) {
  pont.page_prete.exchange(true);
  return true;
}

bool pont_minecraft_reponse(Pont& pont, std::uint64_t id, Json reponse) {
  std::shared_ptr<EmetteurReponsePage> envoi;
  {
    auto en_attente = pont.en_attente.prendre();
    if (!en_attente) return false;
    auto it = (**en_attente).find(id);
    // The id was never given, was already answered, or its request has given up waiting.
    if (it == (**en_attente).end()) return false;
    envoi = std::move(it->second);
    (**en_attente).erase(it);
  }
  try {
    // Done outside the lock, since the woken request thread takes that lock to clear its entry.
    envoi->promesse.set_value(std::move(reponse));
  } catch (const std::future_error&) {
    return false;
  }
  return true;
}

std::string ecrire_decouverte(const std::filesystem::path& dossier, std::uint16_t port, const std::string& jeton,
                              const std::string& version) {
  if (dossier.empty()) return "dossier des données de l'utilisateur introuvable";
  // Its owner could swap the file for one that sends the game anywhere.
  if (auto refus = dossier_douteux(dossier)) return *refus;
  if (auto echec = creer_dossier_prive(dossier)) return *echec;
  std::string exe;
  char tampon[4096];
  ssize_t n = ::readlink("/proc/self/exe", tampon, sizeof tampon);
  // readlink adds no NUL and cuts a long path without saying so. A full buffer is therefore
  // treated as cut, and `exe` stays empty rather than wrong.
  if (n > 0 && std::size_t(n) < sizeof tampon) exe = utf8_avec_remplacement(std::string_view(tampon, std::size_t(n)));
  Json fichier = Json::object();  // sorted keys: exe, jeton, pid, port, protocole, version
  fichier["version"] = version;
  fichier["protocole"] = kProtocolePont;
  fichier["port"] = port;
  fichier["pid"] = std::uint32_t(::getpid());
  fichier["jeton"] = jeton;
  fichier["exe"] = exe;
  // 0600: it holds the token.
  auto echec = ecrire_fichier_atomique(dossier / "pont-minecraft.json",
                                       fichier.dump(2, ' ', false, Json::error_handler_t::replace), 0600);
  return echec.value_or(std::string());
}

// No value covers both a successful rewrite and a file left alone; only a failed write gives a
// text.
std::optional<std::string> eteindre_decouverte(const std::filesystem::path& dossier, const std::string& jeton) {
  if (dossier.empty() || jeton.empty()) return std::nullopt;
  const auto fichier = dossier / "pont-minecraft.json";
  auto texte = lire_fichier_regulier(fichier, kDecouverteMax);
  if (!texte) return std::nullopt;
  Json lu = lire_json_ou_rien(*texte);
  // The object test comes first because `value` throws on anything else. A missing key reads as
  // null, which equals neither the token nor the process id.
  if (!lu.is_object() || lu.value("jeton", Json()) != Json(jeton) || lu.value("pid", Json()) != Json(std::uint32_t(::getpid())))
    return std::nullopt;
  // The executable written at start: the path this copy was started by, even if it has since been
  // replaced by an update.
  for (const char* adresse : {"jeton", "pid", "port"}) lu.erase(adresse);
  return ecrire_fichier_atomique(fichier, lu.dump(2, ' ', false, Json::error_handler_t::replace), 0600);
}

// Only a missing token or port ends the start early. If the discovery file cannot be written, the
// failure is reported and the server still listens.
void demarrer_pont(std::shared_ptr<Pont> pont, std::shared_ptr<const ApplicationPont> app,
                   const std::filesystem::path& dossier, std::ostream& erreurs, PortsPont ports) {
  // The line for standard error, and the player's words for the Minecraft settings.
  auto en_panne = [&](const std::string& ligne, std::string texte) {
    erreurs << ligne << "\n";
    if (auto panne = pont->panne.prendre()) **panne = std::move(texte);
  };
  if (pont->jeton.empty()) {
    return en_panne("pont Minecraft : pas d'aléa pour le jeton, pont fermé",
                    "Minecraft ne peut pas joindre HatcheryDen : le système n'a pas fourni d'aléa pour protéger le lien.");
  }
  // Shared, because the detached thread needs the listener after this function has returned.
  std::shared_ptr<EcouteurLoopback> serveur = EcouteurLoopback::lier_premier_libre(ports.premier, ports.dernier);
  if (!serveur) {
    const std::string entre = std::to_string(ports.premier) + " et " + std::to_string(ports.dernier);
    return en_panne("pont Minecraft : aucun port libre entre " + entre,
                    "Minecraft ne peut pas joindre HatcheryDen : aucun port libre entre " + entre +
                        " (d'autres programmes les occupent).");
  }
  // Stored before the thread starts, so the first Host check already sees the real port.
  if (auto port = pont->port.prendre()) **port = serveur->port();
  std::string echec = ecrire_decouverte(dossier, serveur->port(), pont->jeton, app->version);
  if (!echec.empty()) {
    en_panne("pont Minecraft : fichier de découverte non écrit : " + echec,
             "Minecraft ne trouvera pas HatcheryDen : le fichier " + (dossier / "pont-minecraft.json").string() +
                 " n'a pas pu être écrit (" + echec + ").");
  }
  try {
    // Everything is captured by value: the thread is detached and nothing here waits for it.
    std::thread([serveur, pont, app] {
      nommer_fil("pont-minecraft");
      ecouter_pont(*serveur, pont, app);
    }).detach();
  } catch (const std::system_error& e) {
    en_panne(std::string("pont Minecraft : fil d'écoute non lancé : ") + texte_exception(e),
             "Minecraft ne peut pas joindre HatcheryDen : le pont n'a pas pu démarrer (" + texte_exception(e) + ").");
  }
}

}  // namespace hd
