'use strict';
// The dex grid in the real window with the full embedded reserve: the first
// draw of the HOME grid, one search keystroke's re-filter and redraw, and one
// tick with its counters and its save queued, and a scroll step of the grid
// (its target is two frames at 60 Hz, to the frame). Each figure is the script's
// time plus the layout it forces; "to frame" waits for the next painted frame.
// The trainer is signed in through the fake service, so that ticks are
// accepted and saved. Run by hand: bench/run.sh. On a busy machine the
// figures follow the load: compare runs made under the same load.
const path = require('node:path');
const { Session, creerMaison } = require('../tests/e2e/webdriver');
const { FauxService, PROGRAMME_NAVIGATEUR } = require('../tests/e2e/faux_service');

const TOURS = Number(process.env.TOURS || 5);
const PRET = "/réserve locale$/.test(document.getElementById('readout-left').textContent)"
  + " && !!document.querySelector('#list .card')";
const FRAPPES = ['p', 'pi', 'pik', 'pika', 'pikac', 'pikach', 'pikachu', 'pikach', 'pikac', 'pika', 'pik', 'pi', 'p', '',
  'feu', 'gen3', 'manquants', ''];

// Runs in the page: times one gesture, then the frame that shows it. The
// gesture is written into the script: the page's policy forbids eval.
const mesureDe = (geste) => `
  const fini = arguments[arguments.length - 1];
  const t0 = performance.now();
  ${geste}
  document.body.getBoundingClientRect();
  listEl.offsetHeight;
  const t1 = performance.now();
  requestAnimationFrame(() => requestAnimationFrame(() => fini([t1 - t0, performance.now() - t0])));
`;

async function mesurer(s, geste) {
  const [script, image] = await s.executerAsync(mesureDe(geste));
  return { script, image };
}

async function unTour() {
  const maison = creerMaison();
  const service = await FauxService.demarrer();
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Banc', discordId: '80351110224678912', avatar: null } });
  await service.sur('GET', '/api/profils', 200, { profils: [] });
  await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  await service.sur('POST', '/api/dex', 200, { profilId: 1, captures: 0, shiny: 0 });
  const s = await Session.ouvrir(maison, {
    HATCHERYDEN_API: service.origine,
    BROWSER: PROGRAMME_NAVIGATEUR,
    FAUX_NAVIGATEUR_JOURNAL: path.join(maison.racine, 'navigateur.jsonl'),
  });
  try {
    await s.attendreQue(PRET);
    await s.attendreQue("document.getElementById('authOverlay').style.display === 'flex'");
    await s.executer("document.getElementById('authConnexion').click(); return null;");
    await s.attendreQue("playerName === 'Banc' && exigeCompte('banc')");
    // Whatever dialog the first start opens, the grid is measured alone.
    await s.executer("for (const o of document.querySelectorAll('.modal-overlay')) o.style.display = 'none';"
      + " showPage('home'); return null;");
    const premiere = await mesurer(s, "showPage('national');");
    const cartes = await s.executer("return [scopeEntries.length, document.querySelectorAll('#list .card').length];");
    const frappes = [];
    for (const texte of FRAPPES) {
      frappes.push(await mesurer(s, `searchEl.value = ${JSON.stringify(texte)};`
        + " searchEl.dispatchEvent(new Event('input', { bubbles: true }));"));
    }
    const coches = [];
    for (let i = 0; i < 20; i++) {
      coches.push(await mesurer(s, `document.querySelectorAll('#list .chip-check input')[${i % 10}].click();`));
    }
    // Half a card row at a time down the first batch: the cards coming into
    // sight are drawn in that frame.
    await s.executer("listEl.style.scrollBehavior = 'auto'; listEl.scrollTop = 0; return null;");
    const defilements = [];
    for (let i = 0; i < 16; i++) defilements.push(await mesurer(s, 'listEl.scrollTop += 113;'));
    await s.executer("listEl.scrollTop = 0; listEl.style.scrollBehavior = ''; return null;");
    const sauve = await s.executer("const c = document.querySelector('#list .chip-check input');"
      + ' c.click(); const enAttente = saveTimer !== null; c.click(); return enAttente;');
    return { premiere, frappes, coches, defilements, cartes, sauve };
  } finally {
    await s.fermer();
    await service.arreter();
    await maison.effacer();
  }
}

const mediane = (valeurs) => {
  const v = [...valeurs].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
};

// The target holds for the script's time, or for the time to the frame.
function ligne(nom, mesures, cible, selon = 'script') {
  const script = mediane(mesures.map((m) => m.script));
  const image = mediane(mesures.map((m) => m.image));
  const verdict = (selon === 'image' ? image : script) <= cible ? 'ok' : 'OVER';
  console.log(`  ${nom.padEnd(34)} ${script.toFixed(1).padStart(6)} ms  (to frame ${image.toFixed(1).padStart(6)} ms)`
    + `   target ${cible} ms: ${verdict}`);
}

(async () => {
  const tours = [];
  for (let i = 0; i < TOURS; i++) tours.push(await unTour());
  const [entrees, cartes] = tours[0].cartes;
  console.log(`dex grid, HOME scope of ${entrees} entries (${cartes} cards in the first batch), median of ${TOURS} runs:`);
  ligne('first draw of the HOME grid', tours.map((t) => t.premiere), 100);
  ligne(`search keystroke (${FRAPPES.length} per run)`, tours.flatMap((t) => t.frappes), 16);
  ligne('tick, counters and save queued', tours.flatMap((t) => t.coches), 16);
  ligne('scroll by half a row, to frame', tours.flatMap((t) => t.defilements), 33, 'image');
  if (!tours.every((t) => t.sauve)) console.log('  warning: a tick did not queue its save');
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
