'use strict';
// The share window: create, list, copy, open and revoke share links.
const test = require('node:test');
const assert = require('node:assert');
const { pageDuCompte, nu } = require('./page-compte');

const AVENTURE = { id: 7, nom: 'Principale' };
const LIEN = { code: 'ab12cd', lisible: 'AB12-CD' };

function page(commandes = {}, { session = true, aventure = AVENTURE, avant } = {}) {
  const p = pageDuCompte({ scripts: ['js/lien.js'], commandes, avant });
  p.evaluer('(s, a) => { sessionOuverte = s; dresseurCourant = s ? { pseudo: "Sacha" } : null; profilCourant = a; }')(
    session, aventure);
  const { $ } = p;
  const fenetre = () => ({
    ouverte: $('lienOverlay').style.display === 'flex',
    sous: $('lienSous').textContent,
    boite: !$('lienBoite').hidden,
    revoquer: !$('lienRevoquer').hidden,
    reessayer: !$('lienReessayer').hidden,
    etat: $('lienEtat').textContent,
  });
  const liste = () => ($('lienExistants').hidden ? null
    : [...$('lienListe').children].map((l) => ({ texte: l.textContent, eteint: l.classList.contains('eteint') })));
  return { ...p, fenetre, liste };
}

test('opening the share window', async (t) => {
  await t.test('without a sign-in session it does not open; the sign-in window says why', async () => {
    const p = page({}, { session: false });
    await p.evaluer('ouvrirLienPartage()');
    assert.strictEqual(p.fenetre().ouverte, false);
    assert.strictEqual(p.$('authOverlay').style.display, 'flex');
    assert.strictEqual(p.$('authErreur').textContent, 'Connecte-toi pour partager un Pokédex : le lien vit sur ton compte.');
    assert.deepStrictEqual(p.noms(), []);
  });

  await t.test('creates the link of the open dex and shows it', async () => {
    const p = page({ partage_creer: () => LIEN, partages: () => ({ partages: [] }) }, {
      avant(w) {
        w.seauCapture = () => 'rby';
      },
    });
    p.$('partageBtn').click();
    await p.jusqua(() => p.fenetre().boite);
    assert.deepStrictEqual(p.fenetre(), {
      ouverte: true,
      sous: 'Tu partages Pokémon Rouge / Bleu — aventure « Principale ».',
      boite: true,
      revoquer: true,
      reessayer: false,
      etat: 'Le lien est prêt : copie-le et envoie-le.',
    });
    assert.deepStrictEqual(nu(p.appels.find((a) => a.nom === 'partage_creer').args), { profil: 7, jeu: 'rby' });
    assert.strictEqual(p.$('lienCode').textContent, 'AB12-CD');
    assert.strictEqual(p.$('lienAdresse').value, 'https://hatcheryden.fr/p/ab12cd');
    assert.strictEqual(p.liste(), null);
  });

  await t.test('on the home page, or without the capture module, the HOME collection', async () => {
    for (const seau of [() => 'home', undefined]) {
      const p = page({ partage_creer: () => ({ code: 'xy' }), partages: () => ({ partages: [] }) }, {
        avant(w) {
          if (seau) w.seauCapture = seau;
        },
      });
      await p.evaluer('ouvrirLienPartage()');
      assert.strictEqual(p.fenetre().sous, 'Tu partages la collection Pokémon HOME — aventure « Principale ».');
      assert.strictEqual(p.appels.find((a) => a.nom === 'partage_creer').args.jeu, 'national');
      assert.strictEqual(p.$('lienCode').textContent, 'xy', 'the code when no readable form');
    }
  });

  await t.test('no open adventure: the window opens and creates nothing', async () => {
    const p = page({ partages: () => ({ partages: [] }) }, { aventure: null });
    await p.evaluer('ouvrirLienPartage()');
    assert.strictEqual(p.fenetre().ouverte, true);
    assert.strictEqual(p.fenetre().sous, 'Tu partages la collection Pokémon HOME.');
    assert.strictEqual(p.fenetre().etat, 'Ouvre une aventure avant de partager son Pokédex.');
    assert.ok(!p.noms().includes('partage_creer'));
  });

  await t.test('a failed creation says why and offers to retry', async () => {
    let essais = 0;
    const p = page({
      partage_creer: () => {
        essais += 1;
        if (essais === 1) throw 'API injoignable. Vérifie ta connexion.';
        if (essais === 2) return { lisible: 'sans code' };
        if (essais === 3) throw '';
        return LIEN;
      },
      partages: () => ({ partages: [] }),
    });
    await p.evaluer('ouvrirLienPartage()');
    assert.deepStrictEqual(p.fenetre(), {
      ouverte: true, sous: p.fenetre().sous, boite: false, revoquer: false, reessayer: true,
      etat: 'API injoignable. Vérifie ta connexion.',
    });
    p.$('lienReessayer').click();
    await p.jusqua(() => essais === 2 && p.fenetre().reessayer);
    assert.strictEqual(p.fenetre().etat, 'Le serveur n’a pas rendu de code.');
    p.$('lienReessayer').click();
    await p.jusqua(() => essais === 3 && p.fenetre().reessayer);
    assert.strictEqual(p.fenetre().etat, 'Le lien n’a pas pu être créé.');
    p.$('lienReessayer').click();
    await p.jusqua(() => p.fenetre().boite);
    assert.strictEqual(p.fenetre().reessayer, false);
  });
});

