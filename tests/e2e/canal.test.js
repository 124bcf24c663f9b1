'use strict';
// The core's command channel answers the page's own top frame only: a frame inside it, whatever it
// loads, cannot reach the core.
const test = require('node:test');
const assert = require('node:assert/strict');
const { Session, creerMaison } = require('./webdriver');

test('un cadre dans la page ne joint pas le cœur ; la page, si', async (t) => {
  const maison = creerMaison();
  const s = await Session.ouvrir(maison, { HATCHERYDEN_API: 'http://127.0.0.1:9' });
  t.after(async () => {
    await s.fermer();
    await maison.effacer();
  });
  await s.attendreQue("document.readyState === 'complete'");
  const vu = await s.executerAsync(`const fin = arguments[arguments.length - 1];
    const message = '{"commande":"etat","arguments":{}}';
    const gestionnaire = (w) => (w.webkit && w.webkit.messageHandlers && w.webkit.messageHandlers.hatcheryden) || null;
    const cadre = document.createElement('iframe');
    document.body.append(cadre);
    const w = cadre.contentWindow;
    const vu = { duCadre: Boolean(gestionnaire(w)), deLaPage: Boolean(gestionnaire(window)) };
    // The frame's own document carries nothing to the core.
    vu.prisDansLeCadre = !w.document.dispatchEvent(new w.CustomEvent('hatcheryden-appel',
      { detail: '1\\n' + message, cancelable: true }));
    const h = gestionnaire(w);
    Promise.resolve(h ? h.postMessage(message) : null).then((r) => r, (e) => 'refus : ' + e).then(async (r) => {
      vu.reponseAuCadre = r;
      vu.etatDeLaPage = await window.__HATCHERYDEN__.core.invoke('etat', {}).then((e) => e.connecte, String);
      cadre.remove();
      fin(vu);
    });`);
  assert.deepEqual(vu, { duCadre: false, deLaPage: false, prisDansLeCadre: false, reponseAuCadre: null, etatDeLaPage: false });
});
