'use strict';
// The comparison with another collection on the real grid: badges, the two filter values, the bar
// and its warnings, the mutual-help window and its columns, quitting, and what an outside save
// may hold (markup in a pseudo, damaged lists).
const test = require('node:test');
const assert = require('node:assert');
const { pageDeFiche } = require('./page-fiche');
const { pageDesOutils } = require('./reserves-reelles');

// Mine: Sacha's HOME bucket. His: Ondine's save, spread over several dexes and the top-level lists.
const MOI = { caught: ['bulbasaur', 'pikachu', 'raichu', 'eevee', 'scyther'], shiny: ['pikachu'] };
const LUI = {
  captures: ['pikachu'],
  shiny: ['eevee'],
  dex: {
    national: { caught: ['eevee', 'abra'], shiny: ['pikachu'] },
    rby: { caught: ['bulbasaur', 'kadabra'], shiny: [] },
    sv: { caught: ['pichu'] },
  },
};
const LABEL = 'Ondine · Kanto';
const ESPACE = ' \u00a0·\u00a0 ';

function preparer(p, { onglet = 'national', moi = MOI, mode = 'capture' } = {}) {
  p.evaluer(`profilCourant = { id: 1, mode: ${JSON.stringify(mode)} };
    const seau = bucketFor(${JSON.stringify(onglet)});
    seau.caught = new Set(${JSON.stringify(moi.caught)});
    seau.shiny = new Set(${JSON.stringify(moi.shiny)});
    currentTab = ${JSON.stringify(onglet)};
    useDexProgress(currentTab);`);
  return p.evaluer('applyScope()');
}

// Options: troc (load the trades module), onglet, mode (mine), avant(window).
async function page(options = {}) {
  const scripts = ['js/partage.js', ...(options.troc === false ? [] : ['js/troc.js'])];
  const p = pageDeFiche({
    scripts,
    avant(w) {
      w.profilCourant = null;
      if (options.avant) options.avant(w);
    },
  });
  await preparer(p, options);
  return outils(p);
}

function outils(p) {
  const cliquer = (el) => el.dispatchEvent(new p.window.MouseEvent('click', { bubbles: true }));
  const comparer = (label, save, mode, niveau, pseudo, retour) => p.window.demarrerComparaison(
    label, p.window.JSON.parse(JSON.stringify(save)), mode, niveau, pseudo, retour);
  const badges = () => Object.fromEntries([...p.document.querySelectorAll('#list .card')].map((c) => {
    const b = c.querySelector('.card-compare');
    return [c.querySelector('.card-name').textContent, b ? `${b.className} ${b.textContent} | ${b.title}` : null];
  }));
  const noms = () => [...p.document.querySelectorAll('#list .card .card-name')].map((n) => n.textContent);
  const filtrer = (valeur) => {
    p.$('filter').value = valeur;
    p.evaluer('renderList(true)');
  };
  const avertissements = () => [...p.$('compareLabel').querySelectorAll('.compare-avertissement')]
    .map((a) => [a.textContent, a.title]);
  const colonne = (id) => [...p.$(id).children].map((l) => (l.classList.contains('echange-ligne')
    ? `${l.querySelector('.echange-nom').textContent} ${l.querySelector('.echange-no').textContent}`
    : l.textContent));
  return { ...p, cliquer, comparer, badges, noms, filtrer, avertissements, colonne };
}

