'use strict';
// The messages page with a scripted core: the list, a thread and its fast poll, drafts,
// attachments, the search in messages and the choice of a recipient.
const test = require('node:test');
const assert = require('node:assert');
const { pageCompte, entree, nu } = require('./page-compte');
const { installerHorloge } = require('./horloge');

const ENTREES = [entree(25, { name: 'pikachu', display: 'Pikachu' }), entree(4, { name: 'salameche', display: 'Salamèche' })];
const AMIS = { amis: [{ pseudo: 'Ondine', discord_id: '2', avatar: null }, { pseudo: 'Pierre', discord_id: '3', avatar: null }] };

// The thread's poll is a live timer: every window is closed once the tests are done.
const ouvertes = [];
test.after(() => ouvertes.forEach((p) => p.fermer()));

// `fils` holds each conversation's messages; messages_avec answers as the core does, the newest
// `derniers` and the count of the older ones; messages_ecrire adds to them unless `refus` is set.
function page({ commandes = {}, horloge = false, fils = {}, conversations = [] } = {}) {
  let h = null;
  const p = pageCompte({
    entrees: ENTREES,
    scripts: ['js/amis.js', 'js/messagerie.js', 'js/photos.js'],
    commandes: {
      veille: () => ({ messagesNonLus: 3 }),
      amis: () => AMIS,
      amis_nouveautes: () => ({ annonces: [] }),
      messages_liste: () => ({ conversations }),
      messages_avec: ({ pseudo, derniers }) => {
        const tous = fils[pseudo] ?? [];
        if (derniers === undefined) return { messages: tous };
        const messages = tous.slice(Math.max(0, tous.length - derniers));
        return { messages, plusAnciens: tous.length - messages.length };
      },
      messages_ecrire: ({ pseudo, texte, espece, image }) => {
        (fils[pseudo] ??= []).push({ deMoi: true, texte, espece, image, echange: null, quand: '2026-12-16T08:00:00Z' });
        return null;
      },
      ...commandes,
    },
    avant(w) {
      w.console.error = () => {};
      if (horloge) h = installerHorloge(w);
    },
  });
  p.evaluer("dresseurCourant = { pseudo: 'Sacha' }; sessionOuverte = true; profilCourant = { id: 3, public: true };");
  const ouvrir = async (pseudo) => {
    await p.window.ouvrirMessagerie(pseudo);
    await (h ? h.avancer(0) : p.attendre(5));
  };
  const nbAppels = (nom) => p.appels.filter((a) => a.nom === nom).length;
  async function jusqua(condition) {
    for (let i = 0; i < 500 && !condition(); i += 1) await p.attendre(2);
    assert.ok(condition(), 'la page ne termine pas');
  }
  ouvertes.push(p);
  return { ...p, horloge: h, ouvrir, nbAppels, jusqua };
}

test('the fast poll runs only while the page is open, and leaving a thread clears the badge', async () => {
  const p = page({ horloge: true, fils: { Ondine: [{ deMoi: false, texte: 'Salut', quand: '2026-12-16T08:00:00Z' }] } });
  await p.horloge.avancer(0);
  assert.strictEqual(p.$('messagesPastille').hidden, false, 'set at load from one veille');
  assert.strictEqual(p.$('messagesPastille').textContent, '3');

  await p.ouvrir('Ondine');
  assert.strictEqual(p.nbAppels('messages_avec'), 1);
  await p.horloge.avancer(10000);
  assert.strictEqual(p.nbAppels('messages_avec'), 3, 'every 5 s while the thread is open');

  p.evaluer("showPage('home')");
  assert.strictEqual(p.$('messagesPastille').hidden, true);
  await p.horloge.avancer(10000);
  assert.strictEqual(p.nbAppels('messages_avec'), 3);
  assert.strictEqual(p.nbAppels('messages_liste'), 0);

  // Back on the list, the list is what the poll redraws.
  await p.ouvrir();
  await p.horloge.avancer(5000);
  assert.deepStrictEqual([p.nbAppels('messages_avec'), p.nbAppels('messages_liste')], [3, 2]);
  p.evaluer("showPage('home')");
  await p.horloge.avancer(10000);
  assert.strictEqual(p.nbAppels('messages_liste'), 2);
});

