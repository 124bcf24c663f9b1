'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { differe, nu } = require('./page-compte');

const SCRIPTS = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'icones', 'confirmer', 'serveur', 'compte']);
const MOI = { pseudo: 'Sacha', discordId: '80351110224678912', avatar: 'a_abc' };

// The account module on the real document with a scripted core; `commandes`
// answers per command name, as the harness does.
function page(commandes = {}, options = {}) {
  const p = chargerPage({
    html: 'page',
    scripts: SCRIPTS,
    commandes: { deconnexion: () => null, ...commandes },
    avant(w) {
      w.console.error = () => {};
      if (options.avant) options.avant(w);
    },
    stockage: options.stockage,
  });
  const $ = (id) => p.document.getElementById(id);
  const fenetre = () => ({
    ouverte: $('authOverlay').style.display === 'flex',
    ligne: $('authErreur').textContent,
    visible: $('authErreur').classList.contains('visible'),
    patiente: $('authErreur').classList.contains('patiente'),
    bouton: $('authLibelle').textContent,
    actif: !$('authConnexion').hasAttribute('aria-disabled'),
  });
  const noms = () => p.appels.map((a) => a.nom);
  return { ...p, $, fenetre, noms, lire: (expression) => nu(p.evaluer(expression)) };
}

test('start-up settles into one of the three session states', async (t) => {
  await t.test('no session held, or etat unreachable: sans-compte with the window open and no line', async () => {
    for (const etat of [() => ({ connecte: false, pseudo: '' }), () => { throw 'API injoignable.'; }]) {
      const p = page({ etat });
      assert.strictEqual(await p.evaluer('ouvrirSession()'), 'sans-compte');
      assert.deepStrictEqual(p.fenetre(), { ouverte: true, ligne: '', visible: false, patiente: false, bouton: 'Se connecter avec Discord', actif: true });
      assert.ok(p.document.body.classList.contains('sans-compte'));
      assert.strictEqual(p.$('btnConnexion').hidden, false);
      assert.strictEqual(p.$('compteMenu').hidden, true);
      assert.deepStrictEqual(p.noms(), ['etat']);
    }
  });

  await t.test('a stored session the core could not keep: the window says why, and only that start', async () => {
    // The core gives the reason to the first etat only.
    const raisons = ['clé de session abîmée : /x/session.cle fait 10 octets au lieu de 32'];
    const p = page({ etat: () => ({ connecte: false, pseudo: '', sessionAbandonnee: raisons.shift() }) });
    assert.strictEqual(await p.evaluer('ouvrirSession()'), 'sans-compte');
    assert.strictEqual(p.fenetre().ligne,
      "Ta session n'a pas été gardée (clé de session abîmée : /x/session.cle fait 10 octets au lieu de 32). Reconnecte-toi.");
    assert.ok(p.fenetre().visible);
    assert.strictEqual(await p.evaluer('ouvrirSession()'), 'sans-compte');
    assert.strictEqual(p.fenetre().ligne, '');
  });

  await t.test("the program's folder refused by the core: its words, that start only", async () => {
    const texte = "Le dossier /x/fr.ardenvel.curioledger appartient à un autre utilisateur : HatcheryDen ne s'en sert pas.";
    const etats = [{ connecte: false, pseudo: '', dossierRefuse: texte, sessionAbandonnee: 'autre' }, { connecte: false, pseudo: '' }];
    const p = page({ etat: () => etats.shift() });
    // What the window and the header's place offer: a sign-in, or the reason there is none.
    const offre = () => ({
      titre: p.$('authTitre').textContent, connexion: !p.$('authConnexion').hidden, annuler: p.$('authAnnuler').textContent,
      entete: p.$('btnConnexion').textContent, info: p.$('btnConnexion').title,
    });
    assert.strictEqual(await p.evaluer('ouvrirSession()'), 'sans-compte');
    assert.strictEqual(p.fenetre().ligne, texte);
    assert.ok(p.fenetre().visible);
    assert.deepStrictEqual(offre(), { titre: 'HatcheryDen reste hors connexion', connexion: false, annuler: 'Compris', entete: '🔒 Hors connexion', info: texte });
    // Closed, the header says it; a gesture that needs the account gets the same reason, never a sign-in.
    p.$('authAnnuler').click();
    assert.strictEqual(p.fenetre().ouverte, false);
    assert.strictEqual(p.$('btnConnexion').hidden, false);
    assert.strictEqual(p.evaluer("exigeCompte('partager un Pokédex')"), false);
    assert.deepStrictEqual([p.fenetre().ouverte, p.fenetre().ligne], [true, texte]);
    p.$('authConnexion').click();
    await p.attendre(5);
    assert.deepStrictEqual(p.noms(), ['etat']);
    assert.strictEqual(await p.evaluer('ouvrirSession()'), 'sans-compte');
    assert.strictEqual(p.fenetre().ligne, '');
    assert.deepStrictEqual(offre(), { titre: 'Connecte-toi', connexion: true, annuler: 'Annuler', entete: '👤 Se connecter',
      info: 'Se connecter avec Discord pour retrouver ton dex partout' });
  });

  await t.test('a session the service knows: connecte, the trainer installed', async () => {
    const p = page({ etat: () => ({ connecte: true }), moi: () => ({ dresseur: MOI }) });
    assert.strictEqual(await p.evaluer('ouvrirSession()'), 'connecte');
    assert.strictEqual(p.fenetre().ouverte, false);
    assert.strictEqual(p.document.body.classList.contains('sans-compte'), false);
    assert.strictEqual(p.$('compteMenu').hidden, false);
    assert.strictEqual(p.$('btnConnexion').hidden, true);
    assert.strictEqual(p.$('playerNameText').textContent, 'Sacha');
    assert.strictEqual(p.$('comptePseudo').textContent, 'Sacha');
    assert.strictEqual(p.$('avatar').alt, 'Avatar de Sacha');
    assert.strictEqual(p.$('avatar').src, 'https://cdn.discordapp.com/avatars/80351110224678912/a_abc.gif?size=64');
    assert.strictEqual(p.evaluer('playerName'), 'Sacha');
    assert.strictEqual(p.evaluer('dresseurCourant.pseudo'), 'Sacha');
  });

  await t.test('a session the service refuses: signed out, the window says it expired', async () => {
    const p = page({ etat: () => ({ connecte: true }), moi: () => { throw 'SESSION_INVALIDE'; } });
    assert.strictEqual(await p.evaluer('ouvrirSession()'), 'sans-compte');
    assert.deepStrictEqual(p.noms(), ['etat', 'moi', 'deconnexion']);
    assert.strictEqual(p.fenetre().ligne, 'Ta session a expiré. Reconnecte-toi.');
    assert.ok(p.fenetre().visible);
    assert.ok(p.document.body.classList.contains('sans-compte'));
    assert.strictEqual(p.$('btnConnexion').hidden, false);
    assert.strictEqual(p.evaluer('sessionOuverte'), false);
  });

  await t.test('a session held but no service: hors-ligne, the session and the local pseudo kept', async () => {
    const p = page({ etat: () => ({ connecte: true }), moi: () => { throw 'API injoignable. Vérifie ta connexion.'; } });
    p.evaluer("playerName = 'Ondine'");
    assert.strictEqual(await p.evaluer('ouvrirSession()'), 'hors-ligne');
    assert.deepStrictEqual(p.noms(), ['etat', 'moi']);
    assert.strictEqual(p.fenetre().ouverte, false);
    assert.strictEqual(p.$('compteMenu').hidden, false);
    assert.strictEqual(p.$('playerNameText').textContent, 'Ondine');
    assert.strictEqual(p.evaluer('dresseurCourant'), null);
    assert.strictEqual(p.evaluer('sessionOuverte'), true);
    assert.strictEqual(p.evaluer("exigeCompte('cocher une capture')"), true);
  });
});

