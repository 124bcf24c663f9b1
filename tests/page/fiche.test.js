'use strict';
// The Pokémon sheet's assembly: which blocks a tab or page shows, the
// identity band, availability per game, the cry, and the blocks read from
// the embedded record (stats with ranks, effort, abilities, breeding).
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { PAGE } = require('./harness');
const { pageDeFiche } = require('./page-fiche');

const PIKACHU = 25, PICHU = 172, EVOLI = 133, COSMOG = 789;

test('a game tab hides the availability, marks its Pokédex and widens the first appearance', async () => {
  const p = pageDeFiche({ onglet: 'frlg' });
  await p.ouvrir(PIKACHU);
  assert.ok(p.$('ficheBlocJeux').hidden);
  assert.ok(p.document.querySelector('#previewOverlay .colonnes').classList.contains('sans-jeux'));
  assert.strictEqual(p.texte('fichePremier'), 'Rouge / Bleu / Jaune  (génération 1)');
  const ici = p.textes('ficheDexRegionaux', '.dex-reg.ici');
  assert.deepStrictEqual(ici, ['n° 25 Kanto'], 'the regional Pokédex of FireRed/LeafGreen');
  assert.deepStrictEqual(p.textes('ficheTypes', '.type-img').length, 1);
  const carte = p.document.querySelector('#previewOverlay .preview-card');
  assert.strictEqual(carte.style.getPropertyValue('--teinte'), '#f4d23c', 'tinted by Électrik');
  assert.strictEqual(carte.style.getPropertyValue('--teinte-voile'), 'rgba(244,210,60,.12)');
  assert.deepStrictEqual([...p.$('ficheGabarit').querySelectorAll('dt')].map((d) => d.textContent),
    ['Taille', 'Poids', 'Capture', 'Éclosion', 'Courbe d\'exp.', 'Bonheur']);
  assert.strictEqual(p.$('ficheGabarit').querySelector('dd').textContent, '0,4 m');

  p.evaluer('currentTab = "home"');
  await p.ouvrir(PIKACHU);
  assert.ok(!p.$('ficheBlocJeux').hidden);
  assert.ok(!p.document.querySelector('#previewOverlay .colonnes').classList.contains('sans-jeux'));
  assert.deepStrictEqual(p.textes('ficheDexRegionaux', '.dex-reg.ici'), []);
});

test('a sheet opened from the server pages keeps only what the server has', async () => {
  const p = pageDeFiche({ page: 'pixelmonworld' });
  await p.ouvrir(PIKACHU);
  for (const id of ['ficheBlocJeux', 'ficheBlocPremier', 'ficheBlocRepro', 'ficheDexRegionaux']) assert.ok(p.$(id).hidden, id);
  assert.strictEqual(p.texte('ficheObtention'), '');
  assert.strictEqual(p.texte('ficheObtentionNav'), '');
  for (const id of ['ficheStats', 'ficheTalents', 'ficheEvolution', 'ficheAffinites', 'ficheAttaques']) {
    assert.notStrictEqual(p.texte(id), '', id);
  }
});

test('regional numbers fold beyond six, and open when the game\'s Pokédex lies further', async () => {
  const p = pageDeFiche();
  await p.ouvrir(PIKACHU);
  const bande = p.$('ficheDexRegionaux');
  const puces = [...bande.querySelectorAll('.dex-reg')];
  assert.strictEqual(puces.length, 17);
  assert.strictEqual(puces.filter((c) => !c.classList.contains('en-plus')).length, 6);
  const bouton = bande.querySelector('.dex-reg-plus');
  assert.strictEqual(bouton.textContent, '+ 11 autres');
  assert.strictEqual(bouton.getAttribute('aria-expanded'), 'false');
  bouton.click();
  assert.ok(bande.classList.contains('deplie'));
  assert.strictEqual(bouton.textContent, '− Replier');

  p.evaluer('currentTab = "swsh"');
  await p.ouvrir(PIKACHU);
  assert.ok(p.$('ficheDexRegionaux').classList.contains('deplie'), 'Galar is the 12th');
  assert.deepStrictEqual(p.textes('ficheDexRegionaux', '.dex-reg.ici'), ['n° 194 Galar', 'n° 85 Isolarmure']);
});

