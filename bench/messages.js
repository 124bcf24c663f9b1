'use strict';
// One long conversation in the window users get, signed in, for each size side by side: the
// conversation opened with Return on its row of the list, timed from the X event to the frame
// drawn in the window that shows it; while it opens and while it stays open through two polls
// (the second bringing one message), a no-op key every 50 ms tells how long the window left a
// key unanswered. "unresponsive" adds up the stretches where a key waited over 100 ms. Then the
// older messages' button, with Return. Sizes in TAILLES (500,5000,20000,50000 by default),
// OUVERTURES openings per window (3). Run by hand: bench/run.sh
const B = require('./banc');

const TAILLES = (process.env.TAILLES || '500,5000,20000,50000').split(',').map(Number);
const OUVERTURES = Number(process.env.OUVERTURES || 3);
const SONDE_MS = 50;
const ATTENTE_MS = 100;
const CADENCE_MS = 5000;

const MOTS = ['salut', 'tu as', 'un Évoli', 'chromatique', 'échange', 'demain', 'ce soir', 'merci', 'trop bien', 'regarde',
  'je cherche', 'encore', 'la chasse', 'en Masuda', 'après', 'ton Pokédex', 'oui', 'non', 'peut-être', 'à plus'];

// Messages as the service keeps them: texts of 2 to 24 words, now and then a trade line.
function messages(n, de = 0) {
  const debut = Date.parse('2024-01-01T08:00:00Z');
  return Array.from({ length: n }, (_, k) => {
    const i = de + k;
    const longueur = 2 + ((i * 7) % 23);
    const texte = Array.from({ length: longueur }, (_, j) => MOTS[(i * 13 + j * 5) % MOTS.length]).join(' ');
    const echange = i % 40 === 0 ? { genre: 'echange', don: false, jeDonne: 'pikachu', jeRecois: 'eevee' } : null;
    return { deMoi: i % 3 === 0, texte, espece: null, image: null, echange, quand: new Date(debut + i * 60000).toISOString() };
  });
}

const CONVERSATION = { pseudo: 'Ondine', discordId: '2', avatar: null, dernier: 'à plus', deMoi: false, nonLus: 0 };

// In the page: every Pause key shifts a light to a shade of its own and notes when it was
// handled and the frame that shows it.
const SONDES = `
  const lumiere = document.querySelector('.dex-lights span') || document.body;
  window.__sondes = [];
  addEventListener('keydown', (e) => {
    if (e.key !== 'Pause') return;
    const s = { page: __banc.mur() };
    window.__sondes.push(s);
    lumiere.style.opacity = String(0.5 + (window.__sondes.length % 40) / 100);
    __banc.image().then((i) => { s.debutImage = i.debut; });
  }, true);
  return null;`;

// Sends a no-op key every 50 ms until `fini` settles, then for `apres` ms more; resolves with
// each probe's wait: from its X event to the first change drawn once its frame began.
async function sonder(fenetre, ecran, fini, apres) {
  await fenetre.evaluer('window.__sondes = []; return null;');
  const envois = [];
  let termine = false;
  fini.finally(() => (termine = true));
  while (!termine) {
    envois.push(await ecran.touche('Pause'));
    await B.attendre(SONDE_MS);
  }
  const fin = B.mur() + apres;
  while (B.mur() < fin) {
    envois.push(await ecran.touche('Pause'));
    await B.attendre(SONDE_MS);
  }
  await B.attendre(300);
  const sondes = await fenetre.evaluer('return window.__sondes;');
  return envois.map((envoi, i) => {
    const s = sondes[i];
    if (!s || s.debutImage === undefined) return { envoi, fin: B.mur() };
    const d = ecran.dommages.find((x) => x.t >= s.debutImage);
    return { envoi, fin: d ? d.t : s.debutImage };
  });
}

// The longest wait, and the length of the union of the waits over 100 ms.
function attentes(sondes) {
  const longues = sondes.filter((s) => s.fin - s.envoi > ATTENTE_MS).sort((a, b) => a.envoi - b.envoi);
  let total = 0;
  let bout = -Infinity;
  for (const s of longues) {
    const debut = Math.max(s.envoi, bout);
    if (s.fin > debut) total += s.fin - debut;
    bout = Math.max(bout, s.fin);
  }
  return { pire: Math.max(0, ...sondes.map((s) => s.fin - s.envoi)), total };
}

