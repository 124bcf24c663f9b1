// Page core: what every module of the page shares, loaded after the game
// data and the cache, before every module that draws. In seven parts:
//   1. registre — the elements that several modules share, bound once at load;
//   2. état — the grid's and the session's shared state, and the collection model's;
//   3. textes — names, numbers and dates as text, the element builder, the default account check;
//   4. préférences — the device preferences and the save copy's storage;
//   5. images — the addresses of every Pokémon image and the chain that steps through them;
//   6. collection — the collection model: buckets per dex, reset, save format;
//   7. clavier, fenêtres modales, appels — the keys' helpers, the modal-window wiring and the small call helpers.
// Shared helpers:
//   fenetreModale(overlay, { boutonFermer, focus, fermerPar, echap, fond })
//     → { ouvrir(), fermer(), affichee() }: every dialog's show, close and focus
//   fenetreModaleAffichee() → whether any dialog shows (page key handlers wait)
//   estTab(e) → whether a key event is Tab, Shift+Tab included (its key may read "Unidentified")
//   ongletsAuClavier(barre, ouvrir): a tab list walked with the arrows, Home and End, the tab reached
//     opened (without ouvrir, on Enter or Space) · marquerOnglet(onglet, actif): a tab selected or not, the list's one stop when it is
//   listeDeSuggestions(champ, boite) → { montrer(boutons), fermer(), ouverte() }: a field's suggestions as
//     a combobox, walked with the arrows from the field
//   occuper(el, occupe = true): el at work, focusable, marked unavailable, deaf to activation until freed ·
//     desactiver(el, inactif = true): el unavailable, disabled unless it holds the focus · estOccupe(el)
//   focusPerdu(el) → whether the focus on el stands nowhere visible
//   focaliserContenu(racine) → the focus on racine's heading, else its first control
//   redessinerSousLeFocus(racine, dessiner): racine drawn anew, the focus kept on the stop at its rank
//   reprendreApresLaSuite(bouton, tenait, liste, deja): a "more" button gone, the focus it held on what it brought
//   sansAttendre(promesse, contexte = 'Page :'): a call nobody awaits reports its failure
//   appelerSiPresent(nom, ...args): calls window[nom] when a module defines it, else undefined
//   annoncer(texte): the page's one live region says texte (a screen reader reads it when idle)
//   suivreAttente(texte, {abandon: {libelle, action}}) → {avancer(part), dire(texte), finir()}: long work shown
//     once it passes a second, told once · pendantAttente(texte, travail, options): the same around a promise
//   direEtat(el, texte, genre = '', { dit }): a result in its line, drawn as its kind (succes, avertissement, erreur, info),
//     said once (as dit when given)
//   telechargerFichier(nom, blob): the page saves a file through the web view's downloads
//   texteCoupe(texte, max) → at most max characters, cut with "…", whatever the text's length
//   poserTexte(el, texte): el's text, written only when it differs (a rewrite is laid out and painted anew)
//   nomAventureCoupe(objet, cle = 'nom') → a received record whose adventure name is shown cut, as a copy
//   pluriel(n, un, plusieurs = un + 's') → the word for a count: un up to 1, plusieurs past it
//   messageErreur(e) → a failure's text without its "TypeError:" prefix · sessionRefusee(e) → whether e is the
//     service's refusal of the session · texteDe(v) → v when a text, else ''
//   estObjet(v) → whether v is a record (an object, neither null nor a list)
//   canalDuCoeur() → the shell's command channel, or null · appelerCoeur(nom, args): a command, through the
//     account module when it is loaded, else straight through that channel
// Offre : (the element registry and the shared state, at the top level) nomAffiche, titleCase, getGeneration,
//   extractId, depuisQuand, exigeCompte, creerElement, enGras, enChiffres, pluriel, messageErreur, sessionRefusee, texteDe,
//   texteCoupe, poserTexte, nomAventureCoupe, preferenceLue, preferenceEcrite, preferenceOtee,
//   storageGet, storageSet, localSpriteUrl, pokeosHomeUrl, homeAnimeUrl, officialArtworkUrl, showdownSpriteUrl,
//   spritesDuJeu, spriteEpoqueUrl, spriteAnimeUrl, noterSpriteLocal, spritesLocauxPossibles, toShowdownSlug,
//   showdownFormCandidates, adressesImage, suivreChaine, imageAbsente, HOTE_FICHIERS_BRUTS, bucketFor,
//   useDexProgress, listeDe, estObjet, resetAllProgress, progressToJSON, progressFromJSON, estTab, marquerOnglet,
//   ongletsAuClavier, listeDeSuggestions, occuper, desactiver, estOccupe, fenetreModale, fenetreModaleAffichee,
//   focusPerdu, focaliserContenu, redessinerSousLeFocus, reprendreApresLaSuite, suivreAttente, pendantAttente,
//   sansAttendre, canalDuCoeur, appelerCoeur, appelerSiPresent, telechargerFichier, annoncer, direEtat
// Utilise : GAMES, GEN_RANGES, SHOWDOWN_COMPRESSIONS (donnees) · currentTab (formes) · currentPage (accueil) ·
//   dessinerGalerie (tableaux) · the adventure lists of the modules that hold them, each only where it is loaded

