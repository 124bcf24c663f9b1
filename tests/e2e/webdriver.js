'use strict';
// A small WebDriver client over plain HTTP, and the program started under WebKitWebDriver
// with every user folder in a temporary folder.
const http = require('node:http');
const net = require('node:net');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn, execFileSync } = require('node:child_process');
const { focaliserX } = require('./touches-x');

const PROGRAMME = process.env.HATCHERYDEN_EXE || path.join(__dirname, '..', '..', 'build', 'core', 'hatcheryden');
// The window program the launcher becomes, where the launcher looks for it (as installed too).
const DE_LANCEUR_A_FENETRE = path.join('..', 'libexec', 'hatcheryden', 'hatcheryden-fenetre');
const FENETRE = path.resolve(path.dirname(PROGRAMME), DE_LANCEUR_A_FENETRE);

// The launcher and a window program copied under `racine` as they are installed: {lanceur, fenetre}.
function copierProgramme(racine, fenetreSource = FENETRE) {
  const lanceur = path.join(racine, 'bin', 'hatcheryden');
  const fenetre = path.resolve(path.dirname(lanceur), DE_LANCEUR_A_FENETRE);
  for (const [source, copie] of [[PROGRAMME, lanceur], [fenetreSource, fenetre]]) {
    fs.mkdirSync(path.dirname(copie), { recursive: true });
    fs.copyFileSync(source, copie);
    fs.chmodSync(copie, 0o755);
  }
  return { lanceur, fenetre };
}
const PILOTE = process.env.WEBKIT_WEBDRIVER || 'WebKitWebDriver';

function portLibre() {
  return new Promise((resolve, reject) => {
    const serveur = net.createServer();
    serveur.on('error', reject);
    serveur.listen(0, '127.0.0.1', () => {
      const { port } = serveur.address();
      serveur.close(() => resolve(port));
    });
  });
}

// A driver request left unanswered this long has lost its window (a script's own limit is 30 s).
const DELAI_REQUETE = 120000;

// One JSON exchange with a local server: resolves {statut, reponse}; a body that is not JSON rejects,
// and so does a server silent for `delai` ms.
function echangeJson(port, methode, chemin, corps, delai = DELAI_REQUETE) {
  return new Promise((resolve, reject) => {
    const donnees = corps === undefined ? null : Buffer.from(JSON.stringify(corps));
    const req = http.request(
      { host: '127.0.0.1', port, method: methode, path: chemin, headers: donnees ? { 'Content-Type': 'application/json', 'Content-Length': donnees.length } : {} },
      (res) => {
        const morceaux = [];
        res.on('data', (m) => morceaux.push(m));
        res.on('end', () => {
          try {
            resolve({ statut: res.statusCode, reponse: JSON.parse(Buffer.concat(morceaux).toString('utf8')) });
          } catch (e) {
            reject(new Error(`${methode} ${chemin}: réponse illisible (${res.statusCode})`));
          }
        });
      });
    req.on('error', reject);
    req.setTimeout(delai, () => req.destroy(new Error(`${methode} ${chemin}: aucune réponse en ${delai / 1000} s`)));
    if (donnees) req.write(donnees);
    req.end();
  });
}

async function requete(port, methode, chemin, corps, delai) {
  const { statut, reponse } = await echangeJson(port, methode, chemin, corps, delai);
  if (statut >= 400) {
    const v = reponse.value || {};
    throw new Error(`${methode} ${chemin}: ${v.error} ${v.message}`);
  }
  return reponse.value;
}

const attendre = (ms) => new Promise((r) => setTimeout(r, ms));

// A wait for an outcome ends as soon as the outcome is there; its limit only says what never came.
// A loaded machine (load 30 on two cores) makes the window several times slower than an idle one
// does: the limit stands far above what any outcome takes there.
const DELAI_ATTENTE = 120000;

// The first truthy value of `condition()`, asked every 50 ms. Fails naming `quoi` past `delai`, or
// once `signal` aborts: a test's own (t.signal) ends with its time limit, for a wait bounded by it alone.
async function jusqua(quoi, condition, { delai = DELAI_ATTENTE, signal } = {}) {
  const fin = Date.now() + delai;
  for (;;) {
    const valeur = await condition();
    if (valeur) return valeur;
    if (Date.now() > fin || (signal && signal.aborted)) throw new Error(`jamais arrivé : ${quoi}`);
    await attendre(50);
  }
}

