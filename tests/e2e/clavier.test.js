'use strict';
// The whole program with the keyboard alone, in the real window: the first-run questions, every
// page from the navigation, a game's Pokédex (a tick, its sheet, the search, a filter menu), the
// account menu and every dialog, each walked round with Tab and Shift+Tab from X, then signing out and the sign-in dialog.
// After each step the focus stands on something, never the body; after a dialog, on what opened it.
const test = require('node:test');
const assert = require('node:assert/strict');
const { PAGES, FENETRES, AVEC_LES_SERVEURS, affichee, ouvrirConnecte } = require('./parcours');
const { DECRIRE, dedans, brancherX, taperX, touchesX, tabulationPiegee } = require('./touches-x');
const { DELAI_ATTENTE } = require('./webdriver');

const T = { tab: '\uE004', maj: '\uE008', entree: '\uE007', espace: '\uE00D', echap: '\uE00C', bas: '\uE015', droite: '\uE014' };

// Keys typed into the focused element, as a person does: WebDriver's element keys on the active
// element (a modifier holds until the end). The focus is marked first, so a step can wait for it to move.
async function appuyer(s, ...touches) {
  const actif = await s.executer('window.__focusAvant = document.activeElement; return document.activeElement;');
  try {
    await s.envoyerTouches(Object.values(actif)[0], touches.join(''));
  } catch (e) {
    throw new Error(`${e.message} (focus : ${await s.executer(DECRIRE)}, page ${await s.executer('return currentPage;')})`);
  }
}

const focusBouge = "document.activeElement !== window.__focusAvant";

async function focusTenu(s, ou) {
  const decrit = await s.executer(DECRIRE);
  assert.notEqual(decrit, 'body', `${ou} : le focus est tombé sur la page`);
  return decrit;
}

// Where the focus stands, or null when it matches the selector; the focus is marked, so that the
// next step can wait for it to move.
const POSTE = `const a = document.activeElement;
  if (a && a.matches(arguments[0])) return null;
  window.__focusAvant = a;
  return { element: a, depuis: (() => { ${DECRIRE} })() };`;

// Once the focus has left the element marked: where it stands now (null if it stays, within the
// driver's limit for a script; the caller asks again up to the shared wait).
const ARRIVEE = `const fin = arguments[arguments.length - 1];
  const limite = Date.now() + 20000;
  const voir = () => {
    if (document.activeElement !== window.__focusAvant) fin((() => { ${DECRIRE} })());
    else if (Date.now() > limite) fin(null);
    else setTimeout(voir, 10);
  };
  voir();`;

// Tab (or Shift+Tab) until the focused element matches the selector; each key waits for the focus to
// move, and the focus never falls on the page. Three exchanges with the driver a key.
async function tabulerJusqua(s, selecteur, arriere = false, max = 150) {
  for (let i = 0; i < max; i += 1) {
    const poste = await s.executer(POSTE, selecteur);
    if (!poste) return;
    await s.envoyerTouches(Object.values(poste.element)[0], arriere ? T.maj + T.tab : T.tab);
    let arrivee = null;
    for (const fin = Date.now() + DELAI_ATTENTE; !arrivee && Date.now() < fin;) arrivee = await s.executerAsync(ARRIVEE);
    assert.ok(arrivee, `Tab vers ${selecteur} depuis ${poste.depuis} : le focus ne bouge pas`);
    assert.notEqual(arrivee, 'body', `Tab vers ${selecteur} depuis ${poste.depuis} : le focus est tombé sur la page`);
  }
  assert.fail(`${selecteur} jamais atteint au clavier (focus : ${await s.executer(DECRIRE)})`);
}

// A tab is reached as a person does: Tab to its list's one stop, the selected tab, then Arrow Right
// (a sub-tab opens its panel on the way, a page's tab waits for Enter).
async function atteindre(s, selecteur) {
  const q = JSON.stringify(selecteur);
  if (!(await s.executer(`return document.querySelector(${q}).getAttribute('role') === 'tab';`))) {
    await tabulerJusqua(s, selecteur);
    return;
  }
  await s.executer(`document.querySelector(${q}).closest('[role="tablist"]').dataset.visee = ''; return null;`);
  await tabulerJusqua(s, '[data-visee] [role="tab"][aria-selected="true"]');
  await s.executer("delete document.querySelector('[data-visee]').dataset.visee; return null;");
  const ici = `return document.activeElement.matches(${q});`;
  for (let i = 0; i < 8 && !(await s.executer(ici)); i += 1) {
    await appuyer(s, T.droite);
    await s.attendreQue(focusBouge);
  }
  assert.ok(await s.executer(ici), `${selecteur} jamais atteint avec les flèches`);
}

