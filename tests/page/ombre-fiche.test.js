'use strict';
// The sheet's shadow picture: what tools/ombre-fiche.js computes from each theme's --ombre, and
// laid around the card as the tool cut it.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { PAGE } = require('./harness');
const { ombreDeLaCarte, ombresDesThemes, lireOmbre } = require('../../tools/ombre-fiche');

// The RGBA rows of a PNG as the tool writes it: 8-bit RGBA, every row unfiltered.
function lireRgba(fichier) {
  const octets = fs.readFileSync(fichier);
  const donnees = [];
  let cote = 0;
  for (let i = 8; i < octets.length;) {
    const longueur = octets.readUInt32BE(i);
    const type = octets.toString('latin1', i + 4, i + 8);
    if (type === 'IHDR') cote = octets.readUInt32BE(i + 8);
    if (type === 'IDAT') donnees.push(octets.subarray(i + 8, i + 8 + longueur));
    i += 12 + longueur;
  }
  const brut = zlib.inflateSync(Buffer.concat(donnees));
  const rgba = Buffer.alloc(cote * cote * 4);
  for (let y = 0; y < cote; y++) {
    assert.strictEqual(brut[y * (cote * 4 + 1)], 0, `${fichier}: row ${y} filtered`);
    brut.copy(rgba, y * cote * 4, y * (cote * 4 + 1) + 1, (y + 1) * (cote * 4 + 1));
  }
  return { cote, rgba };
}

const base = fs.readFileSync(path.join(PAGE, 'css', 'base.css'), 'utf8');

test('each theme\'s picture is its --ombre, and the style sheet lays it where the tool cut it', () => {
  const themes = ombresDesThemes(base);
  assert.deepStrictEqual(Object.keys(themes), ['clair', 'sombre']);
  for (const [theme, declaration] of Object.entries(themes)) {
    const attendu = ombreDeLaCarte(declaration);
    const lu = lireRgba(path.join(PAGE, 'images', `ombre-fiche-${theme}.png`));
    assert.strictEqual(lu.cote, attendu.cote, theme);
    assert.ok(lu.rgba.equals(attendu.rgba), `${theme}: src/images/ombre-fiche-${theme}.png is stale, run tools/images.mjs`);
    assert.match(base, new RegExp(`url\\("\\.\\./images/ombre-fiche-${theme}\\.png"\\)`), theme);
    const { hors, tranche } = attendu;
    const regle = /\.preview-card::before \{([^}]*)\}/.exec(base)[1];
    assert.match(regle, new RegExp(`inset: -${hors.haut}px -${hors.droite}px -${hors.bas}px -${hors.gauche}px;`));
    assert.match(regle, new RegExp(`border: ${tranche}px solid transparent;`));
    assert.match(regle, new RegExp(`border-image: url\\("[^"]+"\\) ${tranche};`));
  }
});

test('the picture is the Gaussian of the shadow, clear under the card and to its corners', () => {
  const declaration = '0 30px 60px -20px rgba(0,0,0,.6)';
  const { cote, rgba, tranche, hors } = ombreDeLaCarte(declaration);
  const alpha = (x, y) => rgba[(y * cote + x) * 4 + 3];
  const milieu = tranche;
  // Under the card: nothing, the corner's curve included.
  assert.strictEqual(alpha(hors.gauche + 40, hors.haut + 40), 0);
  assert.strictEqual(alpha(hors.gauche + 6, hors.haut + 6), 0, 'the corner is clear inside its curve');
  assert.ok(alpha(hors.gauche + 1, hors.haut + 1) > 0, 'and shaded outside it');
  // Below the card, mid-width: the vertical profile alone, darkest against the card.
  const sous = [1, 10, 40, 90].map((d) => alpha(milieu, cote - hors.bas - 1 + d));
  assert.ok(sous[0] > sous[1] && sous[1] > sous[2] && sous[2] > sous[3], sous.join(' '));
  // 10 px below the card is the shadow rectangle's edge: half the colour's alpha, between the
  // two rows that it parts.
  const bord = cote - hors.bas + 10;
  assert.ok(Math.abs((alpha(milieu, bord - 1) + alpha(milieu, bord)) / 2 - 255 * 0.6 * 0.5) <= 1);
  assert.strictEqual(alpha(milieu, cote - 1), 0, 'faded out at the picture\'s edge');
  // The middle row and column, which the border image stretches, are past the profile's fall.
  assert.ok(Math.abs(alpha(hors.gauche - 10, milieu) - Math.round(255 * 0.6 * 0.1587)) <= 1);
  assert.throws(() => lireOmbre('0 30px 60px red'), /ombre illisible/);
});
