'use strict';
// The page's side of the game bridge: what it answers to each request of the mod (catalogue, the
// three targets of an opening, the filters), the Minecraft block of the Settings page, and the
// silent update of the mod after start.
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { installerHorloge } = require('./horloge');

const ENTREES = [
  { id: 6, speciesId: 6, name: 'charizard', display: 'Dracaufeu', displayEn: 'Charizard', gen: 1 },
  { id: 25, speciesId: 25, name: 'pikachu', display: 'Pikachu', displayEn: 'Pikachu', gen: 1 },
  { id: 10034, speciesId: 6, name: 'charizard-mega-x', display: 'Méga-Dracaufeu X', displayEn: 'Mega Charizard X', gen: 6 },
];

// The server Pokédex module's own reading of a rights reply.
const { pwDroitsDe } = chargerPage({ html: 'page', scripts: scriptsDeLaPage(['donnees', 'noyau', 'dex', 'pixelmonworld']) })
  .window;

// The server Pokédex module, as the bridge module sees it: rights, survey and indexes.
function serveurFactice(w, typesFr, { droits = { lire: true, admin: false, gestionAcces: false } } = {}) {
  const zone1 = { cle: 'zone-1', nom: 'Zone 1', libelle: 'Zone 1', genre: 'lieu' };
  const grotte = { cle: 'grotte', nom: 'Grotte', libelle: 'Zone 1 · Grotte', genre: 'lieu' };
  const tour = { cle: 'tour-de-combat', nom: 'Tour de combat', libelle: 'Tour de combat', genre: 'hors-carte' };
  const journal = [];
  const slug = (t) => w.sansAccents(t).replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '');
  Object.assign(w, {
    pwDroits: null,
    pwCatalogue: null,
    pwDroitsDe,
    pwChargerDroits: () => Promise.resolve(droits),
    pwMajOngletAdmin: () => journal.push(['onglets', w.pwDroits]),
    pwChargerReserve: () => Promise.resolve({}),
    pwPreparer: () => {
      w.pwCatalogue = {
        types: [10, 11],
        raretes: [{ etoiles: 2, libelle: 'Peu commun', cle: 'uncommon', slug: 'peu-commun' },
          { etoiles: 4, libelle: 'Épique', cle: 'epic', slug: 'epique' }],
        generations: [1, 3],
        lieux: [{ lieu: zone1, sous: [grotte] }, { lieu: tour, sous: [] }],
      };
      return Promise.resolve();
    },
    pwLieux: new w.Map([['zone-1', zone1], ['grotte', grotte], ['tour-de-combat', tour]]),
    pwParEspece: new w.Map([
      ['charizard', { espece: 'charizard', nomFr: 'Dracaufeu' }],
      ['pikachu', { espece: 'pikachu', nomFr: 'Pikachu de Noël' }],
      ['pixelmon-missingno', { espece: 'pixelmon-missingno', nomFr: 'MissingNo' }],
      ['sans-nom', { espece: 'sans-nom' }],
    ]),
    pwSlug: slug,
    pwCleType: (id) => slug(typesFr[id]),
    pwOuvrirSur: (q) => journal.push(['serveur', q]),
  });
  return journal;
}

// The page with the bridge module and what it reads; `serveur` adds the server Pokédex module.
function page({ commandes = {}, entrees = ENTREES, session = true, serveur, horloge: avecHorloge } = {}) {
  let horloge;
  let journal = [];
  const p = chargerPage({
    html: 'page',
    scripts: scriptsDeLaPage(['donnees', 'noyau', 'dex', 'minecraft']),
    commandes: { pont_minecraft_pret: () => true, pont_minecraft_reponse: () => true, ...commandes },
    avant(w) {
      if (avecHorloge) horloge = installerHorloge(w);
      w.console.error = (...args) => journal.push(['console', args.map(String).join(' ')]);
      w.showPage = (nom) => journal.push(['page', nom]);
      w.openPreview = (e) => {
        journal.push(['fiche', e.name]);
        w.previewOverlay.style.display = 'flex';
      };
      w.closePreview = () => {
        journal.push(['fermer']);
        w.previewOverlay.style.display = 'none';
      };
    },
  });
  p.evaluer(`sessionOuverte = ${session};`);
  if (serveur) journal = serveurFactice(p.window, p.evaluer('TYPES_FR'), serveur);
  if (entrees) p.evaluer('(e) => { allEntries = e; }')(entrees);
  // As the core relays them: plain JSON.
  const reponses = () => p.appels.filter((a) => a.nom === 'pont_minecraft_reponse').map((a) => JSON.parse(JSON.stringify(a.args)));
  // One request of the mod, answered through the command.
  const laisser = () => (horloge ? horloge.avancer(0) : p.attendre());
  const demander = async (charge) => {
    await laisser();
    const avant = reponses().length;
    p.emettre('pont-minecraft', charge);
    for (let i = 0; i < 50 && reponses().length === avant; i += 1) await laisser();
    return reponses().slice(avant).map((r) => r.reponse)[0];
  };
  const ouvrir = (donnees) => demander({ id: 1, action: 'ouvrir', donnees });
  return { ...p, horloge, journal: () => journal, demander, ouvrir, reponses, $: (id) => p.document.getElementById(id) };
}

