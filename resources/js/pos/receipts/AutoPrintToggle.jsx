// The store setting auto_print_receipt as a labelled switch, for the store settings page: the
// page saves the value with the other settings (PUT /v1/vendor/settings).
export default function AutoPrintToggle({
  checked,
  onChange,
  disabled = false,
  id = 'auto-print-receipt',
}) {
  return (
    <div className="flex items-start gap-3">
      <input
        id={id}
        type="checkbox"
        role="switch"
        checked={checked}
        disabled={disabled}
        onChange={(event) => onChange(event.target.checked)}
        aria-describedby={`${id}-hint`}
        className="mt-0.5 h-4 w-4 accent-indigo-600"
      />
      <div>
        <label htmlFor={id} className="block text-sm font-semibold text-slate-800">
          Print the receipt automatically after each sale
        </label>
        <p id={`${id}-hint`} className="text-xs text-slate-500">
          In the desktop window the receipt goes straight to the printer chosen for its format,
          without a print dialog.
        </p>
      </div>
    </div>
  );
}
