// What a second start reads back from whoever listens on the discovery file's port: accepted only
// as a 200 that carries the proof made with the token for our challenge.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "minecraft/instance_ouverte.hpp"
#include "minecraft/pont_serveur.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  static const std::string jeton = "abcdefghijklmnopqrstuvwxyz012345";
  static const std::string defi = "defi-du-banc-de-fuzz";
  static const std::string preuve = hd::preuve_de_la_copie(jeton, defi);
  std::string_view recu(reinterpret_cast<const char*>(octets), taille);
  if (hd::reponse_de_la_copie_acceptee(recu, jeton, defi) && recu.find(preuve) == std::string_view::npos)
    __builtin_trap();
  // Another challenge never opens with the same reply.
  if (hd::reponse_de_la_copie_acceptee(recu, jeton, "autre-defi") && recu.find(preuve) != std::string_view::npos &&
      recu.find(hd::preuve_de_la_copie(jeton, "autre-defi")) == std::string_view::npos)
    __builtin_trap();
  return 0;
}
