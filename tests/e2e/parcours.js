'use strict';
// What the accessibility checks walk through: the pages of the navigation and the dialogs
// with what opens them, in a window signed in to the fake service; and the axe-core check itself.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { Banc, poserSession } = require('./webdriver');
const { RELEVE_PW } = require('../page/fixtures/pixelmonworld-releve');

// [page, the tab of the navigation that leads there, the sub-tab under it, the button on the tab's page]
const PAGES = [
  ['home', 'home'], ['jeux', 'jeux'], ['lieux', 'lieux'], ['dresseurs', 'dresseurs'], ['amis', 'amis'],
  ['messages', 'messages'], ['chasse', 'chasse'], ['galerie', 'chasse', null, '#galerieBtn'],
  ['releve', 'chasse', null, '#releveBtn'], ['cadeaux', 'cadeaux'], ['strategie', 'outils'],
  ['reproduction', 'outils', 'reproduction'], ['transferts', 'outils', 'transferts'],
  ['obtenir', 'outils', 'obtenir'], ['pixelmonworld', 'serveurs'], ['pwlieux', 'serveurs', 'pwlieux'],
  ['profil', 'profil'], ['admin', 'admin'],
];
// The pages reached otherwise than by a tab of their own: the HOME Pokédex and a game's, the
// shiny locks (from the hunt page), the settings (from the account menu).
const AUTRES_PAGES = ['national', 'rby', 'verrous', 'parametres'];

// The service's reply that shows the servers and Admin tabs (the trainer who manages the server
// Pokédex), with a small survey of the server; for `ouvrirConnecte`.
const AVEC_LES_SERVEURS = (service) => service.surPixelmonWorld({ lire: true, admin: true, gestionAcces: true }, RELEVE_PW);

// Each dialog with its page and its opener, or the account menu's item that opens it. `avant` sets up
// what would take the service or days to come (a friend's collection, a past challenge, a trainer's
// card), `par` lists the controls on the way ([selector, the dialog it opens or null]), `saisie` is
// typed into the opener before its first suggestion is taken, `script` opens it for the axe pass
// when the way there is typing, and `sortie` is the control that undoes the set-up.
const COCHEE = '#list .card .chip-check input[tabindex="0"]';
const FENETRES = [
  { overlay: 'profilOverlay', menu: 'menuAventures' },
  { overlay: 'lexiqueOverlay', menu: 'lexiqueBtn' },
  { overlay: 'nouveautesOverlay', menu: 'nouveautesBtn' },
  { overlay: 'confirmOverlay', menu: 'menuReset' },
  { overlay: 'chasseOverlay', page: 'chasse', ouvrant: '#chasseNouvelle' },
  { overlay: 'calcOverlay', page: 'chasse', ouvrant: '#calcBtn' },
  { overlay: 'cadeauOverlay', page: 'cadeaux', ouvrant: '#cadeauxListe .cadeau-ligne' },
  { overlay: 'lienOverlay', page: 'national', ouvrant: '#partageBtn' },
  { overlay: 'previewOverlay', page: 'national', ouvrant: COCHEE },
  { overlay: 'succesOverlay', page: 'profil', ouvrant: '#succesBtn' },
  { overlay: 'comparerOverlay', page: 'national', ouvrant: '#importCodeBtn' },
  {
    overlay: 'echangeOverlay', page: 'national', ouvrant: '#echangeBtn', sortie: '#compareQuit',
    avant: "demarrerComparaison('Ondine · Kanto', { dex: { national: { caught: ['bulbasaur', 'eevee'], shiny: [] } } }, 'capture', 3, 'Ondine', null)",
  },
  { overlay: 'blocagesOverlay', page: 'rby', ouvrant: '#blocagesBtn' },
  {
    overlay: 'captureOverlay', page: 'national', par: [[COCHEE, 'previewOverlay']], ouvrant: '#captureOuvrir',
    avant: `if (!activeSet().has(currentFiltered[0].name)) document.querySelector('${COCHEE}').click()`,
  },
  {
    overlay: 'defisOverlay', page: 'home', ouvrant: '#defiBloc .defi-lien',
    avant: "defis.push({ jour: '2026-01-01', pokemon: 'pikachu', releve: true }); dessinerDefi()",
  },
  {
    overlay: 'photoOverlay', page: 'dresseurs', avant: "visiterDresseur('Sacha')",
    par: [['#dresseurVisite .toggle-btn[title^="Les captures"]', 'murOverlay']], ouvrant: '#murGrille .mur-carte',
  },
  {
    overlay: 'jeuOverlay', page: 'strategie', par: [['.strat-onglet[data-outil="degats"]', null]],
    ouvrant: '#dgtAtkNom', saisie: 'Malosse',
    script: "ouvrirJeuModal(nouveauJeu(allEntries.find((e) => e.name === 'houndour')), { role: 'Attaquant', avecCapacite: true })",
  },
];

