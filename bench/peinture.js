'use strict';
// What painting costs in the window users get (drawn in software where there is no GPU): one
// repaint of the HOME grid (the cards' names change colour, no layout) timed to the frame drawn
// in the window, with each costly effect of the page switched off in turn, beside the page as it
// ships. The variants take turns within one window, so each sees the same load. A figure far under
// the page as it ships points at an effect worth drawing another way.
// Run by hand: xvfb-run -a dbus-run-session -- node bench/peinture.js (TOURS, 2 by default).
const B = require('./banc');

const TOURS = Number(process.env.TOURS || 2);
const PASSES = 8;
const VARIANTES = {
  'the page as it ships': '',
  '.screen without rounded corners': '.screen { border-radius: 0 !important; }',
  '.screen without its gradient': '.screen { background: var(--screen) !important; }',
  'the device frame without shadows': '.dex, .screen-frame { box-shadow: none !important; }',
  'the device frame without gradients': '.dex { background: var(--dex-red) !important; }',
  'no stripes over the device': '.dex::before { display: none !important; }',
  'cards without radii': '.card, .card-sprite, .chip-check, .card-id { border-radius: 0 !important; }',
  'card portraits without gradient and ring': '.card-sprite { background: none !important; box-shadow: none !important; }',
  'every effect above off': '.screen { border-radius: 0 !important; background: var(--screen) !important; }'
    + ' .dex, .screen-frame { box-shadow: none !important; } .dex { background: var(--dex-red) !important; }'
    + ' .dex::before { display: none !important; }'
    + ' .card, .card-sprite, .chip-check, .card-id { border-radius: 0 !important; }'
    + ' .card-sprite { background: none !important; box-shadow: none !important; }',
};

// In the page: the variant's rules, then the names' colour flipped and that frame timed.
const passe = (regles) => `
  let style = document.getElementById('bancVariante');
  if (!style) {
    style = document.createElement('style');
    style.id = 'bancVariante';
    document.head.append(style);
  }
  style.textContent = ${JSON.stringify(regles)} + ' #list.banc-teinte .card-name { color: #d04040; }';
  await __banc.finDImage();
  await new Promise((r) => setTimeout(r, 60));
  const t0 = __banc.mur();
  listEl.classList.toggle('banc-teinte');
  const i = await __banc.image();
  return [t0, i.debut, i.fin];`;

async function unTour(ecran, mesures) {
  const { fenetre, fermer } = await B.ouvrirConnecte(ecran);
  try {
    await fenetre.evaluer("showPage('national'); return null;");
    await B.attendre(500);
    for (let i = 0; i < PASSES; i++) {
      for (const [nom, regles] of Object.entries(VARIANTES)) {
        ecran.oublier();
        const [t0, debut, image] = await fenetre.evaluer(passe(regles));
        const dessin = await ecran.dommageApres(debut, 500);
        (mesures[nom] ??= []).push({ page: image - t0, ecran: (dessin ? dessin.t : image) - t0 });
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
  const ref = B.mediane(mesures['the page as it ships'].map((m) => m.ecran));
  console.log(`one repaint of the HOME grid, to the frame drawn in the window, medians of ${TOURS * PASSES}, load ${B.charge()}`);
  for (const [nom, liste] of Object.entries(mesures)) {
    const e = B.mediane(liste.map((m) => m.ecran));
    const p = B.mediane(liste.map((m) => m.page));
    console.log(`  ${nom.padEnd(44)} ${e.toFixed(1).padStart(7)} ms [page ${p.toFixed(1).padStart(6)}]  ${(e / ref).toFixed(2)}×`);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
