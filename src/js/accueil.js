// Navigation between the page sections, the home page and the games list.
// Offre : showPage, currentPage, apresLImage, majLibellesMode, resetFilters, markActiveFilters, vueShiny, activeSet, otherSet,
//   gotoDex, hachage, semeur, jourCourant, avancementDuJeu, etiquetteAvancement, remplirJaquette, renderJeux,
//   compterLignees, majBlocMode, updateHome, renderHomeGens, renderAPortee, entreeParIdentifiant, ciblesDuJeu,
//   jeuDuSoir, renderProgramme, EST_UN_OUTIL, EST_UN_SERVEUR, A_PORTEE_MAX, PROGRAMME_MAX,
//   PROGRAMME_LIEUX_MONTRES, MENTIONS_UTILES
// Utilise : GAMES, MODES_DEX, infoMode, modeCourant (donnees) · DONNEES_EMBARQUEES (donnees-embarquees) ·
//   the element registry, the collection model, estObjet,
//   nomAffiche, the image addresses, suivreChaine, creerElement, enGras, sansAttendre, focusPerdu,
//   focaliserContenu, fenetreModaleAffichee, appelerSiPresent, pluriel, marquerOnglet, ongletsAuClavier, enChiffres (noyau) · queueSave (serveur) · applyScope, currentTab, currentVariant, fetchDex,
//   poolEntries, poolHome, formAllowedInGame (formes) · fichesEmbarquees, fichesPretes, assurerFiches (fiche) · renderList, genHeaderLabel,
//   majLegendeObtention, openPreview (grille) · syncSelects (menus) · profilCourant, majAccueilAventure,
//   chargerProfil, chargerDresseurs, chargerDernieresCaptures (compte) · chargerParametres (donnees-perso) ·
//   setShinyView (app) · the entry hooks of the pages still to come

let currentPage = 'home';

