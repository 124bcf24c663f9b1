'use strict';
// Reads the page's scripts without running them: the names each one puts in
// the one global scope, and the guards it sets on the names of others.

const IDENT = /[A-Za-z_$][\w$]*/y;

// The code with the text of comments, strings, templates and regular
// expressions blanked out (same length, same lines), so that only code is left;
// `surTexte` is handed each string's and template part's text as it goes.
function codeSeul(source, surTexte = () => {}) {
  const sortie = source.split('');
  const blanchir = (de, a) => {
    for (let i = de; i < a; i += 1) if (sortie[i] !== '\n') sortie[i] = ' ';
  };
  // What precedes a slash decides between a division and a regular expression.
  const avantRegex = (i) => {
    let j = i - 1;
    while (j >= 0 && /\s/.test(source[j])) j -= 1;
    if (j < 0) return true;
    if ('(,=:[!&|?{};+-*%<>~^'.includes(source[j])) return true;
    const mot = /[\w$]+$/.exec(source.slice(Math.max(0, j - 10), j + 1));
    return Boolean(mot && ['return', 'typeof', 'case', 'in', 'of', 'void', 'delete'].includes(mot[0]));
  };
  const pile = [];
  let i = 0;
  while (i < source.length) {
    const c = source[i];
    const s = source[i + 1];
    if (pile.length && pile[pile.length - 1] === 'gabarit') {
      const debut = i;
      while (i < source.length && source[i] !== '`' && !(source[i] === '$' && source[i + 1] === '{')) {
        i += source[i] === '\\' ? 2 : 1;
      }
      surTexte(source.slice(debut, i));
      blanchir(debut, i);
      if (source[i] === '`') {
        pile.pop();
        i += 1;
      } else {
        pile.push(0);
        i += 2;
      }
      continue;
    }
    if (c === '/' && s === '/') {
      const fin = source.indexOf('\n', i);
      const a = fin < 0 ? source.length : fin;
      blanchir(i, a);
      i = a;
    } else if (c === '/' && s === '*') {
      const a = source.indexOf('*/', i + 2) + 2;
      blanchir(i, a);
      i = a;
    } else if (c === '"' || c === "'") {
      let j = i + 1;
      while (j < source.length && source[j] !== c) j += source[j] === '\\' ? 2 : 1;
      surTexte(source.slice(i + 1, j));
      blanchir(i + 1, j);
      i = j + 1;
    } else if (c === '`') {
      pile.push('gabarit');
      i += 1;
    } else if (c === '/' && avantRegex(i)) {
      let j = i + 1;
      let classe = false;
      while (j < source.length && (classe || source[j] !== '/')) {
        if (source[j] === '\\') j += 1;
        else if (source[j] === '[') classe = true;
        else if (source[j] === ']') classe = false;
        j += 1;
      }
      blanchir(i + 1, j);
      i = j + 1;
    } else {
      if (pile.length && c === '{') pile[pile.length - 1] += 1;
      if (pile.length && c === '}') {
        if (pile[pile.length - 1] === 0) {
          pile.pop();
          i += 1;
          continue;
        }
        pile[pile.length - 1] -= 1;
      }
      i += 1;
    }
  }
  return sortie.join('');
}

// The nesting depth of each character of blanked code.
function profondeurs(code) {
  const p = new Array(code.length);
  let d = 0;
  for (let i = 0; i < code.length; i += 1) {
    if (')]}'.includes(code[i])) d -= 1;
    p[i] = d;
    if ('([{'.includes(code[i])) d += 1;
  }
  if (d !== 0) throw new Error(`profondeur finale ${d} : code mal lu`);
  return p;
}

function identAt(code, i) {
  let j = i;
  while (/\s/.test(code[j])) j += 1;
  IDENT.lastIndex = j;
  const m = IDENT.exec(code);
  return m ? { nom: m[0], fin: j + m[0].length } : null;
}

