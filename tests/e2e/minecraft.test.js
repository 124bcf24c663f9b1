'use strict';
// From the game to the page with no game: the mod's own client code (the built jar, driven by
// HarnaisMod.java) talks to the real program's bridge and the page answers; then the Settings block
// puts the embedded mod into a launcher instance of a temporary home, updates it and removes it.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');
const { spawn } = require('node:child_process');
const { Banc, jusqua, PROGRAMME, capturer } = require('./webdriver');
const { RELEVE_PW } = require('../page/fixtures/pixelmonworld-releve');

const JAR = process.env.HATCHERYDEN_MOD_JAR
  || path.join(path.dirname(PROGRAMME), '..', 'mod', 'hatcherydenbridge-1.0.0.jar');
const BIBLIOTHEQUES = ['gson', 'log4j-api', 'log4j-core'].map((nom) => `/usr/share/java/${nom}.jar`);

const SANS_RESEAU = { HATCHERYDEN_API: 'http://127.0.0.1:9' };
const fichierDecouverte = (maison) => path.join(maison.env.APPDATA, 'fr.ardenvel.curioledger', 'pont-minecraft.json');

// The mod's client, one order at a time; each resolves with the lines it wrote. A program it starts
// gets its environment, with no network.
function lancerHarnais(maison) {
  const java = spawn(process.env.HATCHERYDEN_JAVA || 'java', ['-cp', [JAR, ...BIBLIOTHEQUES].join(':'), `-Dhatcheryden.decouverte=${fichierDecouverte(maison)}`,
    `-Duser.home=${maison.racine}`, path.join(__dirname, 'HarnaisMod.java')], { env: { ...process.env, ...maison.env, ...SANS_RESEAU }, stdio: ['pipe', 'pipe', 'ignore'] });
  const lignes = [];
  let reveil = () => {};
  readline.createInterface({ input: java.stdout }).on('line', (l) => {
    lignes.push(JSON.parse(l));
    reveil();
  });
  const attendreLigne = (condition) => new Promise((resolve, reject) => {
    const voir = () => {
      const i = lignes.findIndex(condition);
      if (i >= 0) resolve(lignes.splice(0, i + 1));
      else if (java.exitCode !== null) reject(new Error('le harnais du mod s’est arrêté'));
      else reveil = voir;
    };
    voir();
  });
  return {
    pret: attendreLigne((l) => l.etat === 'pret'),
    // What the order wrote, without its end line.
    async envoyer(ordre) {
      java.stdin.write(`${ordre}\n`);
      return (await attendreLigne((l) => l.fin === ordre)).slice(0, -1);
    },
    arreter() {
      java.stdin.end();
      return new Promise((r) => (java.exitCode !== null ? r() : java.once('exit', r)));
    },
  };
}

// A Prism Launcher instance for PixelmonWorld, with Pixelmon and an older bridge mod in its mods folder.
function instancePixelmonWorld(maison) {
  const instance = path.join(maison.env.XDG_DATA_HOME, 'PrismLauncher', 'instances', 'PixelmonWorld');
  const mods = path.join(instance, 'minecraft', 'mods');
  fs.mkdirSync(mods, { recursive: true });
  fs.writeFileSync(path.join(instance, 'instance.cfg'), 'InstanceType=OneSix\nname=PixelmonWorld\n');
  fs.writeFileSync(path.join(instance, 'mmc-pack.json'), JSON.stringify({
    components: [{ uid: 'net.minecraft', version: '1.16.5' }, { uid: 'net.minecraftforge', version: '36.2.39' }],
    formatVersion: 1,
  }));
  fs.writeFileSync(path.join(mods, 'Pixelmon-1.16.5-9.1.jar'), 'pixelmon');
  fs.writeFileSync(path.join(mods, 'hatcherydenbridge-0.9.0.jar'), 'ancien pont');
  return mods;
}

// The survey as if the service had sent it to a trainer with the read right.
const SERVEUR_OUVERT = `pwDroits = { lire: true, admin: false, gestionAcces: false };
  pwReserve = ${JSON.stringify(RELEVE_PW)}; return null;`;

const texteEtat = (s) => s.executer("return document.getElementById('mcEtat').textContent;");

