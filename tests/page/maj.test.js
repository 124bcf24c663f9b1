'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');
const { installerHorloge } = require('./horloge');

// The page with the shared dialog and the update module, a clock of the test's, and a fake
// updater: `reponses` are what successive checks give (a value, or an Error to reject with).
function page({ reponses = [null], version = '0.47.0', parLeSysteme = false } = {}) {
  let horloge;
  const suivi = { verifications: 0, relances: 0, installation: null };
  const p = chargerPage({
    html: 'page',
    scripts: scriptsDeLaPage(['donnees', 'noyau', 'confirmer', 'maj']),
    avant(window) {
      horloge = installerHorloge(window);
      const hd = window.__HATCHERYDEN__;
      hd.app.getVersion = () => (version instanceof Error ? Promise.reject(version) : Promise.resolve(version));
      hd.process = { relaunch: () => { suivi.relances += 1; return new Promise(() => {}); } };
      hd.updater = {
        parLeSysteme,
        check() {
          const r = reponses[Math.min(suivi.verifications, reponses.length - 1)];
          suivi.verifications += 1;
          if (r instanceof Error) return Promise.reject('serveur des versions injoignable');
          if (!r) return Promise.resolve(null);
          // Each check gives a fresh record, as the shell's script does.
          return Promise.resolve({
            ...r,
            downloadAndInstall(etape) {
              return new Promise((resoudre, rejeter) => {
                suivi.installation = { etape, resoudre, rejeter };
              });
            },
          });
        },
      };
    },
  });
  const $ = (id) => p.document.getElementById(id);
  const nom = () => $('majBtn').querySelector('.compte-item-nom').textContent;
  const dialogue = () => ({
    ouvert: $('confirmOverlay').style.display === 'flex',
    eyebrow: $('confirmEyebrow').textContent,
    titre: $('confirmTitre').textContent,
    chiffres: [...p.document.querySelectorAll('#confirmCorps .confirm-resume-ligne')].map((l) => l.textContent),
    note: p.document.querySelector('#confirmCorps .confirm-note')?.textContent,
    noteClasse: p.document.querySelector('#confirmCorps .confirm-note')?.className,
    action: $('confirmValider').textContent,
    annuler: $('confirmAnnuler').hidden ? null : $('confirmAnnuler').textContent,
  });
  const fenetre = () => ({
    affichee: $('majOverlay').style.display === 'flex',
    titre: $('majFenetreTitre').textContent,
    etat: $('majEtat').textContent,
    note: $('majNote').textContent,
    indeterminee: $('majJauge').classList.contains('indeterminee'),
    barre: $('majJaugeBarre').style.width,
    actions: !$('majActions').hidden,
  });
  return { ...p, $, nom, dialogue, fenetre, suivi, horloge: () => horloge };
}

const OFFRE = { available: true, currentVersion: '0.47.0', version: '0.48.0', date: '2026-12-01', body: 'Des **nouveautés**' };
const NOTE_PROPOSITION = "L'application se ferme le temps de l'installation, puis se rouvre seule. Votre Pokédex et vos "
  + "aventures ne sont pas touchés : ils vivent sur votre compte, pas dans le programme.";

test('offline at start: silence, a resting entry, and a click that says the check failed', async () => {
  const p = page({ reponses: [new Error()] });
  assert.strictEqual(p.$('majBtn').hidden, false);
  assert.strictEqual(p.$('accueilSiteBtn').hidden, true);
  await p.horloge().avancer(3999);
  assert.strictEqual(p.suivi.verifications, 0, 'nothing before four seconds');
  await p.horloge().avancer(1);
  assert.strictEqual(p.suivi.verifications, 1);
  assert.strictEqual(p.dialogue().ouvert, false, 'a silent check says nothing');
  assert.strictEqual(p.nom(), '⟳ Vérifier les mises à jour');

  p.$('majBtn').click();
  assert.ok(p.$('majBtn').classList.contains('cherche'));
  assert.strictEqual(p.$('majBtn').getAttribute('aria-disabled'), 'true');
  await p.horloge().avancer(0);
  const d = p.dialogue();
  assert.deepStrictEqual([d.ouvert, d.eyebrow, d.titre, d.note], [true, "Rien n'a été fait", 'La vérification a échoué',
    'Impossible de joindre GitHub. Vérifiez la connexion, et réessayez plus tard.']);
  assert.strictEqual(p.$('majBtn').classList.contains('cherche'), false);
  assert.strictEqual(p.$('majBtn').hasAttribute('aria-disabled'), false);
  assert.strictEqual(p.$('majBtn').title, 'Vérifier les mises à jour');
  p.fermer();
});

