import { describe, expect, it } from 'vitest';
import {
  clickToChatLink,
  invoiceMessage,
  isSafeWhatsappUrl,
  whatsappShareUrl,
} from './whatsappShare.js';

const order = { inv_id: 'INV-0007-000042', amount: 106.2, paid: 100, due: 6.2 };

describe('invoiceMessage', () => {
  it('states the amounts as the order stores them', () => {
    expect(invoiceMessage(order, 'Corner Mart', 'Rs.')).toBe(
      'Tax Invoice #INV-0007-000042 from Corner Mart. Total: Rs. 106.2, Paid: 100, Due: 6.2. Thank you!',
    );
  });
});

describe('clickToChatLink', () => {
  it.each([
    ['+91 98765-43210', 'https://wa.me/919876543210?text=Hi%20%26%20bye'],
    ['(040) 123', 'https://wa.me/040123?text=Hi%20%26%20bye'],
    [null, 'https://wa.me/?text=Hi%20%26%20bye'],
  ])('%s', (phone, link) => {
    expect(clickToChatLink(phone, 'Hi & bye')).toBe(link);
  });
});

describe('whatsappShareUrl', () => {
  it.each([
    ['https://wa.me/1?text=x', true],
    ['  https://api.whatsapp.com/send?phone=1 ', true],
    ['whatsapp://send?phone=1&text=x', true],
    ['javascript:alert(1)', false],
    ['JavaScript:alert(1)', false],
    ['http://wa.me/1', false],
    ['data:text/html,<script>1</script>', false],
    ['file:///etc/passwd', false],
    ['/relative/path', false],
    ['', false],
    [42, false],
  ])('cloud link %j is safe: %s', (url, safe) => {
    expect(isSafeWhatsappUrl(url)).toBe(safe);
    const shared = whatsappShareUrl(
      { ...order, customer_phone: '+91 98765-43210', whatsapp_url: url },
      'Corner Mart',
      'Rs.',
    );
    if (safe) expect(shared).toBe(url.trim());
    else expect(shared).toMatch(/^https:\/\/wa\.me\/919876543210\?text=Tax%20Invoice%20%23INV/);
  });
});
