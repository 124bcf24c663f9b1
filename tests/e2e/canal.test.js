'use strict';
// The core's command channel answers the page's own top frame only: a frame inside it, whatever it
// loads, cannot reach the core; and it dispatches the page's messages in the order they were sent.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { Banc, jusqua, ouvrirSurLaReserve } = require('./webdriver');
const { ouvrirConnecte } = require('./parcours');
const { fenetreX } = require('./touches-x');

test('un cadre dans la page ne joint pas le cœur ; la page, si', async (t) => {
  const s = await ouvrirSurLaReserve(t);
  const vu = await s.executerAsync(`const fin = arguments[arguments.length - 1];
    const message = ['etat', '{}'];
    const gestionnaire = (w) => (w.webkit && w.webkit.messageHandlers && w.webkit.messageHandlers.hatcheryden) || null;
    const cadre = document.createElement('iframe');
    document.body.append(cadre);
    const w = cadre.contentWindow;
    const vu = { duCadre: Boolean(gestionnaire(w)), deLaPage: Boolean(gestionnaire(window)) };
    // The frame's own document carries nothing to the core.
    vu.prisDansLeCadre = !w.document.dispatchEvent(new w.MessageEvent('hatcheryden-appel',
      { data: '{}', lastEventId: '1\\netat', cancelable: true }));
    const h = gestionnaire(w);
    Promise.resolve(h ? h.postMessage(message) : null).then((r) => r, (e) => 'refus : ' + e).then(async (r) => {
      vu.reponseAuCadre = r;
      vu.etatDeLaPage = await window.__HATCHERYDEN__.core.invoke('etat', {}).then((e) => e.connecte, String);
      cadre.remove();
      fin(vu);
    });`);
  assert.deepEqual(vu, { duCadre: false, deLaPage: false, prisDansLeCadre: false, reponseAuCadre: null, etatDeLaPage: false });
});

// A save of several megabytes is read away from the window's loop; the small save sent right after
// it must still reach the service after it, or the older one would be what the account keeps.
test('une grande sauvegarde puis une petite : le compte garde la dernière', async (t) => {
  // The saves kept and read back by the fake rather than the scripted answers.
  const { s, service } = await ouvrirConnecte(t, async (f) => {
    await f.sans('GET', '/api/dex');
    await f.sans('POST', '/api/dex');
    await f.garderLesSauvegardes({ defaut: 7 });
  });
  const vu = await s.executerAsync(`const fin = arguments[arguments.length - 1];
    const coeur = window.__HATCHERYDEN__.core;
    const save = (n) => ({ version: 1, exportedAt: '2026-12-18T10:00:00Z', captures: Array.from({ length: n }, (_, i) => 'pokemon-' + i), shiny: [] });
    const ordre = [];
    Promise.all([
      coeur.invoke('ecrire_dex', { donnees: save(200000), profil: 4 }).then(() => ordre.push('grande')),
      coeur.invoke('etat', {}).then(() => ordre.push('etat')),
      coeur.invoke('ecrire_dex', { donnees: save(3), profil: 4 }).then(() => ordre.push('petite')),
    ]).then(() => fin({ ordre }), (e) => fin({ erreur: String(e) }));`);
  assert.equal(vu.erreur, undefined);
  assert.equal(vu.ordre.length, 3);
  // Another adventure than the page's, which saves its own as it likes.
  const envois = (await service.requetes()).filter((r) => r.methode === 'POST' && r.cible === '/api/dex?profil=4');
  assert.deepEqual(envois.map((r) => JSON.parse(r.corps).captures.length), [200000, 3]);
  assert.deepEqual((await service.sauvegardes())['4'].captures, ['pokemon-0', 'pokemon-1', 'pokemon-2']);
});

// The window closed right after a large message, while it still crosses in pieces or the core still
// reads it: it is carried out all the same, here the core's local copy of a large collection. The
// page's thread held for a while right after the first piece keeps the others back until the
// closing has come, by the page's window.close() or by the title bar's button.
const FERMETURES = [
  ['la page', 'window.close();'],
  ['le bouton de la barre de titre', null],
];
for (const [qui, parLaPage] of FERMETURES) {
  test(`la fenêtre fermée par ${qui} juste après un grand message : il est tout de même traité`, async (t) => {
    const banc = await Banc.monter(t, { service: false });
    const s = await banc.ouvrir();
    await s.attendreQue("document.readyState === 'complete'");
    const fenetre = parLaPage ? null : fenetreX();
    const copie = JSON.stringify({ caught: Array.from({ length: 150000 }, (_, i) => `pokemon-${i}`), enAttente: true });
    assert.ok(copie.length > 2 * 1024 * 1024);
    // Closed once the script has answered its driver, which a window gone before could not hear.
    await s.executer(`window.__HATCHERYDEN__.core.invoke('ecrire_copie_locale', { texte: arguments[0] });
      setTimeout(() => {
        ${parLaPage || ''}
        const fin = Date.now() + 2000;
        while (Date.now() < fin);
      }, 0);
      return null;`, copie);
    if (fenetre) execFileSync(process.env.FAUX_GESTIONNAIRE_FENETRES, [fenetre]);
    // The program ends by itself; its driver, which would end it at once, is let go only after.
    const fichier = path.join(banc.maison.racine, 'appdata', 'fr.ardenvel.curioledger', 'copie-locale.json');
    await jusqua('la copie écrite', () => fs.existsSync(fichier));
    assert.equal(fs.readFileSync(fichier, 'utf8'), copie);
  });
}

// Arguments handed over already written are one JSON value and nothing else: a text that closes the
// value and goes on cannot name a second command, whatever it holds and however large.
test("des arguments écrits d'avance ne portent jamais une seconde commande", async (t) => {
  const s = await ouvrirSurLaReserve(t);
  const vu = await s.executerAsync(`const fin = arguments[arguments.length - 1];
    const { invoke, ecrits } = window.__HATCHERYDEN__.core;
    const essai = (texte) => invoke('etat', ecrits(texte)).then((v) => ['reçu', v], (e) => ['refusé', String(e)]);
    const grand = '"' + 'x'.repeat(2 * 1024 * 1024) + '"';
    Promise.all([
      essai('{},"commande":"plugin:app|version"'),
      essai('{"a":' + grand + '},"commande":"plugin:app|version"'),
      essai('{}} , {"commande":"plugin:app|version"'),
      essai('{} '),
    ]).then(fin);`);
  for (const [quoi, valeur] of vu.slice(0, 3)) {
    assert.equal(quoi, 'refusé', JSON.stringify(valeur));
    assert.match(valeur, /^Arguments illisibles pour etat/);
  }
  assert.deepEqual(vu[3], ['reçu', { connecte: false, pseudo: '', api: 'http://127.0.0.1:9' }]);
});
