#!/usr/bin/env node
// Draws the page's own pictures and the program's icons: the 18 type logos
// (src/types/), the 24 game banners (src/logos/), the sheet's shadow in both
// themes (src/images/) and the packaging icons (core/icons/); `--icones` draws
// the icons alone. Each picture is an SVG of ours, its words turned into paths
// from the page's own fonts, rasterised by rsvg-convert (librsvg2-bin).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';
import zlib from 'node:zlib';
import * as hb from 'harfbuzzjs';
import fontverter from 'fontverter';
import ombres from './ombre-fiche.js';

const RACINE = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');

// ---------------------------------------------------------------------------
// What the page itself says about games and types (one source for names).

function donneesDeLaPage() {
  // The sheet's script looks its elements up as it loads: here it finds none.
  const contexte = {
    document: { querySelector: () => null, querySelectorAll: () => [], getElementById: () => null, addEventListener() {} },
    addEventListener() {},
  };
  contexte.window = contexte;
  vm.createContext(contexte);
  for (const f of ['donnees.js', 'fiche.js']) {
    vm.runInContext(fs.readFileSync(path.join(RACINE, 'src', 'js', f), 'utf8'), contexte, { filename: f });
  }
  return vm.runInContext('({ TYPES_FR, TYPE_COULEURS, TYPE_FICHIERS, GAMES })', contexte);
}

// ---------------------------------------------------------------------------
// Words as SVG paths.

async function chargerPolice(nom) {
  const ttf = await fontverter.convert(fs.readFileSync(path.join(RACINE, 'src', 'polices', `${nom}.woff2`)), 'sfnt');
  const face = new hb.Face(new hb.Blob(ttf));
  return { face, polices: new Map() };
}

function instance(police, graisse) {
  if (!police.polices.has(graisse)) {
    const font = new hb.Font(police.face);
    font.setVariations([new hb.Variation('wght', graisse)]);
    police.polices.set(graisse, font);
  }
  return police.polices.get(graisse);
}

// The text's glyphs as one path, its width in pixels, for a given size and tracking.
function mesurer(police, texte, { taille, graisse = 400, espacement = 0 }) {
  const font = instance(police, graisse);
  const tampon = new hb.Buffer();
  tampon.addText(texte);
  tampon.guessSegmentProperties();
  hb.shape(font, tampon);
  const echelle = taille / police.face.upem;
  let x = 0;
  const morceaux = [];
  const glyphes = tampon.getGlyphInfosAndPositions();
  glyphes.forEach((g, i) => {
    const d = font.glyphToPath(g.codepoint);
    if (d) morceaux.push({ d, x: x + g.xOffset * echelle, y: -g.yOffset * echelle });
    x += g.xAdvance * echelle + (i < glyphes.length - 1 ? espacement : 0);
  });
  tampon.destroy?.();
  return { largeur: x, morceaux, echelle };
}

// An SVG group drawing `texte` with its baseline at (x, y); `ancre` is 'start', 'middle' or 'end'.
// `contour` (pixels) draws an outline in the same colour, to carry a shadow on light grounds.
function texteSvg(police, texte, { x, y, ancre = 'start', remplissage = '#fff', contour = 0, ...style }) {
  const m = mesurer(police, texte, style);
  const depart = ancre === 'middle' ? x - m.largeur / 2 : ancre === 'end' ? x - m.largeur : x;
  const chemins = m.morceaux
    .map((g) => `<path transform="translate(${(depart + g.x).toFixed(2)} ${(y + g.y).toFixed(2)}) scale(${m.echelle.toFixed(5)} ${(-m.echelle).toFixed(5)})" d="${g.d}"/>`)
    .join('');
  const trait = contour ? ` stroke="${remplissage}" stroke-width="${(contour / m.echelle).toFixed(1)}" stroke-linejoin="round"` : '';
  return `<g fill="${remplissage}"${trait}>${chemins}</g>`;
}

// The largest size up to `max` at which the text fits in `largeur`.
function tailleQuiTient(police, texte, largeur, max, style) {
  const m = mesurer(police, texte, { ...style, taille: 100 });
  return Math.min(max, (largeur / m.largeur) * 100);
}

