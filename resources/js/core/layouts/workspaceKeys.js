// The store workspace's own keys, as the help manual lists them: F3 the counter, F5 a
// synchronisation run, Ctrl+S the sales register, Ctrl+, the store settings. F-keys act wherever
// the focus is (F5 would otherwise reload the page); the Ctrl keys are left to a text field being
// typed in, so a half-filled form is not left behind by a stray chord.

const EDITABLE_INPUT_TYPES = new Set([
  'text',
  'search',
  'email',
  'number',
  'password',
  'tel',
  'url',
  'date',
  'time',
  'datetime-local',
  'month',
  'week',
]);

export function isTyping(target) {
  if (!target || typeof target !== 'object') return false;
  if (target.isContentEditable) return true;
  const tag = target.tagName;
  if (tag === 'TEXTAREA' || tag === 'SELECT') return true;
  return tag === 'INPUT' && EDITABLE_INPUT_TYPES.has((target.type || 'text').toLowerCase());
}

// The action a key press asks for, or null: { go: path } or { sync: true }.
export function workspaceKeyAction(event) {
  const chord = event.ctrlKey || event.metaKey;
  if (!chord && !event.altKey && !event.shiftKey) {
    if (event.key === 'F3') return { go: '/store/pos' };
    if (event.key === 'F5') return { sync: true };
  }
  if (chord && !event.altKey && !event.shiftKey && !isTyping(event.target)) {
    if (event.key === 's' || event.key === 'S') return { go: '/store/sales' };
    if (event.key === ',') return { go: '/store/settings' };
  }
  return null;
}
