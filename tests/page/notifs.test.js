'use strict';
// The bell with a scripted core: the badge, the ringing, the panel and where a line leads.
const test = require('node:test');
const assert = require('node:assert');
const { pageCompte, entree, nu } = require('./page-compte');

const MOI = { pseudo: 'Sacha', discordId: '1', avatar: null };

function notif(id, extra = {}) {
  return { id, genre: 'echange', titre: `Ondine propose ${id}`, detail: `détail ${id}`, quand: '2026-03-12T14:32:00', lu: false, ...extra };
}

function page({ commandes = {}, permission = 'granted' } = {}) {
  const bulles = [];
  const p = pageCompte({
    entrees: [entree(25, { name: 'pikachu', display: 'Pikachu' }), entree(7, { name: 'carapuce', display: 'Carapuce' })],
    scripts: ['js/amis.js', 'js/notifs.js'],
    commandes,
    avant(w) {
      w.__HATCHERYDEN__.notification = {
        isPermissionGranted: async () => permission === 'granted',
        requestPermission: async () => permission,
        sendNotification: (o) => bulles.push(`${o.title} | ${o.body}`),
      };
    },
  });
  p.evaluer(`dresseurCourant = ${JSON.stringify(MOI)}; sessionOuverte = true;`);
  const cloche = p.$('clocheBtn');
  const recevoir = (liste, nonLues, messages) => p.evaluer(
    `recevoirVeille(${JSON.stringify(liste === undefined ? undefined : { notifications: liste, nonLues })}, ${messages})`,
  );
  return { ...p, bulles, cloche, recevoir };
}

test('the badge shows the unread count, 9+ above nine, and the bell’s title says how many', async () => {
  const p = page();
  const cas = [[0, true, '', 'Ce qui est arrivé'], [1, false, '1', '1 chose nouvelle'], [10, false, '9+', '10 choses nouvelles']];
  for (const [n, cache, texte, titre] of cas) {
    await p.recevoir([], n);
    assert.strictEqual(p.$('clochePastille').hidden, cache, String(n));
    if (!cache) assert.strictEqual(p.$('clochePastille').textContent, texte);
    assert.strictEqual(p.cloche.title, titre);
  }
});

test('a notification rings once; a higher id rings again for itself; at most three bubbles', async () => {
  const p = page();
  await p.recevoir([notif(4)], 1);
  await p.recevoir([notif(4)], 1);
  assert.deepStrictEqual(p.bulles, ['Ondine propose 4 | détail 4']);
  assert.ok(p.cloche.classList.contains('sonne'));

  await p.recevoir([notif(5, { jeDonne: 'pikachu', jeRecois: 'carapuce', dex: 'rby' }), notif(4)], 2);
  assert.deepStrictEqual(p.bulles.slice(1), ['Ondine propose 5 | Carapuce contre Pikachu  ·  sur Pokémon Rouge / Bleu']);

  p.cloche.classList.remove('sonne');
  await p.recevoir([6, 7, 8, 9, 10].map((id) => notif(id)).concat([notif(11, { lu: true })]), 5);
  assert.strictEqual(p.bulles.length, 5, 'three of the five new');
  assert.ok(p.cloche.classList.contains('sonne'));
});

test('bubbles refused: the bell still moves; the messages badge gets its count', async () => {
  const p = page({ permission: 'denied' });
  const comptes = [];
  p.window.majPastilleMessages = (n) => comptes.push(n);
  await p.recevoir([notif(1)], 1, 3);
  assert.deepStrictEqual(p.bulles, []);
  assert.ok(p.cloche.classList.contains('sonne'));
  assert.deepStrictEqual(comptes, [3]);
});

test('a poll without the bell’s part asks the service itself, silently on failure', async () => {
  let reponse = () => ({ notifications: [notif(2)], nonLues: 1 });
  const p = page({ commandes: { notifications: () => reponse() } });
  await p.recevoir(undefined, 0);
  assert.strictEqual(p.appelsDe('notifications').length, 1);
  assert.strictEqual(p.$('clochePastille').textContent, '1');
  reponse = () => Promise.reject('API injoignable. Vérifie ta connexion.');
  await p.recevoir(undefined, 0);
  assert.strictEqual(p.$('clochePastille').textContent, '1', 'kept as it was');
});

