'use strict';
// From the dex page, a comparison with another trainer of the fake service in the real window:
// badges, the bar, the mutual-help window driven with the keyboard alone, then quitting.
const test = require('node:test');
const assert = require('node:assert/strict');
const { capturer } = require('./webdriver');
const { ouvrirConnecte } = require('./parcours');

const AVENTURE = { id: 3, nom: 'Principale', public: true, par_defaut: true, captures: 2, shiny: 0, mode: 'capture' };
const MIEN = { dex: { national: { caught: ['bulbasaur', 'pikachu'], shiny: [] } } };
const SIEN = {
  dex: { captures: ['pikachu'], dex: { rby: { caught: ['charmander', 'squirtle'], shiny: ['pikachu'] } } },
  profil: { nom: 'Kanto', mode: 'vu', niveau_formes: 3 },
};
const TAB = '\uE004';
const ENTREE = '\uE007';
const ECHAP = '\uE00C';

// A key sent to whatever holds the focus.
async function touche(s, texte) {
  const actif = await s.executer('return document.activeElement;');
  await s.envoyerTouches(Object.values(actif)[0], texte);
}

const focusSur = (id) => `document.activeElement === document.getElementById(${JSON.stringify(id)})`;

test('comparer son Pokédex avec celui d’un autre dresseur depuis la page du Pokédex', async (t) => {
  const { s } = await ouvrirConnecte(t, async (service) => {
    await service.sur('GET', '/api/dresseurs', 200, {
      dresseurs: [{ pseudo: 'Ondine', discord_id: null, avatar: null, profil: 'Kanto', captures: 3, shiny: 1 }],
    });
    await service.sur('GET', '/api/dex/Ondine', 200, SIEN);
  }, { aventure: AVENTURE, dex: MIEN });
  await s.attendreQue("profilCourant && profilCourant.id === 3 && caughtSet.has('pikachu') && allEntries.length > 0");

  await s.executer("showPage('national'); document.getElementById('importCodeBtn').focus(); return null;");
  await touche(s, ENTREE);
  await s.attendreQue(`document.querySelector('#comparerListe .comparer-choix') && ${focusSur('comparerQ')}`);
  await touche(s, TAB);
  await s.attendreQue("document.activeElement === document.querySelector('#comparerListe .comparer-choix')");
  await touche(s, ENTREE);
  await s.attendreQue("!document.getElementById('compareBar').hidden");

  const total = await s.executer("return scopeEntries.length.toLocaleString('fr-FR');");
  assert.equal(await s.executer("return document.getElementById('compareLabel').firstChild.textContent;"), 'Ondine · Kanto');
  assert.match(await s.executer("return document.getElementById('compareLabel').textContent;"), new RegExp(
    `^Ondine · Kanto : 3 / ${total} \u00a0·\u00a0 il a 2 que tu n'as pas \u00a0·\u00a0 tu as 1 qu'il n'a pas \u00a0·\u00a0 1 en commun`
    + 'Vos deux dex ne comptent pas la même chose : Vus contre Pokédex\\.$'));
  await s.executer("const q = document.getElementById('search'); q.value = 'pikachu'; q.dispatchEvent(new Event('input')); return null;");
  await s.attendreQue("currentFiltered[0] && currentFiltered[0].name === 'pikachu'");
  assert.equal(await s.executer("return document.querySelector('#list .card .card-compare').textContent;"), 'Vous deux');
  await capturer(s, 'comparaison-barre');

  // The mutual-help window, with the keyboard alone.
  await s.executer("document.getElementById('echangeBtn').focus(); return null;");
  await touche(s, ENTREE);
  await s.attendreQue(focusSur('echangeFermer'));
  assert.deepEqual(await s.executer(`return ['echangeMoi', 'echangeLui'].map((id) => [...document.getElementById(id)
    .querySelectorAll('.echange-nom')].map((n) => n.textContent));`), [['Bulbizarre'], ['Salamèche', 'Carapuce']]);
  await touche(s, TAB);
  await s.attendreQue(focusSur('echangeQ'));
  await touche(s, TAB);
  await s.attendreQue("document.activeElement === document.querySelector('#echangeMoi .echange-ligne')");
  await touche(s, ENTREE);
  await s.attendreQue("document.getElementById('trocDonne').textContent === 'Bulbizarre'");
  await capturer(s, 'comparaison-entraide');
  await s.executer('window.applyTheme(false); return null;');
  await capturer(s, 'comparaison-entraide-clair');
  await touche(s, ECHAP);
  await s.attendreQue(`document.getElementById('echangeOverlay').style.display === 'none' && ${focusSur('echangeBtn')}`);
  await capturer(s, 'comparaison-barre-clair');

  await s.executer("document.getElementById('compareQuit').focus(); return null;");
  await touche(s, ENTREE);
  await s.attendreQue("document.getElementById('compareBar').hidden && !document.querySelector('#list .card-compare')");
  assert.equal(await s.executer("return document.querySelector('#filter option[value=\"ami-oui-moi-non\"]');"), null);
});
