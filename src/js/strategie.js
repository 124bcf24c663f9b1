// Stratégie : la page « Avant le combat » et ses quatre outils ; toutes les
// règles viennent du modèle de combat, ce fichier ne fait que dessiner.
//   1. page — les onglets, l'efficacité d'une attaque, la table complète par
//      époque, l'équipe de six et son analyse, le sélecteur de Pokémon.
//   2. dégâts et EV — le calcul de dégâts et l'entraînement EV.
// Offre : dessinerStrategie, montrerOutil, ongletsOutils, creerSelecteur, resumeJeu (1) · calculerDegats,
//   remplirConditions, dessinerEntrainement (2)
// Utilise : TYPES_FR, STATS_NOMS (donnees) · creerElement, nomAffiche, pokeosHomeUrl, allEntries, bucketFor,
//   sansAttendre, marquerOnglet, ongletsAuClavier, listeDeSuggestions (noyau) · loadTypes, sansAccents (dex) · relationsDeLEre, typeExiste, puceType,
//   motDico, ficheEmbarquee (fiche) · openPreview (grille) · efficaciteOffensive, efficaciteSubie,
//   typesDe, MULT_LIBELLE, nouveauJeu, natureParCle, totalEV, objetParCle, METEOS, TERRAINS, analyseDegats,
//   reserveCapacites, ouvrirJeuModal, champNombre, capacitesRetenues, resumeCapacite (combat) ·
//   syncSelects (menus)

