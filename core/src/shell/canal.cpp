#include "shell/canal.hpp"

#include "commandes/aiguillage.hpp"
#include "outils/erreur_systeme.hpp"

#include <atomic>
#include <optional>
#include <utility>

namespace hd {

namespace {

constexpr std::string_view kFenetre = "plugin:window|";
// From here on a call is worth giving its memory back once done (an import, an image).
constexpr std::size_t kTailleVolumineuse = 1024 * 1024;

}  // namespace

struct CanalCommandes::EnAttente {
  MessageCanal message;  // until read; a message read apart never keeps it here
  std::string fenetre;
  bool contenu_local = false;
  std::shared_ptr<PoigneeReponse> reponse;
  bool volumineux = false;
  bool a_part = false;  // read on another thread; until it is back, the loop leaves `message` alone
  // Who reads `message`: a hand-off that failed may still have queued its reading.
  std::atomic<bool> pris = false;
  std::optional<std::variant<Enveloppe, std::string>> lu;
};

CanalCommandes::CanalCommandes(const ContexteApplication& contexte, Aiguilleur aiguilleur,
                               ServicesCoquille services, std::shared_ptr<const EtatsPartages> etats,
                               LectureAPart lecture)
    : contexte_(contexte),
      aiguilleur_(std::move(aiguilleur)),
      services_(std::move(services)),
      etats_(std::move(etats)),
      services_coquille_([this] {
        auto lignes = lignes_coquille(contexte_.configuration, services_);
        for (auto& l : services_.updater) lignes.push_back(l);
        return lignes;
      }()),
      lecture_(std::move(lecture)) {}

CanalCommandes::~CanalCommandes() = default;

void CanalCommandes::recevoir(MessageCanal message, std::string_view fenetre, bool contenu_local,
                              std::function<void(std::string)> repondre) {
  auto reponse = std::make_shared<PoigneeReponse>(
      [repondre = std::move(repondre)](const Reponse& r) { repondre(texte_reponse(r)); });
  bool volumineux = message.arguments.size() > kTailleVolumineuse;
  bool a_part = volumineux && lecture_.ailleurs && lecture_.sur_la_boucle;
  if (!a_part && file_.empty()) {
    return traiter(lire(message), fenetre, contenu_local, std::move(reponse), volumineux);
  }
  auto attente = std::make_shared<EnAttente>();
  attente->message = std::move(message);
  attente->fenetre = fenetre;
  attente->contenu_local = contenu_local;
  attente->reponse = std::move(reponse);
  attente->volumineux = volumineux;
  attente->a_part = a_part;
  file_.push_back(attente);
  if (!a_part) return;
  // Parsing tens of megabytes takes the better part of a second: the window keeps drawing meanwhile.
  // From here the loop leaves the message to the reader.
  try {
    lecture_.ailleurs([attente, retour = lecture_.sur_la_boucle, vivant = std::weak_ptr<char>(vivant_), this] {
      if (attente->pris.exchange(true)) return;
      auto lu = lire(std::exchange(attente->message, {}));
      retour([attente, vivant, this, lu = std::move(lu)]() mutable {
        if (vivant.expired()) return;
        attente->lu = std::move(lu);
        avancer();
      });
    });
  } catch (const std::exception&) {
    // No thread to read it on: read on the loop, as small ones are, unless a reading was queued
    // all the same and took it first.
    if (attente->pris.exchange(true)) return;
    attente->a_part = false;
    avancer();
  }
}

// A reading that fails leaves nothing behind it waiting.
std::variant<Enveloppe, std::string> CanalCommandes::lire(const MessageCanal& message) {
  try {
    return lire_enveloppe(message);
  } catch (const std::exception& e) {
    return "Message illisible du canal de commandes : " + texte_exception(e);
  }
}

void CanalCommandes::avancer() {
  while (!file_.empty()) {
    auto tete = file_.front();
    if (!tete->lu) {
      if (tete->a_part) return;  // still being read
      tete->lu = lire(std::exchange(tete->message, {}));
    }
    file_.pop_front();
    traiter(std::move(*tete->lu), tete->fenetre, tete->contenu_local, std::move(tete->reponse), tete->volumineux);
  }
}

void CanalCommandes::traiter(std::variant<Enveloppe, std::string> lu, std::string_view fenetre, bool contenu_local,
                             std::shared_ptr<PoigneeReponse> reponse, bool volumineux) {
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
                                                           volumineux});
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
