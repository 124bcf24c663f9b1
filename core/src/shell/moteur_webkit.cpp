// The only file that speaks GTK and WebKitGTK.
#include "shell/moteur_webkit.hpp"

#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "outils/dossiers.hpp"
#include "mise_a_jour/mise_a_jour.hpp"
#include "outils/navigateur.hpp"
#include "application/scripts_globaux.hpp"
#include "shell/telechargements.hpp"
#include "commandes/ordonnanceur.hpp"
#include "shell/flux_page.hpp"
#include "shell/gobjet.hpp"
#include "shell/notifications.hpp"
#include "shell/rendu.hpp"
#include "outils/lecture_json.hpp"

namespace hd {

namespace {

constexpr const char* kSchema = "hatcheryden";
constexpr std::string_view kOrigine = "hatcheryden://localhost/";
constexpr const char* kCanal = "hatcheryden";
// The script world of the top frame alone in which the handler exists: no other frame's script,
// whatever its origin, can reach it.
constexpr const char* kMondeCanal = "hatcheryden-canal";
// The web process's memory limit, in MiB, and the shares of it from which it gives memory back
// (see creer_contexte_web).
constexpr guint kLimiteMemoireMo = 1024;
constexpr double kSeuilDouxPart = 0.2;
constexpr double kSeuilFortPart = 0.25;

// Turns on one of the engine's features by its identifier; an engine without it is left as it is.
void activer_fonction(WebKitSettings* reglages, std::string_view identifiant) {
  WebKitFeatureList* liste = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(liste); ++i) {
    WebKitFeature* fonction = webkit_feature_list_get(liste, i);
    if (identifiant == webkit_feature_get_identifier(fonction)) {
      webkit_settings_set_feature_enabled(reglages, fonction, TRUE);
    }
  }
  webkit_feature_list_unref(liste);
}

bool sur_l_origine(const char* uri) { return uri && std::string_view(uri).starts_with(kOrigine); }

// A file the page made itself (an object address of our origin): the page saving a file.
bool fichier_de_la_page(std::string_view uri) {
  return uri.starts_with("blob:") && uri.substr(5).starts_with(kOrigine);
}

// One download of the page: written to a temporary file of the downloads folder, renamed to
// its own name once complete, removed when it fails.
struct Telechargement {
  std::filesystem::path temporaire;
  std::string nom;
  bool echoue = false;

  static void suivre(WebKitDownload* telechargement) {
    auto* t = new Telechargement;
    // Freed with the download, so nothing here outlives it or depends on the window.
    g_object_set_data_full(G_OBJECT(telechargement), "hatcheryden-telechargement", t,
                           [](gpointer p) { delete static_cast<Telechargement*>(p); });
    g_signal_connect(telechargement, "decide-destination",
                     G_CALLBACK(+[](WebKitDownload* d, const char* suggere, gpointer p) -> gboolean {
                       static_cast<Telechargement*>(p)->destination(d, suggere ? suggere : "");
                       return TRUE;
                     }),
                     t);
    g_signal_connect(telechargement, "failed", G_CALLBACK(+[](WebKitDownload*, GError*, gpointer p) {
                       auto* t = static_cast<Telechargement*>(p);
                       t->echoue = true;
                       if (!t->temporaire.empty()) abandonner_telechargement(t->temporaire);
                     }),
                     t);
    g_signal_connect(telechargement, "finished", G_CALLBACK(+[](WebKitDownload*, gpointer p) {
                       auto* t = static_cast<Telechargement*>(p);
                       if (t->echoue || t->temporaire.empty()) return;
                       if (!deposer_telechargement(t->temporaire, t->nom)) abandonner_telechargement(t->temporaire);
                     }),
                     t);
  }

  void destination(WebKitDownload* telechargement, std::string_view suggere) {
    auto dossier = dossier_telechargements();
    auto fichier = dossier ? preparer_telechargement(*dossier) : Resultat<std::filesystem::path>(Echec{});
    if (!fichier) return webkit_download_cancel(telechargement);
    temporaire = fichier.valeur();
    nom = nom_de_telechargement(suggere);
    char* uri = g_filename_to_uri(temporaire.c_str(), nullptr, nullptr);
    webkit_download_set_allow_overwrite(telechargement, TRUE);  // the empty temporary is ours
    webkit_download_set_destination(telechargement, uri);
    g_free(uri);
  }
};

// The cache an earlier version kept beside the page's data: removed off the start's path.
void retirer_en_arriere_plan(const std::filesystem::path& dossier) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(dossier, ec))) return;
  try {
    std::thread([dossier] {
      std::error_code e;
      std::filesystem::remove_all(dossier, e);
    }).detach();
  } catch (const std::system_error&) {
    // left for the next start
  }
}

