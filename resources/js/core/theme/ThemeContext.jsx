export function ThemeProvider({ children }) { return children; }
export function useTheme() { return {}; }
