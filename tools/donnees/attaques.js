// Learned moves: every entry's learnset per version group, identical
// learnsets written once, machine moves packed as bits over the group's
// palette of machine moves.

"use strict";

const path = require("path");
const { ErreurDonnees, lireFichier, noms, nomsDesVersions, entier, parId } = require("./commun");

const METHODE_MACHINE = 4;
// Machine items are named tm01, hm05, tr12; the page shows them in French.
const PREFIXES_MACHINES = { tm: "CT", hm: "CS", tr: "DT" };

// Bit i of the flags is byte i >> 3, bit i & 7, least significant first;
// trailing empty bytes are left out, standard Base64 without its padding.
function encoderDrapeaux(positions) {
  if (!positions.length) return "";
  const octets = Buffer.alloc((Math.max(...positions) >> 3) + 1);
  for (const i of positions) octets[i >> 3] |= 1 << (i & 7);
  return octets.toString("base64").replace(/=+$/, "");
}

function encoderBloc(drapeaux, elements) {
  return encoderDrapeaux(drapeaux) + "|" + elements.map(([capacite, methode, niveau]) =>
    capacite.toString(36) + "." + methode + (niveau ? "." + niveau.toString(36) : "")).join(",");
}

function libelleMachine(identifiant) {
  const m = /^(tm|hm|tr)(\d+)$/.exec(identifiant || "");
  return m ? PREFIXES_MACHINES[m[1]] + m[2] : null;
}

// Legends Z-A's learnsets, from the game's own text files: per species
// (forms are numbered there in an order of the game's own, so they are left
// out), level-up moves by French name (the move list's line is the move's id)
// and machine moves by machine number.
function lireAttaquesZa(dossier, machinesDuGroupe) {
  const fichier = path.join(dossier, "French_personal.txt");
  const idDuNom = new Map();
  lireFichier(path.join(dossier, "French_moves.txt")).split(/\r?\n/).forEach((nom, id) => {
    if (id > 0 && nom.trim() && !idDuNom.has(nom.trim())) idDuNom.set(nom.trim(), id);
  });
  const parEspece = new Map();
  let espece = null;
  let section = null;
  lireFichier(fichier).split(/\r?\n/).forEach((ligne, i) => {
    const entete = /^(\d+) - (\S+) #/.exec(ligne);
    if (entete) { espece = /-\d+$/.test(entete[2]) ? null : Number(entete[1]); section = null; return; }
    if (/^Level Up Moves:/.test(ligne)) { section = "niveau"; return; }
    if (/^TM Learn:/.test(ligne)) { section = "machine"; return; }
    const element = /^- \[(TM)?(\d+)\] (.+?)(?: \{\d+\})?$/.exec(ligne);
    if (!element) { if (!/^- /.test(ligne)) section = null; return; }
    if (!espece || !section) return;
    const capacite = section === "machine" ? machinesDuGroupe.get(Number(element[2])) : idDuNom.get(element[3].trim());
    if (!capacite) throw new ErreurDonnees(path.basename(fichier) + " : ligne " + (i + 1) + ", capacité « " + element[3] + " » inconnue");
    if (!parEspece.has(espece)) parEspece.set(espece, []);
    parEspece.get(espece).push({ capacite, methode: section === "machine" ? METHODE_MACHINE : 1, niveau: section === "machine" ? 0 : Number(element[2]), ordre: i });
  });
  return parEspece;
}

