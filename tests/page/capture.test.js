'use strict';
// Capture sheets: only for a ticked entry of the open dex, one per dex,
// trimmed and pruned as they are set, through the save and back, and every
// stored value shown as text, whatever a file brought in.
const test = require('node:test');
const assert = require('node:assert');
const { pageAventure } = require('./page-aventure');

async function pageOuverte(onglet, { coche = true, connecte } = {}) {
  const p = pageAventure({ onglet, connecte });
  await p.evaluer(`showPage(${JSON.stringify(onglet)})`);
  await p.attendre(5);
  if (coche) p.evaluer("caughtSet.add('pikachu')");
  await p.ouvrir(25);
  return p;
}

const champ = (p, label) => [...p.$('captureBloc').querySelectorAll('.capture-saisie')]
  .find((el) => el.getAttribute('aria-label').startsWith(`${label} — `));

test('the handle shows only for an entry ticked in the open dex', async () => {
  const p = await pageOuverte('gsc', { coche: false });
  assert.strictEqual(p.$('captureOuvrir').hidden, true);
  p.evaluer("shinySet.add('pikachu')");
  await p.ouvrir(25);
  assert.strictEqual(p.$('captureOuvrir').hidden, false);
  assert.strictEqual(p.$('captureOuvrir').textContent, 'Fiche de capture');
  assert.strictEqual(p.$('ficheActions').hidden, false);
});

test('each dex keeps its own sheet; values are cut, trimmed, and emptied sheets disappear', async () => {
  const p = await pageOuverte('national');
  p.cliquer(p.$('captureOuvrir'));
  assert.strictEqual(p.$('captureOverlay').style.display, 'flex');
  assert.strictEqual(p.$('captureSous').textContent, 'Pikachu  ·  Pokémon HOME');
  p.changer(champ(p, 'Note'), `   ${'x'.repeat(80)}`);
  p.changer(champ(p, 'Ball'), 'Lune Ball');
  p.$('captureEmplacement').querySelectorAll('.capture-ou-btn')[1].focus();
  p.cliquer(p.$('captureEmplacement').querySelectorAll('.capture-ou-btn')[1]);
  assert.strictEqual(p.document.activeElement, p.$('captureEmplacement').querySelectorAll('.capture-ou-btn')[1],
    'the redrawn row keeps the keyboard on its button');
  assert.deepStrictEqual(p.nu('detailsCapture'),
    { national: { pikachu: { note: 'x'.repeat(57), ball: 'Lune Ball', emplacement: 'banque' } } });
  assert.strictEqual(p.$('captureOuvrir').textContent, 'Fiche de capture  ·  3 champs');
  const banque = p.$('captureEmplacement').querySelectorAll('.capture-ou-btn')[1];
  assert.deepStrictEqual([banque.getAttribute('aria-pressed'), banque.className], ['true', 'capture-ou-btn avec-ic actif sursis']);
  assert.strictEqual(p.sauvegardes(), 3);

  await p.evaluer("showPage('gsc')");
  await p.attendre(5);
  p.evaluer("caughtSet.add('pikachu')");
  await p.ouvrir(25);
  p.cliquer(p.$('captureOuvrir'));
  assert.strictEqual(champ(p, 'Ball').value, '', 'the game’s dex has its own sheet');
  p.changer(champ(p, 'Surnom'), 'Pika');
  assert.deepStrictEqual(Object.keys(p.nu('detailsCapture')), ['national', 'gsc']);
  p.changer(champ(p, 'Surnom'), '   ');
  assert.deepStrictEqual(Object.keys(p.nu('detailsCapture')), ['national'], 'the last sheet of a dex takes its key away');

  // Cleared on confirmation, listing what goes.
  await p.evaluer("showPage('national')");
  await p.attendre(5);
  await p.ouvrir(25);
  p.cliquer(p.$('captureOuvrir'));
  p.cliquer(p.$('captureBloc').querySelector('.capture-vider'));
  await p.attendre(15);
  assert.deepStrictEqual([...p.$('confirmCorps').querySelectorAll('li')].map((li) => li.textContent),
    [`Note : ${'x'.repeat(57)}`, 'Ball : Lune Ball', 'Où il est : banque']);
  await p.repondre(true);
  assert.deepStrictEqual(p.nu('detailsCapture'), {});
  assert.strictEqual(p.evaluer("caughtSet.has('pikachu')"), true);
});

test('signed out, a change asks to sign in and stores nothing', async () => {
  const p = await pageOuverte('national', { connecte: false });
  p.cliquer(p.$('captureOuvrir'));
  p.changer(champ(p, 'Surnom'), 'Pika');
  assert.strictEqual(p.connexionDemandee(), true);
  assert.strictEqual(p.$('authErreur').textContent, 'Connecte-toi pour noter les details d’une capture.');
  assert.deepStrictEqual(p.nu('detailsCapture'), {});
  assert.strictEqual(champ(p, 'Surnom').value, '');
  assert.strictEqual(p.sauvegardes(), 0);
});

test('a sheet goes through the save and back; imported values stay text and stay selected', async () => {
  const p = await pageOuverte('national');
  const piege = '<img src=x onerror="window.pris=1">';
  const fichier = {
    dex: { national: { caught: ['pikachu'], shiny: [] } },
    detailsCapture: { national: { pikachu: { ball: piege, surnom: piege, ruban: 'Ruban Oublié', emplacement: 'home' } } },
  };
  p.evaluer(`progressFromJSON(JSON.parse(${JSON.stringify(JSON.stringify(fichier))}))`);
  const aller = p.nu('construireDex()');
  assert.deepStrictEqual(aller.detailsCapture, fichier.detailsCapture);
  p.evaluer('resetAllProgress()');
  assert.deepStrictEqual(p.nu('detailsCapture'), {});
  p.evaluer(`progressFromJSON(${JSON.stringify(aller)})`);
  await p.ouvrir(25);
  p.cliquer(p.$('captureOuvrir'));
  assert.strictEqual(champ(p, 'Ball').value, piege);
  assert.strictEqual(champ(p, 'Ball').selectedOptions[0].textContent, piege);
  assert.strictEqual(champ(p, 'Ruban ou marque').value, 'Ruban Oublié');
  assert.strictEqual(champ(p, 'Surnom').value, piege);
  assert.strictEqual(p.$('captureOverlay').querySelectorAll('img[onerror]').length, 0);
  assert.strictEqual(p.evaluer('window.pris'), undefined);
  // Reopening the sheet of another Pokémon empties the form first.
  await p.ouvrir(133);
  assert.strictEqual(p.$('captureOverlay').style.display, 'none');
  assert.strictEqual(p.$('captureBloc').childElementCount, 0);
});
