'use strict';
// Every page and dialog of the navigation, in both themes, with the image hosts out of reach
// (their proxy is a closed loopback port): no broken image shown, no bare text field, no content
// wider than its box where the box does not scroll, no field's instruction or menu's choice cut,
// no character that no installed font draws, no error raised by the page.
// Screenshots at the default, the smallest and a large window, kept in HATCHERYDEN_CAPTURES.
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const path = require('node:path');
const { PAGES, FENETRES, AVEC_LES_SERVEURS, ouvrirConnecte, apresRendu, parcourirFenetre } = require('./parcours');
const { capturer } = require('./webdriver');
const { champsSansStyle } = require('../page/champs');

// What the installed fonts and the program's own draw, as [first, last] code points.
function plagesDesPolices() {
  const plages = [];
  const lire = (texte) => {
    for (const ligne of texte.split('\n')) {
      for (const m of ligne.trim().split(/\s+/)) {
        const [a, b] = m.split('-').map((x) => parseInt(x, 16));
        if (Number.isInteger(a)) plages.push([a, Number.isInteger(b) ? b : a]);
      }
    }
  };
  lire(execFileSync('fc-list', [':', 'charset'], { encoding: 'utf8', maxBuffer: 1 << 26 }).replace(/^:charset=/gm, ''));
  const polices = path.join(__dirname, '..', '..', 'src', 'polices');
  for (const f of require('node:fs').readdirSync(polices)) {
    lire(execFileSync('fc-query', ['-f', '%{charset}\n', path.join(polices, f)], { encoding: 'utf8' }));
  }
  return plages;
}

// The faults of what shows, found in the page (where champsSansStyle is defined beside it):
// `plages` are the fonts' code points.
function fautesDeLaPage(plages) {
  const fautes = [];
  const montre = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
  const nom = (el) => el.id ? `#${el.id}` : `${el.tagName.toLowerCase()}.${[...el.classList].join('.')}`;
  const chemin = (el) => [el.parentElement?.parentElement, el.parentElement, el].filter(Boolean).map(nom).join(' > ');
  for (const img of document.images) {
    if (montre(img) && img.complete && img.naturalWidth === 0) fautes.push(`image cassée : ${chemin(img)} ${img.getAttribute('src') || ''}`);
  }
  const champs = new Set([...document.querySelectorAll('input, textarea')].filter(montre));
  for (const c of champsSansStyle(document)) {
    const el = c.startsWith('#') ? document.getElementById(c.slice(1)) : null;
    if (!el || champs.has(el)) fautes.push(`champ sans style : ${c}`);
  }
  const mesure = document.createElement('canvas').getContext('2d');
  for (const el of document.body.querySelectorAll('*')) {
    if (!montre(el) || el.clientWidth <= 1 || el.closest('svg')) continue;
    const st = getComputedStyle(el);
    if (st.overflowX === 'auto' || st.overflowX === 'scroll' || st.clipPath !== 'none' || st.clip !== 'auto') continue;
    // A text cut by its ellipsis is whole in the tooltip the pointer finds on it.
    const survole = () => el.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
    const coupeAvecTitre = () => st.textOverflow === 'ellipsis' && (survole(), el.closest('[title]'));
    // A box overflows where its own text runs out, or where it cuts what it holds.
    const texteAElle = [...el.childNodes].some((n) => n.nodeType === 3 && n.data.trim());
    const coupe = st.overflowX === 'hidden' || st.overflowX === 'clip';
    if ((texteAElle || coupe) && el.scrollWidth > el.clientWidth + 1 && !coupeAvecTitre()) {
      fautes.push(`déborde de ${el.scrollWidth - el.clientWidth} px : ${chemin(el)} « ${(el.textContent || '').trim().slice(0, 40)} »`);
    }
    // What to type, and what a menu holds, are read whole where they stand: a tooltip is no
    // stand-in for a field's instruction or a menu's choice.
    const place = () => el.clientWidth - parseFloat(st.paddingLeft) - parseFloat(st.paddingRight);
    const largeur = (texte) => {
      mesure.font = `${st.fontStyle} ${st.fontWeight} ${st.fontSize} ${st.fontFamily}`;
      return mesure.measureText(texte).width;
    };
    // The placeholder typed as a value, laid out as the field lays out its text: a search field
    // keeps room for its clearing cross, which no measure of the text alone knows.
    if (el.tagName === 'INPUT' && el.placeholder && !el.value) {
      el.value = el.placeholder;
      const coupe = el.scrollWidth > el.clientWidth + 1;
      el.value = '';
      if (coupe) fautes.push(`texte indicatif coupé : ${chemin(el)} « ${el.placeholder} »`);
    }
    const choix = el.tagName === 'SELECT' ? el.selectedOptions[0]?.textContent.trim() : null;
    if (choix && largeur(choix) > place() + 1) fautes.push(`choix coupé : ${chemin(el)} « ${choix} »`);
    // The web view gives a cut text's box its own width as its scroll width: the text is measured.
    if (el.classList.contains('select-label') && largeur(el.textContent.trim()) > el.clientWidth + 1) {
      fautes.push(`choix coupé : ${chemin(el)} « ${el.textContent.trim()} »`);
    }
  }
  // A dialog taller than the window scrolls: otherwise its top or its buttons are out of reach.
  for (const carte of document.querySelectorAll('.modal-overlay .modal-card')) {
    if (!montre(carte)) continue;
    const r = carte.getBoundingClientRect();
    const defile = [carte, carte.parentElement].some((el) => ['auto', 'scroll'].includes(getComputedStyle(el).overflowY));
    if ((r.top < -1 || r.bottom > innerHeight + 1) && !defile) fautes.push(`fenêtre plus haute que l'écran : ${chemin(carte)}`);
  }
  const dessine = (c) => plages.some(([a, b]) => c >= a && c <= b);
  const textes = [];
  const marcheur = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  while (marcheur.nextNode()) textes.push(marcheur.currentNode.data);
  for (const el of document.querySelectorAll('[title], [placeholder], [aria-label], [alt]')) {
    for (const a of ['title', 'placeholder', 'aria-label', 'alt']) if (el.hasAttribute(a)) textes.push(el.getAttribute(a));
  }
  const manquants = new Map();
  for (const t of textes) {
    for (const ch of t) {
      const c = ch.codePointAt(0);
      if (c < 0x20 || (c >= 0x200b && c <= 0x200f) || c === 0xfe0f || c === 0xfe0e) continue;
      if (!dessine(c) && !manquants.has(c)) manquants.set(c, t.slice(0, 40));
    }
  }
  for (const [c, t] of manquants) fautes.push(`caractère sans police : U+${c.toString(16).toUpperCase()} dans « ${t} »`);
  return fautes;
}

