'use strict';
// The dex grid in the real window, laid out: the arrow keys move by the
// columns on screen, End draws the next batch, Enter opens the preview, and
// the box view shows six columns of thirty places.
const test = require('node:test');
const assert = require('node:assert/strict');
const { ouvrirSurLaGrille } = require('./webdriver');

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const TOUCHES = { bas: '\uE015', fin: '\uE010', entree: '\uE007', echap: '\uE00C' };
const RANG_FOCUS = "return [...document.querySelectorAll('#list .card .chip-check input')].indexOf(document.activeElement);";
const COLONNES = "return getComputedStyle(document.getElementById('list')).gridTemplateColumns.split(' ').length;";

test('la grille se parcourt au clavier selon ses colonnes, et la vue boîtes en a six', async (t) => {
  // Without an account the sign-in window opens first; the grid's keys wait while it shows.
  const s = await ouvrirSurLaGrille(t);
  await s.attendreQue("document.querySelectorAll('#list .card').length === 55");
  const taper = async (touche) => {
    const actif = await s.commande('GET', '/element/active');
    await s.commande('POST', `/element/${actif[ELEMENT]}/value`, { text: touche });
  };

  const colonnes = await s.executer(COLONNES);
  assert.ok(colonnes > 1, `colonnes : ${colonnes}`);
  await s.executer("document.querySelector('#list .chip-check input[tabindex=\"0\"]').focus(); return null;");
  await taper(TOUCHES.bas);
  assert.equal(await s.executer(RANG_FOCUS), colonnes);
  await taper(TOUCHES.fin);
  assert.equal(await s.executer('return renderedCount;'), 110);
  assert.equal(await s.executer(RANG_FOCUS), colonnes + 55);

  await taper(TOUCHES.entree);
  await s.attendreQue("document.getElementById('previewOverlay').style.display === 'flex'");
  assert.equal(await s.executer('return previewEntry.name;'), await s.executer(`return currentFiltered[${colonnes + 55}].name;`));
  await s.attendreQue("document.activeElement === document.getElementById('previewClose')");
  await taper(TOUCHES.echap);
  await s.attendreQue("document.getElementById('previewOverlay').style.display === 'none'");

  await s.executer("document.getElementById('boitesBtn').click(); return null;");
  assert.equal(await s.executer(COLONNES), 6);
  assert.equal(await s.executer("return document.querySelectorAll('#list .card').length;"), 30);
  assert.deepEqual(await s.executer("return [...document.querySelectorAll('#list .card-case')].slice(0, 7).map((c) => c.textContent);"),
    ['1', '2', '3', '4', '5', '6', '7']);
  assert.equal(await s.executer("return document.querySelector('#boiteNav select').options.length;"), 43);
});
