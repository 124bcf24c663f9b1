// The program's own game bridge behind a scripted page, for the mod's tests. It writes the
// discovery file into the folder given as argument, prints its port, then reads standard input:
// the line "pret" marks the page ready; the end of input stops it.
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "minecraft/pont_serveur.hpp"

namespace {

const char* const kCatalogue = R"({"ok":true,"connecte":true,"pixelmonworld":true,"etatPixelmonworld":"ok",
  "pokemon":[["Dracaufeu","charizard",1,"Charizard"],["Pikachu","pikachu",1]],
  "zones":[{"nom":"Zone 1","cle":"zone-1","horsCarte":false,"sous":[{"nom":"Grotte","cle":"grotte"}]}],
  "raretes":[{"libelle":"Rare","cle":"rare","slug":"rare","etoiles":3}],
  "types":["Feu","Eau"],"generations":[1,2]})";

// What the page would answer; an opened request echoes the data the bridge relayed. The page does
// not know Pikachu's sheet, so that a refusal travels the whole way too.
hd::Json reponse_de_la_page(const hd::Json& charge) {
  const std::string action = charge.value("action", "");
  if (action == "catalogue") return hd::Json::parse(kCatalogue);
  if (action == "ouvrir" && charge["donnees"].value("cle", "") == "pikachu") {
    return hd::Json{{"ok", false}, {"erreur", "introuvable"}};
  }
  if (action == "ouvrir") return hd::Json{{"ok", true}, {"titre", charge["donnees"].dump()}};
  return hd::Json{{"ok", false}, {"erreur", "action"}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage : pont_essai <dossier>\n";
    return 2;
  }
  auto pont = std::make_shared<hd::Pont>("jeton-essai-0123456789abcdefghij");
  auto app = std::make_shared<hd::ApplicationPont>();
  std::weak_ptr<hd::Pont> faible = pont;
  app->emettre = [faible](const std::string&, const hd::Json& charge) {
    auto p = faible.lock();
    if (!p) return false;
    // The page answers later, through its command, as the real one does.
    std::thread([p, charge] {
      hd::pont_minecraft_reponse(*p, charge.at("id").get<std::uint64_t>(), reponse_de_la_page(charge));
    }).detach();
    return true;
  };
  app->mettre_au_premier_plan = [] {};

  std::shared_ptr<hd::EcouteurLoopback> serveur = hd::EcouteurLoopback::lier(0);
  if (!serveur) {
    std::cerr << "pont_essai : aucun port\n";
    return 1;
  }
  if (auto port = pont->port.prendre()) **port = serveur->port();
  std::string echec = hd::ecrire_decouverte(argv[1], serveur->port(), pont->jeton, app->version);
  if (!echec.empty()) {
    std::cerr << "pont_essai : " << echec << "\n";
    return 1;
  }
  std::thread([serveur, pont, app] { hd::ecouter_pont(*serveur, pont, app); }).detach();
  std::cout << serveur->port() << std::endl;

  std::string ligne;
  while (std::getline(std::cin, ligne)) {
    if (ligne == "pret") {
      hd::pont_minecraft_pret(*pont);
      std::cout << "ok" << std::endl;
    }
  }
  serveur->fermer();
  return 0;
}
