'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

// A page whose document names the embedded reserve as index.html does.
const DOCUMENT = '<!DOCTYPE html><html><head></head><body><script src="js/donnees-embarquees.js"></script></body></html>';

function page(options = {}) {
  return chargerPage({ html: DOCUMENT, scripts: scriptsDeLaPage(['donnees', 'fiche']), ...options });
}

// jsdom runs no injected script: the test plays the browser's part.
function scriptsInjectes(p) {
  return [...p.document.head.querySelectorAll('script')];
}
function charge(p, script, global) {
  if (global) p.evaluer(`var ${global} = { genereLe: "2026-08-23" }`);
  script.dispatchEvent(new p.window.Event('load'));
}

test('data files are found beside the embedded reserve', () => {
  const p = page();
  assert.strictEqual(p.evaluer('cheminReserve("donnees-lieux.js")'), 'js/donnees-lieux.js');
  assert.strictEqual(p.evaluer('cheminTypes()'), 'types/');
  p.document.querySelector('script').setAttribute('src', 'app/js/donnees-embarquees.js?v=3');
  assert.strictEqual(p.evaluer('cheminReserve("donnees-lieux.js")'), 'app/js/donnees-lieux.js?v=3');
  assert.strictEqual(p.evaluer('cheminTypes()'), 'app/types/');
  p.document.querySelector('script').remove();
  assert.strictEqual(p.evaluer('cheminReserve("donnees-attaques.js")'), 'js/donnees-attaques.js');
  assert.strictEqual(p.evaluer('cheminTypes()'), 'types/');
});

test('two callers before the file is loaded share one script and one promise', async () => {
  const p = page();
  const premier = p.evaluer('chargerLieux()');
  const second = p.evaluer('chargerLieux()');
  assert.strictEqual(premier, second);
  const scripts = scriptsInjectes(p);
  assert.strictEqual(scripts.length, 1);
  assert.strictEqual(scripts[0].getAttribute('src'), 'js/donnees-lieux.js');
  charge(p, scripts[0], 'DONNEES_LIEUX');
  const valeur = await premier;
  assert.strictEqual(valeur.genereLe, '2026-08-23');
  assert.strictEqual(await p.evaluer('chargerLieux()'), valeur, 'answered from the global from then on');
  assert.strictEqual(scriptsInjectes(p).length, 1);
});

test('a failed load is forgotten and the next caller tries again', async () => {
  const p = page();
  const cas = [
    ['chargerAttaques', 'donnees-attaques.js', 'error', 'réserve introuvable'],
    ['chargerCobblemon', 'donnees-cobblemon.js', 'load', 'réserve illisible'],
  ];
  for (const [chargeur, fichier, evenement, message] of cas) {
    const essai = p.evaluer(`${chargeur}()`);
    const script = scriptsInjectes(p).find((s) => s.getAttribute('src') === `js/${fichier}`);
    script.dispatchEvent(new p.window.Event(evenement));
    await assert.rejects(essai, (e) => e.message === message, chargeur);
    const nouvel = p.evaluer(`${chargeur}()`);
    assert.notStrictEqual(nouvel, essai, `${chargeur}: a new attempt`);
    const scripts = scriptsInjectes(p).filter((s) => s.getAttribute('src') === `js/${fichier}`);
    assert.strictEqual(scripts.length, 1, `${chargeur}: the failed script element is gone, a new one asked`);
  }
});

function avecConnexion(connexion) {
  return (window) => {
    Object.defineProperty(window.navigator, 'connection', { value: connexion, configurable: true });
  };
}

test('peutPrechauffer refuses data saving and 2g links only', () => {
  const cas = [
    [undefined, true],
    [{ effectiveType: '4g' }, true],
    [{ effectiveType: '3g', saveData: false }, true],
    [{}, true],
    [{ effectiveType: '4g', saveData: true }, false],
    [{ effectiveType: '2g' }, false],
    [{ effectiveType: 'slow-2g' }, false],
    [{ effectiveType: 'x2g' }, true],
  ];
  for (const [connexion, attendu] of cas) {
    const p = page({ avant: connexion === undefined ? undefined : avecConnexion(connexion) });
    assert.strictEqual(p.evaluer('peutPrechauffer()'), attendu, JSON.stringify(connexion));
    p.fermer();
  }
});

// Idle slots that the test runs one at a time.
function avecCreneaux(creneaux, connexion) {
  return (window) => {
    window.requestIdleCallback = (quoi, options) => { creneaux.push({ quoi, options }); return creneaux.length; };
    if (connexion) avecConnexion(connexion)(window);
  };
}

