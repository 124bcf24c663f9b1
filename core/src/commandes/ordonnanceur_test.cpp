#include "commandes/ordonnanceur.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <vector>

namespace hd {
namespace {

using namespace std::chrono_literals;

TEST(Ordonnanceur, LesTachesDUneCleSeSuiventDansLOrdreDArrivee) {
  std::mutex verrou;
  std::vector<int> ordre;
  std::latch autre_cle_finie(1);
  // Declared before the scheduler: its destructor still runs the queued tasks, which call it.
  auto noter = [&](int n) {
    std::lock_guard<std::mutex> g(verrou);
    ordre.push_back(n);
  };
  {
    Ordonnanceur o(4);
    // The first is the slowest: without the queue it would finish last.
    o.lancer_en_file("dex/7", [&] {
      autre_cle_finie.wait();
      std::this_thread::sleep_for(50ms);
      noter(1);
    });
    o.lancer_en_file("dex/7", [&] { std::this_thread::sleep_for(10ms); noter(2); });
    o.lancer_en_file("dex/7", [&] { noter(3); });
    // Another key is not held up by the first one.
    o.lancer_en_file("dex/8", [&] { noter(80); autre_cle_finie.count_down(); });
  }
  EXPECT_EQ(ordre, (std::vector<int>{80, 1, 2, 3}));
}

// The program's end waits for the local tasks given before it, queued ones included; a service
// call still out does not hold it.
TEST(Ordonnanceur, LaFinAttendLesTachesLocales) {
  std::atomic<int> faites = 0;
  std::latch reseau_libre(1);
  std::latch local_libre(1);
  Ordonnanceur o(2);
  EXPECT_TRUE(o.attendre_les_taches(0ms));
  o.lancer_reseau([&] { reseau_libre.wait(); });
  o.lancer_en_file("copie/", [&] { local_libre.wait(); ++faites; });
  o.lancer_en_file("copie/", [&] { ++faites; });
  o.lancer([&] { ++faites; });
  EXPECT_FALSE(o.attendre_les_taches(0ms));
  local_libre.count_down();
  EXPECT_TRUE(o.attendre_les_taches(10s));
  EXPECT_EQ(faites, 3);
  reseau_libre.count_down();
}

TEST(Ordonnanceur, UneCleSeLibereQuandSaFileEstVide) {
  Ordonnanceur o(2);
  for (int tour = 0; tour < 3; ++tour) {
    std::promise<int> fait;
    o.lancer_en_file("carte", [&] { fait.set_value(tour); });
    EXPECT_EQ(fait.get_future().get(), tour);
  }
}

TEST(Ordonnanceur, UneTacheQuiEchoueNeTuePasLOuvrier) {
  Ordonnanceur o(1);
  o.lancer([] { throw std::runtime_error("échec"); });
  o.lancer_en_file("k", [] { throw 3; });
  std::promise<void> fait;
  o.lancer_en_file("k", [&] { fait.set_value(); });
  EXPECT_EQ(fait.get_future().wait_for(2s), std::future_status::ready);
}

TEST(Ordonnanceur, LePoolBloquantGranditAuDelaDesOuvriers) {
  Ordonnanceur o(1, 16);
  // Ten jobs that wait for each other only finish if they all run at once.
  std::latch tous(10);
  std::vector<std::future<int>> resultats;
  for (int i = 0; i < 10; ++i)
    resultats.push_back(o.bloquant([&tous, i] {
      tous.arrive_and_wait();
      return i;
    }));
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(resultats[i].wait_for(5s), std::future_status::ready);
    EXPECT_EQ(resultats[i].get(), i);
  }
  // The workers stay free meanwhile.
  std::promise<void> fait;
  o.lancer([&] { fait.set_value(); });
  EXPECT_EQ(fait.get_future().wait_for(2s), std::future_status::ready);
}

TEST(Ordonnanceur, UneExceptionDuTravailBloquantArriveParLeFutur) {
  Ordonnanceur o(1);
  auto f = o.bloquant([]() -> int { throw std::runtime_error("port pris"); });
  EXPECT_THROW(f.get(), std::runtime_error);
}

}  // namespace
}  // namespace hd
