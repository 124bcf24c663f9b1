'use strict';
// How to get a Pokémon: the candidates of a query, and the paths of each in
// the order one would try them, over the surveyed games' categories, the
// sheet records' evolutions and the distributions.
const test = require('node:test');
const assert = require('node:assert');
const { pageDesOutils, moduleGenere } = require('./reserves-reelles');

const PIKACHU = 25, RAICHU = 26, INSECATEUR = 123, EVOLI = 133, MARILL = 183, AZUMARILL = 184, TOGEPI = 175, TOGETIC = 176,
  MENTALI = 196, CIZAYOX = 212, AZURILL = 298, TOGEKISS = 468, PHIONE = 489, MANAPHY = 490, HERBIZARRE = 2,
  FLORIZARRE = 3, MEGA_FLORIZARRE = 10033, PICHU = 172, PIKACHU_ROCKEUR = 10080, PIKACHU_CASQUETTE = 10094,
  DEBUGANT = 236, KICKLEE = 106, TYGNON = 107, KAPOERA = 237, BARGANTUA_BLANC = 10247, PARAGRUEL = 902;
const FICHES = [PIKACHU, RAICHU, INSECATEUR, EVOLI, MARILL, AZUMARILL, TOGEPI, TOGETIC, MENTALI, CIZAYOX, AZURILL, TOGEKISS,
  PHIONE, MANAPHY, HERBIZARRE, FLORIZARRE, MEGA_FLORIZARRE, PICHU, PIKACHU_ROCKEUR, PIKACHU_CASQUETTE, DEBUGANT,
  KICKLEE, TYGNON, KAPOERA, BARGANTUA_BLANC, PARAGRUEL];

function pageObtenir(fiches = FICHES) {
  const releves = moduleGenere('donnees-lieux.js', 'DONNEES_LIEUX').pokedexReleve;
  const p = pageDesOutils({
    fiches, jeux: Object.fromEntries(releves.map((cle) => [cle, fiches])),
    scripts: ['combat', 'strategie', 'reproduction', 'cadeaux', 'obtenir'],
  });
  const chercher = (q) => {
    p.saisir(p.$('obtenirQ'), q);
    return [...p.$('obtenirReponse').querySelectorAll('.obtenir-carte')];
  };
  const voies = (carte) => [...carte.querySelectorAll('.obtenir-voie')].map((v) => ({
    titre: v.querySelector('.obtenir-voie-titre').textContent,
    detail: v.querySelector('.obtenir-voie-detail')?.textContent,
    note: v.querySelector('.obtenir-voie-note')?.textContent,
    jeux: v.querySelector('.obtenir-voie-jeux')?.textContent,
    bouton: v.querySelector('button'),
  }));
  return { ...p, chercher, voies };
}

test('candidates: a number is a national number, a name is found folded in French or English', async () => {
  const p = pageObtenir();
  await p.evaluer('chargerPageObtenir()');
  assert.strictEqual(p.$('obtenirReponse').textContent, 'Tape un nom — « togépi », « spectrum », « phione » — ou un numéro.');
  assert.strictEqual(p.document.activeElement, p.$('obtenirQ'));
  const noms = (q) => p.chercher(q).map((c) => c.querySelector('.obtenir-nom').textContent);
  const numeros = (q) => p.chercher(q).map((c) => c.querySelector('.obtenir-no').textContent);
  const pikachus = p.evaluer(`allEntries.filter((e) => e.speciesId === ${PIKACHU}).length`);
  assert.deepStrictEqual(numeros('25'), Array(Math.min(pikachus, 12)).fill('#0025'), 'not #0250');
  assert.deepStrictEqual(noms('togépi'), ['Togepi']);
  assert.deepStrictEqual(noms('TOGEPI'), ['Togepi']);
  // The query sits at the start of "Mime Jr." and further into "M. Mime".
  assert.deepStrictEqual(noms('mime'), ['Mime Jr.', 'M. Mime', 'M. Mime (Galar)']);
  assert.deepStrictEqual(noms('eevee'), ['Évoli', 'Évoli Partenaire', 'Évoli (Gigamax)'], 'by its English name, forms by id');
  assert.strictEqual(p.chercher('a').length, 12);
  p.chercher('zzz');
  assert.strictEqual(p.$('obtenirReponse').textContent, 'Aucun Pokémon de ce nom.');
});

