// The bell: what is addressed to the trainer (trades, answers, messages),
// brought by the background poll and marked as read when the panel shows it.
// Offre : recevoirVeille, arreterSondageNotifs, notifDetail
// Utilise : pluriel (noyau) · invoke, dresseurCourant, dateLisible, nomJournal, libelleDex (compte) · pontNotif, bullePermise,
//           envoyerBulle (amis) · trocNom, trocJeuNom (troc) · ouvrirMessagerie, majPastilleMessages
//           (messagerie) · showPage (accueil)
(() => {
  'use strict';
  // éléments
  const clocheDessin = document.getElementById('clocheDessin');

  // état
  const BULLES_MAX = 3;
  const ICONES_PAR_GENRE = { echange: 'echange', echange_accepte: 'coche', echange_refuse: 'croix', echange_fait: 'poignee' };
  let notifsListe = [];
  let notifsNonLues = 0;
  // The highest id a bubble announced in this page life: nothing rings twice.
  let notifsAnnoncees = 0;
  let notifsMinuteur = null;

  // calculs
  function nomEspece(slug) {
    if (typeof trocNom === 'function') return trocNom(slug);
    return typeof nomJournal === 'function' ? nomJournal(slug) : String(slug ?? '');
  }

  function nomJeu(cle) {
    if (typeof trocJeuNom === 'function') return trocJeuNom(cle);
    return typeof libelleDex === 'function' ? libelleDex(cle) : String(cle ?? '');
  }

  // Composed here: the service keeps species as slugs, the language is local.
  function notifDetail(n) {
    if (n.jeDonne && n.jeRecois) {
      const echange = `${nomEspece(n.jeRecois)} contre ${nomEspece(n.jeDonne)}`;
      return n.dex ? `${echange}  ·  sur ${nomJeu(n.dex)}` : echange;
    }
    return n.detail ? String(n.detail) : '';
  }

  function identifiant(n) {
    return Number.isFinite(Number(n.id)) ? Number(n.id) : 0;
  }

  function plusGrandId(liste) {
    return liste.reduce((max, n) => Math.max(max, identifiant(n)), 0);
  }

  function peutDemander() {
    return typeof invoke === 'function' && typeof dresseurCourant !== 'undefined' && Boolean(dresseurCourant);
  }

  function ouvert() {
    return Boolean(clochePanneau) && clochePanneau.classList.contains('ouvert');
  }

  // dessin
  function majPastilleCloche() {
    const n = notifsNonLues;
    if (clochePastille) {
      clochePastille.hidden = n <= 0;
      clochePastille.textContent = n > 9 ? '9+' : String(n);
    }
    if (!clocheBtn) return;
    if (n <= 0) clocheBtn.title = 'Ce qui est arrivé';
    else clocheBtn.title = `${n} ${pluriel(n, 'chose nouvelle', 'choses nouvelles')}`;
  }

  function etat(texte) {
    return creerElement('p', 'cloche-vide', texte);
  }

  function ligne(n) {
    const b = creerElement('button', n.lu ? 'cloche-ligne' : 'cloche-ligne neuve');
    b.type = 'button';
    const icone = creerElement('span', 'cloche-icone');
    icone.innerHTML = iconeHtml(ICONES_PAR_GENRE[n.genre] ?? 'bulle', 16);
    const texte = creerElement('span', 'cloche-texte');
    texte.append(creerElement('span', 'cloche-ligne-titre', String(n.titre ?? '')));
    const detail = notifDetail(n);
    if (detail) texte.append(creerElement('span', 'cloche-detail', detail));
    texte.append(creerElement('span', 'cloche-quand', typeof dateLisible === 'function' ? dateLisible(n.quand) : ''));
    b.append(icone, texte);
    b.addEventListener('click', () => suivreNotif(n));
    return b;
  }

  function dessinerCloche() {
    if (!clocheListe) return;
    if (notifsListe.length === 0) clocheListe.replaceChildren(etat('Rien pour l’instant.'));
    else clocheListe.replaceChildren(...notifsListe.map(ligne));
  }

  // The only sign for whoever keeps the program in front or refuses bubbles.
  function secouer() {
    if (!clocheBtn) return;
    clocheBtn.classList.remove('sonne');
    void clocheBtn.offsetWidth;
    clocheBtn.classList.add('sonne');
  }

  function ouvrirPanneau() {
    if (!clochePanneau) return;
    clochePanneau.classList.add('ouvert');
    if (clocheBtn) clocheBtn.setAttribute('aria-expanded', 'true');
    if (clocheListe) clocheListe.replaceChildren(etat('Chargement…'));
    sansAttendre(verifierNotifs(true), 'Cloche :');
  }

  function fermerPanneau() {
    if (!clochePanneau) return;
    clochePanneau.classList.remove('ouvert');
    if (clocheBtn) clocheBtn.setAttribute('aria-expanded', 'false');
  }

  // gestes
  async function sonner() {
    const nouvelles = notifsListe.filter((n) => !n.lu && identifiant(n) > notifsAnnoncees);
    if (nouvelles.length === 0) return;
    notifsAnnoncees = plusGrandId(nouvelles);
    secouer();
    const pont = typeof pontNotif === 'function' ? pontNotif() : null;
    if (!pont || !(await bullePermise(pont))) return;
    for (const n of nouvelles.slice(0, BULLES_MAX)) envoyerBulle(pont, String(n.titre ?? ''), notifDetail(n));
  }

  // Up to the highest id shown, not everything: what arrives while the user
  // reads stays unread.
  async function marquerCloche() {
    if (notifsListe.length === 0) return;
    const jusqua = plusGrandId(notifsListe);
    let reponse;
    try {
      reponse = await invoke('notifications_lues', { jusqua });
    } catch {
      return;
    }
    notifsNonLues = Number(reponse && reponse.nonLues) || 0;
    for (const n of notifsListe) if (identifiant(n) <= jusqua) n.lu = true;
    majPastilleCloche();
  }

  async function verifierNotifs(enOuvrant, deja) {
    if (!peutDemander()) return;
    let r = deja;
    if (!r) {
      try {
        r = await invoke('notifications', {});
      } catch {
        if (enOuvrant && ouvert() && clocheListe) clocheListe.replaceChildren(etat('Indisponible pour le moment.'));
        return;
      }
    }
    notifsListe = r && Array.isArray(r.notifications) ? r.notifications.filter((n) => n && typeof n === 'object') : [];
    notifsNonLues = Number(r && r.nonLues) || 0;
    majPastilleCloche();
    await sonner();
    if (enOuvrant && ouvert()) {
      dessinerCloche();
      await marquerCloche();
    }
  }

  async function toutMarquerLu() {
    if (!peutDemander()) return;
    let reponse;
    try {
      reponse = await invoke('notifications_lues', {});
    } catch {
      return;
    }
    notifsNonLues = Number(reponse && reponse.nonLues) || 0;
    for (const n of notifsListe) n.lu = true;
    majPastilleCloche();
    dessinerCloche();
  }

  function suivreNotif(n) {
    fermerPanneau();
    if (n.genre === 'message') {
      if (typeof ouvrirMessagerie === 'function') sansAttendre(ouvrirMessagerie(n.de || undefined), 'Cloche :');
      else if (typeof showPage === 'function') showPage('messages');
      return;
    }
    if (typeof showPage === 'function') showPage('amis');
  }

  async function recevoirVeille(notifications, messagesNonLus) {
    await verifierNotifs(false, notifications);
    appelerSiPresent('majPastilleMessages', messagesNonLus);
  }

  function arreterSondageNotifs() {
    if (notifsMinuteur !== null) window.clearTimeout(notifsMinuteur);
    notifsMinuteur = null;
  }

  // branchement
  if (clocheDessin) clocheDessin.innerHTML = iconeHtml('cloche', 19);
  if (clocheBtn) {
    clocheBtn.addEventListener('click', () => {
      if (ouvert()) fermerPanneau();
      else ouvrirPanneau();
    });
  }
  if (clocheToutLu) clocheToutLu.addEventListener('click', () => sansAttendre(toutMarquerLu(), 'Cloche :'));
  // In the capture phase: a handler that stops the click cannot keep the panel open.
  document.addEventListener('click', (e) => {
    if (!ouvert()) return;
    if (clochePanneau.contains(e.target) || (clocheBtn && clocheBtn.contains(e.target))) return;
    fermerPanneau();
  }, true);
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && ouvert()) fermerPanneau();
  });

  Object.assign(window, { recevoirVeille, arreterSondageNotifs, notifDetail });
})();
