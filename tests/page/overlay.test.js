'use strict';
// The overlay page that the core serves to the streaming software, run under jsdom with a
// scripted /etat.json and a hand-driven poll timer.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { JSDOM } = require('jsdom');

const SOURCE = path.join(__dirname, '..', '..', 'core', 'src', 'overlay', 'page_overlay.cpp');

function lireDocument() {
  const texte = fs.readFileSync(SOURCE, 'utf8');
  const debut = texte.indexOf('R"page(') + 'R"page('.length;
  return texte.slice(debut, texte.indexOf(')page"', debut));
}

// Each `sonder(etat)` runs one poll that gets `etat`: a value served as JSON, a text that is not
// JSON, or an Error (the fetch fails).
function ouvrirOverlay() {
  const requetes = [];
  let prochaine = { actif: false };
  let tic = null;
  const dom = new JSDOM(lireDocument(), {
    url: 'http://127.0.0.1:8760/',
    runScripts: 'dangerously',
    beforeParse(window) {
      window.fetch = (adresse, options) => {
        requetes.push({ adresse, options });
        const r = prochaine;
        if (r instanceof Error) return Promise.reject(r);
        return Promise.resolve({ json: () => (typeof r === 'string' ? Promise.reject(new SyntaxError(r)) : Promise.resolve(r)) });
      };
      window.setInterval = (f, ms) => {
        assert.strictEqual(ms, 1000);
        tic = f;
      };
    },
  });
  const { document } = dom.window;
  const img = document.getElementById('img');
  const sources = [];
  Object.defineProperty(img, 'src', {
    get: () => img.getAttribute('src') ?? '',
    set: (v) => {
      sources.push(v);
      img.setAttribute('src', v);
    },
  });
  const el = (id) => document.getElementById(id);
  return {
    requetes,
    sources,
    img,
    el,
    visible: () => el('carte').classList.contains('on'),
    async sonder(etat) {
      prochaine = etat;
      tic();
      for (let i = 0; i < 5; i++) await new Promise((r) => setImmediate(r));
    },
    fermer: () => dom.window.close(),
  };
}

test('the page polls /etat.json without cache and shows the card only while active', async () => {
  const o = ouvrirOverlay();
  assert.strictEqual(o.el('nom').textContent, '—');
  assert.strictEqual(o.el('compteur').textContent, '0');
  await o.sonder({ actif: true, nom: 'Évoli', meta: 'Écarlate · Masuda', compteur: 42, chance: 0.25 });
  assert.strictEqual(o.requetes[0].adresse, '/etat.json');
  assert.strictEqual(o.requetes[0].options.cache, 'no-store');
  assert.ok(o.visible());
  assert.strictEqual(o.el('nom').textContent, 'Évoli');
  assert.strictEqual(o.el('meta').textContent, 'Écarlate · Masuda');
  assert.strictEqual(o.el('compteur').textContent, '42');
  assert.strictEqual(o.el('rempli').style.width, '25%');
  assert.strictEqual(o.el('chance').textContent, "25 % des dresseurs l'auraient déjà trouvé");

  for (const eteint of [{ actif: false }, null, 'pas du JSON', new Error('arrêté')]) {
    await o.sonder({ actif: true, nom: 'Évoli' });
    await o.sonder(eteint);
    assert.ok(!o.visible(), String(eteint));
    assert.strictEqual(o.el('nom').textContent, 'Évoli', 'hidden elements keep what they show');
  }
  o.fermer();
});

