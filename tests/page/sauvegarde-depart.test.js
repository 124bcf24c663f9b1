'use strict';
// One computer across starts: the storage, the core's copy and its set-aside files outlive each
// window; the service answers, fails or stays silent. Nothing ticked is lost between them, and
// nothing of one trainer reaches another.
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

const SCRIPTS = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'icones', 'confirmer', 'serveur', 'formes', 'accueil', 'dex',
  'grille', 'compte', 'app']);
const ENTREES = [1, 2, 3, 4].map((i) => ({ id: i, speciesId: i, name: `poke-${i}`, display: `Poké ${i}`, gen: 1 }));
const CLE = 'living-dex-progress';
const SACHA = { pseudo: 'Sacha', discordId: '4242' };
const ONDINE = { pseudo: 'Ondine', discordId: '5151' };
const PIERRE = { pseudo: 'Pierre', discordId: '6363' };

function aventure(id, nom, parDefaut = true) {
  return { id, nom, public: false, par_defaut: parDefaut, captures: 0, shiny: 0, mode: 'capture', niveau_formes: 2,
    notes: '', cree_le: '2026-03-12T14:32:00', maj_le: null };
}

// What outlives a window: the web storage, the core's copy, the set-aside folder; and the
// service, which keeps per trainer their adventures and their saves.
function ordinateur() {
  return {
    stockage: { 'living-dex-cache-entrees': JSON.stringify({ t: 1, d: ENTREES }) },
    coeur: null,
    misDeCote: new Map(),
    service: {
      comptes: new Map(), // pseudo -> {dresseur, profils, saves: id -> save}
      panne: null, // null, 'refus' (503) or 'silence' (never answers)
      retenues: null, // an array: the dex reads wait there, each a function that answers it
      ecritures: [], // {pseudo, profil, donnees}
    },
  };
}

function compte(machine, dresseur, profils) {
  machine.service.comptes.set(dresseur.pseudo, { dresseur, profils, saves: {} });
}

const jamais = () => new Promise(() => {});
const copie = (v) => JSON.parse(JSON.stringify(v));

// One start of the program on `machine`, `session` the pseudo of the session file (null: none).
async function demarrer(machine, session) {
  const srv = machine.service;
  let signe = session;
  const duCompte = () => srv.comptes.get(signe);
  const parService = (reponse) => (...args) => {
    if (srv.panne === 'refus') throw new Error('Service indisponible (503).');
    if (srv.panne === 'silence') return jamais();
    return reponse(...args);
  };
  const p = chargerPage({
    html: 'page',
    scripts: SCRIPTS,
    stockage: machine.stockage,
    commandes: {
      etat: () => ({ connecte: signe !== null, pseudo: signe ?? '', api: 'http://127.0.0.1:1' }),
      moi: parService(() => ({ dresseur: duCompte().dresseur })),
      connexion: () => {
        signe = p.window.__prochainDresseur;
        return null;
      },
      deconnexion: () => {
        signe = null;
        return null;
      },
      profils: parService(() => ({ profils: copie(duCompte().profils) })),
      lire_dex: parService(({ profil }) => {
        const c = duCompte();
        const lire = () => {
          const id = profil ?? c.profils.find((a) => a.par_defaut).id;
          if (!c.saves[id]) throw new Error('Aucun dex pour ce profil.');
          return copie(c.saves[id]);
        };
        if (!srv.retenues) return lire();
        return new Promise((resolve, reject) => srv.retenues.push(() => {
          try {
            resolve(lire());
          } catch (e) {
            reject(e);
          }
        }));
      }),
      ecrire_dex: parService(({ donnees, profil }) => {
        const c = duCompte();
        const id = profil ?? c.profils.find((a) => a.par_defaut).id;
        if (!c.profils.some((a) => a.id === id)) throw new Error('Profil introuvable.');
        c.saves[id] = copie(donnees);
        srv.ecritures.push({ pseudo: signe, profil: id, donnees: copie(donnees) });
        return { profilId: id, captures: donnees.captures.length, shiny: donnees.shiny.length };
      }),
      lire_copie_locale: () => machine.coeur,
      ecrire_copie_locale: ({ texte }) => {
        machine.coeur = texte ?? null;
        return null;
      },
      mettre_copie_de_cote: ({ texte }) => {
        const nom = `pokedex-${Math.max(0, ...[...machine.misDeCote.keys()].map((n) => Number(n.match(/\d+/)[0]))) + 1}.json`;
        machine.misDeCote.set(nom, texte);
        return `/maison/mis-de-cote/${nom}`;
      },
      lire_copies_de_cote: () => [...machine.misDeCote].map(([nom, texte]) => ({ nom, texte })),
      retirer_copie_de_cote: ({ nom }) => {
        machine.misDeCote.delete(nom);
        return null;
      },
      historique: () => ({ captures: [] }),
      dresseurs: () => ({ dresseurs: [] }),
    },
    avant(w) {
      w.console.error = () => {};
      w.fetchDex = () => Promise.resolve(new Map(ENTREES.map((e) => [e.id, e.id])));
    },
  });
  const $ = (id) => p.document.getElementById(id);
  const attendreQue = async (condition, quoi) => {
    for (let i = 0; i < 300; i += 1) {
      if (p.evaluer(condition)) return;
      await p.attendre(2);
    }
    assert.fail(`jamais : ${quoi ?? condition}`);
  };
  return {
    ...p, $, attendreQue,
    // Ticks the card of this slug as a click does.
    async cocher(slug) {
      await attendreQue("document.querySelector('#list .card') !== null");
      const carte = [...p.document.querySelectorAll('#list .card')].find((c) => c.textContent.includes(`Poké ${slug.slice(5)}`));
      assert.ok(carte, `la carte de ${slug}`);
      const coche = carte.querySelector('.chip-check input');
      assert.strictEqual(coche.checked, false, `${slug} déjà cochée`);
      coche.click();
      await p.attendre(450);
    },
    coches: () => JSON.parse(p.evaluer("JSON.stringify([...bucketFor('national').caught].sort())")),
    // The window closed: what it left in the storage stays for the next start.
    fermer() {
      machine.stockage = Object.fromEntries(Object.entries(p.window.localStorage).map(([k]) => [k, p.window.localStorage.getItem(k)]));
      p.fermer();
    },
  };
}

