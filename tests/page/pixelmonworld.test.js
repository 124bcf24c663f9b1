'use strict';
// The PixelmonWorld server Pokédex: the trainer's rights and the tabs they open, the survey asked
// once, its indexes and the filter catalogue drawn from it, and the stars.
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { pageDesOutils } = require('./reserves-reelles');
const { RELEVE_PW } = require('./fixtures/pixelmonworld-releve');

const TOUS_DROITS = { lire: true, admin: false, gestionAcces: true };

// The real document and entries, with `pw_moi` and `pw_pokedex` scripted.
function pagePW({ droits = TOUS_DROITS, releve = RELEVE_PW, commandes = {}, scripts = [], stockage, avant } = {}) {
  const p = pageDesOutils({
    stockage,
    avant,
    scripts: ['pixelmonworld', ...scripts],
    commandes: {
      pw_moi: () => (droits instanceof Error ? Promise.reject(droits.message) : droits),
      pw_pokedex: () => structuredClone(releve),
      ...commandes,
    },
  });
  const onglet = (nom) => p.document.querySelector(`.page-tab[data-page="${nom}"]`);
  const demandes = (nom) => p.appels.filter((a) => a.nom === nom).length;
  // A value of the page's realm, as plain data.
  const lire = (code) => JSON.parse(JSON.stringify(p.evaluer(code)));
  return { ...p, onglet, demandes, lire };
}

test('the rights are asked once at start and open the tabs they allow; a failure is no right', async () => {
  const cas = [
    [TOUS_DROITS, { lire: true, admin: false, gestionAcces: true }, [false, false]],
    [{ lire: true, admin: true }, { lire: true, admin: true, gestionAcces: false }, [false, true]],
    [{ lire: 'oui', gestionAcces: 1 }, { lire: false, admin: false, gestionAcces: false }, [true, true]],
    [null, { lire: false, admin: false, gestionAcces: false }, [true, true]],
    [new Error('Non connecté.'), { lire: false, admin: false, gestionAcces: false }, [true, true]],
  ];
  for (const [reponse, droits, [serveursCache, adminCache]] of cas) {
    const p = pagePW({ droits: reponse });
    assert.strictEqual(p.onglet('serveurs').hidden, true, 'hidden before the rights arrive');
    await p.attendre(5);
    assert.deepStrictEqual({ ...p.evaluer('pwDroits') }, droits, JSON.stringify(reponse));
    assert.deepStrictEqual([p.onglet('serveurs').hidden, p.onglet('admin').hidden], [serveursCache, adminCache]);
    assert.deepStrictEqual({ ...await p.evaluer('pwChargerDroits()') }, droits);
    assert.strictEqual(p.demandes('pw_moi'), 1, 'kept for the page life, a failure too');
    p.fermer();
  }
});

test('the bridge module may replace the kept rights; without the command channel nothing is asked', async () => {
  const p = pagePW({ droits: new Error('API injoignable. Vérifie ta connexion.') });
  await p.attendre(5);
  p.evaluer('pwDroits = { lire: true, admin: false, gestionAcces: false }; pwMajOngletAdmin();');
  assert.strictEqual(p.onglet('serveurs').hidden, false);
  assert.strictEqual((await p.evaluer('pwChargerDroits()')).lire, true);
  p.fermer();

  const sans = chargerPage({
    html: 'page',
    scripts: scriptsDeLaPage(['donnees', 'noyau', 'dex', 'pixelmonworld']),
    avant: (w) => delete w.__HATCHERYDEN__,
  });
  assert.strictEqual(await sans.evaluer('pwChargerDroits()'), null);
  assert.strictEqual(sans.evaluer('pwDroits'), null, 'keeps nothing');
  sans.fermer();
});

test('the survey: concurrent callers share one request, a failure is asked again, a success is kept', async () => {
  let echecs = 1;
  const p = pagePW({
    commandes: {
      pw_pokedex: () => (echecs-- > 0 ? Promise.reject('Erreur 502') : null),
    },
  });
  await assert.rejects(Promise.all([p.evaluer('pwChargerReserve()'), p.evaluer('pwChargerReserve()')]), /Erreur 502/);
  assert.strictEqual(p.demandes('pw_pokedex'), 1);
  const [a, b] = await Promise.all([p.evaluer('pwChargerReserve()'), p.evaluer('pwChargerReserve()')]);
  assert.strictEqual(a, b);
  assert.deepStrictEqual(p.lire('pwReserve'), { zones: [], especes: [], raretes: [] },
    'a null reply is an empty survey');
  await p.evaluer('pwChargerReserve()');
  assert.strictEqual(p.demandes('pw_pokedex'), 2);
  await p.evaluer('pwPreparer()');
  assert.deepStrictEqual(p.lire('pwCatalogue.lieux'), []);
  p.fermer();
});

