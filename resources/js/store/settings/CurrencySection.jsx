// The currency block: presets, the free text box and a live preview of how amounts will read.
import { Coins } from 'lucide-react';
import { Card, Field, inputClass } from './formControls.jsx';
import { CURRENCY_PRESETS, DEFAULT_CURRENCY, presetCaption } from './settingsForm.js';

export default function CurrencySection({ currency, onChange }) {
  const shown = currency || DEFAULT_CURRENCY;
  return (
    <Card
      icon={Coins}
      labelledBy="settings-currency-heading"
      title="Store Currency Settings (মুদ্রা সেটিংস)"
      description="Select or enter your desired currency. It will be used everywhere in POS, invoices, reports & printouts."
      actions={
        <div className="rounded-lg border border-emerald-200 bg-emerald-50 px-4 py-2 text-center">
          <p className="text-[11px] font-semibold text-emerald-700 uppercase">Current Symbol</p>
          <p className="text-2xl font-bold text-emerald-800" data-testid="current-currency">
            {shown}
          </p>
        </div>
      }
    >
      <p className="mb-2 text-xs font-semibold text-slate-600">Quick Currency Presets:</p>
      <div className="mb-4 flex flex-wrap gap-2">
        {CURRENCY_PRESETS.map((preset) => {
          const active = preset.value === currency;
          return (
            <button
              key={preset.value}
              type="button"
              title={preset.label}
              aria-pressed={active}
              onClick={() => onChange(preset.value)}
              className={`rounded-lg border px-3 py-1.5 text-sm font-semibold transition ${
                active
                  ? 'border-emerald-600 bg-emerald-600 text-white shadow-sm'
                  : 'border-slate-300 bg-white text-slate-700 hover:border-emerald-400'
              }`}
            >
              {presetCaption(preset)}
            </button>
          );
        })}
      </div>
      <div className="grid gap-4 md:grid-cols-2">
        <Field
          id="settings-currency"
          label="Custom Currency Symbol / Text *"
          hint="You can enter any symbol (₹, ৳) or code (Rs., BDT, INR)."
        >
          <input
            id="settings-currency"
            type="text"
            required
            value={currency}
            onChange={(event) => onChange(event.target.value)}
            placeholder="e.g. ₹, Rs., ৳, Tk, AED, SAR"
            className={inputClass}
          />
        </Field>
        <div
          className="rounded-lg border border-dashed border-slate-300 bg-slate-50 p-3 text-sm"
          aria-label="Live System Preview"
          role="group"
        >
          <p className="mb-1 text-xs font-semibold text-slate-600">Live System Preview</p>
          <p>
            Sample Price: <strong>{`${currency} 1,499.00`}</strong>
          </p>
          <p className="text-red-600">{`Due: ${currency} 250.00`}</p>
        </div>
      </div>
    </Card>
  );
}