test('Togepi breeds from its own line; Azurill and Phione take the hand-written path first', async () => {
  const p = pageObtenir();
  await p.evaluer('chargerPageObtenir()');
  const [togepi] = p.chercher('togépi');
  const vt = p.voies(togepi);
  const reproduction = vt.find((v) => v.titre === '🥚 Par reproduction');
  assert.strictEqual(reproduction.detail, 'Fais un œuf de Togetic ou Togekiss femelle.');
  assert.strictEqual(reproduction.bouton.textContent, 'Voir avec qui le faire reproduire');
  assert.ok(vt.findIndex((v) => v.titre === '🥚 Par un œuf') < vt.indexOf(reproduction), 'the survey\'s egg path first');
  reproduction.bouton.click();
  assert.strictEqual(p.evaluer('currentPage'), 'reproduction');
  assert.strictEqual(p.$('reproNom').value, 'Togetic');

  const [azurill] = p.chercher('azurill');
  const va = p.voies(azurill);
  assert.deepStrictEqual([va[0].titre, va[0].detail],
    ['🥚 Par un œuf, avec un encens', 'Fais pondre Marill ou Azumarill en faisant tenir l’Encens Mer à l’un des parents.']);
  assert.ok(!va.some((v) => v.titre === '🥚 Par un œuf' || v.titre === '🥚 Par reproduction'), 'it replaces the plain egg path');
  va[0].bouton.click();
  assert.strictEqual(p.$('reproNom').value, 'Marill');

  const [phione] = p.chercher('phione');
  const vp = p.voies(phione);
  assert.strictEqual(vp[0].titre, '🥚 Par un œuf de Manaphy');
  vp[0].bouton.click();
  assert.strictEqual(p.$('reproNom').value, 'Manaphy');
});

// Each baby with the incense its line's parents must hold, as the games name it.
const BEBES_A_ENCENS = [
  [298, 'Marill ou Azumarill', 'l’Encens Mer', 'Marill'],
  [360, 'Qulbutoké', 'l’Encens Doux', 'Qulbutoké'],
  [406, 'Rosélia ou Roserade', 'l’Encens Fleur', 'Rosélia'],
  [433, 'Éoko', 'l’Encens Pur', 'Éoko'],
  [438, 'Simularbre', 'l’Encens Roc', 'Simularbre'],
  [439, 'M. Mime ou M. Mime (Galar) ou M. Glaquette', 'l’Encens Bizarre', 'M. Mime'],
  [440, 'Leveinard ou Leuphorie', 'l’Encens Veine', 'Leveinard'],
  [446, 'Ronflex', 'l’Encens Plein', 'Ronflex'],
  [458, 'Démanta', 'l’Encens Vague', 'Démanta'],
];

test('every incense baby names its own incense, on the how-to-get card and in the sheet\'s breeding block', async () => {
  const ids = [183, 184, 202, 315, 407, 358, 185, 122, 10168, 866, 113, 242, 143, 226, PICHU, PIKACHU];
  const p = pageObtenir([...BEBES_A_ENCENS.map(([id]) => id), ...ids]);
  await p.evaluer('chargerPageObtenir()');
  for (const [id, parents, encens, suite] of BEBES_A_ENCENS) {
    const voies = p.evaluer(`obtenirVoies(allEntries.find((e) => e.id === ${id}))`);
    assert.deepStrictEqual([voies[0].titre, voies[0].detail],
      ['Par un œuf, avec un encens', `Fais pondre ${parents} en faisant tenir ${encens} à l’un des parents.`], String(id));
    assert.ok(!voies.some((v) => v.titre === 'Par reproduction'), `${id}: without the incense the parent lays itself`);
    p.evaluer(`openPreview(allEntries.find((e) => e.id === ${id}), null)`);
    await p.attendre(5);
    assert.strictEqual(p.$('ficheOeufs').querySelector('.genre-note').textContent, 'Groupe Inconnu : il ne pond pas lui-même. '
      + `On l'obtient en faisant pondre ${suite}, son évolution, l'un des parents tenant ${encens.replace('’', '\'')} : sans lui, l'œuf donne ${suite}.`, String(id));
    p.evaluer('closePreview()');
  }
  // The locations survey's egg rows say it too, in every game.
  const lieux = moduleGenere('donnees-lieux.js', 'DONNEES_LIEUX');
  const oeuf = lieux.categories.indexOf('oeuf');
  for (const [id, , encens] of BEBES_A_ENCENS) {
    const rangees = Object.values(lieux.jeux).map((jeu) => jeu[id]).filter((r) => r && r[1] === oeuf);
    assert.ok(rangees.length, String(id));
    for (const [texte] of rangees) assert.match(lieux.textes[texte], new RegExp(`, l'un des parents tenant ${encens.replace('’', '\'')}$`));
  }
  // A baby without incense keeps the plain note and the plain breeding path.
  p.evaluer(`openPreview(allEntries.find((e) => e.id === ${PICHU}), null)`);
  await p.attendre(5);
  assert.strictEqual(p.$('ficheOeufs').querySelector('.genre-note').textContent,
    'Groupe Inconnu : il ne pond pas lui-même. On l\'obtient en faisant pondre Pikachu, son évolution.');
  const pichu = p.evaluer(`obtenirVoies(allEntries.find((e) => e.id === ${PICHU}))`);
  assert.ok(!pichu.some((v) => v.titre === 'Par un œuf, avec un encens'));
  assert.strictEqual(pichu.find((v) => v.titre === 'Par reproduction').detail, 'Fais un œuf de Pikachu femelle.');
});

