'use strict';
// The access list of the server Pokédex: drawn from the service at every visit,
// changed by grants, closings, reopenings and removals, with the known trainers.
const test = require('node:test');
const assert = require('node:assert');
const { pageDuCompte, nu } = require('./page-compte');

const SACHA = '123456789012345678';
const ONDINE = '223456789012345678';
const PIERRE = '323456789012345678';

// Rows as the service gives them: a grant never used, one used by a trainer
// who also got a label, one seen without a date, one closed.
function lignes() {
  return [
    { id: 4, discord_id: '987654321098765432', libelle: 'utilisateur 9', pseudo: null, vu_le: null, actif: true },
    { id: 5, discord_id: SACHA, libelle: 'le cousin', pseudo: 'Sacha', vu_le: '2026-03-03', actif: true },
    { id: 6, discord_id: ONDINE, libelle: '', pseudo: 'Ondine', vu_le: null, actif: false },
    { id: 7, discord_id: '423456789012345678', libelle: '', pseudo: '', vu_le: null, actif: true },
  ];
}

// A service that keeps the access list between calls, as the real one does.
function service({ rangs = lignes(), dresseurs = [], echecs = {} } = {}) {
  const etat = { rangs, prochain: 10 };
  const echouer = (nom) => {
    if (echecs[nom]) throw echecs[nom];
  };
  return {
    etat,
    commandes: {
      pw_acces: () => (echouer('pw_acces'), etat.rangs.map((r) => ({ ...r }))),
      pw_acces_dresseurs: () => (echouer('pw_acces_dresseurs'), dresseurs),
      pw_acces_poser: ({ discordId, libelle }) => {
        echouer('pw_acces_poser');
        etat.rangs.push({ id: (etat.prochain += 1), discord_id: discordId, libelle, pseudo: null, vu_le: null, actif: true });
        return { ok: true };
      },
      pw_acces_basculer: ({ id, actif }) => {
        echouer('pw_acces_basculer');
        etat.rangs.find((r) => r.id === id).actif = actif;
        return { ok: true };
      },
      pw_acces_retirer: ({ id }) => {
        echouer('pw_acces_retirer');
        etat.rangs = etat.rangs.filter((r) => r.id !== id);
        return null;
      },
    },
  };
}

async function ouvrir(options = {}) {
  const s = service(options);
  const p = pageDuCompte({ scripts: ['js/admin.js'], commandes: s.commandes });
  const section = p.$('adminPwAcces');
  const lignesVues = () => [...section.querySelectorAll('.pw-acces-ligne')].map((l) => ({
    nom: l.querySelector('.pw-acces-nom').textContent,
    detail: l.querySelector('.pw-acces-id').textContent,
    etat: l.querySelector('.pw-acces-etat').textContent,
    eteint: l.classList.contains('eteint'),
    bascule: l.querySelector('[data-geste="basculer"]').textContent,
  }));
  const compte = () => section.querySelector('.pw-acces-compte')?.textContent ?? null;
  const champs = () => [...section.querySelectorAll('.pw-acces-ajout input')];
  const boutonDe = (texte) => [...section.querySelectorAll('button')].find((b) => b.textContent === texte);
  const ligneDe = (id) => section.querySelector(`.pw-acces-ligne[data-id="${id}"]`);
  const appelsDe = (nom) => p.appels.filter((a) => a.nom === nom).map((a) => nu(a.args));
  const dialogue = () => (p.$('confirmOverlay').style.display === 'flex'
    ? { titre: p.$('confirmTitre').textContent, corps: p.$('confirmCorps').textContent } : null);
  const pw = { ...p, s, section, lignesVues, compte, champs, boutonDe, ligneDe, appelsDe, dialogue };
  await p.evaluer('chargerPageAdmin()');
  return pw;
}

const lus = (p) => p.noms().filter((n) => n === 'pw_acces').length;

