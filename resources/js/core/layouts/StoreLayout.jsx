// Chooses the store workspace by theme; switching the theme swaps the shell and keeps the page.
import { useTheme } from '../theme/ThemeContext.jsx';
import DesktopStoreLayout from './DesktopStoreLayout.jsx';
import WebStoreLayout from './WebStoreLayout.jsx';

export default function StoreLayout({ children }) {
  const { theme } = useTheme();
  const Layout = theme === 'csharp' ? DesktopStoreLayout : WebStoreLayout;
  return <Layout>{children}</Layout>;
}
