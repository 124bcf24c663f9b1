// Cobblemon spawns per form, read from the mod's own spawn files and biome
// families. Vanilla Minecraft's biome tags and the French names of its
// biomes are not in those files: the small tables below give them, each
// row checkable against the game's data and its French translation.

"use strict";

const fs = require("fs");
const path = require("path");
const { ErreurDonnees, lireJson, dictionnaire, parId } = require("./commun");

const RARETES = ["Commun", "Peu commun", "Rare", "Très rare"];
const SEAUX = { common: 0, uncommon: 1, rare: 2, "ultra-rare": 3 };
const CONTEXTES = ["Au sol", "À la surface de l'eau", "Sous l'eau", "Au fond de l'eau", "À la canne"];
const CONTEXTES_DU_MOD = { grounded: 0, surface: 1, submerged: 2, seafloor: 3, fishing: 4 };
const TEMPS = ["Le jour", "Au crépuscule", "La nuit"];
const TEMPS_DU_MOD = { day: 0, morning: 0, noon: 0, dusk: 1, twilight: 1, night: 2, midnight: 2 };
const METEOS = ["Par temps clair", "Sous la pluie"];
const NOTES = ["Forme de Valence, propre à Cobblemon", "Évoluera en forme d'Alola", "Évoluera en forme de Galar", "Évoluera en forme de Hisui"];
// A regional aspect names the data API's form; a bias only says what it evolves into.
const FORMES_REGIONALES = { alolan: "alola", galarian: "galar", hisuian: "hisui", paldean: "paldea" };
const NOTES_DES_ASPECTS = { valencian: 0, "region_bias=alola": 1, "region_bias=galar": 2, "region_bias=hisui": 3 };