test('nothing newer when asked: the running version, or the plain words when it cannot be read', async (t) => {
  for (const [version, titre] of [['0.47.0', 'Tu es en 0.47.0'], [new Error('illisible'), 'Vous êtes à jour'], ['', 'Vous êtes à jour']]) {
    await t.test(titre, async () => {
      const p = page({ version });
      await p.horloge().avancer(4000);
      assert.strictEqual(p.dialogue().ouvert, false);
      p.$('majBtn').click();
      await p.horloge().avancer(0);
      const d = p.dialogue();
      assert.deepStrictEqual([d.eyebrow, d.titre, d.note, d.noteClasse], ['Mises à jour', titre,
        "Aucune version plus récente n'est publiée.", 'confirm-note succes']);
      assert.strictEqual(p.nom(), '⟳ Vérifier les mises à jour');
      assert.strictEqual(p.suivi.verifications, 2);
      p.fermer();
    });
  }
});

test('a version found at start is offered from the entry, again after "Plus tard", without a new check', async () => {
  const p = page({ reponses: [OFFRE] });
  await p.horloge().avancer(4000);
  assert.strictEqual(p.dialogue().ouvert, false, 'found silently, not proposed');
  assert.strictEqual(p.nom(), '⬇ Installer la version 0.48.0');
  assert.ok(p.$('majBtn').classList.contains('trouvee'));
  assert.strictEqual(p.$('majBtn').title, 'La version 0.48.0 est disponible');

  for (let fois = 0; fois < 2; fois += 1) {
    p.$('majBtn').click();
    await p.horloge().avancer(0);
    assert.deepStrictEqual(p.dialogue(), {
      ouvert: true,
      eyebrow: 'Mise à jour disponible',
      titre: 'HatcheryDen 0.48.0',
      chiffres: ['0.47.0 votre version', '0.48.0 à installer'],
      note: `Des **nouveautés**\n\n${NOTE_PROPOSITION}`,
      noteClasse: 'confirm-note',
      action: 'Installer maintenant',
      annuler: 'Plus tard',
    });
    p.$('confirmAnnuler').click();
    await p.horloge().avancer(0);
    assert.strictEqual(p.fenetre().affichee, false);
    assert.ok(p.$('majBtn').classList.contains('trouvee'));
  }
  assert.strictEqual(p.suivi.verifications, 1);
  p.fermer();
});

test('an asked check that finds a version proposes it at once; a record without its version reads "—"', async () => {
  const p = page({ reponses: [null, { ...OFFRE, currentVersion: undefined }] });
  await p.horloge().avancer(4000);
  p.$('majBtn').click();
  await p.horloge().avancer(0);
  assert.deepStrictEqual(p.dialogue().chiffres, ['— votre version', '0.48.0 à installer']);
  assert.strictEqual(p.nom(), '⬇ Installer la version 0.48.0');
  assert.strictEqual(p.$('majBtn').classList.contains('cherche'), false);
  p.fermer();
});

// The system's package manager updates this copy: the version is said, with who installs it,
// and nothing offers to download or install it, whether found at start or asked for.
test('a copy the package manager updates says the version is there, and installs nothing', async (t) => {
  const NOTE_SYSTEME = "HatcheryDen a été installé par le gestionnaire de paquets du système : c'est lui qui installe "
    + "cette version, avec les autres mises à jour de l'ordinateur (par exemple avec « sudo apt upgrade »).";
  const attendu = {
    ouvert: true,
    eyebrow: 'Mise à jour disponible',
    titre: 'HatcheryDen 0.48.0',
    chiffres: ['0.47.0 votre version', '0.48.0 disponible'],
    note: `Des **nouveautés**\n\n${NOTE_SYSTEME}`,
    noteClasse: 'confirm-note',
    action: 'Compris',
    annuler: null,
  };
  for (const [cas, reponses, clics] of [['found at start', [OFFRE], 2], ['found when asked', [null, OFFRE], 1]]) {
    await t.test(cas, async () => {
      const p = page({ reponses, parLeSysteme: true });
      await p.horloge().avancer(4000);
      for (let fois = 0; fois < clics; fois += 1) {
        p.$('majBtn').click();
        await p.horloge().avancer(0);
        assert.deepStrictEqual(p.dialogue(), attendu);
        assert.strictEqual(p.nom(), '📦 Version 0.48.0 disponible');
        assert.strictEqual(p.$('majBtn').title,
          "La version 0.48.0 est disponible : le gestionnaire de paquets du système l'installe");
        assert.doesNotMatch(p.$('confirmOverlay').textContent, /[Ii]nstaller|[Tt]élécharg/);
        p.$('confirmValider').click();
        await p.horloge().avancer(0);
        assert.strictEqual(p.dialogue().ouvert, false);
        assert.strictEqual(p.fenetre().affichee, false, 'no progress window');
        assert.strictEqual(p.suivi.installation, null, 'nothing downloaded');
        assert.strictEqual(p.evaluer('majEnCours'), false);
      }
      assert.strictEqual(p.suivi.verifications, reponses.length);
      p.fermer();
    });
  }
});