test('a pseudo longer than the service keeps is cut everywhere it goes, and told once', async () => {
  const CAS = [
    // Six million characters, as a broken or hostile service could send.
    { nom: 'huge', recu: 'Ondine'.repeat(1e6), garde: `${'Ondine'.repeat(4).slice(0, 20)}…`, dit: true },
    { nom: 'astral, counted in characters', recu: '🐉'.repeat(21), garde: `${'🐉'.repeat(20)}…`, dit: true },
    { nom: 'the longest kept', recu: 'A'.repeat(20), garde: 'A'.repeat(20), dit: false },
  ];
  for (const c of CAS) {
    const p = page({ etat: () => ({ connecte: true }), moi: () => ({ dresseur: { ...MOI, pseudo: c.recu } }) });
    assert.strictEqual(await p.evaluer('ouvrirSession()'), 'connecte', c.nom);
    assert.deepStrictEqual([p.$('playerNameText').textContent, p.$('comptePseudo').textContent, p.evaluer('playerName'),
      p.evaluer('dresseurCourant.pseudo'), p.evaluer('buildSavePayload().player')], Array(5).fill(c.garde), c.nom);
    assert.strictEqual(p.$('confirmOverlay').style.display === 'flex', c.dit, c.nom);
    if (!c.dit) continue;
    assert.strictEqual(p.$('confirmTitre').textContent, 'Ton pseudo est trop long');
    assert.match(p.$('confirmCorps').textContent, /plus de 20 caractères .*« ✎ Changer de pseudo »/);
    p.$('confirmValider').click();
    // Told once a run, not at each sign-in.
    p.evaluer('appliquerDresseur({ pseudo: "x".repeat(30) })');
    assert.strictEqual(p.$('confirmOverlay').style.display, 'none', c.nom);
  }
});

