'use strict';
// The seven style sheets and the page's own pictures: valid CSS once the
// tokens are put in, both themes alike, the computed look of the rules that
// matter everywhere, and every image and font the page names.
const { test, describe } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const csstree = require('css-tree');
const { JSDOM } = require('jsdom');

const RACINE = path.join(__dirname, '..', '..');
const PAGE = path.join(RACINE, 'src');
const FEUILLES = ['polices.css', 'base.css', 'accueil.css', 'dex.css', 'fiche.css', 'compte.css', 'strategie.css'];
const lire = (nom) => fs.readFileSync(path.join(PAGE, 'css', nom), 'utf8');

// Properties that scripts write on one element, each read with a fallback.
const PORTEES = { '--ic-teinte': 'currentColor', '--pw-type': '#888888', '--teinte-pure': '#ff0000' };

function blocDuTheme(source, selecteur) {
  const debut = source.indexOf(`${selecteur} {`);
  assert.ok(debut >= 0, `bloc ${selecteur} absent`);
  const corps = source.slice(debut, source.indexOf('}', debut));
  return Object.fromEntries([...corps.matchAll(/(--[\w-]+):\s*([^;]+);/g)].map((m) => [m[1], m[2].trim()]));
}

const base = lire('base.css');
const clair = blocDuTheme(base, ':root');
const sombre = blocDuTheme(base, 'html[data-theme="dark"]');

function avecJetons(valeur, jetons) {
  let avant;
  do {
    avant = valeur;
    valeur = valeur.replace(/var\((--[\w-]+)(?:,\s*((?:[^()]|\([^()]*\))*))?\)/g,
      (_, nom, repli) => jetons[nom] ?? PORTEES[nom] ?? repli ?? `«${nom} non déclaré»`);
  } while (valeur !== avant);
  return valeur;
}

describe('style sheets', () => {
  test('every declaration is valid CSS once each theme is put in', () => {
    const fautes = [];
    for (const [theme, jetons] of [['clair', clair], ['sombre', { ...clair, ...sombre }]]) {
      for (const nom of FEUILLES) {
        const ast = csstree.parse(lire(nom), {
          positions: true,
          onParseError: (e) => fautes.push(`${nom}:${e.line} ${e.message}`),
        });
        csstree.walk(ast, {
          visit: 'Declaration',
          enter(d) {
            if (d.property.startsWith('--')) return;
            const texte = avecJetons(csstree.generate(d.value), jetons);
            const valeur = csstree.parse(texte, { context: 'value' });
            const m = this.atrule?.name === 'font-face'
              ? csstree.lexer.matchAtruleDescriptor(this.atrule.name, d.property, valeur)
              : csstree.lexer.matchProperty(d.property, valeur);
            if (m.error) fautes.push(`${theme} ${nom}:${d.loc.start.line} ${d.property}: ${texte}`);
          },
        });
      }
    }
    assert.deepStrictEqual(fautes, []);
  });

  test('both themes declare the same colour tokens, with the values of the colour table', () => {
    const couleurs = Object.keys(clair).filter((j) => !j.startsWith('--font-'));
    assert.deepStrictEqual(Object.keys(sombre).sort(), couleurs.sort());
    const attendus = [
      ['--dex-red', '#ee3a3a', '#8e2b2b'],
      ['--dex-red-darker', '#7c1614', '#3f1010'],
      ['--ink', '#1c1e29', '#e8e9f0'],
      ['--screen', '#f6f5f0', '#1a1c24'],
      ['--card', '#ffffff', '#232630'],
      ['--gold', '#f2a900', '#d99a12'],
      ['--gold-deep', '#c98600', '#f0b53a'],
      ['--caught', '#2f9e63', '#2f9e63'],
      ['--danger', '#c93a2e', '#e4665a'],
      ['--ic-violet', '#7a5bc4', '#a58ae0'],
    ];
    for (const [jeton, c, s] of attendus) {
      assert.strictEqual(clair[jeton], c, `${jeton} clair`);
      assert.strictEqual(sombre[jeton], s, `${jeton} sombre`);
    }
  });

  test('every animation names keyframes that exist', () => {
    const tout = FEUILLES.map(lire).join('\n');
    const definies = new Set([...tout.matchAll(/@keyframes\s+([\w-]+)/g)].map((m) => m[1]));
    const employees = [...tout.matchAll(/animation:\s*([\w-]+)\s/g)].map((m) => m[1]).filter((n) => n !== 'none');
    assert.ok(employees.length > 0);
    for (const nom of employees) assert.ok(definies.has(nom), `@keyframes ${nom} absent`);
  });
});

