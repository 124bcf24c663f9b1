'use strict';
// A new trainer's first start in the real window: the two questions, then the chosen game's Pokédex.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { Banc, poserSession } = require('./webdriver');
const { PROGRAMME_NAVIGATEUR } = require('./faux_service');

// A click of the driver on the element, as the player's pointer would.
test('premier lancement : deux questions, puis le Pokédex du jeu choisi', async (t) => {
  const banc = await Banc.monter(t);
  const { maison, service } = banc;
  const aventure = { id: 3, nom: 'Mon aventure', public: false, par_defaut: true, captures: 0, shiny: 0, mode: 'capture' };
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912', avatar: null } });
  await service.sur('GET', '/api/profils', 200, { profils: [aventure] });
  await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  await service.sur('PATCH', '/api/profils/3', 200, { mode: 'vu' });
  const env = { BROWSER: PROGRAMME_NAVIGATEUR, FAUX_NAVIGATEUR_JOURNAL: path.join(maison.racine, 'navigateur.jsonl') };

  // The sign-in; the adventures open at the next start, with the session kept.
  let s = await banc.ouvrir(env);
  await s.attendreQue("document.getElementById('authOverlay').style.display === 'flex'");
  await s.cliquer('#authConnexion');
  await s.attendreQue("document.getElementById('playerNameText').textContent === 'Sacha'");
  await s.fermer();
  await maison.attendreFin();

  s = await banc.ouvrir(env);
  await s.attendreQue("document.getElementById('departOverlay').style.display === 'flex'");
  assert.equal(await s.executer("return document.getElementById('departTitre').textContent;"), 'À quoi tu joues en ce moment ?');
  await s.attendreQue("document.activeElement === document.getElementById('departPasser')");
  await s.cliquer('.depart-jeu[title="Pokémon Rouge / Bleu"]');
  assert.equal(await s.executer("return document.getElementById('departTitre').textContent;"), 'Tu comptes quoi, au juste ?');
  await s.cliquer('.depart-mode[data-mode="vu"]');

  // The chosen game's Pokédex, and the welcome once its lists are in.
  await s.attendreQue("document.getElementById('confirmOverlay').style.display === 'flex'");
  assert.equal(await s.executer("return document.getElementById('departOverlay').style.display;"), 'none');
  assert.equal(await s.executer('return currentPage;'), 'dex');
  assert.equal(await s.executer('return currentTab;'), 'rby');
  assert.deepEqual(await s.executer("return [...document.querySelectorAll('.page.active')].map((p) => p.id);"), ['page-dex']);
  assert.equal(await s.executer("return document.getElementById('confirmTitre').textContent;"), 'Voilà Pokémon Rouge / Bleu');
  const resume = await s.executer(
    "return [...document.querySelectorAll('#confirmCorps .confirm-resume-ligne')].map((l) => l.textContent);");
  assert.equal(resume[0], 'Vus ce que tu comptes');
  assert.match(resume[1], /^\d+ à cocher$/);
  // The game's own list, not the HOME collection counted before it opened.
  assert.equal(Number.parseInt(resume[1], 10), await s.executer('return scopeEntries.length;'));
  assert.ok(Number.parseInt(resume[1], 10) < (await s.executer('return poolHome().length;')));
  assert.equal(await s.executer('return profilCourant.mode;'), 'vu');
  assert.deepEqual(await s.executer(`return JSON.parse(localStorage.getItem('curioledger-depart-fait'));`), ['Sacha']);

  const modification = (await service.requetes()).find((r) => r.methode === 'PATCH');
  assert.equal(modification.cible, '/api/profils/3');
  assert.deepEqual(JSON.parse(modification.corps), { mode: 'vu' });
  await s.cliquer('#confirmValider');
  assert.equal(await s.executer("return document.getElementById('confirmOverlay').style.display;"), 'none');
});

test('un mode que le service refuse : l’accueil dit qu’il n’est pas enregistré et le mode en place, puis le réessai l’enregistre', async (t) => {
  const banc = await Banc.monter(t);
  const { maison, service } = banc;
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912', avatar: null } });
  await service.sur('GET', '/api/profils', 200, { profils: [{ id: 3, nom: 'Mon aventure', par_defaut: true, captures: 0, shiny: 0, mode: 'capture' }] });
  await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  await service.sur('PATCH', '/api/profils/3', 503, { erreur: 'Service en maintenance.' });
  poserSession(maison, 'jeton-e2e', 'Sacha');
  const s = await banc.ouvrir();
  await s.attendreQue("document.getElementById('departOverlay').style.display === 'flex'");
  await s.cliquer('.depart-aucun');
  await s.cliquer('.depart-mode[data-mode="vu"]');
  await s.attendreQue("document.getElementById('confirmOverlay').style.display === 'flex'");
  const lu = () => s.executer(`return [document.getElementById('confirmEyebrow').className,
    ...[...document.querySelectorAll('#confirmCorps .confirm-resume-ligne, #confirmCorps li')].map((l) => l.textContent),
    document.getElementById('confirmValider').textContent, profilCourant.mode];`);
  const refus = await lu();
  assert.equal(refus[0], 'modal-eyebrow');
  assert.equal(refus[1], 'Pokédex ce que tu comptes');
  assert.match(refus[3], /^« Vus » : /);
  assert.deepEqual(refus.slice(4), ['Réessayer', 'capture']);
  await service.sur('PATCH', '/api/profils/3', 200, { mode: 'vu' });
  await s.cliquer('#confirmValider');
  await s.attendreQue("document.getElementById('confirmValider').textContent === 'Compris'");
  const fait = await lu();
  assert.deepEqual([fait[0], fait[1], fait.at(-1)], ['modal-eyebrow succes', 'Vus ce que tu comptes', 'vu']);
});