test('exigeCompte refuses without a session and says why', () => {
  const p = page();
  for (const [geste, ligne] of [
    ["'cocher une capture'", 'Connecte-toi pour cocher une capture.'],
    ['undefined', 'Connecte-toi pour enregistrer quoi que ce soit.'],
  ]) {
    p.evaluer('fermerAuthModal()');
    assert.strictEqual(p.evaluer(`exigeCompte(${geste})`), false);
    assert.strictEqual(p.fenetre().ouverte, true);
    assert.strictEqual(p.fenetre().ligne, ligne);
  }
  p.evaluer('sessionOuverte = true');
  p.evaluer('fermerAuthModal()');
  assert.strictEqual(p.evaluer("exigeCompte('cocher une capture')"), true);
  assert.strictEqual(p.fenetre().ouverte, false);
});

test('a refused session from any command signs out once, keeping the progress shown', async () => {
  const p = page({
    etat: () => ({ connecte: true }),
    moi: () => ({ dresseur: MOI }),
    journal: () => { throw 'SESSION_INVALIDE'; },
    sessions: () => { throw 'SESSION_INVALIDE'; },
  });
  await p.evaluer('ouvrirSession()');
  p.evaluer("profilCourant = { id: 3 }; profilsConnus = [profilCourant]; bucketFor('national').caught.add('pikachu')");
  const rejets = await p.evaluer(`Promise.all([invoke('journal', {}), invoke('sessions', {})]
    .map((q) => q.then(() => 'résolue', (e) => e)))`);
  await p.attendre();
  assert.deepStrictEqual(nu(rejets), ['SESSION_INVALIDE', 'SESSION_INVALIDE']);
  assert.strictEqual(p.noms().filter((n) => n === 'deconnexion').length, 1);
  assert.strictEqual(p.fenetre().ligne, 'Ta session a expiré. Reconnecte-toi.');
  assert.deepStrictEqual(p.lire('[dresseurCourant, profilCourant, profilsConnus.length, playerName, sessionOuverte]'),
    [null, null, 0, '', false]);
  assert.strictEqual(p.evaluer("bucketFor('national').caught.has('pikachu')"), true);
  assert.strictEqual(p.evaluer("exigeCompte('cocher une capture')"), false);
});

