'use strict';
// The window as users get it, for the benches: the program started undriven (no WebDriver, so
// it draws as it chooses: without GPU compositing on a machine without a GPU), reached through
// its benchmark channel (HATCHERYDEN_BANC, a Unix socket of ours), with real X key and pointer
// events and every change drawn into the window seen through bench/banc_x. Every time is
// wall-clock ms, on the page's clock and on ours alike.
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const readline = require('node:readline');
const { spawn } = require('node:child_process');
const { creerMaison, attendre, poserSession } = require('../tests/e2e/webdriver');
const { FauxService } = require('../tests/e2e/faux_service');

const CONSTRUCTION = path.join(__dirname, '..', 'build-bench');
const PROGRAMME = process.env.HATCHERYDEN_EXE || path.join(CONSTRUCTION, 'core', 'hatcheryden');
const NUE = process.env.BANC_NUE || path.join(CONSTRUCTION, 'bench', 'banc_nue');
const BANC_X = process.env.BANC_X || path.join(CONSTRUCTION, 'bench', 'banc_x');
const BANC_REGIONS = process.env.BANC_REGIONS_SO || path.join(CONSTRUCTION, 'bench', 'banc_regions.so');
const SCRIPT_PAGE = fs.readFileSync(path.join(__dirname, 'banc-page.js'), 'utf8');

const mur = () => performance.timeOrigin + performance.now();

// A home of its own, where GTK's caret does not blink: a blink would be drawn like a change.
function maisonDeBanc() {
  const maison = creerMaison();
  const gtk = path.join(maison.env.XDG_CONFIG_HOME, 'gtk-3.0');
  fs.mkdirSync(gtk, { recursive: true });
  fs.writeFileSync(path.join(gtk, 'settings.ini'), '[Settings]\ngtk-cursor-blink=false\n');
  return maison;
}

class Fenetre {
  // Starts `programme` with the channel; `depart` is added to the document-start script. With
  // `regions`, the program records what the web process paints (bench/banc_regions).
  static async lancer(programme, { maison, env = {}, depart = '', regions = false }) {
    const socket = path.join(maison.racine, 'banc.sock');
    const serveur = net.createServer();
    await new Promise((r) => serveur.listen(socket, r));
    const connexion = new Promise((r) => serveur.once('connection', r));
    const envProgramme = { ...process.env, ...maison.env, ...env, HATCHERYDEN_BANC: socket };
    delete envProgramme.HATCHERYDEN_AUTOMATION;
    const fichierRegions = regions ? path.join(maison.racine, 'regions') : null;
    if (fichierRegions) {
      envProgramme.LD_PRELOAD = [BANC_REGIONS, envProgramme.LD_PRELOAD].filter(Boolean).join(':');
      envProgramme.BANC_REGIONS = fichierRegions;
    }
    const debut = mur();
    const processus = spawn(programme, [], { env: envProgramme, stdio: ['ignore', 'ignore', 'pipe'] });
    let erreurs = '';
    processus.stderr.on('data', (m) => (erreurs += m));
    const fin = new Promise((r) => processus.once('exit', r));
    const c = await Promise.race([connexion, fin.then(() => {
      throw new Error(`${path.basename(programme)} arrêté avant le canal : ${erreurs}`);
    })]);
    c.write(JSON.stringify({ depart: SCRIPT_PAGE + '\n' + depart }) + '\n');
    return new Fenetre(processus, serveur, c, debut, fin, fichierRegions);
  }

  constructor(processus, serveur, connexion, debut, fin, fichierRegions) {
    Object.assign(this, { processus, serveur, connexion, debut, fin, fichierRegions });
    this.filDuMoteur = null;
    this.attentes = new Map();
    this.prochain = 1;
    this.chargements = [];
    this.quandCharge = null;
    readline.createInterface({ input: connexion }).on('line', (ligne) => {
      const m = JSON.parse(ligne);
      if (m.evenement === 'chargee') {
        this.chargements.push(m.t);
        if (this.quandCharge) this.quandCharge(m.t);
        return;
      }
      const attente = this.attentes.get(m.id);
      if (!attente) return;
      this.attentes.delete(m.id);
      if (m.erreur) attente.rejeter(new Error('script refusé par la page'));
      else attente.resoudre(m.valeur);
    });
  }

