// Drawn icons in two inks: the outline follows the text colour, the tint
// (class teinte for strokes, aplat for surfaces) comes from the style sheet,
// one rule per icon. Emoji would take the system font's colours instead.
// Offre : iconeHtml, boutonIcone, iconeTraits, ICONES
// Utilise : nothing of the other scripts

const ICONES = (() => {
  // Surfaces carry their fill as an attribute too, so that an icon stays
  // legible before the style sheet has given it a tint.
  const aplat = (forme) => forme.replace(/^<(\w+)/, '<$1 class="aplat" fill="currentColor" stroke="none"');
  const teinte = (forme) => forme.replace(/^<(\w+)/, '<$1 class="teinte"');
  return {
    balle:
      aplat('<path fill-rule="evenodd" d="M3.5 12a8.5 8.5 0 0 1 17 0z M8.8 12a3.2 3.2 0 0 1 6.4 0z"/>') +
      '<circle cx="12" cy="12" r="8.5"/><circle cx="12" cy="12" r="3.2"/>',
    appareil:
      '<path d="M4 8.5h3l1.5-2.5h7l1.5 2.5h3a1 1 0 0 1 1 1v8a1 1 0 0 1-1 1h-16a1 1 0 0 1-1-1v-8a1 1 0 0 1 1-1z"/>' +
      teinte('<circle cx="12" cy="13.5" r="3.5"/>'),
    image:
      '<rect x="3" y="5" width="18" height="14" rx="2"/>' +
      aplat('<circle cx="8.5" cy="10" r="1.6"/>') +
      aplat('<path d="M4 18l5.5-5.5 3.5 3.5 2.5-2.5 4.5 4.5z"/>'),
    televerser: '<path d="M4 15v5h16v-5"/>' + teinte('<path d="M12 16V4M8 8l4-4 4 4"/>'),
    loupe: '<path d="M15.2 15.2L21 21"/>' + teinte('<circle cx="10.5" cy="10.5" r="6.5"/>'),
    bulle: aplat('<path d="M4 5h14a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H9l-4.5 3.5V17H4a2 2 0 0 1-2-2V7a2 2 0 0 1 2-2z"/>'),
    cloche:
      '<path d="M10 19a2 2 0 0 0 4 0"/>' +
      aplat('<path d="M6 11a6 6 0 0 1 12 0v5l1.5 2.5h-15L6 16z"/>'),
    echange: teinte('<path d="M4 8.5h13M13.5 5L17 8.5 13.5 12M20 15.5H7M10.5 12L7 15.5 10.5 19"/>'),
    cadeau:
      '<rect x="3" y="10" width="18" height="10" rx="1.5"/><rect x="2" y="7" width="20" height="3" rx="1"/>' +
      teinte('<path d="M12 7C10.5 3.5 6.5 3.5 7.5 6c.4 1 2.5 1 4.5 1M12 7c1.5-3.5 5.5-3.5 4.5-1-.4 1-2.5 1-4.5 1"/>') +
      aplat('<rect x="11" y="7" width="2" height="13"/>'),
    oeil: '<path d="M2.5 12Q12-1 21.5 12Q12 25 2.5 12z"/>' + aplat('<circle cx="12" cy="12" r="2.8"/>'),
    cadenas:
      '<rect x="4.5" y="10.5" width="15" height="10" rx="2"/>' +
      teinte('<path d="M8 10.5V7.5a4 4 0 0 1 8 0v3"/>'),
    corbeille:
      '<path d="M6.5 6.5L7.5 20h9l1-13.5M10 10v6.5M14 10v6.5"/>' +
      teinte('<path d="M4 6.5h16M9.5 6.5V4h5v2.5"/>'),
    croix: teinte('<path d="M6 6l12 12M18 6L6 18"/>'),
    coche: teinte('<path d="M4.5 12.5l5 5 10-11"/>'),
    etincelle: aplat(
      '<path d="M12 3.5Q13 10 19.5 11Q13 12 12 18.5Q11 12 4.5 11Q11 10 12 3.5zM18.5 16.5Q19 19 21.5 19.5Q19 20 18.5 22.5Q18 20 15.5 19.5Q18 19 18.5 16.5z"/>',
    ),
    sablier:
      '<path d="M7 3.5h10M7 20.5h10M8 3.5c0 4.5 4 5.5 4 8.5s-4 4-4 8.5M16 3.5c0 4.5-4 5.5-4 8.5s4 4 4 8.5"/>' +
      aplat('<path d="M9 20.5Q12 15.5 15 20.5z"/>'),
    boite:
      '<path d="M3 7.5L12 3l9 4.5v9L12 21l-9-4.5zM3 7.5L12 12l9-4.5M12 12v9"/>' +
      aplat('<path d="M3 7.5L12 3l9 4.5L12 12z"/>'),
    crayon:
      '<path d="M4 20l1-4.5L15.5 5a2.47 2.47 0 0 1 3.5 3.5L8.5 19zM5 15.5l3.5 3.5"/>' +
      teinte('<path d="M15 6l3.5 3.5"/>'),
    poignee: '<circle cx="15" cy="12" r="5.2"/>' + teinte('<circle cx="9" cy="12" r="5.2"/>'),
    epingle:
      '<path d="M12 21C9 17 5 14 5 10a7 7 0 0 1 14 0c0 4-4 7-7 11z"/>' +
      aplat('<circle cx="12" cy="10" r="2.6"/>'),
    manette:
      '<rect x="2.5" y="7.5" width="19" height="10" rx="4.5"/><path d="M5 12.5h4M7 10.5v4"/>' +
      aplat('<path d="M14.7 11.5a1.3 1.3 0 1 0 2.6 0a1.3 1.3 0 1 0-2.6 0zM17.2 14a1.3 1.3 0 1 0 2.6 0a1.3 1.3 0 1 0-2.6 0z"/>'),
    banque:
      '<path d="M5.5 12v5.5M10 12v5.5M14 12v5.5M18.5 12v5.5M3 20h18"/>' +
      aplat('<path d="M3 9.5L12 4l9 5.5v1.2H3z"/>'),
    maison:
      aplat('<rect x="9.6" y="14.5" width="4.8" height="6"/>') +
      '<path d="M4 11l8-7 8 7M5.5 9.7V19a1.5 1.5 0 0 0 1.5 1.5h10a1.5 1.5 0 0 0 1.5-1.5V9.7"/>',
    fiche:
      '<rect x="8.5" y="4" width="11" height="15" rx="2"/><path d="M5.5 7v12.5a2 2 0 0 0 2 2h9"/>' +
      aplat('<path d="M11 8h6v1.6h-6zM11 11.4h6V13h-6z"/>'),
    disque: aplat('<circle cx="12" cy="12" r="6.5"/>'),
  };
})();

