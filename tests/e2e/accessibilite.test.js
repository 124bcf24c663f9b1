'use strict';
// axe-core in the real window, all its rules: every page, with the header, the navigation and the
// footer, in both themes signed in and in one signed out, and every dialog open in both themes; no
// violation of serious or critical impact but the listed contrasts of the theme's own colours, each
// of which must still show somewhere; the minor ones printed.
const test = require('node:test');
const assert = require('node:assert/strict');
const {
  PAGES, AUTRES_PAGES, FENETRES, AVEC_LES_SERVEURS, affichee, ouvrirConnecte, apresRendu, injecterAxe, verifierAxe,
  contrastesAdmisAbsents, parcourirFenetre,
} = require('./parcours');

const THEMES = ['dark', 'light'];

async function appliquerTheme(s, theme) {
  await s.executer(`window.applyTheme(${theme === 'dark'}); return null;`);
  await apresRendu(s);
}

// What shows read in each theme, all the rules in the first, those of the colours in the next; left in the last.
async function dansLesThemes(s, ou, racine, themes = THEMES, options = {}) {
  for (const [i, theme] of themes.entries()) {
    await appliquerTheme(s, theme);
    await verifierAxe(s, `${ou}, ${theme}`, racine, { couleursSeules: i > 0, ...options });
  }
}

async function toutesLesPages(s, etat, themes, sansCouleurs = () => false) {
  for (const page of [...PAGES.map(([p]) => p), ...AUTRES_PAGES]) {
    await s.executer(`showPage(${JSON.stringify(page)}); return null;`);
    await s.attendreQue(`currentPage === ${JSON.stringify(page)} || currentTab === ${JSON.stringify(page)} && document.querySelector('#list .card')`);
    await apresRendu(s);
    await dansLesThemes(s, `${etat}, ${page}`, undefined, themes, { sansCouleurs: sansCouleurs(page) });
  }
}

// Signed out, only the Pokédex's ticks change colour (dimmed): the other pages' colours are those read
// signed in, but for the strategy page, which the dialogs left on its damage tool.
const COULEURS_DECONNECTE = ['national', 'rby', 'strategie'];

test('aucune violation grave ni critique, connecté puis déconnecté, fenêtres ouvertes', async (t) => {
  const { s } = await ouvrirConnecte(t, AVEC_LES_SERVEURS);
  await injecterAxe(s);
  await s.attendreQue(affichee('departOverlay'));
  await dansLesThemes(s, 'premier lancement', "document.getElementById('departOverlay')");
  await s.executer("document.querySelector('.depart-jeu:not(.depart-aucun)').click(); return null;");
  await s.attendreQue("!document.getElementById('departModes').hidden");
  await apresRendu(s);
  await dansLesThemes(s, 'premier lancement, deuxième question', "document.getElementById('departOverlay')");
  await s.executer("document.getElementById('departPasser').click(); return null;");

  await toutesLesPages(s, 'connecté', THEMES);
  for (const f of FENETRES) await parcourirFenetre(s, f, (s2, ou, racine) => dansLesThemes(s2, ou, racine));

  await s.executer("seDeconnecter(); return null;");
  await s.attendreQue(affichee('confirmOverlay'));
  await s.executer("document.getElementById('confirmValider').click(); return null;");
  await s.attendreQue(`${affichee('authOverlay')} && document.body.classList.contains('sans-compte')`);
  await dansLesThemes(s, 'connexion', "document.getElementById('authOverlay')");
  await s.executer("document.getElementById('authAnnuler').click(); return null;");
  // Signed out, the pages lose controls and the ticks fade: one theme keeps the lane short.
  await toutesLesPages(s, 'déconnecté', ['light'], (page) => !COULEURS_DECONNECTE.includes(page));

  const absents = contrastesAdmisAbsents();
  assert.deepEqual(absents, [], `des contrastes admis ne se voient plus nulle part : ${JSON.stringify(absents)}`);
});
