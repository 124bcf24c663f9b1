// The Pokémon sheet: loaders of the large data modules, their idle-time
// pre-loading, and the type chips, chart and weaknesses by era.

// ---------------------------------------------------------------------------
// Data files beside the embedded reserve

function cheminReserve(fichier) {
  const script = document.querySelector('script[src*="donnees-embarquees.js"]');
  const src = script ? script.getAttribute("src") : null;
  if (!src) return "js/" + fichier;
  const i = src.lastIndexOf("donnees-embarquees.js");
  return src.slice(0, i) + fichier + src.slice(i + "donnees-embarquees.js".length);
}

function cheminTypes() {
  const script = document.querySelector('script[src*="donnees-embarquees.js"]');
  const src = script ? script.getAttribute("src") : "";
  const i = src.indexOf("js/donnees-embarquees.js");
  return i < 0 ? "types/" : src.slice(0, i) + "types/";
}

// ---------------------------------------------------------------------------
// Sheet records of the embedded reserve

function fichesEmbarquees() {
  const reserve = typeof DONNEES_EMBARQUEES !== "undefined" ? DONNEES_EMBARQUEES : null;
  const fiches = reserve && reserve.fiches;
  return fiches && fiches.especes && fiches.dico ? fiches : null;
}

// A form with a record of its own (Hisuian Decidueye) never borrows its
// species' stats or encounters.
function ficheEmbarquee(entry) {
  const fiches = fichesEmbarquees();
  if (!fiches || !entry) return null;
  return fiches.especes[entry.id] || fiches.especes[entry.speciesId] || null;
}

// Dictionary words stay French whatever the names language.
function motDico(famille, id) {
  const fiches = fichesEmbarquees();
  const dico = fiches && Object.prototype.hasOwnProperty.call(fiches.dico, famille) ? fiches.dico[famille] : null;
  const mot = dico && Object.prototype.hasOwnProperty.call(dico, id) ? dico[id] : null;
  return mot ? mot.fr || mot.en || null : null;
}

function messageVide(cible, texte) {
  if (!cible) return;
  cible.textContent = "";
  const p = document.createElement("p");
  p.className = "fiche-vide";
  p.textContent = texte;
  cible.appendChild(p);
}

// One promise per file: concurrent callers share the script element; a
// failure is forgotten so that the next caller tries again.
const [chargerDescriptions, chargerAttaques, chargerLieux, chargerCobblemon] = (() => {
  function chargeur(fichier, lireGlobal) {
    let enCours = null;
    return function charger() {
      const deja = lireGlobal();
      if (deja !== undefined) return Promise.resolve(deja);
      if (enCours) return enCours;
      enCours = new Promise((resoudre, rejeter) => {
        const script = document.createElement("script");
        script.src = cheminReserve(fichier);
        const echouer = (message) => {
          script.remove();
          rejeter(new Error(message));
        };
        script.addEventListener("load", () => {
          const valeur = lireGlobal();
          if (valeur !== undefined) resoudre(valeur);
          else echouer("réserve illisible");
        });
        script.addEventListener("error", () => echouer("réserve introuvable"));
        document.head.appendChild(script);
      });
      enCours.catch(() => { enCours = null; });
      return enCours;
    };
  }
  // Each global is named in full: top-level constants of a classic script
  // are not properties of the window.
  return [
    chargeur("donnees-descriptions.js", () => typeof DONNEES_DESCRIPTIONS !== "undefined" ? DONNEES_DESCRIPTIONS : undefined),
    chargeur("donnees-attaques.js", () => typeof DONNEES_ATTAQUES !== "undefined" ? DONNEES_ATTAQUES : undefined),
    chargeur("donnees-lieux.js", () => typeof DONNEES_LIEUX !== "undefined" ? DONNEES_LIEUX : undefined),
    chargeur("donnees-cobblemon.js", () => typeof DONNEES_COBBLEMON !== "undefined" ? DONNEES_COBBLEMON : undefined)
  ];
})();

function quandLibre(quoi, delai) {
  if (typeof window.requestIdleCallback === "function") {
    return window.requestIdleCallback(quoi, { timeout: delai || 4000 });
  }
  return window.setTimeout(quoi, delai || 1500);
}

function peutPrechauffer() {
  const connexion = typeof navigator !== "undefined" ? navigator.connection : null;
  if (!connexion) return true;
  if (connexion.saveData) return false;
  return !/(^|-)2g$/.test(String(connexion.effectiveType || ""));
}

// Once per page life, one file per idle slot: evaluating the three large
// files together would freeze the first sheet for seconds. The Cobblemon
// spawns concern one tab only and wait until asked.
const prechaufferReserves = (() => {
  let fait = false;
  return function prechaufferReserves() {
    if (fait) return;
    fait = true;
    try {
      if (!peutPrechauffer()) return;
      const etapes = [chargerDescriptions, chargerAttaques, chargerLieux];
      const suivante = (i) => {
        if (i >= etapes.length) return;
        quandLibre(() => {
          try {
            etapes[i]().then(() => suivante(i + 1), () => {});
          } catch (e) {
            // the sheet asks again when it needs the file
          }
        });
      };
      suivante(0);
    } catch (e) {
      // pre-loading is a convenience: never a failure of the page
    }
  };
})();

