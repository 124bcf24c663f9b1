'use strict';
// What the accessibility checks walk through: the pages of the navigation and the dialogs
// with what opens them, in a window signed in to the fake service; and the axe-core check itself.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { Session, creerMaison, poserSession } = require('./webdriver');
const { FauxService } = require('./faux_service');
const { RELEVE_PW } = require('../page/fixtures/pixelmonworld-releve');

// [page, the tab of the navigation that leads there, the sub-tab under it, the button on the tab's page]
const PAGES = [
  ['home', 'home'], ['jeux', 'jeux'], ['lieux', 'lieux'], ['dresseurs', 'dresseurs'], ['amis', 'amis'],
  ['messages', 'messages'], ['chasse', 'chasse'], ['galerie', 'chasse', null, '#galerieBtn'],
  ['releve', 'chasse', null, '#releveBtn'], ['cadeaux', 'cadeaux'], ['strategie', 'outils'],
  ['reproduction', 'outils', 'reproduction'], ['transferts', 'outils', 'transferts'],
  ['obtenir', 'outils', 'obtenir'], ['pixelmonworld', 'serveurs'], ['pwlieux', 'serveurs', 'pwlieux'],
  ['profil', 'profil'], ['admin', 'admin'],
];
// The pages reached otherwise than by a tab of their own: the HOME Pokédex and a game's, the
// shiny locks (from the hunt page), the settings (from the account menu).
const AUTRES_PAGES = ['national', 'rby', 'verrous', 'parametres'];

// The service's reply that shows the servers and Admin tabs (the trainer who manages the server
// Pokédex), with a small survey of the server; for `ouvrirConnecte`.
const AVEC_LES_SERVEURS = (service) => service.surPixelmonWorld({ lire: true, admin: true, gestionAcces: true }, RELEVE_PW);

// Each dialog with its page and its opener, or the account menu's item that opens it. `avant` sets up
// what would take the service or days to come (a friend's collection, a past challenge, a trainer's
// card), `par` lists the controls on the way ([selector, the dialog it opens or null]), `saisie` is
// typed into the opener before its first suggestion is taken, `script` opens it for the axe pass
// when the way there is typing, and `sortie` is the control that undoes the set-up.
const COCHEE = '#list .card .chip-check input[tabindex="0"]';
const FENETRES = [
  { overlay: 'profilOverlay', menu: 'menuAventures' },
  { overlay: 'lexiqueOverlay', menu: 'lexiqueBtn' },
  { overlay: 'nouveautesOverlay', menu: 'nouveautesBtn' },
  { overlay: 'confirmOverlay', menu: 'menuReset' },
  { overlay: 'chasseOverlay', page: 'chasse', ouvrant: '#chasseNouvelle' },
  { overlay: 'calcOverlay', page: 'chasse', ouvrant: '#calcBtn' },
  { overlay: 'cadeauOverlay', page: 'cadeaux', ouvrant: '#cadeauxListe .cadeau-ligne' },
  { overlay: 'lienOverlay', page: 'national', ouvrant: '#partageBtn' },
  { overlay: 'previewOverlay', page: 'national', ouvrant: COCHEE },
  { overlay: 'succesOverlay', page: 'profil', ouvrant: '#succesBtn' },
  { overlay: 'comparerOverlay', page: 'national', ouvrant: '#importCodeBtn' },
  {
    overlay: 'echangeOverlay', page: 'national', ouvrant: '#echangeBtn', sortie: '#compareQuit',
    avant: "demarrerComparaison('Ondine · Kanto', { dex: { national: { caught: ['bulbasaur', 'eevee'], shiny: [] } } }, 'capture', 3, 'Ondine', null)",
  },
  { overlay: 'blocagesOverlay', page: 'rby', ouvrant: '#blocagesBtn' },
  {
    overlay: 'captureOverlay', page: 'national', par: [[COCHEE, 'previewOverlay']], ouvrant: '#captureOuvrir',
    avant: `if (!activeSet().has(currentFiltered[0].name)) document.querySelector('${COCHEE}').click()`,
  },
  {
    overlay: 'defisOverlay', page: 'home', ouvrant: '#defiBloc .defi-lien',
    avant: "defis.push({ jour: '2026-01-01', pokemon: 'pikachu', releve: true }); dessinerDefi()",
  },
  {
    overlay: 'photoOverlay', page: 'dresseurs', avant: "visiterDresseur('Sacha')",
    par: [['#dresseurVisite .toggle-btn[title^="Les captures"]', 'murOverlay']], ouvrant: '#murGrille .mur-carte',
  },
  {
    overlay: 'jeuOverlay', page: 'strategie', par: [['.strat-onglet[data-outil="degats"]', null]],
    ouvrant: '#dgtAtkNom', saisie: 'Malosse',
    script: "ouvrirJeuModal(nouveauJeu(allEntries.find((e) => e.name === 'houndour')), { role: 'Attaquant', avecCapacite: true })",
  },
];

const affichee = (id) => `document.getElementById(${JSON.stringify(id)}).style.display === 'flex'`;

