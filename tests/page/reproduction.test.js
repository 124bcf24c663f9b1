'use strict';
// Breeding: who lays an egg with whom (shared egg group, Ditto, genders),
// the partners list with its filters and batches, and the fifteen groups.
const test = require('node:test');
const assert = require('node:assert');
const { pageDesOutils } = require('./reserves-reelles');

const BULBIZARRE = 1, HERBIZARRE = 2, SALAMECHE = 4, NIDORAN_F = 29, NIDORAN_M = 32, GRAVALANCH = 74, MAGNEATI = 81,
  KICKLEE = 106, TAUROS = 128, METAMORPH = 132, ARTIKODIN = 144, LEVEINARD = 113, TOGEPI = 175, LEUPHORIE = 242;
const FICHES = [BULBIZARRE, HERBIZARRE, SALAMECHE, NIDORAN_F, NIDORAN_M, GRAVALANCH, MAGNEATI, KICKLEE, TAUROS,
  METAMORPH, ARTIKODIN, LEVEINARD, TOGEPI, LEUPHORIE];

function pageRepro(options = {}) {
  const p = pageDesOutils({ fiches: FICHES, scripts: ['combat', 'strategie', 'reproduction'], ...options });
  const parent = (id) => {
    p.evaluer(`ouvrirCoParent(allEntries.find((e) => e.id === ${id}))`);
    return p.textes('reproListe', '.repro-carte-nom');
  };
  const sexe = (valeur) => {
    p.$('reproSexe').value = valeur;
    p.$('reproSexe').dispatchEvent(new p.window.Event('change'));
    return p.textes('reproListe', '.repro-carte-nom');
  };
  return { ...p, parent, sexe };
}

test('partners by egg group, with the sex of one\'s own: Ditto always stays, a same-sex-only species goes', () => {
  const p = pageRepro();
  assert.deepStrictEqual(p.parent(BULBIZARRE), ['Herbizarre', 'Salamèche', 'Nidoran♀', 'Nidoran♂', 'Métamorph']);
  assert.strictEqual(p.$('reproCompte').textContent, '5 partenaires compatibles');
  assert.strictEqual(p.$('reproNom').value, 'Bulbizarre');
  assert.deepStrictEqual(p.textes('reproChoisi', '.repro-puce'), ['Monstrueux', 'Végétal']);
  assert.strictEqual(p.$('reproChoisi').querySelector('.repro-choisi-genre').textContent, 'Taux de genre : 87,5 % mâle · 12,5 % femelle');
  const cartes = [...p.$('reproListe').querySelectorAll('.repro-carte')];
  assert.deepStrictEqual(cartes.map((c) => c.querySelector('.repro-carte-groupes').textContent), [
    'Monstrueux · Végétal  ·  87,5 % mâle · 12,5 % femelle', 'Monstrueux  ·  87,5 % mâle · 12,5 % femelle',
    'Monstrueux  ·  100 % femelle', 'Monstrueux  ·  100 % mâle', 'Métamorph : compatible avec tous',
  ]);
  assert.strictEqual(cartes[0].title, 'Ouvrir la fiche de Herbizarre');
  cartes[0].click();
  assert.strictEqual(p.evaluer('previewEntry.id'), HERBIZARRE);

  assert.deepStrictEqual(p.sexe('male'), ['Herbizarre', 'Salamèche', 'Nidoran♀', 'Métamorph'], 'a male needs a female');
  assert.deepStrictEqual(p.sexe('femelle'), ['Herbizarre', 'Salamèche', 'Nidoran♂', 'Métamorph']);
  p.sexe('all');

  p.saisir(p.$('reproFiltre'), ' NIDO ');
  assert.deepStrictEqual(p.textes('reproListe', '.repro-carte-nom'), ['Nidoran♀', 'Nidoran♂']);
  p.saisir(p.$('reproFiltre'), 'zzz');
  assert.strictEqual(p.$('reproListe').textContent, 'Aucun partenaire ne correspond.');
  assert.strictEqual(p.$('reproCompte').textContent, '', 'no count beside a message');
  p.saisir(p.$('reproFiltre'), '');

  p.prendre('national', [SALAMECHE]);
  p.$('reproPossedes').click();
  assert.strictEqual(p.$('reproPossedes').getAttribute('aria-pressed'), 'true');
  assert.ok(p.$('reproPossedes').classList.contains('on'));
  assert.deepStrictEqual(p.textes('reproListe', '.repro-carte-nom'), ['Salamèche']);
  assert.strictEqual(p.$('reproListe').querySelector('.repro-carte').className, 'repro-carte possede');
});

