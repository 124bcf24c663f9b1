// The battle simulator's event data (the npm package @pkmn/dex): per
// species, its event encounters and whether it is met only through them.

"use strict";

const { ErreurDonnees } = require("./commun");

async function lireEvenements() {
  let Dex;
  try {
    ({ Dex } = require("@pkmn/dex"));
  } catch (e) {
    throw new ErreurDonnees("le paquet npm @pkmn/dex est introuvable (npm ci l'installe)");
  }
  const liste = [];
  for (const s of Dex.species.all()) {
    if (s.num <= 0 || s.num > 1025 || s.forme || s.isNonstandard === "CAP") continue;
    const ls = await Dex.learnsets.get(s.id);
    liste.push({
      numero: s.num, nom: s.name,
      seulementEvenement: Boolean(ls && ls.eventOnly),
      evenements: (ls && ls.eventData) || []
    });
  }
  if (!liste.length) throw new ErreurDonnees("le paquet npm @pkmn/dex ne contient aucune espèce");
  return liste.sort((a, b) => a.numero - b.numero);
}

module.exports = { lireEvenements };
