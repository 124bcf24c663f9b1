'use strict';
// The account's blocks of the Settings page: export and import, the three
// switches, the open sign-in sessions and the administration probe.
const test = require('node:test');
const assert = require('node:assert');
const { pageDuCompte, nu } = require('./page-compte');

const MOI = { pseudo: 'Sacha', discordId: '80351110224678912', avatar: null };

// The Settings page with a signed-in trainer and a scripted core. Files the
// page saves are caught at their link's click and kept in `telechargements`.
function page(commandes = {}, { dresseur = MOI } = {}) {
  const telechargements = [];
  const p = pageDuCompte({
    scripts: ['js/donnees-perso.js'],
    commandes,
    avant(w) {
      const blobs = new Map();
      w.URL.createObjectURL = (blob) => {
        const adresse = `blob:http://localhost/${blobs.size + 1}`;
        blobs.set(adresse, blob);
        return adresse;
      };
      w.URL.revokeObjectURL = (adresse) => blobs.delete(adresse);
      w.document.addEventListener('click', (e) => {
        if (e.target.tagName !== 'A' || !e.target.download) return;
        e.preventDefault();
        telechargements.push({ nom: e.target.download, blob: blobs.get(e.target.href), dans: e.target.isConnected });
      }, true);
    },
  });
  p.evaluer('(d) => { sessionOuverte = true; dresseurCourant = d; playerName = d ? d.pseudo : ""; }')(
    dresseur ? { ...dresseur } : null);
  const { $ } = p;
  const dialogue = () => ({
    ouvert: $('confirmOverlay').style.display === 'flex',
    eyebrow: $('confirmEyebrow').textContent,
    titre: $('confirmTitre').textContent,
    corps: $('confirmCorps').textContent,
  });
  const lireBlob = (blob) => new Promise((ok) => {
    const lecteur = new p.window.FileReader();
    lecteur.onload = () => ok(lecteur.result);
    lecteur.readAsText(blob);
  });
  const fichier = (texte) => new p.window.File([texte], 'sauvegarde.json', { type: 'application/json' });
  return { ...p, dialogue, lireBlob, fichier, telechargements };
}

const EXPORT = {
  format: 'curioledger-1',
  exporteLe: '2026-03-12T14:32:00Z',
  aventures: [{ nom: 'Principale', dex: { caught: ['pikachu'] }, historique: [] }],
};

test('export: the service value saved as an indented JSON file', async (t) => {
  await t.test('file name from the date, status counts the adventures', async () => {
    const cas = [
      { valeur: EXPORT, nom: 'hatcheryden-2026-03-12.json', etat: '1 aventure enregistrée dans le fichier.' },
      { valeur: { ...EXPORT, exporteLe: undefined, aventures: [{}, {}] }, nom: 'hatcheryden-export.json',
        etat: '2 aventures enregistrées dans le fichier.' },
      // The date comes from the service: it never names a folder.
      { valeur: { ...EXPORT, exporteLe: '../../../x', aventures: [] }, nom: 'hatcheryden-x.json',
        etat: '0 aventure enregistrée dans le fichier.' },
      { valeur: { ...EXPORT, exporteLe: '/.././' }, nom: 'hatcheryden-export.json',
        etat: '1 aventure enregistrée dans le fichier.' },
    ];
    for (const c of cas) {
      const p = page({ exporter: () => c.valeur });
      await p.evaluer('exporterMesDonnees()');
      assert.strictEqual(p.telechargements.length, 1);
      const [fichier] = p.telechargements;
      assert.strictEqual(fichier.nom, c.nom);
      assert.strictEqual(fichier.dans, true);
      assert.strictEqual(fichier.blob.type, 'application/json');
      assert.strictEqual(await p.lireBlob(fichier.blob), JSON.stringify(c.valeur, null, 2));
      assert.strictEqual(p.$('exportEtat').textContent, c.etat);
      assert.strictEqual(p.$('exportBtn').hasAttribute('aria-disabled'), false);
      assert.strictEqual(p.document.querySelectorAll('a[download]').length, 0);
    }
  });

  await t.test('the button is busy while the service prepares it: it keeps the focus, a second press asks nothing', async () => {
    let regler;
    const p = page({ exporter: () => new Promise((ok) => { regler = ok; }) });
    p.$('exportBtn').focus();
    p.$('exportBtn').click();
    assert.strictEqual(p.$('exportBtn').getAttribute('aria-disabled'), 'true');
    assert.strictEqual(p.$('exportEtat').textContent, 'Préparation…');
    await p.jusqua(() => regler);
    p.$('exportBtn').click();
    assert.strictEqual(p.document.activeElement, p.$('exportBtn'));
    await new Promise((r) => setImmediate(r));
    assert.strictEqual(p.appels.filter((a) => a.nom === 'exporter').length, 1);
    const fin = p.jusqua(() => !p.$('exportBtn').hasAttribute('aria-disabled'));
    regler(EXPORT);
    await fin;
    assert.strictEqual(p.$('exportBtn').hasAttribute('aria-disabled'), false);
  });

  await t.test('a failure shows the error dialog with its text; an expired session signs out', async () => {
    const p = page({ exporter: () => { throw 'API injoignable. Vérifie ta connexion.'; } });
    const fin = p.evaluer('exporterMesDonnees()');
    await p.jusqua(() => p.dialogue().ouvert);
    assert.deepStrictEqual(p.dialogue(), {
      ouvert: true, eyebrow: "Rien n'a été fait", titre: "L'export a échoué", corps: 'API injoignable. Vérifie ta connexion.',
    });
    assert.strictEqual(p.$('exportEtat').textContent, '');
    p.$('confirmValider').click();
    await fin;
    assert.strictEqual(p.$('exportBtn').hasAttribute('aria-disabled'), false);
    assert.strictEqual(p.telechargements.length, 0);

    const q = page({ exporter: () => { throw 'SESSION_INVALIDE'; } });
    await q.evaluer('exporterMesDonnees()');
    await q.jusqua(() => q.$('authOverlay').style.display === 'flex');
    assert.strictEqual(q.$('authErreur').textContent, 'Ta session a expiré. Reconnecte-toi.');
    assert.strictEqual(q.dialogue().ouvert, false);
    assert.strictEqual(q.$('exportBtn').hasAttribute('aria-disabled'), false);
  });
});