test('the sign-in window: waiting, success, refusal, retry, cancel and reopening', async (t) => {
  await t.test('success installs the trainer and replaces the model with the default save', async () => {
    const attente = differe();
    const p = page({
      connexion: () => attente.promesse,
      moi: () => ({ dresseur: MOI }),
      lire_dex: (args) => ({ version: 1, exportedAt: 'A', dex: { national: { caught: ['mew'], shiny: [] } }, profil: args.profil }),
    });
    p.evaluer("bucketFor('national').caught.add('pikachu'); ouvrirAuthModal()");
    p.$('authConnexion').click();
    assert.deepStrictEqual(p.fenetre(), {
      ouverte: true,
      ligne: 'Discord peut te demander de te connecter d’abord : prends le temps qu’il faut, HatcheryDen attend dix minutes. Reviens ici une fois l’autorisation donnée.',
      visible: true, patiente: true, bouton: 'Validation dans ton navigateur…', actif: false,
    });
    attente.resoudre({ jeton: 'x', pseudo: 'Sacha' });
    await p.attendre(5);
    assert.strictEqual(p.fenetre().ouverte, false);
    assert.strictEqual(p.fenetre().patiente, false);
    assert.deepStrictEqual(nu(p.appels.find((a) => a.nom === 'lire_dex').args), { profil: null });
    assert.deepStrictEqual(p.lire("[...bucketFor('national').caught]"), ['mew']);
    assert.ok(!p.noms().includes('profils'), 'the adventure list is not read at sign-in');
    assert.strictEqual(JSON.parse(p.window.localStorage.getItem('living-dex-progress')).player, 'Sacha');
  });

  await t.test('a refusal shows its text, an empty one "Connexion impossible.", and the button offers to retry', async () => {
    for (const [echec, ligne] of [["Tu as refusé l'autorisation Discord.", "Tu as refusé l'autorisation Discord."], ['', 'Connexion impossible.'], [new Error('Error: boum'), 'boum']]) {
      const p = page({ connexion: () => { throw echec; } });
      p.$('authConnexion').click();
      await p.attendre();
      assert.deepStrictEqual(p.fenetre(), { ouverte: false, ligne, visible: true, patiente: false, bouton: 'Réessayer avec Discord', actif: true });
    }
  });

  await t.test('cancelled, then completed in the browser: nothing changes in the page', async () => {
    const attente = differe();
    const p = page({ connexion: () => attente.promesse, moi: () => ({ dresseur: MOI }) });
    p.evaluer('ouvrirAuthModal()');
    p.$('authConnexion').click();
    p.$('authAnnuler').click();
    assert.deepStrictEqual(p.fenetre(), { ouverte: false, ligne: p.fenetre().ligne, visible: p.fenetre().visible, patiente: false, bouton: 'Se connecter avec Discord', actif: true });
    attente.resoudre({});
    await p.attendre(5);
    // The core is told at once, so that the browser finishing later stores no session.
    assert.deepStrictEqual(p.noms(), ['connexion', 'deconnexion']);
    assert.strictEqual(p.evaluer('dresseurCourant'), null);
  });

  await t.test('reopened during an attempt: a clean window, and the old attempt stays silent when it fails', async () => {
    const attente = differe();
    const p = page({ connexion: () => attente.promesse });
    p.$('authConnexion').click();
    p.evaluer("ouvrirAuthModal('Connecte-toi pour cocher une capture.')");
    assert.deepStrictEqual(p.fenetre(), { ouverte: true, ligne: 'Connecte-toi pour cocher une capture.', visible: true, patiente: false, bouton: 'Se connecter avec Discord', actif: true });
    attente.rejeter("La connexion n'a pas abouti à temps.");
    await p.attendre(5);
    assert.strictEqual(p.fenetre().ligne, 'Connecte-toi pour cocher une capture.');
  });
});

