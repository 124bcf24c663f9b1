// Quick filter pills of the dex page. They have no engine of their own: a
// pill writes its word into the search field, or takes it out, and the
// search does the rest.
// Offre : basculerFiltre, filtreActif, filtrePertinent, majFiltresActifs
// Utilise : searchEl, preferenceLue, preferenceEcrite (noyau) · REGIONS_DE_FORME, currentTab, gameByKey (formes)
//   · sansAccents, suivreAlias (dex)

(() => {
  'use strict';
  const CLE_OUVERTS = 'curioledger-filtres-ouverts';
  const panneau = document.getElementById('filtresRapides');
  const bascule = document.getElementById('filtresBascule');
  const pilules = new Map();

  // A word of the field leads to the test of a state or a keyword, an alias included.
  function entreeDuMot(morceau) {
    const mot = sansAccents(morceau.startsWith('#') ? morceau.slice(1) : morceau);
    return suivreAlias(ETATS_RECHERCHE, mot) || suivreAlias(MOTS_CLES_RECHERCHE, mot);
  }

  function motsDuChamp() {
    return searchEl ? searchEl.value.trim().split(/\s+/).filter(Boolean) : [];
  }

  function filtreActif(mot) {
    const cible = entreeDuMot(mot);
    return Boolean(cible) && motsDuChamp().some((m) => entreeDuMot(m) === cible);
  }

  function sansChromatiques(cle) {
    return typeof SANS_CHROMATIQUES !== 'undefined' && [...SANS_CHROMATIQUES].includes(cle);
  }

  // Off a game every pill may find something.
  function filtrePertinent(mot) {
    const game = typeof currentTab !== 'undefined' ? gameByKey[currentTab] : null;
    if (!game) return true;
    if (mot === 'mega') return Boolean(game.mega);
    if (mot === 'gigamax') return Boolean(game.gmax);
    if (REGIONS_DE_FORME.includes(mot)) return game.region === mot || game.region === '*';
    if (mot === 'shiny' || mot === 'verrouille') return !sansChromatiques(game.key);
    return true;
  }

  // Every word that leads to the pill's test goes, so that one click always
  // turns the pill off.
  function basculerFiltre(mot) {
    if (!searchEl) return;
    const cible = entreeDuMot(mot);
    if (!cible) return;
    const mots = motsDuChamp();
    const gardes = mots.filter((m) => entreeDuMot(m) !== cible);
    if (gardes.length === mots.length) gardes.push(cible.mot);
    searchEl.value = gardes.join(' ');
    searchEl.dispatchEvent(new window.Event('input', { bubbles: true }));
  }

  // A pressed pill is never hidden: a filter that acts can always be removed.
  function majFiltresActifs() {
    for (const [mot, pilule] of pilules) {
      const actif = filtreActif(mot);
      pilule.setAttribute('aria-pressed', actif ? 'true' : 'false');
      pilule.hidden = !actif && !filtrePertinent(mot);
    }
  }

  function construirePilules() {
    if (!panneau || pilules.size > 0) return;
    const familles = [[ETATS_RECHERCHE, 'filtre-chip filtre-etat'], [MOTS_CLES_RECHERCHE, 'filtre-chip']];
    for (const [table, classe] of familles) {
      for (const mot of Object.keys(table)) {
        const entree = table[mot];
        if (!entree.test) continue;
        const pilule = document.createElement('button');
        pilule.type = 'button';
        pilule.className = classe;
        pilule.dataset.mot = mot;
        pilule.title = `Revient à taper « ${mot} » dans la recherche`;
        pilule.textContent = entree.label;
        pilules.set(mot, pilule);
        panneau.append(pilule);
      }
    }
    majFiltresActifs();
  }

  function montrerPanneau(ouvert) {
    if (!panneau || !bascule) return;
    if (ouvert) construirePilules();
    panneau.hidden = !ouvert;
    bascule.setAttribute('aria-expanded', ouvert ? 'true' : 'false');
  }

  function basculerPanneau() {
    const ouvert = panneau.hidden;
    montrerPanneau(ouvert);
    preferenceEcrite(CLE_OUVERTS, ouvert ? '1' : '0');
  }


  if (panneau && bascule) {
    bascule.addEventListener('click', basculerPanneau);
    panneau.addEventListener('click', (ev) => {
      const pilule = ev.target instanceof window.Element ? ev.target.closest('.filtre-chip') : null;
      if (pilule && pilule.dataset.mot) basculerFiltre(pilule.dataset.mot);
    });
    if (preferenceLue(CLE_OUVERTS) === '1') montrerPanneau(true);
  }

  Object.assign(window, { basculerFiltre, filtreActif, filtrePertinent, majFiltresActifs });
})();
