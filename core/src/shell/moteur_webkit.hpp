// The engine behind Coquille: GTK 3 and WebKitGTK 4.1. Its header stays free of them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/coquille.hpp"

namespace hd {

// Abstract interface to the web engine: every operation on an instance is pure virtual, so code
// that includes this header needs no GTK or WebKit types. Instances come from creer as shared
// pointers and are then driven through the virtual methods, with script results delivered to
// callbacks instead of being returned.
class MoteurWebkit {
 public:
  static std::shared_ptr<MoteurWebkit> creer(ContexteApplication contexte, Aiguilleur aiguilleur,
                                             ReglagesCoquille reglages);
  virtual ~MoteurWebkit() = default;

  virtual void mise_en_place(std::function<void()> crochet) = 0;
  virtual void installer_updater(std::vector<LigneCommande> u) = 0;
  virtual void au_chargement(std::function<void()> rappel) = 0;
  virtual void script_de_depart(std::string script) = 0;
  virtual std::optional<std::string> ouvrir() = 0;
  virtual void executer() = 0;
  virtual void fermer() = 0;
  virtual Emetteur emetteur() = 0;
  virtual void premier_plan() = 0;
  // A callback must handle nullopt as well as a Json value.
  virtual void evaluer(const std::string& script, std::function<void(std::optional<Json>)> rappel) = 0;
  virtual void appeler(const std::string& corps, std::function<void(std::optional<Json>)> rappel) = 0;
  virtual EtatsPartages& etats() = 0;
  virtual const ContexteApplication& contexte() const = 0;
};

}  // namespace hd
