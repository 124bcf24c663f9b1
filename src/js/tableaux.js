// Tableaux : deux écrans qui ne font que regarder, sans rien écrire ni garder de copie.
//   Galerie — chaque chromatique d'une chasse conclue, avec sa photo quand il en a une.
//   Relevé — jeu par jeu, ce que l'application sait : lieux, taux, méthodes, sprites.
// Offre : dessinerGalerie, ouvrirGalerie · dessinerReleve, ouvrirReleve
// Utilise : GAMES (donnees) · galerieGrille, galerieResume, galerieFiltres, releveCorps, releveResume,
//   allEntries, nomAffiche, creerElement, enChiffres, pokeosHomeUrl, officialArtworkUrl, suivreChaine, spritesDuJeu, pluriel, texteDe (noyau) ·
//   showPage, currentPage (accueil) · chargerLieux (fiche) · openPreview (grille) · chassesFinies,
//   SANS_CHROMATIQUES, tauxDeBase, methodesPour (chasse) · vignettePhoto (photos) · DONNEES_LIEUX (donnees-lieux,
//   loaded on demand)

// ===================== Galerie =====================
(() => {
  'use strict';

  const GALERIE_FILTRES = [
    { cle: 'tous', libelle: 'Tous' },
    { cle: 'photo', libelle: 'Avec photo' },
    { cle: 'longs', libelle: 'Les plus longs' },
  ];

  // ---- état

  // Kept while the page lives: one comes back to the gallery as one left it.
  let galerieFiltre = 'tous';

  // ---- calculs

  const compteDe = (c) => Math.max(0, Number(c.compteur) || 0);
  const aUnePhoto = (c) => Number.isInteger(c.image);
  const finDe = (c) => texteDe(c.fin);

  // Records that are not objects are no shiny: the hunts module keeps them but never draws them.
  function finies() {
    const liste = typeof chassesFinies !== 'undefined' && Array.isArray(chassesFinies) ? chassesFinies : [];
    return liste.filter((c) => c && typeof c === 'object');
  }

  function entreeDe(slug) {
    const entrees = typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : [];
    return entrees.find((e) => e.name === slug) ?? null;
  }

  const plusRecent = (a, b) => (finDe(a) < finDe(b) ? 1 : finDe(a) > finDe(b) ? -1 : 0);

  function choisies(liste, filtre) {
    const gardees = filtre === 'photo' ? liste.filter(aUnePhoto) : liste.slice();
    if (filtre === 'longs') return gardees.sort((a, b) => compteDe(b) - compteDe(a) || plusRecent(a, b));
    return gardees.sort(plusRecent);
  }

  function resume(liste) {
    if (liste.length === 0) return 'Aucune chasse conclue pour l’instant.';
    const photos = liste.filter(aUnePhoto).length;
    const rencontres = liste.reduce((s, c) => s + compteDe(c), 0);
    return `${enChiffres(liste.length)} ${pluriel(liste.length, 'obtenu')}  ·  ${enChiffres(photos)} avec une photo`
      + `  ·  ${enChiffres(rencontres)} rencontres en tout`;
  }

  function chiffres(c) {
    const taux = Number(c.taux);
    return `${enChiffres(compteDe(c))} · ${taux > 0 ? `1/${Math.round(taux)}` : '—'}`;
  }

  // ---- dessin

  function puce(f) {
    const b = creerElement('button', f.cle === galerieFiltre ? 'galerie-puce on' : 'galerie-puce', f.libelle);
    b.type = 'button';
    b.setAttribute('aria-pressed', String(f.cle === galerieFiltre));
    b.addEventListener('click', () => {
      galerieFiltre = f.cle;
      dessinerGalerie();
      const choisie = galerieFiltres.querySelector('.galerie-puce.on');
      if (choisie) choisie.focus();
    });
    return b;
  }

  function rendu(entree) {
    const img = creerElement('img');
    img.alt = '';
    img.loading = 'lazy';
    img.decoding = 'async';
    return suivreChaine(img, [pokeosHomeUrl(entree.id, true), officialArtworkUrl(entree.id, true)]);
  }

  // The photo slot is a button of its own: it sits beside the card in the tree, laid over its
  // picture, so that neither control hides inside the other.
  function carte(c) {
    const entree = entreeDe(c.pokemon);
    const photo = aUnePhoto(c) && typeof vignettePhoto === 'function';
    const b = creerElement('button', 'galerie-carte');
    b.type = 'button';
    const image = creerElement('span', 'galerie-image');
    if (!photo && entree) image.append(rendu(entree), creerElement('span', 'galerie-sans', 'pas de photo'));
    const texte = creerElement('span', 'galerie-texte');
    texte.append(creerElement('span', 'galerie-nom', entree ? nomAffiche(entree) : String(c.pokemon ?? '')),
      creerElement('span', 'galerie-chiffres', chiffres(c)));
    b.append(image, texte);
    if (entree) {
      b.addEventListener('click', () => {
        if (typeof openPreview === 'function') openPreview(entree, null);
      });
    } else {
      b.disabled = true;
    }
    const caseEl = creerElement('div', 'galerie-case');
    if (photo) caseEl.append(vignettePhoto(c, dessinerGalerie, 'chasse'));
    caseEl.append(b);
    return caseEl;
  }

  function dessinerGalerie() {
    if (!galerieGrille || !galerieResume || !galerieFiltres) return;
    const liste = finies();
    galerieResume.textContent = resume(liste);
    galerieFiltres.replaceChildren(...GALERIE_FILTRES.map(puce));
    const montrees = choisies(liste, galerieFiltre);
    // With no hunt at all, the summary says it alone.
    if (liste.length === 0) {
      galerieGrille.replaceChildren();
      return;
    }
    if (montrees.length === 0) {
      galerieGrille.replaceChildren(creerElement('p', 'state-msg', 'Rien à montrer avec ce filtre.'));
      return;
    }
    galerieGrille.replaceChildren(...montrees.map(carte));
  }

  function ouvrirGalerie() {
    showPage('galerie');
    dessinerGalerie();
  }

  // ---- branchement

  const entree = document.getElementById('galerieBtn');
  if (entree) entree.addEventListener('click', ouvrirGalerie);

  Object.assign(window, { dessinerGalerie, ouvrirGalerie });
})();