// Element registry: the elements that several modules share, bound once at load.
const bulkBar = document.getElementById('bulkBar');
const bulkLabel = document.getElementById('bulkLabel');
const themeBtn = document.getElementById('themeBtn');
const langueChoix = document.getElementById('langueChoix');
const clocheBtn = document.getElementById('clocheBtn');
const clochePastille = document.getElementById('clochePastille');
const clochePanneau = document.getElementById('clochePanneau');
const clocheListe = document.getElementById('clocheListe');
const clocheToutLu = document.getElementById('clocheToutLu');
const trocBarre = document.getElementById('trocBarre');
const trocVeux = document.getElementById('trocVeux');
const trocDonne = document.getElementById('trocDonne');
const trocMot = document.getElementById('trocMot');
const trocJeu = document.getElementById('trocJeu');
const trocEnvoyer = document.getElementById('trocEnvoyer');
const trocEtat = document.getElementById('trocEtat');
const trocListe = document.getElementById('trocListe');
const ficheRangement = document.getElementById('ficheRangement');
const blocagesBtn = document.getElementById('blocagesBtn');
const blocagesOverlay = document.getElementById('blocagesOverlay');
const blocagesEyebrow = document.getElementById('blocagesEyebrow');
const blocagesTitre = document.getElementById('blocagesTitre');
const blocagesListe = document.getElementById('blocagesListe');
const blocagesFermer = document.getElementById('blocagesFermer');
const ficheCherche = document.getElementById('ficheCherche');
const rechercheTitre = document.getElementById('rechercheTitre');
const rechercheListe = document.getElementById('rechercheListe');
const defiBloc = document.getElementById('defiBloc');
const defisOverlay = document.getElementById('defisOverlay');
const defisGrille = document.getElementById('defisGrille');
const defisNote = document.getElementById('defisNote');
const defisFermer = document.getElementById('defisFermer');
const photoFichier = document.getElementById('photoFichier');
const photoOverlay = document.getElementById('photoOverlay');
const photoImage = document.getElementById('photoImage');
const photoLegende = document.getElementById('photoLegende');
const photoFermer = document.getElementById('photoFermer');
const photoRetirer = document.getElementById('photoRetirer');
const photosPlace = document.getElementById('photosPlace');
const murOverlay = document.getElementById('murOverlay');
const murEyebrow = document.getElementById('murEyebrow');
const murTitre = document.getElementById('murTitre');
const murNote = document.getElementById('murNote');
const murGrille = document.getElementById('murGrille');
const murFermer = document.getElementById('murFermer');
const aPortee = document.getElementById('aPortee');
const accueilAventure = document.getElementById('accueilAventure');
const accueilJournal = document.getElementById('accueilJournal');
const compteMenu = document.getElementById('compteMenu');
const comptePanneau = document.getElementById('comptePanneau');
const comptePseudo = document.getElementById('comptePseudo');
const compteAventure = document.getElementById('compteAventure');
const gaugeFill = document.getElementById('gaugeFill');
const gaugeValue = document.getElementById('gaugeValue');
const statLineNormal = document.getElementById('statLineNormal');
const statLineShiny = document.getElementById('statLineShiny');
const pageNav = document.getElementById('pageNav');
const scopeHead = document.getElementById('scopeHead');
const scopeTitle = document.getElementById('scopeTitle');
const scopeVariant = document.getElementById('scopeVariant');
const scopeBascule = document.getElementById('scopeBascule');
const scopeSecondNom = document.getElementById('scopeSecondNom');
const scopeNote = document.getElementById('scopeNote');
const amisQ = document.getElementById('amisQ');
const amisSuivre = document.getElementById('amisSuivre');
const amisPropositions = document.getElementById('amisPropositions');
const amisErreur = document.getElementById('amisErreur');
const amisListe = document.getElementById('amisListe');
const amisFil = document.getElementById('amisFil');
const amisPlus = document.getElementById('amisPlus');
const amisNotif = document.getElementById('amisNotif');
const visibleDresseurs = document.getElementById('visibleDresseurs');
const visibleEtat = document.getElementById('visibleEtat');
const trocContre = document.getElementById('trocContre');
const galerieResume = document.getElementById('galerieResume');
const galerieFiltres = document.getElementById('galerieFiltres');
const galerieGrille = document.getElementById('galerieGrille');
const releveResume = document.getElementById('releveResume');
const releveCorps = document.getElementById('releveCorps');
const trocRappels = document.getElementById('trocRappels');
const trocHistorique = document.getElementById('trocHistorique');
const trocHistoriqueBloc = document.getElementById('trocHistoriqueBloc');
const msgRecherche = document.getElementById('msgRecherche');
const ficheEnvoyer = document.getElementById('ficheEnvoyer');
const msgPokeGen = document.getElementById('msgPokeGen');
const menuMessages = document.getElementById('menuMessages');
const messagesPastille = document.getElementById('messagesPastille');
const messagesDe = document.getElementById('messagesDe');
const messagesDeEtat = document.getElementById('messagesDeEtat');
const echangesOuverts = document.getElementById('echangesOuverts');
const echangesOuvertsEtat = document.getElementById('echangesOuvertsEtat');
const retroBloc = document.getElementById('retroBloc');
const succesBloc = document.getElementById('succesBloc');
const succesBtn = document.getElementById('succesBtn');
const succesResume = document.getElementById('succesResume');
const succesOverlay = document.getElementById('succesOverlay');
const succesTitre = document.getElementById('succesTitre');
const succesEyebrow = document.getElementById('succesEyebrow');
const succesFermer = document.getElementById('succesFermer');
const tableEre = document.getElementById('tableEre');
const tableEreNote = document.getElementById('tableEreNote');
const nouveautesBtn = document.getElementById('nouveautesBtn');
const nouveautesOverlay = document.getElementById('nouveautesOverlay');
const nouveautesListe = document.getElementById('nouveautesListe');
const nouveautesFermer = document.getElementById('nouveautesFermer');
const lieuxJeu = document.getElementById('lieuxJeu');
const lieuxRestants = document.getElementById('lieuxRestants');
const lieuxQ = document.getElementById('lieuxQ');
const lieuxResume = document.getElementById('lieuxResume');
const lieuxMods = document.getElementById('lieuxMods');
const lieuxModsBascule = document.getElementById('lieuxModsBascule');
const lieuxTri = document.getElementById('lieuxTri');
const lieuxTriBascule = document.getElementById('lieuxTriBascule');
const lieuxListe = document.getElementById('lieuxListe');
const ficheEffort = document.getElementById('ficheEffort');
const ficheOeufs = document.getElementById('ficheOeufs');
const authOverlay = document.getElementById('authOverlay');
const authErreur = document.getElementById('authErreur');
const authConnexion = document.getElementById('authConnexion');
const authLibelle = document.getElementById('authLibelle');
const homeGaugeNormal = document.getElementById('homeGaugeNormal');
const homeGaugeNormalValue = document.getElementById('homeGaugeNormalValue');
const homeGaugeShiny = document.getElementById('homeGaugeShiny');
const homeGaugeShinyValue = document.getElementById('homeGaugeShinyValue');
const homeNormalCount = document.getElementById('homeNormalCount');
const homeNormalTotal = document.getElementById('homeNormalTotal');
const homeShinyCount = document.getElementById('homeShinyCount');
const homeShinyTotal = document.getElementById('homeShinyTotal');
const playerBadge = document.getElementById('playerBadge');
const playerNameText = document.getElementById('playerNameText');
const importCodeBtn = document.getElementById('importCodeBtn');
const compareBar = document.getElementById('compareBar');
const compareLabel = document.getElementById('compareLabel');
const ficheTypes = document.getElementById('ficheTypes');
const ficheAffinites = document.getElementById('ficheAffinites');
const ficheStats = document.getElementById('ficheStats');
const ficheTalents = document.getElementById('ficheTalents');
const ficheEvolution = document.getElementById('ficheEvolution');
const ficheObtention = document.getElementById('ficheObtention');
const ficheBlocJeux = document.getElementById('ficheBlocJeux');
const ficheBlocPremier = document.getElementById('ficheBlocPremier');
const ficheBlocRepro = document.getElementById('ficheBlocRepro');
const fichePremier = document.getElementById('fichePremier');
const ficheJeux = document.getElementById('ficheJeux');
const ficheAttaquesJeux = document.getElementById('ficheAttaquesJeux');
const ficheAttaques = document.getElementById('ficheAttaques');
const ficheAttaquesNav = document.getElementById('ficheAttaquesNav');
const ficheAttaquesFiltre = document.getElementById('ficheAttaquesFiltre');
const ficheObtentionNav = document.getElementById('ficheObtentionNav');
const previewOverlay = document.getElementById('previewOverlay');
const previewClose = document.getElementById('previewClose');
const previewFrame = document.getElementById('previewFrame');
const portraitCri = document.getElementById('portraitCri');
const portraitSon = document.getElementById('portraitSon');
const portraitVolume = document.getElementById('portraitVolume');
const apparenceListe = document.getElementById('apparenceListe');
const apparenceRaz = document.getElementById('apparenceRaz');
const previewImg = document.getElementById('previewImg');
const previewNo = document.getElementById('previewNo');
const previewName = document.getElementById('previewName');
const previewMeta = document.getElementById('previewMeta');
const previewStates = document.getElementById('previewStates');
const ficheNomAutre = document.getElementById('ficheNomAutre');
const ficheGabarit = document.getElementById('ficheGabarit');
const ficheDexRegionaux = document.getElementById('ficheDexRegionaux');
const ficheNotice = document.getElementById('ficheNotice');
const ficheBlocNotice = document.getElementById('ficheBlocNotice');
const fichePaliers = document.getElementById('fichePaliers');
const portraitSource = document.getElementById('portraitSource');
const pageHomeEl = document.getElementById('page-home');
const pageDexEl = document.getElementById('page-dex');
const pageJeuxEl = document.getElementById('page-jeux');
const pageChasseEl = document.getElementById('page-chasse');
const pageCadeauxEl = document.getElementById('page-cadeaux');
const pageVerrousEl = document.getElementById('page-verrous');
const pageTransfertsEl = document.getElementById('page-transferts');
const pageObtenirEl = document.getElementById('page-obtenir');
const pageProfilEl = document.getElementById('page-profil');
const pageParametresEl = document.getElementById('page-parametres');
const pageLieuxEl = document.getElementById('page-lieux');
const pagePixelmonWorldEl = document.getElementById('page-pixelmonworld');
const pagePwLieuxEl = document.getElementById('page-pw-lieux');
const pageAdminEl = document.getElementById('page-admin');
const pageAmisEl = document.getElementById('page-amis');
const pageGalerieEl = document.getElementById('page-galerie');
const pageReleveEl = document.getElementById('page-releve');
const pageMessagesEl = document.getElementById('page-messages');
const pageDresseursEl = document.getElementById('page-dresseurs');
const pageStrategieEl = document.getElementById('page-strategie');
const pageReproductionEl = document.getElementById('page-reproduction');
const searchEl = document.getElementById('search');
const sortEl = document.getElementById('sort');
const filterEl = document.getElementById('filter');
const genFilterEl = document.getElementById('genFilter');
const niveauFormesEl = document.getElementById('niveauFormes');
const typeFilterEl = document.getElementById('typeFilter');
const caughtCountEl = document.getElementById('caughtCount');
const totalCountEl = document.getElementById('totalCount');
const shinyCountEl = document.getElementById('shinyCount');
const totalCountShinyEl = document.getElementById('totalCountShiny');
const homePlayerEl = document.getElementById('homePlayer');
const homeSummaryEl = document.getElementById('homeSummary');
const homeGensEl = document.getElementById('homeGens');
const homeModeEl = document.getElementById('homeMode');
const shinyViewBtn = document.getElementById('shinyView');
const bulkCheckBtn = document.getElementById('bulkCheck');
const bulkUncheckBtn = document.getElementById('bulkUncheck');
const loadMoreBtn = document.getElementById('loadMore');
const compareQuitBtn = document.getElementById('compareQuit');
const listEl = document.getElementById('list');
const stateMsg = document.getElementById('state-msg');
const readoutLeft = document.getElementById('readout-left');