const tenuParLaCopie = (machine, slug) => {
  const lue = (texte) => (texte ? JSON.parse(texte) : null);
  const stockee = lue(machine.stockage[CLE]);
  const gardee = lue(machine.coeur);
  return [Boolean(stockee && stockee.caught.includes(slug)), Boolean(gardee && gardee.caught.includes(slug))];
};

test('first start offline on a new computer: each tick kept in both copies, then sent to its trainer once the service answers', async () => {
  for (const panne of ['refus', 'silence']) {
    const m = ordinateur();
    compte(m, SACHA, [aventure(1, 'Principale')]);
    compte(m, ONDINE, [aventure(9, 'Ondine')]);
    m.service.panne = panne;
    let p = await demarrer(m, 'Sacha');
    await p.attendreQue("allEntries.length > 0 && document.getElementById('list').querySelector('.card')");
    await p.attendre(20);
    assert.strictEqual(p.$('playerNameText').textContent, 'Sacha', panne);
    await p.cocher('poke-2');
    await p.cocher('poke-3');
    assert.deepStrictEqual(p.coches(), ['poke-2', 'poke-3'], panne);
    p.fermer();
    for (const slug of ['poke-2', 'poke-3']) assert.deepStrictEqual(tenuParLaCopie(m, slug), [true, true], panne);

    // The next start, the service still away: the ticks are shown again, nothing sent.
    p = await demarrer(m, 'Sacha');
    await p.attendreQue("allEntries.length > 0 && document.getElementById('list').querySelector('.card')");
    await p.attendre(20);
    assert.deepStrictEqual(p.coches(), ['poke-2', 'poke-3'], panne);
    p.fermer();

    // The one after, the service back: both reach Sacha's adventure, none Ondine's.
    m.service.panne = null;
    p = await demarrer(m, 'Sacha');
    await p.attendreQue('profilCourant && profilCourant.id === 1', 'aventure ouverte');
    await p.attendreQue(`document.getElementById('marqueLocale').hidden`, 'marque effacée');
    assert.deepStrictEqual(p.coches(), ['poke-2', 'poke-3'], panne);
    const envoi = m.service.ecritures.at(-1);
    assert.deepStrictEqual([envoi.pseudo, envoi.profil, envoi.donnees.captures.sort()], ['Sacha', 1, ['poke-2', 'poke-3']], panne);
    assert.deepStrictEqual(m.service.ecritures.filter((e) => e.pseudo !== 'Sacha'), [], panne);
    p.fermer();
  }
});