function construireAttaques(table, dossierZa) {
  const versionsCsv = table("versions");
  const nomsVersions = nomsDesVersions(table);
  const groupesCsv = table("version_groups");
  const groupes = {};
  for (const g of groupesCsv.slice().sort((a, b) => a.id - b.id)) {
    // A group is named after its versions: "Rouge / Bleu".
    const siennes = versionsCsv.filter((v) => v.version_group_id === g.id).sort((a, b) => a.id - b.id);
    const nom = (langue) => siennes.map((v) => (nomsVersions.get(v.id) || {})[langue]).filter(Boolean).join(" / ") || null;
    groupes[g.id] = [g.identifier, nom("fr"), nom("en"), Number(g.order)];
  }
  const versions = {};
  for (const v of versionsCsv.slice().sort((a, b) => a.id - b.id)) {
    if (!groupes[v.version_group_id]) throw new ErreurDonnees("versions.csv : groupe " + v.version_group_id + " inconnu de version_groups.csv");
    versions[v.identifier] = Number(v.version_group_id);
  }

  // Rows per entry and group, in the table's order.
  const parEntree = new Map();
  const utilisees = new Set();
  const machinesApprises = new Map();
  for (const r of table("pokemon_moves")) {
    const entree = Number(r.pokemon_id);
    const groupe = r.version_group_id;
    const capacite = Number(r.move_id);
    const methode = Number(r.pokemon_move_method_id);
    if (!entree || !capacite || !methode || !groupes[groupe]) {
      throw new ErreurDonnees("pokemon_moves.csv : ligne illisible (" + [r.pokemon_id, r.version_group_id, r.move_id].join(", ") + ")");
    }
    if (!parEntree.has(entree)) parEntree.set(entree, new Map());
    const parGroupe = parEntree.get(entree);
    if (!parGroupe.has(groupe)) parGroupe.set(groupe, []);
    parGroupe.get(groupe).push({ capacite, methode, niveau: entier(r.level) || 0, ordre: entier(r.order) || 0 });
    utilisees.add(capacite);
    if (methode === METHODE_MACHINE) {
      if (!machinesApprises.has(groupe)) machinesApprises.set(groupe, new Set());
      machinesApprises.get(groupe).add(capacite);
    }
  }

  const groupeZa = Object.keys(groupes).find((g) => groupes[g][0] === "legends-za");
  if (!groupeZa) throw new ErreurDonnees("version_groups.csv n'a pas le groupe « legends-za »");
  const machinesZa = new Map(table("machines").filter((r) => r.version_group_id === groupeZa)
    .map((r) => [Number(r.machine_number), Number(r.move_id)]));
  for (const [espece, lignes] of lireAttaquesZa(dossierZa, machinesZa)) {
    if (!parEntree.has(espece)) parEntree.set(espece, new Map());
    if (parEntree.get(espece).has(groupeZa)) continue;
    parEntree.get(espece).set(groupeZa, lignes);
    for (const l of lignes) {
      utilisees.add(l.capacite);
      if (l.methode !== METHODE_MACHINE) continue;
      if (!machinesApprises.has(groupeZa)) machinesApprises.set(groupeZa, new Set());
      machinesApprises.get(groupeZa).add(l.capacite);
    }
  }

  // Labels per group; a palette lists the group's machine moves by machine
  // number, then any move taught by machine without a known machine.
  const items = new Map(table("items").map((r) => [r.id, r.identifier]));
  const machines = {};
  const numeros = new Map();
  for (const r of table("machines").slice().sort((a, b) => a.version_group_id - b.version_group_id || a.machine_number - b.machine_number)) {
    const libelle = libelleMachine(items.get(r.item_id));
    if (!libelle || !groupes[r.version_group_id]) continue;
    if (!machines[r.version_group_id]) machines[r.version_group_id] = {};
    const parCapacite = machines[r.version_group_id];
    if (!parCapacite[r.move_id]) parCapacite[r.move_id] = libelle;
    if (!numeros.has(r.version_group_id)) numeros.set(r.version_group_id, new Map());
    const n = numeros.get(r.version_group_id);
    if (!n.has(Number(r.move_id))) n.set(Number(r.move_id), Number(r.machine_number));
  }
  const palettes = {};
  const rangs = new Map();
  for (const groupe of [...machinesApprises.keys()].sort(parId)) {
    const n = numeros.get(groupe) || new Map();
    const liste = [...machinesApprises.get(groupe)].sort((a, b) =>
      (n.has(a) ? n.get(a) : Infinity) - (n.has(b) ? n.get(b) : Infinity) || a - b);
    palettes[groupe] = liste;
    rangs.set(groupe, new Map(liste.map((c, i) => [c, i])));
  }

  const blocs = [];
  const indiceBloc = new Map();
  const especes = {};
  for (const entree of [...parEntree.keys()].sort(parId)) {
    const parGroupe = parEntree.get(entree);
    especes[entree] = {};
    for (const groupe of [...parGroupe.keys()].sort(parId)) {
      const drapeaux = new Set();
      const elements = [];
      const vus = new Set();
      const lignes = parGroupe.get(groupe).slice().sort((a, b) =>
        a.methode - b.methode || a.niveau - b.niveau || a.ordre - b.ordre || a.capacite - b.capacite);
      for (const l of lignes) {
        if (l.methode === METHODE_MACHINE && l.niveau === 0) { drapeaux.add(rangs.get(groupe).get(l.capacite)); continue; }
        const cle = l.capacite + "." + l.methode + "." + l.niveau;
        if (vus.has(cle)) continue;
        vus.add(cle);
        elements.push([l.capacite, l.methode, l.niveau]);
      }
      const bloc = encoderBloc([...drapeaux], elements);
      if (!indiceBloc.has(bloc)) { indiceBloc.set(bloc, blocs.length); blocs.push(bloc); }
      especes[entree][groupe] = indiceBloc.get(bloc);
    }
  }

  const nomsCapacites = noms(table("move_names"), "move_id", "local_language_id", "name");
  const capacites = {};
  for (const r of table("moves").slice().sort((a, b) => a.id - b.id)) {
    if (!utilisees.has(Number(r.id))) continue;
    const nom = nomsCapacites.get(r.id) || { fr: r.identifier, en: r.identifier };
    capacites[r.id] = [nom.fr, nom.en, entier(r.type_id), entier(r.damage_class_id), entier(r.power), entier(r.pp), entier(r.accuracy)];
  }
  for (const c of utilisees) {
    if (!capacites[c]) throw new ErreurDonnees("moves.csv : capacité " + c + " absente, alors que pokemon_moves.csv l'emploie");
  }

  return { genereLe: "", capacites, groupes, versions, machines, palettes, blocs, especes };
}

const ENTETE =
  "// Learned moves of every entry per version group. Generated by\n" +
  "// tools/generer-donnees.js from the public Pokemon data API's CSV files;\n" +
  "// do not edit by hand. A block is \"flags|list\": the flags, Base64 without\n" +
  "// padding, mark the group's palette moves taught by machine; the list holds\n" +
  "// move.method[.level], move and level in base 36.\n";

module.exports = { construireAttaques, encoderBloc, ENTETE_ATTAQUES: ENTETE };
