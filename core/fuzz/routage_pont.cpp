// A request to the game bridge as its accept thread gathers it, then the checks (peer, Host,
// Origin, the token or the hand-off's proof) and the route. The first byte picks the peer's
// address; the head is what follows, and the "ouvrir" route's body what follows the head. Nothing
// passes the checks without the token or a proof made with it.
#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "minecraft/pont_serveur.hpp"

namespace {

const std::string kJeton = "abcdefghijklmnopqrstuvwxyz012345";

sockaddr_storage pair_de(std::uint8_t choix) {
  sockaddr_storage s{};
  if (choix & 1) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&s);
    a->sin6_family = AF_INET6;
    ::inet_pton(AF_INET6, choix & 2 ? "::1" : "::ffff:127.0.0.1", &a->sin6_addr);
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&s);
    a->sin_family = AF_INET;
    a->sin_addr.s_addr = htonl(choix & 2 ? 0x7F000001 : (std::uint32_t(choix) << 24 | 1));
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  static hd::Pont pont(kJeton);
  static const hd::ApplicationPont app = [] {
    **pont.port.prendre() = 8790;
    hd::ApplicationPont a;
    a.emettre = [](const std::string&, const hd::Json&) { return false; };  // no page: answered at once
    return a;
  }();
  if (taille == 0) return 0;
  sockaddr_storage pair = pair_de(octets[0]);
  hd::TeteHttp tete(16 * 1024);
  if (tete.ajouter(std::string_view(reinterpret_cast<const char*>(octets) + 1, taille - 1)) !=
      hd::TeteHttp::Etat::complete)
    return 0;
  const hd::RequeteHttp& requete = tete.requete();
  hd::AdmissionPont admission = hd::admettre_requete_pont(requete, pair, pont);
  if (auto* refus = std::get_if<hd::ReponsePont>(&admission)) {
    if (refus->statut != 403 && refus->statut != 404) __builtin_trap();
    (void)refus->corps.dump();
    return 0;
  }
  const auto& route = std::get<hd::RoutePont>(admission);
  const std::string* jeton = requete.en_tete("X-HatcheryDen-Jeton");
  if (!hd::pair_loopback(pair) || requete.en_tete("Origin") || !(route.defi || (jeton && *jeton == kJeton)))
    __builtin_trap();
  if (route.defi && *requete.en_tete(hd::kEnTetePreuve) != hd::preuve_de_l_appelant(kJeton, *route.defi))
    __builtin_trap();
  (void)hd::attend_continuer(requete);
  hd::ReponsePont reponse = route.quoi == hd::RoutePont::Quoi::ouvrir
                                ? hd::repondre_ouverture(tete.suite(), pont, app)
                                : hd::repondre_route(route, pont, app);
  (void)reponse.corps.dump(-1, ' ', false, hd::Json::error_handler_t::replace);
  return 0;
}