test('indexing: place keys of zones and sub-zones, records joined to the entries, the unknown form kept', async () => {
  const p = pagePW();
  await p.evaluer('pwChargerReserve().then(pwPreparer)');
  const lieux = p.lire('[...pwLieux.values()].map((l) => [l.cle, l.libelle, l.genre, l.note])');
  assert.deepStrictEqual(lieux, [
    ['zone-1', 'Zone 1', 'lieu', 'Prairie du spawn'],
    ['zone-1-eau', 'Zone 1 · Eau', 'lieu', ''],
    ['zone-1-grotte', 'Zone 1 · Grotte', 'lieu', ''],
    ['zone-7', 'Zone 7', 'lieu', ''],
    ['ocean', 'Océan', 'lieu', ''],
    ['desert', 'Désert', 'lieu', ''],
    ['volcan', 'Volcan', 'lieu', ''],
    ['tour-de-combat', 'Tour de Combat', 'hors-carte', 'Récompense de la Tour'],
    ['vide', 'Zone vide', 'lieu', ''],
  ], 'the first zone keeps a key two zones share');
  const records = p.lire('pwEntreesConnues.map((r) => [r.cle, r.entry && r.entry.id, r.gen, [...r.lieux], r.cherchable])');
  assert.deepStrictEqual(records.slice(0, 3), [
    ['rattata', 19, 1, ['zone-1', 'zone-7'], 'rattata rattata rattata rattata rattata'],
    ['rattata-alola', 10091, 7, ['zone-7'], 'rattata d’alola alolan rattata rattata-alola rattata (alola) rattata (alola)'],
    ['vaporeon', 134, 1, ['zone-1', 'zone-1-eau', 'ocean'], 'aquali vaporeon vaporeon aquali vaporeon'],
  ]);
  assert.deepStrictEqual(records.at(-1).slice(0, 4), ['missingno-pixelmon', null, 1, ['zone-7']]);
  assert.deepStrictEqual(p.lire("pwTypesDe(pwEntreesConnues.find((r) => r.cle === 'marshtomp'))"), [11, 5],
    'the application’s types');
  assert.deepStrictEqual(p.lire('pwTypesDe(pwEntreesConnues.at(-1))'), [], 'no entry, no types');
  assert.strictEqual(p.evaluer("pwParEspece.get('glaceon').nomFr"), 'Givrali');
  p.fermer();
});

test('the catalogue offers only what the survey holds, in the panel order', async () => {
  const p = pagePW();
  await p.evaluer('pwChargerReserve().then(pwPreparer)');
  const cat = p.lire(`({ ...pwCatalogue, types: pwCatalogue.types.map((t) => TYPES_FR[t]),
    lieux: pwCatalogue.lieux.map(({ lieu, sous }) => [lieu.cle, sous.map((s) => s.cle)]) })`);
  assert.deepStrictEqual(cat.types, ['Acier', 'Combat', 'Dragon', 'Eau', 'Électrik', 'Fée', 'Feu', 'Glace', 'Insecte',
    'Normal', 'Plante', 'Poison', 'Psy', 'Roche', 'Sol', 'Spectre', 'Ténèbres', 'Vol']);
  assert.deepStrictEqual(cat.raretes.map((r) => [r.etoiles, r.slug, r.cle]), [
    [1, 'commun', 'common'], [2, 'peu-commun', 'uncommon'], [3, 'rare', 'rare'], [4, 'epique', 'epic'],
    [5, 'legendaire', 'legendary'], [0, 'inconnue', 'inconnue']]);
  assert.deepStrictEqual(cat.generations, [1, 3, 4, 7]);
  assert.deepStrictEqual(cat.lieux, [['zone-1', ['zone-1-eau']], ['zone-7', []], ['ocean', []], ['desert', []],
    ['volcan', []], ['tour-de-combat', []]]);
  p.fermer();
});

