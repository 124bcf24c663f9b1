'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { installerHorloge } = require('./horloge');

const SCRIPTS = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'confirmer', 'serveur', 'depart']);
const CLE = 'curioledger-depart-fait';

// The first-run questions over stand-ins of the account module and the navigation:
// a game's dex shows its 40 entries 200 ms after it opens.
function page({ profils = [{ id: 7, nom: 'Aventure', captures: 0, shiny: 0 }], pseudo = 'Sacha', stockage = {}, modifier } = {}) {
  let horloge;
  const p = chargerPage({
    html: 'page',
    scripts: SCRIPTS,
    stockage,
    commandes: { modifier_profil: modifier ?? (() => ({ mode: 'vu' })) },
    avant(window) {
      horloge = installerHorloge(window);
      window.profilsConnus = profils;
      window.profilCourant = profils[0] ?? null;
      window.scopeEntries = new Array(1025);
      window.pages = [];
      window.redessins = [];
      window.showPage = (cle) => {
        window.pages.push(cle);
        window.setTimeout(() => { window.scopeEntries = new Array(40); }, 200);
      };
      window.majBoutonProfil = () => window.redessins.push('profil');
      window.updateHome = () => window.redessins.push('accueil');
    },
  });
  p.evaluer(`playerName = ${JSON.stringify(pseudo)}`);
  const $ = (id) => p.document.getElementById(id);
  const ouvert = () => $('departOverlay').style.display === 'flex';
  const marque = () => JSON.parse(p.window.localStorage.getItem(CLE));
  const jeux = () => [...$('departJeux').querySelectorAll('.depart-jeu')];
  const modes = () => [...$('departModes').querySelectorAll('.depart-mode')];
  // Asks, as the adventures start-up does, and lets the 600 ms pass.
  const demander = async () => {
    p.evaluer('peutEtrePremierLancement()');
    await horloge.avancer(599);
    const avant = ouvert();
    await horloge.avancer(1);
    return avant;
  };
  return { ...p, horloge, $, ouvert, marque, jeux, modes, demander };
}

test('only a single, empty adventure not yet marked for this pseudo gets the questions', async () => {
  const cas = [
    ['one empty adventure', {}, true],
    ['counts absent', { profils: [{ id: 1 }] }, true],
    ['no adventure', { profils: [] }, false],
    ['two adventures', { profils: [{ id: 1 }, { id: 2 }] }, false],
    ['one capture', { profils: [{ id: 1, captures: 1, shiny: 0 }] }, false],
    ['one shiny', { profils: [{ id: 1, captures: 0, shiny: 1 }] }, false],
    ['already marked', { stockage: { [CLE]: '["Ondine","Sacha"]' } }, false],
    ['marked for another', { stockage: { [CLE]: '["Ondine"]' } }, true],
    ['mark unreadable', { stockage: { [CLE]: '{"Sacha":true}' } }, true],
    ['mark not JSON', { stockage: { [CLE]: 'Sacha' } }, true],
  ];
  for (const [nom, options, attendu] of cas) {
    const p = page(options);
    assert.strictEqual(await p.demander(), false, `${nom}: not before 600 ms`);
    assert.strictEqual(p.ouvert(), attendu, nom);
  }
});

test('the first question: newest game first, Cobblemon last, then the way out; Passer focused', async () => {
  const { demander, $, jeux, horloge, document, evaluer } = page();
  await demander();
  assert.strictEqual($('departEtape').textContent, 'Première question sur deux');
  assert.strictEqual($('departTitre').textContent, 'À quoi tu joues en ce moment ?');
  assert.match($('departSous').textContent, /^Ça décide seulement du Pokédex/);
  assert.ok(!$('departJeux').hidden && $('departModes').hidden && $('departRetour').hidden);
  const tuiles = jeux();
  const titres = evaluer('GAMES').map((g) => g.title);
  assert.strictEqual(tuiles.length, 24);
  assert.strictEqual(tuiles[0].title, titres[21], 'the newest main-series game');
  assert.strictEqual(tuiles[21].title, titres[0]);
  assert.strictEqual(tuiles[22].title, titres[22], 'the game mod');
  assert.strictEqual(tuiles[0].querySelector('.depart-jeu-nom').textContent, evaluer('GAMES')[21].tab);
  assert.ok(tuiles[0].querySelector('.depart-jaquette'));
  assert.strictEqual(tuiles[23].className, 'depart-jeu depart-aucun');
  assert.strictEqual(tuiles[23].textContent, "🏡 Aucun pour l'instantJe range dans Pokémon HOME");
  assert.notStrictEqual(document.activeElement, $('departPasser'));
  await horloge.avancer(10);
  assert.strictEqual(document.activeElement, $('departPasser'));
});

