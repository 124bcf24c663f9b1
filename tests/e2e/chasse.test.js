'use strict';
// A hunt in the real window: created from its dialog, counted by the global shortcut sent to the
// display while another window would have the focus, followed by the overlay, concluded; the
// Discord presence reaches a fake Discord client and is cleared at sign-out.
const test = require('node:test');
const assert = require('node:assert/strict');
const net = require('node:net');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { Banc, echangeJson, poserSession, jusqua } = require('./webdriver');
const { focaliserX, touchesX } = require('./touches-x');

// A local Discord client on its Unix socket: answers the greeting, keeps every frame.
function fauxDiscord(chemin) {
  const trames = [];
  const serveur = net.createServer((socket) => {
    let tampon = Buffer.alloc(0);
    socket.on('data', (morceau) => {
      tampon = Buffer.concat([tampon, morceau]);
      while (tampon.length >= 8 && tampon.length >= 8 + tampon.readUInt32LE(4)) {
        const opcode = tampon.readUInt32LE(0);
        const longueur = tampon.readUInt32LE(4);
        trames.push({ opcode, charge: JSON.parse(tampon.subarray(8, 8 + longueur).toString('utf8')) });
        tampon = tampon.subarray(8 + longueur);
        if (opcode === 0) {
          const pret = Buffer.from(JSON.stringify({ cmd: 'DISPATCH', evt: 'READY' }));
          const tete = Buffer.alloc(8);
          tete.writeUInt32LE(1, 0);
          tete.writeUInt32LE(pret.length, 4);
          socket.write(Buffer.concat([tete, pret]));
        }
      }
    });
    socket.on('error', () => {});
  });
  return new Promise((resolve) => serveur.listen(chemin, () => resolve({
    trames,
    arreter: () => new Promise((r) => serveur.close(r)),
  })));
}

async function etatOverlay(adresse) {
  const { port } = new URL(adresse);
  return (await echangeJson(Number(port), 'GET', '/etat.json')).reponse;
}

// Sacha signed in on a hunt adventure with an empty online save, the window on it (and a fake
// Discord client when asked).
async function ouvrirLaChasse(t, { avecDiscord = false, shinyEcrits = 0 } = {}) {
  const banc = await Banc.monter(t);
  const { maison, service } = banc;
  const discord = avecDiscord ? banc.garder(await fauxDiscord(path.join(maison.env.XDG_RUNTIME_DIR, 'discord-ipc-0'))) : null;
  poserSession(maison, 'jeton-e2e', 'Sacha');
  const aventure = { id: 3, nom: 'Shiny', public: false, par_defaut: true, captures: 1, shiny: 0, mode: 'capture' };
  await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Sacha', discordId: '80351110224678912' } });
  await service.sur('GET', '/api/profils', 200, { profils: [aventure] });
  await service.sur('GET', '/api/dex', 404, { erreur: 'Aucun dex pour ce profil.' });
  await service.sur('POST', '/api/dex', 200, { profilId: 3, captures: 1, shiny: shinyEcrits });
  const s = await banc.ouvrir();
  await s.attendreQue("profilCourant && profilCourant.id === 3 && allEntries.length > 0");
  return { maison, discord, service, s };
}

