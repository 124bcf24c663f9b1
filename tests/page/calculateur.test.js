'use strict';
// The odds calculator's dialog: its lines for a situation, the thresholds,
// the chance after a number of encounters and the step buttons.
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage } = require('./harness');

const FINE = '\u202f';
const INSECABLE = '\u00a0';

function calculateur(onglet = 'home') {
  const p = chargerPage({
    html: 'page',
    scripts: ['js/donnees.js', 'js/noyau.js', 'js/chasse.js', 'js/calculateur.js', 'js/menus.js'],
    avant(w) {
      w.currentTab = onglet;
    },
  });
  const $ = (id) => p.document.getElementById(id);
  const changer = (el, valeur) => {
    el.value = valeur;
    el.dispatchEvent(new p.window.Event('change', { bubbles: true }));
  };
  const cocher = (cle) => {
    const boite = p.document.querySelector(`#calcBonus input[value="${cle}"]`);
    boite.checked = !boite.checked;
    boite.dispatchEvent(new p.window.Event('change', { bubbles: true }));
  };
  const saisir = (texte) => {
    $('calcRencontres').value = texte;
    $('calcRencontres').dispatchEvent(new p.window.Event('input'));
  };
  const lignes = () => ({
    taux: $('calcTaux').innerHTML,
    detail: $('calcDetail').innerHTML,
    seuils: [...p.document.querySelectorAll('.calc-seuil')].map((l) => l.textContent),
    proba: $('calcProba').innerHTML,
  });
  $('calcBtn').click();
  return { ...p, $, changer, cocher, saisir, lignes };
}

test('the rate, how it is made up and the thresholds of a situation', () => {
  const p = calculateur('pla');
  assert.strictEqual(p.$('calcOverlay').style.display, 'flex');
  assert.strictEqual(p.$('calcJeu').value, 'pla', 'the open game is chosen');
  p.changer(p.$('calcMethode'), 'megapparition');
  p.cocher('charme');
  p.cocher('recherche');
  assert.deepStrictEqual(p.lignes(), {
    taux: 'Un chromatique sur <strong>216</strong>',
    detail: '1 (de base)  +  12 (mégapparition)  +  3 (charme chroma)  +  3 (page de pokédex complète)  =  '
      + `<strong>19 tirages</strong><br>4${FINE}096 ÷ 19  =  <strong>1 sur 216</strong>`,
    seuils: [`50${INSECABLE}% de chancesaprès 150 rencontres`, `90${INSECABLE}% de chancesaprès 496 rencontres`,
      `99${INSECABLE}% de chancesaprès 991 rencontres`],
    proba: '',
  });

  // In sv the outbreak method is gone, the charm stays ticked and counts 2 rolls.
  p.changer(p.$('calcJeu'), 'sv');
  assert.strictEqual(p.$('calcMethode').value, 'rencontre');
  assert.strictEqual(p.lignes().detail, `1 (de base)  +  2 (charme chroma)  =  <strong>3 tirages</strong><br>4${FINE}096 ÷ 3  =  <strong>1 sur 1${FINE}365</strong>`);

  // A chain adds rolls: the charm still ticked in Let's Go counts on top of it.
  p.changer(p.$('calcJeu'), 'letsgo');
  p.changer(p.$('calcMethode'), 'chaine');
  assert.deepStrictEqual(p.lignes(), {
    taux: 'Un chromatique sur <strong>273</strong>',
    detail: '1 (de base)  +  12 (combo capture)  +  2 (charme chroma)  =  '
      + `<strong>15 tirages</strong><br>4${FINE}096 ÷ 15  =  <strong>1 sur 273</strong>`,
    seuils: [`50${INSECABLE}% de chancesaprès 189 rencontres`, `90${INSECABLE}% de chancesaprès 628 rencontres`,
      `99${INSECABLE}% de chancesaprès 1${FINE}256 rencontres`],
    proba: '',
  });
  p.cocher('charme');
  assert.strictEqual(p.lignes().taux, 'Un chromatique sur <strong>315</strong>');

  p.changer(p.$('calcJeu'), 'cobblemon');
  p.changer(p.$('calcMethode'), 'fossile');
  assert.strictEqual(p.lignes().detail, 'Cette méthode a son propre taux : elle ne passe pas par les tirages, et aucun bonus ne s’y ajoute.');

  // Generation 4: Masuda is 4 extra rolls, and the charm does not exist yet.
  p.changer(p.$('calcJeu'), 'hgss');
  p.changer(p.$('calcMethode'), 'masuda');
  assert.strictEqual(p.$('calcBlocBonus').hidden, true);
  assert.strictEqual(p.lignes().detail, '1 (de base)  +  4 (méthode masuda)  =  '
    + `<strong>5 tirages</strong><br>8${FINE}192 ÷ 5  =  <strong>1 sur 1${FINE}638</strong>`);
  p.changer(p.$('calcJeu'), 'bw');
  assert.strictEqual(p.lignes().taux, `Un chromatique sur <strong>1${FINE}365</strong>`);
});