(() => {
  'use strict';
  const EST_UN_OUTIL = ['strategie', 'reproduction', 'transferts', 'obtenir'];
  const EST_UN_SERVEUR = ['pixelmonworld', 'pwlieux'];
  const PAGES_SANS_ONGLET = ['parametres', 'galerie', 'releve'];

  // Entry hooks of each plain page, in the order they run; each is called
  // only when its module defines it.
  // These pages read the sheet records, which come after the home's first
  // frame: shown before they are in, a page is drawn once they are.
  const avecFiches = (crochet) => () => {
    if (typeof fichesPretes !== 'function' || fichesPretes()) return crochet();
    return assurerFiches().then(crochet);
  };

  const CROCHETS_DE_PAGE = {
    dresseurs: [() => typeof chargerDresseurs === 'function' && chargerDresseurs()],
    amis: [
      () => typeof chargerAmis === 'function' && chargerAmis(),
      () => typeof chargerTroc === 'function' && chargerTroc(),
      () => typeof chargerQuiA === 'function' && chargerQuiA(),
    ],
    messages: [],
    lieux: [avecFiches(() => typeof chargerPageLieux === 'function' && chargerPageLieux())],
    chasse: [() => typeof dessinerChasses === 'function' && dessinerChasses()],
    verrous: [() => typeof dessinerVerrousPage === 'function' && dessinerVerrousPage()],
    cadeaux: [avecFiches(() => typeof chargerCadeaux === 'function' && chargerCadeaux())],
    strategie: [avecFiches(() => typeof dessinerStrategie === 'function' && dessinerStrategie())],
    reproduction: [avecFiches(() => typeof dessinerReproduction === 'function' && dessinerReproduction())],
    transferts: [() => typeof dessinerTransferts === 'function' && dessinerTransferts()],
    obtenir: [avecFiches(() => typeof chargerPageObtenir === 'function' && chargerPageObtenir())],
    pixelmonworld: [() => typeof chargerPagePW === 'function' && chargerPagePW()],
    pwlieux: [() => typeof chargerPagePWLieux === 'function' && chargerPagePWLieux()],
    admin: [() => typeof chargerPageAdmin === 'function' && chargerPageAdmin()],
    profil: [
      () => typeof chargerProfil === 'function' && chargerProfil(),
      () => typeof partiesToutDessiner === 'function' && partiesToutDessiner(),
    ],
    parametres: [
      () => typeof chargerParametres === 'function' && chargerParametres(),
      () => typeof chargerMinecraftParametres === 'function' && chargerMinecraftParametres(),
    ],
    galerie: [],
    releve: [],
  };

  const ALIAS_DE_PAGE = { outils: 'strategie', serveurs: 'pixelmonworld' };

  // Room left beside a tab brought into the navigation's view, for its focus ring.
  const MARGE_ONGLET = 4;
  const A_PORTEE_MAX = 3;
  const PROGRAMME_MAX = 4;
  const PROGRAMME_LIEUX_MONTRES = 2;

  const MENTIONS_UTILES = {
    rare: '💧 rare',
    fixe: '📍 fixe',
    troupeau: '👥 troupeau',
    raid: '⚔️ raid',
    apparition: '🌟 apparition',
    'poke-radar': '📡 Poké Radar',
    distorsion: '🌀 distorsion',
    peche: '🎣 pêche',
    surf: '🌊 surf',
    meteo: '🌦 selon la météo',
    jour: '☀️ le jour',
    nuit: '🌙 la nuit',
    saison: '🍂 selon la saison',
  };

  let releveDemande = false;

  // ---- Helpers of this file ----

  // Once the frame being prepared is painted: the 2 MB survey never holds the home's first draw.
  function apresLImage() {
    return new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  }

  function gameDeCle(cle) {
    return GAMES.find((g) => g.key === cle) || null;
  }

  function entreesChargees() {
    return typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : [];
  }

  function piscineHome() {
    return typeof poolHome === 'function' ? poolHome() : entreesChargees();
  }

  function bucketDe(cle) {
    return typeof bucketFor === 'function' ? bucketFor(cle) : { caught: new Set(), shiny: new Set() };
  }

  const element = creerElement;
  const gras = enGras;

  // No clause about zero: an empty collection is told what it lacks, a full one that it is full.
  function resumeHome(manquants, enAttente, shinyManquants) {
    if (manquants > 0) {
      const debut = `il te manque ${enChiffres(manquants)} Pokémon en forme normale`;
      if (enAttente === 0) return `${debut}.`;
      return `${debut}, et ${enChiffres(enAttente)} que tu possèdes en normal ${pluriel(enAttente, 'attend', 'attendent')} encore ${pluriel(enAttente, 'sa', 'leur')} version shiny.`;
    }
    if (shinyManquants === 0) return 'complète, en forme normale comme en shiny.';
    return `complète en forme normale ; il reste ${shinyManquants} ${pluriel(shinyManquants, 'forme shiny', 'formes shiny')} à chasser.`;
  }

  function pourcent(n, total) {
    return total > 0 ? Math.round((n / total) * 100) : 0;
  }

  function barre(classe, n, total) {
    const el = element('div', classe);
    const interieur = element('i');
    interieur.style.width = `${total > 0 ? (n / total) * 100 : 0}%`;
    el.append(interieur);
    return el;
  }

  function sectionDe(nom) {
    return document.getElementById(`page-${nom === 'pwlieux' ? 'pw-lieux' : nom}`);
  }

  // A section already shown keeps its class, so its entry animation does not replay.
  function montrerSection(section) {
    for (const page of document.querySelectorAll('.page')) {
      if (page !== section) page.classList.remove('active');
    }
    if (section) section.classList.add('active');
  }

  function allumerOnglet(nom) {
    if (!pageNav) return;
    for (const onglet of pageNav.querySelectorAll('.page-tab')) {
      const allume = onglet.dataset.page === nom;
      onglet.classList.toggle('active', allume);
      if (allume) onglet.setAttribute('aria-current', 'page');
      else onglet.removeAttribute('aria-current');
    }
  }

  // ---- Navigation ----

  // The control that had the focus may have left with its page: the same
  // tab in the new page's row takes it, else the new page's heading.
  function showPage(name) {
    const avant = document.activeElement;
    changerDePage(name);
    if (!avant || avant === document.body || !focusPerdu(document.activeElement)) return;
    const section = document.querySelector('.page.active');
    const outil = avant instanceof HTMLElement ? avant.dataset.outils : undefined;
    const meme = outil && section ? section.querySelector(`.outils-onglet[data-outils="${outil}"]`) : null;
    if (meme) meme.focus();
    else focaliserContenu(section);
  }

  function changerDePage(name) {
    if (typeof objectifAffiche !== 'undefined' && objectifAffiche) {
      objectifAffiche = null;
      if (typeof majBarreObjectif === 'function') majBarreObjectif();
    }
    const nom = Object.hasOwn(ALIAS_DE_PAGE, name) ? ALIAS_DE_PAGE[name] : name;
    const estDex = nom === 'home' || nom === 'national' || gameDeCle(nom) !== null;
    const estPage = Object.hasOwn(CROCHETS_DE_PAGE, nom);
    if (!estDex && !estPage && nom !== 'jeux') return;
    if (nom !== 'messages' && typeof fermerMessagerie === 'function') fermerMessagerie();

    if (estPage) {
      currentPage = nom;
      montrerSection(sectionDe(nom));
      let onglet = nom;
      if (EST_UN_OUTIL.includes(nom)) onglet = 'outils';
      else if (EST_UN_SERVEUR.includes(nom)) onglet = 'serveurs';
      else if (nom === 'verrous') onglet = 'chasse';
      else if (PAGES_SANS_ONGLET.includes(nom)) onglet = null;
      allumerOnglet(onglet);
      for (const bouton of document.querySelectorAll('.outils-onglet[data-outils]')) marquerOnglet(bouton, bouton.dataset.outils === nom);
      for (const crochet of CROCHETS_DE_PAGE[nom]) sansAttendre(crochet());
      return;
    }

    if (nom === 'jeux') {
      currentPage = 'jeux';
      montrerSection(sectionDe('jeux'));
      allumerOnglet('jeux');
      sansAttendre(renderJeux());
      return;
    }

    const accueil = nom === 'home';
    montrerSection(accueil ? pageHomeEl : pageDexEl);
    // A dex always opens on its regional list, unfiltered, in the normal view.
    if (nom !== currentTab) {
      currentVariant = 'regional';
      resetFilters();
      vueShiny(false);
    }
    currentPage = accueil ? 'home' : 'dex';
    currentTab = nom;
    if (typeof useDexProgress === 'function') useDexProgress(nom);
    if (typeof majLegendeObtention === 'function') majLegendeObtention();
    allumerOnglet(accueil ? 'home' : 'jeux');
    if (accueil) {
      updateHome();
      return;
    }
    const game = gameDeCle(nom);
    if (game && game.second === null) currentVariant = 'regional';
    if (typeof applyScope === 'function') sansAttendre(applyScope());
  }

  function majLibellesMode() {
    if (filterEl) {
      const caught = filterEl.querySelector('option[value="caught"]');
      const uncaught = filterEl.querySelector('option[value="uncaught"]');
      if (caught) caught.textContent = `${infoMode(modeCourant()).pluriel} (vue active)`;
      if (uncaught) uncaught.textContent = 'Manquants (vue active)';
    }
    if (typeof syncSelects === 'function') syncSelects();
  }

  function resetFilters() {
    majLibellesMode();
    if (searchEl) searchEl.value = '';
    for (const menu of [filterEl, genFilterEl, typeFilterEl]) if (menu) menu.value = 'all';
    markActiveFilters();
  }

  function markActiveFilters() {
    for (const menu of [filterEl, genFilterEl, typeFilterEl]) {
      if (menu) menu.classList.toggle('filtering', menu.value !== 'all');
    }
    if (typeof syncSelects === 'function') syncSelects();
  }

  function vueShiny(valeur) {
    if (typeof setShinyView === 'function') setShinyView(valeur);
  }

  function activeSet() {
    return shinyView ? shinySet : caughtSet;
  }

  function otherSet() {
    return shinyView ? caughtSet : shinySet;
  }

  // The preset comes after the switch: leaving the home page for the
  // national dex resets the filters.
  function gotoDex(preset, gen) {
    window.showPage('national');
    if (preset === 'missing') {
      vueShiny(false);
      filterEl.value = 'uncaught';
    } else if (preset === 'hunt') {
      vueShiny(true);
      filterEl.value = 'normal-not-shiny';
    } else if (preset === 'all') {
      filterEl.value = 'all';
    }
    genFilterEl.value = gen ? String(gen) : 'all';
    searchEl.value = '';
    markActiveFilters();
    if (typeof renderList === 'function') renderList(true);
  }

  // ---- Seeded draw ----

  function hachage(texte) {
    let h = 2166136261;
    const s = String(texte);
    for (let i = 0; i < s.length; i += 1) {
      h ^= s.charCodeAt(i);
      h = Math.imul(h, 16777619) >>> 0;
    }
    return h >>> 0;
  }

  function semeur(graine) {
    let a = graine >>> 0;
    return () => {
      a = (a + 0x6d2b79f5) >>> 0;
      let t = Math.imul(a ^ (a >>> 15), a | 1);
      t = (t + Math.imul(t ^ (t >>> 7), t | 61)) ^ t;
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
  }

  function jourCourant() {
    const d = new Date();
    const deux = (n) => String(n).padStart(2, '0');
    return `${String(d.getFullYear()).padStart(4, '0')}-${deux(d.getMonth() + 1)}-${deux(d.getDate())}`;
  }

  // ---- Progress of a game ----

  async function especesDuJeu(game) {
    const regional = game.regional || {};
    if (regional.upTo) {
      const especes = new Set();
      for (let n = 1; n <= regional.upTo; n += 1) especes.add(n);
      return especes;
    }
    if (typeof fetchDex !== 'function') throw new Error('Pokédex indisponible');
    const blocs = await Promise.all((regional.dexes || []).map((nom) => fetchDex(nom)));
    const especes = new Set();
    for (const bloc of blocs) for (const [espece] of bloc) especes.add(espece);
    return especes;
  }

  async function avancementDuJeu(game, source) {
    const bucket = source || bucketDe(game.key);
    let especes;
    try {
      especes = await especesDuJeu(game);
    } catch {
      return { total: 0, normal: 0, shiny: 0 };
    }
    const pool = typeof poolEntries === 'function' ? poolEntries() : entreesChargees();
    // One per species, counted on the cards the game's grid holds: where a game has a
    // species in its regional form alone, that form is the one ticked, not the first entry.
    const parEspece = new Map();
    for (const e of pool) {
      if (!especes.has(e.speciesId)) continue;
      if (parEspece.has(e.speciesId)) parEspece.get(e.speciesId).push(e);
      else parEspece.set(e.speciesId, [e]);
    }
    const admise = (e) => typeof formAllowedInGame !== 'function' || formAllowedInGame(e, game);
    let normal = 0;
    let shiny = 0;
    for (const formes of parEspece.values()) {
      const cartes = formes.length > 1 ? formes.filter(admise) : formes;
      const vues = cartes.length > 0 ? cartes : formes.slice(0, 1);
      if (vues.some((e) => bucket.caught.has(e.name))) normal += 1;
      if (vues.some((e) => bucket.shiny.has(e.name))) shiny += 1;
    }
    return { total: parEspece.size, normal, shiny };
  }

  function etiquetteAvancement(a) {
    if (a.total === 0) return { texte: 'Pokédex non chargé', classe: 'attente' };
    if (a.normal === 0) return { texte: 'Non commencé', classe: 'zero' };
    if (a.normal >= a.total) return { texte: 'Complet', classe: 'complet' };
    return { texte: 'En cours', classe: 'encours' };
  }

  function remplirJaquette(cadre, game) {
    const secours = () => {
      if (cadre.querySelector('img') || cadre.querySelector('.jeu-secours')) return;
      cadre.classList.add('vignette');
      cadre.append(element('span', 'jeu-secours', game.tab));
    };
    const visuels = Array.isArray(game.visuels) ? game.visuels : [];
    for (const nom of visuels) {
      const img = element('img');
      img.loading = 'lazy';
      img.alt = game.title;
      img.addEventListener('load', () => {
        if (img.naturalHeight > 0 && img.naturalWidth / img.naturalHeight < 3) cadre.classList.add('vignette');
      });
      img.addEventListener('error', () => {
        img.remove();
        secours();
      });
      img.src = `logos/${nom}.png`;
      cadre.append(img);
    }
    if (visuels.length === 0) secours();
  }

  // ---- Games list ----

  function carteDeJeu(classe, titre, avancement) {
    const carte = element('button', classe);
    carte.type = 'button';
    carte.title = titre;
    const cadre = element('div', 'jeu-jaquette');
    const figures = element('div', `jeu-avancee ${etiquetteAvancement(avancement).classe}`);
    if (avancement.total > 0) figures.append(gras(`${enChiffres(avancement.normal)} / ${enChiffres(avancement.total)}`));
    else figures.append(gras('—'));
    if (avancement.shiny) figures.append(` ✨ ${enChiffres(avancement.shiny)}`);
    carte.append(cadre, barre('jeu-jauge', avancement.normal, avancement.total), figures);
    return { carte, cadre };
  }

  function avancementHome(pool) {
    const home = bucketDe('national');
    return {
      total: pool.length,
      normal: pool.filter((e) => home.caught.has(e.name)).length,
      shiny: pool.filter((e) => home.shiny.has(e.name)).length,
    };
  }

  async function renderJeux() {
    const liste = document.getElementById('listeJeux');
    liste.replaceChildren(element('p', 'state-msg', 'Chargement des Pokédex…'));
    const avancements = [];
    for (const game of GAMES) avancements.push(await avancementDuJeu(game));
    const cartes = GAMES.map((game, i) => {
      const { carte, cadre } = carteDeJeu('jeu-carte', `${game.title} — ${game.machine}`, avancements[i]);
      remplirJaquette(cadre, game);
      carte.addEventListener('click', () => window.showPage(game.key));
      return carte;
    });
    const home = carteDeJeu(
      'jeu-carte jeu-home',
      "Pokémon HOME — la collection d'ensemble, toutes espèces confondues",
      avancementHome(piscineHome()),
    );
    const logo = element('img');
    logo.src = 'logos/home.png';
    logo.alt = 'Pokémon HOME';
    logo.loading = 'lazy';
    home.cadre.append(logo);
    home.carte.addEventListener('click', () => window.showPage('national'));
    const rang = GAMES.findIndex((g) => g.key === 'cobblemon');
    cartes.splice(rang < 0 ? cartes.length : rang, 0, home.carte);
    liste.replaceChildren(...cartes);
  }

  // ---- Home page ----

  // The reserve's index of lines when it has one: the sheets' records are parsed only when first read, and
  // the home's first frame has no need of them.
  function ligneeDe() {
    const reserve = typeof DONNEES_EMBARQUEES !== 'undefined' ? DONNEES_EMBARQUEES : null;
    if (reserve && estObjet(reserve.lignees)) {
      return (id) => (Object.hasOwn(reserve.lignees, id) ? reserve.lignees[id] : null);
    }
    const embarquees = typeof fichesEmbarquees === 'function' ? fichesEmbarquees() : null;
    const fiches = embarquees && embarquees.especes ? embarquees.especes : {};
    return (id) => (Object.hasOwn(fiches, id) && fiches[id] ? fiches[id].lignee : null);
  }

  function compterLignees() {
    const lignee = ligneeDe();
    const especes = entreesChargees().filter((e) => e.id === e.speciesId);
    const lignees = new Set();
    for (const e of especes) {
      const l = lignee(e.id);
      lignees.add(l != null ? `l${l}` : `e${e.speciesId}`);
    }
    return { especes: especes.length, lignees: lignees.size, parEvolution: especes.length - lignees.size };
  }

  function majBlocMode() {
    majLibellesMode();
    const profil = typeof profilCourant !== 'undefined' ? profilCourant : null;
    if (!profil || entreesChargees().length === 0) {
      homeModeEl.hidden = true;
      homeModeEl.replaceChildren();
      return;
    }
    const cle = profil.mode || 'capture';
    const fiche = Object.hasOwn(MODES_DEX, cle) ? MODES_DEX[cle] : MODES_DEX.capture;
    const nombres = compterLignees();
    const [especes, lignees, parEvolution] = [nombres.especes, nombres.lignees, nombres.parEvolution].map(enChiffres);
    homeModeEl.className = `home-mode mode-${cle}`;
    const texte = element('p', 'home-mode-texte');
    if (cle === 'living') {
      texte.append('Les ', gras(especes), ' espèces se répartissent en ', gras(lignees), ' lignées. Il te faut les ',
        `${especes} `, element('em', '', 'en même temps'),
        ' : faire évoluer ton Bulbizarre ne te laisse plus de Bulbizarre. C\'est ', gras(parEvolution),
        ' Pokémon de plus à garder qu\'un Pokédex ordinaire.');
    } else if (cle === 'vu') {
      texte.append(gras(especes),
        ' espèces à croiser au moins une fois. Ni capture ni conservation : le Pokédex s\'enregistre à la rencontre.');
    } else {
      texte.append(gras(lignees), ' lignées suffisent pour ', gras(especes), ' espèces : les ', gras(parEvolution),
        ' autres s\'enregistrent en faisant évoluer, sans capture supplémentaire. Bulbizarre en donne trois à lui seul.');
    }
    const chiffres = element('div', 'home-mode-chiffres');
    for (const [n, mot, aide] of [
      [lignees, 'lignées', "Familles d'évolution distinctes"],
      [especes, 'espèces', 'Entrées du Pokédex national'],
      [parEvolution, 'par évolution', "Espèces qu'un Pokédex ordinaire obtient sans capture de plus"],
    ]) {
      const chiffre = element('span', 'home-mode-chiffre');
      chiffre.title = aide;
      chiffre.append(gras(n), ` ${mot}`);
      chiffres.append(chiffre);
    }
    homeModeEl.replaceChildren(element('div', 'home-mode-titre', `${fiche.icone}  ${fiche.titre}`), texte, chiffres);
    homeModeEl.hidden = false;
  }

  function poserJauge(cercle, valeur, pct) {
    if (cercle) cercle.setAttribute('stroke-dashoffset', String(GAUGE_CIRCUMFERENCE * (1 - pct / 100)));
    if (valeur) valeur.textContent = `${pct}%`;
  }

  function updateHome() {
    majBlocMode();
    const pool = piscineHome();
    const total = pool.length;
    const home = bucketDe('national');
    homePlayerEl.textContent = playerName || 'Dresseur';
    const normal = pool.filter((e) => home.caught.has(e.name)).length;
    const shiny = pool.filter((e) => home.shiny.has(e.name)).length;
    homeNormalCount.textContent = enChiffres(normal);
    homeShinyCount.textContent = enChiffres(shiny);
    homeNormalTotal.textContent = enChiffres(total);
    homeShinyTotal.textContent = enChiffres(total);
    poserJauge(homeGaugeNormal, homeGaugeNormalValue, pourcent(normal, total));
    poserJauge(homeGaugeShiny, homeGaugeShinyValue, pourcent(shiny, total));
    if (total === 0) {
      homeSummaryEl.textContent = 'Chargement du Pokédex…';
      return;
    }
    const manquants = total - normal;
    const enAttente = pool.filter((e) => home.caught.has(e.name) && !home.shiny.has(e.name)).length;
    homeSummaryEl.textContent = `Collection Pokémon HOME — ${resumeHome(manquants, enAttente, total - shiny)}`;
    renderHomeGens(pool, home);
    if (typeof dessinerObjectifs === 'function') dessinerObjectifs();
    sansAttendre(renderAPortee());
    renderProgramme();
    if (typeof dessinerDefi === 'function') dessinerDefi();
    if (typeof majAccueilAventure === 'function') majAccueilAventure();
    if (typeof chargerDernieresCaptures === 'function') sansAttendre(chargerDernieresCaptures());
  }

  function renderHomeGens(pool, home) {
    const parGen = new Map();
    for (const e of pool) {
      const gen = Number.isInteger(e.gen) ? e.gen : 0;
      if (!parGen.has(gen)) parGen.set(gen, { total: 0, normal: 0, shiny: 0 });
      const compte = parGen.get(gen);
      compte.total += 1;
      if (home.caught.has(e.name)) compte.normal += 1;
      if (home.shiny.has(e.name)) compte.shiny += 1;
    }
    const gens = [...parGen.keys()].sort((a, b) => (a === 0) - (b === 0) || a - b);
    homeGensEl.replaceChildren(...gens.map((gen) => {
      const c = parGen.get(gen);
      const bouton = element('button', 'home-gen');
      bouton.type = 'button';
      bouton.title = 'Ouvrir cette génération dans le Pokédex';
      const nom = typeof genHeaderLabel === 'function' ? genHeaderLabel(gen)
        : (gen === 0 ? 'Formes spéciales' : `Génération ${gen}`);
      const ligne = (tag, classe, n) => {
        const row = element('div', 'home-gen-row');
        row.append(element('span', '', tag), barre(classe, n, c.total), element('span', 'home-gen-num', `${enChiffres(n)} / ${enChiffres(c.total)}`));
        return row;
      };
      bouton.append(element('span', 'home-gen-name', nom), ligne('⬤', 'home-bar', c.normal),
        ligne('✨', 'home-bar shiny', c.shiny));
      bouton.addEventListener('click', () => gotoDex(c.normal < c.total ? 'missing' : 'hunt', gen === 0 ? undefined : gen));
      return bouton;
    }));
  }

  async function renderAPortee() {
    aPortee.textContent = 'Calcul en cours…';
    const enCours = [];
    for (const game of GAMES) {
      const a = await avancementDuJeu(game);
      if (a.total > 0 && a.normal > 0 && a.normal < a.total) enCours.push({ game, a, reste: a.total - a.normal });
    }
    if (enCours.length === 0) {
      aPortee.textContent = "Aucun Pokédex en cours. Ouvre un jeu depuis l'onglet Pokédex pour commencer.";
      return;
    }
    // Array sort is stable: equal reste keep catalogue order.
    enCours.sort((x, y) => x.reste - y.reste);
    aPortee.replaceChildren(...enCours.slice(0, A_PORTEE_MAX).map(({ game, a, reste }) => {
      const carte = element('button', 'portee-carte');
      carte.type = 'button';
      carte.title = `Ouvrir ${game.title}`;
      const haut = element('div', 'portee-haut');
      const resteEl = element('span', 'portee-reste');
      resteEl.append('il te manque ', gras(enChiffres(reste)), ' Pokémon');
      haut.append(element('span', 'portee-nom', game.tab), resteEl);
      let bas = `${enChiffres(a.normal)} / ${enChiffres(a.total)}  ·  ${pourcent(a.normal, a.total)} %`;
      if (a.shiny) bas += `  ·  ✨ ${enChiffres(a.shiny)}`;
      carte.append(haut, barre('portee-barre', a.normal, a.total), element('div', 'portee-bas', bas));
      carte.addEventListener('click', () => window.showPage(game.key));
      return carte;
    }));
  }

  // ---- Evening programme ----

  function releveCharge() {
    return typeof DONNEES_LIEUX !== 'undefined' && DONNEES_LIEUX ? DONNEES_LIEUX : null;
  }

  function entreeParIdentifiant(id) {
    const entrees = entreesChargees();
    return entrees.find((e) => e.id === id) || entrees.find((e) => e.speciesId === id) || null;
  }

  function ciblesDuJeu(cleJeu) {
    const releve = releveCharge();
    const lignes = releve && releve.jeux && Object.hasOwn(releve.jeux, cleJeu) ? releve.jeux[cleJeu] : null;
    if (!lignes) return [];
    const pris = bucketDe(cleJeu).caught;
    const cibles = [];
    const ids = Object.keys(lignes).map(Number).filter(Number.isInteger).sort((a, b) => a - b);
    for (const id of ids) {
      const [iTexte, iCategorie, iMentions] = lignes[id];
      const texte = releve.textes && releve.textes[iTexte] != null ? String(releve.textes[iTexte]) : '';
      const mentions = (Array.isArray(iMentions) ? iMentions : []).map((i) => releve.mentions[i]);
      if (releve.categories[iCategorie] !== 'sauvage' || mentions.includes('introuvable')) continue;
      if (texte.startsWith('À transférer')) continue;
      const entree = entreeParIdentifiant(id);
      if (!entree || pris.has(entree.name)) continue;
      cibles.push({ entree, texte, mentions });
    }
    return cibles;
  }

  function jeuDuSoir() {
    let choix = null;
    for (const game of GAMES) {
      if (bucketDe(game.key).caught.size === 0) continue;
      const cibles = ciblesDuJeu(game.key);
      if (cibles.length > 0 && (!choix || cibles.length < choix.cibles.length)) choix = { game, cibles };
    }
    return choix;
  }

  function tirageDuSoir(game, cibles) {
    const tirage = semeur(hachage(`${jourCourant()}|${game.key}`));
    return cibles.map((c) => ({ c, n: tirage() })).sort((x, y) => x.n - y.n).slice(0, PROGRAMME_MAX).map((x) => x.c);
  }

  function carteProgramme(game, cible) {
    const { entree, texte, mentions } = cible;
    const carte = element('div', 'prog-carte');
    const cadre = element('div', 'prog-sprite');
    const img = element('img');
    img.loading = 'lazy';
    img.alt = '';
    suivreChaine(img, [pokeosHomeUrl(entree.id, false), officialArtworkUrl(entree.id, false)]);
    cadre.append(img);
    const corps = element('div', 'prog-corps');
    const nom = element('button', 'prog-nom', nomAffiche(entree));
    nom.type = 'button';
    nom.title = 'Ouvrir sa fiche';
    nom.addEventListener('click', () => {
      if (typeof openPreview === 'function') openPreview(entree);
    });
    const lignes = texte.split('\n').map((l) => l.trim()).filter((l) => l !== '');
    let ou = lignes.slice(0, PROGRAMME_LIEUX_MONTRES).join('  ·  ') || 'Lieu non précisé par le relevé';
    const autres = lignes.length - PROGRAMME_LIEUX_MONTRES;
    if (autres > 0) ou += `  ·  +${autres} ${pluriel(autres, 'autre')}`;
    const ouEl = element('div', 'prog-ou', ou);
    ouEl.title = texte;
    corps.append(nom, ouEl);
    const puces = mentions.filter((m) => Object.hasOwn(MENTIONS_UTILES, m));
    if (puces.length > 0) {
      const bloc = element('div', 'prog-puces');
      for (const m of puces) bloc.append(element('span', 'prog-puce', MENTIONS_UTILES[m]));
      corps.append(bloc);
    }
    const pris = element('button', 'toggle-btn prog-pris', '✓ Attrapé');
    pris.type = 'button';
    pris.title = 'Le cocher dans le Pokédex de ce jeu, sans quitter l\'accueil';
    pris.addEventListener('click', () => {
      bucketDe(game.key).caught.add(entree.name);
      if (typeof queueSave === 'function') queueSave();
      updateHome();
    });
    carte.append(cadre, corps, pris);
    return carte;
  }

  function renderProgramme() {
    const bloc = document.getElementById('programme');
    const quoi = document.getElementById('programmeQuoi');
    if (!releveCharge()) {
      quoi.textContent = '';
      bloc.textContent = 'Lecture du relevé des lieux…';
      if (!releveDemande && typeof chargerLieux === 'function') {
        releveDemande = true;
        apresLImage()
          .then(() => chargerLieux())
          .then(() => {
            if (!releveCharge()) throw new Error('relevé vide');
            renderProgramme();
          })
          .catch(() => {
            releveDemande = false;
            bloc.textContent = "Le relevé des lieux n'a pas pu être lu.";
          });
      }
      return;
    }
    const choix = jeuDuSoir();
    if (!choix) {
      quoi.textContent = '';
      bloc.textContent = 'Rien à proposer pour l\'instant. Ouvre le Pokédex d\'un jeu et coche ce que tu as déjà : le programme saura alors quoi te sortir.';
      return;
    }
    const { game, cibles } = choix;
    quoi.textContent = `Ce soir, dans ${game.tab}  ·  il te reste ${enChiffres(cibles.length)} Pokémon à y capturer  ·  la liste change demain.`;
    bloc.replaceChildren(...tirageDuSoir(game, cibles).map((c) => carteProgramme(game, c)));
  }

  // The chassis draws its stripes around the screen only (base.css): it is told
  // where the screen's edges are whenever either changes size.
  function suivreLeBordDeLEcran() {
    const chassis = document.querySelector('.dex');
    const ecran = document.querySelector('.screen');
    if (!chassis || !ecran || typeof ResizeObserver !== 'function') return;
    const poses = {};
    const poser = () => {
      const c = chassis.getBoundingClientRect();
      const e = ecran.getBoundingClientRect();
      const bords = { haut: e.top - c.top, droite: c.right - e.right, bas: c.bottom - e.bottom, gauche: e.left - c.left };
      for (const [cote, px] of Object.entries(bords)) {
        const valeur = String(Math.max(0, Math.round(px)));
        if (poses[cote] === valeur) continue;
        poses[cote] = valeur;
        chassis.style.setProperty(`--bord-${cote}`, valeur);
      }
    };
    // Their border boxes: the screen's scrollbar, which comes and goes as a page's list fills,
    // changes only its content box, in a later pass of the same frame, where a watch on it would
    // be left undelivered (the web view reports a ResizeObserver loop).
    const observateur = new ResizeObserver(poser);
    observateur.observe(chassis, { box: 'border-box' });
    observateur.observe(ecran, { box: 'border-box' });
  }

  // ---- Wiring ----

  suivreLeBordDeLEcran();
  if (pageNav) {
    pageNav.addEventListener('click', (e) => {
      const onglet = e.target.closest('.page-tab');
      if (onglet && onglet.dataset.page) window.showPage(onglet.dataset.page);
    });
    // Where the row scrolls sideways (a narrow or low window), a tab the keyboard reaches comes
    // whole into view, its ring too: the web view leaves a half-shown one where it is.
    pageNav.addEventListener('focusin', (e) => {
      const onglet = e.target.closest('.page-tab');
      if (!onglet) return;
      const rangee = pageNav.getBoundingClientRect();
      const boite = onglet.getBoundingClientRect();
      if (boite.left < rangee.left) pageNav.scrollLeft -= rangee.left - boite.left + MARGE_ONGLET;
      else if (boite.right > rangee.right) pageNav.scrollLeft += boite.right - rangee.right + MARGE_ONGLET;
    });
  }
  document.addEventListener('click', (e) => {
    const onglet = e.target.closest && e.target.closest('.outils-onglet[data-outils]');
    if (onglet) window.showPage(onglet.dataset.outils);
  });
  // The skip link, past the header and the navigation; F6 from anywhere to the navigation's tab,
  // and from the navigation back to the page. A dialog keeps its keys.
  const pageMontree = () => document.querySelector('.page.active');
  const lienContenu = document.getElementById('allerAuContenu');
  if (lienContenu) {
    lienContenu.addEventListener('click', (e) => {
      e.preventDefault();
      focaliserContenu(pageMontree());
    });
  }
  document.addEventListener('keydown', (e) => {
    if (e.key !== 'F6' || e.altKey || e.ctrlKey || e.metaKey || !pageNav || fenetreModaleAffichee()) return;
    e.preventDefault();
    if (pageNav.contains(document.activeElement)) {
      focaliserContenu(pageMontree());
      return;
    }
    const onglets = [...pageNav.querySelectorAll('.page-tab')].filter((o) => !o.hidden);
    const onglet = onglets.find((o) => o.getAttribute('aria-current') === 'page') ?? onglets[0];
    if (!onglet) return;
    appelerSiPresent('fermerCompteMenu', false);
    onglet.focus();
  });
  // The rows of tabs over the tool and server pages: each tab names the page it opens, each page
  // the tab of its own row; the arrows walk a row, Enter opens the page.
  for (const barre of document.querySelectorAll('.outils-nav[role="tablist"]')) {
    const ici = barre.closest('.page');
    for (const onglet of barre.querySelectorAll('.outils-onglet[data-outils]')) {
      const section = sectionDe(onglet.dataset.outils);
      if (!section) continue;
      onglet.setAttribute('aria-controls', section.id);
      if (section !== ici) continue;
      onglet.id = `onglet-${section.id}`;
      section.setAttribute('role', 'tabpanel');
      section.setAttribute('aria-labelledby', onglet.id);
    }
    ongletsAuClavier(barre);
  }
  if (pageHomeEl) {
    pageHomeEl.addEventListener('click', (e) => {
      const raccourci = e.target.closest('[data-goto]');
      if (raccourci) gotoDex(raccourci.dataset.goto);
    });
  }

  Object.assign(window, {
    EST_UN_OUTIL, EST_UN_SERVEUR, A_PORTEE_MAX, PROGRAMME_MAX, PROGRAMME_LIEUX_MONTRES, MENTIONS_UTILES,
    showPage, apresLImage, majLibellesMode, resetFilters, markActiveFilters, vueShiny, activeSet, otherSet, gotoDex,
    hachage, semeur, jourCourant, avancementDuJeu, etiquetteAvancement, remplirJaquette, renderJeux,
    compterLignees, majBlocMode, updateHome, renderHomeGens, renderAPortee, entreeParIdentifiant, ciblesDuJeu,
    jeuDuSoir, renderProgramme,
  });
})();
