'use strict';
// A second start while a copy runs: from the process's start to its exit once
// the running copy has accepted the hand-off, beside starting and ending a
// bare process. And two first starts: what the launcher adds, with /bin/true
// as its window program, and the whole start up to the shell's window, which
// it refuses to open without a display. Run by hand: bench/run.sh
const fs = require('node:fs');
const { spawn } = require('node:child_process');
const { PROGRAMME, FENETRE, copierProgramme, creerMaison } = require('../tests/e2e/webdriver');
const { surLaReserve, lireDecouverte } = require('./fenetre');

const DEPARTS = Number(process.env.DEPARTS || 20);

function chronometrer(programme, args, env, attendu = 0) {
  return new Promise((resolve, reject) => {
    const debut = process.hrtime.bigint();
    const p = spawn(programme, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let erreurs = '';
    p.stderr.on('data', (m) => (erreurs += m));
    p.on('error', reject);
    p.on('exit', (code) => {
      const ms = Number(process.hrtime.bigint() - debut) / 1e6;
      if (code === attendu) resolve(ms);
      else reject(new Error(`${programme} : code ${code} ${erreurs}`));
    });
  });
}

const rang = (v, q) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(q * v.length))];

surLaReserve(async (s, debut, maison) => {
  await lireDecouverte(maison);
  const env = { ...process.env, ...maison.env, HATCHERYDEN_API: 'http://127.0.0.1:9' };
  const relais = [];
  const nu = [];
  const lanceurSeul = [];
  const jusquALaFenetre = [];
  // A home of its own: the lock is free, each of these starts is the first.
  const autre = creerMaison();
  const envPremier = { ...process.env, ...autre.env, HATCHERYDEN_API: 'http://127.0.0.1:9' };
  const sansAffichage = { ...envPremier };
  delete sansAffichage.DISPLAY;
  delete sansAffichage.WAYLAND_DISPLAY;
  // A build with no launcher has no window program of its own to stand in for.
  const lanceur = fs.existsSync(FENETRE) && copierProgramme(autre.racine, '/bin/true').lanceur;
  // Alternated, so all see the same load.
  try {
    for (let i = 0; i < DEPARTS; i++) {
      relais.push(await chronometrer(PROGRAMME, [], env));
      nu.push(await chronometrer('/bin/true', [], env));
      if (lanceur) lanceurSeul.push(await chronometrer(lanceur, [], envPremier));
      jusquALaFenetre.push(await chronometrer(PROGRAMME, [], sansAffichage, 101));
    }
  } finally {
    await autre.effacer();
  }
  const ligne = (nom, v, cible) => console.log(`  ${nom.padEnd(52)} ${rang(v, 0.5).toFixed(1).padStart(7)} ms`
    + ` ${rang(v, 0.9).toFixed(1).padStart(7)} ms` + (cible ? `   target ${cible} ms: ${rang(v, 0.5) <= cible ? 'ok' : 'OVER'}` : ''));
  console.log(`second start handing off to the running copy, ${DEPARTS} starts          median      p90`);
  ligne('HatcheryDen, start to exit after the hand-off', relais, 100);
  ligne('a bare process (/bin/true), start to exit', nu);
  console.log(`first start, ${DEPARTS} starts`);
  if (lanceur) ligne('the launcher, with /bin/true as the window program', lanceurSeul);
  ligne("up to the shell's window (refused: no display)", jusquALaFenetre);
}).catch((e) => {
  console.error(e);
  process.exit(1);
});
