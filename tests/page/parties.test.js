'use strict';
// The trainer card and game rows: the local copy and the service's, the
// upload 700 ms after the last change, one account's card never reaching
// another, the fields' limits, the summaries and another trainer's card.
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { installerHorloge, laisserFiler } = require('./horloge');

const SCRIPTS = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'formes', 'dex', 'parties']);
const ENTREES = [
  { id: 25, speciesId: 25, name: 'pikachu', display: 'Pikachu', displayEn: 'Pikachu', gen: 1 },
  { id: 26, speciesId: 26, name: 'raichu', display: 'Raichu', displayEn: 'Raichu', gen: 1 },
  { id: 172, speciesId: 172, name: 'pichu', display: 'Pichu', displayEn: 'Pichu', gen: 2 },
  { id: 133, speciesId: 133, name: 'eevee', display: 'Évoli', displayEn: 'Eevee', gen: 1 },
];
const ALICE = { pseudo: 'Alice', discordId: '111' };
const BOB = { pseudo: 'Bob', discordId: '222' };
const CARTE_ALICE = { carte: { jeu: 'hgss', spinoff: '', favoris: ['pikachu'], phrase: 'Fan de Johto' }, parties: {} };

// `service` maps a trainer's Discord id to what the service holds for him.
function page({ stockage = {}, service = {}, echoue = false } = {}) {
  const envois = [];
  let horloge;
  const p = chargerPage({
    html: 'page',
    scripts: SCRIPTS,
    stockage,
    commandes: {
      carte: () => {
        if (echoue) throw 'API injoignable. Vérifie ta connexion.';
        const moi = p.evaluer('dresseurCourant');
        return JSON.parse(JSON.stringify(service[moi.discordId] ?? { carte: {}, parties: {} }));
      },
      carte_ecrire: ({ donnees }) => {
        const copie = JSON.parse(JSON.stringify(donnees));
        envois.push({ qui: p.evaluer('dresseurCourant.pseudo'), ...copie });
        return null;
      },
    },
    avant(w) {
      horloge = installerHorloge(w);
      w.fetch = () => Promise.reject(new TypeError('hors ligne'));
    },
  });
  // The account module's trainer, as the session sets it.
  p.evaluer(`var dresseurCourant = null; allEntries = ${JSON.stringify(ENTREES)};`);
  const connecter = async (qui) => {
    p.evaluer(`dresseurCourant = ${JSON.stringify(qui)};`);
    p.evaluer('partiesSynchroniser()');
    await laisserFiler();
  };
  const locale = () => JSON.parse(p.window.localStorage.getItem('curioledger-carte'));
  const $ = (id) => p.document.getElementById(id);
  const changer = (id, valeur) => {
    $(id).value = valeur;
    $(id).dispatchEvent(new p.window.Event('change'));
  };
  return { ...p, envois, horloge, connecter, locale, $, changer };
}

test('a first sign-in uploads a filled local card when the service has none, and keeps it', async () => {
  const p = page({ stockage: { 'curioledger-carte': JSON.stringify({ jeu: 'xy', spinoff: '', favoris: ['eevee'], phrase: 'Kalos' }) } });
  await p.connecter(ALICE);
  await p.horloge.avancer(700);
  assert.deepStrictEqual(p.envois.map((e) => [e.qui, e.carte.jeu, e.carte.favoris]), [['Alice', 'xy', ['eevee']]]);
  assert.strictEqual(p.$('identiteJeu').value, 'xy');
});

test('a new machine adopts the service copy; edits made before the read are not uploaded and give way', async () => {
  const p = page({ service: { 111: CARTE_ALICE } });
  p.changer('identiteJeu', 'sv');
  await p.horloge.avancer(1000);
  assert.strictEqual(p.locale().jeu, 'sv', 'kept locally');
  assert.deepStrictEqual(p.envois, [], 'nothing uploaded before the first read');
  await p.connecter(ALICE);
  assert.deepStrictEqual(p.locale(), CARTE_ALICE.carte);
  assert.strictEqual(p.$('identiteJeu').value, 'hgss');
  assert.strictEqual(p.$('identitePhrase').value, 'Fan de Johto');
  assert.strictEqual(p.$('identiteFavorisTitre').textContent, 'Pokémon préférés — 1 sur 3');
});

