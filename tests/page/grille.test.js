'use strict';
// The dex grid: batches and headers, cards and ticks, the bulk bar, the
// keyboard inside the grid, the box view and the preview frame.
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { installerHorloge } = require('./horloge');

const SCRIPTS = scriptsDeLaPage([
  'donnees', 'donnees-embarquees', 'cache', 'noyau', 'icones', 'formes', 'accueil', 'dex', 'grille',
]);

function entrees(n, depuis = 1, gen = 1) {
  return Array.from({ length: n }, (_, i) => {
    const id = depuis + i;
    return { id, speciesId: id, name: `poke-${id}`, display: `Poké ${id}`, displayEn: `Poke ${id}`, gen };
  });
}

// Options: colonnes (cards per row of the stub layout), avant(window).
function page(options = {}) {
  const p = chargerPage({
    html: 'page',
    scripts: SCRIPTS,
    avant(window) {
      window.journal = { sauver: 0, confirmations: [], fiches: [], cris: 0, captures: 0 };
      window.reponseConfirmation = true;
      window.queueSave = () => { window.journal.sauver += 1; };
      window.demanderConfirmation = (o) => {
        window.journal.confirmations.push(o);
        return Promise.resolve(window.reponseConfirmation);
      };
      window.remplirFiche = (e) => { window.journal.fiches.push(e.name); };
      window.arreterCri = () => { window.journal.cris += 1; };
      window.reinitCapture = () => { window.journal.captures += 1; };
      // A laid-out grid: the cards of one container flow in rows.
      const colonnes = options.colonnes ?? 5;
      window.HTMLElement.prototype.getBoundingClientRect = function () {
        const freres = this.parentElement ? [...this.parentElement.children].filter((c) => c.classList.contains('card')) : [];
        const i = Math.max(0, freres.indexOf(this));
        const top = Math.floor(i / colonnes) * 100;
        return { top, bottom: top + 90, left: (i % colonnes) * 100, right: (i % colonnes) * 100 + 90, width: 90, height: 90 };
      };
      if (options.avant) options.avant(window);
    },
  });
  const $ = (id) => p.document.getElementById(id);
  const cartes = () => [...p.document.querySelectorAll('#list .card')];
  const cases = () => cartes().map((c) => c.querySelector('.chip-check input'));
  const scope = (liste) => p.evaluer(`scopeEntries = ${JSON.stringify(liste)}; renderList(true);`);
  const touche = (cible, key, extra = {}) => cible.dispatchEvent(
    new p.window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...extra }),
  );
  p.evaluer("currentPage = 'dex'; currentTab = 'national'; useDexProgress('national');");
  return { ...p, $, cartes, cases, scope, touche };
}

const texte = (el) => el.textContent;

test('the grid draws 55 cards a batch and says how many remain', () => {
  const p = page();
  p.evaluer("sortEl.value = 'id'");
  p.scope(entrees(200));
  assert.strictEqual(p.cartes().length, 55);
  assert.strictEqual(p.$('loadMore').hidden, false);
  assert.strictEqual(texte(p.$('loadMore')), 'Afficher plus (145 restants)');
  p.evaluer('renderList(false)');
  assert.strictEqual(p.cartes().length, 110);
  assert.strictEqual(texte(p.$('loadMore')), 'Afficher plus (90 restants)');
  p.evaluer('renderList(false); renderList(false); renderList(false)');
  assert.strictEqual(p.cartes().length, 200);
  assert.strictEqual(p.$('loadMore').hidden, true);
  assert.strictEqual(p.evaluer('renderedCount'), 200);
  assert.strictEqual(p.document.querySelectorAll('#list .gen-header').length, 0, 'no header outside the generation sort');

  p.scope([]);
  assert.deepStrictEqual([...p.$('list').children].map(texte), ['Aucun Pokémon ne correspond à ta recherche.']);
});

test('the last "Afficher plus" leaves its focus on the first card it brought, the grid\'s one stop', () => {
  const p = page();
  p.evaluer("sortEl.value = 'id'");
  p.scope(entrees(120));
  p.$('loadMore').focus();
  p.evaluer('renderList(false)');
  assert.strictEqual(p.document.activeElement, p.$('loadMore'), 'still there while it shows');
  p.evaluer('renderList(false)');
  assert.strictEqual(p.$('loadMore').hidden, true);
  const cases = p.cases();
  assert.strictEqual(p.document.activeElement, cases[110]);
  assert.deepStrictEqual(cases.filter((c) => c.tabIndex === 0), [cases[110]]);
  assert.strictEqual(p.$('loadMore').hidden, true);
});

test('sorted by generation, each generation gets one header, across batches', () => {
  const p = page();
  p.evaluer("sortEl.value = 'gen'");
  p.scope([...entrees(60, 252, 3), ...entrees(5, 387, 4), ...entrees(5, 10001, 0)]);
  const entetes = () => [...p.document.querySelectorAll('#list .gen-header')].map(texte);
  assert.deepStrictEqual(entetes(), ['Formes spéciales', 'Génération 3 — Hoenn']);
  assert.strictEqual(p.$('list').firstElementChild.className, 'gen-header');
  p.evaluer('renderList(false)');
  assert.deepStrictEqual(entetes(), ['Formes spéciales', 'Génération 3 — Hoenn', 'Génération 4 — Sinnoh']);
  assert.strictEqual(p.cartes().length, 70);
  p.scope(entrees(3, 300, 3));
  assert.deepStrictEqual(entetes(), ['Génération 3 — Hoenn'], 'a list that starts with generation 3');
});

