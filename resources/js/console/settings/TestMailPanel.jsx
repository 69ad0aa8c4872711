// Sends a test message through the saved mail settings to one address. Unsaved edits of the
// form are not part of the test.
import { useState } from 'react';
import { Send } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { writeToCloud } from '../shared/cloudCalls.js';
import { TextField } from '../shared/FormFields.jsx';
import { Button, Panel } from '../shared/ui.jsx';

export default function TestMailPanel() {
  const [address, setAddress] = useState('');
  const [sending, setSending] = useState(false);
  // null, or {ok, text}.
  const [outcome, setOutcome] = useState(null);

  const send = async () => {
    if (!address.trim()) {
      window.alert('Please enter an email address to receive the test message.');
      return;
    }
    setSending(true);
    setOutcome(null);
    const result = await writeToCloud({
      method: 'post',
      url: API.platformTestEmail,
      data: { test_email: address.trim() },
    });
    setSending(false);
    setOutcome(
      result.ok
        ? { ok: true, text: result.data.message || 'Test email dispatched successfully!' }
        : { ok: false, text: result.message },
    );
  };

  return (
    <Panel title="Test Outgoing SMTP Connection">
      <div className="flex flex-wrap items-end gap-3">
        <TextField
          label="Test recipient"
          type="email"
          placeholder="Enter recipient email address..."
          value={address}
          onValue={setAddress}
          className="min-w-64 flex-1"
        />
        <Button variant="primary" icon={Send} disabled={sending} onClick={send}>
          {sending ? 'Sending...' : 'Send Test Mail'}
        </Button>
      </div>
      {outcome && (
        <p
          role="status"
          className={`mt-3 rounded-lg border px-4 py-2 text-sm ${
            outcome.ok
              ? 'border-emerald-200 bg-emerald-50 text-emerald-800'
              : 'border-red-200 bg-red-50 text-red-700'
          }`}
        >
          {outcome.text}
        </p>
      )}
    </Panel>
  );
}
