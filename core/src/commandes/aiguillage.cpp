/*
 * Finds the row that bears a command's name and runs it where its route says. aiguiller_commande
 * either runs the row at once or moves the call into a task for the scheduler, under a queue key
 * when the row's calls must keep their order. Both ways lead to executer_ligne, which reads the
 * state and the arguments, calls the body and turns a thrown exception into a failed answer. The
 * table is sorted and checked once, in its constructor, and the lookup relies on that order.
 */
#include "commandes/aiguillage.hpp"

#include <malloc.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "outils/erreur_systeme.hpp"

namespace hd {

namespace {

// Length decides first: "moi" comes before "etat" although 'm' sorts after 'e'. The sort and the
// binary search must share this order, or trouver would miss rows.
bool avant(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// The body runs only once state and arguments are both good. When both are bad,
// arguments_avant_etat decides which failure the page is told.
Reponse lire_et_executer(const LigneCommande& ligne, AppelCommande& appel) {
  std::shared_ptr<void> etat;
  auto lire_etat = [&]() -> bool {
    // A row without state passes; a row that wants one fails both when the call carries no states
    // and when the finder returns null.
    if (!ligne.etat.trouver) return true;
    if (appel.etats) etat = ligne.etat.trouver(*appel.etats);
    return etat != nullptr;
  };

  if (!ligne.arguments_avant_etat && !lire_etat())
    return Reponse::echec(texte_etat_indisponible(ligne.etat.cle, appel.nom));
  ArgumentsLus arguments;
  if (auto refus = lire_arguments(appel.nom, ligne.arguments, appel.arguments, arguments))
    return Reponse::echec(std::move(*refus));
  if (ligne.arguments_avant_etat && !lire_etat())
    return Reponse::echec(texte_etat_indisponible(ligne.etat.cle, appel.nom));

  AppelLu lu(appel, std::move(etat), ligne.etat.type);
  lu.arguments() = std::move(arguments);
  return ligne.corps(lu);
}

}  // namespace

TableCommandes::TableCommandes(std::vector<LigneCommande> lignes) : lignes_(std::move(lignes)) {
  std::sort(lignes_.begin(), lignes_.end(),
            [](const LigneCommande& a, const LigneCommande& b) { return avant(a.nom, b.nom); });
  // Sorting has made equal names neighbours, so comparing with the previous row finds every
  // duplicate.
  for (std::size_t i = 0; i < lignes_.size(); ++i) {
    const LigneCommande& l = lignes_[i];
    if (i > 0 && lignes_[i - 1].nom == l.nom)
      throw std::invalid_argument("commande déclarée deux fois : " + std::string(l.nom));
    // Key and finder go together: the key is what the answer names when the finder comes back
    // empty.
    if (l.etat.cle.empty() != (l.etat.trouver == nullptr))
      throw std::invalid_argument("état partagé sans sa clé pour " + std::string(l.nom));
    if (!l.corps) throw std::invalid_argument("commande sans corps : " + std::string(l.nom));
  }
}

const LigneCommande* TableCommandes::trouver(std::string_view nom) const noexcept {
  auto it = std::lower_bound(lignes_.begin(), lignes_.end(), nom,
                             [](const LigneCommande& l, std::string_view n) { return avant(l.nom, n); });
  // lower_bound gives the first row not before the name, which may be another command or the end.
  if (it == lignes_.end() || it->nom != nom) return nullptr;
  return &*it;
}

std::string texte_commande_inconnue(std::string_view nom) {
  return "Commande inconnue : « " + std::string(nom) + " »";
}

std::string texte_etat_indisponible(std::string_view cle, std::string_view commande) {
  return "État « " + std::string(cle) + " » indisponible pour la commande « " + std::string(commande) + " »";
}

void executer_ligne(const LigneCommande& ligne, AppelCommande& appel) {
  Reponse reponse;
  try {
    reponse = lire_et_executer(ligne, appel);
  } catch (const std::exception& e) {
    reponse = Reponse::echec("Erreur interne de la commande « " + appel.nom + " » : " + texte_exception(e));
  } catch (...) {
    reponse = Reponse::echec("Erreur interne de la commande « " + appel.nom + " »");
  }
  // After a deferred answer the body holds the reply handle and answers through it; sending here
  // too would answer the call twice.
  if (appel.reponse && !reponse.differee) appel.reponse->repondre(reponse);
}

namespace {

// The allocator keeps what a call of megabytes freed (some 450 MB after a 20 MB import, spread
// over the threads' arenas) for a next one that rarely comes: once its arguments are gone, the
// memory goes back to the system.
void rendre_memoire(AppelCommande& appel) {
  if (!appel.volumineux) return;
  appel.arguments = Json();
  ::malloc_trim(0);
}

}  // namespace

bool aiguiller_commande(AppelCommande appel, const TableCommandes& table, Ordonnanceur& ordonnanceur) {
  const LigneCommande* ligne = table.trouver(appel.nom);
  if (!ligne) {
    if (appel.reponse) appel.reponse->repondre(Reponse::echec(texte_commande_inconnue(appel.nom)));
    return false;
  }
  if (ligne->route == Route::synchrone) {
    executer_ligne(*ligne, appel);
    rendre_memoire(appel);
    return true;
  }
  // The key is computed before the call is moved into the task, which takes the arguments with it.
  std::string cle;
  if (ligne->file) {
    try {
      cle = ligne->file(appel.arguments);
    } catch (...) {
      // Arguments that give no key are refused by the task itself; they still wait their turn.
    }
  }
  // The task owns the call but holds a bare pointer to the row, which lives in the table.
  auto tache = [ligne, appel = std::move(appel)]() mutable {
    executer_ligne(*ligne, appel);
    rendre_memoire(appel);
  };
  const bool reseau = ligne->route == Route::reseau;
  // A queue function outweighs the route: only reseau still makes a difference here, and any other
  // task route goes to lancer_en_file.
  if (ligne->file) {
    // The row's name keeps rows with equal keys in separate queues: key "k" of the row "moi"
    // becomes "moi/k". When no key could be drawn, the queue is "moi/".
    cle = std::string(ligne->nom) + "/" + cle;
    if (reseau)
      ordonnanceur.lancer_ecriture(std::move(cle), std::move(tache));
    else
      ordonnanceur.lancer_en_file(std::move(cle), std::move(tache));
  } else if (reseau) {
    ordonnanceur.lancer_reseau(std::move(tache));
  } else if (ligne->route == Route::bloquant) {
    ordonnanceur.lancer_bloquant(std::move(tache));
  } else {
    ordonnanceur.lancer(std::move(tache));
  }
  return true;
}

bool aiguiller_commande(AppelCommande appel) {
  return aiguiller_commande(std::move(appel), table_commandes(), ordonnanceur_partage());
}

}  // namespace hd
