'use strict';
// The shell's injected scripts, run in jsdom against a fake of the web view's message handler,
// which only the carrier of its own script world sees (here: it is taken away once it has run).
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { JSDOM } = require('jsdom');

const SCRIPTS = path.join(__dirname, '..', '..', 'core', 'src', 'application', 'scripts_globaux');
const ORDRE = ['1-noyau.js', '2-raccourcis.js', '3-notification.js', '4-process.js', '5-updater.js', 'cale-notification.js'];

// repondre(commande, args) gives {ok, valeur}, or a text that is not JSON.
function ouvrir(repondre, { canal = true, enPlus = [], poster = null } = {}) {
  const dom = new JSDOM('<!DOCTYPE html><html><body></body></html>', { url: 'hatcheryden://localhost/', runScripts: 'outside-only' });
  const { window } = dom;
  const envois = [];
  if (canal) {
    window.webkit = {
      messageHandlers: {
        hatcheryden: {
          // [name, arguments' JSON]
          postMessage([commande, corps, marque]) {
            if (poster) return poster(commande, corps, marque);
            const args = JSON.parse(corps);
            envois.push({ commande, args });
            const r = repondre(commande, args);
            return Promise.resolve(typeof r === 'string' ? r : JSON.stringify(r));
          },
        },
      },
    };
  }
  const contexte = dom.getInternalVMContext();
  const lancer = (f) => new vm.Script(fs.readFileSync(path.join(SCRIPTS, f), 'utf8'), { filename: f }).runInContext(contexte);
  lancer('canal-isole.js');
  delete window.webkit;
  for (const f of [...ORDRE, ...enPlus]) lancer(f);
  return { window, envois, hd: window.__HATCHERYDEN__ };
}

const echec = (valeur) => ({ ok: false, valeur });
const succes = (valeur) => ({ ok: true, valeur });

test('invoke résout la valeur et rejette avec le texte nu du cœur', async () => {
  const { hd, envois } = ouvrir((c) => (c === 'etat' ? succes({ connecte: false }) : echec('SESSION_INVALIDE')));
  assert.equal(JSON.stringify(await hd.core.invoke('etat')), '{"connecte":false}');
  await assert.rejects(hd.core.invoke('lire_dex', { profil: 3 }), (e) => e === 'SESSION_INVALIDE');
  assert.deepEqual(envois, [{ commande: 'etat', args: {} }, { commande: 'lire_dex', args: { profil: 3 } }]);
});

test('des arguments déjà écrits partent tels quels, les autres écrits par invoke', async () => {
  const { hd, envois } = ouvrir(() => succes(null));
  await hd.core.invoke('importer', hd.core.ecrits('{"contenu": {"format":"curioledger-1"}}'));
  // A look-alike from the page's data is arguments like any other.
  await hd.core.invoke('importer', JSON.parse('{"ecrits":"{}"}'));
  assert.deepEqual(envois, [
    { commande: 'importer', args: { contenu: { format: 'curioledger-1' } } },
    { commande: 'importer', args: { ecrits: '{}' } },
  ]);
});

test('invoke rejette une réponse illisible, des arguments cycliques et un canal absent', async () => {
  const { hd } = ouvrir(() => 'pas du json');
  await assert.rejects(hd.core.invoke('etat'), (e) => typeof e === 'string' && e.includes('illisible'));
  const cycle = {};
  cycle.moi = cycle;
  await assert.rejects(hd.core.invoke('etat', cycle), (e) => typeof e === 'string' && e.startsWith('Arguments invalides pour etat'));
  const sans = ouvrir(() => succes(null), { canal: false });
  await assert.rejects(sans.hd.core.invoke('etat'), (e) => e === 'Canal de commandes indisponible.');
});

// As the core takes pieces: each answered once the test lets it, as the core's reply, a refusal's text.
function corePourMorceaux() {
  const postes = [];
  const enSuspens = [];
  let assemble = '';
  const poster = (commande, corps, marque) => {
    postes.push({ commande, marque, longueur: corps.length, fin: corps.charCodeAt(corps.length - 1) });
    if (marque === undefined) return Promise.reject(new Error(JSON.stringify(succes(commande))));
    const [k, n] = marque.split('/').map(Number);
    assemble = k === 0 ? corps : assemble + corps;
    const texte = k === n - 1 ? JSON.stringify(succes(assemble.length)) : '{"ok":true,"valeur":null}';
    return new Promise((resoudre, rejeter) => enSuspens.push((refus) => rejeter(new Error(refus || texte))));
  };
  const laisser = async (refus) => {
    while (!enSuspens.length) await new Promise((r) => setTimeout(r, 0));
    enSuspens.shift()(refus);
  };
  return { postes, poster, laisser, assemble: () => assemble };
}

