/*
 * Turns an errno code or a caught exception into a short text for display. The exception path
 * tests the types in turn and hands system errors to the errno table, so both give the same words
 * for the same cause.
 */
#include "outils/erreur_systeme.hpp"

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>
#include <typeinfo>

#include <nlohmann/json.hpp>

namespace hd {

std::string texte_errno(int code) {
  switch (code) {
    case ENOENT: return "fichier ou dossier introuvable";
    case ENOTDIR: return "un fichier se trouve à la place d'un dossier";
    case EISDIR: return "un dossier se trouve à la place du fichier";
    case EACCES:
    case EPERM: return "accès refusé (droits insuffisants)";
    case ENOSPC: return "disque plein";
    case EDQUOT: return "quota du disque dépassé";
    case EROFS: return "disque en lecture seule";
    case ELOOP: return "lien symbolique refusé";
    case ENAMETOOLONG: return "chemin trop long";
    case EIO: return "erreur de lecture ou d'écriture du disque";
    case EEXIST: return "existe déjà";
    case EAGAIN: return "ressources du système épuisées";
    case ENOMEM: return "mémoire insuffisante";
    default: return std::strerror(code);
  }
}

// The exact type is compared because std::out_of_range derives from std::logic_error: a cast would
// let its library text through.
std::string texte_exception(const std::exception& e) {
  // Ours are thrown as these two exact types, with French texts; their library subtypes are not ours.
  if (typeid(e) == typeid(std::logic_error) || typeid(e) == typeid(std::invalid_argument)) return e.what();
  if (auto* systeme = dynamic_cast<const std::system_error*>(&e)) {
    const auto& categorie = systeme->code().category();
    // Only these two categories hold errno numbers; another category's value would pick an
    // unrelated text.
    if (categorie == std::generic_category() || categorie == std::system_category()) return texte_errno(systeme->code().value());
    return "erreur du système";
  }
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "mémoire insuffisante";
  if (dynamic_cast<const nlohmann::json::exception*>(&e)) return "donnée JSON inattendue";
  return "erreur inattendue";
}

}  // namespace hd
