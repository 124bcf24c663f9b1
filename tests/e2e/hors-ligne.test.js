'use strict';
// The service away, silent, or another trainer on the same computer: every tick made is kept from the
// first start on, shown at the next, and reaches its own trainer once the service answers.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { Banc, poserSession, jusqua, capturer } = require('./webdriver');
const { PROGRAMME_NAVIGATEUR } = require('./faux_service');

// Not empty, so that no first-run question comes over the grid.
const PRINCIPALE = { id: 3, nom: 'Principale', public: false, par_defaut: true, captures: 1, shiny: 0, mode: 'capture' };
const ONDINE_AVENTURE = { id: 9, nom: 'Azuria', public: false, par_defaut: true, captures: 1, shiny: 0, mode: 'capture' };
const SACHA = { pseudo: 'Sacha', discordId: '80351110224678912' };
const ONDINE = { pseudo: 'Ondine', discordId: '80351110224678999' };
const DOSSIER = ['appdata', 'fr.ardenvel.curioledger'];

const ENVOI = (r) => r.methode === 'POST' && r.cible.startsWith('/api/dex');
const dialogue = "document.getElementById('confirmOverlay').style.display === 'flex'"
  + " && document.getElementById('confirmTitre').textContent";

// A port nothing listens on: the service refuses every connection.
async function portFerme() {
  const serveur = net.createServer();
  await new Promise((r) => serveur.listen(0, '127.0.0.1', r));
  const { port } = serveur.address();
  await new Promise((r) => serveur.close(r));
  return port;
}

// One trainer's account on the fake service, which keeps the saves it is sent.
async function servir(service, dresseur, aventure) {
  await service.sur('GET', '/api/moi', 200, { dresseur });
  await service.sur('GET', '/api/profils', 200, { profils: [aventure] });
}

// A home and a service, the home's windows opened one after the other, everything closed after the test.
async function maisonDe(t) {
  const banc = await Banc.monter(t);
  const { maison, service } = banc;
  let fenetre = null;
  return {
    maison,
    service,
    async ouvrir(origine) {
      fenetre = await banc.ouvrir({ HATCHERYDEN_API: origine, BROWSER: PROGRAMME_NAVIGATEUR });
      await fenetre.attendreQue("allEntries.length > 0 && document.querySelector('#list .card')");
      return fenetre;
    },
    async fermer() {
      await fenetre.fermer();
      await maison.attendreFin();
    },
    copieDuCoeur() {
      const fichier = path.join(maison.racine, ...DOSSIER, 'copie-locale.json');
      return fs.existsSync(fichier) ? JSON.parse(fs.readFileSync(fichier, 'utf8')) : null;
    },
    misDeCote() {
      const dossier = path.join(maison.racine, ...DOSSIER, 'mis-de-cote');
      return fs.existsSync(dossier) ? fs.readdirSync(dossier).map((n) => JSON.parse(fs.readFileSync(path.join(dossier, n), 'utf8'))) : [];
    },
  };
}

// Ticks the first card of the HOME collection not ticked yet, as a click does; its slug.
async function cocher(s) {
  await s.executer("if (currentTab !== 'national') showPage('national'); return null;");
  await s.attendreQue("document.querySelector('#list .card:not(.is-owned) .chip-check')");
  const avant = await s.executer('return [...allProgress.national.caught];');
  await s.cliquer('#list .card:not(.is-owned) .chip-check');
  await s.attendreQue(`allProgress.national.caught.size === ${avant.length + 1}`);
  return s.executer(`const avant = new Set(${JSON.stringify(avant)});
    return [...allProgress.national.caught].find((slug) => !avant.has(slug));`);
}

const tient = (s, slugs) => s.attendreQue(`${JSON.stringify(slugs)}.every((slug) => allProgress.national.caught.has(slug))`);

