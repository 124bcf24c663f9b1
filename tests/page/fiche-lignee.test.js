'use strict';
// The sheet's notice by version with its fallback, and the evolution line
// with its conditions, cut to the species the open game knows.
const test = require('node:test');
const assert = require('node:assert');
const { pageDeFiche } = require('./page-fiche');
const { pageDesOutils, moduleGenere } = require('./reserves-reelles');

const PIKACHU = 25, PICHU = 172, EVOLI = 133, AQUALI = 134, MENTALI = 196, INSECATEUR = 123, CIZAYOX = 212;

const lignes = (p) => p.textes('ficheEvolution', '.evo-etape');
const note = (p) => p.textes('ficheEvolution', '.evo-hors-jeu')[0];

test('the Pikachu line: Pichu is an anachronism on Red/Blue, and the happiness step says both thresholds at home', async () => {
  const p = pageDeFiche({ onglet: 'rby' });
  await p.ouvrir(PIKACHU);
  assert.deepStrictEqual(lignes(p), ['Pikachu → Raichu · Utilisation d’un objet, Pierre Foudre']);
  assert.strictEqual(note(p), 'Absent de ce jeu : Pichu');
  p.evaluer('currentTab = "home"');
  await p.ouvrir(PIKACHU);
  assert.deepStrictEqual(lignes(p), [
    'Pichu → Pikachu · Montée de niveau, bonheur 160 (220 avant la 8ᵉ génération)',
    'Pikachu → Raichu · Utilisation d’un objet, Pierre Foudre',
  ]);
  assert.strictEqual(note(p), undefined);
  assert.strictEqual(p.$('ficheEvolution').querySelector('.evo.ici strong').textContent, 'Pikachu');
});

test('the Eevee line: every branch on its own sheet, Espeon by friendship at day, cut to Gold/Silver', async () => {
  const p = pageDeFiche();
  await p.ouvrir(EVOLI);
  const maison = lignes(p);
  assert.deepStrictEqual(maison.map((l) => l.split(' · ')[0]), ['Évoli → Aquali', 'Évoli → Voltali', 'Évoli → Pyroli',
    'Évoli → Mentali', 'Évoli → Noctali', 'Évoli → Phyllali', 'Évoli → Givrali', 'Évoli → Nymphali']);
  assert.strictEqual(maison[3], 'Évoli → Mentali · Montée de niveau, bonheur 160 (220 avant la 8ᵉ génération), le jour');
  assert.strictEqual(maison[4], 'Évoli → Noctali · Montée de niveau, bonheur 160 (220 avant la 8ᵉ génération), la nuit');

  p.evaluer('currentTab = "gsc"');
  await p.ouvrir(EVOLI);
  assert.deepStrictEqual(lignes(p).map((l) => l.split(' · ')[0]),
    ['Évoli → Aquali', 'Évoli → Voltali', 'Évoli → Pyroli', 'Évoli → Mentali', 'Évoli → Noctali']);
  assert.ok(lignes(p).includes('Évoli → Mentali · Montée de niveau, bonheur 220, le jour'));
  assert.strictEqual(note(p), 'Absents de ce jeu : Phyllali, Givrali, Nymphali');

  // Without the survey of that game, the cut follows its own Pokédex (Let's Go
  // has no Espeon); the threshold follows the game.
  for (const [onglet, bonheur] of [['bdsp', 'bonheur 220'], ['sv', 'bonheur 160']]) {
    p.evaluer(`currentTab = ${JSON.stringify(onglet)}`);
    await p.ouvrir(MENTALI);
    assert.deepStrictEqual(lignes(p), [`Évoli → Mentali · ${['Montée de niveau', bonheur, 'le jour'].filter(Boolean).join(', ')}`], onglet);
  }
  p.evaluer('currentTab = "letsgo"');
  await p.ouvrir(MENTALI);
  assert.strictEqual(p.texte('ficheEvolution'), 'Aucune de ses évolutions n\'existe dans ce jeu.');
  p.evaluer('currentTab = "home"');
  await p.ouvrir(AQUALI);
  assert.deepStrictEqual(lignes(p).map((l) => l.split(' · ')[0]), ['Évoli → Aquali'], 'no sibling branch');
});

