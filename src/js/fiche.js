// La fiche Pokémon : ce que la fenêtre d'aperçu montre sous le portrait.
// Index : 1. réserves (chargeurs des grands modules, préchauffage) · 2. types
// (puces, table par époque, faiblesses) · 3. assemblage (remplirFiche, bande
// d'identité, première apparition, disponibilité, raccourcis) · 4. cri ·
// 5. statistiques (rangs, paliers, effort, talents, reproduction) · 6. notice
// et lignée · 7. obtention (rencontres, relevé, Cobblemon) · 8. attaques.
// Offre : chargerFiches, fichesPretes, assurerFiches, chargerDescriptions, chargerAttaques, chargerLieux, chargerCobblemon,
//   cheminReserve, cheminTypes, prechaufferReserves, quandLibre, peutPrechauffer,
//   fichesEmbarquees, ficheEmbarquee, rencontresDeFiche, motDico, messageVide, puceType, puceTypeTexte,
//   TYPE_COULEURS, TYPE_FICHIERS, TYPE_RELATIONS, TYPE_RELATIONS_PASSEES,
//   TYPE_APPARITION, ERE_DES_TYPES, AFFINITE_LIGNES, ereDesTypes, typeExiste,
//   typesDeLEre, relationsDeLEre, affinitesDe, dessinerAffinites, remplirFiche,
//   dessinerRaccourcis, ficheSurPixelmonWorld, chargerDisponibilite, preparerCri,
//   jouerCri, arreterCri, appliquerVolume, initVolumeCri, adressesDuCri, …
//   (each closure lists its own names at its end)
// Utilise : GAMES, TYPES_FR, STATS_NOMS, STATS_NOMS_LONGS, lireGenre (donnees) ·
//   cacheLire, cacheEcrire (cache) · iconeTraits (icones) · creerElement, enGras, nomAffiche, allEntries,
//   langueNoms, preferenceLue, preferenceEcrite, HOTE_FICHIERS_BRUTS, pluriel, texteDe, marquerOnglet,
//   ongletsAuClavier, occuper, enChiffres, listeDe (noyau) ·
//   currentTab, gameByKey, estFormeDeBase, formAllowedInGame, API_DONNEES (formes) · currentPage,
//   showPage (accueil) · loadTypes, typesByPokemonId (dex) · previewEntry,
//   openPreview, closePreview (grille) · descriptionEspece (donnees-descriptions)
//   and, when defined: calculerStat, TALENTS_COMBAT, ouvrirCoParent,
//   assurerRarete, dessinerBoutonRecherche, dessinerRangement, dessinerSpawnsPW.

// ---------------------------------------------------------------------------
// 1. Réserves : the data files beside the embedded reserve, loaded on demand.
(() => {
  'use strict';

  function cheminReserve(fichier) {
    const script = document.querySelector('script[src*="donnees-embarquees.js"]');
    const src = script ? script.getAttribute('src') : null;
    if (!src) return 'js/' + fichier;
    const i = src.lastIndexOf('donnees-embarquees.js');
    return src.slice(0, i) + fichier + src.slice(i + 'donnees-embarquees.js'.length);
  }

  function cheminTypes() {
    const script = document.querySelector('script[src*="donnees-embarquees.js"]');
    const src = script ? script.getAttribute('src') : '';
    const i = src.indexOf('js/donnees-embarquees.js');
    return i < 0 ? 'types/' : src.slice(0, i) + 'types/';
  }

  function fichesEmbarquees() {
    const reserve = typeof DONNEES_EMBARQUEES !== 'undefined' ? DONNEES_EMBARQUEES : null;
    const fiches = reserve && reserve.fiches;
    return fiches && fiches.especes && fiches.dico ? fiches : null;
  }

  // A form with a record of its own (Hisuian Decidueye) never borrows its
  // species' stats or encounters.
  function ficheEmbarquee(entry) {
    const fiches = fichesEmbarquees();
    if (!fiches || !entry) return null;
    return fiches.especes[entry.id] || fiches.especes[entry.speciesId] || null;
  }

  // A record's encounters, rows [version, place, method, min, max, rate]. The embedded records
  // write them "v,p,m,min,max,rate;…" (an empty field for no level), a sixth of the memory of
  // sixty thousand small arrays kept for the life of the page; other records give the rows.
  function rencontresDeFiche(fiche) {
    const obt = fiche ? fiche.obt : null;
    if (Array.isArray(obt)) return obt;
    if (typeof obt !== 'string' || !obt) return [];
    return obt.split(';').map((r) => r.split(',').map((x) => (x === '' ? null : Number(x))));
  }

  // Dictionary words stay French whatever the names language.
  function motDico(famille, id) {
    const fiches = fichesEmbarquees();
    const dico = fiches && Object.hasOwn(fiches.dico, famille) ? fiches.dico[famille] : null;
    const mot = dico && id !== null && id !== undefined && Object.hasOwn(dico, id) ? dico[id] : null;
    if (!mot) return null;
    // A word no source gives in French (two abilities of Legends Z-A) says it is English.
    return mot.fr || (mot.en ? mot.en + ' (nom anglais)' : null);
  }

  function messageVide(cible, texte) {
    if (!cible) return;
    cible.replaceChildren(creerElement('p', 'fiche-vide', texte));
  }

  // One promise per file: concurrent callers share the script element; a
  // failure is forgotten so that the next caller tries again.
  function chargeur(fichier, lireGlobal) {
    let enCours = null;
    return function charger() {
      const deja = lireGlobal();
      if (deja !== undefined) return Promise.resolve(deja);
      if (enCours) return enCours;
      enCours = new Promise((resoudre, rejeter) => {
        const script = document.createElement('script');
        script.src = cheminReserve(fichier);
        const echouer = (message) => {
          script.remove();
          rejeter(new Error(message));
        };
        script.addEventListener('load', () => {
          const valeur = lireGlobal();
          if (valeur !== undefined) resoudre(valeur);
          else echouer('réserve illisible');
        });
        script.addEventListener('error', () => echouer('réserve introuvable'));
        document.head.appendChild(script);
      });
      enCours.catch(() => {
        enCours = null;
      });
      return enCours;
    };
  }
  // Each global is named in full: top-level constants of a classic script
  // are not properties of the window.
  const chargerFiches = chargeur('donnees-fiches.js',
    () => (typeof DONNEES_FICHES !== 'undefined' ? DONNEES_FICHES : undefined));
  const chargerDescriptions = chargeur('donnees-descriptions.js',
    () => (typeof DONNEES_DESCRIPTIONS !== 'undefined' ? DONNEES_DESCRIPTIONS : undefined));
  const chargerAttaques = chargeur('donnees-attaques.js',
    () => (typeof DONNEES_ATTAQUES !== 'undefined' ? DONNEES_ATTAQUES : undefined));
  const chargerLieux = chargeur('donnees-lieux.js',
    () => (typeof DONNEES_LIEUX !== 'undefined' ? DONNEES_LIEUX : undefined));
  const chargerCobblemon = chargeur('donnees-cobblemon.js',
    () => (typeof DONNEES_COBBLEMON !== 'undefined' ? DONNEES_COBBLEMON : undefined));

  // The sheet records travel apart from the reserve and come after the home's
  // first frame. Ready when they are in, or when there is nothing to wait for
  // (a reserve that holds its records itself, or none).
  function fichesPretes() {
    if (typeof DONNEES_FICHES !== 'undefined' || fichesEmbarquees()) return true;
    const reserve = typeof DONNEES_EMBARQUEES !== 'undefined' ? DONNEES_EMBARQUEES : null;
    const champ = reserve ? Object.getOwnPropertyDescriptor(reserve, 'fiches') : null;
    return !(champ && champ.get);
  }

  // What reads the records waits for this; a failed load lets it go on
  // without them, and the next wait asks again.
  function assurerFiches() {
    return fichesPretes() ? Promise.resolve() : chargerFiches().then(() => {}, () => {});
  }

  function quandLibre(quoi, delai) {
    if (typeof window.requestIdleCallback === 'function') {
      return window.requestIdleCallback(quoi, { timeout: delai || 4000 });
    }
    return window.setTimeout(quoi, delai || 1500);
  }

  function peutPrechauffer() {
    const connexion = typeof navigator !== 'undefined' ? navigator.connection : null;
    if (!connexion) return true;
    if (connexion.saveData) return false;
    return !/(^|-)2g$/.test(String(connexion.effectiveType || ''));
  }

  // The engine hands a page file over in small pieces, which takes several
  // times as long as reading it: the bytes of the sheet's large modules come
  // in behind the records and wait in its cache, unread until a sheet or an
  // idle slot runs them. Not before the load event: a file asked before it
  // holds it back.
  const MODULES_DE_LA_FICHE = ['donnees-descriptions.js', 'donnees-attaques.js', 'donnees-cobblemon.js'];
  function rapprocherModules() {
    if (document.readyState !== 'complete') {
      window.addEventListener('load', rapprocherModules, { once: true });
      return;
    }
    for (const fichier of MODULES_DE_LA_FICHE) {
      const lien = document.createElement('link');
      lien.rel = 'preload';
      lien.setAttribute('as', 'script');
      lien.href = cheminReserve(fichier);
      document.head.appendChild(lien);
    }
  }

  // Once per page life, one file per idle slot: evaluating the three large
  // files together would freeze the first sheet for seconds. The Cobblemon
  // spawns concern one tab only and wait until asked.
  let prechauffe = false;
  function prechaufferReserves() {
    if (prechauffe) return;
    prechauffe = true;
    let econome = true;
    try {
      econome = !peutPrechauffer();
    } catch {
      // read as a metered link: nothing comes before it is asked
    }
    // The sheet records first, as soon as the frame under way is painted: every
    // sheet and tool page reads them, and they come from the program itself.
    requestAnimationFrame(() => setTimeout(() => {
      const fiches = fichesPretes() ? Promise.resolve() : assurerFiches();
      if (!econome) fiches.then(rapprocherModules);
    }, 0));
    try {
      if (econome) return;
      const etapes = [chargerDescriptions, chargerAttaques, chargerLieux];
      const suivante = (i) => {
        if (i >= etapes.length) return;
        quandLibre(() => {
          try {
            etapes[i]().then(() => suivante(i + 1), () => {});
          } catch {
            // the sheet asks again when it needs the file
          }
        });
      };
      suivante(0);
    } catch {
      // pre-loading is a convenience: never a failure of the page
    }
  }

  Object.assign(window, {
    cheminReserve, cheminTypes, fichesEmbarquees, ficheEmbarquee, rencontresDeFiche, motDico, messageVide,
    chargerFiches, fichesPretes, assurerFiches, chargerDescriptions, chargerAttaques, chargerLieux, chargerCobblemon, quandLibre, peutPrechauffer,
    prechaufferReserves,
  });
})();

