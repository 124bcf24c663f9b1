'use strict';
// The places page: one surveyed line split into place, sub-zone, rates and
// levels; the places of a game with what is left to catch; the order and the
// biome mods kept on the device; the box of what changes the encounters.
const test = require('node:test');
const assert = require('node:assert');
const { pageDesOutils, moduleGenere } = require('./reserves-reelles');

const PIKACHU = 25, TAUROS = 128, POISSIRENE = 118, LIXY = 403;

// Values of the page's realm, compared as plain data.
const donnees = (valeur) => JSON.parse(JSON.stringify(valeur));
const decoupe = (p, ligne, jeu) => donnees(p.window.decouperLieu(ligne, jeu));
const taux = (...paires) => paires.map(([valeur, version = null]) => ({ valeur, version }));

test('one surveyed line: place before the dot, sub-zone after, the parenthesis split into rates and levels', () => {
  const p = pageDesOutils();
  const cas = [
    ['Route 8 (Sentier des Sources) • Hautes herbes (39-43, 40 %)', 'swsh',
      { lieu: 'Route 8 (Sentier des Sources)', sous: 'Hautes herbes', taux: taux(['40 %']), niveaux: 'Niv. 39 à 43' }],
    ['Forêt de Jade • En marchant dans les herbes hautes ou une grotte (3R, 3-5B, 5 %R, 45 %B)', 'rby',
      { lieu: 'Forêt de Jade', sous: 'En marchant dans les herbes hautes ou une grotte',
        taux: taux(['5 %', 'Rouge'], ['45 %', 'Bleu']), niveaux: 'Niv. 3 Rouge, 3 à 5 Bleu' }],
    ['Route 25 • En marchant dans les herbes hautes ou une grotte (8, 1 %R, 20 %B)', 'rby',
      { lieu: 'Route 25', sous: 'En marchant dans les herbes hautes ou une grotte',
        taux: taux(['1 %', 'Rouge'], ['20 %', 'Bleu']), niveaux: 'Niv. 8' }],
    ['Route 2 (sud, vers Jadielle) • En marchant dans les herbes hautes ou une grotte (3-5B, 15 %B)', 'rby',
      { lieu: 'Route 2 (sud, vers Jadielle)', sous: 'En marchant dans les herbes hautes ou une grotte',
        taux: taux(['15 %', 'Bleu']), niveaux: 'Niv. 3 à 5 Bleu' }],
    // The letter B is another version in another game; unknown letters stay.
    ['Route 24 • En marchant dans les herbes hautes ou une grotte (7B, 20 %B)', 'bw',
      { lieu: 'Route 24', sous: 'En marchant dans les herbes hautes ou une grotte', taux: taux(['20 %', 'Blanc']), niveaux: 'Niv. 7 Blanc' }],
    ['Bois aux Chênes • En utilisant Coup d’Boule sur un arbre (3-5OH, 30 %OH)', 'hgss',
      { lieu: 'Bois aux Chênes', sous: 'En utilisant Coup d’Boule sur un arbre', taux: taux(['30 %', 'OH']), niveaux: 'Niv. 3 à 5OH' }],
    ['Bourg Palette • Reçu en cadeau (5)', 'rby',
      { lieu: 'Bourg Palette', sous: 'Reçu en cadeau', taux: [], niveaux: 'Niv. 5' }],
    ['Casino de Céladopole (17, 1200 jetons)', 'rby',
      { lieu: 'Casino de Céladopole', sous: '', taux: [], niveaux: 'Niv. 17, 1200 jetons' }],
    ['Zone Sauvage • Raid Dynamax (★, ★★)', 'swsh',
      { lieu: 'Zone Sauvage', sous: 'Raid Dynamax', taux: [], niveaux: '★, ★★' }],
    ['  Sillonnant Sinnoh  ', 'dp', { lieu: 'Sillonnant Sinnoh', sous: '', taux: [], niveaux: '' }],
  ];
  for (const [ligne, jeu, attendu] of cas) assert.deepStrictEqual(decoupe(p, ligne, jeu), attendu, ligne);
});

