#!/usr/bin/env node
// Builds the page's data modules from the public data at hand: the embedded
// reserve (src/js/donnees-embarquees.js) and its sheet records
// (donnees-fiches.js), the per-game form lists of
// src/js/donnees.js, the notices, learned moves, locations and Cobblemon
// spawns loaded on demand, and the gift and shiny-lock tables.
//
//   node tools/generer-donnees.js <data-folder> [<js-folder>]
//
// The data folder holds pokeapi-csv/, za-textport/, cobblemon/,
// distributions/ and shiny-locks/. Every module is built in memory first:
// a missing or bad source stops the run before anything is written.
//
// The catalogue, the suffix words and the generations are read from
// donnees.js itself, so the page and the reserve never disagree on them.
// Regenerating from the same files writes the same bytes: the date of the
// reserve only moves when its content does.

"use strict";

const fs = require("fs");
const path = require("path");
const vm = require("vm");
const {
  FRANCAIS, ANGLAIS, ErreurDonnees, lireCsv, ouvrirDossier, entier, parId, noms, nomsDesVersions,
  ecrireValeur, ecrireModule, lectureDeJson, enAscii, dater, lireSiPresent, ecrireAtomique
} = require("./donnees/commun");
const { construireAttaques, ENTETE_ATTAQUES } = require("./donnees/attaques");
const { construireDescriptions, ENTETE_DESCRIPTIONS, FONCTIONS_DESCRIPTIONS } = require("./donnees/descriptions");
const { construireLieux, ENTETE_LIEUX } = require("./donnees/lieux");
const { OBJETS_FR, corrige, enFrancais, nomsDesLieux, nomsDesMethodes } = require("./donnees/francais");
const { construireCobblemon, ENTETE_COBBLEMON } = require("./donnees/cobblemon");
const { construireCadeaux, ecrireCadeaux } = require("./donnees/cadeaux");
const { construireVerrous, ecrireVerrous } = require("./donnees/verrous");
const { lireEvenements, lireFormesDuSimulateur, idsDuSimulateur } = require("./donnees/evenements");
const { lireEvolutions } = require("./donnees/evolutions");
const { lireGroupesDesJeux } = require("./donnees/jeux");

const enObjet = (carte, garder) => {
  const o = {};
  for (const [k, v] of carte) if (!garder || garder(k)) o[k] = v;
  return o;
};

function chargerDonneesPage(fichierDonnees) {
  const code = fs.readFileSync(fichierDonnees, "utf8");
  const contexte = {};
  vm.createContext(contexte);
  vm.runInContext(code + "\n;this.__exporte = { GAMES, SUFFIX_FR, GEN_RANGES, LEGENDAIRES, FABULEUX };", contexte, {
    filename: fichierDonnees
  });
  return contexte.__exporte;
}

// The same naming rule as the page uses when it builds its entries itself;
// `suite` holds the suffix words after the species.
function resoudreNom(slug, especeParSlug, nomParEspece, suffixes) {
  const titre = (mot) => (mot ? mot[0].toUpperCase() + mot.slice(1) : mot);
  const connu = (m) => Object.prototype.hasOwnProperty.call(suffixes, m);
  const morceaux = slug.split("-");
  for (let n = morceaux.length; n >= 1; n--) {
    const prefixe = morceaux.slice(0, n).join("-");
    if (!especeParSlug.has(prefixe)) continue;
    const espece = especeParSlug.get(prefixe);
    const base = nomParEspece.get(espece) || titre(prefixe);
    const suite = morceaux.slice(n);
    const mots = suite.map((m) => (connu(m) ? suffixes[m] : titre(m))).filter((m) => m !== "");
    return { espece, base, nom: mots.length ? base + " (" + mots.join(" ") + ")" : base, suite };
  }
  return { espece: null, base: null, nom: titre(morceaux.map(titre).join(" ")), suite: morceaux };
}

// Suffix words whose word in the table is the games' own: the region, Mega,
// Gigantamax and the sex keep the rule's name ("Rattata (Alola)"). Any other
// word (a form the games name, "amped", "limited-build") takes the data's
// French name of the form, so that every form of a species reads as the games
// write it.
const MOTS_DE_LA_REGLE = new Set([
  "alola", "alolan", "galar", "galarian", "hisui", "hisuian", "paldea", "paldean",
  "mega", "gmax", "gigantamax", "female", "male"
]);
const parLaRegle = (suite) => suite.every((m, i) => MOTS_DE_LA_REGLE.has(m) || (/^[xyz]$/.test(m) && suite[i - 1] === "mega"));

// The data's own names of each form, by form id and language: the full name
// ("Salarsen Forme Aigüe") and the form's alone ("Forme Aigüe").
function libellesDesFormes(table) {
  const libelles = { fr: new Map(), en: new Map() };
  for (const r of table("pokemon_form_names")) {
    const complet = corrige((r.pokemon_name || "").trim());
    const forme = corrige((r.form_name || "").trim());
    if (!complet && !forme) continue;
    if (r.local_language_id === FRANCAIS) libelles.fr.set(r.pokemon_form_id, { complet, forme });
    else if (r.local_language_id === ANGLAIS) libelles.en.set(r.pokemon_form_id, { complet, forme });
  }
  return libelles;
}

// A form named by the data: its full name when it holds the species' name,
// else the species' name followed by the form's ("Calyrex" where the French
// say "Sylveroy"), else the species' name with the label in parentheses.
// `null` when the data names nothing.
function nomDeForme(libelle, espece) {
  if (!libelle) return null;
  const { complet, forme } = libelle;
  if (complet && complet.includes(espece)) return complet;
  if (forme && forme.includes(espece)) return forme;
  if (complet && forme) return espece + " " + forme;
  return espece + " (" + (complet || forme) + ")";
}

// A form the data does not name, as the page names it: its slug with spaces.
function titreDeSlug(slug) {
  const texte = slug.replace(/-/g, " ");
  return texte.charAt(0).toUpperCase() + texte.slice(1);
}

function generation(numero, gens) {
  const g = gens.find((r) => numero >= r.min && numero <= r.max);
  return g ? g.gen : 0;
}

