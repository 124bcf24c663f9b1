'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { pageCompte, entree, differe } = require('./page-compte');
const { installerHorloge, laisserFiler } = require('./horloge');

const MOI = { pseudo: 'Sacha', discordId: '1', avatar: null };

const CLASSEMENT = [
  { pseudo: 'Ondine', discord_id: '42', avatar: 'a_x', discord_nom: 'ondine.eau', profil: 'Kanto', captures: 400, shiny: 12 },
  { pseudo: 'Sacha', discord_id: '1', avatar: null, profil: 'Principale', captures: 300, shiny: 3, mode: 'capture' },
  { pseudo: 'Pierre', profil: 'Vus', captures: 200, shiny: 0, mode: 'vu', niveau_formes: 1 },
  { pseudo: 'Flora', profil: 'Rien', captures: 0, shiny: 0 },
  { pseudo: 'Régis' },
];

function page(options = {}) {
  const p = pageCompte(options);
  p.evaluer(`dresseurCourant = ${JSON.stringify(MOI)};`);
  return p;
}

function cartes(p) {
  return [...p.$('listeDresseurs').querySelectorAll('.dr-carte')];
}

test('the leaderboard ranks the rows, marks the podium and oneself, and floors the bar at 2 %', async () => {
  const p = page({ commandes: { dresseurs: () => ({ dresseurs: CLASSEMENT }) } });
  await p.evaluer('chargerDresseurs()');
  assert.deepStrictEqual(p.appelsDe('dresseurs').map((a) => a.args), [{ recherche: null }]);
  const [ondine, sacha, pierre, flora, regis] = cartes(p);
  assert.deepStrictEqual(p.textes('.dr-rang'), ['🥇', '🥈', '🥉', '4', '5']);
  assert.ok(ondine.classList.contains('podium-1') && ondine.classList.contains('podium'));
  assert.ok(!flora.classList.contains('podium'));
  assert.ok(sacha.classList.contains('moi'));
  assert.strictEqual(sacha.querySelector('.dr-puce').textContent, 'toi');
  assert.strictEqual(ondine.querySelector('.dr-puce'), null);
  assert.strictEqual(ondine.querySelector('.dr-discord').textContent, 'ondine.eau');
  assert.strictEqual(ondine.title, 'Voir les aventures de Ondine');
  assert.match(ondine.querySelector('.dr-avatar').src, /avatars\/42\/a_x/);

  const largeurs = [ondine, sacha, pierre, flora].map((c) => c.querySelector('.dr-barre > i').style.width);
  assert.deepStrictEqual(largeurs, ['100%', '75%', '50%', '2%']);
  assert.deepStrictEqual(p.textes('.dr-base', pierre), ['Vus', 'Formes 1']);
  assert.match(pierre.querySelector('.dr-aventure').title, /ne compte pas comme un Pokédex de capture/);
  assert.strictEqual(sacha.querySelector('.dr-aventure').title, '');
  assert.strictEqual(ondine.querySelector('.dr-score').title, '400 espèces distinctes, tous Pokédex confondus');
  assert.strictEqual(ondine.querySelector('.dr-score.chroma').title, '12 espèces en chromatique');

  // A row without totals has neither bar nor scores.
  assert.strictEqual(regis.querySelector('.dr-aventure').textContent, 'Dresseur');
  assert.strictEqual(regis.querySelector('.dr-barre'), null);
  assert.strictEqual(regis.querySelector('.dr-score'), null);
  assert.strictEqual(p.$('dresseurRetour').hidden, true);
});

test('one character keeps the ranking, two search; a search has no ranks and "← Classement" goes back', async () => {
  let horloge;
  const p = page({
    commandes: { dresseurs: ({ recherche }) => ({ dresseurs: recherche === 'on' ? [CLASSEMENT[0]] : CLASSEMENT }) },
    avant: (w) => { horloge = installerHorloge(w); },
  });
  p.saisir(p.$('dresseurQ'), ' o ');
  await horloge.avancer(299);
  assert.strictEqual(p.appelsDe('dresseurs').length, 0, 'the wait restarts at each input');
  p.saisir(p.$('dresseurQ'), ' on ');
  await horloge.avancer(299);
  assert.strictEqual(p.appelsDe('dresseurs').length, 0);
  await horloge.avancer(1);
  assert.deepStrictEqual(p.appelsDe('dresseurs').map((a) => a.args), [{ recherche: 'on' }]);
  assert.deepStrictEqual(p.textes('.dr-rang'), ['·']);
  assert.ok(!cartes(p)[0].classList.contains('podium'));
  assert.strictEqual(p.$('dresseurRetour').hidden, false);

  p.saisir(p.$('dresseurQ'), 'o');
  await horloge.avancer(300);
  assert.deepStrictEqual(p.appelsDe('dresseurs').at(-1).args, { recherche: null });

  p.$('dresseurQ').value = 'on';
  p.cliquer(p.$('dresseurRetour'));
  await laisserFiler();
  assert.strictEqual(p.$('dresseurQ').value, '');
  assert.deepStrictEqual(p.appelsDe('dresseurs').at(-1).args, { recherche: null });
  assert.strictEqual(p.textes('.dr-rang').length, CLASSEMENT.length);
});

