// faux-navigateur <url>...: a stand-in for the user's browser, started as BROWSER by the tests.
// Appends one JSON line to $FAUX_NAVIGATEUR_JOURNAL: its arguments and the descriptors it was
// given ({"0": "/dev/null", ...}). Then, unless FAUX_NAVIGATEUR_SUIVRE is "0", fetches the
// first argument over plain HTTP, following redirects, as a browser would.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

nlohmann::json descripteurs() {
  nlohmann::json liste = nlohmann::json::object();
  DIR* dossier = ::opendir("/proc/self/fd");
  if (!dossier) return liste;
  int propre = ::dirfd(dossier);
  while (dirent* e = ::readdir(dossier)) {
    std::string nom = e->d_name;
    if (nom == "." || nom == ".." || nom == std::to_string(propre)) continue;
    char cible[4096];
    ssize_t n = ::readlink(("/proc/self/fd/" + nom).c_str(), cible, sizeof cible);
    liste[nom] = n > 0 ? std::string(cible, std::size_t(n)) : std::string();
  }
  ::closedir(dossier);
  return liste;
}

void suivre(const std::string& url) {
  auto apres_schema = url.find("://");
  if (apres_schema == std::string::npos) return;
  auto chemin = url.find('/', apres_schema + 3);
  std::string origine = url.substr(0, chemin);
  httplib::Client client(origine);
  client.set_follow_location(true);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  client.Get(chemin == std::string::npos ? "/" : url.substr(chemin));
}

}  // namespace

int main(int argc, char** argv) {
  nlohmann::json ligne;
  ligne["arguments"] = nlohmann::json::array();
  for (int i = 1; i < argc; ++i) ligne["arguments"].push_back(argv[i]);
  ligne["descripteurs"] = descripteurs();
  if (const char* journal = std::getenv("FAUX_NAVIGATEUR_JOURNAL")) {
    std::ofstream(journal, std::ios::app) << ligne.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                                          << "\n";
  }
  const char* suivre_variable = std::getenv("FAUX_NAVIGATEUR_SUIVRE");
  if (argc > 1 && !(suivre_variable && std::string(suivre_variable) == "0")) suivre(argv[1]);
  return 0;
}