test('the listener comes first, then the page says it is ready; an unknown or failing action still answers', async () => {
  const p = page({ commandes: { pont_minecraft_reponse: () => Promise.reject('délai dépassé') } });
  await p.attendre();
  assert.deepStrictEqual(p.appels.map((a) => a.nom), ['pont_minecraft_pret']);
  assert.deepStrictEqual(await p.demander({ id: 7, action: 'effacer' }), { ok: false, erreur: 'action' });
  assert.deepStrictEqual(p.reponses().at(-1).id, 7, 'answered by its id, a refused answer ignored');
  assert.deepStrictEqual(await p.demander(undefined), { ok: false, erreur: 'action' }, 'no payload');
  p.window.openPreview = () => {
    throw new Error('fiche cassée');
  };
  assert.deepStrictEqual(await p.ouvrir({ cible: 'pokemon', cle: 'pikachu' }), { ok: false, erreur: 'fiche cassée' });
  assert.deepStrictEqual(await p.demander({ id: 2, action: 'ouvrir' }), { ok: false, erreur: 'cible' },
    'missing data reads as an empty object');

  const sourd = chargerPage({
    scripts: scriptsDeLaPage(['donnees', 'noyau', 'dex', 'minecraft']),
    avant(w) {
      w.__HATCHERYDEN__.event.listen = () => Promise.reject('écoute refusée');
      w.console.error = (...args) => (w.ecrit = args.map(String).join(' '));
    },
  });
  await sourd.attendre();
  assert.deepStrictEqual(sourd.appels, [], 'never ready without its listener');
  assert.strictEqual(sourd.window.ecrit, 'Pont Minecraft indisponible : écoute refusée');
});

test('the catalogue: entries with their aliases, the server species no entry has, and the server lists', async () => {
  const p = page({ serveur: {} });
  assert.deepStrictEqual(await p.demander({ id: 3, action: 'catalogue', donnees: {} }), {
    ok: true,
    connecte: true,
    pixelmonworld: true,
    etatPixelmonworld: 'ok',
    pokemon: [
      ['Dracaufeu', 'charizard', 1, 'Charizard'],
      ['Pikachu', 'pikachu', 1, 'Pikachu de Noël'],
      ['Méga-Dracaufeu X', 'charizard-mega-x', 0, 'Mega Charizard X'],
      ['MissingNo', 'pixelmon-missingno', 1],
    ],
    zones: [
      { nom: 'Zone 1', cle: 'zone-1', horsCarte: false, sous: [{ nom: 'Grotte', cle: 'grotte' }] },
      { nom: 'Tour de combat', cle: 'tour-de-combat', horsCarte: true, sous: [] },
    ],
    raretes: [{ libelle: 'Peu commun', cle: 'uncommon', slug: 'peu-commun', etoiles: 2 },
      { libelle: 'Épique', cle: 'epic', slug: 'epique', etoiles: 4 }],
    types: ['Feu', 'Eau'],
    generations: [1, 3],
  });
});

