'use strict';
// Start and memory, side by side with the bare window (bench/banc_nue: GTK and WebKitGTK alone,
// an empty page), both started the same way by this one process, in one X display and one
// session bus, rounds interleaved A B B A. HatcheryDen starts as a signed-in trainer's does
// (the fake service answers), undriven, and each program keeps its home from one start to the
// next, as a user's later starts do. For each start: the navigation start (where the native
// part ends: libraries, toolkit, web context, the web process launched); the load event; the
// home drawn (the first frame painted once the home shows the trainer's collection), against the bare window's
// first frame, in the page and in the window (the first change drawn after it); the CPU time
// of every process to the load event. Memory: PSS and private part (anonymous pages, which
// other programs on the machine do not move) of every process and of each kind once settled,
// after every page has been visited once (HatcheryDen) or after the load (the bare window).
// Run by hand: bench/run.sh (TOURS rounds, 4 by default). ANCIEN=<an earlier build's program>
// starts it too, in the same rounds (A B C C B A), so a before/after reads from one run.
const fs = require('node:fs');
const B = require('./banc');

const TOURS = Number(process.env.TOURS || 4);
const REPOS_MS = 3000;

const ACCUEIL = "/réserve locale$/.test((document.getElementById('readout-left') || {}).textContent || '')";
// Where the page's time goes, on the wall clock: the first script reached; the first frame,
// which the parser stops for before that script runs (from its animation-frame callbacks to the
// next script the parser reaches); DOMContentLoaded; the load event.
const JALONS = `window.__bancJalons = {};
(() => {
  const j = window.__bancJalons;
  const suivi = new MutationObserver(() => {
    if (j.script === undefined && document.querySelector('script[src]')) j.script = __banc.mur();
    if (j.image !== undefined && j.apresImage === undefined) j.apresImage = __banc.mur();
  });
  suivi.observe(document, { childList: true, subtree: true });
  requestAnimationFrame(() => { j.image = __banc.mur(); });
  document.addEventListener('DOMContentLoaded', () => { j.dcl = __banc.mur(); }, { once: true });
  addEventListener('load', () => { j.pageCharge = __banc.mur(); suivi.disconnect(); }, { once: true });
})();`;
const DEPART_PROGRAMME = `${JALONS}\nwindow.__bancDepart = __banc.guetter(() => ${ACCUEIL}, '#readout-left');`;
const DEPART_NUE = 'window.__bancDepart = __banc.guetter(() => true);';

// Every page, then one sheet, each drawn before the next; back home.
const TOUTES_LES_PAGES = `
  const pages = ['national', 'jeux', 'lieux', 'dresseurs', 'amis', 'messages', 'chasse', 'verrous', 'cadeaux',
    'strategie', 'reproduction', 'transferts', 'obtenir', 'serveurs', 'pwlieux', 'profil', 'parametres', 'galerie',
    'releve', 'admin'];
  for (const p of pages) {
    showPage(p);
    await __banc.finDImage();
  }
  showPage('home');
  openPreview(allEntries[0], null);
  await new Promise((r) => setTimeout(r, 1000));
  closePreview();
  await __banc.finDImage();
  return pages.length;`;

// The figures of one start's memory: every process's PSS and private part, and each kind's.
function memoires(genres) {
  const figures = { memoire: 0, prive: 0 };
  for (const [genre, m] of Object.entries(genres)) {
    figures.memoire += m.pss;
    figures.prive += m.prive;
    figures[`${genre}Pss`] = m.pss;
    figures[`${genre}Prive`] = m.prive;
  }
  return figures;
}