test('release notes: trimmed, as text, cut at 600 signs with the blanks before the cut removed', () => {
  const p = page();
  const notes = (body) => p.window.notesDeVersion({ body });
  const cas = [
    ['empty', '', "Cette version n'annonce pas ses changements."],
    ['blank', '  \n ', "Cette version n'annonce pas ses changements."],
    ['missing', undefined, "Cette version n'annonce pas ses changements."],
    ['trimmed', '  Corrections.\n', 'Corrections.'],
    ['600 exactly', 'a'.repeat(600), 'a'.repeat(600)],
    ['700', 'b'.repeat(700), `${'b'.repeat(600)}…`],
    ['blanks at the cut', `${'c'.repeat(597)}   ${'d'.repeat(100)}`, `${'c'.repeat(597)}…`],
    ['emoji kept whole', '✨'.repeat(599) + '🎉' + 'e'.repeat(50), `${'✨'.repeat(599)}🎉…`],
  ];
  for (const [nom, body, attendu] of cas) assert.strictEqual(notes(body), attendu, nom);

  // Markup from the manifest stays text in the proposal.
  p.evaluer("majTrouvee = { available: true, version: '0.48.0', body: '<img src=x onerror=alert(1)><b>gras</b>' };");
  p.window.proposerMaj();
  assert.strictEqual(p.document.querySelector('#confirmCorps img, #confirmCorps b'), null);
  assert.match(p.dialogue().note, /^<img src=x onerror=alert\(1\)><b>gras<\/b>\n\n/);
  p.fermer();
});

async function accepter(p) {
  await p.horloge().avancer(4000);
  p.$('majBtn').click();
  await p.horloge().avancer(0);
  p.$('confirmValider').click();
  await p.horloge().avancer(0);
}

test('the progress window: figures in megabytes, the gauge, the installation, then the restart', async () => {
  const p = page({ reponses: [OFFRE] });
  await accepter(p);
  assert.deepStrictEqual(p.fenetre(), {
    affichee: true,
    titre: 'HatcheryDen 0.48.0',
    etat: 'Préparation…',
    note: 'L’application se fermera le temps de l’installation, puis se rouvrira seule. Ton Pokédex et tes aventures '
      + 'ne sont pas touchés : ils vivent sur ton compte, pas dans le programme.',
    indeterminee: false,
    barre: '0%',
    actions: false,
  });
  assert.strictEqual(p.evaluer('majEnCours'), true);
  assert.strictEqual(p.$('majBtn').getAttribute('aria-disabled'), 'true');
  p.$('majBtn').click();
  await p.horloge().avancer(0);
  assert.strictEqual(p.dialogue().ouvert, false, 'a click during the installation does nothing');

  const { etape } = p.suivi.installation;
  etape({ event: 'Started', data: { contentLength: 9542041 } });
  assert.deepStrictEqual([p.fenetre().etat, p.fenetre().barre], ['Téléchargement… 0,0 sur 9,1 Mo', '0%']);
  etape({ event: 'Progress', data: { chunkLength: 3355443 } });
  assert.deepStrictEqual([p.fenetre().etat, p.fenetre().barre, p.fenetre().indeterminee],
    ['Téléchargement… 3,2 sur 9,1 Mo', '35%', false]);
  etape({ event: 'Progress', data: { chunkLength: 7000000 } });
  assert.deepStrictEqual([p.fenetre().etat, p.fenetre().barre], ['Téléchargement… 9,9 sur 9,1 Mo', '100%']);
  etape({ event: 'Progress', data: {} });
  assert.strictEqual(p.fenetre().etat, 'Téléchargement… 9,9 sur 9,1 Mo', 'a piece without its length adds nothing');
  etape({ event: 'Finished' });
  assert.deepStrictEqual([p.fenetre().etat, p.fenetre().note, p.fenetre().indeterminee],
    ['Installation…', 'L’application va se fermer et se rouvrir. Ne l’arrête pas.', true]);
  assert.strictEqual(p.suivi.relances, 0);
  p.suivi.installation.resoudre();
  await p.horloge().avancer(0);
  assert.strictEqual(p.suivi.relances, 1);
  p.fermer();
});

test('a download of unknown size moves the gauge without a percentage', async () => {
  const p = page({ reponses: [OFFRE] });
  await accepter(p);
  const { etape } = p.suivi.installation;
  etape({ event: 'Started', data: {} });
  etape({ event: 'Progress', data: { chunkLength: 1572864 } });
  assert.deepStrictEqual([p.fenetre().etat, p.fenetre().indeterminee], ['Téléchargement… 1,5 Mo', true]);
  p.fermer();
});

