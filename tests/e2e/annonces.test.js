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
  const attendreQue = async (quoi, condition, delai = 30000) => {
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

test('chaque annonce arrive sur le bus d’accessibilité : recherche, coche, pas de chasse', async (t) => {
  const { s } = await ouvrirConnecte(t);
  await s.attendreQue(affichee('departOverlay'));
  await s.executer("document.getElementById('departPasser').click(); return null;");
  await s.attendreQue(`!(${affichee('departOverlay')})`);
  const bus = ecouterLeBus(t);
  await bus.pret();
  await brancherX(s);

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
