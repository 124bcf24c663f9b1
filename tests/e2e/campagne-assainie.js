'use strict';
// A campaign against the window program built with the sanitizers (tools/campagne-assainie.sh):
// a few thousand game-bridge requests, good and bad, and as many page channel messages, then a
// burst of eight "ouvrir" that the page leaves unanswered while their clients give up. Fails when
// the program dies, a request goes unanswered or a command never settles; the script around it
// fails on any sanitizer report. Bounded in count, loopback only.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { Session, creerMaison, jusqua } = require('./webdriver');

const REQUETES = Number(process.env.CAMPAGNE_REQUETES || 2000);
const MESSAGES = Number(process.env.CAMPAGNE_MESSAGES || 2000);

// One raw exchange: the status, 0 when the server closed with no answer, -1 on a reset.
function brut(port, octets, { fermerApres = null } = {}) {
  return new Promise((resolve) => {
    const c = net.connect(port, '127.0.0.1');
    const morceaux = [];
    let fini = false;
    const finir = (statut) => {
      if (fini) return;
      fini = true;
      c.destroy();
      resolve(statut);
    };
    c.on('connect', () => {
      c.write(octets);
      if (fermerApres !== null) setTimeout(() => finir(0), fermerApres);
    });
    c.on('data', (m) => morceaux.push(m));
    c.on('end', () => {
      const texte = Buffer.concat(morceaux).toString('latin1').replace(/^HTTP\/1\.1 100[^]*?\r\n\r\n/, '');
      const trouve = /^HTTP\/1\.1 (\d{3}) /.exec(texte);
      finir(trouve ? Number(trouve[1]) : 0);
    });
    c.on('error', () => finir(-1));
  });
}

function requete(d, methode, chemin, { corps = '', enTetes = {}, jeton = d.jeton, hote = `127.0.0.1:${d.port}` } = {}) {
  const lignes = [`${methode} ${chemin} HTTP/1.1`];
  if (hote !== null) lignes.push(`Host: ${hote}`);
  if (jeton !== null) lignes.push(`X-HatcheryDen-Jeton: ${jeton}`);
  for (const [k, v] of Object.entries(enTetes)) lignes.push(`${k}: ${v}`);
  if (corps) lignes.push(`Content-Length: ${Buffer.byteLength(corps)}`);
  return `${lignes.join('\r\n')}\r\n\r\n${corps}`;
}

// The kinds of request, each with the statuses it may get. 503: eight others are being served.
function sortes(d) {
  const ouvrir = (o) => requete(d, 'POST', '/minecraft/ouvrir', { corps: JSON.stringify(o) });
  return [
    ['statut', requete(d, 'GET', '/minecraft/statut'), [200]],
    ['statut, HEAD', requete(d, 'HEAD', '/minecraft/statut'), [404]],
    ['sans jeton', requete(d, 'GET', '/minecraft/statut', { jeton: null }), [403]],
    ['jeton faux', requete(d, 'GET', '/minecraft/statut', { jeton: d.jeton.slice(1) + 'x' }), [403]],
    ['hôte étranger', requete(d, 'GET', '/minecraft/statut', { hote: 'exemple.fr' }), [403]],
    ['sans hôte', requete(d, 'GET', '/minecraft/statut', { hote: null }), [403]],
    ['origine', requete(d, 'GET', '/minecraft/statut', { enTetes: { Origin: 'null' } }), [403]],
    ['route inconnue', requete(d, 'GET', '/minecraft/%00', {}), [404]],
    ['preuve fausse', requete(d, 'POST', '/minecraft/premier-plan', { jeton: null, enTetes: { 'X-HatcheryDen-Defi': 'a', 'X-HatcheryDen-Preuve': 'b' } }), [403]],
    ['ouvrir, JSON cassé', ouvrir('x').slice(0, -2) + '{]', [400]],
    ['ouvrir, clé invalide', ouvrir({ cible: 'pokemon', cle: 'Pika chu' }), [400]],
    ['ouvrir, trop de valeurs', ouvrir({ cible: 'filtres', generations: Array(30).fill(1) }), [400]],
    ['ouvrir, clé inconnue', ouvrir({ cible: 'pokemon', cle: 'inconnu-de-la-campagne' }), [200]],
    ['ouvrir, filtres', ouvrir({ cible: 'filtres', lieux: [' Bourg Palette '], types: ['Feu'] }), [200]],
    ['ouvrir, en morceaux', `POST /minecraft/ouvrir HTTP/1.1\r\nHost: 127.0.0.1:${d.port}\r\nX-HatcheryDen-Jeton: ${d.jeton}\r\n`
      + 'Transfer-Encoding: chunked\r\nExpect: 100-continue\r\n\r\n5\r\n{"cib\r\ne\r\nle":"accueil"}\r\n0\r\n\r\n', [200]],
    ['tête malformée', 'GET\r\n\r\n', [0]],
    ['tête de 64 Kio', requete(d, 'GET', '/minecraft/statut', { enTetes: { 'X-Remplissage': 'a'.repeat(64 * 1024) } }), [431]],
    ['octets au hasard', Buffer.concat([Buffer.from(Array.from({ length: 300 }, (_, i) => (i * 37 + 11) % 256)), Buffer.from('\r\n\r\n')]), [0]],
  ].map(([nom, octets, statuts]) => ({ nom, octets, statuts: [...statuts, 503] }));
}

