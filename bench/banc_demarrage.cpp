// Start time (process start to the page's load event) and memory (every process of the
// program, web processes included) of HatcheryDen, side by side with a bare WebKitGTK
// window loading an empty page from a custom scheme. Run by hand: bench/run.sh
#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commandes/aiguillage.hpp"
#include "application/configuration.hpp"
#include "shell/coquille.hpp"

namespace {

using namespace std::chrono_literals;

std::int64_t maintenant_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Proportional set size of this process and all its descendants, in KiB.
long memoire_ko() {
  std::map<int, int> parents;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    std::string nom = e.path().filename();
    if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(e.path() / "stat");
    std::string ligne;
    if (!std::getline(stat, ligne)) continue;
    auto fin = ligne.rfind(')');
    if (fin == std::string::npos) continue;
    std::istringstream reste(ligne.substr(fin + 2));
    char etat;
    int parent;
    reste >> etat >> parent;
    parents[std::stoi(nom)] = parent;
  }
  std::set<int> famille{int(getpid())};
  for (bool ajoute = true; ajoute;) {
    ajoute = false;
    for (auto [pid, parent] : parents) {
      if (famille.count(parent) && famille.insert(pid).second) ajoute = true;
    }
  }
  long total = 0;
  for (int pid : famille) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string cle;
    long valeur;
    std::string unite;
    while (rollup >> cle) {
      if (cle == "Pss:") {
        rollup >> valeur >> unite;
        total += valeur;
        break;
      }
      std::getline(rollup, unite);
    }
  }
  return total;
}

// Prints "<ms> <KiB>" once the page has loaded and settled, then closes.
void rapporter(std::function<void()> fermer) {
  std::int64_t depart = std::atoll(std::getenv("BANC_DEPART"));
  double ms = double(maintenant_ns() - depart) / 1e6;
  g_timeout_add_full(G_PRIORITY_DEFAULT, 1000, [](gpointer d) -> gboolean {
    auto* f = static_cast<std::function<void()>*>(d);
    (*f)();
    return G_SOURCE_REMOVE;
  }, new std::function<void()>([ms, fermer] {
    std::printf("%.1f %ld\n", ms, memoire_ko());
    std::fflush(stdout);
    fermer();
  }), [](gpointer d) { delete static_cast<std::function<void()>*>(d); });
}

int programme(char** argv) {
  auto contexte = hd::construire_contexte(hd::MagasinPage(hd::tables_page_embarquees()));
  auto reglages = hd::reglages_coquille(contexte.configuration, 1, argv);
  hd::Coquille coquille(std::move(contexte), [](hd::AppelCommande a) { return hd::aiguiller_commande(std::move(a)); },
                        std::move(reglages));
  bool une_fois = false;
  coquille.au_chargement([&] {
    if (std::exchange(une_fois, true)) return;
    if (std::getenv("BANC_DETAIL")) {
      // Where the page's load spends its time: the slowest resources and the document's own marks.
      coquille.evaluer(R"(JSON.stringify({nav: performance.getEntriesByType('navigation').map((e) => [e.domContentLoadedEventEnd, e.loadEventStart]),
        lentes: performance.getEntriesByType('resource').sort((a, b) => b.responseEnd - a.responseEnd).slice(0, 8).map((e) => [e.name, Math.round(e.startTime), Math.round(e.responseEnd)])}))",
                       [](std::optional<hd::Json> v) { std::fprintf(stderr, "%s\n", v ? v->dump().c_str() : "?"); });
    }
    rapporter([&] { coquille.fermer(); });
  });
  if (coquille.ouvrir()) return 1;
  coquille.executer();
  return 0;
}

int nue() {
  gtk_init(nullptr, nullptr);
  WebKitWebContext* contexte = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(contexte, "nue", [](WebKitURISchemeRequest* requete, gpointer) {
    static const char kPage[] = "<!DOCTYPE html><title>nue</title>";
    GInputStream* flux = g_memory_input_stream_new_from_data(kPage, sizeof kPage - 1, nullptr);
    webkit_uri_scheme_request_finish(requete, flux, sizeof kPage - 1, "text/html");
    g_object_unref(flux);
  }, nullptr, nullptr);
  GtkWidget* fenetre = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(fenetre), 1100, 800);
  GtkWidget* vue = webkit_web_view_new_with_context(contexte);
  gtk_container_add(GTK_CONTAINER(fenetre), vue);
  g_signal_connect(fenetre, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(vue, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer f) {
    if (e == WEBKIT_LOAD_FINISHED) rapporter([f] { gtk_widget_destroy(GTK_WIDGET(f)); });
  }), fenetre);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(vue), "nue://localhost/");
  gtk_widget_show_all(fenetre);
  gtk_main();
  return 0;
}

// One run of a mode in a fresh process with a home of its own: {ms, KiB}.
std::pair<double, long> mesurer(const char* soi, const char* mode) {
  char modele[] = "/tmp/banc-demarrage-XXXXXX";
  std::filesystem::path maison = mkdtemp(modele);
  int tube[2];
  if (pipe(tube) != 0) return {0, 0};
  std::string depart = std::to_string(maintenant_ns());
  pid_t enfant = fork();
  if (enfant == 0) {
    dup2(tube[1], 1);
    setenv("HOME", maison.c_str(), 1);
    setenv("XDG_DATA_HOME", (maison / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (maison / "cache").c_str(), 1);
    setenv("BANC_DEPART", depart.c_str(), 1);
    execl(soi, soi, mode, nullptr);
    _exit(127);
  }
  close(tube[1]);
  std::string sortie;
  char tampon[256];
  ssize_t n;
  while ((n = read(tube[0], tampon, sizeof tampon)) > 0) sortie.append(tampon, std::size_t(n));
  close(tube[0]);
  waitpid(enfant, nullptr, 0);
  std::this_thread::sleep_for(300ms);  // let the web processes end before removing their home
  std::filesystem::remove_all(maison);
  double ms = 0;
  long ko = 0;
  std::sscanf(sortie.c_str(), "%lf %ld", &ms, &ko);
  return {ms, ko};
}

template <class T>
T mediane(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "programme") == 0) return programme(argv);
  if (argc > 1 && std::strcmp(argv[1], "nue") == 0) return nue();

  constexpr int kTours = 5;
  std::vector<double> ms_prog, ms_nue;
  std::vector<long> ko_prog, ko_nue;
  mesurer("/proc/self/exe", "nue");  // warms the disk cache for both
  for (int i = 0; i < kTours; ++i) {
    auto [mp, kp] = mesurer("/proc/self/exe", "programme");
    auto [mn, kn] = mesurer("/proc/self/exe", "nue");
    ms_prog.push_back(mp), ko_prog.push_back(kp), ms_nue.push_back(mn), ko_nue.push_back(kn);
  }
  double mp = mediane(ms_prog), mn = mediane(ms_nue);
  long kp = mediane(ko_prog), kn = mediane(ko_nue);
  std::printf("median of %d runs        start to load event   memory (PSS, all processes)\n", kTours);
  std::printf("HatcheryDen              %10.1f ms        %10.1f MiB\n", mp, kp / 1024.0);
  std::printf("bare WebKitGTK window    %10.1f ms        %10.1f MiB\n", mn, kn / 1024.0);
  std::printf("ratio                    %10.2f           %10.2f        (target: at most 1.30)\n", mp / mn,
              double(kp) / double(kn));
  return 0;
}
