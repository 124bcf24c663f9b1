// Where each species is found, per game: one text per species and game, a
// category that answers "can it be caught here", mentions and extra texts.
// The encounter rows are the data API's; the categories beyond wild and
// gift (evolution, egg, unavailable) are derived from the evolutions and
// from the species each game knows.

"use strict";

const { FRANCAIS, noms, nomsDesVersions, dictionnaire, parId } = require("./commun");
const { nomsDesLieux, nomsDesMethodes } = require("./francais");
const { lireEvolutions } = require("./evolutions");

// "non-releve": a species of the game the survey says nothing of. The survey
// of some games is incomplete (Omega Ruby's 302 encounter rows against
// Ruby's 1,530): its silence is no answer.
const CATEGORIES = ["sauvage", "evolution", "offert", "echange", "oeuf", "indisponible", "non-releve"];
const MENTIONS = ["introuvable", "echange", "evolution", "offert", "oeuf", "fixe", "troupeau", "rare", "raid",
  "apparition", "poke-radar", "distorsion", "peche", "surf", "meteo", "jour", "nuit", "saison"];

// Encounter methods (the data API's ids) that are not a catch in the wild.
const CADEAU = 18;
const OEUF_CADEAU = 19;
const ECHANGE_PNJ = 36;
// Received from another game or a bonus disc.
const CADEAUX_D_AILLEURS = [45, 46, 47, 48, 49, 50];
const HORS_NATURE = [CADEAU, OEUF_CADEAU, ECHANGE_PNJ, ...CADEAUX_D_AILLEURS];
const TEXTE_NON_RELEVE = "Le relevé de ce jeu ne dit pas où le trouver";
// What a method says of the encounter, as the sheet's chips name it.
const MENTIONS_DES_METHODES = {
  2: ["peche"], 3: ["peche"], 4: ["peche"], 12: ["peche"], 31: ["peche"], 34: ["peche"],
  5: ["surf"], 13: ["surf"], 29: ["surf"], 39: ["surf"], 43: ["surf", "rare"],
  20: ["fixe"], 44: ["troupeau"], 41: ["rare"], 42: ["rare"], 60: ["raid"], 61: ["raid"],
  18: ["offert"], 19: ["offert", "oeuf"], 36: ["echange"],
  45: ["offert"], 46: ["offert"], 47: ["offert"], 48: ["offert"], 49: ["offert"], 50: ["offert", "oeuf"]
};
// Condition values of the data API: a swarm, the Poké Radar, a season, a weather.
const MENTIONS_DES_CONDITIONS = { "swarm-yes": "apparition", "radar-on": "poke-radar" };
const condition = (identifiant) => {
  if (MENTIONS_DES_CONDITIONS[identifiant]) return MENTIONS_DES_CONDITIONS[identifiant];
  if (/^season-/.test(identifiant)) return "saison";
  if (/^weather-/.test(identifiant) && identifiant !== "weather-normal") return "meteo";
  return null;
};
const moment = (identifiant) => (/^time-(morning|day)$/.test(identifiant) ? "jour" : identifiant === "time-night" ? "nuit" : null);
// No breeding in these games.
const SANS_OEUFS = new Set(["rby", "jaune", "letsgo", "pla"]);
const GROUPE_SANS_OEUF = 15;

// A version's letter in a text: the initials of its French name, its
// extension's name left out ("Épée: L'île solitaire de l'Armure" is "É").
function lettres(nom) {
  return nom.split(":")[0].split(/[\s-]+/).filter(Boolean).map((m) => m[0].toUpperCase()).join("");
}

const niveaux = (min, max) => (min === max ? String(min) : min + "-" + max);

