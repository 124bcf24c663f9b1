'use strict';
// Achievements measured from a fixture journal and collection: the dates the
// journal gives them, the per-game Pokédex, the follows, another trainer's
// figures and their forgetting, a late answer dropped, the summary line.
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { differe } = require('./page-compte');

const SCRIPTS = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'icones', 'confirmer', 'serveur', 'formes', 'accueil', 'dex',
  'compte', 'retrospective', 'succes']);
const ENTREES = [
  { id: 25, speciesId: 25, name: 'pikachu', display: 'Pikachu', displayEn: 'Pikachu', gen: 1 },
  { id: 150, speciesId: 150, name: 'mewtwo', display: 'Mewtwo', displayEn: 'Mewtwo', gen: 1 },
  { id: 151, speciesId: 151, name: 'mew', display: 'Mew', displayEn: 'Mew', gen: 1 },
];
// Newest first, as the service writes them: 2 + 3 + 5 reach ten on 3 May.
const JOURNAL = {
  total: 11, premier: '2024-05-01T08:00:00Z',
  jours: [
    { jour: '2024-06-10', combien: 1, chromatiques: 0 },
    { jour: '2024-05-03', combien: 5, chromatiques: 2 },
    { jour: '2024-05-02', combien: 3, chromatiques: 0 },
    { jour: '2024-05-01', combien: 2, chromatiques: 1 },
  ],
  jeux: [{ dex: 'rby', combien: 9 }, { dex: 'xy', combien: 2 }],
};

function page(commandes = {}) {
  const p = chargerPage({
    html: 'page',
    scripts: SCRIPTS,
    stockage: { 'living-dex-cache-types': JSON.stringify({ t: 0, d: [[25, [13]], [150, [14]], [151, [14]]] }) },
    commandes: {
      deconnexion: () => null,
      retrospective: () => JOURNAL,
      amis: () => ({ amis: [{ pseudo: 'Pierre', depuis: '2024-02-01T10:00:00Z' }] }),
      ...commandes,
    },
    avant(w) {
      w.console.error = () => {};
      w.fetch = () => Promise.reject(new TypeError('hors ligne'));
    },
  });
  p.evaluer(`allEntries = ${JSON.stringify(ENTREES)}; sessionOuverte = true; dresseurCourant = { pseudo: 'Sacha' };
    profilsConnus = [{ id: 1 }, { id: 2 }];
    bucketFor('national').caught.add('mewtwo'); bucketFor('national').shiny.add('mewtwo');`);
  // Red/Blue complete, every other regional dex unreadable.
  p.window.avancementDuJeu = async (game, source) => {
    if (game.key !== 'rby') throw new Error('Pokédex indisponible');
    const seau = source || p.evaluer("bucketFor('rby')");
    return { total: 1, normal: seau.caught.has('pikachu') ? 1 : 0, shiny: 0 };
  };
  p.evaluer("bucketFor('rby').caught.add('pikachu');");
  const $ = (id) => p.document.getElementById(id);
  const cartes = () => Object.fromEntries([...$('succesBloc').querySelectorAll('.succes-carte')].map((c) =>
    [c.querySelector('.succes-nom').textContent, `${c.classList.contains('acquis') ? '✓' : '·'} ${c.querySelector('.succes-pied').textContent}`]));
  const ouvrir = async (pseudo) => {
    await p.evaluer(`ouvrirSucces(${JSON.stringify(pseudo)})`);
    await p.attendre();
  };
  const demandes = (nom) => p.appels.filter((a) => a.nom === nom);
  return { ...p, $, cartes, ouvrir, demandes };
}

test('one\'s own achievements: the day each threshold was crossed, runs, gaps and the rare catches', async () => {
  const p = page();
  await p.ouvrir(null);
  assert.strictEqual(p.$('succesTitre').textContent, 'Tes succès');
  const c = p.cartes();
  const attendus = {
    'Première capture': '✓ mercredi 1 mai',
    'Le premier brillant': '✓ mercredi 1 mai',
    'Une poignée': '✓ vendredi 3 mai',
    'Une centaine': '· 11 / 100',
    'Trois jours': '✓ vendredi 3 mai',
    'Une semaine': '· 3 / 7',
    'Coup double': '✓ vendredi 3 mai',
    'Le retour': '✓ lundi 10 juin',
    'Un an d’archive': '· 40 / 365',
    'Une seconde vie': '✓ acquis',
    'Face à la légende': '✓ acquis',
    'La légende brillante': '✓ acquis',
    'L’introuvable': '· 0 / 1',
    'Touche-à-tout': '· 2 / 3',
    'Bien accompagné': '✓ jeudi 1 février',
    'Toute une bande': '· 1 / 5',
    'Pokémon Rouge / Bleu': '✓ acquis',
    'Pokémon Cristal': '· 0 / 1',
    'Tous les Pokédex': '· 1 / 23',
    'La moitié du tableau': '· 1 / 9',
  };
  assert.deepStrictEqual(Object.fromEntries(Object.keys(attendus).map((nom) => [nom, c[nom]])), attendus);
  assert.strictEqual(Object.keys(c).length, 60);
  const compte = p.$('succesBloc').querySelector('.succes-compte').textContent;
  assert.match(compte, /^\d+ succès sur 60$/);
  const groupes = [...p.$('succesBloc').querySelectorAll('.succes-groupe-titre')].map((t) => t.textContent);
  assert.deepStrictEqual(groupes, ['Les premiers pas', 'La collection', 'La régularité', 'Les grandes sessions', 'L’étendue',
    'Les chromatiques', 'Les rares', 'À plusieurs', 'L’exploration', 'Les types', 'Le temps long', 'Les Pokédex']);
  const barre = [...p.$('succesBloc').querySelectorAll('.succes-carte')].find((x) => x.textContent.includes('Une centaine'))
    .querySelector('.succes-barre i');
  assert.strictEqual(barre.style.width, '11%');
  const plein = p.$('succesBloc').querySelector('.succes-carte.acquis svg path:last-child');
  assert.strictEqual(plein.getAttribute('fill'), 'currentColor', 'the disc is filled when earned');
});

