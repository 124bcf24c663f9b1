// What changed from one version to the next, written for whoever plays. The
// list opens only from the account menu; a dot on that entry says that
// versions newer than the last one read exist. A new installation starts at
// its own version: nobody is greeted with everything that came before.
// Offre : comparerVersions, nouveautesVues, marquerNouveautesVues, nouveautesNonLues, majPastilleNouveautes,
//   dateNouveaute, texteAvecGras, blocVersion, ouvrirNouveautes, fermerNouveautes, NOUVEAUTES,
//   NOUVEAUTES_MOIS, NOUVEAUTES_VUES_KEY
// Utilise : creerElement, enGras, fenetreModale, preferenceLue, preferenceEcrite, nouveautesBtn,
//   nouveautesOverlay, nouveautesListe, nouveautesFermer (noyau)

const NOUVEAUTES_VUES_KEY = 'curioledger-nouveautes-vues';
const NOUVEAUTES_MOIS = [
  'janvier', 'février', 'mars', 'avril', 'mai', 'juin', 'juillet', 'août', 'septembre', 'octobre', 'novembre',
  'décembre',
];

// Newest first; the first entry is the version of the application itself,
// since the seen mark is always taken from it. A pair of ** encloses bold.
const NOUVEAUTES = [
  {
    version: '0.47.0',
    date: '2026-09-27',
    titre: 'PixelmonWorld : le Pokédex de Vavid 2.0',
    points: [
      '**🗺️ Le Pokédex de PixelmonWorld suit la carte Vavid 2.0.** Les lieux d’apparition, les biomes et les heures ont été relevés à nouveau sur la nouvelle carte du serveur.',
      '**Les Pokémon arrivés avec la mise à jour du serveur ont leur carte.** Ils se filtrent comme les autres, par biome, par type ou par ce qui te manque.',
      'Les lieux qui n’existent plus sur la nouvelle carte ont quitté les fiches : tu ne pars plus chercher un Pokémon là où il ne vient plus.',
    ],
  },
  {
    version: '0.46.0',
    date: '2026-09-26',
    titre: 'Minecraft : /hd ouvre HatcheryDen depuis le chat',
    points: [
      '**⛏️ Tape /hd pokemon suivi d’un nom dans le chat de Minecraft** : HatcheryDen passe au premier plan et ouvre la fiche de ce Pokémon.',
      '**La commande devine le nom.** Une faute de frappe, un nom anglais ou un nom sans accents suffisent, et la touche Tab propose la suite.',
      '**Le mod s’installe depuis les Paramètres.** HatcheryDen trouve tes instances Prism Launcher et PolyMC et y dépose le mod en un clic.',
      '**Le lien reste chez toi.** Le jeu ne parle qu’à l’application ouverte sur ton ordinateur, avec une clé qui change à chaque lancement.',
      'Si HatcheryDen n’est pas ouvert, le chat te le dit en français au lieu de ne rien faire.',
    ],
  },
  {
    version: '0.45.0',
    date: '2026-09-26',
    titre: 'PixelmonWorld : ton Pokédex, et des filtres qui se cumulent',
    points: [
      '**📒 Ton Pokédex de PixelmonWorld.** Les Pokémon du serveur se cochent comme ceux d’un jeu, dans une collection à part.',
      '**Les filtres se cumulent.** Biome, type, rareté et heure se combinent : « eau, la nuit, dans les océans » donne exactement ce que tu attends.',
      '**Les filtres actifs s’affichent en puces** au-dessus de la liste ; une croix en retire un sans toucher aux autres.',
      '**Ce qui te manque d’abord.** Un interrupteur cache les Pokémon déjà cochés.',
      '**Le compteur dit où tu en es** sur le serveur, en nombre et en pourcentage.',
      'La recherche par nom accepte le français et l’anglais, avec ou sans accents.',
      'L’accès au Pokédex du serveur se donne par pseudo : les joueurs qui n’y ont pas accès ne voient pas l’onglet.',
    ],
  },
  {
    version: '0.44.1',
    date: '2026-09-16',
    titre: 'PixelmonWorld : les Pokémon qui manquaient, et des étoiles plus sobres',
    points: [
      '**Les Pokémon qui manquaient au Pokédex du serveur sont revenus**, notamment des formes régionales que la liste avait oubliées.',
      '**Les étoiles de rareté sont plus sobres** : une seule couleur, et le chiffre lisible à côté.',
      'La liste ne saute plus tout en haut quand tu changes un filtre.',
    ],
  },
  {
    version: '0.44.0',
    date: '2026-09-16',
    titre: 'Le Pokédex de PixelmonWorld',
    points: [
      '**🖥️ Un onglet Serveurs pour PixelmonWorld** : ses Pokémon, où ils apparaissent, à quelle heure et avec quelle rareté.',
      '**Chaque carte dit où aller** : biome, moment de la journée et conditions d’apparition.',
      '**📍 Une page des lieux du serveur** regroupe ce qu’on trouve dans chaque biome.',
      '**Les responsables du serveur gèrent qui y a accès** depuis une page à eux.',
      'L’onglet ne s’affiche que pour les joueurs qui y ont accès.',
    ],
  },
  {
    version: '0.43.0',
    date: '2026-09-11',
    titre: 'Sur téléphone, les croix de fermeture se visent au doigt',
    points: [
      '**📱 Les croix de fermeture sont plus grandes sur un petit écran** : elles se visent au doigt sans toucher ce qui est derrière.',
    ],
  },
  {
    version: '0.42.9',
    date: '2026-09-09',
    titre: 'Le bouton de la reproduction se dit autrement',
    points: [
      '**Le bouton de la fiche dit maintenant ce qu’il fait** : il ouvre la reproduction de ce Pokémon, au lieu de porter un mot que personne ne comprenait.',
    ],
  },
  {
    version: '0.42.8',
    date: '2026-09-09',
    titre: 'La reproduction nomme des Pokémon, et le Pokédex montre son total',
    points: [
      '**🥚 La reproduction nomme des partenaires.** Au lieu d’un simple groupe d’œufs, elle te propose des Pokémon précis.',
      '**Le Pokédex montre son total** à côté du titre : tu sais combien d’entrées compte le jeu ouvert.',
      'Métamorph est proposé en dernier recours, quand aucun autre partenaire ne convient.',
    ],
  },
  {
    version: '0.42.7',
    date: '2026-09-08',
    titre: 'Les boutons ouvrent l’outil déjà garni',
    points: [
      '**Les boutons de la fiche ouvrent l’outil déjà garni** : la reproduction, les transferts ou « Comment l’avoir » arrivent avec le Pokémon choisi, sans rien retaper.',
    ],
  },
  {
    version: '0.42.6',
    date: '2026-09-08',
    titre: 'La reproduction dit « femelle », et ce n’est pas un détail',
    points: [
      '**La reproduction dit quel parent doit être la femelle.** C’est elle qui donne l’espèce de l’œuf : se tromper de sens, c’est obtenir un autre Pokémon.',
      'Les Pokémon qui n’ont qu’un sexe, ou aucun, sont signalés avant que tu les choisisses.',
    ],
  },
  {
    version: '0.42.5',
    date: '2026-09-08',
    titre: 'Comment l’avoir : tu tapes un nom, tu lis la réponse',
    points: [
      '**🔎 Une page « Comment l’avoir ».** Tu tapes un nom, elle répond jeu par jeu : capture, évolution, œuf, échange ou distribution.',
      '**La réponse commence par ce qui t’est accessible**, selon le jeu de ton aventure.',
      'Les noms se tapent en français ou en anglais, et la page propose des noms dès les premières lettres.',
    ],
  },
  {
    version: '0.42.4',
    date: '2026-09-08',
    titre: 'Les biomes des mods, un panneau « Trier », et le téléphone en paysage',
    points: [
      '**Les biomes des mods ont leur nom** dans la page des lieux, au lieu de leur identifiant technique.',
      '**Un panneau « Trier »** regroupe les façons d’ordonner les lieux : par nom, par nombre de Pokémon, ou par ce qui te manque.',
      '**Le téléphone tenu en paysage** garde l’en-tête compact et laisse la place à la liste.',
      'Les lieux qui n’ont aucun Pokémon à montrer ne s’affichent plus.',
    ],
  },
  {
    version: '0.42.3',
    date: '2026-09-07',
    titre: 'Le clic ailleurs referme les menus, et le Pokédex tient sur un téléphone',
    points: [
      '**Un clic ailleurs referme les menus ouverts**, comme partout ailleurs sur ton ordinateur.',
      '**Le Pokédex tient sur un téléphone** : la barre des filtres passe sur plusieurs lignes au lieu de déborder.',
      '**Les onglets défilent de côté** quand ils ne tiennent plus sur une ligne.',
      'Un menu ouvert près du bas de l’écran reste entièrement visible.',
    ],
  },
  {
    version: '0.42.2',
    date: '2026-09-06',
    titre: 'CurioLedger devient HatcheryDen, et la connexion du site aboutit',
    points: [
      '**🐣 CurioLedger s’appelle désormais HatcheryDen.** Même application, même compte : ta collection, tes aventures et tes réglages sont restés où ils étaient.',
      '**La connexion par le site aboutit** : après l’autorisation dans ton navigateur, l’application reprend la main toute seule.',
      '**Ta session tient d’un lancement à l’autre**, tu n’as plus à te reconnecter chaque matin.',
      '**Un seul HatcheryDen à la fois** : le rouvrir ramène au premier plan la fenêtre déjà ouverte.',
      'Le nouveau nom apparaît dans la barre de titre, le menu et la présence Discord.',
    ],
  },
  {
    version: '0.42.1',
    date: '2026-09-04',
    titre: 'Le bouton qui propose un échange fonctionne',
    points: [
      '**Le bouton qui propose un échange fonctionne** : il ouvre la proposition avec ce dresseur déjà choisi.',
      'Une proposition refusée par le serveur te dit pourquoi, au lieu de disparaître sans un mot.',
    ],
  },
  {
    version: '0.42.0',
    date: '2026-09-04',
    titre: 'Ta carte de dresseur se voit enfin chez les autres',
    points: [
      '**🪪 Ta carte de dresseur se voit chez les autres** : ceux qui te cherchent voient tes Pokémon préférés, ton jeu du moment et ta phrase.',
      '**Tu choisis ce qu’elle montre**, champ par champ, depuis ton profil.',
      '**La carte s’affiche dans la recherche de dresseurs** et en tête de ta page.',
      '**Les scores se lisent d’un coup d’œil** : Pokémon attrapés et chromatiques, sur la carte même.',
      '**Une carte vide ne se montre pas** : ceux qui n’en veulent pas restent discrets.',
      'Une copie de ta carte reste sur ton appareil : elle s’affiche même hors ligne.',
    ],
  },
  {
    version: '0.41.0',
    date: '2026-09-03',
    titre: 'Les lieux te disent comment y attraper ce qui te manque',
    points: [
      '**📍 Chaque lieu dit comment y attraper ce qui te manque** : herbes, surf, pêche, avec le taux de rencontre de chaque méthode.',
      '**Les Pokémon que tu as déjà s’effacent** pour laisser voir les autres.',
      '**L’heure, la météo et la saison** sont précisées quand le jeu en tient compte.',
      'Un clic sur un Pokémon ouvre sa fiche, sans perdre ta place dans la liste.',
    ],
  },
  {
    version: '0.40.0',
    date: '2026-09-03',
    titre: 'Où est passé le menu des images',
    points: [
      '**Le menu des images est revenu dans la fiche**, sous le portrait : rendu HOME, sprite d’époque ou image animée.',
      'Ton choix est gardé pour les fiches suivantes.',
    ],
  },
  {
    version: '0.39.0',
    date: '2026-09-02',
    titre: 'Passe la souris sur un Pokémon, il s’anime',
    points: [
      '**✨ Passe la souris sur un Pokémon de la grille, il s’anime.** Il reprend la pose quand tu t’en vas.',
      '**Les animations ne se chargent qu’au survol** : la grille reste aussi rapide qu’avant.',
      '**Dans la vue shiny, c’est l’animation chromatique** qui se joue.',
      '**Si ton système demande moins de mouvement**, rien ne bouge.',
      'Les Pokémon sans animation gardent simplement leur image.',
    ],
  },
  {
    version: '0.37.0',
    date: '2026-09-02',
    titre: 'L’application ne se fige plus au premier Pokémon ouvert',
    points: [
      '**La première fiche ouverte ne fige plus l’application.** Les grandes tables de données se préparent pendant que tu ne fais rien.',
      '**Les fiches suivantes s’ouvrent aussitôt.**',
      '**Les données lourdes ne viennent que si tu en as besoin** : attaques, lieux et descriptions arrivent avec la première fiche qui les montre.',
      'Le démarrage y gagne autant.',
    ],
  },
  {
    version: '0.36.4',
    date: '2026-09-01',
    titre: 'La connexion ne paraît plus figée, et la fiche de capture s’ouvre en grand',
    points: [
      '**La connexion montre qu’elle attend ton navigateur**, au lieu d’un bouton qui semblait mort.',
      '**La fiche de capture s’ouvre en grand**, au-dessus de la fiche du Pokémon et non plus derrière.',
      'Tu peux relancer une connexion restée en plan sans redémarrer l’application.',
    ],
  },
  {
    version: '0.36.3',
    date: '2026-09-01',
    titre: 'La fiche se range, et la rareté cesse de dire n’importe quoi',
    points: [
      '**La fiche se range en blocs** que tu peux replier.',
      '**La rareté parmi les dresseurs compte juste** : elle ne compte plus deux fois les aventures d’un même joueur.',
      '**Un Pokémon que personne n’a encore** le dit franchement, au lieu d’afficher 0 %.',
      'Le bouton de fermeture de la fiche reste visible quand tu descends.',
    ],
  },
  {
    version: '0.36.2',
    date: '2026-09-01',
    titre: 'Ce que les autres en ont, et ce que tu peux en faire',
    points: [
      '**La fiche dit combien de dresseurs ont ce Pokémon**, et ce que tu peux faire ensuite : l’ajouter à ce que tu cherches, ou écrire à qui l’a.',
    ],
  },
  {
    version: '0.36.1',
    date: '2026-09-01',
    titre: 'Deux pages ne se superposent plus, et la fiche se resserre',
    points: [
      '**Deux pages ne se superposent plus** quand tu changes d’onglet très vite.',
      '**La fiche se resserre** : moins de vide entre les blocs, plus d’informations à l’écran.',
      'Les noms très longs passent à la ligne au lieu de déborder de la carte.',
    ],
  },
  {
    version: '0.36.0',
    date: '2026-09-01',
    titre: 'Des images dans les messages, une galerie, et des icônes dessinées',
    points: [
      '**🖼️ Tu peux joindre une image à un message**, depuis ton ordinateur ou parmi les photos de tes chasses.',
      '**✨ « Ma galerie » rassemble tes chromatiques**, ceux de tes chasses terminées, avec leur photo quand il y en a une.',
      '**Des icônes dessinées** remplacent les emojis des boutons : mêmes gestes, plus lisibles, aux couleurs du thème.',
      '**Les photos sont préparées avant l’envoi** : réduites à une taille raisonnable, et débarrassées de ce qu’un téléphone y glisse, comme ta position.',
      '**Une photo se retire** depuis sa chasse, quand tu veux.',
      'Les images des messages se chargent quand tu arrives dessus, pas avant.',
      'La cloche te dit s’il y a du neuf sans avoir à l’ouvrir.',
    ],
  },
  {
    version: '0.35.0',
    date: '2026-08-31',
    titre: 'Demander, offrir, et le site qui rejoint ton compte',
    points: [
      '**🤝 Un échange se demande ou s’offre** : un Pokémon contre un autre, un cadeau sans contrepartie, ou une simple demande.',
      '**L’autre dresseur accepte ou refuse**, et tu peux retirer ta proposition tant qu’il n’a pas répondu.',
      '**Un échange fait en jeu se coche à la main** : personne d’autre ne peut le voir arriver.',
      '**Le site rejoint ton compte** : la même connexion Discord y retrouve tes aventures.',
      '**Les messages qui parlent d’un échange** rejoignent la conversation avec ce dresseur.',
      'Les échanges se suivent sur la page de tes amis.',
    ],
  },
  {
    version: '0.34.0',
    date: '2026-08-31',
    titre: 'Les messages ont leur page',
    points: [
      '**💬 Les messages ont leur page** : la liste des conversations d’un côté, la conversation ouverte de l’autre.',
      '**Les nouveaux messages arrivent d’eux-mêmes** tant que la page est ouverte.',
      '**Une pastille dans le menu** compte les messages que tu n’as pas lus.',
      '**Tu retrouves une conversation** en cherchant le pseudo.',
      'Sur une fenêtre étroite, la liste et la conversation s’affichent l’une après l’autre.',
      'La page ne demande plus rien au serveur dès que tu la quittes.',
    ],
  },
  {
    version: '0.33.0',
    date: '2026-08-30',
    titre: 'Une personne, une conversation',
    points: [
      '**Une personne, une conversation** : tous tes messages avec un dresseur se suivent au même endroit.',
      '**Les plus anciens d’abord, les derniers en bas**, comme dans toutes les messageries.',
      '**Un Pokémon glissé dans un message** s’affiche sous son nom, dans ta langue, et ouvre sa fiche.',
      '**Un message tient en 1 000 caractères** ; le compteur te prévient avant.',
      '**Les dates se lisent simplement** : « aujourd’hui », « hier », puis la date.',
      '**Tu commences une conversation** depuis la page d’un dresseur.',
      'Un message qui n’a pas pu partir reste dans le champ, pour que tu le renvoies.',
      'Les conversations sont triées par dernier message.',
    ],
  },
  {
    version: '0.32.0',
    date: '2026-08-30',
    titre: 'Écrire à quelqu’un, offrir un Pokémon, calculer ses chances',
    points: [
      '**✉️ Tu peux écrire à un dresseur** depuis sa page ou depuis la recherche.',
      '**🎁 Offrir un Pokémon** : l’autre reçoit la proposition et l’accepte s’il le veut.',
      '**🎲 Un calculateur de chances** : jeu, méthode, bonus, et il te donne ta probabilité après le nombre de rencontres que tu veux.',
      '**Il dit aussi combien de rencontres il faut** pour une chance sur deux, ou neuf sur dix.',
      '**La méthode Masuda et le Charme Chroma** sont comptés selon le jeu choisi.',
      '**Les nombres s’écrivent à la française** : une virgule avant les décimales.',
      '**Le compteur de chasse fait le même calcul**, pour que les deux disent la même chose.',
      'Les méthodes proposées sont celles qui existent dans le jeu choisi, pas les autres.',
      'Les messages reçus arrivent dans la cloche quand tu n’es pas sur leur page.',
    ],
  },
  {
    version: '0.31.0',
    date: '2026-08-30',
    titre: 'La fiche d’un Pokémon remarche',
    points: [
      '**La fiche d’un Pokémon s’ouvre de nouveau** pour toutes les formes ; la version précédente restait blanche pour certaines.',
      '**Les statistiques, les talents et les faiblesses** sont revenus à leur place.',
      '**Les formes sans image propre** prennent celle de leur espèce au lieu d’un cadre vide.',
      'Une fiche qui ne peut pas charger ses données le dit, au lieu de rester vide.',
    ],
  },
  {
    version: '0.30.0',
    date: '2026-08-30',
    titre: 'Cinq cent cinquante-deux distributions',
    points: [
      '**🎁 Cinq cent cinquante-deux distributions** de Cadeau Mystère, des évènements de 1996 aux codes d’aujourd’hui.',
      '**Chacune dit son jeu, sa date, sa région et comment on la recevait.** Beaucoup ne sont jamais venues en Europe : la région est écrite sur chaque carte.',
      '**Trois filtres** pour t’y retrouver.',
      'La fiche d’un Pokémon dit s’il a été distribué, et où regarder.',
    ],
  },
  {
    version: '0.29.0',
    date: '2026-08-29',
    titre: 'Quinze filtres que tu ne pouvais pas trouver',
    points: [
      '**Quinze filtres étaient cachés dans la recherche**, connus de ceux seulement qui savaient les taper. Ils ont maintenant leurs jetons, prêts à cliquer.',
      '**Les jetons se combinent** et s’affichent au-dessus de la grille.',
      'Une croix sur un jeton le retire.',
    ],
  },
  {
    version: '0.28.0',
    date: '2026-08-29',
    titre: 'Les cadeaux mystères qui pouvaient briller',
    points: [
      '**✨ Les distributions chromatiques sont marquées** d’une étoile.',
      '**Un filtre les isole**, pour les collectionneurs de chromatiques.',
      'Une distribution de Pokémon chromatique compte pour la case chromatique, pas pour l’autre.',
    ],
  },
  {
    version: '0.27.0',
    date: '2026-08-29',
    titre: 'Trois Pokémon qu’on t’avait dit impossibles',
    points: [
      '**Trois Pokémon étaient marqués « impossibles » à tort** : ils s’obtiennent bien, et la fiche dit comment.',
      '**Les blocages se vérifient jeu par jeu**, plus seulement pour l’espèce en général.',
      'Si tu en avais laissé un de côté par prudence, tu peux le chercher : rien d’autre n’a changé dans ta collection.',
    ],
  },
  {
    version: '0.26.0',
    date: '2026-08-29',
    titre: 'Ce qui ne peut pas briller',
    points: [
      '**🔒 Une page Shiny-lock** : les rencontres dont le chromatique ne s’obtient pas, jeu par jeu.',
      '**Un verrou tient à une rencontre, pas à une espèce** : le même Pokémon peut être verrouillé dans un jeu et pas dans un autre.',
      'Elle s’ouvre depuis la page de chasse, avant de lancer trois mille rencontres pour rien.',
    ],
  },
  {
    version: '0.25.0',
    date: '2026-08-29',
    titre: 'Le « ? » répond à ta question',
    points: [
      '**📖 Un lexique des mots de l’écran** : forme régionale, shiny-lock, EV, STAB, Masuda… Il s’ouvre depuis le menu de ton compte.',
      '**Un petit « ? » à côté d’un réglage** l’ouvre sur le mot que ce réglage utilise.',
      'Tu peux chercher un mot dans tout le lexique.',
    ],
  },
  {
    version: '0.24.0',
    date: '2026-08-29',
    titre: 'Un PNG reste un PNG',
    points: [
      '**Une image envoyée garde son format** : un PNG reste un PNG, transparence comprise.',
      '**Les photos ne sont plus écrasées** jusqu’à devenir floues.',
      '**C’est le contenu du fichier qui dit son type**, pas son nom.',
      'Un fichier qui n’est pas une image est refusé, avec un message clair.',
    ],
  },
  {
    version: '0.23.0',
    date: '2026-08-29',
    titre: 'Ajouter quelqu’un sans retenir son pseudo',
    points: [
      '**👥 Suivre quelqu’un sans retenir son pseudo** : les premières lettres suffisent, la liste propose les dresseurs qui correspondent.',
      '**Chaque proposition montre son visage** et son pseudo.',
      '**Tu vois tout de suite si tu le suis déjà.**',
      'Les flèches et Entrée suffisent pour choisir.',
    ],
  },
  {
    version: '0.22.0',
    date: '2026-08-28',
    titre: 'Montrer son Pokémon',
    points: [
      '**📸 Une chasse terminée garde sa photo** : la capture d’écran de la rencontre, qui dit le moment là où le compteur ne dit que l’effort.',
      '**La photo s’affiche sur ta chasse** et sur le tableau de tes chasses.',
      '**Le défi du jour peut avoir sa photo**, lui aussi.',
      '**Tes amis voient tes photos** sur ta page.',
      '**Un lien de partage** montre ta collection à quelqu’un qui n’a pas l’application.',
      '**Le lien se retire quand tu veux** : il cesse aussitôt de marcher.',
      '**🖼 Une image de ta collection** à enregistrer, aux dimensions qu’attendent les aperçus de liens.',
      '**Elle se dessine sur ton ordinateur** : rien n’est envoyé, et elle sort même hors ligne.',
      '**🎥 Une page pour ton logiciel de diffusion** : ajoute-la comme source navigateur, elle montre ta chasse en cours.',
      '**Elle suit chaque rencontre comptée**, sans que tu aies à la recharger.',
      '**Elle ne s’ouvre que sur ton ordinateur** : personne d’autre ne peut la lire.',
      '**Ctrl + Alt + Haut compte une rencontre**, même quand c’est le jeu qui est au premier plan.',
      '**Ctrl + Alt + Bas en retire une**, si tu as compté trop vite.',
      '**Le compteur montre la probabilité cumulée** au fil des rencontres.',
      'Une chasse reprend où tu l’avais laissée, d’une session à l’autre.',
      'Les photos sont stockées avec ton compte ; l’application ne les garde pas sur ton disque.',
      'Une photo n’est jamais envoyée sans que tu l’aies choisie.',
    ],
  },
  {
    version: '0.21.0',
    date: '2026-08-27',
    titre: 'Proposer un échange, en discuter, et un en-tête qui respire',
    points: [
      '**🔁 Proposer un échange** à un ami, depuis la fenêtre qui montre ce que chacun peut apporter à l’autre.',
      '**Chaque échange a sa discussion**, pour s’accorder sur le niveau, la balle ou le moment.',
      '**Les échanges en cours sont listés** sur la page de tes amis.',
      '**Un échange se conclut d’un clic** quand il a été fait en jeu.',
      '**L’en-tête respire** : moins de boutons, regroupés dans le menu de ton compte.',
      '**Le menu de ton compte** réunit aventures, paramètres et déconnexion.',
      'Un échange dont tu ne veux plus se retire tant qu’il n’est pas conclu.',
    ],
  },
  {
    version: '0.20.0',
    date: '2026-08-27',
    titre: 'Relire une sauvegarde, ranger en boîtes, et s’entraider',
    points: [
      '**📦 La vue en boîtes** range ton Pokédex comme dans le jeu : trente cases par boîte, six par rangée.',
      '**Un plan de rangement** donne à chaque Pokémon sa boîte et sa case, dans l’ordre du Pokédex, quel que soit le tri affiché.',
      '**La fiche te dit où le ranger** : boîte et case.',
      '**Relire une sauvegarde** : l’export de ton compte se réimporte, pour retrouver une collection telle qu’elle était.',
      '**L’import te dit ce qu’il va remplacer** avant de le faire, et ne touche à rien si tu annules.',
      '**Un fichier abîmé est refusé** sans rien effacer de ce que tu as.',
      '**L’export réunit tout ton compte** : aventures, journal, carte de dresseur.',
      '**🤲 S’entraider : « Je cherche »** dit aux autres les quelques Pokémon que tu veux vraiment.',
      '**Un bouton « Je le cherche »** sur la fiche l’ajoute ou le retire.',
      '**Tu vois qui, parmi ceux que tu suis, a ce que tu cherches.**',
      '**Face à un ami, deux colonnes** : ce qu’il peut t’apporter, ce que tu peux lui apporter.',
      '**Les blocages par jeu** disent ce qui ne s’obtient pas dans le jeu ouvert, et pourquoi.',
      '**Le journal de tes captures** se relit jour après jour.',
      '**Les objectifs** figent ce que montre la grille en une liste nommée : les spectres chromatiques, Johto en Living Dex…',
      '**Chaque objectif a sa jauge**, sur l’accueil.',
      '**🏅 Soixante succès**, calculés à partir de ce que tu as déjà fait : rien à réclamer.',
      'Le défi du jour propose un Pokémon, le même pour tout le monde, même hors ligne.',
      'Les compteurs de l’accueil se mettent à jour dès que tu coches.',
      'Les coches rapprochées partent ensemble : une seule sauvegarde pour plusieurs clics.',
    ],
  },
  {
    version: '0.19.0',
    date: '2026-08-26',
    titre: 'Ta présence Discord, quand tu le veux',
    points: [
      '**🎮 Discord peut montrer ce que tu fais** : le jeu de ton aventure, et ta chasse en cours avec son compteur.',
      '**C’est toi qui l’allumes**, dans les Paramètres ; rien n’est montré sans ton accord.',
      '**Tu choisis ce qui s’affiche** : le jeu seul, ou la chasse aussi.',
      'Si Discord n’est pas ouvert, rien ne se passe et rien ne se plaint.',
    ],
  },
  {
    version: '0.18.0',
    date: '2026-08-25',
    titre: 'Le bon tri, et des scores qui se comparent',
    points: [
      '**Le tri par numéro suit le Pokédex du jeu ouvert**, pas le national.',
      '**Le tri par nom** suit la langue des noms que tu as choisie.',
      '**🏆 Tes scores se comparent** avec ceux d’un autre dresseur, jeu par jeu.',
      '**La comparaison montre ce qu’il a et que tu n’as pas**, et l’inverse.',
      'Les scores comptent les formes au niveau choisi par chaque aventure.',
      'Le pourcentage s’écrit avec une virgule, à la française.',
    ],
  },
  {
    version: '0.17.0',
    date: '2026-08-25',
    titre: 'Un tableau de chasse, et les succès des autres',
    points: [
      '**🎯 Un tableau de chasse** garde tes chasses terminées, avec leur nombre de rencontres.',
      '**La chance s’y mesure** : chaque chasse dit si elle a fini avant ou après ce que le taux laissait attendre.',
      '**Les succès des autres se voient** sur leur page.',
      '**Tes succès ont leur fenêtre**, avec ceux qu’il te reste à débloquer.',
      'Une chasse terminée par erreur se retire du tableau.',
    ],
  },
  {
    version: '0.16.0',
    date: '2026-08-25',
    titre: 'Ta présence Discord s’efface quand tu pars',
    points: [
      '**Ta présence Discord s’efface quand tu fermes l’application**, au lieu de rester affichée des heures.',
      'Elle s’efface aussi dès que tu la coupes, sans attendre.',
    ],
  },
  {
    version: '0.15.0',
    date: '2026-08-25',
    titre: 'Chercher un lieu, ou un Pokémon',
    points: [
      '**🔍 Chercher un lieu** : tape le nom d’une route ou d’une grotte, la page montre ses Pokémon.',
      '**Ou chercher un Pokémon** : la page montre tous les lieux où il vit.',
      '**La recherche accepte les noms sans accents.**',
      'Les lieux gardent l’ordre du jeu, de la première route à la dernière.',
    ],
  },
  {
    version: '0.14.0',
    date: '2026-08-25',
    titre: 'Où aller, et ce que tu as fait',
    points: [
      '**🧭 Une page des lieux** dit, jeu par jeu, où trouver ce qui te manque.',
      '**L’accueil propose un programme** : les lieux où tu attraperais le plus de Pokémon qui te manquent.',
      '**Le journal de tes captures** garde ce que tu as coché, jour par jour.',
      'Le journal se lit aussi sur l’accueil, les derniers jours d’abord.',
    ],
  },
  {
    version: '0.13.0',
    date: '2026-08-25',
    titre: 'Le nom Discord, pas l’identifiant',
    points: [
      '**Les dresseurs s’affichent avec leur nom Discord**, plus avec une suite de chiffres.',
      'Ceux qui n’en ont pas gardent leur pseudo.',
    ],
  },
  {
    version: '0.12.0',
    date: '2026-08-25',
    titre: 'Reconnaître quelqu’un sans cliquer',
    points: [
      '**Passe la souris sur un dresseur** : sa carte s’affiche, avec son avancée.',
      '**Son visage Discord** l’accompagne partout où il apparaît.',
      'La carte se ferme dès que la souris s’en va.',
    ],
  },
  {
    version: '0.11.0',
    date: '2026-08-25',
    titre: 'Le pseudo Discord, en plus du tien',
    points: [
      '**Ton pseudo Discord s’affiche à côté du tien**, pour que tes amis te reconnaissent.',
      '**Ton pseudo reste celui qu’on cherche** : c’est par lui que les autres te trouvent.',
      'Les dresseurs sans compte Discord relié gardent leur seul pseudo.',
    ],
  },
  {
    version: '0.10.0',
    date: '2026-08-25',
    titre: 'L’aventure d’un dresseur, nommée',
    points: [
      '**Les aventures d’un dresseur s’affichent avec leur nom** et leur jeu, plus avec un numéro.',
      'Celle qu’il a choisie par défaut vient en tête.',
    ],
  },
  {
    version: '0.9.0',
    date: '2026-08-25',
    titre: 'Les visages, et des pseudos plus courts',
    points: [
      '**👤 Les visages Discord** s’affichent dans la liste d’amis et la recherche.',
      '**Un visage qui ne charge pas** laisse place à une initiale.',
      '**Les pseudos sont plus courts à l’écran** : un pseudo trop long se termine par des points de suspension au lieu de pousser la carte.',
      '**Les caractères invisibles sont refusés** dans un pseudo.',
      'Un pseudo déjà pris te le dit avant l’enregistrement.',
    ],
  },
  {
    version: '0.8.0',
    date: '2026-08-25',
    titre: 'Les amis',
    points: [
      '**👥 Les amis arrivent** : suis un dresseur, et son avancée s’affiche sur ta page d’amis.',
      '**Un fil d’actualité** montre leurs dernières captures.',
      '**Une notification** te prévient quand il y a du neuf chez eux.',
      '**Suivre n’est pas réciproque** : personne n’est obligé de te suivre en retour.',
      'Tu peux cesser de suivre quelqu’un à tout moment.',
    ],
  },
  {
    version: '0.7.0',
    date: '2026-08-25',
    titre: 'Le sélecteur garde ses couleurs',
    points: [
      '**Le sélecteur de couleur garde la couleur choisie** quand tu le rouvres, au lieu de revenir à celle d’origine.',
    ],
  },
  {
    version: '0.6.0',
    date: '2026-08-25',
    titre: 'Un vrai sélecteur de couleur',
    points: [
      '**🎨 Un vrai sélecteur de couleur** : un carré, un ruban de teintes, et le code hexadécimal si tu le connais.',
      'Il dit si le texte restera lisible sur la couleur choisie.',
    ],
  },
  {
    version: '0.5.0',
    date: '2026-08-25',
    titre: 'Le volume, et tes couleurs',
    points: [
      '**🔊 Le cri d’un Pokémon a son volume**, réglable dans la fiche, et gardé.',
      '**🎨 Tes couleurs** : l’accent, le fond et les cartes se changent dans les Paramètres, pour chaque thème.',
      'Un bouton remet les couleurs d’origine.',
    ],
  },
  {
    version: '0.4.0',
    date: '2026-08-25',
    titre: 'Le cri, et les faiblesses d’époque',
    points: [
      '**🔉 La fiche fait entendre le cri** du Pokémon.',
      '**Les faiblesses suivent l’époque du jeu** : avant la sixième génération, pas de type Fée, et les tables d’alors.',
    ],
  },
  {
    version: '0.3.0',
    date: '2026-08-25',
    titre: 'Discord, et ce qui t’appartient',
    points: [
      '**🔑 Connexion avec Discord** : ton compte te suit d’un ordinateur à l’autre.',
      '**Ta collection est sauvegardée en ligne** à chaque coche.',
      '**Une copie reste sur ton ordinateur**, pour les moments sans connexion.',
      '**Ce qui t’appartient, tu l’emportes** : l’export de ton compte tient en un fichier.',
      'Tu peux supprimer ton compte, et tout ce qu’il contient avec lui.',
    ],
  },
  {
    version: '0.2.0',
    date: '2026-08-24',
    titre: 'Cobblemon et les pseudos',
    points: [
      '**⛏️ Cobblemon a son Pokédex**, à côté des jeux principaux.',
      '**Choisis ton pseudo** : c’est lui qui s’affiche, pas ton nom de session.',
      'Le pseudo se change à tout moment dans les Paramètres.',
    ],
  },
  {
    version: '0.1.0',
    date: '2026-08-24',
    titre: 'Première version',
    points: [
      '**🎉 Première version.** Coche les Pokémon que tu as attrapés et ceux que tu as en chromatique, jeu par jeu, dans un Pokédex qui ressemble à celui de ton enfance.',
    ],
  },
];