test('import summary is counted from the content', () => {
  const p = page();
  const resume = nu(p.evaluer('resumeDuFichier')({
    format: 'curioledger-1',
    aventures: [
      {
        nom: 'A',
        // pikachu in "captures", "caught" and two dexes counts once here.
        dex: {
          captures: ['pikachu', 'eevee'], caught: ['pikachu'], shiny: ['eevee'],
          dex: { rouge: { caught: ['pikachu', 'mew'], shiny: ['eevee'] }, or: { caught: ['pikachu'], shiny: ['mew'] } },
        },
        historique: [{}, {}, {}],
        captures: 99, // the file's own figures are never read
      },
      { dex: { caught: ['pikachu', 7, null], dex: { x: null } }, historique: 'non' },
      { nom: '   ', dex: null },
    ],
  }));
  assert.deepStrictEqual(resume, {
    aventures: 3, captures: 4, chromatiques: 2, journal: 3, noms: ['A', '(sans nom)', '(sans nom)'],
  });
  assert.deepStrictEqual(nu(p.evaluer('resumeDuFichier')({ format: 'curioledger-1' })),
    { aventures: 0, captures: 0, chromatiques: 0, journal: 0, noms: [] });
});

test('import: read, summarise, confirm, send, report and reload', async (t) => {
  const FICHIER = {
    format: 'curioledger-1',
    exporteLe: '2026-03-12T14:32:00Z',
    aventures: Array.from({ length: 8 }, (_, i) => ({
      nom: i === 0 ? '<img src=x onerror=alert(1)>' : `Aventure ${i + 1}`,
      dex: { caught: [`p${i}`], shiny: i === 0 ? ['p0'] : [] },
      historique: [{ slug: `p${i}` }],
    })),
  };

  await t.test('refused files never reach the service', async () => {
    const cas = [
      { texte: '{pas du json', titre: 'Fichier illisible',
        note: "Ce n'est pas du JSON valide. Choisis le fichier tel qu'il a été téléchargé, sans l'ouvrir ni le modifier." },
      { texte: JSON.stringify({ format: 'autre-2', aventures: [] }), titre: "Ce n'est pas une sauvegarde HatcheryDen",
        note: 'Le fichier doit porter le format « curioledger-1 ». C\'est celui que produit le bouton « Télécharger mes données », ici comme sur le site.' },
      { texte: '[{"format":"curioledger-1"}]', titre: "Ce n'est pas une sauvegarde HatcheryDen" },
      { texte: 'null', titre: "Ce n'est pas une sauvegarde HatcheryDen" },
      { texte: JSON.stringify({ format: 'curioledger-2', aventures: [{ nom: 'Plus tard' }] }),
        titre: "Fichier d'une version plus récente",
        note: 'Ce fichier a été fait par une version plus récente de HatcheryDen (format\u00a0«\u00a0curioledger-2\u00a0»). Mets HatcheryDen à jour, puis importe-le à nouveau.' },
      { texte: JSON.stringify({ format: 'curioledger-1', aventures: [] }), titre: 'Rien à importer',
        note: "Ce fichier ne contient aucune aventure : il n'y a rien à verser dans ton compte." },
      { texte: `{"format":"curioledger-1","aventures":[${'['.repeat(600)}${']'.repeat(600)}]}`, titre: 'Fichier trop imbriqué',
        note: "Ce fichier empile plus de 512 niveaux : ce n'est pas un export de HatcheryDen. Choisis le fichier tel qu'il a été téléchargé." },
    ];
    for (const c of cas) {
      const p = page({ importer: () => ({}) });
      p.$('importFichier').value = '';
      const fin = p.evaluer('importerUnFichier')(p.fichier(c.texte));
      await p.jusqua(() => p.dialogue().ouvert);
      assert.strictEqual(p.dialogue().titre, c.titre);
      if (c.note) assert.strictEqual(p.dialogue().corps, c.note);
      assert.strictEqual(p.$('importEtat').textContent, '');
      p.$('confirmValider').click();
      await fin;
      assert.deepStrictEqual(p.noms(), []);
      assert.strictEqual(p.$('importBtn').hasAttribute('aria-disabled'), false);
    }
  });

  await t.test('the confirmation summarises; names are shown as text; declining sends nothing', async () => {
    const p = page({ importer: () => ({}) });
    const fin = p.evaluer('importerUnFichier')(p.fichier(JSON.stringify(FICHIER)));
    await p.jusqua(() => p.dialogue().ouvert);
    const d = p.dialogue();
    assert.strictEqual(d.eyebrow, 'Importer');
    assert.strictEqual(d.titre, 'Verser ce fichier dans ton compte ?');
    const lignes = [...p.document.querySelectorAll('#confirmCorps .confirm-resume-ligne')].map((l) => l.textContent);
    assert.deepStrictEqual(lignes, ['8 aventures', '8 captures', '1 chromatique', '8 lignes de journal']);
    const note = p.document.querySelector('#confirmCorps .confirm-note').textContent;
    assert.ok(note.startsWith('Les collections SE RÉUNISSENT : rien n\'est écrasé et rien n\'est décoché.'), note);
    assert.ok(note.includes(' Ce fichier a été exporté le 12 mars 2026.'), note);
    // One ending mark: the list that goes on ends with its ellipsis alone.
    assert.ok(note.endsWith(' Aventures : <img src=x onerror=alert(1)>, Aventure 2, Aventure 3, Aventure 4, '
      + 'Aventure 5, Aventure 6, …'), note);
    assert.strictEqual(p.document.querySelector('#confirmCorps img'), null);
    assert.strictEqual(p.$('importEtat').textContent, 'Lecture…');
    p.$('confirmAnnuler').click();
    await fin;
    assert.deepStrictEqual(p.noms(), []);
    assert.strictEqual(p.$('importEtat').textContent, '');
  });

  await t.test('one adventure without a date: singular row, no date sentence', async () => {
    const p = page();
    const fin = p.evaluer('importerUnFichier')(p.fichier(JSON.stringify({ format: 'curioledger-1', aventures: [{ nom: 'Seule' }] })));
    await p.jusqua(() => p.dialogue().ouvert);
    const lignes = [...p.document.querySelectorAll('#confirmCorps .confirm-resume-ligne')].map((l) => l.textContent);
    assert.deepStrictEqual(lignes, ['1 aventure', '0 capture', '0 chromatique', '0 ligne de journal']);
    const note = p.document.querySelector('#confirmCorps .confirm-note').textContent;
    assert.ok(!note.includes('exporté le'));
    assert.ok(note.endsWith(' Aventures : Seule.'));
    p.$('confirmAnnuler').click();
    await fin;
  });

  await t.test('a last name that ends with its own mark gets no second one', async () => {
    for (const [nom, fin_] of [['Kanto !', ' Aventures : Kanto !'], ['x'.repeat(200), '…'], ['Johto.', ' Aventures : Johto.']]) {
      const p = page();
      const fin = p.evaluer('importerUnFichier')(p.fichier(JSON.stringify({ format: 'curioledger-1', aventures: [{ nom }] })));
      await p.jusqua(() => p.dialogue().ouvert);
      const note = p.document.querySelector('#confirmCorps .confirm-note').textContent;
      assert.ok(note.endsWith(fin_) && !/[.!?…]\.$/.test(note), note);
      p.$('confirmAnnuler').click();
      await fin;
    }
  });

  await t.test('confirmed: the parsed file goes unchanged, the report shows, the adventures reload', async () => {
    const rapports = [
      { rapport: { aventures: 2, creees: 1, gagnees: 5, journalisees: 1 }, etat: '5 captures ajoutées, 1 ligne de journal.',
        note: "Ton aventure ouverte se recharge pour afficher ce qui vient d'arriver.",
        lignes: ['2 aventures touchées', '1 aventure créée', '5 captures gagnées', '1 ligne de journal'] },
      // The same file a second time: nothing gained.
      { rapport: { aventures: 1, creees: 0, gagnees: 0, journalisees: 0 }, etat: '0 capture ajoutée, 0 ligne de journal.',
        note: "Rien de neuf : tout ce que porte ce fichier était déjà là. Un import se rejoue sans risque, c'est fait pour.",
        lignes: ['1 aventure touchée', '0 aventure créée', '0 capture gagnée', '0 ligne de journal'] },
      { rapport: { aventures: 0, creees: 2, gagnees: 1, journalisees: 2 }, etat: '1 capture ajoutée, 2 lignes de journal.',
        note: "Ton aventure ouverte se recharge pour afficher ce qui vient d'arriver.",
        lignes: ['0 aventure touchée', '2 aventures créées', '1 capture gagnée', '2 lignes de journal'] },
    ];
    for (const r of rapports) {
      const recharges = [];
      const p = page({ importer: () => r.rapport });
      p.window.demarrerProfils = async () => recharges.push('demarrerProfils');
      p.window.chargerProfil = async () => recharges.push('chargerProfil');
      const fin = p.evaluer('importerUnFichier')(p.fichier(JSON.stringify(FICHIER)));
      await p.jusqua(() => p.dialogue().ouvert);
      p.$('confirmValider').click();
      await p.jusqua(() => p.dialogue().titre === "C'est versé");
      assert.deepStrictEqual(nu(p.appels), [{ nom: 'importer', args: { contenu: FICHIER } }]);
      assert.strictEqual(p.$('importEtat').textContent, r.etat);
      assert.strictEqual(p.dialogue().eyebrow, 'Import terminé');
      assert.ok(p.$('confirmEyebrow').classList.contains('succes'));
      const lignes = [...p.document.querySelectorAll('#confirmCorps .confirm-resume-ligne')].map((l) => l.textContent);
      assert.deepStrictEqual(lignes, r.lignes);
      assert.strictEqual(p.document.querySelector('#confirmCorps .confirm-note').textContent, r.note);
      assert.strictEqual(p.$('confirmValider').textContent, 'Parfait');
      assert.strictEqual(p.$('importBtn').getAttribute('aria-disabled'), 'true');
      assert.deepStrictEqual(recharges, [], 'nothing reloads before the report is closed');
      p.$('confirmValider').click();
      await fin;
      assert.deepStrictEqual(recharges, ['demarrerProfils', 'chargerProfil']);
      assert.strictEqual(p.$('importBtn').hasAttribute('aria-disabled'), false);
    }
  });

  await t.test("the service's refusal reaches the dialog unchanged", async () => {
    const p = page({ importer: () => { throw 'Fichier trop gros'; } });
    const fin = p.evaluer('importerUnFichier')(p.fichier(JSON.stringify(FICHIER)));
    await p.jusqua(() => p.dialogue().ouvert);
    p.$('confirmValider').click();
    await p.jusqua(() => p.dialogue().titre === "L'import a échoué");
    assert.strictEqual(p.dialogue().corps, 'Fichier trop gros');
    assert.strictEqual(p.$('importEtat').textContent, '');
    p.$('confirmValider').click();
    await fin;
    assert.strictEqual(p.$('importBtn').hasAttribute('aria-disabled'), false);
  });

  await t.test('a file larger than the channel carries is refused before it is read or asked about', async () => {
    const p = page({ importer: () => ({}) });
    const gros = p.fichier(JSON.stringify(FICHIER));
    Object.defineProperty(gros, 'size', { value: 49 * 1024 * 1024 + 300 * 1024 });
    const fin = p.evaluer('importerUnFichier')(gros);
    await p.jusqua(() => p.dialogue().ouvert);
    assert.strictEqual(p.dialogue().titre, 'Fichier trop volumineux');
    assert.strictEqual(p.dialogue().corps, "Ce fichier pèse 49,3 Mo : HatcheryDen n'en verse pas plus de 24 Mo d'un coup "
      + "dans ton compte. Rien n'a été envoyé.");
    assert.strictEqual(p.$('importEtat').textContent, '');
    p.$('confirmValider').click();
    await fin;
    assert.deepStrictEqual(p.noms(), []);
    assert.strictEqual(p.$('importBtn').hasAttribute('aria-disabled'), false);
  });

  // A file this computer set aside holds a local copy: whose it was and how far it was sent stay here.
  await t.test('a set-aside file goes to the service in the export format only', async () => {
    const copie = {
      exportedAt: '2026-12-01T10:00:00.000Z', player: 'Sacha', dex: { national: { caught: ['pikachu'], shiny: [] } },
      caught: ['pikachu'], shiny: [], chasses: [{ id: 'c1' }], chassesFinies: [], objectifs: [], detailsCapture: {},
      defis: [], recherches: ['mew'],
      dresseur: 'Sacha', profil: 4, nomProfil: 'Kanto', enLigne: '2026-11-30T10:00:00.000Z', envoiSansReponse: null,
      enAttente: true, ecriture: 7,
    };
    const fichier = { format: 'curioledger-1', exporteLe: '2026-12-01T10:00:01.000Z', miseDeCote: 'changements d’un autre dresseur',
      aventures: [{ nom: 'Kanto', dex: copie }] };
    const p = page({ importer: () => ({ aventures: 1, creees: 0, gagnees: 1, journalisees: 0 }) });
    const fin = p.evaluer('importerUnFichier')(p.fichier(JSON.stringify(fichier)));
    await p.jusqua(() => p.dialogue().ouvert);
    const lignes = [...p.document.querySelectorAll('#confirmCorps .confirm-resume-ligne')].map((l) => l.textContent);
    assert.deepStrictEqual(lignes, ['1 aventure', '1 capture', '0 chromatique', '0 ligne de journal']);
    p.$('confirmValider').click();
    await p.jusqua(() => p.dialogue().titre === "C'est versé");
    const { dresseur, profil, nomProfil, enLigne, envoiSansReponse, enAttente, ecriture, ...sauvegarde } = copie;
    assert.deepStrictEqual(nu(p.appels), [{ nom: 'importer', args: { contenu: {
      format: 'curioledger-1', exporteLe: '2026-12-01T10:00:01.000Z', aventures: [{ nom: 'Kanto', dex: sauvegarde }] } } }]);
    p.$('confirmValider').click();
    await fin;
  });

  await t.test('the hidden file field starts it and is emptied after, so the same file imports again', async () => {
    const p = page({ importer: () => ({ gagnees: 0 }) });
    let ouvert = 0;
    p.$('importFichier').click = () => { ouvert += 1; };
    p.$('importBtn').click();
    assert.strictEqual(ouvert, 1);
    const champ = p.$('importFichier');
    Object.defineProperty(champ, 'files', { value: [p.fichier('{}')], configurable: true });
    champ.dispatchEvent(new p.window.Event('change'));
    await p.jusqua(() => p.dialogue().ouvert);
    assert.strictEqual(p.dialogue().titre, "Ce n'est pas une sauvegarde HatcheryDen");
    p.$('confirmValider').click();
    await p.jusqua(() => champ.value === '' && !p.dialogue().ouvert);
  });
});

