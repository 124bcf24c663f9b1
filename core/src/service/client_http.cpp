/*
 * Carries out one blocking HTTP exchange with libcurl and reports its outcome. echanger_http
 * checks the header lines, sets up a new handle and starts the transfer, during which curl calls
 * recevoir_en_tete and recevoir_corps; both write to one Reception on the stack. The body is
 * gathered there or handed piece by piece to the caller's morceau. How far the head of the answer
 * got decides how a failed transfer is classed.
 */
#include "service/client_http.hpp"

#include <curl/curl.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace hd {
namespace {

// State shared by the two callbacks during one exchange. envoi is borrowed and must outlive the
// transfer.
struct Reception {
  const EnvoiHttp* envoi = nullptr;
  std::string corps;
  long statut = 0;
  bool tete_complete = false;  // the head of a final answer (not 1xx, not a redirect) ended
  bool redirection = false;
  std::optional<std::string> type_contenu;
  std::optional<std::uint64_t> taille;
};

// debut must be given in lower case, since just the letters of texte are folded.
bool commence_par_sans_casse(std::string_view texte, std::string_view debut) {
  if (texte.size() < debut.size()) return false;
  for (std::size_t i = 0; i < debut.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(texte[i])) != debut[i]) return false;
  return true;
}

std::string_view sans_blancs(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n'))
    t.remove_suffix(1);
  return t;
}

size_t recevoir_corps(char* donnees, size_t taille, size_t nombre, void* cible) {
  auto& r = *static_cast<Reception*>(cible);
  if (r.envoi->morceau) {
    // Anything but the whole piece taken makes curl stop with a write error.
    return r.envoi->morceau(std::string_view(donnees, taille * nombre)) ? taille * nombre : 0;
  }
  r.corps.append(donnees, taille * nombre);
  return taille * nombre;
}

// Every answer of a redirect chain passes here; only the last one's head is kept.
size_t recevoir_en_tete(char* donnees, size_t taille, size_t nombre, void* cible) {
  auto& r = *static_cast<Reception*>(cible);
  std::string_view ligne(donnees, taille * nombre);
  // A status line starts another answer, so whatever a 1xx or a redirect left behind is cleared
  // first.
  if (ligne.starts_with("HTTP/")) {
    r.tete_complete = false;
    r.redirection = false;
    r.type_contenu.reset();
    r.taille.reset();
    r.corps.clear();
    auto blanc = ligne.find(' ');
    // "HTTP/1.1 404 Not Found" gives 404. A line without a space gives 0, which can't complete a
    // head.
    r.statut = blanc == std::string_view::npos ? 0 : std::atol(std::string(ligne.substr(blanc + 1, 3)).c_str());
  } else if (ligne == "\r\n" || ligne == "\n") {
    r.tete_complete = r.statut >= 200 && !r.redirection;
    // Runs before the body arrives, so the caller learns the status and, if announced, the size
    // ahead of the first piece.
    if (r.tete_complete && r.envoi->debut) r.envoi->debut(r.statut, r.taille);
  } else if (commence_par_sans_casse(ligne, "content-length:")) {
    auto valeur = sans_blancs(ligne.substr(15));
    std::uint64_t n = 0;
    auto [fin, err] = std::from_chars(valeur.data(), valeur.data() + valeur.size(), n);
    // The whole value must be a number that fits: "12, 12" or an overflow leaves the size unknown.
    if (err == std::errc() && fin == valeur.data() + valeur.size() && !valeur.empty()) r.taille = n;
  } else if (r.statut >= 300 && r.statut < 400 && commence_par_sans_casse(ligne, "location:")) {
    // A 3xx without Location, such as a 304, does not get here and is kept as a final answer.
    r.redirection = true;
  } else if (commence_par_sans_casse(ligne, "content-type:")) {
    r.type_contenu = std::string(sans_blancs(ligne.substr(13)));
  }
  return taille * nombre;
}

