'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { ESPECES, RESERVE, pageCombat } = require('./fixtures/combat-donnees');
const { laisserFiler } = require('./horloge');

const ENTREES = Object.entries(ESPECES).map(([id, e]) => ({ id: Number(id), speciesId: Number(id), name: `p${id}`, display: e.nom }));

function pageStrategie({ entrees = ENTREES, reserve = RESERVE } = {}) {
  const p = pageCombat({
    html: 'page',
    scripts: ['donnees', 'noyau', 'icones', 'fiche', 'combat', 'strategie'],
    avant(window) {
      window.DONNEES_ATTAQUES = reserve;
    },
  });
  p.evaluer(`allEntries = ${JSON.stringify(entrees)};`);
  p.window.dessinerStrategie();
  const $ = (id) => p.document.getElementById(id);
  const texte = (el) => el.textContent;
  const choisir = (menu, valeur) => {
    $(menu).value = String(valeur);
    $(menu).dispatchEvent(new p.window.Event('change'));
  };
  // Types a name in a search field and takes the first suggestion.
  const prendre = async (champ, nom) => {
    champ.value = nom;
    champ.dispatchEvent(new p.window.Event('input'));
    const suggestion = champ.parentElement.querySelector('.strat-suggestions button');
    assert.ok(suggestion, `no suggestion for ${nom}`);
    suggestion.click();
    await laisserFiler();
  };
  return { p, $, texte, choisir, prendre };
}

test('one attack, one defender: the verdict, the sentence and the detail of two types', () => {
  const { p, $, texte, choisir } = pageStrategie();
  assert.strictEqual(texte($('effResultat').querySelector('.eff-mult')), '×1');
  assert.strictEqual($('effResultat').className, 'eff-resultat neutre');
  assert.strictEqual(texte($('effResultat').querySelector('.eff-verdict')), 'Dégâts normaux.');
  assert.strictEqual(texte($('effResultat').querySelector('.eff-phrase')), 'Une attaque Plante sur un Pokémon Feu et Eau.');
  const detail = [...$('effResultat').querySelector('.eff-detail').children]
    .map((c) => (c.querySelector('img') ? c.querySelector('img').alt : '') + c.textContent);
  assert.deepStrictEqual(detail, ['Feu ×0.5', 'Eau ×2', '= ×1']);
  assert.strictEqual(texte($('effResultat').querySelector('.eff-note')), 'Ni bonus ni malus.');

  choisir('effDef2', 10);
  assert.strictEqual(texte($('effResultat').querySelector('.eff-mult')), '×0.5', 'a type chosen twice counts once');
  assert.strictEqual($('effResultat').querySelector('.eff-detail'), null);
  choisir('effAttaque', 5);
  choisir('effDef1', 3);
  choisir('effDef2', 'aucun');
  assert.strictEqual(texte($('effResultat').querySelector('.eff-mult')), '×0');
  assert.strictEqual(texte($('effResultat').querySelector('.eff-verdict')), "Ça n'affecte pas le Pokémon…");
  assert.strictEqual($('effResultat').className, 'eff-resultat nul');
  p.fermer();
});

test('the full chart by era: its types, its cells and its note', () => {
  const { p, $, texte } = pageStrategie();
  const table = $('tableTypes');
  const cellule = (a, d) => {
    const rangs = [...table.querySelectorAll('tbody tr')];
    const colonnes = [...table.querySelectorAll('thead th')].slice(1).map((th) => th.title);
    const ligne = rangs.find((r) => r.querySelector('th').title === 'Attaquant ' + a);
    return ligne.querySelectorAll('td')[colonnes.indexOf('Défenseur ' + d)];
  };
  assert.strictEqual(table.querySelectorAll('tbody tr').length, 18);
  assert.match(texte($('tableEreNote')), /^X \/ Y à Écarlate/);
  assert.strictEqual(cellule('Spectre', 'Psy').textContent, '2');
  assert.strictEqual(cellule('Normal', 'Normal').textContent, '');
  assert.strictEqual(cellule('Normal', 'Spectre').className, 'tt-nul');
  assert.strictEqual(cellule('Feu', 'Eau').title, 'Feu → Eau : ×0.5');
  assert.strictEqual(p.document.querySelectorAll('.tt-legende-ligne').length, 6);

  p.document.querySelector('#tableEre [data-ere="1"]').click();
  assert.strictEqual(table.querySelectorAll('tbody tr').length, 15);
  assert.strictEqual(table.querySelectorAll('thead th').length, 16);
  assert.strictEqual(cellule('Spectre', 'Psy').textContent, '0');
  assert.ok(p.document.querySelector('#tableEre [data-ere="1"]').classList.contains('actif'));
  assert.match(texte($('tableEreNote')), /^Rouge \/ Bleu \/ Jaune/);
  p.document.querySelector('#tableEre [data-ere="2"]').click();
  assert.strictEqual(table.querySelectorAll('tbody tr').length, 17);
  assert.strictEqual(cellule('Spectre', 'Acier').textContent, '0.5');
  p.fermer();
});

