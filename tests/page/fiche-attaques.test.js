'use strict';
// Learned moves: the blocks decoded, the games offered by tab, the sections
// sorted, the filter, and a sheet changed while the file loads.
const test = require('node:test');
const assert = require('node:assert');
const { pageDeFiche } = require('./page-fiche');

const PIKACHU = 25;

const onglets = (p) => [...p.$('ficheAttaquesJeux').querySelectorAll('.jeu-onglet')];
const sections = (p) => p.textes('ficheAttaques', '.attaques-section > .attaques-titre');

test('blocks decode machine flags in palette order, then the listed moves', () => {
  const p = pageDeFiche({ modules: [] });
  const decoder = (bloc, palette) => JSON.parse(p.evaluer(`JSON.stringify(decoderBloc(${JSON.stringify(bloc)}, "7", { palettes: { 7: ${JSON.stringify(palette)} } }))`));
  assert.deepStrictEqual(decoder('|m.1.d', []), [{ capacite: 22, methode: 1, niveau: 13 }]);
  // 0x05 then 0x01: palette positions 0, 2 and 8.
  assert.deepStrictEqual(decoder('BQE|a.2', [5, 6, 7, 8, 9, 10, 11, 12, 13]).map((c) => [c.capacite, c.methode, c.niveau]),
    [[5, 4, 0], [7, 4, 0], [13, 4, 0], [10, 2, 0]]);
  assert.deepStrictEqual(decoder('@@|', [1, 2]), [], 'undecodable flags count as none');
});