test('sign-out asks first, then empties the model and reopens the window without a line', async () => {
  const p = page({ etat: () => ({ connecte: true }), moi: () => ({ dresseur: MOI }) });
  await p.evaluer('ouvrirSession()');
  p.evaluer("bucketFor('national').caught.add('pikachu')");
  p.$('playerBadge').click();
  assert.ok(p.$('comptePanneau').classList.contains('ouvert'));
  assert.strictEqual(p.$('playerBadge').getAttribute('aria-expanded'), 'true');
  p.$('quitter').click();
  assert.strictEqual(p.$('confirmTitre').textContent, 'Te déconnecter ?');
  assert.strictEqual(p.$('confirmValider').textContent, 'Se déconnecter');
  p.$('confirmAnnuler').click();
  await p.attendre();
  assert.ok(!p.noms().includes('deconnexion'));
  p.$('quitter').click();
  p.$('confirmValider').click();
  await p.attendre();
  assert.ok(p.noms().includes('deconnexion'));
  assert.strictEqual(p.evaluer("bucketFor('national').caught.size"), 0);
  assert.deepStrictEqual(p.fenetre().ouverte && p.fenetre().ligne, '');
  assert.strictEqual(p.$('compteMenu').hidden, true);
  assert.strictEqual(p.$('comptePanneau').classList.contains('ouvert'), false);
});

test('sign-out sends the tick made just before it; offline it keeps it, says so, and the next sign-in sends it', async () => {
  const ONDINE = { pseudo: 'Ondine', discordId: '4242' };
  const enLigne = {
    3: { version: 1, exportedAt: 'A', dex: { national: { caught: ['pikachu'], shiny: [] } } },
    9: { version: 1, exportedAt: 'O', dex: { national: { caught: ['staryu'], shiny: [] } } },
  };
  let joignable = true;
  let qui = MOI;
  const coeur = { texte: null };
  const misesDeCote = [];
  const p = page({
    etat: () => ({ connecte: true }),
    moi: () => ({ dresseur: qui }),
    mettre_copie_de_cote: (args) => {
      misesDeCote.push(JSON.parse(args.texte));
      return '/tmp/mise-de-cote.json';
    },
    connexion: () => ({}),
    profils: () => ({ profils: [{ id: 3, nom: 'Principale', par_defaut: true }] }),
    // Without an adventure named, the default one.
    lire_dex: (args) => JSON.parse(JSON.stringify(enLigne[args.profil ?? (qui === MOI ? 3 : 9)])),
    ecrire_dex: (args) => {
      if (!joignable) throw 'API injoignable. Vérifie ta connexion.';
      enLigne[args.profil ?? 3] = JSON.parse(JSON.stringify(args.donnees));
      return { profilId: args.profil ?? 3, captures: args.donnees.captures.length, shiny: 0 };
    },
    lire_copie_locale: () => coeur.texte,
    ecrire_copie_locale: (args) => {
      coeur.texte = args.texte ?? null;
      return null;
    },
  }, { avant: (w) => { w.appliquerNiveauFormes = async () => {}; } });
  const copie = () => JSON.parse(p.window.localStorage.getItem('living-dex-progress'));
  const jusqua = async (condition) => {
    for (let i = 0; i < 200 && !condition(); i += 1) await p.attendre(5);
    assert.ok(condition());
  };
  await p.evaluer('ouvrirSession()');
  await p.evaluer('demarrerProfils()');
  for (const [hors, slug] of [[false, 'mew'], [true, 'celebi']]) {
    joignable = !hors;
    p.evaluer(`useDexProgress('national'); caughtSet.add('${slug}'); queueSave();`);
    p.$('quitter').click();
    assert.match(p.$('confirmCorps').textContent, /Tes derniers changements ne sont pas encore sur ton compte/);
    p.$('confirmValider').click();
    await jusqua(() => p.noms().filter((n) => n === 'deconnexion').length === (hors ? 2 : 1));
    // Sent before the session ends, or kept as this trainer's, pending, never emptied.
    assert.ok(p.noms().lastIndexOf('ecrire_dex') < p.noms().lastIndexOf('deconnexion'));
    assert.strictEqual(enLigne[3].captures.includes(slug), !hors);
    assert.deepStrictEqual([copie().caught.includes(slug), copie().enAttente, copie().dresseur], [true, hors, MOI.discordId]);
    assert.strictEqual(p.evaluer("bucketFor('national').caught.size"), 0);
    assert.strictEqual(p.fenetre().ligne, hors ? 'Tes derniers changements n’ont pas pu partir : cet ordinateur les garde, '
      + 'et ils partiront à ta prochaine connexion.' : '');
    if (!hors) {
      p.$('authConnexion').click();
      // Signed in again from the window: the default adventure's save is read, as the service holds it.
      await jusqua(() => p.evaluer('caughtSet.size') === 2);
    }
  }
  // Another trainer signing in on this computer meanwhile: the kept changes are not theirs to
  // send, nor to write over.
  joignable = true;
  qui = ONDINE;
  p.$('authConnexion').click();
  await jusqua(() => p.evaluer('caughtSet.size') === 1 && copie().dresseur === ONDINE.discordId);
  assert.deepStrictEqual(enLigne[3].captures, ['pikachu', 'mew']);
  assert.deepStrictEqual(misesDeCote.map((m) => m.aventures[0].dex.caught), [['pikachu', 'mew', 'celebi']]);
  qui = MOI;
  p.$('quitter').click();
  p.$('confirmValider').click();
  await jusqua(() => p.fenetre().ouverte);
  p.$('authConnexion').click();
  await jusqua(() => enLigne[3].captures.includes('celebi'));
  assert.deepStrictEqual(enLigne[3].captures, ['pikachu', 'mew', 'celebi']);
  assert.deepStrictEqual(p.evaluer('[...caughtSet]').length, 3);
  assert.strictEqual(copie().enAttente, false);
});

