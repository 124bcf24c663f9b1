'use strict';
// Photos: the redraw before upload, the slot of a hunt, the cache, the wall and the storage line,
// on the real document with a scripted core and a stand-in canvas.
const test = require('node:test');
const assert = require('node:assert');
const { pageDuCompte, nu } = require('./page-compte');

// The stand-in image reads its size from the file's text ("4000x3000"); anything else fails to
// load. The canvas records its drawing, and `tailles` gives the size of each encoding.
function installerToile(w, tailles) {
  const dessins = [];
  w.Image = class {
    set src(adresse) {
      const texte = w.atob(String(adresse).split(',')[1] ?? '');
      const lu = /^(\d+)x(\d+)$/.exec(texte);
      setTimeout(() => {
        if (!lu) return this.onerror && this.onerror();
        this.naturalWidth = Number(lu[1]);
        this.naturalHeight = Number(lu[2]);
        return this.onload && this.onload();
      }, 0);
    }
  };
  w.HTMLCanvasElement.prototype.getContext = function getContext() {
    return {
      fillStyle: '',
      fillRect(...r) { dessins.push(`fond ${this.fillStyle} ${r.join(',')}`); },
      drawImage(_image, ...r) { dessins.push(`image ${r.join(',')}`); },
    };
  };
  w.HTMLCanvasElement.prototype.toBlob = function toBlob(rappel, type, qualite) {
    const taille = tailles[type];
    dessins.push(`encode ${type}${qualite === undefined ? '' : ` ${qualite}`} ${this.width}x${this.height}`);
    setTimeout(() => rappel(taille === null ? null : new w.Blob([new Uint8Array(taille ?? 4)], { type })), 0);
  };
  return dessins;
}

function page({ commandes = {}, tailles = {}, profil = { id: 3, public: true } } = {}) {
  let dessins;
  const journal = [];
  const enregistrees = Object.fromEntries(Object.entries(commandes).map(([nom, f]) => [nom, (args) => {
    journal.push(nom);
    return f(args);
  }]));
  const p = pageDuCompte({
    scripts: ['js/photos.js'],
    commandes: enregistrees,
    avant(w) {
      dessins = installerToile(w, tailles);
    },
  });
  p.evaluer(`profilCourant = ${JSON.stringify(profil)}; dresseurCourant = { pseudo: 'Sacha' }; sessionOuverte = true;`);
  p.window.queueSave = () => journal.push('sauvegarde');
  const fichier = (texte, type) => new p.window.File([texte], 'capture.png', { type });
  // A file chosen in the hidden picker.
  const choisir = (f) => {
    Object.defineProperty(p.$('photoFichier'), 'files', { value: [f], configurable: true });
    p.$('photoFichier').dispatchEvent(new p.window.Event('change'));
  };
  const dialogue = () => (p.$('confirmOverlay').style.display === 'flex' ? [p.$('confirmTitre').textContent, p.$('confirmCorps').textContent] : []);
  return { ...p, journal, dessins: () => dessins, fichier, choisir, dialogue };
}

test('the redraw keeps the ratio, never enlarges, and keeps PNG only under the cap', async () => {
  const cas = [
    { nom: 'big JPEG', texte: '4000x3000', type: 'image/jpeg', tailles: {}, mime: 'image/jpeg', cote: [1600, 1200] },
    { nom: 'tall', texte: '3000x4000', type: 'image/jpeg', tailles: {}, mime: 'image/jpeg', cote: [1200, 1600] },
    { nom: 'thin line', texte: '1x5000', type: 'image/jpeg', tailles: {}, mime: 'image/jpeg', cote: [1, 1600] },
    { nom: 'small PNG', texte: '800x600', type: 'image/png', tailles: { 'image/png': 1048576 }, mime: 'image/png', cote: [800, 600] },
    { nom: 'heavy PNG', texte: '800x600', type: 'image/png', tailles: { 'image/png': 1048577 }, mime: 'image/jpeg', cote: [800, 600] },
    { nom: 'WebP', texte: '640x480', type: 'image/webp', tailles: {}, mime: 'image/jpeg', cote: [640, 480] },
  ];
  for (const c of cas) {
    const p = page({ tailles: c.tailles });
    const r = nu(await p.window.redessinerPhoto(p.fichier(c.texte, c.type)));
    assert.deepStrictEqual([r.mime, r.largeur, r.hauteur], [c.mime, ...c.cote], c.nom);
    assert.strictEqual(r.octets.length, c.tailles[c.mime] ?? 4, c.nom);
    // White under the image: a transparent PNG that goes to JPEG does not turn black.
    assert.deepStrictEqual(p.dessins().slice(0, 2), [`fond #ffffff 0,0,${c.cote.join(',')}`, `image 0,0,${c.cote.join(',')}`], c.nom);
    assert.ok(p.dessins().at(-1).startsWith(c.mime === 'image/png' ? 'encode image/png ' : 'encode image/jpeg 0.82 '), c.nom);
  }
});

