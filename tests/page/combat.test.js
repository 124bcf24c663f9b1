'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { lirePage, PAGE } = require('./harness');
const { ESPECES, RESERVE, pageCombat } = require('./fixtures/combat-donnees');
const { genererDonneesDeCombat, ErreurDonnees } = require('../../tools/generer-donnees');

const page = pageCombat();
const w = page.window;
test.after(() => page.fermer());

const entree = (id) => ({ id, speciesId: id, name: String(id), display: ESPECES[id] ? ESPECES[id].nom : String(id) });
// A fresh set of a species, with fields changed by the case.
function jeu(id, changes = {}) {
  return Object.assign(w.nouveauJeu(entree(id)), changes);
}
// Values of the page's window compared as plain data (arrays of another realm).
const egal = (lu, attendu, message) => assert.deepStrictEqual(JSON.parse(JSON.stringify(lu)), attendu, message);
const avec = (liste, i, v) => liste.map((x, j) => (j === i ? v : x));

test('final stats, stages and their labels follow the games', () => {
  assert.strictEqual(w.calculerStat(45, 31, 0, 50, 1, true), 120);
  assert.strictEqual(w.calculerStat(49, 31, 252, 50, 1.1, false), 111);
  egal([1.1, 1, 0.9].map((f) => w.calculerStat(80, 31, 0, 50, f, false)), [110, 100, 90]);
  for (const [valeur, palier, attendu] of [[100, -1, 66], [100, 6, 400], [100, -6, 25], [100, 0, 100], [101, 1, 151]]) {
    assert.strictEqual(w.statAvecBoost(valeur, palier), attendu, `${valeur} au palier ${palier}`);
  }
  egal([2, -1, 0, 1].map(w.libelleBoost), ['+2 (×2)', '-1 (×0.67)', '0 (×1)', '+1 (×1.5)']);
  // Shedinja keeps its single hit point.
  egal(w.statsCalculees(jeu(292)).slice(0, 2), [1, 110]);
  assert.strictEqual(w.statsCalculees(jeu(999)), null, 'no base stats');
  assert.strictEqual(w.totalEV(jeu(25, { evs: [252, 252, 4, 0, 0, 0] })), 508);
});

test('a new set starts as the games suggest', () => {
  const j = w.nouveauJeu(entree(325));
  egal(
    [j.niveau, j.nature, j.ivs, j.evs, j.boosts, j.objet, j.talent, j.capacites],
    [50, 'hardy', [31, 31, 31, 31, 31, 31], [0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0], '', 47, [null, null, null, null]],
  );
  assert.strictEqual(w.nouveauJeu({ id: 999, speciesId: 999 }).talent, null);
});

test('natures carry their French names with their own stats, old keys keep their effect', () => {
  assert.strictEqual(w.NATURES.length, 25);
  const effets = new Set(w.NATURES.filter((n) => n.plus !== null).map((n) => `${n.plus}>${n.moins}`));
  assert.strictEqual(effets.size, 20, 'twenty natures with an effect, each its own');
  const libelle = (cle) => w.libelleNature(w.natureParCle(cle));
  egal(w.NATURES.slice(0, 6).map((n) => n.nom), ['Hardi', 'Docile', 'Sérieux', 'Pudique', 'Bizarre', 'Solo']);
  const cas = [
    ['modest', 'Modeste  (+Atk Spé / −Atk)'],
    ['hardy', 'Hardi  (neutre)'],
    ['adamant', 'Rigide  (+Atk / −Atk Spé)'],
    ['naughty', 'Mauvais  (+Atk / −Def Spé)'],
    ['bold', 'Assuré  (+Def / −Atk)'],
    ['impish', 'Malin  (+Def / −Atk Spé)'],
    ['sassy', 'Malpoli  (+Def Spé / −Spd)'],
    // Keys of the former table: the effect they had, under its true name.
    ['assure', 'Rigide  (+Atk / −Atk Spé)'],
    ['malin', 'Mauvais  (+Atk / −Def Spé)'],
    ['assidu', 'Assuré  (+Def / −Atk)'],
    ['malpoli', 'Malin  (+Def / −Atk Spé)'],
    ['sage', 'Malpoli  (+Def Spé / −Spd)'],
    ['modeste', 'Modeste  (+Atk Spé / −Atk)'],
    ['serieux', 'Sérieux  (neutre)'],
    ['inconnue', 'Hardi  (neutre)'],
    [undefined, 'Hardi  (neutre)'],
  ];
  for (const [cle, attendu] of cas) assert.strictEqual(libelle(cle), attendu, String(cle));
  const modeste = w.natureParCle('modest');
  egal([0, 1, 2, 3].map((i) => w.multNature(modeste, i)), [1, 0.9, 1, 1.1]);
  assert.strictEqual(w.multNature(w.natureParCle('hardy'), 1), 1);
});

