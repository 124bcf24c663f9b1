'use strict';
// What a user sees, measured in the real window at its default size in both themes: game
// cards side by side, each generation tile on its lines, the filter menus readable, the
// hunt buttons clickable, a long word kept inside its dialog, the battle set's step buttons big
// enough; then with the desktop's text at twice its size. The screenshots are kept in
// HATCHERYDEN_CAPTURES (the build folder's captures/ under CTest) for a person to look at.
const test = require('node:test');
const assert = require('node:assert/strict');
const { ouvrirSurLaReserve, capturer } = require('./webdriver');

// Boxes are read in the page, after the layout of the next frame.
const MESURES = `
  window.__boite = (el) => { const r = el.getBoundingClientRect(); return { x: r.left, y: r.top, l: r.width, h: r.height }; };
  window.__memeLigne = (els) => els.every((e) => {
    const a = __boite(els[0]); const b = __boite(e);
    return b.y < a.y + a.h && a.y < b.y + b.h;
  });
  window.__dehors = (cadre) => { const c = __boite(cadre);
    return [...cadre.querySelectorAll('*')].filter((e) => { const b = __boite(e);
      return b.l > 0 && (b.x < c.x - 1 || b.x + b.l > c.x + c.l + 1); }).map((e) => e.tagName + '.' + e.className); };
  return true;`;

