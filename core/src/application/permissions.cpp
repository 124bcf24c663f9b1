/*
 * Decides which window may call which command. At start, the lists of commands are turned into one
 * manifest per service, with an allow and a deny permission for each command, and the grant of the
 * main window is then opened, set by set, until each permission lands on a qualified command name.
 * Calls are afterwards checked against the two resulting tables, where a refusal outweighs an
 * authorisation and a command found in neither is refused. Manifests must all be in place before
 * the grant is opened, because references are resolved by searching them.
 */
#include "application/permissions.hpp"

#include <algorithm>
#include <functional>

namespace hd {

namespace {

// Commands are written with underscores here and turned into dashed permission names later. A name
// in the default set that is missing from commandes matches no permission and grants nothing,
// without any error.
struct DescriptionService {
  std::string_view cle;
  std::vector<std::string_view> commandes;
  // Commands of the default set, in order; nullopt means every command.
  std::optional<std::vector<std::string_view>> defaut;
};

// An empty default set is not the same as nullopt: global-shortcut has an empty one, so its
// "default" opens nothing, whereas nullopt opens every command of the service.
std::vector<DescriptionService> services_de_la_coquille() {
  return {
      {"core:app",
       {"app_hide", "app_show", "bundle_type", "default_window_icon", "fetch_data_store_identifiers",
        "identifier", "name", "register_listener", "remove_data_store", "remove_listener",
        "set_app_theme", "set_dock_visibility", "shell_version", "supports_multiple_windows",
        "version"},
       std::vector<std::string_view>{"version", "name", "shell_version", "identifier", "bundle_type",
                                     "supports_multiple_windows", "register_listener",
                                     "remove_listener"}},
      {"core:event", {"emit", "emit_to", "listen", "unlisten"}, std::nullopt},
      {"core:image", {"from_bytes", "from_path", "new", "rgba", "size"}, std::nullopt},
      {"core:menu",
       {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new",
        "popup", "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu",
        "set_as_help_menu_for_nsapp", "set_as_window_menu", "set_as_windows_menu_for_nsapp",
        "set_checked", "set_enabled", "set_icon", "set_text", "text"},
       std::nullopt},
      {"core:path",
       {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
        "resolve_directory"},
       std::nullopt},
      {"core:resources", {"close"}, std::nullopt},
      {"core:tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
        "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
        "set_title", "set_tooltip", "set_visible"},
       std::nullopt},
      {"core:webview",
       {"clear_all_browsing_data", "create_webview", "create_webview_window", "get_all_webviews",
        "internal_toggle_devtools", "print", "reparent", "set_webview_auto_resize",
        "set_webview_background_color", "set_webview_focus", "set_webview_position",
        "set_webview_size", "set_webview_zoom", "webview_close", "webview_hide", "webview_position",
        "webview_show", "webview_size"},
       std::vector<std::string_view>{"get_all_webviews", "webview_position", "webview_size",
                                     "internal_toggle_devtools"}},
      {"core:window",
       {"activity_name", "available_monitors", "center", "close", "create", "current_monitor",
        "cursor_position", "destroy", "get_all_windows", "hide", "inner_position", "inner_size",
        "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated", "is_enabled",
        "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable",
        "is_minimized", "is_resizable", "is_visible", "maximize", "minimize", "monitor_from_point",
        "outer_position", "outer_size", "primary_monitor", "request_user_attention",
        "scale_factor", "scene_identifier", "set_always_on_bottom", "set_always_on_top",
        "set_background_color", "set_badge_count", "set_badge_label", "set_closable",
        "set_content_protected", "set_cursor_grab", "set_cursor_icon", "set_cursor_position",
        "set_cursor_visible", "set_decorations", "set_effects", "set_enabled", "set_focus",
        "set_focusable", "set_fullscreen", "set_icon", "set_ignore_cursor_events", "set_max_size",
        "set_maximizable", "set_min_size", "set_minimizable", "set_overlay_icon", "set_position",
        "set_progress_bar", "set_resizable", "set_shadow", "set_simple_fullscreen", "set_size",
        "set_size_constraints", "set_skip_taskbar", "set_theme", "set_title",
        "set_title_bar_style", "set_visible_on_all_workspaces", "show", "start_dragging",
        "start_resize_dragging", "theme", "title", "toggle_maximize", "unmaximize", "unminimize"},
       std::vector<std::string_view>{
           "get_all_windows", "scale_factor", "inner_position", "outer_position", "inner_size",
           "outer_size", "is_fullscreen", "is_minimized", "is_maximized", "is_focused",
           "is_decorated", "is_resizable", "is_maximizable", "is_minimizable", "is_closable",
           "is_visible", "is_enabled", "title", "current_monitor", "primary_monitor",
           "monitor_from_point", "available_monitors", "cursor_position", "theme",
           "is_always_on_top", "activity_name", "scene_identifier", "internal_toggle_maximize"}},
      {"global-shortcut",
       {"is_registered", "register", "register_all", "unregister", "unregister_all"},
       std::vector<std::string_view>{}},
      {"notification",
       {"batch", "cancel", "check_permissions", "create_channel", "delete_channel", "get_active",
        "get_pending", "is_permission_granted", "list_channels", "notify", "permission_state",
        "register_action_types", "register_listener", "remove_active", "request_permission",
        "show"},
       std::nullopt},
      {"process", {"exit", "restart"}, std::vector<std::string_view>{"exit", "restart"}},
      {"updater", {"check", "download", "download_and_install", "install"}, std::nullopt},
  };
}

// Members of the "core" set. Each is a full reference to the default set of another service, so
// granting "core:default" opens these nine sets in turn.
constexpr std::string_view kCoeurDefaut[] = {
    "core:path:default",     "core:event:default",     "core:window:default",
    "core:webview:default",  "core:app:default",       "core:image:default",
    "core:resources:default", "core:menu:default",     "core:tray:default",
};

// The one window and what it is granted; nothing else is granted anything.
constexpr std::string_view kFenetrePrincipale = "main";
// Restart is granted alone, so process exit stays refused although the default set of that service
// includes it. No entry names global-shortcut, so its commands are refused as well.
constexpr std::string_view kOctroiPrincipal[] = {"core:default", "notification:default",
                                                 "updater:default", "process:allow-restart"};

// Turns a command name into the form used by permissions: "set_app_theme" gives "set-app-theme".
std::string tirets(std::string_view commande) {
  std::string s(commande);
  std::replace(s.begin(), s.end(), '_', '-');
  return s;
}

// Splits "core:path:default" into the service key and the identifier; the key is the
// longest known prefix, since core keys hold a colon themselves.
std::pair<std::string, std::string> separer(const TablesPermissions& tables, std::string_view ref) {
  // Stays empty when no key fits, as for "allow-title"; callers read this as a reference within
  // the current service.
  std::pair<std::string, std::string> meilleur;
  for (const auto& m : tables.manifestes) {
    // The size test comes first: it keeps the index valid and demands some text after the colon.
    // For "core:path:default", "core" fits with 4 characters, then "core:path" with 9 replaces it,
    // leaving "default" as the identifier.
    if (ref.size() > m.cle.size() + 1 && ref.starts_with(m.cle) && ref[m.cle.size()] == ':' &&
        m.cle.size() > meilleur.first.size()) {
      meilleur = {m.cle, std::string(ref.substr(m.cle.size() + 1))};
    }
  }
  return meilleur;
}

}  // namespace

