// Labelled form controls of the console's forms; each label is tied to its control.
import { useId } from 'react';

const CONTROL =
  'mt-1 w-full rounded-lg border border-slate-200 bg-white px-3 py-2 text-sm text-slate-800 focus:border-slate-400 focus:outline-none';

function Field({ label, className = '', children }) {
  const id = useId();
  return (
    <div className={className}>
      <label htmlFor={id} className="block text-xs font-semibold text-slate-600">
        {label}
      </label>
      {children(id)}
    </div>
  );
}

// `onValue` receives the control's text.
export function TextField({ label, value, onValue, className, ...input }) {
  return (
    <Field label={label} className={className}>
      {(id) => (
        <input
          id={id}
          value={value ?? ''}
          onChange={(event) => onValue(event.target.value)}
          className={CONTROL}
          {...input}
        />
      )}
    </Field>
  );
}

export function TextAreaField({ label, value, onValue, className, rows = 2, ...input }) {
  return (
    <Field label={label} className={className}>
      {(id) => (
        <textarea
          id={id}
          rows={rows}
          value={value ?? ''}
          onChange={(event) => onValue(event.target.value)}
          className={CONTROL}
          {...input}
        />
      )}
    </Field>
  );
}

// `options`: [{value, label}] or plain texts.
export function SelectField({ label, value, onValue, options, className, ...input }) {
  return (
    <Field label={label} className={className}>
      {(id) => (
        <select
          id={id}
          value={value ?? ''}
          onChange={(event) => onValue(event.target.value)}
          className={CONTROL}
          {...input}
        >
          {options.map((option) => {
            const { value: optionValue, label: optionLabel } =
              typeof option === 'string' ? { value: option, label: option } : option;
            return (
              <option key={optionValue} value={optionValue}>
                {optionLabel}
              </option>
            );
          })}
        </select>
      )}
    </Field>
  );
}

const CONTROLS = { text: TextField, textarea: TextAreaField, select: SelectField };

// A form's fields drawn from their descriptions, two to a row:
//   {name, label, kind: 'text' | 'textarea' | 'select', wide, options, ...the control's attributes}
// `values` holds the form and `set(name)` gives a field's change handler; a wide field spans the
// row.
export function FieldList({ fields, values, set }) {
  return (
    <div className="grid gap-4 sm:grid-cols-2">
      {fields.map(({ name, kind = 'text', wide = false, ...attributes }) => {
        const Control = CONTROLS[kind];
        return (
          <Control
            key={name}
            value={values[name]}
            onValue={set(name)}
            className={wide ? 'sm:col-span-2' : undefined}
            {...attributes}
          />
        );
      })}
    </div>
  );
}

export const INLINE_CONTROL =
  'rounded-lg border border-slate-200 bg-white px-2.5 py-1.5 text-sm text-slate-700';

// A label and its control on one line, as in tool rows; `children(id)` draws the control.
export function InlineField({ label, children }) {
  const id = useId();
  return (
    <span className="flex items-center gap-2 text-sm">
      <label htmlFor={id} className="font-medium text-slate-600">
        {label}
      </label>
      {children(id)}
    </span>
  );
}