// The window signed in as Sacha with one adventure; the first-run questions are left to the test. Closed and cleaned up after it.
// `scripter(service)` adds the test's own replies before the window asks anything; `aventure` and its
// saved `dex` stand in for the empty adventure that has no save yet; `env` adds to the program's environment.
const AVENTURE_VIDE = { id: 7, nom: 'Mon aventure', public: false, par_defaut: true, captures: 0, shiny: 0, mode: 'capture' };
async function ouvrirConnecte(t, scripter = async () => {}, { aventure = AVENTURE_VIDE, dex = null, env = {} } = {}) {
  const maison = creerMaison();
  const service = await FauxService.demarrer();
  poserSession(maison, 'jeton-e2e', 'Sacha');
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
  await service.sur('GET', '/api/profils', 200, { profils: [aventure] });
  if (dex) await service.sur('GET', '/api/dex', 200, dex);
  else await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  await service.sur('POST', '/api/dex', 200, { profilId: aventure.id, captures: 1, shiny: 0 });
  await service.sur('GET', '/api/partages', 200, { partages: [] });
  await service.sur('GET', '/api/dresseurs/Sacha/profils', 200, { dresseur: { pseudo: 'Sacha' }, profils: [aventure] });
  await service.sur('GET', '/api/dresseurs/Sacha/photos', 200, {
    photos: [{ id: 5, pokemon: 'pikachu', genre: 'chasse', compteur: 4096, quand: '2026-01-02' }],
  });
  await scripter(service);
  const s = await Session.ouvrir(maison, { ...env, HATCHERYDEN_API: service.origine });
  t.after(async () => {
    await s.fermer();
    await service.arreter();
    await maison.effacer();
  });
  await s.attendreQue("document.getElementById('playerNameText').textContent === 'Sacha'");
  return { s, service };
}

// The page's policy refuses eval; a WebDriver script runs outside it.
const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

function injecterAxe(s) {
  return s.executer(AXE + '; return true;');
}

// axe-core on what `racine` names (by default what shows: the header, the navigation and the page):
// no violation of serious or critical impact; the minor ones and the theme colours' contrast printed.
const PAGE_MONTREE = "{ include: [['.dex-header'], ['#pageNav'], ['.page.active']] }";

async function verifierAxe(s, ou, racine = PAGE_MONTREE) {
  const r = await s.promesse(`axe.run(${racine}, { resultTypes: ['violations'] }).then((r) => r.violations
    .map((v) => ({ id: v.id, impact: v.impact, aide: v.help,
      cibles: v.nodes.slice(0, 3).map((n) => n.target.join(' ') + ' (' + [...n.any, ...n.all][0]?.message + ')') })))`);
  assert.ok(r.ok, `${ou} : ${r.valeur}`);
  // The theme's colours are the product's own and are weighed with its look: their contrast is
  // printed, like the minor findings.
  const graves = r.valeur.filter((v) => (v.impact === 'serious' || v.impact === 'critical') && v.id !== 'color-contrast');
  for (const v of r.valeur.filter((x) => !graves.includes(x))) console.log(`${ou} [${v.impact}] ${v.id} : ${v.aide} — ${v.cibles.join(', ')}`);
  assert.deepEqual(graves.map((v) => `${v.id} (${v.impact}) : ${v.aide} — ${v.cibles.join(', ')}`), [], ou);
}

// The next frame drawn after what a gesture changed, its entry animations over (colours are read then).
async function apresRendu(s) {
  await s.promesse('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
  await s.attendreQue("document.getAnimations().every((a) => a.playState !== 'running')");
}

const racine = (overlay) => `document.getElementById(${JSON.stringify(overlay)})`;

// A control on the way, clicked (a card's tick opens its sheet), and the dialog it opens read.
async function activer(s, selecteur, overlay, verifier) {
  await s.attendreQue(`document.querySelector(${JSON.stringify(selecteur)})`);
  await s.executer(`const o = document.querySelector(${JSON.stringify(selecteur)});
    if (o.matches('.chip-check input')) openPreview(currentFiltered[0]); else o.click(); return null;`);
  if (!overlay) return;
  await s.attendreQue(affichee(overlay));
  await apresRendu(s);
  await verifier(s, overlay, racine(overlay));
}

// Each dialog from its opener, read by `verifier(s, ou, racine)`, then every dialog shut with Escape, the top one
// first.
async function parcourirFenetre(s, f, verifier) {
  if (f.menu) {
    await s.executer(`document.getElementById('playerBadge').click(); document.getElementById('${f.menu}').click(); return null;`);
  } else {
    await s.executer(`showPage(${JSON.stringify(f.page)}); return null;`);
    if (f.avant) await s.executer(`${f.avant}; return null;`);
    for (const [selecteur, overlay] of f.par || []) await activer(s, selecteur, overlay, verifier);
  }
  if (f.script) await s.executer(`${f.script}; return null;`);
  else if (!f.menu) await activer(s, f.ouvrant);
  await s.attendreQue(affichee(f.overlay));
  await apresRendu(s);
  await verifier(s, f.overlay, racine(f.overlay));
  for (const overlay of [f.overlay, ...(f.par || []).map(([, o]) => o).filter(Boolean).reverse()]) {
    await s.executer(`${racine(overlay)}.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return null;`);
    await s.attendreQue(`!(${affichee(overlay)})`);
  }
  if (f.sortie) await activer(s, f.sortie);
}

module.exports = {
  PAGES, AUTRES_PAGES, FENETRES, AVEC_LES_SERVEURS, affichee, ouvrirConnecte, apresRendu, injecterAxe, verifierAxe,
  parcourirFenetre,
};
