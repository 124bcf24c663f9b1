/*
 * Builds a request to the service, sends it and reduces whatever comes back to a JSON value or one
 * ErreurApi. appeler_api is the main path: it checks the token, adds the body if there is one,
 * then sorts the exchange by issue, by status and last by content. The escaping, header and status
 * helpers are shared with the image transfers. Callers take the token from lire_jeton beforehand,
 * so no session lock is held here during the exchange.
 */
#include "service/requete_api.hpp"

#include "outils/http_local.hpp"
#include "compte/session.hpp"
#include "outils/lecture_json.hpp"

namespace hd {
namespace {

ErreurApi erreur(ErreurApi::Genre genre, std::string_view texte) { return {genre, std::string(texte)}; }

}  // namespace

std::string_view nom_methode(Methode m) {
  switch (m) {
    case Methode::get: return "GET";
    case Methode::post: return "POST";
    case Methode::patch: return "PATCH";
    case Methode::supprimer: return "DELETE";
  }
  // Reached only by a value outside the enum; every named method returns above.
  return "GET";
}

// The token is returned by value, copied while the guard still holds the session. A lock that
// cannot be read is reported before the session is looked at.
Resultat<std::string, ErreurApi> lire_jeton(EtatCompte& etat) {
  auto garde = etat.session.lire();
  if (!garde) return erreur(ErreurApi::Genre::etat_corrompu, kTexteEtatCorrompu);
  const auto& session = **garde;
  if (!session || session->jeton.empty()) return erreur(ErreurApi::Genre::non_connecte, kTexteNonConnecte);
  return session->jeton;
}

std::string encoder_segment(std::string_view texte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // A bare "." or ".." would be read as a move in the path by whoever normalises it.
  if (texte == "." || texte == "..") return texte.size() == 1 ? "%2E" : "%2E%2E";
  std::string sortie;
  sortie.reserve(texte.size());
  // Read as unsigned: a negative char would give a negative index into kHex. The byte 0xC3 splits
  // into 12 and 3 and comes out as "%C3".
  for (unsigned char c : texte) {
    bool garde = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~';
    if (garde) {
      sortie += char(c);
    } else {
      sortie += '%';
      sortie += kHex[c >> 4];
      sortie += kHex[c & 15];
    }
  }
  return sortie;
}

std::string texte_statut(long statut) {
  return "Erreur " + std::to_string(statut) + " " + std::string(phrase_statut_connue(int(statut)).value_or("<unknown status code>"));
}

std::optional<std::string> en_tete_autorisation(std::string_view jeton) {
  std::string ligne = "Authorization: Bearer " + std::string(jeton);
  // A line break in the token would otherwise start another header.
  if (!valeur_en_tete_valide(ligne)) return std::nullopt;
  return ligne;
}

// 401 is settled before the body is read, so its text is ignored. For other codes an "erreur" that
// is a string wins, even an empty one; anything else falls back to the status text.
ErreurApi erreur_de_statut(long statut, std::string_view corps) {
  if (statut == 401) return erreur(ErreurApi::Genre::session_invalide, kTexteSessionInvalide);
  Json lu = lire_json_ou_rien(corps);
  if (lu.is_object()) {
    auto it = lu.find("erreur");
    if (it != lu.end() && it->is_string()) return erreur(ErreurApi::Genre::refus, it->get<std::string>());
  }
  return erreur(ErreurApi::Genre::statut, texte_statut(statut));
}

ResultatApi appeler_api(const RequeteApi& requete, std::chrono::milliseconds limite) {
  EnvoiHttp envoi;
  envoi.methode = std::string(nom_methode(requete.methode));
  envoi.url = url_api() + requete.chemin;
  envoi.limite = limite;
  auto autorisation = en_tete_autorisation(requete.jeton);
  // A token that cannot be a header value cannot be sent (nor shown).
  if (!autorisation) return erreur(ErreurApi::Genre::injoignable, kTexteInjoignable);
  envoi.en_tetes.push_back(std::move(*autorisation));
  if (requete.corps) {
    envoi.corps = ecrire_json_compact(*requete.corps);
    envoi.en_tetes.push_back("Content-Type: application/json");
  }

  RetourHttp retour = echanger_http(envoi);
  switch (retour.issue) {
    case RetourHttp::Issue::client_indisponible:
      return erreur(ErreurApi::Genre::client_indisponible, retour.erreur);
    case RetourHttp::Issue::non_envoye:
      return erreur(ErreurApi::Genre::injoignable, kTexteInjoignable);
    case RetourHttp::Issue::corps_interrompu:
      // Half a save must never read as "no save": the page would overwrite the online one.
      if (retour.statut >= 200 && retour.statut < 300) return erreur(ErreurApi::Genre::injoignable, kTexteInjoignable);
      // The status did arrive, so it is still reported, but half a refusal must not supply the
      // text.
      retour.corps.clear();
      break;
    case RetourHttp::Issue::complet:
      break;
  }
  if (retour.statut < 200 || retour.statut >= 300) return erreur_de_statut(retour.statut, retour.corps);
  // Must come before the reader, which would refuse an empty text. A body of blanks is not empty
  // and does fail there.
  if (retour.corps.empty()) return Json(nullptr);
  auto lu = requete.lecture ? requete.lecture(retour.corps) : lire_json(retour.corps);
  if (!lu) return erreur(ErreurApi::Genre::reponse_illisible, kTexteReponseIllisible);
  return std::move(lu).valeur();
}

}  // namespace hd
