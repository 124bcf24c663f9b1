// PixelmonWorld : le Pokédex du serveur (droits, relevé, index, filtres, cartes, collection du joueur sur
// le serveur), puis les lieux du serveur et le bloc de la fiche.
// Index : droits (pw_moi, onglets) · relevé (pw_pokedex) · index et catalogue · étoiles · collection du
//   serveur · écran Pokédex (à venir) · lieux et fiche (section finale).
// Offre : pwDroits, pwReserve, pwParEspece, pwLieux, pwEntreesConnues, pwCatalogue, pwEtat, PW_COLLECTION,
//   PW_LOT, PW_ETOILES_MAX, pwChargerDroits, pwMajOngletAdmin, pwChargerReserve, pwPreparer, pwIndexer,
//   pwSlug, pwCleType, pwTypesDe, pwEtoiles, pwEtoilesRetenues, pwApparitionsRetenues, pwSeauServeur
// Utilise : TYPES_FR (donnees) · allEntries, bucketFor, creerElement (noyau) · sansAccents, loadTypes,
//   typesByPokemonId (dex) · invoke (compte, when loaded)
// Offre : pwLieuxOuvert, chargerPagePWLieux, pwLieuxIndex, pwDessinerLieux, dessinerSpawnsPW, pwSeauDeLaFiche
// Utilise : enGras, nomAffiche (noyau) · infoMode, modeCourant (donnees) · gameByKey, currentTab (formes) ·
//   ficheSurPixelmonWorld, prendreLaPlace (fiche) · previewEntry (grille) · puceEspece (lieux)

const PW_COLLECTION = 'pixelmonworld';
const PW_LOT = 53;
const PW_ETOILES_MAX = 5;

// Rights of the signed-in trainer, null while unknown; the bridge module may replace them.
let pwDroits = null;
// The survey, kept for the page's life once received.
let pwReserve = null;
let pwParEspece = new Map();
let pwLieux = new Map();
let pwEntreesConnues = [];
let pwCatalogue = null;
// The one filter state every view derives from.
let pwEtat = {
  vue: 'serveur', types: new Set(), raretes: new Set(), generations: new Set(), lieux: new Set(), statut: 'tous',
};