test('a card shows its number, the other form and the tick in the words of the mode', () => {
  const p = page();
  p.evaluer("shinySet.add('poke-25'); profilCourant = { mode: 'vu' };");
  p.scope(entrees(1, 25));
  let carte = p.cartes()[0];
  assert.strictEqual(texte(carte.querySelector('.card-id')), '#0025');
  const drapeau = carte.querySelector('.card-other-flag');
  assert.deepStrictEqual([texte(drapeau), drapeau.classList.contains('on'), drapeau.title],
    ['✨', true, 'Déjà vu en forme shiny.']);
  assert.strictEqual(texte(carte.querySelector('.chip-check')), 'Vu (normal)');
  assert.strictEqual(carte.querySelector('input').getAttribute('aria-label'), 'Marquer comme vu — forme normale : Poké 25');
  assert.strictEqual(carte.querySelector('img').alt, 'Poké 25');

  // On a game dex that numbers the species, its own number.
  p.evaluer("currentTab = 'rby'; dexNumber = new Map([[25, 7]]); renderList(true);");
  carte = p.cartes()[0];
  assert.strictEqual(texte(carte.querySelector('.card-id')), '#007');
  assert.strictEqual(carte.querySelector('.card-id').title, 'N° 7 dans ce Pokédex · n° national 0025');
});

test('the obtention marker follows the survey of the open game', () => {
  const p = page({
    avant(w) {
      w.DONNEES_LIEUX = {
        categories: ['sauvage', 'evolution', 'offert', 'echange', 'oeuf', 'indisponible', 'legende'],
        mentions: ['shiny-lock'],
        textes: [''],
        pokedexReleve: ['rby'],
        jeux: { rby: { 1: [0, 1, [0]], 3: [0, 6, []], 4: [0, 0, []] } },
      };
    },
  });
  p.scope(entrees(4));
  assert.strictEqual(p.document.querySelectorAll('#list .card-obtention').length, 0, 'HOME has no survey');
  p.evaluer("currentTab = 'rby'; renderList(true)");
  const marques = p.cartes().map((c) => c.querySelector('.card-obtention'));
  assert.deepStrictEqual(marques.map((m) => [texte(m), m.title, m.classList.contains('shiny-lock')]), [
    ['⬆', "Ne se capture pas — s'obtient par évolution · shiny-lock : jamais chromatique ici", true],
    ['✖', 'Ne se capture pas — aucune source ne le donne dans ce jeu', false],
    ['?', 'legende', false],
    ['🌿', 'Capturable dans ce jeu', false],
  ]);
});

test('the legend button exists only on a game whose survey is loaded', () => {
  const p = page({ avant(w) { w.DONNEES_LIEUX = { jeux: { rby: {} } }; } });
  p.evaluer('majLegendeObtention()');
  assert.strictEqual(p.$('legendeBtn').hidden, true, 'HOME has no survey');
  p.evaluer("currentTab = 'rby'; majLegendeObtention()");
  assert.strictEqual(p.$('legendeBtn').hidden, false);
  assert.strictEqual(p.$('legendeObtention').hidden, true);
  p.$('legendeBtn').click();
  assert.strictEqual(texte(p.$('legendeBtn')), '🏷️ Masquer les pastilles');
  assert.strictEqual(p.$('legendeBtn').getAttribute('aria-expanded'), 'true');
  assert.strictEqual(texte(p.$('legendeObtention')),
    '🌿 capturable ici·⬆ par évolution·🎁 offert·⇄ par échange·🥚 par œuf·✖ ne se capture pas·? non relevé·✨ shiny-lock');
  assert.strictEqual(p.document.querySelectorAll('#legendeObtention .obtention-legende-sep').length, 7);
  p.evaluer("currentTab = 'national'; majLegendeObtention()");
  assert.strictEqual(p.$('legendeObtention').hidden, true);
});

test('the counters follow the scope and the view', () => {
  const p = page();
  p.evaluer("scopeEntries = []; updateProgress()");
  assert.deepStrictEqual(['gaugeValue', 'caughtCount', 'totalCount', 'shinyCount', 'totalCountShiny'].map((id) => texte(p.$(id))),
    ['0%', '0', '0', '0', '0']);
  p.evaluer(`scopeEntries = ${JSON.stringify(entrees(4))};
    caughtSet.add('poke-1'); caughtSet.add('poke-2'); shinySet.add('poke-3'); caughtSet.add('hors-portee');
    updateProgress();`);
  assert.deepStrictEqual(['gaugeValue', 'caughtCount', 'totalCount', 'shinyCount', 'totalCountShiny'].map((id) => texte(p.$(id))),
    ['50%', '2', '4', '1', '4']);
  const decalage = Number(p.$('gaugeFill').getAttribute('stroke-dashoffset'));
  assert.ok(Math.abs(decalage - 2 * Math.PI * 31 * 0.5) < 1e-9);
  assert.strictEqual(p.$('statLineNormal').classList.contains('active'), true);
  p.evaluer('shinyView = true; updateProgress()');
  assert.strictEqual(texte(p.$('gaugeValue')), '25%');
  assert.strictEqual(p.$('statLineShiny').classList.contains('active'), true);
  assert.strictEqual(p.$('statLineNormal').classList.contains('active'), false);
});

