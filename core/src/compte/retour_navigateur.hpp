// What the browser brings back to the sign-in listener, and the small pages it is answered with.
// Pure: request targets in, decisions and page text out.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "outils/http_local.hpp"

namespace hd {

// One query key or value: "+" is a blank, "%" and two hexadecimal digits the byte they give
// (any other "%" stays), then read as UTF-8, each invalid sequence becoming U+FFFD.
std::string decoder_composant(std::string_view texte);

// The query of a request target, after its first "?": pieces without "=" are ignored, and a
// key given twice keeps its last value.
std::map<std::string, std::string> requete_de_retour(std::string_view cible);

// The text shown for the service's "erreur" value, compared exactly.
std::string_view texte_refus(std::string_view erreur);

// The status page with its four values, each escaped for HTML.
std::string page_retour(std::string_view fond, std::string_view icone, std::string_view titre,
                        std::string_view texte);

// What one request to the listener means for the sign-in waiting on it.
struct JugementRetour {
  enum class Issue {
    attendre,  // not this sign-in's return: answer and keep waiting
    code,      // `valeur` is the code
    refus,     // `valeur` is the refusal's text
  };
  Issue issue = Issue::attendre;
  std::string valeur;
  std::string page;  // what the request is answered with
};

// "erreur" first, whatever else is there; then a "code" with exactly the expected nonce.
JugementRetour juger_retour(std::string_view cible, std::string_view nonce_attendu);
// The same for a whole request, which must be the browser's own top-level navigation: one that
// says otherwise (a "Sec-Fetch-Mode" other than "navigate", a "Sec-Fetch-Dest" other than
// "document", an "Origin" other than the service's) gets the page of a request that means
// nothing. A browser that sends none of these headers is taken at its word.
JugementRetour juger_retour(const RequeteHttp& requete, std::string_view nonce_attendu,
                            std::string_view origine_service);
// What a request from another user's program gets, whatever it carries: the page of a request
// that means nothing, and the wait goes on.
JugementRetour retour_sans_objet();

}  // namespace hd
