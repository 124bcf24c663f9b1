'use strict';
// The online save is never replaced by less than it holds: not by an odd answer to its read, not by
// a late answer after a change of adventure, not by a sign-out made before the service had the tick.
const test = require('node:test');
const assert = require('node:assert/strict');
const { Banc, poserSession, ouvrirAventure } = require('./webdriver');
const { PROGRAMME_NAVIGATEUR } = require('./faux_service');

const PRINCIPALE = { id: 3, nom: 'Principale', public: false, par_defaut: true, captures: 3, shiny: 0, mode: 'capture' };
const CHASSE = { id: 4, nom: 'Chasse', public: false, par_defaut: false, captures: 0, shiny: 0, mode: 'capture' };
const SACHA = { pseudo: 'Sacha', discordId: '80351110224678912' };

// A save as the program writes it, holding these ticks of the HOME collection.
function sauvegarde(slugs, exportedAt = '2026-01-10T10:00:00.000Z', plus = {}) {
  return {
    version: 1, player: 'Sacha', exportedAt, dex: { national: { caught: slugs, shiny: [] } }, captures: slugs, shiny: [],
    chasses: [], chassesFinies: [], objectifs: [], detailsCapture: {}, defis: [], recherches: [], ...plus,
  };
}


const ENVOI = (r) => r.methode === 'POST' && r.cible.startsWith('/api/dex');
const LECTURE = (r) => r.methode === 'GET' && r.cible.startsWith('/api/dex');

const dialogue = "document.getElementById('confirmOverlay').style.display === 'flex'"
  + " && document.getElementById('confirmTitre').textContent";

// A home with Sacha's session and a service that keeps the saves it is sent (`reglage`; its `delai_ms`
// holds each of its answers on the saves): its windows opened one after the other, all of it closed
// after the test. `connecte`: the start finds the session and opens the default adventure.
async function preparer(t, reglage = {}) {
  const banc = await Banc.monter(t);
  const { maison, service } = banc;
  poserSession(maison, 'jeton-e2e', 'Sacha');
  await service.sur('GET', '/api/moi', 200, { dresseur: SACHA });
  await service.sur('GET', '/api/profils', 200, { profils: [PRINCIPALE, CHASSE] });
  await service.garderLesSauvegardes({ defaut: 3, ...reglage });
  let fenetre = null;
  return {
    service,
    async ouvrir(connecte = true) {
      fenetre = await banc.ouvrir({ BROWSER: PROGRAMME_NAVIGATEUR });
      await fenetre.attendreQue(`allEntries.length > 0 && ${connecte ? 'profilCourant && profilCourant.id === 3'
        : "document.getElementById('authOverlay').style.display === 'flex'"}`);
      return fenetre;
    },
    async fermer() {
      await fenetre.fermer();
      await maison.attendreFin();
    },
  };
}

// Ticks the first card of the HOME collection not ticked yet, as a click does.
async function cocher(s) {
  await s.executer("if (currentTab !== 'national') showPage('national'); return null;");
  await s.attendreQue("document.querySelector('#list .card:not(.is-owned) .chip-check')");
  return s.executer(`const avant = new Set(caughtSet);
    document.querySelector('#list .card:not(.is-owned) .chip-check').click();
    return [...caughtSet].find((slug) => !avant.has(slug));`);
}

const coches = (s) => s.executer('return [...allProgress.national.caught].sort();');

// Each save sent holds at least what the service held when it left: [row, what was held, what left].
async function envoisPlusPetits(service, depuis, tenue) {
  const fautes = [];
  let enLigne = new Set(tenue);
  for (const r of (await service.requetes()).slice(depuis).filter(ENVOI)) {
    const envoi = JSON.parse(r.corps);
    const manque = [...enLigne].filter((slug) => !envoi.captures.includes(slug));
    if (manque.length > 0) fautes.push({ cible: r.cible, manque: manque.length, envoyees: envoi.captures.length });
    enLigne = new Set(envoi.captures);
  }
  return fautes;
}

