// Page start-up: theme and names language from the device, the controls of
// the dex page that belong to no other module, then `init`.
// Offre : applyTheme, initTheme, appliquerLangue, initLangue, changerLangue, setShinyView, filteredSignature,
//   direHorsLigne, prechauffer, init, THEME_KEY
// Utilise : cacheLire, cacheEcrire (cache) · the element registry, the grid's shared state, LANGUE_KEY,
//   nomAffiche, preferenceLue, preferenceEcrite, resetAllProgress, appelerCoeur, enChiffres (noyau) · loadProgress,
//   retenirQuestions (serveur) · poolHome,
//   scopeEntries (formes) · resetFilters, markActiveFilters (accueil) · construireEntrees, updateProgress (dex) ·
//   prechaufferReserves (fiche) · renderList, updatePlayerBadge, previewEntry, annoncerResultats (grille) ·
//   syncSelects (menus) · ouvrirSession, demarrerProfils (compte)

(() => {
  'use strict';
  const THEME_KEY = 'living-dex-theme';
  const TEXTE_HORS_LIGNE = 'Serveur injoignable — ta session est gardée, la synchronisation reprendra seule';
  const TEXTE_SANS_DONNEES_GRILLE = 'Connexion au PokéAPI impossible, et aucune donnée en réserve. Connecte-toi une fois : tout sera ensuite disponible hors ligne.';
  const TEXTE_SANS_DONNEES_ACCUEIL = "Connexion au PokéAPI impossible et aucune donnée en réserve. Connecte-toi une fois pour que l'application fonctionne ensuite hors ligne.";

  function applyTheme(dark) {
    document.documentElement.dataset.theme = dark ? 'dark' : 'light';
    if (!themeBtn) return;
    const nom = themeBtn.querySelector('.compte-item-nom');
    if (nom) nom.textContent = dark ? '☀️ Passer en clair' : '🌙 Passer en sombre';
    else themeBtn.textContent = dark ? '☀️' : '🌙';
    themeBtn.setAttribute('aria-pressed', dark ? 'true' : 'false');
    themeBtn.title = dark ? 'Passer en clair' : 'Passer en sombre';
  }

  function initTheme() {
    const stocke = preferenceLue(THEME_KEY);
    applyTheme(!stocke || stocke === 'dark');
  }

  function basculerTheme() {
    const dark = document.documentElement.dataset.theme !== 'dark';
    // Through the global: the appearance module wraps it after load.
    window.applyTheme(dark);
    preferenceEcrite(THEME_KEY, dark ? 'dark' : 'light');
  }

  function appliquerLangue(langue) {
    langueNoms = langue === 'en' ? 'en' : 'fr';
    if (langueChoix) langueChoix.value = langueNoms;
    if (typeof syncSelects === 'function') syncSelects();
  }

  function initLangue() {
    appliquerLangue(preferenceLue(LANGUE_KEY) || 'fr');
  }

  function changerLangue(vers) {
    appliquerLangue(vers);
    preferenceEcrite(LANGUE_KEY, langueNoms);
    if (typeof renderList === 'function') renderList(true);
    if (previewOverlay && previewOverlay.style.display === 'flex'
        && typeof previewEntry !== 'undefined' && previewEntry && previewName) {
      previewName.textContent = nomAffiche(previewEntry);
    }
  }

  function setShinyView(value) {
    if (shinyView === value) return;
    shinyView = value;
    if (shinyViewBtn) {
      shinyViewBtn.setAttribute('aria-pressed', value ? 'true' : 'false');
      shinyViewBtn.textContent = value ? 'Vue normale' : 'Vue ✨ shiny';
    }
    if (pageDexEl) pageDexEl.classList.toggle('mode-shiny', value);
    if (typeof updateProgress === 'function') updateProgress();
  }

  function filteredSignature() {
    return currentFiltered.map((e) => e.name).join('|');
  }

  // Keeps the player's place when the view does not change the list itself.
  function basculerVue() {
    const defilement = listEl ? listEl.scrollTop : 0;
    const dessinees = renderedCount;
    const signature = filteredSignature();
    setShinyView(!shinyView);
    if (typeof renderList !== 'function') return;
    renderList(true);
    if (filteredSignature() !== signature) return;
    while (renderedCount < dessinees && renderedCount < currentFiltered.length) {
      const avant = renderedCount;
      renderList(false);
      if (renderedCount === avant) break;
    }
    if (listEl) {
      const comportement = listEl.style.scrollBehavior;
      listEl.style.scrollBehavior = 'auto';
      listEl.scrollTop = defilement;
      listEl.style.scrollBehavior = comportement;
    }
  }

  function direHorsLigne() {
    if (readoutLeft) readoutLeft.textContent = TEXTE_HORS_LIGNE;
  }

  function prechauffer() {
    if (typeof prechaufferReserves === 'function') prechaufferReserves();
  }

  // `texte` is given the scope, read once: the count it tells is the grid's.
  function montrerEntrees(texte) {
    const scope = typeof poolHome === 'function' ? poolHome() : allEntries;
    if (typeof poolHome === 'function') scopeEntries = scope;
    if (readoutLeft) readoutLeft.textContent = texte(scope);
    if (typeof updateProgress === 'function') updateProgress();
    if (typeof renderList === 'function') renderList(true);
    if (typeof retenirQuestions === 'function') retenirQuestions(false);
    prechauffer();
  }

  function direSansDonnees() {
    if (listEl) listEl.replaceChildren(stateMsg);
    if (stateMsg) {
      stateMsg.hidden = false;
      stateMsg.textContent = TEXTE_SANS_DONNEES_GRILLE;
    }
    if (readoutLeft) readoutLeft.textContent = 'Erreur de connexion';
    homeSummaryEl.textContent = TEXTE_SANS_DONNEES_ACCUEIL;
    homeGensEl.replaceChildren();
    const message = document.createElement('p');
    message.className = 'state-msg';
    message.textContent = 'Indisponible hors ligne.';
    homeGensEl.append(message);
    if (typeof retenirQuestions === 'function') retenirQuestions(false);
  }

  // The state the session settled in (null: none known).
  async function ouvrirLaSession(etatDemande) {
    // Without the account module the local copy simply stays displayed.
    if (typeof ouvrirSession !== 'function') return null;
    const etat = await ouvrirSession(etatDemande);
    if (etat === 'connecte') {
      if (typeof demarrerProfils === 'function') await demarrerProfils();
    } else if (etat === 'sans-compte') {
      if (typeof resetAllProgress === 'function') resetAllProgress();
      // The local copy may be drawn already: nothing of it stays shown.
      if (allEntries.length > 0) {
        if (typeof updateProgress === 'function') updateProgress();
        if (typeof renderList === 'function') renderList(true);
      }
    }
    return etat;
  }

  // False when there is nothing to show: that failure's text is the one the readout keeps.
  async function montrerLaCollection() {
    const enReserve = cacheLire('entrees');
    if (Array.isArray(enReserve) && enReserve.length > 0) {
      allEntries = enReserve;
      montrerEntrees((scope) => `Pokémon HOME — ${enChiffres(scope.length)} entrées · réserve locale`);
      return true;
    }
    try {
      if (typeof construireEntrees !== 'function') throw new Error('construction des entrées absente');
      const entrees = await construireEntrees();
      if (!Array.isArray(entrees) || entrees.length === 0) throw new Error('aucune entrée reçue');
      allEntries = entrees;
      cacheEcrire('entrees', entrees);
      montrerEntrees(() => 'Pokémon HOME — collection complète');
      return true;
    } catch (e) {
      console.error('Construction des entrées :', e);
      direSansDonnees();
      return false;
    }
  }

  async function init() {
    if (sortEl) sortEl.value = 'name';
    triChoisi = false;
    resetFilters();
    // Asked beside the local copy's read, the session's state comes back with it rather than
    // one exchange with the core later.
    const etatDemande = typeof appelerCoeur === 'function' ? appelerCoeur('etat', {}) : undefined;
    // A question of the save waits for the first screen, so that it is asked over what it is about.
    if (typeof retenirQuestions === 'function') retenirQuestions(true);
    if (etatDemande) etatDemande.catch(() => {});
    if (typeof loadProgress === 'function') await loadProgress(etatDemande);
    // The local copy is shown at once; the session and its adventure, which wait on the service,
    // replace it when it answers (a silent service gives up only after its delay).
    const session = ouvrirLaSession(etatDemande).catch((e) => {
      console.error('Ouverture de la session :', e);
      return null;
    });
    if (typeof updatePlayerBadge === 'function') updatePlayerBadge();
    const montree = await montrerLaCollection();
    const etat = await session;
    if (typeof updatePlayerBadge === 'function') updatePlayerBadge();
    if (etat === 'hors-ligne' && montree) direHorsLigne();
  }

  // A search or a filter redraws the grid, and its count is told.
  function filtrerLaGrille() {
    if (typeof renderList !== 'function') return;
    renderList(true);
    if (typeof annoncerResultats === 'function') annoncerResultats();
  }

  // The controls of the dex page that no other module owns, then the start.
  function demarrer() {
    if (themeBtn) themeBtn.addEventListener('click', basculerTheme);
    initTheme();
    if (langueChoix) langueChoix.addEventListener('change', () => changerLangue(langueChoix.value));
    initLangue();

    if (searchEl) searchEl.addEventListener('input', filtrerLaGrille);
    if (sortEl) {
      sortEl.addEventListener('change', () => {
        triChoisi = true;
        if (typeof renderList === 'function') renderList(true);
      });
    }
    for (const menu of [filterEl, genFilterEl]) {
      if (!menu) continue;
      menu.addEventListener('change', () => {
        markActiveFilters();
        filtrerLaGrille();
      });
    }
    if (loadMoreBtn) loadMoreBtn.addEventListener('click', () => typeof renderList === 'function' && renderList(false));
    if (shinyViewBtn) shinyViewBtn.addEventListener('click', basculerVue);

    init();
    if (typeof lancerSondageAmis === 'function') lancerSondageAmis();
  }

  Object.assign(window, {
    THEME_KEY, applyTheme, initTheme, appliquerLangue, initLangue, changerLangue, setShinyView,
    filteredSignature, direHorsLigne, prechauffer, init,
  });

  demarrer();
})();
