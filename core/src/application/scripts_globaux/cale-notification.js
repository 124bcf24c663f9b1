// Replaces the page's Notification: notifications and the permission go through the core.
(function () {
  'use strict';
  const hd = window.__HATCHERYDEN__;
  if (!hd) return;
  let permission = 'default';

  class Notification {
    constructor(titre, options) {
      const corps = Object.assign({}, typeof options === 'object' && options !== null ? options : {}, { title: titre });
      hd.core.invoke('plugin:notification|notify', { options: corps }).catch((erreur) => console.error(erreur));
    }
    static get permission() {
      return permission;
    }
    static requestPermission() {
      return hd.core.invoke('plugin:notification|request_permission').then((reponse) => {
        permission = reponse === 'prompt' || reponse === 'prompt-with-rationale' ? 'default' : reponse;
        return reponse;
      });
    }
  }

  Object.defineProperty(window, 'Notification', { value: Notification, writable: false, configurable: true });
  // The core is not asked for the current state: the first notification asks for permission.
  permission = 'denied';
})();
