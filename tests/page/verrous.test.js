'use strict';
// The shiny-lock page over a module written by the generator from a few real
// rows: the lock query of the dex, the game column, the list and its search,
// a row's sheet opened in its game, and the keys of the page.
const test = require('node:test');
const assert = require('node:assert');
const { pageDeFiche } = require('./page-fiche');
const { moduleGenere } = require('./reserves-reelles');
const { ecrireVerrous } = require('../../tools/donnees/verrous');
const { ecrireValeur } = require('../../tools/donnees/commun');

const MODULE = ecrireVerrous({
  SOURCES_VERROUS: {
    pkhex: { nom: 'PKHeX, tables des rencontres (kwsch/PKHeX)', url: 'https://github.com/kwsch/PKHeX', releve: null },
    pkmn: { nom: "@pkmn/dex, données d'évènements", url: 'https://www.npmjs.com/package/@pkmn/dex', releve: null },
    maison: { nom: "Relevé de l'équipe", url: null, releve: null },
  },
  VERROUS: [
    { jeux: ['bw'], espece: 494, rencontre: 'Victini — Île Liberté', portee: 'jeu', source: 'pkhex', niveau: 15 },
    { jeux: ['bw'], espece: 570, rencontre: 'Zorua — Volucité', portee: 'jeu', source: 'pkhex', niveau: 10 },
    { jeux: ['bw'], espece: 643, rencontre: 'Reshiram — Palais de N', portee: 'jeu', version: 'Noir', source: 'pkhex', niveau: 50 },
    { jeux: ['sm', 'usum'], espece: 718, rencontre: 'Zygarde — Route 16', portee: 'jeu', source: 'pkhex', niveau: 50 },
    { jeux: [], espece: 494, rencontre: 'toute distribution', portee: 'partout', source: 'pkmn' },
    { jeux: [], espece: 720, rencontre: 'toute distribution', portee: 'partout', source: 'pkmn' },
  ],
  REGLES_VERROU: [
    { jeux: ['hgss'], texte: 'Aucun Pokémon obtenu par le Pokéwalker ne peut être chromatique.', source: 'maison' },
    { jeux: ['bw', 'b2w2'], texte: 'Aucun Pokémon venu du Pokémon Dream World ne peut être chromatique.', source: 'maison' },
    { jeux: ['pla'], texte: "Le Pokémon de départ reçu au début de l'aventure ne peut pas être chromatique.", source: 'maison' },
    { jeux: ['pla'], texte: "Aucun Pokémon légendaire rencontré par l'histoire ou par une requête ne peut être chromatique.", source: 'maison' },
  ],
  VERROUS_A_VERIFIER: [
    { quoi: 'Légendes Pokémon : Arceus', pourquoi: 'la source ne marque pas ses rencontres verrouillées' },
    { espece: 801, pourquoi: 'une distribution à vérifier' },
  ],
}, ecrireValeur);

// Real entries of the reserve; Hoopa (720) is left out, its row has no sheet.
const ENTREES = [
  { id: 494, speciesId: 494, name: 'victini', display: 'Victini', displayEn: 'Victini', gen: 5 },
  { id: 570, speciesId: 570, name: 'zorua', display: 'Zorua', displayEn: 'Zorua', gen: 5 },
  { id: 643, speciesId: 643, name: 'reshiram', display: 'Reshiram', displayEn: 'Reshiram', gen: 5 },
  { id: 718, speciesId: 718, name: 'zygarde-50', display: 'Zygarde Forme 50 %', displayEn: 'Zygarde (50)', gen: 6 },
];