test('evolutions say what to do: a trade with its held item and the Linking Cord, a friendship the sheet\'s way', async () => {
  const p = pageObtenir();
  await p.evaluer('chargerPageObtenir()');
  const cizayox = p.voies(p.chercher('cizayox')[0]).find((v) => v.titre === '🤝 Par échange');
  assert.strictEqual(cizayox.detail, 'Fais évoluer Insécateur, en tenant Peau Métal.');
  assert.strictEqual(cizayox.note, 'Il te faut un autre joueur — sauf dans Épée/Bouclier, Légendes Arceus, '
    + 'Écarlate/Violet et Légendes Z-A, où le Cordon de Liaison le remplace.');
  const mentali = p.voies(p.chercher('mentali')[0]).find((v) => v.titre === '🔁 Par évolution');
  assert.strictEqual(mentali.detail, 'D’Évoli — ' + p.evaluer(`conditionEvolution(ficheEmbarquee({ id: ${MENTALI}, speciesId: ${MENTALI} }).evo).join(', ')`));
  assert.match(mentali.detail, /le jour$/);
  const florizarre = p.voies(p.chercher('florizarre')[0]).find((v) => v.titre === '🔁 Par évolution');
  assert.strictEqual(florizarre.detail, 'Fais monter Herbizarre au niveau 32.');

  // Tyrogue's three evolutions say which stat must lead.
  const debugant = (id) => p.evaluer(`obtenirVoies(allEntries.find((e) => e.id === ${id}))`)
    .find((v) => v.titre === 'Par évolution').detail;
  assert.deepStrictEqual([KICKLEE, TYGNON, KAPOERA].map(debugant), ['Fais monter Debugant au niveau 20, Attaque > Défense.',
    'Fais monter Debugant au niveau 20, Attaque < Défense.', 'Fais monter Debugant au niveau 20, Attaque = Défense.']);
  // Only the white-striped form evolves, and the path names it.
  const paragruel = p.evaluer(`obtenirVoies(allEntries.find((e) => e.id === ${PARAGRUEL}))`).find((v) => /évolution/.test(v.titre));
  assert.match(paragruel.detail, /^De Bargantua Blanc/);

  const mega = p.evaluer(`obtenirVoies(allEntries.find((e) => e.id === ${MEGA_FLORIZARRE}))`);
  assert.ok(mega.every((v) => !(v.jeux && v.jeux.length)), 'a Mega is never met in a game');
});