// Sacha's start on his adventure, and his tick of poke-1 that the service takes.
async function sachaEnvoie(m) {
  const p = await demarrer(m, 'Sacha');
  await p.attendreQue('profilCourant && profilCourant.id === 1');
  await p.cocher('poke-1');
  await p.attendreQue("document.getElementById('marqueLocale').hidden");
  return p;
}

test('a silent dex read: the local copy is drawn and counted meanwhile, a tick made then is kept and sent once it answers', async () => {
  const m = ordinateur();
  compte(m, SACHA, [aventure(1, 'Principale')]);
  let p = await sachaEnvoie(m);
  p.fermer();
  assert.deepStrictEqual(m.service.comptes.get('Sacha').saves[1].captures, ['poke-1']);

  m.service.retenues = [];
  p = await demarrer(m, 'Sacha');
  await p.attendreQue('document.querySelector("#list .card")', 'la grille dessinée');
  await p.attendre(20);
  assert.strictEqual(m.service.retenues.length, 1, 'the read waits');
  assert.deepStrictEqual(p.coches(), ['poke-1']);
  assert.strictEqual(p.$('caughtCount').textContent, '1');
  assert.strictEqual(p.$('totalCount').textContent, '4');
  assert.deepStrictEqual([p.$('homeNormalCount').textContent, p.$('homeNormalTotal').textContent], ['1', '4']);
  assert.doesNotMatch(p.$('homeSummary').textContent, /Chargement/);
  assert.ok(p.$('list').querySelector('.card .chip-check.checked'), 'the tick drawn');
  await p.cocher('poke-2');
  assert.strictEqual(m.service.ecritures.length, 1, 'nothing written before the read');
  m.service.retenues.shift()();
  await p.attendreQue("document.getElementById('marqueLocale').hidden");
  for (let i = 0; i < 50 && m.service.ecritures.length < 2; i += 1) await p.attendre(5);
  assert.deepStrictEqual(p.coches(), ['poke-1', 'poke-2']);
  assert.deepStrictEqual(m.service.ecritures.at(-1).donnees.captures.sort(), ['poke-1', 'poke-2']);
  p.fermer();
});

// The trainer signs in from the sign-in window, as the browser's return does.
async function seConnecter(p, pseudo) {
  p.window.__prochainDresseur = pseudo;
  await p.attendreQue("document.getElementById('authOverlay').style.display === 'flex' && allEntries.length > 0");
  p.$('authConnexion').click();
  await p.attendreQue(`dresseurCourant && dresseurCourant.pseudo === ${JSON.stringify(pseudo)}`);
  await p.attendre(40);
}

async function seDeconnecter(p) {
  const sortie = p.evaluer('seDeconnecter()');
  await p.attendreQue("document.getElementById('confirmOverlay').style.display === 'flex'");
  p.$('confirmValider').click();
  await sortie;
  await p.attendre(20);
}

const titreOuvert = (p) => (p.$('confirmOverlay').style.display === 'flex' ? p.$('confirmTitre').textContent : null);

// Sacha's tick of poke-2 made while the service refused, then a sign-out that could not send it.
async function sachaPartSansEnvoyer(m) {
  const p = await sachaEnvoie(m);
  m.service.panne = 'refus';
  await p.cocher('poke-2');
  await seDeconnecter(p);
  assert.match(p.$('authErreur').textContent, /ils partiront à ta prochaine connexion/);
  m.service.panne = null;
  return p;
}