test('des arguments longs passent en morceaux, chacun après la réponse au précédent, et les appels suivants après eux', async () => {
  const coeur = corePourMorceaux();
  const { hd } = ouvrir(null, { poster: coeur.poster });
  // A character outside the basic plane across the first cut: the piece ends before it.
  const texte = '{"contenu":"' + 'é'.repeat((1 << 20) - 13) + '😀' + 'x'.repeat(1 << 20) + '"}';
  const gros = hd.core.invoke('importer', hd.core.ecrits(texte));
  const apres = hd.core.invoke('etat');
  await new Promise((r) => setTimeout(r, 0));
  assert.deepEqual(coeur.postes.map((p) => p.marque), ['0/3']);
  await coeur.laisser();
  await coeur.laisser();
  await coeur.laisser();
  assert.equal(await gros, texte.length);
  assert.equal(coeur.assemble(), texte);
  assert.equal(await apres, 'etat');
  assert.deepEqual(coeur.postes.map((p) => [p.commande, p.marque]),
    [['importer', '0/3'], ['importer', '1/3'], ['importer', '2/3'], ['etat', undefined]]);
  assert.equal(coeur.postes[0].longueur, (1 << 20) - 1);
  assert.ok(coeur.postes.every((p) => !(p.fin >= 0xd800 && p.fin < 0xdc00)));

  // A piece refused ends its call with the core's refusal, and the next call goes.
  const refuse = hd.core.invoke('importer', hd.core.ecrits(texte));
  await coeur.laisser();
  await coeur.laisser(JSON.stringify(echec('Message trop long pour le canal de commandes.')));
  await assert.rejects(refuse, (e) => e === 'Message trop long pour le canal de commandes.');
  assert.equal(await hd.core.invoke('etat'), 'etat');
  assert.deepEqual(coeur.postes.slice(4).map((p) => p.marque), ['0/3', '1/3', undefined]);

  // At the bound a message crosses whole; one character past it, in two pieces.
  for (const [longueur, marques] of [[1 << 20, [undefined]], [(1 << 20) + 1, ['0/2', '1/2']]]) {
    const avant = coeur.postes.length;
    const texte = '"' + 'x'.repeat(longueur - 2) + '"';
    const envoi = hd.core.invoke('etat', hd.core.ecrits(texte));
    // Each piece waits for its answer; a whole message is answered at once.
    for (const marque of marques) if (marque) await coeur.laisser();
    await envoi;
    assert.deepEqual(coeur.postes.slice(avant).map((p) => p.marque), marques, String(longueur));
  }
});

test("l'objet global : publié une fois, sans opener, version lue par le cœur", async () => {
  const { window, hd, envois } = ouvrir((c) => (c === 'plugin:app|version' ? succes('0.47.0') : echec('?')));
  assert.equal(await hd.app.getVersion(), '0.47.0');
  assert.equal(envois[0].commande, 'plugin:app|version');
  assert.equal('opener' in hd, false);
  for (const m of ['core', 'event', 'app', 'globalShortcut', 'notification', 'process', 'updater']) assert.ok(hd[m], m);
  assert.throws(() => {
    window.__HATCHERYDEN__ = null;
  });
  assert.equal(window.__HATCHERYDEN__, hd);
});

test('les événements du cœur atteignent chaque écouteur, jusqu’à son retrait', async () => {
  let id = 0;
  const { window, hd, envois } = ouvrir((c) => (c === 'plugin:event|listen' ? succes(++id) : succes(null)));
  const recus = [];
  const retirer = await hd.event.listen('chasse-pas', (e) => recus.push(['a', e.payload]));
  await hd.event.listen('chasse-pas', (e) => recus.push(['b', e.payload]));
  await hd.event.listen('pont-minecraft', () => recus.push(['autre']));
  window.__HATCHERYDEN_RECEPTION__('chasse-pas', 1);
  await retirer();
  window.__HATCHERYDEN_RECEPTION__('chasse-pas', -1);
  assert.deepEqual(recus, [['a', 1], ['b', 1], ['b', -1]]);
  assert.deepEqual(envois.at(-1), { commande: 'plugin:event|unlisten', args: { event: 'chasse-pas', eventId: 1 } });
});