// ---------------------------------------------------------------------------
// 2. Types : one chip for the whole page, the chart by era, the weaknesses.
(() => {
  'use strict';

  const TYPE_COULEURS = {
    1: '#9099a1', 2: '#ce4069', 3: '#8fa8dd', 4: '#a866c9', 5: '#d97946', 6: '#c7b78b',
    7: '#90c12c', 8: '#5269ac', 9: '#5a8ea1', 10: '#ff9d55', 11: '#4d90d5', 12: '#63bb5b',
    13: '#f4d23c', 14: '#f97176', 15: '#74cec0', 16: '#0b6dc3', 17: '#5a5366', 18: '#ec8fe6',
  };

  const TYPE_FICHIERS = {
    1: 'normal.png', 2: 'combat.png', 3: 'vol.png', 4: 'poison.png', 5: 'sol.png',
    6: 'roche.png', 7: 'insecte.png', 8: 'spectre.png', 9: 'acier.png', 10: 'feu.png',
    11: 'eau.png', 12: 'plante.png', 13: 'electrik.png', 14: 'psy.png', 15: 'glace.png',
    16: 'dragon.png', 17: 'tenebres.png', 18: 'fee.png',
  };

  const TYPE_RELATIONS = {
    1: { double: [], moitie: [6, 9], nul: [8] },
    2: { double: [1, 6, 9, 15, 17], moitie: [3, 4, 7, 14, 18], nul: [8] },
    3: { double: [2, 7, 12], moitie: [6, 9, 13], nul: [] },
    4: { double: [12, 18], moitie: [4, 5, 6, 8], nul: [9] },
    5: { double: [4, 6, 9, 10, 13], moitie: [7, 12], nul: [3] },
    6: { double: [3, 7, 10, 15], moitie: [2, 5, 9], nul: [] },
    7: { double: [12, 14, 17], moitie: [2, 3, 4, 8, 9, 10, 18], nul: [] },
    8: { double: [8, 14], moitie: [17], nul: [1] },
    9: { double: [6, 15, 18], moitie: [9, 10, 11, 13], nul: [] },
    10: { double: [7, 9, 12, 15], moitie: [6, 10, 11, 16], nul: [] },
    11: { double: [5, 6, 10], moitie: [11, 12, 16], nul: [] },
    12: { double: [5, 6, 11], moitie: [3, 4, 7, 9, 10, 12, 16], nul: [] },
    13: { double: [3, 11], moitie: [12, 13, 16], nul: [5] },
    14: { double: [2, 4], moitie: [9, 14], nul: [17] },
    15: { double: [3, 5, 12, 16], moitie: [9, 10, 11, 15], nul: [] },
    16: { double: [16], moitie: [9], nul: [18] },
    17: { double: [8, 14], moitie: [2, 17, 18], nul: [] },
    18: { double: [2, 16, 17], moitie: [4, 9, 10], nul: [] },
  };

  // Only the rows that differ; a row given here replaces the current one whole.
  const TYPE_RELATIONS_PASSEES = {
    1: {
      4: { double: [12, 7], moitie: [4, 5, 6, 8], nul: [] },
      7: { double: [12, 14, 4], moitie: [2, 3, 8, 10], nul: [] },
      8: { double: [8], moitie: [], nul: [1, 14] },
      10: { double: [7, 12, 15], moitie: [6, 10, 11, 16], nul: [] },
      14: { double: [2, 4], moitie: [14], nul: [] },
      15: { double: [3, 5, 12, 16], moitie: [11, 15], nul: [] },
    },
    2: {
      8: { double: [8, 14], moitie: [17, 9], nul: [1] },
      9: { double: [6, 15], moitie: [9, 10, 11, 13], nul: [] },
      17: { double: [8, 14], moitie: [2, 17, 9], nul: [] },
    },
  };

  const TYPE_APPARITION = { 9: 2, 17: 2, 18: 6 };

  // The chart changed only twice, hence three eras. Every other key, the HOME
  // tab and Cobblemon follow today's rules.
  const ERE_DES_TYPES = {
    rby: 1, jaune: 1,
    gsc: 2, cristal: 2, rse: 2, emeraude: 2, frlg: 2, dp: 2, pt: 2, hgss: 2, bw: 2, b2w2: 2,
  };

  // What hurts first; the neutral row comes last so that all 18 types show.
  const AFFINITE_LIGNES = [
    { mult: 4, label: '×4', classe: 'tres-faible', aide: 'Dégâts quadruplés' },
    { mult: 2, label: '×2', classe: 'faible', aide: 'Dégâts doublés' },
    { mult: 0.5, label: '×0.5', classe: 'resiste', aide: 'Dégâts de moitié' },
    { mult: 0.25, label: '×0.25', classe: 'tres-resiste', aide: 'Dégâts au quart' },
    { mult: 0, label: '×0', classe: 'immunise', aide: 'Aucun dégât : immunisé' },
    { mult: 1, label: '×1', classe: 'neutre', aide: 'Dégâts normaux : ni faiblesse ni résistance' },
  ];

  const NOTES_EPOQUE = {
    1: 'Table de la première génération : ni Acier, ni Ténèbres, ni Fée.',
    2: 'Table des générations 2 à 5 : la Fée n\'existe pas encore.',
  };

  function nomDuType(id) {
    return TYPES_FR[id] || 'Type ' + id;
  }

  function puceTypeTexte(id) {
    const puce = creerElement('span', 'type-chip', nomDuType(id));
    puce.style.background = TYPE_COULEURS[id] || '#666';
    return puce;
  }

  // Never lazily loaded, so that a missing logo fails at once and turns into
  // the text chip instead of leaving a hole.
  function puceType(id) {
    const fichier = TYPE_FICHIERS[id];
    if (!fichier) return puceTypeTexte(id);
    const img = creerElement('img', 'type-img');
    img.alt = nomDuType(id);
    img.title = nomDuType(id);
    img.addEventListener('error', () => {
      if (img.parentNode) img.parentNode.replaceChild(puceTypeTexte(id), img);
    });
    img.src = cheminTypes() + fichier;
    return img;
  }

  function ereDesTypes(cleJeu) {
    return Object.hasOwn(ERE_DES_TYPES, cleJeu) ? ERE_DES_TYPES[cleJeu] : 6;
  }

  // Eras 3 to 5 share the chart of era 2; anything else reads as today.
  function ereDuTableau(ere) {
    const n = Number(ere);
    if (!Number.isFinite(n) || n >= 6) return 6;
    return n >= 2 ? 2 : 1;
  }

  function typeExiste(id, ere) {
    const apparition = TYPE_APPARITION[id];
    return apparition === undefined || apparition <= ere;
  }

  function typesDeLEre(ids, ere) {
    return (ids || []).filter((id) => typeExiste(id, ere));
  }

  function relationsDeLEre(ere) {
    const tableau = ereDuTableau(ere);
    if (tableau >= 6) return TYPE_RELATIONS;
    const remplacements = TYPE_RELATIONS_PASSEES[tableau] || {};
    const garder = (liste) => liste.filter((id) => typeExiste(id, tableau));
    const relations = {};
    for (const cle of Object.keys(TYPE_RELATIONS)) {
      const id = Number(cle);
      if (!typeExiste(id, tableau)) continue;
      const rangee = remplacements[id] || TYPE_RELATIONS[id];
      relations[id] = { double: garder(rangee.double), moitie: garder(rangee.moitie), nul: garder(rangee.nul) };
    }
    return relations;
  }

  // The Pokémon's own types are reduced to the era first: a Normal/Fairy
  // species was plain Normal before Fairy existed.
  function affinitesDe(ids, ere) {
    const tableau = ereDuTableau(ere === undefined ? 6 : ere);
    const relations = relationsDeLEre(tableau);
    const defense = typesDeLEre(ids, tableau);
    const groupes = { 4: [], 2: [], 1: [], 0.5: [], 0.25: [], 0: [] };
    for (const cle of Object.keys(TYPES_FR)) {
      const rangee = relations[cle];
      if (!rangee) continue;
      let mult = 1;
      for (const d of defense) {
        if (rangee.nul.includes(d)) mult *= 0;
        else if (rangee.double.includes(d)) mult *= 2;
        else if (rangee.moitie.includes(d)) mult *= 0.5;
      }
      groupes[mult].push(Number(cle));
    }
    return groupes;
  }

  // The types an entry had in the open game when they were others (Clefairy
  // was Normal until the fifth generation), else the ones given.
  function typesDansLeJeu(entry, ids) {
    const reserve = typeof DONNEES_EMBARQUEES !== 'undefined' ? DONNEES_EMBARQUEES : null;
    const onglet = typeof currentTab !== 'undefined' ? currentTab : null;
    const parJeu = reserve && reserve.typesAnciens && onglet && Object.hasOwn(reserve.typesAnciens, onglet)
      ? reserve.typesAnciens[onglet] : null;
    return entry && parJeu && Object.hasOwn(parJeu, entry.id) ? parJeu[entry.id] : ids;
  }

  function dessinerAffinites(ids) {
    const bloc = typeof ficheAffinites !== 'undefined' ? ficheAffinites : null;
    if (!bloc) return;
    const connus = (ids || []).filter((id) => TYPES_FR[id]);
    if (!connus.length) {
      messageVide(bloc, 'Types inconnus : les faiblesses ne peuvent pas être calculées.');
      return;
    }
    const onglet = typeof currentTab !== 'undefined' ? currentTab : null;
    const ere = ereDuTableau(ereDesTypes(onglet));
    bloc.textContent = '';
    // Never a neutral result for every type: that would be silently wrong.
    if (!typesDeLEre(connus, ere).length) {
      messageVide(bloc, 'Son type d\'aujourd\'hui n\'existait pas dans ce jeu — il en avait un autre, que le relevé ne connaît pas. Ses faiblesses d\'époque ne peuvent pas être calculées.');
      return;
    }
    if (NOTES_EPOQUE[ere]) bloc.appendChild(creerElement('p', 'affinites-epoque', NOTES_EPOQUE[ere]));
    const groupes = affinitesDe(connus, ere);
    for (const ligne of AFFINITE_LIGNES) {
      const types = groupes[ligne.mult];
      if (!types.length) continue;
      const mult = creerElement('span', 'affinite-mult', ligne.label);
      mult.title = ligne.aide;
      const puces = creerElement('span', 'affinite-types');
      for (const id of types) puces.appendChild(puceType(id));
      const rangee = creerElement('div', 'affinite ' + ligne.classe);
      rangee.append(mult, puces);
      bloc.appendChild(rangee);
    }
  }

  Object.assign(window, {
    TYPE_COULEURS, TYPE_FICHIERS, TYPE_RELATIONS, TYPE_RELATIONS_PASSEES, TYPE_APPARITION, ERE_DES_TYPES,
    AFFINITE_LIGNES, puceType, puceTypeTexte, ereDesTypes, typeExiste, typesDeLEre, relationsDeLEre,
    affinitesDe, typesDansLeJeu, dessinerAffinites,
  });
})();

// ---------------------------------------------------------------------------
// 3. Assemblage : remplirFiche, the identity band, first appearance,
// availability per game and the shortcut bar of long blocks.
(() => {
  'use strict';

  const GEN_PREMIERS_JEUX = {
    1: 'Rouge / Bleu / Jaune', 2: 'Or / Argent / Cristal', 3: 'Rubis / Saphir / Émeraude',
    4: 'Diamant / Perle / Platine', 5: 'Noir / Blanc', 6: 'X / Y', 7: 'Soleil / Lune',
    8: 'Épée / Bouclier', 9: 'Écarlate / Violet',
  };

  const DEX_DISPONIBILITE = [
    'kanto', 'original-johto', 'hoenn', 'original-sinnoh', 'extended-sinnoh', 'updated-johto',
    'original-unova', 'updated-unova', 'kalos-central', 'kalos-coastal', 'kalos-mountain', 'updated-hoenn',
    'original-alola', 'updated-alola', 'letsgo-kanto', 'galar', 'isle-of-armor', 'crown-tundra', 'hisui',
    'paldea', 'kitakami', 'blueberry', 'lumiose-city', 'hyperspace',
  ];

  // Release order, which is the display order. The data's own slug for the
  // Brilliant Diamond group is "brilliant-diamond-shining-pearl"; both
  // spellings are named so that neither is dropped.
  const VG_FR = [
    ['red-blue', 'Rouge / Bleu'], ['yellow', 'Jaune'], ['gold-silver', 'Or / Argent'], ['crystal', 'Cristal'],
    ['ruby-sapphire', 'Rubis / Saphir'], ['emerald', 'Émeraude'], ['firered-leafgreen', 'Rouge Feu / Vert Feuille'],
    ['diamond-pearl', 'Diamant / Perle'], ['platinum', 'Platine'],
    ['heartgold-soulsilver', 'Or HeartGold / Argent SoulSilver'], ['black-white', 'Noir / Blanc'],
    ['black-2-white-2', 'Noir 2 / Blanc 2'], ['x-y', 'X / Y'], ['omega-ruby-alpha-sapphire', 'Rubis Oméga / Saphir Alpha'],
    ['sun-moon', 'Soleil / Lune'], ['ultra-sun-ultra-moon', 'Ultra-Soleil / Ultra-Lune'],
    ['lets-go-pikachu-lets-go-eevee', 'Let\'s Go Pikachu / Évoli'], ['sword-shield', 'Épée / Bouclier'],
    ['the-isle-of-armor', 'Épée/Bouclier — Isolarmure'], ['the-crown-tundra', 'Épée/Bouclier — Couronneige'],
    ['brilliant-diamond-and-shining-pearl', 'Diamant Étincelant / Perle Scintillante'],
    ['brilliant-diamond-shining-pearl', 'Diamant Étincelant / Perle Scintillante'],
    ['legends-arceus', 'Légendes Arceus'], ['scarlet-violet', 'Écarlate / Violet'],
    ['the-teal-mask', 'Écarlate/Violet — Masque Turquoise'], ['the-indigo-disk', 'Écarlate/Violet — Disque Indigo'],
    ['legends-za', 'Légendes Z-A'], ['mega-dimension', 'Légendes Z-A — Méga-Dimension'],
  ];

  const DEX_REGIONS_FR = {
    kanto: 'Kanto', 'original-johto': 'Johto', 'updated-johto': 'Johto (HG/SS)', hoenn: 'Hoenn',
    'updated-hoenn': 'Hoenn (RO/SA)', 'original-sinnoh': 'Sinnoh', 'extended-sinnoh': 'Sinnoh (Platine)',
    'original-unova': 'Unys', 'updated-unova': 'Unys (N2/B2)', 'kalos-central': 'Kalos — centre',
    'kalos-coastal': 'Kalos — côte', 'kalos-mountain': 'Kalos — montagne', 'original-alola': 'Alola',
    'updated-alola': 'Alola (US/UL)', 'letsgo-kanto': 'Kanto (Let\'s Go)', galar: 'Galar',
    'isle-of-armor': 'Isolarmure', 'crown-tundra': 'Couronneige', hisui: 'Hisui', paldea: 'Paldea',
    kitakami: 'Masque Turquoise', blueberry: 'Disque Indigo', 'lumiose-city': 'Illumis', hyperspace: 'Hyperespace',
  };

  const MONTRES = 6;
  const TEINTE_DEFAUT = '#5269ac';

  const carte = document.querySelector('#previewOverlay .preview-card');
  const colonnes = document.querySelector('#previewOverlay .colonnes');

  // ---- état

  let disponibilite = null;
  let disponibiliteEnCours = null;

  // ---- calculs

  function ongletOuvert() {
    return typeof currentTab !== 'undefined' ? currentTab : 'home';
  }

  function jeuOuvert() {
    const onglet = ongletOuvert();
    return typeof gameByKey !== 'undefined' && gameByKey[onglet] ? gameByKey[onglet] : null;
  }

  function ficheSurPixelmonWorld() {
    const page = typeof currentPage !== 'undefined' ? currentPage : null;
    return page === 'pixelmonworld' || page === 'pwlieux';
  }

  // The sheet an asynchronous block was started for is still the open one.
  function ficheToujoursOuverte(entry) {
    return typeof previewEntry === 'undefined' || previewEntry === entry;
  }

  function virgule(valeur) {
    return valeur.toFixed(1).replace('.', ',');
  }

  function nomAutre(entry) {
    const affiche = nomAffiche(entry);
    const autre = typeof langueNoms !== 'undefined' && langueNoms === 'en' ? entry.display : entry.displayEn;
    return autre && autre !== affiche ? autre : '';
  }

  function cellulesGabarit(fiche) {
    const cellules = [];
    const a = (v) => v !== null && v !== undefined;
    if (a(fiche.taille)) cellules.push(['Taille', virgule(fiche.taille / 10), ' m']);
    if (a(fiche.poids)) cellules.push(['Poids', virgule(fiche.poids / 10), ' kg']);
    if (a(fiche.capture) && fiche.capture !== 0) cellules.push(['Capture', String(fiche.capture), ' / 255']);
    if (a(fiche.eclosion)) cellules.push(['Éclosion', String(fiche.eclosion), ' cycles']);
    const courbe = a(fiche.courbe) ? motDico('courbes', fiche.courbe) : null;
    if (courbe) cellules.push(['Courbe d\'exp.', courbe, '']);
    if (a(fiche.bonheur)) cellules.push(['Bonheur', String(fiche.bonheur), '']);
    return cellules;
  }

  // [Pokédex, number] of every regional Pokédex that lists the species, in
  // generation order.
  function numerosRegionaux(speciesId) {
    const reserve = typeof DONNEES_EMBARQUEES !== 'undefined' ? DONNEES_EMBARQUEES : null;
    const dex = reserve && reserve.dex;
    if (!dex) return null;
    const trouves = [];
    for (const nom of DEX_DISPONIBILITE) {
      const paire = Array.isArray(dex[nom]) ? dex[nom].find((p) => p[0] === speciesId) : null;
      if (paire) trouves.push([nom, paire[1]]);
    }
    return trouves;
  }

  function dexDuJeu(jeu) {
    if (!jeu) return [];
    return [...((jeu.regional && jeu.regional.dexes) || []), ...((jeu.second && jeu.second.dexes) || [])];
  }

  function couleurVoile(hex) {
    const n = Number.parseInt(hex.slice(1), 16);
    return `rgba(${(n >> 16) & 255},${(n >> 8) & 255},${n & 255},.12)`;
  }

  // ---- dessin

  function dessinerGabarit(fiche) {
    if (!ficheGabarit) return;
    ficheGabarit.textContent = '';
    if (!fiche) return;
    for (const [terme, valeur, unite] of cellulesGabarit(fiche)) {
      const dd = creerElement('dd', '', valeur);
      if (unite) dd.appendChild(creerElement('small', 'unite', unite));
      const cellule = creerElement('div');
      cellule.append(creerElement('dt', '', terme), dd);
      ficheGabarit.appendChild(cellule);
    }
  }

  function dessinerDexRegionaux(entry) {
    if (!ficheDexRegionaux) return;
    ficheDexRegionaux.textContent = '';
    ficheDexRegionaux.classList.remove('deplie');
    const trouves = numerosRegionaux(entry.speciesId);
    if (!trouves || !trouves.length) return;
    const ici = dexDuJeu(jeuOuvert());
    let iciPlusLoin = false;
    trouves.forEach(([nom, numero], i) => {
      const puce = creerElement('span', 'dex-reg');
      puce.append(creerElement('b', 'dex-reg-no', 'n° ' + numero), ' ' + (DEX_REGIONS_FR[nom] || nom));
      if (ici.includes(nom)) {
        puce.classList.add('ici');
        if (i >= MONTRES) iciPlusLoin = true;
      }
      if (i >= MONTRES) puce.classList.add('en-plus');
      ficheDexRegionaux.appendChild(puce);
    });
    if (trouves.length <= MONTRES) return;
    const bouton = creerElement('button', 'dex-reg-plus');
    bouton.type = 'button';
    const poser = (deplie) => {
      ficheDexRegionaux.classList.toggle('deplie', deplie);
      bouton.textContent = deplie ? '− Replier' : `+ ${trouves.length - MONTRES} ${pluriel(trouves.length - MONTRES, 'autre')}`;
      bouton.setAttribute('aria-expanded', deplie ? 'true' : 'false');
    };
    bouton.addEventListener('click', () => poser(!ficheDexRegionaux.classList.contains('deplie')));
    ficheDexRegionaux.appendChild(bouton);
    poser(iciPlusLoin);
  }

  function dessinerBande(entry, fiche) {
    dessinerGabarit(fiche);
    dessinerDexRegionaux(entry);
    if (ficheNomAutre) ficheNomAutre.textContent = nomAutre(entry);
  }

  function appliquerTeinte(typeId) {
    if (!carte) return;
    const couleur = TYPE_COULEURS[typeId] || TEINTE_DEFAUT;
    carte.style.setProperty('--teinte', couleur);
    carte.style.setProperty('--teinte-appui', couleur);
    carte.style.setProperty('--teinte-voile', couleurVoile(couleur));
  }

  function dessinerPremier(entry) {
    if (!fichePremier) return;
    const jeux = GEN_PREMIERS_JEUX[entry.gen];
    if (!entry.gen || !jeux) {
      messageVide(fichePremier, 'Forme spéciale — pas de première apparition propre.');
      return;
    }
    fichePremier.replaceChildren(creerElement('span', 'jeu-puce premier', jeux + '  (génération ' + entry.gen + ')'));
  }

  function dessinerRaccourcis(barre, sections, defilant) {
    if (!barre) return;
    barre.textContent = '';
    if (!sections || sections.length < 2) return;
    for (const { libelle, compte, cible } of sections) {
      const bouton = creerElement('button', 'raccourci', libelle);
      bouton.type = 'button';
      bouton.title = 'Aller à « ' + libelle + ' »';
      bouton.appendChild(creerElement('span', 'raccourci-compte', String(compte)));
      bouton.addEventListener('click', () => {
        if (defilant && cible) defilant.scrollTop = Math.max(0, cible.offsetTop - 2);
      });
      barre.appendChild(bouton);
    }
  }

  function majVisibilite() {
    const pw = ficheSurPixelmonWorld();
    const jeu = Boolean(jeuOuvert());
    if (ficheBlocJeux) ficheBlocJeux.hidden = jeu || pw;
    if (ficheBlocPremier) ficheBlocPremier.hidden = pw;
    if (ficheBlocRepro) ficheBlocRepro.hidden = pw;
    if (ficheDexRegionaux) ficheDexRegionaux.hidden = pw;
    if (colonnes) colonnes.classList.toggle('sans-jeux', jeu && !pw);
  }

  // ---- gestes

  async function pairesDeLApi() {
    const parEspece = new Map();
    for (const nom of DEX_DISPONIBILITE) {
      try {
        const reponse = await fetch(`${API_DONNEES}/api/v2/pokedex/${nom}`);
        if (!reponse.ok) continue;
        const dex = await reponse.json();
        const groupes = (dex.version_groups || []).map((g) => g.name);
        for (const e of dex.pokemon_entries || []) {
          const id = extractId(e.pokemon_species && e.pokemon_species.url);
          if (!Number.isInteger(id)) continue;
          const liste = parEspece.get(id) || [];
          for (const g of groupes) if (!liste.includes(g)) liste.push(g);
          parEspece.set(id, liste);
        }
      } catch {
        // one Pokédex that fails is skipped
      }
    }
    return [...parEspece];
  }

  function chargerDisponibilite() {
    if (disponibilite) return Promise.resolve(disponibilite);
    if (disponibiliteEnCours) return disponibiliteEnCours;
    disponibiliteEnCours = (async () => {
      let paires = typeof cacheLire === 'function' ? cacheLire('dispo') : null;
      if (!Array.isArray(paires) || !paires.length) {
        paires = await pairesDeLApi();
        if (!paires.length) throw new Error('Disponibilité indisponible hors ligne');
        if (typeof cacheEcrire === 'function') cacheEcrire('dispo', paires);
      }
      disponibilite = new Map(paires);
      return disponibilite;
    })().finally(() => {
      disponibiliteEnCours = null;
    });
    return disponibiliteEnCours;
  }

  async function dessinerDisponibilite(entry) {
    if (!ficheJeux) return;
    messageVide(ficheJeux, 'Chargement des Pokédex…');
    let carteDispo;
    try {
      carteDispo = await chargerDisponibilite();
    } catch {
      if (ficheToujoursOuverte(entry)) messageVide(ficheJeux, 'Disponibilité indisponible hors ligne');
      return;
    }
    if (!ficheToujoursOuverte(entry)) return;
    const slugs = carteDispo.get(entry.speciesId) || [];
    const liste = creerElement('div', 'jeux-liste');
    const vus = new Set();
    for (const [slug, nom] of VG_FR) {
      if (!slugs.includes(slug) || vus.has(nom)) continue;
      vus.add(nom);
      liste.appendChild(creerElement('span', 'jeu-puce', nom));
    }
    if (!vus.size) {
      liste.appendChild(creerElement('span', 'jeu-puce', 'Aucun Pokédex régional connu — disponible via Pokémon HOME uniquement.'));
    } else if (entry.speciesId <= 1025) {
      liste.appendChild(creerElement('span', 'jeu-puce', '⛏️ Cobblemon'));
    }
    ficheJeux.replaceChildren(liste);
  }

  async function dessinerTypes(entry) {
    if (ficheTypes) ficheTypes.replaceChildren(creerElement('span', 'type-chip', 'Chargement…'));
    let table = null;
    try {
      table = typeof loadTypes === 'function' ? await loadTypes() : null;
    } catch {
      table = null;
    }
    if (!ficheToujoursOuverte(entry)) return false;
    if (!table) {
      if (ficheTypes) ficheTypes.replaceChildren(creerElement('span', 'type-chip', 'Types indisponibles hors ligne'));
      dessinerAffinites([]);
      return true;
    }
    const ids = (table.get ? table.get(entry.id) : table[entry.id]) || [];
    if (ficheTypes) {
      if (ids.length) ficheTypes.replaceChildren(...ids.map((id) => puceType(id)));
      else ficheTypes.replaceChildren(creerElement('span', 'type-chip', 'Type inconnu'));
    }
    if (ids.length) appliquerTeinte(ids[0]);
    dessinerAffinites(typesDansLeJeu(entry, ids));
    return true;
  }

  // A block that throws never leaves the rest of the sheet unfilled.
  function etape(quoi, ...args) {
    try {
      sansAttendre(quoi(...args), 'Fiche :');
    } catch (e) {
      console.error('Fiche :', e);
    }
  }

  async function remplirFiche(entry) {
    if (!entry) return;
    if (!fichesPretes()) {
      await assurerFiches();
      if (!ficheToujoursOuverte(entry)) return;
    }
    const detail = ficheEmbarquee(entry);
    etape(dessinerStats, detail);
    etape(dessinerEffort, detail);
    etape(dessinerTalents, detail);
    etape(dessinerNotice, entry);
    etape(dessinerBande, entry, detail);
    etape(dessinerEvolution, entry, detail);
    etape(dessinerOeufs, entry, detail);
    if (!ficheSurPixelmonWorld()) {
      etape(dessinerObtention, entry, detail);
      etape(dessinerLieuxReleves, entry);
      etape(dessinerSpawnsCobblemon, entry);
    } else {
      etape(viderObtention);
    }
    if (typeof dessinerSpawnsPW === 'function') etape(dessinerSpawnsPW, entry);
    etape(dessinerAttaques, entry);
    if (typeof assurerRarete === 'function') etape(assurerRarete, entry);
    if (typeof dessinerBoutonRecherche === 'function') etape(dessinerBoutonRecherche);
    if (typeof dessinerRangement === 'function') etape(dessinerRangement, entry);
    etape(majVisibilite);
    etape(preparerCri, entry);
    if (!(await dessinerTypes(entry))) return;
    dessinerPremier(entry);
    if (jeuOuvert() || ficheSurPixelmonWorld()) return;
    await dessinerDisponibilite(entry);
  }

  Object.assign(window, {
    GEN_PREMIERS_JEUX, DEX_DISPONIBILITE, VG_FR, DEX_REGIONS_FR, remplirFiche, dessinerRaccourcis,
    ficheSurPixelmonWorld, chargerDisponibilite, appliquerTeinte,
  });
})();

