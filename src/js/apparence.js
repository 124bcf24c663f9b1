// The player's own colours, per theme: five chosen, five derived, written
// inline on the root over the theme sheet's values. Also the page's colour
// functions, which the colour picker uses as they are. Two parts:
//   1. couleurs — the colour functions, pure, text or records in and out;
//   2. réglages — the appearance block of the Settings page and the wrap of
//      the theme switch, so that every switch applies that theme's choices.
// Loaded last: the start-up has already set the theme.
// Offre : versRvb, versHex, melanger, teinteDe, depuisChroma, luminositeFois, luminance, contraste, ratioAffiche,
//   themeCourant, cleDuTheme, couleursRangees, rangerCouleurs, relireDefauts, deriverCouleurs, appliquerApparence,
//   surfacesDe, avertissementLisibilite, dessinerApparence, razApparence, chargerApparence, applyTheme (the
//   start-up's, wrapped once the document has loaded)
// Utilise : apparenceListe, apparenceRaz, creerElement, preferenceLue, preferenceEcrite, preferenceOtee,
//   redessinerSousLeFocus, estObjet (noyau) · applyTheme (app) · ouvrirSelecteur (selecteur-couleur)

// ===================== Couleurs =====================
(() => {
  'use strict';
  // A colour record {r, v, b}, or null when the text is not "#rgb" or "#rrggbb".
  function versRvb(texte) {
    if (typeof texte !== 'string') return null;
    let chiffres = texte.trim();
    if (chiffres.startsWith('#')) chiffres = chiffres.slice(1);
    if (/^[0-9a-f]{3}$/i.test(chiffres)) chiffres = chiffres.replace(/./g, '$&$&');
    if (!/^[0-9a-f]{6}$/i.test(chiffres)) return null;
    return {
      r: parseInt(chiffres.slice(0, 2), 16),
      v: parseInt(chiffres.slice(2, 4), 16),
      b: parseInt(chiffres.slice(4, 6), 16),
    };
  }

  function versHex(couleur) {
    const canal = (c) => {
      const n = Number.isFinite(c) ? Math.min(255, Math.max(0, Math.round(c))) : 0;
      return n.toString(16).padStart(2, '0');
    };
    return `#${canal(couleur.r)}${canal(couleur.v)}${canal(couleur.b)}`;
  }

  function melanger(a, b, t) {
    const x = versRvb(a);
    const y = versRvb(b);
    if (!x || !y) return a;
    return versHex({ r: x.r + (y.r - x.r) * t, v: x.v + (y.v - x.v) * t, b: x.b + (y.b - x.b) * t });
  }

  // Hue in degrees [0, 360) of channels in [0, 1], shared by the HSL and HSV models.
  function teinteDe(r, v, b, max, d) {
    if (d === 0) return 0;
    let h;
    if (max === r) h = 60 * ((v - b) / d);
    else if (max === v) h = 60 * ((b - r) / d + 2);
    else h = 60 * ((r - v) / d + 4);
    return h < 0 ? h + 360 : h;
  }

  // Channels of chroma c at hue h, offset by m, back to a colour text.
  function depuisChroma(h, c, m) {
    const x = c * (1 - Math.abs(((h / 60) % 2) - 1));
    let rvb;
    if (h < 60) rvb = [c, x, 0];
    else if (h < 120) rvb = [x, c, 0];
    else if (h < 180) rvb = [0, c, x];
    else if (h < 240) rvb = [0, x, c];
    else if (h < 300) rvb = [x, 0, c];
    else rvb = [c, 0, x];
    return versHex({ r: (rvb[0] + m) * 255, v: (rvb[1] + m) * 255, b: (rvb[2] + m) * 255 });
  }

  // The HSL lightness multiplied by `facteur`; hue and saturation kept.
  function luminositeFois(couleur, facteur) {
    const c = versRvb(couleur);
    if (!c) return couleur;
    const [r, v, b] = [c.r / 255, c.v / 255, c.b / 255];
    const max = Math.max(r, v, b);
    const min = Math.min(r, v, b);
    const l = (max + min) / 2;
    const d = max - min;
    const s = d === 0 ? 0 : d / (1 - Math.abs(2 * l - 1));
    const h = teinteDe(r, v, b, max, d);
    const l2 = Math.min(1, Math.max(0, l * facteur));
    const chroma = (1 - Math.abs(2 * l2 - 1)) * s;
    return depuisChroma(h, chroma, l2 - chroma / 2);
  }

  // Relative luminance as WCAG 2.0 defines it; a text that is not a colour counts as 0.
  function luminance(couleur) {
    const c = versRvb(couleur);
    if (!c) return 0;
    const lineaire = (n) => {
      const x = n / 255;
      return x <= 0.03928 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * lineaire(c.r) + 0.7152 * lineaire(c.v) + 0.0722 * lineaire(c.b);
  }

  function contraste(a, b) {
    const la = luminance(a);
    const lb = luminance(b);
    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
  }

  // A ratio as the page shows it: one decimal, a comma.
  function ratioAffiche(ratio) {
    return ratio.toFixed(1).replace('.', ',');
  }

  Object.assign(window, {
    versRvb, versHex, melanger, teinteDe, depuisChroma, luminositeFois, luminance, contraste, ratioAffiche,
  });
})();

// ===================== Réglages =====================
(() => {
  'use strict';
  const APPARENCE_KEY = 'curioledger-couleurs';

  const APPARENCE_CIBLES = [
    { cle: 'fond', propriete: '--screen', nom: 'Le fond', note: 'Le grand aplat derrière tout le reste.' },
    { cle: 'rouge', propriete: '--dex-red', nom: 'Le cadran rouge', note: 'Le boîtier du Pokédex, et ce qui se surligne au survol.' },
    { cle: 'ecriture', propriete: '--ink', nom: "L'écriture", note: 'Les titres et le texte. Les gris des notes en découlent.' },
    { cle: 'cartes', propriete: '--card', nom: 'Le fond des cartes', note: 'Les vignettes, les panneaux, les fiches.' },
    { cle: 'bordures', propriete: '--card-border', nom: 'Les bordures', note: 'Le trait autour des cartes de jeu et des blocs.' },
  ];

  // The ink's greys are mixes toward the background, so a new background recomputes them.
  const APPARENCE_FAMILLES = [
    { declencheurs: ['fond'], proprietes: ['--screen', '--screen-edge'] },
    { declencheurs: ['rouge'], proprietes: ['--dex-red', '--dex-red-deep', '--dex-red-darker'] },
    { declencheurs: ['ecriture', 'fond'], proprietes: ['--ink', '--ink-soft', '--ink-faint'] },
    { declencheurs: ['cartes'], proprietes: ['--card'] },
    { declencheurs: ['bordures'], proprietes: ['--card-border'] },
  ];

  const APPARENCE_POSEES = APPARENCE_FAMILLES.flatMap((f) => f.proprietes);

  // Offered after the theme's own colour, which is read from the sheet and never written here.
  const APPARENCE_SUGGESTIONS = {
    dark: {
      fond: ['#101116', '#14201c', '#1c1620', '#201a14', '#141b26'],
      rouge: ['#2b5b8e', '#2b7a54', '#6b3d8e', '#a0662a', '#4a4f5c'],
      ecriture: ['#ffffff', '#d9d2c4', '#cfe3f5', '#d7f0d9', '#f0dcc8'],
      cartes: ['#1a1d25', '#2b2f3b', '#252030', '#1f2a26', '#2a241c'],
      bordures: ['#282b36', '#414658', '#4a3f5a', '#3f4a3f', '#5a4a3f'],
    },
    light: {
      fond: ['#ffffff', '#f0f4f8', '#f4f0e6', '#eef4ee', '#f5eef2'],
      rouge: ['#3a7aee', '#2f9e63', '#8e4ad6', '#f2a900', '#5a6172'],
      ecriture: ['#000000', '#2b2419', '#16283a', '#1c2e22', '#301c2a'],
      cartes: ['#fbfaf6', '#f7f9fc', '#fdf8ee', '#f6faf6', '#fdf6fa'],
      bordures: ['#d8d6e2', '#e0e6ee', '#eae2d2', '#dfe9df', '#ece0e8'],
    },
  };

  const SEUIL_LISIBLE = 4.5;
  const racine = document.documentElement;
  const cibleDe = (cle) => APPARENCE_CIBLES.find((c) => c.cle === cle);

  // The sheet's values of the ten properties for `apparenceDefautsTheme`.
  let apparenceDefauts = {};
  let apparenceDefautsTheme = null;
  const origineDe = (cible) => apparenceDefauts[cible.propriete] || '';

  function themeCourant() {
    return racine.dataset.theme === 'dark' ? 'dark' : 'light';
  }

  function cleDuTheme() {
    return `${APPARENCE_KEY}-${themeCourant()}`;
  }

  // Only targets holding a real colour: anything else in the storage is
  // dropped here, so that it never reaches the style.
  function choixValides(objet) {
    const choix = {};
    for (const { cle } of APPARENCE_CIBLES) {
      if (!Object.hasOwn(objet, cle)) continue;
      const couleur = versRvb(objet[cle]);
      if (couleur) choix[cle] = versHex(couleur);
    }
    return choix;
  }

  function couleursRangees() {
    try {
      const lu = JSON.parse(preferenceLue(cleDuTheme()));
      return estObjet(lu) ? choixValides(lu) : {};
    } catch {
      return {};
    }
  }

  function rangerCouleurs(choix) {
    if (Object.keys(choix).length === 0) preferenceOtee(cleDuTheme());
    else preferenceEcrite(cleDuTheme(), JSON.stringify(choix));
  }

  function oterProprietes() {
    for (const p of APPARENCE_POSEES) racine.style.removeProperty(p);
  }

  // Read with the inline values removed, or the previous theme's choice would be read back.
  function relireDefauts() {
    const theme = themeCourant();
    if (apparenceDefautsTheme === theme) return;
    oterProprietes();
    const style = window.getComputedStyle(racine);
    apparenceDefauts = Object.fromEntries(APPARENCE_POSEES.map((p) => [p, style.getPropertyValue(p).trim()]));
    apparenceDefautsTheme = theme;
  }

  function deriverCouleurs(choix) {
    const ou = (cle, propriete) => choix[cle] || apparenceDefauts[propriete] || '';
    const fond = ou('fond', '--screen');
    const rouge = ou('rouge', '--dex-red');
    const encre = ou('ecriture', '--ink');
    return {
      '--screen': fond,
      '--screen-edge': melanger(fond, '#000000', 0.07),
      '--dex-red': rouge,
      '--dex-red-deep': luminositeFois(rouge, 0.72),
      '--dex-red-darker': luminositeFois(rouge, 0.45),
      '--ink': encre,
      '--ink-soft': melanger(encre, fond, 0.35),
      '--ink-faint': melanger(encre, fond, 0.55),
      '--card': ou('cartes', '--card'),
      '--card-border': ou('bordures', '--card-border'),
    };
  }

  // Every application starts again from the sheet, so a withdrawn choice leaves nothing.
  function appliquerApparence(apercu) {
    relireDefauts();
    const choix = { ...couleursRangees(), ...choixValides(apercu ?? {}) };
    oterProprietes();
    if (Object.keys(choix).length === 0) return;
    const valeurs = deriverCouleurs(choix);
    for (const famille of APPARENCE_FAMILLES) {
      if (!famille.declencheurs.some((c) => choix[c])) continue;
      for (const p of famille.proprietes) racine.style.setProperty(p, valeurs[p]);
    }
  }

  function surfacesDe(cle) {
    const style = window.getComputedStyle(racine);
    const lue = (p) => style.getPropertyValue(p).trim();
    if (cle === 'ecriture') {
      return [{ couleur: lue('--card'), nom: 'sur les cartes' }, { couleur: lue('--screen'), nom: 'sur le fond' }];
    }
    if (cle === 'fond' || cle === 'cartes') return [{ couleur: lue('--ink'), nom: 'avec l’écriture' }];
    // The sheet writes white wherever the red is a background.
    if (cle === 'rouge') return [{ couleur: '#ffffff', nom: 'sous le texte blanc' }];
    return [];
  }

  // The warning's text, or '' when the ink reads well (or nothing is chosen).
  function avertissementLisibilite() {
    const choix = couleursRangees();
    if (Object.keys(choix).length === 0) return '';
    const valeurs = deriverCouleurs(choix);
    const paires = [
      { nom: 'sur les cartes', ratio: contraste(valeurs['--ink'], valeurs['--card']) },
      { nom: 'sur le fond', ratio: contraste(valeurs['--ink'], valeurs['--screen']) },
    ].filter((p) => p.ratio < SEUIL_LISIBLE);
    if (paires.length === 0) return '';
    return `L’écriture se lit mal ${paires.map((p) => p.nom).join(' et ')} : contraste de `
      + `${paires.map((p) => ratioAffiche(p.ratio)).join(' et ')}, pour 4,5 recommandé.`;
  }

  function choisirCouleur(cle, couleur) {
    const choix = couleursRangees();
    const origine = origineDe(cibleDe(cle));
    if (couleur.toLowerCase() === origine.toLowerCase()) delete choix[cle];
    else choix[cle] = couleur;
    rangerCouleurs(choix);
    appliquerApparence();
    dessinerApparence();
  }

  function pastille(couleur, titre, actuelle) {
    const bouton = creerElement('button', 'pastille');
    bouton.type = 'button';
    bouton.style.background = couleur;
    bouton.title = titre;
    bouton.setAttribute('aria-label', titre);
    if (couleur.toLowerCase() === actuelle.toLowerCase()) bouton.classList.add('choisie');
    return bouton;
  }

  function ouvrirLibre(bouton, cible, actuelle, valeur) {
    if (typeof ouvrirSelecteur !== 'function') return;
    const lue = versRvb(actuelle);
    const origine = origineDe(cible);
    ouvrirSelecteur({
      ancre: bouton,
      couleur: lue ? versHex(lue) : '#000000',
      surfaces: surfacesDe(cible.cle),
      defaut: origine,
      palette: { ...apparenceDefauts },
      auChangement(c) {
        valeur.textContent = c;
        appliquerApparence({ [cible.cle]: c });
      },
      // A cancel hands back the start colour: choosing it stores the state as it was.
      aLaFin(c) {
        choisirCouleur(cible.cle, c);
      },
    });
  }

  function ligneDe(cible, choix) {
    const origine = origineDe(cible);
    const actuelle = choix[cible.cle] || origine;
    const ligne = creerElement('div', 'apparence-ligne');
    const tete = creerElement('div', 'apparence-tete');
    const valeur = creerElement('span', 'apparence-valeur', actuelle);
    tete.append(creerElement('span', 'apparence-nom', cible.nom), valeur);
    const pastilles = creerElement('div', 'apparence-pastilles');
    const couleurs = [[origine, 'Couleur d’origine']];
    for (const c of APPARENCE_SUGGESTIONS[themeCourant()][cible.cle]) couleurs.push([c, c]);
    for (const [couleur, titre] of couleurs) {
      const bouton = pastille(couleur, titre, actuelle);
      bouton.addEventListener('click', () => choisirCouleur(cible.cle, couleur));
      pastilles.append(bouton);
    }
    const libre = creerElement('button', 'pastille libre');
    libre.type = 'button';
    libre.title = 'Choisir une autre couleur';
    libre.setAttribute('aria-label', `Autre couleur pour ${cible.nom.toLowerCase()}`);
    libre.addEventListener('click', () => ouvrirLibre(libre, cible, actuelle, valeur));
    pastilles.append(libre);
    ligne.append(tete, creerElement('p', 'apparence-note', cible.note), pastilles);
    return ligne;
  }

  function dessinerApparence() {
    if (!apparenceListe) return;
    // A theme switched behind our back: read its sheet and lay its choices first.
    if (apparenceDefautsTheme !== themeCourant()) appliquerApparence();
    const choix = couleursRangees();
    // A swatch drawn anew hands the focus to its successor.
    redessinerSousLeFocus(apparenceListe, () => apparenceListe.replaceChildren(...APPARENCE_CIBLES.map((c) => ligneDe(c, choix))));
    const alerte = avertissementLisibilite();
    if (alerte) apparenceListe.append(creerElement('p', 'apparence-alerte', alerte));
    desactiver(apparenceRaz, Object.keys(choix).length === 0);
  }

  function razApparence() {
    rangerCouleurs({});
    appliquerApparence();
    dessinerApparence();
  }

  function chargerApparence() {
    dessinerApparence();
  }

  function brancher() {
    if (apparenceRaz) apparenceRaz.addEventListener('click', razApparence);
    const origine = window.applyTheme;
    if (typeof origine !== 'function') return;
    // Whoever switches the theme, the new theme's sheet and choices follow.
    window.applyTheme = function (...args) {
      const resultat = origine.apply(this, args);
      appliquerApparence();
      dessinerApparence();
      return resultat;
    };
  }

  // The stored colours at once (the start-up has set the theme), the wrap
  // of the theme switch once the document is there.
  function demarrer() {
    appliquerApparence();
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', brancher, { once: true });
    else brancher();
  }

  Object.assign(window, {
    themeCourant, cleDuTheme, couleursRangees, rangerCouleurs, relireDefauts, deriverCouleurs,
    appliquerApparence, surfacesDe, avertissementLisibilite, dessinerApparence, razApparence, chargerApparence,
  });
  demarrer();
})();