test('la première notification passe par une demande de permission', async () => {
  const reponses = { 'plugin:notification|request_permission': 'granted' };
  const { window, hd, envois } = ouvrir((c) => succes(reponses[c] ?? null));
  assert.equal(window.Notification.permission, 'denied');
  assert.equal(await hd.notification.isPermissionGranted(), false);
  assert.equal(await hd.notification.requestPermission(), 'granted');
  assert.equal(await hd.notification.isPermissionGranted(), true);
  hd.notification.sendNotification({ title: 'Ami', body: 'a capturé Pikachu' });
  hd.notification.sendNotification('Seul');
  assert.throws(() => {
    window.Notification.permission = 'granted-par-la-page';
  });
  assert.equal(window.Notification.permission, 'granted');
  assert.deepEqual(JSON.parse(JSON.stringify(envois.slice(1).map((e) => e.args))), [
    { options: { title: 'Ami', body: 'a capturé Pikachu' } },
    { options: { title: 'Seul' } },
  ]);
});

test('une réponse « prompt » remet la permission à « default », qui interroge le cœur', async () => {
  const reponses = { 'plugin:notification|request_permission': 'prompt', 'plugin:notification|is_permission_granted': true };
  const { window, hd } = ouvrir((c) => succes(reponses[c]));
  assert.equal(await hd.notification.requestPermission(), 'prompt');
  assert.equal(window.Notification.permission, 'default');
  assert.equal(await hd.notification.isPermissionGranted(), true);
});

test('les membres envoient leurs commandes qualifiées', async () => {
  const { hd, envois } = ouvrir((c) => echec('Command ' + c + ' not allowed by ACL'));
  await assert.rejects(hd.globalShortcut.register('Ctrl+K'), (e) => e === 'Command plugin:global-shortcut|register not allowed by ACL');
  await assert.rejects(hd.process.exit(), (e) => e === 'Command plugin:process|exit not allowed by ACL');
  await assert.rejects(hd.process.relaunch());
  await assert.rejects(hd.updater.check());
  assert.deepEqual(envois.map((e) => e.commande), [
    'plugin:global-shortcut|register', 'plugin:process|exit', 'plugin:process|restart', 'plugin:updater|check',
  ]);
});

test("la mise à jour trouvée transmet ses étapes par son canal d'événements", async () => {
  let id = 0;
  let canal = null;
  const { window, hd, envois } = ouvrir((c, args) => {
    if (c === 'plugin:updater|check') return succes({ available: true, version: '0.48.0', currentVersion: '0.47.0' });
    if (c === 'plugin:event|listen') return succes(++id);
    if (c === 'plugin:updater|download_and_install') {
      canal = args.canal;
      window.__HATCHERYDEN_RECEPTION__(canal, { event: 'Started', data: { contentLength: 10 } });
      window.__HATCHERYDEN_RECEPTION__(canal, { event: 'Finished' });
    }
    return succes(null);
  });
  const maj = await hd.updater.check();
  assert.equal(maj.version, '0.48.0');
  const etapes = [];
  await maj.downloadAndInstall((e) => etapes.push(e.event));
  assert.deepEqual(etapes, ['Started', 'Finished']);
  assert.deepEqual(envois.at(-1), { commande: 'plugin:event|unlisten', args: { event: canal, eventId: 1 } });
});

test('une copie mise à jour par le système le dit à la page, qui ne peut pas le défaire', () => {
  assert.equal(ouvrir(() => succes(null)).hd.updater.parLeSysteme, false);
  const { hd } = ouvrir(() => succes(null), { enPlus: ['maj-par-le-systeme.js'] });
  assert.equal(hd.updater.parLeSysteme, true);
  assert.throws(() => {
    hd.updater.parLeSysteme = false;
  });
  assert.equal(hd.updater.parLeSysteme, true);
});