  // The first load event's time.
  charge() {
    if (this.chargements.length) return Promise.resolve(this.chargements[0]);
    return new Promise((r) => (this.quandCharge = r));
  }

  // Runs `corps` in the page as the body of an async function: what it returns.
  evaluer(corps) {
    const id = this.prochain++;
    return new Promise((resoudre, rejeter) => {
      this.attentes.set(id, { resoudre, rejeter });
      this.connexion.write(JSON.stringify({ id, script: corps }) + '\n');
    });
  }

  async attendreQue(condition, limite = 30000) {
    const fin = Date.now() + limite;
    while (!(await this.evaluer(`return !!(${condition});`))) {
      if (Date.now() > fin) throw new Error(`toujours faux : ${condition}`);
      await attendre(50);
    }
  }

  // The web process's main thread: its time on the processor so far, in ms. Other work on the
  // machine moves it far less than a frame's wall time.
  processeur() {
    if (!this.filDuMoteur) {
      const pid = [...descendants(this.processus.pid)].find((p) => {
        try { return fs.readFileSync(`/proc/${p}/comm`, 'utf8').startsWith('WebKitWebProces'); } catch { return false; }
      });
      if (!pid) return NaN;
      this.filDuMoteur = `/proc/${pid}/schedstat`;
    }
    return Number(fs.readFileSync(this.filDuMoteur, 'utf8').split(' ')[0]) / 1e6;
  }

  // What the web process painted from `t` on (a window started with `regions`), one entry a
  // frame: {t, rectangles: [{x, y, l, h}]}; null when the window does not record it.
  regionsDepuis(t) {
    if (!this.fichierRegions) return null;
    let texte = '';
    try { texte = fs.readFileSync(this.fichierRegions, 'utf8'); } catch { /* nothing painted yet */ }
    return texte.split('\n').filter(Boolean).map((ligne) => {
      const [quand, ...morceaux] = ligne.split(' ');
      const rectangles = morceaux.map((m) => {
        const [l, h, x, y] = m.split(/[x@,]/).map(Number);
        return { x, y, l, h };
      });
      return { t: Number(quand), rectangles };
    }).filter((r) => r.t >= t);
  }

  // Proportional set size of the program and its web processes, in MiB.
  memoire() {
    return Object.values(memoireParGenre(this.processus.pid)).reduce((s, m) => s + m.pss, 0);
  }

  async fermer() {
    this.evaluer('window.close(); return null;').catch(() => {});
    const delai = setTimeout(() => this.processus.kill('SIGTERM'), 5000);
    await this.fin;
    clearTimeout(delai);
    this.connexion.destroy();
    this.serveur.close();
  }
}

// The memory of a program's family by kind of process: WebKit's web and network processes by
// their names, every other one the program's. Each {pss, prive} in MiB; the private part is
// the anonymous pages, which other programs starting and stopping beside it never move, unlike
// the share of the libraries in the PSS.
const GENRES_DE_PROCESSUS = { WebKitWebProces: 'web', WebKitNetworkPr: 'network' };
function memoireParGenre(racine) {
  const genres = {};
  for (const pid of descendants(racine)) {
    try {
      const genre = GENRES_DE_PROCESSUS[fs.readFileSync(`/proc/${pid}/comm`, 'utf8').trim()] || 'program';
      const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const champ = (nom) => Number((new RegExp(`^${nom}:\\s+(\\d+)`, 'm').exec(rollup) || [0, 0])[1]) / 1024;
      const m = genres[genre] || (genres[genre] = { pss: 0, prive: 0 });
      m.pss += champ('Pss');
      m.prive += champ('Anonymous');
    } catch {
      // gone meanwhile
    }
  }
  return genres;
}

