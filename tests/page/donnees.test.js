'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

// The sheet records are a module of their own, which the page loads after its first frame.
const FICHES = 'js/donnees-fiches.js';
const page = chargerPage({ scripts: [...scriptsDeLaPage(['donnees', 'donnees-embarquees']), FICHES] });
const evaluer = (code) => page.evaluer(code);

test('lireGenre reads eighths of females, with a decimal comma for halves', () => {
  const cas = [
    [1, '87,5 % mâle · 12,5 % femelle', 12.5],
    [4, '50 % mâle · 50 % femelle', 50],
    [7, '12,5 % mâle · 87,5 % femelle', 87.5],
    [0, '100 % mâle', 0],
    [8, '100 % femelle', 100],
  ];
  for (const [taux, texte, femelle] of cas) {
    const g = evaluer(`lireGenre(${taux})`);
    assert.strictEqual(g.texte, texte, `taux ${taux}`);
    assert.strictEqual(g.femelle, femelle, `taux ${taux}`);
    assert.strictEqual(g.male, 100 - femelle, `taux ${taux}`);
    assert.strictEqual(g.asexue, false, `taux ${taux}`);
  }
  for (const taux of ['-1', 'null', 'undefined']) {
    const g = evaluer(`lireGenre(${taux})`);
    assert.deepStrictEqual({ ...g }, { asexue: true, texte: 'Asexué', femelle: null, male: null }, `taux ${taux}`);
  }
});

test('horsDeHome leaves out battle states, fusions and special forms only', () => {
  const dedans = ['rattata-alola', 'minior-red-meteor', 'pikachu', 'meganium', 'yanmega', 'darmanitan-galar',
    'venusaur-female', 'mr-mime', ''];
  const dehors = ['charizard-mega-x', 'venusaur-mega', 'kyogre-primal', 'eternatus-eternamax', 'pikachu-gmax',
    'raticate-totem-alola', 'arceus-fire', 'silvally-water', 'minior-red', 'darmanitan-galar-zen',
    'zygarde-50-power-construct', 'castform-sunny', 'necrozma-ultra'];
  for (const nom of dedans) assert.strictEqual(evaluer(`horsDeHome(${JSON.stringify(nom)})`), false, nom);
  for (const nom of dehors) assert.strictEqual(evaluer(`horsDeHome(${JSON.stringify(nom)})`), true, nom);
  assert.strictEqual(evaluer('horsDeHome()'), false);
  assert.strictEqual(evaluer('horsDeHome(null)'), false);
});

test('infoMode falls back on the capture words, modeCourant on capture', () => {
  assert.strictEqual(evaluer('infoMode("vu").verbe'), 'Vu');
  assert.strictEqual(evaluer('infoMode("living").action'), 'Ranger en boîte');
  for (const cle of ['"inconnu"', 'undefined', 'null', '"toString"']) {
    assert.strictEqual(evaluer(`infoMode(${cle})`), evaluer('MODES_DEX.capture'), cle);
  }
  assert.strictEqual(evaluer('modeCourant()'), 'capture', 'no adventure open');
  evaluer('var profilCourant = { mode: "living" }');
  assert.strictEqual(evaluer('modeCourant()'), 'living');
  evaluer('profilCourant = { nom: "sans mode" }');
  assert.strictEqual(evaluer('modeCourant()'), 'capture');
  evaluer('profilCourant = null');
});

test('the catalogue holds 23 games in display order, each dex in the reserve', () => {
  const jeux = evaluer('GAMES');
  assert.strictEqual(jeux.length, 23);
  assert.strictEqual(jeux[0].key, 'rby');
  assert.strictEqual(jeux[21].key, 'za');
  assert.strictEqual(jeux[22].key, 'cobblemon');
  assert.strictEqual(new Set(jeux.map((j) => j.key)).size, 23, 'keys are unique');
  const dex = evaluer('DONNEES_EMBARQUEES.dex');
  for (const jeu of jeux) {
    for (const variante of [jeu.regional, jeu.second].filter(Boolean)) {
      assert.ok(variante.label, `${jeu.key}: label`);
      assert.ok(Array.isArray(variante.dexes) !== (typeof variante.upTo === 'number'), `${jeu.key}: dexes or upTo`);
      for (const nom of variante.dexes ?? []) assert.ok(dex[nom]?.length, `${jeu.key}: Pokédex ${nom}`);
    }
    if (jeu.second) assert.ok(['national', 'dlc'].includes(jeu.second.kind) && jeu.second.note, jeu.key);
    else assert.ok(jeu.noteRegionale, `${jeu.key}: a game without second dex warns on its regional one`);
  }
  assert.strictEqual(Object.keys(dex).length, 24);
});

