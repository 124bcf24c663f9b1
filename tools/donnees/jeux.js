// The version groups of each game of the catalogue, and its rank: the order
// of its newest group, up to which a form or an evolution row holds there.

"use strict";

// A game's groups are its versions', and its downloadable extension's, which
// may be a group without a version of the game's own (Mega Dimension). A
// regional Pokédex adds none: Kanto's is also FireRed/LeafGreen's, and the
// Johto one Crystal's.
function lireGroupesDesJeux(table, games) {
  const rangDuGroupe = new Map(table("version_groups").map((r) => [r.id, Number(r.order)]));
  const groupeDeVersion = new Map(table("versions").map((r) => [r.identifier, r.version_group_id]));
  const idDex = new Map(table("pokedexes").map((r) => [r.identifier, r.id]));
  const groupesDesDex = new Map();
  for (const r of table("pokedex_version_groups")) {
    if (!groupesDesDex.has(r.pokedex_id)) groupesDesDex.set(r.pokedex_id, []);
    groupesDesDex.get(r.pokedex_id).push(r.version_group_id);
  }
  const jeux = new Map();
  for (const g of games) {
    const extension = g.second && g.second.kind === "dlc" ? g.second.dexes || [] : [];
    const groupes = new Set(g.versions.map((v) => groupeDeVersion.get(v))
      .concat(extension.flatMap((nom) => groupesDesDex.get(idDex.get(nom)) || []))
      .filter(Boolean));
    // `rang`: null for a game none of whose versions the data knows (Cobblemon).
    const rang = groupes.size ? Math.max(...[...groupes].map((gr) => rangDuGroupe.get(gr) || 0)) : null;
    jeux.set(g.key, { groupes, rang });
  }
  return { jeux, rangDuGroupe };
}

module.exports = { lireGroupesDesJeux };
