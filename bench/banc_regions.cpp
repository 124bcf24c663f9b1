// What the web process painted for each frame, as the window program is told it: loaded into the
// program by the grid bench (LD_PRELOAD), it records every region the web view asks GTK to
// redraw, one line per call with the wall-clock time in ms, to the file BANC_REGIONS names:
//   <t> <w>x<h>@<x>,<y> [<w>x<h>@<x>,<y> ...]
// Drawn without GPU compositing, the engine paints a frame's dirty rectangles one by one, or their
// bounding box, and hands the window exactly those. What X then reports (bench/banc_x) is the box
// bounding them, since GTK copies a frame to the window through one clip: only here can a bench
// tell a frame of three small pieces from one of their whole box.
// It links nothing: the launcher and the web view's processes, which inherit it, map no library
// more than they would, and only the window program ever calls what it wraps.
#include <dlfcn.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace {

template <typename F>
F fonction(void* ou, const char* nom) {
  return reinterpret_cast<F>(dlsym(ou, nom));
}

double maintenant_ms() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::mutex verrou;
std::FILE* sortie = nullptr;

void noter(const cairo_region_t* region) {
  static auto nombre = fonction<int (*)(const cairo_region_t*)>(RTLD_DEFAULT, "cairo_region_num_rectangles");
  static auto rectangle =
      fonction<void (*)(const cairo_region_t*, int, cairo_rectangle_int_t*)>(RTLD_DEFAULT, "cairo_region_get_rectangle");
  std::lock_guard<std::mutex> garde(verrou);
  if (!sortie) {
    const char* chemin = std::getenv("BANC_REGIONS");
    if (!chemin || !(sortie = std::fopen(chemin, "a"))) return;
  }
  std::fprintf(sortie, "%.3f", maintenant_ms());
  for (int i = 0, n = nombre(region); i < n; ++i) {
    cairo_rectangle_int_t r;
    rectangle(region, i, &r);
    std::fprintf(sortie, " %dx%d@%d,%d", r.width, r.height, r.x, r.y);
  }
  std::fputc('\n', sortie);
  std::fflush(sortie);
}

bool est_la_vue(GtkWidget* widget) {
  static auto type_nomme = fonction<GType (*)(const char*)>(RTLD_DEFAULT, "g_type_from_name");
  static auto est_un = fonction<gboolean (*)(GTypeInstance*, GType)>(RTLD_DEFAULT, "g_type_check_instance_is_a");
  static const GType vue = type_nomme("WebKitWebViewBase");
  return vue && est_un(reinterpret_cast<GTypeInstance*>(widget), vue);
}

}  // namespace

extern "C" {

// The web view asks for its frames' regions this way; other widgets' redraws are left out.
void gtk_widget_queue_draw_region(GtkWidget* widget, const cairo_region_t* region) {
  static auto vrai = fonction<void (*)(GtkWidget*, const cairo_region_t*)>(RTLD_NEXT, "gtk_widget_queue_draw_region");
  if (est_la_vue(widget)) noter(region);
  vrai(widget, region);
}

}  // extern "C"
