// Headless Chromium driven through the DevTools protocol: a phone-sized page
// with touch, WebGL2 on the software renderer, screenshots as pixels, and the
// page's console kept as lines.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import CDP from 'chrome-remote-interface';
import { PNG } from 'pngjs';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A phone in portrait, one finger.
export const PHONE = { width: 360, height: 640 };

export async function launchBrowser(extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), 'vorn-browser-'));
  const args = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--hide-scrollbars', '--disable-dev-shm-usage',
    `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    `--window-size=${PHONE.width},${PHONE.height}`, ...extraArgs, 'about:blank'];
  // Chromium refuses to start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const proc = spawn(process.env.CHROMIUM ?? 'chromium', args, { stdio: 'ignore' });
  const exited = new Promise((resolve) => proc.once('exit', resolve));
  // Asked to quit, the browser takes its helper processes with it; only then
  // is its profile free to go.
  const close = async (client) => {
    try {
      await client?.Browser.close();
    } catch {
      // The connection went first; the signal below does it.
    }
    const timer = setTimeout(() => proc.kill('SIGKILL'), 5000);
    if (!client) proc.kill();
    await exited;
    clearTimeout(timer);
    rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  };
  // The browser picks a free port and writes it into the profile.
  for (let i = 0; i < 100; i++) {
    try {
      const port = Number(readFileSync(join(profile, 'DevToolsActivePort'), 'utf8').split('\n')[0]);
      const client = await CDP({ port });
      return { client, close: () => close(client) };
    } catch {
      await sleep(100);
    }
  }
  await close();
  throw new Error('chromium did not open its debugging port');
}

// Put in every document before its own scripts: navigator.vibrate records
// what the game asks for in window.vornVibrations (a headless browser has
// no motor to drive, and a real call would only be refused there).
const RECORD_VIBRATIONS = `(() => {
  const calls = [];
  Object.defineProperty(window, 'vornVibrations', { value: calls });
  Object.defineProperty(navigator, 'vibrate', {
    configurable: true,
    value: (pattern) => { calls.push({ pattern, at: performance.now() }); return true; },
  });
})()`;

// One page of the browser as a phone: touch emulation, console lines kept,
// vibrations recorded (see RECORD_VIBRATIONS).
// Console errors, uncaught exceptions and the browser's own error and
// intervention reports (a 404, an ignored preventDefault) are kept in `faults`
// for the whole life of the page, across reloads.
export async function openPhonePage(client) {
  const { Page, Runtime, Emulation, Log } = client;
  const lines = [];
  const faults = [];
  await Page.enable();
  await Runtime.enable();
  await Log.enable();
  await Page.addScriptToEvaluateOnNewDocument({ source: RECORD_VIBRATIONS });
  Runtime.consoleAPICalled((e) => {
    const text = e.args.map((a) => a.value ?? a.description).join(' ');
    lines.push(text);
    if (e.type === 'error' || e.type === 'assert') faults.push(`console.error: ${text}`);
  });
  Runtime.exceptionThrown((e) => {
    const text = `exception: ${e.exceptionDetails.exception?.description ?? e.exceptionDetails.text}`;
    lines.push(text);
    faults.push(text);
  });
  Log.entryAdded(({ entry }) => {
    if (entry.level === 'error' || entry.source === 'intervention') {
      faults.push(`${entry.source} ${entry.level}: ${entry.text} ${entry.url ?? ''}`);
    }
  });
  const page = {
    lines,
    faults,
    // The page as a phone of this size in CSS pixels, upright or sideways.
    async setScreen({ width, height, deviceScaleFactor = 1 }) {
      await Emulation.setDeviceMetricsOverride({
        width, height, deviceScaleFactor, mobile: true,
        screenOrientation: width > height ? { type: 'landscapePrimary', angle: 90 }
          : { type: 'portraitPrimary', angle: 0 },
      });
    },
    async reload() {
      lines.length = 0;
      await Page.reload({});
      await Page.loadEventFired();
    },
    async load(url) {
      lines.length = 0;
      await Page.navigate({ url });
      await Page.loadEventFired();
    },
    async eval(expression) {
      const r = await Runtime.evaluate({ expression, returnByValue: true, awaitPromise: true });
      if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
      return r.result.value;
    },
    async waitFor(expression, what, ms = 30000) {
      for (const end = Date.now() + ms; Date.now() < end; await sleep(50)) {
        if (await page.eval(expression)) return;
      }
      throw new Error(`timed out waiting for ${what}\n${lines.join('\n')}`);
    },
    // A finger held at `at` until `done()` says so (or `ms` pass), moved
    // every `stepMs` to where `steer(at)` says.
    async hold(at, steer, done, { ms = 20000, stepMs = 100 } = {}) {
      let point = at;
      await client.Input.dispatchTouchEvent({ type: 'touchStart', touchPoints: [point] });
      try {
        for (const end = Date.now() + ms; Date.now() < end;) {
          await sleep(stepMs);
          if (await done()) return true;
          point = await steer(point);
          await client.Input.dispatchTouchEvent({ type: 'touchMove', touchPoints: [point] });
        }
        return false;
      } finally {
        await client.Input.dispatchTouchEvent({ type: 'touchEnd', touchPoints: [] });
      }
    },
    async waitForLine(pattern, ms = 30000) {
      for (const end = Date.now() + ms; Date.now() < end; await sleep(50)) {
        const line = lines.find((l) => pattern.test(l));
        if (line) return line;
      }
      throw new Error(`timed out waiting for a line matching ${pattern}\n${lines.join('\n')}`);
    },
    async screenshot(file) {
      const { data } = await Page.captureScreenshot({ format: 'png' });
      const bytes = Buffer.from(data, 'base64');
      if (file) writeFileSync(file, bytes);
      return PNG.sync.read(bytes);
    },
    async tap(x, y) {
      await client.Input.dispatchTouchEvent({ type: 'touchStart', touchPoints: [{ x, y }] });
      await sleep(60);
      await client.Input.dispatchTouchEvent({ type: 'touchEnd', touchPoints: [] });
    },
    // A finger put down at `from`, slid to `to` over a few frames, held there
    // for `holdMs`, then lifted.
    async drag(from, to, holdMs) {
      const at = (t) => [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }];
      await client.Input.dispatchTouchEvent({ type: 'touchStart', touchPoints: at(0) });
      for (let i = 1; i <= 8; i++) {
        await sleep(30);
        await client.Input.dispatchTouchEvent({ type: 'touchMove', touchPoints: at(i / 8) });
      }
      await sleep(holdMs);
      await client.Input.dispatchTouchEvent({ type: 'touchEnd', touchPoints: [] });
    },
    // The tab going to the background and coming back, as the page sees it.
    async setHidden(hidden) {
      await page.eval(`(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${hidden} });
        Object.defineProperty(document, 'visibilityState',
          { configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}' });
        document.dispatchEvent(new Event('visibilitychange'));
      })()`);
    },
  };
  await page.setScreen(PHONE);
  await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 1 });
  return page;
}

// Share of pixels in a rectangle of the screenshot that pass a colour test.
export function share(png, test, { x = 0, y = 0, w = png.width, h = png.height } = {}) {
  let hits = 0;
  for (let j = y; j < y + h; j++) {
    for (let i = x; i < x + w; i++) {
      const k = (png.width * j + i) * 4;
      if (test(png.data[k], png.data[k + 1], png.data[k + 2])) hits++;
    }
  }
  return hits / (w * h);
}

// Share of pixels in a rectangle that differ between two screenshots.
export function changed(a, b, { x = 0, y = 0, w = a.width, h = a.height } = {}) {
  let hits = 0;
  for (let j = y; j < y + h; j++) {
    for (let i = x; i < x + w; i++) {
      const k = (a.width * j + i) * 4;
      const d = Math.abs(a.data[k] - b.data[k]) + Math.abs(a.data[k + 1] - b.data[k + 1]) +
        Math.abs(a.data[k + 2] - b.data[k + 2]);
      if (d > 24) hits++;
    }
  }
  return hits / (w * h);
}
