'use strict';
// What the accessibility check walks through: the pages of the navigation and the
// dialogs with what opens them, in a window signed in to the fake service.
const fs = require('node:fs');
const path = require('node:path');
const { Session, creerMaison, poserSession } = require('./webdriver');
const { FauxService } = require('./faux_service');

// [page, the tab of the navigation that leads there, the sub-tab under it]
const PAGES = [
  ['home', 'home'], ['jeux', 'jeux'], ['lieux', 'lieux'], ['dresseurs', 'dresseurs'], ['amis', 'amis'],
  ['messages', 'messages'], ['chasse', 'chasse'], ['cadeaux', 'cadeaux'], ['strategie', 'outils'],
  ['reproduction', 'outils', 'reproduction'], ['transferts', 'outils', 'transferts'],
  ['obtenir', 'outils', 'obtenir'], ['profil', 'profil'],
];

// Each dialog with its page and its opener, or the account menu's item that opens it.
const FENETRES = [
  { overlay: 'profilOverlay', menu: 'menuAventures' },
  { overlay: 'lexiqueOverlay', menu: 'lexiqueBtn' },
  { overlay: 'nouveautesOverlay', menu: 'nouveautesBtn' },
  { overlay: 'confirmOverlay', menu: 'menuReset' },
  { overlay: 'chasseOverlay', page: 'chasse', ouvrant: '#chasseNouvelle' },
  { overlay: 'calcOverlay', page: 'chasse', ouvrant: '#calcBtn' },
  { overlay: 'cadeauOverlay', page: 'cadeaux', ouvrant: '#cadeauxListe .cadeau-ligne' },
  { overlay: 'lienOverlay', page: 'national', ouvrant: '#partageBtn' },
  { overlay: 'previewOverlay', page: 'national', ouvrant: '#list .card .chip-check input[tabindex="0"]' },
];

const affichee = (id) => `document.getElementById(${JSON.stringify(id)}).style.display === 'flex'`;

// The window signed in as Sacha with one adventure; the first-run questions are left to the test. Closed and cleaned up after it.
// `scripter(service)` adds the test's own replies before the window asks anything.
async function ouvrirConnecte(t, scripter = async () => {}) {
  const maison = creerMaison();
  const service = await FauxService.demarrer();
  poserSession(maison, 'jeton-e2e', 'Sacha');
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
  const aventure = { id: 7, nom: 'Mon aventure', public: false, par_defaut: true, captures: 0, shiny: 0, mode: 'capture' };
  await service.sur('GET', '/api/profils', 200, { profils: [aventure] });
  await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  await service.sur('POST', '/api/dex', 200, { profilId: 7, captures: 1, shiny: 0 });
  await service.sur('GET', '/api/partages', 200, { partages: [] });
  await scripter(service);
  const s = await Session.ouvrir(maison, { HATCHERYDEN_API: service.origine });
  t.after(async () => {
    await s.fermer();
    await service.arreter();
    await maison.effacer();
  });
  await s.attendreQue("document.getElementById('playerNameText').textContent === 'Sacha'");
  return { s, service };
}

// The next frame drawn after what a gesture changed, its entry animations over (colours are read then).
async function apresRendu(s) {
  await s.promesse('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
  await s.attendreQue("document.getAnimations().every((a) => a.playState !== 'running')");
}

module.exports = { PAGES, FENETRES, affichee, ouvrirConnecte, apresRendu };