// ---------------------------------------------------------------------------
// PNG and ICO writing.

function rasteriser(svg, largeur, hauteur) {
  return execFileSync('rsvg-convert', ['-w', String(largeur), '-h', String(hauteur), '-f', 'png'], { input: svg, maxBuffer: 1 << 26 });
}

const TABLE_CRC = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(octets) {
  let c = 0xffffffff;
  for (const o of octets) c = TABLE_CRC[(c ^ o) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function morceauPng(type, donnees) {
  const longueur = Buffer.alloc(4);
  longueur.writeUInt32BE(donnees.length);
  const corps = Buffer.concat([Buffer.from(type, 'latin1'), donnees]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(corps));
  return Buffer.concat([longueur, corps, crc]);
}

// Straight RGBA rows, top to bottom, as a PNG.
function pngDepuisRgba(rgba, cote) {
  const entete = Buffer.alloc(13);
  entete.writeUInt32BE(cote, 0);
  entete.writeUInt32BE(cote, 4);
  entete.set([8, 6, 0, 0, 0], 8);
  const lignes = Buffer.alloc(cote * (cote * 4 + 1));
  for (let y = 0; y < cote; y++) rgba.copy(lignes, y * (cote * 4 + 1) + 1, y * cote * 4, (y + 1) * cote * 4);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    morceauPng('IHDR', entete),
    morceauPng('IDAT', zlib.deflateSync(lignes, { level: 9 })),
    morceauPng('IEND', Buffer.alloc(0)),
  ]);
}

// An icon group whose images are stored as PNG, smallest first.
function ico(images) {
  const entete = Buffer.alloc(6);
  entete.writeUInt16LE(0, 0);
  entete.writeUInt16LE(1, 2);
  entete.writeUInt16LE(images.length, 4);
  let decalage = 6 + 16 * images.length;
  const entrees = images.map(({ cote, png }) => {
    const e = Buffer.alloc(16);
    e.writeUInt8(cote >= 256 ? 0 : cote, 0);
    e.writeUInt8(cote >= 256 ? 0 : cote, 1);
    e.writeUInt16LE(1, 4);
    e.writeUInt16LE(32, 6);
    e.writeUInt32LE(png.length, 8);
    e.writeUInt32LE(decalage, 12);
    decalage += png.length;
    return e;
  });
  return Buffer.concat([entete, ...entrees, ...images.map((i) => i.png)]);
}

// ---------------------------------------------------------------------------
// Type logos: a pill in the type's colour, a white medallion with the type's
// sign, and the French name in capitals.

