// The page's message as the command channel reads it, and its answer as the page reads it, apart from the channel so that a fuzzer
// links it alone.
#include "outils/lecture_json.hpp"
#include "shell/canal.hpp"

#include <algorithm>
#include <charconv>

namespace hd {
namespace {

// Far more than the page cuts the largest message into: a mark past it is no piece of ours.
constexpr std::size_t kMorceauxMax = 1024;

// "k/n" with 0 <= k < n, 2 <= n <= kMorceauxMax.
bool lire_marque(std::string_view marque, std::size_t& rang, std::size_t& nombre) {
  auto barre = marque.find('/');
  if (barre == std::string_view::npos) return false;
  auto nombre_de = [](std::string_view texte, std::size_t& valeur) {
    if (texte.empty() || texte.size() > 4 || (texte.size() > 1 && texte[0] == '0')) return false;
    auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    return erreur == std::errc() && fin == texte.data() + texte.size();
  };
  return nombre_de(marque.substr(0, barre), rang) && nombre_de(marque.substr(barre + 1), nombre) && nombre >= 2 &&
         nombre <= kMorceauxMax && rang < nombre;
}

// Refused unread, whole or as its pieces come.
bool trop_long(const MessageCanal& message) {
  return message.arguments.size() + message.commande.size() > kTailleMaxMessage;
}
constexpr std::string_view kTropLong = "Message trop long pour le canal de commandes.";

}  // namespace

std::variant<MorceauxCanal::Suite, MessageCanal, std::string> MorceauxCanal::recevoir(MessageCanal morceau) {
  std::size_t rang = 0, nombre = 0;
  if (!lire_marque(morceau.morceau, rang, nombre)) {
    en_cours_.reset();
    return std::string("Message illisible du canal de commandes.");
  }
  // A first piece starts a message again, whatever came before it: the page sends one at a time.
  if (rang == 0) {
    en_cours_ = std::move(morceau);
    en_cours_->morceau.clear();
    en_cours_->arguments.reserve(std::min(kTailleMaxMessage, en_cours_->arguments.size() * nombre));
    suivant_ = 1;
    nombre_ = nombre;
  } else {
    if (!en_cours_ || rang != suivant_ || nombre != nombre_ || morceau.commande != en_cours_->commande) {
      en_cours_.reset();
      return "Le message pour « " + morceau.commande + " » est arrivé incomplet. Réessaie.";
    }
    en_cours_->arguments += morceau.arguments;
    ++suivant_;
  }
  if (trop_long(*en_cours_)) {
    en_cours_.reset();
    return std::string(kTropLong);
  }
  if (suivant_ < nombre_) return Suite{};
  MessageCanal entier = std::move(*en_cours_);
  en_cours_.reset();
  return entier;
}

std::variant<Enveloppe, std::string> lire_enveloppe(const MessageCanal& message) {
  if (!message.lisible) return std::string("Message illisible du canal de commandes.");
  const std::string_view octets = message.arguments;
  if (trop_long(message)) {
    return std::string(kTropLong);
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
