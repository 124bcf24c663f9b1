'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const vm = require('node:vm');
const { PAGE } = require('./harness');
const { ecrireModule, enAscii, ouvrirDossier } = require('../../tools/donnees/commun');
const { generer, ecrireReserve, ecrireFiches, lireCsv, ErreurDonnees } = require('../../tools/generer-donnees');

// The fixtures folder holds one folder per source, as the shared data folder does.
const SOURCES = path.join(__dirname, 'fixtures');
const CSV = path.join(SOURCES, 'pokeapi-csv');

const temporaires = [];
function temporaire(prefixe) {
  const dossier = fs.mkdtempSync(path.join(os.tmpdir(), prefixe));
  temporaires.push(dossier);
  return dossier;
}
test.after(() => {
  for (const d of temporaires) fs.rmSync(d, { recursive: true, force: true });
});

const MODULES_ECRITS = ['donnees-attaques.js', 'donnees-cadeaux.js', 'donnees-cobblemon.js', 'donnees-descriptions.js',
  'donnees-embarquees.js', 'donnees-fiches.js', 'donnees-lieux.js', 'donnees-verrous.js', 'donnees.js'];

// A js folder of its own holding the page's catalogue, so the real modules stay untouched.
function dossierJs() {
  const dossier = temporaire('hd-donnees-');
  fs.copyFileSync(path.join(PAGE, 'js', 'donnees.js'), path.join(dossier, 'donnees.js'));
  return dossier;
}
// Runs a generated module as the page would, and hands back its constant.
function lireModule(dossier, fichier, constante, suite = '') {
  const contexte = {};
  vm.createContext(contexte);
  vm.runInContext(fs.readFileSync(path.join(dossier, fichier), 'utf8') +
    `;this.r = JSON.stringify(${constante});` + suite, contexte);
  return Object.assign(contexte, { valeur: JSON.parse(contexte.r) });
}
const lireReserve = (dossier) => lireModule(dossier, 'donnees-embarquees.js', 'DONNEES_EMBARQUEES').valeur;
const lireFiches = (dossier) => lireModule(dossier, 'donnees-fiches.js', 'DONNEES_FICHES').valeur;

// A copy of the fixtures whose one file the test may spoil.
function sourcesCopiees() {
  const racine = temporaire('hd-sources-');
  fs.cpSync(SOURCES, racine, { recursive: true });
  return racine;
}

test('CSV fields may hold quotes, commas and line breaks', () => {
  const cas = [
    ['a,b\n1,2\n', [['a', 'b'], ['1', '2']]],
    ['a,b\r\n1,"x, ""y""\nz"\r\n', [['a', 'b'], ['1', 'x, "y"\nz']]],
    ['a\n\n,\nfin', [['a'], ['', ''], ['fin']]],
  ];
  for (const [texte, attendu] of cas) assert.deepStrictEqual(lireCsv(texte), attendu, JSON.stringify(texte));
});

test('the reserve is built from the CSV rows as the page would build it', async () => {
  const dossier = dossierJs();
  await generer(SOURCES, dossier, { maintenant: '2026-01-02T03:04:05.000Z' });
  const r = lireReserve(dossier);
  assert.strictEqual(r.genereLe, '2026-01-02T03:04:05.000Z');

  const parNom = Object.fromEntries(r.entrees.map((e) => [e.name, e]));
  assert.deepStrictEqual(r.entrees.map((e) => e.id), [1, 2, 3, 25, 122, 201, 494, 570, 678, 10025, 10033, 10094, 10168]);
  assert.deepStrictEqual(parNom['mr-mime-galar'],
    { id: 10168, speciesId: 122, name: 'mr-mime-galar', display: 'M. Mime (Galar)', displayEn: 'Mr. Mime (Galar)', gen: 1 });
  assert.strictEqual(parNom['venusaur-mega'].display, 'Florizarre (Méga)');
  assert.strictEqual(parNom['meowstic-female'].display, 'Mistigrix (femelle)');
  // "original" has no French word: the data's French name of the form stands in.
  assert.deepStrictEqual([parNom['pikachu-original-cap'].display, parNom['pikachu-original-cap'].displayEn],
    ['Pikachu Casquette Originale', 'Pikachu (Original Cap)']);
  assert.deepStrictEqual(r.types.find(([id]) => id === 10168), [10168, [15, 14]], 'types in slot order');
  // Mr. Mime was pure Psychic up to the fifth generation, and only the entry of that id was.
  assert.deepStrictEqual([r.typesAnciens.gsc, r.typesAnciens.bw, r.typesAnciens.xy], [{ 122: [14] }, { 122: [14] }, undefined]);

  // Cosmetic forms first, then female variants of base forms only: not of a
  // Mega, and not where the female is an entry of its own.
  assert.deepStrictEqual(r.formes, [
    { id: 201, speciesId: 201, name: 'unown-b', display: 'Zarbi B', displayEn: 'Unown B', gen: 2, spriteOnly: true },
    { id: 3, speciesId: 3, name: 'venusaur-female', display: 'Florizarre ♀', displayEn: 'Venusaur ♀', gen: 1, spriteOnly: true },
    { id: 25, speciesId: 25, name: 'pikachu-female', display: 'Pikachu ♀', displayEn: 'Pikachu ♀', gen: 1, spriteOnly: true },
  ]);

  assert.deepStrictEqual(Object.keys(r.dex).length, 24);
  assert.deepStrictEqual(r.dex['original-johto'], [[25, 22], [201, 61], [122, 156], [1, 226], [2, 227], [3, 228]], 'Pokédex order');
  assert.deepStrictEqual(r.dex.paldea, [[25, 74], [570, 228]]);
  const dispo = Object.fromEntries(r.dispo);
  assert.deepStrictEqual(Object.keys(dispo).map(Number), [1, 2, 3, 25, 122, 201, 494, 570, 678]);
  assert.ok(dispo[1].includes('red-green-japan') && dispo[1].includes('red-blue'));
  assert.ok(!dispo[201].includes('red-blue'), 'Unown is not in Kanto');
  assert.strictEqual(new Set(dispo[122]).size, dispo[122].length, 'no slug twice');
});

