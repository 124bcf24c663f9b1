// The dex page's logic, in three parts:
//   1. entrées — the entry list built from the public Pokémon data API, with
//      French and English display names; used only when neither the cache nor
//      the embedded reserve holds it;
//   2. recherche — the search words, the filters and the sorts of the grid;
//   3. compteurs — the counters and the gauge of the open scope.
// Offre : resolveFrenchDisplay, construireEntrees, sansAccents, TYPES_PAR_NOM, suivreAlias, loadTypes, assurerTypes,
//   entryHasType, obtentionDe, assurerLieux, analyserRecherche, getFiltered, trierEntrees, majJetonsRecherche,
//   majJetonsEtFiltres, updateProgress, typesByPokemonId, jetonsCompris, ETATS_RECHERCHE, MOTS_CLES_RECHERCHE
// Utilise : TYPES_FR, SUFFIX_FR, LEGENDAIRES, FABULEUX (donnees) · cacheLire, cacheEcrire (cache) · the element
//   registry, the collection model, nomAffiche, titleCase, extractId, getGeneration, listeDe, poserTexte, enChiffres (noyau) ·
//   prevenirErreur (confirmer) · currentTab, gameByKey, scopeEntries, dexNumber, dexRank, fetchCsvRows,
//   csvLignes, defilerEnHaut, API_DONNEES, CSV_DONNEES (formes) · activeSet, currentPage, markActiveFilters,
//   updateHome (accueil) · renderList, annoncerResultats (grille) · majFiltresActifs (filtres) ·
//   syncSelects (menus) · rangRarete, chargerRarete (rarete) · majBoutonBlocages (blocages) · verrouillePour (donnees-verrous) · majBarreComparaison (partage) · pwRafraichir
//   (pixelmonworld)
// Entry id → its type ids in slot order (a Map), null until loaded.
let typesByPokemonId = null;
let jetonsCompris = [];

const [ETATS_RECHERCHE, MOTS_CLES_RECHERCHE] = (() => {
  const DEBUTS_DE_LIGNEES_DE_DEPART = [1, 152, 252, 387, 495, 650, 722, 810, 906];
  const FOSSILES = new Set([
    138, 139, 140, 141, 142, 345, 346, 347, 348, 408, 409, 410, 411,
    564, 565, 566, 567, 696, 697, 698, 699, 880, 881, 882, 883,
  ]);

  const ensembleActif = () => (typeof activeSet === 'function' ? activeSet() : caughtSet);
  const jeuOuvert = () => {
    const onglet = typeof currentTab !== 'undefined' ? currentTab : null;
    return onglet && typeof gameByKey !== 'undefined' && gameByKey[onglet] ? onglet : null;
  };

  // Canonical words carry their label and test; an alias names the word it leads to.
  function table(lignes) {
    const t = Object.create(null);
    for (const [mot, label, test, alias = []] of lignes) {
      t[mot] = Object.freeze({ mot, label, test });
      for (const a of alias) t[a] = Object.freeze({ alias: mot });
    }
    return Object.freeze(t);
  }

  const etats = table([
    ['manquant', '☐ Manquants', (e) => !ensembleActif().has(e.name), ['manquants', 'restant', 'restants']],
    ['capture', '☑ Dans la collection', (e) => ensembleActif().has(e.name),
      ['captures', 'coche', 'coches', 'vu', 'vus']],
    ['shiny', '✨ Chromatiques obtenus', (e) => shinySet.has(e.name),
      ['chromatique', 'chromatiques', 'brillant', 'brillants']],
  ]);
  const motsCles = table([
    ['legendaire', '👑 Légendaires', (e) => LEGENDAIRES.has(e.speciesId)],
    ['fabuleux', '✴ Fabuleux', (e) => FABULEUX.has(e.speciesId), ['mythique']],
    ['starter', '🌱 Lignées de départ',
      (e) => DEBUTS_DE_LIGNEES_DE_DEPART.some((debut) => e.speciesId >= debut && e.speciesId < debut + 9)],
    ['fossile', '🦴 Fossiles', (e) => FOSSILES.has(e.speciesId)],
    ['mega', '💠 Méga-Évolutions', (e) => e.name.includes('-mega')],
    ['gigamax', '🔺 Gigamax', (e) => e.name.endsWith('-gmax'), ['gmax']],
    ['alola', "🌴 Formes d'Alola", (e) => e.name.endsWith('-alola')],
    ['galar', '🏰 Formes de Galar', (e) => e.name.endsWith('-galar')],
    ['hisui', '🏔 Formes de Hisui', (e) => e.name.endsWith('-hisui')],
    ['paldea', '🍊 Formes de Paldea', (e) => e.name.includes('-paldea')],
    // Without the rarity table every share reads 1: nothing is rare.
    ['rare', '💎 Mes pièces rares',
      (e) => ensembleActif().has(e.name) && typeof rangRarete === 'function' && rangRarete(e) < 0.2],
    ['verrouille', '🔒 Shiny-lockés',
      (e) => typeof verrouillePour === 'function' && Boolean(verrouillePour(e.speciesId, jeuOuvert())), ['shiny-lock']],
  ]);
  return [etats, motsCles];
})();

