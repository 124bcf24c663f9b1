'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { laisserFiler } = require('./horloge');

const SCRIPTS = scriptsDeLaPage(['donnees', 'donnees-embarquees', 'cache', 'noyau', 'serveur', 'formes', 'dex']);

async function pageAvecReserve(options = {}) {
  const p = chargerPage({ html: 'page', scripts: SCRIPTS, ...options });
  await laisserFiler();
  p.evaluer('allEntries = cacheLire("entrees")');
  return p;
}

// Values from the page's realm, compared as plain data.
function lire(p, expression) {
  return JSON.parse(p.evaluer(`JSON.stringify(${expression})`));
}

function reponse(corps, status = 200) {
  const texte = typeof corps === 'string' ? corps : JSON.stringify(corps);
  return { ok: status >= 200 && status < 300, status, text: async () => texte, json: async () => JSON.parse(texte) };
}

test('with the embedded reserve, HOME holds 1025, 1082, 1281 and 1383 entries at levels 1 to 4', async () => {
  const p = await pageAvecReserve();
  assert.strictEqual(p.evaluer('allEntries.length'), 1351);
  const comptes = [];
  for (const niveau of [1, 2, 3, 4]) {
    await p.evaluer(`appliquerNiveauFormes(${niveau}, false)`);
    comptes.push(p.evaluer('poolHome().length'));
  }
  assert.deepStrictEqual(comptes, [1025, 1082, 1281, 1383]);
  assert.strictEqual(p.evaluer('extraFormEntries.length'), 283);
  assert.strictEqual(p.evaluer('allFormsMode'), true);
  assert.strictEqual(p.evaluer('poolEntries().length'), 1351 + 283);
  await p.evaluer('appliquerNiveauFormes(3, false)');
  assert.strictEqual(p.evaluer('poolEntries().length'), 1351, 'game dexes take the extras only at level 4');
});

test('forms level of named slugs, and who HOME keeps', async () => {
  const p = await pageAvecReserve();
  const cas = [
    // slug, level, in HOME at level 4
    ['mr-mime', 1, true],
    ['ho-oh', 1, true],
    ['iron-treads', 1, true],
    ['darmanitan-standard', 1, true],
    ['rattata-alola', 2, true],
    ['tauros-paldea-blaze-breed', 2, true],
    ['darmanitan-galar-zen', 2, false],
    ['pikachu-alola-cap', 3, true],
    ['unown-b', 3, true],
    ['charizard-mega-x', 3, false],
    ['meowstic-female', 4, true],
    ['venusaur-female', 4, true],
  ];
  await p.evaluer('appliquerNiveauFormes(4, false)');
  const home = new Set(p.evaluer('poolHome().map((e) => e.name)'));
  for (const [slug, niveau, dansHome] of cas) {
    const trouve = p.evaluer(`poolEntries().find((e) => e.name === ${JSON.stringify(slug)}) ?? null`);
    assert.ok(trouve, `${slug}: an entry of the reserve`);
    assert.strictEqual(p.evaluer(`niveauDeForme(poolEntries().find((e) => e.name === ${JSON.stringify(slug)}))`),
      niveau, slug);
    assert.strictEqual(home.has(slug), dansHome, `${slug} in HOME`);
  }
  assert.strictEqual(p.evaluer('formSuffix("darmanitan-galar-zen")'), 'galar');
  assert.strictEqual(p.evaluer('formSuffix("pikachu-alola-cap")'), null);
});

test('the forms level reads only whole levels 1 to 4; the local key only when it is one', async () => {
  const p = await pageAvecReserve();
  for (const [valeur, niveau] of [['undefined', 3], ['7', 3], ['2.9', 2], ['0', 3], ['"4"', 4], ['null', 3]]) {
    await p.evaluer(`appliquerNiveauFormes(${valeur}, false)`);
    assert.strictEqual(p.evaluer('niveauFormes'), niveau, `appliquerNiveauFormes(${valeur})`);
    assert.strictEqual(p.evaluer('niveauFormesEl.value'), String(niveau));
  }
  for (const [enregistre, niveau] of [['2', 2], ['0', 3], ['5', 3], ['deux', 3], ['1.5', 3]]) {
    const q = await pageAvecReserve({ stockage: { 'cl-niveau-formes': enregistre } });
    assert.strictEqual(q.evaluer('niveauFormes'), niveau, `stored "${enregistre}"`);
    assert.strictEqual(q.evaluer('allFormsMode'), false);
  }
});

