'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

const MARQUEUR = 'living-dex-cache-reserve-embarquee';

// A local storage with a size limit in characters, or one that refuses all.
class StockageFactice {
  constructor(entrees = {}, { limite = Infinity, refuse = false } = {}) {
    this.donnees = new Map(Object.entries(entrees));
    this.limite = limite;
    this.refuse = refuse;
  }
  verifier() {
    if (this.refuse) throw new Error('SecurityError: stockage désactivé');
  }
  get length() {
    this.verifier();
    return this.donnees.size;
  }
  key(i) {
    this.verifier();
    return [...this.donnees.keys()][i] ?? null;
  }
  getItem(cle) {
    this.verifier();
    return this.donnees.has(cle) ? this.donnees.get(cle) : null;
  }
  setItem(cle, valeur) {
    this.verifier();
    let taille = String(valeur).length;
    for (const [c, v] of this.donnees) if (c !== cle) taille += v.length;
    if (taille > this.limite) throw new Error('QuotaExceededError');
    this.donnees.set(cle, String(valeur));
  }
  removeItem(cle) {
    this.verifier();
    this.donnees.delete(cle);
  }
}

const RESERVE = {
  genereLe: '2026-12-01T10:00:00.000Z',
  entrees: [{ id: 1, name: 'bulbasaur' }],
  types: [[1, [12, 4]]],
  dex: { kanto: [[1, 1]] },
};

// Loads the cache module over the given storage, with or without a reserve.
function charger(stockage, { reserve = RESERVE } = {}) {
  const journal = [];
  const p = chargerPage({
    scripts: scriptsDeLaPage(['cache']),
    avant(w) {
      Object.defineProperty(w, 'localStorage', { configurable: true, value: stockage });
      if (reserve) w.DONNEES_EMBARQUEES = reserve;
      for (const niveau of ['info', 'warn', 'error', 'log']) w.console[niveau] = (...a) => journal.push([niveau, ...a]);
    },
  });
  return { p, w: p.window, journal };
}

const fiche = (d) => JSON.stringify({ t: 1, d });

test('first start and later starts with the same reserve', () => {
  const stockage = new StockageFactice();
  const premier = charger(stockage);
  assert.deepStrictEqual(premier.journal, [], 'nothing to remove, nothing said');
  assert.strictEqual(stockage.getItem(MARQUEUR), RESERVE.genereLe);
  assert.strictEqual(premier.w.cacheLire('entrees'), RESERVE.entrees, 'the reserve is read in place');
  assert.strictEqual(premier.w.cacheLire('dex-kanto'), RESERVE.dex.kanto);
  assert.strictEqual(premier.w.cacheLire('dex-galar'), null);
  assert.strictEqual(premier.w.cacheLire('formes'), null);
  assert.strictEqual(premier.w.cacheLire('dex-constructor'), null);
  assert.ok(premier.w.cacheEcrire('formes', [{ name: 'pikachu-libre' }]));
  premier.p.fermer();

  const second = charger(stockage);
  assert.deepStrictEqual(second.journal, []);
  assert.deepStrictEqual(JSON.parse(JSON.stringify(second.w.cacheLire('formes'))), [{ name: 'pikachu-libre' }]);
  second.p.fermer();
});

test('a regenerated reserve drops every stored list, then writes its date', () => {
  const stockage = new StockageFactice({
    [MARQUEUR]: '2026-01-01T00:00:00.000Z',
    'living-dex-cache-entrees': fiche([{ id: 1, name: 'ancien' }]),
    'living-dex-cache-dex-kanto': fiche([[1, 9]]),
    'living-dex-progress': '{"player":"Sacha"}',
    'living-dex-theme': 'light',
  });
  const { w, journal, p } = charger(stockage);
  assert.deepStrictEqual(journal, [
    ['info', 'Réserve embarquée plus récente : 3 entrée(s) périmée(s) effacée(s) du stockage local.'],
  ]);
  assert.deepStrictEqual([...stockage.donnees.keys()].sort(), [MARQUEUR, 'living-dex-progress', 'living-dex-theme']);
  assert.strictEqual(stockage.getItem(MARQUEUR), RESERVE.genereLe);
  assert.strictEqual(w.cacheLire('entrees'), RESERVE.entrees);
  p.fermer();
});

test('keys of the older format vanish at the first start, the others stay', () => {
  const stockage = new StockageFactice({
    [MARQUEUR]: RESERVE.genereLe,
    'living-dex-cache-3-entrees': '[]',
    'living-dex-cache-12-dex-kanto': '[]',
    'living-dex-cache-types': fiche([[25, [13]]]),
    'living-dex-cache-v-types': 'x',
  });
  const { journal, p } = charger(stockage);
  assert.deepStrictEqual(journal, [['info', "Cache : 2 entrée(s) à l'ancien format effacée(s)."]]);
  assert.deepStrictEqual([...stockage.donnees.keys()].sort(), [
    MARQUEUR, 'living-dex-cache-types', 'living-dex-cache-v-types',
  ]);
  p.fermer();
});

