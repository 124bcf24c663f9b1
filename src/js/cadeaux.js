// Cadeau Mystère : the official distributions of every generation, with three
// filters and a card per distribution. The How-to-get page reads the same rows
// through cadeauLu.
// Offre : cadeauLu, chargerCadeaux, typeParNom
// Utilise : TYPES_FR, STATS_NOMS_LONGS, GAMES (donnees) · DISTRIBUTIONS, DISTRIBUTIONS_CATEGORIES,
//   DISTRIBUTIONS_CHROMA, DISTRIBUTIONS_TEXTES, DISTRIBUTIONS_DETAILS, BALLS_POKEAPI (donnees-cadeaux) ·
//   creerElement, allEntries, pokeosHomeUrl, officialArtworkUrl, HOTE_FICHIERS_BRUTS, suivreChaine, fenetreModale (noyau) ·
//   gameByKey (formes) · sansAccents (dex) · ficheEmbarquee, puceType (fiche) · syncSelects (menus)
(() => {
  'use strict';

  const CHROMA = {
    non_applicable: { court: '—', long: 'Pas de mécanique chromatique à cette époque.' },
    non_shiny: { court: 'Non chromatique', long: 'Distribué en forme normale, sans possibilité de chromatique.' },
    shiny_possible: { court: '✨ Chromatique possible', long: 'La distribution pouvait donner un chromatique.' },
    shiny_garanti: { court: '✨ Chromatique garanti', long: 'Distribué directement en chromatique.' },
  };
  const CATEGORIES_LIBELLES = { normal: '', legendaire: '👑 Légendaire', fabuleux: '✴ Fabuleux' };
  const CADEAU_A_RELEVER = ['ni Dresseur d’Origine, ni ID, ni niveau, ni Ball, ni attaques'];
  const STAT_MAX = 180;
  const LOT = 60;
  const TOUT = 'all';

  // ---- éléments

  const champ = document.getElementById('cadeauxQ');
  const menuGen = document.getElementById('cadeauxGen');
  const menuJeu = document.getElementById('cadeauxJeu');
  const menuRarete = document.getElementById('cadeauxRarete');
  const compte = document.getElementById('cadeauxCompte');
  const liste = document.getElementById('cadeauxListe');
  const overlay = document.getElementById('cadeauOverlay');
  const fermer = document.getElementById('cadeauFermer');
  const eyebrow = document.getElementById('cadeauEyebrow');
  const titre = document.getElementById('cadeauTitre');
  const corps = document.getElementById('cadeauCorps');

  // ---- état

  let filtresRemplis = false;
  let trouves = [];
  let dessines = 0;
  let plus = null;
  let fenetre = null;

  // ---- calculs

  // The data module may be absent: the page then shows an empty list.
  const enListe = (v) => (Array.isArray(v) ? v : []);
  const donnees = () => ({
    lignes: enListe(typeof DISTRIBUTIONS !== 'undefined' ? DISTRIBUTIONS : null),
    categories: enListe(typeof DISTRIBUTIONS_CATEGORIES !== 'undefined' ? DISTRIBUTIONS_CATEGORIES : null),
    chroma: enListe(typeof DISTRIBUTIONS_CHROMA !== 'undefined' ? DISTRIBUTIONS_CHROMA : null),
    textes: enListe(typeof DISTRIBUTIONS_TEXTES !== 'undefined' ? DISTRIBUTIONS_TEXTES : null),
    details: enListe(typeof DISTRIBUTIONS_DETAILS !== 'undefined' ? DISTRIBUTIONS_DETAILS : null),
    balls: typeof BALLS_POKEAPI !== 'undefined' && BALLS_POKEAPI ? BALLS_POKEAPI : {},
  });
  const plier = (t) => (typeof sansAccents === 'function' ? sansAccents(t) : String(t ?? '').toLowerCase());

  function texte(textes, i) {
    return Number.isInteger(i) && i >= 0 && i < textes.length ? String(textes[i] ?? '') : '';
  }

  function cadeauLu(x) {
    const r = Array.isArray(x) ? x : [];
    const { categories, chroma, textes, details } = donnees();
    const espece = Number(r[1]) || 0;
    const forme = Number(r[11]) || espece;
    return {
      nom: String(r[0] ?? ''),
      espece,
      gen: Number(r[2]) || 0,
      jeux: Array.isArray(r[3]) ? r[3].map(String) : [],
      categorie: String(categories[r[4]] ?? ''),
      chromatique: String(chroma[r[5]] ?? ''),
      evenement: String(r[6] ?? ''),
      methode: texte(textes, r[7]),
      regions: texte(textes, r[8]),
      periode: String(r[9] ?? ''),
      source: texte(textes, r[10]),
      forme,
      detail: Number.isInteger(r[12]) && r[12] >= 0 && details[r[12]] ? details[r[12]] : null,
    };
  }

  function typeParNom(nom) {
    const cherche = plier(nom).trim();
    if (!cherche) return null;
    const id = Object.keys(TYPES_FR).find((k) => plier(TYPES_FR[k]) === cherche);
    return id === undefined ? null : Number(id);
  }

  const cadeaux = () => donnees().lignes.map(cadeauLu);
  const libelleJeu = (cle) => (typeof gameByKey !== 'undefined' && gameByKey[cle] ? gameByKey[cle].tab : cle);
  const numero = (n) => String(n).padStart(4, '0');

  function choix() {
    return {
      q: plier(champ ? champ.value : '').trim(),
      gen: menuGen ? menuGen.value : TOUT,
      jeu: menuJeu ? menuJeu.value : TOUT,
      rarete: menuRarete ? menuRarete.value : TOUT,
    };
  }

  function correspond(c, { q, gen, jeu, rarete }) {
    if (q && !plier(c.nom).includes(q) && !plier(c.evenement).includes(q) && !String(c.espece).includes(q)) return false;
    if (gen !== TOUT && String(c.gen) !== gen) return false;
    if (jeu !== TOUT && !c.jeux.includes(jeu)) return false;
    if (rarete === 'chromatique') return c.chromatique === 'shiny_garanti';
    return rarete === TOUT || c.categorie === rarete;
  }

  function entreeDe(c) {
    const entrees = typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : [];
    return entrees.find((e) => e.id === c.forme) || entrees.find((e) => e.id === c.espece) || null;
  }

  function slugBall(nom) {
    const { balls } = donnees();
    const cle = plier(nom).trim();
    return cle && Object.hasOwn(balls, cle) ? balls[cle] : null;
  }

  // ---- dessin

  function option(valeur, libelle) {
    const o = creerElement('option', '', libelle);
    o.value = valeur;
    return o;
  }

  function remplirFiltres() {
    const tous = cadeaux();
    if (menuGen) {
      const gens = [...new Set(tous.map((c) => c.gen).filter(Boolean))].sort((a, b) => a - b);
      menuGen.replaceChildren(option(TOUT, 'Toutes générations'), ...gens.map((g) => option(String(g), 'Génération ' + g)));
    }
    if (menuJeu) {
      // A game no row names would only ever answer nothing.
      const presents = new Set(tous.flatMap((c) => c.jeux));
      menuJeu.replaceChildren(option(TOUT, 'Tous les jeux'),
        ...GAMES.filter((g) => presents.has(g.key)).map((g) => option(g.key, g.tab)));
    }
    filtresRemplis = true;
  }

  function image(c, classe) {
    if (!c.espece) return null;
    const shiny = c.chromatique === 'shiny_garanti';
    const img = creerElement('img', classe);
    img.alt = '';
    img.loading = 'lazy';
    img.decoding = 'async';
    return suivreChaine(img, [pokeosHomeUrl(c.forme || c.espece, shiny), officialArtworkUrl(c.espece, shiny)]);
  }

  function etiquette(classe, texteEtiq, aide) {
    const e = creerElement('span', classe ? 'cadeau-etiq ' + classe : 'cadeau-etiq', texteEtiq);
    if (aide) e.title = aide;
    return e;
  }

  function ligne(c) {
    const bouton = creerElement('button', 'cadeau-ligne');
    bouton.type = 'button';
    bouton.title = 'Ouvrir la carte de cette distribution';
    const sprite = creerElement('span', 'cadeau-sprite');
    const img = image(c, '');
    if (img) sprite.appendChild(img);
    const textes = creerElement('span', 'cadeau-texte');
    const nom = creerElement('span', 'cadeau-nom', c.nom);
    nom.appendChild(creerElement('span', 'cadeau-no', '#' + numero(c.espece)));
    textes.append(nom, creerElement('span', 'cadeau-evenement', c.evenement));
    if (c.methode) textes.appendChild(creerElement('span', 'cadeau-methode', c.methode));
    const etiqs = creerElement('span', 'cadeau-etiqs');
    if (CATEGORIES_LIBELLES[c.categorie]) etiqs.appendChild(etiquette('categorie', CATEGORIES_LIBELLES[c.categorie]));
    if (c.chromatique === 'shiny_possible' || c.chromatique === 'shiny_garanti') {
      etiqs.appendChild(etiquette('chroma', CHROMA[c.chromatique].court, CHROMA[c.chromatique].long));
    }
    for (const cle of c.jeux) etiqs.appendChild(etiquette('jeu', libelleJeu(cle)));
    if (c.regions) etiqs.appendChild(etiquette('region', c.regions));
    if (c.periode) etiqs.appendChild(etiquette('periode', c.periode));
    if (c.detail) etiqs.appendChild(etiquette('detaille', 'détaillé'));
    textes.appendChild(etiqs);
    bouton.append(sprite, textes);
    bouton.addEventListener('click', () => ouvrirCarte(c));
    return bouton;
  }

  function dessinerLot() {
    const lot = trouves.slice(dessines, dessines + LOT);
    if (plus) plus.remove();
    liste.append(...lot.map(ligne));
    dessines += lot.length;
    const reste = trouves.length - dessines;
    if (reste > 0) {
      plus = creerElement('button', 'toggle-btn cadeaux-plus', 'Afficher plus (' + reste + ' restants)');
      plus.type = 'button';
      plus.addEventListener('click', dessinerLot);
      liste.appendChild(plus);
    } else {
      plus = null;
    }
  }

  function dessinerListe() {
    if (!liste) return;
    const tous = cadeaux();
    const c = choix();
    trouves = tous.filter((x) => correspond(x, c));
    dessines = 0;
    plus = null;
    liste.replaceChildren();
    if (compte) {
      compte.textContent = trouves.length === tous.length ? tous.length + ' distributions'
        : trouves.length + ' sur ' + tous.length + ' distributions';
    }
    if (!trouves.length) liste.appendChild(creerElement('p', 'cadeaux-vide', 'Aucune distribution ne correspond.'));
    else dessinerLot();
    if (champ) champ.classList.toggle('filtering', Boolean(champ.value.trim()));
    for (const menu of [menuGen, menuJeu, menuRarete]) if (menu) menu.classList.toggle('filtering', menu.value !== TOUT);
    if (typeof syncSelects === 'function') syncSelects();
  }

  function bloc(classe, titreBloc) {
    const b = creerElement('section', classe ? 'cadeau-bloc ' + classe : 'cadeau-bloc');
    b.appendChild(creerElement('h3', 'cadeau-bloc-titre', titreBloc));
    return b;
  }

  // Key, icon, value: the icon column stays, empty or not, so values line up.
  function champs(lignes) {
    const grille = creerElement('div', 'cadeau-champs');
    for (const [cle, valeur, icone] of lignes) {
      if (valeur === null || valeur === undefined || valeur === '') continue;
      const case_ = creerElement('span', 'cadeau-icone');
      if (icone) case_.appendChild(icone);
      const val = creerElement('span', 'cadeau-valeur');
      if (typeof valeur === 'string' || typeof valeur === 'number') val.textContent = String(valeur);
      else val.append(...[valeur].flat());
      grille.append(creerElement('span', 'cadeau-cle', cle), case_, val);
    }
    return grille;
  }

  function blocStats(c) {
    const entree = entreeDe(c);
    const fiche = entree && typeof ficheEmbarquee === 'function' ? ficheEmbarquee(entree) : null;
    if (!fiche || !Array.isArray(fiche.stats) || fiche.stats.length < 6) return null;
    const b = bloc('', 'L’espèce — statistiques de base');
    fiche.stats.slice(0, 6).forEach((brute, i) => {
      const v = Number(brute) || 0;
      const ligneStat = creerElement('div', 'cadeau-stat');
      const barre = creerElement('span', 'cadeau-stat-barre');
      const remplie = creerElement('i');
      remplie.style.width = Math.min(100, (v / STAT_MAX) * 100) + '%';
      barre.appendChild(remplie);
      ligneStat.append(creerElement('span', 'cadeau-stat-nom', STATS_NOMS_LONGS[i]), barre,
        creerElement('span', 'cadeau-stat-valeur', String(v)));
      b.appendChild(ligneStat);
    });
    return b;
  }

  function puce(nomType) {
    const id = typeParNom(nomType);
    return id !== null && typeof puceType === 'function' ? puceType(id) : null;
  }

  function iconeBall(nom) {
    const slug = slugBall(nom);
    if (!slug) return null;
    const img = creerElement('img');
    img.alt = '';
    img.addEventListener('error', () => img.remove(), { once: true });
    img.src = `${HOTE_FICHIERS_BRUTS}/PokeAPI/sprites/master/sprites/items/${slug}.png`;
    return img;
  }

  function blocExemplaire(detail) {
    if (!detail) {
      const b = bloc('cadeau-bloc-absent', 'L’exemplaire distribué');
      b.appendChild(creerElement('p', 'cadeau-manque', 'Non relevé pour cette distribution — ' + CADEAU_A_RELEVER.join(', ')
        + '. Poképédia les documente évènement par évènement, mais le titre de sa section ne s’apparie pas toujours au libellé d’ici, et associer la mauvaise distribution serait pire que de n’en associer aucune.'));
      return b;
    }
    const b = bloc('cadeau-bloc-recu', 'L’exemplaire distribué');
    const types = (Array.isArray(detail.types) ? detail.types : []).map(puce).filter(Boolean);
    const ball = String(detail.ball ?? '').trim();
    const capacites = (Array.isArray(detail.capacites) ? detail.capacites : []).map((m) => {
      const carte = creerElement('span', m.even ? 'cadeau-capacite exclusive' : 'cadeau-capacite');
      carte.appendChild(creerElement('span', 'cadeau-capacite-nom', String(m.nom ?? '')));
      const p = puce(m.type);
      if (p) carte.appendChild(p);
      if (m.even) carte.title = 'Attaque exclusive à cette distribution';
      return carte;
    });
    const grilleCapacites = creerElement('span', 'cadeau-capacites');
    grilleCapacites.append(...capacites);
    b.appendChild(champs([
      ['Nom (US)', detail.nom_us],
      ['Type', types.length ? types : null],
      ['Genre', detail.genre],
      ['Niveau', detail.niveau],
      ['Talent', detail.talent],
      ['Nature', detail.nature],
      ['Ball', ball ? ball + ' Ball' : null, ball ? iconeBall(ball) : null],
      ['Objet tenu', detail.objet],
      ['Ruban', detail.ruban],
      ['Dresseur', detail.do],
      ['N° ID', detail.id],
      ['Surnom', detail.surnom],
      ['Capacités', capacites.length ? grilleCapacites : null],
    ]));
    return b;
  }

  function ouvrirCarte(c) {
    if (!overlay || !corps) return;
    if (eyebrow) eyebrow.textContent = c.evenement;
    if (titre) titre.textContent = c.nom;
    corps.classList.add('cadeau-carte-corps');
    const tete = creerElement('div', 'cadeau-tete');
    const sprite = creerElement('span', 'cadeau-tete-sprite');
    const img = image(c, '');
    if (img) sprite.appendChild(img);
    const dire = creerElement('div');
    if (c.espece) dire.appendChild(creerElement('div', 'cadeau-tete-no', 'N° ' + numero(c.espece)));
    if (CHROMA[c.chromatique]) dire.appendChild(creerElement('div', 'cadeau-tete-chroma', CHROMA[c.chromatique].long));
    tete.append(sprite, dire);
    const distribution = bloc('cadeau-bloc-quand', 'La distribution');
    distribution.appendChild(champs([
      ['Méthode', c.methode],
      ['Jeux', c.jeux.map(libelleJeu).join('  ·  ')],
      ['Région', c.regions],
      ['Période', c.periode],
      ['Génération', c.gen ? 'Génération ' + c.gen : ''],
    ]));
    corps.replaceChildren(...[tete, distribution, blocStats(c), blocExemplaire(c.detail)].filter(Boolean));
    fenetre.ouvrir();
  }

  // ---- branchement

  function chargerCadeaux() {
    if (!filtresRemplis) remplirFiltres();
    dessinerListe();
  }

  if (overlay) fenetre = fenetreModale(overlay, { boutonFermer: fermer });
  if (champ) champ.addEventListener('input', dessinerListe);
  for (const menu of [menuGen, menuJeu, menuRarete]) if (menu) menu.addEventListener('change', dessinerListe);

  Object.assign(window, { cadeauLu, chargerCadeaux, typeParNom });
})();
