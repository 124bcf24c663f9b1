'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { JSDOM } = require('jsdom');
const { lirePage, PAGE } = require('./harness');

// The fixed load order of the page's scripts; a script not yet written is
// simply absent from the document, the others keep this order.
const ORDRE_SCRIPTS = [
  'donnees', 'donnees-embarquees', 'donnees-cadeaux', 'donnees-verrous', 'cache', 'noyau', 'icones',
  'confirmer', 'maj', 'nouveautes', 'lexique', 'serveur', 'formes', 'accueil', 'dex', 'fiche', 'grille',
  'objectifs', 'capture', 'rarete', 'lieux', 'filtres', 'pixelmonworld', 'admin', 'chasse', 'calculateur',
  'verrous', 'cadeaux', 'combat', 'strategie', 'reproduction', 'transferts', 'partage', 'menus', 'compte',
  'lien', 'amis', 'troc', 'messagerie', 'tableaux', 'notifs', 'photos', 'defi', 'recherches', 'blocages',
  'rangement', 'retrospective', 'succes', 'carte', 'depart', 'donnees-perso', 'parties', 'obtenir',
  'presence', 'minecraft', 'app', 'selecteur-couleur', 'apparence',
];
// Loaded on demand by the sheet module, never by the document.
const A_LA_DEMANDE = ['donnees-fiches', 'donnees-lieux', 'donnees-cobblemon', 'donnees-attaques', 'donnees-descriptions'];

const OVERLAYS = [
  'succesOverlay', 'departOverlay', 'echangeOverlay', 'lienOverlay', 'blocagesOverlay', 'murOverlay',
  'defisOverlay', 'photoOverlay', 'cadeauOverlay', 'lexiqueOverlay', 'nouveautesOverlay', 'chasseOverlay',
  'calcOverlay', 'comparerOverlay', 'profilOverlay', 'jeuOverlay', 'confirmOverlay', 'majOverlay',
  'captureOverlay', 'previewOverlay', 'authOverlay',
];

const PAGES = [
  'home', 'dex', 'jeux', 'chasse', 'cadeaux', 'verrous', 'transferts', 'obtenir', 'profil', 'parametres',
  'lieux', 'pixelmonworld', 'pw-lieux', 'admin', 'amis', 'galerie', 'releve', 'messages', 'dresseurs',
  'strategie', 'reproduction',
];