// ---------------------------------------------------------------------------
// Type chips

const TYPE_COULEURS = {
  1: "#9099a1", 2: "#ce4069", 3: "#8fa8dd", 4: "#a866c9", 5: "#d97946", 6: "#c7b78b",
  7: "#90c12c", 8: "#5269ac", 9: "#5a8ea1", 10: "#ff9d55", 11: "#4d90d5", 12: "#63bb5b",
  13: "#f4d23c", 14: "#f97176", 15: "#74cec0", 16: "#0b6dc3", 17: "#5a5366", 18: "#ec8fe6"
};

const TYPE_FICHIERS = {
  1: "normal.png", 2: "combat.png", 3: "vol.png", 4: "poison.png", 5: "sol.png",
  6: "roche.png", 7: "insecte.png", 8: "spectre.png", 9: "acier.png", 10: "feu.png",
  11: "eau.png", 12: "plante.png", 13: "electrik.png", 14: "psy.png", 15: "glace.png",
  16: "dragon.png", 17: "tenebres.png", 18: "fee.png"
};

function nomDuType(id) {
  return TYPES_FR[id] || "Type " + id;
}

function puceTypeTexte(id) {
  const puce = document.createElement("span");
  puce.className = "type-chip";
  puce.style.background = TYPE_COULEURS[id] || "#666";
  puce.textContent = nomDuType(id);
  return puce;
}

// Never lazily loaded, so that a missing logo fails at once and turns into
// the text chip instead of leaving a hole.
function puceType(id) {
  const fichier = TYPE_FICHIERS[id];
  if (!fichier) return puceTypeTexte(id);
  const img = document.createElement("img");
  img.className = "type-img";
  img.alt = nomDuType(id);
  img.title = nomDuType(id);
  img.addEventListener("error", () => {
    if (img.parentNode) img.parentNode.replaceChild(puceTypeTexte(id), img);
  });
  img.src = cheminTypes() + fichier;
  return img;
}

// ---------------------------------------------------------------------------
// Type chart in the attacking direction, by era

const TYPE_RELATIONS = {
  1: { double: [], moitie: [6, 9], nul: [8] },
  2: { double: [1, 6, 9, 15, 17], moitie: [3, 4, 7, 14, 18], nul: [8] },
  3: { double: [2, 7, 12], moitie: [6, 9, 13], nul: [] },
  4: { double: [12, 18], moitie: [4, 5, 6, 8], nul: [9] },
  5: { double: [4, 6, 9, 10, 13], moitie: [7, 12], nul: [3] },
  6: { double: [3, 7, 10, 15], moitie: [2, 5, 9], nul: [] },
  7: { double: [12, 14, 17], moitie: [2, 3, 4, 8, 9, 10, 18], nul: [] },
  8: { double: [8, 14], moitie: [17], nul: [1] },
  9: { double: [6, 15, 18], moitie: [9, 10, 11, 13], nul: [] },
  10: { double: [7, 9, 12, 15], moitie: [6, 10, 11, 16], nul: [] },
  11: { double: [5, 6, 10], moitie: [11, 12, 16], nul: [] },
  12: { double: [5, 6, 11], moitie: [3, 4, 7, 9, 10, 12, 16], nul: [] },
  13: { double: [3, 11], moitie: [12, 13, 16], nul: [5] },
  14: { double: [2, 4], moitie: [9, 14], nul: [17] },
  15: { double: [3, 5, 12, 16], moitie: [9, 10, 11, 15], nul: [] },
  16: { double: [16], moitie: [9], nul: [18] },
  17: { double: [8, 14], moitie: [2, 17, 18], nul: [] },
  18: { double: [2, 16, 17], moitie: [4, 9, 10], nul: [] }
};

// Only the rows that differ; a row given here replaces the current one whole.
const TYPE_RELATIONS_PASSEES = {
  1: {
    4: { double: [12, 7], moitie: [4, 5, 6, 8], nul: [] },
    7: { double: [12, 14, 4], moitie: [2, 3, 8, 10], nul: [] },
    8: { double: [8], moitie: [], nul: [1, 14] },
    10: { double: [7, 12, 15], moitie: [6, 10, 11, 16], nul: [] },
    14: { double: [2, 4], moitie: [14], nul: [] },
    15: { double: [3, 5, 12, 16], moitie: [11, 15], nul: [] }
  },
  2: {
    8: { double: [8, 14], moitie: [17, 9], nul: [1] },
    9: { double: [6, 15], moitie: [9, 10, 11, 13], nul: [] },
    17: { double: [8, 14], moitie: [2, 17, 9], nul: [] }
  }
};

const TYPE_APPARITION = { 9: 2, 17: 2, 18: 6 };

// The chart changed only twice, hence three eras. Every other key, the HOME
// tab and Cobblemon follow today's rules.
const ERE_DES_TYPES = {
  rby: 1, jaune: 1,
  gsc: 2, cristal: 2, rse: 2, emeraude: 2, frlg: 2, dp: 2, pt: 2, hgss: 2, bw: 2, b2w2: 2
};

