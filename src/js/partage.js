// Comparison with another collection: another trainer's adventure or a shared collection beside
// one's own, with a badge on every card, two more values in the state filter, the bar above the grid
// and the mutual-help window, whose two columns list by name what each side can bring the other.
// Offre : amiProgression, demarrerComparaison, amiPossede, peindreTemoinComparaison, majBarreComparaison,
//   ouvrirEchanges, quitterComparaison
// Utilise : MODES_DEX (donnees) · the element registry, creerElement, enGras, enChiffres, nomAffiche, pokeosHomeUrl,
//   officialArtworkUrl, suivreChaine, fenetreModale, focusPerdu, focaliserContenu, appelerSiPresent, sansAttendre,
//   pluriel, estObjet (noyau) · scopeEntries, niveauFormes (formes) · activeSet, markActiveFilters (accueil) · renderList,
//   currentDexLabel, openPreview (grille) · syncSelects (menus) · profilCourant (compte) · trocPreparer,
//   trocChoisir (troc) · ouvrirMessagerie, messagerieDisponible (messagerie)

// The other side while a comparison runs, else null.
let amiProgression = null;

(() => {
  'use strict';
  // éléments
  const echangeBtn = document.getElementById('echangeBtn');
  const compareMessage = document.getElementById('compareMessage');
  const echangeOverlay = document.getElementById('echangeOverlay');
  const echangeFermer = document.getElementById('echangeFermer');
  const echangeEyebrow = document.getElementById('echangeEyebrow');
  const echangeNote = document.getElementById('echangeNote');
  const echangeQ = document.getElementById('echangeQ');
  const echangeTitreLui = document.getElementById('echangeTitreLui');
  const echangeTitreMoi = document.getElementById('echangeTitreMoi');
  const colonneLui = document.getElementById('echangeLui');
  const colonneMoi = document.getElementById('echangeMoi');

  // état
  const ECHANGE_MAX = 60;
  // A save comes from outside: past these sizes the rest is not read.
  const LISTE_MAX = 10000;
  const DEX_MAX = 100;
  const SEPARATEUR = ' \u00a0·\u00a0 ';
  const OPTIONS_FILTRE = [['ami-oui-moi-non', "Il l'a, pas moi"], ['moi-oui-ami-non', "Je l'ai, pas lui"]];
  const BADGES = {
    deux: 'Vous deux',
    lui: 'Lui seul',
    moi: 'Toi seul',
    aucun: 'Personne',
  };
  // What the window lists, kept whole so that typing in its search only filters.
  let listes = { moi: [], lui: [] };
  // Unreadable pieces of the remote save, said on the bar.
  let ecartes = 0;
  const entreesDesLignes = new WeakMap();

  // calculs

  // The union of every list of a remote save, whatever its dex keys: what is
  // not a list of texts is counted, never drawn.
  function lireSauvegarde(sauvegarde) {
    const caught = new Set();
    const shiny = new Set();
    let rebuts = 0;
    const verser = (valeur, dans) => {
      if (valeur === undefined || valeur === null) return;
      if (!Array.isArray(valeur)) {
        rebuts += 1;
        return;
      }
      const lus = Math.min(valeur.length, LISTE_MAX);
      rebuts += valeur.length - lus;
      for (let i = 0; i < lus; i += 1) {
        if (typeof valeur[i] === 'string') dans.add(valeur[i]);
        else rebuts += 1;
      }
    };
    if (!estObjet(sauvegarde)) return { caught, shiny, rebuts: 1 };
    verser(Array.isArray(sauvegarde.captures) ? sauvegarde.captures : sauvegarde.caught, caught);
    if (sauvegarde.captures !== undefined && !Array.isArray(sauvegarde.captures)) rebuts += 1;
    verser(sauvegarde.shiny, shiny);
    const dex = sauvegarde.dex;
    if (dex !== undefined && dex !== null && !estObjet(dex)) rebuts += 1;
    if (estObjet(dex)) {
      const cles = Object.keys(dex);
      rebuts += Math.max(0, cles.length - DEX_MAX);
      for (const cle of cles.slice(0, DEX_MAX)) {
        const seau = dex[cle];
        if (!estObjet(seau)) {
          rebuts += 1;
          continue;
        }
        verser(seau.caught, caught);
        verser(seau.shiny, shiny);
      }
    }
    return { caught, shiny, rebuts };
  }

  function ensembleAmi() {
    return shinyView ? amiProgression.shiny : amiProgression.caught;
  }

  function amiPossede(entry) {
    if (!amiProgression || !entry) return null;
    return ensembleAmi().has(entry.name);
  }

  // Mine only, his only and both, in scope order.
  function repartir(entrees) {
    const moi = activeSet();
    const lui = ensembleAmi();
    const r = { moiSeul: [], luiSeul: [], deux: 0, sien: 0 };
    for (const e of entrees) {
      const j = moi.has(e.name);
      const a = lui.has(e.name);
      if (a) r.sien += 1;
      if (j && a) r.deux += 1;
      else if (j) r.moiSeul.push(e);
      else if (a) r.luiSeul.push(e);
    }
    return r;
  }

  function modeConnu(cle) {
    return typeof cle === 'string' && typeof MODES_DEX !== 'undefined' && Object.hasOwn(MODES_DEX, cle) ? cle : null;
  }

  function niveauConnu(n) {
    const v = Number(n);
    return n !== null && n !== undefined && n !== '' && Number.isInteger(v) && v > 0 ? v : null;
  }

  // The forms menu's words for a level, without its emblem nor its count.
  function nomDuNiveau(n) {
    const option = niveauFormesEl ? [...niveauFormesEl.options].find((o) => o.value === String(n)) : null;
    if (!option) return `niveau ${n}`;
    const texte = option.dataset.libelle ?? option.textContent;
    const nom = texte.trim().split(/\s+/).slice(1).join(' ').split(':')[0].trim();
    return nom || `niveau ${n}`;
  }

  function monMode() {
    const profil = typeof profilCourant !== 'undefined' ? profilCourant : null;
    return modeConnu(profil && profil.mode);
  }

  function rechercheDe(liste, texte) {
    const q = texte.trim().toLocaleLowerCase('fr');
    return q ? liste.filter((e) => nomAffiche(e).toLocaleLowerCase('fr').includes(q)) : liste;
  }

  function avecTroc() {
    return Boolean(amiProgression && amiProgression.pseudo) && typeof trocChoisir === 'function';
  }

  // dessin
  function peindreTemoinComparaison(el, entry, tenue) {
    if (!el || !amiProgression) return;
    const sien = amiPossede(entry);
    const cle = tenue && sien ? 'deux' : sien ? 'lui' : tenue ? 'moi' : 'aucun';
    el.className = `card-compare ${cle}`;
    el.textContent = BADGES[cle];
    el.title = `${amiProgression.joueur} ${sien ? 'le possède' : "ne l'a pas"}`;
  }

  function puce(texte, titre) {
    const el = creerElement('span', 'compare-avertissement', texte);
    el.title = titre;
    return el;
  }

  function avertissements() {
    const puces = [];
    const sienMode = modeConnu(amiProgression.mode);
    const mien = monMode();
    if (sienMode && mien && sienMode !== mien) {
      puces.push(puce(`Vos deux dex ne comptent pas la même chose : ${MODES_DEX[sienMode].court} contre ${MODES_DEX[mien].court}.`,
        `${MODES_DEX[sienMode].aide}  /  ${MODES_DEX[mien].aide}`));
    }
    const sienNiveau = niveauConnu(amiProgression.niveau);
    if (sienNiveau !== null && sienNiveau !== niveauFormes) {
      puces.push(puce(
        `Vous ne comptez pas les mêmes formes : il est sur « ${nomDuNiveau(sienNiveau)} », toi sur « ${nomDuNiveau(niveauFormes)} ».`,
        'Le total affiché suit ton niveau. Mettez-vous au même pour que les deux chiffres se comparent.',
      ));
    }
    if (ecartes > 0) {
      const ignores = pluriel(ecartes, 'élément ignoré', 'éléments ignorés');
      puces.push(puce(`Sa sauvegarde est en partie illisible : ${enChiffres(ecartes)} ${ignores}.`,
        'Le reste de sa collection est compté normalement.'));
    }
    return puces;
  }

  function majBarreComparaison() {
    if (!amiProgression || !compareLabel) return;
    const entrees = Array.isArray(scopeEntries) ? scopeEntries : [];
    const r = repartir(entrees);
    compareLabel.replaceChildren(
      enGras(amiProgression.joueur), ` : ${enChiffres(r.sien)} / ${enChiffres(entrees.length)}`,
      `${SEPARATEUR}il a `, enGras(enChiffres(r.luiSeul.length)), " que tu n'as pas",
      `${SEPARATEUR}tu as `, enGras(enChiffres(r.moiSeul.length)), " qu'il n'a pas",
      SEPARATEUR, enGras(enChiffres(r.deux)), ' en commun',
      ...avertissements(),
    );
    if (compareMessage) {
      const messagerie = typeof messagerieDisponible !== 'function' || messagerieDisponible();
      compareMessage.hidden = !(amiProgression.pseudo && messagerie);
    }
  }

  function ligne(entry, cote) {
    const nom = nomAffiche(entry);
    const el = creerElement('button', 'echange-ligne');
    el.type = 'button';
    el.title = avecTroc() ? `Choisir ${nom} pour l'echange` : `Ouvrir la fiche de ${nom}`;
    const img = creerElement('img');
    img.alt = '';
    img.loading = 'lazy';
    const shiny = shinyView;
    // Without an image the line keeps its slot, so that the name stays in its column.
    suivreChaine(img, [pokeosHomeUrl(entry.id, shiny), officialArtworkUrl(entry.id, shiny)]);
    el.append(img, creerElement('span', 'echange-nom', nom),
      creerElement('span', 'echange-no', `#${String(entry.speciesId).padStart(4, '0')}`));
    entreesDesLignes.set(el, { entry, cote });
    return el;
  }

  function remplirColonne(colonne, liste, cote) {
    if (!colonne) return;
    if (liste.length === 0) {
      colonne.replaceChildren(creerElement('p', 'echange-reste', 'Rien de ce côté-là.'));
      return;
    }
    const lignes = liste.slice(0, ECHANGE_MAX).map((e) => ligne(e, cote));
    if (liste.length > ECHANGE_MAX) {
      lignes.push(creerElement('p', 'echange-reste', `et ${enChiffres(liste.length - ECHANGE_MAX)} de plus.`));
    }
    colonne.replaceChildren(...lignes);
  }

  function remplirColonnes() {
    const texte = echangeQ ? echangeQ.value : '';
    remplirColonne(colonneMoi, rechercheDe(listes.moi, texte), 'donne');
    remplirColonne(colonneLui, rechercheDe(listes.lui, texte), 'veux');
  }

  // gestes
  function ajouterOptionsFiltre() {
    if (!filterEl) return;
    const repere = filterEl.querySelector(':scope > option[value="normal-not-shiny"]');
    let apres = repere;
    for (const [valeur, texte] of OPTIONS_FILTRE) {
      let option = filterEl.querySelector(`option[value="${valeur}"]`);
      if (!option) {
        option = creerElement('option', '', texte);
        option.value = valeur;
        if (apres) apres.after(option);
        else filterEl.append(option);
      }
      apres = option;
    }
    appelerSiPresent('syncSelects');
  }

  function oterOptionsFiltre() {
    if (!filterEl) return;
    for (const [valeur] of OPTIONS_FILTRE) {
      const option = filterEl.querySelector(`option[value="${valeur}"]`);
      if (option) option.remove();
    }
    if (filterEl.value !== 'all') filterEl.value = 'all';
  }

  function demarrerComparaison(label, sauvegarde, mode, niveau, pseudo, retour) {
    const lu = lireSauvegarde(sauvegarde);
    ecartes = lu.rebuts;
    amiProgression = {
      joueur: String(label ?? ''),
      pseudo: pseudo === null || pseudo === undefined || pseudo === '' ? null : String(pseudo),
      dex: 'national',
      mode: mode ?? null,
      niveau: niveau ?? null,
      caught: lu.caught,
      shiny: lu.shiny,
      retour: typeof retour === 'function' ? retour : null,
    };
    ajouterOptionsFiltre();
    if (compareBar) compareBar.hidden = false;
    majBarreComparaison();
    appelerSiPresent('renderList', true);
  }

  function quitterComparaison() {
    const retour = amiProgression ? amiProgression.retour : null;
    amiProgression = null;
    ecartes = 0;
    listes = { moi: [], lui: [] };
    if (compareBar) compareBar.hidden = true;
    oterOptionsFiltre();
    appelerSiPresent('markActiveFilters');
    appelerSiPresent('renderList', true);
    if (retour) retour();
    // The bar went with the button pressed in it: the focus goes to the Pokédex shown.
    if (focusPerdu(document.activeElement) && compareBar && compareBar.contains(document.activeElement)) {
      focaliserContenu(document.querySelector('.page.active'));
    }
  }

  const fenetre = fenetreModale(echangeOverlay, { boutonFermer: echangeFermer });

  function ouvrirEchanges() {
    if (!amiProgression || !echangeOverlay) return;
    const r = repartir(Array.isArray(scopeEntries) ? scopeEntries : []);
    listes = { moi: r.moiSeul, lui: r.luiSeul };
    if (echangeEyebrow) echangeEyebrow.textContent = `Entraide  ·  ${shinyView ? 'forme chromatique' : 'forme normale'}`;
    if (echangeTitreMoi) echangeTitreMoi.textContent = `Tu peux lui donner  ·  ${enChiffres(r.moiSeul.length)}`;
    if (echangeTitreLui) echangeTitreLui.textContent = `${amiProgression.joueur} peut te donner  ·  ${enChiffres(r.luiSeul.length)}`;
    if (echangeNote) {
      const dex = typeof currentDexLabel === 'function' ? currentDexLabel() : 'Pokémon HOME';
      echangeNote.textContent = `Sur ${dex}. Ces listes disent qui possède quoi, pas ce qui est échangeable : un Pokémon offert par le scénario ne se donne qu'en double. ${avecTroc()
        ? 'Clique à gauche ce que tu donnes, à droite ce qu’il te donne — ou un seul des deux, pour offrir ou demander.'
        : 'Clique un nom pour ouvrir sa fiche.'}`;
    }
    if (echangeQ) echangeQ.value = '';
    remplirColonnes();
    appelerSiPresent('trocPreparer');
    fenetre.ouvrir();
  }

  function choisirLigne(e) {
    const el = e.target instanceof Element ? e.target.closest('.echange-ligne') : null;
    const choix = el ? entreesDesLignes.get(el) : null;
    if (!choix) return;
    if (avecTroc()) {
      trocChoisir(choix.cote, choix.entry, el);
      return;
    }
    fenetre.fermer();
    appelerSiPresent('openPreview', choix.entry, null);
  }

  // branchement
  if (compareQuitBtn) compareQuitBtn.addEventListener('click', () => quitterComparaison());
  if (echangeBtn) echangeBtn.addEventListener('click', () => ouvrirEchanges());
  if (compareMessage) {
    compareMessage.addEventListener('click', () => {
      if (amiProgression && amiProgression.pseudo) {
        sansAttendre(appelerSiPresent('ouvrirMessagerie', amiProgression.pseudo), 'Messages :');
      }
    });
  }
  for (const colonne of [colonneMoi, colonneLui]) if (colonne) colonne.addEventListener('click', choisirLigne);
  if (echangeQ) echangeQ.addEventListener('input', () => remplirColonnes());

  Object.assign(window, {
    demarrerComparaison, amiPossede, peindreTemoinComparaison, majBarreComparaison, ouvrirEchanges,
    quitterComparaison,
  });
})();
