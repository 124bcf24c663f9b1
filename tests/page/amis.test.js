'use strict';
// The background poll, the friends' news bubbles and the friends page, with a scripted core.
const test = require('node:test');
const assert = require('node:assert');
const { pageCompte, entree, differe, nu } = require('./page-compte');
const { installerHorloge } = require('./horloge');

const MOI = { pseudo: 'Sacha', discordId: '1', avatar: null };
const ENTREES = [entree(25, { name: 'pikachu', display: 'Pikachu' }), entree(4, { name: 'salameche', display: 'Salamèche' })];

// A desktop-notification service that records its bubbles in `journal`,
// the commands of the core in the same journal.
function page({ commandes = {}, permission = 'granted', connecte = true, avant, reglage } = {}) {
  const journal = [];
  const enregistrees = Object.fromEntries(Object.entries(commandes).map(([nom, f]) => [nom, (args) => {
    journal.push(nom);
    return f(args);
  }]));
  const p = pageCompte({
    entrees: ENTREES,
    scripts: ['js/amis.js', 'js/notifs.js'],
    commandes: enregistrees,
    avant(w) {
      if (reglage) w.localStorage.setItem('curioledger-amis-notifications', reglage);
      w.__HATCHERYDEN__.notification = {
        isPermissionGranted: async () => false,
        requestPermission: async () => permission,
        sendNotification(o) {
          journal.push(`bulle ${o.title} | ${o.body}`);
        },
      };
      if (avant) avant(w);
    },
  });
  if (connecte) p.evaluer(`dresseurCourant = ${JSON.stringify(MOI)}; sessionOuverte = true;`);
  const onglet = p.document.querySelector('.page-tab[data-page="amis"]');
  return { ...p, journal, onglet, bulles: () => journal.filter((l) => l.startsWith('bulle')) };
}

function annonce(pseudo, extra = {}) {
  return { pseudo, dex: 'rby', chromatique: false, combien: 1, noms: ['pikachu'], ...extra };
}

test('one poll in flight at a time: 8 s after load, then every 120 s, until stopped', async () => {
  let horloge;
  let veille = differe();
  const p = page({
    avant: (w) => { horloge = installerHorloge(w); },
    commandes: {
      veille: () => veille.promesse,
      amis_nouveautes: () => ({ annonces: [] }),
      notifications: () => ({ notifications: [], nonLues: 0 }),
    },
  });
  p.evaluer('lancerSondageAmis(); lancerSondageAmis();');
  await horloge.avancer(7999);
  assert.deepStrictEqual(p.journal, []);
  await horloge.avancer(1);
  p.evaluer('veiller(); veiller();');
  await horloge.avancer(0);
  assert.deepStrictEqual(p.journal, ['veille'], 'one request while the first is unanswered');

  // A reply without the friends' part: the cycle asks for it separately.
  veille.resoudre({ notifications: { notifications: [], nonLues: 0 }, messagesNonLus: 0 });
  await horloge.avancer(0);
  assert.deepStrictEqual(p.journal, ['veille', 'amis_nouveautes']);

  veille = differe();
  veille.resoudre({ amis: { annonces: [] }, notifications: { notifications: [], nonLues: 0 } });
  await horloge.avancer(120000 - 8000);
  assert.deepStrictEqual(p.journal, ['veille', 'amis_nouveautes', 'veille']);

  p.evaluer('arreterSondages()');
  await horloge.avancer(360000);
  assert.strictEqual(p.journal.length, 3);

  // Nobody signed in: each cycle stops at its first guard.
  p.evaluer('dresseurCourant = null; lancerSondageAmis();');
  await horloge.avancer(240000);
  assert.strictEqual(p.journal.length, 3);
});

test('news is announced first and marked as seen after, within four bubbles and a summary', async () => {
  const six = ['A', 'B', 'C', 'D', 'E', 'F'].map((n) => annonce(n));
  const p = page({
    commandes: {
      veille: () => ({ amis: { annonces: six, jusqua: 77 }, notifications: { notifications: [], nonLues: 0 } }),
      amis_vu: () => null,
    },
  });
  await p.evaluer('veiller()');
  assert.deepStrictEqual(p.journal, [
    'veille',
    'bulle A a capturé Pikachu | sur Pokémon Rouge / Bleu',
    'bulle B a capturé Pikachu | sur Pokémon Rouge / Bleu',
    'bulle C a capturé Pikachu | sur Pokémon Rouge / Bleu',
    'bulle D a capturé Pikachu | sur Pokémon Rouge / Bleu',
    'bulle HatcheryDen | 2 autres nouveautés chez tes amis.',
    'amis_vu',
  ]);
  assert.deepStrictEqual(nu(p.appelsDe('amis_vu')[0].args), { jusqua: 77 });
  assert.ok(p.onglet.classList.contains('a-du-neuf'));
  assert.strictEqual(p.onglet.dataset.combien, '6');
});

