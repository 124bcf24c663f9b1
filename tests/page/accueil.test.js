'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

const SCRIPTS = scriptsDeLaPage(
  ['donnees', 'cache', 'noyau', 'accueil'],
  { avant: { accueil: 'fixtures/collection-factice.js' } },
);

function entree(id, gen, extra = {}) {
  return { id, speciesId: id, name: `poke-${id}`, display: `Poké ${id}`, gen, ...extra };
}

function page(avant) {
  const p = chargerPage({
    html: 'page',
    scripts: SCRIPTS,
    avant(window) {
      window.crochets = [];
      // Every game's dex lists: the species 1 to 10.
      window.fetchDex = () => Promise.resolve(new Map(Array.from({ length: 10 }, (_, i) => [i + 1, i + 1])));
      if (avant) avant(window);
    },
  });
  const $ = (id) => p.document.getElementById(id);
  const cliquer = (el) => el.dispatchEvent(new p.window.MouseEvent('click', { bubbles: true }));
  return { ...p, $, cliquer };
}

test('the seeded hash and generator give the reference values', () => {
  const { evaluer } = page();
  assert.strictEqual(evaluer('hachage("2026-09-27|rby")'), 3982763764);
  assert.strictEqual(evaluer('semeur(1)()'), 0.6270739405881613);
  assert.strictEqual(evaluer('hachage("")'), 2166136261);
  // The same seed always draws the same sequence.
  assert.deepStrictEqual(evaluer('(() => { const a = semeur(7), b = semeur(7); return [a(), a()].join() === [b(), b()].join(); })()'), true);
});

test('the progress label follows total, normal and completion', () => {
  const { evaluer } = page();
  const cas = [
    [{ total: 0, normal: 0, shiny: 0 }, 'Pokédex non chargé', 'attente'],
    [{ total: 10, normal: 0, shiny: 3 }, 'Non commencé', 'zero'],
    [{ total: 10, normal: 10, shiny: 0 }, 'Complet', 'complet'],
    [{ total: 10, normal: 4, shiny: 0 }, 'En cours', 'encours'],
  ];
  for (const [a, texte, classe] of cas) {
    assert.deepStrictEqual({ ...evaluer(`etiquetteAvancement(${JSON.stringify(a)})`) }, { texte, classe }, JSON.stringify(a));
  }
});

test('each page lights its tab and its sub-bar copies, and runs its hooks in order', () => {
  const { $, evaluer, document, window } = page((w) => {
    for (const nom of ['chargerAmis', 'chargerTroc', 'chargerQuiA', 'dessinerVerrousPage', 'chargerParametres',
      'chargerMinecraftParametres', 'fermerMessagerie']) {
      w[nom] = () => w.crochets.push(nom);
    }
  });
  const onglet = () => [...document.querySelectorAll('.page-tab.active')].map((b) => b.dataset.page);
  const cas = [
    ['amis', 'page-amis', ['amis'], ['fermerMessagerie', 'chargerAmis', 'chargerTroc', 'chargerQuiA']],
    ['verrous', 'page-verrous', ['chasse'], ['fermerMessagerie', 'dessinerVerrousPage']],
    ['parametres', 'page-parametres', [], ['fermerMessagerie', 'chargerParametres', 'chargerMinecraftParametres']],
    ['galerie', 'page-galerie', [], ['fermerMessagerie']],
    ['messages', 'page-messages', ['messages'], []],
    ['outils', 'page-strategie', ['outils'], ['fermerMessagerie']],
    ['transferts', 'page-transferts', ['outils'], ['fermerMessagerie']],
    ['serveurs', 'page-pixelmonworld', ['serveurs'], ['fermerMessagerie']],
    ['pwlieux', 'page-pw-lieux', ['serveurs'], ['fermerMessagerie']],
  ];
  for (const [nom, section, allumes, crochets] of cas) {
    window.crochets.length = 0;
    evaluer(`showPage(${JSON.stringify(nom)})`);
    assert.deepStrictEqual([...document.querySelectorAll('.page.active')].map((s) => s.id), [section], nom);
    assert.deepStrictEqual(onglet(), allumes, nom);
    assert.deepStrictEqual([...window.crochets], crochets, nom);
    const lit = document.querySelector('.page-tab[aria-current]');
    assert.strictEqual(lit ? lit.dataset.page : undefined, allumes[0], nom);
  }
  evaluer("showPage('transferts')");
  const copies = [...document.querySelectorAll('.outils-onglet[data-outils="transferts"]')];
  assert.strictEqual(copies.length, 4);
  assert.ok(copies.every((b) => b.classList.contains('active')));
  assert.strictEqual(document.querySelectorAll('.outils-onglet[data-outils="strategie"].active').length, 0);
  assert.strictEqual(evaluer('currentPage'), 'transferts');
  // Clicks go through the global, so a wrapper sees them.
  evaluer("window.vus = []; const avantWrap = showPage; showPage = (n) => { window.vus.push(n); avantWrap(n); };");
  window.document.querySelector('.page-tab[data-page="lieux"]').click();
  document.querySelector('#page-strategie .outils-onglet[data-outils="obtenir"]').click();
  $('pwVueJoueur').click();
  assert.deepStrictEqual([...window.vus], ['lieux', 'obtenir']);
});

