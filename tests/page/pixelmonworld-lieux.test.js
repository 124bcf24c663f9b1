'use strict';
// The server places screen (what one meets standing in a zone) and the sheet
// block that says where a form shows up on the server.
const test = require('node:test');
const assert = require('node:assert');
const { pageDesOutils } = require('./reserves-reelles');
const { RELEVE_PW } = require('./fixtures/pixelmonworld-releve');

const LIRE = { lire: true, admin: false, gestionAcces: false };
const MILOBELLUS = 350;
const GIVRALI = 471;
const AQUALI = 134;

// Vaporeon met twice in Zone 1, under its two sub-zones; a known form the survey gives no place.
function releveAvecGrotte() {
  const r = structuredClone(RELEVE_PW);
  const aquali = r.especes.find((e) => e.espece === 'vaporeon');
  aquali.spawns.push({ ...aquali.spawns[0], sousZoneId: 12, sousZone: 'Grotte', etoiles: 2, rarete: 'Peu commun' });
  r.especes.push({ espece: 'pikachu', nomFr: 'Pikachu', nomEn: 'Pikachu', numero: 25, generation: 1, etoiles: 0, rarete: '', spawns: [] });
  return r;
}

function page({ droits = LIRE, releve = RELEVE_PW, fiches = [], onglet = 'home' } = {}) {
  const p = pageDesOutils({
    scripts: ['pixelmonworld'],
    fiches,
    onglet,
    commandes: {
      pw_moi: () => droits,
      pw_pokedex: () => (releve instanceof Error ? Promise.reject(releve.message) : structuredClone(releve)),
    },
  });
  const zones = () => [...p.$('pwLieuxListe').querySelectorAll('.lieu')].map((z) => {
    const tete = z.querySelector('.lieu-tete');
    const corps = z.querySelector('.lieu-corps');
    return {
      nom: [...tete.querySelector('.lieu-titre').children].map((e) => e.textContent).join(' / '),
      total: tete.querySelector('.lieu-total').textContent,
      sous: tete.querySelector('.pw-sous-zones').textContent,
      ouvert: tete.getAttribute('aria-expanded') === 'true',
      ...(corps ? { corps: [...corps.children].map((e) => e.textContent) } : {}),
    };
  });
  const entete = (nom) => [...p.$('pwLieuxListe').querySelectorAll('.lieu-tete')].find((t) => t.querySelector('.lieu-nom').textContent === nom);
  const basculerHorsCarte = (oui) => {
    p.$('pwLieuxHorsCarte').checked = oui;
    p.$('pwLieuxHorsCarte').dispatchEvent(new p.window.Event('change'));
  };
  const charger = async () => {
    await p.evaluer('chargerPagePWLieux()');
  };
  return { ...p, zones, entete, basculerHorsCarte, charger };
}

