#include "shell/flux_page.hpp"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/gobjet.hpp"

namespace hd {
namespace {

// A loop of the test's own, as the window's is for the web view.
class Boucle {
 public:
  Boucle() : contexte_(g_main_context_new()) { g_main_context_push_thread_default(contexte_); }
  ~Boucle() {
    g_main_context_pop_thread_default(contexte_);
    g_main_context_unref(contexte_);
  }
  void tourner_tant_que(const bool& condition) {
    while (condition) g_main_context_iteration(contexte_, TRUE);
  }
  // A redraw waiting on the loop, which writes `nom` into `ordre` when it runs.
  void redessin(std::vector<std::string>& ordre) {
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, GDK_PRIORITY_REDRAW);
    g_source_set_callback(source, [](gpointer o) -> gboolean {
      static_cast<std::vector<std::string>*>(o)->push_back("redessin");
      return G_SOURCE_REMOVE;
    }, &ordre, nullptr);
    g_source_attach(source, contexte_);
    g_source_unref(source);
  }

 private:
  GMainContext* contexte_;
};

struct Lecture {
  std::vector<std::string>* ordre;
  std::string tampon = std::string(8192, '\0');
  gssize lus = -1;
  bool en_cours = true;
};

// One read as the web view asks for it: 8 KB, at the network's priority.
void lire(GInputStream* flux, Lecture& l) {
  l.en_cours = true;
  g_input_stream_read_async(flux, l.tampon.data(), l.tampon.size(), G_PRIORITY_DEFAULT, nullptr,
                            [](GObject* source, GAsyncResult* resultat, gpointer d) {
                              auto* l = static_cast<Lecture*>(d);
                              l->lus = g_input_stream_read_finish(G_INPUT_STREAM(source), resultat, nullptr);
                              if (l->ordre) l->ordre->push_back("lecture");
                              l->en_cours = false;
                            },
                            &l);
}

TEST(FluxPage, RendLeFichierParMorceauxPuisLaFin) {
  const std::string fichier = [] {
    std::string f(20000, '\0');
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = char(i * 7 % 251);
    return f;
  }();
  for (const std::string& contenu : {fichier, std::string()}) {
    Boucle boucle;
    Objet<GInputStream> flux(flux_page(contenu));
    std::string relu;
    Lecture l{nullptr};
    for (;;) {
      lire(flux.get(), l);
      boucle.tourner_tant_que(l.en_cours);
      ASSERT_GE(l.lus, 0);
      if (l.lus == 0) break;
      relu.append(l.tampon.data(), std::size_t(l.lus));
    }
    EXPECT_EQ(relu, contenu) << contenu.size() << " octets";
  }
}

// A redraw waiting when a piece is asked for runs first, each time; a plain memory stream
// answers first, which is what held the window's frames back.
TEST(FluxPage, UnRedessinEnAttentePasseAvantChaqueMorceau) {
  Boucle boucle;
  Objet<GInputStream> flux(flux_page(std::string(3 * 8192, 'x')));
  std::vector<std::string> ordre;
  Lecture l{&ordre};
  for (int morceau = 0; morceau < 3; ++morceau) {
    lire(flux.get(), l);
    boucle.redessin(ordre);
    boucle.tourner_tant_que(l.en_cours);
  }
  EXPECT_EQ(ordre, (std::vector<std::string>{"redessin", "lecture", "redessin", "lecture", "redessin", "lecture"}));

  std::vector<std::string> ordinaire;
  Lecture m{&ordinaire};
  Objet<GInputStream> memoire(g_memory_input_stream_new_from_data("abc", 3, nullptr));
  lire(memoire.get(), m);
  boucle.redessin(ordinaire);
  boucle.tourner_tant_que(m.en_cours);
  EXPECT_EQ(ordinaire.front(), "lecture");
}

}  // namespace
}  // namespace hd