test('changes kept at a sign-out come back to their trainer at his next sign-in, past other trainers and restarts', async () => {
  // [case, what happens between Sacha's sign-out and his sign-in]
  const cas = [
    ['Ondine then Sacha in one run', async (m, p) => {
      await seConnecter(p, 'Ondine');
      await seDeconnecter(p);
      return p;
    }],
    ['a restart between each step', async (m, p) => {
      p.fermer();
      let q = await demarrer(m, null);
      await seConnecter(q, 'Ondine');
      q.fermer();
      q = await demarrer(m, 'Ondine');
      await q.attendreQue('profilCourant && profilCourant.id === 9');
      await seDeconnecter(q);
      q.fermer();
      return demarrer(m, null);
    }],
    ['Ondine, then Pierre, whose own offline changes are set aside too', async (m, p) => {
      await seConnecter(p, 'Ondine');
      await seDeconnecter(p);
      await seConnecter(p, 'Pierre');
      m.service.panne = 'refus';
      await p.cocher('poke-4');
      await seDeconnecter(p);
      m.service.panne = null;
      return p;
    }],
  ];
  for (const [nom, entre] of cas) {
    const m = ordinateur();
    compte(m, SACHA, [aventure(1, 'Principale')]);
    compte(m, ONDINE, [aventure(9, 'Ondine')]);
    compte(m, PIERRE, [aventure(12, 'Pierre')]);
    let p = await sachaPartSansEnvoyer(m);
    p = await entre(m, p);
    // Pierre's copy is set aside only once Sacha's sign-in replaces it.
    assert.strictEqual(m.misDeCote.size, 1, nom);
    for (const e of m.service.ecritures.filter((x) => x.pseudo !== 'Sacha')) {
      assert.ok(!e.donnees.captures.includes('poke-2'), `${nom} : rien de Sacha chez ${e.pseudo}`);
    }
    const avant = m.service.ecritures.length;
    await seConnecter(p, 'Sacha');
    for (let i = 0; i < 100 && [...m.misDeCote.values()].some((t) => t.includes('"Sacha"')); i += 1) await p.attendre(5);
    assert.deepStrictEqual(p.coches(), ['poke-1', 'poke-2'], nom);
    assert.strictEqual(p.evaluer('profilCourant.id'), 1, nom);
    const envoi = m.service.ecritures.slice(avant).at(-1);
    assert.deepStrictEqual([envoi.pseudo, envoi.profil, envoi.donnees.captures.sort()], ['Sacha', 1, ['poke-1', 'poke-2']], nom);
    assert.deepStrictEqual(m.service.comptes.get('Sacha').saves[1].captures.sort(), ['poke-1', 'poke-2'], nom);
    assert.strictEqual(titreOuvert(p), 'Tes changements gardés sur cet ordinateur sont revenus', nom);
    assert.deepStrictEqual([...p.document.querySelectorAll('#confirmOverlay .confirm-resume-ligne')].map((l) => l.textContent),
      ['1 capture dans « Principale »'], nom);
    // Pierre's wait for him; Sacha's are gone, being on his account.
    assert.deepStrictEqual([...m.misDeCote.values()].map((t) => JSON.parse(t).aventures[0].dex.player),
      nom.includes('Pierre') ? ['Pierre'] : [], nom);
    p.$('confirmValider').click();
    // Signed in again later, nothing comes back twice.
    await seDeconnecter(p);
    const ensuite = m.service.ecritures.length;
    await seConnecter(p, 'Sacha');
    assert.strictEqual(titreOuvert(p), null, nom);
    assert.ok(m.service.ecritures.slice(ensuite).every((e) => e.pseudo === 'Sacha'), nom);
    p.fermer();
  }
});

// A file as the page sets one aside: a trainer's pending copy of one adventure.
function fichierMisDeCote(dresseur, profil, slugs, ecriture, chasses = []) {
  return JSON.stringify({
    format: 'curioledger-1', exporteLe: '2026-03-01T10:00:00.000Z',
    miseDeCote: 'changements d’un autre dresseur ou d’une autre aventure, pas encore envoyés',
    aventures: [{ nom: 'Aventure', dex: {
      exportedAt: `2026-03-01T10:00:0${ecriture}.000Z`, player: dresseur.pseudo, dex: { national: { caught: slugs, shiny: [] } },
      caught: slugs, shiny: [], chasses, chassesFinies: [], objectifs: [], detailsCapture: {}, defis: [], recherches: [],
      dresseur: dresseur.discordId, profil, enLigne: null, envoiSansReponse: null, enAttente: true, ecriture,
    } }],
  });
}