test('why the server Pokédex is missing, and that a kept refusal is asked again', async () => {
  const CAS = [
    { nom: 'no server module', serveur: undefined, session: true, etat: 'ok' },
    { nom: 'no session', serveur: { droits: null }, session: false, etat: 'sans-compte' },
    { nom: 'rights without reading', serveur: { droits: { lire: false } }, pwMoi: () => ({ lire: false }), etat: 'refuse' },
    { nom: 'a right that is not true', serveur: { droits: { lire: false } }, pwMoi: () => ({ lire: 'oui' }), etat: 'refuse' },
    { nom: 'service unreachable', serveur: { droits: { lire: false } }, pwMoi: () => Promise.reject('API injoignable.'),
      etat: 'hors-ligne' },
    { nom: 'granted since', serveur: { droits: { lire: false } }, pwMoi: () => ({ lire: true }), etat: 'ok', dispo: true },
  ];
  for (const c of CAS) {
    const p = page({ serveur: c.serveur, session: c.session ?? true, commandes: c.pwMoi ? { pw_moi: c.pwMoi } : {} });
    const r = await p.demander({ id: 1, action: 'catalogue', donnees: {} });
    assert.deepStrictEqual([r.pixelmonworld, r.etatPixelmonworld, r.connecte], [!!c.dispo, c.etat, c.session ?? true], c.nom);
    if (!c.dispo) {
      assert.deepStrictEqual([r.zones, r.raretes, r.types, r.generations], [[], [], [], []], c.nom);
      assert.deepStrictEqual(r.pokemon.map((l) => l[2]), [0, 0, 0], c.nom);
    }
    if (c.pwMoi && !c.dispo) {
      const ouvert = await p.ouvrir({ cible: 'filtres', generations: [1], lieux: [], raretes: [], types: [] });
      assert.deepStrictEqual(ouvert, { ok: false, erreur: 'pixelmonworld', etat: c.etat }, c.nom);
    }
  }
  const p = page({ serveur: { droits: { lire: false } }, commandes: { pw_moi: () => ({ lire: true, gestionAcces: true }) } });
  await p.demander({ id: 1, action: 'catalogue' });
  // Read in the server module's own window: compared as plain data.
  assert.deepStrictEqual(JSON.parse(JSON.stringify(p.journal()[0])), ['onglets', { lire: true, admin: false, gestionAcces: true }],
    'the new rights are kept as read, the tabs updated');
});

test('a request made while the entries load waits for them, 20 s at most', async () => {
  const p = page({ entrees: null, serveur: {}, horloge: true });
  await p.horloge.avancer(0);
  p.emettre('pont-minecraft', { id: 1, action: 'catalogue', donnees: {} });
  await p.horloge.avancer(5000);
  assert.deepStrictEqual(p.reponses(), []);
  p.evaluer('(e) => { allEntries = e; }')(ENTREES.slice(0, 1));
  await p.horloge.avancer(100);
  assert.deepStrictEqual(p.reponses()[0].reponse.pokemon.map((l) => l[1]), ['charizard', 'pikachu', 'pixelmon-missingno']);

  const tard = page({ entrees: null, serveur: {}, horloge: true });
  await tard.horloge.avancer(0);
  tard.emettre('pont-minecraft', { id: 2, action: 'catalogue', donnees: {} });
  await tard.horloge.avancer(19900);
  assert.deepStrictEqual(tard.reponses(), []);
  await tard.horloge.avancer(100);
  assert.deepStrictEqual(tard.reponses()[0].reponse.pokemon.map((l) => l.join(' ')),
    ['Dracaufeu charizard 1', 'Pikachu de Noël pikachu 1', 'MissingNo pixelmon-missingno 1'],
    'only the server species');
});

test('opening a target: home, a sheet over the server page or over the current one, a server-only species', async () => {
  const CAS = [
    { d: { cible: 'accueil' }, serveur: {}, reponse: { ok: true, titre: 'Pokédex PixelmonWorld' }, journal: [['page', 'pixelmonworld']] },
    { d: { cible: 'accueil' }, reponse: { ok: true, titre: 'HatcheryDen' }, journal: [['page', 'home']] },
    { d: { cible: 'pokemon', cle: 'charizard' }, serveur: {}, reponse: { ok: true, titre: 'Dracaufeu' },
      journal: [['page', 'pixelmonworld'], ['fiche', 'charizard']] },
    { d: { cible: 'pokemon', cle: 'charizard-mega-x' }, reponse: { ok: true, titre: 'Méga-Dracaufeu X' },
      journal: [['fiche', 'charizard-mega-x']] },
    { d: { cible: 'pokemon', cle: 'pixelmon-missingno' }, serveur: {}, reponse: { ok: true, titre: 'MissingNo' },
      journal: [['serveur', '?q=MissingNo']] },
    { d: { cible: 'pokemon', cle: 'sans-nom' }, serveur: {}, reponse: { ok: true, titre: 'sans-nom' },
      journal: [['serveur', '?q=sans-nom']] },
    { d: { cible: 'pokemon', cle: 'pixelmon-missingno' }, reponse: { ok: false, erreur: 'introuvable' }, journal: [] },
    { d: { cible: 'pokemon', cle: 'missingno' }, serveur: {}, reponse: { ok: false, erreur: 'introuvable' }, journal: [] },
    { d: { cible: 'carte' }, serveur: {}, reponse: { ok: false, erreur: 'cible' }, journal: [] },
  ];
  for (const c of CAS) {
    const p = page({ serveur: c.serveur });
    assert.deepStrictEqual(await p.ouvrir(c.d), c.reponse, JSON.stringify(c.d));
    assert.deepStrictEqual(p.journal(), c.journal, JSON.stringify(c.d));
  }
  const p = page();
  p.window.previewOverlay.style.display = 'flex';
  await p.ouvrir({ cible: 'pokemon', cle: 'pikachu' });
  assert.deepStrictEqual(p.journal(), [['fermer'], ['fiche', 'pikachu']], 'an open sheet is closed first');
});

