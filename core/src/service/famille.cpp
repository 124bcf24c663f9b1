/*
 * Turns a command's checked arguments into one request for the service, driven by a table of rows
 * instead of code per command. A row declares its arguments once; its route, query and body refer
 * to them by key. construire_requete looks each key up, converts the value to JSON and places it
 * in the path, the query or the body. A key used without being declared, or a type the conversion
 * does not handle, throws std::logic_error when the command runs. The table is built on first use
 * and then shared read-only.
 */
#include "service/famille.hpp"

#include <stdexcept>

#include "service/derniers_messages.hpp"
#include "service/file_ecritures.hpp"
#include "outils/utf8.hpp"

namespace hd {
namespace {

using T = TypeArgument;
using M = Methode;

// Short forms for the rows below. With the _opt forms the argument may be missing or null, and
// later code then finds nothing.
constexpr SpecArgument texte(std::string_view c) { return requis(c, T::texte); }
constexpr SpecArgument texte_opt(std::string_view c) { return optionnel(c, T::texte); }
constexpr SpecArgument entier(std::string_view c) { return requis(c, T::entier); }
constexpr SpecArgument entier_opt(std::string_view c) { return optionnel(c, T::entier); }
constexpr SpecArgument booleen(std::string_view c) { return requis(c, T::booleen); }
constexpr SpecArgument booleen_opt(std::string_view c) { return optionnel(c, T::booleen); }
// Takes the JSON the page gives, null included: that null is a value and is sent as the body
// "null".
constexpr SpecArgument valeur(std::string_view c) { return requis(c, T::valeur_json); }

// A conversation's page asks for its newest messages only (`derniers`).
LectureReponse lecture_du_fil(const ArgumentsLus& arguments) {
  const auto* derniers = arguments.trouver<std::uint64_t>("derniers");
  if (!derniers) return nullptr;
  // n is copied into the closure, which runs once the reply is there and must not lean on
  // arguments.
  return [n = std::size_t(*derniers)](std::string_view corps) { return lire_derniers_messages(corps, n); };
}

// Fields are positional, so a row that needs a late one fills those before it: messages_avec
// writes GenreCorps::aucun, {}, {} and nullptr to reach lecture. Each key used in a route, query
// or body must be among the row's arguments. Body fields are listed in byte order of their keys. A
// POST row without a body kind, such as echange_fait, sends no body, while fermer_les_autres sends
// {}.
std::vector<MembreFamille> construire_membres() {
  return {
      // Account (adventures, save, trainers, journal, settings, sessions, share links).
      {"moi", M::get, "/api/moi", {}, {}},
      {"profils", M::get, "/api/profils", {}, {}},
      {"creer_profil", M::post, "/api/profils", {texte("nom"), texte_opt("mode")}, {}, GenreCorps::objet, {},
       {{"mode", "mode"}, {"nom", "nom"}}},
      {"modifier_profil", M::patch, "/api/profils/{id}",
       {entier("id"), texte_opt("nom"), booleen_opt("public"), booleen_opt("parDefaut"), texte_opt("mode"),
        entier_opt("niveauFormes"), texte_opt("notes")},
       {}, GenreCorps::objet, {},
       {{"mode", "mode", SiAbsent::omis},
        {"niveauFormes", "niveauFormes", SiAbsent::omis},
        {"nom", "nom", SiAbsent::omis},
        {"notes", "notes", SiAbsent::omis},
        {"parDefaut", "parDefaut", SiAbsent::omis},
        {"public", "public", SiAbsent::omis}}},
      {"supprimer_profil", M::supprimer, "/api/profils/{id}", {entier("id")}, {}},
      {"historique", M::get, "/api/profils/{id}/historique", {entier("id"), entier_opt("avant")}, {{"avant", "avant"}}},
      {"lire_dex", M::get, "/api/dex", {entier_opt("profil")}, {{"profil", "profil"}}},
      {"ecrire_dex", M::post, "/api/dex", {valeur("donnees"), entier_opt("profil")}, {{"profil", "profil"}},
       GenreCorps::valeur, "donnees", {}, file_ecriture_dex},
      {"profils_de", M::get, "/api/dresseurs/{pseudo}/profils", {texte("pseudo")}, {}},
      {"dex_de", M::get, "/api/dex/{pseudo}", {texte("pseudo"), entier_opt("profil")}, {{"profil", "profil"}}},
      {"journal", M::get, "/api/journal", {entier_opt("avant")}, {{"avant", "avant"}}},
      {"changer_pseudo", M::post, "/api/pseudo", {texte("pseudo")}, {}, GenreCorps::objet, {}, {{"pseudo", "pseudo"}}},
      {"changer_visibilite", M::post, "/api/visibilite", {booleen("visible")}, {}, GenreCorps::objet, {},
       {{"visible", "visible"}}},
      {"changer_echanges_ouverts", M::post, "/api/echanges-ouverts", {booleen("ouverts")}, {}, GenreCorps::objet, {},
       {{"ouverts", "ouverts"}}},
      {"changer_messages_de", M::post, "/api/messages-de", {texte("valeur")}, {}, GenreCorps::objet, {},
       {{"valeur", "valeur"}}},
      {"exporter", M::get, "/api/export", {}, {}},
      {"importer", M::post, "/api/import", {valeur("contenu")}, {}, GenreCorps::valeur, "contenu"},
      {"sessions", M::get, "/api/sessions", {}, {}},
      {"fermer_session", M::supprimer, "/api/sessions/{id}", {entier("id")}, {}},
      {"fermer_les_autres", M::post, "/api/sessions/fermer-les-autres", {}, {}, GenreCorps::objet},
      {"renommer_dresseur", M::post, "/api/admin/renommer", {texte("pseudo"), texte("nouveau")}, {}, GenreCorps::objet,
       {}, {{"nouveau", "nouveau"}, {"pseudo", "pseudo"}}},
      {"partage_creer", M::post, "/api/partages", {entier("profil"), texte("jeu")}, {}, GenreCorps::objet, {},
       {{"jeu", "jeu"}, {"profil", "profil"}}},
      {"partages", M::get, "/api/partages", {}, {}},
      {"partage_revoquer", M::supprimer, "/api/partages/{code}", {texte("code")}, {}},

      // Trainer card, retrospective, achievements, rarity.
      {"carte", M::get, "/api/carte", {}, {}},
      {"carte_ecrire", M::post, "/api/carte", {valeur("donnees")}, {}, GenreCorps::valeur, "donnees", {}, file_ecriture_carte},
      {"retrospective", M::get, "/api/retrospective", {}, {}},
      {"succes_de", M::get, "/api/dresseurs/{pseudo}/succes", {texte("pseudo")}, {}},
      {"rarete", M::get, "/api/rarete", {}, {}},

      // Social.
      {"amis", M::get, "/api/amis", {}, {}},
      {"suivre", M::post, "/api/amis", {texte("pseudo")}, {}, GenreCorps::objet, {}, {{"pseudo", "pseudo"}}},
      {"ne_plus_suivre", M::supprimer, "/api/amis/{pseudo}", {texte("pseudo")}, {}},
      {"amis_fil", M::get, "/api/amis/fil", {entier_opt("avant")}, {{"avant", "avant"}}},
      {"amis_nouveautes", M::get, "/api/amis/nouveautes", {}, {}},
      {"amis_vu", M::post, "/api/amis/vu", {entier("jusqua")}, {}, GenreCorps::objet, {}, {{"jusqua", "jusqua"}}},
      {"veille", M::get, "/api/veille", {}, {}},
      {"qui_a", M::post, "/api/amis/qui-a", {requis("noms", T::liste_textes)}, {}, GenreCorps::objet, {},
       {{"noms", "noms"}}},
      {"dresseurs", M::get, "/api/dresseurs", {texte_opt("recherche")}, {{"q", "recherche", true}}},
      {"messages_liste", M::get, "/api/messages", {}, {}},
      {"messages_chercher", M::get, "/api/messages-recherche", {texte("q")}, {{"q", "q"}}},
      {"messages_avec", M::get, "/api/messages/{pseudo}", {texte("pseudo"), optionnel("derniers", T::non_signe)}, {},
       GenreCorps::aucun, {}, {}, nullptr, lecture_du_fil},
      {"messages_ecrire", M::post, "/api/messages/{pseudo}",
       {texte("pseudo"), texte("texte"), texte_opt("espece"), entier_opt("image")}, {}, GenreCorps::objet, {},
       {{"espece", "espece"}, {"image", "image"}, {"texte", "texte"}}},
      {"echanges", M::get, "/api/echanges", {}, {}},
      {"echange_proposer", M::post, "/api/echanges",
       {texte("pseudo"), texte("dex"), texte("offert"), texte("demande"), texte_opt("mot")}, {}, GenreCorps::objet, {},
       {{"demande", "demande"}, {"dex", "dex"}, {"mot", "mot"}, {"offert", "offert"}, {"pseudo", "pseudo"}}},
      {"echange_reponse", M::post, "/api/echanges/{id}/reponse", {entier("id"), texte("reponse")}, {},
       GenreCorps::objet, {}, {{"reponse", "reponse"}}},
      {"echange_annuler", M::post, "/api/echanges/{id}/annuler", {entier("id")}, {}},
      {"echange_fait", M::post, "/api/echanges/{id}/fait", {entier("id")}, {}},
      {"echange_messages", M::get, "/api/echanges/{id}/messages", {entier("id")}, {}},
      {"echange_ecrire", M::post, "/api/echanges/{id}/messages", {entier("id"), texte("texte")}, {},
       GenreCorps::objet, {}, {{"texte", "texte"}}},
      {"notifications", M::get, "/api/notifications", {}, {}},
      {"notifications_lues", M::post, "/api/notifications/lues", {entier_opt("jusqua")}, {}, GenreCorps::objet, {},
       {{"jusqua", "jusqua"}}},

      // Photos kept by the service.
      {"image_supprimer", M::supprimer, "/api/images/{id}", {entier("id")}, {}},
      {"images_place", M::get, "/api/images", {}, {}},
      {"photos_de", M::get, "/api/dresseurs/{pseudo}/photos", {texte("pseudo")}, {}},

      // PixelmonWorld.
      {"pw_moi", M::get, "/api/pw/moi", {}, {}},
      {"pw_pokedex", M::get, "/api/pw/pokedex", {}, {}},
      {"pw_acces", M::get, "/api/pw/acces", {}, {}},
      {"pw_acces_dresseurs", M::get, "/api/pw/acces/dresseurs", {texte_opt("recherche")}, {{"q", "recherche", true}}},
      {"pw_acces_poser", M::post, "/api/pw/acces", {texte("discordId"), texte_opt("libelle")}, {}, GenreCorps::objet,
       {}, {{"discordId", "discordId"}, {"libelle", "libelle", SiAbsent::texte_vide}}},
      {"pw_acces_basculer", M::patch, "/api/pw/acces/{id}", {entier("id"), booleen("actif")}, {}, GenreCorps::objet,
       {}, {{"actif", "actif"}}},
      {"pw_acces_retirer", M::supprimer, "/api/pw/acces/{id}", {entier("id")}, {}},
  };
}

// Finds the declared argument with this key. The reference points into m.arguments, so it lives as
// long as the row. A miss is a mistake in the table, not in the caller's input, hence logic_error.
const SpecArgument& spec_de(const MembreFamille& m, std::string_view cle) {
  for (const auto& s : m.arguments)
    if (s.cle == cle) return s;
  throw std::logic_error("argument « " + std::string(cle) + " » absent de la ligne " + std::string(m.nom));
}

// The argument as JSON, or nullopt when an optional one was not given.
std::optional<Json> en_json(const ArgumentsLus& arguments, const SpecArgument& spec) {
  // Each case asks trouver for the C++ type that goes with the declared one. T::entier is signed:
  // an id of -5 becomes /api/profils/-5.
  switch (spec.type) {
    case T::texte:
      if (auto v = arguments.trouver<std::string>(spec.cle)) return Json(*v);
      return std::nullopt;
    case T::entier:
      if (auto v = arguments.trouver<std::int64_t>(spec.cle)) return Json(*v);
      return std::nullopt;
    case T::booleen:
      if (auto v = arguments.trouver<bool>(spec.cle)) return Json(*v);
      return std::nullopt;
    case T::valeur_json:
      // nullopt means not given, a Json null means given as null; the two lead to different
      // requests.
      if (auto v = arguments.trouver<Json>(spec.cle)) return *v;
      return std::nullopt;
    case T::liste_textes:
      if (auto v = arguments.trouver<std::vector<std::string>>(spec.cle)) return Json(*v);
      return std::nullopt;
    default:
      // T::non_signe ends here, so derniers can steer how the reply is read but cannot be named in
      // a route, query or body.
      throw std::logic_error("type d'argument hors de la famille : " + std::string(spec.cle));
  }
}

// A path or query value: a text escaped, an integer in decimal.
std::string en_segment(const Json& valeur) {
  // dump() on a text would keep its quotes, so texts go through encoder_segment: a/b becomes a%2Fb
  // and stays one segment, while 42 is written 42.
  return valeur.is_string() ? encoder_segment(valeur.get_ref<const std::string&>()) : valeur.dump();
}

}  // namespace

// The first call builds the table; a local static is initialised once even when threads race for
// it. Pointers to the rows stay valid until the process ends, and lignes_service keeps such
// pointers.
const std::vector<MembreFamille>& membres_famille() {
  // Never destroyed: service commands run on worker threads, which the process does not wait
  // for when it exits.
  static const auto& membres = *new std::vector<MembreFamille>(construire_membres());
  return membres;
}

// Fills the request in order: reader, path, query, body. The token is not set here; the caller
// adds it.
RequeteApi construire_requete(const MembreFamille& m, const ArgumentsLus& arguments) {
  RequeteApi requete;
  requete.methode = m.methode;
  // Only messages_avec sets lecture, and it still yields an empty reader when derniers was not
  // given.
  if (m.lecture) requete.lecture = m.lecture(arguments);

  std::string_view route = m.route;
  // Replaces one {key} per turn and shortens the view past it, so the next search starts at 0. For
  // /api/profils/{id}/historique with id 3, ouvre is 13 and ferme 16: /api/profils/ is copied, the
  // key is the 2 characters between, 3 is added and /historique remains.
  for (auto ouvre = route.find('{'); ouvre != std::string_view::npos; ouvre = route.find('{')) {
    auto ferme = route.find('}', ouvre);
    requete.chemin += route.substr(0, ouvre);
    auto v = en_json(arguments, spec_de(m, route.substr(ouvre + 1, ferme - ouvre - 1)));
    // A path cannot have a gap, so an argument named in a route must be a required one.
    if (!v) throw std::logic_error("paramètre de chemin optionnel dans " + std::string(m.nom));
    requete.chemin += en_segment(*v);
    route.remove_prefix(ferme + 1);
  }
  requete.chemin += route;

  // Becomes & only after a parameter has been written, so a skipped one never leaves the query
  // without its ?.
  char separateur = '?';
  for (const auto& p : m.requete) {
    auto v = en_json(arguments, spec_de(m, p.argument));
    if (!v) continue;
    if (p.rogne) {
      // get_ref throws on anything but a text, so rogne belongs on text arguments only. " ab "
      // gives q=ab, and blanks alone send no parameter. Without rogne blanks are kept:
      // messages_chercher sends " a&b" as %20a%26b.
      auto rogne = sans_espaces_unicode(v->get_ref<const std::string&>());
      if (rogne.empty()) continue;
      v = Json(std::string(rogne));
    }
    requete.chemin += separateur;
    requete.chemin += p.cle;
    requete.chemin += '=';
    requete.chemin += en_segment(*v);
    separateur = '&';
  }

  if (m.corps == GenreCorps::valeur) {
    // The rows of this kind declare the argument as required, so a value is there, even if it is
    // null.
    requete.corps = en_json(arguments, spec_de(m, m.valeur));
  } else if (m.corps == GenreCorps::objet) {
    // Made an object from the start: with no fields, or with all of them omitted, the body is {}
    // and not null.
    Json objet = Json::object();
    for (const auto& champ : m.champs) {
      auto v = en_json(arguments, spec_de(m, champ.argument));
      // For an absent argument, nul writes null, texte_vide writes "" and omis falls through
      // without adding the key. Thus creer_profil without mode sends "mode":null, pw_acces_poser
      // without libelle sends "libelle":"", and modifier_profil with only id sends {}.
      if (v) {
        objet[champ.cle] = std::move(*v);
      } else if (champ.si_absent == SiAbsent::nul) {
        objet[champ.cle] = nullptr;
      } else if (champ.si_absent == SiAbsent::texte_vide) {
        objet[champ.cle] = "";
      }
    }
    requete.corps = std::move(objet);
  }
  return requete;
}

}  // namespace hd