test('a tick changes the active set only, redraws the counters and the bulk bar, and queues a save', () => {
  const p = page();
  p.evaluer("playerName = 'Sacha'; caughtSet.add('poke-2');");
  p.scope(entrees(3));
  // What a tick leaves as it was is not written again: the frame repaints only what changed.
  const avant = ['totalCount', 'shinyCount'].map((id) => p.$(id).firstChild);
  const gras = [...p.$('bulkLabel').children];
  p.cases()[0].click();
  assert.deepStrictEqual(['totalCount', 'shinyCount'].map((id) => p.$(id).firstChild), avant);
  assert.deepStrictEqual([...p.$('bulkLabel').children], gras);
  assert.deepStrictEqual(p.evaluer('[...caughtSet].sort().join()'), 'poke-1,poke-2');
  assert.strictEqual(p.evaluer('shinySet.size'), 0);
  assert.strictEqual(p.cartes()[0].classList.contains('is-owned'), true);
  assert.strictEqual(p.cartes()[0].querySelector('.chip-check').classList.contains('checked'), true);
  assert.strictEqual(texte(p.$('caughtCount')), '2');
  assert.strictEqual(texte(p.$('bulkLabel')), '3 Pokémon · forme normale · 1 à cocher, 2 cochés');
  assert.strictEqual(p.window.journal.sauver, 1);
  assert.strictEqual(p.cartes().length, 3, 'the grid is not redrawn');

  // In shiny view the tick writes the shiny side; the flag tells of the normal one.
  p.evaluer('shinyView = true; updateProgress(); renderList(true)');
  const carte = p.cartes()[1];
  assert.strictEqual(carte.classList.contains('is-owned'), false);
  assert.strictEqual(texte(carte.querySelector('.card-other-flag')), '⬤');
  assert.strictEqual(carte.querySelector('.card-other-flag').title, 'Déjà capturé en forme normale.');
  p.cases()[1].click();
  assert.strictEqual(p.evaluer('[...shinySet].join()'), 'poke-2');
  assert.strictEqual(p.evaluer('[...caughtSet].sort().join()'), 'poke-1,poke-2');
  assert.strictEqual(texte(p.$('shinyCount')), '1');

  // Refused for lack of an account: the box goes back and nothing else moves.
  p.evaluer('exigeCompte = (geste) => { journal.geste = geste; return false; }');
  p.cases()[2].click();
  assert.strictEqual(p.cases()[2].checked, false);
  assert.strictEqual(p.window.journal.geste, 'cocher une capture');
  assert.strictEqual(p.evaluer('shinySet.size'), 1);
  assert.strictEqual(p.window.journal.sauver, 2);
});

test('the live region tells a tick, a bulk action and a search count, in the words of the mode', async () => {
  let horloge;
  const p = page({ avant: (w) => { horloge = installerHorloge(w); } });
  const dit = () => texte(p.$('annonce'));
  assert.strictEqual(p.$('list').hasAttribute('aria-live'), false, 'the grid itself is not read');
  p.evaluer("playerName = 'Sacha'; caughtSet.add('poke-2'); sortEl.value = 'id';");
  p.scope([...entrees(2), { ...entrees(1, 3)[0], display: 'Pikachu' }]);
  p.cases()[2].click();
  assert.strictEqual(dit(), 'Pikachu capturé, 2 sur 3 en forme normale.');
  p.cases()[2].click();
  assert.strictEqual(dit(), "Pikachu n'est plus capturé, 1 sur 3 en forme normale.");

  p.evaluer("profilCourant = { mode: 'living' }; shinyView = true; renderList(true);");
  await p.evaluer('applyBulk(true)');
  assert.strictEqual(dit(), '3 Pokémon en boîte, 3 sur 3 en forme shiny.');
  p.evaluer("profilCourant = { mode: 'vu' }; renderList(true);");
  await p.evaluer('applyBulk(false)');
  assert.strictEqual(dit(), '3 Pokémon ne sont plus vus, 0 sur 3 en forme shiny.');

  // A search is counted once the keys pause, with the count of the last one.
  const chercher = (mot) => p.evaluer(`searchEl.value = ${JSON.stringify(mot)}; renderList(true); annoncerResultats();`);
  for (const [mot, attendu] of [['pi', 'Pikachu'], ['pik', 'Pikachu'], ['po', '2 Pokémon trouvés.']]) {
    chercher(mot);
    await horloge.avancer(300);
    assert.notStrictEqual(dit(), attendu);
  }
  await horloge.avancer(700);
  assert.strictEqual(dit(), '2 Pokémon trouvés.');
  for (const [mot, attendu] of [['pikachu', '1 Pokémon trouvé.'], ['zzz', 'Aucun Pokémon ne correspond à ta recherche.']]) {
    chercher(mot);
    await horloge.avancer(700);
    assert.strictEqual(dit(), attendu, mot);
  }
});