test('at sign-in each set-aside copy goes to its own adventure, two of one are both merged, one of a deleted adventure is kept aside', async () => {
  const m = ordinateur();
  compte(m, SACHA, [aventure(1, 'Principale'), aventure(2, 'Chasse', false)]);
  compte(m, ONDINE, [aventure(9, 'Ondine')]);
  m.service.comptes.get('Sacha').saves[2] = { version: 1, exportedAt: 'x', dex: { national: { caught: ['poke-1'], shiny: [] } },
    captures: ['poke-1'], shiny: [], chasses: [] };
  const chasse = { id: 'c1', pokemon: 'poke-4', dex: 'national', compteur: 30, debut: '2026-03-01' };
  m.misDeCote.set('pokedex-1.json', fichierMisDeCote(SACHA, 1, ['poke-2'], 1));
  m.misDeCote.set('pokedex-2.json', fichierMisDeCote(SACHA, 1, ['poke-3'], 2, [chasse]));
  m.misDeCote.set('pokedex-3.json', fichierMisDeCote(SACHA, 2, ['poke-4'], 3));
  m.misDeCote.set('pokedex-4.json', fichierMisDeCote(SACHA, 5, ['poke-1'], 4));
  m.misDeCote.set('pokedex-5.json', fichierMisDeCote(ONDINE, 9, ['poke-4'], 5));
  // Not pending changes but a conflict's side the player dropped: the import's to bring back.
  const ecartee = JSON.parse(fichierMisDeCote(SACHA, 1, ['poke-4'], 6));
  ecartee.miseDeCote = 'la version du compte, non gardée';
  m.misDeCote.set('pokedex-6.json', JSON.stringify(ecartee));

  const p = await demarrer(m, null);
  await seConnecter(p, 'Sacha');
  await p.attendreQue("document.getElementById('confirmOverlay').style.display === 'flex'", 'le retour dit');
  assert.strictEqual(p.evaluer('profilCourant.id'), 1);
  assert.deepStrictEqual(p.coches(), ['poke-2', 'poke-3']);
  const saves = m.service.comptes.get('Sacha').saves;
  assert.deepStrictEqual(saves[1].captures.sort(), ['poke-2', 'poke-3']);
  assert.deepStrictEqual(saves[2].dex.national.caught.sort(), ['poke-1', 'poke-4']);
  assert.deepStrictEqual(m.service.ecritures.map((e) => [e.pseudo, e.profil]).filter(([, id]) => id > 2), []);
  const restes = [...m.misDeCote].map(([nom, t]) => [nom, JSON.parse(t).miseDeCote, JSON.parse(t).aventures[0].dex.profil]);
  assert.deepStrictEqual(restes, [
    ['pokedex-5.json', 'changements d’un autre dresseur ou d’une autre aventure, pas encore envoyés', 9],
    ['pokedex-6.json', 'la version du compte, non gardée', 1],
    ['pokedex-7.json', 'changements d’une aventure supprimée depuis, pas encore envoyés', 5],
  ]);
  const dit = [...p.document.querySelectorAll('#confirmOverlay .confirm-resume-ligne')].map((l) => l.textContent);
  assert.deepStrictEqual(dit, ['2 captures, 1 chasse (30 rencontres) dans « Principale »', '1 capture dans « Chasse »']);
  assert.match(p.$('confirmOverlay').querySelector('.confirm-note').textContent, /Une copie d’une aventure supprimée depuis reste/);
  p.fermer();
});

test('the copies of deleted adventures kept aside are told of in the right number, one or several', async () => {
  const CAS = [
    [[5], 'Une copie d’une aventure supprimée depuis reste dans le dossier « mis-de-cote » de HatcheryDen : '
      + '« Importer une sauvegarde » (Paramètres) peut la verser dans une autre aventure.'],
    [[5, 6], '2 copies d’aventures supprimées depuis restent dans le dossier « mis-de-cote » de HatcheryDen : '
      + '« Importer une sauvegarde » (Paramètres) peut les verser dans une autre aventure.'],
  ];
  for (const [supprimees, note] of CAS) {
    const m = ordinateur();
    compte(m, SACHA, [aventure(1, 'Principale')]);
    supprimees.forEach((profil, i) => m.misDeCote.set(`pokedex-${i + 1}.json`, fichierMisDeCote(SACHA, profil, ['poke-2'], i + 1)));
    const p = await demarrer(m, null);
    await seConnecter(p, 'Sacha');
    await p.attendreQue("document.getElementById('confirmOverlay').style.display === 'flex'", 'le retour dit');
    assert.strictEqual(titreOuvert(p), 'Des changements gardés n’ont plus d’aventure', note);
    assert.strictEqual(p.$('confirmOverlay').querySelector('.confirm-note').textContent, note);
    assert.strictEqual(m.misDeCote.size, supprimees.length, note);
    p.fermer();
  }
});

