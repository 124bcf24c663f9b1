'use strict';
// The start command installs and builds what running the program needs, and no test tool: a
// newcomer's first build is the program's, not the test suite's.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const RACINE = path.resolve(__dirname, '../..');
const CMAKE = process.env.CMAKE || 'cmake';
const liste = (...options) => execFileSync(path.join(RACINE, 'tools', 'setup.sh'), ['--liste', ...options],
  { encoding: 'utf8' }).split('\n').filter(Boolean);

// What only the tests, the benches and the generators use.
const OUTILS_DE_TEST = ['gdb', 'clang', 'lintian', 'xvfb', 'webkit2gtk-driver', 'libgtest-dev', 'libgmock-dev',
  'junit5', 'libcpp-httplib-dev', 'sqlite3', 'xdotool', 'pngquant', 'libxtst-dev', 'npm'];

test('the start command sets up the program alone, and the test command everything', () => {
  const demarrage = fs.readFileSync(path.join(RACINE, 'tools', 'start.sh'), 'utf8');
  assert.match(demarrage, /HD_TESTS=OFF tools\/build\.sh/);
  const programme = liste('--programme');
  const tout = liste();
  for (const p of OUTILS_DE_TEST) assert.ok(!programme.includes(p), `${p} installé pour lancer le programme`);
  for (const p of ['libwebkit2gtk-4.1-dev', 'openjdk-17-jdk-headless', 'libgoogle-gson-java', 'fonts-noto-color-emoji'])
    assert.ok(programme.includes(p), `${p} manque pour construire ou lancer le programme`);
  for (const p of programme) assert.ok(tout.includes(p), `${p} manque à la commande des tests`);
  for (const p of OUTILS_DE_TEST.filter((p) => p !== 'npm')) assert.ok(tout.includes(p), `${p} manque à la commande des tests`);
});

test('a build without tests builds the program, its page and the mod jar, and nothing of the tests', () => {
  const dossier = fs.mkdtempSync(path.join(os.tmpdir(), 'hd-programme-'));
  try {
    execFileSync(CMAKE, ['-S', RACINE, '-B', dossier, '-G', 'Ninja', '-DHD_TESTS=OFF'], { stdio: 'pipe' });
    // What `all` builds: the outputs of every default target's build statements.
    const cibles = execFileSync('ninja', ['-C', dossier, '-t', 'targets', 'all'], { encoding: 'utf8' })
      .split('\n').map((l) => l.split(':')[0].trim()).filter(Boolean);
    const nom = (c) => path.basename(c);
    for (const attendu of ['hatcheryden', 'hatcheryden-fenetre', 'hatcherydenbridge-1.0.0.jar'])
      assert.ok(cibles.some((c) => nom(c).startsWith(attendu)), `${attendu} n'est pas construit`);
    for (const c of cibles) {
      assert.ok(!/(_tests|faux-service|faux-navigateur|faux-notifications|mod_pont_essai|test-classes|banc_)/.test(c),
        `${c} est construit pour lancer le programme`);
    }
  } finally {
    fs.rmSync(dossier, { recursive: true, force: true });
  }
});
