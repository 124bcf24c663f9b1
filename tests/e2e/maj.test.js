'use strict';
// Updates in the real window, against a release server on 127.0.0.1 that signs its releases
// with a key pair made here. The program runs from a copy, which the update replaces.
const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const path = require('node:path');
const { Banc, attendre, jusqua, copierProgramme, capturer } = require('./webdriver');
const { injecterAxe, verifierAxe } = require('./parcours');
const { brancherX, tabulationPiegee } = require('./touches-x');
const { mesurerAnneaux } = require('./anneau-de-focus');

const SANS_SERVICE = { HATCHERYDEN_API: 'http://127.0.0.1:9' };
// Only a build configured for the tests trusts the key made here (the lane says which it is).
const SANS_CLE_DE_TEST = process.env.HD_CLE_DE_TEST !== '1'
  && 'programme construit sans HD_CLE_DE_TEST : il ne fait confiance qu\'à sa propre clé';

// The trusted comment our release step signs with a release.
const commentaireDe = (version) => `timestamp:1765843200\tfile:hatcheryden-${version}\tversion:${version}`;

// A minisign key pair: the public key file in Base64, and prehashed signatures in Base64.
function cleMinisign() {
  const { publicKey, privateKey } = crypto.generateKeyPairSync('ed25519');
  const numero = crypto.randomBytes(8);
  const brute = Buffer.from(publicKey.export({ format: 'jwk' }).x, 'base64url');
  const fichier = `untrusted comment: minisign public key de test\n${Buffer.concat([Buffer.from('Ed'), numero, brute]).toString('base64')}\n`;
  return {
    publique: Buffer.from(fichier).toString('base64'),
    signer(contenu, commentaire = commentaireDe('0.48.0')) {
      const signature = crypto.sign(null, crypto.createHash('blake2b512').update(contenu).digest(), privateKey);
      const globale = crypto.sign(null, Buffer.concat([signature, Buffer.from(commentaire)]), privateKey);
      return Buffer.from('untrusted comment: signature from minisign secret key\n'
        + `${Buffer.concat([Buffer.from('ED'), numero, signature]).toString('base64')}\n`
        + `trusted comment: ${commentaire}\n${globale.toString('base64')}\n`).toString('base64');
    },
  };
}

