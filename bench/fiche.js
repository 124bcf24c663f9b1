'use strict';
// Opening the Pokémon sheet in the real window, side by side with the bare
// preview frame (the same window with no sheet to fill): the first sheet of
// a window, which loads the data modules it needs, and later ones, warm.
// Each figure runs from the click's call to the sheet's last block drawn
// and laid out; "to frame" waits for the next painted frame. No network:
// the blocks that would fetch fail at once. Run by hand: bench/run.sh.
const { Session, creerMaison } = require('../tests/e2e/webdriver');

const TOURS = Number(process.env.TOURS || 3);
const CHAUDES = [25, 133, 6, 149, 212, 700, 384, 445];
const PRET = "/réserve locale$/.test(document.getElementById('readout-left').textContent)";

// Runs in the page. With `nu`, the frame opens without its sheet.
const ouverture = (id, nu) => `
  const fini = arguments[arguments.length - 1];
  const entry = allEntries.find((e) => e.id === ${id});
  const remplir = window.remplirFiche;
  let promesse = null;
  window.remplirFiche = ${nu ? 'undefined' : '(e) => (promesse = remplir(e))'};
  const deja = [typeof DONNEES_DESCRIPTIONS, typeof DONNEES_ATTAQUES, typeof DONNEES_LIEUX, typeof DONNEES_COBBLEMON]
    .filter((t) => t !== 'undefined').length;
  const t0 = performance.now();
  openPreview(entry, null);
  (async () => {
    if (promesse) await promesse;
    ${nu ? '' : 'await Promise.allSettled([chargerDescriptions(), chargerAttaques(), chargerLieux(), chargerCobblemon()]);'}
    await new Promise((r) => setTimeout(r, 0));
    document.body.getBoundingClientRect();
    const t1 = performance.now();
    requestAnimationFrame(() => requestAnimationFrame(() => {
      const t2 = performance.now();
      window.remplirFiche = remplir;
      closePreview();
      fini([t1 - t0, t2 - t0, deja]);
    }));
  })();
`;

async function mesurer(s, id, nu) {
  const [script, image, deja] = await s.executerAsync(ouverture(id, nu));
  return { script, image, deja };
}

async function unTour() {
  const maison = creerMaison();
  const s = await Session.ouvrir(maison, { HATCHERYDEN_API: 'http://127.0.0.1:9' });
  try {
    await s.attendreQue(PRET);
    await s.executer("for (const o of document.querySelectorAll('.modal-overlay')) o.style.display = 'none'; return null;");
    const premiere = await mesurer(s, 1, false);
    const chaudes = [];
    const nues = [];
    for (const id of CHAUDES) {
      nues.push(await mesurer(s, id, true));
      chaudes.push(await mesurer(s, id, false));
    }
    return { premiere, chaudes, nues };
  } finally {
    await s.fermer();
    await maison.effacer();
  }
}

const mediane = (valeurs) => {
  const v = [...valeurs].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
};

function ligne(nom, mesures, cadre, cible) {
  const script = mediane(mesures.map((m) => m.script));
  const image = mediane(mesures.map((m) => m.image));
  const ajout = script - cadre;
  const verdict = cible === null ? '' : `   adds ${ajout.toFixed(1)} ms, target ${cible} ms: ${ajout <= cible ? 'ok' : 'OVER'}`;
  console.log(`  ${nom.padEnd(36)} ${script.toFixed(1).padStart(7)} ms  (to frame ${image.toFixed(1).padStart(7)} ms)${verdict}`);
}

(async () => {
  const tours = [];
  for (let i = 0; i < TOURS; i++) tours.push(await unTour());
  const nues = tours.flatMap((t) => t.nues);
  const cadre = mediane(nues.map((m) => m.script));
  const deja = tours.map((t) => t.premiere.deja);
  console.log(`Pokémon sheet, median of ${TOURS} windows (${CHAUDES.length} warm sheets each):`);
  ligne('preview frame without its sheet', nues, cadre, null);
  ligne(`first sheet (modules already in: ${deja.join(', ')} of 4)`, tours.map((t) => t.premiere), cadre, 300);
  ligne('warm sheet', tours.flatMap((t) => t.chaudes), cadre, 50);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
