// A write-only secret (gateway secret key, WhatsApp API token): never shown, never filled from the
// store record. Once the cloud holds one, a blank field keeps it.
import { inputClass } from './formControls.jsx';

export const SECRET_KEPT_PLACEHOLDER = 'saved — leave blank to keep';

export default function SecretInput({ id, value, onChange, isSet, placeholder }) {
  return (
    <input
      id={id}
      type="password"
      autoComplete="new-password"
      value={value}
      onChange={(event) => onChange(event.target.value)}
      placeholder={isSet ? SECRET_KEPT_PLACEHOLDER : placeholder}
      className={inputClass}
    />
  );
}

// Added to a page's saved-on-this-terminal text when a new secret was typed: secrets never rest
// on the device, so that one did not reach anywhere.
export function secretNotKeptNote(typedSecret, what) {
  return typedSecret
    ? ` The ${what} is never stored on this terminal: enter it again once the cloud is reachable.`
    : '';
}
