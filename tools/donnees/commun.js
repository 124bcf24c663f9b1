// What every builder of the page's data modules shares: reading the source
// files, naming a bad one in French, and writing modules that are never
// half-written.

"use strict";

const fs = require("fs");
const path = require("path");

const FRANCAIS = "5";
const ANGLAIS = "9";

class ErreurDonnees extends Error {}

// One pass with a quote state: quoted fields may hold commas and line breaks.
// The separator is a comma for the data API's tables, a tab for the surveys.
function lireCsv(texte, separateur = ",") {
  const lignes = [];
  let ligne = [];
  let champ = "";
  let guillemets = false;
  const finirLigne = () => {
    ligne.push(champ);
    champ = "";
    if (ligne.length > 1 || ligne[0] !== "") lignes.push(ligne);
    ligne = [];
  };
  for (let i = 0; i < texte.length; i++) {
    const c = texte[i];
    if (guillemets) {
      if (c === '"') {
        if (texte[i + 1] === '"') { champ += '"'; i++; } else guillemets = false;
      } else champ += c;
    } else if (c === '"' && champ === "") guillemets = true;
    else if (c === separateur) { ligne.push(champ); champ = ""; }
    else if (c === "\n") finirLigne();
    else if (c === "\r") { if (texte[i + 1] === "\n") i++; finirLigne(); }
    else champ += c;
  }
  if (champ !== "" || ligne.length) finirLigne();
  return lignes;
}

function lireFichier(fichier) {
  try {
    return fs.readFileSync(fichier, "utf8").replace(/^\uFEFF/, "");
  } catch (e) {
    throw new ErreurDonnees(path.basename(fichier) + " introuvable dans " + path.dirname(fichier) + " (" + e.code + ")");
  }
}

// Rows as objects keyed by the header; every row must have the header's width.
function lireTableau(fichier, separateur, colonnesVoulues = []) {
  const nom = path.basename(fichier);
  const lignes = lireCsv(lireFichier(fichier), separateur);
  if (!lignes.length) throw new ErreurDonnees(nom + " est vide");
  const entete = lignes[0].map((c) => c.trim());
  for (const c of colonnesVoulues) {
    if (!entete.includes(c)) throw new ErreurDonnees(nom + " n'a pas de colonne « " + c + " »");
  }
  return lignes.slice(1).map((r, i) => {
    if (r.length > entete.length) throw new ErreurDonnees(nom + " : la ligne " + (i + 2) + " a trop de champs");
    const o = {};
    entete.forEach((k, j) => { o[k] = r[j] === undefined ? "" : r[j]; });
    return o;
  });
}

function ouvrirDossier(dossier) {
  const cache = new Map();
  return function table(nom) {
    if (cache.has(nom)) return cache.get(nom);
    const rangees = lireTableau(path.join(dossier, nom + ".csv"), ",");
    cache.set(nom, rangees);
    return rangees;
  };
}

function lireJson(fichier) {
  const texte = lireFichier(fichier);
  try {
    return JSON.parse(texte);
  } catch (e) {
    throw new ErreurDonnees(path.basename(fichier) + " n'est pas un JSON lisible (" + e.message + ")");
  }
}

const entier = (v) => (v === "" || v === undefined || v === null ? null : Number(v));
const parId = (a, b) => a - b;

// id -> {fr, en} from a names table; English stands in where French is missing.
function noms(rangees, colId, colLangue, colNom) {
  const fr = new Map();
  const en = new Map();
  for (const r of rangees) {
    const texte = (r[colNom] || "").trim();
    if (!texte) continue;
    if (r[colLangue] === FRANCAIS) fr.set(r[colId], texte);
    else if (r[colLangue] === ANGLAIS) en.set(r[colId], texte);
  }
  const ids = [...new Set([...fr.keys(), ...en.keys()])].map(Number).sort(parId);
  const resultat = new Map();
  for (const id of ids) {
    const k = String(id);
    const anglais = en.get(k) || fr.get(k);
    resultat.set(k, { fr: fr.get(k) || anglais, en: anglais });
  }
  return resultat;
}

// The versions' names. The data writes the French extensions' colon the English way
// ("Épée: L'île solitaire de l'Armure"): French puts a no-break space before it.
function nomsDesVersions(table) {
  const resultat = noms(table("version_names"), "version_id", "local_language_id", "name");
  for (const nom of resultat.values()) nom.fr = nom.fr.replace(/\s*:/g, "\u00a0:");
  return resultat;
}

// Indexes a list of texts: each distinct text once, in order of first use.
function dictionnaire() {
  const liste = [];
  const index = new Map();
  return {
    liste,
    indice(texte) {
      if (!index.has(texte)) { index.set(texte, liste.length); liste.push(texte); }
      return index.get(texte);
    }
  };
}