// Pids of the processes started with this home (the program and its web processes).
function processusDeLaMaison(racine) {
  const marque = Buffer.from(`HOME=${racine}\0`);
  const trouves = [];
  for (const pid of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      if (fs.readFileSync(`/proc/${pid}/environ`).includes(marque)) trouves.push(Number(pid));
    } catch (e) {
      // gone, or not ours to read
    }
  }
  return trouves;
}

// Once the home's processes have ended, or ten seconds on: what outlives that is the caller's to kill.
function finDeLaMaison(racine) {
  return jusqua('la fin des processus de la maison', () => processusDeLaMaison(racine).length === 0, { delai: 10000 })
    .catch(() => false);
}

// Sends `signal` to each pid that is still there.
function signaler(pids, signal) {
  for (const pid of pids) {
    try {
      process.kill(pid, signal);
    } catch (e) {
      // already gone
    }
  }
}

// What a lost window leaves to read: each process of the home still running with its threads'
// stacks, and the stacks of any core the window program dumped in the home (the driver starts it
// there, with cores allowed).
function diagnostic(racine) {
  const gdb = (args) => {
    try {
      return execFileSync('gdb', ['-batch', '-nx', '-ex', 'set pagination off', '-ex', 'thread apply all bt 25', ...args],
        { encoding: 'utf8', timeout: 60000, maxBuffer: 1 << 24, stdio: ['ignore', 'pipe', 'ignore'] })
        .split('\n').filter((l) => !/^\[New LWP|^warning: Section|^\[Thread debugging|^Using host libthread_db/.test(l)).join('\n');
    } catch (e) {
      return `(gdb : ${e.message.split('\n')[0]})`;
    }
  };
  const lignes = [];
  for (const pid of processusDeLaMaison(racine)) {
    let comm = '?';
    let etat = '?';
    try {
      comm = fs.readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
      etat = /State:\s+(.*)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1];
    } catch (e) {
      continue;
    }
    lignes.push(`processus ${pid} ${comm} : ${etat}`);
    if (comm.startsWith('hatcheryden')) lignes.push(gdb(['-p', String(pid)]));
  }
  for (const nom of fs.readdirSync(racine).filter((n) => /^core(\.\d+)?$/.test(n))) {
    lignes.push(`vidage ${nom} de la fenêtre :`, gdb([FENETRE, path.join(racine, nom)]));
  }
  // A process the kernel killed for want of memory leaves no core, only this.
  try {
    const noyau = execFileSync('dmesg', [], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    lignes.push(...noyau.split('\n').filter((l) => /out of memory|oom-kill|Killed process|segfault/i.test(l)).slice(-6));
  } catch (e) {
    // not readable here
  }
  return lignes.join('\n');
}

// A temporary home with every user folder inside; kept across sessions to test persistence.
function creerMaison() {
  const racine = fs.mkdtempSync(path.join(os.tmpdir(), 'hatcheryden-e2e-'));
  const env = {
    HOME: racine,
    APPDATA: path.join(racine, 'appdata'),
    XDG_CONFIG_HOME: path.join(racine, 'config'),
    XDG_DATA_HOME: path.join(racine, 'data'),
    XDG_CACHE_HOME: path.join(racine, 'cache'),
    XDG_RUNTIME_DIR: path.join(racine, 'run'),
  };
  for (const d of Object.values(env)) fs.mkdirSync(d, { recursive: true, mode: 0o700 });
  return {
    racine,
    env,
    // The program and its web processes write their data on the way out.
    attendreFin() {
      return finDeLaMaison(racine);
    },
    async effacer() {
      await this.attendreFin();
      fs.rmSync(racine, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  };
}

class Session {
  // Starts the driver, which starts the program (or a copy of it); resolves once the page's
  // document is there. A start that fails on the way closes what it started.
  static async ouvrir(maison, envEnPlus = {}, programme = PROGRAMME) {
    const port = await portLibre();
    const env = { ...process.env, ...maison.env, ...envEnPlus, HATCHERYDEN_AUTOMATION: '1' };
    // Started in the home with cores allowed, so that a window lost to a crash leaves its stacks there.
    const pilote = spawn('/bin/sh', ['-c', 'ulimit -S -c unlimited 2>/dev/null; exec "$0" "$@"', PILOTE, `--port=${port}`],
      { env, cwd: maison.racine, stdio: ['ignore', 'ignore', 'pipe'] });
    let journal = '';
    pilote.stderr.on('data', (m) => (journal = (journal + m).slice(-20000)));
    // 'close', not 'exit': what it printed is read whole by then.
    let arret = null;
    pilote.once('close', (code, signal) => (arret = signal ? `signal ${signal}` : `code ${code}`));
    const s = new Session(port, pilote, () => journal, maison.racine);
    try {
      await jusqua('WebKitWebDriver qui répond', () => {
        if (arret) throw new Error(`WebKitWebDriver arrêté au départ (${arret}) : ${journal}`);
        return requete(port, 'GET', '/status').then(() => true, () => false);
      }).catch((e) => { throw arret ? e : new Error(`WebKitWebDriver ne répond pas : ${journal}`); });
      const reponse = await requete(port, 'POST', '/session', {
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: programme, args: [] } } },
      });
      s.id = reponse.sessionId;
      // Not the load event: it waits for the page's outside images, and tests have no network.
      await s.attendreQue('document.readyState !== "loading" && !!window.__HATCHERYDEN__');
    } catch (e) {
      await s.fermer().catch(() => {});
      throw e;
    }
    return s;
  }

  constructor(port, pilote, journal, racine) {
    this.port = port;
    this.pilote = pilote;
    this.journal = journal;
    this.racine = racine;
  }

  // A lost window (the driver's session gone, the driver itself, or no answer) says what the driver
  // and the program wrote, and what is left of them.
  async commande(methode, chemin, corps, delai) {
    try {
      return await requete(this.port, methode, `/session/${this.id}${chemin}`, corps, delai);
    } catch (e) {
      const arret = this.pilote.signalCode ?? this.pilote.exitCode;
      if (!this.perdue && (arret !== null || /invalid session id|aucune réponse en/.test(e.message))) {
        this.perdue = true;
        const suite = `${arret !== null ? `\n--- le pilote s'est arrêté (${arret})` : ''}`
          + `\n--- le pilote et le programme ont écrit :\n${this.journal().slice(-6000)}\n--- ${diagnostic(this.racine)}`;
        e.message += suite;
        e.stack += suite;
      }
      throw e;
    }
  }

  titre() {
    return this.commande('GET', '/title');
  }

  adresse() {
    return this.commande('GET', '/url');
  }

  executer(script, ...args) {
    return this.commande('POST', '/execute/sync', { script, args });
  }

  // The script gets `fin` (the last argument) to call with its result.
  executerAsync(script, ...args) {
    return this.commande('POST', '/execute/async', { script, args });
  }

  // The promise's outcome, as {ok, valeur}, so that a rejection's bare text can be read.
  promesse(expression) {
    return this.executerAsync(
      `const fin = arguments[arguments.length - 1];
       Promise.resolve().then(() => ${expression}).then((v) => fin({ ok: true, valeur: v === undefined ? null : v }),
         (e) => fin({ ok: false, valeur: typeof e === 'string' ? e : String(e) }));`);
  }

  // The window's pixels, as a PNG's bytes; those of an element's box alone when its WebDriver id is
  // given. Drawn without compositing, the view answers a screenshot at its next paint, which a still
  // page never makes: a dot in a corner, one level off the black, changes shade every few frames
  // until the screenshot is there.
  async capture(element) {
    await this.executer(`const point = document.createElement('div');
      point.id = '__pointDeCapture';
      point.setAttribute('aria-hidden', 'true');
      point.style.cssText = 'position:fixed;right:0;bottom:0;width:1px;height:1px;pointer-events:none';
      document.documentElement.append(point);
      let n = 0;
      const battre = () => {
        if (!point.isConnected) return;
        point.style.background = n++ % 2 ? 'rgba(0,0,0,.004)' : 'rgba(0,0,0,.008)';
        setTimeout(battre, 40);
      };
      battre();
      return null;`);
    try {
      return Buffer.from(await this.commande('GET', element ? `/element/${element}/screenshot` : '/screenshot'), 'base64');
    } finally {
      await this.executer("document.getElementById('__pointDeCapture')?.remove(); return null;");
    }
  }

  // The WebDriver id of the first element matching the selector.
  async element(selecteur) {
    const trouve = await this.commande('POST', '/element', { using: 'css selector', value: selecteur });
    return Object.values(trouve)[0];
  }

  // Clicks the first element matching the selector once a frame has been drawn, as a person
  // clicks what is on screen: the grid's cards out of sight have no boxes until one draws them.
  async cliquer(selecteur) {
    await this.promesse('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
    return this.commande('POST', `/element/${await this.element(selecteur)}/click`, {});
  }

  // Types into an element; for a file field, the text is the path of the file to choose.
  envoyerTouches(element, texte) {
    return this.commande('POST', `/element/${element}/value`, { text: texte });
  }

  // Once the page expression `condition` holds.
  async attendreQue(condition, delai = DELAI_ATTENTE) {
    await jusqua(condition, () => this.executer(`return !!(${condition});`).catch((e) => {
      // the document may be between two loads; a lost window never comes back
      if (this.perdue) throw e;
      return false;
    }), { delai });
  }

  // The window closed through the driver, then the driver stopped; what the home still runs after
  // a while (a window lost with its driver) is killed, so that nothing outlives the test. Closing
  // again waits for the first closing, whose fault was the first caller's to hear.
  fermer() {
    if (this.fermeture) return this.fermeture.catch(() => {});
    this.fermeture = this.fermerUneFois();
    return this.fermeture;
  }

  async fermerUneFois() {
    try {
      // A window whose closing the program holds until a large message has crossed is gone by the
      // time the driver looks for it: closed all the same.
      if (this.id && !this.perdue) {
        await this.commande('DELETE', '', undefined, 30000).catch((e) => {
          if (!/: no such window/.test(e.message)) throw e;
        });
      }
    } finally {
      this.pilote.kill('SIGTERM');
      await new Promise((r) => (this.pilote.exitCode !== null || this.pilote.signalCode !== null ? r() : this.pilote.once('exit', r)));
      await finDeLaMaison(this.racine);
      signaler(processusDeLaMaison(this.racine), 'SIGKILL');
      this.pilote.stderr.destroy();
    }
  }
}

// What a test sets up (its temporary homes, its fakes, its windows) undone after it, the last first,
// each step registered as soon as what it undoes exists: a failed opening leaves nothing behind.
class Banc {
  // The bench of test `t`: a home and, unless `service` is false, a fake service that the windows
  // opened through it use.
  static async monter(t, { service = true } = {}) {
    const banc = new Banc();
    t.after(() => banc.defaire());
    banc.maison = banc.nouvelleMaison();
    if (service) {
      // Required here: the fakes' module uses this one.
      const { FauxService } = require('./faux_service');
      banc.service = banc.garder(await FauxService.demarrer());
    }
    return banc;
  }

  constructor() {
    this.etapes = [];
    this.maison = null;
    this.service = null;
  }

  // `defaire()` runs after the test.
  apres(defaire) {
    this.etapes.push(defaire);
  }

  // A fake of the outside, stopped after the test.
  garder(faux) {
    this.apres(() => faux.arreter());
    return faux;
  }

  // Another home (another computer, another user), erased after the test.
  nouvelleMaison() {
    const maison = creerMaison();
    this.apres(() => maison.effacer());
    return maison;
  }

  // A window on `maison` (the bench's own by default) and on the bench's service, or without one on
  // a closed loopback port (no test reaches the network), closed after the test unless the test closed it.
  async ouvrir(envEnPlus = {}, { maison = this.maison, programme } = {}) {
    const api = { HATCHERYDEN_API: this.service ? this.service.origine : 'http://127.0.0.1:9' };
    const s = await Session.ouvrir(maison, { ...api, ...envEnPlus }, programme);
    this.apres(() => s.fermer());
    return s;
  }

  // Every step runs, even past one that fails; the first fault is the one told.
  async defaire() {
    let faute = null;
    while (this.etapes.length > 0) {
      try {
        await this.etapes.pop()();
      } catch (e) {
        faute ??= e;
      }
    }
    if (faute) throw faute;
  }
}

// The window with neither the service nor the data API within reach (a closed loopback
// port), once the page has drawn from its embedded reserve; closed and cleaned up after the test.
// `envEnPlus` adds to the program's environment (a text scale, say).
async function ouvrirSurLaReserve(t, envEnPlus = {}) {
  const banc = await Banc.monter(t, { service: false });
  const s = await banc.ouvrir(envEnPlus);
  await s.attendreQue("/réserve locale$/.test(document.getElementById('readout-left').textContent)");
  return s;
}

// The same on the national dex, its cards drawn: without an account the sign-in window opens
// first, and is closed as its button does.
async function ouvrirSurLaGrille(t, envEnPlus = {}) {
  const s = await ouvrirSurLaReserve(t, envEnPlus);
  await s.executer("if (document.getElementById('authOverlay').style.display === 'flex')"
    + " document.getElementById('authAnnuler').click(); showPage('national'); return null;");
  await s.attendreQue("document.querySelectorAll('#list .card').length > 0");
  return s;
}

// The bench's window on the national dex with a card left to tick, once adventure 3 is read from the service.
async function ouvrirSurLeDex(banc, maison = banc.maison) {
  const s = await banc.ouvrir({}, { maison });
  await s.attendreQue('profilCourant && profilCourant.id === 3 && allEntries.length > 0');
  await s.executer("showPage('national'); return null;");
  await s.attendreQue("document.querySelector('#list .card:not(.is-owned) .chip-check')");
  return s;
}

// The adventure opened from the account menu's window, as a click does.
async function ouvrirAventure(s, nom) {
  if (!(await s.executer("return document.getElementById('profilOverlay').style.display === 'flex';"))) {
    await s.cliquer('#playerBadge');
    await s.cliquer('#menuAventures');
  }
  await s.attendreQue(`[...document.querySelectorAll('#profilListe .profil-ouvrir .profil-nom')]
    .some((n) => n.textContent.startsWith(${JSON.stringify(nom)}))`);
  const rang = await s.executer(`return [...document.querySelectorAll('#profilListe .profil-ouvrir .profil-nom')]
    .findIndex((n) => n.textContent.startsWith(${JSON.stringify(nom)})) + 1;`);
  await s.cliquer(`#profilListe .profil-ligne:nth-child(${rang}) .profil-ouvrir`);
}

// With HATCHERYDEN_CAPTURES set (the build folder's captures/ under CTest), a screenshot of
// the window as it stands once its animations end, kept for a person to look at.
async function capturer(s, nom) {
  const dossier = process.env.HATCHERYDEN_CAPTURES;
  if (!dossier) return;
  await s.attendreQue("document.getAnimations().every((a) => a.playState !== 'running')");
  fs.mkdirSync(dossier, { recursive: true });
  fs.writeFileSync(path.join(dossier, `${nom}.png`), await s.capture());
}

// The program started with no driver, for a start it refuses with a window that says why: that
// window, waited for, is closed from the keyboard. Its exit code and what it wrote on standard error.
async function refusAuDepart(t, maison) {
  const programme = spawn(PROGRAMME, [], { env: { ...process.env, ...maison.env }, stdio: ['ignore', 'ignore', 'pipe'] });
  let erreurs = '';
  programme.stderr.on('data', (m) => (erreurs += m));
  // 'close', not 'exit': the refusal is only whole once standard error is drained.
  const fin = new Promise((r) => programme.once('close', (code) => r(code)));
  t.after(() => programme.exitCode === null && programme.kill('SIGKILL'));
  focaliserX(programme.pid);
  const attendait = programme.exitCode === null;
  execFileSync('xdotool', ['key', 'Return']);
  return { attendait, code: await fin, erreurs };
}

// A session the program finds at start, as a sign-in would have left it.
function poserSession(maison, jeton, pseudo) {
  const dossier = path.join(maison.env.APPDATA, 'fr.ardenvel.curioledger');
  fs.mkdirSync(dossier, { recursive: true, mode: 0o700 });
  fs.writeFileSync(path.join(dossier, 'session.json'), JSON.stringify({ jeton, pseudo }), { mode: 0o600 });
}

module.exports = {
  Session, Banc, creerMaison, attendre, jusqua, DELAI_ATTENTE, echangeJson, ouvrirSurLaReserve, ouvrirSurLaGrille, ouvrirSurLeDex, PROGRAMME, FENETRE,
  copierProgramme, poserSession, ouvrirAventure, capturer, processusDeLaMaison, signaler, refusAuDepart,
};
