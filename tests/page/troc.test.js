'use strict';
// Trades on the friends page and in the mutual-help bar, with a scripted core.
const test = require('node:test');
const assert = require('node:assert');
const { pageCompte, entree, nu } = require('./page-compte');

const ENTREES = [entree(25, { name: 'pikachu', display: 'Pikachu' }), entree(133, { name: 'evoli', display: 'Évoli' })];
const JOUR = 86400000;
const ilYa = (ms) => new Date(Date.now() - ms).toISOString();

function echange(id, extra = {}) {
  return {
    id, etat: 'propose', sens: 'recu', avec: { pseudo: 'Ondine', discordId: '2', avatar: null }, genre: 'echange',
    don: false, jeDonne: 'pikachu', jeRecois: 'evoli', dex: 'rby', mot: null, quand: ilYa(JOUR), majLe: null, messages: 0,
    ...extra,
  };
}

function page({ echanges = [], commandes = {} } = {}) {
  let liste = echanges;
  const p = pageCompte({
    entrees: ENTREES,
    scripts: ['js/troc.js'],
    commandes: {
      echanges: () => (typeof liste === 'string' ? Promise.reject(liste) : { echanges: liste }),
      echange_reponse: () => null,
      echange_fait: () => null,
      echange_annuler: () => Promise.reject('Cet échange a déjà une réponse.'),
      echange_proposer: () => ({ id: 9 }),
      ...commandes,
    },
    avant(w) {
      w.console.error = () => {};
    },
  });
  p.evaluer("dresseurCourant = { pseudo: 'Sacha' }; sessionOuverte = true;");
  const lignes = () => [...p.$('trocListe').querySelectorAll('.troc-ligne')].map((l) => ({
    classe: l.className,
    titre: l.querySelector('.troc-titre').textContent,
    quoi: l.querySelector('.troc-quoi').textContent,
    mot: l.querySelector('.troc-mot')?.textContent ?? null,
    etat: l.querySelector('.troc-etat').textContent,
    boutons: [...l.querySelectorAll('button')].map((b) => b.textContent.trim()),
  }));
  const appelsDe = (nom) => nu(p.appels.filter((a) => a.nom === nom).map((a) => a.args));
  return { ...p, lignes, appelsDe, poser: (v) => { liste = v; } };
}

test('the sentence of a trade from the reader’s side', () => {
  const p = page();
  const cas = [
    [{ genre: 'don', jeRecois: 'pikachu', jeDonne: '' }, 'Pikachu, offert'],
    [{ genre: 'don', jeRecois: '', jeDonne: 'pikachu' }, 'Pikachu, en cadeau'],
    [{ genre: 'demande', jeDonne: 'evoli', jeRecois: '' }, 'Évoli, demandé'],
    [{ genre: 'demande', jeDonne: '', jeRecois: 'evoli' }, 'Évoli, tu le demandes'],
    [{ genre: 'echange', jeRecois: 'evoli', jeDonne: 'pikachu' }, 'Évoli contre Pikachu'],
    [{ genre: 'echange', jeRecois: 'mewtwo-inconnu', jeDonne: 'pikachu' }, 'mewtwo-inconnu contre Pikachu'],
  ];
  for (const [e, phrase] of cas) assert.strictEqual(p.window.trocPhrase(e), phrase);
});

test('each state shows its label and only the buttons that apply; the note stays text inside « »', async () => {
  const p = page({
    echanges: [
      echange(1, { mot: '<i>vite</i> !' }),
      echange(2, { sens: 'propose', messages: 1 }),
      echange(3, { etat: 'accepte', messages: 4 }),
      echange(4, { etat: 'refuse' }),
      echange(5, { etat: 'bizarre' }),
    ],
  });
  await p.window.chargerTroc();
  assert.deepStrictEqual(p.lignes(), [
    { classe: 'troc-ligne etat-attente', titre: 'Ondine te propose', quoi: 'Évoli contre Pikachu  ·  sur Pokémon Rouge / Bleu', mot: '« <i>vite</i> ! »', etat: 'en attente', boutons: ['Accepter', 'Refuser', 'Discuter'] },
    { classe: 'troc-ligne etat-attente', titre: 'Tu proposes à Ondine', quoi: 'Évoli contre Pikachu  ·  sur Pokémon Rouge / Bleu', mot: null, etat: 'en attente', boutons: ['Retirer', 'Discuter (1)'] },
    { classe: 'troc-ligne etat-ok', titre: 'Ondine te propose', quoi: 'Évoli contre Pikachu  ·  sur Pokémon Rouge / Bleu', mot: null, etat: 'accepté', boutons: ['C’est fait', 'Discuter (4)'] },
    { classe: 'troc-ligne etat-non', titre: 'Ondine te propose', quoi: 'Évoli contre Pikachu  ·  sur Pokémon Rouge / Bleu', mot: null, etat: 'refusé', boutons: ['Discuter'] },
    { classe: 'troc-ligne', titre: 'Ondine te propose', quoi: 'Évoli contre Pikachu  ·  sur Pokémon Rouge / Bleu', mot: null, etat: 'bizarre', boutons: ['Discuter'] },
  ]);
  assert.strictEqual(p.$('trocListe').querySelector('i'), null);
  const discuter = [...p.$('trocListe').querySelectorAll('button')].filter((b) => b.textContent.includes('Discuter'));
  assert.deepStrictEqual(discuter.map((b) => b.title), ['', '1 message dans cette discussion', '4 messages dans cette discussion', '', '']);

  // Accepting answers and reloads; the withdrawal's refusal goes to its dialog.
  p.poser([echange(1, { etat: 'accepte' })]);
  p.$('trocListe').querySelector('button').click();
  await p.attendre(10);
  assert.deepStrictEqual(p.appelsDe('echange_reponse'), [{ id: 1, reponse: 'accepte' }]);
  assert.deepStrictEqual(p.lignes().map((l) => l.etat), ['accepté']);

  p.$('trocListe').querySelector('button').click();
  await p.attendre(10);
  assert.strictEqual(p.$('confirmTitre').textContent, 'Marquer cet échange comme fait ?');
  p.poser([echange(1, { etat: 'fait' })]);
  p.$('confirmValider').click();
  await p.attendre(10);
  assert.deepStrictEqual(p.appelsDe('echange_fait'), [{ id: 1 }]);
  assert.strictEqual(p.$('trocListe').textContent, 'Aucun échange en cours.');

  p.poser([echange(2, { sens: 'propose' })]);
  await p.window.chargerTroc();
  p.$('trocListe').querySelector('button').click();
  await p.attendre(10);
  assert.deepStrictEqual([p.$('confirmTitre').textContent, p.$('confirmCorps').textContent],
    ['Retrait impossible', 'Cet échange a déjà une réponse.']);
});

