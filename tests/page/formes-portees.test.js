'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { installerHorloge, laisserFiler } = require('./horloge');

const SANS_RESERVE = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'serveur', 'formes', 'dex']);
const AVEC_RESERVE = scriptsDeLaPage(['donnees', 'donnees-embarquees', 'cache', 'noyau', 'serveur', 'formes', 'dex']);
const CSV = 'https://raw.githubusercontent.com/PokeAPI/pokeapi/master/data/v2/csv/';

function lire(p, expression) {
  return JSON.parse(p.evaluer(`JSON.stringify(${expression})`));
}

function reponse(corps, status = 200) {
  const texte = typeof corps === 'string' ? corps : JSON.stringify(corps);
  return { ok: status >= 200 && status < 300, status, text: async () => texte, json: async () => JSON.parse(texte) };
}

// The page's fetch answered by a table of address → handler; records every address asked.
function reseau(routes) {
  const demandes = [];
  return {
    demandes,
    avant(window) {
      window.fetch = async (adresse) => {
        demandes.push(adresse);
        const route = routes[adresse];
        if (!route) throw new TypeError('Failed to fetch');
        return route();
      };
    },
  };
}

async function page(scripts, options = {}) {
  const p = chargerPage({ html: 'page', scripts, ...options });
  await laisserFiler();
  return p;
}

test('csvLignes reads quoted fields whole, in one pass', async () => {
  const p = await page(SANS_RESERVE);
  const cas = [
    ['a,b\n1,2\n', [['a', 'b'], ['1', '2']]],
    ['a,"deux\nlignes",c\n', [['a', 'deux\nlignes', 'c']]],
    ['"il dit ""non""",x', [['il dit "non"', 'x']]],
    ['a,b\r\n1,2\r\n\r\n', [['a', 'b'], ['1', '2']]],
    ['x\r3\n,\n', [['x'], ['3'], ['', '']]],
    ['"a,b",\n', [['a,b', '']]],
  ];
  for (const [texte, lignes] of cas) assert.deepStrictEqual(lire(p, `csvLignes(${JSON.stringify(texte)})`), lignes, texte);
});

test('CSV files: 429 and server errors are retried after 1.5, 4 and 9 s; a 404 fails at once', async () => {
  let horloge;
  const essais = { 'pokemon_forms.csv': 0 };
  const routes = {
    [`${CSV}pokemon_forms.csv`]: () => {
      essais['pokemon_forms.csv'] += 1;
      return reponse('trop vite', 429);
    },
    [`${CSV}pokemon_species.csv`]: () => reponse('absent', 404),
  };
  let pannes = 2;
  routes[`${CSV}pokemon_form_names.csv`] = () => {
    if (pannes-- > 0) throw new TypeError('Failed to fetch');
    return reponse('pokemon_form_id,local_language_id\n1,5\n');
  };
  const net = reseau(routes);
  const p = await page(SANS_RESERVE, {
    avant(window) {
      net.avant(window);
      horloge = installerHorloge(window);
    },
  });
  const limite = p.evaluer('fetchCsvRows("pokemon_forms.csv").then((r) => r, (e) => e.message)');
  await horloge.avancer(1499);
  assert.strictEqual(essais['pokemon_forms.csv'], 1);
  await horloge.avancer(1);
  assert.strictEqual(essais['pokemon_forms.csv'], 2);
  await horloge.avancer(4000 + 9000);
  assert.strictEqual(essais['pokemon_forms.csv'], 4);
  assert.strictEqual(await limite, 'pokemon_forms.csv indisponible (HTTP 429)');

  const absent = p.evaluer('fetchCsvRows("pokemon_species.csv").then((r) => r, (e) => e.message)');
  await horloge.avancer(0);
  assert.strictEqual(await absent, 'pokemon_species.csv indisponible (HTTP 404)');
  assert.strictEqual(net.demandes.filter((a) => a.endsWith('pokemon_species.csv')).length, 1);

  const reprise = p.evaluer('fetchCsvRows("pokemon_form_names.csv").then((r) => JSON.stringify(r))');
  await horloge.avancer(1500 + 4000);
  assert.deepStrictEqual(JSON.parse(await reprise), [['1', '5']], 'a network failure is retried; the header is dropped');
});

