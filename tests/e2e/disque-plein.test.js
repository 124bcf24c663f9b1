'use strict';
// A real full disk under both local copies: the page says that nothing is kept, and once room is
// made the tick reaches the disk and survives a kill.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { Banc, ouvrirSurLeDex: ouvrir, jusqua, poserSession, processusDeLaMaison, signaler } = require('./webdriver');

const AVENTURE = { id: 3, nom: 'Principale', public: false, par_defaut: true, captures: 0, shiny: 0, mode: 'capture' };
const MARQUE = "document.getElementById('marqueLocale')";

// A small disk of its own (root only): the core's folder and the web view's data folder on it.
function monterDisque(maison) {
  const point = path.join(maison.racine, 'disque');
  fs.mkdirSync(point);
  try {
    execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=16m,mode=0700', 'tmpfs', point], { stdio: 'ignore' });
  } catch (e) {
    return null;
  }
  for (const d of ['appdata', 'data']) fs.mkdirSync(path.join(point, d), { mode: 0o700 });
  maison.env.APPDATA = path.join(point, 'appdata');
  maison.env.XDG_DATA_HOME = path.join(point, 'data');
  return point;
}

// Fills the disk to its last byte.
function remplir(point) {
  const fichier = path.join(point, 'remplissage');
  const fd = fs.openSync(fichier, 'w');
  try {
    for (let n = 1 << 20; n >= 1; n >>= 1) {
      const bloc = Buffer.alloc(n, 0x78);
      try {
        for (;;) fs.writeSync(fd, bloc);
      } catch (e) {
        if (e.code !== 'ENOSPC') throw e;
      }
    }
  } finally {
    fs.closeSync(fd);
  }
  return fichier;
}

function copieDuCoeur(maison) {
  try {
    return JSON.parse(fs.readFileSync(path.join(maison.env.APPDATA, 'fr.ardenvel.curioledger', 'copie-locale.json'), 'utf8'));
  } catch (e) {
    return null;
  }
}

// A new account's window on a disk of its own, the first-run questions passed as a player does;
// null where no disk can be mounted.
async function ouvrirSurLeDisque(t) {
  const banc = await Banc.monter(t);
  const { maison, service } = banc;
  const point = monterDisque(maison);
  banc.apres(async () => {
    signaler(processusDeLaMaison(maison.racine), 'SIGKILL');
    await maison.attendreFin();
    if (point) execFileSync('umount', ['-l', point], { stdio: 'ignore' });
  });
  if (!point) {
    t.skip('no tmpfs mount here (root only)');
    return null;
  }
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
  await service.sur('GET', '/api/profils', 200, { profils: [AVENTURE] });
  await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  await service.sur('POST', '/api/dex', 503, { erreur: 'Service en maintenance.' });
  poserSession(maison, 'jeton-e2e', 'Sacha');
  const s = await ouvrir(banc);
  await s.attendreQue("document.getElementById('departOverlay').style.display === 'flex'");
  await s.cliquer('#departPasser');
  await s.attendreQue("document.getElementById('departOverlay').style.display !== 'flex'");
  return { banc, maison, point, service, s };
}

const COCHER = `const avant = new Set(caughtSet);
  document.querySelector('#list .card:not(.is-owned) .chip-check').click();
  return [...caughtSet].find((slug) => !avant.has(slug));`;

test('disque plein : la coche non gardée est dite, puis gardée une fois la place faite, et survit à un kill', async (t) => {
  const etat = await ouvrirSurLeDisque(t);
  if (!etat) return;
  const { banc, maison, point, service } = etat;
  let { s } = etat;
  const remplissage = remplir(point);
  const coche = await s.executer(COCHER);
  await s.attendreQue(`!${MARQUE}.hidden && ${MARQUE}.textContent === 'Copie locale impossible'`);
  assert.match(await s.executer(`return ${MARQUE}.title;`), /\(disque plein\)/);
  const perdue = copieDuCoeur(maison);
  assert.ok(!perdue || !perdue.caught.includes(coche), 'nothing of the tick reached the disk');

  // Room made, one click on the mark: the copy reaches the disk, and the mark says what is true.
  fs.rmSync(remplissage);
  await s.cliquer('#marqueLocale');
  await s.attendreQue(`${MARQUE}.textContent === 'Non envoyé'`);
  const gardee = copieDuCoeur(maison);
  assert.ok(gardee && gardee.enAttente && gardee.caught.includes(coche), 'kept by the core');

  // Killed, then started with the service back: the tick is there and sent.
  signaler(processusDeLaMaison(maison.racine), 'SIGKILL');
  await s.fermer().catch(() => {});
  await maison.attendreFin();
  await service.sur('POST', '/api/dex', 200, { profilId: 3, captures: 1, shiny: 0 });
  const depuis = (await service.requetes()).length;
  s = await ouvrir(banc);
  assert.ok(await s.executer(`return caughtSet.has(${JSON.stringify(coche)});`));
  await jusqua('la coche envoyée après le départ', async () => (await service.requetes()).slice(depuis)
    .some((r) => r.methode === 'POST' && r.cible.startsWith('/api/dex') && JSON.parse(r.corps).captures.includes(coche)));
  await s.attendreQue(`${MARQUE}.hidden`);
});

test('dossier en lecture seule : la coche non gardée est dite sans parler de place, puis gardée une fois le dossier rendu', async (t) => {
  const etat = await ouvrirSurLeDisque(t);
  if (!etat) return;
  const { maison, s } = etat;
  // The core's folder alone made read-only: the web view keeps its own files open for writing.
  const dossier = maison.env.APPDATA;
  execFileSync('mount', ['--bind', dossier, dossier]);
  execFileSync('mount', ['-o', 'remount,bind,ro', dossier]);
  const coche = await s.executer(COCHER);
  await s.attendreQue(`!${MARQUE}.hidden && ${MARQUE}.textContent === 'Copie locale impossible'`);
  const titre = await s.executer(`return ${MARQUE}.title;`);
  assert.match(titre, /\(disque en lecture seule\)/);
  assert.match(titre, /ne peut pas être écrit/);
  assert.doesNotMatch(titre, /place/);

  execFileSync('umount', [dossier]);
  await s.cliquer('#marqueLocale');
  await s.attendreQue(`${MARQUE}.textContent === 'Non envoyé'`);
  const gardee = copieDuCoeur(maison);
  assert.ok(gardee && gardee.enAttente && gardee.caught.includes(coche), 'kept by the core');
});