test('Red and Blue: places in first-seen order, a species once per place however many sub-zones', async () => {
  const p = pageDesOutils({ jeux: { rby: true }, cobblemon: true, onglet: 'rby', fiches: [POISSIRENE] });
  await p.evaluer('chargerPageLieux()');
  const lieux = p.evaluer('indexerLieux("rby")');
  assert.ok(lieux.length > 40 && lieux.length < 90, `${lieux.length} places, not one per sub-zone`);
  assert.strictEqual(p.evaluer('indexerLieux("rby")'), lieux, 'indexed once');
  assert.strictEqual(p.evaluer('indexerLieux("rby", false)'), lieux, 'a walk over every game reads the kept index');
  for (const l of lieux) assert.strictEqual(new Set(l.especes.map((x) => x.id)).size, l.especes.length, l.nom);
  const azuria = lieux.find((l) => l.nom === 'Azuria');
  const poissirene = azuria.especes.filter((x) => x.id === POISSIRENE);
  assert.deepStrictEqual(donnees(poissirene.map((x) => x.sous)), ['En pêchant avec une Super Canne'], 'its first line only');

  assert.strictEqual(p.$('lieuxJeu').value, 'rby', 'the dex tab open in the grid');
  assert.deepStrictEqual([...p.$('lieuxJeu').options].map((o) => o.value).slice(-2), ['swsh', 'cobblemon']);
  assert.strictEqual(p.$('lieuxModsBascule').hidden, true, 'no biome mods outside Cobblemon');
});

test('a walk over every game indexes a game not yet kept for that call only, with the same places', async () => {
  const p = pageDesOutils({ jeux: { rby: true }, cobblemon: true, onglet: 'rby' });
  const parcours = await p.evaluer('chargerLieux().then(() => indexerLieux("rby", false))');
  assert.ok(parcours.length > 40);
  assert.notStrictEqual(p.evaluer('indexerLieux("rby", false)'), parcours, 'nothing kept');
  const garde = p.evaluer('indexerLieux("rby")');
  assert.deepStrictEqual(donnees(garde), donnees(parcours));
  assert.strictEqual(p.evaluer('indexerLieux("rby", false)'), garde, 'once kept, the walk reads it');
});

test("the achievements' walk reads, game by game, the places and species of the full index, kept or not", async () => {
  const jeux = ['rby', 'dp', 'swsh', 'cobblemon'];
  const p = pageDesOutils({ jeux: { rby: true, dp: true, swsh: true }, cobblemon: true, onglet: 'rby' });
  await p.evaluer('Promise.all([chargerLieux(), chargerCobblemon()])');
  const ids = (cle) => donnees(p.window.indexerLieux(cle, false).map((l) => l.especes.map((x) => x.id)));
  for (const cle of jeux) {
    const marche = donnees(p.window.especesDesLieux(cle));
    assert.ok(marche.length > 10, `${cle}: ${marche.length} places`);
    assert.deepStrictEqual(marche, ids(cle), cle);
  }
  p.window.indexerLieux('dp');
  assert.deepStrictEqual(donnees(p.window.especesDesLieux('dp')), ids('dp'), 'a kept index reads the same');
  assert.deepStrictEqual(donnees(p.window.especesDesLieux('xy')), [], 'a game without places');
});

test('a line\'s place reads the same taken at once as cut by the full reading, wherever its parentheses and dots stand', () => {
  const p = pageDesOutils({ jeux: { rby: true }, onglet: 'rby' });
  const lignes = [
    'Route 6 • Dans une Trouée Cachée (25-29, 5 %)',
    '  Grotte Électrolithe (1er s-sol) • En marchant (30, 10 %)  ',
    'Bourg Palette (5)',
    'Parc Safari (centre)',
    'Tour (a • b)',
    'Tour (a) • b (c • d)',
    'Île • Plage • Rochers',
    '• Sans lieu (3)',
    'Mont (x) • (5)',
    '(•)',
    'Cave • (',
    '',
    '   ',
    'Plage',
  ];
  for (const ligne of lignes) {
    const attendu = p.window.decouperLieu(ligne, 'rby').lieu;
    for (const [avant, apres] of [['', ''], ['Ici • là (1)\n', ''], ['(\n', '\nSuite • x (2)'], ['a•\n', '\n(']]) {
      const texte = avant + ligne + apres;
      assert.strictEqual(p.window.lieuDeLigne(texte, avant.length, avant.length + ligne.length), attendu,
        JSON.stringify(texte));
    }
  }
});