test('the setting and the permission choose the bubbles; the badge counts every piece of news', async () => {
  const cas = [
    { nom: 'shiny only, none shiny', reglage: 'chromatiques', annonces: [annonce('A'), annonce('B'), annonce('C')], bulles: 0 },
    { nom: 'shiny only', reglage: 'chromatiques', annonces: [annonce('A'), annonce('B', { chromatique: true })], bulles: 1 },
    { nom: 'nothing', reglage: 'rien', annonces: [annonce('A', { chromatique: true })], bulles: 0 },
    { nom: 'unreadable setting', reglage: 'bof', annonces: [annonce('A')], bulles: 1 },
    { nom: 'permission refused', permission: 'denied', annonces: [annonce('A'), annonce('B')], bulles: 0 },
  ];
  for (const c of cas) {
    const p = page({
      reglage: c.reglage,
      permission: c.permission,
      commandes: { amis_nouveautes: () => ({ annonces: c.annonces, jusqua: 5 }), amis_vu: () => null },
    });
    await p.evaluer('verifierNouveautes()');
    assert.strictEqual(p.bulles().length, c.bulles, c.nom);
    assert.strictEqual(p.onglet.dataset.combien, String(c.annonces.length), c.nom);
    assert.strictEqual(p.journal.at(-1), 'amis_vu', c.nom);
  }
});

test('the badge reads 9+ from ten news and goes when the feed is read; the open page reloads its feed', async () => {
  const dix = Array.from({ length: 10 }, (_, i) => annonce(`D${i}`));
  const p = page({
    commandes: {
      amis_nouveautes: () => ({ annonces: dix }),
      amis_fil: () => ({ lignes: [], encore: false }),
    },
  });
  await p.evaluer('verifierNouveautes()');
  assert.strictEqual(p.onglet.dataset.combien, '9+');
  assert.ok(!p.journal.includes('amis_vu'), 'no mark without jusqua');
  assert.ok(!p.journal.includes('amis_fil'), 'the page is not shown');

  p.evaluer("currentPage = 'amis'");
  await p.evaluer('verifierNouveautes()');
  assert.deepStrictEqual(p.journal.filter((n) => n === 'amis_fil'), ['amis_fil']);
  assert.ok(!p.onglet.classList.contains('a-du-neuf'));
  assert.strictEqual(p.onglet.dataset.combien, undefined);
});

test('an announcement reads as one title and one detail line, whatever its names', async () => {
  const p = page();
  const cas = [
    [{ chromatique: true, combien: 3, noms: ['pikachu'] }, '✨ Ondine a capturé Pikachu chromatique', 'sur Pokémon Rouge / Bleu'],
    [{ combien: 1, noms: ['inconnu-x'] }, 'Ondine a capturé inconnu-x', 'sur Pokémon Rouge / Bleu'],
    [{ combien: 40, noms: ['pikachu', 'salameche', 'x'] }, 'Ondine a capturé 40 Pokémon',
      'sur Pokémon Rouge / Bleu — dont Pikachu, Salamèche, x et 37 autres'],
    [{ combien: 2, noms: ['pikachu', 'salameche'] }, 'Ondine a capturé 2 Pokémon', 'sur Pokémon Rouge / Bleu — Pikachu et Salamèche'],
    [{ combien: 2, noms: ['pikachu'] }, 'Ondine a capturé 2 Pokémon', 'sur Pokémon Rouge / Bleu — dont Pikachu et 1 autre'],
    // A group without names leaves them out rather than printing "undefined".
    [{ combien: 5, noms: [] }, 'Ondine a capturé 5 Pokémon', 'sur Pokémon Rouge / Bleu'],
    [{ combien: 1 }, 'Ondine a capturé un Pokémon', 'sur Pokémon Rouge / Bleu'],
    [{ chromatique: true, noms: [] }, '✨ Ondine a capturé un Pokémon chromatique', 'sur Pokémon Rouge / Bleu'],
  ];
  for (const [extra, titre, detail] of cas) {
    const phrase = nu(p.evaluer(`phraseAnnonce(${JSON.stringify({ pseudo: 'Ondine', dex: 'rby', ...extra })})`));
    assert.deepStrictEqual(phrase, { titre, detail }, JSON.stringify(extra));
  }
});