test('the access list as the service gives it', async (t) => {
  await t.test('one line per row in the received order, with its name, identifier, last sign-in and state', async () => {
    const p = await ouvrir();
    assert.strictEqual(p.section.querySelector('h3').textContent, '🌍 Accès au Pokédex PixelmonWorld');
    assert.deepStrictEqual(p.lignesVues(), [
      { nom: 'utilisateur 9', detail: '987654321098765432 · jamais connecté', etat: 'Ouvert', eteint: false, bascule: 'Fermer' },
      { nom: 'Sacha le cousin', detail: `${SACHA} · vu 3 mars 2026`, etat: 'Ouvert', eteint: false, bascule: 'Fermer' },
      { nom: 'Ondine', detail: `${ONDINE} · connecté`, etat: 'Fermé', eteint: true, bascule: 'Rouvrir' },
      { nom: '423456789012345678', detail: '423456789012345678 · jamais connecté', etat: 'Ouvert', eteint: false, bascule: 'Fermer' },
    ]);
    assert.strictEqual(p.compte(), '3 accès ouverts · 1 fermé');
    assert.strictEqual(p.ligneDe(5).querySelector('.pw-acces-libelle').textContent, 'le cousin');
  });

  await t.test('the count line', async () => {
    const rang = (id, actif) => ({ id, discord_id: String(id).repeat(18).slice(0, 18), libelle: '', pseudo: '', vu_le: null, actif });
    const cas = [
      [[], 'Personne n’a encore l’accès. Toi seul vois ce Pokédex.'],
      [[rang(1, true)], '1 accès ouvert'],
      [[rang(1, false), rang(2, false)], '0 accès ouvert · 2 fermés'],
      [[rang(1, true), rang(2, true), rang(3, false)], '2 accès ouverts · 1 fermé'],
    ];
    for (const [rangs, attendu] of cas) {
      const p = await ouvrir({ rangs });
      assert.strictEqual(p.compte(), attendu);
    }
  });

  await t.test('what the service names stays text', async () => {
    const piege = '<img src=x onerror="window.perce=1">';
    const p = await ouvrir({ rangs: [{ id: 1, discord_id: '<b>1</b>', libelle: piege, pseudo: piege, vu_le: null, actif: true }] });
    assert.strictEqual(p.section.querySelector('img'), null);
    assert.strictEqual(p.section.querySelector('b'), null);
    assert.strictEqual(p.lignesVues()[0].nom, `${piege} ${piege}`);
  });

  await t.test('a trainer without the right, or no service, gets the title and why nothing follows', async () => {
    for (const echec of ['Accès réservé à l’administrateur.', 'API injoignable. Vérifie ta connexion.']) {
      const p = await ouvrir({ echecs: { pw_acces: echec } });
      assert.deepStrictEqual([...p.section.querySelectorAll('h3, p')].map((e) => e.textContent),
        ['🌍 Accès au Pokédex PixelmonWorld', 'La liste des accès n’a pas pu être lue.']);
      assert.strictEqual(p.champs().length, 0);
    }
  });

  await t.test('every visit reads the list again', async () => {
    const p = await ouvrir();
    p.s.etat.rangs = [];
    await p.evaluer('chargerPageAdmin()');
    assert.strictEqual(lus(p), 2);
    assert.deepStrictEqual(p.lignesVues(), []);
  });
});

test('granting access by Discord identifier', async (t) => {
  const taper = (p, id, libelle) => {
    const [champId, champLibelle] = p.champs();
    champId.value = id;
    champLibelle.value = libelle;
  };

  await t.test('sends the trimmed identifier and label, empties the fields and shows the new line', async () => {
    const p = await ouvrir();
    taper(p, `  ${PIERRE} `, ' utilisateur 12  ');
    p.boutonDe('＋ Ouvrir l’accès').click();
    await p.jusqua(() => p.lignesVues().length === 5);
    assert.deepStrictEqual(p.appelsDe('pw_acces_poser'), [{ discordId: PIERRE, libelle: 'utilisateur 12' }]);
    assert.deepStrictEqual(p.lignesVues()[4], {
      nom: 'utilisateur 12', detail: `${PIERRE} · jamais connecté`, etat: 'Ouvert', eteint: false, bascule: 'Fermer',
    });
    assert.deepStrictEqual(p.champs().map((c) => c.value), ['', '']);
    assert.strictEqual(p.document.activeElement, p.champs()[0], 'ready for the next one');
  });

  await t.test('Enter in either field acts as the button', async () => {
    for (const i of [0, 1]) {
      const p = await ouvrir();
      taper(p, PIERRE, '');
      p.champs()[i].dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
      await p.jusqua(() => p.lignesVues().length === 5);
      assert.deepStrictEqual(p.appelsDe('pw_acces_poser'), [{ discordId: PIERRE, libelle: '' }]);
    }
  });

  await t.test('an empty identifier sends nothing; one of the wrong shape says why and keeps the fields', async () => {
    const cas = [
      ['', null],
      ['   ', null],
      ['12345', 'Un identifiant Discord est une suite de 17 à 20 chiffres, sans espace ni lettre.'],
      ['1234567890123456789012', 'Un identifiant Discord est une suite de 17 à 20 chiffres, sans espace ni lettre.'],
      ['12345678901234567a', 'Un identifiant Discord est une suite de 17 à 20 chiffres, sans espace ni lettre.'],
      ['<@123456789012345678>', 'Un identifiant Discord est une suite de 17 à 20 chiffres, sans espace ni lettre.'],
    ];
    for (const [id, message] of cas) {
      const p = await ouvrir();
      taper(p, id, 'Pierre');
      p.boutonDe('＋ Ouvrir l’accès').click();
      await p.attendre(5);
      assert.deepStrictEqual(p.appelsDe('pw_acces_poser'), [], id);
      const erreur = p.section.querySelector('.pw-acces-ajout [role="alert"]');
      assert.strictEqual(erreur.classList.contains('visible') ? erreur.textContent : null, message, id);
      assert.deepStrictEqual(p.champs().map((c) => c.value), [id, 'Pierre']);
    }
  });

  await t.test('a refused grant opens the error dialog and keeps what was typed', async () => {
    const p = await ouvrir({ echecs: { pw_acces_poser: 'Cet identifiant a déjà une ligne.' } });
    taper(p, SACHA, 'le cousin');
    const bouton = p.boutonDe('＋ Ouvrir l’accès');
    bouton.click();
    await p.jusqua(() => p.dialogue());
    assert.deepStrictEqual(p.dialogue(), { titre: 'Accès PixelmonWorld', corps: 'Cet identifiant a déjà une ligne.' });
    assert.deepStrictEqual(p.champs().map((c) => c.value), [SACHA, 'le cousin']);
    assert.strictEqual(bouton.hasAttribute('aria-disabled'), false);
    assert.strictEqual(lus(p), 1, 'nothing redrawn');
  });
});