test('reminders after seven whole days, concluded trades summed up, and a failed list', async () => {
  const p = page({
    echanges: [
      echange(1, { quand: ilYa(7 * JOUR + 60000) }),
      echange(2, { quand: ilYa(7 * JOUR - 3600000) }),
      echange(3, { sens: 'propose', quand: ilYa(30 * JOUR) }),
      echange(4, { quand: 'pas une date' }),
      echange(5, { etat: 'fait' }),
    ],
  });
  await p.window.chargerTroc();
  assert.strictEqual(p.$('trocRappels').hidden, false);
  assert.deepStrictEqual(p.textes('.troc-rappel-texte'), ['Ondine attend depuis 7 jours  ·  Évoli contre Pikachu, sur Pokémon Rouge / BleuAccepterRefuser']);
  assert.deepStrictEqual(p.textes('.troc-historique-resume'), ['1 échange conclu avec 1 dresseur  ·  marqués faits à la main, de part ou d’autre']);

  const autre = { pseudo: 'Pierre', discordId: '3', avatar: null };
  p.poser([echange(1, { etat: 'fait' }), echange(2, { etat: 'fait', avec: autre }), echange(3, { etat: 'fait', avec: { ...autre, pseudo: 'pierre' } })]);
  await p.window.chargerTroc();
  assert.strictEqual(p.$('trocRappels').hidden, true);
  assert.match(p.$('trocHistorique').textContent, /^3 échanges conclus avec 2 dresseurs {2}·/);
  assert.strictEqual(p.$('trocListe').textContent, 'Aucun échange en cours.');

  p.poser('Erreur 500 Internal Server Error');
  await p.window.chargerTroc();
  assert.strictEqual(p.$('trocListe').textContent, 'Échanges indisponibles pour le moment.');
});

test('the bar: a gift, a deselection, and the proposal sent from the proposer’s side', async () => {
  const p = page();
  p.evaluer("amiProgression = { pseudo: 'Ondine' }; currentTab = 'rby';");
  const ligne = p.document.createElement('div');
  p.$('echangeMoi').append(ligne);
  const pikachu = p.evaluer('allEntries[0]');
  p.window.trocPreparer();
  assert.strictEqual(p.$('trocBarre').hidden, false);
  assert.strictEqual(p.$('trocJeu').textContent, 'sur Pokémon Rouge / Bleu');
  assert.strictEqual(p.$('trocEnvoyer').disabled, true);

  p.window.trocChoisir('donne', pikachu, ligne);
  assert.deepStrictEqual([p.$('trocDonne').textContent, p.$('trocContre').textContent, p.$('trocEnvoyer').textContent, p.$('trocEnvoyer').disabled],
    ['Pikachu', '·', 'Offrir ce Pokémon', false]);
  assert.ok(ligne.classList.contains('choisi'));
  p.window.trocChoisir('donne', pikachu, ligne);
  assert.deepStrictEqual([p.$('trocDonne').textContent, p.$('trocEnvoyer').disabled, ligne.classList.contains('choisi')],
    ['Sans rien offrir en échange', true, false]);
  p.window.trocChoisir('ailleurs', pikachu, ligne);
  assert.strictEqual(p.$('trocEnvoyer').disabled, true);

  p.window.trocChoisir('donne', pikachu, ligne);
  p.$('trocMot').value = '  À samedi  ';
  p.$('trocEnvoyer').click();
  await p.attendre(10);
  assert.deepStrictEqual(p.appelsDe('echange_proposer'), [{ pseudo: 'Ondine', dex: 'rby', offert: 'pikachu', demande: '', mot: 'À samedi' }]);
  assert.deepStrictEqual([p.$('trocEtat').textContent, p.$('trocMot').value, ligne.classList.contains('choisi'), p.$('trocEnvoyer').disabled],
    ['Don envoyé.', '', false, true]);
});
