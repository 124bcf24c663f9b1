'use strict';
// The first screen of the real window, from the embedded reserve alone.
const test = require('node:test');
const assert = require('node:assert/strict');
const { ouvrirSurLaReserve } = require('./webdriver');

test("la fenêtre s'ouvre sur l'accueil avec la réserve embarquée, sans réseau", async (t) => {
  const s = await ouvrirSurLaReserve(t);
  assert.equal(await s.executer('return currentPage;'), 'home');
  assert.deepEqual(await s.executer("return [...document.querySelectorAll('.page.active')].map((p) => p.id);"),
    ['page-home']);
  assert.equal(await s.executer("return document.querySelector('.page-tab.active').dataset.page;"), 'home');
  assert.match(await s.executer("return document.getElementById('readout-left').textContent;"),
    /^Pokémon HOME — \d{1,3}(?:\u202f\d{3})* entrées · réserve locale$/);
  assert.equal(await s.executer('return document.documentElement.dataset.theme;'), 'dark');
  await s.executer("document.querySelector('.page-tab[data-page=\"outils\"]').click(); return null;");
  assert.equal(await s.executer('return currentPage;'), 'strategie');
});
