// The store settings form: its choices, how it is filled from the store record and the request
// body it sends back (fields in the order the cloud documents them).
import { normalizeThermalSettings } from '../../pos/receipts/thermalSettings.js';
import { PRINT_FORMATS } from '../../pos/receipts/receiptConfig.js';
import { flag, text } from './recordValues.js';

export const DEFAULT_CURRENCY = '₹';

export const CURRENCY_PRESETS = [
  { value: '₹', label: '₹ INR (Indian Rupee)' },
  { value: 'Rs.', label: 'Rs. (Rupees)' },
  { value: '৳', label: '৳ BDT (Bangladeshi Taka)' },
  { value: 'Tk', label: 'Tk (Taka Text)' },
  { value: 'AED', label: 'AED (UAE Dirham)' },
  { value: 'SAR', label: 'SAR (Saudi Riyal)' },
  { value: '€', label: '€ EUR (Euro)' },
  { value: '£', label: '£ GBP (British Pound)' },
  { value: '$', label: '$ USD (US Dollar)' },
];

// What a preset button reads: the value and, in brackets, the text inside the label's brackets.
export function presetCaption(preset) {
  const inner = /\(([^)]*)\)/.exec(preset.label)?.[1] ?? '';
  return `${preset.value} (${inner})`;
}

export const PRINT_FORMAT_OPTIONS = [
  { value: PRINT_FORMATS.thermal, label: 'Compact Thermal Roll (58mm / 80mm)' },
  { value: PRINT_FORMATS.halfA4, label: 'Tally Prime Tax Invoice (Half-A4 / A5)' },
];

export const THEME_OPTIONS = [
  { value: 'csharp', label: 'Desktop Software (Windows Topbar Menu)' },
  { value: 'web', label: 'Modern Web SaaS Theme' },
  { value: 'tally', label: 'Tally Prime Theme (Upcoming)', disabled: true },
];

export const isSelectableTheme = (value) =>
  THEME_OPTIONS.some((option) => option.value === value && !option.disabled);

const TEXT_FIELDS = [
  'name',
  'email',
  'phone',
  'address',
  'receipt_header',
  'receipt_footer',
  'gst_number',
  'bank_name',
  'bank_account_no',
  'bank_ifsc',
  'bank_branch',
];

// The form as loaded from the store record, with the load defaults.
export function settingsFormFromStore(store) {
  const s = store ?? {};
  const form = Object.fromEntries(TEXT_FIELDS.map((field) => [field, text(s[field])]));
  return {
    ...form,
    currency: text(s.currency) || DEFAULT_CURRENCY,
    vat_percent: text(s.vat_percent) || '0',
    default_theme: text(s.default_theme) || 'web',
    print_format: text(s.print_format) || PRINT_FORMATS.thermal,
    pos_quick_add_item: flag(s.pos_quick_add_item),
    auto_print_receipt: flag(s.auto_print_receipt),
    thermal_settings: normalizeThermalSettings(s.thermal_settings),
  };
}

export function savedCurrency(value) {
  return String(value ?? '').trim() || DEFAULT_CURRENCY;
}

function vatNumber(value) {
  const number = Number(String(value ?? '').trim());
  return Number.isFinite(number) ? number : 0;
}

// The request body of PUT /v1/vendor/settings.
export function settingsRequestBody(form) {
  return {
    name: form.name,
    email: form.email,
    phone: form.phone,
    address: form.address,
    currency: savedCurrency(form.currency),
    vat_percent: vatNumber(form.vat_percent),
    default_theme: form.default_theme,
    print_format: form.print_format,
    pos_quick_add_item: form.pos_quick_add_item,
    thermal_settings: normalizeThermalSettings(form.thermal_settings),
    receipt_header: form.receipt_header,
    receipt_footer: form.receipt_footer,
    gst_number: form.gst_number,
    bank_name: form.bank_name,
    bank_account_no: form.bank_account_no,
    bank_ifsc: form.bank_ifsc,
    bank_branch: form.bank_branch,
    auto_print_receipt: form.auto_print_receipt,
  };
}

export const savedMessage = (currency) =>
  `Settings saved! Currency "${currency}" and store profile updated successfully.`;
export const savedLocallyMessage = (currency) =>
  `Settings saved locally! Currency "${currency}" applied across offline terminal.`;
