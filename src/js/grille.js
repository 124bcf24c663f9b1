// The dex grid: cards drawn in batches, ticked one by one, all at once or
// from the keyboard; the box view that lays the scope out as the games do;
// and the frame of the Pokémon preview, which the sheet fills.
// Offre : escapeHtml, updatePlayerBadge, genHeaderLabel, currentDexLabel, renderCard, renderList, updateBulkBar,
//   applyBulk, majLegendeObtention, poserTabulation, renderBoites, basculerBoites, allerBoite, openPreview,
//   closePreview, dessinerPreviewImage, dessinerPreviewEtats, annoncerResultats, BOITE_TAILLE, vueBoites,
//   boiteCourante, previewEntry, previewShiny, previewSource
// Utilise : GEN_RANGES, infoMode, modeCourant (donnees) · the element registry, the collection model, the image
//   addresses, creerElement, enGras, enChiffres, poserTexte, pluriel, exigeCompte, fenetreModale, fenetreModaleAffichee,
//   sansAttendre, annoncer (noyau) · boutonIcone (icones) · demanderConfirmation (confirmer) · queueSave (serveur) · activeVariant, currentTab,
//   dexNumber, gameByKey, scopeEntries (formes) · activeSet, otherSet, currentPage (accueil) · getFiltered,
//   trierEntrees, obtentionDe, assurerLieux, majJetonsEtFiltres, updateProgress (dex) · syncSelects (menus) ·
//   remplirFiche, arreterCri (fiche)

const BOITE_TAILLE = 30;
let vueBoites = false;
let boiteCourante = 0;

let previewEntry = null;
let previewShiny = false;
let previewSource = (() => {
  try {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 'rendu' : 'anime';
  } catch {
    return 'anime';
  }
})();