test('a missing day breaks a run; a first shiny is never earned without its day', async () => {
  const p = page({
    retrospective: () => ({ total: 6, premier: '2024-05-01', jours: [
      { jour: '2024-05-03', combien: 2, chromatiques: 0 }, { jour: '2024-05-01', combien: 4, chromatiques: 0 }] }),
  });
  await p.ouvrir(null);
  const c = p.cartes();
  assert.deepStrictEqual([c['Trois jours'], c['Le premier brillant'], c['Le retour']], ['· 1 / 3', '· 0 / 1', '· 2 / 30']);
});

test('another trainer\'s achievements come from his summary, and are forgotten when the window closes', async () => {
  const p = page({
    succes_de: () => ({
      resume: { total: 1000, premier: '2023-01-01', jours: [{ jour: '2023-01-01', combien: 1000, chromatiques: 0 }], jeux: [] },
      aventures: 1, amis: 6, dex: { caught: ['mew'], shiny: [], jeux: {} },
    }),
  });
  await p.ouvrir('Ondine');
  assert.strictEqual(p.$('succesTitre').textContent, 'Les succès de Ondine');
  assert.deepStrictEqual(JSON.parse(JSON.stringify(p.demandes('succes_de').map((a) => a.args))), [{ pseudo: 'Ondine' }]);
  const c = p.cartes();
  assert.deepStrictEqual([c['Une archive'], c['La razzia'], c['Toute une bande'], c['L’introuvable'], c['Face à la légende'],
    c['Une seconde vie'], c['Pokémon Rouge / Bleu']],
  ['✓ dimanche 1 janvier', '✓ dimanche 1 janvier', '✓ acquis', '✓ acquis', '· 0 / 1', '· 1 / 2', '· 0 / 1'],
  'his overall collection, his follows undated, his adventures');
  p.$('succesFermer').click();
  assert.strictEqual(p.$('succesOverlay').style.display, 'none');
  await p.ouvrir(null);
  assert.strictEqual(p.cartes()['Toute une bande'], '· 1 / 5', 'one\'s own follows, asked anew');
  assert.ok(p.demandes('amis').length >= 1);
});

test('an answer that arrives after the window closed, or after one\'s own opened, draws nothing', async () => {
  const attente = differe();
  const p = page({ succes_de: () => attente.promesse });
  const visite = p.evaluer("ouvrirSucces('Ondine')");
  p.$('succesFermer').click();
  await p.ouvrir(null);
  const mien = p.$('succesBloc').innerHTML;
  attente.resoudre({ resume: { total: 5000, jours: [{ jour: '2020-01-01', combien: 5000, chromatiques: 0 }] }, amis: 9 });
  await visite;
  await p.attendre();
  assert.strictEqual(p.$('succesTitre').textContent, 'Tes succès');
  assert.strictEqual(p.$('succesBloc').innerHTML, mien);
  assert.strictEqual(p.cartes()['Une archive'], '· 11 / 1000');
});

test('failures: a refused session signs out and closes, any other shows one line', async () => {
  let echec = 'Erreur 500';
  const p = page({ succes_de: () => { throw echec; } });
  await p.ouvrir('Ondine');
  assert.strictEqual(p.$('succesBloc').textContent, 'Succès indisponibles.');
  echec = 'SESSION_INVALIDE';
  await p.ouvrir('Ondine');
  await p.attendre(5);
  assert.strictEqual(p.$('succesOverlay').style.display, 'none');
  assert.ok(p.demandes('deconnexion').length >= 1);
});

test('the summary line counts the fixed table once the retrospective is there', async () => {
  const p = page();
  await p.evaluer('chargerSucces()');
  assert.strictEqual(p.$('succesResume').textContent, '', 'nothing before the retrospective');
  await p.evaluer('chargerRetrospective()');
  await p.attendre();
  assert.match(p.$('succesResume').textContent, /^\d+ sur 36 — les Pokédex se comptent à l’ouverture\.$/);
  assert.match(p.$('succesResume').title, /^Les vingt-trois Pokédex/);
  assert.strictEqual(p.demandes('amis').length, 1);
});