const SIGNES = {
  normal: '<circle cx="12" cy="12" r="6.5" fill="none" stroke-width="3"/>',
  combat: '<path d="M12 2.5l2.2 5.6 5.9-1.4-3.5 5 4.1 4.5-6-.6-2.7 5.6-1.9-5.8-6 .2 4.5-4-3.2-5.2 5.8 1.7z"/>',
  vol: '<path d="M3 15c4-1 8-4 10-10 1.5 3 1.2 6-.5 8.5 2.3-.8 4.5-2.6 6.5-5.5 1 4.5-2 9.5-8 10.5-3 .5-6-.6-8-3.5z"/>',
  poison: '<circle cx="9" cy="14" r="5.5"/><circle cx="16.5" cy="8.5" r="3.5"/><circle cx="17.5" cy="16.5" r="2"/>',
  sol: '<path d="M2.5 19l6-10 3.5 5 2.5-3.5 7 8.5z"/>',
  roche: '<path d="M6 5.5l7-2.5 6.5 4.5 1 8-6 5.5-8-1.5-3.5-7z"/>',
  insecte: '<path d="M12 6c4 0 6.5 3.5 6.5 7.5S15.5 21 12 21s-6.5-3.5-6.5-7.5S8 6 12 6z"/><path d="M9 4.5l1.6 2.2M15 4.5l-1.6 2.2" fill="none" stroke-width="1.8" stroke-linecap="round"/>',
  spectre: '<path d="M5 20V11a7 7 0 0 1 14 0v9l-2.3-1.8L14.3 20 12 18.2 9.7 20l-2.4-1.8z"/>',
  acier: '<path fill-rule="evenodd" d="M12 2.5l8.2 4.75v9.5L12 21.5l-8.2-4.75v-9.5zM12 8.6a3.4 3.4 0 1 0 0 6.8 3.4 3.4 0 0 0 0-6.8z"/>',
  feu: '<path d="M12 2.5c1 3.5 5.5 6 5.5 11a5.5 5.5 0 0 1-11 0c0-2.5 1.2-4.3 2.5-5.5.2 2 1 3.2 2.2 3.8C10.5 8.5 11 5.5 12 2.5z"/>',
  eau: '<path d="M12 2.5c2.8 4.3 6.5 8.2 6.5 12a6.5 6.5 0 0 1-13 0c0-3.8 3.7-7.7 6.5-12z"/>',
  plante: '<path d="M4.5 19.5C4 11 9 4.5 20 4c.5 10.5-5.5 16-13.5 14.2L4.5 21z"/>',
  electrik: '<path d="M14 2L5 13.5h6L9.5 22 19 10h-6.2z"/>',
  psy: '<path fill-rule="evenodd" d="M12 5.5c5 0 8.5 4 9.5 6.5-1 2.5-4.5 6.5-9.5 6.5S3.5 14.5 2.5 12C3.5 9.5 7 5.5 12 5.5zm0 3a3.5 3.5 0 1 0 0 7 3.5 3.5 0 0 0 0-7z"/>',
  glace: '<path d="M12 2.5v19M3.8 7.25l16.4 9.5M3.8 16.75l16.4-9.5M9.5 4l2.5 2.5L14.5 4M9.5 20l2.5-2.5 2.5 2.5" fill="none" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>',
  dragon: '<path d="M5 3.5c6 1.5 11 6 12.5 12.5l2 4.5-5-1.8C13 13 9.5 9 5 8.5c1.5-1.5 1.5-3.2 0-5z"/>',
  tenebres: '<path d="M15.5 3A9 9 0 1 0 21 16.5 7.5 7.5 0 0 1 15.5 3z"/>',
  fee: '<path d="M12 2l2.2 7.8L22 12l-7.8 2.2L12 22l-2.2-7.8L2 12l7.8-2.2z"/>',
};

function luminance(hex) {
  const [r, v, b] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255)
    .map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
  return 0.2126 * r + 0.7152 * v + 0.0722 * b;
}

