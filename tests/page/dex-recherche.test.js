'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { laisserFiler } = require('./horloge');

const SCRIPTS = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'serveur', 'formes', 'accueil', 'dex']);
const CSV_TYPES = 'https://raw.githubusercontent.com/PokeAPI/pokeapi/master/data/v2/csv/pokemon_types.csv';

function e(id, speciesId, name, display, gen, displayEn) {
  return { id, speciesId, name, display, displayEn: displayEn ?? display, gen };
}

// A small scope with one entry for each rule of the search.
const ENTREES = [
  e(1, 1, 'bulbasaur', 'Bulbizarre', 1, 'Bulbasaur'),
  e(3, 3, 'venusaur', 'Florizarre', 1, 'Venusaur'),
  e(25, 25, 'pikachu', 'Pikachu', 1),
  e(140, 140, 'kabuto', 'Kabuto', 1),
  e(142, 142, 'aerodactyl', 'Ptéra', 1, 'Aerodactyl'),
  e(150, 150, 'mewtwo', 'Mewtwo', 1),
  e(151, 151, 'mew', 'Mew', 1),
  e(252, 252, 'treecko', 'Arcko', 3, 'Treecko'),
  e(10033, 3, 'venusaur-mega', 'Florizarre (Méga)', 1, 'Venusaur (Mega)'),
  e(10091, 19, 'rattata-alola', 'Rattata (Alola)', 1),
  e(10161, 52, 'meowth-galar', 'Miaouss (Galar)', 1, 'Meowth (Galar)'),
  e(10177, 555, 'darmanitan-galar-zen', 'Darumacho (Galar zen)', 5, 'Darmanitan (Galar Zen)'),
  e(10196, 6, 'charizard-gmax', 'Dracaufeu (Gigamax)', 1, 'Charizard (Gmax)'),
  e(10250, 128, 'tauros-paldea-blaze-breed', 'Tauros (Paldea Flamboyante)', 1),
  e(10094, 25, 'pikachu-original-cap', 'Pikachu (Casquette Originale)', 1),
];
const TYPES = [[1, [12, 4]], [3, [12, 4]], [25, [13]], [140, [6, 11]], [142, [6, 3]], [150, [14]], [151, [14]],
  [252, [12]], [10033, [12, 4]], [10091, [17, 1]], [10161, [9]], [10177, [15, 10]], [10196, [10, 3]],
  [10250, [2, 10]], [10094, [13]]];

function page(options = {}) {
  const p = chargerPage({
    html: 'page',
    scripts: options.scripts ?? SCRIPTS,
    stockage: options.stockage,
    avant(window) {
      window.fetch = options.fetch ?? (async () => {
        throw new TypeError('Failed to fetch');
      });
      window.dessins = 0;
      window.renderList = () => {
        window.dessins += 1;
      };
      if (options.avant) options.avant(window);
    },
  });
  p.evaluer(`allEntries = ${JSON.stringify(ENTREES)}; scopeEntries = allEntries.slice(); useDexProgress('national');`);
  return p;
}

function lire(p, expression) {
  return JSON.parse(p.evaluer(`JSON.stringify(${expression})`));
}

// The slugs the grid would show for a search text, in id order.
function filtrer(p, recherche) {
  p.evaluer(`searchEl.value = ${JSON.stringify(recherche)}; sortEl.value = 'id';`);
  return lire(p, 'getFiltered().map((x) => x.name)');
}

function analyse(p, texte) {
  return lire(p, `(() => {
    const q = analyserRecherche(${JSON.stringify(texte)});
    return { numero: q.numero, typeId: q.typeId, gen: q.gen, etats: q.etats.length,
      categories: q.categories.length, mots: q.mots, jetons: jetonsCompris };
  })()`);
}