test('the records are joined again when the entries arrive after the survey', async () => {
  const p = pagePW();
  p.evaluer('allEntries = [];');
  await p.evaluer('pwChargerReserve().then(pwPreparer)');
  assert.strictEqual(p.evaluer('pwEntreesConnues.filter((r) => r.entry).length'), 0);
  const avant = p.evaluer('pwCatalogue');
  p.evaluer('allEntries = DONNEES_EMBARQUEES.entrees;');
  await p.evaluer('pwPreparer()');
  assert.strictEqual(p.evaluer('pwEntreesConnues.filter((r) => r.entry).length'), 6);
  assert.notStrictEqual(p.evaluer('pwCatalogue'), avant);
  p.fermer();
});

test('stars: the count clamped to 0..5, earned stars only, the title doubling as label', () => {
  const p = chargerPage({ html: 'page', scripts: scriptsDeLaPage(['donnees', 'noyau', 'dex', 'pixelmonworld']) });
  const cas = [
    [3, undefined, '★★★', '3 étoiles sur 5', 'etoiles-3', '3 étoiles sur 5'],
    [1, undefined, '★', '1 étoile sur 5', 'etoiles-1', '1 étoile sur 5'],
    [9, 'Épique — 5 étoiles sur 5', '★★★★★', 'Épique — 5 étoiles sur 5', 'etoiles-5', 'Épique — 5 étoiles sur 5'],
    [0, undefined, '—', 'Rareté inconnue sur le serveur', 'etoiles-inconnu', 'rareté inconnue'],
    [-2, 'Inconnue', '—', 'Inconnue', 'etoiles-inconnu', 'rareté inconnue'],
    ['x', undefined, '—', 'Rareté inconnue sur le serveur', 'etoiles-inconnu', 'rareté inconnue'],
  ];
  for (const [n, titre, texte, title, classe, label] of cas) {
    const el = p.window.pwEtoiles(n, titre);
    assert.deepStrictEqual([el.textContent, el.title, el.className, el.getAttribute('aria-label')],
      [texte, title, `pw-etoiles ${classe}`, label], String(n));
  }
  p.fermer();
});

test('the server collection is a bucket of its own, never the HOME one', () => {
  const p = chargerPage({ html: 'page', scripts: scriptsDeLaPage(['donnees', 'noyau', 'dex', 'pixelmonworld']) });
  p.evaluer("bucketFor('national').caught.add('rattata')");
  assert.strictEqual(p.evaluer('PW_COLLECTION'), 'pixelmonworld');
  assert.strictEqual(p.evaluer("pwSeauServeur() === bucketFor('pixelmonworld') && !pwSeauServeur().caught.has('rattata')"), true);
  p.fermer();
});

// ---- The screen ----

// The server Pokédex opened from its tab, settled.
async function ouvrirPW(options = {}) {
  const p = pagePW(options);
  const sauvegardes = [];
  p.window.queueSave = () => sauvegardes.push(1);
  await p.attendre(5);
  p.evaluer("showPage('pixelmonworld')");
  await p.attendre(10);
  const $ = (id) => p.document.getElementById(id);
  const noms = () => [...$('pwGrille').querySelectorAll('.pw-carte .card-name')].map((el) => el.textContent);
  const puce = (categorie, valeur) => p.document.querySelector(`.pw-puce[data-categorie="${categorie}"][data-valeur="${valeur}"]`);
  const compte = (categorie, valeur) => Number(puce(categorie, valeur).querySelector('.pw-puce-compte').textContent);
  const cliquer = (categorie, ...valeurs) => valeurs.forEach((v) => puce(categorie, v).click());
  const carte = (nom) => [...$('pwGrille').querySelectorAll('.pw-carte')].find((c) => c.querySelector('.card-name').textContent === nom);
  const saisir = (texte) => {
    $('pwRecherche').value = texte;
    $('pwRecherche').dispatchEvent(new p.window.Event('input'));
  };
  return { ...p, $, noms, puce, compte, cliquer, carte, saisir, sauvegardes: () => sauvegardes.length };
}

