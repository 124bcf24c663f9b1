// PixelmonWorld : le Pokédex du serveur (droits, relevé, index, filtres, cartes, collection du joueur sur
// le serveur), puis les lieux du serveur et le bloc de la fiche.
// Index : droits (pw_moi, onglets) · relevé (pw_pokedex) · index et catalogue · étoiles · collection du
//   serveur · écran Pokédex (requête, adresse, cartes, panneau, filtres actifs) · lieux et fiche (section finale).
// Offre : pwDroits, pwReserve, pwParEspece, pwLieux, pwEntreesConnues, pwCatalogue, pwEtat, PW_COLLECTION,
//   PW_LOT, PW_ETOILES_MAX, pwDroitsDe, pwChargerDroits, pwMajOngletAdmin, pwChargerReserve, pwPreparer, pwIndexer,
//   pwSlug, pwCleType, pwTypesDe, pwEtoiles, pwEtoilesRetenues, pwApparitionsRetenues, pwSeauServeur,
//   chargerPagePW, pwRafraichir, pwOuvrirSur, pwMajProgression, pwRequete, pwAppliquerRequete, pwEvaluer,
//   pwDessiner, pwCarte, pwConstruirePanneau
// Utilise : TYPES_FR, GEN_RANGES, infoMode, modeCourant (donnees) · allEntries, bucketFor, listeDe, creerElement,
//   nomAffiche, preferenceLue, preferenceEcrite, sansAttendre, appelerSiPresent, the image addresses,
//   suivreChaine, exigeCompte, pluriel, canalDuCoeur, appelerCoeur, texteDe, annoncer, marquerOnglet, ongletsAuClavier, enChiffres (noyau) · showPage, currentPage
//   (accueil) · sansAccents, TYPES_PAR_NOM, loadTypes, typesByPokemonId, analyserRecherche, jetonsCompris,
//   ETATS_RECHERCHE (dex) · TYPE_COULEURS (fiche) · openPreview (grille) · queueSave (serveur) · profilCourant
//   (compte, when loaded) · syncSelects (menus)
// Offre : pwLieuxOuvert, chargerPagePWLieux, pwLieuxIndex, pwDessinerLieux, dessinerSpawnsPW, pwSeauDeLaFiche
// Utilise : enGras, nomAffiche, listeDe, pluriel, texteDe (noyau) · infoMode, modeCourant (donnees) · gameByKey, currentTab (formes) ·
//   ficheSurPixelmonWorld, prendreLaPlace (fiche) · previewEntry (grille) · puceEspece, teteDeLieu (lieux)

const PW_COLLECTION = 'pixelmonworld';
const PW_LOT = 53;
const PW_ETOILES_MAX = 5;

// Rights of the signed-in trainer, null while unknown; the bridge module may replace them.
let pwDroits = null;
// The survey, kept for the page's life once received.
let pwReserve = null;
let pwParEspece = new Map();
let pwLieux = new Map();
let pwEntreesConnues = [];
let pwCatalogue = null;
// The one filter state every view derives from.
let pwEtat = {
  vue: 'serveur', types: new Set(), raretes: new Set(), generations: new Set(), lieux: new Set(), statut: 'tous',
};

