'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { chargerPage, scriptsDeLaPage } = require('./harness');

function page() {
  const p = chargerPage({ html: 'page', scripts: scriptsDeLaPage(['donnees', 'noyau', 'confirmer']) });
  const { document, window } = p;
  const $ = (id) => document.getElementById(id);
  const touche = (el, key, extra = {}) => {
    const e = new window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...extra });
    el.dispatchEvent(e);
    return e;
  };
  const saisir = (texte) => {
    $('confirmSaisie').value = texte;
    $('confirmSaisie').dispatchEvent(new window.Event('input', { bubbles: true }));
  };
  // Opens from a button of the page, as a player would.
  const ouvrant = () => {
    const b = document.querySelector('#pageNav .page-tab');
    b.focus();
    return b;
  };
  return { ...p, $, touche, saisir, ouvrant, ouvert: () => $('confirmOverlay').style.display === 'flex' };
}

test('a confirmation shows what is at stake as text, focuses its action, and gives the focus back', async () => {
  const { window, $, ouvrant, attendre, document, ouvert, fermer } = page();
  const bouton = ouvrant();
  const reponse = window.demanderConfirmation({
    titre: 'Supprimer <b>Rouge</b> ?',
    resume: [{ cle: 'capturés', valeur: 151 }, { cle: '<i>shiny</i>', valeur: '3' }],
    pertes: ['la chasse <script>'],
    note: 'Rien ne revient & rien ne se rattrape.',
    danger: true,
  });
  assert.ok(ouvert());
  assert.strictEqual($('confirmEyebrow').textContent, 'Confirmation');
  assert.strictEqual($('confirmEyebrow').className, 'modal-eyebrow danger');
  assert.strictEqual($('confirmTitre').textContent, 'Supprimer <b>Rouge</b> ?');
  const lignes = [...document.querySelectorAll('#confirmCorps .confirm-resume .confirm-resume-ligne')];
  assert.deepStrictEqual(lignes.map((l) => [l.querySelector('strong').textContent, l.textContent]), [
    ['151', '151 capturés'],
    ['3', '3 <i>shiny</i>'],
  ]);
  assert.strictEqual(document.querySelector('#confirmCorps .confirm-sous-titre').textContent, 'Ce qui disparaît avec elle');
  assert.deepStrictEqual([...document.querySelectorAll('#confirmCorps .confirm-pertes li')].map((l) => l.textContent), ['la chasse <script>']);
  assert.strictEqual(document.querySelector('#confirmCorps script'), null);
  const note = document.querySelector('#confirmCorps p.confirm-note');
  assert.strictEqual(note.className, 'confirm-note danger');
  assert.ok($('confirmSaisieBloc').hidden);
  assert.strictEqual($('confirmValider').className, 'toggle-btn danger');
  assert.strictEqual($('confirmValider').textContent, 'Confirmer');
  assert.strictEqual($('confirmAnnuler').textContent, 'Annuler');
  assert.strictEqual(document.activeElement, bouton, 'the focus moves only after 10 ms');
  await attendre(15);
  assert.strictEqual(document.activeElement, $('confirmValider'));

  $('confirmValider').click();
  assert.strictEqual(await reponse, true);
  assert.ok(!ouvert());
  assert.strictEqual(document.activeElement, bouton);
  fermer();
});

test('giving up is always the easiest gesture', async () => {
  const { window, $, touche, document, fermer } = page();
  const cas = [
    ['Escape', 'demanderConfirmation', false],
    ['Escape', 'demanderSaisie', null],
    ['Escape', 'prevenir', true],
    ['fond', 'demanderConfirmation', false],
    ['fond', 'demanderSaisie', null],
    ['fond', 'prevenir', true],
    ['Annuler', 'demanderConfirmation', false],
    ['Annuler', 'demanderSaisie', null],
    // Three choices: giving up chooses none of them.
    ['Escape', 'demanderChoix', null],
    ['fond', 'demanderChoix', null],
    ['Annuler', 'demanderChoix', 'annuler'],
    ['Autre', 'demanderChoix', 'autre'],
    ['Valider', 'demanderChoix', 'action'],
    ['Valider', 'demanderConfirmation', true],
  ];
  for (const [geste, appel, attendu] of cas) {
    const reponse = window[appel]({ titre: geste, valeur: 'texte', libelleAutre: 'Réunir' });
    assert.strictEqual($('confirmAutre').hidden, appel !== 'demanderChoix', appel);
    if (geste === 'Escape') touche(document.body, 'Escape');
    else if (geste === 'fond') $('confirmOverlay').dispatchEvent(new window.MouseEvent('click', { bubbles: true }));
    else $(`confirm${geste}`).click();
    assert.strictEqual(await reponse, attendu, `${geste} on ${appel}`);
    assert.strictEqual($('confirmOverlay').style.display, 'none');
  }
  // A click on the card itself is no click on the backdrop.
  const reponse = window.demanderConfirmation({});
  document.querySelector('#confirmOverlay .modal-card').click();
  assert.strictEqual($('confirmOverlay').style.display, 'flex');
  $('confirmValider').click();
  assert.strictEqual(await reponse, true);
  fermer();
});

