'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const vm = require('node:vm');
const { PAGE } = require('./harness');
const { generer, lireCsv, ErreurDonnees } = require('../../tools/generer-donnees');

const CSV = path.join(__dirname, 'fixtures', 'pokeapi-csv');

const temporaires = [];
function temporaire(prefixe) {
  const dossier = fs.mkdtempSync(path.join(os.tmpdir(), prefixe));
  temporaires.push(dossier);
  return dossier;
}
test.after(() => {
  for (const d of temporaires) fs.rmSync(d, { recursive: true, force: true });
});

// A js folder of its own holding the page's catalogue, so the real modules stay untouched.
function dossierJs() {
  const dossier = temporaire('hd-donnees-');
  fs.copyFileSync(path.join(PAGE, 'js', 'donnees.js'), path.join(dossier, 'donnees.js'));
  return dossier;
}
function lireReserve(dossier) {
  const contexte = {};
  vm.createContext(contexte);
  vm.runInContext(fs.readFileSync(path.join(dossier, 'donnees-embarquees.js'), 'utf8') +
    ';this.r = JSON.stringify(DONNEES_EMBARQUEES);', contexte);
  return JSON.parse(contexte.r);
}

test('CSV fields may hold quotes, commas and line breaks', () => {
  const cas = [
    ['a,b\n1,2\n', [['a', 'b'], ['1', '2']]],
    ['a,b\r\n1,"x, ""y""\nz"\r\n', [['a', 'b'], ['1', 'x, "y"\nz']]],
    ['a\n\n,\nfin', [['a'], ['', ''], ['fin']]],
  ];
  for (const [texte, attendu] of cas) assert.deepStrictEqual(lireCsv(texte), attendu, JSON.stringify(texte));
});

test('the reserve is built from the CSV rows as the page would build it', () => {
  const dossier = dossierJs();
  generer(CSV, dossier, { maintenant: '2026-01-02T03:04:05.000Z' });
  const r = lireReserve(dossier);
  assert.strictEqual(r.genereLe, '2026-01-02T03:04:05.000Z');

  const parNom = Object.fromEntries(r.entrees.map((e) => [e.name, e]));
  assert.deepStrictEqual(r.entrees.map((e) => e.id), [1, 2, 3, 122, 201, 678, 10025, 10033, 10168]);
  assert.deepStrictEqual(parNom['mr-mime-galar'],
    { id: 10168, speciesId: 122, name: 'mr-mime-galar', display: 'M. Mime (Galar)', displayEn: 'Mr. Mime (Galar)', gen: 1 });
  assert.strictEqual(parNom['venusaur-mega'].display, 'Florizarre (Méga)');
  assert.strictEqual(parNom['meowstic-female'].display, 'Mistigrix (femelle)');
  assert.deepStrictEqual(r.types.find(([id]) => id === 10168), [10168, [15, 14]], 'types in slot order');

  // Cosmetic forms first, then female variants of base forms only: not of a
  // Mega, and not where the female is an entry of its own.
  assert.deepStrictEqual(r.formes, [
    { id: 201, speciesId: 201, name: 'unown-b', display: 'Zarbi B', displayEn: 'Unown B', gen: 2, spriteOnly: true },
    { id: 3, speciesId: 3, name: 'venusaur-female', display: 'Florizarre ♀', displayEn: 'Venusaur ♀', gen: 1, spriteOnly: true },
  ]);

  assert.deepStrictEqual(Object.keys(r.dex).length, 24);
  assert.deepStrictEqual(r.dex['original-johto'], [[201, 61], [122, 156], [1, 226], [2, 227], [3, 228]], 'Pokédex order');
  assert.deepStrictEqual(r.dex.paldea, []);
  const dispo = Object.fromEntries(r.dispo);
  assert.deepStrictEqual(Object.keys(dispo).map(Number), [1, 2, 3, 122, 201, 678]);
  assert.ok(dispo[1].includes('red-green-japan') && dispo[1].includes('red-blue'));
  assert.ok(!dispo[201].includes('red-blue'), 'Unown is not in Kanto');
  assert.strictEqual(new Set(dispo[122]).size, dispo[122].length, 'no slug twice');
});