test('the embedded reserve holds every entry with its French name', () => {
  const r = JSON.parse(evaluer('JSON.stringify(DONNEES_EMBARQUEES)'));
  assert.ok(!Number.isNaN(Date.parse(r.genereLe)), 'genereLe is a date');
  assert.strictEqual(r.entrees.length, 1351);
  const ids = r.entrees.map((e) => e.id);
  const attendus = [...Array(1025).keys()].map((i) => i + 1).concat([...Array(326).keys()].map((i) => 10001 + i));
  assert.deepStrictEqual(ids, attendus);
  const parNom = new Map(r.entrees.map((e) => [e.name, e]));
  assert.deepStrictEqual({ ...parNom.get('bulbasaur') },
    { id: 1, speciesId: 1, name: 'bulbasaur', display: 'Bulbizarre', displayEn: 'Bulbasaur', gen: 1 });
  assert.strictEqual(parNom.get('mr-mime-galar').display, 'M. Mime (Galar)');
  assert.strictEqual(parNom.get('decidueye-hisui').display, 'Archéduc (Hisui)');
  assert.strictEqual(parNom.get('decidueye-hisui').displayEn, 'Decidueye (Hisui)');
  assert.strictEqual(r.entrees.filter((e) => e.gen === 0).length, 0);

  assert.strictEqual(r.formes.length, 283);
  assert.ok(r.formes.every((f) => f.spriteOnly === true && new Set(ids).has(f.id)), 'each extra form borrows an entry id');
  assert.strictEqual(r.types.length, 1351);
  assert.strictEqual(r.dispo.length, 1025);
  assert.ok(r.dispo.some(([, groupes]) => groupes.includes('red-green-japan')));
  assert.strictEqual(Object.keys(r.fiches.especes).length, 1351);
  for (const famille of ['talents', 'lieux', 'methodes', 'versions', 'declencheurs', 'objets', 'attaques', 'oeufs', 'courbes']) {
    assert.ok(Object.keys(r.fiches.dico[famille]).length, famille);
  }
  assert.strictEqual(r.fiches.dico.oeufs['15'].fr, 'Inconnu');
  assert.strictEqual(Object.keys(r.fiches.dico.versions).length, 53);
});


test('forms read as the games name them, every form of a species the same way', () => {
  const r = JSON.parse(evaluer('JSON.stringify(DONNEES_EMBARQUEES)'));
  const nom = new Map(r.entrees.concat(r.formes).map((e) => [e.name, e.display]));
  const attendus = {
    'squawkabilly-green-plumage': 'Tapatoès Plumage Vert', 'squawkabilly-blue-plumage': 'Tapatoès Plumage Bleu',
    'squawkabilly-white-plumage': 'Tapatoès Plumage Blanc',
    'koraidon-limited-build': 'Koraidon Forme Limitée', 'koraidon-gliding-build': 'Koraidon Forme de Vol',
    'miraidon-low-power-mode': 'Miraidon Mode Bridé', 'miraidon-glide-mode': 'Miraidon Mode Aérien',
    'toxtricity-amped': 'Salarsen Forme Aigüe', 'toxtricity-low-key': 'Salarsen Forme Grave',
    'toxtricity-low-key-gmax': 'Salarsen Forme Grave Gigamax',
    'zygarde-10': 'Zygarde Forme 10 %', 'zygarde-10-power-construct': 'Zygarde Forme 10 % (Rassemblement)',
    'zygarde-50-power-construct': 'Zygarde Forme 50 % (Rassemblement)',
    // The data's Therian and Incarnate are "Totémique" and "Avatar".
    'tornadus-incarnate': 'Boréas Avatar', 'tornadus-therian': 'Boréas Totémique',
    'calyrex-ice': 'Sylveroy Cavalier du Froid', 'dialga-origin': 'Dialga Forme Originelle',
    'mothim-sandy': 'Papilord (sable)',
    // Region, Mega, Gigantamax and sex keep the rule's words.
    'rattata-alola': 'Rattata (Alola)', 'charizard-mega-x': 'Dracaufeu (Méga X)', 'absol-mega-z': 'Absol (Méga Z)',
    'pikachu-gmax': 'Pikachu (Gigamax)', 'pyroar-male': 'Némélios (mâle)', 'pyroar-female': 'Némélios (femelle)',
    'unown-x': 'Zarbi X',
    // The data writes Minior's cores "Noyeau"; the games write "Noyau".
    'minior-red': 'Météno Noyau Rouge', 'minior-violet-meteor': 'Météno Forme Météore Noyau Violet',
  };
  assert.deepStrictEqual([...nom.values()].filter((n) => /Noyeau/.test(n)), []);
  for (const [slug, attendu] of Object.entries(attendus)) assert.strictEqual(nom.get(slug), attendu, slug);
});