// ===================== Droits et relevé =====================
(() => {
  'use strict';
  const SANS_DROITS = Object.freeze({ lire: false, admin: false, gestionAcces: false });

  let droitsDemandes = null;
  let releveEnVol = null;

  // Booleans only: the reply comes from outside.
  function pwDroitsDe(reponse) {
    const r = reponse && typeof reponse === 'object' ? reponse : {};
    return { lire: r.lire === true, admin: r.admin === true, gestionAcces: r.gestionAcces === true };
  }

  // Asked once per page life; a failure counts as no right until the page reloads.
  function pwChargerDroits() {
    if (pwDroits) return Promise.resolve(pwDroits);
    if (!canalDuCoeur()) return Promise.resolve(null);
    if (!droitsDemandes) {
      droitsDemandes = appelerCoeur('pw_moi').then(pwDroitsDe, () => ({ ...SANS_DROITS })).then((droits) => {
        if (!pwDroits) pwDroits = droits;
        return pwDroits;
      });
    }
    return droitsDemandes;
  }

  function ongletDe(nom) {
    return document.querySelector(`.page-tab[data-page="${nom}"]`);
  }

  function pwMajOngletAdmin() {
    const droits = pwDroits || SANS_DROITS;
    const serveurs = ongletDe('serveurs');
    const admin = ongletDe('admin');
    if (serveurs) serveurs.hidden = !droits.lire;
    if (admin) admin.hidden = !droits.gestionAcces;
  }


  // A null reply is an empty survey; a field of the wrong kind reads as empty.
  function releveDe(reponse) {
    const r = reponse && typeof reponse === 'object' ? reponse : {};
    return { ...r, zones: listeDe(r.zones), especes: listeDe(r.especes), raretes: listeDe(r.raretes) };
  }

  // One request at a time; a failure forgets it so that the next call asks again.
  function pwChargerReserve() {
    if (pwReserve) return Promise.resolve(pwReserve);
    if (!releveEnVol) {
      releveEnVol = appelerCoeur('pw_pokedex').then((reponse) => {
        pwReserve = releveDe(reponse);
        return pwReserve;
      }).finally(() => {
        releveEnVol = null;
      });
    }
    return releveEnVol;
  }

  // Tabs hidden first, shown once the rights say so (the command channel is declared by a later script).
  function pwDepart() {
    pwMajOngletAdmin();
    pwChargerDroits().then(pwMajOngletAdmin, () => {});
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', pwDepart, { once: true });
  else window.setTimeout(pwDepart, 0);

  Object.assign(window, { pwDroitsDe, pwChargerDroits, pwMajOngletAdmin, pwChargerReserve });
})();

// ===================== Index, catalogue, étoiles, collection =====================
(() => {
  'use strict';
  const collation = new Intl.Collator('fr');
  const entier = (v) => (Number.isInteger(v) ? v : 0);

  // The survey the indexes were built from, and whether entries were there then.
  let indexe = { reserve: null, avecEntrees: false };

  function pwSlug(texte) {
    return sansAccents(texte).replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '');
  }

  function pwCleType(id) {
    return Object.hasOwn(TYPES_FR, id) ? pwSlug(TYPES_FR[id]) : '';
  }

  function entreesDeLaPage() {
    return typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : [];
  }

  function lieuxDuReleve(zones) {
    const lieux = new Map();
    const sousZones = new Map();
    const poser = (cle, lieu) => {
      if (cle && !lieux.has(cle)) lieux.set(cle, lieu);
    };
    for (const zone of zones) {
      if (!zone || typeof zone !== 'object') continue;
      const cleZone = texteDe(zone.cle);
      const nom = texteDe(zone.nom) || cleZone;
      const genre = zone.genre === 'hors-carte' ? 'hors-carte' : 'lieu';
      poser(cleZone, { cle: cleZone, nom, libelle: nom, genre, note: texteDe(zone.description), zone, sous: null });
      for (const sous of listeDe(zone.sousZones)) {
        if (!sous || typeof sous !== 'object' || !cleZone || !texteDe(sous.cle)) continue;
        const cle = `${cleZone}-${sous.cle}`;
        const nomSous = texteDe(sous.nom) || sous.cle;
        poser(cle, { cle, nom: nomSous, libelle: `${nom} · ${nomSous}`, genre, note: texteDe(sous.description), zone, sous });
        if (sous.id !== undefined && sous.id !== null && !sousZones.has(sous.id)) sousZones.set(sous.id, cle);
      }
    }
    return { lieux, sousZones };
  }

  function pwIndexer() {
    const reserve = pwReserve || { zones: [], especes: [], raretes: [] };
    const { lieux, sousZones } = lieuxDuReleve(listeDe(reserve.zones));
    const parNom = new Map(entreesDeLaPage().map((e) => [e.name, e]));
    const parEspece = new Map();
    const records = [];
    for (const pw of listeDe(reserve.especes)) {
      if (!pw || typeof pw !== 'object' || !texteDe(pw.espece)) continue;
      const cle = pw.espece;
      if (!parEspece.has(cle)) parEspece.set(cle, pw);
      const entry = parNom.get(cle) || null;
      const cles = new Set();
      for (const spawn of listeDe(pw.spawns)) {
        if (!spawn || typeof spawn !== 'object') continue;
        spawn.cleZone = texteDe(spawn.zoneCle) || null;
        spawn.cleSousZone = spawn.sousZoneId !== null && spawn.sousZoneId !== undefined
          ? sousZones.get(spawn.sousZoneId) || null : null;
        if (spawn.cleZone) cles.add(spawn.cleZone);
        if (spawn.cleSousZone) cles.add(spawn.cleSousZone);
      }
      const noms = [pw.nomFr, pw.nomEn, cle, entry && entry.display, entry && entry.displayEn];
      records.push({
        pw, entry, cle, gen: entier(pw.generation), lieux: cles, types: null,
        cherchable: noms.filter((n) => typeof n === 'string' && n).map(sansAccents).join(' '),
      });
    }
    pwLieux = lieux;
    pwParEspece = parEspece;
    pwEntreesConnues = records;
    indexe = { reserve: pwReserve, avecEntrees: records.some((r) => r.entry) };
    pwCatalogue = null;
  }

  function typesDuCatalogue() {
    return Object.keys(TYPES_FR).map(Number).sort((a, b) => collation.compare(TYPES_FR[a], TYPES_FR[b]));
  }

  function construireCatalogue() {
    const reserve = pwReserve || { zones: [], especes: [], raretes: [] };
    const raretes = listeDe(reserve.raretes)
      .filter((r) => r && entier(r.etoiles) > 0)
      .map((r) => ({ etoiles: r.etoiles, libelle: texteDe(r.libelle), cle: texteDe(r.cle), slug: pwSlug(texteDe(r.libelle)) }));
    if (pwEntreesConnues.some((r) => entier(r.pw.etoiles) <= 0)) {
      raretes.push({ etoiles: 0, libelle: 'Rareté inconnue', cle: 'inconnue', slug: 'inconnue' });
    }
    const generations = [...new Set(pwEntreesConnues.map((r) => r.gen).filter((g) => g > 0))].sort((a, b) => a - b);
    const avecApparitions = (z) => Number(z.spawns) > 0;
    const lieux = [];
    for (const zone of listeDe(reserve.zones)) {
      if (!zone || typeof zone !== 'object' || !avecApparitions(zone)) continue;
      const lieu = pwLieux.get(texteDe(zone.cle));
      if (!lieu || lieu.zone !== zone) continue;
      const sous = listeDe(zone.sousZones).filter((s) => s && avecApparitions(s))
        .map((s) => pwLieux.get(`${zone.cle}-${texteDe(s.cle)}`))
        .filter((s) => s && s.sous && s.zone === zone);
      lieux.push({ lieu, sous });
    }
    pwCatalogue = { types: typesDuCatalogue(), raretes, generations, lieux };
  }

  // Entries may arrive after the survey: the records are joined again then.
  async function pwPreparer() {
    try {
      await loadTypes();
    } catch {
      // type filters then retain nothing
    }
    const entreesVenues = entreesDeLaPage().length > 0 && pwEntreesConnues.length > 0 && !indexe.avecEntrees;
    if (indexe.reserve !== pwReserve || entreesVenues) pwIndexer();
    if (!pwCatalogue) construireCatalogue();
    return pwCatalogue;
  }

  // The application's types, never the server's (they differ for a dozen forms).
  function pwTypesDe(record) {
    if (record.types) return record.types;
    if (!record.entry) return (record.types = []);
    if (!typesByPokemonId) return [];
    record.types = listeDe(typesByPokemonId.get(record.entry.id));
    return record.types;
  }

  // The retained appearances: all of them with no place ticked, else those of a ticked place.
  function apparitionsRetenues(record, lieux = pwEtat.lieux) {
    const toutes = listeDe(record.pw.spawns).filter((s) => s && typeof s === 'object');
    if (lieux.size === 0) return toutes;
    return toutes.filter((s) => lieux.has(s.cleZone) || lieux.has(s.cleSousZone));
  }

  // The most favourable place: the fewest non-zero stars, else the row's own.
  function pwEtoilesRetenues(record, lieux = pwEtat.lieux) {
    let moins = 0;
    for (const s of apparitionsRetenues(record, lieux)) {
      const n = entier(s.etoiles);
      if (n > 0 && (moins === 0 || n < moins)) moins = n;
    }
    return moins > 0 ? moins : Math.max(0, entier(record.pw.etoiles));
  }

  function pwEtoiles(n, titre) {
    const etoiles = Math.min(PW_ETOILES_MAX, Math.max(0, Number.isFinite(Number(n)) ? Math.trunc(Number(n)) : 0));
    const el = creerElement('span', `pw-etoiles etoiles-${etoiles || 'inconnu'}`);
    if (etoiles === 0) {
      el.textContent = '—';
      el.title = titre || 'Rareté inconnue sur le serveur';
      el.setAttribute('aria-label', 'rareté inconnue');
    } else {
      el.textContent = '★'.repeat(etoiles);
      el.title = titre || `${etoiles} ${pluriel(etoiles, 'étoile')} sur 5`;
      el.setAttribute('aria-label', el.title);
    }
    el.setAttribute('role', 'img');
    return el;
  }

  // The player's own collection of the server: never the HOME one.
  function pwSeauServeur() {
    return bucketFor(PW_COLLECTION);
  }

  Object.assign(window, {
    pwSlug, pwCleType, pwIndexer, pwPreparer, pwTypesDe, pwEtoilesRetenues, pwEtoiles, pwSeauServeur,
    pwApparitionsRetenues: apparitionsRetenues,
  });
})();

