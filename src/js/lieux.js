// Lieux : la page « Où aller maintenant ». Chaque lieu d'un jeu avec ce qu'il
// reste à y attraper, ses taux, ses niveaux et ce que ses méthodes demandent ;
// pour Cobblemon, les biomes de Minecraft, ceux des mods de biomes au choix.
// Index : calculs (découpe d'une rencontre, index par jeu, tris, choix gardés)
//   · dessin (puce d'espèce, encadré des talents, lieu, liste, panneaux) · branchement.
// Offre : chargerPageLieux, indexerLieux, especesDesLieux, lieuDeLigne, entreeParId, prisesDe, decouperLieu, puceEspece, teteDeLieu, replierLieu
// Utilise : GAMES, TYPES_FR (donnees) · creerElement, enGras, nomAffiche, allEntries, allProgress,
//   preferenceLue, preferenceEcrite, lieuxJeu, lieuxQ, lieuxTri, lieuxTriBascule, lieuxMods,
//   lieuxModsBascule, lieuxRestants, lieuxResume, lieuxListe, pluriel, enChiffres (noyau) · currentTab, gameByKey (formes) ·
//   sansAccents, loadTypes, typesByPokemonId (dex) · chargerLieux, chargerCobblemon, ficheEmbarquee,
//   motDico, DIMENSION_PUCE (fiche) · openPreview (grille) · syncSelects (menus)
(() => {
  'use strict';

  const LIEUX_MONTRES = 60;
  // A letter means a different version from one game to the next (B is Bleu,
  // Blanc or Bouclier).
  const LIEUX_VERSIONS = {
    rby: { R: 'Rouge', B: 'Bleu' },
    gsc: { O: 'Or', A: 'Argent' },
    rse: { R: 'Rubis', S: 'Saphir' },
    frlg: { RF: 'Rouge Feu', VF: 'Vert Feuille' },
    dp: { D: 'Diamant', P: 'Perle' },
    hgss: { HG: 'Or HeartGold', SS: 'Argent SoulSilver' },
    bw: { N: 'Noir', B: 'Blanc' },
    b2w2: { N: 'Noir 2', B: 'Blanc 2' },
    xy: { X: 'X', Y: 'Y' },
    oras: { RO: 'Rubis Oméga', SA: 'Saphir Alpha' },
    sm: { S: 'Soleil', L: 'Lune' },
    usum: { US: 'Ultra-Soleil', UL: 'Ultra-Lune' },
    letsgo: { LGP: 'Let’s Go Pikachu', LGE: 'Let’s Go Évoli' },
    swsh: { E: 'Épée', B: 'Bouclier' },
    bdsp: { DE: 'Diamant Étincelant', PS: 'Perle Scintillante' },
  };
  const LIEUX_GENERATION = {
    rby: 1, jaune: 1, gsc: 2, cristal: 2, rse: 3, emeraude: 3, frlg: 3, dp: 4, pt: 4, hgss: 4, bw: 5, b2w2: 5,
    xy: 6, oras: 6, sm: 7, usum: 7, letsgo: 7, swsh: 8, bdsp: 8, pla: 8, sv: 9, za: 9,
  };
  // Pokémon are seen before they are met: no lead ability biases them.
  const LIEUX_SANS_TALENT = ['letsgo', 'pla', 'cobblemon'];
  const TERRAIN_TYPE = [
    { talent: 9, type: 13, de: 4, a: 8 },
    { talent: 42, type: 9, de: 4, a: 8 },
    { talent: 18, type: 10, de: 8, a: 8 },
    { talent: 114, type: 11, de: 8, a: 8 },
    { talent: 31, type: 13, de: 8, a: 8 },
    { talent: 139, type: 12, de: 8, a: 8 },
  ];
  // Outside an ability's range nothing is said: a wrong line wastes hours of hunting.
  const TERRAIN_GROUPES = [
    { texte: 'deux fois plus de rencontres', talents: [[35, 3, 7], [71, 3, 7], [99, 4, 7]] },
    { texte: 'deux fois moins de rencontres', talents: [[1, 3, 7], [73, 3, 7], [95, 4, 7]] },
    { texte: 'deux fois moins sous une tempête de sable, ou sous la grêle', talents: [[8, 4, 7], [81, 4, 7]] },
    { texte: 'plus souvent le niveau le plus haut de la fourchette', talents: [[46, 5, 8], [72, 5, 8], [55, 5, 8]] },
    { texte: 'écarte les Pokémon bien plus faibles que ta tête d’équipe', talents: [[22, 5, 8], [51, 5, 8]] },
    { texte: 'une fois sur deux, la nature de ta tête d’équipe', talents: [[28, 3, 8]] },
    { texte: 'deux fois sur trois, le sexe opposé', talents: [[56, 4, 8]] },
    { texte: 'plus souvent un objet tenu', talents: [[14, 4, 8]] },
  ];
  // First match wins: longer keys first. Our survey names the methods as the
  // data API does ("En pêchant avec une Super Canne"): those wordings lead to
  // the same explanations.
  const TERRAIN_METHODES = [
    ['Peche a la Mega Canne', 'il te faut la Méga Canne'],
    ['Peche a la Super Canne', 'il te faut la Super Canne'],
    ['Peche a la Canne', 'il te faut la Canne'],
    ['Peche', 'une canne, au bord de l’eau'],
    ['En pechant avec une Mega Canne', 'il te faut la Méga Canne'],
    ['En pechant avec une Super Canne', 'il te faut la Super Canne'],
    ['En pechant avec une Canne', 'il te faut la Canne'],
    ['En pechant', 'une canne, au bord de l’eau'],
    ['En utilisant Coup d’Boule', 'l’attaque Coup d’Boule, sur les arbres'],
    ['En brisant des rochers', 'l’attaque Éclate-Roc, sur les rochers'],
    ['En surfant', 'l’attaque Surf'],
    ['En marchant dans les herbes sombres', 'l’herbe la plus foncée : les niveaux y sont plus hauts'],
    ['Coup d’Boule', 'l’attaque Coup d’Boule, sur les arbres'],
    ['Eclate-Roc', 'l’attaque Éclate-Roc, sur les rochers'],
    ['Surf', 'l’attaque Surf'],
    ['Sur l’eau', 'l’attaque Surf'],
    ['Surface de l’eau', 'l’attaque Surf'],
    ['Poke Radar', 'le Poké Radar, dans l’herbe'],
    ['Hordes', 'Doux Parfum ou une Poudre Fumée les fait sortir à cinq'],
    ['Pokemon caches', 'les buissons qui bougent, ou l’Encens'],
    ['Herbes sombres', 'l’herbe la plus foncée : les niveaux y sont plus hauts'],
    ['Hautes herbes remuantes', 'l’herbe qui bouge, une fois la première rencontre passée'],
    ['Pokemon vadrouilleurs', 'il se déplace : la carte le suit'],
    ['Son Hoenn', 'la radio, canal Son Hoenn'],
    ['Son Sinnoh', 'la radio, canal Son Sinnoh'],
  ];
  const LIEUX_TRIS = [
    { cle: 'restant', libelle: 'Ce qu’il reste', titre: 'Les lieux où il te reste le plus à attraper, en premier' },
    { cle: 'especes', libelle: 'Nombre d’espèces', titre: 'Les lieux les plus fournis en premier, pris ou non' },
    { cle: 'nom', libelle: 'Nom (A → Z)', titre: 'Par ordre alphabétique, pour retrouver un lieu qu’on connaît' },
  ];
  const CLE_TRI = 'cl.lieux.tri';
  const CLE_TRI_OUVERT = 'cl.lieux.tri-ouvert';
  const CLE_MODS = 'cl.lieux.mods';
  const CLE_MODS_OUVERT = 'cl.lieux.mods-ouvert';
  const CATEGORIE_SAUVAGE = 0;
  const SEPARATEUR_MOD = ' || ';
  const COBBLEMON = 'cobblemon';

  const collation = new Intl.Collator('fr');
  const RATE = /(\d+(?:[.,]\d+)?)(\s*)%\s*([A-ZÉÈÀ]{1,3}(?![\p{L}\d]))?/gu;
  const NIVEAU_LETTRES = /(\d+(?:\s*[–—-]\s*\d+)?)([A-ZÉÈÀ]{1,3})(?![\p{L}\d])/gu;
  const FOURCHETTE = /(\d+)\s*[–—-]\s*(\d+)/g;

  // ---- état

  const index = new Map();
  let jeuChoisi = null;
  let lieuOuvert = null;
  let entrees = { source: null, parId: new Map() };
  let triChoisi = null;
  let modsChoisis = null;
  let talentsPossedes = { jeu: null, source: null, parTalent: new Map() };
  // Open panels, read once: a refused write keeps them working for the page's life.
  const ouverts = { tri: false, mods: false };
  let menuRempli = false;

  // ---- calculs

  // The search's own folding, so that both pages find the same things.
  function replierLieu(s) {
    return sansAccents(s);
  }

  const replierMethode = (s) => replierLieu(s).replace(/[’']/g, '');

  // Rebuilt when the entries are replaced (the start-up fills them late).
  function entreesDeLaPage() {
    const source = typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : [];
    if (entrees.source !== source) {
      entrees = { source, parId: new Map(source.map((e) => [e.id, e])) };
    }
    return entrees;
  }

  function entreeParId(id) {
    return entreesDeLaPage().parId.get(Number(id)) || null;
  }

  // Never opened means nothing caught: no bucket is created for a look.
  function prisesDe(cleJeu) {
    const seau = typeof allProgress !== 'undefined' && Object.hasOwn(allProgress, cleJeu) ? allProgress[cleJeu] : null;
    return seau && seau.caught instanceof Set ? seau.caught : new Set();
  }

  function nomDeVersion(cleJeu, lettres) {
    const table = LIEUX_VERSIONS[cleJeu];
    return table && Object.hasOwn(table, lettres) ? table[lettres] : null;
  }

  // "Route 8 (Sentier des Sources) • Hautes herbes (39-43, 40 %)": the place,
  // its sub-zone, the rates and the levels.
  function decouperLieu(morceau, cleJeu) {
    const { lieu, sous, dedans } = partagerLigne(morceau);
    const taux = [];
    let reste = dedans.replace(RATE, (_, nombre, espaces, lettres) => {
      taux.push({
        valeur: nombre + (espaces ? ' ' : '') + '%',
        version: lettres ? nomDeVersion(cleJeu, lettres) || lettres : null,
      });
      return '';
    });
    for (let avant = null; avant !== reste;) {
      avant = reste;
      reste = reste.replace(/,\s*,/g, ',');
    }
    reste = reste.replace(/^[\s,]+|[\s,]+$/g, '');
    reste = reste.replace(NIVEAU_LETTRES, (tout, niveau, lettres) => {
      const version = nomDeVersion(cleJeu, lettres);
      return version ? niveau + ' ' + version : tout;
    });
    reste = reste.replace(FOURCHETTE, '$1 à $2');
    const niveaux = /^\d/.test(reste) ? 'Niv. ' + reste : reste;
    return { lieu, sous, taux, niveaux };
  }

  // A line's place, its sub-zone and what its last parentheses hold, still unread.
  function partagerLigne(morceau) {
    const ligne = String(morceau ?? '').trim();
    const fin = ligne.match(/\(([^()]*)\)\s*$/);
    const nu = (fin ? ligne.slice(0, fin.index) : ligne).trim();
    const point = nu.indexOf('•');
    return {
      lieu: (point < 0 ? nu : nu.slice(0, point)).trim(),
      sous: point < 0 ? '' : nu.slice(point + 1).trim(),
      dedans: fin ? fin[1] : '',
    };
  }

  function cleDuLieu(lieu) {
    return lieu.mod ? lieu.mod + SEPARATEUR_MOD + lieu.nom : lieu.nom;
  }

  // Each line of a game's wild rows, read in place: visiter(espece, rangee, texte, debut, fin)
  // for the line texte[debut, fin).
  function lignesSauvages(reserve, cleJeu, visiter) {
    const table = reserve.jeux && Object.hasOwn(reserve.jeux, cleJeu) ? reserve.jeux[cleJeu] : {};
    for (const id in table) {
      const rangee = table[id];
      if (rangee[1] !== CATEGORIE_SAUVAGE) continue;
      const texte = String(reserve.textes[rangee[0]] ?? '');
      for (let debut = 0; debut <= texte.length;) {
        let fin = texte.indexOf('\n', debut);
        if (fin < 0) fin = texte.length;
        visiter(Number(id), rangee, texte, debut, fin);
        debut = fin + 1;
      }
    }
  }

  // A species counts once per place: several sub-zones would double the count.
  function indexerJeu(reserve, cleJeu) {
    const lieux = new Map();
    let rangeeLue = null;
    let quand = '';
    lignesSauvages(reserve, cleJeu, (id, rangee, texte, debut, fin) => {
      const morceau = texte.slice(debut, fin);
      if (!morceau.trim()) return;
      const d = decouperLieu(morceau, cleJeu);
      if (!d.lieu) return;
      if (rangee !== rangeeLue) {
        rangeeLue = rangee;
        quand = (rangee[3] || []).map((i) => reserve.textes[i]).filter(Boolean).join(' · ');
      }
      if (!lieux.has(d.lieu)) lieux.set(d.lieu, { nom: d.lieu, especes: [] });
      const lieu = lieux.get(d.lieu);
      if (lieu.especes.some((x) => x.id === id)) return;
      lieu.especes.push({ id, sous: d.sous, taux: d.taux, niveaux: d.niveaux, quand });
    });
    return [...lieux.values()];
  }

  function niveauxCobblemon(min, max) {
    if (min === null || min === undefined) return '';
    return max === null || max === undefined || max === min ? 'Niv. ' + min : 'Niv. ' + min + ' à ' + max;
  }

  function tauxCobblemon(reserve, iRarete) {
    const nom = iRarete >= 0 ? reserve.raretes[iRarete] : null;
    return nom ? [{ valeur: nom, version: null }] : [];
  }

  // Two mods may name one biome with different species: they stay two places.
  function indexerCobblemon(reserve) {
    const lieux = new Map();
    const monde = typeof DIMENSION_PUCE !== 'undefined' ? DIMENSION_PUCE : {};
    const ajouter = (cle, nom, mod, id, f) => {
      if (!lieux.has(cle)) lieux.set(cle, mod ? { nom, mod, especes: [] } : { nom, especes: [] });
      const especes = lieux.get(cle).especes;
      const [, , iRarete, min, max] = f;
      const deja = especes.find((x) => x.id === id);
      if (!deja) {
        const dimension = typeof f[15] === 'number' ? f[15] : 0;
        especes.push({
          id, sous: monde[dimension] || '', taux: tauxCobblemon(reserve, iRarete), niveaux: niveauxCobblemon(min, max),
          quand: '', rarete: iRarete, min, max,
        });
        return;
      }
      if (iRarete >= 0 && (deja.rarete < 0 || iRarete < deja.rarete)) {
        deja.rarete = iRarete;
        deja.taux = tauxCobblemon(reserve, iRarete);
      }
      if (min !== null && min !== undefined && (deja.min === null || deja.min === undefined || min < deja.min)) deja.min = min;
      const haut = max ?? min;
      if (haut !== null && haut !== undefined && (deja.max === null || deja.max === undefined || haut > deja.max)) deja.max = haut;
      deja.niveaux = niveauxCobblemon(deja.min, deja.max);
    };
    for (const [cle, lignes] of Object.entries(reserve.especes || {})) {
      const id = Number(cle);
      for (const f of lignes) {
        for (const i of f[0] || []) {
          const nom = reserve.biomes[i];
          if (nom) ajouter(nom, nom, null, id, f);
        }
        for (const i of f[12] || []) {
          for (const [mod, biomes] of (reserve.famillesMod && reserve.famillesMod[i]) || []) {
            for (const nom of biomes) ajouter(mod + SEPARATEUR_MOD + nom, nom, mod, id, f);
          }
        }
      }
    }
    return [...lieux.values()];
  }

  // `garder` false, for a walk over every game (the achievements): a game not yet indexed is indexed for
  // that call only, so the places of every game are not held for the rest of the run.
  function indexerLieux(cleJeu, garder = true) {
    if (index.has(cleJeu)) return index.get(cleJeu);
    let lieux;
    if (cleJeu === COBBLEMON) {
      if (typeof DONNEES_COBBLEMON === 'undefined' || !DONNEES_COBBLEMON) return [];
      lieux = indexerCobblemon(DONNEES_COBBLEMON);
    } else {
      if (typeof DONNEES_LIEUX === 'undefined' || !DONNEES_LIEUX) return [];
      lieux = indexerJeu(DONNEES_LIEUX, cleJeu);
    }
    if (garder) index.set(cleJeu, lieux);
    return lieux;
  }

  // The species ids of each place of a game, in the index's order, for a walk over every game
  // (the achievements): a game its page has not indexed is read for its places alone, without
  // the rates, levels and texts of a full index, whose every game together would leave tens of
  // megabytes for the engine to collect.
  function especesDesLieux(cleJeu) {
    if (index.has(cleJeu) || cleJeu === COBBLEMON) {
      return indexerLieux(cleJeu, false).map((l) => l.especes.map((x) => x.id));
    }
    if (typeof DONNEES_LIEUX === 'undefined' || !DONNEES_LIEUX) return [];
    const lieux = new Map();
    lignesSauvages(DONNEES_LIEUX, cleJeu, (espece, rangee, texte, debut, fin) => {
      const lieu = lieuDeLigne(texte, debut, fin);
      if (!lieu) return;
      let ids = lieux.get(lieu);
      if (!ids) lieux.set(lieu, (ids = []));
      if (!ids.includes(espece)) ids.push(espece);
    });
    return [...lieux.values()];
  }

  // The place of the line texte[debut, fin), as partagerLigne reads it. Most lines hold their
  // place before a "•" that no closing parentheses follow: taken at once, without the copy of
  // the line a pattern needs (every game's lines once: some 20 MB left to collect, and a
  // second, for the achievements).
  function lieuDeLigne(texte, debut, fin) {
    const point = texte.indexOf('•', debut);
    const parenthese = texte.lastIndexOf('(', fin - 1);
    if (point >= 0 && point < fin && (parenthese < debut || point < parenthese)) return texte.slice(debut, point).trim();
    return partagerLigne(texte.slice(debut, fin)).lieu;
  }

  // Derived from the data, never written by hand.
  function modsConnus() {
    const reserve = typeof DONNEES_COBBLEMON !== 'undefined' ? DONNEES_COBBLEMON : null;
    const mods = new Set();
    for (const remplissage of (reserve && reserve.famillesMod) || []) for (const [mod] of remplissage) mods.add(mod);
    return [...mods].sort(collation.compare);
  }

  // Anything but an array of known mods reads as no choice at all.
  function lireModsChoisis() {
    if (modsChoisis) return modsChoisis;
    let lu = null;
    try {
      lu = JSON.parse(preferenceLue(CLE_MODS));
    } catch {
      lu = null;
    }
    const connus = modsConnus();
    const valable = Array.isArray(lu) && lu.every((m) => typeof m === 'string' && connus.includes(m));
    modsChoisis = new Set(valable ? lu : []);
    return modsChoisis;
  }

  function basculerMod(mod) {
    const choisis = lireModsChoisis();
    if (choisis.has(mod)) choisis.delete(mod);
    else choisis.add(mod);
    preferenceEcrite(CLE_MODS, JSON.stringify([...choisis]));
  }

  function lireTri() {
    if (!triChoisi) {
      const lu = preferenceLue(CLE_TRI);
      triChoisi = LIEUX_TRIS.some((t) => t.cle === lu) ? lu : LIEUX_TRIS[0].cle;
    }
    return triChoisi;
  }

  // Each order falls back on the others, so equal places never swap.
  function comparer(cle) {
    const nom = (a, b) => collation.compare(a.lieu.nom, b.lieu.nom);
    if (cle === 'nom') return nom;
    if (cle === 'especes') return (a, b) => b.total - a.total || b.manque - a.manque || nom(a, b);
    return (a, b) => b.manque - a.manque || b.total - a.total || nom(a, b);
  }

  function partager(lieu, pris) {
    const manquantes = [];
    const prises = [];
    for (const x of lieu.especes) {
      const entry = entreeParId(x.id);
      if (!entry) continue;
      (pris.has(entry.name) ? prises : manquantes).push(x);
    }
    return { manquantes, prises };
  }

  function explicationMethode(sous) {
    const plie = replierMethode(sous);
    const trouvee = TERRAIN_METHODES.find(([cle]) => plie.startsWith(replierMethode(cle)));
    return trouvee ? trouvee[1] : null;
  }

  function nomTalent(id) {
    return motDico('talents', id) || 'talent ' + id;
  }

  function possedesParTalent(cleJeu) {
    const { source } = entreesDeLaPage();
    if (talentsPossedes.jeu === cleJeu && talentsPossedes.source === source) return talentsPossedes.parTalent;
    const parTalent = new Map();
    const pris = prisesDe(cleJeu);
    for (const entry of source) {
      if (!pris.has(entry.name)) continue;
      const fiche = ficheEmbarquee(entry);
      for (const [talent] of (fiche && fiche.talents) || []) {
        const noms = parTalent.get(talent) || [];
        const nom = nomAffiche(entry);
        if (noms.length < 3 && !noms.includes(nom)) noms.push(nom);
        parTalent.set(talent, noms);
      }
    }
    talentsPossedes = { jeu: cleJeu, source, parTalent };
    return parTalent;
  }

  // {ici, partout}: lines {quoi, effet, tien?} of a place's ability box.
  function lignesTerrain(cleJeu, manquantes, prises) {
    const generation = LIEUX_GENERATION[cleJeu] || 0;
    const talentsComptent = generation >= 3 && !LIEUX_SANS_TALENT.includes(cleJeu);
    const dans = (de, a) => generation >= de && generation <= a;
    const ici = [];
    const dites = new Set();
    for (const x of [...manquantes, ...prises]) {
      const effet = x.sous ? explicationMethode(x.sous) : null;
      if (!effet || dites.has(effet)) continue;
      dites.add(effet);
      const coupe = x.sous.indexOf(' (');
      ici.push({ quoi: coupe < 0 ? x.sous : x.sous.slice(0, coupe), effet });
    }
    const partout = [];
    if (!talentsComptent) return { ici, partout };
    const possedes = possedesParTalent(cleJeu);
    const tien = (noms) => (noms.length ? 'tu as ' + noms.join(', ') : null);
    const types = typeof typesByPokemonId !== 'undefined' && typesByPokemonId ? typesByPokemonId : null;
    for (const t of TERRAIN_TYPE) {
      if (!types || !dans(t.de, t.a)) continue;
      const noms = [];
      const vues = new Set();
      for (const x of [...manquantes, ...prises]) {
        const entry = entreeParId(x.id);
        if (vues.has(entry.id) || !(types.get(entry.id) || []).includes(t.type)) continue;
        vues.add(entry.id);
        noms.push(nomAffiche(entry));
      }
      if (!noms.length) continue;
      ici.push({
        quoi: nomTalent(t.talent),
        effet: 'en tête d’équipe : une rencontre sur deux sera ' + TYPES_FR[t.type] + ' — '
          + noms.slice(0, 4).join(', ') + (noms.length > 4 ? '…' : ''),
        tien: tien(possedes.get(t.talent) || []),
      });
    }
    for (const groupe of TERRAIN_GROUPES) {
      const talents = groupe.talents.filter(([, de, a]) => dans(de, a)).map(([id]) => id);
      if (!talents.length) continue;
      const noms = [];
      for (const id of talents) for (const nom of possedes.get(id) || []) if (noms.length < 3 && !noms.includes(nom)) noms.push(nom);
      partout.push({ quoi: talents.map(nomTalent).join(', '), effet: groupe.texte, tien: tien(noms) });
    }
    return { ici, partout };
  }

  // ---- dessin

  function puceEspece(x, estPris) {
    const entry = entreeParId(x.id);
    const nom = entry ? nomAffiche(entry) : 'n°' + x.id;
    const puce = creerElement('button', estPris ? 'lieu-espece pris' : 'lieu-espece');
    puce.type = 'button';
    puce.title = 'Ouvrir la fiche de ' + nom + (x.sous ? ' — ' + x.sous : '');
    puce.appendChild(creerElement('span', 'lieu-espece-nom', nom));
    if (x.sous) puce.appendChild(creerElement('span', 'lieu-sous', x.sous));
    for (const t of x.taux || []) {
      puce.appendChild(creerElement('span', 'lieu-taux', t.version ? t.valeur + ' ' + t.version : t.valeur));
    }
    if (x.niveaux) puce.appendChild(creerElement('span', 'lieu-niveaux', x.niveaux));
    if (x.quand) puce.appendChild(creerElement('span', 'lieu-quand', x.quand));
    puce.addEventListener('click', () => {
      if (entry && typeof openPreview === 'function') openPreview(entry, null);
    });
    return puce;
  }

  function ligneTerrain({ quoi, effet, tien }) {
    const ligne = creerElement('div', 'terrain-ligne');
    ligne.append(creerElement('span', 'terrain-quoi', quoi), creerElement('span', 'terrain-effet', effet));
    if (tien) ligne.appendChild(creerElement('span', 'terrain-tien', tien));
    return ligne;
  }

  function blocTerrain(cleJeu, manquantes, prises) {
    const { ici, partout } = lignesTerrain(cleJeu, manquantes, prises);
    if (!ici.length && !partout.length) return null;
    const bloc = creerElement('div', 'terrain');
    bloc.appendChild(creerElement('div', 'terrain-titre', 'Ce qui change ce que tu croises ici'));
    for (const l of ici) bloc.appendChild(ligneTerrain(l));
    if (partout.length) {
      bloc.appendChild(creerElement('div', 'terrain-sous', 'En tête d’équipe, partout dans ce jeu'));
      for (const l of partout) bloc.appendChild(ligneTerrain(l));
    }
    return bloc;
  }

  function compteur(manque) {
    const el = creerElement('span', 'lieu-compteur');
    if (manque > 0) {
      el.setAttribute('aria-label', `${enChiffres(manque)} à prendre`);
      const nb = enGras(enChiffres(manque));
      nb.className = 'lieu-compteur-nb';
      el.append(nb, ' ', creerElement('span', 'lieu-compteur-mot', 'à prendre'));
    } else {
      el.setAttribute('aria-label', 'tout est pris');
      const coche = creerElement('span', 'lieu-compteur-nb', '✓');
      coche.setAttribute('aria-hidden', 'true');
      el.append(coche, ' ', creerElement('span', 'lieu-compteur-mot', 'tout est pris'));
    }
    return el;
  }

  // The header that folds a place block; `basculer` redraws the list, and the
  // keyboard stays on the same header.
  function teteDeLieu({ cle, nom, marque, total, compteur: compte, ouvert }, liste, basculer) {
    const tete = creerElement('button', 'lieu-tete');
    tete.type = 'button';
    tete.dataset.lieu = cle;
    tete.setAttribute('aria-expanded', ouvert ? 'true' : 'false');
    const titre = creerElement('span', 'lieu-titre');
    titre.appendChild(creerElement('span', 'lieu-nom', nom));
    if (marque) titre.appendChild(creerElement('span', 'lieu-mod', marque));
    tete.append(titre, creerElement('span', 'lieu-total', total), compte);
    tete.addEventListener('click', () => {
      basculer();
      const meme = [...liste.querySelectorAll('.lieu-tete')].find((b) => b.dataset.lieu === cle);
      if (meme) meme.focus();
    });
    return tete;
  }

  function blocLieu(cleJeu, lieu, pris) {
    const { manquantes, prises } = partager(lieu, pris);
    const cle = cleDuLieu(lieu);
    const ouvert = cle === lieuOuvert;
    const bloc = creerElement('div', manquantes.length ? 'lieu' : 'lieu complet');
    const tete = teteDeLieu({
      cle, nom: lieu.nom, marque: lieu.mod, total: (manquantes.length + prises.length) + ' espèces',
      compteur: compteur(manquantes.length), ouvert,
    }, lieuxListe, () => {
      lieuOuvert = ouvert ? null : cle;
      dessinerLieux();
    });
    bloc.appendChild(tete);
    if (!ouvert) return bloc;
    const corps = creerElement('div', 'lieu-corps');
    for (const x of manquantes) corps.appendChild(puceEspece(x, false));
    if (manquantes.length && prises.length) corps.appendChild(creerElement('div', 'lieu-separateur', 'déjà pris'));
    for (const x of prises) corps.appendChild(puceEspece(x, true));
    const terrain = blocTerrain(cleJeu, manquantes, prises);
    if (terrain) corps.appendChild(terrain);
    bloc.appendChild(corps);
    return bloc;
  }

  function message(texte) {
    lieuxListe.replaceChildren(creerElement('p', 'lieux-vide', texte));
  }

  function puceFiltre(texte, presse, titre, quandClic) {
    const puce = creerElement('button', 'filtre-chip', texte);
    puce.type = 'button';
    puce.setAttribute('aria-pressed', presse ? 'true' : 'false');
    if (titre) puce.title = titre;
    puce.addEventListener('click', quandClic);
    return puce;
  }

  function dessinerPanneauTri() {
    const actif = lireTri();
    lieuxTri.replaceChildren(...LIEUX_TRIS.map((t) => puceFiltre(t.libelle, t.cle === actif, t.titre, () => {
      if (t.cle === lireTri()) return;
      triChoisi = t.cle;
      preferenceEcrite(CLE_TRI, t.cle);
      lieuOuvert = null;
      dessinerLieux();
    })));
  }

  function dessinerPanneauMods() {
    const mods = jeuChoisi === COBBLEMON ? modsConnus() : [];
    if (!mods.length) {
      lieuxModsBascule.hidden = true;
      lieuxMods.hidden = true;
      lieuxMods.replaceChildren();
      return;
    }
    const choisis = lireModsChoisis();
    lieuxModsBascule.hidden = false;
    lieuxModsBascule.textContent = choisis.size ? '🧩 Mods (' + choisis.size + ')' : '🧩 Mods';
    const ouvert = ouverts.mods;
    lieuxMods.hidden = !ouvert;
    lieuxModsBascule.setAttribute('aria-expanded', ouvert ? 'true' : 'false');
    if (!ouvert) {
      lieuxMods.replaceChildren();
      return;
    }
    lieuxMods.replaceChildren(creerElement('span', 'surtitre', 'Mes mods de biomes'),
      ...mods.map((mod) => puceFiltre(mod, choisis.has(mod), 'Montrer aussi les biomes de ' + mod, () => {
        basculerMod(mod);
        lieuOuvert = null;
        dessinerLieux();
      })));
  }

  function resume(utiles, lieux, caches) {
    let texte;
    if (utiles.length) {
      // A species missing in three places is one Pokémon to catch.
      const aPrendre = new Set(utiles.flatMap((c) => c.manquantes.map((x) => x.id))).size;
      texte = enChiffres(aPrendre) + ' Pokémon à prendre, répartis sur ' + enChiffres(utiles.length) + ' '
        + pluriel(utiles.length, 'lieu', 'lieux') + ' — sur ' + enChiffres(lieux.length) + ' au total.';
    } else {
      texte = enChiffres(lieux.length) + ' lieux relevés, et plus rien à y attraper à l’état sauvage.';
    }
    if (caches) {
      texte += ` ${enChiffres(caches)} ${pluriel(caches, 'biome de mods non coché', 'biomes de mods non cochés')} en plus.`;
    }
    return texte;
  }

  // The places shown, in order.
  function dessinerLieux() {
    dessinerPanneauMods();
    if (ouverts.tri) dessinerPanneauTri();
    const cleJeu = jeuChoisi;
    const tous = indexerLieux(cleJeu);
    const mods = cleJeu === COBBLEMON ? lireModsChoisis() : new Set();
    const lieux = tous.filter((l) => !l.mod || mods.has(l.mod));
    const caches = tous.length - lieux.length;
    const pris = prisesDe(cleJeu);
    const comptes = lieux.map((lieu) => {
      const { manquantes, prises } = partager(lieu, pris);
      return { lieu, manquantes, manque: manquantes.length, total: manquantes.length + prises.length };
    }).sort(comparer(lireTri()));
    const utiles = comptes.filter((c) => c.manque > 0);
    const requete = replierLieu(lieuxQ.value.trim());
    const correspond = ({ lieu }) => !requete || replierLieu(lieu.nom).includes(requete)
      || lieu.especes.some((x) => {
        const entry = entreeParId(x.id);
        return entry && replierLieu(nomAffiche(entry)).includes(requete);
      });
    const gardes = (lieuxRestants.checked ? utiles : comptes).filter(correspond);
    const montres = gardes.slice(0, LIEUX_MONTRES);
    lieuxResume.textContent = tous.length ? resume(utiles, lieux, caches) : '';
    if (!tous.length) message('Les lieux de ce jeu ne sont pas relevés.');
    else if (!gardes.length) {
      message(requete ? 'Aucun lieu ni Pokémon ne correspond à cette recherche dans ce jeu.'
        : 'Plus rien à attraper à l’état sauvage ici. Décoche le filtre pour revoir tous les lieux.');
    } else {
      lieuxListe.replaceChildren(...montres.map((c) => blocLieu(cleJeu, c.lieu, pris)));
      if (gardes.length > montres.length) {
        const reste = gardes.length - montres.length;
        lieuxListe.appendChild(creerElement('p', 'lieux-plus', `et ${reste} ${pluriel(reste, 'autre lieu', 'autres lieux')}.`));
      }
    }
    return montres.map((c) => c.lieu);
  }

  // ---- gestes

  function remplirMenu() {
    const releves = (DONNEES_LIEUX && DONNEES_LIEUX.pokedexReleve) || [];
    const jeux = GAMES.filter((g) => releves.includes(g.key) || g.key === COBBLEMON);
    lieuxJeu.replaceChildren(...jeux.map((g) => {
      const option = creerElement('option', '', g.title);
      option.value = g.key;
      return option;
    }));
    const onglet = typeof currentTab !== 'undefined' ? currentTab : null;
    jeuChoisi = jeux.some((g) => g.key === onglet) ? onglet : (jeux[0] ? jeux[0].key : null);
    lieuxJeu.value = jeuChoisi ?? '';
    if (typeof syncSelects === 'function') syncSelects();
    menuRempli = true;
  }

  async function chargerPageLieux() {
    if (!lieuxListe) return;
    // Once read, the survey stays: the list drawn at the last visit stays up until it is redrawn.
    if (!menuRempli) message('Chargement du relevé…');
    // Asked first, never awaited before the first draw: read from the cache, the table is in
    // before the surveys and the list is drawn once, with it.
    const types = typeof typesByPokemonId !== 'undefined' && typesByPokemonId ? null : loadTypes();
    if (types) types.catch(() => {}); // the ability box goes without its type lines
    try {
      await Promise.all([chargerLieux(), chargerCobblemon()]);
    } catch {
      lieuxResume.textContent = '';
      message('Le relevé des lieux n’a pas pu être lu.');
      return;
    }
    if (!menuRempli) remplirMenu();
    dessinerLieux();
    if (!types || (typeof typesByPokemonId !== 'undefined' && typesByPokemonId)) return;
    try {
      await types;
    } catch {
      return;
    }
    dessinerLieux();
  }

  // ---- branchement

  // The order panel draws itself; the mods panel is drawn with the list,
  // which knows whether the game has mods at all.
  function basculePanneau(bouton, panneau, nom, cle, dessiner) {
    const montrer = () => {
      if (nom === 'tri') panneau.hidden = !ouverts.tri;
      bouton.setAttribute('aria-expanded', ouverts[nom] ? 'true' : 'false');
      if (menuRempli && (ouverts[nom] || nom === 'mods')) dessiner();
    };
    ouverts[nom] = preferenceLue(cle) === '1';
    montrer();
    bouton.addEventListener('click', () => {
      ouverts[nom] = !ouverts[nom];
      preferenceEcrite(cle, ouverts[nom] ? '1' : '0');
      montrer();
    });
  }

  if (lieuxListe) {
    lieuxJeu.addEventListener('change', () => {
      if (!menuRempli) return;
      jeuChoisi = lieuxJeu.value;
      lieuOuvert = null;
      dessinerLieux();
    });
    lieuxRestants.addEventListener('change', () => {
      if (!menuRempli) return;
      lieuOuvert = null;
      dessinerLieux();
    });
    lieuxQ.addEventListener('input', () => {
      if (!menuRempli) return;
      lieuOuvert = null;
      const montres = dessinerLieux();
      if (lieuxQ.value.trim() && montres.length) {
        lieuOuvert = cleDuLieu(montres[0]);
        dessinerLieux();
      }
    });
    basculePanneau(lieuxTriBascule, lieuxTri, 'tri', CLE_TRI_OUVERT, dessinerPanneauTri);
    basculePanneau(lieuxModsBascule, lieuxMods, 'mods', CLE_MODS_OUVERT, dessinerLieux);
  }

  Object.assign(window, {
    chargerPageLieux, indexerLieux, especesDesLieux, lieuDeLigne, entreeParId, prisesDe, decouperLieu, puceEspece, teteDeLieu,
    replierLieu,
  });
})();
