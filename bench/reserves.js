'use strict';
// The data modules in the real window: for each, the time to read its file
// and to parse and run it, and what the two start-up modules cost beside the
// whole start. Run by hand: bench/run.sh
const { TOURS, tours: lesTours, mediane: medianeDe } = require('./fenetre');

const DEMARRAGE = ['donnees-cadeaux.js', 'donnees-verrous.js'];
const A_LA_DEMANDE = ['donnees-fiches.js', 'donnees-descriptions.js', 'donnees-attaques.js', 'donnees-lieux.js', 'donnees-cobblemon.js'];
const PRET = "/réserve locale$/.test(document.getElementById('readout-left').textContent)"
  + " && document.getElementById('homeSummary').textContent !== 'Chargement du Pokédex…'";

// In the page: a copy of the file through a script element of its own (the
// page's policy allows no eval), timed from its insertion to its load event.
// A module already in the page is read and compiled, then stops (its
// constants are declared); one not yet loaded also runs.
const MESURER = `
  const [fichier, fin] = arguments;
  const script = document.createElement('script');
  const taire = (e) => { if (String(e.filename || '').includes(fichier)) e.preventDefault(); };
  window.addEventListener('error', taire);
  const t0 = performance.now();
  const finir = (erreur) => {
    const duree = performance.now() - t0;
    window.removeEventListener('error', taire);
    script.remove();
    fin(erreur ? { erreur } : { duree });
  };
  script.addEventListener('load', () => finir(null));
  script.addEventListener('error', () => finir('introuvable'));
  script.src = cheminReserve(fichier) + '?banc=' + Math.random();
  document.head.appendChild(script);`;
// The reserve read, compiled and run whole, in an empty frame of its own so
// that its constant is not already declared there (a constant is no property
// of the window: a fault shows as the frame's error event). A second load:
// the engine may serve the unchanged text's compiled code from its cache, so
// the first start's cost is judged by bench/demarrage.js, not by this figure.
const RESERVE_ENTIERE = `
  const fin = arguments[arguments.length - 1];
  const cadre = document.createElement('iframe');
  cadre.style.display = 'none';
  document.body.appendChild(cadre);
  const d = cadre.contentDocument;
  const script = d.createElement('script');
  let faute = null;
  cadre.contentWindow.addEventListener('error', (e) => { faute = String(e.message); });
  const t0 = performance.now();
  const finir = (r) => { cadre.remove(); fin(r); };
  script.addEventListener('load', () => finir(faute ? { erreur: faute } : { duree: performance.now() - t0 }));
  script.addEventListener('error', () => finir({ erreur: 'introuvable' }));
  script.src = new URL(cheminReserve('donnees-embarquees.js'), location.href).href + '?banc=' + Math.random();
  d.head.appendChild(script);`;
const TAILLE = 'const [f, fin] = arguments; fetch(cheminReserve(f)).then((r) => r.text()).then((t) => fin(t.length), () => fin(0));';

async function unTour(s) {
  await s.attendreQue(PRET);
  const demarrage = await s.executer('return performance.now();');
  const mesures = {};
  for (const f of [...DEMARRAGE, ...A_LA_DEMANDE]) {
    // The first copy of an on-demand module also runs; a second one only compiles.
    const premier = await s.executerAsync(MESURER, f);
    const m = await s.executerAsync(MESURER, f);
    if (m.erreur || premier.erreur) throw new Error(f + ' : ' + (m.erreur || premier.erreur));
    mesures[f] = { premier: premier.duree, duree: m.duree, octets: await s.executerAsync(TAILLE, f) };
  }
  const entiere = await s.executerAsync(RESERVE_ENTIERE);
  if (entiere.erreur) throw new Error('donnees-embarquees.js : ' + entiere.erreur);
  return { demarrage, mesures, reserve: entiere.duree };
}

(async () => {
  const tours = await lesTours(unTour);
  const mediane = (lire) => medianeDe(tours, lire);
  const ms = (v) => v.toFixed(1).padStart(7) + ' ms';
  console.log(`data modules in the real window, median of ${TOURS}:`);
  console.log('  module                     size    first load  read and compile');
  for (const f of [...DEMARRAGE, ...A_LA_DEMANDE]) {
    const m = (cle) => mediane((t) => t.mesures[f][cle]);
    const premier = DEMARRAGE.includes(f) ? '          —' : ms(m('premier')).padStart(11);
    console.log(`  ${f.padEnd(24)} ${(m('octets') / 1024).toFixed(0).padStart(5)} Ko ${premier} ${ms(m('duree'))}`);
  }
  console.log(`  embedded reserve loaded again, whole:  ${ms(mediane((t) => t.reserve))} (compiled code may be cached)`);
  const cout = mediane((t) => DEMARRAGE.reduce((n, f) => n + t.mesures[f].duree, 0));
  const total = mediane((t) => t.demarrage);
  console.log(`  start-up modules: ${cout.toFixed(1)} ms of a ${total.toFixed(0)} ms start (${(100 * cout / total).toFixed(1)} %)`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
