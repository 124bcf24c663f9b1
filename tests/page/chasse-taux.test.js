'use strict';
// The odds model and the calculator's figures: every shiny rate the page
// shows comes from these functions.
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage } = require('./harness');

const page = chargerPage({ scripts: ['js/donnees.js', 'js/noyau.js', 'js/chasse.js', 'js/calculateur.js'] });
const calcul = (code) => page.evaluer(code);

// [what, expression, expected]; numbers are compared to 1e-9.
const CAS = [
  ['no game has no base rate', 'tauxDeBase("")', null],
  ['Red/Blue has no shinies', 'tauxDeBase("rby")', null],
  ['Yellow has no shinies', 'tauxDeBase("jaune")', null],
  ['Cobblemon keeps the mod default', 'tauxDeBase("cobblemon")', 8192],
  ['an old game', 'tauxDeBase("hgss")', 8192],
  ['Black 2/White 2 is still old', 'tauxDeBase("b2w2")', 8192],
  ['Legends Z-A is modern', 'tauxDeBase("za")', 4096],
  ['the HOME collection', 'tauxDeBase("national")', 4096],
  ['an unlisted key', 'tauxDeBase("demain")', 4096],
  ['Masuda in Black 2/White 2', 'Math.round(tauxDeChasse("masuda", "b2w2", []))', 1365],
  ['Masuda in Black 2/White 2 is 8192 / 6', 'tauxDeChasse("masuda", "b2w2", [])', 8192 / 6],
  ['Masuda in Scarlet/Violet', 'tauxDeChasse("masuda", "sv", [])', 4096 / 6],
  ['Masuda with the charm in Scarlet/Violet', 'tauxDeChasse("masuda", "sv", ["charme"])', 512],
  ['Mass outbreak in Legends Arceus', 'tauxDeChasse("apparition", "pla", [])', 4096 / 26],
  ['Mass outbreak with the charm and research', 'tauxDeChasse("apparition", "pla", ["charme", "recherche"])', 128],
  // A massive outbreak adds 12 rolls, not the ordinary outbreak's 25.
  ['Massive mass outbreak alone', 'tauxDeChasse("megapparition", "pla", [])', 4096 / 13],
  ['Massive mass outbreak shown 1/315', 'Math.round(tauxDeChasse("megapparition", "pla", []))', 315],
  ['Massive mass outbreak with the charm and the perfect page', 'Math.round(tauxDeChasse("megapparition", "pla", ["charme", "recherche"]))', 216],
  ['Massive mass outbreak with the charm', 'tiragesDeChasse("megapparition", ["charme"], "pla")', 16],
  ['Massive mass outbreak with the perfect page', 'tiragesDeChasse("megapparition", ["recherche"], "pla")', 16],
  ['the charm and research alone in Legends Arceus', 'Math.round(tauxDeChasse("rencontre", "pla", ["charme", "recherche"]))', 585],
  ['the perfect page alone in Legends Arceus', 'tauxDeChasse("rencontre", "pla", ["recherche"])', 1024],
  // Generation 4 gives Masuda 4 extra rolls, generation 5 five.
  ['Masuda in Diamond/Pearl', 'tauxDeChasse("masuda", "dp", [])', 8192 / 5],
  ['Masuda in Platinum shown 1/1638', 'Math.round(tauxDeChasse("masuda", "pt", []))', 1638],
  ['Masuda in HeartGold/SoulSilver', 'tauxDeChasse("masuda", "hgss", [])', 8192 / 5],
  ['no charm in generation 4, even saved with a hunt', 'tauxDeChasse("masuda", "hgss", ["charme"])', 8192 / 5],
  ['Masuda in Black/White', 'tauxDeChasse("masuda", "bw", [])', 8192 / 6],
  ['Masuda with the charm in Black 2/White 2', 'tauxDeChasse("masuda", "b2w2", ["charme"])', 1024],
  ['Masuda with the charm in Brilliant Diamond', 'tauxDeChasse("masuda", "bdsp", ["charme"])', 512],
  // A chain adds rolls like any method: the charm counts on top of it.
  ['Combo Capture of 31 with a lure', 'tauxDeChasse("chaine", "letsgo", [])', 4096 / 13],
  ['Combo Capture with the charm', 'Math.round(tauxDeChasse("chaine", "letsgo", ["charme"]))', 273],
  ['the charm alone in Let\'s Go', 'tauxDeChasse("rencontre", "letsgo", ["charme"])', 4096 / 3],
  ['Chain fishing shown 1/100', 'Math.round(tauxDeChasse("peche", "xy", []))', 100],
  ['Chain fishing with the charm', 'Math.round(tauxDeChasse("peche", "xy", ["charme"]))', 95],
  ['Mass outbreak in Scarlet/Violet adds two rolls', 'tauxDeChasse("apparition", "sv", [])', 4096 / 3],
  ['the charm adds 3 rolls in Legends Arceus', 'tiragesDeChasse("rencontre", ["charme"], "pla")', 4],
  ['the charm adds 2 rolls elsewhere', 'tiragesDeChasse("rencontre", ["charme"], "swsh")', 3],
  ['a sandwich adds nothing in Legends Arceus', 'tiragesDeChasse("rencontre", ["sandwich"], "pla")', 1],
  ['unknown bonuses and a missing list add nothing', 'tiragesDeChasse("rencontre", ["x"], "sv") + tiragesDeChasse("rencontre", undefined, "sv")', 2],
  ['an own rate ignores bonuses and base', 'tauxDeChasse("fossile", "cobblemon", ["charme"])', 100],
  ['an unknown method counts as another method', 'tauxDeChasse("inconnue", "sv", ["sandwich"])', 1024],
  ['no rate without shinies', 'tauxDeChasse("rencontre", "rby", [])', null],
  ['no encounter, no chance', 'probabiliteCumulee(0, 4096)', 0],
  ['no rate, no chance', 'probabiliteCumulee(100, null)', 0],
  ['as many encounters as the rate', 'probabiliteCumulee(4096, 4096)', 1 - (1 - 1 / 4096) ** 4096],
  ['50 % at 1/4096', 'calcRencontresPour(0.5, 4096)', 2839],
  ['90 % at 1/4096', 'calcRencontresPour(0.9, 4096)', 9431],
  ['99 % at 1/4096', 'calcRencontresPour(0.99, 4096)', 18861],
  ['50 % at 1/8192', 'calcRencontresPour(0.5, 8192)', 5678],
  ['90 % at 1/8192', 'calcRencontresPour(0.9, 8192)', 18862],
  ['99 % at 1/8192', 'calcRencontresPour(0.99, 8192)', 37724],
  ['50, 90 and 99 % at 1/315', '[0.5, 0.9, 0.99].map((p) => calcRencontresPour(p, 315)).join()', '218,725,1449'],
  ['no rate, no count', 'calcRencontresPour(0.5, null)', null],
  ['groups of three by a narrow no-break space', 'calcNombre(4096) + "|" + calcNombre(12345) + "|" + calcNombre(999)', '4\u202f096|12\u202f345|999'],
  ['the step follows the order of magnitude', '[99, 100, 999, 1000, 9999, 10000].map(calcPas).join()', '10,50,50,500,500,1000'],
  ['the sum of rolls of a situation', 'JSON.stringify(calcDecomposition("apparition", "sv", ["sandwich", "charme"]))',
    '[{"quoi":"De base","combien":1},{"quoi":"Apparition massive","combien":2},{"quoi":"Sandwich Éclat (niveau 3)","combien":3},{"quoi":"Charme Chroma","combien":2}]'],
  // A sandwich draws wild Pokémon: it does nothing for an egg, even saved with a hunt.
  ['Masuda with a sandwich in Scarlet/Violet', 'tauxDeChasse("masuda", "sv", ["sandwich", "charme"])', 512],
  ['ordinary breeding with a sandwich', 'tiragesDeChasse("reproduction", ["sandwich"], "sv")', 1],
  ['an egg\'s sum leaves the sandwich out', 'calcDecomposition("masuda", "sv", ["sandwich"]).map((t) => t.quoi).join()', 'De base,Méthode Masuda'],
  ['a wild encounter with the sandwich and the charm', 'tauxDeChasse("rencontre", "sv", ["sandwich", "charme"])', 4096 / 6],
  ['an own rate has no sum', 'calcDecomposition("miel", "cobblemon", ["charme"])', null],
  ['a chain and the charm', 'JSON.stringify(calcDecomposition("chaine", "letsgo", ["charme"]))',
    '[{"quoi":"De base","combien":1},{"quoi":"Combo Capture","combien":12},{"quoi":"Charme Chroma","combien":2}]'],
];