function nomsDesEspeces(table) {
  const fr = new Map();
  const en = new Map();
  for (const r of table("pokemon_species_names")) {
    if (r.local_language_id === FRANCAIS) fr.set(Number(r.pokemon_species_id), r.name);
    else if (r.local_language_id === ANGLAIS) en.set(Number(r.pokemon_species_id), r.name);
  }
  return { fr, en, parSlug: new Map(table("pokemon_species").map((r) => [r.identifier, Number(r.id)])) };
}

// The French name of an entry or a cosmetic form: the rule's where its words
// are the games' own, else the data's name of the form, else the rule's.
function nomFrancais(slug, libelle, especes, page) {
  const regle = resoudreNom(slug, especes.parSlug, especes.fr, page.SUFFIX_FR);
  if (regle.espece === null || parLaRegle(regle.suite)) return { regle, nom: regle.nom, duDonne: false };
  const donne = nomDeForme(libelle, regle.base);
  return { regle, nom: donne || regle.nom, duDonne: Boolean(donne) };
}

function lireEntrees(table, page) {
  const especes = nomsDesEspeces(table);
  const libelles = libellesDesFormes(table);
  // An entry's form: the default one, else the one of the entry's own slug
  // (some forms of the data have no default).
  const formeParPokemon = new Map();
  for (const r of table("pokemon_forms")) {
    const id = Number(r.pokemon_id);
    if (r.is_default === "1" || !formeParPokemon.has(id)) formeParPokemon.set(id, r.id);
  }
  const pokemon = table("pokemon").slice().sort((a, b) => a.id - b.id);
  const entrees = pokemon.map((r) => {
    const id = Number(r.id);
    const francais = nomFrancais(r.identifier, libelles.fr.get(formeParPokemon.get(id)), especes, page);
    const anglais = resoudreNom(r.identifier, especes.parSlug, especes.en, {});
    const speciesId = francais.regle.espece !== null ? francais.regle.espece : id;
    if (speciesId !== Number(r.species_id)) {
      throw new ErreurDonnees("espèce ambiguë pour " + r.identifier + " : " + speciesId + " au lieu de " + r.species_id);
    }
    return {
      id, speciesId, name: r.identifier, display: francais.nom, displayEn: anglais.nom,
      gen: generation(speciesId, page.GEN_RANGES), regle: francais.duDonne ? francais.regle.nom : null
    };
  });
  return departager(table, entrees).map(({ regle, ...e }) => e);
}

// Entries that share the data's name (Zygarde 10 % and its Power Construct
// form): the shortest slug keeps it, each other adds the French name of the
// ability the first lacks ("Zygarde Forme 10 % (Rassemblement)"), or takes
// the rule's name when their abilities are the same.
function departager(table, entrees) {
  const parNom = new Map();
  for (const e of entrees) if (e.regle) parNom.set(e.display, (parNom.get(e.display) || []).concat(e));
  const talents = new Map();
  for (const r of table("pokemon_abilities").slice().sort((a, b) => a.slot - b.slot)) {
    talents.set(Number(r.pokemon_id), (talents.get(Number(r.pokemon_id)) || []).concat(r.ability_id));
  }
  const nomsTalents = noms(table("ability_names"), "ability_id", "local_language_id", "name");
  const renommes = new Map();
  for (const groupe of parNom.values()) {
    if (groupe.length < 2) continue;
    const [garde, ...autres] = groupe.slice().sort((a, b) => a.name.length - b.name.length || a.id - b.id);
    const siens = talents.get(garde.id) || [];
    for (const e of autres) {
      const propre = (talents.get(e.id) || []).find((t) => !siens.includes(t));
      const nom = propre && nomsTalents.get(propre) && nomsTalents.get(propre).fr;
      renommes.set(e.id, nom ? e.display + " (" + nom + ")" : e.regle);
    }
  }
  return entrees.map((e) => (renommes.has(e.id) ? { ...e, display: renommes.get(e.id) } : e));
}

// Cosmetic forms and visible female variants, built as the page builds them
// when it has no reserve.
function lireFormes(table, entrees, page) {
  const parId = new Map(entrees.map((e) => [e.id, e]));
  const slugs = new Set(entrees.map((e) => e.name));
  const especes = nomsDesEspeces(table);
  const libelles = libellesDesFormes(table);
  const copie = (base, name, display, displayEn) => ({
    id: base.id, speciesId: base.speciesId, name, display, displayEn, gen: base.gen, spriteOnly: true
  });

  const cosmetiques = [];
  const formes = table("pokemon_forms").slice().sort((a, b) => a.id - b.id);
  for (const r of formes) {
    if (r.is_default === "1" || r.is_battle_only === "1") continue;
    if (r.identifier.startsWith("scatterbug-") || r.identifier.startsWith("spewpa-")) continue;
    if (slugs.has(r.identifier)) continue;
    const base = parId.get(Number(r.pokemon_id));
    if (!base) continue;
    const anglais = nomDeForme(libelles.en.get(r.id), base.displayEn.split(" (")[0]) ||
      titreDeSlug(r.identifier);
    cosmetiques.push(copie(base, r.identifier, nomFrancais(r.identifier, libelles.fr.get(r.id), especes, page).nom, anglais));
  }

  const femelles = [];
  const differentes = new Set(table("pokemon_species")
    .filter((r) => r.has_gender_differences === "1").map((r) => Number(r.id)));
  for (const e of entrees) {
    if (!differentes.has(e.speciesId) || e.id !== e.speciesId || e.name.endsWith("-male")) continue;
    femelles.push(copie(e, e.name + "-female", e.display + " ♀", (e.displayEn || e.display) + " ♀"));
  }
  return cosmetiques.concat(femelles);
}

function lireTypes(table, entrees) {
  const types = new Map();
  const rangees = table("pokemon_types").slice().sort((a, b) => a.pokemon_id - b.pokemon_id || a.slot - b.slot);
  for (const r of rangees) {
    const id = Number(r.pokemon_id);
    if (!types.has(id)) types.set(id, []);
    types.get(id).push(Number(r.type_id));
  }
  return entrees.map((e) => [e.id, types.get(e.id) || []]);
}