async function campagnePont(d) {
  const liste = sortes(d);
  const ecarts = [];
  // Idle sockets beside the traffic: they hold no slot and are dropped after a second.
  const muettes = Array.from({ length: 10 }, () => net.connect(d.port, '127.0.0.1').on('error', () => {}));
  let suivante = 0;
  await Promise.all(Array.from({ length: 8 }, async () => {
    while (suivante < REQUETES) {
      const sorte = liste[suivante++ % liste.length];
      const statut = await brut(d.port, sorte.octets);
      if (!sorte.statuts.includes(statut)) ecarts.push(`${sorte.nom} : ${statut}`);
    }
  }));
  for (const m of muettes) m.destroy();
  assert.deepEqual(ecarts.slice(0, 20), [], `${ecarts.length} réponses inattendues du pont`);
}

// Messages of the page: commands known and unknown, arguments of every wrong type, the shell's
// services, and raw texts posted to the channel as no page script would. Each settles.
const CANAL = `const [total, fin] = [arguments[0], arguments[arguments.length - 1]];
  // Raw texts, as no page script would send them, through the carrier to the core's handler.
  let brut = 0;
  const poste = { postMessage: (nom, corps) => new Promise((resoudre, rejeter) => {
    const id = 'campagne-' + (++brut);
    const ecoute = (e) => {
      if (e.lastEventId !== id + '\\n1' && e.lastEventId !== id + '\\n0') return;
      document.removeEventListener('hatcheryden-reponse', ecoute);
      resoudre(e.data);
    };
    document.addEventListener('hatcheryden-reponse', ecoute);
    const appel = new MessageEvent('hatcheryden-appel', { data: corps, lastEventId: id + '\\n' + nom, cancelable: true });
    if (document.dispatchEvent(appel)) rejeter('non pris');
  }) };
  // The page's own, past the stand-in that keeps the burst's answers from the bridge.
  const invoke = window.__campagneInvoke || window.invoke;
  const appels = [
    () => invoke('pont_minecraft_reponse', { id: 987654321, reponse: { ok: true } }),
    () => invoke('pont_minecraft_reponse', { id: -1, reponse: null }),
    () => invoke('pont_minecraft_reponse', { id: 'x' }),
    () => invoke('pont_minecraft_pret', {}),
    () => invoke('commande_qui_n_existe_pas', { a: [1, 2, 3] }),
    () => invoke('lire_dex', { profil: 'pas un nombre' }),
    () => invoke('lire_dex', null),
    () => invoke('etat', {}),
    () => invoke('overlay_statut', {}),
    () => invoke('presence_maj', { etat: { quoi: 7 } }),
    () => invoke('plugin:app|version', {}),
    () => invoke('plugin:app|name', {}),
    () => invoke('plugin:window|title', {}),
    () => invoke('plugin:window|nimporte', {}),
    () => invoke('plugin:event|emit', { event: 'campagne', payload: { n: [1, 'é', null] } }),
    () => invoke('plugin:updater|nimporte', {}),
    () => poste.postMessage('etat', '{"x":'),
    () => poste.postMessage('etat', '[]'),
    () => poste.postMessage('etat', 7),
    () => poste.postMessage('etat', '['.repeat(600) + ']'.repeat(600)),
    () => poste.postMessage('etat', '{"x":"\\\\ud800"}'),
    () => poste.postMessage('etat', ''),
    () => poste.postMessage('etat', '{},"commande":"plugin:app|version"'),
    () => poste.postMessage('etat', new ArrayBuffer(8)),
  ];
  // What has not settled within a few seconds is named by its rank in the list.
  const enSuspens = new Set();
  const lots = [];
  for (let i = 0; i < total; i++) {
    const sorte = i % appels.length;
    const appel = Promise.resolve().then(appels[sorte]).then(() => true, () => true);
    lots.push(Promise.race([appel, new Promise((r) => setTimeout(r, 5000, false))]).then((reglee) => {
      if (!reglee) enSuspens.add(sorte);
    }));
    if (lots.length === 64) await Promise.all(lots.splice(0));
  }
  await Promise.all(lots);
  fin([...enSuspens]);`;

