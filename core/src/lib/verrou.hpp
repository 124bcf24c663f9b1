// A value behind a lock that can be poisoned: once a holder has failed while
// holding it, every later taker learns that the value may be half-changed.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace hd {

template <class T>
class Verrouille {
 public:
  Verrouille() = default;
  explicit Verrouille(T valeur) : valeur_(std::move(valeur)) {}

  class Acces {
   public:
    Acces(Acces&&) = default;
    T& operator*() { return *valeur_; }
    T* operator->() { return valeur_; }
    // A holder that leaves by an exception poisons the lock.
    ~Acces() {
      if (std::uncaught_exceptions() > exceptions_) poison_->store(true);
    }

   private:
    friend class Verrouille;
    Acces(std::mutex& m, T& v, std::atomic<bool>& p)
        : garde_(m), valeur_(&v), poison_(&p), exceptions_(std::uncaught_exceptions()) {}
    std::unique_lock<std::mutex> garde_;
    T* valeur_;
    std::atomic<bool>* poison_;
    int exceptions_;
  };

  // nullopt when the lock is poisoned.
  std::optional<Acces> prendre() {
    Acces acces(verrou_, valeur_, empoisonne_);
    if (empoisonne_.load()) return std::nullopt;
    return std::optional<Acces>(std::move(acces));
  }

  void empoisonner() { empoisonne_.store(true); }
  bool empoisonne() const { return empoisonne_.load(); }

 private:
  std::mutex verrou_;
  T valeur_{};
  std::atomic<bool> empoisonne_{false};
};

}  // namespace hd