test('Scyther becomes Scizor when traded holding a Metal Coat, a step Red/Blue never had', async () => {
  const p = pageDeFiche();
  await p.ouvrir(CIZAYOX);
  assert.deepStrictEqual(lignes(p), ['Insécateur → Cizayox · Échange, en tenant Peau Métal']);
  p.evaluer('currentTab = "rby"');
  await p.ouvrir(INSECATEUR);
  assert.strictEqual(p.texte('ficheEvolution'), 'Aucune de ses évolutions n\'existe dans ce jeu.');
  // The locations survey unavailable: better the whole line than nothing.
  const sansLieux = pageDeFiche({ onglet: 'rby', modules: ['descriptions', 'attaques'] });
  sansLieux.evaluer('openPreview(allEntries.find((e) => e.id === 123), null)');
  await sansLieux.attendre(1);
  for (const s of sansLieux.injectes()) s.dispatchEvent(new sansLieux.window.Event('error'));
  await sansLieux.attendre(5);
  assert.deepStrictEqual(lignes(sansLieux), ['Insécateur → Cizayox · Échange, en tenant Peau Métal']);
});

test('a notice per version, the newest game standing in where the game has none, and nested quotes', async () => {
  const p = pageDeFiche({ onglet: 'bw' });
  await p.ouvrir(PIKACHU);
  const versions = p.textes('ficheNotice', '.notice-version');
  assert.deepStrictEqual(versions, ['Pokémon Noir', 'Pokémon Blanc'], 'two versions sharing one text');
  const textes = p.textes('ficheNotice', '.notice-texte');
  assert.strictEqual(textes[0], textes[1]);
  assert.deepStrictEqual(p.textes('ficheNotice', '.note-pastille'), ['D\'après Pokémon Noir / Blanc']);
  assert.ok(p.$('ficheNotice').querySelector('.note-pastille.compte'));
  assert.ok(!p.$('ficheBlocNotice').hidden);

  p.evaluer('currentTab = "rby"');
  await p.ouvrir(PIKACHU);
  assert.deepStrictEqual(p.textes('ficheNotice', '.note-pastille'), ['D\'après Légendes Pokémon : Z-A', 'Pas de notice dans ce jeu']);
  assert.strictEqual(p.$('ficheNotice').querySelector('.note-pastille.compte'), null);
  p.evaluer('currentTab = "home"');
  await p.ouvrir(PIKACHU);
  assert.deepStrictEqual(p.textes('ficheNotice', '.note-pastille'), ['D\'après Légendes Pokémon : Z-A'], 'no game open: no missing notice');

  // A form without notices of its own reads its species'.
  await p.ouvrir(10091);
  const rattata = p.textes('ficheNotice', '.notice-texte');
  await p.ouvrir(19);
  assert.deepStrictEqual(p.textes('ficheNotice', '.notice-texte'), rattata);
  assert.strictEqual(p.evaluer('guillemetsImbriques("Il crie « Pika »  et « Chu » !")'), 'Il crie “Pika”  et “Chu” !');

  const horsLigne = pageDeFiche({ modules: [] });
  await horsLigne.ouvrir(PIKACHU, 1);
  for (const s of horsLigne.injectes()) s.dispatchEvent(new horsLigne.window.Event('error'));
  await horsLigne.attendre(5);
  assert.ok(horsLigne.$('ficheBlocNotice').hidden, 'no notice file: the block stays hidden');
});

test('on the real records: only white-striped Basculin becomes Basculegion, and Tyrogue\'s stats lead', async () => {
  const BARGANTUA = 550, BARGANTUA_BLANC = 10247, PARAGRUEL = 902, DEBUGANT = 236;
  const p = pageDesOutils({ fiches: [BARGANTUA, BARGANTUA_BLANC, PARAGRUEL, DEBUGANT, 106, 107, 237, 10248] });
  const ligneDe = async (id) => {
    p.evaluer(`openPreview(allEntries.find((e) => e.id === ${id}), null)`);
    await p.attendre(5);
    return p.textes('ficheEvolution', '.evo-etape');
  };
  // The species' sheet shows the branch its white-striped form takes, named as that form.
  for (const id of [BARGANTUA, BARGANTUA_BLANC, PARAGRUEL]) {
    const [etape] = await ligneDe(id);
    assert.match(etape, /^Bargantua Blanc → Paragruel/, String(id));
  }
  assert.deepStrictEqual((await ligneDe(DEBUGANT)).map((l) => l.split(', ').pop()),
    ['Attaque > Défense', 'Attaque < Défense', 'Attaque = Défense']);
  assert.deepStrictEqual(await ligneDe(106), ['Debugant → Kicklee · Montée de niveau, niveau 20, Attaque > Défense']);
});