// ---------------------------------------------------------------------------
// 4. Cri : played on demand from the raw-file host, volume kept per device.
(() => {
  'use strict';

  const CRI_BASE = '/PokeAPI/cries/main/cries/pokemon';
  const CRI_VOLUME_DEFAUT = 70;
  const CLE_VOLUME = 'curioledger-cri-volume';

  // ---- éléments

  const boutonCri = typeof portraitCri !== 'undefined' ? portraitCri : null;
  const groupeCri = typeof portraitSon !== 'undefined' ? portraitSon : null;
  const curseurVolume = typeof portraitVolume !== 'undefined' ? portraitVolume : null;

  // ---- état

  let audio = null;
  let entreePrete = null;
  let demande = 0;
  let volume = CRI_VOLUME_DEFAUT;

  // ---- calculs

  function adresse(genre, id) {
    return `${HOTE_FICHIERS_BRUTS}${CRI_BASE}/${genre}/${id}.ogg`;
  }

  // An alternate form shares its species' old cry.
  function adressesDuCri(entry, ere) {
    if (ere === 1 || ere === 2) {
      const adresses = [adresse('legacy', entry.id)];
      if (entry.speciesId !== entry.id) adresses.push(adresse('legacy', entry.speciesId));
      adresses.push(adresse('latest', entry.id));
      return adresses;
    }
    return [adresse('latest', entry.id)];
  }

  // ---- dessin

  function icone(niveau) {
    const ondes = niveau === 0 ? ['M10.3 6.4l3.3 3.2M13.6 6.4l-3.3 3.2']
      : ['M9.7 6.3a2.4 2.4 0 0 1 0 3.4', ...(niveau >= 55 ? ['M11.5 4.6a4.9 4.9 0 0 1 0 6.8'] : [])];
    return iconeTraits([{ d: 'M1.7 6.1h2.5l3.4-3v9.8l-3.4-3H1.7z', plein: true },
      ...ondes.map((d) => ({ d, contour: true }))]);
  }

  function appliquerVolume(niveau, enregistrer) {
    const n = Math.round(Math.min(100, Math.max(0, Number(niveau) || 0)));
    volume = n;
    if (audio) audio.volume = n / 100;
    if (curseurVolume) curseurVolume.value = String(n);
    if (boutonCri) {
      boutonCri.replaceChildren(icone(n));
      const titre = n === 0 ? 'Écouter son cri — son coupé' : 'Écouter son cri — volume ' + n + ' %';
      boutonCri.title = titre;
      boutonCri.setAttribute('aria-label', titre);
    }
    if (enregistrer) preferenceEcrite(CLE_VOLUME, String(n));
  }

  function initVolumeCri() {
    const lu = preferenceLue(CLE_VOLUME);
    const n = lu === null || lu.trim() === '' ? NaN : Number(lu);
    appliquerVolume(Number.isFinite(n) ? n : CRI_VOLUME_DEFAUT, false);
  }

  // ---- gestes

  function preparerCri(entry) {
    demande += 1;
    if (audio) audio.pause();
    entreePrete = entry || null;
    if (groupeCri) groupeCri.hidden = !entreePrete;
    occuper(boutonCri, false);
  }

  function arreterCri() {
    demande += 1;
    if (audio) audio.pause();
    occuper(boutonCri, false);
  }

  async function jouerCri() {
    if (!entreePrete) return;
    demande += 1;
    const mienne = demande;
    if (!audio) {
      audio = new Audio();
      audio.preload = 'none';
    }
    audio.volume = volume / 100;
    audio.pause();
    occuper(boutonCri);
    const ere = ereDesTypes(typeof currentTab !== 'undefined' ? currentTab : 'home');
    for (const src of adressesDuCri(entreePrete, ere)) {
      try {
        audio.src = src;
        await audio.play();
        if (demande === mienne) occuper(boutonCri, false);
        return;
      } catch {
        if (demande !== mienne) return;
      }
    }
    // A button that does nothing twice reads as broken.
    occuper(boutonCri, false);
    if (groupeCri) groupeCri.hidden = true;
  }

  // ---- branchement

  if (boutonCri) boutonCri.addEventListener('click', () => jouerCri());
  if (curseurVolume) {
    curseurVolume.addEventListener('input', () => appliquerVolume(curseurVolume.value, true));
    curseurVolume.addEventListener('change', () => {
      if (entreePrete && volume > 0) jouerCri();
    });
  }
  if (typeof preferenceLue === 'function') initVolumeCri();

  Object.assign(window, { preparerCri, jouerCri, arreterCri, appliquerVolume, initVolumeCri, adressesDuCri });
})();