test('filters: every value checked against the server, one unknown value refuses the whole request', async () => {
  const vide = { generations: [], lieux: [], raretes: [], types: [] };
  const CAS = [
    { f: { lieux: ['zone-1'], generations: [3] }, reponse: { ok: true, titre: 'Zone 1 · Gén. 3' }, q: '?generations=3&lieux=zone-1' },
    { f: { lieux: ['zone-1', 'grotte'], raretes: ['Épique', 'uncommon'], types: ['eau', 'FEU'], generations: [1, 3] },
      reponse: { ok: true, titre: 'Zone 1, Zone 1 · Grotte · Épique, Peu commun · Eau, Feu · Gén. 1, 3' },
      q: '?types=eau,feu&generations=1,3&raretes=epique,peu-commun&lieux=zone-1,grotte' },
    { f: {}, reponse: { ok: true, titre: 'Pokédex PixelmonWorld' }, q: '' },
    { f: { lieux: ['zone-1'], raretes: ['Epiqe'] }, reponse: { ok: false, erreur: 'inconnu', valeurs: ['Epiqe'] } },
    { f: { generations: [9, 1], types: ['Plante', 'Feu'], raretes: ['rare'], lieux: ['Zone 1'] },
      reponse: { ok: false, erreur: 'inconnu', valeurs: ['Zone 1', 'rare', 'Plante', 'génération 9'] } },
  ];
  for (const c of CAS) {
    const p = page({ serveur: {} });
    assert.deepStrictEqual(await p.ouvrir({ cible: 'filtres', ...vide, ...c.f }), c.reponse, JSON.stringify(c.f));
    assert.deepStrictEqual(p.journal(), c.q === undefined ? [] : [['serveur', c.q]], JSON.stringify(c.f));
  }
});

// One launcher instance of the report, as the core writes it.
const inst = (instance, action, versionInstallee = null) => ({
  action, forge: '36.2.39', instance, mods: `/maison/${instance}/minecraft/mods`, pixelmon: 'Pixelmon-1.16.5-9.1.jar', versionInstallee,
});
const rapport = (instances, prism = true) => ({ instances, prism, version: '1.0.0' });

