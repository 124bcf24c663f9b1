'use strict';
// The account pages on the real document with a scripted core: the scripts
// up to the account module, then the ones under test.
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

const SCRIPTS_DU_COMPTE = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'icones', 'confirmer', 'serveur', 'compte']);

// `commandes` answers per command name, as the harness does; `avant(window)`
// runs before the scripts.
function pageDuCompte({ scripts = [], commandes = {}, avant } = {}) {
  const p = chargerPage({
    html: 'page',
    scripts: [...SCRIPTS_DU_COMPTE, ...scripts],
    commandes: { deconnexion: () => null, ...commandes },
    avant(w) {
      w.console.error = () => {};
      if (avant) avant(w);
    },
  });
  const $ = (id) => p.document.getElementById(id);
  // Lets the page's promises and short timers run until `condition` holds.
  async function jusqua(condition) {
    for (let i = 0; i < 200; i += 1) {
      if (condition()) return;
      await p.attendre(1);
    }
    assert.fail('la page ne termine pas');
  }
  const noms = () => p.appels.map((a) => a.nom);
  return { ...p, $, jusqua, noms };
}

// Values of the page's realm, compared as plain data.
const nu = (v) => (v === undefined ? v : JSON.parse(JSON.stringify(v)));

// A promise the test settles itself.
function differe() {
  let resoudre;
  let rejeter;
  const promesse = new Promise((ok, ko) => {
    resoudre = ok;
    rejeter = ko;
  });
  return { promesse, resoudre, rejeter };
}

// The same page with the home page, the menus and a stand-in collection
// model, for the pages that draw entries.
const SCRIPTS_AVEC_ENTREES = scriptsDeLaPage(
  ['donnees', 'noyau', 'icones', 'confirmer', 'serveur', 'accueil', 'menus', 'compte'],
  { avant: { accueil: 'fixtures/collection-factice.js' } },
);

function entree(id, extra = {}) {
  return { id, speciesId: id, name: `poke-${id}`, display: `Poké ${id}`, displayEn: `Poke ${id}`, gen: 1, ...extra };
}

// `scripts` are loaded after the account module.
function pageCompte({ commandes = {}, avant, entrees = [], scripts = [] } = {}) {
  const p = chargerPage({
    html: 'page',
    scripts: [...SCRIPTS_AVEC_ENTREES, ...scripts],
    commandes: { deconnexion: () => null, ...commandes },
    avant(window) {
      window.appelsModules = [];
      // Every game's dex lists the species 1 to 10.
      window.fetchDex = () => Promise.resolve(new Map(Array.from({ length: 10 }, (_, i) => [i + 1, i + 1])));
      if (avant) avant(window);
    },
  });
  p.evaluer(`allEntries = ${JSON.stringify(entrees)};`);
  const $ = (id) => p.document.getElementById(id);
  const cliquer = (el) => el.dispatchEvent(new p.window.MouseEvent('click', { bubbles: true }));
  const saisir = (el, texte) => {
    el.value = texte;
    el.dispatchEvent(new p.window.Event('input', { bubbles: true }));
  };
  const textes = (selecteur, racine = p.document) => [...racine.querySelectorAll(selecteur)].map((e) => e.textContent);
  // Copied out of the page's realm, so that deepStrictEqual compares plain values.
  const appelsDe = (nom) => p.appels.filter((a) => a.nom === nom).map((a) => ({ nom, args: JSON.parse(JSON.stringify(a.args)) }));
  return { ...p, $, cliquer, saisir, textes, appelsDe };
}

module.exports = { pageDuCompte, pageCompte, entree, differe, nu };