test('a list answer for a search text changed since is dropped', async () => {
  const lente = differe();
  const p = page({ commandes: { dresseurs: () => lente.promesse } });
  p.$('dresseurQ').value = 'ondi';
  const chargement = p.evaluer('chargerDresseurs()');
  p.$('dresseurQ').value = 'ondine';
  lente.resoudre({ dresseurs: CLASSEMENT });
  await chargement;
  assert.strictEqual(cartes(p).length, 0);
  assert.deepStrictEqual(p.textes('#listeDresseurs .state-msg'), ['Chargement…']);

  // A later load wins over an earlier one still on its way.
  const premiere = differe();
  const seconde = differe();
  const reponses = [premiere, seconde];
  const q = page({ commandes: { dresseurs: () => reponses.shift().promesse } });
  const a = q.evaluer('chargerDresseurs(null)');
  const b = q.evaluer('chargerDresseurs(null)');
  seconde.resoudre({ dresseurs: [CLASSEMENT[2]] });
  await b;
  premiere.resoudre({ dresseurs: CLASSEMENT });
  await a;
  assert.deepStrictEqual(q.textes('.dr-nom'), ['Pierre']);
});

test('the mode filter works on the list received, with its notes', async () => {
  const MIXTE = [
    { pseudo: 'A', profil: 'a', captures: 100, shiny: 0 },
    { pseudo: 'B', profil: 'b', captures: 50, shiny: 0, mode: 'vu' },
    { pseudo: 'C', profil: 'c', captures: 10, shiny: 0, mode: 'capture' },
  ];
  const p = page({ commandes: { dresseurs: () => ({ dresseurs: MIXTE }) } });
  await p.evaluer('chargerDresseurs()');
  const choisir = (valeur) => {
    p.$('dresseurMode').value = valeur;
    p.$('dresseurMode').dispatchEvent(new p.window.Event('change', { bubbles: true }));
  };
  const note = () => p.textes('#listeDresseurs .dr-note');

  choisir('vu');
  assert.deepStrictEqual(p.textes('.dr-nom'), ['B']);
  assert.strictEqual(cartes(p)[0].querySelector('.dr-barre > i').style.width, '100%', 'the scale is the list shown');
  assert.deepStrictEqual(note(), ['2 dresseurs mènent un autre type d’aventure, et n’apparaissent pas ici.']);

  choisir('capture');
  assert.deepStrictEqual(p.textes('.dr-nom'), ['A', 'C']);
  assert.deepStrictEqual(note(), ['1 dresseur mène un autre type d’aventure, et n’apparaissent pas ici.']);

  choisir('living');
  assert.deepStrictEqual(p.textes('#listeDresseurs .state-msg'), ['Personne ne mène ce type d’aventure pour l’instant.']);

  choisir('tous');
  assert.deepStrictEqual(note(), []);
  assert.strictEqual(p.appelsDe('dresseurs').length, 1, 'the filter never asks the service again');

  // Chosen during a visit, the filter waits for the return to the list.
  await p.evaluer("visiterDresseur('B')");
  choisir('vu');
  assert.strictEqual(p.$('listeDresseurs').hidden, true);
  p.cliquer(p.$('dresseurRetour'));
  await laisserFiler();
  assert.strictEqual(p.$('listeDresseurs').hidden, false);
  assert.deepStrictEqual(p.textes('.dr-nom'), ['B']);
});

