'use strict';
// The focus indicator of every control, measured on screen: in both themes, every page of the
// navigation and a Pokédex, then every dialog (the first-run and sign-in ones too), each tab stop
// seen unfocused then focused; the pixels round it that change from one to the other must differ
// by 3:1 at least, over no less than a one-pixel ring round the control. Transitions are cut
// short: only the frame they end on is measured.
const test = require('node:test');
const assert = require('node:assert/strict');
const { PAGES, AUTRES_PAGES, FENETRES, AVEC_LES_SERVEURS, affichee, ouvrirConnecte, parcourirFenetre } = require('./parcours');
const { mesurerAnneaux } = require('./anneau-de-focus');

const THEMES = ['dark', 'light'];
const theme = (s, nom) => s.executer(`window.applyTheme(${nom === 'dark'}); return null;`);

test("l'indicateur de focus de chaque contrôle se voit à 3:1 au moins, dans les deux thèmes", async (t) => {
  const { s } = await ouvrirConnecte(t, AVEC_LES_SERVEURS);
  const faibles = [];
  let total = 0;
  const relever = async (ou, zones) => {
    const r = await mesurerAnneaux(s, ou, zones);
    total += r.nombre;
    faibles.push(...r.faibles);
  };
  const dansLesThemes = async (ou, zones) => {
    for (const nom of THEMES) {
      await theme(s, nom);
      await relever(`${nom}, ${ou}`, zones);
    }
  };

  // The first-run questions, both of them, then passed.
  await s.attendreQue(affichee('departOverlay'));
  await dansLesThemes('departOverlay', '#departOverlay');
  await s.executer("document.querySelector('.depart-jeu:not(.depart-aucun)').click(); return null;");
  await s.attendreQue("!document.getElementById('departModes').hidden");
  await dansLesThemes('departOverlay, deuxième question', '#departOverlay');
  await s.executer("document.getElementById('departPasser').click(); return null;");
  await s.attendreQue(`!(${affichee('departOverlay')})`);

  const pages = [...PAGES.map(([p]) => p), ...AUTRES_PAGES];
  for (const nom of THEMES) {
    await theme(s, nom);
    // What every page shares, once.
    await relever(`${nom}, cadre`, '.dex-header, #pageNav, .bottom-bar');
    for (const page of pages) {
      await s.executer(`showPage(${JSON.stringify(page)}); return null;`);
      await s.attendreQue(`currentPage === ${JSON.stringify(page)} || currentTab === ${JSON.stringify(page)} && document.querySelector('#list .card')`);
      await relever(`${nom}, ${page}`, '.page.active');
    }
    // Each dialog, and those on the way to it, as it opens.
    for (const f of FENETRES) await parcourirFenetre(s, f, (s2, ou) => relever(`${nom}, ${ou}`, `#${ou}`));
  }

  // Signed out: the sign-in dialog, then what every page shares, its sign-in button now in the header.
  await s.executer('seDeconnecter(); return null;');
  await s.attendreQue(affichee('confirmOverlay'));
  await s.executer("document.getElementById('confirmValider').click(); return null;");
  await s.attendreQue(`${affichee('authOverlay')} && document.body.classList.contains('sans-compte')`);
  await dansLesThemes('authOverlay', '#authOverlay');
  await s.executer("document.getElementById('authAnnuler').click(); return null;");
  await s.attendreQue(`!(${affichee('authOverlay')})`);
  await dansLesThemes('déconnecté, cadre', '.dex-header, #pageNav, .bottom-bar');

  console.log(`${total} sortes de contrôles mesurées`);
  assert.deepEqual(faibles, []);
});
