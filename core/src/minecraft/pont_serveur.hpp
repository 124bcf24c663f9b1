// The game bridge: a loopback HTTP server through which the game-side mod and a
// second copy of the program reach the running program.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "application/version.hpp"
#include "commandes/commande.hpp"
#include "outils/http_local.hpp"
#include "minecraft/pont.hpp"

namespace hd {

inline constexpr int kProtocolePont = 1;
inline constexpr unsigned kRequetesPontMax = 8;
// Connections still sending their head, held by the accept thread without a slot; past this the oldest goes.
inline constexpr std::size_t kTetesEnAttenteMax = 64;

// The sending end of one relayed request's one-shot answer.
class EmetteurReponsePage {
 public:
  std::promise<Json> promesse;
};

// What the bridge needs of the running program.
struct ApplicationPont {
  // Sends an event to every listener of the page; false when it could not be sent.
  std::function<bool(const std::string& evenement, const Json& charge)> emettre;
  std::function<void()> mettre_au_premier_plan;
  std::string version{kVersionProgramme};
  std::chrono::milliseconds attente_ouvrir{15000};
  std::chrono::milliseconds attente_catalogue{30000};
  // The whole request, head and body, from its connection: a head not whole by then is dropped,
  // a body gets 400 "corps illisible". Neither holds a slot meanwhile.
  std::chrono::milliseconds attente_requete{1000};
};

// The accept loop; returns when the listener fails. Heads, and the bodies of "ouvrir", are read here
// without waiting: only a whole request takes one of the slots. The hand-off is answered here too.
void ecouter_pont(EcouteurLoopback& serveur, std::shared_ptr<Pont> pont, std::shared_ptr<const ApplicationPont> app);
void repondre_json(ConnexionHttp& connexion, int statut, const Json& valeur, std::vector<EnTeteHttp> en_tetes = {});
std::pair<int, Json> demander_a_la_page(Pont& pont, const ApplicationPont& app, const std::string& action,
                                        Json donnees, std::chrono::milliseconds attente);

struct ReponsePont {
  int statut;
  Json corps;
  std::vector<EnTeteHttp> en_tetes = {};
};

// A request that passed the checks: the route it names, and for the hand-off the challenge it proved.
struct RoutePont {
  enum class Quoi { statut, catalogue, premier_plan, ouvrir } quoi;
  const std::string* defi = nullptr;  // points into the request
};
using AdmissionPont = std::variant<ReponsePont, RoutePont>;

// A request whose head the accept thread read and checked, with what the checks decided.
struct RequeteAdmise {
  std::unique_ptr<ConnexionHttp> connexion;
  RequeteHttp requete;
  AdmissionPont admission;
};
// Body of a request thread: the answer to what the accept thread admitted, then its slot given back.
void servir_requete_pont(RequeteAdmise requete, Pont& pont, const ApplicationPont& app);

// The checks of a request's head (peer, Host, Origin, token or the hand-off's proof) and its route;
// the refusal otherwise. Bytes only: the head is read by the caller.
AdmissionPont admettre_requete_pont(const RequeteHttp& requete, const sockaddr_storage& pair, Pont& pont);
// "Expect: 100-continue", which the "ouvrir" route answers before it reads the body.
bool attend_continuer(const RequeteHttp& requete);
// The reply of an admitted route, but for "ouvrir", whose body the caller reads and hands to repondre_ouverture.
ReponsePont repondre_route(const RoutePont& route, Pont& pont, const ApplicationPont& app);
ReponsePont repondre_ouverture(std::string_view corps, Pont& pont, const ApplicationPont& app);

// Validators of an "ouvrir" request: the validated value, or the failure message.
using Validation = std::variant<Json, std::string>;
Validation valider_ouverture(std::string_view corps);
Validation lire_generations(const Json* liste);
Validation lire_liste_textes(const Json& corps, const std::string& cle, std::size_t limite);

// The page's two commands of the bridge.
bool pont_minecraft_pret(Pont& pont);
bool pont_minecraft_reponse(Pont& pont, std::uint64_t id, Json reponse);

// The hand-off of a second start never sends the token: whoever listens on a stale port must learn
// nothing. Each side proves it knows the token by a MAC of the caller's fresh challenge.
inline constexpr std::string_view kEnTeteDefi = "X-HatcheryDen-Defi";
inline constexpr std::string_view kEnTetePreuve = "X-HatcheryDen-Preuve";
inline constexpr std::size_t kDefiMax = 128;
std::string preuve_de_l_appelant(const std::string& jeton, std::string_view defi);
std::string preuve_de_la_copie(const std::string& jeton, std::string_view defi);

// Pretty JSON with sorted keys; empty text on success, else the system's error text.
std::string ecrire_decouverte(const std::filesystem::path& dossier, std::uint16_t port, const std::string& jeton,
                              const std::string& version);

// At a clean exit, while the discovery file is still this copy's (its token and its process):
// rewrites it with what lets the game start the program again (its executable, protocol and
// version) and no port, token or process, so that nobody who takes the port next is taken for the
// program. Any other file, or none, stays as it is. The system's error text when the rewrite failed.
std::optional<std::string> eteindre_decouverte(const std::filesystem::path& dossier, const std::string& jeton);

struct PortsPont {
  std::uint16_t premier = kPremierPortPont, dernier = kDernierPortPont;
};

// Binds, stores the port, writes the discovery file and starts the accept thread.
// Each failure is one line on `erreurs`; none stops the program.
void demarrer_pont(std::shared_ptr<Pont> pont, std::shared_ptr<const ApplicationPont> app,
                   const std::filesystem::path& dossier, std::ostream& erreurs, PortsPont ports = {});

}  // namespace hd
