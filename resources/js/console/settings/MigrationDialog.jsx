// Asks before the cloud applies its pending schema migrations.
import { Database } from 'lucide-react';
import Dialog from '../shared/Dialog.jsx';
import { Button } from '../shared/ui.jsx';

export const MIGRATION_STEP_TEXT = 'Apply the pending schema migrations of vesk-cloud';

export default function MigrationDialog({ onConfirm, onClose }) {
  return (
    <Dialog
      title="Execute Safe Database Migration?"
      subtitle={MIGRATION_STEP_TEXT}
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button variant="primary" icon={Database} onClick={onConfirm}>
            Confirm &amp; Run Migration
          </Button>
        </>
      }
    >
      <h3 className="text-sm font-semibold text-slate-800">What happens during this action:</h3>
      <ul className="mt-2 list-disc space-y-1 pl-5 text-sm text-slate-600">
        <li>Pending schema migrations will be applied to the database.</li>
        <li>New database tables and columns will be created.</li>
        <li className="font-bold text-slate-800">
          Existing data and records will be preserved safely.
        </li>
        <li>
          Each migration runs in its own transaction and is recorded once it has been applied.
        </li>
      </ul>
    </Dialog>
  );
}
