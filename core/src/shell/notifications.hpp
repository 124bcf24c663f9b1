// Desktop notifications through libnotify, shown from a thread of their own so that a slow
// notification daemon never stops the window.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "commandes/commande.hpp"
#include "application/configuration.hpp"

namespace hd {

// The body as the server must receive it: a server that reads markup in it gets "&", "<" and ">"
// escaped, so that a pseudo or a service text with them shows as written instead of being read as
// markup or breaking the bubble. The summary is plain text to every server: sent unchanged.
std::string corps_de_bulle(const std::string& corps, bool balisage);

// How a bubble names its program: the desktop entry (its id, for the desktop-entry hint) and the
// installed icon by that name; the built-in drawing only where no icon theme has it.
struct IdentiteBulle {
  std::string nom_application;
  std::string entree;        // the desktop entry's id, without ".desktop"
  bool icone_installee = false;
  IconeFenetre icone;        // sent as image data when the icon is not installed
};

class Notificateur {
 public:
  explicit Notificateur(IdentiteBulle identite);
  ~Notificateur();  // joins its thread
  Notificateur(const Notificateur&) = delete;
  Notificateur& operator=(const Notificateur&) = delete;

  // Answers null once shown, or the reason it could not be.
  void notifier(std::string titre, std::string corps, std::shared_ptr<PoigneeReponse> reponse);

 private:
  struct Demande {
    std::string titre, corps;
    std::shared_ptr<PoigneeReponse> reponse;
  };
  void boucle();

  IdentiteBulle identite_;
  std::mutex verrou_;
  std::condition_variable signal_;
  std::deque<Demande> file_;
  bool arret_ = false;
  std::thread fil_;  // started at the first notification
};

}  // namespace hd