// The navigation sits above every page: Shift+Tab leads back to it.
async function allerA(s, page, onglet, sousOnglet, bouton) {
  await tabulerJusqua(s, `.page-tab[data-page="${onglet}"]`, true);
  await appuyer(s, T.entree);
  for (const ensuite of [sousOnglet && `.page.active .outils-onglet[data-outils="${sousOnglet}"]`, bouton && `.page.active ${bouton}`]) {
    if (!ensuite) continue;
    await s.attendreQue(`document.querySelector(${JSON.stringify(ensuite)})`);
    await atteindre(s, ensuite);
    await appuyer(s, T.entree);
  }
  await s.attendreQue(`currentPage === ${JSON.stringify(page)}`);
  await focusTenu(s, page);
}

async function fermerEtRevenir(s, overlay, ouvrant) {
  await s.attendreQue(`${affichee(overlay)} && ${dedans(overlay)}`);
  await tabulationPiegee(s, overlay);
  await appuyer(s, T.echap);
  await s.attendreQue(`!(${affichee(overlay)})`);
  assert.equal(await s.executer(DECRIRE), ouvrant, `${overlay} : le focus revient à ce qui l'a ouverte`);
}

// From the account menu's button, Enter opens it on its first item; Arrow Down walks to the item.
async function choisirDansLeMenuCompte(s, item) {
  await tabulerJusqua(s, '#playerBadge', true);
  await appuyer(s, T.entree);
  await s.attendreQue("document.activeElement.classList.contains('compte-item')");
  for (let i = 0; i < 20 && (await s.executer('return document.activeElement.id;')) !== item; i += 1) {
    await appuyer(s, T.bas);
    await s.attendreQue(focusBouge);
  }
  assert.equal(await s.executer('return document.activeElement.id;'), item);
  await appuyer(s, T.entree);
}

// Tab to a control and press Enter; with a text, type it there and take its first suggestion with Arrow Down.
// Gives what the focus stood on when pressed.
async function activer(s, selecteur, saisie) {
  await s.attendreQue(`document.querySelector(${JSON.stringify(selecteur)})`);
  await atteindre(s, selecteur);
  const ouvrant = await s.executer(DECRIRE);
  if (saisie) {
    await appuyer(s, saisie);
    await s.attendreQue("document.activeElement.getAttribute('aria-expanded') === 'true'");
    await appuyer(s, T.bas);
    await s.attendreQue("document.activeElement.getAttribute('aria-activedescendant')");
  }
  await appuyer(s, T.entree);
  return ouvrant;
}

// A dialog's page; a Pokédex (the HOME collection or a game's) from its card on the games page.
async function allerAuxFenetres(s, page) {
  const dex = page === 'national' ? '.jeux .jeu-home' : !PAGES.some(([p]) => p === page) && '.jeux .jeu-carte:not(.jeu-home)';
  if (!dex) {
    await allerA(s, ...PAGES.find(([p]) => p === page));
    return;
  }
  await allerA(s, 'jeux', 'jeux');
  await tabulerJusqua(s, dex);
  await appuyer(s, T.entree);
  await s.attendreQue(`currentTab === ${JSON.stringify(page)} && document.querySelector('#list .card')`);
}

// The live region tells the grid's count, in words ("1 Pokémon trouvé.", "151 Pokémon trouvés.").
const COMPTE_DIT = `(() => {
  const n = currentFiltered.length;
  const m = /^(\\d[\\d\\s]*) Pokémon (trouvés?)\\.\\s?$/.exec(document.getElementById('annonce').textContent);
  return !!m && Number(m[1].replace(/\\s/g, '')) === n && m[2] === (n === 1 ? 'trouvé' : 'trouvés');
})()`;

const BOUTON_COMPTE = "return 'BUTTON#playerBadge.' + document.getElementById('playerBadge').className;";