test('each card says who owns it, the bar sums up the open scope, and the two filter values keep one side', async () => {
  const p = await page();
  p.comparer(LABEL, LUI, 'capture', 3, 'Ondine', null);
  assert.strictEqual(p.$('compareBar').hidden, false);
  assert.strictEqual(p.$('compareLabel').textContent,
    `${LABEL} : 6 / 24${ESPACE}il a 3 que tu n'as pas${ESPACE}tu as 2 qu'il n'a pas${ESPACE}3 en commun`);
  assert.deepStrictEqual([...p.$('compareLabel').querySelectorAll('strong')].map((b) => b.textContent), [LABEL, '3', '2', '3']);
  const badges = p.badges();
  const attendu = {
    Bulbizarre: 'card-compare deux Vous deux | Ondine · Kanto le possède',
    Pikachu: 'card-compare deux Vous deux | Ondine · Kanto le possède',
    Raichu: "card-compare moi Toi seul | Ondine · Kanto ne l'a pas",
    Abra: 'card-compare lui Lui seul | Ondine · Kanto le possède',
    Kadabra: 'card-compare lui Lui seul | Ondine · Kanto le possède',
    Pichu: 'card-compare lui Lui seul | Ondine · Kanto le possède',
    Insécateur: "card-compare moi Toi seul | Ondine · Kanto ne l'a pas",
    Évoli: 'card-compare deux Vous deux | Ondine · Kanto le possède',
    Aquali: "card-compare aucun Personne | Ondine · Kanto ne l'a pas",
  };
  for (const [nom, badge] of Object.entries(attendu)) assert.strictEqual(badges[nom], badge, nom);

  const options = [...p.$('filter').options].map((o) => `${o.value}=${o.text}`);
  assert.deepStrictEqual(options.slice(4, 6), ["ami-oui-moi-non=Il l'a, pas moi", "moi-oui-ami-non=Je l'ai, pas lui"]);
  p.filtrer('ami-oui-moi-non');
  assert.deepStrictEqual(p.noms(), ['Abra', 'Kadabra', 'Pichu']);
  p.filtrer('moi-oui-ami-non');
  assert.deepStrictEqual(p.noms(), ['Insécateur', 'Raichu']);

  // A tick repaints the badge and the bar; the shiny side compares the shiny sets.
  p.filtrer('all');
  p.cliquer(p.document.querySelector('#list .card:has(.card-compare.lui) .chip-check input'));
  assert.match(p.badges().Abra, /^card-compare deux/);
  assert.match(p.$('compareLabel').textContent, /il a 2 que tu n'as pas/);
  p.evaluer('shinyView = true; updateProgress(); renderList(true);');
  assert.strictEqual(p.$('compareLabel').textContent,
    `${LABEL} : 2 / 24${ESPACE}il a 1 que tu n'as pas${ESPACE}tu as 0 qu'il n'a pas${ESPACE}1 en commun`);
  assert.match(p.badges().Évoli, /^card-compare lui/);
});

test("on a game's dex the whole remote collection counts against the game's set", async () => {
  const p = await page({ onglet: 'sv', moi: { caught: ['pikachu', 'raichu'], shiny: [] } });
  p.comparer(LABEL, LUI, null, null, 'Ondine', null);
  // Pichu lives only in his Scarlet bucket, Évoli and Pikachu in others: all count.
  assert.match(p.$('compareLabel').textContent, new RegExp(`: 3 / 14${ESPACE}il a 2 que tu n'as pas${ESPACE}tu as 1 qu'il n'a pas`));
  assert.deepStrictEqual(p.avertissements(), []);
});

test('different dex modes or forms levels are said, equal ones are not', async () => {
  const cas = [
    ['capture', 3, 'capture', []],
    [null, null, 'vu', []],
    ['vu', 3, 'capture', [[
      'Vos deux dex ne comptent pas la même chose : Vus contre Pokédex.',
      "Il suffit de l'avoir croisé une fois.  /  Un Pokémon capturé compte, même si tu l'as fait évoluer ensuite.",
    ]]],
    ['capture', 2, 'capture', [[
      'Vous ne comptez pas les mêmes formes : il est sur « Avec les régionales », toi sur « Avec les alternatives ».',
      'Le total affiché suit ton niveau. Mettez-vous au même pour que les deux chiffres se comparent.',
    ]]],
    ['<b>mode</b>', 9, 'capture', [[
      'Vous ne comptez pas les mêmes formes : il est sur « niveau 9 », toi sur « Avec les alternatives ».',
      'Le total affiché suit ton niveau. Mettez-vous au même pour que les deux chiffres se comparent.',
    ]]],
  ];
  for (const [sonMode, sonNiveau, monMode, attendu] of cas) {
    const p = await page({ mode: monMode });
    p.comparer(LABEL, LUI, sonMode, sonNiveau, 'Ondine', null);
    assert.deepStrictEqual(p.avertissements(), attendu, `${sonMode} ${sonNiveau} / ${monMode}`);
  }
});

test('the message button shows only facing a real trainer while messaging exists, and writes to him', async () => {
  const cas = [
    ['Ondine', undefined, false],
    ['Ondine', true, false],
    ['Ondine', false, true],
    [null, undefined, true],
  ];
  for (const [pseudo, disponible, cache] of cas) {
    const ecrits = [];
    const p = await page({
      avant(w) {
        if (disponible !== undefined) w.messagerieDisponible = () => disponible;
        w.ouvrirMessagerie = (qui) => {
          ecrits.push(qui);
          return Promise.resolve();
        };
      },
    });
    p.comparer(LABEL, LUI, null, null, pseudo, null);
    assert.strictEqual(p.$('compareMessage').hidden, cache, `${pseudo} ${disponible}`);
    if (!cache) {
      p.cliquer(p.$('compareMessage'));
      assert.deepStrictEqual(ecrits, ['Ondine']);
    }
  }
});

test('the mutual-help window lists each side, and facing a trainer a name goes to the trade bar', async () => {
  const p = await page();
  p.comparer(LABEL, LUI, 'capture', 3, 'Ondine', null);
  p.cliquer(p.$('echangeBtn'));
  assert.strictEqual(p.$('echangeOverlay').style.display, 'flex');
  assert.strictEqual(p.$('echangeEyebrow').textContent, 'Entraide  ·  forme normale');
  assert.strictEqual(p.$('echangeTitreMoi').textContent, 'Tu peux lui donner  ·  2');
  assert.strictEqual(p.$('echangeTitreLui').textContent, `${LABEL} peut te donner  ·  3`);
  assert.strictEqual(p.$('echangeNote').textContent, 'Sur Pokémon HOME. Ces listes disent qui possède quoi, pas ce qui est '
    + "échangeable : un Pokémon offert par le scénario ne se donne qu'en double. Clique à gauche ce que tu donnes, "
    + 'à droite ce qu’il te donne — ou un seul des deux, pour offrir ou demander.');
  assert.deepStrictEqual(p.colonne('echangeMoi'), ['Raichu #0026', 'Insécateur #0123']);
  assert.deepStrictEqual(p.colonne('echangeLui'), ['Abra #0063', 'Kadabra #0064', 'Pichu #0172']);
  const [abra] = p.$('echangeLui').children;
  assert.strictEqual(abra.title, "Choisir Abra pour l'echange");
  const image = abra.querySelector('img');
  assert.match(image.src, /home\/render\/63\.png/);
  image.dispatchEvent(new p.window.Event('error'));
  assert.match(image.src, /official-artwork\/63\.png$/);
  image.dispatchEvent(new p.window.Event('error'));
  assert.deepStrictEqual([image.hidden, 'absente' in image.dataset], [false, true]);
  assert.strictEqual(p.$('trocBarre').hidden, false);
  p.cliquer(abra.querySelector('.echange-nom'));
  assert.strictEqual(p.$('trocVeux').textContent, 'Abra');
  assert.ok(abra.classList.contains('choisi'));
  p.cliquer(p.$('echangeMoi').children[1]);
  assert.strictEqual(p.$('trocDonne').textContent, 'Insécateur');
  await p.attendre(15);
  assert.strictEqual(p.document.activeElement, p.$('echangeFermer'));
  p.document.activeElement.dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  assert.strictEqual(p.$('echangeOverlay').style.display, 'none');

  // The shiny side lists the shiny sets, with shiny renders.
  p.evaluer('shinyView = true; ouvrirEchanges();');
  assert.strictEqual(p.$('echangeEyebrow').textContent, 'Entraide  ·  forme chromatique');
  assert.deepStrictEqual([p.colonne('echangeMoi'), p.colonne('echangeLui')], [['Rien de ce côté-là.'], ['Évoli #0133']]);
  assert.match(p.$('echangeLui').querySelector('img').src, /home\/render\/shiny\/133\.png/);
});

test('facing a shared collection there is nobody to trade with: a name opens its sheet', async () => {
  for (const troc of [true, false]) {
    const p = await page({ troc });
    p.comparer('Code ABCD', LUI, null, null, null, null);
    p.evaluer('ouvrirEchanges()');
    assert.match(p.$('echangeNote').textContent, /ne se donne qu'en double\. Clique un nom pour ouvrir sa fiche\.$/);
    const [raichu] = p.$('echangeMoi').children;
    assert.strictEqual(raichu.title, 'Ouvrir la fiche de Raichu');
    if (troc) assert.strictEqual(p.$('trocBarre').hidden, true);
    p.cliquer(raichu);
    assert.strictEqual(p.$('echangeOverlay').style.display, 'none');
    assert.strictEqual(p.$('previewOverlay').style.display, 'flex');
    assert.strictEqual(p.$('previewName').textContent, 'Raichu');
  }
});

test('a column stops at 60 names and says how many more; the search narrows both columns', async () => {
  const p = outils(pageDesOutils({ scripts: ['partage'] }));
  await p.evaluer("currentTab = 'national'; useDexProgress('national'); applyScope()");
  const scope = p.evaluer('scopeEntries.map((e) => e.name)');
  const siens = scope.slice(0, 73);
  p.evaluer(`bucketFor('national').caught = new Set(${JSON.stringify(scope.slice(73, 80))});
    useDexProgress('national'); renderList(true);`);
  p.comparer(LABEL, { captures: siens }, null, null, null, null);
  p.evaluer('ouvrirEchanges()');
  const lui = p.colonne('echangeLui');
  assert.strictEqual(lui.length, 61);
  assert.strictEqual(lui[60], 'et 13 de plus.');
  assert.strictEqual(p.$('echangeTitreLui').textContent, `${LABEL} peut te donner  ·  73`);
  assert.strictEqual(p.colonne('echangeMoi').length, 7);

  const nom = (slug) => p.evaluer(`nomAffiche(allEntries.find((e) => e.name === ${JSON.stringify(slug)}))`);
  const mot = nom(siens[72]).slice(0, 3).toUpperCase();
  p.saisir(p.$('echangeQ'), mot);
  const garde = (liste) => liste.filter((l) => l.toLowerCase().includes(mot.toLowerCase()));
  const tous = (liste) => p.evaluer(`${JSON.stringify(liste)}.map((s) => allEntries.find((e) => e.name === s))
    .filter((e) => nomAffiche(e).toLowerCase().includes(${JSON.stringify(mot.toLowerCase())})).length`);
  const luiFiltre = p.colonne('echangeLui');
  assert.ok(luiFiltre.length >= 1 && luiFiltre.length <= 61);
  assert.deepStrictEqual(garde(luiFiltre), luiFiltre.filter((l) => !l.startsWith('et ')));
  assert.ok(luiFiltre.some((l) => l.startsWith(nom(siens[72]))), 'a name past the first 60 shows once searched');
  assert.strictEqual(luiFiltre.filter((l) => !l.startsWith('et ')).length, Math.min(60, tous(siens)));
  const moiFiltre = p.colonne('echangeMoi');
  assert.strictEqual(moiFiltre.filter((l) => l !== 'Rien de ce côté-là.').length, tous(scope.slice(73, 80)));
  p.saisir(p.$('echangeQ'), 'zzzz');
  assert.deepStrictEqual([p.colonne('echangeLui'), p.colonne('echangeMoi')], [['Rien de ce côté-là.'], ['Rien de ce côté-là.']]);
});

test('quitting clears the badges, the bar and the two filter values, then goes back where it started', async () => {
  for (const filtre of ['ami-oui-moi-non', 'uncaught']) {
    await quitter(filtre);
  }
});

async function quitter(filtre) {
  const p = await page();
  let retours = 0;
  p.comparer(LABEL, LUI, 'vu', 2, 'Ondine', () => { retours += 1; });
  p.filtrer(filtre);
  p.$('compareQuit').focus();
  p.cliquer(p.$('compareQuit'));
  assert.strictEqual(retours, 1);
  // The bar hides with the button that had the focus: the page shown takes it.
  assert.ok(p.document.querySelector('.page.active').contains(p.document.activeElement),
    p.document.activeElement.outerHTML.slice(0, 60));
  assert.strictEqual(p.evaluer('amiProgression'), null);
  assert.strictEqual(p.$('compareBar').hidden, true);
  assert.strictEqual(p.$('filter').value, 'all');
  assert.strictEqual(p.$('filter').classList.contains('filtering'), false);
  assert.strictEqual(p.document.querySelector('#filter option[value^="ami-"], #filter option[value^="moi-"]'), null);
  assert.strictEqual(p.document.querySelector('#list .card-compare'), null);
  assert.strictEqual(p.noms().length, 24);
  assert.strictEqual(p.evaluer("amiPossede(allEntries.find((e) => e.name === 'abra'))"), null);
}

test('a pseudo or adventure name holding markup is shown as text everywhere', async () => {
  const p = await page();
  const label = '<img src=x onerror="window.pris=1">Ondine · <b>Kanto</b>';
  p.comparer(label, LUI, null, null, '<b>Ondine</b>', null);
  p.evaluer('ouvrirEchanges()');
  assert.strictEqual(p.$('compareLabel').querySelector('strong').textContent, label);
  assert.strictEqual(p.$('echangeTitreLui').textContent, `${label} peut te donner  ·  3`);
  assert.strictEqual(p.document.querySelector('.card-compare').title.startsWith(label), true);
  for (const id of ['compareLabel', 'echangeTitreLui', 'list']) {
    assert.strictEqual(p.$(id).querySelector('img:not(.card-sprite img), b'), null, id);
  }
  assert.strictEqual(p.window.pris, undefined);
});

test('a damaged remote save: what is valid is drawn, what was skipped is said', async () => {
  const enorme = Array(10003).fill('abra');
  const cas = [
    ['lists that are not lists', { captures: 'pikachu', shiny: { eevee: true }, dex: ['rby'] }, [], [], 3],
    ['entries that are not texts', { dex: { national: { caught: ['pikachu', 7, null, { x: 1 }], shiny: 'eevee' }, rby: 'abra' } },
      ['pikachu'], [], 5],
    ['a huge list', { caught: enorme, shiny: ['eevee'] }, ['abra'], ['eevee'], 3],
    ['not a save at all', ['pikachu'], [], [], 1],
    ['a sound save', LUI, ['abra', 'bulbasaur', 'eevee', 'kadabra', 'pichu', 'pikachu'], ['eevee', 'pikachu'], 0],
  ];
  for (const [nom, save, caught, shiny, ignores] of cas) {
    const p = await page();
    p.comparer(LABEL, save, null, null, 'Ondine', null);
    assert.deepStrictEqual(p.evaluer('JSON.stringify([[...amiProgression.caught].sort(), [...amiProgression.shiny].sort()])'),
      JSON.stringify([caught, shiny]), nom);
    const dit = p.avertissements().map(([texte]) => texte);
    const s = ignores > 1 ? 's' : '';
    assert.deepStrictEqual(dit, ignores ? [`Sa sauvegarde est en partie illisible : ${ignores} élément${s} ignoré${s}.`] : [], nom);
    assert.strictEqual(p.document.querySelectorAll('#list .card-compare').length, 24, nom);
  }
});
