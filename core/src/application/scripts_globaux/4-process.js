// The process service: the page may restart the program, not end it.
(function () {
  'use strict';
  const hd = window.__HATCHERYDEN__;
  if (!hd) return;
  hd.process = {
    relaunch: () => hd.core.invoke('plugin:process|restart'),
    exit: (code) => hd.core.invoke('plugin:process|exit', { code: code === undefined ? 0 : code }),
  };
})();
