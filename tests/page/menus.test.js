'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

const HTML = `<!DOCTYPE html><html><body>
  <div id="barre">
    <select id="tri" aria-label="Tri">
      <option value="game" hidden disabled>Tri : N° du jeu</option>
      <option value="id">Tri : N° National</option>
      <option value="name" selected>Tri : Alphabétique</option>
      <optgroup label="Autres"><option value="rarete">Tri : Rareté</option></optgroup>
    </select>
    <select id="gen" aria-label="Génération"><option value="all">Toutes générations</option><option value="1">Génération 1 — Kanto</option></select>
    <label><span>Jeu préféré</span> <select id="prefere"><option value="">—</option><option value="x">X</option></select></label>
    <select id="vide"></select>
    <button id="ailleurs">ailleurs</button>
  </div>
</body></html>`;

function page() {
  const p = chargerPage({ html: HTML, scripts: scriptsDeLaPage(['menus']) });
  const { document } = p;
  const menu = (id) => {
    const select = document.getElementById(id);
    const wrap = select.parentElement;
    return {
      select,
      wrap,
      bouton: wrap.querySelector('.select-btn'),
      liste: wrap.querySelector('.select-list'),
      items: () => [...wrap.querySelectorAll('.select-item')],
      libelle: () => wrap.querySelector('.select-label').textContent,
    };
  };
  const touche = (el, key) => {
    const e = new p.window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
    el.dispatchEvent(e);
    return e;
  };
  return { ...p, menu, touche };
}

test('every select is dressed once, in place, and keeps the value', () => {
  const { document, menu, evaluer, fermer } = page();
  const tri = menu('tri');
  assert.ok(tri.wrap.classList.contains('select-wrap'));
  assert.strictEqual(tri.wrap.parentElement.id, 'barre');
  assert.deepStrictEqual([...tri.wrap.children].map((e) => e.className), ['select-native', 'select-btn', 'select-list']);
  assert.strictEqual(tri.bouton.type, 'button');
  assert.strictEqual(tri.bouton.getAttribute('aria-haspopup'), 'listbox');
  assert.strictEqual(tri.bouton.getAttribute('aria-expanded'), 'false');
  assert.strictEqual(tri.liste.getAttribute('role'), 'listbox');
  assert.strictEqual(tri.libelle(), 'Tri : Alphabétique');
  assert.strictEqual(menu('vide').libelle(), '', 'no selected option, empty label');
  assert.strictEqual(evaluer('enhancedSelects.length'), 4);
  evaluer("enhanceSelect(document.getElementById('tri'))");
  assert.strictEqual(document.querySelectorAll('.select-wrap').length, 4);
  fermer();
});

test('the button is named after its menu and holds what it shows; the hidden select is out of reach', () => {
  const { document, menu, fermer } = page();
  for (const [id, nom, liste] of [
    ['tri', 'Tri : Alphabétique', 'Tri'],
    ['gen', 'Génération : Toutes générations', 'Génération'],
    ['prefere', 'Jeu préféré : —', 'Jeu préféré'],
    ['vide', null, null],
  ]) {
    const m = menu(id);
    assert.strictEqual(m.bouton.getAttribute('aria-label'), nom, id);
    assert.strictEqual(m.liste.getAttribute('aria-label'), liste, id);
    assert.deepStrictEqual([m.select.tabIndex, m.select.inert, m.select.getAttribute('aria-hidden')], [-1, true, 'true'], id);
  }
  const prefere = menu('prefere');
  prefere.bouton.click();
  prefere.items()[1].click();
  assert.strictEqual(prefere.bouton.getAttribute('aria-label'), 'Jeu préféré : X', 'renamed with the choice');
  assert.strictEqual(document.activeElement, prefere.bouton, 'a chosen item hands the focus back to the button');
  fermer();
});

test('choosing in the list sets the select and fires one bubbling change', () => {
  const { document, menu, fermer } = page();
  const tri = menu('tri');
  const changes = [];
  document.getElementById('barre').addEventListener('change', (e) => changes.push(e.target.value));

  tri.bouton.click();
  assert.ok(tri.wrap.classList.contains('open'));
  assert.strictEqual(tri.bouton.getAttribute('aria-expanded'), 'true');
  assert.deepStrictEqual(tri.items().map((i) => i.textContent), ['Tri : N° National', 'Tri : Alphabétique', 'Tri : Rareté']);
  const courant = tri.items()[1];
  assert.strictEqual(document.activeElement, courant);
  assert.deepStrictEqual(
    tri.items().map((i) => [i.className, i.getAttribute('role'), i.getAttribute('aria-selected')]),
    [
      ['select-item', 'option', 'false'],
      ['select-item selected', 'option', 'true'],
      ['select-item', 'option', 'false'],
    ],
  );

  courant.click();
  assert.deepStrictEqual(changes, [], 'the value already chosen fires nothing');
  assert.ok(!tri.wrap.classList.contains('open'));

  tri.bouton.click();
  tri.items()[2].click();
  assert.strictEqual(tri.select.value, 'rarete');
  assert.deepStrictEqual(changes, ['rarete']);
  assert.strictEqual(tri.libelle(), 'Tri : Rareté');
  assert.ok(!tri.wrap.classList.contains('open'));
  assert.strictEqual(tri.bouton.getAttribute('aria-expanded'), 'false');
  fermer();
});