// What hurts first; the neutral row comes last so that all 18 types show.
const AFFINITE_LIGNES = [
  { mult: 4, label: "×4", classe: "tres-faible", aide: "Dégâts quadruplés" },
  { mult: 2, label: "×2", classe: "faible", aide: "Dégâts doublés" },
  { mult: 0.5, label: "×0.5", classe: "resiste", aide: "Dégâts de moitié" },
  { mult: 0.25, label: "×0.25", classe: "tres-resiste", aide: "Dégâts au quart" },
  { mult: 0, label: "×0", classe: "immunise", aide: "Aucun dégât : immunisé" },
  { mult: 1, label: "×1", classe: "neutre", aide: "Dégâts normaux : ni faiblesse ni résistance" }
];

function ereDesTypes(cleJeu) {
  return Object.prototype.hasOwnProperty.call(ERE_DES_TYPES, cleJeu) ? ERE_DES_TYPES[cleJeu] : 6;
}

// Eras 3 to 5 share the chart of era 2; anything else reads as today.
function ereDuTableau(ere) {
  const n = Number(ere);
  if (!Number.isFinite(n) || n >= 6) return 6;
  return n >= 2 ? 2 : 1;
}

function typeExiste(id, ere) {
  const apparition = TYPE_APPARITION[id];
  return apparition === undefined || apparition <= ere;
}

function typesDeLEre(ids, ere) {
  return (ids || []).filter((id) => typeExiste(id, ere));
}

function relationsDeLEre(ere) {
  const tableau = ereDuTableau(ere);
  if (tableau >= 6) return TYPE_RELATIONS;
  const remplacements = TYPE_RELATIONS_PASSEES[tableau] || {};
  const garder = (liste) => liste.filter((id) => typeExiste(id, tableau));
  const relations = {};
  for (const cle of Object.keys(TYPE_RELATIONS)) {
    const id = Number(cle);
    if (!typeExiste(id, tableau)) continue;
    const rangee = remplacements[id] || TYPE_RELATIONS[id];
    relations[id] = { double: garder(rangee.double), moitie: garder(rangee.moitie), nul: garder(rangee.nul) };
  }
  return relations;
}

// The Pokémon's own types are reduced to the era first: a Normal/Fairy
// species was plain Normal before Fairy existed.
function affinitesDe(ids, ere) {
  const tableau = ereDuTableau(ere === undefined ? 6 : ere);
  const relations = relationsDeLEre(tableau);
  const defense = typesDeLEre(ids, tableau);
  const groupes = { 4: [], 2: [], 1: [], 0.5: [], 0.25: [], 0: [] };
  for (const cle of Object.keys(TYPES_FR)) {
    const rangee = relations[cle];
    if (!rangee) continue;
    let mult = 1;
    for (const d of defense) {
      if (rangee.nul.includes(d)) mult *= 0;
      else if (rangee.double.includes(d)) mult *= 2;
      else if (rangee.moitie.includes(d)) mult *= 0.5;
    }
    groupes[mult].push(Number(cle));
  }
  return groupes;
}

const NOTES_EPOQUE = {
  1: "Table de la première génération : ni Acier, ni Ténèbres, ni Fée.",
  2: "Table des générations 2 à 5 : la Fée n'existe pas encore."
};

function dessinerAffinites(ids) {
  const bloc = typeof ficheAffinites !== "undefined" ? ficheAffinites : null;
  if (!bloc) return;
  const connus = (ids || []).filter((id) => TYPES_FR[id]);
  if (!connus.length) {
    messageVide(bloc, "Types inconnus : les faiblesses ne peuvent pas être calculées.");
    return;
  }
  const onglet = typeof currentTab !== "undefined" ? currentTab : null;
  const ere = ereDuTableau(ereDesTypes(onglet));
  bloc.textContent = "";
  // Never a neutral result for every type: that would be silently wrong.
  if (!typesDeLEre(connus, ere).length) {
    messageVide(bloc, "Son type d'aujourd'hui n'existait pas dans ce jeu — il en avait un autre, que le relevé ne connaît pas. Ses faiblesses d'époque ne peuvent pas être calculées.");
    return;
  }
  if (NOTES_EPOQUE[ere]) {
    const note = document.createElement("p");
    note.className = "affinites-epoque";
    note.textContent = NOTES_EPOQUE[ere];
    bloc.appendChild(note);
  }
  const groupes = affinitesDe(connus, ere);
  for (const ligne of AFFINITE_LIGNES) {
    const types = groupes[ligne.mult];
    if (!types.length) continue;
    const rangee = document.createElement("div");
    rangee.className = "affinite " + ligne.classe;
    const mult = document.createElement("span");
    mult.className = "affinite-mult";
    mult.textContent = ligne.label;
    mult.title = ligne.aide;
    const puces = document.createElement("span");
    puces.className = "affinite-types";
    for (const id of types) puces.appendChild(puceType(id));
    rangee.append(mult, puces);
    bloc.appendChild(rangee);
  }
}