(() => {
  'use strict';
  const boitesBtn = document.getElementById('boitesBtn');
  const boiteNav = document.getElementById('boiteNav');
  const legendeBtn = document.getElementById('legendeBtn');
  const legendeObtention = document.getElementById('legendeObtention');

  const SEUIL_CONFIRMATION = 20;
  const TEXTE_AUCUN = 'Aucun Pokémon ne correspond à ta recherche.';
  // The largest animated HOME render: each one is drawn at its share of it,
  // so that every Pokémon keeps its size relative to the others.
  const LARGEUR_ANIME_MAX = 1081;
  const CADRE_PAR_DEFAUT = 264;

  const MARQUES = {
    sauvage: ['🌿', 'Capturable dans ce jeu'],
    evolution: ['⬆', "Ne se capture pas — s'obtient par évolution"],
    offert: ['🎁', 'Ne se capture pas — Pokémon offert'],
    echange: ['⇄', "Ne se capture pas — s'obtient par échange"],
    oeuf: ['🥚', "Ne se capture pas — s'obtient par œuf"],
    indisponible: ['✖', "Ne se capture pas — à transférer d'un autre jeu"],
    'non-releve': ['?', 'Non relevé — le relevé de ce jeu ne dit pas où le trouver'],
  };
  const TEXTE_SANS_LIGNE = 'Ne se capture pas — aucune source ne le donne dans ce jeu';
  const LEGENDE = ['🌿 capturable ici', '⬆ par évolution', '🎁 offert', '⇄ par échange', '🥚 par œuf',
    '✖ ne se capture pas', '? non relevé', '✨ shiny-lock'];

  // What each drawn card needs after it is built: {entry, img, case, label,
  // temoin, fixe, anime, sansAnime}.
  const cartes = new WeakMap();
  let caseTabulable = null;
  let legendeOuverte = false;
  let legendeConstruite = false;
  let navBoites = null;

  // ---- Small helpers ----

  const element = creerElement;
  const gras = enGras;

  function escapeHtml(s) {
    return String(s ?? '')
      .replace(/&/g, '&amp;')
      .replace(/</g, '&lt;')
      .replace(/>/g, '&gt;')
      .replace(/"/g, '&quot;')
      .replace(/'/g, '&#39;');
  }

  function updatePlayerBadge() {
    const nom = playerName || 'Dresseur';
    if (playerNameText) playerNameText.textContent = nom;
    if (homePlayerEl) homePlayerEl.textContent = nom;
  }

  function numeroNational(entry) {
    return entry.speciesId || entry.id;
  }

  function genHeaderLabel(gen) {
    const ligne = GEN_RANGES.find((g) => g.gen === gen);
    return ligne ? ligne.name : 'Formes spéciales';
  }

  function jeuOuvert() {
    return gameByKey[currentTab] || null;
  }

  function motsDuMode() {
    return infoMode(modeCourant());
  }

  // The open dex as its players name it; the box view adds its box only on
  // the bulk bar and its confirmation.
  function currentDexLabel() {
    const game = jeuOuvert();
    if (!game) return 'Pokémon HOME';
    const variante = typeof activeVariant === 'function' ? activeVariant() : null;
    return `${game.title} — ${variante && variante.label ? variante.label : 'Pokédex régional'}`;
  }

  function libellePortee() {
    return vueBoites ? `${currentDexLabel()} — boîte ${boiteCourante + 1}` : currentDexLabel();
  }

  // The filtered and sorted list of the search module, or the whole scope in
  // its order while that module is absent.
  function listeFiltree() {
    return typeof getFiltered === 'function' ? getFiltered() : scopeEntries.slice();
  }

  function majJetons() {
    if (typeof majJetonsEtFiltres === 'function') majJetonsEtFiltres();
  }

  // ---- Hover animation ----

  function animationsPermises() {
    try {
      if (window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches) return false;
    } catch {
      // no media queries: motion allowed
    }
    const connexion = navigator.connection;
    return !(connexion && connexion.saveData);
  }

  function animer(etat) {
    if (etat.anime || etat.sansAnime || etat.entry.spriteOnly || !animationsPermises()) return;
    const { img, entry } = etat;
    etat.anime = true;
    etat.fixe = { src: img.getAttribute('src'), onload: img.onload, onerror: img.onerror, absente: 'absente' in img.dataset };
    img.onload = () => {
      img.onload = null;
      delete img.dataset.attente;
      if (img.naturalWidth > 0) {
        img.style.width = `${(100 * img.naturalWidth) / LARGEUR_ANIME_MAX}%`;
        img.style.height = `${(100 * img.naturalHeight) / LARGEUR_ANIME_MAX}%`;
      }
    };
    img.onerror = () => {
      etat.sansAnime = true;
      arreterAnimation(etat);
    };
    img.dataset.stage = 'home-anime';
    delete img.dataset.absente;
    img.src = homeAnimeUrl(entry.id, shinyView);
  }

  function arreterAnimation(etat) {
    if (!etat.anime) return;
    const { img, entry } = etat;
    const fixe = etat.fixe || {};
    etat.anime = false;
    etat.fixe = null;
    delete img.dataset.stage;
    img.style.width = '';
    img.style.height = '';
    img.onload = fixe.onload || null;
    img.onerror = fixe.onerror || null;
    if (fixe.absente) imageAbsente(img);
    img.src = fixe.src || pokeosHomeUrl(entry.id, shinyView);
  }

  // ---- The card ----

  function titreAutreForme(tenue) {
    const mots = motsDuMode();
    const forme = shinyView ? 'forme normale' : 'forme shiny';
    return tenue
      ? `Déjà ${mots.verbeMin} en ${forme}.`
      : `Pas encore ${mots.verbeMin} en ${forme} — bascule de vue pour le cocher.`;
  }

  function badgeNumero(entry) {
    const national = String(numeroNational(entry)).padStart(4, '0');
    const badge = element('span', 'card-id');
    const numero = jeuOuvert() && dexNumber ? dexNumber.get(entry.speciesId) : undefined;
    if (numero !== undefined) {
      badge.textContent = `#${String(numero).padStart(3, '0')}`;
      badge.title = `N° ${numero} dans ce Pokédex · n° national ${national}`;
    } else {
      badge.textContent = `#${national}`;
    }
    return badge;
  }

  function marqueObtention(entry) {
    const obtention = typeof obtentionDe === 'function' ? obtentionDe(entry) : null;
    if (!obtention) return null;
    const categorie = obtention.categorie;
    const [marque, titre] = Object.hasOwn(MARQUES, categorie) ? MARQUES[categorie] : ['?', String(categorie)];
    const pastille = element('span', `card-obtention obt-${categorie}`, marque);
    let tooltip = obtention.sansLigne ? TEXTE_SANS_LIGNE : titre;
    if (Array.isArray(obtention.mentions) && obtention.mentions.includes('shiny-lock')) {
      pastille.classList.add('shiny-lock');
      tooltip += ' · shiny-lock : jamais chromatique ici';
    }
    pastille.title = tooltip;
    return pastille;
  }

  function enComparaison() {
    return typeof amiProgression !== 'undefined' && Boolean(amiProgression)
      && typeof peindreTemoinComparaison === 'function';
  }

  // Classes, tick and comparison badge of a card after its entry changed side.
  function majEtatCarte(carte) {
    const etat = cartes.get(carte);
    const tenue = activeSet().has(etat.entry.name);
    carte.classList.toggle('is-owned', tenue);
    etat.label.classList.toggle('checked', tenue);
    etat.case.checked = tenue;
    if (etat.temoin) peindreTemoinComparaison(etat.temoin, etat.entry, tenue);
  }

  function majAutreForme(carte) {
    const etat = cartes.get(carte);
    const tenue = otherSet().has(etat.entry.name);
    etat.drapeau.classList.toggle('on', tenue);
    etat.drapeau.title = titreAutreForme(tenue);
    etat.drapeau.setAttribute('aria-label', etat.drapeau.title);
  }

  // Cards already built for this scope, reused when the list is redrawn in
  // the same context: a search keystroke mostly shows cards it showed a
  // moment ago, and a new card costs far more to insert than a known one.
  let reserveDeCartes = { scope: null, contexte: null, parNom: new Map(), entetes: new Map() };

  function preparerReserve() {
    const releve = typeof DONNEES_LIEUX !== 'undefined' && Boolean(DONNEES_LIEUX);
    const contexte = [shinyView, langueNoms, modeCourant(), currentTab, enComparaison(), releve].join('|');
    if (reserveDeCartes.scope !== scopeEntries || reserveDeCartes.contexte !== contexte) {
      reserveDeCartes = { scope: scopeEntries, contexte, parNom: new Map(), entetes: new Map() };
    }
  }

  function enteteDe(gen) {
    let entete = reserveDeCartes.entetes.get(gen);
    if (!entete) {
      entete = element('div', 'gen-header', genHeaderLabel(gen));
      reserveDeCartes.entetes.set(gen, entete);
    }
    return entete;
  }

  function carteDe(entry) {
    const connue = reserveDeCartes.parNom.get(entry.name);
    if (connue && cartes.get(connue).entry === entry) {
      arreterAnimation(cartes.get(connue));
      majEtatCarte(connue);
      majAutreForme(connue);
      return connue;
    }
    const carte = renderCard(entry);
    reserveDeCartes.parNom.set(entry.name, carte);
    return carte;
  }

  function renderCard(entry) {
    const mots = motsDuMode();
    const tenue = activeSet().has(entry.name);
    const carte = element('div', tenue ? 'card is-owned' : 'card');

    let temoin = null;
    if (enComparaison()) {
      temoin = element('div', 'card-compare');
      carte.classList.add('en-comparaison');
      peindreTemoinComparaison(temoin, entry, tenue);
    }

    const cadre = element('div', 'card-sprite');
    const autreTenue = otherSet().has(entry.name);
    const drapeau = element('span', autreTenue ? 'card-other-flag on' : 'card-other-flag', shinyView ? '⬤' : '✨');
    drapeau.title = titreAutreForme(autreTenue);
    drapeau.setAttribute('role', 'img');
    drapeau.setAttribute('aria-label', drapeau.title);
    const img = element('img');
    img.loading = 'lazy';
    img.decoding = 'async';
    img.alt = nomAffiche(entry);
    cadre.append(img);
    const marque = marqueObtention(entry);
    if (marque) cadre.append(marque);
    carte.append(badgeNumero(entry), drapeau, cadre);

    carte.append(element('div', 'card-name', nomAffiche(entry)));

    const actions = element('div', 'card-actions');
    const label = element('label', tenue ? 'chip-check checked' : 'chip-check');
    const coche = element('input');
    coche.type = 'checkbox';
    coche.checked = tenue;
    coche.tabIndex = -1;
    coche.setAttribute('aria-label', `${mots.action} — forme ${shinyView ? 'shiny' : 'normale'} : ${nomAffiche(entry)}`);
    label.append(coche, element('span', '', `${mots.verbe} ${shinyView ? '(shiny)' : '(normal)'}`));
    actions.append(label);
    carte.append(actions);
    // Under the actions: who owns it reads after what one does with it.
    if (temoin) carte.append(temoin);

    cartes.set(carte, { entry, img, case: coche, label, drapeau, temoin, fixe: null, anime: false, sansAnime: false });
    suivreChaine(img, adressesImage(entry, shinyView));
    return carte;
  }

  function imageChargee(img) {
    return !('absente' in img.dataset) && img.complete && img.naturalWidth > 0 ? img.currentSrc || img.src : null;
  }

  function ouvrirDepuisCarte(carte) {
    const etat = cartes.get(carte);
    if (!etat || typeof openPreview !== 'function') return;
    // The animated render is not the address the sheet's chain expects.
    openPreview(etat.entry, etat.anime ? null : imageChargee(etat.img));
  }

  // ---- What a screen reader is told ----

  // The count waits for the typing to pause: one word typed is one count told.
  const DELAI_RESULTATS = 700;
  let resultatsEnAttente = null;

  function texteResultats(n) {
    return n === 0 ? TEXTE_AUCUN : `${enChiffres(n)} Pokémon ${pluriel(n, 'trouvé')}.`;
  }

  // The open scope's count in the form in view, as the stat bar gives it.
  function texteCompte() {
    const actif = activeSet();
    let fait = 0;
    for (const e of scopeEntries) if (actif.has(e.name)) fait += 1;
    return `${enChiffres(fait)} sur ${enChiffres(scopeEntries.length)} en forme ${shinyView ? 'shiny' : 'normale'}`;
  }

  // "Pikachu capturé", "12 Pokémon ne sont plus vus", in the adventure's words.
  function texteCoche(n, nom, tenue) {
    const mots = motsDuMode();
    const qui = nom ?? `${enChiffres(n)} Pokémon`;
    const etat = pluriel(n, mots.verbeMin, mots.pluriel.toLowerCase());
    const negation = n > 1 ? 'ne sont plus ' : "n'est plus ";
    return `${qui} ${tenue ? '' : negation}${etat}, ${texteCompte()}.`;
  }

  function annoncerResultats() {
    window.clearTimeout(resultatsEnAttente);
    resultatsEnAttente = window.setTimeout(() => {
      resultatsEnAttente = null;
      if (!vueBoites) annoncer(texteResultats(currentFiltered.length));
    }, DELAI_RESULTATS);
  }

  // ---- Ticking ----

  function cocherCarte(carte, coche) {
    const etat = cartes.get(carte);
    if (!exigeCompte('cocher une capture')) {
      coche.checked = !coche.checked;
      return;
    }
    if (coche.checked) activeSet().add(etat.entry.name);
    else activeSet().delete(etat.entry.name);
    majEtatCarte(carte);
    updateProgress();
    updateBulkBar();
    annoncer(texteCoche(1, nomAffiche(etat.entry), coche.checked));
    if (typeof queueSave === 'function') queueSave();
  }

  // A line of figures in bold between texts: a tick changes two figures, and only those are written,
  // so that the frame repaints them alone.
  function poserLibelle(parent, morceaux) {
    const noeuds = parent.childNodes;
    const memeForme = noeuds.length === morceaux.length
      && morceaux.every((m, i) => (typeof m === 'number') === (noeuds[i].nodeType === Node.ELEMENT_NODE));
    if (!memeForme) {
      parent.replaceChildren(...morceaux.map((m) => (typeof m === 'number' ? gras(m) : m)));
      return;
    }
    morceaux.forEach((m, i) => poserTexte(noeuds[i], m));
  }

  function updateBulkBar() {
    if (!bulkBar) return;
    bulkBar.hidden = !playerName;
    if (!playerName) return;
    const actif = activeSet();
    let coches = 0;
    for (const e of currentFiltered) if (actif.has(e.name)) coches += 1;
    const aCocher = currentFiltered.length - coches;
    if (bulkLabel) {
      poserLibelle(bulkLabel, [currentFiltered.length, ` Pokémon · forme ${shinyView ? 'shiny' : 'normale'} · `,
        aCocher, ' à cocher, ', coches, ` ${pluriel(coches, 'coché')}`]);
    }
    bulkBar.title = `Portée : ${libellePortee()}`;
    desactiver(bulkCheckBtn, aCocher === 0);
    desactiver(bulkUncheckBtn, coches === 0);
  }

  async function applyBulk(add) {
    if (!exigeCompte('cocher des captures')) return;
    const actif = activeSet();
    const liste = currentFiltered.filter((e) => actif.has(e.name) !== add);
    if (liste.length === 0) return;
    if (liste.length > SEUIL_CONFIRMATION) {
      const n = liste.length;
      const forme = shinyView ? 'chromatique' : 'normale';
      const ok = await demanderConfirmation({
        eyebrow: 'Action groupée',
        titre: `${add ? 'Cocher' : 'Décocher'} ${enChiffres(n)} Pokémon en forme ${forme} ?`,
        danger: !add,
        resume: [{ cle: 'Pokémon', valeur: enChiffres(n) }, { cle: `forme ${forme}`, valeur: shinyView ? '✨' : '⬤' }],
        note: `Portée : ${libellePortee()}. Seule la sélection filtrée de ce Pokédex est touchée — les autres onglets ne bougent pas.`,
        libelleAction: `${add ? 'Cocher les ' : 'Décocher les '}${n}`,
      });
      if (!ok) return;
    }
    for (const e of liste) {
      if (add) actif.add(e.name);
      else actif.delete(e.name);
    }
    updateProgress();
    renderList(true);
    annoncer(texteCoche(liste.length, null, add));
    if (typeof queueSave === 'function') queueSave();
  }

  // ---- Legend of the markers ----

  function releveDuJeuCharge() {
    const releve = typeof DONNEES_LIEUX !== 'undefined' ? DONNEES_LIEUX : null;
    return Boolean(jeuOuvert() && releve && releve.jeux && Object.hasOwn(releve.jeux, currentTab));
  }

  function majLegendeObtention() {
    if (!legendeBtn || !legendeObtention) return;
    const utile = releveDuJeuCharge();
    legendeBtn.hidden = !utile;
    const ouverte = utile && legendeOuverte;
    if (ouverte && !legendeConstruite) {
      legendeConstruite = true;
      const morceaux = [];
      LEGENDE.forEach((texte, i) => {
        if (i > 0) morceaux.push(element('span', 'obtention-legende-sep', '·'));
        morceaux.push(element('span', '', texte));
      });
      legendeObtention.replaceChildren(...morceaux);
    }
    legendeObtention.hidden = !ouverte;
    legendeBtn.textContent = ouverte ? '🏷️ Masquer les pastilles' : '🏷️ Voir les pastilles';
    legendeBtn.setAttribute('aria-expanded', ouverte ? 'true' : 'false');
    legendeBtn.setAttribute('aria-pressed', ouverte ? 'true' : 'false');
  }

  // ---- Drawing ----

  function messageDansLaGrille(texte) {
    listEl.replaceChildren(element('p', 'state-msg', texte));
  }

  // A redraw leaves in place the cards it shows again: a node taken out and
  // put back has its style and layout computed anew, and narrowing a search
  // keeps most of the cards in their order.
  function poserEnfants(parent, noeuds) {
    const gardes = new Set(noeuds);
    for (const n of [...parent.childNodes]) if (!gardes.has(n)) n.remove();
    let courant = parent.firstChild;
    for (const n of noeuds) {
      if (n === courant) courant = courant.nextSibling;
      else parent.insertBefore(n, courant);
    }
  }

  function montrerPlus() {
    if (!loadMoreBtn) return;
    const reste = currentFiltered.length - renderedCount;
    loadMoreBtn.hidden = reste <= 0;
    if (reste > 0) loadMoreBtn.textContent = `Afficher plus (${enChiffres(reste)} restants)`;
  }

  function quitterDispositionBoites() {
    listEl.classList.remove('en-boites');
    if (boiteNav) boiteNav.hidden = true;
  }

  function renderList(reset) {
    if (!listEl) return;
    if (vueBoites) {
      majJetons();
      renderBoites();
      return;
    }
    quitterDispositionBoites();
    if (reset) {
      currentFiltered = listeFiltree();
      majJetons();
      renderedCount = 0;
      lastGenHeader = null;
    }
    if (currentFiltered.length === 0) {
      messageDansLaGrille(TEXTE_AUCUN);
      if (loadMoreBtn) loadMoreBtn.hidden = true;
      updateBulkBar();
      return;
    }
    if (!reset && renderedCount >= currentFiltered.length) return;
    // "Afficher plus" hides with the last batch: the focus it held goes to the first card it brought.
    const suiteAuClavier = !reset && loadMoreBtn && document.activeElement === loadMoreBtn;
    const dejaDessinees = suiteAuClavier ? casesDessinees().length : 0;
    if (jeuOuvert() && typeof assurerLieux === 'function') assurerLieux();
    const lot = currentFiltered.slice(renderedCount, renderedCount + BATCH_SIZE);
    const parGeneration = Boolean(sortEl) && sortEl.value === 'gen';
    preparerReserve();
    const noeuds = [];
    for (const entry of lot) {
      if (parGeneration && entry.gen !== lastGenHeader) {
        noeuds.push(enteteDe(entry.gen));
        lastGenHeader = entry.gen;
      }
      noeuds.push(carteDe(entry));
    }
    if (reset) poserEnfants(listEl, noeuds);
    else listEl.append(...noeuds);
    majLegendeObtention();
    renderedCount += lot.length;
    montrerPlus();
    updateBulkBar();
    const amenee = suiteAuClavier && loadMoreBtn.hidden ? casesDessinees()[dejaDessinees] : null;
    poserTabulation(amenee);
    if (amenee) amenee.focus();
  }

  // ---- Box view ----

  function contenuDesBoites() {
    const contenu = scopeEntries.slice();
    return typeof trierEntrees === 'function' ? trierEntrees(contenu, sortEl ? sortEl.value : 'id') : contenu;
  }

  function nombreDeBoites(contenu) {
    return Math.max(1, Math.ceil(contenu.length / BOITE_TAILLE));
  }

  function remonter() {
    const ecran = document.querySelector('.screen');
    if (ecran) ecran.scrollTop = 0;
    if (document.scrollingElement) document.scrollingElement.scrollTop = 0;
    if (listEl) listEl.scrollTop = 0;
  }

  // Built once: the select stays the same element, so its styled menu is made once.
  function construireNavBoites() {
    const precedente = element('button', 'boite-fleche', '‹');
    precedente.type = 'button';
    precedente.title = 'Boîte précédente';
    precedente.setAttribute('aria-label', 'Boîte précédente');
    precedente.addEventListener('click', () => allerBoite(boiteCourante - 1));
    const menu = element('select');
    menu.setAttribute('aria-label', 'Aller à une boîte');
    menu.addEventListener('change', () => allerBoite(Number(menu.value)));
    const suivante = element('button', 'boite-fleche', '›');
    suivante.type = 'button';
    suivante.title = 'Boîte suivante';
    suivante.setAttribute('aria-label', 'Boîte suivante');
    suivante.addEventListener('click', () => allerBoite(boiteCourante + 1));
    const note = element('span', 'boite-note', 'Les filtres ne s\'appliquent pas : une boîte se lit par la place.');
    boiteNav.replaceChildren(precedente, menu, suivante, note);
    return { precedente, menu, suivante };
  }

  function dessinerNavBoites(contenu, total) {
    if (!boiteNav) return;
    if (!navBoites) navBoites = construireNavBoites();
    const actif = activeSet();
    const options = [];
    for (let i = 0; i < total; i += 1) {
      const boite = contenu.slice(i * BOITE_TAILLE, (i + 1) * BOITE_TAILLE);
      let tenus = 0;
      for (const e of boite) if (actif.has(e.name)) tenus += 1;
      const option = element('option', '', `Boîte ${enChiffres(i + 1)} / ${enChiffres(total)}  ·  ${tenus} / ${boite.length}`);
      option.value = String(i);
      options.push(option);
    }
    navBoites.menu.replaceChildren(...options);
    navBoites.menu.value = String(boiteCourante);
    desactiver(navBoites.precedente, boiteCourante === 0);
    desactiver(navBoites.suivante, boiteCourante >= total - 1);
    boiteNav.hidden = false;
    if (typeof syncSelects === 'function') syncSelects();
  }

  function renderBoites() {
    if (!listEl) return;
    const contenu = contenuDesBoites();
    const total = nombreDeBoites(contenu);
    boiteCourante = Math.min(Math.max(0, boiteCourante), total - 1);
    const debut = boiteCourante * BOITE_TAILLE;
    const boite = contenu.slice(debut, debut + BOITE_TAILLE);
    // The bulk bar acts on this box only.
    currentFiltered = boite;
    renderedCount = boite.length;
    lastGenHeader = null;
    listEl.replaceChildren();
    listEl.classList.add('en-boites');
    const fragment = document.createDocumentFragment();
    boite.forEach((entry, i) => {
      const carte = renderCard(entry);
      const place = element('span', 'card-case', String(i + 1));
      place.title = `Boîte ${boiteCourante + 1}, case ${i + 1} — dans l'ordre affiché`;
      carte.append(place);
      fragment.append(carte);
    });
    listEl.append(fragment);
    if (loadMoreBtn) loadMoreBtn.hidden = true;
    dessinerNavBoites(contenu, total);
    majLegendeObtention();
    updateBulkBar();
    poserTabulation();
  }

  function basculerBoites() {
    vueBoites = !vueBoites;
    boiteCourante = 0;
    if (boitesBtn) {
      boitesBtn.textContent = vueBoites ? '📦 Vue liste' : '📦 Vue boîtes';
      boitesBtn.setAttribute('aria-pressed', vueBoites ? 'true' : 'false');
    }
    renderList(true);
    remonter();
  }

  function allerBoite(n) {
    const total = nombreDeBoites(scopeEntries);
    const voulue = Number.isFinite(Number(n)) ? Math.trunc(Number(n)) : 0;
    boiteCourante = Math.min(Math.max(0, voulue), total - 1);
    renderList(true);
    remonter();
  }

  // ---- Keyboard ----

  function casesDessinees() {
    return [...listEl.querySelectorAll('.card .chip-check input')];
  }

  function poserTabulation(cible) {
    if (!listEl) return;
    let choisie = cible && listEl.contains(cible) ? cible : null;
    if (!choisie && caseTabulable && listEl.contains(caseTabulable)) choisie = caseTabulable;
    if (!choisie) choisie = listEl.querySelector('.card .chip-check input');
    if (caseTabulable && caseTabulable !== choisie) caseTabulable.tabIndex = -1;
    caseTabulable = choisie;
    if (choisie) choisie.tabIndex = 0;
  }

  function colonnes(cartesDessinees) {
    if (cartesDessinees.length < 2) return 1;
    const haut = cartesDessinees[0].getBoundingClientRect().top;
    let n = 0;
    for (const carte of cartesDessinees) {
      if (Math.abs(carte.getBoundingClientRect().top - haut) <= 4) n += 1;
      else break;
    }
    return Math.max(1, n);
  }

  function deplacement(touche, cols, dessinees) {
    switch (touche) {
      case 'ArrowRight': return 1;
      case 'ArrowLeft': return -1;
      case 'ArrowDown': return cols;
      case 'ArrowUp': return -cols;
      case 'PageDown': return 4 * cols;
      case 'PageUp': return -4 * cols;
      case 'Home': return -dessinees;
      case 'End': return dessinees;
      default: return null;
    }
  }

  function allerVers(coche, touche) {
    let cases = casesDessinees();
    const rang = cases.indexOf(coche);
    const cartesDessinees = cases.map((c) => c.closest('.card'));
    const delta = deplacement(touche, colonnes(cartesDessinees), cases.length);
    let cible = rang + delta;
    if (cible > cases.length - 1 && renderedCount < currentFiltered.length && !vueBoites) {
      renderList(false);
      cases = casesDessinees();
    }
    cible = Math.min(Math.max(0, cible), cases.length - 1);
    const arrivee = cases[cible];
    if (!arrivee) return;
    poserTabulation(arrivee);
    arrivee.focus();
    const carte = arrivee.closest('.card');
    if (carte && typeof carte.scrollIntoView === 'function') carte.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }

  function focaliserRecherche() {
    if (!searchEl) return;
    searchEl.focus();
    searchEl.select();
  }

  function toucheSurUneCase(e) {
    const coche = e.target;
    if (!(coche instanceof HTMLInputElement) || !coche.closest('.chip-check')) return;
    if (e.altKey || e.ctrlKey || e.metaKey || fenetreModaleAffichee()) return;
    if (e.key === 'Enter') {
      e.preventDefault();
      ouvrirDepuisCarte(coche.closest('.card'));
      return;
    }
    if (e.key === 'Escape') {
      e.preventDefault();
      focaliserRecherche();
      return;
    }
    if (deplacement(e.key, 1, 1) === null) return;
    e.preventDefault();
    allerVers(coche, e.key);
  }

  function saisieEnCours(cible) {
    if (!(cible instanceof Element)) return false;
    if (cible.isContentEditable) return true;
    if (cible instanceof HTMLTextAreaElement || cible instanceof HTMLSelectElement) return true;
    if (!(cible instanceof HTMLInputElement)) return false;
    return !['checkbox', 'radio', 'button', 'submit', 'reset', 'range', 'color', 'file', 'image'].includes(cible.type);
  }

  function toucheDeLaPage(e) {
    if (e.key !== '/' || e.ctrlKey || e.altKey || e.metaKey) return;
    const page = typeof currentPage !== 'undefined' ? currentPage : null;
    if (page !== 'dex' || saisieEnCours(e.target) || fenetreModaleAffichee()) return;
    e.preventDefault();
    focaliserRecherche();
  }

  // ---- Preview frame ----

  function dessinerMeta() {
    if (!previewMeta) return;
    previewMeta.replaceChildren(
      element('span', '', 'Pokédex national'),
      element('span', 'gen-puce', `Gén. ${previewEntry.gen}`),
      element('span', '', previewShiny ? 'forme chromatique' : 'forme normale'),
    );
  }

  function taillerSpriteAnime() {
    const largeur = previewImg.naturalWidth;
    const hauteur = previewImg.naturalHeight;
    if (!(largeur > 0 && hauteur > 0)) return;
    const cadreL = previewFrame.clientWidth || CADRE_PAR_DEFAUT;
    const cadreH = previewFrame.clientHeight || CADRE_PAR_DEFAUT;
    const facteur = Math.min(2, (cadreL * 0.92) / largeur, (cadreH * 0.92) / hauteur);
    previewImg.style.width = `${Math.round(largeur * facteur)}px`;
    previewImg.style.height = `${Math.round(hauteur * facteur)}px`;
    previewFrame.classList.toggle('ajuste', facteur < 2);
  }

  function oublierTaille() {
    previewImg.style.width = '';
    previewImg.style.height = '';
    previewFrame.classList.remove('anime', 'ajuste');
  }

  function adressesPreview(entry, shiny, adresseAppelant) {
    const adresses = [];
    const anime = previewSource === 'anime' ? spriteAnimeUrl(toShowdownSlug(entry.name), shiny) : null;
    if (anime) adresses.push(anime);
    if (adresseAppelant && adresseAppelant !== anime) adresses.push(adresseAppelant);
    if (!entry.spriteOnly) adresses.push(pokeosHomeUrl(entry.id, shiny), officialArtworkUrl(entry.id, shiny));
    const slugs = entry.spriteOnly ? showdownFormCandidates(entry.name) : [toShowdownSlug(entry.name)];
    for (const slug of slugs) adresses.push(showdownSpriteUrl(slug, shiny));
    return { adresses, anime: Boolean(anime) };
  }

  function dessinerPreviewImage(adresseAppelant) {
    if (!previewEntry || !previewImg || !previewFrame) return;
    previewFrame.classList.toggle('chromatique', previewShiny);
    previewImg.alt = nomAffiche(previewEntry);
    oublierTaille();
    const { adresses, anime } = adressesPreview(previewEntry, previewShiny, adresseAppelant || null);
    if (anime) previewFrame.classList.add('anime');
    previewImg.hidden = false;
    suivreChaine(previewImg, adresses);
    dessinerMeta();
  }

  function dessinerPreviewEtats() {
    if (!previewStates || !previewEntry) return;
    const seau = (typeof pwSeauDeLaFiche === 'function' && pwSeauDeLaFiche()) || { caught: caughtSet, shiny: shinySet };
    const verbe = motsDuMode().verbe;
    const boutons = [[false, 'Normal', 'disque', seau.caught], [true, 'Shiny', 'etincelle', seau.shiny]].map(
      ([shiny, texte, icone, ensemble]) => {
        const tenu = ensemble.has(previewEntry.name);
        const bouton = element('button', 'etat');
        bouton.type = 'button';
        bouton.classList.toggle('on', tenu);
        bouton.classList.toggle('or', shiny);
        bouton.classList.toggle('actif', previewShiny === shiny);
        bouton.title = `Afficher la forme ${shiny ? 'chromatique' : 'normale'}${tenu ? `  ·  ${verbe}` : ''}`;
        boutonIcone(bouton, icone, tenu ? `${texte} ✓` : texte);
        bouton.addEventListener('click', () => {
          previewShiny = shiny;
          dessinerPreviewImage(null);
          dessinerPreviewEtats();
        });
        return bouton;
      },
    );
    previewStates.replaceChildren(...boutons);
  }

  function majSources() {
    if (!portraitSource) return;
    for (const bouton of portraitSource.querySelectorAll('button[data-source]')) {
      bouton.classList.toggle('actif', bouton.dataset.source === previewSource);
    }
  }

  const fenetrePreview = fenetreModale(previewOverlay, { boutonFermer: previewClose, fermerPar: () => closePreview() });

  function openPreview(entry, resolvedSrc) {
    if (!entry || !previewOverlay) return;
    previewEntry = entry;
    previewShiny = shinyView;
    if (previewName) previewName.textContent = nomAffiche(entry);
    if (previewNo) previewNo.textContent = `#${String(numeroNational(entry)).padStart(4, '0')}`;
    majSources();
    dessinerPreviewImage(resolvedSrc || null);
    dessinerPreviewEtats();
    if (ficheEnvoyer) {
      if (!ficheEnvoyer.classList.contains('avec-ic')) boutonIcone(ficheEnvoyer, 'bulle');
      ficheEnvoyer.hidden = !(typeof messagerieDisponible === 'function' && messagerieDisponible());
    }
    if (typeof majFicheActions === 'function') majFicheActions();
    if (typeof reinitCapture === 'function') reinitCapture();
    fenetrePreview.ouvrir();
    if (typeof remplirFiche === 'function') {
      try {
        sansAttendre(remplirFiche(entry), 'Fiche :');
      } catch (e) {
        console.error('Fiche :', e);
      }
    }
  }

  function closePreview() {
    if (!previewOverlay) return;
    fenetrePreview.fermer();
    if (previewImg) {
      // An animated image would go on loading behind the closed window.
      previewImg.onload = null;
      previewImg.onerror = null;
      previewImg.removeAttribute('src');
    }
    if (typeof arreterCri === 'function') arreterCri();
  }

  // ---- Wiring ----

  if (listEl) {
    listEl.addEventListener('change', (e) => {
      const coche = e.target;
      const carte = coche instanceof HTMLInputElement && coche.closest('.chip-check') ? coche.closest('.card') : null;
      if (carte && cartes.has(carte)) cocherCarte(carte, coche);
    });
    listEl.addEventListener('click', (e) => {
      if (!(e.target instanceof Element)) return;
      const zone = e.target.closest('.card-sprite, .card-name');
      if (!zone || e.target.closest('.chip-check, .card-other-flag')) return;
      const carte = zone.closest('.card');
      if (carte && cartes.has(carte)) ouvrirDepuisCarte(carte);
    });
    listEl.addEventListener('keydown', toucheSurUneCase);
    const survol = (entre) => (e) => {
      const carte = e.target instanceof Element ? e.target.closest('.card') : null;
      if (!carte || !cartes.has(carte)) return;
      if (e.relatedTarget instanceof Node && carte.contains(e.relatedTarget)) return;
      const etat = cartes.get(carte);
      if (entre) animer(etat);
      else arreterAnimation(etat);
    };
    listEl.addEventListener('mouseover', survol(true));
    listEl.addEventListener('mouseout', survol(false));
    listEl.addEventListener('focusin', survol(true));
    listEl.addEventListener('focusout', survol(false));
  }
  document.addEventListener('keydown', toucheDeLaPage);
  if (bulkCheckBtn) bulkCheckBtn.addEventListener('click', () => sansAttendre(applyBulk(true), 'Action groupée :'));
  if (bulkUncheckBtn) bulkUncheckBtn.addEventListener('click', () => sansAttendre(applyBulk(false), 'Action groupée :'));
  if (boitesBtn) boitesBtn.addEventListener('click', basculerBoites);
  if (legendeBtn) {
    legendeBtn.addEventListener('click', () => {
      legendeOuverte = !legendeOuverte;
      majLegendeObtention();
    });
  }
  if (previewImg && previewFrame) {
    previewImg.addEventListener('load', () => {
      if (previewFrame.classList.contains('anime')) taillerSpriteAnime();
    });
    previewImg.addEventListener('error', oublierTaille);
  }
  if (portraitSource) {
    portraitSource.addEventListener('click', (e) => {
      const bouton = e.target instanceof Element ? e.target.closest('button[data-source]') : null;
      if (!bouton || bouton.dataset.source === previewSource) return;
      previewSource = bouton.dataset.source === 'rendu' ? 'rendu' : 'anime';
      majSources();
      dessinerPreviewImage(null);
    });
  }
  if (ficheEnvoyer) {
    ficheEnvoyer.addEventListener('click', () => {
      const entree = previewEntry;
      closePreview();
      if (entree && typeof envoyerEspeceAQuelquun === 'function') envoyerEspeceAQuelquun(entree.name);
    });
  }

  Object.assign(window, {
    escapeHtml, updatePlayerBadge, genHeaderLabel, currentDexLabel, renderCard, renderList, updateBulkBar,
    applyBulk, majLegendeObtention, poserTabulation, renderBoites, basculerBoites, allerBoite, openPreview,
    closePreview, dessinerPreviewImage, dessinerPreviewEtats, annoncerResultats,
  });
})();