test('a failure stays in the window with "Fermer"; the entry is gold and offers the version again', async () => {
  const p = page({ reponses: [OFFRE] });
  await accepter(p);
  const { etape, rejeter } = p.suivi.installation;
  etape({ event: 'Started', data: { contentLength: 1000 } });
  etape({ event: 'Progress', data: { chunkLength: 500 } });
  rejeter('Le téléchargement de la mise à jour s\'est interrompu.');
  await p.horloge().avancer(0);
  assert.deepStrictEqual(p.fenetre(), {
    affichee: true,
    titre: 'HatcheryDen 0.48.0',
    etat: 'La mise à jour n’a pas abouti.',
    note: "Le téléchargement ou l'installation s'est interrompu. L'application reste dans sa version actuelle, rien "
      + "n'est cassé. Tu peux réessayer, ou télécharger l'installeur depuis la page des versions sur GitHub.",
    indeterminee: false,
    barre: '0%',
    actions: true,
  });
  assert.notStrictEqual(p.document.activeElement, p.$('majFermer'));
  await p.horloge().avancer(10);
  assert.strictEqual(p.document.activeElement, p.$('majFermer'));
  assert.strictEqual(p.evaluer('majEnCours'), false);
  assert.ok(p.$('majBtn').classList.contains('trouvee'));
  assert.strictEqual(p.$('majBtn').hasAttribute('aria-disabled'), false);
  assert.strictEqual(p.suivi.relances, 0);

  // Neither Escape nor a click beside it closes the window; "Fermer" does.
  p.document.dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  p.$('majOverlay').click();
  assert.strictEqual(p.fenetre().affichee, true);
  p.$('majFermer').click();
  assert.strictEqual(p.fenetre().affichee, false);

  p.$('majBtn').click();
  await p.horloge().avancer(0);
  assert.strictEqual(p.dialogue().titre, 'HatcheryDen 0.48.0');
  assert.strictEqual(p.suivi.verifications, 1, 'no new check is needed');
  p.fermer();
});

// The updater's refusal is no interruption: it says it refused, why, that nothing changed, and that
// trying again would not help; anything else keeps the interruption's words.
test('a refused update says so with its reason; other failures read as an interruption', async (t) => {
  const INTERROMPU = "Le téléchargement ou l'installation s'est interrompu. L'application reste dans sa version actuelle, "
    + "rien n'est cassé. Tu peux réessayer, ou télécharger l'installeur depuis la page des versions sur GitHub.";
  const refus = (raison) => `HatcheryDen a refusé cette version : ${raison}. Rien n’a été changé, l’application reste `
    + 'dans sa version actuelle. Une nouvelle tentative serait refusée de même : télécharge l’installeur depuis la page '
    + 'des versions sur GitHub.';
  for (const [cas, rejet, etat, note] of [
    ['signature', "Mise à jour refusée : la signature de la mise à jour ne correspond pas. Rien n'a été remplacé.",
      'La mise à jour a été refusée.', refus('la signature de la mise à jour ne correspond pas')],
    ['rollback', "Mise à jour refusée : sa signature garantit la version 0.40.0, pas la 9.9.9. Rien n'a été remplacé.",
      'La mise à jour a été refusée.', refus('sa signature garantit la version 0.40.0, pas la 9.9.9')],
    ['as an Error', new Error("Mise à jour refusée : signature de la mise à jour illisible. Rien n'a été remplacé."),
      'La mise à jour a été refusée.', refus('signature de la mise à jour illisible')],
    ['cut download', "Le téléchargement de la mise à jour s'est interrompu. Rien n'a été remplacé.",
      'La mise à jour n’a pas abouti.', INTERROMPU],
    ['refusal quoted mid-text', "Serveur des versions injoignable : Mise à jour refusée : x.", 'La mise à jour n’a pas abouti.', INTERROMPU],
    ['nothing', undefined, 'La mise à jour n’a pas abouti.', INTERROMPU],
  ]) {
    await t.test(cas, async () => {
      const p = page({ reponses: [OFFRE] });
      await accepter(p);
      // What the live region is given from the failure on: the result with its reason, once.
      const dits = [];
      new p.window.MutationObserver((ms) => {
        for (const m of ms) for (const n of m.addedNodes) dits.push(n.textContent);
      }).observe(p.$('annonce'), { childList: true });
      p.suivi.installation.rejeter(rejet);
      await p.horloge().avancer(10);
      assert.deepStrictEqual([p.fenetre().etat, p.fenetre().note, p.fenetre().actions], [etat, note, true]);
      assert.deepStrictEqual(dits, [`${etat} ${note}`]);
      assert.strictEqual(p.document.activeElement, p.$('majFermer'));
      assert.ok(p.$('majBtn').classList.contains('trouvee'));
      p.fermer();
    });
  }
});
