import { describe, expect, it } from 'vitest';
import { THERMAL_DEFAULTS } from '../../pos/receipts/thermalSettings.js';
import {
  CURRENCY_PRESETS,
  presetCaption,
  settingsFormFromStore,
  settingsRequestBody,
} from './settingsForm.js';

const bodyOf = (changes) => settingsRequestBody({ ...settingsFormFromStore({}), ...changes });

describe('settings form', () => {
  it('loads a bare store record with the load defaults', () => {
    expect(settingsFormFromStore({ id: 3 })).toEqual({
      name: '',
      email: '',
      phone: '',
      address: '',
      currency: '₹',
      vat_percent: '0',
      default_theme: 'web',
      print_format: 'thermal',
      pos_quick_add_item: false,
      auto_print_receipt: false,
      thermal_settings: THERMAL_DEFAULTS,
      receipt_header: '',
      receipt_footer: '',
      gst_number: '',
      bank_name: '',
      bank_account_no: '',
      bank_ifsc: '',
      bank_branch: '',
    });
  });

  it('sends every field in the documented order, the calibration normalised', () => {
    const body = settingsRequestBody(
      settingsFormFromStore({
        name: 'Rahman Store',
        vat_percent: 5,
        pos_quick_add_item: true,
        bank_branch: 'Dhanmondi',
        thermal_settings: { paper_width: '58' },
      }),
    );
    expect(Object.keys(body)).toEqual([
      'name',
      'email',
      'phone',
      'address',
      'currency',
      'vat_percent',
      'default_theme',
      'print_format',
      'pos_quick_add_item',
      'thermal_settings',
      'receipt_header',
      'receipt_footer',
      'gst_number',
      'bank_name',
      'bank_account_no',
      'bank_ifsc',
      'bank_branch',
      'auto_print_receipt',
    ]);
    expect(body).toMatchObject({
      vat_percent: 5,
      pos_quick_add_item: true,
      bank_branch: 'Dhanmondi',
    });
    expect(body.thermal_settings).toMatchObject({ paper_width: 58, printable_width: 48 });
  });

  it.each([
    ['a preset', '৳', '৳'],
    ['a custom code with blanks around it', '  BDT ', 'BDT'],
    ['three blanks', '   ', '₹'],
    ['nothing', '', '₹'],
  ])('saves the currency from %s', (_case, typed, sent) => {
    expect(bodyOf({ currency: typed }).currency).toBe(sent);
  });

  it.each([
    ['12.5', 12.5],
    ['', 0],
    ['five', 0],
    [' 7 ', 7],
  ])('sends vat_percent %j as the number %j', (loaded, sent) => {
    expect(bodyOf({ vat_percent: loaded }).vat_percent).toBe(sent);
  });

  it.each([
    [{ paper_width: '200' }, { paper_width: 120, printable_width: 72 }],
    [
      { paper_width: '80', printable_width: '100' },
      { paper_width: 80, printable_width: 80 },
    ],
    [
      { font_size: 'abc', feed_lines: '3.6' },
      { font_size: 11, feed_lines: 4 },
    ],
  ])('never sends a calibration value outside its limits: %j', (typed, sent) => {
    const thermal = { ...THERMAL_DEFAULTS, ...typed };
    expect(bodyOf({ thermal_settings: thermal }).thermal_settings).toMatchObject(sent);
  });

  it('captions the nine presets with the text inside their labels brackets', () => {
    expect(CURRENCY_PRESETS.map(presetCaption)).toEqual([
      '₹ (Indian Rupee)',
      'Rs. (Rupees)',
      '৳ (Bangladeshi Taka)',
      'Tk (Taka Text)',
      'AED (UAE Dirham)',
      'SAR (Saudi Riyal)',
      '€ (Euro)',
      '£ (British Pound)',
      '$ (US Dollar)',
    ]);
  });
});