test('in every surveyed game, nothing caught, the summary counts each wild species once', async () => {
  const releves = moduleGenere('donnees-lieux.js', 'DONNEES_LIEUX').pokedexReleve;
  const p = pageDesOutils({ jeux: Object.fromEntries(releves.map((cle) => [cle, true])), cobblemon: true, onglet: releves[0] });
  await p.evaluer('chargerPageLieux()');
  for (const cle of releves) {
    p.$('lieuxJeu').value = cle;
    p.$('lieuxJeu').dispatchEvent(new p.window.Event('change'));
    const sauvages = p.evaluer(`new Set(indexerLieux("${cle}").flatMap((l) => l.especes.map((x) => x.id))
      .filter((id) => entreeParId(id))).size`);
    const n = Number(/^(\d+) Pokémon à prendre/.exec(p.$('lieuxResume').textContent)?.[1]);
    assert.strictEqual(n, sauvages, cle);
    assert.ok(n <= Object.keys(moduleGenere('donnees-lieux.js', 'DONNEES_LIEUX').jeux[cle]).length, cle);
  }
});

test('the summary counts what is left, place by place, and a caught place reads complete', async () => {
  const p = pageDesOutils({ jeux: { rby: true }, cobblemon: true, onglet: 'rby' });
  const lieux = p.evaluer('chargerLieux().then(() => indexerLieux("rby"))');
  const tous = await lieux;
  const parc = tous.find((l) => l.nom === 'Parc Safari (centre)');
  p.prendre('rby', parc.especes.map((x) => x.id));
  await p.evaluer('chargerPageLieux()');
  const manquants = (l) => l.especes.filter((x) => !parc.especes.some((y) => y.id === x.id));
  const utiles = tous.filter((l) => manquants(l).length > 0);
  // A species missing in three places is one Pokémon to catch, not three.
  const especes = new Set(utiles.flatMap((l) => manquants(l).map((x) => x.id)));
  assert.ok(especes.size < utiles.reduce((s, l) => s + manquants(l).length, 0));
  assert.strictEqual(p.$('lieuxResume').textContent,
    `${especes.size} Pokémon à prendre, répartis sur ${utiles.length} lieux — sur ${tous.length} au total.`);
  const noms = p.textes('lieuxListe', '.lieu-nom');
  assert.ok(!noms.includes('Parc Safari (centre)'), 'the switch leaves out what is complete');

  p.$('lieuxRestants').checked = false;
  p.$('lieuxRestants').dispatchEvent(new p.window.Event('change'));
  assert.strictEqual(p.textes('lieuxListe', '.lieu').length, 60);
  assert.strictEqual(p.$('lieuxListe').lastChild.textContent, `et ${tous.length - 60} autres lieux.`);
  p.saisir(p.$('lieuxQ'), 'Parc Safari (centre)');
  const bloc = p.$('lieuxListe').querySelector('.lieu');
  assert.strictEqual(bloc.className, 'lieu complet');
  const compteur = bloc.querySelector('.lieu-compteur');
  assert.strictEqual(compteur.getAttribute('aria-label'), 'tout est pris');
  assert.strictEqual(compteur.textContent, '✓ tout est pris');
  bloc.querySelector('.lieu-tete').click();
  assert.strictEqual(p.$('lieuxListe').querySelector('.lieu-tete[aria-expanded="true"]'), null, 'a click closes the open place');
  p.$('lieuxListe').querySelector('.lieu-tete').click();
  const ouvert = [...p.$('lieuxListe').querySelectorAll('.lieu-tete[aria-expanded="true"]')];
  assert.deepStrictEqual(ouvert.map((t) => t.querySelector('.lieu-nom').textContent), ['Parc Safari (centre)']);
  assert.strictEqual(p.document.activeElement, ouvert[0], 'the focus stays on the header');
  const corps = ouvert[0].parentElement.querySelector('.lieu-corps');
  assert.strictEqual(corps.querySelectorAll('.lieu-espece').length, corps.querySelectorAll('.lieu-espece.pris').length);
  assert.strictEqual(corps.querySelector('.lieu-separateur'), null, 'no separator when nothing is missing');

  p.prendre('rby', p.evaluer('allEntries.map((e) => e.id)'));
  p.saisir(p.$('lieuxQ'), '');
  p.$('lieuxRestants').checked = true;
  p.$('lieuxRestants').dispatchEvent(new p.window.Event('change'));
  assert.strictEqual(p.$('lieuxListe').textContent,
    'Plus rien à attraper à l’état sauvage ici. Décoche le filtre pour revoir tous les lieux.');
  assert.strictEqual(p.$('lieuxResume').textContent, `${tous.length} lieux relevés, et plus rien à y attraper à l’état sauvage.`);
});

