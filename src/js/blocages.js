// Blockers per game: from the locations survey, what of the open game's dex
// is still missing and cannot be caught in this version, needs a trade
// partner, or is given only once by the story or a character's trade.
// Offre : BLOCAGES, blocageDe, majBoutonBlocages, ouvrirBlocages
// Utilise : creerElement, nomAffiche, pokeosHomeUrl, officialArtworkUrl, suivreChaine, fenetreModale, sansAttendre, bucketFor,
//   listeDe,
//   blocagesBtn, blocagesOverlay, blocagesEyebrow, blocagesTitre, blocagesListe, blocagesFermer, pluriel, enChiffres (noyau) ·
//   iconeHtml (icones) · currentTab, gameByKey, scopeEntries (formes) · obtentionDe (dex) · openPreview (grille) ·
//   chargerLieux (fiche) · chercheDeja (recherches) · DONNEES_LIEUX (donnees-lieux, loaded on demand)

const BLOCAGES = Object.freeze([
  {
    cle: 'absent', icone: 'croix', titre: 'Absents de cette version',
    texte: 'Il faut les faire venir d’un autre jeu — par échange, ou par Pokémon HOME. Voir Outils → Transferts pour le chemin.',
  },
  {
    cle: 'echange', icone: 'echange', titre: 'Par échange seulement',
    texte: 'Ils existent dans le jeu mais ne s’attrapent pas : il faut quelqu’un en face. C’est exactement ce à quoi sert « Je cherche ».',
  },
  {
    cle: 'unique', icone: 'cadeau', titre: 'Un seul exemplaire',
    texte: 'Le scénario les donne une fois. Sans importance pour un Pokédex ordinaire ; décisif en Living Dex, qui les veut tous en même temps.',
  },
  // Not a blocker: the survey of some games is incomplete, and its silence says nothing.
  {
    cle: 'nonReleve', icone: 'loupe', titre: 'Non relevés',
    texte: 'Le relevé de ce jeu ne dit pas où les trouver : il est incomplet, et ils s’y attrapent peut-être. Ils ne sont pas comptés.',
  },
]);

