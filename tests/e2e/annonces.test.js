'use strict';
// What a screen reader hears, read where it reads it: on the accessibility bus of the test's own
// session, not in the page. A search typed from X, a tick, hunt steps (the same text twice in a
// row too), a step from the global shortcut while a dialog shows, two announcements in one frame:
// each is a node the live region gains, carrying what is said.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { ouvrirConnecte, affichee } = require('./parcours');
const { brancherX, taperX, touchesX } = require('./touches-x');
const { DELAI_ATTENTE } = require('./webdriver');

// The lane turns the toolkit's accessibility bridge off elsewhere; this file needs it.
delete process.env.NO_AT_BRIDGE;

// The listener on the bus (tests/e2e/bus-accessibilite.py): what the page's live region is heard
// to say, in order. `entendre(motif)` waits for the next text said that matches, past those already taken.
function ecouterLeBus(t) {
  const ecoute = spawn('/usr/bin/python3', [path.join(__dirname, 'bus-accessibilite.py')],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  const dits = [];
  let pret = false;
  let reste = '';
  ecoute.stdout.setEncoding('utf8');
  ecoute.stdout.on('data', (morceau) => {
    const lignes = (reste + morceau).split('\n');
    reste = lignes.pop();
    for (const ligne of lignes) {
      if (ligne === 'PRET') pret = true;
      else if (ligne.startsWith('{')) {
        const ev = JSON.parse(ligne);
        if (ev.region === 'annonce') dits.push(ev.texte);
      }
    }
  });
  t.after(() => new Promise((r) => {
    if (ecoute.exitCode !== null) return r();
    ecoute.once('exit', r);
    ecoute.stdin.end();
    setTimeout(() => ecoute.kill('SIGKILL'), 5000).unref();
  }));
  let lu = 0;
  const attendreQue = async (quoi, condition, delai = DELAI_ATTENTE) => {
    const fin = Date.now() + delai;
    while (!condition()) {
      assert.ok(ecoute.exitCode === null, "l'écoute du bus s'est arrêtée");
      if (Date.now() > fin) assert.fail(`${quoi} ; entendu : ${JSON.stringify(dits)}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  };
  return {
    pret: () => attendreQue('la page jamais lue sur le bus', () => pret),
    async entendre(motif) {
      let trouve = -1;
      await attendreQue(`jamais entendu ${motif}`, () => {
        trouve = dits.findIndex((d, i) => i >= lu && motif.test(d));
        return trouve >= 0;
      });
      lu = trouve + 1;
      return dits[trouve];
    },
  };
}

// The first-run question passed, the bus heard from and X keys bound to the window.
async function passerLeDepartEtEcouter(t, s) {
  await s.attendreQue(affichee('departOverlay'));
  await s.executer("document.getElementById('departPasser').click(); return null;");
  await s.attendreQue(`!(${affichee('departOverlay')})`);
  const bus = ecouterLeBus(t);
  await bus.pret();
  await brancherX(s);
  return bus;
}

test('chaque annonce arrive sur le bus d’accessibilité : recherche, coche, pas de chasse', async (t) => {
  const { s } = await ouvrirConnecte(t);
  const bus = await passerLeDepartEtEcouter(t, s);

  // A game's Pokédex searched from X: the count found is heard.
  await s.executer("showPage('rby'); return null;");
  await s.attendreQue("currentTab === 'rby' && document.querySelector('#list .card')");
  await s.executer("document.getElementById('search').focus(); return null;");
  taperX('pika');
  assert.equal(await bus.entendre(/Pokémon trouvé/), '1 Pokémon trouvé.');

  // Its card ticked with Space: the new state and the count.
  await s.executer("document.querySelector('#list .card .chip-check input').focus(); return null;");
  touchesX('space');
  assert.match(await bus.entendre(/Pikachu/), /^Pikachu capturé, 1 sur \d+/);

  // A hunt counted with Enter on its buttons, each step heard; at zero, "−1" says the same again,
  // and it is heard again.
  await s.executer(`chasses = [{ pokemon: 'pikachu', dex: 'sv', methode: 'rencontre', bonus: [], compteur: 0,
    debut: new Date().toISOString() }]; showPage('chasse'); return null;`);
  await s.attendreQue("currentPage === 'chasse' && document.querySelector('.chasse-carte')");
  for (const [geste, attendu] of [['+1', 'Pikachu : 1 rencontre.'], ['+1', 'Pikachu : 2 rencontres.'],
    ['-1', 'Pikachu : 1 rencontre.'], ['-1', 'Pikachu : 0 rencontre.'], ['-1', 'Pikachu : 0 rencontre.']]) {
    await s.executer(`document.querySelector('.chasse-carte [data-geste="${geste}"]').focus(); return null;`);
    touchesX('Return');
    assert.equal(await bus.entendre(/rencontre/), attendu);
  }

  // While a dialog shows, the game's shortcut counts and is heard (the page behind a modal dialog
  // is out of the bus's reach); the region's move into it repeats nothing.
  await s.executer("document.getElementById('calcBtn').click(); return null;");
  await s.attendreQue(affichee('calcOverlay'));
  touchesX('ctrl+alt+Up');
  assert.equal(await bus.entendre(/rencontre/), 'Pikachu : 1 rencontre.');

  // Closed, the region is back in the page. Two in one frame there: the later one is heard.
  touchesX('Escape');
  await s.attendreQue(`!(${affichee('calcOverlay')})`);
  await s.executer("annoncer('Premier.'); annoncer('Second.'); return null;");
  await bus.entendre(/^Second\.$/);
});

// A result written in the line that shows it is heard once, through the same region, in the page
// and in a dialog: a follow, an export, a trade proposed, and the other lines of the page.
test('chaque résultat écrit dans sa ligne est entendu : suivre, exporter, proposer un échange, et les autres lignes', async (t) => {
  const { s } = await ouvrirConnecte(t, async (serv) => {
    await serv.sur('POST', '/api/amis', 200, { pseudo: 'Ondine' });
    await serv.sur('GET', '/api/amis', 200, { amis: [] });
    await serv.sur('GET', '/api/amis/fil', 200, { lignes: [], encore: false });
    await serv.sur('GET', '/api/export', 200, { format: 'curioledger-1', exporteLe: '2026-03-12T14:32:00Z',
      aventures: [{ nom: 'Principale', dex: { caught: [], shiny: [] }, historique: [] }], dresseur: { pseudo: 'Sacha' } });
    await serv.sur('POST', '/api/echanges', 200, { id: 12 });
    await serv.sur('POST', '/api/visibilite', 200, { visible: false });
    await serv.sur('POST', '/api/messages-de', 503, { erreur: 'Le service est en maintenance.' });
    await serv.sur('POST', '/api/partages', 200, { code: 'abc123' });
  });
  const bus = await passerLeDepartEtEcouter(t, s);

  // The three results of the friends page, the settings page and the trade dialog.
  await s.executer("showPage('amis'); return null;");
  await s.attendreQue("currentPage === 'amis'");
  await s.executer("document.getElementById('amisQ').focus(); return null;");
  taperX('ondine');
  touchesX('Return');
  assert.equal(await bus.entendre(/suis désormais/), 'Tu suis désormais Ondine.');
  await s.executer("showPage('parametres'); document.getElementById('exportBtn').focus(); return null;");
  touchesX('Return');
  assert.equal(await bus.entendre(/enregistrée/), '1 aventure enregistrée dans le fichier.');
  await s.executer(`demarrerComparaison('Ondine · Kanto', { dex: { national: { caught: ['bulbasaur', 'eevee'], shiny: [] } } },
    'capture', 3, 'Ondine', null); showPage('national'); return null;`);
  await s.attendreQue("document.querySelector('#list .card') && document.getElementById('echangeBtn').getClientRects().length > 0");
  await s.executer("document.getElementById('echangeBtn').click(); return null;");
  await s.attendreQue(`${affichee('echangeOverlay')} && document.querySelector('#echangeLui .echange-ligne')`);
  await s.executer("document.querySelector('#echangeLui .echange-ligne').click(); document.getElementById('trocEnvoyer').click(); return null;");
  assert.equal(await bus.entendre(/envoyée/), 'Demande envoyée.');
  touchesX('Escape');
  await s.attendreQue(`!(${affichee('echangeOverlay')})`);
  await s.executer("document.getElementById('compareQuit').click(); return null;");

  // Every other line, each from its own gesture: a switch of the settings, a refusal, the share
  // link's dialog, the hunt dialog's error, a new adventure without a name.
  for (const [geste, attendu] of [
    ["showPage('parametres'); document.getElementById('visibleDresseurs').click();", /^Tu n’apparais plus/],
    ["const m = document.getElementById('messagesDe'); m.value = 'amis'; m.dispatchEvent(new Event('change'));", /^Le service est en maintenance\.$/],
    ["showPage('national'); document.getElementById('partageBtn').click();", /^Le lien est prêt : copie-le et envoie-le\.$/],
    ["document.getElementById('lienFermer').click(); showPage('chasse'); document.getElementById('chasseNouvelle').click(); document.getElementById('chasseValider').click();",
      /^Choisis d'abord un Pokémon\.$/],
    ["document.getElementById('chasseAnnuler').click(); showPage('profil'); document.getElementById('profilPageCreer').click();",
      /^Donne un nom à ton aventure\.$/],
  ]) {
    await s.executer(`${geste} return null;`);
    await bus.entendre(attendu);
  }
});