test('held items are named as the games name them', () => {
  egal(w.OBJETS.map((o) => o.nom), [
    '— aucun —', 'Bandeau Choix', 'Lunettes Choix', 'Orbe Vie', 'Ceinture Pro', 'Objet de type', 'Balle Lumière',
    'Veste de Combat', 'Évoluroc',
  ]);
  // The keys every copy stores, and those an earlier version of this program wrote.
  const cas = [['mouchoir', 'Lunettes Choix'], ['baton', 'Balle Lumière'], ['lunettes', 'Lunettes Choix'],
    ['balle', 'Balle Lumière'], ['bandeau', 'Bandeau Choix'], ['', '— aucun —'], ['inconnu', null], [undefined, null]];
  for (const [cle, nom] of cas) {
    const objet = w.objetParCle(cle);
    assert.strictEqual(objet && objet.nom, nom, String(cle));
  }
  egal(w.OBJETS.map((o) => o.cle).filter((c) => c === 'mouchoir' || c === 'baton'), ['mouchoir', 'baton']);
});

test('effectiveness with the defender\'s ability', () => {
  const cas = [
    ['Plante sur Feu et Eau', [12, [10, 11], null], 1, []],
    ['Sol sur Vol', [5, [3], null], 0, []],
    ['Sol sur Lévitation', [5, [8, 4], 26], 0, ['Lévitation : immunisé']],
    ['Feu sur Peau Sèche', [10, [12], 87], 2.5, ['Peau Sèche ×1.25']],
    ['Eau sur Peau Sèche', [11, [12], 87], 0, ['Peau Sèche : immunisé']],
    ['Glace sur Isograisse', [15, [14], 47], 0.5, ['Isograisse ×0.5']],
    ['Électrik sur Garde Mystik', [13, [7, 8], 25], 0, ['Garde Mystik : immunisé']],
    ['Feu sur Garde Mystik', [10, [7, 8], 25], 2, []],
    ['Normal sur Garde Mystik', [1, [7, 8], 25], 0, []],
    ['type sans rangée', [99, [1], null], 1, []],
  ];
  for (const [nom, args, mult, notes] of cas) {
    egal(w.efficaciteSubie(...args), { mult, notes }, nom);
  }
  egal(w.efficaciteOffensive(12, [10, 11]).detail, [{ type: 10, facteur: 0.5 }, { type: 11, facteur: 2 }]);
  assert.strictEqual(w.efficaciteOffensive(8, [14], w.relationsDeLEre(1)).mult, 0, 'Spectre sur Psy en 1re génération');
});

test('on the ground unless Flying or Levitate', () => {
  egal([jeu(6), jeu(92), jeu(143), null].map(w.estAuSol), [false, false, true, true]);
  assert.strictEqual(w.estAuSol(jeu(92, { talent: null })), true, 'Levitate is what lifts a Ghost');
});

