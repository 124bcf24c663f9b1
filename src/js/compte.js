// The account, in five parts:
//   1. session — the page's access to the core, the three session states, the
//      sign-in window and the account menu. The token never reaches the page:
//      it only learns whether a session is held, and who;
//   2. aventures — the trainer's adventures: the window, the Profile page's
//      section and the home banner;
//   3. dresseurs — the trainers' leaderboard, search and visits, the picker of
//      the comparison;
//   4. journal — the capture journal (in the trainers' closure, whose small
//      helpers it shares);
//   5. identité — the pseudo shown to other trainers.
// Offre : invoke, avatarDiscord, poserAvatar, dateDe, jourLisible, dateLisible, ecrireLigne,
//   ecrirePseudo, appliquerDresseur, ouvrirSession, exigeCompte, perdreSession, redessinerCollection,
//   seDeconnecter, ouvrirAuthModal, fermerAuthModal, fermerCompteMenu, readServerProfiles, demarrerProfils,
//   majBoutonProfil, majAccueilAventure, pastilleMode, enregistrerNiveauProfil, ouvrirProfilModal,
//   fermerProfilModal, chargerProfil, confirmerSuppression, confirmerVidage, chargerDresseurs, visiterDresseur,
//   voirPokedexDe, comparerAvec, ouvrirComparerModal, lancerComparaison, chargerJournal, chargerDernieresCaptures,
//   lireHistorique, nomJournal, libelleDex, dessinerIdentite, changerMonPseudo, SESSION_CONNECTE,
//   SESSION_SANS_COMPTE, SESSION_HORS_LIGNE, TEXTE_SESSION_EXPIREE, dresseurCourant,
//   sessionOuverte, authTentative, profilCourant, profilsConnus
// Utilise : GAMES, MODES_DEX, infoMode (donnees) · the element registry, the collection model,
//   playerName, PSEUDO_LONGUEUR_GARDEE, AVENTURE_NOM_MAX, texteCoupe, nomAventureCoupe, sansAttendre, nomAffiche, depuisQuand, listeDe,
//   creerElement, estTab, fenetreModale, focusPerdu, focaliserContenu, redessinerSousLeFocus, canalDuCoeur, pluriel, texteDe, poserTexte, appelerSiPresent, pendantAttente, direEtat, enChiffres, messageErreur, sessionRefusee (noyau) · iconeHtml,
//   boutonIcone (icones) · demanderConfirmation, demanderSaisie, prevenir, prevenirErreur (confirmer) · readServerSave,
//   writeServerSave, ouvrirProfil, aventureAOuvrir, sauvegardeLue, dresseurConnu, profilOuvert,
//   changementsNonEnvoyes, envoyerAvantDeconnexion, ecrireCopieLocale (serveur) · niveauFormes (formes) · showPage, updateHome, avancementDuJeu, etiquetteAvancement,
//   remplirJaquette (accueil) · updateProgress (dex) · renderList, openPreview, updatePlayerBadge (grille) ·
//   peutEtrePremierLancement (depart) · the shell's core

// ===================== État du compte =====================

const SESSION_CONNECTE = 'connecte';
const SESSION_SANS_COMPTE = 'sans-compte';
const SESSION_HORS_LIGNE = 'hors-ligne';

const TEXTE_SESSION_EXPIREE = 'Ta session a expiré. Reconnecte-toi.';

let dresseurCourant = null;
let sessionOuverte = false;
let authTentative = 0;
let profilCourant = null;
let profilsConnus = [];

