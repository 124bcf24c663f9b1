/*
 * Checks the tables that construire_permissions builds and the verdicts refus_commande draws from
 * them. One test counts manifests, commands and permissions, then recounts the granted names
 * service by service. The other runs a list of calls, with a window label and an origin for each,
 * and compares the verdict and the exact refusal text. Both tests read one set of tables, built on
 * first use and constant afterwards.
 */
#include "application/permissions.hpp"

#include <gtest/gtest.h>

namespace hd {
namespace {

const TablesPermissions& tables() {
  static const TablesPermissions t = construire_permissions();
  return t;
}

TEST(Permissions, ManifestesEtListeAutorisee) {
  const auto& t = tables();
  EXPECT_EQ(t.manifestes.size(), 14u);
  std::size_t commandes = 0, permissions = 0;
  for (const auto& m : t.manifestes) {
    commandes += m.commandes.size();
    permissions += m.permissions.size();
    EXPECT_EQ(m.defaut.identifiant, "default");
    EXPECT_TRUE(m.defaut.description.empty());
  }
  EXPECT_EQ(commandes, 190u);
  // Two permissions per command, 2 x 190 = 380, in line with the allow- and deny- pair looked up
  // below.
  EXPECT_EQ(permissions, 380u);
  EXPECT_EQ(t.autorisations.size(), 113u);
  EXPECT_TRUE(t.refus.empty());

  const auto* tray = t.manifeste("core:tray");
  ASSERT_NE(tray, nullptr);
  // The first permission with this identifier decides; an identifier that is not there gives
  // false, so one call checks both presence and command.
  auto a_permission = [&](std::string_view id) {
    for (const auto& p : tray->permissions)
      if (p.identifiant == id) return p.commande == "set_icon_as_template";
    return false;
  };
  EXPECT_TRUE(a_permission("allow-set-icon-as-template"));
  EXPECT_TRUE(a_permission("deny-set-icon-as-template"));
  EXPECT_EQ(t.manifeste("core")->defaut.membres.front(), "core:path:default");
  // The default set names allow-exit, yet the grant below holds a single process command and the
  // admission cases refuse exit: membership of a default set is not a grant by itself.
  EXPECT_EQ(t.manifeste("process")->defaut.membres,
            (std::vector<std::string>{"allow-exit", "allow-restart"}));

  // Per service, as the grant resolves.
  std::map<std::string, int> par_service;
  for (const auto& [nom, octrois] : t.autorisations) {
    // "plugin:" takes 7 characters, so the service runs from index 7 to the bar: in
    // "plugin:app|version" the bar is at 10 and substr(7, 3) gives "app".
    par_service[nom.substr(7, nom.find('|') - 7)]++;
    ASSERT_EQ(octrois.size(), 1u) << nom;
    EXPECT_EQ(octrois[0].fenetres, std::vector<std::string>{"main"});
    EXPECT_TRUE(octrois[0].webviews.empty());
    EXPECT_TRUE(octrois[0].contenu_local);
  }
  // These counts add up to the 113 granted names checked above; a service with no granted command
  // would have no entry here.
  EXPECT_EQ(par_service, (std::map<std::string, int>{
                             {"app", 8}, {"event", 4}, {"image", 5}, {"menu", 22},
                             {"notification", 16}, {"path", 8}, {"process", 1}, {"resources", 1},
                             {"tray", 12}, {"updater", 4}, {"webview", 4}, {"window", 28}}));
}

TEST(Permissions, Admission) {
  struct Cas {
    const char* nom;
    std::string commande;
    std::string fenetre = "main";
    bool local = true;
    bool admise;
  };
  // A name must match whole ("titl" is refused where "title" passes), and a granted name is still
  // refused for another window or for content from elsewhere. The program's own command "etat" is
  // also refused when the sender is not local.
  const Cas cas[] = {
      {"commande du programme", "etat", "main", true, true},
      {"commande du programme d'ailleurs", "etat", "main", false, false},
      {"version", "plugin:app|version", "main", true, true},
      {"relance", "plugin:process|restart", "main", true, true},
      {"sortie", "plugin:process|exit", "main", true, false},
      {"titre lu", "plugin:window|title", "main", true, true},
      {"titre change", "plugin:window|set_title", "main", true, false},
      {"fermeture", "plugin:window|close", "main", true, false},
      {"outils", "plugin:webview|internal_toggle_devtools", "main", true, true},
      {"impression", "plugin:webview|print", "main", true, false},
      {"raccourci", "plugin:global-shortcut|register", "main", true, false},
      {"masquer", "plugin:app|app_hide", "main", true, false},
      {"ecoute", "plugin:event|listen", "main", true, true},
      {"notification", "plugin:notification|notify", "main", true, true},
      {"verification", "plugin:updater|check", "main", true, true},
      {"service absent", "plugin:opener|open_url", "main", true, false},
      {"autre fenetre", "plugin:app|version", "second", true, false},
      {"contenu distant", "plugin:app|version", "main", false, false},
      {"prefixe seul", "plugin:window|titl", "main", true, false},
  };
  for (const auto& c : cas) {
    auto refus = refus_commande(tables(), c.commande, c.fenetre, c.local);
    EXPECT_EQ(!refus.has_value(), c.admise) << c.nom;
    // The text is the same whatever the reason, so a refusal does not tell an absent service from
    // a wrong window.
    if (refus) {
      EXPECT_EQ(*refus, "Command " + c.commande + " not allowed by ACL") << c.nom;
    }
  }
}

}  // namespace
}  // namespace hd