test('without the read right the screen refuses and the tab stays hidden; a failed survey is asked again', async () => {
  const refuse = await ouvrirPW({ droits: { lire: false, admin: false, gestionAcces: false } });
  assert.strictEqual(refuse.$('pwGrille').textContent,
    'Ce Pokédex est réservé. Demande l’accès à l’administrateur : il l’ouvre par identifiant Discord.');
  assert.deepStrictEqual(['pwBarre', 'pwVues', 'pwProgression', 'pwFiltres', 'pwActifs', 'pwJetons', 'pwPlus']
    .map((id) => refuse.$(id).hidden), Array(7).fill(true));
  assert.strictEqual(refuse.onglet('serveurs').hidden, true);
  assert.strictEqual(refuse.demandes('pw_pokedex'), 0, 'nothing asked that would be refused');
  refuse.fermer();

  let echec = true;
  const p = await ouvrirPW({ commandes: { pw_pokedex: () => (echec ? Promise.reject('Erreur 503') : structuredClone(RELEVE_PW)) } });
  assert.strictEqual(p.$('pwGrille').textContent, 'Le Pokédex du serveur n’a pas répondu. Réessaie dans un moment.');
  assert.strictEqual(p.$('pwBarre').hidden, true);
  echec = false;
  p.evaluer("showPage('home'); showPage('serveurs')");
  await p.attendre(10);
  assert.strictEqual(p.demandes('pw_pokedex'), 2);
  assert.strictEqual(p.noms().length, 7, 'drawn once it answers');
  assert.strictEqual(p.$('pwBarre').hidden, false);
  p.fermer();
});

test('filters: OR inside a category, AND across, each count ignoring its own category', async () => {
  const p = await ouvrirPW();
  assert.deepStrictEqual(p.noms(), ['MissingNo', 'Rattata', 'Rattata (Alola)', 'Aquali', 'Flobio', 'Milobellus', 'Givrali'],
    'by national number, ties by slug');
  assert.strictEqual(p.$('pwResume').textContent, '7 Pokémon trouvés · 13 apparitions');
  p.cliquer('types', 11, 15);
  assert.deepStrictEqual(p.noms(), ['Aquali', 'Flobio', 'Milobellus', 'Givrali'], 'Water or Ice');
  p.cliquer('generations', 3);
  assert.deepStrictEqual(p.noms(), ['Flobio', 'Milobellus'], 'and generation 3');
  assert.deepStrictEqual([p.compte('types', 11), p.compte('types', 5), p.compte('types', 15)], [2, 1, 0],
    'a Water/Ground form under both; Ice still offered');
  assert.ok(p.puce('types', 15).classList.contains('vide') === false, 'a pressed chip is never dimmed');
  assert.ok(p.puce('types', 12).classList.contains('vide'));
  assert.deepStrictEqual([p.compte('generations', 1), p.compte('generations', 4)], [1, 1], 'what ticking it would add');
  assert.strictEqual(p.$('pwFiltresBascule').textContent, '🧲 Filtres (3)');
  assert.deepStrictEqual([...p.$('pwActifsListe').children].map((b) => [b.textContent, b.title]), [
    ['Eau×', 'Retirer le type Eau'], ['Glace×', 'Retirer le type Glace'], ['Gén. 3×', 'Retirer la génération 3']]);
  p.$('pwActifsListe').children[1].click();
  assert.deepStrictEqual(p.noms(), ['Flobio', 'Milobellus']);
  assert.strictEqual(p.document.activeElement.textContent, 'Gén. 3×', 'the focus stays at the same place');
  p.$('pwRaz').click();
  assert.strictEqual(p.noms().length, 7);
  assert.strictEqual(p.$('pwActifs').hidden, true);
  p.fermer();
});

test('rarities: a chip counts what ticking it would give, and does not drop when another is ticked', async () => {
  const p = await ouvrirPW();
  const rares = p.compte('raretes', 3);
  p.cliquer('raretes', 3);
  assert.strictEqual(p.noms().length, rares);
  p.cliquer('raretes', 4);
  assert.strictEqual(p.compte('raretes', 3), rares);
  assert.deepStrictEqual(p.noms(), ['Aquali', 'Milobellus', 'Givrali']);
  assert.strictEqual(p.puce('raretes', 0).textContent, '— Rareté inconnue 1');
  p.fermer();
});

