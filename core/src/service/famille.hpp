// The service-command family: one row of data per member, run by one executor. Each member
// reads its arguments, takes the token, sends one request through appeler_api and answers the
// service's JSON (null for an empty 2xx body) or one fixed failure text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commandes/aiguillage.hpp"
#include "service/requete_api.hpp"

namespace hd {

// What an optional argument that was not given becomes in a body object.
enum class SiAbsent { nul, omis, texte_vide };

struct ChampCorps {
  std::string_view cle;       // the body's key
  std::string_view argument;  // the argument it takes its value from
  SiAbsent si_absent = SiAbsent::nul;
};

// "?cle=valeur", appended only when the argument was given (and, trimmed, is not empty).
struct ParametreRequete {
  std::string_view cle;
  std::string_view argument;
  bool rogne = false;  // Unicode white space removed at both ends first
};

enum class GenreCorps {
  aucun,
  valeur,  // one JSON-value argument, sent as the page gave it
  objet,   // an object built from arguments, keys in byte order
};

struct MembreFamille {
  std::string_view nom;
  Methode methode = Methode::get;
  // The path; "{argument}" stands for a text argument through encoder_segment or an integer in decimal.
  std::string_view route;
  std::vector<SpecArgument> arguments;  // in reading order
  std::vector<ParametreRequete> requete;
  GenreCorps corps = GenreCorps::aucun;
  std::string_view valeur = {};          // GenreCorps::valeur
  std::vector<ChampCorps> champs = {};   // GenreCorps::objet
  // Writes that must reach the service in the order they were made share a queue.
  std::string (*file)(const Json& arguments) = nullptr;
  // How the answer is read, from the arguments; nullptr or an empty reading: the whole document.
  LectureReponse (*lecture)(const ArgumentsLus& arguments) = nullptr;
};

// The 61 members.
const std::vector<MembreFamille>& membres_famille();

// The path with its query and the body, from arguments already read and checked.
RequeteApi construire_requete(const MembreFamille& membre, const ArgumentsLus& arguments);


}  // namespace hd
