// faux-notifications <journal> [capability...]: a desktop notification server on the session
// bus (org.freedesktop.Notifications). Appends one JSON line per bubble to <journal>
// ({"application", "titre", "corps", "icone", "entree": the desktop-entry hint or null, "image":
// whether it carries image data}), advertises the capabilities given ("body" and
// "body-markup" when none), prints "pret" once it owns the name, and serves until SIGTERM.
#include <gio/gio.h>
#include <glib-unix.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// GDBus checks incoming calls against this description before it hands them on, so appel can read
// arguments by position without testing their number or types. A change to a signature here must
// be matched by the indexes read there.
constexpr const char* kInterface = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg direction="out" type="as"/></method>
    <method name="Notify">
      <arg direction="in" type="s"/><arg direction="in" type="u"/><arg direction="in" type="s"/>
      <arg direction="in" type="s"/><arg direction="in" type="s"/><arg direction="in" type="as"/>
      <arg direction="in" type="a{sv}"/><arg direction="in" type="i"/>
      <arg direction="out" type="u"/>
    </method>
    <method name="CloseNotification"><arg direction="in" type="u"/></method>
    <method name="GetServerInformation">
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
    </method>
  </interface>
</node>)";

struct Serveur {
  std::string journal;
  std::vector<std::string> capacites;
  // Starts at 1 because 0, as an id to replace, means "no earlier bubble".
  guint32 prochain = 1;
  GMainLoop* boucle = nullptr;
};

// Handles the calls of the interface; `donnees` is main's Serveur. Each branch answers the
// invocation once, since the caller waits until a reply comes.
void appel(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* methode, GVariant* parametres,
           GDBusMethodInvocation* invocation, gpointer donnees) {
  auto* serveur = static_cast<Serveur*>(donnees);
  // Copied into a std::string so that == compares the text and not the pointers.
  const std::string nom = methode;
  if (nom == "GetCapabilities") {
    GVariantBuilder liste;
    g_variant_builder_init(&liste, G_VARIANT_TYPE("as"));
    for (const auto& c : serveur->capacites) g_variant_builder_add(&liste, "s", c.c_str());
    // "as" in the format consumes the builder, so it needs no clearing.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &liste));
  } else if (nom == "Notify") {
    const gchar *application = nullptr, *icone = nullptr, *titre = nullptr, *corps = nullptr;
    guint32 remplace = 0;
    // "&s" lends a pointer into `parametres`: nothing to free, and valid only as long as the
    // call's arguments are. Arguments 5 (actions) and 7 (timeout) are not read.
    g_variant_get_child(parametres, 0, "&s", &application);
    g_variant_get_child(parametres, 1, "u", &remplace);
    g_variant_get_child(parametres, 2, "&s", &icone);
    g_variant_get_child(parametres, 3, "&s", &titre);
    g_variant_get_child(parametres, 4, "&s", &corps);
    nlohmann::json ligne = {{"application", application}, {"titre", titre}, {"corps", corps}, {"icone", icone}};
    GVariant* indications = g_variant_get_child_value(parametres, 6);
    const gchar* entree = nullptr;
    // The lookup fails when the hint is absent or is not a string, and the journal then holds
    // null. The json copies the borrowed text, which has to happen before `indications` is
    // released.
    ligne["entree"] = g_variant_lookup(indications, "desktop-entry", "&s", &entree) ? nlohmann::json(entree) : nullptr;
    bool image = false;
    // Any one of these keys is enough, whatever its value's type; the two path keys count as an
    // image too.
    for (const char* cle : {"image-data", "image_data", "icon_data", "image-path", "image_path"}) {
      if (GVariant* v = g_variant_lookup_value(indications, cle, nullptr)) {
        image = true;
        g_variant_unref(v);
      }
    }
    ligne["image"] = image;
    g_variant_unref(indications);
    // The temporary stream is closed at the end of this statement, so the line is in the journal
    // before the caller gets its reply.
    std::ofstream(serveur->journal, std::ios::app) << ligne.dump() << "\n";
    // A replaced bubble keeps its id and uses up no new one: calls with 0, 0, then 1 get 1, 2 and
    // 1.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", remplace ? remplace : serveur->prochain++));
  } else if (nom == "CloseNotification") {
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else {
    // Only GetServerInformation is left here, as GDBus refuses methods the XML does not declare.
    // The strings are name, vendor, version and specification version.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "faux-notifications", "tests", "1", "1.2"));
  }
}

const GDBusInterfaceVTable kTable = {appel, nullptr, nullptr, {}};

// Runs before the name is requested, so the object is already in place when the first client finds
// the name.
void bus_acquis(GDBusConnection* connexion, const gchar*, gpointer donnees) {
  GDBusNodeInfo* noeud = g_dbus_node_info_new_for_xml(kInterface, nullptr);
  g_dbus_connection_register_object(connexion, "/org/freedesktop/Notifications", noeud->interfaces[0], &kTable, donnees,
                                    nullptr, nullptr);
  // The registration holds its own reference to the interface.
  g_dbus_node_info_unref(noeud);
}

void nom_acquis(GDBusConnection*, const gchar*, gpointer) {
  std::printf("pret\n");
  // Through a pipe stdout is buffered; without the flush a parent waiting for "pret" would not see
  // it.
  std::fflush(stdout);
}

// Also called when the session bus cannot be reached, not just when another owner keeps the name.
void nom_perdu(GDBusConnection*, const gchar*, gpointer donnees) {
  std::fprintf(stderr, "faux-notifications : nom org.freedesktop.Notifications indisponible\n");
  g_main_loop_quit(static_cast<Serveur*>(donnees)->boucle);
}

// Runs from the main loop and not inside a signal handler, so GLib calls are allowed here.
gboolean arreter(gpointer donnees) {
  g_main_loop_quit(static_cast<Serveur*>(donnees)->boucle);
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage : faux-notifications <journal> [capacité...]\n");
    return 2;
  }
  Serveur serveur;
  serveur.journal = argv[1];
  for (int i = 2; i < argc; ++i) serveur.capacites.emplace_back(argv[i]);
  if (serveur.capacites.empty()) serveur.capacites = {"body", "body-markup"};
  serveur.boucle = g_main_loop_new(nullptr, FALSE);
  // REPLACE takes the name from a running server only if that server allowed it. The callbacks are
  // delivered by the loop below, and `serveur` on main's stack outlives it.
  guint nom = g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_REPLACE,
                             bus_acquis, nom_acquis, nom_perdu, &serveur, nullptr);
  g_unix_signal_add(SIGTERM, arreter, &serveur);
  g_unix_signal_add(SIGINT, arreter, &serveur);
  g_main_loop_run(serveur.boucle);
  g_bus_unown_name(nom);
  g_main_loop_unref(serveur.boucle);
  return 0;
}
