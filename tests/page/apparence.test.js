'use strict';
const { test, describe } = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { poserLesThemes } = require('./themes');

const SCRIPTS = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'selecteur-couleur', 'apparence']);
const POSEES = [
  '--screen', '--screen-edge', '--dex-red', '--dex-red-deep', '--dex-red-darker', '--ink', '--ink-soft',
  '--ink-faint', '--card', '--card-border',
];

// The page with the sheet's two themes, a stand-in for the start-up's applyTheme,
// and the stored colours given.
async function page({ theme = 'dark', stockage = {} } = {}) {
  const p = chargerPage({
    html: 'page',
    scripts: SCRIPTS,
    stockage,
    avant(window) {
      poserLesThemes(window);
      window.document.documentElement.dataset.theme = theme;
      window.appelsTheme = [];
      window.applyTheme = function (dark) {
        window.appelsTheme.push(dark);
        window.document.documentElement.dataset.theme = dark ? 'dark' : 'light';
        return 'fait';
      };
    },
  });
  const racine = p.document.documentElement;
  const enLigne = () => Object.fromEntries(POSEES.map((n) => [n, racine.style.getPropertyValue(n)]).filter(([, v]) => v));
  const rangees = (t = theme) => p.window.localStorage.getItem(`curioledger-couleurs-${t}`);
  const lignes = () => [...p.document.querySelectorAll('#apparenceListe .apparence-ligne')];
  const pastilles = (rang) => [...lignes()[rang].querySelectorAll('.pastille')];
  // Values made in the page, as plain values of this side.
  const valeur = (expression) => JSON.parse(p.evaluer(`JSON.stringify(${expression})`));
  // The appearance script wires itself once the document has loaded.
  await p.attendre();
  return { ...p, racine, enLigne, rangees, lignes, pastilles, valeur };
}

describe('colour functions', () => {
  test('reading and writing colour texts', async () => {
    const { evaluer, valeur } = await page();
    const cas = [
      ['#ABC', { r: 170, v: 187, b: 204 }],
      ['  #1a2B3c ', { r: 26, v: 43, b: 60 }],
      ['abc', { r: 170, v: 187, b: 204 }],
      ['#abcd', null],
      ['#abcde', null],
      ['#abcdef12', null],
      ['##abc', null],
      ['#ggg', null],
      ['', null],
      ['rouge', null],
    ];
    for (const [texte, attendu] of cas) {
      assert.deepStrictEqual(valeur(`versRvb(${JSON.stringify(texte)})`), attendu, texte);
    }
    assert.strictEqual(evaluer('versRvb(null)'), null);
    assert.strictEqual(evaluer('versHex({ r: 254.5, v: -3, b: 0.49 })'), '#ff0000');
    assert.strictEqual(evaluer('versHex({ r: 300, v: 10.5, b: 171 })'), '#ff0bab');
  });

  test("the derivations on both sheets' palettes", async () => {
    const { evaluer } = await page();
    const cas = [
      ['melanger("#f6f5f0", "#000000", 0.07)', '#e5e4df'],
      ['luminositeFois("#ee3a3a", 0.72)', '#c41111'],
      ['luminositeFois("#ee3a3a", 0.45)', '#7b0b0b'],
      ['melanger("#1c1e29", "#f6f5f0", 0.35)', '#68696f'],
      ['melanger("#1c1e29", "#f6f5f0", 0.55)', '#949496'],
      ['melanger("#1a1c24", "#000000", 0.07)', '#181a21'],
      ['luminositeFois("#8e2b2b", 0.72)', '#661f1f'],
      ['luminositeFois("#8e2b2b", 0.45)', '#401313'],
      ['melanger("#e8e9f0", "#1a1c24", 0.35)', '#a0a1a9'],
      ['melanger("#e8e9f0", "#1a1c24", 0.55)', '#777880'],
      // A hue between 300° and 360° keeps its hue.
      ['luminositeFois("#ff0080", 0.72)', '#b8005c'],
      ['luminositeFois("#808080", 2)', '#ffffff'],
      ['melanger("#000000", "#ffffff", 0)', '#000000'],
      ['melanger("#000", "#ffffff", 1)', '#ffffff'],
      // Not a colour: the input comes back as it was.
      ['melanger("#ABC", "nuit", 0.5)', '#ABC'],
      ['melanger("nuit", "#ffffff", 0.5)', 'nuit'],
      ['luminositeFois("nuit", 0.5)', 'nuit'],
    ];
    for (const [expression, attendu] of cas) assert.strictEqual(evaluer(expression), attendu, expression);
  });

  test('luminance, contrast and the shown ratio', async () => {
    const { evaluer } = await page();
    assert.strictEqual(evaluer('luminance("#ffffff")'), 1);
    assert.strictEqual(evaluer('luminance("nuit")'), 0);
    assert.strictEqual(evaluer('contraste("#000000", "#ffffff")'), 21);
    assert.strictEqual(evaluer('contraste("#ffffff", "#000000")'), 21);
    assert.strictEqual(evaluer('contraste("#123456", "#123456")'), 1);
    const cas = [
      ['contraste("#ffffff", "#8e2b2b")', 8.3, '8,3'],
      ['contraste("#ffffff", "#ee3a3a")', 3.96, '4,0'],
      ['4.46', 4.46, '4,5'],
      ['4.5', 4.5, '4,5'],
    ];
    for (const [expression, valeur, affiche] of cas) {
      assert.ok(Math.abs(evaluer(expression) - valeur) < 0.005, expression);
      assert.strictEqual(evaluer(`ratioAffiche(${expression})`), affiche, expression);
    }
  });
});

