'use strict';
// The desktop install and the Debian package, checked as a system would read them, and the
// package's program started from a root of its own under the test's display.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync, spawnSync } = require('node:child_process');
const { Session, creerMaison, attendre } = require('../e2e/webdriver');
const { FauxNotifications } = require('../e2e/faux_service');

const BUILD = process.env.HD_BUILD;
const RACINE = path.resolve(__dirname, '../..');
const ID = 'fr.ardenvel.curioledger';
const ENTREE = `share/applications/${ID}.desktop`;
const METAINFO = `share/metainfo/${ID}.metainfo.xml`;
const COTES = [16, 22, 24, 32, 48, 64, 128, 256, 512];
const ICONES = [...COTES.map((c) => `share/icons/hicolor/${c}x${c}/apps/${ID}.png`), `share/icons/hicolor/scalable/apps/${ID}.svg`];
const DOCS = ['share/doc/hatcheryden/changelog.Debian.gz', 'share/doc/hatcheryden/copyright', 'share/man/man1/hatcheryden.1.gz'];
// The window program that bin/hatcheryden becomes, where it looks for it.
const FENETRE = 'libexec/hatcheryden/hatcheryden-fenetre';
const LISTE = 'share/hatcheryden/fichiers-installes';

const lancer = (cmd, args, options = {}) => execFileSync(cmd, args, { encoding: 'utf8', ...options });

function arbre(dossier) {
  const fichiers = [];
  (function parcourir(d) {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const p = path.join(d, e.name);
      if (e.isDirectory()) parcourir(p);
      else fichiers.push(path.relative(dossier, p));
    }
  })(dossier);
  return fichiers.sort();
}

// The entry's keys with the string escapes undone (\s, \n, \t, \r, \\).
function lireEntree(texte) {
  const cles = {};
  for (const ligne of texte.split('\n')) {
    const m = /^([A-Za-z]+)=(.*)$/.exec(ligne);
    if (m) cles[m[1]] = m[2].replace(/\\([sntr\\])/g, (_, c) => ({ s: ' ', n: '\n', t: '\t', r: '\r', '\\': '\\' })[c]);
  }
  return cles;
}

