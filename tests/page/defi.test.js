'use strict';
// The daily challenge: drawn from the local date alone, recorded once a
// day, saved at once only with an open session, taken up and back, and its
// history newest first.
const test = require('node:test');
const assert = require('node:assert');
const { pageAventure } = require('./page-aventure');

const LOCAL = (a, m, j, h = 12) => new Date(a, m - 1, j, h).getTime();

// A page whose clock the test sets: `p.horloge(ms)`.
function pageDuDefi({ maintenant = LOCAL(2026, 12, 16), connecte, photos = false } = {}) {
  const p = pageAventure({
    page: 'home',
    connecte,
    avant(w) {
      const Vraie = w.Date;
      let instant = maintenant;
      w.Date = class extends Vraie {
        constructor(...args) {
          if (args.length === 0) super(instant);
          else super(...args);
        }
        static now() {
          return instant;
        }
      };
      w.reglerHorloge = (ms) => {
        instant = ms;
      };
      // A photo slot that attaches photo 7 when clicked.
      if (photos) {
        w.vignettePhoto = (record, apres, genre) => {
          const b = w.document.createElement('button');
          b.className = 'photo-factice';
          b.dataset.genre = genre;
          b.onclick = () => {
            record.image = 7;
            apres();
          };
          return b;
        };
      }
    },
  });
  p.horloge = (ms) => p.window.reglerHorloge(ms);
  return p;
}

const tire = (p, jour) => p.evaluer(`tirerDefi(${JSON.stringify(jour)}).entree.name`);

test('one draw per local day, the same whatever the names language or the forms shown', () => {
  const p = pageDuDefi();
  const jours = ['2026-12-16', '2026-12-17', '2027-01-01'];
  const tirages = jours.map((j) => tire(p, j));
  assert.deepStrictEqual(tirages, ['alakazam', 'sylveon', 'kadabra']);
  p.evaluer("langueNoms = 'en'; allEntries = allEntries.filter((e) => e.name !== 'rattata-alola')");
  assert.deepStrictEqual(jours.map((j) => tire(p, j)), tirages);
  assert.strictEqual(p.evaluer("allEntries = []; tirerDefi('2026-12-16')"), null);
});

test('the record of the day is made at the first drawing, and a new one after local midnight', () => {
  const p = pageDuDefi({ maintenant: LOCAL(2026, 12, 16, 23) });
  p.evaluer('dessinerDefi(); dessinerDefi()');
  assert.deepStrictEqual(p.nu('defis'), [{ jour: '2026-12-16', pokemon: 'alakazam', releve: false }]);
  assert.strictEqual(p.sauvegardes(), 1, 'saved at once, once');
  assert.strictEqual(p.$('defiBloc').querySelector('.defi-nom').textContent, 'Alakazam');
  p.horloge(LOCAL(2026, 12, 17, 0));
  p.evaluer('dessinerDefi()');
  assert.deepStrictEqual(p.nu('defis.map((d) => d.jour + ":" + d.pokemon)'), ['2026-12-16:alakazam', '2026-12-17:sylveon']);
  assert.strictEqual(p.sauvegardes(), 2);
  p.evaluer("defis = Array.from({ length: 730 }, (_, i) => ({ jour: '2020-' + i, pokemon: 'x', releve: false })); defis.pop(); dessinerDefi()");
  assert.strictEqual(p.evaluer('defis.length'), 730);
  assert.strictEqual(p.evaluer('defis[0].jour'), '2020-0');
  p.horloge(LOCAL(2026, 12, 18));
  p.evaluer('dessinerDefi()');
  assert.strictEqual(p.evaluer('defis.length'), 730, 'the 731st drops the oldest');
  assert.strictEqual(p.evaluer('defis[0].jour'), '2020-1');
});

test('signed out, drawing keeps the record here and neither saves nor asks to sign in', () => {
  const p = pageDuDefi({ connecte: false });
  p.evaluer('dessinerDefi()');
  assert.strictEqual(p.evaluer('defis.length'), 1);
  assert.strictEqual(p.sauvegardes(), 0);
  assert.strictEqual(p.connexionDemandee(), false);
});

test('the state and picture follow every dex; taking it up toggles', () => {
  const p = pageDuDefi();
  const etat = () => p.$('defiBloc').querySelector('.defi-etat').textContent;
  const image = () => p.$('defiBloc').querySelector('.defi-sprite img').getAttribute('src');
  p.evaluer('dessinerDefi()');
  assert.strictEqual(etat(), 'Il te manque encore. Aujourd’hui, peut-être.');
  assert.match(image(), /\/render\/65\.png/);
  p.evaluer("bucketFor('swsh').caught.add('alakazam'); dessinerDefi()");
  assert.strictEqual(etat(), 'Tu l’as déjà — montre-le.');
  p.evaluer("bucketFor('national').shiny.add('alakazam'); dessinerDefi()");
  assert.strictEqual(etat(), 'Tu l’as, et en chromatique.');
  assert.match(image(), /\/render\/shiny\/65\.png/);
  assert.strictEqual(p.$('defiBloc').querySelector('.defi-compte'), null, 'nothing to count yet');

  const bouton = () => p.$('defiBloc').querySelector('.defi-actions .toggle-btn');
  assert.deepStrictEqual([bouton().textContent, bouton().title], ['Relever', 'Sans photo, si tu préfères']);
  p.cliquer(bouton());
  assert.deepStrictEqual([bouton().textContent, bouton().title], ['✓ Relevé', 'Clique pour revenir en arrière']);
  assert.ok(p.$('defiBloc').querySelector('.defi-carte').classList.contains('releve'));
  assert.strictEqual(p.$('defiBloc').querySelector('.defi-compte').textContent, '1 défi relevé en tout.');
  p.cliquer(bouton());
  assert.strictEqual(bouton().textContent, 'Relever');
  assert.deepStrictEqual(p.nu('defis'), [{ jour: '2026-12-16', pokemon: 'alakazam', releve: false }]);
  assert.strictEqual(p.$('defiBloc').querySelector('.defi-photo'), null);
});

test('the history: other days newest first, taken up or not; a photo takes a day up', () => {
  const p = pageDuDefi({ photos: true });
  p.evaluer(`defis = [{ jour: '2026-12-10', pokemon: 'pikachu', releve: true },
    { jour: '2026-12-14', pokemon: 'evoli-inconnu', releve: false }]; dessinerDefi()`);
  const compte = p.$('defiBloc').querySelector('.defi-compte');
  assert.strictEqual(compte.textContent, '1 défi relevé en tout.  Voir les précédents');
  p.cliquer(compte.querySelector('.defi-lien'));
  assert.strictEqual(p.$('defisOverlay').style.display, 'flex');
  assert.strictEqual(p.$('defisNote').textContent, '2 jours gardés  ·  1 relevé');
  assert.deepStrictEqual([...p.$('defisGrille').querySelectorAll('.defi-passe')].map((t) => t.textContent),
    ['evoli-inconnu2026-12-14', 'Pikachu2026-12-10']);

  const photo = p.$('defiBloc').querySelector('.photo-factice');
  assert.strictEqual(photo.dataset.genre, 'defi');
  p.cliquer(photo);
  assert.deepStrictEqual(p.nu('defis[2]'), { jour: '2026-12-16', pokemon: 'alakazam', releve: true, image: 7 });

  const vide = pageDuDefi();
  vide.evaluer('ouvrirDefisPasses()');
  assert.strictEqual(vide.$('defisNote').textContent, 'Rien encore. Reviens demain.');
});
