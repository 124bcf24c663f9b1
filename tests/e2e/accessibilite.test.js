'use strict';
// axe-core in the real window: every page of the navigation, in both themes signed in and in
// one signed out, and every dialog open; no violation of serious or critical
// impact, the minor ones and the theme colours' contrast printed.
const test = require('node:test');
const {
  PAGES, FENETRES, AVEC_LES_SERVEURS, affichee, ouvrirConnecte, apresRendu, injecterAxe, verifierAxe, parcourirFenetre,
} = require('./parcours');

async function toutesLesPages(s, etat, themes) {
  for (const theme of themes) {
    await s.executer(`window.applyTheme(${theme === 'dark'}); return null;`);
    for (const [page] of PAGES) {
      await s.executer(`showPage(${JSON.stringify(page)}); return null;`);
      await apresRendu(s);
      await verifierAxe(s, `${etat}, ${theme}, ${page}`);
    }
  }
}

test('aucune violation grave ni critique, connecté puis déconnecté, fenêtres ouvertes', async (t) => {
  const { s } = await ouvrirConnecte(t, AVEC_LES_SERVEURS);
  await injecterAxe(s);
  await s.attendreQue(affichee('departOverlay'));
  for (const theme of ['dark', 'light']) {
    await s.executer(`window.applyTheme(${theme === 'dark'}); return null;`);
    await verifierAxe(s, `premier lancement, ${theme}`, "document.getElementById('departOverlay')");
  }
  await s.executer("document.getElementById('departPasser').click(); return null;");

  await toutesLesPages(s, 'connecté', ['dark', 'light']);
  // The dialogs in the light theme, the last one the pages were read in.
  for (const f of FENETRES) await parcourirFenetre(s, f, verifierAxe);

  await s.executer("seDeconnecter(); return null;");
  await s.attendreQue(affichee('confirmOverlay'));
  await s.executer("document.getElementById('confirmValider').click(); return null;");
  await s.attendreQue(`${affichee('authOverlay')} && document.body.classList.contains('sans-compte')`);
  for (const theme of ['dark', 'light']) {
    await s.executer(`window.applyTheme(${theme === 'dark'}); return null;`);
    await verifierAxe(s, `connexion, ${theme}`, "document.getElementById('authOverlay')");
  }
  await s.executer("document.getElementById('authAnnuler').click(); return null;");
  // Signed out, the pages lose controls but no colour: one theme keeps the lane short.
  await toutesLesPages(s, 'déconnecté', ['light']);
});