test('buckets: "home" is only a tab, and the two sets of a bucket are independent', async () => {
  const p = await pageAvecReserve();
  p.evaluer('bucketFor("home").caught.add("bulbasaur")');
  assert.deepStrictEqual(lire(p, '[...bucketFor("national").caught]'), []);
  p.evaluer('useDexProgress("home"); shinySet.add("ivysaur")');
  assert.deepStrictEqual(lire(p, '[[...bucketFor("national").shiny], [...bucketFor("national").caught]]'),
    [['ivysaur'], []], 'shiny without caught, in the national bucket');
  assert.ok(p.evaluer('Object.keys(progressToJSON()).includes("home")'));
  p.evaluer('useDexProgress("swsh"); caughtSet.add("zacian")');
  assert.deepStrictEqual(lire(p, '[...allProgress.swsh.caught]'), ['zacian'], 'the sets are the bucket\'s own');
});

test('a save read into the model keeps unknown dex keys and the adventure lists, and writes them back', async () => {
  const p = await pageAvecReserve();
  p.evaluer(`
    let chasses = ['vieille'], chassesFinies = [], objectifs = ['vieux'], defis = [], recherches = [], detailsCapture = { x: 1 };
    const dessins = [];
    function migrerChasse(c) { return { ...c, migree: true }; }
    function dessinerChasses() { dessins.push('chasses'); }
    function dessinerObjectifs() { dessins.push('objectifs'); }
    function dessinerDefi() { dessins.push('defi'); }
    function dessinerRecherches() { dessins.push('recherches'); }
    currentTab = 'swsh';
  `);
  const save = {
    dex: {
      national: { caught: ['bulbasaur'], shiny: ['pikachu'] },
      swsh: { caught: ['zacian'] },
      pixelmonworld: { caught: ['mew'], shiny: [] },
      'jeu-retire': { caught: ['ditto'], shiny: ['ditto'] },
      cassee: 'pas un objet',
      ['__proto__']: { caught: ['piege'], shiny: [] },
    },
    caught: ['ignore'],
    chasses: [{ id: 1 }],
    defis: [{ jour: '2026-12-01' }],
    recherches: ['mew'],
    detailsCapture: [],
  };
  p.evaluer(`progressFromJSON(JSON.parse(${JSON.stringify(JSON.stringify(save))}))`);
  const dex = lire(p, 'progressToJSON()');
  assert.deepStrictEqual(dex.national, { caught: ['bulbasaur'], shiny: ['pikachu'] }, 'the flat lists are ignored');
  assert.deepStrictEqual(dex.swsh, { caught: ['zacian'], shiny: [] });
  assert.deepStrictEqual(dex.pixelmonworld, { caught: ['mew'], shiny: [] });
  assert.deepStrictEqual(dex['jeu-retire'], { caught: ['ditto'], shiny: ['ditto'] });
  assert.deepStrictEqual(dex.cassee, { caught: [], shiny: [] });
  assert.deepStrictEqual(Object.getOwnPropertyDescriptor(dex, '__proto__').value, { caught: ['piege'], shiny: [] });
  assert.strictEqual(p.evaluer('Object.getPrototypeOf(allProgress) === Object.prototype'), true);
  assert.strictEqual(Object.keys(dex).length, 24 + 4);
  assert.deepStrictEqual(lire(p, '[...caughtSet]'), ['zacian'], 'the open tab is attached');
  assert.deepStrictEqual(lire(p, '[chasses, chassesFinies, objectifs, defis, recherches, detailsCapture]'),
    [[{ id: 1, migree: true }], [], [], [{ jour: '2026-12-01' }], ['mew'], {}]);
  assert.deepStrictEqual(lire(p, 'dessins'), ['chasses', 'objectifs', 'defi', 'recherches']);

  p.evaluer('progressFromJSON({ caught: ["bulbasaur"], shiny: [] })');
  assert.deepStrictEqual(lire(p, 'progressToJSON().national'), { caught: ['bulbasaur'], shiny: [] }, 'legacy flat form');
  assert.ok(p.evaluer('DEX_KEYS.filter((k) => k !== "national").every((k) => allProgress[k].caught.size === 0)'));

  p.evaluer('currentTab = "home"; resetAllProgress()');
  assert.deepStrictEqual(lire(p, 'Object.keys(allProgress)'), lire(p, 'DEX_KEYS'));
  assert.strictEqual(p.evaluer('caughtSet === allProgress.national.caught'), true);
  assert.deepStrictEqual(lire(p, '[chasses, objectifs, recherches, detailsCapture]'), [[], [], [], {}]);
});