// ===================== Droits et relevé =====================
(() => {
  'use strict';
  const SANS_DROITS = Object.freeze({ lire: false, admin: false, gestionAcces: false });

  let droitsDemandes = null;
  let releveEnVol = null;

  function canal() {
    const global = window.__HATCHERYDEN__;
    return global && global.core && typeof global.core.invoke === 'function' ? global.core : null;
  }

  // The account module's road when it is loaded (a refused session signs out there).
  function demander(nom) {
    if (typeof invoke === 'function') return invoke(nom, {});
    return Promise.resolve().then(() => canal().invoke(nom, {}));
  }

  // Booleans only: the reply comes from outside.
  function droitsDe(reponse) {
    const r = reponse && typeof reponse === 'object' ? reponse : {};
    return { lire: r.lire === true, admin: r.admin === true, gestionAcces: r.gestionAcces === true };
  }

  // Asked once per page life; a failure counts as no right until the page reloads.
  function pwChargerDroits() {
    if (pwDroits) return Promise.resolve(pwDroits);
    if (!canal()) return Promise.resolve(null);
    if (!droitsDemandes) {
      droitsDemandes = demander('pw_moi').then(droitsDe, () => ({ ...SANS_DROITS })).then((droits) => {
        if (!pwDroits) pwDroits = droits;
        return pwDroits;
      });
    }
    return droitsDemandes;
  }

  function ongletDe(nom) {
    return document.querySelector(`.page-tab[data-page="${nom}"]`);
  }

  function pwMajOngletAdmin() {
    const droits = pwDroits || SANS_DROITS;
    const serveurs = ongletDe('serveurs');
    const admin = ongletDe('admin');
    if (serveurs) serveurs.hidden = !droits.lire;
    if (admin) admin.hidden = !droits.gestionAcces;
  }

  const listeDe = (v) => (Array.isArray(v) ? v : []);

  // A null reply is an empty survey; a field of the wrong kind reads as empty.
  function releveDe(reponse) {
    const r = reponse && typeof reponse === 'object' ? reponse : {};
    return { ...r, zones: listeDe(r.zones), especes: listeDe(r.especes), raretes: listeDe(r.raretes) };
  }

  // One request at a time; a failure forgets it so that the next call asks again.
  function pwChargerReserve() {
    if (pwReserve) return Promise.resolve(pwReserve);
    if (!releveEnVol) {
      releveEnVol = demander('pw_pokedex').then((reponse) => {
        pwReserve = releveDe(reponse);
        return pwReserve;
      }).finally(() => {
        releveEnVol = null;
      });
    }
    return releveEnVol;
  }

  // Tabs hidden first, shown once the rights say so (the command channel is declared by a later script).
  function pwDepart() {
    pwMajOngletAdmin();
    pwChargerDroits().then(pwMajOngletAdmin, () => {});
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', pwDepart, { once: true });
  else window.setTimeout(pwDepart, 0);

  Object.assign(window, { pwChargerDroits, pwMajOngletAdmin, pwChargerReserve });
})();

// ===================== Index, catalogue, étoiles, collection =====================
(() => {
  'use strict';
  const collation = new Intl.Collator('fr');
  const listeDe = (v) => (Array.isArray(v) ? v : []);
  const texteDe = (v) => (typeof v === 'string' ? v : '');
  const entier = (v) => (Number.isInteger(v) ? v : 0);

  // The survey the indexes were built from, and whether entries were there then.
  let indexe = { reserve: null, avecEntrees: false };

  function pwSlug(texte) {
    return sansAccents(texte).replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '');
  }

  function pwCleType(id) {
    return Object.hasOwn(TYPES_FR, id) ? pwSlug(TYPES_FR[id]) : '';
  }

  function entreesDeLaPage() {
    return typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : [];
  }

  function lieuxDuReleve(zones) {
    const lieux = new Map();
    const sousZones = new Map();
    const poser = (cle, lieu) => {
      if (cle && !lieux.has(cle)) lieux.set(cle, lieu);
    };
    for (const zone of zones) {
      if (!zone || typeof zone !== 'object') continue;
      const cleZone = texteDe(zone.cle);
      const nom = texteDe(zone.nom) || cleZone;
      const genre = zone.genre === 'hors-carte' ? 'hors-carte' : 'lieu';
      poser(cleZone, { cle: cleZone, nom, libelle: nom, genre, note: texteDe(zone.description), zone, sous: null });
      for (const sous of listeDe(zone.sousZones)) {
        if (!sous || typeof sous !== 'object' || !cleZone || !texteDe(sous.cle)) continue;
        const cle = `${cleZone}-${sous.cle}`;
        const nomSous = texteDe(sous.nom) || sous.cle;
        poser(cle, { cle, nom: nomSous, libelle: `${nom} · ${nomSous}`, genre, note: texteDe(sous.description), zone, sous });
        if (sous.id !== undefined && sous.id !== null && !sousZones.has(sous.id)) sousZones.set(sous.id, cle);
      }
    }
    return { lieux, sousZones };
  }

  function pwIndexer() {
    const reserve = pwReserve || { zones: [], especes: [], raretes: [] };
    const { lieux, sousZones } = lieuxDuReleve(listeDe(reserve.zones));
    const parNom = new Map(entreesDeLaPage().map((e) => [e.name, e]));
    const parEspece = new Map();
    const records = [];
    for (const pw of listeDe(reserve.especes)) {
      if (!pw || typeof pw !== 'object' || !texteDe(pw.espece)) continue;
      const cle = pw.espece;
      if (!parEspece.has(cle)) parEspece.set(cle, pw);
      const entry = parNom.get(cle) || null;
      const cles = new Set();
      for (const spawn of listeDe(pw.spawns)) {
        if (!spawn || typeof spawn !== 'object') continue;
        spawn.cleZone = texteDe(spawn.zoneCle) || null;
        spawn.cleSousZone = spawn.sousZoneId !== null && spawn.sousZoneId !== undefined
          ? sousZones.get(spawn.sousZoneId) || null : null;
        if (spawn.cleZone) cles.add(spawn.cleZone);
        if (spawn.cleSousZone) cles.add(spawn.cleSousZone);
      }
      const noms = [pw.nomFr, pw.nomEn, cle, entry && entry.display, entry && entry.displayEn];
      records.push({
        pw, entry, cle, gen: entier(pw.generation), lieux: cles, types: null,
        cherchable: noms.filter((n) => typeof n === 'string' && n).map(sansAccents).join(' '),
      });
    }
    pwLieux = lieux;
    pwParEspece = parEspece;
    pwEntreesConnues = records;
    indexe = { reserve: pwReserve, avecEntrees: records.some((r) => r.entry) };
    pwCatalogue = null;
  }

  function typesDuCatalogue() {
    return Object.keys(TYPES_FR).map(Number).sort((a, b) => collation.compare(TYPES_FR[a], TYPES_FR[b]));
  }

  function construireCatalogue() {
    const reserve = pwReserve || { zones: [], especes: [], raretes: [] };
    const raretes = listeDe(reserve.raretes)
      .filter((r) => r && entier(r.etoiles) > 0)
      .map((r) => ({ etoiles: r.etoiles, libelle: texteDe(r.libelle), cle: texteDe(r.cle), slug: pwSlug(texteDe(r.libelle)) }));
    if (pwEntreesConnues.some((r) => entier(r.pw.etoiles) <= 0)) {
      raretes.push({ etoiles: 0, libelle: 'Rareté inconnue', cle: 'inconnue', slug: 'inconnue' });
    }
    const generations = [...new Set(pwEntreesConnues.map((r) => r.gen).filter((g) => g > 0))].sort((a, b) => a - b);
    const avecApparitions = (z) => Number(z.spawns) > 0;
    const lieux = [];
    for (const zone of listeDe(reserve.zones)) {
      if (!zone || typeof zone !== 'object' || !avecApparitions(zone)) continue;
      const lieu = pwLieux.get(texteDe(zone.cle));
      if (!lieu || lieu.zone !== zone) continue;
      const sous = listeDe(zone.sousZones).filter((s) => s && avecApparitions(s))
        .map((s) => pwLieux.get(`${zone.cle}-${texteDe(s.cle)}`))
        .filter((s) => s && s.sous && s.zone === zone);
      lieux.push({ lieu, sous });
    }
    pwCatalogue = { types: typesDuCatalogue(), raretes, generations, lieux };
  }

  // Entries may arrive after the survey: the records are joined again then.
  async function pwPreparer() {
    try {
      await loadTypes();
    } catch {
      // type filters then retain nothing
    }
    const entreesVenues = entreesDeLaPage().length > 0 && pwEntreesConnues.length > 0 && !indexe.avecEntrees;
    if (indexe.reserve !== pwReserve || entreesVenues) pwIndexer();
    if (!pwCatalogue) construireCatalogue();
    return pwCatalogue;
  }

  // The application's types, never the server's (they differ for a dozen forms).
  function pwTypesDe(record) {
    if (record.types) return record.types;
    if (!record.entry) return (record.types = []);
    if (!typesByPokemonId) return [];
    record.types = listeDe(typesByPokemonId.get(record.entry.id));
    return record.types;
  }

  // The retained appearances: all of them with no place ticked, else those of a ticked place.
  function apparitionsRetenues(record, lieux = pwEtat.lieux) {
    const toutes = listeDe(record.pw.spawns).filter((s) => s && typeof s === 'object');
    if (lieux.size === 0) return toutes;
    return toutes.filter((s) => lieux.has(s.cleZone) || lieux.has(s.cleSousZone));
  }

  // The most favourable place: the fewest non-zero stars, else the row's own.
  function pwEtoilesRetenues(record, lieux = pwEtat.lieux) {
    let moins = 0;
    for (const s of apparitionsRetenues(record, lieux)) {
      const n = entier(s.etoiles);
      if (n > 0 && (moins === 0 || n < moins)) moins = n;
    }
    return moins > 0 ? moins : Math.max(0, entier(record.pw.etoiles));
  }

  function pwEtoiles(n, titre) {
    const etoiles = Math.min(PW_ETOILES_MAX, Math.max(0, Number.isFinite(Number(n)) ? Math.trunc(Number(n)) : 0));
    const el = creerElement('span', `pw-etoiles etoiles-${etoiles || 'inconnu'}`);
    if (etoiles === 0) {
      el.textContent = '—';
      el.title = titre || 'Rareté inconnue sur le serveur';
      el.setAttribute('aria-label', 'rareté inconnue');
    } else {
      el.textContent = '★'.repeat(etoiles);
      el.title = titre || `${etoiles} étoile${etoiles > 1 ? 's' : ''} sur 5`;
      el.setAttribute('aria-label', el.title);
    }
    el.setAttribute('role', 'img');
    return el;
  }

  // The player's own collection of the server: never the HOME one.
  function pwSeauServeur() {
    return bucketFor(PW_COLLECTION);
  }

  Object.assign(window, {
    pwSlug, pwCleType, pwIndexer, pwPreparer, pwTypesDe, pwEtoilesRetenues, pwEtoiles, pwSeauServeur,
    pwApparitionsRetenues: apparitionsRetenues,
  });
})();

