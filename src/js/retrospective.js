// The retrospective of the Profile page: what the capture journal adds up to,
// from the service's day and game totals. Days stay ISO date texts throughout,
// so that no time zone ever moves a capture to another day.
// Offre : retroDonnees, chargerRetrospective, dessinerRetrospective, retroAujourdhui, retroVeille, retroDateLisible,
//         retroPlusLongueSerie, retroFenetre, retroMeilleurJour
// Utilise : pluriel, enChiffres, sessionRefusee (noyau) · invoke, libelleDex (compte) · chargerSucces (succes)

// The last reply of `retrospective`, kept between loads; the achievements and the share image read it.
let retroDonnees = null;

(() => {
  'use strict';
  // état
  const RETRO_BARRES = 30;
  const JOUR_MS = 86400000;
  const MOIS = ['janvier', 'février', 'mars', 'avril', 'mai', 'juin', 'juillet', 'août', 'septembre', 'octobre',
    'novembre', 'décembre'];
  const JOURS = ['dimanche', 'lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi'];
  let tirage = 0;

  // calculs
  const deux = (n) => String(n).padStart(2, '0');

  function retroAujourdhui() {
    const d = new Date();
    return `${d.getFullYear()}-${deux(d.getMonth() + 1)}-${deux(d.getDate())}`;
  }

  // The day read at noon UTC, so that moving by whole days never crosses a date line.
  function midiUtc(jour) {
    const [a, m, j] = String(jour).split('-').map(Number);
    return Date.UTC(a, m - 1, j, 12);
  }

  function reculer(jour, n) {
    return new Date(midiUtc(jour) - n * JOUR_MS).toISOString().slice(0, 10);
  }

  function retroVeille(jour) {
    return reculer(jour, 1);
  }

  function retroDateLisible(jour) {
    const parties = String(jour).split('-');
    if (parties.length !== 3) return String(jour);
    const d = new Date(midiUtc(jour));
    if (Number.isNaN(d.getTime())) return String(jour);
    return `${JOURS[d.getUTCDay()]} ${d.getUTCDate()} ${MOIS[d.getUTCMonth()]}`;
  }

  function joursDe(donnees) {
    const jours = donnees && Array.isArray(donnees.jours) ? donnees.jours : [];
    return jours.filter((l) => l && typeof l.jour === 'string');
  }

  const combien = (l) => Number(l.combien) || 0;

  function retroPlusLongueSerie(jours) {
    const anciens = [...jours].sort((a, b) => (a.jour < b.jour ? -1 : a.jour > b.jour ? 1 : 0));
    let meilleure = 0;
    let serie = 0;
    let precedent = null;
    for (const l of anciens) {
      serie = precedent !== null && retroVeille(l.jour) === precedent ? serie + 1 : 1;
      meilleure = Math.max(meilleure, serie);
      precedent = l.jour;
    }
    return meilleure;
  }

  function retroFenetre(jours, n) {
    const borne = reculer(retroAujourdhui(), n - 1);
    return jours.filter((l) => l.jour >= borne).reduce((s, l) => s + combien(l), 0);
  }

  // Among equal days the newest wins.
  function retroMeilleurJour(jours) {
    let meilleur = null;
    for (const l of jours) {
      if (!meilleur || combien(l) > combien(meilleur) || (combien(l) === combien(meilleur) && l.jour > meilleur.jour)) {
        meilleur = l;
      }
    }
    return meilleur;
  }

  function nomJeu(cle) {
    return typeof libelleDex === 'function' ? libelleDex(cle) : String(cle ?? '');
  }

  // dessin
  function chiffre(valeur, legende, detail) {
    const carte = creerElement('div', 'retro-chiffre');
    carte.append(creerElement('span', 'retro-valeur', String(valeur)), creerElement('span', 'retro-label', legende));
    if (detail) carte.append(creerElement('span', 'retro-detail', detail));
    return carte;
  }

  function barres(jours) {
    const parJour = new Map(jours.map((l) => [l.jour, l]));
    const aujourdhui = retroAujourdhui();
    const trente = Array.from({ length: RETRO_BARRES }, (_, i) => reculer(aujourdhui, RETRO_BARRES - 1 - i));
    const plus = Math.max(0, ...trente.map((j) => (parJour.has(j) ? combien(parJour.get(j)) : 0)));
    const bloc = creerElement('div', 'retro-barres');
    for (const jour of trente) {
      const l = parJour.get(jour);
      const n = l ? combien(l) : 0;
      const brillants = l ? Number(l.chromatiques) || 0 : 0;
      const barre = creerElement('div', 'retro-barre');
      if (n === 0) barre.classList.add('vide');
      else barre.style.height = `${Math.max(8, Math.round((n / plus) * 100))}%`;
      if (brillants > 0) barre.classList.add('chromatique');
      let titre = `${retroDateLisible(jour)} — ${n === 0 ? 'rien' : `${n} ${pluriel(n, 'capture')}`}`;
      if (brillants > 0) titre += `, dont ${brillants} ${pluriel(brillants, 'chromatique')}`;
      barre.title = titre;
      bloc.append(barre);
    }
    return bloc;
  }

  function dessinerRetrospective() {
    if (!retroBloc) return;
    const donnees = retroDonnees && typeof retroDonnees === 'object' ? retroDonnees : {};
    const total = Number(donnees.total) || 0;
    if (total <= 0) {
      retroBloc.replaceChildren(creerElement('p', 'retro-pied',
        'Rien encore enregistré. Tes captures s’ajouteront ici au fil des synchronisations.'));
      return;
    }
    const jours = joursDe(donnees);
    const mois = retroFenetre(jours, 30);
    const cartes = [chiffre(retroFenetre(jours, 7), 'cette semaine', mois ? `${mois} sur le mois` : '')];
    const meilleur = retroMeilleurJour(jours);
    if (meilleur) cartes.push(chiffre(combien(meilleur), 'ton meilleur jour', retroDateLisible(meilleur.jour)));
    const serie = retroPlusLongueSerie(jours);
    cartes.push(chiffre(serie, pluriel(serie, 'jour d’affilée', 'jours d’affilée'), 'ta plus longue série'));
    const jeu = Array.isArray(donnees.jeux) && donnees.jeux[0] && typeof donnees.jeux[0] === 'object' ? donnees.jeux[0] : null;
    if (jeu) cartes.push(chiffre(combien(jeu), 'sur un seul jeu', nomJeu(jeu.dex)));
    const grille = creerElement('div', 'retro-chiffres');
    grille.append(...cartes);
    let pied = `${enChiffres(total)} ${pluriel(total, 'capture')} en tout`;
    if (donnees.premier) pied += `, depuis le ${retroDateLisible(String(donnees.premier).slice(0, 10))}`;
    pied += '. Les trente derniers jours ci-dessus.';
    retroBloc.replaceChildren(grille, barres(jours), creerElement('p', 'retro-pied', pied));
  }

  // gestes
  async function chargerRetrospective() {
    if (!retroBloc || typeof invoke !== 'function') return;
    tirage += 1;
    const numero = tirage;
    retroBloc.replaceChildren(creerElement('p', 'retro-pied', 'Calcul en cours…'));
    let reponse;
    try {
      reponse = await invoke('retrospective', {});
    } catch (e) {
      if (numero !== tirage) return;
      if (typeof sessionRefusee === 'function' && sessionRefusee(e)) {
        retroBloc.replaceChildren();
        return;
      }
      retroBloc.replaceChildren(creerElement('p', 'retro-pied', 'Rétrospective indisponible.'));
      return;
    }
    if (numero !== tirage) return;
    retroDonnees = reponse && typeof reponse === 'object' ? reponse : {};
    dessinerRetrospective();
    await appelerSiPresent('chargerSucces');
  }

  Object.assign(window, {
    chargerRetrospective, dessinerRetrospective, retroAujourdhui, retroVeille, retroDateLisible, retroPlusLongueSerie,
    retroFenetre, retroMeilleurJour,
  });
})();