function descendants(racine) {
  const parents = new Map();
  for (const pid of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      parents.set(Number(pid), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // gone meanwhile
    }
  }
  const famille = new Set([racine]);
  for (let ajoute = true; ajoute;) {
    ajoute = false;
    for (const [pid, parent] of parents) {
      if (famille.has(parent) && !famille.has(pid)) {
        famille.add(pid);
        ajoute = true;
      }
    }
  }
  return famille;
}

// Rectangles reported this close to the first are the same frame's.
const ENSEMBLE_MS = 4;

// Real key and pointer events into one window, and what is drawn into it.
class Ecran {
  static async ouvrir() {
    const processus = spawn(BANC_X, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    return new Ecran(processus);
  }

  constructor(processus) {
    this.processus = processus;
    this.dommages = [];
    // Read as each change is drawn (a window's processeur()), so a gesture's cost in the page
    // is known up to its frame, not up to when the bench next asks.
    this.sonde = null;
    this.reponses = [];
    readline.createInterface({ input: processus.stdout }).on('line', (ligne) => {
      const mots = ligne.split(' ');
      if (mots[0] === 'dommage') {
        const [t, x, y, l, h] = mots.slice(1).map(Number);
        this.dommages.push({ t, x, y, l, h, cpu: this.sonde ? this.sonde() : NaN });
        return;
      }
      const r = this.reponses.shift();
      if (r) r(mots);
    });
  }

  ordre(ligne) {
    return new Promise((r) => {
      this.reponses.push(r);
      this.processus.stdin.write(ligne + '\n');
    });
  }

  async fenetre(titre) {
    const mots = await this.ordre(`fenetre ${titre}`);
    if (mots[1] === 'absente') throw new Error(`fenêtre « ${titre} » introuvable`);
    const [x, y, l, h] = mots.slice(1).map(Number);
    return { x, y, l, h };
  }

  // Each resolves with the time the event left.
  async touche(nom) { return Number((await this.ordre(`touche ${nom}`))[1]); }
  async clic(x, y) { return Number((await this.ordre(`clic ${Math.round(x)} ${Math.round(y)}`))[1]); }

  // The first change drawn at or after `t`, waiting for it up to `limite` ms; null when none came.
  async dommageApres(t, limite = 2000) {
    const fin = mur() + limite;
    for (;;) {
      const d = this.dommages.find((x) => x.t >= t);
      if (d) return d;
      if (mur() > fin) return null;
      await attendre(5);
    }
  }

  // What the window drew for one frame: the first change at or after `t` and the ones drawn with
  // it (the same paint reports one rectangle per piece, within a few ms), as {t, rectangles, boite}
  // where boite = {x, y, l, h} bounds them all; null when nothing came within `limite` ms.
  async dessinApres(t, limite = 2000) {
    const premier = await this.dommageApres(t, limite);
    if (!premier) return null;
    await attendre(ENSEMBLE_MS);
    const rectangles = this.dommages.filter((x) => x.t >= premier.t && x.t <= premier.t + ENSEMBLE_MS);
    const x = Math.min(...rectangles.map((r) => r.x));
    const y = Math.min(...rectangles.map((r) => r.y));
    const l = Math.max(...rectangles.map((r) => r.x + r.l)) - x;
    const h = Math.max(...rectangles.map((r) => r.y + r.h)) - y;
    return { t: premier.t, cpu: premier.cpu, rectangles, boite: { x, y, l, h } };
  }

  // When the last change at or after `t` was drawn, once nothing more has come for `calme` ms
  // (`limite` ms at most); null when nothing came.
  async dernierDessin(t, calme = 250, limite = 3000) {
    const fin = mur() + limite;
    for (;;) {
      const apres = this.dommages.filter((x) => x.t >= t);
      const dernier = apres.length ? apres[apres.length - 1].t : null;
      if (mur() - (dernier ?? t) >= calme || mur() > fin) return dernier;
      await attendre(10);
    }
  }

  oublier() { this.dommages = []; }

  fermer() { this.processus.stdin.end(); }
}

// One gesture timed to the frame a user sees: arms the page for `declencheur` (or the no-op
// key, which shifts the light or the element `cible` names), sends the X event, and reads back {page, ecran, ...}: page = from the event reaching the
// page to the frame that shows it done, painted; ecran = from the X event sent to that frame
// drawn in the window (the first change drawn once that frame has started); aire = the pixels of
// the rectangle bounding what the window drew for that frame (every rectangle of that paint:
// the first alone missed most of a frame that drew several parts), boite that rectangle;
// processeur = the web process's main-thread time from the X event to that frame drawn; peint =
// the rectangles the web process painted for it, when the window records them (else null). With
// `repos`: repos = from the X event to the window at rest once the gesture's animations (and with
// `transitions`, its transitions) have ended, processeurAuRepos the web process's time to then and
// imagesAuRepos the frames it painted for the gesture, the first included (when recorded).
async function geste(fenetre, ecran, envoyer, { declencheur = 'keydown', aVide = null, cible = undefined, images = false, repos = false, transitions = false } = {}) {
  const arme = aVide ? `__banc.armerAVide(${JSON.stringify(aVide)}, ${JSON.stringify(cible)})`
    : `__banc.armer(${JSON.stringify(declencheur)}, ${JSON.stringify({ images, repos, transitions })})`;
  await fenetre.evaluer(`window.__bancMesure = ${arme}; return null;`);
  ecran.oublier();
  ecran.sonde = () => fenetre.processeur();
  const avant = fenetre.processeur();
  const envoye = await envoyer();
  const m = await fenetre.evaluer('return await window.__bancMesure;');
  // The window may draw the frame before the page's task after it runs: what is drawn from the
  // frame's start on is that frame.
  const dessin = await ecran.dessinApres(m.debutImage);
  // The window at rest: the last thing it drew, once the gesture's last animation ended and
  // nothing more came for a while. (The first change after the animation's end can be the frame
  // before it, still on its way to the window.)
  const auRepos = typeof m.finAnimations === 'number' ? await ecran.dernierDessin(Math.min(dessin ? dessin.t : m.image, m.finAnimations)) : null;
  ecran.sonde = null;
  const peintes = fenetre.regionsDepuis(m.debutImage);
  const dernier = auRepos === null ? null : ecran.dommages.find((d) => d.t === auRepos);
  return {
    repos: typeof m.finAnimations === 'number' ? Math.max(auRepos ?? 0, dessin ? dessin.t : m.image) - envoye : null,
    page: m.image - m.evenement,
    ecran: (dessin ? dessin.t : m.image) - envoye,
    premiere: m.premiere - m.evenement,
    promesses: m.promesses,
    vu: !!dessin,
    aire: dessin ? dessin.boite.l * dessin.boite.h : 0,
    boite: dessin ? dessin.boite : null,
    processeur: dessin ? dessin.cpu - avant : NaN,
    peint: peintes && peintes.length ? peintes[0].rectangles : null,
    processeurAuRepos: dernier ? dernier.cpu - avant : null,
    imagesAuRepos: dernier && peintes ? peintes.filter((r) => r.t <= dernier.t).length : null,
  };
}

const AVENTURE = { id: 3, nom: 'Principale', public: false, par_defaut: true, captures: 0, shiny: 0, mode: 'capture' };

// A signed-in trainer, as most starts are: the fake service knows them and their adventure.
async function serviceDuDresseur() {
  const service = await FauxService.demarrer();
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Banc', discordId: '80351110224678912', avatar: null } });
  await service.sur('GET', '/api/profils', 200, { profils: [AVENTURE] });
  await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  await service.sur('POST', '/api/dex', 200, { profilId: 3, captures: 0, shiny: 0 });
  return service;
}

const PAGE_PRETE = "typeof profilCourant !== 'undefined' && profilCourant && profilCourant.id === 3"
  + " && /réserve locale$/.test(document.getElementById('readout-left').textContent)";

// A trainer who has been through the first start: its question would otherwise open over the
// page some time after it is drawn, and every frame timed after would be drawn under its blur.
const DEJA_DEMARRE = "try { localStorage.setItem('curioledger-depart-fait', '[\"Banc\"]'); } catch {}";

// The program for that trainer, its window found and watched: {fenetre, ecran, fermer}. Every
// dialog the first start opens is closed, and the home page shown. `avant(service)` scripts the
// fake service further before the start; `programme` is another build's program; `regions`
// records what its web process paints.
async function ouvrirConnecte(ecran, { depart = '', avant = null, programme = PROGRAMME, regions = false } = {}) {
  const maison = maisonDeBanc();
  const service = await serviceDuDresseur();
  if (avant) await avant(service);
  poserSession(maison, 'jeton-banc', 'Banc');
  const fenetre = await Fenetre.lancer(programme,
    { maison, env: { HATCHERYDEN_API: service.origine }, depart: `${DEJA_DEMARRE}\n${depart}`, regions });
  const fermer = async () => {
    await fenetre.fermer();
    await service.arreter();
    await maison.effacer();
  };
  try {
    await fenetre.attendreQue(PAGE_PRETE);
    await ecran.fenetre('HatcheryDen');
    await fenetre.evaluer("for (const o of document.querySelectorAll('.modal-overlay')) o.style.display = 'none';"
      + " showPage('home'); return null;");
    await attendre(900);
    const ouverte = await fenetre.evaluer("return [...document.querySelectorAll('.modal-overlay')]"
      + ".filter((o) => getComputedStyle(o).display !== 'none').map((o) => o.id).join(' ');");
    if (ouverte) throw new Error(`une fenêtre reste ouverte sur la page : ${ouverte}`);
  } catch (e) {
    await fermer();
    throw e;
  }
  return { fenetre, fermer };
}

const mediane = (valeurs) => {
  const v = [...valeurs].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
};
const centile = (valeurs, c) => {
  const v = [...valeurs].sort((a, b) => a - b);
  return v[Math.min(v.length - 1, Math.floor(v.length * c))];
};

const charge = () => fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');

// "name   median ms (p90)   ratio to the reference   goal: met or NOT MET"
function ligneRatio(nom, valeurs, reference, butRatio) {
  const m = mediane(valeurs);
  const r = m / reference;
  const but = butRatio === null ? '' : `   goal ≤ ${butRatio}×: ${r <= butRatio ? 'met' : 'NOT MET'}`;
  console.log(`  ${nom.padEnd(44)} ${m.toFixed(1).padStart(7)} ms (p90 ${centile(valeurs, 0.9).toFixed(1).padStart(6)})`
    + `  ${r.toFixed(2).padStart(5)}× the reference${but}`);
}

function ligneAbsolue(nom, valeurs, reference, butMs) {
  const m = mediane(valeurs);
  const tenu = m < butMs ? 'met' : 'NOT MET';
  console.log(`  ${nom.padEnd(44)} ${m.toFixed(1).padStart(7)} ms (p90 ${centile(valeurs, 0.9).toFixed(1).padStart(6)})`
    + `  ${(m / reference).toFixed(2).padStart(5)}× the reference   goal < ${butMs} ms: ${tenu}`);
}

module.exports = {
  PROGRAMME, NUE, Fenetre, Ecran, geste, descendants, memoireParGenre, maisonDeBanc, serviceDuDresseur, ouvrirConnecte, PAGE_PRETE, mediane, centile, charge, ligneRatio, ligneAbsolue, mur,
  attendre,
};
