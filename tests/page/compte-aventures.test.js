'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { installerHorloge, laisserFiler } = require('./horloge');

const SCRIPTS = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'icones', 'confirmer', 'serveur', 'formes', 'compte']);
const MOI = { pseudo: 'Sacha', discordId: '4242' };
const nu = (v) => (v === undefined ? v : JSON.parse(JSON.stringify(v)));

function aventure(id, nom, champs = {}) {
  return {
    id, nom, public: false, par_defaut: false, captures: 0, shiny: 0, mode: 'capture', niveau_formes: 2, notes: '',
    cree_le: '2026-03-12T14:32:00', maj_le: null, ...champs,
  };
}

const save = (...slugs) => ({ version: 1, exportedAt: `le-${slugs.join('-')}`, dex: { national: { caught: slugs, shiny: [] } } });

// A signed-in page over a small stateful service: its adventures, their
// saves, and `echecs` to make a command fail with a text.
async function page({ profils = [aventure(1, 'Principale', { par_defaut: true, captures: 3 }), aventure(2, 'Chasse', { public: true })], saves = {}, echecs = {} } = {}) {
  const service = { profils: nu(profils), saves: nu(saves), suivant: 10, echecs };
  const echouer = (nom) => {
    if (service.echecs[nom]) throw service.echecs[nom];
  };
  const commandes = {
    etat: () => ({ connecte: true }),
    moi: () => ({ dresseur: MOI }),
    deconnexion: () => null,
    profils: () => {
      echouer('profils');
      return { profils: nu(service.profils) };
    },
    creer_profil: ({ nom, mode }) => {
      echouer('creer_profil');
      const cree = aventure(service.suivant++, nom, { mode });
      service.profils.push(cree);
      return { profil: nu(cree) };
    },
    modifier_profil: (args) => {
      echouer('modifier_profil');
      const p = service.profils.find((x) => x.id === args.id);
      if (args.parDefaut) for (const x of service.profils) x.par_defaut = x === p;
      if ('public' in args) p.public = args.public;
      if ('nom' in args) p.nom = args.nom.replace(/[^\p{L}\p{Nd} _-]/gu, '');
      if ('notes' in args) p.notes = args.notes;
      return null;
    },
    supprimer_profil: ({ id }) => {
      echouer('supprimer_profil');
      service.profils = service.profils.filter((x) => x.id !== id);
      return null;
    },
    lire_dex: async ({ profil }) => {
      await service.tenue;
      echouer('lire_dex');
      const s = service.saves[profil ?? 1];
      if (!s) throw 'Aucun dex pour cette aventure.';
      return nu(s);
    },
    ecrire_dex: ({ donnees, profil }) => {
      echouer('ecrire_dex');
      service.saves[profil] = nu(donnees);
      return { profilId: profil, captures: donnees.captures.length, shiny: donnees.shiny.length };
    },
  };
  let horloge;
  const p = chargerPage({
    html: 'page',
    scripts: SCRIPTS,
    commandes,
    avant(w) {
      horloge = installerHorloge(w);
      w.console.error = () => {};
    },
  });
  // No extra forms to fetch at these levels.
  p.evaluer('extraFormEntries = []');
  await p.evaluer('ouvrirSession()');
  const $ = (id) => p.document.getElementById(id);
  const sorties = () => p.appels.filter((a) => !['lire_dex', 'profils', 'etat', 'moi', 'dresseurs', 'historique', 'lire_copies_de_cote'].includes(a.nom)).map((a) => ({ nom: a.nom, args: nu(a.args) }));
  const dialogue = () => ($('confirmOverlay').style.display === 'flex' ? $('confirmTitre').textContent : null);
  // Types the word the dialog asks for, then confirms.
  const confirmer = async (mot) => {
    if (mot !== undefined) {
      $('confirmSaisie').value = mot;
      $('confirmSaisie').dispatchEvent(new p.window.Event('input'));
    }
    $('confirmValider').click();
    await laisserFiler();
  };
  const attraper = () => nu(p.evaluer("[...bucketFor('national').caught].sort()"));
  return { ...p, $, service, horloge, sorties, dialogue, confirmer, attraper, lire: (e) => nu(p.evaluer(e)), laisserFiler };
}

