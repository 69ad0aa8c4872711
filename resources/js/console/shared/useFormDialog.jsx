// The one dialog state of a page whose dialog is a record's form: `open(record)` shows the form
// of that record (null for a new one) and `dialog` is the element to draw while it is open.
//
//   const storeForm = useFormDialog({ describe: storeFormDialog, save: writes.save });
//   <Button onClick={() => storeForm.open(null)}>Add New Store</Button> ... {storeForm.dialog}
//
// `describe(record)` gives the dialog's title, submit label, first values and fields;
// `save(record, form)` resolves to the write's result, and the form closes after a success.
import { useCallback, useState } from 'react';
import FormDialog from './FormDialog.jsx';

const CLOSED = undefined;

export function useFormDialog({ describe, save }) {
  const [record, setRecord] = useState(CLOSED);
  const close = useCallback(() => setRecord(CLOSED), []);
  const dialog =
    record === CLOSED ? null : (
      <FormDialog {...describe(record)} onSave={(form) => save(record, form)} onClose={close} />
    );
  return { open: setRecord, dialog };
}
