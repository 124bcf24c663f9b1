'use strict';
// A photo dropped on a conversation in the real window: the page keeps WebKit from opening the
// file, redraws and uploads it, and the other trainer finds it in the conversation on the fake.
const test = require('node:test');
const assert = require('node:assert/strict');
const { Banc, poserSession, capturer, attendre } = require('./webdriver');

// A 2 × 2 PNG, red, green, blue and white.
const PNG = 'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEklEQVR4nGP4z8DAAMIM/4EAAB/uBfsL2WiLAAAAAElFTkSuQmCC';

test('une photo déposée dans une conversation arrive chez l’autre dresseur', async (t) => {
  const banc = await Banc.monter(t);
  const { maison, service } = banc;
  poserSession(maison, 'jeton-e2e', 'Sacha');
  await service.dresseur('jeton-e2e', 'Sacha');
  await service.dresseur('jeton-ondine', 'Ondine');
  const aventure = { id: 3, nom: 'Shiny', public: true, par_defaut: true, captures: 0, shiny: 0, mode: 'capture' };
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
  await service.sur('GET', '/api/profils', 200, { profils: [aventure] });
  await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  await service.sur('GET', '/api/amis', 200, { amis: [{ pseudo: 'Ondine', discord_id: null, avatar: null }] });
  const s = await banc.ouvrir();
  await s.attendreQue('typeof profilCourant !== "undefined" && profilCourant && profilCourant.id === 3');
  // The first-run questions, passed with the keyboard.
  await s.attendreQue("document.activeElement === document.getElementById('departPasser')");
  while (await s.executer("return document.getElementById('departOverlay').style.display === 'flex';")) {
    await s.envoyerTouches(await s.element('#departPasser'), '\uE007');
    await attendre(300);
  }

  await s.executer("document.querySelector('.page-tab[data-page=\"messages\"]').click(); return null;");
  await s.attendreQue("document.querySelector('#msgPropositions button')");
  await s.executer("document.querySelector('#msgPropositions button').click(); return null;");
  await s.attendreQue("document.activeElement === document.getElementById('msgTexte')");
  assert.equal(await s.executer("return document.getElementById('msgTitre').textContent;"), 'Ondine');

  // WebDriver cannot drag a file from the desktop: the drop event carries one as WebKit makes it.
  const annule = await s.executer(`
    const octets = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
    const donnees = new DataTransfer();
    donnees.items.add(new File([octets], 'capture.png', { type: 'image/png' }));
    const fil = document.getElementById('msgFil');
    fil.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: donnees }));
    const depose = document.querySelector('.msg-vue').classList.contains('depose');
    const passe = fil.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: donnees }));
    return { depose, annule: !passe };`, PNG);
  assert.deepEqual(annule, { depose: true, annule: true });
  await s.attendreQue("!document.getElementById('msgJointePhoto').hidden");
  assert.equal(await s.executer("return document.getElementById('msgJointePhotoNom').textContent;"), 'capture.png');

  // Typed and sent from the keyboard alone.
  await s.envoyerTouches(await s.element('#msgTexte'), 'Regarde ma capture\uE007');
  await s.attendreQue("document.querySelector('#msgFil .discussion-bulle.de-moi .msg-photo img')");
  assert.equal(await s.executer("return document.getElementById('msgTexte').value;"), '');
  await capturer(s, 'messages-photo');

  const { statut, corps } = await service.lireEnTantQue('jeton-ondine', '/api/messages/Sacha');
  assert.equal(statut, 200);
  const [message] = JSON.parse(corps.toString('utf8')).messages;
  assert.equal(message.deMoi, false);
  assert.equal(message.texte, 'Regarde ma capture');
  assert.ok(Number.isInteger(message.image));
  const image = await service.lireEnTantQue('jeton-ondine', `/api/images/${message.image}`);
  assert.equal(image.type, 'image/png');
  assert.deepEqual([...image.corps.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const envoi = (await service.requetes()).find((r) => r.methode === 'POST' && r.cible.startsWith('/api/images'));
  assert.equal(envoi.cible, '/api/images?profil=3&sujet=message');
});
