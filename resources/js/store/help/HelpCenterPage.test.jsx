import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import HelpCenterPage from './HelpCenterPage.jsx';

const searchBox = () => screen.getByRole('textbox');
const sectionList = () => screen.queryByRole('navigation', { name: 'Manual Sections' });
const topicTitles = () =>
  within(screen.getByRole('region', { name: 'Manual topics' }))
    .queryAllByRole('heading', { level: 3 })
    .map((heading) => heading.textContent);
const languageButton = (label) => screen.getByRole('button', { name: label });

async function openPage() {
  const user = userEvent.setup();
  render(<HelpCenterPage />);
  return user;
}

async function chooseLanguage(user, label, title) {
  await user.click(languageButton(label));
  await screen.findByRole('heading', { name: title });
}

describe('help centre', () => {
  it('opens in Bengali on the first section', async () => {
    await openPage();
    expect(
      screen.getByRole('heading', { name: 'হেল্প ও লার্নিং সেন্টার (ব্যবহার সহায়িকা)' }),
    ).toBeInTheDocument();
    expect(languageButton('বাংলা')).toHaveAttribute('aria-pressed', 'true');
    expect(within(sectionList()).getByRole('button', { name: 'প্রাথমিক সূচনা' })).toHaveAttribute(
      'aria-pressed',
      'true',
    );
    expect(searchBox()).toHaveAttribute('placeholder', 'টপিক, ফিচার বা শর্টকাট খুঁজুন...');
    expect(topicTitles()).toEqual([
      '১. Vesk সফটওয়্যার কী এবং কীভাবে কাজ করে?',
      '২. প্রাথমিক স্টোর কনফিগারেশন সেটআপ',
    ]);
    expect(screen.getAllByText('Step-by-Step Instructions:')).toHaveLength(2);
  });

  it('searching "f5" in English lists the two topics in manual order and hides the sections', async () => {
    const user = await openPage();
    await chooseLanguage(user, 'English', 'Help & Learning Center');
    await user.type(searchBox(), 'f5');
    expect(topicTitles()).toEqual(['Offline Billing Reliability', 'Master Keyboard Shortcuts']);
    expect(sectionList()).toBeNull();
  });

  it.each([
    ['zzz', 'No manual guides found matching "zzz".'],
    ['  zzz ', 'No manual guides found matching "  zzz ".'],
  ])('a search for "%s" with no match says so', async (search, sentence) => {
    const user = await openPage();
    await user.type(searchBox(), search);
    expect(topicTitles()).toEqual([]);
    expect(screen.getByText(sentence, { normalizer: (text) => text })).toBeInTheDocument();
  });

  it('a search of blanks hides the section list but keeps the chosen section', async () => {
    const user = await openPage();
    await user.click(screen.getByRole('button', { name: 'পিওএস কাউন্টার বিলিং' }));
    await user.type(searchBox(), '   ');
    expect(sectionList()).toBeNull();
    expect(topicTitles()).toEqual([
      'কীভাবে দ্রুত পিওএস সেল বা বিল করবেন?',
      'বাকিতে (Due / Khata) বিক্রি করার নিয়ম',
    ]);

    await user.click(screen.getByRole('button', { name: 'Clear' }));
    expect(searchBox()).toHaveValue('');
    expect(screen.queryByRole('button', { name: 'Clear' })).toBeNull();
    expect(
      within(sectionList()).getByRole('button', { name: 'পিওএস কাউন্টার বিলিং' }),
    ).toHaveAttribute('aria-pressed', 'true');
  });

  it('switching to Hindi keeps the search "Sync" and searches the Hindi manual', async () => {
    const user = await openPage();
    await chooseLanguage(user, 'English', 'Help & Learning Center');
    await user.type(searchBox(), 'Sync');
    expect(topicTitles()).toEqual([
      '1. What is Vesk & How does it work?',
      'Offline Billing Reliability',
      'Master Keyboard Shortcuts',
    ]);

    await chooseLanguage(user, 'हिन्दी', 'सहायता एवं लर्निंग सेंटर (उपयोग संदर्शिका)');
    expect(searchBox()).toHaveValue('Sync');
    expect(sectionList()).toBeNull();
    expect(topicTitles()).toEqual(['बिना इंटरनेट के ऑफलाइन बिलिंग']);
    expect(languageButton('हिन्दी')).toHaveAttribute('aria-pressed', 'true');
    expect(languageButton('English')).toHaveAttribute('aria-pressed', 'false');
  });

  it('keeps the chosen section across a change of language', async () => {
    const user = await openPage();
    await user.click(screen.getByRole('button', { name: 'কীবোর্ড শর্টকাট তালিকা' }));
    await chooseLanguage(user, 'English', 'Help & Learning Center');
    expect(screen.getByRole('button', { name: 'Keyboard Shortcuts' })).toHaveAttribute(
      'aria-pressed',
      'true',
    );
    expect(topicTitles()).toEqual(['Master Keyboard Shortcuts']);
    expect(screen.getByText('Ctrl+,: Store Settings & Configuration')).toBeInTheDocument();
  });
});
