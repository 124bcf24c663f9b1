'use strict';
// The dex grid in the window users get, signed in, on the full embedded reserve: real keys
// typed into the HOME dex's search field, and ticks with the space bar, each timed from the X
// event to the frame drawn in the window that shows it, beside a no-op frame sent the same way
// just before (a key the page does not use, which shifts one light of the header). The first
// draw of the HOME grid, from the home's "Ouvrir le Pokédex", is given too, and beside each
// figure the web process's time up to the frame drawn, the rectangle the window drew for it and
// the pieces the web process painted: what a frame repaints is most of what it costs. The window
// reports only the box bounding a frame's pieces (GTK copies a frame through one clip), while the
// engine paints them one by one when they fill less than a quarter of that box, as a tick's do.
// Last, the floor under a keystroke: the same area repainted with nothing in it changed.
// Run by hand: bench/run.sh (TOURS windows, 3 by default). ANCIEN=<an earlier build's program>
// opens its windows in the same rounds (A B B A), so a before/after reads from one run.
const B = require('./banc');

const TOURS = Number(process.env.TOURS || 3);
const FRAPPES = [...'pikachu', ...Array(7).fill('BackSpace'), ...'dra', ...Array(3).fill('BackSpace')];
const COCHES = 12;

async function unTour(ecran, programme) {
  const { fenetre, fermer } = await B.ouvrirConnecte(ecran, { programme, regions: true });
  try {
    const vides = [];
    const aVide = async () => vides.push(await B.geste(fenetre, ecran, () => ecran.touche('Pause'), { aVide: 'Pause' }));
    const mesurer = async (touche, declencheur, options = {}) => {
      await aVide();
      const m = await B.geste(fenetre, ecran, () => ecran.touche(touche), { declencheur, ...options });
      await B.attendre(150);
      return m;
    };

    await fenetre.evaluer("document.querySelector('[data-goto=\"all\"]').focus(); return null;");
    const premiere = await mesurer('Return', 'click');
    const cartes = await fenetre.evaluer("return [scopeEntries.length, document.querySelectorAll('#list .card').length];");

    await fenetre.evaluer('searchEl.focus(); return null;');
    const frappes = [];
    for (const touche of FRAPPES) frappes.push(await mesurer(touche, 'input'));

    const coches = [];
    for (let i = 0; i < COCHES; i++) {
      await fenetre.evaluer(`document.querySelectorAll('#list .chip-check input')[${i % 6}].focus(); return null;`);
      coches.push(await mesurer('space', 'change', { repos: true, transitions: true }));
      // the save it queued leaves before the next tick
      await B.attendre(600);
    }
    // The floor under a keystroke: the grid's area as a keystroke repaints it (search field to
    // the fold), repainted with nothing in it changed, through the same road.
    await fenetre.evaluer(`const voile = document.createElement('div');
      const haut = searchEl.getBoundingClientRect().top;
      const bas = document.querySelector('.screen').getBoundingClientRect().bottom;
      const cartes = [...listEl.querySelectorAll('.card')].map((c) => c.getBoundingClientRect());
      const gauche = Math.min(...cartes.map((r) => r.left));
      const droite = Math.max(...cartes.map((r) => r.right));
      voile.id = 'bancVoile';
      Object.assign(voile.style, { position: 'fixed', left: gauche + 'px', top: haut + 'px', width: droite - gauche + 'px',
        height: bas - haut + 'px', background: 'rgba(0, 0, 0, .01)', pointerEvents: 'none' });
      document.body.append(voile);
      searchEl.blur();
      return null;`);
    await B.attendre(300);
    const planchers = [];
    for (let i = 0; i < COCHES; i++) {
      planchers.push(await B.geste(fenetre, ecran, () => ecran.touche('Pause'), { aVide: 'Pause', cible: '#bancVoile' }));
      await B.attendre(150);
    }
    const sauve = await fenetre.evaluer('return saveTimer === null;');
    return { vides, premiere, frappes, coches, planchers, cartes, sauve };
  } finally {
    await fermer();
  }
}

const texteRectangle = (r) => `${r.l}×${r.h} at ${r.x},${r.y}`;

// The most frequent of `textes`, with its count: "x (n of N)".
function plusSouvent(textes, total) {
  const compte = new Map();
  for (const t of textes) compte.set(t, (compte.get(t) || 0) + 1);
  const [texte, n] = [...compte].sort((a, b) => b[1] - a[1])[0] || [];
  return texte ? `${texte} (${n} of ${total})` : 'none';
}

