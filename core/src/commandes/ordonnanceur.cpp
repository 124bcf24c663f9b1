#include "commandes/ordonnanceur.hpp"

#include <algorithm>

namespace hd {

std::size_t Ordonnanceur::ouvriers_par_defaut() {
  // Local tasks are short: the network and long waits have pools of their own.
  return std::max<std::size_t>(4, std::thread::hardware_concurrency());
}

Ordonnanceur::Ordonnanceur(std::size_t ouvriers, std::size_t bloquants_max, std::size_t reseau_max)
    : ouvriers_(std::max<std::size_t>(1, ouvriers)),
      bloquants_max_(std::max<std::size_t>(1, bloquants_max)),
      reseau_max_(std::max<std::size_t>(1, reseau_max)) {}

Ordonnanceur::~Ordonnanceur() {
  // Workers first: a task may still hand work to the blocking pool.
  for (Pool* pool : {&taches_, &reseau_, &ecritures_, &bloquants_}) {
    {
      std::lock_guard<std::mutex> garde(pool->verrou);
      pool->arret = true;
    }
    pool->reveil.notify_all();
    for (std::size_t i = 0;; ++i) {
      std::thread* fil = nullptr;
      {
        std::lock_guard<std::mutex> garde(pool->verrou);
        if (i >= pool->fils.size()) break;
        fil = &pool->fils[i];  // a deque keeps it in place while others are added
      }
      fil->join();
    }
  }
}

void Ordonnanceur::servir(Pool& pool) {
  for (;;) {
    Tache tache;
    {
      std::unique_lock<std::mutex> garde(pool.verrou);
      ++pool.libres;
      pool.reveil.wait(garde, [&] { return pool.arret || !pool.file.empty(); });
      --pool.libres;
      if (pool.file.empty()) return;
      tache = std::move(pool.file.front());
      pool.file.pop_front();
    }
    try {
      tache();
    } catch (...) {
    }
  }
}

void Ordonnanceur::ajouter(Pool& pool, Tache tache, std::size_t fils_max) {
  {
    std::lock_guard<std::mutex> garde(pool.verrou);
    pool.file.push_back(std::move(tache));
    // Threads start on demand: nothing is spent before the first task.
    if (pool.libres < pool.file.size() && pool.fils.size() < fils_max)
      pool.fils.emplace_back([&pool] { servir(pool); });
  }
  pool.reveil.notify_one();
}

void Ordonnanceur::lancer(Tache tache) { ajouter(taches_, std::move(tache), ouvriers_); }

void Ordonnanceur::lancer_bloquant(Tache tache) { ajouter(bloquants_, std::move(tache), bloquants_max_); }

void Ordonnanceur::lancer_reseau(Tache tache) { ajouter(reseau_, std::move(tache), reseau_max_); }

void Ordonnanceur::lancer_en_file(std::string cle, Tache tache) {
  en_file(taches_, ouvriers_, std::move(cle), std::move(tache));
}

void Ordonnanceur::lancer_ecriture(std::string cle, Tache tache) {
  // One thread per key at most is busy here, so the limit is the number of keys writing at once.
  en_file(ecritures_, reseau_max_, std::move(cle), std::move(tache));
}

void Ordonnanceur::en_file(Pool& pool, std::size_t fils_max, std::string cle, Tache tache) {
  {
    std::lock_guard<std::mutex> garde(verrou_files_);
    auto it = files_.find({&pool, cle});
    if (it != files_.end()) {
      it->second.push_back(std::move(tache));
      return;
    }
    files_.emplace(std::pair{&pool, cle}, std::deque<Tache>{});
  }
  ajouter(pool, [this, cle = std::pair{&pool, std::move(cle)}, tache = std::move(tache)]() mutable {
    try {
      tache();
    } catch (...) {
    }
    tache = nullptr;  // what the task holds goes before the next one starts
    suite_de_file(cle);
  }, fils_max);
}

bool Ordonnanceur::attendre_les_taches(std::chrono::milliseconds limite) {
  const auto fin = std::chrono::steady_clock::now() + limite;
  for (;;) {
    bool calme;
    {
      std::lock_guard<std::mutex> garde(taches_.verrou);
      calme = taches_.file.empty() && taches_.libres == taches_.fils.size();
    }
    if (calme) {
      std::lock_guard<std::mutex> garde(verrou_files_);
      for (const auto& [cle, file] : files_) calme = calme && cle.first != &taches_;
    }
    if (calme) return true;
    if (std::chrono::steady_clock::now() >= fin) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void Ordonnanceur::suite_de_file(const CleDeFile& cle) {
  for (;;) {
    Tache suivante;
    {
      std::lock_guard<std::mutex> garde(verrou_files_);
      auto it = files_.find(cle);
      if (it->second.empty()) {
        files_.erase(it);
        return;
      }
      suivante = std::move(it->second.front());
      it->second.pop_front();
    }
    try {
      suivante();
    } catch (...) {
    }
  }
}

Ordonnanceur& ordonnanceur_partage() {
  static Ordonnanceur* partage = new Ordonnanceur();
  return *partage;
}

}  // namespace hd