test('availability comes from the embedded table, in release order, with Cobblemon last', async () => {
  const p = pageDeFiche();
  await p.ouvrir(PICHU);
  const puces = p.textes('ficheJeux', '.jeu-puce');
  assert.strictEqual(puces[0], 'Or / Argent');
  assert.strictEqual(puces.at(-1), '⛏️ Cobblemon');
  assert.ok(!puces.includes('Rouge / Bleu'));
  assert.ok(puces.includes('Diamant Étincelant / Perle Scintillante'), 'the data\'s own slug of that group');
  assert.strictEqual(p.appels.length, 0);
});

test('without the table, availability asks the data API one Pokédex after the other', async () => {
  const demandes = [];
  let enVol = 0;
  const fetch = async (url) => {
    enVol += 1;
    assert.strictEqual(enVol, 1, 'one request at a time');
    demandes.push(url);
    await new Promise((r) => setTimeout(r, 1));
    enVol -= 1;
    if (url.endsWith('/kanto')) {
      return { ok: true, json: async () => ({ version_groups: [{ name: 'red-blue' }, { name: 'yellow' }], pokemon_entries: [{ pokemon_species: { url: 'https://pokeapi.co/api/v2/pokemon-species/25/' } }] }) };
    }
    if (url.endsWith('/original-johto')) throw new TypeError('coupé');
    if (url.endsWith('/galar')) {
      return { ok: true, json: async () => ({ version_groups: [{ name: 'sword-shield' }, { name: 'red-blue' }], pokemon_entries: [{ pokemon_species: { url: '/api/v2/pokemon-species/25/' } }] }) };
    }
    return { ok: false };
  };
  const p = pageDeFiche({ fetch});
  p.evaluer('DONNEES_EMBARQUEES.dispo = null');
  const carte = await p.evaluer('chargerDisponibilite()');
  assert.strictEqual(demandes.length, 24);
  assert.deepStrictEqual([...carte.get(PIKACHU)], ['red-blue', 'yellow', 'sword-shield']);
  assert.strictEqual(await p.evaluer('chargerDisponibilite()'), carte, 'built once');
  const garde = JSON.parse(p.window.localStorage.getItem('living-dex-cache-dispo'));
  assert.deepStrictEqual(garde.d, [[PIKACHU, ['red-blue', 'yellow', 'sword-shield']]]);

  const horsLigne = pageDeFiche();
  horsLigne.evaluer('DONNEES_EMBARQUEES.dispo = null');
  await horsLigne.ouvrir(PIKACHU, 20);
  assert.strictEqual(horsLigne.texte('ficheJeux'), 'Disponibilité indisponible hors ligne');
});

test('the cry: addresses by era, the next one on failure, hidden when none plays', async () => {
  const essais = [];
  let jouables = new Set();
  const p = pageDeFiche({
    avant(w) {
      w.Audio = class {
        constructor() { this.volume = 1; this.src = ''; }
        pause() {}
        play() {
          essais.push({ src: this.src, volume: this.volume });
          return jouables.has(this.src) ? Promise.resolve() : Promise.reject(new Error('NotSupportedError'));
        }
      };
    },
  });
  const base = 'https://raw.githubusercontent.com/PokeAPI/cries/main/cries/pokemon';
  const forme = { id: 10001, speciesId: 386 };
  assert.deepStrictEqual([...p.evaluer(`adressesDuCri(${JSON.stringify(forme)}, 2)`)],
    [`${base}/legacy/10001.ogg`, `${base}/legacy/386.ogg`, `${base}/latest/10001.ogg`]);
  assert.deepStrictEqual([...p.evaluer(`adressesDuCri(${JSON.stringify(forme)}, 6)`)], [`${base}/latest/10001.ogg`]);

  p.evaluer('currentTab = "rby"');
  await p.ouvrir(PIKACHU);
  assert.ok(!p.$('portraitSon').hidden);
  assert.strictEqual(essais.length, 0, 'nothing fetched before the click');
  jouables = new Set([`${base}/latest/25.ogg`]);
  p.$('portraitCri').click();
  await p.attendre(1);
  assert.deepStrictEqual(essais.map((e) => e.src), [`${base}/legacy/25.ogg`, `${base}/latest/25.ogg`]);
  assert.strictEqual(essais[0].volume, 0.7);
  assert.ok(!p.$('portraitCri').disabled);

  jouables = new Set();
  p.$('portraitCri').click();
  await p.attendre(1);
  assert.ok(p.$('portraitSon').hidden, 'no address plays: the cry hides itself');
  assert.ok(!p.$('portraitCri').disabled);
  await p.ouvrir(EVOLI);
  assert.ok(!p.$('portraitSon').hidden, 'the next sheet tries again');
});

