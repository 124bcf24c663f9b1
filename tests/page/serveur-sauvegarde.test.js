'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { installerHorloge, laisserFiler } = require('./horloge');

const SCRIPTS = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'serveur', 'formes']);
const MOI = { pseudo: 'Sacha', discordId: '4242' };

// Stands in for the account module: the trainer, the open adventure, the
// sign-in check and the dialogs, with what they were asked.
const COMPTE = `
  let dresseurCourant = null;
  let profilCourant = null;
  let profilsConnus = [];
  let sessionOuverte = true;
  const vus = { perdue: 0, erreurs: [], questions: [], reponse: 'action', connexions: [] };
  function exigeCompte(geste) { if (!sessionOuverte) { vus.connexions.push(geste); return false; } return true; }
  function perdreSession() { vus.perdue += 1; }
  function prevenirErreur(titre, note) { vus.erreurs.push(titre); }
  async function demanderChoix(options) { vus.questions.push(options.titre); return vus.reponse; }
  function appliquerDresseur(d) { dresseurCourant = d; playerName = d.pseudo; }
  async function readServerProfiles() { profilsConnus = [{ id: 7, nom: 'Principale', par_defaut: true, niveau_formes: 2 }]; return profilsConnus; }
`;

function lire(p, expression) {
  return JSON.parse(p.evaluer(`JSON.stringify(${expression})`));
}

// A page with a recording core: `enLigne` is the fake service's stored save per adventure,
// `coeur` the copy the core keeps on disk (`panne`: the core cannot write it).
async function page({ stockage, enLigne = {}, lecture, ecriture, moi, coeur = { texte: null } } = {}) {
  let horloge;
  const ecritures = [];
  const p = chargerPage({
    html: 'page',
    scripts: SCRIPTS,
    stockage,
    commandes: {
      lire_dex: (args) => {
        if (lecture) return lecture(args);
        const save = enLigne[args.profil ?? 7];
        if (!save) throw new Error('Aucun dex pour cette aventure');
        return JSON.parse(JSON.stringify(save));
      },
      ecrire_dex: (args) => {
        ecritures.push(JSON.parse(JSON.stringify(args)));
        if (ecriture) return ecriture(args);
        enLigne[args.profil ?? 7] = args.donnees;
        return { profilId: args.profil ?? 7, captures: args.donnees.captures.length, shiny: args.donnees.shiny.length };
      },
      moi: () => (moi ? moi() : { dresseur: MOI }),
      lire_copie_locale: () => coeur.texte,
      ecrire_copie_locale: (args) => {
        if (coeur.panne) throw new Error(`Copie locale non gardée : ${coeur.raison ?? 'plus de place'}.`);
        coeur.texte = args.texte ?? null;
        return null;
      },
      mettre_copie_de_cote: (args) => {
        if (coeur.panne) throw new Error(`Copie non mise de côté : ${coeur.raison ?? 'plus de place'}.`);
        (coeur.misDeCote ??= []).push(args.texte);
        return `/maison/mis-de-cote/pokedex-${coeur.misDeCote.length}.json`;
      },
    },
    avant(window) {
      horloge = installerHorloge(window);
      window.console.error = () => {};
    },
  });
  p.evaluer(COMPTE);
  await laisserFiler();
  return {
    p, horloge, ecritures, enLigne, coeur,
    copie: () => JSON.parse(p.window.localStorage.getItem('living-dex-progress')),
    copieDuCoeur: () => JSON.parse(coeur.texte),
  };
}

function connecter(p, profil = null) {
  p.evaluer(`dresseurCourant = ${JSON.stringify(MOI)}; playerName = 'Sacha'; profilCourant = ${JSON.stringify(profil)};`);
}

test('ten ticks 100 ms apart: each kept at once, one ecrire_dex 400 ms after the last holding all ten', async () => {
  const t = await page({ enLigne: { 7: { version: 1, exportedAt: 'A', dex: {} } } });
  connecter(t.p);
  await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale", par_defaut: true })');
  const ecrituresLocales = [];
  // Assigning to the storage itself would store an item: the prototype is wrapped.
  const prototype = t.p.window.Storage.prototype;
  const setItem = prototype.setItem;
  prototype.setItem = function enregistrer(cle, valeur) {
    if (cle === 'living-dex-progress') ecrituresLocales.push(t.horloge.maintenant);
    return setItem.call(this, cle, valeur);
  };
  const debut = t.horloge.maintenant;
  const etats = [t.p.evaluer('etatDesChangements()')];
  const slugs = ['bulbasaur', 'ivysaur', 'venusaur', 'charmander', 'charmeleon', 'charizard', 'squirtle', 'wartortle',
    'blastoise', 'caterpie'];
  for (const [i, slug] of slugs.entries()) {
    // A gesture that asks twice is kept once.
    t.p.evaluer(`useDexProgress('home'); caughtSet.add('${slug}'); queueSave(); queueSave();`);
    await laisserFiler();
    // Kept the moment it is made, in the storage and beside it in the core, as not yet sent.
    assert.deepStrictEqual(t.copie().caught, slugs.slice(0, i + 1));
    assert.deepStrictEqual([t.copieDuCoeur().caught, t.copieDuCoeur().enAttente], [slugs.slice(0, i + 1), true]);
    await t.horloge.avancer(100);
  }
  assert.deepStrictEqual(ecrituresLocales, slugs.map((_, i) => debut + 100 * i));
  assert.strictEqual(t.ecritures.length, 0);
  etats.push(t.p.evaluer('etatDesChangements()'));
  await t.horloge.avancer(300);
  // What was read of the service before a tick, or before its write, is known out of date.
  etats.push(t.p.evaluer('etatDesChangements()'));
  assert.strictEqual(new Set(etats).size, 3, etats.join(' → '));
  // Two more local writes: the write on its way, then acknowledged.
  assert.deepStrictEqual(ecrituresLocales.slice(10), [debut + 900 + 400, debut + 900 + 400]);
  assert.strictEqual(t.ecritures.length, 1);
  assert.strictEqual(t.ecritures[0].profil, 7);
  assert.deepStrictEqual(t.ecritures[0].donnees.dex.national.caught, slugs);
  assert.deepStrictEqual(t.ecritures[0].donnees.captures, slugs);
  assert.deepStrictEqual(t.copie().caught, slugs);
  assert.strictEqual(t.copie().enAttente, false, 'acknowledged by the service');
  assert.strictEqual(t.coeur.texte, null, 'the core\'s copy goes once the service holds it');
  assert.deepStrictEqual(lire(t.p, '[profilCourant.captures, profilCourant.shiny]'), [10, 0]);
});

test('without a pseudo or without a session, queueSave writes nothing', async () => {
  const t = await page();
  t.p.evaluer(`dresseurCourant = ${JSON.stringify(MOI)}; playerName = ''; caughtSet.add('mew'); queueSave();`);
  await t.horloge.avancer(1000);
  assert.strictEqual(t.copie(), null);
  assert.strictEqual(t.ecritures.length, 0);
  assert.deepStrictEqual(lire(t.p, 'vus.connexions'), []);
  t.p.evaluer(`sessionOuverte = false; playerName = 'Sacha'; queueSave();`);
  await t.horloge.avancer(1000);
  assert.strictEqual(t.copie(), null);
  assert.deepStrictEqual(lire(t.p, 'vus.connexions'), ['enregistrer ta progression']);
});

