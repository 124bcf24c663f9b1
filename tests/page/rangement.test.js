'use strict';
// The box plan: the dex's own order whatever the grid's sort, national in
// the HOME collection, recomputed when the scope changes.
const test = require('node:test');
const assert = require('node:assert');
const { pageAventure } = require('./page-aventure');

async function pageSur(onglet) {
  const p = pageAventure({ onglet });
  await p.evaluer(`showPage(${JSON.stringify(onglet)})`);
  await p.attendre(5);
  return p;
}

const ligne = (p, id) => {
  p.evaluer(`dessinerRangement(allEntries.find((e) => e.id === ${id}))`);
  const el = p.$('ficheRangement');
  return el.hidden ? null : [...el.children].map((c) => c.textContent);
};

test('in a game the plan follows its numbering, whatever the sort; the HOME collection is national', async () => {
  const johto = await pageSur('gsc');
  // Johto numbers Pichu before Pikachu and Bulbasaur last of this scope.
  const attendu = {
    172: 'Boîte 1, case 2', 25: 'Boîte 1, case 3', 1: 'Boîte 1, case 17',
  };
  for (const tri of ['game', 'name', 'id']) {
    johto.changer(johto.$('sort'), tri);
    for (const [id, texte] of Object.entries(attendu)) assert.strictEqual(ligne(johto, id)[0], texte, `${tri} ${id}`);
  }
  assert.deepStrictEqual(ligne(johto, 25).slice(1),
    ['rangé dans l’ordre du Pokédex de Or / Argent  ·  1 boîte en tout', 'Voir la boîte']);
  assert.strictEqual(ligne(johto, 350), null, 'Milotic is not in this scope');
  assert.strictEqual(johto.$('ficheRangement').childElementCount, 0);

  const home = await pageSur('national');
  assert.deepStrictEqual(ligne(home, 25), ['Boîte 1, case 3', 'rangé dans l’ordre national  ·  1 boîte en tout', 'Voir la boîte']);
});

test('the 31st place opens box 2, and a larger scope is planned again', async () => {
  const p = await pageSur('national');
  p.evaluer(`scopeEntries = Array.from({ length: 45 }, (_, i) => ({ id: i + 1, speciesId: i + 1, name: 'n' + (i + 1) }))`);
  const place = (slug) => p.nu(`placeDansLesBoites({ name: '${slug}' })`);
  assert.deepStrictEqual(place('n31'), { boite: 1, place: 1, boites: 2 });
  assert.deepStrictEqual(place('n30'), { boite: 0, place: 30, boites: 2 });
  p.evaluer("scopeEntries = [...scopeEntries, { id: 46, speciesId: 46, name: 'n46' }]");
  assert.deepStrictEqual(place('n46'), { boite: 1, place: 16, boites: 2 });
  assert.strictEqual(p.evaluer("placeDansLesBoites({ name: 'absent' })"), null);

  p.evaluer("dessinerRangement({ name: 'n31' })");
  p.cliquer(p.$('ficheRangement').querySelector('.fiche-rangement-lien'));
  assert.strictEqual(p.evaluer('vueBoites'), true);
  assert.strictEqual(p.evaluer('boiteCourante'), 1);
});

test('"Voir la boîte" shows the box the sheet names, in the order it counted', async () => {
  for (const [onglet, ordre] of [['gsc', 'game'], ['national', 'id']]) {
    const p = await pageSur(onglet);
    for (const tri of ['name', 'gen']) {
      if (p.evaluer('vueBoites')) p.evaluer('basculerBoites()');
      p.changer(p.$('sort'), tri);
      const [ou] = ligne(p, 25);
      p.cliquer(p.$('ficheRangement').querySelector('.fiche-rangement-lien'));
      const [, boite, place] = /^Boîte (\d+), case (\d+)$/.exec(ou).map(Number);
      assert.strictEqual(p.evaluer('boiteCourante') + 1, boite, `${onglet} ${tri}`);
      const carte = p.document.querySelectorAll('#list .card')[place - 1];
      assert.strictEqual(carte.querySelector('.card-name').textContent, 'Pikachu', `${onglet} ${tri}: ${ou}`);
      assert.strictEqual(p.$('sort').value, ordre, `${onglet} ${tri}`);
    }
  }
});
