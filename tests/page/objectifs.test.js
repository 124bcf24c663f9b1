'use strict';
// Goals: frozen from the grid with their checks, counted by set
// intersection on the home page, reopened as they were, removed on confirmation.
const test = require('node:test');
const assert = require('node:assert');
const { pageAventure } = require('./page-aventure');

async function pageDeJohto(options) {
  const p = pageAventure({ onglet: 'gsc', ...options });
  await p.evaluer("showPage('gsc')");
  await p.attendre(5);
  p.evaluer('renderList(true)');
  return p;
}

test('each refusal comes before any dialog asks a name, in order', async () => {
  const cas = [
    ['no trainer', "playerName = ''", 'Aucune aventure ouverte'],
    ['twelve goals', 'objectifs = Array.from({ length: 12 }, (_, i) => ({ id: i, nom: `o${i}`, entrees: [] }))',
      'Douze objectifs, c\'est déjà beaucoup'],
    ['empty grid', "searchEl.value = 'zzz'; renderList(true)", 'Rien à enregistrer'],
    ['2001 entries', "currentFiltered = Array.from({ length: 2001 }, (_, i) => ({ name: 'p' + i }))", 'Trop large pour un objectif'],
  ];
  for (const [nom, preparer, titre] of cas) {
    const p = await pageDeJohto();
    p.evaluer(preparer);
    const fin = p.evaluer('enregistrerObjectif()');
    await p.attendre(15);
    assert.strictEqual(p.$('confirmTitre').textContent, titre, nom);
    assert.strictEqual(p.$('confirmSaisieBloc').hidden, true, `${nom}: no name asked`);
    if (nom === '2001 entries') assert.match(p.$('confirmCorps').textContent, /^2\u202f001 entrées : au-delà de 2\u202f000/);
    await p.repondre(true);
    assert.strictEqual(await fin, null);
    assert.strictEqual(p.sauvegardes(), 0, nom);
  }
});

test('a goal freezes the grid as shown, is named in the dialog, and counts its own side', async () => {
  const p = await pageDeJohto();
  p.changer(p.$('genFilter'), '2');
  p.evaluer('shinyView = true; renderList(true)');
  const fin = p.evaluer('enregistrerObjectif()');
  await p.attendre(15);
  const description = '🥇 Or / Argent · ✨ chromatiques · Génération 2';
  assert.strictEqual(p.$('confirmSaisie').value, description.slice(0, 40));
  assert.match(p.$('confirmCorps').textContent, /4 entrées retenues✨ forme/);
  for (const [saisie, erreur] of [['a', 'Deux caractères au minimum.'], [' b ', 'Deux caractères au minimum.']]) {
    p.$('confirmSaisie').value = saisie;
    p.$('confirmSaisie').dispatchEvent(new p.window.Event('input'));
    assert.strictEqual(p.$('confirmSaisieErreur').textContent, erreur);
    assert.strictEqual(p.$('confirmValider').disabled, true);
  }
  assert.strictEqual(p.$('confirmSaisie').maxLength, 40);
  await p.repondre(true, '  <b>Bébés</b> de Johto  ');
  assert.strictEqual(p.$('confirmTitre').textContent, '<b>Bébés</b> de Johto', 'the success dialog, as text');
  await p.repondre(true);
  const objectif = p.nu('objectifs[0]');
  assert.deepStrictEqual([objectif.nom, objectif.dex, objectif.shiny, objectif.quoi, objectif.entrees],
    ['<b>Bébés</b> de Johto', 'gsc', true, description, ['pichu', 'scizor', 'espeon', 'umbreon']]);
  assert.strictEqual(p.sauvegardes(), 1);

  // Caught in the normal form only: a shiny goal does not move.
  p.evaluer("bucketFor('gsc').caught.add('pichu'); bucketFor('gsc').caught.add('espeon'); dessinerObjectifs()");
  const carte = () => p.document.querySelector('#objectifsBloc .objectif-carte');
  assert.strictEqual(carte().querySelector('.objectif-chiffre').textContent, '0 / 4');
  assert.strictEqual(carte().querySelector('.objectif-nom').innerHTML, '✨ &lt;b&gt;Bébés&lt;/b&gt; de Johto');
  p.evaluer("for (const s of objectifs[0].entrees) bucketFor('gsc').shiny.add(s); dessinerObjectifs()");
  assert.ok(carte().classList.contains('fini'));
  assert.strictEqual(carte().querySelector('.objectif-pied').textContent, `100 %  ·  terminé  ·  ${description}`);
  assert.strictEqual(p.$('objectifsTitre').hidden, false);
});

test('reopened from the home page it shows its frozen list until the page changes', async () => {
  const p = await pageDeJohto();
  p.evaluer(`objectifs = [{ id: 1, nom: 'Trio', quoi: 'x', dex: 'gsc', shiny: false, entrees: ['pikachu', 'abra', 'mew'] }];
    bucketFor('gsc').caught.add('abra'); showPage('home');`);
  const carte = p.document.querySelector('#objectifsBloc .objectif-carte');
  assert.strictEqual(carte.querySelector('.objectif-pied').textContent, '33 %  ·  il en reste 2  ·  x');
  p.cliquer(carte.querySelector('.objectif-corps'));
  await p.attendre(5);
  assert.strictEqual(p.evaluer('currentTab'), 'gsc');
  assert.deepStrictEqual(p.nu('currentFiltered.map((e) => e.name)'), ['pikachu', 'abra']);
  assert.strictEqual(p.$('objectifBarre').hidden, false);
  assert.strictEqual(p.$('objectifLabel').textContent,
    '🎯 Trio \u00a0·\u00a0 1 / 3 \u00a0·\u00a0 la grille ne montre que cette sélection');
  const coche = p.$('list').querySelector('.card .chip-check input:not(:checked)');
  coche.checked = true;
  coche.dispatchEvent(new p.window.Event('change', { bubbles: true }));
  assert.match(p.$('objectifLabel').textContent, / 2 \/ 3 /, 'a tick moves the bar at once');
  p.evaluer("showPage('national')");
  assert.strictEqual(p.evaluer('objectifAffiche'), null);
  assert.strictEqual(p.$('objectifBarre').hidden, true);
});

test('removing asks first, keeps every tick, and leaves the shown goal', async () => {
  const p = await pageDeJohto();
  p.evaluer(`objectifs = [{ id: 1, nom: 'Trio', quoi: 'x', dex: 'gsc', shiny: false, entrees: ['pikachu'] }];
    bucketFor('gsc').caught.add('pikachu'); dessinerObjectifs(); ouvrirObjectif(objectifs[0]);`);
  const oter = () => p.document.querySelector('#objectifsBloc .objectif-oter');
  assert.strictEqual(oter().getAttribute('aria-label'), "Retirer l'objectif Trio");
  p.cliquer(oter());
  await p.attendre(15);
  assert.strictEqual(p.$('confirmTitre').textContent, 'Retirer « Trio » ?');
  await p.repondre(false);
  assert.strictEqual(p.evaluer('objectifs.length'), 1);
  p.cliquer(oter());
  await p.repondre(true);
  assert.strictEqual(p.evaluer('objectifs.length'), 0);
  assert.strictEqual(p.evaluer('objectifAffiche'), null);
  assert.strictEqual(p.evaluer("bucketFor('gsc').caught.has('pikachu')"), true);
  assert.strictEqual(p.$('objectifsBloc').hidden, true);
  assert.strictEqual(p.$('objectifsTitre').hidden, true);
  assert.strictEqual(p.sauvegardes(), 1);
});