// Shared state of the grid and the session, changed by the modules that own it.
let triChoisi = false;
let langueNoms = 'fr';
let playerName = '';
// The longest pseudo the service keeps: one received longer is cut to it.
const PSEUDO_LONGUEUR_GARDEE = 20;
// The longest adventure name the service keeps: one received longer is shown cut to it.
const AVENTURE_NOM_MAX = 40;
let shinyView = false;
let renderedCount = 0;
let currentFiltered = [];
let lastGenHeader = null;
let saveTimer = null;
let gameTotals = {};

const GAUGE_CIRCUMFERENCE = 2 * Math.PI * 31;
const LANGUE_KEY = 'curioledger-langue-noms';

// Collection model: per dex key, one bucket {caught, shiny} of entry slugs.
// Sets, not arrays: every card asks `has` of one or two of them.
const STORAGE_KEY = 'living-dex-progress';
const BATCH_SIZE = 55;
// "home" is the home page's tab, not a dex key: only useDexProgress maps it.
const DEX_KEYS = ['national', ...GAMES.map((g) => g.key)];

let allEntries = [];
// Empty and whole from the first line: a tick made before any save is read (a first start
// offline) lands in the model that is saved.
let allProgress = Object.fromEntries(DEX_KEYS.map((key) => [key, { caught: new Set(), shiny: new Set() }]));
let caughtSet = allProgress.national.caught;
let shinySet = allProgress.national.shiny;

// ===================== Textes =====================
(() => {
  'use strict';
  function nomAffiche(entry) {
    if (langueNoms === 'en' && entry.displayEn) return entry.displayEn;
    return entry.display;
  }

  function titleCase(word) {
    const texte = String(word);
    return texte.charAt(0).toUpperCase() + texte.slice(1);
  }

  function getGeneration(speciesId) {
    const ligne = GEN_RANGES.find((g) => g.min <= speciesId && speciesId <= g.max);
    return ligne ? ligne.gen : 0;
  }

  function extractId(url) {
    const segments = String(url).split('/').filter((s) => s !== '');
    const dernier = segments[segments.length - 1];
    return /^\d+$/.test(dernier ?? '') ? Number.parseInt(dernier, 10) : NaN;
  }

  function depuisQuand(iso) {
    const moment = Date.parse(iso);
    if (Number.isNaN(moment)) return '';
    const jours = Math.floor((Date.now() - moment) / 86400000);
    if (jours <= 0) return "aujourd'hui";
    if (jours === 1) return 'hier';
    if (jours <= 30) return `il y a ${jours} jours`;
    return `il y a ${Math.floor(jours / 30)} mois`;
  }

  // Permissive default; the account module declares its own, which wins.
  function exigeCompte() {
    return true;
  }

  // A new element with its classes and, when given, its text (always as text).
  function creerElement(balise, classe, texte) {
    const el = document.createElement(balise);
    if (classe) el.className = classe;
    if (texte !== undefined) el.textContent = texte;
    return el;
  }

  // A figure with French digit grouping ("1 281"), by a narrow no-break space whatever the engine's
  // own French data puts there: every figure of the page is grouped the same way.
  function enChiffres(n) {
    return Number(n).toLocaleString('fr-FR').replace(/[\u00a0\u202f ]/g, '\u202f');
  }

  // The word that goes with a count: one up to 1, the plural past it (by default with an "s").
  function pluriel(n, un, plusieurs = `${un}s`) {
    return n > 1 ? plusieurs : un;
  }

  // A core failure is a bare text; a page error object reads "TypeError: …" in
  // the web view: both come out as the text alone.
  function messageErreur(e) {
    let texte = '';
    if (e !== null && e !== undefined) {
      texte = typeof e === 'object' && typeof e.message === 'string' ? e.message : String(e);
    }
    return texte.replace(/^[A-Za-z]*Error\s*:\s*/, '').trim();
  }

  // The one failure text the page reacts to: the service refused the session.
  const SESSION_INVALIDE = 'SESSION_INVALIDE';
  function sessionRefusee(e) {
    return messageErreur(e) === SESSION_INVALIDE;
  }

  // A figure or a word in bold, as text.
  function enGras(texte) {
    return creerElement('strong', '', String(texte));
  }

  // A text as read from outside: anything else reads as none.
  function texteDe(v) {
    return typeof v === 'string' ? v : '';
  }

  // At most `max` characters, cut with "…": only the start of a huge text is ever read, so one
  // of any length costs no more than a short one.
  function texteCoupe(texte, max) {
    // Two units a character at most, and one character more to know whether there is more.
    const signes = [...String(texte ?? '').slice(0, max * 2 + 2)];
    return signes.length > max ? `${signes.slice(0, max).join('')}…` : signes.join('');
  }

  function poserTexte(el, texte) {
    const voulu = String(texte ?? '');
    if (el && el.textContent !== voulu) el.textContent = voulu;
  }

  // A copy, only when the name is too long: what the service sent stays whole for what goes back.
  function nomAventureCoupe(objet, cle = 'nom') {
    if (!objet || typeof objet !== 'object' || typeof objet[cle] !== 'string') return objet;
    const coupe = texteCoupe(objet[cle], AVENTURE_NOM_MAX);
    return coupe === objet[cle] ? objet : { ...objet, [cle]: coupe };
  }

  Object.assign(window, {
    nomAffiche, titleCase, getGeneration, extractId, depuisQuand, exigeCompte, creerElement, enGras, texteCoupe,
    poserTexte, nomAventureCoupe, enChiffres, pluriel, messageErreur, sessionRefusee, texteDe,
  });
})();

