// Chasse : le modèle des taux, les chasses de l'aventure, leur page et l'overlay.
//   Modèle des taux — tables et calculs purs, seule source des taux de la page.
//   Page de chasse — cartes, tableau, création, conclusion, clavier, pas globaux, overlay.
// Offre : tauxDeBase, estPourCeJeu, bonusVautPour, tiragesDe, tiragesDeChasse, tauxDeChasse, methodesPour, bonusPour,
//   jeuxChassables, jeuDeLAventure, probabiliteCumulee, pourcentDeChance, migrerChasse, nomDeMethode, remplirMenuJeux, remplirMenuMethodes,
//   remplirBoitesBonus, bonusCoches · nomDeChasse, deNom, dessinerChasses, dessinerTableauChasse,
//   compterAuClavier, pousserOverlay
// Utilise : GAMES (donnees) · DONNEES_EMBARQUEES (donnees-embarquees) · allEntries, allProgress, bucketFor, nomAffiche, depuisQuand, creerElement, enChiffres,
//   pokeosHomeUrl, officialArtworkUrl, suivreChaine, fenetreModale, sansAttendre, pluriel, canalDuCoeur,
//   appelerCoeur, messageErreur, texteDe, annoncer, direEtat, listeDeSuggestions (noyau) · demanderConfirmation, prevenir, prevenirErreur (confirmer) · queueSave (serveur) · gameByKey, currentTab (formes) ·
//   renderList (grille) · commenceParVoyelle (fiche) · updateProgress (dex) · syncSelects (menus) · currentPage (accueil) ·
//   invoke, exigeCompte (compte) · vignettePhoto (photos)

// Both lists belong to the open adventure and travel in its save.
let chasses = [];
let chassesFinies = [];

const SANS_CHROMATIQUES = ['rby', 'jaune'];
const TAUX_ANCIEN = ['gsc', 'cristal', 'rse', 'emeraude', 'frlg', 'dp', 'pt', 'hgss', 'bw', 'b2w2'];

const AVEC_REPRODUCTION = ['dp', 'pt', 'hgss', 'bw', 'b2w2', 'xy', 'oras', 'sm', 'usum', 'swsh', 'bdsp', 'sv'];
const AVEC_CHARME = ['b2w2', 'xy', 'oras', 'sm', 'usum', 'letsgo', 'swsh', 'bdsp', 'pla', 'sv', 'za'];

// In menu order. A row adds rolls (`tirages`) or has a rate of its own (`taux`).
const METHODES = {
  rencontre: { nom: 'Rencontres sauvages', tirages: 0, jeux: '*' },
  apparition: { nom: 'Apparition massive', tirages: 25, tiragesParJeu: { sv: 2 }, jeux: ['pla', 'sv'] },
  megapparition: { nom: 'Mégapparition', tirages: 12, jeux: ['pla'] },
  distorsion: { nom: 'Distorsion spatio-temporelle', taux: 128, jeux: ['pla'] },
  // Generation 4 rolls 4 more times for parents of two languages, later games 5.
  masuda: { nom: 'Méthode Masuda', tirages: 5, tiragesParJeu: { dp: 4, pt: 4, hgss: 4 }, jeux: AVEC_REPRODUCTION },
  reproduction: { nom: 'Reproduction ordinaire', tirages: 0, jeux: AVEC_REPRODUCTION },
  // Chains add rolls, so the Shiny Charm still counts on top of them.
  chaine: {
    nom: 'Combo Capture', tirages: 12, jeux: ['letsgo'],
    aide: 'Un combo de 31 captures ou plus de la même espèce, avec un Parfum actif.',
  },
  peche: { nom: 'Pêche à la chaîne', tirages: 40, jeux: ['xy'], aide: 'Une chaîne de 20 pêches ou plus au même endroit.' },
  fossile: {
    nom: 'Machine à fossiles', taux: 100, jeux: ['cobblemon'],
    aide: "Un Pokémon ressuscité d'un fossile. De loin la meilleure chance du mod.",
  },
  miel: {
    nom: 'Rondin badigeonné de miel', taux: 4000, jeux: ['cobblemon'],
    aide: 'Le miel appliqué sur un rondin attire, et améliore la chance.',
  },
  autre: { nom: 'Autre méthode', tirages: 0, jeux: '*' },
};

const BONUS = {
  charme: {
    nom: 'Charme Chroma', tirages: 2, tiragesParJeu: { pla: 3 }, jeux: AVEC_CHARME,
    aide: 'Obtenu en complétant le Pokédex national.',
  },
  recherche: {
    nom: 'Page de Pokédex complète', tirages: 3, jeux: ['pla'],
    aide: "Toutes les tâches de recherche de l'espèce chassée accomplies. Le niveau de recherche 10 seul n'ajoute qu'un tirage.",
  },
  // A sandwich draws wild Pokémon: it does nothing for an egg.
  sandwich: {
    nom: 'Sandwich Éclat (niveau 3)', tirages: 3, jeux: ['sv'], methodes: ['rencontre', 'apparition', 'autre'],
    aide: 'Puissance Éclat du type visé, au niveau maximum.',
  },
};

// ===================== Modèle des taux =====================