test('an unreadable file, a failed encoding or an image over 5 MiB is refused before any upload', async () => {
  const cas = [
    { nom: 'not an image', texte: 'bonjour', tailles: {}, erreur: 'Ce fichier n’est pas une image.' },
    { nom: 'no encoding', texte: '10x10', tailles: { 'image/jpeg': null }, erreur: 'Réencodage impossible.' },
    { nom: 'too heavy', texte: '10x10', tailles: { 'image/jpeg': 5 * 1048576 + 1 }, erreur: 'Image trop lourde : 5 Mo au plus.' },
  ];
  for (const c of cas) {
    const p = page({ tailles: c.tailles, commandes: { image_envoyer: () => ({ id: 1 }) } });
    const chasse = { pokemon: 'pikachu', compteur: 12 };
    p.window.chasseDuTest = chasse;
    p.evaluer('document.body.append(vignettePhoto(chasseDuTest, () => {}))');
    p.document.querySelector('.chasse-photo').click();
    p.choisir(p.fichier(c.texte, 'image/jpeg'));
    await p.jusqua(() => p.dialogue().length > 0);
    assert.deepStrictEqual(p.dialogue(), ['Photo illisible', c.erreur], c.nom);
    assert.deepStrictEqual(p.journal, [], c.nom);
    assert.strictEqual(chasse.image, undefined, c.nom);
  }
});

test('a new photo replaces the old one at the service before the save; a failed upload keeps it', async () => {
  let reponse = { id: 42 };
  const p = page({
    commandes: {
      image_envoyer: () => (typeof reponse === 'string' ? Promise.reject(reponse) : reponse),
      image_charger: () => Promise.reject('Erreur 404 Not Found'),
      image_supprimer: () => null,
    },
  });
  // The old photo cannot be read: its slot offers to post another.
  const chasse = { pokemon: 'pikachu', compteur: 12, image: 7 };
  let redessins = 0;
  p.window.chasseDuTest = chasse;
  p.window.apresDuTest = () => { redessins += 1; };
  p.evaluer('document.body.append(vignettePhoto(chasseDuTest, apresDuTest, "defi"))');
  const slot = p.document.querySelector('.chasse-photo');
  await p.jusqua(() => slot.classList.contains('vide'));
  p.journal.length = 0;

  slot.click();
  p.choisir(p.fichier('10x10', 'image/jpeg'));
  await p.jusqua(() => redessins > 0);
  assert.deepStrictEqual(p.journal.sort(), ['image_envoyer', 'image_supprimer', 'sauvegarde']);
  assert.deepStrictEqual(nu(p.appels.find((a) => a.nom === 'image_supprimer').args), { id: 7 });
  const envoi = nu(p.appels.find((a) => a.nom === 'image_envoyer').args);
  assert.deepStrictEqual({ ...envoi, octets: envoi.octets.length }, { profil: 3, sujet: 'defi', mime: 'image/jpeg', octets: 4 });
  assert.strictEqual(chasse.image, 42);

  reponse = 'Quota de photos atteint.';
  slot.click();
  p.choisir(p.fichier('10x10', 'image/jpeg'));
  await p.jusqua(() => p.dialogue().length > 0);
  assert.deepStrictEqual(p.dialogue(), ['Envoi impossible', 'Quota de photos atteint.']);
  assert.strictEqual(chasse.image, 42);
  p.$('confirmValider').click();

  p.evaluer('profilCourant = null');
  slot.click();
  p.choisir(p.fichier('10x10', 'image/jpeg'));
  await p.jusqua(() => p.dialogue()[0] === 'Aucune aventure ouverte');
  assert.deepStrictEqual(p.dialogue(), ['Aucune aventure ouverte', 'Ouvre une aventure avant d’attacher une photo.']);
});