test('the search grammar: numbers, generations, regions, types, states, keywords and names', () => {
  const p = page();
  const vide = { numero: null, typeId: null, gen: null, etats: 0, categories: 0, mots: [], jetons: [] };
  const cas = [
    ['25', { numero: 25, jetons: ['N° 25'] }],
    ['#25', { numero: 25, jetons: ['N° 25'] }],
    ['#025', { numero: 25, jetons: ['N° 25'] }],
    ['12 feu 25', { numero: 25, typeId: 10, jetons: ['Type Feu', 'N° 25'] }],
    ['kanto g3 eau feu', { gen: 3, typeId: 10, jetons: ['Gén. 3', 'Type Feu'] }],
    ['gen3', { gen: 3, jetons: ['Gén. 3'] }],
    ['G3', { gen: 3, jetons: ['Gén. 3'] }],
    ['Hoenn', { gen: 3, jetons: ['Gén. 3 — Hoenn'] }],
    ['unova', { gen: 5, jetons: ['Gén. 5 — unova'] }],
    ['gen0', { mots: ['gen0'] }],
    ['gen10', { mots: ['gen10'] }],
    ['g', { mots: ['g'] }],
    ['électrique', { typeId: 13, jetons: ['Type Électrik'] }],
    ['ELECTRIK', { typeId: 13, jetons: ['Type Électrik'] }],
    ['ténèbre', { typeId: 17, jetons: ['Type Ténèbres'] }],
    ['fée', { typeId: 18, jetons: ['Type Fée'] }],
    ['restants', { etats: 1, jetons: ['☐ Manquants'] }],
    ['vus', { etats: 1, jetons: ['☑ Dans la collection'] }],
    ['Brillants', { etats: 1, jetons: ['✨ Chromatiques obtenus'] }],
    ['manquants restant', { etats: 2, jetons: ['☐ Manquants'] }],
    ['mythique', { categories: 1, jetons: ['✴ Fabuleux'] }],
    ['Légendaire', { categories: 1, jetons: ['👑 Légendaires'] }],
    ['shiny-lock', { categories: 1, jetons: ['🔒 Shiny-lockés'] }],
    ['gmax', { categories: 1, jetons: ['🔺 Gigamax'] }],
    ['alola', { categories: 1, jetons: ["🌴 Formes d'Alola"] }],
    ['zzz', { mots: ['zzz'] }],
    ['  Pikachu   casquette ', { mots: ['pikachu', 'casquette'] }],
    ['#', {}],
    // Words of the object model are plain names, never table entries.
    ['constructor __proto__ toString', { mots: ['constructor', '__proto__', 'tostring'] }],
    ['sinnoh feu manquant fossile pti', {
      gen: 4, typeId: 10, etats: 1, categories: 1, mots: ['pti'],
      jetons: ['Gén. 4 — sinnoh', 'Type Feu', '☐ Manquants', '🦴 Fossiles'],
    }],
  ];
  for (const [texte, attendu] of cas) assert.deepStrictEqual(analyse(p, texte), { ...vide, ...attendu }, texte);
});

test('aliases are followed at most four steps, and only to an entry with a test', () => {
  const p = page();
  const cas = [
    ['a1', 'fin'], ['a4', 'fin'], ['a5', null], ['orphelin', null], ['boucle', null], ['fin', 'fin'], ['absent', null],
  ];
  p.evaluer(`var tableEssai = Object.assign(Object.create(null), {
    fin: { mot: 'fin', label: 'Fin', test: () => true },
    a1: { alias: 'fin' }, a2: { alias: 'a1' }, a3: { alias: 'a2' }, a4: { alias: 'a3' }, a5: { alias: 'a4' },
    orphelin: { alias: 'nulle-part' }, boucle: { alias: 'boucle' },
  });`);
  for (const [mot, attendu] of cas) {
    assert.strictEqual(p.evaluer(`(suivreAlias(tableEssai, ${JSON.stringify(mot)}) || {}).mot ?? null`), attendu, mot);
  }
});

test('the search filters the open scope: name pieces, numbers and keywords', () => {
  const p = page();
  p.evaluer("caughtSet.add('kabuto'); caughtSet.add('bulbasaur'); shinySet.add('bulbasaur'); shinySet.add('mew');");
  const cas = [
    ['', ENTREES.map((x) => x.name).sort((a, b) => ENTREES.find((y) => y.name === a).id - ENTREES.find((y) => y.name === b).id)],
    ['ptera', ['aerodactyl']],
    ['pikachu casquette', ['pikachu-original-cap']],
    ['CASQUETTE pika', ['pikachu-original-cap']],
    ['zzz', []],
    ['25', ['pikachu', 'pikachu-original-cap']],
    ['#25', ['pikachu', 'pikachu-original-cap']],
    ['alola', ['rattata-alola']],
    ['galar', ['meowth-galar']],
    ['paldea', ['tauros-paldea-blaze-breed']],
    ['mega', ['venusaur-mega']],
    ['gigamax', ['charizard-gmax']],
    ['starter', ['bulbasaur', 'venusaur', 'treecko', 'venusaur-mega', 'charizard-gmax']],
    ['fossile', ['kabuto', 'aerodactyl']],
    ['legendaire', ['mewtwo']],
    ['fabuleux legendaire', ['mewtwo', 'mew']],
    ['manquants fossile', ['aerodactyl']],
    ['coches', ['bulbasaur', 'kabuto']],
    ['manquants shiny', ENTREES.filter((x) => x.name !== 'kabuto').map((x) => x.name)
      .sort((a, b) => ENTREES.find((y) => y.name === a).id - ENTREES.find((y) => y.name === b).id)],
    ['hoenn', ['treecko']],
    ['g5 zen', ['darmanitan-galar-zen']],
    ['rare', []],
    ['verrouille', []],
  ];
  for (const [texte, attendu] of cas) assert.deepStrictEqual(filtrer(p, texte), attendu, texte);

  // Names follow the names language.
  p.evaluer("langueNoms = 'en'");
  assert.deepStrictEqual(filtrer(p, 'aero'), ['aerodactyl']);
  assert.deepStrictEqual(filtrer(p, 'ptera'), []);
});