test('sheet records keep numbers and the dictionaries hold the words', () => {
  const dossier = dossierJs();
  generer(CSV, dossier);
  const { dico, especes } = lireReserve(dossier).fiches;
  assert.deepStrictEqual(Object.keys(especes).map(Number), [1, 2, 3, 122, 201, 678, 10025, 10033, 10168]);

  const bulbizarre = especes[1];
  assert.deepStrictEqual(bulbizarre.stats, [45, 49, 49, 65, 65, 45]);
  assert.deepStrictEqual(bulbizarre.effort, [0, 0, 0, 1, 0, 0]);
  assert.deepStrictEqual(bulbizarre.talents, [[65, 0], [34, 1]]);
  assert.strictEqual(bulbizarre.evo, null);
  // Route 1 has two areas: a slot listed twice (two conditions) counts once,
  // and the best area's total is the rate.
  assert.deepStrictEqual(bulbizarre.obt, [[1, 86, 18, 5, 5, 100], [1, 88, 1, 3, 5, 30], [2, 86, 18, 5, 5, 100]]);

  assert.deepStrictEqual(especes[2].evo, {
    de: 1, declencheur: 1, niveau: 16, objet: null, objetTenu: null, lieu: null, capacite: null,
    typeCapacite: null, bonheur: null, affection: null, genre: null, moment: null,
  });
  assert.strictEqual(especes[10168].evo.capacite, 102, 'the Galarian form takes its own step');
  assert.strictEqual(especes[201].genre, -1);
  assert.deepStrictEqual(especes[201].oeufs, [15]);
  assert.notDeepStrictEqual(especes[10168].stats, especes[122].stats, 'a form never borrows its species\' stats');

  assert.deepStrictEqual(dico.lieux['86'], { fr: 'Bourg Palette', en: 'Pallet Town' });
  assert.deepStrictEqual(dico.lieux['1096'], { fr: 'Phenac City', en: 'Phenac City' }, 'English where French is missing');
  assert.deepStrictEqual(dico.versions['1'], { slug: 'red', fr: 'Rouge', en: 'Red' });
  assert.deepStrictEqual(dico.attaques, { 102: { fr: 'Copie', en: 'Mimic' } }, 'only moves named by evolutions');
  const filtre = dico.talents['111'];
  assert.strictEqual(filtre.fr, 'Filtre');
  assert.ok(filtre.effet && !/\s{2}|\\n|\n/.test(filtre.jeu), `in-game text on one line: ${filtre.jeu}`);
});

test('each of the seven games gets the forms its Pokédex and its rules admit', () => {
  const dossier = dossierJs();
  const avant = fs.readFileSync(path.join(dossier, 'donnees.js'), 'utf8');
  const { formesParJeu } = generer(CSV, dossier);
  const listes = Object.fromEntries(Object.entries(formesParJeu).map(([cle, texte]) => [cle, texte.split(' ')]));
  assert.deepStrictEqual(Object.keys(listes), ['frlg', 'letsgo', 'swsh', 'bdsp', 'pla', 'sv', 'za']);
  assert.deepStrictEqual(listes.frlg, ['bulbasaur', 'ivysaur', 'venusaur', 'mr-mime', 'unown', 'unown-b'],
    'national up to 386, no Mega in the game');
  assert.ok(listes.letsgo.includes('venusaur-mega') && !listes.letsgo.includes('mr-mime-galar'));
  assert.ok(listes.swsh.includes('mr-mime-galar') && !listes.swsh.includes('venusaur-mega'));
  assert.ok(!listes.bdsp.includes('meowstic-male'), 'not in the Sinnoh Pokédex');

  // Only the marked place of donnees.js changes, and the page reads it.
  const apres = fs.readFileSync(path.join(dossier, 'donnees.js'), 'utf8');
  const horsListe = (t) => t.replace(/\/\/ <formes-par-jeu>[^]*\/\/ <\/formes-par-jeu>/, '');
  assert.strictEqual(horsListe(apres), horsListe(avant));
  const contexte = {};
  vm.createContext(contexte);
  vm.runInContext(apres + ';this.l = GAME_FORMS_RAW.frlg;', contexte);
  assert.strictEqual(contexte.l, formesParJeu.frlg);

  fs.writeFileSync(path.join(dossier, 'donnees.js'), horsListe(apres) + 'const GAME_FORMS_RAW = {};\n');
  assert.throws(() => generer(CSV, dossier), (e) => e instanceof ErreurDonnees && /formes par jeu/.test(e.message));
});

test('regenerating from the same files writes the same bytes; new data a new date', () => {
  const dossier = dossierJs();
  const fichier = path.join(dossier, 'donnees-embarquees.js');
  generer(CSV, dossier, { maintenant: '2026-01-01T00:00:00.000Z' });
  const premier = fs.readFileSync(fichier);
  generer(CSV, dossier, { maintenant: '2026-06-01T00:00:00.000Z' });
  assert.ok(fs.readFileSync(fichier).equals(premier), 'same bytes, date kept');
  assert.deepStrictEqual(fs.readdirSync(dossier).sort(), ['donnees-embarquees.js', 'donnees.js'], 'no temporary file left');

  const autre = temporaire('hd-csv-');
  for (const f of fs.readdirSync(CSV)) fs.copyFileSync(path.join(CSV, f), path.join(autre, f));
  const noms = path.join(autre, 'pokemon_species_names.csv');
  fs.writeFileSync(noms, fs.readFileSync(noms, 'utf8').replace('Bulbizarre', 'Bulbizarre (nouveau)'));
  generer(autre, dossier, { maintenant: '2026-06-01T00:00:00.000Z' });
  const r = lireReserve(dossier);
  assert.strictEqual(r.genereLe, '2026-06-01T00:00:00.000Z');
  assert.strictEqual(r.entrees[0].display, 'Bulbizarre (nouveau)');
});

test('a missing folder or file is refused in French and writes nothing', () => {
  const dossier = dossierJs();
  assert.throws(() => generer(path.join(dossier, 'absent'), dossier),
    (e) => e instanceof ErreurDonnees && /^dossier des CSV introuvable/.test(e.message));
  const incomplet = temporaire('hd-csv-');
  fs.copyFileSync(path.join(CSV, 'pokemon.csv'), path.join(incomplet, 'pokemon.csv'));
  assert.throws(() => generer(incomplet, dossier),
    (e) => e instanceof ErreurDonnees && /^pokemon_species\.csv introuvable/.test(e.message));
  assert.ok(!fs.existsSync(path.join(dossier, 'donnees-embarquees.js')));
});