test('drafts are kept per recipient, blank ones are not, and a joined species stays with its thread', async () => {
  const p = page();
  await p.ouvrir('Ondine');
  p.$('msgTexte').value = 'Tu as un Pikachu ?';
  await p.ouvrir('Pierre');
  assert.strictEqual(p.$('msgTexte').value, '');
  assert.strictEqual(p.$('msgTitre').textContent, 'Pierre');
  p.$('msgTexte').value = '   ';
  await p.ouvrir('Ondine');
  assert.strictEqual(p.$('msgTexte').value, 'Tu as un Pikachu ?');
  await p.ouvrir('Pierre');
  assert.strictEqual(p.$('msgTexte').value, '');

  // Joined on the list, the species goes with the first conversation, not with the next one.
  p.evaluer("envoyerEspeceAQuelquun('pikachu')");
  await p.jusqua(() => p.document.activeElement === p.$('msgQ'));
  assert.strictEqual(p.$('msgJointe').hidden, false);
  assert.strictEqual(p.$('msgJointeNom').textContent, 'Pikachu');
  assert.strictEqual(p.document.activeElement, p.$('msgQ'));
  await p.ouvrir('Ondine');
  assert.strictEqual(p.$('msgJointe').hidden, false);
  await p.ouvrir('Pierre');
  assert.strictEqual(p.$('msgJointe').hidden, true);
});

test('the empty states and the search in messages, as text', async () => {
  const cas = [
    { nom: 'no conversation', avant: (p) => p.ouvrir(), ou: 'msgListe', texte: 'Aucune conversation. Écris à quelqu’un ci-dessus.' },
    { nom: 'empty thread', avant: (p) => p.ouvrir('Ondine'), ou: 'msgFil', texte: 'Rien encore. Écris le premier mot.' },
    { nom: 'no page chosen', avant: (p) => p.ouvrir(), ou: 'msgRien', texte: "Choisis une conversation à gauche, ou cherche quelqu'un à qui écrire." },
    {
      nom: 'a search without a hit',
      avant: async (p) => {
        await p.ouvrir();
        p.saisir(p.$('msgRecherche'), ' <b>zut</b> ');
        await p.attendre(5);
      },
      ou: 'msgListe',
      texte: 'Rien avec « <b>zut</b> ».',
    },
    {
      nom: 'a failed list',
      commandes: { messages_liste: () => Promise.reject('API injoignable. Vérifie ta connexion.') },
      avant: (p) => p.ouvrir(),
      ou: 'msgListe',
      texte: 'API injoignable. Vérifie ta connexion.',
    },
  ];
  for (const c of cas) {
    const p = page({ commandes: { messages_chercher: () => ({ resultats: [] }), ...c.commandes } });
    await c.avant(p);
    assert.strictEqual(p.$(c.ou).textContent, c.texte, c.nom);
    assert.strictEqual(p.$(c.ou).querySelector('b'), null, c.nom);
  }

  const p = page({
    conversations: [
      { pseudo: 'Ondine', discordId: '2', avatar: null, dernier: 'À demain', deMoi: true, nonLus: 0 },
      { pseudo: 'Pierre', discordId: '3', avatar: null, dernier: 'Regarde', deMoi: false, nonLus: 12 },
    ],
    commandes: {
      messages_chercher: () => ({ resultats: [
        { avec: 'Ondine', deMoi: true, texte: '', espece: 'pikachu', quand: '2026-12-01T10:00:00Z' },
        { avec: 'Pierre', deMoi: false, texte: 'Un Évoli ?', espece: null, quand: '2026-12-02T10:00:00Z' },
      ] }),
    },
  });
  await p.ouvrir();
  assert.deepStrictEqual(p.textes('#msgListe .msg-conv-apercu'), ['Toi : À demain', 'Regarde']);
  assert.deepStrictEqual(p.textes('#msgListe .msg-conv.non-lu .msg-conv-pastille'), ['9+']);
  p.saisir(p.$('msgRecherche'), 'é');
  await p.attendre(5);
  assert.strictEqual(p.nbAppels('messages_chercher'), 0, 'one letter shows the conversations again');
  p.saisir(p.$('msgRecherche'), 'évoli');
  await p.attendre(5);
  assert.deepStrictEqual(p.textes('#msgListe .msg-conv-nom'), ['Toi → Ondine', 'Pierre']);
  assert.deepStrictEqual(p.textes('#msgListe .msg-conv-apercu'), ['Un Pokémon', 'Un Évoli ?']);
  p.document.querySelectorAll('#msgListe .msg-trouve')[1].click();
  await p.attendre(5);
  assert.strictEqual(p.$('msgRecherche').value, '');
  assert.strictEqual(p.$('msgTitre').textContent, 'Pierre');
});

