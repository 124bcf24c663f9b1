'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { JSDOM } = require('jsdom');
const { lirePage, PAGE } = require('./harness');

// The policy lets no inline script run: every script must be a file of the page.
test('the document has no inline script and names only files of the page', () => {
  const { document } = new JSDOM(lirePage('index.html')).window;
  for (const script of document.querySelectorAll('script')) {
    assert.ok(script.getAttribute('src'), `inline script: ${script.textContent.slice(0, 60)}`);
    assert.ok(!script.hasAttribute('type') || script.type === 'text/javascript', 'classic scripts only');
  }
  const adresses = [...document.querySelectorAll('script[src], link[rel=stylesheet]')]
    .map((e) => e.getAttribute('src') ?? e.getAttribute('href'));
  for (const adresse of adresses) {
    assert.ok(!/^[a-z]+:/i.test(adresse), `outside address: ${adresse}`);
    assert.ok(fs.existsSync(path.join(PAGE, adresse)), `missing file: ${adresse}`);
  }
  assert.ok(!/\son[a-z]+=/i.test(lirePage('index.html')), 'inline event handler attribute');
});