test('rates, rolls and chances from one table', () => {
  for (const [quoi, code, attendu] of CAS) {
    const obtenu = calcul(code);
    if (typeof attendu === 'number') assert.ok(Math.abs(obtenu - attendu) < 1e-9, `${quoi}: ${obtenu} ≠ ${attendu}`);
    else assert.strictEqual(obtenu, attendu, quoi);
  }
  assert.ok(Math.abs(calcul('probabiliteCumulee(4096, 4096)') - 0.632) < 0.001);
});

test('the methods and bonuses each game offers, in menu order', () => {
  const OFFRES = {
    rby: [[], []],
    cristal: [['rencontre', 'autre'], []],
    b2w2: [['rencontre', 'masuda', 'reproduction', 'autre'], ['charme']],
    xy: [['rencontre', 'masuda', 'reproduction', 'peche', 'autre'], ['charme']],
    letsgo: [['rencontre', 'chaine', 'autre'], ['charme']],
    pla: [['rencontre', 'apparition', 'megapparition', 'distorsion', 'autre'], ['charme', 'recherche']],
    sv: [['rencontre', 'apparition', 'masuda', 'reproduction', 'autre'], ['charme', 'sandwich']],
    cobblemon: [['rencontre', 'fossile', 'miel', 'autre'], []],
  };
  for (const [jeu, [methodes, bonus]] of Object.entries(OFFRES)) {
    assert.deepStrictEqual([...calcul(`methodesPour("${jeu}")`)], methodes, jeu);
    assert.deepStrictEqual([...calcul(`bonusPour("${jeu}")`)], bonus, jeu);
  }
  // Per method: the bonuses that act on it; a method with its own rate takes none.
  const PAR_METHODE = {
    sv: { rencontre: ['charme', 'sandwich'], apparition: ['charme', 'sandwich'], masuda: ['charme'], reproduction: ['charme'],
      autre: ['charme', 'sandwich'] },
    pla: { rencontre: ['charme', 'recherche'], megapparition: ['charme', 'recherche'], distorsion: [] },
    xy: { masuda: ['charme'], peche: ['charme'] },
    cobblemon: { fossile: [], rencontre: [] },
    hgss: { masuda: [] },
  };
  for (const [jeu, methodes] of Object.entries(PAR_METHODE)) {
    for (const [methode, bonus] of Object.entries(methodes)) {
      assert.deepStrictEqual([...calcul(`bonusPour("${jeu}", "${methode}")`)], bonus, `${jeu} ${methode}`);
    }
  }
  // Every game and method: a bonus offered adds its rolls, one not offered adds none.
  for (const jeu of calcul('jeuxChassables().map((g) => g.key)')) {
    for (const methode of calcul(`methodesPour("${jeu}")`)) {
      const offerts = calcul(`bonusPour("${jeu}", "${methode}")`);
      for (const cle of calcul('Object.keys(BONUS)')) {
        const ajout = calcul(`tiragesDeChasse("${methode}", ["${cle}"], "${jeu}") - tiragesDeChasse("${methode}", [], "${jeu}")`);
        const attendu = offerts.includes(cle) ? calcul(`tiragesDe(BONUS.${cle}, "${jeu}")`) : 0;
        assert.strictEqual(ajout, attendu, `${jeu} ${methode} ${cle}`);
      }
    }
  }
  const chassables = calcul('jeuxChassables().map((g) => g.key)');
  assert.strictEqual(chassables.length, calcul('GAMES.length') - 2);
  assert.ok(!chassables.includes('rby') && !chassables.includes('jaune'));
});

test('saved hunts of the older method table are translated in place', () => {
  const CAS_MIGRATION = [
    [{ methode: 'masuda-charme', bonus: ['sandwich'], compteur: 9 }, { methode: 'masuda', bonus: ['charme'], compteur: 9 }],
    [{ methode: 'pleine', bonus: ['charme'] }, { methode: 'rencontre', bonus: [] }],
    [{ methode: 'sandwich' }, { methode: 'rencontre', bonus: ['sandwich'] }],
    [{ methode: 'rencontre' }, { methode: 'rencontre', bonus: [] }],
    [{ methode: 'bizarre', bonus: 'charme' }, { methode: 'bizarre', bonus: [] }],
  ];
  for (const [avant, apres] of CAS_MIGRATION) {
    const migre = calcul(`(() => { const c = ${JSON.stringify(avant)}; return [c, migrerChasse(c)]; })()`);
    assert.strictEqual(migre[0], migre[1], 'the same record');
    assert.deepStrictEqual(JSON.parse(JSON.stringify(migre[1])), apres);
  }
});
