'use strict';
// The shadow pictures: what tools/ombre-fiche.js computes from each theme's --ombre and from the
// chassis' own shadow, laid around the card and the chassis as the tool cut them.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { PAGE } = require('./harness');
const { ombreDeLaCarte, ombresDesThemes, ombreDuChassis, lireOmbre, RAYON_CHASSIS } = require('../../tools/ombre-fiche');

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

test('the chassis\' picture is its outer shadow, laid from the window\'s edges where the chassis fills it, the shadow kept where it does not', () => {
  const declaration = ombreDuChassis(base);
  const attendu = ombreDeLaCarte(declaration, RAYON_CHASSIS);
  const lu = lireRgba(path.join(PAGE, 'images', 'ombre-chassis.png'));
  assert.strictEqual(lu.cote, attendu.cote);
  assert.ok(lu.rgba.equals(attendu.rgba), 'src/images/ombre-chassis.png is stale, run tools/images.mjs');
  const regle = (selecteur, texte = base) => {
    const m = new RegExp(`(?:^|\\n)\\s*${selecteur.replace(/[.:()]/g, '\\$&')} \\{([^}]*)\\}`).exec(texte);
    assert.ok(m, selecteur);
    return m[1];
  };
  assert.match(regle('.dex'), new RegExp(`border-radius: ${RAYON_CHASSIS}px;`));
  assert.strictEqual(declaration, '0 30px 60px -20px rgba(90,10,10,0.55)', 'the low window keeps the shadow itself');
  // Fixed to the window: the chassis stands the body's padding inside it.
  const marge = Number(/padding: (\d+)px;/.exec(regle('body'))[1]);
  const ecranPlein = /@media \(min-height: 521px\) \{\n([\s\S]*?)\n\}/.exec(base.slice(base.indexOf('\n.dex {')));
  assert.ok(ecranPlein, 'the picture only where the chassis fills the window');
  const image = regle('body::before', ecranPlein[1]);
  const { hors, tranche } = attendu;
  assert.match(image, /position: fixed;/);
  assert.match(image, new RegExp(`inset: ${marge - hors.haut}px ${marge - hors.droite}px ${marge - hors.bas}px ${marge - hors.gauche}px;`));
  assert.match(image, new RegExp(`border: ${tranche}px solid transparent;`));
  assert.match(image, new RegExp(`border-image: url\\("\\.\\./images/ombre-chassis\\.png"\\) ${tranche};`));
  assert.match(regle('.dex', ecranPlein[1]), /^\s*box-shadow: inset 0 2px 0 rgba\([^)]*\); $/, 'and the engine no longer blurs it');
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
