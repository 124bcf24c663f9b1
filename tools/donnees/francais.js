// The games' French names where the data API has only English ones, none, or a misspelt one.

"use strict";

const { noms } = require("./commun");

// French names of the methods that the data API leaves in English.
const METHODES_FR = {
  32: "Scanner Insulaire", 33: "Appelé en renfort", 34: "Pêche dans les remous", 35: "En secouant un arbre à baies",
  36: "Échange avec un personnage", 37: "Appelé en renfort dans un remous", 40: "Pokémon volant dans le ciel",
  44: "Après cinq rencontres au même endroit", 45: "Jirachi du disque bonus américain de Colosseum",
  46: "Celebi ou Pikachu du disque bonus japonais de Colosseum", 47: "Jirachi de la version PAL de Pokémon Channel",
  48: "Manaphy transféré depuis Pokémon Ranger", 49: "Pikachu, Élekable ou Magmar depuis Pokémon Battle Revolution",
  50: "Œuf du Pokémon Center de New York, avec la capacité Vœu", 51: "Capturé sur un Dresseur dans Pokémon Colosseum ou XD",
  52: "Capturé sur un Dresseur dans Colosseum ou XD, après un premier échec",
  53: "Dans l'un des trois Poké Spots de Pokémon XD", 54: "Dans une Trouée Cachée",
  55: "En enduisant un arbre de miel, puis en attendant", 56: "Surgissant du sol ou d'un marécage",
  57: "Apparition fixe, à un endroit précis", 58: "Apparition fixe dans l'eau", 59: "Pourchassé en entrant dans l'eau",
  60: "Lors d'une Expédition Dynamax", 61: "Raid Dynamax", 62: "Surgi d'une poubelle", 63: "Surgi d'un buisson agité",
  64: "Tombé du plafond d'une grotte", 65: "Surgi du sol", 66: "Fondant du ciel"
};
// Places the data names only in English, or not at all: the Orre region of
// Colosseum and XD, the Sword/Shield extensions, the Centres and Marts
// where a bonus disc's Pokémon is received.
const LIEUX_FR = {
  1088: "Boutique Pokémon", 1089: "Centre Pokémon", 1090: "Boutique Pokémon", 1091: "Centre Pokémon",
  1092: "Boutique Pokémon", 1093: "Boutique Pokémon", 1094: "Île Mirage",
  1095: "Relais du Désert", 1096: "Phénacit", 1097: "Repaire de la Team Snagem", 1098: "Labo des Pokémon Obscurs",
  1099: "Pyrite", 1100: "Immeuble de Pyrite", 1101: "Grotte de Pyrite", 1102: "Tour Realgam", 1103: "Agate",
  1104: "Cité Souterraine", 1105: "Mont Combat", 1106: "Labo du QG Pokémon", 1107: "Port Gateon", 1108: "Labo Cipher",
  1109: "Poké Spot", 1110: "ONBS", 1111: "Repaire Cipher", 1112: "Île Citadark",
  1113: "Souterrain", 1114: "Centrale Énergétique", 1115: "Point de Rencontre",
  1116: "Isolarmure (grottes au hasard)", 1117: "Terres Sauvages (en liberté)", 1118: "Isolarmure (en liberté)",
  1119: "Couronneige (en liberté)", 1120: "Terres Sauvages (Nids Dynamax)", 1121: "Champs de baies"
};
// Items of the later games that the data names only in English.
const OBJETS_FR = { 2230: "Obsidienne", 2231: "Bloc de Tourbe", 2232: "Métal Composite" };

// The data's misspellings of the games' French.
const CORRECTIONS_FR = [[/\bNoyeau\b/g, "Noyau"]];
const corrige = (texte) => CORRECTIONS_FR.reduce((t, [faute, juste]) => t.replace(faute, juste), texte);

// A names table ({fr, en} by id, English standing in) with the French of a
// table above, ids the data leaves unnamed included.
function enFrancais(nomsParId, table) {
  for (const [id, fr] of Object.entries(table)) {
    const nom = nomsParId.get(id);
    nomsParId.set(id, { fr, en: nom ? nom.en : fr });
  }
  return new Map([...nomsParId].sort((a, b) => a[0] - b[0]));
}

// Places and encounter methods by id, {fr, en}, with the French the data lacks.
function nomsDesLieux(table) {
  return enFrancais(noms(table("location_names"), "location_id", "local_language_id", "name"), LIEUX_FR);
}

function nomsDesMethodes(table) {
  return enFrancais(noms(table("encounter_method_prose"), "encounter_method_id", "local_language_id", "name"), METHODES_FR);
}

module.exports = { OBJETS_FR, corrige, enFrancais, nomsDesLieux, nomsDesMethodes };
