import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import {
  DEFAULT_INVOICE_TEMPLATE,
  DEFAULT_REMINDER_TEMPLATE,
  whatsappFormFromStore,
  whatsappRequestBody,
} from './whatsappForm.js';

// The cloud fills the same defaults for a store that never saved its own templates.
const shared = JSON.parse(
  readFileSync(path.resolve(__dirname, '../../../../tests/cases/whatsapp_templates.json'), 'utf8'),
);

describe('WhatsApp form', () => {
  it('has the default templates the cloud uses', () => {
    expect(DEFAULT_INVOICE_TEMPLATE).toBe(shared.invoice);
    expect(DEFAULT_REMINDER_TEMPLATE).toBe(shared.reminder);
    expect(DEFAULT_INVOICE_TEMPLATE.split('\n')).toHaveLength(6);
    expect(DEFAULT_INVOICE_TEMPLATE.codePointAt(0)).toBe(0x1f9fe);
    expect(DEFAULT_REMINDER_TEMPLATE.codePointAt(0)).toBe(0x1f514);
  });

  it.each([
    ['no WhatsApp fields', {}, { whatsapp_enabled: false, whatsapp_provider: 'web' }],
    ['enabled', { whatsapp_enabled: true }, { whatsapp_enabled: true }],
    ['enabled as 1', { whatsapp_enabled: 1 }, { whatsapp_enabled: true }],
    ['an unknown method', { whatsapp_provider: 'sms' }, { whatsapp_provider: 'web' }],
    [
      'the gateway method',
      { whatsapp_provider: 'cloud_api', whatsapp_api_url: 'https://gw.example/send' },
      { whatsapp_provider: 'cloud_api', whatsapp_api_url: 'https://gw.example/send' },
    ],
    [
      'empty templates',
      { whatsapp_invoice_msg: '', whatsapp_reminder_msg: null },
      {
        whatsapp_invoice_msg: DEFAULT_INVOICE_TEMPLATE,
        whatsapp_reminder_msg: DEFAULT_REMINDER_TEMPLATE,
      },
    ],
    [
      'its own reminder',
      { whatsapp_reminder_msg: 'Pay {due}' },
      { whatsapp_reminder_msg: 'Pay {due}' },
    ],
    [
      'a token the cloud should never send',
      { whatsapp_api_token: 'tok' },
      { whatsapp_api_token: '' },
    ],
  ])('loads a store record with %s', (_case, store, expected) => {
    expect(whatsappFormFromStore(store)).toMatchObject(expected);
  });

  it('sends the six fields whatever the method', () => {
    const form = {
      ...whatsappFormFromStore({}),
      whatsapp_api_url: 'https://gw.example/send',
      whatsapp_api_token: 'new-token',
    };
    expect(whatsappRequestBody(form)).toEqual({
      whatsapp_enabled: false,
      whatsapp_provider: 'web',
      whatsapp_api_url: 'https://gw.example/send',
      whatsapp_api_token: 'new-token',
      whatsapp_invoice_msg: DEFAULT_INVOICE_TEMPLATE,
      whatsapp_reminder_msg: DEFAULT_REMINDER_TEMPLATE,
    });
  });
});
