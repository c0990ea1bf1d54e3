// The browser build as a player meets it on a phone: the loading screen gives
// way to the main menu, a touch on "TAP TO PLAY" starts the level, the
// progress kept in the browser is there again after a reload, and dragging the
// stick moves the character (its position is read through the page's
// read-only Module.vornTaggedPosition).
//
// VORN_WEB_URL is the page (tools/web.sh --test serves the build and sets it).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync } from 'node:fs';
import { changed, launchBrowser, openPhonePage, share, sleep, PHONE } from './browser.mjs';

const URL = process.env.VORN_WEB_URL ?? 'http://127.0.0.1:8765/index.html';

// What the screens look like, as shares of pixels.
const isGold = (r, g, b) => r > 190 && g > 150 && b < 130;
const isGrass = (r, g, b) => g > 60 && g > r + 15 && g > b + 15;
const titleBand = { x: 0, y: 60, w: PHONE.width, h: 160 };
const islandBand = { x: 0, y: 220, w: PHONE.width, h: 160 };
// The loading screen covers the island; the menu shows it under the title.
const loadingShown = (png) => share(png, isGold, titleBand) > 0.01 && share(png, isGrass) < 0.01;
// "TAP TO PLAY" is white text in the lower part of the menu.
const playButton = { x: PHONE.width / 2, y: 537 };
// Inside the stick's area (the lower part of the game screen), clear of the
// interact button on the right.
const stickFrom = { x: PHONE.width / 2, y: 480 };
const buttonBand = { x: 60, y: 505, w: 240, h: 64 };
const isWhite = (r, g, b) => r > 200 && g > 200 && b > 200;
const buttonShown = (png) => share(png, isWhite, buttonBand) > 0.03;
const menuShown = (png) =>
  share(png, isGold, titleBand) > 0.01 && share(png, isGrass, islandBand) > 0.5 && buttonShown(png);
const menuClosed = (png) => share(png, isGold, titleBand) < 0.001 && !buttonShown(png);

async function waitForScreen(page, shown, what, ms = 60000) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(50)) {
    if (shown(await page.screenshot())) return;
  }
  await page.screenshot(`vorn_${what.replace(/\W+/g, '_')}.png`);
  throw new Error(`timed out waiting for the ${what}\n${page.lines.join('\n')}`);
}

// The camera has come to rest: two screenshots a moment apart agree.
async function waitForStill(page, band, ms = 30000) {
  let last = await page.screenshot();
  for (const end = Date.now() + ms; Date.now() < end;) {
    await sleep(250);
    const png = await page.screenshot();
    if (changed(last, png, band) < 0.005) return;
    last = png;
  }
  throw new Error('the view never came to rest');
}

async function waitForStorage(page, before) {
  await page.waitFor(`(Module.vornStorageSynced ?? 0) > ${before}`, 'the browser storage to be written');
}

const stored = (page, key) => page.eval(`Module.vornStore.get(${JSON.stringify(key)}, -1)`);

test('a phone plays the browser build and keeps its progress across reloads', async (t) => {
  const { client, close } = await launchBrowser();
  t.after(close);
  const page = await openPhonePage(client);

  await t.test('the loading screen gives way to the main menu', async () => {
    const start = Date.now();
    await page.load(URL);
    await waitForScreen(page, loadingShown, 'loading screen');
    await waitForScreen(page, menuShown, 'main menu');
    const seconds = ((Date.now() - start) / 1000).toFixed(1);
    console.log(`page load to main menu: ${seconds} s`);
    if (process.env.VORN_WEB_TIMING) appendFileSync(process.env.VORN_WEB_TIMING, `${seconds}\n`);
    assert.match(page.lines.join('\n'), /level 1 built/);
  });

  await t.test('stored progress decides the level after a reload', async () => {
    const synced = await page.eval('Module.vornStorageSynced ?? 0');
    await page.eval(`Module.vornStore.set('CurrentLevel', 3), Module.vornStore.set('CurrentMoney', 1234)`);
    await waitForStorage(page, synced);
    await page.load(URL);
    await page.waitForLine(/level 3 built from 'levels\/level_03\.json'/);
    await waitForScreen(page, menuShown, 'main menu of level 3');
  });

  const startLevel = async () => {
    await page.tap(playButton.x, playButton.y);
    await waitForScreen(page, menuClosed, 'menu to close');
    // The level starts once the camera has flown to the player's view.
    await waitForStill(page, islandBand);
  };

  await t.test('a touch on TAP TO PLAY starts the level', startLevel);

  await t.test('going to the background stores the progress; a reload finds it', async () => {
    const synced = await page.eval('Module.vornStorageSynced ?? 0');
    await page.setHidden(true);
    await waitForStorage(page, synced);
    await page.setHidden(false);
    // What the game stored is the character's money, which it loaded from
    // the store when the level began: a character that started at 0 or never
    // wrote it back loses the 1234.
    const kept = { level: 3, money: 1234 };
    assert.deepEqual({ level: await stored(page, 'CurrentLevel'), money: await stored(page, 'CurrentMoney') },
                     kept);
    await page.load(URL);
    await page.waitForLine(/level 3 built/);
    assert.deepEqual({ level: await stored(page, 'CurrentLevel'), money: await stored(page, 'CurrentMoney') },
                     kept);
    // The land record is written only when progress is stored.
    assert.ok(await page.eval(`!!Module.FS.analyzePath('/data/vorn/CurrentLevel.dat').exists`),
              'the land record was kept');
  });

  await t.test('the stick moves the character', async () => {
    await waitForScreen(page, menuShown, 'main menu after the reload');
    await startLevel();
    const where = () => page.eval(`Module.vornTaggedPosition('Player')`);
    const flat = (a, b) => Math.hypot(a[0] - b[0], a[2] - b[2]);
    const start = await where();
    assert.ok(start, 'the page finds the player');
    await sleep(500);
    assert.ok(flat(start, await where()) < 0.05, 'the character stands still untouched');
    // The stick's area is the lower part of the screen; push it straight up.
    await page.drag(stickFrom, { x: stickFrom.x, y: stickFrom.y - 80 }, 1200);
    const moved = await where();
    console.log(`the stick moved the character ${flat(start, moved).toFixed(1)} m`);
    assert.ok(flat(start, moved) > 1, `the character moved ${flat(start, moved).toFixed(2)} m`);
    // Let go, it stops.
    await sleep(800);
    const rest = await where();
    await sleep(400);
    assert.ok(flat(rest, await where()) < 0.05, 'the character stops when the finger lifts');
  });
});
