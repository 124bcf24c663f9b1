'use strict';
// The class names of the page, from both ends: what the document and the
// scripts set, what they look up, and what the style sheets style.
const fs = require('node:fs');
const path = require('node:path');
const csstree = require('css-tree');
const { JSDOM } = require('jsdom');
const { PAGE } = require('./harness');
const { classesPosees, classesCherchees } = require('./sources');

const lireJs = () => fs.readdirSync(path.join(PAGE, 'js')).filter((f) => f.endsWith('.js'))
  .map((f) => ({ nom: f.slice(0, -3), source: fs.readFileSync(path.join(PAGE, 'js', f), 'utf8') }));

const lireCss = () => fs.readdirSync(path.join(PAGE, 'css')).filter((f) => f.endsWith('.css'))
  .map((f) => ({ nom: f, source: fs.readFileSync(path.join(PAGE, 'css', f), 'utf8') }));

function classesDesFeuilles(feuilles) {
  const noms = new Set();
  for (const { source } of feuilles) {
    csstree.walk(csstree.parse(source), { visit: 'ClassSelector', enter: (n) => noms.add(n.name) });
  }
  return noms;
}

// One parse per document text, whichever test asks.
const documentsLus = new Map();
function classesDuDocument(html) {
  if (documentsLus.has(html)) return documentsLus.get(html);
  const noms = new Set();
  for (const el of new JSDOM(html).window.document.querySelectorAll('[class]')) for (const c of el.classList) noms.add(c);
  documentsLus.set(html, noms);
  return noms;
}

// A whole literal that reads as a class list ('depart-jeu', 'filtre-chip
// filtre-etat'): what a script hands to a builder of its own.
function listesLitterales(source) {
  const noms = new Set();
  for (const m of source.matchAll(/'([^'\n]*)'|"([^"\n]*)"/g)) {
    const texte = (m[1] ?? m[2]).trim();
    if (/^[a-z][\w-]*( [a-z][\w-]*)*$/i.test(texte)) for (const c of texte.split(' ')) noms.add(c);
  }
  return noms;
}

const famille = (classe) => classe.split('-')[0];

// { sansRegle: classes set that no sheet styles (those looked up by a script
//   are hooks, not faults), orphelines: rules whose class nothing sets, in the
//   families of names that scripts already set (a family no script sets yet
//   belongs to a module still to come) }, each as [{ classe, ou }].
function ecarts({ html, scripts, feuilles }) {
  const regles = classesDesFeuilles(feuilles);
  const duDocument = classesDuDocument(html);
  const posees = new Map();
  const prefixes = new Set();
  const crochets = new Set();
  const litterales = new Set();
  for (const { nom, source } of scripts) {
    const { noms, prefixes: p } = classesPosees(source);
    for (const c of noms) posees.set(c, [...(posees.get(c) ?? []), nom]);
    for (const c of p) prefixes.add(c);
    for (const c of classesCherchees(source)) crochets.add(c);
    for (const c of listesLitterales(source)) litterales.add(c);
  }
  const sansRegle = [];
  for (const c of duDocument) if (!regles.has(c) && !crochets.has(c)) sansRegle.push({ classe: c, ou: 'document' });
  for (const [c, ou] of posees) {
    if (!regles.has(c) && !crochets.has(c) && !duDocument.has(c)) sansRegle.push({ classe: c, ou: ou.join(', ') });
  }
  const familles = new Set([...posees.keys()].map(famille));
  const orphelines = [...regles]
    .filter((c) => familles.has(famille(c)) && !duDocument.has(c) && !posees.has(c) && !litterales.has(c)
      && ![...prefixes].some((p) => c.startsWith(p)))
    .map((c) => ({ classe: c, ou: feuilles.find((f) => new RegExp(`\\.${c}(?![\\w-])`).test(f.source)).nom }));
  return { sansRegle, orphelines };
}

module.exports = { ecarts, lireJs, lireCss };
