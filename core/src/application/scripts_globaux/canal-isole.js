// Runs in a script world of its own, in the top frame of the program's page only: the one place
// from which the core's message handler can be reached, so that no other frame ever can. It takes
// the page's messages from this document and brings the core's answers back to it.
(function () {
  'use strict';
  const gestionnaires = window.webkit && window.webkit.messageHandlers;
  const poste = gestionnaires && gestionnaires.hatcheryden;
  if (!poste) return;
  // lastEventId: "<id>\n<command>", data: its arguments; the answer: lastEventId "<id>\n1" and the
  // text, or "<id>\n0" and the failure. The arguments go on untouched, however large.
  document.addEventListener('hatcheryden-appel', (e) => {
    const tete = e.lastEventId;
    const corps = e.data;
    const saut = typeof tete === 'string' ? tete.indexOf('\n') : -1;
    if (saut < 0 || typeof corps !== 'string') return;
    e.preventDefault();
    const id = tete.slice(0, saut);
    const repondre = (issue, texte) => document.dispatchEvent(new MessageEvent('hatcheryden-reponse', { data: texte, lastEventId: id + '\n' + issue }));
    let envoi;
    try {
      envoi = Promise.resolve(poste.postMessage([tete.slice(saut + 1), corps]));
    } catch (erreur) {
      envoi = Promise.reject(erreur);
    }
    // The core's answer comes as the reply's failure text, its envelope {"ok":…,"valeur":…}; a
    // failure of the view's own carries anything else.
    envoi.then(
      (texte) => repondre('1', String(texte)),
      (erreur) => {
        const texte = erreur && erreur.message ? erreur.message : String(erreur);
        repondre(texte.startsWith('{"ok":') ? '1' : '0', texte);
      });
  });
})();