// Work for the event-loop thread, run in the order it was posted. One idle source takes all that
// waits: a burst of requests wakes the loop once, not once each.
class FileDeLaBoucle {
 public:
  void poster(std::function<void()> travail) {
    {
      std::lock_guard<std::mutex> g(verrou_);
      travaux_.push_back(std::move(travail));
      if (std::exchange(programmee_, true)) return;
    }
    g_idle_add_full(G_PRIORITY_DEFAULT, &FileDeLaBoucle::vider, this, nullptr);
  }

 private:
  static gboolean vider(gpointer d) {
    auto* file = static_cast<FileDeLaBoucle*>(d);
    std::vector<std::function<void()>> lot;
    {
      std::lock_guard<std::mutex> g(file->verrou_);
      lot.swap(file->travaux_);
      file->programmee_ = false;
    }
    for (auto& travail : lot) travail();
    return G_SOURCE_REMOVE;
  }

  std::mutex verrou_;
  std::vector<std::function<void()>> travaux_;
  bool programmee_ = false;
};

void poster(std::function<void()> travail) {
  // Never destroyed: threads may still post while the process ends.
  static auto* file = new FileDeLaBoucle;
  file->poster(std::move(travail));
}

// One connected signal, disconnected when the holder goes.
class Signal {
 public:
  Signal(gpointer instance, const char* nom, GCallback rappel, gpointer donnees)
      : instance_(instance), id_(g_signal_connect(instance, nom, rappel, donnees)) {}
  Signal(Signal&& s) noexcept : instance_(std::exchange(s.instance_, nullptr)), id_(s.id_) {}
  Signal(const Signal&) = delete;
  ~Signal() {
    if (instance_ && g_signal_handler_is_connected(instance_, id_)) g_signal_handler_disconnect(instance_, id_);
  }

 private:
  gpointer instance_;
  gulong id_;
};

// Hands a script's result (owned, or null on failure) to the callback `d` (owned) as JSON.
void rendre_resultat(JSCValue* valeur, gpointer d) {
  std::unique_ptr<std::function<void(std::optional<Json>)>> rappel(
      static_cast<std::function<void(std::optional<Json>)>*>(d));
  if (!valeur) return (*rappel)(std::nullopt);
  Objet<JSCValue> tenue(valeur);
  std::optional<Json> json;
  if (jsc_value_is_undefined(valeur)) {
    json = Json();
  } else if (char* texte = jsc_value_to_json(valeur, 0)) {
    Json lu = lire_json_ou_rien(texte);
    g_free(texte);
    if (!lu.is_discarded()) json = std::move(lu);
  }
  (*rappel)(std::move(json));
}

// The carrier posts [name, arguments' JSON]: two texts, the second never joined to the first, so
// that a large one crosses as the page holds it.
MessageCanal message_du_canal(JSCValue* valeur) {
  auto texte = [](JSCValue* v, std::string& dans) {
    if (!jsc_value_is_string(v)) return false;
    char* brut = jsc_value_to_string(v);
    dans = brut;
    g_free(brut);
    return true;
  };
  MessageCanal message;
  message.lisible = false;
  if (!jsc_value_is_array(valeur)) return message;
  Objet<JSCValue> nom(jsc_value_object_get_property_at_index(valeur, 0));
  Objet<JSCValue> arguments(jsc_value_object_get_property_at_index(valeur, 1));
  message.lisible = texte(nom.get(), message.commande) && texte(arguments.get(), message.arguments);
  // A piece of a longer message carries its mark third.
  Objet<JSCValue> marque(jsc_value_object_get_property_at_index(valeur, 2));
  if (message.lisible && !jsc_value_is_undefined(marque.get())) {
    message.lisible = texte(marque.get(), message.morceau) && !message.morceau.empty();
  }
  return message;
}

class MoteurGtk final : public MoteurWebkit, public std::enable_shared_from_this<MoteurGtk> {
 public:
  MoteurGtk(ContexteApplication contexte, Aiguilleur aiguilleur, ReglagesCoquille reglages)
      : contexte_(std::move(contexte)),
        aiguilleur_(std::move(aiguilleur)),
        reglages_(std::move(reglages)),
        etats_(std::make_shared<EtatsPartages>()),
        ouverte_(std::make_shared<std::atomic<bool>>(false)) {}

  ~MoteurGtk() override {
    ouverte_->store(false);
    signaux_.clear();
    reponses_.clear();  // a reply dropped unanswered rejects the page's promise
    if (fenetre_) gtk_widget_destroy(fenetre_);
    canal_.reset();
    notificateur_.reset();
  }

  void mise_en_place(std::function<void()> crochet) override { crochet_ = std::move(crochet); }
  void installer_updater(std::vector<LigneCommande> u) override {
    updater_ = std::move(u);
  }
  void au_chargement(std::function<void()> rappel) override { chargements_.push_back(std::move(rappel)); }
  void script_de_depart(std::string script) override { scripts_de_depart_.push_back(std::move(script)); }

