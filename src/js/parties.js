// Carte de dresseur et données jeux : what a trainer likes and what they
// played, typed by the player, kept locally and with the account, and shown
// to other trainers. The local copies remember which account they belong to,
// so that one trainer's card never reaches another's profile.
// Offre : partiesSynchroniser, partiesToutDessiner, carteBlocPublic, carteEstVide, partiesChercher,
//   partiesResume, CARTE_FAVORIS_MAX, PARTIES_EQUIPE_MAX, PARTIES_ETATS
// Utilise : GAMES, SPINOFFS (donnees) · creerElement, allEntries, allProgress, nomAffiche, pokeosHomeUrl,
//   officialArtworkUrl, suivreChaine, preferenceLue, preferenceEcrite, canalDuCoeur, pluriel, estObjet, texteDe (noyau) · gameByKey, speciesForVariant,
//   formAllowedInGame (formes) · sansAccents (dex) · openPreview (grille) · syncSelects (menus) ·
//   dresseurCourant (compte) · the command channel's global
(() => {
  'use strict';

  const CARTE_FAVORIS_MAX = 3;
  const PARTIES_EQUIPE_MAX = 6;
  const PARTIES_ETATS = { 'en-cours': 'En cours', fini: 'Fini', abandon: 'Abandonné' };
  const CLASSES_ETATS = { 'en-cours': 'partie-etat', fini: 'partie-etat partie-etat-fini', abandon: 'partie-etat partie-etat-abandon' };
  const CLE_CARTE = 'curioledger-carte';
  const CLE_PARTIES = 'curioledger-parties';
  // The account the two local copies belong to; none for a copy made before any sign-in.
  const CLE_COMPTE = 'curioledger-carte-compte';
  const DELAI_ENVOI = 700;
  const RESULTATS_MAX = 8;
  const HEURES_MAX = 9999;

  // ---- éléments

  const $ = (id) => document.getElementById(id);
  const menuJeu = $('identiteJeu');
  const menuSpinoff = $('identiteSpinoff');
  const favorisEl = $('identiteFavoris');
  const favorisTitre = $('identiteFavorisTitre');
  const cherche = $('identiteCherche');
  const trouves = $('identiteTrouves');
  const phraseEl = $('identitePhrase');
  const menuAjout = $('partiesAjout');
  const ajouter = $('partiesAjouter');
  const deduire = $('partiesDeduire');
  const listeEl = $('partiesListe');

  // ---- état

  const carteVide = () => ({ jeu: '', spinoff: '', favoris: [], phrase: '' });
  let carte = carteVide();
  let parties = {};
  let compteDesCopies = null;
  let carteEnLigne = false;
  let minuteur = null;
  let partieOuverte = null;
  let parSlug = new Map();
  const pools = new Map();
  let ticket = 0;

  // ---- calculs

  const entrees = () => (typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : []);
  const plier = (t) => (typeof sansAccents === 'function' ? sansAccents(t) : String(t ?? '').toLowerCase());

  // The signed-in identity: the Discord id, which a renamed pseudo keeps.
  function compteCourant() {
    const d = typeof dresseurCourant !== 'undefined' ? dresseurCourant : null;
    if (!d) return null;
    if (typeof d.discordId === 'string' && d.discordId) return 'discord:' + d.discordId;
    return typeof d.pseudo === 'string' && d.pseudo ? 'pseudo:' + d.pseudo : null;
  }

  function sansDoublons(liste, max) {
    const vus = [];
    for (const s of Array.isArray(liste) ? liste : []) if (typeof s === 'string' && s && !vus.includes(s)) vus.push(s);
    return vus.slice(0, max);
  }

  function carteLue(v) {
    if (!estObjet(v)) return carteVide();
    return {
      jeu: texteDe(v.jeu), spinoff: texteDe(v.spinoff),
      favoris: sansDoublons(v.favoris, CARTE_FAVORIS_MAX), phrase: texteDe(v.phrase).trim().slice(0, 120),
    };
  }

  const dateOuNull = (v) => (typeof v === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(v) ? v : null);
  function heuresLues(v) {
    if (v === null || v === undefined || v === '') return null;
    const n = Math.trunc(Number(v));
    return Number.isFinite(n) ? Math.min(HEURES_MAX, Math.max(0, n)) : 0;
  }

  // Folded into the one shape the page draws, whatever the service or an old copy held.
  function partieLue(v) {
    const p = estObjet(v) ? v : {};
    return {
      etat: Object.hasOwn(PARTIES_ETATS, p.etat) ? p.etat : 'en-cours',
      equipe: sansDoublons(p.equipe, PARTIES_EQUIPE_MAX),
      note: texteDe(p.note).trim().slice(0, 300),
      heures: heuresLues(p.heures),
      debut: dateOuNull(p.debut),
      fin: dateOuNull(p.fin),
    };
  }

  function partiesLues(v) {
    const rangees = {};
    if (estObjet(v)) for (const [cle, p] of Object.entries(v)) rangees[cle] = partieLue(p);
    return rangees;
  }

  function carteEstVide(c, rangees) {
    const k = estObjet(c) ? c : {};
    return !k.jeu && !k.spinoff && !k.phrase && !(Array.isArray(k.favoris) && k.favoris.length)
      && !(estObjet(rangees) && Object.keys(rangees).length);
  }

  function lireJson(cle) {
    try {
      return JSON.parse(preferenceLue(cle));
    } catch {
      return null;
    }
  }

  function entreeDe(slug) {
    const liste = entrees();
    if (liste.length && liste.length !== parSlug.size) parSlug = new Map(liste.map((e) => [e.name, e]));
    return parSlug.get(slug) || null;
  }
  const nomDe = (slug) => {
    const e = entreeDe(slug);
    return e ? nomAffiche(e) : slug;
  };

  // Names that start with the text first, then those that hold it elsewhere.
  function partiesChercher(texte, pool) {
    const q = plier(String(texte ?? '').trim());
    if (!q) return [];
    const debut = [];
    const ailleurs = [];
    for (const e of pool || entrees()) {
      const nom = plier(nomAffiche(e));
      if (nom.startsWith(q)) debut.push(e);
      else if (nom.includes(q)) ailleurs.push(e);
      if (debut.length >= RESULTATS_MAX) break;
    }
    return [...debut, ...ailleurs].slice(0, RESULTATS_MAX);
  }

  // A team can always be written offline: without the game's dex, all entries.
  function partiesPoolJeu(cle) {
    const n = entrees().length;
    const deja = pools.get(cle);
    if (deja && deja.n === n) return deja.promesse;
    const promesse = (async () => {
      const game = typeof gameByKey !== 'undefined' ? gameByKey[cle] : null;
      const variante = game && (game.regional || game.second);
      if (!game || !n || !variante || typeof speciesForVariant !== 'function') return null;
      try {
        const { rank } = await speciesForVariant(variante);
        if (!rank || !rank.size) return null;
        return entrees().filter((e) => rank.has(e.speciesId)
          && (typeof formAllowedInGame !== 'function' || formAllowedInGame(e, game)));
      } catch {
        return null;
      }
    })();
    pools.set(cle, { n, promesse });
    return promesse;
  }

  function moisDe(iso, avecAnnee) {
    const d = new Date(iso + 'T12:00:00Z');
    return d.toLocaleDateString('fr-FR', avecAnnee ? { month: 'long', year: 'numeric', timeZone: 'UTC' }
      : { month: 'long', timeZone: 'UTC' });
  }

  function partiesResume(p) {
    const morceaux = [];
    if (Number.isInteger(p.heures)) morceaux.push(p.heures + ' h');
    if (p.debut && p.fin) {
      const memeAnnee = p.debut.slice(0, 4) === p.fin.slice(0, 4);
      morceaux.push(moisDe(p.debut, !memeAnnee) + ' → ' + moisDe(p.fin, true));
    } else if (p.debut) {
      morceaux.push('depuis ' + moisDe(p.debut, true));
    } else if (p.fin) {
      morceaux.push('jusqu’en ' + moisDe(p.fin, true));
    }
    return morceaux.join(' · ');
  }

  const etatDit = (etat) => PARTIES_ETATS[etat] || PARTIES_ETATS['en-cours'];
  const titreJeu = (cle) => (typeof gameByKey !== 'undefined' && gameByKey[cle] ? gameByKey[cle].tab : cle);
  const ordreJeux = (rangees) => {
    const rang = (cle) => {
      const i = GAMES.findIndex((g) => g.key === cle);
      return i < 0 ? GAMES.length : i;
    };
    return Object.keys(rangees).sort((a, b) => rang(a) - rang(b));
  };

  // ---- gestes

  function ecrireCopies() {
    preferenceEcrite(CLE_CARTE, JSON.stringify(carte));
    preferenceEcrite(CLE_PARTIES, JSON.stringify(parties));
  }

  function marquerCompte(compte) {
    compteDesCopies = compte;
    preferenceEcrite(CLE_COMPTE, compte || '');
  }

  // The last call wins and carries the whole state; never for another account.
  function carteMonter() {
    const c = canalDuCoeur();
    if (!c || !carteEnLigne) return;
    window.clearTimeout(minuteur);
    minuteur = window.setTimeout(() => {
      minuteur = null;
      if (!carteEnLigne || compteCourant() === null || compteCourant() !== compteDesCopies) return;
      Promise.resolve(c.invoke('carte_ecrire', { donnees: { carte, parties } })).catch(() => {});
    }, DELAI_ENVOI);
  }

  function carteChangee() {
    // Typed while signed in, the copy is this account's.
    if (carteEnLigne && compteCourant()) marquerCompte(compteCourant());
    ecrireCopies();
    carteMonter();
  }

  async function partiesSynchroniser() {
    const c = canalDuCoeur();
    if (!c) return;
    // A new session: nothing is uploaded before its own copy has been read.
    carteEnLigne = false;
    window.clearTimeout(minuteur);
    const compte = compteCourant();
    let reponse;
    try {
      reponse = await c.invoke('carte', {});
    } catch {
      return;
    }
    if (reponse === null || reponse === undefined || compte !== compteCourant()) return;
    carteEnLigne = true;
    const sienne = estObjet(reponse.carte) ? reponse.carte : {};
    const siennes = estObjet(reponse.parties) ? reponse.parties : {};
    // A local copy is offered only to the account it belongs to, or made before any sign-in.
    const anotre = !compteDesCopies || compteDesCopies === compte;
    if (carteEstVide(sienne, siennes) && !carteEstVide(carte, parties) && anotre) {
      marquerCompte(compte);
      ecrireCopies();
      carteMonter();
      return;
    }
    carte = carteLue(sienne);
    parties = partiesLues(siennes);
    partieOuverte = null;
    marquerCompte(compte);
    ecrireCopies();
    partiesToutDessiner();
  }

  // ---- dessin

  function partiesVignette(entry, taille) {
    const img = creerElement('img');
    img.width = taille;
    img.height = taille;
    img.loading = 'lazy';
    img.alt = '';
    return suivreChaine(img, [pokeosHomeUrl(entry.id, false), officialArtworkUrl(entry.id, false)]);
  }

  function option(valeur, libelle) {
    const o = creerElement('option', '', libelle);
    o.value = valeur;
    return o;
  }

  // A chip: thumbnail and name (or the bare slug), with "×" when it can go.
  function puce(slug, oter) {
    const e = entreeDe(slug);
    const chip = creerElement('span', 'partie-membre');
    if (e) chip.appendChild(partiesVignette(e, 34));
    chip.appendChild(creerElement('span', '', nomDe(slug)));
    if (oter) {
      const x = creerElement('button', 'partie-oter', '×');
      x.type = 'button';
      x.setAttribute('aria-label', 'Retirer ' + nomDe(slug));
      x.addEventListener('click', oter);
      chip.appendChild(x);
    }
    return chip;
  }

  function resultats(cible, trouvesListe, choisir) {
    cible.replaceChildren(...trouvesListe.map((e) => {
      const b = creerElement('button', 'partie-trouve');
      b.type = 'button';
      b.append(partiesVignette(e, 26), creerElement('span', '', nomAffiche(e)));
      b.addEventListener('click', () => choisir(e));
      return b;
    }));
  }

  function dessinerCarte() {
    if (menuJeu) {
      menuJeu.replaceChildren(option('', '— aucun —'), ...GAMES.map((g) => option(g.key, g.tab)));
      menuJeu.value = carte.jeu;
      if (menuJeu.value !== carte.jeu) menuJeu.value = '';
    }
    if (menuSpinoff) {
      const titres = typeof SPINOFFS !== 'undefined' && Array.isArray(SPINOFFS) ? SPINOFFS.map(String) : [];
      // A title typed in an earlier free field stays chosen.
      if (carte.spinoff && !titres.includes(carte.spinoff)) titres.push(carte.spinoff);
      menuSpinoff.replaceChildren(option('', '— aucun —'), ...titres.map((t) => option(t, t)));
      menuSpinoff.value = carte.spinoff;
    }
    if (favorisEl) {
      favorisEl.replaceChildren(...carte.favoris.map((slug) => puce(slug, () => {
        carte.favoris = carte.favoris.filter((s) => s !== slug);
        carteChangee();
        dessinerCarte();
      })));
    }
    if (favorisTitre) favorisTitre.textContent = 'Pokémon préférés — ' + carte.favoris.length + ' sur ' + CARTE_FAVORIS_MAX;
    const plein = carte.favoris.length >= CARTE_FAVORIS_MAX;
    if (cherche) {
      cherche.hidden = plein;
      if (plein) cherche.value = '';
    }
    if (trouves && (plein || !cherche || !cherche.value.trim())) trouves.replaceChildren();
    if (phraseEl && document.activeElement !== phraseEl) phraseEl.value = carte.phrase;
    if (typeof syncSelects === 'function') syncSelects();
  }

  function dessinerAjout() {
    if (!menuAjout) return;
    const avant = menuAjout.value;
    const libres = GAMES.filter((g) => !Object.hasOwn(parties, g.key));
    if (libres.length) {
      menuAjout.replaceChildren(option('', 'Ajouter un jeu'), ...libres.map((g) => option(g.key, g.tab)));
      menuAjout.value = libres.some((g) => g.key === avant) ? avant : '';
    } else {
      const o = option('', 'Tous les jeux sont déjà là');
      o.disabled = true;
      menuAjout.replaceChildren(o);
    }
    desactiver(ajouter, !menuAjout.value);
    if (deduire) {
      const joues = jeuxCoches();
      deduire.hidden = joues.length === 0;
      deduire.textContent = `Ajouter les ${joues.length} ${pluriel(joues.length, 'jeu', 'jeux')}`
        + ' où tu as déjà coché quelque chose';
    }
  }

  function jeuxCoches() {
    const progres = typeof allProgress !== 'undefined' && estObjet(allProgress) ? allProgress : {};
    return GAMES.filter((g) => !Object.hasOwn(parties, g.key) && progres[g.key]
      && progres[g.key].caught && progres[g.key].caught.size > 0).map((g) => g.key);
  }

  function champ(nom, ...controles) {
    const l = creerElement('label', 'partie-champ');
    l.append(creerElement('span', 'partie-champ-nom', nom), ...controles);
    return l;
  }

  function corpsDePartie(cle, p) {
    const corps = creerElement('div', 'partie-corps');
    const changee = (redessiner = true) => {
      carteChangee();
      if (redessiner) dessinerParties();
    };
    const etat = creerElement('select');
    etat.append(...Object.entries(PARTIES_ETATS).map(([k, mot]) => option(k, mot)));
    etat.value = p.etat;
    etat.addEventListener('change', () => {
      p.etat = etat.value;
      changee();
    });

    const heures = creerElement('input', 'partie-heures');
    Object.assign(heures, { type: 'number', min: '0', max: String(HEURES_MAX), step: '1', placeholder: '—' });
    heures.value = p.heures === null ? '' : String(p.heures);
    heures.addEventListener('change', () => {
      p.heures = heuresLues(heures.value.trim());
      heures.value = p.heures === null ? '' : String(p.heures);
      changee(false);
      majTete(cle);
    });
    const date = (valeur, applique) => {
      const d = creerElement('input', 'partie-date');
      d.type = 'date';
      d.value = valeur || '';
      d.addEventListener('change', () => {
        applique(dateOuNull(d.value));
        changee();
      });
      return d;
    };
    const debut = date(p.debut, (v) => { p.debut = v; });
    const fin = date(p.fin, (v) => { p.fin = v; });
    // The picker itself refuses an end before the start.
    if (p.debut) fin.min = p.debut;
    if (p.fin) debut.max = p.fin;
    const mesures = creerElement('div', 'partie-mesures');
    mesures.append(champ('Temps de jeu', heures, creerElement('span', 'partie-unite', 'h')), champ('Début', debut),
      champ('Fin', fin));

    const equipe = creerElement('div', 'partie-champ');
    equipe.appendChild(creerElement('span', 'partie-champ-nom', 'Ton équipe — ' + p.equipe.length + ' sur ' + PARTIES_EQUIPE_MAX));
    const rangee = creerElement('div', 'partie-rangee');
    rangee.append(...p.equipe.map((slug) => puce(slug, () => {
      p.equipe = p.equipe.filter((s) => s !== slug);
      changee();
    })));
    equipe.appendChild(rangee);
    if (p.equipe.length < PARTIES_EQUIPE_MAX) {
      const recherche = creerElement('input');
      Object.assign(recherche, { type: 'search', placeholder: 'Ajouter un Pokémon…', autocomplete: 'off' });
      recherche.setAttribute('aria-label', 'Ajouter un Pokémon à l’équipe');
      const resultatsEl = creerElement('div', 'partie-trouves');
      recherche.addEventListener('input', async () => {
        ticket += 1;
        const mien = ticket;
        const pool = await partiesPoolJeu(cle);
        if (mien !== ticket) return;
        resultats(resultatsEl, partiesChercher(recherche.value, pool), (e) => {
          if (!p.equipe.includes(e.name) && p.equipe.length < PARTIES_EQUIPE_MAX) p.equipe.push(e.name);
          changee();
          const suivant = listeEl.querySelector('.partie.ouverte input[type="search"]');
          if (suivant) suivant.focus();
        });
      });
      equipe.append(recherche, resultatsEl);
    }

    const note = creerElement('textarea');
    Object.assign(note, { rows: 2, maxLength: 300, placeholder: 'Ce que tu veux en dire — « premier run, jamais fini le Pokédex »' });
    note.setAttribute('aria-label', 'Ta note sur ce jeu');
    note.value = p.note;
    note.addEventListener('change', () => {
      p.note = note.value.trim();
      changee(false);
    });
    const retirer = creerElement('button', 'partie-retirer', 'Retirer ce jeu de la liste');
    retirer.type = 'button';
    retirer.addEventListener('click', () => {
      delete parties[cle];
      if (partieOuverte === cle) partieOuverte = null;
      changee();
      dessinerAjout();
    });
    corps.append(champ('Où tu en es', etat), mesures, equipe, note, retirer);
    return corps;
  }

  function contenuDeTete(cle, p, tete) {
    const mini = creerElement('span', 'partie-equipe-mini');
    for (const slug of p.equipe) {
      const e = entreeDe(slug);
      if (e) {
        const img = partiesVignette(e, 26);
        img.title = nomAffiche(e);
        mini.appendChild(img);
      }
    }
    tete.replaceChildren(creerElement('span', 'partie-nom', titreJeu(cle)), mini);
    const resume = partiesResume(p);
    if (resume) tete.appendChild(creerElement('span', 'partie-resume', resume));
    tete.appendChild(creerElement('span', CLASSES_ETATS[p.etat] || 'partie-etat', etatDit(p.etat)));
  }

  const teteDe = (cle) => {
    const bloc = listeEl ? [...listeEl.querySelectorAll('.partie')].find((b) => b.dataset.jeu === cle) : null;
    return bloc ? bloc.querySelector('.partie-tete') : null;
  };

  function majTete(cle) {
    const tete = teteDe(cle);
    if (tete && parties[cle]) contenuDeTete(cle, parties[cle], tete);
  }

  function dessinerParties() {
    if (!listeEl) return;
    const cles = ordreJeux(parties);
    if (!cles.length) {
      listeEl.replaceChildren(creerElement('p', 'profil-bloc-note',
        'Aucun jeu pour l’instant. Ajoute-en un ci-dessus : tu pourras y noter ton équipe et où tu en es.'));
      return;
    }
    listeEl.replaceChildren(...cles.map((cle) => {
      const p = parties[cle];
      const ouverte = partieOuverte === cle;
      const bloc = creerElement('div', ouverte ? 'partie ouverte' : 'partie');
      bloc.dataset.jeu = cle;
      const tete = creerElement('button', 'partie-tete');
      tete.type = 'button';
      tete.setAttribute('aria-expanded', String(ouverte));
      contenuDeTete(cle, p, tete);
      tete.addEventListener('click', () => {
        partieOuverte = ouverte ? null : cle;
        dessinerParties();
        const meme = teteDe(cle);
        if (meme) meme.focus();
      });
      bloc.appendChild(tete);
      if (ouverte) bloc.appendChild(corpsDePartie(cle, p));
      return bloc;
    }));
  }

  function partiesToutDessiner() {
    dessinerCarte();
    dessinerAjout();
    dessinerParties();
  }

  // Another trainer's card, as text only; null when there is nothing to show.
  function carteBlocPublic(c, rangeesBrutes) {
    const k = carteLue(c);
    const rangees = partiesLues(rangeesBrutes);
    if (carteEstVide(k, rangees)) return null;
    const bloc = creerElement('div', 'carte-publique');
    const gouts = creerElement('div', 'carte-publique-gouts');
    const gout = (titre, valeur) => {
      const d = creerElement('div');
      d.append(creerElement('span', 'profil-champ-nom', titre), creerElement('b', '', valeur));
      gouts.appendChild(d);
    };
    if (k.jeu && typeof gameByKey !== 'undefined' && gameByKey[k.jeu]) gout('Jeu préféré', gameByKey[k.jeu].tab);
    if (k.spinoff) gout('Spin-off préféré', k.spinoff);
    if (gouts.children.length) bloc.appendChild(gouts);
    if (k.favoris.length) {
      const zone = creerElement('div', 'carte-publique-zone');
      zone.appendChild(creerElement('span', 'profil-champ-nom', pluriel(k.favoris.length, 'Son Pokémon préféré', 'Ses Pokémon préférés')));
      const rangee = creerElement('div', 'partie-rangee');
      for (const slug of k.favoris) {
        const chip = puce(slug, null);
        const e = entreeDe(slug);
        if (e) {
          chip.classList.add('cliquable');
          chip.tabIndex = 0;
          chip.setAttribute('role', 'button');
          chip.title = 'Voir la fiche de ' + nomAffiche(e);
          const voir = () => {
            if (typeof openPreview === 'function') openPreview(e, null);
          };
          chip.addEventListener('click', voir);
          chip.addEventListener('keydown', (ev) => {
            if (ev.key === 'Enter' || ev.key === ' ') {
              ev.preventDefault();
              voir();
            }
          });
        }
        rangee.appendChild(chip);
      }
      zone.appendChild(rangee);
      bloc.appendChild(zone);
    }
    if (k.phrase) bloc.appendChild(creerElement('p', 'carte-publique-phrase', k.phrase));
    const cles = ordreJeux(rangees);
    if (cles.length) {
      const zone = creerElement('div', 'carte-publique-zone');
      zone.appendChild(creerElement('span', 'profil-champ-nom', pluriel(cles.length, 'Son jeu', `Ses ${cles.length} jeux`)));
      for (const cle of cles) {
        const p = rangees[cle];
        const ligne = creerElement('div', 'carte-publique-jeu');
        ligne.appendChild(creerElement('span', 'carte-publique-valeur', titreJeu(cle)));
        const mini = creerElement('span', 'partie-equipe-mini');
        for (const slug of p.equipe) {
          const e = entreeDe(slug);
          if (!e) continue;
          const img = partiesVignette(e, 26);
          img.title = nomAffiche(e);
          mini.appendChild(img);
        }
        ligne.appendChild(mini);
        const resume = partiesResume(p);
        if (resume) ligne.appendChild(creerElement('span', 'partie-resume', resume));
        ligne.appendChild(creerElement('span', CLASSES_ETATS[p.etat] || 'partie-etat', etatDit(p.etat)));
        zone.appendChild(ligne);
        if (p.note) zone.appendChild(creerElement('p', 'carte-publique-note', p.note));
      }
      bloc.appendChild(zone);
    }
    return bloc;
  }

  // ---- branchement

  function nouvellePartie(cle) {
    parties[cle] = partieLue({});
  }

  if (menuJeu) {
    menuJeu.addEventListener('change', () => {
      carte.jeu = menuJeu.value;
      carteChangee();
    });
  }
  if (menuSpinoff) {
    menuSpinoff.addEventListener('change', () => {
      carte.spinoff = menuSpinoff.value;
      carteChangee();
    });
  }
  if (cherche && trouves) {
    cherche.addEventListener('input', () => {
      resultats(trouves, partiesChercher(cherche.value), (e) => {
        if (!carte.favoris.includes(e.name) && carte.favoris.length < CARTE_FAVORIS_MAX) carte.favoris.push(e.name);
        cherche.value = '';
        trouves.replaceChildren();
        carteChangee();
        dessinerCarte();
        if (!cherche.hidden) cherche.focus();
      });
    });
  }
  if (phraseEl) {
    phraseEl.addEventListener('change', () => {
      carte.phrase = phraseEl.value.trim().slice(0, 120);
      phraseEl.value = carte.phrase;
      carteChangee();
    });
  }
  if (menuAjout) menuAjout.addEventListener('change', dessinerAjout);
  if (ajouter) {
    ajouter.addEventListener('click', () => {
      const cle = menuAjout ? menuAjout.value : '';
      if (!cle || Object.hasOwn(parties, cle)) return;
      nouvellePartie(cle);
      partieOuverte = cle;
      carteChangee();
      menuAjout.value = '';
      partiesToutDessiner();
    });
  }
  if (deduire) {
    deduire.addEventListener('click', () => {
      for (const cle of jeuxCoches()) nouvellePartie(cle);
      carteChangee();
      partiesToutDessiner();
    });
  }

  carte = carteLue(lireJson(CLE_CARTE));
  parties = partiesLues(lireJson(CLE_PARTIES));
  compteDesCopies = preferenceLue(CLE_COMPTE) || null;

  Object.assign(window, {
    partiesSynchroniser, partiesToutDessiner, carteBlocPublic, carteEstVide, partiesChercher, partiesResume,
    CARTE_FAVORIS_MAX, PARTIES_EQUIPE_MAX, PARTIES_ETATS,
  });
  partiesToutDessiner();
})();