// The types an entry had in an older game, by game key: the data gives them
// up to a generation (Clefairy was Normal until the fifth). Only what differs
// from today's types.
function lireTypesAnciens(table, entrees, page) {
  const groupes = new Map(table("version_groups").map((r) => [r.id, Number(r.generation_id)]));
  const generationDeVersion = new Map(table("versions").map((r) => [r.identifier, groupes.get(r.version_group_id)]));
  const passes = new Map();
  for (const r of table("pokemon_types_past").slice().sort((a, b) => a.generation_id - b.generation_id || a.slot - b.slot)) {
    const id = Number(r.pokemon_id);
    if (!passes.has(id)) passes.set(id, new Map());
    const parGeneration = passes.get(id);
    const g = Number(r.generation_id);
    if (!parGeneration.has(g)) parGeneration.set(g, []);
    parGeneration.get(g).push(Number(r.type_id));
  }
  const connues = new Set(entrees.map((e) => e.id));
  const parJeu = {};
  for (const jeu of page.GAMES) {
    const generations = (jeu.versions || []).map((v) => generationDeVersion.get(v)).filter(Boolean);
    if (!generations.length) continue;
    const generation = Math.min(...generations);
    const types = {};
    for (const [id, parGeneration] of passes) {
      if (!connues.has(id)) continue;
      const jusqua = [...parGeneration.keys()].filter((g) => g >= generation).sort(parId)[0];
      if (jusqua !== undefined) types[id] = parGeneration.get(jusqua);
    }
    if (Object.keys(types).length) parJeu[jeu.key] = types;
  }
  return parJeu;
}

// The Pokédex that the catalogue uses, in catalogue order.
function dexDuCatalogue(games) {
  const noms = [];
  for (const g of games) {
    for (const variante of [g.regional, g.second]) {
      for (const nom of (variante && variante.dexes) || []) if (!noms.includes(nom)) noms.push(nom);
    }
  }
  return noms;
}

function lireDex(table, nomsDex) {
  const idParNom = new Map(table("pokedexes").map((r) => [r.identifier, r.id]));
  const dex = {};
  for (const nom of nomsDex) {
    const id = idParNom.get(nom);
    if (id === undefined) throw new ErreurDonnees("Pokédex « " + nom + " » absent de pokedexes.csv");
    dex[nom] = table("pokemon_dex_numbers")
      .filter((r) => r.pokedex_id === id)
      .map((r) => [Number(r.species_id), Number(r.pokedex_number)])
      .sort((a, b) => a[1] - b[1] || a[0] - b[0]);
  }
  return dex;
}

function lireDispo(table, nomsDex, dex) {
  const idParNom = new Map(table("pokedexes").map((r) => [r.identifier, r.id]));
  const slugGroupe = new Map(table("version_groups").map((r) => [r.id, r.identifier]));
  const groupesDuDex = new Map();
  for (const r of table("pokedex_version_groups").slice().sort((a, b) => a.version_group_id - b.version_group_id)) {
    if (!groupesDuDex.has(r.pokedex_id)) groupesDuDex.set(r.pokedex_id, []);
    groupesDuDex.get(r.pokedex_id).push(slugGroupe.get(r.version_group_id));
  }
  const parEspece = new Map(table("pokemon_species").map((r) => [Number(r.id), []]));
  for (const nom of nomsDex) {
    const groupes = groupesDuDex.get(idParNom.get(nom)) || [];
    for (const [espece] of dex[nom]) {
      const liste = parEspece.get(espece);
      if (!liste) continue;
      for (const g of groupes) if (g && !liste.includes(g)) liste.push(g);
    }
  }
  return [...parEspece.entries()].sort((a, b) => a[0] - b[0]);
}

// Effect texts carry links written "[label]{kind:slug}": keep the label, or
// the slug when the label is empty. Some in-game texts keep their line
// breaks as a backslash followed by "n".
function texteSimple(texte) {
  return (texte || "")
    .replace(/\[([^\]]*)\]\{[^:}]*:([^}]*)\}/g, (_, libelle, slug) => libelle || slug.replace(/-/g, " "))
    .replace(/\u00ad/g, "")
    .replace(/\\n/g, " ")
    .replace(/\s+/g, " ")
    .trim();
}

function lireTalents(table) {
  const nomsTalents = noms(table("ability_names"), "ability_id", "local_language_id", "name");
  const effets = new Map();
  for (const r of table("ability_prose")) {
    const texte = texteSimple(r.short_effect);
    if (!texte) continue;
    const e = effets.get(r.ability_id) || {};
    if (r.local_language_id === FRANCAIS) e.fr = texte;
    else if (r.local_language_id === ANGLAIS) e.en = texte;
    effets.set(r.ability_id, e);
  }
  // The newest in-game text, French first.
  const jeux = new Map();
  for (const r of table("ability_flavor_text")) {
    if (r.language_id !== FRANCAIS && r.language_id !== ANGLAIS) continue;
    const j = jeux.get(r.ability_id) || {};
    const cle = r.language_id === FRANCAIS ? "fr" : "en";
    const groupe = Number(r.version_group_id);
    if (!j[cle] || groupe >= j[cle].groupe) j[cle] = { groupe, texte: texteSimple(r.flavor_text) };
    jeux.set(r.ability_id, j);
  }
  const principaux = new Set(table("abilities").filter((r) => r.is_main_series === "1").map((r) => r.id));
  // Two abilities of Legends Z-A have no French name, and a few no French text,
  // in any source: the page must not show their English as the games' French.
  const nommes = new Set(table("ability_names").filter((r) => r.local_language_id === FRANCAIS).map((r) => r.ability_id));
  const talents = {};
  for (const [id, nom] of nomsTalents) {
    if (!principaux.has(id)) continue;
    const effet = effets.get(id) || {};
    const jeu = jeux.get(id) || {};
    talents[id] = {
      fr: nommes.has(id) ? nom.fr : null, en: nom.en,
      effet: effet.fr || effet.en || null,
      jeu: (jeu.fr && jeu.fr.texte) || null
    };
  }
  return talents;
}

