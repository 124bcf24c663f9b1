'use strict';
// A second start while a copy runs: from the process's start to its exit once
// the running copy has accepted the hand-off, beside starting and ending a
// bare process; and what the launcher adds to a first start, with /bin/true as
// its window program. Run by hand: bench/run.sh
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { PROGRAMME, FENETRE, copierProgramme } = require('../tests/e2e/webdriver');
const { surLaReserve, lireDecouverte } = require('./fenetre');

const DEPARTS = Number(process.env.DEPARTS || 20);

function chronometrer(programme, args, env) {
  return new Promise((resolve, reject) => {
    const debut = process.hrtime.bigint();
    const p = spawn(programme, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let erreurs = '';
    p.stderr.on('data', (m) => (erreurs += m));
    p.on('error', reject);
    p.on('exit', (code) => {
      const ms = Number(process.hrtime.bigint() - debut) / 1e6;
      if (code === 0) resolve(ms);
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
  const premier = [];
  // A build with no launcher has no window program of its own to stand in for.
  const aLanceur = fs.existsSync(FENETRE);
  const racine = fs.mkdtempSync(path.join(os.tmpdir(), 'hd-lanceur-'));
  const { lanceur } = copierProgramme(racine, '/bin/true');
  // A folder of its own: the lock is free, this copy is the first.
  const envPremier = { ...env, APPDATA: path.join(racine, 'appdata') };
  // Alternated, so all see the same load.
  try {
    for (let i = 0; i < DEPARTS; i++) {
      relais.push(await chronometrer(PROGRAMME, [], env));
      nu.push(await chronometrer('/bin/true', [], env));
      if (aLanceur) premier.push(await chronometrer(lanceur, [], envPremier));
    }
  } finally {
    fs.rmSync(racine, { recursive: true, force: true });
  }
  const ligne = (nom, v, cible) => console.log(`  ${nom.padEnd(52)} ${rang(v, 0.5).toFixed(1).padStart(7)} ms`
    + ` ${rang(v, 0.9).toFixed(1).padStart(7)} ms` + (cible ? `   target ${cible} ms: ${rang(v, 0.5) <= cible ? 'ok' : 'OVER'}` : ''));
  console.log(`second start handing off to the running copy, ${DEPARTS} starts          median      p90`);
  ligne('HatcheryDen, start to exit after the hand-off', relais, 100);
  ligne('a bare process (/bin/true), start to exit', nu);
  if (aLanceur) ligne('first start: the launcher, then /bin/true as the window', premier);
}).catch((e) => {
  console.error(e);
  process.exit(1);
});