// ---------------------------------------------------------------------------
// 5. Statistiques : base stats with ranks and level ranges, effort yield,
// abilities and the breeding block. The same on every tab.
(() => {
  'use strict';

  const STAT_MAX = 180;
  const OEUF_INCONNU = 15;
  const OEUF_METAMORPH = 13;

  // ---- état

  let rangs = null;

  // ---- calculs

  function estDeBase(entry) {
    if (typeof estFormeDeBase === 'function') return estFormeDeBase(entry);
    return !entry.spriteOnly && entry.id === entry.speciesId;
  }

  // One list per stat and one for the total, from the base forms only, so
  // that Megas and regional forms do not push everyone down.
  function calculerRangsStats() {
    if (rangs) return rangs;
    const fiches = fichesEmbarquees();
    const listes = [[], [], [], [], [], [], []];
    if (!fiches || typeof allEntries === 'undefined') return listes;
    const vues = new Set();
    for (const entry of allEntries) {
      if (vues.has(entry.speciesId) || !estDeBase(entry)) continue;
      const fiche = fiches.especes[entry.id];
      if (!fiche || !Array.isArray(fiche.stats)) continue;
      vues.add(entry.speciesId);
      let total = 0;
      for (let i = 0; i < 6; i += 1) {
        const v = Number(fiche.stats[i]) || 0;
        listes[i].push(v);
        total += v;
      }
      listes[6].push(total);
    }
    for (const liste of listes) liste.sort((a, b) => b - a);
    if (listes[6].length) rangs = listes;
    return listes;
  }

  // Ties share the best rank.
  function rangDe(indice, valeur) {
    const liste = calculerRangsStats()[indice];
    if (!liste || !liste.length) return null;
    let devant = 0;
    while (devant < liste.length && liste[devant] > valeur) devant += 1;
    return { rang: devant + 1, sur: liste.length };
  }

  // ---- dessin

  function ligneStat(nom, classe, valeur, fraction, rang) {
    const ligne = creerElement('div', classe ? 'stat ' + classe : 'stat');
    const barre = creerElement('span', 'stat-barre');
    if (fraction !== null) {
      const remplissage = creerElement('i');
      remplissage.style.width = Math.min(100, fraction * 100) + '%';
      if (fraction > 0) barre.appendChild(remplissage);
    }
    ligne.append(creerElement('span', 'stat-nom', nom), fraction === null ? creerElement('span') : barre,
      creerElement('b', 'stat-valeur', String(valeur)));
    if (rang) {
      const marge = creerElement('span', 'stat-rang', String(rang.rang));
      if (rang.rang <= Math.max(10, rang.sur / 20)) marge.classList.add('haut');
      marge.appendChild(creerElement('sup', '', 'e'));
      marge.title = rang.rang + 'e sur ' + rang.sur + ' espèces';
      ligne.appendChild(marge);
    }
    return ligne;
  }

  function dessinerStats(fiche) {
    if (!ficheStats) return;
    if (!fiche || !Array.isArray(fiche.stats)) {
      messageVide(ficheStats, 'Non renseignées pour ce Pokémon.');
      if (fichePaliers) fichePaliers.textContent = '';
      return;
    }
    ficheStats.textContent = '';
    let total = 0;
    for (let i = 0; i < 6; i += 1) {
      const v = Number(fiche.stats[i]) || 0;
      total += v;
      const classe = v >= 100 ? 'forte' : v < 50 ? 'faible' : '';
      ficheStats.appendChild(ligneStat(STATS_NOMS_LONGS[i], classe, v, v / STAT_MAX, rangDe(i, v)));
    }
    ficheStats.appendChild(ligneStat('Total', 'total', total, null, rangDe(6, total)));
    if (fiche.capture) {
      const ligne = ligneStat('Capture', 'capture', fiche.capture, fiche.capture / 255, null);
      ligne.appendChild(creerElement('span', 'stat-rang', '/ 255'));
      ligne.title = 'Taux de capture de base, sur 255. La probabilité réelle dépend aussi des PV restants, du statut et de la Ball utilisée.';
      ficheStats.appendChild(ligne);
    }
    dessinerPaliers(fiche);
  }

  // The battle model's own formula, so that the sheet and the Strategy page
  // never disagree.
  function dessinerPaliers(fiche) {
    if (!fichePaliers) return;
    fichePaliers.textContent = '';
    if (typeof calculerStat !== 'function' || !fiche || !Array.isArray(fiche.stats)) return;
    const titre = creerElement('p', 'paliers-titre', 'Ce que ça donne en jeu ');
    titre.appendChild(creerElement('span', '', '— du pire au meilleur jet'));
    // The corner heads nothing: a plain cell, not an empty header.
    const tete = creerElement('tr');
    tete.appendChild(creerElement('td'));
    for (const t of ['Niveau 50', 'Niveau 100']) tete.appendChild(creerElement('th', '', t));
    const corps = creerElement('tbody');
    for (let i = 0; i < 6; i += 1) {
      const base = Number(fiche.stats[i]) || 0;
      const pv = i === 0;
      const rangee = creerElement('tr');
      rangee.appendChild(creerElement('th', '', STATS_NOMS_LONGS[i]));
      for (const niveau of [50, 100]) {
        const bas = calculerStat(base, 0, 0, niveau, pv ? 1 : 0.9, pv);
        const haut = calculerStat(base, 31, 252, niveau, pv ? 1 : 1.1, pv);
        const cellule = creerElement('td');
        cellule.append(creerElement('span', 'min', String(bas)), ' – ' + haut);
        rangee.appendChild(cellule);
      }
      corps.appendChild(rangee);
    }
    const thead = creerElement('thead');
    thead.appendChild(tete);
    const table = creerElement('table');
    table.append(thead, corps);
    const defile = creerElement('div', 'tableau-defile');
    defile.appendChild(table);
    fichePaliers.append(titre, defile);
  }

  function dessinerEffort(fiche) {
    if (!ficheEffort) return;
    ficheEffort.textContent = '';
    const effort = fiche && Array.isArray(fiche.effort) ? fiche.effort : null;
    if (!effort || !effort.some((n) => n)) {
      ficheEffort.className = 'effort vide';
      ficheEffort.appendChild(creerElement('p', 'fiche-vide', 'Ne donne aucun point d\'effort.'));
      return;
    }
    ficheEffort.className = 'effort';
    ficheEffort.appendChild(creerElement('span', 'effort-titre', 'Points d\'effort donnés'));
    effort.forEach((n, i) => {
      if (!n) return;
      const puce = creerElement('span', 'effort-puce', '+' + n + ' ' + STATS_NOMS_LONGS[i]);
      puce.title = 'Battre ce Pokémon donne ' + n + ' point(s) d\'effort en ' + STATS_NOMS[i];
      ficheEffort.appendChild(puce);
    });
  }

  function carteTalent([id, cache], rang) {
    const fiches = fichesEmbarquees();
    const mot = fiches && fiches.dico.talents ? fiches.dico.talents[id] : null;
    const carteT = creerElement('article', cache ? 'talent cache' : 'talent');
    carteT.appendChild(creerElement('div', 'talent-rang', cache ? 'Talent caché' : 'Talent ' + rang + '  ·  ordinaire'));
    const nomFr = mot ? mot.fr || (mot.en ? 'Talent sans nom français' : 'Talent ' + id) : 'Talent ' + id;
    const nom = creerElement('div', 'talent-nom', nomFr);
    if (mot && mot.en && mot.en !== nomFr) nom.appendChild(creerElement('small', 'talent-nom-autre', mot.en));
    carteT.appendChild(nom);
    if (mot && mot.jeu) {
      const jeu = creerElement('p', 'talent-jeu');
      jeu.append(creerElement('small', 'talent-jeu-label', 'Texte du jeu'), '« ' + mot.jeu + ' »');
      carteT.appendChild(jeu);
    }
    if (mot && mot.effet) {
      const effet = creerElement('p', 'talent-effet');
      effet.append(creerElement('small', 'talent-jeu-label', 'Effet'), ' ', creerElement('code', '', mot.effet));
      carteT.appendChild(effet);
    }
    const notes = creerElement('div', 'talent-notes');
    const compte = typeof TALENTS_COMBAT !== 'undefined' && TALENTS_COMBAT && Object.hasOwn(TALENTS_COMBAT, id);
    notes.appendChild(compte
      ? creerElement('span', 'note-pastille compte', '● Pris en compte par le calculateur de dégâts')
      : creerElement('span', 'note-pastille', '○ Sélectionnable dans le calculateur, sans effet sur les dégâts'));
    if (cache) notes.appendChild(creerElement('span', 'note-pastille or', '✦ Ne s\'obtient pas par une capture ordinaire'));
    carteT.appendChild(notes);
    return carteT;
  }

  function dessinerTalents(fiche) {
    if (!ficheTalents) return;
    const talents = fiche && Array.isArray(fiche.talents) ? fiche.talents : [];
    ficheTalents.classList.remove('impair');
    if (!talents.length) {
      messageVide(ficheTalents, 'Non renseignés pour ce Pokémon.');
      return;
    }
    let ordinaire = 0;
    ficheTalents.replaceChildren(...talents.map((t) => carteTalent(t, t[1] ? 0 : (ordinaire += 1))));
    ficheTalents.classList.toggle('impair', talents.length % 2 === 1);
  }

  function dessinerOeufs(entry, fiche) {
    if (!ficheOeufs) return;
    const groupes = fiche && Array.isArray(fiche.oeufs) ? fiche.oeufs : [];
    if (!groupes.length) {
      messageVide(ficheOeufs, 'Groupes d\'œufs non répertoriés.');
      return;
    }
    const puces = creerElement('div', 'oeufs-groupes');
    for (const g of groupes) puces.appendChild(creerElement('span', `repro-puce g${g}`, motDico('oeufs', g) || 'groupe ' + g));
    const genre = lireGenre(fiche.genre);
    const ligne = creerElement('div', genre.asexue ? 'genre asexue' : 'genre');
    ligne.title = 'Taux de genre : ' + genre.texte;
    if (genre.asexue) {
      // Ditto is no partner of a species of Undiscovered, nor of another Ditto.
      const avecMetamorph = !groupes.includes(OEUF_INCONNU) && !groupes.includes(OEUF_METAMORPH);
      ligne.appendChild(creerElement('span', 'genre-chiffres', avecMetamorph ? 'Asexué — ne se reproduit qu\'avec Métamorph' : 'Asexué'));
    } else {
      const barre = creerElement('span', 'genre-barre');
      const male = creerElement('i', 'male');
      male.style.width = genre.male + '%';
      const femelle = creerElement('i', 'femelle');
      femelle.style.width = genre.femelle + '%';
      barre.append(male, femelle);
      ligne.append(barre, creerElement('span', 'genre-chiffres', genre.texte));
    }
    // A form no egg gives is nobody's baby (costume Pikachu from Raichu's egg).
    const bebe = fiche.sansOeuf ? null : especeBebe(entry.speciesId, groupes);
    let note;
    const encens = bebe !== null ? encensDe(entry.speciesId) : null;
    if (encens) {
      note = 'Groupe Inconnu : il ne pond pas lui-même. On l\'obtient en faisant pondre ' + nomParEspece(bebe)
        + ', son évolution, l\'un des parents tenant ' + avecArticle(encens.objet, '\'') + ' : sans lui, l\'œuf donne '
        + nomParEspece(bebe) + '.';
    } else if (bebe !== null) note = 'Groupe Inconnu : il ne pond pas lui-même. On l\'obtient en faisant pondre ' + nomParEspece(bebe) + ', son évolution.';
    else if (groupes.includes(OEUF_INCONNU)) note = 'Groupe Inconnu : ce Pokémon ne se reproduit avec personne.';
    else if (groupes.includes(OEUF_METAMORPH)) note = 'Métamorph s\'accouple avec tout ce qui n\'est pas du groupe Inconnu.';
    else note = 'Se reproduit avec tout Pokémon partageant l\'un de ces groupes, ainsi qu\'avec Métamorph.';
    const aller = creerElement('button', 'toggle-btn fiche-oeufs-aller', 'Voir les partenaires compatibles');
    aller.type = 'button';
    aller.addEventListener('click', () => {
      if (typeof closePreview === 'function') closePreview();
      if (typeof showPage === 'function') showPage('reproduction');
      if (typeof ouvrirCoParent === 'function') ouvrirCoParent(entry);
    });
    ficheOeufs.replaceChildren(puces, ligne, creerElement('p', 'genre-note', note), aller);
  }

  Object.assign(window, {
    calculerRangsStats, rangDe, dessinerStats, dessinerPaliers,
    dessinerEffort, dessinerTalents, dessinerOeufs,
  });
})();

