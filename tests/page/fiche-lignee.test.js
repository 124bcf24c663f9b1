'use strict';
// The sheet's notice by version with its fallback, and the evolution line
// with its conditions, cut to the species the open game knows.
const test = require('node:test');
const assert = require('node:assert');
const { pageDeFiche } = require('./page-fiche');
const { pageDesOutils } = require('./reserves-reelles');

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

  // Without the survey of that game, no cut; the threshold still follows it.
  for (const [onglet, bonheur] of [['letsgo', null], ['bdsp', 'bonheur 220'], ['sv', 'bonheur 160']]) {
    p.evaluer(`currentTab = ${JSON.stringify(onglet)}`);
    await p.ouvrir(MENTALI);
    assert.deepStrictEqual(lignes(p), [`Évoli → Mentali · ${['Montée de niveau', bonheur, 'le jour'].filter(Boolean).join(', ')}`], onglet);
  }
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
  assert.deepStrictEqual(await ligneDe(BARGANTUA), [], 'the red-striped form does not evolve');
  assert.strictEqual(p.$('ficheEvolution').textContent, 'Ce Pokémon n\'évolue pas.');
  for (const id of [BARGANTUA_BLANC, PARAGRUEL]) {
    const [etape] = await ligneDe(id);
    assert.match(etape, /^Bargantua Blanc → Paragruel/, String(id));
  }
  assert.deepStrictEqual((await ligneDe(DEBUGANT)).map((l) => l.split(', ').pop()),
    ['Attaque > Défense', 'Attaque < Défense', 'Attaque = Défense']);
  assert.deepStrictEqual(await ligneDe(106), ['Debugant → Kicklee · Montée de niveau, niveau 20, Attaque > Défense']);
});

test('costume and cap Pikachu are not told they come from Pichu', async () => {
  const p = pageDesOutils({ fiches: [25, 172, 10080, 10094] });
  for (const id of [10080, 10094]) {
    p.evaluer(`openPreview(allEntries.find((e) => e.id === ${id}), null)`);
    await p.attendre(5);
    assert.doesNotMatch(p.$('ficheObtention').textContent, /Par évolution/, String(id));
  }
});

test('on the real records, a form with a step of its own shows that step, its condition and its own names', async () => {
  const cas = [
    [10032, ['Pitrouille Ultra → Banshitrouye Ultra · Échange']],
    [10029, ['Pitrouille Ultra → Banshitrouye Ultra · Échange']],
    [711, ['Pitrouille Normal → Banshitrouye Normal · Échange']],
    [745, ['Rocabot → Lougaroc Forme Diurne · Montée de niveau, niveau 25, le jour']],
    [10126, ['Rocabot → Lougaroc Forme Nocturne · Montée de niveau, niveau 25, la nuit']],
    [10152, ['Rocabot Tempo Perso → Lougaroc Forme Crépusculaire · Montée de niveau, niveau 25, au crépuscule']],
    [901, ['Teddiursa → Ursaring · Montée de niveau, niveau 30',
      'Ursaring → Ursaking · Utilisation d’un objet, Bloc de Tourbe, une nuit de pleine lune']],
    [10104, ['Goupix (Alola) → Feunard (Alola) · Utilisation d’un objet, Pierre Glace']],
    [866, ['Mime Jr. → M. Mime (Galar) · Montée de niveau, en connaissant Copie',
      'M. Mime (Galar) → M. Glaquette · Montée de niveau, niveau 42']],
  ];
  const p = pageDesOutils({ fiches: [710, 711, 10029, 10032, 744, 745, 10126, 10151, 10152, 216, 217, 901, 37, 38, 10103, 10104,
    439, 122, 10168, 866], scripts: ['combat', 'strategie', 'reproduction', 'cadeaux', 'obtenir'] });
  for (const [id, attendu] of cas) {
    p.evaluer(`openPreview(allEntries.find((e) => e.id === ${id}), null)`);
    await p.attendre(5);
    assert.deepStrictEqual(p.textes('ficheEvolution', '.evo-etape'), attendu, String(id));
  }
  const detail = (id) => p.evaluer(`obtenirVoies(allEntries.find((e) => e.id === ${id}))`).find((v) => /évolution|objet|échange/i.test(v.titre)).detail;
  assert.strictEqual(detail(901), 'Utilise Bloc de Tourbe sur Ursaring, une nuit de pleine lune.');
  assert.strictEqual(detail(10152), 'Fais monter Rocabot Tempo Perso au niveau 25, au crépuscule.');
});