// The pointer leads into the manifestes vector and is lost if that vector grows. An unknown key
// gives nullptr.
const ManifesteService* TablesPermissions::manifeste(std::string_view cle) const {
  for (const auto& m : manifestes) {
    if (m.cle == cle) return &m;
  }
  return nullptr;
}

// Builds the name that calls are checked under. The "core:" prefix is dropped, so "core:window"
// with "title" gives "plugin:window|title", while "updater" with "check" gives
// "plugin:updater|check".
std::string nom_qualifie(std::string_view cle_service, std::string_view commande) {
  if (cle_service.starts_with("core:")) cle_service.remove_prefix(5);
  return "plugin:" + std::string(cle_service) + "|" + std::string(commande);
}

TablesPermissions construire_permissions() {
  TablesPermissions tables;
  ManifesteService coeur;
  // This manifest has no commands of its own; it exists so that "core:default" can be resolved
  // like any other set.
  coeur.cle = "core";
  coeur.defaut.membres.assign(std::begin(kCoeurDefaut), std::end(kCoeurDefaut));
  tables.manifestes.push_back(std::move(coeur));

  for (const auto& d : services_de_la_coquille()) {
    ManifesteService m;
    m.cle = d.cle;
    for (auto c : d.commandes) {
      m.commandes.emplace_back(c);
      // Both permissions name the same command, and the final flag later chooses the table it goes
      // into. For "app_hide" the identifiers are "allow-app-hide" and "deny-app-hide".
      m.permissions.push_back({"allow-" + tirets(c), std::string(c), true});
      m.permissions.push_back({"deny-" + tirets(c), std::string(c), false});
    }
    // Without an explicit default set, all commands of the service are taken. Sets built here
    // contain only allow permissions.
    for (auto c : d.defaut.value_or(d.commandes)) m.defaut.membres.push_back("allow-" + tirets(c));
    tables.manifestes.push_back(std::move(m));
  }

  // Resolves the grant: sets open into their members, a permission lands on its command.
  std::function<void(const ManifesteService&, std::string_view)> resoudre =
      [&](const ManifesteService& service, std::string_view ident) {
        // A set calls this function again for each member, so sets may contain sets:
        // "core:default" leads to "core:window:default", then to "allow-title". A set that
        // contained itself would never finish.
        if (ident == service.defaut.identifiant) {
          for (const auto& membre : service.defaut.membres) {
            auto [cle, id] = separer(tables, membre);
            // A member without a service key belongs to the service being opened. The references
            // stay valid through the recursion because manifestes no longer grows at this point.
            const ManifesteService* cible = cle.empty() ? &service : tables.manifeste(cle);
            resoudre(*cible, cle.empty() ? std::string_view(membre) : std::string_view(id));
          }
          return;
        }
        for (const auto& p : service.permissions) {
          // An identifier that matches no permission ends the loop with nothing granted and no
          // message, so a misspelt grant shows up only as a refused command.
          if (p.identifiant != ident) continue;
          auto& entree = p.autorise ? tables.autorisations : tables.refus;
          auto& octrois = entree[nom_qualifie(service.cle, p.commande)];
          // Adds the grant only once, so a command reached through two sets still has a single
          // entry.
          if (octrois.empty()) octrois.push_back(Octroi{{std::string(kFenetrePrincipale)}, {}, true});
        }
      };
  // Each reference must start with a known service key, because the manifest found for it is
  // dereferenced directly. With the present entries only allow permissions are reached, so the
  // table of refusals stays empty.
  for (auto ref : kOctroiPrincipal) {
    auto [cle, id] = separer(tables, ref);
    resoudre(*tables.manifeste(cle), id);
  }
  return tables;
}

// The result is the refusal message, and nullopt means that the call may proceed; a test written
// as "if (result)" therefore catches refusals.
std::optional<std::string> refus_commande(const TablesPermissions& tables, std::string_view commande,
                                          std::string_view fenetre, bool contenu_local) {
  // The program's own commands never pass the tables; the page origin is enough.
  if (!commande.starts_with("plugin:") && contenu_local) return std::nullopt;

  // True when some grant in the table covers this command for this window. Command and window
  // label are both compared exactly.
  auto compte = [&](const std::map<std::string, std::vector<Octroi>>& table) {
    auto it = table.find(std::string(commande));
    if (it == table.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const Octroi& o) {
      bool label = std::find(o.fenetres.begin(), o.fenetres.end(), fenetre) != o.fenetres.end();
      // A grant limited to local content does not count when the call comes from elsewhere.
      return label && (!o.contenu_local || contenu_local);
    });
  };
  // A matching refusal wins over any authorisation. One of the program's own commands called from
  // other content also ends here and is refused, because the keys of both tables all start with
  // "plugin:".
  if (!compte(tables.refus) && compte(tables.autorisations)) return std::nullopt;
  return "Command " + std::string(commande) + " not allowed by ACL";
}

}  // namespace hd
