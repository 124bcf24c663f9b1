// Goals: what the grid showed at one moment, frozen into a named list of
// slugs with its own gauge on the home page, kept in the adventure's save.
// Offre : objectifs, objectifAffiche, dessinerObjectifs, majBarreObjectif, enregistrerObjectif, ouvrirObjectif,
//   avancementObjectif, decrireFiltres
// Utilise : bucketFor, listeDe, creerElement, enGras, playerName, shinyView, currentFiltered, genFilterEl,
//   typeFilterEl, filterEl, searchEl, listEl, sansAttendre, appelerSiPresent, enChiffres (noyau) · TYPES_FR (donnees) · demanderConfirmation, demanderSaisie,
//   prevenir, prevenirErreur (confirmer) · queueSave (serveur) · currentTab, gameByKey, defilerEnHaut (formes) ·
//   resetFilters, vueShiny (accueil) · renderList (grille)

// The adventure's goals in creation order; part of its save.
let objectifs = [];
// The goal whose frozen list restricts the grid, or null.
let objectifAffiche = null;

(() => {
  'use strict';
  // éléments
  const objectifBtn = document.getElementById('objectifBtn');
  const objectifsTitre = document.getElementById('objectifsTitre');
  const objectifsBloc = document.getElementById('objectifsBloc');
  const objectifBarre = document.getElementById('objectifBarre');
  const objectifLabel = document.getElementById('objectifLabel');
  const objectifQuitter = document.getElementById('objectifQuitter');

  // état
  const OBJECTIF_MAX = 12;
  const OBJECTIF_MAX_ENTREES = 2000;
  const NOM_MIN = 2;
  const NOM_MAX = 40;
  const SEPARATEUR = ' \u00a0·\u00a0 ';

  // calculs
  function dexOuvert() {
    return typeof gameByKey !== 'undefined' && gameByKey[currentTab] ? currentTab : 'national';
  }

  function texteChoisi(menu) {
    if (!menu || menu.value === 'all') return null;
    const option = menu.selectedOptions && menu.selectedOptions[0];
    return option ? option.textContent : null;
  }

  function decrireFiltres() {
    const game = dexOuvert() === 'national' ? null : gameByKey[currentTab];
    const parts = [game ? game.tab : '🏡 Pokémon HOME'];
    if (shinyView) parts.push('✨ chromatiques');
    const gen = texteChoisi(genFilterEl);
    if (gen) parts.push(gen.replace(/\s*— .*$/s, ''));
    if (typeFilterEl && typeFilterEl.value !== 'all') {
      const nom = Object.hasOwn(TYPES_FR, typeFilterEl.value) ? TYPES_FR[typeFilterEl.value] : typeFilterEl.value;
      parts.push(`type ${nom}`);
    }
    const etat = texteChoisi(filterEl);
    if (etat) parts.push(etat.replace(/\s*\([^()]*\)\s*$/, ''));
    const recherche = searchEl ? searchEl.value.trim() : '';
    if (recherche) parts.push(`« ${recherche} »`);
    return parts.join(' · ');
  }

  function avancementObjectif(objectif) {
    const entrees = listeDe(objectif && objectif.entrees);
    const dex = objectif && typeof objectif.dex === 'string' && objectif.dex ? objectif.dex : 'national';
    const bucket = bucketFor(dex);
    const ensemble = objectif.shiny ? bucket.shiny : bucket.caught;
    return { pris: entrees.filter((slug) => ensemble.has(slug)).length, total: entrees.length };
  }

  function nomDe(objectif) {
    return String(objectif && objectif.nom !== undefined ? objectif.nom : '');
  }

  function validerNom(texte) {
    const nom = texte.trim();
    if (nom.length < NOM_MIN) return 'Deux caractères au minimum.';
    if (nom.length > NOM_MAX) return 'Quarante caractères au maximum.';
    return null;
  }

  // dessin
  function majBarreObjectif() {
    if (!objectifBarre) return;
    if (!objectifAffiche) {
      objectifBarre.hidden = true;
      if (objectifLabel) objectifLabel.replaceChildren();
      return;
    }
    const { pris, total } = avancementObjectif(objectifAffiche);
    if (objectifLabel) {
      objectifLabel.replaceChildren('🎯 ', enGras(nomDe(objectifAffiche)), SEPARATEUR, `${enChiffres(pris)} / ${enChiffres(total)}`,
        SEPARATEUR, 'la grille ne montre que cette sélection');
    }
    objectifBarre.hidden = false;
  }

  function carte(objectif) {
    const { pris, total } = avancementObjectif(objectif);
    const fini = pris >= total;
    const part = total > 0 ? pris / total : 0;
    const pourcent = Math.round(part * 100);
    const el = creerElement('div', fini ? 'objectif-carte fini' : 'objectif-carte');
    const corps = creerElement('button', 'objectif-corps');
    corps.type = 'button';
    corps.title = 'Revoir exactement cette sélection';
    corps.addEventListener('click', () => ouvrirObjectif(objectif));
    const tete = creerElement('div', 'objectif-tete');
    tete.append(creerElement('span', 'objectif-nom', `${objectif.shiny ? '✨ ' : ''}${nomDe(objectif)}`),
      creerElement('span', 'objectif-chiffre', `${enChiffres(pris)} / ${enChiffres(total)}`));
    const barre = creerElement('div', 'objectif-barre');
    const remplie = creerElement('i');
    remplie.style.width = `${pourcent}%`;
    barre.append(remplie);
    const reste = fini ? '  ·  terminé' : `  ·  il en reste ${total - pris}`;
    corps.append(tete, barre, creerElement('span', 'objectif-pied', `${pourcent} %${reste}  ·  ${String(objectif.quoi ?? '')}`));
    const oter = creerElement('button', 'objectif-oter', '✕');
    oter.type = 'button';
    oter.title = 'Retirer cet objectif';
    oter.setAttribute('aria-label', `Retirer l'objectif ${nomDe(objectif)}`);
    oter.addEventListener('click', () => sansAttendre(retirerObjectif(objectif), 'Objectifs :'));
    el.append(corps, oter);
    return el;
  }

  function dessinerObjectifs() {
    if (!objectifsBloc) return;
    const liste = listeDe(objectifs).filter((o) => o && typeof o === 'object');
    const aucun = liste.length === 0;
    objectifsBloc.hidden = aucun;
    if (objectifsTitre) objectifsTitre.hidden = aucun;
    objectifsBloc.replaceChildren(...liste.map(carte));
  }

  // gestes
  async function enregistrerObjectif() {
    if (!playerName) {
      await prevenirErreur('Aucune aventure ouverte', "Connecte-toi d'abord : un objectif appartient à une aventure.");
      return null;
    }
    if (listeDe(objectifs).length >= OBJECTIF_MAX) {
      await prevenirErreur('Douze objectifs, c\'est déjà beaucoup', 'Supprimes-en un depuis l\'accueil pour en ajouter un autre.');
      return null;
    }
    const entrees = listeDe(currentFiltered).map((e) => e.name);
    if (entrees.length === 0) {
      await prevenirErreur('Rien à enregistrer', 'La grille est vide : aucun Pokémon ne correspond à ces filtres.');
      return null;
    }
    if (entrees.length > OBJECTIF_MAX_ENTREES) {
      await prevenirErreur('Trop large pour un objectif', `${enChiffres(entrees.length)} entrées : au-delà de ${enChiffres(2000)}, ce n'est plus un `
        + 'objectif mais une seconde collection — et les Pokédex la comptent déjà mieux. Resserre les filtres.');
      return null;
    }
    const quoi = decrireFiltres();
    const shiny = Boolean(shinyView);
    const dex = dexOuvert();
    const saisi = await demanderSaisie({
      eyebrow: 'Nouvel objectif',
      titre: 'Comment l\'appelles-tu ?',
      resume: [{ cle: 'entrées retenues', valeur: entrees.length }, { cle: 'forme', valeur: shiny ? '✨' : '⬤' }],
      note: `Ce que tes filtres retiennent en ce moment : ${quoi}. L'ensemble est figé maintenant — il ne bougera plus, `
        + 'même si le relevé change.',
      libelleChamp: 'Nom de l\'objectif',
      valeur: quoi.slice(0, NOM_MAX),
      maxlength: NOM_MAX,
      valider: validerNom,
      libelleAction: 'Enregistrer',
    });
    if (saisi === null || validerNom(saisi)) return null;
    const nom = saisi.trim().slice(0, NOM_MAX);
    const maintenant = new Date();
    const objectif = { id: maintenant.getTime(), nom, quoi, dex, shiny, entrees, cree: maintenant.toISOString() };
    objectifs = [...listeDe(objectifs), objectif];
    appelerSiPresent('queueSave');
    dessinerObjectifs();
    await prevenir({
      eyebrow: 'Objectif enregistré',
      genre: 'succes',
      titre: nom,
      resume: [{ cle: 'entrées', valeur: entrees.length }],
      note: 'Il t\'attend sur l\'accueil, avec sa propre jauge. Un clic dessus rouvre exactement cette sélection.',
      libelleAction: 'Parfait',
    });
    return objectif;
  }

  // The frozen list, not the filters: what was kept is shown unchanged.
  function ouvrirObjectif(objectif) {
    if (!objectif) return;
    const dex = typeof objectif.dex === 'string' && gameByKey[objectif.dex] ? objectif.dex : 'national';
    window.showPage(dex);
    vueShiny(Boolean(objectif.shiny));
    resetFilters();
    objectifAffiche = objectif;
    majBarreObjectif();
    renderList(true);
    if (typeof defilerEnHaut === 'function') defilerEnHaut();
  }

  function quitterObjectif() {
    objectifAffiche = null;
    majBarreObjectif();
    renderList(true);
  }

  async function retirerObjectif(objectif) {
    const { pris, total } = avancementObjectif(objectif);
    const oui = await demanderConfirmation({
      eyebrow: 'Objectif',
      titre: `Retirer « ${nomDe(objectif)} » ?`,
      danger: true,
      resume: [{ cle: 'avancement', valeur: `${enChiffres(pris)} / ${enChiffres(total)}` }],
      note: 'Seul l\'objectif disparaît. Rien n\'est décoché : les Pokémon restent dans ton Pokédex.',
      libelleAction: 'Retirer',
    });
    if (!oui) return false;
    objectifs = listeDe(objectifs).filter((o) => o !== objectif);
    if (objectifAffiche === objectif) quitterObjectif();
    appelerSiPresent('queueSave');
    dessinerObjectifs();
    return true;
  }

  // branchement
  if (objectifBtn) objectifBtn.addEventListener('click', () => sansAttendre(enregistrerObjectif(), 'Objectifs :'));
  if (objectifQuitter) objectifQuitter.addEventListener('click', quitterObjectif);
  // A tick in the grid, handled before this, moves the shown goal's figure at once.
  if (listEl) {
    listEl.addEventListener('change', () => {
      if (objectifAffiche) majBarreObjectif();
    });
  }

  Object.assign(window, {
    dessinerObjectifs, majBarreObjectif, enregistrerObjectif, ouvrirObjectif, avancementObjectif, decrireFiltres,
  });
})();
