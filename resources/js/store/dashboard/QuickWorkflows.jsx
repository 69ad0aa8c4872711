import { Link } from 'react-router';
import { BookUser, PackageSearch, QrCode, ScanBarcode } from 'lucide-react';

const WORKFLOWS = [
  {
    title: 'POS Terminal',
    caption: 'Barcode scanning & fast checkout',
    to: '/store/pos',
    icon: ScanBarcode,
  },
  {
    title: 'Customer Dues (Khata)',
    caption: 'Due settlements & reminders',
    to: '/store/dues',
    icon: BookUser,
  },
  {
    title: 'Catalogs & Items',
    caption: 'Add prices, barcodes, units & tax',
    to: '/store/products',
    icon: PackageSearch,
  },
  {
    title: 'UPI QR & Gateway',
    caption: 'Dynamic store UPI QR code',
    to: '/store/payment-gateway',
    icon: QrCode,
  },
];

export default function QuickWorkflows() {
  return (
    <section aria-labelledby="quick-workflows">
      <h2 id="quick-workflows" className="mb-3 text-lg font-bold text-slate-900">
        Quick Workflows
      </h2>
      <div className="grid gap-4 sm:grid-cols-2 xl:grid-cols-4">
        {WORKFLOWS.map(({ title, caption, to, icon: Icon }) => (
          <Link
            key={to}
            to={to}
            className="flex items-center gap-4 rounded-xl border border-slate-200 bg-white p-5 shadow-sm hover:border-emerald-400 hover:shadow"
          >
            <span className="rounded-lg bg-emerald-50 p-3 text-emerald-700">
              <Icon className="h-6 w-6" aria-hidden="true" />
            </span>
            <span className="min-w-0">
              <span className="block font-bold text-slate-900">{title}</span>
              <span className="block text-sm text-slate-500">{caption}</span>
            </span>
          </Link>
        ))}
      </div>
    </section>
  );
}