test('the setting is written, read back into its select, and a refused storage reads as "tout"', () => {
  const p = page();
  assert.strictEqual(p.$('amisNotif').value, 'tout');
  p.$('amisNotif').value = 'rien';
  p.$('amisNotif').dispatchEvent(new p.window.Event('change'));
  assert.strictEqual(p.window.localStorage.getItem('curioledger-amis-notifications'), 'rien');
  assert.strictEqual(p.evaluer('amisReglage()'), 'rien');
  Object.defineProperty(p.window, 'localStorage', { get() { throw new Error('refusé'); } });
  assert.strictEqual(p.evaluer('amisReglage()'), 'tout');
});

const AMIS = [
  { pseudo: 'Ondine', discord_id: '42', avatar: 'h', discord_nom: 'ondine.eau', aventure: 'Kanto', captures: 120, shiny: 4 },
  { pseudo: 'Pierre' },
];

test('the friends list draws one row per friend and knows who is followed, nobody included', async () => {
  let amis = AMIS;
  const p = page({ commandes: { amis: () => ({ amis }) } });
  await p.evaluer('chargerListeAmis()');
  const lignes = [...p.$('amisListe').querySelectorAll('.ami')];
  assert.strictEqual(lignes.length, 2);
  assert.deepStrictEqual(p.textes('.ami-nom', lignes[0]), ['Ondine — Kantoondine.eau']);
  assert.strictEqual(lignes[0].querySelector('.ami-chiffres').textContent, '⬤ 120   ✨ 4');
  assert.strictEqual(lignes[1].querySelector('.ami-chiffres').textContent, '⬤ 0   ✨ 0');
  assert.strictEqual(lignes[0].querySelector('.ami-retirer').getAttribute('aria-label'), 'Ne plus suivre Ondine');
  assert.strictEqual(lignes[0].querySelector('.ami-entraide').title, "Ce que Ondine peut t'apporter, et l'inverse");
  assert.match(lignes[0].querySelector('img').src, /avatars\/42\/h\.png\?size=64/);
  assert.deepStrictEqual(nu([...(await p.evaluer('lesAmisConnus()'))]), ['ondine', 'pierre']);
  assert.strictEqual(p.appelsDe('amis').length, 1, 'known once, not asked again');

  amis = [];
  await p.evaluer('chargerListeAmis()');
  assert.strictEqual(p.$('amisListe').textContent, 'Personne pour l’instant. Ajoute quelqu’un par son pseudo ci-dessus.');
  assert.strictEqual(p.evaluer('lesAmisConnus()') instanceof p.window.Promise, true);
  assert.strictEqual((await p.evaluer('lesAmisConnus()')).size, 0, 'an empty set, not unknown');
});

test('offline, the followed set stays unknown and is asked again next time', async () => {
  let enLigne = false;
  const p = page({ commandes: { amis: () => (enLigne ? { amis: AMIS } : Promise.reject('API injoignable. Vérifie ta connexion.')) } });
  assert.strictEqual(await p.evaluer('lesAmisConnus()'), null);
  enLigne = true;
  assert.strictEqual((await p.evaluer('lesAmisConnus()')).size, 2);
  assert.strictEqual(p.appelsDe('amis').length, 2);
});

