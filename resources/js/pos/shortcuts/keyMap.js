// The counter's page-wide key map. Each key press is matched by the first rule that applies;
// a matched key never reaches the browser or the focused element, even when it does nothing.

export function isEnterKey(event) {
  return (
    event.key === 'Enter' ||
    event.key === '\n' ||
    event.code === 'Enter' ||
    event.code === 'NumpadEnter'
  );
}

// Open elements in the order Escape closes them, topmost first.
const ESCAPE_ORDER = [
  ['suggestionsOpen', 'closeSuggestions'],
  ['receiptOpen', 'closeReceipt'],
  ['paymentOpen', 'closePayment'],
  ['directoryOpen', 'closeDirectory'],
  ['quickItemOpen', 'closeQuickItem'],
  ['shortcutsOpen', 'closeShortcuts'],
];

function escapeAction(state) {
  const open = ESCAPE_ORDER.find(([flag]) => state[flag]);
  if (open) return open[1];
  return state.cartHasLines ? 'clearBill' : 'noop';
}

// Returns the action name for the key press, 'noop' for a matched key with nothing to do,
// or null when the key is not the key map's. While a sale is being completed every mapped key
// is swallowed: parking or clearing the bill then would touch the bill being sold.
export function shortcutAction(event, state) {
  const action = matchedAction(event, state);
  return action !== null && state.processing ? 'noop' : action;
}

function matchedAction(event, state) {
  const command = event.ctrlKey || event.metaKey;
  if (command && (event.key === 'k' || event.key === 'K')) return 'focusSearch';
  if (command && isEnterKey(event)) {
    if (state.receiptOpen) return 'print';
    if (!state.cartHasLines) return 'noop';
    return state.paymentOpen ? 'confirmPayment' : 'openPaymentCash';
  }
  if (isEnterKey(event) && !command && !event.shiftKey && !event.altKey && state.paymentOpen) {
    return 'confirmPayment';
  }
  switch (event.key) {
    case 'Escape':
      return escapeAction(state);
    case 'F1':
      return 'toggleShortcuts';
    case 'F2':
      return 'focusSearch';
    case 'F4':
      return 'openDirectory';
    case 'F8':
      if (state.cartHasLines) return 'parkBill';
      return state.hasParkedBills ? 'recallLastParked' : 'noop';
    case 'F9':
      if (!state.cartHasLines) return 'noop';
      return state.paymentOpen && state.paymentMethod === 'Cash'
        ? 'confirmPayment'
        : 'openPaymentCash';
    case 'F10':
      return state.cartHasLines ? 'openPaymentLast' : 'noop';
    case 'F12':
      return state.hasLastOrder ? 'openReceipt' : 'noop';
    default:
      return null;
  }
}