test('the places screen', async (t) => {
  await t.test('without the read right, or when the survey fails, the bar hides and the list says why', async () => {
    const cas = [
      [{ droits: { lire: false, admin: false, gestionAcces: true } },
        'Ces lieux sont réservés. Demande l’accès à l’administrateur : il l’ouvre par identifiant Discord.'],
      [{ droits: null }, 'Ces lieux sont réservés. Demande l’accès à l’administrateur : il l’ouvre par identifiant Discord.'],
      [{ releve: new Error('Erreur 502') }, 'Le serveur n’a pas répondu.'],
    ];
    for (const [options, texte] of cas) {
      const p = page(options);
      await p.charger();
      assert.strictEqual(p.$('pwLieuxBarre').hidden, true);
      assert.strictEqual(p.$('pwLieuxListe').textContent, texte);
      assert.strictEqual(p.$('pwLieuxResume').textContent, '');
      p.fermer();
    }
  });

  await t.test('the zones with an application form, in the survey order, the not-a-place ones aside', async () => {
    const p = page();
    await p.charger();
    assert.strictEqual(p.$('pwLieuxBarre').hidden, false);
    // Zone 7 bis holds only a form the application does not know; the empty zone nothing.
    assert.deepStrictEqual(p.zones(), [
      { nom: 'Zone 1', total: '4 espèces', sous: '1 sous-zone', ouvert: false },
      { nom: 'Zone 7', total: '3 espèces', sous: '— sans sous-zone', ouvert: false },
      { nom: 'Océan', total: '2 espèces', sous: '— sans sous-zone', ouvert: false },
      { nom: 'Désert', total: '1 espèce', sous: '— sans sous-zone', ouvert: false },
      { nom: 'Volcan', total: '1 espèce', sous: '— sans sous-zone', ouvert: false },
    ]);
    assert.strictEqual(p.$('pwLieuxResume').textContent, '5 zones  ·  11 apparitions');
    assert.deepStrictEqual([...p.$('pwLieuxListe').querySelectorAll('.pw-sous-zones')].slice(0, 2).map((e) => e.getAttribute('aria-label')),
      ['1 sous-zone', 'aucune sous-zone']);
    p.basculerHorsCarte(true);
    assert.deepStrictEqual(p.zones().at(-1), { nom: 'Tour de Combat / pas un lieu', total: '1 espèce', sous: '— sans sous-zone', ouvert: false });
    assert.strictEqual(p.$('pwLieuxResume').textContent, '6 zones  ·  12 apparitions');
    p.fermer();
  });

  await t.test('a species query lists the zones where it shows up, a zone query that zone', async () => {
    const p = page();
    await p.charger();
    const cas = [
      ['aquali', false, ['Zone 1', 'Océan']],
      ['  AQUALÍ ', false, ['Zone 1', 'Océan']],
      ['ocean', false, ['Océan']],
      ['zone 7', false, ['Zone 7']],
      // The tower's only species stays hidden with the switch off, even when named.
      ['givrali', false, []],
      ['givrali', true, ['Tour de Combat / pas un lieu']],
      ['Tour', true, ['Tour de Combat / pas un lieu']],
    ];
    for (const [q, avecHorsCarte, attendu] of cas) {
      p.basculerHorsCarte(avecHorsCarte);
      p.saisir(p.$('pwLieuxQ'), q);
      assert.deepStrictEqual(p.zones().map((z) => z.nom), attendu, q);
      if (!attendu.length) {
        assert.strictEqual(p.$('pwLieuxListe').textContent, 'Aucune zone ne correspond.');
        assert.strictEqual(p.$('pwLieuxResume').textContent, '');
      }
    }
    p.fermer();
  });

  await t.test('one zone unfolds at a time: its chips without sub-zone, then each sub-zone with its own', async () => {
    const p = page({ releve: releveAvecGrotte() });
    await p.charger();
    assert.deepStrictEqual(p.zones()[0], { nom: 'Zone 1', total: '5 espèces', sous: '2 sous-zones', ouvert: false },
      'one form under two sub-zones is two chips');
    p.entete('Zone 1').click();
    assert.deepStrictEqual(p.zones()[0].corps, ['Rattata★', 'Flobio', 'Eau', 'Aquali★★★', 'Milobellus★★★★', 'Grotte', 'Aquali★★']);
    assert.strictEqual(p.document.activeElement, p.entete('Zone 1'), 'the keyboard stays on the header');
    p.entete('Océan').click();
    assert.deepStrictEqual(p.zones().map((z) => z.ouvert), [false, false, true, false, false]);
    p.entete('Océan').click();
    assert.deepStrictEqual(p.zones().map((z) => z.ouvert), [false, false, false, false, false]);
    assert.strictEqual(p.evaluer('pwLieuxOuvert'), null);
    p.fermer();
  });

  await t.test('a chip opens the sheet of its form', async () => {
    const p = page();
    await p.charger();
    p.entete('Désert').click();
    p.$('pwLieuxListe').querySelector('.lieu-espece').click();
    assert.strictEqual(p.evaluer('previewEntry && previewEntry.name'), 'milotic');
    p.fermer();
  });
});

