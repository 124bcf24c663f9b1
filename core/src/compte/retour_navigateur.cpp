/*
 * Decides what a request to the sign-in listener means and builds the page it is answered with.
 * The overload that takes a whole request looks at the headers first, then hands the target to the
 * one that reads the query and checks the nonce. The query is cut into pieces before its keys and
 * values are decoded, and the verdict comes back with its page already filled in. Nothing is kept
 * between calls, so requests can be judged in any order.
 */
#include "compte/retour_navigateur.hpp"

#include "outils/utf8.hpp"

namespace hd {
namespace {

// The four marks in double underscores are filled by page_retour. __FOND__ lands inside the style
// sheet, where a colour such as "#3f1010" passes through the HTML escaping unchanged.
constexpr std::string_view kPageRetour = R"(<!doctype html>
<html lang="fr">
<head>
<meta charset="utf-8">
<title>HatcheryDen</title>
<style>
body{margin:0;min-height:100vh;display:grid;place-items:center;background:#0e0f14;color:#e8e9f0;font-family:"Segoe UI",system-ui,sans-serif;text-align:center;padding:24px}
.r{width:56px;height:56px;border-radius:50%;display:grid;place-items:center;font-size:27px;margin:0 auto 18px;background:__FOND__}
h1{font-size:21px;margin:0 0 8px}
p{color:#a0a4b4;margin:0;line-height:1.6}
</style>
</head>
<body>
<div>
<div class="r">__ICONE__</div>
<h1>__TITRE__</h1>
<p>__TEXTE__</p>
</div>
</body>
</html>
)";

constexpr std::string_view kRouge = "#3f1010";
constexpr std::string_view kVert = "#1d3b2b";

// Returns -1 for anything else, since 0 is a valid digit.
int valeur_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Works in a single pass over the input, so the "&" of an entity it has just written is not
// escaped again.
std::string echapper_html(std::string_view texte) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (char c : texte) {
    switch (c) {
      case '&': sortie += "&amp;"; break;
      case '<': sortie += "&lt;"; break;
      case '>': sortie += "&gt;"; break;
      case '"': sortie += "&quot;"; break;
      case '\'': sortie += "&#39;"; break;
      default: sortie += c;
    }
  }
  return sortie;
}

void remplacer_tout(std::string& texte, std::string_view marque, std::string_view valeur) {
  // The search resumes after the inserted value, so a value that contains its own mark cannot make
  // the loop run forever.
  for (auto pos = texte.find(marque); pos != std::string::npos; pos = texte.find(marque, pos + valeur.size()))
    texte.replace(pos, marque.size(), valeur);
}

}  // namespace

std::string decoder_composant(std::string_view texte) {
  std::string octets;
  octets.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) {
    char c = texte[i];
    // Both digits must exist: in "x%4" the "%" is at index 1 and 1 + 2 is not below 3, so it is
    // kept as text.
    if (c == '%' && i + 2 < texte.size()) {
      int fort = valeur_hex(texte[i + 1]), faible = valeur_hex(texte[i + 2]);
      if (fort >= 0 && faible >= 0) {
        // "%c3" gives 12 * 16 + 3 = 195, a single byte that may be only part of a character.
        octets += char(fort * 16 + faible);
        i += 2;
        continue;
      }
    }
    // Only a "+" written as such becomes a blank. "%2B" is handled above and stays a plus sign.
    octets += c == '+' ? ' ' : c;
  }
  // UTF-8 is checked once all the bytes are joined: in "%c3%a9" neither byte is valid alone, but
  // together they make "é".
  return utf8_avec_remplacement(octets);
}

std::map<std::string, std::string> requete_de_retour(std::string_view cible) {
  std::map<std::string, std::string> requete;
  auto interrogation = cible.find('?');
  if (interrogation == std::string_view::npos) return requete;
  std::string_view reste = cible.substr(interrogation + 1);
  for (;;) {
    auto et = reste.find('&');
    // On the last piece et is npos, and substr then takes all that remains.
    std::string_view morceau = reste.substr(0, et);
    // Cut at the first "=", so "b=x=y" gives b the value "x=y". Decoding comes after the cut, so
    // an encoded "&" or "=" stays inside its value.
    if (auto egal = morceau.find('='); egal != std::string_view::npos)
      requete[decoder_composant(morceau.substr(0, egal))] = decoder_composant(morceau.substr(egal + 1));
    if (et == std::string_view::npos) break;
    reste.remove_prefix(et + 1);
  }
  return requete;
}