async function cliquer(s, id) {
  await s.attendreQue(`!document.getElementById('${id}').hidden && !document.getElementById('${id}').disabled`);
  await s.commande('POST', `/element/${await s.element(`#${id}`)}/click`, {});
}

async function attendreEtat(s, debut) {
  await s.attendreQue(`document.getElementById('mcEtat').textContent.startsWith(${JSON.stringify(debut)})`);
  return texteEtat(s);
}

test('the mod through the real bridge, then the mod installed, updated and removed from Settings', async (t) => {
  assert.ok(fs.existsSync(JAR), `le mod construit manque : ${JAR}`);
  const banc = await Banc.monter(t, { service: false });
  const { maison } = banc;
  const mods = instancePixelmonWorld(maison);
  const harnais = banc.garder(lancerHarnais(maison));
  await harnais.pret;

  // Watching from before the start: the bridge is up before the page listens.
  const premiere = harnais.envoyer('guetter /minecraft/catalogue');
  const s = await banc.ouvrir(SANS_RESEAU);
  // The game ends before the window too: the window's close ends every process of the home.
  banc.garder(harnais);
  assert.deepEqual(await premiere, [{ statut: 503, corps: { erreur: 'demarrage' } }]);

  assert.deepEqual(await harnais.envoyer('/hd pokemon Dracaufeu'), [{ barre: 'HatcheryDen · Dracaufeu' }]);
  assert.equal(await s.executer("return previewOverlay.style.display + ' ' + document.getElementById('previewName').textContent;"),
    'flex Dracaufeu');
  await capturer(s, 'minecraft-fiche');

  assert.deepEqual(await harnais.envoyer('/hd zone Zone 1 rare Rare'),
    [{ chat: '[HatcheryDen] Connecte-toi dans HatcheryDen pour voir les zones de PixelmonWorld.' }], 'no session, no rights');
  await s.executer(SERVEUR_OUVERT);
  assert.deepEqual(await harnais.envoyer('/hd zone Zone 1 rare Rare'), [{ barre: 'HatcheryDen · Zone 1 · Rare' }]);
  await s.attendreQue("document.querySelectorAll('#pwGrille .pw-carte').length === 1");
  assert.deepEqual(await s.executer("return [previewOverlay.style.display, currentPage, pwRequete(),"
    + " document.querySelector('#pwGrille .card-name').textContent];"), ['none', 'pixelmonworld', '?raretes=rare&lieux=zone-1', 'Aquali']);

  for (const route of ['/minecraft/catalogue', '/minecraft/statut']) {
    assert.deepEqual(await harnais.envoyer(`faux-jeton ${route}`), [{ statut: 403, corps: { app: 'hatcheryden', erreur: 'jeton' } }]);
  }

  // After start, the older mod already there is brought up to date without a click.
  const mod = fs.readFileSync(JAR);
  await jusqua('l’ancien mod remplacé', () => !fs.existsSync(path.join(mods, 'hatcherydenbridge-0.9.0.jar')));
  assert.deepEqual(fs.readdirSync(mods).sort(), ['Pixelmon-1.16.5-9.1.jar', 'hatcherydenbridge-1.0.0.jar']);
  assert.ok(fs.readFileSync(path.join(mods, 'hatcherydenbridge-1.0.0.jar')).equals(mod));

  await s.executer("if (document.getElementById('authOverlay').style.display === 'flex')"
    + " document.getElementById('authAnnuler').click(); showPage('parametres'); return null;");
  const PROCHAIN = ' Au prochain lancement de Minecraft, tape /hd dans le chat.';
  assert.equal(await attendreEtat(s, 'Installé'), `Installé dans « PixelmonWorld » — version 1.0.0.${PROCHAIN}`);
  await cliquer(s, 'mcRetirer');
  assert.equal(await attendreEtat(s, 'Retiré.'), 'Retiré. Pas installé. Instance trouvée : « PixelmonWorld ».');
  assert.deepEqual(fs.readdirSync(mods), ['Pixelmon-1.16.5-9.1.jar']);
  await cliquer(s, 'mcInstaller');
  assert.equal(await attendreEtat(s, 'C’est fait.'), `C’est fait. Installé dans « PixelmonWorld » — version 1.0.0.${PROCHAIN}`);
  assert.ok(fs.readFileSync(path.join(mods, 'hatcherydenbridge-1.0.0.jar')).equals(mod));

  // A copy under a name of its own is another version, which the block offers to update.
  fs.renameSync(path.join(mods, 'hatcherydenbridge-1.0.0.jar'), path.join(mods, 'HatcheryDenBridge-dev.jar'));
  await s.executer("showPage('home'); showPage('parametres');");
  assert.equal(await attendreEtat(s, 'Installé'),
    `Installé dans « PixelmonWorld » — autre version.${PROCHAIN} Une mise à jour est prête.`);
  assert.equal(await s.executer("return document.getElementById('mcInstaller').textContent;"), '⬆ Mettre à jour le mod');
  await capturer(s, 'minecraft-parametres');
  await cliquer(s, 'mcInstaller');
  await attendreEtat(s, 'C’est fait.');
  assert.deepEqual(fs.readdirSync(mods).sort(), ['Pixelmon-1.16.5-9.1.jar', 'hatcherydenbridge-1.0.0.jar']);
  await cliquer(s, 'mcRetirer');
  await attendreEtat(s, 'Retiré.');
  assert.deepEqual(fs.readdirSync(mods), ['Pixelmon-1.16.5-9.1.jar']);
});

// A clean close leaves the mod where the program is and no address: the next command starts it
// again, and the sheet opens in the window it started.
test('after a clean close, a mod command starts the program again', async (t) => {
  const banc = await Banc.monter(t, { service: false });
  const { maison } = banc;
  let ouverte = null;
  // The window the mod started, which no driver closes.
  banc.apres(() => {
    try {
      const { pid } = JSON.parse(fs.readFileSync(fichierDecouverte(maison), 'utf8'));
      if (pid && pid !== ouverte?.pid) process.kill(pid, 'SIGTERM');
    } catch (e) {
      // none started, or already gone
    }
  });
  const s = await banc.ouvrir(SANS_RESEAU);
  ouverte = JSON.parse(fs.readFileSync(fichierDecouverte(maison), 'utf8'));
  assert.ok(ouverte.port && ouverte.jeton);
  // The close ends every process of the home: the game comes after it.
  await s.fermer();
  await maison.attendreFin();
  assert.deepEqual(JSON.parse(fs.readFileSync(fichierDecouverte(maison), 'utf8')),
    { exe: ouverte.exe, protocole: 1, version: ouverte.version });

  const harnais = banc.garder(lancerHarnais(maison));
  await harnais.pret;
  const lignes = await harnais.envoyer('/hd pokemon Dracaufeu');
  const relancee = JSON.parse(fs.readFileSync(fichierDecouverte(maison), 'utf8'));
  assert.deepEqual(lignes, [{ chat: '[HatcheryDen] Lancement de HatcheryDen…' }, { barre: 'HatcheryDen · Dracaufeu' }]);
  assert.equal(relancee.exe, ouverte.exe);
  assert.notEqual(relancee.pid, ouverte.pid);
  assert.notEqual(relancee.jeton, ouverte.jeton);
});

// A mods folder as a kill in the middle of an update leaves it: the new jar renamed in beside the old
// one, and a temporary file of a write cut short. From the start on, before the page asks anything,
// one bridge jar is left, the newest, and Settings show it installed.
test('a start after an update killed midway leaves exactly the newest bridge jar', async (t) => {
  const banc = await Banc.monter(t, { service: false });
  const mods = instancePixelmonWorld(banc.maison);
  const mod = fs.readFileSync(JAR);
  fs.writeFileSync(path.join(mods, 'hatcherydenbridge-1.0.0.jar'), mod);
  fs.writeFileSync(path.join(mods, 'hatcherydenbridge-1.0.0.jar.partiel'), mod.subarray(0, 1000));
  const s = await banc.ouvrir(SANS_RESEAU);
  await s.executer(`${SERVEUR_OUVERT.replace(/return null;$/, '')}`
    + " if (document.getElementById('authOverlay').style.display === 'flex')"
    + " document.getElementById('authAnnuler').click(); showPage('parametres'); return null;");
  assert.equal(await attendreEtat(s, 'Installé'),
    'Installé dans « PixelmonWorld » — version 1.0.0. Au prochain lancement de Minecraft, tape /hd dans le chat.');
  assert.deepEqual(fs.readdirSync(mods).sort(), ['Pixelmon-1.16.5-9.1.jar', 'hatcherydenbridge-1.0.0.jar']);
  assert.ok(fs.readFileSync(path.join(mods, 'hatcherydenbridge-1.0.0.jar')).equals(mod));
});
