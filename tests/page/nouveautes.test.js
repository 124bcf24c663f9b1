'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { chargerPage, scriptsDeLaPage } = require('./harness');

const SCRIPTS = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'nouveautes']);
const CLE = 'curioledger-nouveautes-vues';

// The page once the document has loaded (the module wires itself then).
async function page(options = {}) {
  const p = chargerPage({ html: 'page', scripts: SCRIPTS, ...options });
  await p.attendre();
  const $ = (id) => p.document.getElementById(id);
  const neuves = () => [...p.document.querySelectorAll('#nouveautesListe .nouv-version.neuve .nouv-num')]
    .map((n) => n.textContent);
  const point = () => $('nouveautesBtn').classList.contains('a-du-neuf');
  const ouvert = () => $('nouveautesOverlay').style.display === 'flex';
  return { ...p, $, neuves, point, ouvert };
}

// A web view that refuses its storage: every access throws.
function stockageRefuse(window) {
  for (const nom of ['getItem', 'setItem']) {
    window.Storage.prototype[nom] = () => {
      throw new window.DOMException('refusé', 'SecurityError');
    };
  }
}

test('the list runs newest first, from the version of the application itself', async () => {
  const { window, evaluer, fermer } = await page();
  const liste = evaluer('NOUVEAUTES');
  const projet = fs.readFileSync(path.join(__dirname, '..', '..', 'CMakeLists.txt'), 'utf8')
    .match(/project\(hatcheryden VERSION (\d+\.\d+\.\d+)/)[1];
  assert.strictEqual(liste[0].version, projet, 'the first entry is the version being built');
  assert.strictEqual(liste.length, 60);
  assert.strictEqual(liste.reduce((n, e) => n + e.points.length, 0), 253);
  for (let i = 0; i < liste.length; i += 1) {
    const e = liste[i];
    assert.match(e.version, /^\d+\.\d+\.\d+$/);
    assert.match(e.date, /^\d{4}-\d{2}-\d{2}$/);
    assert.ok(e.titre.trim() !== '' && e.points.length >= 1, e.version);
    for (const p of e.points) assert.strictEqual(p.split('**').length % 2, 1, `unpaired ** in ${e.version}`);
    if (i === 0) continue;
    assert.ok(window.comparerVersions(liste[i - 1].version, e.version) > 0, `${e.version} after ${liste[i - 1].version}`);
    assert.ok(liste[i - 1].date >= e.date, `date of ${e.version}`);
  }
  fermer();
});

test('versions compare by number, over three parts', async () => {
  const { window, fermer } = await page();
  const cas = [
    ['0.42.10', '0.42.9', 1],
    ['0.9.0', '0.10.0', -1],
    ['1.0', '1.0.0', 0],
    ['0.47.0.1', '0.47.0', 0],
    ['0.x.1', '0.0.1', 0],
    ['2', '1.99.99', 1],
  ];
  for (const [a, b, signe] of cas) assert.strictEqual(Math.sign(window.comparerVersions(a, b)), signe, `${a} / ${b}`);
  fermer();
});

test('the mark: a dot for unread versions, "Nouveau" on each, and opening reads them', async (t) => {
  const DIX = ['0.47.0', '0.46.0', '0.45.0', '0.44.1', '0.44.0', '0.43.0', '0.42.9', '0.42.8', '0.42.7', '0.42.6'];
  const cas = [
    { nom: 'first start', stockage: {}, point: false, neuves: [], apres: '0.47.0' },
    { nom: 'one version behind', stockage: { [CLE]: '0.46.0' }, point: true, neuves: ['0.47.0'], apres: '0.47.0' },
    { nom: 'ten versions behind', stockage: { [CLE]: '0.42.5' }, point: true, neuves: DIX, apres: '0.47.0' },
    { nom: 'up to date', stockage: { [CLE]: '0.47.0' }, point: false, neuves: [], apres: '0.47.0' },
    { nom: 'an older version installed again', stockage: { [CLE]: '0.48.0' }, point: false, neuves: [], apres: '0.47.0' },
    { nom: 'storage refused', avant: stockageRefuse, point: false, neuves: [], apres: null },
  ];
  for (const c of cas) {
    await t.test(c.nom, async () => {
      const p = await page({ stockage: c.stockage, avant: c.avant });
      const marque = () => (c.avant ? null : p.window.localStorage.getItem(CLE));
      if (!c.stockage?.[CLE] && !c.avant) assert.strictEqual(marque(), '0.47.0', 'the first start notes where it stands');
      assert.strictEqual(p.point(), c.point, 'dot at load');
      p.$('nouveautesBtn').click();
      assert.ok(p.ouvert());
      assert.strictEqual(p.document.querySelectorAll('#nouveautesListe .nouv-version').length, 60);
      assert.deepStrictEqual(p.neuves(), c.neuves);
      assert.deepStrictEqual(
        [...p.document.querySelectorAll('.nouv-marque')].map((m) => m.textContent),
        c.neuves.map(() => 'Nouveau'),
      );
      assert.strictEqual(p.point(), false, 'no dot once read');
      assert.strictEqual(marque(), c.apres);
      p.fermer();
    });
  }
});

test('an entry shows its number, title, mark and French date, with its bold spans as text', async () => {
  const { window, document, fermer } = await page();
  assert.strictEqual(window.dateNouveaute('2026-09-01'), '1 septembre 2026');
  assert.strictEqual(window.dateNouveaute('2026-08-24'), '24 août 2026');
  assert.strictEqual(window.dateNouveaute('septembre'), 'septembre');
  assert.strictEqual(window.dateNouveaute('2026-13-01'), '2026-13-01');

  const bloc = window.blocVersion({
    version: '9.9.9',
    date: '2026-01-05',
    titre: '<i>titre</i>',
    points: ['**Gras d’abord.** Puis le reste.', 'Texte <b>brut</b> puis **gras** et ****fin'],
  }, true);
  assert.strictEqual(bloc.className, 'nouv-version neuve');
  assert.deepStrictEqual(
    [...bloc.querySelector('.nouv-tete').children].map((e) => [e.className, e.textContent]),
    [['nouv-num', '9.9.9'], ['nouv-titre', '<i>titre</i>'], ['nouv-marque', 'Nouveau'], ['nouv-date', '5 janvier 2026']],
  );
  const [premier, second] = bloc.querySelectorAll('.nouv-points li');
  assert.strictEqual(premier.firstChild.nodeName, 'STRONG', 'no empty text before a leading bold span');
  assert.deepStrictEqual([...premier.childNodes].map((n) => n.textContent), ['Gras d’abord.', ' Puis le reste.']);
  assert.strictEqual(second.querySelector('b'), null, 'markup in a point stays text');
  assert.deepStrictEqual(
    [...second.childNodes].map((n) => [n.nodeName, n.textContent]),
    [['#text', 'Texte <b>brut</b> puis '], ['STRONG', 'gras'], ['#text', ' et '], ['#text', 'fin']],
  );
  assert.strictEqual(window.blocVersion({ version: '1.0.0', date: '2026-01-01', titre: 't', points: [] }, false)
    .querySelector('.nouv-marque'), null);
  assert.strictEqual(document.querySelector('.nouv-version'), null, 'nothing is drawn before opening');
  fermer();
});

test('the list closes by its button, its backdrop and Escape, not by a click on its card', async () => {
  const p = await page();
  const { $, window, ouvert } = p;
  const touche = (key) => window.document.body.dispatchEvent(new window.KeyboardEvent('keydown', { key, bubbles: true }));
  window.ouvrirNouveautes();
  await p.attendre(15);
  assert.strictEqual(window.document.activeElement, $('nouveautesFermer'), 'the close button takes the focus');
  $('nouveautesListe').click();
  assert.ok(ouvert(), 'a click inside the card keeps it open');
  $('nouveautesOverlay').dispatchEvent(new window.MouseEvent('click', { bubbles: true }));
  assert.ok(!ouvert());
  window.ouvrirNouveautes();
  touche('a');
  assert.ok(ouvert());
  touche('Escape');
  assert.ok(!ouvert());
  window.ouvrirNouveautes();
  $('nouveautesFermer').click();
  assert.ok(!ouvert());
  p.fermer();
});
