'use strict';
// The Mystery Gift page: rows read by name, the three filters and the search,
// the list in batches, and the card of one distribution.
const test = require('node:test');
const assert = require('node:assert');
const { pageDeFiche } = require('./page-fiche');

function page() {
  const p = pageDeFiche({ modules: [], scripts: ['../tests/page/fixtures/cadeaux-factices.js', 'js/cadeaux.js'] });
  p.evaluer("showPage('cadeaux')");
  const lignes = () => [...p.$('cadeauxListe').querySelectorAll('.cadeau-ligne')];
  const evenements = () => lignes().map((l) => l.querySelector('.cadeau-evenement').textContent);
  function choisir(id, valeur) {
    const el = p.$(id);
    el.value = valeur;
    el.dispatchEvent(new p.window.Event(el.tagName === 'INPUT' ? 'input' : 'change'));
  }
  const options = (id) => [...p.$(id).options].map((o) => o.textContent);
  const carte = () => p.$('cadeauOverlay');
  // The card's key → value lines, in order.
  const champs = () => {
    const c = [...carte().querySelectorAll('.cadeau-champs > span')];
    const paires = [];
    for (let i = 0; i < c.length; i += 3) paires.push([c[i].textContent, c[i + 2].textContent]);
    return paires;
  };
  return { ...p, lignes, evenements, choisir, options, carte, champs };
}

test('a raw row reads as a named object; a missing text or detail reads as empty', () => {
  const p = page();
  const jirachi = p.evaluer('cadeauLu(DISTRIBUTIONS[3])');
  assert.deepStrictEqual({ ...jirachi, jeux: [...jirachi.jeux], detail: jirachi.detail.nom_us }, {
    nom: 'Jirachi', espece: 385, gen: 4, jeux: ['dp'], categorie: 'fabuleux', chromatique: 'non_shiny',
    evenement: 'Tanabata Jirachi 2007 (Ganlon Berry)', methode: 'Carte Cadeau Mystère', regions: 'Cartes en japonais',
    periode: '', source: 'projectpokemon/EventsGallery', forme: 385, detail: 'Tanabata Jirachi',
  });
  const pikachu = p.evaluer('cadeauLu(DISTRIBUTIONS[6])');
  assert.deepStrictEqual([pikachu.regions, pikachu.detail, pikachu.chromatique], ['', null, 'shiny_garanti']);
  assert.deepStrictEqual(JSON.parse(p.evaluer("JSON.stringify(['Électrik', 'electrik', 'Ténèbres', 'Lumière', ''].map(typeParNom))")),
    [13, 13, 17, null, null]);
});

test('the menus offer only what the table holds, the search and filters narrow the list', () => {
  const p = page();
  assert.deepStrictEqual(p.options('cadeauxGen'),
    ['Toutes générations', 'Génération 4', 'Génération 5', 'Génération 6', 'Génération 9']);
  const jeux = p.evaluer("['dp', 'pt', 'hgss', 'bw', 'xy', 'oras', 'sv'].map((k) => gameByKey[k].tab)");
  assert.deepStrictEqual(p.options('cadeauxJeu'), ['Tous les jeux', ...jeux], 'in catalogue order, no Legends, no Cobblemon');
  assert.strictEqual(p.texte('cadeauxCompte'), '8 distributions');

  // [search, generation, game, rarity] → the events listed
  const cas = [
    [['151', 'all', 'all', 'all'], ['Anniversary Mew', 'Anniversary Mew', 'GF Mew']],
    [['tanabata', 'all', 'all', 'all'], ['Tanabata Jirachi 2007 (Ganlon Berry)', 'Tanabata Jirachi 2008']],
    [['  MEW ', 'all', 'hgss', 'all'], ['Anniversary Mew', 'Anniversary Mew']],
    [['', '6', 'all', 'all'], ['GF Mew', 'メガトウキョ Shiny Pikachu (JPN) (F)']],
    [['', 'all', 'all', 'chromatique'], ['メガトウキョ Shiny Pikachu (JPN) (F)']],
    [['', 'all', 'all', 'normal'], ['メガトウキョ Shiny Pikachu (JPN) (F)', 'ポケセン Pikachu (Jumbo)']],
    [['', '4', 'all', 'chromatique'], []],
  ];
  for (const [[q, gen, jeu, rarete], attendu] of cas) {
    p.choisir('cadeauxGen', gen);
    p.choisir('cadeauxJeu', jeu);
    p.choisir('cadeauxRarete', rarete);
    p.choisir('cadeauxQ', q);
    assert.deepStrictEqual(p.evenements(), attendu, JSON.stringify([q, gen, jeu, rarete]));
    assert.strictEqual(p.texte('cadeauxCompte'), `${attendu.length} sur 8 distributions`);
    const actifs = ['cadeauxQ', 'cadeauxGen', 'cadeauxJeu', 'cadeauxRarete'].filter((id) => p.$(id).classList.contains('filtering'));
    assert.deepStrictEqual(actifs, [q.trim() && 'cadeauxQ', gen !== 'all' && 'cadeauxGen', jeu !== 'all' && 'cadeauxJeu',
      rarete !== 'all' && 'cadeauxRarete'].filter(Boolean));
  }
  assert.strictEqual(p.$('cadeauxListe').textContent, 'Aucune distribution ne correspond.');
});