test('the chance is never announced as 0 % after an encounter, nor ever as 100 %', () => {
  const p = calculateur();
  const pour = (jeu, methode, n) => {
    p.changer(p.$('calcJeu'), jeu);
    p.changer(p.$('calcMethode'), methode);
    p.saisir(String(n));
    return p.$('calcProba').querySelector('strong').textContent;
  };
  const cas = [
    ['swsh', 'rencontre', 1, '< 0,1'],
    ['swsh', 'rencontre', 100, '2,4'],
    ['swsh', 'rencontre', 4096, '63'],
    ['swsh', 'rencontre', 20000, '99'],
    ['swsh', 'rencontre', 22000, '99,5'],
    ['swsh', 'rencontre', 40000, '99,99'],
    ['swsh', 'rencontre', 100000, '> 99,99'],
    ['xy', 'peche', 1, '1,0'],
    ['xy', 'peche', 20000, '> 99,99'],
    ['cobblemon', 'fossile', 1000, '> 99,99'],
  ];
  for (const [jeu, methode, n, attendu] of cas) {
    assert.strictEqual(pour(jeu, methode, n), `${attendu}${INSECABLE}%`, `${jeu} ${methode} ${n}`);
  }
  pour('swsh', 'rencontre', 1);
  assert.ok(p.$('calcProba').textContent.startsWith('Après 1 rencontre : '), p.$('calcProba').textContent);
});

test('a game without shinies has no figures', () => {
  const p = calculateur();
  const option = p.document.createElement('option');
  option.value = 'rby';
  p.$('calcJeu').append(option);
  p.saisir('100');
  p.changer(p.$('calcJeu'), 'rby');
  assert.deepStrictEqual(p.lignes(), {
    taux: 'Aucun chromatique dans ce jeu.',
    detail: 'Les Pokémon chromatiques n’existent qu’à partir de la deuxième génération.',
    seuils: [],
    proba: '',
  });
});

test('the chance after a number of encounters, and the step buttons', () => {
  const p = calculateur();
  p.changer(p.$('calcJeu'), 'swsh');
  for (const [texte, attendu] of [['100', `Après 100 rencontres : <strong>2,4&nbsp;%</strong> d’en avoir croisé au moins un.`],
    ['3000', `Après 3${FINE}000 rencontres : <strong>52&nbsp;%</strong> d’en avoir croisé au moins un.`],
    ['-5', ''], ['0', ''], ['', '']]) {
    p.saisir(texte);
    assert.strictEqual(p.lignes().proba, attendu, texte);
    assert.strictEqual(p.$('calcMoins').disabled, Number(texte) <= 0, texte);
  }
  const apres = (depart, bouton) => {
    p.saisir(depart);
    p.$(bouton).click();
    return p.$('calcRencontres').value;
  };
  assert.deepStrictEqual(
    [apres('1500', 'calcPlus'), apres('1512', 'calcPlus'), apres('2000', 'calcMoins'), apres('100', 'calcPlus'),
      apres('100', 'calcMoins'), apres('10', 'calcMoins'), apres('10000', 'calcPlus'), apres('10000', 'calcMoins'),
      apres('', 'calcPlus')],
    ['2000', '2000', '1500', '150', '90', '', '11000', '9500', '10'],
  );
  assert.strictEqual(p.$('calcMoins').disabled, false);
  p.$('calcRencontres').dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  assert.strictEqual(p.$('calcOverlay').style.display, 'none');
});

// The hunt dialog and the calculator open on the game the player is about: the open tab's, else
// the game the open adventure holds the most ticks of, else the menu's first; the calculator keeps
// a game the player chose since, unless a game's tab is open.
test('both dialogs preselect the open tab, else the open adventure’s game', async (t) => {
  const bouton = (p, id) => p.document.getElementById(id).closest('.select-wrap')?.querySelector('.select-btn')?.textContent;
  for (const [cas, onglet, coches, attendu] of [
    ['a game tab open', 'swsh', { sv: ['pikachu', 'eevee'] }, 'swsh'],
    ['home, an adventure of Écarlate / Violet', 'home', { national: ['a', 'b', 'c'], gsc: ['pikachu'], sv: ['pikachu', 'eevee'] }, 'sv'],
    ['a tab without shinies open', 'rby', { rby: ['a', 'b', 'c'], za: ['pikachu'] }, 'za'],
    ['an empty adventure', 'home', {}, 'gsc'],
  ]) {
    await t.test(cas, () => {
      const p = calculateur(onglet);
      p.$('calcFermer').click();
      p.evaluer(`for (const [cle, slugs] of Object.entries(${JSON.stringify(coches)})) for (const s of slugs) bucketFor(cle).caught.add(s);`);
      p.$('calcBtn').click();
      assert.strictEqual(p.$('calcJeu').value, attendu);
      assert.strictEqual(bouton(p, 'calcJeu'), p.$('calcJeu').selectedOptions[0].textContent);
      p.$('chasseNouvelle').click();
      assert.strictEqual(p.$('chasseJeu').value, attendu);
      assert.strictEqual(bouton(p, 'chasseJeu'), p.$('chasseJeu').selectedOptions[0].textContent);
      return new Promise((r) => { setTimeout(r, 20); }).then(() => p.fermer());
    });
  }
  await t.test('the calculator keeps the game chosen in it', () => {
    const p = calculateur('home');
    p.evaluer("bucketFor('sv').caught.add('pikachu')");
    p.$('calcFermer').click();
    p.$('calcBtn').click();
    assert.strictEqual(p.$('calcJeu').value, 'sv');
    p.changer(p.$('calcJeu'), 'bdsp');
    p.$('calcFermer').click();
    p.$('calcBtn').click();
    assert.strictEqual(p.$('calcJeu').value, 'bdsp');
    p.evaluer("currentTab = 'swsh'");
    p.$('calcFermer').click();
    p.$('calcBtn').click();
    assert.strictEqual(p.$('calcJeu').value, 'swsh');
    return new Promise((r) => { setTimeout(r, 20); }).then(() => p.fermer());
  });
});
