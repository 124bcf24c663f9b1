'use strict';
// The Pokémon sheet in the real window, with no network at all: opened from
// the grid it fills every block from the embedded data and the data modules
// but the cry, which says so by hiding; a game tab changes the blocks.
const test = require('node:test');
const assert = require('node:assert/strict');
const { ouvrirSurLaGrille } = require('./webdriver');

const BLOCS = `(() => {
  const t = (id) => document.getElementById(id);
  const n = (sel) => document.querySelectorAll(sel).length;
  return {
    stats: n('#ficheStats .stat'), talents: n('#ficheTalents .talent'), effort: n('#ficheEffort .effort-puce'),
    notice: t('ficheBlocNotice').hidden ? 0 : n('#ficheNotice .notice-texte'), lignee: n('#ficheEvolution .evo-etape'),
    oeufs: n('#ficheOeufs .repro-puce'), affinites: n('#ficheAffinites .affinite'), epoque: n('#ficheAffinites .affinites-epoque'),
    obtention: n('#ficheObtention .obt-ligne'), releve: n('#ficheObtention .obt-groupe.obt-releve'),
    versions: n('#ficheObtention .obt-jeu-titre'), premier: t('fichePremier').textContent,
    jeux: t('ficheBlocJeux').hidden ? -1 : n('#ficheJeux .jeu-puce'), groupes: n('#ficheAttaquesJeux .jeu-onglet'),
    attaques: n('#ficheAttaques .attaque-ligne:not(.entete)'), types: n('#ficheTypes .type-img, #ficheTypes .type-chip'),
    gabarit: n('#ficheGabarit dt'), cri: !t('portraitSon').hidden,
  };
})()`;

test('la fiche se remplit hors ligne, sans le cri, et suit l\'onglet du jeu', async (t) => {
  const s = await ouvrirSurLaGrille(t);
  await s.attendreQue("document.querySelectorAll('#list .card').length === 55");
  await s.executer("document.querySelector('#list .card .card-sprite').click(); return null;");
  await s.attendreQue("document.getElementById('previewOverlay').style.display === 'flex'");
  const nom = await s.executer('return previewEntry.name;');
  await s.attendreQue("document.querySelectorAll('#ficheAttaques .attaque-ligne').length > 0"
    + " && document.querySelectorAll('#ficheObtention .obt-releve').length > 0 && !document.getElementById('ficheBlocNotice').hidden"
    + " && document.querySelectorAll('#ficheJeux .jeu-puce').length > 0");
  const maison = await s.executer(`return ${BLOCS};`);
  for (const bloc of ['stats', 'talents', 'effort', 'notice', 'lignee', 'oeufs', 'affinites', 'obtention', 'releve', 'jeux', 'groupes', 'attaques', 'types', 'gabarit']) {
    assert.ok(maison[bloc] > 0, `${bloc} : ${JSON.stringify(maison)}`);
  }
  assert.equal(maison.epoque, 0);
  assert.match(maison.premier, /\(génération \d\)$/);

  // No raw-file host within reach: the cry tries its address and hides.
  assert.ok(maison.cri);
  await s.executer("document.getElementById('portraitCri').click(); return null;");
  await s.attendreQue("document.getElementById('portraitSon').hidden");

  // The same Pokémon on the Red/Blue tab.
  await s.executer("closePreview(); showPage('rby'); return null;");
  await s.attendreQue("document.querySelectorAll('#list .card').length > 0 && currentTab === 'rby'");
  await s.executer(`openPreview(allEntries.find((e) => e.name === '${nom}'), null); return null;`);
  await s.attendreQue(`previewEntry.name === '${nom}' && document.querySelectorAll('#ficheAttaques .attaque-ligne').length > 0`
    + " && document.querySelectorAll('#ficheObtention .obt-releve').length > 0");
  const rby = await s.executer(`return ${BLOCS};`);
  assert.equal(rby.jeux, -1, 'no availability on a game tab');
  assert.equal(rby.epoque, 1, 'the first generation\'s chart');
  assert.equal(rby.groupes, 0, 'one game of moves: no tab strip');
  assert.ok(rby.versions <= 3 && rby.versions < maison.versions, `${rby.versions} / ${maison.versions}`);
  assert.ok(rby.attaques !== maison.attaques || rby.obtention < maison.obtention);
  assert.ok(rby.cri, 'a new sheet tries its cry again');
});