test('no French name keeps an English word that the data translates', () => {
  const r = JSON.parse(evaluer('JSON.stringify(DONNEES_EMBARQUEES)'));
  const base = new Map(r.entrees.filter((e) => e.id === e.speciesId).map((e) => [e.speciesId, e]));
  // Words French writes as English does: letters, regions, types, flavours, names.
  const communs = new Set(['alola', 'galar', 'hisui', 'paldea', 'hoenn', 'sinnoh', 'kalos', 'x', 'y', 'z', 'ball',
    'caramel', 'dragon', 'poison', 'indigo', 'orange', 'violet', 'jungle', 'kabuki', 'matcha', 'ruby', 'mode',
    'plumage', 'pom', 'reine', 'star', 'tempo', 'ultra']);
  const mots = (texte) => texte.toLowerCase().split(/[^\p{L}\p{N}]+/u).filter(Boolean);
  const fautes = [];
  for (const e of r.entrees.concat(r.formes)) {
    const espece = base.get(e.speciesId);
    const francais = mots(e.display);
    const prefixe = espece.name.split('-').filter((m, i) => e.name.split('-')[i] === m).length;
    const suffixe = e.name.split('-').slice(Math.max(1, prefixe)).filter((m) => !/^\d+$/.test(m) && (m.length > 1 || 'xyz'.includes(m)));
    const anglais = suffixe.filter((m) => francais.includes(m) && !communs.has(m));
    const nomAnglais = mots(espece.displayEn.split(' (')[0]);
    if (nomAnglais.every((m) => francais.includes(m) && !mots(espece.display).includes(m))) anglais.push(espece.displayEn);
    if (anglais.length) fautes.push(`${e.name}: ${e.display} (${anglais.join(', ')})`);
  }
  assert.deepStrictEqual(fautes, []);
});
test('every game\'s form list names known entries of the game, with the telling rows', () => {
  const r = JSON.parse(evaluer('JSON.stringify({ listes: GAME_FORMS_RAW, r: DONNEES_EMBARQUEES, jeux: GAMES.map((g) => g.key) })'));
  const noms = new Map(r.r.entrees.concat(r.r.formes).map((e) => [e.name, e]));
  assert.deepStrictEqual(Object.keys(r.listes), r.jeux);
  for (const [cle, texte] of Object.entries(r.listes)) {
    const slugs = texte.split(' ');
    assert.strictEqual(new Set(slugs).size, slugs.length, `${cle}: each slug once`);
    // Cosmetic forms the entries lack are allowed; base entries must exist.
    const inconnus = slugs.filter((s) => !noms.has(s) && !noms.has(s.split('-')[0]));
    assert.deepStrictEqual(inconnus, [], cle);
  }
  const dans = (cle, slug) => r.listes[cle].split(' ').includes(slug);
  for (const [cle, slug] of [['letsgo', 'aerodactyl-mega'], ['letsgo', 'charizard-mega-x'], ['swsh', 'alcremie-gmax'],
    ['swsh', 'alcremie-caramel-swirl-strawberry-sweet'], ['pla', 'arceus-bug'], ['pla', 'decidueye-hisui'],
    ['za', 'absol-mega-z'], ['za', 'zygarde-mega']]) {
    assert.ok(dans(cle, slug), `${cle} lists ${slug}`);
  }
  for (const [cle, slug] of [['frlg', 'charizard-mega-x'], ['swsh', 'charizard-mega-x'], ['bdsp', 'rattata-alola'],
    ['pla', 'pikachu-gmax'], ['sv', 'raticate-totem-alola'], ['letsgo', 'pikachu-rock-star'], ['rby', 'pikachu-original-cap'],
    ['rby', 'pikachu-rock-star'], ['sm', 'raticate-totem-alola'], ['cobblemon', 'aegislash-blade']]) {
    assert.ok(!dans(cle, slug), `${cle} does not list ${slug}`);
  }
});