// Vanilla biomes: French name (the game's own translation) and world.
const BIOMES_VANILLE = {
  plains: ["Plaines", 0], sunflower_plains: ["Plaines de tournesols", 0], snowy_plains: ["Plaines enneigées", 0],
  ice_spikes: ["Pics de glace", 0], desert: ["Désert", 0], swamp: ["Marais", 0], mangrove_swamp: ["Marais de palétuviers", 0],
  forest: ["Forêt", 0], flower_forest: ["Forêt fleurie", 0], birch_forest: ["Forêt de bouleaux", 0],
  dark_forest: ["Forêt noire", 0], old_growth_birch_forest: ["Forêt de bouleaux ancienne", 0],
  old_growth_pine_taiga: ["Taïga de pins ancienne", 0], old_growth_spruce_taiga: ["Taïga d'épicéas ancienne", 0],
  taiga: ["Taïga", 0], snowy_taiga: ["Taïga enneigée", 0], savanna: ["Savane", 0], savanna_plateau: ["Plateau de savane", 0],
  windswept_hills: ["Collines venteuses", 0], windswept_gravelly_hills: ["Collines graveleuses venteuses", 0],
  windswept_forest: ["Forêt venteuse", 0], windswept_savanna: ["Savane venteuse", 0], jungle: ["Jungle", 0],
  sparse_jungle: ["Jungle clairsemée", 0], bamboo_jungle: ["Jungle de bambous", 0], badlands: ["Badlands", 0],
  eroded_badlands: ["Badlands érodées", 0], wooded_badlands: ["Badlands boisées", 0], meadow: ["Prairie", 0],
  cherry_grove: ["Cerisaie", 0], grove: ["Bosquet", 0], snowy_slopes: ["Pentes enneigées", 0], frozen_peaks: ["Pics gelés", 0],
  jagged_peaks: ["Pics escarpés", 0], stony_peaks: ["Pics rocheux", 0], river: ["Rivière", 0], frozen_river: ["Rivière gelée", 0],
  beach: ["Plage", 0], snowy_beach: ["Plage enneigée", 0], stony_shore: ["Côte rocheuse", 0], warm_ocean: ["Océan chaud", 0],
  lukewarm_ocean: ["Océan tiède", 0], deep_lukewarm_ocean: ["Océan tiède profond", 0], ocean: ["Océan", 0],
  deep_ocean: ["Océan profond", 0], cold_ocean: ["Océan froid", 0], deep_cold_ocean: ["Océan froid profond", 0],
  frozen_ocean: ["Océan gelé", 0], deep_frozen_ocean: ["Océan gelé profond", 0], mushroom_fields: ["Champs de champignons", 0],
  dripstone_caves: ["Grottes de spéléothèmes", 0], lush_caves: ["Grottes luxuriantes", 0], deep_dark: ["Abîmes", 0],
  nether_wastes: ["Landes du Nether", 1], warped_forest: ["Forêt biscornue", 1], crimson_forest: ["Forêt carmin", 1],
  soul_sand_valley: ["Vallée des âmes", 1], basalt_deltas: ["Deltas de basalte", 1], the_end: ["L'End", 2],
  end_highlands: ["Hautes terres de l'End", 2], end_midlands: ["Terres centrales de l'End", 2],
  small_end_islands: ["Petites îles de l'End", 2], end_barrens: ["Terres arides de l'End", 2]
};
// Vanilla biome tags that the mod's families include.
const TAGS_VANILLE = {
  is_beach: ["beach", "snowy_beach"],
  is_badlands: ["badlands", "eroded_badlands", "wooded_badlands"],
  is_jungle: ["jungle", "sparse_jungle", "bamboo_jungle"],
  is_river: ["river", "frozen_river"],
  is_deep_ocean: ["deep_frozen_ocean", "deep_cold_ocean", "deep_ocean", "deep_lukewarm_ocean"],
  is_ocean: ["deep_frozen_ocean", "deep_cold_ocean", "deep_ocean", "deep_lukewarm_ocean", "frozen_ocean", "ocean", "cold_ocean", "lukewarm_ocean", "warm_ocean"],
  is_hill: ["windswept_hills", "windswept_forest", "windswept_gravelly_hills"],
  is_forest: ["forest", "flower_forest", "birch_forest", "old_growth_birch_forest", "dark_forest", "grove"],
  is_mountain: ["meadow", "frozen_peaks", "jagged_peaks", "stony_peaks", "snowy_slopes", "cherry_grove"],
  is_taiga: ["taiga", "snowy_taiga", "old_growth_pine_taiga", "old_growth_spruce_taiga"],
  is_savanna: ["savanna", "savanna_plateau", "windswept_savanna"],
  is_nether: ["nether_wastes", "soul_sand_valley", "crimson_forest", "warped_forest", "basalt_deltas"],
  is_end: ["the_end", "end_highlands", "end_midlands", "small_end_islands", "end_barrens"]
};
// Whole worlds: the line's scope rather than a list of biomes.
const PORTEES = { "#cobblemon:is_overworld": 1, "#minecraft:is_overworld": 1, "#minecraft:is_nether": 2, "#minecraft:is_end": 3 };
// French labels of the mod's families that only biome mods fill.
const FAMILLES_FR = {
  is_sky: "Îles célestes", is_snowy_forest: "Forêt enneigée", is_thermal: "Sources chaudes", is_tropical_island: "Île tropicale",
  is_volcanic: "Volcan", is_magical: "Biomes magiques", "nether/is_forest": "Forêt du Nether", "nether/is_frozen": "Nether gelé",
  "nether/is_overgrowth": "Nether luxuriant", "nether/is_quartz": "Nether de quartz", "nether/is_toxic": "Nether toxique"
};
// Biome mods by the namespace of their biomes.
const MODS = {
  biomesoplenty: "Biomes O' Plenty", wythers: "Wythers", terralith: "Terralith", byg: "Oh The Biomes You'll Go",
  betternether: "Better Nether", incendium: "Incendium", cinderscapes: "Cinderscapes",
  gardens_of_the_dead: "Gardens of the Dead", darkerdepths: "Darker Depths", the_bumblezone: "The Bumblezone", aether: "The Aether"
};
// Where a spawn preset puts the Pokémon, in French; presets of the world
// itself (natural, wild, water) say nothing more than the context.
const STRUCTURES_FR = {
  treetop: "À la cime des arbres", foliage: "Dans le feuillage", urban: "En ville", village: "Dans un village",
  mansion: "Dans un manoir", flowers: "Près des fleurs", red_flowers: "Près de fleurs rouges",
  yellow_flowers: "Près de fleurs jaunes", orange_flowers: "Près de fleurs orange", blue_flowers: "Près de fleurs bleues",
  white_flowers: "Près de fleurs blanches", pink_flowers: "Près de fleurs roses", derelict: "Dans un lieu abandonné",
  ruins: "Dans des ruines", desert_pyramid: "Dans un temple du désert", jungle_pyramid: "Dans un temple de la jungle",
  nether_structures: "Dans une structure du Nether", redstone: "Près de la redstone", trail_ruins: "Dans des ruines de piste",
  illager_structures: "Près des illageois", ocean_ruins: "Dans des ruines sous-marines", pillager_outpost: "Près d'un avant-poste",
  webs: "Près des toiles d'araignée", ruined_portal: "Près d'un portail en ruine", gemstones: "Près des gemmes",
  stronghold: "Dans un fort", salt: "Près du sel", ancient_city: "Dans une cité antique",
  ocean_monument: "Près d'un monument sous-marin", apricorns: "Près des Noigrumes", underground_ruins: "Dans des ruines souterraines",
  nether_fossil: "Près des fossiles du Nether", end_city: "Dans une cité de l'End", shipwreck: "Dans une épave",
  lava_surface: "À la surface de la lave", freshwater: "En eau douce", river: "Dans une rivière"
};

