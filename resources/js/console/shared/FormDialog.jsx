// A dialog around a form: "Cancel" and a submit button that reads "Saving..." while `onSubmit`
// (an async operation) runs. The dialog stays open when the save fails; its owner closes it.
import { useId, useState } from 'react';
import Dialog from './Dialog.jsx';
import { Button } from './ui.jsx';

export default function FormDialog({ title, submitLabel, onSubmit, onClose, width, children }) {
  const formId = useId();
  const [busy, setBusy] = useState(false);

  const submit = async (event) => {
    event.preventDefault();
    setBusy(true);
    try {
      await onSubmit();
    } finally {
      setBusy(false);
    }
  };

  return (
    <Dialog
      title={title}
      onClose={onClose}
      width={width}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button variant="primary" type="submit" form={formId} disabled={busy}>
            {busy ? 'Saving...' : submitLabel}
          </Button>
        </>
      }
    >
      <form id={formId} onSubmit={submit} className="grid gap-4 sm:grid-cols-2">
        {children}
      </form>
    </Dialog>
  );
}
