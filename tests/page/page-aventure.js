'use strict';
// The adventure's add-ons on the real document: the sheet's page (real grid,
// scopes, search and fixture data) with the dialogs, the save, the account
// and the add-on scripts, a recording save and a signed-in trainer.
const { pageDeFiche } = require('./page-fiche');

const SCRIPTS = ['confirmer', 'serveur', 'objectifs', 'capture', 'compte', 'recherches', 'defi', 'blocages', 'rangement']
  .map((nom) => `js/${nom}.js`);

// Options: those of pageDeFiche, and connecte (default true).
function pageAventure(options = {}) {
  const p = pageDeFiche({ ...options, scripts: [...SCRIPTS, ...(options.scripts ?? [])] });
  p.evaluer('window.sauvegardes = 0; window.queueSave = () => { sauvegardes += 1; };');
  if (options.connecte !== false) {
    p.evaluer("sessionOuverte = true; dresseurCourant = { pseudo: 'Sacha' }; playerName = 'Sacha';");
  }
  const cliquer = (el) => el.dispatchEvent(new p.window.MouseEvent('click', { bubbles: true }));
  const changer = (el, valeur) => {
    el.value = valeur;
    el.dispatchEvent(new p.window.Event('change', { bubbles: true }));
  };
  // Plain data out of the page's realm.
  const nu = (code) => {
    const v = p.evaluer(`JSON.stringify(${code})`);
    return v === undefined ? v : JSON.parse(v);
  };
  const sauvegardes = () => p.evaluer('sauvegardes');
  const connexionDemandee = () => p.$('authOverlay').style.display === 'flex';
  // Answers the one dialog of the page: true confirms (with `saisie` typed first), false cancels.
  async function repondre(oui, saisie) {
    await p.attendre(15);
    if (saisie !== undefined) {
      const champ = p.$('confirmSaisie');
      champ.value = saisie;
      champ.dispatchEvent(new p.window.Event('input', { bubbles: true }));
    }
    cliquer(p.$(oui ? 'confirmValider' : 'confirmAnnuler'));
    await p.attendre(1);
  }
  return { ...p, cliquer, changer, nu, sauvegardes, connexionDemandee, repondre };
}

module.exports = { pageAventure };