// ---------------------------------------------------------------------------
// Computed styles: the seven sheets in a jsdom page, with the media queries of
// a chosen window size applied. jsdom's cascade knows only document order, so
// the important declarations are repeated at the end, where the real cascade
// puts them above every normal one.

function conditionVraie(texte, { largeur, hauteur, moinsDeMouvement }) {
  return texte.split(/\s+and\s+/).every((partie) => {
    const m = partie.match(/\((max|min)-(width|height):\s*(\d+)px\)/);
    if (m) {
      const valeur = m[2] === 'width' ? largeur : hauteur;
      return m[1] === 'max' ? valeur <= Number(m[3]) : valeur >= Number(m[3]);
    }
    if (/prefers-reduced-motion:\s*reduce/.test(partie)) return moinsDeMouvement;
    throw new Error(`condition inconnue : ${partie}`);
  });
}

function feuillesPour(fenetre) {
  const importantes = [];
  const feuilles = FEUILLES.map((nom) => {
    const ast = csstree.parse(lire(nom));
    csstree.walk(ast, {
      visit: 'Atrule',
      enter(noeud, element, liste) {
        if (noeud.name !== 'media' || !liste) return;
        if (conditionVraie(csstree.generate(noeud.prelude), fenetre)) liste.replace(element, noeud.block.children);
        else liste.remove(element);
      },
    });
    csstree.walk(ast, {
      visit: 'Declaration',
      enter(d) {
        if (d.important && this.rule) {
          importantes.push(`${csstree.generate(this.rule.prelude)}{${d.property}:${csstree.generate(d.value)}}`);
        }
      },
    });
    return csstree.generate(ast);
  });
  return [...feuilles, ...importantes].join('\n');
}

function page(corps, { theme = 'dark', largeur = 1100, hauteur = 800, moinsDeMouvement = false } = {}) {
  const css = feuillesPour({ largeur, hauteur, moinsDeMouvement });
  const dom = new JSDOM(`<!DOCTYPE html><html lang="fr" data-theme="${theme}"><head><style>${css}</style></head><body>${corps}</body></html>`);
  const { window } = dom;
  return {
    document: window.document,
    style: (selecteur) => window.getComputedStyle(window.document.querySelector(selecteur)),
  };
}