test('sheet records keep numbers and the dictionaries hold the words', async () => {
  const dossier = dossierJs();
  await generer(SOURCES, dossier);
  const { dico, especes } = lireFiches(dossier);
  assert.deepStrictEqual(Object.keys(especes).map(Number), [1, 2, 3, 25, 122, 201, 494, 570, 678, 10025, 10033, 10094, 10168]);

  const bulbizarre = especes[1];
  assert.deepStrictEqual(bulbizarre.stats, [45, 49, 49, 65, 65, 45]);
  assert.deepStrictEqual(bulbizarre.effort, [0, 0, 0, 1, 0, 0]);
  assert.deepStrictEqual(bulbizarre.talents, [[65, 0], [34, 1]]);
  assert.strictEqual(bulbizarre.evo, null);
  // Route 1 has two areas: a slot listed twice (two conditions) counts once,
  // and the best area's total is the rate.
  assert.strictEqual(bulbizarre.obt, '1,86,18,5,5,100;1,88,1,3,5,30;2,86,18,5,5,100');

  assert.deepStrictEqual(especes[2].evo, {
    de: 1, declencheur: 1, niveau: 16, objet: null, objetTenu: null, lieu: null, capacite: null,
    typeCapacite: null, bonheur: null, affection: null, genre: null, moment: null, deForme: null, attaqueDefense: null,
  });
  assert.strictEqual(especes[10168].evo.capacite, 102, 'the Galarian form takes its own step');
  assert.deepStrictEqual([especes[10168].evo.versForme, especes[122].evo.versForme], [10168, undefined], 'and says so');
  assert.ok(especes[25].evo && especes[10094].evo === null, 'no evolution gives a cap Pikachu');
  assert.strictEqual(especes[201].genre, -1);
  assert.deepStrictEqual(especes[201].oeufs, [15]);
  assert.notDeepStrictEqual(especes[10168].stats, especes[122].stats, 'a form never borrows its species\' stats');

  assert.deepStrictEqual(dico.lieux['86'], { fr: 'Bourg Palette', en: 'Pallet Town' });
  assert.deepStrictEqual(dico.lieux['1096'], { fr: 'Phénacit', en: 'Phenac City' }, 'the games\' name where the data has only English');
  assert.deepStrictEqual(dico.lieux['1121'], { fr: 'Champs de baies', en: 'Champs de baies' }, 'and where it has none');
  assert.deepStrictEqual(dico.versions['1'], { slug: 'red', fr: 'Rouge', en: 'Red' });
  // French puts a no-break space before the extension's colon, where the data writes it the English way.
  assert.deepStrictEqual(dico.versions['35'],
    { slug: 'the-isle-of-armor-sword', fr: 'Épée\u00a0: L’île solitaire de l’Armure', en: 'Sword: The Isle of Armor' });
  assert.deepStrictEqual(dico.attaques, { 102: { fr: 'Copie', en: 'Mimic' } }, 'only moves named by evolutions');
  const filtre = dico.talents['111'];
  assert.strictEqual(filtre.fr, 'Filtre');
  assert.ok(filtre.effet && !/\s{2}|\\n|\n/.test(filtre.jeu), `in-game text on one line: ${filtre.jeu}`);
});

