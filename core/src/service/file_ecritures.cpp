#include "service/file_ecritures.hpp"

namespace hd {

std::string file_ecriture_dex(const Json& arguments) {
  if (!arguments.is_object()) return {};
  auto it = arguments.find("profil");
  if (it == arguments.end() || it->is_null()) return {};
  // A value the task will refuse still gets a key of its own.
  return ecrire_json_compact(*it);
}

std::string file_ecriture_carte(const Json&) { return {}; }

}  // namespace hd