describe('computed look', () => {
  test('the root takes the theme chosen by data-theme, and an inline colour beats both', () => {
    for (const [theme, rouge] of [['dark', '#8e2b2b'], ['light', '#ee3a3a']]) {
      const p = page('', { theme });
      const racine = p.document.documentElement;
      assert.strictEqual(p.style('html').getPropertyValue('--dex-red').trim(), rouge);
      racine.style.setProperty('--dex-red', '#123456');
      assert.strictEqual(p.style('html').getPropertyValue('--dex-red').trim(), '#123456');
      racine.style.removeProperty('--dex-red');
      assert.strictEqual(p.style('html').getPropertyValue('--dex-red').trim(), rouge, 'clearing restores the theme');
    }
  });

  test('the hidden attribute hides whatever display a class gives', () => {
    const p = page(`
      <div class="msg-page" hidden></div>
      <div class="modal-overlay" hidden></div>
      <div class="select-wrap open"><ul class="select-list" hidden></ul></div>
      <div class="portrait-son" hidden></div>
      <section class="page active" hidden></section>`);
    for (const el of p.document.querySelectorAll('[hidden]')) {
      assert.strictEqual(p.document.defaultView.getComputedStyle(el).display, 'none', el.className);
    }
  });

  test('overlay layers follow the table: dialogs over menus, the capture record over the sheet, the shared dialog over both', () => {
    const p = page(`
      <div class="modal-overlay" id="previewOverlay"></div>
      <div class="modal-overlay" id="captureOverlay"></div>
      <div class="modal-overlay" id="confirmOverlay"></div>
      <div class="modal-overlay" id="lexiqueOverlay"></div>
      <div class="compte-panneau" id="comptePanneau"></div>
      <div class="cloche-panneau" id="clochePanneau"></div>
      <div class="select-wrap"><ul class="select-list" id="menuPage"></ul></div>
      <div class="modal-card"><div class="select-wrap"><ul class="select-list" id="menuDialogue"></ul></div><button class="fiche-fermer"></button></div>
      <div class="selecteur"></div>
      <div class="card"><span class="card-case"></span></div>
      <div class="amis-propositions"></div>`);
    const attendus = [
      ['#previewOverlay', '50'], ['#captureOverlay', '60'], ['#confirmOverlay', '70'], ['#comptePanneau', '60'], ['#clochePanneau', '60'],
      ['#menuPage', '30'], ['#menuDialogue', '60'], ['.selecteur', '120'], ['.fiche-fermer', '6'],
      ['.card-case', '2'], ['.amis-propositions', '40'], ['#lexiqueOverlay', '65'],
    ];
    for (const [selecteur, z] of attendus) assert.strictEqual(p.style(selecteur).zIndex, z, selecteur);
  });

  test('the shared dialog\'s note keeps the line breaks it is given, in every tone', () => {
    const p = page('<p class="confirm-note"></p><p class="confirm-note danger" id="grave"></p>');
    assert.strictEqual(p.style('.confirm-note').whiteSpace, 'pre-line');
    assert.strictEqual(p.style('#grave').whiteSpace, 'pre-line');
  });

  test('the active tab reads in ink on the dark card and in deep red on the light one', () => {
    const corps = '<nav class="page-nav"><button class="page-tab active">Accueil</button></nav>';
    assert.strictEqual(page(corps, { theme: 'dark' }).style('.page-tab').color, 'var(--ink)');
    assert.strictEqual(page(corps, { theme: 'light' }).style('.page-tab').color, 'var(--dex-red-deep)');
  });

  test('narrow and low windows change the frame; the minimum window keeps the full one', () => {
    const corps = `<div class="dex"><header class="dex-header"><span class="dex-lights"></span></header>
      <div class="screen-frame"><main class="screen"><nav class="page-nav"></nav></main></div></div>`;
    const cas = [
      { largeur: 375, hauteur: 800, lumieres: 'none', chassis: '7px', corps: 'flex', nav: '', ecran: 'size layout' },
      { largeur: 880, hauteur: 620, lumieres: 'flex', chassis: '16px 18px', corps: 'flex', nav: '', ecran: 'size layout' },
      { largeur: 1100, hauteur: 520, lumieres: 'none', chassis: '16px 18px', corps: 'block', nav: 'sticky', ecran: '' },
      { largeur: 1100, hauteur: 521, lumieres: 'flex', chassis: '16px 18px', corps: 'flex', nav: '', ecran: 'size layout' },
    ];
    for (const c of cas) {
      const p = page(corps, c);
      const nom = `${c.largeur}×${c.hauteur}`;
      assert.strictEqual(p.style('.dex-lights').display, c.lumieres, `${nom} lumières`);
      assert.strictEqual(p.style('.dex').padding, c.chassis, `${nom} châssis`);
      assert.strictEqual(p.style('body').display, c.corps, `${nom} corps`);
      assert.strictEqual(p.style('.page-nav').position, c.nav, `${nom} navigation`);
      // Where the document scrolls, the screen is as tall as what it holds: a size held apart would be none.
      assert.strictEqual(p.style('.screen').getPropertyValue('contain'), c.ecran, `${nom} écran`);
    }
  });

  test('nothing a search keystroke repaints, from the search field to the cards, casts a blurred shadow', () => {
    // Drawn in software, a blurred shadow is blurred again at every paint over it.
    const corps = `<div class="dex"><div class="screen-frame"><main class="screen">
      <div class="filters-row toolbar"><input type="search" class="search"><select class="select-native"></select>
        <button class="select-btn">Tri</button><button class="select-btn filtering">Type</button><button class="toggle-btn">Plus</button></div>
      <div class="modes-row toolbar"><button class="toggle-btn" aria-pressed="true">Vue</button><button class="select-btn">Formes</button></div>
      <div class="bulk-bar"><span class="bulk-label">1281</span><button class="bulk-btn">Tout coché</button></div>
      <div id="list" class="grid"><div class="gen-header">Kanto</div>
        <div class="card is-owned"><div class="card-sprite"><img alt=""></div><span class="card-id">#1</span>
          <span class="card-other-flag on">✨</span><p class="card-name">Bulbizarre</p>
          <div class="card-actions"><label class="chip-check checked"><input type="checkbox"></label></div></div>
      </div></main></div></div>`;
    const flous = [];
    for (const fenetre of [{ largeur: 1100, hauteur: 800 }, { largeur: 880, hauteur: 620 }, { largeur: 1100, hauteur: 520 }]) {
      for (const theme of ['light', 'dark']) {
        const p = page(corps, { ...fenetre, theme });
        for (const el of p.document.querySelectorAll('.screen *')) {
          const ombre = p.document.defaultView.getComputedStyle(el).boxShadow;
          if (!ombre || ombre === 'none') continue;
          // Each layer's lengths are its offsets, then its blur.
          for (const couche of ombre.split(/,(?![^(]*\))/)) {
            const longueurs = couche.replace(/\w+\([^)]*\)/g, '').match(/-?[\d.]+(?:px)?(?=\s|$)/g) || [];
            if (parseFloat(longueurs[2] || '0') !== 0) flous.push(`${fenetre.largeur}×${fenetre.hauteur} ${theme} .${el.className.split(' ')[0]}: ${couche.trim()}`);
          }
        }
      }
    }
    assert.deepStrictEqual(flous, []);
  });

  test('messages show one column at a time at 760 px and below, and the back arrow only there', () => {
    const corps = `<div class="msg-page fil-ouvert"><div class="msg-cote"></div>
      <div class="msg-vue"><button class="msg-retour" id="msgRetour">←</button></div></div>`;
    const etroit = page(corps, { largeur: 760 });
    assert.strictEqual(etroit.style('.msg-cote').display, 'none');
    assert.strictEqual(etroit.style('.msg-vue').display, 'flex');
    assert.notStrictEqual(etroit.style('.msg-retour').display, 'none');
    const large = page(corps, { largeur: 761 });
    assert.strictEqual(large.style('.msg-cote').display, 'flex');
    assert.strictEqual(large.style('.msg-retour').display, 'none');
  });

  test('reduced motion stops every animation, the update bar included', () => {
    const corps = '<main class="screen screen-boot"></main><div class="maj-jauge indeterminee"><i></i></div>';
    const p = page(corps, { moinsDeMouvement: true });
    assert.strictEqual(p.style('.screen').animation, 'none');
    assert.strictEqual(p.style('.maj-jauge i').animation, 'none');
    assert.strictEqual(p.style('.maj-jauge i').opacity, '0.5');
    assert.notStrictEqual(page(corps).style('.screen').animation, 'none');
  });
});

