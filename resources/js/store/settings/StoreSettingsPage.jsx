// Store settings at /store/settings: currency, contact details, print and theme defaults, thermal
// calibration, GST and bank details, saved as one record. Without the cloud the record is applied
// on this terminal and queued, so the next load from the cloud does not undo it. In the desktop
// window a last section holds this computer's own settings.
import { Settings } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { hasBridgeMethod } from '../../core/layouts/desktopBridge.js';
import { loadOfflineStore } from '../../core/offline/onDemand.js';
import { useAuth } from '../../core/session/AuthContext.jsx';
import { useTheme } from '../../core/theme/ThemeContext.jsx';
import CurrencySection from './CurrencySection.jsx';
import DesktopSection from './DesktopSection.jsx';
import { PageHeader, SaveButton, SuccessBanner } from './formControls.jsx';
import PrintingSection from './PrintingSection.jsx';
import {
  savedCurrency,
  savedLocallyMessage,
  savedMessage,
  settingsFormFromStore,
  settingsRequestBody,
} from './settingsForm.js';
import StoreInfoSection from './StoreInfoSection.jsx';
import TaxBankSection from './TaxBankSection.jsx';
import { useStoreForm } from './useStoreForm.js';
import { useStoreSave } from './useStoreSave.js';

const TEXTS = {
  saved: (store) => savedMessage(savedCurrency(store.currency)),
  savedLocally: (store) => savedLocallyMessage(savedCurrency(store.currency)),
  failed: 'Error saving settings',
};

export default function StoreSettingsPage() {
  const { store } = useAuth();
  const { setTheme } = useTheme();
  const { form, setField } = useStoreForm(store, settingsFormFromStore);
  const { saving, message, save } = useStoreSave({
    url: API.settings,
    texts: TEXTS,
    onApplied: async (saved, body) => {
      setTheme(body.default_theme);
      const { saveCachedSetting } = await loadOfflineStore();
      await saveCachedSetting('currency', savedCurrency(saved.currency));
    },
  });

  // Only a missing name or currency blocks the save. Calibration values outside their limits are
  // flagged by their inputs and saved normalised; other fields are checked by the cloud.
  const submit = (event) => {
    event.preventDefault();
    const required = [...event.currentTarget.querySelectorAll('[required]')];
    if (!required.every((field) => field.reportValidity())) return;
    save(settingsRequestBody(form));
  };

  return (
    <form noValidate onSubmit={submit} className="mx-auto max-w-6xl space-y-5">
      <PageHeader
        icon={Settings}
        title="Store Profile & Currency Settings"
        subtitle="Configure store currency, billing preferences, print layout, and company information"
      />
      <SuccessBanner text={message} />
      <CurrencySection currency={form.currency} onChange={(value) => setField('currency', value)} />
      <StoreInfoSection form={form} setField={setField} />
      <PrintingSection form={form} setField={setField} />
      <TaxBankSection form={form} setField={setField} />
      <div className="flex justify-end">
        <SaveButton saving={saving}>Save All Settings & Currency</SaveButton>
      </div>
      {hasBridgeMethod('autostart') && <DesktopSection />}
    </form>
  );
}
