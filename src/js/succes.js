// Succès : sixty achievements measured afresh from what the page already
// has (the journal's day rows, the collection, the follows, the places and
// types), for oneself or for another trainer; nothing records who unlocked
// what, so an achievement added later is unlocked with the journal's date.
// Offre : SUCCES, ouvrirSucces, chargerSucces
// Utilise : GAMES, LEGENDAIRES, FABULEUX, TYPES_FR (donnees) · creerElement, allEntries, bucketFor,
//   fenetreModale, sansAttendre, succesBtn, estObjet, sessionRefusee (noyau) · iconeTraits (icones) · avancementDuJeu (accueil) · loadTypes, typesByPokemonId (dex) ·
//   chargerLieux, chargerCobblemon (fiche) · especesDesLieux, prisesDe (lieux) · invoke,
//   profilsConnus (compte) · retroDonnees, retroVeille, retroDateLisible (retrospective)
(() => {
  'use strict';

  const JOUR_MS = 86400000;
  const SUCCES_AMIS_MAX = 5;

  // ---- éléments

  const overlay = document.getElementById('succesOverlay');
  const titre = document.getElementById('succesTitre');
  const bloc = document.getElementById('succesBloc');
  const fermerBtn = document.getElementById('succesFermer');
  const resume = document.getElementById('succesResume');

  // ---- état

  let succesAmis = null;
  let succesDex = null;
  let succesRares = null;
  let succesLieux = null;
  let succesTypes = null;
  let succesPour = null;
  let succesVisite = null;
  let succesVisiteJeux = null;
  // Every opening and closing draws a new number; an answer for an older one draws nothing.
  let tirage = 0;
  let fenetre = null;

  // ---- calculs

  const nombre = (v) => (Number.isFinite(Number(v)) ? Number(v) : 0);
  const entrees = () => (typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : []);
  const veille = (jour) => (typeof retroVeille === 'function' ? retroVeille(jour) : '');

  function ecartEnJours(a, b) {
    const lire = (d) => Date.parse(String(d ?? '').slice(0, 10) + 'T12:00:00Z');
    const x = lire(a);
    const y = lire(b);
    return Number.isFinite(x) && Number.isFinite(y) ? Math.round((y - x) / JOUR_MS) : 0;
  }

  // The figures of the trainer shown: his summary, else one's own retrospective.
  function etatSucces() {
    const source = succesVisite || (typeof retroDonnees !== 'undefined' && estObjet(retroDonnees) ? retroDonnees : {});
    const jours = (Array.isArray(source.jours) ? source.jours : [])
      .filter((l) => estObjet(l) && typeof l.jour === 'string')
      .map((l) => ({ jour: l.jour.slice(0, 10), combien: nombre(l.combien), chromatiques: nombre(l.chromatiques) }))
      .sort((a, b) => (a.jour < b.jour ? 1 : a.jour > b.jour ? -1 : 0));
    const amis = Array.isArray(succesAmis) ? succesAmis : [];
    const rares = succesRares || { legendaires: 0, fabuleux: 0, legendairesChromatiques: 0 };
    const lieux = succesLieux || { couverts: 0, total: 0, arpentes: 0, jeux: 0 };
    const types = succesTypes || { combien: 0, total: Object.keys(TYPES_FR).length };
    const premier = typeof source.premier === 'string' ? source.premier.slice(0, 10) : '';
    const plusRecent = jours[0] ? jours[0].jour : '';
    let absence = { valeur: 0, quand: null };
    let chromJour = { valeur: 0, quand: null };
    jours.forEach((l, i) => {
      // Newest first: the first of equal values met is the most recent.
      if (l.chromatiques > chromJour.valeur) chromJour = { valeur: l.chromatiques, quand: l.jour };
      const avant = jours[i + 1];
      if (avant) {
        const ecart = ecartEnJours(avant.jour, l.jour);
        if (ecart > absence.valeur) absence = { valeur: ecart, quand: l.jour };
      }
    });
    const aventures = succesVisite ? nombre(succesVisite.aventures)
      : (typeof profilsConnus !== 'undefined' && Array.isArray(profilsConnus) ? profilsConnus.length : 0);
    return {
      jours, total: nombre(source.total), premier,
      chromatiques: jours.reduce((n, l) => n + l.chromatiques, 0),
      jeux: Array.isArray(source.jeux) ? source.jeux.length : 0,
      jeuxEnTout: GAMES.length,
      aventures,
      amis, amisCombien: amis.length,
      dex: succesDex || {},
      legendaires: rares.legendaires, fabuleux: rares.fabuleux, legendairesChromatiques: rares.legendairesChromatiques,
      legendairesEnTout: LEGENDAIRES.size,
      lieux: lieux.couverts, jeuxArpentes: lieux.arpentes, jeuxAvecLieux: lieux.jeux,
      types: types.combien, typesEnTout: types.total,
      duree: { valeur: premier && plusRecent ? ecartEnJours(premier, plusRecent) : 0, quand: plusRecent || null },
      absence, chromJour,
    };
  }

  // ---- mesures

  const anciensDabord = (e) => [...e.jours].reverse();

  function cumul(n, champ) {
    return (e) => {
      const ou = champ === 'combien' ? e.total : e.chromatiques;
      let somme = 0;
      for (const l of anciensDabord(e)) {
        somme += l[champ];
        if (somme >= n) return { ou, but: n, fait: true, quand: l.jour };
      }
      return { ou, but: n, fait: champ === 'combien' && e.total >= n, quand: null };
    };
  }

  function serie(n) {
    return (e) => {
      let run = 0;
      let meilleure = 0;
      let precedent = null;
      let quand = null;
      for (const l of anciensDabord(e)) {
        run = precedent !== null && veille(l.jour) === precedent ? run + 1 : 1;
        meilleure = Math.max(meilleure, run);
        if (run >= n && !quand) quand = l.jour;
        precedent = l.jour;
      }
      return { ou: meilleure, but: n, fait: Boolean(quand), quand };
    };
  }

  function journee(n) {
    return (e) => {
      const premiere = anciensDabord(e).find((l) => l.combien >= n);
      return { ou: e.jours.reduce((m, l) => Math.max(m, l.combien), 0), but: n, fait: Boolean(premiere), quand: premiere ? premiere.jour : null };
    };
  }

  function suivis(n) {
    return (e) => {
      const dates = e.amis.map((a) => (estObjet(a) && typeof a.depuis === 'string' ? a.depuis.slice(0, 10) : ''))
        .filter(Boolean).sort();
      const fait = e.amisCombien >= n;
      return { ou: e.amisCombien, but: n, fait, quand: fait && dates.length >= n ? dates[n - 1] : null };
    };
  }

  function simple(champ, but, condition = () => true) {
    return (e) => {
      const b = typeof but === 'function' ? but(e) : but;
      return { ou: e[champ], but: b, fait: e[champ] >= b && condition(e), quand: null };
    };
  }

  function date(champ, but) {
    return (e) => {
      const fait = e[champ].valeur >= but;
      return { ou: e[champ].valeur, but, fait, quand: fait ? e[champ].quand : null };
    };
  }

  const ligne = (cle, groupe, nom, quoi, mesure) => Object.freeze({ cle, groupe, nom, quoi, mesure });
  const SUCCES = Object.freeze([
    ligne('premiere', 'Les premiers pas', 'Première capture', 'Enregistrer sa première capture', cumul(1, 'combien')),
    ligne('aventures', 'Les premiers pas', 'Une seconde vie', 'Mener deux aventures de front', simple('aventures', 2)),
    ligne('chromatique', 'Les premiers pas', 'Le premier brillant', 'Enregistrer un Pokémon chromatique', cumul(1, 'chromatiques')),
    ligne('dix', 'La collection', 'Une poignée', 'Dix captures', cumul(10, 'combien')),
    ligne('cent', 'La collection', 'Une centaine', 'Cent captures', cumul(100, 'combien')),
    ligne('cinqcents', 'La collection', 'Une collection', 'Cinq cents captures', cumul(500, 'combien')),
    ligne('mille', 'La collection', 'Une archive', 'Mille captures', cumul(1000, 'combien')),
    ligne('serie3', 'La régularité', 'Trois jours', 'Trois jours d’affilée', serie(3)),
    ligne('serie7', 'La régularité', 'Une semaine', 'Sept jours d’affilée', serie(7)),
    ligne('serie30', 'La régularité', 'Un mois entier', 'Trente jours d’affilée', serie(30)),
    ligne('jour20', 'Les grandes sessions', 'Bonne pioche', 'Vingt captures en un jour', journee(20)),
    ligne('jour50', 'Les grandes sessions', 'La nuit blanche', 'Cinquante captures en un jour', journee(50)),
    ligne('jeux3', 'L’étendue', 'Touche-à-tout', 'Avancer dans trois jeux', simple('jeux', 3)),
    ligne('jeux10', 'L’étendue', 'Le tour des consoles', 'Avancer dans dix jeux', simple('jeux', 10)),
    ligne('jeuxTous', 'L’étendue', 'Aucun oublié', 'Avancer dans les vingt-trois jeux', simple('jeux', (e) => e.jeuxEnTout)),
    ligne('chroma10', 'Les chromatiques', 'Chasseur patient', 'Dix Pokémon chromatiques', cumul(10, 'chromatiques')),
    ligne('leg1', 'Les rares', 'Face à la légende', 'Capturer un Pokémon légendaire', simple('legendaires', 1)),
    ligne('leg10', 'Les rares', 'Le panthéon', 'Dix Pokémon légendaires', simple('legendaires', 10)),
    ligne('legTous', 'Les rares', 'Toutes les légendes', 'Les soixante-et-onze légendaires',
      simple('legendaires', (e) => e.legendairesEnTout)),
    ligne('fab1', 'Les rares', 'L’introuvable', 'Capturer un Pokémon fabuleux', simple('fabuleux', 1)),
    ligne('ami1', 'À plusieurs', 'Bien accompagné', 'Suivre un dresseur', suivis(1)),
    ligne('ami5', 'À plusieurs', 'Toute une bande', 'Suivre cinq dresseurs', suivis(SUCCES_AMIS_MAX)),
    ligne('jour100', 'Les grandes sessions', 'La razzia', 'Cent captures en un jour', journee(100)),
    ligne('expl250', 'L’exploration', 'Le goût du voyage', 'Deux cent cinquante lieux', simple('lieux', 250)),
    ligne('expl1500', 'L’exploration', 'Le grand tour', 'Mille cinq cents lieux', simple('lieux', 1500)),
    ligne('arp1', 'L’exploration', 'Carte complète', 'Un Pokémon dans chaque lieu d’un jeu', simple('jeuxArpentes', 1)),
    ligne('arp5', 'L’exploration', 'Cartographe', 'Cinq jeux arpentés de bout en bout', simple('jeuxArpentes', 5)),
    ligne('arpTous', 'L’exploration', 'Rien d’inexploré', 'Tous les jeux arpentés',
      simple('jeuxArpentes', (e) => e.jeuxAvecLieux, (e) => e.jeuxAvecLieux > 0)),
    ligne('type9', 'Les types', 'La moitié du tableau', 'Neuf types différents', simple('types', 9)),
    ligne('type18', 'Les types', 'Les dix-huit types', 'Un Pokémon de chacun des dix-huit types',
      simple('types', (e) => e.typesEnTout, (e) => e.typesEnTout > 0)),
    ligne('chrom50', 'Les chromatiques', 'Chasseur obstiné', 'Cinquante Pokémon chromatiques', cumul(50, 'chromatiques')),
    ligne('chrom100', 'Les chromatiques', 'La centaine brillante', 'Cent Pokémon chromatiques', cumul(100, 'chromatiques')),
    ligne('chrom2j', 'Les chromatiques', 'Coup double', 'Deux chromatiques le même jour', date('chromJour', 2)),
    ligne('chromLeg', 'Les chromatiques', 'La légende brillante', 'Un Pokémon légendaire chromatique',
      simple('legendairesChromatiques', 1)),
    ligne('an1', 'Le temps long', 'Un an d’archive', 'Un an entre la première capture et la dernière', date('duree', 365)),
    ligne('retour', 'Le temps long', 'Le retour', 'Reprendre après trente jours sans rien', date('absence', 30)),
  ]);

  // One per game, then all of them: built from the catalogue at each drawing.
  function succesDesPokedex() {
    const parJeu = GAMES.map((g) => ligne('dex-' + g.key, 'Les Pokédex', g.title || g.tab || g.key, 'Compléter son Pokédex régional',
      (e) => {
        const a = e.dex[g.key] || { total: 0, normal: 0 };
        return { ou: a.normal, but: a.total || 1, fait: a.total > 0 && a.normal >= a.total, quand: null };
      }));
    const tous = ligne('dex-tous', 'Les Pokédex', 'Tous les Pokédex', 'Compléter les ' + GAMES.length + ' Pokédex régionaux',
      (e) => {
        const faits = parJeu.filter((s) => s.mesure(e).fait).length;
        return { ou: faits, but: GAMES.length, fait: faits >= GAMES.length, quand: null };
      });
    return [...parJeu, tous];
  }

  function mesurerSucces(liste, etat = etatSucces()) {
    return liste.map((s) => ({ ...s, ...s.mesure(etat) }));
  }

  // A collection is {caught, shiny}: a game's bucket, HOME's, or another trainer's union.
  function compterRares(collection) {
    const leg = new Set();
    const fab = new Set();
    const legChrom = new Set();
    for (const e of entrees()) {
      if (collection.caught.has(e.name)) {
        if (LEGENDAIRES.has(e.speciesId)) leg.add(e.speciesId);
        if (FABULEUX.has(e.speciesId)) fab.add(e.speciesId);
      }
      if (collection.shiny.has(e.name) && LEGENDAIRES.has(e.speciesId)) legChrom.add(e.speciesId);
    }
    return { legendaires: leg.size, fabuleux: fab.size, legendairesChromatiques: legChrom.size };
  }

  async function calculerDex(collection) {
    const dex = {};
    for (const g of GAMES) {
      try {
        dex[g.key] = await avancementDuJeu(g, collection || undefined);
      } catch {
        dex[g.key] = { total: 0, normal: 0, shiny: 0 };
      }
    }
    return dex;
  }

  async function calculerLieux(collection) {
    for (const charger of [typeof chargerLieux === 'function' ? chargerLieux : null,
      typeof chargerCobblemon === 'function' ? chargerCobblemon : null]) {
      try {
        if (charger) await charger();
      } catch {
        // a module that cannot be read leaves its games without places
      }
    }
    const slugsParEspece = new Map();
    for (const e of entrees()) {
      for (const id of new Set([e.id, e.speciesId])) {
        if (!slugsParEspece.has(id)) slugsParEspece.set(id, []);
        slugsParEspece.get(id).push(e.name);
      }
    }
    const resultat = { couverts: 0, total: 0, arpentes: 0, jeux: 0 };
    for (const g of GAMES) {
      let lieux;
      try {
        lieux = typeof especesDesLieux === 'function' ? especesDesLieux(g.key) : [];
      } catch {
        continue;
      }
      if (!Array.isArray(lieux) || !lieux.length) continue;
      let prises;
      if (!collection) prises = typeof prisesDe === 'function' ? prisesDe(g.key) : new Set();
      else if (succesVisiteJeux) prises = new Set(succesVisiteJeux[g.key] ? succesVisiteJeux[g.key].caught : []);
      else prises = collection.caught;
      const couverts = lieux.filter((ids) => ids
        .some((id) => (slugsParEspece.get(Number(id)) || []).some((slug) => prises.has(slug)))).length;
      resultat.couverts += couverts;
      resultat.total += lieux.length;
      resultat.jeux += 1;
      if (couverts === lieux.length) resultat.arpentes += 1;
    }
    return resultat;
  }

  async function calculerTypes(collection) {
    const total = Object.keys(TYPES_FR).length;
    try {
      if (typeof loadTypes === 'function') await loadTypes();
    } catch {
      return { combien: 0, total };
    }
    const table = typeof typesByPokemonId !== 'undefined' ? typesByPokemonId : null;
    if (!table) return { combien: 0, total };
    const vus = new Set();
    for (const e of entrees()) {
      if (!collection.caught.has(e.name)) continue;
      for (const t of table.get(e.id) || []) vus.add(t);
    }
    return { combien: vus.size, total };
  }

  const maison = () => (typeof bucketFor === 'function' ? bucketFor('national') : { caught: new Set(), shiny: new Set() });

  async function lireAmis() {
    try {
      const r = await invoke('amis', {});
      return Array.isArray(r && r.amis) ? r.amis : [];
    } catch {
      return [];
    }
  }

  // ---- dessin

  function medaille(acquis) {
    return iconeTraits([{ d: 'M5.7 9.5 4.2 14.6 8 12.7l3.8 1.9-1.5-5.1', contour: true },
      { d: 'M8 1.6a4.3 4.3 0 1 1 0 8.6 4.3 4.3 0 0 1 0-8.6z', plein: acquis, contour: true }]);
  }

  function carte(s) {
    const c = creerElement('div', s.fait ? 'succes-carte acquis' : 'succes-carte');
    const marque = creerElement('span', 'succes-marque');
    marque.appendChild(medaille(s.fait));
    const texte = creerElement('div', 'succes-texte');
    texte.append(creerElement('span', 'succes-nom', s.nom), creerElement('span', 'succes-quoi', s.quoi));
    if (s.fait) {
      texte.appendChild(creerElement('span', 'succes-pied',
        s.quand && typeof retroDateLisible === 'function' ? retroDateLisible(s.quand) : 'acquis'));
    } else {
      texte.appendChild(creerElement('span', 'succes-pied', Math.min(s.ou, s.but) + ' / ' + s.but));
      const barre = creerElement('span', 'succes-barre');
      const i = creerElement('i');
      i.style.width = Math.min(100, Math.max(2, s.but > 0 ? (s.ou / s.but) * 100 : 0)) + '%';
      barre.appendChild(i);
      texte.appendChild(barre);
    }
    c.append(marque, texte);
    return c;
  }

  function dessinerSucces() {
    if (!bloc) return;
    const mesures = mesurerSucces([...SUCCES, ...succesDesPokedex()]);
    const groupes = new Map();
    for (const s of mesures) {
      if (!groupes.has(s.groupe)) groupes.set(s.groupe, []);
      groupes.get(s.groupe).push(s);
    }
    const contenu = [creerElement('p', 'succes-compte',
      mesures.filter((s) => s.fait).length + ' succès sur ' + mesures.length)];
    for (const [groupe, liste] of groupes) {
      const grille = creerElement('div', 'succes-grille');
      grille.append(...liste.map(carte));
      contenu.push(creerElement('h3', 'succes-groupe-titre', groupe), grille);
    }
    bloc.replaceChildren(...contenu);
  }

  function resumerSucces() {
    if (!resume) return;
    const retro = typeof retroDonnees !== 'undefined' && retroDonnees;
    if (!retro || succesPour) {
      resume.textContent = '';
      return;
    }
    const faits = mesurerSucces(SUCCES).filter((s) => s.fait).length;
    resume.textContent = faits + ' sur ' + SUCCES.length + ' — les Pokédex se comptent à l’ouverture.';
    resume.title = 'Les vingt-trois Pokédex, plus « Tous les Pokédex », demandent de parcourir chaque jeu : ils s’ajoutent quand tu ouvres le tableau.';
  }

  // ---- gestes

  // Nothing of another trainer may show under one's own name.
  function oublierVisite() {
    succesVisite = null;
    succesVisiteJeux = null;
    succesAmis = null;
    succesDex = null;
    succesLieux = null;
    succesTypes = null;
    succesRares = null;
  }

  // Another trainer's per-game figures come from his union, one's own from each
  // game's bucket; false when a newer opening or a closing took over meanwhile.
  async function figuresDe(collection, pourUnAutre, courant) {
    const parJeu = await calculerDex(pourUnAutre ? collection : null);
    if (!courant()) return false;
    const lieux = await calculerLieux(pourUnAutre ? collection : null);
    if (!courant()) return false;
    const types = await calculerTypes(collection);
    if (!courant()) return false;
    succesRares = compterRares(collection);
    succesDex = parJeu;
    succesLieux = lieux;
    succesTypes = types;
    return true;
  }

  async function ouvrirSucces(pseudo) {
    tirage += 1;
    const mien = tirage;
    const autre = typeof pseudo === 'string' && pseudo ? pseudo : null;
    if (succesPour && succesPour !== autre) oublierVisite();
    succesPour = autre;
    if (titre) titre.textContent = autre ? 'Les succès de ' + autre : 'Tes succès';
    if (bloc) bloc.replaceChildren(creerElement('p', 'succes-compte', 'Calcul en cours…'));
    if (fenetre) fenetre.ouvrir();
    const courant = () => mien === tirage;
    try {
      if (autre) {
        const r = await invoke('succes_de', { pseudo: autre });
        if (!courant()) return;
        const reponse = estObjet(r) ? r : {};
        succesVisite = { ...(estObjet(reponse.resume) ? reponse.resume : {}), aventures: nombre(reponse.aventures) };
        const dex = estObjet(reponse.dex) ? reponse.dex : {};
        succesVisiteJeux = estObjet(dex.jeux) ? dex.jeux : null;
        succesAmis = Array.from({ length: Math.max(0, Math.trunc(nombre(reponse.amis))) }, () => ({}));
        const collection = { caught: new Set(Array.isArray(dex.caught) ? dex.caught : []),
          shiny: new Set(Array.isArray(dex.shiny) ? dex.shiny : []) };
        if (!(await figuresDe(collection, true, courant))) return;
      } else {
        if (typeof retroDonnees === 'undefined' || !retroDonnees) {
          const r = await invoke('retrospective', {});
          if (!courant()) return;
          retroDonnees = estObjet(r) ? r : {};
        }
        if (succesAmis === null) {
          const amis = await invoke('amis', {});
          if (!courant()) return;
          succesAmis = Array.isArray(amis && amis.amis) ? amis.amis : [];
        }
        if (!(await figuresDe(maison(), false, courant))) return;
      }
    } catch (e) {
      if (!courant()) return;
      // A refused session has already signed out: the gesture ends silently.
      if (typeof sessionRefusee === 'function' && sessionRefusee(e)) {
        fermerSucces();
        return;
      }
      if (bloc) bloc.replaceChildren(creerElement('p', 'succes-compte', 'Succès indisponibles.'));
      return;
    }
    dessinerSucces();
  }

  function fermerSucces() {
    tirage += 1;
    if (fenetre) fenetre.fermer();
    if (succesPour) {
      succesPour = null;
      oublierVisite();
      // One's own figures again for the summary line, the follows asked anew.
      if (typeof retroDonnees !== 'undefined' && retroDonnees) sansAttendre(chargerSucces());
    }
  }

  async function chargerSucces() {
    if (succesPour) return;
    const mien = tirage;
    if (succesAmis === null) {
      const amis = await lireAmis();
      if (mien !== tirage || succesPour) return;
      succesAmis = amis;
    }
    const home = maison();
    if (!succesRares) succesRares = compterRares(home);
    if (!succesLieux) {
      const lieux = await calculerLieux(null);
      if (mien !== tirage || succesPour) return;
      succesLieux = lieux;
    }
    if (!succesTypes) {
      const types = await calculerTypes(home);
      if (mien !== tirage || succesPour) return;
      succesTypes = types;
    }
    resumerSucces();
  }

  // ---- branchement

  if (overlay) fenetre = fenetreModale(overlay, { boutonFermer: fermerBtn, fermerPar: fermerSucces });
  if (typeof succesBtn !== 'undefined' && succesBtn) succesBtn.addEventListener('click', () => ouvrirSucces(null));

  Object.assign(window, { SUCCES, ouvrirSucces, chargerSucces });
})();
