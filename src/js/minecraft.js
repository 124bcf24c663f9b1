// Pont Minecraft : ce que la page répond au mod du jeu (le catalogue des noms, l'ouverture d'une fiche ou
// du Pokédex du serveur sur des filtres), le bloc « Minecraft » des Paramètres qui installe, met à jour ou
// retire le mod, et la mise à jour discrète du mod après le démarrage.
// Offre : mcCatalogue, mcOuvrir, mcAttendreEntrees, mcPokedexServeur, mcRequeteFiltres, mcFermerFiche,
//   chargerMinecraftParametres, mcDessinerEtat, mcPhrase, mcNoms, mcGeste, mcMettreAJourLeMod, mcInvoke
// Utilise : allEntries, nomAffiche, listeDe, previewOverlay, pendantAttente, direEtat (noyau) · sessionOuverte, invoke (compte) · TYPES_FR
//   (donnees) · TYPES_PAR_NOM, sansAccents (dex) · openPreview, closePreview (grille) · showPage (accueil) ·
//   pontNotif, bullePermise, envoyerBulle (amis) · pwDroitsDe, pwChargerDroits, pwDroits, pwMajOngletAdmin,
//   pwChargerReserve, pwPreparer, pwCatalogue, pwLieux, pwParEspece, pwSlug, pwCleType, pwOuvrirSur
//   (pixelmonworld)

