'use strict';
// The shiny gallery and the survey status on the real document, with the real
// hunts and photos modules, a scripted core and real entries of the reserve.
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { moduleGenere } = require('./reserves-reelles');

const ENTREES = moduleGenere('donnees-embarquees.js', 'DONNEES_EMBARQUEES').entrees
  .filter((e) => ['pikachu', 'magikarp', 'gyarados'].includes(e.name));
const RELEVES = moduleGenere('donnees-lieux.js', 'DONNEES_LIEUX').pokedexReleve;

const fini = (pokemon, compteur, taux, fin, extra = {}) => ({
  pokemon, dex: 'sv', methode: 'rencontre', bonus: [], compteur, taux, debut: null, fin, ...extra,
});
// Newest first: Pikachu, the unknown one, Magicarpe, Léviator; longest first: Magicarpe.
const FINIES = [
  fini('gyarados', 1, 4096, '2025-08-02T09:00:00.000Z', { image: 9 }),
  fini('magikarp', 12000, 4096, '2026-01-05T18:30:00.000Z'),
  null,
  fini('pikachu', 300, 157.53846153846155, '2026-11-20T21:04:11.120Z', { image: 7 }),
  fini('pokemon-du-futur', 40, 0, '2026-06-01T12:00:00.000Z'),
];

function page({ finies = FINIES, chasse = true, avant } = {}) {
  const noms = ['donnees', 'noyau', 'icones', 'confirmer', 'serveur', 'accueil', 'menus', 'compte', 'tableaux', 'photos'];
  const p = chargerPage({
    html: 'page',
    scripts: scriptsDeLaPage(chasse ? [...noms, 'chasse'] : noms, { avant: { accueil: 'fixtures/collection-factice.js' } }),
    commandes: { deconnexion: () => null, image_charger: ({ id }) => `data:image/png;base64,${id}` },
    avant(w) {
      w.console.error = () => {};
      w.fiches = [];
      w.openPreview = (e) => w.fiches.push(e.name);
      if (avant) avant(w);
    },
  });
  p.evaluer(`allEntries = ${JSON.stringify(ENTREES)}; sessionOuverte = true;`);
  if (chasse) p.evaluer(`chassesFinies = ${JSON.stringify(finies)};`);
  const $ = (id) => p.document.getElementById(id);
  const cartes = () => [...$('galerieGrille').querySelectorAll('.galerie-carte')];
  const noms_ = () => cartes().map((c) => c.querySelector('.galerie-nom').textContent);
  const puce = (libelle) => [...$('galerieFiltres').querySelectorAll('.galerie-puce')].find((b) => b.textContent === libelle);
  const ligne = (tab) => [...$('releveCorps').querySelectorAll('.releve-ligne')]
    .find((tr) => tr.querySelector('.releve-jeu').textContent === tab);
  const marques = (tr) => [...tr.querySelectorAll('.releve-etat')].map((td) => td.textContent);
  const jauge = (tr) => {
    const j = tr.querySelector('.releve-jauge');
    return `${j.className} ${j.title} ${j.firstChild.style.width}`;
  };
  // The hunt page asks the overlay's address when shown; nothing else may go out.
  const ecritures = () => p.evaluer('journalFactice').filter((x) => x === 'sauver').length
    + p.appels.filter((a) => !['image_charger', 'overlay_adresse'].includes(a.nom)).length;
  return { ...p, $, cartes, noms: noms_, puce, ligne, marques, jauge, ecritures };
}