// ===================== Session =====================
(() => {
  'use strict';
  const btnConnexion = document.getElementById('btnConnexion');
  const avatar = document.getElementById('avatar');
  const authAnnuler = document.getElementById('authAnnuler');
  const authTitre = document.getElementById('authTitre');
  const menuDresseurs = document.getElementById('menuDresseurs');
  const menuParametres = document.getElementById('menuParametres');
  const quitter = document.getElementById('quitter');
  const majBtn = document.getElementById('majBtn');

  let pseudoTropLongDit = false;
  // The core's words when it would not use the program's folder (another user's): the program stays
  // signed out, says so where the account menu stands, and offers no sign-in, which would be refused.
  let dossierRefuse = '';

  // ---- Accès au cœur ----

  const coeurDuBureau = canalDuCoeur();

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

  // ---- Affichage ----

  const HOTE_IMAGES_DISCORD = 'https://cdn.discordapp.com';

  const POKE_BALL_SVG = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">'
    + '<circle cx="32" cy="32" r="30" fill="#e8e9f0"/>'
    + '<path d="M2 32a30 30 0 0 1 60 0z" fill="#b5211f"/>'
    + '<rect x="2" y="29" width="60" height="6" fill="#1c1e29"/>'
    + '<circle cx="32" cy="32" r="10" fill="#1c1e29"/>'
    + '<circle cx="32" cy="32" r="6" fill="#f6f5f0"/></svg>';
  const AVATAR_SANS_DISCORD = `data:image/svg+xml;utf8,${encodeURIComponent(POKE_BALL_SVG)}`;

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

  // Offline, a Discord picture never loads: the drawn default takes its place
  // rather than a broken-image box.
  function poserAvatar(img, discordId, hash, taille) {
    img.onerror = () => {
      img.onerror = null;
      img.src = AVATAR_SANS_DISCORD;
    };
    img.src = avatarDiscord(discordId, hash, taille);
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

  // A status or error line: shown only while it holds a text, drawn as its kind and said once.
  function ecrireLigne(el, texte, genre = 'erreur') {
    if (!el) return;
    direEtat(el, texte ?? '', genre);
    el.classList.toggle('visible', Boolean(texte));
  }

  // ---- Session ----

  function marquerSansCompte() {
    document.body.classList.toggle('sans-compte', !sessionOuverte);
  }

  // The account menu and the sign-in button share one place in the header.
  function afficherEtatCompte(connecte) {
    if (compteMenu) compteMenu.hidden = !connecte;
    if (btnConnexion) btnConnexion.hidden = Boolean(connecte);
    if (typeof majMarqueLocale === 'function') majMarqueLocale();
  }

  function ecrirePseudo(pseudo) {
    if (playerNameText) playerNameText.textContent = pseudo;
    if (comptePseudo) comptePseudo.textContent = pseudo;
  }

  // A pseudo longer than the service keeps is not one it made: cut, so that the page stays quick and
  // no save carries it back, and told once, with the way out.
  function pseudoRecu(pseudo) {
    const recu = texteDe(pseudo);
    const garde = texteCoupe(recu, PSEUDO_LONGUEUR_GARDEE);
    if (garde !== recu && !pseudoTropLongDit && typeof prevenir === 'function') {
      pseudoTropLongDit = true;
      sansAttendre(prevenir({
        eyebrow: 'Ton identité',
        titre: 'Ton pseudo est trop long',
        note: `Le service a envoyé un pseudo de plus de ${PSEUDO_LONGUEUR_GARDEE} caractères : HatcheryDen n'en montre `
          + 'que le début, et ta progression n\'y touche pas. Choisis-en un autre dans ton profil, avec « ✎ Changer de pseudo ».',
      }), 'Compte :');
    }
    return garde;
  }

  function appliquerDresseur(d) {
    const pseudo = pseudoRecu(d.pseudo);
    dresseurCourant = typeof d.pseudo === 'string' && pseudo !== d.pseudo ? { ...d, pseudo } : d;
    sessionOuverte = true;
    marquerSansCompte();
    playerName = pseudo;
    fermerAuthModal();
    ecrirePseudo(playerName);
    if (avatar) {
      poserAvatar(avatar, d.discordId, d.avatar, 64);
      avatar.alt = `Avatar de ${playerName}`;
    }
    afficherEtatCompte(true);
    if (typeof partiesSynchroniser === 'function') partiesSynchroniser();
    if (typeof chargerDresseurs === 'function') chargerDresseurs();
    // A session lost and signed in again resumes the friends' poll.
    if (typeof lancerSondageAmis === 'function') lancerSondageAmis();
  }

  // The core could not keep the session stored on this computer (its key damaged), or would not
  // use its folder (another user's): it says why once, in its own words for the folder.
  function texteSessionAbandonnee(etat) {
    const dossier = etat && typeof etat.dossierRefuse === 'string' ? etat.dossierRefuse.trim() : '';
    if (dossier) return dossier;
    const raison = etat && typeof etat.sessionAbandonnee === 'string' ? etat.sessionAbandonnee.trim() : '';
    return raison ? `Ta session n'a pas été gardée (${raison}). Reconnecte-toi.` : '';
  }

  // The header's place and the sign-in window say whether a sign-in can work at all.
  function marquerConnexionPossible() {
    const refuse = dossierRefuse !== '';
    if (authConnexion) authConnexion.hidden = refuse;
    if (authOverlay) for (const el of authOverlay.querySelectorAll('.modal-sub')) el.hidden = refuse;
    if (authTitre) authTitre.textContent = refuse ? 'HatcheryDen reste hors connexion' : 'Connecte-toi';
    if (authAnnuler) authAnnuler.textContent = refuse ? 'Compris' : 'Annuler';
    if (btnConnexion) {
      btnConnexion.replaceChildren(creerElement('span', '', refuse ? '🔒' : '👤'), refuse ? ' Hors connexion' : ' Se connecter');
      btnConnexion.firstChild.setAttribute('aria-hidden', 'true');
      btnConnexion.title = refuse ? dossierRefuse : 'Se connecter avec Discord pour retrouver ton dex partout';
    }
  }

  // `etatDemande`: the core's answer to `etat` when the caller asked it already.
  async function ouvrirSession(etatDemande) {
    let etat = null;
    try {
      etat = await (etatDemande ?? coeurDuBureau.invoke('etat', {}));
    } catch {
      etat = null;
    }
    dossierRefuse = etat && typeof etat.dossierRefuse === 'string' ? etat.dossierRefuse.trim() : '';
    marquerConnexionPossible();
    sessionOuverte = Boolean(etat && etat.connecte === true);
    if (!sessionOuverte) {
      ouvrirAuthModal(texteSessionAbandonnee(etat), 'avertissement');
      marquerSansCompte();
      afficherEtatCompte(false);
      return SESSION_SANS_COMPTE;
    }
    marquerSansCompte();
    // Without a local copy (a new computer), the session's pseudo names the changes made until
    // the service answers, however long that takes.
    // A local copy of another trainer's is not shown under this session.
    const pseudo = typeof etat.pseudo === 'string' ? texteCoupe(etat.pseudo.trim(), PSEUDO_LONGUEUR_GARDEE) : '';
    appelerSiPresent('retenirPseudoDeSession', pseudo);
    if (!playerName && pseudo) {
      playerName = pseudo;
      ecrirePseudo(playerName);
    }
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
        poserAvatar(avatar, null);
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
    appelerSiPresent('retenirPseudoDeSession', '');
    if (typeof majBoutonProfil === 'function') majBoutonProfil();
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
        ouvrirAuthModal(TEXTE_SESSION_EXPIREE, 'avertissement');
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
    // What the service does not hold yet is said before, and sent (or kept) before the session ends.
    const enAttente = appelerSiPresent('changementsNonEnvoyes') === true;
    const confirme = await demanderConfirmation({
      eyebrow: 'Ton compte',
      titre: 'Te déconnecter ?',
      note: enAttente
        ? 'Tes derniers changements ne sont pas encore sur ton compte : ils partent avant la déconnexion. '
          + 'S’ils ne peuvent pas partir, cet ordinateur les garde et les enverra à ta prochaine connexion.'
        : "Ta progression reste enregistrée sur ton compte. Tu la retrouveras intacte à la prochaine connexion, sur n'importe quel ordinateur.",
      libelleAction: 'Se déconnecter',
    });
    if (!confirme) return;
    const gardes = typeof envoyerAvantDeconnexion === 'function'
      ? await pendantAttente('Déconnexion : envoi de tes derniers changements…', envoyerAvantDeconnexion()) : false;
    await oublierSessionDuCoeur();
    if (typeof presenceEffacer === 'function') presenceEffacer();
    if (typeof arreterSondages === 'function') arreterSondages();
    // Signed out before the model is emptied: nothing may save the empty model as this trainer's.
    oublierCompte();
    resetAllProgress();
    redessinerCollection();
    if (typeof updateHome === 'function') updateHome();
    afficherEtatCompte(false);
    fermerCompteMenu();
    ouvrirAuthModal(gardes ? TEXTE_CHANGEMENTS_GARDES : undefined, 'avertissement');
  }

  // ---- Fenêtre de connexion ----

  const LIBELLE_CONNEXION = 'Se connecter avec Discord';
  const TEXTE_CHANGEMENTS_GARDES = 'Tes derniers changements n’ont pas pu partir : cet ordinateur les garde, '
    + 'et ils partiront à ta prochaine connexion.';
  const TEXTE_ATTENTE_NAVIGATEUR = 'Discord peut te demander de te connecter d’abord : prends le temps qu’il faut, '
    + 'HatcheryDen attend dix minutes. Reviens ici une fois l’autorisation donnée.';

  let connexionEnCours = false;

  function remettreBoutonConnexion(libelle) {
    if (authErreur) authErreur.classList.remove('patiente');
    occuper(authConnexion, false);
    if (authLibelle) authLibelle.textContent = libelle;
  }

  // Giving up stops the attempt running, whichever gesture closes the window.
  const fenetreConnexion = fenetreModale(authOverlay, {
    boutonFermer: authAnnuler, fermerPar: () => annulerConnexion(),
  });

  // Always from a clean state: an attempt still running becomes stale.
  // Opened before its line is written: the live region goes into the window first, so the line is heard.
  // A refused folder answers every way in (the header's place, a gesture that needs the account) with its reason.
  function ouvrirAuthModal(message, genre = 'info') {
    authTentative += 1;
    remettreBoutonConnexion(LIBELLE_CONNEXION);
    fenetreConnexion.ouvrir();
    ecrireLigne(authErreur, dossierRefuse || message || '', dossierRefuse ? 'avertissement' : genre);
  }

  function fermerAuthModal() {
    fenetreConnexion.fermer();
  }

  function annulerConnexion() {
    // A sign-in given up in the window must not complete later in the browser: the core drops
    // every attempt in flight when told to sign out (nobody is signed in while this window shows).
    if (connexionEnCours && !sessionOuverte) invoke('deconnexion', {}).catch(() => {});
    connexionEnCours = false;
    authTentative += 1;
    fermerAuthModal();
    remettreBoutonConnexion(LIBELLE_CONNEXION);
  }

  // The save of the default adventure, read without opening it: a save found
  // replaces the model, none leaves it as it was. Changes this computer kept for this trainer
  // (a sign-out that could not send them) open their own adventure instead, which sends them.
  async function reprendreSauvegardeParDefaut() {
    if (appelerSiPresent('changementsNonEnvoyes') === true && typeof demarrerProfils === 'function') {
      await demarrerProfils();
      return;
    }
    const save = typeof readServerSave === 'function' ? await readServerSave() : null;
    if (save) {
      progressFromJSON(save);
      // Through the save module: changes another trainer left pending are set aside, not written over.
      await ecrireCopieLocale();
    }
    await appelerSiPresent('rendreMisesDeCote');
  }

  async function connecterAvecDiscord() {
    if (dossierRefuse) return;
    authTentative += 1;
    const tentative = authTentative;
    connexionEnCours = true;
    const perimee = () => tentative !== authTentative;
    occuper(authConnexion);
    if (authLibelle) authLibelle.textContent = 'Validation dans ton navigateur…';
    ecrireLigne(authErreur, TEXTE_ATTENTE_NAVIGATEUR, 'info');
    if (authErreur) authErreur.classList.add('patiente');
    try {
      try {
        await invoke('connexion', {});
      } finally {
        if (!perimee()) connexionEnCours = false;
      }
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

  // ---- Menu du compte ----

  function compteMenuOuvert() {
    return Boolean(comptePanneau && comptePanneau.classList.contains('ouvert'));
  }

  function itemsDuMenu() {
    return comptePanneau ? [...comptePanneau.querySelectorAll('.compte-item')].filter((b) => !b.hidden) : [];
  }

  // A menu button: the focus goes into the panel, on its first item or, from
  // Arrow Up, on its last.
  function ouvrirCompteMenu(dernier = false) {
    if (!comptePanneau) return;
    comptePanneau.classList.add('ouvert');
    if (playerBadge) playerBadge.setAttribute('aria-expanded', 'true');
    const items = itemsDuMenu();
    if (items.length) items[dernier ? items.length - 1 : 0].focus();
  }

  // A focus left inside the closed panel goes back to its button.
  function fermerCompteMenu(rendre = true) {
    const dedans = Boolean(comptePanneau && comptePanneau.contains(document.activeElement));
    if (comptePanneau) comptePanneau.classList.remove('ouvert');
    if (playerBadge) playerBadge.setAttribute('aria-expanded', 'false');
    if (dedans && rendre && playerBadge) playerBadge.focus();
  }

  function toucheDuMenu(e) {
    const items = itemsDuMenu();
    const rang = items.indexOf(document.activeElement);
    const vers = {
      ArrowDown: rang + 1 >= items.length ? 0 : rang + 1,
      ArrowUp: rang <= 0 ? items.length - 1 : rang - 1,
      Home: 0,
      End: items.length - 1,
    }[e.key];
    if (vers !== undefined && items.length) {
      e.preventDefault();
      items[vers].focus();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation();
      fermerCompteMenu();
    } else if (estTab(e)) {
      // From the button, the browser's own Tab goes on past the menu.
      fermerCompteMenu();
    }
  }

  // Wiring of the sign-in window, the header place and the account menu.
  function brancher() {
    if (authConnexion) authConnexion.addEventListener('click', connecterAvecDiscord);
    if (btnConnexion) btnConnexion.addEventListener('click', () => ouvrirAuthModal());

    if (playerBadge) {
      playerBadge.addEventListener('click', () => (compteMenuOuvert() ? fermerCompteMenu() : ouvrirCompteMenu()));
      playerBadge.addEventListener('keydown', (e) => {
        if (e.key !== 'ArrowDown' && e.key !== 'ArrowUp') return;
        e.preventDefault();
        ouvrirCompteMenu(e.key === 'ArrowUp');
      });
    }
    // In the capture phase, so that a click another handler stops still closes the panel.
    document.addEventListener('click', (e) => {
      if (compteMenuOuvert() && compteMenu && !compteMenu.contains(e.target)) fermerCompteMenu();
    }, true);
    document.addEventListener('keydown', (e) => {
      if (e.key === 'Escape' && compteMenuOuvert()) fermerCompteMenu();
    });
    if (comptePanneau) {
      comptePanneau.addEventListener('keydown', toucheDuMenu);
      // Every item closes the panel once its own action ran, but those whose label carries their result;
      // the focus goes to what the action showed.
      comptePanneau.addEventListener('click', (e) => {
        const item = e.target instanceof Element ? e.target.closest('.compte-item') : null;
        if (!item || item === majBtn || item === themeBtn) return;
        fermerCompteMenu(false);
        if (focusPerdu(document.activeElement) && !focaliserContenu(document.querySelector('.page.active'))) {
          if (playerBadge) playerBadge.focus();
        }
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
  }

  Object.assign(window, {
    invoke, avatarDiscord, poserAvatar, dateDe, jourLisible, dateLisible, ecrireLigne, ecrirePseudo,
    appliquerDresseur, ouvrirSession, exigeCompte, perdreSession, redessinerCollection, seDeconnecter,
    ouvrirAuthModal, fermerAuthModal, fermerCompteMenu,
  });
  brancher();
})();

// ===================== Aventures =====================

(() => {
  'use strict';
  const menuAventures = document.getElementById('menuAventures');
  const menuReset = document.getElementById('menuReset');
  const profilOverlay = document.getElementById('profilOverlay');
  const profilListe = document.getElementById('profilListe');
  const profilErreur = document.getElementById('profilErreur');
  const profilNouveauNom = document.getElementById('profilNouveauNom');
  const profilNouveauMode = document.getElementById('profilNouveauMode');
  const profilCreer = document.getElementById('profilCreer');
  const profilFermer = document.getElementById('profilFermer');
  const profilAventures = document.getElementById('profilAventures');
  const profilPageNom = document.getElementById('profilPageNom');
  const profilPageMode = document.getElementById('profilPageMode');
  const profilPageCreer = document.getElementById('profilPageCreer');
  const profilPageErreur = document.getElementById('profilPageErreur');

  const NIVEAU_PAR_DEFAUT = 3;

  // ---- Helpers of this section ----

  const nombre = (v) => (Number.isFinite(Number(v)) && v !== null && v !== undefined ? Number(v) : 0);
  const estOuverte = (p) => Boolean(profilCourant) && profilCourant.id === p.id;
  const estPublique = (p) => p.public === true;
  const estVide = (p) => nombre(p.captures) === 0 && nombre(p.shiny) === 0;

  // The list is the authority: the open adventure follows a rename or a change of flag.
  function rafraichirProfilCourant(liste) {
    if (!profilCourant) return;
    const frais = listeDe(liste).find((p) => p.id === profilCourant.id);
    if (frais) profilCourant = frais;
  }

  // ---- Names: the service's cleaning, mirrored ----

  function nettoyerNom(texte) {
    const garde = String(texte ?? '').normalize('NFC').replace(/[^\p{L}\p{Nd}\s_-]/gu, '').trim().replace(/\s+/g, ' ');
    return [...garde].slice(0, AVENTURE_NOM_MAX).join('').replace(/^[-_ ]+|[-_ ]+$/g, '');
  }

  function regleNom(texte) {
    const propre = nettoyerNom(String(texte ?? '').trim());
    if ([...propre].length < 2) return 'Deux caractères au minimum, une fois nettoyé.';
    if (!/^[\p{L}\p{Nd}]/u.test(propre) || !/[\p{L}\p{Nd}]$/u.test(propre)) {
      return 'Lettres, chiffres, espace, tiret et souligné seulement.';
    }
    return null;
  }

  function apercuNom(texte) {
    const saisi = String(texte ?? '').trim();
    const propre = nettoyerNom(saisi);
    return propre !== saisi && !regleNom(saisi) ? `Sera enregistré sous « ${propre} »` : null;
  }

  // ---- Reading the list and opening ----

  async function readServerProfiles() {
    if (!dresseurCourant) return [];
    try {
      const reponse = await invoke('profils', {});
      profilsConnus = listeDe(reponse && reponse.profils).map((p) => nomAventureCoupe(p));
      return profilsConnus;
    } catch (e) {
      // The last list known stays: it is what the deletion check counts.
      if (!sessionRefusee(e)) console.error('Lecture des aventures :', e);
      return [];
    }
  }

  // The default exists to spare that click: it opens without asking.
  async function demarrerProfils() {
    const liste = await readServerProfiles();
    if (liste.length === 0) return;
    await ouvrirProfil(aventureAOuvrir(liste), { parLeProgramme: true });
    await appelerSiPresent('rendreMisesDeCote');
    if (typeof peutEtrePremierLancement === 'function') peutEtrePremierLancement();
  }

  // After the open adventure was deleted: its default (else its first) one
  // opens. Should that fail, nothing stays open under the deleted id, and
  // nothing is written before a read succeeds.
  async function ouvrirApresSuppression(liste, supprimee) {
    const suivante = aventureAOuvrir(listeDe(liste).filter((p) => p.id !== supprimee.id));
    if (suivante) await ouvrirProfil(suivante);
    if (profilCourant && profilCourant.id === supprimee.id) {
      profilCourant = null;
      majBoutonProfil();
    }
  }

  // ---- Account line, home banner, mode pill, forms level ----

  function majBoutonProfil() {
    if (compteAventure) {
      compteAventure.hidden = !profilCourant;
      poserTexte(compteAventure, profilCourant
        ? `${profilCourant.nom ?? ''}${estPublique(profilCourant) ? '' : ' · privée'}` : '');
    }
    majAccueilAventure();
  }

  function pastilleMode(cle) {
    const connue = Object.hasOwn(MODES_DEX, cle ?? '') ? cle : 'capture';
    const info = infoMode(connue);
    const pastille = creerElement('span', `mode-pastille mode-${connue}`, `${info.icone} ${info.court}`);
    pastille.title = `${info.titre} — ${info.aide}`;
    return pastille;
  }

  function majAccueilAventure() {
    if (!accueilAventure) return;
    const p = profilCourant;
    accueilAventure.hidden = !p;
    if (!p) {
      accueilAventure.replaceChildren();
      return;
    }
    const gauche = creerElement('span', 'accueil-aventure-titre');
    const pastille = pastilleMode(p.mode);
    pastille.classList.add('accueil-aventure-mode');
    gauche.append(creerElement('span', 'accueil-aventure-nom', `🎒 ${p.nom ?? ''}`), pastille);
    if (!estPublique(p)) gauche.append(creerElement('span', 'av-etiquette privee', 'privée'));
    const depuis = depuisQuand(p.cree_le);
    const chiffres = `${depuis ? `commencée ${depuis}  ·  ` : ''}⬤ ${enChiffres(nombre(p.captures))}  ✨ ${enChiffres(nombre(p.shiny))}`;
    accueilAventure.replaceChildren(gauche, creerElement('span', 'accueil-aventure-chiffres', chiffres));
    accueilAventure.title = "Changer d'aventure";
  }

  // A display setting: a failure is only logged, the next change sends it again.
  async function enregistrerNiveauProfil(niveau) {
    const p = profilCourant;
    if (!p || (p.niveau_formes ?? NIVEAU_PAR_DEFAUT) === niveau) return;
    p.niveau_formes = niveau;
    try {
      await invoke('modifier_profil', { id: p.id, niveauFormes: niveau });
    } catch (e) {
      if (!sessionRefusee(e)) console.error('Niveau de formes non enregistré :', e);
    }
  }

  // ---- Confirmations, shared by the window and the page ----

  function resumeAventure(p) {
    const info = infoMode(p.mode);
    return [
      { cle: 'capturés', valeur: nombre(p.captures) },
      { cle: 'en chromatique', valeur: nombre(p.shiny) },
      { cle: info.court, valeur: info.icone },
    ];
  }

  async function confirmerSuppression(p) {
    if (profilsConnus.length <= 1) {
      prevenirErreur("C'est ta seule aventure",
        'Il en faut au moins une pour enregistrer ta progression. Renomme-la ou réinitialise-la plutôt que de la supprimer.');
      return false;
    }
    return demanderConfirmation({
      danger: true,
      eyebrow: 'Suppression définitive',
      titre: `Supprimer « ${p.nom ?? ''} » ?`,
      resume: resumeAventure(p),
      pertes: ['Son Pokédex, tous jeux confondus', 'Son journal de captures', 'Ses chasses chromatiques en cours'],
      note: estVide(p)
        ? 'Cette aventure est vide : il n\'y a rien à perdre, mais la suppression reste définitive.'
        : 'Rien de tout cela ne peut être récupéré, ni par toi ni par nous.',
      motAEcrire: p.nom ?? '',
      libelleAction: 'Supprimer définitivement',
    });
  }

  function confirmerVidage(p) {
    const vide = estVide(p);
    return demanderConfirmation({
      danger: true,
      eyebrow: 'Réinitialisation',
      titre: `Vider le Pokédex de « ${p.nom ?? ''} » ?`,
      resume: resumeAventure(p),
      pertes: ['Toutes les cases cochées, tous jeux confondus'],
      note: vide
        ? "Ce Pokédex est déjà vide : l'opération ne changera rien."
        : 'Le journal des captures et l’aventure elle-même sont conservés ; tes autres aventures ne sont pas touchées. Les cases, elles, ne reviennent pas.',
      motAEcrire: vide ? undefined : p.nom ?? '',
      libelleAction: 'Vider le Pokédex',
    });
  }

  // The new name, or null when nothing is to be sent.
  async function demanderNouveauNom(p) {
    const nom = await demanderSaisie({
      eyebrow: 'Renommer',
      titre: `Nouveau nom pour « ${p.nom ?? ''} »`,
      libelleChamp: 'De deux à quarante caractères : lettres, chiffres, espace, tiret, souligné',
      valeur: p.nom ?? '',
      maxlength: AVENTURE_NOM_MAX,
      note: 'Le nom ne sert qu’à t’y retrouver : le Pokédex, le journal et le mode de l’aventure ne bougent pas.',
      valider: regleNom,
      apercu: apercuNom,
      libelleAction: 'Renommer',
    });
    return nom === null || nom === p.nom ? null : nom;
  }

  // The service cleans the name: it is sent as typed, trimmed.
  async function renommer(p) {
    const nom = await demanderNouveauNom(p);
    if (nom === null) return false;
    await invoke('modifier_profil', { id: p.id, nom });
    return undefined;
  }

  const rendreParDefaut = (p) => invoke('modifier_profil', { id: p.id, parDefaut: true });
  const basculerPublique = (p) => invoke('modifier_profil', { id: p.id, public: !estPublique(p) });

  // ---- Reset ----

  // Only the open adventure changes, and it is written at once; the service keeps the journal.
  async function viderAventureOuverte() {
    if (!(await sauvegardeLue())) {
      prevenirErreur('Réinitialisation impossible',
        'Le Pokédex de cette aventure n’a pas pu être lu sur le serveur : rien n’a été vidé. Réessaie dans un instant.');
      return false;
    }
    resetAllProgress();
    redessinerCollection();
    await writeServerSave();
    return true;
  }

  async function reinitialiserDepuisPanneau() {
    fermerCompteMenu();
    if (!profilCourant) {
      prevenirErreur('Aucune aventure ouverte', 'Ouvre-en une depuis « Mes aventures » avant de la réinitialiser.');
      return;
    }
    if (!(await confirmerVidage(profilCourant))) return;
    await viderAventureOuverte();
  }

  // A save always starts from the dex shown: the adventure is opened first,
  // and nothing is emptied when it could not be.
  async function reinitialiser(p) {
    if (!(await confirmerVidage(p))) return false;
    if (!estOuverte(p)) await ouvrirProfil(p);
    if (!estOuverte(p)) return false;
    if (!(await viderAventureOuverte())) return false;
    // The write brought its new counts back: the list need not be read again.
    return profilsConnus;
  }

  // ---- The adventure window ----

  const fenetreProfils = fenetreModale(profilOverlay, { boutonFermer: profilFermer });

  function ouvrirProfilModal() {
    if (!profilOverlay) return;
    ecrireLigne(profilErreur, '');
    if (profilNouveauNom) profilNouveauNom.value = '';
    dessinerListeProfils();
    fenetreProfils.ouvrir();
  }

  function fermerProfilModal() {
    fenetreProfils.fermer();
  }

  // Every adventure gesture: its failure in the line of where it happened,
  // then the open adventure and the view from a fresh list (the action's own,
  // when it read one). An action that answers false did nothing.
  async function executerAction(ligne, action, redessiner) {
    ecrireLigne(ligne, '');
    try {
      const resultat = await action();
      if (resultat === false) return;
      const liste = Array.isArray(resultat) ? resultat : await readServerProfiles();
      rafraichirProfilCourant(liste);
      majBoutonProfil();
      await redessiner();
    } catch (e) {
      if (!sessionRefusee(e)) ecrireLigne(ligne, messageErreur(e));
    }
  }

  const actionFenetre = (action) => executerAction(profilErreur, action, dessinerListeProfils);

  async function supprimer(p) {
    if (!(await confirmerSuppression(p))) return false;
    await invoke('supprimer_profil', { id: p.id });
    const liste = await readServerProfiles();
    if (estOuverte(p)) await ouvrirApresSuppression(liste, p);
    return liste;
  }

  function petitBouton(classe, contenu, titre, quand) {
    const bouton = creerElement('button', classe ? `profil-action ${classe}` : 'profil-action');
    bouton.type = 'button';
    bouton.title = titre;
    bouton.setAttribute('aria-label', titre);
    if (contenu.icone) bouton.innerHTML = iconeHtml(contenu.icone, 15);
    else bouton.textContent = contenu.texte;
    bouton.addEventListener('click', (e) => {
      e.stopPropagation();
      if (quand) quand();
    });
    return bouton;
  }

  function ligneProfil(p) {
    const ouverte = estOuverte(p);
    const ligne = creerElement('div', `profil-ligne${ouverte ? ' courante' : ''}`);
    const ouvrir = creerElement('button', 'profil-ouvrir');
    ouvrir.type = 'button';
    ouvrir.title = ouverte ? 'Aventure déjà ouverte' : 'Ouvrir cette aventure';
    const nom = creerElement('span', 'profil-nom', p.nom ?? '');
    nom.append(' ', pastilleMode(p.mode));
    if (ouverte) nom.append(creerElement('span', 'ici', '  — ouverte'));
    const chiffres = `⬤ ${enChiffres(nombre(p.captures))} · ✨ ${enChiffres(nombre(p.shiny))}`
      + `${p.par_defaut === true ? ' · ouverte au lancement' : ''}${estPublique(p) ? '' : ' · privée'}`;
    ouvrir.append(nom, creerElement('span', 'profil-chiffres', chiffres));
    ouvrir.addEventListener('click', () => {
      if (!estOuverte(p)) ouvrirProfil(p);
    });

    const etoile = p.par_defaut === true
      ? petitBouton('active', { texte: '★' }, "C'est l'aventure ouverte au lancement", null)
      : petitBouton('', { texte: '☆' }, 'Ouvrir celle-ci au lancement', () => actionFenetre(() => rendreParDefaut(p)));
    const oeil = estPublique(p)
      ? petitBouton('active', { icone: 'oeil' }, 'Visible par les autres dresseurs — cliquer pour la rendre privée',
        () => actionFenetre(() => basculerPublique(p)))
      : petitBouton('', { icone: 'cadenas' }, 'Privée — cliquer pour la partager', () => actionFenetre(() => basculerPublique(p)));
    const crayon = petitBouton('', { icone: 'crayon' }, 'Renommer', () => actionFenetre(() => renommer(p)));
    const corbeille = petitBouton('danger', { icone: 'corbeille' }, 'Supprimer cette aventure',
      () => actionFenetre(() => supprimer(p)));
    ligne.append(ouvrir, etoile, oeil, crayon, corbeille);
    return ligne;
  }

  function dessinerListeProfils() {
    if (profilListe) profilListe.replaceChildren(...profilsConnus.map(ligneProfil));
  }

  async function creerDepuisFenetre() {
    if (!exigeCompte('créer une aventure')) return;
    const nom = profilNouveauNom ? profilNouveauNom.value.trim() : '';
    const probleme = regleNom(nom);
    if (probleme) {
      ecrireLigne(profilErreur, probleme);
      if (profilNouveauNom) profilNouveauNom.focus();
      return;
    }
    await actionFenetre(async () => {
      const { liste, creee } = await creerEtLister(nom, profilNouveauMode ? profilNouveauMode.value : 'capture', profilNouveauNom);
      if (creee) await ouvrirProfil(creee);
      ouvrirProfilModal();
      return liste;
    });
  }

  // A new adventure is entered at once and starts empty.
  async function creerEtLister(nom, mode, champ) {
    const reponse = await invoke('creer_profil', { nom, mode });
    if (champ) champ.value = '';
    const liste = await readServerProfiles();
    const renvoyee = reponse && reponse.profil && typeof reponse.profil === 'object' ? nomAventureCoupe(reponse.profil) : null;
    const listee = renvoyee ? liste.find((p) => p.id === renvoyee.id) : null;
    return { liste, listee: listee ?? null, creee: listee ?? renvoyee };
  }

  // ---- The Profile page ----

  async function chargerProfil(dejaAJour) {
    ecrireLigne(profilPageErreur, '');
    const liste = dejaAJour ? profilsConnus : await readServerProfiles();
    rafraichirProfilCourant(liste);
    if (typeof dessinerIdentite === 'function') dessinerIdentite();
    dessinerCartes();
    if (typeof chargerJournal === 'function') chargerJournal(false);
    if (typeof chargerRetrospective === 'function') chargerRetrospective();
  }

  // The page follows the fresh list, so that the account panel follows a rename or a change of flag.
  const actionPage = (action) => executerAction(profilPageErreur, action, () => chargerProfil(true));

  function boutonCarte(texte, titre, quand, options = {}) {
    const bouton = creerElement('button', `toggle-btn${options.danger ? ' danger' : ''}`, texte);
    bouton.type = 'button';
    bouton.title = titre;
    if (options.icone) boutonIcone(bouton, options.icone, texte);
    bouton.addEventListener('click', quand);
    return bouton;
  }

  function carnet(p) {
    const notes = texteDe(p.notes);
    const bloc = creerElement('details', 'av-carnet');
    bloc.open = notes.trim() !== '';
    const resume = creerElement('summary', '', bloc.open ? '📓 Carnet de bord' : '📓 Ouvrir un carnet');
    const champ = creerElement('textarea', 'av-carnet-champ');
    champ.rows = 4;
    champ.maxLength = 8000;
    champ.placeholder = 'Ta règle de Nuzlocke, tes surnoms, où tu en es…';
    champ.setAttribute('aria-label', `Carnet de bord de ${p.nom ?? ''}`);
    champ.value = notes;
    const etat = creerElement('span', 'av-carnet-etat');
    // Saved when the area loses the focus, never per key.
    champ.addEventListener('blur', async () => {
      const texte = champ.value;
      if (texte === texteDe(p.notes)) return;
      direEtat(etat, 'Enregistrement…');
      try {
        await invoke('modifier_profil', { id: p.id, notes: texte });
      } catch (e) {
        direEtat(etat, sessionRefusee(e) ? '' : messageErreur(e), 'erreur');
        return;
      }
      const gardees = texte.trim() === '' ? '' : texte;
      p.notes = gardees;
      if (profilCourant && profilCourant.id === p.id) profilCourant.notes = gardees;
      direEtat(etat, gardees === '' ? 'Carnet vidé.' : 'Enregistré.', 'succes');
      resume.textContent = gardees === '' ? '📓 Ouvrir un carnet' : '📓 Carnet de bord';
    });
    bloc.append(resume, champ, etat);
    return bloc;
  }

  function carteAventure(p) {
    const ouverte = estOuverte(p);
    const carte = creerElement('article', `av-carte${ouverte ? ' courante' : ''}`);
    const tete = creerElement('div', 'av-tete');
    const titre = creerElement('div', 'av-titre');
    titre.append(creerElement('span', 'av-nom', p.nom ?? ''), pastilleMode(p.mode));
    if (p.par_defaut === true) titre.append(creerElement('span', 'av-etiquette defaut', '★ au lancement'));
    titre.append(estPublique(p)
      ? creerElement('span', 'av-etiquette publique', '👁 publique')
      : creerElement('span', 'av-etiquette privee', '🔒 privée'));
    if (ouverte) titre.append(creerElement('span', 'av-etiquette ouverte', 'ouverte'));
    const chiffres = creerElement('div', 'av-chiffres');
    chiffres.append(creerElement('strong', '', enChiffres(nombre(p.captures))), ' ⬤  ',
      creerElement('strong', '', enChiffres(nombre(p.shiny))), ' ✨');
    tete.append(titre, chiffres);

    let dates = `Commencée le ${dateLisible(p.cree_le)}`;
    if (p.maj_le) dates += `  ·  dernière capture ${depuisQuand(p.maj_le)}`;

    const actions = creerElement('div', 'av-actions');
    if (!ouverte) {
      actions.append(boutonCarte('Ouvrir', 'Travailler sur cette aventure', async () => {
        await ouvrirProfil(p);
        await chargerProfil(true);
      }));
    }
    if (p.par_defaut !== true) {
      actions.append(boutonCarte('★ Par défaut', 'Ouvrir celle-ci au lancement', () => actionPage(() => rendreParDefaut(p))));
    }
    actions.append(estPublique(p)
      ? boutonCarte('Rendre privée', "Elle n'apparaîtra plus au classement ni chez les autres",
        () => actionPage(() => basculerPublique(p)), { icone: 'cadenas' })
      : boutonCarte('Rendre publique', 'Elle apparaîtra au classement et sera consultable',
        () => actionPage(() => basculerPublique(p)), { icone: 'oeil' }));
    actions.append(
      boutonCarte('Renommer', 'Changer le nom de cette aventure', () => actionPage(() => renommer(p))),
      boutonCarte('♻️ Réinitialiser', 'Vider son Pokédex, sans toucher aux autres aventures', () => actionPage(() => reinitialiser(p))),
      boutonCarte('🗑 Supprimer', 'Effacer cette aventure et son Pokédex', () => actionPage(() => supprimer(p)), { danger: true }),
    );
    carte.append(tete, creerElement('p', 'av-dates', dates), actions, carnet(p));
    return carte;
  }

  // Drawn again when the page's data comes in or an action ends, maybe under the focus.
  function dessinerCartes() {
    if (!profilAventures) return;
    redessinerSousLeFocus(profilAventures, () => profilAventures.replaceChildren(...(profilsConnus.length === 0
      ? [creerElement('p', 'state-msg', 'Aucune aventure.')] : profilsConnus.map(carteAventure))));
  }

  // The service judges the name; only an empty one is refused here.
  async function creerDepuisPage() {
    if (!exigeCompte('créer une aventure')) return;
    const nom = profilPageNom ? profilPageNom.value.trim() : '';
    ecrireLigne(profilPageErreur, '');
    if (nom === '') {
      ecrireLigne(profilPageErreur, 'Donne un nom à ton aventure.');
      if (profilPageNom) profilPageNom.focus();
      return;
    }
    await actionPage(async () => {
      const { liste, listee } = await creerEtLister(nom, profilPageMode ? profilPageMode.value : 'capture', profilPageNom);
      if (listee) await ouvrirProfil(listee);
      return liste;
    });
  }

  // ---- Wiring ----

  const surEntree = (champ, faire) => {
    if (champ) {
      champ.addEventListener('keydown', (e) => {
        if (e.key === 'Enter') {
          e.preventDefault();
          faire();
        }
      });
    }
  };
  if (menuAventures) menuAventures.addEventListener('click', ouvrirProfilModal);
  if (menuReset) menuReset.addEventListener('click', reinitialiserDepuisPanneau);
  if (accueilAventure) {
    accueilAventure.setAttribute('role', 'button');
    accueilAventure.tabIndex = 0;
    accueilAventure.addEventListener('click', ouvrirProfilModal);
    surEntree(accueilAventure, ouvrirProfilModal);
  }
  if (profilCreer) profilCreer.addEventListener('click', creerDepuisFenetre);
  surEntree(profilNouveauNom, creerDepuisFenetre);
  if (profilPageCreer) profilPageCreer.addEventListener('click', creerDepuisPage);
  surEntree(profilPageNom, creerDepuisPage);

  // The account module's own entry point replaces the save module's.
  Object.assign(window, {
    readServerProfiles, demarrerProfils, majBoutonProfil, majAccueilAventure, pastilleMode, enregistrerNiveauProfil,
    ouvrirProfilModal, fermerProfilModal, chargerProfil, confirmerSuppression, confirmerVidage,
  });
})();

// ===================== Dresseurs =====================
// The trainers' leaderboard and search, a trainer's visit with their public
// adventures and dexes, and the picker of the comparison; then the capture
// journal. One scope for both, which share their small helpers.

(() => {
  'use strict';
  const listeEl = document.getElementById('listeDresseurs');
  const visiteEl = document.getElementById('dresseurVisite');
  const rechercheEl = document.getElementById('dresseurQ');
  const retourEl = document.getElementById('dresseurRetour');
  const modeEl = document.getElementById('dresseurMode');
  const choixOverlay = document.getElementById('comparerOverlay');
  const choixQ = document.getElementById('comparerQ');
  const choixListe = document.getElementById('comparerListe');
  const choixErreur = document.getElementById('comparerErreur');
  const choixFermer = document.getElementById('comparerFermer');

  const ATTENTE_SAISIE = 300;
  const RECHERCHE_MIN = 2;
  const MEDAILLES = ['🥇', '🥈', '🥉'];
  // A score counted under other rules says so on its row.
  const BASE_DU_MODE = { vu: 'Vus', living: 'Living dex' };
  const BASE_DES_FORMES = { 1: 'Formes 1', 2: 'Formes 2', 4: 'Formes 4' };

  // One counter for everything the page draws in turn (list, visit, dexes):
  // an answer for a view the user has left draws nothing.
  let vue = 0;
  let listeEnVol = 0; // the draw number of the list on its way, 0 when none
  let recu = null; // the list last received: {lignes, recherche}
  let minuteur = null;
  let visiteEnCours = null;
  let vueChoix = 0;
  let minuteurChoix = null;

  const noeud = creerElement;

  function bouton(classe, texte, titre) {
    const el = noeud('button', classe, texte);
    el.type = 'button';
    if (titre) el.title = titre;
    return el;
  }

  function statut(texte) {
    return noeud('p', 'state-msg', texte);
  }

  function nombre(v) {
    return typeof v === 'number' && Number.isFinite(v) ? v : 0;
  }

  function objets(liste) {
    return Array.isArray(liste) ? liste.filter((x) => x && typeof x === 'object') : [];
  }

  // The rows of `dresseurs`, each adventure name shown cut.
  function dresseursRecus(reponse) {
    return objets(reponse && reponse.dresseurs).map((l) => nomAventureCoupe(l, 'profil'));
  }

  // The adventure a `dex_de` reply describes, its name shown cut; null when it names none.
  function profilDecrit(reponse) {
    return reponse && reponse.profil && typeof reponse.profil === 'object' ? nomAventureCoupe(reponse.profil) : null;
  }

  function rechercheDe(texte) {
    const t = String(texte ?? '').trim();
    return t.length >= RECHERCHE_MIN ? t : null;
  }

  function estMoi(pseudo) {
    const moi = dresseurConnu();
    return Boolean(moi && moi.pseudo && String(pseudo).toLowerCase() === String(moi.pseudo).toLowerCase());
  }

  function signaler(titre, note) {
    if (typeof prevenirErreur === 'function') prevenirErreur(titre, note);
  }

  // The styled menu wraps the hidden select: the wrapper is what shows.
  function montrerControles(oui) {
    if (rechercheEl) rechercheEl.hidden = !oui;
    if (modeEl) (modeEl.closest('.select-wrap') || modeEl).hidden = !oui;
  }

  function montrerListe(enRecherche) {
    if (listeEl) listeEl.hidden = false;
    if (visiteEl) visiteEl.hidden = true;
    if (retourEl) retourEl.hidden = !enRecherche;
    montrerControles(true);
  }

  function montrerVisite() {
    if (listeEl) listeEl.hidden = true;
    if (visiteEl) visiteEl.hidden = false;
    if (retourEl) retourEl.hidden = false;
    montrerControles(false);
  }

  function visiteAffichee() {
    return Boolean(visiteEl && !visiteEl.hidden);
  }

  // ---- Leaderboard and search ----

  async function chargerDresseurs(recherche) {
    if (!listeEl) return;
    const demandee = recherche === undefined ? rechercheDe(rechercheEl ? rechercheEl.value : '') : rechercheDe(recherche);
    window.clearTimeout(minuteur);
    vue += 1;
    const tirage = vue;
    const texteAuDepart = rechercheEl ? rechercheEl.value : '';
    montrerListe(demandee !== null);
    listeEl.replaceChildren(statut('Chargement…'));
    listeEnVol = tirage;
    let reponse;
    try {
      reponse = await invoke('dresseurs', { recherche: demandee });
    } catch (e) {
      if (sessionRefusee(e) || tirage !== vue) return;
      listeEnVol = 0;
      recu = null;
      listeEl.replaceChildren(statut('Liste indisponible pour le moment.'));
      return;
    }
    if (tirage !== vue) return;
    listeEnVol = 0;
    // Typed since the question left: the next search is on its way.
    if (rechercheEl && rechercheEl.value !== texteAuDepart) return;
    recu = { lignes: dresseursRecus(reponse), recherche: demandee };
    dessinerListe();
  }

  function dessinerListe() {
    const { lignes, recherche } = recu;
    const mode = modeEl ? modeEl.value : 'tous';
    const gardees = mode === 'tous' ? lignes : lignes.filter((l) => (l.mode || 'capture') === mode);
    if (lignes.length === 0) {
      listeEl.replaceChildren(statut(recherche !== null ? 'Aucun dresseur ne porte ce nom.' : "Personne d'autre pour l'instant."));
      return;
    }
    if (gardees.length === 0) {
      listeEl.replaceChildren(statut('Personne ne mène ce type d’aventure pour l’instant.'));
      return;
    }
    // The scale of the list shown, so that the first of a small mode gets a full bar.
    const echelle = Math.max(0, ...gardees.map((l) => nombre(l.captures)));
    const cartes = gardees.map((l, i) => carteDresseur(l, recherche !== null ? null : i + 1, echelle));
    const cachees = lignes.length - gardees.length;
    if (cachees > 0) {
      cartes.push(noeud('p', 'dr-note',
        `${cachees} ${pluriel(cachees, 'dresseur mène', 'dresseurs mènent')} un autre type d’aventure, et n’apparaissent pas ici.`));
    }
    listeEl.replaceChildren(...cartes);
  }

  function aDesTotaux(l) {
    return l.captures !== undefined && l.captures !== null;
  }

  function basesDuScore(l) {
    const bases = [];
    if (Object.hasOwn(BASE_DU_MODE, l.mode)) bases.push(BASE_DU_MODE[l.mode]);
    if (Object.hasOwn(BASE_DES_FORMES, l.niveau_formes)) bases.push(BASE_DES_FORMES[l.niveau_formes]);
    return bases;
  }

  function carteDresseur(l, rang, echelle) {
    const pseudo = String(l.pseudo ?? '');
    const carte = noeud('div', 'dr-carte');
    carte.tabIndex = 0;
    carte.setAttribute('role', 'button');
    carte.title = `Voir les aventures de ${pseudo}`;
    carte.dataset.pseudo = pseudo;
    if (rang !== null && rang <= 3) carte.classList.add('podium', `podium-${rang}`);
    const moi = estMoi(pseudo);
    if (moi) carte.classList.add('moi');

    const rangEl = noeud('span', 'dr-rang', rang === null ? '·' : rang <= 3 ? MEDAILLES[rang - 1] : String(rang));
    const avatar = noeud('img', 'dr-avatar');
    avatar.loading = 'lazy';
    avatar.alt = '';
    poserAvatar(avatar, l.discord_id, l.avatar, 64);

    const infos = noeud('div', 'dr-infos');
    const nom = noeud('span', 'dr-nom', pseudo);
    if (moi) nom.append(noeud('span', 'dr-puce', 'toi'));
    infos.append(nom);
    if (l.discord_nom) infos.append(noeud('span', 'dr-discord', String(l.discord_nom)));
    const totaux = aDesTotaux(l);
    let libelle = 'Aucune aventure publique';
    if (l.profil) libelle = String(l.profil);
    else if (!totaux) libelle = 'Dresseur';
    const aventure = noeud('span', 'dr-aventure', libelle);
    for (const base of basesDuScore(l)) aventure.append(noeud('span', 'dr-base', base));
    if ((l.mode || 'capture') !== 'capture') {
      aventure.title = 'Cette aventure ne compte pas comme un Pokédex de capture : son score ne se compare pas directement aux autres.';
    }
    infos.append(aventure);
    if (totaux && echelle > 0) {
      const barre = noeud('div', 'dr-barre');
      const plein = noeud('i');
      plein.style.width = `${Math.max(2, (100 * nombre(l.captures)) / echelle)}%`;
      barre.append(plein);
      infos.append(barre);
    }

    const scores = noeud('div', 'dr-scores');
    if (totaux) {
      const captures = nombre(l.captures);
      const shiny = nombre(l.shiny);
      const normal = noeud('span', 'dr-score');
      normal.title = `${enChiffres(captures)} espèces distinctes, tous Pokédex confondus`;
      normal.append(noeud('b', '', enChiffres(captures)), ' ⬤');
      const chroma = noeud('span', 'dr-score chroma');
      chroma.title = `${enChiffres(shiny)} espèces en chromatique`;
      chroma.append(noeud('b', '', enChiffres(shiny)), ' ✨');
      scores.append(normal, chroma);
    }
    carte.append(rangEl, avatar, infos, scores, noeud('span', 'dr-fleche', '›'));
    return carte;
  }

  // ---- A trainer's visit ----

  async function visiterDresseur(pseudo) {
    if (!visiteEl) return;
    window.clearTimeout(minuteur);
    vue += 1;
    const tirage = vue;
    montrerVisite();
    visiteEl.replaceChildren(statut('Chargement…'));
    let reponse;
    try {
      reponse = await invoke('profils_de', { pseudo });
    } catch (e) {
      if (sessionRefusee(e) || tirage !== vue) return;
      visiteEl.replaceChildren(statut('Ce dresseur est introuvable.'));
      return;
    }
    if (tirage !== vue) return;
    dessinerVisite(pseudo, reponse && typeof reponse === 'object' ? reponse : {});
  }

  function dessinerVisite(pseudoDemande, reponse) {
    const d = reponse.dresseur && typeof reponse.dresseur === 'object' ? reponse.dresseur : {};
    const pseudo = String(d.pseudo || pseudoDemande);
    const profils = objets(reponse.profils).map((p) => nomAventureCoupe(p));
    const moi = estMoi(pseudo);

    const entete = noeud('div', 'visite-entete');
    const avatar = noeud('img');
    avatar.alt = `Avatar de ${pseudo}`;
    poserAvatar(avatar, d.discordId, d.avatar, 128);
    const texte = noeud('div', 'visite-texte');
    texte.append(noeud('strong', '', pseudo));
    if (d.nomDiscord) {
      const discord = noeud('span', 'visite-discord', String(d.nomDiscord));
      discord.title = 'Son nom sur Discord — il ne se change pas depuis HatcheryDen';
      texte.append(discord);
    }
    let detail = 'Aucune aventure publique';
    if (profils.length > 0) {
      const autres = profils.length - 1;
      detail = String(profils[0].nom ?? '');
      if (autres > 0) detail += ` · et ${autres} ${pluriel(autres, 'autre')}`;
    }
    texte.append(noeud('span', 'visite-detail', detail));
    if (d.creeLe) {
      const depuis = depuisQuand(d.creeLe);
      texte.append(noeud('span', 'visite-inscrit', `Inscrit le ${jourLisible(d.creeLe)}${depuis ? ` · ${depuis}` : ''}`));
    }
    entete.append(avatar, texte);
    // A module left out leaves its button out.
    if (typeof ouvrirSucces === 'function') {
      const succes = bouton('toggle-btn', '🏅 Ses succès', `Le tableau de chasse de ${pseudo}`);
      succes.addEventListener('click', () => ouvrirSucces(pseudo));
      entete.append(succes);
    }
    if (!moi && typeof basculerAmi === 'function') entete.append(boutonSuivre(pseudo));
    if (typeof ouvrirMur === 'function') {
      const photos = bouton('toggle-btn', '📷 Ses photos', 'Les captures qu’il a attachées à ses chasses et à ses défis');
      photos.addEventListener('click', () => ouvrirMur(pseudo, moi));
      entete.append(photos);
    }

    const blocs = [entete];
    if (typeof carteBlocPublic === 'function') {
      const carte = carteBlocPublic(reponse.carte, reponse.parties);
      if (carte) blocs.push(carte);
    }
    if (profils.length === 0) blocs.push(statut('Ce dresseur garde ses aventures privées.'));
    for (const p of profils) blocs.push(ligneAventure(pseudo, p));
    visiteEl.replaceChildren(...blocs);
  }

  function ligneAventure(pseudo, p) {
    const nom = String(p.nom ?? '');
    const rang = noeud('div', 'visite-profil');
    const ouvrir = bouton('visite-ouvrir', undefined, `Voir les ${GAMES.length} Pokédex de « ${nom} »`);
    const titre = noeud('span', 'visite-nom', p.par_defaut ? `${nom}  ★` : nom);
    if (typeof pastilleMode === 'function') titre.append(' ', pastilleMode(p.mode));
    ouvrir.append(titre, noeud('span', 'visite-chiffres', `⬤ ${enChiffres(nombre(p.captures))} · ✨ ${enChiffres(nombre(p.shiny))}`));
    ouvrir.addEventListener('click', () => voirPokedexDe(pseudo, p));
    rang.append(ouvrir);
    if (typeof demarrerComparaison === 'function') {
      const comparer = bouton('toggle-btn', '👥 Comparer', 'Confronter cette aventure à la tienne, Pokémon par Pokémon');
      comparer.addEventListener('click', () => comparerAvec(pseudo, p));
      rang.append(comparer);
    }
    rang.append(noeud('span', 'visite-fleche', '›'));
    return rang;
  }

  function suitDeja(connus, pseudo) {
    if (!connus) return null;
    const cle = pseudo.toLowerCase();
    if (typeof connus.has === 'function') return connus.has(cle);
    return Array.isArray(connus) ? connus.includes(cle) : null;
  }

  function boutonSuivre(pseudo) {
    const el = bouton('toggle-btn', '＋ Ajouter en ami');
    el.disabled = true;
    let suivi = null;
    const peindre = () => {
      el.disabled = false;
      occuper(el, false);
      el.classList.toggle('primary', suivi === false);
      el.textContent = suivi === true ? '✓ Tu le suis' : '＋ Ajouter en ami';
      if (suivi === true) el.title = `Cliquer pour ne plus suivre ${pseudo}`;
      else if (suivi === false) el.title = 'Voir ses captures dans ton fil, et pouvoir lui proposer des échanges';
      else el.removeAttribute('title');
    };
    (async () => {
      let connus = null;
      try {
        connus = typeof lesAmisConnus === 'function' ? await lesAmisConnus() : null;
      } catch {
        connus = null;
      }
      suivi = suitDeja(connus, pseudo);
      peindre();
    })();
    el.addEventListener('click', async () => {
      const suivre = suivi !== true;
      occuper(el);
      try {
        await basculerAmi(pseudo, suivre);
      } catch (e) {
        if (sessionRefusee(e)) return;
        occuper(el, false);
        signaler('Impossible', messageErreur(e));
        return;
      }
      suivi = suivre;
      peindre();
    });
    return el;
  }

  // ---- Another trainer's dexes ----

  function aUneSauvegarde(reponse) {
    return Boolean(reponse && reponse.dex && typeof reponse.dex === 'object');
  }

  function seauxDuJeu(sauvegarde, cle) {
    const dex = sauvegarde.dex && typeof sauvegarde.dex === 'object' ? sauvegarde.dex : {};
    const seau = Object.hasOwn(dex, cle) && dex[cle] && typeof dex[cle] === 'object' ? dex[cle] : {};
    const ensemble = (v) => new Set(Array.isArray(v) ? v.filter((s) => typeof s === 'string') : []);
    return { caught: ensemble(seau.caught), shiny: ensemble(seau.shiny) };
  }

  async function voirPokedexDe(pseudo, profil) {
    if (!visiteEl) return;
    vue += 1;
    const tirage = vue;
    montrerVisite();
    visiteEl.replaceChildren(statut('Chargement de son Pokédex…'));
    let reponse;
    try {
      reponse = await invoke('dex_de', { pseudo, profil: profil && profil.id !== undefined ? profil.id : null });
    } catch (e) {
      if (sessionRefusee(e) || tirage !== vue) return;
      visiteEl.replaceChildren(statut('Pokédex indisponible.'));
      return;
    }
    if (tirage !== vue) return;
    const nom = String((profil && profil.nom) ?? (profilDecrit(reponse) || {}).nom ?? '');
    if (!aUneSauvegarde(reponse)) {
      visiteEl.replaceChildren(statut(`${pseudo} n'a encore rien enregistré dans « ${nom} ».`));
      return;
    }
    visiteEnCours = { pseudo, profil, dex: reponse.dex };

    const entete = noeud('div', 'visite-entete');
    const retour = bouton('toggle-btn', '← Ses aventures');
    retour.addEventListener('click', () => visiterDresseur(pseudo));
    const texte = noeud('div', 'visite-texte');
    texte.append(noeud('strong', '', pseudo), noeud('span', 'visite-detail', nom));
    entete.append(retour, texte);
    if (typeof demarrerComparaison === 'function') {
      const comparer = bouton('toggle-btn primary', '👥 Comparer avec la mienne');
      comparer.addEventListener('click', () => comparerAvec(pseudo, profil));
      entete.append(comparer);
    }
    visiteEl.replaceChildren(entete, statut('Calcul des Pokédex…'));

    const sauvegarde = visiteEnCours.dex;
    const avancements = [];
    for (const game of GAMES) {
      const a = typeof avancementDuJeu === 'function'
        ? await avancementDuJeu(game, seauxDuJeu(sauvegarde, game.key))
        : { total: 0, normal: 0, shiny: 0 };
      if (tirage !== vue) return;
      avancements.push(a);
    }
    const grille = noeud('div', 'jeux');
    GAMES.forEach((game, i) => grille.append(carteDeSonJeu(game, avancements[i])));
    visiteEl.replaceChildren(entete, grille);
  }

  // Inert: nothing to tick in somebody else's dex.
  function carteDeSonJeu(game, a) {
    const carte = noeud('div', 'jeu-carte visite-jeu');
    carte.title = `${game.title} — ${game.machine}`;
    if (a.normal === 0) carte.classList.add('vide');
    const cadre = noeud('div', 'jeu-jaquette');
    if (typeof remplirJaquette === 'function') remplirJaquette(cadre, game);
    const jauge = noeud('div', 'jeu-jauge');
    const plein = noeud('i');
    plein.style.width = `${a.total > 0 ? (100 * a.normal) / a.total : 0}%`;
    jauge.append(plein);
    const classe = typeof etiquetteAvancement === 'function' ? etiquetteAvancement(a).classe : '';
    const figures = noeud('div', `jeu-avancee ${classe}`.trim());
    figures.append(noeud('b', '', a.total > 0 ? `${enChiffres(a.normal)} / ${enChiffres(a.total)}` : '—'));
    if (a.shiny) figures.append(' ', noeud('em', '', `✨ ${enChiffres(a.shiny)}`));
    carte.append(cadre, jauge, figures);
    return carte;
  }

  async function comparerAvec(pseudo, profil) {
    let reponse;
    try {
      reponse = await invoke('dex_de', { pseudo, profil: profil && profil.id !== undefined ? profil.id : null });
    } catch (e) {
      if (sessionRefusee(e)) return;
      signaler('Comparaison impossible', messageErreur(e));
      return;
    }
    if (!aUneSauvegarde(reponse)) {
      signaler('Rien à comparer', "Cette aventure n'a encore aucun Pokémon enregistré.");
      return;
    }
    if (typeof demarrerComparaison !== 'function') return;
    const decrit = profilDecrit(reponse) || {};
    const nom = String((profil && profil.nom) ?? decrit.nom ?? '');
    const retour = () => {
      showPage('dresseurs');
      visiterDresseur(pseudo);
    };
    demarrerComparaison(`${pseudo} · ${nom}`, reponse.dex, decrit.mode ?? (profil && profil.mode) ?? null,
      decrit.niveau_formes ?? null, pseudo, retour);
    showPage('national');
  }

  // ---- Comparison picker ----

  const fenetreChoix = fenetreModale(choixOverlay, {
    boutonFermer: choixFermer, focus: choixQ, fermerPar: () => fermerChoix(),
  });

  function ouvrirComparerModal() {
    if (!choixOverlay) return;
    ecrireLigne(choixErreur, '');
    if (choixQ) choixQ.value = '';
    fenetreChoix.ouvrir();
    listerChoix(null);
  }

  function fermerChoix() {
    if (!choixOverlay) return;
    window.clearTimeout(minuteurChoix);
    vueChoix += 1;
    fenetreChoix.fermer();
  }

  async function listerChoix(recherche) {
    if (!choixListe) return;
    vueChoix += 1;
    const tirage = vueChoix;
    const texteAuDepart = choixQ ? choixQ.value : '';
    choixListe.replaceChildren(statut('Chargement…'));
    let reponse;
    try {
      reponse = await invoke('dresseurs', { recherche });
    } catch (e) {
      if (sessionRefusee(e)) {
        fermerChoix();
        return;
      }
      if (tirage === vueChoix) choixListe.replaceChildren(statut('Liste indisponible.'));
      return;
    }
    if (tirage !== vueChoix || (choixQ && choixQ.value !== texteAuDepart)) return;
    const lignes = dresseursRecus(reponse).filter((l) => !estMoi(l.pseudo ?? ''));
    if (lignes.length === 0) {
      choixListe.replaceChildren(statut(recherche !== null ? 'Aucun dresseur ne porte ce nom.' : "Personne d'autre pour l'instant."));
      return;
    }
    choixListe.replaceChildren(...lignes.map(ligneChoix));
  }

  function ligneChoix(l) {
    const pseudo = String(l.pseudo ?? '');
    const el = bouton('comparer-choix');
    el.dataset.pseudo = pseudo;
    const avatar = noeud('img', 'comparer-avatar');
    avatar.loading = 'lazy';
    avatar.alt = '';
    poserAvatar(avatar, l.discord_id, l.avatar, 64);
    const texte = noeud('span', 'dr-infos');
    texte.append(noeud('span', 'dr-nom', pseudo), noeud('span', 'dr-aventure', l.profil
      ? `${l.profil} · ⬤ ${enChiffres(nombre(l.captures))} · ✨ ${enChiffres(nombre(l.shiny))}`
      : 'Aventure principale'));
    el.append(avatar, texte);
    return el;
  }

  async function lancerComparaison(pseudo) {
    ecrireLigne(choixErreur, '');
    let reponse;
    try {
      reponse = await invoke('dex_de', { pseudo, profil: null });
    } catch (e) {
      if (sessionRefusee(e)) {
        fermerChoix();
        return;
      }
      if (fenetreChoix.affichee()) ecrireLigne(choixErreur, messageErreur(e));
      return;
    }
    if (!fenetreChoix.affichee()) return;
    const decrit = profilDecrit(reponse);
    const nom = decrit && decrit.nom ? String(decrit.nom) : null;
    if (!aUneSauvegarde(reponse)) {
      ecrireLigne(choixErreur, nom !== null
        ? `${pseudo} n'a encore rien enregistré dans « ${nom} ».`
        : `${pseudo} n'a aucune aventure publique.`, 'info');
      return;
    }
    fermerChoix();
    if (typeof demarrerComparaison !== 'function') return;
    demarrerComparaison(nom !== null ? `${pseudo} · ${nom}` : pseudo, reponse.dex,
      decrit ? decrit.mode ?? null : null, decrit ? decrit.niveau_formes ?? null : null, pseudo, null);
  }

  // ---- Wiring ----

  if (listeEl) {
    const visiterCarte = (e) => {
      const carte = e.target.closest('.dr-carte');
      if (carte) visiterDresseur(carte.dataset.pseudo);
    };
    listeEl.addEventListener('click', visiterCarte);
    listeEl.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') visiterCarte(e);
    });
  }
  if (rechercheEl) {
    rechercheEl.addEventListener('input', () => {
      window.clearTimeout(minuteur);
      minuteur = window.setTimeout(() => chargerDresseurs(), ATTENTE_SAISIE);
    });
  }
  if (retourEl) {
    retourEl.addEventListener('click', () => {
      if (rechercheEl) rechercheEl.value = '';
      chargerDresseurs(null);
    });
  }
  // The choice made during a visit applies on return; a list on its way
  // takes the filter when it is drawn.
  if (modeEl) {
    modeEl.addEventListener('change', () => {
      if (visiteAffichee() || listeEnVol === vue) return;
      if (recu) dessinerListe();
      else chargerDresseurs();
    });
  }
  if (importCodeBtn) importCodeBtn.addEventListener('click', () => ouvrirComparerModal());
  if (choixQ) {
    choixQ.addEventListener('input', () => {
      window.clearTimeout(minuteurChoix);
      minuteurChoix = window.setTimeout(() => listerChoix(rechercheDe(choixQ.value)), ATTENTE_SAISIE);
    });
  }
  if (choixListe) {
    choixListe.addEventListener('click', (e) => {
      const choix = e.target.closest('.comparer-choix');
      if (choix) lancerComparaison(choix.dataset.pseudo);
    });
  }

  // ===================== Journal des captures =====================
  // The open adventure's journal (or all adventures') on the Profile page,
  // the last captures on the home page, and the names the journal shows.

  const quoiEl = document.getElementById('journalQuoi');
  const porteeEl = document.getElementById('journalPortee');
  const totalEl = document.getElementById('journalTotal');
  const lignesEl = document.getElementById('journalListe');
  const plusEl = document.getElementById('journalPlus');

  const DERNIERES = 6;

  let journalCurseur = null;
  let journalToutes = false;
  // The one `historique` request in flight: the home page and the Profile
  // page ask for the same first page one after the other.
  let journalEnVol = null;
  // The last first page read, for the other page's next draw: it serves each
  // reader once, and only while nothing changed here since it was asked.
  let journalLu = null;
  let journalProfil = null; // id of the adventure whose pages are shown
  let tirageJournal = 0;
  let tirageAccueil = 0;
  let formatJour = null;
  let formatHeure = null;

  function vide(texte) {
    return noeud('p', 'journal-vide', texte);
  }

  function lignesDe(reponse) {
    const lignes = reponse && Array.isArray(reponse.lignes) ? reponse.lignes : [];
    return lignes.filter((l) => l && typeof l === 'object').map((l) => nomAventureCoupe(l, 'aventure'));
  }

  function entreeDuSlug(slug) {
    return allEntries.find((e) => e.name === slug) || null;
  }

  function nomJournal(slug) {
    const entree = entreeDuSlug(slug);
    return entree ? nomAffiche(entree) : String(slug ?? '');
  }

  function libelleDex(cle) {
    if (cle === 'national') return 'Pokémon HOME';
    if (cle === 'pixelmonworld') return 'PixelmonWorld';
    const game = GAMES.find((g) => g.key === cle);
    return game ? game.title : String(cle ?? '');
  }

  function jourLong(iso) {
    const d = dateDe(iso);
    if (!d) return 'date inconnue';
    formatJour ??= new Intl.DateTimeFormat('fr-FR', { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' });
    return formatJour.format(d);
  }

  function heureDe(iso) {
    const d = dateDe(iso);
    if (!d) return '';
    formatHeure ??= new Intl.DateTimeFormat('fr-FR', { hour: '2-digit', minute: '2-digit' });
    return formatHeure.format(d);
  }

  const etatLocal = () => (typeof etatDesChangements === 'function' ? etatDesChangements() : null);

  function lireHistorique(id, avant, lecteur) {
    const cle = `${id}|${avant ?? ''}`;
    if (journalEnVol && journalEnVol.cle === cle) {
      journalEnVol.lecteurs.add(lecteur);
      return journalEnVol.promesse;
    }
    const lu = journalLu;
    if (lu && lu.cle === cle && lu.etat !== null && lu.etat === etatLocal() && !lu.lecteurs.has(lecteur)) {
      lu.lecteurs.add(lecteur);
      return lu.promesse;
    }
    const enVol = { cle, etat: etatLocal(), lecteurs: new Set([lecteur]), promesse: null };
    enVol.promesse = Promise.resolve(invoke('historique', { id, avant: avant ?? null }));
    journalEnVol = enVol;
    if (avant == null) journalLu = null;
    const oublier = () => {
      if (journalEnVol === enVol) journalEnVol = null;
    };
    enVol.promesse.then(() => {
      oublier();
      if (avant == null) journalLu = enVol;
    }, oublier);
    return enVol.promesse;
  }

  // The tab is set at once, so the preview speaks of the right game even
  // while the grid loads.
  function ouvrirLigne(entree, dex) {
    showPage(dex);
    if (typeof openPreview === 'function') openPreview(entree, null);
  }

  function ligneJournal(ligne, heure, bulle, aventure) {
    const dex = String(ligne.dex ?? '');
    const entree = entreeDuSlug(ligne.pokemon);
    const el = noeud(entree ? 'button' : 'div', 'journal-ligne');
    if (ligne.chromatique === true) el.classList.add('chromatique');
    if (entree) {
      el.type = 'button';
      el.classList.add('ouvrable');
      el.title = `Ouvrir la fiche de ${nomAffiche(entree)} — ${libelleDex(dex)}`;
      el.addEventListener('click', () => ouvrirLigne(entree, dex));
    }
    el.append(
      noeud('span', 'journal-marque', ligne.chromatique === true ? '✨' : '⬤'),
      noeud('span', 'journal-nom', nomJournal(ligne.pokemon)),
      noeud('span', 'journal-ou', libelleDex(dex)),
    );
    // The row is a grid of four columns: a fifth child needs the wider one.
    if (aventure) {
      el.classList.add('avec-aventure');
      el.append(noeud('span', 'journal-aventure', String(aventure)));
    }
    const temps = noeud('span', 'journal-heure', heure);
    if (bulle) temps.title = bulle;
    el.append(temps);
    return el;
  }

  async function chargerJournal(suite) {
    if (!lignesEl) return;
    const tenait = document.activeElement === plusEl;
    const deja = lignesEl.children.length;
    const profil = profilOuvert();
    if (!profil && !journalToutes) {
      lignesEl.replaceChildren(vide('Aucune aventure ouverte.'));
      if (totalEl) totalEl.textContent = '';
      if (plusEl) plusEl.hidden = true;
      return;
    }
    tirageJournal += 1;
    const tirage = tirageJournal;
    if (!suite) {
      journalCurseur = null;
      journalProfil = profil ? profil.id : null;
      // An emptied list starts with its own day.
      delete lignesEl.dataset.jour;
      lignesEl.replaceChildren(vide('Chargement…'));
      if (plusEl) plusEl.hidden = true;
    }
    if (quoiEl) quoiEl.textContent = journalToutes ? 'Toutes mes aventures' : String(profil.nom || '—');
    occuper(plusEl);
    let reponse;
    try {
      reponse = journalToutes
        ? await invoke('journal', { avant: journalCurseur })
        : await lireHistorique(journalProfil, journalCurseur, 'profil');
    } catch (e) {
      if (sessionRefusee(e) || tirage !== tirageJournal) return;
      if (suite) lignesEl.append(vide('Journal indisponible.'));
      else lignesEl.replaceChildren(vide('Journal indisponible.'));
      if (plusEl) plusEl.hidden = true;
      if (suite) reprendreApresLaSuite(plusEl, tenait, lignesEl, deja);
      return;
    }
    if (tirage !== tirageJournal) return;
    occuper(plusEl, false);
    const lignes = lignesDe(reponse);
    if (!suite) {
      lignesEl.replaceChildren();
      const total = reponse && typeof reponse.total === 'number' ? reponse.total : 0;
      if (totalEl) totalEl.textContent = total ? `${enChiffres(total)} ${pluriel(total, 'capture')} enregistrées` : '';
      if (lignes.length === 0) {
        lignesEl.append(vide("Rien encore. Le journal se remplit à mesure que tu coches des Pokémon — les captures d'avant sa mise en place n'y figurent pas."));
        if (plusEl) plusEl.hidden = true;
        return;
      }
    }
    let jour = lignesEl.dataset.jour ?? null;
    for (const ligne of lignes) {
      const leJour = jourLong(ligne.ajoute_le);
      if (leJour !== jour) {
        lignesEl.append(noeud('div', 'journal-jour', leJour));
        jour = leJour;
      }
      lignesEl.append(ligneJournal(ligne, heureDe(ligne.ajoute_le), '', journalToutes ? ligne.aventure : null));
      journalCurseur = ligne.id;
    }
    if (jour !== null) lignesEl.dataset.jour = jour;
    if (plusEl) plusEl.hidden = !(reponse && reponse.encore === true);
    if (suite) reprendreApresLaSuite(plusEl, tenait, lignesEl, deja);
  }

  async function chargerDernieresCaptures() {
    if (!accueilJournal) return;
    const profil = profilOuvert();
    if (!profil) {
      accueilJournal.replaceChildren(vide('Aucune aventure ouverte.'));
      return;
    }
    tirageAccueil += 1;
    const tirage = tirageAccueil;
    let reponse;
    try {
      reponse = await lireHistorique(profil.id, null, 'accueil');
    } catch (e) {
      if (sessionRefusee(e) || tirage !== tirageAccueil) return;
      accueilJournal.replaceChildren(vide('Journal indisponible.'));
      return;
    }
    if (tirage !== tirageAccueil) return;
    const lignes = lignesDe(reponse);
    if (lignes.length === 0) {
      accueilJournal.replaceChildren(vide("Rien encore. Coche un Pokémon et il apparaîtra ici — les captures antérieures au journal n'y figurent pas."));
      return;
    }
    const liste = noeud('div', 'journal');
    for (const ligne of lignes.slice(0, DERNIERES)) {
      const lisible = dateDe(ligne.ajoute_le) ? dateLisible(ligne.ajoute_le) : '';
      liste.append(ligneJournal(ligne, depuisQuand(ligne.ajoute_le), lisible, null));
    }
    const blocs = [liste];
    const total = typeof reponse.total === 'number' ? reponse.total : 0;
    if (total > DERNIERES) {
      const tout = noeud('button', 'journal-tout', `Voir les ${enChiffres(total)} captures →`);
      tout.type = 'button';
      tout.addEventListener('click', () => showPage('profil'));
      blocs.push(tout);
    }
    accueilJournal.replaceChildren(...blocs);
  }

  function basculerPortee() {
    journalToutes = !journalToutes;
    if (porteeEl) {
      porteeEl.textContent = journalToutes ? 'Seulement cette aventure' : 'Toutes mes aventures';
      porteeEl.setAttribute('aria-pressed', journalToutes ? 'true' : 'false');
    }
    if (lignesEl) delete lignesEl.dataset.jour;
    chargerJournal(false);
  }

  if (porteeEl) porteeEl.addEventListener('click', basculerPortee);
  if (plusEl) plusEl.addEventListener('click', () => chargerJournal(true));

  Object.assign(window, {
    chargerDresseurs, visiterDresseur, voirPokedexDe, comparerAvec, ouvrirComparerModal, lancerComparaison,
    chargerJournal, chargerDernieresCaptures, lireHistorique, nomJournal, libelleDex,
  });
})();

// ===================== Identité et réglages du compte =====================

// The pseudo shown to other trainers, independent of the Discord name. The
// Settings page's blocks of the account are in donnees-perso.js.
(() => {
  'use strict';
  const profilIdentite = document.getElementById('profilIdentite');
  const profilPageErreur = document.getElementById('profilPageErreur');

  const PSEUDO_SAISIE_MAX = 12;
  const PSEUDO_VALIDE = /^[\p{L}\p{N}](?:[\p{L}\p{N} _-]*[\p{L}\p{N}])?$/u;

  // Mirrors the service's cleaning, which runs before its own check: the page
  // never refuses what the service accepts.
  function nettoyerPseudo(texte) {
    const garde = String(texte ?? '').normalize('NFC').replace(/[^\p{L}\p{N} _-]/gu, '')
      .trim().replace(/\s+/g, ' ');
    return [...garde].slice(0, PSEUDO_LONGUEUR_GARDEE).join('').replace(/^[-_ ]+|[-_ ]+$/g, '');
  }

  // Counted in characters, not in UTF-16 units: Zoé has three.
  function problemePseudo(texte) {
    const propre = nettoyerPseudo(texte);
    if ([...propre].length < 3) return 'Trois caractères au minimum, une fois nettoyé.';
    if (!PSEUDO_VALIDE.test(propre)) return 'Lettres, chiffres, espace, tiret et souligné seulement.';
    return null;
  }

  function apercuPseudo(texte) {
    const propre = nettoyerPseudo(texte);
    return propre !== String(texte).trim() ? `Sera enregistré sous « ${propre} »` : null;
  }

  function dessinerIdentite() {
    if (!profilIdentite) return;
    const d = dresseurCourant;
    if (!d) {
      profilIdentite.textContent = 'Connecte-toi pour voir ton profil.';
      return;
    }
    const pseudo = texteDe(d.pseudo);
    const image = document.createElement('img');
    poserAvatar(image, d.discordId, d.avatar, 128);
    image.alt = `Avatar de ${pseudo}`;
    const corps = document.createElement('div');
    const nom = document.createElement('div');
    nom.className = 'profil-identite-nom';
    nom.textContent = pseudo;
    const ligne = document.createElement('div');
    ligne.className = 'profil-identite-ligne';
    const n = Array.isArray(profilsConnus) ? profilsConnus.length : 0;
    ligne.textContent = `${d.discordId ? 'Compte Discord' : 'Carnet local'} · ${n} ${pluriel(n, 'aventure')}`;
    corps.append(nom, ligne);
    const changer = document.createElement('button');
    changer.type = 'button';
    changer.className = 'toggle-btn';
    changer.textContent = '✎ Changer de pseudo';
    changer.title = 'Ton pseudo est visible des autres dresseurs. Il est indépendant de celui de Discord.';
    changer.addEventListener('click', () => changerMonPseudo());
    // Drawn again when the page's data comes in, maybe under the focus.
    redessinerSousLeFocus(profilIdentite, () => profilIdentite.replaceChildren(image, corps, changer));
  }

  async function changerMonPseudo() {
    const actuel = dresseurCourant ? texteDe(dresseurCourant.pseudo) : '';
    const saisi = await demanderSaisie({
      eyebrow: 'Ton identité',
      titre: 'Changer de pseudo',
      libelleChamp: 'Trois à douze caractères : lettres, chiffres, espace, tiret, souligné',
      valeur: actuel,
      maxlength: PSEUDO_SAISIE_MAX,
      note: "C'est le nom sous lequel tes amis te trouvent dans le classement et dans la recherche. "
        + "Ta progression n'y touche pas.",
      valider: problemePseudo,
      apercu: apercuPseudo,
      libelleAction: 'Changer de pseudo',
    });
    if (saisi === null) return;
    ecrireLigne(profilPageErreur, '');
    let reponse;
    try {
      reponse = await invoke('changer_pseudo', { pseudo: saisi });
    } catch (e) {
      if (sessionRefusee(e)) perdreSession();
      else ecrireLigne(profilPageErreur, messageErreur(e));
      return;
    }
    // As the service cleaned it, everywhere at once.
    const pseudo = reponse && typeof reponse.pseudo === 'string'
      ? texteCoupe(reponse.pseudo, PSEUDO_LONGUEUR_GARDEE) : nettoyerPseudo(saisi);
    if (dresseurCourant) dresseurCourant.pseudo = pseudo;
    playerName = pseudo;
    ecrirePseudo(pseudo);
    if (avatar) avatar.alt = `Avatar de ${pseudo}`;
    if (typeof updatePlayerBadge === 'function') updatePlayerBadge();
    dessinerIdentite();
    // The save's "player" follows.
    if (typeof writeServerSave === 'function') await writeServerSave();
  }

  Object.assign(window, { dessinerIdentite, changerMonPseudo });
})();
