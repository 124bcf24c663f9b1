// The program users start. A second start only has to hand off to the running copy, so nothing
// but the lock and the hand-off is linked here: no window library is mapped before it is known
// whether this copy is the first. The first becomes the window program by exec, same process,
// the lock still held.
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "demarrage/instance_unique.hpp"
#include "outils/dossiers.hpp"
#include "outils/erreur_systeme.hpp"

#ifndef HD_FENETRE_RELATIVE
#error "HD_FENETRE_RELATIVE: the window program's path from the launcher's folder"
#endif

int main(int, char** argv) {
  hd::Depart depart;
  if (auto dossier = hd::dossier_programme()) depart = hd::depart_unique(*dossier);
  if (auto fin = hd::fin_apres_relais(depart, std::cerr)) return *fin;

  std::error_code ec;
  auto soi = std::filesystem::read_symlink("/proc/self/exe", ec);
  auto fenetre = (soi.parent_path() / HD_FENETRE_RELATIVE).lexically_normal();
  // Without a held lock the window program tries again itself and says why it could not.
  if (depart.verrou.tenu()) ::setenv(hd::kVariableVerrouTransmis, std::to_string(depart.verrou.transmettre()).c_str(), 1);
  if (!ec) ::execv(fenetre.c_str(), argv);
  int erreur = ec ? ec.value() : errno;
  std::cerr << "erreur au lancement de HatcheryDen: " << fenetre.string() << " : " << hd::texte_errno(erreur) << "\n";
  return 101;
}
