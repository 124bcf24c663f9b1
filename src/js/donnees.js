// Game data shared by every page: the games catalogue, type and stat names,
// counting modes, the HOME-box rule and the per-game form lists.
// First script of the page: it only defines constants and small pure helpers.
// It keeps the data shape, top-level constants and functions: the generator
// reads it outside any page, where there is no window to hand names out to.
// Offre : TYPES_FR, GEN_RANGES, STATS_NOMS, STATS_NOMS_LONGS, MODES_DEX, infoMode, modeCourant, LEGENDAIRES,
//   FABULEUX, horsDeHome, SUFFIX_FR, SHOWDOWN_COMPRESSIONS, GAMES, SPINOFFS, lireGenre, GAME_FORMS_RAW
// Utilise : profilCourant (compte), when it is loaded

const TYPES_FR = {
  1: "Normal", 2: "Combat", 3: "Vol", 4: "Poison", 5: "Sol", 6: "Roche",
  7: "Insecte", 8: "Spectre", 9: "Acier", 10: "Feu", 11: "Eau", 12: "Plante",
  13: "Électrik", 14: "Psy", 15: "Glace", 16: "Dragon", 17: "Ténèbres", 18: "Fée"
};

const GEN_RANGES = [
  { gen: 1, name: "Génération 1 — Kanto", min: 1, max: 151 },
  { gen: 2, name: "Génération 2 — Johto", min: 152, max: 251 },
  { gen: 3, name: "Génération 3 — Hoenn", min: 252, max: 386 },
  { gen: 4, name: "Génération 4 — Sinnoh", min: 387, max: 493 },
  { gen: 5, name: "Génération 5 — Unys", min: 494, max: 649 },
  { gen: 6, name: "Génération 6 — Kalos", min: 650, max: 721 },
  { gen: 7, name: "Génération 7 — Alola", min: 722, max: 809 },
  { gen: 8, name: "Génération 8 — Galar / Hisui", min: 810, max: 905 },
  { gen: 9, name: "Génération 9 — Paldea", min: 906, max: 1025 }
];

// Data order: hp, attack, defense, special-attack, special-defense, speed.
const STATS_NOMS = ["HP", "Atk", "Def", "Atk Spé", "Def Spé", "Spd"];
const STATS_NOMS_LONGS = ["PV", "Attaque", "Défense", "Atq. Spé.", "Déf. Spé.", "Vitesse"];

// The mode changes the words shown, never what is stored.
const MODES_DEX = {
  capture: {
    court: "Pokédex", icone: "📕",
    titre: "Pokédex — capturer chaque Pokémon",
    aide: "Un Pokémon capturé compte, même si tu l'as fait évoluer ensuite.",
    verbe: "Capturé", pluriel: "Capturés", verbeMin: "capturé", action: "Capturer"
  },
  vu: {
    court: "Vus", icone: "👁️",
    titre: "Pokémon vus — les avoir rencontrés",
    aide: "Il suffit de l'avoir croisé une fois.",
    verbe: "Vu", pluriel: "Vus", verbeMin: "vu", action: "Marquer comme vu"
  },
  living: {
    court: "Living Dex", icone: "📦",
    titre: "Living Dex — les posséder tous en même temps",
    aide: "Chaque espèce présente en boîte, simultanément. Faire évoluer un Bulbizarre ne suffit plus : il en faut un de chaque stade.",
    verbe: "En boîte", pluriel: "En boîte", verbeMin: "en boîte", action: "Ranger en boîte"
  }
};

function infoMode(cle) {
  return Object.prototype.hasOwnProperty.call(MODES_DEX, cle) ? MODES_DEX[cle] : MODES_DEX.capture;
}

function modeCourant() {
  const profil = typeof profilCourant !== "undefined" ? profilCourant : null;
  return profil && profil.mode ? profil.mode : "capture";
}

const LEGENDAIRES = new Set([
  144, 145, 146, 150, 243, 244, 245, 249, 250, 377, 378, 379, 380, 381, 382, 383, 384,
  480, 481, 482, 483, 484, 485, 486, 487, 488, 638, 639, 640, 641, 642, 643, 644, 645, 646,
  716, 717, 718, 772, 773, 785, 786, 787, 788, 789, 790, 791, 792, 800, 888, 889, 890, 891,
  892, 894, 895, 896, 897, 898, 905, 1001, 1002, 1003, 1004, 1007, 1008, 1014, 1015, 1016,
  1017, 1024
]);

// Arceus is mythical, not legendary: the two sets never overlap.
const FABULEUX = new Set([
  151, 251, 385, 386, 489, 490, 491, 492, 493, 494, 647, 648, 649, 719, 720, 721, 801, 802,
  807, 808, 809, 893, 1025
]);

// Slugs that name a battle state or a special form rather than a Pokémon
// that HOME keeps in a box.
const HORS_HOME_SUFFIXES = [
  /-mega(-|$)/, /-primal$/, /-eternamax$/, /-gmax$/, /-totem(-|$)/,
  /-power-construct$/, /-build$/, /-mode$/
];
const HORS_HOME_FAMILLES = ["arceus-", "silvally-", "genesect-", "castform-", "mothim-"];
const HORS_HOME_NOMMES = new Set([
  "pikachu-rock-star", "pikachu-belle", "pikachu-pop-star", "pikachu-phd", "pikachu-libre",
  "pikachu-cosplay", "pikachu-starter", "eevee-starter", "zygarde-10-power-construct",
  "zygarde-50-power-construct", "zygarde-complete", "necrozma-dusk", "necrozma-dawn",
  "necrozma-ultra", "kyurem-black", "kyurem-white", "calyrex-ice", "calyrex-shadow",
  "zacian-crowned", "zamazenta-crowned", "dialga-origin", "palkia-origin", "giratina-origin",
  "ogerpon-wellspring-mask", "ogerpon-hearthflame-mask", "ogerpon-cornerstone-mask",
  "terapagos-terastal", "terapagos-stellar", "darmanitan-zen", "darmanitan-galar-zen",
  "greninja-battle-bond", "greninja-ash", "cramorant-gulping", "cramorant-gorging",
  "meloetta-pirouette", "aegislash-blade", "wishiwashi-school", "eiscue-noice",
  "morpeko-hangry", "mimikyu-busted", "palafin-hero", "sinistea-antique",
  "poltchageist-artisan", "sinistcha-masterpiece", "pichu-spiky-eared", "rockruff-own-tempo",
  "minior-red", "minior-orange", "minior-yellow", "minior-green", "minior-blue",
  "minior-indigo", "minior-violet"
]);

function horsDeHome(nom) {
  const slug = typeof nom === "string" ? nom : "";
  if (!slug) return false;
  if (HORS_HOME_NOMMES.has(slug)) return true;
  if (HORS_HOME_FAMILLES.some((prefixe) => slug.startsWith(prefixe))) return true;
  return HORS_HOME_SUFFIXES.some((motif) => motif.test(slug));
}

// French words for the form suffixes of the data API's slugs; "key" names
// nothing visible, so it translates to nothing.
const SUFFIX_FR = {
  alola: "Alola", alolan: "Alola", galar: "Galar", galarian: "Galar", hisui: "Hisui",
  hisuian: "Hisui", paldea: "Paldea", paldean: "Paldea", mega: "Méga", gmax: "Gigamax",
  gigantamax: "Gigamax", totem: "Totem", female: "femelle", male: "mâle", origin: "origine",
  altered: "altérée", sky: "céleste", land: "terrestre", plant: "plante", sandy: "sable",
  trash: "détritus", heat: "feu", wash: "lavage", frost: "givre", fan: "ventilateur",
  mow: "tonte", zen: "zen", standard: "standard", blade: "lame", shield: "bouclier",
  sunny: "ensoleillée", rainy: "pluvieuse", snowy: "neigeuse", dawn: "aube",
  midnight: "minuit", dusk: "crépuscule", midday: "midi", ultra: "ultra", primal: "primale",
  eternamax: "Éternamax", crowned: "couronnée", hero: "héros", incarnate: "incarnation",
  therian: "avatar", complete: "complète", school: "banc", solo: "solo", small: "petite",
  large: "grande", super: "super", average: "moyenne", red: "rouge", blue: "bleu",
  white: "blanc", black: "noir", yellow: "jaune", east: "est", west: "ouest",
  noice: "Meugliomiam", ice: "glace", face: "visage", amped: "survolté", low: "placide",
  key: "", full: "plein", belly: "ventre", hangry: "affamé", roaming: "nomade",
  battle: "combat", x: "X", y: "Y", striped: "rayé", plumage: "plumage", family: "famille",
  cap: "casquette", starter: "starter", partner: "partenaire", own: "propre", tenant: "tenant"
};

