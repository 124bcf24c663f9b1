'use strict';
// The Pokémon sheet on the real document, over fixture data modules: a few
// real rows of the embedded reserve, and small notices, moves, locations
// and Cobblemon modules of the shapes the page reads.
const fs = require('node:fs');
const path = require('node:path');
const { chargerPage } = require('./harness');

const FIXTURES = path.join(__dirname, 'fixtures');
const MODULES = {
  descriptions: 'fiche-descriptions.js',
  attaques: 'fiche-attaques.js',
  lieux: 'fiche-lieux.js',
  cobblemon: 'fiche-cobblemon.js',
};

function scriptsDeLaFiche(reserve) {
  return ['js/donnees.js', reserve, 'js/cache.js', 'js/noyau.js', 'js/icones.js', 'js/formes.js', 'js/accueil.js',
    'js/dex.js', 'js/fiche.js', 'js/grille.js'];
}

// Options: onglet (currentTab), page (currentPage), modules (the data
// modules already loaded: names of MODULES; default all), reserve (the
// embedded reserve's path, from src/), avant(window), scripts (more, loaded last).
function pageDeFiche(options = {}) {
  const reserve = options.reserve ?? '../tests/page/fixtures/fiche-reserve.js';
  const p = chargerPage({
    html: 'page',
    scripts: [...scriptsDeLaFiche(reserve), ...(options.scripts ?? [])],
    commandes: options.commandes,
    avant(w) {
      w.console.error = () => {};
      w.console.info = () => {};
      w.fetch = options.fetch ?? (() => Promise.reject(new TypeError('hors ligne')));
      if (options.avant) options.avant(w);
    },
  });
  for (const nom of options.modules ?? Object.keys(MODULES)) fournir(p, nom);
  p.evaluer(`allEntries = DONNEES_EMBARQUEES.entrees;
    currentPage = ${JSON.stringify(options.page ?? 'dex')};
    currentTab = ${JSON.stringify(options.onglet ?? 'home')};`);
  const $ = (id) => p.document.getElementById(id);
  const texte = (id) => $(id).textContent;
  const entree = (id) => p.evaluer(`allEntries.find((e) => e.id === ${id})`);
  // Opens the sheet as a grid card does, and lets its blocks settle.
  async function ouvrir(id, attente = 5) {
    p.evaluer(`openPreview(allEntries.find((e) => e.id === ${id}), null)`);
    await p.attendre(attente);
  }
  // The texts of the elements a selector finds inside an element.
  const textes = (racine, selecteur) => [...(typeof racine === 'string' ? $(racine) : racine).querySelectorAll(selecteur)]
    .map((el) => el.textContent);
  return { ...p, $, texte, entree, ouvrir, textes, fournir: (nom) => fournir(p, nom), injectes: () => injectes(p) };
}

// The module as the browser would evaluate it.
function fournir(p, nom) {
  p.evaluer(fs.readFileSync(path.join(FIXTURES, MODULES[nom]), 'utf8'));
}

// jsdom runs no injected script: the test plays the browser's part.
function injectes(p) {
  return [...p.document.head.querySelectorAll('script')];
}

module.exports = { pageDeFiche };
