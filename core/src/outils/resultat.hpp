// A value or the reason it could not be had, as a value.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace hd {

// The plain failure: one text, as the page will read it.
struct Echec {
  std::string texte;
};

template <class T, class E = Echec>
class Resultat {
 public:
  Resultat(T valeur) : v_(std::in_place_index<0>, std::move(valeur)) {}
  Resultat(E erreur) : v_(std::in_place_index<1>, std::move(erreur)) {}

  bool reussi() const { return v_.index() == 0; }
  explicit operator bool() const { return reussi(); }

  T& valeur() & { return std::get<0>(v_); }
  const T& valeur() const& { return std::get<0>(v_); }
  T&& valeur() && { return std::get<0>(std::move(v_)); }
  const E& erreur() const { return std::get<1>(v_); }

 private:
  std::variant<T, E> v_;
};

}  // namespace hd
