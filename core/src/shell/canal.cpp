#include "shell/canal.hpp"

#include "commandes/aiguillage.hpp"

namespace hd {

namespace {

constexpr std::string_view kFenetre = "plugin:window|";

std::string arguments_invalides(const std::string& commande, std::string_view raison) {
  return "Arguments invalides pour " + commande + " : " + std::string(raison);
}

// A member that must be a non-empty text; nullopt when it is not.
std::optional<std::string> texte_requis(const Json& arguments, const char* cle) {
  if (!arguments.is_object()) return std::nullopt;
  auto it = arguments.find(cle);
  if (it == arguments.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    return std::nullopt;
  }
  return it->get<std::string>();
}

}  // namespace

std::variant<Enveloppe, std::string> lire_enveloppe(std::string_view octets) {
  Json message = Json::parse(octets, nullptr, false);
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
      etats_(std::move(etats)) {}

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
                                                           std::move(enveloppe.arguments), reponse, etats_});
    // The dispatcher destroyed the call; the handle is shared, so the page still hears of it.
    if (!connue) reponse->repondre(Reponse::echec(texte_commande_inconnue(nom)));
    return;
  }
  servir(enveloppe.commande, enveloppe.arguments, std::move(reponse));
}

void CanalCommandes::servir(const std::string& commande, const Json& arguments,
                            std::shared_ptr<PoigneeReponse> reponse) {
  const auto& config = contexte_.configuration;
  auto succes = [&](Json valeur) { reponse->repondre(Reponse::succes(std::move(valeur))); };
  auto echec = [&](std::string texte) { reponse->repondre(Reponse::echec(std::move(texte))); };

  if (commande == "plugin:app|version" || commande == "plugin:app|shell_version") return succes(config.version);
  if (commande == "plugin:app|name") return succes(config.nom_produit);
  if (commande == "plugin:app|identifier") return succes(config.identifiant);
  if (commande == "plugin:app|supports_multiple_windows") return succes(false);

  if (commande == "plugin:event|listen") {
    if (!texte_requis(arguments, "event")) return echec(arguments_invalides(commande, "« event » doit être un texte."));
    return succes(prochain_ecouteur_++);
  }
  if (commande == "plugin:event|unlisten") return succes(nullptr);
  if (commande == "plugin:event|emit" || commande == "plugin:event|emit_to") {
    auto evenement = texte_requis(arguments, "event");
    if (!evenement) return echec(arguments_invalides(commande, "« event » doit être un texte."));
    Json charge = arguments.value("payload", Json());
    if (services_.emettre) services_.emettre(*evenement, charge);
    return succes(nullptr);
  }

  // Desktop notifications on Linux need no permission of their own.
  if (commande == "plugin:notification|is_permission_granted") return succes(true);
  if (commande == "plugin:notification|request_permission" ||
      commande == "plugin:notification|permission_state") {
    return succes("granted");
  }
  if (commande == "plugin:notification|notify" || commande == "plugin:notification|show") {
    const Json options = arguments.is_object() ? arguments.value("options", Json::object()) : Json();
    auto titre = texte_requis(options, "title");
    if (!titre) return echec(arguments_invalides(commande, "« options.title » doit être un texte."));
    const Json corps = options.value("body", Json());
    if (!services_.notifier) return echec("Notifications indisponibles.");
    return services_.notifier(*titre, corps.is_string() ? corps.get<std::string>() : std::string(),
                              std::move(reponse));
  }

  if (commande == "plugin:process|restart") {
    std::string raison = services_.redemarrer ? services_.redemarrer() : "service absent";
    return echec("Impossible de redémarrer HatcheryDen : " + raison);
  }

  if (commande.starts_with("plugin:updater|")) {
    if (!services_.updater) return echec("Le service de mise à jour n'est pas disponible.");
    return services_.updater(commande.substr(15), arguments, std::move(reponse));
  }

  if (commande.starts_with(kFenetre) && services_.lire_fenetre) {
    if (auto valeur = services_.lire_fenetre(std::string_view(commande).substr(kFenetre.size()))) {
      return succes(std::move(*valeur));
    }
  }
  echec("Commande non prise en charge par HatcheryDen : " + commande);
}

}  // namespace hd
