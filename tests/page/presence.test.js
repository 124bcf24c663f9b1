'use strict';
// The Discord presence from the page: off by default, the two lines of each
// screen, one update per burst of navigation, cleared when turned off or at sign-out.
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { installerHorloge } = require('./horloge');

const CLE = 'curioledger-presence-discord';

function page(mode) {
  let horloge;
  const p = chargerPage({
    html: 'page',
    scripts: scriptsDeLaPage(['donnees', 'noyau', 'icones', 'confirmer', 'serveur', 'accueil', 'menus', 'compte', 'presence'],
      { avant: { accueil: ['fixtures/collection-factice.js'] } }),
    stockage: mode === undefined ? {} : { [CLE]: mode },
    commandes: { deconnexion: () => null, presence_maj: () => true, presence_effacer: () => null },
    avant(w) {
      horloge = installerHorloge(w);
      w.console.error = () => {};
    },
  });
  p.evaluer(`window.gameByKey = Object.fromEntries(GAMES.map((g) => [g.key, g]));
    sessionOuverte = true; dresseurCourant = { pseudo: 'Sacha' }; profilCourant = { id: 7, nom: 'Principale' };`);
  const $ = (id) => p.document.getElementById(id);
  const envois = () => p.appels.filter((a) => a.nom.startsWith('presence_'))
    .map((a) => (a.nom === 'presence_maj' ? [a.args.etat.quoi, a.args.etat.qui] : 'effacer'));
  const choisir = (valeur) => {
    $('presenceMode').value = valeur;
    $('presenceMode').dispatchEvent(new p.window.Event('change'));
  };
  return { ...p, $, envois, choisir, horloge };
}

test('off unless chosen: any other stored value sends nothing', async () => {
  for (const mode of [undefined, '1', 'yes']) {
    const p = page(mode);
    p.evaluer('showPage("chasse")');
    await p.horloge.avancer(1000);
    assert.deepStrictEqual(p.envois(), ['effacer'], String(mode));
    assert.strictEqual(p.$('presenceMode').value, 'non');
    assert.strictEqual(p.$('presenceEtat').textContent, 'Discord n’affiche plus rien sous ton nom.');
  }
});

test('a burst of navigation sends one update, with the line of the last screen', async () => {
  const p = page('oui');
  await p.horloge.avancer(400);
  assert.deepStrictEqual(p.envois(), [['Sur son tableau de bord', 'Sacha — Principale']], 'start-up clears nothing');
  const ECRANS = [
    ['sv', 'Pokédex de Pokémon Écarlate / Violet'],
    ['national', 'Sa collection complète'],
    ['cadeaux', 'Sur HatcheryDen'],
    ['chasse', 'À la chasse aux chromatiques'],
  ];
  for (const [ecran, ligne] of ECRANS) {
    const avant = p.envois().length;
    p.evaluer('showPage("home"); showPage("profil");');
    await p.horloge.avancer(100);
    p.evaluer(`showPage("${ecran}")`);
    await p.horloge.avancer(399);
    assert.strictEqual(p.envois().length, avant, ecran);
    await p.horloge.avancer(1);
    assert.deepStrictEqual(p.envois().slice(avant), [[ligne, 'Sacha — Principale']], ecran);
  }
  p.evaluer('profilCourant = null; showPage("chasse")');
  await p.horloge.avancer(400);
  assert.deepStrictEqual(p.envois().at(-1), ['À la chasse aux chromatiques', 'Sacha']);
});

test('changing the mode clears first; off clears only; sign-out clears', async () => {
  const p = page('oui');
  await p.horloge.avancer(400);
  p.choisir('discrete');
  assert.strictEqual(p.$('presenceEtat').textContent,
    'Tes amis Discord voient l’écran que tu consultes, mais ni ton pseudo ni le nom de ton aventure.');
  await p.horloge.avancer(0);
  assert.deepStrictEqual(p.envois().slice(1), ['effacer']);
  await p.horloge.avancer(400);
  assert.deepStrictEqual(p.envois().slice(1), ['effacer', ['Sur son tableau de bord', '']]);
  assert.strictEqual(p.window.localStorage.getItem(CLE), 'discrete');

  p.evaluer('showPage("chasse")');
  p.choisir('non');
  await p.horloge.avancer(1000);
  assert.deepStrictEqual(p.envois().slice(3), ['effacer'], 'the pending update is dropped');

  p.choisir('oui');
  await p.horloge.avancer(400);
  assert.deepStrictEqual(p.envois().slice(4), ['effacer', ['À la chasse aux chromatiques', 'Sacha — Principale']]);
  await p.evaluer('perdreSession()');
  assert.deepStrictEqual(p.envois().slice(6), ['effacer']);
  p.evaluer('showPage("home")');
  await p.horloge.avancer(400);
  assert.deepStrictEqual(p.envois().at(-1), ['Sur son tableau de bord', 'Pas encore connecté']);
});
