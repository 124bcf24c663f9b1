// The account's blocks of the Settings page: export and import of all the
// trainer's data, the three account switches, the open sign-in sessions and
// the administration block. Everything here lives on the service; nothing is
// kept in local storage.
// Offre : exporterMesDonnees, importerUnFichier, resumeDuFichier, chargerParametres, chargerDonneesPerso,
//   basculerVisibilite, basculerEchangesOuverts, changerQuiPeutEcrire, chargerSessions, fermerUneSession,
//   fermerLesAutresSessions, verifierAdmin, renommerQuelquun
// Utilise : visibleDresseurs, visibleEtat, echangesOuverts, echangesOuvertsEtat, messagesDe, messagesDeEtat,
//   telechargerFichier, texteCoupe, AVENTURE_NOM_MAX, pluriel, enChiffres, messageErreur, canalDuCoeur, pendantAttente, direEtat, sessionRefusee (noyau) · demanderConfirmation, prevenir, prevenirErreur (confirmer) · currentPage (accueil) · syncSelects
//   (menus) · invoke, perdreSession, dresseurCourant, jourLisible, dateLisible,
//   demarrerProfils, chargerProfil, chargerDresseurs (compte) · dresseurConnu (serveur) · chargerApparence (apparence)

(() => {
  'use strict';
  const FORMAT_EXPORT = 'curioledger-1';
  const NOMS_MONTRES = 6;
  // Far more of a name than the question ever shows whole (texteCoupe).
  const NOM_LU_MAX = 1024;
  // Deeper than this, the page's own copies of the content would run out of stack.
  const PROFONDEUR_MAX = 512;
  // The core's command channel takes no message longer than 24 MiB: a larger file is refused
  // before the question, whose "yes" could not be carried out. The arguments' own few bytes aside.
  const OCTETS_PAR_MO = 1024 * 1024;
  const LIMITE_MO = 24;
  const TAILLE_MAX = LIMITE_MO * OCTETS_PAR_MO - 64;
  // What an adventure of an export holds, and its save as the service keeps it (what the page sends
  // it): a copy set aside by this computer carries its own bookkeeping besides, never sent.
  const CLES_D_AVENTURE = ['nom', 'dex', 'historique'];
  const CLES_DE_SAUVEGARDE = ['version', 'player', 'exportedAt', 'dex', 'captures', 'caught', 'shiny', 'chasses',
    'chassesFinies', 'objectifs', 'detailsCapture', 'defis', 'recherches'];
  // Releasing the object address at once would cancel the download.

  function slugs(valeur, dans) {
    if (!Array.isArray(valeur)) return;
    for (const slug of valeur) if (typeof slug === 'string') dans.add(slug);
  }

  // Counted from the content, never from figures the file may carry.
  function resumeDuFichier(contenu) {
    const aventures = Array.isArray(contenu && contenu.aventures) ? contenu.aventures : [];
    const resume = { aventures: aventures.length, captures: 0, chromatiques: 0, journal: 0, noms: [] };
    for (const aventure of aventures) {
      const a = aventure && typeof aventure === 'object' ? aventure : {};
      const save = a.dex && typeof a.dex === 'object' ? a.dex : {};
      const captures = new Set();
      const chromatiques = new Set();
      slugs(save.captures, captures);
      slugs(save.caught, captures);
      slugs(save.shiny, chromatiques);
      if (save.dex && typeof save.dex === 'object') {
        for (const bucket of Object.values(save.dex)) {
          if (!bucket || typeof bucket !== 'object') continue;
          slugs(bucket.caught, captures);
          slugs(bucket.shiny, chromatiques);
        }
      }
      resume.captures += captures.size;
      resume.chromatiques += chromatiques.size;
      resume.journal += Array.isArray(a.historique) ? a.historique.length : 0;
      resume.noms.push(typeof a.nom === 'string' && a.nom.trim() !== '' ? a.nom : '(sans nom)');
    }
    return resume;
  }

  // Walked with a stack of its own: a recursive walk would fail just as the copies do.
  // Two stacks side by side, and arrays walked by index: a file of 20 MB holds hundreds of thousands
  // of objects, and a pair allocated for each doubled the time of the whole reading.
  function tropImbrique(valeur) {
    const aVoir = [valeur];
    const profondeurs = [1];
    while (aVoir.length > 0) {
      const v = aVoir.pop();
      const profondeur = profondeurs.pop();
      if (!v || typeof v !== 'object') continue;
      if (profondeur > PROFONDEUR_MAX) return true;
      const enfants = Array.isArray(v) ? v : Object.values(v);
      for (let i = 0; i < enfants.length; i++) {
        const enfant = enfants[i];
        if (enfant && typeof enfant === 'object') {
          aVoir.push(enfant);
          profondeurs.push(profondeur + 1);
        }
      }
    }
    return false;
  }

  const estObjetSimple = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

  function seulement(objet, cles) {
    const garde = {};
    for (const cle of cles) if (Object.hasOwn(objet, cle)) garde[cle] = objet[cle];
    return garde;
  }

  // A file this computer set aside (its "miseDeCote" says why) goes to the service in the export's
  // format only: the local copy it holds also says whose it was and how far it was sent.
  function auFormatDExport(contenu) {
    if (!Object.hasOwn(contenu, 'miseDeCote')) return null;
    return {
      format: contenu.format,
      ...(typeof contenu.exporteLe === 'string' ? { exporteLe: contenu.exporteLe } : {}),
      aventures: (Array.isArray(contenu.aventures) ? contenu.aventures : []).map((a) => {
        if (!estObjetSimple(a)) return a;
        const aventure = seulement(a, CLES_D_AVENTURE);
        if (estObjetSimple(aventure.dex)) aventure.dex = seulement(aventure.dex, CLES_DE_SAUVEGARDE);
        return aventure;
      }),
    };
  }

  // What the page needs of an imported file, read from its text: the content (in the export's
  // format, "reecrit" when it had to be), or why it cannot be imported ("illisible", "imbrique"),
  // its format, its export date and what it holds.
  function lireUnExport(texte) {
    let contenu;
    try {
      contenu = JSON.parse(texte);
    } catch (e) {
      return { erreur: e instanceof RangeError ? 'imbrique' : 'illisible' };
    }
    const objet = estObjetSimple(contenu);
    const lu = {
      contenu,
      format: objet && typeof contenu.format === 'string' ? contenu.format : undefined,
      exporteLe: objet && typeof contenu.exporteLe === 'string' ? contenu.exporteLe : undefined,
    };
    if (lu.format !== FORMAT_EXPORT) return lu;
    if (tropImbrique(contenu)) return { ...lu, erreur: 'imbrique' };
    const reduit = auFormatDExport(contenu);
    if (reduit) Object.assign(lu, { contenu: reduit, reecrit: true });
    return { ...lu, resume: resumeDuFichier(lu.contenu) };
  }

  // The file's text as the page's own reading decodes it (File API): UTF-8, or UTF-16 by its byte
  // order mark, the mark left out; with its size and how it was read, for tailleEcrite.
  function texteDuFichier(tampon) {
    const octets = new Uint8Array(tampon);
    const [a, b, c] = octets;
    const codage = a === 0xff && b === 0xfe ? 'utf-16le' : a === 0xfe && b === 0xff ? 'utf-16be' : 'utf-8';
    const marque = codage === 'utf-8' && a === 0xef && b === 0xbb && c === 0xbf ? 3 : 0;
    return { texte: new TextDecoder(codage).decode(octets), octets: octets.length, utf8: codage === 'utf-8', marque };
  }

  // What the text weighs in UTF-8, as the core counts it. A file of a third of the bound needs no
  // count: no decoding can triple its size. UTF-8 sent as read, with nothing the decoder had to
  // replace, weighs its bytes without their mark; anything else is counted.
  function tailleEcrite(texte, lecture, telQuel) {
    if (lecture.octets <= TAILLE_MAX / 3) return lecture.octets;
    if (telQuel && lecture.utf8 && texte.indexOf('\uFFFD') < 0) return lecture.octets - lecture.marque;
    let n = texte.length;
    for (let i = 0; i < texte.length; i++) {
      const c = texte.charCodeAt(i);
      if (c >= 0x80) n += c < 0x800 || (c >= 0xd800 && c < 0xe000) ? 1 : 2;
    }
    return n;
  }

  // In a Worker, this file only reads imported files' bytes, so that tens of megabytes are decoded,
  // parsed, walked and counted away from the page's thread. What it says of the file goes back first, for
  // the question; then the import's arguments, written here whole, which the page hands to the
  // core as they are. The parsed content stays here.
  if (typeof document === 'undefined') {
    self.onmessage = (e) => {
      const lecture = texteDuFichier(e.data);
      const { contenu, reecrit, ...lu } = lireUnExport(lecture.texte);
      if (lu.erreur || !lu.resume) {
        self.postMessage(lu);
        return;
      }
      const ecrits = reecrit ? JSON.stringify(contenu) : lecture.texte;
      // The question names a few adventures, each cut: a name of megabytes is not copied to the page.
      const noms = lu.resume.noms.slice(0, NOMS_MONTRES + 1).map((nom) => nom.slice(0, NOM_LU_MAX));
      self.postMessage({ ...lu, resume: { ...lu.resume, noms }, taille: tailleEcrite(ecrits, lecture, !reecrit) + '{"contenu":}'.length });
      self.postMessage({ arguments: `{"contenu":${ecrits}}` });
    };
    return;
  }

  const exportBtn = document.getElementById('exportBtn');
  const exportEtat = document.getElementById('exportEtat');
  const importBtn = document.getElementById('importBtn');
  const importFichier = document.getElementById('importFichier');
  const importEtat = document.getElementById('importEtat');
  const sessionsListe = document.getElementById('sessionsListe');
  const sessionsAutres = document.getElementById('sessionsAutres');
  const adminTitre = document.getElementById('adminTitre');
  const adminBloc = document.getElementById('adminBloc');
  const adminPseudo = document.getElementById('adminPseudo');
  const adminNouveau = document.getElementById('adminNouveau');
  const adminRenommer = document.getElementById('adminRenommer');
  const adminEtat = document.getElementById('adminEtat');

  const QUI_PEUT_ECRIRE = {
    tous: 'Tout le monde peut t’écrire.',
    amis: 'Seuls les dresseurs que tu suis peuvent t’écrire.',
    personne: 'Personne ne peut plus t’écrire. Tes conversations restent lisibles.',
  };

  // Draw counters: an answer for an older draw finds its number stale and draws nothing.
  let tirageSessions = 0;
  let tirageAdmin = 0;

  function nombre(valeur) {
    if (Array.isArray(valeur)) return valeur.length;
    return Number.isFinite(valeur) ? valeur : 0;
  }

  const ecrire = (el, texte, genre = '') => direEtat(el, texte, genre);

  // ---- Export ----

  // The date comes from the service: only its plain characters make the name,
  // so that it can never name another folder.
  function nomDuFichierExport(valeur) {
    const brut = valeur && typeof valeur.exporteLe === 'string' ? valeur.exporteLe.slice(0, 10) : '';
    const date = brut.replace(/[^0-9A-Za-z_-]/g, '');
    return date ? `hatcheryden-${date}.json` : 'hatcheryden-export.json';
  }

  async function exporterMesDonnees() {
    occuper(exportBtn);
    ecrire(exportEtat, 'Préparation…');
    try {
      const valeur = await pendantAttente('Préparation du fichier de tes données…', invoke('exporter', {}));
      telechargerFichier(nomDuFichierExport(valeur), new Blob([JSON.stringify(valeur, null, 2)], { type: 'application/json' }));
      const n = Array.isArray(valeur && valeur.aventures) ? valeur.aventures.length : 0;
      ecrire(exportEtat, `${enChiffres(n)} ${pluriel(n, 'aventure enregistrée', 'aventures enregistrées')} dans le fichier.`, 'succes');
    } catch (e) {
      ecrire(exportEtat, '');
      if (sessionRefusee(e)) perdreSession();
      else await prevenirErreur("L'export a échoué", messageErreur(e));
    } finally {
      occuper(exportBtn, false);
    }
  }

  // ---- Import ----

  function lireTexte(fichier) {
    if (typeof fichier.text === 'function') return fichier.text();
    return new Promise((resoudre, rejeter) => {
      const lecteur = new FileReader();
      lecteur.onload = () => resoudre(String(lecteur.result));
      lecteur.onerror = () => rejeter(lecteur.error);
      lecteur.readAsText(fichier);
    });
  }

  // A Worker started as the button opens the file chooser has its script read and compiled (the
  // better part of its first start) by the time a file is chosen.
  let lecteurPret = null;
  function preparerLecteur() {
    if (lecteurPret || typeof Worker !== 'function') return;
    try {
      lecteurPret = new Worker('js/donnees-perso.js');
      // One that fails before it is used is not kept: the reading starts its own.
      const pret = lecteurPret;
      pret.onerror = (e) => {
        e.preventDefault();
        pret.terminate();
        if (lecteurPret === pret) lecteurPret = null;
      };
    } catch (e) {
      lecteurPret = null;
    }
  }

  // Read by a Worker where the engine has them, else here: what lireUnExport says of the file, with
  // its content (read here) or, from a Worker, the promise of the import's written arguments, which
  // come after it, and `liberer` to let the Worker go. The bytes are fetched here, where the engine
  // hands a file over faster than to a Worker, in the background; the Worker is given them whole.
  function lireLeFichier(fichier) {
    const ici = () => lireTexte(fichier).then(lireUnExport, () => ({ erreur: 'illisible' }));
    if (typeof Worker !== 'function' || typeof fichier.arrayBuffer !== 'function') return ici();
    return new Promise((resoudre) => {
      let lecteur;
      try {
        lecteur = lecteurPret ?? new Worker('js/donnees-perso.js');
        lecteurPret = null;
      } catch (e) {
        resoudre(ici());
        return;
      }
      let lu = null;
      let recevoirLesArguments;
      let perdreLesArguments;
      const ecrits = new Promise((r, e) => {
        recevoirLesArguments = r;
        perdreLesArguments = e;
      });
      ecrits.catch(() => {});
      lecteur.onmessage = (e) => {
        if (lu === null) {
          lu = e.data;
          if (lu.erreur || !lu.resume) lecteur.terminate();
          resoudre({ ...lu, arguments: ecrits, liberer: () => lecteur.terminate() });
          return;
        }
        lecteur.terminate();
        recevoirLesArguments(e.data.arguments);
      };
      // A Worker that cannot start or read the file: read here, where a failure has its own text.
      lecteur.onerror = (e) => {
        e.preventDefault();
        lecteur.terminate();
        if (lu === null) resoudre(ici());
        else perdreLesArguments('Le fichier n’a pas pu être préparé pour l’envoi. Réessaie, ou ferme d’autres programmes pour libérer de la mémoire.');
      };
      fichier.arrayBuffer().then((octets) => lecteur.postMessage(octets, [octets]), () => {
        lecteur.terminate();
        resoudre(ici());
      });
    });
  }

  function texteTropImbrique() {
    return `Ce fichier empile plus de ${PROFONDEUR_MAX} niveaux : ce n'est pas un export de HatcheryDen. `
      + 'Choisis le fichier tel qu\'il a été téléchargé.';
  }

  // A name of any length is shown cut: the whole of a huge one would hold the page.
  function nomMontre(nom) {
    return texteCoupe(nom, AVENTURE_NOM_MAX);
  }

  function noteImport({ exporteLe }, resume) {
    let note = 'Les collections SE RÉUNISSENT : rien n\'est écrasé et rien n\'est décoché. Une aventure du fichier '
      + 'qui porte le nom d\'une des tiennes la complète ; les autres sont créées à côté, jamais en aventure par défaut.';
    if (typeof exporteLe === 'string' && exporteLe !== '') {
      const date = typeof jourLisible === 'function' ? jourLisible(exporteLe) : exporteLe;
      note += ` Ce fichier a été exporté le ${date}.`;
    }
    if (resume.noms.length > 0) {
      let liste = resume.noms.slice(0, NOMS_MONTRES).map(nomMontre).join(', ');
      if (resume.noms.length > NOMS_MONTRES) liste += ', …';
      // One ending mark: a list cut, or a name that ends with its own, takes no full stop.
      note += ` Aventures : ${liste}${/[.!?…]$/.test(liste) ? '' : '.'}`;
    }
    return note;
  }

  // A row of a summary: its words follow its count.
  function ligneCompte(n, un, plusieurs) {
    return { cle: pluriel(n, un, plusieurs), valeur: enChiffres(n) };
  }

  // The arguments a Worker wrote go as they stand where the channel takes written arguments: parsing
  // tens of megabytes again and writing them back would hold the page's thread.
  async function argumentsDImport(lu) {
    if (lu.contenu !== undefined) return { contenu: lu.contenu };
    const texte = await lu.arguments;
    const coeur = canalDuCoeur();
    if (coeur && typeof coeur.ecrits === 'function') return coeur.ecrits(texte);
    return JSON.parse(texte);
  }

  // Said before anything is read or asked, from the file's size, and again from what would be sent.
  async function refuserSiTropGros(octets) {
    if (!(octets > TAILLE_MAX)) return false;
    ecrire(importEtat, '');
    await prevenirErreur('Fichier trop volumineux',
      `Ce fichier pèse ${enChiffres(Number((octets / OCTETS_PAR_MO).toFixed(1)))} Mo : HatcheryDen n'en verse pas `
      + `plus de ${LIMITE_MO} Mo d'un coup dans ton compte. Rien n'a été envoyé.`);
    return true;
  }

  // `args` may still be on its way from the Worker.
  async function verserLeFichier(args) {
    occuper(importBtn);
    ecrire(importEtat, 'Import en cours…');
    try {
      const rapport = (await pendantAttente('Import du fichier dans ton compte…',
        Promise.resolve(args).then((a) => invoke('importer', a)))) ?? {};
      const gagnees = nombre(rapport.gagnees);
      const journal = nombre(rapport.journalisees);
      ecrire(importEtat, `${enChiffres(gagnees)} ${pluriel(gagnees, 'capture ajoutée', 'captures ajoutées')}, `
        + `${enChiffres(journal)} ${pluriel(journal, 'ligne')} de journal.`, 'succes');
      await prevenir({
        eyebrow: 'Import terminé',
        titre: 'C\'est versé',
        genre: 'succes',
        resume: [
          ligneCompte(nombre(rapport.aventures), 'aventure touchée', 'aventures touchées'),
          ligneCompte(nombre(rapport.creees), 'aventure créée', 'aventures créées'),
          ligneCompte(gagnees, 'capture gagnée', 'captures gagnées'),
          ligneCompte(journal, 'ligne de journal', 'lignes de journal'),
        ],
        note: gagnees === 0
          ? 'Rien de neuf : tout ce que porte ce fichier était déjà là. Un import se rejoue sans risque, c\'est fait pour.'
          : 'Ton aventure ouverte se recharge pour afficher ce qui vient d\'arriver.',
        libelleAction: 'Parfait',
      });
      // The merge is the service's: read it back rather than guess it.
      if (typeof demarrerProfils === 'function') await demarrerProfils();
      if (typeof chargerProfil === 'function') await chargerProfil();
    } catch (e) {
      ecrire(importEtat, '');
      if (sessionRefusee(e)) perdreSession();
      else await prevenirErreur("L'import a échoué", messageErreur(e));
    }
  }

  async function importerUnFichier(fichier) {
    if (!fichier) return;
    let lu = null;
    try {
      if (await refuserSiTropGros(fichier.size)) return;
      ecrire(importEtat, 'Lecture…');
      lu = await pendantAttente('Lecture du fichier…', lireLeFichier(fichier));
      const { format } = lu;
      // The file is not JSON, or too deep for the engine to parse: said before its format.
      if (lu.erreur && format !== FORMAT_EXPORT) {
        ecrire(importEtat, '');
        if (lu.erreur === 'imbrique') {
          await prevenirErreur('Fichier trop imbriqué', texteTropImbrique());
          return;
        }
        await prevenirErreur('Fichier illisible',
          'Ce n\'est pas du JSON valide. Choisis le fichier tel qu\'il a été téléchargé, sans l\'ouvrir ni le modifier.');
        return;
      }
      const version = typeof format === 'string' ? /^curioledger-(\d+)$/.exec(format) : null;
      if (version && Number(version[1]) > 1) {
        ecrire(importEtat, '');
        await prevenirErreur('Fichier d\'une version plus récente',
          `Ce fichier a été fait par une version plus récente de HatcheryDen (format « ${format} »). `
          + 'Mets HatcheryDen à jour, puis importe-le à nouveau.');
        return;
      }
      if (format !== FORMAT_EXPORT) {
        ecrire(importEtat, '');
        await prevenirErreur('Ce n\'est pas une sauvegarde HatcheryDen',
          'Le fichier doit porter le format « curioledger-1 ». C\'est celui que produit le bouton '
          + '« Télécharger mes données », ici comme sur le site.');
        return;
      }
      // A save whose walk found it deeper than the page's copies can go.
      if (lu.erreur) {
        ecrire(importEtat, '');
        await prevenirErreur('Fichier trop imbriqué', texteTropImbrique());
        return;
      }
      if (await refuserSiTropGros(lu.taille)) return;
      const { resume } = lu;
      if (resume.aventures === 0) {
        ecrire(importEtat, '');
        await prevenirErreur('Rien à importer', 'Ce fichier ne contient aucune aventure : il n\'y a rien à verser dans ton compte.');
        return;
      }
      const accepte = await demanderConfirmation({
        eyebrow: 'Importer',
        titre: 'Verser ce fichier dans ton compte ?',
        resume: [
          ligneCompte(resume.aventures, 'aventure'),
          ligneCompte(resume.captures, 'capture'),
          ligneCompte(resume.chromatiques, 'chromatique'),
          ligneCompte(resume.journal, 'ligne de journal', 'lignes de journal'),
        ],
        note: noteImport(lu, resume),
        libelleAction: 'Importer',
      });
      if (!accepte) {
        ecrire(importEtat, '');
        return;
      }
      await verserLeFichier(argumentsDImport(lu));
    } finally {
      if (lu && typeof lu.liberer === 'function') lu.liberer();
      // Choosing the same file again must start a new import.
      occuper(importBtn, false);
      if (importFichier) importFichier.value = '';
    }
  }

  // ---- The three account switches ----

  function poserReglages() {
    const d = dresseurConnu();
    if (!d) return;
    if (visibleDresseurs) visibleDresseurs.checked = d.visible !== false;
    if (echangesOuverts) echangesOuverts.checked = d.echangesOuverts !== false;
    if (messagesDe) {
      messagesDe.value = Object.hasOwn(QUI_PEUT_ECRIRE, d.messagesDe) ? d.messagesDe : 'tous';
      if (typeof syncSelects === 'function') syncSelects();
    }
  }

  // A switch shows what the service holds: on failure it goes back, since a
  // box that moved while nothing changed on the service would lie.
  async function basculerInterrupteur({ boite, etat, commande, cle, champ, textes }) {
    if (!boite) return null;
    const voulu = boite.checked;
    occuper(boite);
    ecrire(etat, '');
    try {
      const reponse = await invoke(commande, { [cle]: voulu });
      const valeur = reponse && typeof reponse[champ] === 'boolean' ? reponse[champ] : voulu;
      boite.checked = valeur;
      const d = dresseurConnu();
      if (d) d[champ] = valeur;
      ecrire(etat, valeur ? textes[0] : textes[1], 'succes');
      return valeur;
    } catch (e) {
      boite.checked = !voulu;
      if (sessionRefusee(e)) perdreSession();
      else ecrire(etat, messageErreur(e), 'erreur');
      return null;
    } finally {
      occuper(boite, false);
    }
  }

  async function basculerVisibilite() {
    const valeur = await basculerInterrupteur({
      boite: visibleDresseurs,
      etat: visibleEtat,
      commande: 'changer_visibilite',
      cle: 'visible',
      champ: 'visible',
      textes: ['Tu apparais dans le classement.', 'Tu n’apparais plus ni dans le classement, ni dans la recherche.'],
    });
    if (valeur !== null && typeof currentPage !== 'undefined' && currentPage === 'dresseurs'
        && typeof chargerDresseurs === 'function') {
      chargerDresseurs();
    }
  }

  // Closing the door leaves proposals and trades already under way alone.
  async function basculerEchangesOuverts() {
    await basculerInterrupteur({
      boite: echangesOuverts,
      etat: echangesOuvertsEtat,
      commande: 'changer_echanges_ouverts',
      cle: 'ouverts',
      champ: 'echangesOuverts',
      textes: ['On peut te proposer des échanges.', 'Personne ne peut plus t’en proposer. Ce qui est en cours continue.'],
    });
  }

  // "amis" means the trainers one follows, not those who follow one.
  async function changerQuiPeutEcrire() {
    if (!messagesDe) return;
    const d = dresseurConnu();
    const avant = d && Object.hasOwn(QUI_PEUT_ECRIRE, d.messagesDe) ? d.messagesDe : 'tous';
    const voulu = messagesDe.value;
    occuper(messagesDe);
    ecrire(messagesDeEtat, '');
    try {
      const reponse = await invoke('changer_messages_de', { valeur: voulu });
      const valeur = reponse && Object.hasOwn(QUI_PEUT_ECRIRE, reponse.messagesDe) ? reponse.messagesDe : voulu;
      messagesDe.value = valeur;
      const courant = dresseurConnu();
      if (courant) courant.messagesDe = valeur;
      ecrire(messagesDeEtat, QUI_PEUT_ECRIRE[valeur] ?? '', 'succes');
    } catch (e) {
      messagesDe.value = avant;
      if (sessionRefusee(e)) perdreSession();
      else ecrire(messagesDeEtat, messageErreur(e), 'erreur');
    } finally {
      occuper(messagesDe, false);
    }
  }

  // ---- Open sign-in sessions ----

  function ligneSession(session) {
    const s = session && typeof session === 'object' ? session : {};
    const ligne = document.createElement('div');
    ligne.className = s.courante === true ? 'session courante' : 'session';
    const quand = document.createElement('span');
    quand.className = 'session-quand';
    quand.textContent = `Ouverte le ${dateLisible(s.creeLe)}`;
    const jusque = document.createElement('span');
    jusque.className = 'session-jusque';
    jusque.textContent = `jusqu'au ${dateLisible(s.expireLe)}`;
    ligne.append(quand, jusque);
    // Closing this one is signing out, which the account panel offers.
    if (s.courante === true) {
      const ici = document.createElement('span');
      ici.className = 'session-ici';
      ici.textContent = 'celle-ci';
      ligne.append(ici);
    } else {
      const fermer = document.createElement('button');
      fermer.type = 'button';
      fermer.className = 'session-fermer';
      fermer.textContent = 'Fermer';
      fermer.dataset.id = String(s.id);
      ligne.append(fermer);
    }
    return ligne;
  }

  async function chargerSessions() {
    if (!sessionsListe) return;
    const tirage = (tirageSessions += 1);
    sessionsListe.textContent = 'Chargement…';
    if (sessionsAutres) sessionsAutres.hidden = true;
    let reponse;
    try {
      reponse = await invoke('sessions', {});
    } catch (e) {
      if (tirage !== tirageSessions) return;
      if (sessionRefusee(e)) {
        sessionsListe.textContent = '';
        perdreSession();
      } else {
        sessionsListe.textContent = 'Connexions indisponibles.';
      }
      return;
    }
    if (tirage !== tirageSessions) return;
    const sessions = Array.isArray(reponse && reponse.sessions) ? reponse.sessions : [];
    sessionsListe.replaceChildren(...sessions.map(ligneSession));
    const autres = sessions.filter((s) => !(s && s.courante === true)).length;
    if (sessionsAutres) {
      sessionsAutres.textContent = autres === 1 ? "Fermer l'autre" : `Fermer les ${autres} autres`;
      sessionsAutres.hidden = autres === 0;
    }
  }

  async function fermerUneSession(id) {
    try {
      await invoke('fermer_session', { id });
    } catch (e) {
      if (sessionRefusee(e)) perdreSession();
      else await prevenirErreur('Impossible de fermer cette connexion', messageErreur(e));
      return;
    }
    await chargerSessions();
  }

  async function fermerLesAutresSessions() {
    const accepte = await demanderConfirmation({
      eyebrow: 'Connexions',
      titre: 'Fermer toutes les autres ?',
      note: "Les autres appareils devront se reconnecter avec Discord. Celle-ci n'est pas touchée — tu restes connecté ici.",
      libelleAction: 'Fermer les autres',
    });
    if (!accepte) return;
    try {
      await invoke('fermer_les_autres', {});
    } catch (e) {
      if (sessionRefusee(e)) perdreSession();
      else await prevenirErreur('Impossible de fermer les connexions', messageErreur(e));
      return;
    }
    await chargerSessions();
  }

  // ---- Administration ----

  // Failures that say nothing of who the trainer is: the program's own texts
  // (no session, no network, a status without the service's word) and the
  // refusal everybody but the administrator gets.
  function sonderSansReponse(texte) {
    return texte === '' || texte.includes('Route inconnue') || sessionRefusee(texte)
      || texte === 'Non connecté.' || texte === 'état interne corrompu'
      || texte === 'API injoignable. Vérifie ta connexion.' || /^Erreur \d{3}\b/.test(texte)
      || /^(invalid args|command |state not managed)/.test(texte);
  }

  function montrerAdmin(visible) {
    if (adminTitre) adminTitre.hidden = !visible;
    if (adminBloc) adminBloc.hidden = !visible;
  }

  // The page never decides who is administrator: it asks, with two empty
  // pseudos, which the service refuses as input only to the administrator.
  // Hiding the block protects nothing by itself: the service refuses the route.
  async function verifierAdmin() {
    const tirage = (tirageAdmin += 1);
    let administrateur;
    try {
      await invoke('renommer_dresseur', { pseudo: '', nouveau: '' });
      administrateur = true;
    } catch (e) {
      administrateur = !sonderSansReponse(messageErreur(e));
    }
    if (tirage === tirageAdmin) montrerAdmin(administrateur);
    return administrateur;
  }

  async function renommerQuelquun() {
    const pseudo = adminPseudo ? adminPseudo.value.trim() : '';
    const nouveau = adminNouveau ? adminNouveau.value.trim() : '';
    if (!pseudo || !nouveau) {
      ecrire(adminEtat, 'Les deux pseudos sont nécessaires.', 'erreur');
      return;
    }
    const accepte = await demanderConfirmation({
      eyebrow: 'Administration',
      titre: `Renommer « ${pseudo} » ?`,
      note: `Il deviendra « ${nouveau} ». La personne le verra au prochain chargement, sans être prévenue autrement.`,
      libelleAction: 'Renommer',
      danger: true,
    });
    if (!accepte) return;
    occuper(adminRenommer);
    ecrire(adminEtat, '');
    try {
      const reponse = await invoke('renommer_dresseur', { pseudo, nouveau });
      const nom = reponse && typeof reponse.pseudo === 'string' ? reponse.pseudo : nouveau;
      ecrire(adminEtat, `Renommé en « ${nom} ».`, 'succes');
      if (adminPseudo) adminPseudo.value = '';
      if (adminNouveau) adminNouveau.value = '';
    } catch (e) {
      if (sessionRefusee(e)) perdreSession();
      else ecrire(adminEtat, messageErreur(e), 'erreur');
    } finally {
      occuper(adminRenommer, false);
    }
  }

  // ---- The Settings page ----

  function chargerDonneesPerso() {
    const chargements = Promise.all([chargerSessions(), verifierAdmin()]);
    poserReglages();
    return chargements;
  }

  function chargerParametres() {
    if (typeof chargerApparence === 'function') chargerApparence();
    const chargement = chargerDonneesPerso();
    if (typeof chargerPlacePhotos === 'function') chargerPlacePhotos();
    return chargement;
  }

  // ---- Wiring ----

  if (exportBtn) exportBtn.addEventListener('click', () => exporterMesDonnees());
  if (importBtn && importFichier) {
    importBtn.addEventListener('click', () => {
      preparerLecteur();
      importFichier.click();
    });
  }
  if (importFichier) {
    importFichier.addEventListener('change', () => importerUnFichier(importFichier.files && importFichier.files[0]));
  }
  if (visibleDresseurs) visibleDresseurs.addEventListener('change', () => basculerVisibilite());
  if (echangesOuverts) echangesOuverts.addEventListener('change', () => basculerEchangesOuverts());
  if (messagesDe) messagesDe.addEventListener('change', () => changerQuiPeutEcrire());
  if (sessionsListe) {
    sessionsListe.addEventListener('click', (e) => {
      const bouton = e.target.closest && e.target.closest('.session-fermer');
      if (bouton) fermerUneSession(Number(bouton.dataset.id));
    });
  }
  if (sessionsAutres) sessionsAutres.addEventListener('click', () => fermerLesAutresSessions());
  if (adminRenommer) adminRenommer.addEventListener('click', () => renommerQuelquun());

  Object.assign(window, {
    exporterMesDonnees, importerUnFichier, resumeDuFichier, chargerParametres, chargerDonneesPerso,
    basculerVisibilite, basculerEchangesOuverts, changerQuiPeutEcrire, chargerSessions, fermerUneSession,
    fermerLesAutresSessions, verifierAdmin, renommerQuelquun,
  });
})();
