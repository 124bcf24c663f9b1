// The battle simulator's event data (the npm package @pkmn/dex): per
// species, its event encounters and whether it is met only through them.

"use strict";

const { ErreurDonnees } = require("./commun");

function simulateur() {
  try {
    return require("@pkmn/dex").Dex;
  } catch (e) {
    throw new ErreurDonnees("le paquet npm @pkmn/dex est introuvable (npm ci l'installe)");
  }
}

async function lireEvenements() {
  const Dex = simulateur();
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

// The simulator's id of a form of the data: "pikachu-rock-star" is
// "pikachurockstar", "pikachu-original-cap" "pikachuoriginal",
// "meowstic-female" "meowsticf".
function idsDuSimulateur(slug) {
  const sans = (t) => t.replace(/[^a-z0-9]/g, "");
  return [sans(slug), sans(slug.replace(/-cap$/, "")), sans(slug.replace(/-female$/, "-f"))];
}

// Per form of the simulator (its id): the form it changes from in battle
// (`combat`) or out of it (`change`), whether it is met only at fixed
// encounters and gifts (`evenement`: the generations of those), and whether
// it has a form before it in its line (`sansAvant`) while its species has one,
// and whether it lays no egg (`nePondPas`: costume and cap Pikachu).
// A form whose one ability is its species' special one (Own Tempo Rockruff,
// Battle Bond Greninja) comes only from events: no egg passes that ability
// on. The data names such a form after the ability ("rockruff-own-tempo"),
// the simulator otherwise ("rockruffdusk"): it is found under both.
async function lireFormesDuSimulateur() {
  const Dex = simulateur();
  const formes = new Map();
  for (const s of Dex.species.all()) {
    if (!s.forme || s.num <= 0 || s.num > 1025 || s.isNonstandard === "CAP") continue;
    const ls = await Dex.learnsets.get(s.id);
    const combat = Array.isArray(s.battleOnly) ? s.battleOnly[0] : s.battleOnly;
    const base = Dex.species.get(s.baseSpecies);
    const talents = Object.values(s.abilities);
    const speciale = !combat && talents.length === 1 && talents[0] === base.abilities.S ? talents[0] : null;
    const forme = {
      combat: combat ? Dex.species.get(combat).id : null,
      change: s.changesFrom ? Dex.species.get(s.changesFrom).id : null,
      evenement: ls && (ls.eventOnly || speciale)
        ? [...new Set(((ls && ls.eventData) || []).map((e) => e.generation))].sort((a, b) => a - b) : null,
      sansAvant: !s.prevo && Boolean(base.prevo),
      nePondPas: s.eggGroups.includes("Undiscovered")
    };
    formes.set(s.id, forme);
    if (speciale) formes.set(base.id + speciale.toLowerCase().replace(/[^a-z0-9]/g, ""), forme);
  }
  return formes;
}

module.exports = { lireEvenements, lireFormesDuSimulateur, idsDuSimulateur };
