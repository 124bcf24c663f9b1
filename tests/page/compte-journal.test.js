'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { pageCompte, entree, differe } = require('./page-compte');
const { laisserFiler } = require('./horloge');

const ENTREES = [entree(1), entree(2), entree(3)];
const KANTO = { id: 7, nom: 'Kanto', mode: 'capture' };

function page({ commandes = {}, avant, profil = KANTO } = {}) {
  const p = pageCompte({
    commandes,
    entrees: ENTREES,
    avant(w) {
      w.openPreview = (e, src) => w.appelsModules.push(['openPreview', e.name, src]);
      if (avant) avant(w);
    },
  });
  p.evaluer(`profilCourant = ${JSON.stringify(profil)};`);
  return p;
}

function ligne(id, ajouteLe, extra = {}) {
  return { id, pokemon: 'poke-1', dex: 'rby', chromatique: false, ajoute_le: ajouteLe, ...extra };
}

const $$ = (p, sel) => [...p.document.querySelectorAll(sel)];

test('the names of the journal: entries by their display name, dexes by their label', () => {
  const p = page();
  const cas = [
    ['nomJournal("poke-2")', 'Poké 2'],
    ['nomJournal("forme-retiree")', 'forme-retiree'],
    ['libelleDex("national")', 'Pokémon HOME'],
    ['libelleDex("pixelmonworld")', 'PixelmonWorld'],
    ['libelleDex("rby")', 'Pokémon Rouge / Bleu'],
    ['libelleDex("jeu-retire")', 'jeu-retire'],
  ];
  for (const [code, attendu] of cas) assert.strictEqual(p.evaluer(code), attendu, code);
  p.evaluer("langueNoms = 'en'");
  assert.strictEqual(p.evaluer('nomJournal("poke-2")'), 'Poke 2');
});

test('the home page and the Profile page drawn one after the other send one historique request', async () => {
  const attente = differe();
  const p = page({ commandes: { historique: () => attente.promesse } });
  const accueil = p.evaluer('chargerDernieresCaptures()');
  const profil = p.evaluer('chargerJournal(false)');
  await laisserFiler();
  assert.strictEqual(p.appelsDe('historique').length, 1);
  assert.deepStrictEqual(p.appelsDe('historique')[0].args, { id: 7, avant: null });
  attente.resoudre({ lignes: [ligne(10, '2026-03-12T14:32:00')], total: 1, encore: false });
  await Promise.all([accueil, profil]);
  assert.strictEqual($$(p, '#accueilJournal .journal-ligne').length, 1);
  assert.strictEqual($$(p, '#journalListe .journal-ligne').length, 1);

  // Drawn one after the other too: the home page's read serves the Profile page's next draw.
  await p.evaluer('chargerDernieresCaptures()');
  assert.strictEqual(p.appelsDe('historique').length, 2);
  await p.evaluer('chargerJournal(false)');
  assert.strictEqual(p.appelsDe('historique').length, 2, 'the Profile page drawn after the home reads nothing');
  assert.strictEqual($$(p, '#journalListe .journal-ligne').length, 1);
  // Each page's own next draw reads again, so that what another computer added shows,
  // and that read serves the other page in turn.
  await p.evaluer('chargerJournal(false)');
  assert.strictEqual(p.appelsDe('historique').length, 3);
  await p.evaluer('chargerDernieresCaptures()');
  assert.strictEqual(p.appelsDe('historique').length, 3);
  await p.evaluer('chargerDernieresCaptures()');
  assert.strictEqual(p.appelsDe('historique').length, 4);
  // A tick between the two draws changes the journal: the Profile page reads it again.
  p.evaluer('const etatAvant = etatDesChangements; etatDesChangements = () => `${etatAvant()}+1`;');
  await p.evaluer('chargerJournal(false)');
  assert.strictEqual(p.appelsDe('historique').length, 5, 'read again after a change');
  // Another adventure's journal is its own.
  await p.evaluer('chargerDernieresCaptures()');
  p.evaluer('profilCourant = { id: 8, nom: "Johto", mode: "capture" }');
  await p.evaluer('chargerJournal(false)');
  assert.deepStrictEqual(p.appelsDe('historique').slice(-2).map((a) => a.args.id), [7, 8]);
  // A failure is forgotten too, and both callers hear of it.
  const q = page({ commandes: { historique: () => { throw 'Erreur 502'; } } });
  await Promise.all([q.evaluer('chargerDernieresCaptures()'), q.evaluer('chargerJournal(false)')]);
  assert.strictEqual(q.appelsDe('historique').length, 1);
  assert.deepStrictEqual(q.textes('#accueilJournal .journal-vide'), ['Journal indisponible.']);
  assert.deepStrictEqual(q.textes('#journalListe .journal-vide'), ['Journal indisponible.']);
  await q.evaluer('chargerJournal(false)');
  assert.strictEqual(q.appelsDe('historique').length, 2);
});