// Slugs that the battle-simulator sprite set writes without hyphens, applied in order.
const SHOWDOWN_COMPRESSIONS = [
  ["mr-mime", "mrmime"], ["mr-rime", "mrrime"], ["mime-jr", "mimejr"], ["ho-oh", "hooh"],
  ["porygon-z", "porygonz"], ["jangmo-o", "jangmoo"], ["hakamo-o", "hakamoo"],
  ["kommo-o", "kommoo"], ["type-null", "typenull"], ["tapu-koko", "tapukoko"],
  ["tapu-lele", "tapulele"], ["tapu-bulu", "tapubulu"], ["tapu-fini", "tapufini"],
  ["nidoran-f", "nidoranf"], ["nidoran-m", "nidoranm"], ["wo-chien", "wochien"],
  ["chien-pao", "chienpao"], ["ting-lu", "tinglu"], ["chi-yu", "chiyu"],
  ["great-tusk", "greattusk"], ["scream-tail", "screamtail"], ["brute-bonnet", "brutebonnet"],
  ["flutter-mane", "fluttermane"], ["slither-wing", "slitherwing"],
  ["sandy-shocks", "sandyshocks"], ["iron-treads", "irontreads"], ["iron-bundle", "ironbundle"],
  ["iron-hands", "ironhands"], ["iron-jugulis", "ironjugulis"], ["iron-moth", "ironmoth"],
  ["iron-thorns", "ironthorns"], ["iron-valiant", "ironvaliant"], ["iron-leaves", "ironleaves"],
  ["iron-boulder", "ironboulder"], ["iron-crown", "ironcrown"], ["roaring-moon", "roaringmoon"],
  ["walking-wake", "walkingwake"], ["gouging-fire", "gougingfire"], ["raging-bolt", "ragingbolt"]
];

const NOTE_NATIONAL_1_4 = "Les 493 espèces des générations 1 à 4. Il s'ouvre en cours de partie, une fois le Pokédex régional bien avancé.";
const NOTE_NATIONAL_1_5 = "Les 649 espèces des générations 1 à 5. Il s'ouvre en cours de partie, une fois le Pokédex régional bien avancé.";
const NOTE_NATIONAL_1_6 = "Les 721 espèces des générations 1 à 6. Il s'ouvre en cours de partie, une fois le Pokédex régional bien avancé.";

// The display order everywhere: 22 main-series games by generation, then
// Cobblemon. "rby", "gsc" and "rse" keep their old keys: saves are filed under them.
const GAMES = [
  {
    key: "rby", tab: "🔴 Rouge / Bleu", title: "Pokémon Rouge / Bleu", machine: "Game Boy",
    visuels: ["rouge-bleu"], versions: ["red", "blue"], region: null, mega: false, gmax: false,
    regional: { label: "Pokédex de Kanto", dexes: ["kanto"] },
    second: null,
    noteRegionale: "La première génération s'arrête aux 151 espèces de Kanto."
  },
  {
    key: "jaune", tab: "🟡 Jaune", title: "Pokémon Jaune", machine: "Game Boy",
    visuels: ["jaune"], versions: ["yellow"], region: null, mega: false, gmax: false,
    regional: { label: "Pokédex de Kanto", dexes: ["kanto"] },
    second: null,
    noteRegionale: "Jaune reprend le Pokédex de Kanto : les mêmes 151 espèces."
  },
  {
    key: "gsc", tab: "🥇 Or / Argent", title: "Pokémon Or / Argent", machine: "Game Boy Color",
    visuels: ["or-argent"], versions: ["gold", "silver"], region: null, mega: false, gmax: false,
    regional: { label: "Pokédex de Johto", dexes: ["original-johto"] },
    second: null,
    noteRegionale: "Le Pokédex de Johto contient les 251 espèces des deux premières générations."
  },
  {
    key: "cristal", tab: "🔷 Cristal", title: "Pokémon Cristal", machine: "Game Boy Color",
    visuels: ["cristal"], versions: ["crystal"], region: null, mega: false, gmax: false,
    regional: { label: "Pokédex de Johto", dexes: ["original-johto"] },
    second: null,
    noteRegionale: "Cristal reprend le Pokédex de Johto : les mêmes 251 espèces."
  },
  {
    key: "rse", tab: "🟢 Rubis / Saphir", title: "Pokémon Rubis / Saphir", machine: "Game Boy Advance",
    visuels: ["rubis-saphir"], versions: ["ruby", "sapphire"], region: null, mega: false, gmax: false,
    regional: { label: "Pokédex de Hoenn", dexes: ["hoenn"] },
    second: null,
    noteRegionale: "Le Pokédex de Hoenn compte 202 espèces ; le National ne s'obtient qu'en échangeant."
  },
  {
    key: "emeraude", tab: "💚 Émeraude", title: "Pokémon Émeraude", machine: "Game Boy Advance",
    visuels: ["emeraude"], versions: ["emerald"], region: null, mega: false, gmax: false,
    regional: { label: "Pokédex de Hoenn", dexes: ["hoenn"] },
    second: null,
    noteRegionale: "Émeraude reprend le Pokédex de Hoenn : les mêmes 202 espèces."
  },
  {
    key: "frlg", tab: "🔥 Rouge Feu / Vert Feuille", title: "Pokémon Rouge Feu / Vert Feuille",
    machine: "Game Boy Advance / Switch", visuels: ["rouge-feu-vert-feuille"],
    versions: ["firered", "leafgreen"], region: null, mega: false, gmax: false,
    regional: { label: "Pokédex de Kanto", dexes: ["kanto"] },
    second: {
      kind: "national", label: "Pokédex National", upTo: 386,
      note: "Il s'ouvre après la Ligue. Prudence toutefois : l'essentiel de ce qu'il liste ne se capture pas dans le jeu, seul le Pokédex de Kanto dit ce qui s'y attrape vraiment."
    },
    noteRegionale: "Rouge Feu / Vert Feuille débloquent bien un Pokédex National après la Ligue, mais aucune espèce hors Kanto ne s'y capture : seules les 151 de Kanto sont réellement obtenables dans le jeu."
  },
  {
    key: "dp", tab: "💠 Diamant / Perle", title: "Pokémon Diamant / Perle", machine: "Nintendo DS",
    visuels: ["diamant-perle"], versions: ["diamond", "pearl"], region: null, mega: false, gmax: false,
    regional: { label: "Pokédex de Sinnoh", dexes: ["original-sinnoh"] },
    second: { kind: "national", label: "Pokédex National", upTo: 493, note: NOTE_NATIONAL_1_4 },
    noteRegionale: "Le Pokédex de Sinnoh d'origine s'arrête à 151 espèces ; Platine l'étend à 210."
  },
  {
    key: "pt", tab: "⚪ Platine", title: "Pokémon Platine", machine: "Nintendo DS",
    visuels: ["platine"], versions: ["platinum"], region: null, mega: false, gmax: false,
    regional: { label: "Pokédex de Sinnoh étendu", dexes: ["extended-sinnoh"] },
    second: { kind: "national", label: "Pokédex National", upTo: 493, note: NOTE_NATIONAL_1_4 },
    noteRegionale: "Platine étend le Pokédex de Sinnoh à 210 espèces."
  },
  {
    key: "hgss", tab: "🔔 Or HeartGold / Argent SoulSilver",
    title: "Pokémon Or HeartGold / Argent SoulSilver", machine: "Nintendo DS",
    visuels: ["heartgold-soulsilver"], versions: ["heartgold", "soulsilver"], region: null,
    mega: false, gmax: false,
    regional: { label: "Pokédex de Johto mis à jour", dexes: ["updated-johto"] },
    second: { kind: "national", label: "Pokédex National", upTo: 493, note: NOTE_NATIONAL_1_4 },
    noteRegionale: "Le Pokédex de Johto des remakes compte 256 espèces."
  },
  {
    key: "bw", tab: "⚫ Noir / Blanc", title: "Pokémon Noir / Blanc", machine: "Nintendo DS",
    visuels: ["noire-blanche"], versions: ["black", "white"], region: null, mega: false, gmax: false,
    regional: { label: "Pokédex d'Unys", dexes: ["original-unova"] },
    second: { kind: "national", label: "Pokédex National", upTo: 649, note: NOTE_NATIONAL_1_5 },
    noteRegionale: "Noir et Blanc n'acceptent que les 156 espèces d'Unys avant la Ligue."
  },
  {
    key: "b2w2", tab: "⬛ Noir 2 / Blanc 2", title: "Pokémon Noir 2 / Blanc 2", machine: "Nintendo DS",
    visuels: ["noire-2-blanche-2"], versions: ["black-2", "white-2"], region: null,
    mega: false, gmax: false,
    regional: { label: "Pokédex d'Unys étendu", dexes: ["updated-unova"] },
    second: { kind: "national", label: "Pokédex National", upTo: 649, note: NOTE_NATIONAL_1_5 },
    noteRegionale: "Les suites étendent le Pokédex d'Unys à 301 espèces."
  },
  {
    key: "xy", tab: "🦋 X / Y", title: "Pokémon X / Y", machine: "Nintendo 3DS",
    visuels: ["x-y"], versions: ["x", "y"], region: null, mega: true, gmax: false,
    regional: { label: "Pokédex de Kalos", dexes: ["kalos-central", "kalos-coastal", "kalos-mountain"] },
    second: { kind: "national", label: "Pokédex National", upTo: 721, note: NOTE_NATIONAL_1_6 },
    noteRegionale: "Kalos se divise en trois Pokédex — Centre, Côte et Montagne — réunis ici."
  },
  {
    key: "oras", tab: "🌊 Rubis Oméga / Saphir Alpha", title: "Pokémon Rubis Oméga / Saphir Alpha",
    machine: "Nintendo 3DS", visuels: ["rubis-omega-saphir-alpha"],
    versions: ["omega-ruby", "alpha-sapphire"], region: null, mega: true, gmax: false,
    regional: { label: "Pokédex de Hoenn mis à jour", dexes: ["updated-hoenn"] },
    second: { kind: "national", label: "Pokédex National", upTo: 721, note: NOTE_NATIONAL_1_6 },
    noteRegionale: "Le Pokédex de Hoenn des remakes compte 211 espèces."
  },
  {
    key: "sm", tab: "🌺 Soleil / Lune", title: "Pokémon Soleil / Lune", machine: "Nintendo 3DS",
    visuels: ["soleil-lune"], versions: ["sun", "moon"], region: "alola", mega: true, gmax: false,
    regional: { label: "Pokédex d'Alola", dexes: ["original-alola"] },
    second: null,
    noteRegionale: "Le Pokédex d'Alola d'origine compte 302 espèces, réparties sur quatre îles."
  },
  {
    key: "usum", tab: "🌞 Ultra-Soleil / Ultra-Lune", title: "Pokémon Ultra-Soleil / Ultra-Lune",
    machine: "Nintendo 3DS", visuels: ["ultra-soleil-ultra-lune"],
    versions: ["ultra-sun", "ultra-moon"], region: "alola", mega: true, gmax: false,
    regional: { label: "Pokédex d'Alola étendu", dexes: ["updated-alola"] },
    second: null,
    noteRegionale: "Les versions Ultra étendent le Pokédex d'Alola à 403 espèces."
  },
  {
    key: "letsgo", tab: "⚡ Let's Go Pikachu / Évoli", title: "Pokémon Let's Go Pikachu / Évoli",
    machine: "Nintendo Switch", visuels: ["lets-go-pikachu-evoli"],
    versions: ["lets-go-pikachu", "lets-go-eevee"], region: null, mega: true, gmax: false,
    regional: { label: "Pokédex de Kanto", dexes: ["letsgo-kanto"] },
    second: null,
    noteRegionale: "Let's Go n'a pas de Pokédex National : le jeu s'arrête aux 153 espèces de Kanto — les 151 d'origine, plus Meltan et Melmetal."
  },
  {
    key: "swsh", tab: "⚔️ Épée / Bouclier", title: "Pokémon Épée / Bouclier", machine: "Nintendo Switch",
    visuels: ["epee-bouclier"],
    versions: ["sword", "shield", "the-isle-of-armor-sword", "the-isle-of-armor-shield",
      "the-crown-tundra-sword", "the-crown-tundra-shield"],
    region: "galar", mega: false, gmax: true,
    regional: { label: "Pokédex de Galar", dexes: ["galar"] },
    second: {
      kind: "dlc", label: "Galar + DLC", dexes: ["galar", "isle-of-armor", "crown-tundra"],
      note: "Épée / Bouclier n'ont pas de Pokédex National — c'est le fameux « Dexit ». Voici tout ce que le jeu accepte, extensions comprises : Galar + Île solitaire de l'Armure (Isolarmure) + les Terres Enneigées de la Couronne (Couronneige)."
    }
  },
  {
    key: "bdsp", tab: "💎 Diamant Étincelant / Perle Scintillante",
    title: "Pokémon Diamant Étincelant / Perle Scintillante", machine: "Nintendo Switch",
    visuels: ["diamant-etincelant-perle-scintillante"],
    versions: ["brilliant-diamond", "shining-pearl"], region: null, mega: false, gmax: false,
    regional: { label: "Pokédex de Sinnoh", dexes: ["extended-sinnoh"] },
    second: {
      kind: "national", label: "Pokédex National", upTo: 493,
      note: "Diamant Étincelant / Perle Scintillante rétablissent un vrai Pokédex National : les 493 espèces des générations 1 à 4."
    }
  },
  {
    key: "pla", tab: "🏹 Légendes Pokémon : Arceus", title: "Légendes Pokémon : Arceus",
    machine: "Nintendo Switch", visuels: ["legendes-arceus"], versions: ["legends-arceus"],
    region: "hisui", mega: false, gmax: false,
    regional: { label: "Pokédex de Hisui", dexes: ["hisui"] },
    second: null,
    noteRegionale: "Légendes Arceus n'a pas de Pokédex National : le jeu se limite aux 242 espèces du Pokédex de Hisui."
  },
  {
    key: "sv", tab: "🔮 Écarlate / Violet", title: "Pokémon Écarlate / Violet", machine: "Nintendo Switch",
    visuels: ["ecarlate-violet"],
    versions: ["scarlet", "violet", "the-teal-mask-scarlet", "the-teal-mask-violet",
      "the-indigo-disk-scarlet", "the-indigo-disk-violet"],
    region: "paldea", mega: false, gmax: false,
    regional: { label: "Pokédex de Paldea", dexes: ["paldea"] },
    second: {
      kind: "dlc", label: "Paldea + DLC", dexes: ["paldea", "kitakami", "blueberry"],
      note: "Écarlate / Violet n'ont pas de Pokédex National. Voici tout ce que le jeu accepte, extensions comprises : Paldea + Le Masque Turquoise (Kitakami) + Le Disque Indigo (Blueberry)."
    }
  },
  {
    key: "za", tab: "🌆 Légendes Pokémon : Z-A", title: "Légendes Pokémon : Z-A", machine: "Nintendo Switch",
    visuels: ["legendes-z-a"], versions: ["legends-za"], region: null, mega: true, gmax: false,
    regional: { label: "Pokédex d'Illumis", dexes: ["lumiose-city"] },
    second: {
      kind: "dlc", label: "Illumis + DLC", dexes: ["lumiose-city", "hyperspace"],
      note: "Légendes Z-A n'a pas de Pokédex National. Voici tout ce que le jeu accepte, extension comprise : Illumis + Méga-Dimension (Pokédex Extra Illumis)."
    }
  },
  {
    key: "cobblemon", tab: "⛏️ Cobblemon", title: "Cobblemon (Minecraft)", machine: "Mod Minecraft Java",
    visuels: ["cobblemon"], versions: [], region: "*", mega: false, gmax: false,
    regional: { label: "Toutes les espèces", upTo: 1025 },
    second: null,
    noteRegionale: "Cobblemon implémente les 1025 espèces des neuf générations. Les formes régionales sont incluses ; il n'y a ni Méga-évolution ni Gigamax."
  }
];

