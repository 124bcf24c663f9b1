// Desktop notifications, on top of the page's Notification (replaced by the notification shim).
(function () {
  'use strict';
  const hd = window.__HATCHERYDEN__;
  if (!hd) return;
  hd.notification = {
    isPermissionGranted() {
      const etat = window.Notification.permission;
      if (etat !== 'default') return Promise.resolve(etat === 'granted');
      return hd.core.invoke('plugin:notification|is_permission_granted');
    },
    requestPermission: () => window.Notification.requestPermission(),
    sendNotification(options) {
      if (typeof options === 'string') new window.Notification(options);
      else new window.Notification(options.title, options);
    },
  };
})();
