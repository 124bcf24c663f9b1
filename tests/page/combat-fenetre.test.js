'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { ESPECES, RESERVE, pageCombat } = require('./fixtures/combat-donnees');
const { laisserFiler } = require('./horloge');

function fenetre({ reserve = RESERVE, fichesEnRoute = false } = {}) {
  const p = pageCombat({
    html: 'page',
    scripts: ['donnees', 'noyau', 'icones', 'fiche', 'combat'],
    avant(window) {
      if (reserve) window.DONNEES_ATTAQUES = reserve;
      // As at start: the reserve waits for the records' module, which sets DONNEES_FICHES when it has run.
      if (fichesEnRoute) {
        window.FICHES_A_VENIR = window.DONNEES_EMBARQUEES.fiches;
        Object.defineProperty(window.DONNEES_EMBARQUEES, 'fiches', { configurable: true, get: () => window.DONNEES_FICHES });
      }
    },
  });
  const $ = (id) => p.document.getElementById(id);
  const entree = (id) => ({ id, speciesId: id, name: String(id), display: ESPECES[id] ? ESPECES[id].nom : 'Inconnu' });
  const jeu = (id, changes = {}) => Object.assign(p.window.nouveauJeu(entree(id)), changes);
  const options = (menu) => [...$(menu).options].map((o) => o.textContent);
  // The stepper of one column of one stat line.
  const champ = (ligne, colonne) => $('jeuStats').children[ligne].children[colonne];
  const taper = (pas, texte) => {
    const input = pas.querySelector('input');
    input.value = texte;
    input.dispatchEvent(new p.window.Event('change'));
    return input.value;
  };
  return { p, $, jeu, options, champ, taper };
}

test('the window edits a copy: "Annuler" and Escape discard, "Valider" hands the copy back', async () => {
  const { p, $, jeu, taper } = fenetre();
  const original = jeu(228);
  const recus = [];
  p.window.ouvrirJeuModal(original, { role: 'Attaquant' }, (copie) => recus.push(copie));
  assert.strictEqual($('jeuOverlay').style.display, 'flex');
  assert.strictEqual($('jeuRole').textContent, 'Attaquant');
  assert.strictEqual($('jeuTitre').textContent, 'Malosse');
  assert.ok($('jeuBlocCapacite').hidden, 'no moves block without avecCapacite');
  assert.strictEqual(taper($('jeuNiveau').parentElement, '80'), '80');
  $('jeuAnnuler').click();
  assert.strictEqual($('jeuOverlay').style.display, 'none');
  assert.strictEqual(original.niveau, 50);

  p.window.ouvrirJeuModal(original, {}, (copie) => recus.push(copie));
  assert.strictEqual($('jeuRole').textContent, 'Configuration');
  assert.strictEqual($('jeuNiveau').value, '50', 'the former level, not the cancelled one');
  taper($('jeuNiveau').parentElement, '72');
  p.document.body.dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  assert.strictEqual($('jeuOverlay').style.display, 'none');

  p.window.ouvrirJeuModal(original, {}, (copie) => recus.push(copie));
  taper($('jeuNiveau').parentElement, '72');
  $('jeuObjet').value = 'orbevie';
  $('jeuObjet').dispatchEvent(new p.window.Event('change'));
  $('jeuValider').click();
  assert.strictEqual($('jeuOverlay').style.display, 'none');
  assert.strictEqual(recus.length, 1);
  assert.deepStrictEqual([recus[0].niveau, recus[0].objet, original.niveau, original.objet], [72, 'orbevie', 50, '']);
  assert.strictEqual(recus[0].entry, original.entry, 'the entry is shared');
  p.fermer();
});

