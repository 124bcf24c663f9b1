// The games' French names where the data API has only English ones, or none.

"use strict";

// French names of the methods that the data API leaves in English.
const METHODES_FR = {
  32: "Scanner Insulaire", 33: "Appelé en renfort", 34: "Pêche dans les remous", 35: "En secouant un arbre à baies",
  36: "Échange avec un personnage", 37: "Appelé en renfort dans un remous", 40: "Pokémon volant dans le ciel",
  44: "Après cinq rencontres au même endroit", 45: "Jirachi du disque bonus américain de Colosseum",
  46: "Celebi ou Pikachu du disque bonus japonais de Colosseum", 47: "Jirachi de la version PAL de Pokémon Channel",
  48: "Manaphy transféré depuis Pokémon Ranger", 49: "Pikachu, Élekable ou Magmar depuis Pokémon Battle Revolution",
  50: "Œuf du Pokémon Center de New York, avec la capacité Vœu", 54: "Dans une Trouée Cachée",
  55: "En enduisant un arbre de miel, puis en attendant", 56: "Surgissant du sol ou d'un marécage",
  57: "Apparition fixe, à un endroit précis", 58: "Apparition fixe dans l'eau", 59: "Pourchassé en entrant dans l'eau",
  60: "Lors d'une Expédition Dynamax", 61: "Raid Dynamax", 62: "Surgi d'une poubelle", 63: "Surgi d'un buisson agité",
  64: "Tombé du plafond d'une grotte", 65: "Surgi du sol", 66: "Fondant du ciel"
};
// Items of the later games that the data names only in English.
const OBJETS_FR = { 2230: "Obsidienne", 2231: "Bloc de Tourbe", 2232: "Métal Composite" };

// A names table ({fr, en} by id, English standing in) with the French of a table above.
function enFrancais(nomsParId, table) {
  for (const [id, nom] of nomsParId) if (Object.hasOwn(table, id)) nomsParId.set(id, { ...nom, fr: table[id] });
  return nomsParId;
}

module.exports = { METHODES_FR, OBJETS_FR, enFrancais };