test('the gallery: summary, the three filters, the cards and what a click opens', async () => {
  const p = page();
  p.$('galerieBtn').click();
  assert.ok(p.$('page-galerie').classList.contains('active'));
  assert.strictEqual(p.$('galerieResume').textContent,
    '4 obtenus  ·  2 avec une photo  ·  12\u202f341 rencontres en tout');
  assert.deepStrictEqual(p.noms(), ['Pikachu', 'pokemon-du-futur', 'Magicarpe', 'Léviator'], 'newest first');
  assert.deepStrictEqual(p.cartes().map((c) => c.querySelector('.galerie-chiffres').textContent),
    ['300 · 1/158', '40 · —', '12\u202f000 · 1/4096', '1 · 1/4096']);
  assert.ok(p.puce('Tous').classList.contains('on'));

  const [pikachu, inconnu, magicarpe] = p.cartes();
  assert.ok(inconnu.disabled, 'an unknown slug cannot be opened');
  assert.strictEqual(inconnu.querySelector('img'), null);
  assert.strictEqual(magicarpe.querySelector('.galerie-sans').textContent, 'pas de photo');
  assert.match(magicarpe.querySelector('img').src, /\/home\/render\/shiny\/129\.png/);
  magicarpe.querySelector('img').dispatchEvent(new p.window.Event('error'));
  assert.match(magicarpe.querySelector('img').src, /official-artwork\/shiny\/129\.png$/);

  // The photo lies beside the card, not inside it: each opens its own thing.
  await p.attendre(5);
  const photo = pikachu.parentElement.querySelector('.chasse-photo');
  assert.ok(photo && !pikachu.contains(photo));
  assert.strictEqual(photo.querySelector('img').src, 'data:image/png;base64,7');
  assert.strictEqual(pikachu.querySelector('.galerie-sans'), null);
  photo.click();
  assert.strictEqual(p.$('photoOverlay').style.display, 'flex');
  assert.deepStrictEqual([...p.window.fiches], []);
  pikachu.click();
  magicarpe.click();
  inconnu.click();
  assert.deepStrictEqual([...p.window.fiches], ['pikachu', 'magikarp']);

  p.puce('Les plus longs').click();
  assert.deepStrictEqual(p.noms(), ['Magicarpe', 'Pikachu', 'pokemon-du-futur', 'Léviator'], 'whatever the dates');
  assert.strictEqual(p.document.activeElement, p.puce('Les plus longs'), 'the focus stays on the chosen chip');
  assert.strictEqual(p.puce('Les plus longs').getAttribute('aria-pressed'), 'true');
  p.puce('Avec photo').click();
  assert.deepStrictEqual(p.noms(), ['Pikachu', 'Léviator']);
  // The filter stays while the page lives.
  p.evaluer("showPage('chasse'); ouvrirGalerie()");
  assert.deepStrictEqual(p.noms(), ['Pikachu', 'Léviator']);
  assert.strictEqual(p.ecritures(), 0, 'the gallery writes nothing');
  // Another adventure's save arrives while the gallery is shown.
  p.evaluer(`progressFromJSON({ chassesFinies: [${JSON.stringify(fini('gyarados', 80, 4096, '2026-02-01T00:00:00.000Z'))}] })`);
  assert.strictEqual(p.$('galerieResume').textContent, '1 obtenu  ·  0 avec une photo  ·  80 rencontres en tout');
});

test('the gallery says so when there is nothing, or nothing under the filter, and reads bare records', () => {
  const vide = 'Rien à montrer avec ce filtre.';
  const cas = [
    [[], 'Tous', 'Aucune chasse conclue pour l’instant.', ''],
    [[], 'Avec photo', 'Aucune chasse conclue pour l’instant.', ''],
    [[fini('magikarp', 1, 4096, '2026-01-05T18:30:00.000Z')], 'Avec photo', '1 obtenu  ·  0 avec une photo  ·  1 rencontres en tout', vide],
    // A record missing its figures, its date and its photo id (a text is no id).
    [[{ pokemon: 'pikachu', image: '7' }, 'pikachu'], 'Tous', '1 obtenu  ·  0 avec une photo  ·  0 rencontres en tout', 'Pikachu0 · —'],
  ];
  for (const [finies, filtre, resume, grille] of cas) {
    const p = page({ finies });
    p.evaluer('ouvrirGalerie()');
    p.puce(filtre).click();
    assert.strictEqual(p.$('galerieResume').textContent, resume);
    assert.strictEqual(p.$('galerieGrille').textContent.replace('pas de photo', ''), grille);
  }
});

const LIEUX = (releves) => `const DONNEES_LIEUX = { pokedexReleve: ${JSON.stringify(releves)}, jeux: {} };`;
const SURVOLES = ['rby', 'jaune', 'gsc', 'xy'];

