'use strict';
// The chassis is painted all around its screen and no further in: its paint leaves out the
// screen, from the edges the page measures, so whatever shows between the chassis' edge and the
// frame, the frame's rounded corners included, must still be the chassis' red, never the window's
// background behind it. Read in the real window's pixels, in both themes, at the default and the
// minimum size, with the desktop's text at twice its size (a narrow, low window whose header and
// footer wrap), and as the first frame draws it, before the page has measured anything.
const test = require('node:test');
const assert = require('node:assert/strict');
const { ouvrirSurLaReserve } = require('./webdriver');
const { lirePng } = require('./png');

// Points in CSS px just outside the frame on each side, and inside each of its rounded corners
// where the frame leaves the chassis showing.
const POINTS = `const f = document.querySelector('.screen-frame').getBoundingClientRect();
  const bas = Math.min(f.bottom, innerHeight - 4);
  const points = { 'au-dessus': [f.left + f.width / 2, f.top - 3], 'à gauche': [f.left - 3, (f.top + bas) / 2],
    'à droite': [f.right + 3, (f.top + bas) / 2], 'coin haut gauche': [f.left + 2, f.top + 2], 'coin haut droit': [f.right - 3, f.top + 2] };
  if (f.bottom < innerHeight - 4) Object.assign(points, { 'en dessous': [f.left + f.width / 2, f.bottom + 3],
    'coin bas gauche': [f.left + 2, f.bottom - 3], 'coin bas droit': [f.right - 3, f.bottom - 3] });
  return { points, largeur: innerWidth };`;

async function verifier(s, ou) {
  await s.promesse('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
  const { points, largeur } = await s.executer(POINTS);
  const png = lirePng(await s.capture());
  const echelle = png.largeur / largeur;
  const fautes = [];
  for (const [nom, [x, y]] of Object.entries(points)) {
    const [r, v, b] = png.pixel(Math.round(x * echelle), Math.round(y * echelle));
    if (r - Math.max(v, b) < 30) fautes.push(`${nom} (${Math.round(x)}, ${Math.round(y)}) : ${r},${v},${b}`);
  }
  assert.deepEqual(fautes, [], `${ou} : le fond de la fenêtre paraît autour de l'écran`);
}

async function parcourir(s, tailles, envEnPlus) {
  await s.executer("document.getElementById('authAnnuler').click(); return null;");
  for (const [largeur, hauteur] of tailles) {
    await s.commande('POST', '/window/rect', { width: largeur, height: hauteur });
    for (const theme of ['light', 'dark']) {
      await s.executer(`window.applyTheme(${theme === 'dark'}); showPage('national'); return null;`);
      const ou = `${largeur}×${hauteur}${envEnPlus}, ${theme}`;
      await verifier(s, ou);
      // The first frame comes before the page's scripts: the chassis has no edges set yet.
      await s.executer(`const c = document.querySelector('.dex'); window.__bords = c.getAttribute('style');
        c.removeAttribute('style'); return null;`);
      await verifier(s, `${ou}, avant que la page ne mesure l'écran`);
      await s.executer("document.querySelector('.dex').setAttribute('style', window.__bords); return null;");
    }
  }
}

test('le châssis est peint tout autour de l\'écran, à chaque taille et dès la première image', async (t) => {
  const s = await ouvrirSurLaReserve(t);
  await parcourir(s, [[1100, 800], [880, 620]], '');
});

test('à gros texte aussi, où l\'en-tête et le pied passent sur plusieurs lignes', async (t) => {
  const s = await ouvrirSurLaReserve(t, { GDK_DPI_SCALE: '2' });
  await parcourir(s, [[880, 620], [1100, 800], [1100, 1100]], ' à gros texte');
});