// ===================== Entrées =====================
(() => {
  'use strict';
  // Species words of a slug are found from the longest prefix down, so that
  // "mr-mime-galar" is the species "mr-mime" with the suffix "galar".
  function resolveFrenchDisplay(slug, especeParSlug, nomParEspece, suffixes) {
    const table = suffixes === undefined ? SUFFIX_FR : suffixes ?? {};
    const morceaux = String(slug).split('-');
    for (let n = morceaux.length; n >= 1; n -= 1) {
      const prefixe = morceaux.slice(0, n).join('-');
      if (!especeParSlug.has(prefixe)) continue;
      const espece = especeParSlug.get(prefixe);
      const base = nomParEspece.get(espece) || titleCase(prefixe);
      const mots = morceaux.slice(n)
        .map((mot) => (Object.hasOwn(table, mot) ? table[mot] : titleCase(mot)))
        .filter((mot) => mot !== '');
      return { display: mots.length ? `${base} (${mots.join(' ')})` : base, speciesId: espece };
    }
    return { display: titleCase(morceaux.join(' ')), speciesId: null };
  }

  async function lireJson(adresse) {
    const reponse = await fetch(adresse);
    if (!reponse.ok) throw new Error(`HTTP ${reponse.status}`);
    return reponse.json();
  }

  function especesDeLApi(donnees) {
    const parSlug = new Map();
    for (const r of listeDe(donnees && donnees.results)) {
      const id = extractId(r.url);
      if (typeof r.name === 'string' && Number.isInteger(id)) parSlug.set(r.name, id);
    }
    return parSlug;
  }

  async function nomsDesEspeces() {
    const texte = await (async () => {
      const reponse = await fetch(`${CSV_DONNEES}pokemon_species_names.csv`);
      if (!reponse.ok) throw new Error(`pokemon_species_names.csv : HTTP ${reponse.status}`);
      return reponse.text();
    })();
    const [entete = [], ...lignes] = csvLignes(texte.replace(/^\uFEFF/, ''));
    const [colEspece, colLangue, colNom] = ['pokemon_species_id', 'local_language_id', 'name'].map((n) => entete.indexOf(n));
    if (Math.min(colEspece, colLangue, colNom) < 0) throw new Error('pokemon_species_names.csv : en-tête illisible');
    const fr = new Map();
    const en = new Map();
    for (const cellules of lignes) {
      if (cellules.length < 3) continue;
      const espece = Number.parseInt(cellules[colEspece], 10);
      const langue = cellules[colLangue];
      if (langue === '5') fr.set(espece, cellules[colNom]);
      else if (langue === '9') en.set(espece, cellules[colNom]);
    }
    return { fr, en };
  }

  // The names file failing alone keeps the species table of the data API:
  // entries then keep their species, named after their slugs.
  async function loadFrenchNames() {
    const [especes, noms] = await Promise.allSettled([
      lireJson(`${API_DONNEES}/api/v2/pokemon-species?limit=1500`).then(especesDeLApi),
      nomsDesEspeces(),
    ]);
    const echec = [especes, noms].find((r) => r.status === 'rejected');
    if (echec) console.warn('Noms indisponibles, identifiants de l’API utilisés à la place :', echec.reason);
    return {
      especeParSlug: especes.status === 'fulfilled' ? especes.value : new Map(),
      fr: noms.status === 'fulfilled' ? noms.value.fr : new Map(),
      en: noms.status === 'fulfilled' ? noms.value.en : new Map(),
    };
  }

  async function construireEntrees() {
    const [liste, noms] = await Promise.all([
      fetch(`${API_DONNEES}/api/v2/pokemon?limit=2000`),
      loadFrenchNames(),
    ]);
    if (!liste.ok) throw new Error('Réponse réseau invalide');
    const donnees = await liste.json();
    const entrees = [];
    for (const r of listeDe(donnees && donnees.results)) {
      const id = extractId(r.url);
      if (!Number.isInteger(id) || typeof r.name !== 'string') continue;
      const francais = resolveFrenchDisplay(r.name, noms.especeParSlug, noms.fr);
      const anglais = resolveFrenchDisplay(r.name, noms.especeParSlug, noms.en, null);
      const speciesId = francais.speciesId ?? id;
      entrees.push({
        id, speciesId, name: r.name, display: francais.display, displayEn: anglais.display, gen: getGeneration(speciesId),
      });
    }
    return entrees;
  }

  // ---- Token search, filters and sorting ----
  // A typed word is a number, a generation, a region, a type, a collection
  // state or a keyword; anything else searches the name. Words never change a
  // menu: the menus and the words add up.

  Object.assign(window, { resolveFrenchDisplay, construireEntrees });
})();

