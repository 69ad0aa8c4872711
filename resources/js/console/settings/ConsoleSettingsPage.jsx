// Platform administration: the database tools, and the settings form (downloads, branding,
// mail, receipt templates) saved as one object.
import { useCallback, useEffect, useState } from 'react';
import { Save } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { readFromCloud, writeToCloud } from '../shared/cloudCalls.js';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { setPlatformCurrency } from '../shared/platformCurrency.js';
import { Button, FailureLine, PageHeader } from '../shared/ui.jsx';
import DatabaseTab from './DatabaseTab.jsx';
import { statusFigures, statusOf } from './databaseStatus.js';
import { SettingsPanels, SETTINGS_TAB_PANELS } from './SettingsFormTabs.jsx';
import {
  settingsAfterSave,
  settingsBody,
  settingsWithAnswer,
  SETTINGS_DEFAULTS,
} from './settingsObject.js';
import TestMailPanel from './TestMailPanel.jsx';

const SAVED_TEXT =
  'All system settings, platform download links, and configurations updated successfully.';
const SAVED_BANNER_MS = 4000;

const TABS = [
  { key: 'database', label: 'Safe Database & Migrations' },
  { key: 'downloads', label: 'Platform Downloads & Releases' },
  { key: 'general', label: 'General & Regional' },
  { key: 'mail', label: 'SMTP Mail Gateway' },
  { key: 'receipts', label: 'Receipt Templates' },
];

function useDatabaseStatus() {
  const [status, setStatus] = useState(null);
  const [loading, setLoading] = useState(true);
  const load = useCallback(() => {
    setLoading(true);
    readFromCloud(API.platformDatabaseStatus).then((result) => {
      if (result.ok) setStatus(statusOf(result.data));
      else console.error('Console database status load failed:', result.message);
      setLoading(false);
    });
  }, []);
  useEffect(load, [load]);
  return { status, loading, load };
}

function ConsoleSettingsPage() {
  const [activeTab, setActiveTab] = useState(TABS[0].key);
  const [settings, setSettings] = useState(() => ({ ...SETTINGS_DEFAULTS }));
  const [loadFailure, setLoadFailure] = useState(null);
  const [saving, setSaving] = useState(false);
  const [saved, setSaved] = useState(false);
  const database = useDatabaseStatus();
  const pending = statusFigures(database.status).pending;

  useEffect(() => {
    readFromCloud(API.platformSettings).then((result) => {
      if (result.ok) setSettings(settingsWithAnswer(result.data));
      else {
        console.error('Console settings load failed:', result.message);
        setLoadFailure(`The saved settings could not be loaded: ${result.message}`);
      }
    });
  }, []);

  useEffect(() => {
    if (!saved) return undefined;
    const timer = setTimeout(() => setSaved(false), SAVED_BANNER_MS);
    return () => clearTimeout(timer);
  }, [saved]);

  const set = (key) => (value) => setSettings((current) => ({ ...current, [key]: value }));

  const save = async (event) => {
    event.preventDefault();
    setSaving(true);
    const result = await writeToCloud({
      method: 'post',
      url: API.platformSettings,
      data: settingsBody(settings),
    });
    setSaving(false);
    if (!result.ok) {
      window.alert(`Failed to save settings: ${result.message}`);
      return;
    }
    setPlatformCurrency(settings.default_currency);
    setSettings(settingsAfterSave);
    setSaved(true);
  };

  const tab = TABS.find((entry) => entry.key === activeTab);
  const tabPanels = SETTINGS_TAB_PANELS[tab.key];
  return (
    <div>
      <PageHeader
        title="System & Database Administration"
        description="Execute safe database migrations, manage platform downloads, SMTP delivery, and platform defaults."
      />
      {loadFailure && <FailureLine>{loadFailure}</FailureLine>}
      {saved && (
        <p
          role="status"
          className="mb-4 rounded-lg border border-emerald-200 bg-emerald-50 px-4 py-2 text-sm font-medium text-emerald-800"
        >
          {SAVED_TEXT}
        </p>
      )}
      <div role="tablist" className="mb-6 flex flex-wrap gap-2">
        {TABS.map((entry) => (
          <button
            key={entry.key}
            type="button"
            role="tab"
            aria-selected={entry.key === activeTab}
            onClick={() => setActiveTab(entry.key)}
            className={`flex items-center gap-2 rounded-lg border px-4 py-2 text-sm font-semibold ${
              entry.key === activeTab
                ? 'border-slate-900 bg-slate-900 text-white'
                : 'border-slate-200 bg-white text-slate-600 hover:bg-slate-50'
            }`}
          >
            {entry.label}
            {entry.key === 'database' && pending > 0 && (
              <span className="rounded-full bg-amber-400 px-2 py-0.5 text-xs text-slate-900">
                {pending} Pending
              </span>
            )}
          </button>
        ))}
      </div>
      <div role="tabpanel" aria-label={tab.label}>
        {tabPanels ? (
          <div className="space-y-4">
            <form onSubmit={save} className="space-y-4">
              <SettingsPanels panels={tabPanels(settings)} settings={settings} set={set} />
              <div className="flex justify-end">
                <Button variant="primary" type="submit" icon={Save} disabled={saving}>
                  {saving ? 'Saving Settings...' : 'Save All Settings'}
                </Button>
              </div>
            </form>
            {tab.key === 'mail' && <TestMailPanel />}
          </div>
        ) : (
          <DatabaseTab
            status={database.status}
            loadingStatus={database.loading}
            onRefresh={database.load}
          />
        )}
      </div>
    </div>
  );
}

export default operatorOnly(ConsoleSettingsPage);
