// Any JSON the core reads from outside: refused when nested too deep, otherwise read, copied and
// written back without ever exhausting the stack. The reader that says why (the service's 2xx
// bodies) accepts exactly what the silent one accepts, and a refusal always has its text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lecture_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  std::string_view texte(reinterpret_cast<const char*>(octets), taille);
  nlohmann::json lu = hd::lire_json_ou_rien(texte);
  auto explique = hd::lire_json(texte);
  if (bool(explique) == lu.is_discarded() || (!explique && explique.erreur().texte.empty())) __builtin_trap();
  if (!lu.is_discarded()) {
    nlohmann::json copie = lu;
    (void)copie.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return 0;
}
