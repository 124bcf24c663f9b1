// The asynchronous runtime: workers for the local commands' tasks, a pool of its own for the
// calls to the web service and their ordered writes, and one for other blocking work. A slow
// service holds only network threads: local commands and saves are never queued behind it.
#pragma once

#include <chrono>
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
#include <utility>

namespace hd {

class Ordonnanceur {
 public:
  using Tache = std::function<void()>;

  explicit Ordonnanceur(std::size_t ouvriers = ouvriers_par_defaut(), std::size_t bloquants_max = 64,
                        std::size_t reseau_max = kReseauMax);
  // Runs what was queued, then joins every thread.
  ~Ordonnanceur();
  Ordonnanceur(const Ordonnanceur&) = delete;
  Ordonnanceur& operator=(const Ordonnanceur&) = delete;

  // Every service call ends within its time limit, so a network thread comes back within it;
  // the page would need this many calls at once before one waits for a thread.
  static constexpr std::size_t kReseauMax = 64;

  // On a worker. A task that throws loses its exception, never the worker.
  void lancer(Tache tache);

  // Tasks of one key run one after another, in the order they were given; other keys and
  // plain tasks are not held up.
  void lancer_en_file(std::string cle, Tache tache);

  // A service call, on a network thread: it may wait on the network for its whole time limit.
  void lancer_reseau(Tache tache);

  // Writes to the service of one key, one after another in the order they were given, on
  // threads of their own: a write never waits behind reads, only behind earlier writes of its key.
  void lancer_ecriture(std::string cle, Tache tache);

  // On the blocking pool, which grows up to its limit, so long waits never starve the workers.
  void lancer_bloquant(Tache tache);

  template <class F>
  auto bloquant(F f) -> std::future<std::invoke_result_t<F>> {
    auto tache = std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(f));
    auto futur = tache->get_future();
    lancer_bloquant([tache] { (*tache)(); });
    return futur;
  }

  // Waits, at most `limite`, until the local tasks given so far have run, those of the keyed queues
  // included (the service's calls, their writes and the blocking pool aside). True once they have.
  bool attendre_les_taches(std::chrono::milliseconds limite);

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
  static void ajouter(Pool& pool, Tache tache, std::size_t fils_max);
  void en_file(Pool& pool, std::size_t fils_max, std::string cle, Tache tache);
  using CleDeFile = std::pair<const Pool*, std::string>;  // a key is a queue of one pool
  void suite_de_file(const CleDeFile& cle);

  std::size_t ouvriers_;
  std::size_t bloquants_max_;
  std::size_t reseau_max_;
  Pool taches_;
  Pool reseau_;
  Pool ecritures_;
  Pool bloquants_;

  std::mutex verrou_files_;
  std::map<CleDeFile, std::deque<Tache>> files_;  // a key is present while its tasks run
};

// The runtime of the whole core, created on first use. Never destroyed: the window program waits
// for its local tasks as it ends; the rest is abandoned with the process.
Ordonnanceur& ordonnanceur_partage();

}  // namespace hd
