'use strict';
// Long work in the real window: a change of adventure held by a save the service never answers
// shows what it waits for, and the keyboard alone gives it up with nothing lost.
const test = require('node:test');
const assert = require('node:assert/strict');
const { Banc, poserSession } = require('./webdriver');
const { brancherX, tabX, touchesX } = require('./touches-x');

const PRINCIPALE = { id: 3, nom: 'Principale', public: false, par_defaut: true, captures: 1, shiny: 0, mode: 'capture' };
const CHASSE = { id: 4, nom: 'Chasse', public: false, par_defaut: false, captures: 0, shiny: 0, mode: 'capture' };
const SAVE = { version: 1, player: 'Sacha', exportedAt: '2026-01-10T10:00:00.000Z', dex: { national: { caught: ['bulbasaur'], shiny: [] } },
  captures: ['bulbasaur'], shiny: [], chasses: [], chassesFinies: [], objectifs: [], detailsCapture: {}, defis: [], recherches: [] };

test('un changement d’aventure retenu par une sauvegarde muette se voit, et se quitte au clavier sans rien perdre', async (t) => {
  const banc = await Banc.monter(t);
  const { maison, service } = banc;
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
  await service.sur('GET', '/api/profils', 200, { profils: [PRINCIPALE, CHASSE] });
  await service.garderLesSauvegardes({ defaut: 3, saves: { 3: SAVE, 4: { ...SAVE, dex: { national: { caught: [], shiny: [] } }, captures: [] } } });
  // Every write is taken and never answered.
  await service.sur('POST', '/api/dex', 200, {}, { mode: 'silencieuse' });
  poserSession(maison, 'jeton-e2e', 'Sacha');
  const s = await banc.ouvrir();
  // Open once its save is read: Principale holds Bulbizarre.
  await s.attendreQue("allEntries.length > 0 && profilCourant && profilCourant.id === 3 && caughtSet.has('bulbasaur')");
  const coche = await s.executer(`showPage('national'); const avant = new Set(caughtSet);
    document.querySelector('#list .card:not(.is-owned) .chip-check').click();
    return [...caughtSet].find((slug) => !avant.has(slug));`);

  await s.executer('ouvrirProfilModal(); return null;');
  await s.attendreQue("document.getElementById('profilOverlay').style.display === 'flex'"
    + " && [...document.querySelectorAll('.profil-ouvrir')].some((b) => b.textContent.includes('Chasse'))");
  await s.executer("[...document.querySelectorAll('.profil-ouvrir')].find((b) => b.textContent.includes('Chasse')).click(); return null;");
  await s.attendreQue("!document.getElementById('attente').hidden");
  assert.deepEqual(await s.executer(`const a = document.getElementById('attente');
    return [a.parentNode.id, document.getElementById('attenteTexte').textContent, document.getElementById('attenteAbandon').textContent,
      document.getElementById('annonce').textContent];`),
  ['profilOverlay', 'Changement d’aventure : envoi des derniers changements de «\u00a0Principale\u00a0»…', 'Rester sur «\u00a0Principale\u00a0»',
    'Changement d’aventure : envoi des derniers changements de «\u00a0Principale\u00a0»…']);
  // Drawn inside the window, above the dialog (its bar moves: no still capture waits for it here).
  const [boite, fenetre] = await s.executer(`const r = document.getElementById('attente').getBoundingClientRect();
    return [[r.left, r.top, r.right, r.bottom], [innerWidth, innerHeight]];`);
  assert.ok(boite[0] >= 0 && boite[1] >= 0 && boite[2] <= fenetre[0] && boite[3] <= fenetre[1], JSON.stringify(boite));

  // From the keyboard alone: Tab reaches the way out inside the dialog, Enter takes it.
  await brancherX(s);
  let sur = '';
  const vus = [];
  for (let i = 0; i < 30 && sur !== 'attenteAbandon'; i += 1) {
    sur = await tabX(s, false, 'return document.activeElement.id || document.activeElement.className;');
    vus.push(sur);
  }
  assert.equal(sur, 'attenteAbandon', vus.join(' > '));
  touchesX('Return');
  await s.attendreQue("document.getElementById('attente').hidden");
  assert.deepEqual(await s.executer(`return [profilCourant.id, caughtSet.has(${JSON.stringify(coche)}),
    document.getElementById('profilOverlay').contains(document.activeElement)];`), [3, true, true]);
  // The tick is still this adventure's, kept here until the service answers.
  const copie = await s.executer("return JSON.parse(localStorage.getItem('living-dex-progress'));");
  assert.deepEqual([copie.profil, copie.caught.includes(coche), copie.enAttente], [3, true, true]);
});