test('menus: natures with their effect, abilities with theirs, items with their help', () => {
  const { p, $, jeu, options } = fenetre();
  p.window.ouvrirJeuModal(jeu(325, { nature: 'sage' }), {}, () => {});
  assert.strictEqual(options('jeuNature').length, 25);
  assert.strictEqual(options('jeuNature')[13], 'Modeste  (+Atk Spé / −Atk)');
  assert.strictEqual($('jeuNature').value, 'sassy', 'an old key reads as the nature with its effect');
  assert.deepStrictEqual(options('jeuTalent'), ['Isograisse  —  Feu et Glace ×0,5', 'talent 20', 'talent 82 (caché)']);
  assert.strictEqual(options('jeuObjet')[2], 'Lunettes Choix  —  Atk Spé ×1,5');
  assert.strictEqual(options('jeuObjet')[0], '— aucun —');
  // A set stored by another copy keeps its item; one of an earlier version reads as the same item.
  for (const [cle, attendue] of [['mouchoir', 'mouchoir'], ['baton', 'baton'], ['lunettes', 'mouchoir'], ['balle', 'baton']]) {
    const gardes = [];
    p.window.ouvrirJeuModal(jeu(25, { objet: cle }), {}, (c) => gardes.push(c));
    assert.strictEqual($('jeuObjet').value, attendue, cle);
    $('jeuValider').click();
    assert.strictEqual(gardes[0].objet, attendue, cle);
  }

  const recus = [];
  p.window.ouvrirJeuModal(jeu(999), {}, (c) => recus.push(c));
  assert.deepStrictEqual(options('jeuTalent'), ['Aucun talent répertorié']);
  assert.strictEqual($('jeuStats').textContent, 'Statistiques indisponibles pour cette forme.');
  $('jeuValider').click();
  assert.strictEqual(recus[0].talent, null);
  p.fermer();
});

test('the stats grid: markers of the nature, steppers clamped, stages and the EV line', () => {
  const { p, $, jeu, champ, taper } = fenetre();
  p.window.ouvrirJeuModal(jeu(143, { nature: 'adamant' }), {}, () => {});
  const noms = [...$('jeuStats').children].map((l) => l.children[0]);
  assert.deepStrictEqual(noms.map((n) => n.textContent), ['HP', 'Atk +', 'Def', 'Atk Spé −', 'Def Spé', 'Spd']);
  assert.deepStrictEqual([noms[1].className, noms[3].className], ['jeu-stat-nom boost', 'jeu-stat-nom malus']);
  assert.strictEqual(champ(0, 4).title, 'Les PV ne changent pas de palier');

  assert.strictEqual(taper(champ(1, 3), '300'), '252');
  assert.strictEqual(taper(champ(2, 3), 'abc'), '0');
  assert.strictEqual(taper(champ(1, 4), '-9'), '-6');
  assert.strictEqual(taper(champ(2, 4), '2'), '+2');
  assert.strictEqual(champ(1, 5).className, 'jeu-stat-total baisse');

  // Snorlax's Defense at level 50 is 85 with 0 EV; one stage up gives ×1.5.
  taper(champ(2, 4), '1');
  assert.strictEqual(champ(2, 5).textContent, '85 → 127');
  assert.strictEqual(champ(2, 5).className, 'jeu-stat-total booste');
  taper($('jeuNiveau').parentElement, '100');
  assert.strictEqual(champ(2, 5).textContent, '166 → 249', 'a new level recomputes every line');

  for (const i of [0, 2, 3]) taper(champ(i, 3), '252');
  assert.strictEqual($('jeuEvTotal').textContent, '1008 / 508 EV répartis  ·  500 de trop');
  assert.ok($('jeuEvTotal').classList.contains('depasse'));
  taper(champ(3, 3), '0');
  taper(champ(2, 3), '4');
  assert.strictEqual($('jeuEvTotal').textContent, '508 / 508 EV répartis  ·  0 restants');
  assert.ok(!$('jeuEvTotal').classList.contains('depasse'));

  const plus = champ(1, 2).querySelector('button:last-child');
  assert.strictEqual(plus.title, 'Augmenter de 1');
  assert.strictEqual(champ(1, 3).querySelector('button').title, 'Diminuer de 4');
  plus.click();
  assert.strictEqual(champ(1, 2).querySelector('input').value, '31', 'clamped at the maximum');
  p.fermer();
});

test('the stepper: a press steps at once, poser sets without notifying', () => {
  const { p } = fenetre();
  const vus = [];
  const pas = p.window.champNombre({ valeur: 0, min: -6, max: 6, pas: 1, signe: true, onChange: (v) => vus.push(v) });
  const [moins, champ, plus] = pas.children;
  plus.dispatchEvent(new p.window.MouseEvent('pointerdown', { button: 0 }));
  plus.dispatchEvent(new p.window.MouseEvent('pointerup', { button: 0 }));
  plus.click();
  assert.strictEqual(champ.value, '+1', 'the click after a press does not step again');
  moins.click();
  moins.click();
  assert.strictEqual(champ.value, '-1', 'a click from the keyboard steps');
  pas.poser(5);
  assert.strictEqual(champ.value, '+5');
  assert.deepStrictEqual(vus, [1, 0, -1]);
  p.fermer();
});

