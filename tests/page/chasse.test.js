'use strict';
// The hunt page on the real document: creating, counting, concluding and
// abandoning hunts, the board, the keys and global steps, the overlay push.
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage } = require('./harness');

const SCRIPTS = [
  'js/donnees.js', 'js/noyau.js', 'js/icones.js', 'js/confirmer.js', 'js/serveur.js',
  '../tests/page/fixtures/collection-factice.js', 'js/accueil.js', 'js/chasse.js', 'js/menus.js', 'js/compte.js',
];
const ENTREES = [
  { id: 25, speciesId: 25, name: 'pikachu', display: 'Pikachu', displayEn: 'Pikachu', gen: 1 },
  { id: 129, speciesId: 129, name: 'magikarp', display: 'Magicarpe', displayEn: 'Magikarp', gen: 1 },
  { id: 133, speciesId: 133, name: 'eevee', display: 'Évoli', displayEn: 'Eevee', gen: 1 },
];
const OVERLAY = 'http://127.0.0.1:8760/';

function pageChasse({ commandes = {}, chasses = [], finies = [], overlay = '' } = {}) {
  const p = chargerPage({
    html: 'page',
    scripts: SCRIPTS,
    commandes: { deconnexion: () => null, overlay_adresse: () => overlay, overlay_etat: () => true, ...commandes },
    avant(w) {
      w.console.error = () => {};
    },
  });
  p.evaluer(`allEntries = ${JSON.stringify(ENTREES)}; sessionOuverte = true;
    chasses = ${JSON.stringify(chasses)}; chassesFinies = ${JSON.stringify(finies)}; showPage('chasse');`);
  const $ = (id) => p.document.getElementById(id);
  const cartes = () => [...p.document.querySelectorAll('#chasseListe .chasse-carte')];
  const valeurs = () => cartes().map((c) => Number(c.querySelector('.chasse-valeur').textContent));
  const geste = (i, g) => cartes()[i].querySelector(`[data-geste="${g}"]`);
  const touche = (key, cible = p.document.activeElement || p.document.body) => {
    const e = new p.window.KeyboardEvent('keydown', { key, code: key === ' ' ? 'Space' : key, bubbles: true, cancelable: true });
    cible.dispatchEvent(e);
    return e.defaultPrevented;
  };
  const sauvegardes = () => p.evaluer('journalFactice.filter((x) => x === "sauver").length');
  const nu = (code) => JSON.parse(JSON.stringify(p.evaluer(code)));
  const etatsOverlay = () => p.appels.filter((a) => a.nom === 'overlay_etat').map((a) => JSON.parse(JSON.stringify(a.args.etat)));
  const confirmation = () => ({
    affichee: $('confirmOverlay').style.display === 'flex',
    titre: $('confirmTitre').textContent,
    corps: $('confirmCorps').textContent,
  });
  return { ...p, $, cartes, valeurs, geste, touche, sauvegardes, nu, etatsOverlay, confirmation };
}

const chasse = (pokemon, extra = {}) => ({
  pokemon, dex: 'sv', methode: 'rencontre', bonus: [], compteur: 0, debut: '2026-12-01T10:00:00.000Z', ...extra,
});

