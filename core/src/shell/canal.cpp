#include "shell/canal.hpp"

#include "commandes/aiguillage.hpp"
#include "outils/lecture_json.hpp"

namespace hd {

namespace {

constexpr std::string_view kFenetre = "plugin:window|";
// Room for the largest image the core uploads, at four characters a byte. A longer message is
// refused unread: parsing it would hold the window's thread.
constexpr std::size_t kTailleMaxMessage = 24 * 1024 * 1024;
// From here on a call is worth giving its memory back once done (an import, an image).
constexpr std::size_t kTailleVolumineuse = 1024 * 1024;

}  // namespace

std::variant<Enveloppe, std::string> lire_enveloppe(std::string_view octets) {
  if (octets.size() > kTailleMaxMessage) return std::string("Message trop long pour le canal de commandes.");
  if (json_trop_imbrique(octets)) {
    return std::string("Message du canal de commandes trop imbriqué (plus de 512 niveaux).");
  }
  // Half an emoji in an imported file must not refuse the whole message.
  auto repare = sans_surrogats_isoles(octets);
  Json message = Json::parse(repare ? std::string_view(*repare) : octets, nullptr, false);
  if (message.is_discarded()) return std::string("Message illisible du canal de commandes.");
  if (!message.is_object()) return std::string("Message du canal de commandes sans objet.");
  auto nom = message.find("commande");
  if (nom == message.end() || !nom->is_string()) {
    return std::string("Message du canal de commandes sans nom de commande.");
  }
  Enveloppe enveloppe{nom->get<std::string>()};
  if (auto args = message.find("arguments"); args != message.end() && !args->is_null()) {
    enveloppe.arguments = std::move(*args);
  }
  return enveloppe;
}

std::string texte_reponse(const Reponse& reponse) {
  // The value as its body wrote it: a reply written field by field keeps its order.
  return std::string("{\"ok\":") + (reponse.reussie ? "true" : "false") + ",\"valeur\":" + reponse.texte_json() + "}";
}

CanalCommandes::CanalCommandes(const ContexteApplication& contexte, Aiguilleur aiguilleur,
                               ServicesCoquille services, std::shared_ptr<const EtatsPartages> etats)
    : contexte_(contexte),
      aiguilleur_(std::move(aiguilleur)),
      services_(std::move(services)),
      etats_(std::move(etats)),
      services_coquille_([this] {
        auto lignes = lignes_coquille(contexte_.configuration, services_);
        for (auto& l : services_.updater) lignes.push_back(l);
        return lignes;
      }()) {}

void CanalCommandes::recevoir(std::string_view message, std::string_view fenetre, bool contenu_local,
                              std::function<void(std::string)> repondre) {
  auto reponse = std::make_shared<PoigneeReponse>(
      [repondre = std::move(repondre)](const Reponse& r) { repondre(texte_reponse(r)); });

  auto lu = lire_enveloppe(message);
  if (auto* erreur = std::get_if<std::string>(&lu)) {
    reponse->repondre(Reponse::echec(*erreur));
    return;
  }
  auto& enveloppe = std::get<Enveloppe>(lu);
  if (auto refus = refus_commande(contexte_.permissions, enveloppe.commande, fenetre, contenu_local)) {
    reponse->repondre(Reponse::echec(*refus));
    return;
  }
  if (!enveloppe.commande.starts_with("plugin:")) {
    std::string nom = enveloppe.commande;
    bool connue = aiguilleur_ && aiguilleur_(AppelCommande{std::move(enveloppe.commande),
                                                           std::move(enveloppe.arguments), reponse, etats_,
                                                           message.size() > kTailleVolumineuse});
    // The dispatcher destroyed the call; the handle is shared, so the page still hears of it.
    if (!connue) reponse->repondre(Reponse::echec(texte_commande_inconnue(nom)));
    return;
  }
  servir(AppelCommande{std::move(enveloppe.commande), std::move(enveloppe.arguments), std::move(reponse), etats_});
}

void CanalCommandes::servir(AppelCommande appel) {
  if (const LigneCommande* ligne = services_coquille_.trouver(appel.nom)) return executer_ligne(*ligne, appel);
  auto echec = [&](std::string texte) { appel.reponse->repondre(Reponse::echec(std::move(texte))); };
  const std::string& commande = appel.nom;
  if (commande.starts_with("plugin:updater|") && services_.updater.empty())
    return echec("Le service de mise à jour n'est pas disponible.");
  // The window answers its reads by name itself.
  if (commande.starts_with(kFenetre) && services_.lire_fenetre) {
    if (auto valeur = services_.lire_fenetre(std::string_view(commande).substr(kFenetre.size()))) {
      return (void)appel.reponse->repondre(Reponse::succes(std::move(*valeur)));
    }
  }
  echec("Commande non prise en charge par HatcheryDen : " + commande);
}

}  // namespace hd