test('on a game dex a number also finds the game\'s own number', () => {
  const p = page();
  p.evaluer("currentTab = 'xy'; dexNumber = new Map([[1, 25], [25, 1]]);");
  assert.deepStrictEqual(filtrer(p, '25'), ['bulbasaur', 'pikachu', 'pikachu-original-cap']);
  assert.deepStrictEqual(filtrer(p, '#1'), ['bulbasaur', 'pikachu', 'pikachu-original-cap']);
});

test('rarity and shiny locks come from their modules when they are loaded', () => {
  const p = page({
    avant(window) {
      window.rangRarete = (x) => ({ mew: 0.05, mewtwo: 0.1, pikachu: 0.5 }[x.name] ?? 1);
      // Locked everywhere only for 151; in X/Y also for 150.
      window.verrouillePour = (espece, cle) => espece === 151 || (espece === 150 && cle === 'xy');
    },
  });
  p.evaluer("caughtSet.add('mew'); caughtSet.add('pikachu');");
  assert.deepStrictEqual(filtrer(p, 'rare'), ['mew'], 'held and under 20 %');
  assert.deepStrictEqual(filtrer(p, 'shiny-lock'), ['mew']);
  p.evaluer("currentTab = 'xy'");
  assert.deepStrictEqual(filtrer(p, 'verrouille'), ['mewtwo', 'mew']);
});

test('menus add up with the words: state, generation, type, comparison and goal', async () => {
  const p = page({ avant(window) { window.localStorage.setItem('living-dex-cache-types', JSON.stringify({ t: 0, d: TYPES })); } });
  p.evaluer("caughtSet.add('bulbasaur'); caughtSet.add('pikachu'); shinySet.add('pikachu'); shinySet.add('mew');");
  await p.evaluer('loadTypes()');
  const menus = (etat, gen, type) => p.evaluer(`filterEl.value = '${etat}'; genFilterEl.value = '${gen}'; typeFilterEl.value = '${type}';`);
  const cas = [
    [['caught', 'all', 'all'], '', ['bulbasaur', 'pikachu']],
    [['uncaught', '3', 'all'], '', ['treecko']],
    [['normal-not-shiny', 'all', 'all'], '', ['bulbasaur']],
    [['all', 'all', '12'], '', ['bulbasaur', 'venusaur', 'treecko', 'venusaur-mega']],
    [['all', 'all', '12'], 'mega', ['venusaur-mega']],
    [['uncaught', 'all', '12'], 'starter', ['venusaur', 'treecko', 'venusaur-mega']],
    [['all', 'all', 'all'], 'feu gen1', ['charizard-gmax', 'tauros-paldea-blaze-breed']],
    [['all', 'all', '3'], 'feu', ['charizard-gmax']],
  ];
  for (const [[etat, gen, type], texte, attendu] of cas) {
    menus(etat, gen, type);
    assert.deepStrictEqual(filtrer(p, texte), attendu, `${etat}/${gen}/${type} « ${texte} »`);
  }

  // The shiny view ticks the shiny set: "caught" and the state words follow it.
  menus('caught', 'all', 'all');
  p.evaluer('shinyView = true');
  assert.deepStrictEqual(filtrer(p, ''), ['pikachu', 'mew']);
  menus('all', 'all', 'all');
  assert.deepStrictEqual(filtrer(p, 'capture'), ['pikachu', 'mew']);
  p.evaluer('shinyView = false');

  // A comparison's two values read the other side through its module.
  p.evaluer(`var amiPossede = (x) => ['venusaur', 'pikachu'].includes(x.name);
    const ami = document.createElement('option'); ami.value = 'ami-oui-moi-non'; filterEl.add(ami);
    const moi = document.createElement('option'); moi.value = 'moi-oui-ami-non'; filterEl.add(moi);`);
  menus('ami-oui-moi-non', 'all', 'all');
  assert.deepStrictEqual(filtrer(p, ''), ['venusaur']);
  menus('moi-oui-ami-non', 'all', 'all');
  assert.deepStrictEqual(filtrer(p, ''), ['bulbasaur']);

  // An open goal restricts the scope first; the filters still apply over it.
  menus('all', 'all', 'all');
  p.evaluer("var objectifAffiche = { entrees: ['mew', 'pikachu', 'treecko'] };");
  assert.deepStrictEqual(filtrer(p, ''), ['pikachu', 'mew', 'treecko']);
  assert.deepStrictEqual(filtrer(p, 'gen1 manquants'), ['mew']);
});

