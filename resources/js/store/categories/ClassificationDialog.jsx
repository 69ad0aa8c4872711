// The form to create or edit one category or brand: a name and an optional description. It stays
// open with the message when the save is refused.
import { useId, useState } from 'react';
import FormDialog from '../products/FormDialog.jsx';
import { saveRecord } from '../products/recordWrites.js';

const fieldClass =
  'w-full rounded-lg border border-slate-300 bg-white px-3 py-2 text-sm focus:border-emerald-500 focus:outline-none focus:ring-2 focus:ring-emerald-200';

export default function ClassificationDialog({ kind, record, onSubmitting, onSaved, onCancel }) {
  const nameId = useId();
  const descriptionId = useId();
  const [name, setName] = useState(record?.name ?? '');
  const [description, setDescription] = useState(record?.description ?? '');
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');

  const submit = async () => {
    setSaving(true);
    setError('');
    onSubmitting();
    try {
      const result = await saveRecord(kind, { name, description }, record);
      if (result.ok) onSaved(result);
      else setError(result.message);
    } finally {
      setSaving(false);
    }
  };

  return (
    <FormDialog
      title={kind.dialogTitle(Boolean(record))}
      width="max-w-md"
      error={error}
      saving={saving}
      saveLabel="Save"
      onSubmit={submit}
      onCancel={onCancel}
    >
      <div>
        <label htmlFor={nameId} className="mb-1 block text-sm font-medium text-slate-700">
          Name:
        </label>
        <input
          id={nameId}
          required
          autoFocus
          value={name}
          placeholder={kind.placeholder}
          onChange={(event) => setName(event.target.value)}
          className={fieldClass}
        />
      </div>
      <div>
        <label htmlFor={descriptionId} className="mb-1 block text-sm font-medium text-slate-700">
          Description (Optional):
        </label>
        <textarea
          id={descriptionId}
          rows={3}
          value={description}
          placeholder="Short note or description..."
          onChange={(event) => setDescription(event.target.value)}
          className={fieldClass}
        />
      </div>
    </FormDialog>
  );
}