// One row per version, place, method and level range. A slot listed once per
// area or per condition (time of day, season) is counted once; the rate is
// the best area's total.
function lireRencontres(table) {
  const lieuDeZone = new Map(table("location_areas").map((r) => [r.id, r.location_id]));
  const creneaux = new Map(table("encounter_slots").map((r) => [r.id, r]));
  const groupes = new Map();
  for (const r of table("encounters")) {
    const creneau = creneaux.get(r.encounter_slot_id);
    const lieu = lieuDeZone.get(r.location_area_id);
    if (!creneau || lieu === undefined) continue;
    const cle = [r.pokemon_id, r.version_id, lieu, creneau.encounter_method_id, r.min_level, r.max_level].join(",");
    if (!groupes.has(cle)) groupes.set(cle, new Map());
    const zones = groupes.get(cle);
    if (!zones.has(r.location_area_id)) zones.set(r.location_area_id, new Map());
    zones.get(r.location_area_id).set(creneau.id, Number(creneau.rarity) || 0);
  }
  const parPokemon = new Map();
  for (const [cle, zones] of groupes) {
    const [pokemon, version, lieu, methode, min, max] = cle.split(",");
    let taux = 0;
    for (const creneauxZone of zones.values()) {
      let somme = 0;
      for (const t of creneauxZone.values()) somme += t;
      taux = Math.max(taux, somme);
    }
    const id = Number(pokemon);
    if (!parPokemon.has(id)) parPokemon.set(id, []);
    parPokemon.get(id).push([Number(version), Number(lieu), Number(methode), entier(min), entier(max), Math.min(100, taux)]);
  }
  for (const lignes of parPokemon.values()) {
    lignes.sort((a, b) => a[0] - b[0] || a[1] - b[1] || a[2] - b[2] || a[3] - b[3] || a[4] - b[4]);
  }
  return parPokemon;
}

// The forms no egg gives, and why: a battle form (`combat`, Megas and
// Gigantamax among them), a form another one takes (`change`: costume
// Pikachu from Cosplay Pikachu, Rotom's appliances), or one met only at fixed
// encounters and gifts (`evenement`, with their generations: the caps of
// Pikachu, Bloodmoon Ursaluna). `de`: the entry that takes the form.
// `sansAvant`: the form has no step though its species has one. A form met in
// the wild as such (Oricorio's styles) is a mother's form that her eggs keep.
const OEUF_INCONNU = 15;

function formesSansOeuf(table, entrees, simulateur, rencontres) {
  const enCombat = new Set(table("pokemon_forms").filter((r) => r.is_battle_only === "1").map((r) => Number(r.pokemon_id)));
  const parId = new Map();
  const retenir = (id, entree) => {
    if (!parId.has(id)) parId.set(id, entree);
  };
  for (const r of table("pokemon_species")) retenir(r.identifier.replace(/[^a-z0-9]/g, ""), Number(r.id));
  // Galarian Darmanitan is "darmanitan-galar-standard" here, "darmanitangalar" there.
  for (const e of entrees) for (const id of [...idsDuSimulateur(e.name), ...idsDuSimulateur(e.name.replace(/-[a-z]+$/, ""))]) retenir(id, e.id);
  // Its events' generations and those of its recorded encounters (Own Tempo Rockruff's raids).
  const generationDuGroupe = new Map(table("version_groups").map((g) => [g.id, Number(g.generation_id)]));
  const generationDeVersion = new Map(table("versions").map((v) => [Number(v.id), generationDuGroupe.get(v.version_group_id)]));
  const generationsDeLaForme = (evenements, lignes) =>
    [...new Set([...evenements, ...(lignes || []).map((r) => generationDeVersion.get(Number(r[0])))].filter(Boolean))].sort((a, b) => a - b);
  const resultat = new Map();
  for (const e of entrees) {
    if (e.id === e.speciesId) continue;
    const sd = idsDuSimulateur(e.name).map((id) => simulateur.get(id)).find(Boolean) || null;
    const de = sd ? parId.get(sd.combat || sd.change) || e.speciesId : e.speciesId;
    let sansOeuf = null;
    if (enCombat.has(e.id) || (sd && sd.combat)) sansOeuf = { comment: "combat", de };
    else if (sd && sd.change && !rencontres.has(e.id)) sansOeuf = { comment: "change", de };
    else if (sd && sd.evenement) sansOeuf = { comment: "evenement", generations: generationsDeLaForme(sd.evenement, rencontres.get(e.id)) };
    resultat.set(e.id, {
      sansOeuf, sansAvant: Boolean(sd && sd.sansAvant) && !enCombat.has(e.id) && !sd.combat,
      nePondPas: Boolean(sd && sd.nePondPas)
    });
  }
  return resultat;
}

function lireFiches(table, entrees, page, simulateur) {
  const especes = new Map(table("pokemon_species").map((r) => [Number(r.id), r]));
  const pokemon = new Map(table("pokemon").map((r) => [Number(r.id), r]));
  const stats = new Map();
  for (const r of table("pokemon_stats")) {
    const id = Number(r.pokemon_id);
    if (!stats.has(id)) stats.set(id, { base: [0, 0, 0, 0, 0, 0], effort: [0, 0, 0, 0, 0, 0] });
    const rang = Number(r.stat_id) - 1;
    if (rang < 0 || rang > 5) continue;
    stats.get(id).base[rang] = Number(r.base_stat);
    stats.get(id).effort[rang] = Number(r.effort);
  }
  const oeufs = new Map();
  for (const r of table("pokemon_egg_groups").slice().sort((a, b) => a.egg_group_id - b.egg_group_id)) {
    const k = Number(r.species_id);
    if (!oeufs.has(k)) oeufs.set(k, []);
    oeufs.get(k).push(Number(r.egg_group_id));
  }
  const talents = new Map();
  for (const r of table("pokemon_abilities").slice().sort((a, b) => a.slot - b.slot)) {
    const k = Number(r.pokemon_id);
    if (!talents.has(k)) talents.set(k, []);
    talents.get(k).push([Number(r.ability_id), r.is_hidden === "1" ? 1 : 0]);
  }
  const evolutions = lireEvolutions(table, page);
  const rencontres = lireRencontres(table);
  const sansOeuf = formesSansOeuf(table, entrees, simulateur, rencontres);

  const fiches = {};
  for (const e of entrees) {
    const p = pokemon.get(e.id);
    const s = especes.get(e.speciesId);
    const st = stats.get(e.id);
    const effort = st && st.effort.some((v) => v) ? st.effort : null;
    fiches[e.id] = {
      stats: st ? st.base : null,
      effort,
      // The data's groups are the species'; a costume Pikachu lays no egg.
      oeufs: (sansOeuf.get(e.id) || {}).nePondPas ? [OEUF_INCONNU] : oeufs.get(e.speciesId) || [],
      genre: entier(s.gender_rate),
      lignee: entier(s.evolution_chain_id),
      talents: talents.get(e.id) || [],
      capture: entier(s.capture_rate),
      taille: entier(p.height),
      poids: entier(p.weight),
      eclosion: entier(s.hatch_counter),
      bonheur: entier(s.base_happiness),
      courbe: entier(s.growth_rate_id),
      // Bloodmoon Ursaluna is no Ursaring grown up: a form with no step before it takes none.
      ...(FORMES_D_UN_SEUL_JEU.test(e.name) || (sansOeuf.get(e.id) || {}).sansAvant ? { evo: null }
        : evolutions.etapesDeLEntree(s, e)),
      // Rows as one text: the page keeps every record for its life, and sixty thousand
      // small arrays cost it six times the memory (read by rencontresDeFiche).
      obt: (rencontres.get(e.id) || []).map((r) => r.map((x) => (x === null ? "" : x)).join(",")).join(";")
    };
    const sans = (sansOeuf.get(e.id) || {}).sansOeuf;
    if (sans) fiches[e.id].sansOeuf = sans;
  }
  return { fiches, evos: evolutions.parEspece };
}