test('empty lists, failures and a refused session each have their line', async () => {
  const cas = [
    ['ranking, nobody', null, () => ({ dresseurs: [] }), "Personne d'autre pour l'instant."],
    ['search, nobody', 'zz', () => ({ dresseurs: [] }), 'Aucun dresseur ne porte ce nom.'],
    ['service down', null, () => { throw 'API injoignable. Vérifie ta connexion.'; }, 'Liste indisponible pour le moment.'],
    ['malformed answer', null, () => 'oups', "Personne d'autre pour l'instant."],
  ];
  for (const [nom, recherche, reponse, ligne] of cas) {
    const p = page({ commandes: { dresseurs: reponse } });
    await p.evaluer(`chargerDresseurs(${JSON.stringify(recherche)})`);
    assert.deepStrictEqual(p.textes('#listeDresseurs .state-msg'), [ligne], nom);
    assert.strictEqual(p.appelsDe('deconnexion').length, 0, nom);
  }
  const p = page({ commandes: { dresseurs: () => { throw 'SESSION_INVALIDE'; } } });
  await p.evaluer('chargerDresseurs()');
  await laisserFiler();
  assert.strictEqual(p.appelsDe('deconnexion').length, 1);
  assert.deepStrictEqual(p.textes('#listeDresseurs .state-msg'), ['Chargement…'], 'nothing else is said');
});

const VISITE = {
  dresseur: { pseudo: 'Ondine', discordId: '42', avatar: 'h', nomDiscord: 'ondine.eau', creeLe: '2026-03-12T10:00:00' },
  profils: [
    { id: 7, nom: 'Kanto', par_defaut: true, captures: 151, shiny: 4, mode: 'capture' },
    { id: 8, nom: 'Johto', captures: 20, shiny: 0, mode: 'vu' },
    { id: 9, nom: 'Hoenn', captures: 2, shiny: 1, mode: 'living' },
  ],
  carte: { phrase: 'Eau !' },
  parties: [],
};

function pageVisite({ commandes = {}, avant } = {}) {
  return page({
    commandes: { profils_de: () => VISITE, ...commandes },
    avant(w) {
      w.ouvrirSucces = (pseudo) => w.appelsModules.push(['ouvrirSucces', pseudo]);
      w.ouvrirMur = (pseudo, moi) => w.appelsModules.push(['ouvrirMur', pseudo, moi]);
      w.carteBlocPublic = (carte) => (carte ? Object.assign(w.document.createElement('div'), { className: 'carte-publique', textContent: carte.phrase }) : null);
      w.demarrerComparaison = (...args) => w.appelsModules.push(['demarrerComparaison', ...args]);
      if (avant) avant(w);
    },
  });
}

test('a visit shows the head, the public card and one row per adventure', async () => {
  const p = pageVisite({
    avant(w) {
      w.lesAmisConnus = () => Promise.resolve(new Set(['ondine']));
      w.basculerAmi = () => Promise.resolve();
    },
  });
  await p.evaluer("visiterDresseur('Ondine')");
  await laisserFiler();
  const visite = p.$('dresseurVisite');
  assert.strictEqual(visite.hidden, false);
  assert.strictEqual(p.$('listeDresseurs').hidden, true);
  assert.strictEqual(p.$('dresseurQ').hidden, true);
  assert.strictEqual(p.$('dresseurMode').closest('.select-wrap').hidden, true);
  assert.strictEqual(p.$('dresseurRetour').hidden, false);
  assert.deepStrictEqual(p.appelsDe('profils_de').map((a) => a.args), [{ pseudo: 'Ondine' }]);

  assert.strictEqual(visite.querySelector('.visite-entete strong').textContent, 'Ondine');
  assert.match(visite.querySelector('.visite-entete img').src, /size=128/);
  assert.strictEqual(visite.querySelector('.visite-discord').title, 'Son nom sur Discord — il ne se change pas depuis HatcheryDen');
  assert.strictEqual(visite.querySelector('.visite-detail').textContent, 'Kanto · et 2 autres');
  assert.match(visite.querySelector('.visite-inscrit').textContent, /^Inscrit le 12 mars 2026 · il y a \d+ (jours|mois)$/);
  const boutons = p.textes('.visite-entete button', visite);
  assert.deepStrictEqual(boutons, ['🏅 Ses succès', '✓ Tu le suis', '📷 Ses photos']);
  assert.strictEqual(visite.querySelector('.carte-publique').textContent, 'Eau !');
  assert.ok(visite.querySelector('.carte-publique').compareDocumentPosition(visite.querySelector('.visite-profil')) & 4);

  assert.deepStrictEqual(p.textes('.visite-nom', visite), ['Kanto  ★ 📕 Pokédex', 'Johto 👁️ Vus', 'Hoenn 📦 Living Dex']);
  assert.deepStrictEqual(p.textes('.visite-chiffres', visite), ['⬤ 151 · ✨ 4', '⬤ 20 · ✨ 0', '⬤ 2 · ✨ 1']);
  assert.ok(visite.querySelector('.visite-nom .mode-pastille.mode-capture'));
  assert.strictEqual(visite.querySelector('.visite-ouvrir').title, 'Voir les 23 Pokédex de « Kanto »');

  p.cliquer(visite.querySelector('.visite-entete button'));
  assert.deepStrictEqual(p.window.appelsModules, [['ouvrirSucces', 'Ondine']]);
});