test('choosing a recipient: friends first, then trainers, else the exact pseudo', async () => {
  let reponse = { dresseurs: [{ pseudo: 'Sacha', discord_nom: 'moi' }, { pseudo: 'Ondine', discord_nom: 'o' }, { pseudo: 'Ondinette', discord_nom: 'Ondi#1' }] };
  const p = page({ commandes: { dresseurs: () => reponse } });
  await p.ouvrir();
  const propositions = () => p.textes('#msgPropositions > *');
  assert.deepStrictEqual(propositions(), ['Ondineami', 'Pierreami']);
  p.saisir(p.$('msgQ'), 'o');
  assert.deepStrictEqual(propositions(), []);
  p.saisir(p.$('msgQ'), 'ondi');
  await p.attendre(5);
  assert.deepStrictEqual(propositions(), ['Ondineami', 'OndinetteOndi#1']);
  reponse = { dresseurs: [] };
  p.saisir(p.$('msgQ'), 'Zorro ');
  await p.attendre(5);
  assert.deepStrictEqual(propositions(), ['Écrire à « Zorro »pseudo exact']);
  p.document.querySelector('#msgPropositions > *').click();
  await p.attendre(5);
  assert.strictEqual(p.$('msgTitre').textContent, 'Zorro');
  assert.strictEqual(p.$('msgQ').value, '');
  assert.deepStrictEqual(nu(p.appels.filter((a) => a.nom === 'messages_avec').map((a) => a.args)), [{ pseudo: 'Zorro', derniers: 200 }]);
});

test('sending: a species alone, a refused text kept in place, and a file that is not an image', async () => {
  const fils = {};
  let refus = null;
  const p = page({
    fils,
    commandes: {
      messages_ecrire: (args) => {
        if (refus) return Promise.reject(refus);
        (fils[args.pseudo] ??= []).push({ deMoi: true, texte: args.texte, espece: args.espece, image: args.image, quand: '2026-12-16T08:00:00Z' });
        return null;
      },
      image_envoyer: () => ({ id: 5 }),
    },
  });
  await p.ouvrir('Ondine');
  p.$('msgJoindre').click();
  p.saisir(p.$('msgPokeQ'), 'pika');
  assert.deepStrictEqual(p.textes('#msgPokeListe .msg-poke-ligne'), ['Pikachu']);
  p.document.querySelector('#msgPokeListe .msg-poke-ligne').click();
  assert.strictEqual(p.$('msgPoke').hidden, true);
  p.$('msgTexte').dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  await p.attendre(10);
  assert.deepStrictEqual(nu(p.appels.find((a) => a.nom === 'messages_ecrire').args), { pseudo: 'Ondine', texte: '', espece: 'pikachu', image: null });
  const bulle = p.document.querySelector('#msgFil .discussion-bulle.de-moi');
  assert.deepStrictEqual([bulle.querySelector('.discussion-qui').textContent, bulle.querySelector('.msg-carte').textContent], ['Toi', 'Pikachu']);
  assert.strictEqual(bulle.querySelector('.discussion-texte'), null);
  assert.strictEqual(p.$('msgJointe').hidden, true);

  refus = 'Ce message a été refusé par le filtre.';
  p.$('msgTexte').value = 'un mot mal placé';
  p.$('msgEnvoyer').click();
  await p.attendre(10);
  assert.strictEqual(p.$('msgTexte').value, 'un mot mal placé');
  assert.strictEqual(p.$('msgEtat').textContent, refus);
  assert.strictEqual(p.$('msgEnvoyer').disabled, false);

  const texte = new p.window.File(['bonjour'], 'notes.txt', { type: 'text/plain' });
  Object.defineProperty(p.$('msgFichier'), 'files', { value: [texte], configurable: true });
  p.$('msgFichier').dispatchEvent(new p.window.Event('change'));
  await p.attendre(5);
  assert.strictEqual(p.$('msgEtat').textContent, 'Ce fichier n’est pas une image.');
  assert.strictEqual(p.nbAppels('image_envoyer'), 0);
});

