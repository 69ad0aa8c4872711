// The desktop-software layout's tool strip: big icon buttons for the daily pages.
import { useNavigate } from 'react-router';
import {
  AlertTriangle,
  BookUser,
  HardDriveUpload,
  Download,
  GraduationCap,
  MessageCircle,
  Package,
  QrCode,
  Receipt,
  RefreshCw,
  Settings,
  ShoppingCart,
  Tags,
  Wallet,
} from 'lucide-react';
import ThemePicker from '../theme/ThemePicker.jsx';
import { attentionLabel, importableLabel, syncLabel } from './SyncControl.jsx';

function ToolButton({
  icon: Icon,
  label,
  title,
  onClick,
  disabled = false,
  spin = false,
  accent = '',
}) {
  return (
    <button
      type="button"
      title={title ?? label}
      onClick={onClick}
      disabled={disabled}
      className={`flex h-full min-w-16 flex-col items-center justify-center gap-0.5 rounded px-2 text-[11px] text-slate-700 transition hover:bg-blue-50 hover:text-blue-700 disabled:cursor-not-allowed disabled:opacity-50 ${accent}`}
    >
      <Icon className={`h-5 w-5 ${spin ? 'animate-spin' : ''}`} aria-hidden="true" />
      <span className="whitespace-nowrap">{label}</span>
    </button>
  );
}

const Divider = () => <div className="mx-1 h-9 w-px bg-slate-300" aria-hidden="true" />;

export default function DesktopToolStrip({ showSync, sync, onOpenAttention, install }) {
  const navigate = useNavigate();
  const go = (path) => () => navigate(path);
  return (
    <div className="flex h-14 shrink-0 items-center justify-between border-b border-slate-300 bg-slate-50 px-1.5 py-1">
      <div className="flex h-full items-center overflow-x-auto">
        <ToolButton
          icon={ShoppingCart}
          label="POS Sale"
          onClick={go('/store/pos')}
          accent="font-semibold text-blue-700"
        />
        <Divider />
        <ToolButton icon={Package} label="Products" onClick={go('/store/products')} />
        <ToolButton icon={Tags} label="Categories" onClick={go('/store/categories')} />
        <ToolButton icon={BookUser} label="Customer Dues" onClick={go('/store/dues')} />
        <ToolButton icon={Receipt} label="Sales Invoices" onClick={go('/store/sales')} />
        <ToolButton icon={Wallet} label="Cash Register" onClick={go('/store/transactions')} />
        <Divider />
        <ToolButton icon={QrCode} label="UPI / QR" onClick={go('/store/payment-gateway')} />
        <ToolButton icon={MessageCircle} label="WhatsApp" onClick={go('/store/whatsapp')} />
        {showSync && (
          <ToolButton
            icon={RefreshCw}
            label={syncLabel(sync.pendingOrdersCount)}
            title="Force Sync Offline Orders"
            onClick={sync.syncNow}
            disabled={sync.isSyncing || !sync.isOnline}
            spin={sync.isSyncing}
          />
        )}
        {showSync && sync.attentionCount > 0 && (
          <ToolButton
            icon={AlertTriangle}
            label={attentionLabel(sync.attentionCount)}
            title="Refused writes: retry or discard"
            onClick={onOpenAttention}
            accent="font-semibold text-red-700"
          />
        )}
        {showSync && sync.importable && (
          <ToolButton
            icon={HardDriveUpload}
            label={importableLabel(sync.importable)}
            title="Import work made in Total Offline mode"
            onClick={onOpenAttention}
            accent="text-sky-800"
          />
        )}
        <ToolButton icon={Settings} label="Settings" onClick={go('/store/settings')} />
        <ToolButton icon={GraduationCap} label="Learning" onClick={go('/store/help')} />
      </div>
      <div className="flex shrink-0 items-center gap-2 pr-1">
        {install.canInstall && (
          <button
            type="button"
            title="Install Vesk on your Computer"
            onClick={install.install}
            className="flex animate-pulse items-center gap-1.5 rounded bg-emerald-600 px-2.5 py-1.5 text-xs font-semibold text-white hover:bg-emerald-700"
          >
            <Download className="h-3.5 w-3.5" aria-hidden="true" />
            Install App
          </button>
        )}
        <ThemePicker compact />
      </div>
    </div>
  );
}
