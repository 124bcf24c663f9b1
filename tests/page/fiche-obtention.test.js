'use strict';
// Where to get it: the recorded encounters by version, the surveyed
// locations with species turned into buttons, and the Cobblemon spawn lines.
const test = require('node:test');
const assert = require('node:assert');
const { pageDeFiche } = require('./page-fiche');

const BULBIZARRE = 1, PIKACHU = 25, RAICHU = 26, ALAKAZAM = 65, EVOLI = 133, NOCTALI = 197, COSMOG = 789;

const groupes = (p) => [...p.$('ficheObtention').querySelectorAll('.obt-groupe')];
const titres = (p) => p.textes('ficheObtention', '.obt-jeu-titre');

test('Red/Blue keeps its own versions: the gift of Pallet Town says who gives it, when and at what level', async () => {
  const p = pageDeFiche({ onglet: 'rby', modules: [] });
  await p.ouvrir(BULBIZARRE, 1);
  const lignes = [...p.$('ficheObtention').querySelectorAll('.obt-groupe .obt-ligne')];
  assert.deepStrictEqual(lignes.map((l) => l.textContent), [
    'Bourg PaletteOffert par le Prof. Chen  au début de l\'aventure · niv. 5',
    'Bourg PaletteOffert par le Prof. Chen  au début de l\'aventure · niv. 5',
  ], 'Red and Blue only: no Japanese edition, no later game');
  assert.deepStrictEqual(titres(p), ['Rouge1', 'Bleu1'], 'two versions, each headed with its count');
  assert.deepStrictEqual(p.textes('ficheObtentionNav', '.raccourci'), ['Rouge1', 'Bleu1']);

  p.evaluer('currentTab = "jaune"');
  await p.ouvrir(PIKACHU, 1);
  assert.deepStrictEqual(titres(p), [], 'one version: no header');
  assert.strictEqual(p.texte('ficheObtentionNav'), '', 'and no shortcut bar');
  assert.deepStrictEqual(p.textes('ficheObtention', '.obt-ligne'),
    ['Bourg PaletteOffert par le Prof. Chen  au début de l\'aventure · niv. 5'], 'Yellow\'s starter');
  p.evaluer('currentTab = "home"');
  await p.ouvrir(PIKACHU, 1);
  const tous = p.textes('ficheObtention', '.obt-detail');
  assert.ok(p.evaluer('rencontresDeFiche(ficheEmbarquee(previewEntry)).some((r) => r[5] === 100)'));
  assert.ok(!tous.some((d) => d.includes('100 %')), 'a single-slot rate of 100 says nothing and is not shown');
  assert.ok(tous.some((d) => / · fréquence 15 %$/.test(d)));
  assert.ok(titres(p).length > 10);
});

test('a record\'s encounters read the same from its text as from its rows', () => {
  const p = pageDeFiche({ modules: [] });
  const cas = [
    ['1,86,18,5,5,100;2,86,18,,,100', [[1, 86, 18, 5, 5, 100], [2, 86, 18, null, null, 100]]],
    ['33,913,57,56,56,100', [[33, 913, 57, 56, 56, 100]]],
    [[[1, 86, 18, null, 5, 30]], [[1, 86, 18, null, 5, 30]]],
    ['', []],
    [[], []],
    [null, []],
    [undefined, []],
  ];
  const lire = (fiche) => JSON.parse(p.evaluer(`JSON.stringify(rencontresDeFiche(${fiche}))`));
  for (const [obt, lignes] of cas) {
    assert.deepStrictEqual(lire(`{ obt: ${JSON.stringify(obt) ?? 'undefined'} }`), lignes, String(obt));
  }
  assert.deepStrictEqual(lire('{}'), []);
  assert.deepStrictEqual(lire('null'), []);
});