test('account switches follow the service', async (t) => {
  await t.test('set from the trainer record when the page opens', async () => {
    const p = page({ sessions: () => ({ sessions: [] }), renommer_dresseur: () => { throw 'Route inconnue'; } },
      { dresseur: { ...MOI, visible: false, messagesDe: 'amis' } });
    await p.evaluer('chargerParametres()');
    assert.strictEqual(p.$('visibleDresseurs').checked, false);
    assert.strictEqual(p.$('echangesOuverts').checked, true, 'absent means open');
    assert.strictEqual(p.$('messagesDe').value, 'amis');
  });

  await t.test('visibility takes the reply, and the record keeps it for the next visit', async () => {
    const p = page({
      changer_visibilite: (a) => ({ visible: a.visible }),
      sessions: () => ({ sessions: [] }),
      renommer_dresseur: () => { throw 'Route inconnue'; },
    });
    const boite = p.$('visibleDresseurs');
    boite.checked = true;
    boite.dispatchEvent(new p.window.Event('change'));
    assert.strictEqual(boite.getAttribute('aria-disabled'), 'true');
    await p.jusqua(() => !boite.hasAttribute('aria-disabled'));
    assert.deepStrictEqual(nu(p.appels[0]), { nom: 'changer_visibilite', args: { visible: true } });
    assert.strictEqual(p.$('visibleEtat').textContent, 'Tu apparais dans le classement.');
    boite.checked = false;
    await p.evaluer('basculerVisibilite()');
    assert.strictEqual(p.$('visibleEtat').textContent, 'Tu n’apparais plus ni dans le classement, ni dans la recherche.');
    assert.strictEqual(p.evaluer('dresseurCourant.visible'), false);
    // Leaving and coming back draws the new state.
    boite.checked = true;
    await p.evaluer('chargerDonneesPerso()');
    assert.strictEqual(boite.checked, false);
  });

  await t.test('a failure puts the switch back and says why', async () => {
    const p = page({ changer_visibilite: () => { throw 'API injoignable. Vérifie ta connexion.'; } },
      { dresseur: { ...MOI, visible: true } });
    const boite = p.$('visibleDresseurs');
    boite.checked = false;
    await p.evaluer('basculerVisibilite()');
    assert.strictEqual(boite.checked, true);
    assert.strictEqual(boite.hasAttribute('aria-disabled'), false);
    assert.strictEqual(p.$('visibleEtat').textContent, 'API injoignable. Vérifie ta connexion.');
    assert.strictEqual(p.evaluer('dresseurCourant.visible'), true);
  });

  await t.test('the Trainers page, when shown, reloads after a change', async () => {
    let recharges = 0;
    const p = page({ changer_visibilite: (a) => ({ visible: a.visible }) });
    p.window.chargerDresseurs = () => { recharges += 1; };
    p.evaluer('currentPage = "parametres"');
    await p.evaluer('basculerVisibilite()');
    assert.strictEqual(recharges, 0);
    p.evaluer('currentPage = "dresseurs"');
    await p.evaluer('basculerVisibilite()');
    assert.strictEqual(recharges, 1);
  });

  await t.test('trades: same pattern, its own texts and record field', async () => {
    const p = page({ changer_echanges_ouverts: (a) => ({ echangesOuverts: a.ouverts }) });
    const boite = p.$('echangesOuverts');
    boite.checked = false;
    await p.evaluer('basculerEchangesOuverts()');
    assert.deepStrictEqual(nu(p.appels[0].args), { ouverts: false });
    assert.strictEqual(p.$('echangesOuvertsEtat').textContent, 'Personne ne peut plus t’en proposer. Ce qui est en cours continue.');
    assert.strictEqual(p.evaluer('dresseurCourant.echangesOuverts'), false);
    boite.checked = true;
    await p.evaluer('basculerEchangesOuverts()');
    assert.strictEqual(p.$('echangesOuvertsEtat').textContent, 'On peut te proposer des échanges.');
  });

  await t.test('who may write: the reply, the table text, or back to the previous value', async () => {
    const textes = {
      tous: 'Tout le monde peut t’écrire.',
      amis: 'Seuls les dresseurs que tu suis peuvent t’écrire.',
      personne: 'Personne ne peut plus t’écrire. Tes conversations restent lisibles.',
    };
    for (const [valeur, texte] of Object.entries(textes)) {
      const p = page({ changer_messages_de: (a) => ({ messagesDe: a.valeur }) });
      p.$('messagesDe').value = valeur;
      await p.evaluer('changerQuiPeutEcrire()');
      assert.deepStrictEqual(nu(p.appels[0].args), { valeur });
      assert.strictEqual(p.$('messagesDeEtat').textContent, texte);
      assert.strictEqual(p.evaluer('dresseurCourant.messagesDe'), valeur);
    }
    const p = page({ changer_messages_de: () => { throw 'Erreur 500 Internal Server Error'; } },
      { dresseur: { ...MOI, messagesDe: 'amis' } });
    p.$('messagesDe').value = 'personne';
    await p.evaluer('changerQuiPeutEcrire()');
    assert.strictEqual(p.$('messagesDe').value, 'amis');
    assert.strictEqual(p.$('messagesDe').hasAttribute('aria-disabled'), false);
    assert.strictEqual(p.$('messagesDeEtat').textContent, 'Erreur 500 Internal Server Error');
  });
});