function lireDico(table, evos) {
  const utilises = { objets: new Set(), attaques: new Set() };
  for (const liste of evos.values()) {
    for (const r of liste) {
      if (r.trigger_item_id) utilises.objets.add(r.trigger_item_id);
      if (r.held_item_id) utilises.objets.add(r.held_item_id);
      if (r.known_move_id) utilises.attaques.add(r.known_move_id);
      if (r.used_move_id) utilises.attaques.add(r.used_move_id);
    }
  }
  // The incense a parent of a line holds for its egg to hatch the line's baby (Marill's Sea Incense).
  const encens = {};
  for (const r of table("evolution_chains")) {
    if (!r.baby_trigger_item_id) continue;
    encens[r.id] = Number(r.baby_trigger_item_id);
    utilises.objets.add(r.baby_trigger_item_id);
  }
  const slugVersion = new Map(table("versions").map((r) => [r.id, r.identifier]));
  const versions = {};
  for (const [id, nom] of nomsDesVersions(table)) {
    if (slugVersion.has(id)) versions[id] = { slug: slugVersion.get(id), fr: nom.fr, en: nom.en };
  }
  return {
    talents: lireTalents(table),
    lieux: enObjet(nomsDesLieux(table)),
    methodes: enObjet(nomsDesMethodes(table)),
    versions,
    declencheurs: enObjet(noms(table("evolution_trigger_prose"), "evolution_trigger_id", "local_language_id", "name")),
    objets: enObjet(enFrancais(noms(table("item_names"), "item_id", "local_language_id", "name"), OBJETS_FR), (k) => utilises.objets.has(k)),
    attaques: enObjet(noms(table("move_names"), "move_id", "local_language_id", "name"), (k) => utilises.attaques.has(k)),
    encens,
    regions: enObjet(noms(table("region_names"), "region_id", "local_language_id", "name")),
    oeufs: enObjet(noms(table("egg_group_prose"), "egg_group_id", "local_language_id", "name")),
    courbes: enObjet(noms(table("growth_rate_prose"), "growth_rate_id", "local_language_id", "name"))
  };
}

const ENTETE_RESERVE =
  "// Embedded reserve: entries, types, forms, availability, Pokedex orders\n" +
  "// and evolution lines, so that the page shows complete dexes without a\n" +
  "// network; its sheet records are in donnees-fiches.js.\n" +
  "// Generated by tools/generer-donnees.js from the public Pokemon data API's\n" +
  "// CSV files; do not edit by hand. ASCII only, accents escaped.\n";

const ENTETE_FICHES =
  "// Sheet records of the embedded reserve: stats, abilities, breeding,\n" +
  "// evolutions and encounters of each species and form, with their words.\n" +
  "// Loaded after the home's first frame or when a sheet asks (chargerFiches);\n" +
  "// read as DONNEES_EMBARQUEES.fiches.\n" +
  "// Generated by tools/generer-donnees.js from the public Pokemon data API's\n" +
  "// CSV files; do not edit by hand. ASCII only, accents escaped.\n";

// The sheet records are four fifths of the reserve and no first screen reads
// them: they travel in a module of their own, fetched and parsed after the
// home's first frame. The reserve's `fiches` is that module's value once it
// has run (undefined before), then a plain property; a write replaces it.
const FICHES_DIFFEREES =
  "// fiches: the records of donnees-fiches.js, once that module has run.\n" +
  "(function () {\n" +
  "  const poser = (valeur) => {\n" +
  "    Object.defineProperty(DONNEES_EMBARQUEES, \"fiches\", { value: valeur, writable: true, enumerable: true, configurable: true });\n" +
  "    return valeur;\n" +
  "  };\n" +
  "  Object.defineProperty(DONNEES_EMBARQUEES, \"fiches\", {\n" +
  "    get: () => (typeof DONNEES_FICHES !== \"undefined\" ? poser(DONNEES_FICHES) : undefined),\n" +
  "    set: poser, enumerable: true, configurable: true\n" +
  "  });\n" +
  "})();\n";

const PROFONDEURS_RESERVE = { entrees: 1, types: 1, typesAnciens: 1, formes: 1, dispo: 1, dex: 1, fiches: { dico: 2, especes: 1 } };

function ecrirePartie(valeur, profondeur, retrait) {
  if (typeof profondeur === "number") return ecrireValeur(valeur, profondeur, retrait);
  const interieur = retrait + "  ";
  return "{\n" + Object.keys(profondeur).map((k) =>
    interieur + JSON.stringify(k) + ": " + ecrirePartie(valeur[k], profondeur[k], interieur)).join(",\n") + "\n" + retrait + "}";
}

