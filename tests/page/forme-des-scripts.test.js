'use strict';
// One shape for every page script, so that the next one copies a good one: a
// head comment saying what the file holds, what it offers and what it uses;
// the body in closures; the top level only for shared variables; the offered
// names handed out in one place at the end of each closure, before the
// start-up call if there is one.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { PAGE } = require('./harness');
const { tete, horsDesFermetures, codeSeul, declarations, nomsDonnes } = require('./sources');

// The sheet module is being given its shape by the one who builds it; the
// data modules keep their data shape (the game data is also read by the
// generator, outside any page).
const HORS_FORME = (nom) => nom === 'fiche' || nom === 'donnees' || (nom.startsWith('donnees-') && nom !== 'donnees-perso');

const scripts = fs.readdirSync(path.join(PAGE, 'js')).filter((f) => f.endsWith('.js')).map((f) => f.slice(0, -3))
  .filter((nom) => !HORS_FORME(nom))
  .map((nom) => ({ nom, source: fs.readFileSync(path.join(PAGE, 'js', `${nom}.js`), 'utf8') }));

// What is wrong with the shape of one script, as texts.
function fautes(source) {
  const f = [];
  const { lignes, offre } = tete(source);
  if (lignes.length < 3) f.push('no head comment');
  if (!lignes.some((l) => l.startsWith('Offre :'))) f.push('no "Offre :" line');
  if (!lignes.some((l) => l.startsWith('Utilise :'))) f.push('no "Utilise :" line');
  const globaux = new Set([...declarations(source).map((d) => d.nom), ...nomsDonnes(source)]);
  for (const nom of offre) if (!globaux.has(nom)) f.push(`offers ${nom}, which it does not define`);
  for (const nom of nomsDonnes(source)) if (!offre.includes(nom)) f.push(`hands out ${nom} without saying so`);
  for (const h of horsDesFermetures(source)) f.push(`top level: ${h.texte.replace(/\s+/g, ' ')}`);
  const code = codeSeul(source);
  for (const m of code.matchAll(/Object\.assign\(\s*window\s*,/g)) {
    let d = 0;
    let j = m.index + 'Object.assign'.length;
    for (; j < code.length; j += 1) {
      if (code[j] === '(') d += 1;
      else if (code[j] === ')' && (d -= 1) === 0) break;
    }
    // Only the start-up may follow: one call, or the wait for the document.
    const demarrage = /^\);\s*(?:[\w$]+\(\);\s*|if \(document\.readyState[^;]*;\s*else [\w$]+\(\);\s*)?\}\)\(\);/;
    if (!demarrage.test(code.slice(j))) f.push('Object.assign(window, …) is not the last statement of its closure');
  }
  return f;
}

test('every page script has the one shape', () => {
  const mal = scripts.flatMap((s) => fautes(s.source).map((faute) => `${s.nom}: ${faute}`));
  assert.deepStrictEqual(mal, []);
});

test('a script out of shape is told what is wrong', () => {
  const source = "// Holds a thing.\n// and more.\n// Offre : garder, perdu\n"
    + 'function garder() {}\n(() => {\n  function donne() {}\n  Object.assign(window, { donne });\n  const apres = donne();\n})();\n';
  assert.deepStrictEqual(fautes(source), [
    'no "Utilise :" line', 'offers perdu, which it does not define', 'hands out donne without saying so',
    'top level: function garder() {}', 'Object.assign(window, …) is not the last statement of its closure',
  ]);
});
