// Friends: the one background poll of the page and its desktop bubbles, then
// the friends page (follows, suggestions, feed).
// Offre : lancerSondageAmis, arreterSondages, veiller, verifierNouveautes, phraseAnnonce, annoncerAuSysteme,
//         pontNotif, bullePermise, envoyerBulle, majPastilleAmis, amisReglage, poserAmisReglage ·
//         chargerAmis, chargerListeAmis, chargerFil, lesAmisConnus, basculerAmi, chercherPropositions,
//         suivreQuelquun, arreterDeSuivre, entraiderAvec
// Utilise : nomAventureCoupe, pluriel, messageErreur, occuper, reprendreApresLaSuite, direEtat, enChiffres, sessionRefusee (noyau) · invoke, dresseurCourant, poserAvatar, dateLisible, perdreSession,
//           nomJournal, libelleDex, comparerAvec (compte) · recevoirVeille, arreterSondageNotifs (notifs) ·
//           demanderConfirmation, prevenirErreur (confirmer) · currentPage (accueil) · amiProgression,
//           ouvrirEchanges (entraide)

// Friends' news counted since the feed was last read: the friends tab's badge.
let amisNonLus = 0;

// ===================== Veille =====================
(() => {
  'use strict';
  // éléments
  const ongletAmis = pageNav ? pageNav.querySelector('.page-tab[data-page="amis"]') : null;

  // état
  const AMIS_INTERVALLE = 120000;
  const AMIS_ATTENTE_AU_LANCEMENT = 8000;
  const AMIS_BULLES_MAX = 4;
  const CLE_REGLAGE = 'curioledger-amis-notifications';
  const REGLAGES = ['tout', 'chromatiques', 'rien'];
  let amisMinuteur = null;
  // The cycle under way: a timer that fires meanwhile joins it instead of asking again.
  let cycleEnCours = null;

  // calculs
  function nomEspece(slug) {
    return typeof nomJournal === 'function' ? nomJournal(slug) : String(slug ?? '');
  }

  function nomJeu(cle) {
    return typeof libelleDex === 'function' ? libelleDex(cle) : String(cle ?? '');
  }

  function enumeration(noms) {
    if (noms.length <= 1) return noms.join('');
    return `${noms.slice(0, -1).join(', ')} et ${noms[noms.length - 1]}`;
  }

  // A group without names says what it can rather than "undefined".
  function phraseAnnonce(a) {
    const annonce = a && typeof a === 'object' ? a : {};
    const pseudo = String(annonce.pseudo ?? '');
    const slugs = Array.isArray(annonce.noms) ? annonce.noms.filter((n) => typeof n === 'string' && n !== '') : [];
    const noms = slugs.map(nomEspece);
    const jeu = `sur ${nomJeu(annonce.dex)}`;
    const combien = Number.isInteger(annonce.combien) ? annonce.combien : noms.length || 1;
    if (annonce.chromatique === true) {
      return { titre: `✨ ${pseudo} a capturé ${noms[0] ?? 'un Pokémon'} chromatique`, detail: jeu };
    }
    if (combien <= 1) return { titre: `${pseudo} a capturé ${noms[0] ?? 'un Pokémon'}`, detail: jeu };
    const titre = `${pseudo} a capturé ${enChiffres(combien)} Pokémon`;
    if (noms.length === 0) return { titre, detail: jeu };
    const reste = combien - noms.length;
    const liste = reste > 0
      ? `dont ${noms.join(', ')} et ${reste} ${pluriel(reste, 'autre')}`
      : enumeration(noms);
    return { titre, detail: `${jeu} — ${liste}` };
  }

  function amisReglage() {
    const valeur = preferenceLue(CLE_REGLAGE);
    return REGLAGES.includes(valeur) ? valeur : 'tout';
  }

  function gardees(annonces) {
    const reglage = amisReglage();
    if (reglage === 'rien') return [];
    if (reglage === 'chromatiques') return annonces.filter((a) => a && a.chromatique === true);
    return annonces;
  }

  function peutVeiller() {
    return typeof invoke === 'function' && typeof dresseurCourant !== 'undefined' && Boolean(dresseurCourant);
  }

  // dessin
  function majPastilleAmis() {
    if (!ongletAmis) return;
    const neuf = amisNonLus > 0;
    ongletAmis.classList.toggle('a-du-neuf', neuf);
    if (neuf) ongletAmis.dataset.combien = amisNonLus > 9 ? '9+' : String(amisNonLus);
    else delete ongletAmis.dataset.combien;
  }

  function poserAmisReglage(valeur) {
    preferenceEcrite(CLE_REGLAGE, valeur);
    if (amisNotif) amisNotif.value = amisReglage();
    appelerSiPresent('syncSelects');
  }

  // gestes
  function pontNotif() {
    const global = window.__HATCHERYDEN__;
    const pont = global && global.notification;
    return pont && typeof pont.sendNotification === 'function' ? pont : null;
  }

  async function bullePermise(pont) {
    try {
      if (await pont.isPermissionGranted()) return true;
      return (await pont.requestPermission()) === 'granted';
    } catch {
      return false;
    }
  }

  // A refused bubble never stops the next one.
  function envoyerBulle(pont, titre, corps) {
    try {
      const envoi = pont.sendNotification({ title: String(titre), body: String(corps ?? '') });
      if (envoi && typeof envoi.catch === 'function') envoi.catch(() => {});
    } catch {
      // the next bubble is tried all the same
    }
  }

  async function annoncerAuSysteme(annonces) {
    const pont = pontNotif();
    if (!pont || !Array.isArray(annonces) || annonces.length === 0) return;
    if (!(await bullePermise(pont))) return;
    for (const a of annonces.slice(0, AMIS_BULLES_MAX)) {
      const { titre, detail } = phraseAnnonce(a);
      envoyerBulle(pont, titre, detail);
    }
    const reste = annonces.length - AMIS_BULLES_MAX;
    if (reste > 0) {
      envoyerBulle(pont, 'HatcheryDen',
        `${reste} ${pluriel(reste, 'autre nouveauté', 'autres nouveautés')} chez tes amis.`);
    }
  }

  // Announced first, marked as seen second: a crash in between repeats a
  // piece of news rather than losing it.
  async function verifierNouveautes(r) {
    if (!peutVeiller()) return;
    let reponse = r;
    if (!reponse) {
      try {
        reponse = await invoke('amis_nouveautes', {});
      } catch {
        return;
      }
    }
    const annonces = reponse && Array.isArray(reponse.annonces) ? reponse.annonces : [];
    if (annonces.length === 0) return;
    await annoncerAuSysteme(gardees(annonces));
    amisNonLus += annonces.length;
    majPastilleAmis();
    if (reponse.jusqua) {
      try {
        await invoke('amis_vu', { jusqua: reponse.jusqua });
      } catch {
        // the same news comes back next time
      }
    }
    if (typeof currentPage !== 'undefined' && currentPage === 'amis' && typeof chargerFil === 'function') {
      await chargerFil(false);
    }
  }

  async function cycle() {
    if (!peutVeiller()) return;
    let reponse;
    try {
      reponse = await invoke('veille', {});
    } catch {
      return;
    }
    const r = reponse && typeof reponse === 'object' ? reponse : {};
    await verifierNouveautes(r.amis);
    await appelerSiPresent('recevoirVeille', r.notifications, r.messagesNonLus);
  }

  function veiller() {
    if (!cycleEnCours) {
      cycleEnCours = cycle()
        .catch((e) => console.error('Veille :', e))
        .finally(() => {
          cycleEnCours = null;
        });
    }
    return cycleEnCours;
  }

  function lancerSondageAmis() {
    if (amisMinuteur !== null) return;
    amisMinuteur = window.setInterval(veiller, AMIS_INTERVALLE);
    window.setTimeout(veiller, AMIS_ATTENTE_AU_LANCEMENT);
  }

  function arreterSondages() {
    if (amisMinuteur !== null) window.clearInterval(amisMinuteur);
    amisMinuteur = null;
    appelerSiPresent('arreterSondageNotifs');
  }

  // branchement
  if (amisNotif) {
    amisNotif.value = amisReglage();
    amisNotif.addEventListener('change', () => poserAmisReglage(amisNotif.value));
  }

  Object.assign(window, {
    lancerSondageAmis, arreterSondages, veiller, verifierNouveautes, phraseAnnonce, annoncerAuSysteme, pontNotif,
    bullePermise, envoyerBulle, majPastilleAmis, amisReglage, poserAmisReglage,
  });
})();