test('creating a hunt through its dialog', async (t) => {
  await t.test('the rate line follows the game, the method and the boxes; the hunt goes first', async () => {
    const p = pageChasse({ chasses: [chasse('eevee')] });
    p.$('chasseNouvelle').click();
    assert.strictEqual(p.$('chasseOverlay').style.display, 'flex');
    const jeu = p.$('chasseJeu');
    jeu.value = 'pla';
    jeu.dispatchEvent(new p.window.Event('change'));
    p.$('chasseMethode').value = 'megapparition';
    p.$('chasseMethode').dispatchEvent(new p.window.Event('change'));
    assert.strictEqual(p.$('chasseTaux').textContent, 'Taux estimé : 1/315  —  13 tirages sur 1/4096');
    const boites = [...p.document.querySelectorAll('#chasseBonus .chasse-bonus-case')];
    assert.deepStrictEqual(boites.map((b) => b.textContent), ['Charme Chroma+3 tirages', 'Page de Pokédex complète+3 tirages']);
    for (const b of boites) b.querySelector('input').checked = true;
    p.$('chasseBonus').dispatchEvent(new p.window.Event('change'));
    assert.strictEqual(p.$('chasseTaux').textContent, 'Taux estimé : 1/216  —  19 tirages sur 1/4096');

    // Switching to sv keeps the charm (now 2 rolls) and falls back to the first method.
    jeu.value = 'sv';
    jeu.dispatchEvent(new p.window.Event('change'));
    assert.strictEqual(p.$('chasseMethode').value, 'rencontre');
    assert.deepStrictEqual([...p.document.querySelectorAll('#chasseBonus input')].map((b) => [b.value, b.checked]),
      [['charme', true], ['sandwich', false]]);
    // An egg takes no sandwich: Masuda offers the charm alone; back on wild encounters the sandwich is offered again, unticked.
    p.document.querySelector('#chasseBonus input[value="sandwich"]').checked = true;
    p.$('chasseBonus').dispatchEvent(new p.window.Event('change'));
    p.$('chasseMethode').value = 'masuda';
    p.$('chasseMethode').dispatchEvent(new p.window.Event('change'));
    assert.deepStrictEqual([...p.document.querySelectorAll('#chasseBonus input')].map((b) => [b.value, b.checked]), [['charme', true]]);
    assert.strictEqual(p.$('chasseTaux').textContent, 'Taux estimé : 1/512  —  8 tirages sur 1/4096');
    p.$('chasseMethode').value = 'rencontre';
    p.$('chasseMethode').dispatchEvent(new p.window.Event('change'));
    assert.deepStrictEqual([...p.document.querySelectorAll('#chasseBonus input')].map((b) => [b.value, b.checked]),
      [['charme', true], ['sandwich', false]]);
    jeu.value = 'letsgo';
    jeu.dispatchEvent(new p.window.Event('change'));
    p.$('chasseMethode').value = 'chaine';
    p.$('chasseMethode').dispatchEvent(new p.window.Event('change'));
    // The charm counts on top of a chain, which adds rolls.
    assert.strictEqual(p.$('chasseTaux').textContent, 'Taux estimé : 1/273  —  15 tirages sur 1/4096');
    jeu.value = 'cobblemon';
    jeu.dispatchEvent(new p.window.Event('change'));
    p.$('chasseMethode').value = 'fossile';
    p.$('chasseMethode').dispatchEvent(new p.window.Event('change'));
    assert.strictEqual(p.$('chasseTaux').textContent,
      "Taux estimé : 1/100  —  cette méthode a sa propre règle, les bonus ne s'y ajoutent pas.  —  valeurs d'origine du mod ; un serveur peut les régler autrement.");
    jeu.value = 'letsgo';
    jeu.dispatchEvent(new p.window.Event('change'));
    p.$('chasseMethode').value = 'chaine';
    p.$('chasseMethode').dispatchEvent(new p.window.Event('change'));
    p.document.querySelector('#chasseBonus input[value="charme"]').checked = true;
    p.$('chasseBonus').dispatchEvent(new p.window.Event('change'));

    p.$('chasseValider').click();
    assert.strictEqual(p.$('chasseErreur').textContent, "Choisis d'abord un Pokémon.");
    const champ = p.$('chasseRecherche');
    champ.value = ' PIK ';
    champ.dispatchEvent(new p.window.Event('input'));
    assert.deepStrictEqual([...p.$('chasseSuggestions').children].map((b) => b.textContent), ['Pikachu']);
    p.$('chasseSuggestions').firstElementChild.click();
    assert.strictEqual(p.document.querySelector('.chasse-choisi-nom').textContent, 'Pikachu');
    p.$('chasseValider').click();
    assert.strictEqual(p.$('chasseOverlay').style.display, 'none');
    assert.deepStrictEqual(p.nu('chasses.map((c) => [c.pokemon, c.dex, c.methode, c.bonus, c.compteur])'),
      [['pikachu', 'letsgo', 'chaine', ['charme'], 0], ['eevee', 'sv', 'rencontre', [], 0]]);
    assert.ok(!Number.isNaN(Date.parse(p.nu('chasses[0].debut'))));
    assert.strictEqual(p.sauvegardes(), 1);
    assert.strictEqual(p.$('chasseResume').textContent, '2 chasses en cours  ·  0 rencontre au total');
  });

  await t.test('the same species twice in one game is refused, in another game allowed', () => {
    const p = pageChasse({ chasses: [chasse('eevee')] });
    p.evaluer('currentTab = "sv"');
    p.$('chasseNouvelle').click();
    assert.strictEqual(p.$('chasseJeu').value, 'sv', 'the open game is preselected');
    const champ = p.$('chasseRecherche');
    champ.value = 'évo';
    champ.dispatchEvent(new p.window.Event('input'));
    champ.dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    p.$('chasseValider').click();
    assert.strictEqual(p.$('chasseErreur').textContent, 'Une chasse est déjà en cours pour ce Pokémon dans ce jeu.');
    p.$('chasseJeu').value = 'swsh';
    p.$('chasseJeu').dispatchEvent(new p.window.Event('change'));
    assert.strictEqual(p.$('chasseErreur').textContent, '');
    p.$('chasseValider').click();
    assert.deepStrictEqual(p.nu('chasses.map((c) => c.dex)'), ['swsh', 'sv']);
  });

  await t.test('the species field is a combobox: the arrows walk its suggestions, Enter takes one, Escape closes them first', () => {
    const p = pageChasse();
    p.evaluer(`allEntries = ${JSON.stringify([...ENTREES,
      { id: 172, speciesId: 172, name: 'pichu', display: 'Pichu', displayEn: 'Pichu', gen: 2 },
      { id: 21, speciesId: 21, name: 'spearow', display: 'Piafabec', displayEn: 'Spearow', gen: 1 }])}`);
    p.$('chasseNouvelle').click();
    const champ = p.$('chasseRecherche');
    const boite = p.$('chasseSuggestions');
    champ.focus();
    const etat = () => {
      const active = p.document.getElementById(champ.getAttribute('aria-activedescendant') || '');
      return `${champ.getAttribute('aria-expanded')} ${active ? active.textContent : '-'}`;
    };
    assert.strictEqual(champ.getAttribute('role'), 'combobox');
    assert.strictEqual(champ.getAttribute('aria-controls'), 'chasseSuggestions');
    assert.strictEqual(boite.getAttribute('role'), 'listbox');
    assert.strictEqual(etat(), 'false -');
    assert.strictEqual(p.touche('ArrowDown', champ), false, 'nothing to walk: the key is the field\'s');
    champ.value = 'pi';
    champ.dispatchEvent(new p.window.Event('input'));
    const options = [...boite.children];
    assert.deepStrictEqual(options.map((o) => [o.textContent, o.getAttribute('role'), o.tabIndex]),
      [['Pikachu', 'option', -1], ['Pichu', 'option', -1], ['Piafabec', 'option', -1]], 'options, none a Tab stop');
    const vus = [etat()];
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowUp', 'ArrowUp']) {
      assert.ok(p.touche(key, champ), key);
      vus.push(etat());
    }
    assert.deepStrictEqual(vus, ['true -', 'true Pikachu', 'true Pichu', 'true Piafabec', 'true Pikachu', 'true Piafabec', 'true Pichu']);
    assert.deepStrictEqual(options.map((o) => o.getAttribute('aria-selected')), ['false', 'true', 'false']);
    assert.strictEqual(p.document.activeElement, champ, 'the focus never leaves the field');

    assert.ok(p.touche('Escape', champ));
    assert.strictEqual(etat(), 'false -');
    assert.ok(boite.hidden && boite.children.length === 0);
    assert.strictEqual(p.$('chasseOverlay').style.display, 'flex', 'the first Escape closes the suggestions only');

    champ.dispatchEvent(new p.window.Event('input'));
    p.touche('ArrowUp', champ);
    assert.ok(p.touche('Enter', champ));
    assert.strictEqual(p.document.querySelector('.chasse-choisi-nom').textContent, 'Piafabec', 'Enter takes the one reached');
    assert.strictEqual(etat(), 'false -');
    assert.strictEqual(p.document.activeElement, p.$('chasseJeu').closest('.select-wrap').querySelector('.select-btn'),
      "the game's menu, not its select, which takes no focus");
  });

  await t.test('a space typed in the search field is a space, and Escape closes', () => {
    const p = pageChasse({ chasses: [chasse('eevee', { compteur: 4 })] });
    p.$('chasseNouvelle').click();
    const champ = p.$('chasseRecherche');
    champ.focus();
    assert.strictEqual(p.touche(' ', champ), false);
    assert.deepStrictEqual(p.valeurs(), [4]);
    p.touche('Escape', champ);
    assert.strictEqual(p.$('chasseOverlay').style.display, 'none');
  });
});