const lignes = (t) => [...t.$('profilListe').querySelectorAll('.profil-ligne')];
const boutonDe = (ligne, titre) => [...ligne.querySelectorAll('.profil-action')].find((b) => b.title.startsWith(titre));
const cartes = (t) => [...t.$('profilAventures').querySelectorAll('.av-carte')];
const boutonCarte = (carte, texte) => [...carte.querySelectorAll('.av-actions button')].find((b) => b.textContent.includes(texte));

test('start-up opens the default adventure, else the first, and its save replaces the model', async () => {
  for (const [profils, ouverte] of [
    [[aventure(1, 'Une'), aventure(2, 'Deux', { par_defaut: true })], 2],
    [[aventure(1, 'Une'), aventure(2, 'Deux')], 1],
  ]) {
    const t = await page({ profils, saves: { 1: save('mew'), 2: save('eevee') } });
    t.evaluer("bucketFor('national').caught.add('pikachu')");
    await t.evaluer('demarrerProfils()');
    assert.strictEqual(t.evaluer('profilCourant.id'), ouverte);
    assert.deepStrictEqual(t.attraper(), [ouverte === 2 ? 'eevee' : 'mew']);
    assert.strictEqual(t.$('compteAventure').textContent, `${ouverte === 2 ? 'Deux' : 'Une'} · privée`);
  }
  const vide = await page({ profils: [] });
  await vide.evaluer('demarrerProfils()');
  assert.strictEqual(vide.evaluer('profilCourant'), null);
  assert.ok(vide.$('compteAventure').textContent === '' && vide.$('accueilAventure').hidden);
});

test('the home banner, the account line and the mode pill', async () => {
  const t = await page({ profils: [aventure(1, 'Principale', { par_defaut: true, mode: 'living', captures: 12, shiny: 2, cree_le: new Date().toISOString() })] });
  await t.evaluer('demarrerProfils()');
  const banniere = t.$('accueilAventure');
  assert.strictEqual(banniere.hidden, false);
  assert.strictEqual(banniere.title, "Changer d'aventure");
  assert.strictEqual(banniere.querySelector('.accueil-aventure-nom').textContent, '🎒 Principale');
  assert.strictEqual(banniere.querySelector('.mode-pastille').className, 'mode-pastille mode-living accueil-aventure-mode');
  assert.match(banniere.textContent, /privée/);
  assert.strictEqual(banniere.querySelector('.accueil-aventure-chiffres').textContent, "commencée aujourd'hui  ·  ⬤ 12  ✨ 2");
  banniere.click();
  assert.strictEqual(t.$('profilOverlay').style.display, 'flex');
  const pastille = t.evaluer("pastilleMode('inconnu')");
  assert.strictEqual(pastille.className, 'mode-pastille mode-capture');
  assert.strictEqual(pastille.textContent, '📕 Pokédex');
  assert.strictEqual(pastille.title, "Pokédex — capturer chaque Pokémon — Un Pokémon capturé compte, même si tu l'as fait évoluer ensuite.");
});

