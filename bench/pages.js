'use strict';
// The Pokémon sheet, the Strategy page, the Locations page and the Shiny-lock page in the window
// users get, signed in: each opened with a real key (Return on a card of the HOME grid, on the
// nav's "Outils" and "Lieux" tabs, on the hunt page's "Shiny-lock" button), timed from the X event to the first frame drawn in the window that starts with
// every block the gesture started settled (the data modules it loads included, not what the page
// leaves to an idle slot) and the page's own pictures it shows (the type logos) in, beside a
// no-op frame sent the same way just before. "first" is the first time in a window, "warm" the
// times after. The sheet's frame "at rest" is the one drawn once its opening animation has ended.
// Run by hand: bench/run.sh (TOURS windows, 3 by default). ANCIEN=<an earlier build's program>
// opens as many windows of that build in the same rounds (A B B A) and prints its figures beside.
const B = require('./banc');

const TOURS = Number(process.env.TOURS || 3);
const FICHES = 8;
const RETOURS = 4;
const MODULES = "[typeof DONNEES_DESCRIPTIONS, typeof DONNEES_ATTAQUES, typeof DONNEES_LIEUX, typeof DONNEES_COBBLEMON]"
  + ".filter((t) => t !== 'undefined').length";

async function unTour(ecran, programme) {
  const { fenetre, fermer } = await B.ouvrirConnecte(ecran, { programme });
  try {
    const vides = [];
    const mesurer = async (preparer, declencheur, repos = false) => {
      await fenetre.evaluer(`${preparer} return null;`);
      await B.attendre(300);
      vides.push(await B.geste(fenetre, ecran, () => ecran.touche('Pause'), { aVide: 'Pause' }));
      return B.geste(fenetre, ecran, () => ecran.touche('Return'), { declencheur, images: true, repos });
    };
    const deja = await fenetre.evaluer(`return ${MODULES};`);
    const fiches = [];
    for (let i = 0; i < FICHES; i++) {
      const carte = `document.querySelectorAll('#list .chip-check input')[${i}]`;
      fiches.push(await mesurer(`closePreview(); showPage('national'); ${carte}.focus();`, 'keydown', true));
    }
    await fenetre.evaluer("closePreview(); return null;");
    const onglet = (page) => `showPage('home'); document.querySelector('.page-tab[data-page="${page}"]').focus();`;
    const strategie = [];
    const lieux = [];
    const verrous = [];
    for (let i = 0; i < RETOURS; i++) {
      strategie.push(await mesurer(onglet('outils'), 'click'));
      lieux.push(await mesurer(onglet('lieux'), 'click'));
      verrous.push(await mesurer("showPage('chasse'); document.getElementById('verrousBtn').focus();", 'click'));
    }
    return { vides, fiches, strategie, lieux, verrous, deja };
  } finally {
    await fermer();
  }
}

(async () => {
  const ecran = await B.Ecran.ouvrir();
  const builds = [{ nom: 'this build', programme: B.PROGRAMME, tours: [] }];
  if (process.env.ANCIEN) builds.push({ nom: 'earlier build', programme: process.env.ANCIEN, tours: [] });
  for (let i = 0; i < TOURS; i++) {
    for (const b of i % 2 === 0 ? builds : [...builds].reverse()) b.tours.push(await unTour(ecran, b.programme));
  }
  ecran.fermer();
  console.log(`sheet, Strategy, Locations and Shiny-lock, ${TOURS} windows${builds.length > 1 ? ' of each build (A B B A)' : ''}, load ${B.charge()}`);
  for (const { nom, tours } of builds) {
    const vides = tours.flatMap((t) => t.vides);
    const ref = B.mediane(vides.map((m) => m.ecran));
    const page = (liste) => B.mediane(liste.map((m) => m.page)).toFixed(1);
    console.log(`${nom}; data modules in before the first sheet: ${tours.map((t) => t.deja).join(', ')} of 4`);
    console.log('  X event to the frame drawn in the window, medians; in brackets the page\'s part (event to painted)');
    console.log(`  no-op frame, the reference (${vides.length})`.padEnd(46) + `${ref.toFixed(1).padStart(7)} ms [${page(vides)}]`);
    const ligne = (titre, liste, but) => {
      B.ligneAbsolue(titre, liste.map((m) => m.ecran), ref, but);
      console.log(`${''.padEnd(46)}[${page(liste)}]`);
    };
    const auRepos = (titre, liste) => console.log(`  ${titre.padEnd(44)} ${B.mediane(liste.map((m) => m.repos)).toFixed(1).padStart(7)} ms`
      + ` (p90 ${B.centile(liste.map((m) => m.repos), 0.9).toFixed(1).padStart(6)})  its opening animation ended`);
    const premiers = (cle) => tours.map((t) => t[cle][0]);
    const suivants = (cle) => tours.flatMap((t) => t[cle].slice(1));
    ligne('first sheet', premiers('fiches'), 150);
    auRepos('first sheet at rest', premiers('fiches'));
    ligne('warm sheet', suivants('fiches'), 100);
    auRepos('warm sheet at rest', suivants('fiches'));
    ligne('first Strategy page', premiers('strategie'), 100);
    ligne('warm Strategy page', suivants('strategie'), 100);
    ligne('first Locations page', premiers('lieux'), 100);
    ligne('warm Locations page', suivants('lieux'), 100);
    ligne('first Shiny-lock page', premiers('verrous'), 100);
    ligne('warm Shiny-lock page', suivants('verrous'), 100);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
