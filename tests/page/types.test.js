'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

const DOCUMENT = '<!DOCTYPE html><html><head></head><body><div id="ficheAffinites"></div>' +
  '<script src="js/donnees-embarquees.js"></script></body></html>';

function page() {
  const p = chargerPage({ html: DOCUMENT, scripts: scriptsDeLaPage(['donnees', 'noyau', 'fiche']) });
  // The open tab, as the dex declares it.
  p.evaluer('var currentTab = "home";');
  return p;
}
const p = page();
const affinites = (ids, ere) => JSON.parse(p.evaluer(`JSON.stringify(affinitesDe(${JSON.stringify(ids)}, ${ere}))`));
const groupeDe = (groupes, type) => Object.keys(groupes).find((m) => groupes[m].includes(type));

const NORMAL = 1, COMBAT = 2, VOL = 3, POISON = 4, SOL = 5, ROCHE = 6, INSECTE = 7, SPECTRE = 8, ACIER = 9;
const FEU = 10, ELECTRIK = 13, PSY = 14, GLACE = 15, DRAGON = 16, TENEBRES = 17, FEE = 18;

test('affinitesDe follows the chart of the era', () => {
  // [defending types, era, attacking type, expected multiplier]
  const cas = [
    [[VOL, DRAGON], 6, GLACE, '4'],
    [[VOL, DRAGON], 6, ELECTRIK, '1'],
    [[VOL, DRAGON], 6, SOL, '0'],
    [[VOL, INSECTE], 6, ROCHE, '4'],
    [[PSY], 1, SPECTRE, '0'],
    [[PSY], 6, SPECTRE, '2'],
    [[POISON], 1, INSECTE, '2'],
    [[INSECTE], 1, POISON, '2'],
    [[INSECTE], 6, POISON, '1'],
    [[ACIER], 2, SPECTRE, '0.5'],
    [[ACIER], 2, TENEBRES, '0.5'],
    [[ACIER], 6, SPECTRE, '1'],
    [[FEU], 1, GLACE, '1'],
    [[FEU], 6, GLACE, '0.5'],
    [[DRAGON], 5, FEE, undefined],
    [[NORMAL, FEE], 1, DRAGON, '1'],
    [[NORMAL, FEE], 1, COMBAT, '2'],
    [[NORMAL, FEE], 6, DRAGON, '0'],
  ];
  for (const [ids, ere, attaque, attendu] of cas) {
    assert.strictEqual(groupeDe(affinites(ids, ere), attaque), attendu, `${attaque} → ${ids} in era ${ere}`);
  }
  assert.deepStrictEqual(affinites([VOL, DRAGON]), affinites([VOL, DRAGON], 6), 'era 6 by default');
});

test('every type of the era is accounted for, and none that came later', () => {
  for (const [ere, nombre, absents] of [[1, 15, [ACIER, TENEBRES, FEE]], [2, 17, [FEE]], [6, 18, []]]) {
    const groupes = affinites([NORMAL], ere);
    const tous = Object.values(groupes).flat();
    assert.strictEqual(tous.length, nombre, `era ${ere}`);
    assert.strictEqual(new Set(tous).size, nombre, `era ${ere}: each once`);
    for (const t of absents) assert.ok(!tous.includes(t), `era ${ere}: type ${t}`);
    const relations = JSON.parse(p.evaluer(`JSON.stringify(relationsDeLEre(${ere}))`));
    const defenseurs = Object.values(relations).flatMap((r) => [...r.double, ...r.moitie, ...r.nul]);
    for (const t of absents) assert.ok(!defenseurs.includes(t), `era ${ere}: no row names type ${t}`);
  }
  assert.strictEqual(p.evaluer('relationsDeLEre(6)'), p.evaluer('TYPE_RELATIONS'));
  assert.strictEqual(p.evaluer('ereDesTypes("rby")'), 1);
  assert.strictEqual(p.evaluer('ereDesTypes("b2w2")'), 2);
  for (const cle of ['xy', 'home', 'national', 'cobblemon', 'inconnu']) {
    assert.strictEqual(p.evaluer(`ereDesTypes(${JSON.stringify(cle)})`), 6, cle);
  }
});