test('costume and cap Pikachu and Bloodmoon Ursaluna are not told they come from their species\' line', async () => {
  const p = pageDesOutils({ fiches: [25, 26, 172, 10080, 10094, 216, 217, 901, 10272] });
  for (const id of [10080, 10094, 10272]) {
    p.evaluer(`openPreview(allEntries.find((e) => e.id === ${id}), null)`);
    await p.attendre(5);
    assert.doesNotMatch(p.$('ficheObtention').textContent, /Par évolution/, String(id));
    assert.deepStrictEqual(p.textes('ficheEvolution', '.evo-etape'), [], String(id));
    assert.strictEqual(p.$('ficheEvolution').textContent, 'Ce Pokémon n\'évolue pas.', String(id));
  }
  // A costume or a cap lays no egg, and no egg of Raichu's gives it.
  for (const id of [10080, 10094]) {
    p.evaluer(`openPreview(allEntries.find((e) => e.id === ${id}), null)`);
    await p.attendre(5);
    assert.strictEqual(p.$('ficheOeufs').querySelector('.genre-note').textContent, 'Groupe Inconnu : ce Pokémon ne se reproduit avec personne.', String(id));
  }
  p.evaluer('openPreview(allEntries.find((e) => e.id === 901), null)');
  await p.attendre(5);
  assert.doesNotMatch(p.$('ficheOeufs').textContent, /Inconnu/, 'Ursaluna breeds');
});

test('on the real records, a form with a step of its own shows that step, its condition and its own names', async () => {
  const cas = [
    [10032, ['Pitrouille Ultra → Banshitrouye Ultra · Échange']],
    [10029, ['Pitrouille Ultra → Banshitrouye Ultra · Échange']],
    [711, ['Pitrouille Normal → Banshitrouye Normal · Échange']],
    [745, ['Rocabot → Lougaroc Forme Diurne · Montée de niveau, niveau 25, le jour']],
    [10126, ['Rocabot → Lougaroc Forme Nocturne · Montée de niveau, niveau 25, la nuit']],
    [10152, ['Rocabot Tempo Perso → Lougaroc Forme Crépusculaire · Montée de niveau, niveau 25, au crépuscule']],
    [10151, ['Rocabot Tempo Perso → Lougaroc Forme Crépusculaire · Montée de niveau, niveau 25, au crépuscule']],
    [901, ['Teddiursa → Ursaring · Montée de niveau, niveau 30',
      'Ursaring → Ursaking · Utilisation d’un objet, Bloc de Tourbe, une nuit de pleine lune']],
    [10104, ['Goupix (Alola) → Feunard (Alola) · Utilisation d’un objet, Pierre Glace']],
    [866, ['Mime Jr. → M. Mime (Galar) · Montée de niveau, dans la région de Galar, en connaissant Copie',
      'M. Mime (Galar) → M. Glaquette · Montée de niveau, niveau 42']],
  ];
  const p = pageDesOutils({ fiches: [710, 711, 10029, 10032, 744, 745, 10126, 10151, 10152, 216, 217, 901, 37, 38, 10103, 10104,
    439, 122, 10168, 866, 704, 705, 706], scripts: ['combat', 'strategie', 'reproduction', 'cadeaux', 'obtenir'] });
  for (const [id, attendu] of cas) {
    p.evaluer(`openPreview(allEntries.find((e) => e.id === ${id}), null)`);
    await p.attendre(5);
    assert.deepStrictEqual(p.textes('ficheEvolution', '.evo-etape'), attendu, String(id));
  }
  const detail = (id) => p.evaluer(`obtenirVoies(allEntries.find((e) => e.id === ${id}))`).find((v) => /évolution|objet|échange/i.test(v.titre)).detail;
  assert.strictEqual(detail(901), 'Utilise Bloc de Tourbe sur Ursaring, une nuit de pleine lune.');
  assert.strictEqual(detail(10152), 'Fais monter Rocabot Tempo Perso au niveau 25, au crépuscule.');
  assert.strictEqual(detail(706), 'Fais monter Colimucus au niveau 50, sous la pluie.');
});

