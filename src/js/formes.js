// Forms level, extra forms, the public data set's CSV files and the dex
// scope that the grid shows (HOME, or one game's dex in one of its variants).
// Offre : applyScope, activeVariant, poolHome, poolEntries, fetchDex, loadExtraForms, appliquerNiveauFormes,
//   estFormeDeBase, formSuffix, niveauDeForme, isMegaLike, formAllowedInGame, pickGameForm, varianteDeCapture,
//   shapeForGame, speciesForVariant, updateSortOptions, updateAllFormsLabel, csvLignes, fetchCsvRows,
//   defilerEnHaut, gameByKey, currentTab, currentVariant, scopeEntries, dexRank, dexNumber, extraFormEntries,
//   niveauFormes, allFormsMode, API_DONNEES, CSV_DONNEES, REGIONS_DE_FORME
// Utilise : GAMES, GAME_FORMS_RAW, horsDeHome (donnees) · cacheLire, cacheEcrire (cache) · the element registry,
//   allEntries, gameTotals, triChoisi, extractId, titleCase, listeDe, preferenceLue, preferenceEcrite,
//   HOTE_FICHIERS_BRUTS, enChiffres (noyau) · prevenirErreur (confirmer) · updateProgress (dex) · renderList (grille) ·
//   syncSelects (menus) · enregistrerNiveauProfil (compte)

const API_DONNEES = 'https://pokeapi.co';
const CSV_DONNEES = `${HOTE_FICHIERS_BRUTS}/PokeAPI/pokeapi/master/data/v2/csv/`;
const REGIONS_DE_FORME = ['alola', 'galar', 'hisui', 'paldea'];

const gameByKey = Object.assign(Object.create(null), Object.fromEntries(GAMES.map((g) => [g.key, g])));
let currentTab = 'home';
let currentVariant = 'regional';
let scopeEntries = [];
let dexRank = null;
let dexNumber = null;
let extraFormEntries = null;
let niveauFormes = 3;
let allFormsMode = false;

