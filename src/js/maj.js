// Updates: a silent look for a newer published version shortly after start,
// the account-menu entry that offers it, the proposal, and the window that
// follows the download and the installation. Nothing installs without the
// player's yes: an installation closes the program.
// Offre : verifierMaj, auClicMaj, proposerMaj, notesDeVersion, montrerBoutonMaj, reposerBoutonMaj,
//   MAJ_ATTENTE_AU_LANCEMENT, majTrouvee, majEnCours
// Utilise : fenetreModale, appelerSiPresent, direEtat (noyau) · fermerCompteMenu (compte) · demanderConfirmation, prevenir, prevenirErreur (confirmer) · the shell's
//   updater, process and app services

const MAJ_ATTENTE_AU_LANCEMENT = 4000;
// The record the last check found, kept until it is installed.
let majTrouvee = null;
// One download and installation at a time.
let majEnCours = false;

(() => {
  'use strict';
  const LIBELLE_REPOS = '⟳ Vérifier les mises à jour';
  const NOTES_MAX = 600;
  const OCTETS_PAR_MO = 1048576;
  const NOTE_PROPOSITION = "L'application se ferme le temps de l'installation, puis se rouvre seule. Votre Pokédex et "
    + "vos aventures ne sont pas touchés : ils vivent sur votre compte, pas dans le programme.";
  const NOTE_OUVERTURE = 'L’application se fermera le temps de l’installation, puis se rouvrira seule. Ton Pokédex '
    + 'et tes aventures ne sont pas touchés : ils vivent sur ton compte, pas dans le programme.';
  const NOTE_INSTALLATION = 'L’application va se fermer et se rouvrir. Ne l’arrête pas.';
  // A copy the system's package manager updates: the new version is said, never downloaded here.
  const NOTE_PAR_LE_SYSTEME = "HatcheryDen a été installé par le gestionnaire de paquets du système : c'est lui qui "
    + "installe cette version, avec les autres mises à jour de l'ordinateur (par exemple avec « sudo apt upgrade »).";
  const NOTE_ECHEC = "Le téléchargement ou l'installation s'est interrompu. L'application reste dans sa version "
    + 'actuelle, rien n\'est cassé. Tu peux réessayer, ou télécharger l\'installeur depuis la page des versions sur GitHub.';
  // The updater's refusal (a signature that does not match, a version rolled back): its reason is
  // in its text, and trying again would be refused the same way.
  const REFUS = /^Mise à jour refusée : (.*?)\.?(?: Rien n'a été remplacé\.)?$/s;
  const noteDeRefus = (raison) => `HatcheryDen a refusé cette version : ${raison}. Rien n’a été changé, l’application `
    + 'reste dans sa version actuelle. Une nouvelle tentative serait refusée de même : télécharge l’installeur depuis la '
    + 'page des versions sur GitHub.';

  const bouton = document.getElementById('majBtn');
  const accueilSite = document.getElementById('accueilSiteBtn');
  const overlay = document.getElementById('majOverlay');
  const titreFenetre = document.getElementById('majFenetreTitre');
  const jauge = document.getElementById('majJauge');
  const barre = document.getElementById('majJaugeBarre');
  const etat = document.getElementById('majEtat');
  const note = document.getElementById('majNote');
  const actions = document.getElementById('majActions');
  const fermer = document.getElementById('majFermer');

  const bureau = () => window.__HATCHERYDEN__ || {};
  // What an asked check found opens as a dialog: the account menu that asked closes under it,
  // the focus going to the dialog rather than back to the menu's button.
  const fermerLeMenu = () => appelerSiPresent('fermerCompteMenu', false);
  const parLeSysteme = () => bureau().updater?.parLeSysteme === true;

  function libeller(texte, info) {
    if (!bouton) return;
    const nom = bouton.querySelector('.compte-item-nom');
    if (nom) nom.textContent = texte;
    else bouton.textContent = texte;
    bouton.title = info;
  }

  function montrerBoutonMaj(version) {
    if (!bouton) return;
    bouton.classList.add('trouvee');
    if (parLeSysteme()) {
      libeller(`📦 Version ${version} disponible`, `La version ${version} est disponible : le gestionnaire de paquets du système l'installe`);
    } else {
      libeller(`⬇ Installer la version ${version}`, `La version ${version} est disponible`);
    }
    occuper(bouton, false);
  }

  function reposerBoutonMaj() {
    if (!bouton) return;
    bouton.classList.remove('trouvee', 'cherche');
    occuper(bouton, false);
    libeller(LIBELLE_REPOS, 'Vérifier les mises à jour');
  }

  // Outside text: it goes into the dialog as text, and never past 600 signs
  // (counted whole, so an emoji is never cut in two).
  function notesDeVersion(fiche) {
    const texte = String(fiche?.body ?? '').trim();
    if (texte === '') return "Cette version n'annonce pas ses changements.";
    const signes = Array.from(texte);
    if (signes.length <= NOTES_MAX) return texte;
    return `${signes.slice(0, NOTES_MAX).join('').trimEnd()}…`;
  }

  // "3,2": megabytes with one decimal and a comma.
  function enMo(octets) {
    return (octets / OCTETS_PAR_MO).toFixed(1).replace('.', ',');
  }

  // There is no cross, and neither Escape nor the backdrop closes it: the
  // only way out is shown once there is nothing left to wait for.
  const fenetre = fenetreModale(overlay, {
    boutonFermer: fermer, focus: () => (actions && !actions.hidden ? fermer : null), echap: false, fond: false,
  });

  function regler(indeterminee, pourcent) {
    if (jauge) jauge.classList.toggle('indeterminee', indeterminee);
    if (barre) barre.style.width = `${pourcent}%`;
  }

  function ouvrirFenetre(version) {
    if (!overlay) return;
    titreFenetre.textContent = `HatcheryDen ${version}`;
    if (jauge) jauge.hidden = false;
    regler(false, 0);
    fenetre.ouvrir();
    direEtat(etat, 'Préparation…');
    note.textContent = NOTE_OUVERTURE;
    actions.hidden = true;
  }

  // Without a known size the gauge moves without a figure: no invented percentage.
  function montrerProgression(recus, total) {
    if (!overlay) return;
    if (total > 0) {
      regler(false, Math.min(100, Math.round((recus * 100) / total)));
      etat.textContent = `Téléchargement… ${enMo(recus)} sur ${enMo(total)} Mo`;
    } else {
      regler(true, 0);
      etat.textContent = `Téléchargement… ${enMo(recus)} Mo`;
    }
  }

  function montrerInstallation() {
    if (!overlay) return;
    regler(true, 0);
    direEtat(etat, 'Installation…');
    note.textContent = NOTE_INSTALLATION;
  }

  function montrerEchec(erreur) {
    if (!overlay) return;
    const refus = REFUS.exec(String(erreur?.message ?? erreur ?? ''));
    regler(false, 0);
    // Nothing was downloaded for a refusal: no empty gauge stands for it.
    if (jauge) jauge.hidden = Boolean(refus);
    const resultat = refus ? 'La mise à jour a été refusée.' : 'La mise à jour n’a pas abouti.';
    note.textContent = refus ? noteDeRefus(refus[1]) : NOTE_ECHEC;
    // Heard once, with its reason.
    direEtat(etat, resultat, 'erreur', { dit: `${resultat} ${note.textContent}` });
    actions.hidden = false;
    window.setTimeout(() => fermer.focus(), 10);
  }

  async function verifierMaj(discret) {
    let fiche;
    try {
      const { updater } = bureau();
      if (!updater || typeof updater.check !== 'function') throw new Error('service de mise à jour absent');
      fiche = await updater.check();
    } catch (e) {
      // A machine offline at start gets no word about a check it did not ask for.
      if (!discret && typeof prevenirErreur === 'function') {
        fermerLeMenu();
        prevenirErreur('La vérification a échoué', 'Impossible de joindre GitHub. Vérifiez la connexion, et réessayez plus tard.');
      }
      return;
    }
    if (fiche && fiche.available === true) {
      majTrouvee = fiche;
      montrerBoutonMaj(fiche.version);
      if (!discret) {
        fermerLeMenu();
        proposerMaj();
      }
      return;
    }
    if (discret) return;
    let version = '';
    try {
      const { app } = bureau();
      version = String((await app.getVersion()) ?? '');
    } catch {
      version = '';
    }
    if (typeof prevenir === 'function') {
      fermerLeMenu();
      prevenir({
        eyebrow: 'Mises à jour',
        titre: version ? `Tu es en ${version}` : 'Vous êtes à jour',
        note: "Aucune version plus récente n'est publiée.",
        genre: 'succes',
      });
    }
  }

  // An asked check always says what it found, even nothing.
  async function auClicMaj() {
    if (majEnCours) return;
    if (majTrouvee) {
      fermerLeMenu();
      proposerMaj();
      return;
    }
    if (bouton) {
      bouton.classList.add('cherche');
      occuper(bouton);
    }
    try {
      await verifierMaj(false);
    } finally {
      if (!majTrouvee) reposerBoutonMaj();
      else if (bouton && !majEnCours) {
        bouton.classList.remove('cherche');
        occuper(bouton, false);
      }
    }
  }

  async function proposerMaj() {
    const fiche = majTrouvee;
    if (!fiche || majEnCours || typeof demanderConfirmation !== 'function') return;
    const systeme = parLeSysteme();
    const proposition = {
      eyebrow: 'Mise à jour disponible',
      titre: `HatcheryDen ${fiche.version}`,
      resume: [
        { cle: 'votre version', valeur: fiche.currentVersion || '—' },
        { cle: systeme ? 'disponible' : 'à installer', valeur: fiche.version },
      ],
      note: `${notesDeVersion(fiche)}\n\n${systeme ? NOTE_PAR_LE_SYSTEME : NOTE_PROPOSITION}`,
    };
    // The package manager installs it: the player is told so, and offered nothing more.
    if (systeme) {
      prevenir(proposition);
      return;
    }
    const accepte = await demanderConfirmation({
      ...proposition, libelleAction: 'Installer maintenant', libelleAnnuler: 'Plus tard',
    });
    // Refused: the entry stays gold and the next click offers the same record.
    if (!accepte || majEnCours) return;

    majEnCours = true;
    occuper(bouton);
    ouvrirFenetre(fiche.version);
    let total = 0;
    let recus = 0;
    try {
      if (typeof fiche.downloadAndInstall !== 'function') throw new Error('installation indisponible');
      await fiche.downloadAndInstall((evenement) => {
        if (!evenement) return;
        const donnees = evenement.data || {};
        if (evenement.event === 'Started') {
          total = Math.max(0, Number(donnees.contentLength) || 0);
          recus = 0;
          montrerProgression(recus, total);
        } else if (evenement.event === 'Progress') {
          recus += Math.max(0, Number(donnees.chunkLength) || 0);
          montrerProgression(recus, total);
        } else if (evenement.event === 'Finished') {
          montrerInstallation();
        }
      });
      const { process } = bureau();
      if (process && typeof process.relaunch === 'function') await process.relaunch();
    } catch (e) {
      majEnCours = false;
      montrerBoutonMaj(fiche.version);
      montrerEchec(e);
    }
  }


  function demarrer() {
    if (bouton) {
      bouton.hidden = false;
      bouton.addEventListener('click', auClicMaj);
    }
    if (accueilSite) accueilSite.hidden = true;
    window.setTimeout(() => verifierMaj(true), MAJ_ATTENTE_AU_LANCEMENT);
  }

  Object.assign(window, { verifierMaj, auClicMaj, proposerMaj, notesDeVersion, montrerBoutonMaj, reposerBoutonMaj });
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', demarrer, { once: true });
  else demarrer();
})();
