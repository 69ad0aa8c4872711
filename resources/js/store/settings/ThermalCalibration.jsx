// Thermal printer calibration: roll presets, "Reset", every input with its limits, the live slip
// and its print button. Inputs keep what was typed; the slip and the save use the normalised record.
import { useRef } from 'react';
import { Printer, RotateCcw, Ruler } from 'lucide-react';
import {
  applyThermalPreset,
  normalizeThermalSettings,
  THERMAL_DEFAULTS,
  THERMAL_PRESETS,
} from '../../pos/receipts/thermalSettings.js';
import CalibrationSlip from './CalibrationSlip.jsx';
import { Field, inputClass } from './formControls.jsx';
import SlipPrintStyle from './SlipPrintStyle.jsx';

// [label, field, min, max, step, hint]
const INPUTS = [
  ['Roll Paper (mm)', 'paper_width', 40, 120, 1],
  [
    'Printable Width (mm)',
    'printable_width',
    32,
    115,
    0.5,
    'Actual thermal head width (48mm for 58mm roll, 72mm for 80mm roll)',
  ],
  ['End Feed (lines)', 'feed_lines', 0, 8, 1],
  ['Left Margin (mm)', 'padding_left', 0, 15, 0.5],
  ['Right Margin (mm)', 'padding_right', 0, 15, 0.5],
  ['Top/Bot Pad (mm)', 'padding_y', 0, 15, 0.5],
  ['Body Font (px)', 'font_size', 7, 24, 0.5],
  ['Title Font (px)', 'header_font_size', 10, 32, 0.5],
  ['Line Height', 'line_height', 0.9, 2.5, 0.05],
  ['Letter Space (px)', 'letter_spacing', -2, 5, 0.1],
  [
    'ESC/POS Columns',
    'chars_per_line',
    20,
    64,
    1,
    'Characters per line for Bluetooth ESC/POS thermal printers',
  ],
];

const SELECTS = [
  [
    'Font Family',
    'font_family',
    [
      ['mono', 'Monospace (Receipt)'],
      ['sans', 'Clean Sans-Serif'],
      ['serif', 'Classic Serif'],
    ],
  ],
  [
    'Print Weight',
    'font_weight',
    [
      ['400', 'Regular (400)'],
      ['500', 'Medium (500)'],
      ['600', 'Semibold (600)'],
      ['700', 'Bold (700)'],
    ],
  ],
];

function PresetButtons({ paperWidth, onPreset, onReset }) {
  return (
    <div className="flex flex-wrap items-center gap-2">
      {THERMAL_PRESETS.map((preset) => {
        const active = preset.values.paper_width === paperWidth;
        return (
          <button
            key={preset.id}
            type="button"
            title={preset.label}
            aria-pressed={active}
            onClick={() => onPreset(preset.id)}
            className={`rounded-md border px-3 py-1 text-xs font-bold transition ${
              active
                ? 'border-slate-900 bg-slate-900 text-white'
                : 'border-slate-300 bg-white text-slate-700 hover:border-slate-500'
            }`}
          >
            {preset.values.paper_width}mm
          </button>
        );
      })}
      <button
        type="button"
        title="Reset thermal calibration to defaults"
        onClick={onReset}
        className="inline-flex items-center gap-1 rounded-md border border-slate-300 bg-white px-3 py-1 text-xs font-semibold text-slate-600 hover:border-red-400 hover:text-red-600"
      >
        <RotateCcw className="h-3.5 w-3.5" aria-hidden="true" /> Reset
      </button>
    </div>
  );
}

// thermal: the record as typed; store: the form's texts shown on the slip.
export default function ThermalCalibration({ thermal, store, onChange }) {
  const slipRef = useRef(null);
  const n = normalizeThermalSettings(thermal);
  const setValue = (field, value) => onChange({ ...thermal, [field]: value });

  return (
    <div className="rounded-xl border border-slate-200 bg-slate-50 p-4">
      <div className="mb-3 flex flex-wrap items-start justify-between gap-3">
        <div>
          <h3 className="flex items-center gap-2 text-sm font-bold text-slate-900">
            <Ruler className="h-4 w-4 text-emerald-600" aria-hidden="true" />
            Thermal Printer Calibration
          </h3>
          <p className="text-xs text-slate-500">
            Tune roll width, typography, margins, and feed lines to match your physical thermal
            printer.
          </p>
        </div>
        <PresetButtons
          paperWidth={n.paper_width}
          onPreset={(id) => onChange(applyThermalPreset(thermal, id))}
          onReset={() => onChange({ ...THERMAL_DEFAULTS })}
        />
      </div>

      <div className="grid gap-5 xl:grid-cols-[minmax(0,1fr)_auto]">
        <div className="grid grid-cols-2 content-start gap-3 md:grid-cols-3">
          {INPUTS.map(([label, field, min, max, step, hint]) => (
            <Field key={field} id={`thermal-${field}`} label={label} hint={hint}>
              <input
                id={`thermal-${field}`}
                type="number"
                min={min}
                max={max}
                step={step}
                value={thermal[field] ?? ''}
                onChange={(event) => setValue(field, event.target.value)}
                className={inputClass}
              />
            </Field>
          ))}
          {SELECTS.map(([label, field, options]) => (
            <Field key={field} id={`thermal-${field}`} label={label}>
              <select
                id={`thermal-${field}`}
                value={n[field]}
                onChange={(event) => setValue(field, event.target.value)}
                className={inputClass}
              >
                {options.map(([value, text]) => (
                  <option key={value} value={value}>
                    {text}
                  </option>
                ))}
              </select>
            </Field>
          ))}
        </div>

        <div className="flex min-w-0 flex-col items-start gap-3">
          <CalibrationSlip n={n} store={store} ref={slipRef} />
          <button
            type="button"
            onClick={() => window.print()}
            className="inline-flex items-center gap-2 rounded-lg bg-slate-900 px-4 py-2 text-sm font-semibold text-white hover:bg-slate-800"
          >
            <Printer className="h-4 w-4" aria-hidden="true" /> Print Calibration Slip
          </button>
        </div>
      </div>
      <SlipPrintStyle n={n} slipRef={slipRef} />
    </div>
  );
}
