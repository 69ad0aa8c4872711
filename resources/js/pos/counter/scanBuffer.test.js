import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createScanBuffer } from './scanBuffer.js';

function press(handler, key, extra = {}) {
  const event = {
    key,
    target: document.body,
    preventDefault: vi.fn(),
    stopPropagation: vi.fn(),
    ...extra,
  };
  handler(event);
  return event;
}

// Types each character after `gap` ms and then the closing key after `closeGap` ms.
function type(handler, text, { gap = 20, closeGap = 20, closeKey = 'Enter' } = {}) {
  for (const ch of text) {
    vi.advanceTimersByTime(gap);
    press(handler, ch);
  }
  vi.advanceTimersByTime(closeGap);
  return press(handler, closeKey);
}

describe('scan buffer', () => {
  let onCode;
  let blocked;
  let handler;

  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(1_000_000);
    onCode = vi.fn(() => true);
    blocked = false;
    handler = createScanBuffer({ isBlocked: () => blocked, onCode, timeOf: () => Date.now() });
  });
  afterEach(() => vi.useRealTimers());

  it.each([
    ['scanner speed, Enter', { gap: 20, closeGap: 20 }, '8901'],
    ['scanner speed, Tab', { closeKey: 'Tab' }, '8901'],
    ['gaps of exactly 120 ms and closing at 150 ms', { gap: 120, closeGap: 150 }, '8901'],
    ['a pause of 121 ms restarts the buffer', { gap: 121 }, null],
    ['closing after 151 ms is not a scan', { closeGap: 151 }, null],
  ])('%s', (_name, timing, expected) => {
    const event = type(handler, '8901', timing);
    if (expected === null) {
      expect(onCode).not.toHaveBeenCalled();
      expect(event.preventDefault).not.toHaveBeenCalled();
    } else {
      expect(onCode).toHaveBeenCalledWith(expected);
      expect(event.preventDefault).toHaveBeenCalled();
      expect(event.stopPropagation).toHaveBeenCalled();
    }
  });

  it('keeps only the characters typed after the last pause', () => {
    press(handler, 'x');
    vi.advanceTimersByTime(500);
    type(handler, 'AB12');
    expect(onCode).toHaveBeenCalledWith('AB12');
  });

  it('needs at least two characters', () => {
    type(handler, '7');
    expect(onCode).not.toHaveBeenCalled();
  });

  it('lets the closing key through when the code matches no product, and starts afresh', () => {
    onCode.mockReturnValue(false);
    const event = type(handler, '0000');
    expect(onCode).toHaveBeenCalledWith('0000');
    expect(event.preventDefault).not.toHaveBeenCalled();
    vi.advanceTimersByTime(10);
    press(handler, 'Enter');
    expect(onCode).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a counter dialog is open', () => (blocked = true), {}],
    ['Ctrl is held', () => {}, { ctrlKey: true }],
    ['Alt is held', () => {}, { altKey: true }],
    ['Meta is held', () => {}, { metaKey: true }],
  ])('ignores keys while %s', (_name, setup, modifiers) => {
    setup();
    for (const ch of '8901') {
      vi.advanceTimersByTime(10);
      press(handler, ch, modifiers);
    }
    vi.advanceTimersByTime(10);
    press(handler, 'Enter', modifiers);
    expect(onCode).not.toHaveBeenCalled();
  });

  it.each(['input', 'textarea', 'select'])('ignores keys typed into a %s', (tag) => {
    const field = document.createElement(tag);
    for (const ch of '8901') {
      vi.advanceTimersByTime(10);
      press(handler, ch, { target: field });
    }
    vi.advanceTimersByTime(10);
    press(handler, 'Enter', { target: field });
    expect(onCode).not.toHaveBeenCalled();
  });

  it('ignores keys whose name is not one character', () => {
    vi.advanceTimersByTime(10);
    press(handler, '8');
    vi.advanceTimersByTime(10);
    press(handler, 'Shift');
    vi.advanceTimersByTime(10);
    press(handler, '9');
    vi.advanceTimersByTime(10);
    press(handler, 'Enter');
    expect(onCode).toHaveBeenCalledWith('89');
  });

  it("measures the gaps from the keys' own time stamps, so handlers that run late still see a scan", () => {
    const stamped = createScanBuffer({ isBlocked: () => false, onCode });
    // The keys arrived 10 ms apart; the page was busy and ran their handlers 150 ms apart.
    let stamp = 5_000;
    for (const ch of '8901') {
      stamp += 10;
      vi.advanceTimersByTime(150);
      press(stamped, ch, { timeStamp: stamp });
    }
    press(stamped, 'Enter', { timeStamp: stamp + 10 });
    expect(onCode).toHaveBeenCalledWith('8901');

    onCode.mockClear();
    for (const ch of '8901') {
      stamp += 200; // a person typing: each key long after the last
      press(stamped, ch, { timeStamp: stamp });
    }
    press(stamped, 'Enter', { timeStamp: stamp + 10 });
    expect(onCode).not.toHaveBeenCalled();
  });
});
