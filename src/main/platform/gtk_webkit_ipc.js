// Defines window.ipc for pages in the WebKitGTK web view: one frozen, non-writable,
// non-configurable object whose postMessage hands the text to the host's "ipc" message
// handler. The handler is captured now, so a page that later replaces window.webkit cannot
// redirect the channel, and no page script can replace window.ipc itself.
(function () {
  var handlers = window.webkit && window.webkit.messageHandlers;
  var handler = handlers && handlers.ipc;
  if (!handler || Object.prototype.hasOwnProperty.call(window, 'ipc')) return;
  var post = handler.postMessage.bind(handler);
  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({
      postMessage: function (text) {
        post(text);
      },
    }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