test('open sign-in sessions', async (t) => {
  const SESSIONS = [
    { id: 4, creeLe: '2026-03-01T09:05:00', expireLe: '2026-05-30T09:05:00', courante: false },
    { id: 9, creeLe: '2026-03-12T14:32:00', expireLe: '2026-06-10T14:32:00', courante: true },
    { id: 11, creeLe: '2026-03-13T08:00:00', expireLe: '2026-06-11T08:00:00' },
  ];
  const lignes = (p) => [...p.$('sessionsListe').children].map((l) => l.textContent);

  await t.test('one row each; the current one has no close button; the button counts the others', async () => {
    const cas = [
      { sessions: SESSIONS, bouton: 'Fermer les 2 autres', cache: false },
      { sessions: SESSIONS.slice(0, 2), bouton: "Fermer l'autre", cache: false },
      { sessions: [SESSIONS[1]], cache: true },
    ];
    for (const c of cas) {
      const p = page({ sessions: () => ({ sessions: c.sessions }) });
      await p.evaluer('chargerSessions()');
      assert.strictEqual(p.$('sessionsAutres').hidden, c.cache);
      if (!c.cache) assert.strictEqual(p.$('sessionsAutres').textContent, c.bouton);
    }
    const p = page({ sessions: () => ({ sessions: SESSIONS }) });
    await p.evaluer('chargerSessions()');
    assert.deepStrictEqual(lignes(p), [
      "Ouverte le 1 mars 2026 à 09:05jusqu'au 30 mai 2026 à 09:05Fermer",
      "Ouverte le 12 mars 2026 à 14:32jusqu'au 10 juin 2026 à 14:32celle-ci",
      "Ouverte le 13 mars 2026 à 08:00jusqu'au 11 juin 2026 à 08:00Fermer",
    ]);
    assert.ok(p.$('sessionsListe').children[1].classList.contains('courante'));
  });

  await t.test('"Fermer" closes that session at once and reloads; a failure says so', async () => {
    let liste = SESSIONS;
    const p = page({
      sessions: () => ({ sessions: liste }),
      fermer_session: (a) => { liste = liste.filter((s) => s.id !== a.id); return null; },
    });
    await p.evaluer('chargerSessions()');
    p.$('sessionsListe').querySelector('.session-fermer').click();
    await p.jusqua(() => p.$('sessionsListe').children.length === 2);
    assert.deepStrictEqual(nu(p.appels.find((a) => a.nom === 'fermer_session').args), { id: 4 });
    assert.strictEqual(p.$('sessionsAutres').textContent, "Fermer l'autre");

    const q = page({ sessions: () => ({ sessions: SESSIONS }), fermer_session: () => { throw 'Session inconnue'; } });
    await q.evaluer('chargerSessions()');
    const fin = q.evaluer('fermerUneSession(4)');
    await q.jusqua(() => q.dialogue().ouvert);
    assert.strictEqual(q.dialogue().titre, 'Impossible de fermer cette connexion');
    assert.strictEqual(q.dialogue().corps, 'Session inconnue');
    q.$('confirmValider').click();
    await fin;
  });

  await t.test('closing all the others asks first', async () => {
    const p = page({ sessions: () => ({ sessions: SESSIONS }), fermer_les_autres: () => null });
    await p.evaluer('chargerSessions()');
    p.$('sessionsAutres').click();
    await p.jusqua(() => p.dialogue().ouvert);
    assert.strictEqual(p.dialogue().eyebrow, 'Connexions');
    assert.strictEqual(p.dialogue().titre, 'Fermer toutes les autres ?');
    assert.strictEqual(p.dialogue().corps,
      "Les autres appareils devront se reconnecter avec Discord. Celle-ci n'est pas touchée — tu restes connecté ici.");
    assert.strictEqual(p.$('confirmValider').textContent, 'Fermer les autres');
    p.$('confirmAnnuler').click();
    await p.attendre(1);
    assert.ok(!p.noms().includes('fermer_les_autres'));
    p.$('sessionsAutres').click();
    await p.jusqua(() => p.dialogue().ouvert);
    p.$('confirmValider').click();
    await p.jusqua(() => p.noms().filter((n) => n === 'sessions').length === 2);
    assert.deepStrictEqual(nu(p.appels.find((a) => a.nom === 'fermer_les_autres').args), {});

    const q = page({ fermer_les_autres: () => { throw 'Erreur 503 Service Unavailable'; } });
    const fin = q.evaluer('fermerLesAutresSessions()');
    await q.jusqua(() => q.dialogue().ouvert);
    q.$('confirmValider').click();
    await q.jusqua(() => q.dialogue().titre === 'Impossible de fermer les connexions');
    q.$('confirmValider').click();
    await fin;
  });

  await t.test('an unreachable list says so; an expired session signs out', async () => {
    const p = page({ sessions: () => { throw 'API injoignable. Vérifie ta connexion.'; } });
    await p.evaluer('chargerSessions()');
    assert.strictEqual(p.$('sessionsListe').textContent, 'Connexions indisponibles.');
    assert.strictEqual(p.$('sessionsAutres').hidden, true);

    const q = page({ sessions: () => { throw 'SESSION_INVALIDE'; } });
    await q.evaluer('chargerSessions()');
    await q.jusqua(() => q.$('authOverlay').style.display === 'flex');
    assert.strictEqual(q.$('authErreur').textContent, 'Ta session a expiré. Reconnecte-toi.');
    assert.strictEqual(q.$('sessionsListe').textContent, '');
  });

  await t.test('an older answer arriving last draws nothing', async () => {
    const reponses = [];
    const p = page({ sessions: () => new Promise((ok) => reponses.push(ok)) });
    const premiere = p.evaluer('chargerSessions()');
    const seconde = p.evaluer('chargerSessions()');
    await p.jusqua(() => reponses.length === 2);
    reponses[1]({ sessions: [SESSIONS[1]] });
    await seconde;
    reponses[0]({ sessions: SESSIONS });
    await premiere;
    assert.strictEqual(p.$('sessionsListe').children.length, 1);
  });
});