test('a row shows its labels, and the shiny render when the gift was shiny', () => {
  const p = page();
  p.choisir('cadeauxQ', 'pikachu');
  const [shiny, normal] = p.lignes();
  const etiquettes = (l) => [...l.querySelectorAll('.cadeau-etiq')].map((e) => e.textContent);
  assert.deepStrictEqual(etiquettes(shiny), ['✨ Chromatique garanti',
    ...p.evaluer("['xy', 'oras'].map((k) => gameByKey[k].tab)")]);
  assert.strictEqual(shiny.querySelector('.cadeau-etiq.chroma').title, 'Distribué directement en chromatique.');
  assert.match(shiny.querySelector('img').src, /\/render\/shiny\/25\.png/);
  assert.match(normal.querySelector('img').src, /\/render\/25\.png/);
  assert.strictEqual(shiny.querySelector('.cadeau-nom').textContent, 'Pikachu#0025');
  p.choisir('cadeauxQ', 'tanabata');
  assert.deepStrictEqual(etiquettes(p.lignes()[0]).filter((t) => !t.includes('Diamant')),
    ['✴ Fabuleux', 'Cartes en japonais', 'détaillé']);
});

test('a long list comes in batches', () => {
  const p = page();
  p.evaluer('for (let i = 0; i < 70; i += 1) DISTRIBUTIONS.push(DISTRIBUTIONS[0].slice());');
  p.choisir('cadeauxQ', '');
  assert.strictEqual(p.lignes().length, 60);
  const plus = p.$('cadeauxListe').querySelector('.cadeaux-plus');
  assert.strictEqual(plus.textContent, 'Afficher plus (18 restants)');
  plus.click();
  assert.strictEqual(p.lignes().length, 78);
  assert.strictEqual(p.$('cadeauxListe').querySelector('.cadeaux-plus'), null);
});

test('the card of a detailed gift: the distribution, the specimen, its ball and its moves', async () => {
  const p = page();
  p.choisir('cadeauxQ', 'ganlon');
  p.lignes()[0].click();
  assert.strictEqual(p.carte().style.display, 'flex');
  assert.strictEqual(p.texte('cadeauEyebrow'), 'Tanabata Jirachi 2007 (Ganlon Berry)');
  assert.strictEqual(p.texte('cadeauTitre'), 'Jirachi');
  assert.strictEqual(p.carte().querySelector('.cadeau-tete-no').textContent, 'N° 0385');
  const dp = p.evaluer("gameByKey.dp.tab");
  assert.deepStrictEqual(p.champs(), [
    ['Méthode', 'Carte Cadeau Mystère'], ['Jeux', dp], ['Région', 'Cartes en japonais'], ['Génération', 'Génération 4'],
    ['Nom (US)', 'Tanabata Jirachi'], ['Type', ''], ['Niveau', '5'], ['Talent', 'Sérénité'], ['Ball', 'Mémoire Ball'],
    ['Objet tenu', 'Baie Lingan'], ['Ruban', 'Ruban Classique'], ['Dresseur', 'Tanabata'], ['N° ID', '07077'],
    ['Capacités', 'VœuChoc MentalReposDraco Météore'],
  ], 'no line without a value; no stats block without an embedded record');
  const types = [...p.carte().querySelectorAll('.cadeau-valeur')][5].querySelectorAll('img');
  assert.deepStrictEqual([...types].map((i) => i.alt), ['Acier', 'Psy']);
  const ball = [...p.carte().querySelectorAll('.cadeau-icone img')];
  assert.deepStrictEqual(ball.map((i) => i.src), [
    'https://raw.githubusercontent.com/PokeAPI/sprites/master/sprites/items/cherish-ball.png']);
  const exclusive = p.carte().querySelector('.cadeau-capacite.exclusive');
  assert.strictEqual(exclusive.textContent.trim(), 'Draco Météore');
  assert.strictEqual(exclusive.title, 'Attaque exclusive à cette distribution');
  ball[0].dispatchEvent(new p.window.Event('error'));
  assert.strictEqual(p.carte().querySelector('.cadeau-icone img'), null, 'a ball image that fails goes, its name stays');
  await p.attendre(15);
  assert.strictEqual(p.document.activeElement, p.$('cadeauFermer'));
  p.document.activeElement.dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  assert.strictEqual(p.carte().style.display, 'none');
});

test('cards without a detail, with an empty ball, and with the species\' base stats', () => {
  const p = page();
  const ouvrir = (q) => {
    p.choisir('cadeauxQ', q);
    p.lignes()[0].click();
  };
  ouvrir('GF Mew');
  assert.match(p.carte().querySelector('.cadeau-manque').textContent,
    /^Non relevé pour cette distribution — ni Dresseur d’Origine, ni ID, ni niveau, ni Ball, ni attaques\. Poképédia/);
  ouvrir('victini');
  assert.deepStrictEqual(p.champs().slice(4).map(([cle]) => cle), ['Type', 'Niveau'], 'an empty ball has no line');
  ouvrir('shiny pikachu');
  assert.strictEqual(p.carte().querySelector('.cadeau-tete-chroma').textContent, 'Distribué directement en chromatique.');
  assert.match(p.carte().querySelector('.cadeau-tete-sprite img').src, /\/render\/shiny\/25\.png/);
  const stats = [...p.carte().querySelectorAll('.cadeau-stat')].map((s) =>
    [s.querySelector('.cadeau-stat-nom').textContent, s.querySelector('i').style.width, s.querySelector('.cadeau-stat-valeur').textContent]);
  assert.deepStrictEqual(stats.slice(0, 2), [['PV', `${(35 / 180) * 100}%`, '35'], ['Attaque', `${(55 / 180) * 100}%`, '55']]);
  assert.strictEqual(stats.length, 6);
});
