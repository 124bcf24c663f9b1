// Run at the start of every document of a benchmarked window, through the benchmark channel
// (never in the program users get). It defines one global, __banc, and touches nothing else
// until a benchmark arms a measurement. Times are wall-clock ms (the benches' own clock).
(() => {
  'use strict';
  const mur = () => performance.timeOrigin + performance.now();

  // The next rendering update: {debut, fin, releve}, when its animation-frame callbacks run and
  // when it is laid out and painted (a task queued from those callbacks runs once it is), and what
  // `relever` read as it started.
  const image = (relever = null) => new Promise((resoudre) => {
    requestAnimationFrame(() => {
      const debut = mur();
      const releve = relever ? relever() : null;
      const canal = new MessageChannel();
      canal.port1.onmessage = () => resoudre({ debut, fin: mur(), releve });
      canal.port2.postMessage(null);
    });
  });
  const finDImage = () => image().then((i) => i.fin);

  // Every promise the page starts without waiting (its page hooks, the sheet's blocks) while a
  // measurement is armed: the gesture is drawn once they have all settled. What the page leaves
  // to an idle slot is not the gesture's, and what it starts there is not waited for.
  let enCours = null;
  let derniereFin = 0;
  let auRepos = false;
  function suivrePromesses() {
    const original = window.sansAttendre;
    if (typeof original !== 'function' || original.__banc) return;
    const suivi = function (resultat, ...reste) {
      if (enCours && !auRepos && resultat && typeof resultat.then === 'function') {
        enCours.push(resultat);
        const finie = () => { derniereFin = mur(); };
        resultat.then(finie, finie);
      }
      return original.call(this, resultat, ...reste);
    };
    suivi.__banc = true;
    window.sansAttendre = suivi;
    const creneau = window.requestIdleCallback;
    if (typeof creneau !== 'function') return;
    window.requestIdleCallback = function (quoi, ...reste) {
      return creneau.call(this, function (...args) {
        auRepos = true;
        try {
          return quoi.apply(this, args);
        } finally {
          auRepos = false;
        }
      }, ...reste);
    };
  }

  // The page's own pictures shown and not in yet (the type logos of a first sheet): the frame that
  // shows the gesture done is one that starts with them in. Pictures from other hosts are left
  // out (the benches run offline), and so are the lazy ones, which come when scrolled to.
  function imagesEnChemin() {
    return [...document.images].filter((img) => img.getAttribute('src') && !img.complete
      && img.loading !== 'lazy' && new URL(img.src, location.href).origin === location.origin
      && img.getClientRects().length > 0);
  }

  // Resolves with {evenement, premiere, image, debutImage, promesses, images, finAnimations}: when
  // the gesture reached the page (its first key or button down), the end of the frame after its
  // `declencheur` event (capture phase, window), and the start and end of the frame that shows the
  // gesture done: the same frame when the promises the gesture started, if any, had all settled as
  // it started, with the pictures in (`images`), else the first one after that starts so. With
  // `repos`, also when the last animation the gesture started ended (dispatched in the rendering
  // update that draws its end), else null; with `transitions` too, its transitions count as well.
  function armer(declencheur, { images = false, repos = false, transitions = false } = {}) {
    suivrePromesses();
    enCours = [];
    derniereFin = 0;
    let evenement = null;
    const debut = () => { if (evenement === null) evenement = mur(); };
    addEventListener('keydown', debut, true);
    addEventListener('mousedown', debut, true);
    // Each element the gesture set moving, with the names of what moves it (an element's
    // transitions end one property at a time).
    const animees = new Map();
    let enMouvement = 0;
    let finAnimations = null;
    let quandFinies = null;
    const nom = (e) => e.animationName || e.propertyName;
    const commence = (e) => {
      if (evenement === null) return;
      const noms = animees.get(e.target) || new Set();
      if (noms.has(nom(e))) return;
      noms.add(nom(e));
      animees.set(e.target, noms);
      enMouvement += 1;
    };
    const finit = (e) => {
      const noms = animees.get(e.target);
      if (!noms || !noms.delete(nom(e))) return;
      enMouvement -= 1;
      finAnimations = mur();
      if (!enMouvement && quandFinies) quandFinies();
    };
    const suivis = repos ? [['animationstart', commence], ['animationend', finit], ['animationcancel', finit]] : [];
    if (repos && transitions) suivis.push(['transitionrun', commence], ['transitionend', finit], ['transitioncancel', finit]);
    for (const [type, f] of suivis) addEventListener(type, f, true);
    return new Promise((resoudre) => {
      const quand = (e) => {
        removeEventListener(declencheur, quand, true);
        removeEventListener('keydown', debut, true);
        removeEventListener('mousedown', debut, true);
        debut();
        const premiere = image(images ? () => imagesEnChemin().length : null);
        (async () => {
          const p = await premiere;
          const suivies = enCours;
          let vues = 0;
          while (suivies.length > vues) {
            vues = suivies.length;
            await Promise.allSettled(suivies.slice());
          }
          enCours = null;
          const attendues = images ? imagesEnChemin() : [];
          const dejaDedans = derniereFin <= p.debut && !(p.releve > 0);
          let derniere = dejaDedans ? p : await image();
          while (!attendues.every((img) => img.complete)) derniere = await image();
          if (repos) {
            // An opening animation lasts a fifth of a second: a second is more than any takes.
            if (enMouvement) await Promise.race([new Promise((r) => (quandFinies = r)), new Promise((r) => setTimeout(r, 1000))]);
            for (const [type, f] of suivis) removeEventListener(type, f, true);
          }
          resoudre({
            evenement, premiere: p.fin, image: derniere.fin, debutImage: derniere.debut, promesses: vues,
            images: attendues.length, finAnimations: repos ? Math.max(finAnimations || 0, derniere.debut) : null, type: e.type,
          });
        })();
      };
      addEventListener(declencheur, quand, true);
    });
  }

  // A frame that draws almost nothing, through the same road as a gesture: a key the page does
  // not use shifts one of the header's lights by one colour step (or the element `cible` names).
  function armerAVide(touche, cible = '.dex-lights span') {
    const lumiere = document.querySelector(cible) || document.body;
    return new Promise((resoudre) => {
      const quand = (e) => {
        if (e.key !== touche) return;
        removeEventListener('keydown', quand, true);
        const evenement = mur();
        lumiere.style.opacity = lumiere.style.opacity === '0.99' ? '' : '0.99';
        image().then((i) => resoudre({ evenement, premiere: i.fin, image: i.fin, debutImage: i.debut, promesses: 0, type: e.type }));
      };
      addEventListener('keydown', quand, true);
    });
  }

  // The start: the first frame painted once `pret()` holds, checked from DOMContentLoaded on,
  // at each change inside `cible` (a selector; the whole document when absent). Its promise
  // resolves with {pret, image, debutImage}.
  function guetter(pret, cible) {
    let fini;
    const etat = { pret: null, image: null, promesse: new Promise((r) => (fini = r)) };
    const voir = () => {
      if (etat.pret !== null || !pret()) return false;
      etat.pret = mur();
      image().then((i) => {
        etat.image = i.fin;
        fini({ pret: etat.pret, image: i.fin, debutImage: i.debut });
      });
      return true;
    };
    const commencer = () => {
      if (voir()) return;
      const observateur = new MutationObserver(() => { if (voir()) observateur.disconnect(); });
      observateur.observe((cible && document.querySelector(cible)) || document,
        { subtree: true, childList: true, characterData: true });
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', commencer, { once: true });
    else commencer();
    return etat;
  }

  window.__banc = { mur, image, finDImage, armer, armerAVide, guetter };
})();