test('follow by name, refused follow, and unfollow after confirmation, each reloading list and feed', async () => {
  let refus = null;
  const p = page({
    commandes: {
      suivre: ({ pseudo }) => (refus ? Promise.reject(refus) : { pseudo: pseudo.toUpperCase() }),
      ne_plus_suivre: () => null,
      amis: () => ({ amis: AMIS }),
      amis_fil: () => ({ lignes: [], encore: false }),
    },
  });
  p.saisir(p.$('amisQ'), '  ondine ');
  p.cliquer(p.$('amisSuivre'));
  assert.strictEqual(p.$('amisSuivre').getAttribute('aria-disabled'), 'true');
  await p.attendre(5);
  assert.deepStrictEqual(nu(p.appelsDe('suivre')[0].args), { pseudo: 'ondine' });
  assert.strictEqual(p.$('amisErreur').textContent, 'Tu suis désormais ONDINE.');
  // Good news, heard and drawn as such; a refusal below reads as an error.
  assert.ok(p.$('amisErreur').classList.contains('ton-succes'));
  assert.strictEqual(p.$('annonce').textContent, 'Tu suis désormais ONDINE.');
  assert.strictEqual(p.$('amisQ').value, '');
  assert.strictEqual(p.$('amisSuivre').hasAttribute('aria-disabled'), false);
  assert.deepStrictEqual(p.journal.slice(-3), ['suivre', 'amis', 'amis_fil']);

  refus = 'Dresseur introuvable.';
  p.saisir(p.$('amisQ'), 'Zzz');
  p.$('amisQ').dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  await p.attendre(5);
  assert.strictEqual(p.$('amisErreur').textContent, 'Dresseur introuvable.');
  assert.deepStrictEqual([...p.$('amisErreur').classList].filter((c) => c.startsWith('ton-')), ['ton-erreur']);
  assert.strictEqual(p.$('annonce').textContent, 'Dresseur introuvable.');
  assert.strictEqual(p.$('amisQ').value, 'Zzz');
  assert.strictEqual(p.$('amisSuivre').hasAttribute('aria-disabled'), false);

  const confirmations = [];
  p.window.demanderConfirmation = async (o) => {
    confirmations.push(o.titre);
    return confirmations.length > 1;
  };
  await p.evaluer("arreterDeSuivre('Pierre')");
  assert.strictEqual(p.appelsDe('ne_plus_suivre').length, 0, 'cancelled: nothing sent');
  const avant = p.journal.length;
  await p.evaluer("arreterDeSuivre('Pierre')");
  assert.deepStrictEqual(confirmations, ['Ne plus suivre Pierre ?', 'Ne plus suivre Pierre ?']);
  assert.deepStrictEqual(p.journal.slice(avant), ['ne_plus_suivre', 'amis', 'amis_fil']);
});

test('the trainer sheet follows and unfollows through basculerAmi, starting from an unknown set', async () => {
  const p = page({ commandes: { suivre: () => ({ pseudo: 'Ondine' }), ne_plus_suivre: () => null } });
  await p.evaluer("basculerAmi('Ondine', true)");
  assert.deepStrictEqual(nu([...(await p.evaluer('lesAmisConnus()'))]), ['ondine']);
  await p.evaluer("basculerAmi('ONDINE', false)");
  assert.strictEqual((await p.evaluer('lesAmisConnus()')).size, 0);
  assert.deepStrictEqual(p.journal, ['suivre', 'ne_plus_suivre'], 'the page is not shown: nothing reloaded');
});

test('the feed pages with its cursor while the service says there is more', async () => {
  const pages = {
    null: { lignes: [
      { id: 9, pseudo: 'Ondine', discord_id: '42', pokemon: 'pikachu', chromatique: true, dex: 'rby', ajoute_le: '2026-03-12T14:32:00' },
      { id: 7, pseudo: 'Pierre', pokemon: 'salameche', dex: 'national', ajoute_le: '2026-03-11' },
    ], encore: true },
    7: { lignes: [{ id: 3, pseudo: 'Ondine', pokemon: 'salameche', dex: 'rby' }], encore: true },
    3: { lignes: [], encore: false },
  };
  const p = page({ commandes: { amis_fil: ({ avant }) => pages[avant] } });
  p.evaluer('amisNonLus = 4; majPastilleAmis();');
  await p.evaluer('chargerFil(false)');
  assert.deepStrictEqual(p.textes('#amisFil .fil-texte'), [
    'Ondine a capturé Pikachu chromatique sur Pokémon Rouge / Bleu',
    'Pierre a capturé Salamèche sur Pokémon HOME',
  ]);
  assert.ok(p.$('amisFil').querySelector('.fil-ligne').classList.contains('chromatique'));
  assert.strictEqual(p.$('amisFil').querySelector('.fil-quand').textContent, '12 mars 2026 à 14:32');
  assert.strictEqual(p.$('amisPlus').hidden, false);
  assert.strictEqual(p.evaluer('amisNonLus'), 0);
  assert.ok(!p.onglet.classList.contains('a-du-neuf'));

  p.cliquer(p.$('amisPlus'));
  await p.attendre(2);
  p.cliquer(p.$('amisPlus'));
  await p.attendre(2);
  assert.deepStrictEqual(p.appelsDe('amis_fil').map((a) => a.args.avant), [null, 7, 3]);
  assert.strictEqual(p.$('amisFil').querySelectorAll('.fil-ligne').length, 3);
  assert.strictEqual(p.$('amisPlus').hidden, true);

  // An empty last page kept the cursor: the first page starts over.
  await p.evaluer('chargerFil(false)');
  assert.strictEqual(p.appelsDe('amis_fil').at(-1).args.avant, null);
});

