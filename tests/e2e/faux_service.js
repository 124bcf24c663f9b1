'use strict';
// The fake web service as a program on 127.0.0.1, scripted through its "/__faux/" routes.
const path = require('node:path');
const { spawn } = require('node:child_process');
const { echangeJson } = require('./webdriver');

const CONSTRUCTION = path.join(__dirname, '..', '..', 'build', 'tests', 'faux_service');
const PROGRAMME_SERVICE = process.env.FAUX_SERVICE || path.join(CONSTRUCTION, 'faux-service');
const PROGRAMME_NAVIGATEUR = process.env.FAUX_NAVIGATEUR || path.join(CONSTRUCTION, 'faux-navigateur');

async function appeler(port, methode, chemin, corps) {
  const { statut, reponse } = await echangeJson(port, methode, chemin, corps);
  if (statut !== 200) throw new Error(`${methode} ${chemin}: ${statut} ${JSON.stringify(reponse)}`);
  return reponse;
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