test('sorts: name in the names language, rarity, generation, game rank and id', () => {
  const p = page();
  const tri = (valeur) => lire(p, `trierEntrees(scopeEntries.slice(), '${valeur}').map((x) => x.name)`);
  const sous = (liste, noms) => liste.filter((n) => noms.includes(n));
  p.evaluer("scopeEntries = allEntries.filter((x) => ['aerodactyl', 'bulbasaur', 'venusaur', 'treecko', 'venusaur-mega', 'charizard-gmax', 'mew'].includes(x.name));");

  assert.deepStrictEqual(tri('name'), ['treecko', 'bulbasaur', 'charizard-gmax', 'venusaur', 'venusaur-mega', 'mew', 'aerodactyl']);
  p.evaluer("langueNoms = 'en'");
  assert.deepStrictEqual(tri('name'), ['aerodactyl', 'bulbasaur', 'charizard-gmax', 'mew', 'treecko', 'venusaur', 'venusaur-mega']);
  p.evaluer("langueNoms = 'fr'");

  // Alternative forms carry ids above 10000: after every base species.
  assert.deepStrictEqual(tri('id'), ['bulbasaur', 'venusaur', 'aerodactyl', 'mew', 'treecko', 'venusaur-mega', 'charizard-gmax']);
  assert.deepStrictEqual(tri('gen'), ['bulbasaur', 'venusaur', 'aerodactyl', 'mew', 'venusaur-mega', 'charizard-gmax', 'treecko']);
  // Off a game, or without its rank table, "game" is the id order.
  assert.deepStrictEqual(tri('game'), tri('id'));
  // Without the rarity table every share is equal: the id order.
  assert.deepStrictEqual(tri('rarete'), tri('id'));

  p.evaluer('dexRank = new Map([[252, 1], [3, 2], [1, 3], [6, 4]]);');
  assert.deepStrictEqual(sous(tri('game'), ['treecko', 'venusaur', 'venusaur-mega', 'bulbasaur', 'charizard-gmax']),
    ['treecko', 'venusaur', 'venusaur-mega', 'bulbasaur', 'charizard-gmax'], 'forms stay behind their base');
  assert.deepStrictEqual(tri('game').slice(-2), ['aerodactyl', 'mew'], 'unranked entries last, by id');

  p.evaluer("var rangRarete = (x) => ({ mew: 0.01, treecko: 0.3, bulbasaur: 0.3 }[x.name] ?? 1);");
  assert.deepStrictEqual(tri('rarete').slice(0, 3), ['mew', 'bulbasaur', 'treecko'], 'rarest first, ties by id');
});

test('the type table: from the cache or the CSV rows in order, once, retried after a failure', async () => {
  let reponse = { ok: false, status: 404, text: async () => '' };
  const demandes = [];
  const p = page({
    fetch: async (adresse) => {
      demandes.push(adresse);
      return reponse;
    },
  });
  assert.strictEqual(lire(p, 'entryHasType(allEntries[0], 18)'), true, 'no table: every type passes');
  await assert.rejects(p.evaluer('loadTypes()'), /pokemon_types\.csv indisponible \(HTTP 404\)/);
  assert.strictEqual(p.evaluer('typesByPokemonId'), null);

  reponse = { ok: true, status: 200, text: async () => 'pokemon_id,type_id,slot\n1,12,1\n1,4,2\n25,13,1\nx,1,1\n' };
  const [a, b] = await p.evaluer('Promise.all([loadTypes(), loadTypes()])');
  assert.strictEqual(a, b, 'concurrent callers share one load');
  assert.deepStrictEqual(lire(p, '[...typesByPokemonId]'), [[1, [12, 4]], [25, [13]]]);
  assert.deepStrictEqual(JSON.parse(p.window.localStorage.getItem('living-dex-cache-types')).d, [[1, [12, 4]], [25, [13]]]);
  await p.evaluer('loadTypes()');
  assert.strictEqual(demandes.filter((d) => d === CSV_TYPES).length, 2);
  assert.deepStrictEqual([18, 4].map((t) => p.evaluer(`entryHasType(allEntries[0], ${t})`)), [false, true]);
  assert.strictEqual(p.evaluer('entryHasType(allEntries[3], 6)'), false, 'an entry the table lacks has no type');
});

