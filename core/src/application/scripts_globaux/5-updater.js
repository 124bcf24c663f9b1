// The updater: a check answers an update record or null; the record downloads and installs,
// sending its progress steps ("Started", "Progress", "Finished") as events on its own channel.
(function () {
  'use strict';
  const hd = window.__HATCHERYDEN__;
  if (!hd) return;
  let prochainCanal = 1;

  function miseAJour(fiche) {
    return Object.assign({}, fiche, {
      downloadAndInstall(suivi) {
        const canal = 'hatcheryden://maj-progression/' + prochainCanal++;
        const traitant = (e) => {
          if (typeof suivi === 'function') suivi(e.payload);
        };
        return hd.event.listen(canal, traitant).then((retirer) =>
          hd.core.invoke('plugin:updater|download_and_install', { canal, version: fiche.version }).then(
            (r) => {
              retirer();
              return r;
            },
            (erreur) => {
              retirer();
              throw erreur;
            }));
      },
    });
  }

  hd.updater = {
    check: () => hd.core.invoke('plugin:updater|check').then((fiche) => (fiche ? miseAJour(fiche) : null)),
    // True in a copy the system's package manager updates (set by the core's own script).
    parLeSysteme: false,
  };
})();