test('the first visit builds the places once, the types table read before they are drawn; later visits keep it', async () => {
  const p = pageDesOutils({ jeux: { dp: true }, cobblemon: true, onglet: 'dp' });
  const dessins = [];
  new p.window.MutationObserver((changes) => {
    const blocs = changes.flatMap((c) => [...c.addedNodes]).filter((n) => n.classList && n.classList.contains('lieu'));
    if (blocs.length) dessins.push(blocs.length);
  }).observe(p.$('lieuxListe'), { childList: true });
  assert.strictEqual(p.evaluer('typesByPokemonId'), null, 'not read before the page is opened');
  await p.evaluer('chargerPageLieux()');
  await p.attendre(5);
  assert.deepStrictEqual(dessins, [60], 'one draw of the list');
  assert.ok(p.evaluer('typesByPokemonId instanceof Map && typesByPokemonId.size > 1000'));
  const premier = p.$('lieuxListe').querySelector('.lieu-tete');
  premier.click();
  p.$('lieuxListe').querySelector('.lieu-tete[aria-expanded="true"]').focus();
  await p.evaluer('chargerPageLieux()');
  await p.attendre(5);
  assert.strictEqual(dessins.length, 3, 'the click, then the visit: one draw each');
  const ouvert = p.$('lieuxListe').querySelector('.lieu-tete[aria-expanded="true"]');
  assert.strictEqual(ouvert.querySelector('.lieu-nom').textContent, premier.querySelector('.lieu-nom').textContent);
  assert.ok(ouvert.parentElement.querySelector('.terrain-ligne'), 'the open place has its box, type lines included');
});

test('searching a place folds accents; searching a species opens the first place where it lives', async () => {
  const p = pageDesOutils({ jeux: { rby: true }, cobblemon: true, onglet: 'rby', fiches: [PIKACHU] });
  await p.evaluer('chargerPageLieux()');
  p.saisir(p.$('lieuxQ'), 'foret');
  assert.deepStrictEqual(p.textes('lieuxListe', '.lieu-nom'), ['Forêt de Jade']);
  assert.strictEqual(p.$('lieuxListe').querySelector('.lieu-tete').getAttribute('aria-expanded'), 'true');

  p.saisir(p.$('lieuxQ'), 'pikachu');
  const ouverts = p.$('lieuxListe').querySelectorAll('.lieu-tete[aria-expanded="true"]');
  assert.strictEqual(ouverts.length, 1);
  assert.strictEqual(ouverts[0], p.$('lieuxListe').querySelector('.lieu-tete'), 'the first shown place');
  const puce = [...ouverts[0].parentElement.querySelectorAll('.lieu-espece')].find((b) => b.querySelector('.lieu-espece-nom').textContent === 'Pikachu');
  assert.match(puce.title, /^Ouvrir la fiche de Pikachu — /);
  puce.click();
  assert.strictEqual(p.evaluer('previewEntry.id'), PIKACHU, 'a chip opens the sheet');

  p.saisir(p.$('lieuxQ'), 'zzz');
  assert.strictEqual(p.$('lieuxListe').textContent, 'Aucun lieu ni Pokémon ne correspond à cette recherche dans ce jeu.');
});

