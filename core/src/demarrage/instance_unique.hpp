// One running copy per user: an advisory lock on a file of the program's folder, taken before
// anything else and held for the life of the process. The launcher takes it with no window
// library loaded and hands it, still held, to the window program it becomes.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "minecraft/instance_ouverte.hpp"

namespace hd {

inline constexpr const char* kFichierVerrouInstance = "instance.verrou";
// Names the descriptor of the held lock that the launcher passes across its exec.
inline constexpr const char* kVariableVerrouTransmis = "HATCHERYDEN_VERROU";

// The lock's open file; closing it (or ending the process) gives the lock back. Not inherited by
// children nor across a restart's exec, so only this process ever holds it.
class VerrouInstance {
 public:
  VerrouInstance() = default;
  explicit VerrouInstance(int fd) : fd_(fd) {}
  VerrouInstance(VerrouInstance&& autre) noexcept : fd_(std::exchange(autre.fd_, -1)) {}
  VerrouInstance& operator=(VerrouInstance&& autre) noexcept;
  ~VerrouInstance();
  bool tenu() const { return fd_ >= 0; }
  // Gives up the descriptor, left open across an exec: its number, or -1 when none was held.
  int transmettre();

 private:
  int fd_ = -1;
};

struct AttenteRelais {
  // How long a second start waits for the running copy to publish its bridge and accept.
  std::chrono::milliseconds totale{15000};
  std::chrono::milliseconds pas{100};
  // An unchanged discovery file is asked again only after this.
  std::chrono::milliseconds reessai{1000};
  DelaisPassage delais{};
};

struct Depart {
  enum class Issue {
    premier,          // this process holds the lock (or none could be had): it opens the window
    relais_accepte,   // the running copy came to the front: end with status 0
    relais_sans_reponse,  // a copy holds the lock but never accepted: end without a window
  } issue = Issue::premier;
  VerrouInstance verrou;
  // Why the lock could not be used, when the start goes on without it.
  std::string avertissement;
};

// Takes the lock in `dossier` (created 0700 when missing). Held: the first start, whatever an old
// discovery file says. Held by another process: hands off to it, waiting for its discovery file,
// and becomes the first if the lock comes free meanwhile.
Depart depart_unique(const std::filesystem::path& dossier, const AttenteRelais& attente = {});

// The lock the launcher handed over: `valeur` must name an open descriptor of `dossier`'s lock
// file whose lock this process holds. Anything else holds nothing, and no descriptor is closed.
VerrouInstance verrou_transmis(const std::filesystem::path& dossier, std::string_view valeur);

// The window program's start: the lock handed over by the launcher (the variable removed, so no
// child sees it), else the whole of depart_unique, as when the program restarts itself.
Depart depart_de_la_fenetre(const std::optional<std::filesystem::path>& dossier);

// The exit status of a start that ends with the hand-off, its reason on `erreurs`; nullopt for the
// first copy, which goes on.
std::optional<int> fin_apres_relais(const Depart& depart, std::ostream& erreurs);

}  // namespace hd