async function ouvrirPage(s, page, attendue = page) {
  await s.executer(`showPage(${JSON.stringify(page)}); return null;`);
  await s.attendreQue(`currentPage === ${JSON.stringify(attendue)}`);
  await s.promesse('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
}

test('les pages principales se lisent et se cliquent à la taille par défaut, dans les deux thèmes', async (t) => {
  const s = await ouvrirSurLaReserve(t);
  await s.commande('POST', '/window/rect', { width: 1100, height: 800 });
  await s.executer(MESURES);
  await s.executer("document.getElementById('authAnnuler').click(); return null;");
  for (const theme of ['dark', 'light']) {
    await s.executer(`window.applyTheme(${theme === 'dark'}); return null;`);

    await ouvrirPage(s, 'home');
    await s.attendreQue("document.querySelectorAll('.home-gen').length > 0");
    const tuiles = await s.executer(`return [...document.querySelectorAll('.home-gen-row')]
      .map((r) => __memeLigne([...r.children]));`);
    assert.ok(tuiles.length > 0 && tuiles.every(Boolean), `${theme} : marque, barre et chiffre sur une ligne`);
    await capturer(s, `accueil-${theme}`);

    await ouvrirPage(s, 'jeux');
    const parRangee = await s.executer(`const cartes = [...document.querySelectorAll('.jeux .jeu-carte')];
      return cartes.filter((c) => Math.abs(__boite(c).y - __boite(cartes[0]).y) < 2).length;`);
    assert.ok(parRangee >= 3, `${theme} : ${parRangee} cartes de jeu par rangée`);
    await capturer(s, `jeux-${theme}`);

    await ouvrirPage(s, 'rby', 'dex');
    await s.attendreQue("document.querySelectorAll('#list .card').length > 0");
    const coupes = await s.executer(`return [...document.querySelectorAll('.filters-row .select-btn')]
      .filter((b) => b.offsetParent && b.scrollWidth > b.clientWidth + 1).map((b) => b.textContent);`);
    assert.deepEqual(coupes, [], `${theme} : menus de filtre lisibles en entier`);
    await capturer(s, `pokedex-${theme}`);

    await ouvrirPage(s, 'profil');
    await s.executer("const a = document.getElementById('authAnnuler'); if (a && a.offsetParent) a.click(); return null;");
    const champ = await s.executer(`const st = getComputedStyle(document.getElementById('profilPageNom'));
      return { fond: st.backgroundColor, rayon: st.borderTopLeftRadius };`);
    assert.equal(champ.rayon, '10px', `${theme} : le champ de nouvelle aventure a son style`);
    await capturer(s, `profil-${theme}`);

    await ouvrirPage(s, 'chasse');
    const boutons = await s.executer(`return [...document.querySelectorAll('.chasse-depart > button')]
      .filter((b) => !b.hidden).map((b) => { const r = __boite(b);
        const dessus = document.elementFromPoint(r.x + r.l / 2, r.y + r.h / 2);
        return { id: b.id, h: r.h, cliquable: b === dessus || b.contains(dessus) }; });`);
    assert.ok(boutons.length > 0);
    for (const b of boutons) {
      assert.ok(b.h >= 28 && b.cliquable, `${theme} : ${b.id} haut de ${b.h} px, cliquable : ${b.cliquable}`);
    }
    await capturer(s, `chasse-${theme}`);
  }

  const mot = 'https://exemple.invalid/' + 'a'.repeat(300);
  await s.executer(`prevenir({ titre: 'Nouveautés', note: ${JSON.stringify(mot)} }); return null;`);
  await s.attendreQue("document.getElementById('confirmOverlay').style.display !== 'none'");
  const dehors = await s.executer("return __dehors(document.querySelector('#confirmOverlay .modal-card'));");
  assert.deepEqual(dehors, [], 'un mot sans espace reste dans le dialogue');
  await capturer(s, 'dialogue-mot-long');
  await s.executer("document.getElementById('confirmValider').click(); return null;");

  // The battle set's step buttons are targets of 24 px at the least, each field in its column.
  await s.executer(`ouvrirJeuModal(nouveauJeu(allEntries.find((e) => e.name === 'houndour')), { role: 'Attaquant' });
    return null;`);
  await s.attendreQue("document.getElementById('jeuOverlay').style.display === 'flex' && document.querySelector('#jeuOverlay .pas-a-pas')");
  await s.promesse('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
  const pas = await s.executer(`const boutons = [...document.querySelectorAll('#jeuOverlay .pas-a-pas button')];
    return { petits: boutons.map(__boite).filter((b) => b.l < 24 || b.h < 24),
      nombre: boutons.length, dehors: __dehors(document.querySelector('#jeuOverlay .jeu-stat')) };`);
  assert.ok(pas.nombre >= 30, `${pas.nombre} boutons − et +`);
  assert.deepEqual(pas.petits, [], 'les boutons − et + font 24 px au moins');
  assert.deepEqual(pas.dehors, [], 'chaque champ tient dans sa ligne');
  await capturer(s, 'reglages-du-combat');
});

// Large text: the desktop's scale doubles the page's pixels, so a 1400 × 1000 window shows the page
// 700 × 500 wide, in its low-window mode.
test('à gros texte, chaque onglet de la navigation reste à portée et chaque filtre se lit', async (t) => {
  const s = await ouvrirSurLaReserve(t, { GDK_DPI_SCALE: '2' });
  await s.commande('POST', '/window/rect', { width: 1400, height: 1000 });
  await s.attendreQue('innerWidth <= 700 && innerHeight <= 500');
  await s.executer(MESURES);
  await s.executer("document.getElementById('authAnnuler').click(); return null;");
  await ouvrirPage(s, 'cadeaux');
  await s.attendreQue("document.querySelectorAll('.cadeaux-filtres .select-btn').length === 3");

  // The row scrolls sideways: its scrollbar shows, and each tab focused comes into the row's view.
  const nav = await s.executer(`const n = document.getElementById('pageNav');
    return { deborde: n.scrollWidth > n.clientWidth, barre: n.offsetHeight - n.clientHeight };`);
  assert.ok(nav.deborde, 'à 700 px, les onglets débordent de leur rangée');
  assert.ok(nav.barre >= 5, `la barre de défilement de la navigation se voit (${nav.barre} px)`);
  const horsDeVue = await s.promesse(`(async () => {
    const image = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const n = __boite(document.getElementById('pageNav'));
    const dehors = [];
    for (const o of document.querySelectorAll('.page-tab:not([hidden])')) {
      o.focus({ focusVisible: true });
      await image();
      const b = __boite(o);
      if (b.x < n.x - 1 || b.x + b.l > n.x + n.l + 1) dehors.push(o.textContent);
    }
    return dehors;
  })()`);
  assert.ok(horsDeVue.ok, horsDeVue.valeur);
  assert.deepEqual(horsDeVue.valeur, [], 'un onglet qui prend le focus vient en vue');

  const coupes = await s.executer(`return [...document.querySelectorAll('.cadeaux-filtres .select-label')]
    .filter((l) => l.scrollWidth > l.clientWidth + 1).map((l) => l.textContent);`);
  assert.deepEqual(coupes, [], 'les menus du Cadeau Mystère se lisent en entier');
  await capturer(s, 'cadeaux-gros-texte');
});
