'use strict';
// The question of a Pokédex changed elsewhere, in the real window and from the keyboard: Enter
// merges; keeping this computer's version sets the account's aside, and the import brings it back.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { Banc, poserSession, capturer, attendre, jusqua, processusDeLaMaison, signaler } = require('./webdriver');
const { brancherX, tabX, touchesX } = require('./touches-x');

const AVENTURE = { id: 3, nom: 'Principale', public: false, par_defaut: true, captures: 2, shiny: 1, mode: 'capture' };
const DOSSIER = ['appdata', 'fr.ardenvel.curioledger'];
const CHASSE = { pokemon: 'ponyta', dex: 'national', methode: 'rencontres', bonus: [], debut: '2026-11-02T18:00:00.000Z' };

// Made on the other computer: a shiny and a hunt of 4,321 encounters.
const EN_LIGNE = { version: 1, player: 'Sacha', exportedAt: '2026-12-01T20:00:00.000Z',
  dex: { national: { caught: ['bulbasaur', 'ponyta'], shiny: ['ponyta'] } }, captures: ['bulbasaur', 'ponyta'], shiny: ['ponyta'],
  chasses: [{ ...CHASSE, compteur: 4321 }], chassesFinies: [], objectifs: [], detailsCapture: {}, defis: [], recherches: [] };

// This computer's changes made offline since it last read the save: a tick, the hunt counted less far.
function copieDeCetOrdinateur(changements = {}) {
  return JSON.stringify({ ...copieDeBase(), ...changements });
}

function copieDeBase() {
  return ({ exportedAt: '2026-11-30T20:00:00.000Z', player: 'Sacha',
    dex: { national: { caught: ['bulbasaur', 'ivysaur'], shiny: [] } }, caught: ['bulbasaur', 'ivysaur'], shiny: [],
    chasses: [{ ...CHASSE, compteur: 40 }], chassesFinies: [], objectifs: [], detailsCapture: {}, defis: [], recherches: [],
    dresseur: '80351110224678912', profil: 3, enLigne: '2026-11-30T10:00:00.000Z', envoiSansReponse: null, enAttente: true, ecriture: 12 });
}

async function preparer(t, avant = async () => {}, { enLigne = EN_LIGNE, copie = copieDeCetOrdinateur() } = {}) {
  const banc = await Banc.monter(t);
  const { maison, service } = banc;
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
  await service.sur('GET', '/api/profils', 200, { profils: [AVENTURE] });
  await service.sur('GET', '/api/dex', 200, enLigne);
  await service.sur('POST', '/api/dex', 200, { profilId: 3, captures: 3, shiny: 1 });
  await service.sur('POST', '/api/import', 200, { aventures: 1, creees: 0, gagnees: 1, journalisees: 0 });
  await avant(service);
  poserSession(maison, 'jeton-e2e', 'Sacha');
  // The start finds the core's copy: the storage was full, or the window closed before it wrote.
  fs.writeFileSync(path.join(maison.racine, ...DOSSIER, 'copie-locale.json'), copie, { mode: 0o600 });
  const s = await banc.ouvrir();
  await s.attendreQue("document.getElementById('confirmOverlay').style.display === 'flex'"
    + " && document.getElementById('confirmTitre').textContent === 'Ton Pokédex a changé ailleurs'");
  await s.attendreQue("document.activeElement === document.getElementById('confirmValider')");
  // Asked over the drawn start screen, never over an empty one.
  assert.deepEqual(await s.executer("return [allEntries.length > 0, document.getElementById('homeNormalTotal').textContent];"),
    [true, '1\u202f281']);
  await brancherX(s);
  return { banc, maison, service, s };
}

async function envoisDuDex(service) {
  const envois = await jusqua('une sauvegarde envoyée', async () => {
    const lus = (await service.requetes()).filter((r) => r.methode === 'POST' && r.cible.startsWith('/api/dex'));
    return lus.length > 0 && lus;
  });
  return envois.map((r) => JSON.parse(r.corps));
}

