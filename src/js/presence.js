// Présence Discord : les deux lignes que Discord montre sous le nom du joueur (l'écran, et qui), quand les
// envoyer, quand les effacer. Désactivée tant que le joueur ne l'a pas choisie ; le réglage vit sur cette
// machine, pas sur le compte.
// Offre : presenceMode, presenceMaj, presencePlusTard, presenceEffacer, showPage (the navigation's, wrapped)
// Utilise : preferenceEcrite, preferenceLue, canalDuCoeur (noyau) · gameByKey, currentTab (formes) · showPage,
//   currentPage (accueil) · syncSelects (menus) · dresseurCourant, profilCourant (compte)

(() => {
  'use strict';

  const PRESENCE_CLE = 'curioledger-presence-discord';
  const PRESENCE_DELAI = 400;
  const MODES = ['non', 'discrete', 'oui'];
  const PRESENCE_ECRANS = {
    home: 'Sur son tableau de bord',
    jeux: 'Choisit un Pokédex',
    dresseurs: 'Cherche un dresseur',
    chasse: 'À la chasse aux chromatiques',
    strategie: 'Prépare une équipe',
    reproduction: 'Consulte la reproduction',
    profil: 'Sur son profil',
  };
  const ETATS = {
    non: 'Discord n’affiche plus rien sous ton nom.',
    discrete: 'Tes amis Discord voient l’écran que tu consultes, mais ni ton pseudo ni le nom de ton aventure.',
    oui: 'Tes amis Discord voient l’écran que tu consultes, ton pseudo et ton aventure.',
  };

  // ---- éléments ----

  const menu = document.getElementById('presenceMode');
  const etatEl = document.getElementById('presenceEtat');

  // ---- état ----

  let presenceMinuteur = null;

  // ---- calculs ----

  // Anything but the three values, or a refused storage, is off.
  function presenceMode() {
    const lu = preferenceLue(PRESENCE_CLE);
    return MODES.includes(lu) ? lu : 'non';
  }

  function ligneQuoi() {
    if (typeof currentPage === 'undefined') return 'Ouvre HatcheryDen';
    if (currentPage === 'dex' || currentPage === 'home') {
      const onglet = typeof currentTab !== 'undefined' ? currentTab : null;
      const jeu = onglet && typeof gameByKey !== 'undefined' ? gameByKey[onglet] : null;
      if (jeu) return `Pokédex de ${jeu.title || jeu.tab || onglet}`;
      return currentPage === 'home' ? 'Sur son tableau de bord' : 'Sa collection complète';
    }
    return Object.hasOwn(PRESENCE_ECRANS, currentPage) ? PRESENCE_ECRANS[currentPage] : 'Sur HatcheryDen';
  }

  // An empty line would leave a hole in Discord; the discrete mode sends it
  // empty all the same, and the core then leaves it out.
  function ligneQui(mode) {
    if (mode === 'discrete') return '';
    const dresseur = typeof dresseurCourant !== 'undefined' ? dresseurCourant : null;
    const aventure = typeof profilCourant !== 'undefined' ? profilCourant : null;
    const pseudo = dresseur && dresseur.pseudo ? String(dresseur.pseudo) : '';
    if (!pseudo) return 'Pas encore connecté';
    return aventure && aventure.nom ? `${pseudo} — ${aventure.nom}` : pseudo;
  }

  // ---- gestes ----

  // A decoration raises no error: failures are dropped.
  function envoyer(nom, args) {
    const c = canalDuCoeur();
    if (!c) return;
    Promise.resolve().then(() => c.invoke(nom, args)).catch(() => {});
  }

  function presenceMaj() {
    const mode = presenceMode();
    if (!canalDuCoeur() || mode === 'non') return;
    envoyer('presence_maj', { etat: { quoi: ligneQuoi(), qui: ligneQui(mode) } });
  }

  function presencePlusTard() {
    if (presenceMinuteur) window.clearTimeout(presenceMinuteur);
    presenceMinuteur = window.setTimeout(() => {
      presenceMinuteur = null;
      presenceMaj();
    }, PRESENCE_DELAI);
  }

  // A pending update would bring back what is being cleared.
  function presenceEffacer() {
    if (presenceMinuteur) window.clearTimeout(presenceMinuteur);
    presenceMinuteur = null;
    envoyer('presence_effacer', {});
  }

  // Discord keeps the fields that are not sent again: a change of mode clears
  // first, and turning it off must clear, or the last presence would stay.
  function presenceAppliquer(precedent) {
    const mode = presenceMode();
    if (mode === 'non') {
      presenceEffacer();
      return;
    }
    if (precedent && precedent !== mode) presenceEffacer();
    presencePlusTard();
  }

  function ecrireEtat() {
    if (etatEl) etatEl.textContent = ETATS[presenceMode()];
  }

  // ---- branchement ----

  function changerMode() {
    const precedent = presenceMode();
    preferenceEcrite(PRESENCE_CLE, MODES.includes(menu.value) ? menu.value : 'non');
    ecrireEtat();
    presenceAppliquer(precedent);
  }

  // Every way through the navigation is covered, those added later too.
  function demarrerPresence() {
    const naviguer = window.showPage;
    if (typeof naviguer === 'function') {
      window.showPage = function showPage(...args) {
        const resultat = naviguer.apply(this, args);
        presencePlusTard();
        return resultat;
      };
    }
    if (menu) {
      menu.value = presenceMode();
      menu.addEventListener('change', changerMode);
    }
    ecrireEtat();
    if (typeof syncSelects === 'function') syncSelects();
    presenceAppliquer();
  }

  Object.assign(window, { presenceMode, presenceMaj, presencePlusTard, presenceEffacer });
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', demarrerPresence, { once: true });
  else demarrerPresence();
})();
