'use strict';
// The share image: its figures from the collection, its layout on a recording canvas, its file name.
const test = require('node:test');
const assert = require('node:assert');
const { pageCompte, entree, nu } = require('./page-compte');

// A 2D context that notes each text with its font and colour, and each filled shape's colour.
function contexteEnregistreur() {
  const textes = [];
  const remplis = [];
  const ctx = {
    textes,
    remplis,
    createLinearGradient: (...points) => ({ points, arrets: [], addColorStop(o, c) { this.arrets.push([o, c]); } }),
    fillRect: (...r) => remplis.push({ forme: 'rect', r, couleur: ctx.fillStyle }),
    fillText: (t, x, y) => textes.push({ t, x, y, police: ctx.font, couleur: ctx.fillStyle, align: ctx.textAlign }),
    beginPath() { this.arcs = []; },
    moveTo() {},
    arc(...a) { this.arcs.push(a); },
    closePath() {},
    fill() { remplis.push({ forme: 'pave', arcs: this.arcs, couleur: ctx.fillStyle }); },
    anneaux: [],
    stroke() { for (const [x, y, r] of this.arcs) this.anneaux.push({ x, y, r, trait: ctx.lineWidth }); },
  };
  return ctx;
}

const ENTREES = [
  entree(1, { name: 'bulbizarre' }), entree(4, { name: 'salameche' }), entree(152, { name: 'germignon', gen: 2 }),
];

test('the figures come from the HOME collection, the open adventure and the retrospective', () => {
  const p = pageCompte({ entrees: ENTREES, scripts: ['js/retrospective.js', 'js/carte.js'] });
  p.evaluer(`playerName = 'Zoé'; profilCourant = { nom: 'Kanto', mode: 'vu' };
    bucketFor('national').caught.add('salameche'); bucketFor('national').shiny.add('salameche');
    retroDonnees = { total: 42, premier: '2024-01-05T21:40:00Z' };`);
  assert.deepStrictEqual(nu(p.evaluer('chiffresDeLaCarte()')), {
    pseudo: 'Zoé', aventure: 'Kanto', mode: 'vu', total: 3, captures: 1, chromatiques: 1,
    gens: [{ gen: 1, total: 2, pris: 1 }, { gen: 2, total: 1, pris: 0 }], depuis: '2024-01-05', journal: 42,
  });
});

test('the layout puts each text at its place, in the theme colours or their fallbacks', () => {
  const p = pageCompte({ scripts: ['js/carte.js'] });
  const couleurs = nu(p.evaluer('couleursDeLaCarte()'));
  assert.strictEqual(couleurs['--ink-soft'], '#6b7080', 'a sheet-less document takes the fallbacks');
  p.document.documentElement.style.setProperty('--ink', '#e8e9f0');
  assert.strictEqual(p.evaluer("couleursDeLaCarte()['--ink']"), '#e8e9f0');

  const ctx = contexteEnregistreur();
  p.window.ctx = ctx;
  const chiffres = { pseudo: 'Zoé', aventure: 'Kanto', mode: 'vu', total: 200, captures: 50, chromatiques: 3,
    gens: [{ gen: 1, total: 151, pris: 50 }, { gen: 3, total: 49, pris: 0 }], depuis: null, journal: 0 };
  p.evaluer(`dessinerCarte(ctx, ${JSON.stringify(chiffres)}, couleursDeLaCarte())`);
  const place = Object.fromEntries(ctx.textes.map((t) => [t.t, [t.x, t.y, t.police, t.couleur]]));
  assert.deepStrictEqual(place.CURIOLEDGER, [92, 116, '600 20px "JetBrains Mono", monospace', '#b5211f']);
  assert.deepStrictEqual(place['Zoé'], [92, 178, '800 54px "Outfit", sans-serif', '#e8e9f0']);
  assert.deepStrictEqual(place['Kanto  ·  Vus'].slice(0, 2), [92, 212]);
  assert.deepStrictEqual(place['25%'].slice(0, 2), [190, 374]);
  assert.deepStrictEqual(place['50 / 200'].slice(0, 2), [190, 490]);
  assert.deepStrictEqual(place['2%'].slice(0, 2), [400, 374]);
  assert.deepStrictEqual(place['✨ chromatiques'].slice(0, 2), [400, 516]);
  assert.deepStrictEqual(place['PAR GÉNÉRATION'].slice(0, 2), [560, 268]);
  // Two generations share 548 pixels: bars of 46 centred in steps of 274; numbers 24 below.
  assert.deepStrictEqual([place['1'].slice(0, 2), place['3'].slice(0, 2)], [[697, 474], [971, 474]]);
  const pied = ctx.textes.at(-1);
  assert.match(pied.t, /^\d{4}-\d{2}-\d{2}$/, 'without retrospective figures, the date alone');
  assert.deepStrictEqual([pied.x, pied.y], [92, 552]);
  // A generation with no catch still gets a 4-pixel fill: its last pave starts 4 above the bottom.
  const vides = ctx.remplis.filter((r) => r.forme === 'pave' && r.couleur === '#2f9e63');
  assert.strictEqual(vides.length, 2);
  assert.strictEqual(vides[1].arcs[0][1], 446 + 2, 'top corner centre of a 4-pixel bar: radius held to 2');
});

