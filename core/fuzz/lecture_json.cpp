// Any JSON the core reads from outside: refused when nested too deep, otherwise read, copied and
// written back without ever exhausting the stack.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lecture_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
  std::string_view texte(reinterpret_cast<const char*>(octets), taille);
  nlohmann::json lu = hd::lire_json_ou_rien(texte);
  if (!lu.is_discarded()) {
    nlohmann::json copie = lu;
    (void)copie.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return 0;
}
