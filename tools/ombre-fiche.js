'use strict';
// The drop shadows of the species sheet and of the chassis as pictures. Drawn in software, a
// blurred box shadow is blurred again at every change painted over it; this picture is the same
// shadow computed once: a Gaussian of half the blur radius over the shadow's rectangle (its corners
// square, the spread taking more than the box's radius), the box itself left clear. It is a
// nine-slice border image: each edge slice is constant along its length, so one picture serves
// every box size. tools/images.mjs writes them; the page test holds them to the style sheet.

const RAYON_CARTE = 18;
const RAYON_CHASSIS = 26;

// "0 30px 60px -20px rgba(0,0,0,.6)" → { dx, dy, flou, etendue, rvb: [r, g, b], alpha }
function lireOmbre(declaration) {
  const m = /^\s*(-?\d+)(?:px)?\s+(-?\d+)(?:px)?\s+(\d+)(?:px)?\s+(-?\d+)(?:px)?\s+rgba\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*([\d.]+)\s*\)\s*$/
    .exec(declaration);
  if (!m) throw new Error(`ombre illisible : ${declaration}`);
  const [dx, dy, flou, etendue, r, v, b] = m.slice(1, 8).map(Number);
  return { dx, dy, flou, etendue, rvb: [r, v, b], alpha: Number(m[8]) };
}

// Abramowitz and Stegun 7.1.26: within 1.5e-7, far below a colour level.
function erf(x) {
  const s = Math.sign(x);
  const a = Math.abs(x);
  const t = 1 / (1 + 0.3275911 * a);
  const y = 1 - ((((1.061405429 * t - 1.453152027) * t + 1.421413741) * t - 0.284496736) * t + 0.254829592) * t * Math.exp(-a * a);
  return s * y;
}

// The share of a rounded rectangle's area in a pixel, from 4 × 4 samples.
function couverture(px, py, l, h, r) {
  let dedans = 0;
  for (let i = 0; i < 4; i++) {
    for (let j = 0; j < 4; j++) {
      const x = px + (i + 0.5) / 4;
      const y = py + (j + 0.5) / 4;
      if (x < 0 || y < 0 || x > l || y > h) continue;
      const cx = Math.min(Math.max(x, r), l - r);
      const cy = Math.min(Math.max(y, r), h - r);
      if ((x - cx) ** 2 + (y - cy) ** 2 <= r * r) dedans += 1;
    }
  }
  return dedans / 16;
}

// { cote, rgba, tranche, hors: { haut, droite, bas, gauche } }: the square picture, its slice
// width, and how far it reaches beyond the box on each side; `rayon` is the box's corner radius.
function ombreDeLaCarte(declaration, rayon = RAYON_CARTE) {
  const o = lireOmbre(declaration);
  const sigma = o.flou / 2;
  // Drawn out to 3 sigma, where it is under a colour level; constant past 4 sigma inside.
  const portee = 3 * sigma;
  const tranche = 7 * sigma;
  const decalage = { gauche: o.dx - o.etendue, droite: -(o.dx + o.etendue), haut: o.dy - o.etendue, bas: -(o.dy + o.etendue) };
  const hors = Object.fromEntries(Object.entries(decalage).map(([cote, d]) => [cote, Math.max(0, portee - d)]));
  const cote = 2 * tranche + 1;
  const largeur = cote - hors.gauche - hors.droite;
  const hauteur = cote - hors.haut - hors.bas;
  const phi = (t) => 0.5 * (1 + erf(t / (sigma * Math.SQRT2)));
  const profil = (u, debut, fin) => phi(u - debut) - phi(u - fin);
  const rgba = Buffer.alloc(cote * cote * 4);
  for (let j = 0; j < cote; j++) {
    const y = j - hors.haut;
    const fy = profil(y + 0.5, decalage.haut, hauteur - decalage.bas);
    for (let i = 0; i < cote; i++) {
      const x = i - hors.gauche;
      const fx = profil(x + 0.5, decalage.gauche, largeur - decalage.droite);
      const a = o.alpha * fx * fy * (1 - couverture(x, y, largeur, hauteur, rayon));
      const k = (j * cote + i) * 4;
      rgba.set([...o.rvb, Math.round(255 * a)], k);
    }
  }
  return { cote, rgba, tranche, hors };
}

// The --ombre of each theme in base.css's text: { clair, sombre }.
function ombresDesThemes(base) {
  const lire = (selecteur) => {
    const debut = base.indexOf(`${selecteur} {`);
    const m = debut < 0 ? null : /--ombre:\s*([^;]+);/.exec(base.slice(debut, base.indexOf('}', debut)));
    if (!m) throw new Error(`--ombre absent de ${selecteur}`);
    return m[1].trim();
  };
  return { clair: lire(':root'), sombre: lire('html[data-theme="dark"]') };
}

// The chassis' outer shadow, the first of .dex's box shadows in base.css's text, the same in
// both themes.
function ombreDuChassis(base) {
  const debut = base.indexOf('\n.dex {');
  const m = debut < 0 ? null : /box-shadow:\s*([^;]+?),\s*inset [^;]+;/.exec(base.slice(debut, base.indexOf('}', debut)));
  if (!m) throw new Error('ombre du chassis absente de .dex');
  return m[1].trim();
}

module.exports = { lireOmbre, ombreDeLaCarte, ombresDesThemes, ombreDuChassis, RAYON_CHASSIS };
