// The console's one form dialog: its fields (see FieldList), "Cancel", and a submit button that
// reads "Saving..." while `onSave(form)` runs. `onSave` resolves to the write's result: the
// dialog closes itself after a success and stays open, with what was typed, after a failure.
import { useId, useState } from 'react';
import Dialog from './Dialog.jsx';
import { FieldList } from './FormFields.jsx';
import { Button } from './ui.jsx';
import { useFormFields } from './useFormFields.js';

export default function FormDialog({ title, submitLabel, initial, fields, onSave, onClose }) {
  const formId = useId();
  const [form, set] = useFormFields(initial);
  const [busy, setBusy] = useState(false);

  const submit = async (event) => {
    event.preventDefault();
    setBusy(true);
    let result;
    try {
      result = await onSave(form);
    } finally {
      setBusy(false);
    }
    if (result?.ok) onClose();
  };

  return (
    <Dialog
      title={title}
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button variant="primary" type="submit" form={formId} disabled={busy}>
            {busy ? 'Saving...' : submitLabel}
          </Button>
        </>
      }
    >
      <form id={formId} onSubmit={submit}>
        <FieldList fields={fields} values={form} set={set} />
      </form>
    </Dialog>
  );
}