test('while the dialog shows, the page behind gets no key', async () => {
  const { window, $, touche, document, fermer } = page();
  const recues = [];
  document.addEventListener('keydown', (e) => recues.push(e.key));
  touche(document.body, 'ArrowRight');
  assert.deepStrictEqual(recues, ['ArrowRight']);
  recues.length = 0;

  const reponse = window.demanderSaisie({ titre: 'Nom' });
  touche(document.body, 'ArrowRight');
  touche($('confirmSaisie'), 'a');
  assert.deepStrictEqual(recues, ['a'], 'typing in the field still reaches it');
  touche($('confirmSaisie'), 'Escape');
  assert.strictEqual(await reponse, null);
  assert.deepStrictEqual(recues, ['a'], 'the Escape that closed the dialog closes nothing else');
  touche(document.body, 'Escape');
  assert.deepStrictEqual(recues, ['a', 'Escape']);
  fermer();
});

test('input mode: a trimmed answer, blank refused, validation and preview on the raw text', async () => {
  const { window, $, saisir, touche, attendre, document, fermer } = page();
  const vus = [];
  let reponse = window.demanderSaisie({ titre: 'Renommer', libelleChamp: 'Nom', valeur: 'Rouge', placeholder: 'Nom', maxlength: 40 });
  assert.ok(!$('confirmSaisieBloc').hidden);
  assert.strictEqual($('confirmSaisieLabel').textContent, 'Nom');
  assert.strictEqual($('confirmSaisie').maxLength, 40);
  assert.strictEqual($('confirmValider').className, 'toggle-btn primary');
  await attendre(15);
  assert.strictEqual(document.activeElement, $('confirmSaisie'));
  assert.strictEqual($('confirmSaisie').selectionStart, 0);
  assert.strictEqual($('confirmSaisie').selectionEnd, 5);

  for (const [texte, message, desactive] of [
    ['', '', true],
    ['   ', 'Le champ est vide.', true],
    ['  Bleu ', '', false],
  ]) {
    saisir(texte);
    assert.strictEqual($('confirmSaisieErreur').textContent, message, JSON.stringify(texte));
    assert.strictEqual($('confirmValider').disabled, desactive, JSON.stringify(texte));
  }
  touche($('confirmSaisie'), 'Enter');
  assert.strictEqual(await reponse, 'Bleu');

  reponse = window.demanderSaisie({
    valider: (t) => {
      vus.push(t);
      return t.length > 5 ? 'Trop long.' : null;
    },
    apercu: (t) => `Deviendra « ${t.trim().toLowerCase()} »`,
  });
  assert.strictEqual($('confirmSaisie').maxLength, 200);
  saisir(' Sacha ');
  assert.strictEqual($('confirmSaisieErreur').textContent, 'Trop long.');
  assert.strictEqual($('confirmSaisieErreur').className, 'confirm-saisie-erreur');
  touche($('confirmSaisie'), 'Enter');
  assert.strictEqual($('confirmOverlay').style.display, 'flex', 'Enter does nothing while refused');
  saisir('Sacha');
  assert.strictEqual($('confirmSaisieErreur').textContent, 'Deviendra « sacha »');
  assert.strictEqual($('confirmSaisieErreur').className, 'confirm-saisie-erreur apercu');
  assert.ok(vus.includes(' Sacha '), 'the validation sees the raw text');
  $('confirmValider').click();
  assert.strictEqual(await reponse, 'Sacha');
  fermer();
});