test('une lecture du dex qui ne tient pas de collection laisse la copie affichée et rien ne part', async (t) => {
  const reference = ['bulbasaur', 'ivysaur', 'venusaur'];
  const ici = await preparer(t, { saves: { 3: sauvegarde(reference) } });
  const { service } = ici;
  let s;

  // The first start reads the online save, and the local copy holds it since.
  s = await ici.ouvrir();
  await s.attendreQue(`${JSON.stringify(reference)}.every((slug) => caughtSet.has(slug))`);
  const slugs = await s.executer('return allEntries.map((e) => e.name);');
  const cles = await s.executer('return DEX_KEYS;');
  await ici.fermer();

  // A save of every entry of every dex with a capture sheet each, some megabytes.
  const grande = sauvegarde(slugs, '2026-01-11T10:00:00.000Z', {
    dex: Object.fromEntries(cles.map((cle) => [cle, { caught: slugs, shiny: slugs.slice(0, 500) }])),
    detailsCapture: { national: Object.fromEntries(slugs.map((slug) => [slug, { lieu: 'Route 1', notes: 'x'.repeat(2000) }])) },
  });
  const miroir = async () => service.sur('GET', '/api/dex-miroir', 200, (await service.sauvegardes())['3']);
  const HTML = { type: 'text/html; charset=utf-8' };
  // [answer, the reply, what is scripted before, whether the read holds a save]
  const lignes = [
    ['{}', [200, {}]],
    ['{"dex":{}}', [200, { dex: {} }]],
    ['{"dex":null}', [200, { dex: null }]],
    ['{"dex":[]}', [200, { dex: [] }]],
    ['{"dex":{"captures":null}}', [200, { dex: { captures: null } }]],
    ['[]', [200, []]],
    ['un corps coupé', [200, JSON.stringify(sauvegarde(reference)), { mode: 'tronquee' }]],
    ['du HTML en 200', [200, '<!doctype html><title>Portail</title><p>Connecte-toi au Wi-Fi</p>', HTML]],
    ['des captures d’un autre type', [200, sauvegarde(reference, undefined, { captures: { 0: 'bulbasaur' } })]],
    ['des coches qui ne sont pas des listes', [200, sauvegarde([], undefined, { dex: { national: { caught: 'bulbasaur' } } })]],
    ['une redirection vers un portail', [302, '', { type: null, en_tetes: { Location: '/portail' } }],
      () => service.sur('GET', '/portail', 200, '<!doctype html><title>Portail</title>', HTML)],
    // Followed to https only: the save at the fake's http address is not read.
    ['une redirection vers la sauvegarde', [302, '', { type: null, en_tetes: { Location: '/api/dex-miroir' } }], miroir],
    ['la sauvegarde tenue', null, null, true],
    ['une très grande sauvegarde', null, () => service.garderLesSauvegardes({ saves: { 3: grande } }), true],
  ];

  const depuis = (await service.requetes()).length;
  let montrees = [...reference];
  for (const [quoi, reponse, avant, lue] of lignes) {
    if (avant) await avant();
    if (reponse) await service.sur('GET', '/api/dex', ...reponse);
    else await service.sans('GET', '/api/dex');
    const lectures = (await service.requetes()).filter(LECTURE).length;
    s = await ici.ouvrir();
    if (lue) {
      const attendues = quoi === 'une très grande sauvegarde' ? slugs : montrees;
      await s.attendreQue(`caughtSet.size === ${attendues.length}`);
      assert.deepEqual(await coches(s), [...attendues].sort(), quoi);
      assert.equal(await s.executer(`return ${dialogue};`), false, quoi);
      montrees = attendues;
    } else {
      // Said once; what this computer holds stays shown, the adventure open.
      await s.attendreQue(`(${dialogue}) === 'Aventure non chargée'`);
      assert.ok((await service.requetes()).filter(LECTURE).length > lectures, quoi);
      assert.deepEqual(await coches(s), [...montrees].sort(), quoi);
      await s.executer("document.getElementById('confirmValider').click(); return null;");
    }
    if (quoi !== 'une très grande sauvegarde') {
      // A tick: sent once the read holds a save, else kept here and marked so.
      montrees.push(await cocher(s));
      await s.attendreQue(lue ? `JSON.parse(localStorage.getItem('living-dex-progress')).enAttente === false
          && JSON.parse(localStorage.getItem('living-dex-progress')).caught.length === ${montrees.length}`
        : "document.getElementById('marqueLocale').textContent === 'Non envoyé' && !document.getElementById('marqueLocale').hidden");
    }
    await ici.fermer();
  }
  assert.deepEqual(await envoisPlusPetits(service, depuis, reference), []);
  // The ticks kept while the reads failed reached the service with the first read that held a save.
  const tenue = (await service.sauvegardes())['3'];
  assert.equal(tenue.captures.length, slugs.length);
});

// Waits until the service has received what `trouver` picks among its requests since `depuis`.
async function recue(service, depuis, trouver, quoi) {
  for (let i = 0; i < 300; i += 1) {
    const r = (await service.requetes()).slice(depuis).find(trouver);
    if (r) return r;
    await new Promise((f) => setTimeout(f, 100));
  }
  throw new Error(`${quoi} jamais reçu par le faux service`);
}

// The adventure read and nothing left on its way: the local copy is its, and acknowledged.
const aucunEnvoiEnCours = (id) => `JSON.parse(localStorage.getItem('living-dex-progress')).profil === ${id}
  && !JSON.parse(localStorage.getItem('living-dex-progress')).enAttente && document.getElementById('marqueLocale').hidden`;