test('feed and list failures: unavailable texts, a next page silent, a refused session signs out', async () => {
  let faute = 'API injoignable. Vérifie ta connexion.';
  const p = page({ commandes: { amis_fil: () => Promise.reject(faute), amis: () => Promise.reject(faute) } });
  await p.evaluer('chargerAmis()');
  assert.strictEqual(p.$('amisFil').textContent, 'Fil indisponible.');
  assert.strictEqual(p.$('amisListe').textContent, 'Liste indisponible.');
  p.$('amisPlus').hidden = false;
  await p.evaluer('chargerFil(true)');
  assert.strictEqual(p.$('amisFil').textContent, 'Fil indisponible.');
  assert.strictEqual(p.$('amisPlus').hidden, false);

  faute = 'SESSION_INVALIDE';
  await p.evaluer('chargerFil(false)');
  await p.attendre(5);
  assert.strictEqual(p.$('amisFil').textContent, '');
  assert.strictEqual(p.evaluer('sessionOuverte'), false);
  assert.strictEqual(p.$('authOverlay').style.display, 'flex');
});

test('suggestions: two letters after 300 ms, a late answer dropped, oneself left out, "déjà suivi"', async () => {
  let horloge;
  const reponses = {};
  const p = page({
    avant: (w) => { horloge = installerHorloge(w); },
    commandes: {
      amis: () => ({ amis: [{ pseudo: 'Ondine' }] }),
      dresseurs: ({ recherche }) => reponses[recherche].promesse,
    },
  });
  await p.evaluer('lesAmisConnus()');
  p.saisir(p.$('amisQ'), 'o');
  await horloge.avancer(300);
  assert.strictEqual(p.appelsDe('dresseurs').length, 0);
  assert.strictEqual(p.$('amisPropositions').hidden, true);

  reponses.on = differe();
  reponses.ond = differe();
  p.saisir(p.$('amisQ'), 'on');
  await horloge.avancer(299);
  assert.strictEqual(p.appelsDe('dresseurs').length, 0);
  await horloge.avancer(1);
  p.saisir(p.$('amisQ'), 'ond');
  await horloge.avancer(300);
  reponses.ond.resoudre({ dresseurs: [{ pseudo: 'SACHA' }, { pseudo: 'Ondine' }, { pseudo: 'Ondulé', discord_nom: 'ondu' }] });
  await horloge.avancer(0);
  reponses.on.resoudre({ dresseurs: [{ pseudo: 'Onix' }] });
  await horloge.avancer(0);
  assert.deepStrictEqual(p.textes('#amisPropositions .proposition-nom'), ['Ondine', 'Ondulé']);
  assert.deepStrictEqual(p.textes('#amisPropositions .proposition-etat'), ['déjà suivi', 'ondu']);

  p.cliquer(p.$('amisPropositions').querySelector('.amis-proposition'));
  assert.strictEqual(p.$('amisQ').value, 'Ondine');
  assert.strictEqual(p.$('amisPropositions').hidden, true);
  assert.strictEqual(p.$('amisErreur').textContent, 'Tu suis déjà Ondine.');
  assert.strictEqual(p.appelsDe('suivre').length, 0);
});

test('the mutual help compares with the friend’s main adventure, then opens its window', async () => {
  const p = page();
  const suite = [];
  p.window.comparerAvec = async (pseudo, profil) => {
    suite.push(['comparer', pseudo, nu(profil)]);
    p.window.amiProgression = {};
  };
  p.window.ouvrirEchanges = () => suite.push(['fenetre']);
  await p.evaluer("entraiderAvec({ pseudo: 'Pierre' })");
  await p.evaluer("entraiderAvec({ pseudo: 'Ondine', aventure: 'Kanto' })");
  assert.deepStrictEqual(suite, [
    ['comparer', 'Pierre', { id: null, nom: 'aventure principale' }], ['fenetre'],
    ['comparer', 'Ondine', { id: null, nom: 'Kanto' }], ['fenetre'],
  ]);
});
