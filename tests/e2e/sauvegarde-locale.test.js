'use strict';
// A tick is never lost between two starts: the window closed before the save's delay, the web
// process killed after it, the local storage full while the service is away.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { Banc, ouvrirSurLeDex: ouvrir, attendre, jusqua, poserSession, processusDeLaMaison, signaler } = require('./webdriver');

const AVENTURE = { id: 3, nom: 'Principale', public: false, par_defaut: true, captures: 0, shiny: 0, mode: 'capture' };
const COPIE_DU_COEUR = ['appdata', 'fr.ardenvel.curioledger', 'copie-locale.json'];

// Sacha signed in on a service that holds no save of the adventure yet.
async function bancDeSacha(t) {
  const banc = await Banc.monter(t);
  const { service } = banc;
  poserSession(banc.maison, 'jeton-e2e', 'Sacha');
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
  await service.sur('GET', '/api/profils', 200, { profils: [AVENTURE] });
  await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  await service.sur('POST', '/api/dex', 200, { profilId: 3, captures: 1, shiny: 0 });
  return banc;
}

// Ticks the first card not ticked yet, as a click does; `ensuite` runs in the page right after.
async function cocher(s, ensuite = '') {
  return s.executer(`const avant = new Set(caughtSet);
    document.querySelector('#list .card:not(.is-owned) .chip-check').click();
    const coche = [...caughtSet].find((slug) => !avant.has(slug));
    ${ensuite}
    return coche;`);
}

// The first save the service received since `depuis` requests that holds every slug.
function envoiAvec(service, depuis, slugs) {
  return jusqua(`une sauvegarde avec ${slugs.join(', ')}`, async () => (await service.requetes()).slice(depuis)
    .filter((r) => r.methode === 'POST' && r.cible.startsWith('/api/dex'))
    .map((r) => JSON.parse(r.corps)).find((d) => slugs.every((slug) => d.captures.includes(slug))));
}

// The fake service then answers its reads with the last save it received, as the real one does.
async function tenirLeDernierEnvoi(service) {
  const envois = (await service.requetes()).filter((r) => r.methode === 'POST' && r.cible.startsWith('/api/dex'));
  if (envois.length > 0) await service.sur('GET', '/api/dex', 200, JSON.parse(envois.at(-1).corps));
}

// The window gone by itself (closed, or its driver lost with it), the program ended.
async function fermee(s, maison) {
  await s.fermer().catch(() => {});
  await maison.attendreFin();
}

function pidDuProcessusWeb(maison) {
  const marque = Buffer.from(`HOME=${maison.racine}\0`);
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      if (fs.readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProces')
        && fs.readFileSync(`/proc/${pid}/environ`).includes(marque)) return Number(pid);
    } catch (e) {
      // gone, or not ours to read
    }
  }
  return null;
}

const question = "document.getElementById('confirmOverlay').style.display === 'flex'"
  + " && document.getElementById('confirmTitre').textContent";

test('une coche survit à la fenêtre fermée 100 ou 300 ms après, et au processus web tué 150 ms après', async (t) => {
  const banc = await bancDeSacha(t);
  const { maison, service } = banc;
  // The driver lost the window with its first web process and cannot close it: the window
  // would outlive the test, holding the driver's output open.
  banc.apres(() => signaler(processusDeLaMaison(maison.racine), 'SIGTERM'));
  const cochees = [];
  for (const delai of [100, 300]) {
    const s = await ouvrir(banc);
    if (cochees.length > 0) {
      // Everything ticked before is back from the start, and sent; the service then holds it.
      for (const slug of cochees) assert.ok(await s.executer(`return caughtSet.has(${JSON.stringify(slug)});`), slug);
      await envoiAvec(service, 0, cochees);
      await tenirLeDernierEnvoi(service);
    }
    const avant = (await service.requetes()).length;
    cochees.push(await cocher(s, `setTimeout(() => window.close(), ${delai});`));
    await fermee(s, maison);
    // Gone before its delay, the send rarely leaves; the core's copy then holds the tick.
    const parti = (await service.requetes()).slice(avant).some((r) => r.methode === 'POST'
      && JSON.parse(r.corps).captures.includes(cochees.at(-1)));
    await tenirLeDernierEnvoi(service);
    if (!parti) {
      const gardee = JSON.parse(fs.readFileSync(path.join(maison.racine, ...COPIE_DU_COEUR), 'utf8'));
      assert.ok(gardee.enAttente && gardee.caught.includes(cochees.at(-1)), `fermée ${delai} ms après`);
    }
  }

  const depuis = (await service.requetes()).length;
  const s = await ouvrir(banc);
  await s.attendreQue(`${JSON.stringify(cochees)}.every((slug) => caughtSet.has(slug))`);
  await envoiAvec(service, depuis, cochees);
  await tenirLeDernierEnvoi(service);
  await s.attendreQue("document.getElementById('marqueLocale').hidden");
  assert.equal(await s.executer(`return ${question};`), false, 'nothing to ask: the service holds it all');

  // The web process killed 150 ms after a tick: a new one draws the page again, and the tick is sent.
  const web = pidDuProcessusWeb(maison);
  assert.ok(web, 'le processus web de la fenêtre');
  const apres = (await service.requetes()).length;
  const derniere = await cocher(s);
  await attendre(150);
  process.kill(web, 'SIGKILL');
  cochees.push(derniere);
  await envoiAvec(service, apres, cochees);
  const nouveau = pidDuProcessusWeb(maison);
  assert.ok(nouveau && nouveau !== web, 'a new web process');
});

