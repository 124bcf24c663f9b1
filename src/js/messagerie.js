// Messages: the conversations, the open thread with its fast poll, drafts, a species or an image
// joined to the next message, the search in messages and the choice of a recipient.
// Offre : messagerieDisponible, ouvrirMessagerie, fermerMessagerie, majPastilleMessages, envoyerEspeceAQuelquun
// Utilise : GEN_RANGES (donnees) · the element registry, allEntries, nomAffiche, creerElement, pokeosHomeUrl,
//   officialArtworkUrl, suivreChaine, fenetreModaleAffichee, sansAttendre, appelerSiPresent, messageErreur, pluriel,
//   enChiffres, direEtat, sessionRefusee (noyau) ·
//   iconeHtml (icones) · showPage, currentPage (accueil) · openPreview (grille) · syncSelects (menus) · invoke,
//   exigeCompte, avatarDiscord, dateLisible, dresseurCourant, profilCourant,
//   comparerAvec, fermerCompteMenu (compte) · trocPhrase (troc) · ouvrirEchanges (entraide) · chassesFinies,
//   nomDeChasse (chasse) · deposerImage, chargerPhoto, chargerQuandVisible, ouvrirPhotoSeule (photos)

(() => {
  'use strict';
  // éléments
  const $ = (id) => document.getElementById(id);
  const msgOverlay = $('msgOverlay');
  const msgQ = $('msgQ');
  const msgPropositions = $('msgPropositions');
  const msgListe = $('msgListe');
  const msgRetour = $('msgRetour');
  const msgTitre = $('msgTitre');
  const msgEchange = $('msgEchange');
  const msgRien = $('msgRien');
  const msgFil = $('msgFil');
  const msgJointe = $('msgJointe');
  const msgJointeImg = $('msgJointeImg');
  const msgJointeNom = $('msgJointeNom');
  const msgJointeOter = $('msgJointeOter');
  const msgJointePhoto = $('msgJointePhoto');
  const msgJointePhotoImg = $('msgJointePhotoImg');
  const msgJointePhotoNom = $('msgJointePhotoNom');
  const msgJointePhotoOter = $('msgJointePhotoOter');
  const msgPoke = $('msgPoke');
  const msgPokeQ = $('msgPokeQ');
  const msgPokeListe = $('msgPokeListe');
  const msgPhotos = $('msgPhotos');
  const msgTeleverser = $('msgTeleverser');
  const msgPhotosMot = $('msgPhotosMot');
  const msgPhotosListe = $('msgPhotosListe');
  const msgFichier = $('msgFichier');
  const msgZone = $('msgZone');
  const msgJoindre = $('msgJoindre');
  const msgPhotoBtn = $('msgPhotoBtn');
  const msgTexte = $('msgTexte');
  const msgEnvoyer = $('msgEnvoyer');
  const msgEtat = $('msgEtat');
  const msgVue = msgFil ? msgFil.closest('.msg-vue') : null;
  const amisMessage = $('amisMessage');
  const ongletMessages = pageNav ? pageNav.querySelector('.page-tab[data-page="messages"]') : null;

  // état
  const MSG_CADENCE = 5000;
  const AMIS_PROPOSES = 8;
  const PROPOSES_MAX = 6;
  const ESPECES_PROPOSEES = 8;
  // A thread opens on its newest messages and the list on its first conversations; the rest
  // come a slice at a time, from a button or by scrolling to the drawn end.
  const FIL_TRANCHE = 100;
  const LISTE_TRANCHE = 60;
  const BORD_PROCHE = 120;
  let msgAvec = null;
  let msgMinuteur = null;
  const msgBrouillons = new Map();
  let msgMesAmis = [];
  let msgEspece = null;
  let msgPhoto = null;
  let generationsRemplies = false;
  // Each draw of the list or the thread; a late answer for an older one draws nothing.
  let dessinListe = 0;
  let dessinFil = 0;
  // What each column draws: the items last read, the key and node of each one drawn (a slice of
  // them, at the thread's end or the list's start) and the button that draws more.
  // The thread holds the newest messages the core sent, and how many older ones the conversation
  // has beyond them (`plusAnciens`).
  const fil = { el: msgFil, elements: [], cles: [], noeuds: [], plus: null, plusAnciens: 0, attendPlus: false };
  const liste = { el: msgListe, elements: [], cles: [], noeuds: [], plus: null, genre: '', fabriquer: null };

  // calculs
  const enTexte = (v) => String(v ?? '');
  const pastille = (n) => (n > 9 ? '9+' : String(n));
  const minuscule = (t) => enTexte(t).toLocaleLowerCase('fr');

  function messagerieDisponible() {
    return Boolean(window.__HATCHERYDEN__);
  }

  function entreeDe(slug) {
    return (Array.isArray(allEntries) ? allEntries : []).find((e) => e && e.name === slug) || null;
  }

  function apercu(c) {
    return `${c.deMoi ? 'Toi : ' : ''}${enTexte(c.dernier)}`;
  }

  // Followed trainers whose pseudo holds q (all of them for an empty q).
  function amisQuiContiennent(q, combien) {
    const cherche = minuscule(q);
    return msgMesAmis.filter((a) => a && minuscule(a.pseudo).includes(cherche)).slice(0, combien);
  }

  function especesPour(q, gen) {
    const cherche = minuscule(q.trim());
    if (cherche.length < 2 && !gen) return [];
    return (Array.isArray(allEntries) ? allEntries : [])
      .filter((e) => e && (!gen || e.gen === gen) && minuscule(nomAffiche(e)).includes(cherche))
      .slice(0, ESPECES_PROPOSEES);
  }

  function chassesAvecPhoto() {
    const finies = typeof chassesFinies !== 'undefined' && Array.isArray(chassesFinies) ? chassesFinies : [];
    return finies.filter((c) => c && Number.isInteger(c.image))
      .sort((a, b) => enTexte(b.fin).localeCompare(enTexte(a.fin)));
  }

  // gestes communs
  // The command call has already signed out on a refused session; the gesture just ends.
  const sessionPerdue = (e) => sessionRefusee(e);

  const ecrireEtat = (texte, genre = '') => direEtat(msgEtat, texte, genre);

  // dessin
  function imageEspece(img, entree) {
    img.alt = '';
    suivreChaine(img, [pokeosHomeUrl(entree.id, false), officialArtworkUrl(entree.id, false)]);
  }

  function avatarDe(pseudo, discordId, hash, taille) {
    const img = creerElement('img');
    img.alt = '';
    img.src = avatarDiscord(discordId, hash, taille);
    img.title = pseudo;
    return img;
  }

  function oublierDessin(colonne) {
    colonne.elements = [];
    if (colonne === fil) Object.assign(fil, { plusAnciens: 0, attendPlus: false });
    colonne.cles = [];
    colonne.noeuds = [];
    colonne.plus = null;
  }

  function texteSeul(parent, classe, texte) {
    for (const colonne of [fil, liste]) if (colonne.el === parent) oublierDessin(colonne);
    parent.replaceChildren(creerElement('p', classe, texte));
  }

  // Brings the drawn slice to `cles`, made by `fabriquer(i)`: the nodes shared at its head and its
  // tail stay where they are and only the middle is made again, so a poll that brings a few
  // messages adds those few.
  function accorder(colonne, cles, fabriquer) {
    const avant = colonne.cles;
    if (avant.length === 0) colonne.el.replaceChildren(...(colonne.plus ? [colonne.plus] : []));
    let tete = 0;
    while (tete < avant.length && tete < cles.length && avant[tete] === cles[tete]) tete += 1;
    let queue = 0;
    while (queue < avant.length - tete && queue < cles.length - tete
      && avant[avant.length - 1 - queue] === cles[cles.length - 1 - queue]) queue += 1;
    for (const n of colonne.noeuds.slice(tete, avant.length - queue)) n.remove();
    const neufs = document.createDocumentFragment();
    const faits = [];
    for (let i = tete; i < cles.length - queue; i += 1) {
      faits.push(fabriquer(i));
      neufs.append(faits[faits.length - 1]);
    }
    const suivant = queue > 0 ? colonne.noeuds[avant.length - queue] : null;
    if (suivant) suivant.before(neufs);
    else if (colonne === liste && colonne.plus && colonne.plus.isConnected) colonne.plus.before(neufs);
    else colonne.el.append(neufs);
    colonne.noeuds = [...colonne.noeuds.slice(0, tete), ...faits, ...colonne.noeuds.slice(avant.length - queue)];
    colonne.cles = cles;
  }

  // The button that draws the next slice, shown while `reste` items are not drawn.
  function boutonPlus(colonne, reste, texte, placer) {
    if (reste <= 0) {
      if (colonne.plus) colonne.plus.remove();
      colonne.plus = null;
      return;
    }
    if (!colonne.plus) {
      colonne.plus = creerElement('button', 'toggle-btn msg-plus');
      colonne.plus.type = 'button';
      colonne.plus.addEventListener('click', () => (colonne === fil ? montrerPlusAnciens() : montrerPlusDeConversations()));
    }
    colonne.plus.textContent = texte;
    if (!colonne.plus.isConnected) placer(colonne.plus);
  }

  const texteTranche = (reste, tranche, un, plusieurs) => {
    const n = Math.min(reste, tranche);
    if (n === reste) return `Afficher ${pluriel(n, `le ${un}`, `les ${enChiffres(n)} ${plusieurs}`)}`;
    return `Afficher ${enChiffres(n)} ${plusieurs}, sur ${enChiffres(reste)}`;
  };

  function boutonConversation(c) {
    const b = creerElement('button', 'msg-conv');
    b.type = 'button';
    const corps = creerElement('span', 'msg-conv-corps');
    const nom = creerElement('span', 'msg-conv-nom', enTexte(c.pseudo));
    nom.title = enTexte(c.pseudo);
    corps.append(nom, creerElement('span', 'msg-conv-apercu', apercu(c)));
    b.append(avatarDe(enTexte(c.pseudo), c.discordId, c.avatar, 32), corps);
    const nonLus = Number(c.nonLus) || 0;
    if (nonLus > 0) {
      b.classList.add('non-lu');
      b.append(creerElement('span', 'msg-conv-pastille', pastille(nonLus)));
    }
    b.addEventListener('click', () => msgOuvrirFil(enTexte(c.pseudo)));
    return b;
  }

  async function msgDessinerListe(discret) {
    if (!msgListe) return;
    dessinListe += 1;
    const numero = dessinListe;
    let r;
    try {
      r = await invoke('messages_liste');
    } catch (e) {
      if (sessionPerdue(e) || discret || numero !== dessinListe) return;
      texteSeul(msgListe, 'state-msg', messageErreur(e));
      return;
    }
    // Search results on screen stay until the field is cleared.
    if (numero !== dessinListe || (msgRecherche && msgRecherche.value.trim().length >= 2)) return;
    const conversations = (r && Array.isArray(r.conversations) ? r.conversations : []).filter((c) => c && typeof c === 'object');
    if (conversations.length === 0) {
      texteSeul(msgListe, 'state-msg', 'Aucune conversation. Écris à quelqu’un ci-dessus.');
      return;
    }
    dessinerListe('conversations', conversations, boutonConversation, false);
  }

  const cleDe = (objet) => JSON.stringify(objet);

  // The first conversations or search results, in the service's order; a redraw of the same
  // kind keeps how many were drawn, and the rows that did not change.
  function dessinerListe(genre, elements, fabriquer, plus) {
    const memeGenre = liste.genre === genre && liste.cles.length > 0;
    if (!memeGenre) oublierDessin(liste);
    liste.genre = genre;
    liste.fabriquer = fabriquer;
    liste.elements = elements;
    const combien = Math.min(elements.length, Math.max(LISTE_TRANCHE, plus ? liste.cles.length + LISTE_TRANCHE : liste.cles.length));
    accorder(liste, elements.slice(0, combien).map(cleDe), (i) => fabriquer(elements[i]));
    const [un, plusieurs] = genre === 'conversations' ? ['conversation suivante', 'conversations suivantes'] : ['résultat suivant', 'résultats suivants'];
    boutonPlus(liste, elements.length - combien, texteTranche(elements.length - combien, LISTE_TRANCHE, un, plusieurs),
      (b) => liste.el.append(b));
  }

  // From the keyboard, the focus goes on to the first row added.
  function montrerPlusDeConversations() {
    const montres = liste.cles.length;
    if (montres === 0 || !liste.fabriquer) return;
    const auBouton = liste.plus !== null && document.activeElement === liste.plus;
    dessinerListe(liste.genre, liste.elements, liste.fabriquer, true);
    if (auBouton && liste.noeuds[montres]) liste.noeuds[montres].focus();
  }

  function boutonResultat(m) {
    const b = creerElement('button', 'msg-conv msg-trouve');
    b.type = 'button';
    const corps = creerElement('span', 'msg-conv-corps');
    const extrait = m.espece && !m.texte ? 'Un Pokémon' : enTexte(m.texte);
    corps.append(
      creerElement('span', 'msg-conv-nom', m.deMoi ? `Toi → ${enTexte(m.avec)}` : enTexte(m.avec)),
      creerElement('span', 'msg-conv-apercu', extrait),
      creerElement('span', 'msg-trouve-quand', dateLisible(m.quand)),
    );
    b.append(corps);
    b.addEventListener('click', () => {
      msgRecherche.value = '';
      msgOuvrirFil(enTexte(m.avec));
    });
    return b;
  }

  async function msgChercherMessages() {
    const q = msgRecherche.value.trim();
    if (q.length < 2) {
      await msgDessinerListe(false);
      return;
    }
    dessinListe += 1;
    let r;
    try {
      r = await invoke('messages_chercher', { q });
    } catch (e) {
      if (sessionPerdue(e) || msgRecherche.value.trim() !== q) return;
      texteSeul(msgListe, 'state-msg', messageErreur(e));
      return;
    }
    if (msgRecherche.value.trim() !== q) return;
    const resultats = (r && Array.isArray(r.resultats) ? r.resultats : []).filter((m) => m && typeof m === 'object');
    if (resultats.length === 0) {
      texteSeul(msgListe, 'state-msg', `Rien avec « ${q} ».`);
      return;
    }
    dessinerListe(`resultats ${q}`, resultats, boutonResultat, false);
  }

  function proposition(pseudo, note, source, libelle) {
    const b = creerElement('button', source ? '' : 'msg-exact');
    b.type = 'button';
    if (source) b.append(avatarDe(pseudo, source.discord_id, source.avatar, 32));
    b.append(creerElement('span', '', libelle ?? pseudo), creerElement('small', '', note));
    b.addEventListener('click', () => {
      msgQ.value = '';
      msgPropositions.replaceChildren();
      msgOuvrirFil(pseudo);
    });
    return b;
  }

  const propositionAmi = (a) => proposition(enTexte(a.pseudo), 'ami', a);

  function montrerAmis() {
    if (!msgPropositions) return;
    msgPropositions.replaceChildren(...amisQuiContiennent('', AMIS_PROPOSES).map(propositionAmi));
  }

  async function msgChercher() {
    const q = msgQ.value.trim();
    if (q === '') {
      montrerAmis();
      return;
    }
    if (q.length < 2) {
      msgPropositions.replaceChildren();
      return;
    }
    const amis = amisQuiContiennent(q, PROPOSES_MAX);
    const montres = new Set(amis.map((a) => minuscule(a.pseudo)));
    const exact = () => proposition(q, 'pseudo exact', null, `Écrire à « ${q} »`);
    msgPropositions.replaceChildren(...(amis.length > 0 ? amis.map(propositionAmi) : [exact()]));
    let r;
    try {
      r = await invoke('dresseurs', { recherche: q });
    } catch (e) {
      sessionPerdue(e);
      return;
    }
    if (msgQ.value.trim() !== q) return;
    const moi = minuscule(dresseurCourant && dresseurCourant.pseudo);
    const autres = (r && Array.isArray(r.dresseurs) ? r.dresseurs : [])
      .filter((d) => d && d.pseudo && minuscule(d.pseudo) !== moi && !montres.has(minuscule(d.pseudo)))
      .slice(0, PROPOSES_MAX);
    const toutes = [...amis.map(propositionAmi), ...autres.map((d) => proposition(enTexte(d.pseudo), enTexte(d.discord_nom), d))];
    msgPropositions.replaceChildren(...(toutes.length > 0 ? toutes : [exact()]));
  }

  function carteEspece(slug) {
    const entree = entreeDe(slug);
    const b = creerElement('button', 'msg-carte');
    b.type = 'button';
    if (!entree) {
      b.disabled = true;
      b.append(creerElement('span', '', enTexte(slug)));
      return b;
    }
    const img = creerElement('img');
    imageEspece(img, entree);
    b.append(img, creerElement('span', '', nomAffiche(entree)));
    b.addEventListener('click', () => appelerSiPresent('openPreview', entree));
    return b;
  }

  function cartePhoto(id, deQui, quand) {
    const b = creerElement('button', 'msg-photo');
    b.type = 'button';
    b.title = 'Voir en grand';
    const indisponible = () => {
      desactiver(b);
      b.classList.add('vide');
      b.removeAttribute('title');
      b.innerHTML = iconeHtml('image', 16);
      b.append(creerElement('span', '', 'image indisponible'));
    };
    chargerQuandVisible(b, async () => {
      try {
        const img = creerElement('img');
        img.alt = '';
        img.src = await chargerPhoto(id);
        b.replaceChildren(img);
      } catch (e) {
        if (!sessionPerdue(e)) indisponible();
      }
    });
    const date = quand ? dateLisible(quand) : '';
    b.addEventListener('click', () => {
      if (b.disabled) return;
      ouvrirPhotoSeule({ id, legende: `Photo de ${deQui}${date ? `  ·  ${date}` : ''}` });
    });
    return b;
  }

  function bulle(m, pseudo) {
    const el = creerElement('div', m.deMoi ? 'discussion-bulle de-moi' : 'discussion-bulle');
    el.append(creerElement('span', 'discussion-qui', m.deMoi ? 'Toi' : pseudo));
    if (m.espece) el.append(carteEspece(enTexte(m.espece)));
    if (Number.isInteger(m.image) && typeof chargerPhoto === 'function') {
      el.append(cartePhoto(m.image, m.deMoi ? 'toi' : pseudo, m.quand));
    }
    if (m.echange && typeof m.echange === 'object') {
      const sujet = creerElement('span', 'msg-sujet');
      sujet.innerHTML = iconeHtml('echange', 12);
      const phrase = typeof trocPhrase === 'function' ? trocPhrase(m.echange) : '';
      sujet.append(` ${phrase}`);
      el.append(sujet);
    }
    if (enTexte(m.texte) !== '') el.append(creerElement('p', 'discussion-texte', enTexte(m.texte)));
    el.append(creerElement('span', 'discussion-quand', dateLisible(m.quand)));
    return el;
  }

  // `recharge`: a reading for the slice in reserve, which never takes away what is drawn.
  async function msgDessinerFil(discret, recharge = false) {
    const pseudo = msgAvec;
    if (!pseudo || !msgFil) return;
    dessinFil += 1;
    const numero = dessinFil;
    let r;
    // What is drawn and one slice more: the older messages' button draws at once.
    const derniers = Math.max(fil.cles.length, FIL_TRANCHE) + FIL_TRANCHE;
    try {
      r = await invoke('messages_avec', { pseudo, derniers });
    } catch (e) {
      if (sessionPerdue(e) || discret || numero !== dessinFil) return;
      texteSeul(msgFil, 'state-msg', messageErreur(e));
      return;
    }
    if (numero !== dessinFil || msgAvec !== pseudo) return;
    const enBas = msgFil.scrollHeight - msgFil.scrollTop - msgFil.clientHeight < 40;
    const messages = (r && Array.isArray(r.messages) ? r.messages : []).filter((m) => m && typeof m === 'object');
    const plusAnciens = r && Number.isSafeInteger(r.plusAnciens) && r.plusAnciens > 0 ? r.plusAnciens : 0;
    if (messages.length === 0 && plusAnciens === 0) {
      texteSeul(msgFil, 'state-msg', 'Rien encore. Écris le premier mot.');
    } else {
      // The newcomers join what is drawn; a reader at the end goes back to one slice, so a long
      // talk does not keep every bubble it ever drew.
      const montres = fil.cles.length;
      const nouveaux = Math.max(0, plusAnciens + messages.length - (fil.plusAnciens + fil.elements.length));
      const enTout = montres === 0 ? FIL_TRANCHE : montres + nouveaux;
      const garde = !recharge && (enBas || !discret) && enTout > 2 * FIL_TRANCHE ? FIL_TRANCHE : enTout;
      dessinerFinDuFil(messages, Math.min(messages.length, garde), plusAnciens);
    }
    if (enBas || !discret) msgFil.scrollTop = msgFil.scrollHeight;
    // The reader reached the top while the next slice was on its way.
    if (fil.attendPlus) {
      fil.attendPlus = false;
      montrerPlusAnciens();
    }
  }

  // The `combien` newest messages of `messages`, the oldest first; `plusAnciens` come before them.
  function dessinerFinDuFil(messages, combien, plusAnciens) {
    const pseudo = msgAvec;
    const debut = messages.length - combien;
    fil.elements = messages;
    fil.plusAnciens = plusAnciens;
    accorder(fil, messages.slice(debut).map(cleDe), (i) => bulle(messages[debut + i], pseudo));
    const reste = plusAnciens + debut;
    boutonPlus(fil, reste, texteTranche(reste, FIL_TRANCHE, 'message plus ancien', 'messages plus anciens'),
      (b) => msgFil.prepend(b));
  }

  // The next slice of older messages above the drawn ones; the reader stays on what they read.
  function montrerPlusAnciens() {
    const montres = fil.cles.length;
    if (msgAvec === null || montres === 0 || montres >= fil.elements.length + fil.plusAnciens) return;
    if (montres >= fil.elements.length) {
      // Everything held is drawn: the slice is drawn when the reading asked here comes back.
      if (!fil.attendPlus) sansAttendre(msgDessinerFil(true, true), 'Messages :');
      fil.attendPlus = true;
      return;
    }
    const hauteur = msgFil.scrollHeight;
    const haut = msgFil.scrollTop;
    const auBouton = fil.plus !== null && document.activeElement === fil.plus;
    dessinerFinDuFil(fil.elements, Math.min(fil.elements.length, montres + FIL_TRANCHE), fil.plusAnciens);
    msgFil.scrollTop = haut + (msgFil.scrollHeight - hauteur);
    // The last slice takes the button away: the focus goes where the reader writes.
    if (auBouton && fil.plus === null) msgTexte.focus();
    // The next slice is asked for now, so that it is there for the next press.
    if (fil.plusAnciens > 0) sansAttendre(msgDessinerFil(true, true), 'Messages :');
  }

  // the thread and the list
  function msgSonder() {
    if (msgMinuteur) window.clearInterval(msgMinuteur);
    msgMinuteur = window.setInterval(() => {
      sansAttendre(msgAvec ? msgDessinerFil(true) : msgDessinerListe(true), 'Messages :');
    }, MSG_CADENCE);
  }

  function arreterSondage() {
    if (msgMinuteur) window.clearInterval(msgMinuteur);
    msgMinuteur = null;
  }

  function msgRangerBrouillon() {
    if (!msgAvec || !msgTexte) return;
    if (msgTexte.value.trim() !== '') msgBrouillons.set(msgAvec, msgTexte.value);
    else msgBrouillons.delete(msgAvec);
  }

  function msgBasculer() {
    const ouvert = msgAvec !== null;
    if (msgOverlay) msgOverlay.classList.toggle('fil-ouvert', ouvert);
    if (msgRien) msgRien.hidden = ouvert;
    for (const el of [msgFil, msgZone, msgRetour, msgEchange]) if (el) el.hidden = !ouvert;
    if (msgTitre) msgTitre.textContent = ouvert ? msgAvec : '';
    ecrireEtat('');
    if (msgPropositions) msgPropositions.replaceChildren();
  }

  function fermerTiroirs() {
    if (msgPoke) msgPoke.hidden = true;
    if (msgPhotos) msgPhotos.hidden = true;
  }

  function msgOuvrirFil(pseudo) {
    msgRangerBrouillon();
    // What was joined belonged to the conversation being left; from the list it is kept.
    if (msgAvec !== null) {
      detacherEspece();
      detacherPhoto();
    }
    msgAvec = pseudo;
    fermerTiroirs();
    msgBasculer();
    oublierDessin(fil);
    if (msgFil) msgFil.replaceChildren();
    if (msgTexte) msgTexte.value = msgBrouillons.get(pseudo) ?? '';
    sansAttendre(msgDessinerFil(false), 'Messages :');
    msgSonder();
    window.setTimeout(() => msgTexte && msgAvec === pseudo && msgTexte.focus(), 10);
  }

  function msgRevenirListe() {
    msgRangerBrouillon();
    if (msgRecherche) msgRecherche.value = '';
    msgAvec = null;
    dessinFil += 1;
    detacherEspece();
    detacherPhoto();
    fermerTiroirs();
    msgBasculer();
    sansAttendre(msgDessinerListe(false), 'Messages :');
    montrerAmis();
    msgSonder();
  }

  async function ouvrirMessagerie(pseudo) {
    if (!msgOverlay || !messagerieDisponible()) return;
    if (!exigeCompte('écrire à quelqu’un')) return;
    showPage('messages');
    try {
      const r = await invoke('amis');
      msgMesAmis = (r && Array.isArray(r.amis) ? r.amis : []).filter((a) => a && a.pseudo);
    } catch (e) {
      if (sessionPerdue(e)) return;
      msgMesAmis = [];
    }
    if (currentPage !== 'messages') return;
    if (pseudo) msgOuvrirFil(String(pseudo));
    else msgRevenirListe();
  }

  function fermerMessagerie() {
    msgRangerBrouillon();
    if (msgAvec !== null) majPastilleMessages(0);
    arreterSondage();
    msgAvec = null;
    dessinFil += 1;
    dessinListe += 1;
    // A long thread's messages are not kept while the page is away.
    oublierDessin(fil);
    if (msgFil) msgFil.replaceChildren();
  }

  function majPastilleMessages(combien) {
    if (!messagesPastille) return;
    const n = Number.isFinite(Number(combien)) ? Math.max(0, Math.floor(Number(combien))) : 0;
    messagesPastille.hidden = n === 0;
    messagesPastille.textContent = pastille(n);
  }

  // attachments
  function detacherEspece() {
    msgEspece = null;
    if (msgJointe) msgJointe.hidden = true;
  }

  function detacherPhoto() {
    msgPhoto = null;
    if (msgJointePhoto) msgJointePhoto.hidden = true;
    if (msgJointePhotoImg) msgJointePhotoImg.removeAttribute('src');
  }

  function joindreEspece(entree) {
    msgEspece = entree.name;
    if (msgJointeImg) imageEspece(msgJointeImg, entree);
    if (msgJointeNom) msgJointeNom.textContent = nomAffiche(entree);
    if (msgJointe) msgJointe.hidden = false;
  }

  function joindrePhoto(photo) {
    msgPhoto = photo;
    msgJointePhotoNom.textContent = photo.nom;
    msgJointePhotoImg.removeAttribute('src');
    msgJointePhoto.hidden = false;
    chargerPhoto(photo.id).then((adresse) => {
      if (msgPhoto === photo) msgJointePhotoImg.src = adresse;
    }, () => {});
  }

  function remplirGenerations() {
    if (generationsRemplies || !msgPokeGen) return;
    generationsRemplies = true;
    const option = (valeur, texte) => {
      const o = creerElement('option', '', texte);
      o.value = valeur;
      return o;
    };
    msgPokeGen.replaceChildren(option('all', 'Toutes les générations'),
      ...GEN_RANGES.map((g) => option(String(g.gen), g.name)));
    appelerSiPresent('syncSelects');
  }

  function dessinerEspeces() {
    const gen = msgPokeGen && msgPokeGen.value !== 'all' ? Number(msgPokeGen.value) : 0;
    msgPokeListe.replaceChildren(...especesPour(msgPokeQ.value, gen).map((entree) => {
      const b = creerElement('button', 'msg-poke-ligne');
      b.type = 'button';
      const img = creerElement('img');
      imageEspece(img, entree);
      b.append(img, creerElement('span', '', nomAffiche(entree)));
      b.addEventListener('click', () => {
        joindreEspece(entree);
        msgPoke.hidden = true;
        msgPokeQ.value = '';
        if (msgPokeGen) msgPokeGen.value = 'all';
        appelerSiPresent('syncSelects');
        msgPokeListe.replaceChildren();
        msgTexte.focus();
      });
      return b;
    }));
  }

  // One drawer open at a time: opening one closes the other.
  function basculerTiroir(tiroir, autre, remplir) {
    if (!tiroir.hidden) {
      tiroir.hidden = true;
      return;
    }
    if (autre) autre.hidden = true;
    remplir();
    tiroir.hidden = false;
  }

  function basculerEspeces() {
    basculerTiroir(msgPoke, msgPhotos, () => {
      remplirGenerations();
      dessinerEspeces();
    });
    if (!msgPoke.hidden) msgPokeQ.focus();
  }

  function dessinerTiroirPhotos() {
    msgPhotosListe.replaceChildren();
    if (typeof profilCourant !== 'undefined' && profilCourant && profilCourant.public === false) {
      msgPhotosMot.textContent = 'Tes photos de chasse restent privées avec cette aventure : ton correspondant ne pourrait pas les ouvrir. Une image de ton ordinateur, elle, part sans problème.';
      return;
    }
    const chasses = chassesAvecPhoto();
    if (chasses.length === 0) {
      msgPhotosMot.textContent = 'Aucune photo posée sur tes chasses pour l’instant.';
      return;
    }
    msgPhotosMot.textContent = 'Ou une photo de tes chasses :';
    msgPhotosListe.replaceChildren(...chasses.map((c) => {
      const nom = typeof nomDeChasse === 'function' ? nomDeChasse(c) : enTexte(c.pokemon);
      const b = creerElement('button', 'msg-photo-choix');
      b.type = 'button';
      const img = creerElement('img');
      img.alt = '';
      chargerQuandVisible(img, () => chargerPhoto(c.image).then((a) => { img.src = a; }, () => {}));
      b.append(img, creerElement('span', '', nom));
      b.addEventListener('click', () => {
        joindrePhoto({ id: c.image, nom });
        msgPhotos.hidden = true;
        msgTexte.focus();
      });
      return b;
    }));
  }

  function basculerPhotos() {
    basculerTiroir(msgPhotos, msgPoke, dessinerTiroirPhotos);
  }

  // One image from the computer: stored at once, joined to the next message.
  async function deposerFichier(fichier) {
    if (!fichier || msgAvec === null) return;
    if (!enTexte(fichier.type).startsWith('image/')) {
      ecrireEtat('Ce fichier n’est pas une image.', 'erreur');
      return;
    }
    const pseudo = msgAvec;
    ecrireEtat('Envoi de l’image…');
    let id;
    try {
      id = await deposerImage(fichier, 'message');
    } catch (e) {
      if (!sessionPerdue(e) && msgAvec === pseudo) ecrireEtat(messageErreur(e), 'erreur');
      return;
    }
    if (msgAvec !== pseudo || !Number.isInteger(id)) return;
    if (msgPhotos) msgPhotos.hidden = true;
    joindrePhoto({ id, nom: fichier.name || 'image' });
    ecrireEtat('');
    msgTexte.focus();
  }

  async function msgEnvoyerTexte() {
    const pseudo = msgAvec;
    if (!pseudo) return;
    const texte = msgTexte.value.trim();
    if (texte === '' && !msgEspece && !msgPhoto) return;
    occuper(msgEnvoyer);
    ecrireEtat('');
    try {
      await invoke('messages_ecrire', { pseudo, texte, espece: msgEspece, image: msgPhoto ? msgPhoto.id : null });
      if (msgAvec === pseudo) {
        msgTexte.value = '';
        detacherEspece();
        detacherPhoto();
      }
      msgBrouillons.delete(pseudo);
      if (msgAvec === pseudo) await msgDessinerFil(false);
    } catch (e) {
      // The service's content filter refuses some messages: the text stays to be mended.
      if (!sessionPerdue(e)) ecrireEtat(messageErreur(e), 'erreur');
    } finally {
      occuper(msgEnvoyer, false);
      msgTexte.focus();
    }
  }

  async function msgProposerEchange() {
    const pseudo = msgAvec;
    if (!pseudo) return;
    ecrireEtat('Ouverture de la comparaison…');
    let profils;
    try {
      const r = await invoke('profils_de', { pseudo });
      profils = r && Array.isArray(r.profils) ? r.profils : [];
    } catch (e) {
      if (!sessionPerdue(e)) ecrireEtat(messageErreur(e), 'erreur');
      return;
    }
    const profil = profils.find((p) => p && p.par_defaut) || profils[0];
    if (!profil) {
      ecrireEtat(`${pseudo} n’a aucune aventure publique à comparer.`, 'info');
      return;
    }
    fermerMessagerie();
    if (typeof comparerAvec === 'function') await comparerAvec(pseudo, profil);
    appelerSiPresent('ouvrirEchanges');
  }

  function envoyerEspeceAQuelquun(nom) {
    if (!messagerieDisponible() || !nom) return;
    sansAttendre((async () => {
      await ouvrirMessagerie();
      if (currentPage !== 'messages') return;
      const entree = entreeDe(nom);
      if (entree) joindreEspece(entree);
      else {
        msgEspece = nom;
        msgJointeNom.textContent = nom;
        msgJointe.hidden = false;
      }
      window.setTimeout(() => msgQ && msgQ.focus(), 60);
    })(), 'Messages :');
  }

  // branchement
  function brancher() {
    const disponible = messagerieDisponible();
    for (const el of [ongletMessages, menuMessages, amisMessage]) if (el) el.hidden = !disponible;
    if (!msgOverlay || !disponible) return;
    if (msgJoindre) msgJoindre.innerHTML = iconeHtml('balle', 17);
    if (msgPhotoBtn) msgPhotoBtn.innerHTML = iconeHtml('image', 17);
    if (ongletMessages) ongletMessages.addEventListener('click', () => sansAttendre(ouvrirMessagerie(), 'Messages :'));
    if (menuMessages) {
      menuMessages.addEventListener('click', () => {
        appelerSiPresent('fermerCompteMenu');
        sansAttendre(ouvrirMessagerie(), 'Messages :');
      });
    }
    if (amisMessage) amisMessage.addEventListener('click', () => sansAttendre(ouvrirMessagerie(), 'Messages :'));
    msgQ.addEventListener('input', () => sansAttendre(msgChercher(), 'Messages :'));
    msgRecherche.addEventListener('input', () => sansAttendre(msgChercherMessages(), 'Messages :'));
    msgRetour.addEventListener('click', msgRevenirListe);
    // Reaching the drawn end of a column draws the next slice, as its button does.
    msgFil.addEventListener('scroll', () => {
      if (fil.plus && msgFil.scrollTop <= BORD_PROCHE) montrerPlusAnciens();
    }, { passive: true });
    msgListe.addEventListener('scroll', () => {
      if (liste.plus && msgListe.scrollHeight - msgListe.scrollTop - msgListe.clientHeight <= BORD_PROCHE) montrerPlusDeConversations();
    }, { passive: true });
    msgEchange.addEventListener('click', () => sansAttendre(msgProposerEchange(), 'Messages :'));
    msgEnvoyer.addEventListener('click', () => sansAttendre(msgEnvoyerTexte(), 'Messages :'));
    msgTexte.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter' || e.shiftKey || e.isComposing) return;
      e.preventDefault();
      sansAttendre(msgEnvoyerTexte(), 'Messages :');
    });
    msgTexte.addEventListener('paste', (e) => {
      const fichier = [...(e.clipboardData ? e.clipboardData.files : [])][0];
      if (!fichier) return;
      e.preventDefault();
      sansAttendre(deposerFichier(fichier), 'Messages :');
    });
    msgJoindre.addEventListener('click', basculerEspeces);
    msgPokeQ.addEventListener('input', dessinerEspeces);
    if (msgPokeGen) msgPokeGen.addEventListener('change', dessinerEspeces);
    msgJointeOter.addEventListener('click', detacherEspece);
    msgJointePhotoOter.addEventListener('click', detacherPhoto);
    msgPhotoBtn.addEventListener('click', basculerPhotos);
    msgTeleverser.addEventListener('click', () => {
      msgFichier.value = '';
      msgFichier.click();
    });
    msgFichier.addEventListener('change', () => {
      const fichier = msgFichier.files && msgFichier.files[0];
      if (fichier) sansAttendre(deposerFichier(fichier), 'Messages :');
    });
    // WebKit opens a dropped file in place of the page unless the drop is cancelled.
    const porteFichiers = (e) => Boolean(e.dataTransfer) && [...e.dataTransfer.types].includes('Files');
    msgVue.addEventListener('dragover', (e) => {
      if (!porteFichiers(e)) return;
      e.preventDefault();
      if (msgAvec !== null) msgVue.classList.add('depose');
    });
    msgVue.addEventListener('dragleave', (e) => {
      if (!msgVue.contains(e.relatedTarget)) msgVue.classList.remove('depose');
    });
    msgVue.addEventListener('drop', (e) => {
      if (!porteFichiers(e)) return;
      e.preventDefault();
      msgVue.classList.remove('depose');
      const fichier = e.dataTransfer.files[0];
      if (fichier && msgAvec !== null) sansAttendre(deposerFichier(fichier), 'Messages :');
    });
    document.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape' || currentPage !== 'messages' || msgAvec === null) return;
      if (typeof fenetreModaleAffichee === 'function' && fenetreModaleAffichee()) return;
      msgRevenirListe();
    });
    // The first poll comes late: the badge is set at once.
    invoke('veille').then((r) => majPastilleMessages(r && r.messagesNonLus), () => {});
  }

  brancher();

  Object.assign(window, {
    messagerieDisponible, ouvrirMessagerie, fermerMessagerie, majPastilleMessages, envoyerEspeceAQuelquun,
  });
})();