test('the list of links', async (t) => {
  const PARTAGES = [
    { code: 'ab12cd', jeu: 'national', profil: 'Principale', lisible: 'AB12-CD', vues: 3, actif: true },
    { code: 'un', jeu: 'rby', profil: 'Shiny', lisible: 'UN', vues: 1, actif: true },
    { code: 'zero', jeu: 'pixelmonworld', profil: 'Serveur', lisible: 'ZERO', vues: 0, actif: true },
    { code: 'deux', jeu: 'gsc', profil: 'Shiny', lisible: 'DEUX', vues: 2, actif: true },
    { code: 'vieux', jeu: 'rby', profil: 'Ancienne', lisible: 'VIEUX', vues: 40, actif: false },
  ];

  await t.test('every link but the one shown, with views and revoked ones dimmed', async () => {
    const p = page({ partage_creer: () => LIEN, partages: () => ({ partages: PARTAGES }) });
    await p.evaluer('ouvrirLienPartage()');
    await p.jusqua(() => p.liste() && p.liste().length === 4);
    assert.deepStrictEqual(p.liste(), [
      { texte: 'Pokémon Rouge / BleuShiny · UN · 1 vue⛔ Révoquer', eteint: false },
      { texte: 'pixelmonworldServeur · ZERO · 0 vue⛔ Révoquer', eteint: false },
      { texte: 'Pokémon Or / ArgentShiny · DEUX · 2 vues⛔ Révoquer', eteint: false },
      { texte: 'Pokémon Rouge / BleuAncienne · révoqué', eteint: true },
    ]);
  });

  await t.test('a failing list leaves "Tes liens" hidden and the rest working', async () => {
    const p = page({ partage_creer: () => LIEN, partages: () => { throw 'Erreur 500 Internal Server Error'; } });
    await p.evaluer('ouvrirLienPartage()');
    assert.strictEqual(p.liste(), null);
    assert.strictEqual(p.fenetre().boite, true);
    assert.strictEqual(p.fenetre().etat, 'Le lien est prêt : copie-le et envoie-le.');
  });

  await t.test('names from the service stay text', async () => {
    const p = page({ partage_creer: () => LIEN, partages: () => ({ partages: [{ code: 'x', jeu: '<b>j</b>', profil: '<img src=x>', vues: 1 }] }) });
    await p.evaluer('ouvrirLienPartage()');
    assert.strictEqual(p.$('lienListe').querySelector('img, b'), null);
    assert.strictEqual(p.liste()[0].texte, '<b>j</b><img src=x> · x · 1 vue⛔ Révoquer');
  });
});

test('revoking', async (t) => {
  const PARTAGES = [
    { code: 'ab12cd', jeu: 'national', profil: 'Principale', lisible: 'AB12-CD', vues: 0, actif: true },
    { code: 'autre', jeu: 'rouge', profil: 'Shiny', lisible: 'AUTRE', vues: 5, actif: true },
  ];

  function pageRevocable(revoquer = (a) => { revoques.push(a.code); return null; }) {
    const revoques = [];
    const p = page({
      partage_creer: () => LIEN,
      partages: () => ({ partages: PARTAGES.map((l) => ({ ...l, actif: !revoques.includes(l.code) })) }),
      partage_revoquer: (a) => revoquer(a, revoques),
    });
    return { p, revoques };
  }

  await t.test('the shown link: asked as a danger, then its box goes', async () => {
    const { p, revoques } = pageRevocable((a, r) => { r.push(a.code); return null; });
    await p.evaluer('ouvrirLienPartage()');
    p.$('lienRevoquer').click();
    await p.jusqua(() => p.$('confirmOverlay').style.display === 'flex');
    assert.strictEqual(p.$('confirmEyebrow').textContent, 'Partage');
    assert.strictEqual(p.$('confirmTitre').textContent, 'Révoquer ce lien ?');
    assert.ok(p.$('confirmValider').classList.contains('danger'));
    p.$('confirmValider').click();
    await p.jusqua(() => !p.fenetre().boite);
    assert.deepStrictEqual(revoques, ['ab12cd']);
    assert.strictEqual(p.fenetre().revoquer, false);
    assert.strictEqual(p.fenetre().etat, 'Lien révoqué. Rouvre la fenêtre pour en créer un autre.');
    await p.jusqua(() => p.liste() && p.liste().length === 2);
    assert.strictEqual(p.liste()[0].texte, 'la collection Pokémon HOMEPrincipale · révoqué');
  });

  await t.test('another link only redraws the list; declining sends nothing', async () => {
    const { p, revoques } = pageRevocable((a, r) => { r.push(a.code); return null; });
    await p.evaluer('ouvrirLienPartage()');
    const bouton = () => p.$('lienListe').querySelector('button');
    bouton().click();
    await p.jusqua(() => p.$('confirmOverlay').style.display === 'flex');
    p.$('confirmAnnuler').click();
    await p.attendre(1);
    assert.deepStrictEqual(revoques, []);
    bouton().click();
    await p.jusqua(() => p.$('confirmOverlay').style.display === 'flex');
    p.$('confirmValider').click();
    await p.jusqua(() => p.liste()[0].eteint);
    assert.deepStrictEqual(revoques, ['autre']);
    assert.strictEqual(p.fenetre().boite, true);
    assert.strictEqual(p.fenetre().etat, 'Le lien est prêt : copie-le et envoie-le.');
  });

  await t.test('a refusal shows its text', async () => {
    for (const [rejet, texte] of [['Partage inconnu', 'Partage inconnu'], ['', 'Impossible de révoquer ce lien.']]) {
      const { p } = pageRevocable(() => { throw rejet; });
      await p.evaluer('ouvrirLienPartage()');
      const fin = p.evaluer('lienRevoquer("ab12cd")');
      await p.jusqua(() => p.$('confirmOverlay').style.display === 'flex');
      p.$('confirmValider').click();
      await fin;
      assert.strictEqual(p.fenetre().etat, texte);
      assert.strictEqual(p.fenetre().boite, true);
    }
  });
});