test('one roll truncates after every factor and never rounds a hit down to nothing', () => {
  const m = { crit: false, stab: 1.5, eff: 2, brulure: false, facteurs: [] };
  const jets = [];
  for (let r = 85; r <= 100; r++) jets.push(w.unJetDegats(37, r, m));
  egal(jets, [92, 92, 96, 96, 96, 98, 98, 102, 102, 102, 104, 104, 104, 108, 108, 110]);
  // Level 1, power 10, A 10 against D 300: base 2, every roll truncates to 0 and counts 1.
  for (const r of [85, 100]) {
    assert.strictEqual(w.unJetDegats(2, r, { crit: false, stab: 1, eff: 0.25, brulure: false, facteurs: [] }), 1);
    assert.strictEqual(w.unJetDegats(2, r, { crit: false, stab: 1, eff: 0, brulure: false, facteurs: [] }), 0);
  }
});

// Houndour's Dark Pulse on Spoink at level 50: A = D = 100, power 80,
// same-type bonus and double effectiveness: base damage 37.
const MALOSSE = () => jeu(228);
const SPOINK = () => jeu(325);

test('the damage range of one move, case by case', () => {
  const cas = [
    {
      nom: 'carte de base',
      att: MALOSSE(), def: SPOINK(), capacite: 399,
      attendu: { A: 100, D: 100, PV: 135, eff: 2, stab: 1.5, min: 92, max: 110, notes: ['STAB ×1,5'] },
    },
    {
      nom: 'coup critique',
      att: MALOSSE(), def: SPOINK(), capacite: 399, options: { critique: true },
      attendu: { crit: true, min: 138, max: 164 },
    },
    {
      nom: 'Orbe Vie',
      att: jeu(228, { objet: 'orbevie' }), def: SPOINK(), capacite: 399,
      attendu: { min: 119, max: 143, notes: ['STAB ×1,5', 'Orbe Vie ×1.3'] },
    },
    {
      nom: 'un critique ignore la baisse de l\'attaquant et la hausse du défenseur',
      att: jeu(228, { boosts: [0, 0, 0, -2, 0, 0] }), def: jeu(325, { boosts: [0, 0, 0, 0, 2, 0] }), capacite: 399,
      options: { critique: true },
      attendu: { A: 100, D: 100, min: 138, notes: ["critique : baisse d'Atk Spé ignorée", 'critique : hausse de Def Spé ignorée', 'STAB ×1,5'] },
    },
    {
      nom: 'un critique garde la hausse de l\'attaquant et la baisse du défenseur',
      att: jeu(228, { boosts: [0, 0, 0, 2, 0, 0] }), def: jeu(325, { boosts: [0, 0, 0, 0, -2, 0] }), capacite: 399,
      options: { critique: true },
      attendu: { A: 200, D: 50, notes: ['Atk Spé +2 (×2)', 'STAB ×1,5'] },
    },
    {
      nom: 'Coque Armure empêche le critique',
      att: MALOSSE(), def: jeu(325, { talent: 75 }), capacite: 399, options: { critique: true },
      attendu: { crit: false, min: 92, notes: ['Coque Armure : critique impossible', 'STAB ×1,5'] },
    },
    {
      nom: 'Sol sur un Vol : aucun effet, et le Champ Herbu ne s\'en mêle pas',
      att: jeu(50), def: jeu(6), capacite: 89, options: { terrain: 'herbu' },
      attendu: { eff: 0, min: 0, max: 0, puissance: 100, notes: [] },
    },
    {
      nom: 'Sol sur Lévitation',
      att: jeu(50), def: jeu(92), capacite: 89,
      attendu: { eff: 0, min: 0, max: 0, notes: ['Lévitation : immunisé'] },
    },
    {
      nom: 'Champ Herbu adoucit Séisme sur un Pokémon au sol',
      att: jeu(50), def: jeu(143), capacite: 89, options: { terrain: 'herbu' },
      attendu: { puissance: 50, notes: ['Champ Herbu : attaque du sol ×0,5', 'STAB ×1,5'] },
    },
    {
      nom: 'Champ Électrifié sous un attaquant au sol',
      att: jeu(25), def: jeu(143), capacite: 85, options: { terrain: 'electrifie' },
      attendu: { puissance: 117, notes: ['Champ Électrifié ×1.3', 'STAB ×1,5'] },
    },
    {
      nom: 'Champ Brumeux, défenseur au sol puis en l\'air',
      att: jeu(6), def: jeu(143), capacite: 406, options: { terrain: 'brumeux' },
      attendu: { notes: ['Champ Brumeux ×0.5'] },
    },
    {
      nom: 'Champ Brumeux sans effet sur un Vol',
      att: jeu(143), def: jeu(6), capacite: 406, options: { terrain: 'brumeux' },
      attendu: { notes: [] },
    },
    {
      nom: 'Technicien et objet de type sur une petite attaque',
      att: jeu(143, { talent: 101, objet: 'typeboost' }), def: SPOINK(), capacite: 33,
      attendu: { puissance: 72, notes: ['Technicien ×1,5', 'Objet de type ×1.2', 'STAB ×1,5'] },
    },
    {
      nom: 'Soleil sur le Feu, avec la Ceinture Pro sur un super efficace',
      att: jeu(6, { objet: 'ceinture' }), def: jeu(361), capacite: 53, options: { meteo: 'soleil' },
      attendu: { eff: 2, notes: ['STAB ×1,5', 'Soleil ×1,5', 'Ceinture Pro ×1.2'] },
    },
    {
      nom: 'Pluie sur le Feu',
      att: jeu(6), def: jeu(143), capacite: 53, options: { meteo: 'pluie' },
      attendu: { notes: ['STAB ×1,5', 'Pluie ×0,5'] },
    },
    {
      nom: 'Isograisse, Solide Roc et Multiécaille côté défenseur',
      att: jeu(6), def: jeu(361, { talent: 116 }), capacite: 53,
      attendu: { notes: ['STAB ×1,5', 'Solide Roc ×0.75'] },
    },
    {
      nom: 'Multiécaille, toujours à pleins PV',
      att: jeu(6), def: jeu(143, { talent: 136 }), capacite: 53,
      attendu: { notes: ['STAB ×1,5', 'Multiécaille ×0.5 (à pleins PV)'] },
    },
    {
      nom: 'Isograisse sur le Feu',
      att: jeu(6), def: SPOINK(), capacite: 53,
      attendu: { eff: 0.5, notes: ['Isograisse ×0.5', 'STAB ×1,5'] },
    },
    {
      nom: 'Tempête de sable : Def Spé d\'un Roche ×1,5',
      att: jeu(6), def: jeu(95), capacite: 57, options: { meteo: 'sable' },
      attendu: { D: 97 },
    },
    {
      nom: 'Neige : Def d\'un Glace ×1,5',
      att: jeu(143), def: jeu(361), capacite: 33, options: { meteo: 'neige' },
      attendu: { D: 105 },
    },
    {
      nom: 'Veste de Combat et Évoluroc',
      att: jeu(6), def: jeu(143, { objet: 'veste' }), capacite: 53,
      attendu: { D: 195 },
    },
    {
      nom: 'Évoluroc sur la Défense',
      att: jeu(143), def: jeu(325, { objet: 'evoluroc' }), capacite: 33,
      attendu: { D: 82 },
    },
    {
      nom: 'Bandeau Choix sur une attaque physique, Force Pure',
      att: jeu(143, { objet: 'bandeau', talent: 74 }), def: SPOINK(), capacite: 33,
      attendu: { A: 390, notes: ['Force Pure ×2', 'Bandeau Choix ×1.5', 'STAB ×1,5'] },
    },
    {
      nom: 'Lunettes Choix sur une attaque spéciale, pas Force Pure',
      att: jeu(228, { objet: 'mouchoir', talent: 74 }), def: SPOINK(), capacite: 399,
      attendu: { A: 150, notes: ['Lunettes Choix ×1.5', 'STAB ×1,5'] },
    },
    {
      nom: 'Balle Lumière pour Pikachu seulement',
      att: jeu(25, { objet: 'baton' }), def: jeu(143), capacite: 85,
      attendu: { A: 140, notes: ['Balle Lumière ×2', 'STAB ×1,5'] },
    },
    {
      nom: 'Balle Lumière sans effet sur un autre',
      att: jeu(228, { objet: 'baton' }), def: SPOINK(), capacite: 399,
      attendu: { A: 100 },
    },
    {
      nom: 'Adaptabilité',
      att: jeu(228, { talent: 91 }), def: SPOINK(), capacite: 399,
      attendu: { stab: 2, notes: ['Adaptabilité STAB ×2'] },
    },
    {
      nom: 'attaquant brûlé, attaque physique',
      att: jeu(66, { talent: 99 }), def: jeu(143), capacite: 33, options: { brulure: true },
      attendu: { brulure: true, A: 100, notes: [] },
    },
    {
      nom: 'attaquant brûlé avec Cran',
      att: jeu(66), def: jeu(143), capacite: 33, options: { brulure: true },
      attendu: { brulure: false, A: 150, notes: ['Cran ×1.5', 'Cran : pas de malus de brûlure'] },
    },
    {
      nom: 'attaquant brûlé, attaque spéciale',
      att: MALOSSE(), def: SPOINK(), capacite: 399, options: { brulure: true },
      attendu: { brulure: false, min: 92 },
    },
    {
      nom: 'trois coups',
      att: MALOSSE(), def: SPOINK(), capacite: 399, options: { coups: 3 },
      attendu: { coups: 3, min: 276, max: 330, notes: ['STAB ×1,5', '3 coups'] },
    },
    {
      nom: 'Garde Mystik laisse passer le super efficace, et Munja a 1 PV',
      att: jeu(6), def: jeu(292), capacite: 53,
      attendu: { PV: 1, eff: 2 },
    },
  ];
  for (const c of cas) {
    const r = w.analyseDegats(c.att, c.def, c.capacite, RESERVE, c.options);
    assert.ok(r, c.nom);
    egal(Object.fromEntries(Object.keys(c.attendu).map((k) => [k, r[k]])), c.attendu, c.nom);
  }
});