test('every game gets the forms its Pokédex, its version and its rules admit', async () => {
  const dossier = dossierJs();
  const avant = fs.readFileSync(path.join(dossier, 'donnees.js'), 'utf8');
  const { formesParJeu } = await generer(SOURCES, dossier);
  const listes = Object.fromEntries(Object.entries(formesParJeu).map(([cle, texte]) => [cle, texte.split(' ')]));
  const catalogue = lireModule(dossier, 'donnees.js', 'GAMES.map((g) => g.key)').valeur;
  assert.deepStrictEqual(Object.keys(listes), catalogue);
  assert.deepStrictEqual(listes.gsc, ['bulbasaur', 'ivysaur', 'venusaur', 'pikachu', 'mr-mime', 'unown', 'unown-b'],
    'a cap of a later game is no form of Gold/Silver');
  assert.ok(listes.sm.includes('pikachu-original-cap') && !listes.sm.includes('venusaur-gmax'));
  assert.ok(!listes.cobblemon.includes('venusaur-mega') && listes.cobblemon.includes('mr-mime-galar'));
  assert.deepStrictEqual(listes.frlg, ['bulbasaur', 'ivysaur', 'venusaur', 'pikachu', 'mr-mime', 'unown', 'unown-b'],
    'national up to 386, no Mega in the game');
  assert.ok(listes.letsgo.includes('venusaur-mega') && !listes.letsgo.includes('mr-mime-galar'));
  assert.ok(listes.swsh.includes('mr-mime-galar') && !listes.swsh.includes('venusaur-mega'));
  assert.ok(!listes.bdsp.includes('meowstic-male'), 'not in the Sinnoh Pokédex');
  // Gold/Silver share their Pokédex with Crystal, not its forms (as Ruby/Sapphire
  // do Emerald's, not its Speed Deoxys).
  const sources = sourcesCopiees();
  const csvFormes = path.join(sources, 'pokeapi-csv', 'pokemon_forms.csv');
  fs.writeFileSync(csvFormes, fs.readFileSync(csvFormes, 'utf8').replace(/^(10001,unown-b,b,201,)3,/m, '$14,'));
  const deCristal = (await generer(sources, dossierJs())).formesParJeu;
  assert.deepStrictEqual(['gsc', 'cristal'].map((cle) => deCristal[cle].split(' ').includes('unown-b')), [false, true]);

  // Only the marked place of donnees.js changes, and the page reads it.
  const apres = fs.readFileSync(path.join(dossier, 'donnees.js'), 'utf8');
  const horsListe = (t) => t.replace(/\/\/ <formes-par-jeu>[^]*\/\/ <\/formes-par-jeu>/, '');
  assert.strictEqual(horsListe(apres), horsListe(avant));
  const contexte = {};
  vm.createContext(contexte);
  vm.runInContext(apres + ';this.l = GAME_FORMS_RAW.frlg;', contexte);
  assert.strictEqual(contexte.l, formesParJeu.frlg);

  fs.writeFileSync(path.join(dossier, 'donnees.js'), horsListe(apres) + 'const GAME_FORMS_RAW = {};\n');
  await assert.rejects(generer(SOURCES, dossier), (e) => e instanceof ErreurDonnees && /formes par jeu/.test(e.message));
});

