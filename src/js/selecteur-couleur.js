// The colour picker: a floating panel with a saturation-and-value square, a
// hue ribbon, hex and channel fields and the contrast against the surfaces
// the colour will meet. The current colour is always computed from hue,
// saturation and value.
// Offre : ouvrirSelecteur, fermerSelecteur, poserCouleur, couleurCourante, hexVersTsv, tsvVersHex
// Utilise : creerElement (noyau) · versRvb, versHex, teinteDe, depuisChroma, contraste, ratioAffiche (apparence)
(() => {
  'use strict';
  const SELECTEUR_PAS = 1;
  const SELECTEUR_PAS_LONG = 10;

  // Hue t in [0, 360), saturation s and value v in [0, 1]; not a colour counts as black.
  function hexVersTsv(texte) {
    const c = versRvb(texte) ?? { r: 0, v: 0, b: 0 };
    const [r, v, b] = [c.r / 255, c.v / 255, c.b / 255];
    const max = Math.max(r, v, b);
    const d = max - Math.min(r, v, b);
    return { t: teinteDe(r, v, b, max, d), s: max === 0 ? 0 : d / max, v: max };
  }

  function tsvVersHex(t, s, v) {
    const c = v * s;
    return depuisChroma(t, c, v - c);
  }

  const MARGE = 8;
  const ECART = 6;

  // Present only while the panel is open.
  let selecteurEtat = null;
  let selecteurBoite = null;
  let selecteurFigees = [];
  let parties = null;

  function element(tag, classe, attributs = {}) {
    const el = creerElement(tag, classe);
    for (const [nom, valeur] of Object.entries(attributs)) el.setAttribute(nom, valeur);
    return el;
  }

  function bouton(classe, texte, attributs) {
    const b = element('button', classe, { type: 'button', ...attributs });
    if (texte) b.textContent = texte;
    return b;
  }

  function iconePipette() {
    const NS = 'http://www.w3.org/2000/svg';
    const svg = document.createElementNS(NS, 'svg');
    for (const [nom, valeur] of Object.entries({
      viewBox: '0 0 24 24', width: '15', height: '15', fill: 'none', stroke: 'currentColor',
      'stroke-width': '1.8', 'stroke-linecap': 'round', 'stroke-linejoin': 'round', 'aria-hidden': 'true',
    })) svg.setAttribute(nom, valeur);
    const trait = document.createElementNS(NS, 'path');
    trait.setAttribute('d', 'M14.5 5.5l4 4M16.5 3.5a2.1 2.1 0 0 1 3 3l-2 2-3-3zM15 7.5l-9 9-1.5 4 4-1.5 9-9');
    svg.append(trait);
    return svg;
  }

  function construire() {
    const boite = element('div', 'selecteur', { role: 'dialog', 'aria-label': 'Choisir une couleur' });
    boite.hidden = true;
    const carre = element('div', 'selecteur-carre', { tabindex: '0', role: 'slider', 'aria-label': 'Saturation et luminosité' });
    const viseur = element('span', 'selecteur-viseur');
    carre.append(viseur);
    const ruban = element('div', 'selecteur-ruban', {
      tabindex: '0', role: 'slider', 'aria-label': 'Teinte', 'aria-valuemin': '0', 'aria-valuemax': '359',
    });
    const curseur = element('span', 'selecteur-curseur');
    ruban.append(curseur);

    const bas = element('div', 'selecteur-bas');
    const pipette = bouton('selecteur-pipette', '', { title: 'Prendre une couleur à l’écran' });
    pipette.append(iconePipette());
    // Tested once here, so that a button that cannot open is never shown.
    pipette.hidden = typeof window.EyeDropper !== 'function';
    const paire = element('div', 'selecteur-avant-apres');
    const avant = element('span', 'selecteur-avant', { title: 'Avant' });
    const apres = element('span', 'selecteur-apres', { title: 'Après' });
    paire.append(avant, apres);
    const hex = element('label', 'selecteur-hex');
    const diese = element('span', 'selecteur-diese');
    diese.textContent = '#';
    const champHex = element('input', '', {
      type: 'text', maxlength: '7', spellcheck: 'false', autocomplete: 'off', 'aria-label': 'Code hexadécimal',
    });
    hex.append(diese, champHex);
    bas.append(pipette, paire, hex);

    const rvb = element('div', 'selecteur-rvb');
    const canaux = {};
    for (const [canal, libelle] of [['r', 'R'], ['v', 'V'], ['b', 'B']]) {
      const etiquette = element('label');
      etiquette.append(libelle);
      const champ = element('input', '', { type: 'number', min: '0', max: '255', 'data-canal': canal });
      etiquette.append(champ);
      rvb.append(etiquette);
      canaux[canal] = champ;
    }

    const ligneContraste = element('p', 'selecteur-contraste');
    ligneContraste.hidden = true;
    const actions = element('div', 'selecteur-actions');
    const defaut = bouton('selecteur-defaut', 'Défaut');
    const annuler = bouton('selecteur-annuler', 'Annuler');
    const valider = bouton('selecteur-valider', 'Garder');
    actions.append(defaut, annuler, valider);

    boite.append(carre, ruban, bas, rvb, ligneContraste, actions);
    document.body.append(boite);
    parties = { carre, viseur, ruban, curseur, pipette, avant, apres, champHex, canaux, ligneContraste, defaut, annuler, valider };

    suivrePointeur(carre, (x, y) => {
      selecteurEtat.s = x;
      selecteurEtat.v = 1 - y;
    });
    // 359.99 at the right end: 360 would be red again, and the cursor would jump.
    suivrePointeur(ruban, (x) => {
      selecteurEtat.t = x * 359.99;
    });
    carre.addEventListener('keydown', toucheCarre);
    ruban.addEventListener('keydown', toucheRuban);
    champHex.addEventListener('input', saisieHex);
    for (const champ of Object.values(canaux)) champ.addEventListener('input', () => saisieCanal(champ));
    valider.addEventListener('click', () => fermerSelecteur(false));
    annuler.addEventListener('click', () => fermerSelecteur(true));
    defaut.addEventListener('click', () => {
      if (selecteurEtat && selecteurEtat.defaut) poserCouleur(selecteurEtat.defaut);
    });
    pipette.addEventListener('click', prendreALEcran);
    return boite;
  }

  function positionRelative(evenement, el) {
    const cadre = el.getBoundingClientRect();
    const borne = (n) => (Number.isFinite(n) ? Math.min(1, Math.max(0, n)) : 0);
    return {
      x: borne((evenement.clientX - cadre.left) / cadre.width),
      y: borne((evenement.clientY - cadre.top) / cadre.height),
    };
  }

  function suivrePointeur(el, poser) {
    const suivre = (e) => {
      if (!selecteurEtat) return;
      const { x, y } = positionRelative(e, el);
      poser(x, y);
      rafraichirSelecteur();
    };
    el.addEventListener('pointerdown', (e) => {
      el.setPointerCapture(e.pointerId);
      el.focus();
      suivre(e);
      e.preventDefault();
    });
    el.addEventListener('pointermove', (e) => {
      if (el.hasPointerCapture(e.pointerId)) suivre(e);
    });
  }

  const pas = (e) => (e.shiftKey ? SELECTEUR_PAS_LONG : SELECTEUR_PAS);

  function toucheCarre(e) {
    if (!selecteurEtat) return;
    const d = pas(e) / 100;
    const etat = selecteurEtat;
    if (e.key === 'ArrowRight') etat.s = Math.min(1, etat.s + d);
    else if (e.key === 'ArrowLeft') etat.s = Math.max(0, etat.s - d);
    else if (e.key === 'ArrowUp') etat.v = Math.min(1, etat.v + d);
    else if (e.key === 'ArrowDown') etat.v = Math.max(0, etat.v - d);
    else return;
    e.preventDefault();
    rafraichirSelecteur();
  }

  function toucheRuban(e) {
    if (!selecteurEtat) return;
    const d = pas(e);
    if (e.key === 'ArrowRight' || e.key === 'ArrowUp') selecteurEtat.t = (selecteurEtat.t + d) % 360;
    else if (e.key === 'ArrowLeft' || e.key === 'ArrowDown') selecteurEtat.t = (selecteurEtat.t - d + 360) % 360;
    else return;
    e.preventDefault();
    rafraichirSelecteur();
  }

  // Until three or six digits are there the player is still typing; the field
  // itself is never rewritten, so the cursor stays where it is.
  function saisieHex() {
    let texte = parties.champHex.value.trim();
    if (texte.startsWith('#')) texte = texte.slice(1);
    if (!/^(?:[0-9a-f]{3}|[0-9a-f]{6})$/i.test(texte)) return;
    poserCouleur(`#${texte}`, true, false);
  }

  function saisieCanal(champ) {
    if (!selecteurEtat) return;
    const n = parseInt(champ.value, 10);
    if (Number.isNaN(n)) return;
    const couleur = versRvb(couleurCourante());
    couleur[champ.dataset.canal] = Math.min(255, Math.max(0, n));
    poserCouleur(versHex(couleur), false, true);
  }

  async function prendreALEcran() {
    const ouverture = selecteurEtat;
    try {
      const resultat = await new window.EyeDropper().open();
      if (selecteurEtat === ouverture && resultat) poserCouleur(resultat.sRGBHex);
    } catch {
      // cancelled or refused: nothing changes
    }
  }

  function couleurCourante() {
    if (!selecteurEtat) return '#000000';
    return tsvVersHex(selecteurEtat.t, selecteurEtat.s, selecteurEtat.v);
  }

  // A grey has no meaningful hue: the ribbon keeps its place instead of jumping to red.
  function poserCouleur(texte, laisserHex = false, laisserCanaux = false) {
    const lue = versRvb(texte);
    if (!selecteurEtat || !lue) return;
    const { t, s, v } = hexVersTsv(versHex(lue));
    selecteurEtat.s = s;
    selecteurEtat.v = v;
    if (s !== 0) selecteurEtat.t = t;
    rafraichirSelecteur(laisserHex, laisserCanaux);
  }

  function direLeContraste(couleur) {
    const ligne = parties.ligneContraste;
    const surfaces = selecteurEtat.surfaces;
    if (surfaces.length === 0) {
      ligne.hidden = true;
      return;
    }
    // Sorting is stable: equal ratios keep the surfaces' order.
    const [pire] = surfaces
      .map((surface) => ({ nom: surface.nom, ratio: contraste(couleur, surface.couleur) }))
      .sort((a, b) => a.ratio - b.ratio);
    let mot = 'illisible';
    if (pire.ratio >= 4.5) mot = 'lisible';
    else if (pire.ratio >= 3) mot = 'juste';
    ligne.className = `selecteur-contraste ${mot}`;
    const nom = pire.nom ? ` ${pire.nom}` : '';
    ligne.textContent = `Contraste ${ratioAffiche(pire.ratio)}${nom} — ${mot}`;
    ligne.hidden = false;
  }

  function rafraichirSelecteur(laisserHex = false, laisserCanaux = false) {
    const etat = selecteurEtat;
    if (!etat) return;
    const couleur = couleurCourante();
    const pure = tsvVersHex(etat.t, 1, 1);
    const p = parties;
    p.carre.style.setProperty('--teinte-pure', pure);
    p.viseur.style.left = `${etat.s * 100}%`;
    p.viseur.style.top = `${(1 - etat.v) * 100}%`;
    p.viseur.style.background = couleur;
    p.curseur.style.left = `${(etat.t / 360) * 100}%`;
    p.curseur.style.background = pure;
    p.carre.setAttribute('aria-valuetext',
      `saturation ${Math.round(etat.s * 100)} %, luminosité ${Math.round(etat.v * 100)} %`);
    p.ruban.setAttribute('aria-valuenow', String(Math.round(etat.t)));
    p.apres.style.background = couleur;
    if (!laisserHex) p.champHex.value = couleur.slice(1).toUpperCase();
    if (!laisserCanaux) {
      const rvb = versRvb(couleur);
      for (const [canal, champ] of Object.entries(p.canaux)) champ.value = String(rvb[canal]);
    }
    direLeContraste(couleur);
    if (typeof etat.auChangement === 'function') etat.auChangement(couleur);
  }

  function placerSelecteur(ancre) {
    const boite = selecteurBoite;
    boite.style.visibility = 'hidden';
    boite.hidden = false;
    const panneau = boite.getBoundingClientRect();
    const cadre = ancre.getBoundingClientRect();
    const largeur = window.innerWidth;
    const hauteur = window.innerHeight;
    // Too narrow for both bounds: the left one wins.
    let gauche = Math.min(cadre.left + cadre.width / 2 - panneau.width / 2, largeur - panneau.width - MARGE);
    gauche = Math.max(MARGE, gauche);
    let haut = cadre.bottom + ECART;
    if (haut + panneau.height > hauteur - MARGE) haut = cadre.top - panneau.height - ECART;
    haut = Math.max(MARGE, haut);
    boite.style.left = `${Math.round(gauche)}px`;
    boite.style.top = `${Math.round(haut)}px`;
    boite.style.visibility = '';
  }

  // Only the properties set here are touched: the style also holds the position.
  function figerPalette(boite, palette) {
    for (const nom of selecteurFigees) boite.style.removeProperty(nom);
    selecteurFigees = [];
    for (const [nom, valeur] of Object.entries(palette ?? {})) {
      if (!valeur) continue;
      boite.style.setProperty(nom, valeur);
      selecteurFigees.push(nom);
    }
  }

  function surPression(e) {
    if (!selecteurEtat) return;
    if (selecteurBoite.contains(e.target) || selecteurEtat.ancre.contains(e.target)) return;
    fermerSelecteur(false);
  }

  function surTouche(e) {
    if (!selecteurEtat) return;
    if (e.key === 'Escape') {
      e.preventDefault();
      fermerSelecteur(true);
    } else if (e.key === 'Enter' && e.target !== parties.annuler) {
      e.preventDefault();
      fermerSelecteur(false);
    }
  }

  function surRedimension() {
    if (selecteurEtat) placerSelecteur(selecteurEtat.ancre);
  }

  function ecouter(oui) {
    const methode = oui ? 'addEventListener' : 'removeEventListener';
    document[methode]('pointerdown', surPression, true);
    document[methode]('keydown', surTouche, true);
    window[methode]('resize', surRedimension);
  }

  function ouvrirSelecteur(options) {
    if (!selecteurBoite) selecteurBoite = construire();
    // A second opening starts over; the earlier end callback is not called.
    if (selecteurEtat) ecouter(false);
    const depart = typeof options.couleur === 'string' ? options.couleur : '#000000';
    const { t, s, v } = hexVersTsv(depart);
    selecteurEtat = {
      t, s, v, depart,
      ancre: options.ancre,
      surfaces: Array.isArray(options.surfaces) ? options.surfaces : [],
      defaut: options.defaut || null,
      auChangement: options.auChangement,
      aLaFin: options.aLaFin,
    };
    parties.avant.style.background = depart;
    parties.defaut.hidden = !selecteurEtat.defaut;
    selecteurBoite.hidden = false;
    figerPalette(selecteurBoite, options.palette);
    rafraichirSelecteur();
    placerSelecteur(options.ancre);
    parties.carre.focus();
    ecouter(true);
  }

  function fermerSelecteur(annule) {
    const etat = selecteurEtat;
    if (!etat) return;
    const finale = annule ? etat.depart : couleurCourante();
    ecouter(false);
    selecteurBoite.hidden = true;
    selecteurEtat = null;
    // Tabbing resumes from the swatch, not from the top of the page; focused
    // before the end callback, which may draw the swatch anew.
    if (etat.ancre && etat.ancre.isConnected) etat.ancre.focus();
    if (typeof etat.aLaFin === 'function') etat.aLaFin(finale, Boolean(annule));
  }

  Object.assign(window, { ouvrirSelecteur, fermerSelecteur, poserCouleur, couleurCourante, hexVersTsv, tsvVersHex });
})();
