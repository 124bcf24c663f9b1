// The account: the page's access to the core, the three session states, the
// sign-in window, the account menu, and the trainer's adventures. The token
// never reaches the page: it only learns whether a session is held, and who.

// ===================== État du compte =====================

const SESSION_CONNECTE = 'connecte';
const SESSION_SANS_COMPTE = 'sans-compte';
const SESSION_HORS_LIGNE = 'hors-ligne';

// The one failure text the page reacts to: the service refused the session.
const SESSION_INVALIDE = 'SESSION_INVALIDE';
const TEXTE_SESSION_EXPIREE = 'Ta session a expiré. Reconnecte-toi.';

let dresseurCourant = null;
let sessionOuverte = false;
let authTentative = 0;
let profilCourant = null;
let profilsConnus = [];

const btnConnexion = document.getElementById('btnConnexion');
const avatar = document.getElementById('avatar');
const authAnnuler = document.getElementById('authAnnuler');
const menuAventures = document.getElementById('menuAventures');
const menuDresseurs = document.getElementById('menuDresseurs');
const menuParametres = document.getElementById('menuParametres');
const menuReset = document.getElementById('menuReset');
const quitter = document.getElementById('quitter');
const majBtn = document.getElementById('majBtn');

// ===================== Accès au cœur =====================

const coeurDuBureau = (() => {
  const global = window.__HATCHERYDEN__;
  return global && global.core && typeof global.core.invoke === 'function' ? global.core : null;
})();

// Without the shell's global object nothing of the account can work: say so
// in place of the page, and stop this script here.
if (!coeurDuBureau) {
  const ligne = document.createElement('p');
  ligne.style.cssText = 'color:#e4665a;margin:40px;text-align:center;';
  ligne.textContent = 'Le pont vers le bureau est absent : la coquille doit exposer son objet global '
    + '(__HATCHERYDEN__, réglage « scripts_globaux » de sa configuration).';
  document.body.replaceChildren(ligne);
  throw new Error('HatcheryDen : pont vers le bureau absent');
}

// Every command of the page goes through here. A refused session signs out
// once, whichever command met it; the caller still gets the rejection and
// ends its gesture silently (`sessionRefusee`).
function invoke(nom, args) {
  return Promise.resolve()
    .then(() => coeurDuBureau.invoke(nom, args ?? {}))
    .catch((e) => {
      if (sessionRefusee(e)) perdreSession();
      throw e;
    });
}

function sessionRefusee(e) {
  return messageErreur(e) === SESSION_INVALIDE;
}

// ===================== Affichage =====================

const HOTE_IMAGES_DISCORD = 'https://cdn.discordapp.com';

const POKE_BALL_SVG = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">'
  + '<circle cx="32" cy="32" r="30" fill="#e8e9f0"/>'
  + '<path d="M2 32a30 30 0 0 1 60 0z" fill="#b5211f"/>'
  + '<rect x="2" y="29" width="60" height="6" fill="#1c1e29"/>'
  + '<circle cx="32" cy="32" r="10" fill="#1c1e29"/>'
  + '<circle cx="32" cy="32" r="6" fill="#f6f5f0"/></svg>';
const AVATAR_SANS_DISCORD = `data:image/svg+xml;utf8,${encodeURIComponent(POKE_BALL_SVG)}`;

// A core failure is a bare text; a page error object reads "TypeError: …" in
// the web view: both come out as the text alone.
function messageErreur(e) {
  let texte = '';
  if (e !== null && e !== undefined) {
    texte = typeof e === 'object' && typeof e.message === 'string' ? e.message : String(e);
  }
  return texte.replace(/^[A-Za-z]*Error\s*:\s*/, '').trim();
}

// A trainer without Discord gets the built-in ball: no request leaves for them.
function avatarDiscord(discordId, hash, taille) {
  const cote = taille ?? 64;
  const id = discordId === null || discordId === undefined ? '' : String(discordId);
  if (id === '') return AVATAR_SANS_DISCORD;
  if (hash) {
    const format = String(hash).startsWith('a_') ? 'gif' : 'png';
    return `${HOTE_IMAGES_DISCORD}/avatars/${encodeURIComponent(id)}/${encodeURIComponent(hash)}.${format}?size=${cote}`;
  }
  const n = /^\d+$/.test(id) ? Number((BigInt(id) >> 22n) % 6n) : 0;
  return `${HOTE_IMAGES_DISCORD}/embed/avatars/${n}.png`;
}

// A bare day is that calendar day wherever the player is, not midnight UTC.
function dateDe(iso) {
  if (iso === null || iso === undefined || iso === '') return null;
  const jour = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(iso));
  const date = jour ? new Date(Number(jour[1]), Number(jour[2]) - 1, Number(jour[3])) : new Date(iso);
  return Number.isNaN(date.getTime()) ? null : date;
}

function jourLisible(iso) {
  if (iso === null || iso === undefined || iso === '') return 'date inconnue';
  const date = dateDe(iso);
  if (!date) return String(iso);
  return date.toLocaleDateString('fr-FR', { day: 'numeric', month: 'long', year: 'numeric' });
}