test('a redraw in the same context reuses the cards it built, with their state brought up to date', () => {
  const p = page();
  p.evaluer("sortEl.value = 'id'");
  p.scope(entrees(3));
  const [premiere] = p.cartes();
  // Changed elsewhere (the home page's programme, a hunt): the redraw shows it.
  p.evaluer("caughtSet.add('poke-1'); shinySet.add('poke-1'); renderList(true);");
  assert.strictEqual(p.cartes()[0], premiere);
  assert.strictEqual(premiere.classList.contains('is-owned'), true);
  assert.strictEqual(premiere.querySelector('input').checked, true);
  assert.strictEqual(premiere.querySelector('.card-other-flag').title, 'Déjà capturé en forme shiny.');
  // Another view, language or scope: cards built anew.
  const cas = [
    ['view', 'shinyView = true'],
    ['names language', "langueNoms = 'en'"],
    ['scope', 'scopeEntries = scopeEntries.slice()'],
  ];
  for (const [nom, changement] of cas) {
    const avant = p.cartes()[0];
    p.evaluer(`${changement}; renderList(true)`);
    assert.notStrictEqual(p.cartes()[0], avant, nom);
  }
  assert.strictEqual(texte(p.cartes()[0].querySelector('.card-name')), 'Poke 1');
});

test('a search leaves in place the cards it shows again and puts every card and header in the list order', () => {
  const p = page();
  p.evaluer("sortEl.value = 'gen'");
  const pairs = (e) => (e.id % 2 ? e : { ...e, display: `Pika ${e.id}` });
  p.scope([...entrees(12), ...entrees(8, 13, 2)].map(pairs));
  const noms = () => p.cartes().map((c) => texte(c.querySelector('.card-name')));
  const parNom = new Map(p.cartes().map((c) => [texte(c.querySelector('.card-name')), c]));
  const retires = [];
  new p.window.MutationObserver((lignes) => {
    for (const l of lignes) retires.push(...l.removedNodes);
  }).observe(p.$('list'), { childList: true });
  const chercher = (mot) => {
    p.$('search').value = mot;
    p.evaluer('renderList(true)');
  };
  chercher('pika');
  assert.deepStrictEqual(noms(), [2, 4, 6, 8, 10, 12, 14, 16, 18, 20].map((n) => `Pika ${n}`));
  assert.ok(p.cartes().every((c) => parNom.get(texte(c.querySelector('.card-name'))) === c));
  chercher('');
  assert.deepStrictEqual(noms(), [...parNom.keys()]);
  assert.deepStrictEqual([...p.$('list').children].map((c) => c.className.split(' ')[0]),
    ['gen-header', ...Array(12).fill('card'), 'gen-header', ...Array(8).fill('card')]);
  chercher('zzz');
  chercher('');
  assert.deepStrictEqual(noms(), [...parNom.keys()]);
  assert.ok(p.cartes().every((c) => parNom.get(texte(c.querySelector('.card-name'))) === c));
  return new Promise((fini) => setTimeout(fini)).then(() => {
    const cartesRetirees = retires.filter((n) => n.classList && n.classList.contains('card'));
    // Only the ten cards the first search hid, then the twenty the empty result hid.
    assert.strictEqual(cartesRetirees.length, 10 + 20);
  });
});

test('the bulk bar counts the filtered list and asks above 20 entries', async () => {
  const p = page();
  p.scope(entrees(21));
  assert.strictEqual(p.$('bulkBar').hidden, true, 'no pseudo, no bulk bar');
  p.evaluer("playerName = 'Sacha'; caughtSet.add('poke-1'); renderList(true);");
  assert.strictEqual(p.$('bulkBar').hidden, false);
  assert.strictEqual(texte(p.$('bulkLabel')), '21 Pokémon · forme normale · 20 à cocher, 1 coché');
  assert.strictEqual(p.$('bulkBar').title, 'Portée : Pokémon HOME');

  // 20 to tick: no question.
  await p.evaluer('applyBulk(true)');
  assert.strictEqual(p.window.journal.confirmations.length, 0);
  assert.strictEqual(p.evaluer('caughtSet.size'), 21);
  assert.strictEqual(p.window.journal.sauver, 1);
  assert.strictEqual(p.$('bulkCheck').disabled, true);

  // 21 to untick: a danger question, and a refusal changes nothing.
  p.window.reponseConfirmation = false;
  await p.evaluer('applyBulk(false)');
  assert.deepStrictEqual(JSON.parse(JSON.stringify(p.window.journal.confirmations[0])), {
    eyebrow: 'Action groupée',
    titre: 'Décocher 21 Pokémon en forme normale ?',
    danger: true,
    resume: [{ cle: 'Pokémon', valeur: '21' }, { cle: 'forme normale', valeur: '⬤' }],
    note: 'Portée : Pokémon HOME. Seule la sélection filtrée de ce Pokédex est touchée — les autres onglets ne bougent pas.',
    libelleAction: 'Décocher les 21',
  });
  assert.strictEqual(p.evaluer('caughtSet.size'), 21);
  p.window.reponseConfirmation = true;
  await p.evaluer('applyBulk(false)');
  assert.strictEqual(p.evaluer('caughtSet.size'), 0);
  assert.strictEqual(p.window.journal.sauver, 2);

  // Ticking in shiny view on a game: not danger, the game's label.
  p.evaluer(`currentTab = 'rby'; useDexProgress('rby'); shinyView = true; updateProgress(); scopeEntries = ${JSON.stringify(entrees(22))};
    renderList(true);`);
  await p.evaluer('applyBulk(true)');
  const derniere = p.window.journal.confirmations.at(-1);
  assert.strictEqual(derniere.titre, 'Cocher 22 Pokémon en forme chromatique ?');
  assert.strictEqual(derniere.danger, false);
  assert.match(derniere.note, /^Portée : Pokémon Rouge \/ Bleu — Pokédex de Kanto\. /);
  assert.strictEqual(p.evaluer("bucketFor('rby').shiny.size"), 22);
  assert.strictEqual(p.evaluer("bucketFor('national').shiny.size"), 0);
});