test('stockage plein, horloge avancée puis remise : la coche faite hors ligne revient aux deux départs suivants, sans fausse question', async (t) => {
  const banc = await bancDeSacha(t);
  const { maison, service } = banc;
  // The online save already holds one tick, kept here with the clock four years ahead: the
  // storage's copy is then dated after the one the core keeps next.
  let s = await ouvrir(banc);
  await s.executer(`const Vrai = Date;
    const ecart = Vrai.UTC(2030, 0, 1) - Vrai.now();
    window.__vraieDate = Vrai;
    Date = class extends Vrai {
      constructor(...a) { super(...(a.length ? a : [Vrai.now() + ecart])); }
      static now() { return Vrai.now() + ecart; }
    };
    return null;`);
  const premiere = await cocher(s);
  const envoi = await envoiAvec(service, 0, [premiere]);
  assert.ok(envoi.exportedAt.startsWith('2030'), envoi.exportedAt);
  await service.sur('GET', '/api/dex', 200, envoi);
  await s.attendreQue("document.getElementById('marqueLocale').hidden");
  await s.executer('Date = window.__vraieDate; return null;');

  // The storage filled to the last bytes, the service away: the tick only the core can keep.
  await service.sur('POST', '/api/dex', 503, { erreur: 'Service en maintenance.' });
  const remplir = `let i = localStorage.length;
    for (let n = 1 << 20; n >= 4; n >>= 1) {
      const bloc = 'x'.repeat(n);
      try { for (;;) localStorage.setItem('remplissage-' + i++, bloc); } catch (e) { /* full at this size */ }
    }`;
  await s.executer(`${remplir} return null;`);
  const horsLigne = await cocher(s, remplir);
  await s.attendreQue("!document.getElementById('marqueLocale').hidden");
  const stockee = await s.executer("return JSON.parse(localStorage.getItem('living-dex-progress'));");
  // The page may free a few bytes between the fill and the tick: the copy then fits, and there
  // is no full storage to test in this run.
  if (stockee.caught.includes(horsLigne)) {
    t.skip('the storage still took the copy');
    return;
  }
  await fermee(s, maison);

  // The next start, the storage still full and the service back: the tick is shown, and sent.
  await service.sur('POST', '/api/dex', 200, { profilId: 3, captures: 2, shiny: 0 });
  const depuis = (await service.requetes()).length;
  s = await ouvrir(banc);
  assert.ok(await s.executer(`return caughtSet.has(${JSON.stringify(horsLigne)});`));
  const repris = await envoiAvec(service, depuis, [premiere, horsLigne]);
  await s.attendreQue("document.getElementById('marqueLocale').hidden");
  assert.equal(await s.executer(`return ${question};`), false);
  await service.sur('GET', '/api/dex', 200, repris);
  await fermee(s, maison);

  // Once more: the storage's copy is the stale one, the core's holds what the service holds.
  const encore = (await service.requetes()).length;
  s = await ouvrir(banc);
  assert.ok(await s.executer(`return caughtSet.has(${JSON.stringify(horsLigne)}) && caughtSet.has(${JSON.stringify(premiere)});`));
  await s.attendreQue("document.getElementById('marqueLocale').hidden");
  assert.equal(await s.executer(`return ${question};`), false);
  const vides = (await service.requetes()).slice(encore).filter((r) => r.methode === 'POST')
    .filter((r) => JSON.parse(r.corps).captures.length < 2);
  assert.deepEqual(vides, [], 'nothing smaller than the online save is sent');
});
