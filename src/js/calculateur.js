// Calculateur de taux : le taux d'une situation (jeu, méthode, bonus), son détail, les rencontres qu'il faut
// pour 50, 90 ou 99 % de chances, et la chance après un nombre de rencontres. Aucun taux à lui : tout vient
// du modèle de la chasse.
// Offre : calcRencontresPour, calcNombre, calcDecomposition, calcPas, ouvrirCalculateur, fermerCalculateur
// Utilise : creerElement, enGras, enChiffres, fenetreModale, pluriel (noyau) · METHODES, BONUS, tauxDeBase, tiragesDe,
//   bonusVautPour, tauxDeChasse, probabiliteCumulee, pourcentDeChance, remplirMenuJeux, remplirMenuMethodes, remplirBoitesBonus,
//   bonusCoches, jeuDeLAventure (chasse) · currentTab (formes) · syncSelects (menus)

(() => {
  'use strict';

  // 100 % is never announced: each encounter is independent of the others.
  const CALC_PALIERS = [0.5, 0.9, 0.99];
  const ESPACE_INSECABLE = '\u00a0';

  // ---- éléments ----

  const fenetre = document.getElementById('calcOverlay');
  const jeuEl = document.getElementById('calcJeu');
  const methodeEl = document.getElementById('calcMethode');
  const blocBonusEl = document.getElementById('calcBlocBonus');
  const bonusEl = document.getElementById('calcBonus');
  const tauxEl = document.getElementById('calcTaux');
  const detailEl = document.getElementById('calcDetail');
  const seuilsEl = document.getElementById('calcSeuils');
  const champ = document.getElementById('calcRencontres');
  const moinsBtn = document.getElementById('calcMoins');
  const plusBtn = document.getElementById('calcPlus');
  const probaEl = document.getElementById('calcProba');
  const fermerBtn = document.getElementById('calcFermer');
  const ouvrirBtn = document.getElementById('calcBtn');
  const complet = [fenetre, jeuEl, methodeEl, blocBonusEl, bonusEl, tauxEl, detailEl, seuilsEl, champ, moinsBtn,
    plusBtn, probaEl, fermerBtn].every(Boolean);
  // Taller than a small window: it opens on its first question, the game, not scrolled to its button.
  const fenetreCalc = fenetreModale(complet ? fenetre : null, { boutonFermer: fermerBtn, focus: jeuEl });
  let jeuDejaChoisi = false;

  // ---- calculs ----

  function calcRencontresPour(probabilite, taux) {
    if (!taux) return null;
    return Math.ceil(Math.log(1 - probabilite) / Math.log(1 - 1 / taux));
  }

  function calcNombre(n) {
    return enChiffres(Math.trunc(n));
  }

  function calcDecomposition(methode, jeu, bonus) {
    const ligne = Object.hasOwn(METHODES, methode) ? METHODES[methode] : METHODES.autre;
    if (ligne.taux) return null;
    const termes = [{ quoi: 'De base', combien: 1 }];
    const propres = tiragesDe(ligne, jeu);
    if (propres !== 0) termes.push({ quoi: ligne.nom, combien: propres });
    for (const cle of Array.isArray(bonus) ? bonus : []) {
      const n = bonusVautPour(cle, methode, jeu) ? tiragesDe(BONUS[cle], jeu) : 0;
      if (n !== 0) termes.push({ quoi: BONUS[cle].nom, combien: n });
    }
    return termes;
  }

  // About a tenth of the value shown, so that one click always moves it visibly.
  function calcPas(n) {
    if (n < 100) return 10;
    if (n < 1000) return 50;
    if (n < 10000) return 500;
    return 1000;
  }

  const lu = () => Number.parseInt(champ.value, 10);

  // ---- dessin ----

  const gras = enGras;

  function tauxCourant() {
    return tauxDeChasse(methodeEl.value, jeuEl.value, bonusCoches(bonusEl));
  }

  function dessinerProba() {
    const n = lu();
    const taux = tauxDeBase(jeuEl.value) === null ? null : tauxCourant();
    desactiver(moinsBtn, !(n > 0));
    if (!(n > 0) || !taux) {
      probaEl.replaceChildren();
      return;
    }
    probaEl.replaceChildren(`Après ${calcNombre(n)} ${pluriel(n, 'rencontre')} : `,
      gras(`${pourcentDeChance(probabiliteCumulee(n, taux), true)}${ESPACE_INSECABLE}%`), ' d’en avoir croisé au moins un.');
  }

  function dessinerDetail(base, taux) {
    const termes = calcDecomposition(methodeEl.value, jeuEl.value, bonusCoches(bonusEl));
    if (!termes) {
      detailEl.textContent = 'Cette méthode a son propre taux : elle ne passe pas par les tirages, et aucun bonus ne s’y ajoute.';
      return;
    }
    const total = termes.reduce((s, t) => s + t.combien, 0);
    detailEl.replaceChildren(
      `${termes.map((t) => `${t.combien} (${t.quoi.toLowerCase()})`).join('  +  ')}  =  `,
      gras(`${total} ${pluriel(total, 'tirage')}`),
      creerElement('br'),
      `${calcNombre(base)} ÷ ${total}  =  `,
      gras(`1 sur ${calcNombre(Math.round(base / total))}`),
    );
  }

  function dessinerChiffres() {
    const base = tauxDeBase(jeuEl.value);
    if (base === null) {
      tauxEl.textContent = 'Aucun chromatique dans ce jeu.';
      detailEl.textContent = 'Les Pokémon chromatiques n’existent qu’à partir de la deuxième génération.';
      seuilsEl.replaceChildren();
      probaEl.replaceChildren();
      return;
    }
    const taux = tauxCourant();
    tauxEl.replaceChildren('Un chromatique sur ', gras(calcNombre(Math.round(taux))));
    dessinerDetail(base, taux);
    seuilsEl.replaceChildren(...CALC_PALIERS.map((p) => {
      const n = calcRencontresPour(p, taux);
      const ligne = creerElement('div', 'calc-seuil');
      ligne.append(creerElement('span', 'calc-seuil-part', `${Math.round(p * 100)}${ESPACE_INSECABLE}% de chances`),
        creerElement('span', 'calc-seuil-nb', `après ${calcNombre(n)} ${pluriel(n, 'rencontre')}`));
      return ligne;
    }));
    dessinerProba();
  }

  function majMenus() {
    remplirMenuMethodes(methodeEl, jeuEl.value);
    majBonus();
    if (typeof syncSelects === 'function') syncSelects();
  }

  function majBonus() {
    remplirBoitesBonus(bonusEl, blocBonusEl, jeuEl.value, methodeEl.value);
    dessinerChiffres();
  }

  // ---- gestes ----

  // Rounds onto the step, so that two clicks up and two down come back to the start.
  function pas(sens) {
    const n = Math.max(0, lu() || 0);
    const suivant = sens > 0
      ? (Math.floor(n / calcPas(n)) + 1) * calcPas(n)
      : (Math.ceil(n / calcPas(Math.max(0, n - 1))) - 1) * calcPas(Math.max(0, n - 1));
    const valeur = Math.max(0, suivant);
    champ.value = valeur === 0 ? '' : String(valeur);
    dessinerProba();
  }

  function ouvrirCalculateur() {
    if (!complet) return;
    // The open tab's game, else the player's previous choice; before any, the open adventure's game.
    const onglet = typeof currentTab !== 'undefined' ? currentTab : null;
    const jeu = [...jeuEl.options].some((o) => o.value === onglet) || !jeuDejaChoisi ? jeuDeLAventure() : null;
    if (jeu) jeuEl.value = jeu;
    majMenus();
    fenetreCalc.ouvrir();
  }

  function fermerCalculateur() {
    fenetreCalc.fermer();
  }

  // ---- branchement ----

  if (complet) {
    remplirMenuJeux(jeuEl);
    jeuEl.addEventListener('change', () => {
      jeuDejaChoisi = true;
      majMenus();
    });
    methodeEl.addEventListener('change', majBonus);
    bonusEl.addEventListener('change', dessinerChiffres);
    champ.addEventListener('input', dessinerProba);
    plusBtn.addEventListener('click', () => pas(1));
    moinsBtn.addEventListener('click', () => pas(-1));
    if (ouvrirBtn) ouvrirBtn.addEventListener('click', ouvrirCalculateur);
  }

  Object.assign(window, { calcRencontresPour, calcNombre, calcDecomposition, calcPas, ouvrirCalculateur, fermerCalculateur });
})();