test('arrow, page and end keys move the focus between ticks, drawing a batch when needed', () => {
  const p = page({ colonnes: 5 });
  p.evaluer("sortEl.value = 'id'");
  const cas = [
    // name, scope size, start, key, expected focus (0-based), cards drawn after
    ['right', 200, 10, 'ArrowRight', 11, 55],
    ['left', 200, 10, 'ArrowLeft', 9, 55],
    ['down', 200, 10, 'ArrowDown', 15, 55],
    ['up', 200, 10, 'ArrowUp', 5, 55],
    ['up from the first row', 200, 2, 'ArrowUp', 0, 55],
    ['page down', 200, 10, 'PageDown', 30, 55],
    ['page up', 200, 30, 'PageUp', 10, 55],
    ['home', 200, 40, 'Home', 0, 55],
    ['end while entries remain', 200, 10, 'End', 65, 110],
    ['down from the last row', 200, 52, 'ArrowDown', 57, 110],
    ['end lands on the new last card', 60, 54, 'End', 59, 60],
    ['end with everything drawn', 12, 3, 'End', 11, 12],
    ['right on the last card', 12, 11, 'ArrowRight', 11, 12],
  ];
  for (const [nom, taille, depart, key, attendu, dessinees] of cas) {
    p.scope(entrees(taille));
    p.cases()[depart].focus();
    p.touche(p.cases()[depart], key);
    const cases = p.cases();
    assert.strictEqual(cases.length, dessinees, nom);
    assert.strictEqual(cases.indexOf(p.document.activeElement), attendu, nom);
    assert.deepStrictEqual(cases.filter((c) => c.tabIndex === 0), [cases[attendu]], `${nom}: one tab stop`);
  }

  // With a modifier, or while a dialog shows, the keys are the system's.
  p.scope(entrees(20));
  p.cases()[4].focus();
  for (const mod of ['altKey', 'ctrlKey', 'metaKey']) p.touche(p.cases()[4], 'ArrowRight', { [mod]: true });
  p.$('confirmOverlay').style.display = 'flex';
  p.touche(p.cases()[4], 'ArrowRight');
  p.$('confirmOverlay').style.display = 'none';
  assert.strictEqual(p.cases().indexOf(p.document.activeElement), 4);
});

test('one tick is the entry point of the grid, kept across "Afficher plus"', () => {
  const p = page();
  p.evaluer("sortEl.value = 'id'");
  p.scope(entrees(120));
  const tabulables = () => p.cases().filter((c) => c.tabIndex === 0);
  assert.deepStrictEqual(tabulables(), [p.cases()[0]]);
  p.cases()[7].focus();
  p.touche(p.cases()[7], 'ArrowRight');
  p.evaluer('renderList(false)');
  assert.deepStrictEqual(tabulables(), [p.cases()[8]]);
  p.scope(entrees(120));
  assert.deepStrictEqual(tabulables(), [p.cases()[0]], 'a new list starts at its first card');
});

test('Enter opens the preview, Escape and "/" go to the search field', () => {
  const p = page();
  p.scope(entrees(3));
  p.evaluer("searchEl.value = 'abc'");
  p.cases()[1].focus();
  p.touche(p.cases()[1], 'Escape');
  assert.strictEqual(p.document.activeElement, p.$('search'));
  assert.deepStrictEqual([p.$('search').selectionStart, p.$('search').selectionEnd], [0, 3]);

  p.touche(p.cases()[2], 'Enter');
  assert.strictEqual(p.$('previewOverlay').style.display, 'flex');
  assert.strictEqual(p.evaluer('previewEntry.name'), 'poke-3');
  p.evaluer('closePreview()');

  const slash = (cible, extra) => {
    p.cases()[0].focus();
    p.touche(cible, '/', extra);
    return p.document.activeElement === p.$('search');
  };
  assert.strictEqual(slash(p.document.body), true);
  assert.strictEqual(slash(p.document.body, { ctrlKey: true }), false);
  assert.strictEqual(slash(p.$('amisQ')), false, 'typing in a text field');
  p.$('confirmOverlay').style.display = 'flex';
  assert.strictEqual(slash(p.document.body), false, 'a dialog is shown');
  p.$('confirmOverlay').style.display = 'none';
  p.evaluer("currentPage = 'home'");
  assert.strictEqual(slash(p.document.body), false, 'another page');
});

