/*
 * Checks the media types that travel with photos, posts a photo's bytes to the service and turns a
 * stored one into a data: address. Both transfers take the same path: the token becomes a header
 * line, echanger_http runs the exchange, and the outcome is sorted by issue and status before the
 * body is used. The small readers at the top eat a string_view from the front, so the two type
 * checks are chains of calls over one shrinking view. Nothing is kept between calls.
 */
#include "service/images.hpp"

#include <cctype>

#include "outils/base64.hpp"
#include "compte/session.hpp"
#include "outils/lecture_json.hpp"

namespace hd {
namespace {

bool caractere_jeton(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos;
}

// Consumes a token at the front; false when there is none.
bool lire_jeton_http(std::string_view& t) {
  // On failure n is 0 and the view is left as it was, which lets type_media_valide try a quoted
  // text at the same place.
  std::size_t n = 0;
  while (n < t.size() && caractere_jeton(static_cast<unsigned char>(t[n]))) ++n;
  t.remove_prefix(n);
  return n > 0;
}

// Moves the view past the closing quote on success only. A text with no closing quote runs out of
// the loop and fails.
bool lire_texte_cite(std::string_view& t) {
  if (t.empty() || t[0] != '"') return false;
  for (std::size_t i = 1; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (c == '\\') {
      // The byte after a backslash is taken as it comes, so an escaped quote does not end the
      // text, but a line break is refused even there.
      if (++i >= t.size()) return false;
      c = static_cast<unsigned char>(t[i]);
      if (c < 0x20 && c != '\t') return false;
    } else if (c == '"') {
      t.remove_prefix(i + 1);
      return true;
    } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
      return false;
    }
  }
  return false;
}

void sauter_blancs(std::string_view& t) {
  while (!t.empty() && (t[0] == ' ' || t[0] == '\t')) t.remove_prefix(1);
}

ErreurApi injoignable() { return {ErreurApi::Genre::injoignable, std::string(kTexteInjoignable)}; }

bool reussi(long statut) { return statut >= 200 && statut < 300; }

}  // namespace

bool type_media_valide(std::string_view t) {
  if (!lire_jeton_http(t) || t.empty() || t[0] != '/') return false;
  t.remove_prefix(1);
  if (!lire_jeton_http(t)) return false;
  // One round per parameter: for "image/png; q=1" the view holds "; q=1" here, the first round
  // empties it and the second returns true. A final ";" with nothing after it fails, since a name
  // must follow.
  while (true) {
    sauter_blancs(t);
    if (t.empty()) return true;
    if (t[0] != ';') return false;
    t.remove_prefix(1);
    sauter_blancs(t);
    if (!lire_jeton_http(t) || t.empty() || t[0] != '=') return false;
    t.remove_prefix(1);
    if (!lire_jeton_http(t) && !lire_texte_cite(t)) return false;
  }
}

std::optional<std::string> type_image_simple(std::string_view t) {
  // With no ";" find gives npos and substr keeps the whole text.
  t = t.substr(0, t.find(';'));
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  std::string type(t);
  // The cast matters: tolower is undefined for a negative char, which a byte above 0x7F can be.
  for (char& c : type) c = char(std::tolower(static_cast<unsigned char>(c)));
  std::string_view reste = type;
  if (!reste.starts_with("image/")) return std::nullopt;
  reste.remove_prefix(6);
  // The subtype must be a single token that uses up the rest: "image/png,x" leaves ",x" and is
  // refused.
  if (!lire_jeton_http(reste) || !reste.empty()) return std::nullopt;
  return type;
}

Resultat<Json, ErreurApi> image_envoyer(const std::string& jeton, std::int64_t profil, std::string_view sujet,
                                        const std::string& mime, const Octets& octets,
                                        std::chrono::milliseconds limite) {
  if (octets.size() > kTailleMaxImage)
    return ErreurApi{ErreurApi::Genre::refus, std::string(kTexteImageTropLourde)};
  auto autorisation = en_tete_autorisation(jeton);
  // A media type that could carry a header of its own is never sent.
  if (!autorisation || !type_media_valide(mime)) return injoignable();
  EnvoiHttp envoi;
  envoi.methode = "POST";
  // The subject is free text, so it is escaped; a raw "&" would start another query parameter.
  envoi.url = url_api() + "/api/images?profil=" + std::to_string(profil) + "&sujet=" + encoder_segment(sujet);
  envoi.en_tetes = {std::move(*autorisation), "Content-Type: " + mime};
  envoi.corps.emplace(reinterpret_cast<const char*>(octets.data()), octets.size());
  envoi.limite = limite;

  RetourHttp retour = echanger_http(envoi);
  if (retour.issue == RetourHttp::Issue::client_indisponible)
    return ErreurApi{ErreurApi::Genre::client_indisponible, retour.erreur};
  if (retour.issue == RetourHttp::Issue::non_envoye) return injoignable();
  // A body cut short counts as empty, which no JSON reader accepts.
  if (retour.issue == RetourHttp::Issue::corps_interrompu) retour.corps.clear();
  // With its body cleared above, a refusal cut short falls back to the status text, while a 2xx
  // cut short goes on to fail as unreadable JSON.
  if (!reussi(retour.statut)) return erreur_de_statut(retour.statut, retour.corps);
  auto lu = lire_json(retour.corps);
  if (!lu) return ErreurApi{ErreurApi::Genre::reponse_illisible, std::string(kTexteReponseIllisible)};
  return std::move(lu).valeur();
}

Resultat<std::string, ErreurApi> image_charger(const std::string& jeton, std::int64_t id,
                                               std::chrono::milliseconds limite) {
  auto autorisation = en_tete_autorisation(jeton);
  if (!autorisation) return injoignable();
  EnvoiHttp envoi;
  envoi.methode = "GET";
  envoi.url = url_api() + "/api/images/" + std::to_string(id);
  envoi.en_tetes = {std::move(*autorisation)};
  envoi.limite = limite;

  RetourHttp retour = echanger_http(envoi);
  if (retour.issue == RetourHttp::Issue::client_indisponible)
    return ErreurApi{ErreurApi::Genre::client_indisponible, retour.erreur};
  if (retour.issue == RetourHttp::Issue::non_envoye) return injoignable();
  // The service's own text is not shown here: the body of a refusal is not read.
  if (retour.statut == 401) return ErreurApi{ErreurApi::Genre::session_invalide, std::string(kTexteSessionInvalide)};
  if (!reussi(retour.statut)) return ErreurApi{ErreurApi::Genre::statut, texte_statut(retour.statut)};
  // Tested after the status, so a 401 cut short still reads as an invalid session.
  if (retour.issue == RetourHttp::Issue::corps_interrompu)
    return ErreurApi{ErreurApi::Genre::injoignable, retour.erreur};
  // No type at all is taken as the JPEG the service sends by default.
  auto type = retour.type_contenu ? type_image_simple(*retour.type_contenu) : std::optional<std::string>("image/jpeg");
  if (!type) return ErreurApi{ErreurApi::Genre::reponse_illisible, std::string(kTexteTypeImageRefuse)};
  return "data:" + *type + ";base64," + encoder_base64(retour.corps);
}

}  // namespace hd
