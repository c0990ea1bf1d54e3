// Sound in the browser build: the page's audio context is held back until the
// player's first touch (the browser's unlock rule) and runs after it. The page
// is watched from the outside: every AudioContext it makes is recorded before
// the game's script runs, so the test reads the state the browser reports.
//
// VORN_WEB_URL is the page (tools/web.sh --test serves the build and sets it).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPhonePage, PHONE } from './browser.mjs';

const URL = process.env.VORN_WEB_URL ?? 'http://127.0.0.1:8765/index.html';

// Runs before any script of the page: keeps each AudioContext it makes.
const recordContexts = `(() => {
  const Real = window.AudioContext;
  window.vornAudioContexts = [];
  if (!Real) return;
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      window.vornAudioContexts.push(this);
    }
  };
})()`;

const states = (page) => page.eval('window.vornAudioContexts.map((c) => c.state)');

test('the browser build starts its sound on the first touch', async (t) => {
  const { client, close } = await launchBrowser();
  t.after(close);
  const page = await openPhonePage(client);
  await client.Page.addScriptToEvaluateOnNewDocument({ source: recordContexts });
  await page.load(URL);
  await page.waitForLine(/level 1 built/, 60000);
  await page.waitFor('window.vornAudioContexts.length > 0', 'the game to open its audio context');
  const before = await states(page);
  assert.equal(before.length, 1, `one audio context for the game, found ${before.length}`);

  // The first touch anywhere on the game unlocks the sound.
  await page.tap(PHONE.width / 2, PHONE.height / 2);
  await page.waitFor(`window.vornAudioContexts[0].state === 'running'`,
                     `the audio context to run after the first touch (it was '${before[0]}')`);
  assert.doesNotMatch(page.lines.join('\n'), /error.*audio|audio.*error/i);
});
