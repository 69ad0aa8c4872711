// Placeholder until the session module lands.
export function AuthProvider({ children }) { return children; }
export function useAuth() { return {}; }