(() => {
  'use strict';
  // Numeric, part by part, over the first three parts: 0.42.10 is newer than 0.42.9.
  function comparerVersions(a, b) {
    const parties = (v) => String(v).split('.').map((p) => {
      const n = Number.parseInt(p, 10);
      return /^\d+$/.test(p) && Number.isFinite(n) ? n : 0;
    });
    const pa = parties(a);
    const pb = parties(b);
    for (let i = 0; i < 3; i += 1) {
      const ecart = (pa[i] ?? 0) - (pb[i] ?? 0);
      if (ecart !== 0) return ecart;
    }
    return 0;
  }

  // A device preference, like the theme: a refused read is no mark, a
  // refused write is ignored.
  function nouveautesVues() {
    return preferenceLue(NOUVEAUTES_VUES_KEY);
  }

  function marquerNouveautesVues() {
    preferenceEcrite(NOUVEAUTES_VUES_KEY, NOUVEAUTES[0].version);
  }

  const plusRecente = (entree, vue) => vue !== null && comparerVersions(entree.version, vue) > 0;

  // Without a mark the newcomer only notes where they stand; the dot serves
  // from the next version on.
  function nouveautesNonLues() {
    const vue = nouveautesVues();
    if (vue === null) {
      marquerNouveautesVues();
      return [];
    }
    return NOUVEAUTES.filter((entree) => plusRecente(entree, vue));
  }

  function majPastilleNouveautes() {
    if (!nouveautesBtn) return;
    nouveautesBtn.classList.toggle('a-du-neuf', nouveautesNonLues().length > 0);
  }

  function dateNouveaute(iso) {
    const morceaux = String(iso).split('-');
    if (morceaux.length !== 3) return String(iso);
    const [annee, mois, jour] = morceaux;
    const nom = NOUVEAUTES_MOIS[Number.parseInt(mois, 10) - 1];
    if (nom === undefined) return String(iso);
    return `${Number.parseInt(jour, 10)} ${nom} ${annee}`;
  }

  // Every piece goes in as text: no point can ever carry markup.
  function texteAvecGras(texte) {
    const fragment = document.createDocumentFragment();
    String(texte).split('**').forEach((morceau, rang) => {
      if (morceau === '') return;
      if (rang % 2 === 1) {
        fragment.append(enGras(morceau));
      } else {
        fragment.append(document.createTextNode(morceau));
      }
    });
    return fragment;
  }

  const element = creerElement;

  function blocVersion(entree, neuve) {
    const bloc = element('div', neuve ? 'nouv-version neuve' : 'nouv-version');
    const tete = element('div', 'nouv-tete');
    tete.append(element('span', 'nouv-num', entree.version), element('span', 'nouv-titre', entree.titre));
    if (neuve) tete.append(element('span', 'nouv-marque', 'Nouveau'));
    tete.append(element('span', 'nouv-date', dateNouveaute(entree.date)));
    const points = element('ul', 'nouv-points');
    for (const point of entree.points) {
      const item = element('li');
      item.append(texteAvecGras(point));
      points.append(item);
    }
    bloc.append(tete, points);
    return bloc;
  }

  const fenetre = fenetreModale(nouveautesOverlay, { boutonFermer: nouveautesFermer });

  function ouvrirNouveautes() {
    if (!nouveautesOverlay) return;
    const vue = nouveautesVues();
    if (nouveautesListe) {
      nouveautesListe.replaceChildren(...NOUVEAUTES.map((entree) => blocVersion(entree, plusRecente(entree, vue))));
    }
    fenetre.ouvrir();
    // Opening counts as reading, once the list is on screen.
    marquerNouveautesVues();
    majPastilleNouveautes();
  }

  function fermerNouveautes() {
    fenetre.fermer();
  }

  function brancher() {
    if (nouveautesBtn) nouveautesBtn.addEventListener('click', ouvrirNouveautes);
    majPastilleNouveautes();
  }

  Object.assign(window, {
    comparerVersions, nouveautesVues, marquerNouveautesVues, nouveautesNonLues, majPastilleNouveautes,
    dateNouveaute, texteAvecGras, blocVersion, ouvrirNouveautes, fermerNouveautes,
  });
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', brancher);
  else brancher();
})();