test('the Settings block tells the state of each instance and shows the buttons that apply', () => {
  const PROCHAIN = ' Au prochain lancement de Minecraft, tape /hd dans le chat.';
  const CAS = [
    [rapport([], true), 'Aucune instance PixelmonWorld (Minecraft 1.16.5, Forge) trouvée dans Prism Launcher.', null, false],
    [rapport([], false), 'Prism Launcher est introuvable sur cet ordinateur.', null, false],
    [rapport([inst('PixelmonWorld', 'absent')]), 'Pas installé. Instance trouvée : « PixelmonWorld ».', '⬇ Installer dans Minecraft', false],
    [rapport([inst('PixelmonWorld', 'a-jour', '1.0.0'), inst('Survie', 'a-jour', '1.0.0')]),
      `Installé dans « PixelmonWorld », « Survie » — version 1.0.0.${PROCHAIN}`, null, true],
    [rapport([inst('PixelmonWorld', 'different', '0.9.0')]),
      `Installé dans « PixelmonWorld » — version 0.9.0.${PROCHAIN} Une mise à jour est prête.`, '⬆ Mettre à jour le mod', true],
    [rapport([inst('PixelmonWorld', 'different', '0.9.0'), inst('Pixelmon World 2', 'absent')]),
      `Installé dans « PixelmonWorld » — version 0.9.0.${PROCHAIN} Une mise à jour est prête.`, '⬇ Installer dans Minecraft', true],
    // A bridge file of its own name has no version to read.
    [rapport([inst('PixelmonWorld', 'different', '')]),
      `Installé dans « PixelmonWorld » — autre version.${PROCHAIN} Une mise à jour est prête.`, '⬆ Mettre à jour le mod', true],
    [rapport([inst('PixelmonWorld', 'desactive', '1.0.0')]),
      'Désactivé dans Prism Launcher pour « PixelmonWorld » : réactive-le dans Prism, ou retire-le ici.', null, true],
    // The core could not publish the bridge: installed or not, the game will not find the program.
    [{ ...rapport([inst('PixelmonWorld', 'a-jour', '1.0.0')]), pont: 'Minecraft ne trouvera pas HatcheryDen : le fichier x n’a pas pu être écrit.' },
      `Installé dans « PixelmonWorld » — version 1.0.0.${PROCHAIN} Minecraft ne trouvera pas HatcheryDen : le fichier x n’a pas pu être écrit.`, null, true],
    [{ ...rapport([inst('PixelmonWorld', 'absent')]), pont: 42 }, 'Pas installé. Instance trouvée : « PixelmonWorld ».', '⬇ Installer dans Minecraft', false],
  ];
  const p = page();
  for (const [r, texte, installer, retirer] of CAS) {
    p.window.mcDessinerEtat(r);
    assert.deepStrictEqual([p.$('mcEtat').textContent, p.$('mcInstaller').hidden ? null : p.$('mcInstaller').textContent,
      !p.$('mcRetirer').hidden], [texte, installer, retirer], texte);
  }
  p.window.mcDessinerEtat(rapport([inst('PixelmonWorld', 'absent')]), { texte: 'Retiré.', genre: 'succes' });
  assert.strictEqual(p.$('mcEtat').textContent, 'Retiré. Pas installé. Instance trouvée : « PixelmonWorld ».');
});

// The sentence and the kind its line is drawn as, given together.
test('the outcome sentence of a click, and its kind', () => {
  const CAS = [
    [[inst('A', 'occupe'), inst('B', 'erreur'), inst('C', 'installe')], 'installer',
      'Minecraft est ouvert sur « A » : ferme-le, puis réessaie.', 'avertissement'],
    [[inst('B', 'erreur'), inst('C', 'erreur')], 'installer', 'Impossible d’écrire dans le dossier mods de « B », « C ».', 'avertissement'],
    [[inst('A', 'a-jour'), inst('C', 'mis-a-jour')], 'installer', 'C’est fait.', 'succes'],
    [[inst('A', 'installe')], 'retirer', null],
    [[inst('A', 'retire'), inst('B', 'absent')], 'retirer', 'Retiré.', 'succes'],
    [[inst('A', 'a-jour')], 'installer', null],
  ];
  const p = page();
  for (const [instances, geste, texte, genre] of CAS) {
    const phrase = p.window.mcPhrase(rapport(instances), geste);
    assert.deepStrictEqual(phrase && { ...phrase }, texte === null ? null : { texte, genre }, texte);
  }
});