// Offered as the trainer card's favourite spin-off; they have no Pokédex to tick.
const SPINOFFS = [
  "Pokémon Stadium", "Pokémon Stadium 2", "Pokémon Battle Revolution", "Pokkén Tournament",
  "Pokkén Tournament DX", "Pokémon Champions",
  "Pokémon Donjon Mystère : Équipe de Secours Rouge",
  "Pokémon Donjon Mystère : Équipe de Secours Bleue",
  "Pokémon Donjon Mystère : Explorateurs du Temps",
  "Pokémon Donjon Mystère : Explorateurs de l'Ombre",
  "Pokémon Donjon Mystère : Explorateurs du Ciel",
  "Pokémon Donjon Mystère : Les Portes de l'Infini", "Pokémon Méga Donjon Mystère",
  "Pokémon Donjon Mystère : Équipe de Secours DX", "Pokémon Ranger",
  "Pokémon Ranger : Nuit sur Almia", "Pokémon Ranger : Sillages de Lumière",
  "Pokémon Colosseum", "Pokémon XD : Le Souffle des Ténèbres", "Pokémon Snap",
  "New Pokémon Snap", "Pokémon Rumble", "Super Pokémon Rumble", "Pokémon Rumble U",
  "Pokémon Rumble World", "Pokémon Rumble Rush", "PokéPark Wii : La Grande Aventure de Pikachu",
  "PokéPark 2 : Le Monde des Vœux", "Détective Pikachu", "Le Retour de Détective Pikachu",
  "Pokémon Puzzle League", "Pokémon Puzzle Challenge", "Pokémon Trozei !",
  "Pokémon Battle Trozei", "Pokémon Shuffle", "Pokémon Picross", "Pokémon Art Academy",
  "Pokémon Trading Card Game", "Pokémon TCG Pocket", "Pokémon Pinball",
  "Pokémon Pinball : Rubis & Saphir", "Pokémon Channel", "Pokémon Dash", "My Pokémon Ranch",
  "Pokémon Conquête", "Pokémon GO", "Magicarpe Jump", "Pokémon Duel", "Pokémon Quest",
  "Pokémon Masters EX", "Pokémon Smile", "Pokémon Café ReMix", "Pokémon UNITE", "Pokémon Sleep"
];

// The data API counts eighths of females. Rounded integers would not add up
// to 100, so halves keep one decimal.
function lireGenre(taux) {
  const n = taux === null || taux === undefined || taux === "" ? NaN : Number(taux);
  if (!Number.isFinite(n) || n < 0 || n > 8) {
    return { asexue: true, texte: "Asexué", femelle: null, male: null };
  }
  const femelle = n / 8 * 100;
  const male = 100 - femelle;
  const pourcent = (v) => Number.isInteger(v) ? String(v) : v.toFixed(1).replace(".", ",");
  let texte;
  if (n === 0) texte = "100 % mâle";
  else if (n === 8) texte = "100 % femelle";
  else texte = pourcent(male) + " % mâle · " + pourcent(femelle) + " % femelle";
  return { asexue: false, texte, femelle, male };
}

