/*
 * Keeps the signed-in account in step between a JSON file and memory, and decides which service
 * address may be used. At start the file is read, its token unsealed and the result put into a
 * shared state; a file that gives a reason for its refusal is deleted and the reason kept for the
 * page. Saving goes the other way under one process-wide lock: seal, write the file, and only then
 * change memory, so a failed write leaves the old session in place. The state answer reads memory
 * and hands out each stored notice once.
 */
#include "compte/session.hpp"

#include <iostream>
#include <mutex>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "outils/dossiers.hpp"
#include "outils/utf8.hpp"
#include "service/requete_api.hpp"
#include "compte/scellement.hpp"
#include "outils/lecture_json.hpp"

namespace hd {
namespace {

// One part of a dotted address, 0 to 255. The limit of three digits comes before stoi, so the
// conversion cannot overflow: "255" passes, "256" and "0255" do not.
bool chiffres(std::string_view t) {
  if (t.empty() || t.size() > 3) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return std::stoi(std::string(t)) <= 255;
}

bool ipv4_de_bouclage(std::string_view hote) {
  int parties = 0;
  std::size_t debut = 0;
  while (true) {
    auto point = hote.find('.', debut);
    auto partie = hote.substr(debut, point == std::string_view::npos ? std::string_view::npos : point - debut);
    if (!chiffres(partie)) return false;
    if (parties == 0 && partie != "127") return false;
    ++parties;
    if (point == std::string_view::npos) break;
    debut = point + 1;
  }
  return parties == 4;
}

bool nom_d_hote(std::string_view hote) {
  if (hote.empty()) return false;
  for (char c : hote) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// A bare "session.json" has an empty parent path, which stands for the current folder.
std::filesystem::path dossier_de(const std::filesystem::path& fichier) {
  auto dossier = fichier.parent_path();
  return dossier.empty() ? std::filesystem::path(".") : dossier;
}

// Two sign-ins finishing together must not leave the file naming one and memory the other.
std::mutex& verrou_ecriture() {
  static std::mutex verrou;
  return verrou;
}

}  // namespace

// Accepts only scheme, host and optional port. A path, a query or a user name fails because "/",
// "?" and "@" are not host characters, so no separate check is needed for them.
std::optional<std::string> origine_api_acceptee(std::string_view texte) {
  bool clair = texte.starts_with("http://");
  if (!clair && !texte.starts_with("https://")) return std::nullopt;
  std::string_view reste = texte.substr(clair ? 7 : 8);
  if (reste.ends_with("/")) reste.remove_suffix(1);
  std::string_view hote = reste, port;
  if (reste.starts_with("[")) {
    auto fin = reste.find(']');
    if (fin == std::string_view::npos) return std::nullopt;
    hote = reste.substr(0, fin + 1);
    // Whatever follows the bracket counts as the port, so "[::1]x" fails below for want of a
    // colon.
    port = reste.substr(fin + 1);
    auto dedans = hote.substr(1, hote.size() - 2);
    if (dedans.empty() || dedans.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
      return std::nullopt;
  } else {
    auto deux_points = reste.find(':');
    if (deux_points != std::string_view::npos) {
      hote = reste.substr(0, deux_points);
      port = reste.substr(deux_points);
    }
    if (!nom_d_hote(hote)) return std::nullopt;
  }
  if (!port.empty()) {
    // The port still carries its colon here, so sizes 2 to 6 mean one to five digits: ":8443" has
    // size 5.
    if (port.size() < 2 || port.size() > 6 || port[0] != ':' ||
        port.substr(1).find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
  }
  if (clair && !(ipv4_de_bouclage(hote) || hote == "[::1]" || hote == "localhost")) return std::nullopt;
  return std::string(texte.substr(0, texte.size() - (texte.ends_with("/") ? 1 : 0)));
}

std::string url_api() {
  // getenv needs a terminated string; data() gives one because the view covers a whole literal. A
  // variable that is set but empty counts as unset and brings no warning.
  if (const char* v = std::getenv(kVariableApi.data()); v && *v) {
    if (auto origine = origine_api_acceptee(v)) return *origine;
    // The address is asked for again with every state answer, so the warning is held to one per
    // process.
    static std::once_flag dit;
    std::call_once(dit, [] {
      std::cerr << kVariableApi << " refusée (https, ou http sur une adresse de bouclage seulement) : "
                << "le service intégré " << kApiParDefaut << " est utilisé\n";
    });
  }
  return std::string(kApiParDefaut);
}

std::filesystem::path chemin_fichier_session() {
  auto dossier = dossier_programme();
  return dossier ? *dossier / "session.json" : std::filesystem::path("session.json");
}

std::optional<Session> lire_fichier_session(std::string_view texte, const std::filesystem::path& dossier_cle,
                                           std::string* raison) {
  int profondeur = 0;
  std::set<std::string> cles;
  bool doublon = false;
  // The parser would silently keep one of two equal keys, so this callback watches for them. Only
  // depth 1 counts: in {"x":[1,{"x":1,"x":2}]} the inner keys sit at depth 3 and may repeat.
  // Returning true keeps every value.
  auto surveiller = [&](int, Json::parse_event_t evenement, Json& valeur) {
    if (evenement == Json::parse_event_t::object_start || evenement == Json::parse_event_t::array_start) ++profondeur;
    if (evenement == Json::parse_event_t::object_end || evenement == Json::parse_event_t::array_end) --profondeur;
    if (evenement == Json::parse_event_t::key && profondeur == 1 && !cles.insert(valeur.get<std::string>()).second)
      doublon = true;
    return true;
  };
  // Has to come before the parse, which is the step that deep nesting would burden.
  if (json_trop_imbrique(texte)) return std::nullopt;
  // With exceptions off, malformed text or text after the value gives a discarded result, tested
  // on the next line.
  Json lu = Json::parse(texte, surveiller, false);
  if (lu.is_discarded() || doublon) return std::nullopt;
  const Json* jeton = nullptr;
  const Json* pseudo = nullptr;
  if (lu.is_object()) {
    auto j = lu.find("jeton"), p = lu.find("pseudo");
    if (j == lu.end() || p == lu.end()) return std::nullopt;
    jeton = &*j;
    pseudo = &*p;
  } else if (lu.is_array() && lu.size() == 2) {
    jeton = &lu[0];
    pseudo = &lu[1];
  } else {
    return std::nullopt;
  }
  // get<std::string>() throws on another type, so null or a number must be turned away first.
  if (!jeton->is_string() || !pseudo->is_string()) return std::nullopt;
  std::string clair = jeton->get<std::string>();
  // Files from before the seal hold the token itself; a seal that does not open is never sent
  // as a token: the service would refuse it and every later start would send it again.
  if (a_la_forme_d_un_sceau(clair)) {
    auto ouvert = desceller(clair, dossier_cle);
    if (!ouvert) {
      if (raison) *raison = ouvert.erreur().texte;
      return std::nullopt;
    }
    clair = std::move(ouvert).valeur();
  }
  // Covers a token stored empty as well as a seal that opens to nothing.
  if (clair.empty()) return std::nullopt;
  return Session{std::move(clair), pseudo->get<std::string>()};
}

std::optional<Session> lire_session(const std::filesystem::path& fichier, std::string* raison) {
  // A session is a few hundred bytes; a folder, a FIFO or a huge file in its place reads as none.
  // Another user's would sign the player into their account.
  // So would one that others may write in.
  std::string refus;
  auto texte = lire_fichier_prive(fichier, kTailleMaxSession, &refus);
  if (!refus.empty() && raison) *raison = refus;
  if (!texte) return std::nullopt;
  return lire_fichier_session(*texte, dossier_de(fichier), raison);
}

std::string texte_dossier_programme_refuse(const std::string& raison) {
  return majuscule_initiale(raison) +
         " : HatcheryDen ne s'en sert pas et reste hors connexion (ni session gardée, ni lien avec Minecraft). " +
         remede_dossier(raison);
}

std::shared_ptr<EtatCompte> ouvrir_etat_compte(std::ostream* erreurs, std::string dossier_refuse) {
  auto fichier = chemin_fichier_session();
  if (!dossier_refuse.empty())
    return std::make_shared<EtatCompte>(std::move(fichier), std::nullopt, std::string(), std::move(dossier_refuse));
  std::string raison;
  auto session = lire_session(fichier, &raison);
  // A reason is set only for a refused file or a seal that does not open. Malformed JSON and an
  // empty token give no session and no reason, so such a file stays where it is.
  if (!raison.empty()) {
    // Unreadable for good: dropped, so the next sign-in starts clean with a new key.
    std::error_code ignore;
    std::filesystem::remove(fichier, ignore);
    if (erreurs) *erreurs << "session abandonnée, reconnecte-toi : " << raison << "\n";
  }
  return std::make_shared<EtatCompte>(std::move(fichier), std::move(session), std::move(raison));
}

std::optional<std::string> sauver_session(EtatCompte& etat, std::optional<Session> session,
                                          const std::function<std::optional<std::string>()>& refus) {
  std::lock_guard<std::mutex> un_a_la_fois(verrou_ecriture());
  if (refus) {
    if (auto texte = refus()) return texte;
  }
  // Nothing of ours is in another user's folder, and nothing goes there.
  auto douteux = dossier_douteux(dossier_de(etat.fichier_session));
  // Signing out still clears memory when the folder is in doubt; only the file is left alone.
  if (!session) {
    std::error_code ignore;
    if (!douteux) std::filesystem::remove(etat.fichier_session, ignore);
  } else {
    if (douteux) return "connexion non gardée : " + *douteux;
    // The texts name the place and the cause: the page shows them as the sign-in's failure.
    auto dossier = dossier_de(etat.fichier_session);
    if (auto echec = creer_dossier_prive(etat.fichier_session.parent_path()))
      return "connexion non gardée : dossier " + dossier.string() + " : " + *echec;
    // Sealed before the file is touched, so a key problem leaves the previous session file intact.
    auto scelle = sceller(session->jeton, dossier);
    if (!scelle) return "connexion non gardée : " + scelle.erreur().texte;
    nlohmann::ordered_json contenu;
    contenu["jeton"] = scelle.valeur();
    contenu["pseudo"] = session->pseudo;
    // A name with invalid UTF-8 would make dump throw; the replace handler writes substitute
    // characters instead.
    std::string texte = contenu.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (auto echec = ecrire_fichier_atomique(etat.fichier_session, texte, 0600))
      return "connexion non gardée : " + etat.fichier_session.string() + " : " + *echec;
  }
  auto garde = etat.session.prendre();
  if (!garde) return std::string(kTexteEtatCorrompu);
  **garde = std::move(session);
  return std::nullopt;
}

std::string reponse_etat(EtatCompte& etat) {
  nlohmann::ordered_json reponse;
  std::optional<std::string> pseudo;
  // The name is copied so that the guard ends with this statement. When the state cannot be read,
  // the answer is that of someone signed out.
  if (auto garde = etat.session.lire(); garde && **garde) pseudo = (**garde)->pseudo;
  reponse["connecte"] = pseudo.has_value();
  // Signed out: the empty text, never null.
  reponse["pseudo"] = pseudo.value_or("");
  reponse["api"] = url_api();
  // Said once: a page drawn again after this does not say it again.
  if (auto abandon = etat.session_abandonnee.prendre(); abandon && !(*abandon)->empty()) {
    // Leaves an empty text behind, which the test above takes as nothing to say on the next call.
    reponse["sessionAbandonnee"] = std::exchange(**abandon, std::string());
  }
  if (auto refus = etat.dossier_refuse.prendre(); refus && !(*refus)->empty()) {
    reponse["dossierRefuse"] = std::exchange(**refus, std::string());
  }
  return ecrire_json_compact(reponse);
}

}  // namespace hd