test('the survey follows the recorded rows, game by game at home and alone on a game tab', async () => {
  const p = pageDeFiche({ modules: ['lieux'] });
  await p.ouvrir(BULBIZARRE);
  const releve = p.$('ficheObtention').querySelector('.obt-groupe.obt-releve');
  assert.strictEqual(releve.querySelector('.obt-jeu-titre').textContent, 'Où le croiser, jeu par jeu2');
  assert.ok(groupes(p).indexOf(releve) > 0, 'after the recorded rows');
  const jeux = [...releve.querySelectorAll('.obt-ligne > .obt-jeu')].map((j) => j.firstChild.textContent);
  assert.deepStrictEqual(jeux, ['Pokémon Rouge / Bleu', 'Pokémon Or / Argent']);
  const cat = releve.querySelector('.obt-cat');
  assert.strictEqual(cat.className, 'obt-cat categorie-offert');
  assert.strictEqual(cat.textContent, 'Ne se capture pas');
  assert.strictEqual(cat.title, 'Offert au cours de l\'aventure');
  assert.deepStrictEqual(p.textes(releve, '.obt-mention.mention-offert'), ['Pokémon offert']);
  // A bare level in brackets says what it is.
  assert.match(releve.querySelector('.obt-lieu').textContent, /\(niveaux? \d+( à \d+)?\)$/m);

  p.evaluer('currentTab = "rby"');
  await p.ouvrir(123); // Scyther: exclusive to Red
  const seul = p.$('ficheObtention').querySelector('.obt-releve');
  assert.strictEqual(seul.querySelector('.obt-jeu-titre').textContent, 'Où le croiser1');
  assert.deepStrictEqual(p.textes(seul, '.obt-precision'), ['Exclusif à Pokémon Rouge']);
  assert.strictEqual(seul.querySelector('.obt-lieu').textContent, 'Zone Safari • Hautes herbes (niveaux 23 à 26, 4 %)');
});

test('a species with nothing recorded and no surveyed line gets the survey\'s answer in place of the waiting text', async () => {
  const p = pageDeFiche({ onglet: 'rby', modules: [] });
  await p.ouvrir(COSMOG, 1);
  assert.strictEqual(p.texte('ficheObtention'), 'Aucun lieu connu dans Pokémon Rouge / Bleu. Ce Pokémon s\'y obtient par échange, ou ses lieux ne sont pas documentés.');
  p.fournir('lieux');
  for (const s of p.injectes()) s.dispatchEvent(new p.window.Event('load'));
  await p.attendre(5);
  assert.strictEqual(p.$('ficheObtention').querySelector('.fiche-vide'), null);
  const ligne = p.$('ficheObtention').querySelector('.obt-releve .obt-ligne');
  assert.strictEqual(ligne.querySelector('.obt-lieu').textContent, 'Aucune source ne le donne dans ce jeu');
  assert.strictEqual(ligne.querySelector('.obt-cat').textContent, 'Ne se capture pas');
  assert.strictEqual(ligne.querySelector('.obt-cat').className, 'obt-cat categorie-indisponible');

  // Locations unavailable: the waiting text stays.
  const sans = pageDeFiche({ onglet: 'rby', modules: [] });
  await sans.ouvrir(COSMOG, 1);
  for (const s of sans.injectes()) s.dispatchEvent(new sans.window.Event('error'));
  await sans.attendre(5);
  assert.match(sans.texte('ficheObtention'), /^Aucun lieu connu dans Pokémon Rouge \/ Bleu/);

  // No recorded row on a tab, but an evolution: said so, with the parent as a button.
  const evo = pageDeFiche({ onglet: 'gsc', modules: [] });
  await evo.ouvrir(NOCTALI, 1);
  const parEvo = evo.$('ficheObtention').querySelector('.obt-ligne.par-evolution');
  assert.strictEqual(parEvo.querySelector('.obt-jeu').textContent, 'Par évolution d\'ÉvoliNe se capture pas dans ce jeu');
  assert.strictEqual(parEvo.querySelector('.obt-detail').textContent, 'Montée de niveau, bonheur 220, la nuit');
  parEvo.querySelector('.obt-espece').click();
  assert.strictEqual(evo.evaluer('previewEntry.id'), EVOLI, 'the button opens the parent\'s sheet');
});