test('pre-loading walks notices, moves and locations, one per idle slot, once', async () => {
  const creneaux = [];
  const p = page({ avant: avecCreneaux(creneaux) });
  p.evaluer('prechaufferReserves(); prechaufferReserves();');
  const attendus = [['donnees-descriptions.js', 'DONNEES_DESCRIPTIONS'], ['donnees-attaques.js', 'DONNEES_ATTAQUES'],
    ['donnees-lieux.js', 'DONNEES_LIEUX']];
  for (const [i, [fichier, global]] of attendus.entries()) {
    assert.strictEqual(creneaux.length, i + 1, `slot ${i + 1} asked`);
    assert.strictEqual(creneaux[i].options.timeout, 4000);
    assert.strictEqual(scriptsInjectes(p).length, i, 'nothing requested before its slot');
    creneaux[i].quoi();
    const script = scriptsInjectes(p)[i];
    assert.strictEqual(script.getAttribute('src'), `js/${fichier}`);
    charge(p, script, global);
    await p.attendre();
  }
  assert.strictEqual(creneaux.length, 3, 'the Cobblemon spawns wait until asked');
  assert.strictEqual(scriptsInjectes(p).length, 3);
});

test('pre-loading stops at the first failure, and never starts on a metered link', async () => {
  const creneaux = [];
  const p = page({ avant: avecCreneaux(creneaux) });
  p.evaluer('prechaufferReserves()');
  creneaux[0].quoi();
  scriptsInjectes(p)[0].dispatchEvent(new p.window.Event('error'));
  await p.attendre();
  assert.strictEqual(creneaux.length, 1);

  const rien = [];
  const econome = page({ avant: avecCreneaux(rien, { saveData: true }) });
  econome.evaluer('prechaufferReserves()');
  await econome.attendre(60);
  assert.strictEqual(rien.length, 0);
  assert.strictEqual(scriptsInjectes(econome).length, 0);
  assert.strictEqual(econome.document.querySelectorAll('link[as="script"]').length, 0, 'no module comes in unread either');
});

test('the sheet modules come in unread once the document has loaded, and once', async () => {
  const images = [];
  let etat = 'interactive';
  const p = page({
    avant(w) {
      w.requestAnimationFrame = (quoi) => images.push(quoi);
      Object.defineProperty(w.document, 'readyState', { get: () => etat, configurable: true });
    },
  });
  p.evaluer('prechaufferReserves()');
  for (const image of images.splice(0)) image();
  await p.attendre(5);
  const liens = () => p.document.querySelectorAll('link[rel="preload"][as="script"]').length;
  assert.strictEqual(liens(), 0, 'a file asked before the load event holds it back');
  etat = 'complete';
  p.window.dispatchEvent(new p.window.Event('load'));
  assert.strictEqual(liens(), 3);
  p.window.dispatchEvent(new p.window.Event('load'));
  assert.strictEqual(liens(), 3);
});

test('quandLibre falls back on a timer without idle callbacks', async () => {
  const p = page();
  assert.strictEqual(p.evaluer('typeof window.requestIdleCallback'), 'undefined');
  let appele = false;
  p.window.marquer = () => { appele = true; };
  p.evaluer('quandLibre(() => marquer(), 5)');
  await p.attendre(20);
  assert.ok(appele);
});

test('at start-up the large modules wait: the home programme asks for the locations once its first frame is drawn, the rest for idle slots', async () => {
  const creneaux = [];
  const images = [];
  const entrees = [1, 2, 3].map((i) => ({ id: i, speciesId: i, name: `poke-${i}`, display: `Poké ${i}`, gen: 1 }));
  const p = chargerPage({
    html: 'page',
    scripts: ['js/donnees.js', 'js/cache.js', 'js/noyau.js', '../tests/page/fixtures/collection-factice.js', 'js/accueil.js',
      'js/icones.js', 'js/fiche.js', 'js/app.js'],
    stockage: { 'living-dex-cache-entrees': JSON.stringify({ t: 1, d: entrees }) },
    avant(w) {
      avecCreneaux(creneaux)(w);
      w.requestAnimationFrame = (quoi) => images.push(quoi);
      w.loadProgress = async () => {};
      w.ouvrirSession = async () => 'sans-compte';
      w.updatePlayerBadge = () => {};
    },
  });
  await p.attendre(10);
  const demandes = () => [...p.document.querySelectorAll('script[src]')].map((s) => s.getAttribute('src'));
  assert.strictEqual(p.evaluer('currentPage'), 'home');
  assert.strictEqual(p.document.getElementById('programme').textContent, 'Lecture du relevé des lieux…');
  const rapproches = () => [...p.document.querySelectorAll('link[rel="preload"][as="script"]')].map((l) => l.getAttribute('href'));
  assert.deepStrictEqual(demandes(), [], 'nothing large before the first frame');
  assert.deepStrictEqual(rapproches(), []);
  assert.strictEqual(images.length, 2, 'the programme and the pre-loading wait for the frame under way');
  for (const image of images.splice(0)) image();
  assert.deepStrictEqual(demandes(), [], 'the frame is painted before the survey is asked');
  assert.deepStrictEqual(rapproches(), []);
  await p.attendre(1);
  assert.deepStrictEqual(demandes(), ['js/donnees-lieux.js'], 'the evening programme of the home page reads the locations');
  assert.deepStrictEqual(rapproches(), ['js/donnees-descriptions.js', 'js/donnees-attaques.js', 'js/donnees-cobblemon.js'],
    "the sheet's modules come in unread, at the very addresses their loaders ask");
  assert.strictEqual(creneaux.length, 1, 'the pre-loading waits for an idle slot');
  creneaux[0].quoi();
  assert.deepStrictEqual(demandes(), ['js/donnees-lieux.js', 'js/donnees-descriptions.js']);
  assert.ok(!demandes().includes('js/donnees-cobblemon.js'));
});

