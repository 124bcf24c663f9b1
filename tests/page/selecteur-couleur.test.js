'use strict';
const { test, describe } = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

const SCRIPTS = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'selecteur-couleur', 'apparence']);

// The picker alone, opened from a button, with the pointer capture that jsdom lacks.
function page(options = {}) {
  const p = chargerPage({
    html: '<!DOCTYPE html><html data-theme="dark"><head></head><body><button id="ancre">⬤</button><input id="ailleurs"></body></html>',
    scripts: SCRIPTS,
    avant(window) {
      const captures = new WeakMap();
      window.Element.prototype.setPointerCapture = function (id) { captures.set(this, id); };
      window.Element.prototype.hasPointerCapture = function (id) { return captures.get(this) === id; };
      if (options.pipette) window.EyeDropper = options.pipette;
    },
  });
  const { window, document } = p;
  const ancre = document.getElementById('ancre');
  const changements = [];
  const fins = [];
  const ouvrir = (extra = {}) => {
    window.ouvrirSelecteur({
      ancre,
      auChangement: (c) => changements.push(c),
      aLaFin: (c, annule) => fins.push([c, annule]),
      ...extra,
    });
    return document.querySelector('body > .selecteur');
  };
  const partie = (classe) => document.querySelector(`.selecteur .${classe}`);
  const touche = (el, key, extra = {}) => {
    const e = new window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...extra });
    el.dispatchEvent(e);
    return e;
  };
  const saisir = (champ, texte) => {
    champ.value = texte;
    champ.dispatchEvent(new window.Event('input', { bubbles: true }));
  };
  const pointeur = (el, type, x, y, id = 1) => {
    const e = new window.MouseEvent(type, { clientX: x, clientY: y, bubbles: true, cancelable: true });
    Object.defineProperty(e, 'pointerId', { value: id });
    el.dispatchEvent(e);
    return e;
  };
  const cadre = (el, rect) => {
    el.getBoundingClientRect = () => ({ ...rect, right: rect.left + rect.width, bottom: rect.top + rect.height });
  };
  return { ...p, ancre, changements, fins, ouvrir, partie, touche, saisir, pointeur, cadre };
}

