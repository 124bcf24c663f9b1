// Reference lists kept in local storage, with the embedded reserve as the
// fallback, so that a first start needs no network. Images never go here.
// Offre : cacheLire, cacheEcrire, cacheVider
// Utilise : DONNEES_EMBARQUEES (donnees-embarquees), when it is loaded

(() => {
  'use strict';
  const CACHE_PREFIX = 'living-dex-cache-';
  const CACHE_MARQUEUR = `${CACHE_PREFIX}reserve-embarquee`;

  function cacheKey(nom) {
    return CACHE_PREFIX + nom;
  }

  function reserveEmbarquee(nom) {
    if (typeof DONNEES_EMBARQUEES === 'undefined' || !DONNEES_EMBARQUEES) return null;
    if (nom.startsWith('dex-')) {
      const dex = DONNEES_EMBARQUEES.dex;
      const cle = nom.slice(4);
      return dex && Object.prototype.hasOwnProperty.call(dex, cle) ? dex[cle] : null;
    }
    return Object.prototype.hasOwnProperty.call(DONNEES_EMBARQUEES, nom) ? DONNEES_EMBARQUEES[nom] : null;
  }

  // The shape each list's owner reads back; a stored value of another shape would break the
  // page at every start and never be replaced, so it is dropped and built again.
  const estObjetNomme = (e) => Boolean(e) && typeof e === 'object' && typeof e.name === 'string';
  const estPaire = (second) => (p) => Array.isArray(p) && p.length === 2 && Number.isInteger(p[0]) && second(p[1]);
  const FORMES = [
    [/^(entrees|formes)$/, estObjetNomme],
    [/^(types|dispo)$/, estPaire(Array.isArray)],
    [/^dex-/, estPaire(Number.isInteger)],
  ];

  function formeAttendue(nom, valeur) {
    const forme = FORMES.find(([motif]) => motif.test(nom));
    return !forme || (Array.isArray(valeur) && valeur.every(forme[1]));
  }

  function cacheLire(nom) {
    try {
      const texte = window.localStorage.getItem(cacheKey(nom));
      if (texte !== null) {
        const fiche = JSON.parse(texte);
        if (fiche && typeof fiche === 'object' && 'd' in fiche) {
          if (formeAttendue(nom, fiche.d)) return fiche.d;
          console.warn(`Cache : entrée « ${nom} » mal formée, effacée et reconstruite.`);
          window.localStorage.removeItem(cacheKey(nom));
        }
      }
    } catch {
      // refused storage or broken JSON: the reserve answers
    }
    return reserveEmbarquee(nom);
  }

  function cacheEcrire(nom, valeur) {
    const texte = JSON.stringify({ t: Date.now(), d: valeur });
    try {
      window.localStorage.setItem(cacheKey(nom), texte);
      return true;
    } catch (e) {
      console.warn('Cache plein, purge et nouvel essai :', e);
    }
    cacheVider();
    try {
      window.localStorage.setItem(cacheKey(nom), texte);
      return true;
    } catch {
      return false;
    }
  }

  // Removes the keys that pass the test and answers how many; a refused
  // storage answers 0. Keys are gathered first: removing shifts the indexes.
  const retirerClesCache = (() => {
    function clesRetenues(garder) {
      const cles = [];
      for (let i = 0; i < window.localStorage.length; i += 1) {
        const cle = window.localStorage.key(i);
        if (cle !== null && garder(cle)) cles.push(cle);
      }
      return cles;
    }
    return (garder) => {
      try {
        const cles = clesRetenues(garder);
        for (const cle of cles) window.localStorage.removeItem(cle);
        return cles.length;
      } catch {
        return 0;
      }
    };
  })();

  function cacheVider() {
    return retirerClesCache((cle) => cle.startsWith(CACHE_PREFIX));
  }

  // Keys of an earlier format carried a version number after the prefix.
  function oublierAncienFormat() {
    const ancien = /^living-dex-cache-\d+-/;
    const n = retirerClesCache((cle) => ancien.test(cle));
    if (n > 0) console.info(`Cache : ${n} entrée(s) à l'ancien format effacée(s).`);
  }

  // A regenerated reserve drops every list an earlier version stored.
  function purgerSiReserveePlusRecente() {
    if (typeof DONNEES_EMBARQUEES === 'undefined' || !DONNEES_EMBARQUEES) return;
    const date = typeof DONNEES_EMBARQUEES.genereLe === 'string' ? DONNEES_EMBARQUEES.genereLe : '';
    try {
      if (window.localStorage.getItem(CACHE_MARQUEUR) === date) return;
      const n = cacheVider();
      window.localStorage.setItem(CACHE_MARQUEUR, date);
      if (n > 0) console.info(`Réserve embarquée plus récente : ${n} entrée(s) périmée(s) effacée(s) du stockage local.`);
    } catch {
      // refused storage: the reserve still serves every read
    }
  }

  function demarrer() {
    oublierAncienFormat();
    purgerSiReserveePlusRecente();
  }

  Object.assign(window, { cacheLire, cacheEcrire, cacheVider });
  demarrer();
})();