// ===================== Page des amis =====================
(() => {
  'use strict';
  // état
  const SUGGESTIONS_MAX = 6;
  const ATTENTE_SAISIE = 300;
  const ATTENTE_SORTIE = 150;
  // Lower-cased pseudos followed; null while unknown, which differs from nobody.
  let amisSuivis = null;
  let amisFilCurseur = null;
  let attenteSaisie = null;
  // Each load counts itself: an answer meant for an earlier one draws nothing.
  let tirageListe = 0;
  let tirageFil = 0;

  // calculs
  function refusee(e) {
    return typeof sessionRefusee === 'function' && sessionRefusee(e);
  }

  function objets(liste) {
    return Array.isArray(liste) ? liste.filter((x) => x && typeof x === 'object') : [];
  }

  function minuscule(pseudo) {
    return String(pseudo ?? '').toLowerCase();
  }

  function suivis(amis) {
    return new Set(amis.map((a) => minuscule(a.pseudo)));
  }

  function nomEspece(slug) {
    return typeof nomJournal === 'function' ? nomJournal(slug) : String(slug ?? '');
  }

  function nomJeu(cle) {
    return typeof libelleDex === 'function' ? libelleDex(cle) : String(cle ?? '');
  }

  function moi() {
    const d = typeof dresseurCourant !== 'undefined' ? dresseurCourant : null;
    return d && d.pseudo ? minuscule(d.pseudo) : '';
  }

  function pageOuverte() {
    return typeof currentPage !== 'undefined' && currentPage === 'amis';
  }

  // dessin
  function etat(texte) {
    return creerElement('p', 'state-msg', texte);
  }

  function avatar(l, taille, classe) {
    const img = creerElement('img', classe);
    img.alt = '';
    img.loading = 'lazy';
    if (typeof poserAvatar === 'function') poserAvatar(img, l.discord_id, l.avatar, taille);
    return img;
  }

  function boutonIconeSeul(classe, icone, libelle, action) {
    const b = creerElement('button', classe);
    b.type = 'button';
    b.title = libelle;
    b.setAttribute('aria-label', libelle);
    b.innerHTML = iconeHtml(icone, 16);
    b.addEventListener('click', action);
    return b;
  }

  function ligneAmi(a) {
    const pseudo = String(a.pseudo ?? '');
    const nom = creerElement('div', 'ami-nom');
    // The adventure stays on the pseudo's line; the Discord name has a line of its own.
    nom.append(enGras(pseudo));
    if (a.aventure) nom.append(creerElement('span', 'ami-aventure', ` — ${a.aventure}`));
    if (a.discord_nom) nom.append(creerElement('span', 'ami-discord', String(a.discord_nom)));
    const chiffres = creerElement('span', 'ami-chiffres', `⬤ ${a.captures ?? 0}   ✨ ${a.shiny ?? 0}`);
    const ligne = creerElement('div', 'ami');
    ligne.append(
      avatar(a, 64, 'ami-avatar'),
      nom,
      chiffres,
      boutonIconeSeul('ami-entraide', 'poignee', `Ce que ${pseudo} peut t'apporter, et l'inverse`,
        () => sansAttendre(entraiderAvec(a), 'Amis :')),
      boutonIconeSeul('ami-retirer', 'croix', `Ne plus suivre ${pseudo}`,
        () => sansAttendre(arreterDeSuivre(pseudo), 'Amis :')),
    );
    return ligne;
  }

  function ligneFil(l) {
    const texte = creerElement('span', 'fil-texte');
    const chromatique = l.chromatique === true;
    texte.append(enGras(String(l.pseudo ?? '')),
      ` a capturé ${nomEspece(l.pokemon)}${chromatique ? ' chromatique' : ''} sur ${nomJeu(l.dex)}`);
    const quand = creerElement('span', 'fil-quand', typeof dateLisible === 'function' ? dateLisible(l.ajoute_le) : '');
    const ligne = creerElement('div', chromatique ? 'fil-ligne chromatique' : 'fil-ligne');
    ligne.append(avatar(l, 64), texte, quand);
    return ligne;
  }

  function direResultat(texte, genre = 'erreur') {
    if (!amisErreur) return;
    direEtat(amisErreur, texte, genre);
    amisErreur.classList.toggle('visible', Boolean(texte));
  }

  function fermerPropositions() {
    if (!amisPropositions) return;
    amisPropositions.hidden = true;
    amisPropositions.replaceChildren();
  }

  // gestes
  async function chargerListeAmis() {
    if (!amisListe) return;
    tirageListe += 1;
    const tirage = tirageListe;
    amisListe.replaceChildren(etat('Chargement…'));
    let reponse;
    try {
      reponse = await invoke('amis', {});
    } catch (e) {
      if (tirage !== tirageListe) return;
      amisListe.replaceChildren();
      if (!refusee(e)) amisListe.append(etat('Liste indisponible.'));
      return;
    }
    if (tirage !== tirageListe) return;
    const amis = objets(reponse && reponse.amis).map((a) => nomAventureCoupe(a, 'aventure'));
    amisSuivis = suivis(amis);
    if (amis.length === 0) {
      amisListe.replaceChildren(etat('Personne pour l’instant. Ajoute quelqu’un par son pseudo ci-dessus.'));
      return;
    }
    amisListe.replaceChildren(...amis.map(ligneAmi));
  }

  async function chargerFil(suite) {
    if (!amisFil) return;
    const tenait = document.activeElement === amisPlus;
    const deja = amisFil.children.length;
    if (!suite) {
      tirageFil += 1;
      amisFilCurseur = null;
      amisFil.replaceChildren(etat('Chargement…'));
    }
    const tirage = tirageFil;
    let reponse;
    try {
      reponse = await invoke('amis_fil', { avant: suite ? amisFilCurseur : null });
    } catch (e) {
      if (suite || tirage !== tirageFil) return;
      amisFil.replaceChildren();
      if (!refusee(e)) amisFil.append(etat('Fil indisponible.'));
      return;
    }
    if (tirage !== tirageFil) return;
    const lignes = objets(reponse && reponse.lignes);
    if (!suite) {
      amisFil.replaceChildren();
      if (lignes.length === 0) amisFil.append(etat('Rien encore. Ce que tes amis attraperont s’affichera ici.'));
    }
    amisFil.append(...lignes.map(ligneFil));
    if (lignes.length > 0) amisFilCurseur = lignes[lignes.length - 1].id;
    if (amisPlus) amisPlus.hidden = !(reponse && reponse.encore === true);
    if (suite) reprendreApresLaSuite(amisPlus, tenait, amisFil, deja);
    amisNonLus = 0;
    appelerSiPresent('majPastilleAmis');
  }

  function chargerAmis() {
    return Promise.all([chargerListeAmis(), chargerFil(false)]);
  }

  async function lesAmisConnus() {
    if (amisSuivis) return amisSuivis;
    try {
      const reponse = await invoke('amis', {});
      amisSuivis = suivis(objets(reponse && reponse.amis));
    } catch {
      return null;
    }
    return amisSuivis;
  }

  async function rechargerPage() {
    await chargerListeAmis();
    await chargerFil(false);
  }

  async function basculerAmi(pseudo, suivre) {
    await invoke(suivre ? 'suivre' : 'ne_plus_suivre', { pseudo });
    amisSuivis ??= new Set();
    if (suivre) amisSuivis.add(minuscule(pseudo));
    else amisSuivis.delete(minuscule(pseudo));
    if (pageOuverte()) await rechargerPage();
  }

  async function suivreQuelquun() {
    if (!amisQ) return;
    const pseudo = amisQ.value.trim();
    if (!pseudo) return;
    occuper(amisSuivre);
    direResultat('');
    try {
      const reponse = await invoke('suivre', { pseudo });
      amisQ.value = '';
      direResultat(`Tu suis désormais ${reponse && reponse.pseudo ? reponse.pseudo : pseudo}.`, 'succes');
      await rechargerPage();
    } catch (e) {
      if (!refusee(e)) direResultat(messageErreur(e));
    } finally {
      occuper(amisSuivre, false);
    }
  }

  async function arreterDeSuivre(pseudo) {
    const confirme = await demanderConfirmation({
      eyebrow: 'Amis',
      titre: `Ne plus suivre ${pseudo} ?`,
      note: 'Tu ne verras plus ses captures dans ton fil. Rien ne le lui dit, et tu peux le suivre à nouveau quand tu veux.',
      libelleAction: 'Ne plus suivre',
    });
    if (!confirme) return;
    try {
      await invoke('ne_plus_suivre', { pseudo });
    } catch (e) {
      if (!refusee(e) && typeof prevenirErreur === 'function') await prevenirErreur('Impossible', messageErreur(e));
      return;
    }
    amisSuivis?.delete(minuscule(pseudo));
    await rechargerPage();
  }

  // The window reads the entries of the comparison's scope: it opens only
  // once the comparison has switched the grid.
  async function entraiderAvec(a) {
    if (typeof comparerAvec !== 'function') return;
    await comparerAvec(String(a.pseudo ?? ''), { id: null, nom: a.aventure || 'aventure principale' });
    if (typeof amiProgression !== 'undefined' && amiProgression && typeof ouvrirEchanges === 'function') {
      ouvrirEchanges();
    }
  }

  function proposition(d) {
    const pseudo = String(d.pseudo ?? '');
    const deja = Boolean(amisSuivis && amisSuivis.has(minuscule(pseudo)));
    const b = creerElement('button', 'amis-proposition');
    b.type = 'button';
    b.append(avatar(d, 32), creerElement('span', 'proposition-nom', pseudo),
      creerElement('span', 'proposition-etat', deja ? 'déjà suivi' : String(d.discord_nom ?? '')));
    b.addEventListener('click', () => {
      amisQ.value = pseudo;
      fermerPropositions();
      if (deja) direResultat(`Tu suis déjà ${pseudo}.`, 'info');
      else sansAttendre(suivreQuelquun(), 'Amis :');
    });
    return b;
  }

  async function chercherPropositions() {
    if (!amisQ || !amisPropositions) return;
    const q = amisQ.value.trim();
    if (q.length < 2) {
      fermerPropositions();
      return;
    }
    let reponse;
    try {
      reponse = await invoke('dresseurs', { recherche: q });
    } catch {
      fermerPropositions();
      return;
    }
    if (amisQ.value.trim() !== q) return;
    const moiMeme = moi();
    const trouves = objets(reponse && reponse.dresseurs)
      .filter((d) => minuscule(d.pseudo) !== moiMeme)
      .slice(0, SUGGESTIONS_MAX);
    if (trouves.length === 0) {
      fermerPropositions();
      return;
    }
    amisPropositions.replaceChildren(...trouves.map(proposition));
    amisPropositions.hidden = false;
  }

  // branchement
  if (amisQ) {
    amisQ.addEventListener('input', () => {
      window.clearTimeout(attenteSaisie);
      attenteSaisie = window.setTimeout(() => sansAttendre(chercherPropositions(), 'Amis :'), ATTENTE_SAISIE);
    });
    amisQ.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter') return;
      e.preventDefault();
      window.clearTimeout(attenteSaisie);
      fermerPropositions();
      sansAttendre(suivreQuelquun(), 'Amis :');
    });
    amisQ.addEventListener('blur', () => window.setTimeout(fermerPropositions, ATTENTE_SORTIE));
  }
  if (amisSuivre) amisSuivre.addEventListener('click', () => sansAttendre(suivreQuelquun(), 'Amis :'));
  if (amisPlus) amisPlus.addEventListener('click', () => sansAttendre(chargerFil(true), 'Amis :'));
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && amisPropositions && !amisPropositions.hidden) fermerPropositions();
  });

  Object.assign(window, {
    chargerAmis, chargerListeAmis, chargerFil, lesAmisConnus, basculerAmi, chercherPropositions, suivreQuelquun,
    arreterDeSuivre, entraiderAvec,
  });
})();