test('a sign-out from an offline start keeps the changes made offline and says so', async () => {
  const gardee = { exportedAt: 'L', player: 'Sacha', dex: { national: { caught: ['pikachu', 'mew'], shiny: [] } },
    caught: ['pikachu', 'mew'], shiny: [], dresseur: MOI.discordId, profil: 3, enLigne: 'A', enAttente: true };
  const p = page({
    etat: () => ({ connecte: true }),
    moi: () => { throw 'API injoignable. Vérifie ta connexion.'; },
    lire_copie_locale: () => null,
    ecrire_copie_locale: () => null,
  }, { stockage: { 'living-dex-progress': JSON.stringify(gardee) } });
  await p.evaluer('loadProgress()');
  assert.strictEqual(await p.evaluer('ouvrirSession()'), 'hors-ligne');
  p.$('quitter').click();
  assert.match(p.$('confirmCorps').textContent, /ne sont pas encore sur ton compte/);
  p.$('confirmValider').click();
  for (let i = 0; i < 100 && !p.fenetre().ouverte; i += 1) await p.attendre(5);
  assert.match(p.fenetre().ligne, /cet ordinateur les garde/);
  assert.deepStrictEqual(JSON.parse(p.window.localStorage.getItem('living-dex-progress')), gardee);
  assert.ok(!p.noms().includes('ecrire_dex'));
});

test('the account panel closes on an outside click, on Escape and after an item', async () => {
  const p = page();
  const ouvert = () => p.$('comptePanneau').classList.contains('ouvert');
  for (const fermer of [
    () => p.$('homeSummary').click(),
    () => p.document.dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'Escape' })),
    () => p.$('menuParametres').click(),
    () => p.$('playerBadge').click(),
  ]) {
    p.$('playerBadge').click();
    assert.ok(ouvert());
    fermer();
    assert.ok(!ouvert());
  }
  p.$('playerBadge').click();
  p.$('themeBtn').click();
  assert.ok(ouvert(), 'the theme item carries its result in its label');
});