test('a word to retype forgives case and surrounding spaces', async () => {
  const { window, $, saisir, attendre, document, fermer } = page();
  const reponse = window.demanderConfirmation({ motAEcrire: 'supprimer', danger: true });
  assert.strictEqual($('confirmSaisieLabel').textContent, 'Pour confirmer, écris « supprimer »');
  assert.strictEqual($('confirmSaisie').placeholder, 'supprimer');
  assert.ok($('confirmValider').disabled);
  await attendre(15);
  assert.strictEqual(document.activeElement, $('confirmSaisie'));
  saisir('suppr');
  assert.ok($('confirmValider').disabled);
  saisir('  SUPPRIMER  ');
  assert.ok(!$('confirmValider').disabled);
  $('confirmValider').click();
  assert.strictEqual(await reponse, true);
  fermer();
});

test('prevenirErreur: the danger tone and a single button', async () => {
  const { window, $, fermer } = page();
  const reponse = window.prevenirErreur('La sauvegarde a échoué', 'API injoignable. Vérifie ta connexion.');
  assert.strictEqual($('confirmEyebrow').textContent, "Rien n'a été fait");
  assert.strictEqual($('confirmEyebrow').className, 'modal-eyebrow danger');
  assert.strictEqual($('confirmTitre').textContent, 'La sauvegarde a échoué');
  assert.strictEqual($('confirmCorps').textContent, 'API injoignable. Vérifie ta connexion.');
  assert.strictEqual($('confirmCorps').querySelector('.confirm-note').className, 'confirm-note danger');
  assert.ok($('confirmAnnuler').hidden);
  assert.strictEqual($('confirmValider').textContent, 'Compris');
  assert.strictEqual($('confirmValider').className, 'toggle-btn danger');
  $('confirmValider').click();
  assert.strictEqual(await reponse, true);

  const succes = window.prevenir({ titre: 'Importé', note: 'Tout est là.', genre: 'succes', libelleAction: 'Parfait' });
  assert.strictEqual($('confirmEyebrow').className, 'modal-eyebrow succes');
  assert.strictEqual($('confirmCorps').querySelector('.confirm-note').className, 'confirm-note succes');
  assert.strictEqual($('confirmValider').className, 'toggle-btn primary');
  assert.strictEqual($('confirmValider').textContent, 'Parfait');
  $('confirmValider').click();
  assert.strictEqual(await succes, true);
  fermer();
});

test('Tab stays inside the dialog, over the stops that are shown and enabled', async () => {
  const { window, $, touche, document, attendre, fermer } = page();
  const reponse = window.demanderSaisie({ valeur: 'x' });
  await attendre(15);
  const ordre = [];
  for (let i = 0; i < 4; i += 1) {
    touche(document.activeElement, 'Tab');
    ordre.push(document.activeElement.id);
  }
  assert.deepStrictEqual(ordre, ['confirmAnnuler', 'confirmValider', 'confirmSaisie', 'confirmAnnuler']);
  touche(document.activeElement, 'Tab', { shiftKey: true });
  assert.strictEqual(document.activeElement.id, 'confirmSaisie');
  touche(document.activeElement, 'Tab', { shiftKey: true });
  assert.strictEqual(document.activeElement.id, 'confirmValider', 'from the first stop to the last');
  $('menuReset').focus();
  touche(document.activeElement, 'Tab', { shiftKey: true });
  assert.strictEqual(document.activeElement.id, 'confirmValider', 'from outside the stops to the last');

  $('confirmSaisie').value = '';
  $('confirmSaisie').dispatchEvent(new window.Event('input'));
  touche(document.activeElement, 'Tab');
  assert.strictEqual(document.activeElement.id, 'confirmSaisie', 'the disabled action is no stop');
  touche(document.activeElement, 'Tab');
  assert.strictEqual(document.activeElement.id, 'confirmAnnuler');
  touche(document.activeElement, 'Tab');
  assert.strictEqual(document.activeElement.id, 'confirmSaisie');
  $('confirmAnnuler').click();
  assert.strictEqual(await reponse, null);
  fermer();
});

test('a second request answers the first as given up and keeps the first opener', async () => {
  const { window, $, ouvrant, document, fermer } = page();
  const bouton = ouvrant();
  const premiere = window.demanderConfirmation({ titre: 'Première' });
  const seconde = window.demanderSaisie({ titre: 'Seconde', valeur: 'ok' });
  assert.strictEqual(await premiere, false);
  assert.strictEqual($('confirmTitre').textContent, 'Seconde');
  $('confirmValider').click();
  assert.strictEqual(await seconde, 'ok');
  assert.strictEqual(document.activeElement, bouton);
  fermer();
});