test('sub-tabs: one tool shown at a time, an unknown name ignored', () => {
  const { p, $ } = pageStrategie();
  p.window.montrerOutil('degats');
  assert.ok($('strat-degats').classList.contains('active'));
  assert.ok(!$('strat-types').classList.contains('active'));
  assert.strictEqual(p.document.querySelector('.strat-onglet[data-outil="degats"]').getAttribute('aria-selected'), 'true');
  p.window.montrerOutil('inconnu');
  assert.ok($('strat-degats').classList.contains('active'));
  // One stop, the selected tab; the arrows open the next tool; each panel named by its tab.
  const onglets = [...p.document.querySelectorAll('#stratOnglets .strat-onglet')];
  assert.deepStrictEqual(onglets.filter((o) => o.tabIndex === 0).map((o) => o.dataset.outil), ['degats']);
  onglets[2].focus();
  onglets[2].dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
  assert.ok($('strat-ev').classList.contains('active') && p.document.activeElement === onglets[3]);
  assert.deepStrictEqual(onglets.filter((o) => o.tabIndex === 0).map((o) => o.dataset.outil), ['ev']);
  assert.strictEqual(p.document.getElementById($('strat-ev').getAttribute('aria-labelledby')), onglets[3]);
  p.fermer();
});

test('the team: six slots, what hurts, what nobody takes, and a member removed', async () => {
  const { p, $, prendre } = pageStrategie();
  const slots = () => [...$('equipeSlots').children];
  assert.strictEqual(slots().length, 6);
  assert.strictEqual($('equipeAnalyse').textContent, 'Ajoute au moins un Pokémon pour voir ce que ton équipe craint.');
  const bloc = (titre) => [...$('equipeAnalyse').children].find((b) => b.querySelector('h4').textContent === titre);
  const puces = (titre) => [...bloc(titre).querySelectorAll('.equipe-ligne')]
    .map((l) => [l.querySelector('img').alt, l.querySelector('.equipe-chiffre')?.textContent ?? '', l.classList.contains('alerte')]);

  await prendre(slots()[0].querySelector('input'), 'Fantominus');
  assert.strictEqual($('jeuOverlay').style.display, 'flex', 'the dialog opens at once');
  assert.strictEqual($('jeuRole').textContent, 'Membre 1');
  $('jeuAnnuler').click();
  assert.ok(slots()[0].classList.contains('rempli'));
  await laisserFiler();
  assert.ok(!puces('Ce qui fait mal').some(([type]) => type === 'Sol'), 'Levitate: not weak to Ground');

  $('equipeSlots').querySelector('.equipe-vider').click();
  await prendre(slots()[0].querySelector('input'), 'Pikachu');
  $('jeuAnnuler').click();
  await prendre(slots()[1].querySelector('input'), 'Pikachu');
  $('jeuAnnuler').click();
  await laisserFiler();
  assert.deepStrictEqual(puces('Ce qui fait mal'), [['Sol', '2 / 2', true]]);
  assert.strictEqual(bloc('Ce qui fait mal').querySelector('.equipe-ligne').title, '2 membre(s) faible(s), 0 qui encaisse(nt)');
  assert.deepStrictEqual(puces("Ce que l'équipe encaisse").map(([t, v]) => t + ' ' + v), ['Vol 2 / 2', 'Acier 2 / 2', 'Électrik 2 / 2']);

  for (const [i, nom] of [[2, 'Ronflex'], [3, 'Onix'], [4, 'Malosse'], [5, 'Spoink']]) {
    await prendre(slots()[i].querySelector('input'), nom);
    $('jeuAnnuler').click();
  }
  slots()[3].querySelector('.equipe-vider').click();
  await laisserFiler();
  assert.ok(puces('Ce qui fait mal').every(([, v]) => v.endsWith(' / 5')));
  assert.strictEqual(slots()[3].querySelector('input').value, '');
  p.fermer();
});