test('a type word asks for the table and redraws the grid when it arrives; meanwhile it keeps everything', async () => {
  let repondre;
  const p = page({ fetch: () => new Promise((r) => { repondre = r; }) });
  assert.strictEqual(filtrer(p, 'eau').length, ENTREES.length);
  const avant = p.window.dessins;
  filtrer(p, 'eau fossile');
  repondre({ ok: true, status: 200, text: async () => 'pokemon_id,type_id,slot\n140,6,1\n140,11,2\n142,6,1\n' });
  await laisserFiler();
  assert.strictEqual(p.window.dessins, avant + 1);
  assert.deepStrictEqual(filtrer(p, 'eau'), ['kabuto']);
});

test('the type menu lists the 18 types, loads the table on demand and falls back to all on failure', async () => {
  let reponse;
  const erreurs = [];
  const p = page({
    fetch: async () => reponse,
    avant(window) {
      window.prevenirErreur = (titre, note) => erreurs.push([titre, note]);
      window.console.error = () => {};
    },
  });
  const menu = p.document.getElementById('typeFilter');
  assert.deepStrictEqual([...menu.options].map((o) => [o.value, o.textContent]).slice(0, 3),
    [['all', 'Tous les types'], ['1', 'Normal'], ['2', 'Combat']]);
  assert.strictEqual(menu.options.length, 19);
  assert.strictEqual(menu.options[13].textContent, 'Électrik');

  reponse = { ok: false, status: 404, text: async () => '' };
  menu.value = '11';
  menu.dispatchEvent(new p.window.Event('change'));
  assert.strictEqual(menu.getAttribute('aria-disabled'), 'true', 'busy while the table loads, keeping the focus');
  await laisserFiler();
  assert.deepStrictEqual(erreurs, [['Types indisponibles',
    "Ils n'ont pas pu être téléchargés. Vérifie ta connexion : le filtre par type revient à « Tous » en attendant."]]);
  assert.strictEqual(menu.value, 'all');
  assert.strictEqual(menu.hasAttribute('aria-disabled'), false);
  assert.strictEqual(menu.classList.contains('filtering'), false);
  assert.strictEqual(p.window.dessins, 1);

  reponse = { ok: true, status: 200, text: async () => 'pokemon_id,type_id,slot\n140,6,1\n140,11,2\n' };
  menu.value = '11';
  menu.dispatchEvent(new p.window.Event('change'));
  await laisserFiler();
  assert.strictEqual(menu.value, '11');
  assert.strictEqual(menu.classList.contains('filtering'), true);
  assert.strictEqual(p.window.dessins, 2);
  assert.deepStrictEqual(filtrer(p, ''), ['kabuto']);
});

test('the token line says what was understood, as text, and hides when nothing was', () => {
  const p = page();
  const ligne = p.document.getElementById('rechercheJetons');
  p.evaluer("searchEl.value = 'Hoenn <b>x</b> feu'; majJetonsEtFiltres();");
  assert.strictEqual(ligne.hidden, false);
  assert.deepStrictEqual([...ligne.children].map((c) => [c.className, c.textContent]),
    [['jeton-titre', 'Compris :'], ['jeton', 'Gén. 3 — Hoenn'], ['jeton', 'Type Feu']]);
  p.evaluer("searchEl.value = 'zzz'; majJetonsEtFiltres();");
  assert.strictEqual(ligne.hidden, true);
  assert.strictEqual(ligne.children.length, 0);
});