// The reserve, its records and the large modules are JSON texts inside a
// comment: whatever their words hold, each file must give back the same object
// and stay one harmless script.
test('the reserve, its sheet records and the large modules written as text give back the same objects, whatever their words hold', () => {
  // Each text JSON.parse reads must be one byte a character, whatever its words hold.
  const lus = [];
  const evaluer = (texte, nom) => {
    const contexte = vm.createContext({});
    vm.runInContext('const parse = JSON.parse; JSON.parse = (t) => { this.lu = t; return parse(t); };', contexte);
    vm.runInContext(`${texte}\nthis.r = ${nom};`, contexte);
    lus.push([nom, contexte.lu]);
    return JSON.parse(JSON.stringify(contexte.r));
  };
  for (const [fichier, nom, ecrire] of [['donnees-embarquees.js', 'DONNEES_EMBARQUEES', ecrireReserve],
    ['donnees-fiches.js', 'DONNEES_FICHES', ecrireFiches]]) {
    const reel = fs.readFileSync(path.join(PAGE, 'js', fichier), 'utf8');
    assert.strictEqual(ecrire(evaluer(reel, nom)), reel, `the real ${fichier} written again gives the same bytes`);
  }

  const mots = ["l'Œil d'Or", 'Mr. "Mime"', 'C:\\dex\\n', 'a\\', 'ligne\nsuite\r\tfin', 'sép\u2028ar\u2029és',
    '</script><script>alert(1)</script>', '<!-- x', 'moitié \ud83d seule', '😀 ♀ é', '\\u0041', 'fin */ du texte',
    '/* début', '*\\/', ''];
  const fiches = { dico: { talents: { 1: { fr: mots[0], en: mots[1], effet: mots[4], jeu: mots[5] } } }, especes: {} };
  const reserve = {
    genereLe: '2026-01-01T00:00:00.000Z',
    entrees: mots.map((m, i) => ({ id: i + 1, speciesId: i + 1, name: 'n' + i, display: m, displayEn: m, gen: 1 })),
    fiches,
  };
  const texte = ecrireReserve(reserve);
  const texteFiches = ecrireFiches(fiches);
  const grand = { genereLe: reserve.genereLe, textes: mots, especes: { 1: { [mots[0]]: mots } } };
  const texteModule = enAscii(ecrireModule('// un module\n', 'DONNEES_ESSAI', grand, { especes: 2 }));
  assert.deepStrictEqual(evaluer(texte, 'DONNEES_EMBARQUEES'), { genereLe: reserve.genereLe, entrees: reserve.entrees });
  assert.deepStrictEqual(evaluer(texteFiches, 'DONNEES_FICHES'), fiches);
  assert.deepStrictEqual(evaluer(texteModule, 'DONNEES_ESSAI'), grand);
  for (const [nom, lu] of lus) assert.ok(typeof lu === 'string' && /^[\x00-\xff]*$/.test(lu), `${nom}: a Latin-1 text`);
  assert.strictEqual(lus.length, 5);
  for (const t of [texte, texteFiches, texteModule]) {
    assert.ok(!/<\/script|<!--|[\u2028\u2029]/i.test(t), 'nothing that ends or comments out an inlined script');
    assert.ok(/^[\x00-\x7f]*$/.test(t), 'ASCII only');
  }
  // The engine keeps a script's literals as long as it caches the script: the words are in the
  // comment alone, and the code around it is a few lines.
  for (const [t, nom] of [[texte, 'DONNEES_EMBARQUEES'], [texteFiches, 'DONNEES_FICHES'], [texteModule, 'DONNEES_ESSAI']]) {
    const code = t.slice(0, t.indexOf('/*')) + t.slice(t.lastIndexOf('*/'));
    assert.match(code, new RegExp(`^const ${nom} = JSON\\.parse\\(`, 'm'), nom);
    assert.ok(!/Mime|seule|Or"/.test(code) && code.length < 2000, `${nom}: no word of the data outside the comment`);
  }
  assert.match(texteModule, /^ {4}"1": \{/m, 'one record a line');
  assert.match(texte, /"genereLe": "2026-01-01T00:00:00.000Z"/, 'the date stays where the dating finds it');
  assert.ok(!texte.includes('"talents"'), 'the records are not in the reserve');
});

// Most of the reserve is the sheet records, which no first screen reads: they
// are a module of their own, and the reserve's `fiches` is that module's value
// once it has run, then a plain property; a write before replaces them.
test('the reserve reads its sheet records from their module once it has run, then holds them as a plain property', () => {
  const fiches = { dico: { talents: { 65: { fr: 'Engrais', en: 'Overgrow' } } }, especes: { 1: { lignee: 1 } } };
  const reserve = {
    genereLe: '2026-01-01T00:00:00.000Z',
    entrees: [{ id: 1, speciesId: 1, name: 'bulbasaur', display: 'Bulbizarre', displayEn: 'Bulbasaur', gen: 1 }],
    fiches,
  };
  const contexte = vm.createContext({});
  vm.runInContext(`${ecrireReserve(reserve)}\nthis.r = DONNEES_EMBARQUEES;`, contexte);
  const r = contexte.r;
  assert.deepStrictEqual(Object.keys(r), ['genereLe', 'entrees', 'fiches']);
  assert.strictEqual(r.entrees[0].display, 'Bulbizarre');
  assert.strictEqual(r.fiches, undefined, 'nothing before the records have run');
  assert.ok(Object.getOwnPropertyDescriptor(r, 'fiches').get, 'still waiting for them');
  vm.runInContext(ecrireFiches(fiches), contexte);
  const lues = r.fiches;
  assert.strictEqual(lues.dico.talents[65].fr, 'Engrais');
  assert.strictEqual(r.fiches, lues, 'the same object at every read');
  assert.ok(Object.getOwnPropertyDescriptor(r, 'fiches').writable, 'a plain property once read');

  const autre = vm.createContext({});
  vm.runInContext(`${ecrireReserve(reserve)}\nDONNEES_EMBARQUEES.fiches = null; this.r = DONNEES_EMBARQUEES;`, autre);
  vm.runInContext(ecrireFiches(fiches), autre);
  assert.strictEqual(autre.r.fiches, null, 'written over first: the write stays');
});

test('regenerating from the same files writes the same bytes; new data a new date', async () => {
  const dossier = dossierJs();
  const fichier = path.join(dossier, 'donnees-embarquees.js');
  await generer(SOURCES, dossier, { maintenant: '2026-01-01T00:00:00.000Z' });
  const premier = fs.readFileSync(fichier);
  await generer(SOURCES, dossier, { maintenant: '2026-06-01T00:00:00.000Z' });
  assert.ok(fs.readFileSync(fichier).equals(premier), 'same bytes, date kept');
  assert.deepStrictEqual(fs.readdirSync(dossier).sort(), MODULES_ECRITS, 'no temporary file left');
  for (const m of MODULES_ECRITS.filter((m) => m !== 'donnees.js')) {
    assert.ok(/^[\x00-\x7f]*$/.test(fs.readFileSync(path.join(dossier, m), 'utf8')), `${m} is ASCII`);
  }

  const autre = sourcesCopiees();
  const noms = path.join(autre, 'pokeapi-csv', 'pokemon_species_names.csv');
  fs.writeFileSync(noms, fs.readFileSync(noms, 'utf8').replace('Bulbizarre', 'Bulbizarre (nouveau)'));
  await generer(autre, dossier, { maintenant: '2026-06-01T00:00:00.000Z' });
  const r = lireReserve(dossier);
  assert.strictEqual(r.genereLe, '2026-06-01T00:00:00.000Z');
  assert.strictEqual(r.entrees[0].display, 'Bulbizarre (nouveau)');
  const attaques = lireModule(dossier, 'donnees-attaques.js', 'DONNEES_ATTAQUES').valeur;
  assert.strictEqual(attaques.genereLe, '2026-01-01T00:00:00.000Z', 'an unchanged module keeps its date');
});

test('a missing or bad source is refused in French, naming the file, and writes nothing', async () => {
  const dossier = dossierJs();
  await assert.rejects(generer(path.join(dossier, 'absent'), dossier),
    (e) => e instanceof ErreurDonnees && /^dossier des données introuvable/.test(e.message));
  const cas = [
    ['pokeapi-csv/pokemon_species.csv', null, /^pokemon_species\.csv introuvable dans .*pokeapi-csv/],
    ['pokeapi-csv/pokemon_moves.csv', null, /^pokemon_moves\.csv introuvable/],
    ['pokeapi-csv/pokemon_moves.csv', 'pokemon_id,version_group_id,move_id\n1,1,1,4,,1\n', /^pokemon_moves\.csv : la ligne 2 a trop de champs/],
    ['za-textport/French_ZukanA.txt', null, /^French_ZukanA\.txt introuvable/],
    ['za-textport/French_moves.txt', 'Écras’Face\n', /^French_personal\.txt : ligne 15, capacité « Charge » inconnue/],
    ['za-textport', null, /^dossier za-textport\/ introuvable/],
    ['cobblemon/spawn_pool_world/0218_slugma.json', '{ "spawns": [', /^0218_slugma\.json n'est pas un JSON lisible/],
    ['cobblemon/tags/worldgen/biome/is_volcanic.json', null, /is_volcanic\.json introuvable/],
    ['distributions/wondercards_index.tsv', null, /^wondercards_index\.tsv introuvable/],
    ['shiny-locks/locked_encounters.tsv', 'game_key\tpkhex_versions\tspecies\tnom_fr\tlevel\tlieu_fr\nkanto\t\t1\tBulbizarre\t5\tBourg\n',
      /^locked_encounters\.tsv : ligne 2 illisible \(jeu « kanto »/],
  ];
  for (const [fichier, contenu, motif] of cas) {
    const racine = sourcesCopiees();
    const cible = path.join(racine, fichier);
    if (contenu === null) fs.rmSync(cible, { recursive: true });
    else fs.writeFileSync(cible, contenu);
    await assert.rejects(generer(racine, dossier), (e) => e instanceof ErreurDonnees && motif.test(e.message), fichier);
  }
  assert.deepStrictEqual(fs.readdirSync(dossier), ['donnees.js'], 'nothing written, nothing half-written');
});

// The block format read back independently of the generator: machine flags
// over the group's palette, then move.method[.level] in base 36.
function decoder(attaques, groupe, bloc) {
  const [drapeaux, liste] = bloc.split('|');
  const octets = Buffer.from(drapeaux, 'base64');
  const palette = attaques.palettes[groupe] || [];
  const coups = palette.filter((_, i) => (octets[i >> 3] >> (i & 7)) & 1).map((c) => [c, 4, 0]);
  for (const element of liste ? liste.split(',') : []) {
    const [capacite, methode, niveau] = element.split('.');
    coups.push([parseInt(capacite, 36), Number(methode), niveau ? parseInt(niveau, 36) : 0]);
  }
  return coups;
}

test('a learnset block decodes back to exactly the rows of the data', async () => {
  const dossier = dossierJs();
  await generer(SOURCES, dossier);
  const a = lireModule(dossier, 'donnees-attaques.js', 'DONNEES_ATTAQUES').valeur;
  const [entete, ...lignes] = lireCsv(fs.readFileSync(path.join(CSV, 'pokemon_moves.csv'), 'utf8'));
  const col = (nom) => entete.indexOf(nom);
  const trier = (l) => l.map((c) => c.join('.')).sort();
  for (const [entree, groupe] of [[1, '1'], [1, '15'], [25, '1']]) {
    const attendu = lignes.filter((r) => r[col('pokemon_id')] === String(entree) && r[col('version_group_id')] === groupe)
      .map((r) => [Number(r[col('move_id')]), Number(r[col('pokemon_move_method_id')]), Number(r[col('level')]) || 0]);
    assert.ok(attendu.length > 10, 'the fixture has a real learnset');
    const bloc = a.blocs[a.especes[entree][groupe]];
    assert.deepStrictEqual(trier(decoder(a, groupe, bloc)), trier(attendu), `entry ${entree}, group ${groupe}`);
  }
  // Red/Blue Bulbasaur: Vine Whip (22) by level 13 is "m.1.d", Swords Dance by TM03.
  assert.match(a.blocs[a.especes[1]['1']], /\|.*\bm\.1\.d\b/);
  assert.strictEqual(a.machines['1']['14'], 'CT03');
  assert.ok(a.palettes['1'].includes(14));
  assert.deepStrictEqual(a.groupes['1'], ['red-blue', 'Rouge / Bleu', 'Red / Blue', 3]);
  assert.strictEqual(a.versions['lets-go-eevee'], 19);
  assert.deepStrictEqual(a.capacites['22'], ['Fouet Lianes', 'Vine Whip', 12, 2, 45, 25, 100]);

  // Legends Z-A from the game's own files: its 15 level-up moves by French
  // name, its 15 machines by number (TM007 is Toxic).
  const za = decoder(a, '30', a.blocs[a.especes[1]['30']]);
  assert.strictEqual(za.filter(([, m]) => m === 1).length, 15);
  assert.strictEqual(za.filter(([, m]) => m === 4).length, 15);
  assert.ok(za.some(([c, m, n]) => c === 22 && m === 1 && n === 3), 'Vine Whip at level 3');
  assert.ok(za.some(([c, m]) => c === 92 && m === 4) && a.machines['30']['92'] === 'CT07');
});

test('notices per version, with the newest game standing in where a game has none', async () => {
  const dossier = dossierJs();
  await generer(SOURCES, dossier);
  const m = lireModule(dossier, 'donnees-descriptions.js', 'DONNEES_DESCRIPTIONS', `
    this.cas = JSON.stringify([[1, 'xy'], [1, 'rby'], [1, null], [25, 'bw'], [25, 'rby'], [25, 'za'], [999, 'xy']]
      .map(([id, jeu]) => descriptionEspece(id, jeu)));
    this.ordre = DESCRIPTIONS_ORDRE;`);
  const [xy, rby, home, bw, pikachuRby, pikachuZa, absent] = JSON.parse(m.cas);
  assert.deepStrictEqual(xy.entrees.map((e) => e.version), ['X', 'Y']);
  assert.strictEqual(xy.propre, true);
  assert.match(xy.entrees[0].texte, /^Il a une étrange graine plantée sur son dos\. Elle grandit/, 'line breaks become spaces');
  assert.ok(!/\n/.test(JSON.stringify(m.valeur.textes)));
  assert.deepStrictEqual([rby.jeu, rby.propre, rby.entrees[0].version], ['za', false, 'Légendes\u00a0: Z-A']);
  assert.match(rby.entrees[0].texte, /^Il a un étrange bulbe planté sur le dos qui grandirait/);
  assert.deepStrictEqual([home.jeu, home.propre], ['za', false]);
  assert.deepStrictEqual([bw.jeu, bw.propre, bw.entrees.map((e) => e.version)], ['bw', true, ['Noir', 'Blanc']]);
  assert.deepStrictEqual([pikachuRby.jeu, pikachuRby.propre, pikachuRby.entrees.map((e) => e.version)],
    ['swsh', false, ['Épée', 'Bouclier']], 'Sword/Shield is newer than Black/White');
  assert.strictEqual(pikachuZa.jeu, 'swsh');
  assert.strictEqual(absent, null);
  assert.strictEqual(m.ordre.length, 22);
  assert.ok(!m.valeur.textes.some((t) => /A strange seed/.test(t)), 'English rows are left out');
});

test('locations per game: encounters in French with levels and rates, and the derived categories', async () => {
  const dossier = dossierJs();
  await generer(SOURCES, dossier);
  const l = lireModule(dossier, 'donnees-lieux.js', 'DONNEES_LIEUX').valeur;
  const ligne = (jeu, id) => {
    const r = l.jeux[jeu][id];
    return r && { texte: l.textes[r[0]], categorie: l.categories[r[1]], mentions: r[2].map((i) => l.mentions[i]), extras: r[3].map((i) => l.textes[i]) };
  };
  assert.deepStrictEqual(l.categories, ['sauvage', 'evolution', 'offert', 'echange', 'oeuf', 'indisponible', 'non-releve']);
  assert.deepStrictEqual(l.pokedexReleve, ['rby', 'bw'], 'only the games the encounters cover');

  const bulbizarre = ligne('rby', 1);
  assert.ok(bulbizarre.texte.split('\n').includes('Bourg Palette • Reçu en cadeau (5)'), bulbizarre.texte);
  assert.deepStrictEqual(ligne('rby', 25), {
    texte: 'Forêt de Jade • En marchant dans les herbes hautes ou une grotte (3-5, 5 %)',
    categorie: 'sauvage', mentions: [], extras: [],
  }, 'two slots of one place: levels 3 to 5, rates 4 + 1');
  assert.deepStrictEqual(ligne('bw', 570), {
    texte: 'Volucité (Bureaux de Game Freak) • Reçu en cadeau (10)', categorie: 'offert', mentions: ['offert'], extras: [],
  });
  assert.deepStrictEqual([ligne('bw', 494).texte, ligne('bw', 494).mentions],
    ['Île Liberté (Phare de la Liberté) • Rencontre statique (15)', ['fixe']]);

  // No encounter of their own: Ivysaur and Venusaur evolve from the gift;
  // Mr. Mime, of the game's Pokédex without a row, is one the survey says nothing of.
  assert.deepStrictEqual([ligne('rby', 2).texte, ligne('rby', 2).categorie], ['Faire évoluer Bulbizarre', 'evolution']);
  assert.strictEqual(ligne('rby', 3).categorie, 'evolution');
  assert.deepStrictEqual([ligne('rby', 122).categorie, ligne('rby', 122).texte], ['non-releve', 'Le relevé de ce jeu ne dit pas où le trouver']);
  assert.deepStrictEqual(l.nonReleves, { rby: 1 });
  assert.strictEqual(ligne('rby', 570), undefined, 'a species the game does not know has no row');
  assert.strictEqual(ligne('bw', 1).categorie, 'indisponible', 'beyond the Pokédex of a game whose survey is whole');
});

test('Cobblemon spawn lines: vanilla biomes in French, mod-only families with their mods, whole worlds as a scope', async () => {
  const dossier = dossierJs();
  await generer(SOURCES, dossier);
  const c = lireModule(dossier, 'donnees-cobblemon.js', 'DONNEES_COBBLEMON').valeur;
  const lire = (l) => ({
    biomes: l[0].map((i) => c.biomes[i]), rarete: c.raretes[l[2]], niveaux: [l[3], l[4]], contexte: c.contextes[l[5]],
    poids: l[8], structures: l[10].map((i) => c.structures[i]), familles: l[12].map((i) => c.familles[i]),
    sauf: l[13].map((i) => c.familles[i]), portee: l[14], dimension: l[15],
  });
  assert.ok(c.especes['1'].every((l) => l.length === 16));
  assert.deepStrictEqual(lire(c.especes['1'][0]), {
    biomes: ['Jungle', 'Jungle clairsemée', 'Jungle de bambous'], rarete: 'Très rare', niveaux: [5, 32],
    contexte: 'Au sol', poids: 9, structures: [], familles: ['Île tropicale'], sauf: [], portee: 0, dimension: 0,
  });

  const [basalte, lave, surface, volcan] = c.especes['218'].map(lire);
  assert.deepStrictEqual([basalte.biomes, basalte.dimension], [['Deltas de basalte', 'Landes du Nether'], 1]);
  assert.deepStrictEqual([lave.portee, lave.dimension, lave.familles, lave.structures], [2, 1, ['Volcan'], ['À la surface de la lave']]);
  assert.deepStrictEqual([surface.portee, surface.dimension, surface.sauf], [1, 0, ['Volcan']]);
  assert.deepStrictEqual([volcan.biomes, volcan.familles, volcan.dimension], [[], ['Volcan'], -1], 'nowhere without a biome mod');

  const i = c.familles.indexOf('Volcan');
  const mods = Object.fromEntries(c.famillesMod[i]);
  assert.deepStrictEqual(mods["Biomes O' Plenty"], ['Volcanic Plains', 'Volcano']);
  assert.ok(mods.Wythers.includes('Volcano'), 'one biome held by two mods');
  assert.strictEqual(c.famillesRequis[i], '');
  assert.deepStrictEqual(c.raretes, ['Commun', 'Peu commun', 'Rare', 'Très rare']);
});

test('gifts and shiny locks: one row per card or encounter, and the lock query of the dex', async () => {
  const dossier = dossierJs();
  await generer(SOURCES, dossier, { maintenant: '2026-01-02T03:04:05.000Z' });
  const v = lireModule(dossier, 'donnees-verrous.js', 'VERROUS', `
    this.q = JSON.stringify([[494, 'bw'], [494, null], [570, 'bw'], [570, null], [570, 'b2w2'], [718, 'usum'], [25, 'rby']]
      .map(([id, jeu]) => verrouillePour(id, jeu)));
    this.sources = JSON.stringify(SOURCES_VERROUS);
    this.date = VERROUS_GENERES.genereLe;`);
  assert.deepStrictEqual(JSON.parse(v.q), [true, true, true, false, false, true, false]);
  assert.strictEqual(v.date, '2026-01-02T03:04:05.000Z');
  const sources = JSON.parse(v.sources);
  const verrous = v.valeur;
  assert.ok(verrous.every((r) => sources[r.source]), 'every row names its source');
  assert.deepStrictEqual(verrous.find((r) => r.espece === 570),
    { jeux: ['bw'], espece: 570, rencontre: 'Zorua — Volucité', portee: 'jeu', source: 'pkhex', niveau: 10 });
  assert.deepStrictEqual(verrous.find((r) => r.espece === 643).version, 'Noir');
  const zygarde = verrous.filter((r) => r.espece === 718);
  assert.deepStrictEqual(zygarde.map((r) => [r.jeux, r.niveau]), [[['sm'], 30], [['sm', 'usum'], 50]],
    'its forms are one row, the same encounter in two games too');
  // A gift the checker places nowhere: no dangling dash.
  assert.deepStrictEqual(verrous.filter((r) => r.espece === 801 && r.portee === 'jeu').map((r) => [r.jeux, r.rencontre]),
    [[['sm', 'usum'], 'Magearna']]);
  // Victini was never given shiny: locked everywhere, by the event data.
  assert.deepStrictEqual(verrous.filter((r) => r.espece === 494).map((r) => r.portee), ['jeu', 'partout']);

  const c = lireModule(dossier, 'donnees-cadeaux.js', 'DISTRIBUTIONS', 'this.t = JSON.stringify(DISTRIBUTIONS_TEXTES);');
  const textes = JSON.parse(c.t);
  const lues = c.valeur.map((d) => ({ nom: d[0], espece: d[1], gen: d[2], jeux: d[3], categorie: d[4], chroma: d[5], titre: d[6], regions: textes[d[8]] }));
  assert.deepStrictEqual(lues, [
    { nom: 'Victini', espece: 494, gen: 5, jeux: ['bw'], categorie: 2, chroma: 1, titre: 'FILM14 Victini',
      regions: 'Cartes en anglais, français, allemand, italien, japonais, coréen, espagnol' },
    { nom: 'Victini', espece: 494, gen: 6, jeux: ['xy', 'oras'], categorie: 2, chroma: 1, titre: 'GF Victini', regions: 'Cartes en anglais, français' },
    { nom: 'Pikachu', espece: 25, gen: 6, jeux: ['oras'], categorie: 0, chroma: 3, titre: 'メガトウキョ Shiny Pikachu', regions: 'Cartes en japonais' },
  ], 'Manaphy is unknown to the fixture, an item card has no Pokémon');
  assert.ok(c.valeur.every((d) => d.length === 13 && d[12] === -1 && d[11] === d[1]));
  // Each French ball name to its own item: "Rapide" is the Quick Ball, the
  // Hisuian Poké Ball does not take the name of the first one.
  const balls = lireModule(dossier, 'donnees-cadeaux.js', 'BALLS_POKEAPI').valeur;
  assert.deepStrictEqual(balls, { poke: 'poke-ball', luxe: 'luxury-ball', rapide: 'quick-ball', memoire: 'cherish-ball', speed: 'fast-ball' });
});

test('an evolution takes, per game, the rows of the newest version group up to its own that hold in its region', () => {
  const { lireEvolutions } = require('../../tools/donnees/evolutions');
  const fixtures = ouvrirDossier(CSV);
  const entete = fixtures('pokemon_evolution').length ? Object.keys(fixtures('pokemon_evolution')[0]) : [];
  // Real rows: Leafeon by each region's Moss Rock then the Leaf Stone, Milotic
  // by beauty then a traded Prism Scale then beauty again, Quilava at 17 in
  // Hisui, and Pikachu into Alolan Raichu in Alola; then a made-up step whose
  // newest row is Mega Dimension's, an extension without a version of its own.
  const rangees = `17,26,3,1,1,83,,,,,,,,,,,,,,,0,0,0,0,,25,,,,,
517,26,3,17,1,83,,,,,,,,,,,,,,,0,0,0,0,7,25,10100,,,,
86,156,1,3,1,,14,,,,,,,,,,,,,,0,0,0,0,,,,,,,
525,156,1,24,0,,17,,,,,,,,,,,,,,0,0,0,0,9,,,,,,
179,350,1,5,0,,,,,,,,,,170,,,,,,0,0,0,0,,,,,,,
321,350,2,11,1,,,,,580,,,,,,,,,,,0,0,0,0,,,,,,,
553,350,1,16,0,,,,,,,,,,170,,,,,,0,0,0,0,,,,,,,
238,470,1,8,0,,,,8,,,,,,,,,,,,0,0,0,1,,133,,,,,
324,470,1,11,0,,,,375,,,,,,,,,,,,0,0,0,1,,133,,,,,
407,470,3,20,1,85,,,,,,,,,,,,,,,0,0,0,0,,133,,,,,
900,2000,1,25,0,,30,,,,,,,,,,,,,,0,0,0,0,,,,,,,
901,2000,1,30,0,,32,,,,,,,,,,,,,,0,0,0,0,,,,,,,
902,2000,3,31,1,85,,,,,,,,,,,,,,,0,0,0,0,,,,,,,`.split('\n').map((l) => Object.fromEntries(l.split(',').map((v, i) => [entete[i], v])));
  const lieux = [['8', '4'], ['375', '5']].map(([id, region_id]) => ({ id, region_id, identifier: '' }));
  const table = (nom) => (nom === 'pokemon_evolution' ? rangees : nom === 'locations' ? lieux : fixtures(nom));
  const page = { GAMES: vm.runInNewContext(fs.readFileSync(path.join(PAGE, 'js', 'donnees.js'), 'utf8') + ';GAMES') };
  const { etapesDeLEntree, evolueDans } = lireEvolutions(table, page);
  const espece = (id, de) => ({ id: String(id), evolves_from_species_id: String(de) });
  const voies = (id, de, entree = id) => {
    const r = etapesDeLEntree(espece(id, de), { id: entree, speciesId: id });
    const dire = (e) => [e.declencheur, e.niveau, e.objet, e.objetTenu, e.lieu, e.beaute, e.rocher, e.region].filter((v) => v != null).join('/');
    return { home: [r.evo, ...(r.evoAussi || [])].map(dire).join(' ; '),
      ...Object.fromEntries(Object.entries(r.evoJeux || {}).map(([jeu, liste]) => [jeu, liste.map(dire).join(' ; ')])) };
  };
  const phyllali = voies(470, 133);
  assert.deepStrictEqual([phyllali.home, phyllali.dp, phyllali.pt, phyllali.hgss, phyllali.bw, phyllali.b2w2, phyllali.bdsp],
    ['3/85', '1/8/true', '1/8/true', '', '1/375/true', '1/375/true', undefined], 'Pt keeps the Moss Rock, HeartGold has none, BDSP the stone');
  assert.strictEqual(phyllali.gsc, undefined, 'a game before the step leaves the line to the cut');
  const milobellus = voies(350, 349);
  assert.deepStrictEqual([milobellus.home, milobellus.rse, milobellus.dp, milobellus.xy, milobellus.oras],
    ['2/580', '1/170', '1/170', undefined, '1/170']);
  const feurisson = voies(156, 155);
  assert.deepStrictEqual([feurisson.home, feurisson.pla, feurisson.sv], ['1/14', '1/17/9', undefined]);
  const raichu = voies(26, 25);
  const raichuAlola = voies(26, 25, 10100);
  assert.deepStrictEqual([raichu.home, raichu.sm, raichu.swsh, raichuAlola.home, raichuAlola.sm, raichuAlola.swsh],
    ['3/83', '', undefined, '3/83/7', undefined, '']);
  const etendue = voies(2000, 1999);
  assert.deepStrictEqual([etendue.home, etendue.sv, etendue.za], ['3/85', '1/30', undefined],
    'Legends Z-A takes its extension\'s row');
  assert.deepStrictEqual(['hgss', 'dp'].map((cle) => evolueDans(espece(470, 133), cle)), [false, true]);
});
