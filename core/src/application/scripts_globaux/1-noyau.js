// The global object through which the page reaches the core: commands, events, app.
(function () {
  'use strict';
  if (window.__HATCHERYDEN__) return;

  // The core's handler is reachable only from a script world of the top frame (canal-isole.js),
  // through this document: a message of any other frame never gets there. A call crosses to the other world as primitives, which pass as they stand: its number and name
  // in one short text, its arguments' text apart, never joined to them.
  const enAttente = new Map();
  let dernier = 0;
  document.addEventListener('hatcheryden-reponse', (e) => {
    const tete = typeof e.lastEventId === 'string' ? e.lastEventId : '';
    const saut = tete.indexOf('\n');
    const attente = saut < 0 ? undefined : enAttente.get(tete.slice(0, saut));
    if (!attente) return;
    enAttente.delete(tete.slice(0, saut));
    if (tete.slice(saut + 1) === '1') attente.resoudre(e.data);
    else attente.rejeter(e.data);
  });

  function poster(commande, corps) {
    return new Promise((resoudre, rejeter) => {
      const id = String(++dernier);
      enAttente.set(id, { resoudre, rejeter });
      const appel = new MessageEvent('hatcheryden-appel', { data: corps, lastEventId: id + '\n' + commande, cancelable: true });
      // Taken only when the other world heard it.
      if (document.dispatchEvent(appel)) {
        enAttente.delete(id);
        rejeter('Canal de commandes indisponible.');
      }
    });
  }

  // Arguments the caller holds already written, as one JSON value (an imported file, parsed in a
  // Worker): sent as they stand rather than parsed and written again on the page's thread. The core
  // reads them as one value and nothing more.
  const ECRITS = Symbol('arguments écrits');
  function ecrits(texte) {
    return Object.freeze({ [ECRITS]: String(texte) });
  }

  // Rejects with the core's bare failure text, as the page compares it ("SESSION_INVALIDE").
  function invoke(commande, args) {
    let corps;
    try {
      corps = args !== null && typeof args === 'object' && Object.hasOwn(args, ECRITS)
        ? args[ECRITS]
        : JSON.stringify(args === undefined ? {} : args) ?? '{}';
    } catch (e) {
      return Promise.reject('Arguments invalides pour ' + commande + ' : ' + e.message);
    }
    return poster(String(commande), corps).then(
      (texte) => {
        let reponse;
        try {
          reponse = JSON.parse(texte);
        } catch (e) {
          throw 'Réponse illisible du cœur pour ' + commande + '.';
        }
        if (reponse === null || typeof reponse !== 'object') throw 'Réponse illisible du cœur pour ' + commande + '.';
        if (reponse.ok) return reponse.valeur;
        throw reponse.valeur;
      },
      (erreur) => {
        throw String(erreur);
      });
  }

  const ecouteurs = new Map();

  function unlisten(evenement, id) {
    if (!ecouteurs.delete(id)) return Promise.resolve();
    return invoke('plugin:event|unlisten', { event: evenement, eventId: id }).then(() => undefined);
  }

  // Resolves once the listener is installed, with the function that removes it.
  function listen(evenement, traitant) {
    if (typeof traitant !== 'function') return Promise.reject('Écouteur invalide pour ' + evenement + '.');
    return invoke('plugin:event|listen', { event: String(evenement) }).then((id) => {
      ecouteurs.set(id, { evenement: String(evenement), traitant });
      return () => unlisten(evenement, id);
    });
  }

  function emit(evenement, charge) {
    return invoke('plugin:event|emit', { event: String(evenement), payload: charge === undefined ? null : charge })
      .then(() => undefined);
  }

  // Called by the core, evaluated in the page, for every event it sends.
  function recevoir(evenement, charge) {
    for (const [id, e] of Array.from(ecouteurs)) {
      if (e.evenement !== evenement) continue;
      try {
        e.traitant({ event: evenement, id, payload: charge });
      } catch (erreur) {
        console.error(erreur);
      }
    }
  }

  const objet = {
    core: { invoke, ecrits },
    event: { listen, unlisten: (evenement, id) => unlisten(evenement, id), emit },
    app: {
      getVersion: () => invoke('plugin:app|version'),
    },
  };
  Object.defineProperty(window, '__HATCHERYDEN__', { value: objet, enumerable: false, writable: false, configurable: false });
  Object.defineProperty(window, '__HATCHERYDEN_RECEPTION__', { value: recevoir, enumerable: false, writable: false, configurable: false });
})();