test('three quick changes send one write carrying all three', async () => {
  const p = page({ service: { 111: CARTE_ALICE } });
  await p.connecter(ALICE);
  p.changer('identiteJeu', 'bw');
  await p.horloge.avancer(300);
  p.changer('identiteSpinoff', p.evaluer('SPINOFFS[0]'));
  await p.horloge.avancer(300);
  p.changer('identitePhrase', '  Unys avant tout  ');
  await p.horloge.avancer(699);
  assert.strictEqual(p.envois.length, 0);
  await p.horloge.avancer(1);
  assert.deepStrictEqual(p.envois.map((e) => [e.carte.jeu, e.carte.spinoff, e.carte.phrase]),
    [['bw', p.evaluer('SPINOFFS[0]'), 'Unys avant tout']]);
});

test('after a sign-out, the next trainer starts from his own card and never receives the previous one', async () => {
  const p = page({ service: { 111: CARTE_ALICE } });
  await p.connecter(ALICE);
  p.changer('identitePhrase', 'Fan de Johto, et de Sinnoh');
  await p.horloge.avancer(700);
  p.evaluer('dresseurCourant = null;');
  // An edit between the two sessions, then Bob, whose service copy is empty.
  p.changer('identiteJeu', 'dp');
  await p.horloge.avancer(700);
  await p.connecter(BOB);
  await p.horloge.avancer(700);
  assert.deepStrictEqual(p.envois.map((e) => e.qui), ['Alice'], 'nothing of Alice is sent under Bob');
  assert.deepStrictEqual(p.locale(), { jeu: '', spinoff: '', favoris: [], phrase: '' });
  assert.strictEqual(p.$('identiteJeu').value, '');
  p.changer('identiteJeu', 'swsh');
  await p.horloge.avancer(700);
  assert.deepStrictEqual(p.envois.map((e) => [e.qui, e.carte.jeu, e.carte.phrase]),
    [['Alice', 'hgss', 'Fan de Johto, et de Sinnoh'], ['Bob', 'swsh', '']]);
  // Alice again on this machine: her own copy comes back from the service.
  p.evaluer('dresseurCourant = null;');
  await p.connecter(ALICE);
  assert.strictEqual(p.locale().phrase, 'Fan de Johto');
});

test('a failed read keeps the local copy in charge and uploads nothing', async () => {
  const p = page({ echoue: true, stockage: { 'curioledger-carte': JSON.stringify({ jeu: 'xy' }) } });
  await p.connecter(ALICE);
  p.changer('identiteJeu', 'oras');
  await p.horloge.avancer(1000);
  assert.deepStrictEqual([p.envois.length, p.locale().jeu], [0, 'oras']);
});

test('a game row: hours, dates, state and team, with their limits', async () => {
  const p = page();
  p.changer('partiesAjout', 'hgss');
  p.$('partiesAjouter').click();
  const corps = () => p.document.querySelector('#partiesListe .partie.ouverte .partie-corps');
  const heures = () => corps().querySelector('.partie-heures');
  for (const [tape, garde, montre] of [['', null, ''], ['-5', 0, '0'], ['12345', 9999, '9999'], ['42', 42, '42']]) {
    heures().value = tape;
    heures().dispatchEvent(new p.window.Event('change'));
    const stocke = JSON.parse(p.window.localStorage.getItem('curioledger-parties')).hgss.heures;
    assert.deepStrictEqual([stocke, heures().value], [garde, montre], `« ${tape} »`);
  }
  const [debut, fin] = corps().querySelectorAll('.partie-date');
  debut.value = '2024-03-17';
  debut.dispatchEvent(new p.window.Event('change'));
  const [, fin2] = corps().querySelectorAll('.partie-date');
  assert.strictEqual(fin2.min, '2024-03-17', 'the end cannot come before the start');
  fin2.value = '2024-06-02';
  fin2.dispatchEvent(new p.window.Event('change'));
  assert.strictEqual(p.document.querySelector('#partiesListe .partie-resume').textContent, '42 h · mars → juin 2024');
  assert.strictEqual(fin.isConnected, false);

  // Six members, then no field to add a seventh.
  for (const nom of ['pika', 'rai', 'pic', 'evo']) {
    const champ = corps().querySelector('input[type="search"]');
    champ.value = nom;
    champ.dispatchEvent(new p.window.Event('input'));
    await laisserFiler();
    corps().querySelector('.partie-trouve').click();
  }
  const equipe = JSON.parse(p.window.localStorage.getItem('curioledger-parties')).hgss.equipe;
  assert.deepStrictEqual(equipe, ['pikachu', 'raichu', 'pichu', 'eevee']);
  assert.ok([...corps().querySelectorAll('.partie-champ-nom')].some((t) => t.textContent === 'Ton équipe — 4 sur 6'));
});

