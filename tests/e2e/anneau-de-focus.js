'use strict';
// The focus ring of each kind of control in the zones named, measured on screen: each seen unfocused
// then focused, and the pixels round it that change from one to the other counted at 3:1 and over.
const assert = require('node:assert/strict');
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

// The control `i` in view and nothing focused: its box, its name, and the zone round it (the margin,
// within the window, at whole pixels) outlined by a fixed box nothing sees, whose screenshots are
// those of the zone alone: a small part of the window to paint and encode.
const PREPARER = `
  const fin = arguments[arguments.length - 1];
  const el = window.__aMesurer[arguments[0]];
  if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
  // Scrolled only when out of view, with room for its ring.
  el.style.scrollMargin = '${2 * MARGE}px';
  el.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  el.style.scrollMargin = '';
  const b = __dessine(el).getBoundingClientRect();
  const nom = el.id ? '#' + el.id : el.tagName.toLowerCase() + '.' + [...el.classList].join('.')
    + ' « ' + (el.getAttribute('aria-label') || el.textContent || el.placeholder || '').trim().slice(0, 30) + ' »';
  const boite = { x: b.left, y: b.top, l: b.width, h: b.height };
  const [x0, y0] = [Math.max(0, Math.floor(b.left) - ${MARGE}), Math.max(0, Math.floor(b.top) - ${MARGE})];
  const x1 = Math.min(innerWidth, Math.ceil(b.left + b.width) + ${MARGE});
  const y1 = Math.min(innerHeight, Math.ceil(b.top + b.height) + ${MARGE});
  let zone = document.getElementById('__zoneDeMesure');
  if (!zone) {
    zone = document.createElement('div');
    zone.id = '__zoneDeMesure';
    zone.setAttribute('aria-hidden', 'true');
    document.documentElement.append(zone);
  }
  const region = { l: Math.max(0, x1 - x0), h: Math.max(0, y1 - y0) };
  zone.style.cssText = 'position:fixed;pointer-events:none;left:' + x0 + 'px;top:' + y0 + 'px;width:' + region.l
    + 'px;height:' + region.h + 'px';
  ${APRES_UNE_IMAGE}{ nom, boite, region })));`;

const FOCALISER = `
  const fin = arguments[arguments.length - 1];
  const el = window.__aMesurer[arguments[0]];
  el.focus({ preventScroll: true, focusVisible: true });
  // A field that draws its ring on any focus (a date) draws it whatever focused it.
  const visible = el.matches(':focus-visible') || getComputedStyle(el).outlineStyle !== 'none';
  ${APRES_UNE_IMAGE}visible)));`;

// The zone's pixels, checked to be the whole zone.
async function cliche(s, zone, region) {
  const png = lirePng(await s.capture(zone));
  assert.deepEqual([png.largeur, png.hauteur], [region.l, region.h], 'la capture ne couvre pas la zone mesurée');
  return png;
}

// How many pixels of the zone differ by 3:1 between the two shots.
function pixelsContrastes(avant, apres) {
  let n = 0;
  for (let j = 0; j < avant.hauteur; j += 1) {
    for (let i = 0; i < avant.largeur; i += 1) if (contraste(avant.pixel(i, j), apres.pixel(i, j)) >= 3) n += 1;
  }
  return n;
}

async function mesurerAnneaux(s, ou, zones) {
  const faibles = [];
  const nombre = await s.executer(RELEVER, zones);
  for (let i = 0; i < nombre; i += 1) {
    const { nom, boite, region } = await s.executerAsync(PREPARER, i);
    const zone = region.l && region.h ? await s.element('#__zoneDeMesure') : null;
    const avant = zone && await cliche(s, zone, region);
    const visible = await s.executerAsync(FOCALISER, i);
    const n = zone ? pixelsContrastes(avant, await cliche(s, zone, region)) : 0;
    const perimetre = 2 * (Math.round(boite.l) + Math.round(boite.h));
    // Rounded corners and the edges' half-covered pixels take a little off a one-pixel ring.
    if (!visible || n < 0.9 * perimetre) {
      faibles.push(`${ou}, ${nom} : ${n} px à 3:1 pour un tour de ${perimetre} px${visible ? '' : ' (sans :focus-visible)'}`);
    }
  }
  await s.executer("document.activeElement?.blur(); document.getElementById('__zoneDeMesure')?.remove(); return null;");
  return { nombre, faibles };
}

module.exports = { mesurerAnneaux };