test('resolveFrenchDisplay in both languages', async () => {
  const p = await pageAvecReserve();
  p.evaluer(`
    var especes = new Map([['decidueye', 724], ['mr-mime', 122], ['mr', 9999], ['kyurem', 646]]);
    var fr = new Map([[724, 'Archéduc'], [122, 'M. Mime'], [646, 'Kyurem']]);
    var en = new Map([[724, 'Decidueye'], [122, 'Mr. Mime']]);
  `);
  const cas = [
    ['decidueye-hisui', 'fr', 'Archéduc (Hisui)', 724],
    ['decidueye-hisui', 'en', 'Decidueye (Hisui)', 724],
    ['mr-mime-galar', 'fr', 'M. Mime (Galar)', 122],
    ['mr-mime', 'en', 'Mr. Mime', 122],
    ['kyurem-black', 'fr', 'Kyurem (noir)', 646],
    ['kyurem-black', 'en', 'Kyurem (Black)', 646],
    ['decidueye-key', 'fr', 'Archéduc', 724],
    ['inconnu-de-tous', 'fr', 'Inconnu de tous', null],
  ];
  for (const [slug, langue, affiche, espece] of cas) {
    const appel = langue === 'fr'
      ? `resolveFrenchDisplay(${JSON.stringify(slug)}, especes, fr)`
      : `resolveFrenchDisplay(${JSON.stringify(slug)}, especes, en, null)`;
    assert.deepStrictEqual(lire(p, appel), { display: affiche, speciesId: espece }, `${slug} (${langue})`);
  }
});

function donneesDeLApi(namesCsv) {
  return {
    'https://pokeapi.co/api/v2/pokemon?limit=2000': () => reponse({
      results: [
        { name: 'bulbasaur', url: 'https://pokeapi.co/api/v2/pokemon/1/' },
        { name: 'decidueye-hisui', url: 'https://pokeapi.co/api/v2/pokemon/10244/' },
        { name: 'sans-numero', url: 'https://pokeapi.co/api/v2/pokemon/abc/' },
      ],
    }),
    'https://pokeapi.co/api/v2/pokemon-species?limit=1500': () => reponse({
      results: [
        { name: 'bulbasaur', url: 'https://pokeapi.co/api/v2/pokemon-species/1/' },
        { name: 'decidueye', url: 'https://pokeapi.co/api/v2/pokemon-species/724/' },
      ],
    }),
    'https://raw.githubusercontent.com/PokeAPI/pokeapi/master/data/v2/csv/pokemon_species_names.csv': namesCsv,
  };
}

function avecFetch(routes) {
  return (window) => {
    window.fetch = async (adresse) => {
      const route = routes[adresse];
      if (!route) throw new TypeError('Failed to fetch');
      return route();
    };
  };
}

test('construireEntrees builds the entries from the data API and the names file', async () => {
  // Columns in another order and a quoted name: they are found by their header.
  const noms = 'local_language_id,pokemon_species_id,name,genus\n5,1,Bulbizarre,"Pokémon Graine, dit-on"\n'
    + '9,1,Bulbasaur,Seed\n5,724,"Archéduc",Flèche\n9,724,Decidueye,Arrow\n\n';
  const p = await pageAvecReserve({ avant: avecFetch(donneesDeLApi(() => reponse(noms))) });
  const entrees = JSON.parse(JSON.stringify(await p.evaluer('construireEntrees()')));
  assert.deepStrictEqual(entrees, [
    { id: 1, speciesId: 1, name: 'bulbasaur', display: 'Bulbizarre', displayEn: 'Bulbasaur', gen: 1 },
    { id: 10244, speciesId: 724, name: 'decidueye-hisui', display: 'Archéduc (Hisui)', displayEn: 'Decidueye (Hisui)', gen: 7 },
  ]);
});

test('construireEntrees: the names file failing alone keeps the species; the list failing rejects', async () => {
  const avertissements = [];
  const p = await pageAvecReserve({
    avant: (window) => {
      avecFetch(donneesDeLApi(() => reponse('absent', 404)))(window);
      window.console.warn = (...args) => avertissements.push(args.join(' '));
    },
  });
  const entrees = JSON.parse(JSON.stringify(await p.evaluer('construireEntrees()')));
  assert.deepStrictEqual(entrees.map((e) => [e.display, e.displayEn, e.speciesId, e.gen]),
    [['Bulbasaur', 'Bulbasaur', 1, 1], ['Decidueye (Hisui)', 'Decidueye (Hisui)', 724, 7]]);
  assert.strictEqual(avertissements.length, 1);
  assert.match(avertissements[0], /^Noms indisponibles/);

  const routes = donneesDeLApi(() => reponse(''));
  routes['https://pokeapi.co/api/v2/pokemon?limit=2000'] = () => reponse('panne', 503);
  const q = await pageAvecReserve({ avant: avecFetch(routes) });
  await assert.rejects(q.evaluer('construireEntrees()'), (e) => e.message === 'Réponse réseau invalide');
});
