/*
 * Sends authenticated JSON requests to the API and sorts what comes back into a JSON value or an
 * ErreurApi whose kind says what went wrong. In `appeler_api` the token must first form a valid
 * header line, then the transport's outcome is judged, then the status, then the body. It takes
 * the token from the request and leaves the shared session alone; `lire_jeton` is the one that
 * reads the session.
 */
#include "lib/requete_api.hpp"

#include <cstdio>

#include "lib/session.hpp"

namespace hd {
namespace {

// A code outside the table still gets a phrase, so `texte_statut(599)` gives "Erreur 599 <unknown
// status code>".
std::string_view phrase_statut(long s) {
  switch (s) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 102: return "Processing";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 207: return "Multi-Status";
    case 208: return "Already Reported";
    case 226: return "IM Used";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 418: return "I'm a teapot";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 506: return "Variant Also Negotiates";
    case 507: return "Insufficient Storage";
    case 508: return "Loop Detected";
    case 510: return "Not Extended";
    case 511: return "Network Authentication Required";
    default: return "<unknown status code>";
  }
}

ErreurApi erreur(ErreurApi::Genre genre, std::string_view texte) { return {genre, std::string(texte)}; }

}  // namespace

std::string_view nom_methode(Methode m) {
  switch (m) {
    case Methode::get: return "GET";
    case Methode::post: return "POST";
    case Methode::patch: return "PATCH";
    case Methode::supprimer: return "DELETE";
  }
  // Reached only by a value that is none of the enumerators; without it such a value would run off
  // the end of the function.
  return "GET";
}

// The token comes back as a copy, so nothing points into the session once the guard is gone. A
// state that cannot be read is reported apart from a missing session, and an empty token counts as
// not connected.
Resultat<std::string, ErreurApi> lire_jeton(EtatCompte& etat) {
  auto garde = etat.session.lire();
  if (!garde) return erreur(ErreurApi::Genre::etat_corrompu, kTexteEtatCorrompu);
  const auto& session = **garde;
  if (!session || session->jeton.empty()) return erreur(ErreurApi::Genre::non_connecte, kTexteNonConnecte);
  return session->jeton;
}

// Works byte by byte, so each byte of a multi-byte character is escaped: "é" gives "%C3%A9". A "/"
// becomes "%2F" and cannot split the path.
std::string encoder_segment(std::string_view texte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string sortie;
  sortie.reserve(texte.size());
  // Unsigned, so that a byte of 0x80 or more shifts down to an index from 0 to 15 instead of a
  // negative one.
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
  return "Erreur " + std::to_string(statut) + " " + std::string(phrase_statut(statut));
}

// Checks the whole line as it would be sent; nullopt lets `appeler_api` stop before any exchange.
std::optional<std::string> en_tete_autorisation(std::string_view jeton) {
  std::string ligne = "Authorization: Bearer " + std::string(jeton);
  if (!valeur_en_tete_valide(ligne)) return std::nullopt;
  return ligne;
}

ErreurApi erreur_de_statut(long statut, std::string_view corps) {
  // Tested before the body is looked at, so a 401 means an invalid session whatever message the
  // server joined to it.
  if (statut == 401) return erreur(ErreurApi::Genre::session_invalide, kTexteSessionInvalide);
  // Parsed without exceptions: a body that is not JSON gives a discarded value, which is not an
  // object, and the status text is used. A 409 with {"erreur":"x"} gives a refusal saying "x"; a
  // 404 with an empty body gives "Erreur 404 Not Found".
  Json lu = Json::parse(corps, nullptr, false);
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
    // The default handler throws on a string that is not UTF-8; this one writes U+FFFD in place of
    // the bad bytes.
    envoi.corps = requete.corps->dump(-1, ' ', false, Json::error_handler_t::replace);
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
      // An error status keeps its meaning without its body. Emptying the cut text makes a 500 read
      // "Erreur 500 Internal Server Error", and a 401 is still an invalid session.
      retour.corps.clear();
      break;
    case RetourHttp::Issue::complet:
      break;
  }
  // A redirect that reaches this point is an error too: only 200 to 299 goes on.
  if (retour.statut < 200 || retour.statut >= 300) return erreur_de_statut(retour.statut, retour.corps);
  // An empty text is not valid JSON and would throw below, so a success without a body, such as a
  // 204, becomes JSON null.
  if (retour.corps.empty()) return Json(nullptr);
  try {
    // The throwing form is used here, unlike in `erreur_de_statut`, because the exception's text
    // goes into the error.
    return Json::parse(retour.corps);
  } catch (const Json::exception& e) {
    return erreur(ErreurApi::Genre::reponse_illisible, e.what());
  }
}

}  // namespace hd
