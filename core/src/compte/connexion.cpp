/*
 * Signs an account in through the browser, and out again. connecter runs the steps in order on the
 * calling thread and stops at the first failure: listener, random verifier and nonce, browser,
 * wait, exchange, save. During the wait, accueillir accepts connections on a second thread and
 * servir_connexion answers each on its own; they report through one Attente, which lives on
 * attendre_retour's stack, so all of them are joined before it returns. Across attempts, the
 * counter derniere_connexion decides which one may still store its session.
 */
#include "compte/connexion.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <list>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "outils/aleatoire.hpp"
#include "outils/base64.hpp"
#include "service/client_http.hpp"
#include "outils/empreinte.hpp"
#include "outils/dossiers.hpp"
#include "outils/envoi_socket.hpp"
#include "outils/erreur_systeme.hpp"
#include "outils/navigateur.hpp"
#include "service/requete_api.hpp"
#include "compte/retour_navigateur.hpp"
#include "compte/session.hpp"
#include "outils/lecture_json.hpp"

namespace hd {
namespace {

// What the connection threads of one wait share with it.
struct Attente {
  // Held for each access to the fields below, by the waiting thread, the accepting one and those
  // that serve.
  std::mutex verrou;
  std::condition_variable changement;
  std::optional<Resultat<std::string>> issue;  // the first return that ends the wait
  bool finie = false;                          // no connection is taken any more
  // Registered from acceptance until served, so that accueillir can cut them at the end; their
  // number also sets how many more are let in.
  std::list<std::shared_ptr<ConnexionHttp>> ouvertes;
  // Of those, the ones from another user's programs: they have slots of their own, so that
  // however many they hold, the browser's return is still served.
  std::size_t etrangeres = 0;
};

void repondre_page(ConnexionHttp& connexion, const std::string& page) {
  connexion.repondre(200, {{"Content-Type", "text/html; charset=utf-8"}}, page);
}

void servir_connexion(const std::shared_ptr<ConnexionHttp>& connexion, bool a_moi, Attente& attente,
                      const std::string& nonce) {
  // A peer that sends no head in time is dropped unanswered; the wait goes on.
  if (auto requete = connexion->lire_tete()) {
    JugementRetour jugement = a_moi ? juger_retour(*requete, nonce, url_api()) : retour_sans_objet();
    // The page goes out before the outcome is recorded: once issue is set, the wait may end and
    // accueillir cuts what is still open, which could take the page from the browser.
    repondre_page(*connexion, jugement.page);
    if (jugement.issue != JugementRetour::Issue::attendre) {
      std::lock_guard<std::mutex> garde(attente.verrou);
      // The first outcome stands. After a timeout issue is still empty, and finie alone keeps a
      // late return out.
      if (!attente.issue && !attente.finie) {
        if (jugement.issue == JugementRetour::Issue::code) attente.issue.emplace(std::move(jugement.valeur));
        else attente.issue.emplace(Echec{std::move(jugement.valeur)});
      }
    }
  }
  // Reached with or without a request, so the slot is given back in both cases. The waiter
  // rechecks issue when woken, so a connection that settled nothing does not end the wait.
  std::lock_guard<std::mutex> garde(attente.verrou);
  attente.ouvertes.remove(connexion);
  if (!a_moi) --attente.etrangeres;
  attente.changement.notify_all();
}

// Takes connections until the listener is closed, each served on a thread of its own; then
// cuts the ones still open and joins their threads.
void accueillir(EcouteurLoopback& ecouteur, Attente& attente, const std::string& nonce, std::size_t maximum) {
  // The flag is shared, not a plain member, because the Fil is moved into the list while its
  // thread keeps a copy of the pointer.
  struct Fil {
    std::thread fil;
    std::shared_ptr<std::atomic<bool>> fini = std::make_shared<std::atomic<bool>>(false);
  };
  std::list<Fil> fils;
  for (;;) {
    std::unique_ptr<ConnexionHttp> connexion = ecouteur.accepter();
    if (!connexion) {
      std::string texte = "écoute de la connexion interrompue : " + std::string(std::strerror(errno));
      std::lock_guard<std::mutex> garde(attente.verrou);
      // Closing the listener also brings the loop here, but finie is set by then and the text is
      // dropped. It becomes the outcome only if accepting fails during the wait.
      if (!attente.issue && !attente.finie) attente.issue.emplace(Echec{std::move(texte)});
      attente.changement.notify_all();
      break;
    }
    // Finished threads are joined at each new connection, so a long wait does not pile them up.
    // The flag is a thread's last step, so this join hardly blocks.
    fils.remove_if([](Fil& f) {
      if (!f.fini->load()) return false;
      f.fil.join();
      return true;
    });
    std::shared_ptr<ConnexionHttp> partagee(std::move(connexion));
    // The sign-in address, nonce included, is on the browser's command line, which every local
    // user can read: only a return from one of our own user's programs may end the wait. Asked
    // at once, while the peer's socket is surely still the one that connected.
    const bool a_moi = pair_tcp_a_moi(partagee->descripteur());
    {
      std::lock_guard<std::mutex> garde(attente.verrou);
      // The list holds both kinds, so ours are the remainder: with a maximum of 16 and 20 open, 5
      // of them foreign, 15 are ours, and one more of ours gets in while 11 more foreign ones may.
      const std::size_t etrangeres = attente.etrangeres, a_nous = attente.ouvertes.size() - etrangeres;
      if ((a_moi ? a_nous : etrangeres) >= maximum) continue;  // closed unanswered
      // Registered before its thread starts, since that thread takes the entry out again when it
      // ends.
      attente.ouvertes.push_back(partagee);
      if (!a_moi) ++attente.etrangeres;
    }
    Fil f;
    try {
      f.fil = std::thread([partagee, a_moi, &attente, &nonce, fini = f.fini] {
        servir_connexion(partagee, a_moi, attente, nonce);
        fini->store(true);
      });
      fils.push_back(std::move(f));
    } catch (const std::system_error&) {
      // With no thread to serve it, nothing else would give this slot back, and it would count
      // against the maximum for the rest of the wait.
      std::lock_guard<std::mutex> garde(attente.verrou);
      attente.ouvertes.remove(partagee);
      if (!a_moi) --attente.etrangeres;
    }
  }
  {
    std::lock_guard<std::mutex> garde(attente.verrou);
    for (auto& ouverte : attente.ouvertes) ouverte->couper();
  }
  // Joined after the cut, or a silent peer would hold this up, and without the lock, which each
  // serving thread needs in order to finish.
  for (auto& f : fils) f.fil.join();
}

Resultat<Json> echec(std::string_view texte) { return Echec{std::string(texte)}; }

}  // namespace

std::string texte_aucun_port_libre(std::uint16_t premier, std::uint16_t dernier) {
  return "Aucun port libre entre " + std::to_string(premier) + " et " + std::to_string(dernier) +
         ". Une autre instance tourne-t-elle ?";
}

Resultat<std::unique_ptr<EcouteurLoopback>> ouvrir_ecoute(const ReglagesConnexion& reglages) {
  auto ecouteur = EcouteurLoopback::lier_premier_libre(reglages.premier_port, reglages.dernier_port, reglages.limites);
  if (ecouteur) return ecouteur;
  std::string texte = texte_aucun_port_libre(reglages.premier_port, reglages.dernier_port);
  // No instance of ours can free a port another account holds: the question alone would mislead.
  if (ports_tenus_par_un_autre(reglages.premier_port, reglages.dernier_port))
    texte += std::string(" ") + std::string(kTextePortsTenusAilleurs);
  return Echec{std::move(texte)};
}

std::string defi_de(std::string_view verifieur) { return encoder_base64url(sha256(verifieur)); }

// Port 8730 gives "/auth/discord?app=8730&defi=...&nonce=..." after the API's address. Only the
// verifier's hash appears here; the verifier itself is sent later, by echanger_code.
std::string url_connexion(std::string_view api, std::uint16_t port, std::string_view defi, std::string_view nonce) {
  return std::string(api) + "/auth/discord?app=" + std::to_string(port) + "&defi=" + encoder_segment(defi) +
         "&nonce=" + encoder_segment(nonce);
}

Resultat<std::string> attendre_retour(std::unique_ptr<EcouteurLoopback> ecouteur, std::string nonce,
                                      const ReglagesConnexion& reglages) {
  // A fixed deadline: connections that come and go wake the wait without prolonging it.
  auto limite = std::chrono::steady_clock::now() + reglages.attente;
  Attente attente;
  std::thread accueil;
  try {
    accueil = std::thread(
        [&] { accueillir(*ecouteur, attente, nonce, std::max<std::size_t>(1, reglages.connexions_max)); });
  } catch (const std::system_error& e) {
    return Echec{texte_exception(e)};
  }
  std::optional<Resultat<std::string>> issue;
  {
    std::unique_lock<std::mutex> garde(attente.verrou);
    attente.changement.wait_until(garde, limite, [&] { return attente.issue.has_value(); });
    // Set under the same lock that takes the outcome, so no return can slip in between the two.
    attente.finie = true;
    issue = std::move(attente.issue);
  }
  // Closing comes first because it is what gets the accepting thread out of accepter; joining
  // before it would block. The join must precede any return, as the threads use attente, nonce and
  // the listener by reference.
  ecouteur->fermer();
  accueil.join();
  if (!issue) return Echec{std::string(kTexteDelaiConnexion)};
  return std::move(*issue);
}

Resultat<Session> echanger_code(std::string_view code, std::string_view verifieur, std::chrono::milliseconds limite) {
  nlohmann::ordered_json corps;
  corps["code"] = code;
  corps["verifieur"] = verifieur;
  EnvoiHttp envoi;
  envoi.methode = "POST";
  envoi.url = url_api() + "/auth/echange";
  envoi.en_tetes = {"Content-Type: application/json"};
  envoi.corps = ecrire_json_compact(corps);
  envoi.limite = limite;

  RetourHttp retour = echanger_http(envoi);
  switch (retour.issue) {
    case RetourHttp::Issue::client_indisponible: return Echec{retour.erreur};
    case RetourHttp::Issue::non_envoye: return Echec{std::string(kTexteEchangeInjoignable)};
    // A cut body is emptied rather than half read, and the status still decides: a cut 200 ends as
    // kTexteJetonAbsent, a cut 500 as kTexteEchangeRefuse.
    case RetourHttp::Issue::corps_interrompu: retour.corps.clear(); break;
    case RetourHttp::Issue::complet: break;
  }
  return lire_reponse_echange(retour.statut, retour.corps);
}

Resultat<Session> lire_reponse_echange(long statut, std::string_view corps) {
  Json lu = lire_json_ou_rien(corps);
  if (lu.is_discarded()) lu = nullptr;
  // Outside 200 to 299 the service's own "erreur" text is passed on if it is a string; a 502 with
  // an HTML page gives kTexteEchangeRefuse.
  if (statut < 200 || statut >= 300) {
    if (lu.is_object()) {
      if (auto erreur = lu.find("erreur"); erreur != lu.end() && erreur->is_string())
        return Echec{erreur->get<std::string>()};
    }
    return Echec{std::string(kTexteEchangeRefuse)};
  }
  if (!lu.is_object()) return Echec{std::string(kTexteJetonAbsent)};
  auto jeton = lu.find("jeton");
  if (jeton == lu.end() || !jeton->is_string() || jeton->get_ref<const std::string&>().empty())
    return Echec{std::string(kTexteJetonAbsent)};
  // The token is required and may not be empty, but a missing or non-string name only leaves
  // pseudo empty.
  auto pseudo = lu.find("pseudo");
  return Session{jeton->get<std::string>(),
                 pseudo != lu.end() && pseudo->is_string() ? pseudo->get<std::string>() : std::string()};
}

Resultat<Json> connecter(EtatCompte& etat, const ReglagesConnexion& reglages) {
  // This attempt's number. If it is 4 and another sign-in starts, the counter reads 5, and this
  // one is turned down with kTexteConnexionRemplacee when it comes to save.
  const std::uint64_t tentative = ++etat.derniere_connexion;
  // Its session could not be kept but in another user's folder: said before the browser opens.
  auto dossier = etat.fichier_session.parent_path();
  if (auto refus = dossier_douteux(dossier.empty() ? "." : dossier))
    return Echec{texte_dossier_programme_refuse(*refus)};

  // The listener is opened before the browser because its port goes into the address.
  auto ecouteur = ouvrir_ecoute(reglages);
  if (!ecouteur) return Echec{ecouteur.erreur()};
  auto verifieur = aleatoire_base64(32);
  if (!verifieur) return Echec{verifieur.erreur()};
  auto nonce = aleatoire_base64(16);
  if (!nonce) return Echec{nonce.erreur()};

  std::uint16_t port = ecouteur.valeur()->port();
  if (!ouvrir_navigateur(url_connexion(url_api(), port, defi_de(verifieur.valeur()), nonce.valeur())))
    return echec(kTexteNavigateurIndisponible);

  auto code = attendre_retour(std::move(ecouteur).valeur(), nonce.valeur(), reglages);
  if (!code) return Echec{code.erreur()};

  auto session = echanger_code(code.valeur(), verifieur.valeur(), reglages.limite_echange);
  if (!session) return Echec{session.erreur()};
  // Copied now, as the session is moved into sauver_session below.
  std::string pseudo = session.valeur().pseudo;

  auto encore_la_derniere = [&]() -> std::optional<std::string> {
    if (etat.derniere_connexion.load() != tentative) return std::string(kTexteConnexionRemplacee);
    return std::nullopt;
  };
  if (auto refus = sauver_session(etat, std::move(session).valeur(), encore_la_derniere)) return Echec{*refus};
  // The token never leaves the core.
  return Json{{"pseudo", pseudo}};
}

std::optional<std::string> deconnecter(EtatCompte& etat) {
  // Counted before the session is cleared: the other way round, a sign-in finishing between the
  // two steps would still hold the latest number and could store its session after the sign-out. A
  // wait in progress is not cut short; only its save is refused.
  ++etat.derniere_connexion;
  return sauver_session(etat, std::nullopt);
}

}  // namespace hd