describe('appearance settings', () => {
  test("without a choice the sheet's colours show exactly, and the rows offer them first", async () => {
    const { enLigne, lignes, pastilles, evaluer, document } = await page();
    const $ = (id) => document.getElementById(id);
    assert.deepStrictEqual(enLigne(), {});
    evaluer('chargerApparence()');
    assert.deepStrictEqual(lignes().map((l) => l.querySelector('.apparence-nom').textContent),
      ['Le fond', 'Le cadran rouge', "L'écriture", 'Le fond des cartes', 'Les bordures']);
    assert.deepStrictEqual(lignes().map((l) => l.querySelector('.apparence-valeur').textContent),
      ['#1a1c24', '#8e2b2b', '#e8e9f0', '#232630', '#343846']);
    assert.strictEqual(lignes()[0].querySelector('.apparence-note').textContent, 'Le grand aplat derrière tout le reste.');
    const fond = pastilles(0);
    assert.deepStrictEqual(fond.map((b) => b.title), [
      'Couleur d’origine', '#101116', '#14201c', '#1c1620', '#201a14', '#141b26', 'Choisir une autre couleur',
    ]);
    assert.deepStrictEqual(fond.filter((b) => b.classList.contains('choisie')), [fond[0]]);
    assert.strictEqual(fond[6].className, 'pastille libre');
    assert.strictEqual(pastilles(2)[6].getAttribute('aria-label'), "Autre couleur pour l'écriture");
    assert.strictEqual($('apparenceRaz').disabled, true);
    assert.strictEqual($('apparenceListe').querySelector('.apparence-alerte'), null);
  });

  test('a background alone writes its family and the ink greys mixed toward it', async () => {
    const { enLigne, evaluer, pastilles, rangees } = await page({ theme: 'light' });
    evaluer('chargerApparence()');
    pastilles(0)[2].click(); // #f0f4f8
    assert.strictEqual(rangees(), '{"fond":"#f0f4f8"}');
    assert.deepStrictEqual(enLigne(), {
      '--screen': '#f0f4f8',
      '--screen-edge': evaluer('melanger("#f0f4f8", "#000000", 0.07)'),
      '--ink': '#1c1e29',
      '--ink-soft': evaluer('melanger("#1c1e29", "#f0f4f8", 0.35)'),
      '--ink-faint': evaluer('melanger("#1c1e29", "#f0f4f8", 0.55)'),
    });
    pastilles(1)[1].click(); // #3a7aee
    assert.deepStrictEqual(JSON.parse(rangees()), { fond: '#f0f4f8', rouge: '#3a7aee' });
    assert.strictEqual(enLigne()['--dex-red-deep'], evaluer('luminositeFois("#3a7aee", 0.72)'));
    assert.ok(pastilles(1)[1].classList.contains('choisie'));
    assert.strictEqual(evaluer("document.getElementById('apparenceRaz').disabled"), false);
  });

  test("choosing the theme's own colour, in any case, removes the entry and then the key", async () => {
    const { evaluer, pastilles, rangees, enLigne, document } = await page({
      stockage: { 'curioledger-couleurs-dark': '{"cartes":"#2b2f3b","bordures":"#414658"}' },
    });
    // A sheet value in capitals: the picker hands back lower case.
    const majuscules = document.createElement('style');
    majuscules.textContent = 'html[data-theme="dark"] { --card-border: #34384A; }';
    document.head.append(majuscules);
    evaluer('window.applyTheme(false); window.applyTheme(true)');
    assert.deepStrictEqual(enLigne(), { '--card': '#2b2f3b', '--card-border': '#414658' });
    pastilles(3)[0].click();
    assert.strictEqual(rangees(), '{"bordures":"#414658"}');
    pastilles(4)[6].click();
    evaluer('poserCouleur("#34384a"); fermerSelecteur(false)');
    assert.strictEqual(rangees(), null);
    assert.deepStrictEqual(enLigne(), {});
    assert.strictEqual(evaluer("document.getElementById('apparenceRaz').disabled"), true);
    assert.ok(pastilles(4)[0].classList.contains('choisie'));
  });

  test('stored values that are not colours are dropped on reading and never reach the style', async () => {
    const cas = [
      ['{"fond":"rouge","rouge":"#2B5B8E","cartes":"#12345","zzz":"#ffffff","ecriture":42}', { rouge: '#2b5b8e' }],
      ['{"fond":"#abc; color: red"}', {}],
      ['pas du json', {}],
      ['["#ffffff"]', {}],
      ['"#ffffff"', {}],
      ['null', {}],
    ];
    for (const [stocke, attendu] of cas) {
      const { valeur, enLigne } = await page({ stockage: { 'curioledger-couleurs-dark': stocke } });
      assert.deepStrictEqual(valeur('couleursRangees()'), attendu, stocke);
      const proprietes = Object.keys(enLigne());
      if (attendu.rouge) assert.deepStrictEqual(proprietes, ['--dex-red', '--dex-red-deep', '--dex-red-darker'], stocke);
      else assert.deepStrictEqual(proprietes, [], stocke);
    }
  });

  test('each theme keeps its own set; a reset forgets only the current one', async () => {
    const p = await page({
      stockage: {
        'curioledger-couleurs-dark': '{"fond":"#101116"}',
        'curioledger-couleurs-light': '{"rouge":"#2f9e63"}',
      },
    });
    const { evaluer, enLigne, window, lignes } = p;
    evaluer('chargerApparence()');
    assert.deepStrictEqual(Object.keys(enLigne()), ['--screen', '--screen-edge', '--ink', '--ink-soft', '--ink-faint']);
    assert.strictEqual(enLigne()['--ink'], '#e8e9f0');
    // The wrapper keeps the receiver, the arguments and the result.
    assert.strictEqual(evaluer('window.applyTheme(false)'), 'fait');
    assert.deepStrictEqual(window.appelsTheme, [false]);
    assert.deepStrictEqual(enLigne(), {
      '--dex-red': '#2f9e63',
      '--dex-red-deep': evaluer('luminositeFois("#2f9e63", 0.72)'),
      '--dex-red-darker': evaluer('luminositeFois("#2f9e63", 0.45)'),
    });
    // The rows follow the light sheet, not the dark values read before.
    assert.strictEqual(lignes()[0].querySelector('.apparence-valeur').textContent, '#f6f5f0');
    assert.strictEqual(lignes()[1].querySelector('.apparence-valeur').textContent, '#2f9e63');
    evaluer("document.getElementById('apparenceRaz').click()");
    assert.strictEqual(window.localStorage.getItem('curioledger-couleurs-light'), null);
    assert.strictEqual(window.localStorage.getItem('curioledger-couleurs-dark'), '{"fond":"#101116"}');
    assert.deepStrictEqual(enLigne(), {});
    evaluer('window.applyTheme(true)');
    assert.strictEqual(enLigne()['--screen'], '#101116');
  });

  test('the legibility warning names the pairs under 4.5 with their ratios', async () => {
    const cas = [
      // Ink on the dark theme's own card and background.
      ['{"ecriture":"#3a3d48"}', 'L’écriture se lit mal sur les cartes et sur le fond : contraste de 1,4 et 1,6, pour 4,5 recommandé.'],
      ['{"cartes":"#9a9ba3"}', 'L’écriture se lit mal sur les cartes : contraste de 2,3, pour 4,5 recommandé.'],
      ['{"rouge":"#2b5b8e"}', null],
    ];
    for (const [stocke, attendu] of cas) {
      const { evaluer, document } = await page({ stockage: { 'curioledger-couleurs-dark': stocke } });
      evaluer('chargerApparence()');
      const alerte = document.querySelector('#apparenceListe .apparence-alerte');
      assert.strictEqual(alerte ? alerte.textContent : null, attendu, stocke);
      if (alerte) assert.strictEqual(alerte, document.getElementById('apparenceListe').lastElementChild);
    }
  });

  test('a ratio that shows as 4,5 still warns; 4.5 and above does not', async () => {
    const { evaluer } = await page({ theme: 'light' });
    // Grey inks on the light sheet's white card (#ffffff) and background (#f6f5f0).
    const ratio = (encre, fond) => evaluer(`contraste(${JSON.stringify(encre)}, ${JSON.stringify(fond)})`);
    const gris = Array.from({ length: 256 }, (_, n) => `#${n.toString(16).padStart(2, '0').repeat(3)}`);
    const juste = gris.find((g) => { const r = ratio(g, '#ffffff'); return r >= 4.45 && r < 4.5; });
    const assez = gris.filter((g) => ratio(g, '#ffffff') >= 4.5 && ratio(g, '#f6f5f0') >= 4.5).pop();
    evaluer(`rangerCouleurs({ ecriture: ${JSON.stringify(juste)} })`);
    assert.match(evaluer('avertissementLisibilite()'), /^L’écriture se lit mal sur les cartes( et sur le fond)? : contraste de 4,5/);
    evaluer(`rangerCouleurs({ ecriture: ${JSON.stringify(assez)} })`);
    assert.strictEqual(evaluer('avertissementLisibilite()'), '');
  });

  test('the free choice previews live, stores nothing until the end, and a cancel restores the stored set', async () => {
    const { evaluer, pastilles, rangees, enLigne, document } = await page({ stockage: { 'curioledger-couleurs-dark': '{"fond":"#14201c"}' } });
    evaluer('chargerApparence()');
    const libre = pastilles(0)[6];
    libre.click();
    const boite = document.querySelector('body > .selecteur');
    assert.ok(boite && !boite.hidden);
    assert.strictEqual(evaluer('couleurCourante()'), '#14201c');
    // The picker keeps the theme's look while the page previews.
    assert.strictEqual(boite.style.getPropertyValue('--screen'), '#1a1c24');
    assert.strictEqual(boite.style.getPropertyValue('--card'), '#232630');
    assert.strictEqual(boite.querySelector('.selecteur-defaut').hidden, false);
    assert.strictEqual(boite.querySelector('.selecteur-contraste').textContent, 'Contraste 13,8 avec l’écriture — lisible');
    evaluer('poserCouleur("#400000")');
    assert.strictEqual(enLigne()['--screen'], '#400000');
    assert.strictEqual(libre.parentElement.parentElement.querySelector('.apparence-valeur').textContent, '#400000');
    assert.strictEqual(rangees(), '{"fond":"#14201c"}');
    evaluer('poserCouleur("#500000")');
    document.dispatchEvent(new document.defaultView.KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    assert.ok(boite.hidden);
    assert.strictEqual(rangees(), '{"fond":"#14201c"}');
    assert.strictEqual(enLigne()['--screen'], '#14201c');
    // Kept this time; the rows are redrawn, the anchor with them.
    pastilles(0)[6].click();
    evaluer('poserCouleur("#0a0b0c"); fermerSelecteur(false)');
    assert.strictEqual(rangees(), '{"fond":"#0a0b0c"}');
    assert.strictEqual(pastilles(0)[6].isConnected, true);
    assert.notStrictEqual(pastilles(0)[6], libre);
  });

  test('the contrast surfaces of each target are read from the screen as it is', async () => {
    const { valeur: evaluer } = await page({ stockage: { 'curioledger-couleurs-dark': '{"cartes":"#1a1d25"}' } });
    assert.deepStrictEqual(evaluer('surfacesDe("ecriture")'), [
      { couleur: '#1a1d25', nom: 'sur les cartes' }, { couleur: '#1a1c24', nom: 'sur le fond' },
    ]);
    assert.deepStrictEqual(evaluer('surfacesDe("fond")'), [{ couleur: '#e8e9f0', nom: 'avec l’écriture' }]);
    assert.deepStrictEqual(evaluer('surfacesDe("cartes")'), evaluer('surfacesDe("fond")'));
    assert.deepStrictEqual(evaluer('surfacesDe("rouge")'), [{ couleur: '#ffffff', nom: 'sous le texte blanc' }]);
    assert.deepStrictEqual(evaluer('surfacesDe("bordures")'), []);
  });

  test('a refused storage reads as no choice, and a refused write leaves the page working', async () => {
    const { evaluer, valeur, enLigne, window, pastilles } = await page();
    Object.defineProperty(window, 'localStorage', { get() { throw new Error('refusé'); } });
    assert.deepStrictEqual(valeur('couleursRangees()'), {});
    evaluer('chargerApparence()');
    pastilles(0)[1].click();
    assert.deepStrictEqual(enLigne(), {});
  });
});