test('the survey: each column, the coverage and its gauge, the summary', () => {
  assert.deepStrictEqual(SURVOLES.filter((cle) => !RELEVES.includes(cle)), [], 'games the real survey lists');
  const p = page();
  p.evaluer(LIEUX(SURVOLES));
  // A game whose only method is the catch-all one.
  p.evaluer("const avant = methodesPour; methodesPour = (cle) => (cle === 'za' ? ['autre'] : avant(cle));");
  p.$('releveBtn').click();
  assert.ok(p.$('page-releve').classList.contains('active'));
  assert.strictEqual(p.$('releveCorps').querySelectorAll('.releve-ligne').length, 23);
  const cas = [
    ['🔴 Rouge / Bleu', ['✓', '—', '—', '✓'], 'releve-jauge 100 % 100%'],
    ['🥇 Or / Argent', ['✓', '✓', '✓', '✓'], 'releve-jauge 100 % 100%'],
    ['🔷 Cristal', ['✕', '✓', '✓', '✓'], 'releve-jauge partiel 75 % 75%'],
    ['🦋 X / Y', ['✓', '✓', '✓', '—'], 'releve-jauge 100 % 100%'],
    ['🔮 Écarlate / Violet', ['✕', '✓', '✓', '—'], 'releve-jauge partiel 67 % 67%'],
    ['🌆 Légendes Pokémon : Z-A', ['✕', '✓', '✕', '—'], 'releve-jauge vide 33 % 33%'],
  ];
  for (const [tab, attendues, gauge] of cas) {
    const tr = p.ligne(tab);
    assert.deepStrictEqual(p.marques(tr), attendues, tab);
    assert.strictEqual(p.jauge(tr), gauge, tab);
  }
  const rb = [...p.ligne('🔴 Rouge / Bleu').querySelectorAll('.releve-etat')];
  assert.deepStrictEqual(rb.map((td) => `${td.className}|${td.title}`), ['releve-etat oui|renseigné',
    'releve-etat sans-objet|sans objet pour ce jeu', 'releve-etat sans-objet|sans objet pour ce jeu', 'releve-etat oui|renseigné']);
  assert.strictEqual(p.$('releveResume').textContent, '23 jeux  ·  4 complets  ·  19 avec au moins un manque');
  p.evaluer('GAMES.length = 0; dessinerReleve()');
  assert.strictEqual(p.$('releveResume').textContent, 'Aucun jeu.');
  assert.strictEqual(p.ecritures(), 0, 'the survey writes nothing');
});

test('the survey says "non" for places until the locations data is read, then redraws', async () => {
  // The home page asks for the same data: every waiting reader is answered.
  const lectures = [];
  const p = page({ avant: (w) => { w.chargerLieux = () => new Promise((r) => { lectures.push(r); }); } });
  p.evaluer('ouvrirReleve()');
  assert.deepStrictEqual(p.marques(p.ligne('🔴 Rouge / Bleu')), ['✕', '—', '—', '✓']);
  assert.strictEqual(p.jauge(p.ligne('🔴 Rouge / Bleu')), 'releve-jauge partiel 50 % 50%');
  await p.attendre(1);
  p.evaluer(LIEUX(SURVOLES));
  for (const lire of lectures) lire();
  await p.attendre(1);
  assert.deepStrictEqual(p.marques(p.ligne('🔴 Rouge / Bleu')), ['✓', '—', '—', '✓']);
});

test('without the hunts module the methods are missing everywhere', () => {
  const p = page({ chasse: false });
  p.evaluer(LIEUX(SURVOLES));
  p.evaluer('ouvrirReleve()');
  const methodes = [...p.$('releveCorps').querySelectorAll('.releve-ligne')].map((tr) => p.marques(tr)[2]);
  assert.deepStrictEqual([...new Set(methodes)], ['✕']);
  p.evaluer('ouvrirGalerie()');
  assert.strictEqual(p.$('galerieResume').textContent, 'Aucune chasse conclue pour l’instant.');
});
