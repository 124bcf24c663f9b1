// Combat : les règles de calcul partagées par la page Stratégie, la fiche et la
// fenêtre de réglage d'un Pokémon de combat, et cette fenêtre.
//   1. règles — statistiques, paliers, natures, objets, talents, météo,
//      terrains, dégâts fixes, efficacité avec talent, fourchette de dégâts.
//   2. fenêtre — le réglage d'un Pokémon (niveau, nature, talent, objet,
//      attaques, IV, EV, paliers) sur une copie, et le champ à pas.
// Offre : MULT_LIBELLE, EV_MAX_TOTAL, EV_MAX_STAT, IV_MAX, BOOST_MIN, BOOST_MAX, NATURES, OBJETS, objetParCle,
//   TALENTS_COMBAT, METEOS, TERRAINS, DEGATS_FIXES, ATTAQUES_TERRESTRES, typesDe, efficaciteOffensive,
//   efficaciteSubie, fractionBoost, statAvecBoost, libelleBoost, natureParCle, libelleNature, multNature,
//   nomTalent, nouveauJeu, ficheDe, basesDe, calculerStat, statsCalculees, totalEV, effetTalent,
//   effetObjet, estAuSol, unJetDegats, analyseDegats (1) · reserveCapacites, ouvrirJeuModal, copierJeu,
//   capacitesRetenues, resumeCapacite, capacitesOffensivesDe, champNombre (2)
// Utilise : TYPES_FR, STATS_NOMS (donnees) · creerElement, fenetreModale, nomAffiche, pokeosHomeUrl
//   (noyau) · typesByPokemonId, loadTypes (dex) · relationsDeLEre, puceType, ficheEmbarquee, motDico,
//   messageVide, chargerAttaques, decoderBloc, nomCapacite, fichesPretes, assurerFiches (fiche) · syncSelects (menus)

// The move reserve once loaded, shared with the Strategy page.
let reserveCapacites = null;