// Eight "ouvrir" that the page never answers, their clients gone before the bridge gives up:
// the bridge must still answer once their time is out.
async function rafaleSansReponse(s, d) {
  await s.executer(`window.__campagneInvoke = window.invoke;
    window.invoke = (nom, args) => nom === 'pont_minecraft_reponse' ? new Promise(() => {}) : window.__campagneInvoke(nom, args);
    return null;`);
  const corps = JSON.stringify({ cible: 'accueil' });
  const abandons = await Promise.all(Array.from({ length: 8 }, () =>
    brut(d.port, requete(d, 'POST', '/minecraft/ouvrir', { corps }), { fermerApres: 1000 })));
  assert.deepEqual(abandons, Array(8).fill(0));
  return () => s.executer('window.invoke = window.__campagneInvoke; return null;');
}

async function principal() {
  const maison = creerMaison();
  let s = null;
  try {
    s = await Session.ouvrir(maison, { HATCHERYDEN_API: 'http://127.0.0.1:9' });
    const fichier = path.join(maison.env.APPDATA, 'fr.ardenvel.curioledger', 'pont-minecraft.json');
    await jusqua('le fichier de découverte du pont', () => fs.existsSync(fichier));
    const d = JSON.parse(fs.readFileSync(fichier, 'utf8'));
    await s.commande('POST', '/timeouts', { script: 300000 });
    await s.attendreQue('typeof mcAttendreEntrees === "function"', 60000);
    const pret = await s.executerAsync('const fin = arguments[arguments.length - 1]; mcAttendreEntrees().then(() => fin(true), (e) => fin(String(e)));');
    assert.equal(pret, true);
    const pontPret = async () => (await brut(d.port, requete(d, 'GET', '/minecraft/statut'))) === 200;
    await jusqua('le pont qui répond', pontPret);

    const debut = Date.now();
    await campagnePont(d);
    console.log(`pont : ${REQUETES} requêtes en ${Date.now() - debut} ms`);
    const remettre = await rafaleSansReponse(s, d);
    // The channel's messages while the eight wait for the page.
    const debutCanal = Date.now();
    assert.deepEqual(await s.executerAsync(CANAL, MESSAGES), [], 'messages du canal jamais réglés (leurs rangs)');
    console.log(`canal : ${MESSAGES} messages réglés en ${Date.now() - debutCanal} ms`);
    // Past the bridge's wait for the page, the slots are back.
    await jusqua('le pont qui répond après la rafale', pontPret);
    await remettre();
    assert.equal(await brut(d.port, requete(d, 'POST', '/minecraft/ouvrir', { corps: '{"cible":"accueil"}' })), 200);
    assert.equal(await s.executer('return document.readyState;'), 'complete');
  } finally {
    if (s) await s.fermer();
    await maison.effacer();
  }
}

principal().then(() => console.log('campagne terminée'), (e) => {
  console.error(e);
  process.exit(1);
});
