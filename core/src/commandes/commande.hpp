// One call of the page into the core, and its single answer.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace hd {

using Json = nlohmann::json;

// Compact, with the core's one escaping: only '"', '\\' and U+0000..U+001F are escaped,
// everything else is written as UTF-8 (bytes that are not UTF-8 become U+FFFD).
template <class J>
std::string ecrire_json_compact(const J& valeur) {
  return valeur.dump(-1, ' ', false, J::error_handler_t::replace);
}

// Success carries a JSON value; failure carries a JSON value too, always a text in this program.
struct Reponse {
  bool reussie = true;
  Json valeur;
  // The value as written, for the replies whose members keep their field order (`valeur`
  // holds the same value with its keys sorted). Channels send `texte_json()`.
  std::optional<std::string> ecrite;
  // The body has handed the call's reply handle to work that answers later.
  bool differee = false;

  static Reponse succes(Json valeur) { return {true, std::move(valeur), std::nullopt}; }
  static Reponse echec(std::string texte) { return {false, Json(std::move(texte)), std::nullopt}; }
  // `json` is compact JSON written by the core itself.
  static Reponse succes_ecrite(std::string json) { return {true, Json::parse(json), std::move(json)}; }
  static Reponse plus_tard() { return {true, Json(), std::nullopt, true}; }

  // What the page receives.
  std::string texte_json() const { return ecrite ? *ecrite : ecrire_json_compact(valeur); }
};

// Takes exactly one answer. Shared with the command channel, so a call that is
// dropped unanswered still reaches the page (the page's promise never hangs).
class PoigneeReponse {
 public:
  using Envoi = std::function<void(const Reponse&)>;

  explicit PoigneeReponse(Envoi envoi) : envoi_(std::move(envoi)) {}
  PoigneeReponse(const PoigneeReponse&) = delete;
  PoigneeReponse& operator=(const PoigneeReponse&) = delete;
  ~PoigneeReponse() { repondre(Reponse::echec("commande terminée sans réponse")); }

  // True for the first answer; every later answer is dropped.
  bool repondre(const Reponse& reponse) {
    Envoi envoi;
    {
      std::lock_guard<std::mutex> garde(verrou_);
      if (repondue_) return false;
      repondue_ = true;
      envoi = std::move(envoi_);
    }
    if (envoi) envoi(reponse);
    return true;
  }

  bool repondue() const {
    std::lock_guard<std::mutex> garde(verrou_);
    return repondue_;
  }

 private:
  mutable std::mutex verrou_;
  bool repondue_ = false;
  Envoi envoi_;
};

// The shared states, reached by type. Filled once by the setup hook.
class EtatsPartages {
 public:
  template <class T>
  // A type already registered keeps its first value.
  void gerer(std::shared_ptr<T> etat) {
    std::lock_guard<std::mutex> garde(verrou_);
    etats_.emplace(std::type_index(typeid(T)), std::move(etat));
  }

  // nullptr when the state has not been created.
  template <class T>
  std::shared_ptr<T> trouver() const {
    std::lock_guard<std::mutex> garde(verrou_);
    auto it = etats_.find(std::type_index(typeid(T)));
    if (it == etats_.end()) return nullptr;
    return std::static_pointer_cast<T>(it->second);
  }

 private:
  mutable std::mutex verrou_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> etats_;
};

struct AppelCommande {
  std::string nom;
  Json arguments = Json::object();
  std::shared_ptr<PoigneeReponse> reponse;
  std::shared_ptr<const EtatsPartages> etats;
  // Came in a message of megabytes: once the call is done, what it freed goes back to the system.
  bool volumineux = false;
};

}  // namespace hd