async function uneTaille(ecran, n) {
  let service;
  const { fenetre, fermer } = await B.ouvrirConnecte(ecran, {
    avant: async (s) => {
      service = s;
      await s.sur('GET', '/api/amis', 200, { amis: [] });
      await s.sur('GET', '/api/messages', 200, { conversations: [CONVERSATION] });
      await s.sur('GET', '/api/messages/Ondine', 200, { messages: messages(n) });
    },
  });
  try {
    await fenetre.evaluer(SONDES);
    await fenetre.evaluer('ouvrirMessagerie(); return null;');
    await fenetre.attendreQue("document.querySelector('#msgListe .msg-conv')");
    const ouvertures = [];
    for (let i = 0; i < OUVERTURES; i++) {
      await fenetre.evaluer("document.querySelector('#msgListe .msg-conv').focus(); return null;");
      await B.attendre(300);
      await fenetre.evaluer(`window.__bancMesure = __banc.armer('click'); return null;`);
      ecran.oublier();
      const envoye = await ecran.touche('Return');
      const mesure = fenetre.evaluer('return await window.__bancMesure;');
      const sondes = await sonder(fenetre, ecran, mesure, 500);
      const m = await mesure;
      const dessin = ecran.dommages.find((x) => x.t >= m.debutImage);
      const bulles = await fenetre.evaluer("return document.querySelectorAll('#msgFil .discussion-bulle').length;");
      ouvertures.push({ ecran: (dessin ? dessin.t : m.image) - envoye, page: m.image - m.evenement, ...attentes(sondes), bulles });
      if (i < OUVERTURES - 1) {
        await ecran.touche('Escape');
        await fenetre.attendreQue("document.getElementById('msgFil').hidden && document.querySelector('#msgListe .msg-conv')");
      }
    }
    // Two polls while the conversation stays open, the second with one message more.
    ecran.oublier();
    const polls = sonder(fenetre, ecran, B.attendre(CADENCE_MS).then(async () => {
      await service.sur('GET', '/api/messages/Ondine', 200, { messages: messages(n + 1) });
      await B.attendre(CADENCE_MS);
    }), 1000);
    const sondage = attentes(await polls);
    const apresSondage = await fenetre.evaluer("return document.querySelectorAll('#msgFil .discussion-bulle').length;");

    let anciens = null;
    if (await fenetre.evaluer("const b = document.querySelector('#msgFil .msg-plus'); if (b) b.focus(); return !!b;")) {
      await B.attendre(300);
      anciens = await B.geste(fenetre, ecran, () => ecran.touche('Return'), { declencheur: 'click' });
    }
    return { ouvertures, sondage, apresSondage, anciens, memoire: fenetre.memoire() };
  } finally {
    await fermer();
  }
}

(async () => {
  const ecran = await B.Ecran.ouvrir();
  const resultats = [];
  for (const n of TAILLES) resultats.push({ n, ...(await uneTaille(ecran, n)) });
  ecran.fermer();
  const ms = (v) => `${v.toFixed(0)} ms`;
  const colonne = (texte) => String(texte).padStart(12);
  const ligne = (nom, lire) => console.log(`  ${nom.padEnd(44)}${resultats.map((r) => colonne(lire(r))).join('')}`);
  const med = (r, cle) => B.mediane(r.ouvertures.map((o) => o[cle]));
  console.log(`one conversation, ${OUVERTURES} openings per size, load ${B.charge()}`);
  ligne('messages in the conversation', (r) => r.n.toLocaleString('en'));
  ligne('bubbles drawn at the opening', (r) => r.ouvertures[0].bulles);
  ligne('opening: X event to the frame drawn, median', (r) => ms(med(r, 'ecran')));
  ligne('  [the page\'s part]', (r) => `[${ms(med(r, 'page'))}]`);
  ligne('opening: first time in the window', (r) => ms(r.ouvertures[0].ecran));
  ligne('opening: longest key wait, median', (r) => ms(med(r, 'pire')));
  ligne('opening: unresponsive, median', (r) => ms(med(r, 'total')));
  ligne('two polls (one new message): longest key wait', (r) => ms(r.sondage.pire));
  ligne('two polls: unresponsive', (r) => ms(r.sondage.total));
  ligne('bubbles drawn after the polls', (r) => r.apresSondage);
  ligne('older messages\' button: X event to the frame', (r) => (r.anciens ? ms(r.anciens.ecran) : '—'));
  ligne('memory of the program and its web processes', (r) => `${r.memoire.toFixed(0)} MiB`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