test('moves: the attacking moves of every game, sorted, and a slot keeps only a move still offered', async () => {
  const { p, $, jeu, options } = fenetre();
  const recus = [];
  p.window.ouvrirJeuModal(jeu(228, { capacites: [82, 46, null, 399] }), { avecCapacite: true }, (c) => recus.push(c));
  assert.ok(!$('jeuBlocCapacite').hidden);
  assert.deepStrictEqual(options('jeuCapacite1'), ['Chargement…']);
  await laisserFiler();
  // Roar is a status move; Endeavor's power depends on what the set does not carry.
  assert.deepStrictEqual(options('jeuCapacite1'), [
    '— emplacement 1 libre —',
    'Charge  —  Normal Phys. 40',
    'Draco-Rage  —  Dragon Spé. Inflige toujours 40 PV',
    'Lance-Flammes  —  Feu Spé. 90',
    'Vibrobscur  —  Ténèbres Spé. 80',
  ]);
  assert.deepStrictEqual(['jeuCapacite1', 'jeuCapacite2', 'jeuCapacite4'].map((m) => $(m).value), ['82', '', '399']);
  assert.strictEqual(p.window.resumeCapacite(jeu(228, { capacites: [399, null, 82, null] })), 'Vibrobscur / Draco-Rage');
  $('jeuValider').click();
  assert.deepStrictEqual([...recus[0].capacites], [82, null, null, 399]);

  p.window.ouvrirJeuModal(jeu(325, { capacites: [399, null, null, null] }), { avecCapacite: true }, (c) => recus.push(c));
  await laisserFiler();
  assert.deepStrictEqual(options('jeuCapacite3'), ['— emplacement 3 libre —', 'Aucune capacité offensive répertoriée']);
  $('jeuValider').click();
  assert.deepStrictEqual([...recus[1].capacites], [null, null, null, null], 'another entry empties the slot');
  p.fermer();
});

test('moves: an unreachable reserve says so in every menu', async () => {
  const { p, jeu, options } = fenetre({ reserve: null });
  p.window.ouvrirJeuModal(jeu(228), { avecCapacite: true }, () => {});
  await laisserFiler();
  p.document.head.querySelector('script[src*="donnees-attaques"]').dispatchEvent(new p.window.Event('error'));
  await laisserFiler();
  for (const n of [1, 2, 3, 4]) assert.deepStrictEqual(options(`jeuCapacite${n}`), ['Réserve des capacités indisponible']);
  p.fermer();
});

test('a set opened before the sheet records are in says it waits, then gets its abilities and stats; a failed load says they are missing', async () => {
  for (const arrivee of ['load', 'error']) {
    const { p, $, jeu, options } = fenetre({ fichesEnRoute: true });
    const recus = [];
    p.window.ouvrirJeuModal(jeu(228), { role: 'Attaquant' }, (copie) => recus.push(copie));
    assert.strictEqual($('jeuStats').textContent, 'Chargement des statistiques…', arrivee);
    assert.deepStrictEqual(options('jeuTalent'), ['Chargement…'], arrivee);
    const module = p.document.querySelector('script[src$="donnees-fiches.js"]');
    assert.ok(module, 'the window asked for the records');
    if (arrivee === 'load') p.window.DONNEES_FICHES = p.window.FICHES_A_VENIR;
    module.dispatchEvent(new p.window.Event(arrivee));
    await p.attendre(1);
    if (arrivee === 'load') {
      assert.strictEqual($('jeuStats').children.length, 6, 'one line a stat');
      assert.strictEqual(options('jeuTalent').length, 3);
      $('jeuValider').click();
      assert.strictEqual(recus[0].talent, 48, 'the first ability, as a set made with the records has');
    } else {
      assert.strictEqual($('jeuStats').textContent, 'Statistiques indisponibles pour cette forme.');
      assert.deepStrictEqual(options('jeuTalent'), ['Aucun talent répertorié']);
    }
    p.fermer();
  }
  // Closed before they come: the next set opened is the one drawn.
  const { p, $, jeu } = fenetre({ fichesEnRoute: true });
  p.window.ouvrirJeuModal(jeu(228), {}, () => {});
  $('jeuAnnuler').click();
  p.window.DONNEES_FICHES = p.window.FICHES_A_VENIR;
  p.document.querySelector('script[src$="donnees-fiches.js"]').dispatchEvent(new p.window.Event('load'));
  await p.attendre(1);
  assert.strictEqual($('jeuOverlay').style.display, 'none');
  p.window.ouvrirJeuModal(jeu(325), {}, () => {});
  assert.strictEqual($('jeuTitre').textContent, 'Spoink');
  assert.strictEqual($('jeuStats').children.length, 6);
  p.fermer();
});
