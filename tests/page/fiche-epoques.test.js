'use strict';
// The sheet's weaknesses in an older game read the types the entry had
// there, from the real reserve: Clefairy was Normal before Fairy, Togetic
// Normal/Flying, the Rotom forms Electric/Ghost in the fourth generation.
const test = require('node:test');
const assert = require('node:assert');
const { pageDesOutils } = require('./reserves-reelles');

const MELOFEE = 35, TOGETIC = 176, TOGEKISS = 468, SNUBBULL = 209, MOTISMA_CHALEUR = 10008, MOTISMA_TONTE = 10012;

// One text per row: "×2 Combat Sol".
function affinites(p) {
  return [...p.$('ficheAffinites').querySelectorAll('.affinite')].map((r) => [r.querySelector('.affinite-mult').textContent,
    ...[...r.querySelectorAll('.affinite-types > *')].map((t) => t.alt || t.textContent)].join(' '));
}

test('an older game\'s weaknesses come from the types of that game, today\'s elsewhere', async () => {
  const p = pageDesOutils({ fiches: [MELOFEE, TOGETIC, TOGEKISS, SNUBBULL, MOTISMA_CHALEUR, MOTISMA_TONTE] });
  const ouvrir = async (onglet, id) => {
    p.evaluer(`currentTab = ${JSON.stringify(onglet)}; openPreview(allEntries.find((e) => e.id === ${id}), null)`);
    await p.attendre(5);
    return affinites(p);
  };
  const normal = ['×2 Combat', '×0 Spectre'];
  const normalVol = ['×2 Roche Électrik Glace', '×0.5 Insecte Plante', '×0 Sol Spectre'];
  const electrikSpectre = ['×2 Sol Spectre Ténèbres', '×0.5 Vol Poison Insecte Acier Électrik', '×0 Normal Combat'];
  const cas = [
    ['gsc', MELOFEE, normal], ['bw', MELOFEE, normal], ['xy', MELOFEE, ['×2 Poison Acier', '×0.5 Combat Insecte Ténèbres', '×0 Dragon']],
    ['rby', MELOFEE, normal], ['dp', SNUBBULL, normal],
    ['gsc', TOGETIC, normalVol], ['dp', TOGEKISS, normalVol], ['b2w2', TOGEKISS, normalVol],
    ['dp', MOTISMA_CHALEUR, electrikSpectre], ['hgss', MOTISMA_TONTE, electrikSpectre],
    ['bw', MOTISMA_CHALEUR, ['×4 Sol', '×2 Roche Eau', '×0.5 Vol Insecte Feu Plante Électrik Glace', '×0.25 Acier']],
  ];
  for (const [onglet, id, attendu] of cas) {
    const rangees = await ouvrir(onglet, id);
    assert.deepStrictEqual(rangees.filter((r) => !r.startsWith('×1')), attendu, `${id} sur ${onglet}`);
    assert.doesNotMatch(p.$('ficheAffinites').textContent, /que le relevé ne connaît pas/);
  }
  // The type chips of the band stay today's.
  await ouvrir('gsc', MELOFEE);
  assert.deepStrictEqual([...p.$('ficheTypes').querySelectorAll('img')].map((i) => i.alt), ['Fée']);
});