test('250 lines over five pages: one separator per day, across a month change and across "Afficher plus"', async () => {
  // Newest first, seven captures a day, from 12 March back into February.
  const toutes = Array.from({ length: 250 }, (_, i) => {
    const moment = new Date(2026, 2, 12, 20, 0) - Math.floor(i / 7) * 86400000 - (i % 7) * 60000;
    const d = new Date(moment);
    const deux = (n) => String(n).padStart(2, '0');
    const iso = `${d.getFullYear()}-${deux(d.getMonth() + 1)}-${deux(d.getDate())}T${deux(d.getHours())}:${deux(d.getMinutes())}:00`;
    return ligne(1000 - i, iso);
  });
  const p = page({
    commandes: {
      historique: ({ avant }) => {
        const debut = avant === null ? 0 : toutes.findIndex((l) => l.id === avant) + 1;
        return { lignes: toutes.slice(debut, debut + 50), total: 250, encore: debut + 50 < toutes.length };
      },
    },
  });
  await p.evaluer('chargerJournal(false)');
  for (let page = 2; page <= 5; page += 1) {
    assert.strictEqual(p.$('journalPlus').hidden, false, `page ${page}`);
    p.$('journalPlus').focus();
    p.cliquer(p.$('journalPlus'));
    await laisserFiler();
  }
  assert.strictEqual(p.$('journalPlus').hidden, true);
  // The button gone with the last page, its focus is on the first line it brought.
  assert.strictEqual(p.document.activeElement, $$(p, '#journalListe .journal-ligne')[200]);
  assert.deepStrictEqual(p.appelsDe('historique').map((a) => a.args.avant), [null, 951, 901, 851, 801]);
  assert.strictEqual($$(p, '#journalListe .journal-ligne').length, 250);
  const jours = p.textes('#journalListe .journal-jour');
  assert.strictEqual(jours.length, 36);
  assert.strictEqual(new Set(jours).size, 36, 'no day is repeated');
  assert.strictEqual(jours[0], 'jeudi 12 mars 2026');
  const mars = jours.indexOf('dimanche 1 mars 2026');
  assert.strictEqual(jours[mars + 1], 'samedi 28 février 2026');
  assert.strictEqual(p.$('journalListe').querySelector('.journal-heure').textContent, '20:00');
  assert.strictEqual(p.$('journalTotal').textContent, '250 captures enregistrées');
  assert.strictEqual(p.$('journalQuoi').textContent, 'Kanto');

  // Drawn again from its first page, the list starts with its own day.
  await p.evaluer('chargerJournal(false)');
  assert.strictEqual(p.textes('#journalListe .journal-jour')[0], 'jeudi 12 mars 2026');
  assert.strictEqual($$(p, '#journalListe .journal-ligne').length, 50);
});

test('the total line: only "capture" takes the plural mark, and no total means no line', async () => {
  const cas = [[1, '1 capture enregistrées'], [2, '2 captures enregistrées'], [0, ''], [undefined, '']];
  for (const [total, attendu] of cas) {
    const p = page({ commandes: { historique: () => ({ lignes: [ligne(1, '2026-03-12T10:00:00')], total, encore: false }) } });
    await p.evaluer('chargerJournal(false)');
    assert.strictEqual(p.$('journalTotal').textContent, attendu, String(total));
  }
});