const affichee = (id) => `document.getElementById(${JSON.stringify(id)}).style.display === 'flex'`;

// The window signed in as Sacha with one adventure; the first-run questions are left to the test. Closed and cleaned up after it.
// `scripter(service)` adds the test's own replies before the window asks anything; `aventure` and its
// saved `dex` stand in for the empty adventure that has no save yet; `env` adds to the program's environment.
const AVENTURE_VIDE = { id: 7, nom: 'Mon aventure', public: false, par_defaut: true, captures: 0, shiny: 0, mode: 'capture' };
async function ouvrirConnecte(t, scripter = async () => {}, { aventure = AVENTURE_VIDE, dex = null, env = {} } = {}) {
  const banc = await Banc.monter(t);
  const { maison, service } = banc;
  poserSession(maison, 'jeton-e2e', 'Sacha');
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
  await service.sur('GET', '/api/profils', 200, { profils: [aventure] });
  if (dex) await service.sur('GET', '/api/dex', 200, dex);
  else await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  await service.sur('POST', '/api/dex', 200, { profilId: aventure.id, captures: 1, shiny: 0 });
  await service.sur('GET', '/api/partages', 200, { partages: [] });
  await service.sur('GET', '/api/dresseurs/Sacha/profils', 200, { dresseur: { pseudo: 'Sacha' }, profils: [aventure] });
  await service.sur('GET', '/api/dresseurs/Sacha/photos', 200, {
    photos: [{ id: 5, pokemon: 'pikachu', genre: 'chasse', compteur: 4096, quand: '2026-01-02' }],
  });
  await scripter(service);
  const s = await banc.ouvrir(env);
  await s.attendreQue("document.getElementById('playerNameText').textContent === 'Sacha'");
  return { s, service };
}

// The page's policy refuses eval; a WebDriver script runs outside it.
const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// A full read of a large page takes axe-core more than the driver's 30 s for a script on a busy machine.
// Colours are read as they end: transitions and animations are cut short, so a theme switch or a card
// drawn late is never read halfway.
async function injecterAxe(s) {
  await s.commande('POST', '/timeouts', { script: 120000 });
  return s.executer(`${AXE};
    const style = document.createElement('style');
    style.textContent = '*, *::before, *::after { transition: none !important; animation: none !important; }';
    document.head.append(style);
    return true;`);
}

// axe-core on what `racine` names (by default what shows: the header, the navigation, the page and
// the footer), with all its rules: no violation of serious or critical impact but the contrasts of
// CONTRASTES_ADMIS; the minor ones printed.
const PAGE_MONTREE = "{ include: [['.dex-header'], ['#pageNav'], ['.page.active'], ['.bottom-bar']] }";

// The pairs most of them share: the tertiary ink on a card and on the screen (dark, light), white
// and gold text in the light theme.
const ENCRE_PALE_SUR_CARTE = { couleurs: '--ink-faint sur --card', paires: [['#6e7385', '#232630', 3.2], ['#9aa0b0', '#ffffff', 2.61]] };
const ENCRE_PALE_SUR_ECRAN = { couleurs: '--ink-faint sur --screen', paires: [['#6e7385', '#1a1c24', 3.6], ['#9aa0b0', '#f6f5f0', 2.39]] };
const BLANC_SUR_ROUGE = { couleurs: 'blanc sur --dex-red', paires: [['#ffffff', '#ee3a3a', 3.96]] };
const OR_SUR_CARTE = { couleurs: '--gold sur --card', paires: [['#f2a900', '#ffffff', 2]] };