test('a click on the picture or the name opens the preview, not one on the tick or the flag', () => {
  const p = page();
  p.scope(entrees(2));
  const carte = p.cartes()[0];
  carte.querySelector('.card-other-flag').click();
  carte.querySelector('.chip-check').click();
  assert.strictEqual(p.$('previewOverlay').style.display, 'none');
  const img = carte.querySelector('img');
  Object.defineProperty(img, 'complete', { value: true });
  Object.defineProperty(img, 'naturalWidth', { value: 96 });
  img.click();
  assert.strictEqual(p.evaluer('previewEntry.name'), 'poke-1');
  assert.ok(p.window.journal.fiches.includes('poke-1'));
  // The card's loaded picture is tried right after the animated sprite.
  const premier = p.$('previewImg').src;
  p.$('previewImg').dispatchEvent(new p.window.Event('error'));
  assert.notStrictEqual(p.$('previewImg').src, premier);
  assert.strictEqual(p.$('previewImg').src, img.src);
  p.evaluer('closePreview()');
  p.cartes()[1].querySelector('.card-name').click();
  assert.strictEqual(p.evaluer('previewEntry.name'), 'poke-2');
});

test('the hovered card alone plays the animated render, once it has one', () => {
  const p = page();
  p.scope(entrees(2, 25));
  const carte = p.cartes()[0];
  const img = carte.querySelector('img');
  const fixe = img.src;
  const survol = (type, cible = carte) => cible.dispatchEvent(new p.window.MouseEvent(type, { bubbles: true }));
  survol('mouseover');
  assert.strictEqual(img.src, p.evaluer('homeAnimeUrl(25, false)'));
  assert.strictEqual(img.dataset.stage, 'home-anime');
  Object.defineProperty(img, 'naturalWidth', { value: 540.5, configurable: true });
  Object.defineProperty(img, 'naturalHeight', { value: 1081, configurable: true });
  img.dispatchEvent(new p.window.Event('load'));
  assert.deepStrictEqual([img.style.width, img.style.height], ['50%', '100%']);
  survol('mouseout');
  assert.deepStrictEqual([img.src, img.dataset.stage, img.style.width], [fixe, undefined, '']);
  // The fixed chain still steps on from where it was.
  img.dispatchEvent(new p.window.Event('error'));
  assert.strictEqual(img.src, p.evaluer('pokeosHomeUrl(25, false)'));

  // No animated render: the fixed picture comes back and is never swapped again.
  survol('mouseover');
  img.dispatchEvent(new p.window.Event('error'));
  assert.strictEqual(img.src, p.evaluer('pokeosHomeUrl(25, false)'));
  survol('mouseout');
  survol('mouseover');
  assert.strictEqual(img.src, p.evaluer('pokeosHomeUrl(25, false)'));
});

test('with reduced motion asked, cards stay still and the preview opens on the HOME render', () => {
  const p = page({
    avant(w) {
      w.matchMedia = (q) => ({ matches: q === '(prefers-reduced-motion: reduce)' });
    },
  });
  p.scope(entrees(1, 25));
  const img = p.cartes()[0].querySelector('img');
  const fixe = img.src;
  p.cartes()[0].dispatchEvent(new p.window.MouseEvent('mouseover', { bubbles: true }));
  assert.strictEqual(img.src, fixe);
  p.evaluer('openPreview(scopeEntries[0], null)');
  assert.strictEqual(p.evaluer('previewSource'), 'rendu');
  assert.strictEqual(p.$('previewImg').src, p.evaluer('pokeosHomeUrl(25, false)'));
  assert.strictEqual(p.$('previewFrame').classList.contains('anime'), false);
  p.document.querySelector('#portraitSource [data-source="anime"]').click();
  assert.strictEqual(p.$('previewImg').src, p.evaluer("spriteAnimeUrl('poke-25', false)"));
  assert.strictEqual(p.$('previewFrame').classList.contains('anime'), true);
  assert.strictEqual(p.document.querySelector('#portraitSource .actif').dataset.source, 'anime');
});

