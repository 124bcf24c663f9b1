'use strict';
// One round in the real window on the embedded reserve (no service, no data
// API within reach), closed and cleaned up whatever happens; the medians.
const fs = require('node:fs');
const path = require('node:path');
const { Session, creerMaison, attendre } = require('../tests/e2e/webdriver');

const TOURS = Number(process.env.TOURS || 5);

// `mesurer(session, debut, maison)`: debut is the process clock before the driver starts.
async function surLaReserve(mesurer) {
  const maison = creerMaison();
  const debut = process.hrtime.bigint();
  const s = await Session.ouvrir(maison, { HATCHERYDEN_API: 'http://127.0.0.1:9' });
  try {
    return await mesurer(s, debut, maison);
  } finally {
    await s.fermer();
    await maison.effacer();
  }
}

async function tours(mesurer) {
  const liste = [];
  for (let i = 0; i < TOURS; i++) liste.push(await surLaReserve(mesurer));
  return liste;
}

const mediane = (liste, lire) => liste.map(lire).sort((a, b) => a - b)[Math.floor(liste.length / 2)];

// The running copy's discovery file (port, token), once its bridge has written it.
async function lireDecouverte(maison) {
  const fichier = path.join(maison.env.APPDATA, 'fr.ardenvel.curioledger', 'pont-minecraft.json');
  for (let i = 0; i < 200 && !fs.existsSync(fichier); i++) await attendre(50);
  return JSON.parse(fs.readFileSync(fichier, 'utf8'));
}

module.exports = { TOURS, surLaReserve, tours, mediane, lireDecouverte };