// CPU time (user and system) of the process and its descendants so far, in ms.
function processeurMs(pid) {
  const tic = 100;  // USER_HZ on Linux
  let total = 0;
  for (const p of B.descendants(pid)) {
    try {
      const stat = fs.readFileSync(`/proc/${p}/stat`, 'utf8');
      const champs = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += (Number(champs[11]) + Number(champs[12])) * 1000 / tic;
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

// One start in `maison`, which each program keeps from one start to the next, as a user's does.
async function unDepart(ecran, { nue, programme }, maison) {
  const service = nue ? null : await B.serviceDuDresseur();
  const env = service ? { HATCHERYDEN_API: service.origine } : {};
  const fenetre = await B.Fenetre.lancer(programme, { maison, env, depart: nue ? DEPART_NUE : DEPART_PROGRAMME });
  try {
    const cherchee = ecran.fenetre(nue ? 'nue' : 'HatcheryDen');
    const charge = await fenetre.charge();
    const cpu = processeurMs(fenetre.processus.pid);
    await cherchee;
    const { image, debutImage } = await fenetre.evaluer('return await window.__bancDepart.promesse;');
    const dessin = await ecran.dommageApres(debutImage);
    const jalons = nue ? {} : await fenetre.evaluer('return window.__bancJalons;');
    // Where the native part ends and the page's begins, for both programs.
    const navigation = await fenetre.evaluer('return performance.timeOrigin;');
    if (!nue) await fenetre.evaluer(TOUTES_LES_PAGES);
    await B.attendre(REPOS_MS);
    return {
      zero: 0,
      navigation: navigation - fenetre.debut,
      charge: charge - fenetre.debut,
      accueilPage: image - fenetre.debut,
      ...Object.fromEntries(Object.entries(jalons).map(([cle, t]) => [cle, t - fenetre.debut])),
      accueilEcran: (dessin ? dessin.t : image) - fenetre.debut,
      cpu,
      ...memoires(B.memoireParGenre(fenetre.processus.pid)),
    };
  } finally {
    await fenetre.fermer();
    if (service) await service.arreter();
    await maison.attendreFin();
  }
}

(async () => {
  const ecran = await B.Ecran.ouvrir();
  const departs = [
    { nom: 'HatcheryDen', programme: B.PROGRAMME, nue: false },
    { nom: 'bare window', programme: B.NUE, nue: true },
  ];
  if (process.env.ANCIEN) departs.push({ nom: 'earlier build', programme: process.env.ANCIEN, nue: false });
  for (const d of departs) {
    d.mesures = [];
    d.maison = B.maisonDeBanc();
    if (!d.nue) require('../tests/e2e/webdriver').poserSession(d.maison, 'jeton-banc', 'Banc');
  }
  // A first start fills the caches a user's later starts find (the disk's, the toolkit's, the
  // page's own): it is not measured.
  for (const d of departs) await unDepart(ecran, d, d.maison);
  for (let i = 0; i < TOURS; i++) {
    const ordre = i % 2 === 0 ? departs : [...departs].reverse();
    for (const d of ordre) d.mesures.push(await unDepart(ecran, d, d.maison));
  }
  ecran.fermer();
  for (const d of departs) await d.maison.effacer();
  const [nous, nue, ancien] = departs;
  const m = (d, cle) => B.mediane(d.mesures.map((x) => x[cle]));
  console.log(`start, ${TOURS} rounds of each (${ancien ? 'A B C C B A' : 'A B B A'}), medians, load ${B.charge()}`);
  console.log(`  ${''.padEnd(46)} HatcheryDen   bare window   ratio   goal${ancien ? '              earlier build   ratio' : ''}`);
  const ligne = (nom, cle, but, unite = 'ms') => {
    const a = m(nous, cle);
    const b = m(nue, cle);
    const r = a / b;
    const verdict = but === null ? ''.padEnd(17) : `≤ ${but}×: ${(r <= but ? 'met' : 'NOT MET').padEnd(9)}`;
    const avant = ancien ? `  ${m(ancien, cle).toFixed(0).padStart(8)} ${unite.padEnd(3)}  ${(m(ancien, cle) / b).toFixed(2).padStart(6)}×` : '';
    console.log(`  ${nom.padEnd(46)} ${a.toFixed(0).padStart(8)} ${unite.padEnd(3)} ${b.toFixed(0).padStart(8)} ${unite.padEnd(3)}`
      + ` ${r.toFixed(2).padStart(6)}×   ${verdict}${avant}`.trimEnd());
  };
  ligne('start → navigation start (the native part)', 'navigation', null);
  ligne('start → load event', 'charge', 1.5);
  ligne('start → home drawn (bare: first frame), window', 'accueilEcran', 2);
  ligne('  the same, painted by the page', 'accueilPage', null);
  ligne('CPU of every process → load event', 'cpu', null);
  ligne('memory (PSS, every process), every page seen', 'memoire', 1.5, 'MiB');
  ligne('  the same, private (anonymous pages)', 'prive', null, 'MiB');
  for (const genre of ['program', 'web', 'network']) {
    ligne(`  ${genre} process, PSS`, `${genre}Pss`, null, 'MiB');
    ligne(`  ${genre} process, private`, `${genre}Prive`, null, 'MiB');
  }
  // The first frame may come after the load event (the parser did not stop for it).
  const avecImage = nous.mesures.filter((x) => x.apresImage !== undefined && x.image < x.pageCharge);
  const duree = (liste, de, a) => B.mediane(liste.map((x) => x[a] - x[de])).toFixed(0).padStart(6);
  console.log(`  HatcheryDen's page, medians: start → first script ${duree(nous.mesures, 'zero', 'script')} ms;`
    + ` → DOMContentLoaded ${duree(nous.mesures, 'zero', 'dcl')} ms; → load ${duree(nous.mesures, 'zero', 'pageCharge')} ms`);
  console.log(`    first frame before the load event in ${avecImage.length} of ${nous.mesures.length} starts`
    + (avecImage.length ? `, holding the scripts ${duree(avecImage, 'image', 'apresImage')} ms` : '')
    + `; DOMContentLoaded → load ${duree(nous.mesures, 'dcl', 'pageCharge')} ms; load → home drawn ${duree(nous.mesures, 'pageCharge', 'accueilPage')} ms`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