// The sheet records are a module of their own, fetched once the home's first
// frame is painted: what reads them waits for them, and nothing before.
test('the sheet records come once the frame under way is painted, before any idle slot; a tool page shown before waits for them', async () => {
  const creneaux = [];
  const images = [];
  const dessins = [];
  const p = chargerPage({
    html: DOCUMENT,
    scripts: scriptsDeLaPage(['donnees', 'donnees-embarquees', 'cache', 'noyau', 'accueil', 'fiche']),
    avant(w) {
      avecCreneaux(creneaux)(w);
      w.requestAnimationFrame = (quoi) => images.push(quoi);
      w.dessinerStrategie = () => dessins.push('strategie');
      w.dessinerReproduction = () => dessins.push('reproduction');
    },
  });
  assert.strictEqual(p.evaluer('fichesPretes()'), false);
  assert.strictEqual(p.evaluer('fichesEmbarquees()'), null);
  p.evaluer("showPage('strategie')");
  assert.strictEqual(p.evaluer('currentPage'), 'strategie', 'the page is shown at once');
  assert.deepStrictEqual(dessins, [], 'and drawn once the records are in');
  const fiches = scriptsInjectes(p).filter((s) => s.getAttribute('src') === 'js/donnees-fiches.js');
  assert.strictEqual(fiches.length, 1, 'the page asked for them');

  p.evaluer('prechaufferReserves()');
  assert.strictEqual(images.length, 1);
  images[0]();
  await p.attendre(1);
  assert.strictEqual(scriptsInjectes(p).filter((s) => s.getAttribute('src') === 'js/donnees-fiches.js').length, 1,
    'one request for every reader');
  assert.strictEqual(creneaux.length, 1, 'the idle pre-loading goes on as before');
  const rapproches = () => p.document.querySelectorAll('link[rel="preload"][as="script"]').length;
  assert.strictEqual(rapproches(), 0, "the sheet's other modules come behind the records");

  p.evaluer('var DONNEES_FICHES = { dico: { oeufs: { 15: { fr: "Inconnu" } } }, especes: { 1: { lignee: 1 } } }');
  fiches[0].dispatchEvent(new p.window.Event('load'));
  await p.attendre(1);
  assert.strictEqual(rapproches(), 3);
  assert.deepStrictEqual(dessins, ['strategie']);
  assert.strictEqual(p.evaluer('motDico("oeufs", 15)'), 'Inconnu', 'the reserve reads them');
  p.evaluer("showPage('reproduction')");
  assert.deepStrictEqual(dessins, ['strategie', 'reproduction'], 'once they are in, a page draws at once');
});

test('without the sheet records module the pages go on: a failed load draws the page without them, the next one asks again', async () => {
  const dessins = [];
  const p = chargerPage({
    html: DOCUMENT,
    scripts: scriptsDeLaPage(['donnees', 'donnees-embarquees', 'cache', 'noyau', 'accueil', 'fiche']),
    avant(w) { w.dessinerStrategie = () => dessins.push('strategie'); },
  });
  p.evaluer("showPage('strategie')");
  scriptsInjectes(p).find((s) => s.getAttribute('src') === 'js/donnees-fiches.js').dispatchEvent(new p.window.Event('error'));
  await p.attendre(1);
  assert.deepStrictEqual(dessins, ['strategie']);
  p.evaluer("showPage('strategie')");
  assert.strictEqual(scriptsInjectes(p).filter((s) => s.getAttribute('src') === 'js/donnees-fiches.js').length, 1,
    'asked again');
});