test('une chasse comptée au raccourci global, suivie par l’overlay ; la présence Discord effacée à la déconnexion', async (t) => {
  const { discord, service, s } = await ouvrirLaChasse(t, { avecDiscord: true, shinyEcrits: 1 });
  // Off until chosen; turned on, the presence names the trainer and the adventure.
  assert.equal(discord.trames.length, 0);
  await s.executer("const m = document.getElementById('presenceMode'); m.value = 'oui';"
    + " m.dispatchEvent(new Event('change')); showPage('chasse'); return null;");
  const activite = await jusqua('la présence', () => discord.trames.find((f) => f.charge.cmd === 'SET_ACTIVITY'));
  assert.equal(discord.trames[0].opcode, 0);
  assert.deepEqual(
    [activite.charge.args.activity.details, activite.charge.args.activity.state],
    ['À la chasse aux chromatiques', 'Sacha — Shiny'],
  );

  // A hunt from its dialog.
  await s.cliquer('#chasseNouvelle');
  await s.attendreQue("document.activeElement === document.getElementById('chasseRecherche')");
  const champ = await s.element('#chasseRecherche');
  await s.envoyerTouches(champ, 'Pikachu');
  await s.attendreQue("document.querySelector('#chasseSuggestions button')");
  await s.cliquer('#chasseSuggestions button');
  await s.executer("const j = document.getElementById('chasseJeu'); j.value = 'sv'; j.dispatchEvent(new Event('change')); return null;");
  await s.cliquer('#chasseValider');
  await s.attendreQue("document.querySelectorAll('#chasseListe .chasse-carte').length === 1");

  // The overlay, started from its button, serves the hunt.
  await s.cliquer('#overlayBtn');
  await s.attendreQue("document.getElementById('confirmTitre').textContent === \"L'overlay est en ligne\"");
  await s.cliquer('#confirmValider');
  const adresse = await s.executer("return document.getElementById('overlayEtat').textContent.replace(/^.*: /, '');");
  assert.match(adresse, /^http:\/\/127\.0\.0\.1:87[67]\d\/$/);
  assert.equal((await jusqua('l’overlay actif', async () => (await etatOverlay(adresse)).actif && etatOverlay(adresse))).compteur, 0);

  // The global shortcut, from outside the page: three up, one down.
  // One key at a time, each step waited for: on a loaded machine a burst of the four
  // once ended one step short.
  let etat;
  for (const [k, attendu] of [['ctrl+alt+Up', 1], ['ctrl+alt+Up', 2], ['ctrl+alt+Up', 3], ['ctrl+alt+Down', 2]]) {
    touchesX(k);
    etat = await jusqua(`le compteur à ${attendu}`, async () => {
      const e = await etatOverlay(adresse);
      return e.compteur === attendu && e;
    });
  }
  assert.equal(etat.nom, 'Pikachu');
  assert.match(etat.meta, /Rencontres sauvages {2}· {2}1\/4096$/);
  assert.equal(await s.executer("return document.querySelector('.chasse-valeur').textContent;"), '2');

  // Concluded: the overlay hides its card, the shiny is ticked and saved.
  await s.cliquer('.chasse-carte [data-geste="trouve"]');
  await jusqua('l’overlay inactif', async () => (await etatOverlay(adresse)).actif === false);
  assert.deepEqual(await etatOverlay(adresse), { actif: false });
  await s.cliquer('#confirmValider');
  // Other saves go before it (the daily challenge of the day): the one holding the finished hunt.
  const sauvegardes = async () => (await service.requetes())
    .filter((r) => r.methode === 'POST' && r.cible.startsWith('/api/dex'))
    .map((r) => JSON.parse(r.corps)).map((corps) => corps.donnees ?? corps);
  const envoye = await jusqua('la sauvegarde', async () => (await sauvegardes())
    .find((d) => Array.isArray(d.chassesFinies) && d.chassesFinies.length > 0));
  assert.deepEqual(envoye.dex.sv.shiny, ['pikachu']);
  assert.deepEqual(envoye.chassesFinies.map((c) => [c.pokemon, c.compteur, c.taux]), [['pikachu', 2, 4096]]);

  // Signing out clears the presence.
  const avant = discord.trames.length;
  await s.executer("document.getElementById('quitter').click(); return null;");
  await s.attendreQue("document.getElementById('confirmTitre').textContent === 'Te déconnecter ?'");
  await s.cliquer('#confirmValider');
  const effacee = await jusqua('la présence effacée', () => discord.trames.slice(avant)
    .find((f) => f.charge.cmd === 'SET_ACTIVITY' && f.charge.args.activity === null));
  assert.ok(effacee);
});

// Presses as fast as X sends them, a millisecond apart: on the hunt page with Space, and from
// outside with the global shortcut, every press counts once and the count is what is saved.
test('mille pressions d’Espace et deux cents du raccourci global, chacune comptée une fois', { timeout: 300000 }, async (t) => {
  const { service, s } = await ouvrirLaChasse(t);
  await s.executer("showPage('chasse'); return null;");
  await s.cliquer('#chasseNouvelle');
  await s.attendreQue("document.activeElement === document.getElementById('chasseRecherche')");
  await s.envoyerTouches(await s.element('#chasseRecherche'), 'Pikachu');
  await s.attendreQue("document.querySelector('#chasseSuggestions button')");
  await s.cliquer('#chasseSuggestions button');
  await s.cliquer('#chasseValider');
  await s.attendreQue("document.querySelectorAll('#chasseListe .chasse-carte').length === 1");
  await s.executer(`window.__relachees = 0; window.__pas = 0;
    window.addEventListener('keyup', (e) => { if (e.code === 'Space') window.__relachees += 1; }, true);
    window.__HATCHERYDEN__.event.listen('chasse-pas', () => { window.__pas += 1; });
    document.activeElement.blur(); return null;`);
  focaliserX();

  const compteur = () => s.executer("return [window.__relachees, window.__pas, chasses[0].compteur, document.querySelector('.chasse-valeur').textContent];");
  execFileSync('xdotool', ['key', '--delay', '1', ...Array(1000).fill('space')]);
  // As long as the test's own limit allows: a loaded machine takes more than 30 s to count them.
  await jusqua('les mille relâchées', async () => (await compteur())[0] === 1000, { delai: Infinity, signal: t.signal });
  assert.deepEqual(await compteur(), [1000, 0, 1000, '1000']);
  execFileSync('xdotool', ['key', '--delay', '1', ...Array(200).fill('ctrl+alt+Up')]);
  await jusqua('les deux cents pas du raccourci', async () => (await compteur())[1] === 200, { delai: Infinity, signal: t.signal });
  assert.deepEqual(await compteur(), [1000, 200, 1200, '1200']);
  // The last save carries the whole count.
  await jusqua('la sauvegarde des 1200', async () => (await service.requetes())
    .filter((r) => r.methode === 'POST' && r.cible.startsWith('/api/dex'))
    .map((r) => JSON.parse(r.corps)).map((corps) => corps.donnees ?? corps)
    .some((d) => Array.isArray(d.chasses) && d.chasses[0] && d.chasses[0].compteur === 1200));
});
