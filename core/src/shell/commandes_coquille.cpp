// The shell's own services, as rows: the names the page's global object calls, each reading
// and checking its own arguments with the shell's texts.
#include <atomic>

#include "shell/canal.hpp"

namespace hd {
namespace {

// The reason is copied into a std::string because operator+ does not join a string and a
// string_view. A listen call without its event gives "Arguments invalides pour plugin:event|listen
// : « event » doit être un texte."
std::string arguments_invalides(const std::string& commande, std::string_view raison) {
  return "Arguments invalides pour " + commande + " : " + std::string(raison);
}

// A member that must be a non-empty text; nullopt when it is not.
std::optional<std::string> texte_requis(const Json& arguments, const char* cle) {
  // Null lands here too: the notification body passes it when the call's arguments are not an
  // object.
  if (!arguments.is_object()) return std::nullopt;
  auto it = arguments.find(cle);
  // The order matters: get_ref throws on a value of another type, so is_string must come first.
  if (it == arguments.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    return std::nullopt;
  }
  return it->get<std::string>();
}

LigneCommande ligne(std::string_view nom, CorpsCommande corps) {
  return {nom, Route::synchrone, {}, {}, std::move(corps)};
}

// The value is fixed when the table is built, and the arguments of the call are ignored.
CorpsCommande valeur(Json v) {
  return [v](const AppelLu&) { return Reponse::succes(v); };
}

}  // namespace

std::vector<LigneCommande> lignes_coquille(const Configuration& config, const ServicesCoquille& services) {
  // Shared because a std::function may be copied, and an atomic cannot be: all copies of the
  // listen body draw from one counter. It starts at 1, so the first two calls get 1 and 2.
  auto ecouteurs = std::make_shared<std::atomic<std::uint64_t>>(1);
  // One body serves both emit and emit_to; it reads "event" and "payload" and nothing else. The
  // service is captured by copy, so the rows do not depend on the caller's services object.
  CorpsCommande emettre = [emettre = services.emettre](const AppelLu& a) {
    auto evenement = texte_requis(a.appel().arguments, "event");
    if (!evenement) return Reponse::echec(arguments_invalides(a.nom(), "« event » doit être un texte."));
    // value() throws on anything but an object; texte_requis has already ruled that out. A missing
    // payload becomes null.
    Json charge = a.appel().arguments.value("payload", Json());
    // Without an emitter the event is dropped and the call still succeeds.
    if (emettre) emettre(*evenement, charge);
    return Reponse::succes(nullptr);
  };
  CorpsCommande notifier = [notifier = services.notifier](const AppelLu& a) {
    const Json& arguments = a.appel().arguments;
    // Options of a wrong type get through here but fail the title check, so the value() call for
    // the body below sees an object.
    const Json options = arguments.is_object() ? arguments.value("options", Json::object()) : Json();
    auto titre = texte_requis(options, "title");
    if (!titre) return Reponse::echec(arguments_invalides(a.nom(), "« options.title » doit être un texte."));
    const Json corps = options.value("body", Json());
    if (!notifier) return Reponse::echec("Notifications indisponibles.");
    // A body that is missing or not a text becomes an empty one. The reply handle goes along
    // because this function returns without a result.
    notifier(*titre, corps.is_string() ? corps.get<std::string>() : std::string(), a.appel().reponse);
    return Reponse::plus_tard();
  };
  return {
      ligne("plugin:app|version", valeur(config.version)),
      ligne("plugin:app|shell_version", valeur(config.version)),
      ligne("plugin:app|name", valeur(config.nom_produit)),
      ligne("plugin:app|identifier", valeur(config.identifiant)),
      ligne("plugin:app|supports_multiple_windows", valeur(false)),

      ligne("plugin:event|listen",
            [ecouteurs](const AppelLu& a) {
              // The name is checked but not kept; the caller gets a fresh number.
              if (!texte_requis(a.appel().arguments, "event"))
                return Reponse::echec(arguments_invalides(a.nom(), "« event » doit être un texte."));
              return Reponse::succes(ecouteurs->fetch_add(1));
            }),
      ligne("plugin:event|unlisten", valeur(nullptr)),
      ligne("plugin:event|emit", emettre),
      ligne("plugin:event|emit_to", emettre),

      // Desktop notifications on Linux need no permission of their own.
      ligne("plugin:notification|is_permission_granted", valeur(true)),
      ligne("plugin:notification|request_permission", valeur("granted")),
      ligne("plugin:notification|permission_state", valeur("granted")),
      ligne("plugin:notification|notify", notifier),
      ligne("plugin:notification|show", notifier),

      ligne("plugin:process|restart",
            [redemarrer = services.redemarrer](const AppelLu&) {
              // Any return from the service counts as a failure, and its text becomes the reason
              // shown.
              std::string raison = redemarrer ? redemarrer() : "service absent";
              return Reponse::echec("Impossible de redémarrer HatcheryDen : " + raison);
            }),
  };
}

}  // namespace hd