test('the games of a path, the capture note, and the distributions button filled into the gifts page', async () => {
  const p = pageObtenir();
  await p.evaluer('chargerPageObtenir()');
  const capture = p.voies(p.chercher('pikachu')[0]).find((v) => v.titre === '🌿 Se capture');
  const tous = capture.jeux;
  assert.match(tous, /^Dans : Pokémon Rouge \/ Bleu · Pokémon Or \/ Argent · [^·]+ · [^·]+ et \d+ autres$/);
  const ligne = p.$('obtenirReponse').querySelector('.obtenir-voie-jeux');
  assert.strictEqual(ligne.title.split(' · ').length, 4 + Number(tous.match(/et (\d+) autres/)[1]), 'every game in the tooltip');
  assert.strictEqual(ligne.parentElement.querySelector('.obtenir-voie-lieux').textContent, 'La page Lieux dit où, jeu par jeu.');

  const distribution = p.voies(p.chercher('manaphy')[0]).find((v) => v.titre === '📮 Par une distribution');
  const n = moduleGenere('donnees-cadeaux.js', 'DISTRIBUTIONS').filter((r) => r[1] === MANAPHY).length;
  assert.ok(distribution.detail.startsWith(`${n} distributions relevées — Cartes en `), distribution.detail);
  // Each language once, in one phrase.
  const pikachu = p.evaluer(`obtenirVoies(allEntries.find((e) => e.id === ${PIKACHU}))`).find((v) => v.titre === 'Par une distribution');
  const [, langues] = /^\d+ distributions relevées — Cartes en ([^.]+)\.$/.exec(pikachu.detail);
  const liste = langues.split(', ');
  assert.ok(liste.includes('anglais') && liste.includes('japonais'), pikachu.detail);
  assert.deepStrictEqual(liste, [...new Set(liste)], pikachu.detail);
  assert.ok(!liste.some((l) => l.includes('Cartes')), pikachu.detail);
  distribution.bouton.click();
  assert.strictEqual(p.evaluer('currentPage'), 'cadeaux');
  assert.strictEqual(p.$('cadeauxQ').value, 'Manaphy');

  const sans = pageObtenir();
  const attente = sans.evaluer('chargerPageObtenir()');
  assert.strictEqual(sans.$('obtenirReponse').textContent, 'Lecture du relevé…');
  await attente;
  sans.evaluer('allEntries = allEntries.concat([{ id: 99999, speciesId: 99999, name: "inconnu", display: "Inconnumon", displayEn: "Unknownmon", gen: 9 }])');
  const [inconnu] = sans.chercher('inconnumon');
  assert.strictEqual(inconnu.querySelector('.obtenir-voie'), null);
  assert.match(inconnu.textContent, /Aucune voie connue : ni capture, ni œuf, ni évolution, ni distribution relevée\./);
});

test('a survey that cannot be read says so', async () => {
  const p = pageDesOutils({ scripts: ['combat', 'strategie', 'reproduction', 'cadeaux', 'obtenir'] });
  const attente = p.evaluer('chargerPageObtenir()');
  for (const s of p.document.head.querySelectorAll('script')) s.dispatchEvent(new p.window.Event('error'));
  await attente;
  assert.strictEqual(p.$('obtenirReponse').textContent, 'Le relevé des lieux n’a pas pu être lu.');
});

test('costume and cap Pikachu come from no evolution and from none of the species\' distributions', async () => {
  const p = pageObtenir();
  await p.evaluer('chargerPageObtenir()');
  const titres = (id) => [...p.evaluer(`obtenirVoies(allEntries.find((e) => e.id === ${id}))`).map((v) => v.titre)];
  assert.ok(titres(PIKACHU).includes('Par évolution') && titres(PIKACHU).includes('Par une distribution'));
  for (const forme of [PIKACHU_ROCKEUR, PIKACHU_CASQUETTE]) {
    assert.ok(!titres(forme).some((t) => /évolution|reproduction|distribution/.test(t)), String(forme));
  }
  const femelle = { ...p.evaluer(`allEntries.find((e) => e.id === ${PIKACHU})`), name: 'pikachu-female', spriteOnly: true };
  assert.ok(!p.evaluer(`obtenirVoies(${JSON.stringify(femelle)})`).some((v) => v.titre === 'Par une distribution'));
});