// ===================== Lieux du serveur et bloc de la fiche =====================

// The one unfolded zone of the places screen, or null.
let pwLieuxOuvert = null;

(() => {
  'use strict';

  // ---- éléments

  const barre = document.getElementById('pwLieuxBarre');
  const champ = document.getElementById('pwLieuxQ');
  const horsCarte = document.getElementById('pwLieuxHorsCarte');
  const resume = document.getElementById('pwLieuxResume');
  const liste = document.getElementById('pwLieuxListe');

  // ---- état

  // The index of the records it was built from; the drawings of the sheet block.
  let index = { records: null, blocs: [] };
  let tirageFiche = 0;

  // ---- calculs

  const listeDe = (v) => (Array.isArray(v) ? v : []);
  const texteDe = (v) => (typeof v === 'string' ? v : '');
  const etoilesDe = (v) => (Number.isInteger(v) ? Math.min(PW_ETOILES_MAX, Math.max(0, v)) : 0);

  function pluriel(n, mot) {
    return n + ' ' + mot + (n > 1 ? 's' : '');
  }

  // The server publishes no rate: its stars stand in the chip's rate place.
  function puceDe(entry, spawn) {
    const n = etoilesDe(spawn.etoiles);
    return { id: entry.id, entry, sous: '', taux: n ? [{ valeur: '★'.repeat(n), version: '' }] : [], niveaux: '', quand: '' };
  }

  // Per zone of the survey, its chips without sub-zone and per sub-zone; rows
  // without an application entry have no sheet to open and are left out.
  function pwLieuxIndex() {
    if (index.records === pwEntreesConnues) return index.blocs;
    const parZone = new Map();
    for (const record of pwEntreesConnues) {
      if (!record.entry) continue;
      for (const spawn of listeDe(record.pw.spawns)) {
        if (!spawn || typeof spawn !== 'object') continue;
        if (!parZone.has(spawn.zoneId)) parZone.set(spawn.zoneId, []);
        parZone.get(spawn.zoneId).push({ entry: record.entry, spawn });
      }
    }
    const blocs = [];
    const zones = pwReserve ? listeDe(pwReserve.zones) : [];
    for (const zone of zones) {
      if (!zone || typeof zone !== 'object') continue;
      const sousZones = listeDe(zone.sousZones).filter((s) => s && typeof s === 'object');
      const parSous = new Map(sousZones.map((s) => [s.id, []]));
      const sansSous = [];
      for (const { entry, spawn } of parZone.get(zone.id) || []) {
        const chez = spawn.sousZoneId !== null && spawn.sousZoneId !== undefined ? parSous.get(spawn.sousZoneId) : null;
        (chez || sansSous).push(puceDe(entry, spawn));
      }
      const groupes = sousZones.filter((s) => parSous.get(s.id).length).map((sous) => ({ sous, especes: parSous.get(sous.id) }));
      const total = sansSous.length + groupes.reduce((t, g) => t + g.especes.length, 0);
      if (total) blocs.push({ zone, sansSous, groupes, total });
    }
    index = { records: pwEntreesConnues, blocs };
    return blocs;
  }

  const estHorsCarte = (zone) => zone.genre === 'hors-carte';
  const toutesLesPuces = (bloc) => [...bloc.sansSous, ...bloc.groupes.flatMap((g) => g.especes)];

  // Kept zones: "hors-carte" ones only with the switch on, then the query on the zone's name or a chip's.
  function lieuxGardes(blocs, requete, avecHorsCarte) {
    return blocs.filter((b) => avecHorsCarte || !estHorsCarte(b.zone)).filter((b) => !requete
      || sansAccents(texteDe(b.zone.nom)).includes(requete)
      || toutesLesPuces(b).some((x) => sansAccents(nomAffiche(x.entry)).includes(requete)));
  }

  // ---- dessin

  function message(texte) {
    liste.replaceChildren(creerElement('p', 'lieux-vide', texte));
  }

  function compteSousZones(n) {
    const el = creerElement('span', 'lieu-compteur pw-sous-zones');
    el.setAttribute('aria-label', n ? pluriel(n, 'sous-zone') : 'aucune sous-zone');
    const nb = creerElement('span', 'lieu-compteur-nb', n ? String(n) : '—');
    nb.setAttribute('aria-hidden', 'true');
    const mot = creerElement('span', 'lieu-compteur-mot', n ? (n > 1 ? 'sous-zones' : 'sous-zone') : 'sans sous-zone');
    mot.setAttribute('aria-hidden', 'true');
    el.append(nb, ' ', mot);
    return el;
  }

  function puce(x) {
    return typeof puceEspece === 'function' ? puceEspece(x, false) : creerElement('span', 'lieu-espece', nomAffiche(x.entry));
  }

  function blocZone(bloc) {
    const { zone } = bloc;
    const cle = String(zone.id);
    const ouvert = cle === pwLieuxOuvert;
    const el = creerElement('div', 'lieu');
    const tete = creerElement('button', 'lieu-tete');
    tete.type = 'button';
    tete.dataset.zone = cle;
    tete.setAttribute('aria-expanded', ouvert ? 'true' : 'false');
    const titre = creerElement('span', 'lieu-titre');
    titre.appendChild(creerElement('span', 'lieu-nom', texteDe(zone.nom) || texteDe(zone.cle)));
    if (estHorsCarte(zone)) titre.appendChild(creerElement('span', 'lieu-mod', 'pas un lieu'));
    tete.append(titre, creerElement('span', 'lieu-total', pluriel(bloc.total, 'espèce')), compteSousZones(bloc.groupes.length));
    tete.addEventListener('click', () => {
      pwLieuxOuvert = ouvert ? null : cle;
      pwDessinerLieux();
      const meme = [...liste.querySelectorAll('.lieu-tete')].find((b) => b.dataset.zone === cle);
      if (meme) meme.focus();
    });
    el.appendChild(tete);
    if (!ouvert) return el;
    const corps = creerElement('div', 'lieu-corps');
    for (const x of bloc.sansSous) corps.appendChild(puce(x));
    for (const g of bloc.groupes) {
      corps.appendChild(creerElement('div', 'lieu-separateur', texteDe(g.sous.nom) || texteDe(g.sous.cle)));
      for (const x of g.especes) corps.appendChild(puce(x));
    }
    el.appendChild(corps);
    return el;
  }

  function pwDessinerLieux() {
    if (!liste) return;
    const gardes = lieuxGardes(pwLieuxIndex(), sansAccents(champ.value.trim()), horsCarte.checked);
    const apparitions = gardes.reduce((t, b) => t + b.total, 0);
    resume.textContent = gardes.length ? pluriel(gardes.length, 'zone') + '  ·  ' + pluriel(apparitions, 'apparition') : '';
    if (!gardes.length) message('Aucune zone ne correspond.');
    else liste.replaceChildren(...gardes.map(blocZone));
  }

  function refus(texte) {
    barre.hidden = true;
    resume.textContent = '';
    message(texte);
  }

  function ligneApparition(spawn) {
    const ligne = creerElement('div', 'obt-ligne obt-pw');
    ligne.classList.toggle('pw-hors-carte', spawn.zoneGenre === 'hors-carte');
    const tete = creerElement('div', 'obt-jeu');
    const ou = creerElement('span', '');
    ou.appendChild(enGras(texteDe(spawn.zone) || texteDe(spawn.zoneCle)));
    if (texteDe(spawn.sousZone)) ou.append(' • ' + spawn.sousZone);
    const n = etoilesDe(spawn.etoiles);
    const rarete = texteDe(spawn.rarete);
    const chip = creerElement('span', n ? `obt-cat pw-rarete etoiles-${n}` : 'obt-cat pw-rarete',
      n ? '★'.repeat(n) + (rarete ? ' ' + rarete : '') : rarete);
    tete.append(ou);
    if (chip.textContent) tete.append(chip);
    ligne.appendChild(tete);
    return ligne;
  }

  function etatSurLeServeur(entry) {
    const mots = infoMode(modeCourant());
    const tenu = pwSeauServeur().caught.has(entry.name);
    return creerElement('span', tenu ? 'pw-fiche-etat obtenu' : 'pw-fiche-etat',
      tenu ? '✓ ' + mots.verbe + ' sur le serveur' : '✗ Pas encore ' + mots.verbeMin + ' sur le serveur');
  }

  // ---- gestes

  async function chargerPagePWLieux() {
    if (!liste) return;
    const droits = await pwChargerDroits();
    if (!droits || !droits.lire) {
      refus('Ces lieux sont réservés. Demande l’accès à l’administrateur : il l’ouvre par identifiant Discord.');
      return;
    }
    try {
      await pwChargerReserve();
    } catch {
      refus('Le serveur n’a pas répondu.');
      return;
    }
    await pwPreparer();
    barre.hidden = false;
    pwDessinerLieux();
  }

  function pwSeauDeLaFiche() {
    return typeof ficheSurPixelmonWorld === 'function' && ficheSurPixelmonWorld() ? pwSeauServeur() : null;
  }

  // A game's dex asks where to find it in that game, which the server does not answer.
  async function dessinerSpawnsPW(entry) {
    const obtention = document.getElementById('ficheObtention');
    if (!obtention || !entry) return;
    const mien = (tirageFiche += 1);
    const depuisLeServeur = typeof ficheSurPixelmonWorld === 'function' && ficheSurPixelmonWorld();
    const jeu = typeof gameByKey !== 'undefined' && typeof currentTab !== 'undefined' ? gameByKey[currentTab] : null;
    if (!depuisLeServeur && jeu) return;
    const droits = await pwChargerDroits();
    if (!droits || !droits.lire) return;
    try {
      await pwChargerReserve();
      await pwPreparer();
    } catch {
      return;
    }
    if (mien !== tirageFiche || (typeof previewEntry !== 'undefined' && previewEntry !== entry)) return;
    const pw = pwParEspece.get(entry.name);
    if (!pw) return;
    const apparitions = listeDe(pw.spawns).filter((s) => s && typeof s === 'object');
    if (typeof prendreLaPlace === 'function') prendreLaPlace();
    const groupe = creerElement('div', 'obt-groupe');
    const titre = creerElement('div', 'obt-jeu-titre', '🌍 PixelmonWorld — où il apparaît');
    if (apparitions.length) titre.appendChild(creerElement('span', 'obt-compte', String(apparitions.length)));
    groupe.appendChild(titre);
    if (depuisLeServeur && pwEtat.vue === 'joueur') groupe.appendChild(etatSurLeServeur(entry));
    const n = etoilesDe(pw.etoiles);
    if (n) {
      const rarete = creerElement('div', 'pw-rarete-espece', 'Rareté sur le serveur ');
      rarete.append(pwEtoiles(n), ' ' + texteDe(pw.rarete));
      groupe.appendChild(rarete);
    }
    if (!apparitions.length) {
      groupe.appendChild(creerElement('p', 'fiche-vide',
        'Le Pokédex du serveur ne lui donne aucun endroit. Il s’obtient autrement — le panneau permet de le préciser.'));
    }
    for (const s of apparitions) groupe.appendChild(ligneApparition(s));
    obtention.appendChild(groupe);
  }

  // ---- branchement

  if (liste) {
    champ.addEventListener('input', pwDessinerLieux);
    horsCarte.addEventListener('change', pwDessinerLieux);
  }

  Object.assign(window, { chargerPagePWLieux, pwLieuxIndex, pwDessinerLieux, dessinerSpawnsPW, pwSeauDeLaFiche });
})();