test('an offline start under another trainer\'s session shows nothing of the local copy, and keeps both trainers\' ticks apart', async () => {
  const m = ordinateur();
  compte(m, SACHA, [aventure(1, 'Principale')]);
  compte(m, ONDINE, [aventure(9, 'Azuria')]);
  // Ondine's session on the computer, Sacha's copy pending.
  let p = await demarrer(m, null);
  await seConnecter(p, 'Ondine');
  p.fermer();
  m.misDeCote.clear();
  // Sacha's copy pending in both places again, as a crash before Ondine's first read leaves it.
  const sienne = JSON.parse(fichierMisDeCote(SACHA, 1, ['poke-1', 'poke-2'], 40)).aventures[0].dex;
  m.stockage[CLE] = JSON.stringify(sienne);
  m.coeur = JSON.stringify(sienne);

  m.service.panne = 'refus';
  p = await demarrer(m, 'Ondine');
  await p.attendreQue("document.getElementById('marqueLocale').textContent === 'Hors ligne'");
  assert.strictEqual(p.$('playerNameText').textContent, 'Ondine');
  assert.deepStrictEqual(p.coches(), []);
  await p.cocher('poke-3');
  p.fermer();
  // Sacha's changes went aside before Ondine's copy took their place.
  assert.deepStrictEqual([...m.misDeCote.values()].map((t) => JSON.parse(t).aventures[0].dex.caught), [['poke-1', 'poke-2']]);
  assert.deepStrictEqual(JSON.parse(m.coeur).caught, ['poke-3']);

  m.service.panne = null;
  p = await demarrer(m, 'Ondine');
  await p.attendreQue('profilCourant && profilCourant.id === 9');
  await p.attendreQue("document.getElementById('marqueLocale').hidden");
  assert.deepStrictEqual(m.service.comptes.get('Ondine').saves[9].captures, ['poke-3']);
  await seDeconnecter(p);
  await seConnecter(p, 'Sacha');
  await p.attendreQue("document.getElementById('confirmOverlay').style.display === 'flex'");
  assert.deepStrictEqual(m.service.comptes.get('Sacha').saves[1].captures.sort(), ['poke-1', 'poke-2']);
  p.fermer();
});

test('a trainer renamed since his sign-in is still himself offline: his copy stays shown, and his ticks reach him', async () => {
  const m = ordinateur();
  compte(m, SACHA, [aventure(1, 'Principale')]);
  let p = await sachaEnvoie(m);
  p.fermer();
  // Renamed on the service; the session file keeps the pseudo of its sign-in.
  m.service.comptes.get('Sacha').dresseur = { ...SACHA, pseudo: 'Sacha2' };
  p = await demarrer(m, 'Sacha');
  await p.attendreQue("document.getElementById('playerNameText').textContent === 'Sacha2'");
  await p.attendreQue("document.getElementById('marqueLocale').hidden");
  p.fermer();

  m.service.panne = 'refus';
  p = await demarrer(m, 'Sacha');
  await p.attendreQue("document.getElementById('marqueLocale').textContent === 'Hors ligne'");
  assert.deepStrictEqual(p.coches(), ['poke-1']);
  await p.cocher('poke-3');
  p.fermer();
  assert.deepStrictEqual(m.misDeCote.size, 0);
  m.service.panne = null;
  p = await demarrer(m, 'Sacha');
  await p.attendreQue('profilCourant && profilCourant.id === 1');
  await p.attendreQue("document.getElementById('marqueLocale').hidden");
  assert.deepStrictEqual(m.service.comptes.get('Sacha').saves[1].captures.sort(), ['poke-1', 'poke-3']);
  p.fermer();
});
