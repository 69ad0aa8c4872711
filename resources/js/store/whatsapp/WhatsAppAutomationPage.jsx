// WhatsApp preferences at /store/whatsapp: on or off, how messages are delivered (a pre-filled
// chat, or the cloud posting to the store's gateway), the gateway's endpoint and write-only token,
// and the receipt and reminder templates. "Send Test" opens a chat with the reminder filled in.
import { useState } from 'react';
import { FileText, MessageCircle, Send, Truck } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { useAuth } from '../../core/session/AuthContext.jsx';
import {
  Card,
  Field,
  inputClass,
  PageHeader,
  SaveButton,
  SuccessBanner,
  Switch,
} from '../settings/formControls.jsx';
import SecretInput, { secretNotKeptNote } from '../settings/SecretInput.jsx';
import { useStoreForm } from '../settings/useStoreForm.js';
import { useStoreSave } from '../settings/useStoreSave.js';
import DeliveryLog from './DeliveryLog.jsx';
import DeliveryMethodCards from './DeliveryMethodCards.jsx';
import { TEST_PHONE_MISSING, testChatLink } from './testMessage.js';
import {
  LISTED_TAGS,
  PROVIDERS,
  WHATSAPP_SAVE_FAILED,
  WHATSAPP_SAVED,
  WHATSAPP_SAVED_LOCALLY,
  whatsappFormFromStore,
  whatsappRequestBody,
} from './whatsappForm.js';

const TEXTS = {
  saved: () => WHATSAPP_SAVED,
  savedLocally: (_store, body) =>
    WHATSAPP_SAVED_LOCALLY + secretNotKeptNote(body.whatsapp_api_token, 'API token'),
  failed: WHATSAPP_SAVE_FAILED,
};

const templateClass = `${inputClass} font-mono text-xs`;

export default function WhatsAppAutomationPage() {
  const { store } = useAuth();
  const { form, setField } = useStoreForm(store, whatsappFormFromStore);
  const [testPhone, setTestPhone] = useState('');
  const { saving, message, save } = useStoreSave({ url: API.whatsappSettings, texts: TEXTS });

  const submit = (event) => {
    event.preventDefault();
    save(whatsappRequestBody(form));
  };

  const sendTest = () => {
    if (testPhone === '') {
      window.alert(TEST_PHONE_MISSING);
      return;
    }
    const link = testChatLink(testPhone, form.whatsapp_reminder_msg, store);
    window.open(link, '_blank', 'noopener,noreferrer');
  };

  return (
    <form onSubmit={submit} className="mx-auto max-w-5xl space-y-5">
      <PageHeader
        icon={MessageCircle}
        title="WhatsApp Automation & Reminder Hub"
        subtitle="Configure digital receipt delivery and payment reminder messages for customers"
      />
      <SuccessBanner text={message} />
      <Switch
        id="whatsapp-enabled"
        label="Enable WhatsApp Messaging"
        description="Allow 1-click sharing of tax invoices and pending due reminders to customers"
        checked={form.whatsapp_enabled}
        onChange={(value) => setField('whatsapp_enabled', value)}
      />
      <Card icon={Truck} labelledBy="whatsapp-delivery-heading" title="Delivery Method">
        <DeliveryMethodCards
          value={form.whatsapp_provider}
          onChange={(value) => setField('whatsapp_provider', value)}
        />
        {form.whatsapp_provider === PROVIDERS.cloudApi && (
          <div className="mt-4 space-y-3 rounded-lg border border-emerald-200 bg-emerald-50/50 p-4">
            <p className="text-xs text-emerald-800">
              Enter your API URL and Bearer token below. You can update these anytime.
            </p>
            <div className="grid gap-4 md:grid-cols-2">
              <Field id="whatsapp-api-url" label="API Endpoint URL">
                <input
                  id="whatsapp-api-url"
                  type="url"
                  value={form.whatsapp_api_url}
                  onChange={(event) => setField('whatsapp_api_url', event.target.value)}
                  placeholder="https://api.gateway.example/v1/messages or https://hooks.example.com/whatsapp/send"
                  className={inputClass}
                />
              </Field>
              <Field id="whatsapp-api-token" label="API Secret / Bearer Token">
                <SecretInput
                  id="whatsapp-api-token"
                  value={form.whatsapp_api_token}
                  onChange={(value) => setField('whatsapp_api_token', value)}
                  isSet={store?.whatsapp_api_token_set === true}
                  placeholder="Bearer token or API key"
                />
              </Field>
            </div>
          </div>
        )}
      </Card>
      {form.whatsapp_provider === PROVIDERS.cloudApi && <DeliveryLog />}
      <Card icon={FileText} labelledBy="whatsapp-templates-heading" title="Message Templates">
        <p className="mb-3 text-xs text-slate-600">
          Available tags: <span className="font-mono">{LISTED_TAGS.join(', ')}</span>.
        </p>
        <div className="grid gap-4 md:grid-cols-2">
          <Field id="whatsapp-invoice-msg" label="Sales Receipt Invoice Template">
            <textarea
              id="whatsapp-invoice-msg"
              rows={4}
              value={form.whatsapp_invoice_msg}
              onChange={(event) => setField('whatsapp_invoice_msg', event.target.value)}
              className={templateClass}
            />
          </Field>
          <Field id="whatsapp-reminder-msg" label="Pending Due Reminder Template">
            <textarea
              id="whatsapp-reminder-msg"
              rows={4}
              value={form.whatsapp_reminder_msg}
              onChange={(event) => setField('whatsapp_reminder_msg', event.target.value)}
              className={templateClass}
            />
          </Field>
        </div>
      </Card>
      <div className="flex flex-wrap items-center justify-between gap-3">
        <SaveButton saving={saving}>Save WhatsApp Configuration</SaveButton>
        <div className="flex items-center gap-2">
          <label htmlFor="whatsapp-test-phone" className="sr-only">
            Test phone
          </label>
          <input
            id="whatsapp-test-phone"
            type="tel"
            value={testPhone}
            onChange={(event) => setTestPhone(event.target.value)}
            placeholder="Test phone (e.g. 919876543210)"
            className={`${inputClass} w-60`}
          />
          <button
            type="button"
            onClick={sendTest}
            className="inline-flex items-center gap-2 rounded-lg border border-emerald-600 px-4 py-2 text-sm font-semibold whitespace-nowrap text-emerald-700 hover:bg-emerald-50"
          >
            <Send className="h-4 w-4" aria-hidden="true" /> Send Test
          </button>
        </div>
      </div>
    </form>
  );
}
