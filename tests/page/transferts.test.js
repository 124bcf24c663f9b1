'use strict';
// The transfers page: roads to HOME, the Bank's three states around its
// closing date, and the page's lines and sentences on either side of it.
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

const SCRIPTS = scriptsDeLaPage(['donnees', 'cache', 'noyau', 'formes', 'transferts']);
const FERMETURE = Date.parse('2027-02-26T12:00:00Z');
const JOUR = 86400000;

function page(maintenant) {
  const p = chargerPage({ html: 'page', scripts: SCRIPTS });
  p.evaluer(`Date.now = () => ${maintenant};`);
  return p;
}
const etapes = (p, depart) => p.evaluer(`(routeVersHome(${JSON.stringify(depart)}) || []).map((a) => a.vers).join(' ')`);

test('roads: the shortest walk to HOME, none for Cobblemon, nothing to walk from HOME itself', () => {
  const p = page(Date.parse('2026-12-16T09:00:00Z'));
  const cas = [['rse', 'dp bw banque home'], ['hgss', 'bw banque home'], ['rby', 'banque home'], ['usum', 'banque home'],
    ['swsh', 'home'], ['national', ''], ['home', '']];
  for (const [depart, attendu] of cas) assert.strictEqual(etapes(p, depart), attendu, depart);
  assert.strictEqual(p.evaluer("routeVersHome('cobblemon')"), null);
  assert.strictEqual(p.evaluer("routeVersHome('national').length"), 0);
  assert.strictEqual(p.evaluer("etatRoute(routeVersHome('swsh')) + ' ' + etatRoute(null)"), 'ouvert ouvert');
});

test('the months left, and the Bank closed from the closing date at noon UTC', () => {
  // [now, months left, closed, state of the Bank road]
  const cas = [
    [FERMETURE - 1 * JOUR, 1, false, 'sursis'],
    [FERMETURE - 1, 1, false, 'sursis'],
    [FERMETURE, 0, true, 'ferme'],
    [FERMETURE + 400 * JOUR, 0, true, 'ferme'],
    [Date.parse('2026-12-16T12:00:00Z'), 2, false, 'sursis'],
    [Date.parse('2026-02-26T12:00:00Z'), 12, false, 'sursis'],
  ];
  for (const [quand, mois, fermee, etat] of cas) {
    const p = page(quand);
    assert.deepStrictEqual(JSON.parse(p.evaluer("JSON.stringify([moisAvantFermeture(), banqueFermee(), etatRoute(routeVersHome('xy'))])")),
      [mois, fermee, etat], new Date(quand).toISOString());
  }
});

test('the closing date in French, and as stored when it is in another form', () => {
  const p = page(0);
  assert.deepStrictEqual(JSON.parse(p.evaluer("JSON.stringify([dateFermeture(), dateFermeture('2027-08-01'), dateFermeture('26/02/2027'), dateFermeture('2027-13-01')])")),
    ['26 février 2027', '1 août 2027', '26/02/2027', '2027-13-01']);
});

function lignes(p) {
  return [...p.document.querySelectorAll('#transfertsListe .transfert-ligne')].map((l) => ({
    classe: l.className.replace('transfert-ligne ', ''),
    jeux: l.querySelector('.transfert-origine').textContent.split('  ·  ').length,
    chemin: [...l.querySelector('.transfert-chemin').childNodes].map((n) => n.textContent).join(' '),
    barre: [...l.querySelectorAll('.transfert-pas.barre, .transfert-pas.compte')].map((s) => s.className.split(' ')[1]),
    note: l.querySelector('.transfert-note').textContent,
  }));
}

test('before the closing date: five lines in reprieve first, six open, Cobblemon last', () => {
  const p = page(Date.parse('2026-12-16T09:00:00Z'));
  p.evaluer('dessinerTransferts()');
  assert.strictEqual(p.document.getElementById('transfertsResume').textContent,
    "6 jeux déposent directement dans Pokémon HOME. 16 passent par la Banque Pokémon, qui s'arrête le 26 février 2027 : il te reste 2 mois pour les faire remonter.");
  const l = lignes(p);
  assert.deepStrictEqual(l.map((x) => [x.classe, x.jeux]), [
    ['sursis', 4], ['sursis', 3], ['sursis', 3], ['sursis', 2], ['sursis', 4],
    ['ouvert', 1], ['ouvert', 1], ['ouvert', 1], ['ouvert', 1], ['ouvert', 1], ['ouvert', 1], ['sans-chemin', 1],
  ], "the same road with another return restriction is another line");
  assert.strictEqual(l[1].chemin, 'un jeu de 4ᵉ génération → un jeu de 5ᵉ génération → Banque Pokémon → Pokémon HOME');
  assert.deepStrictEqual(l[1].barre, ['compte']);
  assert.strictEqual(l[0].note, "Ça marche encore, et ça ne durera pas : la Banque Pokémon s'arrête le 26 février 2027. Il te reste 2 mois pour faire remonter ce qui dort dans ces jeux — après, il n'y aura plus de chemin du tout.");
  assert.strictEqual(l[6].note, 'Par dépôt direct. Le retour depuis HOME est limité au Pokédex de Galar.');
  assert.deepStrictEqual([l[11].chemin, l[11].note],
    ['Aucun transfert possible — ce qui y est attrapé y reste.', 'Un mod Minecraft ne parle à aucun service Nintendo.']);
  const pas = p.document.querySelector('#transfertsListe .transfert-pas.compte');
  assert.strictEqual(pas.title, 'Transfert vers Pokémon HOME');
});

test('from the closing date on, the Bank lines are closed, struck through and after the open ones', () => {
  const p = page(FERMETURE);
  p.evaluer('dessinerTransferts()');
  assert.strictEqual(p.document.getElementById('transfertsResume').textContent,
    "6 jeux déposent directement dans Pokémon HOME. 16 passaient par la Banque Pokémon, fermée depuis le 26 février 2027 — ce qui y est resté n'en sort plus.");
  const l = lignes(p);
  assert.deepStrictEqual(l.map((x) => x.classe), [...Array(6).fill('ouvert'), ...Array(5).fill('ferme'), 'sans-chemin']);
  assert.deepStrictEqual(l[6].barre, ['barre']);
  assert.strictEqual(l[6].note, "Ce chemin est FERMÉ depuis le 26 février 2027. Un Pokémon resté dans ces jeux n'a plus aucun moyen de rejoindre Pokémon HOME.");
});
