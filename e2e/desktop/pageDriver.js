// Test driver that the desktop tests' proxy puts at the top of every page of the app inside the
// real desktop window, where no browser automation reaches: it runs the test's commands (script
// text posted back and forth over /__e2e/) and offers helpers that act as a user would, through
// the same DOM events a key press or a click makes.
(function () {
  const post = (path, body) =>
    fetch(path, { method: 'POST', body: body === undefined ? '' : JSON.stringify(body) });

  const matches = (text, expected) =>
    expected instanceof RegExp ? expected.test(text) : text === expected;

  const helpers = {
    // The first element for `selector` whose trimmed text is `text` (a string or a RegExp).
    find(selector, text) {
      return (
        [...document.querySelectorAll(selector)].find((element) =>
          matches(element.textContent.trim(), text),
        ) ?? null
      );
    },
    // The form control a label names, through its aria-label or its <label>.
    labelled(text) {
      const labelled = [...document.querySelectorAll('[aria-label]')].find((element) =>
        matches(element.getAttribute('aria-label'), text),
      );
      if (labelled) return labelled;
      const label = helpers.find('label', text);
      if (!label) return null;
      return label.htmlFor
        ? document.getElementById(label.htmlFor)
        : label.querySelector('input, select, textarea');
    },
    // Resolves with check()'s first truthy value, checked at every frame.
    until(check, what = String(check), timeoutMs = 60000) {
      const deadline = Date.now() + timeoutMs;
      return new Promise((resolve, reject) => {
        (function poll() {
          const value = check();
          if (value) resolve(value);
          else if (Date.now() > deadline) reject(new Error(`timed out waiting for ${what}`));
          else requestAnimationFrame(poll);
        })();
      });
    },
    // Types into a controlled input as a keyboard would, so the page's own handlers see it.
    fill(input, value) {
      input.focus();
      const prototype = Object.getPrototypeOf(input);
      Object.getOwnPropertyDescriptor(prototype, 'value').set.call(input, value);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    },
    click(element, init = {}) {
      element.dispatchEvent(
        new MouseEvent('click', { bubbles: true, cancelable: true, view: window, ...init }),
      );
    },
    key(key, init = {}, target = document.activeElement ?? document.body) {
      const event = { key, bubbles: true, cancelable: true, ...init };
      target.dispatchEvent(new KeyboardEvent('keydown', event));
      target.dispatchEvent(new KeyboardEvent('keyup', event));
    },
  };
  window.__e2e = helpers;

  // POST, so that the app's service worker never answers a command from its cache.
  async function serve() {
    for (;;) {
      const { id, code } = await (await post('/__e2e/command')).json();
      let answer;
      try {
        answer = { id, value: await (0, eval)(code) };
      } catch (error) {
        answer = { id, error: `${error}\n${error?.stack ?? ''}` };
      }
      await post('/__e2e/result', answer);
    }
  }
  post('/__e2e/ready', { path: location.pathname }).then(serve);
})();
