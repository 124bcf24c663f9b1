'use strict';
// Large inputs in the real window, each beside a small one: an imported file (a short one, one
// whose adventure is named with 20 MB, one of 20 MB of captures and journal lines) and the
// trainer's pseudo as the service sends it (5 characters, 50 MB). For each: the page's time to
// the confirmation (imports) and to the answer, the longest wait of a small command sent to the
// core meanwhile (and, for imports, until the confirmation: while the file is read), the longest
// wait of a key pressed on X meanwhile (what the user feels of the window's thread), and the
// core's resident memory before, after, and once settled.
// Run by hand: bench/run.sh
const fs = require('node:fs');
const { execFile } = require('node:child_process');
const { promisify } = require('node:util');

const lancer = promisify(execFile);
const { Session, creerMaison, poserSession, attendre, FENETRE } = require('../tests/e2e/webdriver');
const { FauxService } = require('../tests/e2e/faux_service');
const { mediane } = require('./fenetre');
const { brancherX } = require('../tests/e2e/touches-x');

const TOURS = Number(process.env.TOURS || 3);
const AVENTURE = { id: 3, nom: 'Principale', public: false, par_defaut: true, captures: 1, shiny: 0, mode: 'capture' };
const MO = 1024 * 1024;

function fichierImport(nom, aventures, lignes) {
  const captures = Array.from({ length: 1000 }, (_, i) => `pokemon-${i}`);
  const historique = Array.from({ length: lignes }, (_, i) => ({ slug: `pokemon-${i % 1000}`, dex: 'national', quand: '2026-12-01T10:00:00Z', shiny: false }));
  return JSON.stringify({
    format: 'curioledger-1',
    exporteLe: '2026-12-01T10:00:00Z',
    aventures: Array.from({ length: aventures }, (_, i) => ({
      nom: i === 0 ? nom : `Aventure ${i}`,
      mode: 'capture',
      dex: { version: 1, dex: { national: { caught: captures, shiny: captures.slice(0, 50) } }, captures, shiny: [] },
      historique,
    })),
  });
}

const IMPORTS = [
  ['petit fichier', fichierImport('Principale', 1, 10)],
  ['nom de 20 Mo', fichierImport('N'.repeat(20 * MO), 1, 10)],
  ['20 Mo de captures et de journal', fichierImport('Principale', 20, 12000)],
];
const PSEUDOS = [['pseudo de 5 caractères', 'Sacha'], ['pseudo de 50 Mo', 'S'.repeat(50 * MO)]];

// The core's process among those of this home: the window program the launcher execs (the web
// processes have other files).
function memoireDuCoeur(maison) {
  const marque = Buffer.from(`HOME=${maison.racine}\0`);
  const programme = fs.realpathSync(FENETRE);
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      if (fs.readlinkSync(`/proc/${pid}/exe`) !== programme) continue;
      if (!fs.readFileSync(`/proc/${pid}/environ`).includes(marque)) continue;
      return Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) / 1024;
    } catch (e) {
      // gone, or not ours to read
    }
  }
  return NaN;
}

// In the page: `geste` runs while a small command to the window's thread goes every 5 ms and a
// timer beats on the page's thread; the longest of those waits, the page's longest task, and the
// gesture's times. `recommencer()` starts them again where the gesture really begins.
const SOUS_SONDE = (geste) => `
  const fin = arguments[arguments.length - 1];
  const coeur = window.__HATCHERYDEN__.core;
  let pire = 0;
  let actif = true;
  let sondes = 0;
  let tache = 0;
  let battement = performance.now();
  const battre = () => {
    const t = performance.now();
    tache = Math.max(tache, t - battement);
    battement = t;
    if (actif) setTimeout(battre, 0);
  };
  setTimeout(battre, 0);
  const recommencer = () => {
    temps.debut = Date.now();
    pire = 0;
    tache = 0;
    battement = performance.now();
  };
  (async () => {
    while (actif) {
      const t = performance.now();
      await coeur.invoke('etat', {}).then(() => { sondes += 1; });
      pire = Math.max(pire, performance.now() - t);
      await new Promise((r) => setTimeout(r, 5));
    }
  })().catch((e) => { temps.sonde = String(e); });
  const t0 = performance.now();
  const temps = { debut: Date.now() };
  (async () => { ${geste} })().then(() => { actif = false; fin({ ...temps, total: performance.now() - t0, pire, sondes, tache }); },
    (e) => { actif = false; fin({ erreur: String(e) }); });
`;

// As a user imports: the button first, which opens the file chooser (here a stand-in), a second
// in the chooser, then the file; the times run from the file chosen.
const IMPORTER = SOUS_SONDE(`
  const [texte] = arguments;
  const affiche = (id) => document.getElementById(id).style.display === 'flex';
  const attendreQue = async (c) => { while (!c()) await new Promise((r) => setTimeout(r, 2)); };
  // The chooser hands the page a file on the disk: one made here from a text is made before the
  // gesture, its copy and encoding are no part of the page's work.
  const fichier = new File([texte], 'export.json', { type: 'application/json' });
  recommencer();
  document.getElementById('importFichier').click = () => {};
  document.getElementById('importBtn').click();
  await new Promise((r) => setTimeout(r, 1000));
  const choisi = performance.now();
  const fait = importerUnFichier(fichier);
  await attendreQue(() => affiche('confirmOverlay'));
  temps.confirmation = performance.now() - choisi;
  temps.pireLecture = pire;
  document.getElementById('confirmValider').click();
  await attendreQue(() => affiche('confirmOverlay') && document.getElementById('confirmTitre').textContent !== 'Verser ce fichier dans ton compte ?');
  temps.versement = performance.now() - choisi - temps.confirmation;
  document.getElementById('confirmValider').click();
  await fait;
`);