const nomMod = (ns) => MODS[ns] || ns.split("_").map((m) => m[0].toUpperCase() + m.slice(1)).join(" ");
// "terralith:cave/mantle_caves" reads "Mantle Caves".
const nomBiomeMod = (id) => id.split(":")[1].split("/").pop().split("_").map((m) => m[0].toUpperCase() + m.slice(1)).join(" ");
const valeurs = (tag) => (tag.values || []).map((v) => (typeof v === "string" ? v : v && v.id)).filter(Boolean);

function construireCobblemon(table, dossier) {
  const dossierTags = path.join(dossier, "tags", "worldgen", "biome");
  const dossierSpawns = path.join(dossier, "spawn_pool_world");
  const tags = new Map();
  // A family of the mod, expanded to vanilla biomes and mod biomes.
  const developper = (ref, pile = []) => {
    if (tags.has(ref)) return tags.get(ref);
    const resultat = { vanille: new Set(), mods: new Map() };
    if (pile.includes(ref)) return resultat;
    const [ns, chemin] = ref.slice(1).split(":");
    const ajouter = (v) => {
      if (v.startsWith("#minecraft:")) {
        for (const b of TAGS_VANILLE[v.slice(11)] || []) resultat.vanille.add(b);
      } else if (v.startsWith("#")) {
        const sous = developper(v, pile.concat(ref));
        for (const b of sous.vanille) resultat.vanille.add(b);
        for (const [m, liste] of sous.mods) for (const b of liste) ajouterMod(m, b);
      } else if (v.startsWith("minecraft:")) {
        if (BIOMES_VANILLE[v.slice(10)]) resultat.vanille.add(v.slice(10));
      } else ajouterMod(v.split(":")[0], v);
    };
    const ajouterMod = (ns2, id) => {
      if (!resultat.mods.has(ns2)) resultat.mods.set(ns2, new Set());
      resultat.mods.get(ns2).add(id);
    };
    if (ns === "cobblemon") {
      const fichier = path.join(dossierTags, chemin + ".json");
      if (!fs.existsSync(fichier)) throw new ErreurDonnees("famille de biomes " + ref + " : " + chemin + ".json introuvable dans " + dossierTags);
      for (const v of valeurs(lireJson(fichier))) ajouter(v);
    } else if (ns === "minecraft") ajouter(ref);
    tags.set(ref, resultat);
    return resultat;
  };

  const biomes = dictionnaire();
  const familles = [];
  const indiceFamille = new Map();
  const famille = (ref) => {
    if (indiceFamille.has(ref)) return indiceFamille.get(ref);
    let libelle;
    let requis = "";
    let parMod = [];
    if (!ref.startsWith("#")) {
      // A biome of one mod, named directly.
      libelle = nomBiomeMod(ref);
      requis = nomMod(ref.split(":")[0]);
    } else {
      const [ns, chemin] = ref.slice(1).split(":");
      if (ns !== "cobblemon") { libelle = nomMod(ns); requis = nomMod(ns); }
      else {
        libelle = FAMILLES_FR[chemin] || chemin.replace(/^is_/, "").replace(/_/g, " ");
        parMod = [...developper(ref).mods].map(([m, ids]) => [nomMod(m), [...ids].map(nomBiomeMod).sort()])
          .sort((a, b) => a[0].localeCompare(b[0]));
      }
    }
    indiceFamille.set(ref, familles.length);
    familles.push({ libelle, requis, parMod });
    return indiceFamille.get(ref);
  };
  // Biomes and families of a condition's list, with the scope of a whole world.
  const lireBiomes = (liste) => {
    const vanille = [];
    const horsJeu = [];
    let portee = 0;
    for (const ref of liste || []) {
      if (PORTEES[ref]) { portee = portee || PORTEES[ref]; continue; }
      if (ref.startsWith("minecraft:")) { if (BIOMES_VANILLE[ref.slice(10)]) vanille.push(ref.slice(10)); continue; }
      if (!ref.startsWith("#") || !ref.startsWith("#cobblemon:")) { horsJeu.push(famille(ref)); continue; }
      const d = developper(ref);
      if (d.vanille.size) vanille.push(...d.vanille);
      else horsJeu.push(famille(ref));
    }
    return { vanille: [...new Set(vanille)], horsJeu: [...new Set(horsJeu)], portee };
  };

  const structures = dictionnaire();
  const pokemon = new Map(table("pokemon").map((r) => [r.identifier, Number(r.id)]));
  const especesCsv = new Map(table("pokemon_species").map((r) => [Number(r.id), r.identifier]));
  const especes = {};
  let fichiers;
  try {
    fichiers = fs.readdirSync(dossierSpawns).filter((f) => f.endsWith(".json")).sort();
  } catch (e) {
    throw new ErreurDonnees("spawn_pool_world/ introuvable dans " + dossier + " (" + e.code + ")");
  }
  if (!fichiers.length) throw new ErreurDonnees("spawn_pool_world/ ne contient aucun fichier d'apparitions");
  const aRelier = [];
  for (const nomFichier of fichiers) {
    const numero = parseInt(nomFichier, 10);
    const contenu = lireJson(path.join(dossierSpawns, nomFichier));
    if (!numero || !Array.isArray(contenu.spawns)) throw new ErreurDonnees(nomFichier + " : ni numéro national ni liste « spawns »");
    if (contenu.enabled === false) continue;
    for (const s of contenu.spawns) {
      if (s.type && s.type !== "pokemon") continue;
      const aspects = String(s.pokemon || "").split(" ").slice(1);
      // The form: a regional aspect names the data API's form, else the species.
      let id = numero;
      const region = aspects.map((a) => FORMES_REGIONALES[a]).find(Boolean);
      if (region) {
        id = pokemon.get(especesCsv.get(numero) + "-" + region);
        if (!id) continue;
      }
      const note = aspects.map((a) => NOTES_DES_ASPECTS[a]).find((n) => n !== undefined);
      const c = s.condition || {};
      const a = s.anticondition || {};
      const ou = lireBiomes(c.biomes);
      const sauf = lireBiomes(a.biomes);
      const [min, max] = String(s.level || "").split("-").map((n) => (n === "" ? null : Number(n)));
      // A family's biome that the line excludes is no place of it ("Plage
      // enneigée" of the beaches); beside a list of biomes, an exclusion
      // says no more once it is out of the list.
      // (Every biome is named in the dictionary all the same, so its order
      // does not move.)
      const [ici, ailleurs] = [ou.vanille, sauf.vanille].map((l) => l.map((b) => biomes.indice(BIOMES_VANILLE[b][0])));
      const vanille = ou.vanille.filter((b) => !sauf.vanille.includes(b));

      const dimension = ou.portee ? ou.portee - 1
        : vanille.length ? Math.min(...vanille.map((b) => BIOMES_VANILLE[b][1])) : -1;
      const ligne = [
        ici.filter((i) => !ailleurs.includes(i)),
        ou.portee ? ailleurs : [],
        SEAUX[s.bucket] === undefined ? -1 : SEAUX[s.bucket],
        min === undefined || Number.isNaN(min) ? null : min,
        max === undefined || Number.isNaN(max) ? (Number.isNaN(min) ? null : min) : max,
        CONTEXTES_DU_MOD[s.context] === undefined ? -1 : CONTEXTES_DU_MOD[s.context],
        TEMPS_DU_MOD[c.timeRange] === undefined ? -1 : TEMPS_DU_MOD[c.timeRange],
        c.isRaining === true ? 1 : c.isRaining === false ? 0 : -1,
        typeof s.weight === "number" ? s.weight : Number(s.weight) || 0,
        note === undefined ? -1 : note,
        [...new Set((s.presets || []).filter((p) => STRUCTURES_FR[p]).map((p) => structures.indice(STRUCTURES_FR[p])))],
        c.canSeeSky === false ? 1 : 0,
        ou.horsJeu,
        sauf.horsJeu,
        ou.portee,
        dimension
      ];
      // Every vanilla biome of the families excluded: only a biome mod fills
      // them (named once every other family is, so that none moves).
      if (!ou.portee && ou.vanille.length && !vanille.length) {
        aRelier.push([ligne, (c.biomes || []).filter((r) => r.startsWith("#cobblemon:"))]);
      }
      if (!especes[id]) especes[id] = [];
      especes[id].push(ligne);
    }
  }
  for (const [ligne, refs] of aRelier) ligne[12] = [...new Set([...ligne[12], ...refs.map(famille)])];
  const trie = {};
  for (const id of Object.keys(especes).map(Number).sort(parId)) trie[id] = especes[id];
  return {
    genereLe: "",
    source: "Fichiers d'apparition du mod Cobblemon 1.6",
    biomes: biomes.liste,
    familles: familles.map((f) => f.libelle),
    famillesMod: familles.map((f) => f.parMod),
    famillesRequis: familles.map((f) => f.requis),
    raretes: RARETES, contextes: CONTEXTES, temps: TEMPS, meteos: METEOS, notes: NOTES,
    structures: structures.liste,
    especes: trie
  };
}

const ENTETE =
  "// Cobblemon spawns per form. Generated by tools/generer-donnees.js from the\n" +
  "// mod's spawn files and biome families; do not edit by hand. A line is\n" +
  "// [biomes, excluded biomes, rarity, min level, max level, context, time,\n" +
  "// weather, weight, note, structures, underground, families, excluded\n" +
  "// families, scope, dimension]; -1 means no condition.\n";

module.exports = { construireCobblemon, ENTETE_COBBLEMON: ENTETE };