// The images in sight have loaded or failed (one still loading is not broken), and what their
// failure changes is drawn.
async function imagesRepondues(s) {
  await apresRendu(s);
  await s.attendreQue(`[...document.images].every((i) => i.complete || !i.getClientRects().length
    || i.getBoundingClientRect().top > innerHeight || i.getBoundingClientRect().bottom < 0)`, 3000).catch(() => {});
  await s.promesse('new Promise((r) => setTimeout(r, 0))');
  await apresRendu(s);
}

const PROXY_FERME = 'http://127.0.0.1:9';
const TAILLES = [[1100, 800], [880, 620], [1920, 1080]];

test('chaque page et chaque fenêtre finies, dans les deux thèmes, sans les hôtes d’images', async (t) => {
  const { s } = await ouvrirConnecte(t, AVEC_LES_SERVEURS, {
    env: { https_proxy: PROXY_FERME, http_proxy: PROXY_FERME, no_proxy: '127.0.0.1,localhost', LANG: 'C', LC_ALL: 'C' },
  });
  const plages = plagesDesPolices();
  const toutes = [];
  const verifier = async (s2, ou) => {
    const fautes = await s.executer(`const champsSansStyle = ${champsSansStyle}; return (${fautesDeLaPage})(arguments[0]);`, plages);
    fautes.push(...(await s.executer('return window.__erreursDeLaPage.splice(0);')).map((m) => `erreur de la page : ${m}`));
    for (const f of fautes) {
      toutes.push(`${ou} : ${f}`);
      console.log(`${ou} : ${f}`);
    }
  };
  // An error the page raises on the way (the web view's own, a ResizeObserver loop, among them).
  await s.executer("window.__erreursDeLaPage = []; addEventListener('error', (e) => __erreursDeLaPage.push(e.message)); return null;");
  await s.attendreQue("document.getElementById('departOverlay').style.display === 'flex'");
  await s.executer("document.getElementById('departPasser').click(); return null;");
  assert.equal(await s.executer('return navigator.language;'), 'fr-FR', 'la page parle français sous une locale C');

  for (const [largeur, hauteur] of TAILLES) {
    await s.commande('POST', '/window/rect', { width: largeur, height: hauteur });
    const themes = largeur === 1100 ? ['dark', 'light'] : [largeur === 880 ? 'light' : 'dark'];
    for (const theme of themes) {
      await s.executer(`window.applyTheme(${theme === 'dark'}); return null;`);
      for (const page of [...PAGES.map(([p]) => p), 'national', 'rby']) {
        await s.executer(`showPage(${JSON.stringify(page)}); return null;`);
        await apresRendu(s);
        await imagesRepondues(s);
        await verifier(s, `${largeur}×${hauteur}, ${theme}, ${page}`);
        await capturer(s, `finition-${largeur}-${theme}-${page}`);
      }
    }
    if (largeur !== 1100) continue;
    for (const f of FENETRES) {
      await parcourirFenetre(s, f, async (s2, ou) => {
        await imagesRepondues(s);
        await verifier(s, `${largeur}×${hauteur}, light, ${ou}`);
        await capturer(s, `finition-${largeur}-light-${ou}`);
      });
    }
  }
  assert.deepEqual(toutes, []);
});