test('species named in a surveyed text become buttons, but not inside a place name nor the sheet\'s own', async () => {
  const p = pageDeFiche({ onglet: 'rby' });
  await p.ouvrir(ALAKAZAM);
  const lieu = p.$('ficheObtention').querySelector('.obt-releve .obt-lieu');
  assert.deepStrictEqual(p.textes(lieu, '.obt-espece'), ['Kadabra']);
  assert.strictEqual(lieu.querySelector('.obt-espece').title, 'Ouvrir la fiche de Kadabra');
  assert.strictEqual(lieu.textContent, 'Faire évoluer Kadabra par échange');
  const poser = (texte, exclure) => {
    const el = p.document.createElement('div');
    p.window.poserTexteObtention(el, texte, exclure);
    return [...el.querySelectorAll('.obt-espece')].map((b) => b.textContent);
  };
  assert.deepStrictEqual(poser('Lac Milobellus Nord • Pêche (20-25, 5 %)', PIKACHU), []);
  assert.deepStrictEqual(poser('Faire évoluer Pikachu avec une Pierre Foudre', RAICHU), ['Pikachu']);
  assert.deepStrictEqual(poser('Faire évoluer Pikachu avec une Pierre Foudre', PIKACHU), []);
  assert.deepStrictEqual(poser('Pikachus et Milobellus', 0), ['Milobellus'], 'a name inside a longer word stays text');
  // The longest name that no letter, accented letter or digit touches; then on from its end.
  for (const [texte, attendus] of [
    ['Rattata (Alola) puis Rattata', ['Rattata (Alola)', 'Rattata']],
    ['Rattata (Alola)x', ['Rattata']],
    ['Abra, Kadabra. Alakazam!', ['Abra', 'Kadabra', 'Alakazam']],
    ['Abra2 éAbra Abraé Abracadabra', []],
    ['PichuPikachu Pichu-Pikachu', ['Pichu', 'Pikachu']],
  ]) assert.deepStrictEqual(poser(texte, 0), attendus, texte);
});

test('Cobblemon lines: biomes folded beyond six, shares within a tier, worlds in order, mods required', async () => {
  const p = pageDeFiche();
  await p.ouvrir(PIKACHU);
  const cobble = p.$('ficheObtention').querySelector('.obt-groupe.obt-cobblemon');
  assert.strictEqual(cobble, groupes(p).at(-1), 'last, after the other sources');
  assert.strictEqual(cobble.querySelector('.obt-jeu-titre').textContent, '⛏️ Cobblemon — dans quels biomes2');
  const [plage, foret] = cobble.querySelectorAll('.obt-ligne');
  assert.strictEqual(foret.className, 'obt-ligne obt-releve obt-cobblemon dim-surface');
  assert.strictEqual(foret.querySelector('.obt-lieu').firstChild.textContent, 'Forêt · Forêt de bouleaux · Forêt sombre · Forêt fleurie · Taïga · Jungle');
  const plus = foret.querySelector('.biome-plus');
  assert.strictEqual(plus.textContent, '+ 2 autres');
  plus.click();
  assert.ok(foret.querySelector('.obt-lieu').classList.contains('deplie'));
  assert.strictEqual(plus.textContent, 'réduire');
  assert.deepStrictEqual(p.textes(cobble, '.mention-part'), ['77 %', '23 %'], 'the heavier line first');
  assert.strictEqual(foret.querySelector('.mention-part').title, 'Sur les rencontres « peu commun » de cette espèce, 23 % se font ici');
  assert.deepStrictEqual(p.textes(foret, '.obt-cat'), ['🌍 Surface', 'Peu commun']);
  assert.strictEqual(foret.querySelector('.obt-precision').textContent, 'Niveau 16 à 32 · sauf Biomes hantés');
  assert.deepStrictEqual(p.textes(plage, '.obt-mention'), ['77 %', 'Au sol', 'Le jour', 'Évoluera en forme d\'Alola']);
  assert.strictEqual(plage.querySelector('.obt-precision').textContent,
    'Niveau 16 à 32 · aussi, avec un mod de biomes : Tropics (Biomes O\' Plenty) · Tropical Beach, Tropical Forest (Wythers)');

  p.evaluer('currentTab = "cobblemon"');
  await p.ouvrir(RAICHU);
  const lignes = [...p.$('ficheObtention').querySelectorAll('.obt-cobblemon .obt-ligne')];
  assert.strictEqual(p.$('ficheObtention').querySelector('.obt-cobblemon .obt-jeu-titre').textContent, 'Dans quels biomes3');
  assert.deepStrictEqual(lignes.map((l) => l.className.split(' ').at(-1)), ['dim-surface', 'dim-end', 'dim-ailleurs'],
    'the End after the Overworld whatever its rarity, then nowhere without a mod');
  assert.deepStrictEqual(p.textes(lignes[1], '.mention-part'), [], 'a tier of one line shows no share');
  assert.deepStrictEqual(p.textes(lignes[0], '.mention-part'), ['25 %']);
  assert.deepStrictEqual(p.textes(lignes[2], '.biome-hors-jeu'), ['Cieux de l\'Aether']);
  assert.deepStrictEqual(p.textes(lignes[2], '.mention-autre-mod'), ['The Aether requis']);
  assert.deepStrictEqual(p.textes(lignes[2], '.obt-mention').slice(-2), ['Dans le feuillage', 'Sous terre']);

  await p.ouvrir(BULBIZARRE);
  assert.strictEqual(p.$('ficheObtention').querySelector('.obt-cobblemon .fiche-vide').textContent,
    'Aucune apparition sauvage dans les tables du mod. Il s\'obtient par un autre chemin — le tableur ne dit pas lequel.');
  p.evaluer('currentTab = "xy"');
  await p.ouvrir(PIKACHU);
  assert.strictEqual(p.$('ficheObtention').querySelector('.obt-cobblemon'), null, 'another game\'s tab: no spawns');
});

