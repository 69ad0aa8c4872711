// Navigation entries of the store and console side bars, and the rule that marks one active.
import {
  BookUser,
  ChartColumn,
  Contact,
  FileText,
  GraduationCap,
  HandCoins,
  Info,
  LayoutDashboard,
  MessageCircle,
  Package,
  QrCode,
  Receipt,
  ScrollText,
  Settings,
  ShoppingCart,
  Store,
  Tags,
  UserCog,
  Wallet,
  Banknote,
  Boxes,
} from 'lucide-react';

export const STORE_NAV = [
  { label: 'POS Terminal', path: '/store/pos', icon: ShoppingCart, badge: 'Fast' },
  { label: 'Dashboard', path: '/store/dashboard', icon: LayoutDashboard },
  { label: 'Categories & Brands', path: '/store/categories', icon: Tags },
  { label: 'Product Catalog', path: '/store/products', icon: Package },
  { label: 'Sales & Invoices', path: '/store/sales', icon: Receipt },
  { label: 'Customer Dues (Khata)', path: '/store/dues', icon: BookUser },
  { label: 'Cash & Transactions', path: '/store/transactions', icon: Wallet },
  { label: 'Payment Gateway / UPI', path: '/store/payment-gateway', icon: QrCode },
  { label: 'WhatsApp Automation', path: '/store/whatsapp', icon: MessageCircle },
  { label: 'Store Settings', path: '/store/settings', icon: Settings },
  { label: 'Learning & Help', path: '/store/help', icon: GraduationCap, badge: 'Manual' },
  { label: 'About Vesk Suite', path: '/store/about', icon: Info },
];

export const CONSOLE_NAV = [
  { label: 'Dashboard', path: '/', icon: LayoutDashboard },
  { label: 'Stores', path: '/stores', icon: Store },
  { label: 'Customer Contacts', path: '/customers', icon: Contact },
  { label: 'All Products', path: '/products', icon: Boxes },
  { label: 'Sales Invoices', path: '/orders', icon: FileText },
  { label: 'Users & Staff', path: '/users', icon: UserCog },
  { label: 'Payouts', path: '/payouts', icon: HandCoins },
  { label: 'Expenses', path: '/expenses', icon: Banknote },
  { label: 'Reports & Analytics', path: '/reports', icon: ChartColumn },
  { label: 'Audit Logs', path: '/logs', icon: ScrollText },
  { label: 'Settings', path: '/settings', icon: Settings },
];

// Active when the path equals the entry's path or continues it after a "/", ignoring case.
export function isActivePath(currentPath, entryPath) {
  const current = (currentPath || '').toLowerCase();
  const entry = entryPath.toLowerCase();
  return current === entry || current.startsWith(`${entry}/`);
}

export function consoleBreadcrumb(currentPath) {
  return CONSOLE_NAV.find((item) => item.path === currentPath)?.label ?? 'Super Admin Portal';
}