test('places: a zone takes its sub-zones, a sub-zone only itself, and the stars follow the ticked place', async () => {
  const p = await ouvrirPW();
  p.cliquer('lieux', 'zone-1-eau');
  assert.deepStrictEqual(p.noms(), ['Aquali', 'Milobellus']);
  p.$('pwRaz').click();
  p.cliquer('lieux', 'zone-1');
  assert.deepStrictEqual(p.noms(), ['Rattata', 'Aquali', 'Flobio', 'Milobellus']);
  p.$('pwRaz').click();
  const etoiles = (nom) => p.carte(nom).querySelector('.pw-etoiles').textContent;
  assert.strictEqual(etoiles('Rattata'), '★', 'the most favourable place');
  p.cliquer('lieux', 'zone-7');
  assert.strictEqual(etoiles('Rattata'), '★★★★', 'rare in zone 7');
  assert.strictEqual(p.carte('Rattata').querySelector('.pw-lieux').textContent, 'Zone 7', 'its retained places');
  p.$('pwRaz').click();
  p.$('pwTri').value = 'rarete';
  p.$('pwTri').dispatchEvent(new p.window.Event('change'));
  assert.deepStrictEqual(p.noms(), ['MissingNo', 'Milobellus', 'Givrali', 'Aquali', 'Rattata (Alola)', 'Rattata', 'Flobio'],
    'most stars first, unknown last');
  assert.strictEqual(p.puce('lieux', 'tour-de-combat').title, 'Récompense de la Tour');
  assert.strictEqual(p.puce('lieux', 'zone-1').title, 'Zone 1 — toute la zone, sous-zones comprises');
  p.fermer();
});

test('cards: four zone lines at most, the unknown form with the server picture and no sheet', async () => {
  const p = await ouvrirPW();
  const milo = p.carte('Milobellus');
  assert.deepStrictEqual([...milo.querySelectorAll('.pw-lieu')].map((l) => [l.textContent, l.title]), [
    ['Zone 1 · Eau', 'Zone 1 · Eau'], ['Zone 7', 'Zone 7'], ['Océan', 'Océan'], ['Désert', 'Désert']]);
  assert.deepStrictEqual([milo.querySelector('.pw-lieux-plus').textContent, milo.querySelector('.pw-lieux-plus').title],
    ['+ 1 autre zone', 'Volcan']);
  assert.strictEqual(milo.querySelector('.pw-etoiles').title, 'Épique — 4 étoiles sur 5');
  const givrali = p.carte('Givrali').querySelector('.pw-lieu');
  assert.deepStrictEqual([givrali.className, givrali.title],
    ['pw-lieu pw-hors-carte', 'Tour de Combat — ce n’est pas un endroit où se rendre']);
  const inconnue = p.carte('MissingNo');
  assert.ok(inconnue.classList.contains('pw-inconnue'));
  assert.strictEqual(inconnue.title, 'Le serveur l’annonce, mais l’application ne connaît pas cette forme : pas de fiche à ouvrir.');
  assert.strictEqual(inconnue.querySelector('img').getAttribute('src'), 'https://pixelmonworld.fr/media/pokedex/pokemon/image/missingno.png');
  assert.strictEqual(inconnue.querySelector('button'), null, 'nothing to open');
  assert.strictEqual(inconnue.querySelector('.card-id').textContent, '#0000');
  const ouvertes = [];
  p.window.openPreview = (e) => ouvertes.push(e.name);
  p.carte('Rattata (Alola)').querySelector('.card-name').click();
  assert.deepStrictEqual(ouvertes, ['rattata-alola']);
  p.fermer();
});

test('the search: numbers, type words and keywords on the entry, states on the server bucket', async () => {
  const p = await ouvrirPW();
  const cas = [
    ['19', ['Rattata', 'Rattata (Alola)']],
    ['eau', ['Aquali', 'Flobio', 'Milobellus'], 'no entry, no types: the unknown form is out'],
    ['legendaire', ['MissingNo'], 'a keyword passes a form without entry'],
    ['alolan', ['Rattata (Alola)'], 'the server’s English name'],
    ['g7', ['Rattata (Alola)'], 'the server’s generation'],
    ['capture', ['Aquali']],
    ['manquant eau', ['Flobio', 'Milobellus']],
  ];
  p.evaluer("pwSeauServeur().caught.add('vaporeon'); bucketFor('national').caught.add('milotic')");
  for (const [texte, noms, message] of cas) {
    p.saisir(texte);
    assert.deepStrictEqual(p.noms(), noms, message ?? texte);
  }
  p.saisir('manquant eau');
  assert.strictEqual(p.$('pwJetons').textContent, 'Compris :☐ ManquantsType Eau');
  p.saisir('zzz');
  assert.deepStrictEqual([...p.$('pwGrille').querySelector('.pw-vide').children].map((el) => el.textContent),
    ['Aucun Pokémon ne correspond à ces filtres.', '♻ Tout réinitialiser']);
  assert.strictEqual(p.$('pwResume').textContent, '');
  p.$('pwGrille').querySelector('.pw-vide button').click();
  assert.strictEqual(p.noms().length, 7);
  p.fermer();
});

