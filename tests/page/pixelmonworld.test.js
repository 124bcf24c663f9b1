'use strict';
// The PixelmonWorld server Pokédex: the trainer's rights and the tabs they open, the survey asked
// once, its indexes and the filter catalogue drawn from it, and the stars.
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { pageDesOutils } = require('./reserves-reelles');
const { RELEVE_PW } = require('./fixtures/pixelmonworld-releve');

const TOUS_DROITS = { lire: true, admin: false, gestionAcces: true };

// The real document and entries, with `pw_moi` and `pw_pokedex` scripted.
function pagePW({ droits = TOUS_DROITS, releve = RELEVE_PW, commandes = {}, scripts = [] } = {}) {
  const p = pageDesOutils({
    scripts: ['pixelmonworld', ...scripts],
    commandes: {
      pw_moi: () => (droits instanceof Error ? Promise.reject(droits.message) : droits),
      pw_pokedex: () => structuredClone(releve),
      ...commandes,
    },
  });
  const onglet = (nom) => p.document.querySelector(`.page-tab[data-page="${nom}"]`);
  const demandes = (nom) => p.appels.filter((a) => a.nom === nom).length;
  // A value of the page's realm, as plain data.
  const lire = (code) => JSON.parse(JSON.stringify(p.evaluer(code)));
  return { ...p, onglet, demandes, lire };
}

test('the rights are asked once at start and open the tabs they allow; a failure is no right', async () => {
  const cas = [
    [TOUS_DROITS, { lire: true, admin: false, gestionAcces: true }, [false, false]],
    [{ lire: true, admin: true }, { lire: true, admin: true, gestionAcces: false }, [false, true]],
    [{ lire: 'oui', gestionAcces: 1 }, { lire: false, admin: false, gestionAcces: false }, [true, true]],
    [null, { lire: false, admin: false, gestionAcces: false }, [true, true]],
    [new Error('Non connecté.'), { lire: false, admin: false, gestionAcces: false }, [true, true]],
  ];
  for (const [reponse, droits, [serveursCache, adminCache]] of cas) {
    const p = pagePW({ droits: reponse });
    assert.strictEqual(p.onglet('serveurs').hidden, true, 'hidden before the rights arrive');
    await p.attendre(5);
    assert.deepStrictEqual({ ...p.evaluer('pwDroits') }, droits, JSON.stringify(reponse));
    assert.deepStrictEqual([p.onglet('serveurs').hidden, p.onglet('admin').hidden], [serveursCache, adminCache]);
    assert.deepStrictEqual({ ...await p.evaluer('pwChargerDroits()') }, droits);
    assert.strictEqual(p.demandes('pw_moi'), 1, 'kept for the page life, a failure too');
    p.fermer();
  }
});

test('the bridge module may replace the kept rights; without the command channel nothing is asked', async () => {
  const p = pagePW({ droits: new Error('API injoignable. Vérifie ta connexion.') });
  await p.attendre(5);
  p.evaluer('pwDroits = { lire: true, admin: false, gestionAcces: false }; pwMajOngletAdmin();');
  assert.strictEqual(p.onglet('serveurs').hidden, false);
  assert.strictEqual((await p.evaluer('pwChargerDroits()')).lire, true);
  p.fermer();

  const sans = chargerPage({
    html: 'page',
    scripts: scriptsDeLaPage(['donnees', 'noyau', 'dex', 'pixelmonworld']),
    avant: (w) => delete w.__HATCHERYDEN__,
  });
  assert.strictEqual(await sans.evaluer('pwChargerDroits()'), null);
  assert.strictEqual(sans.evaluer('pwDroits'), null, 'keeps nothing');
  sans.fermer();
});

test('the survey: concurrent callers share one request, a failure is asked again, a success is kept', async () => {
  let echecs = 1;
  const p = pagePW({
    commandes: {
      pw_pokedex: () => (echecs-- > 0 ? Promise.reject('Erreur 502') : null),
    },
  });
  await assert.rejects(Promise.all([p.evaluer('pwChargerReserve()'), p.evaluer('pwChargerReserve()')]), /Erreur 502/);
  assert.strictEqual(p.demandes('pw_pokedex'), 1);
  const [a, b] = await Promise.all([p.evaluer('pwChargerReserve()'), p.evaluer('pwChargerReserve()')]);
  assert.strictEqual(a, b);
  assert.deepStrictEqual(p.lire('pwReserve'), { zones: [], especes: [], raretes: [] },
    'a null reply is an empty survey');
  await p.evaluer('pwChargerReserve()');
  assert.strictEqual(p.demandes('pw_pokedex'), 2);
  await p.evaluer('pwPreparer()');
  assert.deepStrictEqual(p.lire('pwCatalogue.lieux'), []);
  p.fermer();
});