// Every game of the catalogue whose locations are surveyed, each table whole.
const JEUX_RELEVES = Object.fromEntries(['rby', 'jaune', 'gsc', 'cristal', 'rse', 'emeraude', 'frlg', 'dp', 'pt', 'hgss', 'bw',
  'b2w2', 'xy', 'oras', 'sm', 'usum', 'letsgo', 'swsh'].map((cle) => [cle, true]));

test('on the real records, each tab shows the way of its own game, and every condition the data holds', async () => {
  const cas = [
    ['home', 470, ['Évoli → Phyllali · Utilisation d’un objet, Pierre Plante']],
    ['dp', 470, ['Évoli → Phyllali · Montée de niveau, à Forêt Vestigion, près d’un rocher particulier']],
    ['dp', 471, ['Évoli → Givrali · Montée de niveau, à Route 217, près d’un rocher particulier']],
    ['dp', 476, ['Tarinor → Tarinorme · Montée de niveau, à Mont Couronné']],
    // No Moss Rock in Johto or Kanto: no Leafeon by evolution there.
    ['hgss', 470, ['Évoli → Phyllali · ne se fait pas dans ce jeu']],
    ['rse', 350, ['Barpau → Milobellus · Montée de niveau, beauté 170']],
    ['xy', 350, ['Barpau → Milobellus · Échange, en tenant Bel’Écaille']],
    ['xy', 700, ['Évoli → Nymphali · Montée de niveau, en connaissant une capacité Fée, affection 2']],
    ['usum', 740, ['Crabagarre → Crabominable · Montée de niveau, à Mont Lanakila']],
    ['sv', 740, ['Crabagarre → Crabominable · Utilisation d’un objet, Pierre Glace']],
    ['home', 923, ['Pohm → Pohmotte · Montée de niveau, niveau 18',
      'Pohmotte → Pohmarmotte · Montée de niveau, après 1\u202f000 pas à ses côtés']],
    ['home', 687, ['Sepiatop → Sepiatroce · Montée de niveau, niveau 30, console tenue à l’envers']],
    ['home', 675, ['Pandespiègle → Pandarbare · Montée de niveau, niveau 32, avec un Pokémon Ténèbres dans l’équipe']],
    ['home', 10242, ['Mucuscule → Colimucus (Hisui) · Montée de niveau, niveau 40, dans la région de Hisui',
      'Colimucus (Hisui) → Muplodocus (Hisui) · Montée de niveau, niveau 50, sous la pluie']],
    ['home', 589, ['Carabing → Lançargot · Échange, contre Escargaume']],
    ['home', 226, ['Babimanta → Démanta · Montée de niveau, avec Rémoraid dans l’équipe']],
    ['home', 979, ['Férosinge → Colossinge · Montée de niveau, niveau 28',
      'Colossinge → Courrousinge · Utiliser une capacité, après avoir utilisé Poing de Colère 20 fois']],
    // Two ways in one game: one line each.
    ['sm', 738, ['Larvibule → Chrysapile · Montée de niveau, niveau 20', 'Chrysapile → Lucanon · Montée de niveau, à Grand Canyon de Poni',
      'Chrysapile → Lucanon · Montée de niveau, à Mont Ardent']],
    // Every branch, forms included; in Alola, Pikachu becomes Alolan Raichu.
    ['home', 744, ['Rocabot → Lougaroc Forme Diurne · Montée de niveau, niveau 25, le jour',
      'Rocabot → Lougaroc Forme Nocturne · Montée de niveau, niveau 25, la nuit',
      'Rocabot Tempo Perso → Lougaroc Forme Crépusculaire · Montée de niveau, niveau 25, au crépuscule']],
    ['sm', 25, ['Pichu → Pikachu · Montée de niveau, bonheur 220', 'Pikachu → Raichu · ne se fait pas dans ce jeu',
      'Pikachu → Raichu (Alola) · Utilisation d’un objet, Pierre Foudre, dans la région d’Alola']],
    ['rby', 25, ['Pikachu → Raichu · Utilisation d’un objet, Pierre Foudre']],
  ];
  const ids = [133, 470, 471, 700, 299, 476, 349, 350, 736, 737, 738, 739, 740, 921, 922, 923, 686, 687, 674, 675, 704, 10241,
    10242, 588, 589, 616, 56, 57, 979, 458, 226, 223, 744, 745, 10126, 10151, 10152, 172, 25, 26, 10100];
  const p = pageDesOutils({ fiches: ids, jeux: JEUX_RELEVES });
  for (const [onglet, id, attendu] of cas) {
    p.evaluer(`currentTab = ${JSON.stringify(onglet)}; openPreview(allEntries.find((e) => e.id === ${id}), null)`);
    await p.attendre(5);
    assert.deepStrictEqual(p.textes('ficheEvolution', '.evo-etape'), attendu, `${onglet} ${id}`);
  }
  // "Où l'obtenir" says the same way as the line.
  for (const [onglet, detail] of [['dp', 'Montée de niveau, à Forêt Vestigion, près d’un rocher particulier'],
    ['hgss', 'ne se fait pas dans ce jeu']]) {
    p.evaluer(`currentTab = ${JSON.stringify(onglet)}; openPreview(allEntries.find((e) => e.id === 470), null)`);
    await p.attendre(5);
    assert.strictEqual(p.$('ficheObtention').querySelector('.par-evolution .obt-detail').textContent, detail, onglet);
  }
});