// Exec's one argument, read as desktop menus unquote it: in double quotes, with ", `, $
// and \ escaped, and %% for a %.
function argumentExec(valeur) {
  const m = /^"((?:[^"`$\\]|\\["`$\\])*)"$/.exec(valeur);
  assert.ok(m, `Exec=${valeur} is not one quoted argument`);
  return m[1].replace(/\\(["`$\\])/g, '$1').replace(/%%/g, '%');
}

// Width and height from the header, then every row inflated and counted: a PNG that decodes.
function dimensionsPng(fichier) {
  const octets = fs.readFileSync(fichier);
  assert.equal(octets.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', `${fichier} is no PNG`);
  let pos = 8;
  let largeur = 0, hauteur = 0, profondeur = 0, couleur = 0;
  const donnees = [];
  while (pos < octets.length) {
    const n = octets.readUInt32BE(pos);
    const type = octets.toString('latin1', pos + 4, pos + 8);
    const corps = octets.subarray(pos + 8, pos + 8 + n);
    if (type === 'IHDR') {
      largeur = corps.readUInt32BE(0);
      hauteur = corps.readUInt32BE(4);
      profondeur = corps[8];
      couleur = corps[9];
    } else if (type === 'IDAT') donnees.push(corps);
    pos += 12 + n;
  }
  const canaux = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[couleur];
  const ligne = 1 + Math.ceil((largeur * canaux * profondeur) / 8);
  assert.equal(zlib.inflateSync(Buffer.concat(donnees)).length, ligne * hauteur, `${fichier} does not decode`);
  return [largeur, hauteur];
}

function verifierArbre(prefixe, { executable }) {
  const entree = fs.readFileSync(path.join(prefixe, ENTREE), 'utf8');
  const cles = lireEntree(entree);
  assert.equal(cles.Name, 'HatcheryDen');
  assert.equal(cles.StartupWMClass, 'HatcheryDen');
  assert.equal(cles.Icon, ID);
  assert.equal(argumentExec(cles.Exec), executable);
  assert.equal(cles.TryExec, executable);
  assert.equal(cles.StartupNotify, 'true');
  assert.match(cles.Comment, /Pokémon/);
  for (const c of COTES) assert.deepEqual(dimensionsPng(path.join(prefixe, `share/icons/hicolor/${c}x${c}/apps/${ID}.png`)), [c, c]);
  assert.match(fs.readFileSync(path.join(prefixe, `share/icons/hicolor/scalable/apps/${ID}.svg`), 'utf8'), /^<svg [^>]*viewBox="0 0 256 256"/);
  const meta = fs.readFileSync(path.join(prefixe, METAINFO), 'utf8');
  assert.match(meta, new RegExp(`<id>${ID.replace(/\./g, '\\.')}</id>`));
  assert.match(meta, new RegExp(`<launchable type="desktop-id">${ID}\\.desktop</launchable>`));
  assert.match(meta, /<content_attribute id="social-chat">intense<\/content_attribute>/);
  // Each screenshot it names is one the repository holds.
  const captures = [...meta.matchAll(/<image type="source"[^>]*>[^<]*\/packaging\/captures\/([^<]+)<\/image>/g)].map((m) => m[1]);
  assert.ok(captures.length >= 3, meta);
  for (const c of captures) assert.ok(fs.existsSync(path.join(RACINE, 'packaging', 'captures', c)), c);
  // The release is this version, dated as the changelog's first entry.
  const nouveautes = fs.readFileSync(path.join(RACINE, 'src/js/nouveautes.js'), 'utf8');
  const [, version, date] = /version: '([0-9.]+)',\s*date: '([0-9-]+)'/.exec(nouveautes);
  assert.match(meta, new RegExp(`<release version="${version.replace(/\./g, '\\.')}" date="${date}"/>`));
  const journal = zlib.gunzipSync(fs.readFileSync(path.join(prefixe, 'share/doc/hatcheryden/changelog.Debian.gz'))).toString();
  assert.ok(journal.startsWith(`hatcheryden (${version}-1) unstable; urgency=medium\n`), journal.slice(0, 200));
  return entree;
}

// A prefix with a space, a quote and accents, as a home folder may hold.
test("l'installation dans un préfixe, le menu qui la lance, puis la désinstallation", async (t) => {
  const prefixe = fs.mkdtempSync(path.join(os.tmpdir(), "hd mon préfixe l'été-"));
  t.after(() => fs.rmSync(prefixe, { recursive: true, force: true }));
  // Something of the user's already there: the uninstall leaves it.
  fs.mkdirSync(path.join(prefixe, 'share/applications'), { recursive: true });
  fs.writeFileSync(path.join(prefixe, 'share/applications/autre.desktop'), '[Desktop Entry]\n');
  const avant = arbre(prefixe);

  lancer(process.env.CMAKE, ['--install', BUILD, '--prefix', prefixe]);
  const executable = path.join(prefixe, 'bin/hatcheryden');

  await t.test("l'arbre installé se lit comme le bureau le lit", () => {
    fs.accessSync(executable, fs.constants.X_OK);
    fs.accessSync(path.join(prefixe, FENETRE), fs.constants.X_OK);
    verifierArbre(prefixe, { executable });
    lancer('desktop-file-validate', [path.join(prefixe, ENTREE)]);
    lancer('appstreamcli', ['validate', '--no-net', path.join(prefixe, METAINFO)]);
  });

  await t.test('le menu lance le programme installé', async () => {
    // Without a display the program takes its lock, then says it cannot open and ends.
    const maison = creerMaison();
    t.after(() => maison.effacer());
    const env = { PATH: process.env.PATH, ...maison.env, DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS || '' };
    const fin = spawnSync('gio', ['launch', path.join(prefixe, ENTREE)], { encoding: 'utf8', env });
    assert.equal(fin.status, 0, fin.stderr);
    const verrou = path.join(maison.env.APPDATA, ID, 'instance.verrou');
    for (let i = 0; i < 200 && !fs.existsSync(verrou); i++) await attendre(50);
    assert.ok(fs.existsSync(verrou), 'the program started from the entry');
  });

  await t.test('la désinstallation enlève exactement ce que l’installation a écrit', () => {
    const liste = fs.readFileSync(path.join(prefixe, LISTE), 'utf8').split('\n').filter(Boolean).sort();
    assert.deepEqual(liste, arbre(prefixe).filter((f) => !avant.includes(f)));
    lancer('bash', [path.join(RACINE, 'tools/desinstaller.sh'), prefixe]);
    assert.deepEqual(arbre(prefixe), avant);
    assert.ok(fs.existsSync(path.join(prefixe, 'share/applications')));
  });
});

test('le lanceur sans son programme de fenêtre le dit et finit en erreur', (t) => {
  const racine = fs.mkdtempSync(path.join(os.tmpdir(), 'hd-lanceur-'));
  t.after(() => fs.rmSync(racine, { recursive: true, force: true }));
  const lanceur = path.join(racine, 'bin/hatcheryden');
  fs.mkdirSync(path.dirname(lanceur));
  fs.copyFileSync(path.join(BUILD, 'core/hatcheryden'), lanceur);
  fs.chmodSync(lanceur, 0o755);
  const fin = spawnSync(lanceur, [], { encoding: 'utf8', env: { PATH: process.env.PATH, HOME: racine, APPDATA: path.join(racine, 'appdata') } });
  assert.equal(fin.status, 101);
  assert.equal(fin.stderr, `erreur au lancement de HatcheryDen: ${path.join(racine, FENETRE)} : fichier ou dossier introuvable\n`);
});

// A release server that offers 0.48.0 and counts what is asked of it.
function serveurDeVersions() {
  const demandes = [];
  const serveur = http.createServer((req, res) => {
    demandes.push(req.url);
    if (req.url !== '/latest.json') {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { 'Content-Type': 'application/json' });
    res.end(JSON.stringify({
      version: '0.48.0',
      notes: 'Des nouveautés.',
      pub_date: '2026-12-01T10:00:00Z',
      platforms: { 'linux-x86_64': { url: `http://127.0.0.1:${serveur.address().port}/hatcheryden`, signature: 'c2lnbmF0dXJl' } },
    }));
  });
  return new Promise((resolve) => serveur.listen(0, '127.0.0.1', () => resolve({
    demandes,
    adresse: `http://127.0.0.1:${serveur.address().port}/latest.json`,
    arreter: () => new Promise((r) => {
      serveur.closeAllConnections();
      serveur.close(r);
    }),
  })));
}

test('le paquet Debian : son arbre, ses champs, lintian, et son programme lancé', async (t) => {
  const sortie = fs.mkdtempSync(path.join(os.tmpdir(), 'hd-paquet-'));
  t.after(() => fs.rmSync(sortie, { recursive: true, force: true }));
  lancer(process.env.CPACK, ['-G', 'DEB', '-B', sortie], { cwd: BUILD });
  const deb = fs.readdirSync(sortie).filter((f) => f.endsWith('.deb'));
  assert.equal(deb.length, 1, `packages: ${deb}`);
  const fichier = path.join(sortie, deb[0]);
  const contenu = fs.mkdtempSync(path.join(sortie, 'x-'));
  lancer('dpkg-deb', ['-x', fichier, contenu]);
  const usr = path.join(contenu, 'usr');

  await t.test('les champs, les dépendances et ce qu’il recommande', () => {
    const champ = (nom) => lancer('dpkg-deb', ['--field', fichier, nom]).trim();
    assert.equal(champ('Package'), 'hatcheryden');
    assert.equal(champ('Version'), '0.47.0-1');
    assert.equal(champ('Architecture'), 'amd64');
    assert.equal(champ('Section'), 'misc');
    const dependances = champ('Depends');
    for (const bib of ['libwebkit2gtk-4.1-0', 'libgtk-3-0', 'libcurl4', 'libsodium23', 'libnotify4', 'libkeybinder-3.0-0']) {
      assert.match(dependances, new RegExp(`\\b${bib.replace(/\./g, '\\.')}\\b`), dependances);
    }
    assert.equal(champ('Recommends'),
      'fonts-noto-color-emoji, fonts-dejavu-core, fonts-symbola, fonts-droid-fallback, xdg-utils, libglib2.0-bin');
    const [resume, ...lignes] = champ('Description').split('\n');
    assert.equal(resume, 'suivi de collection Pokémon, jeu par jeu');
    for (const l of lignes) assert.ok(Array.from(l).length <= 80, l);
  });

  await t.test('son arbre est celui de l’installation, sous /usr', () => {
    assert.deepEqual(arbre(contenu).filter((f) => !f.startsWith('usr/')), []);
    assert.deepEqual(arbre(usr), ['bin/hatcheryden', FENETRE, ENTREE, LISTE, ...ICONES, METAINFO, ...DOCS].sort());
    verifierArbre(usr, { executable: '/usr/bin/hatcheryden' });
    // Relative to the prefix, as the uninstall reads it.
    assert.deepEqual(fs.readFileSync(path.join(usr, LISTE), 'utf8').split('\n').filter(Boolean).sort(), arbre(usr));
  });

  await t.test('lintian : ni erreur ni avertissement', () => {
    const fin = spawnSync('lintian', ['--no-cfg', '--tag-display-limit', '0', fichier], { encoding: 'utf8' });
    const etiquettes = `${fin.stdout}${fin.stderr}`.split('\n').filter((l) => /^[EW]: /.test(l));
    assert.deepEqual(etiquettes, []);
  });

  // The installed copy, from a root of its own: its window, its update dialog that leaves the
  // installation to the package manager, and its bubbles named by the installed icon.
  await t.test('le programme du paquet se lance, et laisse ses mises à jour au gestionnaire de paquets', async (tt) => {
    const maison = creerMaison();
    const versions = await serveurDeVersions();
    const notifications = await FauxNotifications.demarrer(path.join(maison.racine, 'bulles.jsonl'));
    const s = await Session.ouvrir(maison, {
      HATCHERYDEN_API: 'http://127.0.0.1:9',
      HATCHERYDEN_UPDATES: versions.adresse,
      XDG_DATA_DIRS: `${path.join(usr, 'share')}:/usr/share`,
    }, path.join(usr, 'bin/hatcheryden'));
    tt.after(async () => {
      await s.fermer();
      await notifications.arreter();
      await versions.arreter();
      await maison.effacer();
    });
    assert.equal(await s.titre(), 'HatcheryDen');
    await s.attendreQue("document.querySelector('#majBtn .compte-item-nom').textContent === '📦 Version 0.48.0 disponible'");
    await s.executer("document.getElementById('majBtn').click(); return null;");
    await s.attendreQue("document.getElementById('confirmOverlay').style.display === 'flex'");
    const dialogue = await s.executer(`const $ = (id) => document.getElementById(id);
      return { titre: $('confirmTitre').textContent, note: $('confirmCorps').textContent,
        action: $('confirmValider').textContent, annuler: $('confirmAnnuler').hidden };`);
    assert.equal(dialogue.titre, 'HatcheryDen 0.48.0');
    assert.match(dialogue.note, /installé par le gestionnaire de paquets du système/);
    assert.deepEqual([dialogue.action, dialogue.annuler], ['Compris', true]);
    await s.executer("document.getElementById('confirmValider').click(); return null;");
    assert.equal(await s.executer("return document.getElementById('majOverlay').style.display;"), 'none');
    assert.deepEqual(versions.demandes, ['/latest.json'], 'nothing downloaded');

    await s.executer("new Notification('Une bulle', { body: 'du paquet' }); return null;");
    for (let i = 0; i < 200 && notifications.bulles().length === 0; i++) await attendre(50);
    assert.deepEqual(notifications.bulles().map(({ titre, icone, entree, image }) => ({ titre, icone, entree, image })),
      [{ titre: 'Une bulle', icone: ID, entree: ID, image: false }]);
  });
});