test('la question montre ce que tient chaque côté, et Entrée réunit les deux sans rien perdre', async (t) => {
  const { s, service, maison } = await preparer(t);
  const lignes = await s.executer(`return [...document.querySelectorAll('#confirmCorps .confirm-resume-ligne, #confirmCorps li')]
    .map((l) => l.textContent);`);
  assert.deepEqual(lignes, [
    'Cet ordinateur 2\u00a0captures\u00a0· 0\u00a0chromatique\u00a0· 1\u00a0chasse\u00a0(40\u00a0rencontres)',
    'Ton compte 2\u00a0captures\u00a0· 1\u00a0chromatique\u00a0· 1\u00a0chasse\u00a0(4\u202f321\u00a0rencontres)',
    'Seulement sur cet ordinateur : 1 capture',
    'Seulement sur ton compte : 1 capture, 1 chromatique',
    'Chasse de Ponyta : 40 rencontres ici, 4\u202f321 sur ton compte']);
  // Each side's figures stay inside the dialog, on lines that break between two figures.
  assert.deepEqual(await s.executer(`const boite = document.getElementById('confirmCorps').getBoundingClientRect();
    return [...document.querySelectorAll('#confirmCorps .confirm-resume-ligne')]
      .map((l) => l.getBoundingClientRect()).filter((r) => r.left < boite.left - 0.5 || r.right > boite.right + 0.5);`), []);
  assert.deepEqual(await s.executer(`return [...document.querySelectorAll('#confirmOverlay .modal-actions button')]
    .filter((b) => !b.hidden).map((b) => b.textContent);`),
  ['Garder celle du compte', 'Garder celle de cet ordinateur', 'Réunir les deux']);
  await capturer(s, 'conflit-question');

  touchesX('Return');
  const [envoi] = await envoisDuDex(service);
  assert.deepEqual([envoi.dex.national.caught.sort(), envoi.dex.national.shiny, envoi.chasses.map((c) => c.compteur)],
    [['bulbasaur', 'ivysaur', 'ponyta'], ['ponyta'], [4321]]);
  await s.attendreQue("document.getElementById('confirmOverlay').style.display !== 'flex'");
  assert.ok(!fs.existsSync(path.join(maison.racine, ...DOSSIER, 'mis-de-cote')), 'the merge drops nothing: nothing set aside');
});

test('garder la version de cet ordinateur met celle du compte de côté, et l’import la reverse', async (t) => {
  const { s, service, maison } = await preparer(t);
  // The hunt goes on in the game while the question waits: five encounters by the global shortcut.
  for (let n = 41; n <= 45; n += 1) {
    touchesX('ctrl+alt+Up');
    await s.attendreQue(`chasses[0].compteur === ${n}`);
  }
  // From the merge to the next button, as the keyboard goes.
  assert.equal(await tabX(s, true, 'return document.activeElement.textContent;'), 'Garder celle de cet ordinateur');
  touchesX('Return');
  const [envoi] = await envoisDuDex(service);
  assert.deepEqual([envoi.dex.national.shiny, envoi.chasses.map((c) => c.compteur)], [[], [45]]);

  // Said where it went, in the window.
  await s.attendreQue("document.getElementById('confirmTitre').textContent === 'L’autre version est mise de côté'");
  await capturer(s, 'conflit-mise-de-cote');
  const note = await s.executer("return document.querySelector('#confirmCorps .confirm-note').textContent;");
  const dossier = path.join(maison.racine, ...DOSSIER, 'mis-de-cote');
  const [nom] = fs.readdirSync(dossier);
  assert.match(nom, /^pokedex-\d{4}-\d\d-\d\d-\d{6}\.json$/);
  assert.ok(note.includes(path.join(dossier, nom)), note);
  touchesX('Return');
  await s.attendreQue("document.getElementById('confirmOverlay').style.display !== 'flex'");

  // Brought back from the program: the import of the Settings page takes the file as it is.
  await s.executer("showPage('parametres'); return null;");
  await s.envoyerTouches(await s.element('#importFichier'), path.join(dossier, nom));
  await s.attendreQue("document.getElementById('confirmTitre').textContent === 'Verser ce fichier dans ton compte ?'");
  assert.deepEqual(await s.executer(
    "return [...document.querySelectorAll('#confirmCorps .confirm-resume-ligne')].map((l) => l.textContent);"),
  ['1 aventure', '2 captures', '1 chromatique', '0 ligne de journal']);
  await s.executer("document.getElementById('confirmValider').click(); return null;");
  const importe = await jusqua('le fichier versé au compte', async () => (await service.requetes())
    .find((r) => r.methode === 'POST' && r.cible === '/api/import'));
  const [aventure] = JSON.parse(importe.corps).aventures;
  assert.equal(aventure.nom, 'Principale');
  assert.deepEqual([aventure.dex.dex.national.shiny, aventure.dex.chasses.map((c) => c.compteur)], [['ponyta'], [4321]]);
});

test('Échap laisse la question de côté : rien n’est écrit ni mis de côté, les changements restent en attente', async (t) => {
  const { s, service, maison } = await preparer(t);
  touchesX('Escape');
  await s.attendreQue("document.getElementById('confirmOverlay').style.display !== 'flex'");
  await s.attendreQue("!document.getElementById('marqueLocale').hidden");
  assert.equal(await s.executer("return document.getElementById('marqueLocale').textContent;"), 'Non envoyé');
  assert.deepEqual(await s.executer('return [[...caughtSet].sort(), chasses.map((c) => c.compteur)];'),
    [['bulbasaur', 'ivysaur'], [40]], 'this computer\'s changes stay shown');
  await attendre(1000);
  assert.deepEqual((await service.requetes()).filter((r) => r.methode === 'POST'), []);
  assert.ok(!fs.existsSync(path.join(maison.racine, ...DOSSIER, 'mis-de-cote')));
  const gardee = JSON.parse(fs.readFileSync(path.join(maison.racine, ...DOSSIER, 'copie-locale.json'), 'utf8'));
  assert.deepEqual([gardee.enAttente, gardee.caught], [true, ['bulbasaur', 'ivysaur']]);
});

