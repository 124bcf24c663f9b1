// Evolution steps. The data has one row per way and version group: a row
// holds from its version group on, until a later group of the same step
// brings its own rows (Leafeon: the Moss Rock of each region, then the Leaf
// Stone). A row naming a place or a region holds only in a game of that
// region (no Moss Rock in Johto: no Leafeon by evolution in HeartGold).

"use strict";

const { entier } = require("./commun");
const { lireGroupesDesJeux } = require("./jeux");

// The times of day an evolution may ask for: Dusk Lycanroc's, Ursaluna's full moon.
const MOMENTS = ["day", "night", "dusk", "full-moon"];

// Conditions that only some rows hold: written only when set, so that the
// records of the thousand other steps stay as they were.
const OPTIONNELS = [
  ["beaute", "minimum_beauty"], ["especeEquipe", "party_species_id"], ["typeEquipe", "party_type_id"],
  ["especeEchange", "trade_species_id"], ["region", "region_id"], ["capaciteUtilisee", "used_move_id"],
  ["fois", "minimum_move_count"], ["pas", "minimum_steps"], ["degats", "minimum_damage_taken"]
];
const DRAPEAUX = [
  ["pluie", "needs_overworld_rain"], ["retournee", "turn_upside_down"], ["multijoueur", "needs_multiplayer"],
  ["rocher", "near_special_rock"]
];

// `deForme`: the one form of the parent that evolves, when the data names
// another than the species' own (only white-striped Basculin becomes
// Basculegion); `attaqueDefense`: Tyrogue's 1 (Attack above Defense), -1
// (below) or 0 (equal).
function etapeEvolution(espece, rangee) {
  if (!espece.evolves_from_species_id) return null;
  const r = rangee || {};
  const moment = MOMENTS.includes(r.time_of_day) ? r.time_of_day : null;
  const de = Number(espece.evolves_from_species_id);
  const deForme = entier(r.base_form_id);
  const etape = {
    de,
    declencheur: entier(r.evolution_trigger_id),
    niveau: entier(r.minimum_level),
    objet: entier(r.trigger_item_id),
    objetTenu: entier(r.held_item_id),
    lieu: entier(r.location_id),
    capacite: entier(r.known_move_id),
    typeCapacite: entier(r.known_move_type_id),
    bonheur: entier(r.minimum_happiness),
    affection: entier(r.minimum_affection),
    genre: entier(r.gender_id),
    moment,
    deForme: deForme !== null && deForme !== de ? deForme : null,
    attaqueDefense: entier(r.relative_physical_stats)
  };
  for (const [cle, colonne] of OPTIONNELS) if (entier(r[colonne]) !== null) etape[cle] = entier(r[colonne]);
  for (const [cle, colonne] of DRAPEAUX) if (r[colonne] === "1") etape[cle] = true;
  return etape;
}

// The rows that lead to an entry: a form's own when the data gives it some
// (Gourgeist Super, Midnight Lycanroc), else the species' general ones.
function rangeesDeLEntree(rangees, idEntree) {
  if (!rangees || !rangees.length) return [];
  const siennes = rangees.filter((r) => r.evolved_form_id === String(idEntree));
  if (siennes.length) return siennes;
  const generales = rangees.filter((r) => !r.evolved_form_id);
  return generales.length ? generales : [rangees[0]];
}