// The transfer library's failure in the program's own words: its texts are English.
std::string texte_echec(CURLcode code) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL: return "adresse d'un protocole non pris en charge";
    case CURLE_URL_MALFORMAT: return "adresse mal formée";
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return "nom du serveur introuvable";
    case CURLE_COULDNT_CONNECT: return "connexion impossible";
    case CURLE_OPERATION_TIMEDOUT: return "pas de réponse dans le temps imparti";
    case CURLE_GOT_NOTHING: return "le serveur n'a rien répondu";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return "connexion coupée";
    case CURLE_PARTIAL_FILE: return "réponse incomplète";
    case CURLE_WEIRD_SERVER_REPLY: return "réponse du serveur illisible";
    case CURLE_TOO_MANY_REDIRECTS: return "trop de redirections";
    case CURLE_WRITE_ERROR:
    case CURLE_ABORTED_BY_CALLBACK: return "réception interrompue";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: return "connexion sécurisée impossible";
    case CURLE_OUT_OF_MEMORY: return "mémoire insuffisante";
    // Codes without their own text keep their number, so they can still be told apart.
    default: return "échec du transfert (code " + std::to_string(int(code)) + ")";
  }
}

void initialiser_curl() {
  static std::once_flag fait;
  // Exchanges may start on several threads at once; call_once makes the others wait until the
  // global set-up is done.
  std::call_once(fait, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool valeur_en_tete_valide(std::string_view valeur) {
  // Refuses CR and LF, which would end the line and start another header, as well as DEL and
  // non-ASCII bytes. The unsigned type keeps bytes from 0x80 up from turning negative and being
  // misjudged.
  for (unsigned char c : valeur)
    if ((c < 0x20 && c != '\t') || c > 0x7E) return false;
  return true;
}

RetourHttp echanger_http(const EnvoiHttp& envoi) {
  RetourHttp retour;
  for (const auto& ligne : envoi.en_tetes) {
    if (!valeur_en_tete_valide(ligne)) {
      retour.erreur = "en-tête invalide";
      return retour;
    }
  }
  initialiser_curl();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> client(curl_easy_init(), &curl_easy_cleanup);
  if (!client) {
    retour.issue = RetourHttp::Issue::client_indisponible;
    retour.erreur = "le client HTTP ne peut pas être créé";
    return retour;
  }
  curl_slist* liste = nullptr;
  for (const auto& ligne : envoi.en_tetes) liste = curl_slist_append(liste, ligne.c_str());
  // curl would otherwise wait for a "100 Continue" before a large body.
  liste = curl_slist_append(liste, "Expect:");
  // A bare POST says it has no body, or some servers wait for one.
  if (!envoi.corps && (envoi.methode == "POST" || envoi.methode == "PATCH"))
    liste = curl_slist_append(liste, "Content-Length: 0");
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> en_tetes(liste, &curl_slist_free_all);

  Reception reception;
  reception.envoi = &envoi;
  CURL* c = client.get();
  curl_easy_setopt(c, CURLOPT_URL, envoi.url.c_str());
  // Changes the method word alone; a body is sent when POSTFIELDS is set below.
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, envoi.methode.c_str());
  // Keeps "/../" and "/./" in the path as given, where curl would otherwise resolve them.
  curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
  // Keeps curl from using signals for its time limits, which would disturb a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // A limit of 0 means no overall limit to curl.
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(envoi.limite.count()));
  if (envoi.silence_max.count() > 0) {
    // Less than 1 byte per second throughout silence_max ends the transfer with the same code as a
    // timeout.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(envoi.silence_max.count()));
  }
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // The first address may be plain http, but a redirect can lead to https alone; any other target
  // fails as an unsupported protocol.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, en_tetes.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recevoir_corps);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &reception);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, recevoir_en_tete);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &reception);
  if (envoi.corps) {
    // The explicit size lets the body contain zero bytes. curl does not copy the data, so
    // envoi.corps must stay unchanged until the transfer ends.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(envoi.corps->size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, envoi.corps->data());
  }

  CURLcode code = curl_easy_perform(c);
  // Copied before the result is examined, so a broken transfer still returns its status and the
  // part of the body gathered.
  retour.statut = reception.statut;
  retour.type_contenu = std::move(reception.type_contenu);
  retour.corps = std::move(reception.corps);
  // Concerns the transfer and not the status: a 404 received in full is also complet.
  if (code == CURLE_OK) {
    retour.issue = RetourHttp::Issue::complet;
    return retour;
  }
  retour.erreur = texte_echec(code);
  // non_envoye covers failures before the final head ended, from an unknown host to a timeout
  // while waiting for the answer.
  retour.issue = reception.tete_complete ? RetourHttp::Issue::corps_interrompu : RetourHttp::Issue::non_envoye;
  return retour;
}

}  // namespace hd
