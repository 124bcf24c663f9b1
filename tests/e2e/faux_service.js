'use strict';
// The fake web service as a program on 127.0.0.1, scripted through its "/__faux/" routes.
const http = require('node:http');
const path = require('node:path');
const { spawn } = require('node:child_process');

const CONSTRUCTION = path.join(__dirname, '..', '..', 'build', 'tests', 'faux_service');
const PROGRAMME_SERVICE = process.env.FAUX_SERVICE || path.join(CONSTRUCTION, 'faux-service');
const PROGRAMME_NAVIGATEUR = process.env.FAUX_NAVIGATEUR || path.join(CONSTRUCTION, 'faux-navigateur');

function appeler(port, methode, chemin, corps) {
  return new Promise((resolve, reject) => {
    const donnees = corps === undefined ? null : Buffer.from(JSON.stringify(corps));
    const req = http.request(
      { host: '127.0.0.1', port, method: methode, path: chemin, headers: donnees ? { 'Content-Type': 'application/json', 'Content-Length': donnees.length } : {} },
      (res) => {
        const morceaux = [];
        res.on('data', (m) => morceaux.push(m));
        res.on('end', () => {
          const texte = Buffer.concat(morceaux).toString('utf8');
          if (res.statusCode !== 200) return reject(new Error(`${methode} ${chemin}: ${res.statusCode} ${texte}`));
          try {
            resolve(JSON.parse(texte));
          } catch (e) {
            reject(new Error(`${methode} ${chemin}: réponse illisible`));
          }
        });
      });
    req.on('error', reject);
    if (donnees) req.write(donnees);
    req.end();
  });
}

class FauxService {
  // Resolves once the program prints the port it listens on.
  static demarrer() {
    return new Promise((resolve, reject) => {
      const processus = spawn(PROGRAMME_SERVICE, [], { stdio: ['ignore', 'pipe', 'pipe'] });
      let sortie = '';
      processus.on('error', reject);
      processus.on('exit', (code) => reject(new Error(`faux-service arrêté (${code}) : ${sortie}`)));
      processus.stdout.on('data', (m) => {
        sortie += m;
        const lu = /port (\d+)/.exec(sortie);
        if (lu) resolve(new FauxService(processus, Number(lu[1])));
      });
    });
  }

  constructor(processus, port) {
    this.processus = processus;
    this.port = port;
    this.origine = `http://127.0.0.1:${port}`;
  }

  // Every call of that method and path (query aside) gets this reply.
  sur(methode, chemin, statut, corps) {
    return appeler(this.port, 'POST', '/__faux/sur', { methode, chemin, reponse: { statut, corps } });
  }

  requetes() {
    return appeler(this.port, 'GET', '/__faux/requetes');
  }

  async arreter() {
    if (this.processus.exitCode !== null) return;
    this.processus.removeAllListeners('exit');
    const fin = new Promise((r) => this.processus.once('exit', r));
    this.processus.kill('SIGTERM');
    await fin;
  }
}

module.exports = { FauxService, PROGRAMME_NAVIGATEUR };