const ENTREES = [
  { id: 3, speciesId: 3, name: 'venusaur', display: 'Florizarre', displayEn: 'Venusaur', gen: 1 },
  { id: 201, speciesId: 201, name: 'unown', display: 'Zarbi', displayEn: 'Unown', gen: 2 },
  { id: 664, speciesId: 664, name: 'scatterbug', display: 'Lépidonille', displayEn: 'Scatterbug', gen: 6 },
  { id: 666, speciesId: 666, name: 'vivillon', display: 'Prismillon', displayEn: 'Vivillon', gen: 6 },
  { id: 678, speciesId: 678, name: 'meowstic-male', display: 'Mistigrix (mâle)', displayEn: 'Meowstic (Male)', gen: 6 },
  { id: 10025, speciesId: 678, name: 'meowstic-female', display: 'Mistigrix (femelle)', displayEn: 'Meowstic (Female)', gen: 6 },
  { id: 10100, speciesId: 26, name: 'raichu-alola', display: 'Raichu (Alola)', displayEn: 'Raichu (Alola)', gen: 1 },
  { id: 26, speciesId: 26, name: 'raichu', display: 'Raichu', displayEn: 'Raichu', gen: 1 },
  { id: 10033, speciesId: 3, name: 'venusaur-mega', display: 'Florizarre (Méga)', displayEn: 'Venusaur (Mega)', gen: 1 },
];

// Columns deliberately out of the data set's order: they are found by name.
const FORMES_CSV = [
  'is_battle_only,identifier,id,pokemon_id,is_default,form_identifier',
  '0,venusaur,3,3,1,',
  '0,unown-b,10002,201,0,b',
  '0,scatterbug-polar,10100,664,0,polar',
  '0,vivillon-polar,10101,666,0,polar',
  '1,venusaur-mega,10200,10033,0,mega',
  '0,meowstic-female,10300,10025,1,female',
  '0,ghost-form,10400,9999,0,ghost',
  '0,vivillon-fancy,10102,666,0,fancy',
].join('\n');
const ESPECES_CSV = 'id,identifier,has_gender_differences\n3,venusaur,1\n26,raichu,1\n201,unown,0\n678,meowstic,1\n';
const NOMS_FORMES_CSV = [
  'pokemon_name,form_name,local_language_id,pokemon_form_id',
  ',B,5,10002',
  ',B,9,10002',
  'Prismillon Banquise,Motif Banquise,5,10101',
  ',Polar Pattern,9,10101',
].join('\n');

test('extra forms built from the three CSV files, loaded once for concurrent callers and kept in the cache', async () => {
  const net = reseau({
    [`${CSV}pokemon_forms.csv`]: () => reponse(FORMES_CSV),
    [`${CSV}pokemon_species.csv`]: () => reponse(ESPECES_CSV),
    [`${CSV}pokemon_form_names.csv`]: () => reponse(NOMS_FORMES_CSV),
  });
  const p = await page(SANS_RESERVE, { avant: net.avant });
  p.evaluer(`allEntries = ${JSON.stringify(ENTREES)}`);
  const [a, b] = p.evaluer('[loadExtraForms(), loadExtraForms()]');
  assert.strictEqual(a, b, 'one shared promise');
  const formes = JSON.parse(JSON.stringify(await a));
  assert.deepStrictEqual(formes.map((f) => [f.name, f.display, f.displayEn, f.id, f.speciesId]), [
    ['unown-b', 'Zarbi (B)', 'Unown (B)', 201, 201],
    ['vivillon-polar', 'Prismillon Banquise', 'Vivillon (Polar Pattern)', 666, 666],
    ['vivillon-fancy', 'Vivillon fancy', 'Vivillon fancy', 666, 666],
    ['venusaur-female', 'Florizarre ♀', 'Venusaur ♀', 3, 3],
    ['raichu-female', 'Raichu ♀', 'Raichu ♀', 26, 26],
  ]);
  assert.ok(formes.every((f) => f.spriteOnly === true));
  assert.strictEqual(net.demandes.length, 3);
  assert.strictEqual(await p.evaluer('loadExtraForms()'), await a, 'loaded once');
  assert.strictEqual(lire(p, 'cacheLire("formes")').length, 5);
});

test('extra forms: a CSV without a needed column is refused rather than read by position', async () => {
  const net = reseau({
    [`${CSV}pokemon_forms.csv`]: () => reponse(FORMES_CSV.replace('is_default', 'est_defaut')),
    [`${CSV}pokemon_species.csv`]: () => reponse(ESPECES_CSV),
    [`${CSV}pokemon_form_names.csv`]: () => reponse(NOMS_FORMES_CSV),
  });
  const p = await page(SANS_RESERVE, { avant: net.avant });
  p.evaluer(`allEntries = ${JSON.stringify(ENTREES)}`);
  await assert.rejects(p.evaluer('loadExtraForms()'), (e) => e.message === 'pokemon_forms.csv illisible (colonne is_default absente)');
  assert.strictEqual(p.evaluer('extraFormEntries'), null);
});

