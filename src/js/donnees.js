// Game data shared by every page: the games catalogue, type and stat names,
// counting modes, the HOME-box rule and the per-game form lists.
// First script of the page: it only defines constants and small pure helpers.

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
const GAME_FORMS_RAW = {};
// </formes-par-jeu>