test('the account menu takes the keys of a menu button and gives the focus back to it', async () => {
  const p = page({ etat: () => ({ connecte: true }), moi: () => ({ dresseur: MOI }) });
  await p.evaluer('ouvrirSession()');
  const items = [...p.document.querySelectorAll('#comptePanneau .compte-item')].filter((b) => !b.hidden);
  const [premier, dernier] = [items[0], items[items.length - 1]];
  const actif = () => p.document.activeElement;
  const touche = (key, el = actif(), extra = {}) => {
    const e = new p.window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...extra });
    el.dispatchEvent(e);
    return e.defaultPrevented;
  };
  const ouvert = () => p.$('comptePanneau').classList.contains('ouvert');
  assert.ok(p.$('accueilSiteBtn').hidden && !items.includes(p.$('accueilSiteBtn')), 'a hidden item is no stop');

  p.$('playerBadge').click();
  assert.strictEqual(actif(), premier, 'opened, the focus is on the first item');
  for (const [key, attendu] of [
    ['ArrowUp', dernier], ['ArrowDown', premier], ['ArrowDown', items[1]], ['End', dernier], ['Home', premier],
  ]) {
    assert.ok(touche(key), key);
    assert.strictEqual(actif(), attendu, key);
  }
  // Shift+Tab as X gives it: key "Unidentified", code Tab.
  for (const [key, sur, extra] of [['Escape', premier], ['Tab', dernier], ['Unidentified', premier, { code: 'Tab', shiftKey: true }]]) {
    if (!ouvert()) p.$('playerBadge').click();
    assert.ok(ouvert(), key);
    sur.focus();
    touche(key, sur, extra);
    assert.ok(!ouvert(), key);
    assert.strictEqual(actif(), p.$('playerBadge'), `${key}: back on the button`);
  }
  for (const [key, attendu] of [['ArrowDown', premier], ['ArrowUp', dernier]]) {
    assert.ok(touche(key, p.$('playerBadge')), key);
    assert.ok(ouvert() && actif() === attendu, `${key} on the button`);
    touche('Escape');
  }
});

test('messageErreur takes off the error-type prefix only', () => {
  const p = page();
  const cas = [
    ['new Error("Error: Tu as refusé")', 'Tu as refusé'],
    ['new TypeError("Failed to fetch")', 'Failed to fetch'],
    ['"TypeError: x est nul"', 'x est nul'],
    ['"API injoignable. Vérifie ta connexion."', 'API injoignable. Vérifie ta connexion.'],
    ['"Erreur 500 Internal Server Error"', 'Erreur 500 Internal Server Error'],
    ['"  SESSION_INVALIDE "', 'SESSION_INVALIDE'],
    ['null', ''],
    ['undefined', ''],
  ];
  for (const [valeur, attendu] of cas) assert.strictEqual(p.evaluer(`messageErreur(${valeur})`), attendu, valeur);
});

test('avatarDiscord: the Discord image, a stable default, or the built-in ball', () => {
  const p = page();
  const av = (...args) => p.evaluer(`avatarDiscord(${args.map((a) => JSON.stringify(a)).join(', ')})`);
  assert.strictEqual(av('123', 'abc', 128), 'https://cdn.discordapp.com/avatars/123/abc.png?size=128');
  assert.strictEqual(av('123', 'a_abc'), 'https://cdn.discordapp.com/avatars/123/a_abc.gif?size=64');
  // (80351110224678912 >> 22) = 19157197529, which is 5 modulo 6; the same id, the same image.
  assert.strictEqual(av('80351110224678912', null), 'https://cdn.discordapp.com/embed/avatars/5.png');
  assert.strictEqual(av('80351110224678912'), av('80351110224678912', null));
  assert.strictEqual(av('175928847299117063', null), 'https://cdn.discordapp.com/embed/avatars/2.png');
  assert.strictEqual(av('pas-un-nombre', null), 'https://cdn.discordapp.com/embed/avatars/0.png');
  const balle = av(null, 'abc');
  assert.ok(balle.startsWith('data:image/svg+xml;utf8,'));
  const svg = decodeURIComponent(balle.slice('data:image/svg+xml;utf8,'.length));
  for (const morceau of ['viewBox="0 0 64 64"', 'r="30" fill="#e8e9f0"', 'fill="#b5211f"', 'width="60" height="6" fill="#1c1e29"', 'r="10" fill="#1c1e29"', 'r="6" fill="#f6f5f0"']) {
    assert.ok(svg.includes(morceau), morceau);
  }
  assert.strictEqual(av(undefined), balle);
});

