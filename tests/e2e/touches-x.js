'use strict';
// The program's X window and real X keys for the end-to-end files: Tab and Shift+Tab as the
// keyboard gives them to the window.
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');

const DECRIRE = `const a = document.activeElement;
  return !a || a === document.body ? 'body' : a.tagName + (a.id ? '#' + a.id : '') + '.' + a.className;`;

const dedans = (overlay) => `document.getElementById(${JSON.stringify(overlay)}).contains(document.activeElement)`;

// The program's X window, waited for until it shows; `pid` picks one program's when two are up.
function fenetreX(pid) {
  const de = pid === undefined ? [] : ['--pid', String(pid)];
  return execFileSync('xdotool', ['search', '--sync', '--onlyvisible', ...de, '--name', '^HatcheryDen$'],
    { timeout: 60000, encoding: 'utf8' }).trim().split('\n')[0];
}

// The same window, once it holds the keyboard's focus: X keys sent after reach it.
function focaliserX(pid) {
  const fenetre = fenetreX(pid);
  execFileSync('xdotool', ['windowfocus', '--sync', fenetre]);
  return fenetre;
}

// Real key presses from X, as the keyboard gives them to the window (Shift+Tab reaches the page as
// key "Unidentified"); each waited for by its release, after which what the key does is done.
async function brancherX(s) {
  focaliserX();
  await s.executer(`window.__relachees = 0;
    window.addEventListener('keyup', (e) => { if (e.code === 'Tab' || e.keyCode === 9) window.__relachees += 1; }, true);
    return null;`);
}

// A real X key; once the page has had its release and drawn the next frame (what a focus change
// sets off on a busy machine has then run), what `ensuite` (a script's body) returns.
async function tabX(s, arriere, ensuite = 'return null;') {
  const avant = await s.executer('return window.__relachees;');
  execFileSync('xdotool', ['key', '--clearmodifiers', arriere ? 'shift+Tab' : 'Tab']);
  // Each script waits within the driver's limit for a script; a key not yet released is asked
  // again up to the shared wait (read here: the driver's module needs this one's).
  const { DELAI_ATTENTE } = require('./webdriver');
  let apres = null;
  for (const fin = Date.now() + DELAI_ATTENTE; !apres && Date.now() < fin;) apres = await s.executerAsync(`const fin = arguments[arguments.length - 1];
    const limite = Date.now() + 20000;
    const lire = () => fin({ vu: (() => { ${ensuite} })() });
    const voir = () => {
      if (window.__relachees > ${avant}) requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(lire, 0)));
      else if (Date.now() > limite) fin(null);
      else setTimeout(voir, 10);
    };
    voir();`);
  assert.ok(apres, `la touche ${arriere ? 'Maj+Tab' : 'Tab'} de X n'est jamais relâchée dans la page`);
  return apres.vu;
}

// Text typed from X into the focused field, and keys pressed (xdotool's names): the caller waits
// for what they do.
function taperX(texte) {
  execFileSync('xdotool', ['type', '--clearmodifiers', texte]);
}

function touchesX(...touches) {
  execFileSync('xdotool', ['key', '--clearmodifiers', ...touches]);
}

// Tab goes round the dialog's stops and comes back to where it started, never out; Shift+Tab goes
// the same round backwards. Real X keys both ways.
async function tabulationPiegee(s, overlay) {
  const ou = async () => `${overlay} (focus : ${await s.executer(DECRIRE)})`;
  assert.ok(await tabX(s, false, `return ${dedans(overlay)};`), `Tab est sorti de ${await ou()}`);
  await s.executer('window.__tour = [document.activeElement]; return null;');
  for (;;) {
    const { dehors, n, revenu } = await tabX(s, false, `window.__tour.push(document.activeElement);
      return { dehors: !(${dedans(overlay)}), n: window.__tour.length, revenu: document.activeElement === window.__tour[0] };`);
    assert.ok(!dehors, `Tab est sorti de ${await ou()}`);
    assert.ok(n < 80, `${overlay} : Tab ne revient jamais au départ`);
    if (revenu) break;
  }
  const tours = await s.executer('return window.__tour.length - 1;');
  for (let k = 1; k <= tours; k += 1) {
    assert.ok(await tabX(s, true, `return document.activeElement === window.__tour[${tours - k}];`),
      `Maj+Tab ne refait pas le tour à l'envers dans ${await ou()}`);
  }
  return tours;
}

module.exports = { DECRIRE, dedans, fenetreX, focaliserX, brancherX, tabX, taperX, touchesX, tabulationPiegee };
