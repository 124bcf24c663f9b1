// Trades: agreements recorded between two trainers, carried out in the game. The bar of the
// mutual-help window composes one; the friends page lists, answers, withdraws and concludes them.
// Offre : trocNom, trocJeuNom, trocPhrase, trocPreparer, trocChoisir, chargerTroc, TROC_ETATS
// Utilise : the element registry, nomAffiche, creerElement, enGras, sansAttendre, pluriel, messageErreur, direEtat, enChiffres, sessionRefusee (noyau) · iconeHtml
//   (icones) · demanderConfirmation, prevenirErreur (confirmer) · currentTab (formes) · invoke, exigeCompte,
//   avatarDiscord, dateLisible, nomJournal, libelleDex (compte) ·
//   amiProgression (entraide) · ouvrirMessagerie (messagerie)

const TROC_ETATS = {
  propose: { label: 'en attente', classe: 'etat-attente' },
  accepte: { label: 'accepté', classe: 'etat-ok' },
  refuse: { label: 'refusé', classe: 'etat-non' },
  annule: { label: 'retiré', classe: 'etat-non' },
  fait: { label: 'fait', classe: 'etat-fini' },
};

(() => {
  'use strict';
  // état
  const RAPPEL_JOURS = 7;
  const JOUR_MS = 86400000;
  const trocSel = { veux: null, donne: null };
  const COLONNES = { veux: 'echangeLui', donne: 'echangeMoi' };

  // calculs
  const enTexte = (v) => String(v ?? '');

  function trocNom(slug) {
    return typeof nomJournal === 'function' ? nomJournal(slug) : enTexte(slug);
  }

  function trocJeuNom(cle) {
    return typeof libelleDex === 'function' ? libelleDex(cle) : enTexte(cle);
  }

  function trocPhrase(e) {
    const t = e && typeof e === 'object' ? e : {};
    if (t.genre === 'don') return t.jeRecois ? `${trocNom(t.jeRecois)}, offert` : `${trocNom(t.jeDonne)}, en cadeau`;
    if (t.genre === 'demande') return t.jeDonne ? `${trocNom(t.jeDonne)}, demandé` : `${trocNom(t.jeRecois)}, tu le demandes`;
    return `${trocNom(t.jeRecois)} contre ${trocNom(t.jeDonne)}`;
  }

  // Whole days between then and now; an unreadable date counts 0.
  function joursDepuis(quand, maintenant) {
    const t = Date.parse(quand);
    return Number.isNaN(t) ? 0 : Math.floor((maintenant - t) / JOUR_MS);
  }

  const etatDe = (e) => TROC_ETATS[e.etat] || { label: enTexte(e.etat), classe: '' };
  const quandDe = (e) => dateLisible(e.majLe || e.quand);

  // the bar
  function comparePseudo() {
    return typeof amiProgression !== 'undefined' && amiProgression && amiProgression.pseudo
      ? String(amiProgression.pseudo) : '';
  }

  function majBarre() {
    if (!trocBarre) return;
    const don = Boolean(trocSel.donne) && !trocSel.veux;
    const demande = Boolean(trocSel.veux) && !trocSel.donne;
    trocDonne.textContent = trocSel.donne ? nomAffiche(trocSel.donne) : 'Sans rien offrir en échange';
    trocVeux.textContent = trocSel.veux ? nomAffiche(trocSel.veux) : 'Sans rien demander en retour';
    trocDonne.classList.toggle('rempli', Boolean(trocSel.donne));
    trocVeux.classList.toggle('rempli', Boolean(trocSel.veux));
    if (trocContre) trocContre.textContent = don || demande ? '·' : 'contre';
    trocEnvoyer.textContent = don ? 'Offrir ce Pokémon' : demande ? 'Demander ce Pokémon' : 'Proposer l’échange';
    desactiver(trocEnvoyer, !trocSel.donne && !trocSel.veux);
  }

  function oterMarques() {
    for (const id of Object.values(COLONNES)) {
      const colonne = document.getElementById(id);
      if (colonne) for (const l of colonne.querySelectorAll('.choisi')) l.classList.remove('choisi');
    }
  }

  function trocPreparer() {
    trocSel.veux = null;
    trocSel.donne = null;
    if (!trocBarre) return;
    trocBarre.hidden = comparePseudo() === '';
    trocMot.value = '';
    direEtat(trocEtat, '');
    const onglet = typeof currentTab !== 'undefined' ? currentTab : '';
    trocJeu.textContent = onglet ? `sur ${trocJeuNom(onglet === 'home' ? 'national' : onglet)}` : '';
    majBarre();
  }

  function trocChoisir(cote, entry, ligne) {
    if (cote !== 'veux' && cote !== 'donne') return;
    const colonne = document.getElementById(COLONNES[cote]);
    const deja = trocSel[cote] && entry && trocSel[cote].name === entry.name;
    if (colonne) for (const l of colonne.querySelectorAll('.choisi')) l.classList.remove('choisi');
    trocSel[cote] = deja ? null : entry || null;
    if (!deja && ligne) ligne.classList.add('choisi');
    majBarre();
  }

  async function proposer() {
    if (!exigeCompte('proposer un échange')) return;
    const pseudo = comparePseudo();
    if ((!trocSel.veux && !trocSel.donne) || !pseudo) return;
    occuper(trocEnvoyer);
    direEtat(trocEtat, 'Envoi…');
    const onglet = typeof currentTab !== 'undefined' && currentTab && currentTab !== 'home' ? currentTab : 'national';
    const mot = trocMot.value.trim();
    const offert = trocSel.donne ? trocSel.donne.name : '';
    const demande = trocSel.veux ? trocSel.veux.name : '';
    try {
      await invoke('echange_proposer', { pseudo, dex: onglet, offert, demande, mot: mot || null });
    } catch (e) {
      if (!sessionRefusee(e)) direEtat(trocEtat, messageErreur(e), 'erreur');
      occuper(trocEnvoyer, false);
      return;
    }
    direEtat(trocEtat, !demande ? 'Don envoyé.' : !offert ? 'Demande envoyée.' : 'Proposition envoyée.', 'succes');
    trocSel.veux = null;
    trocSel.donne = null;
    trocMot.value = '';
    oterMarques();
    occuper(trocEnvoyer, false);
    majBarre();
    sansAttendre(chargerTroc(), 'Échanges :');
  }

  // the friends page
  function bouton(texte, action, principal) {
    const b = creerElement('button', principal ? 'toggle-btn primary' : 'toggle-btn', texte);
    b.type = 'button';
    b.addEventListener('click', () => sansAttendre(action(), 'Échanges :'));
    return b;
  }

  async function agir(commande, args, titre) {
    try {
      await invoke(commande, args);
    } catch (e) {
      if (!sessionRefusee(e)) prevenirErreur(titre, messageErreur(e));
      return;
    }
    await chargerTroc();
  }

  function repondre(e, reponse) {
    if (!exigeCompte('répondre à un échange')) return Promise.resolve();
    return agir('echange_reponse', { id: e.id, reponse }, 'Réponse impossible');
  }

  async function conclure(e) {
    const oui = await demanderConfirmation({
      eyebrow: 'Échange',
      titre: 'Marquer cet échange comme fait ?',
      note: 'À cocher une fois que vous l’avez réellement effectué dans le jeu. La discussion se ferme, mais reste lisible.',
      libelleAction: 'C’est fait',
    });
    if (oui) await agir('echange_fait', { id: e.id }, 'Impossible');
  }

  function boutonsDe(e) {
    const recu = e.sens === 'recu';
    const liste = [];
    if (e.etat === 'propose' && recu) {
      liste.push(bouton('Accepter', () => repondre(e, 'accepte'), true), bouton('Refuser', () => repondre(e, 'refuse')));
    } else if (e.etat === 'propose') {
      liste.push(bouton('Retirer', () => agir('echange_annuler', { id: e.id }, 'Retrait impossible')));
    } else if (e.etat === 'accepte') {
      liste.push(bouton('C’est fait', () => conclure(e), true));
    }
    const n = Number(e.messages) || 0;
    const discuter = bouton(n > 0 ? `Discuter (${n})` : 'Discuter', async () => {
      if (typeof ouvrirMessagerie === 'function') await ouvrirMessagerie(enTexte(e.avec && e.avec.pseudo));
    });
    discuter.insertAdjacentHTML('afterbegin', `${iconeHtml('bulle', 14)} `);
    if (n > 0) discuter.title = `${n} ${pluriel(n, 'message')} dans cette discussion`;
    liste.push(discuter);
    return liste;
  }

  function ligneTroc(e) {
    const avec = e.avec && typeof e.avec === 'object' ? e.avec : {};
    const pseudo = enTexte(avec.pseudo);
    const etat = etatDe(e);
    const ligne = creerElement('div', 'troc-ligne');
    if (etat.classe) ligne.classList.add(etat.classe);
    const avatar = creerElement('img', 'troc-avatar');
    avatar.alt = '';
    avatar.src = avatarDiscord(avec.discordId, avec.avatar, 64);
    const corps = creerElement('div', 'troc-corps');
    corps.append(
      creerElement('span', 'troc-titre', e.sens === 'recu' ? `${pseudo} te propose` : `Tu proposes à ${pseudo}`),
      creerElement('span', 'troc-quoi', `${trocPhrase(e)}  ·  sur ${trocJeuNom(e.dex)}`),
    );
    if (e.mot) corps.append(creerElement('span', 'troc-mot', `« ${enTexte(e.mot)} »`));
    const bas = creerElement('span', 'troc-bas');
    bas.append(creerElement('span', 'troc-etat', etat.label), creerElement('span', '', quandDe(e)));
    corps.append(bas);
    const actions = creerElement('div', 'troc-actions-ligne');
    actions.append(...boutonsDe(e));
    ligne.append(avatar, corps, actions);
    return ligne;
  }

  function dessinerRappels(echanges, maintenant) {
    if (!trocRappels) return;
    const vieux = echanges.filter((e) => e.etat === 'propose' && e.sens === 'recu'
      && joursDepuis(e.quand, maintenant) >= RAPPEL_JOURS);
    trocRappels.hidden = vieux.length === 0;
    trocRappels.replaceChildren(...vieux.map((e) => {
      const rappel = creerElement('div', 'troc-rappel');
      const picto = creerElement('span', 'troc-rappel-picto');
      picto.innerHTML = iconeHtml('sablier', 17);
      const texte = creerElement('div', 'troc-rappel-texte');
      texte.append(enGras(enTexte(e.avec && e.avec.pseudo)),
        ` attend depuis ${joursDepuis(e.quand, maintenant)} jours  ·  ${trocPhrase(e)}, sur ${trocJeuNom(e.dex)}`);
      const actions = creerElement('div', 'troc-rappel-actions');
      actions.append(bouton('Accepter', () => repondre(e, 'accepte'), true), bouton('Refuser', () => repondre(e, 'refuse')));
      texte.append(actions);
      rappel.append(picto, texte);
      return rappel;
    }));
  }

  function dessinerHistorique(faits) {
    if (!trocHistoriqueBloc || !trocHistorique) return;
    trocHistoriqueBloc.hidden = faits.length === 0;
    if (faits.length === 0) {
      trocHistorique.replaceChildren();
      return;
    }
    const partenaires = new Set(faits.map((e) => enTexte(e.avec && e.avec.pseudo).toLowerCase()));
    const n = faits.length;
    const resume = creerElement('p', 'troc-historique-resume',
      `${enChiffres(n)} ${pluriel(n, 'échange conclu', 'échanges conclus')} avec ${enChiffres(partenaires.size)} ${pluriel(partenaires.size, 'dresseur')}`
      + '  ·  marqués faits à la main, de part ou d’autre');
    trocHistorique.replaceChildren(resume, ...faits.map((e) => {
      const ligne = creerElement('div', 'troc-histo-ligne');
      const quoi = creerElement('span');
      quoi.append(enGras(enTexte(e.avec && e.avec.pseudo)), `  ·  ${trocPhrase(e)}  ·  ${trocJeuNom(e.dex)}`);
      ligne.append(quoi, creerElement('span', 'troc-histo-quand', quandDe(e)));
      return ligne;
    }));
  }

  async function chargerTroc() {
    if (!trocListe || typeof invoke !== 'function') return;
    let r;
    try {
      r = await invoke('echanges');
    } catch (e) {
      if (sessionRefusee(e)) return;
      trocListe.replaceChildren(creerElement('p', 'state-msg', 'Échanges indisponibles pour le moment.'));
      return;
    }
    const echanges = (r && Array.isArray(r.echanges) ? r.echanges : []).filter((e) => e && typeof e === 'object');
    dessinerRappels(echanges, Date.now());
    const vivants = echanges.filter((e) => e.etat !== 'fait');
    if (vivants.length === 0) trocListe.replaceChildren(creerElement('p', 'state-msg', 'Aucun échange en cours.'));
    else trocListe.replaceChildren(...vivants.map(ligneTroc));
    dessinerHistorique(echanges.filter((e) => e.etat === 'fait'));
  }

  // branchement
  if (trocEnvoyer) trocEnvoyer.addEventListener('click', () => sansAttendre(proposer(), 'Échanges :'));

  Object.assign(window, { trocNom, trocJeuNom, trocPhrase, trocPreparer, trocChoisir, chargerTroc });
})();