test('Cobblemon: mod biomes wait for their mod, each mod its own place, the choice kept on the device', async () => {
  const p = pageDesOutils({ jeux: { rby: true }, cobblemon: true, onglet: 'cobblemon', fiches: [TAUROS] });
  await p.evaluer('chargerPageLieux()');
  const index = p.evaluer('indexerLieux("cobblemon")');
  const volcans = index.filter((l) => l.nom === 'Volcano').map((l) => l.mod);
  assert.deepStrictEqual(donnees(volcans.sort()), ['Biomes O\' Plenty', 'Wythers'], 'one "Volcano" per mod');
  const caches = index.filter((l) => l.mod).length;
  assert.match(p.$('lieuxResume').textContent, new RegExp(` ${caches} biomes de mods non cochés en plus\\.$`));
  assert.ok(!p.textes('lieuxListe', '.lieu-mod').length);

  const bascule = p.$('lieuxModsBascule');
  assert.strictEqual(bascule.hidden, false);
  bascule.click();
  assert.strictEqual(p.$('lieuxMods').hidden, false);
  assert.strictEqual(p.window.localStorage.getItem('cl.lieux.mods-ouvert'), '1');
  assert.deepStrictEqual(p.textes('lieuxMods', '.filtre-chip'), ['Better Nether', 'Biomes O\' Plenty', 'Cinderscapes',
    'Darker Depths', 'Incendium', 'Oh The Biomes You\'ll Go', 'Terralith', 'Wythers'], 'from the data, French order');
  const puce = [...p.$('lieuxMods').querySelectorAll('.filtre-chip')].find((b) => b.textContent === 'Biomes O\' Plenty');
  assert.strictEqual(puce.title, 'Montrer aussi les biomes de Biomes O\' Plenty');
  puce.click();
  assert.strictEqual(p.window.localStorage.getItem('cl.lieux.mods'), '["Biomes O\' Plenty"]');
  assert.strictEqual(bascule.textContent, '🧩 Mods (1)');
  p.$('lieuxRestants').checked = false;
  p.saisir(p.$('lieuxQ'), 'volcano');
  assert.deepStrictEqual(p.textes('lieuxListe', '.lieu-titre'), ['VolcanoBiomes O\' Plenty']);
  [...p.$('lieuxMods').querySelectorAll('.filtre-chip')].find((b) => b.textContent === 'Wythers').click();
  p.saisir(p.$('lieuxQ'), 'volcano');
  assert.deepStrictEqual(p.textes('lieuxListe', '.lieu-titre').filter((t) => t.startsWith('Volcano')).sort(),
    ['VolcanoBiomes O\' Plenty', 'VolcanoWythers']);

  // A stored choice is read once; anything but an array of known mods is no choice.
  const lus = [
    ['["Terralith"]', '🧩 Mods (1)'], ['["Terralith","Mod inconnu"]', '🧩 Mods'], ['"Terralith"', '🧩 Mods'],
    ['{pas du json', '🧩 Mods'], ['[]', '🧩 Mods'],
  ];
  for (const [stocke, libelle] of lus) {
    const q = pageDesOutils({ jeux: { rby: [1] }, cobblemon: true, onglet: 'cobblemon', stockage: { 'cl.lieux.mods': stocke } });
    await q.evaluer('chargerPageLieux()');
    assert.strictEqual(q.$('lieuxModsBascule').textContent, libelle, stocke);
  }
});