test('the cry volume is kept, drawn and replayed on release', async () => {
  const joues = [];
  const p = pageDeFiche({
    avant(w) {
      w.localStorage.setItem('curioledger-cri-volume', '35');
      w.Audio = class {
        pause() {}
        play() {
          joues.push(this.volume);
          return Promise.resolve();
        }
      };
    },
  });
  const curseur = p.$('portraitVolume');
  const vagues = () => p.$('portraitCri').querySelectorAll('path').length - 1;
  assert.strictEqual(curseur.value, '35', 'read at load');
  await p.ouvrir(PIKACHU);
  for (const [niveau, titre, traits] of [['0', 'Écouter son cri — son coupé', 1], ['50', 'Écouter son cri — volume 50 %', 1], ['55', 'Écouter son cri — volume 55 %', 2]]) {
    curseur.value = niveau;
    curseur.dispatchEvent(new p.window.Event('input'));
    assert.strictEqual(p.$('portraitCri').title, titre);
    assert.strictEqual(vagues(), traits, `volume ${niveau}`);
    assert.strictEqual(p.window.localStorage.getItem('curioledger-cri-volume'), niveau);
  }
  curseur.value = '0';
  curseur.dispatchEvent(new p.window.Event('input'));
  curseur.dispatchEvent(new p.window.Event('change'));
  await p.attendre(1);
  assert.deepStrictEqual(joues, [], 'releasing at 0 plays nothing');
  curseur.value = '80';
  curseur.dispatchEvent(new p.window.Event('input'));
  curseur.dispatchEvent(new p.window.Event('change'));
  await p.attendre(1);
  assert.deepStrictEqual(joues, [0.8]);

  const sansStockage = pageDeFiche({ avant: (w) => w.localStorage.setItem('curioledger-cri-volume', 'fort') });
  assert.strictEqual(sansStockage.$('portraitVolume').value, '70', 'an unreadable value gives 70');
});

test('a stat is ranked among the 1025 species of the shipped reserve, ties sharing the best rank', () => {
  const p = pageDeFiche({ reserve: 'js/donnees-embarquees.js', modules: [], scripts: ['js/donnees-fiches.js'] });
  const rang = (i, v) => p.evaluer(`JSON.stringify(rangDe(${i}, ${v}))`);
  const listes = p.evaluer('calculerRangsStats()');
  assert.deepStrictEqual([...listes].map((l) => l.length), [1025, 1025, 1025, 1025, 1025, 1025, 1025]);
  const vitesses = [...listes[5]];
  const premier = vitesses[0];
  assert.deepStrictEqual(JSON.parse(rang(5, premier)), { rang: 1, sur: 1025 });
  // The rank of a value held by several species is one plus those above.
  const v = 90;
  const devant = vitesses.filter((x) => x > v).length;
  assert.ok(vitesses.filter((x) => x === v).length > 1, 'a tied value');
  assert.deepStrictEqual(JSON.parse(rang(5, v)), { rang: devant + 1, sur: 1025 });
  assert.deepStrictEqual(JSON.parse(rang(5, v - 1)).rang, devant + vitesses.filter((x) => x === v).length + 1);
  // A Mega is ranked against the base forms, never counted among them.
  const mega = p.evaluer('JSON.stringify(fichesEmbarquees().especes[allEntries.find((e) => e.name === "mewtwo-mega-x").id].stats)');
  const attaque = JSON.parse(mega)[1];
  assert.deepStrictEqual(JSON.parse(rang(1, attaque)), { rang: 1, sur: 1025 });
});