// A text's box from its font size: the ascent above the baseline, the descent below, a
// monospace advance wide (wider than the proportional faces draw).
function boiteDuTexte({ t, x, y, police, align }) {
  const taille = Number(/(\d+)px/.exec(police)[1]);
  const l = [...t].length * 0.62 * taille;
  const gauche = align === 'center' ? x - l / 2 : x;
  return { g: gauche, d: gauche + l, h: y - 0.8 * taille, b: y + 0.25 * taille };
}

test('no text of the image lies on a ring, in either theme, the centre figure inside its hole', () => {
  const p = pageCompte({ scripts: ['js/carte.js'] });
  const chiffres = { pseudo: 'Sacha', aventure: 'Kanto', mode: 'capture', total: 1281, captures: 2, chromatiques: 1025,
    gens: [{ gen: 1, total: 151, pris: 2 }], depuis: '2024-01-05', journal: 4 };
  for (const theme of ['light', 'dark']) {
    if (theme === 'dark') p.document.documentElement.style.setProperty('--ink', '#e8e9f0');
    const ctx = contexteEnregistreur();
    p.window.ctx = ctx;
    p.evaluer(`dessinerCarte(ctx, ${JSON.stringify(chiffres)}, couleursDeLaCarte())`);
    // Both figures grouped the French way, as every figure of the page.
    const valeurs = ctx.textes.filter((x) => x.y === 490).map((x) => x.t);
    assert.deepStrictEqual(valeurs, ['2 / 1\u202f281', '1\u202f025'], theme);
    const anneaux = ctx.anneaux.filter((a) => a.trait > 0);
    assert.strictEqual(anneaux.length, 4, 'two rings, track and share');
    for (const texte of ctx.textes) {
      const b = boiteDuTexte(texte);
      for (const a of anneaux) {
        const dehors = a.r + a.trait / 2;
        const dedans = a.r - a.trait / 2;
        const croise = b.g < a.x + dehors && b.d > a.x - dehors && b.h < a.y + dehors && b.b > a.y - dehors;
        const auCentre = [[b.g, b.h], [b.d, b.h], [b.g, b.b], [b.d, b.b]].every(([x, y]) => Math.hypot(x - a.x, y - a.y) < dedans);
        assert.ok(!croise || auCentre, `${theme} : « ${texte.t} » sur l'anneau de ${a.x}`);
      }
    }
  }
});

test('the file name keeps only a-z and 0-9 of the name', () => {
  const p = pageCompte({ scripts: ['js/carte.js'] });
  const cas = [['Zoé-Lune 42', 'hatcheryden-zo-lune-42-2026-03-12.png'], ['ÉÈÀ', 'hatcheryden--2026-03-12.png'],
    ['', 'hatcheryden-dresseur-2026-03-12.png'], ['../Sacha', 'hatcheryden-sacha-2026-03-12.png']];
  for (const [pseudo, nom] of cas) assert.strictEqual(p.evaluer(`nomDuFichierCarte(${JSON.stringify(pseudo)}, '2026-03-12')`), nom, pseudo);
});