// ===================== Recherche =====================
(() => {
  'use strict';
  // Every comparison of typed text folds both sides the same way.
  function sansAccents(s) {
    return String(s ?? '').toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '');
  }

  const TYPES_PAR_NOM = Object.freeze(Object.assign(Object.create(null),
    Object.fromEntries(Object.keys(TYPES_FR).map((id) => [sansAccents(TYPES_FR[id]), Number(id)])),
    { electrique: 13, tenebre: 17 }));

  const ALIAS_MAX = 4;
  // From Alola on, a region word means the regional forms (keywords below).
  const REGIONS_DE_GENERATION = Object.freeze(Object.assign(Object.create(null), {
    kanto: 1, johto: 2, hoenn: 3, sinnoh: 4, unys: 5, unova: 5, kalos: 6,
  }));
  // Mentions of the survey that also mean a category.
  const MENTIONS_DE_CATEGORIE = Object.freeze({
    sauvage: ['fixe', 'troupeau', 'rare', 'raid', 'apparition', 'poke-radar', 'distorsion', 'peche', 'surf',
      'meteo', 'jour', 'nuit', 'saison'],
    offert: ['offert'],
    echange: ['echange'],
    evolution: ['evolution'],
    oeuf: ['oeuf'],
    indisponible: ['introuvable'],
  });
  const rechercheJetonsEl = document.getElementById('rechercheJetons');

  function suivreAlias(table, mot) {
    let entree = Object.hasOwn(table, mot) ? table[mot] : null;
    for (let pas = 0; entree && !entree.test && pas < ALIAS_MAX; pas += 1) {
      entree = Object.hasOwn(table, entree.alias) ? table[entree.alias] : null;
    }
    return entree && typeof entree.test === 'function' ? entree : null;
  }

  function redessinerGrille() {
    if (typeof renderList === 'function') renderList(true);
  }

  // A table a search word asked for has come: the grid and the count it told follow it.
  function recompterLaRecherche() {
    redessinerGrille();
    if (typeof annoncerResultats === 'function') annoncerResultats();
  }

  // ---- Types of every entry ----

  function typesDesPaires(paires) {
    const table = new Map();
    for (const paire of listeDe(paires)) {
      if (!Array.isArray(paire) || !Number.isInteger(paire[0])) continue;
      table.set(paire[0], listeDe(paire[1]).filter(Number.isInteger));
    }
    return table;
  }

  async function typesDuCsv() {
    if (typeof fetchCsvRows !== 'function') throw new Error('lecture des fichiers CSV absente');
    const parEntree = new Map();
    for (const [entree, type] of await fetchCsvRows('pokemon_types.csv')) {
      const id = Number.parseInt(entree, 10);
      const typeId = Number.parseInt(type, 10);
      if (!Number.isInteger(id) || !Number.isInteger(typeId)) continue;
      if (parEntree.has(id)) parEntree.get(id).push(typeId);
      else parEntree.set(id, [typeId]);
    }
    if (parEntree.size === 0) throw new Error('pokemon_types.csv vide');
    return [...parEntree];
  }

  // Once per page run; concurrent callers share one load, and a failure
  // lets the next caller try again.
  const loadTypes = (() => {
    let enVol = null;
    return function loadTypes() {
      if (typesByPokemonId) return Promise.resolve(typesByPokemonId);
      if (!enVol) {
        enVol = (async () => {
          const enCache = cacheLire('types');
          let table = Array.isArray(enCache) ? typesDesPaires(enCache) : new Map();
          if (table.size === 0) {
            const paires = await typesDuCsv();
            cacheEcrire('types', paires);
            table = typesDesPaires(paires);
          }
          typesByPokemonId = table;
          return table;
        })().finally(() => {
          enVol = null;
        });
      }
      return enVol;
    };
  })();

  // Asked by a type word: the grid is redrawn once the table arrives.
  let typesDemandes = false;
  function assurerTypes() {
    if (typesByPokemonId || typesDemandes) return;
    typesDemandes = true;
    loadTypes().then(recompterLaRecherche, () => {}).finally(() => {
      typesDemandes = false;
    });
  }

  // The rare filter and the rarity sort read the service's table: it is asked
  // when either is first chosen, and the grid is drawn again when it arrives.
  let rareteDemandee = false;
  function assurerRarete() {
    if (rareteDemandee || typeof chargerRarete !== 'function') return;
    rareteDemandee = true;
    chargerRarete().then(recompterLaRecherche, () => {});
  }

  // Until the table is loaded a type lets every entry through.
  function entryHasType(entry, typeId) {
    if (!typesByPokemonId) return true;
    const types = typesByPokemonId.get(entry.id);
    return Boolean(types && types.includes(typeId));
  }

  // ---- Obtention survey of the open game ----

  // A fully surveyed game lists every species it gives: no row is an answer.
  const SANS_LIGNE = Object.freeze({ categorie: 'indisponible', mentions: Object.freeze([]), sansLigne: true });
  let obtention = { onglet: undefined, source: undefined, table: null };

  function ongletOuvert() {
    return typeof currentTab !== 'undefined' ? currentTab : null;
  }

  function sondage() {
    return typeof DONNEES_LIEUX !== 'undefined' && DONNEES_LIEUX && typeof DONNEES_LIEUX === 'object'
      ? DONNEES_LIEUX : null;
  }

  function construireObtention(source, onglet) {
    const jeux = source && source.jeux && typeof source.jeux === 'object' ? source.jeux : null;
    if (!jeux || !Object.hasOwn(jeux, onglet)) return null;
    const categories = listeDe(source.categories);
    const mentions = listeDe(source.mentions);
    const table = new Map();
    for (const [id, ligne] of Object.entries(jeux[onglet] ?? {})) {
      if (!Array.isArray(ligne)) continue;
      table.set(Number(id), {
        categorie: categories[ligne[1]] ?? null,
        mentions: listeDe(ligne[2]).map((i) => mentions[i]).filter((m) => typeof m === 'string'),
      });
    }
    return table;
  }

  function obtentionDe(entry) {
    const source = sondage();
    const onglet = ongletOuvert();
    if (obtention.onglet !== onglet || obtention.source !== source) {
      obtention = { onglet, source, table: construireObtention(source, onglet) };
    }
    const { table } = obtention;
    if (!table) return null;
    const ligne = table.get(entry.id) ?? table.get(entry.speciesId);
    if (ligne) return ligne;
    return listeDe(source.pokedexReleve).includes(onglet) ? SANS_LIGNE : null;
  }

  // Asked once per run: a module that failed to load is not asked again at
  // every redraw of a game dex.
  let lieuxDemandes = false;
  function assurerLieux() {
    if (sondage() || lieuxDemandes || typeof chargerLieux !== 'function') return;
    lieuxDemandes = true;
    chargerLieux().then(() => {
      obtention = { onglet: undefined, source: undefined, table: null };
      redessinerGrille();
      // The blockers' button waits for the survey it reads.
      if (typeof majBoutonBlocages === 'function') majBoutonBlocages();
    }, (e) => console.error('Relevé des lieux indisponible :', e));
  }

  function aLaCategorie(entry, categorie) {
    const o = obtentionDe(entry);
    if (!o) return false;
    if (categorie === 'shiny-lock') return o.mentions.includes('shiny-lock');
    if (o.categorie === categorie) return true;
    const equivalentes = Object.hasOwn(MENTIONS_DE_CATEGORIE, categorie) ? MENTIONS_DE_CATEGORIE[categorie] : [];
    return o.mentions.some((m) => equivalentes.includes(m));
  }

  // ---- Search analysis ----

  function analyserRecherche(brut) {
    const requete = { numero: null, typeId: null, gen: null, etats: [], categories: [], mots: [] };
    // A later number, generation or type replaces the earlier one, its token too.
    const compris = new Map();
    const comprendre = (cle, texte) => {
      compris.delete(cle);
      compris.set(cle, texte);
    };
    for (const morceau of String(brut ?? '').trim().split(/\s+/)) {
      const tape = morceau.startsWith('#') ? morceau.slice(1) : morceau;
      const mot = sansAccents(tape);
      if (mot === '') continue;
      const generation = /^g(?:en)?([1-9])$/.exec(mot);
      let entree;
      if (/^\d+$/.test(mot)) {
        requete.numero = Number.parseInt(mot, 10);
        comprendre('numero', `N° ${requete.numero}`);
      } else if (generation) {
        requete.gen = Number(generation[1]);
        comprendre('gen', `Gén. ${generation[1]}`);
      } else if (Object.hasOwn(REGIONS_DE_GENERATION, mot)) {
        requete.gen = REGIONS_DE_GENERATION[mot];
        comprendre('gen', `Gén. ${requete.gen} — ${tape}`);
      } else if (Object.hasOwn(TYPES_PAR_NOM, mot)) {
        requete.typeId = TYPES_PAR_NOM[mot];
        comprendre('type', `Type ${TYPES_FR[requete.typeId]}`);
      } else if ((entree = suivreAlias(ETATS_RECHERCHE, mot))) {
        requete.etats.push(entree.test);
        compris.set(entree.label, entree.label);
      } else if ((entree = suivreAlias(MOTS_CLES_RECHERCHE, mot))) {
        if (entree.mot === 'rare') assurerRarete();
        requete.categories.push(entree.test);
        compris.set(entree.label, entree.label);
      } else {
        requete.mots.push(mot);
      }
    }
    jetonsCompris = [...compris.values()];
    if (requete.typeId !== null) assurerTypes();
    return requete;
  }

  // ---- Filtering ----

  function testDuMenuEtat(valeur) {
    const actif = () => (typeof activeSet === 'function' ? activeSet() : caughtSet);
    const amiPossedeIci = (e) => (typeof amiPossede === 'function' ? amiPossede(e) : null);
    if (valeur === 'caught') return (e) => actif().has(e.name);
    if (valeur === 'uncaught') return (e) => !actif().has(e.name);
    if (valeur === 'normal-not-shiny') return (e) => caughtSet.has(e.name) && !shinySet.has(e.name);
    if (valeur === 'ami-oui-moi-non') return (e) => amiPossedeIci(e) === true && !actif().has(e.name);
    if (valeur === 'moi-oui-ami-non') return (e) => actif().has(e.name) && amiPossedeIci(e) === false;
    if (valeur.startsWith('obt-')) {
      const categorie = valeur.slice(4);
      return (e) => aLaCategorie(e, categorie);
    }
    return null;
  }

  function valeurDe(menu) {
    return menu && menu.value ? menu.value : 'all';
  }

  // A keystroke folds every name of the scope: each shown name is folded
  // once per page run (both languages stay a few thousand strings).
  const nomsReplies = new Map();
  function nomReplie(entry) {
    const nom = nomAffiche(entry);
    let replie = nomsReplies.get(nom);
    if (replie === undefined) {
      replie = sansAccents(nom);
      nomsReplies.set(nom, replie);
    }
    return replie;
  }

  // The tests that apply, in their order; an inactive filter costs nothing.
  function testsDuFiltrage(requete) {
    const tests = [];
    if (requete.numero !== null) {
      const n = requete.numero;
      const numeros = typeof dexNumber !== 'undefined' ? dexNumber : null;
      tests.push((e) => e.speciesId === n || (numeros !== null && numeros.get(e.speciesId) === n));
    }
    if (requete.mots.length > 0) {
      tests.push((e) => {
        const nom = nomReplie(e);
        return requete.mots.every((mot) => nom.includes(mot));
      });
    }
    if (requete.typeId !== null) tests.push((e) => entryHasType(e, requete.typeId));
    if (requete.gen !== null) tests.push((e) => e.gen === requete.gen);
    if (requete.etats.length > 0) tests.push((e) => requete.etats.some((t) => t(e)));
    if (requete.categories.length > 0) tests.push((e) => requete.categories.some((t) => t(e)));
    const type = valeurDe(typeFilterEl);
    if (type !== 'all') tests.push((e) => entryHasType(e, Number(type)));
    const etat = valeurDe(filterEl);
    const testEtat = etat === 'all' ? null : testDuMenuEtat(etat);
    if (testEtat) tests.push(testEtat);
    const gen = valeurDe(genFilterEl);
    if (gen !== 'all') tests.push((e) => e.gen === Number(gen));
    return tests;
  }

  function portee() {
    const entrees = typeof scopeEntries !== 'undefined' ? listeDe(scopeEntries) : [];
    const objectif = typeof objectifAffiche !== 'undefined' ? objectifAffiche : null;
    if (!objectif || !Array.isArray(objectif.entrees)) return entrees;
    const retenus = new Set(objectif.entrees);
    return entrees.filter((e) => retenus.has(e.name));
  }

  function getFiltered() {
    const tests = testsDuFiltrage(analyserRecherche(searchEl ? searchEl.value : ''));
    const liste = portee().filter((e) => tests.every((t) => t(e)));
    return trierEntrees(liste, sortEl ? sortEl.value : 'id');
  }

  // ---- Sorting ----

  const parId = (a, b) => a.id - b.id;

  // The forms of a species share its rank and stay behind the base form.
  function trierParCle(liste, cle) {
    const cles = new Map(liste.map((e) => [e, cle(e)]));
    return liste.sort((a, b) => cles.get(a) - cles.get(b) || parId(a, b));
  }

  const comparateurDeNoms = (() => {
    const parLangue = new Map();
    return () => {
      if (!parLangue.has(langueNoms)) parLangue.set(langueNoms, new Intl.Collator(langueNoms).compare);
      return parLangue.get(langueNoms);
    };
  })();

  function trierEntrees(liste, tri) {
    if (tri === 'name') {
      const comparer = comparateurDeNoms();
      return liste.sort((a, b) => comparer(nomAffiche(a), nomAffiche(b)));
    }
    if (tri === 'rarete') assurerRarete();
    if (tri === 'rarete') return trierParCle(liste, (e) => (typeof rangRarete === 'function' ? rangRarete(e) : 1));
    if (tri === 'gen') return trierParCle(liste, (e) => e.gen);
    const rang = typeof dexRank !== 'undefined' ? dexRank : null;
    if (tri === 'game' && rang) return trierParCle(liste, (e) => rang.get(e.speciesId) ?? Infinity);
    return liste.sort(parId);
  }

  // ---- Token line ----

  function majJetonsRecherche() {
    if (!rechercheJetonsEl) return;
    analyserRecherche(searchEl ? searchEl.value : '');
    if (jetonsCompris.length === 0) {
      rechercheJetonsEl.hidden = true;
      rechercheJetonsEl.replaceChildren();
      return;
    }
    const titre = document.createElement('span');
    titre.className = 'jeton-titre';
    titre.textContent = 'Compris :';
    const puces = jetonsCompris.map((texte) => {
      const puce = document.createElement('span');
      puce.className = 'jeton';
      puce.textContent = texte;
      return puce;
    });
    rechercheJetonsEl.replaceChildren(titre, ...puces);
    rechercheJetonsEl.hidden = false;
  }

  function majJetonsEtFiltres() {
    majJetonsRecherche();
    if (typeof majFiltresActifs === 'function') majFiltresActifs();
  }

  // ---- Type menu ----

  async function choisirType() {
    if (typeFilterEl.value !== 'all' && !typesByPokemonId) {
      occuper(typeFilterEl);
      try {
        await loadTypes();
      } catch (e) {
        console.error('Types indisponibles :', e);
        if (typeof prevenirErreur === 'function') {
          prevenirErreur('Types indisponibles',
            "Ils n'ont pas pu être téléchargés. Vérifie ta connexion : le filtre par type revient à « Tous » en attendant.");
        }
        typeFilterEl.value = 'all';
      }
      occuper(typeFilterEl, false);
    }
    if (typeof markActiveFilters === 'function') markActiveFilters();
    recompterLaRecherche();
    if (typeof defilerEnHaut === 'function') defilerEnHaut();
  }

  if (typeFilterEl && typeFilterEl.options.length <= 1) {
    for (const id of Object.keys(TYPES_FR)) typeFilterEl.add(new Option(TYPES_FR[id], id));
  }
  if (typeFilterEl) typeFilterEl.addEventListener('change', choisirType);

  Object.assign(window, {
    sansAccents, TYPES_PAR_NOM, suivreAlias, loadTypes, assurerTypes, entryHasType, obtentionDe, assurerLieux, analyserRecherche,
    getFiltered, trierEntrees, majJetonsRecherche, majJetonsEtFiltres,
  });
})();