(() => {
  'use strict';

  const MC_ATTENTE_ENTREES_MS = 20000;
  const MC_PAS_ENTREES_MS = 100;
  const MC_MISE_A_JOUR_APRES_MS = 8000;
  const TITRE_SERVEUR = 'Pokédex PixelmonWorld';

  // ---- éléments ----

  const sectionEl = document.getElementById('mcSection');
  const etatEl = document.getElementById('mcEtat');
  const installerEl = document.getElementById('mcInstaller');
  const retirerEl = document.getElementById('mcRetirer');

  // ---- état ----

  // Why the server Pokédex is missing, as last found; kept between requests.
  let mcEtatPW = 'ok';
  // Only the latest read of the Settings block draws.
  let tirageParametres = 0;

  // ---- calculs ----

  function coeur() {
    const global = window.__HATCHERYDEN__;
    return global && global.core && typeof global.core.invoke === 'function' ? global : null;
  }

  // The page's own road to the core when it is there (it signs out on a refused session).
  function mcInvoke(nom, args = {}) {
    if (typeof invoke === 'function') return invoke(nom, args);
    const c = coeur();
    if (!c) return Promise.reject('Canal de commandes indisponible.');
    return Promise.resolve().then(() => c.core.invoke(nom, args));
  }

  const texteEchec = (e) => (e && typeof e.message === 'string' ? e.message : String(e));

  const sessionEstOuverte = () => typeof sessionOuverte !== 'undefined' && sessionOuverte === true;

  // The server's indexes are maps by key; a plain object serves as well.
  function dansIndex(index, cle) {
    if (!index) return undefined;
    if (index instanceof Map) return index.get(cle);
    return Object.hasOwn(index, cle) ? index[cle] : undefined;
  }

  function valeursIndex(index) {
    if (!index) return [];
    return index instanceof Map ? [...index.values()] : Object.values(index);
  }


  function mcAttendreEntrees() {
    const presentes = () => typeof allEntries !== 'undefined' && Array.isArray(allEntries) && allEntries.length > 0;
    if (presentes()) return Promise.resolve(true);
    return new Promise((resolve) => {
      let attendu = 0;
      const minuteur = window.setInterval(() => {
        attendu += MC_PAS_ENTREES_MS;
        if (presentes() || attendu >= MC_ATTENTE_ENTREES_MS) {
          window.clearInterval(minuteur);
          resolve(presentes());
        }
      }, MC_PAS_ENTREES_MS);
    });
  }

  // A refusal kept from an earlier failure is not final: a page started offline would otherwise
  // refuse the server until it restarts.
  async function mcPokedexServeur() {
    if (typeof pwChargerDroits !== 'function') return false;
    try {
      const droits = await pwChargerDroits();
      if (!droits || !droits.lire) {
        if (!sessionEstOuverte()) {
          mcEtatPW = 'sans-compte';
          return false;
        }
        let nouveaux;
        try {
          nouveaux = await mcInvoke('pw_moi');
        } catch {
          mcEtatPW = 'hors-ligne';
          return false;
        }
        pwDroits = pwDroitsDe(nouveaux);
        if (typeof pwMajOngletAdmin === 'function') pwMajOngletAdmin();
        if (!pwDroits.lire) {
          mcEtatPW = 'refuse';
          return false;
        }
      }
      await pwChargerReserve();
      await pwPreparer();
      const present = !!pwCatalogue;
      mcEtatPW = present ? 'ok' : 'hors-ligne';
      return present;
    } catch {
      mcEtatPW = 'hors-ligne';
      return false;
    }
  }

  function lignesPokemon(entrees, serveur) {
    const lignes = entrees.map((e) => {
      const pw = serveur ? dansIndex(pwParEspece, e.name) : undefined;
      const ligne = [e.display, e.name, pw ? 1 : 0];
      if (e.displayEn && e.displayEn !== e.display) ligne.push(e.displayEn);
      if (pw && pw.nomFr && pw.nomFr !== e.display) ligne.push(pw.nomFr);
      return ligne;
    });
    if (!serveur) return lignes;
    const connues = new Set(entrees.map((e) => e.name));
    for (const pw of valeursIndex(pwParEspece)) {
      if (pw && pw.nomFr && !connues.has(pw.espece)) lignes.push([pw.nomFr, pw.espece, 1]);
    }
    return lignes;
  }

  async function mcCatalogue() {
    const entreesLa = await mcAttendreEntrees();
    const serveur = await mcPokedexServeur();
    const cat = serveur ? pwCatalogue : null;
    return {
      ok: true,
      connecte: sessionEstOuverte(),
      pixelmonworld: serveur,
      etatPixelmonworld: serveur ? 'ok' : mcEtatPW,
      pokemon: lignesPokemon(entreesLa ? allEntries : [], serveur),
      zones: cat ? listeDe(cat.lieux).map(({ lieu, sous }) => ({
        nom: lieu.nom,
        cle: lieu.cle,
        horsCarte: lieu.genre === 'hors-carte',
        sous: listeDe(sous).map((s) => ({ nom: s.nom, cle: s.cle })),
      })) : [],
      raretes: cat ? listeDe(cat.raretes).map((r) => ({ libelle: r.libelle, cle: r.cle, slug: r.slug, etoiles: r.etoiles }))
        : [],
      types: cat ? listeDe(cat.types).map((id) => TYPES_FR[id]) : [],
      generations: cat ? [...listeDe(cat.generations)] : [],
    };
  }

  // A single unknown value refuses the whole request: opening on the known ones only would show a
  // wrong result without saying so. Gives {requete, titre} or {refuses}.
  function mcRequeteFiltres(d) {
    const refuses = [];
    const lieux = [];
    for (const cle of listeDe(d.lieux)) {
      const lieu = dansIndex(pwLieux, cle);
      if (lieu) lieux.push({ cle, libelle: lieu.libelle });
      else refuses.push(cle);
    }
    const raretes = [];
    for (const texte of listeDe(d.raretes)) {
      const forme = pwSlug(texte);
      const r = listeDe(pwCatalogue.raretes).find((x) => x.slug === forme || pwSlug(x.cle) === forme);
      if (r) raretes.push(r);
      else refuses.push(texte);
    }
    const types = [];
    for (const nom of listeDe(d.types)) {
      const plie = sansAccents(nom);
      const id = Object.hasOwn(TYPES_PAR_NOM, plie) ? TYPES_PAR_NOM[plie] : undefined;
      if (id !== undefined && listeDe(pwCatalogue.types).includes(id)) types.push(id);
      else refuses.push(nom);
    }
    const generations = [];
    for (const g of listeDe(d.generations)) {
      if (listeDe(pwCatalogue.generations).includes(g)) generations.push(g);
      else refuses.push(`génération ${g}`);
    }
    if (refuses.length > 0) return { refuses };

    const parts = [
      ['types', types.map((id) => pwCleType(id))],
      ['generations', generations],
      ['raretes', raretes.map((r) => r.slug)],
      ['lieux', lieux.map((l) => l.cle)],
    ].filter(([, valeurs]) => valeurs.length > 0)
      .map(([cle, valeurs]) => `${cle}=${valeurs.map((v) => encodeURIComponent(v)).join(',')}`);
    const morceaux = [
      lieux.map((l) => l.libelle).join(', '),
      raretes.map((r) => r.libelle).join(', '),
      types.map((id) => TYPES_FR[id]).join(', '),
      generations.length > 0 ? `Gén. ${generations.join(', ')}` : '',
    ].filter((m) => m !== '');
    return {
      requete: parts.length > 0 ? `?${parts.join('&')}` : '',
      titre: morceaux.length > 0 ? morceaux.join(' · ') : TITRE_SERVEUR,
    };
  }

  // ---- gestes ----

  // An open sheet would hide what was asked.
  function mcFermerFiche() {
    if (typeof previewOverlay === 'undefined' || !previewOverlay) return;
    if (previewOverlay.style.display === 'flex' && typeof closePreview === 'function') closePreview();
  }

  async function mcOuvrir(d) {
    await mcAttendreEntrees();
    const serveur = await mcPokedexServeur();
    mcFermerFiche();
    switch (d.cible) {
      case 'accueil':
        showPage(serveur ? 'pixelmonworld' : 'home');
        return { ok: true, titre: serveur ? TITRE_SERVEUR : 'HatcheryDen' };
      case 'pokemon': {
        const entrees = typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : [];
        const entree = entrees.find((e) => e.name === d.cle);
        if (!entree) {
          const pw = serveur ? dansIndex(pwParEspece, d.cle) : undefined;
          if (!pw) return { ok: false, erreur: 'introuvable' };
          const nom = pw.nomFr || d.cle;
          pwOuvrirSur(`?q=${encodeURIComponent(nom)}`);
          return { ok: true, titre: nom };
        }
        // The sheet opened over the server page speaks of the server.
        if (serveur) showPage('pixelmonworld');
        openPreview(entree);
        return { ok: true, titre: nomAffiche(entree) };
      }
      case 'filtres': {
        if (!serveur) return { ok: false, erreur: 'pixelmonworld', etat: mcEtatPW };
        const filtres = mcRequeteFiltres(d);
        if (filtres.refuses) return { ok: false, erreur: 'inconnu', valeurs: filtres.refuses };
        pwOuvrirSur(filtres.requete);
        return { ok: true, titre: filtres.titre };
      }
      default:
        return { ok: false, erreur: 'cible' };
    }
  }

  // A failing action still answers, so that no request of the game is left hanging.
  async function repondreAuPont(ev) {
    const charge = ev && ev.payload && typeof ev.payload === 'object' ? ev.payload : {};
    let reponse;
    try {
      if (charge.action === 'catalogue') reponse = await mcCatalogue();
      else if (charge.action === 'ouvrir') {
        reponse = await mcOuvrir(charge.donnees && typeof charge.donnees === 'object' ? charge.donnees : {});
      } else reponse = { ok: false, erreur: 'action' };
    } catch (e) {
      reponse = { ok: false, erreur: texteEchec(e) };
    }
    try {
      await mcInvoke('pont_minecraft_reponse', { id: charge.id, reponse });
    } catch {
      // the request has expired on the core's side
    }
  }

  // ---- dessin ----

  const mcNoms = (instances) => instances.map((i) => `« ${i.instance} »`).join(', ');

  // A bridge file under a name of its own has no version to read: it is "another version", which the
  // player can update or remove like any other.
  const estPose = (i) => i.action === 'different'
    || (typeof i.versionInstallee === 'string' && i.versionInstallee !== '' && i.action !== 'desactive');

  // A state read afresh is no gesture's result: the line's own look (an empty line has no kind), unsaid.
  function poserEtat(texte) {
    if (!etatEl) return;
    direEtat(etatEl, '');
    etatEl.textContent = texte;
  }

  // With a gesture's phrase ({ texte, genre }) the line is its result, of the phrase's kind, and is said.
  function mcDessinerEtat(rapport, phrase) {
    const instances = listeDe(rapport && rapport.instances);
    const poses = instances.filter(estPose);
    const desactives = instances.filter((i) => i.action === 'desactive');
    const absents = instances.filter((i) => i.action === 'absent');
    const anciens = poses.filter((i) => i.action === 'different');
    let texte;
    if (instances.length === 0) {
      texte = rapport && rapport.prism
        ? 'Aucune instance PixelmonWorld (Minecraft 1.16.5, Forge) trouvée dans Prism Launcher.'
        : 'Prism Launcher est introuvable sur cet ordinateur.';
    } else if (poses.length > 0) {
      const version = poses[0].versionInstallee ? `version ${poses[0].versionInstallee}` : 'autre version';
      texte = `Installé dans ${mcNoms(poses)} — ${version}. Au prochain lancement de Minecraft, tape /hd dans le chat.`;
      if (anciens.length > 0) texte += ' Une mise à jour est prête.';
    } else if (desactives.length > 0) {
      texte = `Désactivé dans Prism Launcher pour ${mcNoms(desactives)} : réactive-le dans Prism, ou retire-le ici.`;
    } else {
      texte = `Pas installé. Instance trouvée : ${mcNoms(absents)}.`;
    }
    // Told last, as it holds whatever the instances say.
    if (rapport && typeof rapport.pont === 'string' && rapport.pont) texte += ` ${rapport.pont}`;
    if (!phrase) poserEtat(texte);
    else direEtat(etatEl, `${phrase.texte} ${texte}`, phrase.genre);
    if (installerEl) {
      installerEl.hidden = absents.length === 0 && anciens.length === 0;
      installerEl.textContent = anciens.length > 0 && absents.length === 0
        ? '⬆ Mettre à jour le mod' : '⬇ Installer dans Minecraft';
    }
    if (retirerEl) retirerEl.hidden = poses.length === 0 && desactives.length === 0;
  }

  // What a gesture did, as { texte, genre } for its line; null when it changed nothing worth a word.
  function mcPhrase(rapport, geste) {
    const instances = listeDe(rapport && rapport.instances);
    const en = (...actions) => instances.filter((i) => actions.includes(i.action));
    const phrase = (texte, genre) => ({ texte, genre });
    if (en('occupe').length > 0) return phrase(`Minecraft est ouvert sur ${mcNoms(en('occupe'))} : ferme-le, puis réessaie.`, 'avertissement');
    if (en('erreur').length > 0) return phrase(`Impossible d’écrire dans le dossier mods de ${mcNoms(en('erreur'))}.`, 'avertissement');
    if (geste === 'installer' && en('installe', 'mis-a-jour').length > 0) return phrase('C’est fait.', 'succes');
    if (geste === 'retirer' && en('retire').length > 0) return phrase('Retiré.', 'succes');
    return null;
  }

  async function chargerMinecraftParametres() {
    if (!sectionEl) return;
    const tirage = ++tirageParametres;
    let droits = null;
    if (coeur() && typeof pwChargerDroits === 'function') {
      try {
        droits = await pwChargerDroits();
      } catch {
        droits = null;
      }
    }
    if (tirage !== tirageParametres) return;
    if (!droits || !droits.lire) {
      sectionEl.hidden = true;
      return;
    }
    sectionEl.hidden = false;
    poserEtat('Recherche de Prism Launcher…');
    try {
      const rapport = await mcInvoke('pont_minecraft_mod', { action: 'etat' });
      if (tirage === tirageParametres) mcDessinerEtat(rapport);
    } catch {
      if (tirage === tirageParametres) direEtat(etatEl, 'Impossible de lire les instances de Minecraft.', 'erreur');
    }
  }

  function activerBoutons(actifs) {
    for (const b of [installerEl, retirerEl]) occuper(b, !actifs);
  }

  // A keyboard player keeps a place in the block when the pressed button goes away.
  function garderLeFocus(presse) {
    if (presse !== installerEl && presse !== retirerEl) return;
    const actif = document.activeElement;
    if (actif && actif !== document.body && !actif.hidden) return;
    const cible = [presse, presse === installerEl ? retirerEl : installerEl].find((b) => b && !b.hidden);
    if (cible) cible.focus();
  }

  // The state read afterwards decides which buttons show.
  async function mcGeste(geste) {
    const tirage = ++tirageParametres;
    const presse = document.activeElement;
    activerBoutons(false);
    try {
      const rapport = await pendantAttente(geste === 'installer' ? 'Installation du mod dans tes instances de Minecraft…'
        : 'Retrait du mod de tes instances de Minecraft…', mcInvoke('pont_minecraft_mod', { action: geste }));
      const phrase = mcPhrase(rapport, geste);
      const etat = await mcInvoke('pont_minecraft_mod', { action: 'etat' });
      if (tirage === tirageParametres) mcDessinerEtat(etat, phrase);
    } catch (e) {
      if (tirage === tirageParametres) direEtat(etatEl, `Échec : ${texteEchec(e)}`, 'erreur');
    } finally {
      activerBoutons(true);
      garderLeFocus(presse);
    }
  }

  // Silent: only a mod that was there and changed is worth a bubble.
  async function mcMettreAJourLeMod() {
    let rapport;
    try {
      rapport = await mcInvoke('pont_minecraft_mod', { action: 'mettre-a-jour' });
    } catch {
      return;
    }
    const majs = listeDe(rapport && rapport.instances).filter((i) => i.action === 'mis-a-jour');
    if (majs.length === 0) return;
    const pont = typeof pontNotif === 'function' ? pontNotif() : null;
    if (!pont || !(await bullePermise(pont))) return;
    envoyerBulle(pont, 'HatcheryDen Bridge mis à jour', `Dans ${mcNoms(majs)}, en version ${rapport.version}.`);
  }

  // ---- branchement ----

  // From the listener on, the core relays the game's requests: never before the page can answer.
  function brancherPont(global) {
    const evenements = global.event;
    Promise.resolve()
      .then(() => evenements.listen('pont-minecraft', repondreAuPont))
      .then(() => mcInvoke('pont_minecraft_pret'))
      .catch((e) => console.error('Pont Minecraft indisponible :', e));
  }

  function demarrerMinecraft() {
    const global = coeur();
    if (!global || !global.event || typeof global.event.listen !== 'function') return;
    brancherPont(global);
    if (installerEl) installerEl.addEventListener('click', () => mcGeste('installer'));
    if (retirerEl) retirerEl.addEventListener('click', () => mcGeste('retirer'));
    window.setTimeout(() => {
      mcMettreAJourLeMod();
    }, MC_MISE_A_JOUR_APRES_MS);
  }

  Object.assign(window, {
    mcCatalogue, mcOuvrir, mcAttendreEntrees, mcPokedexServeur, mcRequeteFiltres, mcFermerFiche,
    chargerMinecraftParametres, mcDessinerEtat, mcPhrase, mcNoms, mcGeste, mcMettreAJourLeMod, mcInvoke,
  });
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', demarrerMinecraft, { once: true });
  else demarrerMinecraft();
})();
