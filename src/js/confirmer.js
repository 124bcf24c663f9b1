// The one dialog of the page for confirming, asking for a text and informing,
// in place of the system's boxes: those show only text, look like nothing
// else here and give way to a reflex press of Enter.
// Offre : demanderConfirmation, demanderChoix, demanderSaisie, prevenir, prevenirErreur
// Utilise : creerElement, fenetreModale, annoncer (noyau)

(() => {
  'use strict';
  // Opens the dialog in one mode: 'confirmation', 'choix' (a third button), 'saisie' or 'info'.
  const dialogueCommun = (() => {
    const overlay = document.getElementById('confirmOverlay');
    const eyebrow = document.getElementById('confirmEyebrow');
    const titre = document.getElementById('confirmTitre');
    const corps = document.getElementById('confirmCorps');
    const bloc = document.getElementById('confirmSaisieBloc');
    const label = document.getElementById('confirmSaisieLabel');
    const champ = document.getElementById('confirmSaisie');
    const message = document.getElementById('confirmSaisieErreur');
    const annuler = document.getElementById('confirmAnnuler');
    const valider = document.getElementById('confirmValider');
    const autre = document.getElementById('confirmAutre');
    const complet = [overlay, eyebrow, titre, corps, bloc, label, champ, message, annuler, valider].every(Boolean);

    // The request on screen: {regler, mode, mot, valider, apercu}.
    let attente = null;

    // What giving up answers: acknowledged in info mode, refused when confirming,
    // nothing chosen otherwise.
    const abandon = (mode) => (mode === 'info' ? true : mode === 'confirmation' ? false : null);

    const ligne = creerElement;

    // Every text goes in as text: titles, figures and notes may come from the
    // service or from other players.
    function remplirCorps(options) {
      corps.replaceChildren();
      const resume = Array.isArray(options.resume) ? options.resume : [];
      if (resume.length > 0) {
        const boite = ligne('div', 'confirm-resume');
        for (const item of resume) {
          const rang = ligne('div', 'confirm-resume-ligne');
          rang.append(ligne('strong', '', String(item?.valeur ?? '')), ` ${String(item?.cle ?? '')}`);
          boite.append(rang);
        }
        corps.append(boite);
      }
      const pertes = Array.isArray(options.pertes) ? options.pertes : [];
      if (pertes.length > 0) {
        corps.append(ligne('p', 'confirm-sous-titre', options.titrePertes ?? 'Ce qui disparaît avec elle'));
        const liste = ligne('ul', 'confirm-pertes');
        for (const perte of pertes) liste.append(ligne('li', '', String(perte)));
        corps.append(liste);
      }
      if (options.note !== undefined && options.note !== null && options.note !== '') {
        const classes = new Set(['confirm-note']);
        if (options.genre) classes.add(options.genre);
        if (options.danger) classes.add('danger');
        corps.append(ligne('p', [...classes].join(' '), String(options.note)));
      }
    }

    function majEtatValider() {
      if (!attente) return;
      if (attente.mode === 'saisie') {
        const texte = champ.value;
        const probleme = attente.valider
          ? attente.valider(texte) || null
          : texte.trim() === ''
            ? 'Le champ est vide.'
            : null;
        const apercu = !probleme && attente.apercu ? attente.apercu(texte) || null : null;
        const dit = probleme && texte !== '' ? probleme : apercu ?? '';
        // A problem is said when it appears or changes, never again at each key.
        if (probleme && dit !== '' && dit !== message.textContent && typeof annoncer === 'function') annoncer(dit);
        message.textContent = dit;
        message.className = probleme ? 'confirm-saisie-erreur' : 'confirm-saisie-erreur apercu';
        valider.disabled = Boolean(probleme);
      } else if (attente.mot) {
        valider.disabled = champ.value.trim().toLowerCase() !== attente.mot.trim().toLowerCase();
      } else {
        valider.disabled = false;
      }
    }

    function fermerDialogue(valide) {
      if (!attente) return;
      const { regler, mode } = attente;
      attente = null;
      fenetre.fermer();
      if (mode === 'saisie') regler(valide ? champ.value.trim() : null);
      else if (mode === 'choix') regler(valide);
      else regler(Boolean(valide));
    }

    function ouvrirDialogue(mode, options) {
      const opts = options ?? {};
      // One request at a time: the earlier caller gets its answer, as given up.
      if (attente) {
        const precedente = attente;
        attente = null;
        precedente.regler(abandon(precedente.mode));
      }
      return new Promise((regler) => {
        const mot = mode === 'confirmation' && opts.motAEcrire ? String(opts.motAEcrire) : '';
        attente = {
          regler,
          mode,
          mot,
          valider: mode === 'saisie' && typeof opts.valider === 'function' ? opts.valider : null,
          apercu: mode === 'saisie' && typeof opts.apercu === 'function' ? opts.apercu : null,
        };

        const ton = opts.genre || (opts.danger ? 'danger' : '');
        eyebrow.textContent = opts.eyebrow ?? 'Confirmation';
        eyebrow.className = ton ? `modal-eyebrow ${ton}` : 'modal-eyebrow';
        titre.textContent = opts.titre ?? '';
        remplirCorps(opts);

        message.textContent = '';
        message.className = 'confirm-saisie-erreur';
        if (mode === 'saisie') {
          bloc.hidden = false;
          label.textContent = opts.libelleChamp ?? '';
          champ.value = opts.valeur ?? '';
          champ.placeholder = opts.placeholder ?? '';
          champ.maxLength = Number.isFinite(opts.maxlength) ? opts.maxlength : 200;
        } else if (mot) {
          bloc.hidden = false;
          label.textContent = `Pour confirmer, écris « ${mot} »`;
          champ.value = '';
          champ.placeholder = mot;
          champ.maxLength = 200;
        } else {
          bloc.hidden = true;
          champ.value = '';
        }

        annuler.hidden = mode === 'info';
        if (autre) {
          autre.hidden = mode !== 'choix';
          autre.textContent = opts.libelleAutre ?? '';
        }
        annuler.textContent = opts.libelleAnnuler ?? 'Annuler';
        valider.textContent = opts.libelleAction ?? (mode === 'info' ? 'Compris' : 'Confirmer');
        valider.className = ton === 'danger' ? 'toggle-btn danger' : 'toggle-btn primary';
        majEtatValider();

        fenetre.ouvrir();
      });
    }

    // The field in input mode (its text selected) or when a word must be
    // retyped, else the action.
    function focaliser() {
      if (!attente) return null;
      if (attente.mode === 'saisie') {
        champ.focus();
        champ.select();
        return null;
      }
      return attente.mot ? champ : valider;
    }

    // Giving up is always the easiest gesture: the backdrop and Escape answer
    // as the cancel button does, or acknowledge in info mode.
    const fenetre = fenetreModale(complet ? overlay : null, {
      focus: focaliser,
      fermerPar: () => {
        if (attente) fermerDialogue(attente.mode === 'choix' ? null : attente.mode === 'info');
      },
    });

    if (complet) {
      champ.addEventListener('input', majEtatValider);
      champ.addEventListener('keydown', (e) => {
        if (e.key !== 'Enter') return;
        e.preventDefault();
        if (!valider.disabled) fermerDialogue(true);
      });
      const reponse = (cle, valeur) => () => fermerDialogue(attente && attente.mode === 'choix' ? cle : valeur);
      valider.addEventListener('click', () => {
        if (!valider.disabled) reponse('action', true)();
      });
      annuler.addEventListener('click', reponse('annuler', false));
      if (autre) autre.addEventListener('click', reponse('autre', false));
    }

    // Without the dialog in the document nothing is ever confirmed.
    return (mode, options) => {
      if (!complet) {
        console.error('Dialogue de confirmation absent de la page.');
        return Promise.resolve(abandon(mode));
      }
      return ouvrirDialogue(mode, options);
    };
  })();

  function demanderConfirmation(options) {
    return dialogueCommun('confirmation', options);
  }

  // 'action', 'autre' or 'annuler' by the three buttons; null when given up
  // (Escape, the backdrop): a choice nobody made decides nothing.
  function demanderChoix(options) {
    return dialogueCommun('choix', options);
  }

  function demanderSaisie(options) {
    return dialogueCommun('saisie', options);
  }

  function prevenir(options) {
    return dialogueCommun('info', options);
  }

  function prevenirErreur(titre, note) {
    return prevenir({ eyebrow: "Rien n'a été fait", titre, note, genre: 'danger' });
  }

  Object.assign(window, { demanderConfirmation, demanderChoix, demanderSaisie, prevenir, prevenirErreur });
})();