// ===================== Compteurs =====================
(() => {
  'use strict';
  // Counters of the open scope: the gauge follows the view, both lines share
  // one total.

  function updateProgress() {
    const total = scopeEntries.length;
    let caught = 0;
    let shiny = 0;
    for (const e of scopeEntries) {
      if (caughtSet.has(e.name)) caught += 1;
      if (shinySet.has(e.name)) shiny += 1;
    }
    const fait = shinyView ? shiny : caught;
    const pourcent = total > 0 ? Math.round((100 * fait) / total) : 0;
    // A tick changes one or two of these: the others are left alone, so the frame repaints only what changed.
    const decalage = String(GAUGE_CIRCUMFERENCE * (1 - pourcent / 100));
    if (gaugeFill && gaugeFill.getAttribute('stroke-dashoffset') !== decalage) {
      gaugeFill.setAttribute('stroke-dashoffset', decalage);
    }
    poserTexte(gaugeValue, `${pourcent}%`);
    poserTexte(caughtCountEl, enChiffres(caught));
    poserTexte(shinyCountEl, enChiffres(shiny));
    poserTexte(totalCountEl, enChiffres(total));
    poserTexte(totalCountShinyEl, enChiffres(total));
    if (statLineNormal) statLineNormal.classList.toggle('active', !shinyView);
    if (statLineShiny) statLineShiny.classList.toggle('active', shinyView);
    const page = typeof currentPage !== 'undefined' ? currentPage : null;
    if (page === 'home' && typeof updateHome === 'function') updateHome();
    if (typeof majBarreComparaison === 'function') majBarreComparaison();
    if (page === 'pixelmonworld' && typeof pwRafraichir === 'function') pwRafraichir();
  }

  Object.assign(window, { updateProgress });
})();