// ===================== Textes coupés =====================
(() => {
  'use strict';
  // A text its box ends with an ellipsis shows whole as its tooltip, wherever it stands:
  // the title is set when the pointer or the focus comes, once the cut can be measured.
  let regle;
  function largeurDuTexte(el, texte) {
    if (regle === undefined) regle = document.createElement('canvas').getContext('2d');
    if (!regle) return 0;
    const st = getComputedStyle(el);
    regle.font = `${st.fontStyle} ${st.fontWeight} ${st.fontSize} ${st.fontFamily}`;
    return regle.measureText(texte).width;
  }

  function texteCache(el) {
    const st = getComputedStyle(el);
    if (st.textOverflow !== 'ellipsis') return null;
    if (el instanceof HTMLInputElement) {
      if (el.value || !el.placeholder) return null;
      const place = el.clientWidth - parseFloat(st.paddingLeft) - parseFloat(st.paddingRight);
      return largeurDuTexte(el, el.placeholder) > place + 1 ? el.placeholder : null;
    }
    return el.scrollWidth > el.clientWidth + 1 ? el.textContent.trim() : null;
  }

  function titrerSiCoupe(e) {
    for (let el = e.target, n = 0; el instanceof Element && n < 4; el = el.parentElement, n += 1) {
      const notre = 'titreCoupe' in el.dataset;
      if (el.hasAttribute('title') && !notre) return;
      const texte = texteCache(el);
      if (texte) {
        el.title = texte;
        el.dataset.titreCoupe = '';
        return;
      }
      if (notre) {
        el.removeAttribute('title');
        delete el.dataset.titreCoupe;
      }
    }
  }
  document.addEventListener('mouseover', titrerSiCoupe);
  document.addEventListener('focusin', titrerSiCoupe);
})();

// ===================== Préférences =====================
(() => {
  'use strict';
  // Device preferences (theme, language, colours, marks): read and written at
  // once; a refused or failed read is no preference, a refused write is ignored.
  function preferenceLue(cle) {
    try {
      return window.localStorage.getItem(cle);
    } catch {
      return null;
    }
  }

  function preferenceEcrite(cle, valeur) {
    try {
      window.localStorage.setItem(cle, valeur);
    } catch {
      // kept for this run only
    }
  }

  function preferenceOtee(cle) {
    try {
      window.localStorage.removeItem(cle);
    } catch {
      // kept for this run only
    }
  }

  // Asynchronous although the storage is not, so that the save functions
  // would not change if the copy moved elsewhere.
  async function storageGet(key) {
    try {
      return window.localStorage.getItem(key);
    } catch {
      return null;
    }
  }

  // True once stored; false when the storage refused it (full, or its database unwritable).
  async function storageSet(key, value) {
    try {
      window.localStorage.setItem(key, value);
      return true;
    } catch (e) {
      console.error('Erreur de sauvegarde locale :', e);
      return false;
    }
  }

  Object.assign(window, { preferenceLue, preferenceEcrite, preferenceOtee, storageGet, storageSet });
})();

// ===================== Images =====================
(() => {
  'use strict';
  const SPRITES_LOCAUX_ABANDON = 8;
  let spritesLocauxTrouves = 0;
  let spritesLocauxEchecs = 0;

  // Era sprite folders of the battle simulator; no row from X/Y on.
  const SPRITES_DE_JEU = {
    rby: { normal: 'gen1rb', shiny: null },
    jaune: { normal: 'gen1', shiny: null },
    gsc: { normal: 'gen2g', shiny: 'gen2-shiny' },
    cristal: { normal: 'gen2', shiny: 'gen2-shiny' },
    rse: { normal: 'gen3rs', shiny: 'gen3-shiny' },
    emeraude: { normal: 'gen3', shiny: 'gen3-shiny' },
    frlg: { normal: 'gen3frlg', shiny: 'gen3-shiny' },
    dp: { normal: 'gen4', shiny: 'gen4-shiny' },
    pt: { normal: 'gen4', shiny: 'gen4-shiny' },
    hgss: { normal: 'gen4', shiny: 'gen4-shiny' },
    bw: { normal: 'gen5', shiny: 'gen5-shiny' },
    b2w2: { normal: 'gen5', shiny: 'gen5-shiny' },
  };

  // The three image hosts; the page's security policy admits exactly these.
  const HOTE_RENDUS_HOME = 'https://s3.pokeos.com';
  const HOTE_FICHIERS_BRUTS = 'https://raw.githubusercontent.com';
  const HOTE_SPRITES_COMBAT = 'https://play.pokemonshowdown.com';

  function localSpriteUrl(name, shiny) {
    return `Sprites/${shiny ? 'shiny/' : ''}${name}.png`;
  }

  function pokeosHomeUrl(id, shiny) {
    return `${HOTE_RENDUS_HOME}/pokeos-uploads/assets/pokemon/home/render/${shiny ? 'shiny/' : ''}${id}.png?v=3`;
  }

  function homeAnimeUrl(id, shiny) {
    return `${HOTE_RENDUS_HOME}/pokeos-uploads/assets/pokemon/home/animated/${shiny ? 'shiny/' : ''}${id}.gif`;
  }

  function officialArtworkUrl(id, shiny) {
    return `${HOTE_FICHIERS_BRUTS}/PokeAPI/sprites/master/sprites/pokemon/other/official-artwork/${shiny ? 'shiny/' : ''}${id}.png`;
  }

  function showdownSpriteUrl(slug, shiny) {
    return `${HOTE_SPRITES_COMBAT}/sprites/${shiny ? 'home-shiny/' : 'home/'}${slug}.png`;
  }

  function spritesDuJeu(cleJeu) {
    return Object.hasOwn(SPRITES_DE_JEU, cleJeu) ? SPRITES_DE_JEU[cleJeu] : null;
  }

  function spriteEpoqueUrl(cleJeu, slug, shiny) {
    const dossiers = spritesDuJeu(cleJeu);
    if (!dossiers) return null;
    const dossier = shiny && dossiers.shiny ? dossiers.shiny : dossiers.normal;
    return `${HOTE_SPRITES_COMBAT}/sprites/${dossier}/${slug}.png`;
  }

  function spriteAnimeUrl(slug, shiny) {
    return `${HOTE_SPRITES_COMBAT}/sprites/${shiny ? 'ani-shiny/' : 'ani/'}${slug}.gif`;
  }

  function noterSpriteLocal(trouve) {
    if (trouve) spritesLocauxTrouves += 1;
    else spritesLocauxEchecs += 1;
  }

  // One local file found keeps the local step: a partial set is legitimate.
  function spritesLocauxPossibles() {
    return spritesLocauxTrouves > 0 || spritesLocauxEchecs < SPRITES_LOCAUX_ABANDON;
  }

  function toShowdownSlug(pokeApiName) {
    let slug = String(pokeApiName);
    for (const [de, vers] of SHOWDOWN_COMPRESSIONS) slug = slug.split(de).join(vers);
    return slug.replace('mega-x', 'megax').replace('mega-y', 'megay').replace('-female', '-f');
  }

  // The simulator writes form suffixes as one word and sometimes draws only
  // part of one: the most precise slug first, the bare species last.
  function showdownFormCandidates(pokeApiName) {
    const [tete, ...suite] = toShowdownSlug(pokeApiName).split('-');
    const candidats = [];
    for (let j = suite.length; j >= 1; j -= 1) candidats.push(`${tete}-${suite.slice(0, j).join('')}`);
    candidats.push(tete);
    return candidats;
  }

  // The full chain of a grid card; other views take a part of the same order.
  function adressesImage(entry, shiny) {
    const adresses = [];
    if (spritesLocauxPossibles()) adresses.push({ src: localSpriteUrl(entry.name, shiny), locale: true });
    if (entry.spriteOnly) {
      for (const slug of showdownFormCandidates(entry.name)) adresses.push({ src: showdownSpriteUrl(slug, shiny) });
    } else {
      adresses.push({ src: pokeosHomeUrl(entry.id, shiny) });
      adresses.push({ src: officialArtworkUrl(entry.id, shiny) });
      adresses.push({ src: showdownSpriteUrl(toShowdownSlug(entry.name), shiny) });
    }
    return adresses;
  }

  // An image with no address left: hidden, its box kept, so nothing beside it moves.
  function imageAbsente(img) {
    img.dataset.absente = '';
  }

  // Steps an image through its addresses on each load error (texts or
  // {src, locale}); counts the local finds and misses; once the list is
  // exhausted, the image is absent (or handed to quandEpuise).
  function suivreChaine(img, adresses, quandEpuise) {
    const etapes = adresses.map((a) => (typeof a === 'string' ? { src: a } : a));
    let rang = 0;
    // Drawn only once loaded: a failed step never flashes a broken-image sign.
    img.dataset.attente = '';
    delete img.dataset.absente;
    const essayer = () => {
      if (rang >= etapes.length) {
        img.onerror = null;
        img.onload = null;
        delete img.dataset.attente;
        if (typeof quandEpuise === 'function') quandEpuise(img);
        else imageAbsente(img);
        return;
      }
      const etape = etapes[rang];
      img.onload = () => {
        img.onload = null;
        delete img.dataset.attente;
        if (etape.locale) noterSpriteLocal(true);
      };
      img.onerror = () => {
        if (etape.locale) noterSpriteLocal(false);
        rang += 1;
        essayer();
      };
      img.src = etape.src;
    };
    essayer();
    return img;
  }

  // Any image of the page that fails with no other address given by its own
  // handlers (they run after this capture) is absent too; a later load shows it again.
  document.addEventListener('error', (e) => {
    const img = e.target;
    if (!(img instanceof HTMLImageElement)) return;
    const echouee = img.getAttribute('src');
    setTimeout(() => {
      if (img.getAttribute('src') === echouee && !('attente' in img.dataset)) imageAbsente(img);
    }, 0);
  }, true);
  document.addEventListener('load', (e) => {
    if (e.target instanceof HTMLImageElement) delete e.target.dataset.absente;
  }, true);

  Object.assign(window, {
    localSpriteUrl, pokeosHomeUrl, homeAnimeUrl, officialArtworkUrl, showdownSpriteUrl, spritesDuJeu, spriteEpoqueUrl,
    spriteAnimeUrl, noterSpriteLocal, spritesLocauxPossibles, toShowdownSlug, showdownFormCandidates, adressesImage,
    suivreChaine, imageAbsente, HOTE_FICHIERS_BRUTS,
  });
})();

