#!/usr/bin/env node
'use strict';
// Makes the page's three fonts: the open-licence faces carried by the npm
// packages, cut down to the characters French text needs, as WOFF2 files in
// src/polices/, with each licence copied under LICENSES/.
const fs = require('node:fs');
const path = require('node:path');
const subsetFont = require('subset-font');

const RACINE = path.join(__dirname, '..');
const MODULES = path.join(RACINE, 'node_modules');

// JetBrains Mono's contextual alternates (calt) are its code ligatures ("->", "==", "//"…),
// which no text of the page draws in it; the engine builds a table of their 356 lookups for
// each weight it draws the face in, some 170 KB a weight kept for the page's life.
const POLICES = [
  {
    nom: 'JetBrainsMono', paquet: '@fontsource-variable/jetbrains-mono', fichier: 'jetbrains-mono-latin-wght-normal.woff2',
    fonctions: ['ccmp', 'frac', 'locl'],
  },
  { nom: 'Outfit', paquet: '@fontsource-variable/outfit', fichier: 'outfit-latin-wght-normal.woff2' },
  { nom: 'PressStart2P', paquet: '@fontsource/press-start-2p', fichier: 'press-start-2p-latin-400-normal.woff2' },
];

// Basic Latin, Latin-1, Œ œ ı, typographic quotes, dashes, ellipsis, bullet,
// euro, ™ and the two vertical arrows; anything else falls to the next family.
function caracteres() {
  const points = [];
  for (let c = 0x20; c <= 0x7e; c++) points.push(c);
  for (let c = 0xa0; c <= 0xff; c++) points.push(c);
  points.push(0x152, 0x153, 0x131);
  points.push(0x2018, 0x2019, 0x201a, 0x201c, 0x201d, 0x201e, 0x2039, 0x203a);
  points.push(0x2013, 0x2014, 0x2026, 0x2022, 0x20ac, 0x2122, 0x2191, 0x2193);
  return String.fromCodePoint(...points);
}

async function main() {
  const texte = caracteres();
  fs.mkdirSync(path.join(RACINE, 'src', 'polices'), { recursive: true });
  for (const p of POLICES) {
    const source = fs.readFileSync(path.join(MODULES, p.paquet, 'files', p.fichier));
    // The variation axes are kept: one file serves every weight.
    const sortie = await subsetFont(source, texte, { targetFormat: 'woff2', ...(p.fonctions && { keepFeatures: p.fonctions }) });
    fs.writeFileSync(path.join(RACINE, 'src', 'polices', `${p.nom}.woff2`), sortie);
    fs.copyFileSync(path.join(MODULES, p.paquet, 'LICENSE'), path.join(RACINE, 'LICENSES', `${p.nom}-OFL.txt`));
    console.log(`${p.nom}.woff2: ${sortie.length} octets`);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
