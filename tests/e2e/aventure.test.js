'use strict';
// A goal and a capture sheet set in the real window reach the online save, and on a fresh
// computer signed in to the same account both come back from it.
const test = require('node:test');
const assert = require('node:assert/strict');
const { Banc, jusqua, poserSession } = require('./webdriver');

const AVENTURE = { id: 3, nom: 'Principale', public: false, par_defaut: true, captures: 1, shiny: 0, mode: 'capture' };

// A computer of its own signed in as Sacha, its window on the bench's service.
async function ouvrir(banc) {
  const maison = banc.nouvelleMaison();
  poserSession(maison, 'jeton-e2e', 'Sacha');
  const s = await banc.ouvrir({}, { maison });
  await s.attendreQue('profilCourant && profilCourant.id === 3 && allEntries.length > 0');
  return s;
}

// The last save the service received that holds both.
function derniereSauvegarde(service) {
  return jusqua('la sauvegarde reçue par le faux service', async () => (await service.requetes())
    .filter((r) => r.methode === 'POST' && r.cible.startsWith('/api/dex')).map((r) => JSON.parse(r.corps))
    .reverse().find((d) => d.objectifs.length === 1 && d.detailsCapture.national?.bulbasaur?.emplacement));
}

test('un objectif et une fiche de capture reviennent de la sauvegarde en ligne', async (t) => {
  const banc = await Banc.monter(t);
  const { service } = banc;
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
  await service.sur('GET', '/api/profils', 200, { profils: [AVENTURE] });
  await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  await service.sur('POST', '/api/dex', 200, { profilId: 3, captures: 1, shiny: 0 });

  const s = await ouvrir(banc);
  // A goal from the grid narrowed to one Pokémon.
  await s.executer("showPage('national'); const q = document.getElementById('search'); q.value = 'bulbizarre';"
    + " q.dispatchEvent(new Event('input')); return null;");
  await s.attendreQue("currentFiltered.length === 1 && currentFiltered[0].name === 'bulbasaur'");
  await s.cliquer('#objectifBtn');
  await s.attendreQue("document.activeElement === document.getElementById('confirmSaisie')");
  await s.executer("const c = document.getElementById('confirmSaisie'); c.value = 'Mon Bulbizarre';"
    + " c.dispatchEvent(new Event('input')); return null;");
  await s.cliquer('#confirmValider');
  await s.attendreQue("document.getElementById('confirmTitre').textContent === 'Mon Bulbizarre'");
  await s.cliquer('#confirmValider');

  // Ticked from its card, then its capture sheet from the Pokémon sheet.
  await s.cliquer('#list .card .chip-check');
  await s.attendreQue("caughtSet.has('bulbasaur')");
  await s.executer("openPreview(allEntries.find((e) => e.name === 'bulbasaur'), null); return null;");
  await s.attendreQue("!document.getElementById('captureOuvrir').hidden");
  await s.cliquer('#captureOuvrir');
  await s.attendreQue("document.getElementById('captureOverlay').style.display === 'flex'");
  await s.executer("const b = document.querySelector('#captureBloc select.capture-saisie'); b.value = 'Lune Ball';"
    + " b.dispatchEvent(new Event('change')); return null;");
  await s.cliquer('#captureEmplacement .capture-ou-btn:last-of-type');
  const envoye = await derniereSauvegarde(service);
  assert.deepEqual(envoye.objectifs.map((o) => [o.nom, o.dex, o.entrees]), [['Mon Bulbizarre', 'national', ['bulbasaur']]]);
  assert.deepEqual(envoye.detailsCapture, { national: { bulbasaur: { ball: 'Lune Ball', emplacement: 'home' } } });
  await s.fermer();

  // Another computer: nothing local, the online save only.
  await service.sur('GET', '/api/dex', 200, envoye);
  const ailleurs = await ouvrir(banc);
  await ailleurs.attendreQue("document.querySelector('#objectifsBloc .objectif-nom')");
  assert.equal(await ailleurs.executer("return document.querySelector('#objectifsBloc .objectif-carte').textContent;"),
    'Mon Bulbizarre1 / 1100 %  ·  terminé  ·  🏡 Pokémon HOME · « bulbizarre »✕');
  await ailleurs.executer("showPage('national'); openPreview(allEntries.find((e) => e.name === 'bulbasaur'), null); return null;");
  await ailleurs.attendreQue("!document.getElementById('captureOuvrir').hidden");
  assert.equal(await ailleurs.executer("return document.getElementById('captureOuvrir').textContent;"),
    'Fiche de capture  ·  2 champs');
});
