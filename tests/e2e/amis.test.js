'use strict';
// The background poll through the real window: a followed trainer's capture raises one desktop
// bubble on the session bus's notification server, and the bell shows what was addressed to us.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { Banc, attendre, jusqua, poserSession } = require('./webdriver');
const { FauxNotifications } = require('./faux_service');

const PSEUDO = '<b>Zoé</b> & co';
const VEILLE = {
  amis: { annonces: [{ pseudo: PSEUDO, dex: 'rby', chromatique: false, combien: 1, noms: ['pikachu'] }], jusqua: 12 },
  notifications: {
    notifications: [{ id: 3, genre: 'message', titre: `${PSEUDO} t'a écrit`, detail: `<i>${PSEUDO}</i> : salut`,
      de: PSEUDO, quand: '2026-03-12T14:32:00', lu: false }],
    nonLues: 1,
  },
  messagesNonLus: 1,
};

function bullesAttendues(serveur, n) {
  return jusqua(`${n} bulles`, () => serveur.bulles().length >= n && serveur.bulles())
    .catch((e) => { throw new Error(`${e.message}, reçues : ${JSON.stringify(serveur.bulles())}`); });
}

test('une capture d’un ami suivi fait une bulle, et la cloche montre ce qui nous est adressé', async (t) => {
  const banc = await Banc.monter(t);
  const { maison, service } = banc;
  const notifications = banc.garder(await FauxNotifications.demarrer(path.join(maison.racine, 'bulles.jsonl')));
  poserSession(maison, 'jeton-e2e', 'Sacha');
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
  await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  await service.sur('GET', '/api/veille', 200, VEILLE);
  await service.sur('GET', '/api/notifications', 200, VEILLE.notifications);
  await service.sur('POST', '/api/notifications/lues', 200, { nonLues: 0 });
  const s = await banc.ouvrir();

  // The first cycle comes eight seconds after load: one bubble for the news, one for the bell.
  const bulles = await bullesAttendues(notifications, 2);
  await attendre(500);
  assert.deepEqual(notifications.bulles().map(({ titre, corps }) => ({ titre, corps })), [
    { titre: `${PSEUDO} a capturé Pikachu`, corps: 'sur Pokémon Rouge / Bleu' },
    // The server reads markup in the body: the pseudo's comes out as written; the summary is plain text.
    { titre: `${PSEUDO} t'a écrit`, corps: '&lt;i&gt;&lt;b&gt;Zoé&lt;/b&gt; &amp; co&lt;/i&gt; : salut' },
  ]);
  assert.equal(bulles[0].application, 'HatcheryDen');
  // The desktop matches each bubble to the program's menu entry.
  assert.deepEqual(bulles.map((b) => b.entree), ['fr.ardenvel.curioledger', 'fr.ardenvel.curioledger']);

  const vu = (await service.requetes()).filter((r) => r.methode === 'POST' && r.cible === '/api/amis/vu');
  assert.deepEqual(vu.map((r) => JSON.parse(r.corps)), [{ jusqua: 12 }]);
  assert.equal(await s.executer("return document.querySelector('.page-tab[data-page=\"amis\"]').dataset.combien;"), '1');
  assert.equal(await s.executer("return document.getElementById('clochePastille').textContent;"), '1');

  await s.executer("document.getElementById('clocheBtn').click(); return null;");
  await s.attendreQue("document.querySelector('#clocheListe .cloche-ligne.neuve')");
  assert.equal(await s.executer("return document.querySelector('#clocheListe .cloche-ligne-titre').textContent;"),
    `${PSEUDO} t'a écrit`);
  await s.attendreQue("document.getElementById('clochePastille').hidden");
  const lues = (await service.requetes()).filter((r) => r.cible === '/api/notifications/lues');
  assert.deepEqual(lues.map((r) => JSON.parse(r.corps)), [{ jusqua: 3 }]);
});
