'use strict';
// The share image through the real window, offline: a PNG of 1200 × 630 in the user's downloads folder.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { Banc, jusqua } = require('./webdriver');

test("l'image de partage arrive en PNG de 1200 × 630 dans les téléchargements", async (t) => {
  const banc = await Banc.monter(t, { service: false });
  const { maison } = banc;
  const telechargements = path.join(maison.racine, 'Téléchargements');
  fs.writeFileSync(path.join(maison.env.XDG_CONFIG_HOME, 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Téléchargements"\n');
  const s = await banc.ouvrir({ HATCHERYDEN_API: 'http://127.0.0.1:9' });
  await s.attendreQue("/réserve locale$/.test(document.getElementById('readout-left').textContent)");
  await s.executer("playerName = 'Zoé'; showPage('profil'); document.getElementById('carteBtn').click(); return null;");
  await s.attendreQue("document.getElementById('carteEtat').textContent === 'Image enregistrée — 1200 × 630.'");

  const noms = await jusqua('l’image téléchargée', () => {
    const pngs = fs.existsSync(telechargements) ? fs.readdirSync(telechargements).filter((n) => n.endsWith('.png')) : [];
    return pngs.length > 0 && pngs;
  });
  assert.equal(noms.length, 1);
  assert.match(noms[0], /^hatcheryden-zo-\d{4}-\d{2}-\d{2}\.png$/);
  // The PNG signature, then the header chunk with the width and height.
  const png = fs.readFileSync(path.join(telechargements, noms[0]));
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  assert.equal(png.toString('latin1', 12, 16), 'IHDR');
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [1200, 630]);
});