test('the player view: the gauge, ticking into the server bucket, a card kept in place until the next redraw', async () => {
  const p = await ouvrirPW();
  assert.strictEqual(p.$('pwProgression').hidden, true, 'the gauge belongs to the player view');
  p.$('pwVueJoueur').click();
  assert.strictEqual(p.$('pwProgression').hidden, false);
  assert.deepStrictEqual(['pwJaugeValeur', 'pwProgresNombre', 'pwProgresTotal', 'pwProgresMot', 'pwProgresPct']
    .map((id) => p.$(id).textContent), ['0%', '0', '7', 'capturé', '0\u00a0% complété']);
  assert.strictEqual(p.$('pwProgresAide').hidden, false);
  p.cliquer('statut', 'manquants');
  const coche = p.carte('Aquali').querySelector('input[type="checkbox"]');
  assert.strictEqual(coche.getAttribute('aria-label'), 'Capturer sur PixelmonWorld : Aquali');
  coche.checked = true;
  coche.dispatchEvent(new p.window.Event('change'));
  assert.strictEqual(p.evaluer("pwSeauServeur().caught.has('vaporeon') && !bucketFor('national').caught.has('vaporeon')"), true);
  assert.ok(p.carte('Aquali'), 'still in the grid');
  assert.ok(p.carte('Aquali').classList.contains('is-owned'));
  assert.deepStrictEqual([p.$('pwProgresNombre').textContent, p.$('pwJaugeValeur').textContent, p.$('pwProgresAide').hidden],
    ['1', '14%', true]);
  assert.strictEqual(p.$('pwResume').textContent, '7 Pokémon trouvés · 13 apparitions · 1 capturé');
  assert.strictEqual(p.$('annonce').textContent, 'Aquali capturé, 1 sur 7.');
  assert.strictEqual(p.sauvegardes(), 1);
  for (const [etat, dit] of [[false, "Aquali n'est plus capturé, 0 sur 7."], [true, 'Aquali capturé, 1 sur 7.']]) {
    coche.checked = etat;
    coche.dispatchEvent(new p.window.Event('change'));
    assert.strictEqual(p.$('annonce').textContent, dit);
  }
  p.cliquer('types', 11);
  assert.ok(!p.noms().includes('Aquali'), 'the status filter applies again at the next redraw');
  p.evaluer("profilCourant = { nom: 'Vus du serveur', mode: 'vu' }; pwRafraichir();");
  assert.deepStrictEqual([p.puce('statut', 'obtenus').firstChild.textContent, p.$('pwProgresMot').textContent,
    p.$('pwProgressionTitre').textContent], ['Vus', 'vu', 'Ta collection PixelmonWorld — Vus du serveur'], 'the adventure’s mode');

  p.window.exigeCompte = () => false;
  const autre = p.carte('Flobio').querySelector('input[type="checkbox"]');
  autre.checked = true;
  autre.dispatchEvent(new p.window.Event('change'));
  assert.deepStrictEqual([autre.checked, p.evaluer("pwSeauServeur().caught.has('marshtomp')"), p.sauvegardes()], [false, false, 3],
    'a guest’s tick reverts');
  p.fermer();
});