test('a game tab offers its own group alone; home offers every game but the Japanese ones, newest with levels first shown', async () => {
  const p = pageDeFiche({ onglet: 'frlg' });
  await p.ouvrir(PIKACHU);
  assert.deepStrictEqual(onglets(p), [], 'one group: no tab strip');
  assert.match(sections(p)[0], /^Par niveau/);

  p.evaluer('currentTab = "home"');
  await p.ouvrir(PIKACHU);
  const noms = onglets(p).map((o) => o.textContent);
  assert.strictEqual(noms[0], 'Rouge / Bleu', 'oldest first');
  const slugs = onglets(p).map((o) => p.evaluer(`DONNEES_ATTAQUES.groupes[${o.dataset.groupe}][0]`));
  assert.ok(!slugs.some((g) => g.endsWith('-japan')), slugs.join(', '));
  assert.ok(p.evaluer('Object.keys(DONNEES_ATTAQUES.especes[25]).some((g) => DONNEES_ATTAQUES.groupes[g][0].endsWith("-japan"))'));
  const actif = p.$('ficheAttaquesJeux').querySelector('.jeu-onglet.active');
  assert.strictEqual(actif.getAttribute('aria-selected'), 'true');
  assert.strictEqual(actif.textContent, 'Écarlate / Violet', 'the newest group that teaches by level');
  assert.strictEqual(noms.at(-1), 'Champions', 'a later game without level-up moves is offered, not opened');
  // A game has one name, the sheet's own, on its tab too.
  assert.ok(noms.includes('Let\'s Go Pikachu / Évoli') && noms.includes('Légendes Arceus'), noms.join(' | '));
  assert.ok(!noms.some((n) => /Let’s Go,|\*| : /.test(n)), noms.join(' | '));

  onglets(p)[0].click();
  assert.ok(onglets(p)[0].classList.contains('active'));
  assert.strictEqual(actif.getAttribute('aria-selected'), 'false');
  assert.deepStrictEqual(p.textes('ficheAttaquesNav', '.raccourci').map((r) => r.replace(/\d+$/, '')), ['Niveau', 'CT', 'CS', 'Autres']);

  // One stop, the open game's; the arrows, Home and End move it and show the game reached.
  const arrets = () => onglets(p).filter((o) => o.tabIndex === 0);
  assert.deepStrictEqual(arrets(), [onglets(p)[0]]);
  const touche = (key) => p.document.activeElement.dispatchEvent(new p.window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
  onglets(p)[0].focus();
  for (const [key, rang] of [['ArrowRight', 1], ['End', noms.length - 1], ['ArrowRight', 0], ['ArrowLeft', noms.length - 1], ['Home', 0]]) {
    touche(key);
    assert.strictEqual(p.document.activeElement, onglets(p)[rang], key);
    assert.deepStrictEqual([arrets(), onglets(p)[rang].getAttribute('aria-selected')], [[onglets(p)[rang]], 'true'], key);
  }

  p.evaluer('currentTab = "za"');
  await p.ouvrir(PIKACHU);
  assert.strictEqual(onglets(p).length, noms.length, 'a game without learnsets offers every game');
  assert.strictEqual(arrets().length, 1, 'a sheet drawn anew keeps one stop');
});

test('sections: the most accessible level wins, machines in numeric order, the unlabelled last', () => {
  const p = pageDeFiche({ modules: [] });
  const reserve = { capacites: { 1: ['Écras’Face'], 2: ['Poing Karaté'], 3: ['Torgnoles'], 4: ['Poing Comète'], 5: ['Ultimapoing'], 6: ['Jackpot'] } };
  const trier = (liste, machines) => JSON.parse(p.evaluer(`JSON.stringify(trierAttaques(${JSON.stringify(liste)}, ${JSON.stringify(machines)}, ${JSON.stringify(reserve)}))`));
  const niveau = (m, n) => ({ capacite: m, methode: 1, niveau: n });
  const s = trier([niveau(1, 1), niveau(1, 0), niveau(2, 0), niveau(2, 12), niveau(3, 30), niveau(3, 12)], {});
  assert.deepStrictEqual(s.niveau.map((i) => [i.capacite, i.etiquette]), [[2, 'Évo.'], [1, 'Nv. 1'], [3, 'Nv. 12']]);
  const machine = (m) => ({ capacite: m, methode: 4, niveau: 0 });
  const m = trier([machine(1), machine(2), machine(3), machine(4), machine(5)], { 1: 'CT10', 2: 'CT02', 3: 'CS01', 5: 'CT01' });
  assert.deepStrictEqual(m.CT.map((i) => i.etiquette), ['CT01', 'CT02', 'CT10', '—']);
  assert.deepStrictEqual(m.CS.map((i) => i.etiquette), ['CS01']);
  const autres = trier([{ capacite: 6, methode: 10, niveau: 0 }, { capacite: 5, methode: 2, niveau: 0 }, { capacite: 4, methode: 6, niveau: 0 }], {});
  assert.deepStrictEqual(autres.autre.map((i) => i.capacite), [6]);
  assert.deepStrictEqual(autres.oeuf.map((i) => i.capacite), [4, 5], 'by name');
});

test('the filter hides what does not match and brings every count back when cleared', async () => {
  const p = pageDeFiche({ onglet: 'rby' });
  await p.ouvrir(PIKACHU);
  const filtre = p.$('ficheAttaquesFiltre');
  assert.ok(!filtre.hidden);
  const comptes = () => p.textes('ficheAttaques', '.attaques-compte');
  const avant = comptes();
  const taper = (texte) => {
    filtre.value = texte;
    filtre.dispatchEvent(new p.window.Event('input'));
  };
  taper('éclair');
  const visibles = [...p.$('ficheAttaques').querySelectorAll('.attaque-ligne:not(.entete)')].filter((l) => !l.hidden);
  assert.ok(visibles.length > 0 && visibles.every((l) => l.querySelector('.attaque-nom').textContent.toLowerCase().includes('éclair')));
  taper('zzz');
  assert.ok([...p.$('ficheAttaques').querySelectorAll('.attaques-section')].every((s) => s.hidden));
  assert.strictEqual(p.$('ficheAttaques').querySelectorAll('.attaques-aucune').length, 1);
  taper('zzzz');
  assert.strictEqual(p.$('ficheAttaques').querySelectorAll('.attaques-aucune').length, 1, 'added once');
  taper('');
  assert.deepStrictEqual(comptes(), avant);
  assert.strictEqual(p.$('ficheAttaques').querySelector('.attaques-aucune'), null);
  const ligne = p.$('ficheAttaques').querySelector('.attaque-ligne:not(.entete)');
  assert.deepStrictEqual([...ligne.children].map((c) => c.className),
    ['attaque-cle', 'attaque-nom', 'type-img', 'attaque-cat col-cat speciale', 'attaque-chiffre col-puis', 'attaque-chiffre col-pp', 'attaque-chiffre col-prec']);
});

test('the moves file late or missing: a sheet changed meanwhile never gets the first one\'s moves, and the next one tries again', async () => {
  const p = pageDeFiche({ modules: [] });
  p.evaluer('openPreview(allEntries.find((e) => e.id === 25), null)');
  assert.strictEqual(p.texte('ficheAttaques'), 'Chargement des capacités…');
  p.evaluer('openPreview(allEntries.find((e) => e.id === 10091), null)');
  await p.attendre(1);
  p.fournir('attaques');
  for (const s of p.injectes()) if (s.src.endsWith('donnees-attaques.js')) s.dispatchEvent(new p.window.Event('load'));
  await p.attendre(5);
  const pikachu = p.evaluer('JSON.stringify(Object.keys(DONNEES_ATTAQUES.especes[25]))');
  assert.notStrictEqual(onglets(p).length, JSON.parse(pikachu).length - 2);
  assert.ok(!p.textes('ficheAttaques', '.attaque-nom').includes('Éclair'), 'Alolan Rattata learns no Thunder Shock');

  const absente = pageDeFiche({ modules: [] });
  await absente.ouvrir(PIKACHU, 1);
  for (const s of absente.injectes()) s.dispatchEvent(new absente.window.Event('error'));
  await absente.attendre(5);
  assert.strictEqual(absente.texte('ficheAttaques'), 'Réserve des attaques indisponible. Elle se génère avec outils/generer-attaques.html.');
  assert.ok(absente.$('ficheAttaquesFiltre').hidden);
  const avant = absente.injectes().length;
  await absente.ouvrir(PIKACHU, 1);
  assert.ok(absente.injectes().length > avant, 'asked again');
});