// The text contrasts below axe-core's threshold that the theme's fixed colours give, kept as they
// are, for its rule `regle`: each the elements (a selector they match), the colours (tokens) and
// the pairs [text, background, ratio] as axe-core measures them there, the light and the dark
// theme's. Any other contrast below the threshold fails, and so does a pair that no page or dialog
// shows any more (`contrastesAdmisAbsents`).
const CONTRASTES_ADMIS = [
  { selecteur: 'article.av-carte.courante > p.av-dates', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'article.talent > div.talent-rang', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'button.bascule > span.bascule-effet', couleurs: '--ink-faint sur --card',
    paires: [['#9aa0b0', '#ffffff', 2.61]] },
  { selecteur: 'button.depart-jeu.depart-aucun > span.depart-aucun-note', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'button.depart-mode > span.depart-mode-exemple', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'button.echange-ligne > span.echange-no', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'button.etat.on.actif.avec-ic > span', couleurs: 'blanc sur --caught',
    paires: [['#ffffff', '#2f9e63', 3.39]] },
  { selecteur: 'button.filtre-chip.pw-puce.pw-puce-type.vide > span', couleurs: '--ink-faint sur --card, puce vide à .45',
    paires: [['#5b5f6b', '#1f222b', 2.49], ['#bcbfc6', '#fbfbf8', 1.77]] },
  { selecteur: 'button.lieu-tete > span.lieu-total', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'button.mur-carte > span.mur-bas', ...ENCRE_PALE_SUR_ECRAN },
  { selecteur: 'button.verrou-onglet.actif > span.verrou-onglet-compte', couleurs: 'blanc sur rgba(255,255,255,.24) sur --dex-red',
    paires: [['#ffffff', '#f26969', 2.99]] },
  { selecteur: 'button.verrou-onglet.actif > span.verrou-onglet-nom', ...BLANC_SUR_ROUGE },
  { selecteur: 'dd > small.unite', ...ENCRE_PALE_SUR_ECRAN },
  { selecteur: 'details.av-carnet > summary', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div > div.cadeau-tete-no', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div > dt', ...ENCRE_PALE_SUR_ECRAN },
  { selecteur: 'div > span.eff-mult', couleurs: '--ink-faint sur --screen',
    paires: [['#9aa0b0', '#f6f5f0', 2.39]] },
  { selecteur: 'div.admin-champs > button.toggle-btn.danger', couleurs: 'blanc sur --danger',
    paires: [['#ffffff', '#e4665a', 3.3]] },
  { selecteur: 'div.av-actions > button.toggle-btn.danger', couleurs: '#d4735c sur --card',
    paires: [['#d4735c', '#ffffff', 3.27]] },
  { selecteur: 'div.av-titre > span.av-etiquette.defaut', ...OR_SUR_CARTE },
  { selecteur: 'div.av-titre > span.av-etiquette.ouverte', couleurs: '--dex-red sur --card',
    paires: [['#8e2b2b', '#232630', 1.81], ['#ee3a3a', '#ffffff', 3.96]] },
  { selecteur: 'div.av-titre > span.av-etiquette.privee', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.bloc > h4', ...ENCRE_PALE_SUR_ECRAN },
  { selecteur: 'div.cadeau-champs > span.cadeau-cle', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.capture-bloc > p.capture-note', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.capture-champ > span', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.capture-emplacement.capture-ou > span.capture-ou-titre', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.card.pw-carte.pw-inconnue > span.card-id', couleurs: 'carte inconnue à .72',
    paires: [['#857b86', '#2b2027', 3.86], ['#705762', '#dabebd', 3.74]] },
  { selecteur: 'div.confirm-corps > p.confirm-sous-titre', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.defi-passe.releve > span.defi-passe-jour', ...ENCRE_PALE_SUR_ECRAN },
  { selecteur: 'div.defi-texte > span.defi-etat', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.dgt-cote.attaquant > h3.home-section-title', couleurs: '--ink-faint sur --screen',
    paires: [['#9aa0b0', '#f6f5f0', 2.39]] },
  { selecteur: 'div.dgt-cote.defenseur > h3.home-section-title', couleurs: '--ink-faint sur --screen',
    paires: [['#9aa0b0', '#f6f5f0', 2.39]] },
  { selecteur: 'div.echange-colonne > h3.home-section-title.echange-colonne-titre', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.echange-liste > p.echange-reste', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.fiche-rangement > span.fiche-rangement-quoi', ...ENCRE_PALE_SUR_ECRAN },
  { selecteur: 'div.home-gauge-texte > em', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.home-mode-chiffres > span.home-mode-chiffre', ...ENCRE_PALE_SUR_ECRAN },
  { selecteur: 'div.jeu-champ > span', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.jeu-stat > span.jeu-stat-base', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.jeu-stats-tete > span', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.journal > p.journal-vide', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.lex-tete > span.lex-court', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.lexique > div.lex-groupe', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.modal-actions > button.toggle-btn.danger', couleurs: 'blanc sur --danger',
    paires: [['#ffffff', '#e4665a', 3.3]] },
  { selecteur: 'div.modal-card > p.modal-sub.auth-note', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.modal-card > span.modal-eyebrow', couleurs: '--dex-red sur --card',
    paires: [['#8e2b2b', '#232630', 1.81], ['#ee3a3a', '#ffffff', 3.96]] },
  { selecteur: 'div.modal-card.lien-card > p.lien-note', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.modal-card.profil-card > label.chasse-label', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.modal-card.profil-card > p.chasse-taux', ...OR_SUR_CARTE },
  { selecteur: 'div.nouv-tete > span.nouv-date', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.outils-nav > button.outils-onglet.active', ...BLANC_SUR_ROUGE },
  { selecteur: 'div.portrait-source > button', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.portrait-source > button.actif', couleurs: '--card sur --teinte (Psy), blanc en clair',
    paires: [['#232630', '#a866c9', 3.88], ['#ffffff', '#a866c9', 3.88]] },
  { selecteur: 'div.profil-bloc > h3.home-section-title', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.profil-bloc > p.profil-bloc-etat', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.pw-acces-ajout > p.pw-acces-aide', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.pw-filtres-groupe > span.pw-filtres-titre', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.pw-filtres-puces > span.pw-filtres-sous-titre', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.pw-lieux > span.pw-lieux-plus', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.pw-vues > button.outils-onglet.active', ...BLANC_SUR_ROUGE },
  { selecteur: 'div.retro > p.retro-pied', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.strat-bloc > h3', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.strat-bloc > p.strat-aide', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.succes-bloc > h3.succes-groupe-titre', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.succes-texte > span.succes-pied', couleurs: '--ink-faint, succès à .72',
    paires: [['#595d6d', '#232630', 2.3], ['#b6bbc6', '#ffffff', 1.92]] },
  { selecteur: 'div.succes-texte > span.succes-quoi', couleurs: '--ink-soft, succès à .72',
    paires: [['#7d818f', '#232630', 3.88], ['#9498a4', '#ffffff', 2.88]] },
  { selecteur: 'div.table-ere > button.table-ere-btn.actif', ...BLANC_SUR_ROUGE },
  { selecteur: 'div.talent-nom > small.talent-nom-autre', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.toolbar > span.profil-bloc-etat', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.transfert-chemin > span.transfert-pas.compte', couleurs: '--gold sur --screen',
    paires: [['#f2a900', '#f6f5f0', 1.84]] },
  { selecteur: 'div.transfert-ligne.sursis > div.transfert-note', ...OR_SUR_CARTE },
  { selecteur: 'div.troc-choix > span.troc-contre', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.troc-choix > span.troc-fente', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'div.tt-legende > p.strat-aide', ...ENCRE_PALE_SUR_ECRAN },
  { selecteur: 'div.tt-legende-ligne > span.tt-echantillon.tt-faible', couleurs: '--caught sur rgba(47,158,99,.20)',
    paires: [['#2f9e63', '#1e3631', 3.8], ['#2f9e63', '#cee4d4', 2.53]] },
  { selecteur: 'div.verrou-incomplet > strong.verrou-incomplet-titre', couleurs: '--gold-deep sur --screen',
    paires: [['#c98600', '#f6f5f0', 2.79]] },
  { selecteur: 'label.chip-check > span', couleurs: 'coche sans compte, à .45',
    paires: [['#bcbfc6', '#fbfbf8', 1.77]] },
  { selecteur: 'label.jeu-champ.large > span', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'p.talent-effet > code', couleurs: '--teinte (Psy) sur --screen',
    paires: [['#a866c9', '#1a1c24', 4.37], ['#a866c9', '#f6f5f0', 3.55]] },
  { selecteur: 'p.talent-effet > small.talent-jeu-label', ...ENCRE_PALE_SUR_ECRAN },
  { selecteur: 'p.talent-jeu > small.talent-jeu-label', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'section.cadeau-bloc > h3.cadeau-bloc-titre', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'section.cadeau-bloc.cadeau-bloc-absent > p.cadeau-manque', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'span.accueil-aventure-titre > span.av-etiquette.privee', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'span.lieu-compteur > span.lieu-compteur-mot', ...BLANC_SUR_ROUGE },
  { selecteur: 'span.lieu-compteur > strong.lieu-compteur-nb', ...BLANC_SUR_ROUGE },
  { selecteur: 'span.profil-nom > span.ici', ...ENCRE_PALE_SUR_ECRAN },
  { selecteur: 'span.pw-lieu.pw-hors-carte > span.pw-zone-nom', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'th.tt-coin > span', ...ENCRE_PALE_SUR_CARTE },
  { selecteur: 'tr > td.tt-faible', couleurs: '--caught sur rgba(47,158,99,.20)',
    paires: [['#2f9e63', '#253e3a', 3.38], ['#2f9e63', '#d5ece0', 2.73]] },
  { selecteur: 'tr.releve-tete > th', ...ENCRE_PALE_SUR_CARTE },
].map((a) => ({ regle: 'color-contrast', ...a }));
const contrastesVus = new Set();

// The page-side reading of a violation's node: the elements it stands for in CONTRASTES_ADMIS's terms
// (`parent > element`, tag and classes), and the admitted pair it matches, if any.
const LIRE_NOEUD = `(v, n, admis) => {
  const d = [...n.any, ...n.all][0];
  const c = d && d.data && d.data.fgColor ? d.data : null;
  const sorte = (el) => el.tagName.toLowerCase() + [...el.classList].map((k) => '.' + k).join('');
  const el = n.element;
  let excuse = null;
  admis.forEach((a, i) => a.paires.forEach(([texte, fond, ratio], j) => {
    if (!excuse && c && a.regle === v.id && texte === c.fgColor && fond === c.bgColor && ratio === c.contrastRatio
      && el.matches(a.selecteur)) excuse = i + ':' + j;
  }));
  return { cible: n.target.join(' '), message: d && d.message, excuse,
    sorte: (el.parentElement ? sorte(el.parentElement) + ' > ' : '') + sorte(el),
    contraste: c && [c.fgColor, c.bgColor, c.contrastRatio] };
}`;

// The rules that weigh colours: `couleursSeules` reads with them alone what was read in another theme,
// `sansCouleurs` without them what shows the colours already read.
const REGLES_DES_COULEURS = ['color-contrast', 'link-in-text-block'];

async function verifierAxe(s, ou, racine = PAGE_MONTREE, { couleursSeules = false, sansCouleurs = false } = {}) {
  let regles = '';
  if (couleursSeules) regles = `runOnly: { type: 'rule', values: ${JSON.stringify(REGLES_DES_COULEURS)} }, `;
  if (sansCouleurs) regles = `rules: ${JSON.stringify(Object.fromEntries(REGLES_DES_COULEURS.map((r) => [r, { enabled: false }])))}, `;
  const r = await s.promesse(`axe.run(${racine}, { ${regles}resultTypes: ['violations'], elementRef: true }).then((r) => {
    const admis = ${JSON.stringify(CONTRASTES_ADMIS)};
    const lire = ${LIRE_NOEUD};
    return r.violations.map((v) => ({ id: v.id, impact: v.impact, aide: v.help, noeuds: v.nodes.map((n) => lire(v, n, admis)) }));
  })`);
  assert.ok(r.ok, `${ou} : ${r.valeur}`);
  const graves = [];
  for (const v of r.valeur) {
    for (const n of v.noeuds) if (n.excuse) contrastesVus.add(n.excuse);
    const restants = v.noeuds.filter((n) => !n.excuse);
    if (restants.length === 0) continue;
    const noeuds = restants.map((n) => (n.contraste ? `${n.sorte} ${JSON.stringify(n.contraste)}` : `${n.cible} (${n.message})`));
    const texte = `${v.id} (${v.impact}) : ${v.aide} — ${v.id === 'color-contrast' ? noeuds.join(', ') : noeuds.slice(0, 3).join(', ')}`;
    if (v.impact === 'serious' || v.impact === 'critical') graves.push(texte);
    else console.log(`${ou} [${v.impact}] ${texte}`);
  }
  assert.deepEqual(graves, [], ou);
}

// The admitted pairs that no check has met since the file began, as [selector, text, background, ratio].
function contrastesAdmisAbsents() {
  return CONTRASTES_ADMIS.flatMap((a, i) => a.paires.filter((p, j) => !contrastesVus.has(i + ':' + j)).map((p) => [a.selecteur, ...p]));
}

// The next frame drawn after what a gesture changed, its entry animations over (colours are read then).
async function apresRendu(s) {
  await s.promesse('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
  await s.attendreQue("document.getAnimations().every((a) => a.playState !== 'running')");
}

const racine = (overlay) => `document.getElementById(${JSON.stringify(overlay)})`;

// A control on the way, clicked (a card's tick opens its sheet), and the dialog it opens read.
async function activer(s, selecteur, overlay, verifier) {
  await s.attendreQue(`document.querySelector(${JSON.stringify(selecteur)})`);
  await s.executer(`const o = document.querySelector(${JSON.stringify(selecteur)});
    if (o.matches('.chip-check input')) openPreview(currentFiltered[0]); else o.click(); return null;`);
  if (!overlay) return;
  await s.attendreQue(affichee(overlay));
  await apresRendu(s);
  await verifier(s, overlay, racine(overlay));
}

// Each dialog from its opener, read by `verifier(s, ou, racine)`, then every dialog shut with Escape, the top one
// first.
async function parcourirFenetre(s, f, verifier) {
  if (f.menu) {
    await s.executer(`document.getElementById('playerBadge').click(); document.getElementById('${f.menu}').click(); return null;`);
  } else {
    await s.executer(`showPage(${JSON.stringify(f.page)}); return null;`);
    if (f.avant) await s.executer(`${f.avant}; return null;`);
    for (const [selecteur, overlay] of f.par || []) await activer(s, selecteur, overlay, verifier);
  }
  if (f.script) await s.executer(`${f.script}; return null;`);
  else if (!f.menu) await activer(s, f.ouvrant);
  await s.attendreQue(affichee(f.overlay));
  await apresRendu(s);
  await verifier(s, f.overlay, racine(f.overlay));
  for (const overlay of [f.overlay, ...(f.par || []).map(([, o]) => o).filter(Boolean).reverse()]) {
    await s.executer(`${racine(overlay)}.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return null;`);
    await s.attendreQue(`!(${affichee(overlay)})`);
  }
  if (f.sortie) await activer(s, f.sortie);
}

module.exports = {
  PAGES, AUTRES_PAGES, FENETRES, AVEC_LES_SERVEURS, affichee, ouvrirConnecte, apresRendu, injecterAxe, verifierAxe,
  contrastesAdmisAbsents, parcourirFenetre,
};