// The records come after the home's first frame: a sheet opened before them
// is drawn once they are in, and not at all when another sheet took its place.
test('a sheet opened before the sheet records are in is drawn once they are', async () => {
  const p = pageDeFiche({ reserve: 'js/donnees-embarquees.js', modules: [] });
  await p.ouvrir(PIKACHU);
  assert.strictEqual(p.$('ficheStats').querySelectorAll('.stat').length, 0, 'nothing drawn from records not there');
  const demandes = p.injectes().filter((s) => s.getAttribute('src') === 'js/donnees-fiches.js');
  assert.strictEqual(demandes.length, 1);
  p.evaluer(fs.readFileSync(path.join(PAGE, 'js', 'donnees-fiches.js'), 'utf8'));
  demandes[0].dispatchEvent(new p.window.Event('load'));
  await p.attendre(5);
  assert.strictEqual(p.$('ficheStats').querySelectorAll('.stat').length, 8, 'six stats, the total and the catch rate');
});

test('stat lines carry their strength, rank and the catch rate; the level table uses the battle formula', async () => {
  const appels = [];
  const p = pageDeFiche({
    avant(w) {
      w.calculerStat = (base, iv, ev, niveau, nature, pv) => {
        appels.push([base, iv, ev, niveau, nature, pv]);
        return Math.floor(base + iv + ev / 4 + niveau) * (pv ? 1 : nature);
      };
    },
  });
  await p.ouvrir(PIKACHU);
  const lignes = [...p.$('ficheStats').querySelectorAll('.stat')];
  assert.deepStrictEqual(lignes.map((l) => l.className), ['stat faible', 'stat', 'stat faible', 'stat', 'stat', 'stat', 'stat total', 'stat capture']);
  assert.strictEqual(lignes[5].querySelector('.stat-barre > i').style.width, `${(90 / 180) * 100}%`);
  assert.match(lignes[5].querySelector('.stat-rang').title, /^\d+e sur \d+ espèces$/);
  assert.strictEqual(lignes[6].querySelector('.stat-valeur').textContent, '320');
  assert.strictEqual(lignes[7].querySelector('.stat-rang').textContent, '/ 255');
  assert.strictEqual(lignes[7].querySelector('.stat-rang.haut'), null);
  assert.deepStrictEqual(appels.slice(0, 2), [[35, 0, 0, 50, 1, true], [35, 31, 252, 50, 1, true]]);
  assert.deepStrictEqual(appels[4], [55, 0, 0, 50, 0.9, false]);
  const rangees = p.textes('fichePaliers', 'tbody tr');
  assert.strictEqual(rangees.length, 6);
  assert.strictEqual(p.$('fichePaliers').querySelector('tbody td .min').textContent, '85');
  assert.match(p.texte('fichePaliers'), /^Ce que ça donne en jeu — du pire au meilleur jet/);
  assert.deepStrictEqual(p.textes('ficheEffort', '.effort-puce'), ['+2 Vitesse']);
  assert.strictEqual(p.$('ficheEffort').querySelector('.effort-puce').title, 'Battre ce Pokémon donne 2 point(s) d\'effort en Spd');
});

