// Mystery Gift distributions of generations 4 to 9, one row per card of the
// public gallery, its language versions merged into one row.

"use strict";

const path = require("path");
const { ANGLAIS, FRANCAIS, ErreurDonnees, lireTableau, dictionnaire, lectureDeJson } = require("./commun");

const CATEGORIES = ["normal", "legendaire", "fabuleux"];
const CHROMA = ["non_applicable", "non_shiny", "shiny_possible", "shiny_garanti"];
// The gallery's game codes, per generation ("S" is Sun in the seventh, Scarlet in the ninth).
const CODES_JEUX = {
  4: { DP: ["dp"], D: ["dp"], P: ["dp"], Pt: ["pt"], HGSS: ["hgss"] },
  5: { BW: ["bw"], B: ["bw"], W: ["bw"], B2W2: ["b2w2"], B2: ["b2w2"], W2: ["b2w2"] },
  6: { XY: ["xy"], X: ["xy"], Y: ["xy"], ORAS: ["oras"], OR: ["oras"], AS: ["oras"] },
  7: { USUM: ["usum"], US: ["usum"], UM: ["usum"], SM: ["sm"], S: ["sm"], M: ["sm"], LGPE: ["letsgo"] },
  8: { SWSH: ["swsh"], SW: ["swsh"], SH: ["swsh"], BDSP: ["bdsp"], PLA: ["pla"] },
  9: { SV: ["sv"], S: ["sv"], V: ["sv"], ZA: ["za"] }
};
const LANGUES = {
  ENG: "anglais", FRE: "français", GER: "allemand", ITA: "italien", SPA: "espagnol", JPN: "japonais",
  KOR: "coréen", CHS: "chinois simplifié", CHT: "chinois traditionnel"
};
const SOURCE = "projectpokemon/EventsGallery";
// The data API's item categories of balls: special, standard, apricorn.
const CATEGORIES_BALLS = new Set(["33", "34", "39"]);
const METHODE = "Carte Cadeau Mystère";

// "DPPtHGSS" read longest code first.
function jeuxDuCode(gen, code) {
  const codes = CODES_JEUX[gen] || {};
  const connus = Object.keys(codes).sort((a, b) => b.length - a.length);
  const jeux = [];
  for (let reste = code; reste;) {
    const c = connus.find((k) => reste.startsWith(k));
    if (!c) return null;
    for (const j of codes[c]) if (!jeux.includes(j)) jeux.push(j);
    reste = reste.slice(c.length);
  }
  return jeux;
}

const replier = (t) => t.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase().trim();

