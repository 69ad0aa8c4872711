// Print format and theme defaults, the counter's quick-add and auto-print switches, the receipt
// header and footer, and the thermal printer calibration.
import { Printer } from 'lucide-react';
import { Card, Field, inputClass, Switch } from './formControls.jsx';
import { isSelectableTheme, PRINT_FORMAT_OPTIONS, THEME_OPTIONS } from './settingsForm.js';
import ThermalCalibration from './ThermalCalibration.jsx';

export default function PrintingSection({ form, setField }) {
  const textField = (field) => ({
    id: `settings-${field}`,
    value: form[field],
    onChange: (event) => setField(field, event.target.value),
    className: inputClass,
  });
  return (
    <Card icon={Printer} labelledBy="settings-printing-heading" title="Printing & Theme Defaults">
      <div className="grid gap-4 md:grid-cols-2">
        <Field
          id="settings-print_format"
          label="Default Invoice Print Format"
          hint="Can also be switched with 1 click in checkout modal"
        >
          <select {...textField('print_format')}>
            {PRINT_FORMAT_OPTIONS.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </Field>
        <Field id="settings-default_theme" label="Default System Theme">
          <select
            {...textField('default_theme')}
            onChange={(event) =>
              isSelectableTheme(event.target.value) && setField('default_theme', event.target.value)
            }
          >
            {THEME_OPTIONS.map((option) => (
              <option key={option.value} value={option.value} disabled={option.disabled}>
                {option.label}
              </option>
            ))}
          </select>
        </Field>
        <Switch
          id="settings-pos_quick_add_item"
          label="Quick Item Add in POS"
          description="Allow adding new products directly while billing on POS and saving them automatically into inventory stocks."
          checked={form.pos_quick_add_item}
          onChange={(value) => setField('pos_quick_add_item', value)}
        />
        <Switch
          id="settings-auto_print_receipt"
          label="Auto-print on checkout"
          description="In the desktop window, print each completed sale's receipt at once to the chosen printer, without a print dialog."
          checked={form.auto_print_receipt}
          onChange={(value) => setField('auto_print_receipt', value)}
        />
        <Field id="settings-receipt_header" label="Receipt Header Text">
          <textarea
            rows={3}
            placeholder="Custom header lines printed at top..."
            {...textField('receipt_header')}
          />
        </Field>
        <Field id="settings-receipt_footer" label="Receipt Footer Text">
          <textarea
            rows={3}
            placeholder="Thank you note, refund terms, website..."
            {...textField('receipt_footer')}
          />
        </Field>
      </div>
      <div className="mt-5">
        <ThermalCalibration
          thermal={form.thermal_settings}
          store={form}
          onChange={(value) => setField('thermal_settings', value)}
        />
      </div>
    </Card>
  );
}