test('the box view lays the whole scope out in boxes of 30, unfiltered', async () => {
  const p = page();
  p.evaluer('allEntries = cacheLire("entrees")');
  await p.evaluer('appliquerNiveauFormes(3, false)');
  p.evaluer(`playerName = 'Sacha'; sortEl.value = 'id'; scopeEntries = poolHome();
    for (const e of scopeEntries.slice(0, 5)) caughtSet.add(e.name);
    searchEl.value = 'manquants'; basculerBoites();`);
  assert.strictEqual(p.evaluer('scopeEntries.length'), 1281);
  assert.strictEqual(texte(p.$('boitesBtn')), '📦 Vue liste');
  assert.strictEqual(p.$('boitesBtn').getAttribute('aria-pressed'), 'true');
  assert.strictEqual(p.$('list').classList.contains('en-boites'), true);
  assert.strictEqual(p.$('boiteNav').hidden, false);
  assert.strictEqual(p.$('loadMore').hidden, true);
  // The search keeps only what is missing, yet every place is filled.
  assert.strictEqual(p.cartes().length, 30);
  assert.strictEqual(p.evaluer('getFiltered().length'), 1276);
  assert.strictEqual(p.cartes().filter((c) => c.classList.contains('is-owned')).length, 5);
  const menu = p.document.querySelector('#boiteNav select');
  assert.strictEqual(menu.getAttribute('aria-label'), 'Aller à une boîte');
  assert.strictEqual(menu.options.length, 43);
  const [precedente, suivante] = p.document.querySelectorAll('#boiteNav .boite-fleche');
  assert.deepStrictEqual([precedente.disabled, suivante.disabled], [true, false]);

  p.evaluer('allerBoite(99)');
  assert.strictEqual(p.evaluer('boiteCourante'), 42);
  assert.strictEqual(p.cartes().length, 21);
  assert.strictEqual(menu.options[42].textContent, 'Boîte 43 / 43  ·  0 / 21');
  assert.deepStrictEqual([precedente.disabled, suivante.disabled], [false, true]);

  // "Tout coché" in box 3 ticks its 30 places only.
  menu.value = '2';
  menu.dispatchEvent(new p.window.Event('change'));
  const place = p.cartes()[0].querySelector('.card-case');
  assert.deepStrictEqual([texte(place), place.title], ['1', "Boîte 3, case 1 — dans l'ordre affiché"]);
  assert.strictEqual(p.$('bulkBar').title, 'Portée : Pokémon HOME — boîte 3');
  await p.evaluer('applyBulk(true)');
  assert.strictEqual(p.window.journal.confirmations[0].note.startsWith('Portée : Pokémon HOME — boîte 3.'), true);
  const attendus = p.evaluer('scopeEntries.slice(60, 90).map((e) => e.name).join()');
  assert.strictEqual(p.evaluer('[...caughtSet].slice(5).join()'), attendus);
  assert.strictEqual(menu.options[2].textContent, 'Boîte 3 / 43  ·  30 / 30');
  assert.strictEqual(p.cartes().every((c) => c.classList.contains('is-owned')), true);

  // Off and on again: box 1.
  p.evaluer('basculerBoites()');
  assert.strictEqual(p.$('list').classList.contains('en-boites'), false);
  assert.strictEqual(p.$('boiteNav').hidden, true);
  assert.strictEqual(texte(p.$('boitesBtn')), '📦 Vue boîtes');
  p.evaluer('basculerBoites()');
  assert.strictEqual(p.evaluer('boiteCourante'), 0);

  // An empty scope is still one box.
  p.evaluer('scopeEntries = []; renderList(true)');
  assert.deepStrictEqual([...menu.options].map((o) => o.textContent), ['Boîte 1 / 1  ·  0 / 0']);
  assert.strictEqual(p.cartes().length, 0);
});

test('the boxes follow the sort menu and a new scope clamps the box', () => {
  const p = page();
  const liste = entrees(95);
  p.evaluer(`sortEl.value = 'name'; scopeEntries = ${JSON.stringify(liste)}; basculerBoites(); allerBoite(3);`);
  const attendus = liste.map((e) => e.display).sort(new Intl.Collator('fr').compare).slice(90);
  assert.deepStrictEqual(p.cartes().map((c) => texte(c.querySelector('.card-name'))), attendus);
  p.scope(entrees(40));
  assert.strictEqual(p.evaluer('boiteCourante'), 1);
  assert.strictEqual(p.cartes().length, 10);
});

test('the preview shows the form of the view, then its own, without touching the collection', () => {
  const p = page();
  const pikachu = { id: 25, speciesId: 25, name: 'pikachu', display: 'Pikachu', displayEn: 'Pikachu', gen: 1 };
  p.evaluer(`shinySet.add('pikachu'); shinyView = true; updateProgress(); openPreview(${JSON.stringify(pikachu)}, null)`);
  assert.strictEqual(p.$('previewOverlay').style.display, 'flex');
  assert.deepStrictEqual([texte(p.$('previewName')), texte(p.$('previewNo'))], ['Pikachu', '#0025']);
  assert.strictEqual(p.$('previewFrame').classList.contains('chromatique'), true);
  assert.deepStrictEqual([...p.$('previewMeta').children].map(texte), ['Pokédex national', 'Gén. 1', 'forme chromatique']);
  const etats = () => [...p.$('previewStates').querySelectorAll('button')];
  assert.deepStrictEqual(etats().map((b) => [texte(b), b.className, b.title]), [
    ['Normal', 'etat avec-ic', 'Afficher la forme normale'],
    ['Shiny ✓', 'etat on or actif avec-ic', 'Afficher la forme chromatique  ·  Capturé'],
  ]);
  assert.ok(etats()[0].querySelector('svg.ic-disque') && etats()[1].querySelector('svg.ic-etincelle'));
  assert.strictEqual(p.window.journal.captures, 1);
  assert.deepStrictEqual(p.window.journal.fiches, ['pikachu']);

  etats()[0].click();
  assert.strictEqual(p.$('previewFrame').classList.contains('chromatique'), false);
  assert.strictEqual(p.$('previewImg').src, p.evaluer("spriteAnimeUrl('pikachu', false)"));
  assert.strictEqual(etats()[0].classList.contains('actif'), true);
  assert.strictEqual(p.evaluer('[shinyView, caughtSet.size, shinySet.size].join()'), 'true,0,1');
});