// Each top-level declaration of one script: [{ nom, genre }], in order.
function declarations(source) {
  const code = codeSeul(source);
  const p = profondeurs(code);
  const trouves = [];
  // A destructuring declaration: the names of its pattern, not its keys.
  for (const m of code.matchAll(/\b(let|const|var)\s*([[{])/g)) {
    if (p[m.index] !== 0 || (m.index > 0 && /[\w$.]/.test(code[m.index - 1]))) continue;
    const ouvre = m.index + m[0].length - 1;
    let fin = ouvre + 1;
    while (fin < code.length && p[fin] > 0) fin += 1;
    const motif = code.slice(ouvre + 1, fin).replace(/[\w$]+\s*:/g, ' ').replace(/=[^,}\]]*/g, ' ');
    for (const nom of motif.match(/[A-Za-z_$][\w$]*/g) ?? []) trouves.push({ nom, genre: m[1] });
  }
  for (const m of code.matchAll(/\b(function\s*\*?|class|let|const|var)\s+(?=[A-Za-z_$])/g)) {
    if (p[m.index] !== 0 || (m.index > 0 && /[\w$.]/.test(code[m.index - 1]))) continue;
    const genre = m[1].startsWith('function') ? 'function' : m[1];
    let premier = identAt(code, m.index + m[0].length);
    if (!premier) continue;
    trouves.push({ nom: premier.nom, genre });
    if (genre === 'function' || genre === 'class') continue;
    // Further declarators of the same statement: after a comma at the same depth.
    for (let j = premier.fin; j < code.length && !(code[j] === ';' && p[j] === 0); j += 1) {
      if (code[j] === ',' && p[j] === 0) {
        premier = identAt(code, j + 1);
        if (premier) trouves.push({ nom: premier.nom, genre });
      }
    }
  }
  return trouves;
}

