'use strict';
// One running copy per user: a second start hands off to the first, and a stale discovery file
// never keeps a start from opening its window.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { Banc, creerMaison, attendre, jusqua, PROGRAMME, FENETRE } = require('./webdriver');

const SANS_RESEAU = { HATCHERYDEN_API: 'http://127.0.0.1:9' };

function dossierProgramme(maison) {
  return path.join(maison.env.APPDATA, 'fr.ardenvel.curioledger');
}

function lancer(maison, programme = PROGRAMME) {
  const p = spawn(programme, [], { env: { ...process.env, ...maison.env, ...SANS_RESEAU }, stdio: ['ignore', 'ignore', 'pipe'] });
  p.erreurs = '';
  p.stderr.on('data', (m) => (p.erreurs += m));
  p.fin = new Promise((r) => p.once('exit', (code) => r(code)));
  return p;
}

// A stranger on the first bridge port it can take, answering 200 to anything.
async function inconnuSurUnPortDuPont() {
  const recues = [];
  for (let port = 8790; port <= 8799; port++) {
    const serveur = http.createServer((req, res) => {
      recues.push({ cible: req.url, enTetes: req.headers });
      res.end('{"ok":true}');
    });
    const lie = await new Promise((r) => {
      serveur.once('error', () => r(false));
      serveur.listen(port, '127.0.0.1', () => r(true));
    });
    if (lie) return { port, recues, arreter: () => new Promise((r) => serveur.close(r)) };
  }
  throw new Error('aucun port du pont libre');
}

test('deux départs presque simultanés : une seule fenêtre, le second passe la main', { timeout: 120000 }, async (t) => {
  const maison = creerMaison();
  const departs = [lancer(maison), lancer(maison)];
  t.after(async () => {
    for (const p of departs) if (p.exitCode === null) p.kill('SIGTERM');
    await maison.effacer();
  });

  const premierFini = await Promise.race(departs.map((p, i) => p.fin.then((code) => ({ i, code }))));
  const second = departs[premierFini.i];
  const premier = departs[1 - premierFini.i];
  assert.equal(premierFini.code, 0, second.erreurs);
  assert.equal(premier.exitCode, null, 'la première copie tient toujours sa fenêtre');
  // The copy that stayed is the one its discovery file names: the launcher became the window
  // program in the same process.
  const decouverte = JSON.parse(fs.readFileSync(path.join(dossierProgramme(maison), 'pont-minecraft.json'), 'utf8'));
  assert.equal(decouverte.pid, premier.pid);

  // A third start while it runs hands off as well, and so does the window program started on
  // its own, as a restart starts it: the lock the launcher handed over is still held.
  for (const programme of [PROGRAMME, FENETRE]) {
    const encore = lancer(maison, programme);
    departs.push(encore);
    assert.equal(await encore.fin, 0, encore.erreurs);
  }
  assert.equal(premier.exitCode, null);
});

test("un vieux fichier de découverte vers un port qui répond 200 n'empêche pas la fenêtre ; une fin propre n'y laisse que de quoi relancer", async (t) => {
  const banc = await Banc.monter(t, { service: false });
  const { maison } = banc;
  const inconnu = banc.garder(await inconnuSurUnPortDuPont());
  fs.mkdirSync(dossierProgramme(maison), { recursive: true, mode: 0o700 });
  // The cache an earlier version kept beside the page's data.
  const vueWeb = path.join(maison.env.XDG_DATA_HOME, 'fr.ardenvel.curioledger', 'webview');
  fs.mkdirSync(path.join(vueWeb, 'cache', 'WebKitCache'), { recursive: true });
  fs.writeFileSync(path.join(dossierProgramme(maison), 'pont-minecraft.json'),
    JSON.stringify({ exe: '/usr/bin/ancien', jeton: 'jeton-de-la-derniere-fois', pid: 1, port: inconnu.port, protocole: 1, version: '0.1.0' }),
    { mode: 0o600 });

  const s = await banc.ouvrir(SANS_RESEAU);
  assert.equal(await s.titre(), 'HatcheryDen');
  // Its own bridge replaced the stale file; the stranger was never asked anything.
  await jusqua('le fichier de découverte remplacé',
    () => !fs.readFileSync(path.join(dossierProgramme(maison), 'pont-minecraft.json'), 'utf8').includes('derniere'));
  const decouverte = JSON.parse(fs.readFileSync(path.join(dossierProgramme(maison), 'pont-minecraft.json'), 'utf8'));
  assert.notEqual(decouverte.port, inconnu.port);
  assert.deepEqual(inconnu.recues, []);
  // The cache lies under the cache folder; the old one is gone.
  assert.ok(fs.existsSync(path.join(maison.env.XDG_CACHE_HOME, 'fr.ardenvel.curioledger', 'webview')));
  await jusqua('l’ancien cache retiré', () => !fs.existsSync(path.join(vueWeb, 'cache')));

  // Closed: what starts it again stays, its address goes.
  await s.fermer();
  await maison.attendreFin();
  const laisse = path.join(dossierProgramme(maison), 'pont-minecraft.json');
  assert.equal(fs.readFileSync(laisse, 'utf8'),
    JSON.stringify({ exe: decouverte.exe, protocole: 1, version: decouverte.version }, null, 2));
  assert.equal(fs.statSync(laisse).mode & 0o777, 0o600);
});

// Ten local clients that hold the bridge's token trickle the bodies of "ouvrir" requests, each
// starting again as soon as it is cut: beside them the status is answered and a second start still
// hands off to the running copy.
test('des corps envoyés goutte à goutte au pont ne bloquent ni le statut ni le second départ', { timeout: 120000 }, async (t) => {
  const maison = creerMaison();
  const premier = lancer(maison);
  const sockets = new Set();
  let fini = false;
  t.after(async () => {
    fini = true;
    for (const so of sockets) so.destroy();
    if (premier.exitCode === null) premier.kill('SIGTERM');
    await premier.fin;
    await maison.effacer();
  });
  const fichier = path.join(dossierProgramme(maison), 'pont-minecraft.json');
  const decouverte = await jusqua(`la découverte du premier programme (${premier.erreurs})`, () => {
    try {
      const lue = JSON.parse(fs.readFileSync(fichier, 'utf8'));
      return lue.pid === premier.pid && lue;
    } catch (e) {
      return null;
    }
  });
  const tete = `POST /minecraft/ouvrir HTTP/1.1\r\nHost: 127.0.0.1:${decouverte.port}\r\n`
    + `X-HatcheryDen-Jeton: ${decouverte.jeton}\r\nContent-Length: 8000\r\n\r\n{`;
  const goutteur = () => {
    if (fini) return;
    const so = net.connect(decouverte.port, '127.0.0.1', () => so.write(tete));
    sockets.add(so);
    const goutte = setInterval(() => so.writable && so.write(' '), 100);
    so.on('error', () => {});
    so.on('close', () => {
      clearInterval(goutte);
      sockets.delete(so);
      goutteur();
    });
  };
  for (let i = 0; i < 10; i++) goutteur();
  await attendre(500);

  const statut = await new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port: decouverte.port, path: '/minecraft/statut',
      headers: { 'X-HatcheryDen-Jeton': decouverte.jeton } }, (res) => {
      res.resume();
      res.on('end', () => resolve(res.statusCode));
    }).on('error', reject);
  });
  assert.equal(statut, 200);
  const second = lancer(maison);
  assert.equal(await second.fin, 0, second.erreurs);
  assert.equal(premier.exitCode, null, 'la première copie tient toujours sa fenêtre');
});