test('the genderless breed with Ditto alone, two all-female species never, the Undiscovered with nobody', () => {
  const p = pageRepro();
  assert.deepStrictEqual(p.parent(MAGNEATI), ['Métamorph'], 'Geodude shares Mineral but not a sex');
  assert.strictEqual(p.$('reproChoisi').querySelector('.repro-choisi-genre').textContent, 'Asexué — ne pond qu\'avec Métamorph');
  assert.deepStrictEqual(p.parent(LEVEINARD), ['Métamorph'], 'Blissey is female too');
  const entree = (id) => `allEntries.find((e) => e.id === ${id})`;
  const cas = [
    [LEVEINARD, LEUPHORIE, false], [NIDORAN_M, TAUROS, false], [NIDORAN_M, NIDORAN_F, true],
    [MAGNEATI, METAMORPH, true], [METAMORPH, METAMORPH, true], [ARTIKODIN, METAMORPH, false], [TOGEPI, LEUPHORIE, false],
  ];
  for (const [a, b, attendu] of cas) {
    assert.strictEqual(p.evaluer(`peutPondreAvec(${entree(a)}, ${entree(b)})`), attendu, `${a} × ${b}`);
    assert.strictEqual(p.evaluer(`peutPondreAvec(${entree(b)}, ${entree(a)})`), attendu, `${b} × ${a}`);
  }

  assert.deepStrictEqual(p.parent(ARTIKODIN), []);
  assert.strictEqual(p.$('reproChoisi').querySelector('.repro-choisi-genre').textContent, 'Asexué', 'nobody, Ditto included');
  assert.strictEqual(p.$('reproListe').textContent, 'Artikodin appartient au groupe Inconnu : il ne se reproduit avec personne. '
    + 'C\'est le cas des légendaires, des fabuleux et des bébés.');
  assert.strictEqual(p.$('reproCompte').textContent, '');
  assert.deepStrictEqual(p.parent(SALAMECHE + 1000), [], 'an entry without a record');
  assert.strictEqual(p.$('reproListe').textContent, 'Aucun groupe d\'œuf répertorié pour cette forme.');
  assert.deepStrictEqual(p.textes('reproChoisi', '.repro-puce'), ['aucun groupe']);
});

test('Ditto lays with every species that has a group outside Undiscovered, sixty at a time', () => {
  const kanto = Array.from({ length: 151 }, (_, i) => i + 1);
  const p = pageRepro({ fiches: kanto });
  const attendus = p.evaluer(`allEntries.filter((e) => e.id === e.speciesId && e.id !== ${METAMORPH}
    && ficheEmbarquee(e) && ficheEmbarquee(e).oeufs.length && !ficheEmbarquee(e).oeufs.includes(15)).length`);
  assert.ok(attendus > 120, `${attendus} partners`);
  assert.strictEqual(p.parent(METAMORPH).length, 60);
  assert.strictEqual(p.$('reproChoisi').querySelector('.repro-choisi-genre').textContent, 'Asexué', 'Ditto is the one it would need');
  assert.strictEqual(p.$('reproCompte').textContent, `${attendus} partenaires compatibles`);
  assert.strictEqual(p.$('reproPlus').textContent, `Afficher plus (${attendus - 60} restants)`);
  p.$('reproPlus').click();
  p.$('reproPlus').click();
  assert.strictEqual(p.textes('reproListe', '.repro-carte').length, attendus);
  assert.strictEqual(p.$('reproPlus').hidden, true);
  assert.strictEqual(p.sexe('male').length, 60, 'whatever the sex, Ditto takes any part');
});

test('the groups tab: one block per group, its members drawn at its first opening', () => {
  const p = pageRepro();
  p.evaluer('dessinerReproduction()');
  assert.strictEqual(p.$('reproListe').textContent, 'Choisis un Pokémon pour voir qui peut pondre avec lui.');
  const onglet = p.$('reproOnglets').querySelector('[data-outil="groupes"]');
  onglet.click();
  assert.strictEqual(onglet.getAttribute('aria-selected'), 'true');
  assert.ok(p.$('repro-groupes').classList.contains('active'));
  const blocs = [...p.$('reproGroupes').querySelectorAll('.repro-groupe')];
  const resumes = blocs.map((b) => b.querySelector('summary').textContent);
  assert.ok(resumes.includes('Métamorph1 espècecompatible avec tous les autres groupes'));
  assert.ok(resumes.includes('Inconnu2 espècesne se reproduit avec personne'));
  assert.deepStrictEqual(blocs.map((b) => b.querySelector('.repro-puce').className),
    ['repro-puce g1', 'repro-puce g5', 'repro-puce g6', 'repro-puce g7', 'repro-puce g8', 'repro-puce g10',
      'repro-puce g13', 'repro-puce g14', 'repro-puce g15'], 'by id');
  assert.strictEqual(p.$('reproGroupes').querySelector('.repro-membres'), null, 'nothing drawn folded');
  const mineral = blocs[5];
  mineral.open = true;
  mineral.dispatchEvent(new p.window.Event('toggle'));
  mineral.dispatchEvent(new p.window.Event('toggle'));
  assert.deepStrictEqual([...mineral.querySelectorAll('.repro-membres img')].map((i) => i.alt), ['Racaillou', 'Magnéti']);
  assert.strictEqual(mineral.querySelectorAll('.repro-membres').length, 1, 'built once');

  p.evaluer(`ouvrirCoParent(allEntries.find((e) => e.id === ${BULBIZARRE}))`);
  assert.ok(p.$('repro-parent').classList.contains('active'), 'the sheet opens the co-parent tab');
});
