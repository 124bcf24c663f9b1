#!/usr/bin/env node
// The screenshots the metainfo names (packaging/captures/), taken in the real window of a build
// signed in to the tests' fake service as a player part-way through Kanto with a hunt going, and
// reduced with pngquant. Run after a build, under a display and a session bus of its own:
//   xvfb-run -a -s '-screen 0 1280x1024x24' dbus-run-session -- node tools/captures.js [build]
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { execFileSync } = require('node:child_process');

const RACINE = path.join(__dirname, '..');
const BUILD = path.resolve(process.argv[2] || path.join(RACINE, 'build'));
process.env.HATCHERYDEN_EXE ||= path.join(BUILD, 'core', 'hatcheryden');
process.env.FAUX_SERVICE ||= path.join(BUILD, 'tests', 'faux_service', 'faux-service');
const { ouvrirConnecte, apresRendu } = require('../tests/e2e/parcours');

const SORTIE = path.join(RACINE, 'packaging', 'captures');
const AVENTURE = { id: 7, nom: 'Kanto en entier', public: false, par_defaut: true, captures: 0, shiny: 0, mode: 'capture' };

// Every third of the first 151 caught, a few of them shiny, and a hunt of Évoli well under way.
function sauvegarde(noms) {
  const kanto = noms.slice(0, 151);
  const caught = kanto.filter((_, i) => i % 3 !== 2);
  return {
    dex: { national: { caught, shiny: ['pikachu', 'eevee', 'gyarados'].filter((n) => caught.includes(n)) } },
    chasses: [{ pokemon: 'eevee', dex: 'sv', methode: 'rencontre', bonus: ['charme'], compteur: 1837, debut: '2026-09-20T18:00:00.000Z' }],
  };
}

async function principal() {
  const fins = [];
  const t = { after: (f) => fins.push(f) };
  // The names come from the page's own reserve, in its order.
  const contexte = {};
  vm.createContext(contexte);
  const reserve = fs.readFileSync(path.join(RACINE, 'src', 'js', 'donnees-embarquees.js'), 'utf8');
  const noms = vm.runInContext(`${reserve}\n;DONNEES_EMBARQUEES.entrees.map((e) => e.name)`, contexte);
  const { s } = await ouvrirConnecte(t, async () => {}, { aventure: AVENTURE, dex: sauvegarde(noms) });
  try {
    await s.attendreQue("document.getElementById('caughtCount') && !/Chargement/.test(document.getElementById('readout-left').textContent)");
    // The first-run questions, skipped as a returning player would have.
    await s.attendreQue("document.getElementById('departOverlay').style.display === 'flex'");
    for (let i = 0; i < 5 && await s.executer("return document.getElementById('departOverlay').style.display === 'flex';"); i++) {
      await s.executer("document.getElementById('departPasser').click(); return null;");
      await apresRendu(s);
    }
    const prendre = async (nom, script) => {
      // No focus ring on the heading a page change focuses.
      await s.executer(`${script}; document.activeElement?.blur(); return null;`);
      await apresRendu(s);
      fs.mkdirSync(SORTIE, { recursive: true });
      const fichier = path.join(SORTIE, `${nom}.png`);
      fs.writeFileSync(fichier, Buffer.from(await s.commande('GET', '/screenshot'), 'base64'));
      // A palette of the colours it holds: the same look in half the bytes.
      execFileSync('pngquant', ['--quality', '80-95', '--speed', '1', '--strip', '--force', '--output', fichier, fichier]);
      console.log(`${nom}.png ${fs.statSync(fichier).size} octets`);
    };
    await prendre('accueil', "showPage('home')");
    await prendre('pokedex', "showPage('national')");
    await prendre('fiche', "openPreview(allEntries.find((e) => e.name === 'eevee'), null)");
    await prendre('chasse', "closePreview(); showPage('chasse')");
  } finally {
    for (const f of fins.reverse()) await f();
  }
}

principal().catch((e) => {
  console.error(e);
  process.exit(1);
});