test('the preview image tries its addresses in order, extra forms from the simulator only', () => {
  const p = page();
  const chaine = (entree, src, source) => {
    p.evaluer(`previewSource = '${source}'; openPreview(${JSON.stringify(entree)}, ${JSON.stringify(src)})`);
    const vues = [];
    const img = p.$('previewImg');
    for (let i = 0; i < 8 && !('absente' in img.dataset); i++) {
      vues.push(img.src);
      img.dispatchEvent(new p.window.Event('error'));
    }
    return vues;
  };
  const unown = { id: 201, speciesId: 201, name: 'unown-b', display: 'Zarbi (B)', gen: 2, spriteOnly: true };
  assert.deepStrictEqual(chaine(unown, null, 'anime'), [
    'https://play.pokemonshowdown.com/sprites/ani/unown-b.gif',
    'https://play.pokemonshowdown.com/sprites/home/unown-b.png',
    'https://play.pokemonshowdown.com/sprites/home/unown.png',
  ]);
  assert.strictEqual(p.$('previewFrame').classList.contains('anime'), false);
  const bulbi = { id: 1, speciesId: 1, name: 'bulbasaur', display: 'Bulbizarre', gen: 1 };
  assert.deepStrictEqual(chaine(bulbi, 'Sprites/bulbasaur.png', 'rendu'), [
    'http://localhost/Sprites/bulbasaur.png',
    p.evaluer('pokeosHomeUrl(1, false)'),
    p.evaluer('officialArtworkUrl(1, false)'),
    'https://play.pokemonshowdown.com/sprites/home/bulbasaur.png',
  ]);
});

test('the animated sprite is doubled while it fits, else scaled down and smoothed', () => {
  const p = page();
  const bulbi = { id: 1, speciesId: 1, name: 'bulbasaur', display: 'Bulbizarre', gen: 1 };
  const cas = [
    ['small sprite', 45, 49, '90px', '98px', false],
    ['wide sprite', 234, 55, '243px', '57px', true],
  ];
  for (const [nom, largeur, hauteur, w, h, ajuste] of cas) {
    p.evaluer(`previewSource = 'anime'; openPreview(${JSON.stringify(bulbi)}, null)`);
    const img = p.$('previewImg');
    Object.defineProperty(img, 'naturalWidth', { value: largeur, configurable: true });
    Object.defineProperty(img, 'naturalHeight', { value: hauteur, configurable: true });
    img.dispatchEvent(new p.window.Event('load'));
    assert.deepStrictEqual([img.style.width, img.style.height, p.$('previewFrame').classList.contains('ajuste')],
      [w, h, ajuste], nom);
    assert.strictEqual(p.$('previewFrame').classList.contains('anime'), true, nom);
  }
  // A failed step drops the class and the size.
  p.$('previewImg').dispatchEvent(new p.window.Event('error'));
  assert.deepStrictEqual([p.$('previewImg').style.width, p.$('previewFrame').className], ['', 'portrait']);
});

test('the preview closes by its button, the backdrop and Escape, and stops loading', async () => {
  const p = page();
  const bulbi = { id: 1, speciesId: 1, name: 'bulbasaur', display: 'Bulbizarre', gen: 1 };
  const ouvrir = () => p.evaluer(`openPreview(${JSON.stringify(bulbi)})`);
  ouvrir();
  await p.attendre(20);
  assert.strictEqual(p.document.activeElement, p.$('previewClose'));
  p.document.querySelector('#previewOverlay .preview-card').click();
  assert.strictEqual(p.$('previewOverlay').style.display, 'flex', 'a click inside the card keeps it');
  const fermetures = [
    () => p.$('previewClose').click(),
    () => p.$('previewOverlay').dispatchEvent(new p.window.MouseEvent('click', { bubbles: true })),
    () => p.document.body.dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'Escape', bubbles: true })),
  ];
  for (const fermer of fermetures) {
    ouvrir();
    fermer();
    assert.strictEqual(p.$('previewOverlay').style.display, 'none');
    assert.strictEqual(p.$('previewImg').hasAttribute('src'), false);
  }
  assert.strictEqual(p.window.journal.cris, 3);
  assert.strictEqual(p.evaluer('previewEntry.name'), 'bulbasaur', 'the sheet remembers what it showed');
});

test('escapeHtml and the player badge', () => {
  const p = page();
  assert.strictEqual(p.evaluer(`escapeHtml('<a href="x">Tom & Jerry\\'s</a>')`),
    '&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;');
  assert.strictEqual(p.evaluer('escapeHtml(42)'), '42');
  p.evaluer("playerName = ''; updatePlayerBadge()");
  assert.deepStrictEqual([texte(p.$('playerNameText')), texte(p.$('homePlayer'))], ['Dresseur', 'Dresseur']);
  p.evaluer("playerName = 'Sacha'; updatePlayerBadge()");
  assert.deepStrictEqual([texte(p.$('playerNameText')), texte(p.$('homePlayer'))], ['Sacha', 'Sacha']);
});
