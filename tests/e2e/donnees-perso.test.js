'use strict';
// Export and import through the real window: the file lands in the user's
// downloads folder, and choosing it again sends it back unchanged.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { Banc, jusqua, poserSession } = require('./webdriver');

const EXPORT = {
  format: 'curioledger-1',
  exporteLe: '2026-03-12T14:32:00Z',
  aventures: [
    { nom: 'Principale', dex: { caught: ['pikachu', 'eevee'], shiny: ['eevee'] }, historique: [{ slug: 'pikachu' }] },
    { nom: 'Shiny', dex: { dex: { rby: { caught: ['mew'], shiny: ['mew'] } } }, historique: [] },
  ],
  dresseur: { pseudo: 'Sacha' },
};

// The core hands every object on with its keys in byte order.
function trie(v) {
  if (Array.isArray(v)) return v.map(trie);
  if (v && typeof v === 'object') return Object.fromEntries(Object.keys(v).sort().map((k) => [k, trie(v[k])]));
  return v;
}

function fichiersDe(dossier, attendus) {
  const lire = () => (fs.existsSync(dossier) ? fs.readdirSync(dossier).sort() : []);
  return jusqua('le fichier téléchargé', () => {
    const noms = lire();
    return attendus(noms) && noms;
  }).catch(() => { throw new Error(`dossier des téléchargements : ${lire().join(', ')}`); });
}

