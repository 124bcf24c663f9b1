// Comment l'avoir : les voies pour obtenir un Pokémon, toutes générations
// confondues, dans l'ordre où on les essaierait (capture, œuf, cadeau,
// évolution, reproduction de sa lignée, distribution). Où, jeu par jeu, c'est
// la page Lieux.
// Offre : chargerPageObtenir, obtenirVoies, obtenirDescendantsIds
// Utilise : GAMES (donnees) · creerElement, nomAffiche, allEntries, pluriel (noyau) · varianteDeCapture,
//   formAllowedInGame, gameByKey (formes) · showPage (accueil) · chargerLieux, ficheEmbarquee, motDico,
//   conditionEvolution, nomParEspece, nomDeLEntree, nomDuParent, enfantsDe, enfantsDeLaForme, encensDe, avecArticle, ligneDuJeu, commenceParVoyelle,
//   origineSansOeuf (fiche) · openPreview (grille) · replierLieu (lieux) ·
//   ouvrirCoParent (reproduction) · DISTRIBUTIONS (donnees-cadeaux) · cadeauLu (cadeaux)
(() => {
  'use strict';

  // What the survey cannot say: Phione hatches from a Manaphy egg and never
  // becomes one. The incense babies come from the data (encensDe).
  const INCENS = 'Par un œuf, avec un encens';
  const OBTENIR_CAS_A_PART = {
    489: {
      titre: 'Par un œuf de Manaphy',
      detail: 'Fais pondre Manaphy avec Métamorph. Phione ne devient jamais Manaphy : c’est une impasse, et il faut Manaphy pour en avoir un.',
      parent: 490,
    },
  };
  // In-game trades are no path: one game, once, and the other Pokémon needed already.
  const OBTENIR_ORDRE = [
    { categorie: 'sauvage', icone: '🌿', titre: 'Se capture' },
    { categorie: 'oeuf', icone: '🥚', titre: 'Par un œuf' },
    { categorie: 'offert', icone: '🎁', titre: 'Offert dans l’aventure' },
  ];
  const OBTENIR_DECLENCHEURS = {
    1: { icone: '🔁', titre: 'Par évolution' },
    2: { icone: '🤝', titre: 'Par échange' },
    3: { icone: '💎', titre: 'Par un objet' },
  };
  const OBTENIR_CORDON_NOMS = 'Épée/Bouclier, Légendes Arceus, Écarlate/Violet et Légendes Z-A';
  const CANDIDATS_MAX = 12;
  const GROUPE_INCONNU = 15;
  const JEUX_MONTRES = 4;

  // ---- éléments

  const obtenirQ = document.getElementById('obtenirQ');
  const obtenirReponse = document.getElementById('obtenirReponse');

  // ---- état

  let distributionsParEspece = null;

  // ---- calculs

  const entrees = () => (typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : []);
  const releve = () => (typeof DONNEES_LIEUX !== 'undefined' && DONNEES_LIEUX ? DONNEES_LIEUX : null);

  // "mime" puts Mime Jr. before M. Mime: the query sits earlier in its name.
  function obtenirCandidats(requete) {
    const q = replierLieu(String(requete ?? '').trim());
    if (!q) return [];
    if (/^\d+$/.test(q)) return entrees().filter((e) => e.speciesId === Number(q)).slice(0, CANDIDATS_MAX);
    const trouves = [];
    for (const e of entrees()) {
      const rang = replierLieu(e.display).indexOf(q);
      if (rang >= 0 || replierLieu(e.displayEn).includes(q)) trouves.push({ e, rang });
    }
    return trouves.sort((a, b) => a.rang - b.rang || a.e.speciesId - b.e.speciesId || a.e.id - b.e.id)
      .slice(0, CANDIDATS_MAX).map((t) => t.e);
  }

  // The survey is indexed by species: its Raichu row must not say that
  // Alolan Raichu is caught in Red and Blue.
  function obtenirRoutes(entry) {
    const parCategorie = new Map();
    const reserve = releve();
    if (!reserve || !reserve.jeux || !varianteDeCapture(entry)) return parCategorie;
    for (const cle of Object.keys(reserve.jeux)) {
      const jeu = gameByKey[cle];
      if (jeu && !formAllowedInGame(entry, jeu)) continue;
      const ligne = ligneDuJeu(reserve.jeux[cle], entry);
      const categorie = ligne ? reserve.categories[ligne[1]] : null;
      if (!categorie || categorie === 'indisponible') continue;
      if (!parCategorie.has(categorie)) parCategorie.set(categorie, []);
      parCategorie.get(categorie).push(cle);
    }
    return parCategorie;
  }

  // From a species or from a form with a line of its own (Alolan Rattata's is
  // Alolan Raticate, and a Perrserker's egg is a Galarian Meowth, not Meowth).
  function obtenirDescendantsIds(speciesId) {
    const vus = new Set([speciesId]);
    const file = [speciesId];
    const descendants = [];
    const enfants = typeof enfantsDeLaForme === 'function' ? enfantsDeLaForme : enfantsDe;
    while (file.length) {
      for (const enfant of enfants(file.shift())) {
        if (vus.has(enfant)) continue;
        vus.add(enfant);
        descendants.push(enfant);
        file.push(enfant);
      }
    }
    const connus = new Set(entrees().map((e) => e.id));
    return descendants.filter((id) => connus.has(id));
  }

  function entreeDeBase(speciesId) {
    return entrees().find((e) => e.id === speciesId) || entrees().find((e) => e.speciesId === speciesId) || null;
  }

  function distributionsDe(speciesId) {
    if (!distributionsParEspece) {
      distributionsParEspece = new Map();
      const lignes = typeof DISTRIBUTIONS !== 'undefined' && Array.isArray(DISTRIBUTIONS) ? DISTRIBUTIONS : [];
      for (const brute of lignes) {
        const d = cadeauLu(brute);
        if (!distributionsParEspece.has(d.espece)) distributionsParEspece.set(d.espece, []);
        distributionsParEspece.get(d.espece).push(d);
      }
    }
    return distributionsParEspece.get(speciesId) || [];
  }

  // The cards' languages, each once: "Cartes en anglais, français, japonais".
  function languesDes(distributions) {
    const langues = [];
    const autres = [];
    for (const { regions } of distributions) {
      const liste = /^Cartes en (.+)$/.exec(regions);
      for (const mot of liste ? liste[1].split(', ') : regions ? [regions] : []) {
        const ou = liste ? langues : autres;
        if (!ou.includes(mot)) ou.push(mot);
      }
    }
    return [langues.length ? 'Cartes en ' + langues.join(', ') : '', ...autres].filter(Boolean).join(', ');
  }

  function detailEvolution(evo) {
    const parent = nomDuParent(evo);
    // Every condition beyond the trigger, its level and its item, worded as on
    // the sheet (Goodra's rain, Tyrogue's stats).
    const suite = conditionEvolution({ ...evo, declencheur: null, niveau: null, objet: null, objetTenu: null });
    if (evo.objetTenu !== null && evo.objetTenu !== undefined) suite.unshift('en tenant ' + (motDico('objets', evo.objetTenu) || 'l’objet voulu'));
    const fin = (debut) => [debut, ...suite].join(', ') + '.';
    if (evo.declencheur === 2) return fin('Fais évoluer ' + parent);
    if (evo.declencheur === 3) {
      const objet = evo.objet !== null && evo.objet !== undefined ? motDico('objets', evo.objet) : null;
      return fin(objet ? 'Utilise ' + objet + ' sur ' + parent : 'Utilise l’objet voulu sur ' + parent);
    }
    if (evo.declencheur === 1 && evo.niveau !== null && evo.niveau !== undefined) {
      return fin('Fais monter ' + parent + ' au niveau ' + evo.niveau);
    }
    // The sheet's sentence whole: adding the conditions again would say "la nuit" twice.
    const conditions = conditionEvolution(evo);
    return (commenceParVoyelle(parent) ? 'D’' : 'De ') + parent + (conditions.length ? ' — ' + conditions.join(', ') : '');
  }

  // The mother as the sentence names her: a species whose forms are its genders
  // (Basculegion) is named without them, never "Paragruel (mâle) femelle".
  function nomDeLaMere(id) {
    const femelle = entrees().find((e) => e.speciesId === id && /-female$/.test(e.name));
    return femelle ? nomAffiche(femelle).replace(/ \(femelle\)$/, '') : nomDeLEntree(id);
  }

  // A form no egg gives: a battle form, a form another takes, or one met only as it is.
  const TITRES_SANS_OEUF = {
    combat: { icone: '⚔️', titre: 'En combat seulement' },
    change: { icone: '🔄', titre: 'Par changement de forme' },
    evenement: { icone: '🎁', titre: 'Par une rencontre fixée ou un cadeau' },
  };

  function voieSansOeuf(sans) {
    return { ...(TITRES_SANS_OEUF[sans.comment] || TITRES_SANS_OEUF.evenement), detail: origineSansOeuf(sans) + ' Aucun œuf ne la donne.' };
  }

  // A species of Undiscovered lays no egg: Cosmog is no mother's egg of Solgaleo.
  function pond(id) {
    const fiche = ficheEmbarquee(entreeDeBase(id) || { id, speciesId: id });
    return Boolean(fiche) && Array.isArray(fiche.oeufs) && fiche.oeufs.length > 0 && !fiche.oeufs.includes(GROUPE_INCONNU);
  }

  function boutonReproduction(speciesId) {
    const parent = speciesId === null || speciesId === undefined ? null : entreeDeBase(speciesId);
    return {
      libelle: parent ? 'Voir avec qui le faire reproduire' : 'Voir reproduction',
      aller() {
        showPage('reproduction');
        if (parent && typeof ouvrirCoParent === 'function') ouvrirCoParent(parent);
      },
    };
  }

  function boutonDistributions(entry) {
    return {
      libelle: 'Voir ses distributions',
      aller() {
        showPage('cadeaux');
        const champ = document.getElementById('cadeauxQ');
        if (!champ) return;
        champ.value = nomAffiche(entry);
        champ.dispatchEvent(new Event('input'));
      },
    };
  }

  // Azurill hatches from Marill's egg only when a parent holds the Sea Incense.
  function casAPart(speciesId, descendants) {
    if (Object.hasOwn(OBTENIR_CAS_A_PART, speciesId)) return OBTENIR_CAS_A_PART[speciesId];
    const encens = encensDe(speciesId);
    if (!encens || !descendants.length) return null;
    return {
      titre: INCENS,
      detail: 'Fais pondre ' + descendants.map(nomDeLEntree).join(' ou ') + ' en faisant tenir '
        + avecArticle(encens.objet) + ' à l’un des parents.',
    };
  }

  function obtenirVoies(entry) {
    const voies = [];
    const routes = obtenirRoutes(entry);
    const propre = entry.id !== entry.speciesId && typeof enfantsDeLaForme === 'function' && enfantsDeLaForme(entry.id).length;
    const descendants = obtenirDescendantsIds(propre ? entry.id : entry.speciesId);
    const aPart = casAPart(entry.speciesId, descendants);
    if (aPart) {
      voies.push({
        icone: '🥚', titre: aPart.titre, detail: aPart.detail, jeux: routes.get('oeuf') || [],
        bouton: boutonReproduction(aPart.parent ?? descendants[0]),
      });
    }
    for (const { categorie, icone, titre } of OBTENIR_ORDRE) {
      if (categorie === 'oeuf' && aPart) continue;
      const jeux = routes.get(categorie);
      if (!jeux) continue;
      voies.push(categorie === 'sauvage' ? { icone, titre, jeux, lieux: 'La page Lieux dit où, jeu par jeu.' } : { icone, titre, jeux });
    }
    const fiche = ficheEmbarquee(entry);
    const sansOeuf = fiche && fiche.sansOeuf;
    // Evolving Ivysaur gives Venusaur, never its Mega.
    const evo = !sansOeuf && fiche && fiche.evo && fiche.evo.de !== null && fiche.evo.de !== undefined ? fiche.evo : null;
    if (evo) {
      const { icone, titre } = OBTENIR_DECLENCHEURS[evo.declencheur] || OBTENIR_DECLENCHEURS[1];
      const voie = { icone, titre, detail: detailEvolution(evo), jeux: routes.get('evolution') || [] };
      if (evo.declencheur === 2) {
        voie.avertissement = 'Il te faut un autre joueur — sauf dans ' + OBTENIR_CORDON_NOMS + ', où le Cordon de Liaison le remplace.';
      }
      voies.push(voie);
    }
    const pondeurs = descendants.filter(pond);
    if (sansOeuf) voies.push(voieSansOeuf(sansOeuf));
    else if (!evo && !aPart && pondeurs.length) {
      const meres = pondeurs.map(nomDeLaMere);
      voies.push({
        icone: '🥚', titre: 'Par reproduction',
        detail: 'Fais un œuf ' + (commenceParVoyelle(meres[0]) ? 'd’' : 'de ') + meres.join(' ou ') + ' femelle.',
        bouton: boutonReproduction(pondeurs[0]),
      });
    }
    // A distribution of the species gives its base form, none of its special forms.
    const distributions = entry.spriteOnly ? [] : distributionsDe(entry.speciesId).filter((d) => d.forme === entry.id);
    if (distributions.length) {
      const langues = languesDes(distributions);
      const n = distributions.length;
      voies.push({
        icone: '📮', titre: 'Par une distribution',
        detail: `${n} ${pluriel(n, 'distribution relevée', 'distributions relevées')}` + (langues ? ' — ' + langues : '') + '.',
        bouton: boutonDistributions(entry),
      });
    }
    return voies;
  }

  // ---- dessin

  function nomDuJeu(cle) {
    const jeu = gameByKey[cle];
    return jeu ? jeu.title || jeu.tab || cle : cle;
  }

  function ligneJeux(jeux) {
    const noms = jeux.map(nomDuJeu);
    const ligne = creerElement('div', 'obtenir-voie-jeux', 'Dans : ' + noms.slice(0, JEUX_MONTRES).join(' · ')
      + (noms.length > JEUX_MONTRES ? ` et ${noms.length - JEUX_MONTRES} ${pluriel(noms.length - JEUX_MONTRES, 'autre')}` : ''));
    if (noms.length > JEUX_MONTRES) ligne.title = noms.join(' · ');
    return ligne;
  }

  function blocVoie(voie) {
    const bloc = creerElement('div', 'obtenir-voie');
    bloc.appendChild(creerElement('div', 'obtenir-voie-titre', voie.icone + ' ' + voie.titre));
    if (voie.detail) bloc.appendChild(creerElement('div', 'obtenir-voie-detail', voie.detail));
    if (voie.avertissement) bloc.appendChild(creerElement('div', 'obtenir-voie-note', voie.avertissement));
    if (voie.jeux && voie.jeux.length) bloc.appendChild(ligneJeux(voie.jeux));
    if (voie.lieux) bloc.appendChild(creerElement('div', 'obtenir-voie-lieux', voie.lieux));
    if (voie.bouton) {
      const bouton = creerElement('button', 'toggle-btn', voie.bouton.libelle);
      bouton.type = 'button';
      bouton.addEventListener('click', voie.bouton.aller);
      bloc.appendChild(bouton);
    }
    return bloc;
  }

  function carte(entry) {
    const bloc = creerElement('div', 'obtenir-carte');
    const tete = creerElement('div', 'obtenir-tete');
    const fiche = creerElement('button', 'toggle-btn', 'Sa fiche');
    fiche.type = 'button';
    fiche.addEventListener('click', () => {
      if (typeof openPreview === 'function') openPreview(entry, null);
    });
    tete.append(creerElement('span', 'obtenir-nom', nomAffiche(entry)),
      creerElement('span', 'obtenir-no', '#' + String(entry.speciesId).padStart(4, '0')), fiche);
    bloc.appendChild(tete);
    const voies = obtenirVoies(entry);
    if (!voies.length) {
      bloc.appendChild(creerElement('p', 'obtenir-voie-detail', 'Aucune voie connue : ni capture, ni œuf, ni évolution, '
        + 'ni distribution relevée. Il vient sans doute d’un jeu dont les lieux ne sont pas documentés.'));
    }
    for (const voie of voies) bloc.appendChild(blocVoie(voie));
    return bloc;
  }

  function message(texte) {
    obtenirReponse.replaceChildren(creerElement('p', 'obtenir-vide', texte));
  }

  function dessinerReponse() {
    if (!obtenirQ.value.trim()) {
      message('Tape un nom — « togépi », « spectrum », « phione » — ou un numéro.');
      return;
    }
    const candidats = obtenirCandidats(obtenirQ.value);
    if (!candidats.length) message('Aucun Pokémon de ce nom.');
    else obtenirReponse.replaceChildren(...candidats.map(carte));
  }

  // ---- gestes

  async function chargerPageObtenir() {
    if (!obtenirReponse) return;
    message('Lecture du relevé…');
    try {
      await chargerLieux();
    } catch {
      message('Le relevé des lieux n’a pas pu être lu.');
      return;
    }
    dessinerReponse();
    obtenirQ.focus();
  }

  // ---- branchement

  if (obtenirQ && obtenirReponse) obtenirQ.addEventListener('input', () => {
    if (releve()) dessinerReponse();
  });

  Object.assign(window, { chargerPageObtenir, obtenirVoies, obtenirDescendantsIds });
})();
