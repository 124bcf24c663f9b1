'use strict';
// Round trip of a game request relayed through the page, in the real window: the client's
// request, the bridge's event to the page, the page's own answer by command, the reply. One
// client and eight at once, side by side. Run by hand: bench/run.sh
const http = require('node:http');
const { surLaReserve, lireDecouverte } = require('./fenetre');

const REQUETES = Number(process.env.REQUETES || 400);

// The page's own listener answers, as it does for the game: a second listener of the bench would
// double every answer and the page's work with it.
const PRET = `const fin = arguments[arguments.length - 1];
  mcAttendreEntrees().then(fin, (e) => fin(String(e)));`;

function demander(decouverte, methode, chemin, corps) {
  return new Promise((resolve, reject) => {
    const octets = corps ? Buffer.from(JSON.stringify(corps)) : null;
    const en_tetes = { 'X-HatcheryDen-Jeton': decouverte.jeton, Accept: 'application/json' };
    if (octets) Object.assign(en_tetes, { 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': octets.length });
    const debut = process.hrtime.bigint();
    const req = http.request({ host: '127.0.0.1', port: decouverte.port, method: methode, path: chemin, headers: en_tetes, agent: false },
      (res) => {
        res.resume();
        res.on('end', () => resolve({ statut: res.statusCode, ms: Number(process.hrtime.bigint() - debut) / 1e6 }));
      });
    req.on('error', reject);
    if (octets) req.write(octets);
    req.end();
  });
}

// `clients` loops, each asking again as soon as it has its answer, REQUETES in all.
async function serie(decouverte, clients, methode, chemin, corps) {
  const durees = [];
  const refus = {};
  let restantes = REQUETES;
  await Promise.all(Array.from({ length: clients }, async () => {
    while (restantes-- > 0) {
      const r = await demander(decouverte, methode, chemin, corps);
      if (r.statut === 200) durees.push(r.ms);
      else refus[r.statut] = (refus[r.statut] || 0) + 1;
    }
  }));
  durees.sort((a, b) => a - b);
  const rang = (q) => durees[Math.min(durees.length - 1, Math.floor(q * durees.length))];
  return { mediane: rang(0.5), p99: rang(0.99), refus };
}

surLaReserve(async (s, debut, maison) => {
  const pret = await s.executerAsync(PRET);
  if (pret !== true) throw new Error('la page n\'a pas ses entrées : ' + pret);
  const decouverte = await lireDecouverte(maison);
  await serie(decouverte, 8, 'GET', '/minecraft/catalogue');  // warm-up
  console.log(`relay through the page, ${REQUETES} requests per row       median      p99   refused`);
  for (const [nom, methode, chemin, corps] of [
    // Answered by the core alone: the HTTP server, its thread and the checks, without the page.
    ['statut (no page)', 'GET', '/minecraft/statut'],
    // The road with the least page work: the window to the front, a key the page does not know.
    ['ouvrir, unknown key', 'POST', '/minecraft/ouvrir', { cible: 'pokemon', cle: 'inconnu-du-banc' }],
    // The reserve's whole catalogue, some 57 KB, from the page to the client.
    ['catalogue', 'GET', '/minecraft/catalogue'],
    // The page shows its home page again for each request.
    ['ouvrir accueil', 'POST', '/minecraft/ouvrir', { cible: 'accueil' }],
  ]) {
    for (const clients of [1, 8]) {
      const r = await serie(decouverte, clients, methode, chemin, corps);
      const refus = Object.entries(r.refus).map(([k, v]) => `${v}×${k}`).join(' ') || '0';
      console.log(`  ${(nom + ', ' + clients + (clients > 1 ? ' clients' : ' client')).padEnd(44)}`
        + `${r.mediane.toFixed(2).padStart(7)} ms ${r.p99.toFixed(2).padStart(7)} ms   ${refus}`);
    }
  }
}).catch((e) => {
  console.error(e);
  process.exit(1);
});
