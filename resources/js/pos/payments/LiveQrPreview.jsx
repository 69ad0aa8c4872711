// The QR a customer would scan for a test amount, drawn on the device as it is typed.
import { QrCode } from 'lucide-react';
import UpiQrImage from '../checkout/UpiQrImage.jsx';
import { Card, inputClass } from '../../store/settings/formControls.jsx';
import { testQrText } from './gatewayForm.js';

export default function LiveQrPreview({ form, amount, onAmountChange }) {
  const qrText = testQrText(form, amount);
  return (
    <Card icon={QrCode} labelledBy="gateway-preview-heading" title="Live QR Preview">
      <div className="flex flex-col items-center gap-3 text-center">
        <div
          className="flex h-[184px] w-[184px] items-center justify-center rounded-lg border border-slate-200 bg-white p-3"
          data-testid="gateway-qr"
          data-qr-text={qrText}
        >
          {qrText ? (
            <UpiQrImage text={qrText} size={160} alt="Test QR" />
          ) : (
            <p className="px-2 text-sm text-slate-400">Enter UPI ID to generate QR</p>
          )}
        </div>
        <div>
          <p className="font-bold text-slate-900">{form.upi_name || 'Merchant Name'}</p>
          <p className="font-mono text-xs text-slate-500">{form.upi_id || 'No UPI ID'}</p>
        </div>
        <div className="w-full max-w-48 text-left">
          <label
            htmlFor="gateway-test-amount"
            className="mb-1 block text-xs font-semibold text-slate-600"
          >
            Test QR Amount (Rs.):
          </label>
          <input
            id="gateway-test-amount"
            type="text"
            inputMode="decimal"
            value={amount}
            onChange={(event) => onAmountChange(event.target.value)}
            className={inputClass}
          />
        </div>
      </div>
    </Card>
  );
}