function entree(p, slug) {
  return `poolEntries().find((e) => e.name === ${JSON.stringify(slug)})`;
}

test('game form rules', async () => {
  const p = await page(AVEC_RESERVE);
  p.evaluer('allEntries = cacheLire("entrees")');
  await p.evaluer('appliquerNiveauFormes(4, false)');
  const cas = [
    ['venusaur-female', 'rby', true],
    ['venusaur-female', 'swsh', true],
    ['venusaur-female', 'pla', false],
    ['decidueye-hisui', 'pla', true],
    ['decidueye-hisui', 'sm', false],
    ['raichu-alola', 'cobblemon', true],
    ['venusaur-mega', 'cobblemon', false],
    ['charizard-gmax', 'cobblemon', false],
    ['charizard-gmax', 'swsh', true],
    ['venusaur-mega', 'xy', true],
    ['pikachu-world-cap', 'swsh', true],
    ['meowstic-female', 'swsh', true],
    ['unown-b', 'frlg', true],
    ['rattata-alola', 'frlg', false],
    // Every game has its list: no caps or totems before they existed, no battle state in Cobblemon.
    ['pikachu-original-cap', 'rby', false],
    ['pikachu-original-cap', 'sm', true],
    ['raticate-totem-alola', 'sm', false],
    ['aegislash-blade', 'cobblemon', false],
    ['aegislash-shield', 'cobblemon', true],
    ['rattata', 'sm', false],
  ];
  for (const [slug, jeu, admis] of cas) {
    assert.strictEqual(p.evaluer(`formAllowedInGame(${entree(p, slug)}, gameByKey.${jeu})`), admis, `${slug} in ${jeu}`);
  }
  await p.evaluer('appliquerNiveauFormes(3, false)');
  const formesDe = (jeu, especes) => lire(p, `shapeForGame(poolEntries().filter((e) => ${JSON.stringify(especes)}.includes(e.speciesId)), gameByKey.${jeu}).map((e) => e.name)`);
  assert.strictEqual(p.evaluer(`pickGameForm([${entree(p, 'decidueye')}, ${entree(p, 'decidueye-hisui')}], gameByKey.pla).name`),
    'decidueye-hisui', 'the game\'s region first');
  assert.deepStrictEqual(formesDe('sm', [19]), ['rattata-alola']);
  assert.deepStrictEqual(formesDe('xy', [19]), ['rattata']);
  assert.deepStrictEqual(formesDe('sv', [128]).sort(),
    ['tauros', 'tauros-paldea-aqua-breed', 'tauros-paldea-blaze-breed', 'tauros-paldea-combat-breed'],
    'two capture variants or more named by the list all stay below level 4');
  assert.deepStrictEqual(formesDe('cobblemon', [26]), ['raichu', 'raichu-alola'], 'both forms are catches of their own');
  assert.deepStrictEqual(formesDe('xy', [26]), ['raichu'], 'one card per species before the regional forms');
});

// A living dex asks only for what the game holds: Legends Arceus has the Hisuian
// form alone of every species it gave one, but Sneasel of Johto beside Hisui's.
test('a game of one region shows two cards of a species only where both forms live there', async () => {
  const p = await page(AVEC_RESERVE);
  p.evaluer('allEntries = cacheLire("entrees")');
  const portee = async (jeu) => {
    p.evaluer(`currentTab = ${JSON.stringify(jeu)}`);
    await p.evaluer('applyScope()');
    const parEspece = lire(p, `[...scopeEntries.reduce((m, e) => m.set(e.speciesId, [...(m.get(e.speciesId) ?? []), e.name]), new Map())
      .values()].filter((noms) => noms.length > 1).map((noms) => noms.sort().join(' '))`);
    return { cartes: p.evaluer('scopeEntries.length'), especes: p.evaluer('new Set(scopeEntries.map((e) => e.speciesId)).size'), parEspece };
  };
  const pla = await portee('pla');
  assert.deepStrictEqual(pla, { cartes: 243, especes: 242, parEspece: ['sneasel sneasel-hisui'] });
  assert.match(p.evaluer('scopeNote.textContent'), / — 242 espèces, 243 cartes\./);
  const hisui = lire(p, 'scopeEntries.filter((e) => e.name.endsWith("-hisui")).map((e) => e.name)');
  assert.ok(['growlithe-hisui', 'typhlosion-hisui', 'zoroark-hisui', 'goodra-hisui', 'decidueye-hisui'].every((n) => hisui.includes(n)));
  // The games of several regions keep both forms where their lists name them.
  const sv = await portee('sv');
  assert.ok(sv.parEspece.includes('wooper wooper-paldea'), 'Scarlet/Violet');
});

