// Receipt settings fixed at build time. The click-to-chat service gets the phone's digits
// appended and the message as its `text` query parameter.
export const CLICK_TO_CHAT_URL = import.meta.env?.VITE_VESK_CLICK_TO_CHAT_URL || 'https://wa.me/';

export const DEFAULT_STORE = Object.freeze({ name: 'Vesk Store', currency: 'Rs.' });

export const PRINT_FORMATS = Object.freeze({ thermal: 'thermal', halfA4: 'tally_half_a4' });