test('a dropped file is stopped from opening in the window, and only over an open thread', async () => {
  const p = page();
  const deposer = () => {
    const e = new p.window.Event('drop', { bubbles: true, cancelable: true });
    e.dataTransfer = { types: ['Files'], files: [new p.window.File(['x'], 'a.txt', { type: 'text/plain' })] };
    p.$('msgFil').dispatchEvent(e);
    return e.defaultPrevented;
  };
  await p.ouvrir();
  assert.strictEqual(deposer(), true);
  assert.strictEqual(p.$('msgEtat').textContent, '');
  await p.ouvrir('Ondine');
  assert.strictEqual(deposer(), true);
  await p.attendre(5);
  assert.strictEqual(p.$('msgEtat').textContent, 'Ce fichier n’est pas une image.');
});

// jsdom lays nothing out: the thread's heights are those of 50 px bubbles in a 400 px view.
function mesurerFil(p) {
  const fil = p.$('msgFil');
  let haut = 0;
  Object.defineProperty(fil, 'scrollHeight', { configurable: true, get: () => 50 * fil.querySelectorAll('.discussion-bulle').length });
  Object.defineProperty(fil, 'clientHeight', { configurable: true, get: () => 400 });
  Object.defineProperty(fil, 'scrollTop', { configurable: true, get: () => haut, set: (v) => { haut = Math.max(0, Math.min(v, fil.scrollHeight - 400)); } });
  return fil;
}

const message = (i) => ({ deMoi: i % 3 === 0, texte: `m${i}`, espece: null, image: null, echange: null, quand: '2026-12-16T08:00:00Z' });
const suite = (de, a) => Array.from({ length: a - de }, (_, i) => message(de + i));

