// The glossary: twenty words of the collector's jargon, defined in the
// program. One list, two doors: the account menu opens all of it, a "?" chip
// beside a control opens it on the one term that control is about.
// Offre : ouvrirLexique, fermerLexique, dessinerLexique, montrerTerme, brancherPastilles, blocLexique,
//   LEXIQUE, lexiquePar, lexiqueCible
// Utilise : creerElement, fenetreModale (noyau)

// The key of the term the list is reduced to, or null.
let lexiqueCible = null;

// Written here and inserted as markup (bold and line breaks); nothing comes
// from input. Search runs on heading, gloss and definition only, so the
// words of the definitions decide what a search finds.
const LEXIQUE = [
  {
    groupe: 'Ta collection',
    cle: 'mode-aventure',
    terme: 'Ce que compte une aventure',
    court: 'Pokédex, Pokémon vus, ou Living Dex',
    texte: "Le mode se choisit à la création d'une aventure. Il ne change rien à ce qui est enregistré (la même liste de noms, dans les trois cas), mais il change ce que veut dire une <b>coche</b>.",
    points: [
      '<b>Pokédex</b> : tu coches chaque Pokémon attrapé au moins une fois. Le faire évoluer enregistre aussi chaque stade de son évolution.',
      "<b>Pokémon vus</b> : il suffit de l'avoir croisé, même sans l'attraper.",
      '<b>Living Dex</b> : tu les possèdes tous en même temps, un Pokémon par case, aucun relâché pour faire évoluer le suivant.',
    ],
    voir: ['niveau-formes', 'home'],
  },
  {
    groupe: 'Ta collection',
    cle: 'niveau-formes',
    terme: 'Niveau de formes',
    court: "Jusqu'où l'on compte les formes d'une même espèce",
    texte: "Combien de cases compte ton Pokédex. Il y a <b>quatre niveaux emboîtés</b> : chacun reprend le précédent et en ajoute.<br>Le niveau se règle <b>par aventure</b>, pas par ordinateur : il te suit d'une machine à l'autre.",
    points: [
      '<b>Niveau 1</b> : une forme par espèce, 1 025 entrées.',
      '<b>Niveau 2</b> : avec les formes régionales (Alola, Galar, Hisui, Paldea), 1 082 entrées.',
      '<b>Niveau 3</b> : avec les formes alternatives (les noyaux de Météno, les lettres de Zarbi, les motifs de Prismillon), 1 281 entrées. C’est le niveau par défaut.',
      '<b>Niveau 4</b> : avec le mâle et la femelle quand la femelle a une autre allure, 1 383 entrées.',
    ],
    voir: ['forme-regionale', 'home'],
  },
  {
    groupe: 'Ta collection',
    cle: 'home',
    terme: 'Le périmètre Pokémon HOME',
    court: 'Ce qui se range dans une boîte',
    texte: "La collection HOME ne montre que ce qui tient dans une boîte. Les formes de combat n'y entrent pas : <b>206 entrées</b> mises de côté sur les <b>1 351</b> de la réserve.",
    points: [
      'Les Pokédex des jeux, eux, les montrent toujours : Légendes Z-A affiche ses Méga-Évolutions.',
    ],
    voir: ['forme-combat', 'pokedex-regional'],
  },
  {
    groupe: 'Ta collection',
    cle: 'pokedex-regional',
    terme: 'Pokédex régional et Pokédex national',
    court: 'Ceux du jeu, et celui de tous les jeux',
    texte: "Le <b>Pokédex régional</b> est celui du jeu ouvert (151 pour Kanto dans Rouge, 744 pour Paldea dans Écarlate), avec les numéros de la console ; la grille se trie dans cet ordre.<br>Le <b>Pokédex national</b> numérote toutes les espèces d'une seule traite : c'est celui de la collection HOME.",
    voir: ['home'],
  },
  {
    groupe: 'Les formes',
    cle: 'forme-regionale',
    terme: 'Forme régionale',
    court: 'Le même Pokémon, un autre climat',
    texte: "Une espèce qui a pris une autre allure dans une région, souvent avec un autre type. Elle garde son numéro national, et compte comme une <b>entrée à part</b> à partir du niveau de formes 2.",
    points: [
      "La reproduction, elle, appartient à l'espèce : la forme régionale n'a pas de groupe d'œufs à elle.",
    ],
    voir: ['niveau-formes', 'groupe-oeuf'],
  },
  {
    groupe: 'Les formes',
    cle: 'forme-combat',
    terme: 'Forme de combat',
    court: 'Un état, pas un Pokémon',
    texte: "Méga-Évolutions, Primo-Résurgences, Gigamax, Totem, Éthernamax, Mode Transe, Palarticho Héros, Terapagos Terastal : des <b>états qui durent le temps d'un combat</b>. Ils figurent dans le Pokédex des jeux qui les connaissent, jamais dans une boîte.",
    voir: ['home'],
  },
  {
    groupe: 'La chasse',
    cle: 'chromatique',
    terme: 'Pokémon chromatique (« shiny »)',
    court: 'La variante de couleur, une sur quelques milliers',
    texte: "Un spécimen d'une autre couleur, sans aucun effet en combat. Ici, il se suit comme une <b>seconde collection</b> : chaque entrée a une case normale et une case chromatique, indépendantes l'une de l'autre.",
    points: [
      '<b>Taux de base</b> : 1 sur 8 192 jusqu’à la cinquième génération, puis 1 sur 4 096.',
    ],
    voir: ['shiny-lock', 'taux-chasse', 'masuda'],
  },
  {
    groupe: 'La chasse',
    cle: 'shiny-lock',
    terme: 'Shiny-lock',
    court: "Aucun chromatique légitime n'existe",
    texte: "Certains Pokémon (des cadeaux de l'histoire, les légendaires de certains jeux) ne peuvent <b>jamais</b> être chromatiques. Les chasser est perdu d'avance.",
    points: [
      "L'écran Shiny-lock, depuis la page Chasse, les recense jeu par jeu et rencontre par rencontre.",
    ],
    voir: ['chromatique'],
  },
  {
    groupe: 'La chasse',
    cle: 'taux-chasse',
    terme: 'Taux et probabilité cumulée',
    court: "Où tu en es, pas ce que dit la boîte",
    texte: "Le <b>taux</b> est la chance d'une seule rencontre. La <b>probabilité cumulée</b> est la chance d'en avoir eu au moins un après N rencontres.",
    points: [
      'À 1 sur 4 096, elle vaut <b>63 %</b> après 4 096 rencontres, pas 100 % : chaque rencontre est indépendante des précédentes, la malchance ne s’accumule pas en ta faveur.',
    ],
    voir: ['chromatique', 'masuda', 'charme-chroma'],
  },
  {
    groupe: 'La chasse',
    cle: 'masuda',
    terme: 'Méthode Masuda',
    court: 'Deux parents de langues différentes',
    texte: "Faire se reproduire deux Pokémon venus de jeux de langues différentes donne <b>six tirages au lieu d'un</b>, depuis la cinquième génération.",
    points: [
      'Seulement pour les œufs, jamais pour les rencontres sauvages.',
    ],
    voir: ['charme-chroma', 'taux-chasse', 'groupe-oeuf'],
  },
  {
    groupe: 'La chasse',
    cle: 'charme-chroma',
    terme: 'Charme Chroma',
    court: "L'objet qui triple les tirages",
    texte: "Un objet rare que l'on gagne en complétant le Pokédex. Il ajoute <b>deux tirages</b> à chaque rencontre (trois au lieu d'un) et se cumule avec la méthode Masuda.",
    voir: ['masuda', 'taux-chasse'],
  },
  {
    groupe: 'Le combat',
    cle: 'ev',
    terme: "Points d'effort (EV)",
    court: "Ce qu'un Pokémon gagne en battant les autres",
    texte: "Chaque adversaire vaincu rapporte de 1 à 3 points dans une statistique. Au plus <b>252 par statistique</b>, et <b>510 en tout</b>.",
    points: [
      'Quatre points d’effort font un point de statistique au niveau 100.',
      'L’écran <b>Stratégie › Entraînement EV</b> répond à la question inverse : quels adversaires battre pour la statistique que tu veux.',
    ],
    voir: ['iv', 'nature'],
  },
  {
    groupe: 'Le combat',
    cle: 'iv',
    terme: 'IV (valeurs individuelles)',
    court: 'Le tirage de naissance, de 0 à 31',
    texte: "Six valeurs tirées à la rencontre ou à l'éclosion, une par statistique, de 0 à 31, qui ne changent <b>jamais</b>. Au niveau 100, un 31 vaut 31 points de statistique de plus qu'un 0.",
    voir: ['ev', 'nature'],
  },
  {
    groupe: 'Le combat',
    cle: 'nature',
    terme: 'Nature',
    court: '+10 % ici, −10 % là',
    texte: "Vingt-cinq natures : <b>vingt</b> augmentent une statistique de 10 % et en baissent une autre d'autant, <b>cinq</b> sont neutres. Les PV ne sont jamais touchés.",
    voir: ['ev', 'iv'],
  },
  {
    groupe: 'Le combat',
    cle: 'stab',
    terme: 'STAB',
    court: 'Bonus de même type',
    texte: '<b>Same Type Attack Bonus</b> : une attaque du même type que le Pokémon qui la lance frappe <b>50 % plus fort</b>.',
    voir: ['palier'],
  },
  {
    groupe: 'Le combat',
    cle: 'palier',
    terme: 'Palier de statistique',
    court: "De −6 à +6, et ce n'est pas ×0,5",
    texte: "Les paliers appliquent une fraction : <b>(2 + n)/2</b> en hausse, <b>2/(2 − n)</b> en baisse. Un palier de −1 vaut donc ×2/3, pas ×0,5.",
    points: [
      "Un coup critique ignore les paliers qui avantageraient le défenseur : les baisses de l'attaquant et les hausses du défenseur.",
    ],
    voir: ['stab'],
  },
  {
    groupe: 'Le combat',
    cle: 'groupe-oeuf',
    terme: "Groupe d'œufs",
    court: 'Qui peut pondre avec qui',
    texte: "Chaque espèce appartient à un ou deux groupes d'œufs. La reproduction demande un <b>groupe commun</b>, et un mâle avec une femelle.<br>Le groupe « Inconnu » ne se reproduit jamais ; « Métamorph » se reproduit avec tous les autres.",
    points: [
      'Deux femelles ne se reproduisent jamais ensemble, groupe commun ou pas.',
    ],
    voir: ['masuda', 'forme-regionale'],
  },
  {
    groupe: 'Trouver un Pokémon',
    cle: 'taux-rencontre',
    terme: 'Taux de rencontre',
    court: "La part des rencontres d'une zone",
    texte: "Sur une route donnée, chaque espèce prend un pourcentage des rencontres : <b>5 %</b> veut dire une rencontre sur vingt dans cette zone, avec cette méthode.",
    points: [
      'Le relevé donne aussi l’heure, la météo et la saison quand le jeu en tient compte.',
    ],
    voir: ['chromatique'],
  },
  {
    groupe: 'Trouver un Pokémon',
    cle: 'cadeau-mystere',
    terme: 'Cadeau Mystère',
    court: 'Les distributions officielles',
    texte: "Un Pokémon qu'on ne rencontre nulle part et qui n'arrive que par une <b>distribution</b> : un code, une boutique, un évènement.",
    points: [
      "Une distribution passée ne revient pas : il ne reste que l'échange.",
    ],
    voir: ['transfert'],
  },
  {
    groupe: 'Trouver un Pokémon',
    cle: 'transfert',
    terme: 'Transfert',
    court: "Comment un Pokémon remonte jusqu'à aujourd'hui",
    texte: "Un Pokémon ne fait qu'avancer, et seulement par certains chemins. La page <b>Outils → Transferts</b> donne la route de chaque jeu vers Pokémon HOME, et dit lesquelles s'arrêtent.",
    points: [
      "Certains chemins sont <b>à sens unique</b> : ce qui monte vers HOME depuis Let's Go, Légendes Arceus ou Pokémon GO n'en redescend jamais.",
      "Les seize jeux 3DS passent tous par la <b>Banque Pokémon</b>, qui ferme : ensuite, ce qui y dort ne pourra plus jamais remonter.",
    ],
    voir: ['home', 'cadeau-mystere'],
  },
];