test('the viewer removes a photo only once confirmed, and a slot that cannot read turns back to empty', async () => {
  const p = page({
    commandes: {
      image_charger: ({ id }) => (id === 9 ? Promise.reject('Erreur 404 Not Found') : `data:image/png;base64,${id}`),
      image_supprimer: () => Promise.reject('hors ligne'),
    },
  });
  const chasse = { pokemon: 'pikachu', compteur: 1234, image: 5 };
  p.window.chasseDuTest = chasse;
  p.evaluer('document.body.append(vignettePhoto(chasseDuTest, () => {}), vignettePhoto({ pokemon: "x", image: 9 }, () => {}))');
  const [bonne, perdue] = p.document.querySelectorAll('.chasse-photo');
  await p.jusqua(() => perdue.classList.contains('vide'));
  assert.strictEqual(perdue.title, 'Photo indisponible — clique pour en poser une autre');
  assert.ok(perdue.querySelector('svg'));

  bonne.click();
  await p.jusqua(() => p.$('photoImage').getAttribute('src'));
  assert.strictEqual(p.$('photoLegende').textContent, 'pikachu  ·  1\u202f234 rencontres');
  assert.strictEqual(p.$('photoRetirer').hidden, false);
  p.$('photoRetirer').click();
  await p.jusqua(() => p.dialogue()[0] === 'Retirer cette photo ?');
  p.$('confirmAnnuler').click();
  await p.attendre(5);
  assert.strictEqual(chasse.image, 5);

  p.$('photoRetirer').click();
  await p.jusqua(() => p.$('confirmOverlay').style.display === 'flex');
  p.$('confirmValider').click();
  await p.jusqua(() => p.journal.includes('image_supprimer'));
  assert.ok(!('image' in chasse));
  assert.deepStrictEqual(p.journal.filter((n) => n !== 'image_charger'), ['sauvegarde', 'image_supprimer']);

  // A challenge's photo says its day the French way, as a wall's photo does.
  p.window.defiDuTest = { pokemon: 'pikachu', jour: '2026-03-01', image: 6 };
  p.evaluer('document.body.append(vignettePhoto(defiDuTest, () => {}))');
  p.document.querySelectorAll('.chasse-photo')[2].click();
  await p.jusqua(() => p.$('photoLegende').textContent.includes('défi'));
  assert.strictEqual(p.$('photoLegende').textContent, 'pikachu  ·  défi du 1 mars 2026');
});

test('the viewer shows a photo it cannot read, or cannot draw, as the empty state of the slots, never a bare image', async () => {
  const p = page({
    commandes: { image_charger: ({ id }) => (id === 9 ? Promise.reject('Erreur 404 Not Found') : `data:image/png;base64,${id}`) },
  });
  const img = p.$('photoImage');
  const etat = () => {
    const vide = p.document.querySelector('#photoOverlay .photo-vide');
    return [img.hidden, vide ? vide.hidden : null, img.closest('.photo-card').classList.contains('sans-photo')];
  };
  for (const [cas, id, echec] of [['read refused', 9, null], ['unreadable file', 4, 'error']]) {
    p.window.ouvrirPhotoSeule({ id, legende: 'Photo de Sacha' });
    assert.ok('attente' in img.dataset, `${cas}: nothing drawn while it loads`);
    if (echec) {
      await p.jusqua(() => img.getAttribute('src'));
      img.dispatchEvent(new p.window.Event(echec));
    }
    await p.jusqua(() => etat()[0]);
    assert.deepStrictEqual(etat(), [true, false, true], cas);
    assert.strictEqual(p.$('photoLegende').textContent, 'Photo de Sacha', cas);
    assert.strictEqual(p.document.querySelector('#photoOverlay .photo-vide').textContent, 'Photo indisponible.');
  }
  p.window.ouvrirPhotoSeule({ id: 5, legende: 'Photo de Sacha' });
  await p.jusqua(() => img.getAttribute('src'));
  img.dispatchEvent(new p.window.Event('load'));
  assert.deepStrictEqual(etat(), [false, true, false], 'the next photo shows again');
  assert.ok(!('attente' in img.dataset));
});