test('l\'onglet de jeu ouvert des attaques apprises est dans la barre visible', async (t) => {
  const s = await ouvrirSurLaGrille(t);
  await s.executer("openPreview(allEntries.find((e) => e.name === 'pikachu'), null); return null;");
  await s.attendreQue("document.querySelectorAll('#ficheAttaquesJeux .jeu-onglet.active').length === 1");
  await s.promesse('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
  const vue = await s.executer(`const barre = document.getElementById('ficheAttaquesJeux');
    const actif = barre.querySelector('.jeu-onglet.active');
    const b = barre.getBoundingClientRect(), o = actif.getBoundingClientRect();
    return { dedans: o.left >= b.left - 1 && o.right <= b.right + 1, defile: barre.scrollLeft,
      largeur: barre.scrollWidth > barre.clientWidth, texte: actif.textContent };`);
  assert.ok(vue.largeur, `the strip overflows: ${JSON.stringify(vue)}`);
  assert.ok(vue.dedans && vue.defile > 0, JSON.stringify(vue));

  // Each shortcut of the moves, the last first, brings its section's title to the list's top,
  // sections the list has not drawn yet included.
  const ecarts = await s.promesse(`(async () => {
    const image = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const liste = document.getElementById('ficheAttaques');
    const sections = [...liste.querySelectorAll('.attaques-section')];
    const ecarts = [];
    const boutons = [...document.querySelectorAll('#ficheAttaquesNav .raccourci')];
    for (let i = boutons.length - 1; i >= 0; i -= 1) {
      boutons[i].click();
      await image();
      ecarts.push(Math.round(sections[i].getBoundingClientRect().top - liste.getBoundingClientRect().top));
    }
    return ecarts;
  })()`);
  assert.ok(ecarts.ok, JSON.stringify(ecarts));
  assert.ok(ecarts.valeur.length >= 2, JSON.stringify(ecarts));
  for (const e of ecarts.valeur) assert.ok(e >= -3 && e <= 3, JSON.stringify(ecarts));
});

test('les apparitions Cobblemon se lisent une fois la fiche dessinée, pas pendant son ouverture', async (t) => {
  const s = await ouvrirSurLaGrille(t);
  const demande = "[...document.scripts].some((el) => /donnees-cobblemon\\.js/.test(el.src))";
  assert.ok(!(await s.executer(`return ${demande};`)));
  const aLaPremiereImage = await s.promesse(`new Promise((r) => {
    openPreview(allEntries.find((e) => e.name === 'pikachu'), null);
    requestAnimationFrame(() => r(${demande}));
  })`);
  assert.deepStrictEqual(aLaPremiereImage, { ok: true, valeur: false }, 'not asked before the sheet\'s first frame');
  await s.attendreQue("document.querySelector('#ficheObtention .obt-groupe.obt-cobblemon') !== null");
  assert.strictEqual(await s.executer("return [...document.querySelectorAll('#ficheObtention > .obt-groupe')].at(-1).className;"),
    'obt-groupe obt-releve obt-cobblemon', 'after the other sources');
});

test('la fiche suivante s’ouvre en haut, même après une fiche lue jusqu’en bas', async (t) => {
  const s = await ouvrirSurLaGrille(t);
  const DEFILANT = "document.querySelector('#previewOverlay .preview-defilant')";
  await s.executer("openPreview(allEntries.find((e) => e.name === 'wynaut'), null); return null;");
  await s.attendreQue(`previewEntry.name === 'wynaut' && ${DEFILANT}.scrollHeight > ${DEFILANT}.clientHeight + 600`);
  await s.executer(`${DEFILANT}.scrollTop = 600; return null;`);
  await s.attendreQue(`${DEFILANT}.scrollTop >= 600`);
  await s.cliquer('#previewClose');
  await s.attendreQue("document.getElementById('previewOverlay').style.display !== 'flex'");
  await s.executer("openPreview(allEntries.find((e) => e.name === 'pikachu'), null); return null;");
  await s.attendreQue("previewEntry.name === 'pikachu' && document.getElementById('previewOverlay').contains(document.activeElement)");
  const vue = await s.executer(`const d = ${DEFILANT}.getBoundingClientRect();
    const nom = document.getElementById('previewName').getBoundingClientRect();
    return { haut: ${DEFILANT}.scrollTop, nom: nom.top >= d.top && nom.bottom <= d.bottom };`);
  assert.deepEqual(vue, { haut: 0, nom: true });
});
