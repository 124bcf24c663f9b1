'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

// The styled menus load after the glossary, as in the document: the chips are
// placed once they have framed their selects.
const SCRIPTS = scriptsDeLaPage(['donnees', 'noyau', 'lexique', 'menus']);
const CHIPS = {
  shinyView: 'chromatique',
  niveauFormes: 'niveau-formes',
  profilPageMode: 'mode-aventure',
  profilNouveauMode: 'mode-aventure',
  evStat: 'ev',
  chasseMethode: 'taux-chasse',
  calcMethode: 'taux-chasse',
};

async function page() {
  const p = chargerPage({ html: 'page', scripts: SCRIPTS });
  await p.attendre();
  const { document, window } = p;
  const $ = (id) => document.getElementById(id);
  const montres = () => [...document.querySelectorAll('#lexiqueListe .lex-terme')].map((b) => b.dataset.cle);
  const groupes = () => [...document.querySelectorAll('#lexiqueListe .lex-groupe')].map((g) => g.textContent);
  const voirTout = () => document.querySelector('#lexiqueListe .lex-tout');
  const chercher = (texte) => {
    $('lexiqueQ').value = texte;
    $('lexiqueQ').dispatchEvent(new window.Event('input', { bubbles: true }));
  };
  const pastille = (id) => {
    const controle = $(id);
    const cadre = controle.parentElement.classList.contains('select-wrap') ? controle.parentElement : controle;
    return cadre.nextElementSibling;
  };
  const ouvert = () => $('lexiqueOverlay').style.display === 'flex';
  return { ...p, $, montres, groupes, voirTout, chercher, pastille, ouvert };
}

test('the menu opens the whole glossary: five groups, twenty terms, no way to widen it', async () => {
  const p = await page();
  p.$('lexiqueBtn').click();
  assert.ok(p.ouvert());
  assert.deepStrictEqual(p.groupes(), ['Ta collection', 'Les formes', 'La chasse', 'Le combat', 'Trouver un Pokémon']);
  assert.strictEqual(p.montres().length, 20);
  assert.strictEqual(p.voirTout(), null);
  await p.attendre(15);
  assert.strictEqual(p.document.activeElement, p.$('lexiqueQ'));
  p.fermer();
});

test('a search looks in the heading, the gloss and the definition, case-blind but not accent-blind', async () => {
  const p = await page();
  const POKEDEX = ['mode-aventure', 'niveau-formes', 'pokedex-regional', 'forme-combat', 'charme-chroma'];
  const cas = [
    ['chasse', ['shiny-lock']], // the group "La chasse" is not searched
    ['shiny', ['chromatique', 'shiny-lock']],
    ['pokedex', []],
    ['Pokédex', POKEDEX],
    ['  POKÉDEX ', POKEDEX],
    ['63 %', []], // points are not searched
    ['voir tout', []],
    ['', null],
  ];
  p.window.ouvrirLexique(null);
  for (const [q, attendus] of cas) {
    p.chercher(q);
    if (attendus === null) {
      assert.strictEqual(p.montres().length, 20, 'an empty search shows everything');
      continue;
    }
    assert.deepStrictEqual(p.montres(), attendus, `search «${q}»`);
    const vide = p.document.querySelector('#lexiqueListe .state-msg');
    assert.strictEqual(vide?.textContent ?? null, attendus.length ? null : 'Aucun terme ne correspond.', q);
    assert.strictEqual(p.voirTout(), null, q);
  }
  p.fermer();
});

test('a chip opens its one term, with the way back to all twenty', async () => {
  const p = await page();
  p.pastille('niveauFormes').click();
  assert.ok(p.ouvert());
  assert.deepStrictEqual(p.groupes(), ['Ta collection']);
  assert.deepStrictEqual(p.montres(), ['niveau-formes']);
  assert.strictEqual(p.evaluer('lexiqueCible'), 'niveau-formes');
  assert.strictEqual(p.voirTout().textContent, 'Voir tout le lexique  (20 termes)');

  // A see-also link replaces the list by its term alone.
  const lien = [...p.document.querySelectorAll('#lex-niveau-formes .lex-voir .lex-lien')]
    .find((b) => b.textContent === 'Le périmètre Pokémon HOME');
  p.$('lexiqueListe').scrollTop = 120;
  lien.click();
  assert.deepStrictEqual(p.montres(), ['home']);
  assert.strictEqual(p.$('lexiqueListe').scrollTop, 0);
  assert.strictEqual(p.evaluer('lexiqueCible'), 'home');

  p.voirTout().click();
  assert.strictEqual(p.montres().length, 20);
  assert.strictEqual(p.evaluer('lexiqueCible'), null);
  assert.strictEqual(p.document.activeElement, p.$('lexiqueQ'));

  // Typing while one term shows searches all twenty.
  p.window.montrerTerme('ev');
  p.chercher('shiny');
  assert.deepStrictEqual(p.montres(), ['chromatique', 'shiny-lock']);
  assert.strictEqual(p.evaluer('lexiqueCible'), null);

  // A key that is no term's opens the whole list, or changes nothing.
  p.window.montrerTerme('inconnu');
  assert.deepStrictEqual(p.montres(), ['chromatique', 'shiny-lock']);
  p.window.ouvrirLexique('inconnu');
  assert.strictEqual(p.montres().length, 20);
  assert.strictEqual(p.$('lexiqueQ').value, '');
  p.fermer();
});

