// The one dialog of the page for confirming, asking for a text and informing,
// in place of the system's boxes: those show only text, look like nothing
// else here and give way to a reflex press of Enter.

// Opens the dialog in one mode: 'confirmation', 'saisie' or 'info'.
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
  const complet = [overlay, eyebrow, titre, corps, bloc, label, champ, message, annuler, valider].every(Boolean);

  // The request on screen: {regler, mode, mot, valider, apercu, focusAvant}.
  let attente = null;
  let ouverture = 0;

  const affiche = () => attente !== null && overlay.style.display === 'flex';

  // What giving up answers: acknowledged in info mode, refused otherwise.
  const abandon = (mode) => (mode === 'info' ? true : mode === 'saisie' ? null : false);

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
      message.textContent = probleme && texte !== '' ? probleme : apercu ?? '';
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
    const { regler, mode, focusAvant } = attente;
    attente = null;
    ouverture += 1;
    overlay.style.display = 'none';
    if (focusAvant && focusAvant !== document.body && document.contains(focusAvant)) {
      try {
        focusAvant.focus();
      } catch {
        // a control that can no longer take the focus: the page goes on
      }
    }
    if (mode === 'saisie') regler(valide ? champ.value.trim() : null);
    else regler(Boolean(valide));
  }

  function ouvrirDialogue(mode, options) {
    const opts = options ?? {};
    let focusAvant = document.activeElement;
    // One request at a time: the earlier caller gets its answer, as given up.
    if (attente) {
      focusAvant = attente.focusAvant;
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
        focusAvant,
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
      annuler.textContent = opts.libelleAnnuler ?? 'Annuler';
      valider.textContent = opts.libelleAction ?? (mode === 'info' ? 'Compris' : 'Confirmer');
      valider.className = ton === 'danger' ? 'toggle-btn danger' : 'toggle-btn primary';
      majEtatValider();

      overlay.style.display = 'flex';
      const numero = (ouverture += 1);
      window.setTimeout(() => {
        if (numero !== ouverture || !attente) return;
        if (mode === 'saisie') {
          champ.focus();
          champ.select();
        } else if (mot) {
          champ.focus();
        } else {
          valider.focus();
        }
      }, 10);
    });
  }

  // The stops of Tab inside the dialog, each only while shown and enabled.
  function arrets() {
    return [!bloc.hidden && champ, !annuler.hidden && annuler, valider].filter(
      (b) => b && !b.disabled,
    );
  }

  function tabuler(evenement) {
    const liste = arrets();
    if (liste.length === 0) return;
    const rang = liste.indexOf(document.activeElement);
    let cible;
    if (evenement.shiftKey) cible = rang <= 0 ? liste[liste.length - 1] : liste[rang - 1];
    else cible = rang === -1 || rang === liste.length - 1 ? liste[0] : liste[rang + 1];
    cible.focus();
  }

  if (complet) {
    champ.addEventListener('input', majEtatValider);
    champ.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter') return;
      e.preventDefault();
      if (!valider.disabled) fermerDialogue(true);
    });
    valider.addEventListener('click', () => {
      if (!valider.disabled) fermerDialogue(true);
    });
    annuler.addEventListener('click', () => fermerDialogue(false));
    overlay.addEventListener('click', (e) => {
      if (e.target === overlay && attente) fermerDialogue(attente.mode === 'info');
    });
    // Captured on the window, so that while the dialog shows no handler of
    // the page behind acts on a key (Escape would close the sheet too).
    window.addEventListener(
      'keydown',
      (e) => {
        if (!affiche()) return;
        if (e.key === 'Escape') {
          e.preventDefault();
          e.stopPropagation();
          fermerDialogue(attente.mode === 'info');
        } else if (e.key === 'Tab') {
          e.preventDefault();
          e.stopPropagation();
          tabuler(e);
        } else if (!overlay.contains(e.target)) {
          e.stopPropagation();
        }
      },
      true,
    );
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

function demanderSaisie(options) {
  return dialogueCommun('saisie', options);
}

function prevenir(options) {
  return dialogueCommun('info', options);
}

function prevenirErreur(titre, note) {
  return prevenir({ eyebrow: "Rien n'a été fait", titre, note, genre: 'danger' });
}