test('the Settings block: shown with the reading right only, then installed, removed, and a failure told', async () => {
  const faits = [];
  let etat = rapport([inst('PixelmonWorld', 'absent')]);
  const apres = { installer: rapport([inst('PixelmonWorld', 'a-jour', '1.0.0')]), retirer: rapport([inst('PixelmonWorld', 'absent')]) };
  const p = page({
    serveur: {},
    commandes: {
      pont_minecraft_mod: ({ action }) => {
        faits.push(action);
        if (action === 'etat') return etat;
        if (action === 'retirer' && faits.filter((a) => a === 'retirer').length > 1) return Promise.reject('tâche interrompue');
        const r = { installer: rapport([inst('PixelmonWorld', 'installe', '1.0.0')]), retirer: rapport([inst('PixelmonWorld', 'retire')]) }[action];
        etat = apres[action];
        return r;
      },
    },
  });
  const attente = p.window.chargerMinecraftParametres();
  assert.strictEqual(p.$('mcEtat').textContent, '');
  await p.attendre();
  assert.strictEqual(p.$('mcSection').hidden, false);
  await attente;
  assert.strictEqual(p.$('mcEtat').textContent, 'Pas installé. Instance trouvée : « PixelmonWorld ».');

  p.$('mcInstaller').focus();
  p.$('mcInstaller').click();
  assert.deepStrictEqual([p.$('mcInstaller'), p.$('mcRetirer')].map((b) => b.getAttribute('aria-disabled')), ['true', 'true'],
    'both busy, the pressed one keeping the focus');
  assert.strictEqual(p.document.activeElement, p.$('mcInstaller'));
  await p.attendre();
  assert.match(p.$('mcEtat').textContent, /^C’est fait\. Installé dans « PixelmonWorld » — version 1\.0\.0\./);
  assert.strictEqual(p.$('mcEtat').className, 'profil-bloc-etat ton-succes');
  assert.deepStrictEqual([p.$('mcInstaller').hidden, p.$('mcRetirer').hidden, p.$('mcRetirer').hasAttribute('aria-disabled')], [true, false, false]);
  assert.strictEqual(p.document.activeElement, p.$('mcRetirer'), 'the focus moves to the button left');

  p.$('mcRetirer').click();
  await p.attendre();
  assert.strictEqual(p.$('mcEtat').textContent, 'Retiré. Pas installé. Instance trouvée : « PixelmonWorld ».');
  p.$('mcRetirer').click();
  await p.attendre();
  assert.strictEqual(p.$('mcEtat').textContent, 'Échec : tâche interrompue');
  assert.strictEqual(p.$('mcEtat').className, 'profil-bloc-etat ton-erreur');
  // Read again later, the state is no gesture's result: it takes the line's own look again.
  await p.window.chargerMinecraftParametres();
  assert.deepStrictEqual([p.$('mcEtat').textContent, p.$('mcEtat').className],
    ['Pas installé. Instance trouvée : « PixelmonWorld ».', 'profil-bloc-etat']);
  assert.strictEqual(p.$('mcInstaller').hasAttribute('aria-disabled'), false);
  assert.deepStrictEqual(faits, ['etat', 'installer', 'etat', 'retirer', 'etat', 'retirer', 'etat']);

  const casse = page({ serveur: {}, commandes: { pont_minecraft_mod: () => Promise.reject('geste inconnu') } });
  await casse.window.chargerMinecraftParametres();
  assert.strictEqual(casse.$('mcEtat').textContent, 'Impossible de lire les instances de Minecraft.');

  for (const [nom, serveur] of [['without the reading right', { droits: { lire: false } }], ['without the server module', undefined]]) {
    const ferme = page({ serveur, commandes: { pont_minecraft_mod: () => etat } });
    ferme.$('mcSection').hidden = false;
    await ferme.window.chargerMinecraftParametres();
    assert.strictEqual(ferme.$('mcSection').hidden, true, nom);
    assert.ok(!ferme.appels.some((a) => a.nom === 'pont_minecraft_mod'), nom);
  }
});

test('8 s after load the mod is updated where it lies, with a bubble only when something changed', async () => {
  const CAS = [
    { nom: 'updated', r: rapport([inst('PixelmonWorld', 'mis-a-jour', '1.0.0'), inst('Survie', 'a-jour', '1.0.0'), inst('Perso', 'mis-a-jour', '1.0.0')]),
      bulles: [['HatcheryDen Bridge mis à jour', 'Dans « PixelmonWorld », « Perso », en version 1.0.0.']] },
    { nom: 'already up to date', r: rapport([inst('PixelmonWorld', 'a-jour', '1.0.0')]), bulles: [] },
    { nom: 'bubbles refused', r: rapport([inst('PixelmonWorld', 'mis-a-jour', '1.0.0')]), permis: false, bulles: [] },
    { nom: 'command failed', r: () => Promise.reject('geste inconnu'), bulles: [] },
  ];
  for (const c of CAS) {
    const p = page({ horloge: true, commandes: { pont_minecraft_mod: () => (typeof c.r === 'function' ? c.r() : c.r) } });
    const bulles = [];
    p.window.pontNotif = () => ({ sendNotification: ({ title, body }) => bulles.push([title, body]) });
    p.window.bullePermise = () => Promise.resolve(c.permis ?? true);
    p.window.envoyerBulle = (pont, titre, corps) => pont.sendNotification({ title: titre, body: corps });
    await p.horloge.avancer(7999);
    assert.ok(!p.appels.some((a) => a.nom === 'pont_minecraft_mod'), c.nom);
    await p.horloge.avancer(1);
    assert.deepStrictEqual(p.appels.filter((a) => a.nom === 'pont_minecraft_mod').map((a) => a.args.action), ['mettre-a-jour'], c.nom);
    assert.deepStrictEqual(bulles, c.bulles, c.nom);
    await p.horloge.avancer(60000);
    assert.strictEqual(p.appels.filter((a) => a.nom === 'pont_minecraft_mod').length, 1, `${c.nom}: once`);
  }
});