function dateLisible(iso) {
  const date = dateDe(iso);
  if (!date) return jourLisible(iso);
  const deux = (n) => String(n).padStart(2, '0');
  return `${jourLisible(iso)} à ${deux(date.getHours())}:${deux(date.getMinutes())}`;
}

// A status or error line: shown only while it holds a text.
function ecrireLigne(el, texte) {
  if (!el) return;
  el.textContent = texte ?? '';
  el.classList.toggle('visible', Boolean(texte));
}

// ===================== Session =====================

function marquerSansCompte() {
  document.body.classList.toggle('sans-compte', !sessionOuverte);
}

// The account menu and the sign-in button share one place in the header.
function afficherEtatCompte(connecte) {
  if (compteMenu) compteMenu.hidden = !connecte;
  if (btnConnexion) btnConnexion.hidden = Boolean(connecte);
}

function ecrirePseudo(pseudo) {
  if (playerNameText) playerNameText.textContent = pseudo;
  if (comptePseudo) comptePseudo.textContent = pseudo;
}

function appliquerDresseur(d) {
  dresseurCourant = d;
  sessionOuverte = true;
  marquerSansCompte();
  playerName = typeof d.pseudo === 'string' ? d.pseudo : '';
  fermerAuthModal();
  ecrirePseudo(playerName);
  if (avatar) {
    avatar.src = avatarDiscord(d.discordId, d.avatar, 64);
    avatar.alt = `Avatar de ${playerName}`;
  }
  afficherEtatCompte(true);
  if (typeof partiesSynchroniser === 'function') partiesSynchroniser();
  if (typeof chargerDresseurs === 'function') chargerDresseurs();
}

async function ouvrirSession() {
  let etat = null;
  try {
    etat = await coeurDuBureau.invoke('etat', {});
  } catch {
    etat = null;
  }
  sessionOuverte = Boolean(etat && etat.connecte === true);
  if (!sessionOuverte) {
    ouvrirAuthModal();
    marquerSansCompte();
    afficherEtatCompte(false);
    return SESSION_SANS_COMPTE;
  }
  marquerSansCompte();
  try {
    const reponse = await invoke('moi', {});
    if (!reponse || !reponse.dresseur || typeof reponse.dresseur !== 'object') {
      throw new Error('réponse de moi illisible');
    }
    appliquerDresseur(reponse.dresseur);
    return SESSION_CONNECTE;
  } catch (e) {
    if (sessionRefusee(e)) {
      await perdreSession();
      return SESSION_SANS_COMPTE;
    }
    // The service did not answer: the session is kept, the local copy stays shown.
    afficherEtatCompte(true);
    ecrirePseudo(playerName || 'Dresseur');
    if (avatar) {
      avatar.src = avatarDiscord(null);
      avatar.alt = '';
    }
    return SESSION_HORS_LIGNE;
  }
}

function exigeCompte(geste) {
  if (sessionOuverte) return true;
  ouvrirAuthModal(`Connecte-toi pour ${geste || 'enregistrer quoi que ce soit'}.`);
  return false;
}

// Signed out: nothing of the account is known any more.
function oublierCompte() {
  dresseurCourant = null;
  sessionOuverte = false;
  marquerSansCompte();
  profilCourant = null;
  profilsConnus = [];
  playerName = '';
}

function arreterLiensDuCompte() {
  if (typeof arreterSondages === 'function') arreterSondages();
  if (typeof presenceEffacer === 'function') presenceEffacer();
}

async function oublierSessionDuCoeur() {
  try {
    await coeurDuBureau.invoke('deconnexion', {});
  } catch {
    // the page signs out all the same
  }
}

let perteEnCours = null;

// Closes a session the service refused. Several commands may meet the refusal
// at once: the session is closed once. The progress shown stays in memory.
function perdreSession() {
  if (perteEnCours) return perteEnCours;
  if (!sessionOuverte && !dresseurCourant) return Promise.resolve();
  perteEnCours = (async () => {
    try {
      await oublierSessionDuCoeur();
      arreterLiensDuCompte();
      oublierCompte();
      afficherEtatCompte(false);
      fermerCompteMenu();
      ouvrirAuthModal(TEXTE_SESSION_EXPIREE);
    } finally {
      perteEnCours = null;
    }
  })();
  return perteEnCours;
}

function redessinerCollection() {
  if (typeof updateProgress === 'function') updateProgress();
  if (typeof renderList === 'function') renderList(true);
}

async function seDeconnecter() {
  const confirme = await demanderConfirmation({
    eyebrow: 'Ton compte',
    titre: 'Te déconnecter ?',
    note: "Ta progression reste enregistrée sur ton compte. Tu la retrouveras intacte à la prochaine connexion, sur n'importe quel ordinateur.",
    libelleAction: 'Se déconnecter',
  });
  if (!confirme) return;
  await oublierSessionDuCoeur();
  if (typeof presenceEffacer === 'function') presenceEffacer();
  if (typeof arreterSondages === 'function') arreterSondages();
  oublierCompte();
  resetAllProgress();
  redessinerCollection();
  afficherEtatCompte(false);
  fermerCompteMenu();
  ouvrirAuthModal();
}

