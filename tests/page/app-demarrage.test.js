'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

const SCRIPTS = scriptsDeLaPage(
  ['donnees', 'cache', 'noyau', 'accueil', 'app'],
  { avant: { accueil: 'fixtures/collection-factice.js' } },
);
const ENTREES = [1, 2, 3].map((i) => ({ id: i, speciesId: i, name: `poke-${i}`, display: `Poké ${i}`, gen: 1 }));

// The account module's answers are scripted per test; its state leaves a trace.
function demarrer({ session, entreesEnCache = true, entrees = ENTREES, construire, stockage = {} } = {}) {
  const p = chargerPage({
    html: 'page',
    scripts: SCRIPTS,
    stockage: {
      ...(entreesEnCache ? { 'living-dex-cache-entrees': JSON.stringify({ t: 1, d: entrees }) } : {}),
      ...stockage,
    },
    avant(w) {
      w.trace = [];
      w.loadProgress = async () => {
        w.trace.push('copie locale');
        w.playerName = 'Local';
        w.bucketFor('national').caught.add('poke-1');
      };
      if (session) w.ouvrirSession = async () => session;
      w.demarrerProfils = async () => w.trace.push('aventures');
      w.updatePlayerBadge = () => w.trace.push('badge');
      w.prechaufferReserves = () => w.trace.push('préchauffe');
      w.construireEntrees = construire ?? (() => Promise.reject(new TypeError('Failed to fetch')));
    },
  });
  return { ...p, $: (id) => p.document.getElementById(id) };
}

test('the three session states settle the start-up their own way, after the local copy is drawn', async () => {
  const reserve = 'Pokémon HOME — 3 entrées · réserve locale';
  const cas = [
    ['connecte', ['copie locale', 'badge', 'préchauffe', 'aventures', 'badge'], 1, reserve],
    ['sans-compte', ['copie locale', 'badge', 'préchauffe', 'badge'], 0, reserve],
    ['hors-ligne', ['copie locale', 'badge', 'préchauffe', 'badge'], 1,
      'Serveur injoignable — ta session est gardée, la synchronisation reprendra seule'],
  ];
  for (const [etat, trace, gardes, ligne] of cas) {
    const { window, $, attendre, evaluer } = demarrer({ session: etat });
    await attendre(10);
    assert.deepStrictEqual([...window.trace], trace, etat);
    // Without an account nothing of the local copy stays displayed.
    assert.strictEqual(evaluer("bucketFor('national').caught.size"), gardes, etat);
    assert.strictEqual($('readout-left').textContent, ligne, etat);
    assert.strictEqual(evaluer('allEntries.length'), 3);
    assert.strictEqual(evaluer('scopeEntries.length'), 3);
    assert.strictEqual(evaluer('currentPage'), 'home');
  }
});

test('the count told at start is the HOME scope the grid shows, not every cached entry', async () => {
  const entrees = [...ENTREES, { id: 10001, speciesId: 1, name: 'poke-1-gmax', display: 'Poké 1 Gigamax', gen: 1, horsHome: true }];
  const { $, attendre, evaluer } = demarrer({ session: 'sans-compte', entrees });
  await attendre(10);
  assert.strictEqual($('readout-left').textContent, 'Pokémon HOME — 3 entrées · réserve locale');
  assert.strictEqual(evaluer('allEntries.length'), 4);
  assert.strictEqual(evaluer('scopeEntries.length'), 3);
});

test('offline with no cache, no reserve and no network: the failure texts, no idle loading', async () => {
  const { window, $, attendre } = demarrer({ session: 'hors-ligne', entreesEnCache: false });
  await attendre(10);
  assert.strictEqual($('state-msg').textContent,
    'Connexion au PokéAPI impossible, et aucune donnée en réserve. Connecte-toi une fois : tout sera ensuite disponible hors ligne.');
  assert.strictEqual($('list').children.length, 1);
  assert.strictEqual($('readout-left').textContent, 'Erreur de connexion');
  assert.strictEqual($('homeSummary').textContent,
    "Connexion au PokéAPI impossible et aucune donnée en réserve. Connecte-toi une fois pour que l'application fonctionne ensuite hors ligne.");
  assert.strictEqual($('homeGens').textContent, 'Indisponible hors ligne.');
  assert.ok(!window.trace.includes('préchauffe'));
});

test('entries built from the data API are kept in the cache', async () => {
  const { $, attendre, window } = demarrer({ entreesEnCache: false, construire: async () => ENTREES });
  await attendre(10);
  assert.strictEqual($('readout-left').textContent, 'Pokémon HOME — collection complète');
  assert.strictEqual(JSON.parse(window.localStorage.getItem('living-dex-cache-entrees')).d.length, 3);
});

test('the stored theme: dark unless a word other than "dark" is stored; the toggle stores it', () => {
  const cas = [[undefined, 'dark'], ['', 'dark'], ['dark', 'dark'], ['light', 'light'], ['blue', 'light']];
  for (const [stocke, theme] of cas) {
    const { document, $ } = demarrer({ stockage: stocke === undefined ? {} : { 'living-dex-theme': stocke } });
    assert.strictEqual(document.documentElement.dataset.theme, theme, String(stocke));
    const libelle = $('themeBtn').querySelector('.compte-item-nom').textContent;
    assert.strictEqual(libelle, theme === 'dark' ? '☀️ Passer en clair' : '🌙 Passer en sombre');
    assert.strictEqual($('themeBtn').getAttribute('aria-pressed'), String(theme === 'dark'));
  }
  const { document, $, window } = demarrer();
  $('themeBtn').click();
  assert.strictEqual(document.documentElement.dataset.theme, 'light');
  assert.strictEqual(window.localStorage.getItem('living-dex-theme'), 'light');
});

