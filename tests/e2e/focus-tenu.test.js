'use strict';
// Where the focus stands after an action, with real X keys in the real window: it stays on the
// control or goes where the result is, never to the page's body. Actions that wait on the service
// (an export that fails, a trade sent), the hunt's species chosen with Enter; then, with large text,
// the first-run dialog passed, the sheet's game tabs, the hunt's named steps, the rate calculator
// opening at its top, and a dialog closed with the pointer leaving no keyboard ring.
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const { ouvrirConnecte, affichee } = require('./parcours');
const { capturer } = require('./webdriver');
const { DECRIRE, fenetreX, brancherX, tabX, taperX, touchesX } = require('./touches-x');

// A key from X, then the focus once `condition` holds.
async function touche(s, cle, condition) {
  touchesX(cle);
  await s.attendreQue(condition);
  return s.executer(DECRIRE);
}

async function focusSur(s, selecteur, ou) {
  await s.attendreQue(`document.activeElement && document.activeElement.matches(${JSON.stringify(selecteur)})`)
    .catch(async () => assert.fail(`${ou} : le focus est sur ${await s.executer(DECRIRE)}, pas sur ${selecteur}`));
}

// Tab from X until the focus matches the selector.
async function tabulerJusqua(s, selecteur, max = 60) {
  for (let i = 0; i < max; i += 1) {
    if (await s.executer(`return document.activeElement.matches(${JSON.stringify(selecteur)});`)) return;
    await tabX(s, false);
  }
  assert.fail(`${selecteur} jamais atteint (focus : ${await s.executer(DECRIRE)})`);
}

const MENU_DU_JEU = '#chasseJeu ~ .select-btn';

test('après une action, le focus reste sur le contrôle ou va au résultat : export refusé, échange envoyé, espèce de la chasse', async (t) => {
  const { s, service } = await ouvrirConnecte(t, async (serv) => {
    await serv.sur('GET', '/api/export', 500, { erreur: 'Le service est en maintenance.' });
    await serv.sur('POST', '/api/echanges', 200, { id: 12 });
  });
  await s.attendreQue(affichee('departOverlay'));
  await s.executer("document.getElementById('departPasser').click(); return null;");
  await s.attendreQue(`!(${affichee('departOverlay')})`);
  await brancherX(s);

  // The export refused: the button keeps the focus while it waits, the failure is told, and its
  // dialog gives the focus back to the button.
  await s.executer("showPage('parametres'); document.getElementById('exportBtn').focus(); return null;");
  await touche(s, 'Return', `${affichee('confirmOverlay')} && document.getElementById('confirmOverlay').contains(document.activeElement)`);
  assert.match(await s.executer("return document.getElementById('confirmCorps').textContent;"), /maintenance/);
  await touche(s, 'Escape', `!(${affichee('confirmOverlay')})`);
  await focusSur(s, '#exportBtn', "après l'échec de l'export");
  assert.equal(await s.executer("return document.getElementById('exportBtn').hasAttribute('aria-disabled');"), false);

  // A trade proposed from the comparison's dialog: the focus stays on the button, which its sent
  // proposal leaves unavailable, and the status says it went.
  await s.executer(`demarrerComparaison('Ondine · Kanto', { dex: { national: { caught: ['bulbasaur', 'eevee'], shiny: [] } } },
    'capture', 3, 'Ondine', null); showPage('national'); return null;`);
  await s.attendreQue("document.querySelector('#list .card') && document.getElementById('echangeBtn').getClientRects().length > 0");
  await s.executer("document.getElementById('echangeBtn').focus(); return null;");
  await touche(s, 'Return', `${affichee('echangeOverlay')} && document.querySelector('#echangeLui .echange-ligne')`);
  await tabulerJusqua(s, '#echangeLui .echange-ligne');
  await touche(s, 'Return', "document.querySelector('#echangeLui .echange-ligne.choisi')");
  await tabulerJusqua(s, '#trocEnvoyer');
  await touche(s, 'Return', "document.getElementById('trocEtat').textContent === 'Demande envoyée.'");
  await focusSur(s, '#trocEnvoyer', "après l'envoi de l'échange");
  assert.equal(await s.executer("return document.getElementById('trocEnvoyer').getAttribute('aria-disabled');"), 'true');
  const envois = (await service.requetes()).filter((r) => r.methode === 'POST' && r.cible.startsWith('/api/echanges'));
  assert.equal(envois.length, 1);
  // Enter on it now does nothing.
  touchesX('Return');
  await tabX(s, false);
  assert.equal((await service.requetes()).filter((r) => r.methode === 'POST' && r.cible.startsWith('/api/echanges')).length, 1);
  await touche(s, 'Escape', `!(${affichee('echangeOverlay')})`);
  await s.executer("document.getElementById('compareQuit').click(); return null;");

  // A hunt's species chosen with Enter among its suggestions: the focus goes to the game's menu.
  await s.executer("showPage('chasse'); document.getElementById('chasseNouvelle').focus(); return null;");
  await touche(s, 'Return', "document.activeElement.id === 'chasseRecherche'");
  taperX('Pika');
  await s.attendreQue("document.querySelector('#chasseSuggestions [role=option]')");
  await touche(s, 'Down', "document.getElementById('chasseRecherche').getAttribute('aria-activedescendant')");
  await touche(s, 'Return', "!document.getElementById('chasseChoisi').hidden");
  await focusSur(s, MENU_DU_JEU, 'après le choix de l’espèce');
  await touche(s, 'Escape', `!(${affichee('chasseOverlay')})`);
  await focusSur(s, '#chasseNouvelle', 'après la fenêtre de la chasse');
});