// The names a script hands out on window: Object.assign(window, { … }) and
// window.nom = ….
function nomsDonnes(source) {
  const code = codeSeul(source);
  const p = profondeurs(code);
  const noms = [];
  for (const m of code.matchAll(/Object\.assign\(\s*window\s*,\s*\{/g)) {
    const ouvre = m.index + m[0].length - 1;
    const d = p[ouvre] + 1;
    let debutPartie = true;
    for (let j = ouvre + 1; j < code.length && !(code[j] === '}' && p[j] === d - 1); j += 1) {
      if (debutPartie && /\S/.test(code[j])) {
        const id = identAt(code, j);
        if (id) noms.push(id.nom);
        debutPartie = false;
      }
      if (code[j] === ',' && p[j] === d) debutPartie = true;
    }
  }
  for (const m of code.matchAll(/\bwindow\.([A-Za-z_$][\w$]*)\s*=(?!=)/g)) noms.push(m[1]);
  return noms;
}

// The names a script guards before calling them: typeof X === 'function'
// (or !==, or window.X) and appelerSiPresent('X', …).
function gardes(source) {
  const noms = [];
  for (const m of source.matchAll(/typeof\s+(?:window\.)?([A-Za-z_$][\w$]*)\s*[!=]==?\s*['"]function['"]/g)) {
    noms.push(m[1]);
  }
  for (const m of source.matchAll(/appelerSiPresent\(\s*['"]([A-Za-z_$][\w$]*)['"]/g)) noms.push(m[1]);
  return noms;
}

// Every name a script binds at any depth: declarations and parameters.
function nomsLies(source) {
  const code = codeSeul(source);
  const noms = new Set();
  for (const m of code.matchAll(/\b(?:function\s*\*?|class|let|const|var)\s+([A-Za-z_$][\w$]*)/g)) noms.add(m[1]);
  const listes = [
    ...code.matchAll(/\bfunction\s*\*?\s*[\w$]*\s*\(([^)]*)\)/g),
    ...code.matchAll(/\(([^()]*)\)\s*=>/g),
    ...code.matchAll(/([A-Za-z_$][\w$]*)\s*=>/g),
    ...code.matchAll(/\b(?:const|let|var)\s*[{[]([^=]*)[}\]]\s*=/g),
  ];
  for (const m of listes) for (const id of m[1].match(/[A-Za-z_$][\w$]*/g) ?? []) noms.add(id);
  return noms;
}

// Two scripts that put the same name in the global scope, or one that
// declares it twice: [{ nom, scripts }], the scripts in load order.
function doublons(scripts) {
  const par = new Map();
  for (const { nom: script, source } of scripts) {
    const decl = declarations(source).map((d) => d.nom);
    const vus = new Set();
    for (const nom of decl) {
      if (vus.has(nom)) (par.get(nom) ?? par.set(nom, []).get(nom)).push(script);
      vus.add(nom);
    }
    for (const nom of new Set([...decl, ...nomsDonnes(source)])) {
      (par.get(nom) ?? par.set(nom, []).get(nom)).push(script);
    }
  }
  return [...par].filter(([, s]) => s.length > 1).map(([nom, s]) => ({ nom, scripts: s }));
}

// Guards on names that no script defines: [{ nom, script }].
function gardesInconnues(scripts) {
  const definis = new Set();
  for (const { source } of scripts) {
    for (const d of declarations(source)) definis.add(d.nom);
    for (const n of nomsDonnes(source)) definis.add(n);
  }
  const inconnues = [];
  for (const { nom: script, source } of scripts) {
    const locaux = nomsLies(source);
    for (const nom of new Set(gardes(source))) {
      if (!definis.has(nom) && !locaux.has(nom)) inconnues.push({ nom, script });
    }
  }
  return inconnues;
}

// Where an expression starting at `debut` ends: the first comma, semicolon,
// closing bracket or line end at its own depth.
function finExpression(code, debut) {
  let d = 0;
  for (let j = debut; j < code.length; j += 1) {
    const c = code[j];
    if ('([{'.includes(c)) d += 1;
    else if (')]}'.includes(c)) {
      if (d === 0) return j;
      d -= 1;
    } else if (d === 0 && (c === ',' || c === ';' || c === '\n')) return j;
  }
  return code.length;
}

// The texts of the string literals and templates of a piece of source.
function litteraux(morceau) {
  return [...morceau.matchAll(/'((?:[^'\\\n]|\\.)*)'|"((?:[^"\\\n]|\\.)*)"|`((?:[^`\\]|\\.)*)`/g)]
    .map((m) => m[1] ?? m[2] ?? m[3]);
}

// The classes a script sets on elements: className, classList.add, toggle and
// replace, the element builder's class argument, a `classe` field, and class
// attributes in markup it writes. A class written "nom-${…}" is a prefix.
function classesPosees(source) {
  const code = codeSeul(source);
  const noms = new Set();
  const prefixes = new Set();
  const lire = (debut, fin) => {
    const morceau = source.slice(debut, fin);
    for (const texte of litteraux(morceau)) {
      for (const m of texte.matchAll(/([\w-]+)\$\{/g)) {
        // 'type-${t}' is a family; 'carte${x ? ' on' : ''}' is a whole name
        // followed by others; 'g${n}' glues a name to a number.
        if (m[1].endsWith('-')) prefixes.add(m[1]);
        else if (/^[^}]*?['"`]\s/.test(texte.slice(m.index + m[0].length))) noms.add(m[1]);
      }
      for (const mot of texte.replace(/[\w-]*\$\{[^}]*\}[\w-]*/g, ' ').split(/\s+/)) {
        if (/^-?[A-Za-z_][\w-]*$/.test(mot)) noms.add(mot);
      }
    }
  };
  const builders = ['creerElement', ...[...code.matchAll(/\b(?:const|let)\s+([A-Za-z_$][\w$]*)\s*=\s*creerElement\s*;/g)].map((m) => m[1])];
  const appel = new RegExp(`(?<![\\w$.])(?:${builders.join('|')})\\(`, 'g');
  for (const m of code.matchAll(appel)) {
    const premier = finExpression(code, m.index + m[0].length);
    if (code[premier] === ',') lire(premier + 1, finExpression(code, premier + 1));
  }
  for (const m of code.matchAll(/\.className\s*=(?!=)|\bclasse\s*:|setAttribute\(\s*'\s*'\s*,/g)) {
    if (m[0].startsWith('setAttribute') && !/^setAttribute\(\s*'class'/.test(source.slice(m.index))) continue;
    const debut = m.index + m[0].length;
    lire(debut, finExpression(code, debut));
  }
  for (const m of code.matchAll(/classList\.(add|toggle|replace)\(/g)) {
    const debut = m.index + m[0].length;
    let fin = finExpression(code, debut);
    if (m[1] !== 'toggle') {
      for (let k = 0; k < 8 && code[fin] === ','; k += 1) fin = finExpression(code, fin + 1);
    }
    lire(debut, fin);
  }
  for (const texte of litteraux(source)) {
    for (const m of texte.matchAll(/class=\\?["']([^"'\\]*)/g)) {
      for (const c of m[1].split(/\s+/)) {
        const prefixe = /^([\w-]+)\$\{/.exec(c);
        if (prefixe) prefixes.add(prefixe[1]);
        else if (c && !c.includes('${')) noms.add(c);
      }
    }
  }
  return { noms, prefixes };
}

// The classes a script looks elements up by: selectors and classList.contains.
function classesCherchees(source) {
  const noms = new Set();
  for (const texte of litteraux(source)) {
    if (!/^[\s\w.#:,>()*~+\[\]="'-]*$/.test(texte) || !texte.includes('.')) continue;
    for (const m of texte.matchAll(/(?:^|[\s,>(+~:]|\w)\.(-?[A-Za-z_][\w-]*)/g)) noms.add(m[1]);
  }
  for (const m of source.matchAll(/classList\.contains\(\s*['"]([^'"]+)/g)) noms.add(m[1]);
  return noms;
}

// The head comment's lists: the names after "Offre :" and "Utilise :".
function tete(source) {
  const brutes = [];
  for (const ligne of source.split('\n')) {
    if (!ligne.startsWith('//')) break;
    brutes.push(ligne);
  }
  const lignes = brutes.map((l) => l.slice(2).trim());
  // A list runs on over the comment lines indented under it.
  const liste = (cle) => {
    let texte = '';
    let dedans = false;
    for (const [i, l] of lignes.entries()) {
      if (l.startsWith(`${cle} :`)) dedans = true;
      else if (!brutes[i].startsWith('//  ')) dedans = false;
      if (dedans) texte += ` ${l.replace(`${cle} :`, '')}`;
    }
    return texte.replace(/\([^)]*\)/g, ' ').split(/[\s,·]+/).filter((n) => /^[A-Za-z_$][\w$]*$/.test(n));
  };
  return { lignes, offre: liste('Offre'), utilise: liste('Utilise') };
}

// What the top level of a script holds besides declarations of shared
// variables: [{ genre: 'fonction' | 'instruction', texte }]; closures
// `(() => { … })();` are the body's place.
function horsDesFermetures(source) {
  const code = codeSeul(source);
  const p = profondeurs(code);
  const trouves = [];
  let i = 0;
  while (i < code.length) {
    if (/\s/.test(code[i])) {
      i += 1;
      continue;
    }
    const reste = code.slice(i, i + 40);
    let fin;
    if (/^(async\s+)?function\b/.test(reste)) {
      fin = code.indexOf('{', i);
      while (fin < code.length && !(code[fin] === '}' && p[fin] === 0)) fin += 1;
    } else {
      fin = i;
      while (fin < code.length && !(code[fin] === ';' && p[fin] === 0)) fin += 1;
    }
    const texte = code.slice(i, fin + 1).trim();
    if (/^(async\s+)?function\b/.test(texte)) trouves.push({ genre: 'fonction', texte: texte.slice(0, 50) });
    else if (!/^(const|let|var)\s/.test(texte) && !/^\(\(\)\s*=>\s*\{[\s\S]*\}\)\(\);$/.test(texte)) {
      trouves.push({ genre: 'instruction', texte: texte.slice(0, 50) });
    }
    i = fin + 1;
  }
  return trouves;
}

module.exports = {
  tete, horsDesFermetures, codeSeul, declarations, nomsDonnes, nomsLies, gardes, doublons, gardesInconnues, classesPosees, classesCherchees,
};