// ===================== Écran Pokédex du serveur =====================
(() => {
  'use strict';
  const CLE_PANNEAU = 'cl.pw.filtres-ouverts';
  const PANNEAU_OUVERT_DES = 821;
  const ZONES_MONTREES = 4;
  const FRAPPE_ADRESSE_MS = 350;
  const STATUTS = ['tous', 'obtenus', 'manquants'];
  const HOTE_MEDIAS_PW = 'https://pixelmonworld.fr';
  const TEXTE_RESERVE = 'Ce Pokédex est réservé. Demande l’accès à l’administrateur : il l’ouvre par identifiant Discord.';
  const TEXTE_SANS_REPONSE = 'Le Pokédex du serveur n’a pas répondu. Réessaie dans un moment.';
  const TEXTE_INCONNUE = 'Le serveur l’annonce, mais l’application ne connaît pas cette forme : pas de fiche à ouvrir.';
  const collation = new Intl.Collator('fr');
  const comparaisonParDefaut = new Intl.Collator();

  // ---- éléments ----

  const $ = (id) => document.getElementById(id);
  const vuesEl = $('pwVues');
  const vueServeurEl = $('pwVueServeur');
  const vueJoueurEl = $('pwVueJoueur');
  const progressionEl = $('pwProgression');
  const jaugeEl = $('pwJauge');
  const jaugeValeurEl = $('pwJaugeValeur');
  const progressionTitreEl = $('pwProgressionTitre');
  const progresNombreEl = $('pwProgresNombre');
  const progresTotalEl = $('pwProgresTotal');
  const progresMotEl = $('pwProgresMot');
  const progresPctEl = $('pwProgresPct');
  const progresAideEl = $('pwProgresAide');
  const barreEl = $('pwBarre');
  const rechercheEl = $('pwRecherche');
  const nomsEl = $('pwNoms');
  const triEl = $('pwTri');
  const basculeEl = $('pwFiltresBascule');
  const filtresEl = $('pwFiltres');
  const actifsEl = $('pwActifs');
  const actifsListeEl = $('pwActifsListe');
  const razEl = $('pwRaz');
  const jetonsEl = $('pwJetons');
  const resumeEl = $('pwResume');
  const grilleEl = $('pwGrille');
  const plusEl = $('pwPlus');

  // ---- état ----

  let resultat = [];
  let etoilesDe = new Map();
  let dessinees = 0;
  let panneau = { catalogue: null, puces: new Map() };
  let nomsRemplis = false;
  // Set by an opening on a state or by the address; consumed by the next opening.
  let requeteEnAttente = null;
  let panneauOuvert = null;
  let minuteurAdresse = null;

  // ---- calculs ----

  const mots = () => infoMode(modeCourant());
  const seau = () => pwSeauServeur();
  const vueJoueur = () => pwEtat.vue === 'joueur';
  const motDuCompte = (n) => pluriel(n, mots().verbeMin, mots().pluriel.toLowerCase());
  const libelleStatut = (s) => (s === 'obtenus' ? mots().pluriel : s === 'manquants' ? 'Manquants' : 'Tous');
  const texteEtoiles = (n) => (n > 0 ? '★'.repeat(n) : '—');
  const titreEtoiles = (n) => `${n} ${pluriel(n, 'étoile')} sur 5`;

  function nomDe(record) {
    if (record.entry) return nomAffiche(record.entry);
    return (typeof record.pw.nomFr === 'string' && record.pw.nomFr) || record.cle;
  }

  function numeroDe(record) {
    return Number.isInteger(record.pw.numero) ? record.pw.numero : 0;
  }

  const toutesApparitions = (record) => listeDe(record.pw.spawns).filter((s) => s && typeof s === 'object');

  function filtreActif() {
    return rechercheEl.value.trim() !== '' || pwEtat.types.size > 0 || pwEtat.raretes.size > 0
      || pwEtat.generations.size > 0 || pwEtat.lieux.size > 0 || (vueJoueur() && pwEtat.statut !== 'tous');
  }

  function coupe(petit, grand) {
    const [a, b] = petit.size <= grand.size ? [petit, grand] : [grand, petit];
    for (const v of a) if (b.has(v)) return true;
    return false;
  }

  function ajouter(compte, cle) {
    compte.set(cle, (compte.get(cle) || 0) + 1);
  }

  // State words read the server bucket; other tests and keywords read the entry (none passes).
  function passeRecherche(record, q, pris, chromatiques) {
    if (q.numero !== null && q.numero !== numeroDe(record)) return false;
    if (q.gen !== null && q.gen !== record.gen) return false;
    if (q.typeId !== null && !pwTypesDe(record).includes(q.typeId)) return false;
    if (q.etats.length > 0 && !q.etats.some((test) => {
      if (test === ETATS_RECHERCHE.manquant.test) return !pris.has(record.cle);
      if (test === ETATS_RECHERCHE.capture.test) return pris.has(record.cle);
      if (test === ETATS_RECHERCHE.shiny.test) return chromatiques.has(record.cle);
      return !record.entry || test(record.entry);
    })) return false;
    if (q.categories.length > 0 && record.entry && !q.categories.some((test) => test(record.entry))) return false;
    return q.mots.every((m) => record.cherchable.includes(m));
  }

  // One pass: the result and every chip's count, each category ignoring its own selection.
  function pwEvaluer() {
    const texte = rechercheEl.value.trim();
    const q = typeof analyserRecherche === 'function' ? analyserRecherche(texte)
      : { numero: null, typeId: null, gen: null, etats: [], categories: [], mots: [] };
    const { caught: pris, shiny: chromatiques } = seau();
    const joueur = vueJoueur();
    const comptes = { types: new Map(), generations: new Map(), raretes: new Map(), lieux: new Map(), statut: new Map() };
    const etoiles = new Map();
    const gardes = [];
    for (const record of pwEntreesConnues) {
      if (!passeRecherche(record, q, pris, chromatiques)) continue;
      const types = pwTypesDe(record);
      const n = pwEtoilesRetenues(record);
      etoiles.set(record, n);
      const tenu = pris.has(record.cle);
      const okType = pwEtat.types.size === 0 || types.some((t) => pwEtat.types.has(t));
      const okGen = pwEtat.generations.size === 0 || pwEtat.generations.has(record.gen);
      const okRarete = pwEtat.raretes.size === 0 || pwEtat.raretes.has(n);
      const okLieu = pwEtat.lieux.size === 0 || coupe(record.lieux, pwEtat.lieux);
      const okStatut = !joueur || pwEtat.statut === 'tous' || (pwEtat.statut === 'obtenus') === tenu;
      if (okGen && okRarete && okLieu && okStatut) for (const t of types) ajouter(comptes.types, t);
      if (okType && okRarete && okLieu && okStatut) ajouter(comptes.generations, record.gen);
      if (okType && okGen && okLieu && okStatut) ajouter(comptes.raretes, n);
      if (okType && okGen && okRarete && okStatut) for (const l of record.lieux) ajouter(comptes.lieux, l);
      if (okType && okGen && okRarete && okLieu) ajouter(comptes.statut, tenu ? 'obtenus' : 'manquants');
      if (okType && okGen && okRarete && okLieu && okStatut) gardes.push(record);
    }
    comptes.statut.set('tous', (comptes.statut.get('obtenus') || 0) + (comptes.statut.get('manquants') || 0));
    return { resultat: trier(gardes, etoiles), comptes, etoiles };
  }

  function trier(records, etoiles) {
    const parNumero = (a, b) => numeroDe(a) - numeroDe(b);
    const tri = triEl.value;
    const cle = {
      nom: (a, b) => collation.compare(String(a.pw.nomFr ?? ''), String(b.pw.nomFr ?? '')),
      rarete: (a, b) => {
        const [x, y] = [etoiles.get(a) || 0, etoiles.get(b) || 0];
        if ((x === 0) !== (y === 0)) return x === 0 ? 1 : -1;
        return y - x || parNumero(a, b);
      },
      zones: (a, b) => toutesApparitions(b).length - toutesApparitions(a).length || parNumero(a, b),
    }[tri] || ((a, b) => parNumero(a, b) || comparaisonParDefaut.compare(a.cle, b.cle));
    return records.slice().sort(cle);
  }

  // ---- requête ----

  function valeursDuPanneau(categorie, ensemble) {
    const cat = pwCatalogue;
    if (!cat) return [...ensemble];
    if (categorie === 'types') return cat.types.filter((t) => ensemble.has(t));
    if (categorie === 'generations') return cat.generations.filter((g) => ensemble.has(g));
    if (categorie === 'raretes') return cat.raretes.filter((r) => ensemble.has(r.etoiles));
    const lieux = [];
    for (const { lieu, sous } of cat.lieux) {
      for (const l of [lieu, ...sous]) if (ensemble.has(l.cle)) lieux.push(l);
    }
    return lieux;
  }

  function pwRequete() {
    const parties = [];
    const poser = (cle, valeurs) => {
      if (valeurs.length > 0) parties.push(`${cle}=${valeurs.map((v) => encodeURIComponent(v)).join(',')}`);
    };
    if (vueJoueur()) parties.push('vue=joueur');
    poser('q', rechercheEl.value.trim() ? [rechercheEl.value.trim()] : []);
    poser('types', valeursDuPanneau('types', pwEtat.types).map(pwCleType));
    poser('generations', valeursDuPanneau('generations', pwEtat.generations).map(String));
    poser('raretes', valeursDuPanneau('raretes', pwEtat.raretes).map((r) => r.slug));
    poser('lieux', valeursDuPanneau('lieux', pwEtat.lieux).map((l) => l.cle));
    if (vueJoueur() && pwEtat.statut !== 'tous') parties.push(`statut=${pwEtat.statut}`);
    if (triEl.value !== 'numero') parties.push(`tri=${encodeURIComponent(triEl.value)}`);
    return parties.length ? `?${parties.join('&')}` : '';
  }

  // Unknown values are dropped without a word.
  function pwAppliquerRequete(texte) {
    const params = new URLSearchParams(String(texte ?? ''));
    const liste = (cle) => (params.get(cle) ?? '').split(',').map((v) => v.trim()).filter(Boolean);
    const cat = pwCatalogue || { types: [], raretes: [], generations: [], lieux: [] };
    pwEtat.vue = params.get('vue') === 'joueur' ? 'joueur' : 'serveur';
    rechercheEl.value = params.get('q') ?? '';
    pwEtat.types = new Set(liste('types').map((v) => TYPES_PAR_NOM[sansAccents(v)]).filter((t) => cat.types.includes(t)));
    pwEtat.raretes = new Set();
    for (const v of liste('raretes')) {
      const s = pwSlug(v);
      const r = cat.raretes.find((x) => x.slug === s || pwSlug(x.cle) === s || String(x.etoiles) === s);
      if (r) pwEtat.raretes.add(r.etoiles);
    }
    pwEtat.generations = new Set(liste('generations').map(Number).filter((g) => cat.generations.includes(g)));
    pwEtat.lieux = new Set(liste('lieux').map(pwSlug).filter((cle) => pwLieux.has(cle)));
    const statut = pwSlug(params.get('statut') ?? '');
    pwEtat.statut = statut === 'obtenus' || statut === 'manquants' ? statut : 'tous';
    const tri = params.get('tri');
    triEl.value = tri && [...triEl.options].some((o) => o.value === tri) ? tri : 'numero';
    appelerSiPresent('syncSelects');
  }

  // ---- adresse ----

  function adresseDeLaPage() {
    const table = window.HATCHERYDEN_ADRESSES;
    if (!table || typeof table !== 'object') return null;
    const adresse = Object.keys(table).find((a) => table[a] === 'pixelmonworld');
    return adresse === undefined ? null : adresse;
  }

  function surLaPage() {
    const adresse = adresseDeLaPage();
    if (adresse === null) return false;
    const segment = window.location.pathname.split('/').pop().replace(/\.html$/, '');
    return segment === adresse;
  }

  function ecrireAdresse(remplacer) {
    if (!surLaPage()) return;
    const requete = pwRequete();
    if (window.location.search === requete) return;
    try {
      const cible = `${window.location.pathname}${requete}${window.location.hash}`;
      if (remplacer) window.history.replaceState(null, '', cible);
      else window.history.pushState(null, '', cible);
    } catch {
      // a refused write keeps the page as it is
    }
  }

  // ---- dessin ----

  function majJetons() {
    if (jetonsCompris.length === 0) {
      jetonsEl.hidden = true;
      jetonsEl.replaceChildren();
      return;
    }
    jetonsEl.replaceChildren(creerElement('span', 'jeton-titre', 'Compris :'),
      ...jetonsCompris.map((t) => creerElement('span', 'jeton', t)));
    jetonsEl.hidden = false;
  }

  // The player's count on the server, over every known entry.
  function compteDuServeur() {
    const { caught } = seau();
    return pwEntreesConnues.filter((r) => caught.has(r.cle)).length;
  }

  function pwMajProgression() {
    const total = pwEntreesConnues.length;
    const n = compteDuServeur();
    let pct = total > 0 ? Math.round((n / total) * 100) : 0;
    if (pct === 100 && n < total) pct = 99;
    jaugeEl.setAttribute('stroke-dashoffset', String(2 * Math.PI * 31 * (1 - pct / 100)));
    jaugeValeurEl.textContent = `${pct}%`;
    progresNombreEl.textContent = enChiffres(n);
    progresTotalEl.textContent = enChiffres(total);
    progresMotEl.textContent = motDuCompte(n);
    progresPctEl.textContent = `${pct}\u00a0% complété`;
    const profil = typeof profilCourant !== 'undefined' ? profilCourant : null;
    const nom = profil && typeof profil.nom === 'string' && profil.nom ? ` — ${profil.nom}` : '';
    progressionTitreEl.textContent = `Ta collection PixelmonWorld${nom}`;
    progresAideEl.textContent = `Coche ici chaque forme que tu as sur le serveur : cette collection est à part, HOME n’y compte pas.`;
    progresAideEl.hidden = n !== 0;
  }

  function majResume() {
    if (resultat.length === 0) {
      resumeEl.textContent = '';
      return;
    }
    const apparitions = resultat.reduce((s, r) => s + pwApparitionsRetenues(r).length, 0);
    const trouves = resultat.length;
    let texte = `${trouves} ${pluriel(trouves, 'Pokémon trouvé')} · ${apparitions} ${pluriel(apparitions, 'apparition')}`;
    if (vueJoueur()) {
      const { caught } = seau();
      const p = resultat.filter((r) => caught.has(r.cle)).length;
      texte += ` · ${p} ${motDuCompte(p)}`;
    }
    resumeEl.textContent = texte;
  }

  function groupesDe(record) {
    const retenues = pwApparitionsRetenues(record);
    const groupes = new Map();
    for (const s of retenues.length ? retenues : toutesApparitions(record)) {
      if (!groupes.has(s.zoneId)) {
        const lieu = s.cleZone ? pwLieux.get(s.cleZone) : null;
        const genre = s.zoneGenre === 'hors-carte' || (lieu && lieu.genre === 'hors-carte') ? 'hors-carte' : 'lieu';
        groupes.set(s.zoneId, { zone: String(s.zone ?? ''), genre, sous: [] });
      }
      const g = groupes.get(s.zoneId);
      if (typeof s.sousZone === 'string' && s.sousZone && !g.sous.includes(s.sousZone)) g.sous.push(s.sousZone);
    }
    return [...groupes.values()];
  }

  const titreGroupe = (g) => (g.sous.length ? `${g.zone} · ${g.sous.join(', ')}` : g.zone);

  function blocLieux(record) {
    const bloc = creerElement('div', 'pw-lieux');
    const groupes = groupesDe(record);
    if (groupes.length === 0) {
      bloc.append(creerElement('span', 'pw-lieu', 'Aucun endroit connu'));
      return bloc;
    }
    for (const g of groupes.slice(0, ZONES_MONTREES)) {
      const ligne = creerElement('span', 'pw-lieu');
      if (g.genre === 'hors-carte') ligne.classList.add('pw-hors-carte');
      ligne.append(creerElement('span', 'pw-zone-nom', g.zone));
      if (g.sous.length) ligne.append(creerElement('span', 'pw-sep', ' · '), creerElement('span', 'pw-sous-zone', g.sous.join(', ')));
      ligne.title = titreGroupe(g) + (g.genre === 'hors-carte' ? ' — ce n’est pas un endroit où se rendre' : '');
      bloc.append(ligne);
    }
    const reste = groupes.slice(ZONES_MONTREES);
    if (reste.length) {
      const plus = creerElement('span', 'pw-lieux-plus', `+ ${reste.length} ${pluriel(reste.length, 'autre zone', 'autres zones')}`);
      plus.title = reste.map(titreGroupe).join(' · ');
      bloc.append(plus);
    }
    return bloc;
  }

  function image(record) {
    const img = creerElement('img');
    img.loading = 'lazy';
    img.decoding = 'async';
    img.alt = (typeof record.pw.nomFr === 'string' && record.pw.nomFr) || record.cle;
    const adresses = [];
    if (record.entry) {
      if (spritesLocauxPossibles()) adresses.push({ src: localSpriteUrl(record.entry.name), locale: true });
      adresses.push(pokeosHomeUrl(record.entry.id), showdownSpriteUrl(toShowdownSlug(record.entry.name)));
    } else if (typeof record.pw.sprite === 'string' && record.pw.sprite) {
      adresses.push(`${HOTE_MEDIAS_PW}/media/pokedex/pokemon/${record.pw.sprite.split('/').map(encodeURIComponent).join('/')}`);
    }
    return suivreChaine(img, adresses);
  }

  function majCarte(carte, record) {
    const tenu = seau().caught.has(record.cle);
    const joueur = vueJoueur();
    carte.classList.toggle('is-owned', joueur && tenu);
    carte.classList.toggle('pw-manquant', joueur && !tenu);
  }

  // The tick's new state and the server collection's count, for a screen reader.
  function texteCoche(record, tenu) {
    const compte = `${enChiffres(compteDuServeur())} sur ${enChiffres(pwEntreesConnues.length)}`;
    return `${nomDe(record)} ${tenu ? '' : "n'est plus "}${motDuCompte(1)}, ${compte}.`;
  }

  function cocher(carte, record, coche) {
    if (!exigeCompte('cocher une capture')) {
      coche.checked = !coche.checked;
      return;
    }
    if (coche.checked) seau().caught.add(record.cle);
    else seau().caught.delete(record.cle);
    coche.parentElement.classList.toggle('checked', coche.checked);
    majCarte(carte, record);
    pwMajProgression();
    majResume();
    annoncer(texteCoche(record, coche.checked));
    if (typeof queueSave === 'function') queueSave();
  }

  function pwCarte(record) {
    const n = etoilesDe.get(record) ?? pwEtoilesRetenues(record);
    const carte = creerElement('div', record.entry ? 'card pw-carte' : 'card pw-carte pw-inconnue');
    const numero = creerElement('span', 'card-id', `#${String(numeroDe(record)).padStart(4, '0')}`);
    const cadre = creerElement('div', 'card-sprite');
    cadre.append(image(record));
    const nom = creerElement(record.entry ? 'button' : 'div', 'card-name', nomDe(record));
    carte.append(numero, cadre, nom);
    if (record.entry) {
      nom.type = 'button';
      const ouvrir = () => openPreview(record.entry, null);
      cadre.addEventListener('click', ouvrir);
      nom.addEventListener('click', ouvrir);
    } else {
      carte.title = TEXTE_INCONNUE;
    }
    const bas = creerElement('div', 'pw-carte-bas');
    const rarete = creerElement('div', 'pw-rarete-ligne');
    const mot = texteDe(record.pw.rarete);
    rarete.append(pwEtoiles(n, mot && n > 0 ? `${mot} — ${titreEtoiles(n)}` : undefined));
    if (mot) rarete.append(creerElement('span', 'pw-rarete-mot', mot));
    bas.append(rarete, blocLieux(record));
    carte.append(bas);
    if (vueJoueur()) {
      const m = mots();
      const tenu = seau().caught.has(record.cle);
      const actions = creerElement('div', 'card-actions');
      const label = creerElement('label', tenu ? 'chip-check checked' : 'chip-check');
      const coche = creerElement('input');
      coche.type = 'checkbox';
      coche.checked = tenu;
      coche.setAttribute('aria-label', `${m.action} sur PixelmonWorld : ${nomDe(record)}`);
      coche.addEventListener('change', () => cocher(carte, record, coche));
      label.append(coche, creerElement('span', '', m.verbe));
      actions.append(label);
      carte.append(actions);
      majCarte(carte, record);
    }
    return carte;
  }

  function boutonRaz() {
    const b = creerElement('button', 'toggle-btn', '♻ Tout réinitialiser');
    b.type = 'button';
    b.addEventListener('click', () => toutReinitialiser());
    return b;
  }

  function pwDessiner(reset = true) {
    if (reset) {
      const evaluation = pwEvaluer();
      resultat = evaluation.resultat;
      etoilesDe = evaluation.etoiles;
      dessinees = 0;
      grilleEl.replaceChildren();
      grilleEl.scrollTop = 0;
      majJetons();
      majPanneau(evaluation.comptes);
      majActifs();
      pwMajProgression();
      majResume();
    }
    if (resultat.length === 0) {
      const vide = creerElement('div', 'state-msg pw-vide');
      if (filtreActif()) vide.append(creerElement('p', '', 'Aucun Pokémon ne correspond à ces filtres.'), boutonRaz());
      else vide.append(creerElement('p', '', 'Aucun Pokémon à afficher.'));
      grilleEl.replaceChildren(vide);
      plusEl.hidden = true;
      return;
    }
    const lot = document.createDocumentFragment();
    for (const record of resultat.slice(dessinees, dessinees + PW_LOT)) lot.append(pwCarte(record));
    grilleEl.append(lot);
    dessinees = Math.min(resultat.length, dessinees + PW_LOT);
    const reste = resultat.length - dessinees;
    plusEl.hidden = reste <= 0;
    if (reste > 0) plusEl.textContent = `Afficher plus (${reste} restants)`;
  }

  // ---- panneau ----

  function puce(categorie, valeur, libelle, titre, classe = '') {
    const b = creerElement('button', 'filtre-chip pw-puce');
    if (classe) b.classList.add(classe);
    b.type = 'button';
    b.dataset.categorie = categorie;
    b.dataset.valeur = String(valeur);
    b.title = titre;
    b.setAttribute('aria-pressed', 'false');
    // The space reads the label and the count apart; the flex gap draws them apart.
    b.append(creerElement('span', '', libelle), ' ', creerElement('span', 'pw-puce-compte', '0'));
    panneau.puces.set(`${categorie}:${valeur}`, { bouton: b, categorie, valeur });
    return b;
  }

  function groupe(titre, enfants) {
    const g = creerElement('div', 'pw-filtres-groupe');
    const puces = creerElement('div', 'pw-filtres-puces');
    puces.append(...enfants);
    g.append(creerElement('span', 'pw-filtres-titre', titre), puces);
    return g;
  }

  function nomGeneration(g) {
    const r = GEN_RANGES.find((x) => x.gen === g);
    return r ? r.name : `Génération ${g}`;
  }

  function pwConstruirePanneau() {
    const cat = pwCatalogue;
    if (!cat || panneau.catalogue === cat) return;
    panneau = { catalogue: cat, puces: new Map(), statut: null };
    const couleurs = typeof TYPE_COULEURS !== 'undefined' ? TYPE_COULEURS : {};
    const statut = groupe('Statut', STATUTS.map((s) => puce('statut', s, libelleStatut(s), libelleStatut(s))));
    panneau.statut = statut;
    const types = cat.types.map((t) => {
      const b = puce('types', t, TYPES_FR[t], `Type ${TYPES_FR[t]} — un Pokémon double type sort pour chacun des deux`, 'pw-puce-type');
      if (couleurs[t]) b.style.setProperty('--pw-type', couleurs[t]);
      return b;
    });
    const raretes = cat.raretes.map((r) => puce('raretes', r.etoiles, `${texteEtoiles(r.etoiles)} ${r.libelle}`,
      r.etoiles > 0 ? titreEtoiles(r.etoiles) : 'Le Pokédex du serveur ne donne pas sa rareté'));
    const generations = cat.generations.map((g) => puce('generations', g, `Gén. ${g}`, nomGeneration(g)));
    const lieux = [];
    const horsCarte = [];
    for (const { lieu, sous } of cat.lieux) {
      if (lieu.genre === 'hors-carte') {
        horsCarte.push(puce('lieux', lieu.cle, lieu.nom, lieu.note || 'Ce n’est pas un endroit où se rendre', 'pw-hors-carte'));
        continue;
      }
      const titre = sous.length ? `${lieu.nom} — toute la zone, sous-zones comprises` : lieu.nom;
      const zone = creerElement('span', 'pw-zone');
      zone.append(puce('lieux', lieu.cle, lieu.nom, titre), ...sous.map((s) => puce('lieux', s.cle, s.nom, s.libelle)));
      lieux.push(zone);
    }
    if (horsCarte.length) lieux.push(creerElement('span', 'pw-filtres-sous-titre', 'Autres moyens d’obtention'), ...horsCarte);
    filtresEl.replaceChildren(statut, groupe('Types', types), groupe('Rareté', raretes),
      groupe('Génération', generations), groupe('Lieux', lieux));
  }

  function ensembleDe(categorie) {
    return pwEtat[categorie];
  }

  function majPanneau(comptes) {
    if (!panneau.catalogue) return;
    if (panneau.statut) panneau.statut.hidden = !vueJoueur();
    for (const { bouton, categorie, valeur } of panneau.puces.values()) {
      const presse = categorie === 'statut' ? pwEtat.statut === valeur : ensembleDe(categorie).has(valeur);
      // The adventure's mode names the owned ones, and the adventure may change.
      if (categorie === 'statut') bouton.firstChild.textContent = libelleStatut(valeur);
      const n = comptes[categorie].get(valeur) || 0;
      bouton.setAttribute('aria-pressed', String(presse));
      bouton.classList.toggle('vide', n === 0 && !presse);
      bouton.lastChild.textContent = String(n);
    }
    majBascule();
  }

  function nombreDeFiltres() {
    return pwEtat.types.size + pwEtat.raretes.size + pwEtat.generations.size + pwEtat.lieux.size
      + (vueJoueur() && pwEtat.statut !== 'tous' ? 1 : 0);
  }

  function majBascule() {
    const n = nombreDeFiltres();
    basculeEl.textContent = n > 0 ? `🧲 Filtres (${n})` : '🧲 Filtres';
    basculeEl.classList.toggle('filtering', n > 0);
    const ouvert = estOuvert();
    basculeEl.setAttribute('aria-expanded', String(ouvert));
    filtresEl.hidden = !ouvert || !pwCatalogue;
  }

  function estOuvert() {
    if (panneauOuvert === null) {
      const lu = preferenceLue(CLE_PANNEAU);
      panneauOuvert = lu === '1' || lu === '0' ? lu === '1' : window.innerWidth >= PANNEAU_OUVERT_DES;
    }
    return panneauOuvert;
  }

  // ---- filtres actifs ----

  function actifs() {
    const items = [];
    const q = rechercheEl.value.trim();
    if (q) items.push({ texte: `🔎 « ${q} »`, titre: 'Retirer la recherche', retirer: () => { rechercheEl.value = ''; } });
    for (const t of valeursDuPanneau('types', pwEtat.types)) {
      items.push({ texte: TYPES_FR[t], titre: `Retirer le type ${TYPES_FR[t]}`, retirer: () => pwEtat.types.delete(t) });
    }
    for (const r of valeursDuPanneau('raretes', pwEtat.raretes)) {
      items.push({ texte: `${texteEtoiles(r.etoiles)} ${r.libelle}`, titre: `Retirer la rareté ${r.libelle}`,
        retirer: () => pwEtat.raretes.delete(r.etoiles) });
    }
    for (const g of valeursDuPanneau('generations', pwEtat.generations)) {
      items.push({ texte: `Gén. ${g}`, titre: `Retirer la génération ${g}`, retirer: () => pwEtat.generations.delete(g) });
    }
    for (const l of valeursDuPanneau('lieux', pwEtat.lieux)) {
      items.push({ texte: l.genre === 'hors-carte' ? l.libelle : `📍 ${l.libelle}`, titre: `Retirer ${l.libelle}`,
        retirer: () => pwEtat.lieux.delete(l.cle) });
    }
    if (vueJoueur() && pwEtat.statut !== 'tous') {
      items.push({ texte: libelleStatut(pwEtat.statut), titre: 'Retirer le statut', retirer: () => { pwEtat.statut = 'tous'; } });
    }
    return items;
  }

  function majActifs() {
    const items = actifs();
    actifsEl.hidden = items.length === 0;
    actifsListeEl.replaceChildren(...items.map((item, i) => {
      const b = creerElement('button', 'pw-jeton-actif');
      b.type = 'button';
      b.title = item.titre;
      b.append(creerElement('span', '', item.texte), creerElement('span', 'pw-jeton-croix', '×'));
      b.addEventListener('click', () => {
        item.retirer();
        changer(false);
        const restants = actifsListeEl.querySelectorAll('.pw-jeton-actif');
        (restants[i] || restants[restants.length - 1] || rechercheEl).focus();
      });
      return b;
    }));
  }

  // ---- gestes ----

  // Every change redraws from the first batch; gestures push a history step, typing replaces it.
  function changer(remplacer) {
    pwDessiner(true);
    ecrireAdresse(remplacer);
  }

  function toutReinitialiser() {
    rechercheEl.value = '';
    for (const c of ['types', 'raretes', 'generations', 'lieux']) pwEtat[c] = new Set();
    pwEtat.statut = 'tous';
    changer(false);
    rechercheEl.focus();
  }

  function majVues() {
    const joueur = vueJoueur();
    for (const [el, actif] of [[vueServeurEl, !joueur], [vueJoueurEl, joueur]]) marquerOnglet(el, actif);
    progressionEl.hidden = !joueur;
  }

  function remplirNoms() {
    if (nomsRemplis) return;
    nomsRemplis = true;
    const options = document.createDocumentFragment();
    for (const record of pwEntreesConnues) {
      const o = creerElement('option');
      o.value = nomDe(record);
      o.label = `#${String(numeroDe(record)).padStart(4, '0')}`;
      options.append(o);
    }
    nomsEl.replaceChildren(options);
  }

  function vueRefusee(texte) {
    for (const el of [barreEl, vuesEl, progressionEl, filtresEl, actifsEl, jetonsEl]) el.hidden = true;
    resumeEl.textContent = '';
    plusEl.hidden = true;
    grilleEl.replaceChildren(creerElement('div', 'state-msg pw-vide', texte));
  }

  function pretADessiner() {
    return Boolean(pwCatalogue) && panneau.catalogue === pwCatalogue && pwReserve !== null;
  }

  async function chargerPagePW() {
    const droits = await pwChargerDroits();
    if (!droits || !droits.lire) {
      vueRefusee(TEXTE_RESERVE);
      pwMajOngletAdmin();
      return;
    }
    try {
      await pwChargerReserve();
    } catch {
      vueRefusee(TEXTE_SANS_REPONSE);
      return;
    }
    await pwPreparer();
    pwConstruirePanneau();
    if (requeteEnAttente !== null) {
      pwAppliquerRequete(requeteEnAttente);
      requeteEnAttente = null;
    }
    barreEl.hidden = false;
    vuesEl.hidden = false;
    remplirNoms();
    pwMajOngletAdmin();
    majVues();
    pwDessiner(true);
    ecrireAdresse(true);
  }

  function pwOuvrirSur(requete) {
    let texte = String(requete ?? '');
    if (triEl.value !== 'numero') texte += `${texte ? '&' : '?'}tri=${encodeURIComponent(triEl.value)}`;
    requeteEnAttente = texte;
    showPage('pixelmonworld');
  }

  function pwRafraichir() {
    if (pretADessiner()) pwDessiner(true);
  }

  // ---- branchement ----

  vueServeurEl.addEventListener('click', () => {
    if (!vueJoueur()) return;
    pwEtat.vue = 'serveur';
    majVues();
    changer(false);
  });
  vueJoueurEl.addEventListener('click', () => {
    if (vueJoueur()) return;
    pwEtat.vue = 'joueur';
    majVues();
    changer(false);
  });
  // Both views are of the one grid.
  for (const el of [vueServeurEl, vueJoueurEl]) el.setAttribute('aria-controls', grilleEl.id);
  ongletsAuClavier(vuesEl, (el) => el.click());
  rechercheEl.addEventListener('input', () => {
    pwDessiner(true);
    window.clearTimeout(minuteurAdresse);
    minuteurAdresse = window.setTimeout(() => ecrireAdresse(true), FRAPPE_ADRESSE_MS);
  });
  triEl.addEventListener('change', () => changer(true));
  plusEl.addEventListener('click', () => pwDessiner(false));
  razEl.addEventListener('click', toutReinitialiser);
  basculeEl.addEventListener('click', () => {
    panneauOuvert = !estOuvert();
    preferenceEcrite(CLE_PANNEAU, panneauOuvert ? '1' : '0');
    majBascule();
  });
  filtresEl.addEventListener('click', (e) => {
    const bouton = e.target instanceof Element ? e.target.closest('.pw-puce') : null;
    const puceTrouvee = bouton && panneau.puces.get(`${bouton.dataset.categorie}:${bouton.dataset.valeur}`);
    if (!puceTrouvee) return;
    const { categorie, valeur } = puceTrouvee;
    if (categorie === 'statut') {
      if (pwEtat.statut === valeur) return;
      pwEtat.statut = valeur;
    } else {
      const ensemble = ensembleDe(categorie);
      if (ensemble.has(valeur)) ensemble.delete(valeur);
      else ensemble.add(valeur);
    }
    changer(false);
  });
  if (surLaPage()) {
    requeteEnAttente = window.location.search;
    window.addEventListener('popstate', () => {
      requeteEnAttente = window.location.search;
      if (typeof currentPage !== 'undefined' && currentPage === 'pixelmonworld') sansAttendre(chargerPagePW());
    });
  }

  Object.assign(window, {
    chargerPagePW, pwRafraichir, pwOuvrirSur, pwMajProgression, pwRequete, pwAppliquerRequete, pwEvaluer,
    pwDessiner, pwCarte, pwConstruirePanneau,
  });
})();