// ---------------------------------------------------------------------------
// 6. Notice et lignée : what the open game's Pokédex says, and the evolution
// family cut to the species that game knows.
(() => {
  'use strict';

  const OEUF_INCONNU = 15;
  const BONHEUR_ACTUEL = 160;
  const BONHEUR_ANCIEN = 220;
  // The threshold belongs to the game, not to the species; Let's Go has no
  // happiness evolution at all.
  const BONHEUR_PAR_JEU = {
    gsc: 220, cristal: 220, rse: 220, emeraude: 220, frlg: 220, dp: 220, pt: 220, hgss: 220, bdsp: 220,
    bw: 220, b2w2: 220, xy: 220, oras: 220, sm: 220, usum: 220,
    letsgo: null, swsh: 160, pla: 160, sv: 160, za: 160,
  };

  // ---- état

  let enfantsIndex = null;
  let tirageNotice = 0;
  let tirageEvolution = 0;

  // ---- calculs

  function jeuOuvert() {
    const onglet = typeof currentTab !== 'undefined' ? currentTab : 'home';
    return typeof gameByKey !== 'undefined' && gameByKey[onglet] ? gameByKey[onglet] : null;
  }

  function indexDesEnfants() {
    const fiches = fichesEmbarquees();
    if (!fiches) return { parParent: new Map(), parForme: new Map() };
    if (enfantsIndex && enfantsIndex.fiches === fiches) return enfantsIndex;
    // By species (species only), and by the entry a step leads from: a form
    // counts there when the data gives it a step of its own (Midnight
    // Lycanroc, Alolan Raichu), and a step from one form is that form's.
    const parParent = new Map();
    const parForme = new Map();
    const ajouter = (index, cle, id) => {
      if (!index.has(cle)) index.set(cle, []);
      index.get(cle).push(id);
    };
    const ids = Object.keys(fiches.especes).map(Number).sort((a, b) => a - b);
    const fixe = (v) => v !== null && v !== undefined;
    for (const id of ids) {
      const evo = fiches.especes[id] && fiches.especes[id].evo;
      if (!evo || !fixe(evo.de)) continue;
      if (id <= 10000) ajouter(parParent, evo.de, id);
      if (id <= 10000 || evo.versForme === id) ajouter(parForme, fixe(evo.deForme) ? evo.deForme : evo.de, id);
    }
    enfantsIndex = { fiches, parParent, parForme };
    return enfantsIndex;
  }

  function enfantsDe(speciesId) {
    return indexDesEnfants().parParent.get(speciesId) || [];
  }

  function evolutionDe(speciesId) {
    return enfantsDe(speciesId)[0] ?? null;
  }

  // Being in the "Inconnu" group and evolving is not enough: Cosmog evolves
  // into Pokémon that do not breed either.
  function especeBebe(speciesId, groupes) {
    if (!(groupes || []).includes(OEUF_INCONNU)) return null;
    const suite = evolutionDe(speciesId);
    if (suite === null) return null;
    const fiches = fichesEmbarquees();
    const oeufs = fiches && fiches.especes[suite] ? fiches.especes[suite].oeufs || [] : [];
    return oeufs.length && !oeufs.includes(OEUF_INCONNU) ? suite : null;
  }

  // The baby of a line that hatches only when a parent holds an incense
  // (Azurill, Munchlax): {objet, suite}, or null. The line's first species is
  // its baby; the dictionary names the line's incense.
  function encensDe(speciesId) {
    const fiches = fichesEmbarquees();
    const fiche = fiches ? fiches.especes[speciesId] : null;
    const encens = fiches && fiches.dico.encens;
    if (!fiche || !encens || fiche.lignee === null || fiche.lignee === undefined || !Object.hasOwn(encens, fiche.lignee)) return null;
    if (fiche.evo && fiche.evo.de !== null && fiche.evo.de !== undefined) return null;
    const objet = motDico('objets', encens[fiche.lignee]);
    const suite = evolutionDe(speciesId);
    return objet && suite !== null ? { objet, suite } : null;
  }

  // "l’Encens Mer": the article of an item's name, elided with the sentence's own apostrophe.
  function avecArticle(nom, apostrophe = '’') {
    return (commenceParVoyelle(nom) ? 'l' + apostrophe : 'le ') + nom;
  }

  function entreeDeLEspece(speciesId) {
    if (typeof allEntries === 'undefined') return null;
    return allEntries.find((e) => e.id === speciesId && e.speciesId === speciesId)
      || allEntries.find((e) => e.speciesId === speciesId) || null;
  }

  function nomParEspece(speciesId) {
    const entry = entreeDeLEspece(speciesId);
    return entry ? nomAffiche(entry) : 'n°' + speciesId;
  }

  // The entry of this id by its name; an id no entry has, by its species'.
  function nomDeLEntree(id) {
    const entry = entreeDeId(id);
    return entry ? nomAffiche(entry) : nomParEspece(id);
  }

  // The parent of a step: the one form that evolves when the data names it
  // (white-striped Basculin), else the species.
  function entreeDuParent(det) {
    const forme = det && det.deForme !== null && det.deForme !== undefined && typeof allEntries !== 'undefined'
      ? allEntries.find((e) => e.id === det.deForme) : null;
    return forme || entreeDeLEspece(det.de);
  }

  function nomDuParent(det) {
    const entry = entreeDuParent(det);
    return entry ? nomAffiche(entry) : 'n°' + det.de;
  }

  function guillemetsImbriques(texte) {
    return String(texte).replace(/«\s*/g, '“').replace(/\s*»/g, '”');
  }

  function especesDuJeu(reserve, cleJeu) {
    if (!reserve || !reserve.jeux || typeof gameByKey === 'undefined' || !gameByKey[cleJeu]) return null;
    const table = reserve.jeux[cleJeu];
    const ids = table ? Object.keys(table) : [];
    return ids.length ? new Set(ids.map(Number)) : null;
  }

  function seuilBonheur() {
    const jeu = jeuOuvert();
    if (!jeu) return { valeur: BONHEUR_ACTUEL, ancien: true };
    return { valeur: Object.hasOwn(BONHEUR_PAR_JEU, jeu.key) ? BONHEUR_PAR_JEU[jeu.key] : BONHEUR_ACTUEL, ancien: false };
  }

  // Tyrogue's three evolutions, by its Attack against its Defense.
  const ATTAQUE_DEFENSE = { 1: 'Attaque > Défense', '-1': 'Attaque < Défense', 0: 'Attaque = Défense' };

  function conditionEvolution(det) {
    if (!det) return [];
    const parts = [];
    const a = (v) => v !== null && v !== undefined;
    const mot = (famille, id) => (a(id) ? motDico(famille, id) : null);
    const declencheur = mot('declencheurs', det.declencheur);
    if (declencheur) parts.push(declencheur);
    if (a(det.niveau)) parts.push('niveau ' + det.niveau);
    if (a(det.attaqueDefense) && Object.hasOwn(ATTAQUE_DEFENSE, det.attaqueDefense)) parts.push(ATTAQUE_DEFENSE[det.attaqueDefense]);
    const objet = mot('objets', det.objet);
    if (objet) parts.push(objet);
    const tenu = mot('objets', det.objetTenu);
    if (tenu) parts.push('en tenant ' + tenu);
    const lieu = mot('lieux', det.lieu);
    if (lieu) parts.push('à ' + lieu);
    if (det.rocher) parts.push('près d’un rocher particulier');
    const region = mot('regions', det.region);
    if (region) parts.push('dans la région ' + (/^[aeiou]/i.test(region.normalize('NFD')) ? 'd’' : 'de ') + region);
    const capacite = mot('attaques', det.capacite);
    if (capacite) parts.push('en connaissant ' + capacite);
    if (a(det.typeCapacite) && TYPES_FR[det.typeCapacite]) parts.push('en connaissant une capacité ' + TYPES_FR[det.typeCapacite]);
    const utilisee = mot('attaques', det.capaciteUtilisee);
    if (utilisee) parts.push('après avoir utilisé ' + utilisee + (a(det.fois) ? ' ' + det.fois + ' fois' : ''));
    if (a(det.especeEquipe)) parts.push('avec ' + nomParEspece(det.especeEquipe) + ' dans l’équipe');
    if (a(det.typeEquipe) && TYPES_FR[det.typeEquipe]) parts.push('avec un Pokémon ' + TYPES_FR[det.typeEquipe] + ' dans l’équipe');
    if (a(det.especeEchange)) parts.push('contre ' + nomParEspece(det.especeEchange));
    if (a(det.pas)) parts.push('après ' + enChiffres(det.pas) + ' pas à ses côtés');
    if (a(det.degats)) parts.push('après avoir perdu au moins ' + enChiffres(det.degats) + ' PV');
    if (det.pluie) parts.push('sous la pluie');
    if (det.retournee) parts.push('console tenue à l’envers');
    if (det.multijoueur) parts.push('en jeu à plusieurs');
    if (a(det.affection)) parts.push('affection ' + det.affection);
    if (a(det.beaute)) parts.push('beauté ' + det.beaute);
    if (a(det.bonheur)) {
      const seuil = seuilBonheur();
      if (seuil.valeur !== null) {
        parts.push('bonheur ' + seuil.valeur + (seuil.ancien ? ' (' + BONHEUR_ANCIEN + ' avant la 8ᵉ génération)' : ''));
      }
    }
    if (a(det.genre)) parts.push(det.genre === 1 ? 'femelle uniquement' : 'mâle uniquement');
    if (a(det.moment)) parts.push(motDuMoment(det.moment));
    return parts;
  }

  // Any other time of day reads as night, the data's oldest.
  const MOMENTS = { day: 'le jour', night: 'la nuit', dusk: 'au crépuscule', 'full-moon': 'une nuit de pleine lune' };
  function motDuMoment(moment) {
    return Object.hasOwn(MOMENTS, moment) ? MOMENTS[moment] : MOMENTS.night;
  }

  // A form the data gives a step of its own (Gourgeist Super, Midnight Lycanroc).
  function aSonEtape(id) {
    const fiches = fichesEmbarquees();
    const evo = fiches && fiches.especes[id] ? fiches.especes[id].evo : null;
    return Boolean(evo) && evo.versForme === id;
  }

  function especeDeLEntree(id) {
    const entry = typeof allEntries !== 'undefined' ? allEntries.find((e) => e.id === id) : null;
    return entry ? entry.speciesId : id;
  }

  // The entries whose step leads from this one (species or form), in id order.
  function enfantsDeLaForme(id) {
    return indexDesEnfants().parForme.get(id) || [];
  }

  // The ways of one step: the open game's own when its record names them (an
  // empty list: not made in that game), else today's.
  function voiesDeLEtape(id, cleJeu) {
    const fiches = fichesEmbarquees();
    const fiche = fiches && fiches.especes[id];
    if (!fiche || !fiche.evo) return [];
    if (cleJeu && fiche.evoJeux && Object.hasOwn(fiche.evoJeux, cleJeu)) return listeDe(fiche.evoJeux[cleJeu]);
    return [fiche.evo, ...listeDe(fiche.evoAussi)];
  }

  // The chain of ancestors, then every descendant breadth first, forms
  // included (Rockruff: Midday, Midnight, and Dusk from its Own Tempo form);
  // sibling branches of an ancestor are left out. A form with a step of its
  // own climbs and descends through its forms. A step: {de, vers, det, forme,
  // id}: `forme` the form it leads to, `id` the record that holds its ways.
  function etapesDeLaLignee(entry) {
    const speciesId = entry.speciesId;
    const fiches = fichesEmbarquees();
    // A form met only as it is, or taken by another (Bloodmoon Ursaluna, costume
    // Pikachu), neither comes from the line nor evolves; one with a step of its
    // own (Own Tempo Rockruff) keeps that step.
    const sans = entry.id !== speciesId && fiches.especes[entry.id] ? fiches.especes[entry.id].sansOeuf : null;
    if (sans && sans.comment !== 'combat' && !enfantsDeLaForme(entry.id).length) return [];
    const etapes = [];
    const vus = new Set();
    const fixe = (v) => v !== null && v !== undefined;
    let courant = aSonEtape(entry.id) ? entry.id : speciesId;
    vus.add(courant);
    for (;;) {
      const evo = fiches.especes[courant] && fiches.especes[courant].evo;
      const espece = especeDeLEntree(courant);
      if (!evo || !fixe(evo.de) || vus.has('espece ' + espece)) break;
      vus.add('espece ' + espece);
      etapes.unshift({ de: evo.de, vers: espece, det: evo, forme: courant === espece ? null : courant, id: courant });
      courant = fixe(evo.deForme) && aSonEtape(evo.deForme) ? evo.deForme : evo.de;
      vus.add(courant);
    }
    const formesDeLEspece = typeof allEntries !== 'undefined'
      ? allEntries.filter((e) => e.speciesId === speciesId && e.id !== speciesId).map((e) => e.id) : [];
    const file = entry.id !== speciesId && enfantsDeLaForme(entry.id).length ? [entry.id]
      : [speciesId, ...formesDeLEspece.filter((id) => enfantsDeLaForme(id).length)];
    for (const id of file) vus.add(id);
    while (file.length) {
      const parent = file.shift();
      for (const id of enfantsDeLaForme(parent)) {
        if (vus.has(id)) continue;
        vus.add(id);
        const espece = especeDeLEntree(id);
        etapes.push({ de: especeDeLEntree(parent), vers: espece, det: fiches.especes[id].evo, forme: id === espece ? null : id, id });
        file.push(id);
      }
    }
    return etapes;
  }

  // ---- dessin

  async function dessinerNotice(entry) {
    if (ficheBlocNotice) ficheBlocNotice.hidden = true;
    if (ficheNotice) ficheNotice.textContent = '';
    tirageNotice += 1;
    const mien = tirageNotice;
    try {
      await chargerDescriptions();
    } catch {
      return;
    }
    if (mien !== tirageNotice || !ficheNotice || typeof descriptionEspece !== 'function') return;
    const onglet = typeof currentTab !== 'undefined' ? currentTab : 'home';
    const notice = descriptionEspece(entry.id, onglet) || descriptionEspece(entry.speciesId, onglet);
    if (!notice || !notice.entrees || !notice.entrees.length) return;
    for (const { version, texte } of notice.entrees) {
      ficheNotice.append(creerElement('span', 'notice-version', 'Pokémon ' + version),
        creerElement('p', 'notice-texte', '« ' + guillemetsImbriques(texte) + ' »'));
    }
    const pied = creerElement('div', 'notice-pied');
    const jeu = typeof gameByKey !== 'undefined' ? gameByKey[notice.jeu] : null;
    const titre = jeu ? jeu.title : texteDe(notice.jeu);
    if (titre) pied.appendChild(creerElement('span', notice.propre ? 'note-pastille compte' : 'note-pastille', 'D\'après ' + titre));
    if (notice.propre === false && jeuOuvert()) pied.appendChild(creerElement('span', 'note-pastille ailleurs', 'Pas de notice dans ce jeu'));
    if (pied.childNodes.length) ficheNotice.appendChild(pied);
    if (ficheBlocNotice) ficheBlocNotice.hidden = false;
  }

  function entreeDeId(id) {
    return id !== null && id !== undefined && typeof allEntries !== 'undefined' ? allEntries.find((e) => e.id === id) || null : null;
  }

  // One line per way of the step; `det` null: the step is not made in the open game.
  function ligneEtape(etape, det, speciesId) {
    const ligne = creerElement('div', etape.vers === speciesId ? 'evo evo-etape ici' : 'evo evo-etape');
    const forme = entreeDeId(etape.forme);
    const enfant = forme ? nomAffiche(forme) : nomParEspece(etape.vers);
    ligne.append(nomDuParent(det || etape.det) + ' ', creerElement('span', 'evo-etape-fleche', '→'), ' ',
      etape.vers === speciesId ? enGras(enfant) : enfant);
    const parts = det ? conditionEvolution(det) : ['ne se fait pas dans ce jeu'];
    if (parts.length) ligne.append(' ', creerElement('small', 'evo-etape-condition', '· ' + parts.join(', ')));
    return ligne;
  }

  // The species a game without a survey knows: those of its own Pokédex.
  function especesDuPokedex(jeu) {
    const dex = typeof DONNEES_EMBARQUEES !== 'undefined' && DONNEES_EMBARQUEES ? DONNEES_EMBARQUEES.dex : null;
    if (!dex || !jeu) return null;
    const ids = new Set();
    for (const variante of [jeu.regional, jeu.second]) {
      if (!variante) continue;
      if (variante.upTo) for (let n = 1; n <= variante.upTo; n += 1) ids.add(n);
      for (const nom of listeDe(variante.dexes)) for (const paire of listeDe(dex[nom])) ids.add(paire[0]);
    }
    return ids.size ? ids : null;
  }

  // A step stands in the open game when its two species are known there, and
  // the forms it names are the game's.
  function etapeDuJeu(etape, connues, jeu) {
    if (!connues.has(etape.de) || !connues.has(etape.vers)) return false;
    if (typeof formAllowedInGame !== 'function') return true;
    return [entreeDeId(etape.forme), entreeDeId(etape.det && etape.det.deForme)]
      .every((forme) => !forme || formAllowedInGame(forme, jeu));
  }

  async function dessinerEvolution(entry, fiche) {
    if (!ficheEvolution) return;
    tirageEvolution += 1;
    const mien = tirageEvolution;
    if (!fichesEmbarquees()) {
      messageVide(ficheEvolution, 'Non renseignée.');
      return;
    }
    const etapes = etapesDeLaLignee(entry);
    if (!etapes.length) {
      messageVide(ficheEvolution, 'Ce Pokémon n\'évolue pas.');
      return;
    }
    let connues = null;
    const jeu = jeuOuvert();
    if (jeu) {
      try {
        connues = especesDuJeu(await chargerLieux(), jeu.key) || especesDuPokedex(jeu);
      } catch {
        connues = null; // better everything than nothing
      }
      if (mien !== tirageEvolution) return;
    }
    const gardees = connues ? etapes.filter((e) => etapeDuJeu(e, connues, jeu)) : etapes;
    if (!gardees.length) {
      messageVide(ficheEvolution, connues ? 'Aucune de ses évolutions n\'existe dans ce jeu.' : 'Ce Pokémon n\'évolue pas.');
      return;
    }
    ficheEvolution.textContent = '';
    if (gardees.length < etapes.length) {
      const absents = [];
      for (const e of etapes) {
        if (gardees.includes(e)) continue;
        for (const id of [e.de, e.vers]) if (!connues.has(id) && !absents.includes(id)) absents.push(id);
      }
      if (absents.length) {
        ficheEvolution.appendChild(creerElement('p', 'evo-hors-jeu',
          pluriel(absents.length, 'Absent de ce jeu : ', 'Absents de ce jeu : ') + absents.map(nomParEspece).join(', ')));
      }
    }
    for (const e of gardees) {
      const voies = voiesDeLEtape(e.id, jeu ? jeu.key : null);
      for (const det of voies.length ? voies : [null]) ficheEvolution.appendChild(ligneEtape(e, det, entry.speciesId));
    }
  }

  Object.assign(window, {
    BONHEUR_PAR_JEU, enfantsDe, evolutionDe, especeBebe, encensDe, avecArticle, nomParEspece, nomDeLEntree, entreeDuParent, nomDuParent, guillemetsImbriques,
    especesDuJeu, especesDuPokedex, seuilBonheur, voiesDeLEtape, etapesDeLaLignee, enfantsDeLaForme,
    conditionEvolution, motDuMoment, dessinerNotice, dessinerEvolution,
  });
})();

