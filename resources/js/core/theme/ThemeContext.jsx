// Workspace theme: which store layout is drawn. The choice is kept in vesk_theme, mirrored on the
// root element's data-theme attribute and reported to the desktop host, which remembers it.
import { createContext, useCallback, useContext, useEffect, useMemo, useState } from 'react';
import { callBridge } from '../layouts/desktopBridge.js';
import { STORAGE_KEYS, writeLocal } from '../offline/localKeys.js';
import { THEMES, isSelectableTheme, readStoredTheme } from './themes.js';

const ThemeContext = createContext({ theme: THEMES.CSHARP.id, setTheme: () => {}, THEMES });

function readStoredThemeSafely() {
  return typeof window === 'undefined' ? THEMES.CSHARP.id : readStoredTheme();
}

export function ThemeProvider({ children }) {
  const [theme, setThemeState] = useState(readStoredThemeSafely);

  useEffect(() => {
    document.documentElement.setAttribute('data-theme', theme);
    callBridge('notifyThemeChange', theme);
  }, [theme]);

  const setTheme = useCallback((id) => {
    if (!isSelectableTheme(id)) return;
    try {
      writeLocal(STORAGE_KEYS.theme, id);
    } catch {
      // The theme still applies for this page when storage is full or blocked.
    }
    setThemeState(id);
  }, []);

  const value = useMemo(() => ({ theme, setTheme, THEMES }), [theme, setTheme]);
  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}

export function useTheme() {
  return useContext(ThemeContext);
}