// A command whose arguments come already written, as an import's do, however they cross.
const COMMANDE_ECRITE = SOUS_SONDE(`
  const [texte] = arguments;
  const args = coeur.ecrits ? coeur.ecrits(texte) : JSON.parse(texte);
  recommencer();
  await coeur.invoke('etat', args);
`);

const RELIRE_LE_DRESSEUR = SOUS_SONDE(`
  await ouvrirSession();
  for (const o of document.querySelectorAll('.modal-overlay')) o.style.display = 'none';
`);

async function fenetre(service) {
  const maison = creerMaison();
  poserSession(maison, 'jeton-banc', 'Sacha');
  const s = await Session.ouvrir(maison, { HATCHERYDEN_API: service.origine });
  await s.attendreQue('profilCourant && profilCourant.id === 3 && allEntries.length > 0');
  await s.executer("for (const o of document.querySelectorAll('.modal-overlay')) o.style.display = 'none'; return null;");
  return { maison, s };
}

// Shift pressed on X every 20 ms until `fini` resolves; each press's send time.
async function presser(fini) {
  const envois = [];
  let fin = false;
  fini.finally(() => (fin = true)).catch(() => {});
  while (!fin) {
    envois.push(Date.now());
    await lancer('xdotool', ['key', 'shift']);
    await attendre(20);
  }
  return envois;
}

async function mesurer(service, script, ...args) {
  const { maison, s } = await fenetre(service);
  try {
    await brancherX(s);
    await s.executer('window.__vues = []; window.addEventListener("keyup", () => window.__vues.push(Date.now()), true); return null;');
    const avant = memoireDuCoeur(maison);
    const geste = s.executerAsync(script, ...args);
    const envois = await presser(geste);
    const m = await geste;
    if (m.erreur || m.sonde || m.sondes === 0) throw new Error(m.erreur || m.sonde || 'aucune sonde');
    const apres = memoireDuCoeur(maison);
    await attendre(500);
    const vues = await s.executer('return window.__vues;');
    if (vues.length !== envois.length) throw new Error(`${envois.length} touches pressées, ${vues.length} vues`);
    // Keys sent once the gesture began: before, the driver was still handing the page its arguments.
    const touche = Math.max(...envois.map((t, i) => (t >= m.debut ? vues[i] - t : 0)));
    await attendre(2500);
    return { ...m, touche, avant, apres, reposee: memoireDuCoeur(maison) };
  } finally {
    await s.fermer();
    await maison.effacer();
  }
}

(async () => {
  const service = await FauxService.demarrer();
  try {
    await service.sur('GET', '/api/profils', 200, { profils: [AVENTURE] });
    await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
    await service.sur('POST', '/api/import', 200, { aventures: 1, creees: 1, gagnees: 1000, journalisees: 10 });
    const resultats = [];
    for (const [nom, texte] of IMPORTS) {
      await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
      const tours = [];
      for (let i = 0; i < TOURS; i++) tours.push(await mesurer(service, IMPORTER, texte));
      resultats.push([`import, ${nom} (${(texte.length / MO).toFixed(1)} Mo)`, tours]);
    }
    const ecrite = JSON.stringify({ texte: 'a'.repeat(12 * MO) });
    const tours = [];
    for (let i = 0; i < TOURS; i++) tours.push(await mesurer(service, COMMANDE_ECRITE, ecrite));
    resultats.push(['commande de 12 Mo écrits d\'avance', tours]);
    for (const [nom, pseudo] of PSEUDOS) {
      await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo, discordId: '80351110224678912' } });
      const tours = [];
      for (let i = 0; i < TOURS; i++) tours.push(await mesurer(service, RELIRE_LE_DRESSEUR));
      resultats.push([`moi, ${nom}`, tours]);
    }
    const ms = (v) => (Number.isFinite(v) ? `${v.toFixed(0).padStart(6)} ms` : '       —');
    const mo = (v) => `${v.toFixed(0).padStart(5)} Mo`;
    console.log(`large inputs in the real window, median of ${TOURS}:`);
    console.log('  case                                               to confirm      answer  a command waited (reading)  a key waited  page task  core RSS before → after → settled');
    for (const [nom, tours] of resultats) {
      const m = (lire) => mediane(tours, lire);
      const reponse = m((t) => (t.versement ?? t.total));
      console.log(`  ${nom.padEnd(50)} ${ms(m((t) => t.confirmation ?? NaN))}  ${ms(reponse)}         ${ms(m((t) => t.pire))} (${ms(m((t) => t.pireLecture ?? NaN))})`
        + `     ${ms(m((t) => t.touche))}  ${ms(m((t) => t.tache))}  ${mo(m((t) => t.avant))} → ${mo(m((t) => t.apres))} → ${mo(m((t) => t.reposee))}`);
    }
  } finally {
    await service.arreter();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
