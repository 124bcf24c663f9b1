'use strict';
// The pixels of a screenshot: a PNG of 8-bit RGB or RGBA, not interlaced, as the web view's
// snapshots are. Anything else is refused rather than read wrong.
const zlib = require('node:zlib');

// {largeur, hauteur, pixel(x, y) → [r, g, b]}
function lirePng(octets) {
  if (octets.readUInt32BE(0) !== 0x89504e47) throw new Error('pas un PNG');
  let largeur = 0;
  let hauteur = 0;
  let canaux = 0;
  const donnees = [];
  for (let i = 8; i < octets.length;) {
    const longueur = octets.readUInt32BE(i);
    const type = octets.toString('latin1', i + 4, i + 8);
    const corps = octets.subarray(i + 8, i + 8 + longueur);
    if (type === 'IHDR') {
      largeur = corps.readUInt32BE(0);
      hauteur = corps.readUInt32BE(4);
      const [profondeur, couleur, , , entrelace] = corps.subarray(8, 13);
      canaux = { 2: 3, 6: 4 }[couleur];
      if (profondeur !== 8 || !canaux || entrelace) throw new Error(`PNG non pris en charge (${profondeur} bits, type ${couleur})`);
    } else if (type === 'IDAT') {
      donnees.push(corps);
    }
    i += 12 + longueur;
  }
  const brut = zlib.inflateSync(Buffer.concat(donnees));
  const ligne = largeur * canaux;
  const px = Buffer.alloc(ligne * hauteur);
  // Each row starts with its filter; each filter predicts from the left, upper and upper-left bytes.
  for (let y = 0; y < hauteur; y += 1) {
    const filtre = brut[y * (ligne + 1)];
    for (let x = 0; x < ligne; x += 1) {
      const v = brut[y * (ligne + 1) + 1 + x];
      const a = x >= canaux ? px[y * ligne + x - canaux] : 0;
      const b = y > 0 ? px[(y - 1) * ligne + x] : 0;
      const c = x >= canaux && y > 0 ? px[(y - 1) * ligne + x - canaux] : 0;
      let prediction = 0;
      if (filtre === 1) prediction = a;
      else if (filtre === 2) prediction = b;
      else if (filtre === 3) prediction = (a + b) >> 1;
      else if (filtre === 4) {
        const p = a + b - c;
        const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
        prediction = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * ligne + x] = (v + prediction) & 0xff;
    }
  }
  return {
    largeur,
    hauteur,
    pixel: (x, y) => [...px.subarray(y * ligne + x * canaux, y * ligne + x * canaux + 3)],
  };
}

// WCAG relative luminance of an sRGB colour, and the contrast ratio of two.
function luminance([r, g, b]) {
  const lin = (v) => {
    const c = v / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

function contraste(a, b) {
  const [la, lb] = [luminance(a), luminance(b)];
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

module.exports = { lirePng, luminance, contraste };
