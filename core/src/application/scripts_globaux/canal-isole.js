// Runs in a script world of its own, in the top frame of the program's page only: the one place
// from which the core's message handler can be reached, so that no other frame ever can. It takes
// the page's messages from this document and brings the core's answers back to it.
(function () {
  'use strict';
  const gestionnaires = window.webkit && window.webkit.messageHandlers;
  const poste = gestionnaires && gestionnaires.hatcheryden;
  if (!poste) return;
  // detail: "<id>\n<message>"; the answer: "<id>\n" then "1" and the text, or "0" and the failure.
  document.addEventListener('hatcheryden-appel', (e) => {
    const detail = e.detail;
    const saut = typeof detail === 'string' ? detail.indexOf('\n') : -1;
    if (saut < 0) return;
    e.preventDefault();
    const id = detail.slice(0, saut);
    const repondre = (reponse) => document.dispatchEvent(new CustomEvent('hatcheryden-reponse', { detail: id + '\n' + reponse }));
    let envoi;
    try {
      envoi = Promise.resolve(poste.postMessage(detail.slice(saut + 1)));
    } catch (erreur) {
      envoi = Promise.reject(erreur);
    }
    envoi.then(
      (texte) => repondre('1' + String(texte)),
      (erreur) => repondre('0' + (erreur && erreur.message ? erreur.message : String(erreur))));
  });
})();
