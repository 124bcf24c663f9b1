'use strict';
// What the page shows of places, methods and items is French wherever the
// games have a French name, including where the public data has only the
// English one: every text of the generated modules, and the sheet's labels.
const test = require('node:test');
const assert = require('node:assert');
const { moduleGenere, pageDesOutils } = require('./reserves-reelles');

// Words of the data's English texts that no French name holds.
const ANGLAIS = /\b(the|of|across|within|from|Roaming|Random|caves|Path|Plant|Meetup|Dens|Wild|Areas?|Overworld|overworld|Underground|Bldg|Hideout|Outskirt|City|Town|Tower|Isle|Island|Receiving|Snagging|Ambushed|Encountering|Interacting|Fishing|Finding|Slathering|Catch|Capture during|spawn|chased|Special)\b/;

const anglais = (textes) => Array.from(textes).filter((t) => typeof t === 'string' && ANGLAIS.test(t));

test('no place, method or item of the generated modules is shown in English', () => {
  const lieux = moduleGenere('donnees-lieux.js', 'DONNEES_LIEUX');
  assert.deepStrictEqual(anglais(lieux.textes), []);
  assert.ok(lieux.textes.some((t) => t.includes('Terres Sauvages (Nids Dynamax) • ')), 'the Max Dens under their French name');
  const { dico } = moduleGenere('donnees-fiches.js', 'DONNEES_FICHES');
  for (const famille of ['lieux', 'methodes', 'objets', 'declencheurs', 'oeufs', 'courbes', 'versions']) {
    assert.deepStrictEqual(anglais(Object.values(dico[famille]).map((m) => m.fr)), [], famille);
  }
  assert.strictEqual(dico.objets[2231].fr, 'Bloc de Tourbe');
  const attaques = moduleGenere('donnees-attaques.js', 'DONNEES_ATTAQUES');
  assert.deepStrictEqual(anglais(Object.values(attaques.capacites).map((c) => c[0])), [], 'moves');
  assert.deepStrictEqual(anglais(Object.values(attaques.groupes).map((g) => g[1])), [], 'games of the moves');
  const cobblemon = moduleGenere('donnees-cobblemon.js', 'DONNEES_COBBLEMON');
  for (const liste of ['biomes', 'raretes', 'contextes', 'temps', 'meteos', 'notes', 'structures']) {
    assert.deepStrictEqual(anglais(cobblemon[liste]), [], liste);
  }
});

test('the sheet\'s own labels of methods, categories and Minecraft dimensions are French', () => {
  const p = pageDesOutils();
  for (const table of ['METHODES_RENCONTRE_FR', 'LIBELLES_CATEGORIE', 'NUANCES_CATEGORIE', 'LIBELLES_MENTION', 'DIMENSION_PUCE']) {
    assert.deepStrictEqual(anglais(Object.values(p.evaluer(table))), [], table);
  }
  assert.strictEqual(p.evaluer('DIMENSION_PUCE[0]'), '🌍 Surface');
});
