#include "shell/canal.hpp"

#include "commandes/aiguillage.hpp"

namespace hd {

namespace {

constexpr std::string_view kFenetre = "plugin:window|";
// From here on a call is worth giving its memory back once done (an import, an image).
constexpr std::size_t kTailleVolumineuse = 1024 * 1024;

}  // namespace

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
