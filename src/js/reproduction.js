// Reproduction : avec qui un Pokémon peut pondre un œuf, et qui appartient à
// chacun des quinze groupes d'œufs. Groupes et sexes viennent des fiches
// embarquées et appartiennent à l'espèce : une forme régionale pond comme elle.
// Offre : peutPondreAvec, genresCompatibles, dessinerReproduction, ouvrirCoParent
// Utilise : lireGenre (donnees) · creerElement, nomAffiche, pokeosHomeUrl, allEntries, bucketFor, pluriel (noyau) ·
//   loadTypes (dex) · ficheEmbarquee, motDico (fiche) · openPreview (grille) · creerSelecteur, ongletsOutils (strategie)
(() => {
  'use strict';

  const GROUPE_METAMORPH = 13;
  const GROUPE_INCONNU = 15;
  const REPRO_LOT = 60;

  // ---- éléments

  const reproNom = document.getElementById('reproNom');
  const reproSug = document.getElementById('reproSug');
  const reproChoisi = document.getElementById('reproChoisi');
  const reproCompte = document.getElementById('reproCompte');
  const reproSexe = document.getElementById('reproSexe');
  const reproFiltre = document.getElementById('reproFiltre');
  const reproPossedes = document.getElementById('reproPossedes');
  const reproListe = document.getElementById('reproListe');
  const reproPlus = document.getElementById('reproPlus');
  const reproGroupes = document.getElementById('reproGroupes');

  // ---- état

  let reproOutil = 'parent';
  let reproParent = null;
  let reproTrouves = [];
  let reproDessines = 0;
  let groupesConstruits = false;

  // ---- calculs

  function ficheDeLEspece(entry) {
    return entry ? ficheEmbarquee({ id: entry.speciesId, speciesId: entry.speciesId }) : null;
  }

  function groupesDe(entry) {
    const fiche = ficheDeLEspece(entry);
    return fiche && Array.isArray(fiche.oeufs) ? fiche.oeufs : [];
  }

  function genreDe(entry) {
    const fiche = ficheDeLEspece(entry);
    return lireGenre(fiche ? fiche.genre : null);
  }

  const estMetamorph = (entry) => groupesDe(entry).includes(GROUPE_METAMORPH);
  const toutMale = (genre) => !genre.asexue && genre.male === 100;
  const touteFemelle = (genre) => !genre.asexue && genre.femelle === 100;

  function genresCompatibles(a, b) {
    if (estMetamorph(a) || estMetamorph(b)) return true;
    const ga = genreDe(a);
    const gb = genreDe(b);
    if (ga.asexue || gb.asexue) return false;
    return !(toutMale(ga) && toutMale(gb)) && !(touteFemelle(ga) && touteFemelle(gb));
  }

  function peutPondreAvec(a, b) {
    const ga = groupesDe(a);
    const gb = groupesDe(b);
    if (!ga.length || !gb.length) return false;
    if (ga.includes(GROUPE_INCONNU) || gb.includes(GROUPE_INCONNU)) return false;
    if (ga.includes(GROUPE_METAMORPH) || gb.includes(GROUPE_METAMORPH)) return true;
    if (!ga.some((g) => gb.includes(g))) return false;
    return genresCompatibles(a, b);
  }

  function nomDuGroupe(id) {
    return motDico('oeufs', id) || 'groupe ' + id;
  }

  function especes() {
    const entrees = typeof allEntries !== 'undefined' && Array.isArray(allEntries) ? allEntries : [];
    return entrees.filter((e) => e.id === e.speciesId);
  }

  const possedes = () => bucketFor('national').caught;

  // A Ditto stays whatever the sex chosen: it takes either part.
  function sexeConvient(candidat, sexe) {
    if (sexe === 'all' || estMetamorph(candidat)) return true;
    const genre = genreDe(candidat);
    if (genre.asexue) return false;
    return sexe === 'male' ? !toutMale(genre) : !touteFemelle(genre);
  }

  function partenaires(parent, { filtre, sexe, seulementLesMiens }) {
    const cherche = filtre.trim().toLowerCase();
    const miens = possedes();
    return especes().filter((e) => e.speciesId !== parent.speciesId && peutPondreAvec(parent, e)
      && (!cherche || nomAffiche(e).toLowerCase().includes(cherche))
      && (!seulementLesMiens || miens.has(e.name))
      && sexeConvient(e, sexe));
  }

  // ---- dessin

  function pucesGroupes(groupes) {
    if (!groupes.length) return [creerElement('span', 'repro-puce vide', 'aucun groupe')];
    return groupes.map((g) => creerElement('span', `repro-puce g${g}`, nomDuGroupe(g)));
  }

  function rendu(entry, alt) {
    const img = document.createElement('img');
    img.loading = 'lazy';
    img.alt = alt;
    img.src = pokeosHomeUrl(entry.id, false);
    return img;
  }

  function ouvrirFiche(entry) {
    if (typeof openPreview === 'function') openPreview(entry, null);
  }

  function dessinerChoisi(parent) {
    const groupes = groupesDe(parent);
    const genre = genreDe(parent);
    const texte = creerElement('div', 'repro-choisi-texte');
    const puces = creerElement('div', 'repro-choisi-puces');
    puces.append(...pucesGroupes(groupes));
    // Ditto is no partner of a species of Undiscovered, nor of another Ditto.
    const avecMetamorph = !groupes.includes(GROUPE_INCONNU) && !groupes.includes(GROUPE_METAMORPH);
    texte.append(creerElement('div', 'repro-choisi-nom', nomAffiche(parent)), puces,
      creerElement('div', 'repro-choisi-genre', !genre.asexue ? 'Taux de genre : ' + genre.texte
        : avecMetamorph ? 'Asexué — ne pond qu\'avec Métamorph' : 'Asexué'));
    reproChoisi.replaceChildren(rendu(parent, ''), texte);
    reproChoisi.hidden = false;
  }

  function carte(parent, entry, miens) {
    const nom = nomAffiche(entry);
    const bouton = creerElement('button', miens.has(entry.name) ? 'repro-carte possede' : 'repro-carte');
    bouton.type = 'button';
    bouton.title = 'Ouvrir la fiche de ' + nom;
    const communs = groupesDe(entry).filter((g) => groupesDe(parent).includes(g));
    let ligne = communs.length ? communs.map(nomDuGroupe).join(' · ') : 'Métamorph : compatible avec tous';
    if (!estMetamorph(entry)) {
      const genre = genreDe(entry);
      ligne += '  ·  ' + (genre.asexue ? 'asexué' : genre.texte);
    }
    const texte = creerElement('div', 'repro-carte-texte');
    texte.append(creerElement('div', 'repro-carte-nom', nom), creerElement('div', 'repro-carte-groupes', ligne));
    bouton.append(rendu(entry, ''), texte);
    bouton.addEventListener('click', () => ouvrirFiche(entry));
    return bouton;
  }

  function message(texte) {
    reproListe.replaceChildren(creerElement('p', 'repro-vide', texte));
    reproCompte.textContent = '';
    reproPlus.hidden = true;
  }

  function dessinerLot() {
    const miens = possedes();
    const lot = reproTrouves.slice(reproDessines, reproDessines + REPRO_LOT);
    reproListe.append(...lot.map((e) => carte(reproParent, e, miens)));
    reproDessines += lot.length;
    const restants = reproTrouves.length - reproDessines;
    reproPlus.hidden = restants <= 0;
    reproPlus.textContent = 'Afficher plus (' + restants + ' restants)';
  }

  function dessinerParent() {
    const parent = reproParent;
    if (!parent) {
      reproChoisi.hidden = true;
      reproChoisi.replaceChildren();
      message('Choisis un Pokémon pour voir qui peut pondre avec lui.');
      return;
    }
    dessinerChoisi(parent);
    const groupes = groupesDe(parent);
    if (!groupes.length) {
      message('Aucun groupe d\'œuf répertorié pour cette forme.');
      return;
    }
    if (groupes.includes(GROUPE_INCONNU)) {
      message(nomAffiche(parent) + ' appartient au groupe Inconnu : il ne se reproduit avec personne. '
        + 'C\'est le cas des légendaires, des fabuleux et des bébés.');
      return;
    }
    reproTrouves = partenaires(parent, {
      filtre: reproFiltre.value, sexe: reproSexe.value, seulementLesMiens: reproPossedes.getAttribute('aria-pressed') === 'true',
    });
    if (!reproTrouves.length) {
      message('Aucun partenaire ne correspond.');
      return;
    }
    const n = reproTrouves.length;
    reproCompte.textContent = `${n} ${pluriel(n, 'partenaire compatible', 'partenaires compatibles')}`;
    reproListe.replaceChildren();
    reproDessines = 0;
    dessinerLot();
  }

  // Each block's members are drawn at its first opening: all fifteen at
  // once would be some 1,600 images.
  function blocGroupe(id, membres) {
    const bloc = creerElement('details', 'repro-groupe');
    const resume = creerElement('summary');
    resume.append(...pucesGroupes([id]),
      creerElement('span', 'repro-groupe-compte', `${membres.length} ${pluriel(membres.length, 'espèce')}`));
    if (id === GROUPE_INCONNU) resume.appendChild(creerElement('span', 'repro-groupe-note', 'ne se reproduit avec personne'));
    if (id === GROUPE_METAMORPH) resume.appendChild(creerElement('span', 'repro-groupe-note', 'compatible avec tous les autres groupes'));
    bloc.appendChild(resume);
    bloc.addEventListener('toggle', () => {
      if (!bloc.open || bloc.querySelector('.repro-membres')) return;
      const liste = creerElement('div', 'repro-membres');
      liste.append(...membres.map((e) => {
        const nom = nomAffiche(e);
        const bouton = creerElement('button');
        bouton.type = 'button';
        bouton.title = nom;
        bouton.appendChild(rendu(e, nom));
        bouton.addEventListener('click', () => ouvrirFiche(e));
        return bouton;
      }));
      bloc.appendChild(liste);
    });
    return bloc;
  }

  function dessinerGroupes() {
    if (groupesConstruits) return;
    const parGroupe = new Map();
    for (const e of especes()) {
      for (const g of groupesDe(e)) {
        if (!parGroupe.has(g)) parGroupe.set(g, []);
        parGroupe.get(g).push(e);
      }
    }
    if (!parGroupe.size) return;
    reproGroupes.replaceChildren(...[...parGroupe.keys()].sort((a, b) => a - b).map((g) => blocGroupe(g, parGroupe.get(g))));
    groupesConstruits = true;
  }

  const montrerOutil = ongletsOutils(document.getElementById('reproOnglets'), 'repro-', (nom) => {
    reproOutil = nom;
    if (nom === 'groupes') dessinerGroupes();
  });

  function dessinerReproduction() {
    if (!reproListe) return;
    if (reproOutil === 'groupes') dessinerGroupes();
    else dessinerParent();
  }

  // ---- gestes

  async function choisirParent(entry) {
    reproParent = entry;
    try {
      await loadTypes();
    } catch {
      // the list does not need them to be drawn
    }
    if (reproParent === entry) dessinerParent();
  }

  function ouvrirCoParent(entry) {
    if (!reproListe || !entry) return;
    reproParent = entry;
    reproNom.value = nomAffiche(entry);
    reproFiltre.value = '';
    montrerOutil('parent');
    dessinerParent();
  }

  // ---- branchement

  if (reproListe) {
    creerSelecteur(reproNom, reproSug, (entry) => {
      sansAttendre(choisirParent(entry), 'Reproduction :');
    });
    reproSexe.addEventListener('change', dessinerParent);
    reproFiltre.addEventListener('input', dessinerParent);
    reproPossedes.addEventListener('click', () => {
      const presse = reproPossedes.getAttribute('aria-pressed') !== 'true';
      reproPossedes.setAttribute('aria-pressed', presse ? 'true' : 'false');
      reproPossedes.classList.toggle('on', presse);
      dessinerParent();
    });
    reproPlus.addEventListener('click', dessinerLot);
  }

  Object.assign(window, { peutPondreAvec, genresCompatibles, dessinerReproduction, ouvrirCoParent });
})();