// "3-5, 5 %", or per version "3R, 5B" when the versions differ.
function parentheses(parVersion, lettresDuJeu) {
  const presentes = lettresDuJeu.filter((l) => parVersion.has(l));
  const partout = presentes.length === lettresDuJeu.length;
  const partie = (lire) => {
    const valeurs = presentes.map((l) => lire(parVersion.get(l)));
    if (valeurs.every((v) => v === null)) return null;
    if (partout && valeurs.every((v) => v === valeurs[0])) return valeurs[0];
    return presentes.map((l, i) => (valeurs[i] === null ? null : valeurs[i] + l)).filter(Boolean).join(", ");
  };
  const morceaux = [
    partie((v) => (v.min === null ? null : niveaux(v.min, v.max))),
    partie((v) => (v.taux > 0 && v.taux < 100 ? v.taux + " %" : null))
  ].filter(Boolean);
  if (!morceaux.length && !partout) morceaux.push(presentes.join(", "));
  return morceaux.length ? " (" + morceaux.join(", ") + ")" : "";
}

function construireLieux(table, page, reserve) {
  const jeuDeVersion = new Map();
  for (const g of page.GAMES) for (const v of g.versions) jeuDeVersion.set(v, g.key);
  const versions = new Map(table("versions").map((r) => [r.id, r]));
  const nomsVersions = nomsDesVersions(table);
  const lettreDeVersion = (id) => lettres((nomsVersions.get(id) || {}).fr || versions.get(id).identifier);
  const pokemon = new Map(table("pokemon").map((r) => [r.id, r]));
  const especes = new Map(table("pokemon_species").map((r) => [Number(r.id), r]));
  const nomFr = new Map();
  for (const r of table("pokemon_species_names")) if (r.local_language_id === FRANCAIS) nomFr.set(Number(r.pokemon_species_id), r.name);
  const formesDeLEspece = new Map();
  for (const p of pokemon.values()) {
    const k = Number(p.species_id);
    if (!formesDeLEspece.has(k)) formesDeLEspece.set(k, []);
    formesDeLEspece.get(k).push(Number(p.id));
  }
  const nomEspece = (id) => nomFr.get(id) || (especes.get(id) || {}).identifier || String(id);

  // Place text: the place, and its area when the area has a name of its own.
  const lieux = nomsDesLieux(table);
  const zonesFr = new Map();
  for (const r of table("location_area_prose")) if (r.local_language_id === FRANCAIS && r.name.trim()) zonesFr.set(r.location_area_id, r.name.trim());
  const zones = new Map(table("location_areas").map((r) => [r.id, r]));
  const texteLieu = (idZone) => {
    const zone = zones.get(idZone);
    const lieu = (lieux.get(zone.location_id) || {}).fr || "lieu " + zone.location_id;
    const nomZone = zonesFr.get(idZone);
    if (!nomZone || nomZone === lieu) return lieu;
    if (nomZone.startsWith(lieu + " (")) return nomZone;
    const suffixe = " (" + lieu + ")";
    return lieu + " (" + (nomZone.endsWith(suffixe) ? nomZone.slice(0, -suffixe.length) : nomZone) + ")";
  };
  const methodes = nomsDesMethodes(table);
  const ordreMethodes = new Map(table("encounter_methods").map((r) => [r.id, Number(r.order)]));
  const creneaux = new Map(table("encounter_slots").map((r) => [r.id, r]));
  const valeursConditions = new Map(table("encounter_condition_values").map((r) => [r.id, r.identifier]));
  const conditions = new Map();
  for (const r of table("encounter_condition_value_map")) {
    if (!conditions.has(r.encounter_id)) conditions.set(r.encounter_id, []);
    conditions.get(r.encounter_id).push(valeursConditions.get(r.encounter_condition_value_id) || "");
  }

  // game -> pokemon id -> encounter lines keyed by place and method
  const releve = new Map();
  for (const r of table("encounters")) {
    const version = versions.get(r.version_id);
    const jeu = version && jeuDeVersion.get(version.identifier);
    const creneau = creneaux.get(r.encounter_slot_id);
    if (!jeu || !creneau || !zones.has(r.location_area_id) || !pokemon.has(r.pokemon_id)) continue;
    if (!releve.has(jeu)) releve.set(jeu, new Map());
    const parPokemon = releve.get(jeu);
    const id = Number(r.pokemon_id);
    if (!parPokemon.has(id)) parPokemon.set(id, { lignes: new Map(), methodes: new Set(), conditions: new Set(), moments: [], lettres: new Set() });
    const p = parPokemon.get(id);
    const methode = Number(creneau.encounter_method_id);
    const lieu = texteLieu(r.location_area_id);
    const cle = lieu + "\u0000" + methode;
    if (!p.lignes.has(cle)) p.lignes.set(cle, { lieu, methode, lieuId: Number(zones.get(r.location_area_id).location_id), parVersion: new Map() });
    const lettre = lettreDeVersion(r.version_id);
    const ligne = p.lignes.get(cle);
    if (!ligne.parVersion.has(lettre)) ligne.parVersion.set(lettre, { min: null, max: null, creneaux: new Map() });
    const v = ligne.parVersion.get(lettre);
    const min = r.min_level === "" ? null : Number(r.min_level);
    const max = r.max_level === "" ? min : Number(r.max_level);
    if (min !== null) { v.min = v.min === null ? min : Math.min(v.min, min); v.max = v.max === null ? max : Math.max(v.max, max); }
    v.creneaux.set(creneau.id, Number(creneau.rarity) || 0);
    p.methodes.add(methode);
    p.lettres.add(lettre);
    const liste = conditions.get(r.id) || [];
    for (const c of liste) { const m = condition(c); if (m) p.conditions.add(m); }
    if (!HORS_NATURE.includes(methode)) p.moments.push(liste.map(moment).find(Boolean) || null);
  }

  // Evolutions and egg groups, by species.
  const { evolueDans } = lireEvolutions(table, page);
  const enfants = new Map();
  for (const [id, s] of especes) {
    const de = Number(s.evolves_from_species_id);
    if (!de) continue;
    if (!enfants.has(de)) enfants.set(de, []);
    enfants.get(de).push(id);
  }
  const oeufs = new Map();
  for (const r of table("pokemon_egg_groups")) {
    const k = Number(r.species_id);
    if (!oeufs.has(k)) oeufs.set(k, []);
    oeufs.get(k).push(Number(r.egg_group_id));
  }
  const peutPondre = (id) => (oeufs.get(id) || []).some((g) => g !== GROUPE_SANS_OEUF);
  // The first species of a line whose baby needs an incense hatches only when a parent holds it.
  const nomsObjets = noms(table("item_names"), "item_id", "local_language_id", "name");
  const encensDeLignee = new Map(table("evolution_chains").filter((r) => r.baby_trigger_item_id)
    .map((r) => [r.id, (nomsObjets.get(r.baby_trigger_item_id) || {}).fr]));
  const encensDuBebe = (id) => {
    const s = especes.get(id);
    return s && !s.evolves_from_species_id ? encensDeLignee.get(s.evolution_chain_id) || null : null;
  };

  const textes = dictionnaire();
  const jeux = {};
  const pokedexReleve = [];
  // Per game, the species of its own Pokédex (regional and extensions) the survey says nothing of.
  const nonReleves = {};
  for (const g of page.GAMES) {
    if (!releve.has(g.key)) continue;
    pokedexReleve.push(g.key);
    const parPokemon = releve.get(g.key);
    // The species the game knows: its Pokédex, and whatever it lets one meet.
    const connues = new Set();
    for (const variante of [g.regional, g.second]) {
      if (!variante) continue;
      if (variante.upTo) for (let n = 1; n <= variante.upTo; n++) connues.add(n);
      for (const nom of variante.dexes || []) for (const [espece] of reserve.dex[nom] || []) connues.add(espece);
    }
    for (const id of parPokemon.keys()) connues.add(Number(pokemon.get(String(id)).species_id));
    const lettresDuJeu = [...new Set(g.versions.map((slug) => {
      const v = [...versions.values()].find((x) => x.identifier === slug);
      return v ? lettreDeVersion(v.id) : null;
    }).filter(Boolean))];

    const lignes = new Map();
    const rangee = (id, p) => {
      const methodesVues = [...p.methodes];
      const sauvage = methodesVues.some((m) => !HORS_NATURE.includes(m));
      // Jirachi from a bonus disc, Manaphy from Pokémon Ranger: another game gives them.
      const dAilleurs = !sauvage && methodesVues.every((m) => CADEAUX_D_AILLEURS.includes(m));
      const categorie = sauvage ? "sauvage" : dAilleurs ? "indisponible"
        : methodesVues.every((m) => m === ECHANGE_PNJ) ? "echange" : "offert";
      const mentions = new Set(dAilleurs ? ["introuvable"] : []);
      for (const m of p.methodes) if (!dAilleurs || !CADEAUX_D_AILLEURS.includes(m)) for (const x of MENTIONS_DES_METHODES[m] || []) mentions.add(x);
      for (const c of p.conditions) mentions.add(c);
      if (p.moments.length && p.moments.every((m) => m === "jour")) mentions.add("jour");
      if (p.moments.length && p.moments.every((m) => m === "nuit")) mentions.add("nuit");
      const texte = [...p.lignes.values()]
        .sort((a, b) => a.lieuId - b.lieuId || (ordreMethodes.get(String(a.methode)) || 0) - (ordreMethodes.get(String(b.methode)) || 0) || a.lieu.localeCompare(b.lieu))
        .map((l) => {
          const parVersion = new Map([...l.parVersion].map(([lettre, v]) => {
            let taux = 0;
            for (const t of v.creneaux.values()) taux += t;
            return [lettre, { min: v.min, max: v.max, taux: Math.min(100, taux) }];
          }));
          const methode = (methodes.get(String(l.methode)) || {}).fr || "méthode " + l.methode;
          return l.lieu + " • " + methode + parentheses(parVersion, lettresDuJeu);
        }).join("\n");
      const extras = [];
      const siennes = lettresDuJeu.filter((l) => p.lettres.has(l));
      if (lettresDuJeu.length > 1 && siennes.length < lettresDuJeu.length) {
        const nomsSiens = g.versions.map((slug) => [...versions.values()].find((x) => x.identifier === slug))
          .filter((v) => v && p.lettres.has(lettreDeVersion(v.id)))
          .map((v) => ((nomsVersions.get(v.id) || {}).fr || v.identifier).split(":")[0]);
        extras.push("Exclusif à Pokémon " + [...new Set(nomsSiens)].join(" / "));
      }
      lignes.set(id, { texte, categorie, mentions: [...mentions], extras });
    };
    for (const [id, p] of parPokemon) rangee(id, p);

    // Species without an encounter: by evolution of an obtainable parent, by
    // an egg of an obtainable descendant that lays eggs, else unavailable.
    const obtenable = (id) => lignes.has(id) && lignes.get(id).categorie !== "indisponible";
    const ordre = [...connues].sort(parId);
    for (let change = true; change;) {
      change = false;
      for (const id of ordre) {
        if (lignes.has(id)) continue;
        const de = Number((especes.get(id) || {}).evolves_from_species_id);
        if (de && connues.has(de) && obtenable(de) && evolueDans(especes.get(id), g.key)) {
          lignes.set(id, { texte: "Faire évoluer " + nomEspece(de), categorie: "evolution", mentions: ["evolution"], extras: [] });
          change = true;
        }
      }
    }
    const descendants = (id) => {
      const vus = [];
      const file = [...(enfants.get(id) || [])];
      while (file.length) {
        const e = file.shift();
        if (vus.includes(e) || !connues.has(e)) continue;
        vus.push(e);
        file.push(...(enfants.get(e) || []));
      }
      return vus;
    };
    const sansSource = [];
    for (const id of ordre) {
      if (lignes.has(id)) continue;
      const de = Number((especes.get(id) || {}).evolves_from_species_id);
      const parents = SANS_OEUFS.has(g.key) || (de && connues.has(de)) ? [] : descendants(id).filter((e) => obtenable(e) && peutPondre(e));
      if (parents.length) {
        lignes.set(id, {
          texte: "Par un Œuf : faire se reproduire " + parents.map(nomEspece).join(" ou ")
            + (encensDuBebe(id) ? ", l'un des parents tenant l'" + encensDuBebe(id) : ""),
          categorie: "oeuf", mentions: ["oeuf"], extras: []
        });
      } else sansSource.push(id);
    }
    // A regional form without encounters of its own evolves from its
    // parent's same form ("rattata-alola" to "raticate-alola").
    const formeParSlug = new Map([...pokemon.values()].map((p) => [p.identifier, Number(p.id)]));
    for (const p of pokemon.values()) {
      const id = Number(p.id);
      const espece = especes.get(Number(p.species_id));
      if (p.is_default === "1" || lignes.has(id) || !espece || !connues.has(Number(p.species_id))) continue;
      const suffixe = p.identifier.slice(espece.identifier.length);
      const parent = especes.get(Number(espece.evolves_from_species_id));
      const formeParent = parent && formeParSlug.get(parent.identifier + suffixe);
      if (!suffixe || !formeParent || !lignes.has(formeParent) || formeParent === Number(parent.id)) continue;
      if (!obtenable(formeParent)) continue;
      lignes.set(id, { texte: "Faire évoluer " + nomEspece(Number(parent.id)), categorie: "evolution", mentions: ["evolution"], extras: [] });
    }

    // No row is an answer only where the survey is whole: every species of the
    // game's own Pokédex has a source, the mythicals aside (events give them).
    // Then a species beyond that Pokédex without a source is absent from the game.
    const siens = new Set();
    for (const variante of [g.regional, g.second && g.second.kind === "dlc" ? g.second : null]) {
      for (const nom of (variante && variante.dexes) || []) for (const [espece] of reserve.dex[nom] || []) siens.add(espece);
    }
    // A species whose regional form has a row stands in that form (Alolan
    // Rattata in Sun and Moon): its own form is absent there.
    const parSaForme = (id) => (formesDeLEspece.get(id) || []).some((f) => f !== id && lignes.has(f));
    const nonDits = sansSource.filter((id) => siens.has(id) && !parSaForme(id));
    const complet = nonDits.every((id) => page.FABULEUX.has(id));
    if (nonDits.length) nonReleves[g.key] = nonDits.length;
    for (const id of sansSource) {
      lignes.set(id, (siens.has(id) && !parSaForme(id)) || !complet
        ? { texte: TEXTE_NON_RELEVE, categorie: "non-releve", mentions: [], extras: [] }
        : { texte: "Aucune source ne le donne dans ce jeu", categorie: "indisponible", mentions: ["introuvable"], extras: [] });
    }
    jeux[g.key] = {};
    for (const id of [...lignes.keys()].sort(parId)) {
      const l = lignes.get(id);
      jeux[g.key][id] = [textes.indice(l.texte), CATEGORIES.indexOf(l.categorie),
        l.mentions.map((m) => MENTIONS.indexOf(m)).sort(parId), l.extras.map((t) => textes.indice(t))];
    }
  }
  return { genereLe: "", categories: CATEGORIES, mentions: MENTIONS, pokedexReleve, nonReleves, textes: textes.liste, jeux };
}

const ENTETE =
  "// Where each species is found, per game. Generated by tools/generer-donnees.js\n" +
  "// from the public Pokemon data API's encounter tables and evolutions; do not\n" +
  "// edit by hand. A row is [text, category, [mentions], [extra texts]].\n";

module.exports = { construireLieux, ENTETE_LIEUX: ENTETE };