test('the names language: only "en" gives English, and is stored only when changed', () => {
  const { evaluer, window, $ } = demarrer({ stockage: { 'curioledger-langue-noms': 'de' } });
  assert.strictEqual(evaluer('langueNoms'), 'fr');
  assert.strictEqual(window.localStorage.getItem('curioledger-langue-noms'), 'de');
  // With the sheet open, its title follows at once.
  evaluer("window.previewEntry = { display: 'Bulbizarre', displayEn: 'Bulbasaur' }");
  $('previewOverlay').style.display = 'flex';
  $('langueChoix').value = 'en';
  $('langueChoix').dispatchEvent(new window.Event('change'));
  assert.strictEqual(evaluer('langueNoms'), 'en');
  assert.strictEqual($('previewName').textContent, 'Bulbasaur');
  assert.strictEqual(window.localStorage.getItem('curioledger-langue-noms'), 'en');
});

test('the view toggle keeps the place only when the list itself is unchanged', async () => {
  const { evaluer, $, attendre } = demarrer();
  await attendre(10);
  evaluer(`currentFiltered = allEntries.slice(); renderedCount = 2;
    renderList = (debut) => { renderedCount = debut ? 1 : renderedCount + 1; };`);
  $('list').scrollTop = 120;
  $('shinyView').click();
  assert.strictEqual(evaluer('shinyView'), true);
  assert.strictEqual($('shinyView').textContent, 'Vue normale');
  assert.ok($('page-dex').classList.contains('mode-shiny'));
  assert.strictEqual(evaluer('renderedCount'), 2);
  assert.strictEqual($('list').scrollTop, 120);
  evaluer(`renderList = (debut) => { currentFiltered = allEntries.slice(1); renderedCount = 1; };`);
  $('list').scrollTop = 0;
  $('shinyView').click();
  assert.strictEqual(evaluer('shinyView'), false);
  assert.strictEqual(evaluer('renderedCount'), 1);
});

// The real save, account, home, dex and grid modules over a scripted core: the trainer's two
// adventures, each with its own online save, and the entries in the cache.
async function demarrerConnecte() {
  const dresseur = { pseudo: 'Sacha', discordId: '4242' };
  const aventure = (id, nom, parDefaut) => ({
    id, nom, public: false, par_defaut: parDefaut, captures: 0, shiny: 0, mode: 'capture', niveau_formes: 2,
    notes: '', cree_le: '2026-03-12T14:32:00', maj_le: null,
  });
  const saves = {
    1: { version: 1, exportedAt: 'un', dex: { national: { caught: ['poke-1', 'poke-2'], shiny: ['poke-1'] } } },
    2: { version: 1, exportedAt: 'deux', dex: { national: { caught: ['poke-3'], shiny: [] } } },
  };
  const p = chargerPage({
    html: 'page',
    scripts: scriptsDeLaPage(['donnees', 'cache', 'noyau', 'icones', 'confirmer', 'serveur', 'formes', 'accueil', 'dex',
      'grille', 'compte', 'app']),
    stockage: { 'living-dex-cache-entrees': JSON.stringify({ t: 1, d: ENTREES }) },
    commandes: {
      etat: () => ({ connecte: true }),
      moi: () => ({ dresseur }),
      connexion: () => null,
      deconnexion: () => null,
      profils: () => ({ profils: [aventure(1, 'Principale', true), aventure(2, 'Chasse', false)] }),
      lire_dex: ({ profil }) => saves[profil ?? 1],
      lire_copie_locale: () => null,
      ecrire_copie_locale: () => null,
      historique: () => ({ captures: [] }),
      dresseurs: () => ({ dresseurs: [] }),
    },
    avant(w) {
      w.console.error = () => {};
      w.fetchDex = () => Promise.resolve(new Map([[1, 1], [2, 2], [3, 3]]));
    },
  });
  const $ = (id) => p.document.getElementById(id);
  // Home: normal / total, shiny; dex: normal, shiny / total.
  const comptes = () => [`${$('homeNormalCount').textContent}/${$('homeNormalTotal').textContent}`, $('homeShinyCount').textContent,
    `${$('caughtCount').textContent}/${$('totalCount').textContent}`, $('shinyCount').textContent];
  await p.attendre(20);
  return { ...p, $, comptes };
}

test('the home and the dex count the open adventure after the start, a switch, a sign-out and a sign-in', async () => {
  const p = await demarrerConnecte();
  assert.strictEqual(p.$('readout-left').textContent, 'Pokémon HOME — 3 entrées · réserve locale');
  assert.strictEqual(p.evaluer('profilCourant.id'), 1);
  assert.deepStrictEqual(p.comptes(), ['2/3', '1', '2/3', '1']);
  assert.strictEqual(p.$('list').querySelectorAll('.card').length, 3);

  await p.evaluer('ouvrirProfil(profilsConnus[1])');
  assert.deepStrictEqual(p.comptes(), ['1/3', '0', '1/3', '0']);

  const sortie = p.evaluer('seDeconnecter()');
  await p.attendre();
  p.$('confirmValider').click();
  await sortie;
  assert.deepStrictEqual(p.comptes(), ['0/3', '0', '0/3', '0']);

  p.$('authConnexion').click();
  await p.attendre(20);
  assert.deepStrictEqual(p.comptes(), ['2/3', '1', '2/3', '1']);
});
