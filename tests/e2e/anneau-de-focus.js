'use strict';
// The focus ring of each kind of control in the zones named, measured on screen: each seen unfocused
// then focused, and the pixels round it that change from one to the other counted at 3:1 and over.
const { lirePng, contraste } = require('./png');

// The margin looked at round a control: rings stand up to 3 px outside it.
const MARGE = 6;

// Each kind of tab stop that shows in the zones named (the same tag, classes, type and parent's
// classes draw the same ring: one of each is enough). A control too small to see (the checkbox of a
// switch, of a card's tick) is measured by what draws it: the switch's rail, the tick's label.
const RELEVER = `
  const [quoi] = arguments;
  if (!document.getElementById('sansTransitions')) {
    const style = document.createElement('style');
    style.id = 'sansTransitions';
    style.textContent = '*, *::before, *::after { transition: none !important; animation: none !important; }';
    document.head.append(style);
  }
  const stops = 'a[href], button, input, select, textarea, summary, [tabindex]';
  const zones = [...document.querySelectorAll(quoi)];
  window.__dessine = (el) => {
    const r = el.getBoundingClientRect();
    if (r.width >= 4 && r.height >= 4 && getComputedStyle(el).opacity !== '0') return el;
    const label = el.closest('label');
    return label && (label.querySelector('.bascule-piste') || label);
  };
  const sortes = new Set();
  window.__aMesurer = zones.flatMap((z) => [...z.querySelectorAll(stops)]).filter((el) => {
    if (el.tabIndex < 0 || el.disabled || !el.checkVisibility({ visibilityProperty: true })) return false;
    const d = __dessine(el);
    if (!d || d.getClientRects().length === 0) return false;
    const sorte = [el.tagName, [...el.classList].sort().join('.'), el.type, el.parentElement.className].join('|');
    if (sortes.has(sorte)) return false;
    sortes.add(sorte);
    return true;
  });
  return window.__aMesurer.length;`;

const APRES_UNE_IMAGE = 'requestAnimationFrame(() => requestAnimationFrame(() => fin(';

// The control `i` in view and nothing focused: its box, its name, and where everything is scrolled.
const PREPARER = `
  const fin = arguments[arguments.length - 1];
  const el = window.__aMesurer[arguments[0]];
  if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
  // Scrolled only when out of view, with room for its ring: the shot of the page unfocused then serves again.
  el.style.scrollMargin = '${2 * MARGE}px';
  el.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  el.style.scrollMargin = '';
  const b = __dessine(el).getBoundingClientRect();
  const defiles = [document.scrollingElement, ...document.querySelectorAll('.dex *, .modal-overlay *')]
    .filter((n) => n.scrollTop || n.scrollLeft).map((n) => n.scrollTop + ',' + n.scrollLeft).join(';');
  const nom = el.id ? '#' + el.id : el.tagName.toLowerCase() + '.' + [...el.classList].join('.')
    + ' « ' + (el.getAttribute('aria-label') || el.textContent || el.placeholder || '').trim().slice(0, 30) + ' »';
  const boite = { x: b.left, y: b.top, l: b.width, h: b.height };
  ${APRES_UNE_IMAGE}{ nom, boite, defiles })));`;

const FOCALISER = `
  const fin = arguments[arguments.length - 1];
  const el = window.__aMesurer[arguments[0]];
  el.focus({ preventScroll: true, focusVisible: true });
  // A field that draws its ring on any focus (a date) draws it whatever focused it.
  const visible = el.matches(':focus-visible') || getComputedStyle(el).outlineStyle !== 'none';
  ${APRES_UNE_IMAGE}visible)));`;

async function cliche(s) {
  return lirePng(await s.capture());
}

// How many pixels round the box differ by 3:1 between the two shots.
function pixelsContrastes(avant, apres, { x, y, l, h }) {
  let n = 0;
  const [x0, y0] = [Math.max(0, Math.floor(x) - MARGE), Math.max(0, Math.floor(y) - MARGE)];
  const x1 = Math.min(avant.largeur, Math.ceil(x + l) + MARGE);
  const y1 = Math.min(avant.hauteur, Math.ceil(y + h) + MARGE);
  for (let j = y0; j < y1; j += 1) {
    for (let i = x0; i < x1; i += 1) if (contraste(avant.pixel(i, j), apres.pixel(i, j)) >= 3) n += 1;
  }
  return n;
}

async function mesurerAnneaux(s, ou, zones) {
  const faibles = [];
  const nombre = await s.executer(RELEVER, zones);
  let avant = null;
  let defilesAvant = null;
  for (let i = 0; i < nombre; i += 1) {
    const { nom, boite, defiles } = await s.executerAsync(PREPARER, i);
    // Unfocused, the page looks the same while nothing scrolled: one shot serves.
    if (!avant || defiles !== defilesAvant) {
      avant = await cliche(s);
      defilesAvant = defiles;
    }
    const visible = await s.executerAsync(FOCALISER, i);
    const n = pixelsContrastes(avant, await cliche(s), boite);
    const perimetre = 2 * (Math.round(boite.l) + Math.round(boite.h));
    // Rounded corners and the edges' half-covered pixels take a little off a one-pixel ring.
    if (!visible || n < 0.9 * perimetre) {
      faibles.push(`${ou}, ${nom} : ${n} px à 3:1 pour un tour de ${perimetre} px${visible ? '' : ' (sans :focus-visible)'}`);
    }
  }
  await s.executer('document.activeElement?.blur(); return null;');
  return { nombre, faibles };
}

module.exports = { mesurerAnneaux };
