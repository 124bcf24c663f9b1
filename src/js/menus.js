// Styled menus over every select of the page: the system draws a native
// list itself, so neither its shape nor its highlight can be styled. The
// select stays in place, invisible, and keeps the value that all code reads.
// Offre : syncSelects, enhanceSelect, enhancedSelects
// Utilise : occuper (noyau)

const enhancedSelects = [];

(() => {
  'use strict';

  function fermerMenus(sauf) {
    for (const menu of enhancedSelects) if (menu !== sauf) menu.close();
  }

  // The select's own name: its aria-label, else the text of its label
  // without the options'.
  function nomDu(select) {
    const nom = select.getAttribute('aria-label');
    if (nom) return nom.trim();
    const etiquette = select.labels && select.labels[0];
    if (!etiquette) return '';
    let texte = '';
    for (const noeud of etiquette.childNodes) if (!noeud.contains(select)) texte += noeud.textContent;
    return texte.replace(/\s+/g, ' ').trim();
  }

  function enhanceSelect(select) {
    if (select.classList.contains('select-native') || !select.parentNode) return;
    const wrap = document.createElement('div');
    wrap.className = 'select-wrap';
    select.parentNode.insertBefore(wrap, select);
    select.classList.add('select-native');
    // The styled menu is the one control: the hidden select takes neither Tab nor keys.
    select.tabIndex = -1;
    select.inert = true;
    select.setAttribute('aria-hidden', 'true');
    // Code that focuses the select reaches the one control that can hold the focus.
    select.focus = (options) => bouton.focus(options);

    const bouton = document.createElement('button');
    bouton.type = 'button';
    bouton.className = 'select-btn';
    bouton.setAttribute('aria-haspopup', 'listbox');
    bouton.setAttribute('aria-expanded', 'false');
    const libelle = document.createElement('span');
    libelle.className = 'select-label';
    const fleche = document.createElement('span');
    fleche.className = 'select-arrow';
    bouton.append(libelle, fleche);

    const liste = document.createElement('div');
    liste.className = 'select-list';
    liste.setAttribute('role', 'listbox');
    wrap.append(select, bouton, liste);
    const nom = nomDu(select);
    if (nom) liste.setAttribute('aria-label', nom);

    const estOuvert = () => wrap.classList.contains('open');

    function sync() {
      const choisie = select.selectedIndex >= 0 ? select.options[select.selectedIndex] : null;
      libelle.textContent = choisie ? choisie.text : '';
      // The name holds what the button shows, after the menu's own name when the text lacks it.
      const texte = libelle.textContent.trim();
      const complet = !nom || texte.toLowerCase().startsWith(nom.toLowerCase()) ? texte : texte ? `${nom} : ${texte}` : nom;
      if (complet) bouton.setAttribute('aria-label', complet);
      else bouton.removeAttribute('aria-label');
      bouton.disabled = select.disabled;
      // A select at work keeps its button focusable, deaf until the work ends.
      if (typeof occuper === 'function') occuper(bouton, select.classList.contains('occupe'));
      bouton.classList.toggle('filtering', select.classList.contains('filtering'));
    }

    // Every click closes every menu: a closed one is left untouched.
    function close() {
      if (!wrap.classList.contains('open')) return;
      wrap.classList.remove('open');
      bouton.setAttribute('aria-expanded', 'false');
      // A focused item that hides would drop the focus to the body.
      if (liste.contains(document.activeElement)) bouton.focus();
    }

    function choisir(valeur) {
      if (valeur === select.value) return;
      select.value = valeur;
      select.dispatchEvent(new Event('change', { bubbles: true }));
      sync();
    }

    // Options are read again at each opening: some menus change theirs while
    // the page runs (types filled in later, a sort hidden outside a game).
    function open() {
      fermerMenus(menu);
      wrap.classList.add('open');
      bouton.setAttribute('aria-expanded', 'true');
      liste.replaceChildren();
      let courant = null;
      for (const option of select.options) {
        if (option.hidden || option.disabled) continue;
        const choisie = option.value === select.value;
        const item = document.createElement('button');
        item.type = 'button';
        item.className = choisie ? 'select-item selected' : 'select-item';
        item.setAttribute('role', 'option');
        item.setAttribute('aria-selected', choisie ? 'true' : 'false');
        item.textContent = option.text;
        item.addEventListener('click', () => {
          close();
          choisir(option.value);
        });
        liste.append(item);
        if (choisie) courant = item;
      }
      if (courant) courant.focus();
    }

    bouton.addEventListener('click', () => {
      if (estOuvert()) close();
      else open();
    });
    bouton.addEventListener('keydown', (e) => {
      if (e.key !== 'ArrowDown' && e.key !== 'Enter' && e.key !== ' ') return;
      e.preventDefault();
      open();
    });
    liste.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') {
        e.preventDefault();
        e.stopPropagation();
        close();
        bouton.focus();
        return;
      }
      if (e.key !== 'ArrowDown' && e.key !== 'ArrowUp') return;
      e.preventDefault();
      const items = [...liste.querySelectorAll('.select-item')];
      if (items.length === 0) return;
      const rang = items.indexOf(document.activeElement);
      let cible;
      if (e.key === 'ArrowDown') cible = rang === -1 || rang === items.length - 1 ? 0 : rang + 1;
      else cible = rang <= 0 ? items.length - 1 : rang - 1;
      items[cible].focus();
    });
    select.addEventListener('change', sync);

    const menu = { wrap, sync, close };
    enhancedSelects.push(menu);
    sync();
  }

  function habillerDans(racine) {
    if (racine.tagName === 'SELECT') enhanceSelect(racine);
    else for (const select of racine.querySelectorAll('select')) enhanceSelect(select);
  }

  // Redraws every menu after code changed a value, a text or a class without
  // an event.
  function syncSelects() {
    for (const menu of enhancedSelects) menu.sync();
  }

  function demarrer() {
    // Captured, so that it fires even when another handler stops the click.
    document.addEventListener(
      'click',
      (e) => {
        if (!(e.target instanceof Element) || !e.target.closest('.select-wrap')) fermerMenus(null);
      },
      true,
    );
    habillerDans(document.body);
    new MutationObserver((changements) => {
      for (const changement of changements) {
        for (const noeud of changement.addedNodes) if (noeud.nodeType === Node.ELEMENT_NODE) habillerDans(noeud);
      }
    }).observe(document.body, { childList: true, subtree: true });
  }

  Object.assign(window, { syncSelects, enhanceSelect });
  demarrer();
})();
