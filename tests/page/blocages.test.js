'use strict';
// Blockers of a game, from the fixture survey: the family of an obtaining
// record, the button of surveyed games only, and the screen's lists.
const test = require('node:test');
const assert = require('node:assert');
const { pageAventure } = require('./page-aventure');
const { pageDesOutils } = require('./reserves-reelles');

async function pageSur(onglet, options) {
  const p = pageAventure({ onglet, ...options });
  await p.evaluer(`showPage(${JSON.stringify(onglet)})`);
  await p.attendre(5);
  return p;
}

test('the family of an obtaining record, most blocking first', async () => {
  const p = await pageSur('gsc');
  const cas = [
    [null, null],
    [{ categorie: 'indisponible', mentions: [] }, 'absent'],
    [{ categorie: 'indisponible', mentions: [], sansLigne: true }, 'absent'],
    [{ categorie: 'sauvage', mentions: ['introuvable', 'echange'] }, 'absent'],
    // Caught in the wild, or given, it needs no trade partner.
    [{ categorie: 'sauvage', mentions: ['echange'] }, null],
    [{ categorie: 'sauvage', mentions: ['echange', 'offert'] }, null],
    [{ categorie: 'offert', mentions: ['echange', 'offert'] }, 'unique'],
    [{ categorie: 'offert', mentions: ['echange', 'fixe'] }, null],
    // A trade with a character of the game is made alone, once.
    [{ categorie: 'echange', mentions: ['echange'] }, 'unique'],
    [{ categorie: 'echange', mentions: [] }, 'unique'],
    [{ categorie: 'evolution', mentions: ['echange'] }, null],
    [{ categorie: 'offert', mentions: ['offert'] }, 'unique'],
    [{ categorie: 'offert', mentions: ['fixe'] }, null],
    [{ categorie: 'offert', mentions: ['troupeau'] }, null],
    [{ categorie: 'sauvage', mentions: [] }, null],
  ];
  for (const [record, famille] of cas) {
    p.evaluer(`obtentionDe = () => (${JSON.stringify(record)})`);
    assert.strictEqual(p.evaluer('blocageDe({})'), famille, JSON.stringify(record));
  }
});

test('the button shows for a surveyed game only, once the survey is loaded', async () => {
  const p = await pageSur('gsc');
  assert.strictEqual(p.$('blocagesBtn').hidden, false);
  await p.evaluer("showPage('national')");
  assert.strictEqual(p.$('blocagesBtn').hidden, true);
  p.evaluer("DONNEES_LIEUX.pokedexReleve = DONNEES_LIEUX.pokedexReleve.filter((k) => k !== 'gsc')");
  await p.evaluer("showPage('gsc')");
  assert.strictEqual(p.$('blocagesBtn').hidden, true);
  await p.evaluer('ouvrirBlocages()');
  assert.deepStrictEqual([p.$('blocagesEyebrow').textContent, p.$('blocagesTitre').textContent],
    ['Pokémon Or / Argent', 'Rien à dire ici']);
  assert.match(p.$('blocagesListe').textContent, /^Le Pokédex de ce jeu n’a pas été relevé/);

  const sans = await pageSur('gsc', { modules: [] });
  assert.strictEqual(sans.$('blocagesBtn').hidden, true);
});

test('a game opened before its survey has loaded shows the button once the survey arrives', async () => {
  const p = await pageSur('gsc', { modules: ['descriptions', 'attaques', 'cobblemon'] });
  assert.strictEqual(p.$('blocagesBtn').hidden, true, 'no survey yet');
  const script = p.injectes().find((s) => /donnees-lieux\.js$/.test(s.src));
  assert.ok(script, 'the dex asked for the survey');
  p.fournir('lieux');
  script.dispatchEvent(new p.window.Event('load'));
  // The survey's promise, then the grid's redraw: the outcome, however long they take.
  for (let tour = 0; tour < 500 && p.$('blocagesBtn').hidden; tour += 1) await p.attendre(1);
  assert.strictEqual(p.$('blocagesBtn').hidden, false);
});

