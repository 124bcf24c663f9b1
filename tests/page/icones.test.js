'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

const NOMS = [
  'appareil', 'balle', 'banque', 'boite', 'bulle', 'cadeau', 'cadenas', 'cloche', 'coche', 'corbeille',
  'crayon', 'croix', 'disque', 'echange', 'epingle', 'etincelle', 'fiche', 'image', 'loupe', 'maison',
  'manette', 'oeil', 'poignee', 'sablier', 'televerser',
];

test('the set of icons: one SVG each, two inks, no colour of its own, hidden from assistive technology', () => {
  const p = chargerPage({ scripts: scriptsDeLaPage(['icones']) });
  const { window, document } = p;
  assert.deepStrictEqual(JSON.parse(p.evaluer('JSON.stringify(Object.keys(ICONES).sort())')), NOMS);
  for (const nom of NOMS) {
    const boite = document.createElement('div');
    boite.innerHTML = window.iconeHtml(nom);
    const svg = boite.firstElementChild;
    assert.strictEqual(boite.children.length, 1, nom);
    assert.strictEqual(svg.namespaceURI, 'http://www.w3.org/2000/svg', nom);
    assert.strictEqual(svg.getAttribute('class'), `ic ic-${nom}`);
    for (const [attribut, valeur] of [
      ['viewBox', '0 0 24 24'], ['width', '18'], ['height', '18'], ['fill', 'none'], ['stroke', 'currentColor'],
      ['stroke-width', '1.7'], ['stroke-linecap', 'round'], ['stroke-linejoin', 'round'], ['aria-hidden', 'true'],
      ['focusable', 'false'],
    ]) assert.strictEqual(svg.getAttribute(attribut), valeur, `${nom} ${attribut}`);
    const formes = [...svg.children];
    assert.ok(formes.length > 0, nom);
    for (const forme of formes) {
      assert.ok(['path', 'circle', 'rect'].includes(forme.localName), `${nom}: ${forme.localName}`);
      assert.ok([null, 'teinte', 'aplat'].includes(forme.getAttribute('class')), nom);
      for (const a of ['fill', 'stroke']) {
        const v = forme.getAttribute(a);
        assert.ok(v === null || v === 'currentColor' || v === 'none', `${nom} draws its own colour: ${v}`);
      }
    }
  }
  assert.strictEqual(window.iconeHtml('licorne'), '');
  assert.strictEqual(window.iconeHtml('constructor'), '');
  assert.match(window.iconeHtml('loupe', 15), /width="15" height="15"/);
  p.fermer();
});

test('boutonIcone puts the icon before the label, escaped, and can be called again', () => {
  const p = chargerPage({
    html: '<!DOCTYPE html><body><button id="a">  Envoyer  </button><button id="b">x</button></body>',
    scripts: scriptsDeLaPage(['icones']),
  });
  const { window, document } = p;
  const a = document.getElementById('a');
  assert.strictEqual(window.boutonIcone(a, 'bulle'), a);
  assert.ok(a.classList.contains('avec-ic'));
  assert.deepStrictEqual([...a.childNodes].map((n) => n.nodeName.toLowerCase()), ['svg', 'span']);
  assert.strictEqual(a.querySelector('span').textContent, 'Envoyer');
  window.boutonIcone(a, 'bulle');
  assert.strictEqual(a.querySelectorAll('svg').length, 1);
  assert.strictEqual(a.textContent, 'Envoyer');
  window.boutonIcone(a, 'corbeille', 'Supprimer <b>tout</b>');
  assert.strictEqual(a.querySelector('span').textContent, 'Supprimer <b>tout</b>');
  assert.strictEqual(a.querySelector('b'), null);
  assert.ok(a.querySelector('svg').classList.contains('ic-corbeille'));

  const b = document.getElementById('b');
  window.boutonIcone(b, 'croix', '');
  assert.deepStrictEqual([...b.childNodes].map((n) => n.nodeName.toLowerCase()), ['svg'], 'no empty span');
  window.boutonIcone(b, 'licorne', 'Retirer');
  assert.strictEqual(b.innerHTML, '<span>Retirer</span>', 'a missing icon leaves a readable button');
  assert.strictEqual(window.boutonIcone(null, 'croix'), null);
  p.fermer();
});
