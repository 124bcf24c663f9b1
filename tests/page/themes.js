'use strict';
// The two theme blocks of the base sheet, as a style element for a page
// under test: jsdom loads no linked sheet, and the colours must be the sheet's.
const { lirePage } = require('./harness');

function blocsDesThemes() {
  const source = lirePage('css/base.css');
  return [':root {', 'html[data-theme="dark"] {'].map((tete) => {
    const debut = source.indexOf(tete);
    if (debut < 0) throw new Error(`bloc ${tete} absent de base.css`);
    return source.slice(debut, source.indexOf('}', debut) + 1);
  }).join('\n');
}

function poserLesThemes(window) {
  const style = window.document.createElement('style');
  style.textContent = blocsDesThemes();
  window.document.head.append(style);
}

module.exports = { poserLesThemes };