(() => {
  'use strict';

  const JEUX_SANS_CHASSE = [...SANS_CHROMATIQUES];

  // Hunts saved before methods and bonuses were separated.
  const METHODES_ANCIENNES = {
    pleine: { methode: 'rencontre', bonus: [] },
    charme: { methode: 'rencontre', bonus: ['charme'] },
    'masuda-charme': { methode: 'masuda', bonus: ['charme'] },
    sandwich: { methode: 'rencontre', bonus: ['sandwich'] },
  };

  const ligneDe = (table, cle) => (typeof cle === 'string' && Object.hasOwn(table, cle) ? table[cle] : null);
  const methodeDe = (cle) => ligneDe(METHODES, cle) ?? METHODES.autre;

  // ---- calculs ----

  function tauxDeBase(cle) {
    if (!cle || SANS_CHROMATIQUES.includes(cle)) return null;
    if (cle === 'cobblemon' || TAUX_ANCIEN.includes(cle)) return 8192;
    return 4096;
  }

  function estPourCeJeu(info, cleJeu) {
    return Boolean(info) && (info.jeux === '*' || (Array.isArray(info.jeux) && info.jeux.includes(cleJeu)));
  }

  function tiragesDe(info, cleJeu) {
    if (!info) return 0;
    if (info.tiragesParJeu && Object.hasOwn(info.tiragesParJeu, cleJeu)) return info.tiragesParJeu[cleJeu];
    return info.tirages ?? 0;
  }

  // A bonus acts in its games, on the methods it names (all by default), never on a
  // method with a rate of its own. An unknown method counts as "autre".
  function bonusVautPour(cleBonus, cleMethode, cleJeu) {
    const ligne = ligneDe(BONUS, cleBonus);
    if (!estPourCeJeu(ligne, cleJeu)) return false;
    const cle = ligneDe(METHODES, cleMethode) ? cleMethode : 'autre';
    if (METHODES[cle].taux) return false;
    return !Array.isArray(ligne.methodes) || ligne.methodes.includes(cle);
  }

  // The game's own roll, the method's, then each bonus that acts on them.
  function tiragesDeChasse(cleMethode, bonus, cleJeu) {
    let total = 1 + tiragesDe(methodeDe(cleMethode), cleJeu);
    for (const cle of Array.isArray(bonus) ? bonus : []) {
      if (bonusVautPour(cle, cleMethode, cleJeu)) total += tiragesDe(BONUS[cle], cleJeu);
    }
    return total;
  }

  function tauxDeChasse(cleMethode, cleJeu, bonus) {
    const methode = methodeDe(cleMethode);
    if (methode.taux) return methode.taux;
    const base = tauxDeBase(cleJeu);
    return base === null ? null : base / tiragesDeChasse(cleMethode, bonus, cleJeu);
  }

  function clesPour(table, cleJeu) {
    if (SANS_CHROMATIQUES.includes(cleJeu)) return [];
    return Object.keys(table).filter((cle) => estPourCeJeu(table[cle], cleJeu));
  }

  const methodesPour = (cleJeu) => clesPour(METHODES, cleJeu);
  // Without a method: every bonus of the game.
  const bonusPour = (cleJeu, cleMethode) => clesPour(BONUS, cleJeu)
    .filter((cle) => cleMethode === undefined || bonusVautPour(cle, cleMethode, cleJeu));

  function jeuxChassables() {
    return GAMES.filter((g) => !JEUX_SANS_CHASSE.includes(g.key));
  }

  // The game a new hunt or a rate is most likely about: the open tab's, else the one the open
  // adventure holds the most ticks of; null when neither says (the menu's first game then).
  function jeuDeLAventure() {
    const jeux = jeuxChassables();
    const onglet = typeof currentTab !== 'undefined' ? currentTab : null;
    if (jeux.some((g) => g.key === onglet)) return onglet;
    let meilleur = null;
    let plus = 0;
    for (const g of jeux) {
      const seau = typeof allProgress !== 'undefined' && allProgress && Object.hasOwn(allProgress, g.key) ? allProgress[g.key] : null;
      const n = seau ? (seau.caught?.size ?? 0) + (seau.shiny?.size ?? 0) : 0;
      if (n > plus) {
        meilleur = g.key;
        plus = n;
      }
    }
    return meilleur;
  }

  function probabiliteCumulee(n, taux) {
    if (!n || !taux) return 0;
    return 1 - (1 - 1 / taux) ** n;
  }

  // A chance as the figure of a percentage, at the precision asked (tenths below 10 %
  // when `dixiemes`), but never "100": no count of encounters makes a shiny certain, so
  // more digits are shown, then "> 99,99". Past no encounter it is never "0" either.
  function pourcentDeChance(p, dixiemes = false) {
    const x = p * 100;
    if (!(x > 0)) return '0';
    const virgule = (texte) => texte.replace('.', ',');
    const decimales = dixiemes && x < 10 ? 1 : 0;
    if (Number(x.toFixed(decimales)) === 0) return `< ${virgule((10 ** -decimales).toFixed(decimales))}`;
    for (let d = decimales; d <= 2; d += 1) {
      if (Number(x.toFixed(d)) < 100) return virgule(x.toFixed(d));
    }
    return '> 99,99';
  }

  function migrerChasse(c) {
    if (!c || typeof c !== 'object') return c;
    const ancienne = ligneDe(METHODES_ANCIENNES, c.methode);
    if (ancienne) {
      c.methode = ancienne.methode;
      c.bonus = [...ancienne.bonus];
    }
    if (!Array.isArray(c.bonus)) c.bonus = [];
    return c;
  }

  // A key the table does not know is shown as it was saved.
  function nomDeMethode(cle) {
    const ligne = ligneDe(METHODES, cle);
    return ligne ? ligne.nom : String(cle ?? '');
  }

  // ---- dessin : the menus and boxes that the hunt dialog and the calculator share ----

  function remplirMenuJeux(menu) {
    menu.replaceChildren(...jeuxChassables().map((g) => {
      const option = creerElement('option', '', g.tab);
      option.value = g.key;
      return option;
    }));
  }

  // Keeps the previous method when the game offers it; false when the game has none.
  function remplirMenuMethodes(menu, cleJeu) {
    const avant = menu.value;
    const cles = methodesPour(cleJeu);
    if (cles.length === 0) {
      const aucune = creerElement('option', '', 'Aucune — pas de chromatiques dans ce jeu');
      aucune.value = '';
      aucune.disabled = true;
      menu.replaceChildren(aucune);
      return false;
    }
    menu.replaceChildren(...cles.map((cle) => {
      const option = creerElement('option', '', METHODES[cle].nom);
      option.value = cle;
      if (METHODES[cle].aide) option.title = METHODES[cle].aide;
      return option;
    }));
    menu.value = cles.includes(avant) ? avant : cles[0];
    return true;
  }

  // A box stays ticked only when it was and the game and method still have it.
  function remplirBoitesBonus(boites, bloc, cleJeu, cleMethode) {
    const avant = new Set(bonusCoches(boites));
    const cles = bonusPour(cleJeu, cleMethode);
    boites.replaceChildren(...cles.map((cle) => {
      const ligne = BONUS[cle];
      const n = tiragesDe(ligne, cleJeu);
      const caseEl = creerElement('label', 'chasse-bonus-case');
      if (ligne.aide) caseEl.title = ligne.aide;
      const boite = creerElement('input');
      boite.type = 'checkbox';
      boite.value = cle;
      boite.checked = avant.has(cle);
      caseEl.append(boite, creerElement('span', 'chasse-bonus-nom', ligne.nom),
        creerElement('span', 'chasse-bonus-gain', `+${n} ${pluriel(n, 'tirage')}`));
      return caseEl;
    }));
    bloc.hidden = cles.length === 0;
  }

  function bonusCoches(boites) {
    return [...boites.querySelectorAll('input[type=checkbox]')].filter((b) => b.checked).map((b) => b.value);
  }

  Object.assign(window, {
    tauxDeBase, estPourCeJeu, bonusVautPour, tiragesDe, tiragesDeChasse, tauxDeChasse, methodesPour, bonusPour, jeuxChassables,
    probabiliteCumulee, pourcentDeChance, migrerChasse, nomDeMethode, remplirMenuJeux, remplirMenuMethodes, remplirBoitesBonus,
    bonusCoches, jeuDeLAventure,
  });
})();