test('indexing: place keys of zones and sub-zones, records joined to the entries, the unknown form kept', async () => {
  const p = pagePW();
  await p.evaluer('pwChargerReserve().then(pwPreparer)');
  const lieux = p.lire('[...pwLieux.values()].map((l) => [l.cle, l.libelle, l.genre, l.note])');
  assert.deepStrictEqual(lieux, [
    ['zone-1', 'Zone 1', 'lieu', 'Prairie du spawn'],
    ['zone-1-eau', 'Zone 1 · Eau', 'lieu', ''],
    ['zone-1-grotte', 'Zone 1 · Grotte', 'lieu', ''],
    ['zone-7', 'Zone 7', 'lieu', ''],
    ['ocean', 'Océan', 'lieu', ''],
    ['desert', 'Désert', 'lieu', ''],
    ['volcan', 'Volcan', 'lieu', ''],
    ['tour-de-combat', 'Tour de Combat', 'hors-carte', 'Récompense de la Tour'],
    ['vide', 'Zone vide', 'lieu', ''],
  ], 'the first zone keeps a key two zones share');
  const records = p.lire('pwEntreesConnues.map((r) => [r.cle, r.entry && r.entry.id, r.gen, [...r.lieux], r.cherchable])');
  assert.deepStrictEqual(records.slice(0, 3), [
    ['rattata', 19, 1, ['zone-1', 'zone-7'], 'rattata rattata rattata rattata rattata'],
    ['rattata-alola', 10091, 7, ['zone-7'], 'rattata d’alola alolan rattata rattata-alola rattata (alola) rattata (alola)'],
    ['vaporeon', 134, 1, ['zone-1', 'zone-1-eau', 'ocean'], 'aquali vaporeon vaporeon aquali vaporeon'],
  ]);
  assert.deepStrictEqual(records.at(-1).slice(0, 4), ['missingno-pixelmon', null, 1, ['zone-7']]);
  assert.deepStrictEqual(p.lire("pwTypesDe(pwEntreesConnues.find((r) => r.cle === 'marshtomp'))"), [11, 5],
    'the application’s types');
  assert.deepStrictEqual(p.lire('pwTypesDe(pwEntreesConnues.at(-1))'), [], 'no entry, no types');
  assert.strictEqual(p.evaluer("pwParEspece.get('glaceon').nomFr"), 'Givrali');
  p.fermer();
});

test('the catalogue offers only what the survey holds, in the panel order', async () => {
  const p = pagePW();
  await p.evaluer('pwChargerReserve().then(pwPreparer)');
  const cat = p.lire(`({ ...pwCatalogue, types: pwCatalogue.types.map((t) => TYPES_FR[t]),
    lieux: pwCatalogue.lieux.map(({ lieu, sous }) => [lieu.cle, sous.map((s) => s.cle)]) })`);
  assert.deepStrictEqual(cat.types, ['Acier', 'Combat', 'Dragon', 'Eau', 'Électrik', 'Fée', 'Feu', 'Glace', 'Insecte',
    'Normal', 'Plante', 'Poison', 'Psy', 'Roche', 'Sol', 'Spectre', 'Ténèbres', 'Vol']);
  assert.deepStrictEqual(cat.raretes.map((r) => [r.etoiles, r.slug, r.cle]), [
    [1, 'commun', 'common'], [2, 'peu-commun', 'uncommon'], [3, 'rare', 'rare'], [4, 'epique', 'epic'],
    [5, 'legendaire', 'legendary'], [0, 'inconnue', 'inconnue']]);
  assert.deepStrictEqual(cat.generations, [1, 3, 4, 7]);
  assert.deepStrictEqual(cat.lieux, [['zone-1', ['zone-1-eau']], ['zone-7', []], ['ocean', []], ['desert', []],
    ['volcan', []], ['tour-de-combat', []]]);
  p.fermer();
});

test('the records are joined again when the entries arrive after the survey', async () => {
  const p = pagePW();
  p.evaluer('allEntries = [];');
  await p.evaluer('pwChargerReserve().then(pwPreparer)');
  assert.strictEqual(p.evaluer('pwEntreesConnues.filter((r) => r.entry).length'), 0);
  const avant = p.evaluer('pwCatalogue');
  p.evaluer('allEntries = DONNEES_EMBARQUEES.entrees;');
  await p.evaluer('pwPreparer()');
  assert.strictEqual(p.evaluer('pwEntreesConnues.filter((r) => r.entry).length'), 6);
  assert.notStrictEqual(p.evaluer('pwCatalogue'), avant);
  p.fermer();
});

test('stars: the count clamped to 0..5, earned stars only, the title doubling as label', () => {
  const p = chargerPage({ scripts: scriptsDeLaPage(['donnees', 'noyau', 'dex', 'pixelmonworld']) });
  const cas = [
    [3, undefined, '★★★', '3 étoiles sur 5', 'etoiles-3', '3 étoiles sur 5'],
    [1, undefined, '★', '1 étoile sur 5', 'etoiles-1', '1 étoile sur 5'],
    [9, 'Épique — 5 étoiles sur 5', '★★★★★', 'Épique — 5 étoiles sur 5', 'etoiles-5', 'Épique — 5 étoiles sur 5'],
    [0, undefined, '—', 'Rareté inconnue sur le serveur', 'etoiles-inconnu', 'rareté inconnue'],
    [-2, 'Inconnue', '—', 'Inconnue', 'etoiles-inconnu', 'rareté inconnue'],
    ['x', undefined, '—', 'Rareté inconnue sur le serveur', 'etoiles-inconnu', 'rareté inconnue'],
  ];
  for (const [n, titre, texte, title, classe, label] of cas) {
    const el = p.window.pwEtoiles(n, titre);
    assert.deepStrictEqual([el.textContent, el.title, el.className, el.getAttribute('aria-label')],
      [texte, title, `pw-etoiles ${classe}`, label], String(n));
  }
  p.fermer();
});

test('the server collection is a bucket of its own, never the HOME one', () => {
  const p = chargerPage({ scripts: scriptsDeLaPage(['donnees', 'noyau', 'dex', 'pixelmonworld']) });
  p.evaluer("bucketFor('national').caught.add('rattata')");
  assert.strictEqual(p.evaluer('PW_COLLECTION'), 'pixelmonworld');
  assert.strictEqual(p.evaluer("pwSeauServeur() === bucketFor('pixelmonworld') && !pwSeauServeur().caught.has('rattata')"), true);
  p.fermer();
});
