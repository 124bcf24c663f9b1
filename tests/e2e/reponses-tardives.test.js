'use strict';
// Replies that come back long after their command: a silent service's read that gives up, and
// replies whose page has reloaded or navigated meanwhile. The window answers after each.
const test = require('node:test');
const assert = require('node:assert/strict');
const { Banc, poserSession, ouvrirAventure, jusqua } = require('./webdriver');

const PRINCIPALE = { id: 3, nom: 'Principale', public: false, par_defaut: true, captures: 0, shiny: 0, mode: 'capture' };
const CHASSE = { id: 4, nom: 'Chasse', public: false, par_defaut: false, captures: 0, shiny: 0, mode: 'capture' };

// Sacha with two adventures, on a service whose dex reads never answer.
async function ouvrirSurUnServiceMuet(t) {
  const banc = await Banc.monter(t);
  const { service, maison } = banc;
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
  await service.sur('GET', '/api/profils', 200, { profils: [PRINCIPALE, CHASSE] });
  await service.sur('GET', '/api/dex', 200, {}, { mode: 'silencieuse' });
  poserSession(maison, 'jeton-e2e', 'Sacha');
  const s = await banc.ouvrir();
  return { s, service };
}

const lectures = async (service) => (await service.requetes()).filter((r) => r.methode === 'GET' && r.cible.startsWith('/api/dex'));

// Once the service has received `n` reads of that adventure's dex.
const recues = (service, profil, n) => jusqua(`${n} lectures de l’aventure ${profil}`,
  async () => (await lectures(service)).filter((r) => r.cible === `/api/dex?profil=${profil}`).length >= n);

// The window still answers a command, and its page is the one it drew.
async function repondEncore(s) {
  assert.deepEqual(await s.promesse("window.__HATCHERYDEN__.core.invoke('plugin:app|version')").then((r) => r.ok), true);
  assert.equal(await s.executer('return document.readyState;'), 'complete');
}

// Starts a read of adventure `profil` and keeps its outcome in window.__tardives once it comes.
const lireEnAttente = (profil) => `(window.__tardives ??= []);
  window.__HATCHERYDEN__.core.invoke('lire_dex', { profil: ${profil} })
    .then((v) => window.__tardives.push({ ok: true, v }), (e) => window.__tardives.push({ ok: false, e: String(e) }));`;

test('une lecture du dex qui abandonne après 20 s, l’aventure changée entre-temps : la fenêtre répond encore', { timeout: 240000 }, async (t) => {
  const { s, service } = await ouvrirSurUnServiceMuet(t);
  await s.attendreQue("typeof profilCourant !== 'undefined' && profilCourant && profilCourant.id === 3");
  // The second adventure opened while the first read waits; its read is silent too.
  await ouvrirAventure(s, 'Chasse');
  await recues(service, 4, 1);
  // Both reads give up (20 s each); the page hears it and goes on.
  await s.executer(`${lireEnAttente(4)} return null;`);
  await s.attendreQue('window.__tardives.length === 1');
  const [tardive] = await s.executer('return window.__tardives;');
  assert.deepEqual(tardive, { ok: false, e: 'API injoignable. Vérifie ta connexion.' });
  await repondEncore(s);
});

test('des réponses tenues pendant que la page se recharge puis navigue : la fenêtre répond encore', { timeout: 240000 }, async (t) => {
  const { s, service } = await ouvrirSurUnServiceMuet(t);
  await s.attendreQue('window.__HATCHERYDEN__ && document.readyState === "complete"');
  // Three replies held through a reload, three more through a navigation to the same page: each
  // batch on its way to the service before the page goes.
  for (const [n, changer] of [[1, 'location.reload();'], [2, "location.assign('hatcheryden://localhost/index.html');"]]) {
    await s.executer(`${lireEnAttente(3)} ${lireEnAttente(4)} ${lireEnAttente(3)} return null;`);
    await recues(service, 4, n);
    await s.executer(`window.__ancienne = true; setTimeout(() => { ${changer} }, 0); return null;`);
    await s.attendreQue('!window.__ancienne && window.__HATCHERYDEN__ && document.readyState === "complete"');
  }
  // Held past the read's 20 s limit: they come back to pages that are gone, before this one's.
  await s.executer(`${lireEnAttente(4)} return null;`);
  await recues(service, 4, 3);
  await s.attendreQue('window.__tardives.length === 1');
  await repondEncore(s);
});