const lexiquePar = Object.fromEntries(LEXIQUE.map((t) => [t.cle, t]));

(() => {
  'use strict';
  const overlay = document.getElementById('lexiqueOverlay');
  const liste = document.getElementById('lexiqueListe');
  const fermer = document.getElementById('lexiqueFermer');
  const bouton = document.getElementById('lexiqueBtn');
  const champ = document.getElementById('lexiqueQ');

  const estUnTerme = (cle) => typeof cle === 'string' && Object.hasOwn(lexiquePar, cle);

  const element = creerElement;

  function blocLexique(terme) {
    const bloc = element('div', 'lex-terme');
    bloc.id = `lex-${terme.cle}`;
    bloc.dataset.cle = terme.cle;
    const tete = element('div', 'lex-tete');
    tete.append(element('h3', '', terme.terme), element('span', 'lex-court', terme.court));
    const texte = element('p', 'lex-texte');
    texte.innerHTML = terme.texte;
    bloc.append(tete, texte);
    if (Array.isArray(terme.points) && terme.points.length > 0) {
      const points = element('ul', 'lex-points');
      for (const point of terme.points) {
        const item = element('li');
        item.innerHTML = point;
        points.append(item);
      }
      bloc.append(points);
    }
    const liens = (terme.voir ?? []).filter(estUnTerme).map((cle) => {
      const lien = element('button', 'lex-lien', lexiquePar[cle].terme);
      lien.type = 'button';
      lien.addEventListener('click', () => montrerTerme(cle));
      return lien;
    });
    if (liens.length > 0) {
      const voir = element('div', 'lex-voir');
      voir.append(...liens);
      bloc.append(voir);
    }
    return bloc;
  }

  // Heading, gloss and definition as written, markup included: the points,
  // the group and the links are not searched.
  const texteCherche = (terme) => `${terme.terme} ${terme.court} ${terme.texte}`.toLowerCase();

  function dessinerLexique(recherche, cle) {
    if (!liste) return;
    liste.replaceChildren();
    const q = String(recherche ?? '').trim().toLowerCase();
    const reduit = cle !== undefined && cle !== null;
    let groupe = null;
    let montres = 0;
    for (const terme of LEXIQUE) {
      if (reduit && terme.cle !== cle) continue;
      if (q !== '' && !texteCherche(terme).includes(q)) continue;
      if (terme.groupe !== groupe) {
        groupe = terme.groupe;
        liste.append(element('div', 'lex-groupe', groupe));
      }
      liste.append(blocLexique(terme));
      montres += 1;
    }
    if (montres === 0) {
      liste.append(element('div', 'state-msg', 'Aucun terme ne correspond.'));
      return;
    }
    if (reduit) {
      // The reduced view is never a dead end.
      const tout = element('button', 'lex-tout', `Voir tout le lexique  (${LEXIQUE.length} termes)`);
      tout.type = 'button';
      tout.addEventListener('click', () => {
        lexiqueCible = null;
        dessinerLexique('');
        if (champ) champ.focus();
      });
      liste.append(tout);
    }
  }

  // Following a link is a change of page, not a scroll.
  function montrerTerme(cle) {
    if (!estUnTerme(cle)) return;
    lexiqueCible = cle;
    if (champ) champ.value = '';
    dessinerLexique('', cle);
    if (liste) liste.scrollTop = 0;
  }

  const fenetre = fenetreModale(overlay, { boutonFermer: fermer, focus: () => champ ?? fermer });

  function ouvrirLexique(cle) {
    if (!overlay) return;
    if (champ) champ.value = '';
    lexiqueCible = estUnTerme(cle) ? cle : null;
    dessinerLexique('', lexiqueCible);
    fenetre.ouvrir();
  }

  function fermerLexique() {
    fenetre.fermer();
  }

  function brancherPastilles(racine) {
    const base = racine ?? document;
    for (const controle of base.querySelectorAll('[data-lexique]')) {
      if (controle.dataset.lexiquePosee) continue;
      const cle = controle.dataset.lexique;
      if (!estUnTerme(cle)) continue;
      controle.dataset.lexiquePosee = '1';
      const terme = lexiquePar[cle];
      const pastille = element('button', 'lex-pastille', '?');
      pastille.type = 'button';
      pastille.title = `${terme.terme} — ${terme.court}`;
      pastille.setAttribute('aria-label', `Qu'est-ce que « ${terme.terme}» ?`);
      // The chip may sit inside a label or a menu: its click is its own.
      pastille.addEventListener('click', (e) => {
        e.preventDefault();
        e.stopPropagation();
        ouvrirLexique(cle);
      });
      // After the control, never inside it: a select cannot hold children,
      // and a styled select's frame must stay whole.
      const parent = controle.parentElement;
      const apres = parent && parent.classList.contains('select-wrap') ? parent : controle;
      apres.after(pastille);
    }
  }

  function brancher() {
    brancherPastilles(document);
    if (bouton) bouton.addEventListener('click', () => ouvrirLexique(null));
    if (champ) {
      // Typing means looking for something else: the reduction goes.
      champ.addEventListener('input', () => {
        lexiqueCible = null;
        dessinerLexique(champ.value);
      });
    }
  }

  Object.assign(window, {
    ouvrirLexique, fermerLexique, dessinerLexique, montrerTerme, brancherPastilles, blocLexique,
  });
  // Chips are placed once the styled menus have framed their selects.
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', brancher);
  else brancher();
})();