test('a sheet opened while the data loads never receives the previous sheet\'s groups', async () => {
  const p = pageDeFiche({ modules: ['descriptions', 'attaques'], avant: (w) => { w.requestIdleCallback = (quoi) => w.setTimeout(quoi, 0); } });
  p.evaluer('openPreview(allEntries.find((e) => e.id === 1), null)');
  p.evaluer('openPreview(allEntries.find((e) => e.id === 25), null)');
  await p.attendre(1);
  p.fournir('lieux');
  p.fournir('cobblemon');
  for (const s of p.injectes()) s.dispatchEvent(new p.window.Event('load'));
  await p.attendre(5);
  assert.strictEqual(p.$('ficheObtention').querySelectorAll('.obt-groupe.obt-releve:not(.obt-cobblemon)').length, 1);
  assert.strictEqual(p.$('ficheObtention').querySelectorAll('.obt-groupe.obt-cobblemon').length, 1);
  assert.ok(p.textes('ficheObtention', '.obt-lieu').every((t) => !t.includes('Bourg Palette')));
});

// Idle slots that the test runs: each asked slot's callback, in order.
function creneaux(w) {
  const tous = [];
  w.requestIdleCallback = (quoi) => tous.push(quoi);
  return tous;
}

test('the Cobblemon spawns are read in an idle slot after the opening, and drawn at once once read', async () => {
  let slots = null;
  const p = pageDeFiche({ modules: ['descriptions', 'attaques', 'lieux'], avant: (w) => (slots = creneaux(w)) });
  const cobblemon = () => p.$('ficheObtention').querySelector('.obt-groupe.obt-cobblemon');
  const demandes = () => p.injectes().filter((s) => s.src.endsWith('donnees-cobblemon.js'));
  await p.ouvrir(PIKACHU);
  assert.strictEqual(demandes().length, 0, 'not read while the sheet opens');
  assert.strictEqual(slots.length, 1);

  // Another sheet before the first one's slot came: the first one reads nothing.
  await p.ouvrir(RAICHU);
  slots[0]();
  await p.attendre(1);
  assert.strictEqual(demandes().length, 0);
  slots[1]();
  await p.attendre(1);
  assert.strictEqual(demandes().length, 1);
  p.fournir('cobblemon');
  demandes()[0].dispatchEvent(new p.window.Event('load'));
  await p.attendre(5);
  assert.strictEqual(cobblemon(), groupes(p).at(-1), 'Raichu\'s, last');
  assert.strictEqual(p.textes(cobblemon(), '.obt-jeu-titre')[0], '⛏️ Cobblemon — dans quels biomes3');

  // Read once: the next sheet draws them with the other sources, waiting for nothing.
  await p.ouvrir(PIKACHU);
  assert.strictEqual(slots.length, 2, 'no slot asked');
  assert.strictEqual(p.textes(cobblemon(), '.obt-jeu-titre')[0], '⛏️ Cobblemon — dans quels biomes2');
});

