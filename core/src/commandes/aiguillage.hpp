// The command dispatcher: routes each call of the page to the row of the command table that names it.
//
// A subsystem contributes its rows from its own file (a function returning
// std::vector<LigneCommande>, gathered in table_commandes.cpp). A row's body takes the call
// with its shared state and its arguments already read and checked, and returns the answer;
// the dispatcher sends it through the call's reply handle, exactly once, a thrown exception
// included. Synchronous rows answer on the event-loop thread before `aiguiller_commande`
// returns; task rows answer later from a worker, so the command channel's `PoigneeReponse::Envoi`
// must itself hand the answer back to the event-loop thread. A body that returns
// `Reponse::plus_tard()` keeps the call's reply handle and answers through it itself, so long
// waits run elsewhere than on the runtime's workers.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "commandes/arguments.hpp"
#include "commandes/commande.hpp"
#include "commandes/ordonnanceur.hpp"

namespace hd {

enum class Route {
  synchrone,  // on the event-loop thread, inside the dispatcher's call
  tache,      // a task of its own on the runtime's workers: local work that ends soon
  reseau,     // a task of its own among the service calls, which may wait on the network
  bloquant,   // a task of its own on the blocking pool: long local work (a disk scan)
};

// The shared state a row reads: named by its type, and reported under its argument key when
// it is missing. Rows build it with etat_de<T>(cle); a new state needs nothing here.
struct EtatDeLigne {
  std::string_view cle;  // empty: the row reads none
  std::type_index type = typeid(void);
  std::shared_ptr<void> (*trouver)(const EtatsPartages&) = nullptr;
};

template <class T>
EtatDeLigne etat_de(std::string_view cle) {
  return {cle, typeid(T), [](const EtatsPartages& etats) -> std::shared_ptr<void> { return etats.trouver<T>(); }};
}

// One call once its state and its arguments have been read.
class AppelLu {
 public:
  AppelLu(const AppelCommande& appel, std::shared_ptr<void> etat, std::type_index type_etat)
      : appel_(appel), etat_(std::move(etat)), type_etat_(type_etat) {}

  const std::string& nom() const { return appel_.nom; }
  const ArgumentsLus& arguments() const { return arguments_; }
  ArgumentsLus& arguments() { return arguments_; }
  const AppelCommande& appel() const { return appel_; }

  // The row's shared state; asking for another type is a fault of the body.
  template <class T>
  T& etat() const {
    if (!etat_ || type_etat_ != std::type_index(typeid(T)))
      throw std::logic_error("état partagé d'un autre type demandé par « " + appel_.nom + " »");
    return *static_cast<T*>(etat_.get());
  }
  // The same, shared, for work that outlives the call.
  template <class T>
  std::shared_ptr<T> etat_partage() const {
    etat<T>();
    return std::static_pointer_cast<T>(etat_);
  }

 private:
  const AppelCommande& appel_;
  ArgumentsLus arguments_;
  std::shared_ptr<void> etat_;
  std::type_index type_etat_;
};

// A body that only reads takes `const AppelLu&`; one that hands a value on may take it out.
using CorpsCommande = std::function<Reponse(AppelLu&)>;

struct LigneCommande {
  std::string_view nom;
  Route route = Route::tache;
  EtatDeLigne etat;
  std::vector<SpecArgument> arguments;  // in reading order
  CorpsCommande corps;
  // For writes that must reach the service in the order they were made: calls of this row
  // whose arguments give the same key run one after another (first in, first sent), on the
  // writes' own threads when the row goes to the network.
  std::string (*file)(const Json& arguments) = nullptr;
  // The state is read after the arguments instead of before them.
  bool arguments_avant_etat = false;
};

class TableCommandes {
 public:
  // Throws std::invalid_argument on a duplicate name, a state without its key or a row without body.
  explicit TableCommandes(std::vector<LigneCommande> lignes);

  // Compares by length, then bytes: nothing is allocated. nullptr for any other name.
  const LigneCommande* trouver(std::string_view nom) const noexcept;
  const std::vector<LigneCommande>& lignes() const { return lignes_; }

 private:
  std::vector<LigneCommande> lignes_;  // sorted by length, then bytes
};

// The program's table, built once from every subsystem's rows (table_commandes.cpp).
const TableCommandes& table_commandes();

// True when the name is a command, whatever its outcome. For any other name it answers the
// not-found failure itself and returns false. The table must outlive the runtime's tasks.
bool aiguiller_commande(AppelCommande appel, const TableCommandes& table, Ordonnanceur& ordonnanceur);
bool aiguiller_commande(AppelCommande appel);

// Runs one row on the calling thread: state, arguments (taken out of the call), body, answer.
void executer_ligne(const LigneCommande& ligne, AppelCommande& appel);
inline void executer_ligne(const LigneCommande& ligne, AppelCommande&& appel) { executer_ligne(ligne, appel); }

std::string texte_commande_inconnue(std::string_view nom);
std::string texte_etat_indisponible(std::string_view cle, std::string_view commande);

}  // namespace hd