const especesEtDico = (p) => JSON.parse(p.evaluer('JSON.stringify(DONNEES_EMBARQUEES.fiches.dico)'));

test('sheet records are read by entry id first, words in French with English fallback', () => {
  const p = chargerPage({ scripts: [...scriptsDeLaPage(['donnees', 'donnees-embarquees', 'fiche']), FICHES] });
  const fiche = (entree) => p.evaluer(`JSON.stringify(ficheEmbarquee(${JSON.stringify(entree)}))`);
  const especes = JSON.parse(p.evaluer('JSON.stringify(DONNEES_EMBARQUEES.fiches.especes)'));
  assert.strictEqual(fiche({ id: 10244, speciesId: 724 }), JSON.stringify(especes[10244]), 'the form\'s own record');
  assert.strictEqual(fiche({ id: 201, speciesId: 201, name: 'unown-b', spriteOnly: true }), JSON.stringify(especes[201]));
  assert.strictEqual(fiche({ id: 99999, speciesId: 99999 }), 'null');
  assert.strictEqual(p.evaluer('motDico("oeufs", 15)'), 'Inconnu');
  assert.strictEqual(p.evaluer('motDico("lieux", "1096")'), 'Phénacit', 'the games\' name where the data has only English');
  // Two abilities of Legends Z-A have no French name anywhere: never shown as if it were French.
  for (const id of [312, 313]) {
    const mot = especesEtDico(p).talents[id];
    assert.ok(mot.fr === null && mot.jeu === null && mot.en, String(id));
    assert.strictEqual(p.evaluer(`motDico("talents", ${id})`), mot.en + ' (nom anglais)');
  }
  assert.strictEqual(p.evaluer('motDico("talents", 9)'), 'Statik');
  for (const [famille, id] of [['oeufs', 99], ['inconnue', 1], ['toString', 1], ['oeufs', 'constructor']]) {
    assert.strictEqual(p.evaluer(`motDico(${JSON.stringify(famille)}, ${JSON.stringify(id)})`), null, `${famille} ${id}`);
  }
  p.evaluer('DONNEES_EMBARQUEES.fiches = null');
  assert.strictEqual(p.evaluer('fichesEmbarquees()'), null);
  assert.strictEqual(fiche({ id: 1, speciesId: 1 }), 'null');
  assert.strictEqual(p.evaluer('motDico("oeufs", 15)'), null);
});

test('the home counts evolution lines from the reserve\'s index, which gives each species its sheet\'s line, without parsing the sheets', () => {
  const p = chargerPage({
    scripts: [...scriptsDeLaPage(['donnees', 'donnees-embarquees', 'cache', 'noyau', 'accueil', 'fiche'],
      { avant: { accueil: 'fixtures/collection-factice.js' } }), FICHES],
  });
  p.evaluer('allEntries = DONNEES_EMBARQUEES.entrees');
  const compte = JSON.parse(p.evaluer('JSON.stringify(compterLignees())'));
  assert.ok(p.evaluer("typeof Object.getOwnPropertyDescriptor(DONNEES_EMBARQUEES, 'fiches').get === 'function'"),
    'the sheets are still unread');
  const { lignees, especes, ids } = JSON.parse(p.evaluer(`JSON.stringify({ lignees: DONNEES_EMBARQUEES.lignees,
    especes: DONNEES_EMBARQUEES.fiches.especes, ids: allEntries.filter((e) => e.id === e.speciesId).map((e) => e.id) })`));
  for (const id of ids) assert.strictEqual(lignees[id] ?? null, especes[id]?.lignee ?? null, `species ${id}`);
  const attendu = new Set(ids.map((id) => (especes[id]?.lignee != null ? `l${especes[id].lignee}` : `e${id}`)));
  assert.deepStrictEqual(compte, { especes: ids.length, lignees: attendu.size, parEvolution: ids.length - attendu.size });
  assert.ok(compte.lignees > 400 && compte.lignees < compte.especes);
  p.evaluer('delete DONNEES_EMBARQUEES.lignees');
  assert.deepStrictEqual(JSON.parse(p.evaluer('JSON.stringify(compterLignees())')), compte, 'without the index, the sheets');
});
