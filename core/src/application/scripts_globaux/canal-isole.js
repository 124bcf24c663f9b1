// Runs in a script world of its own, in the top frame of the program's page only: the one place
// from which the core's message handler can be reached, so that no other frame ever can. It takes
// the page's messages from this document and brings the core's answers back to it.
(function () {
  'use strict';
  const gestionnaires = window.webkit && window.webkit.messageHandlers;
  const poste = gestionnaires && gestionnaires.hatcheryden;
  if (!poste) return;
  // Arguments longer than this cross in pieces, each answered before the next is sent: tens of
  // megabytes in one message held the page's thread, then the window's, keys and frames behind them.
  const MORCEAU = 1 << 20;
  // The core's answer to a piece it took, the next one awaited.
  const SUITE = '{"ok":true,"valeur":null}';

  function envoyer(message) {
    try {
      return Promise.resolve(poste.postMessage(message));
    } catch (erreur) {
      return Promise.reject(erreur);
    }
  }

  // The core's answer comes as the reply's failure text, its envelope {"ok":…,"valeur":…}; a
  // failure of the view's own carries anything else. [issue, text]: "1" the core's, "0" the view's.
  function reponseDe(envoi) {
    return envoi.then(
      (texte) => ['1', String(texte)],
      (erreur) => {
        const texte = erreur && erreur.message ? erreur.message : String(erreur);
        return [texte.startsWith('{"ok":') ? '1' : '0', texte];
      });
  }

  // Where the pieces end: never between the two halves of a character outside the basic plane.
  function bornes(texte) {
    const fins = [];
    for (let debut = 0; debut < texte.length;) {
      let fin = Math.min(debut + MORCEAU, texte.length);
      const c = texte.charCodeAt(fin - 1);
      if (fin < texte.length && c >= 0xd800 && c < 0xdc00) fin -= 1;
      fins.push(fin);
      debut = fin;
    }
    return fins;
  }

  // Sends one call, then answers it through `repondre`. Resolves once its last message is posted.
  async function appeler(commande, corps, repondre) {
    if (corps.length <= MORCEAU) {
      reponseDe(envoyer([commande, corps])).then(([issue, texte]) => repondre(issue, texte));
      return;
    }
    const fins = bornes(corps);
    let debut = 0;
    for (let k = 0; k < fins.length; k++) {
      const reponse = reponseDe(envoyer([commande, corps.slice(debut, fins[k]), `${k}/${fins.length}`]));
      debut = fins[k];
      if (k === fins.length - 1) {
        reponse.then(([issue, texte]) => repondre(issue, texte));
        return;
      }
      const [issue, texte] = await reponse;
      // A piece refused ends the call with the refusal.
      if (issue !== '1' || texte !== SUITE) {
        repondre(issue, texte);
        return;
      }
    }
  }

  // Calls made while one crosses in pieces wait behind it: the core takes calls in the order made.
  let derriere = null;

  // lastEventId: "<id>\n<command>", data: its arguments; the answer: lastEventId "<id>\n1" and the
  // text, or "<id>\n0" and the failure. The arguments go on untouched, however large.
  document.addEventListener('hatcheryden-appel', (e) => {
    const tete = e.lastEventId;
    const corps = e.data;
    const saut = typeof tete === 'string' ? tete.indexOf('\n') : -1;
    if (saut < 0 || typeof corps !== 'string') return;
    e.preventDefault();
    const id = tete.slice(0, saut);
    const commande = tete.slice(saut + 1);
    const repondre = (issue, texte) => document.dispatchEvent(new MessageEvent('hatcheryden-reponse', { data: texte, lastEventId: id + '\n' + issue }));
    const partir = () => appeler(commande, corps, repondre).catch((erreur) => repondre('0', String(erreur)));
    if (derriere === null && corps.length <= MORCEAU) {
      partir();
      return;
    }
    const fin = (derriere || Promise.resolve()).then(partir);
    derriere = fin;
    fin.then(() => {
      if (derriere === fin) derriere = null;
    });
  });
})();