function page() {
  const p = pageDeFiche({ modules: [], scripts: ['js/verrous.js'] });
  p.evaluer(MODULE);
  p.evaluer(`allEntries = ${JSON.stringify(ENTREES)}; scopeEntries = allEntries.slice();`);
  p.evaluer("showPage('verrous')");
  const colonne = () => [...p.$('verrousNav').querySelectorAll('.verrou-onglet')].map((b) =>
    `${b.querySelector('.verrou-onglet-nom').textContent}:${b.querySelector('.verrou-onglet-compte').textContent}`);
  const sections = () => [...p.$('verrousListe').querySelectorAll('.verrou-section')].map((s) => [
    s.querySelector('.verrou-section-titre').textContent,
    ...[...s.querySelectorAll('.verrou-regle, .verrou-ligne .verrou-quoi')].map((x) => x.textContent)]);
  const chercher = (q) => {
    p.$('verrousQ').value = q;
    p.$('verrousQ').dispatchEvent(new p.window.Event('input'));
  };
  const choisir = (nom) => [...p.$('verrousNav').querySelectorAll('.verrou-onglet')]
    .find((b) => b.querySelector('.verrou-onglet-nom').textContent === nom).click();
  const touche = (cible, key) => cible.dispatchEvent(new p.window.KeyboardEvent('keydown', { key, bubbles: true }));
  return { ...p, colonne, sections, chercher, choisir, touche };
}
const titre = (p, cle) => p.evaluer(`gameByKey.${cle}.title`);

test('the lock as the dex asks it: in a game any row of it, at HOME only a lock that holds everywhere', () => {
  const p = page();
  const cas = [[494, 'bw', true], [494, null, true], [570, 'bw', true], [570, null, false], [570, 'b2w2', false],
    [718, 'usum', true], [718, null, false], [25, 'bw', false]];
  for (const [espece, jeu, attendu] of cas) {
    assert.strictEqual(p.evaluer(`verrouillePour(${espece}, ${JSON.stringify(jeu)})`), attendu, `${espece} ${jeu}`);
  }
  // The grid's keyword, on the HOME collection and in a game dex.
  const filtrer = (onglet) => {
    p.evaluer(`currentTab = '${onglet}'; searchEl.value = 'verrouille'; sortEl.value = 'id';`);
    return p.evaluer("getFiltered().map((x) => x.name).join(' ')");
  };
  assert.strictEqual(filtrer('home'), 'victini');
  assert.strictEqual(filtrer('bw'), 'victini zorua reshiram');
  assert.strictEqual(filtrer('usum'), 'zygarde-50');
});

test('the column: every game with locks or rules in catalogue order, then the distributions', () => {
  const p = page();
  assert.deepStrictEqual(p.colonne(), ['Tous les jeux:7', `${titre(p, 'hgss')}:règle`, `${titre(p, 'bw')}:3`,
    `${titre(p, 'b2w2')}:règle`, `${titre(p, 'sm')}:1`, `${titre(p, 'usum')}:1`, `${titre(p, 'pla')}:règle`,
    'Par distribution, toutes versions:2']);
  assert.strictEqual(p.texte('verrousCompte'), '7 rencontres verrouillées', 'a row of two games counts twice');
  const incomplet = p.$('verrousListe').querySelector('.verrou-incomplet');
  assert.deepStrictEqual([...incomplet.children].map((x) => x.textContent), ['Relevé encore incomplet',
    'Légendes Pokémon : Arceus — la source ne marque pas ses rencontres verrouillées', 'N° 801 — une distribution à vérifier']);
  assert.deepStrictEqual(p.sections()[1], [titre(p, 'bw'), 'Aucun Pokémon venu du Pokémon Dream World ne peut être chromatique.',
    'Victini — Île Liberté', 'Zorua — Volucité', 'Reshiram — Palais de N'], 'the rules before the rows');
  assert.strictEqual(p.$('verrousListe').querySelector('.verrou-section-note').textContent,
    'Ces Pokémon ne se rencontrent nulle part : la distribution impose leur couleur.');

  p.choisir(titre(p, 'pla'));
  assert.deepStrictEqual(p.sections(), [[titre(p, 'pla'),
    "Le Pokémon de départ reçu au début de l'aventure ne peut pas être chromatique.",
    "Aucun Pokémon légendaire rencontré par l'histoire ou par une requête ne peut être chromatique."]]);
  assert.strictEqual(p.texte('verrousCompte'), 'Aucune rencontre ne correspond.');
  assert.strictEqual(p.$('verrousListe').querySelector('.verrou-incomplet'), null, 'gone once a game is chosen');
  const actif = p.$('verrousNav').querySelector('.verrou-onglet.actif');
  assert.deepStrictEqual([actif.querySelector('.verrou-onglet-nom').textContent, actif.getAttribute('aria-pressed')],
    [titre(p, 'pla'), 'true']);
  assert.ok(actif.classList.contains('regle-seule'));

  p.evaluer("showPage('chasse'); showPage('verrous')");
  assert.strictEqual(p.$('verrousNav').querySelector('.verrou-onglet.actif').textContent.startsWith(titre(p, 'pla')), true,
    'the game chosen stays when one comes back');
});

