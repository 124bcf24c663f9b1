// The asynchronous runtime: workers for the commands' tasks and a separate pool for blocking work.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

namespace hd {

class Ordonnanceur {
 public:
  using Tache = std::function<void()>;

  explicit Ordonnanceur(std::size_t ouvriers = ouvriers_par_defaut(), std::size_t bloquants_max = 64);
  // Runs what was queued, then joins every thread.
  ~Ordonnanceur();
  Ordonnanceur(const Ordonnanceur&) = delete;
  Ordonnanceur& operator=(const Ordonnanceur&) = delete;

  // On a worker. A task that throws loses its exception, never the worker.
  void lancer(Tache tache);

  // Tasks of one key run one after another, in the order they were given; other keys and
  // plain tasks are not held up.
  void lancer_en_file(std::string cle, Tache tache);

  // On the blocking pool, which grows up to its limit, so long waits never starve the workers.
  void lancer_bloquant(Tache tache);

  template <class F>
  auto bloquant(F f) -> std::future<std::invoke_result_t<F>> {
    auto tache = std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(f));
    auto futur = tache->get_future();
    lancer_bloquant([tache] { (*tache)(); });
    return futur;
  }

  static std::size_t ouvriers_par_defaut();

 private:
  struct Pool {
    std::mutex verrou;
    std::condition_variable reveil;
    std::deque<Tache> file;
    std::deque<std::thread> fils;
    std::size_t libres = 0;
    bool arret = false;
  };

  static void servir(Pool& pool);
  void ajouter(Pool& pool, Tache tache, std::size_t fils_max);
  void suite_de_file(const std::string& cle);

  std::size_t ouvriers_;
  std::size_t bloquants_max_;
  Pool taches_;
  Pool bloquants_;

  std::mutex verrou_files_;
  std::map<std::string, std::deque<Tache>> files_;  // a key is present while its tasks run
};

// The runtime of the whole core, created on first use. Never destroyed: tasks still running
// when the process ends are abandoned with it.
Ordonnanceur& ordonnanceur_partage();

}  // namespace hd
