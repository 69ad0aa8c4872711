// Runs in the host's isolated script world of the top document only: passes the texts that
// the page's window.ipc dispatches on this document to the host's "ipc" message handler.
(function () {
  var handler = window.webkit.messageHandlers.ipc;
  document.addEventListener(
    'vesk-host-ipc',
    function (event) {
      if (typeof event.detail === 'string') handler.postMessage(event.detail);
    },
    true,
  );
})();