test('on the Cobblemon tab the block\'s waiting text stays until its spawns are read', async () => {
  let slots = null;
  const p = pageDeFiche({ onglet: 'cobblemon', modules: ['descriptions', 'attaques', 'lieux'], avant: (w) => (slots = creneaux(w)) });
  await p.ouvrir(BULBIZARRE);
  const attente = p.texte('ficheObtention');
  assert.ok(attente.startsWith('Aucun lieu connu dans '), attente);
  slots[0]();
  await p.attendre(1);
  p.fournir('cobblemon');
  for (const s of p.injectes()) s.dispatchEvent(new p.window.Event('load'));
  await p.attendre(5);
  assert.strictEqual(p.$('ficheObtention').querySelector('.obt-cobblemon .fiche-vide').textContent,
    'Aucune apparition sauvage dans les tables du mod. Il s\'obtient par un autre chemin — le tableur ne dit pas lequel.');
  assert.strictEqual(groupes(p).length, 1, 'in place of the waiting text');
  // A game tab other than Cobblemon's never asks for them.
  p.evaluer('currentTab = "xy"');
  await p.ouvrir(PIKACHU);
  assert.strictEqual(slots.length, 1);
});

test('on the real records, a form no egg gives says where it comes from: a fixed encounter, a battle, another form', async () => {
  const { pageDesOutils, moduleGenere } = require('./reserves-reelles');
  const fiches = moduleGenere('donnees-fiches.js', 'DONNEES_FICHES').especes;
  const p = pageDesOutils({ fiches: Object.keys(fiches).map(Number) });
  const obtention = async (id, onglet) => {
    p.evaluer(`currentTab = ${JSON.stringify(onglet)}; openPreview(allEntries.find((e) => e.id === ${id}), null)`);
    await p.attendre(1);
    return p.$('ficheObtention').textContent;
  };
  const CAS = [
    [10272, 'sv', 'Aucun lieu connu dans Pokémon Écarlate / Violet. Cette forme ne vient que de rencontres fixées, de cadeaux ou de distributions (9ᵉ génération).'],
    [10272, 'home', 'Aucun lieu connu. Cette forme ne vient que de rencontres fixées, de cadeaux ou de distributions (9ᵉ génération).'],
    [10033, 'xy', 'Cette forme ne dure que le temps d’un combat : c’est Florizarre qui la prend.'],
    [10001, 'home', 'C’est Deoxys Normal qui prend cette forme.'],
  ];
  for (const [id, onglet, texte] of CAS) assert.strictEqual(await obtention(id, onglet), texte, `${id} ${onglet}`);

  // Every such form without a recorded row, on a game tab and at home: never the trade's guess, never its species' evolution.
  const fautes = [];
  for (const id of Object.keys(fiches).filter((i) => fiches[i].sansOeuf && !fiches[i].obt)) {
    for (const onglet of ['home', 'sv']) {
      const texte = await obtention(id, onglet);
      if (/par échange|^Par évolution/.test(texte)) fautes.push(`${id} ${onglet}: ${texte.slice(0, 40)}`);
    }
  }
  assert.deepStrictEqual(fautes, []);
});
