'use strict';
// The data modules in the real window: for each, the time to read its file
// and to parse and run it, and what the two start-up modules cost beside the
// whole start. Run by hand: bench/run.sh
const { Session, creerMaison } = require('../tests/e2e/webdriver');

const TOURS = Number(process.env.TOURS || 5);
const DEMARRAGE = ['donnees-cadeaux.js', 'donnees-verrous.js'];
const A_LA_DEMANDE = ['donnees-descriptions.js', 'donnees-attaques.js', 'donnees-lieux.js', 'donnees-cobblemon.js'];
const PRET = "/réserve locale$/.test(document.getElementById('readout-left').textContent)"
  + " && document.getElementById('homeSummary').textContent !== 'Chargement du Pokédex…'";

// In the page: the file read from the embedded store, then compiled and run in
// a scope of its own (its constants stay local and the page is not touched).
const MESURER = `
  const [fichier, fin] = arguments;
  (async () => {
    const t0 = performance.now();
    const texte = await (await fetch(cheminReserve(fichier))).text();
    const t1 = performance.now();
    const corps = new Function(texte);
    const t2 = performance.now();
    corps();
    const t3 = performance.now();
    return { octets: texte.length, lecture: t1 - t0, analyse: t2 - t1, execution: t3 - t2 };
  })().then(fin, (e) => fin({ erreur: String(e) }));`;

async function unTour() {
  const maison = creerMaison();
  const s = await Session.ouvrir(maison, { HATCHERYDEN_API: 'http://127.0.0.1:9' });
  try {
    await s.attendreQue(PRET);
    const demarrage = await s.executer('return performance.now();');
    const mesures = {};
    for (const f of [...DEMARRAGE, ...A_LA_DEMANDE]) {
      const m = await s.executerAsync(MESURER, f);
      if (m.erreur) throw new Error(f + ' : ' + m.erreur);
      mesures[f] = m;
    }
    return { demarrage, mesures };
  } finally {
    await s.fermer();
    await maison.effacer();
  }
}

(async () => {
  const tours = [];
  for (let i = 0; i < TOURS; i++) tours.push(await unTour());
  const mediane = (lire) => tours.map(lire).sort((a, b) => a - b)[Math.floor(tours.length / 2)];
  const ms = (v) => v.toFixed(1).padStart(7) + ' ms';
  console.log(`data modules in the real window, median of ${TOURS}:`);
  console.log('  module                     size    read       parse      run');
  for (const f of [...DEMARRAGE, ...A_LA_DEMANDE]) {
    const m = (cle) => mediane((t) => t.mesures[f][cle]);
    console.log(`  ${f.padEnd(24)} ${(m('octets') / 1024).toFixed(0).padStart(5)} Ko ${ms(m('lecture'))} ${ms(m('analyse'))} ${ms(m('execution'))}`);
  }
  const cout = mediane((t) => DEMARRAGE.reduce((n, f) => n + t.mesures[f].lecture + t.mesures[f].analyse + t.mesures[f].execution, 0));
  const total = mediane((t) => t.demarrage);
  console.log(`  start-up modules: ${cout.toFixed(1)} ms of a ${total.toFixed(0)} ms start (${(100 * cout / total).toFixed(1)} %)`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