test('the gauge never shows 100 % before the last form: 950 of 951 reads 99 %', async () => {
  const especes = Array.from({ length: 951 }, (_, i) => ({ espece: `forme-${i}`, nomFr: `Forme ${i}`, numero: i + 1, generation: 1, spawns: [] }));
  const p = await ouvrirPW({ releve: { zones: [], especes, raretes: [] } });
  p.evaluer('for (let i = 0; i < 950; i += 1) pwSeauServeur().caught.add(`forme-${i}`);');
  p.$('pwVueJoueur').click();
  assert.deepStrictEqual(['pwJaugeValeur', 'pwProgresNombre', 'pwProgresTotal', 'pwProgresMot', 'pwProgresPct']
    .map((id) => p.$(id).textContent), ['99%', '950', '951', 'capturés', '99\u00a0% complété']);
  assert.strictEqual(p.$('pwGrille').querySelectorAll('.pw-carte').length, 53);
  assert.strictEqual(p.$('pwPlus').textContent, 'Afficher plus (898 restants)');
  p.$('pwPlus').click();
  assert.strictEqual(p.$('pwGrille').querySelectorAll('.pw-carte').length, 106);
  p.fermer();
});

test('the query form: written in panel order, read back with unknown values dropped', async () => {
  const p = await ouvrirPW();
  p.evaluer("pwOuvrirSur('?lieux=Zone%207,nulle-part&raretes=epic&types=eau,bois&tri=inexistant')");
  await p.attendre(10);
  assert.deepStrictEqual(p.noms(), ['Milobellus']);
  assert.strictEqual(p.evaluer('pwRequete()'), '?types=eau&raretes=epique&lieux=zone-7');
  assert.strictEqual(p.$('pwTri').value, 'numero');
  p.$('pwTri').value = 'nom';
  p.$('pwTri').dispatchEvent(new p.window.Event('change'));
  p.evaluer("pwOuvrirSur('?vue=joueur&q=rat&generations=7,2&statut=Manquants&lieux=O%C3%A9an,Oc%C3%A9an')");
  await p.attendre(10);
  assert.strictEqual(p.evaluer('pwRequete()'), '?vue=joueur&q=rat&generations=7&lieux=ocean&statut=manquants&tri=nom',
    'the sort kept through an opening');
  assert.strictEqual(p.$('pwVueJoueur').getAttribute('aria-selected'), 'true');
  p.$('pwTri').value = 'numero';
  p.evaluer("pwOuvrirSur('')");
  await p.attendre(10);
  assert.strictEqual(p.evaluer('pwRequete()'), '', 'an empty query clears every filter');
  assert.strictEqual(p.$('pwVueServeur').getAttribute('aria-selected'), 'true');
  p.fermer();
});

test('the panel opens by the window width until a click says otherwise, and remembers it', async () => {
  const p = await ouvrirPW();
  assert.strictEqual(p.$('pwFiltres').hidden, false, 'jsdom’s 1024 px window');
  p.$('pwFiltresBascule').click();
  assert.deepStrictEqual([p.$('pwFiltres').hidden, p.$('pwFiltresBascule').getAttribute('aria-expanded'),
    p.window.localStorage.getItem('cl.pw.filtres-ouverts')], [true, 'false', '0']);
  p.fermer();
  const ferme = await ouvrirPW({ stockage: { 'cl.pw.filtres-ouverts': '0' } });
  assert.strictEqual(ferme.$('pwFiltres').hidden, true);
  ferme.fermer();
});

test('where the page has addresses, its query arrives with the address and each gesture writes one', async () => {
  const p = await ouvrirPW({
    avant(w) {
      w.history.replaceState(null, '', '/pokedex-serveur.html?lieux=Zone%207&vue=joueur&inconnu=1');
      w.HATCHERYDEN_ADRESSES = { 'pokedex-serveur': 'pixelmonworld', accueil: 'home' };
    },
  });
  assert.deepStrictEqual(p.noms(), ['MissingNo', 'Rattata', 'Rattata (Alola)', 'Milobellus']);
  assert.strictEqual(p.window.location.search, '?vue=joueur&lieux=zone-7', 'replaced by its one text form');
  const pas = p.window.history.length;
  p.cliquer('types', 1);
  assert.deepStrictEqual([p.window.location.search, p.window.history.length], ['?vue=joueur&types=normal&lieux=zone-7', pas + 1]);
  const retour = new Promise((r) => p.window.addEventListener('popstate', r, { once: true }));
  p.window.history.back();
  await retour;
  await p.attendre();
  assert.strictEqual(p.$('pwActifsListe').textContent, '📍 Zone 7×', 'the history step drawn again');
  assert.strictEqual(p.noms().length, 4);
  p.fermer();
});
