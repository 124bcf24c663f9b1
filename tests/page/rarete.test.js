'use strict';
// Rarity among trainers: the words by share, the note of a service that
// counts too few collections, one request per page life whatever happens.
const test = require('node:test');
const assert = require('node:assert');
const { pageDeFiche } = require('./page-fiche');

const PIKACHU = 25, EVOLI = 133;

function page(reponse) {
  const p = pageDeFiche({
    modules: [],
    scripts: ['js/confirmer.js', 'js/serveur.js', 'js/compte.js', 'js/rarete.js'],
    commandes: { rarete: () => (typeof reponse === 'function' ? reponse() : reponse) },
  });
  const ligne = () => p.$('ficheRarete');
  const demandes = () => p.appels.filter((a) => a.nom === 'rarete').length;
  return { ...p, ligne, demandes };
}

test('the words, counts and percentages of the rarity line', async () => {
  // [owners, trainers, class, text]
  const cas = [
    [3, 240, 'tres-rare', 'Très rare  ·  3 dresseurs sur 240  ·  1 %'],
    [1, 240, 'tres-rare', 'Très rare  ·  1 dresseur sur 240  ·  < 1 %'],
    [0, 240, 'unique', 'Personne d\'autre ne l\'a  ·  0 dresseur sur 240  ·  0 %'],
    [5, 100, 'rare', 'Rare  ·  5 dresseurs sur 100  ·  5 %'],
    [20, 100, 'moyen', 'Peu répandu  ·  20 dresseurs sur 100  ·  20 %'],
    [60, 100, 'commun', 'Répandu  ·  60 dresseurs sur 100  ·  60 %'],
  ];
  for (const [combien, sur, classe, texte] of cas) {
    const p = page({ dresseurs: sur, entrees: combien ? { pikachu: combien } : {} });
    await p.ouvrir(PIKACHU);
    assert.strictEqual(p.ligne().className, `fiche-rarete ${classe}`, texte);
    assert.strictEqual(p.ligne().textContent, texte);
    assert.ok(!p.ligne().hidden);
    assert.match(p.ligne().title, /^Calculé sur les collections publiques/);
  }
});

test('a table with a note shows it on every sheet and sorts every entry equally', async () => {
  const p = page({ dresseurs: 3, entrees: {}, note: 'Pas encore assez de collections publiques.' });
  await p.ouvrir(PIKACHU);
  assert.strictEqual(p.ligne().textContent, 'Pas encore assez de collections publiques.');
  assert.strictEqual(p.ligne().className, 'fiche-rarete commun');
  await p.ouvrir(EVOLI);
  assert.strictEqual(p.ligne().textContent, 'Pas encore assez de collections publiques.');
  assert.strictEqual(p.evaluer('new Set(allEntries.map(rangRarete)).size'), 1, 'every entry sorts equally');
  assert.strictEqual(p.demandes(), 1);
});

test('a failing command is asked once, hides the line and leaves every entry equal', async () => {
  const p = page(() => { throw 'API injoignable. Vérifie ta connexion.'; });
  assert.strictEqual(p.evaluer('rangRarete(allEntries[0])'), 1, 'before any answer');
  await p.ouvrir(PIKACHU);
  await p.ouvrir(EVOLI);
  assert.ok(p.ligne().hidden);
  assert.strictEqual(p.demandes(), 1);
  assert.strictEqual(p.evaluer('rangRarete(allEntries[0])'), 1);

  const classe = page({ dresseurs: 10, entrees: { pikachu: 4 } });
  await classe.evaluer('chargerRarete()');
  assert.strictEqual(classe.evaluer('rangRarete(allEntries.find((e) => e.id === 25))'), 0.4);
  assert.strictEqual(classe.evaluer('rangRarete(allEntries.find((e) => e.id === 133))'), 0, 'an absent slug counts 0');
});

test('sheets opened while the request is in flight share it, and only the open one draws', async () => {
  let repondre;
  const p = page(() => new Promise((r) => { repondre = r; }));
  p.evaluer('openPreview(allEntries.find((e) => e.id === 133), null)');
  p.evaluer('openPreview(allEntries.find((e) => e.id === 25), null)');
  await p.attendre(1);
  assert.strictEqual(p.demandes(), 1);
  repondre({ dresseurs: 100, entrees: { pikachu: 70, eevee: 1 } });
  await p.attendre(5);
  assert.strictEqual(p.ligne().textContent, 'Répandu  ·  70 dresseurs sur 100  ·  70 %');
});

test('choosing the rare filter or the rarity sort asks for the table, and the grid draws again when it arrives', async () => {
  const choix = {
    sort: (p) => { p.$('sort').value = 'rarete'; },
    filtre: (p) => { p.$('search').value = 'rare'; },
  };
  for (const [nom, choisir] of Object.entries(choix)) {
    let repondre;
    const p = page(() => new Promise((r) => { repondre = r; }));
    p.evaluer("scopeEntries = allEntries.filter((e) => [1, 25, 133].includes(e.id)); caughtSet.add('pikachu'); caughtSet.add('eevee')");
    choisir(p);
    p.evaluer('renderList(true)');
    await p.attendre(1);
    assert.strictEqual(p.demandes(), 1, nom);
    repondre({ dresseurs: 100, entrees: { bulbasaur: 50, pikachu: 70, eevee: 2 } });
    await p.attendre(5);
    const cartes = p.textes('list', '.card .card-name');
    assert.deepStrictEqual(cartes, nom === 'sort' ? ['Évoli', 'Bulbizarre', 'Pikachu'] : ['Évoli'], nom);
    p.evaluer('renderList(true)');
    assert.strictEqual(p.demandes(), 1, `${nom}: asked once`);
  }
});

test('a table with a note makes nothing rare', async () => {
  const p = page({ dresseurs: 3, entrees: {}, note: 'Pas encore assez de collections publiques.' });
  await p.evaluer('chargerRarete()');
  p.evaluer("scopeEntries = allEntries.filter((e) => [1, 25, 133].includes(e.id)); caughtSet.add('pikachu')");
  p.$('search').value = 'rare';
  p.evaluer('renderList(true)');
  assert.deepStrictEqual(p.textes('list', '.card .card-name'), []);
  assert.strictEqual(p.evaluer('rangRarete(allEntries[0])'), 1);
});