test('Passer marks the pseudo once, saves no mode and opens no dex; Escape and a click beside stay', async () => {
  const { demander, $, ouvert, marque, appels, window, document } = page({ stockage: { [CLE]: '["Ondine"]' } });
  await demander();
  document.dispatchEvent(new window.KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  $('departOverlay').dispatchEvent(new window.MouseEvent('click', { bubbles: true }));
  assert.ok(ouvert());
  $('departPasser').click();
  assert.ok(!ouvert());
  assert.deepStrictEqual(marque(), ['Ondine', 'Sacha']);
  assert.deepStrictEqual(appels, []);
  assert.deepStrictEqual([...window.pages], []);
});

test('two accounts on one machine each see the questions once', async () => {
  const stockage = {};
  for (const [pseudo, attendu] of [['Sacha', true], ['Ondine', true], ['Sacha', false], ['Ondine', false]]) {
    const p = page({ pseudo, stockage });
    await p.demander();
    assert.strictEqual(p.ouvert(), attendu, pseudo);
    if (attendu) p.$('departPasser').click();
    stockage[CLE] = p.window.localStorage.getItem(CLE);
  }
  assert.deepStrictEqual(JSON.parse(stockage[CLE]), ['Sacha', 'Ondine']);
});

test('a game, then a mode: marked first, the mode saved, the dex opened, counted once it is drawn', async () => {
  const { demander, $, jeux, modes, appels, window, marque, horloge, document, evaluer } = page();
  await demander();
  // Back keeps only the second choice.
  jeux()[0].click();
  assert.strictEqual($('departTitre').textContent, 'Tu comptes quoi, au juste ?');
  assert.strictEqual($('departEtape').textContent, 'Deuxième question sur deux');
  assert.ok($('departJeux').hidden && !$('departModes').hidden && !$('departRetour').hidden);
  assert.deepStrictEqual(modes().map((m) => m.querySelector('.depart-mode-titre').textContent),
    ['📕  Pokédex', '👁️  Vus', `${evaluer('MODES_DEX').living.icone}  ${evaluer('MODES_DEX').living.court}`]);
  assert.strictEqual(modes()[0].querySelector('.depart-mode-exemple').textContent,
    'Tu fais évoluer un Bulbizarre : les trois stades comptent.');
  assert.strictEqual(modes()[1].querySelector('.depart-mode-aide').textContent, evaluer('MODES_DEX').vu.aide);
  $('departRetour').click();
  assert.ok(!$('departJeux').hidden && $('departRetour').hidden);
  assert.strictEqual(jeux().length, 24, 'the grid is built once');
  const rby = jeux().find((b) => b.title === 'Pokémon Rouge / Bleu');
  rby.click();
  assert.strictEqual(modes().length, 3);
  modes()[1].click();
  assert.deepStrictEqual(marque(), ['Sacha'], 'marked before anything else');
  assert.strictEqual($('departOverlay').style.display, 'none');
  await horloge.avancer(0);
  assert.deepStrictEqual(appels.map((a) => [a.nom, { ...a.args }]), [['modifier_profil', { id: 7, mode: 'vu' }]]);
  assert.strictEqual(window.profilCourant.mode, 'vu');
  assert.deepStrictEqual([...window.redessins], ['profil', 'accueil']);
  assert.deepStrictEqual([...window.pages], ['rby']);
  assert.notStrictEqual($('confirmOverlay').style.display, 'flex', 'the dialog waits for the lists');
  await horloge.avancer(240);
  assert.strictEqual($('confirmOverlay').style.display, 'flex');
  assert.strictEqual($('confirmEyebrow').textContent, "C'est parti");
  assert.strictEqual($('confirmEyebrow').className, 'modal-eyebrow succes');
  assert.strictEqual($('confirmTitre').textContent, 'Voilà Pokémon Rouge / Bleu');
  assert.deepStrictEqual([...document.querySelectorAll('#confirmCorps .confirm-resume-ligne')].map((l) => l.textContent),
    ['Vus ce que tu comptes', '40 à cocher']);
  assert.match(document.querySelector('#confirmCorps .confirm-note').textContent, /^Coche ce que tu as déjà\./);
  assert.strictEqual($('confirmValider').textContent, 'Compris');
});

test('no game: no dex, the count of the scope already shown; a mode not saved is said, the mode in force shown, a retry offered', async () => {
  const journal = [];
  let reponses = ['API injoignable. Vérifie ta connexion.', 'SESSION_INVALIDE', null];
  const { demander, jeux, modes, window, horloge, $, document, evaluer, appels } = page({
    modifier: () => { const r = reponses.shift(); if (r) throw r; return { mode: 'living' }; },
  });
  window.console.error = (...args) => journal.push(args.map(String).join(' '));
  const vu = () => ({ eyebrow: $('confirmEyebrow').className, titre: $('confirmTitre').textContent,
    lignes: [...document.querySelectorAll('#confirmCorps .confirm-resume-ligne, #confirmCorps li')].map((l) => l.textContent),
    note: document.querySelector('#confirmCorps .confirm-note').textContent,
    boutons: [$('confirmValider'), $('confirmAnnuler')].filter((b) => !b.hidden).map((b) => b.textContent) });
  await demander();
  jeux().at(-1).click();
  modes()[2].click();
  await horloge.avancer(0);
  assert.deepStrictEqual(journal, ['mode du premier lancement : API injoignable. Vérifie ta connexion.']);
  assert.strictEqual(window.profilCourant.mode, undefined);
  assert.deepStrictEqual([...window.pages], []);
  const living = evaluer('MODES_DEX').living.court;
  const refus = vu();
  assert.deepStrictEqual({ ...refus, note: refus.note.slice(0, 60) }, {
    eyebrow: 'modal-eyebrow', titre: 'Voilà ta collection',
    lignes: ['Pokédex ce que tu comptes', '1025 à cocher', `« ${living} » : API injoignable. Vérifie ta connexion.`],
    note: 'Ton aventure compte toujours en « Pokédex ». Coche ce que tu'.slice(0, 60),
    boutons: ['Réessayer', 'Garder « Pokédex »'] });
  assert.strictEqual(document.querySelector('#confirmCorps .confirm-sous-titre').textContent, 'Ton choix n’a pas été enregistré');
  // Retried: the session refused, then saved.
  $('confirmValider').click();
  await horloge.avancer(0);
  assert.deepStrictEqual(vu().lignes.at(-1), `« ${living} » : ta session n’est plus ouverte. Reconnecte-toi, puis réessaie.`);
  assert.strictEqual(window.profilCourant.mode, undefined);
  $('confirmValider').click();
  await horloge.avancer(0);
  assert.strictEqual(window.profilCourant.mode, 'living');
  const fait = vu();
  assert.deepStrictEqual([fait.eyebrow, fait.lignes, fait.boutons],
    ['modal-eyebrow succes', [`${living} ce que tu comptes`, '1025 à cocher'], ['Compris']]);
  assert.strictEqual(appels.filter((a) => a.nom === 'modifier_profil').length, 3);

  // Kept as it is: nothing more is asked or sent, the mode already in force is the one said.
  reponses = ['API injoignable. Vérifie ta connexion.'];
  const autre = page({ profils: [{ id: 7, nom: 'Aventure', captures: 0, shiny: 0, mode: 'vu' }],
    modifier: () => { throw reponses.shift() ?? 'encore'; } });
  autre.window.console.error = () => {};
  await autre.demander();
  autre.jeux()[0].click();
  autre.modes()[0].click();
  await autre.horloge.avancer(2000);
  assert.deepStrictEqual([...autre.document.querySelectorAll('#confirmCorps .confirm-resume-ligne')].map((l) => l.textContent)[0],
    'Vus ce que tu comptes');
  assert.strictEqual(autre.$('confirmAnnuler').textContent, 'Garder « Vus »');
  autre.$('confirmAnnuler').click();
  await autre.horloge.avancer(0);
  assert.notStrictEqual(autre.$('confirmOverlay').style.display, 'flex');
  assert.strictEqual(autre.window.profilCourant.mode, 'vu');
  assert.strictEqual(autre.appels.filter((a) => a.nom === 'modifier_profil').length, 1);
});

test('lists slower than 2 s: the dialog shows the count of that moment', async () => {
  const { demander, jeux, modes, window, horloge, $, document } = page();
  window.showPage = (cle) => window.pages.push(cle);
  await demander();
  jeux()[3].click();
  modes()[0].click();
  await horloge.avancer(1999);
  assert.notStrictEqual($('confirmOverlay').style.display, 'flex');
  await horloge.avancer(1);
  assert.strictEqual($('confirmOverlay').style.display, 'flex');
  assert.strictEqual(document.querySelectorAll('#confirmCorps .confirm-resume-ligne')[1].textContent, '1025 à cocher');
});

test('a storage that refuses: the questions count as not asked, and Passer still closes', async () => {
  const { window, demander, ouvert, $ } = page();
  Object.defineProperty(window, 'localStorage', { get() { throw new Error('refusé'); } });
  await demander();
  assert.ok(ouvert());
  $('departPasser').click();
  assert.ok(!ouvert());
});