// The reserve without its sheet records, which ecrireFiches writes.
function ecrireReserve(reserve) {
  const parties = Object.keys(reserve).filter((k) => k !== "fiches").map((k) =>
    "  " + JSON.stringify(k) + ": " + ecrirePartie(reserve[k], PROFONDEURS_RESERVE[k] || 0, "  "));
  const json = "{\n" + parties.join(",\n") + "\n}";
  return enAscii(ENTETE_RESERVE + "const DONNEES_EMBARQUEES = " + lectureDeJson(json) + ";\n" + FICHES_DIFFEREES);
}

function ecrireFiches(fiches) {
  return enAscii(ENTETE_FICHES + "const DONNEES_FICHES = " +
    lectureDeJson(ecrirePartie(fiches, PROFONDEURS_RESERVE.fiches, "")) + ";\n");
}


// The regional forms that some games hold; any other game holds those its
// version admits. The rest follows from the data: a form belongs to a game
// when its species is in the game's Pokédex and it was introduced no later
// than the game, Megas and Gigantamax only where the game has them.
const REGIONS_DES_JEUX = {
  frlg: [], letsgo: ["alola"], swsh: ["alola", "galar"], bdsp: [], pla: ["hisui"],
  sv: ["alola", "galar", "hisui", "paldea"], za: ["alola", "galar", "hisui", "paldea"]
};
const REGIONS = ["alola", "galar", "hisui", "paldea"];
// Event forms that stay in the game that introduced them: given, never
// reached by an evolution.
const FORMES_D_UN_SEUL_JEU = /^pikachu-(rock-star|belle|pop-star|phd|libre|cosplay|starter|[a-z]+-cap)$|^eevee-starter$|^pichu-spiky-eared$/;

function lireFormesParJeu(table, page, dex) {
  const pokemon = new Map(table("pokemon").map((r) => [r.id, r]));
  const groupes = new Map(table("version_groups").map((r) => [r.id, r]));
  const formes = table("pokemon_forms").slice().sort((a, b) => a.order - b.order || a.id - b.id);
  const { jeux: groupesDesJeux } = lireGroupesDesJeux(table, page.GAMES);
  for (const cle of Object.keys(REGIONS_DES_JEUX)) {
    if (!page.GAMES.some((g) => g.key === cle)) throw new ErreurDonnees("jeu « " + cle + " » absent du catalogue");
  }
  // Version group → the pokemon ids that learn a move there, read once.
  let parGroupe = null;
  const apprenants = (groupe) => {
    if (!parGroupe) {
      parGroupe = new Map();
      for (const r of table("pokemon_moves")) {
        if (!parGroupe.has(r.version_group_id)) parGroupe.set(r.version_group_id, new Set());
        parGroupe.get(r.version_group_id).add(r.pokemon_id);
      }
    }
    return parGroupe.get(groupe) || new Set();
  };
  const resultat = {};
  for (const jeu of page.GAMES) {
    const cle = jeu.key;
    const regions = REGIONS_DES_JEUX[cle] || REGIONS;
    const variante = jeu.second || jeu.regional;
    const especes = new Set(variante.upTo
      ? Array.from({ length: variante.upTo }, (_, i) => i + 1)
      : variante.dexes.flatMap((nom) => dex[nom].map(([espece]) => espece)));
    const { groupes: groupesDuJeu, rang } = groupesDesJeux.get(cle);
    // A game outside the data's versions (Cobblemon) holds every form a
    // Pokémon keeps out of battle.
    const horsVersions = jeu.versions.length === 0;
    if (!groupesDuJeu.size && !horsVersions) {
      throw new ErreurDonnees("versions de « " + cle + " » absentes de versions.csv");
    }
    const rangDuJeu = horsVersions ? Infinity : rang;
    const slugs = [];
    for (const f of formes) {
      const p = pokemon.get(f.pokemon_id);
      const groupe = groupes.get(f.introduced_in_version_group_id);
      if (!p || !groupe || !especes.has(Number(p.species_id))) continue;
      if (Number(groupe.order) > rangDuJeu) continue;
      const slug = f.is_default === "1" ? p.identifier : f.identifier;
      const region = slug.endsWith("-cap") ? null : slug.split("-").slice(1).find((m) => REGIONS.includes(m));
      const mega = f.is_mega === "1" || /-mega(-|$)|-primal$/.test(slug);
      if (mega && !jeu.mega) continue;
      if (/-gmax$/.test(slug) && !jeu.gmax) continue;
      if (/-totem(-|$)/.test(slug)) continue;
      if (horsVersions && f.is_battle_only === "1") continue;
      if (region && !regions.includes(region)) continue;
      if (FORMES_D_UN_SEUL_JEU.test(slug) && !groupesDuJeu.has(f.introduced_in_version_group_id)) continue;
      if (!slugs.some((x) => x.slug === slug)) {
        slugs.push({ slug, pokemon: p.id, espece: Number(p.species_id), base: p.id === p.species_id, region });
      }
    }
    // A game of one region without a table row (Sun/Moon) holds that
    // region's form in place of the base one.
    const parLaRegion = REGIONS_DES_JEUX[cle] || !REGIONS.includes(jeu.region) ? new Set()
      : new Set(slugs.filter((x) => x.region === jeu.region).map((x) => x.espece));
    // Where the data has the game's learnsets, a regional form that learns
    // there beside a base form that does not is the only one the game holds
    // (Legends Arceus: Hisuian Growlithe alone, but both Sneasel).
    const apprend = (x) => [...groupesDuJeu].some((g) => apprenants(g).has(x.pokemon));
    const remplacees = new Set(slugs.filter((x) => x.region && apprend(x)).map((x) => x.espece));
    const absente = (x) => x.base && remplacees.has(x.espece) && !apprend(x);
    resultat[cle] = slugs.filter((x) => !(x.base && parLaRegion.has(x.espece)) && !absente(x)).map((x) => x.slug).join(" ");
  }
  return resultat;
}

const DEBUT_FORMES = "// <formes-par-jeu>\n";
const FIN_FORMES = "// </formes-par-jeu>\n";

function remplacerFormesParJeu(texte, formes) {
  const debut = texte.indexOf(DEBUT_FORMES);
  const fin = texte.indexOf(FIN_FORMES);
  if (debut < 0 || fin < debut) throw new ErreurDonnees("donnees.js n'a pas de place pour les formes par jeu");
  const corps = "const GAME_FORMS_RAW = {\n" + Object.entries(formes)
    .map(([cle, liste]) => "  " + cle + ": " + JSON.stringify(liste)).join(",\n") + "\n};\n";
  return texte.slice(0, debut + DEBUT_FORMES.length) + corps + texte.slice(fin);
}

