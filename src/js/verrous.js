// Shiny-lock : the encounters whose shiny form cannot be had, grouped by game,
// with the rules that condemn whole kinds of encounter. A lock belongs to an
// encounter, not to a species: each row says what is locked and where.
// Offre : dessinerVerrousPage
// Utilise : GAMES (donnees) · VERROUS, REGLES_VERROU, VERROUS_A_VERIFIER (donnees-verrous) · creerElement,
//   allEntries, nomAffiche, pokeosHomeUrl, officialArtworkUrl, spriteEpoqueUrl, showdownSpriteUrl,
//   toShowdownSlug, suivreChaine, useDexProgress, fenetreModaleAffichee, pluriel, enChiffres (noyau) · currentTab (formes) ·
//   showPage, currentPage, apresLImage (accueil) · sansAccents (dex) · openPreview (grille)

(() => {
  'use strict';

  const PORTEES = {
    partout: { libelle: 'Verrouillé partout', classe: 'ferme', phrase: "Aucun exemplaire chromatique légitime n'existe, dans aucun jeu." },
    jeu: { libelle: 'Verrouillé ici', classe: 'ferme', phrase: "Verrouillé sur cette rencontre. L'espèce reste chassable ailleurs." },
    taux: { libelle: 'Taux de base seulement', classe: 'tiede', phrase: "La couleur est possible : ce sont les bonus de taux qui ne s'appliquent pas." },
  };
  const GROUPE_HORS_JEU = {
    cle: '__distribution',
    titre: 'Par distribution, toutes versions',
    note: 'Ces Pokémon ne se rencontrent nulle part : la distribution impose leur couleur.',
  };

  // ---- éléments

  const champ = document.getElementById('verrousQ');
  const nav = document.getElementById('verrousNav');
  const compte = document.getElementById('verrousCompte');
  const liste = document.getElementById('verrousListe');
  const retour = document.getElementById('verrousRetour');
  const entree = document.getElementById('verrousBtn');
  const page = document.getElementById('page-verrous');

  // ---- état

  // The game shown ("" for all), kept while one leaves and comes back: the
  // page stays open beside a hunt being prepared.
  let verrouJeuActif = '';
  // The list's draw: rows still to come for an older draw are dropped.
  let tirage = 0;

  // What a screen shows is drawn in the click's frame; the rest of the 200-odd rows, a slice a frame
  // after it, so that the page shows at once and keys are heard between slices.
  const LIGNES_D_ABORD = 30;
  const LIGNES_PAR_TRANCHE = 40;

  // ---- calculs

  const enListe = (v) => (Array.isArray(v) ? v : []);
  const donnees = () => ({
    verrous: enListe(typeof VERROUS !== 'undefined' ? VERROUS : null),
    regles: enListe(typeof REGLES_VERROU !== 'undefined' ? REGLES_VERROU : null),
    aVerifier: enListe(typeof VERROUS_A_VERIFIER !== 'undefined' ? VERROUS_A_VERIFIER : null),
  });
  const plier = (t) => (typeof sansAccents === 'function' ? sansAccents(t) : String(t ?? '').toLowerCase());
  const portee = (v) => PORTEES[v.portee] ?? PORTEES.jeu;
  const jeuxDe = (x) => enListe(x && x.jeux);

  function entreeDe(numero) {
    const entrees = typeof allEntries !== 'undefined' ? enListe(allEntries) : [];
    return entrees.find((e) => e.id === numero) || null;
  }
  const nomDe = (e) => (typeof nomAffiche === 'function' ? nomAffiche(e) : e.display);

  // One group per game of the catalogue that has rows or rules, then the
  // rows met in no game; a row of two games sits in both.
  function groupes() {
    const { verrous, regles } = donnees();
    const tous = [];
    for (const g of GAMES) {
      const lignes = verrous.filter((v) => jeuxDe(v).includes(g.key));
      const sesRegles = regles.filter((r) => jeuxDe(r).includes(g.key));
      if (lignes.length || sesRegles.length) tous.push({ cle: g.key, titre: g.title, jeu: g.key, lignes, regles: sesRegles });
    }
    const horsJeu = verrous.filter((v) => !jeuxDe(v).length);
    if (horsJeu.length) tous.push({ ...GROUPE_HORS_JEU, jeu: null, lignes: horsJeu, regles: [] });
    return tous;
  }

  function correspond(v, q) {
    if (!q) return true;
    const e = entreeDe(v.espece);
    return plier((e ? nomDe(e) : '') + ' ' + v.rencontre + ' #' + v.espece).includes(q);
  }

  // What the list shows: the groups kept, each with its matching rows.
  function sections(q, cle) {
    return groupes().filter((g) => !cle || g.cle === cle)
      .map((g) => ({ ...g, lignes: g.lignes.filter((v) => correspond(v, q)) }))
      .filter((g) => g.lignes.length || (g.regles.length && !q));
  }

  // ---- dessin

  function bouton(g, libelle, nombre) {
    const b = creerElement('button', 'verrou-onglet');
    b.type = 'button';
    const actif = (g ? g.cle : '') === verrouJeuActif;
    b.classList.toggle('actif', actif);
    b.setAttribute('aria-pressed', String(actif));
    const regleSeule = nombre === 0;
    b.classList.toggle('regle-seule', regleSeule);
    b.append(creerElement('span', 'verrou-onglet-nom', libelle),
      creerElement('span', regleSeule ? 'verrou-onglet-compte regle-seule' : 'verrou-onglet-compte',
        regleSeule ? 'règle' : (nombre === '' ? '' : enChiffres(nombre))));
    b.addEventListener('click', () => {
      verrouJeuActif = g ? g.cle : '';
      dessinerVerrousPage();
      const suivant = nav.querySelector('.verrou-onglet.actif');
      if (suivant) suivant.focus();
    });
    return b;
  }

  function dessinerColonne() {
    const tous = groupes();
    const total = tous.reduce((n, g) => n + g.lignes.length, 0);
    nav.replaceChildren(bouton(null, 'Tous les jeux', total || ''),
      ...tous.map((g) => bouton(g, g.titre, g.lignes.length)));
  }

  function image(v, e, jeu) {
    const img = creerElement('img');
    img.alt = '';
    img.loading = 'lazy';
    if (!e) {
      img.hidden = true;
      return img;
    }
    const epoque = jeu ? spriteEpoqueUrl(jeu, toShowdownSlug(e.name), false) : null;
    suivreChaine(img, [epoque, pokeosHomeUrl(e.id, false), officialArtworkUrl(e.id, false),
      showdownSpriteUrl(toShowdownSlug(e.name), false)].filter(Boolean));
    return img;
  }

  function ouvrir(e, jeu) {
    // The sheet reads the open tab throughout, and a tick from it must land in that game.
    if (jeu && typeof currentTab !== 'undefined' && currentTab !== jeu) {
      currentTab = jeu;
      if (typeof useDexProgress === 'function') useDexProgress(jeu);
    }
    if (typeof openPreview === 'function') openPreview(e, null);
  }

  function ligne(v, jeu) {
    const e = entreeDe(v.espece);
    const b = creerElement('button', 'verrou-ligne');
    b.type = 'button';
    const sprite = creerElement('span', 'verrou-sprite');
    sprite.appendChild(image(v, e, jeu));
    const infos = creerElement('span', 'verrou-infos');
    const nom = creerElement('span', 'verrou-nom', e ? nomDe(e) : 'N° ' + v.espece);
    nom.appendChild(creerElement('span', 'verrou-no', '#' + String(v.espece).padStart(4, '0')));
    infos.append(nom, creerElement('span', 'verrou-quoi', v.rencontre));
    const puces = creerElement('span', 'verrou-puces');
    const p = portee(v);
    const badge = creerElement('span', 'verrou-etiq ' + p.classe, p.libelle);
    badge.title = p.phrase;
    puces.appendChild(badge);
    if (v.version) puces.appendChild(creerElement('span', 'verrou-libelle version', v.version));
    infos.appendChild(puces);
    const attaques = enListe(v.attaques);
    if (v.niveau || attaques.length) {
      const rencontre = creerElement('span', 'verrou-puces');
      if (v.niveau) rencontre.appendChild(creerElement('span', 'verrou-niveau', 'N. ' + v.niveau));
      for (const a of attaques) rencontre.appendChild(creerElement('span', 'verrou-attaque', String(a)));
      infos.appendChild(rencontre);
    }
    if (v.exception) infos.appendChild(creerElement('span', 'verrou-exception', v.exception));
    if (v.note) infos.appendChild(creerElement('span', 'verrou-note', v.note));
    b.append(sprite, infos);
    if (!e) {
      b.disabled = true;
    } else {
      b.title = jeu ? 'Ouvrir la carte de ' + nomDe(e) + ' pour ce jeu' : 'Ouvrir la carte de ' + nomDe(e);
      b.addEventListener('click', () => ouvrir(e, jeu));
    }
    return b;
  }

  // A group's head; its rows follow.
  function section(g) {
    const s = creerElement('section', 'verrou-section');
    s.appendChild(creerElement('h3', 'verrou-section-titre', g.titre));
    if (g.note) s.appendChild(creerElement('p', 'verrou-section-note', g.note));
    // Rules first: they condemn whole hunts and must be read before the decision.
    for (const r of g.regles) s.appendChild(creerElement('div', 'verrou-regle', r.texte));
    return s;
  }

  function incomplet() {
    const { aVerifier } = donnees();
    if (!aVerifier.length) return null;
    const bloc = creerElement('div', 'verrou-incomplet');
    bloc.appendChild(creerElement('strong', 'verrou-incomplet-titre', 'Relevé encore incomplet'));
    for (const a of aVerifier) {
      bloc.appendChild(creerElement('div', '', (a.quoi || 'N° ' + a.espece) + ' — ' + a.pourquoi));
    }
    return bloc;
  }

  function dessinerListe() {
    const q = plier(champ ? champ.value : '').trim();
    const montrees = sections(q, verrouJeuActif);
    const n = montrees.reduce((t, g) => t + g.lignes.length, 0);
    compte.textContent = n === 0 ? 'Aucune rencontre ne correspond.'
      : `${enChiffres(n)} ${pluriel(n, 'rencontre verrouillée', 'rencontres verrouillées')}`;
    liste.replaceChildren(...(!q && !verrouJeuActif ? [incomplet()] : []).filter(Boolean));
    // Each group's head, then its rows, in order, as many rows at a time as asked.
    const etapes = montrees.flatMap((g) => [{ g }, ...g.lignes.map((v) => ({ g, v }))]);
    const numero = (tirage += 1);
    let rang = 0;
    let ouverte = null;
    const dessinerJusqua = (lignes) => {
      for (let faites = 0; rang < etapes.length && faites < lignes; rang += 1) {
        const { g, v } = etapes[rang];
        if (!v) {
          ouverte = section(g);
          liste.appendChild(ouverte);
        } else {
          ouverte.appendChild(ligne(v, g.jeu));
          faites += 1;
        }
      }
    };
    const suite = () => {
      if (numero !== tirage) return;
      dessinerJusqua(LIGNES_PAR_TRANCHE);
      if (rang < etapes.length) apresLImage().then(suite);
    };
    dessinerJusqua(LIGNES_D_ABORD);
    if (rang < etapes.length) apresLImage().then(suite);
  }

  function dessinerVerrousPage() {
    if (!nav || !liste || !compte) return;
    // A game that no longer has a group falls back to all of them.
    if (verrouJeuActif && !groupes().some((g) => g.cle === verrouJeuActif)) verrouJeuActif = '';
    dessinerColonne();
    dessinerListe();
  }

  // ---- branchement

  const retourChasse = () => {
    if (typeof showPage === 'function') showPage('chasse');
  };
  if (champ) champ.addEventListener('input', dessinerListe);
  if (retour) retour.addEventListener('click', retourChasse);
  if (entree) {
    entree.addEventListener('click', () => {
      if (typeof showPage === 'function') showPage('verrous');
    });
  }
  document.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape' || !page || !page.classList.contains('active')) return;
    if (typeof fenetreModaleAffichee === 'function' && fenetreModaleAffichee()) return;
    e.preventDefault();
    if (champ && document.activeElement === champ && champ.value) {
      champ.value = '';
      dessinerListe();
      return;
    }
    retourChasse();
  });

  Object.assign(window, { dessinerVerrousPage });
})();
