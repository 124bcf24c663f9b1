#include "outils/erreur_systeme.hpp"

#include <cerrno>
#include <cstring>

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
    default: return std::strerror(code);
  }
}

}  // namespace hd