// ---------------------------------------------------------------------------
// 7. Obtention : where to get it, from the recorded encounters, the surveyed
// locations and the Cobblemon spawn tables, drawn one after the other.
(() => {
  'use strict';

  const CADEAUX = {
    'Bourg Palette': ['le Prof. Chen', 'au début de l\'aventure'],
    'Bourg Geon': ['le Prof. Orme', 'au début de l\'aventure'],
    'Route 101': ['le Prof. Seko', 'tiré de son sac, alors qu\'il est attaqué'],
    'Bourg-en-Vol': ['le Prof. Seko', 'une fois la Ligue terminée'],
    'Lac Vérité': ['le Prof. Sorbier', 'dans la mallette abandonnée'],
    'Route 201': ['le Prof. Sorbier', 'dans la mallette abandonnée'],
    Renouet: ['le Prof. Keteleeria', 'dans un colis déposé chez toi'],
    Pavonnay: ['Bel', 'au début de l\'aventure'],
    Volucité: ['Bel', ''],
    Quarellis: ['le Prof. Platane', 'au début de l\'aventure'],
    Illumis: ['le Prof. Platane', 'dans son laboratoire'],
    'Lili’i': ['le Prof. Euphorbe', 'au début de l\'aventure'],
    'Route 1': ['le Prof. Euphorbe', 'au début de l\'aventure'],
    Paddoxton: ['Tarak', 'au début de l\'aventure'],
    Doublonville: ['Bill', 'chez lui'],
    Unionpolis: ['Bébé', 'chez elle'],
    Safrania: ['Pierre Rochard', 'à la Sylphe SARL'],
    'Dojo de la Maîtrise': ['le maître du Dojo', ''],
    'Plaine Salutation': ['le maître du Dojo', 'une fois ses épreuves passées'],
    'Point de Rencontre': ['un dresseur du Point de Rencontre', 'avec une sauvegarde Let\'s Go sur la console'],
  };
  const METHODE_CADEAU = 18;
  const METHODE_OEUF_OFFERT = 19;

  // Methods the data API leaves untranslated or without any text.
  const METHODES_RENCONTRE_FR = {
    32: 'Scanner Insulaire', 33: 'Appelé en renfort', 34: 'Pêche dans les remous',
    35: 'En secouant un arbre à baies', 36: 'Échange avec un personnage', 37: 'Appelé en renfort dans un remous',
    40: 'Pokémon volant dans le ciel', 44: 'Après cinq rencontres au même endroit',
    45: 'Jirachi du disque bonus américain de Colosseum', 46: 'Celebi ou Pikachu du disque bonus japonais de Colosseum',
    47: 'Jirachi de la version PAL de Pokémon Channel', 48: 'Manaphy transféré depuis Pokémon Ranger',
    49: 'Pikachu, Élekable ou Magmar depuis Pokémon Battle Revolution',
    50: 'Œuf du Pokémon Center de New York, avec la capacité Vœu',
    51: 'Capturé sur un Dresseur dans Pokémon Colosseum ou XD',
    52: 'Capturé sur un Dresseur dans Colosseum ou XD, après un premier échec',
    53: 'Dans l\'un des trois Poké Spots de Pokémon XD', 54: 'Dans une Trouée Cachée',
    55: 'En enduisant un arbre de miel, puis en attendant', 56: 'Surgissant du sol ou d\'un marécage',
    57: 'Apparition fixe, à un endroit précis', 58: 'Apparition fixe dans l\'eau', 59: 'Pourchassé en entrant dans l\'eau',
    60: 'Lors d\'une Expédition Dynamax', 61: 'Raid Dynamax', 62: 'Surgi d\'une poubelle', 63: 'Surgi d\'un buisson agité',
    64: 'Tombé du plafond d\'une grotte', 65: 'Surgi du sol', 66: 'Fondant du ciel',
  };

  // The one question that changes a dex: catchable here or not.
  const LIBELLES_CATEGORIE = {
    sauvage: 'Capturable', evolution: 'Ne se capture pas', offert: 'Ne se capture pas',
    echange: 'Ne se capture pas', oeuf: 'Ne se capture pas', indisponible: 'Ne se capture pas',
    'non-releve': 'Non relevé',
  };
  const NUANCES_CATEGORIE = {
    sauvage: 'Capturable dans ce jeu', evolution: 'S\'obtient par évolution', offert: 'Offert au cours de l\'aventure',
    echange: 'S\'obtient par un échange interne', oeuf: 'S\'obtient par œuf', indisponible: 'Absent de ce jeu — à transférer',
    'non-releve': 'Le relevé de ce jeu est incomplet : il s’y trouve peut-être',
  };
  const LIBELLES_MENTION = {
    introuvable: 'Introuvable ici', echange: 'Échange interne', evolution: 'Par évolution', offert: 'Pokémon offert',
    oeuf: 'Par un œuf', fixe: 'Rencontre fixe', troupeau: 'En horde', rare: 'Apparition rare', raid: 'En raid',
    apparition: 'Apparition massive', 'poke-radar': 'Poké Radar', distorsion: 'Distorsion', peche: 'À la canne',
    surf: 'Sur l\'eau', meteo: 'Selon la météo', jour: 'Le jour', nuit: 'La nuit', saison: 'Selon la saison',
  };

  const RARETE_CLASSE = ['commun', 'peu-commun', 'rare', 'tres-rare'];
  const RANG_DIMENSION = { 0: 0, 1: 1, 2: 2, '-1': 3 };
  const PORTEE_LIBELLE = { 1: 'Partout en surface', 2: 'Partout dans le Nether', 3: 'Partout dans l\'End' };
  const BIOMES_MONTRES = 6;
  const DIMENSION_CLASSE = { '-1': 'dim-ailleurs', 0: 'dim-surface', 1: 'dim-nether', 2: 'dim-end' };
  const DIMENSION_PUCE = { 0: '🌍 Surface', 1: '🔥 Nether', 2: '🌌 End' };
  const MONDE_CLASSE = { 0: 'overworld', 1: 'nether', 2: 'end' };
  // What may touch no species name in a text: A-Z, a-z, À-ÿ and digits.
  function lettre(texte, i) {
    const c = i >= 0 && i < texte.length ? texte.charCodeAt(i) : -1;
    return (c >= 48 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122) || (c >= 0xc0 && c <= 0xff);
  }

  // ---- état

  let tirage = 0;
  let motifEspeces = null;
  let indexNoms = null;
  let motifPieges;

  // ---- calculs

  function ongletOuvert() {
    return typeof currentTab !== 'undefined' ? currentTab : 'home';
  }

  function jeuOuvert() {
    const onglet = ongletOuvert();
    return typeof gameByKey !== 'undefined' && gameByKey[onglet] ? gameByKey[onglet] : null;
  }

  function ficheToujoursOuverte(entry) {
    return typeof previewEntry === 'undefined' || previewEntry === entry;
  }

  function nomMethode(id) {
    return METHODES_RENCONTRE_FR[id] || motDico('methodes', id);
  }

  function abrege(liste, n) {
    const tete = liste.slice(0, n).join(', ');
    const reste = liste.length - n;
    return reste > 0 ? `${tete} et ${reste} ${pluriel(reste, 'autre')}` : tete;
  }

  function echapper(texte) {
    return texte.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  }

  function alternatives(noms) {
    return [...new Set(noms)].filter(Boolean).sort((a, b) => b.length - a.length).map(echapper).join('|');
  }

  // French names win when both languages write a name the same way.
  function especeParNom(nom) {
    if (!indexNoms) {
      indexNoms = new Map();
      const entrees = typeof allEntries !== 'undefined' ? allEntries : [];
      for (const e of entrees) {
        const cle = String(e.display || '').trim().toLowerCase();
        if (cle && !indexNoms.has(cle)) indexNoms.set(cle, e);
      }
      for (const e of entrees) {
        const cle = String(e.displayEn || '').trim().toLowerCase();
        if (cle && !indexNoms.has(cle)) indexNoms.set(cle, e);
      }
    }
    return indexNoms.get(String(nom || '').trim().toLowerCase()) || null;
  }

  // The species names of a text, found as one pattern of every name, longest first, that no
  // letter or digit touches would find them: at each place the longest name that stands alone,
  // then on from its end. A place tries only the names that start with its two characters: a
  // pattern of 1 300 alternatives tries them all, at every character.
  const deuxPremiers = (texte, i) => texte.charCodeAt(i) * 65536 + (texte.charCodeAt(i + 1) || 0);

  function chercheurDeNoms(noms) {
    const parDebut = new Map();
    const courts = [];
    for (const nom of [...new Set(noms)].filter(Boolean).sort((a, b) => b.length - a.length)) {
      if (nom.length < 2) {
        courts.push(nom);
        continue;
      }
      const debut = deuxPremiers(nom, 0);
      if (!parDebut.has(debut)) parDebut.set(debut, []);
      parDebut.get(debut).push(nom);
    }
    if (!parDebut.size && !courts.length) return null;
    const seul = (texte, i) => (n) => texte.startsWith(n, i) && !lettre(texte, i + n.length);
    return function trouver(texte) {
      const trouves = [];
      for (let i = 0; i < texte.length;) {
        let nom;
        if (!lettre(texte, i - 1)) {
          const candidats = parDebut.get(deuxPremiers(texte, i));
          nom = (candidats && candidats.find(seul(texte, i))) || (courts.length ? courts.find(seul(texte, i)) : undefined);
        }
        if (nom) {
          trouves.push([i, nom]);
          i += nom.length;
        } else {
          i += 1;
        }
      }
      return trouves;
    };
  }

  function motifs() {
    if (!motifEspeces) {
      const entrees = typeof allEntries !== 'undefined' ? allEntries : [];
      motifEspeces = chercheurDeNoms(entrees.map((e) => e.display));
      // Places whose name holds a species name (Lac Milobellus) are traps.
      const fiches = fichesEmbarquees();
      const lieux = fiches && fiches.dico.lieux ? Object.values(fiches.dico.lieux).map((l) => l.fr || l.en || '') : [];
      const pieges = motifEspeces ? lieux.filter((lieu) => motifEspeces(lieu).some(([, nom]) => nom !== lieu)) : [];
      motifPieges = pieges.length ? new RegExp(alternatives(pieges), 'g') : null;
    }
    return { especes: motifEspeces, pieges: motifPieges };
  }

  function ligneDuJeu(table, entry) {
    if (!table) return null;
    return table[entry.id] || table[entry.speciesId] || null;
  }

  function lieuxDeLEspece(reserve, entry) {
    const lignes = [];
    if (!reserve || !reserve.jeux) return lignes;
    for (const jeu of GAMES) {
      const ligne = ligneDuJeu(reserve.jeux[jeu.key], entry);
      if (!ligne) continue;
      const [texte, categorie, mentions, precisions] = ligne;
      lignes.push({
        jeu: jeu.key,
        titre: jeu.title,
        texte: reserve.textes[texte] ?? '',
        categorie: reserve.categories[categorie] ?? String(categorie),
        mentions: (mentions || []).map((m) => reserve.mentions[m] ?? String(m)),
        precisions: (precisions || []).map((t) => reserve.textes[t]).filter(Boolean),
      });
    }
    return lignes;
  }

  function familleHorsJeu(reserve, i) {
    const mods = (reserve.famillesMod && reserve.famillesMod[i]) || [];
    if (!mods.length) return reserve.familles[i] ?? String(i);
    return mods.map(([mod, biomes]) => biomes.join(', ') + ' (' + mod + ')').join(' · ');
  }

  function modsDeLaLigne(reserve, familles) {
    const mods = [];
    const ajouter = (m) => {
      if (m && !mods.includes(m)) mods.push(m);
    };
    for (const i of familles) {
      ajouter(reserve.famillesRequis && reserve.famillesRequis[i]);
      for (const [mod] of (reserve.famillesMod && reserve.famillesMod[i]) || []) ajouter(mod);
    }
    return mods;
  }

  // A form spawns only where its own lines say: an Alolan Diglett does not
  // spawn where Kanto's does.
  function spawnsDeLEspece(reserve, entry) {
    const brutes = reserve && reserve.especes ? reserve.especes[entry.id] || [] : [];
    const nom = (liste, i) => (i === -1 || i === null || i === undefined ? null : liste[i] ?? null);
    const lignes = brutes.map((f) => {
      const dimension = typeof f[15] === 'number' ? f[15] : 0;
      return {
        biomes: (f[0] || []).map((i) => reserve.biomes[i]).filter(Boolean),
        biomesExclus: (f[1] || []).map((i) => reserve.biomes[i]).filter(Boolean),
        rarete: nom(reserve.raretes, f[2]),
        indiceRarete: f[2],
        niveauMin: f[3],
        niveauMax: f[4],
        contexte: nom(reserve.contextes, f[5]),
        temps: nom(reserve.temps, f[6]),
        meteo: nom(reserve.meteos, f[7]),
        poids: Number(f[8]) || 0,
        note: nom(reserve.notes, f[9]),
        structures: (f[10] || []).map((i) => reserve.structures[i]).filter(Boolean),
        sousTerre: f[11] === 1,
        horsJeu: (f[12] || []).map((i) => familleHorsJeu(reserve, i)),
        horsJeuExclus: (f[13] || []).map((i) => familleHorsJeu(reserve, i)),
        modsRequis: modsDeLaLigne(reserve, f[12] || []),
        portee: f[14] || 0,
        dimension,
        rangMonde: RANG_DIMENSION[dimension] ?? 3,
        part: null,
      };
    });
    // A single line of a tier would read 100 % and suggest a certainty.
    const parRarete = new Map();
    for (const l of lignes) {
      if (!parRarete.has(l.indiceRarete)) parRarete.set(l.indiceRarete, []);
      parRarete.get(l.indiceRarete).push(l);
    }
    for (const tier of parRarete.values()) {
      const total = tier.reduce((s, l) => s + l.poids, 0);
      if (tier.length > 1 && total > 0) for (const l of tier) l.part = Math.round((100 * l.poids) / total);
    }
    return lignes.sort((a, b) => a.rangMonde - b.rangMonde || a.indiceRarete - b.indiceRarete || b.poids - a.poids);
  }

  // ---- dessin

  function boutonEspece(entry) {
    const nom = nomAffiche(entry);
    const bouton = creerElement('button', 'obt-espece', nom);
    bouton.type = 'button';
    bouton.title = 'Ouvrir la fiche de ' + nom;
    bouton.addEventListener('click', (e) => {
      e.stopPropagation();
      if (typeof openPreview === 'function') openPreview(entry, null);
    });
    return bouton;
  }

  // The survey writes a line's levels bare at its end: "Bourg Palette • Reçu en cadeau (5)".
  function niveauxEnToutesLettres(texte) {
    return String(texte).replace(/\((\d+)(?:\s*[-–]\s*(\d+))?(?=(?:,[^()\n]*)?\)$)/gm,
      (_, min, max) => (max ? `(niveaux ${min} à ${max}` : `(niveau ${min}`));
  }

  function poserTexteObtention(el, texte, exclure) {
    texte = niveauxEnToutesLettres(texte);
    const { especes, pieges } = motifs();
    if (!especes) {
      el.append(texte);
      return;
    }
    const zones = pieges ? [...texte.matchAll(pieges)].map((m) => [m.index, m.index + m[0].length]) : [];
    let depuis = 0;
    for (const [debut, nom] of especes(texte)) {
      const fin = debut + nom.length;
      const entry = especeParNom(nom);
      if (!entry || entry.speciesId === exclure || zones.some(([a, b]) => debut < b && fin > a)) continue;
      el.append(texte.slice(depuis, debut), boutonEspece(entry));
      depuis = fin;
    }
    el.append(texte.slice(depuis));
  }

  function titreDeGroupe(texte, compte) {
    const titre = creerElement('div', 'obt-jeu-titre', texte);
    if (compte !== null) titre.appendChild(creerElement('span', 'obt-compte', String(compte)));
    return titre;
  }

  function viderObtention() {
    tirage += 1;
    if (ficheObtention) {
      ficheObtention.textContent = '';
      delete ficheObtention.dataset.attenteReleve;
    }
    if (ficheObtentionNav) ficheObtentionNav.textContent = '';
  }

  function commenceParVoyelle(nom) {
    return /^[aeiouyh]/i.test(String(nom).normalize('NFD'));
  }

  // "9ᵉ génération", "7ᵉ et 8ᵉ générations".
  function generations(liste) {
    const noms = liste.map((g) => g + 'ᵉ');
    const texte = noms.length > 1 ? noms.slice(0, -1).join(', ') + ' et ' + noms.at(-1) : noms[0];
    return texte + ' ' + pluriel(liste.length, 'génération');
  }

  // Where a form no egg gives comes from, as its record says: a battle, another
  // form that takes it, or fixed encounters and gifts (Bloodmoon Ursaluna).
  function origineSansOeuf(sans) {
    if (sans.comment === 'combat') return 'Cette forme ne dure que le temps d’un combat : c’est ' + nomDeLEntree(sans.de) + ' qui la prend.';
    if (sans.comment === 'change') return 'C’est ' + nomDeLEntree(sans.de) + ' qui prend cette forme.';
    const quand = Array.isArray(sans.generations) && sans.generations.length ? ' (' + generations(sans.generations) + ')' : '';
    return 'Cette forme ne vient que de rencontres fixées, de cadeaux ou de distributions' + quand + '.';
  }

  // `horsJeu`: the open game has no way for this step.
  function ligneParEvolution(evo, horsJeu = false) {
    const parent = entreeDuParent(evo);
    const nomParent = parent ? nomAffiche(parent) : nomParEspece(evo.de);
    const tete = creerElement('div', 'obt-jeu', 'Par évolution ' + (commenceParVoyelle(nomParent) ? 'd\'' : 'de '));
    tete.appendChild(parent ? boutonEspece(parent) : document.createTextNode(nomParent));
    tete.appendChild(creerElement('span', 'obt-cat evolution',
      jeuOuvert() ? 'Ne se capture pas dans ce jeu' : 'Ne se capture pas à l\'état sauvage'));
    const ligne = creerElement('div', 'obt-ligne par-evolution');
    ligne.appendChild(tete);
    const parts = horsJeu ? ['ne se fait pas dans ce jeu'] : conditionEvolution(evo);
    if (parts.length) ligne.appendChild(creerElement('div', 'obt-detail', parts.join(', ')));
    return ligne;
  }

  function ligneRencontre([, lieu, methode, min, max, taux]) {
    const nomLieu = motDico('lieux', lieu) || 'lieu ' + lieu;
    const tete = creerElement('div', 'obt-jeu', nomLieu);
    const cadeau = (methode === METHODE_CADEAU || methode === METHODE_OEUF_OFFERT) ? CADEAUX[nomLieu] : null;
    if (cadeau) {
      tete.appendChild(creerElement('span', 'obt-cat offert', (methode === METHODE_OEUF_OFFERT ? 'Œuf offert par ' : 'Offert par ') + cadeau[0]));
    } else if (nomMethode(methode)) {
      tete.appendChild(creerElement('span', 'obt-cat', nomMethode(methode)));
    }
    const details = [];
    if (cadeau && cadeau[1]) details.push(cadeau[1]);
    if (min !== null && min !== undefined) details.push(min === max || max === null || max === undefined ? 'niv. ' + min : 'niv. ' + min + '–' + max);
    // A single-slot method reports 100, which says nothing of the real chance.
    if (taux >= 1 && taux <= 99) details.push('fréquence ' + taux + ' %');
    const ligne = creerElement('div', 'obt-ligne');
    ligne.appendChild(tete);
    if (details.length) ligne.appendChild(creerElement('div', 'obt-detail', '  ' + details.join(' · ')));
    return ligne;
  }

  function dessinerObtention(entry, fiche) {
    viderObtention();
    if (!ficheObtention) return;
    if (!fiche) {
      messageVide(ficheObtention, 'Non renseigné pour ce Pokémon.');
      return;
    }
    const jeu = jeuOuvert();
    const versions = (fichesEmbarquees() || { dico: {} }).dico.versions || {};
    const lignes = rencontresDeFiche(fiche).filter(([v]) => {
      const version = versions[v];
      if (version && /-japan$/.test(version.slug)) return false;
      return !jeu || Boolean(version && jeu.versions.includes(version.slug));
    });
    if (!lignes.length) {
      // Its species' evolution or a trade would be a wrong guess: a Mega is no Ivysaur grown up.
      if (fiche.sansOeuf) {
        const combien = fiche.sansOeuf.comment === 'evenement' ? (jeu ? 'Aucun lieu connu dans ' + jeu.title + '. ' : 'Aucun lieu connu. ') : '';
        messageVide(ficheObtention, combien + origineSansOeuf(fiche.sansOeuf));
        return;
      }
      if (fiche.evo && fiche.evo.de !== null && fiche.evo.de !== undefined) {
        // The open game's own ways, as the evolution line gives them.
        const voies = voiesDeLEtape(entry.id, jeu ? jeu.key : null);
        for (const det of voies.length ? voies : [null]) ficheObtention.appendChild(ligneParEvolution(det || fiche.evo, !det));
        return;
      }
      messageVide(ficheObtention, jeu
        ? 'Aucun lieu connu dans ' + jeu.title + '. Ce Pokémon s\'y obtient par échange, ou ses lieux ne sont pas documentés.'
        : 'Aucun lieu connu : ce Pokémon s\'obtient par échange, ou dans un jeu dont les lieux ne sont pas documentés.');
      ficheObtention.dataset.attenteReleve = '1';
      return;
    }
    const parVersion = new Map();
    for (const l of lignes) {
      if (!parVersion.has(l[0])) parVersion.set(l[0], []);
      parVersion.get(l[0]).push(l);
    }
    const ids = [...parVersion.keys()].sort((a, b) => a - b);
    const sections = [];
    for (const v of ids) {
      const rangees = parVersion.get(v).sort((a, b) => (b[5] || 0) - (a[5] || 0));
      const groupe = creerElement('div', 'obt-groupe');
      if (ids.length > 1) {
        const nom = motDico('versions', v) || 'version ' + v;
        groupe.appendChild(titreDeGroupe(nom, rangees.length));
        sections.push({ libelle: nom, compte: rangees.length, cible: groupe });
      }
      for (const r of rangees) groupe.appendChild(ligneRencontre(r));
      ficheObtention.appendChild(groupe);
    }
    dessinerRaccourcis(ficheObtentionNav, sections, ficheObtention);
  }

  // The first later source that has something replaces the waiting text.
  function prendreLaPlace() {
    if (ficheObtention.dataset.attenteReleve) {
      ficheObtention.textContent = '';
      delete ficheObtention.dataset.attenteReleve;
    }
  }

  async function dessinerLieuxReleves(entry) {
    const mien = tirage;
    let reserve;
    try {
      reserve = await chargerLieux();
    } catch {
      return;
    }
    if (mien !== tirage || !ficheObtention || !ficheToujoursOuverte(entry)) return;
    const jeu = jeuOuvert();
    let lignes = lieuxDeLEspece(reserve, entry);
    if (jeu) lignes = lignes.filter((l) => l.jeu === jeu.key);
    if (!lignes.length && jeu && (reserve.pokedexReleve || []).includes(jeu.key)) {
      lignes = [{ jeu: jeu.key, titre: jeu.title, texte: 'Aucune source ne le donne dans ce jeu', categorie: 'indisponible', mentions: [], precisions: [] }];
    }
    if (!lignes.length) return;
    prendreLaPlace();
    const groupe = creerElement('div', 'obt-groupe obt-releve');
    groupe.appendChild(titreDeGroupe(jeu ? 'Où le croiser' : 'Où le croiser, jeu par jeu', lignes.length));
    for (const l of lignes) {
      const ligne = creerElement('div', 'obt-ligne obt-releve');
      const tete = creerElement('div', 'obt-jeu', jeu ? '' : l.titre);
      const cat = creerElement('span', `obt-cat categorie-${l.categorie}`, LIBELLES_CATEGORIE[l.categorie] || l.categorie);
      cat.title = NUANCES_CATEGORIE[l.categorie] || l.categorie;
      tete.appendChild(cat);
      for (const m of l.mentions) tete.appendChild(creerElement('span', `obt-mention mention-${m}`, LIBELLES_MENTION[m] || m));
      const lieu = creerElement('div', 'obt-lieu');
      poserTexteObtention(lieu, l.texte, entry.speciesId);
      ligne.append(tete, lieu);
      for (const p of l.precisions) ligne.appendChild(creerElement('div', 'obt-precision', p));
      groupe.appendChild(ligne);
    }
    ficheObtention.appendChild(groupe);
  }

  function poserBiomes(el, ligne) {
    if (ligne.portee > 0) {
      el.append(PORTEE_LIBELLE[ligne.portee] || '');
      return;
    }
    if (!ligne.biomes.length) {
      el.appendChild(creerElement('span', 'biome-hors-jeu', ligne.horsJeu.join(' · ')));
      el.appendChild(creerElement('span', 'obt-mention mention-autre-mod',
        ligne.modsRequis.length ? abrege(ligne.modsRequis, 2) + ' requis' : 'mod de biomes requis'));
      return;
    }
    el.append(ligne.biomes.slice(0, BIOMES_MONTRES).join(' · '));
    const reste = ligne.biomes.slice(BIOMES_MONTRES);
    if (!reste.length) return;
    const suite = creerElement('span', 'biome-suite', ' · ' + reste.join(' · '));
    const autres = `+ ${reste.length} ${pluriel(reste.length, 'autre')}`;
    const plus = creerElement('button', 'biome-plus', autres);
    plus.type = 'button';
    plus.addEventListener('click', (e) => {
      e.stopPropagation();
      const deplie = el.classList.toggle('deplie');
      plus.textContent = deplie ? 'réduire' : autres;
    });
    el.append(suite, ' ', plus);
  }

  function ligneSpawn(l) {
    const ligne = creerElement('div', `obt-ligne obt-releve obt-cobblemon ${DIMENSION_CLASSE[l.dimension] || 'dim-surface'}`);
    const ou = creerElement('div', 'obt-lieu');
    poserBiomes(ou, l);
    const puces = creerElement('div', 'obt-jeu');
    if (DIMENSION_PUCE[l.dimension]) puces.appendChild(creerElement('span', `obt-cat monde-${MONDE_CLASSE[l.dimension]}`, DIMENSION_PUCE[l.dimension]));
    if (l.rarete) puces.appendChild(creerElement('span', `obt-cat rarete-${RARETE_CLASSE[l.indiceRarete] || 'commun'}`, l.rarete));
    if (l.part !== null) {
      const part = creerElement('span', 'obt-mention mention-part', l.part + ' %');
      part.title = 'Sur les rencontres « ' + String(l.rarete || '').toLowerCase() + ' » de cette espèce, ' + l.part + ' % se font ici';
      puces.appendChild(part);
    }
    for (const m of [l.contexte, l.temps, l.meteo, ...l.structures, l.sousTerre ? 'Sous terre' : null]) {
      if (m) puces.appendChild(creerElement('span', 'obt-mention', m));
    }
    if (l.note) puces.appendChild(creerElement('span', 'obt-mention mention-forme-cachee', l.note));
    const details = [];
    const a = (v) => v !== null && v !== undefined;
    if (a(l.niveauMin) || a(l.niveauMax)) {
      details.push(l.niveauMin === l.niveauMax ? 'Niveau ' + l.niveauMin : 'Niveau ' + l.niveauMin + ' à ' + l.niveauMax);
    }
    const exclus = [...l.biomesExclus, ...l.horsJeuExclus];
    if (exclus.length) details.push('sauf ' + abrege(exclus, 5));
    if (l.horsJeu.length && (l.biomes.length || l.portee > 0)) details.push('aussi, avec un mod de biomes : ' + abrege(l.horsJeu, 4));
    ligne.append(ou, puces);
    if (details.length) ligne.appendChild(creerElement('div', 'obt-precision', details.join(' · ')));
    return ligne;
  }

  // The spawns go at the end of a block that opens far below the sheet's first view: their file
  // is read in the first idle slot after the opening rather than in the middle of it, and once
  // read they are drawn with the other sources.
  function dessinerSpawnsCobblemon(entry) {
    const onglet = ongletOuvert();
    if (jeuOuvert() && onglet !== 'cobblemon') return undefined;
    const mien = tirage;
    if (typeof DONNEES_COBBLEMON !== 'undefined') return tracerSpawns(entry, onglet, mien);
    quandLibre(() => {
      if (mien === tirage) sansAttendre(tracerSpawns(entry, onglet, mien), 'Fiche :');
    });
    return undefined;
  }

  async function tracerSpawns(entry, onglet, mien) {
    let reserve;
    try {
      reserve = await chargerCobblemon();
    } catch {
      return;
    }
    if (mien !== tirage || !ficheObtention || !ficheToujoursOuverte(entry)) return;
    const lignes = spawnsDeLEspece(reserve, entry);
    const surCobblemon = onglet === 'cobblemon';
    if (!lignes.length && !surCobblemon) return;
    prendreLaPlace();
    const groupe = creerElement('div', 'obt-groupe obt-releve obt-cobblemon');
    const titre = surCobblemon ? 'Dans quels biomes' : '⛏️ Cobblemon — dans quels biomes';
    groupe.appendChild(titreDeGroupe(titre, lignes.length ? lignes.length : null));
    if (!lignes.length) {
      groupe.appendChild(creerElement('p', 'fiche-vide', 'Aucune apparition sauvage dans les tables du mod. Il s\'obtient par un autre chemin — le tableur ne dit pas lequel.'));
    }
    for (const l of lignes) groupe.appendChild(ligneSpawn(l));
    ficheObtention.appendChild(groupe);
  }

  Object.assign(window, {
    CADEAUX, METHODES_RENCONTRE_FR, LIBELLES_CATEGORIE, NUANCES_CATEGORIE, LIBELLES_MENTION, DIMENSION_PUCE,
    nomMethode, abrege, especeParNom, ligneDuJeu, lieuxDeLEspece, familleHorsJeu, modsDeLaLigne, spawnsDeLEspece,
    commenceParVoyelle, origineSansOeuf, boutonEspece, poserTexteObtention, poserBiomes, viderObtention, prendreLaPlace, dessinerObtention,
    dessinerLieuxReleves, dessinerSpawnsCobblemon,
  });
})();

