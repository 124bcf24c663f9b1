// The wish list: the few species the trainer would ask someone for, kept in
// the adventure's save, and which followed trainers own each one.
// Offre : recherches, chercheDeja, basculerRecherche, dessinerBoutonRecherche, majFicheActions, dessinerRecherches,
//         chargerQuiA
// Utilise : pluriel, sessionRefusee (noyau) · invoke, exigeCompte, nomJournal (compte) · queueSave (serveur) · previewEntry (grille) ·
//           activeSet (accueil) · prevenirErreur (confirmer)

// Species slugs in the order they were added; part of the adventure's save.
let recherches = [];

(() => {
  'use strict';
  // éléments
  const ficheActions = document.getElementById('ficheActions');

  // état
  const RECHERCHES_MAX = 50;
  // slug → pseudos of followed trainers who own it, from the last answer.
  let recherchesChez = {};
  let tirageQuiA = 0;

  // calculs
  function chercheDeja(nom) {
    return recherches.includes(nom);
  }

  function nomEspece(slug) {
    return typeof nomJournal === 'function' ? nomJournal(slug) : String(slug ?? '');
  }

  // People are named rather than counted, so that one can go and ask them.
  function quiLeTient(pseudos) {
    if (pseudos.length === 0) return 'personne pour l’instant';
    if (pseudos.length <= 3) return pseudos.join(', ');
    const autres = pseudos.length - 3;
    return `${pseudos.slice(0, 3).join(', ')} et ${autres} ${pluriel(autres, 'autre')}`;
  }

  function chezQui(slug) {
    const liste = Object.hasOwn(recherchesChez, slug) ? recherchesChez[slug] : [];
    return Array.isArray(liste) ? liste.map((p) => String(p)) : [];
  }

  function entreeTenue(entree) {
    if (typeof activeSet !== 'function') return false;
    const ensemble = activeSet();
    return Boolean(ensemble && ensemble.has(entree.name));
  }

  // dessin
  function majFicheActions() {
    if (!ficheActions) return;
    const visibles = [...ficheActions.children].filter((el) => !el.hidden && el.style.display !== 'none');
    ficheActions.hidden = visibles.length === 0;
  }

  function dessinerBoutonRecherche() {
    if (!ficheCherche) return;
    const entree = typeof previewEntry !== 'undefined' ? previewEntry : null;
    const voulu = Boolean(entree) && chercheDeja(entree.name);
    ficheCherche.hidden = !entree || (entreeTenue(entree) && !voulu);
    if (!ficheCherche.hidden) {
      const libelle = ficheCherche.querySelector('span');
      if (libelle) libelle.textContent = voulu ? 'Tu le cherches' : 'Je le cherche';
      ficheCherche.classList.toggle('actif', voulu);
      ficheCherche.setAttribute('aria-pressed', voulu ? 'true' : 'false');
      ficheCherche.title = voulu ? 'Retirer de ta liste d’envies' : 'L’inscrire dans ta liste d’envies, sur la page des amis';
    }
    majFicheActions();
  }

  function ligne(slug) {
    const pseudos = chezQui(slug);
    const chez = creerElement('span', pseudos.length > 0 ? 'cherche-chez trouve' : 'cherche-chez', quiLeTient(pseudos));
    const oter = creerElement('button', 'cherche-oter', '✕');
    oter.type = 'button';
    oter.title = 'Retirer de la liste';
    oter.setAttribute('aria-label', `Retirer ${nomEspece(slug)} de la liste`);
    oter.addEventListener('click', () => basculerRecherche(slug));
    const el = creerElement('div', 'cherche-ligne');
    el.append(creerElement('span', 'cherche-nom', nomEspece(slug)), chez, oter);
    return el;
  }

  function dessinerRecherches() {
    if (rechercheTitre) rechercheTitre.hidden = false;
    if (!rechercheListe) return;
    if (recherches.length === 0) {
      rechercheListe.replaceChildren(creerElement('p', 'state-msg',
        'Rien pour l’instant. Ouvre la fiche d’un Pokémon et clique « Je le cherche ».'));
      return;
    }
    rechercheListe.replaceChildren(...recherches.map(ligne));
  }

  function apresChangement() {
    appelerSiPresent('queueSave');
    dessinerBoutonRecherche();
    dessinerRecherches();
  }

  // gestes
  function basculerRecherche(nom) {
    if (!exigeCompte('tenir une liste d’envies')) return false;
    if (chercheDeja(nom)) {
      recherches = recherches.filter((n) => n !== nom);
      apresChangement();
      return false;
    }
    // A refusal that said nothing would look like a broken button.
    if (recherches.length >= RECHERCHES_MAX) {
      sansAttendre(appelerSiPresent('prevenirErreur', 'Cinquante envies, c’est le maximum',
        'Au-delà, ce n’est plus une liste d’envies : c’est ton Pokédex des manquants, et il est déjà quelque part.'),
      'Envies :');
      return false;
    }
    recherches = [...recherches, nom];
    apresChangement();
    return true;
  }

  // Asked when the friends page opens, not at each change: adding a line
  // does not change who owns the others.
  async function chargerQuiA() {
    tirageQuiA += 1;
    const tirage = tirageQuiA;
    if (recherches.length === 0) {
      recherchesChez = {};
      dessinerRecherches();
      return;
    }
    if (typeof invoke !== 'function') return;
    let chez = {};
    try {
      const reponse = await invoke('qui_a', { noms: [...recherches] });
      if (reponse && reponse.chez && typeof reponse.chez === 'object') chez = reponse.chez;
    } catch (e) {
      if (tirage !== tirageQuiA) return;
      if (typeof sessionRefusee === 'function' && sessionRefusee(e)) return;
      chez = {};
    }
    if (tirage !== tirageQuiA) return;
    recherchesChez = chez;
    dessinerRecherches();
  }

  // branchement
  // The icon once at load, so that the hidden button is never half drawn.
  if (ficheCherche) {
    boutonIcone(ficheCherche, 'loupe');
    ficheCherche.addEventListener('click', () => {
      const entree = typeof previewEntry !== 'undefined' ? previewEntry : null;
      if (entree) basculerRecherche(entree.name);
    });
  }

  Object.assign(window, {
    chercheDeja, basculerRecherche, dessinerBoutonRecherche, majFicheActions, dessinerRecherches, chargerQuiA,
  });
})();