test('the search: names, encounters and numbers, accents folded; a group of rules alone only without a query', () => {
  const p = page();
  const dreamWorld = 'Aucun Pokémon venu du Pokémon Dream World ne peut être chromatique.';
  const cas = [
    ['volucite', [[titre(p, 'bw'), dreamWorld, 'Zorua — Volucité']], '1 rencontre verrouillée'],
    ['#6', [[titre(p, 'bw'), dreamWorld, 'Reshiram — Palais de N']], '1 rencontre verrouillée'],
    ['VICTINI', [[titre(p, 'bw'), dreamWorld, 'Victini — Île Liberté'], ['Par distribution, toutes versions', 'toute distribution']],
      '2 rencontres verrouillées'],
    ['zygarde', [[titre(p, 'sm'), 'Zygarde — Route 16'], [titre(p, 'usum'), 'Zygarde — Route 16']], '2 rencontres verrouillées'],
    ['pokewalker', [], 'Aucune rencontre ne correspond.'],
  ];
  for (const [q, attendu, compte] of cas) {
    p.chercher(q);
    assert.deepStrictEqual(p.sections(), attendu, q);
    assert.strictEqual(p.texte('verrousCompte'), compte, q);
    assert.strictEqual(p.$('verrousListe').querySelector('.verrou-incomplet'), null);
  }
});

test('a row: scope, version and level; its sheet opens in its game; a row without an entry is disabled', () => {
  const p = page();
  const lignes = () => [...p.$('verrousListe').querySelectorAll('.verrou-ligne')];
  const [victini, , reshiram] = lignes();
  assert.strictEqual(victini.querySelector('.verrou-nom').textContent, 'Victini#0494');
  const badge = victini.querySelector('.verrou-etiq');
  assert.deepStrictEqual([badge.textContent, badge.className, badge.title],
    ['Verrouillé ici', 'verrou-etiq ferme', "Verrouillé sur cette rencontre. L'espèce reste chassable ailleurs."]);
  assert.strictEqual(victini.querySelector('.verrou-niveau').textContent, 'N. 15');
  assert.strictEqual(reshiram.querySelector('.verrou-libelle.version').textContent, 'Noir');
  assert.match(victini.querySelector('img').src, /\/sprites\/gen5\/victini\.png$/, 'the era sprite of the game first');
  assert.strictEqual(victini.title, 'Ouvrir la carte de Victini pour ce jeu');

  const [partout, hoopa] = lignes().slice(-2);
  assert.strictEqual(partout.title, 'Ouvrir la carte de Victini');
  assert.strictEqual(partout.querySelector('.verrou-etiq').textContent, 'Verrouillé partout');
  assert.match(partout.querySelector('img').src, /\/render\/494\.png/, 'no era sprite outside a game');
  assert.deepStrictEqual([hoopa.disabled, hoopa.querySelector('.verrou-nom').textContent], [true, 'N° 720#0720']);

  p.evaluer("currentTab = 'home'; useDexProgress('home'); bucketFor('bw').caught.add('victini');");
  victini.click();
  assert.strictEqual(p.evaluer('currentTab'), 'bw');
  assert.strictEqual(p.evaluer("caughtSet.has('victini')"), true, "the game's collection is the open one");
  assert.strictEqual(p.evaluer('previewEntry.name'), 'victini');
});

test('keys: Escape clears the search first, then goes back to the hunt; the buttons go both ways', () => {
  const p = page();
  p.$('verrousQ').focus();
  p.chercher('zorua');
  p.touche(p.$('verrousQ'), 'Escape');
  assert.deepStrictEqual([p.$('verrousQ').value, p.evaluer('currentPage')], ['', 'verrous']);
  assert.strictEqual(p.texte('verrousCompte'), '7 rencontres verrouillées');
  p.touche(p.$('verrousQ'), 'Escape');
  assert.strictEqual(p.evaluer('currentPage'), 'chasse');
  p.$('verrousBtn').click();
  assert.strictEqual(p.evaluer('currentPage'), 'verrous');
  assert.strictEqual(p.document.querySelector('.page-tab[aria-current="page"]').dataset.page, 'chasse');
  p.$('verrousRetour').click();
  assert.strictEqual(p.evaluer('currentPage'), 'chasse');
});

