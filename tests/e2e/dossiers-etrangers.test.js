'use strict';
// The program's folders made by another user of the computer: nothing of theirs is used, nothing
// of the player's goes there, and the player is told why, in French.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { Banc, refusAuDepart } = require('./webdriver');
const { PROGRAMME_NAVIGATEUR } = require('./faux_service');

const IDENTIFIANT = 'fr.ardenvel.curioledger';
const AUTRE = 65534;
const racine = process.getuid() === 0;

// As another user leaves it: their folder, open to all, with their session in clear.
function planterDossier(dossier) {
  fs.mkdirSync(dossier, { recursive: true });
  const session = path.join(dossier, 'session.json');
  fs.writeFileSync(session, JSON.stringify({ jeton: 'jeton-de-l-attaquant', pseudo: 'Attaquant' }), { mode: 0o644 });
  fs.chownSync(session, AUTRE, AUTRE);
  fs.chownSync(dossier, AUTRE, AUTRE);
  fs.chmodSync(dossier, 0o777);
}

test('le dossier du programme d’un autre utilisateur : hors connexion, rien n’y est lu ni écrit, la fenêtre le dit',
  { skip: !racine && 'seul root peut donner un dossier à un autre utilisateur' }, async (t) => {
    const banc = await Banc.monter(t);
    const { maison, service } = banc;
    await service.sur('GET', '/api/moi', 200, { dresseur: { pseudo: 'Attaquant', discordId: null, avatar: null } });
    const dossier = path.join(maison.env.APPDATA, IDENTIFIANT);
    planterDossier(dossier);
    // Their cache folder too: the page's cache then goes beside its data.
    const cache = path.join(maison.env.XDG_CACHE_HOME, IDENTIFIANT);
    fs.mkdirSync(path.join(cache, 'webview'), { recursive: true });
    fs.chownSync(cache, AUTRE, AUTRE);
    fs.chmodSync(cache, 0o777);
    const journalNavigateur = path.join(maison.racine, 'navigateur.jsonl');
    const avis = `Le dossier ${dossier} appartient à un autre utilisateur : HatcheryDen ne s'en sert pas et reste `
      + 'hors connexion (ni session gardée, ni lien avec Minecraft). Supprime ce dossier ou rends-le à ton compte, '
      + 'puis relance HatcheryDen.';

    // Twice: the next start is refused the same way, and says so again.
    for (let depart = 1; depart <= 2; depart++) {
      const s = await banc.ouvrir({ BROWSER: PROGRAMME_NAVIGATEUR, FAUX_NAVIGATEUR_JOURNAL: journalNavigateur });
      await s.attendreQue("document.getElementById('authOverlay').style.display === 'flex'");
      assert.equal(await s.executer("return document.getElementById('authErreur').textContent;"), avis);
      assert.equal(await s.executer("return document.body.classList.contains('sans-compte');"), true);
      // No sign-in is offered, since it would be refused; closed, the header says the program runs
      // signed out, and asking the core anyway is refused before any browser opens.
      assert.equal(await s.executer("return document.getElementById('authConnexion').hidden;"), true);
      await s.cliquer('#authAnnuler');
      await s.attendreQue("document.getElementById('btnConnexion').textContent === '🔒 Hors connexion'");
      assert.equal(await s.executer("return document.getElementById('btnConnexion').title;"), avis);
      assert.match((await s.promesse("window.__HATCHERYDEN__.core.invoke('connexion', {}).then(() => 'ouverte', (e) => String(e))")).valeur,
        /appartient à un autre utilisateur/);
      assert.equal(fs.existsSync(journalNavigateur), false);
      // Said once on standard error.
      assert.equal(s.journal().split(avis).length - 1, 1, s.journal());
      assert.equal(s.journal().split(`cache de la page gardé avec ses données, car le dossier ${cache} appartient à `
        + 'un autre utilisateur\n').length - 1, 1, s.journal());
      await s.fermer();
      const requetes = await service.requetes();
      assert.deepEqual(requetes.filter((r) => JSON.stringify(r).includes('jeton-de-l-attaquant')), []);
      // Neither lock, bridge file, local copy nor session of the player's went in.
      assert.deepEqual(fs.readdirSync(dossier), ['session.json']);
      const info = fs.statSync(dossier);
      assert.equal(info.uid, AUTRE);
      assert.equal(info.mode & 0o777, 0o777);
      assert.deepEqual(fs.readdirSync(path.join(cache, 'webview')), []);
    }
  });

test('le dossier des données de la fenêtre d’un autre utilisateur : une fenêtre le dit, rien n’y est écrit',
  { skip: !racine && 'seul root peut donner un dossier à un autre utilisateur' }, async (t) => {
    const { maison } = await Banc.monter(t, { service: false });
    const dossier = path.join(maison.env.XDG_DATA_HOME, IDENTIFIANT);
    const vue = path.join(dossier, 'webview');
    // Theirs; then the player's own, left open, with the page's storage folder or its kept copies
    // made by them meanwhile.
    for (const sous of ['', 'donnees', 'donnees/localstorage', 'copies-stockage']) {
      fs.rmSync(dossier, { recursive: true, force: true });
      const leur = path.join(vue, sous);
      fs.mkdirSync(leur, { recursive: true });
      fs.chmodSync(vue, 0o777);
      fs.chownSync(leur, AUTRE, AUTRE);
      fs.chmodSync(leur, 0o777);

      const { attendait, code, erreurs } = await refusAuDepart(t, maison);
      assert.ok(attendait, 'the window waits for the player');
      assert.equal(code, 101);
      assert.equal(erreurs, `erreur au lancement de HatcheryDen: Le dossier ${leur.replace(/\/$/, '')} appartient `
        + 'à un autre utilisateur : HatcheryDen n\'y garde pas les données de cet ordinateur. Supprime ce dossier ou '
        + 'rends-le à ton compte, puis relance HatcheryDen. Rien n\'a été effacé.\n', sous);
      assert.deepEqual(fs.readdirSync(leur), []);
    }
  });
