'use strict';
// The Mystery Gift, shiny-lock and transfers pages in the real window, each
// reached from the navigation; a gift's card opens with the keyboard.
const test = require('node:test');
const assert = require('node:assert/strict');
const { ouvrirSurLaReserve, capturer } = require('./webdriver');

const TOUCHES = { entree: '\uE007', echap: '\uE00C' };

test('les pages Cadeau Mystère, Shiny-lock et Transferts depuis la navigation', async (t) => {
  const s = await ouvrirSurLaReserve(t);
  await s.executer("if (document.getElementById('authOverlay').style.display === 'flex')"
    + " document.getElementById('authAnnuler').click(); return null;");
  const cliquer = async (selecteur) => s.commande('POST', `/element/${await s.element(selecteur)}/click`, {});
  const actif = (page) => `document.getElementById('page-${page}').classList.contains('active')`;

  await cliquer('.page-tab[data-page="cadeaux"]');
  await s.attendreQue(actif('cadeaux') + " && document.querySelector('#cadeauxListe .cadeau-ligne')");
  assert.match(await s.executer("return document.getElementById('cadeauxCompte').textContent;"), /^\d+ distributions$/);
  await s.envoyerTouches(await s.element('#cadeauxQ'), 'tanabata');
  await s.attendreQue("document.querySelectorAll('#cadeauxListe .cadeau-ligne').length === 2");
  await capturer(s, 'cadeaux-liste');
  await s.executer("document.querySelector('#cadeauxListe .cadeau-ligne').focus(); return null;");
  await s.envoyerTouches(await s.element('#cadeauxListe .cadeau-ligne'), TOUCHES.entree);
  await s.attendreQue("document.getElementById('cadeauOverlay').style.display === 'flex'"
    + " && document.activeElement === document.getElementById('cadeauFermer')");
  assert.equal(await s.executer("return document.getElementById('cadeauTitre').textContent;"), 'Jirachi');
  await capturer(s, 'cadeaux-carte');
  await s.envoyerTouches(await s.element('#cadeauFermer'), TOUCHES.echap);
  await s.attendreQue("document.getElementById('cadeauOverlay').style.display === 'none'");

  await cliquer('.page-tab[data-page="chasse"]');
  await s.attendreQue(actif('chasse'));
  await cliquer('#verrousBtn');
  await s.attendreQue(actif('verrous') + " && document.querySelector('#verrousNav .verrou-onglet')");
  await s.envoyerTouches(await s.element('#verrousQ'), 'volucite');
  await s.attendreQue("document.querySelector('#verrousListe .verrou-ligne .verrou-quoi')");
  assert.equal(await s.executer("return document.querySelector('#verrousListe .verrou-quoi').textContent;"), 'Zorua — Volucité');
  await capturer(s, 'verrous');

  await cliquer('.page-tab[data-page="outils"]');
  await cliquer('#page-strategie .outils-onglet[data-outils="transferts"]');
  await s.attendreQue(actif('transferts') + " && document.querySelectorAll('#transfertsListe .transfert-ligne').length === 12");
  assert.match(await s.executer("return document.getElementById('transfertsResume').textContent;"),
    /^6 jeux déposent directement dans Pokémon HOME\./);
  await capturer(s, 'transferts');
});
