// Share links: one dex of the open adventure shown to anybody through an
// address of the web site. The link follows the adventure's progress, which
// is why it can be revoked.
// Offre : ouvrirLienPartage, lienCreer, lienDessinerListe, lienRevoquer, fermerLienPartage, adresseDuPartage,
//   LIEN_SITE, lienCourant
// Utilise : GAMES (donnees) · fenetreModale, nomAventureCoupe, pluriel, messageErreur, sessionRefusee, direEtat (noyau) · demanderConfirmation (confirmer) · invoke,
//   perdreSession, sessionOuverte, ouvrirAuthModal, profilCourant (compte)

// The web site's origin: the only place where the page names it.
const LIEN_SITE = 'https://hatcheryden.fr';

// The link shown in the window ({code, lisible, jeu}), or null.
let lienCourant = null;

(() => {
  'use strict';
  const overlay = document.getElementById('lienOverlay');
  const fermerBtn = document.getElementById('lienFermer');
  const sous = document.getElementById('lienSous');
  const boite = document.getElementById('lienBoite');
  const codeEl = document.getElementById('lienCode');
  const adresseEl = document.getElementById('lienAdresse');
  const copierBtn = document.getElementById('lienCopier');
  const copierCodeBtn = document.getElementById('lienCopierCode');
  const etat = document.getElementById('lienEtat');
  const reessayerBtn = document.getElementById('lienReessayer');
  const existants = document.getElementById('lienExistants');
  const liste = document.getElementById('lienListe');
  const ouvrirBtn = document.getElementById('lienOuvrir');
  const revoquerBtn = document.getElementById('lienRevoquer');
  const partageBtn = document.getElementById('partageBtn');

  // Counts the openings and the list draws: an answer meant for an earlier
  // one draws nothing.
  let ouverture = 0;
  let tirageListe = 0;

  const ecrireEtat = (texte, genre = '') => direEtat(etat, texte, genre);

  function nomDuDex(cle) {
    if (cle === 'national') return 'la collection Pokémon HOME';
    const jeu = typeof GAMES !== 'undefined' ? GAMES.find((g) => g.key === cle) : null;
    return jeu ? jeu.title : String(cle ?? '');
  }

  // The capture-sheet module knows the open dex; without it, HOME.
  function dexOuvert() {
    let cle = 'national';
    if (typeof seauCapture === 'function') cle = seauCapture();
    else if (typeof seauCapture === 'string') cle = seauCapture;
    return !cle || cle === 'home' ? 'national' : cle;
  }

  function aventureOuverte() {
    return typeof profilCourant !== 'undefined' && profilCourant ? profilCourant : null;
  }

  function montrerLien(lien) {
    if (boite) boite.hidden = !lien;
    if (revoquerBtn) revoquerBtn.hidden = !lien;
    if (!lien) return;
    if (codeEl) codeEl.textContent = lien.lisible;
    if (adresseEl) adresseEl.value = adresseDuPartage(lien.code);
  }

  function oublierLien() {
    lienCourant = null;
    montrerLien(null);
  }

  // A code is one path segment, whatever the service put in it.
  function adresseDuPartage(code) {
    return `${LIEN_SITE}/p/${encodeURIComponent(String(code))}`;
  }

  const fenetre = fenetreModale(overlay, { boutonFermer: fermerBtn });

  async function ouvrirLienPartage() {
    if (typeof sessionOuverte === 'undefined' || !sessionOuverte) {
      if (typeof ouvrirAuthModal === 'function') {
        ouvrirAuthModal('Connecte-toi pour partager un Pokédex : le lien vit sur ton compte.');
      }
      return;
    }
    if (!overlay) return;
    ouverture += 1;
    const jeu = dexOuvert();
    oublierLien();
    ecrireEtat('');
    if (reessayerBtn) reessayerBtn.hidden = true;
    const aventure = aventureOuverte();
    const nom = aventure ? ` — aventure « ${aventure.nom ?? '—'} »` : '';
    if (sous) sous.textContent = `Tu partages ${nomDuDex(jeu)}${nom}.`;
    fenetre.ouvrir();
    // The click on "Partager" is the request: nothing is created before it.
    const dessin = lienDessinerListe();
    await lienCreer(jeu);
    await dessin;
  }

  function fermerLienPartage() {
    fenetre.fermer();
  }

  async function lienCreer(jeu) {
    const aventure = aventureOuverte();
    if (!aventure) {
      ecrireEtat('Ouvre une aventure avant de partager son Pokédex.', 'erreur');
      return;
    }
    const numero = ouverture;
    if (reessayerBtn) reessayerBtn.hidden = true;
    ecrireEtat('Création du lien…');
    try {
      const reponse = await invoke('partage_creer', { profil: aventure.id, jeu });
      if (!reponse || reponse.code === undefined || reponse.code === null || reponse.code === '') {
        throw new Error('Le serveur n’a pas rendu de code.');
      }
      if (numero !== ouverture) return;
      const code = String(reponse.code);
      lienCourant = { code, lisible: reponse.lisible ? String(reponse.lisible) : code, jeu };
      montrerLien(lienCourant);
      ecrireEtat('Le lien est prêt : copie-le et envoie-le.', 'succes');
      await lienDessinerListe();
    } catch (e) {
      if (numero !== ouverture) return;
      oublierLien();
      if (sessionRefusee(e)) {
        ecrireEtat('');
        perdreSession();
        return;
      }
      ecrireEtat(messageErreur(e) || 'Le lien n’a pas pu être créé.', 'erreur');
      if (reessayerBtn) reessayerBtn.hidden = false;
    }
  }

  function ligneLien(lien) {
    const l = lien && typeof lien === 'object' ? lien : {};
    const actif = l.actif !== false;
    const ligne = document.createElement('div');
    ligne.className = actif ? 'lien-ligne' : 'lien-ligne eteint';
    const textes = document.createElement('div');
    const nom = document.createElement('div');
    nom.className = 'lien-ligne-nom';
    nom.textContent = nomDuDex(l.jeu);
    const detail = document.createElement('div');
    detail.className = 'lien-ligne-detail';
    const profil = String(l.profil ?? '');
    if (actif) {
      const vues = Number.isFinite(l.vues) ? l.vues : 0;
      const lisible = String(l.lisible ?? l.code ?? '');
      detail.textContent = `${profil} · ${lisible} · ${vues} ${pluriel(vues, 'vue')}`;
    } else {
      detail.textContent = `${profil} · révoqué`;
    }
    textes.append(nom, detail);
    ligne.append(textes);
    if (actif) {
      const bouton = document.createElement('button');
      bouton.type = 'button';
      bouton.className = 'toggle-btn danger lien-ligne-revoquer';
      bouton.textContent = '⛔ Révoquer';
      bouton.dataset.code = String(l.code ?? '');
      ligne.append(bouton);
    }
    return ligne;
  }

  // Any failure reads as an empty list: the rest of the window works without it.
  async function lienDessinerListe() {
    const tirage = (tirageListe += 1);
    let liens;
    try {
      const reponse = await invoke('partages', {});
      liens = Array.isArray(reponse && reponse.partages) ? reponse.partages.map((l) => nomAventureCoupe(l, 'profil')) : [];
    } catch {
      liens = [];
    }
    if (tirage !== tirageListe || !liste) return;
    const autres = liens.filter((l) => !(lienCourant && l && String(l.code) === lienCourant.code));
    liste.replaceChildren(...autres.map(ligneLien));
    if (existants) existants.hidden = autres.length === 0;
  }

  async function lienRevoquer(code) {
    const accepte = await demanderConfirmation({
      eyebrow: 'Partage',
      titre: 'Révoquer ce lien ?',
      note: 'Qui l’a reçu verra « ce lien a été retiré ». Ton Pokédex ne change pas, et tu pourras en rouvrir un '
        + '— mais ce sera un autre code, et l’ancien ne reviendra pas.',
      libelleAction: 'Révoquer',
      danger: true,
    });
    if (!accepte) return;
    try {
      await invoke('partage_revoquer', { code: String(code) });
    } catch (e) {
      if (sessionRefusee(e)) perdreSession();
      else ecrireEtat(messageErreur(e) || 'Impossible de révoquer ce lien.', 'erreur');
      return;
    }
    if (lienCourant && lienCourant.code === String(code)) {
      oublierLien();
      ecrireEtat('Lien révoqué. Rouvre la fenêtre pour en créer un autre.', 'succes');
    }
    await lienDessinerListe();
  }

  async function copier(quoi) {
    if (!lienCourant) return;
    const texte = quoi === 'lien' ? adresseDuPartage(lienCourant.code) : lienCourant.lisible;
    try {
      if (!navigator.clipboard || typeof navigator.clipboard.writeText !== 'function') throw new Error('absent');
      await navigator.clipboard.writeText(texte);
      ecrireEtat(`${quoi === 'lien' ? 'Lien' : 'Code'} copié.`, 'succes');
    } catch {
      ecrireEtat(`Copie refusée par le navigateur — le ${quoi} est affiché au-dessus, il se sélectionne à la main.`, 'avertissement');
    }
  }

  // The program's window is no browser: the site opens outside it, and only
  // an https address is handed on.
  async function ouvrirLePokedex() {
    if (!lienCourant) return;
    const adresse = adresseDuPartage(lienCourant.code);
    let sure = false;
    try {
      sure = new URL(adresse).protocol === 'https:';
    } catch {
      sure = false;
    }
    if (!sure) {
      ecrireEtat('Ouverture refusée.', 'erreur');
      return;
    }
    const ouvreur = window.__HATCHERYDEN__ && window.__HATCHERYDEN__.opener;
    if (ouvreur && typeof ouvreur.open === 'function') {
      try {
        await ouvreur.open(adresse);
      } catch {
        ecrireEtat('Ouverture refusée.', 'erreur');
      }
      return;
    }
    window.open(adresse, '_blank', 'noopener');
  }

  // ---- Wiring ----

  if (partageBtn) {
    partageBtn.addEventListener('click', () => ouvrirLienPartage());
  }
  if (copierBtn) copierBtn.addEventListener('click', () => copier('lien'));
  if (copierCodeBtn) copierCodeBtn.addEventListener('click', () => copier('code'));
  if (reessayerBtn) reessayerBtn.addEventListener('click', () => lienCreer(dexOuvert()));
  if (ouvrirBtn) ouvrirBtn.addEventListener('click', () => ouvrirLePokedex());
  if (revoquerBtn) {
    revoquerBtn.addEventListener('click', () => {
      if (lienCourant) lienRevoquer(lienCourant.code);
    });
  }
  if (liste) {
    liste.addEventListener('click', (e) => {
      const bouton = e.target.closest && e.target.closest('.lien-ligne-revoquer');
      if (bouton) lienRevoquer(bouton.dataset.code);
    });
  }

  Object.assign(window, {
    ouvrirLienPartage, lienCreer, lienDessinerListe, lienRevoquer, fermerLienPartage, adresseDuPartage,
  });
})();