test('a term reads heading, gloss, definition, points and links to terms only', async () => {
  const p = await page();
  const bloc = p.window.blocLexique({
    groupe: 'G', cle: 'essai', terme: 'Essai', court: 'Un essai', texte: 'Un <b>mot</b>.<br>Fin.',
    points: ['<b>Un</b> point'], voir: ['home', 'rien'],
  });
  assert.strictEqual(bloc.id, 'lex-essai');
  assert.strictEqual(bloc.dataset.cle, 'essai');
  assert.strictEqual(bloc.querySelector('.lex-tete h3').textContent, 'Essai');
  assert.strictEqual(bloc.querySelector('.lex-tete .lex-court').textContent, 'Un essai');
  assert.strictEqual(bloc.querySelector('.lex-texte b').textContent, 'mot');
  assert.strictEqual(bloc.querySelector('.lex-points li b').textContent, 'Un');
  assert.deepStrictEqual([...bloc.querySelectorAll('.lex-voir .lex-lien')].map((b) => b.textContent), ['Le périmètre Pokémon HOME']);
  const seul = p.window.blocLexique({ groupe: 'G', cle: 'seul', terme: 'Seul', court: '', texte: 'x', voir: ['rien'] });
  assert.strictEqual(seul.querySelector('.lex-voir'), null, 'no row without a link');
  assert.strictEqual(seul.querySelector('.lex-points'), null);

  // Every link of the shipped list leads to another term.
  const lexique = p.evaluer('LEXIQUE');
  const cles = new Set(lexique.map((t) => t.cle));
  assert.strictEqual(cles.size, 20);
  for (const t of lexique) for (const cle of t.voir ?? []) assert.ok(cles.has(cle) && cle !== t.cle, `${t.cle} → ${cle}`);
  p.fermer();
});

test('every control that asks for a chip gets one, once, after its styled frame', async () => {
  const p = await page();
  const { document, window } = p;
  assert.strictEqual(document.querySelectorAll('.lex-pastille').length, Object.keys(CHIPS).length);
  for (const [id, cle] of Object.entries(CHIPS)) {
    const chip = p.pastille(id);
    assert.ok(chip?.classList.contains('lex-pastille'), `chip of #${id}`);
    assert.strictEqual(p.$(id).dataset.lexiquePosee, '1');
    assert.strictEqual(p.$(id).querySelector('.lex-pastille'), null, 'never inside the control');
    const terme = p.evaluer('lexiquePar')[cle];
    assert.strictEqual(chip.title, `${terme.terme} — ${terme.court}`);
    assert.strictEqual(chip.getAttribute('aria-label'), `Qu'est-ce que « ${terme.terme}» ?`);
  }
  const cadre = p.$('niveauFormes').parentElement;
  assert.ok(cadre.classList.contains('select-wrap'));
  assert.strictEqual(cadre.querySelector('.lex-pastille'), null, 'the styled frame stays whole');

  window.brancherPastilles();
  assert.strictEqual(document.querySelectorAll('.lex-pastille').length, Object.keys(CHIPS).length, 'placed once');

  const bloc = document.createElement('div');
  bloc.innerHTML = '<label>Mode <select data-lexique="masuda"></select></label><input data-lexique="rien">';
  document.body.append(bloc);
  window.brancherPastilles(bloc);
  assert.strictEqual(bloc.querySelectorAll('.lex-pastille').length, 1, 'no chip for a key that is no term');

  // Inside a label, the chip's click is its own.
  let atteint = false;
  document.body.addEventListener('click', () => { atteint = true; });
  const clic = new window.MouseEvent('click', { bubbles: true, cancelable: true });
  bloc.querySelector('.lex-pastille').dispatchEvent(clic);
  assert.ok(clic.defaultPrevented);
  assert.ok(!atteint, 'the click stops at the chip');
  assert.deepStrictEqual(p.montres(), ['masuda']);
  p.fermer();
});

test('the glossary closes by its button, its backdrop and Escape, before any dialog behind it', async () => {
  const p = await page();
  const { $, window, ouvert } = p;
  let derriere = 0;
  window.document.addEventListener('keydown', () => { derriere += 1; });
  const touche = (key) => window.document.body.dispatchEvent(new window.KeyboardEvent('keydown', { key, bubbles: true }));
  window.ouvrirLexique('stab');
  $('lexiqueListe').click();
  assert.ok(ouvert(), 'a click inside the card keeps it open');
  $('lexiqueOverlay').dispatchEvent(new window.MouseEvent('click', { bubbles: true }));
  assert.ok(!ouvert());
  window.ouvrirLexique(null);
  touche('Escape');
  assert.ok(!ouvert());
  assert.strictEqual(derriere, 0, 'the Escape that closes it is not seen behind');
  touche('Escape');
  assert.strictEqual(derriere, 1);
  window.ouvrirLexique(null);
  $('lexiqueFermer').click();
  assert.ok(!ouvert());
  p.fermer();
});