test('the real table names every encounter whole: no dash left without a place', () => {
  const verrous = moduleGenere('donnees-verrous.js', 'VERROUS');
  const coupees = [...verrous].filter((v) => /—\s*$|^\s*—/.test(v.rencontre)).map((v) => `${v.espece}: ${v.rencontre}`);
  assert.deepStrictEqual(coupees, []);
  assert.ok(verrous.some((v) => v.espece === 801 && v.rencontre === 'Magearna'));
});

test('the counts of the page are grouped the French way', () => {
  const lignes = Array.from({ length: 1200 }, (_, i) => ({ jeux: ['bw'], espece: 494, rencontre: `Rencontre ${i}`, portee: 'jeu', source: 'pkhex' }));
  const p = pageDeFiche({ modules: [], scripts: ['js/verrous.js'] });
  p.evaluer(ecrireVerrous({ SOURCES_VERROUS: { pkhex: { nom: 'PKHeX', url: null, releve: null } }, VERROUS: lignes,
    REGLES_VERROU: [], VERROUS_A_VERIFIER: [] }, ecrireValeur));
  p.evaluer(`allEntries = ${JSON.stringify(ENTREES)}; scopeEntries = allEntries.slice();`);
  p.evaluer("showPage('verrous')");
  assert.strictEqual(p.$('verrousCompte').textContent, '1\u202f200 rencontres verrouillées');
  const onglets = [...p.$('verrousNav').querySelectorAll('.verrou-onglet-compte')].map((c) => c.textContent);
  assert.deepStrictEqual(onglets.slice(0, 2), ['1\u202f200', '1\u202f200']);
});

// What a screen shows comes in the click's frame; the other rows follow a slice at a time after it,
// in order, and a new draw drops what an older one had still to draw.
test('a long list: the first rows at once, the rest after the frame, an older draw dropped', async () => {
  const lignes = Array.from({ length: 75 }, (_, i) => ({ jeux: ['bw'], espece: 494, rencontre: `Rencontre ${i}`, portee: 'jeu', source: 'pkhex' }));
  const p = pageDeFiche({ modules: [], scripts: ['js/verrous.js'] });
  p.evaluer(ecrireVerrous({ SOURCES_VERROUS: { pkhex: { nom: 'PKHeX', url: null, releve: null } }, VERROUS: lignes,
    REGLES_VERROU: [], VERROUS_A_VERIFIER: [] }, ecrireValeur));
  p.evaluer(`allEntries = ${JSON.stringify(ENTREES)}; scopeEntries = allEntries.slice();`);
  const montrees = () => [...p.$('verrousListe').querySelectorAll('.verrou-quoi')].map((x) => x.textContent);
  // A slice a frame: as many frames after, every slice of a draw has run.
  const apresLesTranches = async () => {
    for (let i = 0; i < 4; i++) await p.evaluer('apresLImage()');
  };
  p.evaluer("showPage('verrous')");
  assert.strictEqual(p.$('verrousCompte').textContent, '75 rencontres verrouillées');
  assert.strictEqual(montrees().length, 30);
  await apresLesTranches();
  assert.deepStrictEqual(montrees(), lignes.map((v) => v.rencontre));
  assert.strictEqual(p.$('verrousListe').querySelectorAll('.verrou-section').length, 1);

  // A search while the rows still come: only the search's rows, once.
  p.evaluer("showPage('chasse'); showPage('verrous')");
  p.$('verrousQ').value = 'rencontre 7';
  p.$('verrousQ').dispatchEvent(new p.window.Event('input'));
  await apresLesTranches();
  assert.deepStrictEqual(montrees(), ['Rencontre 7', 'Rencontre 70', 'Rencontre 71', 'Rencontre 72', 'Rencontre 73', 'Rencontre 74']);
});