describe('colour picker', () => {
  test('colour text and HSV both ways', () => {
    const { evaluer } = page();
    const versTsv = [
      ['#ff0000', { t: 0, s: 1, v: 1 }],
      ['#000000', { t: 0, s: 0, v: 0 }],
      ['#00ff00', { t: 120, s: 1, v: 1 }],
      ['#0000ff', { t: 240, s: 1, v: 1 }],
      ['#ff0080', { t: 329.88235294117646, s: 1, v: 1 }],
      ['pas une couleur', { t: 0, s: 0, v: 0 }],
    ];
    for (const [texte, attendu] of versTsv) {
      assert.deepStrictEqual(JSON.parse(evaluer(`JSON.stringify(hexVersTsv(${JSON.stringify(texte)}))`)), attendu, texte);
    }
    assert.strictEqual(evaluer('hexVersTsv("#808080").s'), 0);
    const versHexa = [[[0, 1, 1], '#ff0000'], [[120, 1, 1], '#00ff00'], [[359.99, 1, 1], '#ff0000'], [[0, 0, 1], '#ffffff'], [[200, 0.5, 0], '#000000']];
    for (const [tsv, attendu] of versHexa) assert.strictEqual(evaluer(`tsvVersHex(${tsv.join(',')})`), attendu, tsv.join());
  });

  test('any colour imposed reads back with the same six digits', () => {
    const { evaluer } = page();
    evaluer('ouvrirSelecteur({ ancre: document.getElementById("ancre") })');
    const echecs = evaluer(`(() => {
      const echecs = [];
      for (let i = 0; i < 4096; i += 1) {
        const c = versHex({ r: (i * 37) % 256, v: (i * 101) % 256, b: (i * 13 + (i >> 4)) % 256 });
        poserCouleur(c);
        if (couleurCourante() !== c) echecs.push(c + ' → ' + couleurCourante());
      }
      return echecs;
    })()`);
    assert.deepStrictEqual([...echecs], []);
  });

  test('opening shows the start colour, reports it once, and focuses the square', () => {
    const { ouvrir, changements, partie, document, ancre } = page();
    const boite = ouvrir({ couleur: '#ABC' });
    assert.strictEqual(boite.getAttribute('role'), 'dialog');
    assert.strictEqual(boite.getAttribute('aria-label'), 'Choisir une couleur');
    assert.strictEqual(boite.parentElement, document.body);
    assert.ok(!boite.hidden);
    assert.deepStrictEqual(changements, ['#aabbcc']);
    assert.strictEqual(partie('selecteur-hex input').value, 'AABBCC');
    assert.deepStrictEqual([...document.querySelectorAll('.selecteur-rvb input')].map((i) => [i.dataset.canal, i.value]),
      [['r', '170'], ['v', '187'], ['b', '204']]);
    assert.strictEqual(partie('selecteur-avant').style.background, 'rgb(170, 187, 204)');
    assert.strictEqual(document.activeElement, partie('selecteur-carre'));
    assert.ok(partie('selecteur-defaut').hidden, 'no default given');
    assert.ok(partie('selecteur-contraste').hidden, 'no surface given');
    assert.ok(partie('selecteur-pipette').hidden, 'no eyedropper here');
    assert.strictEqual(partie('selecteur-carre').getAttribute('aria-valuetext'), 'saturation 17 %, luminosité 80 %');
    assert.strictEqual(partie('selecteur-ruban').getAttribute('aria-valuenow'), '210');
    assert.strictEqual(ancre.isConnected, true);
  });

  test('the hex field imposes only whole codes and never rewrites what is typed', () => {
    const { ouvrir, partie, saisir, evaluer, changements } = page();
    ouvrir({ couleur: '#336699' });
    const champ = partie('selecteur-hex input');
    for (const texte of ['1', '1a', '1a2b', '#1a2b3', 'zzz']) {
      saisir(champ, texte);
      assert.strictEqual(evaluer('couleurCourante()'), '#336699', texte);
    }
    saisir(champ, '1a2');
    assert.strictEqual(evaluer('couleurCourante()'), '#11aa22');
    assert.strictEqual(champ.value, '1a2');
    saisir(champ, ' #C0FFEE ');
    assert.strictEqual(evaluer('couleurCourante()'), '#c0ffee');
    assert.strictEqual(champ.value, ' #C0FFEE ');
    assert.strictEqual(partie('selecteur-rvb input[data-canal="v"]').value, '255');
    assert.deepStrictEqual(changements, ['#336699', '#11aa22', '#c0ffee']);
  });

  test('a channel field imposes its number clamped, and leaves the three fields alone', () => {
    const { ouvrir, partie, saisir, evaluer } = page();
    ouvrir({ couleur: '#102030' });
    const rouge = partie('selecteur-rvb input[data-canal="r"]');
    saisir(rouge, '300');
    assert.strictEqual(evaluer('couleurCourante()'), '#ff2030');
    assert.strictEqual(rouge.value, '300');
    saisir(rouge, '');
    assert.strictEqual(evaluer('couleurCourante()'), '#ff2030');
    saisir(partie('selecteur-rvb input[data-canal="b"]'), '-4');
    assert.strictEqual(evaluer('couleurCourante()'), '#ff2000');
    // A change from elsewhere rewrites them.
    evaluer('poserCouleur("#010203")');
    assert.strictEqual(rouge.value, '1');
  });

  test('keys move the square and the ribbon by steps, wrapping the hue', () => {
    const { ouvrir, partie, touche, evaluer } = page();
    ouvrir({ couleur: evaluer('tsvVersHex(5, 0.5, 0.5)') });
    const ruban = partie('selecteur-ruban');
    const carre = partie('selecteur-carre');
    const teinte = () => ruban.getAttribute('aria-valuenow');
    const plan = () => carre.getAttribute('aria-valuetext');
    const cas = [
      [ruban, 'ArrowLeft', { shiftKey: true }, teinte, '355'],
      [ruban, 'ArrowUp', { shiftKey: true }, teinte, '5'],
      [ruban, 'ArrowDown', {}, teinte, '4'],
      [ruban, 'ArrowRight', {}, teinte, '5'],
      [carre, 'ArrowRight', { shiftKey: true }, plan, 'saturation 60 %, luminosité 50 %'],
      [carre, 'ArrowUp', {}, plan, 'saturation 60 %, luminosité 51 %'],
      [carre, 'ArrowLeft', {}, plan, 'saturation 59 %, luminosité 51 %'],
    ];
    for (const [el, key, extra, lu, attendu] of cas) {
      const e = touche(el, key, extra);
      assert.ok(e.defaultPrevented, key);
      assert.strictEqual(lu(), attendu, key);
    }
    assert.strictEqual(touche(carre, 'a').defaultPrevented, false);
    // At value 0.004 one step down gives 0, not below.
    evaluer('poserCouleur("#010000")');
    touche(carre, 'ArrowDown');
    assert.strictEqual(evaluer('couleurCourante()'), '#000000');
    assert.strictEqual(plan(), 'saturation 100 %, luminosité 0 %');
    for (let i = 0; i < 11; i += 1) touche(carre, 'ArrowLeft', { shiftKey: true });
    assert.strictEqual(plan(), 'saturation 0 %, luminosité 0 %');
  });

  test('a grey keeps the hue the ribbon had', () => {
    const { ouvrir, partie, evaluer } = page();
    ouvrir({ couleur: '#3366cc' });
    const avant = partie('selecteur-curseur').style.left;
    evaluer('poserCouleur("#808080")');
    assert.strictEqual(partie('selecteur-curseur').style.left, avant);
    evaluer('poserCouleur("#00ff00")');
    assert.strictEqual(partie('selecteur-ruban').getAttribute('aria-valuenow'), '120');
    evaluer('poserCouleur("pas une couleur")');
    assert.strictEqual(evaluer('couleurCourante()'), '#00ff00');
  });

  test('the pointer drags the square and the ribbon only while it holds the capture', () => {
    const { ouvrir, partie, pointeur, cadre, evaluer, document } = page();
    ouvrir({ couleur: '#ff0000' });
    const carre = partie('selecteur-carre');
    const ruban = partie('selecteur-ruban');
    cadre(carre, { left: 100, top: 50, width: 200, height: 100 });
    cadre(ruban, { left: 100, top: 160, width: 200, height: 12 });
    pointeur(carre, 'pointermove', 150, 60);
    assert.strictEqual(evaluer('couleurCourante()'), '#ff0000', 'no press yet');
    const appui = pointeur(carre, 'pointerdown', 200, 100);
    assert.ok(appui.defaultPrevented);
    assert.strictEqual(document.activeElement, carre);
    assert.strictEqual(evaluer('couleurCourante()'), evaluer('tsvVersHex(0, 0.5, 0.5)'));
    // Beyond the square clamps.
    pointeur(carre, 'pointermove', 400, -20);
    assert.strictEqual(evaluer('couleurCourante()'), '#ff0000');
    pointeur(carre, 'pointermove', 150, 60, 2);
    assert.strictEqual(evaluer('couleurCourante()'), '#ff0000', 'another pointer');
    pointeur(ruban, 'pointerdown', 300, 166);
    assert.strictEqual(partie('selecteur-ruban').getAttribute('aria-valuenow'), '360');
    assert.strictEqual(evaluer('couleurCourante()'), '#ff0000');
    pointeur(ruban, 'pointermove', 200, 166);
    assert.strictEqual(evaluer('couleurCourante()'), evaluer('tsvVersHex(179.995, 1, 1)'));
    assert.strictEqual(carre.style.getPropertyValue('--teinte-pure'), evaluer('tsvVersHex(179.995, 1, 1)'));
  });

  test('the contrast line judges against the weakest surface', () => {
    const cas = [
      [[{ couleur: '#ffffff', nom: 'sous le texte blanc' }], '#8e2b2b', 'Contraste 8,3 sous le texte blanc — lisible', 'lisible'],
      [[{ couleur: '#ffffff', nom: 'sous le texte blanc' }], '#ee3a3a', 'Contraste 4,0 sous le texte blanc — juste', 'juste'],
      [[{ couleur: '#ffffff', nom: 'sur les cartes' }, { couleur: '#eeeeee', nom: 'sur le fond' }], '#aaaaaa',
        'Contraste 2,0 sur le fond — illisible', 'illisible'],
      [[{ couleur: '#000000', nom: 'a' }, { couleur: '#000000', nom: 'b' }], '#ffffff', 'Contraste 21,0 a — lisible', 'lisible'],
      [[{ couleur: '#000000', nom: '' }], '#ffffff', 'Contraste 21,0 — lisible', 'lisible'],
    ];
    for (const [surfaces, couleur, texte, mot] of cas) {
      const { ouvrir, partie } = page();
      ouvrir({ couleur, surfaces });
      const ligne = partie('selecteur-contraste');
      assert.strictEqual(ligne.textContent, texte);
      assert.strictEqual(ligne.className, `selecteur-contraste ${mot}`);
      assert.ok(!ligne.hidden);
    }
  });

  test('placed under its anchor, or above it when the window ends, never past the margins', () => {
    const cas = [
      // anchor, expected left and top (the window is 1024 × 768, the panel 236 × 300)
      [{ left: 400, top: 100, width: 26, height: 26 }, '295px', '132px'],
      [{ left: 400, top: 600, width: 26, height: 26 }, '295px', '294px'],
      [{ left: 2, top: 200, width: 26, height: 26 }, '8px', '232px'],
      [{ left: 1010, top: 200, width: 26, height: 26 }, '780px', '232px'],
      [{ left: 400, top: 250, width: 26, height: 500 }, '295px', '8px'],
    ];
    for (const [rect, gauche, haut] of cas) {
      const { ouvrir, cadre, ancre, window, document } = page();
      const boite = ouvrir();
      cadre(boite, { left: 0, top: 0, width: 236, height: 300 });
      cadre(ancre, rect);
      window.dispatchEvent(new window.Event('resize'));
      assert.deepStrictEqual([boite.style.left, boite.style.top, boite.style.visibility], [gauche, haut, ''], JSON.stringify(rect));
      assert.strictEqual(document.querySelectorAll('.selecteur').length, 1);
    }
  });

  test('every way of closing, with the colour each hands back', () => {
    const cas = [
      ['Garder', (p) => p.partie('selecteur-valider').click(), ['#112233', false]],
      ['Annuler', (p) => p.partie('selecteur-annuler').click(), ['#445566', true]],
      ['Escape in a field', (p) => p.touche(p.partie('selecteur-hex input'), 'Escape'), ['#445566', true]],
      ['Enter anywhere', (p) => p.touche(p.partie('selecteur-ruban'), 'Enter'), ['#112233', false]],
      ['Enter on Défaut', (p) => p.touche(p.partie('selecteur-defaut'), 'Enter'), ['#112233', false]],
      ['a press outside', (p) => p.pointeur(p.document.getElementById('ailleurs'), 'pointerdown', 0, 0), ['#112233', false]],
    ];
    for (const [nom, fermer, attendu] of cas) {
      const p = page();
      const boite = p.ouvrir({ couleur: '#445566', defaut: '#000000' });
      p.evaluer('poserCouleur("#112233")');
      // A press inside the panel or on its anchor keeps it open.
      p.pointeur(p.partie('selecteur-hex input'), 'pointerdown', 0, 0);
      p.pointeur(p.ancre, 'pointerdown', 0, 0);
      assert.ok(!boite.hidden, nom);
      fermer(p);
      assert.ok(boite.hidden, nom);
      assert.deepStrictEqual(p.fins, [attendu], nom);
      assert.strictEqual(p.document.activeElement, p.ancre, nom);
      // Closed, nothing acts any more.
      p.touche(p.document.body, 'Escape');
      p.evaluer('fermerSelecteur(true)');
      assert.strictEqual(p.fins.length, 1, nom);
    }
  });

  test('Enter on Annuler cancels through the button', () => {
    const p = page();
    p.ouvrir({ couleur: '#445566' });
    p.evaluer('poserCouleur("#112233")');
    const e = p.touche(p.partie('selecteur-annuler'), 'Enter');
    assert.strictEqual(e.defaultPrevented, false);
    assert.deepStrictEqual(p.fins, []);
    p.partie('selecteur-annuler').click();
    assert.deepStrictEqual(p.fins, [['#445566', true]]);
  });

  test('Défaut imposes the default without closing; a cancel still hands back the start', async () => {
    let ouverte = 0;
    class EyeDropper {
      open() {
        ouverte += 1;
        return ouverte === 1 ? Promise.resolve({ sRGBHex: '#0a0b0c' }) : Promise.reject(new Error('annulée'));
      }
    }
    const p = page({ pipette: EyeDropper });
    const boite = p.ouvrir({ couleur: '#445566', defaut: '#8e2b2b' });
    assert.ok(!p.partie('selecteur-defaut').hidden);
    assert.ok(!p.partie('selecteur-pipette').hidden);
    p.partie('selecteur-defaut').click();
    assert.ok(!boite.hidden);
    assert.strictEqual(p.evaluer('couleurCourante()'), '#8e2b2b');
    p.partie('selecteur-pipette').click();
    await p.attendre();
    assert.strictEqual(p.evaluer('couleurCourante()'), '#0a0b0c');
    p.partie('selecteur-pipette').click();
    await p.attendre();
    assert.strictEqual(p.evaluer('couleurCourante()'), '#0a0b0c');
    p.partie('selecteur-annuler').click();
    assert.deepStrictEqual(p.fins, [['#445566', true]]);
  });

  test('opening again starts over; the palette is laid on the panel and only it is removed', () => {
    const p = page();
    const boite = p.ouvrir({ couleur: '#111111', palette: { '--card': '#232630', '--ink': '#e8e9f0', '--vide': '' } });
    p.cadre(boite, { left: 0, top: 0, width: 236, height: 300 });
    p.cadre(p.ancre, { left: 400, top: 100, width: 26, height: 26 });
    const fins2 = [];
    p.window.ouvrirSelecteur({ ancre: p.ancre, couleur: '#222222', palette: { '--card': '#ffffff' }, aLaFin: (c) => fins2.push(c) });
    assert.strictEqual(boite.style.getPropertyValue('--card'), '#ffffff');
    assert.strictEqual(boite.style.getPropertyValue('--ink'), '');
    assert.strictEqual(boite.style.left, '295px');
    assert.strictEqual(p.partie('selecteur-hex input').value, '222222');
    p.partie('selecteur-valider').click();
    assert.deepStrictEqual(p.fins, [], 'the first end callback is never called');
    assert.deepStrictEqual(fins2, ['#222222']);
  });
});