test('counting', async (t) => {
  await t.test('buttons, keys and global steps count on the target and never below zero', async () => {
    const p = pageChasse({ chasses: [chasse('eevee', { compteur: 1 }), chasse('pikachu')] });
    await p.attendre();
    assert.deepStrictEqual(p.cartes().map((c) => c.classList.contains('visee')), [true, false]);
    p.geste(1, '+10').click();
    p.geste(1, '-1').click();
    assert.deepStrictEqual(p.valeurs(), [1, 9]);
    assert.strictEqual(p.$('annonce').textContent, 'Pikachu : 9 rencontres.');
    p.cartes()[1].querySelector('.chasse-nom').click();
    assert.deepStrictEqual(p.cartes().map((c) => c.classList.contains('visee')), [false, true]);
    p.document.activeElement.blur();
    for (const k of [' ', ' ', 'Backspace']) assert.ok(p.touche(k));
    assert.deepStrictEqual(p.valeurs(), [1, 10]);
    assert.match(p.$('chasseClavier').textContent, /sur Pikachu.*Ctrl\+Alt\+↑.*\(clique une autre carte pour la viser\)/);

    // From the game, whatever page is shown.
    p.evaluer('showPage("national")');
    p.emettre('chasse-pas', -1);
    p.emettre('chasse-pas', 0);
    p.emettre('chasse-pas', 'x');
    assert.deepStrictEqual(p.nu('chasses.map((c) => c.compteur)'), [1, 9]);
    assert.strictEqual(p.$('annonce').textContent, 'Pikachu : 9 rencontres.', 'told from the game too');
    p.evaluer('showPage("chasse")');
    p.geste(0, '-1').click();
    p.geste(0, '-1').click();
    assert.deepStrictEqual(p.valeurs(), [0, 9]);
    assert.strictEqual(p.$('annonce').textContent.trim(), 'Évoli : 0 rencontre.', 'told again at zero');
    assert.strictEqual(p.sauvegardes(), 8);
  });

  await t.test('after a click on "+1", Enter presses that button and does not conclude', () => {
    const p = pageChasse({ chasses: [chasse('eevee', { compteur: 4000 })] });
    p.geste(0, '+1').focus();
    p.geste(0, '+1').click();
    assert.strictEqual(p.document.activeElement, p.geste(0, '+1'), 'the focus stays on the redrawn button');
    assert.strictEqual(p.$('annonce').textContent, 'Évoli : 4\u202f001 rencontres.');
    assert.strictEqual(p.touche('Enter'), false);
    assert.strictEqual(p.nu('chasses.length'), 1);
    p.document.activeElement.blur();
    assert.strictEqual(p.touche('Enter'), true);
    assert.strictEqual(p.nu('chasses.length'), 0);
  });

  await t.test('without a hunt a step does nothing; with one hunt no card is marked', () => {
    const p = pageChasse();
    p.emettre('chasse-pas', 1);
    assert.strictEqual(p.touche(' '), false);
    assert.strictEqual(p.sauvegardes(), 0);
    assert.match(p.$('chasseListe').textContent, /^Aucune chasse en cours\./);
    assert.strictEqual(p.$('chasseClavier').hidden, true);
    p.evaluer(`chasses = [${JSON.stringify(chasse('eevee'))}]; dessinerChasses();`);
    assert.strictEqual(p.document.querySelectorAll('.chasse-carte.visee').length, 0);
  });
});