async function dessinerTypes(donnees, police) {
  const dossier = path.join(RACINE, 'src', 'types');
  fs.mkdirSync(dossier, { recursive: true });
  for (const [id, fichier] of Object.entries(donnees.TYPE_FICHIERS)) {
    const cle = fichier.replace(/\.png$/, '');
    const couleur = donnees.TYPE_COULEURS[id];
    const nom = donnees.TYPES_FR[id].toLocaleUpperCase('fr');
    const style = { graisse: 800, espacement: 1.2 };
    const taille = tailleQuiTient(police, nom, 132, 21, style);
    // A light colour takes dark words: white on yellow does not read.
    const encre = luminance(couleur) > 0.6 ? '#3a2d00' : '#fff';
    const ombre = encre === '#fff' ? '#000' : '#fff';
    const texte = (remplissage, dy) =>
      texteSvg(police, nom, { x: 121, y: 29.5 + dy, ancre: 'middle', remplissage, taille, ...style });
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="200" height="44" viewBox="0 0 200 44">
<defs><linearGradient id="f" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff" stop-opacity=".28"/><stop offset=".55" stop-color="#fff" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity=".16"/></linearGradient></defs>
<rect x="1" y="1" width="198" height="42" rx="21" fill="${couleur}"/>
<rect x="1" y="1" width="198" height="42" rx="21" fill="url(#f)"/>
<rect x="1.5" y="1.5" width="197" height="41" rx="20.5" fill="none" stroke="#000" stroke-opacity=".18"/>
<circle cx="23" cy="22" r="16" fill="#fff"/>
<g transform="translate(11 10)" fill="${couleur}" stroke="${couleur}">${SIGNES[cle]}</g>
${texte(ombre, 1.2).replace(`<g fill="${ombre}">`, `<g fill="${ombre}" fill-opacity=".28">`)}
${texte(encre, 0)}
</svg>`;
    fs.writeFileSync(path.join(dossier, fichier), rasteriser(svg, 200, 44));
  }
}

// ---------------------------------------------------------------------------
// Game banners: a panoramic plate split between the versions' colours, the
// title in white and the console at the corner.

const BANNIERES = {
  'rouge-bleu': ['#d8342c', '#2f5fc9'],
  jaune: ['#f2c320', '#e59a12'],
  'or-argent': ['#c9a23a', '#9aa4b2'],
  cristal: ['#5fb3d9', '#2d6f9e'],
  'rubis-saphir': ['#c0263a', '#2343a8'],
  emeraude: ['#2d9a5b', '#16693d'],
  'rouge-feu-vert-feuille': ['#e0572a', '#4f9e3a'],
  'diamant-perle': ['#4f7fd6', '#d98fb4'],
  platine: ['#8f97a6', '#4b5262'],
  'heartgold-soulsilver': ['#d4a52c', '#a8b3c4'],
  'noire-blanche': ['#2a2c33', '#d9dbe0'],
  'noire-2-blanche-2': ['#23425e', '#c9d3dc'],
  'x-y': ['#2f6fc0', '#c8363e'],
  'rubis-omega-saphir-alpha': ['#b3202e', '#1f4ea8'],
  'soleil-lune': ['#f08a24', '#5a4fb8'],
  'ultra-soleil-ultra-lune': ['#e8661f', '#3a3498'],
  'lets-go-pikachu-evoli': ['#f0c419', '#b97a3c'],
  'epee-bouclier': ['#2f8fd8', '#cf2e5e'],
  'diamant-etincelant-perle-scintillante': ['#3f77d9', '#d97fa8'],
  'legendes-arceus': ['#c8a85a', '#4f6f5a'],
  'ecarlate-violet': ['#d6332c', '#7a3fb3'],
  'legendes-z-a': ['#3aa66a', '#20303f'],
  cobblemon: ['#4f9e3a', '#7a5534'],
  home: ['#3fae9c', '#2b6fb8'],
};

// The words on the banner: the versions of a pair on two lines.
function lignesDuTitre(jeu) {
  const titre = jeu.title.replace(/^Pokémon /, '').replace(/ \(Minecraft\)$/, '');
  return titre.includes(' / ') ? titre.split(' / ') : [titre];
}

function banniere(police, mono, { lignes, couleurs: [a, b], machine }) {
  const L = 698;
  const H = 156;
  const style = { graisse: 800, espacement: 0.4 };
  const max = lignes.length > 1 ? 44 : 58;
  const taille = Math.min(...lignes.map((l) => tailleQuiTient(police, l, 590, max, style)));
  const interligne = taille * 1.08;
  const haut = (H - 14) / 2 - ((lignes.length - 1) * interligne) / 2 + taille * 0.36;
  const mots = lignes
    .map((l, i) => {
      const y = haut + i * interligne;
      return (
        texteSvg(police, l, { x: L / 2, y: y + 2, ancre: 'middle', remplissage: '#000', contour: 5, taille, ...style }).replace('<g fill="#000"', '<g opacity=".32" fill="#000"') +
        texteSvg(police, l, { x: L / 2, y, ancre: 'middle', remplissage: '#fff', taille, ...style })
      );
    })
    .join('');
  const console_ = texteSvg(mono, machine.toLocaleUpperCase('fr'), { x: L - 26, y: H - 17, ancre: 'end', remplissage: '#fff', taille: 13, graisse: 600, espacement: 1.6 })
    .replace('<g fill="#fff">', '<g fill="#fff" fill-opacity=".78">');
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${L}" height="${H}" viewBox="0 0 ${L} ${H}">
<defs>
<linearGradient id="a" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="${a}"/><stop offset="1" stop-color="${a}" stop-opacity=".82"/></linearGradient>
<linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="${b}"/><stop offset="1" stop-color="${b}" stop-opacity=".82"/></linearGradient>
<linearGradient id="voile" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff" stop-opacity=".22"/><stop offset=".5" stop-color="#fff" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity=".22"/></linearGradient>
<clipPath id="plaque"><rect width="${L}" height="${H}" rx="16"/></clipPath>
</defs>
<g clip-path="url(#plaque)">
<rect width="${L}" height="${H}" fill="#15171e"/>
<rect width="${L}" height="${H}" fill="url(#a)"/>
<path d="M${L * 0.56} 0H${L}V${H}H${L * 0.44}z" fill="url(#b)"/>
<path d="M${L * 0.56 - 5} 0h10L${L * 0.44 + 5} ${H}h-10z" fill="#fff" fill-opacity=".35"/>
<g fill="none" stroke="#fff" stroke-opacity=".12" stroke-width="10">
<circle cx="70" cy="128" r="78"/><circle cx="${L - 60}" cy="24" r="64"/><circle cx="${L - 60}" cy="24" r="26"/>
</g>
<g fill="#fff" fill-opacity=".1">${Array.from({ length: 24 }, (_, i) => `<circle cx="${24 + i * 28}" cy="${H - 6}" r="2.2"/>`).join('')}</g>
<rect width="${L}" height="${H}" fill="url(#voile)"/>
${mots}
${console_}
</g>
<rect x="1.5" y="1.5" width="${L - 3}" height="${H - 3}" rx="15" fill="none" stroke="#000" stroke-opacity=".25" stroke-width="3"/>
</svg>`;
}

async function dessinerLogos(donnees, police, mono) {
  const dossier = path.join(RACINE, 'src', 'logos');
  fs.mkdirSync(dossier, { recursive: true });
  const jeux = donnees.GAMES.map((j) => ({ visuel: j.visuels[0], lignes: lignesDuTitre(j), machine: j.machine }));
  jeux.push({ visuel: 'home', lignes: ['HOME'], machine: 'Nintendo Switch · mobile' });
  for (const j of jeux) {
    const couleurs = BANNIERES[j.visuel];
    if (!couleurs) throw new Error(`pas de couleurs pour la bannière ${j.visuel}`);
    fs.writeFileSync(path.join(dossier, `${j.visuel}.png`), rasteriser(banniere(police, mono, { ...j, couleurs }), 698, 156));
  }
}

// ---------------------------------------------------------------------------
// Program icons: the handheld index device of the 16-pixel window icon, whose
// pixels are read from the core's own drawing so both stay one picture.

function iconeDuCoeur() {
  const source = fs.readFileSync(path.join(RACINE, 'core', 'src', 'application', 'configuration.cpp'), 'utf8');
  const dessin = [...source.match(/kDessin\[16\] = \{([^}]*)\}/)[1].matchAll(/"([^"]{16})"/g)].map((m) => m[1]);
  const couleurs = {};
  for (const m of source.matchAll(/case '(.)': return \{0x(..), 0x(..), 0x(..), 0x(..)\}/g)) {
    couleurs[m[1]] = m.slice(2).map((h) => parseInt(h, 16));
  }
  const defaut = source.match(/default: return \{0x(..), 0x(..), 0x(..), 0x(..)\}/).slice(1).map((h) => parseInt(h, 16));
  if (dessin.length !== 16) throw new Error("dessin de l'icône introuvable dans configuration.cpp");
  const rgba = Buffer.alloc(16 * 16 * 4);
  dessin.forEach((ligne, y) => [...ligne].forEach((c, x) => rgba.set(couleurs[c] ?? defaut, (y * 16 + x) * 4)));
  return { rgba, couleurs };
}

