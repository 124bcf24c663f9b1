#include "service/derniers_messages.hpp"

#include <optional>
#include <string>
#include <vector>

#include "outils/lecture_json.hpp"

namespace hd {
namespace {

constexpr std::string_view kCleMessages = "messages";

bool blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the list under the top object's last key "messages" opens, where each of its elements
// starts and where it closes.
struct Liste {
  std::size_t ouverture = 0;
  std::vector<std::size_t> debuts;
  std::size_t fermeture = 0;
};

// One pass over the text that follows strings and nesting only. nullopt when there is no such
// list, when it is not closed, or when a string of the top object holds an escape: the parser
// might read a key "messages" there that this pass cannot see.
std::optional<Liste> trouver_liste(std::string_view t) {
  std::optional<Liste> trouvee;
  std::optional<Liste> ouverte;
  std::size_t profondeur = 0;
  bool chaine_messages = false;  // the last string of the top object was "messages"
  bool cle_messages = false;     // ... and it was a key
  bool attend_element = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (blanc(c)) continue;
    if (ouverte && profondeur == 2 && attend_element && c != ']') {
      ouverte->debuts.push_back(i);
      attend_element = false;
    }
    switch (c) {
      case '"': {
        std::size_t debut = ++i;
        bool echappe = false;
        for (; i < t.size() && t[i] != '"'; ++i) {
          if (t[i] == '\\') {
            echappe = true;
            ++i;
          }
        }
        if (profondeur == 1) {
          if (echappe) return std::nullopt;
          chaine_messages = t.substr(debut, i - debut) == kCleMessages;
        }
        break;
      }
      case ':':
        if (profondeur == 1) {
          cle_messages = chaine_messages;
          // The parser keeps the last of two equal keys, whatever its value.
          if (cle_messages) trouvee.reset();
        }
        break;
      case ',':
        if (profondeur == 1) cle_messages = false;
        if (ouverte && profondeur == 2) attend_element = true;
        break;
      case '[':
        if (profondeur == 1 && cle_messages) {
          ouverte.emplace();
          ouverte->ouverture = i;
          attend_element = true;
        }
        ++profondeur;
        break;
      case '{':
        ++profondeur;
        break;
      case ']':
        if (ouverte && profondeur == 2) {
          ouverte->fermeture = i;
          trouvee = std::move(ouverte);
          ouverte.reset();
        }
        [[fallthrough]];
      case '}':
        if (profondeur > 0) --profondeur;
        break;
      default:
        break;
    }
  }
  return trouvee;
}

}  // namespace

Resultat<Json> lire_derniers_messages(std::string_view corps, std::size_t derniers) {
  const std::string_view corps_entier = corps;
  std::size_t sautes = 0;
  std::string raccourci;
  if (auto liste = trouver_liste(corps); liste && liste->debuts.size() > derniers) {
    sautes = liste->debuts.size() - derniers;
    std::size_t reprise = derniers == 0 ? liste->fermeture : liste->debuts[sautes];
    raccourci.reserve(corps.size() - (reprise - liste->ouverture - 1));
    raccourci.append(corps.substr(0, liste->ouverture + 1)).append(corps.substr(reprise));
    corps = raccourci;
  }
  auto lu = lire_json(corps);
  // Said of the reply as it came, not of the shortened text.
  if (!lu) return raccourci.empty() ? lu : lire_json(corps_entier);
  Json reponse = std::move(lu).valeur();
  if (!reponse.is_object()) return reponse;
  auto messages = reponse.find(kCleMessages);
  if (messages == reponse.end() || !messages->is_array()) return reponse;
  // What the pass could not cut is cut here all the same.
  if (messages->size() > derniers) {
    std::size_t de_trop = messages->size() - derniers;
    messages->erase(messages->begin(), messages->begin() + std::ptrdiff_t(de_trop));
    sautes += de_trop;
  }
  reponse["plusAnciens"] = sautes;
  return reponse;
}

}  // namespace hd