test('a card shows the situation and the chance so far', () => {
  const p = pageChasse({ chasses: [chasse('magikarp', { dex: 'pla', methode: 'apparition', bonus: ['charme', 'sandwich'], compteur: 4096 })] });
  const carte = p.cartes()[0];
  assert.strictEqual(carte.querySelector('.chasse-nom').textContent, 'Magicarpe');
  // Its counter and steps are named after it, keeping the text they show.
  assert.deepStrictEqual([carte.querySelector('.chasse-compteur'), ...carte.querySelectorAll('.chasse-bouton')]
    .map((el) => [el.getAttribute('role'), el.getAttribute('aria-label')]),
  [['group', 'Compteur de Magicarpe'], [null, '+1 pour Magicarpe'], [null, '+10 pour Magicarpe'], [null, '−1 pour Magicarpe']]);
  assert.match(carte.querySelector('.chasse-meta').textContent,
    /^🏹 Légendes Pokémon : Arceus {2}· {2}Apparition massive {2}\+ {2}Charme Chroma {2}· {2}1\/141 {2}· {2}commencée il y a \d+ (jours|mois)$/);
  // Whatever the count, 100 % is never announced.
  assert.strictEqual(carte.querySelector('.chasse-cote').textContent, "> 99,99 % des dresseurs l'auraient déjà trouvé");
  assert.ok(Number.parseFloat(carte.querySelector('.chasse-barre i').style.width) > 99.99);
  const cote = (compteur, dex = 'swsh') => {
    p.evaluer(`chasses = [${JSON.stringify(chasse('magikarp', { dex, methode: 'rencontre', bonus: [], compteur }))}]; dessinerChasses();`);
    return p.cartes()[0].querySelector('.chasse-cote').textContent.replace(" % des dresseurs l'auraient déjà trouvé", '');
  };
  assert.deepStrictEqual([0, 1, 100, 4096, 20000, 22000, 40000, 100000].map((n) => cote(n)),
    ['0', '< 1', '2', '63', '99', '99,5', '99,99', '> 99,99']);
  cote(1);
  assert.match(p.cartes()[0].querySelector('.chasse-cote').title, /^Probabilité d'avoir eu au moins un chromatique en 1 rencontre\. /);
});

test('a hunt is named in French before the entries are read, from the embedded reserve, its preposition elided', () => {
  const p = chargerPage({ html: 'page', scripts: ['js/donnees-embarquees.js', ...SCRIPTS, 'js/fiche.js'] });
  p.evaluer('allEntries = [];');
  assert.deepStrictEqual(['wynaut', 'growlithe-hisui', 'eevee', 'pas-un-pokemon']
    .map((slug) => p.evaluer(`deNom(nomDeChasse({ pokemon: '${slug}' }))`)),
  ['d’Okéoké', 'de Caninos (Hisui)', 'd’Évoli', 'de pas-un-pokemon']);
});

test('concluding a hunt', async (t) => {
  await t.test('ticks the shiny and the catch, keeps the frozen rate and tells the player', () => {
    const p = pageChasse({ chasses: [chasse('eevee', { methode: 'masuda', bonus: ['charme'], compteur: 1234 })] });
    p.geste(0, 'trouve').click();
    assert.deepStrictEqual(p.nu('[[...bucketFor("sv").shiny], [...bucketFor("sv").caught], chasses.length]'),
      [['eevee'], ['eevee'], 0]);
    const fini = p.nu('chassesFinies[0]');
    assert.deepStrictEqual(Object.keys(fini), ['pokemon', 'dex', 'methode', 'bonus', 'compteur', 'taux', 'debut', 'fin']);
    assert.deepStrictEqual({ ...fini, fin: undefined }, {
      pokemon: 'eevee', dex: 'sv', methode: 'masuda', bonus: ['charme'], compteur: 1234, taux: 512,
      debut: '2026-12-01T10:00:00.000Z', fin: undefined,
    });
    assert.deepStrictEqual(p.confirmation(), {
      affichee: true,
      titre: '✨ Évoli est à toi',
      corps: '1\u202f234 rencontres🎮 Pokémon Écarlate / VioletIl est coché en chromatique et en forme normale — un chromatique attrapé est aussi un Pokémon possédé.',
    });
    assert.ok(p.nu('journalFactice').includes('compteurs') && p.nu('journalFactice').includes('liste:true'));
  });

  await t.test('an unknown species keeps the hunt open', () => {
    const p = pageChasse({ chasses: [chasse('missingno')] });
    p.geste(0, 'trouve').click();
    assert.strictEqual(p.confirmation().titre, 'Ce Pokémon est introuvable');
    assert.strictEqual(p.nu('chasses.length'), 1);
    assert.strictEqual(p.nu('chassesFinies.length'), 0);
  });
});

test('abandoning asks for the name from 500 encounters on', async () => {
  for (const [compte, mot] of [[499, false], [500, true]]) {
    const p = pageChasse({ chasses: [chasse('eevee', { compteur: compte })] });
    p.geste(0, 'abandon').click();
    assert.strictEqual(p.confirmation().titre, 'Abandonner la chasse de Évoli ?');
    assert.strictEqual(p.$('confirmSaisieBloc').hidden, !mot, `at ${compte}`);
    if (mot) {
      assert.ok(p.$('confirmValider').disabled);
      p.$('confirmSaisie').value = '  ÉVOLI ';
      p.$('confirmSaisie').dispatchEvent(new p.window.Event('input'));
    }
    p.$('confirmValider').click();
    await p.attendre();
    assert.strictEqual(p.nu('chasses.length'), 0);
    assert.strictEqual(p.nu('chassesFinies.length'), 0, 'nothing is kept of an abandoned hunt');
  }
});

test('the board of finished hunts', async (t) => {
  const fini = (pokemon, compteur, taux, fin = '2026-12-10T10:00:00.000Z') => ({
    pokemon, dex: 'sv', methode: 'rencontre', bonus: [], compteur, taux, debut: null, fin,
  });
  const chiffres = (p) => [...p.document.querySelectorAll('.tableau-chiffre')].map((c) => [c.className, c.textContent]);

  await t.test('the luck ratio needs three rated hunts', () => {
    assert.strictEqual(pageChasse().$('chasseTableau').hidden, true);
    const deux = pageChasse({ finies: [fini('eevee', 10, 4096), fini('pikachu', 20, 4096)] });
    assert.deepStrictEqual(chiffres(deux).map(([, t]) => t), [
      '2chromatiques trouvés', '30rencontres en tout', '20la plus longue', '10la plus courte',
    ]);
    const p = pageChasse({
      finies: [fini('eevee', 1000, 2000), fini('pikachu', 3000, 4000), fini('magikarp', 3000, 4000), fini('eevee', 5, 0)],
    });
    assert.deepStrictEqual(chiffres(p).slice(-1), [['tableau-chiffre chanceux', '×0,70de la moyenne — chanceux']]);
    assert.match(p.document.querySelector('.tableau-chiffre.chanceux').title, /Calculé sur 3 chasses\.$/);
  });

  await t.test('lists the eight most recent, newest first', () => {
    const finies = Array.from({ length: 9 }, (_, i) => fini('eevee', i + 1, 4096));
    const p = pageChasse({ finies });
    const lignes = [...p.document.querySelectorAll('.tableau-ligne .tableau-rencontres')].map((e) => e.textContent);
    assert.deepStrictEqual(lignes, ['9', '8', '7', '6', '5', '4', '3', '2']);
    assert.match(p.$('chasseTableau').textContent, /et 1 de plus, plus anciennes\.$/);
    assert.strictEqual(p.document.querySelector('.tableau-meta').textContent, '🔮 Écarlate / Violet  ·  Rencontres sauvages  ·  1/4096');
  });
});

test('the overlay follows the target', async (t) => {
  await t.test('every redraw pushes the target; the last conclusion makes it inactive', async () => {
    const p = pageChasse({ chasses: [chasse('eevee', { compteur: 2 })], overlay: OVERLAY });
    await p.attendre(5);
    assert.strictEqual(p.$('overlayBtn').hidden, false);
    assert.strictEqual(p.$('overlayBtn').textContent, "📺 Arrêter l'overlay");
    assert.strictEqual(p.$('overlayEtat').textContent, `Source navigateur dans OBS : ${OVERLAY}`);
    p.geste(0, '+1').click();
    await p.attendre();
    assert.deepStrictEqual(p.etatsOverlay().at(-1), {
      actif: true,
      nom: 'Évoli',
      sprite: 'https://s3.pokeos.com/pokeos-uploads/assets/pokemon/home/render/shiny/133.png?v=3',
      sprites: [
        'https://s3.pokeos.com/pokeos-uploads/assets/pokemon/home/render/shiny/133.png?v=3',
        'https://raw.githubusercontent.com/PokeAPI/sprites/master/sprites/pokemon/other/official-artwork/shiny/133.png',
      ],
      compteur: 3,
      meta: '🔮 Écarlate / Violet  ·  Rencontres sauvages  ·  1/4096',
      chance: 1 - (1 - 1 / 4096) ** 3,
    });
    p.geste(0, 'trouve').click();
    await p.attendre();
    assert.deepStrictEqual(p.etatsOverlay().at(-1), { actif: false });
  });

  await t.test('stopped, nothing is pushed; starting tells the address, a failure says why', async () => {
    let demarrages = 0;
    const p = pageChasse({
      chasses: [chasse('eevee')],
      commandes: {
        overlay_demarrer: () => {
          demarrages += 1;
          if (demarrages === 2) throw 'Aucun port libre entre 8760 et 8779 pour l\'overlay.';
          return OVERLAY;
        },
        overlay_arreter: () => true,
      },
    });
    await p.attendre(5);
    p.geste(0, '+1').click();
    assert.deepStrictEqual(p.etatsOverlay(), []);
    p.$('overlayBtn').click();
    await p.attendre(5);
    assert.strictEqual(p.confirmation().titre, "L'overlay est en ligne");
    assert.match(p.confirmation().corps, /^http:\/\/127\.0\.0\.1:8760\/ adresse.*Dans OBS : Sources/);
    assert.strictEqual(p.etatsOverlay().at(-1).compteur, 1);
    p.$('confirmValider').click();
    p.$('overlayBtn').click();
    await p.attendre(5);
    assert.strictEqual(p.$('overlayBtn').textContent, '📺 Overlay OBS');
    p.$('overlayBtn').click();
    await p.attendre(5);
    assert.deepStrictEqual(p.confirmation(), {
      affichee: true, titre: "L'overlay n'a pas pu démarrer", corps: "Aucun port libre entre 8760 et 8779 pour l'overlay.",
    });
    assert.strictEqual(p.$('overlayBtn').hasAttribute('aria-disabled'), false);
  });
});