// ===================== Relevé =====================
(() => {
  'use strict';

  const RELEVE_COLONNES = [
    { cle: 'lieux', libelle: 'Lieux' },
    { cle: 'taux', libelle: 'Taux' },
    { cle: 'methodes', libelle: 'Méthodes' },
    { cle: 'sprites', libelle: 'Sprites' },
  ];
  const MARQUES = {
    oui: { signe: '✓', titre: 'renseigné' },
    non: { signe: '✕', titre: 'manquant' },
    'sans-objet': { signe: '—', titre: 'sans objet pour ce jeu' },
  };

  // ---- état

  // Each draw; the locations data arriving late redraws only the latest one.
  let releveNumero = 0;

  // ---- calculs

  const lieuxCharges = () => (typeof DONNEES_LIEUX !== 'undefined' && DONNEES_LIEUX && typeof DONNEES_LIEUX === 'object'
    ? DONNEES_LIEUX : null);
  const sansChromatiques = (cle) => typeof SANS_CHROMATIQUES !== 'undefined' && Array.isArray(SANS_CHROMATIQUES)
    && SANS_CHROMATIQUES.includes(cle);

  function jeuxReleves() {
    const lieux = lieuxCharges();
    return lieux && Array.isArray(lieux.pokedexReleve) ? lieux.pokedexReleve : [];
  }

  function etatsDuJeu(cle, releves) {
    const sans = sansChromatiques(cle);
    let methodes = 'non';
    if (typeof methodesPour === 'function') {
      // The catch-all method exists in every game: one method alone says nothing of the game.
      if (sans) methodes = 'sans-objet';
      else if (methodesPour(cle).length > 1) methodes = 'oui';
    }
    return {
      lieux: releves.includes(cle) ? 'oui' : 'non',
      taux: sans ? 'sans-objet' : typeof tauxDeBase === 'function' && tauxDeBase(cle) ? 'oui' : 'non',
      methodes,
      // Era sprites stop after the fifth generation: later games have nothing to miss.
      sprites: spritesDuJeu(cle) ? 'oui' : 'sans-objet',
    };
  }

  function couverture(etats) {
    const comptees = Object.values(etats).filter((e) => e !== 'sans-objet');
    if (comptees.length === 0) return 100;
    return Math.round((100 * comptees.filter((e) => e === 'oui').length) / comptees.length);
  }

  const classeJauge = (c) => (c === 100 ? 'releve-jauge' : c >= 50 ? 'releve-jauge partiel' : 'releve-jauge vide');

  // ---- dessin

  function cellule(classe, texte) {
    const td = creerElement('td', classe, texte);
    td.setAttribute('role', 'cell');
    return td;
  }

  function ligne(jeu, releves) {
    const etats = etatsDuJeu(jeu.key, releves);
    const c = couverture(etats);
    const tr = creerElement('tr', 'releve-ligne');
    tr.setAttribute('role', 'row');
    tr.append(cellule('releve-jeu', jeu.tab));
    for (const col of RELEVE_COLONNES) {
      const marque = MARQUES[etats[col.cle]];
      const td = cellule(`releve-etat ${etats[col.cle]}`, marque.signe);
      td.title = marque.titre;
      td.setAttribute('aria-label', `${col.libelle} : ${marque.titre}`);
      tr.append(td);
    }
    const jauge = creerElement('div', classeJauge(c));
    jauge.title = `${c} %`;
    jauge.setAttribute('role', 'img');
    jauge.setAttribute('aria-label', `${c} %`);
    const plein = creerElement('i');
    plein.style.width = `${c}%`;
    jauge.append(plein);
    const derniere = cellule('');
    derniere.append(jauge);
    tr.append(derniere);
    return { tr, complet: c === 100 };
  }

  function dessinerReleve() {
    if (!releveCorps || !releveResume) return;
    releveNumero += 1;
    const numero = releveNumero;
    const jeux = Array.isArray(GAMES) ? GAMES : [];
    const releves = jeuxReleves();
    const lignes = jeux.map((jeu) => ligne(jeu, releves));
    releveCorps.replaceChildren(...lignes.map((l) => l.tr));
    const complets = lignes.filter((l) => l.complet).length;
    releveResume.textContent = jeux.length === 0 ? 'Aucun jeu.'
      : `${jeux.length} jeux  ·  ${complets} complets  ·  ${jeux.length - complets} avec au moins un manque`;
    // Until the locations data is read its column says "non"; it is fetched once and the table redrawn.
    if (!lieuxCharges() && typeof chargerLieux === 'function') {
      Promise.resolve().then(() => chargerLieux()).then(() => {
        if (numero === releveNumero && currentPage === 'releve' && lieuxCharges()) dessinerReleve();
      }, () => {});
    }
  }

  function ouvrirReleve() {
    showPage('releve');
    dessinerReleve();
  }

  // ---- branchement

  const entree = document.getElementById('releveBtn');
  if (entree) entree.addEventListener('click', ouvrirReleve);

  Object.assign(window, { dessinerReleve, ouvrirReleve });
})();