// ---------------------------------------------------------------------------
// 1. règles
(() => {
  'use strict';

  const MULT_LIBELLE = Object.freeze({ 4: '×4', 2: '×2', 1: '×1', 0.5: '×0.5', 0.25: '×0.25', 0: '×0' });

  const EV_MAX_TOTAL = 508;
  const EV_MAX_STAT = 252;
  const IV_MAX = 31;
  const BOOST_MIN = -6;
  const BOOST_MAX = 6;

  // Generated from the public data by tools/generer-donnees.js: the natures
  // with their French names, in the order of every nature menu, and the
  // names of the held items below.
  // <donnees-de-combat>
  const NATURES = Object.freeze([
    { cle: "hardy", nom: "Hardi", plus: null, moins: null },
    { cle: "docile", nom: "Docile", plus: null, moins: null },
    { cle: "serious", nom: "Sérieux", plus: null, moins: null },
    { cle: "bashful", nom: "Pudique", plus: null, moins: null },
    { cle: "quirky", nom: "Bizarre", plus: null, moins: null },
    { cle: "lonely", nom: "Solo", plus: 1, moins: 2 },
    { cle: "brave", nom: "Brave", plus: 1, moins: 5 },
    { cle: "adamant", nom: "Rigide", plus: 1, moins: 3 },
    { cle: "naughty", nom: "Mauvais", plus: 1, moins: 4 },
    { cle: "bold", nom: "Assuré", plus: 2, moins: 1 },
    { cle: "relaxed", nom: "Relax", plus: 2, moins: 5 },
    { cle: "impish", nom: "Malin", plus: 2, moins: 3 },
    { cle: "lax", nom: "Lâche", plus: 2, moins: 4 },
    { cle: "modest", nom: "Modeste", plus: 3, moins: 1 },
    { cle: "mild", nom: "Doux", plus: 3, moins: 2 },
    { cle: "quiet", nom: "Discret", plus: 3, moins: 5 },
    { cle: "rash", nom: "Foufou", plus: 3, moins: 4 },
    { cle: "calm", nom: "Calme", plus: 4, moins: 1 },
    { cle: "gentle", nom: "Gentil", plus: 4, moins: 2 },
    { cle: "careful", nom: "Prudent", plus: 4, moins: 3 },
    { cle: "sassy", nom: "Malpoli", plus: 4, moins: 5 },
    { cle: "timid", nom: "Timide", plus: 5, moins: 1 },
    { cle: "hasty", nom: "Pressé", plus: 5, moins: 2 },
    { cle: "jolly", nom: "Jovial", plus: 5, moins: 3 },
    { cle: "naive", nom: "Naïf", plus: 5, moins: 4 }
  ]);
  const NOMS_OBJETS = Object.freeze({ bandeau: "Bandeau Choix", mouchoir: "Lunettes Choix", orbevie: "Orbe Vie", ceinture: "Ceinture Pro", baton: "Balle Lumière", veste: "Veste de Combat", evoluroc: "Évoluroc" });
  // </donnees-de-combat>

  // Keys of an earlier table, which paired five French names with another
  // nature's stats: each still reads as the nature with the effect it had,
  // so a set written with it keeps its stats.
  const ANCIENNES_NATURES = Object.freeze({
    hardi: null, docile: null, serieux: null, pudique: null, bizarre: null,
    solo: [1, 2], brave: [1, 5], assure: [1, 3], malin: [1, 4],
    assidu: [2, 1], relax: [2, 5], malpoli: [2, 3], lache: [2, 4],
    modeste: [3, 1], doux: [3, 2], discret: [3, 5], foufou: [3, 4],
    calme: [4, 1], gentil: [4, 2], prudent: [4, 3], sage: [4, 5],
    timide: [5, 1], presse: [5, 2], jovial: [5, 3], naif: [5, 4],
  });

  const OBJETS = Object.freeze([
    { cle: '', nom: '— aucun —', aide: '' },
    { cle: 'bandeau', nom: NOMS_OBJETS.bandeau, aide: 'Atk ×1,5', stat: 1, facteur: 1.5 },
    // The keys "mouchoir" and "baton" are those every copy stores; the items they
    // hold are the Choice Specs and the Light Ball.
    { cle: 'mouchoir', nom: NOMS_OBJETS.mouchoir, aide: 'Atk Spé ×1,5', stat: 3, facteur: 1.5 },
    { cle: 'orbevie', nom: NOMS_OBJETS.orbevie, aide: 'Dégâts ×1,3', degats: 1.3 },
    { cle: 'ceinture', nom: NOMS_OBJETS.ceinture, aide: "×1,2 si c'est super efficace", superEfficace: 1.2 },
    // The item carries no type: the player picks it for a move of its type.
    { cle: 'typeboost', nom: 'Objet de type', aide: 'Charbon, Mystiherbe… : puissance ×1,2', puissance: 1.2 },
    { cle: 'baton', nom: NOMS_OBJETS.baton, aide: 'Pikachu : Atk et Atk Spé ×2', espece: 25, facteur: 2 },
    { cle: 'veste', nom: NOMS_OBJETS.veste, aide: 'Def Spé ×1,5', defense: [4] },
    { cle: 'evoluroc', nom: NOMS_OBJETS.evoluroc, aide: 'Def et Def Spé ×1,5', defense: [2, 4] },
  ]);
  const OBJET_PAR_CLE = new Map(OBJETS.map((o) => [o.cle, o]));
  // Keys an earlier version of this program stored for the same two items.
  const ANCIENS_OBJETS = Object.freeze({ lunettes: 'mouchoir', balle: 'baton' });

  // The item of a stored key, an earlier key read as the item it named; null when unknown.
  function objetParCle(cle) {
    const actuelle = Object.prototype.hasOwnProperty.call(ANCIENS_OBJETS, cle) ? ANCIENS_OBJETS[cle] : cle;
    return OBJET_PAR_CLE.get(actuelle) || null;
  }

  // Keyed by the public data's ability id; any other ability has no effect.
  const TALENTS_COMBAT = Object.freeze({
    91: { aide: 'STAB ×2 au lieu de ×1,5', stab: 2 },
    74: { aide: 'Atk ×2', attaque: 2 },
    37: { aide: 'Atk ×2', attaque: 2 },
    62: { aide: 'Atk ×1,5 si brûlé, et ignore le malus', cran: true },
    101: { aide: 'Puissance ×1,5 si elle vaut 60 ou moins', technicien: true },
    26: { aide: 'Immunisé contre le Sol', immunise: [5], leve: true },
    10: { aide: "Immunisé contre l'Électrik", immunise: [13] },
    11: { aide: "Immunisé contre l'Eau", immunise: [11] },
    18: { aide: 'Immunisé contre le Feu', immunise: [10] },
    157: { aide: 'Immunisé contre la Plante', immunise: [12] },
    78: { aide: "Immunisé contre l'Électrik", immunise: [13] },
    31: { aide: "Immunisé contre l'Électrik", immunise: [13] },
    114: { aide: "Immunisé contre l'Eau", immunise: [11] },
    47: { aide: 'Feu et Glace ×0,5', reduit: [10, 15] },
    // The defender is always taken at full HP.
    136: { aide: '×0,5 à pleins PV', multiecaille: true },
    116: { aide: '×0,75 sur ce qui est super efficace', superEfficace: 0.75 },
    111: { aide: '×0,75 sur ce qui est super efficace', superEfficace: 0.75 },
    75: { aide: 'Aucun coup critique possible', sansCritique: true },
    25: { aide: 'Seuls les coups super efficaces le touchent', seulSuperEfficace: true },
    87: { aide: "Feu ×1,25, immunisé contre l'Eau", immunise: [11], amplifie: [10] },
  });
  const TALENT_LEVITATION = 26;

  const METEOS = Object.freeze([
    { cle: '', nom: '— aucune —', aide: '' },
    { cle: 'soleil', nom: 'Soleil', aide: 'Feu ×1,5 · Eau ×0,5', renforce: 10, affaiblit: 11 },
    { cle: 'pluie', nom: 'Pluie', aide: 'Eau ×1,5 · Feu ×0,5', renforce: 11, affaiblit: 10 },
    { cle: 'sable', nom: 'Tempête de sable', aide: 'Def Spé ×1,5 pour un Roche', typeDefenseur: 6, stat: 4 },
    { cle: 'neige', nom: 'Neige', aide: 'Def ×1,5 pour un Glace', typeDefenseur: 15, stat: 2 },
  ]);

  // A terrain acts only on a Pokémon on the ground.
  const TERRAINS = Object.freeze([
    { cle: '', nom: '— aucun —', aide: '' },
    { cle: 'electrifie', nom: 'Champ Électrifié', aide: "Électrik ×1,3 si l'attaquant est au sol", type: 13 },
    { cle: 'herbu', nom: 'Champ Herbu', aide: 'Plante ×1,3 au sol · Séisme ×0,5', type: 12, adoucitSol: true },
    { cle: 'psychique', nom: 'Champ Psychique', aide: "Psy ×1,3 si l'attaquant est au sol", type: 14 },
    { cle: 'brumeux', nom: 'Champ Brumeux', aide: 'Dragon ×0,5 si le défenseur est au sol', apaiseDragon: true },
  ]);
  const ATTAQUES_TERRESTRES = Object.freeze([89, 222, 523]);

  // Their power is empty in the move reserve; they skip the formula. Super
  // Fang halves; Endeavor is left out: it depends on the attacker's HP left,
  // which a set does not carry.
  const DEGATS_FIXES = Object.freeze({
    82: { genre: 'fixe', valeur: 40, aide: 'Inflige toujours 40 PV' },
    49: { genre: 'fixe', valeur: 20, aide: 'Inflige toujours 20 PV' },
    69: { genre: 'niveau', aide: "Inflige autant de PV que le niveau de l'attaquant" },
    162: { genre: 'moitie', aide: 'Retire la moitié des PV du défenseur' },
    12: { genre: 'ko', aide: 'K.O. en un coup, si ça touche' },
    32: { genre: 'ko', aide: 'K.O. en un coup, si ça touche' },
    90: { genre: 'ko', aide: 'K.O. en un coup, si ça touche' },
    329: { genre: 'ko', aide: 'K.O. en un coup, si ça touche' },
  });

  const parCle = (liste, cle) => liste.find((l) => l.cle === cle) || null;

  // Every factor of the games is a multiple of 1/10000: the product is
  // taken on integers, so a float just under a whole number never loses a point.
  const tronquer = (valeur, facteur) => Math.floor((valeur * Math.round(facteur * 10000)) / 10000);

  // Battle notes write numbers with a decimal point, as the effectiveness labels.
  const facteurTexte = (f) => String(Math.round(f * 10000) / 10000);

  function typesDe(entry) {
    const carte = typeof typesByPokemonId !== 'undefined' ? typesByPokemonId : null;
    if (!carte || !entry) return [];
    const types = carte.get(entry.id);
    return Array.isArray(types) ? types : [];
  }

  function chartActuel() {
    return typeof relationsDeLEre === 'function' ? relationsDeLEre(6) : {};
  }

  function efficaciteOffensive(attaque, typesDef, relations) {
    const rangee = (relations || chartActuel())[attaque];
    if (!rangee) return { mult: 1, detail: [] };
    let mult = 1;
    const detail = [];
    for (const type of typesDef || []) {
      let facteur = 1;
      if (rangee.nul.includes(type)) facteur = 0;
      else if (rangee.double.includes(type)) facteur = 2;
      else if (rangee.moitie.includes(type)) facteur = 0.5;
      mult *= facteur;
      detail.push({ type, facteur });
    }
    return { mult, detail };
  }

  function nomTalent(id) {
    const nom = typeof motDico === 'function' && id !== null && id !== undefined ? motDico('talents', id) : null;
    return nom || 'talent ' + id;
  }

  function efficaciteSubie(typeAttaque, typesDef, talent) {
    const effet = TALENTS_COMBAT[talent] || null;
    if (effet && effet.immunise && effet.immunise.includes(typeAttaque)) {
      return { mult: 0, notes: [nomTalent(talent) + ' : immunisé'] };
    }
    let mult = efficaciteOffensive(typeAttaque, typesDef).mult;
    const notes = [];
    if (effet && effet.seulSuperEfficace && mult > 0 && mult <= 1) {
      return { mult: 0, notes: [nomTalent(talent) + ' : immunisé'] };
    }
    if (effet && effet.reduit && effet.reduit.includes(typeAttaque)) {
      mult *= 0.5;
      notes.push(nomTalent(talent) + ' ×0.5');
    }
    if (effet && effet.amplifie && effet.amplifie.includes(typeAttaque)) {
      mult *= 1.25;
      notes.push(nomTalent(talent) + ' ×1.25');
    }
    return { mult, notes };
  }

  // A stage is a fraction, never a decimal factor: −1 is ×2/3, not ×0.5.
  function fractionBoost(n) {
    return n >= 0 ? [2 + n, 2] : [2, 2 - n];
  }

  function statAvecBoost(valeur, n) {
    if (!n) return valeur;
    const [num, den] = fractionBoost(n);
    return Math.floor((valeur * num) / den);
  }

  function libelleBoost(n) {
    const [num, den] = fractionBoost(n);
    return (n > 0 ? '+' : '') + n + ' (×' + Math.round((num / den) * 100) / 100 + ')';
  }

  function natureParCle(cle) {
    const trouvee = parCle(NATURES, cle);
    if (trouvee) return trouvee;
    if (Object.prototype.hasOwnProperty.call(ANCIENNES_NATURES, cle)) {
      const effet = ANCIENNES_NATURES[cle];
      const plie = (nom) => nom.toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '');
      const meme = effet
        ? NATURES.find((n) => n.plus === effet[0] && n.moins === effet[1])
        : NATURES.find((n) => n.plus === null && plie(n.nom) === cle);
      if (meme) return meme;
    }
    return NATURES[0];
  }

  function libelleNature(n) {
    if (n.plus === null) return n.nom + '  (neutre)';
    return n.nom + '  (+' + STATS_NOMS[n.plus] + ' / −' + STATS_NOMS[n.moins] + ')';
  }

  function multNature(n, indexStat) {
    if (!n || indexStat === 0 || n.plus === null) return 1;
    if (indexStat === n.plus) return 1.1;
    if (indexStat === n.moins) return 0.9;
    return 1;
  }

  function ficheDe(entry) {
    return typeof ficheEmbarquee === 'function' && entry ? ficheEmbarquee(entry) : null;
  }

  function basesDe(entry) {
    const fiche = ficheDe(entry);
    const stats = fiche && fiche.stats;
    return Array.isArray(stats) && stats.length === 6 && stats.every(Number.isFinite) ? stats : null;
  }

  function nouveauJeu(entry) {
    const fiche = ficheDe(entry);
    const talents = fiche && Array.isArray(fiche.talents) ? fiche.talents : [];
    return {
      entry,
      niveau: 50,
      nature: NATURES.length ? NATURES[0].cle : '',
      ivs: [31, 31, 31, 31, 31, 31],
      evs: [0, 0, 0, 0, 0, 0],
      boosts: [0, 0, 0, 0, 0, 0],
      objet: '',
      talent: talents.length && Array.isArray(talents[0]) ? talents[0][0] : null,
      capacites: [null, null, null, null],
    };
  }

  function calculerStat(base, iv, ev, niveau, mult, estPV) {
    const coeur = Math.floor(((2 * base + iv + Math.floor(ev / 4)) * niveau) / 100);
    if (estPV) return coeur + niveau + 10;
    return tronquer(coeur + 5, mult);
  }

  const nombre = (v, defaut) => (Number.isFinite(Number(v)) ? Number(v) : defaut);

  function statsCalculees(jeu) {
    const bases = jeu ? basesDe(jeu.entry) : null;
    if (!bases) return null;
    const nature = natureParCle(jeu.nature);
    const niveau = nombre(jeu.niveau, 50);
    return bases.map((base, i) => {
      // A base of 1 HP (Shedinja) is always 1 HP in the games.
      if (i === 0 && base === 1) return 1;
      const iv = nombre(jeu.ivs && jeu.ivs[i], IV_MAX);
      const ev = nombre(jeu.evs && jeu.evs[i], 0);
      return calculerStat(base, iv, ev, niveau, multNature(nature, i), i === 0);
    });
  }

  function totalEV(jeu) {
    return (jeu && jeu.evs ? jeu.evs : []).reduce((s, v) => s + nombre(v, 0), 0);
  }

  function effetTalent(jeu) {
    return jeu && jeu.talent !== null && jeu.talent !== undefined ? TALENTS_COMBAT[jeu.talent] || null : null;
  }

  function effetObjet(jeu) {
    const objet = jeu && jeu.objet ? objetParCle(jeu.objet) : null;
    return objet && objet.cle ? objet : null;
  }

  // Nothing but Flying and Levitate lifts a Pokémon; an absent set stands on the ground.
  function estAuSol(jeu) {
    if (!jeu) return true;
    if (typesDe(jeu.entry).includes(3)) return false;
    return Number(jeu.talent) !== TALENT_LEVITATION;
  }

  // One roll, truncated after every factor as the games do: a float product
  // truncated once is off by a point or two, and those points decide a K.O.
  function unJetDegats(base, alea, m) {
    let d = Math.floor((base * alea) / 100);
    if (m.crit) d = tronquer(d, 1.5);
    if (m.stab && m.stab !== 1) d = tronquer(d, m.stab);
    d = tronquer(d, m.eff);
    if (m.brulure) d = tronquer(d, 0.5);
    for (const f of m.facteurs || []) d = tronquer(d, f);
    if (m.eff === 0) return 0;
    return Math.max(1, d);
  }

  function degatsFixes(att, def, id, fixe, capacite, PV, coups) {
    const typesD = typesDe(def.entry);
    const eff = efficaciteSubie(capacite[2], typesD, def.talent);
    const resultat = {
      capacite, physique: capacite[3] === 2, puissance: capacite[4], A: null, D: null, PV, typesD,
      eff: eff.mult, stab: 1, crit: false, brulure: false, min: 0, max: 0, coups, fixe, notes: [],
    };
    if (eff.mult === 0) {
      resultat.notes = eff.notes.length ? eff.notes : ['Aucun effet sur ce type'];
      return resultat;
    }
    let valeur = PV;
    if (fixe.genre === 'fixe') valeur = fixe.valeur;
    else if (fixe.genre === 'niveau') valeur = nombre(att.niveau, 50);
    else if (fixe.genre === 'moitie') valeur = Math.max(1, Math.floor(PV / 2));
    valeur = Math.min(valeur, PV) * coups;
    resultat.min = valeur;
    resultat.max = valeur;
    resultat.notes = [fixe.aide, ...eff.notes];
    return resultat;
  }

  function analyseDegats(att, def, idCapacite, reserve, options) {
    const opts = options || {};
    const capacites = reserve && reserve.capacites;
    const capacite = capacites && Object.prototype.hasOwnProperty.call(capacites, idCapacite) ? capacites[idCapacite] : null;
    if (!capacite || !att || !def) return null;
    const statsA = statsCalculees(att);
    const statsD = statsCalculees(def);
    if (!statsA || !statsD) return null;
    const id = Number(idCapacite);
    const PV = statsD[0];
    const coups = Math.max(1, Math.floor(nombre(opts.coups, 1)) || 1);
    const fixe = DEGATS_FIXES[id] || null;
    if (fixe) return degatsFixes(att, def, id, fixe, capacite, PV, coups);

    const type = capacite[2];
    const physique = capacite[3] === 2;
    const puissanceBase = capacite[4];
    if (!Number.isFinite(puissanceBase) || puissanceBase <= 0) return null;
    const typesA = typesDe(att.entry);
    const typesD = typesDe(def.entry);
    const talentA = effetTalent(att);
    const talentD = effetTalent(def);
    const objetA = effetObjet(att);
    const objetD = effetObjet(def);
    const meteo = parCle(METEOS, opts.meteo);
    const terrain = parCle(TERRAINS, opts.terrain);
    const notes = [];

    let puissance = puissanceBase;
    if (talentA && talentA.technicien && puissance <= 60) {
      puissance = tronquer(puissance, 1.5);
      notes.push(nomTalent(att.talent) + ' ×1,5');
    }
    if (objetA && objetA.puissance) {
      puissance = tronquer(puissance, objetA.puissance);
      notes.push(objetA.nom + ' ×' + facteurTexte(objetA.puissance));
    }
    if (terrain && terrain.type === type && estAuSol(att)) {
      puissance = tronquer(puissance, 1.3);
      notes.push(terrain.nom + ' ×1.3');
    }
    if (terrain && terrain.adoucitSol && ATTAQUES_TERRESTRES.includes(id) && estAuSol(def)) {
      puissance = tronquer(puissance, 0.5);
      notes.push(terrain.nom + ' : attaque du sol ×0,5');
    }

    let crit = Boolean(opts.critique);
    if (crit && talentD && talentD.sansCritique) {
      crit = false;
      notes.push(nomTalent(def.talent) + ' : critique impossible');
    }

    const iA = physique ? 1 : 3;
    let A = statsA[iA];
    const palierA = nombre(att.boosts && att.boosts[iA], 0);
    if (palierA < 0 && crit) notes.push("critique : baisse d'" + STATS_NOMS[iA] + ' ignorée');
    else if (palierA !== 0) {
      A = statAvecBoost(A, palierA);
      notes.push(STATS_NOMS[iA] + ' ' + libelleBoost(palierA));
    }
    const brulureDemandee = Boolean(opts.brulure) && physique;
    if (physique && talentA && talentA.attaque) {
      A = tronquer(A, talentA.attaque);
      notes.push(nomTalent(att.talent) + ' ×' + facteurTexte(talentA.attaque));
    }
    if (brulureDemandee && talentA && talentA.cran) {
      A = tronquer(A, 1.5);
      notes.push(nomTalent(att.talent) + ' ×1.5');
    }
    if (objetA && objetA.stat === iA) {
      A = tronquer(A, objetA.facteur);
      notes.push(objetA.nom + ' ×' + facteurTexte(objetA.facteur));
    }
    if (objetA && objetA.espece && att.entry && att.entry.speciesId === objetA.espece) {
      A = tronquer(A, objetA.facteur);
      notes.push(objetA.nom + ' ×' + facteurTexte(objetA.facteur));
    }

    const iD = physique ? 2 : 4;
    let D = statsD[iD];
    const palierD = nombre(def.boosts && def.boosts[iD], 0);
    if (palierD > 0 && crit) notes.push('critique : hausse de ' + STATS_NOMS[iD] + ' ignorée');
    else if (palierD !== 0) D = statAvecBoost(D, palierD);
    if (objetD && objetD.defense && objetD.defense.includes(iD)) D = tronquer(D, 1.5);
    if (meteo && meteo.typeDefenseur && meteo.stat === iD && typesD.includes(meteo.typeDefenseur)) D = tronquer(D, 1.5);

    const efficacite = efficaciteSubie(type, typesD, def.talent);
    const eff = efficacite.mult;
    notes.push(...efficacite.notes);
    let stab = 1;
    if (typesA.includes(type)) {
      stab = talentA && talentA.stab ? talentA.stab : 1.5;
      notes.push(talentA && talentA.stab ? nomTalent(att.talent) + ' STAB ×2' : 'STAB ×1,5');
    }

    const facteurs = [];
    const facteur = (f, note) => {
      facteurs.push(f);
      notes.push(note);
    };
    if (meteo && meteo.renforce === type) facteur(1.5, meteo.nom + ' ×1,5');
    if (meteo && meteo.affaiblit === type) facteur(0.5, meteo.nom + ' ×0,5');
    if (terrain && terrain.apaiseDragon && type === 16 && estAuSol(def)) facteur(0.5, terrain.nom + ' ×0.5');
    if (objetA && objetA.degats) facteur(objetA.degats, objetA.nom + ' ×' + facteurTexte(objetA.degats));
    if (objetA && objetA.superEfficace && eff > 1) facteur(objetA.superEfficace, objetA.nom + ' ×' + facteurTexte(objetA.superEfficace));
    if (talentD && talentD.superEfficace && eff > 1) facteur(talentD.superEfficace, nomTalent(def.talent) + ' ×' + facteurTexte(talentD.superEfficace));
    if (talentD && talentD.multiecaille) facteur(0.5, nomTalent(def.talent) + ' ×0.5 (à pleins PV)');

    let brulure = brulureDemandee;
    if (brulureDemandee && talentA && talentA.cran) {
      brulure = false;
      notes.push(nomTalent(att.talent) + ' : pas de malus de brûlure');
    }

    const niveau = nombre(att.niveau, 50);
    const base = Math.floor(Math.floor((Math.floor((2 * niveau) / 5 + 2) * puissance * A) / D) / 50) + 2;
    const m = { crit, stab, eff, brulure, facteurs };
    const jets = [];
    for (let r = 85; r <= 100; r++) jets.push(unJetDegats(base, r, m));
    if (coups > 1) notes.push(coups + ' coups');
    return {
      capacite, physique, puissance, A, D, PV, typesD, eff, stab, crit, brulure,
      min: jets[0] * coups, max: jets[15] * coups, jets, coups, fixe: null,
      // A hit that does nothing says only why.
      notes: eff === 0 ? efficacite.notes : notes,
    };
  }

  Object.assign(window, {
    MULT_LIBELLE, EV_MAX_TOTAL, EV_MAX_STAT, IV_MAX, BOOST_MIN, BOOST_MAX, NATURES, OBJETS, objetParCle, TALENTS_COMBAT,
    METEOS, TERRAINS, DEGATS_FIXES, ATTAQUES_TERRESTRES, typesDe, efficaciteOffensive, efficaciteSubie,
    fractionBoost, statAvecBoost, libelleBoost, natureParCle, libelleNature, multNature, nomTalent, nouveauJeu,
    ficheDe, basesDe, calculerStat, statsCalculees, totalEV, effetTalent, effetObjet, estAuSol, unJetDegats,
    analyseDegats,
  });
})();