test('the follow button follows its answers: unknown, followed, not followed, and a failure', async () => {
  const cas = [
    ['unknown', () => null, '＋ Ajouter en ami', false],
    ['followed', () => new Set(['ondine']), '✓ Tu le suis', false],
    ['not followed', () => new Set(['pierre']), '＋ Ajouter en ami', true],
  ];
  for (const [nom, amis, libelle, primaire] of cas) {
    const attente = differe();
    const p = pageVisite({
      avant(w) {
        w.lesAmisConnus = () => attente.promesse;
        w.basculerAmi = (pseudo, suivre) => { w.appelsModules.push(['basculerAmi', pseudo, suivre]); return Promise.resolve(); };
      },
    });
    await p.evaluer("visiterDresseur('Ondine')");
    const suivre = () => [...p.$('dresseurVisite').querySelectorAll('.visite-entete button')][1];
    assert.strictEqual(suivre().disabled, true, `${nom}: disabled while asked`);
    attente.resoudre(amis());
    await laisserFiler();
    assert.strictEqual(suivre().textContent, libelle, nom);
    assert.strictEqual(suivre().hasAttribute('aria-disabled'), false, nom);
    assert.strictEqual(suivre().classList.contains('primary'), primaire, nom);
    p.cliquer(suivre());
    await laisserFiler();
    const suivait = libelle === '✓ Tu le suis';
    assert.deepStrictEqual(p.window.appelsModules.at(-1), ['basculerAmi', 'Ondine', !suivait], nom);
    assert.strictEqual(suivre().textContent, suivait ? '＋ Ajouter en ami' : '✓ Tu le suis', nom);
  }

  const p = pageVisite({
    avant(w) {
      w.lesAmisConnus = () => new Set();
      w.basculerAmi = () => Promise.reject('Trop de demandes.');
    },
  });
  await p.evaluer("visiterDresseur('Ondine')");
  await laisserFiler();
  const suivre = [...p.$('dresseurVisite').querySelectorAll('.visite-entete button')][1];
  p.cliquer(suivre);
  await laisserFiler();
  assert.strictEqual(p.$('confirmOverlay').style.display, 'flex');
  assert.strictEqual(p.$('confirmTitre').textContent, 'Impossible');
  assert.match(p.$('confirmCorps').textContent, /Trop de demandes\./);
  assert.strictEqual(suivre.hasAttribute('aria-disabled'), false);
});

test('one\'s own visit has no follow button; private adventures and unknown trainers say so', async () => {
  const p = pageVisite({
    commandes: { profils_de: () => ({ dresseur: { pseudo: 'sacha' }, profils: [] }) },
    avant(w) {
      w.lesAmisConnus = () => new Set();
      w.basculerAmi = () => Promise.resolve();
    },
  });
  await p.evaluer("visiterDresseur('sacha')");
  await laisserFiler();
  assert.deepStrictEqual(p.textes('.visite-entete button'), ['🏅 Ses succès', '📷 Ses photos']);
  assert.strictEqual(p.$('dresseurVisite').querySelector('.visite-detail').textContent, 'Aucune aventure publique');
  assert.deepStrictEqual(p.textes('#dresseurVisite .state-msg'), ['Ce dresseur garde ses aventures privées.']);
  p.cliquer(p.$('dresseurVisite').querySelectorAll('.visite-entete button')[1]);
  assert.deepStrictEqual(p.window.appelsModules, [['ouvrirMur', 'sacha', true]]);

  const q = page({ commandes: { profils_de: () => { throw 'Dresseur introuvable'; } } });
  await q.evaluer("visiterDresseur('Personne')");
  assert.deepStrictEqual(q.textes('#dresseurVisite .state-msg'), ['Ce dresseur est introuvable.']);
  // Without the modules it calls into, the visit leaves their buttons out.
  assert.deepStrictEqual(q.textes('.visite-entete button'), []);
});

