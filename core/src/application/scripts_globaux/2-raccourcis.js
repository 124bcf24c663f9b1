// Global shortcuts belong to the core alone: every call is refused by the permission tables.
(function () {
  'use strict';
  const hd = window.__HATCHERYDEN__;
  if (!hd) return;
  const envoyer = (commande, args) => hd.core.invoke('plugin:global-shortcut|' + commande, args);
  const liste = (r) => (Array.isArray(r) ? r : [r]);
  hd.globalShortcut = {
    register: (raccourcis) => envoyer('register', { shortcuts: liste(raccourcis) }),
    registerAll: (raccourcis) => envoyer('register_all', { shortcuts: liste(raccourcis) }),
    unregister: (raccourcis) => envoyer('unregister', { shortcuts: liste(raccourcis) }),
    unregisterAll: () => envoyer('unregister_all', {}),
    isRegistered: (raccourci) => envoyer('is_registered', { shortcut: raccourci }),
  };
})();
