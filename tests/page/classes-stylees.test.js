'use strict';
// A class that no sheet styles, or a rule for a class that nothing sets, is a
// screen that lost its look: the two ends must name the same classes.
const test = require('node:test');
const assert = require('node:assert');
const { lirePage } = require('./harness');
const { JSDOM, VirtualConsole } = require('jsdom');
const { ecarts, lireJs, lireCss } = require('./classes');
const { champsSansStyle } = require('./champs');

// ======== Deliberate exceptions ========
const EXCEPTIONS = {
  // States the look gives nothing of their own: a game's progress not yet
  // started or under way, a shiny-locked card (its tooltip says so), a card
  // under comparison (the comparison paints its band itself).
  etatsSansLook: ['zero', 'encours', 'shiny-lock', 'en-comparaison'],
  // Rules waiting for a module still to come (the sheet, the searches, the
  // trades, the strategy page): each module takes its own off as it lands.
  reglesAVenir: [
    'fiche-bloc-titre', 'select-groupe', 'fiche-haut',
    'fiche-identite',
    'fiche-bloc',
    // the account head, whose family the sheet already sets (a count chip)
    'compte-tete',
    // the server Pokédex gauge's own texts, whose markup carries only ids
    'pw-progres-pct', 'pw-progres-aide',
  ],
  // Classes of the document that no sheet styles and no script looks up yet:
  // names of its structure, or hooks of modules still to come.
  documentSansStyle: [
    'compte-menu', 'compte-pastille', 'search', 'objectif-label', 'compare-label', 'overlay-etat',
    'transferts-liste', 'identite-titre', 'identite-favoris', 'identite-trouves', 'apparence-liste', 'serveurs-nav',
    'pw-progression', 'pw-aide', 'pw-actifs-titre', 'pw-actifs-liste', 'pw-resume', 'pw-grille', 'pw-acces',
    'msg-nouveau', 'msg-propositions',
    'msg-photos', 'msg-photos-mot', 'msg-zone', 'msg-etat', 'table-ere-btn', 'ev-liste',
    'lien-liste', 'photo-image', 'cadeau-corps', 'chasse-bonus-boites', 'jeu-sprite',
    'jeu-stats', 'confirm-overlay', 'confirm-corps', 'confirm-saisie-label', 'bloc-stats', 'fiche-oeufs',
    'fiche-jeux', 'fiche-bloc-attaques',
  ],
};
const exceptees = new Set(Object.values(EXCEPTIONS).flat());

const page = () => ({ html: lirePage('index.html'), scripts: lireJs(), feuilles: lireCss() });
const enTexte = (liste) => liste.filter((e) => !exceptees.has(e.classe)).map((e) => `${e.classe} (${e.ou})`);

test('every class the document or a script sets has a rule in a style sheet', () => {
  assert.deepStrictEqual(enTexte(ecarts(page()).sansRegle), []);
});

test('every rule styles a class that the document or a script sets', () => {
  assert.deepStrictEqual(enTexte(ecarts(page()).orphelines), []);
});

test('a planted unstyled class and a planted rule that nothing sets are caught', () => {
  const p = page();
  p.scripts.push({ nom: 'plante', source: "const x = creerElement('div', 'home-tuile-fantome');\nx.classList.add('lex-ombre');\n" });
  p.feuilles.push({ nom: 'plante.css', source: '.home-gen-fleche { color: red; } .famille-a-venir-x { color: red; }' });
  p.html = p.html.replace('<body', '<body class="corps-sans-style"');
  const { sansRegle, orphelines } = ecarts(p);
  assert.deepStrictEqual(enTexte(sansRegle).sort(),
    ['corps-sans-style (document)', 'home-tuile-fantome (plante)', 'lex-ombre (plante)']);
  assert.deepStrictEqual(enTexte(orphelines), ['home-gen-fleche (plante.css)'],
    'a rule of a family no script sets yet waits for its module');
});

test('every exception still stands: a fixed name or a module that landed takes it off the list', () => {
  const { sansRegle, orphelines } = ecarts(page());
  const ecartes = new Set([...sansRegle, ...orphelines].map((e) => e.classe));
  assert.deepStrictEqual([...exceptees].filter((c) => !ecartes.has(c)), []);
});

// The document with every sheet in it (and `plante` before its end): its bare text fields.
function champsNus(plante = '') {
  const css = lireCss().map((f) => f.source).join('\n');
  const html = lirePage('index.html').replace(/<script\b[^>]*><\/script>/g, '').replace(/<link\b[^>]*>/g, '')
    .replace('</head>', `<style>${css}</style></head>`).replace('</body>', `${plante}</body>`);
  return champsSansStyle(new JSDOM(html, { virtualConsole: new VirtualConsole() }).window.document);
}

test('every text field of the document has a look of its own, and a bare one is caught', () => {
  assert.deepStrictEqual(champsNus(), []);
  assert.deepStrictEqual(champsNus(`<div class="repro-choisi"><input type="search" id="champPlante"></div>
    <div class="toolbar"><input type="search" id="champStyle"></div><div class="strat-bloc"><textarea id="notePlantee"></textarea></div>`),
  ['#champPlante', '#notePlantee'], 'a field is styled by what matches it at rest, not by its focus ring');
});