test('all adventures: the scope button flips, asks journal, names the adventures and shows no total', async () => {
  const p = page({
    commandes: {
      historique: () => ({ lignes: [ligne(1, '2026-03-12T10:00:00')], total: 1, encore: false }),
      journal: () => ({
        lignes: [ligne(5, '2026-03-12T10:00:00', { aventure: 'Johto' }), ligne(4, '2026-03-12T09:00:00')],
        encore: true,
      }),
    },
  });
  await p.evaluer('chargerJournal(false)');
  p.cliquer(p.$('journalPortee'));
  await laisserFiler();
  assert.strictEqual(p.$('journalPortee').textContent, 'Seulement cette aventure');
  assert.strictEqual(p.$('journalPortee').getAttribute('aria-pressed'), 'true');
  assert.strictEqual(p.$('journalQuoi').textContent, 'Toutes mes aventures');
  assert.strictEqual(p.$('journalTotal').textContent, '');
  assert.deepStrictEqual(p.appelsDe('journal').map((a) => a.args), [{ avant: null }]);
  const [avec, sans] = $$(p, '#journalListe .journal-ligne');
  assert.ok(avec.classList.contains('avec-aventure'));
  assert.strictEqual(avec.querySelector('.journal-aventure').textContent, 'Johto');
  assert.ok(!sans.classList.contains('avec-aventure'));
  assert.deepStrictEqual(p.textes('#journalListe .journal-jour'), ['jeudi 12 mars 2026']);
  p.cliquer(p.$('journalPlus'));
  await laisserFiler();
  assert.deepStrictEqual(p.appelsDe('journal').at(-1).args, { avant: 4 });

  // With no adventure open, only the all-adventures mode has something to show.
  p.evaluer('profilCourant = null');
  await p.evaluer('chargerJournal(false)');
  assert.strictEqual($$(p, '#journalListe .journal-ligne').length, 2);
  p.cliquer(p.$('journalPortee'));
  await laisserFiler();
  assert.strictEqual(p.$('journalPortee').getAttribute('aria-pressed'), 'false');
  assert.deepStrictEqual(p.textes('#journalListe .journal-vide'), ['Aucune aventure ouverte.']);
  assert.strictEqual(p.$('journalPlus').hidden, true);
});

test('a line opens its dex and the preview; a slug no longer known stays inert', async () => {
  const p = page({
    commandes: {
      historique: () => ({
        lignes: [
          ligne(3, '2026-03-12T10:05:00', { pokemon: 'poke-2', dex: 'rby', chromatique: true }),
          ligne(2, '2026-03-12T10:04:00', { pokemon: 'forme-retiree', dex: 'national' }),
          ligne(1, '2026-03-12T10:03:00', { pokemon: 'poke-3', dex: 'pixelmonworld' }),
        ],
        total: 3,
        encore: false,
      }),
    },
  });
  await p.evaluer('chargerJournal(false)');
  const [rby, inerte, pw] = $$(p, '#journalListe .journal-ligne');
  assert.strictEqual(rby.tagName, 'BUTTON');
  assert.ok(rby.classList.contains('ouvrable') && rby.classList.contains('chromatique'));
  assert.strictEqual(rby.title, 'Ouvrir la fiche de Poké 2 — Pokémon Rouge / Bleu');
  assert.deepStrictEqual(p.textes('span', rby), ['✨', 'Poké 2', 'Pokémon Rouge / Bleu', '10:05']);
  assert.strictEqual(inerte.tagName, 'DIV');
  assert.ok(!inerte.classList.contains('ouvrable'));
  assert.deepStrictEqual(p.textes('span', inerte), ['⬤', 'forme-retiree', 'Pokémon HOME', '10:04']);
  assert.strictEqual(pw.querySelector('.journal-ou').textContent, 'PixelmonWorld');

  p.cliquer(rby);
  assert.strictEqual(p.evaluer('currentTab'), 'rby');
  assert.strictEqual(p.evaluer('currentPage'), 'dex');
  assert.deepStrictEqual(p.window.appelsModules, [['openPreview', 'poke-2', null]]);
  p.cliquer(inerte);
  assert.strictEqual(p.window.appelsModules.length, 1);
  p.cliquer(pw);
  assert.strictEqual(p.evaluer('currentPage'), 'pixelmonworld');
  assert.ok(p.$('page-pixelmonworld').classList.contains('active'));
});

