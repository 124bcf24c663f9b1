'use strict';
// Signing in through the real window against the fake service, then one tick that reaches the service.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { Banc, jusqua } = require('./webdriver');
const { PROGRAMME_NAVIGATEUR } = require('./faux_service');

function attendreRequete(service, trouver) {
  return jusqua('la requête reçue par le faux service', async () => (await service.requetes()).find(trouver));
}

test('connexion par le navigateur, une capture cochée, et la sauvegarde arrive au service', async (t) => {
  const banc = await Banc.monter(t);
  const { maison, service } = banc;
  const journalNavigateur = path.join(maison.racine, 'navigateur.jsonl');
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912', avatar: null } });
  await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  // The first save names the adventure, which the share window needs.
  await service.sur('POST', '/api/dex', 200, { profilId: 7, captures: 1, shiny: 0 });
  await service.sur('POST', '/api/partages', 200, { code: 'ab12cd', lisible: 'AB12-CD' });
  await service.sur('GET', '/api/partages', 200, { partages: [] });
  const s = await banc.ouvrir({ BROWSER: PROGRAMME_NAVIGATEUR, FAUX_NAVIGATEUR_JOURNAL: journalNavigateur });

  // No session yet: the sign-in window stands open, the writing controls dimmed.
  await s.attendreQue("document.getElementById('authOverlay').style.display === 'flex'");
  assert.equal(await s.executer("return document.body.classList.contains('sans-compte');"), true);
  assert.equal(await s.executer("return document.getElementById('btnConnexion').hidden;"), false);

  await s.cliquer('#authConnexion');
  await s.attendreQue("document.getElementById('playerNameText').textContent === 'Sacha'");
  assert.equal(await s.executer("return document.getElementById('authOverlay').style.display;"), 'none');
  assert.equal(await s.executer("return document.getElementById('compteMenu').hidden;"), false);
  assert.equal(await s.executer("return document.body.classList.contains('sans-compte');"), false);
  // Offline the Discord picture fails at once and the drawn default takes its place.
  assert.equal(await s.executer("return avatarDiscord('80351110224678912', null, 64);"),
    'https://cdn.discordapp.com/embed/avatars/5.png');
  assert.ok(await s.executer(`return [avatarDiscord('80351110224678912', null, 64), avatarDiscord(null)]
    .includes(document.getElementById('avatar').getAttribute('src'));`));

  const ouvertes = fs.readFileSync(journalNavigateur, 'utf8').trim().split('\n').map((l) => JSON.parse(l).arguments[0]);
  assert.equal(ouvertes.length, 1);
  assert.ok(ouvertes[0].startsWith(`${service.origine}/auth/discord?`), ouvertes[0]);
  const session = path.join(maison.env.APPDATA, 'fr.ardenvel.curioledger', 'session.json');
  assert.equal(fs.statSync(session).mode & 0o777, 0o600);

  // One tick on the first card of the HOME collection's grid.
  await s.executer("showPage('national'); return null;");
  await s.attendreQue("document.querySelector('#list .card .chip-check')");
  await s.cliquer('#list .card .chip-check');
  await s.attendreQue('caughtSet.size === 1');
  const coche = await s.executer('return [...caughtSet][0];');
  const ecriture = await attendreRequete(service, (r) => r.methode === 'POST' && r.cible.startsWith('/api/dex'));
  assert.equal(ecriture.en_tetes.authorization, 'Bearer jeton-du-faux-service');
  const corps = JSON.parse(ecriture.corps);
  assert.equal(corps.version, 1);
  assert.equal(corps.player, 'Sacha');
  assert.deepEqual(corps.dex.national.caught, [coche]);
  assert.deepEqual(corps.captures, [coche]);

  // A page link opened by window.open on a click (as the share window's "Ouvrir ce Pokédex"
  // does) reaches the player's browser, once; any other address goes nowhere.
  await s.executer(`
    const b = document.createElement('button');
    b.id = 'essaiOuvrir';
    b.textContent = 'Ouvrir';
    b.addEventListener('click', () => {
      window.open('http://127.0.0.1:9/pas-ceci', '_blank', 'noopener');
      window.open('https://hatcheryden.fr/p/ab12cd', '_blank', 'noopener');
    });
    document.body.prepend(b);
    return null;`);
  await s.cliquer('#essaiOuvrir');
  const lignes = () => fs.readFileSync(journalNavigateur, 'utf8').trim().split('\n');
  await jusqua('l’adresse donnée au navigateur', () => lignes().length >= 2);
  await new Promise((r) => setTimeout(r, 500));
  assert.deepEqual(lignes().slice(1).map((l) => JSON.parse(l).arguments[0]), ['https://hatcheryden.fr/p/ab12cd']);

  // The share window of the open adventure: its "Ouvrir ce Pokédex" reaches the browser too.
  await s.attendreQue('profilCourant && profilCourant.id === 7');
  await s.cliquer('#partageBtn');
  await s.attendreQue("document.getElementById('lienCode').textContent === 'AB12-CD'");
  await s.cliquer('#lienOuvrir');
  await jusqua('la seconde adresse donnée au navigateur', () => lignes().length >= 3);
  assert.deepEqual(lignes().slice(2).map((l) => JSON.parse(l).arguments[0]), ['https://hatcheryden.fr/p/ab12cd']);
});