// ===================== Collection =====================
(() => {
  'use strict';
  // Defined rather than assigned, so that a key read from a save can never
  // reach the object's prototype.
  function bucketFor(key) {
    if (!Object.hasOwn(allProgress, key)) {
      Object.defineProperty(allProgress, key, {
        value: { caught: new Set(), shiny: new Set() }, enumerable: true, writable: true, configurable: true,
      });
    }
    return allProgress[key];
  }

  function useDexProgress(key) {
    const bucket = bucketFor(key === 'home' ? 'national' : key);
    caughtSet = bucket.caught;
    shinySet = bucket.shiny;
  }

  function ongletConnu() {
    return typeof currentTab !== 'undefined' && currentTab ? currentTab : 'national';
  }

  function viderBuckets() {
    allProgress = {};
    for (const key of DEX_KEYS) bucketFor(key);
  }

  function listeDe(valeur) {
    return Array.isArray(valeur) ? valeur : [];
  }

  // A record as read from outside: an object, neither null nor a list.
  function estObjet(valeur) {
    return valeur !== null && typeof valeur === 'object' && !Array.isArray(valeur);
  }

  function slugsDe(valeur) {
    return new Set(listeDe(valeur).filter((slug) => typeof slug === 'string'));
  }

  // The adventure's other lists live in their own modules: each is filled
  // (from a save, or emptied when `data` is null) only where its module is loaded.
  function remplirListesAventure(data) {
    const source = data && typeof data === 'object' ? data : {};
    const migrer = (liste) => (typeof migrerChasse === 'function' ? liste.map((c) => migrerChasse(c)) : liste);
    if (typeof chasses !== 'undefined') {
      chasses = migrer(listeDe(source.chasses));
      if (typeof chassesFinies !== 'undefined') chassesFinies = migrer(listeDe(source.chassesFinies));
      if (typeof dessinerChasses === 'function') dessinerChasses();
      // A gallery on screen follows the adventure it shows; hidden, it is drawn when opened.
      if (typeof currentPage !== 'undefined' && currentPage === 'galerie') appelerSiPresent('dessinerGalerie');
    }
    if (typeof objectifs !== 'undefined') {
      objectifs = listeDe(source.objectifs);
      if (typeof dessinerObjectifs === 'function') dessinerObjectifs();
    }
    if (typeof defis !== 'undefined') {
      defis = listeDe(source.defis);
      if (typeof dessinerDefi === 'function') dessinerDefi();
    }
    if (typeof recherches !== 'undefined') {
      recherches = listeDe(source.recherches);
      if (typeof dessinerRecherches === 'function') dessinerRecherches();
    }
    if (typeof detailsCapture !== 'undefined') {
      const details = source.detailsCapture;
      detailsCapture = estObjet(details) ? details : {};
    }
  }

  // Cannot fail part-way: the open dex never keeps pointing at a bucket of
  // the previous adventure.
  function resetAllProgress() {
    viderBuckets();
    try {
      remplirListesAventure(null);
    } finally {
      useDexProgress(ongletConnu());
    }
  }

  function progressToJSON() {
    return Object.fromEntries(Object.keys(allProgress).map((key) => {
      const bucket = allProgress[key];
      return [key, { caught: [...bucket.caught], shiny: [...bucket.shiny] }];
    }));
  }

  // Replaces the whole model, never merges. Keys outside DEX_KEYS are kept as
  // they are, so that they are written back unchanged.
  function progressFromJSON(data) {
    viderBuckets();
    try {
      const objet = data && typeof data === 'object' ? data : {};
      const remplir = (key, valeur) => {
        const bucket = bucketFor(key);
        if (!valeur || typeof valeur !== 'object') return;
        bucket.caught = slugsDe(valeur.caught);
        bucket.shiny = slugsDe(valeur.shiny);
      };
      if (objet.dex && typeof objet.dex === 'object') {
        for (const key of Object.keys(objet.dex)) remplir(key, objet.dex[key]);
      } else if ('caught' in objet || 'shiny' in objet) {
        remplir('national', objet);
      }
      remplirListesAventure(objet);
    } finally {
      useDexProgress(ongletConnu());
    }
  }

  Object.assign(window, {
    bucketFor, useDexProgress, listeDe, estObjet, resetAllProgress, progressToJSON, progressFromJSON,
  });
})();

