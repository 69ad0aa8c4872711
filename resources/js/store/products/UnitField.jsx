// The unit of measure: a list of the standard units in their groups, or a text box for a unit of
// the shop's own (custom-unit mode). A unit the list does not hold is offered first, marked
// "(Current / Custom)", so opening the list never changes it.
import { useId } from 'react';
import { standardUnitGroups, standardUnitValue } from './standardUnits.js';

export const CUSTOM_UNIT_CHOICE = '__custom__';

const linkButton = 'text-xs font-semibold text-emerald-700 hover:underline';
const fieldClass =
  'w-full rounded-lg border border-slate-300 bg-white px-3 py-2 text-sm focus:border-emerald-500 focus:outline-none focus:ring-2 focus:ring-emerald-200';

export default function UnitField({ unit, customMode, onUnitChange, onCustomModeChange }) {
  const id = useId();
  const standard = standardUnitValue(unit);
  const choose = (event) => {
    if (event.target.value === CUSTOM_UNIT_CHOICE) onCustomModeChange(true);
    else onUnitChange(event.target.value);
  };
  return (
    <div>
      <div className="mb-1 flex items-baseline justify-between gap-2">
        <label htmlFor={id} className="text-sm font-medium text-slate-700">
          Unit of Measure <span className="font-normal text-slate-400">(একক)</span>
        </label>
        <button
          type="button"
          className={`${linkButton} whitespace-nowrap`}
          onClick={() => onCustomModeChange(!customMode)}
        >
          {customMode ? '← Choose standard unit' : '+ Custom Unit'}
        </button>
      </div>
      {customMode ? (
        <input
          id={id}
          type="text"
          autoFocus
          value={unit}
          placeholder="Type custom unit (e.g. বস্তা, গজ, প্লেট)"
          onChange={(event) => onUnitChange(event.target.value)}
          className={fieldClass}
        />
      ) : (
        <select id={id} value={standard ?? unit} onChange={choose} className={fieldClass}>
          {unit && !standard && <option value={unit}>{`${unit} (Current / Custom)`}</option>}
          {standardUnitGroups.map((group) => (
            <optgroup key={group.label} label={group.label}>
              {group.units.map((u) => (
                <option key={u.value} value={u.value}>
                  {u.label}
                </option>
              ))}
            </optgroup>
          ))}
          <option value={CUSTOM_UNIT_CHOICE}>+ Enter Custom Unit (অন্যান্য / কাস্টম)...</option>
        </select>
      )}
    </div>
  );
}
