'use strict';
// The retrospective: its reckoning on day texts, its figures, bars and footer, its failures.
const test = require('node:test');
const assert = require('node:assert');
const { pageCompte, nu } = require('./page-compte');

function page(commandes = {}) {
  const p = pageCompte({ scripts: ['js/retrospective.js'], commandes });
  p.evaluer("sessionOuverte = true; dresseurCourant = { pseudo: 'Sacha' };");
  // Days counted back from the page's own today, as the service would write them.
  const jour = (n) => p.evaluer(`(() => { let j = retroAujourdhui(); for (let i = 0; i < ${n}; i += 1) j = retroVeille(j); return j; })()`);
  return { ...p, jour };
}

test('days are reckoned on their texts: the day before, a readable day, the longest run, the best day', () => {
  const p = page();
  assert.strictEqual(p.evaluer("retroVeille('2024-03-01')"), '2024-02-29');
  assert.strictEqual(p.evaluer("retroVeille('2025-01-01')"), '2024-12-31');
  assert.strictEqual(p.evaluer("retroDateLisible('2025-03-03')"), 'lundi 3 mars');
  assert.strictEqual(p.evaluer("retroDateLisible('mars 2025')"), 'mars 2025');
  const lignes = JSON.stringify([
    { jour: '2024-05-03', combien: 4 }, { jour: '2024-05-02', combien: 9 }, { jour: '2024-04-30', combien: 9 },
  ]);
  assert.strictEqual(p.evaluer(`retroPlusLongueSerie(${lignes})`), 2);
  assert.strictEqual(p.evaluer('retroPlusLongueSerie([])'), 0);
  assert.strictEqual(p.evaluer(`retroMeilleurJour(${lignes}).jour`), '2024-05-02', 'the newer of two equal days');
});

test('the week is today and the six days before; the month holds the seventh', async () => {
  let reponse = null;
  const p = page({ retrospective: () => reponse });
  const jours = [[0, 2, 1], [6, 3, 0], [7, 5, 0], [29, 1, 0], [30, 100, 0]]
    .map(([n, c, k]) => ({ jour: p.jour(n), combien: c, chromatiques: k }));
  reponse = { total: 111, premier: '2024-01-05T21:40:00Z', jours, jeux: [{ dex: 'rby', combien: 70 }, { dex: 'national', combien: 3 }] };
  const ordre = [];
  p.window.chargerSucces = () => ordre.push('succès');
  await p.evaluer('chargerRetrospective()');
  assert.deepStrictEqual(p.textes('#retroBloc .retro-valeur'), ['5', '100', '2', '70']);
  assert.deepStrictEqual(p.textes('#retroBloc .retro-label'),
    ['cette semaine', 'ton meilleur jour', 'jours d’affilée', 'sur un seul jeu']);
  const details = p.textes('#retroBloc .retro-detail');
  assert.deepStrictEqual([details[0], details[2], details[3]], ['11 sur le mois', 'ta plus longue série', 'Pokémon Rouge / Bleu']);
  assert.strictEqual(details[1], p.evaluer(`retroDateLisible('${p.jour(30)}')`));
  assert.strictEqual(p.textes('#retroBloc .retro-pied')[0],
    '111 captures en tout, depuis le vendredi 5 janvier. Les trente derniers jours ci-dessus.');
  assert.deepStrictEqual(ordre, ['succès'], 'the achievements come after the drawing');

  // Oldest left; heights against the highest of the thirty days, 8 % at least.
  const barres = [...p.$('retroBloc').querySelectorAll('.retro-barre')];
  assert.strictEqual(barres.length, 30);
  assert.ok(barres[0].title.endsWith(' — 1 capture'));
  assert.strictEqual(barres[0].style.height, '20%');
  assert.strictEqual(barres[22].style.height, '100%');
  assert.strictEqual(barres[29].title, `${p.evaluer('retroDateLisible(retroAujourdhui())')} — 2 captures, dont 1 chromatique`);
  assert.ok(barres[29].classList.contains('chromatique'));
  assert.strictEqual(barres[29].style.height, '40%');
  assert.ok(barres[1].classList.contains('vide') && barres[1].title.endsWith(' — rien'));
});

test('a month without captures draws thirty empty bars; no capture at all, one sentence', async () => {
  let reponse = { total: 3, jours: [{ jour: '2001-01-01', combien: 3, chromatiques: 0 }], jeux: [] };
  const p = page({ retrospective: () => reponse });
  await p.evaluer('chargerRetrospective()');
  assert.strictEqual(p.$('retroBloc').querySelectorAll('.retro-barre.vide').length, 30);
  assert.deepStrictEqual(p.textes('#retroBloc .retro-label'), ['cette semaine', 'ton meilleur jour', 'jour d’affilée']);
  assert.strictEqual(p.textes('#retroBloc .retro-pied')[0], '3 captures en tout. Les trente derniers jours ci-dessus.');
  reponse = { total: 0, jours: [], jeux: [] };
  await p.evaluer('chargerRetrospective()');
  assert.strictEqual(p.$('retroBloc').textContent,
    'Rien encore enregistré. Tes captures s’ajouteront ici au fil des synchronisations.');
});

test('a failure keeps the last figures; a refused session signs out', async () => {
  let faute = null;
  const p = page({ retrospective: () => (faute ? Promise.reject(faute) : { total: 1, jours: [], jeux: [] }) });
  await p.evaluer('chargerRetrospective()');
  faute = 'API injoignable. Vérifie ta connexion.';
  await p.evaluer('chargerRetrospective()');
  assert.strictEqual(p.$('retroBloc').textContent, 'Rétrospective indisponible.');
  assert.deepStrictEqual(nu(p.evaluer('retroDonnees')), { total: 1, jours: [], jeux: [] });
  faute = 'SESSION_INVALIDE';
  await p.evaluer('chargerRetrospective()');
  await p.attendre(5);
  assert.strictEqual(p.evaluer('sessionOuverte'), false);
  assert.strictEqual(p.$('retroBloc').textContent, '');
});