test('a control that leaves with its page hands the focus to the same tab, else to the new page', () => {
  const { $, evaluer, document, cliquer } = page();
  const tab = (page, outil) => document.querySelector(`#page-${page} .outils-onglet[data-outils="${outil}"]`);
  evaluer("showPage('strategie')");
  tab('strategie', 'transferts').focus();
  cliquer(tab('strategie', 'transferts'));
  assert.strictEqual(document.activeElement, tab('transferts', 'transferts'), 'the same tab in the new row');
  assert.strictEqual(document.activeElement.getAttribute('aria-selected'), 'true');
  assert.strictEqual(tab('transferts', 'strategie').getAttribute('aria-selected'), 'false');

  tab('transferts', 'obtenir').focus();
  evaluer("showPage('dresseurs')");
  const titre = document.querySelector('#page-dresseurs h2');
  assert.strictEqual(document.activeElement, titre, 'the heading of the page shown');
  assert.strictEqual(titre.getAttribute('tabindex'), '-1');

  const nav = document.querySelector('.page-tab[data-page="lieux"]');
  nav.focus();
  cliquer(nav);
  assert.strictEqual(document.activeElement, nav, 'a control still shown keeps the focus');
  document.activeElement.blur();
  evaluer("showPage('chasse')");
  assert.strictEqual(document.activeElement, document.body, 'a page opened by the program takes no focus');
});

test('each row of tool and server tabs is one stop, walked with the arrows, Home and End; tab and page name each other', () => {
  const { evaluer, document, cliquer } = page();
  const touche = (key, extra = {}) => document.activeElement.dispatchEvent(
    new document.defaultView.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...extra }));
  const decrire = () => `${document.activeElement.closest('.page').id} ${document.activeElement.dataset.outils}`;
  const arrets = () => [...document.querySelectorAll('.page.active .outils-nav .outils-onglet')].filter((o) => o.tabIndex === 0);
  evaluer("showPage('strategie')");
  assert.deepStrictEqual(arrets().map((o) => o.dataset.outils), ['strategie'], 'the selected tab only');
  arrets()[0].focus();
  const vus = [];
  for (const [key, extra] of [['ArrowRight'], ['ArrowRight'], ['End'], ['ArrowRight'], ['ArrowLeft'], ['Home'], ['ArrowRight', { altKey: true }]]) {
    touche(key, extra);
    vus.push(`${key} → ${decrire()}`);
  }
  assert.deepStrictEqual(vus, [
    'ArrowRight → page-strategie reproduction', 'ArrowRight → page-strategie transferts', 'End → page-strategie obtenir',
    'ArrowRight → page-strategie strategie', 'ArrowLeft → page-strategie obtenir', 'Home → page-strategie strategie',
    'ArrowRight → page-strategie strategie',
  ], 'round the row and back; Alt+arrow is left to the program');
  assert.strictEqual(evaluer('currentPage'), 'strategie', 'a page waits for its tab to be pressed');
  touche('ArrowRight');
  cliquer(document.activeElement);
  assert.strictEqual(decrire(), 'page-reproduction reproduction', 'pressed, its page opens, the focus on its tab there');
  assert.deepStrictEqual(arrets().map((o) => o.dataset.outils), ['reproduction']);

  evaluer("showPage('pixelmonworld')");
  arrets()[0].focus();
  touche('ArrowLeft');
  assert.strictEqual(decrire(), 'page-pixelmonworld pwlieux', 'the server row wraps round too');

  for (const [page, section] of [['strategie', 'page-strategie'], ['obtenir', 'page-obtenir'], ['pwlieux', 'page-pw-lieux']]) {
    const panneau = document.getElementById(section);
    const onglet = document.getElementById(panneau.getAttribute('aria-labelledby'));
    assert.strictEqual(panneau.getAttribute('role'), 'tabpanel', page);
    assert.ok(panneau.contains(onglet) && onglet.dataset.outils === page, `${page}: labelled by the tab of its own row`);
    const vers = [...document.querySelectorAll(`.outils-onglet[data-outils="${page}"]`)];
    assert.ok(vers.length >= 2 && vers.every((o) => o.getAttribute('aria-controls') === section), `${page}: every copy of its tab names it`);
  }
});

