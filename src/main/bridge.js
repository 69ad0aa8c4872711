// Injected by the desktop host into every document of the main frame before the page's own
// scripts: marks the page as running on the desktop, offers the window controls, printing on a
// given paper and the opening at login, and reports single-page route changes. Everything reaches
// the host through window.ipc.postMessage; the host's answers come back as "vesk-host-message"
// events on the window.
(function () {
  if (window.__veskBridgeReady) return;
  window.__veskBridgeReady = true;

  window.isVeskDesktop = true;
  window.veskNativeTitlebar = true;
  window.veskDefaultCloudUrl = '/api';

  // Whether the message went out.
  function post(action, payload) {
    try {
      if (window.ipc && typeof window.ipc.postMessage === 'function') {
        window.ipc.postMessage(JSON.stringify({ action: action, payload: payload || null }));
        return true;
      }
    } catch {
      // Outside the desktop host, or the host is gone: the page must not notice.
    }
    return false;
  }

  // Requests the host answers: each carries its own id, and the answer {"id", "payload"} settles
  // the promise of that id with the payload.
  var waiting = new Map();
  var lastId = 0;
  function ask(action, payload) {
    return new Promise(function (resolve, reject) {
      lastId += 1;
      payload.id = lastId;
      waiting.set(lastId, resolve);
      if (!post(action, payload)) {
        waiting.delete(payload.id);
        reject(new Error('The desktop host cannot be reached.'));
      }
    });
  }
  window.addEventListener('vesk-host-message', function (event) {
    var message;
    try {
      message = JSON.parse(event.detail);
    } catch {
      return;
    }
    var resolve = message && waiting.get(message.id);
    if (!resolve) return;
    waiting.delete(message.id);
    resolve(message.payload);
  });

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
    // Whether Vesk opens when someone signs in to this computer; with true or false, switches it
    // first. Resolves with {enabled, error}, error only when the switch failed.
    autostart: function (enabled) {
      return ask('autostart', typeof enabled === 'boolean' ? { enabled: enabled } : {});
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