test('à gros texte : premier lancement passé, onglets des jeux de la fiche, pas de chasse nommés, calculateur ouvert en haut, fenêtre fermée au pointeur', async (t) => {
  const { s } = await ouvrirConnecte(t, undefined, { env: { GDK_DPI_SCALE: '1.5' } });
  await s.commande('POST', '/window/rect', { width: 880, height: 620 });
  await s.attendreQue(`${affichee('departOverlay')} && document.activeElement.id === 'departPasser'`);
  await brancherX(s);

  // "Passer" with Enter: the focus goes to the page's heading, and stays there once the page is drawn.
  await touche(s, 'Return', `!(${affichee('departOverlay')})`);
  await s.promesse('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
  await focusSur(s, '.page.active h1, .page.active h2, .page.active h3', 'après « Passer »');

  // The sheet of a Pokémon of every game: its game tabs are one stop; the arrows, Home and End walk them.
  await s.executer("showPage('national'); return null;");
  await s.attendreQue("currentTab === 'national' && document.querySelector('#list .card')");
  await s.executer("openPreview(allEntries.find((e) => e.name === 'pikachu')); return null;");
  await s.attendreQue(`${affichee('previewOverlay')} && document.querySelectorAll('#ficheAttaquesJeux .jeu-onglet').length > 5`);
  const onglets = 'document.querySelectorAll("#ficheAttaquesJeux .jeu-onglet")';
  await tabulerJusqua(s, '#ficheAttaquesJeux .jeu-onglet', 120);
  assert.equal(await s.executer("return document.activeElement.getAttribute('aria-selected');"), 'true', 'the stop is the open game');
  const rang = () => s.executer(`return [...${onglets}].indexOf(document.activeElement);`);
  const total = await s.executer(`return ${onglets}.length;`);
  const depart = await rang();
  for (const [cle, attendu] of [['Home', 0], ['Right', 1], ['End', total - 1], ['Right', 0], ['Left', total - 1]]) {
    await touche(s, cle, `[...${onglets}].indexOf(document.activeElement) === ${attendu}`);
    assert.equal(await s.executer("return document.activeElement.getAttribute('aria-selected');"), 'true', `${cle} shows the game`);
  }
  assert.ok(depart >= 0);
  await capturer(s, 'fiche-onglets-des-jeux');
  await tabX(s, false);
  assert.equal(await s.executer(`return document.getElementById('ficheAttaquesJeux').contains(document.activeElement);`), false,
    'Tab leaves the strip at once');
  await touche(s, 'Escape', `!(${affichee('previewOverlay')})`);

  // A hunt's steps say whose they are.
  await s.executer(`chasses = [{ pokemon: 'pikachu', dex: 'sv', methode: 'rencontre', bonus: [], compteur: 3,
    debut: new Date().toISOString() }]; showPage('chasse'); return null;`);
  await s.attendreQue("currentPage === 'chasse' && document.querySelector('.chasse-carte')");
  await tabulerJusqua(s, '.chasse-carte [data-geste="+1"]');
  const noms = await s.executer(`return [...document.querySelectorAll('.chasse-carte .chasse-bouton')].map((b) => b.getAttribute('aria-label'))
    .concat(document.querySelector('.chasse-compteur').getAttribute('aria-label'));`);
  assert.deepEqual(noms, ['+1 pour Pikachu', '+10 pour Pikachu', '−1 pour Pikachu', 'Compteur de Pikachu']);

  // The rate calculator, at 880 × 620 then 1100 × 800: it opens at its top, its title in view, the
  // focus on its first question.
  for (const [largeur, hauteur] of [[880, 620], [1100, 800]]) {
    await s.commande('POST', '/window/rect', { width: largeur, height: hauteur });
    await s.executer("document.getElementById('calcBtn').focus(); return null;");
    await touche(s, 'Return', `${affichee('calcOverlay')} && document.getElementById('calcOverlay').contains(document.activeElement)`);
    await focusSur(s, '#calcJeu ~ .select-btn', `calculateur en ${largeur} × ${hauteur}`);
    const vue = await s.executer(`const carte = document.querySelector('#calcOverlay .modal-card');
      const c = carte.getBoundingClientRect();
      const titre = document.getElementById('calcTitre').getBoundingClientRect();
      const focus = document.activeElement.getBoundingClientRect();
      return { haut: carte.scrollTop, titre: titre.top >= c.top && titre.bottom <= c.bottom,
        focus: focus.top >= c.top && focus.bottom <= c.bottom };`);
    assert.deepEqual(vue, { haut: 0, titre: true, focus: true }, `${largeur} × ${hauteur}`);
    await capturer(s, `calculateur-gros-texte-${largeur}`);
    await touche(s, 'Escape', `!(${affichee('calcOverlay')})`);
    await focusSur(s, '#calcBtn', 'après le calculateur');
  }

  // Signed out, the sign-in dialog closed with the pointer (the page is zoomed for the large text):
  // no keyboard ring shows anywhere.
  await s.executer("seDeconnecter(); return null;");
  await s.attendreQue(affichee('confirmOverlay'));
  await touche(s, 'Return', `${affichee('authOverlay')} && document.body.classList.contains('sans-compte')`);
  const { x, y } = await s.executer(`const r = document.getElementById('authAnnuler').getBoundingClientRect();
    const echelle = window.outerWidth / window.innerWidth;
    return { x: Math.round((r.left + r.width / 2) * echelle), y: Math.round((r.top + r.height / 2) * echelle) };`);
  const fenetre = fenetreX();
  execFileSync('xdotool', ['mousemove', '--window', fenetre, String(x), String(y), 'click', '1']);
  await s.attendreQue(`!(${affichee('authOverlay')})`);
  assert.equal(await s.executer("return document.querySelector(':focus-visible') ? document.querySelector(':focus-visible').outerHTML.slice(0, 80) : null;"),
    null, 'a pointer action shows no keyboard ring');
  assert.notEqual(await s.executer(DECRIRE), 'body');
});
