// A value behind its own lock, which a holder that fails while holding it leaves poisoned.
#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <utility>

namespace hd {

// Readers of a poisoned lock get nothing: each caller decides what that means
// ("état interne corrompu", an empty value, false).
template <class T>
class Verrou {
 public:
  // Exclusive access. Poisons the lock when it is released by an exception.
  class Garde {
   public:
    Garde(Garde&& autre) noexcept = default;
    Garde& operator=(Garde&&) = delete;
    ~Garde() {
      if (verrou_.owns_lock() && std::uncaught_exceptions() > exceptions_) proprietaire_->empoisonner();
    }
    T& operator*() const { return *valeur_; }
    T* operator->() const { return valeur_; }

   private:
    friend class Verrou;
    explicit Garde(Verrou& v) : verrou_(v.mutex_), valeur_(&v.valeur_), proprietaire_(&v) {}
    std::unique_lock<std::shared_mutex> verrou_;
    T* valeur_;
    Verrou* proprietaire_;
    int exceptions_ = std::uncaught_exceptions();
  };

  // Shared access for readers; a reader never poisons.
  class GardeLecture {
   public:
    const T& operator*() const { return *valeur_; }
    const T* operator->() const { return valeur_; }

   private:
    friend class Verrou;
    explicit GardeLecture(const Verrou& v) : verrou_(v.mutex_), valeur_(&v.valeur_) {}
    std::shared_lock<std::shared_mutex> verrou_;
    const T* valeur_;
  };

  Verrou() = default;
  explicit Verrou(T valeur) : valeur_(std::move(valeur)) {}
  Verrou(const Verrou&) = delete;
  Verrou& operator=(const Verrou&) = delete;

  // nullopt when the lock is poisoned.
  std::optional<Garde> prendre() {
    Garde garde(*this);
    if (empoisonne()) return std::nullopt;
    return std::optional<Garde>(std::move(garde));
  }

  std::optional<GardeLecture> lire() const {
    GardeLecture garde(*this);
    if (empoisonne()) return std::nullopt;
    return std::optional<GardeLecture>(std::move(garde));
  }

  void empoisonner() { empoisonne_.store(true); }
  bool empoisonne() const { return empoisonne_.load(); }

 private:
  mutable std::shared_mutex mutex_;
  T valeur_{};
  std::atomic<bool> empoisonne_{false};
};

}  // namespace hd