test('Gold and Silver: what is missing per family, what one wishes for, and the sheet a click opens', async () => {
  const p = await pageSur('gsc');
  p.evaluer("bucketFor('gsc').caught.add('abra'); recherches = ['scizor']");
  await p.evaluer('ouvrirBlocages()');
  assert.strictEqual(p.$('blocagesOverlay').style.display, 'flex');
  assert.strictEqual(p.$('blocagesTitre').textContent, '5 Pokémon te bloqueront');
  const blocs = [...p.$('blocagesListe').querySelectorAll('.blocage')];
  assert.deepStrictEqual(blocs.map((b) => b.querySelector('.blocage-titre').textContent),
    ['Absents de cette version  ·  5 sur 6', 'Un seul exemplaire  ·  2']);
  assert.deepStrictEqual(blocs.map((b) => [...b.querySelectorAll('.blocage-entree')].map((e) => e.textContent)),
    [['Bulbizarre', 'Rattata', 'Mélofée', 'Kadabra', 'Alakazam'], ['Évoli', 'Cizayox']]);
  const cizayox = blocs[1].querySelectorAll('.blocage-entree')[1];
  assert.strictEqual(cizayox.querySelector('.blocage-cherche').title, 'Dans ta liste d’envies');
  assert.strictEqual(blocs[0].querySelector('.blocage-cherche'), null);
  p.cliquer(cizayox);
  assert.strictEqual(p.$('blocagesOverlay').style.display, 'none');
  assert.strictEqual(p.evaluer('previewEntry.name'), 'scizor');
});

test('with every absent and traded one caught, nothing blocks but the single gifts are still listed', async () => {
  const p = await pageSur('gsc');
  p.evaluer("for (const e of scopeEntries) if (blocageDe(e) === 'absent' || blocageDe(e) === 'echange') bucketFor('gsc').caught.add(e.name)");
  await p.evaluer('ouvrirBlocages()');
  assert.strictEqual(p.$('blocagesTitre').textContent, 'Rien ne te bloque');
  assert.deepStrictEqual([...p.$('blocagesListe').querySelectorAll('.blocage-titre')].map((t) => t.textContent),
    ['Un seul exemplaire  ·  2']);
  p.evaluer("bucketFor('gsc').caught.add('eevee'); bucketFor('gsc').caught.add('scizor')");
  await p.evaluer('ouvrirBlocages()');
  assert.strictEqual(p.$('blocagesListe').textContent, 'Tout ce qui reste s’attrape dans ce jeu. Bonne chasse.');
});

// What each game's survey gives only by a trade with a character of the game.
const ECHANGES_INTERNES = {
  rby: ['Canarticho', 'Excelangue', 'M. Mime', 'Lippoutou'],
  gsc: ['Rhinoféros', 'Ptéra'],
  swsh: ['Miaouss', 'Ponyta', 'Canarticho', 'Corayon', 'Zigzaton', 'Darumarond', 'Tutafeh'],
};

test('on the real surveys, a trade with a character of the game is one given once, never a blocker', async () => {
  for (const [onglet, attendus] of Object.entries(ECHANGES_INTERNES)) {
    const p = pageDesOutils({ jeux: { [onglet]: true }, scripts: ['blocages'], onglet });
    await p.evaluer('applyScope()');
    await p.evaluer('ouvrirBlocages()');
    const blocs = [...p.$('blocagesListe').querySelectorAll('.blocage')];
    const titres = blocs.map((b) => b.querySelector('.blocage-titre').textContent);
    assert.ok(!titres.some((t) => t.startsWith('Par échange seulement')), `${onglet} : ${titres}`);
    const unique = blocs.find((b) => b.querySelector('.blocage-titre').textContent.startsWith('Un seul exemplaire'));
    const noms = p.textes(unique, '.blocage-entree');
    for (const nom of attendus) assert.ok(noms.includes(nom), `${onglet} : ${nom} dans ${noms}`);
    const bloquants = blocs.filter((b) => !b.querySelector('.blocage-titre').textContent.startsWith('Un seul'))
      .flatMap((b) => p.textes(b, '.blocage-entree'));
    assert.ok(!attendus.some((nom) => bloquants.includes(nom)), onglet);
  }
});

