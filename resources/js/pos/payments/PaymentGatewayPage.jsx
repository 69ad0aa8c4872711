// The store's own payment details at /store/payment-gateway: the UPI payee address and name used
// by the counter's QR, receipts and reminders, and an online card gateway's keys (the secret is
// write-only). A live QR shows what a customer would scan.
import { useState } from 'react';
import { CreditCard, Smartphone, Wallet } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { useAuth } from '../../core/session/AuthContext.jsx';
import {
  Card,
  Field,
  inputClass,
  PageHeader,
  SaveButton,
  SuccessBanner,
} from '../../store/settings/formControls.jsx';
import SecretInput, { secretNotKeptNote } from '../../store/settings/SecretInput.jsx';
import { useStoreForm } from '../../store/settings/useStoreForm.js';
import { useStoreSave } from '../../store/settings/useStoreSave.js';
import {
  GATEWAY_PROVIDERS,
  GATEWAY_SAVE_FAILED,
  GATEWAY_SAVED,
  GATEWAY_SAVED_LOCALLY,
  gatewayFormFromStore,
  gatewayRequestBody,
  providerOf,
} from './gatewayForm.js';
import LiveQrPreview from './LiveQrPreview.jsx';

const TEXTS = {
  saved: () => GATEWAY_SAVED,
  savedLocally: (_store, body) =>
    GATEWAY_SAVED_LOCALLY + secretNotKeptNote(body.gateway_secret, 'secret key'),
  failed: GATEWAY_SAVE_FAILED,
};

export default function PaymentGatewayPage() {
  const { store } = useAuth();
  const { form, setField } = useStoreForm(store, gatewayFormFromStore);
  const [testAmount, setTestAmount] = useState('100');
  const { saving, message, save } = useStoreSave({ url: API.gatewaySettings, texts: TEXTS });
  const provider = providerOf(form.gateway_provider);
  const bind = (field) => ({
    id: `gateway-${field}`,
    value: form[field],
    onChange: (event) => setField(field, event.target.value),
    className: inputClass,
  });

  const submit = (event) => {
    event.preventDefault();
    save(gatewayRequestBody(form));
  };

  return (
    <div className="mx-auto max-w-6xl space-y-5">
      <PageHeader
        icon={Wallet}
        title="Store Payment Gateway & UPI QR"
        subtitle="Configure your store's own UPI VPA and online payment credentials for POS terminals"
      />
      <SuccessBanner text={message} />
      <div className="grid gap-5 lg:grid-cols-[minmax(0,1fr)_320px]">
        <form onSubmit={submit} className="space-y-5">
          <Card
            icon={Smartphone}
            labelledBy="gateway-upi-heading"
            title="Direct UPI Dynamic QR Code"
            description="Customers scan this QR code directly at your checkout counter using GPay, PhonePe, Paytm, or BHIM. Zero payment gateway fees!"
          >
            <div className="grid gap-4 md:grid-cols-2">
              <Field id="gateway-upi_id" label="Store UPI VPA / ID *">
                <input
                  type="text"
                  required
                  placeholder="e.g. mystore@okicici"
                  {...bind('upi_id')}
                />
              </Field>
              <Field id="gateway-upi_name" label="Merchant Display Name">
                <input type="text" placeholder="e.g. Main Flagship Store" {...bind('upi_name')} />
              </Field>
            </div>
          </Card>
          <Card
            icon={CreditCard}
            labelledBy="gateway-online-heading"
            title="Online Payment Gateway (Store-Based)"
          >
            <div className="grid gap-4 md:grid-cols-2">
              <Field
                id="gateway-gateway_provider"
                label="Select Gateway Provider"
                className="md:col-span-2"
              >
                <select {...bind('gateway_provider')}>
                  {GATEWAY_PROVIDERS.map((option) => (
                    <option key={option.value} value={option.value}>
                      {option.label}
                    </option>
                  ))}
                </select>
              </Field>
              {provider.keyLabel && (
                <>
                  <Field id="gateway-gateway_key" label={provider.keyLabel}>
                    <input
                      type="text"
                      placeholder={provider.keyPlaceholder}
                      {...bind('gateway_key')}
                    />
                  </Field>
                  <Field id="gateway-gateway_secret" label={provider.secretLabel}>
                    <SecretInput
                      id="gateway-gateway_secret"
                      value={form.gateway_secret}
                      onChange={(value) => setField('gateway_secret', value)}
                      isSet={store?.gateway_secret_set === true}
                      placeholder="••••••••••••••••"
                    />
                  </Field>
                </>
              )}
            </div>
          </Card>
          <div className="flex justify-end">
            <SaveButton saving={saving}>Save Payment Settings</SaveButton>
          </div>
        </form>
        <LiveQrPreview form={form} amount={testAmount} onAmountChange={setTestAmount} />
      </div>
    </div>
  );
}