test('the skip link and F6 reach the page and the navigation in one key; a dialog keeps F6', () => {
  const { $, evaluer, document, window, cliquer } = page();
  const f6 = (extra = {}) => {
    const e = new window.KeyboardEvent('keydown', { key: 'F6', code: 'F6', bubbles: true, cancelable: true, ...extra });
    (document.activeElement || document.body).dispatchEvent(e);
    return e.defaultPrevented;
  };
  const decrire = () => {
    const a = document.activeElement;
    return a === document.body ? 'body' : a.dataset.page || a.textContent.trim();
  };
  assert.strictEqual(document.querySelector('.dex > *'), $('allerAuContenu'), 'the first stop of the page');
  evaluer("showPage('strategie')");
  $('allerAuContenu').focus();
  cliquer($('allerAuContenu'));
  assert.strictEqual(decrire(), 'Stratégie', 'the skip link goes to the page\'s heading');

  const vus = [];
  for (const depuis of [() => $('search').focus(), () => document.activeElement.blur(), null, null]) {
    if (depuis) depuis();
    assert.ok(f6());
    vus.push(decrire());
  }
  assert.deepStrictEqual(vus, ['outils', 'outils', 'Stratégie', 'outils'],
    'from a field, from nowhere: the tab of the page shown; from the navigation, the page');
  evaluer("showPage('galerie')");
  document.activeElement.blur();
  f6();
  assert.strictEqual(decrire(), 'home', 'a page without a tab: the first tab');
  assert.strictEqual(f6({ ctrlKey: true }), false, 'Ctrl+F6 is not ours');

  const fenetre = evaluer("fenetreModale(document.getElementById('confirmOverlay'))");
  fenetre.ouvrir();
  $('confirmValider').focus();
  assert.strictEqual(f6(), false);
  assert.strictEqual(document.activeElement, $('confirmValider'), 'a dialog open keeps the focus');
});

test('a dex change resets search, filters and view; reopening the same dex keeps them', () => {
  const { $, evaluer } = page((w) => {
    w.setShinyView = (v) => w.crochets.push(`vue:${v}`);
    w.objectifAffiche = { id: 1 };
    w.majBarreObjectif = () => w.crochets.push('barre');
  });
  evaluer("showPage('national')");
  assert.deepStrictEqual([...evaluer('crochets')], ['barre', 'vue:false']);
  assert.strictEqual(evaluer('currentTab'), 'national');
  assert.strictEqual(evaluer('currentPage'), 'dex');
  assert.ok($('page-dex').classList.contains('active'));
  assert.strictEqual(document_tab($), 'jeux');
  $('search').value = 'pika';
  $('filter').value = 'caught';
  evaluer("crochets.length = 0; currentVariant = 'second'; showPage('national')");
  assert.strictEqual($('search').value, 'pika');
  assert.strictEqual($('filter').value, 'caught');
  assert.deepStrictEqual([...evaluer('crochets')], []);
  assert.strictEqual(evaluer('journalFactice').at(-1), 'scope:national:second');
  // Another game opens on its regional list; the same game keeps the second
  // list only when it has one.
  evaluer("currentVariant = 'second'; showPage('dp'); currentVariant = 'second'; showPage('dp')");
  assert.strictEqual(evaluer('currentVariant'), 'second');
  evaluer("showPage('rby'); currentVariant = 'second'; showPage('rby')");
  assert.strictEqual(evaluer('currentVariant'), 'regional');
  assert.strictEqual($('search').value, '');
  assert.strictEqual($('filter').value, 'all');
});

