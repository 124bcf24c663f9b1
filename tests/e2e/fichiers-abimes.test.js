'use strict';
// Damaged or planted local files between two runs: the player is told in a window, and nothing is lost.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawn, execFileSync } = require('node:child_process');
const { creerMaison, PROGRAMME } = require('./webdriver');

const IDENTIFIANT = 'fr.ardenvel.curioledger';

test('le dossier des données de la fenêtre est un fichier : une fenêtre le dit, rien n’est effacé', async (t) => {
  const maison = creerMaison();
  t.after(() => maison.effacer());
  const dossier = path.join(maison.env.XDG_DATA_HOME, IDENTIFIANT);
  fs.mkdirSync(dossier, { recursive: true });
  const bloquant = path.join(dossier, 'webview');
  fs.writeFileSync(bloquant, 'à garder');

  const programme = spawn(PROGRAMME, [], { env: { ...process.env, ...maison.env }, stdio: ['ignore', 'ignore', 'pipe'] });
  let erreurs = '';
  programme.stderr.on('data', (m) => (erreurs += m));
  const fin = new Promise((r) => programme.once('exit', (code) => r(code)));
  t.after(() => programme.exitCode === null && programme.kill('SIGKILL'));

  // The program's own window, waited for; then closed from the keyboard.
  const fenetre = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--pid', String(programme.pid), '--name', '^HatcheryDen$'],
    { timeout: 60000, encoding: 'utf8' }).trim().split('\n')[0];
  assert.equal(programme.exitCode, null, 'the window waits for the player');
  execFileSync('xdotool', ['windowfocus', fenetre]);
  execFileSync('xdotool', ['key', 'Return']);
  assert.equal(await fin, 101);
  assert.equal(erreurs, `erreur au lancement de HatcheryDen: Un fichier se trouve à la place du dossier ${bloquant}, `
    + 'le dossier où HatcheryDen garde les données de cet ordinateur. Déplace ou renomme ce fichier, puis relance '
    + 'HatcheryDen. Rien n\'a été effacé.\n');
  assert.equal(fs.readFileSync(bloquant, 'utf8'), 'à garder');
});