test('the two save forms keep their keys in order and carry unknown buckets and every list', async () => {
  const t = await page();
  t.p.evaluer(`
    let chasses = [{ id: 1 }], chassesFinies = [{ id: 2 }], objectifs = [{ nom: 'o' }], defis = [{ jour: 'j' }];
    let recherches = ['mew'], detailsCapture = { national: { mew: { lieu: 'x' } } };
    playerName = 'Sacha';
    bucketFor('pixelmonworld').caught.add('ditto');
    bucketFor('national').shiny.add('pikachu');
  `);
  const copie = lire(t.p, 'buildSavePayload()');
  assert.deepStrictEqual(Object.keys(copie).slice(0, 11), ['exportedAt', 'player', 'dex', 'caught', 'shiny', 'chasses',
    'chassesFinies', 'objectifs', 'detailsCapture', 'defis', 'recherches']);
  assert.match(copie.exportedAt, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  assert.deepStrictEqual([copie.caught, copie.shiny], [[], ['pikachu']]);
  const envoi = lire(t.p, 'construireDex()');
  assert.deepStrictEqual(Object.keys(envoi), ['version', 'player', 'exportedAt', 'dex', 'captures', 'shiny', 'chasses',
    'chassesFinies', 'objectifs', 'detailsCapture', 'defis', 'recherches']);
  assert.strictEqual(envoi.version, 1);
  assert.deepStrictEqual(envoi.dex.pixelmonworld, { caught: ['ditto'], shiny: [] });
  assert.deepStrictEqual([envoi.defis, envoi.recherches, envoi.detailsCapture],
    [[{ jour: 'j' }], ['mew'], { national: { mew: { lieu: 'x' } } }]);

  // Read back on another computer: the same model, lists included.
  const autre = await page();
  autre.p.evaluer(`let chasses = [], chassesFinies = [], objectifs = [], defis = [], recherches = [], detailsCapture = {};
    progressFromJSON(${JSON.stringify(envoi)})`);
  const relu = lire(autre.p, 'progressToJSON()');
  for (const cle of Object.keys(envoi.dex)) assert.deepStrictEqual(relu[cle], envoi.dex[cle], cle);
  assert.deepStrictEqual(lire(autre.p, '[chasses, chassesFinies, objectifs, defis, recherches, detailsCapture]'),
    [envoi.chasses, envoi.chassesFinies, envoi.objectifs, envoi.defis, envoi.recherches, envoi.detailsCapture]);
});

test('loadProgress: a legacy flat copy, a broken copy, no copy', async () => {
  const plate = await page({ stockage: { 'living-dex-progress': '{"player":"Ondine","caught":["bulbasaur"],"shiny":[]}' } });
  await plate.p.evaluer('loadProgress()');
  assert.deepStrictEqual(lire(plate.p, '[playerName, [...allProgress.national.caught], allProgress.swsh.caught.size]'),
    ['Ondine', ['bulbasaur'], 0]);

  const cassee = await page({ stockage: { 'living-dex-progress': '{"dex": ' } });
  cassee.p.evaluer('bucketFor("swsh").caught.add("zacian")');
  await cassee.p.evaluer('loadProgress()');
  assert.deepStrictEqual(lire(cassee.p, 'Object.keys(allProgress)'), lire(cassee.p, 'DEX_KEYS'));
  assert.strictEqual(cassee.p.evaluer('allProgress.swsh.caught.size'), 0);

  const rien = await page();
  rien.p.evaluer('bucketFor("swsh").caught.add("zacian"); playerName = "Pierre"');
  await rien.p.evaluer('loadProgress()');
  assert.deepStrictEqual(lire(rien.p, '[playerName, allProgress.swsh.caught.size]'), ['Pierre', 1], 'nothing changes');
});

test('opening an adventure: its save replaces the model; "Aucun dex" empties it', async () => {
  const save = { version: 1, exportedAt: 'A', dex: { swsh: { caught: ['zacian'], shiny: [] } } };
  // An emptied adventure's save and a legacy flat one are saves all the same.
  const t = await page({ enLigne: { 7: save, 5: { version: 1, exportedAt: 'V', dex: {} }, 6: { caught: ['mew'] } } });
  connecter(t.p);
  t.p.evaluer('bucketFor("national").caught.add("ancien")');
  await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale", niveau_formes: 2 })');
  assert.deepStrictEqual(lire(t.p, '[niveauFormes, [...allProgress.swsh.caught], allProgress.national.caught.size]'),
    [2, ['zacian'], 0]);
  await t.p.evaluer('ouvrirProfil({ id: 8, nom: "Neuve" })');
  assert.deepStrictEqual(lire(t.p, '[niveauFormes, allProgress.swsh.caught.size, profilCourant.id]'), [3, 0, 8]);
  await t.p.evaluer('ouvrirProfil({ id: 6, nom: "Ancienne" })');
  assert.deepStrictEqual(lire(t.p, '[[...allProgress.national.caught], profilCourant.id]'), [['mew'], 6]);
  await t.p.evaluer('ouvrirProfil({ id: 5, nom: "Vidée" })');
  assert.deepStrictEqual(lire(t.p, '[allProgress.national.caught.size, profilCourant.id]'), [0, 5]);
  assert.deepStrictEqual(lire(t.p, 'vus.erreurs'), []);
});

test('a failed read never empties the model and blocks the writes until a read succeeds', async () => {
  // A cut answer, and an empty or unreadable one: only the service's own words mean "no save".
  // An object that holds no collection is no save either, however it is dressed.
  const pannes = [() => {
    throw new Error('API injoignable. Vérifie ta connexion.');
  }, () => null, () => [], () => 'dex', () => 0, () => ({}), () => ({ dex: null }), () => ({ dex: [] }),
  () => ({ dex: 'x' }), () => ({ exportedAt: '2024-05-01T10:00:00.000Z' }), () => ({ version: 1, player: 'Sacha' }),
  () => ({ captures: ['mew'], version: 1 }), () => ({ erreur: 'Service en maintenance.' }),
  // Dressed as a save but holding none: no date and no tick, or lists that are not lists of slugs.
  () => ({ dex: {} }), () => ({ dex: { captures: null } }), () => ({ caught: [], shiny: [] }),
  () => ({ exportedAt: 'A', dex: { national: null } }), () => ({ exportedAt: 'A', dex: { national: { caught: 'mew' } } }),
  () => ({ exportedAt: 'A', dex: { national: { caught: [1, 2], shiny: [] } } }),
  () => ({ exportedAt: 'A', dex: { national: { caught: ['mew'], shiny: [] } }, captures: {} }),
  () => ({ exportedAt: 7, dex: { national: { caught: ['mew'], shiny: [] } } })];
  for (const panne of pannes) {
    const nom = String(panne);
    let enPanne = true;
    const stockee = { version: 1, exportedAt: 'A', dex: { national: { caught: ['mew'], shiny: [] } } };
    const t = await page({
      lecture: () => (enPanne ? panne() : stockee),
      stockage: {
        'living-dex-progress': JSON.stringify({ player: 'Sacha', dex: { national: { caught: ['mew'], shiny: [] } },
          dresseur: '4242', profil: 7, enLigne: 'A', enAttente: false }),
      },
    });
    await t.p.evaluer('loadProgress()');
    connecter(t.p);
    await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
    assert.deepStrictEqual(lire(t.p, '[...allProgress.national.caught]'), ['mew'], `the model stays: ${nom}`);
    assert.deepStrictEqual(lire(t.p, 'vus.erreurs'), ['Aventure non chargée'], nom);
    assert.strictEqual(t.p.evaluer('profilCourant.id'), 7, 'its own copy: the adventure stays open');

    t.p.evaluer('useDexProgress("national"); caughtSet.add("celebi"); queueSave()');
    await t.horloge.avancer(400);
    assert.strictEqual(t.ecritures.length, 0, `nothing is written over an online save not read: ${nom}`);
    assert.strictEqual(t.copie().enAttente, true);
    assert.deepStrictEqual(t.copie().caught, ['mew', 'celebi']);

    enPanne = false;
    await t.horloge.avancer(15000);
    assert.strictEqual(t.ecritures.length, 1, 'sent once a read succeeds and shows the save unchanged');
    assert.deepStrictEqual(t.ecritures[0].donnees.captures, ['mew', 'celebi']);
    assert.strictEqual(t.copie().enAttente, false);
  }
});

test('changes kept offline reach the service at the next opening; a save changed elsewhere is asked about', async () => {
  const attente = (base) => ({
    'living-dex-progress': JSON.stringify({ exportedAt: 'L', player: 'Sacha',
      dex: { national: { caught: ['mew', 'celebi'], shiny: [] } }, caught: ['mew', 'celebi'], shiny: [],
      dresseur: '4242', profil: 7, enLigne: base, enAttente: true }),
  });
  const enLigne = (base) => ({ 7: { version: 1, exportedAt: base, dex: { national: { caught: ['mew', 'jirachi'], shiny: [] } } } });

  const inchangee = await page({ stockage: attente('A'), enLigne: enLigne('A') });
  await inchangee.p.evaluer('loadProgress()');
  connecter(inchangee.p);
  await inchangee.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
  assert.deepStrictEqual(lire(inchangee.p, 'vus.questions'), []);
  assert.strictEqual(inchangee.ecritures.length, 1);
  assert.deepStrictEqual(inchangee.ecritures[0].donnees.captures, ['mew', 'celebi']);

  // Each choice, and the question put aside (Escape, the backdrop), which decides nothing.
  for (const [reponse, attendu, envois, enAttente] of [['autre', ['mew', 'celebi'], 1, false],
    ['annuler', ['mew', 'jirachi'], 0, false], ['action', ['mew', 'jirachi', 'celebi'], 1, false],
    [null, ['mew', 'celebi'], 0, true]]) {
    const t = await page({ stockage: attente('A'), enLigne: enLigne('B') });
    await t.p.evaluer('loadProgress()');
    connecter(t.p);
    t.p.evaluer(`vus.reponse = ${JSON.stringify(reponse)}`);
    await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
    assert.deepStrictEqual(lire(t.p, 'vus.questions'), ['Ton Pokédex a changé ailleurs']);
    assert.deepStrictEqual(lire(t.p, '[...allProgress.national.caught]'), attendu, String(reponse));
    assert.deepStrictEqual(t.ecritures.map((e) => e.donnees.captures), envois ? [attendu] : [], String(reponse));
    assert.deepStrictEqual(t.copie().caught, attendu);
    assert.strictEqual(t.copie().enAttente, enAttente);
    assert.deepStrictEqual(lire(t.p, 'vus.erreurs'), []);
  }
});

test('a write whose answer never came: the save then found online is this computer\'s own, nothing is asked', async () => {
  const t = await page({
    enLigne: { 7: { version: 1, exportedAt: 'A', dex: {} } },
    // The service takes it, and the window closes before its answer.
    ecriture: (args) => {
      t.enLigne[7] = JSON.parse(JSON.stringify(args.donnees));
      return new Promise(() => {});
    },
  });
  connecter(t.p);
  await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
  t.p.evaluer('useDexProgress("national"); caughtSet.add("mew"); queueSave()');
  await t.horloge.avancer(400);
  t.p.evaluer('caughtSet.add("celebi"); queueSave()');
  await laisserFiler();
  const suivante = await page({
    stockage: { 'living-dex-progress': t.p.window.localStorage.getItem('living-dex-progress') },
    enLigne: { 7: t.enLigne[7] },
  });
  await suivante.p.evaluer('loadProgress()');
  connecter(suivante.p);
  await suivante.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
  assert.deepStrictEqual(lire(suivante.p, 'vus.questions'), []);
  assert.deepStrictEqual(suivante.ecritures.map((e) => e.donnees.dex.national.caught), [['mew', 'celebi']]);
});

test('a question put aside keeps both sides and comes back at the next save, not by itself', async () => {
  const t = await page({
    stockage: { 'living-dex-progress': JSON.stringify({ exportedAt: 'L', player: 'Sacha',
      dex: { national: { caught: ['celebi'], shiny: [] } }, dresseur: '4242', profil: 7, enLigne: 'A', enAttente: true }) },
    enLigne: { 7: { version: 1, exportedAt: 'B', dex: { national: { caught: ['jirachi'], shiny: [] } } } },
  });
  await t.p.evaluer('loadProgress()');
  connecter(t.p);
  t.p.evaluer('vus.reponse = null');
  await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
  await t.horloge.avancer(600000);
  assert.strictEqual(lire(t.p, 'vus.questions').length, 1, 'not asked again unprompted');
  assert.strictEqual(t.ecritures.length, 0);
  t.p.evaluer('vus.reponse = "autre"; caughtSet.add("mew"); queueSave()');
  await t.horloge.avancer(400);
  assert.strictEqual(lire(t.p, 'vus.questions').length, 2);
  assert.deepStrictEqual(t.ecritures.map((e) => e.donnees.captures), [['celebi', 'mew']]);
  assert.deepStrictEqual(JSON.parse(JSON.stringify(t.enLigne[7].dex.national.caught)), ['celebi', 'mew']);
});

test('a copy of another trainer or another adventure is never sent as this one', async () => {
  for (const [dresseur, profil] of [['9999', 7], ['4242', 8]]) {
    const t = await page({
      stockage: { 'living-dex-progress': JSON.stringify({ player: 'Autre', dex: { national: { caught: ['mewtwo'], shiny: [] } },
        dresseur, profil, enLigne: null, enAttente: true }) },
    });
    await t.p.evaluer('loadProgress()');
    connecter(t.p);
    await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
    assert.strictEqual(t.ecritures.length, 0, `${dresseur}/${profil}`);
    assert.strictEqual(t.p.evaluer('allProgress.national.caught.size'), 0, 'the adventure opens on its own (empty) save');
    assert.strictEqual(t.copie().enAttente, false);
    // Its changes were not sent: set aside, in the import's format, before anything replaced them.
    const [mise] = t.coeur.misDeCote.map((x) => JSON.parse(x));
    assert.strictEqual(t.coeur.misDeCote.length, 1);
    assert.strictEqual(mise.format, 'curioledger-1');
    assert.deepStrictEqual([mise.aventures[0].dex.dresseur, mise.aventures[0].dex.dex.national.caught], [dresseur, ['mewtwo']]);
  }

  // Nowhere to set it aside (a full disk): nothing replaces it, and that is said.
  const t = await page({
    coeur: { texte: null, panne: true },
    enLigne: { 7: { version: 1, exportedAt: 'A', dex: {} } },
    stockage: { 'living-dex-progress': JSON.stringify({ player: 'Ondine', dex: { national: { caught: ['mewtwo'], shiny: [] } },
      dresseur: '9999', profil: 7, enLigne: null, enAttente: true }) },
  });
  await t.p.evaluer('loadProgress()');
  connecter(t.p);
  await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
  assert.deepStrictEqual([t.copie().dresseur, t.copie().dex.national.caught], ['9999', ['mewtwo']]);
  assert.strictEqual(t.p.document.getElementById('marqueLocale').textContent, 'Copie locale impossible');
  t.coeur.panne = false;
  t.p.evaluer('useDexProgress("national"); caughtSet.add("mew"); queueSave()');
  await t.horloge.avancer(400);
  assert.deepStrictEqual(t.coeur.misDeCote.map((x) => JSON.parse(x).aventures[0].dex.dex.national.caught), [['mewtwo']]);
  assert.deepStrictEqual([t.copie().dresseur, t.copie().caught], ['4242', ['mew']]);
  assert.deepStrictEqual(t.ecritures.map((e) => e.donnees.captures), [['mew']]);
});

test('offline at start: ticks stay in the local copy and go to the service once it answers', async () => {
  let joignable = false;
  const t = await page({
    enLigne: { 7: { version: 1, exportedAt: 'A', dex: {} } },
    stockage: { 'living-dex-progress': JSON.stringify({ player: 'Sacha', dex: {}, dresseur: '4242', profil: 7,
      enLigne: 'A', enAttente: false }) },
    moi: () => {
      if (!joignable) throw new Error('API injoignable. Vérifie ta connexion.');
      return { dresseur: MOI };
    },
  });
  await t.p.evaluer('loadProgress()');
  t.p.evaluer('useDexProgress("swsh"); caughtSet.add("zacian"); queueSave()');
  await t.horloge.avancer(400);
  assert.strictEqual(t.ecritures.length, 0);
  assert.strictEqual(t.copie().enAttente, true);
  assert.deepStrictEqual(t.copie().dex.swsh.caught, ['zacian']);
  await t.horloge.avancer(15000);
  assert.strictEqual(t.ecritures.length, 0, 'still out of reach');
  joignable = true;
  await t.horloge.avancer(30000);
  assert.strictEqual(t.p.evaluer('dresseurCourant.pseudo'), 'Sacha');
  assert.strictEqual(t.ecritures.length, 1);
  assert.deepStrictEqual(t.ecritures[0].donnees.dex.swsh.caught, ['zacian']);
  assert.strictEqual(t.ecritures[0].profil, 7);
  assert.strictEqual(t.copie().enAttente, false);
  assert.strictEqual(t.p.evaluer('niveauFormes'), 2, 'the adventure was opened');
});

test('the first save names the adventure; a refused session signs out; a failed write is silent and retried', async () => {
  const t = await page();
  connecter(t.p);
  t.p.evaluer('profilsConnus = [{ id: 7, nom: "Principale" }]');
  assert.strictEqual(await t.p.evaluer('readServerSave()'), null, '"Aucun dex" for the default adventure');
  t.p.evaluer('useDexProgress("national"); caughtSet.add("mew"); queueSave()');
  await t.horloge.avancer(400);
  assert.deepStrictEqual(t.ecritures.map((e) => e.profil), [null]);
  assert.deepStrictEqual(lire(t.p, 'profilCourant'), { id: 7, nom: 'Principale', captures: 1, shiny: 0 });
  assert.strictEqual(t.copie().profil, 7);

  const panne = await page({
    enLigne: { 7: { version: 1, exportedAt: 'A', dex: {} } },
    ecriture: () => {
      throw new Error(panne.refus);
    },
  });
  panne.refus = 'Erreur 500 Internal Server Error';
  connecter(panne.p);
  await panne.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
  panne.p.evaluer('caughtSet.add("mew"); queueSave()');
  await panne.horloge.avancer(400);
  assert.strictEqual(panne.ecritures.length, 1);
  assert.strictEqual(panne.copie().enAttente, true, 'kept as not yet sent');
  assert.deepStrictEqual(lire(panne.p, 'vus.erreurs'), []);
  panne.refus = 'SESSION_INVALIDE';
  await panne.horloge.avancer(15000);
  assert.strictEqual(panne.ecritures.length, 2, 'retried after a fresh read');
  assert.strictEqual(panne.p.evaluer('vus.perdue'), 1);
});

test('a reset whose direct write fails is not undone by the next read: it is sent once the service answers', async () => {
  let enPanne = false;
  const t = await page({
    enLigne: { 7: { version: 1, exportedAt: 'A', dex: { national: { caught: ['mew'], shiny: [] } } } },
    ecriture: (args) => {
      if (enPanne) throw new Error('API injoignable. Vérifie ta connexion.');
      t.enLigne[7] = JSON.parse(JSON.stringify(args.donnees));
      return { profilId: 7, captures: args.donnees.captures.length, shiny: 0 };
    },
  });
  connecter(t.p);
  await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
  assert.deepStrictEqual(lire(t.p, '[...allProgress.national.caught]'), ['mew']);
  enPanne = true;
  await t.p.evaluer('resetAllProgress(); writeServerSave()');
  assert.strictEqual(t.copie().enAttente, true);
  enPanne = false;
  await t.horloge.avancer(15000);
  assert.deepStrictEqual(t.ecritures.map((e) => e.donnees.captures), [[], []]);
  assert.strictEqual(t.p.evaluer('allProgress.national.caught.size'), 0);
  assert.deepStrictEqual(t.enLigne[7].dex.national.caught, []);
});

test('a computer with no local copy: ticks made while the first read fails are this trainer\'s and reach the service', async () => {
  // Online: no save yet (sent without a word), or a save this computer never saw (asked about,
  // and merged by the highlighted choice).
  for (const [enLigne, questions, envoi] of [[{}, [], ['celebi']],
    [{ 7: { version: 1, exportedAt: 'A', dex: { national: { caught: ['jirachi'], shiny: [] } } } },
      ['Ton Pokédex a changé ailleurs'], ['jirachi', 'celebi']]]) {
    let enPanne = true;
    const t = await page({
      enLigne,
      lecture: (args) => {
        if (enPanne) throw new Error('API injoignable. Vérifie ta connexion.');
        const save = t.enLigne[args.profil ?? 7];
        if (!save) throw new Error('Aucun dex pour cette aventure');
        return save;
      },
    });
    connecter(t.p);
    await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale", par_defaut: true })');
    assert.deepStrictEqual(lire(t.p, 'vus.erreurs'), ['Aventure non chargée']);
    t.p.evaluer('useDexProgress("national"); caughtSet.add("celebi"); queueSave()');
    await t.horloge.avancer(400);
    assert.strictEqual(t.ecritures.length, 0);
    enPanne = false;
    await t.horloge.avancer(15000);
    assert.deepStrictEqual(lire(t.p, 'vus.questions'), questions);
    assert.deepStrictEqual(t.ecritures.map((e) => [e.profil, e.donnees.captures]), [[7, envoi]]);
    assert.strictEqual(t.copie().enAttente, false);
  }
});

test('offline start with changes pending: retried without a new tick, a quiet mark shown until they are sent', async () => {
  let joignable = false;
  const t = await page({
    enLigne: { 7: { version: 1, exportedAt: 'A', dex: {} } },
    stockage: { 'living-dex-progress': JSON.stringify({ player: 'Sacha', dex: { swsh: { caught: ['zacian'], shiny: [] } },
      dresseur: '4242', profil: 7, enLigne: 'A', enAttente: true }) },
    moi: () => {
      if (!joignable) throw new Error('API injoignable. Vérifie ta connexion.');
      return { dresseur: MOI };
    },
  });
  const marque = t.p.document.getElementById('marqueLocale');
  await t.p.evaluer('loadProgress()');
  // The account module settles the offline state and redraws the header.
  t.p.evaluer('majMarqueLocale()');
  assert.deepStrictEqual([marque.hidden, marque.textContent], [false, 'Hors ligne']);
  await t.horloge.avancer(15000);
  assert.strictEqual(t.ecritures.length, 0);
  assert.strictEqual(marque.hidden, false);
  joignable = true;
  await t.horloge.avancer(30000);
  assert.deepStrictEqual(t.ecritures.map((e) => [e.profil, e.donnees.dex.swsh.caught]), [[7, ['zacian']]]);
  assert.strictEqual(t.copie().enAttente, false);
  assert.strictEqual(marque.hidden, true);
});

test('merging both sides keeps every tick and record of either, this computer\'s first', async () => {
  const t = await page({
    stockage: { 'living-dex-progress': JSON.stringify({ exportedAt: 'L', player: 'Sacha',
      dex: { national: { caught: ['celebi'], shiny: ['mew'] } }, chasses: [{ id: 1, compte: 40 }],
      recherches: ['ditto'], detailsCapture: { national: { celebi: { lieu: 'ici' } } },
      dresseur: '4242', profil: 7, enLigne: 'A', enAttente: true }) },
    enLigne: { 7: { version: 1, exportedAt: 'B', captures: [], dex: { national: { caught: ['jirachi', 'celebi'], shiny: [] },
      swsh: { caught: ['zacian'], shiny: [] } }, chasses: [{ id: 1, compte: 12 }, { id: 2, compte: 3 }],
      recherches: ['ditto', 'eevee'], detailsCapture: { national: { celebi: { lieu: 'là' }, jirachi: { lieu: 'ailleurs' } } } } },
  });
  t.p.evaluer('let chasses = [], chassesFinies = [], objectifs = [], defis = [], recherches = [], detailsCapture = {};');
  await t.p.evaluer('loadProgress()');
  connecter(t.p);
  t.p.evaluer('vus.reponse = "action"');
  await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
  const envoi = t.ecritures.map((e) => e.donnees);
  assert.strictEqual(envoi.length, 1);
  assert.deepStrictEqual([envoi[0].dex.national, envoi[0].dex.swsh],
    [{ caught: ['jirachi', 'celebi'], shiny: ['mew'] }, { caught: ['zacian'], shiny: [] }]);
  assert.deepStrictEqual(envoi[0].chasses, [{ id: 1, compte: 40 }, { id: 2, compte: 3 }]);
  assert.deepStrictEqual(envoi[0].recherches, ['ditto', 'eevee']);
  assert.deepStrictEqual(envoi[0].detailsCapture, { national: { celebi: { lieu: 'ici' }, jirachi: { lieu: 'ailleurs' } } });
});

test('merging compares records by what they are, not their text, and a hunt finished on one side is not left open on the other', async () => {
  // The page writes a finished hunt in its own key order; the service gives its keys sorted.
  const fini = (pokemon, debut, compteur, fin) => ({ pokemon, dex: 'national', methode: 'rencontre', bonus: ['charme'],
    compteur, taux: 4096, debut, fin });
  const trie = (o) => Object.fromEntries(Object.keys(o).sort().map((k) => [k, o[k]]));
  const cas = [
    // [name, open here, finished here, open there, finished there, open kept, finished kept, what the question says]
    ['the same finished hunt on both sides', [], [fini('abra', 'D1', 900, 'F1')], [], [trie(fini('abra', 'D1', 900, 'F1'))],
      [], [['abra', 900, undefined]], []],
    ['its photo on the other side only', [], [fini('abra', 'D1', 900, 'F1')], [], [trie({ ...fini('abra', 'D1', 900, 'F1'), image: 12 })],
      [], [['abra', 900, 12]], []],
    ['finished there, still open here', [{ pokemon: 'ponyta', dex: 'national', methode: 'rencontre', bonus: [], compteur: 650, debut: 'D2' }],
      [], [], [trie(fini('ponyta', 'D2', 900, 'F2'))], [], [['ponyta', 900, undefined]],
      ['Chasse de Ponyta : terminée sur ton compte (900 rencontres), encore ouverte ici (650 rencontres)']],
    ['finished on both, at other counts and times', [], [{ ...fini('abra', 'D1', 650, 'F0'), image: 4 }], [], [trie(fini('abra', 'D1', 900, 'F1'))],
      [], [['abra', 900, 4]], ['Chasse de Abra : terminée ici (650 rencontres) et sur ton compte (900 rencontres)']],
    ['finished here, still open there', [], [fini('ponyta', 'D2', 700, 'F2')],
      [trie({ pokemon: 'ponyta', dex: 'national', methode: 'rencontre', bonus: [], compteur: 800, debut: 'D2' })], [], [],
      [['ponyta', 700, undefined]],
      ['Chasse de Ponyta : terminée ici (700 rencontres), encore ouverte sur ton compte (800 rencontres)']],
  ];
  for (const [nom, ouvertesIci, finiesIci, ouvertesLa, finiesLa, ouvertesGardees, finiesGardees, dit] of cas) {
    const t = await page({
      stockage: { 'living-dex-progress': JSON.stringify({ exportedAt: 'L', player: 'Sacha',
        dex: { national: { caught: ['celebi'], shiny: [] } }, chasses: ouvertesIci, chassesFinies: finiesIci,
        objectifs: [{ id: 5, nom: 'Johto', quoi: 'dex', entrees: ['celebi'] }], defis: [{ jour: '2026-01-02', pokemon: 'mew', releve: true }],
        dresseur: '4242', profil: 7, enLigne: 'A', enAttente: true }) },
      enLigne: { 7: { version: 1, exportedAt: 'B', captures: [], dex: { national: { caught: ['jirachi'], shiny: [] } },
        chasses: ouvertesLa, chassesFinies: finiesLa, objectifs: [trie({ id: 5, nom: 'Johto', quoi: 'dex', entrees: ['celebi'] })],
        defis: [{ releve: true, pokemon: 'mew', jour: '2026-01-02' }] } },
    });
    t.p.evaluer('let chasses = [], chassesFinies = [], objectifs = [], defis = [], recherches = [], detailsCapture = {};');
    t.p.evaluer('const options = []; demanderChoix = async (o) => { options.push(o); return "action"; };');
    await t.p.evaluer('loadProgress()');
    connecter(t.p);
    await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
    const [question] = lire(t.p, 'options');
    const finies = question.pertes.filter((x) => x.includes('terminée'));
    assert.deepStrictEqual(finies, dit, nom);
    assert.ok(!question.pertes.some((x) => /Seulement .*chasse/.test(x)), `${nom}: ${question.pertes}`);
    const [envoi] = t.ecritures.map((e) => e.donnees);
    const gardees = (s) => [s.chasses.map((c) => [c.pokemon, c.compteur]),
      s.chassesFinies.map((c) => [c.pokemon, c.compteur, c.image]), s.objectifs.length, s.defis.length];
    assert.deepStrictEqual(gardees(envoi), [ouvertesGardees, finiesGardees, 1, 1], nom);
    // What the page shows and keeps for the next start is what was sent.
    assert.deepStrictEqual(gardees(lire(t.p, '({ chasses, chassesFinies, objectifs, defis })')), gardees(envoi), nom);
    assert.deepStrictEqual(gardees(t.copie()), gardees(envoi), nom);
  }
});

test('a local copy the storage refuses never undoes a tick: the core keeps it, else a lasting mark says so', async () => {
  const refus = {
    'stockage plein': () => new DOMException('The quota has been exceeded.', 'QuotaExceededError'),
    'base illisible': () => new DOMException('The operation failed for reasons unrelated to the database itself.', 'UnknownError'),
  };
  const cas = Object.entries(refus).flatMap(([nom, erreur]) => [[`${nom}, gardée par le cœur`, erreur, false],
    [`${nom}, cœur en panne`, erreur, true]]);
  for (const [nom, erreur, panne] of cas) {
    let joignable = true;
    const t = await page({
      coeur: { texte: null, panne },
      enLigne: { 7: { version: 1, exportedAt: 'A', dex: {} } },
      ecriture: (args) => {
        if (!joignable) throw new Error('API injoignable. Vérifie ta connexion.');
        t.enLigne[7] = JSON.parse(JSON.stringify(args.donnees));
        return { profilId: 7, captures: args.donnees.captures.length, shiny: 0 };
      },
    });
    connecter(t.p);
    await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
    const prototype = t.p.window.Storage.prototype;
    prototype.setItem = () => {
      throw erreur();
    };
    // The service away first: the tick waits in memory through the retry's fresh read.
    joignable = false;
    t.p.evaluer('useDexProgress("national"); caughtSet.add("mew"); queueSave()');
    await t.horloge.avancer(400);
    assert.deepStrictEqual(lire(t.p, '[...allProgress.national.caught]'), ['mew'], nom);
    if (!panne) assert.deepStrictEqual([t.copieDuCoeur().caught, t.copieDuCoeur().enAttente], [['mew'], true], nom);
    joignable = true;
    await t.horloge.avancer(15000);
    assert.deepStrictEqual(lire(t.p, '[...allProgress.national.caught]'), ['mew'], nom);
    assert.deepStrictEqual(t.enLigne[7].dex.national.caught, ['mew'], nom);
    t.p.evaluer('caughtSet.add("celebi"); queueSave()');
    await t.horloge.avancer(400);
    assert.deepStrictEqual(t.enLigne[7].dex.national.caught, ['mew', 'celebi'], nom);
    assert.deepStrictEqual(lire(t.p, '[...allProgress.national.caught]'), ['mew', 'celebi'], nom);
    const marque = t.p.window.document.getElementById('marqueLocale');
    if (panne) {
      assert.strictEqual(marque.hidden, false, nom);
      assert.strictEqual(marque.textContent, 'Copie locale impossible', nom);
      assert.match(marque.title, /ne peut plus garder la copie de ta progression/);
    } else {
      // Acknowledged, and still the core's to keep while the storage holds an older copy.
      assert.strictEqual(marque.hidden, true, nom);
      assert.deepStrictEqual([t.copieDuCoeur().caught, t.copieDuCoeur().enAttente], [['mew', 'celebi'], false], nom);
    }
  }
});

test('at start the core\'s copy stands in for an older or missing one in the storage, and a refusing storage', async () => {
  const copie = (ecriture, caught, enAttente = true) => JSON.stringify({ exportedAt: '2024-05-01T10:00:00.000Z',
    player: 'Sacha', dex: { national: { caught, shiny: [] } }, dresseur: '4242', profil: 7, enLigne: 'A', enAttente, ecriture });
  const cas = [
    ['the storage\'s copy older', copie(1, ['mew']), copie(2, ['mew', 'celebi']), [['mew', 'celebi']]],
    ['no copy in the storage', undefined, copie(2, ['celebi']), [['celebi']]],
    ['the storage\'s copy newer, sent since', copie(3, ['celebi'], false), copie(2, ['celebi']), []],
    ['the core\'s copy unreadable', copie(1, ['mew']), '{"exportedAt"', [['mew']]],
    ['nothing pending anywhere', undefined, copie(2, ['celebi'], false), []],
  ];
  for (const [nom, stockee, gardee, envois] of cas) {
    const t = await page({
      enLigne: { 7: { version: 1, exportedAt: 'A', dex: {} } },
      stockage: stockee === undefined ? {} : { 'living-dex-progress': stockee },
      coeur: { texte: gardee },
    });
    await t.p.evaluer('loadProgress()');
    connecter(t.p);
    await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
    assert.deepStrictEqual(t.ecritures.map((e) => e.donnees.dex.national?.caught), envois, nom);
    assert.deepStrictEqual(lire(t.p, 'vus.questions'), [], nom);
    if (envois.length) {
      assert.strictEqual(t.copie().enAttente, false, nom);
      assert.strictEqual(t.coeur.texte, null, `${nom}: the service holds it, the core lets it go`);
    }
  }

  // The storage still full: the core's copy is the one shown, compared and sent, never the stale one.
  const t = await page({
    enLigne: { 7: { version: 1, exportedAt: 'A', dex: {} } },
    stockage: { 'living-dex-progress': copie(1, []) },
    coeur: { texte: copie(2, ['celebi']) },
  });
  t.p.window.Storage.prototype.setItem = () => {
    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
  };
  await t.p.evaluer('loadProgress()');
  assert.deepStrictEqual(lire(t.p, '[...allProgress.national.caught]'), ['celebi']);
  connecter(t.p);
  await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
  assert.deepStrictEqual(t.ecritures.map((e) => e.donnees.dex.national.caught), [['celebi']]);
  assert.deepStrictEqual([t.copieDuCoeur().caught, t.copieDuCoeur().enAttente], [['celebi'], false]);
  assert.deepStrictEqual(t.copie().dex.national.caught, [], 'the storage could take nothing');
});

test('a pending copy the service already holds is no conflict; keeping an empty one over ticks is said and not offered first', async () => {
  const locale = (enLigne, dex, extra = {}) => ({ 'living-dex-progress': JSON.stringify({ exportedAt: 'L', player: 'Sacha',
    dex, dresseur: '4242', profil: 7, enLigne, enAttente: true, ...extra }) });
  const tenue = { version: 1, exportedAt: 'B', dex: { national: { caught: ['mew', 'celebi'], shiny: ['mew'] } },
    chasses: [{ compte: 12, id: 1 }], detailsCapture: { national: { mew: { balle: 'poke', lieu: 'ici' } } } };
  const cas = [
    ['equal', { national: { caught: ['mew', 'celebi'], shiny: ['mew'] } }, { chasses: [{ id: 1, compte: 12 }] }, []],
    ['contained', { national: { caught: ['celebi'], shiny: [] }, swsh: { caught: [], shiny: [] } },
      { detailsCapture: { national: { mew: { lieu: 'ici' } } } }, []],
    ['a tick the service lacks', { national: { caught: ['jirachi'], shiny: [] } }, {}, ['Ton Pokédex a changé ailleurs']],
    ['a hunt counted further', { national: { caught: [], shiny: [] } }, { chasses: [{ id: 1, compte: 13 }] },
      ['Ton Pokédex a changé ailleurs']],
    ['a sheet changed', {}, { detailsCapture: { national: { mew: { lieu: 'là' } } } }, ['Ton Pokédex a changé ailleurs']],
  ];
  for (const [nom, dex, extra, questions] of cas) {
    const t = await page({ stockage: locale('A', dex, extra), enLigne: { 7: JSON.parse(JSON.stringify(tenue)) } });
    t.p.evaluer('let chasses = [], chassesFinies = [], objectifs = [], defis = [], recherches = [], detailsCapture = {};');
    await t.p.evaluer('loadProgress()');
    connecter(t.p);
    t.p.evaluer('vus.reponse = null');
    await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
    assert.deepStrictEqual(lire(t.p, 'vus.questions'), questions, nom);
    assert.strictEqual(t.ecritures.length, 0, nom);
    if (questions.length === 0) {
      assert.deepStrictEqual(lire(t.p, '[...allProgress.national.caught]'), ['mew', 'celebi'], nom);
      assert.strictEqual(t.copie().enAttente, false, nom);
    }
  }

  // An empty copy against a save with ticks: the highlighted choice merges, keeping it is said.
  for (const [reponse, envoi] of [['action', ['mew', 'celebi']], ['autre', []], ['annuler', null]]) {
    const t = await page({ stockage: locale('A', { national: { caught: [], shiny: [] } }, { chasses: [{ id: 9 }] }),
      enLigne: { 7: JSON.parse(JSON.stringify(tenue)) } });
    t.p.evaluer('let chasses = [], chassesFinies = [], objectifs = [], defis = [], recherches = [], detailsCapture = {};');
    t.p.evaluer('const options = []; demanderChoix = async (o) => { options.push(o); return vus.reponse; };');
    await t.p.evaluer('loadProgress()');
    connecter(t.p);
    t.p.evaluer(`vus.reponse = ${JSON.stringify(reponse)}`);
    await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
    const [question] = lire(t.p, 'options');
    assert.deepStrictEqual([question.libelleAction, question.libelleAutre, question.libelleAnnuler],
      ['Réunir les deux', 'Garder la copie vide de cet ordinateur', 'Garder celle du compte']);
    assert.match(question.note, /La copie de cet ordinateur est vide : la garder retirerait les 3 coches de ton compte\.$/);
    assert.deepStrictEqual(question.resume.map((r) => r.cle), ['0\u00a0capture\u00a0· 0\u00a0chromatique\u00a0· 1\u00a0chasse\u00a0(0\u00a0rencontre)',
      '2\u00a0captures\u00a0· 1\u00a0chromatique\u00a0· 1\u00a0chasse\u00a0(0\u00a0rencontre)']);
    assert.deepStrictEqual(t.ecritures.map((e) => e.donnees.dex.national.caught), envoi ? [envoi] : [], reponse);
  }
});

test('a core copy that fails is said whatever the storage claims, offline or not, until it is kept again', async () => {
  // A full disk: the storage takes the copy in memory, the core's write fails.
  for (const horsLigne of [false, true]) {
    const nom = horsLigne ? 'hors ligne' : 'service en panne';
    const t = await page({
      coeur: { texte: null, panne: true },
      enLigne: { 7: { version: 1, exportedAt: 'A', dex: {} } },
      ecriture: () => {
        throw new Error('API injoignable. Vérifie ta connexion.');
      },
      moi: () => {
        throw new Error('API injoignable. Vérifie ta connexion.');
      },
      stockage: { 'living-dex-progress': JSON.stringify({ player: 'Sacha', dex: {}, dresseur: '4242', profil: 7,
        enLigne: 'A', enAttente: false }) },
    });
    await t.p.evaluer('loadProgress()');
    if (!horsLigne) {
      connecter(t.p);
      await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
    }
    const marque = t.p.document.getElementById('marqueLocale');
    t.p.evaluer('useDexProgress("national"); caughtSet.add("mew"); queueSave()');
    await t.horloge.avancer(400);
    assert.strictEqual(t.copie().enAttente, true, `${nom}: the storage claims it`);
    assert.deepStrictEqual([marque.hidden, marque.textContent, marque.classList.contains('sans-copie')],
      [false, 'Copie locale impossible', true], nom);
    assert.match(marque.title, /\(plus de place\)/, nom);
    assert.doesNotMatch(marque.title, /gardés sur cet ordinateur/, nom);
    // A second tick, the disk still full: still said.
    t.p.evaluer('caughtSet.add("celebi"); queueSave()');
    await t.horloge.avancer(400);
    assert.strictEqual(marque.textContent, 'Copie locale impossible', nom);
    // The disk freed: the next retry keeps the copy before anything else, and the mark says so.
    t.coeur.panne = false;
    await t.horloge.avancer(15000);
    assert.deepStrictEqual([t.copieDuCoeur().caught, t.copieDuCoeur().enAttente], [['mew', 'celebi'], true], nom);
    assert.deepStrictEqual([marque.hidden, marque.textContent, marque.classList.contains('sans-copie')],
      [false, horsLigne ? 'Hors ligne' : 'Non envoyé', false], nom);
  }
});

test('a folder that cannot be written is said as such, never as a disk to free', async () => {
  const cas = [
    // [the core's reason, what the player is told to do]
    ['disque en lecture seule', /ne peut pas être écrit : rends-le accessible en écriture/],
    ['accès refusé (droits insuffisants)', /ne peut pas être écrit : rends-le accessible en écriture/],
    ['disque plein', /libère de la place si le disque est plein/i],
  ];
  for (const [raison, conseil] of cas) {
    const t = await page({ coeur: { texte: null, panne: true, raison }, enLigne: { 7: { version: 1, exportedAt: 'A', dex: {} } },
      stockage: { 'living-dex-progress': JSON.stringify({ player: 'Sacha', dex: {}, dresseur: '4242', profil: 7, enLigne: 'A', enAttente: false }) } });
    await t.p.evaluer('loadProgress()');
    connecter(t.p);
    await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
    t.p.evaluer('useDexProgress("national"); caughtSet.add("mew"); queueSave()');
    await t.horloge.avancer(0);
    const marque = t.p.document.getElementById('marqueLocale');
    assert.strictEqual(marque.textContent, 'Copie locale impossible', raison);
    assert.ok(marque.title.includes(`(${raison})`), marque.title);
    assert.match(marque.title, conseil, raison);
    if (raison !== 'disque plein') assert.doesNotMatch(marque.title, /place/, raison);
  }
  // Setting a dropped side aside in a folder that cannot be written.
  const t = await page({ coeur: { texte: null, panne: true, raison: 'disque en lecture seule' },
    stockage: { 'living-dex-progress': JSON.stringify({ exportedAt: 'L', player: 'Sacha', dex: { national: { caught: ['mew'], shiny: [] } },
      dresseur: '4242', profil: 7, enLigne: 'A', enAttente: true }) },
    enLigne: { 7: { version: 1, exportedAt: 'B', dex: { national: { caught: ['celebi'], shiny: [] } } } } });
  t.p.evaluer('vus.reponse = "autre"; prevenirErreur = (titre, note) => vus.erreurs.push(note);');
  await t.p.evaluer('loadProgress()');
  connecter(t.p);
  await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
  assert.deepStrictEqual(lire(t.p, 'vus.erreurs'), ['Disque en lecture seule : les deux versions restent telles quelles, et la question '
    + 'reviendra. Le dossier où l’application garde tes données ne peut pas être écrit : rends-le accessible en écriture.']);
});

test('the starting copy: by owner, then pending, then write order, never by the clock', async () => {
  const SACHA = { dresseur: '4242', player: 'Sacha' };
  const copie = ({ n, date = '2026-05-01T10:00:00.000Z', caught, enAttente = true, profil = 7, qui = SACHA }) => JSON.stringify({
    exportedAt: date, player: qui.player, dex: { national: { caught, shiny: [] } }, caught, shiny: [],
    dresseur: qui.dresseur, profil, enLigne: 'A', enAttente, ...(n === undefined ? {} : { ecriture: n }) });
  const ONDINE = { dresseur: '9999', player: 'Ondine' };
  const PIERRE = { dresseur: '8888', player: 'Pierre' };
  // [name, storage's copy, core's copy, shown at start, set aside, sent once Sacha's adventure 7 opens]
  const cas = [
    ['one owner, the core\'s written last', copie({ n: 5, caught: ['mew'] }), copie({ n: 6, caught: ['mew', 'celebi'] }),
      ['mew', 'celebi'], [], [['mew', 'celebi']]],
    ['one owner, the storage\'s written with the clock ahead', copie({ n: 6, date: '2030-01-01T00:00:00.000Z', caught: ['mew'] }),
      copie({ n: 7, caught: ['mew', 'celebi'] }), ['mew', 'celebi'], [], [['mew', 'celebi']]],
    ['one owner, the clock set back since', copie({ n: 6, caught: ['mew'] }),
      copie({ n: 7, date: '2024-01-01T00:00:00.000Z', caught: ['mew', 'celebi'] }), ['mew', 'celebi'], [], [['mew', 'celebi']]],
    ['one owner, the storage\'s written last and sent', copie({ n: 7, caught: ['celebi'], enAttente: false }),
      copie({ n: 6, date: '2030-01-01T00:00:00.000Z', caught: ['celebi'] }), ['celebi'], [], []],
    ['one owner, both pending, the storage\'s last', copie({ n: 8, caught: ['mew', 'celebi'] }),
      copie({ n: 7, date: '2030-01-01T00:00:00.000Z', caught: ['mew'] }), ['mew', 'celebi'], [], [['mew', 'celebi']]],
    ['another trainer\'s copy in the core, sent, dated ahead', copie({ n: 3, caught: ['mew'] }),
      copie({ n: 9, date: '2030-01-01T00:00:00.000Z', caught: ['mewtwo'], enAttente: false, qui: ONDINE }), ['mew'], [], [['mew']]],
    ['another trainer\'s pending copy in the core, dated ahead', copie({ n: 3, caught: ['mew'] }),
      copie({ n: 9, date: '2030-01-01T00:00:00.000Z', caught: ['mewtwo'], qui: ONDINE }), ['mew'], [['mewtwo']], [['mew']]],
    ['another trainer\'s pending copy in the storage', copie({ n: 9, caught: ['mewtwo'], qui: ONDINE }),
      copie({ n: 3, caught: ['mew'] }), ['mew'], [['mewtwo']], [['mew']]],
    ['both of other trainers, both pending', copie({ n: 4, caught: ['mewtwo'], qui: ONDINE }),
      copie({ n: 5, caught: ['lugia'], qui: PIERRE }), ['lugia'], [['mewtwo']], []],
    ['a sent copy of another trainer over a pending one', copie({ n: 4, caught: ['mewtwo'], qui: ONDINE }),
      copie({ n: 5, caught: ['lugia'], qui: PIERRE, enAttente: false }), ['mewtwo'], [], []],
    ['another adventure of the same trainer, written last', copie({ n: 4, caught: ['mew'] }),
      copie({ n: 5, caught: ['zacian'], profil: 8 }), ['zacian'], [['mew']], [['mew']]],
    ['earlier copies without a counter, the storage\'s dated later', copie({ date: '2030-01-01T00:00:00.000Z', caught: ['mew'] }),
      copie({ caught: ['mew', 'celebi'] }), ['mew', 'celebi'], [], [['mew', 'celebi']]],
    ['an earlier copy without a counter against one with it', copie({ date: '2030-01-01T00:00:00.000Z', caught: ['mew'] }),
      copie({ n: 1, caught: ['mew', 'celebi'] }), ['mew', 'celebi'], [], [['mew', 'celebi']]],
    ['the core\'s copy unreadable', copie({ n: 3, caught: ['mew'] }), '{"exportedAt"', ['mew'], [], [['mew']]],
    ['no copy in the storage', undefined, copie({ n: 3, caught: ['celebi'] }), ['celebi'], [], [['celebi']]],
  ];
  for (const [nom, stockee, gardee, montre, ecartees, envois] of cas) {
    const t = await page({
      enLigne: { 7: { version: 1, exportedAt: 'A', dex: {} } },
      stockage: stockee === undefined ? {} : { 'living-dex-progress': stockee },
      coeur: { texte: gardee },
    });
    await t.p.evaluer('loadProgress(Promise.resolve({ connecte: true, pseudo: "Sacha" }))');
    assert.deepStrictEqual(lire(t.p, '[...allProgress.national.caught]'), montre, `${nom}: shown`);
    assert.deepStrictEqual((t.coeur.misDeCote ?? []).map((x) => JSON.parse(x).aventures[0].dex.dex.national.caught), ecartees,
      `${nom}: set aside`);
    // A pending copy in the storage is replaced only by its owner's, or once set aside.
    const avant = stockee && JSON.parse(stockee);
    if (avant && avant.enAttente && ecartees.length === 0) assert.strictEqual(t.copie().dresseur, avant.dresseur, nom);
    // Killed now, started again: the same copy, and nothing set aside twice.
    const suivante = await page({ stockage: t.copie() ? { 'living-dex-progress': JSON.stringify(t.copie()) } : {},
      coeur: { texte: t.coeur.texte } });
    await suivante.p.evaluer('loadProgress(Promise.resolve({ connecte: true, pseudo: "Sacha" }))');
    assert.deepStrictEqual(lire(suivante.p, '[...allProgress.national.caught]'), montre, `${nom}: the next start`);
    assert.deepStrictEqual(suivante.coeur.misDeCote ?? [], [], `${nom}: the next start`);
    connecter(t.p);
    await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale", par_defaut: true })');
    assert.deepStrictEqual(t.ecritures.filter((e) => e.profil === 7).map((e) => e.donnees.dex.national?.caught), envois,
      `${nom}: sent`);
    assert.deepStrictEqual(lire(t.p, 'vus.questions'), [], nom);
    // The next copies written carry on the count.
    assert.ok(t.copie().ecriture > Math.max(...[stockee, gardee].map((x) => {
      try { return JSON.parse(x).ecriture ?? 0; } catch { return 0; }
    })), nom);
  }
});

test('the conflict question says what each side holds, merges by default, and sets aside the side dropped', async () => {
  const locale = { 'living-dex-progress': JSON.stringify({ exportedAt: 'L', player: 'Sacha',
    dex: { national: { caught: ['mew', 'celebi'], shiny: [] } }, chasses: [{ pokemon: 'ponyta', dex: 'national', debut: 'D', compteur: 40 }],
    dresseur: '4242', profil: 7, enLigne: 'A', enAttente: true }) };
  // Made on the other computer: a shiny, and the same hunt counted much further.
  const ailleurs = () => ({ version: 1, exportedAt: 'B', dex: { national: { caught: ['mew'], shiny: ['mew'] } },
    chasses: [{ pokemon: 'ponyta', dex: 'national', debut: 'D', compteur: 4321 }] });
  const cas = [
    // [answer, what is sent, what is set aside (dex and hunt count), shown after]
    ['action', { caught: ['mew', 'celebi'], shiny: ['mew'], compteur: 4321 }, null],
    ['autre', { caught: ['mew', 'celebi'], shiny: [], compteur: 40 }, { shiny: ['mew'], compteur: 4321 }],
    ['annuler', null, { shiny: [], compteur: 40 }],
  ];
  for (const [reponse, envoi, miseDeCote] of cas) {
    const t = await page({ stockage: locale, enLigne: { 7: ailleurs() } });
    t.p.evaluer('let chasses = [], chassesFinies = [], objectifs = [], defis = [], recherches = [], detailsCapture = {};');
    t.p.evaluer(`const options = []; const infos = [];
      demanderChoix = async (o) => { options.push(o); return ${JSON.stringify(reponse)}; };
      prevenir = async (o) => { infos.push(o); return true; };`);
    await t.p.evaluer('loadProgress()');
    connecter(t.p);
    await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
    const [question] = lire(t.p, 'options');
    assert.deepStrictEqual([question.libelleAction, question.libelleAutre, question.libelleAnnuler],
      ['Réunir les deux', 'Garder celle de cet ordinateur', 'Garder celle du compte'], 'the choice that loses nothing first');
    const texte = JSON.stringify([question.resume, question.pertes]);
    assert.deepStrictEqual(question.resume.map((r) => `${r.valeur} ${r.cle}`), [
      'Cet ordinateur 2\u00a0captures\u00a0· 0\u00a0chromatique\u00a0· 1\u00a0chasse\u00a0(40\u00a0rencontres)',
      'Ton compte 1\u00a0capture\u00a0· 1\u00a0chromatique\u00a0· 1\u00a0chasse\u00a0(4\u202f321\u00a0rencontres)'], texte);
    assert.deepStrictEqual(question.pertes, [
      'Seulement sur cet ordinateur : 1 capture',
      'Seulement sur ton compte : 1 chromatique',
      'Chasse de Ponyta : 40 rencontres ici, 4\u202f321 sur ton compte'], texte);
    assert.match(question.note, /mise de côté/);
    const envoye = t.ecritures.map((e) => e.donnees);
    if (envoi) {
      assert.deepStrictEqual(envoye.map((d) => [d.dex.national.caught, d.dex.national.shiny, d.chasses[0].compteur]),
        [[envoi.caught, envoi.shiny, envoi.compteur]], reponse);
    } else {
      assert.deepStrictEqual(envoye, [], reponse);
      assert.deepStrictEqual(lire(t.p, '[[...allProgress.national.shiny], chasses[0].compteur]'), [['mew'], 4321]);
    }
    const mises = (t.coeur.misDeCote ?? []).map((x) => JSON.parse(x));
    if (miseDeCote) {
      assert.strictEqual(mises.length, 1, reponse);
      const [{ format, aventures: [aventure] }] = mises;
      assert.deepStrictEqual([format, aventure.nom, aventure.dex.dex.national.shiny, aventure.dex.chasses[0].compteur],
        ['curioledger-1', 'Principale', miseDeCote.shiny, miseDeCote.compteur], reponse);
      const [info] = lire(t.p, 'infos');
      assert.match(info.note, /\/maison\/mis-de-cote\/pokedex-1\.json/);
      assert.match(info.note, /Importer une sauvegarde/);
    } else {
      assert.deepStrictEqual([mises, lire(t.p, 'infos')], [[], []], reponse);
    }
  }

  // Nowhere to set the dropped side aside (a full disk): the choice is not made, both stay.
  const t = await page({ stockage: locale, enLigne: { 7: ailleurs() }, coeur: { texte: null, panne: true } });
  t.p.evaluer('let chasses = [], chassesFinies = [], objectifs = [], defis = [], recherches = [], detailsCapture = {};');
  t.p.evaluer('vus.reponse = "autre"; prevenirErreur = (titre, note) => vus.erreurs.push(titre, note);');
  await t.p.evaluer('loadProgress()');
  connecter(t.p);
  await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
  assert.strictEqual(t.ecritures.length, 0);
  assert.deepStrictEqual(lire(t.p, 'vus.erreurs'), ['La version écartée n’a pas pu être mise de côté',
    'Plus de place : les deux versions restent telles quelles, et la question reviendra. Libère de la place si le disque est plein.']);
  assert.deepStrictEqual(t.enLigne[7].dex.national.shiny, ['mew']);
  assert.strictEqual(t.copie().enAttente, true);
});

test('a late answer stays the adventure\'s it was written for: a switch made meanwhile holds, A→B and A→B→A', async () => {
  const aventures = [{ id: 3, nom: 'Principale', par_defaut: true }, { id: 4, nom: 'Chasse' }];
  for (const chemin of [[4], [4, 3]]) {
    const enVol = [];
    const t = await page({
      enLigne: { 3: { version: 1, exportedAt: 'A', dex: { national: { caught: ['pikachu'], shiny: [] } } } },
      // Each answer waits until the test gives it, as a busy service's does.
      ecriture: (args) => new Promise((resoudre) => {
        t.enLigne[args.profil] = JSON.parse(JSON.stringify(args.donnees));
        enVol.push(() => resoudre({ profilId: args.profil, captures: args.donnees.captures.length, shiny: 0 }));
      }),
    });
    connecter(t.p);
    t.p.evaluer(`profilsConnus = ${JSON.stringify(aventures)}`);
    await t.p.evaluer('ouvrirProfil(profilsConnus[0])');
    t.p.evaluer('useDexProgress("national"); caughtSet.add("mew"); queueSave()');
    await t.horloge.avancer(400);
    assert.strictEqual(enVol.length, 1);
    // Opened while the save of A is on its way, then its answer comes.
    let ouvertures = Promise.resolve();
    for (const id of chemin) ouvertures = ouvertures.then(() => t.p.evaluer(`ouvrirProfil(profilsConnus.find((p) => p.id === ${id}))`));
    await t.horloge.avancer(0);
    enVol.shift()();
    await ouvertures;
    const fin = chemin.at(-1);
    assert.strictEqual(t.p.evaluer('profilCourant.id'), fin, `${chemin}`);
    assert.deepStrictEqual(lire(t.p, '[...allProgress.national.caught]'), fin === 3 ? ['pikachu', 'mew'] : []);
    t.p.evaluer('useDexProgress("national"); caughtSet.add("venomoth"); queueSave()');
    await t.horloge.avancer(400);
    enVol.splice(0).forEach((repondre) => repondre());
    await t.horloge.avancer(0);
    assert.deepStrictEqual(t.enLigne[3].captures, fin === 3 ? ['pikachu', 'mew', 'venomoth'] : ['pikachu', 'mew'], `${chemin}`);
    if (fin === 4) assert.deepStrictEqual(t.enLigne[4].captures, ['venomoth']);
    assert.deepStrictEqual([t.copie().profil, t.copie().enAttente], [fin, false]);
  }
});

// `renvoi`: the save failed before the switch, which sends it again first, and that send is silent.
test('a switch waiting on a silent save or a silent read shows it past a second, once heard, and can be given up, losing nothing', async () => {
  const aventures = [{ id: 3, nom: 'Principale', par_defaut: true }, { id: 4, nom: 'Chasse' }];
  for (const silence of ['sauvegarde', 'lecture', 'renvoi']) {
    const enVol = [];
    const lectures = [];
    let ecrites = 0;
    const t = await page({
      enLigne: { 3: { version: 1, exportedAt: 'A', dex: { national: { caught: ['pikachu'], shiny: [] } } },
        4: { version: 1, exportedAt: 'C', dex: { national: { caught: ['zubat'], shiny: [] } } } },
      ecriture: (args) => {
        ecrites += 1;
        if (silence === 'renvoi' && ecrites === 1) throw new Error('API injoignable. Vérifie ta connexion.');
        return silence === 'lecture' ? { profilId: args.profil, captures: 1, shiny: 0 } : new Promise((resoudre) => {
          enVol.push(() => resoudre({ profilId: args.profil, captures: args.donnees.captures.length, shiny: 0 }));
        });
      },
      lecture: (args) => {
        const save = JSON.parse(JSON.stringify(t.enLigne[args.profil]));
        if (silence !== 'lecture' || args.profil !== 4) return save;
        return new Promise((resoudre) => lectures.push(() => resoudre(save)));
      },
    });
    t.p.evaluer('prevenirErreur = (titre) => vus.erreurs.push(titre);');
    connecter(t.p);
    t.p.evaluer(`profilsConnus = ${JSON.stringify(aventures)}`);
    await t.p.evaluer('ouvrirProfil(profilsConnus[0])');
    t.p.evaluer('useDexProgress("national"); caughtSet.add("mew"); queueSave()');
    if (silence !== 'lecture') {
      await t.horloge.avancer(400);
      assert.strictEqual(enVol.length + ecrites, silence === 'renvoi' ? 1 : 2);
    }
    const $ = (id) => t.p.document.getElementById(id);
    const changement = t.p.evaluer('ouvrirProfil(profilsConnus[1])');
    await t.horloge.avancer(999);
    assert.strictEqual($('attente').hidden, true, `${silence}: nothing under a second`);
    await t.horloge.avancer(1);
    if (silence === 'renvoi') assert.strictEqual(enVol.length, 1, 'sent again before the switch');
    const texte = silence !== 'lecture' ? 'Changement d’aventure : envoi des derniers changements de «\u00a0Principale\u00a0»…'
      : 'Ouverture de «\u00a0Chasse\u00a0» : lecture de son Pokédex…';
    assert.deepStrictEqual([$('attente').hidden, $('attenteTexte').textContent, $('attenteAbandon').hidden,
      $('attenteAbandon').textContent, $('attenteJauge').classList.contains('indeterminee'), $('attenteJauge').getAttribute('role')],
    [false, texte, false, 'Rester sur «\u00a0Principale\u00a0»', true, 'progressbar'], silence);
    assert.strictEqual($('annonce').textContent, texte, `${silence}: told once`);
    await t.horloge.avancer(5000);
    assert.strictEqual($('annonce').textContent, texte);
    t.p.evaluer(`vus.remises = 0;
      const appliquer = appliquerNiveauFormes;
      appliquerNiveauFormes = (...args) => { vus.remises += 1; return appliquer(...args); };`);
    $('attenteAbandon').click();
    assert.strictEqual($('attente').hidden, true);
    assert.strictEqual(t.p.evaluer('profilCourant.id'), 3, silence);
    // The silent answer comes at last: nothing switches, nothing is said, the tick is kept and sent.
    enVol.splice(0).forEach((r) => r());
    lectures.splice(0).forEach((r) => r());
    await changement;
    await t.horloge.avancer(1000);
    assert.strictEqual(t.p.evaluer('profilCourant.id'), 3, silence);
    assert.strictEqual(t.p.evaluer('vus.remises'), 1, `${silence}: the adventure left is put back once`);
    assert.deepStrictEqual(lire(t.p, '[...allProgress.national.caught]'), ['pikachu', 'mew'], silence);
    assert.deepStrictEqual(lire(t.p, 'vus.erreurs'), [], silence);
    assert.deepStrictEqual(t.ecritures.filter((e) => e.profil === 3).at(-1).donnees.captures, ['pikachu', 'mew'], silence);
    assert.strictEqual($('attente').hidden, true);
  }
});

test('a switch away from changes the service refused keeps their adventure open until they are sent', async () => {
  let enPanne = true;
  const t = await page({
    enLigne: { 3: { version: 1, exportedAt: 'A', dex: { national: { caught: ['pikachu'], shiny: [] } } } },
    ecriture: (args) => {
      if (enPanne) throw new Error('API injoignable. Vérifie ta connexion.');
      t.enLigne[args.profil] = JSON.parse(JSON.stringify(args.donnees));
      return { profilId: args.profil, captures: args.donnees.captures.length, shiny: 0 };
    },
  });
  connecter(t.p);
  t.p.evaluer('profilsConnus = [{ id: 3, nom: "Principale" }, { id: 4, nom: "Chasse" }]');
  await t.p.evaluer('ouvrirProfil(profilsConnus[0])');
  t.p.evaluer('useDexProgress("national"); caughtSet.add("mew"); queueSave()');
  await t.p.evaluer('ouvrirProfil(profilsConnus[1])');
  assert.strictEqual(t.p.evaluer('profilCourant.id'), 3);
  assert.deepStrictEqual(lire(t.p, 'vus.erreurs'), ['Aventure non changée']);
  // The write that just failed is not tried again at once: a silent service would double the wait.
  assert.strictEqual(t.ecritures.length, 1);
  // Failed earlier (the retry not come yet): the opening tries once more, and still keeps them.
  await t.p.evaluer('ouvrirProfil(profilsConnus[1])');
  assert.strictEqual(t.ecritures.length, 2);
  assert.strictEqual(t.p.evaluer('profilCourant.id'), 3);
  assert.deepStrictEqual([t.copie().profil, t.copie().enAttente, t.copie().caught], [3, true, ['pikachu', 'mew']]);
  enPanne = false;
  await t.p.evaluer('ouvrirProfil(profilsConnus[1])');
  assert.strictEqual(t.p.evaluer('profilCourant.id'), 4);
  assert.deepStrictEqual(t.enLigne[3].captures, ['pikachu', 'mew']);
});

test('the start holds the conflict question until its first screen is drawn, then asks it', async () => {
  const t = await page({
    stockage: { 'living-dex-progress': JSON.stringify({ exportedAt: 'L', player: 'Sacha',
      dex: { national: { caught: ['celebi'], shiny: [] } }, dresseur: '4242', profil: 7, enLigne: 'A', enAttente: true }) },
    enLigne: { 7: { version: 1, exportedAt: 'B', dex: { national: { caught: ['jirachi'], shiny: [] } } } },
  });
  t.p.evaluer('retenirQuestions(true)');
  await t.p.evaluer('loadProgress()');
  connecter(t.p);
  await t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale" })');
  assert.deepStrictEqual(lire(t.p, 'vus.questions'), []);
  assert.deepStrictEqual(lire(t.p, '[...allProgress.national.caught]'), ['celebi'], 'this computer\'s changes shown meanwhile');
  assert.strictEqual(t.ecritures.length, 0);
  t.p.evaluer('retenirQuestions(false)');
  await laisserFiler();
  assert.deepStrictEqual(lire(t.p, 'vus.questions'), ['Ton Pokédex a changé ailleurs']);
  assert.deepStrictEqual(t.ecritures.map((e) => e.donnees.captures), [['jirachi', 'celebi']], 'merged, the highlighted choice');
  // Released again with nothing held: nothing more is asked.
  t.p.evaluer('retenirQuestions(true); retenirQuestions(false)');
  await laisserFiler();
  assert.strictEqual(lire(t.p, 'vus.questions').length, 1);
});

test('a change made while the conflict question is open (a hunt counted from the game) is kept whatever the answer', async () => {
  const locale = { 'living-dex-progress': JSON.stringify({ exportedAt: 'L', player: 'Sacha',
    dex: { national: { caught: ['celebi'], shiny: [] } }, dresseur: '4242', profil: 7, enLigne: 'A', enAttente: true }) };
  // [answer, sent, set aside, kept pending here]
  for (const [reponse, envoi, miseDeCote] of [['action', ['jirachi', 'celebi', 'mew'], null],
    ['autre', ['celebi', 'mew'], ['jirachi']], ['annuler', null, ['celebi', 'mew']], [null, null, null]]) {
    const t = await page({ stockage: locale,
      enLigne: { 7: { version: 1, exportedAt: 'B', dex: { national: { caught: ['jirachi'], shiny: [] } } } } });
    t.p.evaluer('let repondre; demanderChoix = () => new Promise((r) => { repondre = r; }); prevenir = async () => true;');
    await t.p.evaluer('loadProgress()');
    connecter(t.p);
    const ouverture = t.p.evaluer('ouvrirProfil({ id: 7, nom: "Principale", par_defaut: true })');
    await laisserFiler();
    t.p.evaluer('useDexProgress("national"); caughtSet.add("mew"); queueSave()');
    await t.horloge.avancer(400);
    t.p.evaluer(`repondre(${JSON.stringify(reponse)})`);
    await ouverture;
    await t.horloge.avancer(400);
    const cas = String(reponse);
    // The opening's write and the tick's own may both leave: each holds the tick.
    const envois = t.ecritures.map((e) => e.donnees.captures);
    assert.deepStrictEqual([...new Set(envois.map((c) => c.join()))], envoi ? [envoi.join()] : [], cas);
    const mises = (t.coeur.misDeCote ?? []).map((x) => JSON.parse(x).aventures[0].dex.dex.national.caught);
    assert.deepStrictEqual(mises, miseDeCote ? [miseDeCote] : [], cas);
    if (reponse === null) {
      assert.deepStrictEqual(lire(t.p, '[...allProgress.national.caught]'), ['celebi', 'mew'], cas);
      assert.deepStrictEqual([t.copie().caught, t.copie().enAttente], [['celebi', 'mew'], true], cas);
    }
  }
});

test('another adventure\'s copy set aside at start and dropped at its question is not asked about again in the run', async () => {
  const copie = (n, profil, caught, enLigne) => JSON.stringify({ exportedAt: 'L', player: 'Sacha',
    dex: { national: { caught, shiny: [] } }, caught, shiny: [], dresseur: '4242', profil, enLigne, enAttente: true, ecriture: n });
  const t = await page({
    stockage: { 'living-dex-progress': copie(4, 7, ['mew'], 'A') },
    coeur: { texte: copie(5, 8, ['zacian'], 'Z') },
    enLigne: { 7: { version: 1, exportedAt: 'B', dex: { national: { caught: ['jirachi'], shiny: [] } } },
      8: { version: 1, exportedAt: 'Z', dex: {} } },
  });
  t.p.evaluer('prevenir = async () => true; vus.reponse = "annuler"');
  await t.p.evaluer('loadProgress(Promise.resolve({ connecte: true, pseudo: "Sacha" }))');
  connecter(t.p);
  t.p.evaluer('profilsConnus = [{ id: 7, nom: "Principale", par_defaut: true }, { id: 8, nom: "Bouclier" }]');
  for (const id of [8, 7, 8, 7]) await t.p.evaluer(`ouvrirProfil(profilsConnus.find((p) => p.id === ${id}))`);
  assert.deepStrictEqual(lire(t.p, 'vus.questions'), ['Ton Pokédex a changé ailleurs'], 'asked once');
  assert.deepStrictEqual(lire(t.p, '[...allProgress.national.caught]'), ['jirachi']);
  assert.deepStrictEqual(t.ecritures.map((e) => [e.profil, e.donnees.captures]), [[8, ['zacian']]]);
});

test('a copy set aside at start, before the adventures are read, is named after its adventure for the import to complete it', async () => {
  const t = await page({ enLigne: { 7: { version: 1, exportedAt: 'A', dex: {} } }, ecriture: () => { throw new Error('API injoignable.'); } });
  connecter(t.p);
  t.p.evaluer('profilsConnus = [{ id: 7, nom: "Principale", par_defaut: true }]');
  await t.p.evaluer('ouvrirProfil(profilsConnus[0])');
  t.p.evaluer('useDexProgress("national"); caughtSet.add("mew"); queueSave()');
  await t.horloge.avancer(400);
  // The next start: no adventure known yet, a tick before they are read, and later a copy of
  // another adventure of the same trainer written after it in the core.
  const suivante = await page({ stockage: { 'living-dex-progress': JSON.stringify(t.copie()) } });
  await suivante.p.evaluer('loadProgress()');
  suivante.p.evaluer('caughtSet.add("celebi"); queueSave()');
  await laisserFiler();
  const ailleurs = { ...suivante.copie(), profil: 8, nomProfil: 'Bouclier', caught: ['zacian'],
    dex: { national: { caught: ['zacian'], shiny: [] } }, ecriture: suivante.copie().ecriture + 1 };
  const troisieme = await page({ stockage: { 'living-dex-progress': JSON.stringify(suivante.copie()) },
    coeur: { texte: JSON.stringify(ailleurs) } });
  await troisieme.p.evaluer('loadProgress(Promise.resolve({ connecte: true, pseudo: "Sacha" }))');
  const [fichier] = troisieme.coeur.misDeCote.map((x) => JSON.parse(x));
  assert.deepStrictEqual([fichier.aventures[0].nom, fichier.aventures[0].dex.caught], ['Principale', ['mew', 'celebi']]);
});

test('a tick made on the adventure left while the next one is read (a slow service) goes to the one it was made on', async () => {
  // The first read of 4 is slow: the next ones answer at once.
  let lireB = null;
  let lue = false;
  const t = await page({
    enLigne: { 3: { version: 1, exportedAt: 'A', dex: { national: { caught: ['pikachu'], shiny: [] } } },
      4: { version: 1, exportedAt: 'B', dex: { national: { caught: ['eevee'], shiny: [] } } } },
    lecture: (args) => (args.profil === 4 && !lue
      ? new Promise((r) => { lireB = () => { lue = true; r(JSON.parse(JSON.stringify(t.enLigne[4]))); }; })
      : JSON.parse(JSON.stringify(t.enLigne[args.profil]))),
  });
  connecter(t.p);
  t.p.evaluer('profilsConnus = [{ id: 3, nom: "Principale", par_defaut: true }, { id: 4, nom: "Chasse" }]');
  await t.p.evaluer('ouvrirProfil(profilsConnus[0])');
  const ouverture = t.p.evaluer('ouvrirProfil(profilsConnus[1])');
  await laisserFiler();
  // The grid still shows the adventure left: a click there is a tick of it.
  t.p.evaluer('useDexProgress("national"); caughtSet.add("mew"); queueSave()');
  await laisserFiler();
  lireB();
  await ouverture;
  await t.horloge.avancer(400);
  assert.strictEqual(t.p.evaluer('profilCourant.id'), 4, 'the adventure chosen is open');
  const lu = (n) => JSON.parse(JSON.stringify(t.enLigne[n].dex.national.caught));
  assert.deepStrictEqual(lu(3), ['pikachu', 'mew'], 'the tick went to the adventure it was made on');
  assert.deepStrictEqual(lu(4), ['eevee']);
  assert.deepStrictEqual(JSON.parse(JSON.stringify(t.coeur.misDeCote ?? [])), [], 'nothing set aside');
});