function document_tab($) {
  return $('pageNav').querySelector('.page-tab.active').dataset.page;
}

test('the home shortcuts apply their preset after the switch', () => {
  const { $, evaluer, cliquer, window } = page((w) => {
    w.setShinyView = (v) => w.crochets.push(`vue:${v}`);
  });
  cliquer(window.document.querySelector('[data-goto="hunt"]'));
  assert.strictEqual(evaluer('currentTab'), 'national');
  assert.deepStrictEqual([...evaluer('crochets')], ['vue:false', 'vue:true']);
  assert.strictEqual($('filter').value, 'normal-not-shiny');
  assert.strictEqual($('genFilter').value, 'all');
  assert.ok($('filter').classList.contains('filtering'));
  assert.ok(!$('genFilter').classList.contains('filtering'));
  evaluer("showPage('home'); crochets.length = 0; gotoDex('missing', 3)");
  assert.deepStrictEqual([...evaluer('crochets')], ['vue:false', 'vue:false']);
  assert.strictEqual($('filter').value, 'uncaught');
  assert.strictEqual($('genFilter').value, '3');
  assert.strictEqual(evaluer('journalFactice').at(-1), 'liste:true');
});

test('the games list has 24 cards, HOME right before Cobblemon, with each card\'s progress', async () => {
  const { $, evaluer, attendre } = page();
  evaluer(`allEntries = ${JSON.stringify([1, 2, 3, 4, 5, 6, 7, 8, 9, 10].map((i) => entree(i, 1)))};
    allEntries.push({ id: 10001, speciesId: 3, name: 'poke-3-mega', display: 'Méga', gen: 0 });
    bucketFor('rby').caught.add('poke-1'); bucketFor('rby').shiny.add('poke-1');
    for (let i = 1; i <= 10; i += 1) bucketFor('jaune').caught.add('poke-' + i);
    bucketFor('national').caught.add('poke-2');`);
  evaluer("showPage('jeux')");
  assert.strictEqual($('listeJeux').textContent, 'Chargement des Pokédex…');
  await attendre(20);
  const cartes = [...$('listeJeux').children];
  assert.strictEqual(cartes.length, 24);
  assert.ok($('listeJeux').classList.contains('jeux'), 'the cards sit in the grid, not in a chip row');
  const home = cartes.findIndex((c) => c.classList.contains('jeu-home'));
  assert.strictEqual(home, evaluer("GAMES.findIndex((g) => g.key === 'cobblemon')"));
  // One entry per species: the mega form does not count twice.
  assert.strictEqual(cartes[0].querySelector('.jeu-avancee').textContent, '1 / 10 ✨ 1');
  assert.ok(cartes[0].querySelector('.jeu-avancee').classList.contains('encours'));
  assert.ok(cartes[1].querySelector('.jeu-avancee').classList.contains('complet'));
  assert.strictEqual(cartes[home].querySelector('.jeu-avancee').textContent, '1 / 11');
  // The gauge's fill is the element the style sheet paints.
  assert.strictEqual(cartes[0].querySelector('.jeu-jauge > i').style.width, '10%');
  assert.strictEqual(cartes[1].querySelector('.jeu-jauge > i').style.width, '100%');
  cartes[home].click();
  assert.strictEqual(evaluer('currentTab'), 'national');
  // Without Cobblemon, HOME closes the list.
  evaluer("GAMES.splice(GAMES.findIndex((g) => g.key === 'cobblemon'), 1); renderJeux()");
  await attendre(20);
  assert.ok($('listeJeux').lastElementChild.classList.contains('jeu-home'));
});

