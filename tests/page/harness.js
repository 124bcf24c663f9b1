'use strict';
// Loads chosen page scripts into one jsdom window, as classic scripts sharing
// one global scope, with recording fakes of the shell's global object.
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { JSDOM } = require('jsdom');

const PAGE = path.join(__dirname, '..', '..', 'src');

function lirePage(relatif) {
  return fs.readFileSync(path.join(PAGE, relatif), 'utf8');
}

// The engine reuses a script compiled under the same name and text, across windows: the name
// carries the test file when several share a process (tests/page/lots.js), so that, as with one
// process a file, no file runs code compiled for another's windows.
function nomDuScript(nom) {
  const fichier = globalThis.__HD_FICHIER_DE_TEST__;
  return fichier ? `${nom}#${fichier}` : nom;
}

// The page's scripts in the document's order, as the document names them.
function ordreDuDocument() {
  return [...lirePage('index.html').matchAll(/<script src="js\/([^"]+)\.js"><\/script>/g)].map((m) => m[1]);
}

// The named scripts ('noyau', 'compte', ...) as page-relative paths, in the
// document's order whatever the order given; `avant` puts test files (paths
// under tests/page/) just before a script: { accueil: ['fixtures/collection-factice.js'] }.
function scriptsDeLaPage(noms, { avant = {} } = {}) {
  const ordre = ordreDuDocument();
  for (const nom of [...noms, ...Object.keys(avant)]) {
    if (!ordre.includes(nom)) throw new Error(`script absent du document : ${nom}`);
  }
  for (const nom of Object.keys(avant)) {
    if (!noms.includes(nom)) throw new Error(`fichier à charger avant un script non chargé : ${nom}`);
  }
  return ordre.filter((nom) => noms.includes(nom)).flatMap((nom) => [
    ...[avant[nom] ?? []].flat().map((f) => `../tests/page/${f}`),
    `js/${nom}.js`,
  ]);
}

// Options:
//   scripts:   page-relative paths, loaded in order: scriptsDeLaPage gives them
//   html:      the document; defaults to a bare body ('page' takes src/index.html without its scripts)
//   stockage:  initial localStorage entries
//   commandes: { nom: (args) => value | Promise }, a thrown value becomes the rejection
//   avant(window): runs before the scripts
function chargerPage(options = {}) {
  let html = options.html ?? '<!DOCTYPE html><html><head></head><body></body></html>';
  if (html === 'page') html = lirePage('index.html').replace(/<script\b[^>]*><\/script>/g, '');
  const dom = new JSDOM(html, { url: 'http://localhost/', runScripts: 'outside-only', pretendToBeVisual: true });
  const { window } = dom;
  for (const [cle, valeur] of Object.entries(options.stockage ?? {})) window.localStorage.setItem(cle, valeur);

  const appels = [];
  const ecouteurs = {};
  const commandes = options.commandes ?? {};
  window.__HATCHERYDEN__ = {
    core: {
      invoke(nom, args = {}) {
        appels.push({ nom, args });
        const traitant = commandes[nom];
        if (!traitant) return Promise.reject(`commande inconnue : ${nom}`);
        try {
          return Promise.resolve(traitant(args));
        } catch (e) {
          return Promise.reject(e);
        }
      },
    },
    event: {
      listen(nom, traitant) {
        (ecouteurs[nom] ??= []).push(traitant);
        return Promise.resolve(() => {
          ecouteurs[nom] = ecouteurs[nom].filter((t) => t !== traitant);
        });
      },
    },
    app: { getVersion: () => Promise.resolve('0.47.0') },
  };
  if (options.avant) options.avant(window);

  const contexte = dom.getInternalVMContext();
  for (const relatif of options.scripts ?? []) {
    new vm.Script(lirePage(relatif), { filename: nomDuScript(relatif) }).runInContext(contexte);
  }
  return {
    window,
    document: window.document,
    appels,
    // Sends an event of the core to the page's listeners.
    emettre(nom, payload) {
      for (const t of ecouteurs[nom] ?? []) t({ event: nom, payload });
    },
    // Runs code in the page's global scope (sees its let/const globals).
    evaluer(code) {
      return new vm.Script(code, { filename: nomDuScript('evalmachine.<anonymous>') }).runInContext(contexte);
    },
    // Lets pending promises and timers of 0 ms run.
    attendre(ms = 0) {
      return new Promise((r) => window.setTimeout(r, ms));
    },
    fermer() {
      window.close();
    },
  };
}

module.exports = { chargerPage, scriptsDeLaPage, ordreDuDocument, lirePage, PAGE };
