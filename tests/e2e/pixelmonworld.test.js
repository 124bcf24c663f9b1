'use strict';
// The server Pokédex in the real window: hidden from a trainer the service does not let read it,
// then, once the service opens it and the page reloads, its tab shows and the screen draws the survey.
const test = require('node:test');
const assert = require('node:assert/strict');
const { affichee, ouvrirConnecte, apresRendu } = require('./parcours');
const { capturer, jusqua } = require('./webdriver');
const { RELEVE_PW } = require('../page/fixtures/pixelmonworld-releve');

const ONGLET = "document.querySelector('.page-tab[data-page=\"serveurs\"]')";
const CARTES = "document.querySelectorAll('#pwGrille .pw-carte').length";

async function passerLeDepart(s) {
  await s.attendreQue(affichee('departOverlay'));
  await s.executer("document.getElementById('departPasser').click(); return null;");
}

test('the "serveurs" tab opens for a trainer with access and not for one without', async (t) => {
  const { s, service } = await ouvrirConnecte(t);
  await passerLeDepart(s);
  assert.equal(await s.executer(`return ${ONGLET}.hidden;`), true, 'no read right in the reply');
  await s.executer("showPage('serveurs'); return null;");
  await s.attendreQue("document.getElementById('pwGrille').textContent.startsWith('Ce Pokédex est réservé.')");
  assert.equal(await s.executer("return document.getElementById('pwBarre').hidden;"), true);

  await service.surPixelmonWorld({ lire: true, admin: false, gestionAcces: false }, RELEVE_PW);
  await s.executer('location.reload(); return null;');
  await s.attendreQue(`!${ONGLET}.hidden`);
  await s.commande('POST', `/element/${await s.element('.page-tab[data-page="serveurs"]')}/click`, {});
  await s.attendreQue(`${CARTES} === 7`);
  assert.equal(await s.executer("return document.getElementById('pwResume').textContent;"), '7 Pokémon trouvés · 13 apparitions');
  assert.equal(await s.executer(`return ${ONGLET}.getAttribute('aria-current');`), 'page');

  // Keyboard only: the search field, the player view, then a tick saved with the adventure.
  await s.envoyerTouches(await s.element('#pwRecherche'), 'eau');
  await s.attendreQue(`${CARTES} === 3`);
  await s.envoyerTouches(await s.element('#pwVueJoueur'), '\uE007');
  await s.attendreQue("!document.getElementById('pwProgression').hidden");
  await s.envoyerTouches(await s.element('#pwGrille .pw-carte input[type="checkbox"]'), ' ');
  await s.attendreQue("document.getElementById('pwProgresNombre').textContent === '1'");
  await apresRendu(s);
  await capturer(s, 'pixelmonworld');
  // The debounced save carries it with the adventure (earlier saves of the start do not).
  const avecLeServeur = async () => (await service.requetes()).filter((r) => r.methode === 'POST' && r.cible.startsWith('/api/dex'))
    .map((r) => JSON.parse(r.corps).dex).find((d) => d.pixelmonworld && d.pixelmonworld.caught.length > 0);
  const dex = await jusqua('la sauvegarde du serveur', avecLeServeur);
  assert.deepEqual([dex.pixelmonworld.caught, dex.national.caught], [['vaporeon'], []], 'the server’s own bucket');
  const pw = (await service.requetes()).filter((r) => r.cible.startsWith('/api/pw/')).map((r) => `${r.methode} ${r.cible}`);
  assert.deepEqual(pw, ['GET /api/pw/moi', 'GET /api/pw/moi', 'GET /api/pw/pokedex'], 'the survey asked once it may be read');
});