test('what a stored record reads as', () => {
  const stockage = new StockageFactice({
    [MARQUEUR]: RESERVE.genereLe,
    'living-dex-cache-types': JSON.stringify({ t: 5, d: null }),
    'living-dex-cache-entrees': JSON.stringify({ t: 5 }),
    'living-dex-cache-dex-kanto': '{"t": 5, "d": [[1,',
    'living-dex-cache-dispo': '42',
  });
  const { w, p } = charger(stockage);
  for (const [nom, attendu] of [
    ['types', RESERVE.types], // d null is not a list of pairs: dropped, the reserve answers
    ['entrees', RESERVE.entrees], // no d: the reserve answers
    ['dex-kanto', RESERVE.dex.kanto], // broken JSON reads as absent
    ['dispo', null], // not a record, and the reserve has none
  ]) assert.strictEqual(w.cacheLire(nom), attendu, nom);
  p.fermer();
});

test('a full storage: the write warns, empties the cache alone and retries once', () => {
  const gros = 'x'.repeat(500);
  const stockage = new StockageFactice(
    {
      [MARQUEUR]: RESERVE.genereLe,
      'living-dex-cache-entrees': fiche(gros),
      'living-dex-progress': '{"player":"Sacha"}',
    },
    { limite: 700 },
  );
  const { w, journal, p } = charger(stockage);
  assert.strictEqual(w.cacheEcrire('formes', 'y'.repeat(400)), true);
  assert.strictEqual(journal.length, 1);
  assert.deepStrictEqual(journal[0].slice(0, 2), ['warn', 'Cache plein, purge et nouvel essai :']);
  assert.deepStrictEqual([...stockage.donnees.keys()].sort(), ['living-dex-cache-formes', 'living-dex-progress']);

  assert.strictEqual(w.cacheEcrire('types', 'z'.repeat(900)), false, 'still too large after the purge');
  assert.deepStrictEqual([...stockage.donnees.keys()], ['living-dex-progress']);
  p.fermer();

  // The next start finds no marker and purges once more, harmlessly.
  const suivant = charger(stockage);
  assert.deepStrictEqual(suivant.journal, []);
  assert.strictEqual(stockage.getItem(MARQUEUR), RESERVE.genereLe);
  assert.strictEqual(stockage.getItem('living-dex-progress'), '{"player":"Sacha"}');
  suivant.p.fermer();
});

test('a refused storage never raises: the reserve answers and writes fail', () => {
  const { w, journal, p } = charger(new StockageFactice({}, { refuse: true }));
  assert.strictEqual(w.cacheLire('entrees'), RESERVE.entrees);
  assert.strictEqual(w.cacheEcrire('formes', []), false);
  assert.strictEqual(w.cacheVider(), 0);
  assert.strictEqual(journal.filter(([n]) => n === 'warn').length, 1);
  p.fermer();
});

test('without the reserve script nothing is purged and reads find nothing', () => {
  const stockage = new StockageFactice({ 'living-dex-cache-entrees': fiche([{ id: 1, name: 'bulbasaur' }]) });
  const { w, journal, p } = charger(stockage, { reserve: null });
  assert.deepStrictEqual(journal, []);
  assert.strictEqual(stockage.getItem(MARQUEUR), null);
  assert.deepStrictEqual(JSON.parse(JSON.stringify(w.cacheLire('entrees'))), [{ id: 1, name: 'bulbasaur' }]);
  assert.strictEqual(w.cacheLire('types'), null);
  assert.strictEqual(w.cacheVider(), 1);
  p.fermer();
});

test('a stored list of the wrong shape is dropped, the reserve answers and the owner can build it again', () => {
  const cas = [
    ['formes', [null], null],
    ['entrees', 'x', RESERVE.entrees],
    ['entrees', [1], RESERVE.entrees],
    ['types', [[1, 12]], RESERVE.types],
    ['dispo', { 1: ['red'] }, null],
    ['dex-kanto', [['1', 1]], RESERVE.dex.kanto],
  ];
  for (const [nom, d, attendu] of cas) {
    const cle = `living-dex-cache-${nom}`;
    const stockage = new StockageFactice({ [MARQUEUR]: RESERVE.genereLe, [cle]: JSON.stringify({ t: 1, d }) });
    const { w, journal, p } = charger(stockage);
    assert.strictEqual(w.cacheLire(nom), attendu, nom);
    assert.strictEqual(stockage.getItem(cle), null, `${nom}: dropped`);
    assert.deepStrictEqual(journal, [['warn', `Cache : entrée « ${nom} » mal formée, effacée et reconstruite.`]]);
    p.fermer();
  }
  // The right shapes are read as stored.
  const justes = { formes: [{ name: 'pikachu-libre' }], types: [[25, [13]]], dispo: [[25, ['red']]], 'dex-kanto': [[25, 25]] };
  const stockage = new StockageFactice(Object.fromEntries([[MARQUEUR, RESERVE.genereLe],
    ...Object.entries(justes).map(([nom, d]) => [`living-dex-cache-${nom}`, JSON.stringify({ t: 1, d })])]));
  const { w, p } = charger(stockage);
  for (const [nom, d] of Object.entries(justes)) assert.deepStrictEqual(JSON.parse(JSON.stringify(w.cacheLire(nom))), d, nom);
  p.fermer();
});
