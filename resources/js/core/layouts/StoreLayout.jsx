export default function StoreLayout({ children }) { return children; }