// Each species' evolution line, from its sheet record: the home counts the
// lines at start without parsing the sheets.
function lireLignees(entrees, fiches) {
  const lignees = {};
  for (const e of entrees) {
    const fiche = e.id === e.speciesId ? fiches[e.id] : null;
    if (fiche && fiche.lignee != null) lignees[e.id] = fiche.lignee;
  }
  return lignees;
}

function construireReserve(table, page, simulateur) {
  const entrees = lireEntrees(table, page);
  const nomsDex = dexDuCatalogue(page.GAMES);
  const dex = lireDex(table, nomsDex);
  const { fiches, evos } = lireFiches(table, entrees, page, simulateur);
  const reserve = {
    genereLe: "",
    entrees,
    types: lireTypes(table, entrees),
    typesAnciens: lireTypesAnciens(table, entrees, page),
    formes: lireFormes(table, entrees, page),
    dispo: lireDispo(table, nomsDex, dex),
    dex,
    lignees: lireLignees(entrees, fiches),
    fiches: { dico: lireDico(table, evos), especes: fiches }
  };
  return { reserve, formesParJeu: lireFormesParJeu(table, page, dex) };
}

// ---------------------------------------------------------------------------
// Battle data of combat.js: the natures and the names of the held items the
// damage calculator knows, written between two markers of that script.

// The menu order players know: the five neutral natures, then by the stat
// raised (Atk, Def, Atk Spé, Def Spé, Spd), each with the stat lowered.
// Pairs are stat indexes (0 HP … 5 Speed); a neutral nature raises and
// lowers the same stat.
const ORDRE_NATURES = [
  [1, 1], [2, 2], [5, 5], [3, 3], [4, 4],
  [1, 2], [1, 5], [1, 3], [1, 4],
  [2, 1], [2, 5], [2, 3], [2, 4],
  [3, 1], [3, 2], [3, 5], [3, 4],
  [4, 1], [4, 2], [4, 3], [4, 5],
  [5, 1], [5, 2], [5, 3], [5, 4]
];

// Item ids of the public data: choice-band, choice-specs, life-orb,
// expert-belt, light-ball, assault-vest, eviolite.
const OBJETS_DE_COMBAT = {
  bandeau: "197", mouchoir: "274", orbevie: "247", ceinture: "245", baton: "213", veste: "683", evoluroc: "581"
};

function lireNatures(table) {
  const nomsFr = new Map(table("nature_names").filter((r) => r.local_language_id === FRANCAIS)
    .map((r) => [r.nature_id, r.name]));
  const parEffet = new Map(table("natures").map((r) =>
    [(Number(r.increased_stat_id) - 1) + ">" + (Number(r.decreased_stat_id) - 1), r]));
  return ORDRE_NATURES.map(([plus, moins]) => {
    const r = parEffet.get(plus + ">" + moins);
    if (!r) throw new ErreurDonnees("natures.csv n'a pas de nature +" + plus + " / −" + moins);
    const nom = nomsFr.get(r.id);
    if (!nom) throw new ErreurDonnees("nature_names.csv n'a pas de nom français pour la nature " + r.identifier);
    const neutre = plus === moins;
    return { cle: r.identifier, nom, plus: neutre ? null : plus, moins: neutre ? null : moins };
  });
}

function lireNomsObjets(table) {
  const nomsFr = new Map(table("item_names").filter((r) => r.local_language_id === FRANCAIS)
    .map((r) => [r.item_id, r.name]));
  const noms = {};
  for (const [cle, id] of Object.entries(OBJETS_DE_COMBAT)) {
    if (!nomsFr.has(id)) throw new ErreurDonnees("item_names.csv n'a pas de nom français pour l'objet " + id);
    noms[cle] = nomsFr.get(id);
  }
  return noms;
}

const DEBUT_COMBAT = "// <donnees-de-combat>\n";
const FIN_COMBAT = "// </donnees-de-combat>\n";

function remplacerDonneesDeCombat(texte, natures, nomsObjets) {
  const debut = texte.indexOf(DEBUT_COMBAT);
  const fin = texte.indexOf(FIN_COMBAT);
  if (debut < 0 || fin < debut) throw new ErreurDonnees("combat.js n'a pas de place pour les natures");
  const retrait = texte.slice(texte.lastIndexOf("\n", debut) + 1, debut);
  const ligne = (n) => retrait + "  { cle: " + JSON.stringify(n.cle) + ", nom: " + JSON.stringify(n.nom) +
    ", plus: " + n.plus + ", moins: " + n.moins + " }";
  const objets = Object.entries(nomsObjets).map(([cle, nom]) => cle + ": " + JSON.stringify(nom)).join(", ");
  const corps = retrait + "const NATURES = Object.freeze([\n" + natures.map(ligne).join(",\n") + "\n" + retrait + "]);\n" +
    retrait + "const NOMS_OBJETS = Object.freeze({ " + objets + " });\n" + retrait;
  return texte.slice(0, debut + DEBUT_COMBAT.length) + corps + texte.slice(fin);
}

// A js folder without the battle module has no place for its data.
function donneesDeCombat(table, dossierJs) {
  const fichier = path.join(dossierJs, "combat.js");
  const texte = lireSiPresent(fichier);
  if (texte === null) return null;
  const natures = lireNatures(table);
  const nomsObjets = lireNomsObjets(table);
  return { fichier, texte: remplacerDonneesDeCombat(texte, natures, nomsObjets), natures, nomsObjets };
}

function genererDonneesDeCombat(dossierCsv, dossierJs) {
  const combat = donneesDeCombat(ouvrirDossier(dossierCsv), dossierJs);
  if (combat) ecrireAtomique(combat.fichier, combat.texte);
  return combat;
}

// The source folders of a data folder, each checked before anything is read.
const SOURCES = { csv: "pokeapi-csv", za: "za-textport", cobblemon: "cobblemon", distributions: "distributions", verrous: "shiny-locks" };