test('a game whose dex lists cannot be read shows a dash and waits', async () => {
  const { $, evaluer, attendre } = page((w) => {
    w.fetchDex = () => Promise.reject(new Error('hors ligne'));
  });
  evaluer(`allEntries = ${JSON.stringify([entree(1, 1)])}; renderJeux()`);
  await attendre(20);
  const premiere = $('listeJeux').children[0].querySelector('.jeu-avancee');
  assert.strictEqual(premiere.textContent, '—');
  assert.ok(premiere.classList.contains('attente'));
});

test('the home page before any entry, and with nothing ticked', async () => {
  const { $, evaluer, attendre } = page((w) => {
    w.DONNEES_LIEUX = { jeux: {}, textes: [], categories: ['sauvage'], mentions: [] };
  });
  evaluer("playerName = '<b>Sacha</b>'; updateHome()");
  assert.strictEqual($('homePlayer').textContent, '<b>Sacha</b>');
  assert.strictEqual($('homeSummary').textContent, 'Chargement du Pokédex…');
  assert.strictEqual($('homeGaugeNormalValue').textContent, '0%');
  evaluer(`allEntries = ${JSON.stringify([entree(1, 1), entree(2, 2), entree(3, 0)])}; updateHome()`);
  await attendre(20);
  assert.strictEqual($('aPortee').textContent,
    "Aucun Pokédex en cours. Ouvre un jeu depuis l'onglet Pokédex pour commencer.");
  assert.match($('programme').textContent, /^Rien à proposer pour l'instant\./);
  assert.strictEqual($('homeSummary').textContent,
    'Collection Pokémon HOME — il te manque 3 Pokémon en forme normale.');
  // Special forms come last and open every generation.
  const gens = [...$('homeGens').querySelectorAll('.home-gen-name')].map((n) => n.textContent);
  assert.deepStrictEqual(gens, ['Génération 1', 'Génération 2', 'Formes spéciales']);
  assert.strictEqual($('homeGens').querySelector('.home-bar > i').style.width, '0%');
});

test('the gauges count only the HOME pool and the summary turns to shiny once complete', () => {
  const { $, evaluer } = page();
  evaluer(`allEntries = ${JSON.stringify([entree(1, 1), entree(2, 1), entree(3, 1, { horsHome: true })])};
    for (const s of ['poke-1', 'poke-2', 'poke-3']) bucketFor('national').caught.add(s);
    bucketFor('national').shiny.add('poke-3'); updateHome()`);
  assert.strictEqual($('homeNormalCount').textContent, '2');
  assert.strictEqual($('homeGaugeNormalValue').textContent, '100%');
  assert.strictEqual($('homeShinyCount').textContent, '0');
  assert.strictEqual($('homeSummary').textContent,
    'Collection Pokémon HOME — complète en forme normale ; il reste 2 formes shiny à chasser.');
  assert.strictEqual(Number($('homeGaugeNormal').getAttribute('stroke-dashoffset')), 0);
});

test('the HOME summary names no zero and follows each count', () => {
  const cas = [
    { nom: 'one caught, not shiny', caught: [1], shiny: [], texte: 'il te manque 2 Pokémon en forme normale, et 1 que tu possèdes en normal attend encore sa version shiny.' },
    { nom: 'two caught, not shiny', caught: [1, 2], shiny: [], texte: 'il te manque 1 Pokémon en forme normale, et 2 que tu possèdes en normal attendent encore leur version shiny.' },
    { nom: 'caught ones all shiny', caught: [1], shiny: [1], texte: 'il te manque 2 Pokémon en forme normale.' },
    { nom: 'one shiny left', caught: [1, 2, 3], shiny: [1, 2], texte: 'complète en forme normale ; il reste 1 forme shiny à chasser.' },
    { nom: 'all of it', caught: [1, 2, 3], shiny: [1, 2, 3], texte: 'complète, en forme normale comme en shiny.' },
  ];
  for (const c of cas) {
    const { $, evaluer } = page();
    evaluer(`allEntries = ${JSON.stringify([entree(1, 1), entree(2, 1), entree(3, 1)])};
      for (const i of ${JSON.stringify(c.caught)}) bucketFor('national').caught.add('poke-' + i);
      for (const i of ${JSON.stringify(c.shiny)}) bucketFor('national').shiny.add('poke-' + i);
      updateHome()`);
    assert.strictEqual($('homeSummary').textContent, `Collection Pokémon HOME — ${c.texte}`, c.nom);
  }
});

test('"À portée" keeps the three closest games, ties in catalogue order', async () => {
  const { $, evaluer, attendre } = page();
  evaluer(`allEntries = ${JSON.stringify([1, 2, 3, 4, 5, 6, 7, 8, 9, 10].map((i) => entree(i, 1)))};
    const cocher = (cle, n) => { for (let i = 1; i <= n; i += 1) bucketFor(cle).caught.add('poke-' + i); };
    cocher('rby', 5); cocher('gsc', 8); cocher('jaune', 8); cocher('dp', 10); cocher('xy', 2);
    updateHome()`);
  await attendre(20);
  const noms = [...$('aPortee').querySelectorAll('.portee-nom')].map((n) => n.textContent);
  const tab = (cle) => evaluer(`GAMES.find((g) => g.key === '${cle}').tab`);
  assert.deepStrictEqual(noms, [tab('jaune'), tab('gsc'), tab('rby')]);
  assert.strictEqual($('aPortee').querySelector('.portee-bas').textContent, '8 / 10  ·  80 %');
});

test('the evening programme draws the day\'s wild targets and "✓ Attrapé" ticks one', async () => {
  const lieux = {
    jeux: {
      rby: {
        1: [0, 0, []], 2: [1, 0, [0, 1]], 3: [2, 0, [2]], 4: [3, 0, []], 5: [0, 1, []], 6: [4, 0, []],
        7: [5, 0, [3]],
      },
    },
    textes: ['Route 1', 'Forêt\nGrotte\nMer\nCol', 'Partout', 'À transférer depuis Rouge', 'Route 2', 'Route 3'],
    categories: ['sauvage', 'evolution'],
    mentions: ['rare', 'introuvable', 'nuit', 'surf'],
  };
  let demandes = 0;
  const images = [];
  const { $, evaluer, attendre, window } = page((w) => {
    w.requestAnimationFrame = (quoi) => images.push(quoi);
    w.chargerLieux = () => {
      demandes += 1;
      w.DONNEES_LIEUX = JSON.parse(JSON.stringify(lieux));
      return Promise.resolve();
    };
  });
  evaluer(`allEntries = ${JSON.stringify([1, 2, 3, 4, 5, 6, 7, 8].map((i) => entree(i, 1)))};
    bucketFor('rby').caught.add('poke-8'); updateHome(); updateHome()`);
  assert.strictEqual($('programme').textContent, 'Lecture du relevé des lieux…');
  await attendre(5);
  assert.strictEqual(demandes, 0, 'asked once the frame is painted');
  assert.strictEqual(images.length, 1, 'one request for both draws');
  images[0]();
  await attendre(5);
  assert.strictEqual(demandes, 1);
  // Not targets: 2 is unfindable, 4 a transfer, 5 an evolution, 8 already caught.
  const cibles = evaluer("ciblesDuJeu('rby').map((c) => c.entree.id)");
  assert.deepStrictEqual([...cibles], [1, 3, 6, 7]);
  assert.strictEqual($('programmeQuoi').textContent,
    `Ce soir, dans ${evaluer("GAMES[0].tab")}  ·  il te reste 4 Pokémon à y capturer  ·  la liste change demain.`);
  const tirage = () => [...$('programme').querySelectorAll('.prog-nom')].map((n) => n.textContent);
  const premier = tirage();
  assert.strictEqual(premier.length, 4);
  evaluer('renderProgramme()');
  assert.deepStrictEqual(tirage(), premier, 'the same day gives the same draw');
  const carte3 = [...$('programme').children].find((c) => c.querySelector('.prog-nom').textContent === 'Poké 3');
  assert.strictEqual(carte3.querySelector('.prog-ou').textContent, 'Partout');
  assert.deepStrictEqual([...carte3.querySelectorAll('.prog-puce')].map((p) => p.textContent), ['🌙 la nuit']);
  carte3.querySelector('.prog-pris').click();
  assert.ok(evaluer("bucketFor('rby').caught.has('poke-3')"));
  assert.strictEqual(evaluer('journalFactice').at(-1), 'sauver');
  assert.ok(!tirage().includes('Poké 3'));
  assert.strictEqual(window.document.querySelectorAll('#programme .prog-carte').length, 3);
});

test('a survey that cannot be read says so and is asked again at the next redraw', async () => {
  let demandes = 0;
  const { $, evaluer, attendre } = page((w) => {
    w.requestAnimationFrame = (quoi) => w.setTimeout(quoi, 0);
    w.chargerLieux = () => {
      demandes += 1;
      return Promise.reject(new Error('404'));
    };
  });
  const peint = async () => {
    for (let i = 0; i < 3; i++) await attendre(1);
  };
  evaluer(`allEntries = ${JSON.stringify([entree(1, 1)])}; updateHome()`);
  await peint();
  assert.strictEqual($('programme').textContent, "Le relevé des lieux n'a pas pu être lu.");
  evaluer('renderProgramme()');
  await peint();
  assert.strictEqual(demandes, 2);
});

// A collection past a thousand reads as the rest of the page does: "1 281", never "1281".
test('large counts are grouped the French way on the home page', async () => {
  const { $, evaluer, attendre } = page();
  evaluer(`allEntries = Array.from({ length: 2500 }, (_, i) => (${entree})(i + 1, 1));
    for (let i = 1; i <= 1100; i++) bucketFor('national').caught.add('poke-' + i);
    updateHome()`);
  const F = '\u202f';
  assert.deepStrictEqual(['homeNormalCount', 'homeNormalTotal', 'homeShinyCount', 'homeShinyTotal'].map((id) => $(id).textContent),
    [`1${F}100`, `2${F}500`, '0', `2${F}500`]);
  assert.strictEqual($('homeSummary').textContent, `Collection Pokémon HOME — il te manque 1${F}400 Pokémon en forme normale, `
    + `et 1${F}100 que tu possèdes en normal attendent encore leur version shiny.`);
  assert.strictEqual($('homeGens').querySelector('.home-gen-num').textContent, `1${F}100 / 2${F}500`);
  // The adventure's mode block: each species its own line here, none by evolution.
  const mode = (cle) => {
    evaluer(`var profilCourant = { nom: 'Kanto', mode: '${cle}' }; updateHome()`);
    return [$('homeMode').querySelector('.home-mode-texte').textContent,
      [...$('homeMode').querySelectorAll('.home-mode-chiffre')].map((c) => c.textContent)];
  };
  const chiffres = [`2${F}500 lignées`, `2${F}500 espèces`, '0 par évolution'];
  assert.deepStrictEqual(mode('capture'), [`2${F}500 lignées suffisent pour 2${F}500 espèces : les 0 autres s'enregistrent en `
    + 'faisant évoluer, sans capture supplémentaire. Bulbizarre en donne trois à lui seul.', chiffres]);
  assert.deepStrictEqual(mode('living'), [`Les 2${F}500 espèces se répartissent en 2${F}500 lignées. Il te faut les 2${F}500 `
    + 'en même temps : faire évoluer ton Bulbizarre ne te laisse plus de Bulbizarre. C\'est 0 Pokémon de plus à garder '
    + 'qu\'un Pokédex ordinaire.', chiffres]);
  // The HOME card of the games list, its shinies too.
  evaluer("for (let i = 1; i <= 1100; i++) bucketFor('national').shiny.add('poke-' + i); showPage('jeux')");
  await attendre(20);
  assert.strictEqual($('listeJeux').querySelector('.jeu-home .jeu-avancee').textContent, `1${F}100 / 2${F}500 ✨ 1${F}100`);
});