// ---------------------------------------------------------------------------
// Pictures and fonts, as the page names them.

const LOGOS = [
  'cobblemon', 'cristal', 'diamant-etincelant-perle-scintillante', 'diamant-perle', 'ecarlate-violet', 'emeraude',
  'epee-bouclier', 'heartgold-soulsilver', 'home', 'jaune', 'legendes-arceus', 'legendes-z-a', 'lets-go-pikachu-evoli',
  'noire-2-blanche-2', 'noire-blanche', 'or-argent', 'platine', 'rouge-bleu', 'rouge-feu-vert-feuille',
  'rubis-omega-saphir-alpha', 'rubis-saphir', 'soleil-lune', 'ultra-soleil-ultra-lune', 'x-y',
];
const TYPES = [
  'acier', 'combat', 'dragon', 'eau', 'electrik', 'fee', 'feu', 'glace', 'insecte', 'normal', 'plante', 'poison',
  'psy', 'roche', 'sol', 'spectre', 'tenebres', 'vol',
];
const SIGNATURE_PNG = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function taillePng(octets, nom) {
  assert.ok(octets.subarray(0, 8).equals(SIGNATURE_PNG), `${nom} : pas un PNG`);
  assert.strictEqual(octets.toString('latin1', 12, 16), 'IHDR', nom);
  // The image data must inflate: a truncated file fails here.
  const idat = [];
  for (let i = 8; i < octets.length;) {
    const longueur = octets.readUInt32BE(i);
    if (octets.toString('latin1', i + 4, i + 8) === 'IDAT') idat.push(octets.subarray(i + 8, i + 8 + longueur));
    i += 12 + longueur;
  }
  zlib.inflateSync(Buffer.concat(idat));
  return [octets.readUInt32BE(16), octets.readUInt32BE(20)];
}