const RELEVES = ['rby', 'jaune', 'gsc', 'cristal', 'rse', 'emeraude', 'frlg', 'dp', 'pt', 'hgss', 'bw', 'b2w2', 'xy', 'oras',
  'sm', 'usum', 'letsgo', 'swsh'];

// The games whose survey gives a source for every species of their own Pokédex but mythicals.
const COMPLETS = ['rby', 'rse', 'frlg', 'dp', 'hgss', 'bw', 'sm', 'letsgo', 'swsh'];

test('on every surveyed game, no species of its Pokédex is called absent unless a row says another game gives it', async () => {
  const p = pageDesOutils({ jeux: Object.fromEntries(RELEVES.map((k) => [k, true])), scripts: ['blocages'] });
  const absents = {};
  for (const [onglet, variante] of RELEVES.flatMap((k) => [[k, 'regional'], [k, 'second']])) {
    p.evaluer(`currentTab = ${JSON.stringify(onglet)}; currentVariant = ${JSON.stringify(variante)}`);
    await p.evaluer('applyScope()');
    const constat = JSON.parse(p.evaluer(`JSON.stringify((() => {
      const table = DONNEES_LIEUX.jeux[currentTab];
      const sansRangee = [];
      const dits = [];
      for (const e of scopeEntries) {
        if (blocageDe(e) !== 'absent') continue;
        const ligne = table[e.id] || table[e.speciesId];
        // A derived absence is no row of the survey: it must never reach a species of the dex.
        if (!ligne || DONNEES_LIEUX.textes[ligne[0]] === 'Aucune source ne le donne dans ce jeu') sansRangee.push(e.name);
        else dits.push(e.name);
      }
      return { sansRangee, dits };
    })())`));
    // Beyond its own Pokédex (the National), a game whose survey is whole says by its silence that a species is absent.
    if (variante === 'regional' || !COMPLETS.includes(onglet)) assert.deepStrictEqual(constat.sansRangee, [], `${onglet} ${variante}`);
    if (constat.dits.length) absents[onglet] = [...new Set([...(absents[onglet] || []), ...constat.dits])];
  }
  // Jirachi and Celebi from a bonus disc, Manaphy from Pokémon Ranger.
  assert.deepStrictEqual(absents, { rse: ['jirachi'], frlg: ['celebi'], dp: ['manaphy'], pt: ['manaphy'], hgss: ['manaphy'] });
  const incomplets = RELEVES.filter((k) => !COMPLETS.includes(k));
  assert.deepStrictEqual(p.evaluer(`JSON.stringify(${JSON.stringify(incomplets)}.filter((k) => Object.keys(DONNEES_LIEUX.jeux[k])
    .some((id) => DONNEES_LIEUX.categories[DONNEES_LIEUX.jeux[k][id][1]] === 'non-releve' && !FABULEUX.has(Number(id)))).length)`), String(incomplets.length));
});

test('Omega Ruby / Alpha Sapphire: the species its survey says nothing of are listed apart, and block nothing', async () => {
  const p = pageDesOutils({ jeux: { oras: true }, scripts: ['blocages'], onglet: 'oras' });
  await p.evaluer('applyScope()');
  await p.evaluer('ouvrirBlocages()');
  const blocs = [...p.$('blocagesListe').querySelectorAll('.blocage')];
  const titres = blocs.map((b) => b.querySelector('.blocage-titre').textContent);
  assert.ok(!titres.some((t) => t.startsWith('Absents')), String(titres));
  const nonReleves = blocs.find((b) => b.querySelector('.blocage-titre').textContent.startsWith('Non relevés'));
  const noms = p.textes(nonReleves, '.blocage-entree');
  // Nothing surveyed is missing, but the unsurveyed are: the title does not say nothing is.
  assert.strictEqual(p.$('blocagesTitre').textContent, `Rien de relevé ne te bloque · ${noms.length} Pokémon non relevés`);
  for (const nom of ['Magicarpe', 'Abra', 'Tentacool', 'Wailmer', 'Barpau', 'Tarinor']) assert.ok(noms.includes(nom), nom);
  assert.match(nonReleves.textContent, /il est incomplet, et ils s’y attrapent peut-être/);
});