// ===================== Clavier =====================
(() => {
  'use strict';

  // Shift+Tab reaches the page from X as key "Unidentified": Tab is known by its code too.
  function estTab(e) {
    return e.key === 'Tab' || e.code === 'Tab' || e.keyCode === 9;
  }

  // A tab list is one stop: its selected tab.
  function marquerOnglet(onglet, actif) {
    onglet.classList.toggle('active', actif);
    onglet.setAttribute('aria-selected', String(actif));
    onglet.tabIndex = actif ? 0 : -1;
  }

  // The arrows, Home and End go from tab to tab of the list, and the tab reached opens
  // (`ouvrir(onglet)`), as the mouse would. Without `ouvrir`, it waits for Enter or Space: a tab
  // that opens a whole page, whose opening may take the focus, is not opened on the way.
  function ongletsAuClavier(barre, ouvrir = null) {
    if (!barre) return;
    const onglets = () => [...barre.querySelectorAll('[role="tab"]')].filter((o) => !o.hidden && !o.disabled);
    for (const o of onglets()) o.tabIndex = o.getAttribute('aria-selected') === 'true' ? 0 : -1;
    barre.addEventListener('keydown', (e) => {
      if (e.altKey || e.ctrlKey || e.metaKey) return;
      const liste = onglets();
      const rang = liste.indexOf(e.target);
      if (rang < 0) return;
      const vers = {
        ArrowRight: (rang + 1) % liste.length, ArrowLeft: (rang + liste.length - 1) % liste.length,
        Home: 0, End: liste.length - 1,
      }[e.key];
      if (vers === undefined) return;
      e.preventDefault();
      liste[vers].focus();
      if (vers !== rang && ouvrir) ouvrir(liste[vers]);
    });
  }

  // A search field over its box of suggestions, as a combobox: the focus stays in the field, the
  // arrows walk the suggestions (the one reached is the field's active descendant), Enter takes it
  // (the first when none is), Escape closes the box. The caller fills it with `montrer(boutons)`,
  // each button's click being the choice, and closes it with `fermer()`.
  let boitesNumerotees = 0;
  function listeDeSuggestions(champ, boite) {
    if (!boite.id) {
      boitesNumerotees += 1;
      boite.id = `suggestions-${boitesNumerotees}`;
    }
    champ.setAttribute('role', 'combobox');
    champ.setAttribute('aria-autocomplete', 'list');
    champ.setAttribute('aria-controls', boite.id);
    champ.setAttribute('aria-expanded', 'false');
    boite.setAttribute('role', 'listbox');
    if (!boite.hasAttribute('aria-label')) boite.setAttribute('aria-label', 'Suggestions');
    let active = -1;
    const options = () => (boite.hidden ? [] : [...boite.children]);

    function marquer(rang) {
      active = rang;
      options().forEach((o, i) => o.setAttribute('aria-selected', String(i === rang)));
      const choisie = options()[rang];
      if (choisie) {
        champ.setAttribute('aria-activedescendant', choisie.id);
        if (typeof choisie.scrollIntoView === 'function') choisie.scrollIntoView({ block: 'nearest' });
      } else {
        champ.removeAttribute('aria-activedescendant');
      }
    }

    function montrer(boutons) {
      boutons.forEach((b, i) => {
        b.id = `${boite.id}-${i}`;
        b.setAttribute('role', 'option');
        b.tabIndex = -1;
      });
      boite.replaceChildren(...boutons);
      boite.hidden = boutons.length === 0;
      champ.setAttribute('aria-expanded', String(boutons.length > 0));
      marquer(-1);
    }

    const fermer = () => montrer([]);

    champ.addEventListener('keydown', (e) => {
      const liste = options();
      if (!liste.length || e.altKey || e.ctrlKey || e.metaKey) return;
      if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        e.preventDefault();
        const pas = e.key === 'ArrowDown' ? 1 : liste.length - 1;
        marquer(active < 0 ? (pas === 1 ? 0 : liste.length - 1) : (active + pas) % liste.length);
      } else if (e.key === 'Enter') {
        e.preventDefault();
        (liste[active] ?? liste[0]).click();
      } else if (e.key === 'Escape') {
        e.preventDefault();
        fermer();
      }
    });
    // A click on a suggestion leaves the focus in the field.
    boite.addEventListener('mousedown', (e) => e.preventDefault());
    return { montrer, fermer, ouverte: () => options().length > 0 };
  }

  // A control at work (`occuper`), or made unavailable while it holds the focus (`desactiver`): the
  // `disabled` attribute would drop the focus to the page's body. Such a control keeps the focus,
  // says it is unavailable (aria-disabled) and ignores clicks, Enter and Space until given back; one
  // made unavailable without the focus simply turns disabled. A select passes its state to its menu.
  function poserIndisponible(el, parDesactiver) {
    const occupe = el.classList.contains('occupe');
    const inactif = el.hasAttribute('data-inactif');
    const retenu = occupe || (inactif && (el === document.activeElement || el.getAttribute('aria-disabled') === 'true'));
    if (retenu) el.setAttribute('aria-disabled', 'true');
    else el.removeAttribute('aria-disabled');
    // Only what `desactiver` made unavailable is disabled by it: a menu's button copies its select's state.
    if (parDesactiver || inactif) el.disabled = inactif && !retenu;
    if (el.tagName === 'SELECT' && typeof syncSelects === 'function') syncSelects();
  }

  function occuper(el, occupe = true) {
    if (!el) return;
    el.classList.toggle('occupe', Boolean(occupe));
    poserIndisponible(el);
  }

  function desactiver(el, inactif = true) {
    if (!el) return;
    el.toggleAttribute('data-inactif', Boolean(inactif));
    poserIndisponible(el, true);
  }

  const estOccupe = (el) => Boolean(el) && el.classList.contains('occupe');

  // Captured on the window, before any handler of the control.
  const indisponible = (e) => e.target instanceof Element && e.target.closest('[aria-disabled="true"]');
  window.addEventListener('click', (e) => {
    if (!indisponible(e)) return;
    e.preventDefault();
    e.stopImmediatePropagation();
  }, true);
  window.addEventListener('keydown', (e) => {
    const el = indisponible(e);
    const ouvre = el && el.hasAttribute('aria-haspopup') && (e.key === 'ArrowDown' || e.key === 'ArrowUp');
    if (!el || !(e.key === 'Enter' || e.key === ' ' || ouvre)) return;
    e.preventDefault();
    e.stopImmediatePropagation();
  }, true);

  Object.assign(window, { estTab, marquerOnglet, ongletsAuClavier, listeDeSuggestions, occuper, desactiver, estOccupe });
})();

