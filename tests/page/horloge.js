'use strict';
// A controllable clock for a page window: its timers fire only when the test
// moves time forward, with pending promises settled between them.

function reposer() {
  return new Promise((resolve) => setImmediate(resolve));
}

async function laisserFiler() {
  for (let i = 0; i < 5; i += 1) await reposer();
}

function installerHorloge(window) {
  let maintenant = 0;
  let suivant = 1;
  const minuteurs = new Map();
  window.setTimeout = (fn, ms = 0, ...args) => {
    const id = suivant;
    suivant += 1;
    minuteurs.set(id, { quand: maintenant + Math.max(0, Number(ms) || 0), fn, args });
    return id;
  };
  window.clearTimeout = (id) => {
    minuteurs.delete(id);
  };
  // A repeating timer is a timeout that sets itself again, under the same id.
  window.setInterval = (fn, ms = 0, ...args) => {
    const periode = Math.max(1, Number(ms) || 0);
    const id = suivant;
    suivant += 1;
    const tour = () => {
      minuteurs.set(id, { quand: maintenant + periode, fn: tour, args: [] });
      fn(...args);
    };
    minuteurs.set(id, { quand: maintenant + periode, fn: tour, args: [] });
    return id;
  };
  window.clearInterval = window.clearTimeout;
  return {
    get maintenant() {
      return maintenant;
    },
    // Delays of the timers still pending, from now.
    enAttente() {
      return [...minuteurs.values()].map((m) => m.quand - maintenant).sort((a, b) => a - b);
    },
    async avancer(ms) {
      const fin = maintenant + ms;
      for (;;) {
        await laisserFiler();
        const prochain = [...minuteurs]
          .filter(([, m]) => m.quand <= fin)
          .sort(([ia, a], [ib, b]) => a.quand - b.quand || ia - ib)[0];
        if (!prochain) break;
        minuteurs.delete(prochain[0]);
        maintenant = prochain[1].quand;
        prochain[1].fn(...prochain[1].args);
      }
      maintenant = fin;
      await laisserFiler();
    },
  };
}

module.exports = { installerHorloge, laisserFiler };