test('a form no egg gives says how it is got, and a line is bred only through a species that lays', async () => {
  const tout = Object.keys(moduleGenere('donnees-fiches.js', 'DONNEES_FICHES').especes).map(Number);
  const p = pageObtenir(tout);
  await p.evaluer('chargerPageObtenir()');
  const voies = (id) => p.evaluer(`obtenirVoies(allEntries.find((e) => e.id === ${id}))`)
    .map((v) => ({ titre: v.titre, detail: v.detail }));
  const CAS = [
    [PIKACHU_ROCKEUR, { titre: 'Par changement de forme', detail: 'C’est Pikachu Cosplayeur qui prend cette forme. Aucun œuf ne la donne.' }],
    [10085, { titre: 'Par une rencontre fixée ou un cadeau',
      detail: 'Cette forme ne vient que de rencontres fixées, de cadeaux ou de distributions (6ᵉ génération). Aucun œuf ne la donne.' }],
    [PIKACHU_CASQUETTE, { titre: 'Par une rencontre fixée ou un cadeau',
      detail: 'Cette forme ne vient que de rencontres fixées, de cadeaux ou de distributions (7ᵉ et 8ᵉ générations). Aucun œuf ne la donne.' }],
    [10272, { titre: 'Par une rencontre fixée ou un cadeau',
      detail: 'Cette forme ne vient que de rencontres fixées, de cadeaux ou de distributions (9ᵉ génération). Aucun œuf ne la donne.' }],
    [10199, { titre: 'En combat seulement', detail: 'Cette forme ne dure que le temps d’un combat : c’est Pikachu qui la prend. Aucun œuf ne la donne.' }],
    // Own Tempo Rockruff: a Dusk Lycanroc's egg hatches an ordinary Rockruff; a gift, and Max Raids in the Isle of Armor.
    [10151, { titre: 'Par une rencontre fixée ou un cadeau',
      detail: 'Cette forme ne vient que de rencontres fixées, de cadeaux ou de distributions (7ᵉ et 8ᵉ générations). Aucun œuf ne la donne.' }],
    [10001, { titre: 'Par changement de forme', detail: 'C’est Deoxys Normal qui prend cette forme. Aucun œuf ne la donne.' }],
  ];
  for (const [id, attendu] of CAS) assert.deepStrictEqual(voies(id).at(-1), attendu, String(id));
  // Bloodmoon Ursaluna is no Ursaring grown up, nor a Mega an Ivysaur grown up.
  const grandis = p.evaluer(`allEntries.filter((e) => ficheEmbarquee(e) && ficheEmbarquee(e).sansOeuf
    && obtenirVoies(e).some((v) => /évolution|objet|échange/i.test(v.titre))).map((e) => e.name)`);
  assert.deepStrictEqual([...grandis], []);
  // Oricorio's styles are met in the wild, and eggs keep the mother's.
  assert.ok(!voies(10123).some((v) => v.titre === 'Par changement de forme'), 'Oricorio');

  // Every form of the data: none that no egg gives is told to breed; no line is bred through a species that lays no egg.
  const fautes = p.evaluer(`allEntries.filter((e) => {
    const fiche = ficheEmbarquee(e);
    const repro = obtenirVoies(e).find((v) => v.titre === 'Par reproduction');
    if (!repro) return false;
    if (fiche && fiche.sansOeuf) return true;
    const noms = repro.detail.replace(/^Fais un œuf de /, '').replace(/ femelle\\.$/, '').split(' ou ');
    return obtenirDescendantsIds(e.speciesId).some((id) => {
      const f = ficheEmbarquee(allEntries.find((x) => x.id === id));
      return noms.includes(nomParEspece(id)) && (!f || !f.oeufs.length || f.oeufs.includes(15));
    });
  }).map((e) => e.name)`);
  assert.deepStrictEqual([...fautes], []);
  for (const id of [789, 772, 891, 803, 808]) assert.ok(!voies(id).some((v) => v.titre === 'Par reproduction'), String(id));

  // A regional form's egg comes from its own line's mother: Alolan Raticate, not Kanto's.
  const repro = (id) => voies(id).find((v) => v.titre === 'Par reproduction')?.detail;
  assert.strictEqual(repro(10091), 'Fais un œuf de Rattatac (Alola) femelle.');
  assert.strictEqual(repro(10161), 'Fais un œuf de Berserkatt femelle.');
  assert.strictEqual(repro(52), 'Fais un œuf de Persian femelle.', 'a Perrserker\'s egg is a Galarian Meowth');
  assert.strictEqual(repro(10027), 'Fais un œuf de Banshitrouye Mini femelle.');
  assert.strictEqual(repro(10229), 'Fais un œuf d’Arcanin (Hisui) femelle.');
});

test('a species whose forms are its genders is named once in the egg sentence, never "mâle femelle"', async () => {
  const p = pageObtenir([550, 10247, 902, 10248, 677, 678, 10025, 915, 916, 10254]);
  await p.evaluer('chargerPageObtenir()');
  const oeuf = (id) => p.evaluer(`obtenirVoies(allEntries.find((e) => e.id === ${id}))`).find((v) => v.titre === 'Par reproduction').detail;
  const CAS = [[10247, 'Fais un œuf de Paragruel femelle.'], [677, 'Fais un œuf de Mistigrix femelle.'], [915, 'Fais un œuf de Fragroin femelle.']];
  for (const [id, texte] of CAS) assert.strictEqual(oeuf(id), texte, String(id));
});
