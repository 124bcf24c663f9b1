// What a streaming program sends the overlay, as its connection loop reads it: the bytes come in
// pieces (cut at each 0xFF byte, as reads would), each one fed to the loop's step until it answers
// or cuts. An answer is always a whole 200 whose length is its body's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "overlay/serveur_overlay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  static hd::Verrou<std::string> courant(std::string(R"({"actif":true,"espece":"pikachu"})"));
  std::string_view reste(reinterpret_cast<const char*>(octets), taille);
  hd::LimitesHttp limites;
  limites.tete_max = 2048;  // reached by the fuzzer in a few steps
  hd::TeteHttp tete(limites.tete_max);
  std::string reponse;
  for (;;) {
    auto coupure = reste.find('\xFF');
    hd::SuiteOverlay suite = hd::recevoir_overlay(tete, reste.substr(0, coupure), courant, reponse);
    if (suite == hd::SuiteOverlay::couper) {
      if (!reponse.empty()) __builtin_trap();
      return 0;
    }
    if (suite == hd::SuiteOverlay::repondre) break;
    if (coupure == std::string_view::npos) return 0;
    reste.remove_prefix(coupure + 1);
  }
  auto fin_tete = reponse.find("\r\n\r\n");
  if (!reponse.starts_with("HTTP/1.1 200 OK\r\n") || fin_tete == std::string::npos) __builtin_trap();
  std::string longueur = "\r\nContent-Length: " + std::to_string(reponse.size() - fin_tete - 4) + "\r\n";
  if (reponse.substr(0, fin_tete + 2).find(longueur) == std::string::npos) __builtin_trap();
  return 0;
}
