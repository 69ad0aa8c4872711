import { describe, expect, it } from 'vitest';
import { DEFAULT_REMINDER_TEMPLATE } from './whatsappForm.js';
import { fillFirstTags, SAMPLE_UPI_ID, testChatLink, testReminderMessage } from './testMessage.js';

const STORE = { name: 'Rahman Store', currency: '৳', upi_id: 'rahman@okbank' };

describe('test message', () => {
  it.each([
    ['each tag once', '{a} and {b}', 'A and B'],
    ['only the first occurrence', '{a}{a} {b} {b}', 'A{a} B {b}'],
    ['tags it does not know', '{a} {inv_id} {total}', 'A {inv_id} {total}'],
    ['a value that names a later tag', '{a} {b}', 'A B'],
    ['no tags', 'plain text', 'plain text'],
  ])('fills %s', (_case, template, filled) => {
    expect(
      fillFirstTags(template, [
        ['{a}', 'A'],
        ['{b}', 'B'],
      ]),
    ).toBe(filled);
  });

  it('inserts values literally, replacement patterns included', () => {
    expect(fillFirstTags('Hi {store_name}', [['{store_name}', "A$&B$'C$1"]])).toBe("Hi A$&B$'C$1");
  });

  it('fills the reminder with the sample customer, the store and 500.00', () => {
    expect(testReminderMessage(DEFAULT_REMINDER_TEMPLATE, STORE)).toBe(
      '\u{1F514} *PAYMENT REMINDER*\n' +
        'Dear Valued Customer, you have a pending balance of *৳ 500.00* at Rahman Store.\n' +
        'Please clear via UPI: rahman@okbank. Thank you!',
    );
  });

  it.each([
    [{}, 'My Store', 'Rs.', SAMPLE_UPI_ID],
    [{ name: '', currency: '', upi_id: '' }, 'My Store', 'Rs.', SAMPLE_UPI_ID],
  ])('falls back for a store without %j', (store, name, currency, upi) => {
    expect(testReminderMessage('{store_name}|{currency}|{upi_id}', store)).toBe(
      `${name}|${currency}|${upi}`,
    );
  });

  it.each([
    ['+91 98765-43210', '919876543210'],
    ['919876543210', '919876543210'],
    ['(+880) 1711-234567', '8801711234567'],
    ['no digits', ''],
  ])('opens the chat of %j as %j', (typed, digits) => {
    const link = testChatLink(typed, 'Due {currency} {currency}', STORE);
    expect(link).toBe(`https://wa.me/${digits}?text=${encodeURIComponent('Due ৳ {currency}')}`);
  });
});