(() => {
  'use strict';
  const NIVEAU_FORMES_KEY = 'cl-niveau-formes';
  // Shown in the level-4 note: where the per-game form lists come from.
  const SOURCE_FORMES_PAR_JEU = 'de PokéAPI';
  const CSV_ATTENTES = [1500, 4000, 9000];
  let scopeLoadToken = 0;
  const dexCache = Object.create(null);

  // ---- Forms level ----

  function estFormeDeBase(entry) {
    return !entry.spriteOnly && entry.id === entry.speciesId;
  }

  // The capped Pikachu carry a region word without being regional forms.
  function formSuffix(name) {
    if (name.endsWith('-cap')) return null;
    return name.split('-').slice(1).find((morceau) => REGIONS_DE_FORME.includes(morceau)) ?? null;
  }

  function niveauDeForme(entry) {
    if (entry.name.endsWith('-female')) return 4;
    if (formSuffix(entry.name) !== null) return 2;
    if (estFormeDeBase(entry)) return 1;
    return 3;
  }

  function poolHome() {
    const source = niveauFormes >= 3 && extraFormEntries ? allEntries.concat(extraFormEntries) : allEntries;
    return source.filter((e) => !horsDeHome(e.name) && niveauDeForme(e) <= niveauFormes);
  }

  function poolEntries() {
    return allFormsMode && extraFormEntries ? allEntries.concat(extraFormEntries) : allEntries;
  }

  function niveauLu(valeur) {
    const n = Math.trunc(Number(valeur));
    return n >= 1 && n <= 4 ? n : 3;
  }

  function poserNiveau(n) {
    niveauFormes = n;
    allFormsMode = n === 4;
    if (niveauFormesEl) niveauFormesEl.value = String(n);
    if (typeof syncSelects === 'function') syncSelects();
  }

  async function appliquerNiveauFormes(n, redessiner) {
    poserNiveau(niveauLu(n));
    if (niveauFormes >= 3 && !extraFormEntries) {
      try {
        await loadExtraForms();
      } catch {
        // the level stays; its pool simply lacks the extras
      }
    }
    if (redessiner) await applyScope();
  }

  async function choisirNiveauFormes() {
    const voulu = niveauLu(Number.parseInt(niveauFormesEl.value, 10));
    if (voulu >= 3 && !extraFormEntries) {
      occuper(niveauFormesEl);
      try {
        await loadExtraForms();
      } catch (e) {
        console.error('Formes supplémentaires indisponibles :', e);
        occuper(niveauFormesEl, false);
        niveauFormesEl.value = String(niveauFormes);
        if (typeof syncSelects === 'function') syncSelects();
        if (typeof prevenirErreur === 'function') {
          prevenirErreur('Formes indisponibles',
            'La liste des formes supplémentaires est illisible. Les deux premiers niveaux fonctionnent sans elle.');
        }
        return;
      }
      occuper(niveauFormesEl, false);
    }
    poserNiveau(voulu);
    // A refused write only forgets the choice for the next start.
    preferenceEcrite(NIVEAU_FORMES_KEY, String(voulu));
    if (typeof enregistrerNiveauProfil === 'function') enregistrerNiveauProfil(voulu);
    await applyScope();
  }

  // ---- CSV files of the public data set ----

  // One pass with a quote state, never split into lines first: a quoted field
  // may hold commas and line breaks.
  function csvLignes(texte) {
    const lignes = [];
    let ligne = [];
    let champ = '';
    let guillemets = false;
    const finirLigne = () => {
      ligne.push(champ);
      if (ligne.length > 1 || ligne[0] !== '') lignes.push(ligne);
      ligne = [];
      champ = '';
    };
    for (let i = 0; i < texte.length; i += 1) {
      const c = texte[i];
      if (guillemets) {
        if (c !== '"') champ += c;
        else if (texte[i + 1] === '"') {
          champ += '"';
          i += 1;
        } else guillemets = false;
      } else if (c === '"') guillemets = true;
      else if (c === ',') {
        ligne.push(champ);
        champ = '';
      } else if (c === '\n') finirLigne();
      else if (c === '\r') {
        if (texte[i + 1] === '\n') i += 1;
        finirLigne();
      } else champ += c;
    }
    if (champ !== '' || ligne.length > 0) finirLigne();
    return lignes;
  }

  function attendreMs(ms) {
    return new Promise((resolve) => window.setTimeout(resolve, ms));
  }

  // The raw-file host limits its rate: 429 and server errors are tried again.
  async function csvComplet(file) {
    let cause = 'reseau';
    for (let essai = 0; essai <= CSV_ATTENTES.length; essai += 1) {
      if (essai > 0) await attendreMs(CSV_ATTENTES[essai - 1]);
      let reponse;
      try {
        reponse = await fetch(CSV_DONNEES + file);
      } catch {
        cause = 'reseau';
        continue;
      }
      if (reponse.ok) {
        try {
          return csvLignes((await reponse.text()).replace(/^\uFEFF/, ''));
        } catch {
          cause = 'reseau';
          continue;
        }
      }
      cause = `HTTP ${reponse.status}`;
      if (reponse.status !== 429 && reponse.status < 500) break;
    }
    throw new Error(`${file} indisponible (${cause})`);
  }

  async function fetchCsvRows(file) {
    return (await csvComplet(file)).slice(1);
  }

  // Rows as objects keyed by the header's names: columns are found by name,
  // never by position, and a missing one is an error rather than a silent shift.
  async function csvParColonnes(file, colonnes) {
    const [entete = [], ...lignes] = await csvComplet(file);
    const rangs = colonnes.map((nom) => entete.indexOf(nom));
    const absente = colonnes.find((nom, i) => rangs[i] < 0);
    if (absente) throw new Error(`${file} illisible (colonne ${absente} absente)`);
    return lignes.map((cellules) => Object.fromEntries(colonnes.map((nom, i) => [nom, cellules[rangs[i]] ?? ''])));
  }

  // ---- Extra forms: cosmetic forms and visible female variants ----

  function libelleDeForme(libelle, identifiant, nomBase) {
    if (!libelle) return titleCase(identifiant.replace(/-/g, ' '));
    const espece = nomBase.split(' (')[0];
    return libelle.includes(espece) ? libelle : `${espece} (${libelle})`;
  }

  function copieDeForme(base, name, display, displayEn) {
    return { id: base.id, speciesId: base.speciesId, name, display, displayEn, gen: base.gen, spriteOnly: true };
  }

  async function construireFormes() {
    if (allEntries.length === 0) throw new Error('liste des Pokémon pas encore chargée');
    const [formes, especes, noms] = await Promise.all([
      csvParColonnes('pokemon_forms.csv', ['id', 'identifier', 'pokemon_id', 'is_default', 'is_battle_only']),
      csvParColonnes('pokemon_species.csv', ['id', 'has_gender_differences']),
      csvParColonnes('pokemon_form_names.csv', ['pokemon_form_id', 'local_language_id', 'form_name', 'pokemon_name']),
    ]);
    const libelles = { 5: new Map(), 9: new Map() };
    for (const r of noms) {
      const libelle = r.pokemon_name.trim() || r.form_name.trim();
      if (libelle && libelles[r.local_language_id]) libelles[r.local_language_id].set(r.pokemon_form_id, libelle);
    }
    const parId = new Map(allEntries.map((e) => [e.id, e]));
    const slugs = new Set(allEntries.map((e) => e.name));
    const cosmetiques = [];
    for (const r of formes) {
      if (r.is_default === '1' || r.is_battle_only === '1') continue;
      if (r.identifier.startsWith('scatterbug-') || r.identifier.startsWith('spewpa-')) continue;
      // Form ids and pokemon ids are two overlapping numberings: duplicates are found by name.
      if (slugs.has(r.identifier)) continue;
      const base = parId.get(Number(r.pokemon_id));
      if (!base) continue;
      cosmetiques.push(copieDeForme(base, r.identifier,
        libelleDeForme(libelles[5].get(r.id), r.identifier, base.display),
        libelleDeForme(libelles[9].get(r.id), r.identifier, base.displayEn || base.display)));
    }
    const differentes = new Set(especes.filter((r) => r.has_gender_differences === '1').map((r) => Number(r.id)));
    const femelles = allEntries
      .filter((e) => differentes.has(e.speciesId) && estFormeDeBase(e) && !e.name.endsWith('-male'))
      .map((e) => copieDeForme(e, `${e.name}-female`, `${e.display} ♀`, `${e.displayEn || e.display} ♀`));
    const liste = cosmetiques.concat(femelles);
    cacheEcrire('formes', liste);
    return liste;
  }

  const loadExtraForms = (() => {
    let enVol = null;
    return function loadExtraForms() {
      if (extraFormEntries) return Promise.resolve(extraFormEntries);
      if (!enVol) {
        const enCache = cacheLire('formes');
        enVol = (Array.isArray(enCache) && enCache.length > 0 ? Promise.resolve(enCache) : construireFormes())
          .then((liste) => {
            extraFormEntries = liste;
            return liste;
          })
          .finally(() => {
            enVol = null;
          });
      }
      return enVol;
    };
  })();

  // ---- Game form rules ----

  // Arceus's plates count as one Pokémon, like Mega Evolutions.
  function isMegaLike(name) {
    return name.includes('-mega') || name.startsWith('arceus-');
  }

  // Per game key: `set`, every slug of its list, and `standIn`, the species a
  // listed cosmetic form stands for. Kept only once the base entries are known.
  const gameForms = (() => {
    let table = null;
    return function gameForms() {
      if (table) return table;
      const slugsDeBase = new Set(allEntries.filter(estFormeDeBase).map((e) => e.name));
      const construite = Object.create(null);
      for (const [cle, texte] of Object.entries(GAME_FORMS_RAW)) {
        const set = new Set(texte.split(' ').filter(Boolean));
        const standIn = new Set();
        for (const slug of set) {
          if (!slug.includes('-') || slugsDeBase.has(slug) || formSuffix(slug) !== null) continue;
          if (isMegaLike(slug) || slug.includes('-gmax')) continue;
          standIn.add(slug.slice(0, slug.indexOf('-')));
        }
        construite[cle] = { set, standIn };
      }
      if (allEntries.length > 0) table = construite;
      return construite;
    };
  })();

  function formAllowedInGame(entry, game) {
    const liste = gameForms()[game.key];
    // A female variant answers as its base; a list that names the variant itself admits it.
    if (entry.name.endsWith('-female') && !(liste && liste.set.has(entry.name))) {
      return formAllowedInGame({ ...entry, name: entry.name.slice(0, -'-female'.length), spriteOnly: false }, game);
    }
    if (isMegaLike(entry.name) && !game.mega) return false;
    if (entry.name.includes('-gmax') && !game.gmax) return false;
    if (liste) return liste.set.has(entry.name) || (estFormeDeBase(entry) && liste.standIn.has(entry.name));
    const region = formSuffix(entry.name);
    return region === null || game.region === '*' || region === game.region;
  }

  function pickGameForm(entries, game) {
    if (game.region) {
      const regionale = entries.find((e) => formSuffix(e.name) === game.region);
      if (regionale) return regionale;
    }
    return entries.find(estFormeDeBase) ?? entries[0];
  }

  function varianteDeCapture(entry) {
    if (isMegaLike(entry.name) || entry.name.includes('-gmax')) return false;
    return estFormeDeBase(entry) || formSuffix(entry.name) !== null;
  }

  function shapeForGame(entries, game) {
    const admises = entries.filter((e) => formAllowedInGame(e, game));
    if (allFormsMode) return admises;
    const liste = gameForms()[game.key];
    const parEspece = new Map();
    for (const e of admises) {
      const formes = parEspece.get(e.speciesId);
      if (formes) formes.push(e);
      else parEspece.set(e.speciesId, [e]);
    }
    const cartes = [];
    for (const formes of parEspece.values()) {
      const variantes = liste ? formes.filter((e) => liste.set.has(e.name) && varianteDeCapture(e)) : [];
      if (variantes.length > 1) cartes.push(...variantes);
      else cartes.push(pickGameForm(formes, game));
    }
    return cartes;
  }

  // ---- Game dexes ----

  const fetchDex = (() => {
    const enVol = new Map();
    async function telecharger(name) {
      const echec = `Pokédex « ${name} » indisponible`;
      let donnees;
      try {
        const reponse = await fetch(`${API_DONNEES}/api/v2/pokedex/${encodeURIComponent(name)}`);
        if (!reponse.ok) throw new Error(echec);
        donnees = await reponse.json();
      } catch {
        throw new Error(echec);
      }
      const paires = listeDe(donnees && donnees.pokemon_entries)
        .map((p) => [extractId(p.pokemon_species && p.pokemon_species.url), p.entry_number])
        .filter(([espece, numero]) => Number.isInteger(espece) && Number.isInteger(numero));
      cacheEcrire(`dex-${name}`, paires);
      return paires;
    }
    return function fetchDex(name) {
      if (dexCache[name]) return Promise.resolve(dexCache[name]);
      if (!enVol.has(name)) {
        const enCache = cacheLire(`dex-${name}`);
        const paires = Array.isArray(enCache) && enCache.length > 0 ? Promise.resolve(enCache) : telecharger(name);
        enVol.set(name, paires
          .then((liste) => {
            dexCache[name] = new Map(liste);
            return dexCache[name];
          })
          .finally(() => enVol.delete(name)));
      }
      return enVol.get(name);
    };
  })();

  // Consecutive dexes of a game (a region, then its extensions) keep their
  // order while each card shows the game's own number.
  async function speciesForVariant(variant) {
    const rank = new Map();
    const number = new Map();
    if (variant.upTo) {
      for (const e of poolEntries()) {
        if (e.speciesId <= variant.upTo) {
          rank.set(e.speciesId, e.speciesId);
          number.set(e.speciesId, e.speciesId);
        }
      }
      return { rank, number };
    }
    const blocs = await Promise.all(listeDe(variant.dexes).map((nom) => fetchDex(nom)));
    blocs.forEach((bloc, i) => {
      for (const [espece, numero] of bloc) {
        if (rank.has(espece)) continue;
        rank.set(espece, i * 10000 + numero);
        number.set(espece, numero);
      }
    });
    return { rank, number };
  }

  // ---- The scope ----

  function activeVariant() {
    const game = gameByKey[currentTab];
    if (!game) return null;
    return currentVariant === 'second' && game.second ? game.second : game.regional;
  }

  function updateSortOptions() {
    if (!sortEl) return;
    const surUnJeu = Boolean(gameByKey[currentTab]);
    const optionJeu = sortEl.querySelector('option[value="game"]');
    if (optionJeu) {
      optionJeu.hidden = !surUnJeu;
      optionJeu.disabled = !surUnJeu;
    }
    if (!triChoisi) sortEl.value = surUnJeu ? 'game' : 'name';
    else if (surUnJeu && sortEl.value === 'id') sortEl.value = 'game';
    else if (!surUnJeu && sortEl.value === 'game') sortEl.value = 'name';
    if (typeof syncSelects === 'function') syncSelects();
  }

  function updateAllFormsLabel() {
    if (!niveauFormesEl) return;
    const option = niveauFormesEl.options[niveauFormesEl.selectedIndex];
    if (!option) return;
    if (option.dataset.libelle === undefined) option.dataset.libelle = option.textContent;
    option.textContent = gameByKey[currentTab]
      ? option.dataset.libelle
      : `${option.dataset.libelle} : ${enChiffres(scopeEntries.length)}`;
    for (const autre of niveauFormesEl.options) {
      if (autre !== option && autre.dataset.libelle !== undefined) autre.textContent = autre.dataset.libelle;
    }
    if (typeof syncSelects === 'function') syncSelects();
  }

  // The screen scrolls at ordinary heights, the document in a low window.
  function defilerEnHaut() {
    const ecran = document.querySelector('.screen');
    if (ecran) ecran.scrollTop = 0;
    if (document.scrollingElement) document.scrollingElement.scrollTop = 0;
  }

  function redessinerScope() {
    updateAllFormsLabel();
    if (typeof updateProgress === 'function') updateProgress();
    if (typeof renderList === 'function') renderList(true);
    defilerEnHaut();
  }

  function messageDansGrille(texte) {
    if (!listEl) return;
    const message = document.createElement('p');
    message.className = 'state-msg';
    message.textContent = texte;
    listEl.replaceChildren(message);
  }

  // The page's one heading: the game over its machine, read as two words apart; the HOME
  // collection's is read only, its look kept.
  function montrerTeteDeJeu(game) {
    scopeHead.hidden = false;
    scopeHead.classList.remove('lecteur-seul');
    const machine = document.createElement('small');
    machine.textContent = game.machine;
    scopeTitle.replaceChildren(document.createTextNode(game.title), machine);
    scopeTitle.setAttribute('aria-label', game.machine ? `${game.title}, ${game.machine}` : game.title);
    if (game.second) {
      scopeBascule.hidden = false;
      scopeSecondNom.textContent = game.second.kind === 'dlc' ? 'DLC' : 'National';
      scopeBascule.title = game.second.label;
      scopeVariant.checked = currentVariant === 'second';
    } else {
      scopeBascule.hidden = true;
    }
  }

  function noteDuJeu(game) {
    if (currentVariant === 'second' && game.second) return game.second.note;
    return game.noteRegionale || 'Pokédex régional du jeu.';
  }

  async function applyScope() {
    scopeLoadToken += 1;
    const jeton = scopeLoadToken;
    const game = gameByKey[currentTab];
    if (!game) {
      scopeEntries = poolHome();
      dexRank = null;
      dexNumber = null;
      if (typeof majBoutonBlocages === 'function') majBoutonBlocages();
      scopeHead.hidden = false;
      scopeHead.classList.add('lecteur-seul');
      scopeTitle.textContent = 'Pokémon HOME';
      scopeTitle.removeAttribute('aria-label');
      scopeNote.hidden = true;
      scopeBascule.hidden = true;
      updateSortOptions();
      readoutLeft.textContent = scopeEntries.length ? 'Pokémon HOME — collection complète' : 'Chargement…';
      redessinerScope();
      return;
    }
    if (!game.second) currentVariant = 'regional';
    const variant = activeVariant();
    updateSortOptions();
    if (typeof majBoutonBlocages === 'function') majBoutonBlocages();
    montrerTeteDeJeu(game);
    const note = noteDuJeu(game);
    scopeNote.hidden = false;
    scopeNote.textContent = note;
    scopeNote.classList.toggle('warn', !game.second);
    messageDansGrille(`Chargement du ${variant.label}…`);
    loadMoreBtn.hidden = true;
    readoutLeft.textContent = `${variant.label} — chargement…`;

    let especes;
    try {
      especes = await speciesForVariant(variant);
    } catch (e) {
      if (jeton !== scopeLoadToken) return;
      messageDansGrille(`Liste indisponible : ${e && e.message ? e.message : e}. Vérifie ta connexion.`);
      readoutLeft.textContent = 'Erreur de connexion';
      return;
    }
    if (jeton !== scopeLoadToken) return;
    dexRank = especes.rank;
    dexNumber = especes.number;
    scopeEntries = shapeForGame(poolEntries().filter((e) => especes.rank.has(e.speciesId)), game);
    if (currentVariant === 'regional' && !allFormsMode) gameTotals[game.key] = scopeEntries.length;
    readoutLeft.textContent = `${variant.label} — ${enChiffres(especes.rank.size)} espèces`;
    const detail = allFormsMode
      ? `Toutes les formes de ce jeu, d'après les listes ${SOURCE_FORMES_PAR_JEU}.`
      : 'Une carte par espèce, dans la variante du jeu. Active « Toutes les formes » pour ajouter les autres.';
    scopeNote.textContent = `${note} — ${enChiffres(especes.rank.size)} espèces, ${enChiffres(scopeEntries.length)} cartes. ${detail}`;
    redessinerScope();
  }

  function basculerVariante() {
    const voulue = scopeVariant.checked ? 'second' : 'regional';
    if (voulue === currentVariant) return;
    currentVariant = voulue;
    applyScope();
  }

  // The level chosen by hand on this machine, until an adventure brings its
  // own; the default level loads the extras too, since level 3 counts them.
  function demarrer() {
    const enregistre = preferenceLue(NIVEAU_FORMES_KEY);
    appliquerNiveauFormes(/^[1-4]$/.test(enregistre ?? '') ? Number(enregistre) : 3, false);
    if (niveauFormesEl) niveauFormesEl.addEventListener('change', choisirNiveauFormes);
    if (scopeVariant) scopeVariant.addEventListener('change', basculerVariante);
  }

  Object.assign(window, {
    applyScope, activeVariant, poolHome, poolEntries, fetchDex, loadExtraForms, appliquerNiveauFormes,
    estFormeDeBase, formSuffix, niveauDeForme, isMegaLike, formAllowedInGame, pickGameForm, varianteDeCapture,
    shapeForGame, speciesForVariant, updateSortOptions, updateAllFormsLabel, csvLignes, fetchCsvRows,
    defilerEnHaut,
  });
  demarrer();
})();
