// Administration : qui peut lire le Pokédex du serveur PixelmonWorld. L'accès
// se donne par identifiant Discord, avant même une première connexion ; le
// service refuse ces routes à qui n'a pas le droit de les gérer.
// Offre : chargerPageAdmin, pwAccesDessiner, pwAccesListe, pwAccesDresseurs
// Utilise : creerElement, sansAttendre, pluriel, messageErreur, sessionRefusee (noyau) · demanderConfirmation, prevenirErreur (confirmer) ·
//   invoke, jourLisible (compte)

// The last access rows as received, and the trainers who signed in (null until asked).
let pwAccesListe = [];
let pwAccesDresseurs = null;

(() => {
  'use strict';

  // ---- éléments

  const section = document.getElementById('adminPwAcces');

  // ---- état

  // Counts the drawings: an answer meant for an earlier one draws nothing.
  let tirage = 0;
  let connusEnCours = null;

  // ---- calculs

  // A Discord identifier is a snowflake: a 64-bit number, 17 to 20 digits.
  const FORME_DISCORD = /^\d{17,20}$/;

  const texte = (v) => (v === null || v === undefined ? '' : String(v));

  function ligneDeCompte(lignes) {
    if (!lignes.length) return 'Personne n’a encore l’accès. Toi seul vois ce Pokédex.';
    const ouverts = lignes.filter((l) => l && l.actif === true).length;
    const fermes = lignes.length - ouverts;
    return `${ouverts} ${pluriel(ouverts, 'accès ouvert')}` + (fermes ? ` · ${fermes} ${pluriel(fermes, 'fermé')}` : '');
  }

  function nomDeLaLigne(l) {
    return texte(l.pseudo) || texte(l.libelle) || texte(l.discord_id);
  }

  function vuLe(l) {
    if (!texte(l.pseudo)) return 'jamais connecté';
    if (!texte(l.vu_le)) return 'connecté';
    if (typeof jourLisible === 'function') return 'vu ' + jourLisible(l.vu_le);
    return 'vu le ' + texte(l.vu_le).slice(0, 10);
  }

  function texteDeLEchec(e) {
    return messageErreur(e) || 'Erreur inconnue';
  }

  // A refused session has already signed out: the gesture ends silently.
  function signalerEchec(e) {
    if (typeof sessionRefusee === 'function' && sessionRefusee(e)) return;
    if (typeof prevenirErreur === 'function') sansAttendre(prevenirErreur('Accès PixelmonWorld', texteDeLEchec(e)), 'Admin :');
  }

  // ---- dessin

  function bouton(classe, libelle, titre) {
    const b = creerElement('button', classe, libelle);
    b.type = 'button';
    if (titre) b.title = titre;
    return b;
  }

  function champ(placeholder, etiquette) {
    const c = creerElement('input');
    c.type = 'text';
    c.placeholder = placeholder;
    c.setAttribute('aria-label', etiquette);
    c.autocomplete = 'off';
    c.spellcheck = false;
    return c;
  }

  function ligneAcces(l) {
    const ouvert = l.actif === true;
    const ligne = creerElement('div', ouvert ? 'pw-acces-ligne' : 'pw-acces-ligne eteint');
    ligne.dataset.id = texte(l.id);
    const qui = creerElement('div', 'pw-acces-dresseur');
    const nom = creerElement('span', 'pw-acces-nom', nomDeLaLigne(l));
    if (texte(l.pseudo) && texte(l.libelle)) nom.append(' ', creerElement('span', 'pw-acces-libelle', texte(l.libelle)));
    qui.append(nom, creerElement('span', 'pw-acces-id', texte(l.discord_id) + ' · ' + vuLe(l)));
    const bascule = ouvert
      ? bouton('toggle-btn', 'Fermer', 'Il ne verra plus le Pokédex. La ligne reste, pour rouvrir d’un clic.')
      : bouton('toggle-btn', 'Rouvrir', 'Il reverra le Pokédex.');
    bascule.dataset.geste = 'basculer';
    bascule.addEventListener('click', () => sansAttendre(basculer(l, bascule), 'Admin :'));
    const retirer = bouton('toggle-btn danger', 'Retirer', 'Efface la ligne. « Fermer » suffit si c’est temporaire.');
    retirer.dataset.geste = 'retirer';
    retirer.addEventListener('click', () => sansAttendre(retirerLigne(l), 'Admin :'));
    ligne.append(qui, creerElement('span', 'pw-acces-etat', ouvert ? 'Ouvert' : 'Fermé'), bascule, retirer);
    return ligne;
  }

  function formulaire() {
    const bloc = creerElement('div', 'pw-acces-ajout');
    const id = champ('Identifiant Discord (suite de chiffres)', 'Identifiant Discord');
    id.dataset.champ = 'discord';
    id.inputMode = 'numeric';
    const libelle = champ('Nom donné ici (facultatif) — « utilisateur 9 »', 'Nom donné à cette personne');
    const ouvrir = bouton('toggle-btn', '＋ Ouvrir l’accès');
    const erreur = creerElement('p', 'modal-error');
    erreur.setAttribute('role', 'alert');
    const dire = (t) => {
      erreur.textContent = t;
      erreur.classList.toggle('visible', Boolean(t));
    };
    const envoyer = () => sansAttendre(ouvrirDepuisLeFormulaire(id, libelle, ouvrir, dire), 'Admin :');
    ouvrir.addEventListener('click', envoyer);
    for (const c of [id, libelle]) {
      c.addEventListener('keydown', (e) => {
        if (e.key !== 'Enter') return;
        e.preventDefault();
        envoyer();
      });
    }
    id.addEventListener('input', () => dire(''));
    bloc.append(id, libelle, ouvrir, erreur, creerElement('p', 'pw-acces-aide',
      'Sur Discord : Paramètres → Avancés → Mode développeur, puis clic droit sur la personne → « Copier l’identifiant ». '
      + 'L’accès peut être ouvert avant sa première connexion.'));
    return bloc;
  }

  function dejaOuvert(d) {
    if (d.actif === true) return true;
    return pwAccesListe.some((l) => l && l.actif === true && texte(l.discord_id) === texte(d.discord_id));
  }

  function remplirConnus(liste) {
    if (pwAccesDresseurs === null) {
      liste.replaceChildren(creerElement('span', '', 'Liste indisponible.'));
      return;
    }
    if (!pwAccesDresseurs.length) {
      liste.replaceChildren(creerElement('span', '', 'Personne ne s’est encore connecté.'));
      return;
    }
    liste.replaceChildren(...pwAccesDresseurs.map((d) => {
      const b = bouton('pw-acces-connu', texte(d.pseudo));
      if (dejaOuvert(d)) {
        b.disabled = true;
        b.appendChild(creerElement('span', 'pw-acces-deja', 'déjà ouvert'));
      } else {
        b.addEventListener('click', () => sansAttendre(ouvrirPourUnConnu(d, b), 'Admin :'));
      }
      return b;
    }));
  }

  function blocConnus() {
    const bloc = creerElement('div');
    const bascule = bouton('toggle-btn', '👥 Choisir parmi ceux qui se sont connectés');
    bascule.setAttribute('aria-expanded', 'false');
    const liste = creerElement('div', 'pw-acces-connus');
    liste.hidden = true;
    bascule.addEventListener('click', () => sansAttendre((async () => {
      const ouvrir = liste.hidden;
      liste.hidden = !ouvrir;
      bascule.setAttribute('aria-expanded', ouvrir ? 'true' : 'false');
      if (!ouvrir) return;
      if (pwAccesDresseurs === null) {
        liste.replaceChildren(creerElement('span', '', 'Chargement…'));
        await chargerConnus();
      }
      if (liste.isConnected) remplirConnus(liste);
    })(), 'Admin :'));
    bloc.append(bascule, liste);
    return bloc;
  }

  // ---- gestes

  // One request at a time: reopening the list while it loads waits for the same answer.
  function chargerConnus() {
    if (!connusEnCours) {
      connusEnCours = invoke('pw_acces_dresseurs', { recherche: '' }).then((reponse) => {
        pwAccesDresseurs = Array.isArray(reponse) ? reponse.filter((d) => d && typeof d === 'object') : [];
      }, () => {
        pwAccesDresseurs = null;
      }).finally(() => {
        connusEnCours = null;
      });
    }
    return connusEnCours;
  }

  // Redrawing replaces every button: the keyboard goes back to the same one.
  function refocaliser(idLigne, geste) {
    if (!section) return;
    const ligne = [...section.querySelectorAll('.pw-acces-ligne')].find((l) => l.dataset.id === idLigne);
    const cible = ligne ? ligne.querySelector(`[data-geste="${geste}"]`) : section.querySelector('[data-champ="discord"]');
    if (cible) cible.focus();
  }

  async function pwAccesDessiner() {
    if (!section) return;
    const numero = (tirage += 1);
    section.replaceChildren();
    const cadre = creerElement('div', 'admin-section');
    cadre.appendChild(creerElement('h3', '', '🌍 Accès au Pokédex PixelmonWorld'));
    section.appendChild(cadre);
    let reponse;
    try {
      reponse = await invoke('pw_acces', {});
    } catch {
      if (numero === tirage) cadre.appendChild(creerElement('p', 'pw-acces-compte', 'La liste des accès n’a pas pu être lue.'));
      return;
    }
    if (numero !== tirage) return;
    pwAccesListe = Array.isArray(reponse) ? reponse.filter((l) => l && typeof l === 'object') : [];
    const liste = creerElement('div', 'pw-acces-liste');
    liste.append(...pwAccesListe.map(ligneAcces));
    cadre.append(formulaire(), blocConnus(), creerElement('p', 'pw-acces-compte', ligneDeCompte(pwAccesListe)), liste);
  }

  async function ouvrirDepuisLeFormulaire(champId, champLibelle, ouvrir, dire) {
    const discordId = champId.value.trim();
    if (!discordId || estOccupe(ouvrir)) return;
    if (!FORME_DISCORD.test(discordId)) {
      dire('Un identifiant Discord est une suite de 17 à 20 chiffres, sans espace ni lettre.');
      champId.focus();
      return;
    }
    dire('');
    occuper(ouvrir);
    try {
      await invoke('pw_acces_poser', { discordId, libelle: champLibelle.value.trim() });
    } catch (e) {
      occuper(ouvrir, false);
      signalerEchec(e);
      return;
    }
    champId.value = '';
    champLibelle.value = '';
    occuper(ouvrir, false);
    await pwAccesDessiner();
    refocaliser(null, null);
  }

  async function ouvrirPourUnConnu(d, b) {
    occuper(b);
    try {
      await invoke('pw_acces_poser', { discordId: texte(d.discord_id), libelle: texte(d.pseudo) });
    } catch (e) {
      occuper(b, false);
      signalerEchec(e);
      return;
    }
    pwAccesDresseurs = null;
    await pwAccesDessiner();
    refocaliser(null, null);
  }

  async function basculer(l, b) {
    occuper(b);
    try {
      await invoke('pw_acces_basculer', { id: Number(l.id), actif: l.actif !== true });
    } catch (e) {
      occuper(b, false);
      signalerEchec(e);
      return;
    }
    await pwAccesDessiner();
    refocaliser(texte(l.id), 'basculer');
  }

  async function retirerLigne(l) {
    const accepte = await demanderConfirmation({
      eyebrow: 'PixelmonWorld',
      titre: 'Retirer cet accès ?',
      note: 'Il perdra l’accès au Pokédex, et la ligne sera effacée. « Fermer » suffit si c’est temporaire — '
        + 'elle se rouvre alors d’un clic.',
      libelleAction: 'Retirer',
      danger: true,
    });
    if (!accepte) return;
    try {
      await invoke('pw_acces_retirer', { id: Number(l.id) });
    } catch (e) {
      signalerEchec(e);
      return;
    }
    await pwAccesDessiner();
    refocaliser(null, null);
  }

  // Somebody may have signed in since the last visit.
  function chargerPageAdmin() {
    pwAccesDresseurs = null;
    return pwAccesDessiner();
  }

  Object.assign(window, { chargerPageAdmin, pwAccesDessiner });
})();
