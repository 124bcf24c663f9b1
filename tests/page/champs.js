'use strict';
// The text fields of a document that no style rule gives a look (a border or a background):
// shown as bare browser fields. One function for the page lane (jsdom, the document as written)
// and the end-to-end lane (sent as its source into the real window, every field as drawn).
// A rule counts without its states (:hover, :focus...), which a field at rest does not match.
function champsSansStyle(doc) {
  const TEXTES = ['', 'text', 'search', 'number', 'email', 'url', 'tel', 'password', 'date', 'time'];
  const ETATS = /:(hover|focus|focus-visible|focus-within|active|checked|disabled|invalid|placeholder-shown)\b/;
  const LOOK = /^(border|background)/;
  const selecteurs = [];
  const lire = (regles) => {
    for (const r of regles) {
      if (r.cssRules && !r.selectorText) {
        lire(r.cssRules);
        continue;
      }
      if (!r.selectorText || !r.style) continue;
      let look = false;
      for (let i = 0; i < r.style.length; i += 1) if (LOOK.test(r.style[i])) look = true;
      if (!look) continue;
      for (const sel of r.selectorText.split(/,(?![^(]*\))/)) {
        if (sel.includes('::') || ETATS.test(sel)) continue;
        selecteurs.push(sel.trim());
      }
    }
  };
  for (const feuille of doc.styleSheets) {
    try {
      lire(feuille.cssRules);
    } catch (e) {
      // a sheet this document may not read
    }
  }
  const stylee = (el) => selecteurs.some((sel) => {
    try {
      return el.matches(sel);
    } catch (e) {
      return false;
    }
  });
  const champs = [...doc.querySelectorAll('input, textarea')]
    .filter((el) => el.tagName === 'TEXTAREA' || TEXTES.includes((el.getAttribute('type') || '').toLowerCase()));
  return champs.filter((el) => !stylee(el))
    .map((el) => el.id ? `#${el.id}` : `${el.tagName.toLowerCase()}[placeholder="${el.placeholder}"] dans ${el.parentElement?.className}`);
}

module.exports = { champsSansStyle };
