'use strict';
// The page core's shared helpers: the modal-window wiring, the call nobody
// awaits and the guarded call.
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

const HTML = `<!DOCTYPE html><html><body>
<button id="ouvreA">A</button><button id="dehors">page</button>
<button id="menuBtn" aria-controls="panneau">compte</button><div id="panneau" role="menu"><button id="item" role="menuitem">item</button></div>
<section class="page"><h2 id="ailleurs">Autre page</h2></section>
<section class="page active"><h2 id="titrePage">Page montrée</h2><button id="jetable">jetable</button></section>
<div id="a" class="modal-overlay" style="display:none;"><div class="modal-card">
  <button id="aFermer">✕</button><input id="aChamp"><button id="aCache" hidden>caché</button>
  <span hidden><button id="aDansCache">caché</button></span><button id="aInactif" disabled>inactif</button>
  <select id="aMenu"><option value="1">un</option><option value="2">deux</option></select>
  <button id="ouvreB">B</button>
</div></div>
<div id="b" class="modal-overlay" style="display:none;"><div class="modal-card">
  <button id="bFermer">✕</button><button id="bAutre">autre</button>
</div></div>
<div id="c" class="modal-overlay" style="display:none;"><div class="modal-card">
  <button id="cFermer">Fermer</button><button id="cAutre">autre</button>
</div></div>
<div id="d" class="modal-overlay" style="display:none;"><div class="modal-card">
  <h2 id="dTitre">En cours</h2><p>Patience.</p><button id="dFermer" hidden>Fermer</button>
</div></div>
</body></html>`;

function page() {
  const p = chargerPage({ html: HTML, scripts: scriptsDeLaPage(['donnees', 'noyau', 'menus']) });
  const { window, document } = p;
  const $ = (id) => document.getElementById(id);
  const touche = (el, key, extra = {}) => el.dispatchEvent(
    new window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...extra }),
  );
  const cliquer = (el) => el.dispatchEvent(new window.MouseEvent('click', { bubbles: true }));
  const affichee = (id) => $(id).style.display === 'flex';
  const fermees = [];
  window.fa = window.fenetreModale($('a'), { boutonFermer: $('aFermer'), fermerPar: () => { fermees.push('a'); window.fa.fermer(); } });
  window.fb = window.fenetreModale($('b'), { boutonFermer: $('bFermer'), focus: () => $('bAutre') });
  return { ...p, $, touche, cliquer, affichee, fermees };
}

test('a window takes the focus after 10 ms, keeps it inside on Tab and gives it back on closing', async () => {
  const { window, $, touche, attendre, affichee, document, fermer } = page();
  $('ouvreA').focus();
  window.fa.ouvrir();
  assert.ok(affichee('a'));
  assert.strictEqual(document.activeElement, $('ouvreA'), 'the focus moves only after 10 ms');
  await attendre(15);
  assert.strictEqual(document.activeElement, $('aFermer'), 'the close button by default');

  const ordre = [];
  for (let i = 0; i < 5; i += 1) {
    touche(document.activeElement, 'Tab');
    ordre.push(document.activeElement.id || document.activeElement.className);
  }
  assert.deepStrictEqual(ordre, ['aChamp', 'select-btn', 'ouvreB', 'aFermer', 'aChamp'],
    'hidden and disabled controls are no stops; past the last comes the first');
  touche(document.activeElement, 'Tab', { shiftKey: true });
  assert.strictEqual(document.activeElement.id, 'aFermer');
  touche(document.activeElement, 'Tab', { shiftKey: true });
  assert.strictEqual(document.activeElement.id, 'ouvreB', 'before the first comes the last');
  $('dehors').focus();
  touche(document.activeElement, 'Tab', { shiftKey: true });
  assert.strictEqual(document.activeElement.id, 'ouvreB', 'from outside, Shift+Tab goes to the last');
  // Shift+Tab as X gives it to the web view: key "Unidentified", code Tab, key code 9; and each alone.
  for (const [extra, attendu] of [
    [{ key: 'Unidentified', code: 'Tab', keyCode: 9, shiftKey: true }, 'select-btn'],
    [{ key: 'Unidentified', code: 'Tab', shiftKey: true }, 'aChamp'],
    [{ key: 'Unidentified', keyCode: 9, shiftKey: true }, 'aFermer'],
    [{ key: 'Unidentified', code: 'Tab', keyCode: 9, shiftKey: true }, 'ouvreB'],
    [{ key: 'Unidentified', code: 'Tab' }, 'aFermer'],
  ]) {
    const el = document.activeElement;
    el.dispatchEvent(new window.KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...extra }));
    assert.strictEqual(document.activeElement.id || document.activeElement.className, attendu, JSON.stringify(extra));
  }

  window.fa.fermer();
  assert.ok(!affichee('a'));
  assert.strictEqual(document.activeElement, $('ouvreA'), 'the focus goes back to the opener');
  fermer();
});

test('a window with nothing to press yet holds the focus on its heading, not on the page behind', async () => {
  const { window, $, attendre, document, fermer } = page();
  const fd = window.fenetreModale($('d'), { boutonFermer: $('dFermer'), focus: () => null, echap: false });
  $('ouvreA').focus();
  fd.ouvrir();
  await attendre(15);
  assert.strictEqual(document.activeElement, $('dTitre'));
  fd.fermer();
  assert.strictEqual(document.activeElement, $('ouvreA'));
  fermer();
});

