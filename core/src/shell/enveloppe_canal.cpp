// The page's message as the command channel reads it, and its answer as the page reads it, apart from the channel so that a fuzzer
// links it alone.
#include "outils/lecture_json.hpp"
#include "shell/canal.hpp"

namespace hd {
namespace {

// Room for the largest image the core uploads, at four characters a byte. A longer message is
// refused unread: parsing it would hold the window's thread.
constexpr std::size_t kTailleMaxMessage = 24 * 1024 * 1024;

}  // namespace

std::variant<Enveloppe, std::string> lire_enveloppe(const MessageCanal& message) {
  if (!message.lisible) return std::string("Message illisible du canal de commandes.");
  const std::string_view octets = message.arguments;
  if (octets.size() + message.commande.size() > kTailleMaxMessage) {
    return std::string("Message trop long pour le canal de commandes.");
  }
  if (json_trop_imbrique(octets)) {
    return std::string("Message du canal de commandes trop imbriqué (plus de 512 niveaux).");
  }
  // Half an emoji in an imported file must not refuse the whole message.
  auto repare = sans_surrogats_isoles(octets);
  // One value and nothing after it: arguments written ahead by the page can never carry a second
  // name, the name travels apart.
  Json arguments = Json::parse(repare ? std::string_view(*repare) : octets, nullptr, false);
  if (arguments.is_discarded()) return "Arguments illisibles pour " + message.commande + ".";
  Enveloppe enveloppe{message.commande};
  if (!arguments.is_null()) enveloppe.arguments = std::move(arguments);
  return enveloppe;
}

std::string texte_reponse(const Reponse& reponse) {
  // The value as its body wrote it: a reply written field by field keeps its order.
  return std::string("{\"ok\":") + (reponse.reussie ? "true" : "false") + ",\"valeur\":" + reponse.texte_json() + "}";
}

}  // namespace hd