test('the administration block shows only when the service says administrator', async (t) => {
  const cas = [
    { nom: 'an input error of the service', reponse: () => { throw 'Les deux pseudos sont nécessaires.'; }, montre: true },
    { nom: 'a success', reponse: () => ({ pseudo: '' }), montre: true },
    { nom: 'everybody else', reponse: () => { throw 'Route inconnue : POST /api/admin/renommer'; }, montre: false },
    { nom: 'no network', reponse: () => { throw 'API injoignable. Vérifie ta connexion.'; }, montre: false },
    { nom: 'no session', reponse: () => { throw 'Non connecté.'; }, montre: false },
    { nom: 'a status without a word', reponse: () => { throw 'Erreur 404 Not Found'; }, montre: false },
    { nom: 'an empty refusal', reponse: () => { throw ''; }, montre: false },
    { nom: 'a broken lock', reponse: () => { throw 'état interne corrompu'; }, montre: false },
  ];
  for (const c of cas) {
    await t.test(c.nom, async () => {
      const p = page({ renommer_dresseur: c.reponse });
      // A block shown by an earlier probe hides again when this one fails.
      p.$('adminBloc').hidden = false;
      p.$('adminTitre').hidden = false;
      await p.evaluer('verifierAdmin()');
      assert.deepStrictEqual(nu(p.appels[0]), { nom: 'renommer_dresseur', args: { pseudo: '', nouveau: '' } });
      assert.strictEqual(p.$('adminBloc').hidden, !c.montre);
      assert.strictEqual(p.$('adminTitre').hidden, !c.montre);
      assert.strictEqual(p.dialogue().ouvert, false, 'the probe shows no error');
      assert.strictEqual(p.$('adminEtat').textContent, '');
    });
  }
});