// A value that matches none of these, even by case alone as in "REFUS", gets the general sentence,
// so the service's raw text never reaches the page.
std::string_view texte_refus(std::string_view erreur) {
  if (erreur == "etat") return "La connexion a expiré en route. Relance-la.";
  if (erreur == "refus") return "Tu as refusé l'autorisation Discord.";
  if (erreur == "discord") return "Discord n'a pas répondu correctement.";
  if (erreur == "obsolete")
    return "Cette version de HatcheryDen est trop ancienne pour la connexion sécurisée. Mets-la à jour.";
  return "La connexion n'a pas abouti.";
}

std::string page_retour(std::string_view fond, std::string_view icone, std::string_view titre,
                        std::string_view texte) {
  std::string page(kPageRetour);
  remplacer_tout(page, "__FOND__", echapper_html(fond));
  remplacer_tout(page, "__ICONE__", echapper_html(icone));
  remplacer_tout(page, "__TITRE__", echapper_html(titre));
  remplacer_tout(page, "__TEXTE__", echapper_html(texte));
  return page;
}

JugementRetour juger_retour(std::string_view cible, std::string_view nonce_attendu) {
  auto requete = requete_de_retour(cible);
  auto nonce = requete.find("nonce");
  // A missing nonce never matches, even if the expected one were empty.
  const bool de_cette_connexion = nonce != requete.end() && nonce->second == nonce_attendu;
  auto inattendu = [] {
    return JugementRetour{JugementRetour::Issue::attendre, {},
                          page_retour(kRouge, "✕", "Retour inattendu",
                                      "Cette réponse ne correspond à aucune connexion en cours.")};
  };
  if (auto erreur = requete.find("erreur"); erreur != requete.end()) {
    // Any local page can call the listener: only this attempt's own return may end it.
    if (!de_cette_connexion) return inattendu();
    std::string texte(texte_refus(erreur->second));
    std::string page = page_retour(kRouge, "✕", "Connexion refusée", texte);
    return {JugementRetour::Issue::refus, std::move(texte), std::move(page)};
  }
  // The key alone is enough: an empty code with the right nonce still ends the wait, with an empty
  // valeur.
  if (auto code = requete.find("code"); code != requete.end()) {
    if (!de_cette_connexion) return inattendu();
    return {JugementRetour::Issue::code, code->second,
            page_retour(kVert, "✓", "Presque fini", "Tu peux fermer cet onglet et revenir à HatcheryDen.")};
  }
  return retour_sans_objet();
}

namespace {

// Each header of that name, when sent, must say exactly this.
bool dit_seulement(const RequeteHttp& requete, std::string_view nom, std::string_view attendu, bool casse) {
  for (const auto& e : requete.en_tetes) {
    if (egal_sans_casse(e.nom, nom) && !(casse ? e.valeur == attendu : egal_sans_casse(e.valeur, attendu)))
      return false;
  }
  return true;
}

}  // namespace

JugementRetour juger_retour(const RequeteHttp& requete, std::string_view nonce_attendu,
                            std::string_view origine_service) {
  // A page of anyone's, open in the player's browser, can send the return it got for its own
  // account as an image, a script or a fetch: only the browser's own arrival on the address ends
  // the wait. "Origin: null" (a sandboxed frame, a local file) is no one's.
  if (!dit_seulement(requete, "Sec-Fetch-Mode", "navigate", true) ||
      !dit_seulement(requete, "Sec-Fetch-Dest", "document", true) ||
      !dit_seulement(requete, "Origin", origine_service, false))
    return retour_sans_objet();
  // Reached only when no header objects; the nonce still has to match.
  return juger_retour(requete.cible, nonce_attendu);
}

JugementRetour retour_sans_objet() {
  return {JugementRetour::Issue::attendre, {}, page_retour(kRouge, "…", "En attente", "Rien à voir ici.")};
}

}  // namespace hd