// The home's progress of a game counts the form its grid asks for.
test('a game\'s progress counts a species ticked in the form the game holds', async () => {
  const p = await page(scriptsDeLaPage(['donnees', 'donnees-embarquees', 'cache', 'noyau', 'serveur', 'formes', 'dex', 'accueil']));
  p.evaluer('allEntries = cacheLire("entrees")');
  const cas = [
    ['pla', ['growlithe-hisui', 'zoroark-hisui'], ['growlithe-hisui'], { total: 242, normal: 2, shiny: 1 }],
    ['pla', ['growlithe'], [], { total: 242, normal: 0, shiny: 0 }],
    ['pla', ['sneasel', 'sneasel-hisui'], [], { total: 242, normal: 1, shiny: 0 }],
    ['sm', ['rattata-alola'], [], { total: 302, normal: 1, shiny: 0 }],
    ['xy', ['pikachu'], ['pikachu'], { total: 454, normal: 1, shiny: 1 }],
  ];
  for (const [jeu, caught, shiny, attendu] of cas) {
    const obtenu = JSON.parse(await p.evaluer(`avancementDuJeu(gameByKey.${jeu}, { caught: new Set(${JSON.stringify(caught)}),
      shiny: new Set(${JSON.stringify(shiny)}) }).then(JSON.stringify)`));
    assert.deepStrictEqual(obtenu, attendu, `${jeu} ${caught}`);
  }
});

test('Sword/Shield in its second variant ranks Galar, then the Isle of Armor, then the Crown Tundra', async () => {
  const p = await page(AVEC_RESERVE);
  p.evaluer('allEntries = cacheLire("entrees")');
  await p.evaluer('speciesForVariant(gameByKey.swsh.second).then((v) => { globalThis.variante = v; })');
  const rang = (espece) => p.evaluer(`variante.rank.get(${espece})`);
  const numero = (espece) => p.evaluer(`variante.number.get(${espece})`);
  // Grookey opens Galar and Slowpoke the Isle of Armor; Snom opens the Crown
  // Tundra but is Galar's already, where its first number wins.
  assert.deepStrictEqual([rang(810), numero(810)], [1, 1]);
  assert.deepStrictEqual([rang(79), numero(79)], [10001, 1]);
  assert.deepStrictEqual([rang(238), numero(238)], [20013, 13]);
  assert.ok(rang(872) < 10000 && numero(872) === rang(872));
});

test('the scope: a late dex is not drawn, a failed one says so, level 4 leaves the home total alone', async () => {
  let ouvrir;
  const net = reseau({
    'https://pokeapi.co/api/v2/pokedex/lent': () => new Promise((r) => { ouvrir = r; }),
    'https://pokeapi.co/api/v2/pokedex/panne': () => reponse('panne', 500),
  });
  const p = await page(AVEC_RESERVE, { avant: net.avant });
  p.evaluer(`allEntries = cacheLire("entrees");
    gameByKey.lent = { key: 'lent', title: 'Lent', machine: 'Test', region: null, mega: false, gmax: false,
      regional: { label: 'Dex lent', dexes: ['lent'] }, second: null };
    gameByKey.panne = { ...gameByKey.lent, key: 'panne', regional: { label: 'Dex en panne', dexes: ['panne'] } };
    currentTab = 'lent';`);
  const lent = p.evaluer('applyScope()');
  await laisserFiler();
  assert.strictEqual(p.evaluer('readoutLeft.textContent'), 'Dex lent — chargement…');
  assert.strictEqual(p.evaluer('listEl.textContent'), 'Chargement du Dex lent…');
  p.evaluer('currentTab = "home"');
  await p.evaluer('applyScope()');
  const home = p.evaluer('scopeEntries.length');
  ouvrir(reponse({ pokemon_entries: [{ entry_number: 1, pokemon_species: { url: 'https://pokeapi.co/api/v2/pokemon-species/25/' } }] }));
  await lent;
  assert.strictEqual(p.evaluer('scopeEntries.length'), home, 'the late result is dropped');
  assert.strictEqual(p.evaluer('readoutLeft.textContent'), 'Pokémon HOME — collection complète');
  assert.deepStrictEqual(lire(p, 'cacheLire("dex-lent")'), [[25, 1]], 'the fetched dex is cached as pairs');

  p.evaluer('currentTab = "panne"');
  await p.evaluer('applyScope()');
  assert.strictEqual(p.evaluer('listEl.textContent'), 'Liste indisponible : Pokédex « panne » indisponible. Vérifie ta connexion.');
  assert.strictEqual(p.evaluer('readoutLeft.textContent'), 'Erreur de connexion');

  p.evaluer('currentTab = "swsh"');
  await p.evaluer('applyScope()');
  const total = p.evaluer('gameTotals.swsh');
  assert.strictEqual(total, p.evaluer('scopeEntries.length'));
  assert.match(p.evaluer('scopeNote.textContent'), / — 400 espèces, \d+ cartes\. Une carte par espèce/);
  await p.evaluer('appliquerNiveauFormes(4, true)');
  assert.ok(p.evaluer('scopeEntries.length') > total);
  assert.strictEqual(p.evaluer('gameTotals.swsh'), total, 'level 4 does not overwrite the home total');
  assert.match(p.evaluer('scopeNote.textContent'), /Toutes les formes de ce jeu/);
});

