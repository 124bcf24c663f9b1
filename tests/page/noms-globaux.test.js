'use strict';
// The page's scripts share one global scope: a later declaration silently
// replaces an earlier one, and a guard on a misspelt name hides a feature for
// ever. Both are read from the sources, without running them.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { ordreDuDocument, PAGE } = require('./harness');
const { doublons, gardesInconnues } = require('./sources');

// ======== Names of the modules still to come ========
// Guards name these functions of scripts not written yet. A script that lands
// takes its names off this list (the last test says which); it ends empty.
const NOMS_A_VENIR = [
 
 
];

// What the web view itself may lack, or the test document does, guarded for that reason.
const NOMS_DU_NAVIGATEUR = ['EyeDropper', 'IntersectionObserver', 'ResizeObserver', 'requestIdleCallback', 'Worker'];

// The replacements the page relies on: the account module's own sign-in
// check and save entry points, the appearance settings' wrapped theme and the
// Discord presence's wrapped navigation.
const REMPLACEMENTS = {
  exigeCompte: ['noyau', 'compte'],
  readServerProfiles: ['serveur', 'compte'],
  readServerSave: ['serveur', 'compte'],
  writeServerSave: ['serveur', 'compte'],
  applyTheme: ['app', 'apparence'],
  showPage: ['accueil', 'presence'],
};

// Every script of js/, the document's in its order, those loaded on demand after.
function scriptsDeJs() {
  const ordre = ordreDuDocument();
  const fichiers = fs.readdirSync(path.join(PAGE, 'js')).filter((f) => f.endsWith('.js')).map((f) => f.slice(0, -3));
  const rang = (nom) => (ordre.includes(nom) ? ordre.indexOf(nom) : ordre.length);
  return fichiers.sort((a, b) => rang(a) - rang(b) || a.localeCompare(b))
    .map((nom) => ({ nom, source: fs.readFileSync(path.join(PAGE, 'js', `${nom}.js`), 'utf8') }));
}

const nonVoulus = (scripts) => doublons(scripts)
  .filter(({ nom, scripts: ou }) => !(REMPLACEMENTS[nom] && ou.every((s) => REMPLACEMENTS[nom].includes(s))))
  .map(({ nom, scripts: ou }) => `${nom}: ${ou.join(', ')}`);

const gardesPerdues = (scripts) => gardesInconnues(scripts)
  .filter(({ nom }) => !NOMS_A_VENIR.includes(nom) && !NOMS_DU_NAVIGATEUR.includes(nom))
  .map(({ nom, script }) => `${script}: ${nom}`);

test('no two scripts put the same name in the global scope, but the deliberate replacements', () => {
  assert.deepStrictEqual(nonVoulus(scriptsDeJs()), []);
});

test('every guard names a function that a script defines or one of a module still to come', () => {
  assert.deepStrictEqual(gardesPerdues(scriptsDeJs()), []);
});

test('a planted clash and a planted misspelt guard are caught', () => {
  const scripts = scriptsDeJs();
  const plante = {
    nom: 'plante',
    source: "(() => {\n  function local() {}\n})();\nfunction queueSave() {}\nconst a = 1, exigeCompte = 2;\n"
      + "if (typeof renderLsit === 'function') renderLsit();\nappelerSiPresent('majAcueil');\n",
  };
  assert.deepStrictEqual(nonVoulus([...scripts, plante]), ['exigeCompte: noyau, compte, plante', 'queueSave: serveur, plante']);
  assert.deepStrictEqual(gardesPerdues([...scripts, plante]), ['plante: renderLsit', 'plante: majAcueil']);
  const deuxFois = { nom: 'deux', source: 'function f() {}\nlet g;\nfunction f() {}\n' };
  assert.deepStrictEqual(nonVoulus([deuxFois]), ['f: deux, deux'], 'one script declaring a name twice');
});

test('the names still to come are not defined yet: a module that lands takes its own off the list', () => {
  const scripts = scriptsDeJs();
  const gardees = new Set(gardesInconnues(scripts).map((g) => g.nom));
  const arrives = NOMS_A_VENIR.filter((nom) => !gardees.has(nom));
  assert.deepStrictEqual(arrives, [], 'defined now, or guarded nowhere: remove from NOMS_A_VENIR');
});
