// The adventure save: the local copy under STORAGE_KEY, the debounced save,
// and the online save read and written through the core. The service is the
// authority; the local copy keeps what it has not acknowledged yet.
// Offre : queueSave, loadProgress, buildSavePayload, construireDex, readServerSave, writeServerSave,
//   readServerProfiles, ouvrirProfil, sauvegardeLue, aventureAOuvrir, dresseurConnu, profilOuvert,
//   majMarqueLocale, etatDesChangements, retenirQuestions, changementsNonEnvoyes,
//   envoyerAvantDeconnexion, ecrireCopieLocale, rendreMisesDeCote, retenirPseudoDeSession
// Utilise : STORAGE_KEY, the collection model, allEntries, progressToJSON, progressFromJSON, resetAllProgress, listeDe,
//   storageGet, storageSet, saveTimer, playerName, PSEUDO_LONGUEUR_GARDEE, texteCoupe, poserTexte, exigeCompte, appelerSiPresent, appelerCoeur, messageErreur, sessionRefusee, estObjet,
//   pluriel, enChiffres, texteDe, titleCase, sansAttendre, suivreAttente, pendantAttente (noyau) · demanderChoix, prevenir,
//   prevenirErreur (confirmer) · nomDeChasse, deNom (chasse) · appliquerNiveauFormes (formes) · updateHome (accueil) · updateProgress (dex) · renderList
//   (grille) · invoke, perdreSession, appliquerDresseur, dresseurCourant, sessionOuverte,
//   profilCourant, profilsConnus, majBoutonProfil, fermerProfilModal (compte)
// The three save entry points are called by their global names: the account
// module may put its own in their place.

