'use strict';
// What painting costs in the window users get (drawn in software where there is no GPU): the
// area a search keystroke repaints in the HOME dex (the search field to the fold, across the
// cards) repainted with nothing in it changed, under a veil one level off transparent, with each
// costly effect of the page switched off in turn, beside the page as it ships. Each repaint is
// timed to the frame drawn in the window, and by the web process's main-thread time for it, which
// other work on the machine moves far less than the frame's time (it counts the harness's call
// too, the same for every variant). The variants take turns within one window, so each sees the
// same load. A figure far under the page as it ships points at an effect worth drawing another
// way; everything under the area costs, not only what changes.
// Run by hand: xvfb-run -a dbus-run-session -- node bench/peinture.js (TOURS, 2 by default).
const B = require('./banc');

const TOURS = Number(process.env.TOURS || 2);
const PASSES = 8;
const REPRISES = 4;
const VARIANTES = {
  'the page as it ships': '',
  '.screen without rounded corners': '.screen { border-radius: 0 !important; }',
  '.screen without its gradient': '.screen { background: var(--screen) !important; }',
  'the chassis\' paint in one colour': '.dex::after { background: var(--dex-red) !important; }',
  'no stripes over the device': '.dex::before { display: none !important; }',
  'the device frame without shadows': '.dex, .screen-frame { box-shadow: none !important; }',
  'menu buttons without their shadow': '.select-btn { box-shadow: none !important; }',
  'cards without radii': '.card, .card-sprite, .chip-check, .card-id { border-radius: 0 !important; }',
  'card portraits without gradient and ring': '.card-sprite { background: none !important; box-shadow: none !important; }',
};
VARIANTES['every effect above off'] = Object.values(VARIANTES).join(' ');
VARIANTES['the screen hidden (what the engine costs alone)'] = '.screen { visibility: hidden !important; }';

// In the page: the variant's rules and the veil over the keystroke's area, drawn.
const poser = (regles) => `
  let style = document.getElementById('bancVariante');
  if (!style) {
    style = document.createElement('style');
    style.id = 'bancVariante';
    document.head.append(style);
  }
  style.textContent = ${JSON.stringify(regles)};
  let voile = document.getElementById('bancVoile');
  if (!voile) {
    voile = document.createElement('div');
    voile.id = 'bancVoile';
    const haut = searchEl.getBoundingClientRect().top;
    const bas = document.querySelector('.screen').getBoundingClientRect().bottom;
    const cartes = [...listEl.querySelectorAll('.card')].map((c) => c.getBoundingClientRect());
    const gauche = Math.min(...cartes.map((r) => r.left));
    const droite = Math.max(...cartes.map((r) => r.right));
    Object.assign(voile.style, { position: 'fixed', left: gauche + 'px', top: haut + 'px', width: droite - gauche + 'px',
      height: bas - haut + 'px', background: 'rgba(0, 0, 0, .01)', pointerEvents: 'none' });
    document.body.append(voile);
  }
  await __banc.finDImage();
  await new Promise((r) => setTimeout(r, 60));
  return null;`;
const REPEINDRE = `
  const voile = document.getElementById('bancVoile');
  const t0 = __banc.mur();
  voile.style.background = voile.style.background === 'rgba(0, 0, 0, 0.01)' ? 'rgba(0, 0, 0, 0.02)' : 'rgba(0, 0, 0, 0.01)';
  const i = await __banc.image();
  await new Promise((r) => setTimeout(r, 40));
  return [t0, i.debut, i.fin];`;

async function unTour(ecran, mesures) {
  const { fenetre, fermer } = await B.ouvrirConnecte(ecran);
  try {
    await fenetre.evaluer("showPage('national'); return null;");
    await B.attendre(1500);
    const processeur = () => fenetre.processeur();
    for (let i = 0; i < PASSES; i++) {
      for (const [nom, regles] of Object.entries(VARIANTES)) {
        await fenetre.evaluer(poser(regles));
        for (let k = 0; k < REPRISES; k++) {
          ecran.oublier();
          const avant = processeur();
          const [t0, debut, image] = await fenetre.evaluer(REPEINDRE);
          const cpu = processeur() - avant;
          const dessin = await ecran.dessinApres(debut, 500);
          (mesures[nom] ??= []).push({ page: image - t0, ecran: (dessin ? dessin.t : image) - t0, cpu,
            aire: dessin ? dessin.boite.l * dessin.boite.h : 0 });
        }
      }
    }
  } finally {
    await fermer();
  }
}

(async () => {
  const ecran = await B.Ecran.ouvrir();
  const mesures = {};
  for (let i = 0; i < TOURS; i++) await unTour(ecran, mesures);
  ecran.fermer();
  const ref = mesures['the page as it ships'];
  const m = (liste, champ) => B.mediane(liste.map((x) => x[champ]));
  console.log(`the keystroke's area of the HOME dex repainted unchanged (${Math.round(m(ref, 'aire') / 1000)} kpx), to the frame`
    + ` drawn in the window, medians of ${TOURS * PASSES * REPRISES}, load ${B.charge()}`);
  for (const [nom, liste] of Object.entries(mesures)) {
    const e = m(liste, 'ecran');
    const c = m(liste, 'cpu');
    console.log(`  ${nom.padEnd(48)} ${e.toFixed(1).padStart(6)} ms [page ${m(liste, 'page').toFixed(1).padStart(5)},`
      + ` web process ${c.toFixed(1).padStart(5)} ms, ${(c - m(ref, 'cpu') >= 0 ? '+' : '') + (c - m(ref, 'cpu')).toFixed(1)}]`
      + `  ${(e / m(ref, 'ecran')).toFixed(2)}×`);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
