'use strict';
// The Strategy page in the real window: pick an attacker and a defender by
// typing their names, give the attacker a move in the battle-set dialog, and
// read the damage card; the four sub-tabs each show their tool.
const test = require('node:test');
const assert = require('node:assert/strict');
const { ouvrirSurLaReserve, capturer } = require('./webdriver');

const TOUCHES = { bas: '\uE015', entree: '\uE007' };

test('le calcul de dégâts : deux Pokémon, une attaque, la carte', async (t) => {
  const s = await ouvrirSurLaReserve(t);
  await s.executer("if (document.getElementById('authOverlay').style.display === 'flex')"
    + " document.getElementById('authAnnuler').click(); showPage('strategie'); return null;");
  await s.attendreQue("document.getElementById('page-strategie').classList.contains('active')");
  // The page is shown at once and drawn once the sheet records are in, later on a busy machine.
  await s.attendreQue("document.querySelectorAll('#tableTypes tbody tr').length > 0");
  assert.equal(await s.executer("return document.querySelectorAll('#tableTypes tbody tr').length;"), 18);
  await capturer(s, 'strategie-types-sombre');

  for (const outil of ['equipe', 'ev', 'degats']) {
    await s.executer(`document.querySelector('.strat-onglet[data-outil="${outil}"]').click(); return null;`);
    assert.equal(await s.executer(`return document.getElementById('strat-${outil}').classList.contains('active');`), true);
  }
  assert.equal(await s.executer("return document.querySelectorAll('#equipeSlots .equipe-slot').length;"), 6);

  // Types a name, goes down into the suggestions and takes the first one.
  const choisir = async (champ, nom) => {
    await s.envoyerTouches(await s.element(champ), nom);
    await s.attendreQue(`document.querySelector('${champ}').parentElement.querySelector('.strat-suggestions button')`);
    await s.envoyerTouches(await s.element(champ), TOUCHES.bas);
    await s.envoyerTouches(await s.commande('GET', '/element/active').then((e) => Object.values(e)[0]), TOUCHES.entree);
    await s.attendreQue("document.getElementById('jeuOverlay').style.display === 'flex'");
  };
  await choisir('#dgtAtkNom', 'Malosse');
  assert.equal(await s.executer("return document.getElementById('jeuRole').textContent;"), 'Attaquant');
  await s.attendreQue("[...document.getElementById('jeuCapacite1').options].some((o) => o.value === '399')");
  await s.executer("const m = document.getElementById('jeuCapacite1'); m.value = '399';"
    + " m.dispatchEvent(new Event('change')); return null;");
  await capturer(s, 'strategie-fenetre-sombre');
  await s.executer("document.getElementById('jeuValider').click(); return null;");
  await choisir('#dgtDefNom', 'Spoink');
  await s.executer("document.getElementById('jeuValider').click(); return null;");

  await s.attendreQue("document.querySelector('#dgtResultat .dgt-carte')");
  const carte = await s.executer("const c = document.querySelector('#dgtResultat .dgt-carte');"
    + " return ['.dgt-titre', '.dgt-chiffre', '.dgt-ko'].map((k) => c.querySelector(k).textContent);");
  assert.deepEqual(carte, ['Malosse → Spoink', '92 – 110 PV sur 135', 'K.O. en 2 coups']);
  const largeur = await s.executer("return document.querySelector('#dgtResultat .dgt-barre .min').getBoundingClientRect().width;");
  assert.ok(largeur > 0, 'the bar is laid out');
  await s.executer("document.querySelector('#dgtResultat .dgt-carte').scrollIntoView({ block: 'end' }); return null;");
  await capturer(s, 'strategie-degats-sombre');
  await s.executer("applyTheme(false); return null;");
  await capturer(s, 'strategie-degats-clair');
  await s.executer("document.querySelector('.strat-onglet[data-outil=\"types\"]').click();"
    + " document.getElementById('tableTypes').scrollIntoView(); return null;");
  await capturer(s, 'strategie-types-clair');
  await s.executer("document.querySelector('.strat-onglet[data-outil=\"equipe\"]').click(); return null;");
  await choisir('#equipeSlots .equipe-champ', 'Pikachu');
  await s.executer("document.getElementById('jeuAnnuler').click(); return null;");
  await s.attendreQue("document.querySelector('#equipeAnalyse .equipe-ligne')");
  assert.equal(await s.executer("return document.querySelector('#equipeSlots .equipe-slot').classList.contains('rempli');"), true);
  await capturer(s, 'strategie-equipe-clair');
});
