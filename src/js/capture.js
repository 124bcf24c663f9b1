// Capture sheets: what one's own specimen has of its own (ball, nature,
// nickname, ribbon, where it is now…), per dex and per ticked entry, kept in
// the adventure's save; opened from the Pokémon sheet in a window of its own.
// Offre : detailsCapture, seauCapture, reinitCapture, poserDetail, ouvrirCapture, majPoigneeCapture
// Utilise : caughtSet, shinySet, GAMES, creerElement, nomAffiche, exigeCompte, fenetreModale, listeDe, appelerSiPresent,
//   sansAttendre, pluriel, estObjet (noyau) · iconeHtml, boutonIcone (icones) · demanderConfirmation (confirmer) · queueSave (serveur) ·
//   currentTab (formes) · previewEntry, currentDexLabel (grille) · NATURES (combat) · majFicheActions (recherches) ·
//   banqueFermee (transferts)

// dex key → slug → sheet {field: text}; part of the adventure's save.
let detailsCapture = {};

(() => {
  'use strict';
  // éléments
  const captureOuvrir = document.getElementById('captureOuvrir');
  const captureOverlay = document.getElementById('captureOverlay');
  const captureFermer = document.getElementById('captureFermer');
  const captureSous = document.getElementById('captureSous');
  const captureEmplacement = document.getElementById('captureEmplacement');
  const captureBloc = document.getElementById('captureBloc');

  // état
  const LONGUEUR_MAX = 60;
  const GESTE = 'noter les details d’une capture';
  const BALLS = [
    'Poké Ball', 'Super Ball', 'Hyper Ball', 'Master Ball', 'Safari Ball', 'Filet Ball', 'Scuba Ball', 'Chrono Ball',
    'Répète Ball', 'Bis Ball', 'Sombre Ball', 'Faiblo Ball', 'Luxe Ball', 'Honor Ball', 'Soin Ball', 'Rapide Ball',
    'Appât Ball', 'Speed Ball', 'Copain Ball', 'Love Ball', 'Lune Ball', 'Niveau Ball', 'Piège Ball',
    'Poké Ball Ancienne', 'Ultra Ball Ancienne', 'Rêve Ball', 'Beast Ball', 'Origin Ball', 'Strange Ball', 'Fête Ball',
  ];
  const RUBANS = [
    'Ruban Effort', 'Ruban Meilleur Ami', 'Ruban Champion de Kanto', 'Ruban Champion de Hoenn',
    'Ruban Champion de Sinnoh', 'Ruban Champion d\'Unys', 'Ruban Champion de Kalos', 'Ruban Champion d\'Alola',
    'Ruban Champion de Galar', 'Ruban Champion de Paldea', 'Ruban Souvenir', 'Ruban Alpha', 'Ruban Royal',
    'Ruban National', 'Marque (Tera, Rare, etc.)',
  ];
  const natures = () => (typeof NATURES !== 'undefined' ? listeDe(NATURES).map((n) => n.nom) : []);
  const CHAMPS = [
    { cle: 'ball', label: 'Ball', menu: () => BALLS },
    { cle: 'nature', label: 'Nature', menu: natures },
    { cle: 'surnom', label: 'Surnom', max: 12, placeholder: 'Le nom que tu lui as donné' },
    { cle: 'origine', label: 'Jeu d\'origine', menu: () => GAMES.map((g) => g.title) },
    { cle: 'date', label: 'Date de capture', date: true },
    { cle: 'ruban', label: 'Ruban ou marque', menu: () => RUBANS },
    { cle: 'ot', label: 'Dresseur d\'origine', max: 12, placeholder: 'Toi, ou celui qui te l\'a échangé' },
    { cle: 'note', label: 'Note', max: 60, large: true, placeholder: 'Ce que tu veux en garder' },
  ];
  const EMPLACEMENTS = [
    { cle: 'jeu', label: 'Dans le jeu', icone: 'manette', aide: 'Il est encore sur la cartouche ou la console d\'origine.' },
    {
      cle: 'banque', label: 'Banque Pokémon', icone: 'banque',
      aide: 'Déposé dans la Banque Pokémon. Le service s\'arrête : va voir Outils → Transferts pour le temps qu\'il reste.',
    },
    { cle: 'home', label: 'Pokémon HOME', icone: 'maison', aide: 'Arrivé à destination — il ne bougera plus.' },
  ];
  const LABELS = Object.fromEntries([...CHAMPS.map((c) => [c.cle, c.label]), ['emplacement', 'Où il est']]);

  // calculs
  function seauCapture() {
    return currentTab === 'home' || currentTab === 'national' || !currentTab ? 'national' : currentTab;
  }


  // A sheet read from a save may hold anything: only its own keys, as text.
  function ficheDe(dex, slug) {
    if (!estObjet(detailsCapture) || !Object.hasOwn(detailsCapture, dex)) return {};
    const seau = detailsCapture[dex];
    if (!estObjet(seau) || !Object.hasOwn(seau, slug) || !estObjet(seau[slug])) return {};
    const fiche = {};
    for (const [cle, valeur] of Object.entries(seau[slug])) {
      if (valeur !== null && valeur !== undefined && String(valeur) !== '') fiche[cle] = String(valeur);
    }
    return fiche;
  }

  function poserDetail(dex, slug, cle, valeur) {
    if (!exigeCompte(GESTE)) return false;
    const texte = String(valeur ?? '').slice(0, LONGUEUR_MAX).trim();
    const fiche = ficheDe(dex, slug);
    if (texte) fiche[cle] = texte;
    else delete fiche[cle];
    ecrireFiche(dex, slug, fiche);
    appelerSiPresent('queueSave');
    return true;
  }

  // Empty sheets and dex keys without sheets are removed.
  function ecrireFiche(dex, slug, fiche) {
    if (!estObjet(detailsCapture)) detailsCapture = {};
    const seau = Object.hasOwn(detailsCapture, dex) && estObjet(detailsCapture[dex]) ? { ...detailsCapture[dex] } : {};
    if (Object.keys(fiche).length > 0) seau[slug] = fiche;
    else delete seau[slug];
    const suite = { ...detailsCapture };
    if (Object.keys(seau).length > 0) suite[dex] = seau;
    else delete suite[dex];
    detailsCapture = suite;
  }

  function entreeOuverte() {
    const entree = typeof previewEntry !== 'undefined' ? previewEntry : null;
    if (!entree || !(caughtSet.has(entree.name) || shinySet.has(entree.name))) return null;
    return entree;
  }

  // Until the transfers module tells otherwise, the Bank still works.
  const banqueEnSursis = () => appelerSiPresent('banqueFermee') !== true;

  const nomDuDex = () => (typeof currentDexLabel === 'function' ? currentDexLabel() : 'Pokémon HOME');

  // dessin
  const fenetre = fenetreModale(captureOverlay, { boutonFermer: captureFermer, fermerPar: () => fermerCapture() });

  function majPoigneeCapture() {
    if (!captureOuvrir) return;
    const entree = entreeOuverte();
    captureOuvrir.hidden = !entree;
    if (!entree) {
      if (fenetre.affichee()) fermerCapture();
      viderFenetre();
    } else {
      const n = Object.keys(ficheDe(seauCapture(), entree.name)).length;
      const compte = n > 0 ? `  ·  ${n} ${pluriel(n, 'champ')}` : '';
      boutonIcone(captureOuvrir, 'fiche', `Fiche de capture${compte}`);
      captureOuvrir.setAttribute('aria-expanded', fenetre.affichee() ? 'true' : 'false');
      captureOuvrir.title = 'Ball, nature, surnom, ruban… ce que cet exemplaire-là a de particulier. '
        + `Enregistré dans ${nomDuDex()}.`;
    }
    appelerSiPresent('majFicheActions');
  }

  function viderFenetre() {
    for (const el of [captureEmplacement, captureBloc]) {
      if (!el) continue;
      el.replaceChildren();
      el.hidden = true;
    }
    if (captureSous) captureSous.textContent = '';
  }

  function dessinerEmplacement(dex, slug) {
    if (!captureEmplacement) return;
    const actuel = ficheDe(dex, slug).emplacement ?? null;
    const titre = creerElement('span', 'capture-ou-titre');
    titre.innerHTML = iconeHtml('epingle', 14);
    titre.append('Où il est');
    const boutons = EMPLACEMENTS.map((lieu) => {
      const actif = lieu.cle === actuel;
      const bouton = creerElement('button', 'capture-ou-btn');
      bouton.type = 'button';
      boutonIcone(bouton, lieu.icone, lieu.label);
      bouton.title = lieu.aide;
      bouton.setAttribute('aria-pressed', actif ? 'true' : 'false');
      bouton.classList.toggle('actif', actif);
      if (actif && lieu.cle === 'banque') bouton.classList.add(banqueEnSursis() ? 'sursis' : 'bloque');
      // The active one clicked again is the only way back to "unknown".
      bouton.addEventListener('click', () => {
        if (poserDetail(dex, slug, 'emplacement', actif ? '' : lieu.cle)) apresChangement(dex, slug);
      });
      return bouton;
    });
    // Redrawn under the keyboard: the focus stays on the same button.
    const rangFocus = [...captureEmplacement.querySelectorAll('.capture-ou-btn')].indexOf(document.activeElement);
    captureEmplacement.classList.add('capture-ou');
    captureEmplacement.replaceChildren(titre, ...boutons);
    if (rangFocus >= 0) boutons[rangFocus].focus();
    captureEmplacement.hidden = false;
  }

  // A stored value the menu does not list stays as an extra option, selected.
  function menuDe(champ, valeur) {
    const select = creerElement('select', 'capture-saisie');
    const valeurs = champ.menu();
    select.append(new Option('—', ''));
    for (const v of valeurs) select.append(new Option(v, v));
    if (valeur !== undefined && !valeurs.includes(valeur)) select.append(new Option(valeur, valeur));
    select.value = valeur ?? '';
    return select;
  }

  function saisieDe(champ, valeur) {
    const champTexte = creerElement('input', 'capture-saisie');
    champTexte.type = champ.date ? 'date' : 'text';
    if (champ.max) champTexte.maxLength = champ.max;
    if (champ.placeholder) champTexte.placeholder = champ.placeholder;
    champTexte.value = valeur ?? '';
    return champTexte;
  }

  function dessinerChamps(dex, slug, entree) {
    if (!captureBloc) return;
    const fiche = ficheDe(dex, slug);
    const nom = nomAffiche(entree);
    const grille = creerElement('div', 'capture-grille');
    for (const champ of CHAMPS) {
      const bloc = creerElement('div', champ.large ? 'capture-champ large' : 'capture-champ');
      const saisie = champ.menu ? menuDe(champ, fiche[champ.cle]) : saisieDe(champ, fiche[champ.cle]);
      saisie.setAttribute('aria-label', `${champ.label} — ${nom}`);
      saisie.addEventListener('change', () => {
        if (poserDetail(dex, slug, champ.cle, saisie.value)) apresChangement(dex, slug);
        else saisie.value = ficheDe(dex, slug)[champ.cle] ?? '';
      });
      bloc.append(creerElement('span', '', champ.label), saisie);
      grille.append(bloc);
    }
    const vider = creerElement('button', 'toggle-btn capture-vider', 'Effacer la fiche');
    vider.type = 'button';
    vider.hidden = Object.keys(fiche).length === 0;
    vider.addEventListener('click', () => sansAttendre(effacerFiche(dex, slug, entree), 'Fiche de capture :'));
    captureBloc.replaceChildren(
      creerElement('p', 'capture-note', `Cet exemplaire-là, dans ${nomDuDex()}. Tout est facultatif, et rien n'entre dans les compteurs.`),
      grille, vider,
    );
    captureBloc.hidden = false;
  }

  // The fields keep their focus: only the location row and the clear button follow.
  function apresChangement(dex, slug) {
    dessinerEmplacement(dex, slug);
    const vider = captureBloc && captureBloc.querySelector('.capture-vider');
    if (vider) vider.hidden = Object.keys(ficheDe(dex, slug)).length === 0;
    majPoigneeCapture();
  }

  // The window takes the tint of the sheet it opens from.
  function prendreTeinte() {
    const source = document.querySelector('#previewOverlay .preview-card');
    const cible = captureOverlay && captureOverlay.querySelector('.capture-fenetre');
    if (!source || !cible) return;
    for (const nom of ['--teinte', '--teinte-appui', '--teinte-voile']) {
      const valeur = source.style.getPropertyValue(nom);
      if (valeur) cible.style.setProperty(nom, valeur);
      else cible.style.removeProperty(nom);
    }
  }

  // gestes
  function ouvrirCapture() {
    const entree = entreeOuverte();
    if (!entree || !captureOverlay) return;
    const dex = seauCapture();
    if (captureSous) captureSous.textContent = `${nomAffiche(entree)}  ·  ${nomDuDex()}`;
    dessinerEmplacement(dex, entree.name);
    dessinerChamps(dex, entree.name, entree);
    prendreTeinte();
    fenetre.ouvrir();
    majPoigneeCapture();
  }

  function fermerCapture() {
    fenetre.fermer();
    if (captureOuvrir) captureOuvrir.setAttribute('aria-expanded', 'false');
  }

  async function effacerFiche(dex, slug, entree) {
    if (!exigeCompte(GESTE)) return false;
    const fiche = ficheDe(dex, slug);
    const oui = await demanderConfirmation({
      eyebrow: 'Fiche de capture',
      titre: `Effacer la fiche de ${nomAffiche(entree)} ?`,
      danger: true,
      pertes: Object.entries(fiche).map(([cle, valeur]) => `${Object.hasOwn(LABELS, cle) ? LABELS[cle] : cle} : ${valeur}`),
      note: 'Le Pokémon reste coché. Seuls ces détails partent.',
      libelleAction: 'Effacer',
    });
    if (!oui) return false;
    ecrireFiche(dex, slug, {});
    appelerSiPresent('queueSave');
    if (fenetre.affichee()) {
      dessinerEmplacement(dex, slug);
      dessinerChamps(dex, slug, entree);
    }
    majPoigneeCapture();
    return true;
  }

  // Fields never show under another Pokémon's name.
  function reinitCapture() {
    fermerCapture();
    viderFenetre();
    majPoigneeCapture();
  }

  // branchement
  if (captureOuvrir) {
    captureOuvrir.addEventListener('click', () => {
      if (fenetre.affichee()) fermerCapture();
      else ouvrirCapture();
    });
  }

  Object.assign(window, { seauCapture, reinitCapture, poserDetail, ouvrirCapture, majPoigneeCapture });
})();