// ===================== Fenêtres modales =====================
// One wiring for every dialog of class "modal-overlay": shown with an inline
// display of flex, closed by its own button, a click on its backdrop or
// Escape; the focus goes in 10 ms after opening, stays inside while it shows
// and goes back to where it was on closing. Windows opened from one another
// stack: Escape and Tab belong to the last one opened.
(() => {
  'use strict';
  const FOCALISABLES = 'a[href], button, input, select, textarea, [tabindex], [contenteditable="true"]';
  // Widgets inside a window that close themselves on Escape first.
  const GARDENT_ECHAP = '.select-wrap.open, [role="combobox"][aria-expanded="true"]';
  const ouvertes = [];

  const montree = (fenetre) => fenetre.overlay.style.display === 'flex';

  function duDessus() {
    for (let i = ouvertes.length - 1; i >= 0; i -= 1) {
      if (montree(ouvertes[i])) return ouvertes[i];
      ouvertes.splice(i, 1);
    }
    return null;
  }

  // Without layout (a headless document) only hidden and inline display count.
  function visible(el, overlay) {
    const mesurable = overlay.getClientRects().length > 0;
    if (mesurable && el.getClientRects().length === 0) return false;
    for (let n = el; n && n !== overlay; n = n.parentElement) {
      if (n.hidden || n.style.display === 'none') return false;
    }
    return true;
  }

  // A focus the page gives after a pointer gesture shows no keyboard ring: the ring is for whoever
  // walks the page with the keys.
  let auPointeur = false;
  window.addEventListener('pointerdown', () => { auPointeur = true; }, true);
  window.addEventListener('keydown', () => { auPointeur = false; }, true);
  // `sansDefiler`: the focus given without scrolling what holds it (a dialog that opens at its top).
  function focaliser(el, sansDefiler = false) {
    const options = sansDefiler ? { preventScroll: true } : {};
    if (auPointeur) options.focusVisible = false;
    el.focus(options);
  }

  // The body, an element gone, or one inside what is hidden (a page left,
  // a closed panel): the next Tab would restart from the top.
  function focusPerdu(el) {
    if (!el || el === document.body || el === document.documentElement || !el.isConnected) return true;
    return Boolean(el.closest('.page:not(.active)')) || !visible(el, document.body);
  }

  // After what is shown was replaced, the focus goes to the new content: its
  // heading (focusable by script only), else its first control.
  function focaliserContenu(racine) {
    if (!racine) return false;
    const titre = [...racine.querySelectorAll('h1, h2, h3')].find((h) => visible(h, racine) && h.textContent.trim());
    const cible = titre ?? arrets(racine)[0];
    if (!cible) return false;
    if (cible === titre && !titre.hasAttribute('tabindex')) titre.setAttribute('tabindex', '-1');
    focaliser(cible);
    return document.activeElement === cible;
  }

  // A "more" button that hid once its list was whole leaves the focus it held (`tenait`) to the
  // first stop among what it brought (the list's children from rank `deja`), else to the heading
  // of what holds the list.
  function reprendreApresLaSuite(bouton, tenait, liste, deja) {
    if (!tenait || !bouton || !bouton.hidden || !liste) return;
    const cible = [...liste.children].slice(deja).flatMap((n) => (n.matches(FOCALISABLES) ? [n] : [...n.querySelectorAll(FOCALISABLES)]))
      .find((el) => !el.disabled && el.getAttribute('tabindex') !== '-1');
    if (cible) focaliser(cible);
    else focaliserContenu(liste.closest('section, .page') ?? liste);
  }

  // Content drawn anew under the focus: the stop at the same rank (or the last one left) takes it
  // back, so that Tab goes on from where it stood.
  function redessinerSousLeFocus(racine, dessiner) {
    const rang = racine && racine.contains(document.activeElement) ? arrets(racine).indexOf(document.activeElement) : -1;
    dessiner();
    if (rang < 0) return;
    const apres = arrets(racine);
    const cible = apres[Math.min(rang, apres.length - 1)];
    if (cible) focaliser(cible);
  }

  // An item of a menu panel closed since hands the focus back to the panel's button.
  function cibleDeRetour(el) {
    const menu = el instanceof Element && focusPerdu(el) ? el.closest('[role="menu"][id]') : null;
    return (menu && document.querySelector(`[aria-controls="${menu.id}"]`)) || el;
  }

  function arrets(overlay) {
    return [...overlay.querySelectorAll(FOCALISABLES)].filter((el) => !el.disabled
      && el.getAttribute('tabindex') !== '-1' && !(el instanceof HTMLInputElement && el.type === 'hidden')
      && visible(el, overlay));
  }

  // The live region stands in the dialog on top: the web view gives the accessibility bus nothing
  // of what lies outside a modal dialog. Emptied before it moves, so that the move repeats nothing.
  const regionAnnonce = document.getElementById('annonce');
  const foyerAnnonce = regionAnnonce ? regionAnnonce.parentNode : null;
  const suivantAnnonce = regionAnnonce ? regionAnnonce.nextSibling : null;
  function placerAnnonce() {
    if (!regionAnnonce || !foyerAnnonce) return;
    const dessus = duDessus();
    const parent = dessus ? dessus.overlay : foyerAnnonce;
    if (regionAnnonce.parentNode === parent) return;
    regionAnnonce.replaceChildren();
    parent.insertBefore(regionAnnonce, !dessus && suivantAnnonce && suivantAnnonce.parentNode === parent ? suivantAnnonce : null);
  }

  // Tab past the last stop comes back to the first; Shift+Tab before the
  // first, or from outside the stops, goes to the last.
  function tabuler(overlay, arriere) {
    const liste = arrets(overlay);
    if (liste.length === 0) return;
    const rang = liste.indexOf(document.activeElement);
    let cible;
    if (arriere) cible = rang <= 0 ? liste[liste.length - 1] : liste[rang - 1];
    else cible = rang === -1 || rang === liste.length - 1 ? liste[0] : liste[rang + 1];
    cible.focus();
  }

  // Captured on the window: while a window shows, no handler of the page
  // behind acts on a key.
  window.addEventListener('keydown', (e) => {
    const fenetre = duDessus();
    if (!fenetre) return;
    if (estTab(e)) {
      e.preventDefault();
      e.stopPropagation();
      tabuler(fenetre.overlay, e.shiftKey);
      return;
    }
    const dedans = e.target instanceof Node && fenetre.overlay.contains(e.target);
    if (e.key === 'Escape') {
      if (dedans && e.target instanceof Element && e.target.closest(GARDENT_ECHAP)) return;
      e.preventDefault();
      e.stopPropagation();
      if (fenetre.echap) fenetre.fermerPar();
    } else if (!dedans) {
      e.stopPropagation();
    }
  }, true);

  // options: boutonFermer (an element, or a list: each click closes);
  //   focus (an element, or a function run 10 ms after opening that gives it
  //   or focuses itself; default the close button); fermerPar (what the
  //   gestures call: the module's own closing, which calls fermer(); default
  //   fermer); echap and fond (false: Escape, the backdrop leave it open).
  function fenetreModale(overlay, options = {}) {
    const boutons = [options.boutonFermer].flat().filter(Boolean);
    let avant = null;
    let ouverture = 0;
    const fenetre = {
      overlay,
      echap: options.echap !== false,
      affichee: () => Boolean(overlay) && montree(fenetre),
      ouvrir() {
        if (!overlay) return;
        if (!fenetre.affichee()) avant = document.activeElement;
        const rang = ouvertes.indexOf(fenetre);
        if (rang >= 0) ouvertes.splice(rang, 1);
        ouvertes.push(fenetre);
        overlay.style.display = 'flex';
        placerAnnonce();
        dessinerAttente();
        ouverture += 1;
        const numero = ouverture;
        window.setTimeout(() => {
          if (numero !== ouverture || !fenetre.affichee()) return;
          const voulu = options.focus ?? boutons[0];
          const cible = typeof voulu === 'function' ? voulu() : voulu;
          if (cible && typeof cible.focus === 'function') focaliser(cible, true);
          // Nothing to press yet (an update under way): the window's heading holds the focus, not the page behind.
          if (!overlay.contains(document.activeElement)) focaliserContenu(overlay);
          // A dialog opens at its top, whatever its length and wherever its focus went (a question's
          // action button below sixteen hunts), and even one scrolled down when it last closed: the
          // sheet too, for the next Pokémon. The next Tab scrolls to what it reaches.
          for (const el of [overlay, ...overlay.querySelectorAll('.modal-card, .preview-defilant')]) el.scrollTop = 0;
        }, 10);
      },
      fermer() {
        if (!overlay) return;
        ouverture += 1;
        const rang = ouvertes.indexOf(fenetre);
        if (rang >= 0) ouvertes.splice(rang, 1);
        const etaitAffichee = fenetre.affichee();
        overlay.style.display = 'none';
        placerAnnonce();
        dessinerAttente();
        const retour = cibleDeRetour(avant);
        avant = null;
        if (!etaitAffichee) return;
        if (!focusPerdu(retour)) {
          try {
            focaliser(retour);
          } catch {
            // a control that can no longer take the focus: the page goes on
          }
        }
        // No opener left to go back to: the window beneath, else the page shown.
        if (focusPerdu(document.activeElement)) {
          const dessous = duDessus();
          // A page not drawn yet (the first-run questions passed at start) has nothing to take it:
          // the window's own heading does.
          if (!focaliserContenu(dessous ? dessous.overlay : document.querySelector('.page.active'))) {
            focaliserContenu(document.querySelector('main') ?? document.body);
          }
        }
      },
    };
    fenetre.fermerPar = () => (options.fermerPar ?? fenetre.fermer)();
    for (const bouton of boutons) bouton.addEventListener('click', () => fenetre.fermerPar());
    if (overlay && options.fond !== false) {
      overlay.addEventListener('click', (e) => {
        if (e.target === overlay && fenetre.affichee()) fenetre.fermerPar();
      });
    }
    return fenetre;
  }

  // ---- Long work ----
  // One indicator for every wait past a second: a bar where the share done is known, else a moving
  // one, with what is being done, told once through the live region. Like the live region it stands
  // in the dialog on top, where its way out is reached by the keyboard and heard.
  const ATTENTE_VISIBLE_MS = 1000;
  const attenteEl = document.getElementById('attente');
  const attenteTexte = document.getElementById('attenteTexte');
  const attenteJauge = document.getElementById('attenteJauge');
  const attenteAbandon = document.getElementById('attenteAbandon');
  const attentes = []; // the waits past their second, oldest first: the last one is shown

  function dessinerAttente() {
    if (!attenteEl) return;
    const montre = attentes.at(-1);
    const tenait = attenteEl.contains(document.activeElement);
    if (montre) {
      const dessus = duDessus();
      const parent = dessus ? dessus.overlay : document.body;
      if (attenteEl.parentNode !== parent) parent.append(attenteEl);
      poserTexte(attenteTexte, montre.texte);
      const connue = montre.part !== null;
      attenteJauge.classList.toggle('indeterminee', !connue);
      attenteJauge.firstElementChild.style.width = connue ? `${Math.round(montre.part * 100)}%` : '';
      if (connue) attenteJauge.setAttribute('aria-valuenow', String(Math.round(montre.part * 100)));
      else attenteJauge.removeAttribute('aria-valuenow');
      attenteAbandon.hidden = !montre.abandon;
      poserTexte(attenteAbandon, montre.abandon ? montre.abandon.libelle : '');
    }
    attenteEl.hidden = !montre;
    // Its way out gone with it: the window beneath, else the page shown, takes the focus.
    if (tenait && focusPerdu(document.activeElement)) {
      const dessous = duDessus();
      focaliserContenu(dessous ? dessous.overlay : document.querySelector('.page.active') ?? document.body);
    }
  }

  function suivreAttente(texte, { abandon = null } = {}) {
    const attente = { texte: String(texte), part: null, abandon, finie: false };
    const montree = () => attentes.includes(attente);
    const minuterie = window.setTimeout(() => {
      if (attente.finie) return;
      attentes.push(attente);
      dessinerAttente();
      if (typeof annoncer === 'function') annoncer(attente.texte);
    }, ATTENTE_VISIBLE_MS);
    const suivi = {
      // The share done, from 0 to 1; null when it is not known.
      avancer(part) {
        attente.part = part === null || !Number.isFinite(part) ? null : Math.min(1, Math.max(0, part));
        if (montree()) dessinerAttente();
      },
      // What is done now: shown, not told again.
      dire(nouveau) {
        attente.texte = String(nouveau);
        if (montree()) dessinerAttente();
      },
      finir() {
        attente.finie = true;
        window.clearTimeout(minuterie);
        const rang = attentes.indexOf(attente);
        if (rang >= 0) {
          attentes.splice(rang, 1);
          dessinerAttente();
        }
      },
    };
    attente.suivi = suivi;
    return suivi;
  }

  async function pendantAttente(texte, travail, options) {
    const suivi = suivreAttente(texte, options);
    try {
      return await (typeof travail === 'function' ? travail(suivi) : travail);
    } finally {
      suivi.finir();
    }
  }

  if (attenteAbandon) {
    attenteAbandon.addEventListener('click', () => {
      const montre = attentes.at(-1);
      if (!montre || !montre.abandon) return;
      montre.suivi.finir();
      montre.abandon.action();
    });
  }

  function fenetreModaleAffichee() {
    for (const o of document.querySelectorAll('.modal-overlay')) if (o.style.display === 'flex') return true;
    return false;
  }

  Object.assign(window, {
    fenetreModale, fenetreModaleAffichee, focusPerdu, focaliserContenu, redessinerSousLeFocus, reprendreApresLaSuite,
    suivreAttente, pendantAttente,
  });
})();

