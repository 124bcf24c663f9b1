'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

// The hunt module holds the table of the games without shinies.
const SCRIPTS = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'formes', 'accueil', 'dex', 'filtres', 'chasse']);
const CLE = 'curioledger-filtres-ouverts';
const MOTS = ['manquant', 'capture', 'shiny', 'legendaire', 'fabuleux', 'starter', 'fossile', 'mega', 'gigamax',
  'alola', 'galar', 'hisui', 'paldea', 'rare', 'verrouille'];

function page(options = {}) {
  const p = chargerPage({
    html: 'page',
    scripts: SCRIPTS,
    stockage: options.stockage,
    avant(window) {
      window.fetch = async () => {
        throw new TypeError('Failed to fetch');
      };
      if (options.avant) options.avant(window);
    },
  });
  const $ = (id) => p.document.getElementById(id);
  const cliquer = (el) => el.dispatchEvent(new p.window.MouseEvent('click', { bubbles: true }));
  const pilule = (mot) => $('filtresRapides').querySelector(`[data-mot="${mot}"]`);
  return { ...p, $, cliquer, pilule };
}

test('the pills are built once, on first opening, in table order, and the panel remembers its state', () => {
  const p = page();
  const panneau = p.$('filtresRapides');
  const bouton = p.$('filtresBascule');
  assert.strictEqual(panneau.hidden, true);
  assert.strictEqual(panneau.children.length, 0, 'nothing built before the first opening');

  p.cliquer(bouton);
  assert.strictEqual(panneau.hidden, false);
  assert.strictEqual(bouton.getAttribute('aria-expanded'), 'true');
  assert.strictEqual(p.window.localStorage.getItem(CLE), '1');
  const pilules = [...panneau.children];
  assert.deepStrictEqual(pilules.map((b) => b.dataset.mot), MOTS);
  assert.deepStrictEqual(pilules.slice(0, 4).map((b) => b.textContent),
    ['☐ Manquants', '☑ Dans la collection', '✨ Chromatiques obtenus', '👑 Légendaires']);
  assert.strictEqual(pilules[13].textContent, '💎 Mes pièces rares');
  assert.strictEqual(pilules[0].title, 'Revient à taper « manquant » dans la recherche');
  assert.ok(pilules.slice(0, 3).every((b) => b.classList.contains('filtre-etat')));
  assert.ok(pilules.every((b) => b.getAttribute('aria-pressed') === 'false'));

  p.cliquer(bouton);
  p.cliquer(bouton);
  assert.strictEqual(panneau.children.length, 15, 'built once');
  p.cliquer(bouton);
  assert.strictEqual(panneau.hidden, true);
  assert.strictEqual(bouton.getAttribute('aria-expanded'), 'false');
  assert.strictEqual(p.window.localStorage.getItem(CLE), '0');

  const rouverte = page({ stockage: { [CLE]: '1' } });
  assert.strictEqual(rouverte.$('filtresRapides').hidden, false);
  assert.strictEqual(rouverte.$('filtresRapides').children.length, 15);
  assert.strictEqual(rouverte.$('filtresBascule').getAttribute('aria-expanded'), 'true');
});

test('refused storage leaves the panel closed and still lets it open', () => {
  const p = page({
    avant(window) {
      const refus = () => {
        throw new window.DOMException('refusé', 'SecurityError');
      };
      window.Storage.prototype.getItem = refus;
      window.Storage.prototype.setItem = refus;
    },
  });
  assert.strictEqual(p.$('filtresRapides').hidden, true);
  p.cliquer(p.$('filtresBascule'));
  assert.strictEqual(p.$('filtresRapides').hidden, false);
});

test('a pill writes or takes out its word and fires the input event; aliases light it', () => {
  const p = page({ stockage: { [CLE]: '1' } });
  const champ = p.$('search');
  let entrees = 0;
  champ.addEventListener('input', () => {
    entrees += 1;
  });
  const cas = [
    ['restants feu', 'manquant', 'feu'],
    ['feu', 'manquant', 'feu manquant'],
    ['', 'shiny', 'shiny'],
    ['  pika   ', 'legendaire', 'pika legendaire'],
    ['manquants restant pika', 'manquant', 'pika'],
    ['mythique', 'fabuleux', ''],
    ['shiny-lock gen3', 'verrouille', 'gen3'],
    ['gmax', 'mega', 'gmax mega'],
  ];
  for (const [avant, mot, apres] of cas) {
    champ.value = avant;
    p.cliquer(p.pilule(mot));
    assert.strictEqual(champ.value, apres, `« ${avant} » + ${mot}`);
  }
  assert.strictEqual(entrees, cas.length);

  const allumees = (texte) => {
    champ.value = texte;
    p.evaluer('majFiltresActifs()');
    return MOTS.filter((m) => p.pilule(m).getAttribute('aria-pressed') === 'true');
  };
  assert.deepStrictEqual(allumees('restants feu'), ['manquant']);
  assert.deepStrictEqual(allumees('vus brillant gmax #fossile'), ['capture', 'shiny', 'fossile', 'gigamax']);
  assert.deepStrictEqual(allumees('zzz 25'), []);
});

test('on a game dex the pills that cannot find anything hide, unless pressed', () => {
  const p = page({ stockage: { [CLE]: '1' } });
  const cachees = (onglet, texte = '') => {
    p.evaluer(`currentTab = '${onglet}'; searchEl.value = ${JSON.stringify(texte)}; majFiltresActifs();`);
    return MOTS.filter((m) => p.pilule(m).hidden);
  };
  assert.deepStrictEqual(cachees('national'), []);
  assert.deepStrictEqual(cachees('rby'), ['shiny', 'mega', 'gigamax', 'alola', 'galar', 'hisui', 'paldea', 'verrouille']);
  assert.deepStrictEqual(cachees('rby', 'chromatiques shiny-lock'), ['mega', 'gigamax', 'alola', 'galar', 'hisui', 'paldea']);
  assert.deepStrictEqual(cachees('jaune'), ['shiny', 'mega', 'gigamax', 'alola', 'galar', 'hisui', 'paldea', 'verrouille']);
  assert.deepStrictEqual(cachees('xy'), ['gigamax', 'alola', 'galar', 'hisui', 'paldea']);
  assert.deepStrictEqual(cachees('swsh'), ['mega', 'alola', 'hisui', 'paldea']);
  assert.deepStrictEqual(cachees('pla'), ['mega', 'gigamax', 'alola', 'galar', 'paldea']);
  assert.deepStrictEqual(cachees('cobblemon'), ['mega', 'gigamax']);
  assert.strictEqual(p.evaluer("currentTab = 'home'; filtrePertinent('mega') && filtrePertinent('verrouille')"), true);
});