  std::optional<std::string> ouvrir() override {
    // The desktop matches the window to its menu entry by these: the program name is the entry's
    // id (the Wayland app id), the class is what the entry's StartupWMClass names.
    g_set_prgname(contexte_.configuration.identifiant.c_str());
    g_set_application_name(contexte_.configuration.nom_produit.c_str());
    if (!gtk_init_check(nullptr, nullptr)) return std::string("aucun affichage graphique n'est disponible");
    fil_de_la_boucle_ = std::this_thread::get_id();  // the thread that runs the loop too
    gdk_set_program_class(contexte_.configuration.nom_produit.c_str());  // set by the init otherwise
    const ConfigFenetre& config = contexte_.configuration.fenetres.at(0);
    label_ = config.label;
    // Installed, the icon theme has the program's icon under its entry's id: the window and its
    // bubbles name it, so the desktop draws it at every size.
    const std::string& entree = contexte_.configuration.identifiant;
    icone_installee_ = gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), entree.c_str());
    notificateur_ = std::make_unique<Notificateur>(
        IdentiteBulle{contexte_.configuration.nom_produit, entree, icone_installee_, contexte_.icone});
    LectureAPart lecture{[](std::function<void()> t) { ordonnanceur_partage().lancer_bloquant(std::move(t)); },
                         [](std::function<void()> t) { poster(std::move(t)); }};
    canal_ = std::make_unique<CanalCommandes>(contexte_, aiguilleur_, services(), etats_, std::move(lecture));

    if (auto erreur = creer_contexte_web()) return erreur;
    creer_fenetre(config);
    creer_vue(config);
    gtk_container_add(GTK_CONTAINER(fenetre_), GTK_WIDGET(vue_));
    std::string adresse = std::string(kOrigine) + config.page;
    webkit_web_view_load_uri(vue_, adresse.c_str());
    if (config.visible) gtk_widget_show_all(fenetre_);
    ouverte_->store(true);
    // Runs before the loop does, so before the page's first command.
    if (crochet_) crochet_();
    return std::nullopt;
  }

  void executer() override {
    if (!fenetre_) return;
    gtk_main();
    // Messages still being read when the window went are carried out all the same: a save among
    // them must reach its queue before the program ends. A reading cannot hold the end for ever.
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (canal_ && canal_->en_attente() && std::chrono::steady_clock::now() < fin) {
      if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  void fermer() override {
    if (!fenetre_) return;
    if (fermeture_attend_des_morceaux()) return;
    gtk_widget_destroy(fenetre_);
  }

  // A message sent before the window was closed is carried out all the same: one still crossing in
  // pieces holds the closing until its last piece is in, a few seconds at most.
  bool fermeture_attend_des_morceaux() {
    if (!morceaux_.en_cours()) return false;
    if (fermeture_differee_) return true;
    fermeture_differee_ = true;
    auto* faible = new std::weak_ptr<MoteurGtk>(weak_from_this());
    g_timeout_add_seconds_full(
        G_PRIORITY_DEFAULT, 10,
        +[](gpointer d) -> gboolean {
          if (auto moteur = static_cast<std::weak_ptr<MoteurGtk>*>(d)->lock()) {
            moteur->morceaux_.oublier();
            moteur->fermer();
          }
          return G_SOURCE_REMOVE;
        },
        faible, +[](gpointer d) { delete static_cast<std::weak_ptr<MoteurGtk>*>(d); });
    return true;
  }

  // The last piece in, or the message dropped: a closing held for it goes on.
  void apres_un_morceau() {
    if (!fermeture_differee_ || morceaux_.en_cours()) return;
    std::weak_ptr<MoteurGtk> faible = weak_from_this();
    poster([faible] {
      if (auto moteur = faible.lock()) moteur->fermer();
    });
  }

  Emetteur emetteur() override {
    std::weak_ptr<MoteurGtk> faible = shared_from_this();
    auto ouverte = ouverte_;
    return [faible, ouverte](const std::string& evenement, const Json& charge) {
      if (!ouverte->load()) return false;
      poster([faible, evenement, charge] {
        if (auto moteur = faible.lock()) moteur->envoyer_evenement(evenement, charge);
      });
      return true;
    };
  }

  void premier_plan() override {
    // A present still waiting serves every request that comes before it runs: it runs before
    // their events all the same, as the loop's work keeps its order.
    if (present_en_attente_->exchange(true)) return;
    std::weak_ptr<MoteurGtk> faible = shared_from_this();
    poster([faible, en_attente = present_en_attente_] {
      en_attente->store(false);
      auto moteur = faible.lock();
      if (!moteur || !moteur->fenetre_) return;
      gtk_window_deiconify(GTK_WINDOW(moteur->fenetre_));
      gtk_window_present_with_time(GTK_WINDOW(moteur->fenetre_), GDK_CURRENT_TIME);
    });
  }

  void evaluer(const std::string& script, std::function<void(std::optional<Json>)> rappel) override {
    if (!vue_) return rappel(std::nullopt);
    webkit_web_view_evaluate_javascript(
        vue_, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* resultat, gpointer d) {
          GError* erreur = nullptr;
          JSCValue* valeur = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), resultat, &erreur);
          g_clear_error(&erreur);
          rendre_resultat(valeur, d);
        },
        new std::function<void(std::optional<Json>)>(std::move(rappel)));
  }

  void appeler(const std::string& corps, std::function<void(std::optional<Json>)> rappel) override {
    if (!vue_) return rappel(std::nullopt);
    webkit_web_view_call_async_javascript_function(
        vue_, corps.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* resultat, gpointer d) {
          GError* erreur = nullptr;
          JSCValue* valeur =
              webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), resultat, &erreur);
          g_clear_error(&erreur);
          rendre_resultat(valeur, d);
        },
        new std::function<void(std::optional<Json>)>(std::move(rappel)));
  }

  EtatsPartages& etats() override { return *etats_; }
  const ContexteApplication& contexte() const override { return contexte_; }

 private:
  // Only the reply itself is kept, never the message's context: see repondre.
  struct ReponseEnAttente {
    WebKitScriptMessageReply* reponse = nullptr;
    explicit ReponseEnAttente(WebKitScriptMessageReply* r) : reponse(webkit_script_message_reply_ref(r)) {}
    ReponseEnAttente(ReponseEnAttente&& o) noexcept : reponse(std::exchange(o.reponse, nullptr)) {}
    ~ReponseEnAttente() {
      if (reponse) webkit_script_message_reply_unref(reponse);
    }
  };

  ServicesCoquille services() {
    std::weak_ptr<MoteurGtk> faible = shared_from_this();
    ServicesCoquille s;
    s.emettre = [faible](const std::string& evenement, const Json& charge) {
      if (auto moteur = faible.lock()) moteur->envoyer_evenement(evenement, charge);
    };
    s.redemarrer = [faible] {
      auto moteur = faible.lock();
      return moteur ? moteur->redemarrer() : std::string("fenêtre fermée");
    };
    s.notifier = [faible](std::string titre, std::string corps, std::shared_ptr<PoigneeReponse> reponse) {
      if (auto moteur = faible.lock()) moteur->notificateur_->notifier(std::move(titre), std::move(corps), std::move(reponse));
    };
    s.lire_fenetre = [faible](std::string_view commande) -> std::optional<Json> {
      auto moteur = faible.lock();
      return moteur ? moteur->lire_fenetre(commande) : std::nullopt;
    };
    s.updater = updater_;
    return s;
  }

  std::optional<std::string> creer_contexte_web() {
    const auto& dossier = reglages_.dossier_donnees;
    if (auto erreur = creer_dossier_prive(dossier)) {
      return texte_dossier_donnees_refuse(dossier, *erreur);
    }
    const auto ancien_cache = dossier / "cache";
    const auto& dossier_cache = reglages_.dossier_cache.empty() ? ancien_cache : reglages_.dossier_cache;
    // Without its folder the view caches nothing: never a reason to stay closed.
    if (auto erreur = creer_dossier_prive(dossier_cache)) {
      std::fprintf(stderr, "cache de la page non créé dans %s : %s\n", dossier_cache.c_str(), erreur->c_str());
    }
    if (dossier_cache != ancien_cache) retirer_en_arriere_plan(ancien_cache);
    std::string donnees = (dossier / "donnees").string(), cache = dossier_cache.string();
    Objet<WebKitWebsiteDataManager> gestionnaire(WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(
        WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", donnees.c_str(), "base-cache-directory",
        cache.c_str(), nullptr)));
    // The page is one long-lived document: left alone, its web process keeps what the engine's
    // caches once held until it passes a third of the RAM (3 GB at most). Only the hard release
    // gives most of it back (a garbage collection alone gives nothing, the soft release a
    // twentieth), so the hard one starts at a size a heavy session reaches within minutes and
    // visiting every page does not: about 256 MiB. Never killed for its size.
    WebKitMemoryPressureSettings* memoire = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(memoire, kLimiteMemoireMo);
    webkit_memory_pressure_settings_set_conservative_threshold(memoire, kSeuilDouxPart);
    webkit_memory_pressure_settings_set_strict_threshold(memoire, kSeuilFortPart);
    webkit_memory_pressure_settings_set_kill_threshold(memoire, 0);
    contexte_web_ = Objet<WebKitWebContext>(WEBKIT_WEB_CONTEXT(g_object_new(
        WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", gestionnaire.get(), "memory-pressure-settings", memoire, nullptr)));
    webkit_memory_pressure_settings_free(memoire);
    // The page is French whatever the system's locale: its date fields read day/month/year.
    static const gchar* const kLangues[] = {"fr-FR", "fr", nullptr};
    webkit_web_context_set_preferred_languages(contexte_web_.get(), kLangues);

    WebKitSecurityManager* securite = webkit_web_context_get_security_manager(contexte_web_.get());
    webkit_security_manager_register_uri_scheme_as_secure(securite, kSchema);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(securite, kSchema);
    webkit_web_context_register_uri_scheme(
        contexte_web_.get(), kSchema,
        [](WebKitURISchemeRequest* requete, gpointer d) { static_cast<MoteurGtk*>(d)->servir(requete); }, this,
        nullptr);

    signaux_.emplace_back(contexte_web_.get(), "download-started",
                          G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* telechargement, gpointer) {
                            Telechargement::suivre(telechargement);
                          }),
                          this);

    if (reglages_.automatisation) {
      webkit_web_context_set_automation_allowed(contexte_web_.get(), TRUE);
      signaux_.emplace_back(contexte_web_.get(), "automation-started",
                            G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer d) {
                              static_cast<MoteurGtk*>(d)->automatisation_commencee(session);
                            }),
                            this);
    }
    return std::nullopt;
  }

  void automatisation_commencee(WebKitAutomationSession* session) {
    WebKitApplicationInfo* infos = webkit_application_info_new();
    webkit_application_info_set_name(infos, contexte_.configuration.nom_produit.c_str());
    const auto& v = contexte_.paquet.version;
    webkit_application_info_set_version(infos, guint64(v.majeure), guint64(v.mineure), guint64(v.correctif));
    webkit_automation_session_set_application_info(session, infos);
    webkit_application_info_unref(infos);
    // The driver gets the main view, never a new one. The session lives inside the web
    // context, which this engine owns.
    g_signal_connect(session, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*, gpointer d) -> WebKitWebView* {
                       return static_cast<MoteurGtk*>(d)->vue_;
                     }),
                     this);
  }

  void creer_fenetre(const ConfigFenetre& config) {
    fenetre_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* f = GTK_WINDOW(fenetre_);
    gtk_window_set_title(f, config.titre.c_str());
    gtk_window_set_default_size(f, int(config.largeur), int(config.hauteur));
    GdkGeometry limites{};
    limites.min_width = int(config.largeur_min);
    limites.min_height = int(config.hauteur_min);
    gtk_window_set_geometry_hints(f, nullptr, &limites, GDK_HINT_MIN_SIZE);
    if (config.centree) gtk_window_set_position(f, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(f, config.redimensionnable);
    gtk_window_set_deletable(f, config.fermable);
    gtk_window_set_decorated(f, config.decorations);
    gtk_window_set_keep_above(f, config.toujours_dessus);
    gtk_window_set_skip_taskbar_hint(f, config.hors_barre_taches);
    gtk_window_set_accept_focus(f, config.focalisable);
    gtk_window_set_focus_on_map(f, config.prend_le_focus);

    if (icone_installee_) {
      gtk_window_set_icon_name(f, contexte_.configuration.identifiant.c_str());
    } else {
      Objet<GdkPixbuf> icone(gdk_pixbuf_new_from_data(contexte_.icone.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                      IconeFenetre::kCote, IconeFenetre::kCote,
                                                      IconeFenetre::kCote * 4, nullptr, nullptr));
      gtk_window_set_icon(f, icone.get());
    }

    // Closed by its button: held, as fermer() is, for a message still crossing in pieces.
    signaux_.emplace_back(fenetre_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer d) -> gboolean {
                            return static_cast<MoteurGtk*>(d)->fermeture_attend_des_morceaux();
                          }),
                          this);
    signaux_.emplace_back(fenetre_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer d) {
                            auto* moteur = static_cast<MoteurGtk*>(d);
                            // The window and its view go now: so do our handlers on them.
                            moteur->signaux_.clear();
                            moteur->fenetre_ = nullptr;
                            moteur->vue_ = nullptr;
                            moteur->ouverte_->store(false);
                            moteur->reponses_.clear();
                            gtk_main_quit();
                          }),
                          this);
  }

  void creer_vue(const ConfigFenetre& config) {
    Objet<WebKitUserContentManager> contenu(webkit_user_content_manager_new());
    const char* origines[] = {"hatcheryden://localhost/*", nullptr};
    auto injecter = [&](std::string_view texte) {
      std::string source(texte);
      WebKitUserScript* script =
          webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, origines, nullptr);
      webkit_user_content_manager_add_script(contenu.get(), script);
      webkit_user_script_unref(script);
    };
    for (auto script : contexte_.scripts_globaux) injecter(script);
    if (reglages_.mises_a_jour_par_le_systeme) injecter(script_mises_a_jour_par_le_systeme());
    injecter(script_cale_notification());
    for (const auto& script : scripts_de_depart_) injecter(script);
    std::string isole(script_canal_isole());
    WebKitUserScript* porteur =
        webkit_user_script_new_for_world(isole.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kMondeCanal, origines, nullptr);
    webkit_user_content_manager_add_script(contenu.get(), porteur);
    webkit_user_script_unref(porteur);
    webkit_user_content_manager_register_script_message_handler_with_reply(contenu.get(), kCanal, kMondeCanal);
    std::string signal = std::string("script-message-with-reply-received::") + kCanal;
    signaux_.emplace_back(contenu.get(), signal.c_str(),
                          G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* valeur, WebKitScriptMessageReply* r,
                                         gpointer d) -> gboolean {
                            static_cast<MoteurGtk*>(d)->message(valeur, r);
                            return TRUE;
                          }),
                          this);

    vue_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexte_web_.get(),
                                        "user-content-manager", contenu.get(), "is-controlled-by-automation",
                                        gboolean(reglages_.automatisation), nullptr));
    contenu_ = std::move(contenu);
    WebKitSettings* reglages = webkit_web_view_get_settings(vue_);
    webkit_settings_set_enable_javascript(reglages, !config.javascript_desactive);
    webkit_settings_set_javascript_can_open_windows_automatically(reglages, FALSE);
    // The page keeps its deferred work for the moments the engine is idle; this engine ships
    // the idle callback off, and the page would then wait a fixed delay instead.
    activer_fonction(reglages, "RequestIdleCallback");
    // A driven window draws as its users' does: composited on software GL, a frame takes seconds.
    if (!rendu_par_gpu("/dev/dri", std::getenv("LIBGL_ALWAYS_SOFTWARE"))) {
      webkit_settings_set_hardware_acceleration_policy(reglages, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }

    signaux_.emplace_back(vue_, "decide-policy", G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision,
                                                                WebKitPolicyDecisionType type, gpointer) -> gboolean {
                            return decider(decision, type);
                          }),
                          this);
    // New windows never open in the program. A link with a target has been through
    // decide-policy; window.open comes straight here: an https address goes to the browser.
    signaux_.emplace_back(vue_, "create",
                          G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction* action, gpointer) -> GtkWidget* {
                            if (webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_OTHER) {
                              const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
                              std::string_view adresse = uri ? uri : "";
                              if (adresse.starts_with("https://")) ouvrir_navigateur(std::string(adresse));
                            }
                            return nullptr;
                          }),
                          this);
    signaux_.emplace_back(vue_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer d) {
                            // The pieces of a message the old page was sending never come whole.
                            if (e == WEBKIT_LOAD_COMMITTED) {
                              static_cast<MoteurGtk*>(d)->morceaux_.oublier();
                              static_cast<MoteurGtk*>(d)->apres_un_morceau();
                            }
                            if (e != WEBKIT_LOAD_FINISHED) return;
                            for (auto& rappel : static_cast<MoteurGtk*>(d)->chargements_) rappel();
                          }),
                          this);
    // The page's window.close(), and the driver closing its browsing context.
    signaux_.emplace_back(vue_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer d) {
                            static_cast<MoteurGtk*>(d)->fermer();
                          }),
                          this);
    // A web process that crashed leaves an empty window: load the page again.
    signaux_.emplace_back(vue_, "web-process-terminated",
                          G_CALLBACK(+[](WebKitWebView* vue, WebKitWebProcessTerminationReason raison, gpointer) {
                            if (raison == WEBKIT_WEB_PROCESS_CRASHED) webkit_web_view_reload(vue);
                          }),
                          this);
  }

  // The view stays on its own origin; https addresses go to the browser.
  static gboolean decider(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      return FALSE;
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    std::string_view adresse = uri ? uri : "";
    bool interne = sur_l_origine(uri) || adresse == "about:blank" || adresse == "about:srcdoc";
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && fichier_de_la_page(adresse)) {
      webkit_policy_decision_download(decision);
      return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && interne) {
      webkit_policy_decision_use(decision);
      return TRUE;
    }
    webkit_policy_decision_ignore(decision);
    if (adresse.starts_with("https://")) ouvrir_navigateur(std::string(adresse));
    return TRUE;
  }

  // Decoded off the loop's thread, one file after another in the order asked: decoding a large
  // file there held the window's frames and input, and the first script asked is the first ready.
  void servir(WebKitURISchemeRequest* requete) {
    if (!sur_l_origine(webkit_uri_scheme_request_get_uri(requete))) {
      GError* erreur = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "adresse hors de la page");
      webkit_uri_scheme_request_finish_error(requete, erreur);
      g_error_free(erreur);
      return;
    }
    const char* chemin = webkit_uri_scheme_request_get_path(requete);
    g_object_ref(requete);  // given back on the loop's thread, where the view's objects live
    ordonnanceur_partage().lancer_en_file(
        "page", [faible = weak_from_this(), requete, chemin = std::string(chemin ? chemin : "/"),
                 magasin = contexte_.magasin, politique = contexte_.configuration.politique] {
          auto page = std::make_shared<ReponsePage>(servir_page(chemin, magasin, politique));
          poster([faible, requete, page] {
            Objet<WebKitURISchemeRequest> tenue(requete);
            if (auto moteur = faible.lock()) moteur->repondre_page(requete, std::move(*page));
          });
        });
  }

  static void repondre_page(WebKitURISchemeRequest* requete, ReponsePage page) {
    gint64 taille = gint64(page.corps.size());
    Objet<GInputStream> flux(flux_page(std::move(page.corps)));
    Objet<WebKitURISchemeResponse> reponse(webkit_uri_scheme_response_new(flux.get(), taille));
    webkit_uri_scheme_response_set_status(reponse.get(), guint(page.statut), nullptr);
    SoupMessageHeaders* entetes = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [nom, valeur] : page.entetes) {
      if (nom == "Content-Type") webkit_uri_scheme_response_set_content_type(reponse.get(), valeur.c_str());
      soup_message_headers_append(entetes, nom.c_str(), valeur.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(reponse.get(), entetes);
    webkit_uri_scheme_request_finish_with_response(requete, reponse.get());
  }

  // One command of the page. Only the page served from inside the program may call.
  void message(JSCValue* valeur, WebKitScriptMessageReply* reponse) {
    std::uint64_t id = prochaine_reponse_++;
    reponses_.emplace(id, ReponseEnAttente(reponse));
    MessageCanal lu = message_du_canal(valeur);
    if (!lu.morceau.empty()) {
      auto issue = morceaux_.recevoir(std::move(lu));
      if (std::holds_alternative<MorceauxCanal::Suite>(issue)) return repondre(id, texte_reponse(Reponse::succes(Json())));
      apres_un_morceau();
      if (auto* erreur = std::get_if<std::string>(&issue)) return repondre(id, texte_reponse(Reponse::echec(*erreur)));
      lu = std::get<MessageCanal>(std::move(issue));
    }
    bool local = vue_ && sur_l_origine(webkit_web_view_get_uri(vue_));
    std::weak_ptr<MoteurGtk> faible = shared_from_this();
    canal_->recevoir(std::move(lu), label_, local, [faible, id, boucle = fil_de_la_boucle_](std::string reponse) {
      // A command answered on the loop's thread (the synchronous ones) is answered at once.
      if (std::this_thread::get_id() == boucle) {
        if (auto moteur = faible.lock()) moteur->repondre(id, reponse);
        return;
      }
      poster([faible, id, reponse = std::move(reponse)] {
        if (auto moteur = faible.lock()) moteur->repondre(id, reponse);
      });
    });
  }

  void repondre(std::uint64_t id, const std::string& texte) {
    auto it = reponses_.find(id);
    if (it == reponses_.end()) return;
    // The answer crosses as the reply's text, never as a value: a value lives in a JavaScript
    // context of this process, and the engine's teardown of such a context (its own, once idle,
    // or one kept here) took the window with it. The carrier reads the text as the answer.
    webkit_script_message_reply_return_error_message(it->second.reponse, texte.c_str());
    reponses_.erase(it);
  }

  void envoyer_evenement(const std::string& evenement, const Json& charge) {
    if (!vue_) return;
    auto js = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
    std::string script = "window.__HATCHERYDEN_RECEPTION__ && window.__HATCHERYDEN_RECEPTION__(" +
                         js(Json(evenement)) + ", " + js(charge) + ");";
    webkit_web_view_evaluate_javascript(vue_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  // Same process id, so the hand-off to a running copy never answers itself. After an update,
  // the new file at the program's path, not the old image.
  std::string redemarrer() {
    std::string programme = programme_a_relancer().string();
    std::vector<char*> argv;
    for (auto& a : reglages_.arguments) argv.push_back(a.data());
    if (argv.empty()) argv.push_back(const_cast<char*>("hatcheryden"));
    argv.push_back(nullptr);
    ::execv(programme.c_str(), argv.data());
    return std::strerror(errno);
  }

  std::optional<Json> lire_fenetre(std::string_view commande) {
    if (!fenetre_) return std::nullopt;
    GtkWindow* f = GTK_WINDOW(fenetre_);
    GdkWindow* g = gtk_widget_get_window(fenetre_);
    GdkWindowState etat = g ? gdk_window_get_state(g) : GdkWindowState(0);
    int echelle = gtk_widget_get_scale_factor(fenetre_);
    auto taille = [&](int l, int h) { return Json{{"width", l * echelle}, {"height", h * echelle}}; };
    auto position = [&](int x, int y) { return Json{{"x", x * echelle}, {"y", y * echelle}}; };
    if (commande == "title") return Json(gtk_window_get_title(f) ? gtk_window_get_title(f) : "");
    if (commande == "is_maximized") return Json(bool(gtk_window_is_maximized(f)));
    if (commande == "is_minimized") return Json(bool(etat & GDK_WINDOW_STATE_ICONIFIED));
    if (commande == "is_fullscreen") return Json(bool(etat & GDK_WINDOW_STATE_FULLSCREEN));
    if (commande == "is_visible") return Json(bool(gtk_widget_get_visible(fenetre_)));
    if (commande == "is_focused") return Json(bool(gtk_window_is_active(f)));
    if (commande == "is_resizable") return Json(bool(gtk_window_get_resizable(f)));
    if (commande == "is_decorated") return Json(bool(gtk_window_get_decorated(f)));
    if (commande == "is_closable") return Json(bool(gtk_window_get_deletable(f)));
    if (commande == "is_maximizable" || commande == "is_minimizable") return Json(true);
    if (commande == "is_always_on_top") return Json(bool(etat & GDK_WINDOW_STATE_ABOVE));
    if (commande == "scale_factor") return Json(double(echelle));
    if (commande == "inner_size") {
      int l = 0, h = 0;
      gtk_window_get_size(f, &l, &h);
      return taille(l, h);
    }
    if (commande == "inner_position") {
      int x = 0, y = 0;
      gtk_window_get_position(f, &x, &y);
      return position(x, y);
    }
    if ((commande == "outer_size" || commande == "outer_position") && g) {
      GdkRectangle cadre{};
      gdk_window_get_frame_extents(g, &cadre);
      return commande == "outer_size" ? taille(cadre.width, cadre.height) : position(cadre.x, cadre.y);
    }
    return std::nullopt;
  }

  ContexteApplication contexte_;
  Aiguilleur aiguilleur_;
  ReglagesCoquille reglages_;
  std::shared_ptr<EtatsPartages> etats_;
  std::shared_ptr<std::atomic<bool>> ouverte_;
  std::shared_ptr<std::atomic<bool>> present_en_attente_ = std::make_shared<std::atomic<bool>>(false);
  std::thread::id fil_de_la_boucle_;
  std::function<void()> crochet_;
  std::vector<LigneCommande> updater_;
  std::vector<std::function<void()>> chargements_;
  std::vector<std::string> scripts_de_depart_;
  std::unique_ptr<Notificateur> notificateur_;
  bool icone_installee_ = false;
  std::unique_ptr<CanalCommandes> canal_;
  std::string label_;

  Objet<WebKitWebContext> contexte_web_;
  Objet<WebKitUserContentManager> contenu_;
  GtkWidget* fenetre_ = nullptr;  // owned by GTK once shown; destroyed in fermer()
  WebKitWebView* vue_ = nullptr;  // owned by the window
  std::map<std::uint64_t, ReponseEnAttente> reponses_;
  MorceauxCanal morceaux_;
  bool fermeture_differee_ = false;
  std::uint64_t prochaine_reponse_ = 1;
  std::vector<Signal> signaux_;
};

}  // namespace

void post_to_ui(std::function<void()> travail) { poster(std::move(travail)); }

void prevenir_ouverture_impossible(const std::string& texte) {
  if (!gtk_init_check(nullptr, nullptr)) return;
  GtkWidget* dialogue = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE, "%s",
                                               "HatcheryDen ne peut pas s'ouvrir");
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialogue), "%s", texte.c_str());
  gtk_window_set_title(GTK_WINDOW(dialogue), "HatcheryDen");
  gtk_window_set_position(GTK_WINDOW(dialogue), GTK_WIN_POS_CENTER);
  GtkWidget* fermer = gtk_dialog_add_button(GTK_DIALOG(dialogue), "Fermer", GTK_RESPONSE_CLOSE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialogue), GTK_RESPONSE_CLOSE);
  gtk_widget_grab_focus(fermer);
  gtk_dialog_run(GTK_DIALOG(dialogue));
  gtk_widget_destroy(dialogue);
}

std::shared_ptr<MoteurWebkit> MoteurWebkit::creer(ContexteApplication contexte, Aiguilleur aiguilleur,
                                                  ReglagesCoquille reglages) {
  return std::make_shared<MoteurGtk>(std::move(contexte), std::move(aiguilleur), std::move(reglages));
}

}  // namespace hd
