'use strict';
// The fakes of the outside as programs: the web service on 127.0.0.1, scripted through its
// "/__faux/" routes, and the desktop's notification server on the test's session bus.
const fs = require('node:fs');
const path = require('node:path');
const http = require('node:http');
const { spawn } = require('node:child_process');
const { echangeJson } = require('./webdriver');

const CONSTRUCTION = path.join(__dirname, '..', '..', 'build', 'tests', 'faux_service');
const PROGRAMME_SERVICE = process.env.FAUX_SERVICE || path.join(CONSTRUCTION, 'faux-service');
const PROGRAMME_NAVIGATEUR = process.env.FAUX_NAVIGATEUR || path.join(CONSTRUCTION, 'faux-navigateur');
const PROGRAMME_NOTIFICATIONS = process.env.FAUX_NOTIFICATIONS || path.join(CONSTRUCTION, 'faux-notifications');

async function appeler(port, methode, chemin, corps) {
  const { statut, reponse } = await echangeJson(port, methode, chemin, corps);
  if (statut !== 200) throw new Error(`${methode} ${chemin}: ${statut} ${JSON.stringify(reponse)}`);
  return reponse;
}

// Resolves with the process and the match once its output matches `signe`.
function lancer(programme, args, signe) {
  return new Promise((resolve, reject) => {
    const processus = spawn(programme, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let sortie = '';
    processus.on('error', reject);
    processus.on('exit', (code) => reject(new Error(`${path.basename(programme)} arrêté (${code}) : ${sortie}`)));
    processus.stderr.on('data', (m) => (sortie += m));
    processus.stdout.on('data', (m) => {
      sortie += m;
      const lu = signe.exec(sortie);
      if (lu) resolve({ processus, lu });
    });
  });
}

async function arreterProcessus(processus) {
  if (processus.exitCode !== null) return;
  processus.removeAllListeners('exit');
  const fin = new Promise((r) => processus.once('exit', r));
  processus.kill('SIGTERM');
  await fin;
}

class FauxService {
  // Resolves once the program prints the port it listens on.
  static async demarrer() {
    const { processus, lu } = await lancer(PROGRAMME_SERVICE, [], /port (\d+)/);
    return new FauxService(processus, Number(lu[1]));
  }

  constructor(processus, port) {
    this.processus = processus;
    this.port = port;
    this.origine = `http://127.0.0.1:${port}`;
  }

  // Every call of that method and path (query aside) gets this reply; `plus` adds its "type"
  // (null: none), "en_tetes", "mode" ("tronquee", "silencieuse") or "delai_ms".
  sur(methode, chemin, statut, corps, plus = {}) {
    return appeler(this.port, 'POST', '/__faux/sur', { methode, chemin, reponse: { statut, corps, ...plus } });
  }

  // The route answers as if never scripted again.
  sans(methode, chemin) {
    return appeler(this.port, 'POST', '/__faux/sans', { methode, chemin });
  }

  // The PixelmonWorld server's rights of the signed-in trainer and its survey.
  async surPixelmonWorld(droits, pokedex) {
    await this.sur('GET', '/api/pw/moi', 200, droits);
    await this.sur('GET', '/api/pw/pokedex', 200, pokedex);
  }

  requetes() {
    return appeler(this.port, 'GET', '/__faux/requetes');
  }

  // From now on the service keeps the last save per adventure, reads it back and answers each
  // write with its adventure: {defaut (the adventure of a call that names none), delai_ms, saves}.
  garderLesSauvegardes(reglage) {
    return appeler(this.port, 'POST', '/__faux/sauvegardes', reglage);
  }

  // The saves it keeps: adventure id (as text) -> save.
  sauvegardes() {
    return appeler(this.port, 'GET', '/__faux/sauvegardes');
  }

  // The trainer a token speaks for: messages and images between trainers are then kept.
  dresseur(jeton, pseudo) {
    return appeler(this.port, 'POST', '/__faux/dresseur', { jeton, pseudo });
  }

  // One GET as that trainer would send it: {statut, type, corps} with the body's bytes.
  lireEnTantQue(jeton, chemin) {
    return new Promise((resolve, reject) => {
      const req = http.get({ host: '127.0.0.1', port: this.port, path: chemin, headers: { Authorization: `Bearer ${jeton}` } },
        (res) => {
          const morceaux = [];
          res.on('data', (m) => morceaux.push(m));
          res.on('end', () => resolve({ statut: res.statusCode, type: res.headers['content-type'], corps: Buffer.concat(morceaux) }));
        });
      req.on('error', reject);
    });
  }

  arreter() {
    return arreterProcessus(this.processus);
  }
}

// Each bubble shown is one line of the journal: {application, titre, corps}.
class FauxNotifications {
  // Resolves once the server owns its name on the session bus.
  static async demarrer(journal) {
    const { processus } = await lancer(PROGRAMME_NOTIFICATIONS, [journal], /pret/);
    return new FauxNotifications(processus, journal);
  }

  constructor(processus, journal) {
    this.processus = processus;
    this.journal = journal;
  }

  bulles() {
    if (!fs.existsSync(this.journal)) return [];
    return fs.readFileSync(this.journal, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
  }

  arreter() {
    return arreterProcessus(this.processus);
  }
}

module.exports = { FauxService, FauxNotifications, PROGRAMME_NAVIGATEUR };
