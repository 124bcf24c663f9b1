'use strict';
// The account pages on the real document with a scripted core: the scripts
// up to the account module, then the ones under test.
const assert = require('node:assert');
const { chargerPage } = require('./harness');

const SCRIPTS_DU_COMPTE = [
  'js/donnees.js', 'js/cache.js', 'js/noyau.js', 'js/icones.js', 'js/confirmer.js', 'js/serveur.js', 'js/compte.js',
];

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

module.exports = { pageDuCompte, nu };
