'use strict';
// The page lane's runner: the test files in a few Node processes instead of one each, so that
// jsdom, the harness and the data modules they read are loaded once per process rather than once
// per file (on two cores, a third of the lane). Each test still builds its own window.
//   node tests/page/lots.js [files...]     every tests/page/*.test.js when none is named
// As many processes as Node's own runner would run files at once; each file's tests form a suite
// named after it, its hooks scoped to it.
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const LOT = '--lot';

function lot(fichiers) {
  const { describe, before } = require('node:test');
  for (const f of fichiers) {
    // The harness names the scripts it compiles after the file whose code runs: while the file
    // loads, then while its suite runs (the suites run one after the other).
    const nommer = () => {
      globalThis.__HD_FICHIER_DE_TEST__ = path.basename(f);
    };
    describe(path.basename(f), () => {
      before(nommer);
      nommer();
      require(f);
    });
  }
}

// Longest first, each to the lightest batch: the files' sizes stand for their times.
function repartir(fichiers, n) {
  const lots = Array.from({ length: n }, () => ({ poids: 0, fichiers: [] }));
  const tailles = new Map(fichiers.map((f) => [f, fs.statSync(f).size]));
  for (const f of [...fichiers].sort((a, b) => tailles.get(b) - tailles.get(a))) {
    const leger = lots.reduce((a, b) => (b.poids < a.poids ? b : a));
    leger.poids += tailles.get(f);
    leger.fichiers.push(f);
  }
  // In each batch, the files in name order, as Node's runner takes them.
  return lots.filter((l) => l.fichiers.length).map((l) => l.fichiers.sort());
}

function lancer(fichiers) {
  const n = Math.max(1, Math.min(fichiers.length, os.availableParallelism() - 1));
  const lots = repartir(fichiers, n);
  const enfants = [];
  const fins = lots.map((liste, i) => {
    const enfant = spawn(process.execPath, ['--test-reporter=spec', __filename, LOT, ...liste],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    enfants.push(enfant);
    // Whole lines, marked with their batch when there are several.
    const marque = lots.length > 1 ? `[${i + 1}/${lots.length}] ` : '';
    for (const [flux, sortie] of [[enfant.stdout, process.stdout], [enfant.stderr, process.stderr]]) {
      let reste = '';
      flux.setEncoding('utf8');
      flux.on('data', (morceau) => {
        const lignes = (reste + morceau).split('\n');
        reste = lignes.pop();
        for (const l of lignes) sortie.write(marque + l + '\n');
      });
      flux.on('end', () => reste && sortie.write(marque + reste + '\n'));
    }
    return new Promise((fin) => enfant.on('close', (code, signal) => fin(code === 0 && !signal)));
  });
  const arreter = (signal) => {
    for (const e of enfants) e.kill(signal);
    process.exit(1);
  };
  process.on('SIGTERM', () => arreter('SIGTERM'));
  process.on('SIGINT', () => arreter('SIGINT'));
  Promise.all(fins).then((resultats) => {
    const echecs = resultats.filter((ok) => !ok).length;
    if (echecs) console.error(`${echecs} lot(s) sur ${resultats.length} en échec`);
    process.exitCode = echecs ? 1 : 0;
  });
}

const args = process.argv.slice(2);
if (args[0] === LOT) {
  lot(args.slice(1).map((f) => path.resolve(f)));
} else {
  const fichiers = args.length ? args.map((f) => path.resolve(f))
    : fs.readdirSync(__dirname).filter((f) => f.endsWith('.test.js')).map((f) => path.join(__dirname, f));
  lancer(fichiers);
}
