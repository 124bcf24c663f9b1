'use strict';
// Damaged or planted local files between two runs: the player is told in a window, and nothing is lost.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { Banc, ouvrirSurLeDex, jusqua, poserSession, refusAuDepart } = require('./webdriver');

const IDENTIFIANT = 'fr.ardenvel.curioledger';

test('le dossier des données de la fenêtre est un fichier : une fenêtre le dit, rien n’est effacé', async (t) => {
  const { maison } = await Banc.monter(t, { service: false });
  const dossier = path.join(maison.env.XDG_DATA_HOME, IDENTIFIANT);
  fs.mkdirSync(dossier, { recursive: true });
  const bloquant = path.join(dossier, 'webview');
  fs.writeFileSync(bloquant, 'à garder');

  // The program's own window, waited for; then closed from the keyboard.
  const { attendait, code, erreurs } = await refusAuDepart(t, maison);
  assert.ok(attendait, 'the window waits for the player');
  assert.equal(code, 101);
  assert.equal(erreurs, `erreur au lancement de HatcheryDen: Un fichier se trouve à la place du dossier ${bloquant}, `
    + 'le dossier où HatcheryDen garde les données de cet ordinateur. Déplace ou renomme ce fichier, puis relance '
    + 'HatcheryDen. Rien n\'a été effacé.\n');
  assert.equal(fs.readFileSync(bloquant, 'utf8'), 'à garder');
});

const AVENTURE = { id: 3, nom: 'Principale', public: false, par_defaut: true, captures: 1, shiny: 0, mode: 'capture' };

// The local storage damaged as a disk or a cut power leaves it, its log written in first: the
// web view then starts over with an empty database.
function abimerStockage(maison, abimer) {
  const base = path.join(maison.env.XDG_DATA_HOME, IDENTIFIANT, 'webview', 'donnees', 'localstorage',
    'hatcheryden_localhost_0.localstorage');
  const [page, taille] = execFileSync('sqlite3', [base, 'PRAGMA wal_checkpoint(TRUNCATE);',
    "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_ItemTable_1';", 'PRAGMA page_size;'],
  { encoding: 'utf8' }).trim().split('\n').slice(-2).map(Number);
  const fd = fs.openSync(base, 'r+');
  abimer(fd, { base, page, taille });
  fs.closeSync(fd);
}

const DEGATS = {
  // The key index: the rows still read.
  index: (fd, { page, taille }) => fs.writeSync(fd, Buffer.alloc(taille, 0xa5), 0, taille, (page - 1) * taille),
  'en-tête à zéro': (fd) => fs.writeSync(fd, Buffer.alloc(100, 0), 0, 100, 0),
  coupé: (fd, { base }) => fs.ftruncateSync(fd, Math.floor(fs.statSync(base).size / 3)),
};

// The preferences set from the page, as its controls write them.
const PREFERENCES = "return [document.documentElement.dataset.theme, localStorage.getItem('curioledger-cri-volume')];";

test('stockage local abîmé et fichiers plantés : la fenêtre s’ouvre et la capture en attente part', async (t) => {
  const banc = await Banc.monter(t);
  const { maison, service } = banc;
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
  await service.sur('GET', '/api/profils', 200, { profils: [AVENTURE] });
  await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  await service.sur('POST', '/api/dex', 503, { erreur: 'Service en maintenance.' });
  poserSession(maison, 'jeton-e2e', 'Sacha');

  // A tick the service could not take: it lives in the local copy only.
  let s = await ouvrirSurLeDex(banc);
  await s.cliquer('#list .card .chip-check');
  await s.attendreQue('caughtSet.size === 1');
  const coche = await s.executer('return [...caughtSet][0];');
  await s.attendreQue(`(({ enAttente, caught }) => enAttente === true && caught.includes(${JSON.stringify(coche)}))(
    JSON.parse(localStorage.getItem('living-dex-progress') || '{"caught":[]}'))`);
  // Preferences of this computer: the light theme and a quieter cry.
  await s.executer("themeBtn.click(); preferenceEcrite('curioledger-cri-volume', '0.25'); return null;");
  const preferences = await s.executer(PREFERENCES);
  assert.deepEqual(preferences, ['light', '0.25']);
  const cles = await s.executer('return Object.keys(localStorage).sort();');
  await s.fermer();
  await maison.attendreFin();

  abimerStockage(maison, DEGATS.index);
  // Planted where the program writes and reads: a FIFO for the discovery file, a link for its
  // temporary, a FIFO for the folders' list.
  const programme = path.join(maison.env.APPDATA, IDENTIFIANT);
  const decouverte = path.join(programme, 'pont-minecraft.json');
  const ailleurs = path.join(maison.racine, 'ailleurs.txt');
  fs.writeFileSync(ailleurs, 'à ne pas toucher');
  // A clean exit leaves only what starts the program again, no bridge's address.
  assert.deepEqual(Object.keys(JSON.parse(fs.readFileSync(decouverte, 'utf8'))), ['exe', 'protocole', 'version']);
  fs.unlinkSync(decouverte);
  execFileSync('mkfifo', [decouverte, path.join(maison.env.XDG_CONFIG_HOME, 'user-dirs.dirs')]);
  fs.symlinkSync(ailleurs, `${decouverte}.tmp`);
  const avant = (await service.requetes()).length;
  await service.sur('POST', '/api/dex', 200, { profilId: 3, captures: 2, shiny: 0 });

  s = await banc.ouvrir();
  await s.attendreQue(`caughtSet.has(${JSON.stringify(coche)})`);
  const envoi = await jusqua('la capture en attente envoyée', async () => (await service.requetes()).slice(avant)
    .find((r) => r.methode === 'POST' && r.cible.startsWith('/api/dex')));
  assert.ok(JSON.parse(envoi.corps).captures.includes(coche));
  assert.equal(await s.executer('return document.getElementById(\'playerNameText\').textContent;'), 'Sacha');
  assert.ok(fs.lstatSync(decouverte).isFile(), 'the discovery file written in place of the FIFO');
  assert.equal(JSON.parse(fs.readFileSync(decouverte, 'utf8')).pid > 0, true);
  assert.equal(fs.readFileSync(ailleurs, 'utf8'), 'à ne pas toucher');
  // Every key of the kept copy is back, the preferences with their values.
  assert.deepEqual(await s.executer(PREFERENCES), preferences);
  const revenues = new Set(await s.executer('return Object.keys(localStorage);'));
  assert.deepEqual(cles.filter((cle) => !revenues.has(cle)), []);

  // Damaged again, differently, at the following starts: the last copy that reads comes back each time.
  for (const degat of ['en-tête à zéro', 'coupé']) {
    await s.fermer();
    await maison.attendreFin();
    abimerStockage(maison, DEGATS[degat]);
    s = await banc.ouvrir();
    await s.attendreQue(`caughtSet.has(${JSON.stringify(coche)})`);
    assert.deepEqual(await s.executer(PREFERENCES), preferences, degat);
  }
});