test('a game without a survey cuts the line by its own Pokédex', async () => {
  const p = pageDesOutils({ fiches: [739, 740, 211, 10234, 904], jeux: { sv: [] } });
  const ligne = async (onglet, id) => {
    p.evaluer(`currentTab = ${JSON.stringify(onglet)}; openPreview(allEntries.find((e) => e.id === ${id}), null)`);
    await p.attendre(5);
    return p.$('ficheEvolution').textContent;
  };
  assert.strictEqual(await ligne('pla', 739), 'Aucune de ses évolutions n\'existe dans ce jeu.');
  assert.strictEqual(await ligne('pla', 904), 'Qwilfish (Hisui) → Qwilpik · Utiliser une capacité sous style puissant, après avoir utilisé Multitoxik 20 fois');
  assert.strictEqual(await ligne('sv', 740), 'Crabagarre → Crabominable · Utilisation d’un objet, Pierre Glace');
});

test('over every record: each way shows every condition it holds, and every branch is on its parent\'s sheet', () => {
  const fiches = moduleGenere('donnees-fiches.js', 'DONNEES_FICHES');
  const p = pageDesOutils({ fiches: Object.keys(fiches.especes).map(Number) });
  const constat = p.evaluer(`(() => {
    // One part for each condition set: "fois" goes with the move it counts.
    const SANS_PART = ['de', 'deForme', 'versForme', 'fois'];
    const manques = [];
    const branches = [];
    const especes = DONNEES_EMBARQUEES.fiches.especes;
    for (const [cle, fiche] of Object.entries(especes)) {
      const id = Number(cle);
      if (!fiche.evo) continue;
      const voies = [['home', fiche.evo], ...(fiche.evoAussi || []).map((v) => ['home', v]),
        ...Object.entries(fiche.evoJeux || {}).flatMap(([jeu, liste]) => liste.map((v) => [jeu, v]))];
      for (const [jeu, det] of voies) {
        const attendues = Object.entries(det).filter(([k, v]) => v !== null && v !== undefined && !SANS_PART.includes(k));
        const parts = conditionEvolution(det);
        if (parts.length !== attendues.length || parts.some((t) => /undefined|null|n°/.test(t))) manques.push([id, jeu, parts, attendues.map(([k]) => k)]);
      }
      if (id > 10000 && fiche.evo.versForme !== id) continue;
      const parent = allEntries.find((e) => e.id === (fiche.evo.deForme ?? fiche.evo.de));
      if (!parent || !etapesDeLaLignee(parent).some((e) => e.id === id)) branches.push(id);
    }
    return JSON.stringify({ manques, branches });
  })()`);
  const { manques, branches } = JSON.parse(constat);
  assert.deepStrictEqual(manques, [], 'a condition left unsaid');
  assert.deepStrictEqual(branches, [], 'a branch missing from its parent\'s line');
});