function bilan(nom, tours) {
  const [entrees, cartes] = tours[0].cartes;
  const vides = tours.flatMap((t) => t.vides);
  const ref = B.mediane(vides.map((m) => m.ecran));
  const refProcesseur = B.mediane(vides.map((m) => m.processeur));
  const ms = (v) => v.toFixed(1);
  // The page's part, the web process's time; the window's box and the pieces painted, medians
  // and the most frequent.
  const details = (liste, reference) => {
    const processeur = B.mediane(liste.map((m) => m.processeur));
    const boites = liste.filter((m) => m.boite).map((m) => texteRectangle(m.boite));
    const peints = liste.filter((m) => m.peint);
    const morceaux = peints.length ? `; the web process painted ${B.mediane(peints.map((m) => m.peint.length))} pieces,`
      + ` ${Math.round(B.mediane(peints.map((m) => m.peint.reduce((a, r) => a + r.l * r.h, 0))) / 1000)} kpx,`
      + ` most often ${plusSouvent(peints.map((m) => m.peint.map(texteRectangle).join(' + ')), liste.length)}` : '';
    return [`page ${ms(B.mediane(liste.map((m) => m.page)))}, web process ${ms(processeur)} ms`
      + (reference ? ` (${(processeur / reference).toFixed(2)}× the no-op's)` : ''),
    `the window drew ${Math.round(B.mediane(liste.map((m) => m.aire)) / 1000)} kpx, most often ${plusSouvent(boites, liste.length)}${morceaux}`];
  };
  const imprimer = (lignes) => { for (const l of lignes) console.log(`${''.padEnd(46)}${l}`); };
  console.log(`${nom}: HOME scope of ${entrees} entries (${cartes} cards drawn), ${tours.length} windows`);
  console.log('  X event to the frame drawn in the window, medians; under each, the page\'s part (event to painted),'
    + ' the web process\'s main-thread time from the X event to that frame, and what was drawn');
  console.log(`  no-op frame, the reference (${vides.length})`.padEnd(46) + `${ref.toFixed(1).padStart(7)} ms`);
  imprimer(details(vides, null));
  const ligne = (intitule, liste, but) => {
    B.ligneRatio(intitule, liste.map((m) => m.ecran), ref, but);
    imprimer(details(liste, refProcesseur));
    if (liste.some((m) => !m.vu)) imprimer(['(some frames drew nothing)']);
  };
  ligne('first draw of the HOME grid', tours.map((t) => t.premiere), null);
  ligne(`search keystroke (${FRAPPES.length} per window)`, tours.flatMap((t) => t.frappes), 2);
  const coches = tours.flatMap((t) => t.coches);
  ligne(`tick, counters and save queued (${COCHES} per window)`, coches, 1.5);
  // What follows the tick's frame: the card's and its tick's transitions, drawn to their end.
  console.log(`  ${'the tick until its transitions are drawn'.padEnd(44)} ${ms(B.mediane(coches.map((m) => m.repos))).padStart(7)} ms`
    + ` (p90 ${ms(B.centile(coches.map((m) => m.repos), 0.9)).padStart(6)})`);
  imprimer([`web process ${ms(B.mediane(coches.map((m) => m.processeurAuRepos)))} ms,`
    + ` ${B.mediane(coches.map((m) => m.imagesAuRepos))} frames painted`]);
  ligne('the floor: the keystroke\'s area repainted, unchanged', tours.flatMap((t) => t.planchers), null);
  if (!tours.every((t) => t.sauve)) console.log('  warning: a save was still waiting at the end');
}

(async () => {
  const ecran = await B.Ecran.ouvrir();
  const programmes = [{ nom: 'this build', programme: B.PROGRAMME, tours: [] }];
  if (process.env.ANCIEN) programmes.push({ nom: 'earlier build', programme: process.env.ANCIEN, tours: [] });
  for (let i = 0; i < TOURS; i++) {
    const ordre = i % 2 === 0 ? programmes : [...programmes].reverse();
    for (const p of ordre) p.tours.push(await unTour(ecran, p.programme));
  }
  ecran.fermer();
  console.log(`dex grid, ${TOURS} rounds${programmes.length > 1 ? ', each opening the other build first in turn' : ''}, load ${B.charge()}`);
  for (const p of programmes) bilan(p.nom, p.tours);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
