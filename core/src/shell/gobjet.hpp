// Holds one reference to a GObject and drops it at the end.
#pragma once

#include <glib-object.h>

#include <utility>

namespace hd {

template <class T>
class Objet {
 public:
  Objet() = default;
  // Takes over a reference the caller owns (a "transfer full" result).
  explicit Objet(T* p) : p_(p) {}
  // Adds a reference of its own ("transfer none").
  static Objet partager(T* p) {
    if (p) g_object_ref(p);
    return Objet(p);
  }
  Objet(Objet&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Objet& operator=(Objet&& o) noexcept {
    if (this != &o) {
      liberer();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  Objet(const Objet&) = delete;
  Objet& operator=(const Objet&) = delete;
  ~Objet() { liberer(); }

  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  void liberer() {
    if (p_) g_object_unref(p_);
    p_ = nullptr;
  }
  T* p_ = nullptr;
};

}  // namespace hd