function dessiner(onglet, ids) {
  p.evaluer(`currentTab = ${JSON.stringify(onglet)}; dessinerAffinites(${JSON.stringify(ids)});`);
  const bloc = p.document.getElementById('ficheAffinites');
  const lignes = [...bloc.querySelectorAll('.affinite')].map((l) => ({
    classe: l.className,
    mult: l.querySelector('.affinite-mult').textContent,
    aide: l.querySelector('.affinite-mult').title,
    types: [...l.querySelectorAll('.affinite-types > *')].map((c) => c.title || c.textContent),
  }));
  const note = bloc.querySelector('.affinites-epoque');
  const vide = bloc.querySelector('.fiche-vide');
  return { lignes, note: note && note.textContent, vide: vide && vide.textContent };
}

test('the weaknesses block shows the era of the open tab and says so', () => {
  const rby = dessiner('rby', [PSY]);
  assert.strictEqual(rby.note, 'Table de la première génération : ni Acier, ni Ténèbres, ni Fée.');
  const tous = rby.lignes.flatMap((l) => l.types);
  for (const absent of ['Acier', 'Ténèbres', 'Fée']) assert.ok(!tous.includes(absent), absent);
  assert.deepStrictEqual(rby.lignes.find((l) => l.mult === '×0').types, ['Spectre']);
  assert.strictEqual(rby.lignes.at(-1).classe, 'affinite neutre', 'the neutral row comes last');

  const gsc = dessiner('gsc', [ACIER]);
  assert.strictEqual(gsc.note, 'Table des générations 2 à 5 : la Fée n\'existe pas encore.');
  assert.ok(!gsc.lignes.flatMap((l) => l.types).includes('Fée'));
  assert.ok(['Spectre', 'Ténèbres'].every((t) => gsc.lignes.find((l) => l.mult === '×0.5').types.includes(t)));

  for (const onglet of ['home', 'cobblemon', 'xy']) {
    const actuel = dessiner(onglet, [VOL, DRAGON]);
    assert.strictEqual(actuel.note, null, onglet);
    assert.deepStrictEqual(actuel.lignes.map((l) => l.mult), ['×4', '×2', '×0.5', '×0.25', '×0', '×1'], onglet);
    assert.deepStrictEqual(actuel.lignes[0], {
      classe: 'affinite tres-faible', mult: '×4', aide: 'Dégâts quadruplés', types: ['Glace'],
    });
  }
});

test('the weaknesses block refuses to guess', () => {
  assert.strictEqual(dessiner('rby', [FEE]).vide,
    'Son type d\'aujourd\'hui n\'existait pas dans ce jeu — il en avait un autre, que le relevé ne connaît pas. Ses faiblesses d\'époque ne peuvent pas être calculées.');
  for (const ids of [[], null, [99]]) {
    const r = dessiner('home', ids);
    assert.strictEqual(r.vide, 'Types inconnus : les faiblesses ne peuvent pas être calculées.', JSON.stringify(ids));
    assert.strictEqual(r.lignes.length, 0);
  }
  const jigglypuff = dessiner('rby', [NORMAL, FEE]);
  assert.deepStrictEqual(jigglypuff.lignes.find((l) => l.mult === '×2').types, ['Combat']);
  assert.deepStrictEqual(jigglypuff.lignes.find((l) => l.mult === '×0').types, ['Spectre']);
});

test('a type chip is its logo, and turns into the coloured text chip when the logo is missing', () => {
  const boite = p.document.createElement('div');
  p.document.body.appendChild(boite);
  p.window.boite = boite;
  p.evaluer('boite.appendChild(puceType(8)); boite.appendChild(puceType(42));');
  const [logo, inconnu] = boite.children;
  assert.strictEqual(logo.tagName, 'IMG');
  assert.strictEqual(logo.className, 'type-img');
  assert.strictEqual(logo.getAttribute('src'), 'types/spectre.png');
  assert.strictEqual(logo.alt, 'Spectre');
  assert.strictEqual(logo.title, 'Spectre');
  assert.notStrictEqual(logo.getAttribute('loading'), 'lazy');
  assert.strictEqual(inconnu.className, 'type-chip');
  assert.strictEqual(inconnu.textContent, 'Type 42');
  assert.strictEqual(inconnu.style.background, 'rgb(102, 102, 102)');

  logo.dispatchEvent(new p.window.Event('error'));
  const remplace = boite.children[0];
  assert.strictEqual(remplace.className, 'type-chip');
  assert.strictEqual(remplace.textContent, 'Spectre');
  assert.strictEqual(remplace.style.background, 'rgb(82, 105, 172)');
  assert.strictEqual(boite.children.length, 2, 'no hole and nothing added');

  const seul = p.evaluer('puceType(10)');
  seul.dispatchEvent(new p.window.Event('error'));
  assert.strictEqual(seul.tagName, 'IMG', 'a chip already taken out of the page stays as it is');
});