test('a long thread opens on its newest slice; older ones come a slice at a time and the reader stays put', async () => {
  const fils = { Ondine: suite(0, 250) };
  const p = page({ horloge: true, fils });
  const fil = mesurerFil(p);
  const bulles = () => [...fil.querySelectorAll('.discussion-bulle')];
  const textes = () => bulles().map((b) => b.querySelector('.discussion-texte').textContent);
  await p.ouvrir('Ondine');
  assert.strictEqual(bulles().length, 100);
  assert.deepStrictEqual([textes()[0], textes()[99]], ['m150', 'm249'], 'the newest, the oldest first');
  assert.strictEqual(fil.scrollTop, 50 * 100 - 400, 'at the end');
  const plus = fil.firstElementChild;
  assert.strictEqual(plus.textContent, 'Afficher 100 messages plus anciens, sur 150');

  // From the keyboard: the slice goes above, the text read stays under the same pixels.
  fil.scrollTop = 1000;
  plus.focus();
  plus.click();
  assert.strictEqual(bulles().length, 200);
  assert.strictEqual(textes()[0], 'm50');
  assert.strictEqual(fil.scrollTop, 1000 + 50 * 100);
  assert.strictEqual(fil.firstElementChild, plus);
  assert.strictEqual(plus.textContent, 'Afficher les 50 messages plus anciens');
  assert.strictEqual(p.document.activeElement, plus);

  // A poll that brings three messages draws those three; a reader up in the thread stays there.
  const avant = bulles();
  fils.Ondine.push(...suite(250, 253));
  await p.horloge.avancer(5000);
  assert.strictEqual(bulles().length, 203);
  assert.ok(avant.every((b, i) => bulles()[i] === b), 'the bubbles drawn stay');
  assert.deepStrictEqual(textes().slice(-3), ['m250', 'm251', 'm252']);
  assert.strictEqual(fil.scrollTop, 6000);

  // A message the service took away: as many drawn, one older coming in; what follows it stays.
  const suivantes = bulles().slice(71);
  fils.Ondine.splice(120, 1);
  await p.horloge.avancer(5000);
  assert.strictEqual(bulles().length, 203);
  assert.deepStrictEqual([textes()[0], textes().includes('m120')], ['m49', false]);
  assert.ok(suivantes.every((b, i) => bulles()[71 + i] === b));

  // Reaching the top by scrolling draws the last slice; its button goes, the focus to the text.
  fil.scrollTop = 0;
  fil.dispatchEvent(new p.window.Event('scroll'));
  assert.strictEqual(bulles().length, 252);
  assert.strictEqual(textes()[0], 'm0');
  assert.strictEqual(fil.querySelector('.msg-plus'), null);
  assert.strictEqual(p.document.activeElement, p.$('msgTexte'));
  fil.dispatchEvent(new p.window.Event('scroll'));
  assert.strictEqual(bulles().length, 252);

  // Back at the end, the next poll keeps one slice: a long talk does not keep all it drew.
  fil.scrollTop = fil.scrollHeight;
  fils.Ondine.push(message(253));
  await p.horloge.avancer(5000);
  assert.strictEqual(bulles().length, 100);
  assert.deepStrictEqual([textes()[0], textes()[99]], ['m154', 'm253']);
  assert.strictEqual(fil.firstElementChild.textContent, 'Afficher 100 messages plus anciens, sur 153');
  assert.strictEqual(fil.scrollTop, 50 * 100 - 400);

  // Another thread, then this one again: each opens on its own newest slice.
  fils.Pierre = suite(0, 3);
  await p.ouvrir('Pierre');
  assert.deepStrictEqual(textes(), ['m0', 'm1', 'm2']);
  assert.strictEqual(fil.querySelector('.msg-plus'), null);
  p.evaluer("showPage('home')");
  assert.strictEqual(fil.children.length, 0, 'nothing kept while the page is away');
  await p.ouvrir('Ondine');
  assert.strictEqual(bulles().length, 100);
});

test('a poll that brings one message to a long thread reads a slice, draws that one and keeps the reader', async () => {
  const fils = { Ondine: suite(0, 50000) };
  const p = page({ horloge: true, fils });
  const fil = mesurerFil(p);
  const bulles = () => [...fil.querySelectorAll('.discussion-bulle')];
  const textes = () => bulles().map((b) => b.querySelector('.discussion-texte').textContent);
  const demandes = () => p.appels.filter((a) => a.nom === 'messages_avec').map((a) => a.args.derniers);
  await p.ouvrir('Ondine');
  assert.deepStrictEqual([bulles().length, textes()[99]], [100, 'm49999']);
  assert.strictEqual(fil.firstElementChild.textContent, 'Afficher 100 messages plus anciens, sur 49\u202f900');

  // At the end: the newcomer is drawn under the others, which stay, and the reader follows it.
  const avant = bulles();
  fils.Ondine.push(message(50000));
  await p.horloge.avancer(5000);
  assert.strictEqual(bulles().length, 101);
  assert.ok(avant.every((b, i) => bulles()[i] === b), 'the bubbles drawn stay');
  assert.strictEqual(textes()[100], 'm50000');
  assert.strictEqual(fil.scrollTop, 50 * 101 - 400);
  assert.strictEqual(fil.firstElementChild.textContent, 'Afficher 100 messages plus anciens, sur 49\u202f900');

  // Up in the thread: the newcomer is drawn, the reader stays on the same pixels.
  fil.scrollTop = 1200;
  fils.Ondine.push(message(50001));
  await p.horloge.avancer(5000);
  assert.deepStrictEqual([bulles().length, textes()[101], fil.scrollTop], [102, 'm50001', 1200]);
  // A poll with nothing new touches nothing.
  const memes = bulles();
  await p.horloge.avancer(5000);
  assert.ok(bulles().length === 102 && memes.every((b, i) => bulles()[i] === b));
  assert.ok(demandes().every((n) => n <= 300), `each reading asks for a slice, not the thread: ${demandes()}`);
});

