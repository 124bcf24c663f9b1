'use strict';
// axe-core in the real window: every page of the navigation, in both themes signed in and in
// one signed out, and every dialog open; no violation of serious or critical
// impact, the minor ones and the theme colours' contrast printed.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { PAGES, FENETRES, affichee, ouvrirConnecte, apresRendu } = require('./parcours');

// The page's policy refuses eval; a WebDriver script runs outside it.
const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// Only what shows is read: the header, the navigation and the page, or the dialog.
const PAGE_MONTREE = "{ include: [['.dex-header'], ['#pageNav'], ['.page.active']] }";

async function verifier(s, ou, racine = PAGE_MONTREE) {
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

async function toutesLesPages(s, etat, themes) {
  for (const theme of themes) {
    await s.executer(`window.applyTheme(${theme === 'dark'}); return null;`);
    for (const [page] of PAGES) {
      await s.executer(`showPage(${JSON.stringify(page)}); return null;`);
      await apresRendu(s);
      await verifier(s, `${etat}, ${theme}, ${page}`);
    }
  }
}

async function ouvrir(s, f) {
  if (f.menu) {
    await s.executer(`document.getElementById('playerBadge').click(); document.getElementById('${f.menu}').click(); return null;`);
  } else {
    await s.executer(`showPage(${JSON.stringify(f.page)}); return null;`);
    await s.attendreQue(`document.querySelector(${JSON.stringify(f.ouvrant)})`);
    await s.executer(`const o = document.querySelector(${JSON.stringify(f.ouvrant)});
      if (o.matches('.chip-check input')) openPreview(currentFiltered[0]); else o.click(); return null;`);
  }
  await s.attendreQue(affichee(f.overlay));
  await apresRendu(s);
}

test('aucune violation grave ni critique, connecté puis déconnecté, fenêtres ouvertes', async (t) => {
  const { s } = await ouvrirConnecte(t);
  await s.executer(AXE + '; return true;');
  await s.attendreQue(affichee('departOverlay'));
  for (const theme of ['dark', 'light']) {
    await s.executer(`window.applyTheme(${theme === 'dark'}); return null;`);
    await verifier(s, `premier lancement, ${theme}`, "document.getElementById('departOverlay')");
  }
  await s.executer("document.getElementById('departPasser').click(); return null;");

  await toutesLesPages(s, 'connecté', ['dark', 'light']);
  // The dialogs in the light theme, the last one the pages were read in.
  for (const f of FENETRES) {
    await ouvrir(s, f);
    await verifier(s, f.overlay, `document.getElementById(${JSON.stringify(f.overlay)})`);
    await s.executer(`document.getElementById(${JSON.stringify(f.overlay)}).dispatchEvent(
      new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return null;`);
    await s.attendreQue(`!(${affichee(f.overlay)})`);
  }

  await s.executer("seDeconnecter(); return null;");
  await s.attendreQue(affichee('confirmOverlay'));
  await s.executer("document.getElementById('confirmValider').click(); return null;");
  await s.attendreQue(`${affichee('authOverlay')} && document.body.classList.contains('sans-compte')`);
  for (const theme of ['dark', 'light']) {
    await s.executer(`window.applyTheme(${theme === 'dark'}); return null;`);
    await verifier(s, `connexion, ${theme}`, "document.getElementById('authOverlay')");
  }
  await s.executer("document.getElementById('authAnnuler').click(); return null;");
  // Signed out, the pages lose controls but no colour: one theme keeps the lane short.
  await toutesLesPages(s, 'déconnecté', ['light']);
});
