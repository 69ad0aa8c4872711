// The colour of an audit log event tag, decided in this order: sync events dark, deletions and
// cancellations red, creations and activations green, anything else blue.
const RULES = [
  [['SYNC'], 'dark'],
  [['DELETED', 'CANCELLED'], 'red'],
  [['CREATED', 'ACTIVATED'], 'green'],
];

export function logTagTone(action) {
  const code = String(action ?? '');
  return RULES.find(([words]) => words.some((word) => code.includes(word)))?.[1] ?? 'blue';
}