test('burn halves every roll of a physical move', () => {
  const machoc = jeu(66, { talent: 99 });
  const sain = w.analyseDegats(machoc, jeu(143), 33, RESERVE, {});
  const brule = w.analyseDegats(machoc, jeu(143), 33, RESERVE, { brulure: true });
  egal(brule.jets, [...sain.jets].map((d) => Math.max(1, Math.floor(d / 2))));
});

test('fixed damage skips the formula', () => {
  // 101 and 100 HP for Pikachu at level 50 with HP IVs of 12 and 10.
  const pikachu = (iv) => jeu(25, { ivs: avec([31, 31, 31, 31, 31, 31], 0, iv) });
  const cas = [
    ['Croc Fatal sur 101 PV', jeu(143), pikachu(12), 162, {}, { PV: 101, min: 50, max: 50, notes: ['Retire la moitié des PV du défenseur'] }],
    ['Draco-Rage en trois coups sur 100 PV', jeu(6), pikachu(10), 82, { coups: 3 }, { PV: 100, min: 120, max: 120, A: null, notes: ['Inflige toujours 40 PV'] }],
    ['Frappe Atlas : le niveau de l\'attaquant', jeu(66, { niveau: 37 }), jeu(143), 69, { critique: true }, { min: 37, max: 37, crit: false }],
    ['Frappe Atlas plafonnée aux PV', jeu(66, { niveau: 100 }), pikachu(10), 69, {}, { min: 100, max: 100 }],
    ['Guillotine sur un Spectre', jeu(143), jeu(92), 12, {}, { eff: 0, min: 0, max: 0, notes: ['Aucun effet sur ce type'] }],
    ['Guillotine : les PV du défenseur', jeu(143), jeu(6), 12, {}, { min: 153, max: 153, notes: ['K.O. en un coup, si ça touche'] }],
    ['Draco-Rage sur Garde Mystik', jeu(6), jeu(292), 82, {}, { eff: 0, min: 0, notes: ['Garde Mystik : immunisé'] }],
  ];
  for (const [nom, att, def, capacite, options, attendu] of cas) {
    const r = w.analyseDegats(att, def, capacite, RESERVE, options);
    assert.ok(r && r.fixe, nom);
    egal(Object.fromEntries(Object.keys(attendu).map((k) => [k, r[k]])), attendu, nom);
  }
});