function iconeSvg(c) {
  const hex = (k) => `#${c[k].slice(0, 3).map((v) => v.toString(16).padStart(2, '0')).join('')}`;
  return `<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
<defs>
<radialGradient id="lentille" cx=".38" cy=".34" r=".7"><stop offset="0" stop-color="${hex('l')}"/><stop offset=".45" stop-color="${hex('B')}"/><stop offset="1" stop-color="${hex('b')}"/></radialGradient>
<linearGradient id="rouge" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="${hex('R')}"/><stop offset="1" stop-color="${hex('r')}"/></linearGradient>
<clipPath id="corps"><rect x="8" y="8" width="240" height="240" rx="36"/></clipPath>
</defs>
<g clip-path="url(#corps)">
<rect x="0" y="0" width="256" height="256" fill="${hex('W')}"/>
<rect x="0" y="0" width="256" height="128" fill="url(#rouge)"/>
<rect x="0" y="124" width="256" height="18" fill="${hex('d')}"/>
<rect x="56" y="176" width="84" height="18" rx="9" fill="${hex('R')}"/>
</g>
<rect x="11" y="11" width="234" height="234" rx="33" fill="none" stroke="#000" stroke-opacity=".28" stroke-width="6"/>
<circle cx="64" cy="64" r="42" fill="${hex('w')}"/>
<circle cx="64" cy="64" r="31" fill="url(#lentille)"/>
<circle cx="53" cy="52" r="8" fill="#fff" fill-opacity=".85"/>
<circle cx="150" cy="42" r="10" fill="${hex('o')}"/>
<circle cx="182" cy="42" r="10" fill="${hex('g')}"/>
<circle cx="214" cy="42" r="10" fill="${hex('y')}"/>
</svg>`;
}