// ---------------------------------------------------------------------------
// 8. Attaques : the moves an entry learns, one game at a time.
(() => {
  'use strict';

  const METHODE_MACHINE = 4;
  const METHODE_NIVEAU = 1;
  const METHODE_VERS_SECTION = { 1: 'niveau', 2: 'oeuf', 3: 'tuteur', 6: 'oeuf' };
  const AUTRES_METHODES_FR = {
    5: 'Pikachu surfeur (Stadium)', 7: 'purification (Colosseum)', 8: 'capacité Obscure (XD)',
    9: 'purification (XD)', 10: 'changement de forme', 11: 'Cube Zygarde', 12: 'entraînement',
  };
  // What the Pokémon learns by itself, what can be taught, then breeding.
  const SECTIONS_ATTAQUES = [
    { cle: 'niveau', court: 'Niveau', titre: 'Par niveau', colonne: 'Nv.', aide: 'en montant de niveau' },
    { cle: 'CT', court: 'CT', titre: 'Capsules Techniques (CT)', colonne: 'N°', aide: 'réutilisables' },
    { cle: 'CS', court: 'CS', titre: 'Capacités Secrètes (CS)', colonne: 'N°', aide: 'utilisables hors combat' },
    { cle: 'oeuf', court: 'Repro.', titre: 'Reproduction', colonne: '', aide: 'transmises par un parent' },
    { cle: 'DT', court: 'DT', titre: 'Disques Techniques (DT)', colonne: 'N°', aide: 'à usage unique' },
    { cle: 'tuteur', court: 'Tuteur', titre: 'Maître des Capacités', colonne: '', aide: 'enseignées par un PNJ' },
    { cle: 'autre', court: 'Autres', titre: 'Autres méthodes', colonne: '', aide: '' },
  ];
  const CLASSES_DEGATS = { 1: ['statut', 'Statut'], 2: ['physique', 'Physique'], 3: ['speciale', 'Spéciale'] };
  const TEXTE_AUCUNE_DANS_LE_JEU = 'Aucune capacité répertoriée dans ce jeu.';
  // The comparison of localeCompare(…, 'fr'), built once: built at each call, it is most of a sort.
  const COLLATION = new Intl.Collator('fr');

  // ---- état

  let tirage = 0;
  // Whether a block teaches moves by level, by group and block: a sheet opened on the HOME tab
  // looks at every game's block, and a block is decoded once for it.
  const parNiveau = new WeakMap();

  // ---- calculs

  function jeuOuvert() {
    const onglet = typeof currentTab !== 'undefined' ? currentTab : 'home';
    return typeof gameByKey !== 'undefined' && gameByKey[onglet] ? gameByKey[onglet] : null;
  }

  function octetsBase64(texte) {
    try {
      const binaire = atob(texte + '='.repeat((4 - (texte.length % 4)) % 4));
      return Uint8Array.from(binaire, (c) => c.charCodeAt(0));
    } catch {
      return new Uint8Array(0);
    }
  }

  function decoderBloc(bloc, groupe, reserve) {
    const texte = String(bloc ?? '');
    const barre = texte.indexOf('|');
    const drapeaux = barre < 0 ? '' : texte.slice(0, barre);
    const liste = barre < 0 ? texte : texte.slice(barre + 1);
    const coups = [];
    if (drapeaux) {
      const octets = octetsBase64(drapeaux);
      const palette = (reserve && reserve.palettes && reserve.palettes[groupe]) || [];
      palette.forEach((capacite, i) => {
        if ((i >> 3) < octets.length && (octets[i >> 3] >> (i & 7)) & 1) coups.push({ capacite, methode: METHODE_MACHINE, niveau: 0 });
      });
    }
    if (liste) {
      for (const item of liste.split(',')) {
        const [id, methode, niveau] = item.split('.');
        coups.push({ capacite: Number.parseInt(id, 36), methode: Number.parseInt(methode, 10), niveau: niveau ? Number.parseInt(niveau, 36) : 0 });
      }
    }
    return coups;
  }

  function nomCapacite(reserve, id) {
    const c = reserve && reserve.capacites ? reserve.capacites[id] : null;
    return (c && (c[0] || c[1])) || 'n°' + id;
  }

  // The sheet's own name of a game, as on its availability line; the data's otherwise.
  function nomGroupeJeu(reserve, groupe) {
    const g = reserve && reserve.groupes ? reserve.groupes[groupe] : null;
    const propre = g ? VG_FR.find(([slug]) => slug === g[0]) : null;
    return (propre && propre[1]) || (g && (g[1] || g[2])) || 'jeu ' + groupe;
  }

  // A game without data falls back on every group: another game's moves are
  // better than an empty panel.
  function groupesProposes(parGroupe, reserve) {
    const groupes = reserve.groupes || {};
    let offerts = Object.keys(parGroupe || {}).filter((g) => !(groupes[g] && /-japan$/.test(groupes[g][0])));
    const jeu = jeuOuvert();
    if (jeu && jeu.versions && jeu.versions.length) {
      const voulus = new Set(jeu.versions.map((v) => reserve.versions && reserve.versions[v]).filter((g) => g !== undefined).map(String));
      const gardes = offerts.filter((g) => voulus.has(g));
      if (gardes.length) offerts = gardes;
    }
    const rang = (g) => (groupes[g] && groupes[g][3]) || 0;
    return offerts.sort((a, b) => rang(a) - rang(b));
  }

  function enseigneParNiveau(reserve, groupe, bloc) {
    if (!parNiveau.has(reserve)) parNiveau.set(reserve, new Map());
    const connus = parNiveau.get(reserve);
    const cle = groupe + '|' + bloc;
    if (!connus.has(cle)) connus.set(cle, decoderBloc(reserve.blocs[bloc], groupe, reserve).some((c) => c.methode === METHODE_NIVEAU));
    return connus.get(cle);
  }

  function numeroMachine(etiquette) {
    const n = Number.parseInt(String(etiquette).slice(2), 10);
    return Number.isFinite(n) ? n : 999;
  }

  function trierAttaques(liste, machinesDuJeu, reserve) {
    const sections = Object.fromEntries(SECTIONS_ATTAQUES.map((s) => [s.cle, []]));
    const vus = Object.fromEntries(SECTIONS_ATTAQUES.map((s) => [s.cle, new Map()]));
    for (const coup of liste) {
      let section;
      let etiquette = '';
      if (coup.methode === METHODE_MACHINE) {
        const libelle = machinesDuJeu ? machinesDuJeu[coup.capacite] : null;
        etiquette = libelle || '—';
        section = libelle ? libelle.slice(0, 2) : 'CT';
      } else {
        section = METHODE_VERS_SECTION[coup.methode] || 'autre';
        if (section === 'niveau') etiquette = coup.niveau ? 'Nv. ' + coup.niveau : 'Évo.';
      }
      if (!sections[section]) section = 'autre';
      const deja = vus[section].get(coup.capacite);
      const item = { etiquette, capacite: coup.capacite, niveau: coup.niveau, methode: coup.methode };
      if (deja) {
        // The most accessible level wins.
        if (section === 'niveau' && coup.niveau > 0 && coup.niveau < deja.niveau) {
          Object.assign(deja, item);
        }
        continue;
      }
      vus[section].set(coup.capacite, item);
      sections[section].push(item);
    }
    const noms = new Map();
    const nom = (item) => {
      if (!noms.has(item.capacite)) noms.set(item.capacite, nomCapacite(reserve, item.capacite));
      return noms.get(item.capacite);
    };
    const parNom = (a, b) => COLLATION.compare(nom(a), nom(b));
    for (const [cle, items] of Object.entries(sections)) {
      if (cle === 'niveau') items.sort((a, b) => a.niveau - b.niveau || parNom(a, b));
      else if (cle === 'CT' || cle === 'CS' || cle === 'DT') items.sort((a, b) => numeroMachine(a.etiquette) - numeroMachine(b.etiquette));
      else items.sort(parNom);
    }
    return sections;
  }

  // ---- dessin

  function cellule(classe, texte) {
    return creerElement('span', classe, texte);
  }

  function dessinerSection(section, items, reserve) {
    const bloc = creerElement('div', 'attaques-section');
    bloc.dataset.section = section.cle;
    bloc.style.setProperty('--lignes', String(items.length));
    const titre = creerElement('div', 'attaques-titre', section.titre);
    titre.appendChild(creerElement('span', 'attaques-compte', String(items.length)));
    const aide = section.cle === 'autre'
      ? [...new Set(items.map((i) => AUTRES_METHODES_FR[i.methode] || 'méthode ' + i.methode))].join(', ')
      : section.aide;
    if (aide) titre.appendChild(creerElement('span', 'attaques-aide', aide));
    const entete = creerElement('div', 'attaque-ligne entete');
    entete.append(cellule('attaque-cle', section.colonne), cellule('', 'Attaque'), cellule('', 'Type'),
      cellule('col-cat', 'Cat.'), cellule('col-puis', 'Puis.'), cellule('col-pp', 'PP'), cellule('col-prec', 'Préc.'));
    bloc.append(titre, entete);
    const tiret = (v) => (v === null || v === undefined ? '—' : String(v));
    for (const item of items) {
      const c = (reserve.capacites && reserve.capacites[item.capacite]) || [];
      const nom = nomCapacite(reserve, item.capacite);
      const nomEl = cellule('attaque-nom', nom);
      nomEl.title = nom;
      const [suffixe, libelle] = CLASSES_DEGATS[c[3]] || ['statut', '—'];
      const type = c[2] ? puceType(c[2]) : cellule('', '—');
      const ligne = creerElement('div', 'attaque-ligne');
      ligne.append(cellule('attaque-cle', item.etiquette), nomEl, type, cellule('attaque-cat col-cat ' + suffixe, libelle),
        cellule('attaque-chiffre col-puis', tiret(c[4])), cellule('attaque-chiffre col-pp', tiret(c[5])),
        cellule('attaque-chiffre col-prec', c[6] === null || c[6] === undefined ? '—' : c[6] + ' %'));
      bloc.appendChild(ligne);
    }
    return bloc;
  }

  function montrerGroupe(reserve, blocs, groupe) {
    if (!ficheAttaques) return;
    const coups = decoderBloc(reserve.blocs[blocs[groupe]], groupe, reserve);
    const sections = trierAttaques(coups, reserve.machines && reserve.machines[groupe], reserve);
    ficheAttaques.textContent = '';
    const raccourcis = [];
    for (const section of SECTIONS_ATTAQUES) {
      const items = sections[section.cle];
      if (!items.length) continue;
      const el = dessinerSection(section, items, reserve);
      ficheAttaques.appendChild(el);
      raccourcis.push({ libelle: section.court, compte: items.length, cible: el });
    }
    if (!raccourcis.length) messageVide(ficheAttaques, TEXTE_AUCUNE_DANS_LE_JEU);
    dessinerRaccourcis(ficheAttaquesNav, raccourcis, ficheAttaques);
    if (ficheAttaquesFiltre) {
      ficheAttaquesFiltre.value = '';
      ficheAttaquesFiltre.hidden = !raccourcis.length;
    }
    if (ficheAttaquesJeux) {
      for (const onglet of ficheAttaquesJeux.querySelectorAll('.jeu-onglet')) {
        const actif = onglet.dataset.groupe === String(groupe);
        marquerOnglet(onglet, actif);
        if (actif) montrerOngletBientot(ficheAttaquesJeux, onglet);
      }
    }
  }

  // The strip scrolls sideways to the open tab (the newest game is far right);
  // the sheet itself does not move.
  function montrerOnglet(barre, onglet) {
    const b = barre.getBoundingClientRect();
    const o = onglet.getBoundingClientRect();
    if (o.left >= b.left && o.right <= b.right) return;
    barre.scrollLeft += o.left - b.left - (b.width - o.width) / 2;
  }

  // Read at the next frame, when its layout is done anyway: read here, the geometry would lay
  // the whole sheet out in the middle of its blocks, and again once they are all drawn.
  function montrerOngletBientot(barre, onglet) {
    const montrer = () => {
      if (onglet.isConnected && onglet.classList.contains('active')) montrerOnglet(barre, onglet);
    };
    requestAnimationFrame(montrer);
  }

  function viderAttaques(texte) {
    messageVide(ficheAttaques, texte);
    if (ficheAttaquesNav) ficheAttaquesNav.textContent = '';
    if (ficheAttaquesFiltre) {
      ficheAttaquesFiltre.value = '';
      ficheAttaquesFiltre.hidden = true;
    }
  }

  // ---- gestes

  async function dessinerAttaques(entry) {
    if (!ficheAttaques) return;
    tirage += 1;
    const mien = tirage;
    if (ficheAttaquesJeux) ficheAttaquesJeux.textContent = '';
    viderAttaques('Chargement des capacités…');
    let reserve;
    try {
      reserve = await chargerAttaques();
    } catch {
      if (mien === tirage) viderAttaques('Réserve des attaques indisponible. Elle se génère avec outils/generer-attaques.html.');
      return;
    }
    if (mien !== tirage || (typeof previewEntry !== 'undefined' && previewEntry !== entry)) return;
    const blocs = reserve.especes ? reserve.especes[entry.id] : null;
    if (!blocs || !Object.keys(blocs).length) {
      viderAttaques('Aucune capacité répertoriée pour cette forme.');
      return;
    }
    const offerts = groupesProposes(blocs, reserve);
    if (!offerts.length) {
      viderAttaques(TEXTE_AUCUNE_DANS_LE_JEU);
      return;
    }
    if (offerts.length > 1 && ficheAttaquesJeux) {
      for (const g of offerts) {
        const onglet = creerElement('button', 'jeu-onglet', nomGroupeJeu(reserve, g));
        onglet.type = 'button';
        onglet.setAttribute('role', 'tab');
        onglet.dataset.groupe = g;
        onglet.addEventListener('click', () => montrerGroupe(reserve, blocs, g));
        ficheAttaquesJeux.appendChild(onglet);
      }
    }
    // A game that only exposes trained moves would open on an empty sheet.
    const avecNiveaux = offerts.filter((g) => enseigneParNiveau(reserve, g, blocs[g]));
    montrerGroupe(reserve, blocs, avecNiveaux.length ? avecNiveaux[avecNiveaux.length - 1] : offerts[offerts.length - 1]);
  }

  function filtrerAttaques() {
    if (!ficheAttaques) return;
    const requete = (ficheAttaquesFiltre ? ficheAttaquesFiltre.value : '').trim().toLowerCase();
    let visibles = 0;
    for (const section of ficheAttaques.querySelectorAll('.attaques-section')) {
      let montres = 0;
      for (const ligne of section.querySelectorAll('.attaque-ligne:not(.entete)')) {
        const nom = ligne.querySelector('.attaque-nom');
        const garder = !requete || (nom && nom.textContent.toLowerCase().includes(requete));
        ligne.hidden = !garder;
        if (garder) montres += 1;
      }
      section.hidden = montres === 0;
      const compte = section.querySelector('.attaques-compte');
      if (compte) compte.textContent = String(montres);
      if (montres) visibles += 1;
    }
    const aucune = ficheAttaques.querySelector('.attaques-aucune');
    if (requete && !visibles) {
      if (!aucune) ficheAttaques.appendChild(creerElement('p', 'fiche-vide attaques-aucune', 'Aucune capacité ne porte ce nom dans ce jeu.'));
    } else if (aucune) {
      aucune.remove();
    }
  }

  // ---- branchement

  if (typeof ficheAttaquesFiltre !== 'undefined' && ficheAttaquesFiltre) ficheAttaquesFiltre.addEventListener('input', filtrerAttaques);
  // The games' tabs are one stop, walked with the arrows, Home and End, each game reached shown.
  if (typeof ficheAttaquesJeux !== 'undefined') ongletsAuClavier(ficheAttaquesJeux, (onglet) => onglet.click());

  Object.assign(window, {
    METHODE_MACHINE, SECTIONS_ATTAQUES, CLASSES_DEGATS, decoderBloc, nomCapacite, nomGroupeJeu, groupesProposes,
    trierAttaques, dessinerAttaques, filtrerAttaques,
  });
})();