test("l'export arrive dans le dossier des téléchargements et s'importe à nouveau", async (t) => {
  const banc = await Banc.monter(t);
  const { maison, service } = banc;
  const telechargements = path.join(maison.racine, 'Téléchargements');
  fs.writeFileSync(path.join(maison.env.XDG_CONFIG_HOME, 'user-dirs.dirs'),
    'XDG_DOWNLOAD_DIR="$HOME/Téléchargements"\n');
  poserSession(maison, 'jeton-e2e', 'Sacha');
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
  await service.sur('GET', '/api/export', 200, EXPORT);
  await service.sur('POST', '/api/import', 200, { aventures: 2, creees: 0, gagnees: 0, journalisees: 0 });
  await service.sur('POST', '/api/admin/renommer', 404, { erreur: 'Route inconnue' });

  const s = await banc.ouvrir();
  await s.attendreQue("typeof dresseurCourant !== 'undefined' && dresseurCourant && dresseurCourant.pseudo === 'Sacha'");
  await s.executer("showPage('parametres'); return null;");
  await s.executer("document.getElementById('exportBtn').click(); return null;");
  await s.attendreQue("document.getElementById('exportEtat').textContent === '2 aventures enregistrées dans le fichier.'");

  const noms = await fichiersDe(telechargements, (n) => n.includes('hatcheryden-2026-03-12.json') && n.length === 1);
  assert.deepEqual(noms, ['hatcheryden-2026-03-12.json']);
  const fichier = path.join(telechargements, noms[0]);
  assert.equal(fs.readFileSync(fichier, 'utf8'), JSON.stringify(trie(EXPORT), null, 2));
  assert.equal((fs.statSync(fichier).mode & 0o777).toString(8), '600', 'the user\'s file is his alone');
  assert.equal(await s.adresse(), 'hatcheryden://localhost/index.html', 'the page stayed where it was');

  // The same file chosen in the import field goes back to the service as it was written.
  await s.envoyerTouches(await s.element('#importFichier'), fichier);
  await s.attendreQue("document.getElementById('confirmTitre').textContent === 'Verser ce fichier dans ton compte ?'");
  const resume = await s.executer(
    "return [...document.querySelectorAll('#confirmCorps .confirm-resume-ligne')].map((l) => l.textContent);");
  assert.deepEqual(resume, ['2 aventures', '3 captures', '2 chromatiques', '1 ligne de journal']);
  await s.executer("document.getElementById('confirmValider').click(); return null;");
  await s.attendreQue("document.getElementById('confirmTitre').textContent === \"C'est versé\"");
  await s.executer("document.getElementById('confirmValider').click(); return null;");
  await s.attendreQue("document.getElementById('importEtat').textContent === '0 capture ajoutée, 0 ligne de journal.'");

  const envois = (await service.requetes()).filter((r) => r.methode === 'POST' && r.cible === '/api/import');
  assert.equal(envois.length, 1);
  assert.deepEqual(JSON.parse(envois[0].corps), EXPORT);
  assert.equal(envois[0].en_tetes.authorization, 'Bearer jeton-e2e');

  // A portal's page answered with 200 in place of the service's report: the program's own words.
  await service.sur('POST', '/api/import', 200, '<!DOCTYPE html><html><body>Connexion au Wi-Fi</body></html>');
  await s.executer("document.getElementById('importFichier').value = ''; return null;");
  await s.envoyerTouches(await s.element('#importFichier'), fichier);
  await s.attendreQue("document.getElementById('confirmTitre').textContent === 'Verser ce fichier dans ton compte ?'");
  await s.executer("document.getElementById('confirmValider').click(); return null;");
  await s.attendreQue("document.getElementById('confirmTitre').textContent === \"L'import a échoué\"");
  assert.equal(await s.executer("return document.querySelector('#confirmCorps .confirm-note').textContent;"),
    'Réponse illisible du service. Réessaie dans un moment.');
  await s.executer("document.getElementById('confirmValider').click(); return null;");

  // Files chosen from the disk: each refusal in the program's words, and a file of 20 MB comes to
  // the question with its summary, then reaches the service whole, read and sent away from the
  // page's thread (which never parses its text).
  const historique = Array.from({ length: 17000 }, (_, i) => ({ slug: `p${i % 1000}`, dex: 'national', quand: '2026-12-01T10:00:00Z' }));
  const gros = JSON.stringify({
    format: 'curioledger-1',
    aventures: Array.from({ length: 20 }, (_, i) => ({ nom: `Aventure ${i}`, dex: { caught: Array.from({ length: 1000 }, (_, j) => `p${j}`) }, historique })),
  });
  assert.ok(gros.length > 20 * 1024 * 1024, `${gros.length}`);
  const cas = [
    ['vide.json', '', 'Fichier illisible'],
    ['page.json', '<!DOCTYPE html><html></html>', 'Fichier illisible'],
    ['profond.json', `{"format":"curioledger-1","aventures":[${'['.repeat(600)}${']'.repeat(600)}]}`, 'Fichier trop imbriqué'],
    ['autre.json', JSON.stringify({ format: 'autre-2', aventures: [] }), "Ce n'est pas une sauvegarde HatcheryDen"],
    // Past what the channel carries: said before the question, whose "yes" could not be carried out.
    ['trop-gros.json', `{"format":"curioledger-1","aventures":[{"nom":"${'n'.repeat(25 * 1024 * 1024)}"}]}`, 'Fichier trop volumineux'],
    // Under the bound on the disk, past it once decoded: bytes UTF-8 cannot read become three each,
    // a UTF-16 character of three bytes in UTF-8 takes two in the file.
    ['illisible-en-partie.json', Buffer.concat([Buffer.from('{"format":"curioledger-1","aventures":[{"nom":"'),
      Buffer.alloc(9 * 1024 * 1024, 0xff), Buffer.from('"}]}')]), 'Fichier trop volumineux'],
    ['utf16-gros.json', Buffer.concat([Buffer.from([0xff, 0xfe]),
      Buffer.from(`{"format":"curioledger-1","aventures":[{"nom":"${'€'.repeat(9 * 1024 * 1024)}"}]}`, 'utf16le')]),
    'Fichier trop volumineux'],
    ['gros.json', gros, 'Verser ce fichier dans ton compte ?',
      ['20 aventures', '20\u202f000 captures', '0 chromatique', '340\u202f000 lignes de journal']],
  ];
  await s.executer(`const parse = JSON.parse;
    window.__grandsTextesLus = 0;
    JSON.parse = function (texte, ...reste) {
      if (typeof texte === 'string' && texte.length > 1e6) window.__grandsTextesLus += 1;
      return parse.call(this, texte, ...reste);
    };
    return null;`);
  await service.sur('POST', '/api/import', 200, { aventures: 20, creees: 20, gagnees: 20000, journalisees: 340000 });
  for (const [nom, texte, titre, resumeAttendu] of cas) {
    const chemin = path.join(maison.racine, nom);
    fs.writeFileSync(chemin, texte);
    await s.executer("document.getElementById('importFichier').value = ''; return null;");
    await s.envoyerTouches(await s.element('#importFichier'), chemin);
    await s.attendreQue(`document.getElementById('confirmOverlay').style.display === 'flex'
      && document.getElementById('confirmTitre').textContent === ${JSON.stringify(titre)}`);
    if (resumeAttendu) {
      assert.deepEqual(await s.executer(
        "return [...document.querySelectorAll('#confirmCorps .confirm-resume-ligne')].map((l) => l.textContent);"), resumeAttendu);
      const avant = (await service.requetes()).length;
      await s.executer("document.getElementById('confirmValider').click(); return null;");
      await s.attendreQue(`document.getElementById('confirmOverlay').style.display === 'flex'
        && document.getElementById('confirmTitre').textContent === "C'est versé"`);
      assert.equal(await s.executer('return window.__grandsTextesLus;'), 0);
      const envoi = (await service.requetes()).slice(avant).find((r) => r.methode === 'POST' && r.cible === '/api/import');
      assert.deepEqual(JSON.parse(envoi.corps), JSON.parse(texte));
      await s.executer("document.getElementById('confirmValider').click(); return null;");
    } else {
      await s.executer("document.getElementById('confirmValider').click(); return null;");
    }
    await s.attendreQue("document.getElementById('confirmOverlay').style.display !== 'flex'");
  }
  // A name of megabytes and more adventures than the question names: said cut, as a short file's.
  const longs = JSON.stringify({ format: 'curioledger-1',
    aventures: Array.from({ length: 8 }, (_, i) => ({ nom: i === 0 ? '🦊'.repeat(3 * 1024 * 1024) : `Aventure ${i}` })) });
  const cheminLong = path.join(maison.racine, 'nom-long.json');
  fs.writeFileSync(cheminLong, longs);
  await s.executer("document.getElementById('importFichier').value = ''; return null;");
  await s.envoyerTouches(await s.element('#importFichier'), cheminLong);
  await s.attendreQue(`document.getElementById('confirmOverlay').style.display === 'flex'
    && document.getElementById('confirmTitre').textContent === 'Verser ce fichier dans ton compte ?'`);
  assert.match(await s.executer("return document.querySelector('#confirmCorps .confirm-note').textContent;"),
    new RegExp(`Aventures : ${'🦊'.repeat(40)}…, Aventure 1, Aventure 2, Aventure 3, Aventure 4, Aventure 5, …$`, 'u'));
  await s.executer("document.getElementById('confirmAnnuler').click(); return null;");
  await s.attendreQue("document.getElementById('confirmOverlay').style.display !== 'flex'");
  // A byte order mark, UTF-8 or UTF-16, reads as the page's own reading of the file always did.
  const petit = JSON.stringify({ format: 'curioledger-1', aventures: [{ nom: 'Kanto é', dex: { caught: ['pikachu'] } }] });
  const marques = [['bom-utf8.json', Buffer.from('\ufeff' + petit, 'utf8')],
    ['utf16le.json', Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(petit, 'utf16le')])],
    ['utf16be.json', Buffer.concat([Buffer.from([0xfe, 0xff]), Buffer.from(petit, 'utf16le').swap16()])]];
  for (const [nom, octets] of marques) {
    const chemin = path.join(maison.racine, nom);
    fs.writeFileSync(chemin, octets);
    await s.executer("document.getElementById('importFichier').value = ''; return null;");
    await s.envoyerTouches(await s.element('#importFichier'), chemin);
    await s.attendreQue(`document.getElementById('confirmOverlay').style.display === 'flex'
      && document.getElementById('confirmTitre').textContent === 'Verser ce fichier dans ton compte ?'`);
    assert.match(await s.executer("return document.querySelector('#confirmCorps .confirm-note').textContent;"), /Aventures : Kanto é\.$/, nom);
    await s.executer("document.getElementById('confirmAnnuler').click(); return null;");
    await s.attendreQue("document.getElementById('confirmOverlay').style.display !== 'flex'");
  }
});