test('un service lent : la réponse tardive d’une aventure quittée ne la rouvre pas, ni A→B ni A→B→A', async (t) => {
  const ici = await preparer(t, { delai_ms: 2000, saves: { 3: sauvegarde(['pikachu']) } });
  const { service } = ici;
  let s;
  s = await ici.ouvrir();
  await s.attendreQue(`caughtSet.has('pikachu') && ${aucunEnvoiEnCours(3)}`);

  const attendus = { 3: ['pikachu'], 4: [] };
  // [the adventure ticked, then each opened while its save is on its way]
  for (const [depart, vers] of [[3, [4]], [4, [3]], [3, [4, 3]]]) {
    const depuis = (await service.requetes()).length;
    const coche = await cocher(s);
    attendus[depart].push(coche);
    await recue(service, depuis, (r) => ENVOI(r) && r.cible === `/api/dex?profil=${depart}`
      && JSON.parse(r.corps).captures.includes(coche), 'la sauvegarde');
    for (const id of vers) await ouvrirAventure(s, id === 3 ? 'Principale' : 'Chasse');
    const fin = vers.at(-1);
    await s.attendreQue(`profilCourant.id === ${fin} && caughtSet.size === ${attendus[fin].length} && ${aucunEnvoiEnCours(fin)}`);
    assert.deepEqual(await coches(s), [...attendus[fin]].sort());
    const apres = (await service.requetes()).length;
    attendus[fin].push(await cocher(s));
    await recue(service, apres, (r) => ENVOI(r) && JSON.parse(r.corps).captures.includes(attendus[fin].at(-1)), 'la coche');
    await s.attendreQue(`profilCourant.id === ${fin} && ${aucunEnvoiEnCours(fin)}`);
    const tenues = await service.sauvegardes();
    assert.deepEqual([tenues['3'].captures, tenues['4'] ? tenues['4'].captures : []], [attendus[3], attendus[4]], `${depart}→${vers}`);
    assert.equal(await s.executer('return profilCourant.id;'), fin);
  }
});

// Signed out from the account menu, as the user does, confirmed at once; resolves with the
// dialog's note once the sign-in window stands open again.
async function seDeconnecter(s) {
  await s.executer("document.getElementById('playerBadge').click(); document.getElementById('quitter').click(); return null;");
  await s.attendreQue(`(${dialogue}) === 'Te déconnecter ?'`);
  const note = await s.executer("return document.getElementById('confirmCorps').textContent;");
  await s.cliquer('#confirmValider');
  await s.attendreQue("document.getElementById('authOverlay').style.display === 'flex' && document.body.classList.contains('sans-compte')");
  return note;
}

async function seConnecter(s) {
  await s.cliquer('#authConnexion');
  await s.attendreQue("document.getElementById('playerNameText').textContent === 'Sacha' && !document.body.classList.contains('sans-compte')");
}

test('une déconnexion juste après une coche l’envoie d’abord, ou la garde et l’envoie à la connexion suivante', async (t) => {
  // A busy service: the tick's save is still on its way when the sign-out is confirmed.
  const ici = await preparer(t, { delai_ms: 2000, saves: { 3: sauvegarde(['pikachu']) } });
  const { service } = ici;
  let s;
  const depuis = (await service.requetes()).length;
  s = await ici.ouvrir();
  await s.attendreQue(`caughtSet.has('pikachu') && ${aucunEnvoiEnCours(3)}`);
  const attendues = ['pikachu'];
  // Signed out at once, then once the tick's save has left and waits for its answer.
  for (const enVol of [false, true]) {
    const avant = (await service.requetes()).length;
    attendues.push(await cocher(s));
    if (enVol) await recue(service, avant, (r) => ENVOI(r) && JSON.parse(r.corps).captures.includes(attendues.at(-1)), 'la coche');
    const note = await seDeconnecter(s);
    assert.match(note, /ne sont pas encore sur ton compte : ils partent avant la déconnexion/);
    assert.deepEqual((await service.sauvegardes())['3'].captures, attendues, 'sent before the session ended');
    assert.equal(await s.executer("return document.getElementById('authErreur').textContent;"), '');
    assert.equal(await s.executer('return caughtSet.size;'), 0);
    // The copy stays the last one the service acknowledged, never an emptied one.
    const copie = await s.executer("return JSON.parse(localStorage.getItem('living-dex-progress'));");
    assert.deepEqual([copie.caught, copie.enAttente], [attendues, false]);
    await seConnecter(s);
    await s.attendreQue(`caughtSet.size === ${attendues.length}`);
  }

  // Offline this time: the tick stays on this computer, and the window says so.
  await service.sur('POST', '/api/dex', 503, { erreur: 'Service en maintenance.' });
  attendues.push(await cocher(s));
  assert.match(await seDeconnecter(s), /cet ordinateur les garde et les enverra à ta prochaine connexion/);
  assert.match(await s.executer("return document.getElementById('authErreur').textContent;"), /cet ordinateur les garde/);
  const gardee = await s.executer("return JSON.parse(localStorage.getItem('living-dex-progress'));");
  assert.deepEqual([gardee.caught, gardee.enAttente], [attendues, true]);
  await ici.fermer();

  // The next start has no session: nothing leaves. The next sign-in sends the kept tick.
  await service.sans('POST', '/api/dex');
  s = await ici.ouvrir(false);
  await seConnecter(s);
  await s.attendreQue(`caughtSet.size === ${attendues.length} && ${aucunEnvoiEnCours(3)}`);
  assert.deepEqual((await service.sauvegardes())['3'].captures, attendues);
  assert.deepEqual(await coches(s), [...attendues].sort());
  assert.deepEqual(await envoisPlusPetits(service, depuis, ['pikachu']), []);
});