function lireEvolutions(table, page) {
  const parEspece = new Map();
  for (const r of table("pokemon_evolution")) {
    const k = Number(r.evolved_species_id);
    if (!parEspece.has(k)) parEspece.set(k, []);
    parEspece.get(k).push(r);
  }
  for (const liste of parEspece.values()) {
    liste.sort((a, b) => (b.is_default === "1") - (a.is_default === "1") || a.id - b.id);
  }
  const { jeux: groupesDesJeux, rangDuGroupe } = lireGroupesDesJeux(table, page.GAMES);
  const regionsDuGroupe = new Map();
  for (const r of table("version_group_regions")) {
    if (!regionsDuGroupe.has(r.version_group_id)) regionsDuGroupe.set(r.version_group_id, new Set());
    regionsDuGroupe.get(r.version_group_id).add(r.region_id);
  }
  const regionDuLieu = new Map(table("locations").map((r) => [r.id, r.region_id]));
  // Each game: the rank of its newest version group, and the regions it is played in.
  const jeux = [];
  for (const [cle, { groupes, rang }] of groupesDesJeux) {
    if (rang === null) continue;
    const regions = new Set([...groupes].flatMap((gr) => [...(regionsDuGroupe.get(gr) || [])]));
    jeux.push({ cle, rang, regions: regions.size ? regions : null });
  }
  const dansLaRegion = (r, jeu) => {
    if (!jeu.regions) return true;
    const region = r.location_id ? regionDuLieu.get(r.location_id) : "";
    if (region && !jeu.regions.has(region)) return false;
    return !r.region_id || jeu.regions.has(r.region_id);
  };
  const rang = (r) => rangDuGroupe.get(r.version_group_id) || 0;

  // The ways of one game: the rows of the newest version group up to the
  // game's own that holds there; none when the step is not made in that game.
  function rangeesDuJeu(rangees, jeu) {
    const valables = rangees.filter((r) => rang(r) <= jeu.rang && dansLaRegion(r, jeu));
    if (!valables.length) return [];
    const dernier = Math.max(...valables.map(rang));
    return valables.filter((r) => rang(r) === dernier);
  }

  // An entry's steps: `evo`, today's way, `evoAussi` the other ways of today,
  // and `evoJeux` per game key the ways of that game where they differ from
  // today's (an empty list: the step is not made in that game). A game older
  // than every row of the step is left out: the species did not exist yet.
  function etapesDeLEntree(espece, entree) {
    if (!espece.evolves_from_species_id) return { evo: null };
    const rangees = rangeesDeLEntree(parEspece.get(Number(espece.id)), entree.id);
    const etape = (r) => {
      const e = etapeEvolution(espece, r);
      if (entree.id !== entree.speciesId && r && r.evolved_form_id === String(entree.id)) e.versForme = entree.id;
      return e;
    };
    if (!rangees.length) return { evo: etape(null) };
    const parDefaut = rangees.filter((r) => r.is_default === "1");
    const aujourdhui = (parDefaut.length ? parDefaut : [rangees[0]]).map(etape);
    const resultat = { evo: aujourdhui[0] };
    if (aujourdhui.length > 1) resultat.evoAussi = aujourdhui.slice(1);
    const texte = JSON.stringify(aujourdhui);
    const premier = Math.min(...rangees.map(rang));
    // In the region of a regional form, the step leads to that form (Pikachu
    // becomes Alolan Raichu in Alola): the species' general step is not made there.
    const generales = !rangees.some((r) => r.evolved_form_id === String(entree.id));
    const regionales = generales ? parEspece.get(Number(espece.id)).filter((r) => r.region_id && r.evolved_form_id) : [];
    const parJeu = {};
    for (const jeu of jeux) {
      if (jeu.rang < premier) continue;
      const remplacee = regionales.some((r) => rang(r) <= jeu.rang && jeu.regions && jeu.regions.has(r.region_id));
      const siennes = remplacee ? [] : rangeesDuJeu(rangees, jeu).map(etape);
      if (JSON.stringify(siennes) !== texte) parJeu[jeu.cle] = siennes;
    }
    if (Object.keys(parJeu).length) resultat.evoJeux = parJeu;
    return resultat;
  }

  // Whether a species evolves from its parent in a game at all (the survey's
  // "by evolution" needs a way there).
  function evolueDans(espece, cleJeu) {
    const jeu = jeux.find((j) => j.cle === cleJeu);
    const rangees = rangeesDeLEntree(parEspece.get(Number(espece.id)), Number(espece.id));
    if (!jeu || !rangees.length) return true;
    return rangeesDuJeu(rangees, jeu).length > 0;
  }

  return { parEspece, etapesDeLEntree, evolueDans };
}

module.exports = { lireEvolutions, etapeEvolution, MOMENTS };
