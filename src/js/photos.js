// Photos: images prepared before upload, the photo slot of a hunt or a challenge, the cache and
// the lazy loading, the viewers, a trainer's wall and the storage figures.
// Offre : redessinerPhoto, deposerImage, vignettePhoto, chargerPhoto, chargerQuandVisible, ouvrirPhotoSeule,
//   ouvrirMur, chargerPlacePhotos, dimensionsRedessinees, PHOTO_TAILLE_MAX
// Utilise : the element registry, creerElement, enChiffres, fenetreModale, pluriel, messageErreur, sessionRefusee, pendantAttente (noyau) · iconeHtml (icones) ·
//   demanderConfirmation, prevenirErreur (confirmer) · queueSave (serveur) · nomDeChasse,
//   dessinerTableauChasse (chasse) · invoke, perdreSession, profilCourant,
//   nomJournal, jourLisible (compte)

(() => {
  'use strict';
  // état
  const PHOTO_COTE_MAX = 1600;
  const PHOTO_PNG_MAX = 1048576;
  const PHOTO_QUALITE = 0.82;
  const PHOTOS_EN_CACHE_MAX = 30;
  // What the core accepts: a larger image is refused before it crosses the command channel.
  const PHOTO_TAILLE_MAX = 5 * 1048576;
  const MARGE_VISIBLE = 300;
  const photosEnCache = new Map();
  let photoPourSujet = null;
  let photoApres = null;
  let photoGenre = 'chasse';
  let photoOuverte = null;
  let photoOuverteApres = null;
  // Each opening of the viewer or the wall; a late answer for an older one draws nothing.
  let vueNumero = 0;
  let murNumero = 0;
  let guetteurPhotos = null;
  // Weak: a frame redrawn away before it was ever seen must not stay alive for it.
  const enAttenteDeVue = new WeakMap();
  let fenetrePhoto = null;
  let fenetreMur = null;

  // calculs
  const aUnePhoto = (c) => Boolean(c) && Number.isInteger(c.image);

  // The aspect ratio is kept and a small image is never enlarged.
  function dimensionsRedessinees(largeur, hauteur) {
    const facteur = Math.min(1, PHOTO_COTE_MAX / Math.max(largeur, hauteur));
    return { largeur: Math.max(1, Math.round(largeur * facteur)), hauteur: Math.max(1, Math.round(hauteur * facteur)) };
  }

  const megaOctets = (x) => (Number(x) / 1048576).toFixed(1).replace('.', ',');
  const nomEspece = (slug) => (typeof nomJournal === 'function' ? nomJournal(slug) : String(slug ?? ''));
  const jourDit = (iso) => (typeof jourLisible === 'function' ? jourLisible(iso) : String(iso));

  function legendeDe(c) {
    let texte = typeof nomDeChasse === 'function' ? nomDeChasse(c) : nomEspece(c.pokemon);
    const compte = Number(c.compteur);
    if (compte > 0) texte += `  ·  ${enChiffres(compte)} rencontres`;
    if (c.jour) texte += `  ·  défi du ${jourDit(c.jour)}`;
    return texte;
  }

  // préparation
  function lireFichier(fichier, maniere) {
    return new Promise((resolve, reject) => {
      const lecteur = new FileReader();
      lecteur.onload = () => resolve(lecteur.result);
      lecteur.onerror = () => reject(new Error('Fichier illisible.'));
      try {
        lecteur[maniere](fichier);
      } catch {
        reject(new Error('Fichier illisible.'));
      }
    });
  }

  function chargerImage(adresse) {
    return new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = () => reject(new Error('Ce fichier n’est pas une image.'));
      image.src = adresse;
    });
  }

  function encoder(toile, type, qualite) {
    return new Promise((resolve) => {
      try {
        toile.toBlob((blob) => resolve(blob || null), type, qualite);
      } catch {
        resolve(null);
      }
    });
  }

  // Redrawn through a canvas: scaled, and stripped of every metadata block (a phone's position).
  async function redessinerPhoto(fichier) {
    const adresse = await lireFichier(fichier, 'readAsDataURL');
    const image = await chargerImage(adresse);
    const { largeur, hauteur } = dimensionsRedessinees(image.naturalWidth || image.width, image.naturalHeight || image.height);
    const toile = document.createElement('canvas');
    toile.width = largeur;
    toile.height = hauteur;
    const dessin = toile.getContext('2d');
    if (!dessin) throw new Error('Réencodage impossible.');
    // A transparent PNG would turn black in JPEG.
    dessin.fillStyle = '#ffffff';
    dessin.fillRect(0, 0, largeur, hauteur);
    dessin.drawImage(image, 0, 0, largeur, hauteur);
    let blob = null;
    if (fichier.type === 'image/png') {
      blob = await encoder(toile, 'image/png');
      if (blob && blob.size > PHOTO_PNG_MAX) blob = null;
    }
    if (!blob) blob = await encoder(toile, 'image/jpeg', PHOTO_QUALITE);
    if (!blob) throw new Error('Réencodage impossible.');
    if (blob.size > PHOTO_TAILLE_MAX) throw new Error('Image trop lourde : 5 Mo au plus.');
    const octets = Array.from(new Uint8Array(await lireFichier(blob, 'readAsArrayBuffer')));
    return { octets, mime: blob.type || 'image/jpeg', largeur, hauteur };
  }

  // The new photo's id at the service.
  async function envoyerImage(image, genre) {
    const reponse = await pendantAttente('Envoi de la photo…', invoke('image_envoyer', {
      profil: profilCourant.id, sujet: genre || 'chasse', mime: image.mime, octets: image.octets,
    }));
    if (!reponse || !Number.isInteger(reponse.id)) throw new Error('Réponse illisible du service.');
    return reponse.id;
  }

  async function deposerImage(fichier, genre) {
    if (!fichier) return null;
    if (!profilCourant) throw new Error('Ouvre une aventure avant d’envoyer une image.');
    return envoyerImage(await redessinerPhoto(fichier), genre);
  }

  // cache et chargement
  async function chargerPhoto(id) {
    if (photosEnCache.has(id)) return photosEnCache.get(id);
    const adresse = await invoke('image_charger', { id });
    // Reads do not refresh an entry's place: the oldest inserted goes first.
    if (!photosEnCache.has(id) && photosEnCache.size >= PHOTOS_EN_CACHE_MAX) {
      photosEnCache.delete(photosEnCache.keys().next().value);
    }
    photosEnCache.set(id, adresse);
    return adresse;
  }

  // Cache and service: the quota shrinks at once; a failed delete is swept by the service.
  function oublierPhoto(id) {
    photosEnCache.delete(id);
    if (typeof invoke !== 'function') return;
    invoke('image_supprimer', { id }).catch(() => {});
  }

  function lancerSiEnAttente(el) {
    const charger = enAttenteDeVue.get(el);
    if (!charger) return;
    enAttenteDeVue.delete(el);
    if (guetteurPhotos) guetteurPhotos.unobserve(el);
    charger();
  }

  function guetteur() {
    if (!guetteurPhotos) {
      guetteurPhotos = new IntersectionObserver((entrees) => {
        for (const e of entrees) if (e.isIntersecting) lancerSiEnAttente(e.target);
      }, { rootMargin: `${MARGE_VISIBLE}px` });
    }
    return guetteurPhotos;
  }

  function presDeLEcran(el) {
    const r = el.getBoundingClientRect();
    return r.bottom > -MARGE_VISIBLE && r.top < window.innerHeight + MARGE_VISIBLE
      && r.right > -MARGE_VISIBLE && r.left < window.innerWidth + MARGE_VISIBLE;
  }

  // A web view that composes nothing (a minimised window) never reports: the rectangle is
  // checked once, a little later, as a second path.
  function chargerQuandVisible(el, charger) {
    let fait = false;
    const une = () => {
      if (fait) return;
      fait = true;
      charger();
    };
    if (typeof IntersectionObserver !== 'function') {
      une();
      return;
    }
    enAttenteDeVue.set(el, une);
    guetteur().observe(el);
    window.setTimeout(() => {
      if (fait || !enAttenteDeVue.has(el) || !document.contains(el)) return;
      if (presDeLEcran(el)) lancerSiEnAttente(el);
    }, 250);
  }

  // The image of a slot or a card; `echec` tells why it could not be read.
  function remplirImage(conteneur, id, echec) {
    chargerQuandVisible(conteneur, async () => {
      try {
        const adresse = await chargerPhoto(id);
        const img = creerElement('img');
        img.alt = '';
        img.src = adresse;
        conteneur.classList.remove('vide');
        conteneur.replaceChildren(img);
      } catch (e) {
        if (typeof sessionRefusee === 'function' && sessionRefusee(e)) {
          sansAttendre(perdreSession());
          return;
        }
        echec(e);
      }
    });
  }

  // gestes
  function demanderPhoto(c, apres, genre) {
    photoPourSujet = c;
    photoApres = apres;
    photoGenre = genre || 'chasse';
    if (!photoFichier) return;
    photoFichier.value = '';
    photoFichier.click();
  }

  function redessiner(apres) {
    if (typeof apres === 'function') apres();
    else if (typeof dessinerTableauChasse === 'function') dessinerTableauChasse();
  }

  async function envoyerPhoto(fichier) {
    const c = photoPourSujet;
    const apres = photoApres;
    const genre = photoGenre;
    photoPourSujet = null;
    if (!c || !fichier) return;
    if (!profilCourant) {
      prevenirErreur('Aucune aventure ouverte', 'Ouvre une aventure avant d’attacher une photo.');
      return;
    }
    let image;
    try {
      image = await redessinerPhoto(fichier);
    } catch (e) {
      prevenirErreur('Photo illisible', messageErreur(e));
      return;
    }
    let id;
    try {
      id = await envoyerImage(image, genre);
    } catch (e) {
      if (sessionRefusee(e)) sansAttendre(perdreSession());
      else prevenirErreur('Envoi impossible', messageErreur(e));
      return;
    }
    if (aUnePhoto(c)) oublierPhoto(c.image);
    c.image = id;
    if (typeof queueSave === 'function') queueSave();
    redessiner(apres);
  }

  async function retirerPhoto() {
    const c = photoOuverte;
    const apres = photoOuverteApres;
    if (!aUnePhoto(c)) return;
    const oui = await demanderConfirmation({
      eyebrow: 'Photo',
      titre: 'Retirer cette photo ?',
      note: 'Elle est effacée du serveur, et ceux qui la voyaient ne la verront plus. Ce à quoi elle était attachée, lui, reste.',
      libelleAction: 'Retirer',
      danger: true,
    });
    if (!oui) return;
    const id = c.image;
    delete c.image;
    if (typeof queueSave === 'function') queueSave();
    fermerPhoto();
    redessiner(apres);
    oublierPhoto(id);
  }

  // dessin
  function slotVide(bouton, titre) {
    bouton.classList.add('vide');
    bouton.title = titre;
    bouton.innerHTML = iconeHtml('appareil', 17);
  }

  function vignettePhoto(c, apres, genre) {
    const bouton = creerElement('button', 'chasse-photo');
    bouton.type = 'button';
    if (!aUnePhoto(c)) {
      slotVide(bouton, 'Ajouter la photo de la rencontre');
    } else {
      bouton.title = 'Voir la photo en grand';
      remplirImage(bouton, c.image, () => slotVide(bouton, 'Photo indisponible — clique pour en poser une autre'));
    }
    bouton.addEventListener('click', () => {
      if (bouton.classList.contains('vide')) demanderPhoto(c, apres, genre);
      else ouvrirPhoto(c, apres);
    });
    return bouton;
  }

  // The viewer's picture, unseen until drawn; one that cannot be shown gives way to the
  // empty state of the photo slots, in the theme's colours.
  let photoVide = null;
  function etatDeLaVisionneuse(vide) {
    if (!photoVide) {
      photoVide = creerElement('div', 'photo-vide');
      photoVide.innerHTML = iconeHtml('appareil', 28);
      photoVide.append(creerElement('span', '', 'Photo indisponible.'));
      photoImage.after(photoVide);
      photoImage.addEventListener('load', () => delete photoImage.dataset.attente);
      photoImage.addEventListener('error', () => {
        if (photoImage.getAttribute('src')) etatDeLaVisionneuse(true);
      });
    }
    photoVide.hidden = !vide;
    photoImage.hidden = vide;
    photoImage.closest('.photo-card')?.classList.toggle('sans-photo', vide);
    photoImage.dataset.attente = '';
    photoImage.removeAttribute('src');
  }

  async function montrerDansLaVisionneuse(id, legende) {
    if (!photoImage || !photoLegende) return;
    vueNumero += 1;
    const numero = vueNumero;
    const ecrire = () => numero === vueNumero;
    etatDeLaVisionneuse(false);
    photoLegende.textContent = legende;
    fenetrePhoto.ouvrir();
    try {
      const adresse = await chargerPhoto(id);
      if (ecrire()) photoImage.src = adresse;
    } catch (e) {
      if (sessionRefusee(e)) sansAttendre(perdreSession());
      else if (ecrire()) etatDeLaVisionneuse(true);
    }
  }

  function ouvrirPhoto(c, apres) {
    if (!aUnePhoto(c)) return;
    photoOuverte = c;
    photoOuverteApres = apres;
    if (photoRetirer) photoRetirer.hidden = false;
    sansAttendre(montrerDansLaVisionneuse(c.image, legendeDe(c)));
  }

  function ouvrirPhotoSeule(p) {
    if (!p || !Number.isInteger(p.id)) return;
    photoOuverte = null;
    photoOuverteApres = null;
    if (photoRetirer) photoRetirer.hidden = true;
    let legende = p.legende;
    if (!legende) legende = `${nomEspece(p.pokemon)}${p.quand ? `  ·  ${jourDit(p.quand)}` : ''}`;
    sansAttendre(montrerDansLaVisionneuse(p.id, legende));
  }

  function fermerPhoto() {
    photoOuverte = null;
    photoOuverteApres = null;
    vueNumero += 1;
    if (fenetrePhoto) fenetrePhoto.fermer();
  }

  function carteDuMur(p) {
    const carte = creerElement('button', 'mur-carte');
    carte.type = 'button';
    carte.title = 'Voir en grand';
    const cadre = creerElement('span', 'chasse-photo vide');
    cadre.innerHTML = iconeHtml('appareil', 17);
    if (Number.isInteger(p.id)) remplirImage(cadre, p.id, () => {});
    const chasse = p.genre === 'chasse';
    const compte = Number(p.compteur);
    const bas = chasse ? (compte > 0 ? `${enChiffres(compte)} rencontres` : 'chasse') : 'défi';
    carte.append(cadre, creerElement('span', 'mur-nom', nomEspece(p.pokemon)), creerElement('span', 'mur-bas', bas));
    carte.addEventListener('click', () => ouvrirPhotoSeule({ id: p.id, pokemon: p.pokemon, quand: p.quand }));
    return carte;
  }

  async function ouvrirMur(pseudo, cestMoi) {
    if (!murOverlay || !murGrille) return;
    murEyebrow.textContent = cestMoi ? 'Tes photos' : `Chez ${pseudo}`;
    murTitre.textContent = cestMoi ? 'Tes Pokémon' : 'Ses Pokémon';
    murNote.textContent = '';
    murGrille.replaceChildren(creerElement('p', 'state-msg', 'Chargement…'));
    fenetreMur.ouvrir();
    murNumero += 1;
    const numero = murNumero;
    let reponse;
    try {
      reponse = await invoke('photos_de', { pseudo });
    } catch (e) {
      if (sessionRefusee(e)) {
        sansAttendre(perdreSession());
        return;
      }
      if (numero === murNumero) murGrille.replaceChildren(creerElement('p', 'state-msg', messageErreur(e)));
      return;
    }
    if (numero !== murNumero) return;
    const photos = (reponse && Array.isArray(reponse.photos) ? reponse.photos : []).filter((p) => p && typeof p === 'object');
    if (photos.length === 0) {
      murGrille.replaceChildren(creerElement('p', 'state-msg', cestMoi
        ? 'Aucune photo. Attache-en une à une chasse aboutie ou au défi du jour.'
        : 'Aucune photo à montrer.'));
      return;
    }
    const deChasse = photos.filter((p) => p.genre === 'chasse').length;
    murNote.textContent = `${enChiffres(photos.length)} ${pluriel(photos.length, 'photo')}` + (deChasse > 0 ? `  ·  ${enChiffres(deChasse)} de chasse` : '');
    murGrille.replaceChildren(...photos.map(carteDuMur));
  }

  async function chargerPlacePhotos() {
    if (!photosPlace || typeof invoke !== 'function') return;
    try {
      const r = await invoke('images_place');
      const n = Number(r && r.combien) || 0;
      photosPlace.textContent = n > 0
        ? `${enChiffres(n)} ${pluriel(n, 'photo')} sur ${enChiffres(r.combienMax)}  ·  ${megaOctets(r.octets)} Mo sur ${megaOctets(r.octetsMax)} Mo`
        : 'Aucune photo pour l’instant.';
    } catch {
      photosPlace.textContent = '';
    }
  }

  // branchement
  fenetrePhoto = fenetreModale(photoOverlay, { boutonFermer: photoFermer, fermerPar: fermerPhoto });
  fenetreMur = fenetreModale(murOverlay, { boutonFermer: murFermer });
  if (photoRetirer) photoRetirer.addEventListener('click', () => sansAttendre(retirerPhoto()));
  if (photoFichier) {
    photoFichier.addEventListener('change', () => {
      const fichier = photoFichier.files && photoFichier.files[0];
      if (fichier) sansAttendre(envoyerPhoto(fichier));
    });
  }

  Object.assign(window, {
    redessinerPhoto, deposerImage, vignettePhoto, chargerPhoto, chargerQuandVisible, ouvrirPhotoSeule, ouvrirMur,
    chargerPlacePhotos, dimensionsRedessinees, PHOTO_TAILLE_MAX,
  });
})();
