'use strict';
// The knowledge pages (places, breeding, how to get one) on the real
// document, over rows taken from the generated data modules: every entry and
// its types, the sheet records a test names, the surveyed games it names,
// and the Cobblemon spawns when asked.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const vm = require('node:vm');
const { chargerPage, scriptsDeLaPage, PAGE } = require('./harness');

const lus = new Map();
function moduleGenere(fichier, nom) {
  if (!lus.has(fichier)) {
    const contexte = vm.createContext({});
    vm.runInContext(`${fs.readFileSync(path.join(PAGE, 'js', fichier), 'utf8')}\nthis.valeur = ${nom};`, contexte);
    lus.set(fichier, contexte.valeur);
  }
  return lus.get(fichier);
}

// The records of the given ids (forms and species alike), the dictionaries whole.
function reserveDe(ids) {
  const reelle = moduleGenere('donnees-embarquees.js', 'DONNEES_EMBARQUEES');
  const fiches = moduleGenere('donnees-fiches.js', 'DONNEES_FICHES');
  const especes = Object.fromEntries(ids.filter((id) => fiches.especes[id]).map((id) => [id, fiches.especes[id]]));
  return { ...reelle, fiches: { dico: fiches.dico, especes } };
}

// jeux: { rby: true (the whole table) or [ids] }; the texts re-indexed.
function lieuxDe(jeux) {
  const reel = moduleGenere('donnees-lieux.js', 'DONNEES_LIEUX');
  const textes = [];
  const rang = new Map();
  const garder = (i) => {
    if (!rang.has(i)) {
      rang.set(i, textes.length);
      textes.push(reel.textes[i]);
    }
    return rang.get(i);
  };
  const tables = {};
  for (const [cle, quoi] of Object.entries(jeux)) {
    const table = reel.jeux[cle] || {};
    const ids = quoi === true ? Object.keys(table) : quoi.map(String).filter((id) => table[id]);
    tables[cle] = Object.fromEntries(ids.map((id) => {
      const [texte, categorie, mentions, extras] = table[id];
      return [id, [garder(texte), categorie, mentions, (extras || []).map(garder)]];
    }));
  }
  return { ...reel, textes, jeux: tables };
}

const SCRIPTS = ['donnees', 'donnees-embarquees', 'donnees-cadeaux', 'cache', 'noyau', 'icones', 'formes', 'accueil',
  'dex', 'fiche', 'grille', 'lieux'];

// Options: fiches (ids of the sheet records), jeux (see lieuxDe; absent: no
// locations module), cobblemon (true: the real spawns), scripts (more page
// scripts by name), stockage, onglet (currentTab), commandes, avant(window) (before the scripts).
function pageDesOutils(options = {}) {
  const dossier = fs.mkdtempSync(path.join(os.tmpdir(), 'hd-reserve-'));
  const fichier = path.join(dossier, 'donnees-embarquees.js');
  fs.writeFileSync(fichier, `const DONNEES_EMBARQUEES = ${JSON.stringify(reserveDe(options.fiches ?? []))};\n`);
  let p;
  try {
    p = chargerPage({
      html: 'page',
      stockage: options.stockage,
      commandes: options.commandes,
      scripts: scriptsDeLaPage([...SCRIPTS, ...(options.scripts ?? [])])
        .map((s) => (s === 'js/donnees-embarquees.js' ? path.relative(PAGE, fichier) : s)),
      avant(w) {
        w.console.error = () => {};
        w.fetch = () => Promise.reject(new TypeError('hors ligne'));
        if (options.avant) options.avant(w);
      },
    });
  } finally {
    fs.rmSync(dossier, { recursive: true, force: true });
  }
  if (options.jeux) p.evaluer(`const DONNEES_LIEUX = ${JSON.stringify(lieuxDe(options.jeux))};`);
  if (options.cobblemon) p.evaluer(`const DONNEES_COBBLEMON = ${JSON.stringify(moduleGenere('donnees-cobblemon.js', 'DONNEES_COBBLEMON'))};`);
  p.evaluer(`allEntries = DONNEES_EMBARQUEES.entrees; currentTab = ${JSON.stringify(options.onglet ?? 'home')};`);
  const $ = (id) => p.document.getElementById(id);
  const textes = (racine, selecteur) => [...(typeof racine === 'string' ? $(racine) : racine).querySelectorAll(selecteur)]
    .map((el) => el.textContent);
  // Marks entries (by id) caught in a dex key's bucket.
  const prendre = (cle, ids) => p.evaluer(`bucketFor(${JSON.stringify(cle)}).caught = new Set(${JSON.stringify(ids)}
    .map((id) => allEntries.find((e) => e.id === id).name))`);
  const saisir = (champ, valeur) => {
    champ.value = valeur;
    champ.dispatchEvent(new p.window.Event('input'));
  };
  return { ...p, $, textes, prendre, saisir };
}

module.exports = { pageDesOutils, moduleGenere };