describe('page pictures and fonts', () => {
  test('each folder holds exactly the named images, at their drawn size', () => {
    for (const [dossier, noms, taille] of [['logos', LOGOS, [698, 156]], ['types', TYPES, [200, 44]]]) {
      assert.deepStrictEqual(fs.readdirSync(path.join(PAGE, dossier)).sort(), noms.map((n) => `${n}.png`).sort(), dossier);
      for (const n of noms) {
        const fichier = `${dossier}/${n}.png`;
        assert.deepStrictEqual(taillePng(fs.readFileSync(path.join(PAGE, fichier)), fichier), taille, fichier);
      }
    }
  });

  test('every font face points at a WOFF2 file of the fonts folder', () => {
    const faces = [...lire('polices.css').matchAll(/url\("\.\.\/polices\/([^"]+)"\)/g)].map((m) => m[1]);
    assert.deepStrictEqual(faces.sort(), ['JetBrainsMono.woff2', 'Outfit.woff2', 'PressStart2P.woff2']);
    assert.deepStrictEqual(fs.readdirSync(path.join(PAGE, 'polices')).sort(), faces);
    for (const f of faces) {
      const octets = fs.readFileSync(path.join(PAGE, 'polices', f));
      assert.strictEqual(octets.toString('latin1', 0, 4), 'wOF2', f);
      assert.strictEqual(octets.readUInt32BE(8), octets.length, `${f} : longueur d'en-tête`);
    }
  });

  test('the packaging icons are square PNGs, the icon group holds seven sizes up to 256', () => {
    const dossier = path.join(RACINE, 'core', 'icons');
    for (const [nom, cote] of [['32x32.png', 32], ['128x128.png', 128], ['128x128@2x.png', 256]]) {
      assert.deepStrictEqual(taillePng(fs.readFileSync(path.join(dossier, nom)), nom), [cote, cote]);
    }
    const ico = fs.readFileSync(path.join(dossier, 'icon.ico'));
    assert.deepStrictEqual([ico.readUInt16LE(0), ico.readUInt16LE(2)], [0, 1]);
    const cotes = [];
    for (let i = 0; i < ico.readUInt16LE(4); i++) {
      const e = 6 + 16 * i;
      const png = ico.subarray(ico.readUInt32LE(e + 12), ico.readUInt32LE(e + 12) + ico.readUInt32LE(e + 8));
      const [l, h] = taillePng(png, `icon.ico #${i}`);
      assert.strictEqual(l, h);
      assert.strictEqual(ico[e] || 256, l, `entrée ${i}`);
      assert.strictEqual(ico.readUInt16LE(e + 6), 32, 'bits par pixel');
      cotes.push(l);
    }
    assert.deepStrictEqual(cotes, [16, 24, 32, 48, 64, 128, 256]);
  });
});