test('older messages: each press draws from the slice in reserve, and a press that finds it spent waits for it', async () => {
  const fils = { Ondine: suite(0, 1000) };
  const p = page({ horloge: true, fils });
  const fil = mesurerFil(p);
  const textes = () => [...fil.querySelectorAll('.discussion-texte')].map((t) => t.textContent);
  await p.ouvrir('Ondine');
  const plus = fil.firstElementChild;
  plus.focus();
  plus.click();
  assert.deepStrictEqual([textes().length, textes()[0]], [200, 'm800'], 'drawn at once, from the reserve');
  assert.strictEqual(plus.textContent, 'Afficher 100 messages plus anciens, sur 800');
  // Pressed again before the next slice came: it is drawn once it comes, the reader kept in place.
  plus.click();
  assert.strictEqual(textes().length, 200);
  fil.scrollTop = 0;
  fil.dispatchEvent(new p.window.Event('scroll'));
  await p.horloge.avancer(0);
  assert.deepStrictEqual([textes().length, textes()[0]], [300, 'm700']);
  assert.strictEqual(fil.scrollTop, 50 * 100);
  assert.strictEqual(p.document.activeElement, plus);
  // The reserve is read again in the background: the next press draws at once.
  await p.horloge.avancer(0);
  plus.click();
  assert.deepStrictEqual([textes().length, textes()[0]], [400, 'm600']);

  // A reader at the end after the presses keeps what the presses drew until the next poll.
  fil.scrollTop = fil.scrollHeight;
  await p.horloge.avancer(0);
  assert.strictEqual(textes().length, 400);
});

test('many conversations: the first ones, the next on demand, and a poll touches the rows that changed', async () => {
  const conv = (i, extra = {}) => ({ pseudo: `D${i}`, discordId: String(i), avatar: null, dernier: `d${i}`, deMoi: false, nonLus: 0, ...extra });
  const conversations = Array.from({ length: 130 }, (_, i) => conv(i));
  const p = page({ horloge: true, conversations });
  const lignes = () => [...p.document.querySelectorAll('#msgListe .msg-conv')];
  await p.ouvrir();
  assert.strictEqual(lignes().length, 60);
  const plus = p.document.querySelector('#msgListe .msg-plus');
  assert.strictEqual(p.$('msgListe').lastElementChild, plus);
  assert.strictEqual(plus.textContent, 'Afficher 60 conversations suivantes, sur 70');
  plus.focus();
  plus.click();
  assert.strictEqual(lignes().length, 120);
  assert.strictEqual(p.document.activeElement, lignes()[60], 'the keyboard goes on to the first row added');
  assert.strictEqual(plus.textContent, 'Afficher les 10 conversations suivantes');

  // D80 writes again: it comes first, the rows above its old place are made again, the others stay.
  const avant = lignes();
  conversations.splice(80, 1);
  conversations.unshift(conv(80, { dernier: 'encore', nonLus: 2 }));
  await p.horloge.avancer(5000);
  assert.strictEqual(lignes().length, 120);
  assert.deepStrictEqual(p.textes('#msgListe .msg-conv-nom').slice(0, 3), ['D80', 'D0', 'D1']);
  assert.ok(lignes().slice(81).every((l, i) => l === avant[81 + i]), 'the rows under its old place stay');
  assert.strictEqual(p.document.querySelector('#msgListe .msg-conv.non-lu .msg-conv-pastille').textContent, '2');

  // Reaching the bottom by scrolling draws the rest.
  const listeEl = p.$('msgListe');
  Object.defineProperty(listeEl, 'scrollHeight', { configurable: true, get: () => 5000 });
  Object.defineProperty(listeEl, 'clientHeight', { configurable: true, get: () => 400 });
  Object.defineProperty(listeEl, 'scrollTop', { configurable: true, get: () => 4600 });
  listeEl.dispatchEvent(new p.window.Event('scroll'));
  assert.strictEqual(lignes().length, 130);
  assert.strictEqual(listeEl.querySelector('.msg-plus'), null);
});
