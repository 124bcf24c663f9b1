'use strict';
// Time from the program's start to the home page and first grid drawn from
// the full embedded reserve, in the real window. Run by hand: bench/run.sh
const { TOURS, tours: lesTours, mediane: medianeDe } = require('./fenetre');

const PRET = "/réserve locale$/.test(document.getElementById('readout-left').textContent)"
  + " && document.getElementById('homeSummary').textContent !== 'Chargement du Pokédex…'"
  + " && (typeof renderList !== 'function' || !!document.querySelector('#list .card'))";

async function unTour(s, debut) {
  await s.attendreQue(PRET);
  const total = Number(process.hrtime.bigint() - debut) / 1e6;
  // The page's own clock: from the document's navigation start to the same point.
  const page = await s.executer('return performance.now();');
  const entrees = await s.executer('return allEntries.length;');
  // Every classic script has run by then, the reserve among them: no polling.
  const scripts = await s.executer("return performance.getEntriesByType('navigation')[0].domContentLoadedEventStart;");
  return { total, page, scripts, entrees };
}

(async () => {
  const tours = await lesTours(unTour);
  const mediane = (cle) => medianeDe(tours, (t) => t[cle]);
  console.log(`home page and grid from the reserve (${tours[0].entrees} entries), median of ${TOURS}:`);
  console.log(`  driver + process start to drawn: ${mediane('total').toFixed(0)} ms`);
  console.log(`  document start to scripts run:   ${mediane('scripts').toFixed(0)} ms (DOMContentLoaded)`);
  console.log(`  document start to drawn:         ${mediane('page').toFixed(0)} ms (polled every 50 ms)`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
