// The daily challenge: one Pokémon a day drawn from the local date, the same
// on every machine, offline too; the days shown are kept in the adventure's
// save with whether they were taken up and their photo.
// Offre : defis, dessinerDefi, tirerDefi, ouvrirDefisPasses
// Utilise : allEntries, DEX_KEYS, bucketFor, listeDe, creerElement, nomAffiche, pokeosHomeUrl, officialArtworkUrl,
//   suivreChaine, fenetreModale, exigeCompte, appelerSiPresent, defiBloc, defisOverlay, defisGrille, defisNote, defisFermer, pluriel (noyau) ·
//   queueSave (serveur) · hachage, semeur, jourCourant (accueil) · sessionOuverte, nomJournal (compte) ·
//   vignettePhoto (photos)

// Challenge records {jour, pokemon, releve, image?}, oldest first; part of the adventure's save.
let defis = [];

(() => {
  'use strict';
  // état
  const DEFIS_MAX = 730;
  // Today's draw {jour, entree}, kept until the local date changes.
  let defiDuJour = null;
  const DEFI_CLE_JOUR = () => jourCourant();

  // calculs
  function tirerDefi(jour) {
    const entrees = listeDe(allEntries);
    if (entrees.length === 0) return null;
    const tirage = semeur(hachage(`defi:${jour}`));
    const especes = [...new Set(entrees.map((e) => e.speciesId))].sort((a, b) => a - b);
    const espece = especes[Math.floor(tirage() * especes.length)];
    return { jour, entree: entrees.find((e) => e.speciesId === espece) };
  }

  const dansUnDex = (slug, cote) => DEX_KEYS.some((cle) => bucketFor(cle)[cote].has(slug));

  function nomDuSlug(slug) {
    return typeof nomJournal === 'function' ? nomJournal(slug) : String(slug ?? '');
  }

  function recordsValides() {
    return listeDe(defis).filter((d) => d && typeof d === 'object');
  }

  // The day's record is created when first shown. Saved at once only with an
  // open session: a screen that only shows must never ask to sign in.
  function defiOuvrir() {
    const jour = defiDuJour.jour;
    const trouve = recordsValides().find((d) => d.jour === jour);
    if (trouve) return trouve;
    const record = { jour, pokemon: defiDuJour.entree.name, releve: false };
    defis = [...listeDe(defis), record].slice(-DEFIS_MAX);
    if (typeof sessionOuverte !== 'undefined' && sessionOuverte === true) appelerSiPresent('queueSave');
    return record;
  }

  // dessin
  function image(entree, shiny) {
    const img = creerElement('img');
    img.alt = '';
    img.loading = 'lazy';
    return suivreChaine(img, [pokeosHomeUrl(entree.id, shiny), officialArtworkUrl(entree.id, shiny)]);
  }

  function etat(slug) {
    if (!dansUnDex(slug, 'caught')) return 'Il te manque encore. Aujourd’hui, peut-être.';
    return dansUnDex(slug, 'shiny') ? 'Tu l’as, et en chromatique.' : 'Tu l’as déjà — montre-le.';
  }

  function photoDe(record, apres) {
    return typeof vignettePhoto === 'function' ? vignettePhoto(record, apres, 'defi') : null;
  }

  function dessinerDefi() {
    if (!defiBloc) return;
    const jour = DEFI_CLE_JOUR();
    if (!defiDuJour || defiDuJour.jour !== jour) defiDuJour = tirerDefi(jour);
    if (!defiDuJour || !defiDuJour.entree) {
      defiBloc.replaceChildren();
      return;
    }
    const { entree } = defiDuJour;
    const record = defiOuvrir();
    const carte = creerElement('div', record.releve ? 'defi-carte releve' : 'defi-carte');
    const sprite = creerElement('div', 'defi-sprite');
    sprite.append(image(entree, dansUnDex(entree.name, 'shiny')));
    const texte = creerElement('div', 'defi-texte');
    texte.append(creerElement('span', 'defi-nom', nomAffiche(entree)),
      creerElement('span', 'defi-jeu', 'Tiré au sort pour aujourd’hui  ·  n’importe quel jeu'),
      creerElement('span', 'defi-etat', etat(entree.name)));
    const actions = creerElement('div', 'defi-actions');
    // A photo attached is a challenge taken up.
    const photo = photoDe(record, () => {
      if (Number.isInteger(record.image)) record.releve = true;
      appelerSiPresent('queueSave');
      dessinerDefi();
    });
    if (photo) actions.append(photo);
    const relever = creerElement('button', record.releve ? 'toggle-btn' : 'toggle-btn primary',
      record.releve ? '✓ Relevé' : 'Relever');
    relever.type = 'button';
    relever.title = record.releve ? 'Clique pour revenir en arrière' : 'Sans photo, si tu préfères';
    relever.addEventListener('click', () => basculerReleve(record));
    actions.append(relever);
    carte.append(sprite, texte, actions);
    defiBloc.replaceChildren(carte);

    const tous = recordsValides();
    const releves = tous.filter((d) => d.releve === true).length;
    const passes = tous.some((d) => d.jour !== jour);
    if (releves === 0 && !passes) return;
    const compte = creerElement('p', 'defi-compte', releves === 0 ? 'Aucun défi relevé pour l’instant.'
      : `${releves} ${pluriel(releves, 'défi relevé', 'défis relevés')} en tout.`);
    if (passes) {
      const lien = creerElement('button', 'defi-lien', 'Voir les précédents');
      lien.type = 'button';
      lien.addEventListener('click', ouvrirDefisPasses);
      compte.append('  ', lien);
    }
    defiBloc.append(compte);
  }

  const fenetre = fenetreModale(defisOverlay, { boutonFermer: defisFermer });

  function tuile(record) {
    const el = creerElement('div', record.releve === true ? 'defi-passe releve' : 'defi-passe');
    const photo = photoDe(record, () => {
      appelerSiPresent('queueSave');
      ouvrirDefisPasses();
    });
    if (photo) el.append(photo);
    el.append(creerElement('span', 'defi-passe-nom', nomDuSlug(record.pokemon)),
      creerElement('span', 'defi-passe-jour', String(record.jour ?? '')));
    return el;
  }

  function ouvrirDefisPasses() {
    if (!defisOverlay) return;
    const jour = DEFI_CLE_JOUR();
    const passes = recordsValides().filter((d) => d.jour !== jour)
      .sort((a, b) => (String(a.jour) < String(b.jour) ? 1 : String(a.jour) > String(b.jour) ? -1 : 0));
    const releves = passes.filter((d) => d.releve === true).length;
    if (defisNote) {
      defisNote.textContent = passes.length === 0 ? 'Rien encore. Reviens demain.'
        : `${passes.length} ${pluriel(passes.length, 'jour gardé', 'jours gardés')}  ·  ${releves} ${pluriel(releves, 'relevé')}`;
    }
    if (defisGrille) defisGrille.replaceChildren(...passes.map(tuile));
    fenetre.ouvrir();
  }

  // gestes
  // The record shown, as the list holds it now: a save may have been loaded since.
  function basculerReleve(montre) {
    if (!exigeCompte('relever le défi du jour')) return;
    const record = recordsValides().find((d) => d.jour === montre.jour) ?? montre;
    record.releve = record.releve !== true;
    appelerSiPresent('queueSave');
    dessinerDefi();
  }

  Object.assign(window, { dessinerDefi, tirerDefi, ouvrirDefisPasses });
})();
