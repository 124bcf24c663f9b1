'use strict';
// The desktop install and the Debian package, checked as a system would read them.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync, spawnSync } = require('node:child_process');

const BUILD = process.env.HD_BUILD;
const RACINE = path.resolve(__dirname, '../..');
const ID = 'fr.ardenvel.curioledger';
const ENTREE = `share/applications/${ID}.desktop`;
const METAINFO = `share/metainfo/${ID}.metainfo.xml`;
const ICONES = { 32: '32x32', 128: '128x128', 256: '256x256' };
// The window program that bin/hatcheryden becomes, where it looks for it.
const FENETRE = 'libexec/hatcheryden/hatcheryden-fenetre';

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

function lireEntree(texte) {
  const cles = {};
  for (const ligne of texte.split('\n')) {
    const m = /^([A-Za-z]+)=(.*)$/.exec(ligne);
    if (m) cles[m[1]] = m[2];
  }
  return cles;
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
  assert.equal(cles.Exec, executable);
  assert.equal(cles.StartupNotify, 'true');
  assert.match(cles.Comment, /Pokémon/);
  for (const [cote, dossier] of Object.entries(ICONES)) {
    const icone = path.join(prefixe, `share/icons/hicolor/${dossier}/apps/${cles.Icon}.png`);
    assert.deepEqual(dimensionsPng(icone), [Number(cote), Number(cote)]);
  }
  const meta = fs.readFileSync(path.join(prefixe, METAINFO), 'utf8');
  assert.match(meta, new RegExp(`<id>${ID.replace(/\./g, '\\.')}</id>`));
  assert.match(meta, new RegExp(`<launchable type="desktop-id">${ID}\\.desktop</launchable>`));
  // The release is this version, dated as the changelog's first entry.
  const nouveautes = fs.readFileSync(path.join(RACINE, 'src/js/nouveautes.js'), 'utf8');
  const [, version, date] = /version: '([0-9.]+)',\s*date: '([0-9-]+)'/.exec(nouveautes);
  assert.match(meta, new RegExp(`<release version="${version.replace(/\./g, '\\.')}" date="${date}"/>`));
  return entree;
}

test("l'installation dans un préfixe, puis la désinstallation", async (t) => {
  const prefixe = fs.mkdtempSync(path.join(os.tmpdir(), 'hd-prefixe-'));
  t.after(() => fs.rmSync(prefixe, { recursive: true, force: true }));
  // Something of the user's already there: the uninstall leaves it.
  fs.mkdirSync(path.join(prefixe, 'share/applications'), { recursive: true });
  fs.writeFileSync(path.join(prefixe, 'share/applications/autre.desktop'), '[Desktop Entry]\n');
  const avant = arbre(prefixe);

  lancer(process.env.CMAKE, ['--install', BUILD, '--prefix', prefixe]);

  await t.test("l'arbre installé se lit comme le bureau le lit", () => {
    const executable = path.join(prefixe, 'bin/hatcheryden');
    fs.accessSync(executable, fs.constants.X_OK);
    fs.accessSync(path.join(prefixe, FENETRE), fs.constants.X_OK);
    verifierArbre(prefixe, { executable });
    lancer('desktop-file-validate', [path.join(prefixe, ENTREE)]);
    lancer('appstreamcli', ['validate', '--no-net', path.join(prefixe, METAINFO)]);
  });

  await t.test('la désinstallation enlève exactement ce que l’installation a écrit', () => {
    const liste = fs.readFileSync(path.join(prefixe, 'share/hatcheryden/fichiers-installes'), 'utf8')
      .split('\n').filter(Boolean).sort();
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

test('le paquet Debian porte le même arbre, sa version et ses dépendances', (t) => {
  const sortie = fs.mkdtempSync(path.join(os.tmpdir(), 'hd-paquet-'));
  t.after(() => fs.rmSync(sortie, { recursive: true, force: true }));
  lancer(process.env.CPACK, ['-G', 'DEB', '-B', sortie], { cwd: BUILD });
  const deb = fs.readdirSync(sortie).filter((f) => f.endsWith('.deb'));
  assert.equal(deb.length, 1, `packages: ${deb}`);
  const fichier = path.join(sortie, deb[0]);

  const champ = (nom) => lancer('dpkg-deb', ['--field', fichier, nom]).trim();
  assert.equal(champ('Package'), 'hatcheryden');
  assert.equal(champ('Version'), '0.47.0-1');
  assert.equal(champ('Architecture'), 'amd64');
  const dependances = champ('Depends');
  for (const bib of ['libwebkit2gtk-4.1-0', 'libgtk-3-0', 'libcurl4', 'libsodium23', 'libnotify4', 'libkeybinder-3.0-0']) {
    assert.match(dependances, new RegExp(`\\b${bib.replace(/\./g, '\\.')}\\b`), dependances);
  }

  const contenu = fs.mkdtempSync(path.join(sortie, 'x-'));
  lancer('dpkg-deb', ['-x', fichier, contenu]);
  const usr = path.join(contenu, 'usr');
  assert.deepEqual(arbre(contenu).filter((f) => !f.startsWith('usr/')), []);
  assert.deepEqual(arbre(usr).sort(), [
    'bin/hatcheryden',
    FENETRE,
    ENTREE,
    'share/hatcheryden/fichiers-installes',
    ...Object.values(ICONES).map((d) => `share/icons/hicolor/${d}/apps/${ID}.png`),
    METAINFO,
  ].sort());
  verifierArbre(usr, { executable: '/usr/bin/hatcheryden' });
  assert.match(lancer('dpkg-deb', ['--contents', fichier]), /\.\/usr\/bin\/hatcheryden/);
});