function dessinerIcones() {
  const dossier = path.join(RACINE, 'core', 'icons');
  fs.mkdirSync(dossier, { recursive: true });
  const { rgba, couleurs } = iconeDuCoeur();
  const svg = iconeSvg(couleurs);
  const png = (cote) => (cote === 16 ? pngDepuisRgba(rgba, 16) : rasteriser(svg, cote, cote));
  fs.writeFileSync(path.join(dossier, '32x32.png'), png(32));
  fs.writeFileSync(path.join(dossier, '128x128.png'), png(128));
  fs.writeFileSync(path.join(dossier, '128x128@2x.png'), png(256));
  // The icon theme's other usual sizes, and the drawing itself for any size.
  for (const cote of [16, 22, 24, 48, 64, 512]) fs.writeFileSync(path.join(dossier, `${cote}x${cote}.png`), png(cote));
  fs.writeFileSync(path.join(dossier, 'icon.svg'), `${svg}\n`);
  fs.writeFileSync(path.join(dossier, 'icon.ico'), ico([16, 24, 32, 48, 64, 128, 256].map((cote) => ({ cote, png: png(cote) }))));
}

// The sheet's drop shadow, from each theme's --ombre; the chassis', from its own.
function dessinerOmbres() {
  const dossier = path.join(RACINE, 'src', 'images');
  fs.mkdirSync(dossier, { recursive: true });
  const base = fs.readFileSync(path.join(RACINE, 'src', 'css', 'base.css'), 'utf8');
  for (const [theme, declaration] of Object.entries(ombres.ombresDesThemes(base))) {
    const { cote, rgba } = ombres.ombreDeLaCarte(declaration);
    fs.writeFileSync(path.join(dossier, `ombre-fiche-${theme}.png`), pngDepuisRgba(rgba, cote));
  }
  const { cote, rgba } = ombres.ombreDeLaCarte(ombres.ombreDuChassis(base), ombres.RAYON_CHASSIS);
  fs.writeFileSync(path.join(dossier, 'ombre-chassis.png'), pngDepuisRgba(rgba, cote));
}

// ---------------------------------------------------------------------------

if (!process.argv.includes('--icones')) {
  const donnees = donneesDeLaPage();
  const outfit = await chargerPolice('Outfit');
  const mono = await chargerPolice('JetBrainsMono');
  await dessinerTypes(donnees, outfit);
  await dessinerLogos(donnees, outfit, mono);
  dessinerOmbres();
}
dessinerIcones();
console.log('images dessinées');
