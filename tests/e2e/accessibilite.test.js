'use strict';
// axe-core in the real window: every page of the navigation, in both themes signed in and in
// one signed out, and every dialog open; no violation of serious or critical
// impact, the minor ones and the theme colours' contrast printed.
const test = require('node:test');
const {
  PAGES, FENETRES, AVEC_LES_SERVEURS, affichee, ouvrirConnecte, apresRendu, injecterAxe, verifierAxe,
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

const racine = (overlay) => `document.getElementById(${JSON.stringify(overlay)})`;

// A control on the way, clicked (a card's tick opens its sheet), and the dialog it opens read.
async function activer(s, selecteur, overlay) {
  await s.attendreQue(`document.querySelector(${JSON.stringify(selecteur)})`);
  await s.executer(`const o = document.querySelector(${JSON.stringify(selecteur)});
    if (o.matches('.chip-check input')) openPreview(currentFiltered[0]); else o.click(); return null;`);
  if (!overlay) return;
  await s.attendreQue(affichee(overlay));
  await apresRendu(s);
  await verifierAxe(s, overlay, racine(overlay));
}

// Each dialog from its opener, read, then every dialog shut with Escape, the top one first.
async function parcourirFenetre(s, f) {
  if (f.menu) {
    await s.executer(`document.getElementById('playerBadge').click(); document.getElementById('${f.menu}').click(); return null;`);
  } else {
    await s.executer(`showPage(${JSON.stringify(f.page)}); return null;`);
    if (f.avant) await s.executer(`${f.avant}; return null;`);
    for (const [selecteur, overlay] of f.par || []) await activer(s, selecteur, overlay);
  }
  if (f.script) await s.executer(`${f.script}; return null;`);
  else if (!f.menu) await activer(s, f.ouvrant);
  await s.attendreQue(affichee(f.overlay));
  await apresRendu(s);
  await verifierAxe(s, f.overlay, racine(f.overlay));
  for (const overlay of [f.overlay, ...(f.par || []).map(([, o]) => o).filter(Boolean).reverse()]) {
    await s.executer(`${racine(overlay)}.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return null;`);
    await s.attendreQue(`!(${affichee(overlay)})`);
  }
  if (f.sortie) await activer(s, f.sortie);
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
  for (const f of FENETRES) await parcourirFenetre(s, f);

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