test('copying and opening', async (t) => {
  await t.test('copies the address or the readable code; a refusal says where to find it', async () => {
    const copies = [];
    let refuse = false;
    const p = page({ partage_creer: () => LIEN, partages: () => ({ partages: [] }) }, {
      avant(w) {
        Object.defineProperty(w.navigator, 'clipboard', {
          value: { writeText: async (t) => { if (refuse) throw new Error('NotAllowedError'); copies.push(t); } },
        });
      },
    });
    p.$('lienCopier').click();
    await p.attendre(1);
    assert.deepStrictEqual(copies, [], 'nothing while no link is shown');
    await p.evaluer('ouvrirLienPartage()');
    p.$('lienCopier').click();
    await p.jusqua(() => p.fenetre().etat === 'Lien copié.');
    p.$('lienCopierCode').click();
    await p.jusqua(() => p.fenetre().etat === 'Code copié.');
    assert.deepStrictEqual(copies, ['https://hatcheryden.fr/p/ab12cd', 'AB12-CD']);
    refuse = true;
    p.$('lienCopierCode').click();
    await p.jusqua(() => p.fenetre().etat.startsWith('Copie refusée'));
    assert.strictEqual(p.fenetre().etat,
      'Copie refusée par le navigateur — le code est affiché au-dessus, il se sélectionne à la main.');
  });

  await t.test('the public page opens in a new window only for an https address', async () => {
    const ouvertures = [];
    const p = page({ partage_creer: () => ({ code: 'a/../b c' }), partages: () => ({ partages: [] }) }, {
      avant(w) {
        w.open = (...a) => { ouvertures.push(a); return null; };
      },
    });
    p.$('lienOuvrir').click();
    await p.attendre(1);
    assert.deepStrictEqual(ouvertures, []);
    await p.evaluer('ouvrirLienPartage()');
    // The code is one path segment of the site, whatever it holds.
    assert.strictEqual(p.$('lienAdresse').value, 'https://hatcheryden.fr/p/a%2F..%2Fb%20c');
    p.$('lienOuvrir').click();
    await p.attendre(1);
    assert.deepStrictEqual(ouvertures, [['https://hatcheryden.fr/p/a%2F..%2Fb%20c', '_blank', 'noopener']]);
  });

  await t.test('the shell opener, when offered, is asked instead; its refusal is said', async () => {
    const demandes = [];
    const p = page({ partage_creer: () => LIEN, partages: () => ({ partages: [] }) }, {
      avant(w) {
        w.open = () => assert.fail('no new window with an opener');
        w.__HATCHERYDEN__.opener = { open: async (a) => { demandes.push(a); throw 'refus'; } };
      },
    });
    await p.evaluer('ouvrirLienPartage()');
    p.$('lienOuvrir').click();
    await p.jusqua(() => p.fenetre().etat === 'Ouverture refusée.');
    assert.deepStrictEqual(demandes, ['https://hatcheryden.fr/p/ab12cd']);
  });

  await t.test('closes by its button, the backdrop and Escape', async () => {
    const p = page({ partage_creer: () => LIEN, partages: () => ({ partages: [] }) });
    const fermetures = [
      () => p.$('lienFermer').click(),
      () => p.$('lienOverlay').dispatchEvent(new p.window.MouseEvent('click', { bubbles: true })),
      () => p.document.dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'Escape', bubbles: true })),
    ];
    for (const fermer of fermetures) {
      await p.evaluer('ouvrirLienPartage()');
      assert.strictEqual(p.fenetre().ouverte, true);
      p.$('lienBoite').dispatchEvent(new p.window.MouseEvent('click', { bubbles: true }));
      assert.strictEqual(p.fenetre().ouverte, true, 'a click inside keeps it open');
      fermer();
      assert.strictEqual(p.fenetre().ouverte, false);
    }
  });
});
