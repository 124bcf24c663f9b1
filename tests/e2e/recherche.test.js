'use strict';
// The dex search in the real window: typed words, the token line, a pill and the count told.
const test = require('node:test');
const assert = require('node:assert/strict');
const { ouvrirSurLaReserve } = require('./webdriver');

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const PILULE = "document.querySelector('#filtresRapides [data-mot=\"legendaire\"]')";

test("la recherche du Pokédex filtre la grille au clavier et dit ce qu'elle a compris", async (t) => {
  const s = await ouvrirSurLaReserve(t);
  await s.executer("showPage('national'); return null;");
  await s.attendreQue("!!document.querySelector('#list .card')");

  const champ = (await s.commande('POST', '/element', { using: 'css selector', value: '#search' }))[ELEMENT];
  await s.commande('POST', `/element/${champ}/value`, { text: 'feu kanto' });
  // The types come from the embedded reserve: the grid is redrawn once they are in.
  await s.attendreQue('typesByPokemonId !== null');
  await s.attendreQue("document.getElementById('rechercheJetons').hidden === false");
  assert.deepEqual(
    await s.executer("return [...document.querySelectorAll('#rechercheJetons > span')].map((x) => x.textContent);"),
    ['Compris :', 'Type Feu', 'Gén. 1 — kanto']);
  const filtres = await s.executer('return getFiltered().map((x) => x.name);');
  assert.ok(filtres.includes('charmander') && filtres.includes('moltres'), filtres.join(' '));
  assert.ok(!filtres.includes('bulbasaur') && !filtres.includes('cyndaquil'), filtres.join(' '));
  // The live region tells the count once the typing pauses; the grid itself is not read.
  await s.attendreQue(`document.getElementById('annonce').textContent === '${filtres.length} Pokémon trouvés.'`);
  assert.equal(await s.executer("return document.querySelectorAll('[aria-live]:not(#annonce) .card').length;"), 0);

  await s.executer("document.getElementById('filtresBascule').click(); return null;");
  await s.executer(`${PILULE}.click(); return null;`);
  assert.equal(await s.executer("return document.getElementById('search').value;"), 'feu kanto legendaire');
  await s.attendreQue("document.querySelectorAll('#list .card').length === 1");
  assert.deepEqual(await s.executer('return currentFiltered.map((x) => x.name);'), ['moltres']);
  await s.attendreQue("document.getElementById('annonce').textContent === '1 Pokémon trouvé.'");
  assert.equal(await s.executer(`return ${PILULE}.getAttribute('aria-pressed');`), 'true');
  assert.equal(await s.executer("return localStorage.getItem('curioledger-filtres-ouverts');"), '1');
});
