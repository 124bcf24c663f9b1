// session.json as a start reads it, whatever was left in its place: never a crash, and a token
// that did not come out of its seal is never taken. No key folder exists: nothing can be unsealed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scellement.hpp"
#include "session.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  std::string_view texte(reinterpret_cast<const char*>(octets), taille);
  std::string raison;
  if (auto session = hd::lire_fichier_session(texte, "/proc/self/hatcheryden-sans-cle", &raison)) {
    if (hd::a_la_forme_d_un_sceau(session->jeton)) __builtin_trap();
  }
  return 0;
}
