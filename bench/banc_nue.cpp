// The start bench's reference: a bare GTK 3 + WebKitGTK window, built alone (it links GTK and
// WebKitGTK only), that opens an empty page from a custom scheme the way the program opens its
// own: same window size, a persistent website data store in the user's data folder, and no GPU
// compositing (nor DMA-BUF renderer) where the machine has no GPU. It speaks the program's benchmark channel
// (HATCHERYDEN_BANC): the document-start script from the first line, "chargee" at the load
// event, then the scripts it is sent, run as the body of an async function.
#include <gtk/gtk.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

int canal = -1;
WebKitWebView* vue = nullptr;

double maintenant_ms() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void ecrire(const Json& message) {
  std::string ligne = message.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  for (std::string_view reste = ligne; !reste.empty();) {
    ssize_t n = send(canal, reste.data(), reste.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    reste.remove_prefix(std::size_t(n));
  }
}

std::string tampon;

bool ligne_suivante(std::string& ligne, int attente_ms) {
  for (;;) {
    if (auto fin = tampon.find('\n'); fin != std::string::npos) {
      ligne = tampon.substr(0, fin);
      tampon.erase(0, fin + 1);
      return true;
    }
    pollfd p{canal, POLLIN, 0};
    if (poll(&p, 1, attente_ms) <= 0) return false;
    char bloc[65536];
    ssize_t lu = recv(canal, bloc, sizeof bloc, 0);
    if (lu <= 0) return false;
    tampon.append(bloc, std::size_t(lu));
  }
}

void evaluer(Json demande) {
  std::string script = demande.value("script", "");
  auto* id = new Json(demande.value("id", Json()));
  webkit_web_view_call_async_javascript_function(
      vue, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* resultat, gpointer d) {
        std::unique_ptr<Json> id(static_cast<Json*>(d));
        JSCValue* valeur = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), resultat, nullptr);
        if (!valeur) return ecrire({{"id", *id}, {"erreur", true}});
        Json lu;
        if (!jsc_value_is_undefined(valeur)) {
          char* texte = jsc_value_to_json(valeur, 0);
          lu = texte ? Json::parse(texte, nullptr, false) : Json();
          g_free(texte);
        }
        g_object_unref(valeur);
        ecrire({{"id", *id}, {"valeur", lu}});
      },
      id);
}

bool gpu_present() {
  const char* logiciel = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (logiciel && (!std::strcmp(logiciel, "1") || !std::strcmp(logiciel, "true"))) return false;
  std::error_code e;
  for (std::filesystem::directory_iterator it("/dev/dri", e), fin; !e && it != fin; it.increment(e)) {
    if (it->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace

int main() {
  // Drawn without GL where there is no GPU, the engine's DMA-BUF renderer is left off as the
  // program leaves it: probing for it would load Mesa and LLVM into this window alone.
  const bool gpu = gpu_present();
  if (!gpu) setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  std::string depart;
  if (const char* chemin = std::getenv("HATCHERYDEN_BANC")) {
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, chemin, sizeof adresse.sun_path - 1);
    canal = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::string premiere;
    if (connect(canal, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || !ligne_suivante(premiere, 1000)) {
      return 1;
    }
    depart = Json::parse(premiere, nullptr, false).value("depart", "");
  }
  gtk_init(nullptr, nullptr);
  const char* donnees = std::getenv("XDG_DATA_HOME");
  std::string base = std::string(donnees ? donnees : "/tmp") + "/banc-nue";
  WebKitWebsiteDataManager* gestionnaire = WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(
      WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", (base + "/donnees").c_str(), "base-cache-directory",
      (base + "/cache").c_str(), nullptr));
  WebKitWebContext* contexte = webkit_web_context_new_with_website_data_manager(gestionnaire);
  webkit_web_context_register_uri_scheme(contexte, "nue", [](WebKitURISchemeRequest* requete, gpointer) {
    static const char kPage[] = "<!DOCTYPE html><title>nue</title>";
    GInputStream* flux = g_memory_input_stream_new_from_data(kPage, sizeof kPage - 1, nullptr);
    webkit_uri_scheme_request_finish(requete, flux, sizeof kPage - 1, "text/html");
    g_object_unref(flux);
  }, nullptr, nullptr);
  WebKitUserContentManager* contenu = webkit_user_content_manager_new();
  if (!depart.empty()) {
    WebKitUserScript* script = webkit_user_script_new(depart.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(contenu, script);
    webkit_user_script_unref(script);
  }
  GtkWidget* fenetre = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(fenetre), "nue");
  gtk_window_set_default_size(GTK_WINDOW(fenetre), 1100, 800);
  vue = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexte, "user-content-manager", contenu, nullptr));
  if (!gpu) {
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(vue),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  gtk_container_add(GTK_CONTAINER(fenetre), GTK_WIDGET(vue));
  g_signal_connect(fenetre, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(vue, "close", G_CALLBACK(+[](WebKitWebView*, gpointer f) { gtk_widget_destroy(GTK_WIDGET(f)); }),
                   fenetre);
  g_signal_connect(vue, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer) {
    if (e == WEBKIT_LOAD_FINISHED && canal >= 0) ecrire({{"evenement", "chargee"}, {"t", maintenant_ms()}});
  }), nullptr);
  webkit_web_view_load_uri(vue, "nue://localhost/");
  gtk_widget_show_all(fenetre);
  if (canal >= 0) {
    std::thread([] {
      for (std::string ligne; ligne_suivante(ligne, -1);) {
        Json demande = Json::parse(ligne, nullptr, false);
        if (!demande.is_object()) continue;
        g_idle_add_full(G_PRIORITY_DEFAULT, [](gpointer d) -> gboolean {
          std::unique_ptr<Json> demande(static_cast<Json*>(d));
          evaluer(std::move(*demande));
          return G_SOURCE_REMOVE;
        }, new Json(std::move(demande)), nullptr);
      }
    }).detach();
  }
  gtk_main();
  return 0;
}
