'use strict';
// The real program in its window, driven through WebKitWebDriver.
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const { Banc } = require('./webdriver');

test('la fenêtre, le canal et les permissions', async (t) => {
  const banc = await Banc.monter(t, { service: false });
  const s = await banc.ouvrir();

  await t.test('la fenêtre porte son titre et sert la page de son origine', async () => {
    assert.equal(await s.titre(), 'HatcheryDen');
    assert.equal(await s.adresse(), 'hatcheryden://localhost/index.html');
    assert.deepEqual(await s.promesse("window.__HATCHERYDEN__.core.invoke('plugin:window|title')"), { ok: true, valeur: 'HatcheryDen' });
  });

  await t.test('la fenêtre se déclare comme son entrée de menu : nom de programme et classe', () => {
    // xwininfo prints each window's WM_CLASS as ("name" "class").
    const arbre = execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' });
    const ligne = arbre.split('\n').find((l) => l.includes('"HatcheryDen": ('));
    assert.ok(ligne, arbre);
    assert.match(ligne, /\("fr\.ardenvel\.curioledger" "HatcheryDen"\)/);
  });

  await t.test('la fenêtre ne descend pas sous sa taille minimale', async () => {
    const depart = await s.commande('GET', '/window/rect');
    assert.deepEqual([depart.width, depart.height], [1100, 800]);
    const rect = await s.commande('POST', '/window/rect', { width: 400, height: 300 });
    assert.deepEqual([rect.width, rect.height], [880, 620]);
  });

  await t.test("l'objet global lit la version et n'a pas de membre opener", async () => {
    assert.deepEqual(await s.promesse('window.__HATCHERYDEN__.app.getVersion()'), { ok: true, valeur: '0.47.0' });
    assert.equal(await s.executer("return 'opener' in window.__HATCHERYDEN__;"), false);
  });

  await t.test('la page a les rappels du moteur libre : son travail différé attend un moment libre, pas un délai fixe', async () => {
    const rappel = await s.executerAsync(`
      const fin = arguments[arguments.length - 1];
      if (typeof window.requestIdleCallback !== 'function') { fin('absent'); return; }
      requestIdleCallback((d) => fin({ echeance: typeof d.timeRemaining, restant: d.timeRemaining() >= 0 }), { timeout: 4000 });`);
    assert.deepEqual(rappel, { echeance: 'function', restant: true });
  });

  await t.test('les commandes que la page ne reçoit pas sont refusées, et le programme continue', async () => {
    assert.deepEqual(await s.promesse("window.__HATCHERYDEN__.core.invoke('plugin:process|exit', { code: 0 })"),
      { ok: false, valeur: 'Command plugin:process|exit not allowed by ACL' });
    assert.deepEqual(await s.promesse("window.__HATCHERYDEN__.globalShortcut.register('Ctrl+K')"),
      { ok: false, valeur: 'Command plugin:global-shortcut|register not allowed by ACL' });
    assert.deepEqual(await s.promesse("window.__HATCHERYDEN__.core.invoke('commande_inexistante')"),
      { ok: false, valeur: 'Commande inconnue : « commande_inexistante »' });
    assert.deepEqual(await s.promesse('window.__HATCHERYDEN__.app.getVersion()'), { ok: true, valeur: '0.47.0' });
  });

  await t.test('un événement du cœur atteint les écouteurs de la page', async () => {
    const recu = await s.executerAsync(`
      const fin = arguments[arguments.length - 1];
      const hd = window.__HATCHERYDEN__;
      hd.event.listen('essai-e2e', (e) => fin(e.payload))
        .then(() => hd.core.invoke('plugin:event|emit', { event: 'essai-e2e', payload: { n: 1, texte: 'Évoli "é"' } }));`);
    assert.deepEqual(recu, { n: 1, texte: 'Évoli "é"' });
  });

  await t.test("la politique de la page : un script en ligne ne s'exécute pas", async () => {
    const resultat = await s.executerAsync(`
      const fin = arguments[arguments.length - 1];
      const script = document.createElement('script');
      script.textContent = 'window.__enLigne = true;';
      document.body.appendChild(script);
      setTimeout(() => fin(window.__enLigne === true), 100);`);
    assert.equal(resultat, false);
  });

  await t.test('la vue reste sur son origine', async () => {
    await s.executer("window.location.href = 'http://127.0.0.1:9/ailleurs'; return null;");
    await s.executer("window.open('http://127.0.0.1:9/fenetre'); return null;");
    await s.attendreQue('document.readyState !== "loading"');
    assert.equal(await s.adresse(), 'hatcheryden://localhost/index.html');
  });
});

test('le stockage local de la page survit au redémarrage', async (t) => {
  const banc = await Banc.monter(t, { service: false });
  const premiere = await banc.ouvrir();
  await premiere.executer("localStorage.setItem('living-dex-theme', 'light'); return null;");
  await premiere.fermer();
  await banc.maison.attendreFin();
  const seconde = await banc.ouvrir();
  assert.equal(await seconde.executer("return localStorage.getItem('living-dex-theme');"), 'light');
});
