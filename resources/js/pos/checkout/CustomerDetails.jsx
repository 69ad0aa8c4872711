// Customer fields of the bill panel: phone with suggestions, name, directory link.
import { memo } from 'react';
import { BookUser, UserRound } from 'lucide-react';

const dueText = (currency, due) => `Due: ${currency} ${Number(due || 0).toFixed(2)}`;

function CustomerDetails({
  currency,
  customer,
  customerPhone,
  customerName,
  suggestions,
  suggestionsOpen,
  onPhoneChange,
  onNameChange,
  onPhoneFocus,
  onPickSuggestion,
  onClear,
  onOpenDirectory,
}) {
  const showClear = Boolean(customerPhone || customerName || customer);
  return (
    <div className="rounded-lg border border-slate-200 bg-slate-50 p-3">
      <div className="mb-2 flex flex-wrap items-center justify-between gap-x-3 gap-y-1">
        <h3 className="flex items-center gap-1.5 whitespace-nowrap text-xs font-bold uppercase text-slate-600">
          <UserRound className="h-3.5 w-3.5" aria-hidden="true" /> Customer Details
          {customer?.total_due > 0 && (
            <span className="ml-1 whitespace-nowrap rounded bg-red-100 px-1.5 py-0.5 text-[10px] font-bold normal-case text-red-700">
              {dueText(currency, customer.total_due)}
            </span>
          )}
        </h3>
        <div className="flex items-center gap-3 whitespace-nowrap text-xs">
          {showClear && (
            <button
              type="button"
              onClick={onClear}
              className="font-semibold text-slate-500 hover:text-red-600"
            >
              Clear (Walk-in)
            </button>
          )}
          <button
            type="button"
            title="Select from Directory (F4)"
            onClick={onOpenDirectory}
            className="flex items-center gap-1 font-semibold text-indigo-600 hover:underline"
          >
            <BookUser className="h-3.5 w-3.5" aria-hidden="true" /> Directory [F4]
          </button>
        </div>
      </div>
      <div className="grid grid-cols-2 gap-2">
        <div className="relative">
          <label htmlFor="pos-customer-phone" className="mb-0.5 block text-[11px] text-slate-500">
            Mobile (SMS/Bill)
          </label>
          <input
            id="pos-customer-phone"
            type="tel"
            autoComplete="off"
            value={customerPhone}
            onChange={(event) => onPhoneChange(event.target.value)}
            onFocus={onPhoneFocus}
            className="w-full rounded border border-slate-300 bg-white px-2 py-1 text-sm"
          />
          {suggestionsOpen && suggestions.length > 0 && (
            <ul
              role="listbox"
              aria-label="Customer suggestions"
              className="absolute left-0 right-0 top-full z-20 mt-1 max-h-56 overflow-y-auto rounded-md border border-slate-200 bg-white shadow-lg"
            >
              {suggestions.map((suggestion) => (
                <li key={suggestion.id ?? suggestion.phone} role="option" aria-selected="false">
                  <button
                    type="button"
                    onClick={() => onPickSuggestion(suggestion)}
                    className="w-full px-3 py-1.5 text-left text-sm hover:bg-indigo-50"
                  >
                    <span className="block font-medium text-slate-800">
                      {suggestion.name}
                      {suggestion.total_due > 0 && (
                        <span className="ml-2 text-xs text-red-600">
                          {dueText(currency, suggestion.total_due)}
                        </span>
                      )}
                    </span>
                    <span className="block text-xs text-slate-500">{suggestion.phone}</span>
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
        <div>
          <label htmlFor="pos-customer-name" className="mb-0.5 block text-[11px] text-slate-500">
            Customer Name (Walk-in)
          </label>
          <input
            id="pos-customer-name"
            type="text"
            autoComplete="off"
            value={customerName}
            onChange={(event) => onNameChange(event.target.value)}
            className="w-full rounded border border-slate-300 bg-white px-2 py-1 text-sm"
          />
        </div>
      </div>
    </div>
  );
}

export default memo(CustomerDetails);