test('orders: kept on the device, the active one stays, a refused storage leaves the defaults working', async () => {
  const p = pageDesOutils({ jeux: { rby: true }, cobblemon: true, onglet: 'rby', stockage: { 'cl.lieux.tri': 'nom', 'cl.lieux.tri-ouvert': '1' } });
  await p.evaluer('chargerPageLieux()');
  assert.strictEqual(p.$('lieuxTri').hidden, false, 'stored open, reopened');
  const noms = p.textes('lieuxListe', '.lieu-nom');
  assert.deepStrictEqual(noms, [...noms].sort(new Intl.Collator('fr').compare));
  const puces = () => [...p.$('lieuxTri').querySelectorAll('.filtre-chip')];
  assert.deepStrictEqual(puces().map((b) => [b.textContent, b.getAttribute('aria-pressed')]),
    [['Ce qu’il reste', 'false'], ['Nombre d’espèces', 'false'], ['Nom (A → Z)', 'true']]);
  puces()[1].click();
  assert.strictEqual(p.window.localStorage.getItem('cl.lieux.tri'), 'especes');
  const totaux = p.textes('lieuxListe', '.lieu-total').map((t) => Number.parseInt(t, 10));
  assert.deepStrictEqual(totaux, [...totaux].sort((a, b) => b - a));
  puces()[1].click();
  assert.strictEqual(puces()[1].getAttribute('aria-pressed'), 'true', 'there is always an order');

  const refuse = pageDesOutils({ jeux: { rby: true }, cobblemon: true, onglet: 'rby' });
  Object.defineProperty(refuse.window, 'localStorage', { get() { throw new Error('refusé'); } });
  await refuse.evaluer('chargerPageLieux()');
  refuse.$('lieuxTriBascule').click();
  assert.strictEqual(refuse.$('lieuxTri').hidden, false);
  [...refuse.$('lieuxTri').querySelectorAll('.filtre-chip')][2].click();
  const tries = refuse.textes('lieuxListe', '.lieu-nom');
  assert.deepStrictEqual(tries, [...tries].sort(new Intl.Collator('fr').compare), 'the toggle works for the page\'s life');
});

test('the box of what changes encounters: methods once, lead abilities by generation, and what the player owns', async () => {
  const p = pageDesOutils({ jeux: { dp: true, rby: true, letsgo: true }, cobblemon: true, onglet: 'dp', fiches: [PIKACHU, LIXY] });
  p.prendre('dp', [PIKACHU]);
  await p.evaluer('chargerPageLieux()');
  await p.attendre(5);
  p.$('lieuxRestants').checked = false;
  const choisirJeu = (jeu) => {
    p.$('lieuxJeu').value = jeu;
    p.$('lieuxJeu').dispatchEvent(new p.window.Event('change'));
  };
  const ouvrir = (nom) => {
    p.saisir(p.$('lieuxQ'), nom);
    return p.$('lieuxListe').querySelector('.lieu-tete[aria-expanded="true"]').parentElement.querySelector('.terrain');
  };
  const lignes = (boite) => [...boite.querySelectorAll('.terrain-ligne')].map((l) => [...l.children].map((c) => c.textContent));

  const route = ouvrir('Route 202');
  assert.strictEqual(route.querySelector('.terrain-titre').textContent, 'Ce qui change ce que tu croises ici');
  const statik = lignes(route).find(([quoi]) => quoi === 'Statik');
  assert.deepStrictEqual(statik, ['Statik', 'en tête d’équipe : une rencontre sur deux sera Électrik — Lixy', 'tu as Pikachu']);
  assert.strictEqual(route.querySelector('.terrain-sous').textContent, 'En tête d’équipe, partout dans ce jeu');
  const partout = [...route.querySelectorAll('.terrain-sous ~ .terrain-ligne .terrain-effet')].map((e) => e.textContent);
  assert.ok(partout.includes('deux fois sur trois, le sexe opposé'));
  assert.ok(!partout.includes('plus souvent le niveau le plus haut de la fourchette'), 'from the fifth generation only');

  // Generation 1: the methods, and no ability at all.
  choisirJeu('rby');
  const azuria = lignes(ouvrir('Azuria'));
  assert.deepStrictEqual(azuria.filter(([, effet]) => effet.startsWith('il te faut')).map(([, effet]) => effet).sort(),
    ['il te faut la Canne', 'il te faut la Méga Canne', 'il te faut la Super Canne']);
  assert.strictEqual(new Set(azuria.map(([, effet]) => effet)).size, azuria.length, 'each explanation once');
  assert.ok(azuria.every((l) => l.length === 2), 'nothing the player owns to point at');
  for (const jeu of ['rby', 'letsgo']) {
    choisirJeu(jeu);
    p.saisir(p.$('lieuxQ'), '');
    for (let i = 0; i < p.$('lieuxListe').querySelectorAll('.lieu-tete').length; i += 1) {
      p.$('lieuxListe').querySelectorAll('.lieu-tete')[i].click();
      const boite = p.$('lieuxListe').querySelector('.lieu-tete[aria-expanded="true"]').parentElement.querySelector('.terrain');
      assert.ok(!boite || !boite.querySelector('.terrain-sous, .terrain-tien'), `${jeu}: no ability line`);
    }
  }
});