test('un service lent : la version de cet ordinateur gardée, une rencontre comptée avant sa réponse, un kill, le départ suivant', async (t) => {
  // The service keeps what it is sent and answers two seconds later, as a busy one does.
  const { banc, s, service, maison } = await preparer(t, async (f) => {
    await f.sans('GET', '/api/dex');
    await f.sans('POST', '/api/dex');
    await f.garderLesSauvegardes({ defaut: 3, delai_ms: 2000, saves: { 3: EN_LIGNE } });
  });
  assert.equal(await tabX(s, true, 'return document.activeElement.textContent;'), 'Garder celle de cet ordinateur');
  touchesX('Return');
  await s.attendreQue("document.getElementById('confirmTitre').textContent === 'L’autre version est mise de côté'");
  touchesX('ctrl+alt+Up');
  await s.attendreQue('chasses[0].compteur === 41');
  await s.attendreQue(`JSON.parse(localStorage.getItem('living-dex-progress')).chasses[0].compteur === 41`);
  // Killed before the answers come: the service may hold the first save, not the count.
  signaler(processusDeLaMaison(maison.racine), 'SIGKILL');
  await s.fermer().catch(() => {});
  await maison.attendreFin();
  const depuis = (await service.requetes()).length;
  const suivante = await banc.ouvrir();
  await suivante.attendreQue('typeof chasses !== "undefined" && chasses.length === 1 && chasses[0].compteur === 41');
  const enLigne = await jusqua('le compte de la chasse reçu après le départ', async () => {
    const tenue = (await service.sauvegardes())['3'];
    return tenue.chasses[0].compteur === 41 && tenue;
  });
  assert.deepEqual([enLigne.dex.national.caught, enLigne.dex.national.shiny], [['bulbasaur', 'ivysaur'], []]);
  await suivante.attendreQue("document.getElementById('marqueLocale').hidden");
  assert.ok((await service.requetes()).length > depuis);
  assert.notEqual(await suivante.executer("return document.getElementById('confirmTitre').textContent;"),
    'Ton Pokédex a changé ailleurs', 'nothing asked again: the service holds this computer\'s own');
  assert.equal(fs.readdirSync(path.join(maison.racine, ...DOSSIER, 'mis-de-cote')).length, 1, 'set aside once');
});

test('réunir garde une chasse terminée des deux côtés une fois, et ferme celle terminée sur l’autre ordinateur, aussi au départ suivant', async (t) => {
  const fini = { pokemon: 'abra', dex: 'national', methode: 'rencontres', bonus: [], compteur: 900, taux: 4096,
    debut: '2026-10-01T10:00:00.000Z', fin: '2026-10-05T10:00:00.000Z' };
  // The service gives a record's keys sorted, the page writes them in its own order.
  const trie = (o) => Object.fromEntries(Object.keys(o).sort().map((k) => [k, o[k]]));
  const finiAilleurs = trie({ ...CHASSE, compteur: 4321, taux: 8192, fin: '2026-11-20T10:00:00.000Z' });
  const enLigne = { ...EN_LIGNE, chasses: [], chassesFinies: [trie(fini), finiAilleurs] };
  const { banc, s, service, maison } = await preparer(t, async () => {}, { enLigne,
    copie: copieDeCetOrdinateur({ chassesFinies: [fini] }) });
  const lignes = await s.executer("return [...document.querySelectorAll('#confirmCorps li')].map((l) => l.textContent);");
  assert.deepEqual(lignes, ['Seulement sur cet ordinateur : 1 capture', 'Seulement sur ton compte : 1 capture, 1 chromatique',
    'Chasse de Ponyta : terminée sur ton compte (4\u202f321 rencontres), encore ouverte ici (40 rencontres)']);
  touchesX('Return');
  const [envoi] = await envoisDuDex(service);
  const tenues = (save) => [save.chasses.length, save.chassesFinies.map((c) => `${c.pokemon}:${c.compteur}`)];
  assert.deepEqual(tenues(envoi), [0, ['abra:900', 'ponyta:4321']]);
  await s.attendreQue("document.getElementById('confirmOverlay').style.display !== 'flex'");
  await s.attendreQue("document.getElementById('marqueLocale').hidden");

  // The next start reads what was sent: the same records, nothing asked.
  await service.sur('GET', '/api/dex', 200, { ...envoi, chassesFinies: envoi.chassesFinies.map(trie) });
  await s.fermer();
  await maison.attendreFin();
  const suivante = await banc.ouvrir();
  await suivante.attendreQue("typeof chassesFinies !== 'undefined' && chassesFinies.length > 0 && allEntries.length > 0");
  assert.deepEqual(await suivante.executer("return [chasses.length, chassesFinies.map((c) => `${c.pokemon}:${c.compteur}`)];"),
    tenues(envoi));
  assert.notEqual(await suivante.executer("return document.getElementById('confirmTitre').textContent;"), 'Ton Pokédex a changé ailleurs');
});
