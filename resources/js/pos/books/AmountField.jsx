// A required money field that states its own refusal under it.
import { FIELD, LABEL } from './formStyles.js';

export default function AmountField({ id, label, value, error, placeholder, onChange }) {
  const errorId = `${id}-error`;
  return (
    <div>
      <label htmlFor={id} className={LABEL}>
        {label}
      </label>
      <input
        id={id}
        type="number"
        step="0.01"
        min="0.01"
        required
        autoFocus
        value={value}
        placeholder={placeholder}
        aria-invalid={Boolean(error)}
        aria-describedby={error ? errorId : undefined}
        onChange={(event) => onChange(event.target.value)}
        className={FIELD}
      />
      {error && (
        <p id={errorId} role="alert" className="mt-1 text-sm text-rose-600">
          {error}
        </p>
      )}
    </div>
  );
}