// The first save received since `depuis` that holds every slug, to that adventure.
async function envoiAvec(service, depuis, slugs, profil) {
  const envoi = await jusqua(`une sauvegarde avec ${slugs.join(', ')}`, async () => (await service.requetes()).slice(depuis)
    .filter(ENVOI).find((r) => slugs.every((slug) => JSON.parse(r.corps).captures.includes(slug))));
  assert.match(envoi.cible, new RegExp(`profil=${profil}\\b`));
  return JSON.parse(envoi.corps);
}

test('premier départ hors ligne (503, puis connexion refusée) : les coches restent, reviennent, et partent chez leur dresseur', async (t) => {
  const ici = await maisonDe(t);
  const { service } = ici;
  poserSession(ici.maison, 'jeton-e2e', 'Sacha');
  for (const route of ['/api/moi', '/api/profils', '/api/dex']) await service.sur('GET', route, 503, { erreur: 'Service en maintenance.' });
  await service.sur('POST', '/api/dex', 503, { erreur: 'Service en maintenance.' });

  // A new computer, the service in maintenance: the header says offline, each tick is kept.
  let s = await ici.ouvrir(service.origine);
  await s.attendreQue("document.getElementById('marqueLocale').textContent === 'Hors ligne'");
  assert.equal(await s.executer("return document.getElementById('playerNameText').textContent;"), 'Sacha');
  const premiere = await cocher(s);
  const seconde = await cocher(s);
  await s.attendreQue(`JSON.parse(localStorage.getItem('living-dex-progress')).caught.includes(${JSON.stringify(seconde)})`);
  await capturer(s, 'hors-ligne-premier-depart');
  await ici.fermer();
  const gardee = ici.copieDuCoeur();
  assert.ok(gardee && gardee.enAttente, 'the core keeps the copy');
  assert.deepEqual([premiere, seconde].filter((slug) => gardee.caught.includes(slug)), [premiere, seconde]);

  // The next start, nothing listening: both are back, and one more is kept.
  s = await ici.ouvrir(`http://127.0.0.1:${await portFerme()}`);
  await tient(s, [premiere, seconde]);
  const troisieme = await cocher(s);
  await ici.fermer();
  assert.ok(ici.copieDuCoeur().caught.includes(troisieme));

  // The service back: all three reach Sacha's adventure, with nothing asked.
  for (const route of ['/api/moi', '/api/profils', '/api/dex']) await service.sans('GET', route);
  await service.sans('POST', '/api/dex');
  await servir(service, SACHA, PRINCIPALE);
  await service.garderLesSauvegardes({ defaut: 3 });
  const depuis = (await service.requetes()).length;
  s = await ici.ouvrir(service.origine);
  await tient(s, [premiere, seconde, troisieme]);
  await envoiAvec(service, depuis, [premiere, seconde, troisieme], 3);
  await s.attendreQue("document.getElementById('marqueLocale').hidden");
  assert.equal(await s.executer(`return ${dialogue};`), false);
  assert.deepEqual((await service.sauvegardes())['3'].captures.sort(), [premiere, seconde, troisieme].sort());
});

// Sacha signed in, his one adventure on a service that keeps its saves.
async function sachaEnLigne(t) {
  const ici = await maisonDe(t);
  const { service } = ici;
  poserSession(ici.maison, 'jeton-e2e', 'Sacha');
  await servir(service, SACHA, PRINCIPALE);
  await service.garderLesSauvegardes({ defaut: 3 });
  return { service, ici };
}