test('French dates, and the value itself when it is not a date', () => {
  const p = page();
  const cas = [
    ['jourLisible("")', 'date inconnue'],
    ['jourLisible(null)', 'date inconnue'],
    ['jourLisible("pas une date")', 'pas une date'],
    ['jourLisible("2026-03-12")', '12 mars 2026'],
    ['dateLisible("2026-03-12T14:32:00")', '12 mars 2026 à 14:32'],
    ['dateLisible("pas une date")', 'pas une date'],
    ['dateLisible(undefined)', 'date inconnue'],
  ];
  for (const [expression, attendu] of cas) assert.strictEqual(p.evaluer(expression), attendu, expression);
});

test('without the shell object the page says the bridge is missing and the module stops', () => {
  const p = chargerPage({
    html: 'page',
    scripts: scriptsDeLaPage(['donnees', 'noyau']),
    avant(w) {
      delete w.__HATCHERYDEN__;
    },
  });
  assert.throws(() => p.evaluer(require('node:fs').readFileSync(require.resolve('../../src/js/compte.js'), 'utf8')), /pont vers le bureau absent/);
  assert.strictEqual(p.document.body.children.length, 1);
  assert.match(p.document.body.textContent, /pont vers le bureau est absent/);
  assert.strictEqual(p.document.body.firstElementChild.style.color, 'rgb(228, 102, 90)');
});

test('a held session with no service at start-up: offline, the local copy shown and ticks kept locally', async () => {
  const copie = { exportedAt: 'A', player: 'Ondine', dex: { national: { caught: ['mew'], shiny: [] } }, caught: ['mew'], shiny: [] };
  const p = chargerPage({
    html: 'page',
    scripts: scriptsDeLaPage([
      'donnees', 'donnees-embarquees', 'cache', 'noyau', 'icones', 'confirmer', 'serveur', 'formes', 'accueil', 'dex',
      'compte', 'app',
    ]),
    stockage: { 'living-dex-progress': JSON.stringify(copie), 'cl-niveau-formes': '2' },
    commandes: { etat: () => ({ connecte: true }), moi: () => { throw 'API injoignable. Vérifie ta connexion.'; } },
    avant(w) {
      w.console.error = () => {};
    },
  });
  const $ = (id) => p.document.getElementById(id);
  for (let i = 0; i < 100 && !/réserve locale|Serveur injoignable/.test($('readout-left').textContent); i += 1) await p.attendre(10);
  assert.strictEqual(p.evaluer('sessionOuverte'), true);
  assert.strictEqual(p.evaluer('dresseurCourant'), null);
  assert.strictEqual($('authOverlay').style.display, 'none');
  assert.strictEqual($('compteMenu').hidden, false);
  assert.strictEqual($('playerNameText').textContent, 'Ondine');
  assert.strictEqual(p.evaluer("bucketFor('national').caught.has('mew')"), true);

  p.evaluer("bucketFor('national').caught.add('eevee'); queueSave()");
  await p.attendre(450);
  assert.deepStrictEqual(JSON.parse(p.window.localStorage.getItem('living-dex-progress')).caught, ['mew', 'eevee']);
  assert.ok(!p.appels.some((a) => a.nom === 'ecrire_dex'), 'nothing reaches the service');
  assert.strictEqual($('authOverlay').style.display, 'none');
  p.fermer();
});