// ---------------------------------------------------------------------------
// 1. page
(() => {
  'use strict';

  // éléments
  const effAttaque = document.getElementById('effAttaque');
  const effDef1 = document.getElementById('effDef1');
  const effDef2 = document.getElementById('effDef2');
  const effResultat = document.getElementById('effResultat');
  const boutonsEre = tableEre ? [...tableEre.querySelectorAll('button[data-ere]')] : [];
  const tableTypes = document.getElementById('tableTypes');
  const equipeSlots = document.getElementById('equipeSlots');
  const equipeAnalyse = document.getElementById('equipeAnalyse');

  // The games' own words for a multiplier.
  const VERDICTS = {
    4: { texte: "C'est super efficace !", classe: 'tres-efficace', note: 'Le maximum possible.' },
    2: { texte: "C'est super efficace !", classe: 'efficace', note: '' },
    1: { texte: 'Dégâts normaux.', classe: 'neutre', note: 'Ni bonus ni malus.' },
    0.5: { texte: "Ce n'est pas très efficace…", classe: 'faible', note: '' },
    0.25: { texte: "Ce n'est pas très efficace…", classe: 'tres-faible', note: 'Les deux types résistent.' },
    0: { texte: "Ça n'affecte pas le Pokémon…", classe: 'nul', note: "Aucun dégât, quoi qu'il arrive." },
  };

  const TABLE_ERE_NOTE = {
    6: 'X / Y à Écarlate / Violet, Légendes Arceus compris. Les dix-huit types, depuis l’arrivée de la Fée.',
    2: 'Or / Argent à Noir 2 / Blanc 2. Le type Fée n’existe pas encore : Combat, Poison et Dragon s’en trouvent tout autres.',
    1: 'Rouge / Bleu / Jaune. Ni Acier, ni Ténèbres, ni Fée — quinze types seulement. Spectre ne fait AUCUN dégât au Psy, Insecte et Poison sont super-efficaces l’un contre l’autre, et Glace ne craint pas le Feu.',
  };

  const LEGENDE = [
    { valeur: 4, classe: 'tt-fort', texte: 'Double faiblesse' },
    { valeur: 2, classe: 'tt-fort', texte: 'Faiblesse' },
    { valeur: 1, classe: 'tt-neutre', texte: 'Dégâts normaux' },
    { valeur: 0.5, classe: 'tt-faible', texte: 'Résistance' },
    { valeur: 0.25, classe: 'tt-faible', texte: 'Double résistance' },
    { valeur: 0, classe: 'tt-nul', texte: 'Inefficace' },
  ];

  const EQUIPE_TAILLE = 6;
  const SUGGESTIONS_MAX = 8;

  // état
  let stratOutil = 'types';
  let tableTypesEre = 6;
  let tableDessinee = null;
  let menusRemplis = false;
  let slotsMontes = false;
  let analyseNumero = 0;
  const equipe = new Array(EQUIPE_TAILLE).fill(null);
  const champsEquipe = [];

  // calculs
  const idsTypes = () => Object.keys(TYPES_FR).map(Number);
  const nomType = (id) => TYPES_FR[id] || 'Type ' + id;
  const libelleMult = (m) => (Object.prototype.hasOwnProperty.call(MULT_LIBELLE, m) ? MULT_LIBELLE[m] : '×' + m);
  const plier = (texte) => (typeof sansAccents === 'function' ? sansAccents(texte) : String(texte ?? '').toLowerCase());
  const nomDe = (entry) => (typeof nomAffiche === 'function' ? nomAffiche(entry) : entry.display || entry.name);
  const rendu = (entry) => (typeof pokeosHomeUrl === 'function' ? pokeosHomeUrl(entry.id, false) : '');

  function resumeJeu(jeu) {
    if (!jeu) return '';
    const parties = [];
    const capacites = resumeCapacite(jeu);
    if (capacites) parties.push(capacites);
    parties.push('Nv. ' + jeu.niveau, natureParCle(jeu.nature).nom);
    (jeu.boosts || []).forEach((n, i) => {
      if (i > 0 && n) parties.push(STATS_NOMS[i] + ' ' + (n > 0 ? '+' : '') + n);
    });
    if (jeu.talent !== null && jeu.talent !== undefined) {
      const nom = typeof motDico === 'function' ? motDico('talents', jeu.talent) : null;
      if (nom) parties.push(nom);
    }
    const objet = objetParCle(jeu.objet);
    if (objet && objet.cle) parties.push(objet.nom);
    const ev = totalEV(jeu);
    if (ev) parties.push(ev + ' EV');
    return parties.join('  ·  ');
  }

  // What the six members fear and shrug off, type by type.
  function analyseEquipe(membres) {
    const lignes = idsTypes().map((type) => {
      let faibles = 0;
      let immunises = 0;
      let resistants = 0;
      for (const m of membres) {
        const mult = efficaciteSubie(type, typesDe(m.entry), m.talent).mult;
        if (mult > 1) faibles += 1;
        else if (mult === 0) immunises += 1;
        else if (mult < 1) resistants += 1;
      }
      return { type, faibles, immunises, couverts: resistants + immunises };
    });
    const typesEquipe = new Set(membres.flatMap((m) => typesDe(m.entry)));
    const intouches = idsTypes().filter((d) => ![...typesEquipe].some((t) => efficaciteOffensive(t, [d]).mult > 1));
    return { lignes, intouches };
  }

  // dessin
  function remplirMenu(menu, preselection) {
    if (!menu) return;
    for (const id of idsTypes()) {
      const o = document.createElement('option');
      o.value = String(id);
      o.textContent = nomType(id);
      menu.append(o);
    }
    if (preselection !== undefined) menu.value = String(preselection);
  }

  function dessinerEfficacite() {
    if (!effResultat || !effAttaque) return;
    const attaque = Number(effAttaque.value);
    const premier = Number(effDef1.value);
    const defense = [premier];
    if (effDef2.value !== 'aucun' && Number(effDef2.value) !== premier) defense.push(Number(effDef2.value));
    // The tool ignores eras: today's chart.
    const { mult, detail } = efficaciteOffensive(attaque, defense);
    const verdict = VERDICTS[mult] || VERDICTS[1];
    effResultat.className = 'eff-resultat ' + verdict.classe;
    const haut = creerElement('div');
    haut.append(creerElement('span', 'eff-mult', libelleMult(mult)), ' ', creerElement('span', 'eff-verdict', verdict.texte));
    const phrase = creerElement('div', 'eff-phrase',
      'Une attaque ' + nomType(attaque) + ' sur un Pokémon ' + defense.map(nomType).join(' et ') + '.');
    effResultat.replaceChildren(haut, phrase);
    // A ×1 may hide a ×2 cancelled by a ×0.5.
    if (defense.length === 2) {
      const ligne = creerElement('div', 'eff-detail');
      for (const { type, facteur } of detail) {
        const morceau = creerElement('span');
        morceau.append(puceType(type), ' ' + libelleMult(facteur));
        ligne.append(morceau);
      }
      ligne.append(creerElement('span', 'eff-total', '= ' + libelleMult(mult)));
      effResultat.append(ligne);
    }
    if (verdict.note) effResultat.append(creerElement('div', 'eff-note', verdict.note));
  }

  function dessinerNoteEre() {
    if (tableEreNote) tableEreNote.textContent = TABLE_ERE_NOTE[tableTypesEre] || '';
  }

  // Built only while its tab is open, once per era.
  function dessinerTable() {
    if (!tableTypes || tableDessinee === tableTypesEre) return;
    tableDessinee = tableTypesEre;
    dessinerNoteEre();
    const relations = relationsDeLEre(tableTypesEre);
    const types = idsTypes().filter((id) => typeExiste(id, tableTypesEre));
    const tete = document.createElement('tr');
    const coin = creerElement('th', 'tt-coin');
    coin.append(creerElement('span', '', 'ATT.'), creerElement('span', '', 'DÉF.'));
    tete.append(coin);
    for (const d of types) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.title = 'Défenseur ' + nomType(d);
      const boite = creerElement('div', 'tt-boite');
      boite.append(puceType(d));
      th.append(boite);
      tete.append(th);
    }
    const thead = document.createElement('thead');
    thead.append(tete);
    const tbody = document.createElement('tbody');
    for (const a of types) {
      const ligne = document.createElement('tr');
      const th = document.createElement('th');
      th.scope = 'row';
      th.title = 'Attaquant ' + nomType(a);
      th.append(puceType(a));
      ligne.append(th);
      for (const d of types) {
        const facteur = efficaciteOffensive(a, [d], relations).mult;
        const td = document.createElement('td');
        if (facteur === 2) td.className = 'tt-fort';
        else if (facteur === 0.5) td.className = 'tt-faible';
        else if (facteur === 0) td.className = 'tt-nul';
        td.textContent = facteur === 1 ? '' : String(facteur);
        td.title = nomType(a) + ' → ' + nomType(d) + ' : ' + libelleMult(facteur);
        ligne.append(td);
      }
      tbody.append(ligne);
    }
    tableTypes.replaceChildren(thead, tbody);
    const cadre = tableTypes.parentElement;
    if (cadre && !cadre.querySelector('.tt-legende')) cadre.append(legende());
  }

  function legende() {
    const boite = creerElement('div', 'tt-legende');
    for (const l of LEGENDE) {
      const ligne = creerElement('div', 'tt-legende-ligne');
      const echantillon = creerElement('span', 'tt-echantillon ' + l.classe, l.valeur === 1 ? '' : String(l.valeur));
      const texte = creerElement('span');
      texte.append(creerElement('b', '', libelleMult(l.valeur)), ' ' + l.texte);
      ligne.append(echantillon, texte);
      boite.append(ligne);
    }
    boite.append(creerElement('p', 'strat-aide',
      'Une case vide vaut ×1. Un double type multiplie les deux coefficients : c’est de là que viennent les ×4 et les ×0.25.'));
    return boite;
  }

  function choisirEre(ere) {
    tableTypesEre = ere;
    for (const b of boutonsEre) b.classList.toggle('actif', Number(b.dataset.ere) === ere);
    dessinerNoteEre();
    tableDessinee = null;
    if (stratOutil === 'types') dessinerTable();
  }

  // A row of sub-tabs over the panels '<prefixe><outil>' of its page: a
  // click or the arrow keys open one, then `quandOuvert(nom)` draws it. Also
  // used by the breeding page.
  function ongletsOutils(barre, prefixe, quandOuvert) {
    const boutons = barre ? [...barre.querySelectorAll('.strat-onglet')] : [];
    const page = barre ? barre.closest('.page') : null;
    function montrer(nom) {
      if (!document.getElementById(prefixe + nom) || !boutons.some((b) => b.dataset.outil === nom)) return;
      for (const b of boutons) marquerOnglet(b, b.dataset.outil === nom);
      for (const panneau of page.querySelectorAll('.strat-outil')) panneau.classList.toggle('active', panneau.id === prefixe + nom);
      quandOuvert(nom);
    }
    // Each tab names its panel, each panel its tab.
    for (const b of boutons) {
      const panneau = document.getElementById(prefixe + b.dataset.outil);
      b.addEventListener('click', () => montrer(b.dataset.outil));
      if (!panneau) continue;
      b.id = `onglet-${panneau.id}`;
      b.setAttribute('aria-controls', panneau.id);
      panneau.setAttribute('role', 'tabpanel');
      panneau.setAttribute('aria-labelledby', b.id);
    }
    ongletsAuClavier(barre, (b) => montrer(b.dataset.outil));
    return montrer;
  }

  const montrerOutil = ongletsOutils(document.getElementById('stratOnglets'), 'strat-', (nom) => {
    stratOutil = nom;
    if (nom === 'types') dessinerTable();
    if (nom === 'ev' && typeof dessinerEntrainement === 'function') dessinerEntrainement();
  });

  // The suggestion list under a search field; also used by the damage
  // calculator and the breeding page.
  function creerSelecteur(champ, boite, quandChoisi) {
    if (!champ || !boite) return;
    const liste = listeDeSuggestions(champ, boite);
    const fermer = liste.fermer;
    const choisir = (entry) => {
      champ.value = nomDe(entry);
      // The focus stays in the field, and what the choice opens returns there.
      if (boite.contains(document.activeElement)) champ.focus();
      fermer();
      quandChoisi(entry);
    };
    champ.addEventListener('input', () => {
      const requete = plier(champ.value.trim());
      const entrees = typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : [];
      if (requete.length < 2 || !entrees.length) {
        fermer();
        return;
      }
      const trouvees = [];
      for (const e of entrees) {
        if (plier(nomDe(e)).includes(requete)) trouvees.push(e);
        if (trouvees.length === SUGGESTIONS_MAX) break;
      }
      liste.montrer(trouvees.map((e) => {
        const bouton = creerElement('button');
        bouton.type = 'button';
        const img = document.createElement('img');
        img.loading = 'lazy';
        img.alt = '';
        img.src = rendu(e);
        bouton.append(img, creerElement('span', '', nomDe(e)));
        bouton.addEventListener('click', () => choisir(e));
        return bouton;
      }));
    });
    // Caught in the capture phase, before anything the click does.
    document.addEventListener('click', (e) => {
      if (boite.hidden) return;
      if (e.target instanceof Node && (champ.contains(e.target) || boite.contains(e.target))) return;
      fermer();
    }, true);
  }

  function peindreSlot(i) {
    const slot = champsEquipe[i];
    const jeu = equipe[i];
    slot.racine.classList.toggle('rempli', Boolean(jeu));
    slot.vignette.style.backgroundImage = jeu && rendu(jeu.entry) ? 'url("' + rendu(jeu.entry) + '")' : '';
    slot.vignette.textContent = jeu ? '' : String(i + 1);
    if (jeu) slot.champ.value = nomDe(jeu.entry);
    slot.types.replaceChildren(...(jeu ? typesDe(jeu.entry).map((id) => puceType(id)) : []));
    slot.detail.hidden = !jeu;
    slot.detail.textContent = jeu ? resumeJeu(jeu) : '';
    slot.vider.hidden = !jeu;
  }

  function configurerMembre(i) {
    if (!equipe[i]) return;
    ouvrirJeuModal(equipe[i], { role: 'Membre ' + (i + 1), avecCapacite: true }, (copie) => {
      equipe[i] = copie;
      peindreSlot(i);
      analyser();
    });
  }

  async function attendreTypes() {
    if (typeof loadTypes !== 'function') return;
    try {
      await loadTypes();
    } catch {
      // without the types map a member has no types: its badges stay empty
    }
  }

  function monterSlots() {
    if (slotsMontes || !equipeSlots) return;
    slotsMontes = true;
    for (let i = 0; i < EQUIPE_TAILLE; i += 1) {
      const racine = creerElement('div', 'equipe-slot');
      const vignette = creerElement('span', 'equipe-vignette', String(i + 1));
      vignette.setAttribute('aria-hidden', 'true');
      const zone = creerElement('div', 'strat-champ');
      const champ = document.createElement('input');
      champ.type = 'search';
      champ.className = 'equipe-champ';
      champ.placeholder = 'Un Pokémon…';
      champ.autocomplete = 'off';
      champ.spellcheck = false;
      champ.setAttribute('aria-label', 'Pokémon ' + (i + 1) + " de l'équipe");
      const suggestions = creerElement('div', 'strat-suggestions');
      suggestions.hidden = true;
      zone.append(champ, suggestions);
      const types = creerElement('div', 'types');
      const vider = creerElement('button', 'equipe-vider', '✕');
      vider.type = 'button';
      vider.title = 'Retirer ce Pokémon';
      vider.setAttribute('aria-label', 'Retirer ce Pokémon');
      const detail = creerElement('button', 'equipe-detail');
      detail.type = 'button';
      detail.title = 'Modifier niveau, nature, talent, objet, IV et EV';
      racine.append(vignette, zone, vider, types, detail);
      equipeSlots.append(racine);
      champsEquipe.push({ racine, vignette, champ, types, detail, vider });
      creerSelecteur(champ, suggestions, async (entry) => {
        await attendreTypes();
        equipe[i] = nouveauJeu(entry);
        peindreSlot(i);
        analyser();
        // That is where one goes next.
        configurerMembre(i);
      });
      detail.addEventListener('click', () => configurerMembre(i));
      vider.addEventListener('click', () => {
        equipe[i] = null;
        champ.value = '';
        peindreSlot(i);
        analyser();
        champ.focus();
      });
      peindreSlot(i);
    }
  }

  function puceAnalyse(type, valeur, titre, alerte) {
    const puce = creerElement('span', 'equipe-ligne' + (alerte ? ' alerte' : ''));
    puce.title = titre;
    puce.append(puceType(type));
    if (valeur) puce.append(creerElement('span', 'equipe-chiffre', valeur));
    return puce;
  }

  function blocAnalyse(titre, puces, vide) {
    const bloc = creerElement('div');
    bloc.append(creerElement('h4', 'micro-label', titre));
    if (puces.length) {
      const sujet = creerElement('div', 'equipe-sujet');
      sujet.append(...puces);
      bloc.append(sujet);
    } else {
      bloc.append(creerElement('p', 'strat-aide', vide));
    }
    return bloc;
  }

  async function analyser() {
    if (!equipeAnalyse) return;
    const numero = ++analyseNumero;
    const membres = equipe.filter(Boolean);
    if (!membres.length) {
      equipeAnalyse.replaceChildren(creerElement('p', 'strat-aide', 'Ajoute au moins un Pokémon pour voir ce que ton équipe craint.'));
      return;
    }
    await attendreTypes();
    if (numero !== analyseNumero) return;
    const n = membres.length;
    const { lignes, intouches } = analyseEquipe(membres);
    const parFaibles = (a, b) => b.faibles - a.faibles || a.type - b.type;
    const seuil = Math.max(2, Math.ceil(n / 2));
    const mal = lignes.filter((l) => l.faibles > 0).sort(parFaibles).map((l) => puceAnalyse(
      l.type, l.faibles + ' / ' + n, l.faibles + ' membre(s) faible(s), ' + l.couverts + ' qui encaisse(nt)',
      l.faibles >= seuil && l.couverts === 0));
    const personne = lignes.filter((l) => l.couverts === 0).sort(parFaibles).map((l) => puceAnalyse(
      l.type, l.faibles ? l.faibles + ' faible(s)' : 'plein fouet', 'Aucun membre ne résiste à ce type', l.faibles > 0));
    const encaisse = lignes.filter((l) => l.couverts >= 2 && l.faibles === 0)
      .sort((a, b) => b.couverts - a.couverts || a.type - b.type)
      .map((l) => puceAnalyse(l.type, l.couverts + ' / ' + n, l.immunises ? l.immunises + ' immunisé(s)' : 'résistances', false));
    const stab = intouches.map((t) => puceAnalyse(t, '', 'Aucun type de ton équipe ne le touche double', false));
    equipeAnalyse.replaceChildren(
      blocAnalyse('Ce qui fait mal', mal, 'Aucun type ne met cette équipe en difficulté.'),
      blocAnalyse("Ce que personne n'encaisse", personne, 'Chaque type est encaissé par au moins un membre.'),
      blocAnalyse("Ce que l'équipe encaisse", encaisse, "Aucun type n'est encaissé par deux membres ou plus."),
      blocAnalyse('Non touché par tes STAB', stab, 'Tes types couvrent les dix-huit défenseurs.'),
    );
  }

  function remplirMenus() {
    if (menusRemplis) return;
    menusRemplis = true;
    remplirMenu(effAttaque, 12);
    remplirMenu(effDef1, 10);
    remplirMenu(effDef2, 11);
    if (typeof syncSelects === 'function') syncSelects();
  }

  function dessinerStrategie() {
    remplirMenus();
    if (typeof remplirConditions === 'function') remplirConditions();
    dessinerEfficacite();
    if (stratOutil === 'types') dessinerTable();
    monterSlots();
    sansAttendre(analyser(), 'Stratégie :');
  }

  // branchement
  for (const menu of [effAttaque, effDef1, effDef2]) if (menu) menu.addEventListener('change', dessinerEfficacite);
  for (const b of boutonsEre) b.addEventListener('click', () => choisirEre(Number(b.dataset.ere)));

  Object.assign(window, { dessinerStrategie, montrerOutil, ongletsOutils, creerSelecteur, resumeJeu });
})();