test('the home block: six lines with their relative date, and the way to the whole journal', async () => {
  const aujourdhui = new Date();
  const iso = (jours) => new Date(aujourdhui - jours * 86400000).toISOString();
  const lignes = Array.from({ length: 8 }, (_, i) => ligne(20 - i, iso(i)));
  lignes[5].ajoute_le = 'pas une date';
  const p = page({ commandes: { historique: () => ({ lignes, total: 8, encore: true }) } });
  await p.evaluer('chargerDernieresCaptures()');
  const heures = $$(p, '#accueilJournal .journal-heure');
  assert.deepStrictEqual(heures.map((h) => h.textContent), ["aujourd'hui", 'hier', 'il y a 2 jours', 'il y a 3 jours', 'il y a 4 jours', '']);
  assert.match(heures[1].title, /^\d{1,2} \S+ \d{4} à \d{2}:\d{2}$/);
  assert.strictEqual(heures[5].title, '');
  const tout = p.$('accueilJournal').querySelector('.journal-tout');
  assert.strictEqual(tout.textContent, 'Voir les 8 captures →');
  p.cliquer(tout);
  assert.strictEqual(p.evaluer('currentPage'), 'profil');

  const q = page({ commandes: { historique: () => ({ lignes: lignes.slice(0, 6), total: 6, encore: false }) } });
  await q.evaluer('chargerDernieresCaptures()');
  assert.strictEqual(q.$('accueilJournal').querySelector('.journal-tout'), null);
});

test('the journal\'s status lines, and a refused session signs out without another word', async () => {
  const VIDE_PROFIL = "Rien encore. Le journal se remplit à mesure que tu coches des Pokémon — les captures d'avant sa mise en place n'y figurent pas.";
  const VIDE_ACCUEIL = "Rien encore. Coche un Pokémon et il apparaîtra ici — les captures antérieures au journal n'y figurent pas.";
  const cas = [
    ['no adventure', null, () => ({ lignes: [] }), 'Aucune aventure ouverte.', 'Aucune aventure ouverte.'],
    ['empty', KANTO, () => ({ lignes: [], total: 0, encore: false }), VIDE_PROFIL, VIDE_ACCUEIL],
    ['malformed', KANTO, () => 'oups', VIDE_PROFIL, VIDE_ACCUEIL],
    ['failure', KANTO, () => { throw 'API injoignable. Vérifie ta connexion.'; }, 'Journal indisponible.', 'Journal indisponible.'],
  ];
  for (const [nom, profil, historique, profilTexte, accueilTexte] of cas) {
    const p = page({ profil, commandes: { historique } });
    await p.evaluer('chargerJournal(false)');
    await p.evaluer('chargerDernieresCaptures()');
    assert.deepStrictEqual(p.textes('#journalListe .journal-vide'), [profilTexte], nom);
    assert.deepStrictEqual(p.textes('#accueilJournal .journal-vide'), [accueilTexte], nom);
    assert.strictEqual(p.$('journalPlus').hidden, true, nom);
  }
  assert.strictEqual(page({ profil: null }).appelsDe('historique').length, 0);

  const p = page({ commandes: { historique: () => { throw 'SESSION_INVALIDE'; } } });
  p.evaluer('sessionOuverte = true');
  p.$('accueilJournal').textContent = 'avant';
  await p.evaluer('chargerDernieresCaptures()');
  await laisserFiler();
  assert.strictEqual(p.appelsDe('deconnexion').length, 1);
  assert.strictEqual(p.$('accueilJournal').textContent, 'avant');
});

test('a page that comes back after the scope changed draws nothing', async () => {
  const lente = differe();
  const p = page({
    commandes: {
      historique: () => lente.promesse,
      journal: () => ({ lignes: [ligne(9, '2026-03-12T10:00:00', { aventure: 'Johto' })], encore: false }),
    },
  });
  const premier = p.evaluer('chargerJournal(false)');
  p.cliquer(p.$('journalPortee'));
  await laisserFiler();
  lente.resoudre({ lignes: [ligne(1, '2026-03-11T10:00:00')], total: 1, encore: true });
  await premier;
  assert.deepStrictEqual(p.textes('#journalListe .journal-aventure'), ['Johto']);
  assert.strictEqual($$(p, '#journalListe .journal-ligne').length, 1);
  assert.strictEqual(p.$('journalTotal').textContent, '');
  assert.strictEqual(p.$('journalPlus').hidden, true);
});