// ===================== Fenêtre de connexion =====================

const LIBELLE_CONNEXION = 'Se connecter avec Discord';
const TEXTE_ATTENTE_NAVIGATEUR = 'Discord peut te demander de te connecter d’abord : prends le temps qu’il faut, '
  + 'HatcheryDen attend dix minutes. Reviens ici une fois l’autorisation donnée.';

function remettreBoutonConnexion(libelle) {
  if (authErreur) authErreur.classList.remove('patiente');
  if (authConnexion) authConnexion.disabled = false;
  if (authLibelle) authLibelle.textContent = libelle;
}

// Always from a clean state: an attempt still running becomes stale.
function ouvrirAuthModal(message) {
  authTentative += 1;
  ecrireLigne(authErreur, message || '');
  remettreBoutonConnexion(LIBELLE_CONNEXION);
  if (!authOverlay) return;
  authOverlay.style.display = 'flex';
  window.setTimeout(() => {
    if (authOverlay.style.display === 'flex' && authAnnuler) authAnnuler.focus();
  }, 10);
}

function fermerAuthModal() {
  if (authOverlay) authOverlay.style.display = 'none';
}

function annulerConnexion() {
  authTentative += 1;
  fermerAuthModal();
  remettreBoutonConnexion(LIBELLE_CONNEXION);
}

// The save of the default adventure, read without opening it: a save found
// replaces the model, none leaves it as it was.
async function reprendreSauvegardeParDefaut() {
  const save = typeof readServerSave === 'function' ? await readServerSave() : null;
  if (!save) return;
  progressFromJSON(save);
  await storageSet(STORAGE_KEY, JSON.stringify(buildSavePayload()));
}

async function connecterAvecDiscord() {
  authTentative += 1;
  const tentative = authTentative;
  const perimee = () => tentative !== authTentative;
  if (authConnexion) authConnexion.disabled = true;
  if (authLibelle) authLibelle.textContent = 'Validation dans ton navigateur…';
  ecrireLigne(authErreur, TEXTE_ATTENTE_NAVIGATEUR);
  if (authErreur) authErreur.classList.add('patiente');
  try {
    await invoke('connexion', {});
    if (perimee()) return;
    if (authErreur) authErreur.classList.remove('patiente');
    const reponse = await invoke('moi', {});
    if (perimee()) return;
    if (!reponse || !reponse.dresseur || typeof reponse.dresseur !== 'object') {
      throw new Error('Réponse du serveur illisible.');
    }
    appliquerDresseur(reponse.dresseur);
    await reprendreSauvegardeParDefaut();
    redessinerCollection();
    if (typeof updateHome === 'function') updateHome();
  } catch (e) {
    if (perimee()) return;
    ecrireLigne(authErreur, messageErreur(e) || 'Connexion impossible.');
    remettreBoutonConnexion('Réessayer avec Discord');
  }
}

// ===================== Menu du compte =====================

function compteMenuOuvert() {
  return Boolean(comptePanneau && comptePanneau.classList.contains('ouvert'));
}

function ouvrirCompteMenu() {
  if (!comptePanneau) return;
  comptePanneau.classList.add('ouvert');
  if (playerBadge) playerBadge.setAttribute('aria-expanded', 'true');
}

function fermerCompteMenu() {
  if (comptePanneau) comptePanneau.classList.remove('ouvert');
  if (playerBadge) playerBadge.setAttribute('aria-expanded', 'false');
}

// Wiring of the sign-in window, the header place and the account menu.
(() => {
  if (authConnexion) authConnexion.addEventListener('click', connecterAvecDiscord);
  if (authAnnuler) authAnnuler.addEventListener('click', annulerConnexion);
  if (btnConnexion) btnConnexion.addEventListener('click', () => ouvrirAuthModal());

  if (playerBadge) {
    playerBadge.addEventListener('click', () => (compteMenuOuvert() ? fermerCompteMenu() : ouvrirCompteMenu()));
  }
  // In the capture phase, so that a click another handler stops still closes the panel.
  document.addEventListener('click', (e) => {
    if (compteMenuOuvert() && compteMenu && !compteMenu.contains(e.target)) fermerCompteMenu();
  }, true);
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && compteMenuOuvert()) fermerCompteMenu();
  });
  if (comptePanneau) {
    // Every item closes the panel once its own action ran, but those whose label carries their result.
    comptePanneau.addEventListener('click', (e) => {
      const item = e.target instanceof Element ? e.target.closest('.compte-item') : null;
      if (!item || item === majBtn || item === themeBtn) return;
      fermerCompteMenu();
    });
  }
  const allerA = (page) => () => typeof showPage === 'function' && showPage(page);
  if (menuDresseurs) menuDresseurs.addEventListener('click', allerA('dresseurs'));
  if (menuParametres) menuParametres.addEventListener('click', allerA('parametres'));
  if (quitter) {
    quitter.addEventListener('click', (e) => {
      e.stopPropagation();
      fermerCompteMenu();
      seDeconnecter();
    });
  }
})();