// ===================== Lieux du serveur et bloc de la fiche =====================

// The one unfolded zone of the places screen, or null.
let pwLieuxOuvert = null;

(() => {
  'use strict';

  // ---- éléments

  const barre = document.getElementById('pwLieuxBarre');
  const champ = document.getElementById('pwLieuxQ');
  const horsCarte = document.getElementById('pwLieuxHorsCarte');
  const resume = document.getElementById('pwLieuxResume');
  const liste = document.getElementById('pwLieuxListe');

  // ---- état

  // The index of the records it was built from; the drawings of the sheet block.
  let index = { records: null, blocs: [] };
  let tirageFiche = 0;

  // ---- calculs

  const etoilesDe = (v) => (Number.isInteger(v) ? Math.min(PW_ETOILES_MAX, Math.max(0, v)) : 0);

  // The server publishes no rate: its stars stand in the chip's rate place.
  function puceDe(entry, spawn) {
    const n = etoilesDe(spawn.etoiles);
    return { id: entry.id, entry, sous: '', taux: n ? [{ valeur: '★'.repeat(n), version: '' }] : [], niveaux: '', quand: '' };
  }

  // Per zone of the survey, its chips without sub-zone and per sub-zone; rows
  // without an application entry have no sheet to open and are left out.
  function pwLieuxIndex() {
    if (index.records === pwEntreesConnues) return index.blocs;
    const parZone = new Map();
    for (const record of pwEntreesConnues) {
      if (!record.entry) continue;
      for (const spawn of listeDe(record.pw.spawns)) {
        if (!spawn || typeof spawn !== 'object') continue;
        if (!parZone.has(spawn.zoneId)) parZone.set(spawn.zoneId, []);
        parZone.get(spawn.zoneId).push({ entry: record.entry, spawn });
      }
    }
    const blocs = [];
    const zones = pwReserve ? listeDe(pwReserve.zones) : [];
    for (const zone of zones) {
      if (!zone || typeof zone !== 'object') continue;
      const sousZones = listeDe(zone.sousZones).filter((s) => s && typeof s === 'object');
      const parSous = new Map(sousZones.map((s) => [s.id, []]));
      const sansSous = [];
      for (const { entry, spawn } of parZone.get(zone.id) || []) {
        const chez = spawn.sousZoneId !== null && spawn.sousZoneId !== undefined ? parSous.get(spawn.sousZoneId) : null;
        (chez || sansSous).push(puceDe(entry, spawn));
      }
      const groupes = sousZones.filter((s) => parSous.get(s.id).length).map((sous) => ({ sous, especes: parSous.get(sous.id) }));
      const total = sansSous.length + groupes.reduce((t, g) => t + g.especes.length, 0);
      if (total) blocs.push({ zone, sansSous, groupes, total });
    }
    index = { records: pwEntreesConnues, blocs };
    return blocs;
  }

  const estHorsCarte = (zone) => zone.genre === 'hors-carte';
  const toutesLesPuces = (bloc) => [...bloc.sansSous, ...bloc.groupes.flatMap((g) => g.especes)];

  // Kept zones: "hors-carte" ones only with the switch on, then the query on the zone's name or a chip's.
  function lieuxGardes(blocs, requete, avecHorsCarte) {
    return blocs.filter((b) => avecHorsCarte || !estHorsCarte(b.zone)).filter((b) => !requete
      || sansAccents(texteDe(b.zone.nom)).includes(requete)
      || toutesLesPuces(b).some((x) => sansAccents(nomAffiche(x.entry)).includes(requete)));
  }

  // ---- dessin

  function message(texte) {
    liste.replaceChildren(creerElement('p', 'lieux-vide', texte));
  }

  function compteSousZones(n) {
    const el = creerElement('span', 'lieu-compteur pw-sous-zones');
    el.setAttribute('aria-label', n ? `${n} ${pluriel(n, 'sous-zone')}` : 'aucune sous-zone');
    const nb = creerElement('span', 'lieu-compteur-nb', n ? String(n) : '—');
    nb.setAttribute('aria-hidden', 'true');
    const mot = creerElement('span', 'lieu-compteur-mot', n ? pluriel(n, 'sous-zone') : 'sans sous-zone');
    mot.setAttribute('aria-hidden', 'true');
    el.append(nb, ' ', mot);
    return el;
  }

  function blocZone(bloc) {
    const { zone } = bloc;
    const cle = String(zone.id);
    const ouvert = cle === pwLieuxOuvert;
    const el = creerElement('div', 'lieu');
    el.appendChild(teteDeLieu({
      cle, nom: texteDe(zone.nom) || texteDe(zone.cle), marque: estHorsCarte(zone) ? 'pas un lieu' : '',
      total: `${enChiffres(bloc.total)} ${pluriel(bloc.total, 'espèce')}`, compteur: compteSousZones(bloc.groupes.length), ouvert,
    }, liste, () => {
      pwLieuxOuvert = ouvert ? null : cle;
      pwDessinerLieux();
    }));
    if (!ouvert) return el;
    const corps = creerElement('div', 'lieu-corps');
    for (const x of bloc.sansSous) corps.appendChild(puceEspece(x, false));
    for (const g of bloc.groupes) {
      corps.appendChild(creerElement('div', 'lieu-separateur', texteDe(g.sous.nom) || texteDe(g.sous.cle)));
      for (const x of g.especes) corps.appendChild(puceEspece(x, false));
    }
    el.appendChild(corps);
    return el;
  }

  function pwDessinerLieux() {
    if (!liste) return;
    const gardes = lieuxGardes(pwLieuxIndex(), sansAccents(champ.value.trim()), horsCarte.checked);
    const apparitions = gardes.reduce((t, b) => t + b.total, 0);
    const zones = gardes.length;
    resume.textContent = zones ? `${zones} ${pluriel(zones, 'zone')}  ·  ${apparitions} ${pluriel(apparitions, 'apparition')}` : '';
    if (!gardes.length) message('Aucune zone ne correspond.');
    else liste.replaceChildren(...gardes.map(blocZone));
  }

  function refus(texte) {
    barre.hidden = true;
    resume.textContent = '';
    message(texte);
  }

  function ligneApparition(spawn) {
    const ligne = creerElement('div', 'obt-ligne obt-pw');
    ligne.classList.toggle('pw-hors-carte', spawn.zoneGenre === 'hors-carte');
    const tete = creerElement('div', 'obt-jeu');
    const ou = creerElement('span', '');
    ou.appendChild(enGras(texteDe(spawn.zone) || texteDe(spawn.zoneCle)));
    if (texteDe(spawn.sousZone)) ou.append(' • ' + spawn.sousZone);
    const n = etoilesDe(spawn.etoiles);
    const rarete = texteDe(spawn.rarete);
    const chip = creerElement('span', n ? `obt-cat pw-rarete etoiles-${n}` : 'obt-cat pw-rarete',
      n ? '★'.repeat(n) + (rarete ? ' ' + rarete : '') : rarete);
    tete.append(ou);
    if (chip.textContent) tete.append(chip);
    ligne.appendChild(tete);
    return ligne;
  }

  function etatSurLeServeur(entry) {
    const mots = infoMode(modeCourant());
    const tenu = pwSeauServeur().caught.has(entry.name);
    return creerElement('span', tenu ? 'pw-fiche-etat obtenu' : 'pw-fiche-etat',
      tenu ? '✓ ' + mots.verbe + ' sur le serveur' : '✗ Pas encore ' + mots.verbeMin + ' sur le serveur');
  }

  // ---- gestes

  // The blocks and chips are the Locations page's: without it the screen stays empty.
  async function chargerPagePWLieux() {
    if (!liste || typeof teteDeLieu !== 'function' || typeof puceEspece !== 'function') return;
    const droits = await pwChargerDroits();
    if (!droits || !droits.lire) {
      refus('Ces lieux sont réservés. Demande l’accès à l’administrateur : il l’ouvre par identifiant Discord.');
      return;
    }
    try {
      await pwChargerReserve();
    } catch {
      refus('Le serveur n’a pas répondu.');
      return;
    }
    await pwPreparer();
    barre.hidden = false;
    pwDessinerLieux();
  }

  function pwSeauDeLaFiche() {
    return typeof ficheSurPixelmonWorld === 'function' && ficheSurPixelmonWorld() ? pwSeauServeur() : null;
  }

  // A game's dex asks where to find it in that game, which the server does not answer.
  async function dessinerSpawnsPW(entry) {
    const obtention = document.getElementById('ficheObtention');
    if (!obtention || !entry) return;
    const mien = (tirageFiche += 1);
    const depuisLeServeur = typeof ficheSurPixelmonWorld === 'function' && ficheSurPixelmonWorld();
    const jeu = typeof gameByKey !== 'undefined' && typeof currentTab !== 'undefined' ? gameByKey[currentTab] : null;
    if (!depuisLeServeur && jeu) return;
    const droits = await pwChargerDroits();
    if (!droits || !droits.lire) return;
    try {
      await pwChargerReserve();
      await pwPreparer();
    } catch {
      return;
    }
    if (mien !== tirageFiche || (typeof previewEntry !== 'undefined' && previewEntry !== entry)) return;
    const pw = pwParEspece.get(entry.name);
    if (!pw) return;
    const apparitions = listeDe(pw.spawns).filter((s) => s && typeof s === 'object');
    if (typeof prendreLaPlace === 'function') prendreLaPlace();
    const groupe = creerElement('div', 'obt-groupe');
    const titre = creerElement('div', 'obt-jeu-titre', '🌍 PixelmonWorld — où il apparaît');
    if (apparitions.length) titre.appendChild(creerElement('span', 'obt-compte', String(apparitions.length)));
    groupe.appendChild(titre);
    if (depuisLeServeur && pwEtat.vue === 'joueur') groupe.appendChild(etatSurLeServeur(entry));
    const n = etoilesDe(pw.etoiles);
    if (n) {
      const rarete = creerElement('div', 'pw-rarete-espece', 'Rareté sur le serveur ');
      rarete.append(pwEtoiles(n), ' ' + texteDe(pw.rarete));
      groupe.appendChild(rarete);
    }
    if (!apparitions.length) {
      groupe.appendChild(creerElement('p', 'fiche-vide',
        'Le Pokédex du serveur ne lui donne aucun endroit. Il s’obtient autrement — le panneau permet de le préciser.'));
    }
    for (const s of apparitions) groupe.appendChild(ligneApparition(s));
    obtention.appendChild(groupe);
  }

  // ---- branchement

  if (liste) {
    champ.addEventListener('input', pwDessinerLieux);
    horsCarte.addEventListener('change', pwDessinerLieux);
  }

  Object.assign(window, { chargerPagePWLieux, pwLieuxIndex, pwDessinerLieux, dessinerSpawnsPW, pwSeauDeLaFiche });
})();