test('the adventure window: rows, and the four row actions against the service', async () => {
  const t = await page();
  await t.evaluer('demarrerProfils()');
  t.$('menuAventures').click();
  assert.strictEqual(t.$('profilOverlay').style.display, 'flex');
  const [une, deux] = lignes(t);
  assert.ok(une.classList.contains('courante'));
  assert.strictEqual(une.querySelector('.profil-nom').textContent, 'Principale 📕 Pokédex  — ouverte');
  assert.strictEqual(une.querySelector('.profil-chiffres').textContent, '⬤ 3 · ✨ 0 · ouverte au lancement · privée');
  assert.strictEqual(une.querySelector('.profil-ouvrir').title, 'Aventure déjà ouverte');
  assert.strictEqual(deux.querySelector('.profil-chiffres').textContent, '⬤ 0 · ✨ 0');
  assert.strictEqual(deux.querySelector('.profil-ouvrir').title, 'Ouvrir cette aventure');
  assert.deepStrictEqual([...une.querySelectorAll('.profil-action')].map((b) => [b.textContent, b.title, b.getAttribute('aria-label') === b.title, b.classList.contains('active')]), [
    ['★', "C'est l'aventure ouverte au lancement", true, true],
    ['', 'Privée — cliquer pour la partager', true, false],
    ['', 'Renommer', true, false],
    ['', 'Supprimer cette aventure', true, false],
  ]);
  assert.ok(boutonDe(deux, 'Visible').classList.contains('active'));

  boutonDe(une, "C'est").click();
  await t.laisserFiler();
  assert.deepStrictEqual(t.sorties(), [], 'the star of the default adventure is inert');

  boutonDe(lignes(t)[1], 'Ouvrir celle-ci').click();
  await t.laisserFiler();
  boutonDe(lignes(t)[0], 'Privée').click();
  await t.laisserFiler();
  assert.deepStrictEqual(t.sorties(), [
    { nom: 'modifier_profil', args: { id: 2, parDefaut: true } },
    { nom: 'modifier_profil', args: { id: 1, public: true } },
  ]);
  // The rows and the account line follow the fresh list.
  assert.strictEqual(lignes(t)[1].querySelector('.profil-chiffres').textContent, '⬤ 0 · ✨ 0 · ouverte au lancement');
  assert.strictEqual(t.$('compteAventure').textContent, 'Principale');

  t.service.echecs.modifier_profil = 'Nom déjà pris.';
  boutonDe(lignes(t)[0], 'Visible').click();
  await t.laisserFiler();
  assert.strictEqual(t.$('profilErreur').textContent, 'Nom déjà pris.');

  t.service.echecs.modifier_profil = 'SESSION_INVALIDE';
  boutonDe(lignes(t)[0], 'Visible').click();
  await t.laisserFiler();
  assert.strictEqual(t.$('profilErreur').textContent, '');
  assert.strictEqual(t.$('authErreur').textContent, 'Ta session a expiré. Reconnecte-toi.');
  assert.strictEqual(t.evaluer('profilCourant'), null);
});

test('renaming previews the cleaned name, sends the trimmed text, and sends nothing when cancelled or unchanged', async () => {
  const t = await page();
  await t.evaluer('demarrerProfils()');
  t.evaluer('ouvrirProfilModal()');
  const saisir = (texte) => {
    t.$('confirmSaisie').value = texte;
    t.$('confirmSaisie').dispatchEvent(new t.window.Event('input'));
    return [t.$('confirmSaisieErreur').textContent, t.$('confirmValider').disabled];
  };
  for (const fin of ['annuler', 'meme']) {
    boutonDe(lignes(t)[0], 'Renommer').click();
    await t.laisserFiler();
    assert.strictEqual(t.dialogue(), 'Nouveau nom pour « Principale »');
    if (fin === 'annuler') t.$('confirmAnnuler').click();
    else t.$('confirmValider').click();
    await t.laisserFiler();
  }
  assert.deepStrictEqual(t.sorties(), []);

  boutonDe(lignes(t)[0], 'Renommer').click();
  await t.laisserFiler();
  assert.strictEqual(t.$('confirmSaisie').maxLength, 40);
  assert.deepStrictEqual(saisir('A'), ['Deux caractères au minimum, une fois nettoyé.', true]);
  assert.deepStrictEqual(saisir('!!'), ['Deux caractères au minimum, une fois nettoyé.', true]);
  assert.deepStrictEqual(saisir('  Ma---chasse!!  '), ['Sera enregistré sous « Ma---chasse »', false]);
  assert.deepStrictEqual(saisir('Été 2026'), ['', false]);
  saisir('  Ma---chasse!!  ');
  await t.confirmer();
  assert.deepStrictEqual(t.sorties(), [{ nom: 'modifier_profil', args: { id: 1, nom: 'Ma---chasse!!' } }]);
  assert.strictEqual(t.evaluer('profilCourant.nom'), 'Ma---chasse');
  assert.match(t.$('compteAventure').textContent, /^Ma---chasse/);
});

// The adventures' window opened while the start still reads its adventure stays open once it has;
// an adventure chosen in the window closes it once open.
test("the start's own opening leaves the adventures' window alone, a choice made in it closes it", async () => {
  const t = await page({ saves: { 1: save('mew'), 2: save('eevee') } });
  let lacher;
  t.service.tenue = new Promise((r) => { lacher = r; });
  const depart = t.evaluer('demarrerProfils()');
  await t.laisserFiler();
  t.evaluer('ouvrirProfilModal()');
  assert.strictEqual(t.$('profilOverlay').style.display, 'flex');
  lacher();
  await depart;
  await t.laisserFiler();
  assert.deepStrictEqual([t.evaluer('profilCourant.id'), t.attraper()], [1, ['mew']]);
  assert.strictEqual(t.$('profilOverlay').style.display, 'flex');
  lignes(t)[1].querySelector('.profil-ouvrir').click();
  await t.laisserFiler();
  assert.deepStrictEqual([t.evaluer('profilCourant.id'), t.attraper()], [2, ['eevee']]);
  assert.strictEqual(t.$('profilOverlay').style.display, 'none');
});