test('a suggestion taken with the keys leaves the focus in its field, where the dialog it opens returns', async () => {
  const { p, $ } = pageStrategie();
  $('page-strategie').classList.add('active');
  const champ = $('equipeSlots').querySelector('input');
  const boite = champ.nextElementSibling;
  champ.focus();
  champ.value = 'Pikachu';
  champ.dispatchEvent(new p.window.Event('input'));
  assert.deepStrictEqual([champ.getAttribute('role'), champ.getAttribute('aria-expanded'), boite.getAttribute('role')],
    ['combobox', 'true', 'listbox']);
  assert.strictEqual(champ.getAttribute('aria-controls'), boite.id, 'a box without an id is given one');
  const touche = (key) => champ.dispatchEvent(new p.window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
  touche('ArrowDown');
  const suggestion = p.document.getElementById(champ.getAttribute('aria-activedescendant'));
  assert.ok(suggestion && suggestion.closest('.strat-suggestions'), 'Arrow Down marks the first suggestion');
  assert.strictEqual(p.document.activeElement, champ);
  touche('Enter');
  await laisserFiler();
  assert.strictEqual(champ.getAttribute('aria-expanded'), 'false');
  assert.strictEqual($('jeuOverlay').style.display, 'flex');
  $('jeuAnnuler').click();
  assert.strictEqual(p.document.activeElement, champ);
  p.fermer();
});

test('the damage card: the range, its share of HP, the knock-out line and the factors', async () => {
  const { p, $, texte, prendre, choisir } = pageStrategie();
  p.window.montrerOutil('degats');
  assert.strictEqual(texte($('dgtResultat')), 'Choisis un attaquant et un défenseur.');
  assert.ok($('dgtAtkConfig').disabled);
  await prendre($('dgtAtkNom'), 'Malosse');
  assert.strictEqual($('jeuRole').textContent, 'Attaquant');
  choisir('jeuCapacite1', 399);
  $('jeuValider').click();
  assert.strictEqual(texte($('dgtAtkResume')), 'Vibrobscur  ·  Nv. 50  ·  Hardi');
  assert.ok($('dgtAtkResume').classList.contains('rempli'));
  assert.ok(!$('dgtAtkConfig').disabled);
  assert.strictEqual(texte($('dgtResultat')), 'Choisis un attaquant et un défenseur.');
  await prendre($('dgtDefNom'), 'Spoink');
  assert.strictEqual($('jeuRole').textContent, 'Défenseur');
  assert.ok($('jeuBlocCapacite').hidden);
  $('jeuValider').click();

  const carte = () => $('dgtResultat').querySelector('.dgt-carte');
  assert.strictEqual(texte(carte().querySelector('.dgt-titre')), 'Malosse → Spoink');
  assert.strictEqual(texte(carte().querySelector('.dgt-attaque')), ' Vibrobscur · Spéciale · puissance 80');
  assert.strictEqual(texte(carte().querySelector('.dgt-chiffre')), '92 – 110 PV sur 135');
  assert.strictEqual(texte(carte().querySelector('.dgt-pct')), '68.1 % – 81.5 % des PV');
  assert.strictEqual(texte(carte().querySelector('.dgt-ko')), 'K.O. en 2 coups');
  assert.strictEqual(texte(carte().querySelector('.dgt-facteurs')), 'efficacité ×2  ·  STAB ×1,5  ·  attaque 100 contre défense 100');
  assert.deepStrictEqual([...carte().querySelectorAll('.dgt-barre span')].map((s) => s.style.width), ['81.48148148148148%', '68.14814814814815%']);

  $('dgtCrit').click();
  assert.strictEqual($('dgtCrit').getAttribute('aria-pressed'), 'true');
  assert.ok($('dgtCrit').classList.contains('on'));
  assert.strictEqual(texte(carte().querySelector('.dgt-chiffre')), '138 – 164 PV sur 135');
  assert.strictEqual(texte(carte().querySelector('.dgt-ko')), 'K.O. en un coup, à tous les coups');
  assert.ok(carte().querySelector('.dgt-ko').classList.contains('sur'));
  assert.match(texte(carte().querySelector('.dgt-facteurs')), /critique ×1,5/);
  assert.deepStrictEqual([...carte().querySelectorAll('.dgt-barre span')].map((s) => s.style.width), ['100%', '100%']);
  $('dgtCrit').click();

  // Spoink with Dry Skin: Fire ×1.25, a factor outside the usual six.
  $('dgtAtkConfig').click();
  await laisserFiler();
  choisir('jeuCapacite1', 53);
  $('jeuValider').click();
  $('dgtDefConfig').click();
  const talent = $('jeuTalent');
  talent.append(new p.window.Option('Peau Sèche', '87'));
  choisir('jeuTalent', 87);
  $('jeuValider').click();
  assert.match(texte(carte().querySelector('.dgt-facteurs')), /^efficacité ×1\.25  ·  Peau Sèche ×1\.25  ·  STAB ×1,5/);
  p.fermer();
});

test('the damage card: no effect, fixed damage, and the message before a move', async () => {
  const { p, $, texte, prendre, choisir } = pageStrategie();
  await prendre($('dgtAtkNom'), 'Pikachu');
  await laisserFiler();
  $('jeuValider').click();
  await prendre($('dgtDefNom'), 'Taupiqueur');
  $('jeuValider').click();
  assert.strictEqual(texte($('dgtResultat')), "Ouvre la configuration de l'attaquant et donne-lui au moins une attaque.");
  $('dgtAtkConfig').click();
  await laisserFiler();
  choisir('jeuCapacite1', 85);
  $('jeuValider').click();
  const nul = $('dgtResultat').querySelector('.dgt-carte');
  assert.strictEqual(texte(nul.querySelector('.dgt-chiffre')), 'Aucun effet');
  assert.ok(nul.querySelector('.dgt-chiffre').classList.contains('nul'));
  assert.strictEqual(texte(nul.querySelector('.dgt-facteurs')), "Électrik n'affecte pas un Pokémon Sol.");
  assert.strictEqual(nul.querySelector('.dgt-ko'), null);
  p.fermer();

  const q = pageStrategie();
  await q.prendre(q.$('dgtAtkNom'), 'Malosse');
  q.choisir('jeuCapacite1', 82);
  q.choisir('jeuCapacite2', 53);
  q.$('jeuValider').click();
  // Pikachu at level 15 has 40 HP.
  await q.prendre(q.$('dgtDefNom'), 'Pikachu');
  q.$('jeuNiveau').value = '15';
  q.$('jeuNiveau').dispatchEvent(new q.p.window.Event('change'));
  q.$('jeuValider').click();
  const [fixe, feu] = q.$('dgtResultat').querySelectorAll('.dgt-carte');
  assert.strictEqual(q.texte(fixe.querySelector('.dgt-attaque')), ' Draco-Rage · Spéciale · dégâts fixes');
  assert.strictEqual(q.texte(fixe.querySelector('.dgt-chiffre')), '40 – 40 PV sur 40');
  assert.strictEqual(q.texte(fixe.querySelector('.dgt-ko')), 'K.O. en un coup, à tous les coups');
  assert.strictEqual(q.texte(fixe.querySelector('.dgt-facteurs')), 'efficacité ×1  ·  Inflige toujours 40 PV');
  assert.ok(feu, 'one card per chosen move, in slot order');
  q.p.fermer();
});

test('EV training: species only, by yield then number, drawn sixty at a time', () => {
  // 130 species giving Speed, a few giving other points, and one form.
  const entrees = [];
  const especes = {};
  for (let id = 1; id <= 140; id += 1) {
    entrees.push({ id, speciesId: id, name: `p${id}`, display: `Espèce ${id}` });
    const vitesse = id <= 130 ? (id % 3) + 1 : 0;
    especes[id] = { stats: [50, 50, 50, 50, 50, 50], effort: vitesse ? [0, 0, 0, 0, 0, vitesse] : [0, 2, 0, 0, 0, 0] };
  }
  entrees.push({ id: 10001, speciesId: 3, name: 'p3-forme', display: 'Espèce 3 (forme)' });
  especes[10001] = { stats: [50, 50, 50, 50, 50, 50], effort: [0, 0, 0, 0, 0, 3] };
  const { p, $, texte, choisir } = pageStrategie({ entrees });
  p.evaluer(`Object.assign(DONNEES_EMBARQUEES.fiches.especes, ${JSON.stringify(especes)});`);
  p.evaluer("bucketFor('national').caught.add('p2');");
  const ouvertes = [];
  p.window.openPreview = (entry) => ouvertes.push(entry.id);
  p.window.montrerOutil('ev');
  assert.deepStrictEqual([...$('evStat').options].map((o) => o.textContent), ['Toutes', 'HP', 'Atk', 'Def', 'Atk Spé', 'Def Spé', 'Spd']);
  assert.strictEqual(texte($('evCompte')), '140 Pokémon');

  choisir('evStat', 5);
  const cartes = () => [...$('evListe').querySelectorAll('.repro-carte')];
  assert.strictEqual(texte($('evCompte')), '130 Pokémon');
  assert.strictEqual(cartes().length, 60);
  assert.strictEqual(texte($('evPlus')), 'Afficher plus (70 restants)');
  assert.ok(!$('evPlus').hidden);
  $('evPlus').click();
  assert.strictEqual(cartes().length, 120);
  $('evPlus').click();
  assert.strictEqual(cartes().length, 130);
  assert.ok($('evPlus').hidden);

  choisir('evCombien', 3);
  const noms = cartes().map((c) => c.querySelector('.repro-carte-nom').textContent);
  assert.deepStrictEqual(noms.slice(0, 3), ['Espèce 2', 'Espèce 5', 'Espèce 8'], 'exactly 3 Speed points, by number; no form');
  assert.strictEqual(cartes()[0].querySelector('.effort-puce').textContent, '+3 Spd');
  assert.ok(cartes()[0].classList.contains('possede'));
  assert.strictEqual(cartes()[0].title, 'Ouvrir la fiche de Espèce 2');
  cartes()[0].click();
  assert.deepStrictEqual(ouvertes, [2]);

  choisir('evStat', 'all');
  choisir('evCombien', 'all');
  assert.deepStrictEqual(cartes().slice(0, 2).map((c) => c.querySelector('.repro-carte-nom').textContent), ['Espèce 2', 'Espèce 5'],
    'the largest yield first');
  $('evNom').value = 'espèce 13';
  $('evNom').dispatchEvent(new p.window.Event('input'));
  assert.strictEqual(texte($('evCompte')), '11 Pokémon');
  $('evNom').value = 'zzz';
  $('evNom').dispatchEvent(new p.window.Event('input'));
  assert.strictEqual(texte($('evListe')), 'Aucun Pokémon ne donne ces points.');
  assert.ok($('evPlus').hidden);
  assert.strictEqual(texte($('evCompte')), '');
  p.fermer();
});

test('a set\'s summary names its item, under the key every copy stores or an earlier one', () => {
  const { p } = pageStrategie();
  const resume = (objet) => p.window.resumeJeu(Object.assign(p.window.nouveauJeu(ENTREES[0]), { objet, talent: null }));
  for (const [cle, nom] of [['mouchoir', 'Lunettes Choix'], ['lunettes', 'Lunettes Choix'], ['baton', 'Balle Lumière'],
    ['balle', 'Balle Lumière'], ['', null], ['inconnu', null]]) {
    const fin = resume(cle).split('  ·  ').pop();
    if (nom) assert.strictEqual(fin, nom, cle);
    else assert.doesNotMatch(resume(cle), /Lunettes|Balle|aucun/, cle);
  }
});
