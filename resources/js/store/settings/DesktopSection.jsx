// Settings of this computer rather than of the store, shown only in the desktop window: whether
// Vesk opens at login. They take effect at once and are not part of the store's saved record.
import { Monitor } from 'lucide-react';
import { Card, Switch } from './formControls.jsx';
import { useAutostart } from './useAutostart.js';

export default function DesktopSection() {
  const autostart = useAutostart();
  return (
    <Card
      icon={Monitor}
      labelledBy="settings-desktop-heading"
      title="This Computer"
      description="Desktop settings of this PC only. They apply at once and are not saved with the store."
    >
      <Switch
        id="settings-open_at_login"
        label="Open Vesk at login"
        description="Start Vesk when someone signs in to this computer, so a counter PC is ready to sell."
        checked={autostart.enabled}
        disabled={autostart.busy}
        onChange={autostart.setEnabled}
      />
      {autostart.error && (
        <p role="alert" className="mt-2 text-sm text-red-600">
          {autostart.error}
        </p>
      )}
    </Card>
  );
}
