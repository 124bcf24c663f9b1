'use strict';
// The whole program with the keyboard alone, in the real window: the first-run questions, every
// page from the navigation, a tick in a game's Pokédex, the search and a filter menu, every
// dialog opened and closed. After each step the focus stands on something, never the body;
// after a dialog, on what opened it.
const test = require('node:test');
const assert = require('node:assert/strict');
const { PAGES, FENETRES, affichee, ouvrirConnecte } = require('./parcours');

const T = { tab: '\uE004', maj: '\uE008', entree: '\uE007', espace: '\uE00D', echap: '\uE00C', bas: '\uE015' };

// Keys pressed together, released in the reverse order; a text is typed one key at a time.
function appuyer(s, ...touches) {
  const bas = touches.map((value) => ({ type: 'keyDown', value }));
  const haut = [...touches].reverse().map((value) => ({ type: 'keyUp', value }));
  return s.commande('POST', '/actions', { actions: [{ type: 'key', id: 'clavier', actions: [...bas, ...haut] }] });
}

function taper(s, texte) {
  const actions = [...texte].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]);
  return s.commande('POST', '/actions', { actions: [{ type: 'key', id: 'clavier', actions }] });
}

const DECRIRE = `const a = document.activeElement;
  return !a || a === document.body ? 'body' : a.tagName + (a.id ? '#' + a.id : '') + '.' + a.className;`;

async function focusTenu(s, ou) {
  const decrit = await s.executer(DECRIRE);
  assert.notEqual(decrit, 'body', `${ou} : le focus est tombé sur la page`);
  return decrit;
}

// Tab (or Shift+Tab) until the focused element matches the selector.
async function tabulerJusqua(s, selecteur, arriere = false, max = 120) {
  const ici = `return document.activeElement && document.activeElement.matches(${JSON.stringify(selecteur)});`;
  for (let i = 0; i < max; i += 1) {
    if (await s.executer(ici)) return;
    await (arriere ? appuyer(s, T.maj, T.tab) : appuyer(s, T.tab));
  }
  assert.fail(`${selecteur} jamais atteint au clavier (focus : ${await s.executer(DECRIRE)})`);
}

// The navigation sits above every page: Shift+Tab leads back to it.
async function allerA(s, page, onglet, sousOnglet) {
  await tabulerJusqua(s, `.page-tab[data-page="${onglet}"]`, true);
  await appuyer(s, T.entree);
  if (sousOnglet) {
    await tabulerJusqua(s, `.page.active .outils-onglet[data-outils="${sousOnglet}"]`);
    await appuyer(s, T.entree);
  }
  await s.attendreQue(`currentPage === ${JSON.stringify(page)}`);
  await focusTenu(s, page);
}

async function fermerEtRevenir(s, overlay, ouvrant) {
  await s.attendreQue(`${affichee(overlay)} && document.getElementById(${JSON.stringify(overlay)}).contains(document.activeElement)`);
  await appuyer(s, T.echap);
  await s.attendreQue(`!(${affichee(overlay)})`);
  assert.equal(await s.executer(DECRIRE), ouvrant, `${overlay} : le focus revient à ce qui l'a ouverte`);
}

test('tout au clavier : premier lancement, pages, une capture, recherche, filtre et fenêtres', async (t) => {
  const { s } = await ouvrirConnecte(t);

  // The first-run questions: a game, then what to count; the chosen dex opens under a note.
  await s.attendreQue(`${affichee('departOverlay')} && document.activeElement.id === 'departPasser'`);
  await tabulerJusqua(s, '.depart-jeu');
  await appuyer(s, T.entree);
  await s.attendreQue("!document.getElementById('departModes').hidden");
  await focusTenu(s, 'deuxième question');
  await tabulerJusqua(s, '.depart-mode');
  await appuyer(s, T.entree);
  await s.attendreQue(`${affichee('confirmOverlay')} && document.activeElement.id === 'confirmValider'`);
  await appuyer(s, T.entree);
  await s.attendreQue(`!(${affichee('confirmOverlay')}) && currentPage === 'dex'`);
  await focusTenu(s, 'après le premier lancement');

  for (const [page, onglet, sousOnglet] of PAGES) await allerA(s, page, onglet, sousOnglet);

  // A game's Pokédex from its card, one tick, the search, then a filter menu.
  await allerA(s, 'jeux', 'jeux');
  await tabulerJusqua(s, '.jeux .jeu-carte:not(.jeu-home)');
  await appuyer(s, T.entree);
  await s.attendreQue("currentPage === 'dex' && document.querySelector('#list .card .chip-check input')");
  await focusTenu(s, 'Pokédex ouvert');
  await tabulerJusqua(s, '#list .card .chip-check input');
  const coche = await s.executer('return activeSet().size;');
  await appuyer(s, T.espace);
  await s.attendreQue(`activeSet().size === ${coche + 1}`);
  await focusTenu(s, 'capture cochée');

  await tabulerJusqua(s, '#search', true);
  await taper(s, 'pika');
  await s.attendreQue("[...document.querySelectorAll('#list .card')].length > 0 && currentFiltered.every((e) => /pika/i.test(e.name))");
  await focusTenu(s, 'recherche');
  await tabulerJusqua(s, '.filters-row .select-btn');
  const bouton = await s.executer(DECRIRE);
  const avant = await s.executer("return document.activeElement.getAttribute('aria-label');");
  await appuyer(s, T.entree);
  await s.attendreQue("document.activeElement.classList.contains('select-item')");
  await appuyer(s, T.bas);
  await appuyer(s, T.entree);
  await s.attendreQue("!document.querySelector('.select-wrap.open')");
  assert.equal(await s.executer(DECRIRE), bouton, 'le choix rend le focus au bouton du menu');
  assert.notEqual(await s.executer("return document.activeElement.getAttribute('aria-label');"), avant);

  // Every dialog, from its opener; those of the account menu give the focus back to its button.
  for (const f of FENETRES) {
    if (f.menu) {
      await tabulerJusqua(s, '#playerBadge', true);
      await appuyer(s, T.entree);
      for (let i = 0; i < 20 && (await s.executer('return document.activeElement.id;')) !== f.menu; i += 1) await appuyer(s, T.bas);
      await appuyer(s, T.entree);
      await fermerEtRevenir(s, f.overlay, await s.executer("return 'BUTTON#playerBadge.' + document.getElementById('playerBadge').className;"));
      continue;
    }
    const [, onglet, sousOnglet] = PAGES.find(([p]) => p === f.page) || [f.page, 'jeux'];
    if (f.page === 'national') {
      await allerA(s, 'jeux', 'jeux');
      await tabulerJusqua(s, '.jeux .jeu-home');
      await appuyer(s, T.entree);
      await s.attendreQue("currentTab === 'national' && document.querySelector('#list .card')");
    } else {
      await allerA(s, f.page, onglet, sousOnglet);
    }
    await s.attendreQue(`document.querySelector(${JSON.stringify(f.ouvrant)})`);
    await tabulerJusqua(s, f.ouvrant);
    const ouvrant = await s.executer(DECRIRE);
    await appuyer(s, T.entree);
    await fermerEtRevenir(s, f.overlay, ouvrant);
  }
});
