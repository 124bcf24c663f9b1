// The box placement plan: where an entry goes in the storage boxes, in the
// dex's own order whatever the grid's sort, drawn into the Pokémon sheet.
// Offre : dessinerRangement, placeDansLesBoites
// Utilise : creerElement, ficheRangement, pluriel, sortEl, triChoisi (noyau) · syncSelects (menus) · iconeHtml (icones)
//   · currentTab, currentVariant, allFormsMode, scopeEntries, gameByKey (formes) · trierEntrees (dex)
//   · BOITE_TAILLE, vueBoites, basculerBoites, allerBoite, closePreview (grille)

(() => {
  'use strict';
  // état
  // The plan of the open scope, kept while its key holds: {cle, rangs: slug → rank, longueur}.
  let plan = { cle: null, rangs: new Map(), longueur: 0 };

  // calculs
  function planCourant() {
    const cle = `${currentTab}|${currentVariant}|${allFormsMode}|${scopeEntries.length}`;
    if (plan.cle !== cle) {
      const ordre = trierEntrees(scopeEntries.slice(), 'game');
      plan = { cle, rangs: new Map(ordre.map((e, i) => [e.name, i])), longueur: ordre.length };
    }
    return plan;
  }

  // {boite (0-based), place (1-based), boites}, or null outside the open scope.
  function placeDansLesBoites(entry) {
    const { rangs, longueur } = planCourant();
    if (!entry || longueur === 0 || !rangs.has(entry.name)) return null;
    const rang = rangs.get(entry.name);
    return {
      boite: Math.floor(rang / BOITE_TAILLE),
      place: (rang % BOITE_TAILLE) + 1,
      boites: Math.max(1, Math.ceil(longueur / BOITE_TAILLE)),
    };
  }

  function ordreDuDex() {
    const game = gameByKey[currentTab];
    return game ? `du Pokédex de ${String(game.tab).replace(/^\S+\s+/, '')}` : 'national';
  }

  // dessin
  function dessinerRangement(entry) {
    if (!ficheRangement) return;
    const place = placeDansLesBoites(entry);
    if (!place) {
      ficheRangement.hidden = true;
      ficheRangement.replaceChildren();
      return;
    }
    const ou = creerElement('span', 'fiche-rangement-ou');
    ou.innerHTML = iconeHtml('boite', 16);
    ou.append(`Boîte ${place.boite + 1}, case ${place.place}`);
    const quoi = creerElement('span', 'fiche-rangement-quoi',
      `rangé dans l’ordre ${ordreDuDex()}  ·  ${place.boites} ${pluriel(place.boites, 'boîte')} en tout`);
    const voir = creerElement('button', 'fiche-rangement-lien', 'Voir la boîte');
    voir.type = 'button';
    voir.addEventListener('click', () => voirLaBoite(place.boite));
    ficheRangement.replaceChildren(ou, quoi, voir);
    ficheRangement.hidden = false;
  }

  // gestes
  // The box shown is the box counted: the grid takes the plan's order (the
  // game's numbering, national in the HOME collection) before it opens it.
  function voirLaBoite(boite) {
    closePreview();
    const ordre = gameByKey[currentTab] ? 'game' : 'id';
    if (sortEl && sortEl.value !== ordre) {
      sortEl.value = ordre;
      triChoisi = true;
      if (typeof syncSelects === 'function') syncSelects();
    }
    if (!vueBoites) basculerBoites();
    allerBoite(boite);
  }

  Object.assign(window, { dessinerRangement, placeDansLesBoites });
})();