test('another trainer\'s dexes: one inert card per game, a missing game at 0 / total', async () => {
  const entrees = Array.from({ length: 10 }, (_, i) => entree(i + 1));
  const sauvegarde = { dex: { rby: { caught: ['poke-1', 'poke-2', 'poke-3'], shiny: ['poke-1'] }, jaune: { caught: [] } } };
  const p = pageVisite({ commandes: { dex_de: () => ({ dex: sauvegarde, profil: { nom: 'Kanto' } }) } });
  p.evaluer(`allEntries = ${JSON.stringify(entrees)};`);
  await p.evaluer("visiterDresseur('Ondine')");
  p.cliquer(p.$('dresseurVisite').querySelector('.visite-ouvrir'));
  await laisserFiler();
  await laisserFiler();
  assert.deepStrictEqual(p.appelsDe('dex_de').map((a) => a.args), [{ pseudo: 'Ondine', profil: 7 }]);
  const visite = p.$('dresseurVisite');
  const jeux = [...visite.querySelectorAll('.jeu-carte.visite-jeu')];
  assert.strictEqual(jeux.length, p.evaluer('GAMES.length'));
  assert.ok(jeux.every((c) => c.tagName === 'DIV'), 'nothing to tick in somebody else\'s dex');
  const [rby, jaune] = jeux;
  assert.strictEqual(rby.title, 'Pokémon Rouge / Bleu — Game Boy');
  assert.strictEqual(rby.querySelector('.jeu-avancee').textContent, '3 / 10 ✨ 1');
  assert.strictEqual(rby.querySelector('.jeu-jauge > i').style.width, '30%');
  assert.ok(rby.querySelector('.jeu-avancee').classList.contains('encours'));
  assert.ok(!rby.classList.contains('vide'));
  assert.strictEqual(jaune.querySelector('.jeu-avancee').textContent, '0 / 10');
  assert.ok(jaune.classList.contains('vide'));
  assert.strictEqual(jeux.at(-1).querySelector('.jeu-avancee').textContent, '0 / 10');
  assert.deepStrictEqual(p.textes('.visite-entete button', visite), ['← Ses aventures', '👥 Comparer avec la mienne']);
  assert.strictEqual(visite.querySelector('.visite-entete .visite-detail').textContent, 'Kanto');

  p.cliquer(visite.querySelector('.visite-entete button'));
  await laisserFiler();
  assert.strictEqual(p.appelsDe('profils_de').length, 2, '"← Ses aventures" goes back to the visit');

  const q = pageVisite({ commandes: { dex_de: () => ({ profil: { nom: 'Kanto' } }) } });
  await q.evaluer("voirPokedexDe('<b>Ondine</b>', { id: 7, nom: 'Kan<i>to' })");
  assert.deepStrictEqual(q.textes('#dresseurVisite .state-msg'), ["<b>Ondine</b> n'a encore rien enregistré dans « Kan<i>to »."]);
  assert.strictEqual(q.$('dresseurVisite').querySelector('b, i'), null);
});

