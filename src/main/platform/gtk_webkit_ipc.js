// Defines window.ipc for pages in the WebKitGTK web view: one frozen, non-writable,
// non-configurable object whose postMessage hands the text to the host's relay in an
// isolated script world (gtk_webkit_ipc_relay.js) through an event on this document. The
// host's message handler exists only in that world, so no page script and no frame of
// another origin can reach the host except through the top document's window.ipc.
(function () {
  if (Object.prototype.hasOwnProperty.call(window, 'ipc')) return;
  // Captured now, so later changes by page scripts cannot redirect the channel.
  var target = document;
  var dispatch = EventTarget.prototype.dispatchEvent;
  var MessageEvent = CustomEvent;
  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({
      postMessage: function (text) {
        dispatch.call(target, new MessageEvent('vesk-host-ipc', { detail: text }));
      },
    }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