// ---------------------------------------------------------------------------
// 2. fenêtre
(() => {
  'use strict';

  // éléments
  const overlay = document.getElementById('jeuOverlay');
  const roleEl = document.getElementById('jeuRole');
  const spriteEl = document.getElementById('jeuSprite');
  const titreEl = document.getElementById('jeuTitre');
  const typesEl = document.getElementById('jeuTypes');
  const natureEl = document.getElementById('jeuNature');
  const talentEl = document.getElementById('jeuTalent');
  const objetEl = document.getElementById('jeuObjet');
  const blocCapaciteEl = document.getElementById('jeuBlocCapacite');
  const menusCapacite = [1, 2, 3, 4].map((n) => document.getElementById('jeuCapacite' + n)).filter(Boolean);
  const statsEl = document.getElementById('jeuStats');
  const evTotalEl = document.getElementById('jeuEvTotal');
  const annulerEl = document.getElementById('jeuAnnuler');
  const validerEl = document.getElementById('jeuValider');

  // état — the copy being edited and what "Valider" calls; the opening
  // number tells a late answer from the window it was asked for.
  let jeuEnCours = null;
  let jeuValide = null;
  let ouverture = 0;
  let lignes = [];

  // calculs
  function copierJeu(jeu) {
    const six = (liste, defaut) => (Array.isArray(liste) ? liste.slice() : [defaut, defaut, defaut, defaut, defaut, defaut]);
    return {
      ...jeu,
      ivs: six(jeu.ivs, 0),
      evs: six(jeu.evs, 0),
      boosts: six(jeu.boosts, 0),
      capacites: Array.isArray(jeu.capacites) ? jeu.capacites.slice() : [null, null, null, null],
    };
  }

  function capacitesRetenues(jeu) {
    return (jeu && Array.isArray(jeu.capacites) ? jeu.capacites : []).filter((id) => id !== null && id !== undefined && id !== '');
  }

  function nomDeCapacite(reserve, id) {
    if (typeof nomCapacite === 'function') return nomCapacite(reserve, id);
    const c = reserve && reserve.capacites && reserve.capacites[id];
    return (c && (c[0] || c[1])) || 'n°' + id;
  }

  function resumeCapacite(jeu) {
    if (!reserveCapacites) return '';
    return capacitesRetenues(jeu).map((id) => nomDeCapacite(reserveCapacites, id)).join(' / ');
  }

  // Every game at once: the calculator is tied to no game, and restricting
  // it to the open one would hide half the options.
  function capacitesOffensivesDe(entry, reserve) {
    const parGroupe = entry && reserve && reserve.especes ? reserve.especes[entry.id] : null;
    if (!parGroupe || typeof decoderBloc !== 'function') return [];
    const vues = new Set();
    for (const [groupe, index] of Object.entries(parGroupe)) {
      const bloc = reserve.blocs ? reserve.blocs[index] : undefined;
      if (typeof bloc !== 'string') continue;
      for (const appris of decoderBloc(bloc, groupe, reserve)) vues.add(appris.capacite);
    }
    const offensive = (id) => {
      const c = reserve.capacites ? reserve.capacites[id] : null;
      return Boolean(c) && (c[3] === 2 || c[3] === 3) && (c[4] > 0 || Boolean(DEGATS_FIXES[id]));
    };
    const nom = (id) => nomDeCapacite(reserve, id);
    return [...vues].filter(offensive).sort((a, b) => nom(a).localeCompare(nom(b), 'fr'));
  }

  function libelleCapacite(reserve, id) {
    const c = reserve.capacites[id];
    const genre = c[3] === 2 ? 'Phys.' : 'Spé.';
    const fixe = DEGATS_FIXES[id];
    return nomDeCapacite(reserve, id) + '  —  ' + (TYPES_FR[c[2]] || 'Type ' + c[2]) + ' ' + genre + ' ' + (fixe ? fixe.aide : c[4]);
  }

  function ligneEV(total) {
    const reste = EV_MAX_TOTAL - total;
    return total + ' / ' + EV_MAX_TOTAL + ' EV répartis  ·  ' + (reste >= 0 ? reste + ' restants' : -reste + ' de trop');
  }

  // dessin
  const option = (texte, valeur) => {
    const o = document.createElement('option');
    o.value = valeur;
    o.textContent = texte;
    return o;
  };

  const resynchroniser = () => {
    if (typeof syncSelects === 'function') syncSelects();
  };

  // A text field between two buttons that can be held down: 0 to 252 EV in
  // steps of 4 would take 63 clicks.
  function champNombre(opts) {
    const o = { valeur: 0, min: 0, max: 100, pas: 1, ...opts };
    const boite = creerElement('div', 'pas-a-pas' + (o.classe ? ' ' + o.classe : ''));
    const moins = creerElement('button', '', '−');
    const plus = creerElement('button', '', '+');
    moins.type = 'button';
    plus.type = 'button';
    moins.title = 'Diminuer de ' + o.pas;
    plus.title = 'Augmenter de ' + o.pas;
    const champ = document.createElement('input');
    champ.type = 'text';
    champ.inputMode = 'numeric';
    champ.autocomplete = 'off';
    if (o.aria) champ.setAttribute('aria-label', o.aria);

    const borner = (v) => {
      const texte = String(v ?? '').trim().replace(/^\+/, '').replace('−', '-').replace(',', '.');
      const n = Number(texte);
      if (texte === '' || !Number.isFinite(n)) return o.min;
      return Math.min(o.max, Math.max(o.min, Math.round(n)));
    };
    let valeur = borner(o.valeur);
    const afficher = () => {
      champ.value = (o.signe && valeur > 0 ? '+' : '') + valeur;
    };
    const changer = (v) => {
      const avant = valeur;
      valeur = borner(v);
      afficher();
      if (valeur !== avant && typeof o.onChange === 'function') o.onChange(valeur);
    };
    champ.addEventListener('change', () => changer(champ.value));
    champ.addEventListener('blur', () => changer(champ.value));
    champ.addEventListener('keydown', (e) => {
      if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
        e.preventDefault();
        changer(borner(champ.value) + (e.key === 'ArrowUp' ? o.pas : -o.pas));
      }
    });

    for (const [bouton, sens] of [[moins, -1], [plus, 1]]) {
      let attente = null;
      let repetition = null;
      let parPointeur = false;
      const pas = () => changer(valeur + sens * o.pas);
      const arreter = () => {
        window.clearTimeout(attente);
        window.clearInterval(repetition);
        attente = null;
        repetition = null;
      };
      // One step at once; held for 420 ms it repeats every 60 ms.
      bouton.addEventListener('pointerdown', (e) => {
        if (e.button !== 0) return;
        parPointeur = true;
        arreter();
        pas();
        attente = window.setTimeout(() => {
          repetition = window.setInterval(pas, 60);
        }, 420);
      });
      bouton.addEventListener('pointerup', arreter);
      for (const nom of ['pointerleave', 'pointercancel', 'blur']) {
        bouton.addEventListener(nom, () => {
          arreter();
          if (nom !== 'blur') parPointeur = false;
        });
      }
      // The keyboard's press arrives as a click alone.
      bouton.addEventListener('click', () => {
        if (parPointeur) {
          parPointeur = false;
          return;
        }
        pas();
      });
    }
    boite.append(moins, champ, plus);
    boite.poser = (v) => {
      valeur = borner(v);
      afficher();
    };
    boite.valeur = () => valeur;
    afficher();
    return boite;
  }

  const niveauPas = (() => {
    const ancien = document.getElementById('jeuNiveau');
    if (!ancien) return null;
    const pas = champNombre({
      valeur: 50, min: 1, max: 100, pas: 1, aria: 'Niveau',
      onChange: (v) => {
        if (!jeuEnCours) return;
        jeuEnCours.niveau = v;
        majTotaux();
      },
    });
    pas.querySelector('input').id = 'jeuNiveau';
    ancien.replaceWith(pas);
    return pas;
  })();

  function majTotaux() {
    const stats = jeuEnCours ? statsCalculees(jeuEnCours) : null;
    if (!stats) return;
    lignes.forEach((total, i) => {
      const palier = i === 0 ? 0 : jeuEnCours.boosts[i];
      total.className = 'jeu-stat-total' + (palier > 0 ? ' booste' : palier < 0 ? ' baisse' : '');
      total.textContent = palier ? stats[i] + ' → ' + statAvecBoost(stats[i], palier) : String(stats[i]);
    });
  }

  function majEV() {
    if (!evTotalEl || !jeuEnCours) return;
    const total = totalEV(jeuEnCours);
    evTotalEl.textContent = ligneEV(total);
    evTotalEl.classList.toggle('depasse', total > EV_MAX_TOTAL);
  }

  // Redrawn at every change of nature: the + and − markers move.
  function dessinerStats() {
    if (!statsEl || !jeuEnCours) return;
    statsEl.replaceChildren();
    lignes = [];
    const bases = basesDe(jeuEnCours.entry);
    if (!bases) {
      statsEl.append(creerElement('p', 'fiche-vide',
        attenteFiches ? 'Chargement des statistiques…' : 'Statistiques indisponibles pour cette forme.'));
      if (evTotalEl) evTotalEl.textContent = '';
      return;
    }
    const nature = natureParCle(jeuEnCours.nature);
    bases.forEach((base, i) => {
      const ligne = creerElement('div', 'jeu-stat');
      const marque = i === nature.plus ? ' boost' : i === nature.moins ? ' malus' : '';
      const nom = creerElement('span', 'jeu-stat-nom' + marque,
        STATS_NOMS[i] + (i === nature.plus ? ' +' : i === nature.moins ? ' −' : ''));
      const champ = (tableau, bornes, classe) => champNombre({
        valeur: jeuEnCours[tableau][i], ...bornes, classe, aria: bornes.aria + ' ' + STATS_NOMS[i],
        onChange: (v) => {
          jeuEnCours[tableau][i] = v;
          majTotaux();
          if (tableau === 'evs') majEV();
        },
      });
      const palier = i === 0
        ? creerElement('span', 'jeu-stat-sans-boost', '—')
        : champ('boosts', { min: BOOST_MIN, max: BOOST_MAX, pas: 1, signe: true, aria: 'Palier' }, 'court');
      if (i === 0) palier.title = 'Les PV ne changent pas de palier';
      const total = creerElement('span', 'jeu-stat-total');
      lignes.push(total);
      ligne.append(
        nom,
        creerElement('span', 'jeu-stat-base', String(base)),
        champ('ivs', { min: 0, max: IV_MAX, pas: 1, aria: 'IV' }, 'court'),
        champ('evs', { min: 0, max: EV_MAX_STAT, pas: 4, aria: 'EV' }, 'court'),
        palier,
        total,
      );
      statsEl.append(ligne);
    });
    majTotaux();
    majEV();
  }

  function remplirNatures() {
    if (!natureEl || natureEl.options.length) return;
    for (const n of NATURES) natureEl.append(option(libelleNature(n), n.cle));
  }

  function remplirTalents() {
    if (!talentEl) return;
    talentEl.replaceChildren();
    const fiche = ficheDe(jeuEnCours.entry);
    const talents = fiche && Array.isArray(fiche.talents) ? fiche.talents.filter(Array.isArray) : [];
    if (!talents.length) {
      talentEl.append(option(attenteFiches ? 'Chargement…' : 'Aucun talent répertorié', ''));
      jeuEnCours.talent = null;
      return;
    }
    for (const [id, cache] of talents) {
      const effet = TALENTS_COMBAT[id];
      talentEl.append(option(nomTalent(id) + (cache === 1 ? ' (caché)' : '') + (effet ? '  —  ' + effet.aide : ''), String(id)));
    }
    if (!talents.some(([id]) => id === jeuEnCours.talent)) jeuEnCours.talent = talents[0][0];
    talentEl.value = String(jeuEnCours.talent);
  }

  function remplirObjets() {
    if (!objetEl) return;
    if (!objetEl.options.length) {
      for (const o of OBJETS) objetEl.append(option(o.nom + (o.aide ? '  —  ' + o.aide : ''), o.cle));
    }
    const objet = objetParCle(jeuEnCours.objet);
    jeuEnCours.objet = objet ? objet.cle : '';
    objetEl.value = jeuEnCours.objet;
  }

  const unSeulChoix = (texte) => {
    for (const menu of menusCapacite) menu.replaceChildren(option(texte, ''));
    resynchroniser();
  };

  // gestes
  async function remplirCapacites(numero) {
    unSeulChoix('Chargement…');
    let reserve = null;
    try {
      if (typeof chargerAttaques !== 'function') throw new Error('réserve introuvable');
      reserve = await chargerAttaques();
    } catch {
      if (numero === ouverture) unSeulChoix('Réserve des capacités indisponible');
      return;
    }
    if (numero !== ouverture || !jeuEnCours) return;
    reserveCapacites = reserve;
    const offertes = capacitesOffensivesDe(jeuEnCours.entry, reserve);
    menusCapacite.forEach((menu, i) => {
      menu.replaceChildren(option('— emplacement ' + (i + 1) + ' libre —', ''));
      if (!offertes.length) menu.append(option('Aucune capacité offensive répertoriée', ''));
      for (const id of offertes) menu.append(option(libelleCapacite(reserve, id), String(id)));
      // A move the entry no longer offers empties its slot.
      const garde = offertes.includes(Number(jeuEnCours.capacites[i])) ? Number(jeuEnCours.capacites[i]) : null;
      jeuEnCours.capacites[i] = garde;
      menu.value = garde === null ? '' : String(garde);
    });
    resynchroniser();
  }

  async function dessinerTypes(numero, entry) {
    typesEl.replaceChildren();
    try {
      if (typeof loadTypes === 'function') await loadTypes();
    } catch {
      // without the types map the window still works, only the badges wait
    }
    if (numero !== ouverture) return;
    typesEl.replaceChildren(...typesDe(entry).map((id) => puceType(id)));
  }

  // branchement — the page core's window helper: backdrop, Escape and
  // "Annuler" close and discard, the focus goes to the nature menu.
  const focusNature = () => (natureEl && natureEl.closest('.select-wrap')?.querySelector('.select-btn')) || natureEl;
  const fenetre = overlay && typeof fenetreModale === 'function'
    ? fenetreModale(overlay, { boutonFermer: annulerEl, focus: focusNature, fermerPar: fermer })
    : null;

  function fermer() {
    ouverture += 1;
    jeuEnCours = null;
    jeuValide = null;
    if (fenetre) fenetre.fermer();
    else if (overlay) overlay.style.display = 'none';
  }

  // The sheet records come after the home's first frame: a set opened before
  // they are in says so, and gets its abilities and stats when they come.
  let attenteFiches = false;

  function ouvrirJeuModal(jeu, options, onValider) {
    if (!overlay || !jeu || !jeu.entry) return;
    const opts = options || {};
    ouverture += 1;
    const numero = ouverture;
    attenteFiches = typeof fichesPretes === 'function' && !fichesPretes();
    jeuEnCours = copierJeu(jeu);
    jeuValide = typeof onValider === 'function' ? onValider : null;
    const entry = jeuEnCours.entry;
    const nom = typeof nomAffiche === 'function' ? nomAffiche(entry) : entry.display || entry.name;
    if (roleEl) roleEl.textContent = opts.role || 'Configuration';
    if (titreEl) titreEl.textContent = nom;
    if (spriteEl) {
      spriteEl.alt = nom;
      if (typeof pokeosHomeUrl === 'function') spriteEl.src = pokeosHomeUrl(entry.id, false);
    }
    if (typesEl && typeof puceType === 'function') sansAttendreIci(dessinerTypes(numero, entry));
    if (niveauPas) {
      niveauPas.poser(jeuEnCours.niveau);
      jeuEnCours.niveau = niveauPas.valeur();
    }
    remplirNatures();
    jeuEnCours.nature = natureParCle(jeuEnCours.nature).cle;
    if (natureEl) natureEl.value = jeuEnCours.nature;
    remplirTalents();
    remplirObjets();
    if (blocCapaciteEl) blocCapaciteEl.hidden = !opts.avecCapacite;
    dessinerStats();
    resynchroniser();
    if (fenetre) fenetre.ouvrir();
    else overlay.style.display = 'flex';
    if (opts.avecCapacite) sansAttendreIci(remplirCapacites(numero));
    if (attenteFiches) sansAttendreIci(completerAvecLesFiches(numero));
  }

  async function completerAvecLesFiches(numero) {
    if (typeof assurerFiches === 'function') await assurerFiches();
    if (numero !== ouverture || !jeuEnCours) return;
    attenteFiches = false;
    remplirTalents();
    dessinerStats();
    resynchroniser();
  }

  function sansAttendreIci(promesse) {
    if (typeof sansAttendre === 'function') sansAttendre(promesse, 'Combat :');
  }

  // Offline the render does not come: an empty square rather than a broken image.
  if (spriteEl) {
    spriteEl.addEventListener('error', () => { spriteEl.style.visibility = 'hidden'; });
    spriteEl.addEventListener('load', () => { spriteEl.style.visibility = ''; });
  }
  if (natureEl) {
    natureEl.addEventListener('change', () => {
      if (!jeuEnCours) return;
      jeuEnCours.nature = natureParCle(natureEl.value).cle;
      dessinerStats();
    });
  }
  if (talentEl) {
    talentEl.addEventListener('change', () => {
      if (jeuEnCours) jeuEnCours.talent = talentEl.value === '' ? null : Number(talentEl.value);
    });
  }
  if (objetEl) {
    objetEl.addEventListener('change', () => {
      if (jeuEnCours) jeuEnCours.objet = objetEl.value;
    });
  }
  menusCapacite.forEach((menu, i) => {
    menu.addEventListener('change', () => {
      if (jeuEnCours) jeuEnCours.capacites[i] = menu.value === '' ? null : Number(menu.value);
    });
  });
  if (validerEl) {
    validerEl.addEventListener('click', () => {
      const copie = jeuEnCours;
      const rappel = jeuValide;
      fermer();
      if (copie && rappel) rappel(copie);
    });
  }

  Object.assign(window, {
    ouvrirJeuModal, copierJeu, capacitesRetenues, resumeCapacite, capacitesOffensivesDe, champNombre,
  });
})();
