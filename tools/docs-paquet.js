#!/usr/bin/env node
// The package's documents, made from the project's own files at build time: the Debian
// changelog (from the page's list of what changed, one entry per version), the manual page
// and the copyright file (its template, then the fonts' licence from LICENSES/). The
// compressed ones are gzipped as Debian wants them: best compression, no timestamp.
//   node tools/docs-paquet.js <sortie> <page de manuel> <modèle du copyright> <révision> <mainteneur>
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const zlib = require('node:zlib');

const RACINE = path.join(__dirname, '..');
const LARGEUR = 78;
const JOURS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
const MOIS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

function nouveautes() {
  const contexte = {};
  vm.createContext(contexte);
  const source = fs.readFileSync(path.join(RACINE, 'src', 'js', 'nouveautes.js'), 'utf8');
  // The list alone: the rest of the script needs the page.
  const liste = /^const NOUVEAUTES = (\[[\s\S]*?^\]);$/m.exec(source);
  if (!liste) throw new Error('liste NOUVEAUTES introuvable dans src/js/nouveautes.js');
  return vm.runInContext(liste[1], contexte, { filename: 'nouveautes.js' });
}

// Words to lines of at most LARGEUR signs, the first after `tete`, the others after `suite`.
function replier(texte, tete, suite) {
  const lignes = [];
  let ligne = tete;
  let vide = true;
  for (const mot of texte.split(/\s+/).filter(Boolean)) {
    if (!vide && Array.from(`${ligne} ${mot}`).length > LARGEUR) {
      lignes.push(ligne);
      ligne = suite + mot;
    } else {
      ligne += (vide ? '' : ' ') + mot;
    }
    vide = false;
  }
  lignes.push(ligne);
  return lignes;
}

// "2026-09-27" as the changelog writes a date, at noon UTC.
function dateRfc2822(jour) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(jour);
  if (!m) throw new Error(`date illisible dans les nouveautés : ${jour}`);
  const d = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3]), 12));
  return `${JOURS[d.getUTCDay()]}, ${m[3]} ${MOIS[d.getUTCMonth()]} ${m[1]} 12:00:00 +0000`;
}

function journal(liste, revision, mainteneur) {
  const sansGras = (t) => t.replace(/\*\*/g, '');
  return liste.map((v) => [
    `hatcheryden (${v.version}-${revision}) unstable; urgency=medium`,
    '',
    ...replier(sansGras(v.titre), '  * ', '    '),
    ...(v.points || []).flatMap((p) => replier(sansGras(p), '    - ', '      ')),
    '',
    ` -- ${mainteneur}  ${dateRfc2822(v.date)}`,
    '',
  ].join('\n')).join('\n');
}

function copyright(modele) {
  const licence = fs.readFileSync(path.join(RACINE, 'LICENSES', 'Outfit-OFL.txt'), 'utf8');
  const texte = licence.slice(licence.indexOf('SIL OPEN FONT LICENSE')).trimEnd();
  const corps = texte.split('\n').map((l) => (l.trim() === '' ? ' .' : ` ${l.trimEnd()}`)).join('\n');
  return `${fs.readFileSync(modele, 'utf8').trimEnd()}\n${corps}\n`;
}

const gzip = (texte) => zlib.gzipSync(Buffer.from(texte), { level: 9 });

function principal([sortie, manuel, modele, revision, mainteneur]) {
  if (!mainteneur) throw new Error('usage : docs-paquet.js <sortie> <page de manuel> <modèle du copyright> <révision> <mainteneur>');
  fs.mkdirSync(sortie, { recursive: true });
  fs.writeFileSync(path.join(sortie, 'changelog.Debian.gz'), gzip(journal(nouveautes(), revision, mainteneur)));
  fs.writeFileSync(path.join(sortie, `${path.basename(manuel)}.gz`), gzip(fs.readFileSync(manuel, 'utf8')));
  fs.writeFileSync(path.join(sortie, 'copyright'), copyright(modele));
}

if (require.main === module) principal(process.argv.slice(2));
module.exports = { replier, dateRfc2822, journal };
