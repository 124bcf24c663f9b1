'use strict';
// A long heavy session in the window users get, signed in: page switches, dex switches,
// searches in the dex, the sheet and the other dialogs opened and closed, ticks, about three
// actions a second as a busy user makes them. Every ECHANTILLON_S seconds (20) the memory of each
// process (PSS: the program, WebKit's web and network processes) with the page's element and
// image counts; at the end the curve at the start, 5, 10 and 20 min, whether the web process
// levels off over the second half (the goal beside it), and its memory by kind of mapping.
// MINUTES (4 by default; 20 for the long run). Run by hand: bench/run.sh, or alone:
//   xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- node bench/endurance.js
const fs = require('node:fs');
const B = require('./banc');
const { PAGES, FENETRES, AVEC_LES_SERVEURS } = require('../tests/e2e/parcours');

const MINUTES = Number(process.env.MINUTES || 4);
const ECHANTILLON_S = Number(process.env.ECHANTILLON_S || 20);
const PAUSE_MS = 250;
// Memory that levels off grows no faster than this over the second half (MiB a minute).
const PENTE_BUT = 1;
// GENRES=fiche,page keeps those kinds of action only, to see which one makes memory grow.
const GENRES = process.env.GENRES ? process.env.GENRES.split(',') : null;
const RECHERCHES = ['pi', 'pika', 'dra', 'évo', 'char', 'mew', 'ra', 'bulb', 'zo', 'ma', 'ton', 'lu', 'o'];

// A small fixed generator: every run makes the same session.
function hasard(graine) {
  let x = graine;
  return (n) => {
    x = (x * 1103515245 + 12345) % 2147483648;
    return Math.floor((x / 2147483648) * n);
  };
}

// The dialogs opened by one click, from their page or the account menu.
const SIMPLES = FENETRES.filter((f) => !f.avant && !f.par && !f.saisie && !f.sortie);
const ouvrirFenetre = (f) => (f.menu
  ? `document.getElementById('playerBadge').click(); document.getElementById(${JSON.stringify(f.menu)}).click();`
  : `showPage(${JSON.stringify(f.page)}); const o = document.querySelector(${JSON.stringify(f.ouvrant)}); if (o) o.click();`);

// Each process of the program's family by kind, PSS in MiB; and the web process's private
// memory ("webPrive"), which other programs sharing its libraries do not move as they start
// and stop, unlike PSS.
function memoires(fenetre) {
  const genres = B.memoireParGenre(fenetre.processus.pid);
  const parNom = Object.fromEntries(Object.entries(genres).map(([genre, m]) => [genre, m.pss]));
  if (genres.web) parNom.webPrive = genres.web.prive;
  return parNom;
}

