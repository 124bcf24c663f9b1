// First-run questions: which game the player plays now and what they count,
// asked once per account on this machine, then the chosen game's dex opens.
// Offre : peutEtrePremierLancement, DEPART_CLE
// Utilise : GAMES, MODES_DEX, infoMode (donnees) · creerElement, fenetreModale, focusPerdu, focaliserContenu, playerName,
//   preferenceLue, preferenceEcrite, appelerCoeur, messageErreur, sessionRefusee (noyau) · prevenir, demanderConfirmation (confirmer) · scopeEntries (formes) · remplirJaquette, showPage,
//   updateHome (accueil) · majBoutonProfil, profilCourant, profilsConnus (compte)

// The accounts (pseudos) that finished or skipped the questions here.
const DEPART_CLE = 'curioledger-depart-fait';

(() => {
  'use strict';
  const DELAI_OUVERTURE = 600;
  const ATTENTE_PAS = 80;
  const ATTENTE_ESSAIS = 25;

  const EXEMPLES = {
    capture: 'Tu fais évoluer un Bulbizarre : les trois stades comptent.',
    vu: "Tu croises un Bulbizarre sans l'attraper : il compte.",
    living: 'Tu fais évoluer ton Bulbizarre : tu n\'as plus de Bulbizarre.',
  };

  const overlay = document.getElementById('departOverlay');
  const etape = document.getElementById('departEtape');
  const titre = document.getElementById('departTitre');
  const sous = document.getElementById('departSous');
  const jeux = document.getElementById('departJeux');
  const modes = document.getElementById('departModes');
  const passer = document.getElementById('departPasser');
  const retour = document.getElementById('departRetour');

  let jeuChoisi = null;
  let jeuxConstruits = false;
  let modesConstruits = false;

  const pseudo = () => playerName || '';
  const attendre = (ms) => new Promise((r) => window.setTimeout(r, ms));

  // A mark missing or not a JSON array holds nobody.
  function marque() {
    try {
      const lue = JSON.parse(preferenceLue(DEPART_CLE));
      return Array.isArray(lue) ? lue : [];
    } catch {
      return [];
    }
  }

  function estPremierLancement() {
    const connus = typeof profilsConnus !== 'undefined' && Array.isArray(profilsConnus) ? profilsConnus : [];
    if (connus.length !== 1) return false;
    const seul = connus[0] || {};
    if ((Number(seul.captures) || 0) !== 0 || (Number(seul.shiny) || 0) !== 0) return false;
    return !marque().includes(pseudo());
  }

  function tuile(classe, titreTuile) {
    const b = creerElement('button', classe);
    b.type = 'button';
    if (titreTuile) b.title = titreTuile;
    return b;
  }

  // Newest first, the game mod last: the first tile reads as a suggestion.
  function construireJeux() {
    const ordre = [...GAMES].reverse();
    const rang = ordre.findIndex((g) => g.key === 'cobblemon');
    if (rang >= 0) ordre.push(...ordre.splice(rang, 1));
    for (const game of ordre) {
      const b = tuile('depart-jeu', game.title);
      const cadre = creerElement('div', 'depart-jaquette');
      if (typeof remplirJaquette === 'function') remplirJaquette(cadre, game);
      b.append(cadre, creerElement('span', 'depart-jeu-nom', game.tab));
      b.addEventListener('click', () => {
        jeuChoisi = game.key;
        montrerEtapeMode();
      });
      jeux.append(b);
    }
    const aucun = tuile('depart-jeu depart-aucun');
    aucun.append(creerElement('span', 'depart-jeu-nom', "🏡 Aucun pour l'instant"),
      creerElement('span', 'depart-aucun-note', 'Je range dans Pokémon HOME'));
    aucun.addEventListener('click', () => {
      jeuChoisi = null;
      montrerEtapeMode();
    });
    jeux.append(aucun);
  }

  function construireModes() {
    for (const cle of ['capture', 'vu', 'living']) {
      const mode = MODES_DEX[cle];
      const b = tuile('depart-mode');
      b.dataset.mode = cle;
      b.append(creerElement('span', 'depart-mode-titre', `${mode.icone}  ${mode.court}`),
        creerElement('span', 'depart-mode-aide', mode.aide),
        creerElement('span', 'depart-mode-exemple', EXEMPLES[cle]));
      b.addEventListener('click', () => terminerDepart(cle));
      modes.append(b);
    }
  }

  const ETAPE_JEU = {
    etape: 'Première question sur deux',
    titre: 'À quoi tu joues en ce moment ?',
    sous: "Ça décide seulement du Pokédex qui s'ouvrira en premier. Tous les autres restent là, et tu peux en changer quand tu veux.",
  };
  const ETAPE_MODE = {
    etape: 'Deuxième question sur deux',
    titre: 'Tu comptes quoi, au juste ?',
    sous: "Trois personnes disent « j'ai 400 Pokémon » et ne parlent pas de la même chose. Ce choix ne change pas ce que tu coches, mais ce que cocher veut dire — et le vocabulaire de l'application suit.",
  };

  function montrerEtape(textes, surLesJeux) {
    etape.textContent = textes.etape;
    titre.textContent = textes.titre;
    sous.textContent = textes.sous;
    jeux.hidden = !surLesJeux;
    modes.hidden = surLesJeux;
    retour.hidden = surLesJeux;
    // The tile just chosen hid with its grid.
    if (overlay.contains(document.activeElement) && focusPerdu(document.activeElement)) focaliserContenu(overlay);
  }

  // Each grid is built the first time only, and kept.
  function montrerEtapeJeu() {
    if (!jeuxConstruits) {
      construireJeux();
      jeuxConstruits = true;
    }
    montrerEtape(ETAPE_JEU, true);
  }

  function montrerEtapeMode() {
    if (!modesConstruits) {
      construireModes();
      modesConstruits = true;
    }
    montrerEtape(ETAPE_MODE, false);
  }

  // "Passer" says it in so many words: neither Escape nor the backdrop closes.
  const fenetre = fenetreModale(overlay, {
    boutonFermer: passer, fermerPar: () => fermerDepart(), echap: false, fond: false,
  });

  function ouvrirDepart() {
    jeuChoisi = null;
    montrerEtapeJeu();
    fenetre.ouvrir();
  }

  // A storage that refuses only means the questions come again at a later start.
  function fermerDepart() {
    fenetre.fermer();
    const deja = marque();
    if (!deja.includes(pseudo())) preferenceEcrite(DEPART_CLE, JSON.stringify([...deja, pseudo()]));
  }

  function compteDeLaPortee() {
    return typeof scopeEntries !== 'undefined' && Array.isArray(scopeEntries) ? scopeEntries.length : 0;
  }

  // Null once the adventure counts with `mode`; else why it could not be saved.
  async function enregistrerMode(mode) {
    const profil = typeof profilCourant !== 'undefined' ? profilCourant : null;
    if (!profil) return null;
    try {
      await appelerCoeur('modifier_profil', { id: profil.id, mode });
      profil.mode = mode;
      if (typeof majBoutonProfil === 'function') majBoutonProfil();
      if (typeof updateHome === 'function') updateHome();
      return null;
    } catch (e) {
      console.error('mode du premier lancement :', e);
      // The session refused: the sign-in window opens, and the choice can be tried again once signed in.
      if (sessionRefusee(e)) return 'ta session n’est plus ouverte. Reconnecte-toi, puis réessaie.';
      return messageErreur(e) || 'le service n’a pas répondu.';
    }
  }

  // The game's lists come from the cache or the network: reading the scope at
  // once would give the HOME collection's count.
  async function ouvrirLeJeu(cle) {
    const avant = compteDeLaPortee();
    showPage(cle);
    for (let i = 0; i < ATTENTE_ESSAIS && compteDeLaPortee() === avant; i += 1) await attendre(ATTENTE_PAS);
  }

  const NOTE_DEPART = "Coche ce que tu as déjà. Pour aller vite : le filtre « Manquants » puis le bouton « Tout coché » de la barre grise en remplissent une sélection entière d'un coup. Un mot te manque ? Le bouton 📖 en haut ouvre le lexique.";

  async function terminerDepart(mode) {
    // Marked first: what follows may fail, and the questions must not come back for that.
    const jeu = jeuChoisi ? GAMES.find((g) => g.key === jeuChoisi) : null;
    fermerDepart();
    let refus = await enregistrerMode(mode);
    if (jeu) await ouvrirLeJeu(jeu.key);
    const titreFin = jeu ? `Voilà ${jeu.title}` : 'Voilà ta collection';
    // Not saved: the mode said is the one the adventure still counts with, and the choice can be tried again.
    while (refus !== null && typeof demanderConfirmation === 'function') {
      const enPlace = infoMode(typeof profilCourant !== 'undefined' && profilCourant ? profilCourant.mode : null).court;
      const encore = await demanderConfirmation({
        eyebrow: "C'est parti",
        titre: titreFin,
        resume: [{ cle: 'ce que tu comptes', valeur: enPlace }, { cle: 'à cocher', valeur: compteDeLaPortee() }],
        titrePertes: 'Ton choix n’a pas été enregistré',
        pertes: [`« ${MODES_DEX[mode].court} » : ${refus}`],
        note: `Ton aventure compte toujours en « ${enPlace} ». ${NOTE_DEPART}`,
        libelleAction: 'Réessayer',
        libelleAnnuler: `Garder « ${enPlace} »`,
      });
      if (!encore) return;
      refus = await enregistrerMode(mode);
    }
    if (typeof prevenir !== 'function') return;
    prevenir({
      eyebrow: "C'est parti",
      genre: 'succes',
      titre: titreFin,
      resume: [
        { cle: 'ce que tu comptes', valeur: MODES_DEX[mode].court },
        { cle: 'à cocher', valeur: compteDeLaPortee() },
      ],
      note: NOTE_DEPART,
      libelleAction: 'Compris',
    });
  }

  function peutEtrePremierLancement() {
    if (!overlay || !estPremierLancement()) return;
    // The grid is drawn first, so the dialog does not open on an empty screen.
    window.setTimeout(ouvrirDepart, DELAI_OUVERTURE);
  }

  if (overlay) retour.addEventListener('click', montrerEtapeJeu);

  Object.assign(window, { peutEtrePremierLancement });
})();