test('renaming a trainer', async (t) => {
  await t.test('both pseudos are needed', async () => {
    const p = page();
    p.$('adminPseudo').value = '  ';
    p.$('adminNouveau').value = 'Ondine';
    await p.evaluer('renommerQuelquun()');
    assert.strictEqual(p.$('adminEtat').textContent, 'Les deux pseudos sont nécessaires.');
    assert.deepStrictEqual(p.noms(), []);
  });

  await t.test('asks as a danger, then renames and empties the fields', async () => {
    const p = page({ renommer_dresseur: (a) => ({ pseudo: `${a.nouveau}!` }) });
    p.$('adminPseudo').value = ' Pierre ';
    p.$('adminNouveau').value = 'Ondine';
    p.$('adminRenommer').click();
    await p.jusqua(() => p.dialogue().ouvert);
    assert.deepStrictEqual(p.dialogue(), {
      ouvert: true, eyebrow: 'Administration', titre: 'Renommer « Pierre » ?',
      corps: 'Il deviendra « Ondine ». La personne le verra au prochain chargement, sans être prévenue autrement.',
    });
    assert.ok(p.$('confirmValider').classList.contains('danger'));
    p.$('confirmValider').click();
    await p.jusqua(() => p.$('adminEtat').textContent !== '');
    assert.deepStrictEqual(nu(p.appels), [{ nom: 'renommer_dresseur', args: { pseudo: 'Pierre', nouveau: 'Ondine' } }]);
    assert.strictEqual(p.$('adminEtat').textContent, 'Renommé en « Ondine! ».');
    assert.strictEqual(p.$('adminPseudo').value, '');
    assert.strictEqual(p.$('adminNouveau').value, '');
    assert.strictEqual(p.$('adminRenommer').hasAttribute('aria-disabled'), false);
  });

  await t.test('a refusal shows its text and keeps the fields', async () => {
    const p = page({ renommer_dresseur: () => { throw 'Pseudo déjà pris'; } });
    p.$('adminPseudo').value = 'Pierre';
    p.$('adminNouveau').value = 'Ondine';
    const fin = p.evaluer('renommerQuelquun()');
    await p.jusqua(() => p.dialogue().ouvert);
    p.$('confirmValider').click();
    await fin;
    assert.strictEqual(p.$('adminEtat').textContent, 'Pseudo déjà pris');
    assert.strictEqual(p.$('adminPseudo').value, 'Pierre');
    assert.strictEqual(p.$('adminRenommer').hasAttribute('aria-disabled'), false);
  });
});

