/*
 * Holds the overlay page as one literal, markup, style and script together, and hands it out as a
 * view. Once loaded, the page fetches `/etat.json` every second with caching off and passes the
 * parsed object to `peindre`, which fills the card, or hides it when the state is missing or not
 * `actif`. A failed fetch or unreadable JSON hides the card as well, and the next successful poll
 * brings it back. `dernierSprite`, `chaine` and `rang` carry the image's progress between polls:
 * `peindre` restarts the chain, and the image's error handler moves along it.
 */
#include "overlay/page_overlay.hpp"

namespace hd {
namespace {

// Served unchanged. Every text from the state goes in as text, never as markup. The image is set
// only when its addresses change: setting it every second would make it flicker on the broadcast.
// It follows `sprites`, the window's chain of addresses (`sprite` alone when absent), shows only
// once loaded and is hidden after the last address fails: viewers never see a broken image.
// tests/page/overlay.test.js reads the document between the markers below.
constexpr std::string_view kPage = R"page(<!doctype html>
<html lang="fr">
<head>
<meta charset="utf-8">
<title>CurioLedger — overlay de chasse</title>
<style>
*{box-sizing:border-box;margin:0;padding:0}
html,body{background:transparent;font-family:"Segoe UI",system-ui,sans-serif}
#carte{display:none;align-items:center;gap:16px;padding:14px 20px 14px 14px;background:rgba(14,15,20,.82);border:1px solid rgba(242,169,0,.55);border-radius:16px;box-shadow:0 12px 34px -14px rgba(0,0,0,.8);width:fit-content;max-width:100%}
#carte.on{display:flex}
#sprite{width:78px;height:78px;flex-shrink:0;display:flex;align-items:center;justify-content:center;background:rgba(255,255,255,.06);border-radius:12px}
#sprite img{max-width:100%;max-height:100%;object-fit:contain;visibility:hidden}
#sprite img.chargee{visibility:visible}
#texte{min-width:0;flex-shrink:1;overflow:hidden}
#nom{font-size:19px;font-weight:700;color:#fff;letter-spacing:-.01em;line-height:1.2}
#meta,#chance{font-size:11px;font-family:ui-monospace,Consolas,monospace;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
#meta{color:#a0a4b4;margin-top:3px}
#barre{height:5px;border-radius:4px;background:rgba(255,255,255,.14);margin-top:8px;overflow:hidden}
#rempli{height:100%;width:0;background:linear-gradient(to right,#f2a900,#f6d98a)}
#chance{color:#c9ced8;margin-top:5px}
#compteur{font-size:44px;font-weight:600;color:#f2a900;line-height:1;flex-shrink:0;font-variant-numeric:tabular-nums;font-family:ui-monospace,Consolas,monospace}
</style>
</head>
<body>
<div id="carte"><div id="sprite"><img id="img" alt=""></div><div id="texte"><div id="nom">—</div><div id="meta"></div><div id="barre"><div id="rempli"></div></div><div id="chance"></div></div><div id="compteur">0</div></div>
<script>
(function () {
  var carte = document.getElementById('carte');
  var img = document.getElementById('img');
  var nom = document.getElementById('nom');
  var meta = document.getElementById('meta');
  var rempli = document.getElementById('rempli');
  var chance = document.getElementById('chance');
  var compteur = document.getElementById('compteur');
  var dernierSprite = '';
  var chaine = [];
  var rang = 0;

  function cacher() { carte.classList.remove('on'); }

  // As the hunt's card says it: never 100 %, never 0 % once a chance exists.
  function pourcent(p) {
    if (!(p > 0)) return '0';
    for (var d = 0; d <= 2; d++) {
      var t = (p * 100).toFixed(d);
      if (Number(t) === 0) return '< 1';
      if (Number(t) < 100) return t.replace('.', ',');
    }
    return '> 99,99';
  }

  img.onload = function () { img.classList.add('chargee'); };
  img.onerror = function () {
    img.classList.remove('chargee');
    rang += 1;
    if (rang < chaine.length) img.src = chaine[rang];
    else img.removeAttribute('src');
  };

  function adressesDe(e) {
    var liste = Array.isArray(e.sprites) ? e.sprites : [e.sprite];
    var adresses = [];
    for (var i = 0; i < liste.length; i++) if (liste[i]) adresses.push(String(liste[i]));
    return adresses;
  }

  function peindre(e) {
    if (!e || !e.actif) { cacher(); return; }
    carte.classList.add('on');
    nom.textContent = e.nom ? String(e.nom) : '—';
    meta.textContent = e.meta == null ? '' : String(e.meta);
    compteur.textContent = e.compteur == null ? '0' : String(e.compteur);
    var p = Math.min(1, Math.max(0, Number(e.chance) || 0));
    rempli.style.width = (p * 100) + '%';
    chance.textContent = e.chance == null ? '' : pourcent(p) + " % des dresseurs l'auraient déjà trouvé";
    var adresses = adressesDe(e);
    var sprite = adresses.join(' ');
    if (!sprite) {
      dernierSprite = '';
      chaine = [];
      img.classList.remove('chargee');
      img.removeAttribute('src');
    } else if (sprite !== dernierSprite) {
      dernierSprite = sprite;
      chaine = adresses;
      rang = 0;
      img.classList.remove('chargee');
      img.src = chaine[0];
    }
  }

  function lire() {
    fetch('/etat.json', { cache: 'no-store' })
      .then(function (r) { return r.json(); })
      .then(peindre)
      .catch(cacher);
  }

  lire();
  setInterval(lire, 1000);
})();
</script>
</body>
</html>
)page";

}  // namespace

// The view points into a literal that lives as long as the program, so callers may keep it. In the
// script, `pourcent` adds decimals until rounding stays under 100: 0.996 gives "100", then "99,6";
// 0.99999 still rounds to 100 at two decimals and becomes "> 99,99"; 0.004 rounds to 0 and becomes
// "< 1". The addresses joined by spaces identify a chain, so one whose last address failed is not
// tried again until the list changes or has been empty in between. Renaming `/etat.json` or a
// state key means changing the script too.
std::string_view page_overlay() { return kPage; }

}  // namespace hd
