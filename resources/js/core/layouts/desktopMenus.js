import { UPCOMING_THEME } from '../theme/themes.js';

// The desktop-software layout's menu bar. Each item either opens a path (`to`) or runs one of the
// layout's named commands (`command`); hints are shown only, no keys are bound here.
export const SEPARATOR = { separator: true };

export const DESKTOP_MENUS = [
  {
    title: 'File',
    items: [
      { label: 'New POS Counter Sale', hint: 'F3', to: '/store/pos' },
      { label: 'Sales Invoices Explorer', hint: 'Ctrl+S', to: '/store/sales' },
      SEPARATOR,
      { label: 'Store Configuration...', to: '/store/settings' },
      SEPARATOR,
      { label: 'Exit / Sign Out', command: 'signOut' },
    ],
  },
  {
    title: 'Masters',
    items: [
      { label: 'Item Catalog Master', to: '/store/products' },
      { label: 'Category & Brand Master', to: '/store/categories' },
      { label: 'Customer Master (Khata)', to: '/store/dues' },
    ],
  },
  {
    title: 'Transactions',
    items: [
      { label: 'POS Billing Counter', hint: 'F3', to: '/store/pos' },
      { label: 'Sales Register', to: '/store/sales' },
      { label: 'Due Collection Voucher', to: '/store/dues' },
      { label: 'Cash In / Cash Out Book', to: '/store/transactions' },
    ],
  },
  {
    title: 'Utilities',
    items: [
      { label: 'UPI QR & Gateway Setup', to: '/store/payment-gateway' },
      { label: 'WhatsApp Automation Hub', to: '/store/whatsapp' },
      { label: 'Synchronize Offline Data', hint: 'F5', command: 'sync' },
    ],
  },
  {
    title: 'Themes',
    items: [
      { label: 'Modern Web Theme', command: 'themeWeb' },
      { label: '✓ Desktop Software (Active)', command: 'themeDesktop', highlighted: true },
      { label: UPCOMING_THEME.name, tag: 'Upcoming', disabled: true },
    ],
  },
  {
    title: 'Settings',
    items: [
      { label: 'Store Configuration', hint: 'Ctrl+,', to: '/store/settings' },
      { label: 'UPI QR & Gateway Settings', to: '/store/payment-gateway' },
      { label: 'WhatsApp Automation Setup', to: '/store/whatsapp' },
    ],
  },
  {
    title: 'Help',
    items: [
      { label: 'Learning Center & Guides', tag: 'Multi-Lingual', to: '/store/help' },
      SEPARATOR,
      { label: 'Keyboard Shortcuts Guide', to: '/store/help' },
      { label: 'About Vesk Suite', hint: 'v2.4.2', to: '/store/about' },
    ],
  },
];