// ===================== Page de chasse =====================

(() => {
  'use strict';

  const TABLEAU_MIN_POUR_CHANCE = 3;
  const TABLEAU_LIGNES = 8;
  const SUGGESTIONS_MAX = 8;

  // ---- éléments ----

  const resumeEl = document.getElementById('chasseResume');
  const clavierEl = document.getElementById('chasseClavier');
  const listeEl = document.getElementById('chasseListe');
  const tableauTitre = document.getElementById('tableauTitre');
  const tableauEl = document.getElementById('chasseTableau');
  const nouvelleBtn = document.getElementById('chasseNouvelle');
  const overlayBtn = document.getElementById('overlayBtn');
  const overlayEtat = document.getElementById('overlayEtat');
  const fenetre = document.getElementById('chasseOverlay');
  const rechercheEl = document.getElementById('chasseRecherche');
  const suggestionsEl = document.getElementById('chasseSuggestions');
  const suggestions = rechercheEl && suggestionsEl ? listeDeSuggestions(rechercheEl, suggestionsEl) : null;
  const choisiEl = document.getElementById('chasseChoisi');
  const jeuEl = document.getElementById('chasseJeu');
  const methodeEl = document.getElementById('chasseMethode');
  const blocBonusEl = document.getElementById('chasseBlocBonus');
  const bonusEl = document.getElementById('chasseBonus');
  const tauxEl = document.getElementById('chasseTaux');
  const erreurEl = document.getElementById('chasseErreur');
  const annulerBtn = document.getElementById('chasseAnnuler');
  const validerBtn = document.getElementById('chasseValider');
  const fenetreCreation = fenetreModale(fenetre, { boutonFermer: annulerBtn, focus: rechercheEl });

  // ---- état ----

  let chasseActive = null;
  let chasseSelection = null;
  let overlayAdresse = '';
  let raccourcisGlobaux = false;
  // The hunt each drawn card stands for.
  let carteDe = new WeakMap();

  // ---- calculs ----

  const sauver = () => typeof queueSave === 'function' && queueSave();

  // Records that are not objects stay in the save untouched but are never drawn.
  const fiches = () => (Array.isArray(chasses) ? chasses : []).filter((c) => c && typeof c === 'object');
  const finies = () => (Array.isArray(chassesFinies) ? chassesFinies : []).filter((c) => c && typeof c === 'object');

  function jeuDe(cle) {
    if (typeof gameByKey !== 'undefined') return gameByKey[cle] ?? null;
    return GAMES.find((g) => g.key === cle) ?? null;
  }
  const etiquetteJeu = (cle) => jeuDe(cle)?.tab ?? '🏡 Pokémon HOME';
  const titreJeu = (cle) => jeuDe(cle)?.title ?? 'Pokémon HOME';

  function entreeDe(slug) {
    const entrees = typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : [];
    return entrees.find((e) => e.name === slug) ?? null;
  }

  // Before the entries are read (a question at start), the embedded reserve still names it in French.
  function nomDeChasse(c) {
    const reserve = typeof DONNEES_EMBARQUEES !== 'undefined' && Array.isArray(DONNEES_EMBARQUEES?.entrees)
      ? DONNEES_EMBARQUEES.entrees : [];
    const entree = entreeDe(c?.pokemon) ?? reserve.find((e) => e.name === c?.pokemon);
    return entree ? nomAffiche(entree) : String(c?.pokemon ?? '');
  }

  // "de Magicarpe", "d’Évoli": the preposition before a name, elided as the sheet elides it.
  function deNom(nom) {
    return typeof commenceParVoyelle === 'function' && commenceParVoyelle(nom) ? `d’${nom}` : `de ${nom}`;
  }

  const compteDe = (c) => Math.max(0, Number(c.compteur) || 0);
  const tauxDe = (c) => tauxDeChasse(c.methode, c.dex, c.bonus);

  // Game, method, the valid ticked bonuses, the rate; the card adds the start.
  function metaDeChasse(c) {
    let meta = `${etiquetteJeu(c.dex)}  ·  ${nomDeMethode(c.methode)}`;
    const bonus = (Array.isArray(c.bonus) ? c.bonus : [])
      .filter((cle) => bonusVautPour(cle, c.methode, c.dex))
      .map((cle) => BONUS[cle].nom);
    if (bonus.length > 0) meta += `  +  ${bonus.join(' + ')}`;
    const taux = tauxDe(c);
    if (taux) meta += `  ·  1/${Math.round(taux)}`;
    return meta;
  }

  const cible = () => {
    const liste = fiches();
    return liste.includes(chasseActive) ? chasseActive : liste[0] ?? null;
  };

  // Spent encounters against expected ones: a hunt's mean length is its rate.
  function chanceDuTableau(liste) {
    const notees = liste.filter((c) => Number(c.taux) > 0);
    const sommeTaux = notees.reduce((s, c) => s + Number(c.taux), 0);
    if (notees.length < TABLEAU_MIN_POUR_CHANCE || !(sommeTaux > 0)) return null;
    const somme = notees.reduce((s, c) => s + compteDe(c), 0);
    return { ratio: somme / sommeTaux, nombre: notees.length };
  }

  // ---- dessin ----

  const element = creerElement;

  function rendu(entree, classe) {
    const boite = element('div', classe);
    if (!entree) return boite;
    const img = element('img');
    img.alt = '';
    img.loading = 'lazy';
    img.decoding = 'async';
    suivreChaine(img, [pokeosHomeUrl(entree.id, true), officialArtworkUrl(entree.id, true)]);
    boite.append(img);
    return boite;
  }

  function bouton(classe, texte, geste, titre) {
    const b = element('button', classe, texte);
    b.type = 'button';
    b.dataset.geste = geste;
    if (titre) b.title = titre;
    return b;
  }

  function carte(c, visee) {
    const nom = nomDeChasse(c);
    const compte = compteDe(c);
    const p = probabiliteCumulee(compte, tauxDe(c));
    const el = element('div', visee ? 'chasse-carte visee' : 'chasse-carte');
    carteDe.set(el, c);

    const infos = element('div', 'chasse-infos');
    let meta = metaDeChasse(c);
    if (c.debut) meta += `  ·  commencée ${depuisQuand(c.debut)}`;
    const barre = element('div', 'chasse-barre');
    const remplissage = element('i');
    remplissage.style.width = `${Math.min(100, p * 100)}%`;
    barre.append(remplissage);
    const cote = element('div', 'chasse-cote', `${pourcentDeChance(p)} % des dresseurs l'auraient déjà trouvé`);
    cote.title = `Probabilité d'avoir eu au moins un chromatique en ${enChiffres(compte)} ${pluriel(compte, 'rencontre')}. `
      + 'Chaque rencontre reste indépendante : le compteur ne te rapproche de rien.';
    infos.append(element('div', 'chasse-nom', nom), element('div', 'chasse-meta', meta), barre, cote);

    // Each card's counter and steps say whose they are: a screen reader reaches them one by one.
    const compteur = element('div', 'chasse-compteur');
    compteur.setAttribute('role', 'group');
    compteur.setAttribute('aria-label', `Compteur ${deNom(nom)}`);
    const boutons = element('div', 'chasse-boutons');
    const pas = [bouton('chasse-bouton principal', '+1', '+1'), bouton('chasse-bouton', '+10', '+10'), bouton('chasse-bouton', '−1', '-1')];
    for (const b of pas) b.setAttribute('aria-label', `${b.textContent} pour ${nom}`);
    boutons.append(...pas);
    compteur.append(element('div', 'chasse-valeur', String(compte)), boutons);

    const actions = element('div', 'chasse-actions');
    actions.append(
      bouton('toggle-btn primary', '✨ Trouvé !', 'trouve', 'Coche le chromatique dans le Pokédex du jeu et clôt la chasse'),
      bouton('toggle-btn', 'Abandonner', 'abandon'),
    );
    el.append(rendu(entreeDe(c.pokemon), 'chasse-sprite'), infos, compteur, actions);
    return el;
  }

  function dessinerClavier(visee, nombre) {
    clavierEl.hidden = !visee;
    if (!visee) {
      clavierEl.replaceChildren();
      return;
    }
    const b = (t) => element('b', '', t);
    clavierEl.replaceChildren(b('Espace'), ' +1  ·  ', b('Retour arrière'), ' −1  ·  ', b('Entrée'),
      ' trouvé  —  sur ', b(nomDeChasse(visee)));
    if (raccourcisGlobaux) {
      clavierEl.append(element('br'), b('Ctrl+Alt+↑'), ' et ', b('Ctrl+Alt+↓'),
        ' comptent même fenêtre en arrière-plan, pendant que tu joues.');
    }
    if (nombre > 1) clavierEl.append('  ', element('i', '', '(clique une autre carte pour la viser)'));
  }

  // The focused control of a card, to be given back once the card is redrawn.
  function focusDesCartes() {
    const actif = document.activeElement;
    if (!actif || !listeEl.contains(actif)) return null;
    const c = carteDe.get(actif.closest('.chasse-carte'));
    return c ? { c, geste: actif.dataset.geste } : null;
  }

  function rendreFocus(garde) {
    if (!garde) return;
    for (const el of listeEl.children) {
      if (carteDe.get(el) !== garde.c) continue;
      const cible_ = el.querySelector(`[data-geste="${garde.geste}"]`);
      if (cible_) cible_.focus();
    }
  }

  function dessinerChasses() {
    if (!listeEl) return;
    const liste = fiches();
    const visee = cible();
    const total = liste.reduce((s, c) => s + compteDe(c), 0);
    if (resumeEl) {
      resumeEl.textContent = liste.length === 0 ? ''
        : `${liste.length} ${pluriel(liste.length, 'chasse en cours', 'chasses en cours')}  ·  `
          + `${enChiffres(total)} ${pluriel(total, 'rencontre')} au total`;
    }
    const garde = focusDesCartes();
    carteDe = new WeakMap();
    if (liste.length === 0) {
      listeEl.replaceChildren(element('p', 'state-msg', 'Aucune chasse en cours. Clique sur « Créer une chasse » pour en '
        + "commencer une — le compteur te suivra d'un ordinateur à l'autre."));
    } else {
      listeEl.replaceChildren(...liste.map((c) => carte(c, liste.length > 1 && c === visee)));
      rendreFocus(garde);
    }
    if (clavierEl) dessinerClavier(visee, liste.length);
    dessinerTableauChasse();
    pousserOverlay();
  }

  function chiffre(valeur, label, titre, classe) {
    const el = element('div', classe ? `tableau-chiffre ${classe}` : 'tableau-chiffre');
    if (titre) el.title = titre;
    el.append(element('span', 'tableau-valeur', valeur), element('span', 'tableau-label', label));
    return el;
  }

  function ligneDuTableau(c) {
    const ligne = element('div', 'tableau-ligne');
    let meta = `${etiquetteJeu(c.dex)}  ·  ${nomDeMethode(c.methode)}`;
    if (Number(c.taux) > 0) meta += `  ·  1/${Math.round(Number(c.taux))}`;
    const rencontres = element('span', 'tableau-rencontres', enChiffres(compteDe(c)));
    rencontres.title = c.fin ? `Trouvé ${depuisQuand(c.fin)}` : '';
    ligne.append(rendu(entreeDe(c.pokemon), 'tableau-sprite'), element('span', 'tableau-nom', nomDeChasse(c)),
      element('span', 'tableau-meta', meta), rencontres);
    if (typeof vignettePhoto === 'function') ligne.append(vignettePhoto(c, dessinerTableauChasse, 'chasse'));
    return ligne;
  }

  function dessinerTableauChasse() {
    if (!tableauEl) return;
    const liste = finies();
    const vide = liste.length === 0;
    tableauEl.hidden = vide;
    if (tableauTitre) tableauTitre.hidden = vide;
    if (vide) {
      tableauEl.replaceChildren();
      return;
    }
    // Ties keep the earliest record.
    let longue = liste[0];
    let courte = liste[0];
    for (const c of liste) {
      if (compteDe(c) > compteDe(longue)) longue = c;
      if (compteDe(c) < compteDe(courte)) courte = c;
    }
    const chiffres = element('div', 'tableau-chiffres');
    chiffres.append(
      chiffre(enChiffres(liste.length), pluriel(liste.length, 'chromatique trouvé', 'chromatiques trouvés')),
      chiffre(enChiffres(liste.reduce((s, c) => s + compteDe(c), 0)), 'rencontres en tout'),
      chiffre(enChiffres(compteDe(longue)), 'la plus longue', nomDeChasse(longue)),
    );
    if (liste.length >= 2) chiffres.append(chiffre(enChiffres(compteDe(courte)), 'la plus courte', nomDeChasse(courte)));
    const chance = chanceDuTableau(liste);
    if (chance) {
      const chanceux = chance.ratio < 1;
      chiffres.append(chiffre(`×${chance.ratio.toFixed(2).replace('.', ',')}`,
        chanceux ? 'de la moyenne — chanceux' : 'de la moyenne',
        'La somme de tes rencontres, divisée par la somme des taux. Une chasse demande en moyenne autant de '
          + 'rencontres que son taux : sous 1, tu as mis moins que la moyenne. '
          + `Calculé sur ${enChiffres(chance.nombre)} chasses.`,
        chanceux ? 'chanceux' : 'malchanceux'));
    }
    const lignes = element('div', 'tableau-liste');
    lignes.append(...liste.slice(-TABLEAU_LIGNES).reverse().map(ligneDuTableau));
    tableauEl.replaceChildren(chiffres, lignes);
    if (liste.length > TABLEAU_LIGNES) {
      tableauEl.append(element('p', 'chasse-resume', `et ${liste.length - TABLEAU_LIGNES} de plus, plus anciennes.`));
    }
  }

  // ---- gestes ----

  function changerCompte(c, pas) {
    c.compteur = Math.max(0, compteDe(c) + pas);
    dessinerChasses();
    annoncer(texteCompteur(c));
    sauver();
  }

  // What a screen reader hears at each step, the shortcuts' steps from another window included.
  function texteCompteur(c) {
    const n = compteDe(c);
    return `${nomDeChasse(c)} : ${enChiffres(n)} ${pluriel(n, 'rencontre')}.`;
  }

  function compterAuClavier(pas) {
    const c = cible();
    if (!c) return;
    chasseActive = c;
    changerCompte(c, pas);
  }

  function conclureChasse(c) {
    const entree = entreeDe(c.pokemon);
    if (!entree) {
      prevenirErreur('Ce Pokémon est introuvable', "Il n'apparaît pas dans la liste des espèces. La chasse reste ouverte.");
      return;
    }
    const seau = bucketFor(c.dex || 'national');
    seau.shiny.add(c.pokemon);
    seau.caught.add(c.pokemon);
    const taux = tauxDe(c);
    chassesFinies.push({
      pokemon: c.pokemon,
      dex: c.dex,
      methode: c.methode,
      bonus: Array.isArray(c.bonus) ? [...c.bonus] : [],
      compteur: compteDe(c),
      taux: taux ?? 0,
      debut: c.debut ?? null,
      fin: new Date().toISOString(),
    });
    chasses = chasses.filter((h) => h !== c);
    dessinerChasses();
    if (typeof updateProgress === 'function') updateProgress();
    if (typeof renderList === 'function') renderList(true);
    sauver();
    prevenir({
      eyebrow: 'Chasse terminée',
      genre: 'succes',
      titre: `✨ ${nomAffiche(entree)} est à toi`,
      resume: [{ valeur: enChiffres(compteDe(c)), cle: 'rencontres' }, { valeur: '🎮', cle: titreJeu(c.dex) }],
      note: 'Il est coché en chromatique et en forme normale — un chromatique attrapé est aussi un Pokémon possédé.',
      libelleAction: 'Parfait',
    });
  }

  async function abandonnerChasse(c) {
    const compte = compteDe(c);
    const nom = nomDeChasse(c);
    const ok = await demanderConfirmation({
      eyebrow: 'Chasse en cours',
      titre: `Abandonner la chasse de ${nom} ?`,
      danger: true,
      resume: [{ valeur: enChiffres(compte), cle: 'rencontres' }, { valeur: '🎮', cle: titreJeu(c.dex) }],
      pertes: ['Le compteur de rencontres', 'La méthode et les bonus enregistrés'],
      note: compte === 0 ? "Cette chasse n'a pas encore commencé : il n'y a rien à perdre."
        : 'Le compteur repart de zéro. Rien ne permet de le retrouver.',
      libelleAction: 'Abandonner la chasse',
      motAEcrire: compte >= 500 ? nom : undefined,
    });
    if (!ok || !chasses.includes(c)) return;
    chasses = chasses.filter((h) => h !== c);
    dessinerChasses();
    sauver();
  }

  // ---- the creation dialog ----

  function ecrireErreur(texte) {
    direEtat(erreurEl, texte, 'erreur');
    erreurEl.hidden = texte === '';
  }

  function majTaux() {
    const jeu = jeuEl.value;
    const methode = methodeEl.value;
    const taux = methode ? tauxDeChasse(methode, jeu, bonusCoches(bonusEl)) : null;
    if (!taux) {
      tauxEl.textContent = '';
      return;
    }
    let ligne = `Taux estimé : 1/${Math.round(taux)}`;
    if (METHODES[methode]?.taux) ligne += "  —  cette méthode a sa propre règle, les bonus ne s'y ajoutent pas.";
    else {
      const n = tiragesDeChasse(methode, bonusCoches(bonusEl), jeu);
      ligne += `  —  ${n} ${pluriel(n, 'tirage')} sur 1/${tauxDeBase(jeu)}`;
    }
    if (jeu === 'cobblemon') ligne += "  —  valeurs d'origine du mod ; un serveur peut les régler autrement.";
    tauxEl.textContent = ligne;
  }

  function majMethodes() {
    const possible = remplirMenuMethodes(methodeEl, jeuEl.value);
    validerBtn.disabled = !possible;
    if (possible) ecrireErreur('');
    majBonus();
    if (typeof syncSelects === 'function') syncSelects();
  }

  function majBonus() {
    remplirBoitesBonus(bonusEl, blocBonusEl, jeuEl.value, methodeEl.value);
    majTaux();
  }

  function montrerChoix() {
    const choisi = chasseSelection;
    choisiEl.hidden = !choisi;
    rechercheEl.hidden = Boolean(choisi);
    if (!choisi) {
      choisiEl.replaceChildren();
      return;
    }
    const changer = element('button', 'chasse-changer', 'changer');
    changer.type = 'button';
    changer.addEventListener('click', () => {
      chasseSelection = null;
      montrerChoix();
      rechercheEl.focus();
    });
    choisiEl.replaceChildren(rendu(choisi, ''), element('span', 'chasse-choisi-nom', nomAffiche(choisi)), changer);
  }

  function choisir(entree) {
    chasseSelection = entree;
    rechercheEl.value = '';
    suggestions.fermer();
    ecrireErreur('');
    montrerChoix();
    jeuEl.focus();
  }

  function suggerer() {
    const q = rechercheEl.value.trim().toLowerCase();
    const entrees = typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : [];
    const trouvees = q.length < 2 ? []
      : entrees.filter((e) => nomAffiche(e).toLowerCase().includes(q)).slice(0, SUGGESTIONS_MAX);
    suggestions.montrer(trouvees.map((e) => {
      const b = element('button', '', nomAffiche(e));
      b.type = 'button';
      b.addEventListener('click', () => choisir(e));
      return b;
    }));
  }

  function ouvrirCreation() {
    chasseSelection = null;
    rechercheEl.value = '';
    suggestions.fermer();
    ecrireErreur('');
    montrerChoix();
    const jeu = jeuDeLAventure();
    jeuEl.selectedIndex = 0;
    if (jeu) jeuEl.value = jeu;
    majMethodes();
    fenetreCreation.ouvrir();
  }

  function commencer() {
    if (!chasseSelection) {
      ecrireErreur('Choisis d\'abord un Pokémon.');
      rechercheEl.focus();
      return;
    }
    const jeu = jeuEl.value;
    if (methodesPour(jeu).length === 0) {
      ecrireErreur('Ce jeu ne contient pas de Pokémon chromatiques.');
      return;
    }
    const slug = chasseSelection.name;
    if (fiches().some((c) => c.pokemon === slug && c.dex === jeu)) {
      ecrireErreur('Une chasse est déjà en cours pour ce Pokémon dans ce jeu.');
      return;
    }
    if (typeof exigeCompte === 'function' && !exigeCompte('commencer une chasse')) return;
    chasses = [{
      pokemon: slug, dex: jeu, methode: methodeEl.value, bonus: bonusCoches(bonusEl), compteur: 0,
      debut: new Date().toISOString(),
    }, ...chasses];
    fenetreCreation.fermer();
    dessinerChasses();
    sauver();
  }

  // ---- the overlay for streaming software ----

  function majBoutonOverlay() {
    if (!overlayBtn) return;
    overlayBtn.hidden = !canalDuCoeur();
    const enMarche = overlayAdresse !== '';
    overlayBtn.textContent = enMarche ? "📺 Arrêter l'overlay" : '📺 Overlay OBS';
    overlayBtn.setAttribute('aria-pressed', enMarche ? 'true' : 'false');
    if (overlayEtat) overlayEtat.textContent = enMarche ? `Source navigateur dans OBS : ${overlayAdresse}` : '';
  }

  function pousserOverlay() {
    if (!overlayAdresse || !canalDuCoeur()) return;
    const c = cible();
    let etat = { actif: false };
    if (c) {
      const entree = entreeDe(c.pokemon);
      const taux = tauxDe(c);
      etat = {
        actif: true,
        nom: nomDeChasse(c),
        sprite: entree ? pokeosHomeUrl(entree.id, true) : '',
        // The window's own chain: the overlay tries each and hides the image after the last.
        sprites: entree ? [pokeosHomeUrl(entree.id, true), officialArtworkUrl(entree.id, true)] : [],
        compteur: compteDe(c),
        meta: metaDeChasse(c),
        chance: probabiliteCumulee(compteDe(c), taux),
      };
    }
    appelerCoeur('overlay_etat', { etat }).catch(() => {});
  }

  async function copier(texte) {
    try {
      await navigator.clipboard.writeText(texte);
      return true;
    } catch {
      return false;
    }
  }

  async function basculerOverlay() {
    occuper(overlayBtn);
    try {
      if (overlayAdresse) {
        await appelerCoeur('overlay_arreter', {});
        overlayAdresse = '';
        majBoutonOverlay();
        return;
      }
      const adresse = await appelerCoeur('overlay_demarrer', {});
      overlayAdresse = texteDe(adresse);
      majBoutonOverlay();
      pousserOverlay();
      const copie = await copier(overlayAdresse);
      prevenir({
        eyebrow: 'Overlay OBS',
        genre: 'succes',
        titre: "L'overlay est en ligne",
        resume: [{ valeur: overlayAdresse, cle: 'adresse' }],
        note: `${copie ? 'Elle est déjà dans ton presse-papiers. ' : ''}Dans OBS : Sources → + → Navigateur, colle cette `
          + 'adresse, et coche « Rafraîchir le navigateur quand la scène devient active ». Le fond est transparent, '
          + "il n'y a rien à découper. Elle n'écoute que sur cette machine, et s'éteint quand tu fermes HatcheryDen.",
        libelleAction: 'Compris',
      });
    } catch (e) {
      overlayAdresse = '';
      majBoutonOverlay();
      prevenirErreur("L'overlay n'a pas pu démarrer", messageErreur(e));
    } finally {
      occuper(overlayBtn, false);
    }
  }

  // ---- branchement ----

  const dansUnChamp = (el) => Boolean(el) && (el.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(el.tagName));
  // Enter and Space belong to a focused button: after a click on "+1", Enter must not end the hunt.
  const surUnBouton = (el) => Boolean(el) && Boolean(el.closest && el.closest('button, a[href], [role=button], summary'));

  function auClavier(e) {
    if (typeof currentPage === 'undefined' || currentPage !== 'chasse') return;
    if (e.ctrlKey || e.altKey || e.metaKey || dansUnChamp(document.activeElement) || fenetreModaleAffichee()) return;
    const c = cible();
    if (!c) return;
    const espace = e.key === ' ' || e.code === 'Space';
    if ((espace || e.key === 'Enter') && surUnBouton(document.activeElement)) return;
    if (espace) compterAuClavier(1);
    else if (e.key === 'Backspace') compterAuClavier(-1);
    else if (e.key === 'Enter') conclureChasse(c);
    else return;
    e.preventDefault();
  }

  function surLaListe(e) {
    const carteEl = e.target.closest('.chasse-carte');
    const c = carteEl ? carteDe.get(carteEl) : null;
    if (!c || !chasses.includes(c)) return;
    const b = e.target.closest('button');
    if (!b) {
      if (chasseActive !== c) {
        chasseActive = c;
        dessinerChasses();
      }
      return;
    }
    const geste = b.dataset.geste;
    if (geste === 'trouve') conclureChasse(c);
    else if (geste === 'abandon') sansAttendre(abandonnerChasse(c));
    else if (geste) changerCompte(c, Number(geste));
  }

  function ecouterPasGlobaux() {
    const evenements = window.__HATCHERYDEN__?.event;
    if (!canalDuCoeur() || !evenements || typeof evenements.listen !== 'function') return;
    const echec = (e) => console.error('Raccourcis globaux indisponibles :', e);
    try {
      Promise.resolve(evenements.listen('chasse-pas', (ev) => {
        const pas = Number(ev?.payload);
        if (pas && !Number.isNaN(pas)) compterAuClavier(pas);
      })).then(() => {
        raccourcisGlobaux = true;
        dessinerChasses();
      }, echec);
    } catch (e) {
      echec(e);
    }
  }

  // Once every script is in: `invoke` comes with the account module, after this one.
  function apresChargement() {
    majBoutonOverlay();
    if (typeof invoke !== 'function') return;
    invoke('overlay_adresse', {})
      .then((a) => {
        overlayAdresse = texteDe(a);
      }, () => {})
      .then(() => {
        majBoutonOverlay();
        pousserOverlay();
      });
  }

  const complet = [listeEl, fenetre, rechercheEl, suggestionsEl, choisiEl, jeuEl, methodeEl, blocBonusEl, bonusEl,
    tauxEl, erreurEl, annulerBtn, validerBtn].every(Boolean);
  if (complet) {
    remplirMenuJeux(jeuEl);
    ecrireErreur('');
    listeEl.addEventListener('click', surLaListe);
    if (nouvelleBtn) nouvelleBtn.addEventListener('click', ouvrirCreation);
    rechercheEl.addEventListener('input', suggerer);
    jeuEl.addEventListener('change', majMethodes);
    methodeEl.addEventListener('change', majBonus);
    bonusEl.addEventListener('change', majTaux);
    validerBtn.addEventListener('click', commencer);
    document.addEventListener('keydown', auClavier);
  }
  if (overlayBtn) overlayBtn.addEventListener('click', () => sansAttendre(basculerOverlay()));
  ecouterPasGlobaux();
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', apresChargement, { once: true });
  else window.setTimeout(apresChargement, 0);

  Object.assign(window, { nomDeChasse, deNom, dessinerChasses, dessinerTableauChasse, compterAuClavier, pousserOverlay });
})();