// The exact forms of seven games, one space-separated text of slugs per game
// (generated by tools/generer-donnees.js; do not edit by hand).
// <formes-par-jeu>
const GAME_FORMS_RAW = {
  frlg: "bulbasaur ivysaur venusaur charmander charmeleon charizard squirtle wartortle blastoise caterpie metapod butterfree weedle kakuna beedrill pidgey pidgeotto pidgeot rattata raticate spearow fearow ekans arbok pichu pikachu raichu sandshrew sandslash nidoran-f nidorina nidoqueen nidoran-m nidorino nidoking cleffa clefairy clefable vulpix ninetales igglybuff jigglypuff wigglytuff zubat golbat crobat oddish gloom vileplume bellossom paras parasect venonat venomoth diglett dugtrio meowth persian psyduck golduck mankey primeape growlithe arcanine poliwag poliwhirl poliwrath politoed abra kadabra alakazam machop machoke machamp bellsprout weepinbell victreebel tentacool tentacruel geodude graveler golem ponyta rapidash slowpoke slowbro slowking magnemite magneton farfetchd doduo dodrio seel dewgong grimer muk shellder cloyster gastly haunter gengar onix steelix drowzee hypno krabby kingler voltorb electrode exeggcute exeggutor cubone marowak tyrogue hitmonlee hitmonchan hitmontop lickitung koffing weezing rhyhorn rhydon chansey blissey tangela kangaskhan horsea seadra kingdra goldeen seaking staryu starmie mr-mime scyther scizor smoochum jynx elekid electabuzz magby magmar pinsir tauros magikarp gyarados lapras ditto eevee vaporeon jolteon flareon espeon umbreon porygon porygon2 omanyte omastar kabuto kabutops aerodactyl snorlax articuno zapdos moltres dratini dragonair dragonite mewtwo mew chikorita bayleef meganium cyndaquil quilava typhlosion totodile croconaw feraligatr sentret furret hoothoot noctowl ledyba ledian spinarak ariados chinchou lanturn togepi togetic natu xatu mareep flaaffy ampharos azurill marill azumarill sudowoodo hoppip skiploom jumpluff aipom sunkern sunflora yanma wooper quagsire murkrow misdreavus unown unown-b unown-c unown-d unown-e unown-f unown-g unown-h unown-i unown-j unown-k unown-l unown-m unown-n unown-o unown-p unown-q unown-r unown-s unown-t unown-u unown-v unown-w unown-x unown-y unown-z unown-exclamation unown-question wynaut wobbuffet girafarig pineco forretress dunsparce gligar snubbull granbull qwilfish shuckle heracross sneasel teddiursa ursaring slugma magcargo swinub piloswine corsola remoraid octillery delibird mantine skarmory houndour houndoom phanpy donphan stantler smeargle miltank raikou entei suicune larvitar pupitar tyranitar lugia ho-oh celebi treecko grovyle sceptile torchic combusken blaziken mudkip marshtomp swampert poochyena mightyena zigzagoon linoone wurmple silcoon beautifly cascoon dustox lotad lombre ludicolo seedot nuzleaf shiftry taillow swellow wingull pelipper ralts kirlia gardevoir surskit masquerain shroomish breloom slakoth vigoroth slaking nincada ninjask shedinja whismur loudred exploud makuhita hariyama nosepass skitty delcatty sableye mawile aron lairon aggron meditite medicham electrike manectric plusle minun volbeat illumise roselia gulpin swalot carvanha sharpedo wailmer wailord numel camerupt torkoal spoink grumpig spinda trapinch vibrava flygon cacnea cacturne swablu altaria zangoose seviper lunatone solrock barboach whiscash corphish crawdaunt baltoy claydol lileep cradily anorith armaldo feebas milotic castform castform-sunny castform-rainy castform-snowy kecleon shuppet banette duskull dusclops tropius chimecho absol snorunt glalie spheal sealeo walrein clamperl huntail gorebyss relicanth luvdisc bagon shelgon salamence beldum metang metagross regirock regice registeel latias latios kyogre groudon rayquaza jirachi deoxys-normal deoxys-attack deoxys-defense deoxys-speed",
  letsgo: "bulbasaur ivysaur venusaur venusaur-mega charmander charmeleon charizard charizard-mega-x charizard-mega-y squirtle wartortle blastoise blastoise-mega caterpie metapod butterfree weedle kakuna beedrill beedrill-mega pidgey pidgeotto pidgeot pidgeot-mega rattata rattata-alola raticate raticate-alola spearow fearow ekans arbok pikachu pikachu-starter raichu raichu-alola sandshrew sandshrew-alola sandslash sandslash-alola nidoran-f nidorina nidoqueen nidoran-m nidorino nidoking clefairy clefable vulpix vulpix-alola ninetales ninetales-alola jigglypuff wigglytuff zubat golbat oddish gloom vileplume paras parasect venonat venomoth diglett diglett-alola dugtrio dugtrio-alola meowth meowth-alola persian persian-alola psyduck golduck mankey primeape growlithe arcanine poliwag poliwhirl poliwrath abra kadabra alakazam alakazam-mega machop machoke machamp bellsprout weepinbell victreebel tentacool tentacruel geodude geodude-alola graveler graveler-alola golem golem-alola ponyta rapidash slowpoke slowbro slowbro-mega magnemite magneton farfetchd doduo dodrio seel dewgong grimer grimer-alola muk muk-alola shellder cloyster gastly haunter gengar gengar-mega onix drowzee hypno krabby kingler voltorb electrode exeggcute exeggutor exeggutor-alola cubone marowak marowak-alola hitmonlee hitmonchan lickitung koffing weezing rhyhorn rhydon chansey tangela kangaskhan kangaskhan-mega horsea seadra goldeen seaking staryu starmie mr-mime scyther jynx electabuzz magmar pinsir pinsir-mega tauros magikarp gyarados gyarados-mega lapras ditto eevee eevee-starter vaporeon jolteon flareon porygon omanyte omastar kabuto kabutops aerodactyl aerodactyl-mega snorlax articuno zapdos moltres dratini dragonair dragonite mewtwo mewtwo-mega-x mewtwo-mega-y mew meltan melmetal",
  swsh: "bulbasaur ivysaur venusaur charmander charmeleon charizard squirtle wartortle blastoise caterpie metapod butterfree pichu pikachu pikachu-world-cap raichu raichu-alola sandshrew sandshrew-alola sandslash sandslash-alola nidoran-f nidorina nidoqueen nidoran-m nidorino nidoking cleffa clefairy clefable vulpix vulpix-alola ninetales ninetales-alola igglybuff jigglypuff wigglytuff zubat golbat crobat oddish gloom vileplume bellossom diglett diglett-alola dugtrio dugtrio-alola meowth meowth-alola meowth-galar persian persian-alola psyduck golduck growlithe arcanine poliwag poliwhirl poliwrath politoed abra kadabra alakazam machop machoke machamp tentacool tentacruel ponyta ponyta-galar rapidash rapidash-galar slowpoke slowpoke-galar slowbro slowbro-galar slowking slowking-galar magnemite magneton magnezone farfetchd farfetchd-galar shellder cloyster gastly haunter gengar onix steelix krabby kingler exeggcute exeggutor exeggutor-alola cubone marowak marowak-alola tyrogue hitmonlee hitmonchan hitmontop lickitung lickilicky koffing weezing weezing-galar rhyhorn rhydon rhyperior happiny chansey blissey tangela tangrowth kangaskhan horsea seadra kingdra goldeen seaking staryu starmie mime-jr mr-mime mr-mime-galar scyther scizor smoochum jynx elekid electabuzz electivire magby magmar magmortar pinsir tauros magikarp gyarados lapras ditto eevee vaporeon jolteon flareon espeon umbreon leafeon glaceon sylveon porygon porygon2 porygon-z omanyte omastar kabuto kabutops aerodactyl munchlax snorlax articuno articuno-galar zapdos zapdos-galar moltres moltres-galar dratini dragonair dragonite hoothoot noctowl chinchou lanturn togepi togetic togekiss natu xatu azurill marill azumarill bonsly sudowoodo wooper quagsire wynaut wobbuffet dunsparce qwilfish shuckle heracross sneasel weavile swinub piloswine mamoswine corsola corsola-galar remoraid octillery delibird mantyke mantine skarmory miltank larvitar pupitar tyranitar zigzagoon zigzagoon-galar linoone linoone-galar lotad lombre ludicolo seedot nuzleaf shiftry wingull pelipper ralts kirlia gardevoir gallade nincada ninjask shedinja whismur loudred exploud sableye mawile aron lairon aggron electrike manectric budew roselia roserade carvanha sharpedo wailmer wailord torkoal trapinch vibrava flygon swablu altaria lunatone solrock barboach whiscash corphish crawdaunt baltoy claydol lileep cradily anorith armaldo feebas milotic duskull dusclops dusknoir absol snorunt glalie froslass spheal sealeo walrein relicanth bagon shelgon salamence beldum metang metagross regirock regice registeel shinx luxio luxray combee vespiquen cherubi cherrim cherrim-sunshine shellos shellos-east gastrodon gastrodon-east drifloon drifblim buneary lopunny stunky skuntank bronzor bronzong spiritomb gible gabite garchomp riolu lucario hippopotas hippowdon skorupi drapion croagunk toxicroak snover abomasnow rotom rotom-heat rotom-wash rotom-frost rotom-fan rotom-mow lillipup herdier stoutland purrloin liepard munna musharna pidove tranquill unfezant roggenrola boldore gigalith woobat swoobat drilbur excadrill audino timburr gurdurr conkeldurr tympole palpitoad seismitoad throh sawk venipede whirlipede scolipede cottonee whimsicott petilil lilligant basculin-red-striped basculin-blue-striped sandile krokorok krookodile darumaka darumaka-galar darmanitan-standard darmanitan-zen darmanitan-galar-standard darmanitan-galar-zen maractus dwebble crustle scraggy scrafty sigilyph yamask yamask-galar cofagrigus tirtouga carracosta archen archeops trubbish garbodor zorua zoroark minccino cinccino gothita gothorita gothitelle solosis duosion reuniclus vanillite vanillish vanilluxe emolga karrablast escavalier foongus amoonguss frillish-male frillish-female jellicent-male jellicent-female joltik galvantula ferroseed ferrothorn klink klang klinklang elgyem beheeyem litwick lampent chandelure axew fraxure haxorus cubchoo beartic cryogonal shelmet accelgor stunfisk stunfisk-galar mienfoo mienshao druddigon golett golurk pawniard bisharp bouffalant rufflet braviary vullaby mandibuzz heatmor durant deino zweilous hydreigon larvesta volcarona cobalion terrakion virizion bunnelby diggersby fletchling fletchinder talonflame pancham pangoro espurr meowstic-male meowstic-female honedge doublade aegislash-shield aegislash-blade spritzee aromatisse swirlix slurpuff inkay malamar binacle barbaracle skrelp dragalge clauncher clawitzer helioptile heliolisk tyrunt tyrantrum amaura aurorus hawlucha dedenne carbink goomy sliggoo goodra klefki phantump trevenant pumpkaboo-average pumpkaboo-small pumpkaboo-large pumpkaboo-super gourgeist-average gourgeist-small gourgeist-large gourgeist-super bergmite avalugg noibat noivern grubbin charjabug vikavolt cutiefly ribombee rockruff rockruff-own-tempo lycanroc-midday lycanroc-midnight lycanroc-dusk wishiwashi-solo wishiwashi-school mareanie toxapex mudbray mudsdale dewpider araquanid fomantis lurantis morelull shiinotic salandit salazzle stufful bewear bounsweet steenee tsareena comfey oranguru passimian wimpod golisopod sandygast palossand pyukumuku type-null silvally silvally-fighting silvally-flying silvally-poison silvally-ground silvally-rock silvally-bug silvally-ghost silvally-steel silvally-fire silvally-water silvally-grass silvally-electric silvally-psychic silvally-ice silvally-dragon silvally-dark silvally-fairy turtonator togedemaru mimikyu-disguised mimikyu-busted drampa dhelmise jangmo-o hakamo-o kommo-o grookey thwackey rillaboom scorbunny raboot cinderace sobble drizzile inteleon skwovet greedent rookidee corvisquire corviknight blipbug dottler orbeetle nickit thievul gossifleur eldegoss wooloo dubwool chewtle drednaw yamper boltund rolycoly carkol coalossal applin flapple appletun silicobra sandaconda cramorant cramorant-gulping cramorant-gorging arrokuda barraskewda toxel toxtricity-amped toxtricity-low-key sizzlipede centiskorch clobbopus grapploct sinistea sinistea-antique polteageist polteageist-antique hatenna hattrem hatterene impidimp morgrem grimmsnarl obstagoon perrserker cursola sirfetchd mr-rime runerigus milcery alcremie alcremie-vanilla-cream-berry-sweet alcremie-vanilla-cream-love-sweet alcremie-vanilla-cream-star-sweet alcremie-vanilla-cream-clover-sweet alcremie-vanilla-cream-flower-sweet alcremie-vanilla-cream-ribbon-sweet alcremie-ruby-cream-strawberry-sweet alcremie-ruby-cream-berry-sweet alcremie-ruby-cream-love-sweet alcremie-ruby-cream-star-sweet alcremie-ruby-cream-clover-sweet alcremie-ruby-cream-flower-sweet alcremie-ruby-cream-ribbon-sweet alcremie-matcha-cream-strawberry-sweet alcremie-matcha-cream-berry-sweet alcremie-matcha-cream-love-sweet alcremie-matcha-cream-star-sweet alcremie-matcha-cream-clover-sweet alcremie-matcha-cream-flower-sweet alcremie-matcha-cream-ribbon-sweet alcremie-mint-cream-strawberry-sweet alcremie-mint-cream-berry-sweet alcremie-mint-cream-love-sweet alcremie-mint-cream-star-sweet alcremie-mint-cream-clover-sweet alcremie-mint-cream-flower-sweet alcremie-mint-cream-ribbon-sweet alcremie-lemon-cream-strawberry-sweet alcremie-lemon-cream-berry-sweet alcremie-lemon-cream-love-sweet alcremie-lemon-cream-star-sweet alcremie-lemon-cream-clover-sweet alcremie-lemon-cream-flower-sweet alcremie-lemon-cream-ribbon-sweet alcremie-salted-cream-strawberry-sweet alcremie-salted-cream-berry-sweet alcremie-salted-cream-love-sweet alcremie-salted-cream-star-sweet alcremie-salted-cream-clover-sweet alcremie-salted-cream-flower-sweet alcremie-salted-cream-ribbon-sweet alcremie-ruby-swirl-strawberry-sweet alcremie-ruby-swirl-berry-sweet alcremie-ruby-swirl-love-sweet alcremie-ruby-swirl-star-sweet alcremie-ruby-swirl-clover-sweet alcremie-ruby-swirl-flower-sweet alcremie-ruby-swirl-ribbon-sweet alcremie-caramel-swirl-strawberry-sweet alcremie-caramel-swirl-berry-sweet alcremie-caramel-swirl-love-sweet alcremie-caramel-swirl-star-sweet alcremie-caramel-swirl-clover-sweet alcremie-caramel-swirl-flower-sweet alcremie-caramel-swirl-ribbon-sweet alcremie-rainbow-swirl-strawberry-sweet alcremie-rainbow-swirl-berry-sweet alcremie-rainbow-swirl-love-sweet alcremie-rainbow-swirl-star-sweet alcremie-rainbow-swirl-clover-sweet alcremie-rainbow-swirl-flower-sweet alcremie-rainbow-swirl-ribbon-sweet falinks pincurchin snom frosmoth stonjourner eiscue-ice eiscue-noice indeedee-male indeedee-female morpeko-full-belly morpeko-hangry cufant copperajah dracozolt arctozolt dracovish arctovish duraludon dreepy drakloak dragapult zacian zacian-crowned zamazenta zamazenta-crowned eternatus eternatus-eternamax venusaur-gmax kubfu charizard-gmax urshifu-single-strike blastoise-gmax urshifu-rapid-strike butterfree-gmax zarude pikachu-gmax zarude-dada meowth-gmax regieleki machamp-gmax regidrago gengar-gmax glastrier kingler-gmax spectrier lapras-gmax calyrex eevee-gmax calyrex-ice snorlax-gmax calyrex-shadow garbodor-gmax rillaboom-gmax cinderace-gmax inteleon-gmax corviknight-gmax orbeetle-gmax drednaw-gmax coalossal-gmax flapple-gmax appletun-gmax sandaconda-gmax toxtricity-amped-gmax centiskorch-gmax hatterene-gmax grimmsnarl-gmax alcremie-gmax copperajah-gmax duraludon-gmax urshifu-single-strike-gmax urshifu-rapid-strike-gmax toxtricity-low-key-gmax",
  bdsp: "bulbasaur ivysaur venusaur charmander charmeleon charizard squirtle wartortle blastoise caterpie metapod butterfree weedle kakuna beedrill pidgey pidgeotto pidgeot rattata raticate spearow fearow ekans arbok pichu pikachu raichu sandshrew sandslash nidoran-f nidorina nidoqueen nidoran-m nidorino nidoking cleffa clefairy clefable vulpix ninetales igglybuff jigglypuff wigglytuff zubat golbat crobat oddish gloom vileplume bellossom paras parasect venonat venomoth diglett dugtrio meowth persian psyduck golduck mankey primeape growlithe arcanine poliwag poliwhirl poliwrath politoed abra kadabra alakazam machop machoke machamp bellsprout weepinbell victreebel tentacool tentacruel geodude graveler golem ponyta rapidash slowpoke slowbro slowking magnemite magneton magnezone farfetchd doduo dodrio seel dewgong grimer muk shellder cloyster gastly haunter gengar onix steelix drowzee hypno krabby kingler voltorb electrode exeggcute exeggutor cubone marowak tyrogue hitmonlee hitmonchan hitmontop lickitung lickilicky koffing weezing rhyhorn rhydon rhyperior happiny chansey blissey tangela tangrowth kangaskhan horsea seadra kingdra goldeen seaking staryu starmie mime-jr mr-mime scyther scizor smoochum jynx elekid electabuzz electivire magby magmar magmortar pinsir tauros magikarp gyarados lapras ditto eevee vaporeon jolteon flareon espeon umbreon leafeon glaceon porygon porygon2 porygon-z omanyte omastar kabuto kabutops aerodactyl munchlax snorlax articuno zapdos moltres dratini dragonair dragonite mewtwo mew chikorita bayleef meganium cyndaquil quilava typhlosion totodile croconaw feraligatr sentret furret hoothoot noctowl ledyba ledian spinarak ariados chinchou lanturn togepi togetic togekiss natu xatu mareep flaaffy ampharos azurill marill azumarill bonsly sudowoodo hoppip skiploom jumpluff aipom ambipom sunkern sunflora yanma yanmega wooper quagsire murkrow honchkrow misdreavus mismagius unown unown-b unown-c unown-d unown-e unown-f unown-g unown-h unown-i unown-j unown-k unown-l unown-m unown-n unown-o unown-p unown-q unown-r unown-s unown-t unown-u unown-v unown-w unown-x unown-y unown-z unown-exclamation unown-question wynaut wobbuffet girafarig pineco forretress dunsparce gligar gliscor snubbull granbull qwilfish shuckle heracross sneasel weavile teddiursa ursaring slugma magcargo swinub piloswine mamoswine corsola remoraid octillery delibird mantyke mantine skarmory houndour houndoom phanpy donphan stantler smeargle miltank raikou entei suicune larvitar pupitar tyranitar lugia ho-oh celebi treecko grovyle sceptile torchic combusken blaziken mudkip marshtomp swampert poochyena mightyena zigzagoon linoone wurmple silcoon beautifly cascoon dustox lotad lombre ludicolo seedot nuzleaf shiftry taillow swellow wingull pelipper ralts kirlia gardevoir gallade surskit masquerain shroomish breloom slakoth vigoroth slaking nincada ninjask shedinja whismur loudred exploud makuhita hariyama nosepass probopass skitty delcatty sableye mawile aron lairon aggron meditite medicham electrike manectric plusle minun volbeat illumise budew roselia roserade gulpin swalot carvanha sharpedo wailmer wailord numel camerupt torkoal spoink grumpig spinda trapinch vibrava flygon cacnea cacturne swablu altaria zangoose seviper lunatone solrock barboach whiscash corphish crawdaunt baltoy claydol lileep cradily anorith armaldo feebas milotic castform castform-sunny castform-rainy castform-snowy kecleon shuppet banette duskull dusclops dusknoir tropius chingling chimecho absol snorunt glalie froslass spheal sealeo walrein clamperl huntail gorebyss relicanth luvdisc bagon shelgon salamence beldum metang metagross regirock regice registeel latias latios kyogre groudon rayquaza jirachi deoxys-normal deoxys-attack deoxys-defense deoxys-speed turtwig grotle torterra chimchar monferno infernape piplup prinplup empoleon starly staravia staraptor bidoof bibarel kricketot kricketune shinx luxio luxray cranidos rampardos shieldon bastiodon burmy burmy-sandy burmy-trash wormadam-plant wormadam-sandy wormadam-trash mothim mothim-sandy mothim-trash combee vespiquen pachirisu buizel floatzel cherubi cherrim cherrim-sunshine shellos shellos-east gastrodon gastrodon-east drifloon drifblim buneary lopunny glameow purugly stunky skuntank bronzor bronzong chatot spiritomb gible gabite garchomp riolu lucario hippopotas hippowdon skorupi drapion croagunk toxicroak carnivine finneon lumineon snover abomasnow rotom rotom-heat rotom-wash rotom-frost rotom-fan rotom-mow uxie mesprit azelf dialga palkia heatran regigigas giratina-altered giratina-origin cresselia phione manaphy darkrai shaymin-land shaymin-sky arceus arceus-fighting arceus-flying arceus-poison arceus-ground arceus-rock arceus-bug arceus-ghost arceus-steel arceus-fire arceus-water arceus-grass arceus-electric arceus-psychic arceus-ice arceus-dragon arceus-dark arceus-fairy arceus-unknown",
  pla: "pichu pikachu raichu cleffa clefairy clefable vulpix ninetales zubat golbat crobat paras parasect psyduck golduck growlithe arcanine abra kadabra alakazam machop machoke machamp tentacool tentacruel geodude graveler golem ponyta rapidash magnemite magneton magnezone gastly haunter gengar onix steelix voltorb electrode lickitung lickilicky rhyhorn rhydon rhyperior happiny chansey blissey tangela tangrowth mime-jr mr-mime scyther scizor elekid electabuzz electivire magby magmar magmortar magikarp gyarados eevee vaporeon jolteon flareon espeon umbreon leafeon glaceon sylveon porygon porygon2 porygon-z munchlax snorlax cyndaquil quilava typhlosion togepi togetic togekiss bonsly sudowoodo aipom ambipom yanma yanmega murkrow honchkrow misdreavus mismagius unown unown-b unown-c unown-d unown-e unown-f unown-g unown-h unown-i unown-j unown-k unown-l unown-m unown-n unown-o unown-p unown-q unown-r unown-s unown-t unown-u unown-v unown-w unown-x unown-y unown-z unown-exclamation unown-question gligar gliscor qwilfish heracross sneasel weavile teddiursa ursaring swinub piloswine mamoswine remoraid octillery mantyke mantine stantler wurmple silcoon beautifly cascoon dustox ralts kirlia gardevoir gallade nosepass probopass budew roselia roserade barboach whiscash duskull dusclops dusknoir chingling chimecho snorunt glalie froslass spheal sealeo walrein turtwig grotle torterra chimchar monferno infernape piplup prinplup empoleon starly staravia staraptor bidoof bibarel kricketot kricketune shinx luxio luxray cranidos rampardos shieldon bastiodon burmy burmy-sandy burmy-trash wormadam-plant wormadam-sandy wormadam-trash mothim mothim-sandy mothim-trash combee vespiquen pachirisu buizel floatzel cherubi cherrim cherrim-sunshine shellos shellos-east gastrodon gastrodon-east drifloon drifblim buneary lopunny glameow purugly stunky skuntank bronzor bronzong chatot spiritomb gible gabite garchomp riolu lucario hippopotas hippowdon skorupi drapion croagunk toxicroak carnivine finneon lumineon snover abomasnow rotom rotom-heat rotom-wash rotom-frost rotom-fan rotom-mow uxie mesprit azelf dialga palkia heatran regigigas giratina-altered giratina-origin cresselia phione manaphy darkrai shaymin-land shaymin-sky arceus arceus-fighting arceus-flying arceus-poison arceus-ground arceus-rock arceus-bug arceus-ghost arceus-steel arceus-fire arceus-water arceus-grass arceus-electric arceus-psychic arceus-ice arceus-dragon arceus-dark arceus-fairy arceus-unknown oshawott dewott samurott petilil lilligant basculin-red-striped basculin-blue-striped zorua zoroark rufflet braviary tornadus-incarnate tornadus-therian thundurus-incarnate thundurus-therian landorus-incarnate landorus-therian goomy sliggoo goodra bergmite avalugg rowlet dartrix decidueye wyrdeer kleavor ursaluna basculegion-male sneasler overqwil enamorus-incarnate growlithe-hisui arcanine-hisui voltorb-hisui electrode-hisui typhlosion-hisui qwilfish-hisui sneasel-hisui samurott-hisui lilligant-hisui zorua-hisui zoroark-hisui braviary-hisui sliggoo-hisui goodra-hisui avalugg-hisui decidueye-hisui dialga-origin palkia-origin basculin-white-striped basculegion-female enamorus-therian",
  sv: "bulbasaur ivysaur venusaur charmander charmeleon charizard squirtle wartortle blastoise ekans arbok pichu pikachu raichu raichu-alola sandshrew sandshrew-alola sandslash sandslash-alola cleffa clefairy clefable vulpix vulpix-alola ninetales ninetales-alola igglybuff jigglypuff wigglytuff oddish gloom vileplume bellossom venonat venomoth diglett diglett-alola dugtrio dugtrio-alola meowth meowth-alola meowth-galar persian persian-alola psyduck golduck mankey primeape growlithe arcanine poliwag poliwhirl poliwrath politoed bellsprout weepinbell victreebel tentacool tentacruel geodude geodude-alola graveler graveler-alola golem golem-alola slowpoke slowpoke-galar slowbro slowbro-galar slowking slowking-galar magnemite magneton magnezone doduo dodrio seel dewgong grimer grimer-alola muk muk-alola shellder cloyster gastly haunter gengar drowzee hypno voltorb electrode exeggcute exeggutor exeggutor-alola tyrogue hitmonlee hitmonchan hitmontop koffing weezing weezing-galar rhyhorn rhydon rhyperior happiny chansey blissey horsea seadra kingdra scyther scizor elekid electabuzz electivire magby magmar magmortar tauros magikarp gyarados lapras ditto eevee vaporeon jolteon flareon espeon umbreon leafeon glaceon sylveon porygon porygon2 porygon-z munchlax snorlax dratini dragonair dragonite chikorita bayleef meganium cyndaquil quilava typhlosion totodile croconaw feraligatr sentret furret hoothoot noctowl spinarak ariados chinchou lanturn mareep flaaffy ampharos azurill marill azumarill bonsly sudowoodo hoppip skiploom jumpluff aipom ambipom sunkern sunflora yanma yanmega wooper quagsire murkrow honchkrow misdreavus mismagius girafarig pineco forretress dunsparce gligar gliscor snubbull granbull qwilfish heracross sneasel weavile teddiursa ursaring slugma magcargo swinub piloswine mamoswine delibird skarmory houndour houndoom phanpy donphan stantler smeargle larvitar pupitar tyranitar treecko grovyle sceptile torchic combusken blaziken mudkip marshtomp swampert poochyena mightyena lotad lombre ludicolo seedot nuzleaf shiftry wingull pelipper ralts kirlia gardevoir gallade surskit masquerain shroomish breloom slakoth vigoroth slaking makuhita hariyama nosepass probopass sableye meditite medicham plusle minun volbeat illumise gulpin swalot numel camerupt torkoal spoink grumpig trapinch vibrava flygon cacnea cacturne swablu altaria zangoose seviper barboach whiscash corphish crawdaunt feebas milotic shuppet banette duskull dusclops dusknoir tropius chingling chimecho snorunt glalie froslass luvdisc bagon shelgon salamence beldum metang metagross turtwig grotle torterra chimchar monferno infernape piplup prinplup empoleon starly staravia staraptor kricketot kricketune shinx luxio luxray cranidos rampardos shieldon bastiodon combee vespiquen pachirisu buizel floatzel shellos shellos-east gastrodon gastrodon-east drifloon drifblim stunky skuntank bronzor bronzong spiritomb gible gabite garchomp riolu lucario hippopotas hippowdon croagunk toxicroak finneon lumineon snover abomasnow rotom rotom-heat rotom-wash rotom-frost rotom-fan rotom-mow snivy servine serperior tepig pignite emboar oshawott dewott samurott blitzle zebstrika drilbur excadrill timburr gurdurr conkeldurr sewaddle swadloon leavanny cottonee whimsicott petilil lilligant basculin-red-striped basculin-blue-striped sandile krokorok krookodile scraggy scrafty zorua zoroark minccino cinccino gothita gothorita gothitelle solosis duosion reuniclus ducklett swanna deerling deerling-summer deerling-autumn deerling-winter sawsbuck sawsbuck-summer sawsbuck-autumn sawsbuck-winter foongus amoonguss alomomola joltik galvantula tynamo eelektrik eelektross litwick lampent chandelure axew fraxure haxorus cubchoo beartic cryogonal mienfoo mienshao golett golurk pawniard bisharp rufflet braviary vullaby mandibuzz deino zweilous hydreigon larvesta volcarona chespin quilladin chesnaught fennekin braixen delphox froakie frogadier greninja greninja-battle-bond greninja-ash fletchling fletchinder talonflame scatterbug scatterbug-polar scatterbug-tundra scatterbug-continental scatterbug-garden scatterbug-elegant scatterbug-meadow scatterbug-modern scatterbug-marine scatterbug-archipelago scatterbug-high-plains scatterbug-sandstorm scatterbug-river scatterbug-monsoon scatterbug-savanna scatterbug-sun scatterbug-ocean scatterbug-jungle scatterbug-fancy scatterbug-poke-ball spewpa spewpa-polar spewpa-tundra spewpa-continental spewpa-garden spewpa-elegant spewpa-meadow spewpa-modern spewpa-marine spewpa-archipelago spewpa-high-plains spewpa-sandstorm spewpa-river spewpa-monsoon spewpa-savanna spewpa-sun spewpa-ocean spewpa-jungle spewpa-fancy spewpa-poke-ball vivillon-icy-snow vivillon-polar vivillon-tundra vivillon-continental vivillon-garden vivillon-elegant vivillon vivillon-modern vivillon-marine vivillon-archipelago vivillon-high-plains vivillon-sandstorm vivillon-river vivillon-monsoon vivillon-savanna vivillon-sun vivillon-ocean vivillon-jungle vivillon-fancy vivillon-poke-ball litleo pyroar-male flabebe pyroar-female flabebe-yellow flabebe-orange flabebe-blue flabebe-white floette floette-yellow floette-orange floette-blue floette-white floette-eternal florges florges-yellow florges-orange florges-blue florges-white skiddo gogoat espurr meowstic-male meowstic-female inkay malamar skrelp dragalge clauncher clawitzer hawlucha dedenne carbink goomy sliggoo goodra klefki phantump trevenant bergmite avalugg noibat noivern rowlet dartrix decidueye litten torracat incineroar popplio brionne primarina pikipek trumbeak toucannon yungoos gumshoos grubbin charjabug vikavolt crabrawler crabominable oricorio-baile oricorio-pom-pom oricorio-pau oricorio-sensu cutiefly ribombee rockruff rockruff-own-tempo lycanroc-midday lycanroc-midnight lycanroc-dusk mareanie toxapex mudbray mudsdale dewpider araquanid fomantis lurantis salandit salazzle bounsweet steenee tsareena comfey oranguru passimian sandygast palossand minior-red-meteor minior-orange-meteor minior-yellow-meteor minior-green-meteor minior-blue-meteor minior-indigo-meteor minior-violet-meteor minior-red minior-orange minior-yellow minior-green minior-blue minior-indigo minior-violet komala mimikyu-disguised mimikyu-busted bruxish jangmo-o hakamo-o kommo-o grookey thwackey rillaboom scorbunny raboot cinderace sobble drizzile inteleon skwovet greedent rookidee corvisquire corviknight chewtle drednaw rolycoly carkol coalossal applin flapple appletun silicobra sandaconda cramorant cramorant-gulping cramorant-gorging arrokuda barraskewda toxel toxtricity-amped toxtricity-low-key sinistea sinistea-antique polteageist polteageist-antique hatenna hattrem hatterene impidimp morgrem grimmsnarl milcery alcremie alcremie-vanilla-cream-berry-sweet alcremie-vanilla-cream-love-sweet alcremie-vanilla-cream-star-sweet alcremie-vanilla-cream-clover-sweet alcremie-vanilla-cream-flower-sweet alcremie-vanilla-cream-ribbon-sweet alcremie-ruby-cream-strawberry-sweet alcremie-ruby-cream-berry-sweet alcremie-ruby-cream-love-sweet alcremie-ruby-cream-star-sweet alcremie-ruby-cream-clover-sweet alcremie-ruby-cream-flower-sweet alcremie-ruby-cream-ribbon-sweet alcremie-matcha-cream-strawberry-sweet alcremie-matcha-cream-berry-sweet alcremie-matcha-cream-love-sweet alcremie-matcha-cream-star-sweet alcremie-matcha-cream-clover-sweet alcremie-matcha-cream-flower-sweet alcremie-matcha-cream-ribbon-sweet alcremie-mint-cream-strawberry-sweet alcremie-mint-cream-berry-sweet alcremie-mint-cream-love-sweet alcremie-mint-cream-star-sweet alcremie-mint-cream-clover-sweet alcremie-mint-cream-flower-sweet alcremie-mint-cream-ribbon-sweet alcremie-lemon-cream-strawberry-sweet alcremie-lemon-cream-berry-sweet alcremie-lemon-cream-love-sweet alcremie-lemon-cream-star-sweet alcremie-lemon-cream-clover-sweet alcremie-lemon-cream-flower-sweet alcremie-lemon-cream-ribbon-sweet alcremie-salted-cream-strawberry-sweet alcremie-salted-cream-berry-sweet alcremie-salted-cream-love-sweet alcremie-salted-cream-star-sweet alcremie-salted-cream-clover-sweet alcremie-salted-cream-flower-sweet alcremie-salted-cream-ribbon-sweet alcremie-ruby-swirl-strawberry-sweet alcremie-ruby-swirl-berry-sweet alcremie-ruby-swirl-love-sweet alcremie-ruby-swirl-star-sweet alcremie-ruby-swirl-clover-sweet alcremie-ruby-swirl-flower-sweet alcremie-ruby-swirl-ribbon-sweet alcremie-caramel-swirl-strawberry-sweet alcremie-caramel-swirl-berry-sweet alcremie-caramel-swirl-love-sweet alcremie-caramel-swirl-star-sweet alcremie-caramel-swirl-clover-sweet alcremie-caramel-swirl-flower-sweet alcremie-caramel-swirl-ribbon-sweet alcremie-rainbow-swirl-strawberry-sweet alcremie-rainbow-swirl-berry-sweet alcremie-rainbow-swirl-love-sweet alcremie-rainbow-swirl-star-sweet alcremie-rainbow-swirl-clover-sweet alcremie-rainbow-swirl-flower-sweet alcremie-rainbow-swirl-ribbon-sweet falinks pincurchin snom frosmoth stonjourner eiscue-ice eiscue-noice indeedee-male indeedee-female morpeko-full-belly morpeko-hangry cufant copperajah duraludon dreepy drakloak dragapult kleavor ursaluna basculegion-male overqwil sprigatito floragato meowscarada fuecoco crocalor skeledirge quaxly quaxwell quaquaval lechonk oinkologne-male dudunsparce-two-segment tarountula spidops nymble lokix rellor rabsca growlithe-hisui greavard arcanine-hisui houndstone voltorb-hisui flittle electrode-hisui espathra typhlosion-hisui farigiraf qwilfish-hisui wiglett sneasel-hisui wugtrio samurott-hisui dondozo lilligant-hisui veluza zorua-hisui finizen zoroark-hisui palafin-zero braviary-hisui smoliv sliggoo-hisui dolliv goodra-hisui arboliva avalugg-hisui capsakid decidueye-hisui scovillain tadbulb bellibolt basculin-white-striped varoom basculegion-female revavroom orthworm tauros-paldea-combat-breed tandemaus tauros-paldea-blaze-breed maushold-family-of-four tauros-paldea-aqua-breed cetoddle wooper-paldea cetitan oinkologne-female frigibax dudunsparce-three-segment arctibax palafin-hero baxcalibur maushold-family-of-three tatsugiri-curly tatsugiri-droopy cyclizar tatsugiri-stretchy pawmi squawkabilly-blue-plumage pawmo squawkabilly-yellow-plumage pawmot squawkabilly-white-plumage wattrel gimmighoul-roaming kilowattrel koraidon-limited-build bombirdier koraidon-sprinting-build squawkabilly-green-plumage koraidon-swimming-build flamigo koraidon-gliding-build klawf miraidon-low-power-mode nacli miraidon-drive-mode naclstack miraidon-aquatic-mode garganacl miraidon-glide-mode glimmet glimmora shroodle grafaiai fidough dachsbun maschiff mabosstiff bramblin brambleghast gimmighoul gholdengo great-tusk brute-bonnet sandy-shocks scream-tail flutter-mane slither-wing roaring-moon iron-treads iron-moth iron-hands iron-jugulis iron-thorns iron-bundle iron-valiant ting-lu chien-pao wo-chien chi-yu koraidon miraidon tinkatink tinkatuff tinkaton charcadet armarouge ceruledge toedscool toedscruel kingambit clodsire annihilape walking-wake iron-leaves ursaluna-bloodmoon dipplin poltchageist poltchageist-artisan sinistcha sinistcha-masterpiece okidogi munkidori fezandipiti ogerpon ogerpon-wellspring-mask ogerpon-hearthflame-mask ogerpon-cornerstone-mask archaludon hydrapple gouging-fire raging-bolt iron-boulder iron-crown terapagos terapagos-terastal terapagos-stellar pecharunt",
  za: "bulbasaur ivysaur venusaur venusaur-mega charmander charmeleon charizard charizard-mega-x charizard-mega-y squirtle wartortle blastoise blastoise-mega weedle kakuna beedrill beedrill-mega pidgey pidgeotto pidgeot pidgeot-mega ekans arbok pichu pikachu raichu raichu-alola raichu-mega-x raichu-mega-y cleffa clefairy clefable clefable-mega igglybuff jigglypuff wigglytuff zubat golbat crobat meowth meowth-alola meowth-galar persian persian-alola mankey primeape abra kadabra alakazam alakazam-mega machop machoke machamp bellsprout weepinbell victreebel victreebel-mega slowpoke slowpoke-galar slowbro slowbro-mega slowbro-galar slowking slowking-galar farfetchd farfetchd-galar gastly haunter gengar gengar-mega onix steelix steelix-mega cubone marowak marowak-alola kangaskhan kangaskhan-mega staryu starmie starmie-mega mime-jr mr-mime mr-mime-galar scyther scizor scizor-mega pinsir pinsir-mega magikarp gyarados gyarados-mega eevee vaporeon jolteon flareon espeon umbreon leafeon glaceon sylveon porygon porygon2 porygon-z aerodactyl aerodactyl-mega dratini dragonair dragonite dragonite-mega mewtwo mewtwo-mega-x mewtwo-mega-y chikorita bayleef meganium meganium-mega totodile croconaw feraligatr feraligatr-mega spinarak ariados mareep flaaffy ampharos ampharos-mega qwilfish heracross heracross-mega delibird skarmory skarmory-mega houndour houndoom houndoom-mega larvitar pupitar tyranitar tyranitar-mega treecko grovyle sceptile sceptile-mega torchic combusken blaziken blaziken-mega mudkip marshtomp swampert swampert-mega ralts kirlia gardevoir gardevoir-mega gallade gallade-mega sableye sableye-mega mawile mawile-mega aron lairon aggron aggron-mega meditite medicham medicham-mega electrike manectric manectric-mega budew roselia roserade gulpin swalot carvanha sharpedo sharpedo-mega numel camerupt camerupt-mega spoink grumpig swablu altaria altaria-mega zangoose seviper feebas milotic kecleon shuppet banette banette-mega chingling chimecho chimecho-mega absol absol-mega absol-mega-z snorunt glalie glalie-mega froslass froslass-mega bagon shelgon salamence salamence-mega beldum metang metagross metagross-mega latias latias-mega latios latios-mega kyogre kyogre-primal groudon groudon-primal rayquaza rayquaza-mega starly staravia staraptor staraptor-mega buneary lopunny lopunny-mega gible gabite garchomp garchomp-mega garchomp-mega-z riolu lucario lucario-mega lucario-mega-z hippopotas hippowdon snover abomasnow abomasnow-mega rotom rotom-heat rotom-wash rotom-frost rotom-fan rotom-mow heatran heatran-mega darkrai darkrai-mega tepig pignite emboar emboar-mega patrat watchog purrloin liepard pansage simisage pansear simisear panpour simipour munna musharna drilbur excadrill excadrill-mega audino audino-mega throh sawk venipede whirlipede scolipede scolipede-mega sandile krokorok krookodile scraggy scrafty scrafty-mega yamask yamask-galar cofagrigus trubbish garbodor vanillite vanillish vanilluxe emolga foongus amoonguss tynamo eelektrik eelektross eelektross-mega litwick lampent chandelure chandelure-mega cryogonal stunfisk stunfisk-galar golett golurk golurk-mega cobalion terrakion virizion keldeo-ordinary keldeo-resolute meloetta-aria meloetta-pirouette genesect genesect-douse genesect-shock genesect-burn genesect-chill chespin quilladin chesnaught chesnaught-mega fennekin braixen delphox delphox-mega froakie frogadier greninja greninja-battle-bond greninja-ash greninja-mega bunnelby diggersby fletchling fletchinder talonflame scatterbug scatterbug-polar scatterbug-tundra scatterbug-continental scatterbug-garden scatterbug-elegant scatterbug-meadow scatterbug-modern scatterbug-marine scatterbug-archipelago scatterbug-high-plains scatterbug-sandstorm scatterbug-river scatterbug-monsoon scatterbug-savanna scatterbug-sun scatterbug-ocean scatterbug-jungle scatterbug-fancy scatterbug-poke-ball spewpa spewpa-polar spewpa-tundra spewpa-continental spewpa-garden spewpa-elegant spewpa-meadow spewpa-modern spewpa-marine spewpa-archipelago spewpa-high-plains spewpa-sandstorm spewpa-river spewpa-monsoon spewpa-savanna spewpa-sun spewpa-ocean spewpa-jungle spewpa-fancy spewpa-poke-ball vivillon-icy-snow vivillon-polar vivillon-tundra vivillon-continental vivillon-garden vivillon-elegant vivillon vivillon-modern vivillon-marine vivillon-archipelago vivillon-high-plains vivillon-sandstorm vivillon-river vivillon-monsoon vivillon-savanna vivillon-sun vivillon-ocean vivillon-jungle vivillon-fancy vivillon-poke-ball litleo pyroar-male pyroar-mega flabebe pyroar-female flabebe-yellow flabebe-orange flabebe-blue flabebe-white floette floette-yellow floette-orange floette-blue floette-white floette-eternal floette-mega florges florges-yellow florges-orange florges-blue florges-white skiddo gogoat pancham pangoro furfrou furfrou-heart furfrou-star furfrou-diamond furfrou-debutante furfrou-matron furfrou-dandy furfrou-la-reine furfrou-kabuki furfrou-pharaoh espurr meowstic-male meowstic-female meowstic-male-mega meowstic-female-mega honedge doublade aegislash-shield aegislash-blade spritzee aromatisse swirlix slurpuff inkay malamar malamar-mega binacle barbaracle barbaracle-mega skrelp dragalge dragalge-mega clauncher clawitzer helioptile heliolisk tyrunt tyrantrum amaura aurorus hawlucha hawlucha-mega dedenne carbink goomy sliggoo goodra klefki phantump trevenant pumpkaboo-average pumpkaboo-small pumpkaboo-large pumpkaboo-super gourgeist-average gourgeist-small gourgeist-large gourgeist-super bergmite avalugg noibat noivern xerneas xerneas-active yveltal zygarde-50 zygarde-10 zygarde-10-power-construct zygarde-50-power-construct zygarde-complete zygarde-mega diancie diancie-mega hoopa hoopa-unbound volcanion crabrawler crabominable crabominable-mega wimpod golisopod golisopod-mega sandygast palossand mimikyu-disguised mimikyu-busted drampa drampa-mega magearna magearna-original magearna-mega magearna-original-mega marshadow zeraora zeraora-mega meltan melmetal rookidee corvisquire corviknight nickit thievul toxel toxtricity-amped toxtricity-low-key clobbopus grapploct perrserker sirfetchd mr-rime runerigus falinks falinks-mega indeedee-male indeedee-female morpeko-full-belly morpeko-hangry kleavor overqwil greavard houndstone qwilfish-hisui dondozo sliggoo-hisui goodra-hisui avalugg-hisui capsakid scovillain scovillain-mega frigibax arctibax baxcalibur baxcalibur-mega tatsugiri-curly tatsugiri-droopy tatsugiri-curly-mega tatsugiri-droopy-mega cyclizar tatsugiri-stretchy tatsugiri-stretchy-mega squawkabilly-blue-plumage squawkabilly-yellow-plumage squawkabilly-white-plumage gimmighoul-roaming squawkabilly-green-plumage flamigo nacli naclstack garganacl glimmet glimmora glimmora-mega shroodle grafaiai fidough dachsbun maschiff mabosstiff gimmighoul gholdengo tinkatink tinkatuff tinkaton charcadet armarouge ceruledge annihilape"
};
// </formes-par-jeu>
