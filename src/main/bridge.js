// Injected by the desktop host into every document of the main frame before the page's own
// scripts: marks the page as running on the desktop, offers the window controls and printing
// on a given paper, and reports single-page route changes. Everything reaches the host through
// window.ipc.postMessage.
(function () {
  if (window.__veskBridgeReady) return;
  window.__veskBridgeReady = true;

  window.isVeskDesktop = true;
  window.veskNativeTitlebar = true;
  window.veskDefaultCloudUrl = '/api';

  function post(action, payload) {
    try {
      if (window.ipc && typeof window.ipc.postMessage === 'function') {
        window.ipc.postMessage(JSON.stringify({ action: action, payload: payload || null }));
      }
    } catch {
      // Outside the desktop host, or the host is gone: the page must not notice.
    }
  }

  window.veskDesktop = {
    minimize: function () {
      post('minimize');
    },
    toggleMaximize: function () {
      post('toggleMaximize');
    },
    close: function () {
      post('close');
    },
    drag: function () {
      post('drag');
    },
    notifyThemeChange: function (theme) {
      post('notifyThemeChange', theme);
    },
    // request: {format, width_mm, height_mm, margins_mm, dialog}; the host prints the page on
    // that paper, through the print dialog when asked or when no printer is known yet.
    print: function (request) {
      post('print', request);
    },
  };

  function currentPath() {
    return (window.location && window.location.pathname) || '';
  }

  // Only the pathname is reported, and only when it changes; full page loads are reported
  // by the host's own page-load events.
  var lastPath = currentPath();
  function emitRoute() {
    var path = currentPath();
    if (path !== lastPath) {
      lastPath = path;
      post('routeChanged', path);
    }
  }

  ['pushState', 'replaceState'].forEach(function (name) {
    var original = history[name];
    history[name] = function () {
      var result = original.apply(this, arguments);
      emitRoute();
      return result;
    };
  });
  window.addEventListener('popstate', emitRoute);
})();
