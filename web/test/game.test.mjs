// The browser build as a player meets it on a phone: the loading screen gives
// way to the main menu, a touch on "TAP TO PLAY" starts the level, touches on
// the stick walk the character into a tree until the HUD counts wood, and
// that progress is there again after the tab was hidden and reloaded, and
// after a plain reload; collecting is felt (navigator.vibrate is recorded).
// The game is read through the page's read-only hooks
// (the HUD's labels and rectangles, the player's position, the store); only
// the step that proves the level is read from the store writes through one.
//
// VORN_WEB_URL is the page (tools/web.sh --test serves the build and sets it).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync, readFileSync } from 'node:fs';
import { changed, launchBrowser, openPhonePage, share, sleep, PHONE } from './browser.mjs';

const URL = process.env.VORN_WEB_URL ?? 'http://127.0.0.1:8765/index.html';
const CONTENT = new globalThis.URL('../../content/', import.meta.url);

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
const stickReach = 70;
const buttonBand = { x: 60, y: 505, w: 240, h: 64 };
const isWhite = (r, g, b) => r > 200 && g > 200 && b > 200;
const buttonShown = (png) => share(png, isWhite, buttonBand) > 0.03;
const menuShown = (png) =>
  share(png, isGold, titleBand) > 0.01 && share(png, isGrass, islandBand) > 0.5 && buttonShown(png);
const menuClosed = (png) => share(png, isGold, titleBand) < 0.001 && !buttonShown(png);

const HUD = 'Game/UI/GameScreen/TopBar';
// The haptics layer's light tap (engine/app/haptics/Haptics.h), in ms.
const LIGHT_TAP_MS = 12;
// The one error line the test brings about itself, by changing the store's level.
const landOfAnotherLevel = /CurrentLevel\.dat' is of level 1 and the progress store of level 3; no land of level 3 is unlocked/;
const STORE_KEYS = { level: 'CurrentLevel', wood: 'CurrentWood', rock: 'CurrentRock', money: 'CurrentMoney' };
const HUD_LABELS = { level: 'LevelNumber', wood: 'Wood', rock: 'Rock', money: 'Money' };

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

const synced = (page) => page.eval('Module.vornStorageSynced ?? 0');
// A copy to IndexedDB made after `before`, and none still to come.
const waitForStorage = (page, before) =>
  page.waitFor(`(Module.vornStorageSynced ?? 0) > ${before} && !Module.vornStorageBusy`,
               'the browser storage to be written');

const stored = async (page) => {
  const out = {};
  for (const [k, key] of Object.entries(STORE_KEYS)) out[k] = await page.eval(`Module.vornStore.get('${key}', -1)`);
  return out;
};
const hud = async (page) => {
  const out = {};
  for (const [k, label] of Object.entries(HUD_LABELS)) out[k] = await page.eval(`Module.vornUiText('${HUD}/${label}')`);
  return out;
};
const where = (page) => page.eval(`Module.vornTaggedPosition('Player')`);
const flat = (a, b) => Math.hypot(a[0] - b[0], a[2] - b[2]);

// The trees of the first level's start segment, from its content, relative
// to where the player starts.
function startTrees() {
  const segment = JSON.parse(readFileSync(new globalThis.URL('segments/start.json', CONTENT), 'utf8'));
  const child = (o, name) => o.children.find((c) => c.name === name);
  const start = child(segment, 'PlayerStart').transform.position;
  return child(segment, 'Slots').children.filter((c) => /tree/.test(c.template ?? ''))
    .map((c) => [c.transform.position[0] - start[0], c.transform.position[2] - start[2]]);
}