test('no result without the move, its power or base stats', () => {
  assert.strictEqual(w.analyseDegats(MALOSSE(), SPOINK(), 9999, RESERVE, {}), null, 'move not in the reserve');
  assert.strictEqual(w.analyseDegats(MALOSSE(), SPOINK(), 399, null, {}), null, 'no reserve');
  assert.strictEqual(w.analyseDegats(MALOSSE(), jeu(999), 399, RESERVE, {}), null, 'no base stats');
  // Endeavor depends on the HP the attacker has left, which a set does not carry.
  assert.strictEqual(w.analyseDegats(MALOSSE(), SPOINK(), 283, RESERVE, {}), null);
  assert.strictEqual(w.DEGATS_FIXES[283], undefined);
});

test('the generator writes the natures and item names from the public tables', () => {
  const dossier = fs.mkdtempSync(path.join(os.tmpdir(), 'hd-combat-'));
  test.after(() => fs.rmSync(dossier, { recursive: true, force: true }));
  const fixtures = path.join(__dirname, 'fixtures', 'combat-csv');
  const combat = path.join(dossier, 'combat.js');
  const vierge = lirePage('js/combat.js').replace(/(\/\/ <donnees-de-combat>\n)[\s\S]*?( *\/\/ <\/donnees-de-combat>\n)/, '$1$2');
  fs.writeFileSync(combat, vierge);
  genererDonneesDeCombat(fixtures, dossier);
  const genere = fs.readFileSync(combat, 'utf8');
  assert.strictEqual(genere, lirePage('js/combat.js'), 'the committed table is what the public tables give');
  genererDonneesDeCombat(fixtures, dossier);
  assert.strictEqual(fs.readFileSync(combat, 'utf8'), genere, 'a second run changes nothing');

  // A table that lacks a French name stops the generator with a clear message.
  const incomplet = fs.mkdtempSync(path.join(os.tmpdir(), 'hd-combat-csv-'));
  test.after(() => fs.rmSync(incomplet, { recursive: true, force: true }));
  for (const f of fs.readdirSync(fixtures)) fs.copyFileSync(path.join(fixtures, f), path.join(incomplet, f));
  const noms = fs.readFileSync(path.join(incomplet, 'nature_names.csv'), 'utf8').split('\n').filter((l) => l !== '3,5,Modeste');
  fs.writeFileSync(path.join(incomplet, 'nature_names.csv'), noms.join('\n'));
  assert.throws(() => genererDonneesDeCombat(incomplet, dossier), (e) => e instanceof ErreurDonnees && /nom français pour la nature modest/.test(e.message));
  assert.strictEqual(fs.readFileSync(combat, 'utf8'), genere, 'nothing half-written');
  fs.writeFileSync(combat, '// rien\n');
  assert.throws(() => genererDonneesDeCombat(fixtures, dossier), /combat.js n'a pas de place pour les natures/);
  assert.strictEqual(genererDonneesDeCombat(fixtures, path.join(dossier, 'absent')), null, 'a folder without the module');
  assert.ok(fs.existsSync(path.join(PAGE, 'js', 'combat.js')));
});