test('deleting: refused for the only adventure, confirmed by the name, and the open one gives way to the default', async () => {
  const seule = await page({ profils: [aventure(1, 'Seule', { par_defaut: true })] });
  await seule.evaluer('demarrerProfils()');
  seule.evaluer('ouvrirProfilModal()');
  boutonDe(lignes(seule)[0], 'Supprimer').click();
  await seule.laisserFiler();
  assert.strictEqual(seule.dialogue(), "C'est ta seule aventure");
  assert.strictEqual(seule.$('confirmEyebrow').textContent, "Rien n'a été fait");
  assert.deepStrictEqual(seule.sorties(), []);

  const t = await page({
    profils: [aventure(1, 'Principale', { captures: 3 }), aventure(2, 'Chasse', { par_defaut: true }), aventure(3, 'Vide')],
    saves: { 1: save('mew'), 2: save('eevee') },
  });
  await t.evaluer('readServerProfiles().then((l) => ouvrirProfil(l[0]))');
  assert.deepStrictEqual(t.attraper(), ['mew']);
  t.evaluer('ouvrirProfilModal()');
  boutonDe(lignes(t)[0], 'Supprimer').click();
  await t.laisserFiler();
  assert.strictEqual(t.dialogue(), 'Supprimer « Principale » ?');
  assert.strictEqual(t.$('confirmSaisieLabel').textContent, 'Pour confirmer, écris « Principale »');
  assert.match(t.$('confirmCorps').textContent, /3 capturés.*0 en chromatique.*📕 Pokédex.*Son Pokédex, tous jeux confondus.*Son journal de captures.*Ses chasses chromatiques en cours.*Rien de tout cela ne peut être récupéré, ni par toi ni par nous\./s);
  assert.strictEqual(t.$('confirmValider').disabled, true);
  await t.confirmer('  principale ');
  assert.deepStrictEqual(t.sorties(), [{ nom: 'supprimer_profil', args: { id: 1 } }]);
  assert.strictEqual(t.evaluer('profilCourant.id'), 2);
  assert.deepStrictEqual(t.attraper(), ['eevee']);
  assert.strictEqual(t.$('profilOverlay').style.display, 'none');

  // An empty adventure says there is nothing to lose.
  t.evaluer('ouvrirProfilModal()');
  boutonDe(lignes(t)[1], 'Supprimer').click();
  await t.laisserFiler();
  assert.match(t.$('confirmCorps').textContent, /Cette aventure est vide : il n'y a rien à perdre, mais la suppression reste définitive\./);
});

test('a failed read of the next adventure after deleting the open one keeps the model and writes nothing until a read succeeds', async () => {
  const t = await page({
    profils: [aventure(1, 'Principale', { captures: 1 }), aventure(2, 'Chasse', { par_defaut: true })],
    saves: { 1: save('mew'), 2: save('eevee') },
  });
  await t.evaluer('readServerProfiles().then((l) => ouvrirProfil(l[0]))');
  t.evaluer('ouvrirProfilModal()');
  boutonDe(lignes(t)[0], 'Supprimer').click();
  await t.laisserFiler();
  t.service.echecs.lire_dex = 'API injoignable. Vérifie ta connexion.';
  await t.confirmer('Principale');
  await t.laisserFiler();
  assert.deepStrictEqual(t.attraper(), ['mew'], 'what is shown stays');
  assert.strictEqual(t.dialogue(), 'Aventure non chargée');
  assert.notStrictEqual(t.lire('profilCourant && profilCourant.id'), 1, 'nothing stays open under the deleted id');
  // A tick meanwhile reaches neither adventure's online save.
  t.evaluer("bucketFor('national').caught.add('pikachu'); queueSave()");
  await t.horloge.avancer(1000);
  assert.deepStrictEqual(t.sorties().filter((s) => s.nom === 'ecrire_dex'), []);
  assert.deepStrictEqual(t.service.saves[2], save('eevee'));
});

test('creating: the window checks the name, opens the new adventure empty and reopens; the page lets the service judge', async () => {
  const t = await page({ saves: { 1: save('mew') } });
  await t.evaluer('demarrerProfils()');
  t.evaluer('ouvrirProfilModal()');
  t.$('profilNouveauNom').value = 'A';
  t.$('profilCreer').click();
  await t.laisserFiler();
  assert.strictEqual(t.$('profilErreur').textContent, 'Deux caractères au minimum, une fois nettoyé.');
  assert.strictEqual(t.document.activeElement, t.$('profilNouveauNom'));
  assert.deepStrictEqual(t.sorties(), []);

  t.$('profilNouveauNom').value = '  Chasse shiny ';
  t.$('profilNouveauMode').value = 'vu';
  t.$('profilNouveauNom').dispatchEvent(new t.window.KeyboardEvent('keydown', { key: 'Enter' }));
  await t.laisserFiler();
  assert.deepStrictEqual(t.sorties(), [{ nom: 'creer_profil', args: { nom: 'Chasse shiny', mode: 'vu' } }]);
  assert.strictEqual(t.evaluer('profilCourant.nom'), 'Chasse shiny');
  assert.deepStrictEqual(t.attraper(), [], 'a new adventure starts empty');
  assert.strictEqual(t.$('profilOverlay').style.display, 'flex');
  assert.strictEqual(t.$('profilNouveauNom').value, '');
  assert.strictEqual(lignes(t).length, 3);

  t.$('profilPageNom').value = '   ';
  t.$('profilPageCreer').click();
  assert.strictEqual(t.$('profilPageErreur').textContent, 'Donne un nom à ton aventure.');
  t.service.echecs.creer_profil = 'Nom trop court.';
  t.$('profilPageNom').value = 'A';
  t.$('profilPageCreer').click();
  await t.laisserFiler();
  assert.deepStrictEqual(t.sorties().at(-1), { nom: 'creer_profil', args: { nom: 'A', mode: 'capture' } });
  assert.strictEqual(t.$('profilPageErreur').textContent, 'Nom trop court.');
});

test('without a session, creating opens the sign-in window with its reason', async () => {
  const t = await page();
  await t.evaluer('perdreSession()');
  t.$('profilNouveauNom').value = 'Chasse';
  t.$('profilCreer').click();
  assert.strictEqual(t.$('authErreur').textContent, 'Connecte-toi pour créer une aventure.');
  assert.ok(!t.sorties().some((s) => s.nom === 'creer_profil'));
});

test('the Profile page: cards with their labels, dates and buttons', async () => {
  const t = await page({
    profils: [
      aventure(1, 'Principale', { par_defaut: true, public: true, captures: 5, shiny: 1, maj_le: new Date().toISOString() }),
      aventure(2, 'Chasse', { mode: 'vu', notes: 'Nuzlocke' }),
    ],
  });
  await t.evaluer('demarrerProfils()');
  await t.evaluer('chargerProfil()');
  const [une, deux] = cartes(t);
  assert.ok(une.classList.contains('courante'));
  assert.deepStrictEqual([...une.querySelectorAll('.av-etiquette')].map((e) => e.textContent), ['★ au lancement', '👁 publique', 'ouverte']);
  assert.deepStrictEqual([...deux.querySelectorAll('.av-etiquette')].map((e) => e.textContent), ['🔒 privée']);
  assert.strictEqual(une.querySelector('.av-chiffres').textContent, '5 ⬤  1 ✨');
  assert.strictEqual(une.querySelector('.av-dates').textContent, "Commencée le 12 mars 2026 à 14:32  ·  dernière capture aujourd'hui");
  assert.strictEqual(deux.querySelector('.av-dates').textContent, 'Commencée le 12 mars 2026 à 14:32');
  assert.deepStrictEqual([...une.querySelectorAll('.av-actions button')].map((b) => b.textContent), ['Rendre privée', 'Renommer', '♻️ Réinitialiser', '🗑 Supprimer']);
  assert.deepStrictEqual([...deux.querySelectorAll('.av-actions button')].map((b) => [b.textContent, b.title]), [
    ['Ouvrir', 'Travailler sur cette aventure'],
    ['★ Par défaut', 'Ouvrir celle-ci au lancement'],
    ['Rendre publique', 'Elle apparaîtra au classement et sera consultable'],
    ['Renommer', 'Changer le nom de cette aventure'],
    ['♻️ Réinitialiser', 'Vider son Pokédex, sans toucher aux autres aventures'],
    ['🗑 Supprimer', 'Effacer cette aventure et son Pokédex'],
  ]);
  assert.ok(boutonCarte(une, 'Supprimer').classList.contains('danger'));
  // Read again under the focus: the same button of the card drawn anew keeps it.
  boutonCarte(deux, 'Renommer').focus();
  await t.evaluer('chargerProfil()');
  assert.strictEqual(t.document.activeElement, boutonCarte(cartes(t)[1], 'Renommer'));

  // The panel follows a change of visibility made from a card.
  boutonCarte(une, 'Rendre privée').click();
  await t.laisserFiler();
  assert.deepStrictEqual(t.sorties(), [{ nom: 'modifier_profil', args: { id: 1, public: false } }]);
  assert.strictEqual(t.$('compteAventure').textContent, 'Principale · privée');
  assert.strictEqual(cartes(t)[0].querySelector('.av-etiquette.privee').textContent, '🔒 privée');

  boutonCarte(cartes(t)[1], 'Ouvrir').click();
  await t.laisserFiler();
  assert.strictEqual(t.evaluer('profilCourant.id'), 2);
  assert.ok(cartes(t)[1].classList.contains('courante'));

  const aucun = await page({ profils: [] });
  await aucun.evaluer('chargerProfil()');
  assert.strictEqual(aucun.$('profilAventures').textContent, 'Aucune aventure.');
});

test('the notebook is saved on leaving the field, only when it changed', async () => {
  const t = await page({ profils: [aventure(1, 'Principale', { par_defaut: true, notes: 'Nuzlocke' }), aventure(2, 'Chasse')] });
  await t.evaluer('demarrerProfils()');
  await t.evaluer('chargerProfil()');
  const bloc = () => cartes(t)[0].querySelector('.av-carnet');
  const champ = bloc().querySelector('textarea');
  assert.strictEqual(bloc().open, true);
  assert.strictEqual(bloc().querySelector('summary').textContent, '📓 Carnet de bord');
  assert.strictEqual(cartes(t)[1].querySelector('.av-carnet').open, false);
  assert.strictEqual(cartes(t)[1].querySelector('summary').textContent, '📓 Ouvrir un carnet');
  assert.strictEqual(champ.getAttribute('aria-label'), 'Carnet de bord de Principale');
  assert.strictEqual(champ.maxLength, 8000);

  champ.dispatchEvent(new t.window.FocusEvent('blur'));
  await t.laisserFiler();
  assert.deepStrictEqual(t.sorties(), []);

  champ.value = '   ';
  champ.dispatchEvent(new t.window.FocusEvent('blur'));
  assert.strictEqual(bloc().querySelector('.av-carnet-etat').textContent, 'Enregistrement…');
  await t.laisserFiler();
  assert.deepStrictEqual(t.sorties(), [{ nom: 'modifier_profil', args: { id: 1, notes: '   ' } }]);
  assert.strictEqual(bloc().querySelector('.av-carnet-etat').textContent, 'Carnet vidé.');
  assert.strictEqual(bloc().querySelector('summary').textContent, '📓 Ouvrir un carnet');

  t.service.echecs.modifier_profil = 'Erreur 500 Internal Server Error';
  champ.value = 'Règle : un par route';
  champ.dispatchEvent(new t.window.FocusEvent('blur'));
  await t.laisserFiler();
  assert.strictEqual(bloc().querySelector('.av-carnet-etat').textContent, 'Erreur 500 Internal Server Error');
  delete t.service.echecs.modifier_profil;
  champ.dispatchEvent(new t.window.FocusEvent('blur'));
  await t.laisserFiler();
  assert.strictEqual(bloc().querySelector('.av-carnet-etat').textContent, 'Enregistré.');
  assert.strictEqual(bloc().querySelector('summary').textContent, '📓 Carnet de bord');
});

test('resetting a card that is not open opens it first, then empties and saves it, hunts included', async () => {
  const t = await page({ saves: { 1: save('mew'), 2: { ...save('eevee', 'vaporeon'), chasses: [{ id: 'c1' }] } } });
  t.evaluer('let chasses = []; let chassesFinies = [];');
  await t.evaluer('demarrerProfils()');
  await t.evaluer('chargerProfil()');
  boutonCarte(cartes(t)[1], 'Réinitialiser').click();
  await t.laisserFiler();
  assert.strictEqual(t.dialogue(), 'Vider le Pokédex de « Chasse » ?');
  // Its listed count is 0: nothing to retype.
  assert.strictEqual(t.$('confirmSaisieBloc').hidden, true);
  assert.match(t.$('confirmCorps').textContent, /Ce Pokédex est déjà vide : l'opération ne changera rien\./);
  await t.confirmer();
  await t.laisserFiler();
  assert.strictEqual(t.evaluer('profilCourant.id'), 2);
  assert.deepStrictEqual(t.attraper(), []);
  assert.strictEqual(t.evaluer('chasses.length'), 0);
  const ecrit = t.sorties().filter((s) => s.nom === 'ecrire_dex');
  assert.strictEqual(ecrit.length, 1);
  assert.strictEqual(ecrit[0].args.profil, 2);
  assert.deepStrictEqual([ecrit[0].args.donnees.captures, ecrit[0].args.donnees.chasses], [[], []]);
  assert.deepStrictEqual(t.service.saves[1], save('mew'), 'the other adventure is not touched');
});

test('reset from the panel: none open says so; the open one needs its name when it holds catches', async () => {
  const t = await page({ saves: { 1: save('mew') } });
  t.$('menuReset').click();
  await t.laisserFiler();
  assert.strictEqual(t.dialogue(), 'Aucune aventure ouverte');
  assert.match(t.$('confirmCorps').textContent, /Ouvre-en une depuis « Mes aventures » avant de la réinitialiser\./);
  t.$('confirmValider').click();

  await t.evaluer('demarrerProfils()');
  t.$('menuReset').click();
  await t.laisserFiler();
  assert.strictEqual(t.$('confirmSaisieLabel').textContent, 'Pour confirmer, écris « Principale »');
  await t.confirmer('Principale');
  assert.deepStrictEqual(t.attraper(), []);
  assert.deepStrictEqual(t.service.saves[1].captures, []);
});

test('a reset waits for the online save: while it cannot be read nothing is emptied, and once read the empty dex is what stays', async () => {
  const t = await page({ saves: { 1: save('mew') } });
  await t.evaluer('demarrerProfils()');
  const horsLigne = 'API injoignable. Vérifie ta connexion.';
  Object.assign(t.service.echecs, { ecrire_dex: horsLigne, lire_dex: horsLigne });
  t.evaluer("bucketFor('national').caught.add('pikachu')");
  await t.evaluer('writeServerSave()');
  t.$('menuReset').click();
  await t.laisserFiler();
  await t.confirmer('Principale');
  assert.strictEqual(t.dialogue(), 'Réinitialisation impossible');
  assert.deepStrictEqual(t.attraper(), ['mew', 'pikachu'], 'what is shown stays');
  t.$('confirmValider').click();

  t.service.echecs = {};
  t.$('menuReset').click();
  await t.laisserFiler();
  await t.confirmer('Principale');
  assert.deepStrictEqual(t.attraper(), []);
  await t.horloge.avancer(60000);
  assert.deepStrictEqual(t.attraper(), [], 'no later read brings the old dex back');
  assert.deepStrictEqual(t.service.saves[1].captures, []);
});

test('the forms level is stored on the open adventure only when it changes', async () => {
  const t = await page();
  await t.evaluer('enregistrerNiveauProfil(4)');
  await t.evaluer('demarrerProfils()');
  await t.evaluer('enregistrerNiveauProfil(2)');
  assert.deepStrictEqual(t.sorties(), []);
  await t.evaluer('enregistrerNiveauProfil(1)');
  assert.deepStrictEqual(t.sorties(), [{ nom: 'modifier_profil', args: { id: 1, niveauFormes: 1 } }]);
  assert.strictEqual(t.evaluer('profilCourant.niveau_formes'), 1);
});