test('tout au clavier : premier lancement, pages, un Pokédex, le menu du compte, les fenêtres et la déconnexion', async (t) => {
  const { s } = await ouvrirConnecte(t, AVEC_LES_SERVEURS);

  // The first-run questions, Tab held inside: a game, then what to count; the chosen dex opens under a note.
  await s.attendreQue(`${affichee('departOverlay')} && document.activeElement.id === 'departPasser'`);
  await brancherX(s);
  await tabulationPiegee(s, 'departOverlay');
  await tabulerJusqua(s, '.depart-jeu:not(.depart-aucun)');
  await appuyer(s, T.entree);
  await s.attendreQue("!document.getElementById('departModes').hidden");
  await focusTenu(s, 'deuxième question');
  await tabulerJusqua(s, '.depart-mode');
  await appuyer(s, T.entree);
  await s.attendreQue(`${affichee('confirmOverlay')} && document.activeElement.id === 'confirmValider'`);
  await appuyer(s, T.entree);
  await s.attendreQue(`!(${affichee('confirmOverlay')}) && currentPage === 'dex'`);
  await focusTenu(s, 'après le premier lancement');

  for (const [page, onglet, sousOnglet, bouton] of PAGES) await allerA(s, page, onglet, sousOnglet, bouton);

  // A game from its card; in its Pokédex a tick, then the sheet from the same card, closed by Escape.
  await allerA(s, 'jeux', 'jeux');
  await tabulerJusqua(s, '.jeux .jeu-carte:not(.jeu-home)');
  await appuyer(s, T.entree);
  await s.attendreQue("currentPage === 'dex' && document.querySelector('#list .card .chip-check input')");
  await focusTenu(s, 'Pokédex ouvert');
  await tabulerJusqua(s, '#list .card .chip-check input');
  const coche = await s.executer('return activeSet().size;');
  await appuyer(s, T.espace);
  await s.attendreQue(`activeSet().size === ${coche + 1}`);
  const carte = await focusTenu(s, 'capture cochée');
  await appuyer(s, T.entree);
  await fermerEtRevenir(s, 'previewOverlay', carte);

  // The search typed from X: the live region says the count found once the typing pauses, and the
  // whole count once the field is cleared. Then a filter menu opened and chosen from with the keys.
  await tabulerJusqua(s, '#search', true);
  taperX('pika');
  await s.attendreQue("document.querySelector('#list .card') && currentFiltered.every((e) => /pika/i.test(e.name))");
  await s.attendreQue(COMPTE_DIT);
  await focusTenu(s, 'recherche');
  const trouves = await s.executer('return currentFiltered.length;');
  touchesX('ctrl+a', 'BackSpace');
  await s.attendreQue(`document.getElementById('search').value === '' && currentFiltered.length > ${trouves}`);
  await s.attendreQue(COMPTE_DIT);
  await focusTenu(s, 'recherche vidée');
  await tabulerJusqua(s, '.filters-row .select-btn');
  const bouton = await s.executer(DECRIRE);
  const avant = await s.executer("return document.activeElement.getAttribute('aria-label');");
  await appuyer(s, T.entree);
  await s.attendreQue("document.activeElement.classList.contains('select-item')");
  await appuyer(s, T.bas);
  await s.attendreQue(focusBouge);
  await appuyer(s, T.entree);
  await s.attendreQue("!document.querySelector('.select-wrap.open')");
  assert.equal(await s.executer(DECRIRE), bouton, 'le choix rend le focus au bouton du menu');
  assert.notEqual(await s.executer("return document.activeElement.getAttribute('aria-label');"), avant);

  // The account menu: Escape gives the focus back to its button.
  await tabulerJusqua(s, '#playerBadge', true);
  await appuyer(s, T.entree);
  await s.attendreQue("document.activeElement.classList.contains('compte-item')");
  await appuyer(s, T.echap);
  await s.attendreQue("document.activeElement.id === 'playerBadge'");

  // Every dialog, from its opener; those of the account menu give the focus back to its button.
  for (const f of FENETRES) {
    if (f.menu) {
      await choisirDansLeMenuCompte(s, f.menu);
      await fermerEtRevenir(s, f.overlay, await s.executer(BOUTON_COMPTE));
      continue;
    }
    await allerAuxFenetres(s, f.page);
    if (f.avant) await s.executer(`${f.avant}; return null;`);
    // The controls on the way, then the opener: each dialog closes back onto what opened it.
    const ouverts = [];
    for (const [selecteur, overlay] of f.par || []) {
      ouverts.push([overlay, await activer(s, selecteur)]);
      if (overlay) await s.attendreQue(`${affichee(overlay)} && ${dedans(overlay)}`);
    }
    ouverts.push([f.overlay, await activer(s, f.ouvrant, f.saisie)]);
    for (const [overlay, ouvrant] of ouverts.reverse()) if (overlay) await fermerEtRevenir(s, overlay, ouvrant);
    if (f.sortie) {
      await activer(s, f.sortie);
      await s.attendreQue(`document.querySelector(${JSON.stringify(f.sortie)}).getClientRects().length === 0`);
      await focusTenu(s, f.sortie);
    }
  }

  // Signing out from the account menu: the sign-in dialog opens, Escape leaves the focus on the page;
  // signed out, the header's button opens it again and gets the focus back.
  await choisirDansLeMenuCompte(s, 'quitter');
  await s.attendreQue(`${affichee('confirmOverlay')} && ${dedans('confirmOverlay')}`);
  await tabulerJusqua(s, '#confirmValider');
  await appuyer(s, T.entree);
  await s.attendreQue(`${affichee('authOverlay')} && ${dedans('authOverlay')} && document.body.classList.contains('sans-compte')`);
  await appuyer(s, T.echap);
  await s.attendreQue(`!(${affichee('authOverlay')})`);
  await focusTenu(s, 'connexion refusée');
  await s.attendreQue("document.getElementById('btnConnexion').getClientRects().length > 0");
  await fermerEtRevenir(s, 'authOverlay', await activer(s, '#btnConnexion'));
});
