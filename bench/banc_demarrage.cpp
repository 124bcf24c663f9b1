// Start time (process start to the page's load event), memory (every process of the program,
// web processes included) and the CPU time spent to the load event of HatcheryDen, side by side
// with a bare WebKitGTK window loading an empty page from a custom scheme; given an earlier
// build's banc_demarrage, that build's program too. BANC_DETAIL=1 on a "programme" run prints
// the page's timings and each process's memory on stderr; BANC_TOURS sets the rounds (5).
// Run by hand: bench/run.sh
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

// The fields of /proc/<pid>/stat after the command's name, the state first; none once it is gone.
std::vector<std::string> champs_stat(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string ligne;
  if (!std::getline(stat, ligne)) return {};
  auto fin = ligne.rfind(')');
  if (fin == std::string::npos || fin + 2 > ligne.size()) return {};
  std::istringstream reste(ligne.substr(fin + 2));
  std::vector<std::string> champs;
  for (std::string champ; reste >> champ;) champs.push_back(champ);
  return champs;
}

// This process and all its descendants (the web processes).
std::set<int> famille() {
  std::map<int, int> parents;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    std::string nom = e.path().filename();
    if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
    auto champs = champs_stat(nom);
    if (champs.size() > 1) parents[std::stoi(nom)] = std::stoi(champs[1]);
  }
  std::set<int> famille{int(getpid())};
  for (bool ajoute = true; ajoute;) {
    ajoute = false;
    for (auto [pid, parent] : parents) {
      if (famille.count(parent) && famille.insert(pid).second) ajoute = true;
    }
  }
  return famille;
}

std::string nom_processus(int pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string nom;
  std::getline(comm, nom);
  return nom;
}

// CPU time (user and system) the family has used so far, in ms: it shows the work to the load
// event apart from the time spent waiting for a busy machine.
double processeur_ms() {
  double total = 0;
  for (int pid : famille()) {
    auto champs = champs_stat(std::to_string(pid));
    if (champs.size() < 13) continue;
    long tics = std::stol(champs[11]) + std::stol(champs[12]);  // utime, stime
    total += double(tics) * 1000.0 / double(sysconf(_SC_CLK_TCK));
  }
  return total;
}

// Proportional set size of the family, in KiB; with BANC_DETAIL, each process's on stderr.
long memoire_ko() {
  long total = 0;
  for (int pid : famille()) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string cle;
    long valeur;
    std::string unite;
    while (rollup >> cle) {
      if (cle == "Pss:") {
        rollup >> valeur >> unite;
        total += valeur;
        if (std::getenv("BANC_DETAIL")) std::fprintf(stderr, "  %-16s %8.1f MiB\n", nom_processus(pid).c_str(), valeur / 1024.0);
        break;
      }
      std::getline(rollup, unite);
    }
  }
  return total;
}

// Prints "<ms> <KiB> <CPU ms>" once the page has loaded and settled, then closes.
void rapporter(std::function<void()> fermer) {
  std::int64_t depart = std::atoll(std::getenv("BANC_DEPART"));
  double ms = double(maintenant_ns() - depart) / 1e6;
  double cpu = processeur_ms();
  g_timeout_add_full(G_PRIORITY_DEFAULT, 1000, [](gpointer d) -> gboolean {
    auto* f = static_cast<std::function<void()>*>(d);
    (*f)();
    return G_SOURCE_REMOVE;
  }, new std::function<void()>([ms, cpu, fermer] {
    std::printf("%.1f %ld %.0f\n", ms, memoire_ko(), cpu);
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
      coquille.evaluer(R"(JSON.stringify({nav: performance.getEntriesByType('navigation').map((e) => [e.responseEnd, e.domInteractive, e.domContentLoadedEventEnd, e.loadEventStart]),
        marques: performance.getEntriesByType('mark').map((m) => [m.name, Math.round(m.startTime)]),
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

struct Mesure {
  double ms = 0;
  long ko = 0;
  double cpu = 0;
};

// One run of a mode in a fresh process with a home of its own.
Mesure mesurer(const char* exe, const char* mode) {
  char modele[] = "/tmp/banc-demarrage-XXXXXX";
  std::filesystem::path maison = mkdtemp(modele);
  int tube[2];
  if (pipe(tube) != 0) return {};
  std::string depart = std::to_string(maintenant_ns());
  pid_t enfant = fork();
  if (enfant == 0) {
    dup2(tube[1], 1);
    setenv("HOME", maison.c_str(), 1);
    setenv("XDG_DATA_HOME", (maison / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (maison / "cache").c_str(), 1);
    setenv("BANC_DEPART", depart.c_str(), 1);
    execl(exe, exe, mode, nullptr);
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
  Mesure m;
  std::sscanf(sortie.c_str(), "%lf %ld %lf", &m.ms, &m.ko, &m.cpu);
  return m;
}

double mediane(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Serie {
  std::string nom;
  std::string exe;
  const char* mode;
  std::vector<double> ms, mib, cpu;
};

}  // namespace

// banc_demarrage [<an earlier build's banc_demarrage>]: that build's program runs in the same
// rounds, between this one and the bare window.
int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "programme") == 0) return programme(argv);
  if (argc > 1 && std::strcmp(argv[1], "nue") == 0) return nue();

  const int tours = std::getenv("BANC_TOURS") ? std::max(1, std::atoi(std::getenv("BANC_TOURS"))) : 5;
  std::vector<Serie> series{{"HatcheryDen", "/proc/self/exe", "programme", {}, {}, {}}};
  if (argc > 1) series.push_back({"HatcheryDen before", argv[1], "programme", {}, {}, {}});
  series.push_back({"bare WebKitGTK window", "/proc/self/exe", "nue", {}, {}, {}});
  mesurer("/proc/self/exe", "nue");  // warms the disk cache for all
  for (int i = 0; i < tours; ++i) {
    for (auto& s : series) {
      Mesure m = mesurer(s.exe.c_str(), s.mode);
      s.ms.push_back(m.ms), s.mib.push_back(double(m.ko) / 1024.0), s.cpu.push_back(m.cpu);
    }
  }
  std::printf("median of %d runs        start to load event   memory (PSS, all processes)   CPU to load event\n", tours);
  for (auto& s : series) {
    std::printf("%-24s %10.1f ms        %10.1f MiB                  %10.0f ms\n", s.nom.c_str(), mediane(s.ms),
                mediane(s.mib), mediane(s.cpu));
  }
  const Serie &nous = series.front(), &nue = series.back();
  std::printf("ratio                    %10.2f           %10.2f                      %10.2f      (target: at most 1.30)\n",
              mediane(nous.ms) / mediane(nue.ms), mediane(nous.mib) / mediane(nue.mib),
              mediane(nous.cpu) / mediane(nue.cpu));
  return 0;
}