(() => {
  'use strict';

  function iconeHtml(nom, taille) {
    if (!Object.prototype.hasOwnProperty.call(ICONES, nom)) return '';
    const cote = Number.isFinite(Number(taille)) && taille !== undefined && taille !== null ? Number(taille) : 18;
    return (
      `<svg class="ic ic-${nom}" viewBox="0 0 24 24" width="${cote}" height="${cote}" fill="none" ` +
      'stroke="currentColor" stroke-width="1.7" stroke-linecap="round" stroke-linejoin="round" ' +
      `aria-hidden="true" focusable="false">${ICONES[nom]}</svg>`
    );
  }

  // The label is read before the content is replaced, so the call can be
  // repeated whenever a label changes.
  function boutonIcone(el, nom, texte) {
    if (!el) return el;
    const libelle = texte === undefined || texte === null ? el.textContent.trim() : String(texte);
    el.classList.add('avec-ic');
    el.innerHTML = iconeHtml(nom);
    if (libelle !== '') {
      const span = document.createElement('span');
      span.textContent = libelle;
      el.appendChild(span);
    }
    return el;
  }

  // A small 16-unit icon built as elements, for the ones whose shape follows a
  // value (the cry's volume, an achievement won): each trait { d, plein,
  // contour } fills with the text colour, strokes with it, or both.
  function iconeTraits(traits) {
    const NS = 'http://www.w3.org/2000/svg';
    const svg = document.createElementNS(NS, 'svg');
    svg.setAttribute('viewBox', '0 0 16 16');
    svg.setAttribute('width', '15');
    svg.setAttribute('height', '15');
    svg.setAttribute('aria-hidden', 'true');
    svg.setAttribute('focusable', 'false');
    for (const { d, plein, contour } of traits) {
      const p = document.createElementNS(NS, 'path');
      p.setAttribute('d', d);
      p.setAttribute('fill', plein ? 'currentColor' : 'none');
      if (contour) {
        p.setAttribute('stroke', 'currentColor');
        p.setAttribute('stroke-width', '1.3');
        p.setAttribute('stroke-linejoin', 'round');
        p.setAttribute('stroke-linecap', 'round');
      }
      svg.appendChild(p);
    }
    return svg;
  }

  Object.assign(window, { iconeHtml, boutonIcone, iconeTraits });
})();