// What keeps a dialog from being at its top once opened: something in it scrolled, or its title out of sight.
function pasEnHaut(overlay) {
  const defile = [overlay, ...overlay.querySelectorAll('*')].find((el) => el.scrollTop > 0);
  if (defile) return `défilée de ${defile.scrollTop} px : ${defile.id ? `#${defile.id}` : defile.className}`;
  const titre = document.getElementById(overlay.getAttribute('aria-labelledby') || '') || overlay.querySelector('h1, h2, h3');
  const haut = titre ? titre.getBoundingClientRect().top : 0;
  return haut < 0 ? `titre hors de vue, ${Math.round(-haut)} px au-dessus` : null;
}

// The synchronisation question over sixteen hunts, as long as it gets.
const CONFLIT = {
  overlay: 'confirmOverlay', page: 'home',
  script: `demanderChoix({ eyebrow: 'Synchronisation', titre: 'Ton Pokédex a changé ailleurs',
    resume: [{ valeur: 'Cet ordinateur', cle: '1 capture · 16 chasses' }, { valeur: 'Ton compte', cle: '1 capture · 16 chasses' }],
    titrePertes: 'Ce qui diffère', note: 'Cet ordinateur garde des changements faits hors connexion.',
    pertes: Array.from({ length: 16 }, (_, i) => 'Chasse de Pikachu n° ' + (i + 1) + ' : 12 rencontres ici, 40 sur ton compte'),
    libelleAction: 'Réunir les deux', libelleAutre: 'Garder celle de cet ordinateur', libelleAnnuler: 'Garder celle du compte' })`,
};

// Every dialog opens at its top, however long, in the smallest window and with large text, once
// its focus has gone where the dialog puts it.
for (const [nom, env] of [['880×620', {}], ['880×620, texte doublé', { GDK_DPI_SCALE: '2' }]]) {
  test(`chaque fenêtre s’ouvre en haut : ${nom}`, async (t) => {
    const { s } = await ouvrirConnecte(t, AVEC_LES_SERVEURS, { env });
    await s.attendreQue("document.getElementById('departOverlay').style.display === 'flex'");
    await s.executer("document.getElementById('departPasser').click(); return null;");
    await s.commande('POST', '/window/rect', { width: 880, height: 620 });
    const fautes = [];
    for (const f of [CONFLIT, ...FENETRES]) {
      await parcourirFenetre(s, f, async (s2, ou, racine) => {
        await s.attendreQue(`${racine}.contains(document.activeElement)`);
        await apresRendu(s);
        const faute = await s.executer(`return (${pasEnHaut})(${racine});`);
        if (faute) fautes.push(`${nom}, ${ou} : ${faute}`);
        await capturer(s, `en-haut-${env.GDK_DPI_SCALE ? 'texte-double' : '880'}-${ou}`);
      });
    }
    assert.deepEqual(fautes, []);
  });
}