test('a full team has no search field; the deduce button offers the games already ticked', async () => {
  const plein = { hgss: { etat: 'fini', equipe: ['pikachu', 'raichu', 'pichu', 'eevee', 'ditto', 'mew', 'mewtwo'] } };
  const p = page({ stockage: { 'curioledger-parties': JSON.stringify(plein) } });
  p.document.querySelector('#partiesListe .partie-tete').click();
  const corps = p.document.querySelector('#partiesListe .partie.ouverte .partie-corps');
  assert.strictEqual(corps.querySelector('input[type="search"]'), null);
  assert.strictEqual(p.document.querySelector('#partiesListe .partie-etat').textContent, 'Fini');
  p.evaluer("bucketFor('xy').caught.add('pikachu'); bucketFor('sv').caught.add('eevee'); bucketFor('hgss').caught.add('eevee');");
  p.evaluer('partiesToutDessiner()');
  assert.strictEqual(p.$('partiesDeduire').hidden, false);
  assert.strictEqual(p.$('partiesDeduire').textContent, 'Ajouter les 2 jeux où tu as déjà coché quelque chose');
  p.$('partiesDeduire').click();
  const rangees = JSON.parse(p.window.localStorage.getItem('curioledger-parties'));
  assert.deepStrictEqual(Object.keys(rangees).sort(), ['hgss', 'sv', 'xy']);
  assert.strictEqual(rangees.xy.etat, 'en-cours');
  assert.strictEqual(p.$('partiesDeduire').hidden, true);
});

test('summaries of a row, and a spin-off title that is not in the list stays chosen', () => {
  const p = page({ stockage: { 'curioledger-carte': JSON.stringify({ spinoff: 'Pokémon Snap (N64)' }) } });
  const cas = [
    [{ heures: 120, debut: '2024-03-17', fin: '2024-06-02' }, '120 h · mars → juin 2024'],
    [{ heures: null, debut: '2023-11-01', fin: '2024-01-15' }, 'novembre 2023 → janvier 2024'],
    [{ heures: 0, debut: '2024-01-01', fin: null }, '0 h · depuis janvier 2024'],
    [{ heures: null, debut: null, fin: '2020-12-31' }, 'jusqu’en décembre 2020'],
    [{ heures: null, debut: null, fin: null }, ''],
  ];
  for (const [r, attendu] of cas) assert.strictEqual(p.evaluer(`partiesResume(${JSON.stringify(r)})`), attendu);
  assert.strictEqual(p.$('identiteSpinoff').value, 'Pokémon Snap (N64)');
  assert.strictEqual(p.$('identiteSpinoff').options[p.$('identiteSpinoff').options.length - 1].textContent, 'Pokémon Snap (N64)');
});

test("another trainer's card: nothing when empty, otherwise his tastes, favourites, sentence and games", () => {
  const p = page();
  assert.strictEqual(p.evaluer('carteBlocPublic({}, {})'), null);
  assert.strictEqual(p.evaluer('carteBlocPublic(null, undefined)'), null);
  const bloc = p.evaluer(`carteBlocPublic({ jeu: 'hgss', spinoff: 'Pokémon Snap', favoris: ['pikachu', 'missingno'],
    phrase: '<b>Johto</b>' }, { sv: { etat: 'abandon', equipe: ['eevee'], note: 'Trop de bugs', heures: 3 },
    hgss: { etat: 'fini', equipe: [] } })`);
  const hgss = p.evaluer('gameByKey.hgss.tab');
  const sv = p.evaluer('gameByKey.sv.tab');
  assert.deepStrictEqual([...bloc.querySelectorAll('.carte-publique-gouts b')].map((b) => b.textContent), [hgss, 'Pokémon Snap']);
  const zones = [...bloc.querySelectorAll('.carte-publique-zone > .profil-champ-nom')].map((t) => t.textContent);
  assert.deepStrictEqual(zones, ['Ses Pokémon préférés', 'Ses 2 jeux']);
  const [pikachu, inconnu] = bloc.querySelectorAll('.partie-membre');
  assert.deepStrictEqual([pikachu.title, pikachu.tabIndex, inconnu.textContent, inconnu.classList.contains('cliquable')],
    ['Voir la fiche de Pikachu', 0, 'missingno', false]);
  assert.strictEqual(bloc.querySelector('.carte-publique-phrase').textContent, '<b>Johto</b>', 'as text, never markup');
  const jeux = [...bloc.querySelectorAll('.carte-publique-jeu')].map((l) => l.textContent);
  assert.deepStrictEqual(jeux, [`${hgss}Fini`, `${sv}3 hAbandonné`], 'in catalogue order');
  assert.strictEqual(bloc.querySelector('.carte-publique-note').textContent, 'Trop de bugs');
});