const document = new JSDOM(lirePage('index.html')).window.document;
const nomScript = (s) => s.getAttribute('src').replace(/^js\//, '').replace(/\.js$/, '');

// The policy lets no inline script run: every script must be a file of the page.
test('the document has no inline script and names only files of the page', () => {
  for (const script of document.querySelectorAll('script')) {
    assert.ok(script.getAttribute('src'), `inline script: ${script.textContent.slice(0, 60)}`);
    assert.ok(!script.hasAttribute('type') || script.type === 'text/javascript', 'classic scripts only');
  }
  const adresses = [...document.querySelectorAll('script[src], link[rel=stylesheet]')]
    .map((e) => e.getAttribute('src') ?? e.getAttribute('href'));
  for (const adresse of adresses) {
    assert.ok(!/^[a-z]+:/i.test(adresse), `outside address: ${adresse}`);
    assert.ok(fs.existsSync(path.join(PAGE, adresse)), `missing file: ${adresse}`);
  }
  assert.ok(!/\son[a-z]+=/i.test(lirePage('index.html')), 'inline event handler attribute');
  for (const el of document.querySelectorAll('[style]')) {
    assert.strictEqual(el.getAttribute('style'), 'display:none;', `inline style on #${el.id}`);
  }
});

test('every id occurs once', () => {
  const vus = new Map();
  for (const el of document.querySelectorAll('[id]')) vus.set(el.id, (vus.get(el.id) ?? 0) + 1);
  const doubles = [...vus].filter(([, n]) => n > 1).map(([id]) => id);
  assert.deepStrictEqual(doubles, []);
});

test('the scripts come last, in the fixed order, and every page script is listed', () => {
  const scripts = [...document.querySelectorAll('script')];
  const noms = scripts.map(nomScript);
  for (const nom of noms) assert.ok(ORDRE_SCRIPTS.includes(nom), `script outside the order: ${nom}`);
  const rangs = noms.map((n) => ORDRE_SCRIPTS.indexOf(n));
  assert.deepStrictEqual(rangs, [...rangs].sort((a, b) => a - b), `order: ${noms.join(', ')}`);
  assert.strictEqual(new Set(noms).size, noms.length, 'a script is listed twice');
  for (const s of scripts) assert.strictEqual(s.parentElement, document.body);
  const dernier = [...document.body.children].filter((e) => e.tagName !== 'SCRIPT').pop();
  assert.ok(
    scripts.every((s) => dernier.compareDocumentPosition(s) & 4),
    'the scripts are the last elements of the body',
  );
  const fichiers = fs.readdirSync(path.join(PAGE, 'js')).filter((f) => f.endsWith('.js')).map((f) => f.slice(0, -3));
  for (const f of fichiers) {
    if (A_LA_DEMANDE.includes(f)) assert.ok(!noms.includes(f), `${f} is loaded on demand only`);
    else assert.ok(noms.includes(f), `js/${f}.js is not in the document`);
  }
});

test('the seven style sheets are linked in order', () => {
  const feuilles = [...document.querySelectorAll('link[rel=stylesheet]')].map((l) => l.getAttribute('href'));
  assert.deepStrictEqual(feuilles, [
    'css/polices.css', 'css/base.css', 'css/accueil.css', 'css/dex.css', 'css/fiche.css', 'css/compte.css',
    'css/strategie.css',
  ]);
  assert.strictEqual(document.documentElement.lang, 'fr');
  assert.strictEqual(document.documentElement.dataset.theme, 'dark');
});

test('the overlays follow the frame in their stacking order, hidden and labelled', () => {
  const cadre = document.body.firstElementChild;
  assert.ok(cadre.classList.contains('dex'));
  const overlays = [...document.querySelectorAll('.modal-overlay')];
  assert.deepStrictEqual(overlays.map((o) => o.id), OVERLAYS);
  for (const o of overlays) {
    assert.strictEqual(o.parentElement, document.body, o.id);
    assert.strictEqual(o.getAttribute('style'), 'display:none;', o.id);
    assert.strictEqual(o.getAttribute('role'), 'dialog', o.id);
    assert.strictEqual(o.getAttribute('aria-modal'), 'true', o.id);
    const titre = o.getAttribute('aria-labelledby');
    assert.ok(titre ? o.querySelector(`#${titre}`) : o.getAttribute('aria-label'), `${o.id} has no label`);
    assert.ok(o.querySelector(':scope > .modal-card, :scope > .preview-card'), `${o.id} has no card`);
  }
  const fichier = document.getElementById('photoFichier');
  assert.strictEqual(fichier.previousElementSibling.id, 'defisOverlay');
  assert.strictEqual(fichier.nextElementSibling.id, 'photoOverlay');
  for (const croix of document.querySelectorAll('.modal-overlay button')) {
    if (croix.textContent.trim() !== '✕') continue;
    assert.strictEqual(croix.getAttribute('aria-label'), 'Fermer', croix.id);
  }
});

test('at load the home page is the one page shown and the session controls wait', () => {
  const sections = [...document.querySelectorAll('section.page')];
  assert.deepStrictEqual(sections.map((s) => s.id), PAGES.map((p) => `page-${p}`));
  assert.deepStrictEqual(sections.filter((s) => s.classList.contains('active')).map((s) => s.id), ['page-home']);
  for (const s of sections) assert.ok(s.closest('.screen.screen-boot'), s.id);

  const onglets = [...document.querySelectorAll('#pageNav .page-tab')];
  assert.strictEqual(onglets.length, 12);
  assert.deepStrictEqual(onglets.filter((o) => o.hidden).map((o) => o.dataset.page), ['serveurs', 'admin']);
  const actif = onglets.filter((o) => o.classList.contains('active'));
  assert.deepStrictEqual(actif.map((o) => [o.dataset.page, o.getAttribute('aria-current')]), [['home', 'page']]);

  assert.ok(document.getElementById('btnConnexion').hidden);
  assert.ok(document.getElementById('compteMenu').hidden);
  for (const [id, texte] of [
    ['homePlayer', 'Dresseur'], ['homeSummary', 'Chargement du Pokédex national…'],
    ['readout-left', 'Chargement du Pokédex national…'], ['homeGens', 'Chargement…'],
    ['state-msg', 'Connexion au PokéAPI…'], ['caughtCount', '0'], ['gaugeValue', '0%'],
  ]) assert.strictEqual(document.getElementById(id).textContent, texte, id);
  for (const id of ['homeGaugeNormal', 'homeGaugeShiny', 'gaugeFill', 'pwJauge']) {
    const cercle = document.getElementById(id);
    assert.strictEqual(cercle.getAttribute('stroke-dasharray'), '194.8', id);
    assert.strictEqual(cercle.getAttribute('stroke-dashoffset'), '194.8', id);
    assert.strictEqual(cercle.getAttribute('r'), '31', id);
  }
});

test('the sub-bars mark their own page and the selects carry their fixed options', () => {
  for (const [page, bouton] of [
    ['strategie', 'strategie'], ['reproduction', 'reproduction'], ['transferts', 'transferts'],
    ['obtenir', 'obtenir'], ['pixelmonworld', 'pixelmonworld'], ['pw-lieux', 'pwlieux'],
  ]) {
    const actifs = document.querySelectorAll(`#page-${page} .outils-nav .outils-onglet.active`);
    assert.deepStrictEqual([...actifs].map((b) => b.dataset.outils), [bouton], page);
  }
  const valeurs = (id) => [...document.getElementById(id).options].map((o) => o.value);
  assert.deepStrictEqual(valeurs('sort'), ['game', 'id', 'gen', 'name', 'rarete']);
  assert.deepStrictEqual(valeurs('genFilter'), ['all', '1', '2', '3', '4', '5', '6', '7', '8', '9']);
  assert.strictEqual(document.getElementById('niveauFormes').value, '3');
  assert.deepStrictEqual(valeurs('profilPageMode'), valeurs('profilNouveauMode'));
  assert.deepStrictEqual(valeurs('amisNotif'), ['tout', 'chromatiques', 'rien']);
  for (const [id, n] of [['profilPageNom', 40], ['identitePhrase', 120], ['amisQ', 12], ['trocMot', 280], ['msgTexte', 1000]]) {
    assert.strictEqual(document.getElementById(id).maxLength, n, id);
  }
  assert.strictEqual(document.getElementById('photoFichier').accept, 'image/jpeg,image/png,image/webp');
});

// Every element a script looks up by a literal id must be in the document.
test('every id that a page script looks up exists', () => {
  const manquants = [];
  for (const f of fs.readdirSync(path.join(PAGE, 'js')).filter((n) => n.endsWith('.js'))) {
    const source = fs.readFileSync(path.join(PAGE, 'js', f), 'utf8');
    for (const [, id] of source.matchAll(/getElementById\(\s*['"]([^'"]+)['"]\s*\)/g)) {
      if (!document.getElementById(id)) manquants.push(`${f}: ${id}`);
    }
  }
  assert.deepStrictEqual(manquants, []);
});
