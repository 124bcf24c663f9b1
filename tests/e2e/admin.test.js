'use strict';
// The Admin tab in the real window for the trainer who manages the server Pokédex's access
// list: reached and used with the keyboard alone, over the fake service's own list.
const test = require('node:test');
const assert = require('node:assert/strict');
const { attendre, capturer } = require('./webdriver');
const { ouvrirConnecte } = require('./parcours');

const ENTREE = '\uE007';
const ID = '123456789012345678';

test('le gestionnaire des accès ouvre un accès et le ferme au clavier', async (t) => {
  const { s, service } = await ouvrirConnecte(t, async (service) => {
    await service.sur('GET', '/api/pw/moi', 200, { lire: true, admin: true, gestionAcces: true });
  });
  await s.attendreQue("document.activeElement === document.getElementById('departPasser')");
  while (await s.executer("return document.getElementById('departOverlay').style.display === 'flex';")) {
    await s.envoyerTouches(await s.element('#departPasser'), ENTREE);
    await attendre(300);
  }
  await s.attendreQue("!document.querySelector('.page-tab[data-page=\"admin\"]').hidden");
  assert.equal(await s.executer("return document.querySelector('.page-tab[data-page=\"admin\"]').textContent;"), '🔑 Admin');

  await s.envoyerTouches(await s.element('.page-tab[data-page="admin"]'), ENTREE);
  await s.attendreQue("document.querySelector('#adminPwAcces .pw-acces-compte')");
  assert.equal(await s.executer("return document.querySelector('#adminPwAcces .pw-acces-compte').textContent;"),
    'Personne n’a encore l’accès. Toi seul vois ce Pokédex.');

  await s.envoyerTouches(await s.element('#adminPwAcces input[aria-label="Identifiant Discord"]'), ID);
  await s.envoyerTouches(await s.element('#adminPwAcces input[aria-label="Nom donné à cette personne"]'), `utilisateur 9${ENTREE}`);
  await s.attendreQue("document.querySelectorAll('#adminPwAcces .pw-acces-ligne').length === 1");
  const ligne = "document.querySelector('#adminPwAcces .pw-acces-ligne')";
  assert.equal(await s.executer(`return ${ligne}.querySelector('.pw-acces-id').textContent;`), `${ID} · jamais connecté`);

  await s.envoyerTouches(await s.element('#adminPwAcces .pw-acces-ligne [data-geste="basculer"]'), ENTREE);
  await s.attendreQue(`${ligne}.classList.contains('eteint')`);
  assert.equal(await s.executer("return document.activeElement.textContent;"), 'Rouvrir');
  await capturer(s, 'admin-acces');
  await s.executer('window.applyTheme(false); return null;');
  await capturer(s, 'admin-acces-clair');

  const envois = (await service.requetes()).filter((r) => r.cible.startsWith('/api/pw/acces') && r.methode !== 'GET');
  assert.deepEqual(envois.map((r) => [r.methode, r.cible, JSON.parse(r.corps)]), [
    ['POST', '/api/pw/acces', { discordId: ID, libelle: 'utilisateur 9' }],
    ['PATCH', '/api/pw/acces/1', { actif: false }],
  ]);
});