// ---------------------------------------------------------------------------
// 2. dégâts et EV
(() => {
  'use strict';

  // éléments
  const cotes = {
    attaquant: {
      champ: document.getElementById('dgtAtkNom'),
      suggestions: document.getElementById('dgtAtkSug'),
      resume: document.getElementById('dgtAtkResume'),
      bouton: document.getElementById('dgtAtkConfig'),
      options: { role: 'Attaquant', avecCapacite: true },
    },
    defenseur: {
      champ: document.getElementById('dgtDefNom'),
      suggestions: document.getElementById('dgtDefSug'),
      resume: document.getElementById('dgtDefResume'),
      bouton: document.getElementById('dgtDefConfig'),
      options: { role: 'Défenseur', avecCapacite: false },
    },
  };
  const meteoEl = document.getElementById('dgtMeteo');
  const terrainEl = document.getElementById('dgtTerrain');
  const critEl = document.getElementById('dgtCrit');
  const brulureEl = document.getElementById('dgtBrulure');
  const resultatEl = document.getElementById('dgtResultat');
  const evStat = document.getElementById('evStat');
  const evCombien = document.getElementById('evCombien');
  const evNom = document.getElementById('evNom');
  const evCompte = document.getElementById('evCompte');
  const evListe = document.getElementById('evListe');
  const evPlus = document.getElementById('evPlus');

  const EV_LOT = 60;

  // état
  const jeux = { attaquant: null, defenseur: null };
  let conditionsRemplies = false;
  let coupsPas = null;
  let statRempli = false;
  let evTrouves = [];
  let evDessines = 0;

  // calculs
  const nomDe = (entry) => (typeof nomAffiche === 'function' ? nomAffiche(entry) : entry.display || entry.name);
  const rendu = (entry) => (typeof pokeosHomeUrl === 'function' ? pokeosHomeUrl(entry.id, false) : '');
  const libelleMult = (m) => (Object.prototype.hasOwnProperty.call(MULT_LIBELLE, m) ? MULT_LIBELLE[m] : '×' + m);
  const presse = (bouton) => Boolean(bouton) && bouton.getAttribute('aria-pressed') === 'true';
  const pourcent = (v, pv) => ((v / pv) * 100).toFixed(1);

  function ligneKO(min, max, pv) {
    const auMieux = Math.ceil(pv / max);
    const auPire = Math.ceil(pv / min);
    if (auPire === 1) return { texte: 'K.O. en un coup, à tous les coups', sur: true };
    if (auMieux === auPire) return { texte: 'K.O. en ' + auMieux + ' coups', sur: false };
    return { texte: 'K.O. en ' + auMieux + ' à ' + auPire + ' coups', sur: false };
  }

  // Regional forms give the same points as their species: only species.
  function trouverEV() {
    const stat = evStat ? evStat.value : 'all';
    const combien = evCombien ? evCombien.value : 'all';
    const nom = evNom ? evNom.value.trim().toLowerCase() : '';
    const entrees = typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : [];
    const trouves = [];
    for (const entry of entrees) {
      if (entry.id !== entry.speciesId) continue;
      const fiche = typeof ficheEmbarquee === 'function' ? ficheEmbarquee(entry) : null;
      const effort = fiche && Array.isArray(fiche.effort) && fiche.effort.length === 6 ? fiche.effort : null;
      if (!effort) continue;
      if (nom && !nomDe(entry).toLowerCase().includes(nom)) continue;
      let garde;
      if (stat === 'all') garde = combien === 'all' ? effort.some((v) => v > 0) : effort.some((v) => v === Number(combien));
      else garde = effort[stat] > 0 && (combien === 'all' || effort[stat] === Number(combien));
      if (!garde) continue;
      trouves.push({ entry, effort, poids: stat === 'all' ? Math.max(...effort) : effort[stat] });
    }
    return trouves.sort((a, b) => b.poids - a.poids || a.entry.speciesId - b.entry.speciesId);
  }

  // dessin
  const option = (texte, valeur) => {
    const o = document.createElement('option');
    o.value = valeur;
    o.textContent = texte;
    return o;
  };

  function peindreCote(cle) {
    const cote = cotes[cle];
    const jeu = jeux[cle];
    if (!cote.resume) return;
    cote.resume.textContent = jeu ? resumeJeu(jeu) : '';
    cote.resume.classList.toggle('rempli', Boolean(jeu));
    desactiver(cote.bouton, !jeu);
  }

  function message(texte) {
    resultatEl.replaceChildren(creerElement('p', 'strat-aide', texte));
  }

  function carteDegats(r, att, def) {
    const carte = creerElement('div', 'dgt-carte');
    carte.append(creerElement('div', 'dgt-titre', nomDe(att.entry) + ' → ' + nomDe(def.entry)));
    const capacite = r.capacite;
    const ligne = creerElement('div', 'dgt-attaque');
    let details = ' · ' + (r.physique ? 'Physique' : 'Spéciale');
    if (r.fixe) details += ' · dégâts fixes';
    else details += ' · puissance ' + r.puissance + (r.puissance !== capacite[4] ? ' (base ' + capacite[4] + ')' : '');
    if (r.coups > 1) details += ' · ' + r.coups + ' coups';
    ligne.append(puceType(capacite[2]), ' ', creerElement('b', '', capacite[0] || capacite[1]), details);
    carte.append(ligne);
    if (r.eff === 0) {
      carte.append(creerElement('div', 'dgt-chiffre nul', 'Aucun effet'));
      const pourquoi = r.notes.length
        ? r.notes.join('  ·  ')
        : (TYPES_FR[capacite[2]] || 'Ce type') + " n'affecte pas un Pokémon " + r.typesD.map((t) => TYPES_FR[t]).join(' et ') + '.';
      carte.append(creerElement('div', 'dgt-facteurs', pourquoi));
      return carte;
    }
    const chiffre = creerElement('div', 'dgt-chiffre', r.min + ' – ' + r.max);
    chiffre.append(creerElement('span', 'dgt-sur', ' PV sur ' + r.PV));
    const barre = creerElement('div', 'dgt-barre');
    const remplir = (classe, v) => {
      const f = creerElement('span', classe);
      f.style.width = Math.min(100, (v / r.PV) * 100) + '%';
      return f;
    };
    barre.append(remplir('max', r.max), remplir('min', r.min));
    const ko = ligneKO(r.min, r.max, r.PV);
    const facteurs = ['efficacité ' + libelleMult(r.eff), ...r.notes];
    if (r.crit) facteurs.push('critique ×1,5');
    if (r.brulure) facteurs.push('brûlure ×0,5');
    if (!r.fixe) facteurs.push('attaque ' + r.A + ' contre défense ' + r.D);
    carte.append(
      chiffre,
      barre,
      creerElement('div', 'dgt-pct', pourcent(r.min, r.PV) + ' % – ' + pourcent(r.max, r.PV) + ' % des PV'),
      creerElement('span', 'dgt-ko' + (ko.sur ? ' sur' : ''), ko.texte),
      creerElement('div', 'dgt-facteurs', facteurs.join('  ·  ')),
    );
    return carte;
  }

  function calculerDegats() {
    if (!resultatEl) return;
    const att = jeux.attaquant;
    const def = jeux.defenseur;
    if (!att || !def) {
      message('Choisis un attaquant et un défenseur.');
      return;
    }
    const reserve = typeof reserveCapacites !== 'undefined' ? reserveCapacites : null;
    const capacites = capacitesRetenues(att);
    if (!capacites.length || !reserve) {
      message("Ouvre la configuration de l'attaquant et donne-lui au moins une attaque.");
      return;
    }
    const options = {
      critique: presse(critEl),
      brulure: presse(brulureEl),
      meteo: meteoEl ? meteoEl.value : '',
      terrain: terrainEl ? terrainEl.value : '',
      coups: coupsPas ? coupsPas.valeur() : 1,
    };
    const cartes = capacites.map((id) => analyseDegats(att, def, id, reserve, options))
      .filter(Boolean).map((r) => carteDegats(r, att, def));
    if (!cartes.length) message('Statistiques indisponibles pour cette forme.');
    else resultatEl.replaceChildren(...cartes);
  }

  function remplirConditions() {
    if (conditionsRemplies) return;
    conditionsRemplies = true;
    const avecAide = (l) => l.nom + (l.aide ? '  —  ' + l.aide : '');
    if (meteoEl) meteoEl.replaceChildren(...METEOS.map((m) => option(avecAide(m), m.cle)));
    if (terrainEl) terrainEl.replaceChildren(...TERRAINS.map((t) => option(avecAide(t), t.cle)));
    const ancien = document.getElementById('dgtCoups');
    if (ancien && typeof champNombre === 'function') {
      // The reserve does not say whether a move hits two or five times.
      coupsPas = champNombre({ valeur: 1, min: 1, max: 10, pas: 1, aria: 'Nombre de coups', onChange: calculerDegats });
      coupsPas.querySelector('input').id = 'dgtCoups';
      ancien.replaceWith(coupsPas);
    }
    if (typeof syncSelects === 'function') syncSelects();
    calculerDegats();
  }

  function carteEV({ entry, effort }) {
    const nom = nomDe(entry);
    const caught = typeof bucketFor === 'function' ? bucketFor('national').caught : null;
    const carte = creerElement('button', 'repro-carte' + (caught && caught.has(entry.name) ? ' possede' : ''));
    carte.type = 'button';
    carte.title = 'Ouvrir la fiche de ' + nom;
    const img = document.createElement('img');
    img.loading = 'lazy';
    img.alt = '';
    img.src = rendu(entry);
    const corps = creerElement('div');
    const puces = creerElement('div', 'repro-carte-groupes');
    effort.forEach((v, i) => {
      if (v > 0) puces.append(creerElement('span', 'effort-puce', '+' + v + ' ' + STATS_NOMS[i]));
    });
    corps.append(creerElement('div', 'repro-carte-nom', nom), puces);
    carte.append(img, corps);
    carte.addEventListener('click', () => {
      if (typeof openPreview === 'function') openPreview(entry);
    });
    return carte;
  }

  function dessinerLotEV() {
    const lot = evTrouves.slice(evDessines, evDessines + EV_LOT);
    evListe.append(...lot.map(carteEV));
    evDessines += lot.length;
    const reste = evTrouves.length - evDessines;
    evPlus.hidden = reste <= 0;
    evPlus.textContent = 'Afficher plus (' + reste + ' restants)';
  }

  function filtrerEV() {
    if (!evListe) return;
    evTrouves = trouverEV();
    evDessines = 0;
    evListe.replaceChildren();
    if (!evTrouves.length) {
      evListe.append(creerElement('p', 'strat-aide', 'Aucun Pokémon ne donne ces points.'));
      evPlus.hidden = true;
      if (evCompte) evCompte.textContent = '';
      return;
    }
    if (evCompte) evCompte.textContent = evTrouves.length + ' Pokémon';
    dessinerLotEV();
  }

  function dessinerEntrainement() {
    if (evStat && !statRempli) {
      statRempli = true;
      evStat.replaceChildren(option('Toutes', 'all'), ...STATS_NOMS.map((nom, i) => option(nom, String(i))));
      if (typeof syncSelects === 'function') syncSelects();
    }
    filtrerEV();
  }

  // gestes
  function configurer(cle) {
    if (!jeux[cle]) return;
    ouvrirJeuModal(jeux[cle], cotes[cle].options, (copie) => {
      jeux[cle] = copie;
      peindreCote(cle);
      calculerDegats();
    });
  }

  // branchement
  for (const cle of Object.keys(cotes)) {
    const cote = cotes[cle];
    creerSelecteur(cote.champ, cote.suggestions, async (entry) => {
      if (typeof loadTypes === 'function') {
        try {
          await loadTypes();
        } catch {
          // the model reads no types then: effectiveness stays neutral
        }
      }
      jeux[cle] = nouveauJeu(entry);
      peindreCote(cle);
      calculerDegats();
      configurer(cle);
    });
    if (cote.bouton) cote.bouton.addEventListener('click', () => configurer(cle));
  }
  for (const bouton of [critEl, brulureEl]) {
    if (!bouton) continue;
    bouton.addEventListener('click', () => {
      const actif = !presse(bouton);
      bouton.setAttribute('aria-pressed', actif ? 'true' : 'false');
      bouton.classList.toggle('on', actif);
      calculerDegats();
    });
  }
  for (const menu of [meteoEl, terrainEl]) if (menu) menu.addEventListener('change', calculerDegats);
  for (const menu of [evStat, evCombien]) if (menu) menu.addEventListener('change', filtrerEV);
  if (evNom) evNom.addEventListener('input', filtrerEV);
  if (evPlus) evPlus.addEventListener('click', dessinerLotEV);

  Object.assign(window, { calculerDegats, remplirConditions, dessinerEntrainement });
})();