test('closing, reopening and removing a line', async (t) => {
  await t.test('closing keeps the line, its label and identifier; reopening opens it again', async () => {
    const p = await ouvrir();
    p.ligneDe(4).querySelector('[data-geste="basculer"]').click();
    await p.jusqua(() => p.lignesVues()[0].eteint);
    assert.deepStrictEqual(p.lignesVues()[0], {
      nom: 'utilisateur 9', detail: '987654321098765432 · jamais connecté', etat: 'Fermé', eteint: true, bascule: 'Rouvrir',
    });
    assert.strictEqual(p.compte(), '2 accès ouverts · 2 fermés');
    assert.strictEqual(p.document.activeElement, p.ligneDe(4).querySelector('[data-geste="basculer"]'), 'focus stays on the line');
    p.ligneDe(4).querySelector('[data-geste="basculer"]').click();
    await p.jusqua(() => !p.lignesVues()[0].eteint);
    assert.deepStrictEqual(p.appelsDe('pw_acces_basculer'), [{ id: 4, actif: false }, { id: 4, actif: true }]);
  });

  await t.test('a refused switch says why and can be tried again', async () => {
    const p = await ouvrir({ echecs: { pw_acces_basculer: 'Erreur 500' } });
    const bouton = p.ligneDe(6).querySelector('[data-geste="basculer"]');
    bouton.click();
    await p.jusqua(() => p.dialogue());
    assert.deepStrictEqual(p.dialogue(), { titre: 'Accès PixelmonWorld', corps: 'Erreur 500' });
    assert.strictEqual(bouton.hasAttribute('aria-disabled'), false);
    assert.strictEqual(p.lignesVues()[2].etat, 'Fermé');
  });

  await t.test('removing asks first: declined nothing happens, accepted the line is gone', async () => {
    const p = await ouvrir();
    p.ligneDe(5).querySelector('[data-geste="retirer"]').click();
    await p.jusqua(() => p.dialogue());
    assert.strictEqual(p.dialogue().titre, 'Retirer cet accès ?');
    assert.match(p.dialogue().corps, /^Il perdra l’accès au Pokédex, et la ligne sera effacée\./);
    p.$('confirmAnnuler').click();
    await p.jusqua(() => !p.dialogue());
    assert.deepStrictEqual(p.appelsDe('pw_acces_retirer'), []);
    p.ligneDe(5).querySelector('[data-geste="retirer"]').click();
    await p.jusqua(() => p.dialogue());
    p.$('confirmValider').click();
    await p.jusqua(() => p.lignesVues().length === 3);
    assert.deepStrictEqual(p.appelsDe('pw_acces_retirer'), [{ id: 5 }]);
    assert.strictEqual(p.ligneDe(5), null);
  });

  await t.test('a change met by an expired session signs out without an error dialog', async () => {
    const p = await ouvrir({ echecs: { pw_acces_retirer: 'SESSION_INVALIDE' } });
    p.evaluer('sessionOuverte = true; dresseurCourant = { pseudo: "Sacha" };');
    p.ligneDe(5).querySelector('[data-geste="retirer"]').click();
    await p.jusqua(() => p.dialogue());
    p.$('confirmValider').click();
    await p.jusqua(() => p.$('authOverlay').style.display === 'flex');
    assert.strictEqual(p.dialogue(), null);
    assert.strictEqual(p.ligneDe(5) !== null, true, 'the screen stays as it was');
  });
});

