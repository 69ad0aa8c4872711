// The workspace themes and the rule for reading the stored choice.
import { readLocal, STORAGE_KEYS } from '../offline/localKeys.js';

export const THEMES = {
  WEB: {
    id: 'web',
    name: 'Modern Web Theme',
    description: 'Sleek SaaS Dashboard',
  },
  CSHARP: {
    id: 'csharp',
    name: 'Desktop Software',
    description: 'Windows Topbar Menu POS',
  },
};

// Shown in the pickers as coming soon; it can never become the theme.
export const UPCOMING_THEME = {
  id: 'tally',
  name: 'Tally Prime Theme',
  description: 'Authentic Tally Interface',
};

export const DEFAULT_THEME = THEMES.CSHARP.id;

export function isSelectableTheme(id) {
  return Object.values(THEMES).some((t) => t.id === id);
}

// Absent gives the desktop theme; the upcoming theme is read as the desktop theme too. Any other
// stored text is kept as it is, so the store pages then fall back to the web layout.
export function readStoredTheme() {
  const stored = readLocal(STORAGE_KEYS.theme);
  if (stored === null || stored === UPCOMING_THEME.id) return DEFAULT_THEME;
  return stored;
}