test('chance, counter and name fall back as the card reads them', async () => {
  const o = ouvrirOverlay();
  const cas = [
    // As on the hunt's card, 100 % is never announced, nor 0 % past the first encounter.
    { nom: 'chance above 1', etat: { chance: 1.7 }, largeur: '100%', ligne: "> 99,99 % des dresseurs l'auraient déjà trouvé" },
    { nom: 'chance past 99.5 %', etat: { chance: 0.9953 }, largeur: '99.53%', ligne: "99,5 % des dresseurs l'auraient déjà trouvé" },
    { nom: 'chance below 0.5 %', etat: { chance: 0.0002 }, largeur: '0.02%', ligne: "< 1 % des dresseurs l'auraient déjà trouvé" },
    { nom: 'negative chance', etat: { chance: -0.2 }, largeur: '0%', ligne: "0 % des dresseurs l'auraient déjà trouvé" },
    { nom: 'chance absent', etat: {}, largeur: '0%', ligne: '' },
    { nom: 'chance null', etat: { chance: null }, largeur: '0%', ligne: '' },
  ];
  for (const c of cas) {
    await o.sonder({ actif: true, ...c.etat });
    assert.strictEqual(o.el('rempli').style.width, c.largeur, c.nom);
    assert.strictEqual(o.el('chance').textContent, c.ligne, c.nom);
  }
  await o.sonder({ actif: true, nom: '', compteur: null });
  assert.strictEqual(o.el('nom').textContent, '—');
  assert.strictEqual(o.el('compteur').textContent, '0');
  assert.strictEqual(o.el('meta').textContent, '');
  o.fermer();
});

test('texts from the state are shown as text, never as markup', async () => {
  const o = ouvrirOverlay();
  const piege = '<img src=x onerror="window.pris=1">';
  await o.sonder({ actif: true, nom: piege, meta: piege, compteur: '<b>9</b>' });
  assert.strictEqual(o.el('nom').textContent, piege);
  assert.strictEqual(o.el('meta').textContent, piege);
  assert.strictEqual(o.el('compteur').textContent, '<b>9</b>');
  assert.strictEqual(o.el('carte').querySelectorAll('img').length, 1);
  assert.strictEqual(o.el('carte').querySelector('b'), null);
  o.fermer();
});

test('the image is set only when its address changes', async () => {
  const o = ouvrirOverlay();
  await o.sonder({ actif: true, sprite: 'https://img.example/evoli.png' });
  await o.sonder({ actif: true, sprite: 'https://img.example/evoli.png' });
  assert.deepStrictEqual(o.sources, ['https://img.example/evoli.png']);
  await o.sonder({ actif: true, sprite: '' });
  assert.ok(!o.img.hasAttribute('src'));
  await o.sonder({ actif: true, sprite: 'https://img.example/evoli.png' });
  assert.deepStrictEqual(o.sources, ['https://img.example/evoli.png', 'https://img.example/evoli.png']);
  await o.sonder({ actif: true });
  assert.ok(!o.img.hasAttribute('src'));
  o.fermer();
});

test('the image follows its chain of addresses and is hidden, never broken, once the last fails', async () => {
  const o = ouvrirOverlay();
  const echouer = () => o.img.dispatchEvent(new o.img.ownerDocument.defaultView.Event('error'));
  const charger = () => o.img.dispatchEvent(new o.img.ownerDocument.defaultView.Event('load'));
  const montree = () => o.img.classList.contains('chargee');
  const etat = { actif: true, sprite: 'https://rendus.example/25.png', sprites: ['https://rendus.example/25.png', 'https://bruts.example/25.png'] };
  await o.sonder(etat);
  assert.deepStrictEqual(o.sources, ['https://rendus.example/25.png']);
  assert.ok(!montree(), 'not drawn before it loads');
  echouer();
  assert.deepStrictEqual(o.sources, ['https://rendus.example/25.png', 'https://bruts.example/25.png']);
  echouer();
  assert.ok(!o.img.hasAttribute('src') && !montree(), 'hidden after the last address');
  // The same chain at the next polls is not tried again (no flicker, no retry storm).
  await o.sonder(etat);
  assert.strictEqual(o.sources.length, 2);

  // A new hunt starts its own chain; a load shows it.
  await o.sonder({ actif: true, sprites: ['https://rendus.example/133.png', 'https://bruts.example/133.png'] });
  assert.strictEqual(o.sources.at(-1), 'https://rendus.example/133.png');
  charger();
  assert.ok(montree());

  // A state with `sprite` alone: its one address, then hidden.
  await o.sonder({ actif: true, sprite: 'https://rendus.example/1.png' });
  assert.ok(!montree());
  echouer();
  assert.ok(!o.img.hasAttribute('src') && !montree());
  o.fermer();
});
