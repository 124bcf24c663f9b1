'use strict';
// An adventure name longer than the service keeps, from whatever part of the
// service it comes: shown cut wherever it is received, never changed in what
// the service sent nor in what goes back to it.
const test = require('node:test');
const assert = require('node:assert');
const { pageCompte, entree } = require('./page-compte');
const { laisserFiler } = require('./horloge');

const MOI = { pseudo: 'Sacha', discordId: '1', avatar: null };

const NOMS = [
  // A megabyte, as a broken or hostile service could send.
  { cas: 'huge', recu: 'Kanto'.repeat(2e5), montre: `${'Kanto'.repeat(8)}…` },
  { cas: 'astral, counted in characters', recu: '🐉'.repeat(41), montre: `${'🐉'.repeat(40)}…` },
];

// Each entry point: the replies that carry the name, how the page gets them,
// and the text shown from it.
const ENTREES = [
  {
    ou: 'one\'s own adventures',
    reponses: (nom) => ({ profils: { profils: [{ id: 1, nom, par_defaut: true, captures: 0, shiny: 0 }] } }),
    async montrer(p) {
      await p.evaluer('readServerProfiles()');
      p.evaluer('ouvrirProfilModal()');
      await laisserFiler();
      return [p.evaluer('profilsConnus[0].nom'), p.$('profilOverlay').querySelector('.profil-nom').firstChild.textContent];
    },
  },
  {
    ou: 'the trainers leaderboard',
    reponses: (profil) => ({ dresseurs: { dresseurs: [{ pseudo: 'Ondine', profil, captures: 1, shiny: 0 }] } }),
    async montrer(p) {
      await p.evaluer('chargerDresseurs()');
      return [p.$('listeDresseurs').querySelector('.dr-aventure').firstChild.textContent];
    },
  },
  {
    ou: 'the comparison picker',
    reponses: (profil) => ({ dresseurs: { dresseurs: [{ pseudo: 'Ondine', profil, captures: 1, shiny: 0 }] } }),
    async montrer(p) {
      p.evaluer('ouvrirComparerModal()');
      await laisserFiler();
      return [p.$('comparerListe').querySelector('.dr-aventure').textContent.split(' · ')[0]];
    },
  },
  {
    ou: 'a trainer\'s visit',
    reponses: (nom) => ({ profils_de: { dresseur: { pseudo: 'Ondine' }, profils: [{ id: 7, nom, captures: 1, shiny: 0 }] } }),
    async montrer(p) {
      await p.evaluer("visiterDresseur('Ondine')");
      const visite = p.$('dresseurVisite');
      return [visite.querySelector('.visite-detail').textContent, visite.querySelector('.visite-nom').firstChild.textContent];
    },
  },
  {
    ou: 'the comparison label',
    reponses: (nom) => ({ dex_de: { profil: { id: 7, nom }, dex: { national: { caught: ['poke-1'], shiny: [] } } } }),
    async montrer(p) {
      await p.evaluer("comparerAvec('Ondine', null)");
      const [, label] = p.window.appelsModules.find((a) => a[0] === 'demarrerComparaison');
      return [label.replace('Ondine · ', '')];
    },
  },
  {
    ou: 'the friends list',
    scripts: ['js/amis.js'],
    reponses: (aventure) => ({ amis: { amis: [{ pseudo: 'Ondine', aventure, captures: 1, shiny: 0 }] } }),
    async montrer(p) {
      await p.evaluer('chargerListeAmis()');
      return [p.$('amisListe').querySelector('.ami-aventure').textContent.replace(' — ', '')];
    },
  },
  {
    ou: 'the journal of all adventures',
    reponses: (aventure) => ({
      journal: { lignes: [{ id: 1, pokemon: 'poke-1', dex: 'rby', chromatique: false, ajoute_le: '2026-03-12T10:00:00', aventure }] },
      historique: { lignes: [] },
    }),
    async montrer(p) {
      p.evaluer('profilCourant = { id: 1, nom: "Kanto" }');
      await p.evaluer('chargerJournal(false)');
      p.cliquer(p.$('journalPortee'));
      await laisserFiler();
      return [p.$('journalListe').querySelector('.journal-aventure').textContent];
    },
  },
  {
    ou: 'the share links',
    scripts: ['js/lien.js'],
    reponses: (profil) => ({ partages: { partages: [{ code: 'ab', jeu: 'rby', profil, lisible: 'AB', vues: 1, actif: true }] } }),
    async montrer(p) {
      await p.evaluer('lienDessinerListe()');
      return [p.$('lienListe').querySelector('.lien-ligne-detail').textContent.split(' · ')[0]];
    },
  },
];

test('an over-long adventure name is shown cut at every entry point, what the service sent left whole', async (t) => {
  for (const e of ENTREES) {
    for (const n of NOMS) {
      await t.test(`${e.ou}, ${n.cas}`, async () => {
        const reponses = e.reponses(n.recu);
        const envoye = JSON.stringify(reponses);
        const commandes = Object.fromEntries(Object.entries(reponses).map(([nom, r]) => [nom, () => r]));
        const p = pageCompte({
          commandes,
          entrees: [entree(1)],
          scripts: e.scripts,
          avant(w) {
            w.demarrerComparaison = (...args) => w.appelsModules.push(['demarrerComparaison', ...args]);
          },
        });
        p.evaluer(`dresseurCourant = ${JSON.stringify(MOI)}; sessionOuverte = true;`);
        for (const montre of await e.montrer(p)) assert.strictEqual(montre, n.montre);
        assert.strictEqual(JSON.stringify(reponses), envoye, 'the replies are not changed');
        const aller = JSON.stringify(p.appels.map((a) => a.args));
        assert.ok(!aller.includes('…'), 'no cut name goes back');
      });
    }
  }
});