test('each Pokédex has one heading, its machine read apart; the HOME one read, not drawn', async () => {
  const p = await page(AVEC_RESERVE);
  const titres = () => [...p.document.querySelectorAll('#page-dex h1, #page-dex h2')].filter((h) => !h.closest('[hidden]'))
    .map((h) => [h.getAttribute('aria-label') || h.textContent, h.closest('.lecteur-seul') ? 'lu seulement' : 'dessiné']);
  p.evaluer('allEntries = cacheLire("entrees"); currentTab = "swsh"');
  await p.evaluer('applyScope()');
  const jeu = lire(p, 'gameByKey.swsh');
  assert.deepStrictEqual(titres(), [[`${jeu.title}, ${jeu.machine}`, 'dessiné']]);
  assert.strictEqual(p.document.getElementById('scopeTitle').textContent, jeu.title + jeu.machine, 'the text drawn is kept');
  p.evaluer('currentTab = "home"');
  await p.evaluer('applyScope()');
  assert.deepStrictEqual(titres(), [['Pokémon HOME', 'lu seulement']]);
  p.evaluer('currentTab = "swsh"');
  await p.evaluer('applyScope()');
  assert.deepStrictEqual(titres(), [[`${jeu.title}, ${jeu.machine}`, 'dessiné']], 'back to a game, drawn again');
});

test('the forms level chosen by hand: stored and sent on success; unreadable extras leave it where it was', async () => {
  const net = reseau({ [`${CSV}pokemon_forms.csv`]: () => reponse('absent', 404) });
  const p = await page(SANS_RESERVE, { avant: net.avant });
  p.evaluer(`allEntries = ${JSON.stringify(ENTREES)};
    var vus = { erreurs: [], niveaux: [], console: [] };
    function prevenirErreur(titre, note) { vus.erreurs.push([titre, note]); }
    function enregistrerNiveauProfil(n) { vus.niveaux.push(n); }
    console.error = (...a) => vus.console.push(String(a[0]));`);
  const choisir = async (niveau) => {
    p.evaluer(`niveauFormesEl.value = '${niveau}'; niveauFormesEl.dispatchEvent(new Event('change'))`);
    await laisserFiler();
  };
  await choisir(2);
  assert.deepStrictEqual(lire(p, '[niveauFormes, vus.niveaux, localStorage.getItem("cl-niveau-formes")]'), [2, [2], '2']);
  await choisir(4);
  assert.deepStrictEqual(lire(p, '[niveauFormes, niveauFormesEl.value, niveauFormesEl.disabled, vus.niveaux]'),
    [2, '2', false, [2]]);
  assert.deepStrictEqual(lire(p, 'vus.erreurs'), [['Formes indisponibles',
    'La liste des formes supplémentaires est illisible. Les deux premiers niveaux fonctionnent sans elle.']]);
  assert.deepStrictEqual(lire(p, 'vus.console'), ['Formes supplémentaires indisponibles :']);
  assert.strictEqual(p.evaluer('localStorage.getItem("cl-niveau-formes")'), '2');
});