test('the cache holds 30 photos and drops the oldest inserted, even one read again', async () => {
  const p = page({ commandes: { image_charger: ({ id }) => `data:image/jpeg;base64,${id}` } });
  const lire = (id) => p.window.chargerPhoto(id);
  for (let id = 1; id <= 30; id += 1) await lire(id);
  await lire(1);
  assert.strictEqual(p.journal.length, 30);
  await lire(31);
  await lire(2);
  assert.strictEqual(p.journal.length, 31);
  await lire(1);
  assert.strictEqual(p.journal.length, 32);
});

test('the wall counts its photos, says when there are none, and shows a pseudo as text', async () => {
  const photos = [
    { id: 1, genre: 'chasse', pokemon: 'pikachu', compteur: 4096, quand: '2026-01-02' },
    { id: 2, genre: 'chasse', pokemon: 'evoli', compteur: 0 },
    { id: 3, genre: 'defi', pokemon: 'salameche' },
  ];
  const cas = [
    { pseudo: '<b>Ondine</b>', moi: false, photos, eyebrow: 'Chez <b>Ondine</b>', titre: 'Ses Pokémon', note: '3 photos  ·  2 de chasse', bas: ['4\u202f096 rencontres', 'chasse', 'défi'] },
    { pseudo: 'Ondine', moi: false, photos: [], eyebrow: 'Chez Ondine', grille: 'Aucune photo à montrer.' },
    { pseudo: 'Sacha', moi: true, photos: [], eyebrow: 'Tes photos', titre: 'Tes Pokémon', grille: 'Aucune photo. Attache-en une à une chasse aboutie ou au défi du jour.' },
    { pseudo: 'Ondine', moi: false, echec: 'Dresseur introuvable.', eyebrow: 'Chez Ondine', grille: 'Dresseur introuvable.' },
  ];
  for (const c of cas) {
    const p = page({
      commandes: {
        photos_de: () => (c.echec ? Promise.reject(c.echec) : { photos: c.photos }),
        image_charger: () => 'data:image/jpeg;base64,AA==',
      },
    });
    await p.window.ouvrirMur(c.pseudo, c.moi);
    assert.strictEqual(p.$('murOverlay').style.display, 'flex');
    assert.strictEqual(p.$('murEyebrow').textContent, c.eyebrow);
    if (c.titre) assert.strictEqual(p.$('murTitre').textContent, c.titre);
    if (c.note) assert.strictEqual(p.$('murNote').textContent, c.note);
    if (c.grille) assert.strictEqual(p.$('murGrille').textContent, c.grille);
    if (c.bas) assert.deepStrictEqual([...p.document.querySelectorAll('.mur-bas')].map((e) => e.textContent), c.bas);
    assert.deepStrictEqual(nu(p.appels.filter((a) => a.nom === 'photos_de').map((a) => a.args)), [{ pseudo: c.pseudo }]);
    if (c.photos && c.photos.length > 0) {
      p.document.querySelector('.mur-carte').click();
      await p.jusqua(() => p.$('photoOverlay').style.display === 'flex');
      assert.strictEqual(p.$('photoLegende').textContent, 'pikachu  ·  2 janvier 2026');
      assert.strictEqual(p.$('photoRetirer').hidden, true);
    }
  }
});

test('the storage line of the settings page', async () => {
  const cas = [
    { r: { combien: 5, combienMax: 50, octets: 1572864, octetsMax: 52428800 }, texte: '5 photos sur 50  ·  1,5 Mo sur 50,0 Mo' },
    { r: { combien: 1, combienMax: 50, octets: 0, octetsMax: 1048576 }, texte: '1 photo sur 50  ·  0,0 Mo sur 1,0 Mo' },
    { r: { combien: 0, combienMax: 50, octets: 0, octetsMax: 52428800 }, texte: 'Aucune photo pour l’instant.' },
    { echec: 'API injoignable. Vérifie ta connexion.', texte: '' },
  ];
  for (const c of cas) {
    const p = page({ commandes: { images_place: () => (c.echec ? Promise.reject(c.echec) : c.r) } });
    await p.window.chargerPlacePhotos();
    assert.strictEqual(p.$('photosPlace').textContent, c.texte);
  }
});
