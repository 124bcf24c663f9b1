// The command channel: one message of the page in, exactly one answer out.
// Admission by the permission tables, the program's commands to the dispatcher, the
// shell's own services answered here. Knows nothing of the window toolkit.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "commandes/aiguillage.hpp"
#include "application/configuration.hpp"

namespace hd {

// The dispatcher of the program's own commands: false for a name it does not know.
using Aiguilleur = std::function<bool(AppelCommande)>;

// What the shell's services need from the window. Every member may be empty.
struct ServicesCoquille {
  std::function<void(const std::string& evenement, const Json& charge)> emettre;
  // Replaces the process; returns only on failure, with its reason.
  std::function<std::string()> redemarrer;
  // Shows one desktop notification; answers through the handle.
  std::function<void(std::string titre, std::string corps, std::shared_ptr<PoigneeReponse>)> notifier;
  // Reads of the window ("title", "is_maximized" ...); nullopt for a read it does not know.
  std::function<std::optional<Json>(std::string_view commande)> lire_fenetre;
  // The updater's rows, when there is one; its commands are refused cleanly until then.
  std::vector<LigneCommande> updater;
};

struct Enveloppe {
  std::string commande;
  Json arguments = Json::object();
};

// The shell's own services as rows of a table: the app's identity, events, notifications and
// restart (shell/commandes_coquille.cpp). Each row reads and checks its own arguments.
std::vector<LigneCommande> lignes_coquille(const Configuration& configuration, const ServicesCoquille& services);

// One message of the page: the command's name, and its arguments as one JSON value written apart
// from it (the page never joins them, so a large text crosses as it stands).
struct MessageCanal {
  std::string commande;
  std::string arguments;
  bool lisible = true;  // false: the page's message had not this shape
  // "k/n": piece k (from 0) of n of arguments too long for one crossing; empty: the whole message.
  std::string morceau;
};

// Past this, a message is refused unread: parsing it would hold the window's thread. Room for the
// largest image the core uploads, at four characters a byte.
inline constexpr std::size_t kTailleMaxMessage = 24 * 1024 * 1024;

// Arguments too long for one crossing come in pieces, in order, one message at a time: each piece
// is answered before the next is sent, so that the page's thread and the window's take other work,
// keys and frames, between two. The pieces put back together, once the last is in.
class MorceauxCanal {
 public:
  struct Suite {};  // taken: the page sends the next piece
  std::variant<Suite, MessageCanal, std::string> recevoir(MessageCanal morceau);
  // The page that sent them is gone.
  void oublier() { en_cours_.reset(); }
  bool en_cours() const { return en_cours_.has_value(); }

 private:
  std::optional<MessageCanal> en_cours_;
  std::size_t suivant_ = 0;
  std::size_t nombre_ = 0;
};

// The message read: its name and its parsed arguments. A text on failure.
std::variant<Enveloppe, std::string> lire_enveloppe(const MessageCanal& message);

// The answer as the page's script reads it: {"ok": bool, "valeur": value}.
std::string texte_reponse(const Reponse& reponse);

// Where a large message is read, away from the event loop, and how its reading comes back to it.
// Both empty: every message is read on the loop.
struct LectureAPart {
  std::function<void(std::function<void()>)> ailleurs;
  std::function<void(std::function<void()>)> sur_la_boucle;
};

class CanalCommandes {
 public:
  CanalCommandes(const ContexteApplication& contexte, Aiguilleur aiguilleur, ServicesCoquille services,
                 std::shared_ptr<const EtatsPartages> etats, LectureAPart lecture = {});
  ~CanalCommandes();

  // On the event-loop thread. `repondre` gets the answer's text once, from any thread.
  // Messages are dispatched in the order they came: one that is read apart holds those behind it
  // on the loop until it is dispatched, so an older save never lands after a newer one.
  void recevoir(MessageCanal message, std::string_view fenetre, bool contenu_local,
                std::function<void(std::string)> repondre);

  // Messages received and not yet dispatched, being read apart or behind one that is.
  bool en_attente() const { return !file_.empty(); }

 private:
  struct EnAttente;

  static std::variant<Enveloppe, std::string> lire(const MessageCanal& message);
  void traiter(std::variant<Enveloppe, std::string> lu, std::string_view fenetre, bool contenu_local,
               std::shared_ptr<PoigneeReponse> reponse, bool volumineux);
  void avancer();
  void servir(AppelCommande appel);

  const ContexteApplication& contexte_;
  Aiguilleur aiguilleur_;
  ServicesCoquille services_;
  std::shared_ptr<const EtatsPartages> etats_;
  TableCommandes services_coquille_;
  LectureAPart lecture_;
  // On the loop's thread only. The token tells a reading that comes back whether the channel lives.
  std::deque<std::shared_ptr<EnAttente>> file_;
  std::shared_ptr<char> vivant_ = std::make_shared<char>();
};

}  // namespace hd