test('abilities show slot, texts and notes; breeding says who lays the egg', async () => {
  const p = pageDeFiche({ avant: (w) => { w.TALENTS_COMBAT = { 9: {} }; } });
  await p.ouvrir(EVOLI);
  const talents = p.$('ficheTalents');
  assert.ok(talents.classList.contains('impair'), 'three abilities');
  assert.deepStrictEqual(p.textes(talents, '.talent-rang'), ['Talent 1  ·  ordinaire', 'Talent 2  ·  ordinaire', 'Talent caché']);
  const cache = talents.querySelector('.talent.cache');
  assert.deepStrictEqual(p.textes(cache, '.note-pastille'), ['○ Sélectionnable dans le calculateur, sans effet sur les dégâts', '✦ Ne s\'obtient pas par une capture ordinaire']);
  assert.match(talents.querySelector('.talent-jeu').textContent, /^Texte du jeu« .+ »$/);
  assert.deepStrictEqual(p.textes('ficheOeufs', '.genre-chiffres'), ['87,5 % mâle · 12,5 % femelle']);

  // An ability the data names in English only reads so, with no English text as the game's.
  p.evaluer(`DONNEES_EMBARQUEES.fiches.dico.talents[312] = { fr: null, en: 'Eelevate', effet: null, jeu: null };
    DONNEES_EMBARQUEES.fiches.especes[${EVOLI}].talents = [[312, 0]]`);
  await p.ouvrir(PIKACHU);
  await p.ouvrir(EVOLI);
  assert.deepStrictEqual(p.textes('ficheTalents', '.talent-nom'), ['Talent sans nom françaisEelevate']);
  assert.strictEqual(p.$('ficheTalents').querySelector('.talent-jeu'), null);

  await p.ouvrir(PIKACHU);
  assert.ok(!p.$('ficheTalents').classList.contains('impair'));
  assert.strictEqual(p.$('ficheTalents').querySelector('.note-pastille.compte').textContent, '● Pris en compte par le calculateur de dégâts');

  await p.ouvrir(PICHU);
  assert.strictEqual(p.$('ficheOeufs').querySelector('.genre-note').textContent,
    'Groupe Inconnu : il ne pond pas lui-même. On l\'obtient en faisant pondre Pikachu, son évolution.');
  await p.ouvrir(COSMOG);
  assert.strictEqual(p.$('ficheOeufs').querySelector('.genre-note').textContent, 'Groupe Inconnu : ce Pokémon ne se reproduit avec personne.');
  assert.ok(p.$('ficheOeufs').querySelector('.genre.asexue'));
  // It breeds with nobody, Ditto included: the genderless line says no more than that.
  assert.strictEqual(p.$('ficheOeufs').querySelector('.genre-chiffres').textContent, 'Asexué');

  const vues = [];
  p.window.showPage = (nom) => vues.push(nom);
  p.window.ouvrirCoParent = (e) => vues.push(e.id);
  p.$('ficheOeufs').querySelector('.fiche-oeufs-aller').click();
  assert.deepStrictEqual(vues, ['reproduction', COSMOG]);
  assert.strictEqual(p.$('previewOverlay').style.display, 'none');
});

test('an entry without a record shows each block\'s own empty text, and the hooks of other modules are called', async () => {
  const appels = [];
  const p = pageDeFiche({
    avant(w) {
      w.assurerRarete = (e) => appels.push(['rarete', e.id]);
      w.dessinerBoutonRecherche = () => appels.push(['recherche']);
      w.dessinerRangement = () => { throw new Error('cassé'); };
    },
  });
  p.evaluer('allEntries.push({ id: 99999, speciesId: 99999, name: "inconnu", display: "Inconnu", displayEn: "Unknown", gen: 0 })');
  await p.ouvrir(99999);
  assert.strictEqual(p.texte('ficheStats'), 'Non renseignées pour ce Pokémon.');
  assert.strictEqual(p.texte('ficheTalents'), 'Non renseignés pour ce Pokémon.');
  assert.strictEqual(p.texte('ficheEvolution'), 'Ce Pokémon n\'évolue pas.');
  assert.strictEqual(p.texte('ficheObtention'), 'Non renseigné pour ce Pokémon.');
  assert.strictEqual(p.texte('ficheGabarit'), '');
  assert.strictEqual(p.texte('ficheTypes'), 'Type inconnu');
  assert.strictEqual(p.texte('fichePremier'), 'Forme spéciale — pas de première apparition propre.');
  assert.strictEqual(p.texte('ficheJeux'), 'Aucun Pokédex régional connu — disponible via Pokémon HOME uniquement.');
  assert.deepStrictEqual(appels, [['rarete', 99999], ['recherche']]);
});
