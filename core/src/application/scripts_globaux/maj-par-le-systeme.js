// Injected only into a copy that the system's package manager updates: the page then says a new
// version is there, and never offers to download or install it.
(function () {
  'use strict';
  const hd = window.__HATCHERYDEN__;
  if (hd && hd.updater) Object.defineProperty(hd.updater, 'parLeSysteme', { value: true, writable: false });
})();