// The web process's PSS by kind of mapping: the malloc heap, other anonymous memory (the
// engine's heaps, decoded images), shared memory (the painting's buffers), files.
function parGenre(fenetre) {
  const web = [...B.descendants(fenetre.processus.pid)].filter((pid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/comm`, 'utf8').trim() === 'WebKitWebProces';
    } catch {
      return false;
    }
  });
  const genres = {};
  for (const pid of web) {
    let genre = 'anonymous';
    for (const ligne of fs.readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
      const tete = /^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/.exec(ligne);
      if (tete) {
        const nom = tete[1];
        if (nom === '[heap]') genre = 'malloc heap';
        else if (nom === '') genre = 'anonymous';
        else if (/^\/(dev\/shm|memfd:)|^\/memfd:|SYSV|\(deleted\)/.test(nom)) genre = 'shared / deleted';
        else if (nom.startsWith('[')) genre = nom;
        else genre = 'files';
        continue;
      }
      const pss = /^Pss:\s+(\d+)/.exec(ligne);
      if (pss) genres[genre] = (genres[genre] || 0) + Number(pss[1]) / 1024;
    }
  }
  return genres;
}

const COMPTES = "return [document.getElementsByTagName('*').length, document.images.length,"
  + " [...document.images].filter((i) => i.complete && i.naturalWidth > 0).length];";

(async () => {
  const ecran = await B.Ecran.ouvrir();
  const { fenetre, fermer } = await B.ouvrirConnecte(ecran, { avant: AVEC_LES_SERVEURS });
  const au = hasard(7);
  const jeux = await fenetre.evaluer('return GAMES.map((g) => g.key);');
  const actions = { page: 0, dex: 0, recherche: 0, fiche: 0, fenetre: 0, coche: 0 };
  const courbe = [];
  let depart;
  let genresDebut;
  try {
    const echantillon = async (t) => {
      const [elements, images, chargees] = await fenetre.evaluer(COMPTES);
      courbe.push({ t, ...memoires(fenetre), elements, images, chargees, actions: Object.values(actions).reduce((a, b) => a + b, 0) });
    };
    depart = B.mur();
    genresDebut = parGenre(fenetre);
    await echantillon(0);
    let prochain = ECHANTILLON_S * 1000;
    const fin = depart + MINUTES * 60000;
    const TRANCHES = [[22, 'page'], [36, 'dex'], [56, 'recherche'], [70, 'fiche'], [83, 'fenetre'], [100, 'coche']];
    while (B.mur() < fin) {
      const tirage = au(100);
      if (GENRES && !GENRES.includes(TRANCHES.find(([haut]) => tirage < haut)[1])) continue;
      if (tirage < 22) {
        actions.page += 1;
        await fenetre.evaluer(`showPage(${JSON.stringify(PAGES[au(PAGES.length)][0])}); return null;`);
      } else if (tirage < 36) {
        actions.dex += 1;
        const cle = ['home', 'national', ...jeux][au(jeux.length + 2)];
        await fenetre.evaluer(`showPage(${JSON.stringify(cle)}); return null;`);
      } else if (tirage < 56) {
        actions.recherche += 1;
        const q = RECHERCHES[au(RECHERCHES.length)];
        await fenetre.evaluer("if (currentPage !== 'dex' && currentPage !== 'home') showPage('national'); return null;");
        await fenetre.evaluer(`searchEl.value = ${JSON.stringify(q)}; searchEl.dispatchEvent(new Event('input', { bubbles: true })); return null;`);
        await B.attendre(PAUSE_MS);
        await fenetre.evaluer("searchEl.value = ''; searchEl.dispatchEvent(new Event('input', { bubbles: true })); return null;");
      } else if (tirage < 70) {
        actions.fiche += 1;
        await fenetre.evaluer(`openPreview(allEntries[${au(1000)} % allEntries.length]); return null;`);
        await B.attendre(2 * PAUSE_MS);
        await ecran.touche('Escape');
      } else if (tirage < 83) {
        actions.fenetre += 1;
        await fenetre.evaluer(`${ouvrirFenetre(SIMPLES[au(SIMPLES.length)])} return null;`);
        await B.attendre(2 * PAUSE_MS);
        await ecran.touche('Escape');
      } else {
        actions.coche += 1;
        await fenetre.evaluer("if (currentPage !== 'dex') showPage('national'); return null;");
        await fenetre.evaluer(`const c = document.querySelectorAll('#list .chip-check input'); if (c.length) c[${au(40)} % c.length].click(); return null;`);
      }
      await B.attendre(PAUSE_MS);
      const t = B.mur() - depart;
      if (t >= prochain) {
        await echantillon(t);
        prochain += ECHANTILLON_S * 1000;
      }
    }
    await echantillon(B.mur() - depart);
    const genresFin = parGenre(fenetre);
    const total = Object.values(actions).reduce((a, b) => a + b, 0);
    console.log(`heavy session of ${MINUTES} min, load ${B.charge()}: ${total} actions (${Object.entries(actions).map(([k, v]) => `${v} ${k}`).join(', ')})`);
    console.log('  time     actions   program       web   network  web private     elements   images (loaded)   (PSS, MiB)');
    const mo = (v) => (v === undefined ? '—' : v.toFixed(1)).padStart(10);
    for (const e of courbe) {
      console.log(`  ${(e.t / 60000).toFixed(1).padStart(4)} min ${String(e.actions).padStart(8)}${mo(e.program)}${mo(e.web)}${mo(e.network)}${mo(e.webPrive)}   `
        + `${String(e.elements).padStart(13)}${String(e.images).padStart(9)} (${e.chargees})`);
    }
    const premier = courbe[Math.min(1, courbe.length - 1)];
    const dernier = courbe[courbe.length - 1];
    const minutes = (dernier.t - premier.t) / 60000;
    if (minutes > 0) {
      const pente = (k) => ((dernier[k] - premier[k]) / minutes).toFixed(2);
      console.log(`  growth after the first sample: program ${pente('program')}, web ${pente('web')}, network ${pente('network')} MiB/min`);
    }
    // The curve at the marks a reader compares from one run to the next.
    const toutes = (e) => (e.program || 0) + (e.web || 0) + (e.network || 0);
    const priveDe = (e) => e.webPrive || 0;
    const marques = [0, 5, 10, 20].filter((m) => m <= MINUTES);
    if (!marques.includes(MINUTES)) marques.push(MINUTES);
    const a = (minute) => courbe.reduce((meilleur, e) => (Math.abs(e.t - minute * 60000) < Math.abs(meilleur.t - minute * 60000) ? e : meilleur));
    console.log(`  memory curve (PSS, MiB): ${marques.map((m) => `${m === 0 ? 'start' : `${m} min`} web ${a(m).web.toFixed(0)}`
      + ` / every process ${toutes(a(m)).toFixed(0)} / web private ${priveDe(a(m)).toFixed(0)}`).join(' · ')}; the end is ${(dernier.web / courbe[0].web).toFixed(2)}× the start (web)`);
    // Levelling off: over the session's second half the web process's private memory grows no faster
    // than the goal, read as the slope of a straight line through its samples: the engine
    // collects and gives back in steps, so one sample says little.
    const moitie = courbe.filter((e) => e.t >= dernier.t / 2);
    if (moitie.length >= 3) {
      const mt = moitie.reduce((s, e) => s + e.t, 0) / moitie.length;
      const mw = moitie.reduce((s, e) => s + priveDe(e), 0) / moitie.length;
      const cov = moitie.reduce((s, e) => s + (e.t - mt) * (priveDe(e) - mw), 0);
      const vari = moitie.reduce((s, e) => s + (e.t - mt) ** 2, 0);
      const parMinute = (cov / vari) * 60000;
      console.log(`  web process's private memory over the second half: ${parMinute >= 0 ? '+' : ''}${parMinute.toFixed(2)} MiB/min,`
        + ` ${Math.min(...moitie.map(priveDe)).toFixed(0)}–${Math.max(...moitie.map(priveDe)).toFixed(0)} MiB`
        + `   goal: levels off (≤ ${PENTE_BUT} MiB/min): ${parMinute <= PENTE_BUT ? 'met' : 'NOT MET'}`);
    }
    console.log('  web process by kind of mapping, start → end (MiB):');
    for (const genre of [...new Set([...Object.keys(genresDebut), ...Object.keys(genresFin)])].sort()) {
      console.log(`    ${genre.padEnd(20)} ${(genresDebut[genre] || 0).toFixed(1).padStart(8)} → ${(genresFin[genre] || 0).toFixed(1).padStart(8)}`);
    }
  } finally {
    await fermer();
    ecran.fermer();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
