/*
 * Keeps messages and images in memory and answers each request from the point of view of the
 * trainer whose bearer token it carries. Tokens must be registered through dresseur() first; an
 * unknown one yields nullopt, as a foreign route does. One shared list holds the messages of all
 * trainers, and both the conversation summary and a single thread are filtered from it on reading.
 */
#include "faux_messagerie.hpp"

#include <cctype>
#include <cstdlib>

namespace hd::faux {
namespace {

// Turns %XX into its byte, so "%C3%A9" becomes the two bytes of "é". An incomplete or
// non-hexadecimal sequence is copied as it stands, and "+" stays a plus.
std::string decoder(const std::string& t) {
  std::string sortie;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '%' && i + 2 < t.size() && std::isxdigit(static_cast<unsigned char>(t[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(t[i + 2]))) {
      sortie += char(std::stoi(t.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      sortie += t[i];
    }
  }
  return sortie;
}

}  // namespace

void MessagerieFactice::dresseur(const std::string& jeton, const std::string& pseudo) { dresseurs_[jeton] = pseudo; }

std::optional<ReponseScriptee> MessagerieFactice::repondre(const RequeteRecue& requete) {
  std::string chemin = sans_requete(requete.cible);
  const bool messages = chemin == "/api/messages" || chemin.starts_with("/api/messages/");
  const bool images = chemin == "/api/images" || chemin.starts_with("/api/images/");
  if (!messages && !images) return std::nullopt;
  std::string autorisation = requete.en_tete("authorization").value_or("");
  // 7 is the length of "Bearer ".
  auto qui = autorisation.starts_with("Bearer ") ? dresseurs_.find(autorisation.substr(7)) : dresseurs_.end();
  if (qui == dresseurs_.end()) return std::nullopt;
  const std::string& moi = qui->second;

  if (images && requete.methode == "POST" && chemin == "/api/images") {
    std::int64_t id = prochaine_image_++;
    images_[id] = {requete.en_tete("content-type").value_or(""), requete.corps};
    return ReponseScriptee::json(200, {{"id", id}});
  }
  // 12 is the length of "/api/images/". atoll gives 0 for text that is not a number, and since
  // numbering starts at 1 this ends in the 404. Images are found by number alone, whichever
  // trainer sent them.
  if (images && requete.methode == "GET" && chemin.size() > 12) {
    auto it = images_.find(std::atoll(chemin.substr(12).c_str()));
    if (it == images_.end()) return ReponseScriptee::json(404, {{"erreur", "image inconnue"}});
    return ReponseScriptee::brute(200, it->second.octets, it->second.type);
  }
  if (chemin == "/api/messages" && requete.methode == "GET") {
    std::vector<std::string> ordre;
    std::map<std::string, const Message*> derniers;
    // Walks from newest to oldest: emplace succeeds only the first time a correspondent appears,
    // which keeps the latest message. If A wrote to B and then C wrote to A, A's list is C, B. The
    // separate vector holds that order, as the map sorts by name. The pointers stay valid because
    // nothing is added to messages_ here.
    for (auto it = messages_.rbegin(); it != messages_.rend(); ++it) {
      if (it->de != moi && it->a != moi) continue;
      const std::string& avec = it->de == moi ? it->a : it->de;
      if (derniers.emplace(avec, &*it).second) ordre.push_back(avec);
    }
    nlohmann::json liste = nlohmann::json::array();
    for (const auto& avec : ordre) {
      const Message& m = *derniers[avec];
      liste.push_back({{"pseudo", avec}, {"discordId", nullptr}, {"avatar", nullptr}, {"dernier", m.texte},
                       {"deMoi", m.de == moi}, {"nonLus", 0}});
    }
    return ReponseScriptee::json(200, {{"conversations", liste}});
  }
  if (!chemin.starts_with("/api/messages/")) return std::nullopt;
  // 14 is the length of "/api/messages/"; the name after it arrives percent-encoded.
  std::string avec = decoder(chemin.substr(14));
  if (requete.methode == "POST") {
    auto corps = nlohmann::json::parse(requete.corps, nullptr, false);
    if (!corps.is_object() || !corps.contains("texte") || !corps["texte"].is_string())
      return ReponseScriptee::json(400, {{"erreur", "message illisible"}});
    // A missing "espece" or "image" is stored as JSON null. The time is the same for all messages,
    // so their order rests on their place in the list.
    messages_.push_back({moi, avec, corps["texte"].get<std::string>(), corps.value("espece", nlohmann::json()),
                         corps.value("image", nlohmann::json()), "2026-12-16T09:00:00Z"});
    return ReponseScriptee::json(200, nlohmann::json::object());
  }
  nlohmann::json fil = nlohmann::json::array();
  for (const auto& m : messages_) {
    // Both directions belong to the thread; "deMoi" is worked out for the reader, so the same
    // message shows true to its sender and false to the other.
    if (!((m.de == moi && m.a == avec) || (m.de == avec && m.a == moi))) continue;
    fil.push_back({{"deMoi", m.de == moi}, {"texte", m.texte}, {"espece", m.espece}, {"image", m.image},
                   {"echange", nullptr}, {"quand", m.quand}});
  }
  return ReponseScriptee::json(200, {{"messages", fil}});
}

}  // namespace hd::faux