test('the server block of the sheet', async (t) => {
  const blocServeur = (p) => [...p.$('ficheObtention').querySelectorAll('.obt-groupe')]
    .find((g) => g.querySelector('.obt-jeu-titre')?.firstChild.textContent === '🌍 PixelmonWorld — où il apparaît') || null;
  const lu = (g) => ({
    compte: g.querySelector('.obt-compte')?.textContent ?? null,
    etat: g.querySelector('.pw-fiche-etat')?.textContent ?? null,
    rarete: g.querySelector('.pw-rarete-espece')?.textContent ?? null,
    vide: g.querySelector('.fiche-vide')?.textContent ?? null,
    lignes: [...g.querySelectorAll('.obt-ligne')].map((l) => (l.classList.contains('pw-hors-carte') ? '(pas un lieu) ' : '') + l.textContent),
  });
  async function ouvrirFiche(p, id, { page: nom = 'dex', onglet = 'home' } = {}) {
    p.evaluer(`currentPage = ${JSON.stringify(nom)}; currentTab = ${JSON.stringify(onglet)};`);
    p.evaluer(`openPreview(allEntries.find((e) => e.id === ${id}), null)`);
    await p.attendre(10);
  }

  await t.test('concerned or not: a game dex never, the HOME overview and the server screens with the read right', async () => {
    const cas = [
      [LIRE, { onglet: 'rby' }, false],
      [LIRE, { onglet: 'home' }, true],
      [LIRE, { page: 'pixelmonworld', onglet: 'rby' }, true],
      [LIRE, { page: 'pwlieux', onglet: 'home' }, true],
      [{ lire: false, admin: true, gestionAcces: true }, { onglet: 'home' }, false],
      [{ lire: false, admin: false, gestionAcces: false }, { page: 'pixelmonworld' }, false],
    ];
    for (const [droits, ou, attendu] of cas) {
      const p = page({ droits, fiches: [MILOBELLUS] });
      await ouvrirFiche(p, MILOBELLUS, ou);
      assert.strictEqual(Boolean(blocServeur(p)), attendu, JSON.stringify([droits, ou]));
      p.fermer();
    }
  });

  await t.test('its appearances in the survey order, with stars and words, the not-a-place one set apart', async () => {
    const p = page({ fiches: [MILOBELLUS, GIVRALI, AQUALI, 25] , releve: releveAvecGrotte() });
    await ouvrirFiche(p, MILOBELLUS);
    assert.deepStrictEqual(lu(blocServeur(p)), {
      compte: '5', etat: null, rarete: 'Rareté sur le serveur ★★★★ Épique', vide: null,
      lignes: ['Zone 1 • Eau★★★★ Épique', 'Zone 7★★★★ Épique', 'Océan★★★★ Épique', 'Désert★★★★★ Légendaire', 'Volcan★★★★★ Légendaire'],
    });
    assert.deepStrictEqual([...blocServeur(p).querySelectorAll('.pw-rarete')].map((c) => c.className).slice(2, 4),
      ['obt-cat pw-rarete etoiles-4', 'obt-cat pw-rarete etoiles-5']);
    await ouvrirFiche(p, GIVRALI, { page: 'pwlieux' });
    assert.deepStrictEqual(lu(blocServeur(p)).lignes, ['(pas un lieu) Tour de Combat★★★★ Épique']);
    await ouvrirFiche(p, 25);
    assert.deepStrictEqual(lu(blocServeur(p)), {
      compte: null, etat: null, rarete: null, lignes: [],
      vide: 'Le Pokédex du serveur ne lui donne aucun endroit. Il s’obtient autrement — le panneau permet de le préciser.',
    });
    p.fermer();
  });

  await t.test('a form the survey does not hold gets no block; a later sheet wins over an earlier one', async () => {
    const p = page({ fiches: [1, MILOBELLUS] });
    await ouvrirFiche(p, 1);
    assert.strictEqual(blocServeur(p), null);
    p.evaluer(`openPreview(allEntries.find((e) => e.id === ${MILOBELLUS}), null); openPreview(allEntries.find((e) => e.id === ${AQUALI}), null);`);
    await p.attendre(10);
    assert.strictEqual(p.$('ficheObtention').querySelectorAll('.obt-jeu-titre').length, 1);
    assert.strictEqual(lu(blocServeur(p)).compte, '2', 'Aquali’s, not Milobellus’s');
    p.fermer();
  });

  await t.test('from the player view, the sheet speaks of the server collection, never the HOME one', async () => {
    const p = page({ fiches: [MILOBELLUS, AQUALI] });
    p.prendre('national', [AQUALI]);
    p.prendre('pixelmonworld', [MILOBELLUS]);
    p.evaluer('caughtSet = allProgress.national.caught; pwEtat.vue = "joueur";');
    const normal = () => p.$('previewStates').querySelector('.etat').textContent;
    await ouvrirFiche(p, MILOBELLUS, { page: 'pixelmonworld' });
    assert.deepStrictEqual([lu(blocServeur(p)).etat, normal()], ['✓ Capturé sur le serveur', 'Normal ✓']);
    await ouvrirFiche(p, AQUALI, { page: 'pixelmonworld' });
    assert.deepStrictEqual([lu(blocServeur(p)).etat, normal()], ['✗ Pas encore capturé sur le serveur', 'Normal']);
    // The same sheet from the HOME overview reads HOME, and says nothing of the server collection.
    await ouvrirFiche(p, AQUALI, { page: 'dex', onglet: 'home' });
    assert.deepStrictEqual([lu(blocServeur(p)).etat, normal()], [null, 'Normal ✓']);
    p.evaluer('profilCourant = { id: 1, mode: "vu" };');
    await ouvrirFiche(p, AQUALI, { page: 'pwlieux' });
    assert.strictEqual(lu(blocServeur(p)).etat, '✗ Pas encore vu sur le serveur');
    p.fermer();
  });
});