(() => {
  'use strict';
  const DELAI_SAUVEGARDE = 400;
  const REPRISES_MS = [15000, 30000, 60000, 120000, 300000];

  // What the page knows of the online save, so that nothing it holds can
  // replace an online save it has not read in this run.
  const synchro = {
    luPour: null, // key (trainer, adventure) whose online save was read: writes go there only
    base: null, // "exportedAt" of that online save as last read or written; null when it has none
    enVol: null, // "exportedAt" of the last write sent whose answer never came: the service may hold it
    proprietaire: { dresseur: null, profil: null }, // whose the model in memory is
    enAttente: false, // the local copy holds changes the service has not acknowledged
    version: 0, // counts the local writes, so that a late reply never clears a newer change
    envois: Promise.resolve(), // one write to the service at a time
    rapprochement: null, // a read and comparison in flight
    reprise: null,
    essais: 0,
    echecs: 0, // writes to the service that failed, so that a caller knows one failed while it waited
    indecis: false, // the player left the question unanswered: only a gesture asks again
    nonGardee: null, // the copy the storage refused, newer than the one it holds
    auCoeur: false, // whether the core keeps a copy beside the storage (null: not known)
    echecCoeur: null, // why the core could not keep a copy it had to keep (a full disk): the storage's word is no proof
    gardeePrevue: false, // a keeping of the latest change is queued for the end of this task
    ecriture: 0, // write order of the local copies, carried by each: the clock can be set back or ahead
    ecrite: null, // {dresseur, profil, player, enAttente, texte} of the copy in place, which the next one replaces
    aMettreDeCote: [], // texts of other owners' pending copies to set aside before anything replaces them
    misesDeCote: Promise.resolve(true), // one setting aside at a time, in order
    autres: [], // those copies, for their owner to find should they open their adventure in this run
    questionsRetenues: false, // the start has not drawn its first screen yet: a question waits for it
    questionRetenue: false, // one waits
    nomsLus: new Map(), // adventure id -> its name, as the copies carry it
    quittee: null, // key of the adventure an opening leaves, while it reads the next one
    pseudoSession: '', // the pseudo of the session file (that of its sign-in, also once renamed)
    sessionDeLaCopie: '', // the one the copy read at start was written under
    attenteOuverture: null, // the indicator of the opening under way, which its question replaces
  };
  const marque = document.getElementById('marqueLocale');

  function dresseurConnu() {
    return typeof dresseurCourant !== 'undefined' && dresseurCourant ? dresseurCourant : null;
  }

  function profilOuvert() {
    return typeof profilCourant !== 'undefined' && profilCourant ? profilCourant : null;
  }

  // The Discord id outlives a change of pseudo.
  function cleDresseur(dresseur) {
    if (!dresseur) return null;
    return String(dresseur.discordId || dresseur.pseudo || '') || null;
  }

  function cleAventure(dresseur, profil) {
    return JSON.stringify([dresseur ?? null, profil ?? null]);
  }

  function aventureCourante() {
    const profil = profilOuvert();
    return { dresseur: cleDresseur(dresseurConnu()), profil: profil && profil.id !== undefined ? profil.id : null };
  }

  function cleCourante() {
    const { dresseur, profil } = aventureCourante();
    return cleAventure(dresseur, profil);
  }

  // The adventure whose collection the model holds, which a sign-in or a switch may have left.
  function cleDuModele() {
    return cleAventure(synchro.proprietaire.dresseur, synchro.proprietaire.profil);
  }

  function buildSavePayload() {
    const national = Object.hasOwn(allProgress, 'national') ? allProgress.national : null;
    const details = typeof detailsCapture !== 'undefined' ? detailsCapture : null;
    return {
      exportedAt: new Date().toISOString(),
      player: playerName,
      dex: progressToJSON(),
      caught: national ? [...national.caught] : [],
      shiny: national ? [...national.shiny] : [],
      chasses: typeof chasses !== 'undefined' ? listeDe(chasses) : [],
      chassesFinies: typeof chassesFinies !== 'undefined' ? listeDe(chassesFinies) : [],
      objectifs: typeof objectifs !== 'undefined' ? listeDe(objectifs) : [],
      detailsCapture: estObjet(details) ? details : {},
      defis: typeof defis !== 'undefined' ? listeDe(defis) : [],
      recherches: typeof recherches !== 'undefined' ? listeDe(recherches) : [],
      // Whose copy this is and whether the service has it; never sent.
      dresseur: synchro.proprietaire.dresseur,
      profil: synchro.proprietaire.profil,
      nomProfil: nomDuProprietaire(),
      enLigne: synchro.base,
      envoiSansReponse: synchro.enVol,
      enAttente: synchro.enAttente,
      ecriture: synchro.ecriture,
      pseudoSession: synchro.pseudoSession,
    };
  }

  function versEnvoi(copie) {
    return {
      version: 1,
      player: copie.player,
      exportedAt: copie.exportedAt,
      dex: copie.dex,
      captures: copie.caught,
      shiny: copie.shiny,
      chasses: copie.chasses,
      chassesFinies: copie.chassesFinies,
      objectifs: copie.objectifs,
      detailsCapture: copie.detailsCapture,
      defis: copie.defis,
      recherches: copie.recherches,
    };
  }

  function construireDex() {
    return versEnvoi(buildSavePayload());
  }

  // A copy the storage refuses stays in memory: the stored one is older and must never come back.
  // Beside the storage, the core keeps on disk what the service does not hold yet and what the
  // storage refused, so a close, a crash of the web process or a full storage loses none of it.
  async function ecrireCopieLocale() {
    synchro.ecriture += 1;
    const copie = buildSavePayload();
    const texte = JSON.stringify(copie);
    if (!(await mettreDeCoteAvant(copie))) {
      // Neither copy is replaced while the other owner's changes have nowhere else to go.
      synchro.nonGardee = texte;
      majMarqueLocale();
      return;
    }
    synchro.ecrite = { dresseur: copie.dresseur, profil: copie.profil, player: copie.player, enAttente: copie.enAttente, texte };
    const stockee = await storageSet(STORAGE_KEY, texte);
    synchro.nonGardee = stockee ? null : texte;
    const aGarder = synchro.enAttente || !stockee;
    if (aGarder || synchro.auCoeur !== false) {
      try {
        await appelerCoeur('ecrire_copie_locale', { texte: aGarder ? texte : null });
        synchro.auCoeur = aGarder;
        synchro.echecCoeur = null;
      } catch (e) {
        console.error('Copie locale :', e);
        // Not known now: the next copy tries again, removal included.
        synchro.auCoeur = null;
        synchro.echecCoeur = aGarder ? raisonDuCoeur(e) : null;
      }
    } else {
      synchro.echecCoeur = null;
    }
    majMarqueLocale();
  }

  // Two copies of one history: one trainer's, of one adventure (a copy made before the service named
  // the adventure, or before anyone signed in, is of any).
  function memeHistoire(a, b) {
    const [da, db] = [a.dresseur ?? null, b.dresseur ?? null];
    if (da !== null && db !== null && da !== db) return false;
    // A copy made before the service answered (a first start offline) knows its trainer by pseudo.
    if ((da === null || db === null) && pseudoDe(a) && pseudoDe(b) && pseudoDe(a) !== pseudoDe(b)) return false;
    const [pa, pb] = [a.profil ?? null, b.profil ?? null];
    return pa === null || pb === null || pa === pb;
  }

  const pseudoDe = (copie) => (typeof copie.player === 'string' ? copie.player : '');

  // Whether a copy is this trainer's: by the key it carries, else by its pseudo, or the one of the
  // session it was made under (the session file keeps the pseudo of its sign-in, also once renamed).
  function copieDuDresseur(copie, dresseur) {
    if (copie.dresseur !== null && copie.dresseur !== undefined) return copie.dresseur === cleDresseur(dresseur);
    const noms = [pseudoDe(copie), typeof copie.pseudoSession === 'string' ? copie.pseudoSession : ''].filter(Boolean);
    return Boolean(dresseur) && noms.some((nom) => nom === dresseur.pseudo || nom === synchro.pseudoSession);
  }

  function ordreDe(copie) {
    const n = copie ? copie.ecriture : 0;
    return Number.isSafeInteger(n) && n > 0 ? n : 0;
  }

  // The file the player can pour back with the import of the Settings page, named after the
  // adventure (given, or the copy's own when known, else the name the copy carries: a start sets
  // copies aside before the adventures are read) so that the import completes that one.
  function fichierMisDeCote(copie, raison, aventure) {
    const nom = nomDAventure(aventure ?? aventureDuNumero(copie.profil)) ?? nomDAventure({ nom: copie.nomProfil });
    return JSON.stringify({
      format: 'curioledger-1',
      exporteLe: new Date().toISOString(),
      miseDeCote: raison,
      aventures: [{ nom: nom ?? 'Aventure mise de côté', dex: copie }],
    });
  }

  function aventureDuNumero(id) {
    if (id === null || id === undefined) return null;
    const connus = typeof profilsConnus !== 'undefined' ? listeDe(profilsConnus) : [];
    return [profilOuvert(), ...connus].find((p) => p && p.id === id) ?? null;
  }

  // The owner's adventure by its name, also before the adventures are read: the name its copy carried.
  function nomDuProprietaire() {
    const { profil } = synchro.proprietaire;
    const nom = nomDAventure(aventureDuNumero(profil));
    if (nom !== null) synchro.nomsLus.set(profil, nom);
    return nom ?? synchro.nomsLus.get(profil) ?? null;
  }

  const nomDAventure = (p) => (p && typeof p.nom === 'string' && p.nom !== '' ? p.nom : null);

  // The reason of the files whose changes go back to their trainer at sign-in; the others wait
  // for the import of the Settings page.
  const RAISON_EN_ATTENTE = 'changements d’un autre dresseur ou d’une autre aventure, pas encore envoyés';
  const RAISON_SANS_AVENTURE = 'changements d’une aventure supprimée depuis, pas encore envoyés';

  // Sets a copy aside in the core's folder; its path, or a rejection with the core's words.
  function mettreDeCote(copie, raison, aventure) {
    return appelerCoeur('mettre_copie_de_cote', { texte: fichierMisDeCote(copie, raison, aventure) });
  }

  // Another owner's changes not sent yet are set aside before a copy of someone else replaces them.
  // False when that failed: then nothing may replace them.
  function mettreDeCoteAvant(copie) {
    const ecrite = synchro.ecrite;
    if (ecrite && ecrite.enAttente === true && !memeHistoire(ecrite, copie)) {
      const laissee = lireCopie(ecrite.texte);
      if (laissee) {
        synchro.aMettreDeCote.push(laissee);
        synchro.autres.push(laissee);
      }
      synchro.ecrite = null;
    }
    synchro.misesDeCote = synchro.misesDeCote.then(async () => {
      while (synchro.aMettreDeCote.length > 0) {
        try {
          await mettreDeCote(synchro.aMettreDeCote[0], RAISON_EN_ATTENTE);
        } catch (e) {
          console.error('Copie mise de côté :', e);
          synchro.echecCoeur = raisonDuCoeur(e);
          return false;
        }
        synchro.aMettreDeCote.shift();
      }
      return true;
    });
    return synchro.misesDeCote;
  }

  // "Copie locale non gardée : disque plein" gives "disque plein".
  function raisonDuCoeur(e) {
    const texte = messageErreur(e);
    const deux = texte.indexOf(' : ');
    return (deux >= 0 ? texte.slice(deux + 3) : texte).replace(/\.$/, '') || 'refus du disque';
  }

  // What the player can do about it: room helps a full disk, never a folder that cannot be written.
  function conseilDuDisque(raison) {
    return /lecture seule|accès refusé/.test(raison)
      ? 'le dossier où l’application garde tes données ne peut pas être écrit : rends-le accessible en écriture'
      : 'libère de la place si le disque est plein';
  }

  // Moves with every change made here and every save read or written: what was read of the
  // service before it moved may be out of date.
  function etatDesChangements() {
    return `${synchro.version}|${synchro.base}`;
  }

  // The change is kept as soon as it is made; only the sending waits for the delay. Several
  // changes of one gesture (one task) make one copy, written at its end.
  function garderLeChangement() {
    synchro.version += 1;
    synchro.enAttente = true;
    // A model nobody owned yet (a computer with no local copy, whose first read
    // failed) becomes this trainer's with the first change made in it.
    if (!synchro.proprietaire.dresseur && dresseurConnu()) synchro.proprietaire = aventureCourante();
    if (synchro.gardeePrevue) return;
    synchro.gardeePrevue = true;
    queueMicrotask(() => {
      synchro.gardeePrevue = false;
      ecrireCopieLocale().catch((e) => console.error('Copie locale :', e));
    });
  }

  // The copy in place, or the one set aside in this run that holds this adventure's changes.
  async function copieLocale(profil) {
    const enPlace = lireCopie(synchro.nonGardee ?? await storageGet(STORAGE_KEY));
    if (copieDeLAventure(enPlace, profil)) return enPlace;
    return synchro.autres.find((c) => copieDeLAventure(c, profil)) ?? enPlace;
  }

  function lireCopie(texte) {
    try {
      const copie = typeof texte === 'string' ? JSON.parse(texte) : null;
      return estObjet(copie) ? copie : null;
    } catch {
      return null;
    }
  }

  // Which of the storage's copy and the core's the start takes. Of one history, the one written last
  // (the storage refused the newer, or the web view had no time to write it before a close or a
  // crash), by the write counter, never the clock; copies of earlier versions, without the counter,
  // the pending one, then the core's, which reaches the disk at once. Of two owners, the pending one,
  // then the signed-in trainer's, then the one written last.
  function copieRetenue(locale, gardee, pseudo) {
    if (!gardee) return 'stockage';
    if (!locale) return 'coeur';
    const [nl, ng] = [ordreDe(locale), ordreDe(gardee)];
    const [al, ag] = [locale.enAttente === true, gardee.enAttente === true];
    if (memeHistoire(locale, gardee)) {
      if (nl !== ng) return ng > nl ? 'coeur' : 'stockage';
      if (al !== ag) return ag ? 'coeur' : 'stockage';
      return nl === 0 && ag ? 'coeur' : 'stockage';
    }
    if (al !== ag) return ag ? 'coeur' : 'stockage';
    if (al && pseudo && (locale.player === pseudo) !== (gardee.player === pseudo)) {
      return gardee.player === pseudo ? 'coeur' : 'stockage';
    }
    return ng > nl ? 'coeur' : 'stockage';
  }

  async function pseudoDeLaSession(etatDemande) {
    try {
      const etat = await etatDemande;
      return etat && etat.connecte === true && typeof etat.pseudo === 'string' ? etat.pseudo : '';
    } catch {
      return '';
    }
  }

  // The copy to start from (its text). The one not taken, when it holds another owner's changes
  // not sent yet, is set aside first; should that fail, neither copy is replaced.
  async function copieDeDepart(etatDemande) {
    const stockee = await storageGet(STORAGE_KEY);
    let texte = null;
    try {
      texte = await appelerCoeur('lire_copie_locale', {});
    } catch (e) {
      console.error('Copie locale :', e);
    }
    const gardee = lireCopie(texte);
    synchro.auCoeur = texte === null ? false : typeof texte === 'string' ? true : null;
    const locale = lireCopie(stockee);
    synchro.ecriture = Math.max(ordreDe(locale), ordreDe(gardee));
    const deuxEnAttente = locale && gardee && locale.enAttente === true && gardee.enAttente === true;
    const pseudo = deuxEnAttente ? await pseudoDeLaSession(etatDemande) : '';
    const duCoeur = copieRetenue(locale, gardee, pseudo) === 'coeur';
    const [prise, textePris, laissee] = duCoeur ? [gardee, texte, locale] : [locale, stockee, gardee];
    if (prise) {
      synchro.ecrite = { dresseur: prise.dresseur, profil: prise.profil, player: prise.player, enAttente: prise.enAttente, texte: textePris };
    }
    let ecartee = false;
    if (prise && laissee && laissee.enAttente === true && !memeHistoire(laissee, prise)) {
      synchro.aMettreDeCote.push(laissee);
      synchro.autres.push(laissee);
      ecartee = await mettreDeCoteAvant(prise);
      if (!ecartee) {
        if (duCoeur) synchro.nonGardee = texte;
        return textePris;
      }
    }
    if (duCoeur) {
      if (!(await storageSet(STORAGE_KEY, texte))) synchro.nonGardee = texte;
    } else if (ecartee) {
      // The core's copy set aside: it now keeps this one, or none.
      try {
        await appelerCoeur('ecrire_copie_locale', { texte: prise.enAttente === true ? stockee : null });
        synchro.auCoeur = prise.enAttente === true;
      } catch (e) {
        console.error('Copie locale :', e);
        synchro.auCoeur = null;
      }
    }
    return textePris;
  }

  // `etatDemande`: the core's answer to `etat`, asked beside this read; it tells whose session
  // this is when two trainers' copies wait.
  async function loadProgress(etatDemande) {
    const texte = await copieDeDepart(etatDemande);
    if (texte === null) return;
    try {
      const copie = JSON.parse(texte);
      progressFromJSON(copie);
      playerName = copie && typeof copie.player === 'string' ? texteCoupe(copie.player, PSEUDO_LONGUEUR_GARDEE) : '';
      const source = copie && typeof copie === 'object' ? copie : {};
      synchro.proprietaire = { dresseur: source.dresseur ?? null, profil: source.profil ?? null };
      if (typeof source.nomProfil === 'string') synchro.nomsLus.set(synchro.proprietaire.profil, source.nomProfil);
      synchro.base = source.enLigne ?? null;
      synchro.enVol = source.envoiSansReponse ?? null;
      synchro.enAttente = source.enAttente === true;
      synchro.sessionDeLaCopie = typeof source.pseudoSession === 'string' ? source.pseudoSession : '';
    } catch {
      resetAllProgress();
      return;
    }
    // Whatever the start finds (the service away, or back later), changes
    // this computer still holds are sent without waiting for a new tick.
    if (synchro.enAttente) planifierReprise();
  }

  // The pseudo the session file gives ('' once signed out). When the local copy is another
  // trainer's, the model is emptied, and the copy's changes not sent yet are set aside at this
  // trainer's first change, before anything replaces them.
  function retenirPseudoDeSession(pseudo) {
    synchro.pseudoSession = pseudo || '';
    const auNomDe = synchro.sessionDeLaCopie || playerName;
    synchro.sessionDeLaCopie = '';
    if (!pseudo || !playerName || pseudo === auNomDe) return;
    resetAllProgress();
    playerName = '';
    synchro.proprietaire = { dresseur: null, profil: null };
    Object.assign(synchro, { enAttente: false, base: null, enVol: null, luPour: null });
    if (synchro.reprise) window.clearTimeout(synchro.reprise);
    synchro.reprise = null;
    synchro.essais = 0;
    majMarqueLocale();
  }

  function queueSave() {
    if (!exigeCompte('enregistrer ta progression')) return;
    if (!playerName) return;
    garderLeChangement();
    if (saveTimer) window.clearTimeout(saveTimer);
    saveTimer = window.setTimeout(sauverMaintenant, DELAI_SAUVEGARDE);
  }

  // The sent object is built now, so it holds every change made during the wait; each one was
  // kept when it was made.
  function sauverMaintenant() {
    saveTimer = null;
    return window.writeServerSave();
  }

  // A save still waiting for its timer is written before anything replaces the model.
  async function viderSauvegardeEnAttente() {
    if (!saveTimer) return;
    window.clearTimeout(saveTimer);
    await sauverMaintenant();
  }

  const listeDeSlugs = (v) => Array.isArray(v) && v.every((slug) => typeof slug === 'string');
  const absentOu = (v, forme) => v === undefined || forme(v);

  // A save in one of the shapes the reader takes (the per-dex "dex", or the legacy flat lists),
  // its lists lists of slugs, and dated as the program dates its saves or holding a tick. Anything
  // else read as a save would empty the model, and the next write would empty the online one.
  function tientUneCollection(save) {
    if (!estObjet(save) || !absentOu(save.exportedAt, (d) => typeof d === 'string' && d !== '')) return false;
    if (!['caught', 'captures', 'shiny'].every((cle) => absentOu(save[cle], listeDeSlugs))) return false;
    let seaux;
    if (save.dex !== undefined) {
      if (!estObjet(save.dex)) return false;
      seaux = Object.values(save.dex);
      if (!seaux.every((seau) => estObjet(seau) && absentOu(seau.caught, listeDeSlugs) && absentOu(seau.shiny, listeDeSlugs))) {
        return false;
      }
    } else if (save.caught !== undefined || save.shiny !== undefined) {
      seaux = [save];
    } else {
      return false;
    }
    return save.exportedAt !== undefined || seaux.some((seau) => listeDe(seau.caught).length + listeDe(seau.shiny).length > 0);
  }

  // The read of the open adventure's online save, in three outcomes: a failure
  // is never "no save".
  async function lireEnLigne(profil) {
    try {
      const save = await appelerCoeur('lire_dex', { profil });
      if (tientUneCollection(save)) return { etat: 'trouve', save };
      // Only the service's own words mean "no save": an empty answer, or an object that holds
      // no collection ({} included), is a read that failed, never an empty save to adopt.
      console.error('Lecture du dex :', 'réponse vide ou illisible');
      return { etat: 'echec', save: null };
    } catch (e) {
      const texte = messageErreur(e);
      if (texte.includes('Aucun dex')) return { etat: 'aucun', save: null };
      console.error('Lecture du dex :', e);
      return { etat: 'echec', save: null, refusee: sessionRefusee(e) };
    }
  }

  function copieDeLAventure(copie, profil) {
    if (!copie || copie.enAttente !== true || !copieDuDresseur(copie, dresseurConnu())) return false;
    // A copy written before the service named its adventure went to the default one.
    if (copie.profil === null || copie.profil === undefined) return !profil || profil.par_defaut === true;
    return Boolean(profil) && copie.profil === profil.id;
  }

  // A hunt is one on both sides when it has one id, or one Pokémon, game and start.
  function identiteChasse(c) {
    if (!estObjet(c)) return JSON.stringify(c);
    return c.id !== undefined ? `id:${c.id}` : JSON.stringify([c.pokemon, c.dex, c.debut]);
  }

  // A record's text with its keys sorted: the service gives them in another order than the page.
  const texteCanonique = (valeur) => JSON.stringify(valeur, (_, x) => (estObjet(x)
    ? Object.fromEntries(Object.keys(x).sort().map((k) => [k, x[k]])) : x));

  // What makes two records of a list one on both sides: a goal's id, a finished hunt's find, a
  // challenge's day; else their content, whatever the order of their keys.
  const IDENTITES = {
    chasses: identiteChasse,
    // One hunt is finished once, whichever computer found it: by its start, else by its find.
    chassesFinies: (c) => finDeChasse(c) ?? (typeof c.fin === 'string' ? JSON.stringify([c.pokemon, c.dex, null, c.fin]) : null),
    objectifs: (o) => (o.id !== undefined ? `id:${o.id}` : null),
    defis: (d) => (typeof d.jour === 'string' ? `jour:${d.jour}` : null),
  };
  const identiteDans = (liste) => (x) => (estObjet(x) ? IDENTITES[liste]?.(x) ?? texteCanonique(x) : texteCanonique(x));

  // The finished record of an open hunt, its start telling them apart from another hunt of the same Pokémon.
  const finDeChasse = (c) => (estObjet(c) && typeof c.debut === 'string' && c.debut ? JSON.stringify([c.pokemon, c.dex, c.debut]) : null);
  function finieDans(finies) {
    const parDebut = new Map(listeDe(finies).filter(estObjet).map((f) => [finDeChasse(f), f]));
    return (c) => (finDeChasse(c) === null ? null : parDebut.get(finDeChasse(c)) ?? null);
  }

  const compteurDe = (c) => (estObjet(c) ? Math.max(0, Number(c.compteur) || 0) : 0);

  // The Pokémon's name; the question can come before the entries are read: its slug, capitalised.
  function nomDeLaChasse(c) {
    const slug = String(c?.pokemon ?? '');
    const nom = typeof nomDeChasse === 'function' ? nomDeChasse(c) : slug;
    return nom && nom !== slug ? nom : titleCase(slug);
  }

  // Ticks of a save as "dex|slug", captures and shinies apart.
  function cochesDe(save) {
    const coches = { caught: new Set(), shiny: new Set() };
    for (const [cle, seau] of Object.entries(dexDe(save))) {
      if (!estObjet(seau)) continue;
      for (const liste of ['caught', 'shiny']) for (const slug of listeDe(seau[liste])) coches[liste].add(`${cle}|${slug}`);
    }
    return coches;
  }

  function motsDe({ captures, chromatiques, chasses, rencontres }, tout) {
    const mots = [];
    if (tout || captures) mots.push(`${enChiffres(captures)} ${pluriel(captures, 'capture')}`);
    if (tout || chromatiques) mots.push(`${enChiffres(chromatiques)} ${pluriel(chromatiques, 'chromatique')}`);
    if (tout || chasses) {
      const suite = chasses ? ` (${enChiffres(rencontres)} ${pluriel(rencontres, 'rencontre')})` : '';
      mots.push(`${enChiffres(chasses)} ${pluriel(chasses, 'chasse')}${suite}`);
    }
    return mots;
  }

  // A side's figures on one chip: a line too long for the dialog breaks between two figures, not inside one.
  const enUnBloc = (mots) => mots.map((m) => m.replaceAll(' ', '\u00a0')).join('\u00a0· ');

  // What each side holds and what only one of them does: the figures the question shows.
  function ecartEntre(copie, enLigne) {
    const [ici, la] = [cochesDe(copie), cochesDe(enLigne)];
    const [chassesIci, chassesLa] = [listeDe(copie?.chasses), listeDe(enLigne?.chasses)];
    const bilan = (coches, chasses) => ({ captures: coches.caught.size, chromatiques: coches.shiny.size,
      chasses: chasses.length, rencontres: chasses.reduce((n, c) => n + compteurDe(c), 0) });
    // A hunt open on one side and finished on the other is neither's alone: the question names it apart.
    const [finieLa, finieIci] = [finieDans(enLigne?.chassesFinies), finieDans(copie?.chassesFinies)];
    const terminees = [...chassesIci.flatMap((c) => (finieLa(c) ? [{ ouverte: c, finie: finieLa(c), ici: false }] : [])),
      ...chassesLa.flatMap((c) => (finieIci(c) ? [{ ouverte: c, finie: finieIci(c), ici: true }] : []))];
    // The same hunt finished on both computers, at other counts.
    const deuxFois = listeDe(copie?.chassesFinies).flatMap((f) => {
      const autre = finieLa(f);
      return autre && compteurDe(autre) !== compteurDe(f) ? [[f, autre]] : [];
    });
    const seules = (coches, autres, chasses, autresChasses) => {
      const tenues = new Set(autresChasses.map(identiteChasse));
      const propres = chasses.filter((c) => !tenues.has(identiteChasse(c)) && !terminees.some((t) => t.ouverte === c));
      return { captures: [...coches.caught].filter((x) => !autres.caught.has(x)).length,
        chromatiques: [...coches.shiny].filter((x) => !autres.shiny.has(x)).length,
        chasses: propres.length, rencontres: propres.reduce((n, c) => n + compteurDe(c), 0) };
    };
    const communes = chassesIci.flatMap((c) => {
      const autre = chassesLa.find((y) => identiteChasse(y) === identiteChasse(c));
      return autre && compteurDe(autre) !== compteurDe(c) ? [[c, autre]] : [];
    });
    return { ici: bilan(ici, chassesIci), la: bilan(la, chassesLa),
      seulIci: seules(ici, la, chassesIci, chassesLa), seulLa: seules(la, ici, chassesLa, chassesIci), communes, terminees, deuxFois };
  }

  // 'locale', 'distante', 'reunion', or null when the question was put aside. The highlighted
  // choice merges, which loses nothing; keeping one side is a choice the figures show, and the side
  // dropped is set aside where the import brings it back.
  async function demanderVersion(copie, enLigne) {
    const profil = profilOuvert();
    const nom = profil && profil.nom ? ` « ${profil.nom} »` : '';
    const ecart = ecartEntre(copie, enLigne);
    const pertes = [];
    const seulIci = motsDe(ecart.seulIci, false);
    const seulLa = motsDe(ecart.seulLa, false);
    if (seulIci.length) pertes.push(`Seulement sur cet ordinateur : ${seulIci.join(', ')}`);
    if (seulLa.length) pertes.push(`Seulement sur ton compte : ${seulLa.join(', ')}`);
    for (const [c, autre] of ecart.communes) {
      const nom = nomDeLaChasse(c);
      pertes.push(`Chasse ${appelerSiPresent('deNom', nom) ?? `de ${nom}`} : ${enChiffres(compteurDe(c))} ${pluriel(compteurDe(c), 'rencontre')} ici, `
        + `${enChiffres(compteurDe(autre))} sur ton compte`);
    }
    for (const { ouverte, finie, ici } of ecart.terminees) {
      const nom = nomDeLaChasse(ouverte);
      const rencontres = (c) => `${enChiffres(compteurDe(c))} ${pluriel(compteurDe(c), 'rencontre')}`;
      pertes.push(`Chasse ${appelerSiPresent('deNom', nom) ?? `de ${nom}`} : terminée ${ici ? 'ici' : 'sur ton compte'} `
        + `(${rencontres(finie)}), encore ouverte ${ici ? 'sur ton compte' : 'ici'} (${rencontres(ouverte)})`);
    }
    for (const [ici, la] of ecart.deuxFois) {
      const nom = nomDeLaChasse(ici);
      pertes.push(`Chasse ${appelerSiPresent('deNom', nom) ?? `de ${nom}`} : terminée ici (${enChiffres(compteurDe(ici))} `
        + `${pluriel(compteurDe(ici), 'rencontre')}) et sur ton compte (${enChiffres(compteurDe(la))} ${pluriel(compteurDe(la), 'rencontre')})`);
    }
    if (pertes.length === 0) pertes.push('Des objectifs, défis, fiches de capture ou souhaits diffèrent');
    const enCompte = ecart.la.captures + ecart.la.chromatiques;
    const vide = ecart.ici.captures + ecart.ici.chromatiques === 0 && enCompte > 0;
    let note = `Cet ordinateur garde des changements faits hors connexion sur ton aventure${nom}, `
      + 'mais elle a aussi été modifiée ailleurs entre-temps. Réunir les deux garde tout : ce qui est coché d’un côté '
      + 'ou de l’autre, et pour une chasse le compteur le plus avancé. Si tu gardes une seule version, l’autre est '
      + 'mise de côté dans un fichier de cet ordinateur, que « Importer une sauvegarde » (Paramètres) reverse dans ton compte.';
    if (vide) {
      note += ` La copie de cet ordinateur est vide : la garder retirerait ${pluriel(enCompte, 'la coche', `les ${enChiffres(enCompte)} coches`)} de ton compte.`;
    }
    const choix = await appelerSiPresent('demanderChoix', {
      eyebrow: 'Synchronisation',
      titre: 'Ton Pokédex a changé ailleurs',
      resume: [{ valeur: 'Cet ordinateur', cle: enUnBloc(motsDe(ecart.ici, true)) },
        { valeur: 'Ton compte', cle: enUnBloc(motsDe(ecart.la, true)) }],
      titrePertes: 'Ce qui diffère',
      pertes,
      note,
      libelleAction: 'Réunir les deux',
      libelleAutre: vide ? 'Garder la copie vide de cet ordinateur' : 'Garder celle de cet ordinateur',
      libelleAnnuler: 'Garder celle du compte',
    });
    return { action: 'reunion', autre: 'locale', annuler: 'distante' }[choix] ?? null;
  }

  // The side a choice drops, set aside unless what is kept holds it whole. False when it could
  // not be: the choice is then not made.
  async function mettreDeCoteLEcartee(choix, copie, enLigne) {
    const ecartee = choix === 'distante' ? copie : enLigne;
    const gardee = choix === 'locale' ? copie : choix === 'distante' ? enLigne : reunirSauvegardes(copie, enLigne);
    if (!estObjet(ecartee) || contenueDans(ecartee, gardee)) return true;
    let chemin;
    try {
      chemin = await mettreDeCote(ecartee, choix === 'distante'
        ? 'la version de cet ordinateur, non gardée' : 'la version du compte, non gardée', profilOuvert());
    } catch (e) {
      console.error('Copie mise de côté :', e);
      const raison = raisonDuCoeur(e);
      appelerSiPresent('prevenirErreur', 'La version écartée n’a pas pu être mise de côté',
        `${titleCase(raison)} : les deux versions restent telles quelles, et la question reviendra. `
        + `${titleCase(conseilDuDisque(raison))}.`);
      return false;
    }
    appelerSiPresent('prevenir', {
      eyebrow: 'Synchronisation',
      titre: 'L’autre version est mise de côté',
      note: `Elle est gardée dans le fichier ${texteDe(chemin)}. Pour la retrouver, choisis ce fichier avec `
        + '« ⬆ Importer une sauvegarde » dans Paramètres › Mes données : ce qu’il contient s’ajoute à ton aventure, '
        + 'rien n’y est décoché.',
      libelleAction: 'Compris',
    });
    return true;
  }

  // Equal as JSON values, whatever the order of their keys (the service sorts them).
  function memeValeur(a, b) {
    if (a === b) return true;
    if (Array.isArray(a)) return Array.isArray(b) && a.length === b.length && a.every((x, i) => memeValeur(x, b[i]));
    if (!estObjet(a) || !estObjet(b)) return false;
    const cles = Object.keys(a);
    return cles.length === Object.keys(b).length && cles.every((c) => Object.hasOwn(b, c) && memeValeur(a[c], b[c]));
  }

  // True when the online save already holds everything of the local copy: its ticks, its
  // records and its capture sheets. Keeping it would change nothing, so nothing is asked.
  function contenueDans(locale, enLigne) {
    const [a, b] = [dexDe(locale), dexDe(enLigne)];
    for (const [cle, seau] of Object.entries(a)) {
      if (!estObjet(seau)) continue;
      const autre = estObjet(b[cle]) ? b[cle] : {};
      for (const liste of ['caught', 'shiny']) {
        const tenus = new Set(listeDe(autre[liste]));
        if (!listeDe(seau[liste]).every((slug) => tenus.has(slug))) return false;
      }
    }
    const enLigneLue = estObjet(enLigne) ? enLigne : {};
    const finie = finieDans(enLigneLue.chassesFinies);
    for (const cle of ['chasses', 'chassesFinies', 'objectifs', 'defis', 'recherches']) {
      const tenus = listeDe(enLigneLue[cle]);
      // An open hunt is held by its finished record.
      const tenu = (x) => tenus.some((y) => memeValeur(x, y)) || (cle === 'chasses' && finie(x) !== null);
      if (!listeDe(locale[cle]).every(tenu)) return false;
    }
    const details = estObjet(enLigneLue.detailsCapture) ? enLigneLue.detailsCapture : {};
    for (const [cle, fiches] of Object.entries(estObjet(locale.detailsCapture) ? locale.detailsCapture : {})) {
      for (const [slug, fiche] of Object.entries(estObjet(fiches) ? fiches : {})) {
        const tenue = estObjet(details[cle]) && estObjet(details[cle][slug]) ? details[cle][slug] : {};
        if (!memeValeur({ ...tenue, ...fiche }, tenue)) return false;
      }
    }
    return true;
  }

  // The dex of a save in its per-dex form, also for the legacy flat one.
  function dexDe(save) {
    if (!save || typeof save !== 'object') return {};
    if (save.dex && typeof save.dex === 'object') return save.dex;
    return { national: { caught: listeDe(save.caught), shiny: listeDe(save.shiny) } };
  }

  // One record per identity, this computer's first; a photo only the other side's record holds is kept.
  function reunirListes(locale, enLigne, cle) {
    const gardes = new Map();
    for (const x of [...locale, ...enLigne]) {
      const id = cle(x);
      const tenu = gardes.get(id);
      if (tenu === undefined) gardes.set(id, x);
      else if (estObjet(tenu) && estObjet(x) && !Number.isInteger(tenu.image) && Number.isInteger(x.image)) {
        gardes.set(id, { ...tenu, image: x.image });
      }
    }
    return [...gardes.values()];
  }

  // Both sides kept: every tick of either, this computer's records first, the
  // other's that it lacks after; a capture sheet of this computer wins.
  function reunirSauvegardes(locale, enLigne) {
    const enLigneLue = enLigne && typeof enLigne === 'object' ? enLigne : {};
    const [a, b] = [dexDe(locale), dexDe(enLigneLue)];
    const dex = {};
    for (const cle of new Set([...Object.keys(b), ...Object.keys(a)])) {
      const [ca, cb] = [a[cle] ?? {}, b[cle] ?? {}];
      dex[cle] = {
        caught: [...new Set([...listeDe(cb.caught), ...listeDe(ca.caught)])],
        shiny: [...new Set([...listeDe(cb.shiny), ...listeDe(ca.shiny)])],
      };
    }
    const listes = {};
    for (const cle of ['chassesFinies', 'objectifs', 'defis', 'recherches']) {
      listes[cle] = reunirListes(listeDe(locale[cle]), listeDe(enLigneLue[cle]), identiteDans(cle));
    }
    // One hunt counted on both computers keeps the further count: encounters only grow. A hunt
    // finished on either side leaves the open ones.
    const chassesLa = listeDe(enLigneLue.chasses);
    // A hunt finished on both keeps the further count, as one still open does.
    const finieLa = finieDans(enLigneLue.chassesFinies);
    listes.chassesFinies = listes.chassesFinies.map((f) => {
      const autre = finieLa(f);
      if (!autre || compteurDe(autre) <= compteurDe(f)) return f;
      return Number.isInteger(f.image) && !Number.isInteger(autre.image) ? { ...autre, image: f.image } : autre;
    });
    const finie = finieDans(listes.chassesFinies);
    listes.chasses = reunirListes(listeDe(locale.chasses), chassesLa, identiteDans('chasses')).map((c) => {
      const autre = chassesLa.find((y) => identiteChasse(y) === identiteChasse(c));
      return autre && compteurDe(autre) > compteurDe(c) ? autre : c;
    }).filter((c) => finie(c) === null);
    listes.recherches = listes.recherches.slice(0, 50);
    const details = {};
    for (const source of [enLigneLue.detailsCapture, locale.detailsCapture]) {
      if (!source || typeof source !== 'object' || Array.isArray(source)) continue;
      for (const [cle, fiches] of Object.entries(source)) details[cle] = { ...details[cle], ...fiches };
    }
    return { ...locale, dex, ...listes, detailsCapture: details };
  }

  // Reads the open adventure's online save and decides which version holds:
  // 'distante' (the online one, or none), 'locale' (this computer's changes not
  // yet sent, when the online save has not moved since, or when the player
  // says so) or 'echec' (nothing known: the model stays, nothing is written).
  // `etranger` tells that the model was another trainer's.
  async function comparerAvecEnLigne(cle) {
    const profil = profilOuvert();
    const versionLue = synchro.version;
    const lecture = await lireEnLigne(profil ? profil.id : null);
    // A change made during the read in the model still shown, the adventure being left's: it is
    // that adventure's to send, and nothing of the model may be taken for this one's yet.
    const proprietaire = cleDuModele();
    if (synchro.quittee && synchro.quittee === proprietaire && proprietaire !== cle && synchro.enAttente
      && synchro.version !== versionLue) {
      return { etat: 'retenue', save: null };
    }
    if (lecture.etat === 'echec' || cleCourante() !== cle) {
      // A refused session is not retried: the next write reports it.
      if (!lecture.refusee) planifierReprise();
      return { etat: 'echec', save: null };
    }
    const baseEnLigne = lecture.save ? lecture.save.exportedAt ?? null : null;
    const lue = await copieLocale(profil);
    let copie = lue;
    let choix = 'distante';
    if (copieDeLAventure(copie, profil)) {
      // A copy the service already holds whole (sent before the close, or taken meanwhile) is
      // no change made elsewhere: the online save stands, with nothing asked.
      const envoyee = copie.envoiSansReponse ?? null;
      if ((copie.enLigne ?? null) === baseEnLigne || (envoyee !== null && envoyee === baseEnLigne)) choix = 'locale';
      else if (!contenueDans(copie, lecture.save) && synchro.questionsRetenues) {
        // Asked over an empty start screen, it would show nothing of what it is about.
        synchro.questionRetenue = true;
        choix = null;
      } else if (!contenueDans(copie, lecture.save)) {
        const version = synchro.version;
        // A question is no wait: the opening's indicator gives way to it.
        if (synchro.attenteOuverture) synchro.attenteOuverture.finir();
        choix = await demanderVersion(copie, lecture.save);
        // Changes made while the question was open (a hunt counted from the game, a catch the
        // bridge reports) went into the model shown, this copy's: its side is the model now.
        if (synchro.version !== version && memeHistoire(synchro.proprietaire, copie)) copie = buildSavePayload();
        if (choix !== null && !(await mettreDeCoteLEcartee(choix, copie, lecture.save))) choix = null;
      }
    }
    if (cleCourante() !== cle) return { etat: 'echec', save: null };
    // A copy set aside earlier in this run, now the model or dropped by the player's answer (its
    // file keeps it), is not this adventure's pending changes any more: never asked about again.
    if (choix !== null) synchro.autres = synchro.autres.filter((c) => c !== lue);
    synchro.indecis = choix === null;
    if (choix === null) {
      // Nothing decided: this computer's changes stay shown and pending, the
      // service is not written, and the question comes back at the next save.
      synchro.proprietaire = aventureCourante();
      synchro.enAttente = true;
      progressFromJSON(copie);
      majMarqueLocale();
      return { etat: 'attente', save: null };
    }
    const avant = synchro.proprietaire.dresseur;
    const etranger = Boolean(avant) && avant !== aventureCourante().dresseur;
    synchro.luPour = cle;
    synchro.base = baseEnLigne;
    synchro.proprietaire = aventureCourante();
    synchro.essais = 0;
    synchro.enAttente = choix !== 'distante';
    if (choix === 'locale') progressFromJSON(copie);
    if (choix === 'reunion') {
      progressFromJSON(reunirSauvegardes(copie, lecture.save));
      await ecrireCopieLocale();
    }
    return { etat: choix === 'distante' ? 'distante' : 'locale', save: lecture.save, etranger };
  }

  // One comparison per adventure at a time; one for another adventure waits its turn.
  function rapprocher() {
    const cle = cleCourante();
    const enCours = synchro.rapprochement;
    if (enCours && enCours.cle === cle) return enCours.promesse;
    const promesse = (enCours ? enCours.promesse : Promise.resolve())
      .then(() => comparerAvecEnLigne(cle))
      .catch((e) => {
        console.error('Synchronisation :', e);
        return { etat: 'echec', save: null };
      });
    synchro.rapprochement = { cle, promesse };
    promesse.then(() => {
      if (synchro.rapprochement && synchro.rapprochement.promesse === promesse) synchro.rapprochement = null;
    });
    return promesse;
  }

  function redessinerAventure() {
    if (typeof majBoutonProfil === 'function') majBoutonProfil();
    // The start opens the adventure before it reads the entries, and draws the collection once
    // it has them: a draw now, without them, would never be seen.
    if (allEntries.length === 0) return;
    if (typeof updateProgress === 'function') updateProgress();
    if (typeof renderList === 'function') renderList(true);
  }

  // A read that failed keeps what is shown and retries later; it never lets
  // the service be written from a model it has not seen.
  function planifierReprise() {
    if (synchro.reprise) return;
    const attente = REPRISES_MS[Math.min(synchro.essais, REPRISES_MS.length - 1)];
    synchro.essais += 1;
    synchro.reprise = window.setTimeout(() => {
      synchro.reprise = null;
      // A question put aside is not put again unasked.
      if (!synchro.indecis) synchroniser();
    }, attente);
    majMarqueLocale();
  }

  // `demande`: the player asked, so an offline page tries even with nothing pending.
  async function synchroniser(demande = false) {
    try {
      // A copy that could not be kept (a full disk since freed) is kept first.
      if (synchro.echecCoeur !== null || synchro.nonGardee !== null) await ecrireCopieLocale();
      if (!dresseurConnu()) await reprendreHorsLigne(demande);
      else if (synchro.luPour !== cleCourante() || synchro.enAttente) await window.writeServerSave();
    } finally {
      majMarqueLocale();
    }
  }

  // The start holds the questions until its first screen is drawn, then asks the one that waits.
  function retenirQuestions(retenir) {
    synchro.questionsRetenues = retenir;
    if (retenir || !synchro.questionRetenue) return;
    synchro.questionRetenue = false;
    synchro.indecis = false;
    synchroniser().catch((e) => console.error('Synchronisation :', e));
  }

  // A quiet mark in the header while changes live on this computer only:
  // offline, or not yet acknowledged by the service. A click tries now.
  function majMarqueLocale() {
    if (!marque) return;
    const horsLigne = sessionTenue() && !dresseurConnu();
    const nonEnvoye = synchro.enAttente && Boolean(dresseurConnu())
      && (synchro.luPour !== cleCourante() || synchro.reprise !== null);
    // A copy the storage refused that the core keeps on disk is safe: only one neither holds is said.
    // The core's failure is said whatever the storage answered: on a full disk it accepts in memory.
    const sansCopie = synchro.echecCoeur !== null || (synchro.nonGardee !== null && synchro.auCoeur !== true);
    marque.hidden = !horsLigne && !nonEnvoye && !sansCopie;
    poserTexte(marque, sansCopie ? 'Copie locale impossible' : horsLigne ? 'Hors ligne' : 'Non envoyé');
    // Changes held by this window alone are not a quiet state: the mark stands out.
    marque.classList.toggle('sans-copie', sansCopie);
    marque.title = sansCopie
      ? `Cet ordinateur ne peut plus garder la copie de ta progression (${synchro.echecCoeur ?? 'stockage plein ou refusé'}) : `
        + 'tes changements ne sont que dans cette fenêtre jusqu’à leur envoi vers ton compte. Garde-la ouverte ; '
        + `${conseilDuDisque(synchro.echecCoeur ?? '')}, puis clique pour réessayer.`
      : horsLigne
        ? 'Serveur injoignable : tes changements restent sur cet ordinateur jusqu’à leur envoi. Clique pour réessayer.'
        : 'Tes derniers changements sont gardés sur cet ordinateur et pas encore sur ton compte. Clique pour réessayer.';
  }

  function brancherMarque() {
    if (marque) marque.addEventListener('click', reessayer);
  }

  function reessayer() {
    if (synchro.reprise) window.clearTimeout(synchro.reprise);
    synchro.reprise = null;
    synchro.essais = 0;
    synchro.indecis = false;
    synchroniser(true).catch((e) => console.error('Synchronisation :', e));
  }

  // Offline at start-up: once the service answers again, the trainer is
  // installed and the adventure of the local copy is opened, which sends what
  // was changed meanwhile.
  async function reprendreHorsLigne(demande) {
    if (!sessionTenue() || (!synchro.enAttente && !demande)) return;
    if (typeof appliquerDresseur !== 'function') return;
    let reponse;
    try {
      reponse = await appelerCoeur('moi', {});
    } catch (e) {
      if (sessionRefusee(e)) {
        if (typeof perdreSession === 'function') perdreSession();
      } else planifierReprise();
      return;
    }
    if (!reponse || !reponse.dresseur || dresseurConnu()) return;
    appliquerDresseur(reponse.dresseur);
    const liste = typeof window.readServerProfiles === 'function' ? await window.readServerProfiles() : [];
    const profil = aventureAOuvrir(liste);
    if (profil) await ouvrirProfil(profil, { parLeProgramme: true });
    else await window.writeServerSave();
    await rendreMisesDeCote();
    if (typeof updateHome === 'function') updateHome();
  }

  // The adventure to open at start: the one whose changes wait in the local
  // copy, else the default one, else the first.
  function aventureAOuvrir(liste) {
    const aventures = listeDe(liste);
    const proprietaire = synchro.proprietaire;
    const enAttente = synchro.enAttente && proprietaire.dresseur === cleDresseur(dresseurConnu())
      ? aventures.find((p) => p.id === proprietaire.profil) : null;
    return enAttente ?? aventures.find((p) => p.par_defaut === true) ?? aventures[0] ?? null;
  }

  async function envoyerMaintenant() {
    if (!dresseurConnu() || synchro.luPour !== cleCourante()) return;
    const version = synchro.version;
    const donnees = construireDex();
    const avant = profilOuvert();
    const qui = aventureCourante();
    const cle = cleCourante();
    // Known to the copy before it leaves: should the window close before the answer, the next
    // start knows the save it then finds online for this computer's own.
    synchro.enVol = donnees.exportedAt;
    await ecrireCopieLocale();
    let reponse;
    try {
      reponse = await appelerCoeur('ecrire_dex', { donnees, profil: avant ? avant.id : null });
    } catch (e) {
      if (sessionRefusee(e)) {
        if (typeof perdreSession === 'function') perdreSession();
        return;
      }
      synchro.echecs += 1;
      // The model replaced meanwhile: what this save carried is no longer in memory to keep.
      if (cleDuModele() !== cle) return;
      // Kept as not yet sent, also for the writes that bypass the local copy
      // (a reset); the service may move while out of reach, so it is read again first.
      synchro.enAttente = true;
      synchro.luPour = null;
      if (!saveTimer) await ecrireCopieLocale();
      planifierReprise();
      return;
    }
    const reponseLue = reponse && typeof reponse === 'object' ? reponse : {};
    const nommee = reponseLue.profilId !== undefined && reponseLue.profilId !== null ? reponseLue.profilId : null;
    // The answer names the adventure written. It becomes the open one only for a trainer who had
    // none open when the save left and still has none: it never undoes an adventure opened since.
    if (!avant && !profilOuvert() && nommee !== null && cleCourante() === cle) {
      profilCourant = aventureDuNumero(nommee) ?? { id: nommee, nom: 'Aventure' };
    }
    const ecrite = avant ?? aventureDuNumero(nommee);
    if (ecrite) {
      if (reponseLue.captures !== undefined) ecrite.captures = reponseLue.captures;
      if (reponseLue.shiny !== undefined) ecrite.shiny = reponseLue.shiny;
    }
    if (synchro.enVol === donnees.exportedAt) synchro.enVol = null;
    // The adventure written: the one open when the save left, or the one the answer names.
    const pour = { dresseur: qui.dresseur, profil: avant || nommee === null ? qui.profil : nommee };
    // The model replaced meanwhile (another adventure, another trainer, a sign-out): nothing of
    // this answer is the new model's.
    const proprietaire = cleDuModele();
    if (proprietaire !== cle && proprietaire !== cleAventure(pour.dresseur, pour.profil)) return;
    synchro.base = donnees.exportedAt;
    synchro.luPour = cleAventure(pour.dresseur, pour.profil);
    synchro.proprietaire = pour;
    synchro.essais = 0;
    // Newer changes stay pending, now over the save just written.
    if (synchro.version === version) synchro.enAttente = false;
    await ecrireCopieLocale();
    majMarqueLocale();
    if (typeof majBoutonProfil === 'function') majBoutonProfil();
  }

  function envoyer() {
    synchro.envois = synchro.envois.then(envoyerMaintenant).catch((e) => console.error('Sauvegarde en ligne :', e));
    return synchro.envois;
  }

  function sessionTenue() {
    return typeof sessionOuverte !== 'undefined' && sessionOuverte === true;
  }

  async function writeServerSave() {
    if (!dresseurConnu()) {
      // Offline with a session: the changes wait in the local copy.
      if (sessionTenue() && synchro.enAttente) planifierReprise();
      return;
    }
    if (synchro.luPour !== cleCourante()) {
      const decision = await rapprocher();
      if (decision.etat === 'echec' || decision.etat === 'attente' || decision.etat === 'retenue') return;
      if (decision.etat === 'distante') {
        if (await adopterEnLigne(decision, false)) redessinerAventure();
        return;
      }
    }
    await envoyer();
  }

  // Changes this computer holds that the service does not, for the trainer signed in (any, when
  // the service was never reached): what a sign-out must send first, or keep.
  function changementsNonEnvoyes() {
    const dresseur = dresseurConnu();
    return (synchro.enAttente || saveTimer !== null)
      && (!dresseur || synchro.proprietaire.dresseur === null || synchro.proprietaire.dresseur === cleDresseur(dresseur));
  }

  // Before a sign-out: the save waiting for its delay and the one in flight are sent and
  // answered; true when some changes are still not on the service (offline, or refused). The
  // local copy then keeps them, pending, for this trainer's next sign-in; nothing writes it after.
  async function envoyerAvantDeconnexion() {
    await viderSauvegardeEnAttente();
    await synchro.envois;
    if (synchro.enAttente && dresseurConnu()) {
      await window.writeServerSave();
      await synchro.envois;
    }
    // A change made while this waited is kept already; the sign-out sends no more.
    if (saveTimer) window.clearTimeout(saveTimer);
    saveTimer = null;
    if (synchro.reprise) window.clearTimeout(synchro.reprise);
    synchro.reprise = null;
    synchro.luPour = null;
    return synchro.enAttente;
  }

  // True once the open adventure's online save is known, reading it now when
  // need be: a gesture that replaces the whole dex waits for it, so that a late
  // read can never quietly undo what the gesture wrote.
  async function sauvegardeLue() {
    if (!dresseurConnu() || synchro.luPour === cleCourante()) return true;
    const { etat } = await rapprocher();
    return etat === 'locale' || etat === 'distante';
  }

  // The online save replaces the model; without one, the model is emptied when
  // `vider` says so, and a model of another trainer never stays under this one.
  async function adopterEnLigne(decision, vider) {
    if (decision.save) progressFromJSON(decision.save);
    else if (vider || decision.etranger) resetAllProgress();
    else return false;
    await ecrireCopieLocale();
    return true;
  }

  // The save to adopt, or null: none online, a failed read, or this
  // computer's changes kept (and sent) instead.
  async function readServerSave() {
    if (!dresseurConnu()) return null;
    const decision = await rapprocher();
    if (decision.etat === 'locale') {
      await envoyer();
      return null;
    }
    if (decision.etat === 'distante' && !decision.save) await adopterEnLigne(decision, false);
    return decision.save;
  }

  async function readServerProfiles() {
    return [];
  }

  // The pending copy a set-aside file holds for its trainer to get back, or null.
  function copieARendre(texte) {
    const fichier = lireCopie(texte);
    if (!fichier || fichier.miseDeCote !== RAISON_EN_ATTENTE || !Array.isArray(fichier.aventures)) return null;
    const copie = estObjet(fichier.aventures[0]) ? fichier.aventures[0].dex : null;
    return estObjet(copie) && copie.enAttente === true && tientUneCollection(copie) ? copie : null;
  }

  // The adventure a set-aside copy was made on: its own, or the default one for a copy made before
  // the service named it; null when it is gone.
  function aventureDeLaCopie(copie, liste) {
    if (copie.profil === null || copie.profil === undefined) return liste.find((p) => p.par_defaut === true) ?? liste[0] ?? null;
    return liste.find((p) => p.id === copie.profil) ?? null;
  }

  const fusionDe = (base, copies) => copies.reduce((acc, c) => reunirSauvegardes(acc, c), base);

  // What a merge adds to what was there, in words ('' for nothing).
  const ajoutDe = (fusion, base) => motsDe(ecartEntre(fusion, base).seulIci, false).join(', ');

  // One adventure's set-aside copies merged into it and sent: {tenus} once the service holds them,
  // with what they added. The open adventure's go into the model shown; another's into its
  // online save, read first.
  async function rendreA(profil, copies) {
    const cle = cleAventure(cleDresseur(dresseurConnu()), profil.id);
    const ouverte = cleCourante() === cle && synchro.luPour === cle;
    if (ouverte) {
      const modele = buildSavePayload();
      if (copies.every((c) => contenueDans(c, modele))) return { tenus: true, ajout: '' };
      const fusion = fusionDe(modele, copies);
      progressFromJSON(fusion);
      const base = synchro.base;
      garderLeChangement();
      await window.writeServerSave();
      redessinerAventure();
      return { tenus: synchro.base !== base && synchro.luPour === cle, ajout: ajoutDe(fusion, modele) };
    }
    // After the open adventure's write in flight, if any: one write at a time.
    await synchro.envois;
    const lecture = await lireEnLigne(profil.id);
    if (lecture.etat === 'echec') return { tenus: false };
    if (lecture.save && copies.every((c) => contenueDans(c, lecture.save))) return { tenus: true, ajout: '' };
    const fusion = fusionDe(lecture.save ?? {}, copies);
    const national = estObjet(fusion.dex.national) ? fusion.dex.national : {};
    const donnees = versEnvoi({ ...fusion, exportedAt: new Date().toISOString(), player: playerName,
      caught: listeDe(national.caught), shiny: listeDe(national.shiny) });
    try {
      await appelerCoeur('ecrire_dex', { donnees, profil: profil.id });
      return { tenus: true, ajout: ajoutDe(fusion, lecture.save ?? {}) };
    } catch (e) {
      console.error('Changements mis de côté :', e);
      if (sessionRefusee(e) && typeof perdreSession === 'function') perdreSession();
      return { tenus: false };
    }
  }

  // Changes this computer set aside for the trainer now signed in (another trainer signed in
  // before they were sent) come back to their adventure and are sent, as the sign-out promised.
  // A file goes only once the service holds what it kept; one whose adventure was deleted since is
  // set aside again under a reason the sign-in leaves alone, for the import to bring it elsewhere.
  let rendus = Promise.resolve();

  function rendreMisesDeCote() {
    rendus = rendus.then(rendreMaintenant).catch((e) => console.error('Changements mis de côté :', e));
    return rendus;
  }

  async function rendreMaintenant() {
    const dresseur = dresseurConnu();
    if (!dresseur) return;
    let fichiers;
    try {
      fichiers = listeDe(await appelerCoeur('lire_copies_de_cote', {}));
    } catch (e) {
      console.error('Changements mis de côté :', e);
      return;
    }
    const siens = fichiers.map((f) => ({ nom: f && f.nom, copie: copieARendre(f && f.texte) }))
      .filter((f) => typeof f.nom === 'string' && f.copie && copieDuDresseur(f.copie, dresseur));
    if (siens.length === 0 || dresseurConnu() !== dresseur) return;
    // Brought back here, in one way, and said: not by an opening that would find them among the
    // copies set aside in this run.
    const memeCopie = (a, b) => a.exportedAt === b.exportedAt && ordreDe(a) === ordreDe(b);
    synchro.autres = synchro.autres.filter((c) => !siens.some((f) => memeCopie(f.copie, c)));
    let liste = typeof profilsConnus !== 'undefined' ? listeDe(profilsConnus) : [];
    if (liste.length === 0 && typeof window.readServerProfiles === 'function') liste = await window.readServerProfiles();
    if (liste.length === 0 || dresseurConnu() !== dresseur) return;
    // A sign-in reads the default adventure's save without opening it: opened now, so that the
    // model shown holds what comes back to it, and no later save sends it without.
    if (!profilOuvert()) {
      await ouvrirProfil(aventureAOuvrir(liste), { parLeProgramme: true });
      if (!profilOuvert() || dresseurConnu() !== dresseur) return;
    }
    const parAventure = new Map();
    const orphelins = [];
    for (const f of siens) {
      const profil = aventureDeLaCopie(f.copie, liste);
      if (!profil) orphelins.push(f);
      else parAventure.set(profil, [...(parAventure.get(profil) ?? []), f]);
    }
    const revenues = [];
    for (const [profil, lot] of parAventure) {
      const copies = lot.map((f) => f.copie).sort((a, b) => ordreDe(a) - ordreDe(b));
      const { tenus, ajout } = await rendreA(profil, copies);
      if (dresseurConnu() !== dresseur) return;
      if (!tenus) continue;
      for (const f of lot) await retirer(f.nom);
      // Already all there (sent before, or brought back by an import): nothing to say.
      if (ajout) revenues.push({ profil, ajout });
    }
    for (const f of orphelins) {
      try {
        await mettreDeCoteAvecRaison(f.copie, RAISON_SANS_AVENTURE);
        await retirer(f.nom);
      } catch (e) {
        console.error('Changements mis de côté :', e);
      }
    }
    direLesRetours(revenues, orphelins);
  }

  function mettreDeCoteAvecRaison(copie, raison) {
    return appelerCoeur('mettre_copie_de_cote', { texte: fichierMisDeCote(copie, raison) });
  }

  async function retirer(nom) {
    try {
      await appelerCoeur('retirer_copie_de_cote', { nom });
    } catch (e) {
      // Left there, it comes back at the next sign-in, where it changes nothing.
      console.error('Changements mis de côté :', e);
    }
  }

  function direLesRetours(revenues, orphelins) {
    if (revenues.length === 0 && orphelins.length === 0) return;
    const n = orphelins.length;
    const orphelinsDits = n === 0 ? '' : `${pluriel(n, 'Une copie d’une aventure supprimée depuis reste',
      `${enChiffres(n)} copies d’aventures supprimées depuis restent`)} dans le dossier « mis-de-cote » de HatcheryDen : `
      + `« Importer une sauvegarde » (Paramètres) peut ${pluriel(n, 'la', 'les')} verser dans une autre aventure.`;
    appelerSiPresent('prevenir', {
      eyebrow: 'Synchronisation',
      titre: revenues.length > 0 ? 'Tes changements gardés sur cet ordinateur sont revenus' : 'Des changements gardés n’ont plus d’aventure',
      resume: revenues.map(({ profil, ajout }) => ({ valeur: ajout, cle: `dans « ${nomDAventure(profil) ?? 'Aventure'} »` })),
      note: [revenues.length > 0 ? 'Ils avaient été mis de côté quand un autre dresseur s’est connecté ici, avant leur envoi, et sont '
        + 'maintenant sur ton compte. Rien n’a été décoché : ce qui y était déjà reste.' : '', orphelinsDits].filter(Boolean).join(' '),
      libelleAction: 'Compris',
    });
  }


  // The adventure to keep open when the model still holds changes of it (`modele`, whose model the
  // opening would replace) that the service has not acknowledged, else null: the save in flight
  // answered, they are sent once more first, unless that save has just failed (`echoue`). A deleted
  // adventure has nothing left to receive them.
  async function changementsRetenus(modele, echoue, abandonnee) {
    const cleModele = cleAventure(modele.dresseur, modele.profil);
    const aLui = () => synchro.enAttente && cleDuModele() === cleModele;
    const sienne = aventureDuNumero(modele.profil);
    if (!sienne || !modele.dresseur || !dresseurConnu() || cleModele === cleCourante() || !aLui()) return null;
    if (echoue) return sienne;
    const cible = profilCourant;
    profilCourant = sienne;
    await window.writeServerSave();
    // Given up meanwhile: the adventure left is open again, and stays.
    if (!abandonnee()) profilCourant = cible;
    return aLui() ? sienne : null;
  }

  let ouvertures = 0;

  const entreGuillemets = (p) => `«\u00a0${nomDAventure(p) ?? 'cette aventure'}\u00a0»`;

  // A wait past a second is shown; leaving one adventure for another can be given up while the
  // save of the one left or the read of the next lasts: nothing is lost either way, the save goes on.
  function attendreLOuverture(profil, depart, renonce) {
    const quitte = depart && profil && depart.id !== profil.id;
    const texte = quitte && (saveTimer || synchro.enAttente)
      ? `Changement d’aventure : envoi des derniers changements de ${entreGuillemets(depart)}…`
      : `Ouverture de ${entreGuillemets(profil)} : lecture de son Pokédex…`;
    const abandon = quitte ? { libelle: `Rester sur ${entreGuillemets(depart)}`, action: () => { renonce.fait = true; renonce.remettre(); } } : null;
    return appelerSiPresent('suivreAttente', texte, { abandon }) ?? { dire() {}, finir() {} };
  }

  // `parLeProgramme`: an opening of the program's own (a start, a sign-in, the service back), which
  // leaves the adventures' window alone: the user may have opened it meanwhile.
  async function ouvrirProfil(profil, { parLeProgramme = false } = {}) {
    const depart = profilOuvert();
    const renonce = { fait: false };
    renonce.remettre = () => {
      profilCourant = depart;
      sansAttendre(appliquerNiveauFormes(depart ? depart.niveau_formes : undefined, false));
      redessinerAventure();
    };
    const suivi = attendreLOuverture(profil, depart, renonce);
    synchro.attenteOuverture = suivi;
    // Given up: the adventure left is open again from the gesture on (renonce.remettre), and this
    // opening changes nothing more.
    const abandonnee = () => renonce.fait;
    try {
      await ouvrirProfilSuivi(profil, suivi, abandonnee, parLeProgramme);
    } finally {
      suivi.finir();
      if (synchro.attenteOuverture === suivi) synchro.attenteOuverture = null;
    }
  }

  async function ouvrirProfilSuivi(profil, suivi, abandonnee, parLeProgramme) {
    const echecs = synchro.echecs;
    await viderSauvegardeEnAttente();
    if (abandonnee()) return;
    const precedent = profilOuvert();
    const modeleAvant = synchro.proprietaire;
    const ouverture = ++ouvertures;
    profilCourant = profil;
    await appliquerNiveauFormes(profil ? profil.niveau_formes : undefined, false);
    // A save in flight is the leaving adventure's: its answer comes before another model replaces it.
    await synchro.envois;
    // Opened again meanwhile: the latest choice stands, and that opening does the rest.
    if (abandonnee() || ouverture !== ouvertures) return;
    let decision = { etat: 'echec', save: null };
    synchro.quittee = modeleAvant.dresseur ? cleAventure(modeleAvant.dresseur, modeleAvant.profil) : null;
    try {
      // A change made in the model left while the next adventure was read goes to the one it was
      // made on first, then the read starts again; past a few rounds, what is shown stays.
      for (let tour = 0; tour < 4; tour += 1) {
        const gardee = await changementsRetenus(modeleAvant, synchro.echecs !== echecs, abandonnee);
        if (abandonnee()) return;
        if (gardee) {
          profilCourant = gardee;
          await appliquerNiveauFormes(gardee.niveau_formes, false);
          redessinerAventure();
          if (typeof prevenirErreur === 'function') {
            prevenirErreur('Aventure non changée',
              `Les derniers changements de « ${gardee.nom ?? 'cette aventure'} » ne sont pas encore sur ton compte : `
              + 'elle reste ouverte jusqu’à leur envoi, pour que rien ne se perde. HatcheryDen réessaie seul.');
          }
          return;
        }
        suivi.dire(`Ouverture de ${entreGuillemets(profil)} : lecture de son Pokédex…`);
        decision = dresseurConnu() ? await rapprocher() : { etat: 'echec', save: null };
        if (abandonnee()) return;
        if (decision.etat !== 'retenue') break;
        decision = { etat: 'echec', save: null };
      }
    } finally {
      synchro.quittee = null;
    }
    // Decided: what follows is no longer given up, only shown.
    suivi.finir();
    const fin = () => terminerOuverture(decision, precedent, modeleAvant, parLeProgramme);
    await (typeof pendantAttente === 'function' ? pendantAttente(`Ouverture de ${entreGuillemets(profil)}…`, fin) : fin());
  }

  async function terminerOuverture(decision, precedent, modeleAvant, parLeProgramme) {
    if (decision.etat === 'echec') {
      // What is shown stays; if it belongs to another adventure, that one stays open.
      const cible = aventureCourante();
      if (modeleAvant.dresseur && cleAventure(modeleAvant.dresseur, modeleAvant.profil) !== cleCourante()) {
        profilCourant = precedent;
        if (precedent) await appliquerNiveauFormes(precedent.niveau_formes, false);
      }
      if (typeof prevenirErreur === 'function' && cible.dresseur) {
        prevenirErreur('Aventure non chargée',
          'Son Pokédex n’a pas pu être lu sur le serveur. Ce qui est affiché reste tel quel, '
          + 'et rien ne sera enregistré en ligne avant que la lecture réussisse : HatcheryDen réessaie seul.');
      }
    } else if (decision.etat === 'distante') {
      await adopterEnLigne(decision, true);
    } else if (decision.etat === 'locale') {
      await envoyer();
    }
    redessinerAventure();
    if (!parLeProgramme && typeof fermerProfilModal === 'function') fermerProfilModal();
  }

  Object.assign(window, {
    queueSave, loadProgress, buildSavePayload, construireDex, readServerSave, writeServerSave,
    readServerProfiles, ouvrirProfil, sauvegardeLue, aventureAOuvrir, dresseurConnu, profilOuvert,
    majMarqueLocale, etatDesChangements, retenirQuestions, changementsNonEnvoyes, envoyerAvantDeconnexion,
    ecrireCopieLocale, rendreMisesDeCote, retenirPseudoDeSession,
  });
  brancherMarque();
})();