test('a value, options or classes changed by code show at the next sync or opening', () => {
  const { menu, evaluer, fermer } = page();
  const tri = menu('tri');
  tri.select.value = 'id';
  assert.strictEqual(tri.libelle(), 'Tri : Alphabétique', 'no event, no redraw');
  tri.select.classList.add('filtering');
  tri.select.disabled = true;
  evaluer('syncSelects()');
  assert.strictEqual(tri.libelle(), 'Tri : N° National');
  assert.ok(tri.bouton.classList.contains('filtering'));
  assert.ok(tri.bouton.disabled);

  tri.select.disabled = false;
  tri.select.options[0].hidden = false;
  tri.select.options[0].disabled = false;
  tri.select.options[3].disabled = true;
  evaluer('syncSelects()');
  tri.bouton.click();
  assert.deepStrictEqual(tri.items().map((i) => i.textContent), ['Tri : N° du jeu', 'Tri : N° National', 'Tri : Alphabétique']);
  fermer();
});

test('one menu open at a time, and a click elsewhere closes it even when stopped', () => {
  const { document, menu, fermer } = page();
  const tri = menu('tri');
  const gen = menu('gen');
  tri.bouton.click();
  gen.bouton.click();
  assert.ok(!tri.wrap.classList.contains('open'));
  assert.ok(gen.wrap.classList.contains('open'));
  gen.bouton.click();
  assert.ok(!gen.wrap.classList.contains('open'), 'a click on the open button closes it');

  gen.bouton.click();
  const ailleurs = document.getElementById('ailleurs');
  ailleurs.addEventListener('click', (e) => e.stopPropagation());
  ailleurs.click();
  assert.ok(!gen.wrap.classList.contains('open'));
  fermer();
});

test('keys: open from the button, move around the list, Escape back to the button', () => {
  const { document, menu, touche, fermer } = page();
  const tri = menu('tri');
  for (const key of ['ArrowDown', 'Enter', ' ']) {
    const e = touche(tri.bouton, key);
    assert.ok(e.defaultPrevented, key);
    assert.ok(tri.wrap.classList.contains('open'), key);
    touche(document.activeElement, 'Escape');
    assert.ok(!tri.wrap.classList.contains('open'), key);
    assert.strictEqual(document.activeElement, tri.bouton);
  }

  tri.bouton.click();
  const items = tri.items();
  touche(document.activeElement, 'ArrowDown');
  assert.strictEqual(document.activeElement, items[2]);
  touche(document.activeElement, 'ArrowDown');
  assert.strictEqual(document.activeElement, items[0], 'from the last to the first');
  touche(document.activeElement, 'ArrowUp');
  assert.strictEqual(document.activeElement, items[2], 'from the first to the last');

  tri.liste.tabIndex = -1;
  tri.liste.focus();
  touche(tri.liste, 'ArrowUp');
  assert.strictEqual(document.activeElement, items[2], 'from outside the items to the last');
  tri.liste.focus();
  touche(tri.liste, 'ArrowDown');
  assert.strictEqual(document.activeElement, items[0], 'from outside the items to the first');
  fermer();
});

test('a select added later is dressed, alone or inside a larger fragment', async () => {
  const { document, attendre, evaluer, fermer } = page();
  const seul = document.createElement('select');
  seul.innerHTML = '<option value="a">A</option>';
  document.body.append(seul);
  const dialogue = document.createElement('div');
  dialogue.innerHTML = '<div class="modal-card"><label>Jeu <select id="jeu"><option>Rouge</option></select></label></div>';
  document.body.append(dialogue, document.createTextNode('texte'));
  await attendre();
  assert.ok(seul.parentElement.classList.contains('select-wrap'));
  const jeu = document.getElementById('jeu');
  assert.ok(jeu.classList.contains('select-native'));
  assert.strictEqual(jeu.parentElement.querySelector('.select-label').textContent, 'Rouge');
  assert.strictEqual(evaluer('enhancedSelects.length'), 6);
  assert.strictEqual(document.querySelectorAll('.select-wrap .select-wrap').length, 0);
  fermer();
});
