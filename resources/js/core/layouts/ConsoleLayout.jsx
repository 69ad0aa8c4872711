export default function ConsoleLayout({ children }) { return children; }