test('lecture du dex muette : la copie locale est dessinée et comptée, une coche faite pendant part ensuite', async (t) => {
  const { service, ici } = await sachaEnLigne(t);
  let s = await ici.ouvrir(service.origine);
  await s.attendreQue('profilCourant && profilCourant.id === 3');
  const premiere = await cocher(s);
  await envoiAvec(service, 0, [premiere], 3);
  await s.attendreQue("document.getElementById('marqueLocale').hidden");
  await ici.fermer();

  // The dex read now never answers: the start shows the local copy before the read ends (its
  // give-up opens "Aventure non chargée").
  await service.sur('GET', '/api/dex', 200, {}, { mode: 'silencieuse' });
  s = await ici.ouvrir(service.origine);
  await s.attendreQue(`allProgress.national.caught.has(${JSON.stringify(premiere)})
    && document.getElementById('caughtCount').textContent === '1'
    && document.querySelector('#list .card.is-owned') && !(${dialogue})`);
  assert.doesNotMatch(await s.executer("return document.getElementById('homeSummary').textContent;"), /Chargement/);
  await capturer(s, 'hors-ligne-lecture-muette');
  const seconde = await cocher(s);
  assert.equal(await s.executer(`return ${dialogue};`), false, 'the read still waits');
  await service.sans('GET', '/api/dex');
  // Once a read answers, the tick made meanwhile is sent with the first: nothing is lost.
  const depuis = 0;
  await envoiAvec(service, depuis, [premiere, seconde], 3);
  await tient(s, [premiere, seconde]);
});

async function seConnecter(s, pseudo) {
  await s.attendreQue("document.getElementById('authOverlay').style.display === 'flex'");
  await s.cliquer('#authConnexion');
  await s.attendreQue(`document.getElementById('playerNameText').textContent === ${JSON.stringify(pseudo)}`);
}

async function seDeconnecter(s) {
  await s.executer("document.getElementById('quitter').click(); return null;");
  await s.attendreQue(`${dialogue} === 'Te déconnecter ?'`);
  await s.cliquer('#confirmValider');
  await s.attendreQue("document.getElementById('authOverlay').style.display === 'flex'");
}

test('les changements gardés à la déconnexion de Sacha reviennent à sa connexion suivante, après Ondine et des redémarrages', async (t) => {
  const { service, ici } = await sachaEnLigne(t);
  let s = await ici.ouvrir(service.origine);
  await s.attendreQue('profilCourant && profilCourant.id === 3');
  const envoyee = await cocher(s);
  await envoiAvec(service, 0, [envoyee], 3);

  // The service refuses the save: the tick waits, and the sign-out says it keeps it.
  await service.sur('POST', '/api/dex', 503, { erreur: 'Service en maintenance.' });
  const gardee = await cocher(s);
  await seDeconnecter(s);
  assert.match(await s.executer("return document.getElementById('authErreur').textContent;"), /ils partiront à ta prochaine connexion/);
  await service.sans('POST', '/api/dex');

  // Ondine signs in here: Sacha's tick is set aside, none of it reaches her adventure.
  await servir(service, ONDINE, ONDINE_AVENTURE);
  await seConnecter(s, 'Ondine');
  await jusqua('les changements de Sacha mis de côté', () => ici.misDeCote().length > 0);
  await ici.fermer();
  assert.deepEqual(ici.misDeCote().map((f) => f.aventures[0].dex.player), ['Sacha']);
  s = await ici.ouvrir(service.origine);
  await s.attendreQue('profilCourant && profilCourant.id === 9');
  await seDeconnecter(s);
  await ici.fermer();
  for (const r of (await service.requetes()).filter(ENVOI)) {
    if (/profil=9\b/.test(r.cible)) assert.ok(!JSON.parse(r.corps).captures.includes(gardee), 'rien de Sacha chez Ondine');
  }

  // After a restart, Sacha signs in again: his tick comes back, is sent, and he is told.
  await servir(service, SACHA, PRINCIPALE);
  const depuis = (await service.requetes()).length;
  s = await ici.ouvrir(service.origine);
  await seConnecter(s, 'Sacha');
  await envoiAvec(service, depuis, [envoyee, gardee], 3);
  await tient(s, [envoyee, gardee]);
  await s.attendreQue(`${dialogue} === 'Tes changements gardés sur cet ordinateur sont revenus'`);
  assert.deepEqual(await s.executer(`return [...document.querySelectorAll('#confirmOverlay .confirm-resume-ligne')]
    .map((l) => l.textContent);`), ['1 capture dans « Principale »']);
  await capturer(s, 'changements-revenus');
  assert.deepEqual(ici.misDeCote(), []);
  assert.deepEqual((await service.sauvegardes())['3'].captures.sort(), [envoyee, gardee].sort());
});
