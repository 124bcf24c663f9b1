/*
 * Builds the activity payloads for Discord and sends them over the link kept in Presence.
 * presence_maj takes the lock around that link, opens one if none is held and writes a frame;
 * presence_effacer takes the same lock but works with an existing link alone. Both draw a fresh
 * nonce for their frame, and the texts of an activity are shortened on the way in.
 */
#include "presence/presence.hpp"

#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace hd {
namespace {

constexpr std::size_t kTexteMax = 120;

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Unicode White_Space.
bool blanc(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The last character of a valid UTF-8 text and its length in bytes.
std::pair<char32_t, std::size_t> dernier_caractere(std::string_view t) {
  std::size_t n = 1;
  while (n < t.size() && n < 4 && continuation(static_cast<unsigned char>(t[t.size() - n]))) ++n;
  auto octet = [&](std::size_t i) { return static_cast<unsigned char>(t[t.size() - n + i]); };
  // The mask keeps the data bits of the lead byte. For E3 80 80, n is 3, the mask 0x0F leaves 3,
  // and two shifts by 6 give U+3000.
  char32_t c = n == 1 ? octet(0) : octet(0) & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (octet(i) & 0x3F);
  return {c, n};
}

}  // namespace

AccesDiscord acces_discord() {
  AccesDiscord acces;
  acces.dossiers = dossiers_discord();
  return acces;
}

std::string abreger_texte(std::string_view texte) {
  if (texte.size() <= kTexteMax) return std::string(texte);
  // texte[n] is the first byte dropped; a continuation byte there means the cut splits a
  // character. With 119 letters and a two-byte "é", n goes back to 119.
  std::size_t n = kTexteMax;
  while (n > 0 && continuation(static_cast<unsigned char>(texte[n]))) --n;
  std::string_view garde = texte.substr(0, n);
  while (!garde.empty()) {
    auto [c, taille] = dernier_caractere(garde);
    if (!blanc(c)) break;
    garde.remove_suffix(taille);
  }
  return std::string(garde);
}

std::string nonce_discord() {
  // A repeated call returns 1, so a negative result alone means failure; the nonce is then empty.
  if (sodium_init() < 0) return {};
  std::array<unsigned char, 16> o;
  randombytes_buf(o.data(), o.size());
  o[6] = (o[6] & 0x0F) | 0x40;  // version 4
  o[8] = (o[8] & 0x3F) | 0x80;  // RFC 4122 variant
  char texte[37];
  std::snprintf(texte, sizeof texte, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", o[0],
                o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11], o[12], o[13], o[14], o[15]);
  return texte;
}

std::string charge_activite(const Etat* etat, std::uint64_t debut, std::int64_t pid, const std::string& nonce) {
  // Without a state this stays null, which is what clears the activity.
  Json activite = nullptr;
  if (etat) {
    activite = {{"assets", {{"large_image", std::string(kImageDiscord)}, {"large_text", "HatcheryDen"}}},
                {"details", abreger_texte(etat->quoi)},
                {"timestamps", {{"start", debut}}}};
    // No empty line under the title.
    if (std::string qui = abreger_texte(etat->qui); !qui.empty()) activite["state"] = std::move(qui);
  }
  Json charge = {{"args", {{"activity", std::move(activite)}, {"pid", pid}}}, {"cmd", "SET_ACTIVITY"}, {"nonce", nonce}};
  // Invalid UTF-8 is replaced, where the default handler would throw.
  return charge.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool presence_maj(Presence& presence, const Etat& etat, const AccesDiscord& acces) {
  // Held across connecting, greeting and writing: a second command waits for this one.
  auto client = presence.client.prendre();
  // A poisoned lock gives no access, and the update counts as not sent.
  if (!client) return false;
  std::shared_ptr<LienDiscord>& lien = **client;
  if (!lien) {
    lien = LienDiscord::ouvrir(acces.dossiers, acces.application, acces.limites);
    if (!lien) return false;
  }
  if (lien->envoyer(kOpcodeTrame, charge_activite(&etat, presence.debut, ::getpid(), nonce_discord()))) return true;
  // The frame is not tried again here, so this update is lost even if the client is already back.
  lien.reset();
  return false;
}

void presence_effacer(Presence& presence) {
  auto client = presence.client.prendre();
  if (!client || !**client) return;
  // The link stays even when this fails: the next update finds out and reconnects.
  (**client)->envoyer(kOpcodeTrame, charge_activite(nullptr, presence.debut, ::getpid(), nonce_discord()));
}

}  // namespace hd
