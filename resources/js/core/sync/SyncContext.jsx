export function SyncProvider({ children }) { return children; }
export function useSync() { return {}; }