test('an adventure name of any length is shown cut in the import question, and goes to the service whole', async () => {
  const p = page({ importer: () => ({}) });
  const fichier = { format: 'curioledger-1', aventures: [{ nom: `${'é'.repeat(5000)}😀` }, { nom: `${'x'.repeat(39)}😀` }] };
  const fin = p.evaluer('importerUnFichier')(p.fichier(JSON.stringify(fichier)));
  await p.jusqua(() => p.dialogue().ouvert);
  const note = p.document.querySelector('#confirmCorps .confirm-note').textContent;
  assert.ok(note.endsWith(` Aventures : ${'é'.repeat(40)}…, ${'x'.repeat(39)}😀.`), note.slice(-200));
  p.$('confirmValider').click();
  await p.jusqua(() => p.appels.length === 1);
  assert.deepStrictEqual(nu(p.appels), [{ nom: 'importer', args: { contenu: fichier } }]);
  await p.jusqua(() => p.dialogue().titre === "C'est versé");
  p.$('confirmValider').click();
  await fin;
});

test('an import the service takes long to answer shows what it waits for past a second, then nothing', async () => {
  let repondre;
  const p = page({ importer: () => new Promise((r) => { repondre = r; }) });
  const fin = p.evaluer('importerUnFichier')(p.fichier(JSON.stringify(EXPORT)));
  await p.jusqua(() => p.dialogue().ouvert);
  p.$('confirmValider').click();
  // Its second passes on the real clock: waited for, within a bound.
  for (let i = 0; i < 200 && p.$('attente').hidden; i += 1) await p.attendre(50);
  assert.deepStrictEqual([p.$('attenteTexte').textContent, p.$('annonce').textContent],
    ['Import du fichier dans ton compte…', 'Import du fichier dans ton compte…']);
  repondre({ aventures: 1, gagnees: 1 });
  await p.jusqua(() => p.dialogue().titre === "C'est versé");
  assert.strictEqual(p.$('attente').hidden, true);
  p.$('confirmValider').click();
  await fin;
});
