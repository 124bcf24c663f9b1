// Rareté : how many of the other trainers own an entry, from the table the
// service computes over every public collection, asked once per page life.
// Offre : chargerRarete, assurerRarete, partRarete, dessinerRarete, rangRarete
// Utilise : invoke (compte) · creerElement, pluriel, enChiffres (noyau) · previewEntry (grille) ·
//   majFicheActions (recherches), when defined
(() => {
  'use strict';

  // The share that owns it: three tiers plus the two ends.
  const PALIERS = [
    { jusqua: 0.05, mot: 'Très rare', classe: 'tres-rare' },
    { jusqua: 0.2, mot: 'Rare', classe: 'rare' },
    { jusqua: 0.6, mot: 'Peu répandu', classe: 'moyen' },
    { jusqua: Infinity, mot: 'Répandu', classe: 'commun' },
  ];
  const AIDE_NOTE = 'La rareté se calcule sur les collections publiques des autres dresseurs. En dessous de cinq, le chiffre ne dirait rien.';
  const AIDE = 'Calculé sur les collections publiques des autres dresseurs, leur aventure principale seulement. Mis à jour deux fois par jour.';

  // ---- éléments

  const ligne = document.getElementById('ficheRarete');

  // ---- état

  let rareteTable = null;
  let enCours = null;

  // ---- calculs

  function tableLisible(reponse) {
    const dresseurs = reponse && Number.isFinite(reponse.dresseurs) ? reponse.dresseurs : 0;
    const entrees = reponse && reponse.entrees && typeof reponse.entrees === 'object' ? reponse.entrees : {};
    const table = { dresseurs, entrees };
    if (reponse && typeof reponse.note === 'string' && reponse.note) table.note = reponse.note;
    return table;
  }

  function combienOnt(entry) {
    const n = entry && Object.hasOwn(rareteTable.entrees, entry.name) ? Number(rareteTable.entrees[entry.name]) : 0;
    return Number.isFinite(n) ? n : 0;
  }

  function partRarete(entry) {
    if (!rareteTable) return null;
    if (rareteTable.note) return { note: rareteTable.note };
    if (!rareteTable.dresseurs) return null;
    const combien = combienOnt(entry);
    return { combien, sur: rareteTable.dresseurs, part: combien / rareteTable.dresseurs };
  }

  function motRarete(part) {
    if (part <= 0) return { mot: 'Personne d\'autre ne l\'a', classe: 'unique' };
    return PALIERS.find((p) => part < p.jusqua);
  }

  function pourcentage(part) {
    return part > 0 && part < 0.01 ? '< 1 %' : Math.round(part * 100) + ' %';
  }

  function rangRarete(entry) {
    // A note is no measure: every entry stays equal, as without a table.
    if (!rareteTable || !rareteTable.dresseurs || rareteTable.note) return 1;
    return combienOnt(entry) / rareteTable.dresseurs;
  }

  // ---- dessin

  function dessinerRarete(entry) {
    if (!ligne) return;
    const part = partRarete(entry);
    if (!part) {
      ligne.hidden = true;
      ligne.textContent = '';
    } else if (part.note) {
      ligne.className = 'fiche-rarete commun';
      ligne.textContent = part.note;
      ligne.title = AIDE_NOTE;
      ligne.hidden = false;
    } else {
      const { mot, classe } = motRarete(part.part);
      ligne.className = `fiche-rarete ${classe}`;
      ligne.textContent = `${mot}  ·  ${enChiffres(part.combien)} ${pluriel(part.combien, 'dresseur')} sur ${enChiffres(part.sur)}  ·  ${pourcentage(part.part)}`;
      ligne.title = AIDE;
      ligne.hidden = false;
    }
    // The line arrives after the sheet is drawn: the card must be told.
    if (typeof majFicheActions === 'function') majFicheActions();
  }

  // ---- gestes

  // Any failure keeps an empty table for the page's life: no new request
  // at each sheet.
  function chargerRarete() {
    if (rareteTable) return Promise.resolve(rareteTable);
    if (!enCours) {
      enCours = (async () => {
        try {
          rareteTable = tableLisible(typeof invoke === 'function' ? await invoke('rarete') : null);
        } catch {
          rareteTable = { dresseurs: 0, entrees: {} };
        }
        enCours = null;
        return rareteTable;
      })();
    }
    return enCours;
  }

  async function assurerRarete(entry) {
    await chargerRarete();
    if (typeof previewEntry !== 'undefined' && previewEntry !== entry) return;
    dessinerRarete(entry);
  }

  Object.assign(window, { chargerRarete, assurerRarete, partRarete, dessinerRarete, rangRarete });
})();
