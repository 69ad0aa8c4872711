// The help centre and the about page in Chromium, signed in to a store through vesk-serve and
// vesk-cloud.
import assert from 'node:assert/strict';
import os from 'node:os';
import { after, before, describe, it } from 'node:test';
import { startSessionSuite } from '../session/fixtures.mjs';
import {
  AboutScreen,
  HelpCenterScreen,
  MANUALS,
  projectVersion,
  signInToNewStore,
} from './screens.mjs';

let suite;
before(async () => {
  suite = await startSessionSuite();
});
after(() => suite?.close());

describe('help centre', () => {
  it('opens in Bengali, switches language and searches', async () => {
    const { context, page } = await suite.newPage();
    await signInToNewStore(page, suite.stack, 'csharp');
    const help = new HelpCenterScreen(page);
    await help.open();

    await help.title('bn').waitFor();
    assert.equal(await help.languageButton('bn').getAttribute('aria-pressed'), 'true');
    assert.deepEqual(
      await help.topicTitles(),
      MANUALS.bn.topics.getting_started.map((topic) => topic.title),
    );
    await help.chooseLanguage('en');
    await help.search.fill('f5');
    assert.deepEqual(await help.topicTitles(), [
      'Offline Billing Reliability',
      'Master Keyboard Shortcuts',
    ]);
    assert.equal(await help.sectionList.count(), 0);

    await help.search.fill('Sync');
    await help.chooseLanguage('hi');
    assert.equal(await help.search.inputValue(), 'Sync');
    assert.deepEqual(await help.topicTitles(), ['बिना इंटरनेट के ऑफलाइन बिलिंग']);

    await help.search.fill('zzz');
    await page.getByText('No manual guides found matching "zzz".').waitFor();
    await page.getByRole('button', { name: 'Clear' }).click();
    await help.sectionList.waitFor();
    assert.equal(await help.search.inputValue(), '');
    await context.close();
  });
});

describe('about page', () => {
  it("shows this build, the store's currency code and the connectivity", async () => {
    const { context, page } = await suite.newPage();
    await signInToNewStore(page, suite.stack, 'web');
    const about = new AboutScreen(page);
    await about.open();

    const version = `v${projectVersion()} (${os.type()} Build)`;
    assert.equal(await about.row('Release Version:'), version);
    assert.equal(await about.row('Cloud API Gateway:'), 'Vesk Cloud REST v1');
    assert.equal(await about.row('Currency Symbol:'), '৳ (BDT)');
    assert.equal(await about.row('Active Operator:'), 'Karim Rahman [Admin]');
    await about.chip('Cloud Online').waitFor();

    await context.setOffline(true);
    await about.chip('Offline Active').waitFor();
    await context.close();
  });
});