test('choosing among the trainers who signed in', async (t) => {
  const DRESSEURS = [
    { discord_id: SACHA, pseudo: 'Sacha', actif: true },
    { discord_id: PIERRE, pseudo: 'Pierre', actif: false },
    { discord_id: ONDINE, pseudo: '<i>Ondine</i>', actif: false },
  ];
  const bascule = (p) => p.boutonDe('👥 Choisir parmi ceux qui se sont connectés');
  const connus = (p) => {
    const liste = p.section.querySelector('.pw-acces-connus');
    if (liste.hidden) return null;
    return [...liste.children].map((e) => (e.tagName === 'BUTTON' ? { pseudo: e.firstChild.textContent, ferme: e.disabled } : e.textContent));
  };

  await t.test('folded at first, loaded at the first opening without a query, reused after', async () => {
    const p = await ouvrir({ dresseurs: DRESSEURS });
    assert.strictEqual(connus(p), null);
    assert.strictEqual(bascule(p).getAttribute('aria-expanded'), 'false');
    bascule(p).click();
    assert.deepStrictEqual(connus(p), ['Chargement…']);
    await p.jusqua(() => connus(p)?.length === 3 && typeof connus(p)[0] === 'object');
    // Ondine's grant is closed: she can be given one again. Sacha's is open.
    assert.deepStrictEqual(connus(p), [
      { pseudo: 'Sacha', ferme: true }, { pseudo: 'Pierre', ferme: false }, { pseudo: '<i>Ondine</i>', ferme: false },
    ]);
    assert.strictEqual(p.section.querySelector('.pw-acces-connu:disabled .pw-acces-deja').textContent, 'déjà ouvert');
    assert.strictEqual(bascule(p).getAttribute('aria-expanded'), 'true');
    bascule(p).click();
    assert.strictEqual(connus(p), null);
    bascule(p).click();
    await p.attendre(2);
    assert.deepStrictEqual(p.appelsDe('pw_acces_dresseurs'), [{ recherche: '' }]);
  });

  await t.test('a click grants that trainer, named by pseudo, and the list is asked again next time', async () => {
    const p = await ouvrir({ dresseurs: DRESSEURS });
    bascule(p).click();
    await p.jusqua(() => connus(p)?.length === 3 && typeof connus(p)[0] === 'object');
    p.section.querySelectorAll('.pw-acces-connu')[1].click();
    await p.jusqua(() => p.lignesVues().length === 5);
    assert.deepStrictEqual(p.appelsDe('pw_acces_poser'), [{ discordId: PIERRE, libelle: 'Pierre' }]);
    assert.strictEqual(connus(p), null, 'the redrawn section has the list folded');
    bascule(p).click();
    await p.jusqua(() => p.appelsDe('pw_acces_dresseurs').length === 2);
  });

  await t.test('an empty answer and a failed one, which is asked again at the next opening', async () => {
    const vide = await ouvrir({ dresseurs: [] });
    bascule(vide).click();
    await vide.jusqua(() => connus(vide)[0] !== 'Chargement…');
    assert.deepStrictEqual(connus(vide), ['Personne ne s’est encore connecté.']);

    const p = await ouvrir({ echecs: { pw_acces_dresseurs: 'Erreur 502' } });
    bascule(p).click();
    await p.jusqua(() => connus(p)[0] !== 'Chargement…');
    assert.deepStrictEqual(connus(p), ['Liste indisponible.']);
    bascule(p).click();
    bascule(p).click();
    await p.jusqua(() => p.appelsDe('pw_acces_dresseurs').length === 2);
  });

  await t.test('folded and unfolded again while loading, the list is asked once', async () => {
    const p = await ouvrir({ dresseurs: DRESSEURS });
    for (let i = 0; i < 3; i += 1) bascule(p).click();
    await p.jusqua(() => connus(p)?.length === 3 && typeof connus(p)[0] === 'object');
    assert.deepStrictEqual(p.appelsDe('pw_acces_dresseurs'), [{ recherche: '' }]);
  });

  await t.test('a new visit forgets the trainers loaded before', async () => {
    const p = await ouvrir({ dresseurs: DRESSEURS });
    bascule(p).click();
    await p.jusqua(() => p.appelsDe('pw_acces_dresseurs').length === 1);
    await p.evaluer('chargerPageAdmin()');
    assert.strictEqual(p.evaluer('pwAccesDresseurs'), null);
    bascule(p).click();
    await p.jusqua(() => p.appelsDe('pw_acces_dresseurs').length === 2);
  });
});