test('comparing with an adventure of the visit starts the comparison with a way back', async () => {
  const sauvegarde = { captures: ['poke-1'], dex: {} };
  const p = pageVisite({ commandes: { dex_de: ({ profil }) => (profil === 8 ? { profil: { nom: 'Johto' } } : { dex: sauvegarde, profil: { nom: 'Kanto', niveau_formes: 2 } }) } });
  await p.evaluer("visiterDresseur('Ondine')");
  const comparer = [...p.$('dresseurVisite').querySelectorAll('.visite-profil .toggle-btn')];
  assert.deepStrictEqual(comparer.map((b) => b.textContent), ['👥 Comparer', '👥 Comparer', '👥 Comparer']);

  p.cliquer(comparer[1]);
  await laisserFiler();
  assert.strictEqual(p.$('confirmTitre').textContent, 'Rien à comparer');
  assert.match(p.$('confirmCorps').textContent, /Cette aventure n'a encore aucun Pokémon enregistré\./);
  assert.deepStrictEqual(p.window.appelsModules, []);

  p.cliquer(comparer[0]);
  await laisserFiler();
  const [nom, label, save, mode, niveau, pseudo, retour] = p.window.appelsModules.at(-1);
  assert.deepStrictEqual([nom, label, mode, niveau, pseudo], ['demarrerComparaison', 'Ondine · Kanto', 'capture', 2, 'Ondine']);
  assert.deepStrictEqual(JSON.parse(JSON.stringify(save)), sauvegarde);
  assert.strictEqual(p.evaluer('currentTab'), 'national');
  assert.strictEqual(p.evaluer('currentPage'), 'dex');

  retour();
  await laisserFiler();
  assert.strictEqual(p.evaluer('currentPage'), 'dresseurs');
  assert.strictEqual(p.$('dresseurVisite').hidden, false);
  assert.strictEqual(p.$('dresseurVisite').querySelector('.visite-entete strong').textContent, 'Ondine');

  const q = pageVisite({ commandes: { dex_de: () => { throw 'Erreur 500'; } } });
  await q.evaluer("comparerAvec('Ondine', { id: 7, nom: 'Kanto' })");
  await laisserFiler();
  assert.strictEqual(q.$('confirmTitre').textContent, 'Comparaison impossible');
  assert.match(q.$('confirmCorps').textContent, /Erreur 500/);
});

test('the comparison picker lists the others, searches after a pause and explains an empty save', async () => {
  const reponses = {
    Ondine: { dex: { captures: [] }, profil: { nom: 'Kanto', mode: 'vu', niveau_formes: 4 } },
    Pierre: { profil: { nom: 'Roches' } },
    Flora: {},
  };
  let horloge;
  const p = pageVisite({
    commandes: {
      dresseurs: ({ recherche }) => ({ dresseurs: recherche ? [CLASSEMENT[2]] : CLASSEMENT }),
      dex_de: ({ pseudo }) => reponses[pseudo],
    },
    avant: (w) => { horloge = installerHorloge(w); },
  });
  p.cliquer(p.$('importCodeBtn'));
  await horloge.avancer(10);
  assert.strictEqual(p.$('comparerOverlay').style.display, 'flex');
  assert.strictEqual(p.document.activeElement, p.$('comparerQ'));
  const lignes = () => [...p.$('comparerListe').querySelectorAll('.comparer-choix')];
  assert.deepStrictEqual(lignes().map((l) => l.dataset.pseudo), ['Ondine', 'Pierre', 'Flora', 'Régis'], 'no row of one\'s own');
  assert.strictEqual(lignes()[0].querySelector('.dr-aventure').textContent, 'Kanto · ⬤ 400 · ✨ 12');
  assert.strictEqual(lignes()[3].querySelector('.dr-aventure').textContent, 'Aventure principale');

  p.saisir(p.$('comparerQ'), 'pi');
  await horloge.avancer(300);
  assert.deepStrictEqual(p.appelsDe('dresseurs').map((a) => a.args.recherche), [null, 'pi']);
  assert.deepStrictEqual(lignes().map((l) => l.dataset.pseudo), ['Pierre']);

  p.cliquer(lignes()[0]);
  await horloge.avancer(0);
  assert.strictEqual(p.$('comparerErreur').textContent, "Pierre n'a encore rien enregistré dans « Roches ».");
  assert.ok(p.$('comparerErreur').classList.contains('visible'));
  await p.evaluer("lancerComparaison('Flora')");
  assert.strictEqual(p.$('comparerErreur').textContent, "Flora n'a aucune aventure publique.");
  assert.deepStrictEqual(p.appelsDe('dex_de').map((a) => a.args), [{ pseudo: 'Pierre', profil: null }, { pseudo: 'Flora', profil: null }]);

  await p.evaluer("lancerComparaison('Ondine')");
  assert.strictEqual(p.$('comparerOverlay').style.display, 'none');
  assert.deepStrictEqual(p.window.appelsModules.at(-1).slice(0, 6),
    ['demarrerComparaison', 'Ondine · Kanto', reponses.Ondine.dex, 'vu', 4, 'Ondine']);
  assert.strictEqual(p.window.appelsModules.at(-1)[6], null);

  // Opening again starts clean; Escape and the backdrop close.
  p.cliquer(p.$('importCodeBtn'));
  assert.strictEqual(p.$('comparerQ').value, '');
  assert.strictEqual(p.$('comparerErreur').textContent, '');
  p.document.dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  assert.strictEqual(p.$('comparerOverlay').style.display, 'none');
  p.cliquer(p.$('importCodeBtn'));
  p.cliquer(p.$('comparerOverlay'));
  assert.strictEqual(p.$('comparerOverlay').style.display, 'none');
});