(() => {
  'use strict';
  // état
  // A gift that can also be met in the wild limits nothing.
  const AUSSI_SAUVAGE = ['fixe', 'troupeau', 'rare'];
  let tirage = 0;

  // calculs
  function releve() {
    return typeof DONNEES_LIEUX !== 'undefined' && DONNEES_LIEUX && typeof DONNEES_LIEUX === 'object' ? DONNEES_LIEUX : null;
  }

  function jeuReleve(cle) {
    const donnees = releve();
    return Boolean(donnees) && listeDe(donnees.pokedexReleve).includes(cle);
  }

  // From the most to the least blocking: an entry may carry several marks.
  function blocageDe(entry) {
    const o = obtentionDe(entry);
    if (!o) return null;
    const mentions = listeDe(o.mentions);
    if (o.categorie === 'non-releve') return 'nonReleve';
    if (o.categorie === 'indisponible' || o.sansLigne === true || mentions.includes('introuvable')) return 'absent';
    // The survey's trades are made with a character of the game, which a player
    // does alone: like a gift, they give one, and need no partner.
    const uneFois = o.categorie === 'offert' || o.categorie === 'echange';
    if (uneFois && !mentions.some((m) => AUSSI_SAUVAGE.includes(m))) return 'unique';
    return null;
  }

  // Per family: {tous, manquants} in scope order.
  function familles(cleJeu) {
    const pris = bucketFor(cleJeu).caught;
    const parFamille = Object.fromEntries(BLOCAGES.map((b) => [b.cle, { tous: [], manquants: [] }]));
    for (const entree of listeDe(scopeEntries)) {
      const famille = blocageDe(entree);
      if (!famille) continue;
      parFamille[famille].tous.push(entree);
      if (!pris.has(entree.name)) parFamille[famille].manquants.push(entree);
    }
    return parFamille;
  }

  // dessin
  function majBoutonBlocages() {
    if (!blocagesBtn) return;
    blocagesBtn.hidden = !(gameByKey[currentTab] && jeuReleve(currentTab));
  }

  function boutonEntree(entree) {
    const nom = nomAffiche(entree);
    const bouton = creerElement('button', 'blocage-entree');
    bouton.type = 'button';
    bouton.title = `Ouvrir la fiche de ${nom}`;
    const img = creerElement('img');
    img.alt = '';
    img.loading = 'lazy';
    suivreChaine(img, [pokeosHomeUrl(entree.id, false), officialArtworkUrl(entree.id, false)]);
    bouton.append(img, creerElement('span', '', nom));
    if (typeof chercheDeja === 'function' && chercheDeja(entree.name)) {
      const loupe = creerElement('span', 'blocage-cherche');
      loupe.title = 'Dans ta liste d’envies';
      loupe.innerHTML = iconeHtml('loupe', 14);
      bouton.append(loupe);
    }
    bouton.addEventListener('click', () => {
      fenetre.fermer();
      openPreview(entree, null);
    });
    return bouton;
  }

  function blocFamille(famille, { tous, manquants }) {
    const bloc = creerElement('div', 'blocage');
    const titre = creerElement('h3', 'blocage-titre');
    titre.innerHTML = iconeHtml(famille.icone, 16);
    const sur = tous.length > manquants.length ? ` sur ${enChiffres(tous.length)}` : '';
    titre.append(`${famille.titre}  ·  ${enChiffres(manquants.length)}${sur}`);
    const entrees = creerElement('div', 'blocage-entrees');
    entrees.append(...manquants.map(boutonEntree));
    bloc.append(titre, creerElement('p', 'blocage-quoi', famille.texte), entrees);
    return bloc;
  }

  function texteSeul(texte) {
    blocagesListe.replaceChildren(creerElement('p', 'blocage-quoi', texte));
  }

  // gestes
  const fenetre = fenetreModale(blocagesOverlay, { boutonFermer: blocagesFermer });

  async function ouvrirBlocages() {
    if (!blocagesOverlay || !blocagesListe) return;
    tirage += 1;
    const numero = tirage;
    const cleJeu = currentTab;
    const game = gameByKey[cleJeu] ?? null;
    blocagesTitre.textContent = 'Ce qui te bloquera';
    if (blocagesEyebrow) blocagesEyebrow.textContent = '';
    texteSeul('Lecture du relevé…');
    fenetre.ouvrir();
    if (!releve() && typeof chargerLieux === 'function') {
      try {
        await chargerLieux();
      } catch (e) {
        console.error('Relevé des lieux :', e);
      }
      if (numero !== tirage || currentTab !== cleJeu) return;
    }
    if (blocagesEyebrow) blocagesEyebrow.textContent = game ? game.title : 'Ce Pokédex';
    if (!game || !jeuReleve(cleJeu)) {
      blocagesTitre.textContent = 'Rien à dire ici';
      texteSeul('Le Pokédex de ce jeu n’a pas été relevé : l’application ne sait pas ce qui s’y attrape, et ne va pas l’inventer.');
      return;
    }
    const parFamille = familles(cleJeu);
    const n = parFamille.absent.manquants.length + parFamille.echange.manquants.length;
    // Species the survey says nothing of may block too: "nothing" would not be true.
    const inconnus = parFamille.nonReleve.manquants.length;
    blocagesTitre.textContent = n > 0 ? `${enChiffres(n)} Pokémon ${pluriel(n, 'te bloquera', 'te bloqueront')}`
      : inconnus > 0 ? `Rien de relevé ne te bloque · ${enChiffres(inconnus)} Pokémon non ${pluriel(inconnus, 'relevé')}`
        : 'Rien ne te bloque';
    if (n === 0 && parFamille.unique.manquants.length === 0 && parFamille.nonReleve.manquants.length === 0) {
      texteSeul('Tout ce qui reste s’attrape dans ce jeu. Bonne chasse.');
      return;
    }
    blocagesListe.replaceChildren(...BLOCAGES.filter((f) => parFamille[f.cle].manquants.length > 0)
      .map((f) => blocFamille(f, parFamille[f.cle])));
  }

  // branchement
  if (blocagesBtn) blocagesBtn.addEventListener('click', () => sansAttendre(ouvrirBlocages(), 'Blocages :'));

  Object.assign(window, { blocageDe, majBoutonBlocages, ouvrirBlocages });
})();