test('on closing, an item of a menu closed since gives the focus to its menu button, an opener gone to the page shown', async () => {
  const { window, $, attendre, document, fermer } = page();
  for (const [opener, avant, attendu] of [
    ['item', () => {}, 'item'],
    ['item', () => { $('panneau').hidden = true; }, 'menuBtn'],
    ['jetable', () => $('jetable').remove(), 'titrePage'],
    [null, () => {}, 'titrePage'],
  ]) {
    if (opener) $(opener).focus();
    else document.activeElement.blur();
    window.fb.ouvrir();
    await attendre(15);
    avant();
    window.fb.fermer();
    assert.strictEqual(document.activeElement.id, attendu, String(opener));
  }
  assert.strictEqual($('titrePage').getAttribute('tabindex'), '-1', 'a heading takes the focus by script only');
  fermer();
});

test('the close button, the backdrop and Escape close through the module; a click on the card does not', async () => {
  const { window, $, touche, cliquer, affichee, fermees, document, fermer } = page();
  for (const [geste, agir] of [
    ['close button', () => cliquer($('aFermer'))],
    ['backdrop', () => cliquer($('a'))],
    ['Escape inside', () => touche($('aChamp'), 'Escape')],
    ['Escape anywhere', () => touche(document.body, 'Escape')],
  ]) {
    window.fa.ouvrir();
    cliquer($('a').firstElementChild);
    assert.ok(affichee('a'), `${geste}: a click on the card keeps it`);
    agir();
    assert.ok(!affichee('a'), geste);
  }
  assert.deepStrictEqual(fermees, ['a', 'a', 'a', 'a'], 'every gesture goes through the module\'s closing');
  fermer();
});

test('windows opened from one another close one at a time, the focus going back into the first', async () => {
  const { window, $, touche, attendre, affichee, document, fermer } = page();
  const recues = [];
  document.addEventListener('keydown', (e) => recues.push(e.key));
  window.fa.ouvrir();
  await attendre(15);
  $('ouvreB').focus();
  window.fb.ouvrir();
  await attendre(15);
  assert.strictEqual(document.activeElement, $('bAutre'), 'the focus the window asks for');
  touche(document.activeElement, 'Tab');
  touche(document.activeElement, 'Tab');
  assert.strictEqual(document.activeElement, $('bAutre'), 'Tab belongs to the window on top');

  touche(document.activeElement, 'Escape');
  assert.ok(!affichee('b') && affichee('a'), 'Escape closes the window on top only');
  assert.strictEqual(document.activeElement, $('ouvreB'));
  touche(document.body, 'ArrowDown');
  assert.deepStrictEqual(recues, [], 'the page behind gets no key, not even the Escape');
  touche($('aChamp'), 'x');
  assert.deepStrictEqual(recues, ['x'], 'typing inside the window still reaches its field');
  touche(document.activeElement, 'Escape');
  assert.ok(!affichee('a'));
  touche(document.body, 'Escape');
  assert.deepStrictEqual(recues, ['x', 'Escape'], 'with no window shown, keys reach the page again');
  fermer();
});

test('a window may refuse Escape and its backdrop; an open menu inside keeps its own Escape', async () => {
  const { window, $, touche, cliquer, affichee, fermer } = page();
  const fixe = window.fenetreModale($('c'), { boutonFermer: $('cFermer'), echap: false, fond: false });
  fixe.ouvrir();
  touche($('cAutre'), 'Escape');
  cliquer($('c'));
  assert.ok(fixe.affichee(), 'neither Escape nor the backdrop');
  cliquer($('cFermer'));
  assert.ok(!fixe.affichee(), 'its own button still closes it');

  window.fa.ouvrir();
  const wrap = $('aMenu').parentElement;
  cliquer(wrap.querySelector('.select-btn'));
  assert.ok(wrap.classList.contains('open'));
  touche(wrap.querySelector('.select-item'), 'Escape');
  assert.ok(!wrap.classList.contains('open'), 'the menu closes');
  assert.ok(affichee('a'), 'the window stays');
  assert.strictEqual(window.fenetreModaleAffichee(), true);
  window.fa.fermer();
  assert.strictEqual(window.fenetreModaleAffichee(), false);

  const absente = window.fenetreModale(null, {});
  absente.ouvrir();
  absente.fermer();
  assert.strictEqual(absente.affichee(), false, 'a window missing from the document does nothing');
  fermer();
});

test('sansAttendre reports a failure nobody awaits; appelerSiPresent calls only what is there', async () => {
  const erreurs = [];
  const p = chargerPage({
    scripts: scriptsDeLaPage(['donnees', 'noyau']),
    avant(w) {
      w.console.error = (...args) => erreurs.push(args.map(String).join(' '));
    },
  });
  const w = p.window;
  w.sansAttendre(Promise.reject(new Error('perdu')), 'Fiche :');
  w.sansAttendre(Promise.reject(new Error('aussi')));
  w.sansAttendre(undefined);
  await p.attendre();
  assert.deepStrictEqual(erreurs, ['Fiche : Error: perdu', 'Page : Error: aussi']);

  w.doubler = (n) => n * 2;
  assert.strictEqual(w.appelerSiPresent('doubler', 21), 42);
  assert.strictEqual(w.appelerSiPresent('moduleAbsent', 1), undefined);
  p.evaluer('var pasUneFonction = 3;');
  assert.strictEqual(w.appelerSiPresent('pasUneFonction'), undefined);
  p.fermer();
});

test('scriptsDeLaPage follows the document whatever the order given, and refuses an unknown name', () => {
  assert.deepStrictEqual(
    scriptsDeLaPage(['accueil', 'noyau', 'donnees'], { avant: { accueil: 'fixtures/collection-factice.js' } }),
    ['js/donnees.js', 'js/noyau.js', '../tests/page/fixtures/collection-factice.js', 'js/accueil.js'],
  );
  assert.throws(() => scriptsDeLaPage(['noyau', 'noyeau']), /noyeau/);
});