// Compact JSON inside records, one record per line above, so that a new
// game shows as a readable diff.
function ecrireValeur(valeur, profondeur, retrait) {
  if (profondeur <= 0 || valeur === null || typeof valeur !== "object") return JSON.stringify(valeur);
  const interieur = retrait + "  ";
  if (Array.isArray(valeur)) {
    if (!valeur.length) return "[]";
    return "[\n" + valeur.map((v) => interieur + ecrireValeur(v, profondeur - 1, interieur)).join(",\n") + "\n" + retrait + "]";
  }
  const cles = Object.keys(valeur);
  if (!cles.length) return "{}";
  return "{\n" + cles.map((k) => interieur + JSON.stringify(k) + ": " + ecrireValeur(valeur[k], profondeur - 1, interieur)).join(",\n") + "\n" + retrait + "}";
}

// Every module is JSON text read by JSON.parse: the window reads it so many
// times faster than an object literal (2 MB of moves: tens of milliseconds
// instead of most of a second). The text is the body of a comment, read back
// through the source of the function around it: the engine keeps a script's
// string literals with its compiled code for as long as it caches the script,
// the whole text again beside the objects read from it, where a comment leaves
// nothing. The file still reads one record per line. "*/" (only strings hold
// it) is written "*\/" so as not to end the comment, and "<" is escaped so that
// no "</script" or "<!--" appears should the file ever be inlined; beyond
// ASCII, every character becomes a JSON escape as the module is written
// (enAscii), so the text JSON.parse reads is one byte a character, and so is
// every value it makes that holds nothing beyond Latin-1.
const DEBUT_DU_TEXTE = "function () {/*";
function lectureDeJson(json) {
  const texte = json.replace(/\*\//g, "*\\/").replace(/</g, "\\u003C");
  return "JSON.parse(String(" + DEBUT_DU_TEXTE + "\n" + texte + "\n*/}).slice(" + DEBUT_DU_TEXTE.length + ", -3))";
}

// A module of one constant: each top-level key on its line, its records one
// per line below (deeper for the keys of `profondeurs`).
function ecrireModule(entete, nom, objet, profondeurs = {}, avant = "") {
  const parties = Object.keys(objet).map((k) =>
    "  " + JSON.stringify(k) + ": " + ecrireValeur(objet[k], profondeurs[k] === undefined ? 1 : profondeurs[k], "  "));
  return entete + avant + "const " + nom + " = " + lectureDeJson("{\n" + parties.join(",\n") + "\n}") + ";\n";
}

// Every character beyond ASCII as a \u escape (the modules hold them only in
// strings): an ASCII script is stored once and in one byte a character, where
// one accent would make the engine keep a decoded copy in two.
function enAscii(texte) {
  return texte.replace(/[\u0080-\uffff]/g, (c) => "\\u" + c.charCodeAt(0).toString(16).toUpperCase().padStart(4, "0"));
}

const MOTIF_DATE = /"genereLe": "([^"]*)"/;

// Keeps the former date when nothing else changed, so the page's cache
// (which purges itself on a new date) is not thrown away for nothing.
function dater(texteNouveau, texteAncien, maintenant) {
  const sansDate = (t) => t.replace(MOTIF_DATE, '"genereLe": ""');
  if (texteAncien && sansDate(texteAncien) === sansDate(texteNouveau)) {
    const ancienne = MOTIF_DATE.exec(texteAncien);
    if (ancienne) return texteNouveau.replace(MOTIF_DATE, () => '"genereLe": ' + JSON.stringify(ancienne[1]));
  }
  return texteNouveau.replace(MOTIF_DATE, () => '"genereLe": ' + JSON.stringify(maintenant));
}

function lireSiPresent(fichier) {
  try {
    return fs.readFileSync(fichier, "utf8");
  } catch (e) {
    if (e.code === "ENOENT") return null;
    throw e;
  }
}

// Through a temporary name and a rename: a half-written module would break the page.
function ecrireAtomique(fichier, texte) {
  if (lireSiPresent(fichier) === texte) return false;
  const provisoire = fichier + ".tmp";
  fs.writeFileSync(provisoire, texte);
  fs.renameSync(provisoire, fichier);
  return true;
}

module.exports = {
  FRANCAIS, ANGLAIS, ErreurDonnees, lireCsv, lireFichier, lireTableau, ouvrirDossier, lireJson,
  entier, parId, noms, nomsDesVersions, dictionnaire, ecrireValeur, ecrireModule, lectureDeJson, enAscii, dater, lireSiPresent, ecrireAtomique
};
