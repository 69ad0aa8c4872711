// A form's values and a change handler per field: `set('name')` gives the handler of `name`.
import { useCallback, useState } from 'react';

export function useFormFields(initial) {
  const [form, setForm] = useState(initial);
  const set = useCallback(
    (field) => (value) => setForm((current) => ({ ...current, [field]: value })),
    [],
  );
  return [form, set];
}