// The survey of two games: Red/Blue is fully surveyed, X/Y is not.
const LIEUX = {
  categories: ['sauvage', 'evolution', 'offert', 'echange', 'oeuf', 'indisponible'],
  mentions: ['introuvable', 'echange', 'evolution', 'offert', 'oeuf', 'fixe', 'troupeau', 'rare', 'raid', 'apparition',
    'poke-radar', 'distorsion', 'peche', 'surf', 'meteo', 'jour', 'nuit', 'saison', 'shiny-lock'],
  pokedexReleve: ['rby'],
  textes: [],
  jeux: {
    rby: {
      1: [0, 2, [], []],
      3: [0, 1, [], []],
      25: [0, 0, [13], []],
      140: [0, 1, [5], []],
      150: [0, 2, [18], []],
      151: [0, 5, [0], []],
    },
    xy: { 25: [0, 0, [], []], 10091: [0, 3, [], []] },
  },
};

test('the obtention survey: rows by form or species, absences in a fully surveyed game, nothing elsewhere', () => {
  const p = page();
  const obtention = (nom) => lire(p, `obtentionDe(allEntries.find((x) => x.name === '${nom}'))`);
  p.evaluer("currentTab = 'rby'");
  assert.strictEqual(obtention('bulbasaur'), null, 'not loaded: no answer');
  p.evaluer(`var DONNEES_LIEUX = ${JSON.stringify(LIEUX)};`);
  assert.deepStrictEqual(obtention('bulbasaur'), { categorie: 'offert', mentions: [] });
  assert.deepStrictEqual(obtention('pikachu-original-cap'), { categorie: 'sauvage', mentions: ['surf'] }, 'the species row');
  assert.deepStrictEqual(obtention('treecko'), { categorie: 'indisponible', mentions: [], sansLigne: true });
  p.evaluer("currentTab = 'xy'");
  assert.deepStrictEqual(obtention('rattata-alola'), { categorie: 'echange', mentions: [] }, 'the form row');
  assert.strictEqual(obtention('treecko'), null, 'no source is not an absence');
  p.evaluer("currentTab = 'national'");
  assert.strictEqual(obtention('pikachu'), null);

  const cas = [
    ['rby', 'obt-sauvage', ['pikachu', 'kabuto', 'pikachu-original-cap']],
    ['rby', 'obt-evolution', ['venusaur', 'kabuto', 'venusaur-mega']],
    ['rby', 'obt-offert', ['bulbasaur', 'mewtwo']],
    ['rby', 'obt-shiny-lock', ['mewtwo']],
    ['rby', 'obt-indisponible', ['aerodactyl', 'mew', 'treecko', 'rattata-alola', 'meowth-galar',
      'darmanitan-galar-zen', 'charizard-gmax', 'tauros-paldea-blaze-breed']],
    ['xy', 'obt-echange', ['rattata-alola']],
    ['xy', 'obt-indisponible', []],
    ['national', 'obt-sauvage', []],
    ['national', 'obt-indisponible', []],
  ];
  for (const [onglet, valeur, attendu] of cas) {
    p.evaluer(`currentTab = '${onglet}'; filterEl.innerHTML += '<option value="obt-shiny-lock"></option><option value="obt-oeuf"></option>'; filterEl.value = '${valeur}';`);
    assert.deepStrictEqual(filtrer(p, ''), attendu, `${onglet} ${valeur}`);
  }
});

test('the survey is asked once per run, failed or not, and redraws the grid when it arrives', async () => {
  for (const reussir of [false, true]) {
    let appels = 0;
    const p = page({
      avant(window) {
        window.console.error = () => {};
        window.chargerLieux = () => {
          appels += 1;
          if (!reussir) return Promise.reject(new Error('réserve introuvable'));
          window.eval(`var DONNEES_LIEUX = ${JSON.stringify(LIEUX)};`);
          return Promise.resolve(window.DONNEES_LIEUX);
        };
      },
    });
    p.evaluer("currentTab = 'rby'; filterEl.value = 'obt-offert';");
    assert.deepStrictEqual(filtrer(p, ''), [], 'not loaded: the obtention filters keep nothing');
    p.evaluer('assurerLieux(); assurerLieux();');
    await laisserFiler();
    p.evaluer('assurerLieux()');
    await laisserFiler();
    assert.strictEqual(appels, 1, reussir ? 'loaded' : 'failed');
    assert.strictEqual(p.window.dessins, reussir ? 1 : 0);
    assert.deepStrictEqual(filtrer(p, ''), reussir ? ['bulbasaur', 'mewtwo'] : []);
  }
});

test('the generation menu names each generation as the game data does', () => {
  const p = page();
  assert.deepStrictEqual(lire(p, '[...genFilterEl.options].slice(1).map((o) => [o.value, o.textContent])'),
    lire(p, 'GEN_RANGES.map((g) => [String(g.gen), g.name])'));
});
