import {
  BookUser,
  Keyboard,
  Package,
  Printer,
  RefreshCw,
  Rocket,
  ShoppingCart,
} from 'lucide-react';

// The icon of each manual section, the same in every language.
export const SECTION_ICONS = {
  getting_started: Rocket,
  pos_billing: ShoppingCart,
  inventory: Package,
  khata_dues: BookUser,
  offline_sync: RefreshCw,
  printer_setup: Printer,
  shortcuts: Keyboard,
};