test('a phone plays the browser build and keeps its progress', async (t) => {
  const { client, close } = await launchBrowser();
  t.after(close);
  const page = await openPhonePage(client);

  const startLevel = async () => {
    await waitForScreen(page, menuShown, 'main menu');
    await page.tap(playButton.x, playButton.y);
    await waitForScreen(page, menuClosed, 'menu to close');
    // The level starts once the camera has flown to the player's view.
    await waitForStill(page, islandBand);
  };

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

  await t.test('a touch on TAP TO PLAY starts the level', startLevel);

  // Screen up and screen right of the stick, as directions on the ground.
  let up;
  let right;
  await t.test('touches on the stick walk the character into a tree and the HUD counts its wood', async () => {
    const start = await where(page);
    assert.ok(start, 'the page finds the player');
    assert.equal((await hud(page)).wood, '0');
    // The stick pushed straight up shows which way the camera looks.
    await page.drag(stickFrom, { x: stickFrom.x, y: stickFrom.y - stickReach }, 500);
    await sleep(300);
    const moved = await where(page);
    const length = flat(start, moved);
    assert.ok(length > 0.3, `the stick moved the character ${length.toFixed(2)} m`);
    up = [(moved[0] - start[0]) / length, (moved[2] - start[2]) / length];
    right = [up[1], -up[0]];
    const trees = startTrees().map(([x, z]) => [start[0] + x, start[2] + z]);
    const woodShown = async () => Number((await hud(page)).wood) > 0;
    // Towards the nearest tree; on through it, so the character keeps at it.
    const steer = async () => {
      const p = await where(page);
      const [tx, tz] = trees.reduce((a, b) => (Math.hypot(a[0] - p[0], a[1] - p[2]) <
                                               Math.hypot(b[0] - p[0], b[1] - p[2]) ? a : b));
      const d = [tx - p[0], tz - p[2]];
      const n = Math.hypot(...d) || 1;
      const sx = (d[0] * right[0] + d[1] * right[1]) / n;
      const sy = (d[0] * up[0] + d[1] * up[1]) / n;
      return { x: stickFrom.x + sx * stickReach, y: stickFrom.y - sy * stickReach };
    };
    assert.ok(await page.hold(stickFrom, steer, woodShown, { ms: 30000 }),
              `no wood after 30 s of walking to the trees\n${page.lines.join('\n')}`);
    // Chopping goes on a moment after the finger lifts.
    await sleep(1500);
    console.log(`wood earned by touch: ${(await hud(page)).wood}`);
  });

  await t.test('collecting wood is felt: a light tap on navigator.vibrate', async () => {
    const calls = await page.eval('window.vornVibrations');
    console.log(`vibrations while collecting: ${JSON.stringify(calls.map((c) => c.pattern))}`);
    assert.ok(calls.some((c) => c.pattern === LIGHT_TAP_MS),
              `a light tap while collecting: ${JSON.stringify(calls)}`);
  });

  let kept;
  await t.test('a plain reload with the tab in front shows the progress in the HUD and the store', async () => {
    // Chopping goes on a moment after the character stops.
    let shown = await hud(page);
    for (let same = 0; same < 8; await sleep(250)) {
      const now = await hud(page);
      same = JSON.stringify(now) === JSON.stringify(shown) ? same + 1 : 0;
      shown = now;
    }
    assert.ok(Number(shown.wood) > 0, `the HUD shows wood: ${JSON.stringify(shown)}`);
    // What was written so far is in IndexedDB already; the rest goes as the page closes.
    await page.waitFor('!Module.vornStorageBusy', 'the browser storage to be idle');
    await page.reload();
    await page.waitForLine(/level 1 built/);
    const store = await stored(page);
    assert.deepEqual({ wood: store.wood, rock: store.rock, money: store.money },
                     { wood: Number(shown.wood), rock: Number(shown.rock), money: Number(shown.money) });
    await startLevel();
    assert.deepEqual(await hud(page), shown);
    kept = { hud: shown, store };
  });

  await t.test('hidden, the tab stores the progress; a reload finds it again', async () => {
    const before = await synced(page);
    await page.setHidden(true);
    await waitForStorage(page, before);
    await page.setHidden(false);
    await page.load(URL);
    await page.waitForLine(/level 1 built/);
    assert.deepEqual(await stored(page), kept.store);
    await startLevel();
    assert.deepEqual(await hud(page), kept.hud);
  });

  await t.test('from tablet to tall phone, every HUD element lies inside the safe area', async () => {
    const screens = [
      { width: 360, height: 640 },
      { width: 390, height: 844, deviceScaleFactor: 3, notch: { top: 47, bottom: 34 } },
      { width: 412, height: 915, deviceScaleFactor: 2.625 },
      { width: 768, height: 1024, deviceScaleFactor: 2 },
    ];
    let notches = true;
    for (const s of screens) {
      await page.setScreen(s);
      const insets = { top: 0, bottom: 0, left: 0, right: 0, ...s.notch };
      try {
        await client.send('Emulation.setSafeAreaInsetsOverride', { insets });
      } catch {
        notches = false;  // an older browser: the insets stay 0
      }
      // The game looks at the insets twice a second.
      await sleep(1200);
      const area = await page.eval(`(() => {
        const c = document.getElementById('canvas').getBoundingClientRect();
        const p = getComputedStyle(document.getElementById('safe'));
        return { left: Math.max(0, parseFloat(p.paddingLeft) - c.left),
                 top: Math.max(0, parseFloat(p.paddingTop) - c.top),
                 right: Math.min(c.width, innerWidth - parseFloat(p.paddingRight) - c.left),
                 bottom: Math.min(c.height, innerHeight - parseFloat(p.paddingBottom) - c.top) };
      })()`);
      if (notches && s.notch) {
        assert.ok(area.top >= s.notch.top - 0.5 && area.bottom <= s.height - s.notch.bottom + 0.5,
                  `the page sees the notch: ${JSON.stringify(area)}`);
      }
      const rects = await page.eval(`Module.vornUiRects('${HUD.split('/').slice(0, 3).join('/')}')`);
      assert.ok(rects.some((r) => r.path === `${HUD}/Wood`), `the HUD is laid out at ${s.width}x${s.height}`);
      const outside = rects.filter((r) => r.width * r.height > 0 &&
        (r.x < area.left - 0.5 || r.y < area.top - 0.5 ||
         r.x + r.width > area.right + 0.5 || r.y + r.height > area.bottom + 0.5));
      assert.deepEqual(outside.map((r) => `${r.path} ${[r.x, r.y, r.width, r.height].map(Math.round)}`), [],
                       `outside ${JSON.stringify(area)} at ${s.width}x${s.height}`);
    }
    if (!notches) console.log('this browser emulates no notch: the safe area was the whole screen');
    await client.send('Emulation.setSafeAreaInsetsOverride', { insets: {} }).catch(() => {});
    await page.setScreen(PHONE);
  });

  await t.test('a phone held sideways is asked to turn upright', async () => {
    const rotateShown = `getComputedStyle(document.getElementById('rotate')).display !== 'none'`;
    assert.equal(await page.eval(rotateShown), false);
    await page.setScreen({ width: 844, height: 390 });
    await page.waitFor(rotateShown, 'the rotate message');
    assert.match(await page.eval(`document.getElementById('rotate').textContent`), /rotate your phone/i);
    await page.setScreen(PHONE);
    await page.waitFor(`!(${rotateShown})`, 'the rotate message to go');
  });

  await t.test('a second visit with the network off reaches the main menu', async () => {
    await page.waitFor('!!navigator.serviceWorker.controller', 'the service worker to keep the game');
    await client.Network.enable();
    await client.Network.emulateNetworkConditions({ offline: true, latency: 0, downloadThroughput: -1,
                                                    uploadThroughput: -1 });
    try {
      await page.load(URL);
      await page.waitForLine(/level 1 built/);
      await waitForScreen(page, menuShown, 'main menu offline');
    } finally {
      await client.Network.emulateNetworkConditions({ offline: false, latency: 0, downloadThroughput: -1,
                                                      uploadThroughput: -1 });
    }
  });

  await t.test('stored progress decides the level after a reload', async () => {
    const before = await synced(page);
    await page.eval(`Module.vornStore.set('CurrentLevel', 3), Module.vornStore.set('CurrentMoney', 1234)`);
    await waitForStorage(page, before);
    await page.load(URL);
    await page.waitForLine(/level 3 built from 'levels\/level_03\.json'/);
    await waitForScreen(page, menuShown, 'main menu of level 3');
    // The store was changed behind the game's back: the land file of level 1
    // no longer fits it, and the game must say so.
    assert.ok(page.faults.some((f) => landOfAnotherLevel.test(f)), 'the land file of level 1 is reported');
  });

  await t.test('the stick moves the character, and it stops when the finger lifts', async () => {
    await startLevel();
    const start = await where(page);
    assert.ok(start, 'the page finds the player');
    await sleep(500);
    assert.ok(flat(start, await where(page)) < 0.05, 'the character stands still untouched');
    await page.drag(stickFrom, { x: stickFrom.x, y: stickFrom.y - 80 }, 1200);
    const moved = await where(page);
    console.log(`the stick moved the character ${flat(start, moved).toFixed(1)} m`);
    assert.ok(flat(start, moved) > 1, `the character moved ${flat(start, moved).toFixed(2)} m`);
    await sleep(800);
    const rest = await where(page);
    await sleep(400);
    assert.ok(flat(rest, await where(page)) < 0.05, 'the character stops when the finger lifts');
  });

  await t.test('10 s of walking: frame time and main-thread work per frame', async () => {
    await client.Performance.enable({ timeDomain: 'threadTicks' });
    const task = async () => (await client.Performance.getMetrics()).metrics
      .find((m) => m.name === 'TaskDuration').value;
    await page.eval(`(() => {
      window.vornFrames = [];
      let last = performance.now();
      const tick = (now) => { window.vornFrames.push(now - last); last = now; requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    })()`);
    const taskBefore = await task();
    // To and fro, left and right every half second, never far from the start.
    let step = 0;
    await page.hold(stickFrom, async () => {
      step += 1;
      const side = Math.floor(step / 5) % 2 ? 1 : -1;
      return { x: stickFrom.x + side * stickReach, y: stickFrom.y };
    }, async () => false, { ms: 10000 });
    const taskSeconds = (await task()) - taskBefore;
    const frames = (await page.eval('window.vornFrames.splice(0)')).slice(1).sort((a, b) => a - b);
    const at = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))];
    console.log(`frames in 10 s of walking: ${frames.length}, median ${at(0.5).toFixed(1)} ms, ` +
                `95th percentile ${at(0.95).toFixed(1)} ms; main thread ${
                  (1000 * taskSeconds / frames.length).toFixed(2)} ms of work per frame`);
    const control = page.lines.find((l) => /time to control/.test(l));
    if (control) console.log(control);
    assert.ok(frames.length > 0, 'frames were drawn');
  });

  // Where to touch a drawn element of the screen, in page pixels.
  const centreOf = async (path) => {
    const rect = (await page.eval(`Module.vornUiRects('${path}')`)).find((r) => r.path === path);
    assert.ok(rect, `${path} is on the screen`);
    const canvas = await page.eval(`(() => { const c = document.getElementById('canvas')
      .getBoundingClientRect(); return { x: c.left, y: c.top }; })()`);
    return { x: canvas.x + rect.x + rect.width / 2, y: canvas.y + rect.y + rect.height / 2 };
  };
  const paused = () => page.eval('Module.vornGamePaused()');
  const escape = () => page.eval(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))`);

  await t.test('the pause button opens the pause screen, where the game stands still', async () => {
    assert.equal(await paused(), false);
    const button = await centreOf('Game/UI/GameScreen/PauseButton');
    await page.tap(button.x, button.y);
    await page.waitFor('Module.vornGamePaused()', 'the pause screen');
    assert.equal(await page.eval(`Module.vornUiText('Game/UI/PauseScreen/Title')`), 'PAUSED');
    assert.match(await page.eval(`Module.vornUiText('Game/UI/PauseScreen/Version')`), /^VERSION \d/);
    // Touches on the paused screen move no one.
    const at = await where(page);
    await page.drag(stickFrom, { x: stickFrom.x, y: stickFrom.y - stickReach }, 500);
    assert.ok(flat(at, await where(page)) < 1e-6, 'the character stands still while paused');
    // A toggle shows its state and keeps it in the store under its own key.
    const vibration = await centreOf('Game/UI/PauseScreen/VibrationButton');
    const vibrationLabel = `Module.vornUiText('Game/UI/PauseScreen/VibrationButton/Label')`;
    assert.equal(await page.eval(vibrationLabel), 'VIBRATION: ON');
    await page.tap(vibration.x, vibration.y);
    await page.waitFor(`${vibrationLabel} === 'VIBRATION: OFF'`, 'the vibration toggle');
    assert.equal(await page.eval(`Module.vornStore.get('SettingVibration', -1)`), 0);
    await page.tap(vibration.x, vibration.y);
    await page.waitFor(`${vibrationLabel} === 'VIBRATION: ON'`, 'the vibration toggle back on');
    const resume = await centreOf('Game/UI/PauseScreen/ResumeButton');
    await page.tap(resume.x, resume.y);
    await page.waitFor('!Module.vornGamePaused()', 'play to resume');
  });

  await t.test('a hidden tab comes back paused; the back key and Escape close and open the pause', async () => {
    await page.setHidden(true);
    await page.setHidden(false);
    await page.waitFor('Module.vornGamePaused()', 'the pause screen once the tab is back');
    await page.eval('history.back()');
    await page.waitFor('!Module.vornGamePaused()', "the phone's back key to resume");
    await escape();
    await page.waitFor('Module.vornGamePaused()', 'Escape to pause');
    await escape();
    await page.waitFor('!Module.vornGamePaused()', 'Escape to resume');
  });

  await t.test('no console error and no touch intervention the whole time', () => {
    assert.deepEqual(page.faults.filter((f) => !landOfAnotherLevel.test(f)), []);
  });
});

test('a browser without WebGL2 gets its message before the game is downloaded', async (t) => {
  const { client, close } = await launchBrowser(['--disable-3d-apis']);
  t.after(close);
  const page = await openPhonePage(client);
  const requested = [];
  await client.Network.enable();
  client.Network.requestWillBeSent(({ request }) => requested.push(request.url));
  await page.load(URL);
  await page.waitFor(`/cannot play Vorn/.test(document.getElementById('status').textContent)`,
                     'the message for a browser that cannot play');
  await sleep(1000);
  assert.deepEqual(requested.filter((u) => /index\.(data|wasm|js)$/.test(u)), []);
});
