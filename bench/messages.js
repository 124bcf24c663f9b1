'use strict';
// One long conversation in the window users get, signed in, for each size side by side: the
// conversation opened with Return on its row of the list, timed from the X event to the frame
// drawn in the window that shows it. While it opens, and while it stays open through two polls
// (the second bringing one message), a no-op key 50 ms after the last one was drawn tells how
// long the window leaves a key unanswered ("unresponsive" adds up the waits over 100 ms; the
// wait while nothing happens is the floor). Then the older messages' button, with Return.
// Sizes in TAILLES (500,5000,20000,50000 by default), OUVERTURES openings per window (3).
// Run by hand: bench/run.sh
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

// In the page: every Pause key gives a small square in the window's corner, above everything,
// a shade of its own.
const SONDES = `
  const carre = document.createElement('div');
  carre.style.cssText = 'position: fixed; right: 0; bottom: 0; width: 4px; height: 4px; z-index: 2147483647; pointer-events: none;';
  document.body.append(carre);
  let n = 0;
  addEventListener('keydown', (e) => {
    if (e.key !== 'Pause') return;
    n += 1;
    carre.style.background = 'rgb(' + (n * 37) % 256 + ', 128, 128)';
  }, true);
  return null;`;

// Sends a no-op key, waits for the corner drawn again, and again 50 ms later, until `fini`
// settles and for `apres` ms more; resolves with each key's send time and the time drawn. One key
// at a time: a key sent before the last one is drawn would only wait behind it.
async function sonder(ecran, cadre, fini, apres) {
  const auCoin = (d) => d.x + d.l >= cadre.l - 8 && d.y + d.h >= cadre.h - 8;
  let termine = false;
  fini.finally(() => (termine = true));
  const sondes = [];
  let fin = Infinity;
  for (;;) {
    if (termine && fin === Infinity) fin = B.mur() + apres;
    if (B.mur() >= fin) return sondes;
    const envoi = await ecran.touche('Pause');
    let dessin;
    while (!(dessin = ecran.dommages.find((d) => d.t >= envoi && auCoin(d))) && B.mur() - envoi < 60000) await B.attendre(5);
    sondes.push({ envoi, fin: dessin ? dessin.t : B.mur() });
    await B.attendre(SONDE_MS);
  }
}

// The longest wait, and the waits over 100 ms added up.
function attentes(sondes) {
  const waits = sondes.map((s) => s.fin - s.envoi);
  return { pire: Math.max(0, ...waits), total: waits.filter((w) => w > ATTENTE_MS).reduce((a, b) => a + b, 0) };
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
    const cadre = await ecran.fenetre('HatcheryDen');
    await fenetre.evaluer('ouvrirMessagerie(); return null;');
    await fenetre.attendreQue("document.querySelector('#msgListe .msg-conv')");
    const repos = await sonder(ecran, cadre, B.attendre(2000), 0);
    const ouvertures = [];
    for (let i = 0; i < OUVERTURES; i++) {
      await fenetre.evaluer("document.querySelector('#msgListe .msg-conv').focus(); return null;");
      await B.attendre(300);
      await fenetre.evaluer(`window.__bancMesure = __banc.armer('click'); return null;`);
      ecran.oublier();
      const envoye = await ecran.touche('Return');
      const mesure = fenetre.evaluer('return await window.__bancMesure;');
      const sondes = await sonder(ecran, cadre, mesure, 500);
      const m = await mesure;
      const dessin = ecran.dommages.find((x) => x.t >= m.debutImage);
      const bulles = await fenetre.evaluer("return document.querySelectorAll('#msgFil .discussion-bulle').length;");
      ouvertures.push({ ecran: (dessin ? dessin.t : m.image) - envoye, page: m.image - m.evenement, ...attentes(sondes), bulles });
      if (i < OUVERTURES - 1) {
        await fenetre.evaluer("document.getElementById('msgRetour').click(); return null;");
        await fenetre.attendreQue("document.getElementById('msgFil').hidden && document.querySelector('#msgListe .msg-conv')");
      }
    }
    // Two polls while the conversation stays open, the second with one message more.
    ecran.oublier();
    const polls = sonder(ecran, cadre, B.attendre(CADENCE_MS).then(async () => {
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
    return { repos: B.mediane(repos.map((r) => r.fin - r.envoi)), ouvertures, sondage, apresSondage, anciens, memoire: fenetre.memoire() };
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
  ligne('a key\'s wait while nothing happens, median', (r) => ms(r.repos));
  ligne('opening: X event to the frame drawn, median', (r) => ms(med(r, 'ecran')));
  ligne('  [the page\'s part]', (r) => `[${ms(med(r, 'page'))}]`);
  ligne('opening: first time in the window', (r) => ms(r.ouvertures[0].ecran));
  ligne('opening: longest key wait, median', (r) => ms(med(r, 'pire')));
  ligne('opening: unresponsive, median', (r) => ms(med(r, 'total')));
  ligne('two polls (one new message): longest key wait', (r) => ms(r.sondage.pire));
  ligne('two polls: unresponsive', (r) => ms(r.sondage.total));
  ligne('bubbles drawn after the polls', (r) => r.apresSondage);
  // The slice is drawn from the one held in reserve; the frame after that counts the next
  // reserve's reading as well.
  ligne('older messages\' button: its first frame (page)', (r) => (r.anciens ? ms(r.anciens.premiere) : '—'));
  ligne('  X event to the frame after the reading', (r) => (r.anciens ? ms(r.anciens.ecran) : '—'));
  ligne('memory of the program and its web processes', (r) => `${r.memoire.toFixed(0)} MiB`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