// ===================== Appels sans attente, appels gardés =====================
(() => {
  'use strict';

  // A promise nobody awaits still reports its failure.
  function sansAttendre(resultat, contexte = 'Page :') {
    if (resultat && typeof resultat.catch === 'function') resultat.catch((e) => console.error(contexte, e));
    return resultat;
  }

  // The shell's command channel, or null where it exposes none (a page opened outside the program).
  function canalDuCoeur() {
    const global = window.__HATCHERYDEN__;
    return global && global.core && typeof global.core.invoke === 'function' ? global.core : null;
  }

  // A command through the account module when it is loaded (a refused session signs out there),
  // else straight through the shell's channel.
  function appelerCoeur(nom, args = {}) {
    if (typeof invoke === 'function') return invoke(nom, args);
    const coeur = canalDuCoeur();
    if (coeur) return coeur.invoke(nom, args);
    return Promise.reject('Pont vers le bureau absent.');
  }

  // Calls a function of a module that may be absent from the page; its
  // answer, or undefined when it is not there.
  function appelerSiPresent(nom, ...args) {
    const fonction = window[nom];
    return typeof fonction === 'function' ? fonction(...args) : undefined;
  }

  // A file the page saves: the web view's download handling decides where it lands. The address
  // lives long enough for the download to read it.
  function telechargerFichier(nom, blob) {
    const adresse = URL.createObjectURL(blob);
    const lien = document.createElement('a');
    lien.href = adresse;
    lien.download = nom;
    lien.hidden = true;
    document.body.append(lien);
    lien.click();
    lien.remove();
    window.setTimeout(() => URL.revokeObjectURL(adresse), 30000);
  }

  // What changed where nothing else would tell a screen reader (a search's count, a tick, the hunt
  // counter) goes through one polite region, never drawn. The web view tells the accessibility bus
  // of a node added to a live region, not of a text rewritten in place, nor of an inline node, whose
  // text merges into the region's: each announcement is a new block, so the same text twice is told twice.
  function annoncer(texte) {
    const region = document.getElementById('annonce');
    if (!region) return;
    const ligne = document.createElement('div');
    ligne.textContent = String(texte);
    region.replaceChildren(ligne);
  }

  // A result written in the line that shows it: drawn as its kind ('succes', 'avertissement',
  // 'erreur', 'info', or none: the line's own look) and said once through the live region, since
  // the bus hears nothing of a text rewritten in place; `dit`, when the words heard say more than
  // the line (its reason, written beside it).
  const TONS = { succes: 'ton-succes', avertissement: 'ton-avertissement', erreur: 'ton-erreur', info: 'ton-info' };
  function direEtat(el, texte, genre = '', { dit } = {}) {
    if (!el) return;
    const ecrit = String(texte ?? '');
    el.textContent = ecrit;
    for (const [g, classe] of Object.entries(TONS)) el.classList.toggle(classe, ecrit !== '' && g === genre);
    if (ecrit !== '') annoncer(dit ?? ecrit);
  }

  Object.assign(window, { sansAttendre, canalDuCoeur, appelerCoeur, appelerSiPresent, telechargerFichier, annoncer, direEtat });
})();
