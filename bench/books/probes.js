// Injected before the page loads: when each list table first shows a data row (a row with more
// than one cell, so not "Loading ..."), as milliseconds since navigation start, and every change
// of each table's first row, to tell which answer is on screen.
window.__books = { firstRowAt: {}, firstRows: {} };
new MutationObserver(() => {
  for (const table of document.querySelectorAll('table[aria-label]')) {
    const label = table.getAttribute('aria-label');
    const cells = table.querySelectorAll('tbody tr:first-child td');
    if (cells.length <= 1) continue;
    window.__books.firstRowAt[label] ??= performance.now();
    const text = table.querySelector('tbody tr:first-child').textContent;
    const seen = (window.__books.firstRows[label] ??= []);
    if (seen.at(-1) !== text) seen.push(text);
  }
}).observe(document, { childList: true, subtree: true, characterData: true });
