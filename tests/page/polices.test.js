'use strict';
// Every character the page shows (its document, its scripts' texts, the data modules, the
// sheets' generated content) is drawn by a font the program carries or one that both the set-up
// and the Debian package install: read with fontconfig from the font files themselves.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { JSDOM } = require('jsdom');
const { PAGE, lirePage } = require('./harness');
const { codeSeul } = require('./sources');

const RACINE = path.join(PAGE, '..');

// The text of the escapes a script writes ('\u202f', '\u{1F4D5}', '\xa0').
const sansEchappements = (t) => t
  .replace(/\\u\{([0-9a-f]+)\}/gi, (_, h) => String.fromCodePoint(parseInt(h, 16)))
  .replace(/\\u([0-9a-f]{4})|\\x([0-9a-f]{2})/gi, (_, u, x) => String.fromCharCode(parseInt(u ?? x, 16)));

function textesDeLaPage() {
  const textes = [];
  const { document } = new JSDOM(lirePage('index.html')).window;
  const marcheur = document.createTreeWalker(document, 4);
  while (marcheur.nextNode()) textes.push(marcheur.currentNode.data);
  for (const el of document.querySelectorAll('*')) for (const a of el.attributes) textes.push(a.value);
  for (const f of fs.readdirSync(path.join(PAGE, 'js'))) {
    codeSeul(fs.readFileSync(path.join(PAGE, 'js', f), 'utf8'), (t) => textes.push(sansEchappements(t)));
  }
  for (const f of fs.readdirSync(path.join(PAGE, 'css'))) {
    const css = fs.readFileSync(path.join(PAGE, 'css', f), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');
    for (const m of css.matchAll(/content:\s*"([^"]*)"/g)) {
      textes.push(m[1].replace(/\\([0-9a-f]{1,6})\s?/gi, (_, h) => String.fromCodePoint(parseInt(h, 16))));
    }
  }
  return textes;
}

// Code points shown: the controls, joiners and variation selectors draw nothing of their own.
function caracteres(textes) {
  const vus = new Set();
  for (const t of textes) {
    for (const ch of t) {
      const c = ch.codePointAt(0);
      if (c < 0x20 || (c >= 0x7f && c < 0xa0) || (c >= 0x200b && c <= 0x200f) || c === 0x2060
        || (c >= 0xfe00 && c <= 0xfe0f) || (c >= 0x1f3fb && c <= 0x1f3ff) || (c >= 0xe0020 && c <= 0xe007f)) continue;
      vus.add(c);
    }
  }
  return vus;
}

// fontconfig's charset of a font file, as [first, last] ranges.
function plagesDe(fichier) {
  return execFileSync('fc-query', ['-f', '%{charset}\n', fichier], { encoding: 'utf8' }).split(/\s+/).filter(Boolean)
    .map((m) => m.split('-').map((x) => parseInt(x, 16))).map(([a, b]) => [a, b ?? a]);
}

// The Debian packages that both tools/setup.sh and the package's Recommends name, with their fonts.
function policesInstallees() {
  const installe = fs.readFileSync(path.join(RACINE, 'tools', 'setup.sh'), 'utf8').split('\n')
    .filter((l) => !l.trim().startsWith('#')).join(' ').split(/\s+/);
  const recommande = /CPACK_DEBIAN_PACKAGE_RECOMMENDS\s+"([^"]*)"/
    .exec(fs.readFileSync(path.join(RACINE, 'packaging', 'CMakeLists.txt'), 'utf8'))[1].split(/,\s*/);
  const paquets = recommande.filter((p) => p.startsWith('fonts-') && installe.includes(p));
  return paquets.map((p) => {
    let fichiers;
    try {
      fichiers = execFileSync('dpkg', ['-L', p], { encoding: 'utf8' }).split('\n').filter((f) => /\.(ttf|otf|ttc)$/.test(f));
    } catch (e) {
      assert.fail(`${p} n'est pas installé : tools/setup.sh l'installe`);
    }
    return { nom: p, plages: fichiers.flatMap(plagesDe) };
  });
}

test('every character the page shows has a font that the program carries or that its installs bring', () => {
  const polices = [
    ...fs.readdirSync(path.join(PAGE, 'polices')).map((f) => ({ nom: f, plages: plagesDe(path.join(PAGE, 'polices', f)) })),
    ...policesInstallees(),
  ];
  const vus = caracteres(textesDeLaPage());
  assert.ok(vus.size > 150, `${vus.size} caractères lus`);
  assert.ok(vus.has(0x23fb) && vus.has(0x202f), 'the power sign and the narrow space of the figures are read');
  const dessine = (c) => polices.some((p) => p.plages.some(([a, b]) => c >= a && c <= b));
  const orphelins = [...vus].filter((c) => !dessine(c)).map((c) => `U+${c.toString(16).toUpperCase()} ${String.fromCodePoint(c)}`);
  assert.deepStrictEqual(orphelins, []);
});

// The OpenType features of a WOFF2 file's substitution table, by tag, with their lookup count.
async function substitutionsDe(fichier) {
  const fontverter = require('fontverter');
  const ttf = await fontverter.convert(fs.readFileSync(fichier), 'truetype');
  const nombre = ttf.readUInt16BE(4);
  for (let i = 0; i < nombre; i++) {
    if (ttf.toString('latin1', 12 + 16 * i, 16 + 16 * i) !== 'GSUB') continue;
    const gsub = ttf.readUInt32BE(20 + 16 * i);
    const fonctions = gsub + ttf.readUInt16BE(gsub + 6);
    const recherches = gsub + ttf.readUInt16BE(gsub + 8);
    const tags = new Set();
    for (let f = 0; f < ttf.readUInt16BE(fonctions); f++) tags.add(ttf.toString('latin1', fonctions + 2 + 6 * f, fonctions + 6 + 6 * f));
    return { tags: [...tags].sort(), recherches: ttf.readUInt16BE(recherches) };
  }
  return { tags: [], recherches: 0 };
}

// The engine builds a table of a face's substitutions for each weight it draws it in, kept for the
// page's life: JetBrains Mono's code ligatures, which no text of the page draws, were most of that.
test('the data face carries no code ligatures, and keeps its other substitutions', async () => {
  const { tags, recherches } = await substitutionsDe(path.join(PAGE, 'polices', 'JetBrainsMono.woff2'));
  assert.deepStrictEqual(tags, ['ccmp', 'frac', 'locl']);
  assert.ok(recherches < 20, `${recherches} lookups`);
});
