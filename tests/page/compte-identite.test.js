'use strict';
// The identity block of the Profile page and the change of pseudo.
const test = require('node:test');
const assert = require('node:assert');
const { pageDuCompte } = require('./page-compte');

const MOI = { pseudo: 'Sacha', discordId: '80351110224678912', avatar: 'abc' };

function page(commandes = {}, { dresseur = MOI, aventures = [{ id: 1 }] } = {}) {
  const p = pageDuCompte({ commandes });
  p.evaluer('(d, a) => { if (d) appliquerDresseur(d); profilsConnus = a; }')(dresseur ? { ...dresseur } : null, aventures);
  const { $ } = p;
  // Types into the dialog's field as the player would.
  function taper(texte) {
    $('confirmSaisie').value = texte;
    $('confirmSaisie').dispatchEvent(new p.window.Event('input'));
    return { message: $('confirmSaisieErreur').textContent, refuse: $('confirmValider').disabled };
  }
  // The calls of the gesture under test, without the background reads that a
  // signed-in trainer starts (the trainers list).
  const gestes = () => p.appels.filter((a) => a.nom !== 'dresseurs');
  return { ...p, taper, gestes };
}

test('the identity block', () => {
  const p = page({}, { dresseur: null });
  p.evaluer('dessinerIdentite()');
  assert.strictEqual(p.$('profilIdentite').textContent, 'Connecte-toi pour voir ton profil.');

  const cas = [
    { dresseur: MOI, aventures: [{}, {}], ligne: 'Compte Discord · 2 aventures' },
    { dresseur: { pseudo: '<b>Zoé</b>' }, aventures: [{}], ligne: 'Carnet local · 1 aventure' },
  ];
  for (const c of cas) {
    const q = page({}, { dresseur: c.dresseur, aventures: c.aventures });
    q.evaluer('dessinerIdentite()');
    const bloc = q.$('profilIdentite');
    assert.strictEqual(bloc.querySelector('.profil-identite-nom').textContent, c.dresseur.pseudo);
    assert.strictEqual(bloc.querySelector('b'), null);
    assert.strictEqual(bloc.querySelector('.profil-identite-ligne').textContent, c.ligne);
    assert.strictEqual(bloc.querySelector('img').alt, `Avatar de ${c.dresseur.pseudo}`);
    const bouton = bloc.querySelector('button');
    assert.strictEqual(bouton.textContent, '✎ Changer de pseudo');
    assert.strictEqual(bouton.title, 'Ton pseudo est visible des autres dresseurs. Il est indépendant de celui de Discord.');
  }
  const q = page();
  q.evaluer('dessinerIdentite()');
  assert.strictEqual(q.$('profilIdentite').querySelector('img').src,
    'https://cdn.discordapp.com/avatars/80351110224678912/abc.png?size=128');
});

test('the pseudo dialog cleans as the service does', async () => {
  const p = page();
  const fin = p.evaluer('changerMonPseudo()');
  await p.jusqua(() => p.$('confirmOverlay').style.display === 'flex');
  assert.strictEqual(p.$('confirmEyebrow').textContent, 'Ton identité');
  assert.strictEqual(p.$('confirmTitre').textContent, 'Changer de pseudo');
  assert.strictEqual(p.$('confirmSaisieLabel').textContent, 'Trois à douze caractères : lettres, chiffres, espace, tiret, souligné');
  assert.strictEqual(p.$('confirmSaisie').value, 'Sacha');
  assert.strictEqual(p.$('confirmSaisie').maxLength, 12);
  assert.strictEqual(p.$('confirmValider').textContent, 'Changer de pseudo');
  const cas = [
    ['_Abc_', { message: 'Sera enregistré sous « Abc »', refuse: false }],
    ['ab', { message: 'Trois caractères au minimum, une fois nettoyé.', refuse: true }],
    ['Zoé', { message: '', refuse: false }],
    ['Zoe\u0301', { message: 'Sera enregistré sous « Zoé »', refuse: false }],
    ['a!!b', { message: 'Trois caractères au minimum, une fois nettoyé.', refuse: true }],
    ['  Ash   Ketchum ', { message: 'Sera enregistré sous « Ash Ketchum »', refuse: false }],
    ['-- x_y --', { message: 'Sera enregistré sous « x_y »', refuse: false }],
    ['🐉🐉🐉', { message: 'Trois caractères au minimum, une fois nettoyé.', refuse: true }],
    ['Red ✨', { message: 'Sera enregistré sous « Red »', refuse: false }],
  ];
  for (const [saisie, attendu] of cas) assert.deepStrictEqual(p.taper(saisie), attendu, saisie);
  p.$('confirmAnnuler').click();
  await fin;
  assert.deepStrictEqual(p.gestes().map((a) => a.nom), []);
});

test('a new pseudo goes everywhere at once, then into the save', async () => {
  const envois = [];
  const p = page({ changer_pseudo: (a) => ({ pseudo: a.pseudo.replace(/_/g, '') }) });
  p.evaluer('(f) => { writeServerSave = f; }')(async () => envois.push(p.evaluer('buildSavePayload().player')));
  p.evaluer('dessinerIdentite()');
  p.$('profilIdentite').querySelector('button').click();
  await p.jusqua(() => p.$('confirmOverlay').style.display === 'flex');
  p.taper('  _Ondine_ ');
  p.$('confirmValider').click();
  await p.jusqua(() => envois.length === 1);
  assert.deepStrictEqual(JSON.parse(JSON.stringify(p.gestes())), [{ nom: 'changer_pseudo', args: { pseudo: '_Ondine_' } }]);
  assert.strictEqual(p.evaluer('dresseurCourant.pseudo'), 'Ondine');
  assert.strictEqual(p.evaluer('playerName'), 'Ondine');
  assert.strictEqual(p.$('playerNameText').textContent, 'Ondine');
  assert.strictEqual(p.$('comptePseudo').textContent, 'Ondine');
  assert.strictEqual(p.$('profilIdentite').querySelector('.profil-identite-nom').textContent, 'Ondine');
  assert.deepStrictEqual(envois, ['Ondine']);
});

test('a refused pseudo shows its text in the page; an expired session signs out', async () => {
  const p = page({ changer_pseudo: () => { throw 'Ce pseudo est déjà pris.'; } });
  const fin = p.evaluer('changerMonPseudo()');
  await p.jusqua(() => p.$('confirmOverlay').style.display === 'flex');
  p.taper('Pierre');
  p.$('confirmValider').click();
  await fin;
  assert.strictEqual(p.$('profilPageErreur').textContent, 'Ce pseudo est déjà pris.');
  assert.ok(p.$('profilPageErreur').classList.contains('visible'));
  assert.strictEqual(p.evaluer('dresseurCourant.pseudo'), 'Sacha');

  const q = page({ changer_pseudo: () => { throw 'SESSION_INVALIDE'; } });
  const suite = q.evaluer('changerMonPseudo()');
  await q.jusqua(() => q.$('confirmOverlay').style.display === 'flex');
  q.$('confirmValider').click();
  await suite;
  await q.jusqua(() => q.$('authOverlay').style.display === 'flex');
  assert.strictEqual(q.$('authErreur').textContent, 'Ta session a expiré. Reconnecte-toi.');
  assert.strictEqual(q.$('profilPageErreur').textContent, '');
});