function dossiersSources(racine) {
  if (!racine || !fs.existsSync(racine) || !fs.statSync(racine).isDirectory()) {
    throw new ErreurDonnees("dossier des données introuvable : " + racine);
  }
  const dossiers = {};
  for (const [cle, nom] of Object.entries(SOURCES)) {
    const dossier = path.join(racine, nom);
    if (!fs.existsSync(dossier) || !fs.statSync(dossier).isDirectory()) {
      throw new ErreurDonnees("dossier " + nom + "/ introuvable dans " + racine);
    }
    dossiers[cle] = dossier;
  }
  return dossiers;
}

// The large modules, each one constant (and, for the notices, the functions
// that read it).
const MODULES = [
  {
    fichier: "donnees-descriptions.js", nom: "DONNEES_DESCRIPTIONS", entete: ENTETE_DESCRIPTIONS, avant: FONCTIONS_DESCRIPTIONS,
    profondeurs: { especes: 1 }, construire: (s) => construireDescriptions(s.table, s.page, s.dossiers.za)
  },
  {
    fichier: "donnees-attaques.js", nom: "DONNEES_ATTAQUES", entete: ENTETE_ATTAQUES,
    profondeurs: { machines: 1, palettes: 1 }, construire: (s) => construireAttaques(s.table, s.dossiers.za)
  },
  {
    fichier: "donnees-lieux.js", nom: "DONNEES_LIEUX", entete: ENTETE_LIEUX,
    profondeurs: { categories: 0, mentions: 0, pokedexReleve: 0, nonReleves: 0, jeux: 2 }, construire: (s) => construireLieux(s.table, s.page, s.reserve)
  },
  {
    fichier: "donnees-cobblemon.js", nom: "DONNEES_COBBLEMON", entete: ENTETE_COBBLEMON,
    profondeurs: { genereLe: 0, source: 0, raretes: 0, contextes: 0, temps: 0, meteos: 0, notes: 0, famillesMod: 1, especes: 1 },
    construire: (s) => construireCobblemon(s.table, s.dossiers.cobblemon)
  }
];

async function generer(racine, dossierJs, options = {}) {
  const dossiers = dossiersSources(racine);
  const table = ouvrirDossier(dossiers.csv);
  const fichierDonnees = path.join(dossierJs, "donnees.js");
  const page = chargerDonneesPage(fichierDonnees);
  const maintenant = options.maintenant || new Date().toISOString();
  // Everything in memory first; only then the files, each through a rename.
  const { reserve, formesParJeu } = construireReserve(table, page, await lireFormesDuSimulateur());
  const sources = { table, page, dossiers, reserve };
  const ecritures = [
    [path.join(dossierJs, "donnees-embarquees.js"), ecrireReserve(reserve)],
    [path.join(dossierJs, "donnees-fiches.js"), ecrireFiches(reserve.fiches)]
  ];
  const modules = {};
  for (const m of MODULES) {
    modules[m.nom] = m.construire(sources);
    ecritures.push([path.join(dossierJs, m.fichier), ecrireModule(m.entete, m.nom, modules[m.nom], m.profondeurs, m.avant)]);
  }
  // The two small modules of the gift and shiny-lock pages, several constants each.
  const evenements = await lireEvenements();
  modules.cadeaux = construireCadeaux(table, page, dossiers.distributions);
  modules.verrous = construireVerrous(page, dossiers.verrous, evenements);
  ecritures.push([path.join(dossierJs, "donnees-cadeaux.js"), ecrireCadeaux(modules.cadeaux, ecrireValeur)]);
  ecritures.push([path.join(dossierJs, "donnees-verrous.js"), ecrireVerrous(modules.verrous, ecrireValeur)]);
  const donnees = remplacerFormesParJeu(fs.readFileSync(fichierDonnees, "utf8"), formesParJeu);
  const combat = donneesDeCombat(table, dossierJs);
  ecrireAtomique(fichierDonnees, donnees);
  for (const [fichier, texte] of ecritures) ecrireAtomique(fichier, dater(enAscii(texte), lireSiPresent(fichier), maintenant));
  if (combat) ecrireAtomique(combat.fichier, combat.texte);
  return { reserve, formesParJeu, modules };
}

function taille(octets) {
  return octets >= 1 << 20 ? (octets / (1 << 20)).toFixed(1) + " Mio" : Math.round(octets / 1024) + " Kio";
}

async function principal() {
  const [racine, dossierJs] = process.argv.slice(2);
  if (!racine) {
    console.error("usage : node tools/generer-donnees.js <dossier des données> [<dossier src/js>]");
    process.exit(2);
  }
  try {
    const js = dossierJs || path.join(__dirname, "..", "src", "js");
    const { reserve, formesParJeu, modules } = await generer(racine, js);
    console.log(reserve.entrees.length + " entrées, " + reserve.formes.length + " formes, " +
      Object.keys(reserve.dex).length + " Pokédex");
    console.log("formes par jeu : " + Object.entries(formesParJeu)
      .map(([cle, liste]) => cle + " " + liste.split(" ").length).join(", "));
    for (const m of MODULES) {
      const o = modules[m.nom];
      const compte = Object.keys(o).filter((k) => k !== "genereLe" && o[k] && typeof o[k] === "object")
        .map((k) => k + " " + Object.keys(o[k]).length).join(", ");
      console.log(m.fichier + " (" + taille(fs.statSync(path.join(js, m.fichier)).size) + ") : " + compte);
    }
    const { cadeaux, verrous } = modules;
    console.log("donnees-cadeaux.js (" + taille(fs.statSync(path.join(js, "donnees-cadeaux.js")).size) + ") : " +
      cadeaux.DISTRIBUTIONS.length + " distributions, " + cadeaux.DISTRIBUTIONS_TEXTES.length + " textes");
    console.log("donnees-verrous.js (" + taille(fs.statSync(path.join(js, "donnees-verrous.js")).size) + ") : " +
      verrous.VERROUS.length + " rencontres, " + verrous.REGLES_VERROU.length + " règles");
  } catch (e) {
    console.error(e instanceof ErreurDonnees ? "génération impossible : " + e.message : e);
    process.exit(1);
  }
}

if (require.main === module) principal();

module.exports = { generer, genererDonneesDeCombat, ecrireReserve, ecrireFiches, lireCsv, resoudreNom, ErreurDonnees };
