import { describe, expect, it } from 'vitest';
import { loadManual } from './manuals.js';
import { shownTopics } from './manualSearch.js';

const SECTION_IDS = [
  'getting_started',
  'pos_billing',
  'inventory',
  'khata_dues',
  'offline_sync',
  'printer_setup',
  'shortcuts',
];

// Per language and section: [topic title, number of steps], in order.
const TOPICS = {
  en: {
    getting_started: [
      ['1. What is Vesk & How does it work?', 3],
      ['2. Store Configuration Setup', 3],
    ],
    pos_billing: [
      ['How to make a Quick POS Sale', 6],
      ['Customer Due (Baki) Sale', 3],
    ],
    inventory: [['Managing Products & Categories', 4]],
    khata_dues: [['Customer Khata & Due Collection', 4]],
    offline_sync: [['Offline Billing Reliability', 3]],
    printer_setup: [['Thermal & A4 Printer Setup', 3]],
    shortcuts: [['Master Keyboard Shortcuts', 5]],
  },
  bn: {
    getting_started: [
      ['১. Vesk সফটওয়্যার কী এবং কীভাবে কাজ করে?', 3],
      ['২. প্রাথমিক স্টোর কনফিগারেশন সেটআপ', 3],
    ],
    pos_billing: [
      ['কীভাবে দ্রুত পিওএস সেল বা বিল করবেন?', 6],
      ['বাকিতে (Due / Khata) বিক্রি করার নিয়ম', 3],
    ],
    inventory: [['প্রোডাক্ট এবং ক্যাটাগরি ম্যানেজমেন্ট', 4]],
    khata_dues: [['কাস্টমার ডিজিটাল খাতা ও বকেয়া আদায়', 4]],
    offline_sync: [['ইন্টারনেট ছাড়া অফলাইন সেল ও অটো সিঙ্ক', 3]],
    printer_setup: [['থার্মাল রসিদ ও A4 প্রিন্টার সেটআপ', 3]],
    shortcuts: [['গুরুত্বপূর্ণ কীবোর্ড শর্টকাট', 5]],
  },
  hi: {
    getting_started: [
      ['१. Vesk सॉफ्टवेयर क्या है और कैसे काम करता है?', 3],
      ['२. स्टोर की आरंभिक सेटिंग्स', 2],
    ],
    pos_billing: [
      ['तेजी से पीओएस काउंटर सेल कैसे करें?', 6],
      ['उधारी (Baki / Khata) में बिक्री', 3],
    ],
    inventory: [['उत्पाद और स्टॉक प्रबंधन', 3]],
    khata_dues: [['ग्राहक डिजिटल खाता और उधारी वसूली', 4]],
    offline_sync: [['बिना इंटरनेट के ऑफलाइन बिलिंग', 3]],
    printer_setup: [['थर्मल और A4 प्रिंटर सेटअप', 2]],
    shortcuts: [['ज़रूरी कीबोर्ड शॉर्टकट', 5]],
  },
};

describe('manuals', () => {
  it.each(Object.keys(TOPICS))('%s has every section, topic title and step count', async (code) => {
    const manual = await loadManual(code);
    expect(manual.code).toBe(code);
    expect(manual.sections.map((section) => section.id)).toEqual(SECTION_IDS);
    const topics = Object.fromEntries(
      SECTION_IDS.map((id) => [id, manual.topics[id].map((t) => [t.title, t.steps.length])]),
    );
    expect(topics).toEqual(TOPICS[code]);
  });

  it.each(Object.keys(TOPICS))(
    '%s has no empty text and no step twice in a topic',
    async (code) => {
      const manual = await loadManual(code);
      for (const topic of Object.values(manual.topics).flat()) {
        for (const text of [topic.title, topic.description, ...topic.steps])
          expect(text.trim()).not.toBe('');
        expect(new Set(topic.steps).size).toBe(topic.steps.length);
      }
    },
  );

  it('gives the English manual for a language it does not have', async () => {
    expect((await loadManual('fr')).code).toBe('en');
  });
});

const found = (manual, search, section = 'getting_started') =>
  shownTopics(manual, section, search).map(({ sectionId }) => sectionId);

describe('manual search', () => {
  it.each([
    ['en', 'f5', ['offline_sync', 'shortcuts']],
    ['en', 'F5', ['offline_sync', 'shortcuts']],
    // The leading blank is part of the text: "press F5" matches, "F5: Synchronize" does not.
    ['en', ' f5', ['offline_sync']],
    ['en', 'sync', ['getting_started', 'offline_sync', 'shortcuts']],
    ['en', 'zzz', []],
    ['bn', 'f5', ['offline_sync', 'shortcuts']],
    ['bn', 'সিঙ্ক', ['getting_started', 'offline_sync', 'shortcuts']],
    ['hi', 'Sync', ['offline_sync']],
    ['hi', 'ctrl+,', ['getting_started', 'shortcuts']],
  ])('%s manual, "%s" finds topics of %j', async (code, search, sections) => {
    expect(found(await loadManual(code), search)).toEqual(sections);
  });

  it('finds a Bengali word whatever form its nukta letter was typed in', async () => {
    const bengali = await loadManual('bn');
    const precomposed = 'বকে\u09dfা';
    const decomposed = 'বকে\u09af\u09bcা';
    expect(decomposed).not.toBe(precomposed);
    expect(found(bengali, decomposed)).toEqual(found(bengali, precomposed));
    expect(found(bengali, decomposed)).toContain('khata_dues');
  });

  it.each(['', '   '])('shows the chosen section for the search "%s"', async (search) => {
    const english = await loadManual('en');
    expect(found(english, search, 'pos_billing')).toEqual(['pos_billing', 'pos_billing']);
  });
});
