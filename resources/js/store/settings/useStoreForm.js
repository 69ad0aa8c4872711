// Form state filled from the signed-in store record, and filled again whenever that record
// changes (on entering the page, after a save, after a sign-in check brings a newer copy).
import { useCallback, useState } from 'react';

export function useStoreForm(store, fromStore) {
  const [state, setState] = useState(() => ({ source: store, form: fromStore(store) }));
  let current = state;
  if (state.source !== store) {
    current = { source: store, form: fromStore(store) };
    setState(current);
  }

  const setField = useCallback(
    (name, value) => setState((s) => ({ ...s, form: { ...s.form, [name]: value } })),
    [],
  );
  const updateForm = useCallback((change) => setState((s) => ({ ...s, form: change(s.form) })), []);
  return { form: current.form, setField, updateForm };
}