test('a surveyed game without a wild place, and a survey that cannot be read, say so', async () => {
  const vide = pageDesOutils({ jeux: { rby: true }, cobblemon: true, onglet: 'za' });
  vide.evaluer('DONNEES_LIEUX.pokedexReleve.push("za")');
  await vide.evaluer('chargerPageLieux()');
  assert.strictEqual(vide.$('lieuxJeu').value, 'za');
  assert.strictEqual(vide.$('lieuxListe').textContent, 'Les lieux de ce jeu ne sont pas relevés.');

  const p = pageDesOutils({ onglet: 'rby' });
  const attente = p.evaluer('chargerPageLieux()');
  assert.strictEqual(p.$('lieuxListe').textContent, 'Chargement du relevé…');
  for (const s of p.document.head.querySelectorAll('script')) s.dispatchEvent(new p.window.Event('error'));
  await attente;
  assert.strictEqual(p.$('lieuxListe').textContent, 'Le relevé des lieux n’a pas pu être lu.');
});

test('Cobblemon on the sheet: no biome both listed and excepted, and "+ 1 autre" in the singular', async () => {
  const p = pageDesOutils({ cobblemon: true, onglet: 'cobblemon', fiches: [PIKACHU, 35] });
  for (const id of [PIKACHU, 35]) {
    p.evaluer(`openPreview(allEntries.find((e) => e.id === ${id}), null)`);
    await p.attendre(5);
    const lignes = [...p.$('ficheObtention').querySelectorAll('.obt-cobblemon.obt-ligne')];
    assert.ok(lignes.length, String(id));
    for (const ligne of lignes) {
      const lieu = ligne.querySelector('.obt-lieu');
      const listes = lieu.cloneNode(true);
      listes.querySelector('.biome-plus')?.remove();
      const biomes = listes.textContent.split(' · ').map((b) => b.trim()).filter(Boolean);
      const sauf = /sauf ([^·]+)/.exec(ligne.querySelector('.obt-precision')?.textContent || '');
      const exclus = sauf ? sauf[1].split(/, | et /).map((b) => b.trim()) : [];
      assert.deepStrictEqual(biomes.filter((b) => exclus.includes(b)), [], `${id}: ${lieu.textContent} / ${sauf && sauf[0]}`);
    }
  }
  // Clefairy's magical biomes are all spooky in vanilla: only a biome mod holds them.
  assert.match(p.$('ficheObtention').textContent, /Mystic Grove \(Biomes O' Plenty\).*requis/);

  const el = p.document.createElement('div');
  const biomes = p.evaluer('DONNEES_COBBLEMON.biomes');
  for (let n = 1; n < 30; n++) {
    p.window.poserBiomes(el, { portee: 0, biomes: biomes.slice(0, n), horsJeu: [], modsRequis: [] });
    const plus = el.querySelector('.biome-plus');
    el.replaceChildren();
    if (plus && /^\+ 1 /.test(plus.textContent)) {
      assert.strictEqual(plus.textContent, '+ 1 autre');
      return;
    }
  }
  assert.fail('no list long enough to fold');
});
