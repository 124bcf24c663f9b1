// Transferts : by which road each game of the catalogue reaches Pokémon HOME.
// The roads are service rules, not game data: a small graph written here. The
// Pokémon Bank closes, so a road through it is open, in reprieve, or closed.
// Offre : moisAvantFermeture, banqueFermee, dateFermeture, routeVersHome, etatRoute, dessinerTransferts
// Utilise : GAMES (donnees) · creerElement (noyau) · gameByKey (formes)
(() => {
  'use strict';

  // The only place the closing date is written: countdown, colours and texts follow it.
  const BANQUE_FERME_LE = '2027-02-26';
  const MOIS_FR_T = ['janvier', 'février', 'mars', 'avril', 'mai', 'juin', 'juillet', 'août', 'septembre',
    'octobre', 'novembre', 'décembre'];
  const MOIS_MS = 30.44 * 86400000;

  const vers = (noeud, outil, plus = {}) => ({ vers: noeud, outil, ...plus });
  const TRANSFERTS = (() => {
    const t = {};
    const relier = (cles, arete) => {
      for (const cle of cles) (t[cle] ??= []).push(arete);
    };
    relier(['rby', 'jaune', 'gsc', 'cristal'], vers('banque', 'Poké Transporter, depuis la Console Virtuelle 3DS'));
    relier(['rse', 'emeraude', 'frlg'], vers('dp', 'Parc des Amis'));
    relier(['dp', 'pt', 'hgss'], vers('bw', 'Poké Fourgon'));
    relier(['bw', 'b2w2'], vers('banque', 'Poké Transporter'));
    relier(['xy', 'oras', 'sm', 'usum'], vers('banque', 'Banque Pokémon'));
    relier(['banque'], vers('home', 'Transfert vers Pokémon HOME', { sursis: true }));
    relier(['letsgo'], vers('home', 'dépôt direct', { retour: "limité aux 153 espèces de Let's Go" }));
    relier(['swsh'], vers('home', 'dépôt direct', { retour: 'limité au Pokédex de Galar' }));
    relier(['bdsp'], vers('home', 'dépôt direct', { retour: 'limité au Pokédex de Sinnoh' }));
    relier(['pla'], vers('home', 'dépôt direct', { retour: 'limité au Pokédex de Hisui' }));
    relier(['sv'], vers('home', 'dépôt direct', { retour: 'limité au Pokédex de Paldea' }));
    relier(['za'], vers('home', 'dépôt direct', { retour: "limité au Pokédex d'Illumis" }));
    // cobblemon: no edge, a Minecraft mod talks to no Nintendo service.
    return t;
  })();
  const NOMS_ETAPES = {
    banque: 'Banque Pokémon',
    home: 'Pokémon HOME',
    dp: 'un jeu de 4ᵉ génération',
    bw: 'un jeu de 5ᵉ génération',
  };
  const RANG = { sursis: 0, ouvert: 1, ferme: 2, 'sans-chemin': 3 };

  // ---- éléments

  const resume = document.getElementById('transfertsResume');
  const liste = document.getElementById('transfertsListe');

  // ---- calculs

  function moisAvantFermeture() {
    const fin = Date.parse(BANQUE_FERME_LE + 'T12:00:00Z');
    const reste = fin - Date.now();
    if (!(reste > 0)) return 0;
    return Math.max(1, Math.round(reste / MOIS_MS));
  }

  function banqueFermee() {
    return moisAvantFermeture() === 0;
  }

  function dateFermeture(stockee = BANQUE_FERME_LE) {
    const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(stockee);
    if (!m || !MOIS_FR_T[Number(m[2]) - 1]) return stockee;
    return Number(m[3]) + ' ' + MOIS_FR_T[Number(m[2]) - 1] + ' ' + m[1];
  }

  // Breadth first: the shortest road wins, never the order of declaration.
  function routeVersHome(depart) {
    if (depart === 'home' || depart === 'national') return [];
    const vus = new Set([depart]);
    let niveau = [{ noeud: depart, chemin: [] }];
    while (niveau.length) {
      const suivant = [];
      for (const { noeud, chemin } of niveau) {
        for (const arete of TRANSFERTS[noeud] ?? []) {
          if (arete.vers === 'home') return [...chemin, arete];
          if (vus.has(arete.vers)) continue;
          vus.add(arete.vers);
          suivant.push({ noeud: arete.vers, chemin: [...chemin, arete] });
        }
      }
      niveau = suivant;
    }
    return null;
  }

  function etatRoute(route) {
    if (!route || !route.some((a) => a.sursis)) return 'ouvert';
    return banqueFermee() ? 'ferme' : 'sursis';
  }

  const signature = (route) => (route ? route.map((a) => a.vers + '|' + a.outil + '|' + (a.retour ?? '')).join(' > ') : 'aucune');
  const nomEtape = (cle) => NOMS_ETAPES[cle]
    ?? (typeof gameByKey !== 'undefined' && gameByKey[cle] ? gameByKey[cle].title : cle);

  // Games of one road share one line; the lines by urgency, then as first met.
  function lignesDeTransfert() {
    const parSignature = new Map();
    for (const g of GAMES) {
      const route = routeVersHome(g.key);
      const cle = signature(route);
      if (!parSignature.has(cle)) {
        parSignature.set(cle, { jeux: [], route, etat: route ? etatRoute(route) : 'sans-chemin', ordre: parSignature.size });
      }
      parSignature.get(cle).jeux.push(g);
    }
    return [...parSignature.values()].sort((a, b) => RANG[a.etat] - RANG[b.etat] || a.ordre - b.ordre);
  }

  // ---- dessin

  // Texts and bold figures, as text nodes.
  function phrase(cible, morceaux) {
    for (const m of morceaux) cible.append(Array.isArray(m) ? creerElement('b', '', m.join('')) : m);
  }

  function dessinerResume(lignes) {
    const compte = { ouvert: 0, sursis: 0, ferme: 0 };
    for (const l of lignes) if (Object.hasOwn(compte, l.etat)) compte[l.etat] += l.jeux.length;
    const date = dateFermeture();
    resume.replaceChildren();
    phrase(resume, [[compte.ouvert], ' jeux déposent directement dans Pokémon HOME. ']);
    if (compte.ferme) {
      phrase(resume, [[compte.ferme], ' passaient par la Banque Pokémon, fermée depuis le ' + date
        + " — ce qui y est resté n'en sort plus."]);
    } else {
      phrase(resume, [[compte.sursis], ' passent par la Banque Pokémon, qui ', ["s'arrête le ", date], ' : il te reste ',
        [moisAvantFermeture(), ' mois'], ' pour les faire remonter.']);
    }
  }

  function note(l) {
    const date = dateFermeture();
    if (!l.route) return 'Un mod Minecraft ne parle à aucun service Nintendo.';
    if (l.etat === 'ferme') {
      return 'Ce chemin est FERMÉ depuis le ' + date
        + ". Un Pokémon resté dans ces jeux n'a plus aucun moyen de rejoindre Pokémon HOME.";
    }
    if (l.etat === 'sursis') {
      return "Ça marche encore, et ça ne durera pas : la Banque Pokémon s'arrête le " + date + '. Il te reste '
        + moisAvantFermeture() + " mois pour faire remonter ce qui dort dans ces jeux — après, il n'y aura plus de chemin du tout.";
    }
    const derniere = l.route[l.route.length - 1];
    return 'Par ' + l.route.map((a) => a.outil).join(', puis ') + '.'
      + (derniere && derniere.retour ? ' Le retour depuis HOME est ' + derniere.retour + '.' : '');
  }

  function ligne(l) {
    const bloc = creerElement('div', 'transfert-ligne ' + l.etat);
    bloc.appendChild(creerElement('div', 'transfert-origine', l.jeux.map((g) => g.tab).join('  ·  ')));
    const chemin = creerElement('div', 'transfert-chemin');
    if (!l.route) {
      chemin.textContent = 'Aucun transfert possible — ce qui y est attrapé y reste.';
    } else {
      l.route.forEach((a, i) => {
        if (i) chemin.append('→');
        const pas = creerElement('span', 'transfert-pas', nomEtape(a.vers));
        pas.title = a.outil;
        if (a.sursis) pas.classList.add(l.etat === 'ferme' ? 'barre' : 'compte');
        chemin.appendChild(pas);
      });
    }
    bloc.append(chemin, creerElement('div', 'transfert-note', note(l)));
    return bloc;
  }

  function dessinerTransferts() {
    if (!liste || !resume) return;
    const lignes = lignesDeTransfert();
    dessinerResume(lignes);
    liste.classList.add('transfert');
    liste.replaceChildren(...lignes.map(ligne));
  }

  // ---- branchement

  Object.assign(window, { moisAvantFermeture, banqueFermee, dateFermeture, routeVersHome, etatRoute, dessinerTransferts });
})();