// Each ball's French name, without the word "Ball" and folded, to the data
// API's item slug. The lowest item id wins: the Hisuian balls reuse the
// French names of the older ones.
function ballsDesObjets(table) {
  const slugs = new Map();
  for (const r of table("items")) if (CATEGORIES_BALLS.has(r.category_id)) slugs.set(r.id, r.identifier);
  const balls = {};
  const noms = table("item_names").filter((r) => r.local_language_id === FRANCAIS && slugs.has(r.item_id))
    .sort((a, b) => Number(a.item_id) - Number(b.item_id));
  for (const r of noms) {
    const cle = replier(r.name.replace(/[\s’']*Ball$/i, ""));
    if (cle && !Object.hasOwn(balls, cle)) balls[cle] = slugs.get(r.item_id);
  }
  return balls;
}

function construireCadeaux(table, page, dossier) {
  const fichier = path.join(dossier, "wondercards_index.tsv");
  const cartes = lireTableau(fichier, "\t", ["gen", "games", "card_id", "lang", "title_and_species"]);
  // English names, longest first, to find the species in a card's title.
  const fr = new Map();
  const en = [];
  for (const r of table("pokemon_species_names")) {
    if (r.local_language_id === FRANCAIS) fr.set(Number(r.pokemon_species_id), r.name);
    else if (r.local_language_id === ANGLAIS) en.push([r.name, Number(r.pokemon_species_id)]);
  }
  en.sort((a, b) => b[0].length - a[0].length);
  const echapper = (t) => t.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  const motifs = en.map(([nom, id]) => [new RegExp("(^|[^A-Za-z])" + echapper(nom) + "(?![A-Za-z])"), nom, id]);
  const espece = (titre) => {
    for (const [motif, nom, id] of motifs) if (motif.test(titre)) return { nom, id };
    return null;
  };

  const textes = dictionnaire();
  const lignes = new Map();
  cartes.forEach((c, i) => {
    const gen = Number(c.gen);
    const jeux = jeuxDuCode(gen, c.games);
    if (!gen || !jeux) throw new ErreurDonnees("wondercards_index.tsv : ligne " + (i + 2) + " illisible (génération « " + c.gen + " », jeux « " + c.games + " »)");
    const titre = c.title_and_species.trim();
    const trouve = espece(titre);
    // Cards of items carry no Pokémon.
    if (!trouve || /^Item /.test(titre)) return;
    // One card in several languages is one row, under its French title when there is one.
    const cle = [gen, c.games, c.card_id, trouve.id].join("|");
    if (!lignes.has(cle)) lignes.set(cle, { titre, gen, jeux, espece: trouve.id, nom: fr.get(trouve.id) || trouve.nom, langues: [] });
    const ligne = lignes.get(cle);
    if (c.lang === "FRE") ligne.titre = titre;
    const langue = LANGUES[c.lang] || c.lang;
    if (langue && !ligne.langues.includes(langue)) ligne.langues.push(langue);
  });

  const distributions = [];
  for (const l of lignes.values()) {
    const categorie = page.FABULEUX.has(l.espece) ? 2 : page.LEGENDAIRES.has(l.espece) ? 1 : 0;
    // A card holds one fixed specimen: shiny only when its title says so.
    const chroma = /\bShiny\b/i.test(l.titre) ? 3 : 1;
    const regions = l.langues.length ? textes.indice("Cartes en " + l.langues.join(", ")) : -1;
    distributions.push([l.nom, l.espece, l.gen, l.jeux, categorie, chroma, l.titre, textes.indice(METHODE), regions, "",
      textes.indice(SOURCE), l.espece, -1]);
  }
  return {
    DISTRIBUTIONS_CATEGORIES: CATEGORIES, DISTRIBUTIONS_CHROMA: CHROMA,
    DISTRIBUTIONS_TEXTES: textes.liste, DISTRIBUTIONS_DETAILS: [], DISTRIBUTIONS: distributions,
    BALLS_POKEAPI: ballsDesObjets(table)
  };
}

const ENTETE =
  "// Mystery Gift distributions. Generated by tools/generer-donnees.js from the\n" +
  "// public gallery's index of distribution cards; do not edit by hand. A row:\n" +
  "// [name, national number, generation, games, category, shiny, title, method,\n" +
  "// regions, period, source, form, detail]; texts by index, -1 for none.\n" +
  "// BALLS_POKEAPI: a ball's French name, folded and without \"Ball\", to the\n" +
  "// data API's item slug.\n";

// The two lists written one record a line are JSON text, which the page reads at start in half
// the time of the same literal.
const EN_LIGNES = new Set(["DISTRIBUTIONS", "DISTRIBUTIONS_TEXTES"]);
function ecrireCadeaux(c, ecrireValeur) {
  return ENTETE + "const CADEAUX_GENERES = { \"genereLe\": \"\" };\n\n" + Object.entries(c).map(([nom, valeur]) =>
    "const " + nom + " = " + (EN_LIGNES.has(nom) ? lectureDeJson(ecrireValeur(valeur, 1, "")) : ecrireValeur(valeur, 0, "")) +
    ";\n").join("\n");
}

module.exports = { construireCadeaux, ecrireCadeaux };