test('opening draws the list and marks read up to the highest id shown, not what came since', async () => {
  let liste = [notif(3), notif(2, { lu: true, detail: '' })];
  const p = page({
    commandes: {
      notifications: () => ({ notifications: liste, nonLues: 1 }),
      notifications_lues: () => ({ nonLues: 1 }),
    },
  });
  p.cliquer(p.cloche);
  assert.ok(p.$('clochePanneau').classList.contains('ouvert'));
  assert.strictEqual(p.cloche.getAttribute('aria-expanded'), 'true');
  assert.strictEqual(p.$('clocheListe').textContent, 'Chargement…');
  await p.attendre(5);
  const lignes = [...p.$('clocheListe').querySelectorAll('.cloche-ligne')];
  assert.deepStrictEqual(lignes.map((l) => l.classList.contains('neuve')), [true, false]);
  assert.deepStrictEqual(p.textes('.cloche-ligne-titre'), ['Ondine propose 3', 'Ondine propose 2']);
  assert.deepStrictEqual(p.textes('.cloche-detail'), ['détail 3'], 'an empty detail is left out');
  assert.strictEqual(lignes[0].querySelector('.cloche-quand').textContent, '12 mars 2026 à 14:32');
  assert.ok(lignes[0].querySelector('svg.ic-echange'));
  assert.deepStrictEqual(p.appelsDe('notifications_lues').map((a) => a.args), [{ jusqua: 3 }]);
  assert.strictEqual(p.$('clochePastille').textContent, '1', 'the count of the reply');
  assert.ok(lignes[0].classList.contains('neuve'), 'the open panel is not redrawn');

  // A click anywhere else closes it, even one that a handler stops.
  p.$('playerBadge').addEventListener('click', (e) => e.stopPropagation());
  p.cliquer(p.$('playerBadge'));
  assert.ok(!p.$('clochePanneau').classList.contains('ouvert'));
  assert.strictEqual(p.cloche.getAttribute('aria-expanded'), 'false');

  liste = [];
  p.cliquer(p.cloche);
  await p.attendre(5);
  assert.strictEqual(p.$('clocheListe').textContent, 'Rien pour l’instant.');
  assert.strictEqual(p.appelsDe('notifications_lues').length, 1, 'nothing to mark');
  p.document.dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'Escape' }));
  assert.ok(!p.$('clochePanneau').classList.contains('ouvert'));
});

test('an opening panel that cannot ask says so', async () => {
  const p = page({ commandes: { notifications: () => Promise.reject('API injoignable. Vérifie ta connexion.') } });
  p.cliquer(p.cloche);
  await p.attendre(5);
  assert.strictEqual(p.$('clocheListe').textContent, 'Indisponible pour le moment.');
});

test('"Tout marquer lu" marks everything, redraws badge and panel; a failure changes nothing', async () => {
  let lues = () => ({ nonLues: 0 });
  const p = page({
    commandes: {
      notifications: () => ({ notifications: [notif(8), notif(9)], nonLues: 2 }),
      notifications_lues: (args) => (args.jusqua === undefined ? lues() : Promise.reject('hors ligne')),
    },
  });
  p.cliquer(p.cloche);
  await p.attendre(5);
  assert.strictEqual(p.$('clochePastille').textContent, '2', 'the marking up to 9 failed');
  lues = () => Promise.reject('hors ligne');
  p.cliquer(p.$('clocheToutLu'));
  await p.attendre(5);
  assert.strictEqual(p.$('clocheListe').querySelectorAll('.neuve').length, 2);
  lues = () => ({ nonLues: 0 });
  p.cliquer(p.$('clocheToutLu'));
  await p.attendre(5);
  assert.deepStrictEqual(nu(p.appelsDe('notifications_lues').at(-1).args), {});
  assert.strictEqual(p.$('clochePastille').hidden, true);
  assert.strictEqual(p.$('clocheListe').querySelectorAll('.neuve').length, 0);
  assert.ok(p.$('clochePanneau').classList.contains('ouvert'));
});

test('a line leads to the writer’s conversation, to the messages list without a writer, else to the friends page', async () => {
  const p = page({
    commandes: {
      notifications: () => ({
        notifications: [notif(3, { genre: 'message', de: 'Ondine' }), notif(2, { genre: 'message' }), notif(1, { genre: 'echange_fait' })],
        nonLues: 0,
      }),
      notifications_lues: () => ({ nonLues: 0 }),
    },
  });
  const ouvertures = [];
  p.window.ouvrirMessagerie = (pseudo) => ouvertures.push(pseudo ?? 'la liste');
  const pages = [];
  const montrer = p.window.showPage;
  p.window.showPage = (nom) => {
    pages.push(nom);
    return montrer(nom);
  };
  for (const rang of [0, 1, 2]) {
    p.cliquer(p.cloche);
    await p.attendre(5);
    p.cliquer(p.$('clocheListe').querySelectorAll('.cloche-ligne')[rang]);
    assert.ok(!p.$('clochePanneau').classList.contains('ouvert'));
  }
  assert.deepStrictEqual(ouvertures, ['Ondine', 'la liste']);
  assert.deepStrictEqual(pages, ['amis']);
  assert.ok(p.$('clocheListe').querySelectorAll('.cloche-ligne')[2].querySelector('svg.ic-poignee'));
});
