// The share image of the Profile page: the collection drawn as one 1200 × 630
// picture from what the page already holds, in the current theme's colours,
// and downloaded. Nothing is fetched, so it comes out offline too.
// Offre : enregistrerCarte, chiffresDeLaCarte, couleursDeLaCarte, dessinerCarte, nomDuFichierCarte
// Utilise : poolHome (formes) · bucketFor, playerName, telechargerFichier, messageErreur, direEtat, enChiffres (noyau) · retroDonnees (retrospective) · MODES_DEX (donnees) ·
//           profilCourant (compte) · prevenirErreur (confirmer)
(() => {
  'use strict';
  // éléments
  const carteBtn = document.getElementById('carteBtn');
  const carteEtat = document.getElementById('carteEtat');

  // état
  const LARGEUR = 1200;
  const HAUTEUR = 630;
  // Releasing the object address at once would cancel the download.
  const REPLIS = {
    '--dex-red': '#ee3a3a', '--dex-red-deep': '#b5211f', '--dex-red-darker': '#7c1614', '--screen': '#f6f5f0',
    '--ink': '#1c1e29', '--ink-soft': '#6b7080', '--caught': '#2f9e63', '--gold': '#f2a900', '--card-border': '#e7e6ef',
  };
  const OUTFIT = '"Outfit", sans-serif';
  const MONO = '"JetBrains Mono", monospace';

  // calculs
  const aujourdhuiUtc = () => new Date().toISOString().slice(0, 10);

  function chiffresDeLaCarte() {
    const scope = typeof poolHome === 'function' ? poolHome() : [];
    const maison = bucketFor('national');
    const profil = typeof profilCourant !== 'undefined' && profilCourant ? profilCourant : null;
    const retro = typeof retroDonnees !== 'undefined' && retroDonnees ? retroDonnees : null;
    const gens = [];
    for (let gen = 1; gen <= 9; gen += 1) {
      const entrees = scope.filter((e) => e.gen === gen);
      if (entrees.length > 0) gens.push({ gen, total: entrees.length, pris: entrees.filter((e) => maison.caught.has(e.name)).length });
    }
    return {
      pseudo: playerName || 'Dresseur',
      aventure: profil && profil.nom ? String(profil.nom) : null,
      mode: profil && profil.mode ? profil.mode : 'capture',
      total: scope.length,
      captures: maison.caught.size,
      chromatiques: maison.shiny.size,
      gens,
      depuis: retro && retro.premier ? String(retro.premier).slice(0, 10) : null,
      journal: retro ? Number(retro.total) || 0 : 0,
    };
  }

  // Read at drawing time, so that the picture follows the theme shown.
  function couleursDeLaCarte() {
    const style = window.getComputedStyle(document.documentElement);
    return Object.fromEntries(Object.entries(REPLIS).map(([nom, repli]) => [nom, style.getPropertyValue(nom).trim() || repli]));
  }

  // Only a-z and 0-9 of the name reach the file name.
  function nomDuFichierCarte(pseudo, jour) {
    const nom = String(pseudo || 'dresseur').toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '');
    return `hatcheryden-${nom}-${jour}.png`;
  }

  // dessin
  // The radius is held to half the shorter side, so that a thin bar leaves no sliver.
  function pave(ctx, x, y, l, h, rayon) {
    const r = Math.max(0, Math.min(rayon, l / 2, h / 2));
    ctx.beginPath();
    ctx.moveTo(x + r, y);
    ctx.arc(x + l - r, y + r, r, -Math.PI / 2, 0);
    ctx.arc(x + l - r, y + h - r, r, 0, Math.PI / 2);
    ctx.arc(x + r, y + h - r, r, Math.PI / 2, Math.PI);
    ctx.arc(x + r, y + r, r, Math.PI, (3 * Math.PI) / 2);
    ctx.closePath();
  }

  function anneau(ctx, cx, cy, rayon, part, couleur, piste) {
    ctx.lineWidth = 14;
    ctx.lineCap = 'round';
    ctx.strokeStyle = piste;
    ctx.beginPath();
    ctx.arc(cx, cy, rayon, 0, 2 * Math.PI);
    ctx.stroke();
    if (part <= 0) return;
    ctx.strokeStyle = couleur;
    ctx.beginPath();
    ctx.arc(cx, cy, rayon, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * Math.min(1, part));
    ctx.stroke();
  }

  function texte(ctx, contenu, x, y, police, couleur, alignement = 'left') {
    ctx.font = police;
    ctx.fillStyle = couleur;
    ctx.textAlign = alignement;
    ctx.fillText(contenu, x, y);
  }

  function bloc(ctx, c, cx, part, couleur, valeur, legende) {
    anneau(ctx, cx, 360, 78, part, couleur, c['--card-border']);
    texte(ctx, `${Math.round(part * 100)}%`, cx, 374, `700 40px ${MONO}`, c['--ink'], 'center');
    // Below the ring, which reaches y 445 with its stroke.
    texte(ctx, valeur, cx, 490, `600 26px ${MONO}`, c['--ink'], 'center');
    texte(ctx, legende, cx, 516, `500 17px ${MONO}`, c['--ink-soft'], 'center');
  }

  function dessinerCarte(ctx, f, c) {
    const fond = ctx.createLinearGradient(0, 0, LARGEUR, HAUTEUR);
    fond.addColorStop(0, c['--dex-red']);
    fond.addColorStop(0.58, c['--dex-red-deep']);
    fond.addColorStop(1, c['--dex-red-darker']);
    ctx.fillStyle = fond;
    ctx.fillRect(0, 0, LARGEUR, HAUTEUR);
    ctx.fillStyle = c['--screen'];
    pave(ctx, 46, 46, 1108, 538, 26);
    ctx.fill();

    texte(ctx, 'CURIOLEDGER', 92, 116, `600 20px ${MONO}`, c['--dex-red-deep']);
    texte(ctx, f.pseudo, 92, 178, `800 54px ${OUTFIT}`, c['--ink']);
    const mode = typeof MODES_DEX !== 'undefined' && MODES_DEX[f.mode] ? MODES_DEX[f.mode].court : 'Pokédex';
    texte(ctx, `${f.aventure ? `${f.aventure}  ·  ` : ''}${mode}`, 92, 212, `400 22px ${OUTFIT}`, c['--ink-soft']);

    const part = (n) => (f.total > 0 ? n / f.total : 0);
    bloc(ctx, c, 190, part(f.captures), c['--caught'], `${enChiffres(f.captures)} / ${enChiffres(f.total)}`, '⬤ forme normale');
    bloc(ctx, c, 400, part(f.chromatiques), c['--gold'], enChiffres(f.chromatiques), '✨ chromatiques');

    texte(ctx, 'PAR GÉNÉRATION', 560, 268, `500 15px ${MONO}`, c['--ink-soft']);
    const pas = 548 / Math.max(1, f.gens.length);
    const largeur = Math.min(46, pas - 12);
    f.gens.forEach((g, i) => {
      const x = 560 + i * pas + (pas - largeur) / 2;
      ctx.fillStyle = c['--card-border'];
      pave(ctx, x, 300, largeur, 150, 8);
      ctx.fill();
      const hauteur = Math.max(4, (150 * g.pris) / g.total);
      ctx.fillStyle = c['--caught'];
      pave(ctx, x, 450 - hauteur, largeur, hauteur, 8);
      ctx.fill();
      texte(ctx, String(g.gen), x + largeur / 2, 474, `500 15px ${MONO}`, c['--ink-soft'], 'center');
    });

    const pied = [];
    if (f.depuis) pied.push(`collection ouverte le ${f.depuis}`);
    if (f.journal > 0) pied.push(`${enChiffres(f.journal)} captures au journal`);
    pied.push(aujourdhuiUtc());
    texte(ctx, pied.join('  ·  '), 92, 552, `400 18px ${OUTFIT}`, c['--ink-soft']);
  }

  // gestes
  async function policesPretes() {
    if (!document.fonts || typeof document.fonts.load !== 'function') return;
    await Promise.all([`800 54px ${OUTFIT}`, `400 22px ${OUTFIT}`, `700 40px ${MONO}`, `500 15px ${MONO}`]
      .map((p) => document.fonts.load(p).catch(() => null)));
  }

  function enPng(toile) {
    return new Promise((resolve, reject) => {
      toile.toBlob((blob) => (blob ? resolve(blob) : reject(new Error("Le dessin n'a pas pu être converti en image."))),
        'image/png');
    });
  }

  async function enregistrerCarte() {
    occuper(carteBtn);
    direEtat(carteEtat, 'Dessin…');
    try {
      await policesPretes();
      const toile = document.createElement('canvas');
      toile.width = LARGEUR;
      toile.height = HAUTEUR;
      const ctx = toile.getContext('2d');
      if (!ctx) throw new Error('Le dessin est indisponible dans cette fenêtre.');
      const chiffres = chiffresDeLaCarte();
      dessinerCarte(ctx, chiffres, couleursDeLaCarte());
      telechargerFichier(nomDuFichierCarte(playerName || 'dresseur', aujourdhuiUtc()), await enPng(toile));
      direEtat(carteEtat, 'Image enregistrée — 1200 × 630.', 'succes');
    } catch (e) {
      direEtat(carteEtat, '');
      sansAttendre(appelerSiPresent('prevenirErreur', "L'image n'a pas pu être créée", messageErreur(e)), 'Image :');
    } finally {
      occuper(carteBtn, false);
    }
  }

  // branchement
  if (carteBtn) carteBtn.addEventListener('click', () => sansAttendre(enregistrerCarte(), 'Image :'));

  Object.assign(window, { enregistrerCarte, chiffresDeLaCarte, couleursDeLaCarte, dessinerCarte, nomDuFichierCarte });
})();
