'use strict';
// The wish list: its cap, its save, the sheet's button and who owns each wish.
const test = require('node:test');
const assert = require('node:assert');
const { pageCompte, entree, nu } = require('./page-compte');

const PIKACHU = entree(25, { name: 'pikachu', display: 'Pikachu' });
const EVOLI = entree(133, { name: 'evoli', display: 'Évoli' });

function page({ commandes = {}, connecte = true } = {}) {
  const erreurs = [];
  const p = pageCompte({
    entrees: [PIKACHU, EVOLI],
    scripts: ['js/recherches.js'],
    commandes,
  });
  p.window.prevenirErreur = async (titre, note) => erreurs.push([titre, note]);
  // The sheet's open entry, which the grid module holds.
  p.evaluer('var previewEntry = null;');
  if (connecte) p.evaluer("sessionOuverte = true; dresseurCourant = { pseudo: 'Sacha' };");
  const sauvegardes = () => p.evaluer("journalFactice.filter((l) => l === 'sauver').length");
  const bouton = p.$('ficheCherche');
  const ouvrir = (e) => {
    p.evaluer(`previewEntry = ${JSON.stringify(e)}; dessinerBoutonRecherche();`);
  };
  return { ...p, erreurs, sauvegardes, bouton, ouvrir };
}

test('without a session the wish asks to sign in and nothing changes', () => {
  const p = page({ connecte: false });
  assert.strictEqual(p.evaluer("basculerRecherche('pikachu')"), false);
  assert.strictEqual(p.$('authOverlay').style.display, 'flex');
  assert.strictEqual(p.$('authErreur').textContent, 'Connecte-toi pour tenir une liste d’envies.');
  assert.deepStrictEqual(nu(p.evaluer('recherches')), []);
  assert.strictEqual(p.sauvegardes(), 0);
});

test('fifty wishes at most: the next one is refused aloud; removing one makes room; each change is saved', () => {
  const p = page();
  p.evaluer("recherches = Array.from({ length: 49 }, (_, i) => 'espece-' + i);");
  assert.strictEqual(p.evaluer("basculerRecherche('pikachu')"), true);
  assert.strictEqual(p.evaluer("basculerRecherche('evoli')"), false);
  assert.deepStrictEqual(p.erreurs.map((e) => e[0]), ['Cinquante envies, c’est le maximum']);
  assert.strictEqual(p.evaluer('recherches.length'), 50);
  assert.strictEqual(p.evaluer("basculerRecherche('espece-3')"), false);
  assert.strictEqual(p.evaluer("chercheDeja('espece-3')"), false);
  assert.strictEqual(p.evaluer("basculerRecherche('evoli')"), true);
  assert.strictEqual(p.evaluer("recherches.at(-1)"), 'evoli');
  assert.strictEqual(p.sauvegardes(), 3);
  assert.strictEqual(p.$('rechercheListe').querySelectorAll('.cherche-ligne').length, 50);
});

test('the sheet’s button: hidden for what one owns, "Tu le cherches" kept after the catch', () => {
  const p = page();
  p.ouvrir(null);
  assert.strictEqual(p.bouton.hidden, true);
  assert.strictEqual(p.$('ficheActions').hidden, true);
  assert.ok(p.bouton.querySelector('svg.ic-loupe'), 'the icon is drawn at load');

  p.ouvrir(PIKACHU);
  assert.strictEqual(p.bouton.hidden, false);
  assert.strictEqual(p.bouton.textContent, 'Je le cherche');
  assert.strictEqual(p.bouton.getAttribute('aria-pressed'), 'false');
  assert.strictEqual(p.bouton.title, 'L’inscrire dans ta liste d’envies, sur la page des amis');
  assert.strictEqual(p.$('ficheActions').hidden, false);

  p.cliquer(p.bouton);
  assert.deepStrictEqual(nu(p.evaluer('recherches')), ['pikachu']);
  assert.strictEqual(p.bouton.textContent, 'Tu le cherches');
  assert.ok(p.bouton.classList.contains('actif'));
  assert.strictEqual(p.bouton.getAttribute('aria-pressed'), 'true');
  assert.strictEqual(p.bouton.title, 'Retirer de ta liste d’envies');

  // Caught since: still wished, still removable.
  p.evaluer("caughtSet.add('pikachu')");
  p.ouvrir(PIKACHU);
  assert.strictEqual(p.bouton.hidden, false);
  assert.strictEqual(p.bouton.textContent, 'Tu le cherches');

  p.cliquer(p.bouton);
  assert.strictEqual(p.bouton.hidden, true, 'owned and no longer wished');
  assert.strictEqual(p.$('ficheActions').hidden, true, 'no visible line left on the card');
  p.$('ficheRarete').hidden = false;
  p.evaluer('majFicheActions()');
  assert.strictEqual(p.$('ficheActions').hidden, false, 'a paragraph counts as a line');
});

test('the list names up to three owners, counts the others, and shows without the network', async () => {
  let chez = { pikachu: ['A', 'B', 'C', 'D'], evoli: ['A', 'B', 'C', 'D', 'E'] };
  const p = page({ commandes: { qui_a: () => (chez ? { chez } : Promise.reject('API injoignable. Vérifie ta connexion.')) } });
  await p.evaluer('chargerQuiA()');
  assert.strictEqual(p.$('rechercheTitre').hidden, false);
  assert.strictEqual(p.$('rechercheListe').textContent,
    'Rien pour l’instant. Ouvre la fiche d’un Pokémon et clique « Je le cherche ».');
  assert.strictEqual(p.appelsDe('qui_a').length, 0, 'nothing to ask for');

  p.evaluer("recherches = ['pikachu', 'evoli', 'mew'];");
  await p.evaluer('chargerQuiA()');
  assert.deepStrictEqual(nu(p.appelsDe('qui_a')[0].args), { noms: ['pikachu', 'evoli', 'mew'] });
  assert.deepStrictEqual(p.textes('#rechercheListe .cherche-nom'), ['Pikachu', 'Évoli', 'mew']);
  assert.deepStrictEqual(p.textes('#rechercheListe .cherche-chez'),
    ['A, B, C et 1 autre', 'A, B, C et 2 autres', 'personne pour l’instant']);
  assert.deepStrictEqual([...p.document.querySelectorAll('.cherche-chez')].map((e) => e.classList.contains('trouve')),
    [true, true, false]);

  p.cliquer(p.$('rechercheListe').querySelector('.cherche-oter'));
  assert.deepStrictEqual(nu(p.evaluer('recherches')), ['evoli', 'mew']);

  chez = null;
  await p.evaluer('chargerQuiA()');
  assert.deepStrictEqual(p.textes('#rechercheListe .cherche-chez'), ['personne pour l’instant', 'personne pour l’instant']);
});

test('the list comes with the adventure’s save and goes back into it', () => {
  const p = page();
  p.evaluer("progressFromJSON({ dex: {}, recherches: ['evoli'] })");
  assert.deepStrictEqual(p.textes('#rechercheListe .cherche-nom'), ['Évoli']);
  assert.deepStrictEqual(nu(p.evaluer("buildSavePayload().recherches")), ['evoli']);
});
