'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { chargerPage, scriptsDeLaPage, PAGE } = require('./harness');

const JOUR = 86400000;
const SCRIPTS = scriptsDeLaPage(['donnees', 'noyau']);

// Values of the page's realm, brought back as plain values of this one.
const valeur = (p, code) => JSON.parse(p.evaluer(`JSON.stringify(${code})`));

function page(options = {}) {
  return chargerPage({ html: 'page', scripts: SCRIPTS, ...options });
}

test('every constant of the element registry is bound to its element', () => {
  const p = page();
  const source = fs.readFileSync(path.join(PAGE, 'js', 'noyau.js'), 'utf8');
  const liaisons = [...source.matchAll(/^const (\w+) = document\.getElementById\('([^']+)'\);$/gm)];
  assert.strictEqual(liaisons.length, 212);
  for (const [, nom, id] of liaisons) {
    assert.strictEqual(p.evaluer(`${nom} && ${nom}.id`), id, nom);
  }
  p.fermer();
});

test('annoncer adds a new block to the one live region each time, the same text too', () => {
  const p = page();
  const region = p.document.getElementById('annonce');
  assert.strictEqual(region.getAttribute('role'), 'status');
  const dits = [];
  let avant = null;
  for (const texte of ['12 Pokémon trouvés.', '12 Pokémon trouvés.', 'Pikachu : 3 rencontres.']) {
    p.window.annoncer(texte);
    const [ligne, ...reste] = region.children;
    assert.deepStrictEqual([ligne.tagName, reste.length], ['DIV', 0]);
    assert.notStrictEqual(ligne, avant, 'a node of its own');
    avant = ligne;
    dits.push(region.textContent);
  }
  assert.deepStrictEqual(dits, ['12 Pokémon trouvés.', '12 Pokémon trouvés.', 'Pikachu : 3 rencontres.']);
  // Without the region (a page that lacks it), nothing breaks.
  region.remove();
  p.window.annoncer('rien');
  p.fermer();
});

test('direEtat writes a result in its line, of one kind at a time, and says it once through the region', () => {
  const p = page();
  const region = p.document.getElementById('annonce');
  const ligne = p.document.getElementById('trocEtat');
  const tons = () => [...ligne.classList].filter((c) => c.startsWith('ton-'));
  for (const [texte, genre, attendu, dit] of [
    ['Envoi…', '', [], 'Envoi…'],
    ['Demande envoyée.', 'succes', ['ton-succes'], 'Demande envoyée.'],
    ['Tes derniers changements n’ont pas pu partir.', 'avertissement', ['ton-avertissement'], 'Tes derniers changements n’ont pas pu partir.'],
    ['API injoignable. Vérifie ta connexion.', 'erreur', ['ton-erreur'], 'API injoignable. Vérifie ta connexion.'],
    ['Tu suis déjà Ondine.', 'info', ['ton-info'], 'Tu suis déjà Ondine.'],
    // Emptied: no kind left, nothing said (the region keeps what it last said).
    ['', 'succes', [], 'Tu suis déjà Ondine.'],
  ]) {
    p.window.direEtat(ligne, texte, genre);
    assert.deepStrictEqual([ligne.textContent, tons(), region.textContent, region.children.length], [texte, attendu, dit, 1], texte);
  }
  p.window.direEtat(null, 'rien');
  p.fermer();
});

test('depuisQuand counts whole days, then months of thirty days', () => {
  const p = page();
  const il = (jours) => new Date(Date.now() - jours * JOUR - 60000).toISOString();
  for (const [date, attendu] of [
    [il(0), "aujourd'hui"],
    [new Date(Date.now() + 5 * JOUR).toISOString(), "aujourd'hui"],
    [il(1), 'hier'],
    [il(2), 'il y a 2 jours'],
    [il(30), 'il y a 30 jours'],
    [il(31), 'il y a 1 mois'],
    [il(400), 'il y a 13 mois'],
    ['pas une date', ''],
    ['', ''],
  ]) {
    assert.strictEqual(p.window.depuisQuand(date), attendu, date);
  }
  p.fermer();
});

test('ids, generations and capitals', () => {
  const p = page();
  const w = p.window;
  for (const [url, id] of [
    ['https://pokeapi.co/api/v2/pokemon/25/', 25],
    ['https://pokeapi.co/api/v2/pokemon/10034', 10034],
    ['https://pokeapi.co/api/v2/pokemon/pikachu/', NaN],
  ]) assert.ok(Object.is(w.extractId(url), id), url);
  for (const [espece, gen] of [[1, 1], [151, 1], [152, 2], [493, 4], [906, 9], [1025, 9], [0, 0], [1026, 0]]) {
    assert.strictEqual(w.getGeneration(espece), gen, String(espece));
  }
  assert.strictEqual(w.titleCase('évoli'), 'Évoli');
  assert.strictEqual(w.titleCase('mr mime'), 'Mr mime');
  p.fermer();
});

test('battle-simulator slugs', () => {
  const p = page();
  for (const [nom, slug] of [
    ['charizard-mega-x', 'charizard-megax'],
    ['charizard-mega-y', 'charizard-megay'],
    ['meowstic-female', 'meowstic-f'],
    ['mr-mime-galar', 'mrmime-galar'],
    ['iron-valiant', 'ironvaliant'],
    ['pikachu', 'pikachu'],
  ]) assert.strictEqual(p.window.toShowdownSlug(nom), slug, nom);
  for (const [nom, candidats] of [
    ['alcremie-caramel-swirl', ['alcremie-caramelswirl', 'alcremie-caramel', 'alcremie']],
    ['vivillon-icy-snow', ['vivillon-icysnow', 'vivillon-icy', 'vivillon']],
    ['mr-mime-galar', ['mrmime-galar', 'mrmime']],
    ['pikachu', ['pikachu']],
  ]) assert.deepStrictEqual(valeur(p, `showdownFormCandidates(${JSON.stringify(nom)})`), candidats, nom);
  p.fermer();
});

test('image addresses', () => {
  const p = page();
  const w = p.window;
  for (const [appel, adresse] of [
    [() => w.localSpriteUrl('pikachu', false), 'Sprites/pikachu.png'],
    [() => w.localSpriteUrl('pikachu', true), 'Sprites/shiny/pikachu.png'],
    [() => w.pokeosHomeUrl(25, true), 'https://s3.pokeos.com/pokeos-uploads/assets/pokemon/home/render/shiny/25.png?v=3'],
    [() => w.homeAnimeUrl(25, false), 'https://s3.pokeos.com/pokeos-uploads/assets/pokemon/home/animated/25.gif'],
    [
      () => w.officialArtworkUrl(25, true),
      'https://raw.githubusercontent.com/PokeAPI/sprites/master/sprites/pokemon/other/official-artwork/shiny/25.png',
    ],
    [() => w.showdownSpriteUrl('pikachu', false), 'https://play.pokemonshowdown.com/sprites/home/pikachu.png'],
    [() => w.showdownSpriteUrl('pikachu', true), 'https://play.pokemonshowdown.com/sprites/home-shiny/pikachu.png'],
    [() => w.spriteAnimeUrl('pikachu', true), 'https://play.pokemonshowdown.com/sprites/ani-shiny/pikachu.gif'],
    [() => w.spriteEpoqueUrl('jaune', 'pikachu', true), 'https://play.pokemonshowdown.com/sprites/gen1/pikachu.png'],
    [() => w.spriteEpoqueUrl('cristal', 'pikachu', true), 'https://play.pokemonshowdown.com/sprites/gen2-shiny/pikachu.png'],
    [() => w.spriteEpoqueUrl('frlg', 'pikachu', false), 'https://play.pokemonshowdown.com/sprites/gen3frlg/pikachu.png'],
    [() => w.spriteEpoqueUrl('xy', 'pikachu', false), null],
    [() => w.spriteEpoqueUrl('constructor', 'pikachu', false), null],
  ]) assert.strictEqual(appel(), adresse);
  assert.deepStrictEqual(valeur(p, "spritesDuJeu('rby')"), { normal: 'gen1rb', shiny: null });
  assert.strictEqual(w.spritesDuJeu('ecarlate-violet'), null);
  p.fermer();
});

test('names follow the names language, French when the English name is missing', () => {
  const p = page();
  const dracaufeu = { display: 'Dracaufeu', displayEn: 'Charizard' };
  const ancien = { display: 'Bulbizarre' };
  assert.strictEqual(p.window.nomAffiche(dracaufeu), 'Dracaufeu');
  p.evaluer("langueNoms = 'en'");
  assert.strictEqual(p.window.nomAffiche(dracaufeu), 'Charizard');
  assert.strictEqual(p.window.nomAffiche(ancien), 'Bulbizarre');
  assert.strictEqual(p.window.exigeCompte('cocher une capture'), true);
  assert.ok(Math.abs(p.evaluer('GAUGE_CIRCUMFERENCE') - 194.78) < 0.01);
  p.fermer();
});

test('the save copy survives a refused storage: null on reading, a logged error on writing', async () => {
  const erreurs = [];
  const refus = new Error('QuotaExceededError');
  const p = page({
    avant(w) {
      Object.defineProperty(w, 'localStorage', {
        configurable: true,
        value: { getItem() { throw refus; }, setItem() { throw refus; } },
      });
      w.console.error = (...args) => erreurs.push(args);
    },
  });
  assert.strictEqual(await p.window.storageGet('living-dex-progress'), null);
  assert.strictEqual(await p.window.storageSet('living-dex-progress', '{}'), false);
  assert.deepStrictEqual(erreurs, [['Erreur de sauvegarde locale :', refus]]);
  p.fermer();

  const q = page({ stockage: { 'living-dex-progress': '{"player":"Sacha"}' } });
  assert.strictEqual(await q.window.storageGet('living-dex-progress'), '{"player":"Sacha"}');
  assert.strictEqual(await q.window.storageSet('cle', 'valeur'), true);
  assert.strictEqual(q.window.localStorage.getItem('cle'), 'valeur');
  q.fermer();
});

// Images do not load under jsdom: the test plays each load and error itself.
test('the image chain: local files until eight misses, then the HOME render, artwork and sprite', () => {
  const p = page();
  const { document } = p;
  const pikachu = { id: 25, speciesId: 25, name: 'pikachu' };
  const chaine = (entry) => valeur(p, `adressesImage(${JSON.stringify(entry)}, false)`).map((a) => a.src);
  assert.deepStrictEqual(chaine(pikachu), [
    'Sprites/pikachu.png',
    'https://s3.pokeos.com/pokeos-uploads/assets/pokemon/home/render/25.png?v=3',
    'https://raw.githubusercontent.com/PokeAPI/sprites/master/sprites/pokemon/other/official-artwork/25.png',
    'https://play.pokemonshowdown.com/sprites/home/pikachu.png',
  ]);
  const forme = { id: 869, speciesId: 869, name: 'alcremie-caramel-swirl', spriteOnly: true };
  assert.deepStrictEqual(chaine(forme).slice(1), [
    'https://play.pokemonshowdown.com/sprites/home/alcremie-caramelswirl.png',
    'https://play.pokemonshowdown.com/sprites/home/alcremie-caramel.png',
    'https://play.pokemonshowdown.com/sprites/home/alcremie.png',
  ]);

  // A whole batch takes its first address before any error comes back.
  const images = [];
  for (let i = 0; i < 10; i += 1) {
    const img = document.createElement('img');
    p.window.suivreChaine(img, p.window.adressesImage(pikachu, false));
    images.push(img);
  }
  assert.ok(images.every((img) => img.getAttribute('src') === 'Sprites/pikachu.png'));
  for (const img of images) img.dispatchEvent(new p.window.Event('error'));
  assert.strictEqual(images[0].getAttribute('src'), chaine(pikachu)[0]);
  assert.strictEqual(p.window.spritesLocauxPossibles(), false);
  assert.ok(!chaine(pikachu).includes('Sprites/pikachu.png'));

  // The rest of the chain, then the image is absent: hidden, its box kept.
  const img = images[0];
  for (let i = 0; i < 3; i += 1) img.dispatchEvent(new p.window.Event('error'));
  assert.deepStrictEqual([img.hidden, 'absente' in img.dataset], [false, true]);
  p.fermer();

  const q = page();
  const trouve = q.document.createElement('img');
  q.window.suivreChaine(trouve, q.window.adressesImage(pikachu, true));
  trouve.dispatchEvent(new q.window.Event('load'));
  for (let i = 0; i < 20; i += 1) q.window.noterSpriteLocal(false);
  assert.strictEqual(q.window.spritesLocauxPossibles(), true, 'one find keeps the local step');
  assert.strictEqual(q.evaluer('adressesImage({id: 1, name: "bulbasaur"}, true)[0].src'), 'Sprites/shiny/bulbasaur.png');
  const vide = q.document.createElement('img');
  let epuise = null;
  q.window.suivreChaine(vide, ['a.png'], (i) => { epuise = i; });
  vide.dispatchEvent(new q.window.Event('error'));
  assert.strictEqual(epuise, vide);
  assert.strictEqual(vide.hidden, false, 'the caller chose what an exhausted image becomes');
  q.fermer();
});

test('a text its ellipsis cuts takes its whole text as tooltip while cut, and a title of its own stays', () => {
  const p = page();
  const { document, Event } = p.window;
  const coupe = (el, plein) => {
    el.style.textOverflow = 'ellipsis';
    Object.defineProperty(el, 'clientWidth', { configurable: true, value: 100 });
    Object.defineProperty(el, 'scrollWidth', { configurable: true, get: () => plein.largeur });
  };
  const boite = document.createElement('span');
  boite.innerHTML = '<b>📕 Pokédex — capturer chaque Pokémon</b>';
  const plein = { largeur: 160 };
  coupe(boite, plein);
  const sien = document.createElement('span');
  sien.title = 'Le sien';
  sien.textContent = 'Un texte long';
  coupe(sien, plein);
  document.body.append(boite, sien);
  const survoler = (el) => el.dispatchEvent(new Event('mouseover', { bubbles: true }));
  survoler(boite.firstChild);
  assert.strictEqual(boite.title, '📕 Pokédex — capturer chaque Pokémon');
  plein.largeur = 100;
  boite.dispatchEvent(new Event('focusin', { bubbles: true }));
  assert.strictEqual(boite.hasAttribute('title'), false, 'whole again, no tooltip');
  survoler(sien);
  assert.strictEqual(sien.title, 'Le sien');
  p.fermer();
});

test('a control at work keeps the focus and ignores clicks, Enter and Space until freed; made unavailable, it keeps the focus it holds', () => {
  const p = page({ scripts: scriptsDeLaPage(['donnees', 'noyau', 'menus']) });
  const { document, window } = p;
  const clics = [];
  const [b, c] = ['b', 'c'].map((id) => {
    const el = document.createElement('button');
    el.id = id;
    el.addEventListener('click', () => clics.push(id));
    document.body.append(el);
    return el;
  });
  const touche = (el, key) => !el.dispatchEvent(new window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
  const etat = (el) => [el.disabled, el.getAttribute('aria-disabled'), document.activeElement === el];

  b.focus();
  window.occuper(b);
  assert.deepStrictEqual(etat(b), [false, 'true', true]);
  b.click();
  assert.deepStrictEqual([clics, touche(b, 'Enter'), touche(b, ' '), touche(b, 'Tab')], [[], true, true, false]);
  assert.strictEqual(window.estOccupe(b), true);
  window.occuper(b, false);
  b.click();
  assert.deepStrictEqual([etat(b), clics, window.estOccupe(b)], [[false, null, true], ['b'], false]);

  // Unavailable: under the focus it stays a stop, deaf; elsewhere it is disabled. Freed, both come back.
  window.desactiver(b);
  window.desactiver(c);
  assert.deepStrictEqual([etat(b), etat(c)], [[false, 'true', true], [true, null, false]]);
  b.click();
  assert.deepStrictEqual(clics, ['b']);
  // At work then left unavailable (a sent trade clears its choice): it keeps the focus all along.
  window.desactiver(c, false);
  c.focus();
  window.occuper(c);
  window.desactiver(c);
  window.occuper(c, false);
  assert.deepStrictEqual(etat(c), [false, 'true', true]);
  for (const el of [b, c]) window.desactiver(el, false);
  assert.deepStrictEqual([etat(b).slice(0, 2), etat(c).slice(0, 2)], [[false, null], [false, null]]);
  window.occuper(null);

  // A select at work passes it to its menu's button, which neither opens nor loses the focus.
  const select = document.createElement('select');
  select.append(new window.Option('Un', '1'), new window.Option('Deux', '2'));
  document.body.append(select);
  window.enhanceSelect(select);
  const menu = select.closest('.select-wrap').querySelector('.select-btn');
  select.focus();
  assert.strictEqual(document.activeElement, menu, 'focusing the select reaches its menu');
  window.occuper(select);
  assert.deepStrictEqual([etat(menu), touche(menu, 'ArrowDown'), touche(menu, 'Enter')], [[false, 'true', true], true, true]);
  menu.click();
  assert.strictEqual(menu.getAttribute('aria-expanded'), 'false');
  window.occuper(select, false);
  assert.strictEqual(menu.hasAttribute('aria-disabled'), false);
  // A select disabled for good keeps its button disabled through the menus' redraws.
  select.disabled = true;
  window.syncSelects();
  assert.strictEqual(menu.disabled, true);
  p.fermer();
});

test('long work: shown past a second only, told once, a bar where the share is known, the latest on top, in the dialog on top', async () => {
  const { installerHorloge } = require('./horloge');
  let horloge;
  const p = page({ avant(window) { horloge = installerHorloge(window); } });
  const $ = (id) => p.document.getElementById(id);
  const vu = () => ({ cache: $('attente').hidden, texte: $('attenteTexte').textContent,
    mouvante: $('attenteJauge').classList.contains('indeterminee'), valeur: $('attenteJauge').getAttribute('aria-valuenow'),
    largeur: $('attenteJauge').firstElementChild.style.width, dit: $('annonce').textContent });

  // Over before its second: never shown, never told.
  const breve = p.window.suivreAttente('Bref…');
  await horloge.avancer(999);
  breve.finir();
  await horloge.avancer(5000);
  assert.deepStrictEqual([vu().cache, vu().dit], [true, '']);

  const lecture = p.window.suivreAttente('Lecture du fichier…');
  await horloge.avancer(1000);
  assert.deepStrictEqual(vu(), { cache: false, texte: 'Lecture du fichier…', mouvante: true, valeur: null, largeur: '', dit: 'Lecture du fichier…' });
  const dite = $('annonce').firstElementChild;
  lecture.avancer(0.4);
  lecture.dire('Lecture du fichier : 40 %');
  assert.deepStrictEqual(vu(), { cache: false, texte: 'Lecture du fichier : 40 %', mouvante: false, valeur: '40', largeur: '40%',
    dit: 'Lecture du fichier…' });
  assert.strictEqual($('annonce').firstElementChild, dite, 'told once, not at each step');

  // A second wait shows over the first, then gives it back.
  let finir;
  const envoi = p.window.pendantAttente('Envoi…', new Promise((r) => { finir = r; }));
  await horloge.avancer(1000);
  assert.deepStrictEqual([vu().texte, vu().dit], ['Envoi…', 'Envoi…']);
  finir(7);
  assert.strictEqual(await envoi, 7);
  assert.deepStrictEqual([vu().cache, vu().texte, vu().largeur], [false, 'Lecture du fichier : 40 %', '40%']);
  lecture.finir();
  assert.strictEqual(vu().cache, true);

  // Under a dialog: it stands in the dialog, its way out is a stop of the dialog's Tab cycle, and
  // pressing it hands the focus back to the dialog.
  const overlay = $('confirmOverlay');
  const fenetre = p.window.fenetreModale(overlay, { boutonFermer: $('confirmAnnuler') });
  fenetre.ouvrir();
  await horloge.avancer(10);
  const renonces = [];
  p.window.suivreAttente('Changement d’aventure…', { abandon: { libelle: 'Rester ici', action: () => renonces.push(1) } });
  await horloge.avancer(1000);
  assert.strictEqual($('attente').parentNode, overlay);
  assert.strictEqual($('attenteAbandon').textContent, 'Rester ici');
  $('attenteAbandon').focus();
  $('attenteAbandon').click();
  assert.deepStrictEqual([renonces, vu().cache], [[1], true]);
  assert.ok(overlay.contains(p.document.activeElement), 'the focus stays in the dialog');
  fenetre.fermer();
  p.fermer();
});
