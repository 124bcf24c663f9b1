'use strict';
// The places page in the real window: Red and Blue's places with what is left,
// one opened with the keyboard; then, everything caught, the page's empty text.
const test = require('node:test');
const assert = require('node:assert/strict');
const { ouvrirSurLaReserve, capturer } = require('./webdriver');

const TOUCHES = { entree: '\uE007' };

test('la page Lieux : un jeu relevé, puis plus rien à y prendre', async (t) => {
  const s = await ouvrirSurLaReserve(t);
  await s.executer("if (document.getElementById('authOverlay').style.display === 'flex')"
    + " document.getElementById('authAnnuler').click(); return null;");
  await s.commande('POST', `/element/${await s.element('.page-tab[data-page="lieux"]')}/click`, {});
  await s.attendreQue("document.getElementById('page-lieux').classList.contains('active')"
    + " && document.querySelector('#lieuxListe .lieu')");
  await s.executer("const m = document.getElementById('lieuxJeu'); m.value = 'rby';"
    + " m.dispatchEvent(new Event('change')); return null;");
  assert.match(await s.executer("return document.getElementById('lieuxResume').textContent;"),
    /^\d+ Pokémon à prendre, répartis sur \d+ lieux — sur \d+ au total\.$/);

  await s.envoyerTouches(await s.element('#lieuxQ'), 'jade');
  await s.attendreQue("document.querySelector('#lieuxListe .lieu-tete[aria-expanded=\"true\"]')");
  const tete = await s.element('#lieuxListe .lieu-tete');
  await s.envoyerTouches(tete, TOUCHES.entree);
  await s.attendreQue("!document.querySelector('#lieuxListe .lieu-corps')");
  await s.envoyerTouches(await s.element('#lieuxListe .lieu-tete'), TOUCHES.entree);
  await s.attendreQue("document.querySelector('#lieuxListe .lieu-corps .lieu-espece')"
    + " && document.activeElement === document.querySelector('#lieuxListe .lieu-tete')");
  assert.equal(await s.executer("return document.querySelector('#lieuxListe .lieu-nom').textContent;"), 'Forêt de Jade');
  const puce = await s.executer("const r = document.querySelector('#lieuxListe .lieu-espece').getBoundingClientRect();"
    + ' return [r.width, r.height];');
  assert.ok(puce[0] > 40 && puce[1] > 15, 'a chip is laid out');
  await capturer(s, 'lieux-rouge-bleu');

  await s.executer("bucketFor('rby').caught = new Set(allEntries.map((e) => e.name));"
    + " const q = document.getElementById('lieuxQ'); q.value = ''; q.dispatchEvent(new Event('input')); return null;");
  assert.equal(await s.executer("return document.getElementById('lieuxListe').textContent;"),
    'Plus rien à attraper à l’état sauvage ici. Décoche le filtre pour revoir tous les lieux.');
  assert.match(await s.executer("return document.getElementById('lieuxResume').textContent;"),
    /^\d+ lieux relevés, et plus rien à y attraper à l’état sauvage\.$/);
  await capturer(s, 'lieux-tout-pris');
});