// The release server: the manifest as set, and the download in one of four modes:
// 'bon' (the signed bytes, held back until `lacher` is called), 'immediat' (the same at once),
// 'falsifie' (other bytes),
// 'coupe' (9,542,041 bytes announced, 3,355,443 sent, then the connection dropped when
// `couper` is called).
function serveurDeVersions() {
  const etat = {
    manifeste: null, mode: 'bon', octets: Buffer.alloc(0), manifestesServis: 0, telechargements: 0, couper: null, lacher: null,
  };
  const serveur = http.createServer((req, res) => {
    if (req.url === '/latest.json') {
      res.writeHead(200, { 'Content-Type': 'application/json' });
      res.end(JSON.stringify(etat.manifeste));
      etat.manifestesServis += 1;
    } else if (req.url === '/telechargement/hatcheryden' && etat.mode === 'coupe') {
      res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': 9542041 });
      res.write(Buffer.alloc(3355443, 0x23));
      etat.couper = () => req.socket.destroy();
    } else if (req.url === '/telechargement/hatcheryden') {
      const corps = etat.mode === 'falsifie' ? Buffer.concat([etat.octets, Buffer.from('#')]) : etat.octets;
      const envoyer = () => {
        res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': corps.length });
        res.end(corps);
      };
      etat.telechargements += 1;
      // A good file installs and restarts the program at once: held back, the window stays
      // up until the test has seen it open.
      if (etat.mode === 'bon') etat.lacher = envoyer;
      else envoyer();
    } else {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise((resolve) => {
    serveur.listen(0, '127.0.0.1', () => {
      etat.origine = `http://127.0.0.1:${serveur.address().port}`;
      etat.arreter = () => new Promise((r) => {
        serveur.closeAllConnections();
        serveur.close(r);
      });
      resolve(etat);
    });
  });
}

const texte = (s, id) => s.executer(`return document.getElementById('${id}').textContent;`);
const cliquer = (s, id) => s.executer(`document.getElementById('${id}').click(); return null;`);

// The check asked from the account menu: the menu closes under the dialog of what it found, which
// takes the focus.
async function verifierDepuisLeMenu(s, titre) {
  await cliquer(s, 'playerBadge');
  assert.equal(await s.executer("return comptePanneau.classList.contains('ouvert');"), true);
  await cliquer(s, 'majBtn');
  await s.attendreQue(`document.getElementById('confirmTitre').textContent === ${JSON.stringify(titre)}`);
  await s.attendreQue("document.getElementById('confirmOverlay').contains(document.activeElement)");
  assert.equal(await s.executer("return comptePanneau.classList.contains('ouvert');"), false);
}

// A release server that drops every connection unanswered, counting them.
function serveurMuet() {
  const etat = { connexions: 0 };
  const serveur = net.createServer((socket) => {
    etat.connexions += 1;
    socket.destroy();
  });
  return new Promise((resolve) => {
    serveur.listen(0, '127.0.0.1', () => {
      etat.adresse = `http://127.0.0.1:${serveur.address().port}/latest.json`;
      etat.arreter = () => new Promise((r) => serveur.close(r));
      resolve(etat);
    });
  });
}

test('serveur des versions injoignable : rien au départ, la vérification demandée échoue', async (t) => {
  const banc = await Banc.monter(t, { service: false });
  const muet = banc.garder(await serveurMuet());
  const s = await banc.ouvrir({ ...SANS_SERVICE, HATCHERYDEN_UPDATES: muet.adresse });
  // Past the silent check, whenever a loaded machine gets to it: no word of it.
  await jusqua('the silent check', () => muet.connexions > 0);
  await attendre(300);
  assert.equal(await s.executer("return document.getElementById('confirmOverlay').style.display;"), 'none');
  assert.equal(await texte(s, 'majBtn'), '⟳ Vérifier les mises à jour');
  await verifierDepuisLeMenu(s, 'La vérification a échoué');
  assert.equal(await s.executer("return document.getElementById('majBtn').disabled;"), false);
});

test('mise à jour : rien de neuf, puis une version proposée, coupée, falsifiée, et enfin installée', { skip: SANS_CLE_DE_TEST }, async (t) => {
  const banc = await Banc.monter(t, { service: false });
  const { maison } = banc;
  // The program copied into the home, where an update may replace the window program.
  const { lanceur, fenetre: programme } = copierProgramme(maison.racine);
  const original = fs.readFileSync(programme);
  const marque = path.join(maison.racine, 'relancee');
  // The new version: a program that says it started.
  const nouvelle = Buffer.from(`#!/bin/sh\necho "$@" > '${marque}'\n`);
  const cle = cleMinisign();
  const versions = banc.garder(await serveurDeVersions());
  versions.octets = nouvelle;
  versions.manifeste = { version: '0.47.0', notes: '', platforms: {} };
  const s = await banc.ouvrir({
    ...SANS_SERVICE,
    HATCHERYDEN_UPDATES: `${versions.origine}/latest.json`,
    HATCHERYDEN_UPDATES_CLE: cle.publique,
  }, { programme: lanceur });
  let relancee = false;
  // Once the program has restarted into the new file, the driver's session is gone with it.
  banc.apres(() => relancee && (s.id = null));
  const intact = () => {
    assert.ok(fs.readFileSync(programme).equals(original), 'the program is untouched');
    assert.equal(fs.existsSync(`${programme}.partiel`), false);
  };
  const etatFenetre = () => s.executer(`return [document.getElementById('majEtat').textContent,
    document.getElementById('majJaugeBarre').style.width, !document.getElementById('majActions').hidden];`);
  const accepter = async () => {
    await cliquer(s, 'majBtn');
    await s.attendreQue("document.getElementById('confirmTitre').textContent === 'HatcheryDen 0.48.0'");
    await cliquer(s, 'confirmValider');
    await s.attendreQue("document.getElementById('majOverlay').style.display === 'flex'");
  };

  // Signed out, the sign-in dialog opens at start above every other: given up, as a player with no
  // account does, the dialogs opened next show on top.
  await s.attendreQue("document.getElementById('authOverlay').style.display === 'flex'");
  await cliquer(s, 'authAnnuler');
  await s.attendreQue("document.getElementById('authOverlay').style.display === 'none'");

  await t.test('rien de plus récent : le départ se tait, la vérification demandée le dit', async () => {
    await jusqua('the silent check', () => versions.manifestesServis > 0);
    assert.equal(versions.manifestesServis, 1, 'the silent check ran once');
    await attendre(300);
    assert.equal(await s.executer("return document.getElementById('confirmOverlay').style.display;"), 'none');
    await verifierDepuisLeMenu(s, 'Tu es en 0.47.0');
    await cliquer(s, 'confirmValider');
  });

  const notes = `${'é'.repeat(650)}\n${'fin'.repeat(20)}`;
  versions.manifeste = {
    version: '0.48.0',
    notes,
    pub_date: '2026-12-01T10:00:00Z',
    platforms: { 'linux-x86_64': { url: `${versions.origine}/telechargement/hatcheryden`, signature: cle.signer(nouvelle) } },
  };

  await t.test('la version publiée est proposée avec ses notes coupées à 600 signes', async () => {
    await verifierDepuisLeMenu(s, 'HatcheryDen 0.48.0');
    const note = await s.executer("return document.querySelector('#confirmCorps .confirm-note').textContent;");
    assert.ok(note.startsWith(`${'é'.repeat(600)}…\n\nL'application se ferme`), note.slice(0, 40));
    assert.deepEqual(await s.executer("return [...document.querySelectorAll('#confirmCorps .confirm-resume-ligne')].map((l) => l.textContent);"),
      ['0.47.0 votre version', '0.48.0 à installer']);
    await cliquer(s, 'confirmAnnuler');
    assert.equal(await texte(s, 'majBtn'), '⬇ Installer la version 0.48.0');
  });

  await t.test('un téléchargement coupé montre ses chiffres, puis échoue sans rien remplacer', async () => {
    versions.mode = 'coupe';
    await accepter();
    await s.attendreQue("document.getElementById('majEtat').textContent === 'Téléchargement… 3,2 sur 9,1 Mo'");
    assert.deepEqual(await etatFenetre(), ['Téléchargement… 3,2 sur 9,1 Mo', '35%', false]);
    // Read by axe-core while the download runs and once it failed; the focus stays in the window,
    // on its heading while there is nothing to press.
    await injecterAxe(s);
    await s.attendreQue("document.activeElement.id === 'majFenetreTitre'");
    await verifierAxe(s, 'majOverlay, téléchargement', "document.getElementById('majOverlay')");
    versions.couper();
    await s.attendreQue("!document.getElementById('majActions').hidden");
    assert.deepEqual(await etatFenetre(), ['La mise à jour n’a pas abouti.', '0%', true]);
    await s.attendreQue("document.activeElement.id === 'majFermer'");
    // Tab and Shift+Tab from X go round the window's stops, never out.
    await brancherX(s);
    await tabulationPiegee(s, 'majOverlay');
    await verifierAxe(s, 'majOverlay, échec', "document.getElementById('majOverlay')");
    // Its focus rings at 3:1 in both themes, the one it opened in last.
    const ouvert = await s.executer('return document.documentElement.dataset.theme;');
    for (const theme of [ouvert === 'dark' ? 'light' : 'dark', ouvert]) {
      await s.executer(`window.applyTheme(${theme === 'dark'}); return null;`);
      assert.deepEqual((await mesurerAnneaux(s, `${theme}, majOverlay`, '#majOverlay')).faibles, []);
    }
    intact();
    await cliquer(s, 'majFermer');
  });

  await t.test('un fichier qui ne correspond pas à sa signature est refusé sans rien remplacer', async () => {
    versions.mode = 'falsifie';
    await accepter();
    await s.attendreQue("!document.getElementById('majActions').hidden");
    assert.equal(await texte(s, 'majEtat'), 'La mise à jour a été refusée.');
    assert.match(await texte(s, 'majNote'), /^HatcheryDen a refusé cette version : la signature de la mise à jour ne correspond pas\. Rien n’a été changé/);
    intact();
    assert.equal(await s.executer("return document.getElementById('majBtn').classList.contains('trouvee');"), true);
    await cliquer(s, 'majFermer');
  });

  await t.test('la version signée est installée à la place du programme, qui redémarre dessus', async () => {
    versions.mode = 'bon';
    await accepter();
    await jusqua('the download asked for', () => versions.lacher);
    versions.lacher();
    relancee = await jusqua('the new program started', () => fs.existsSync(marque));
    assert.ok(fs.readFileSync(programme).equals(nouvelle));
    assert.equal(fs.statSync(programme).mode & 0o777, 0o755);
    assert.equal(fs.existsSync(`${programme}.partiel`), false);
  });
});

// Whoever serves the manifest cannot roll the player back: an older build, rightly signed, announced
// as a newer version, is refused before it is downloaded.
test('une version ancienne annoncée plus récente est refusée sans rien télécharger', { skip: SANS_CLE_DE_TEST }, async (t) => {
  const banc = await Banc.monter(t, { service: false });
  const { maison } = banc;
  const { lanceur, fenetre: programme } = copierProgramme(maison.racine);
  const original = fs.readFileSync(programme);
  const marque = path.join(maison.racine, 'relancee');
  const ancienne = Buffer.from(`#!/bin/sh\necho 0.40.0 > '${marque}'\n`);
  const cle = cleMinisign();
  const versions = banc.garder(await serveurDeVersions());
  versions.octets = ancienne;
  versions.mode = 'immediat';
  versions.manifeste = {
    version: '9.9.9',
    notes: '',
    platforms: { 'linux-x86_64': {
      url: `${versions.origine}/telechargement/hatcheryden`,
      signature: cle.signer(ancienne, 'timestamp:1765843200\tfile:hatcheryden-0.40.0'),
    } },
  };
  const s = await banc.ouvrir({
    ...SANS_SERVICE,
    HATCHERYDEN_UPDATES: `${versions.origine}/latest.json`,
    HATCHERYDEN_UPDATES_CLE: cle.publique,
  }, { programme: lanceur });
  await s.attendreQue("document.getElementById('authOverlay').style.display === 'flex'");
  await cliquer(s, 'authAnnuler');
  await s.attendreQue("document.getElementById('majBtn').classList.contains('trouvee')");
  await cliquer(s, 'majBtn');
  await s.attendreQue("document.getElementById('confirmTitre').textContent === 'HatcheryDen 9.9.9'");
  await cliquer(s, 'confirmValider');
  await s.attendreQue("!document.getElementById('majActions').hidden");
  assert.equal(await texte(s, 'majEtat'), 'La mise à jour a été refusée.');
  assert.match(await texte(s, 'majNote'), /^HatcheryDen a refusé cette version : sa signature ne dit pas quelle version elle garantit .*Rien n’a été changé/);
  await capturer(s, 'maj-version-ancienne-refusee');
  assert.equal(versions.telechargements, 0, 'nothing downloaded');
  assert.ok(fs.readFileSync(programme).equals(original), 'the program is untouched');
  assert.equal(fs.existsSync(marque), false);
  assert.equal(await s.executer("return document.getElementById('majBtn').classList.contains('trouvee');"), true);
});
