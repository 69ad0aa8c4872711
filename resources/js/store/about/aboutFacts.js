// Fixed facts and capability cards of the about page.
import { DatabaseZap, MessageCircleMore, MonitorSmartphone, ReceiptText } from 'lucide-react';

export const PRODUCT_NAME = 'Vesk Desktop Suite';
export const EDITION = 'Enterprise Store Edition (Offline-First)';
export const BUILD_TAG = 'Build 2026.11.02-Release';
export const ARCHITECTURE = 'Multi-Tenant Micro-Store POS Architecture';
export const STABILITY = 'Stable Production Release';
export const LOCAL_DATABASE = 'IndexedDB Client Cache v3';
export const CLOUD_API = 'Vesk Cloud REST v1';

export const CAPABILITIES = [
  {
    title: 'Offline-First Zero Interruption Engine',
    badge: 'Core Engine',
    text: 'Local IndexedDB caching guarantees that counter billing, barcode scanning, and invoice printing never stop, even during complete internet or server blackouts.',
    icon: DatabaseZap,
  },
  {
    title: 'Dual Software Interface (Desktop & Modern Web)',
    badge: 'Multi-Theme',
    text: 'Seamlessly switch between classic high-speed desktop software layout with keyboard hotkeys, and modern responsive SaaS dashboard interface.',
    icon: MonitorSmartphone,
  },
  {
    title: 'Digital Khata & Automated WhatsApp Communication',
    badge: 'Smart Khata',
    text: 'Real-time customer ledger management with 1-click WhatsApp payment reminders, dynamic store UPI QR codes, and digital receipt dispatch.',
    icon: MessageCircleMore,
  },
  {
    title: 'Universal Thermal & Tax Invoicing',
    badge: 'Invoicing',
    text: 'Support for standard 80mm and 58mm ESC/POS thermal printers, full GST/VAT tax invoices, auto-roundoff, and paperless digital bills.',
    icon: ReceiptText,
  },
];
