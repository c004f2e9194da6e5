// Plays the browser build the way a new player on a phone would: open the page,
// follow the tutorial's finger to the first purchase, then reload and restart
// the browser and expect the purchase to still be there.
//
// WEB_URL     the served build (scripts/test-web.sh starts the server)
// WEB_SHOTS   folder for screenshots (optional)
// WEB_BENCH=1 also time the first frame, plain and with the CPU slowed 4x
// WEB_DIR     the build folder, to report the download size with WEB_BENCH
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const GOLD = 'UIRoot2D/NormalPanel/Win_TopDataWindow/Root/IncomeBg/BgMoney/txtMoney';
const INCOME = 'UIRoot2D/NormalPanel/Win_TopDataWindow/Root/imgSecondIncomeBG/txtSecondIncome';
const FINGER = 'UIRoot2D/TipsPanel/Win_GuideWindow/Finger/Tip';
const FIRST_ITEM =
  'UIRoot2D/NormalPanel/Win_UpgradeWindow/Root/SelectBG/ItemBG/Scroll View/Viewport/Exercise/' +
  'Upgrade_Exercise(Clone)/Root/';
const FIRST_BUY = FIRST_ITEM + 'btnUpgrade';
const FIRST_LEVEL = FIRST_ITEM + 'LevelProgress/progress bar/Text (1)';

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const URL = process.env.WEB_URL || 'http://127.0.0.1:8000/';
const SHOTS = process.env.WEB_SHOTS || '';
// A software-rendered wasm start on a busy machine is slow; a hung page is not.
const START_MS = 90_000;
const STEP_MS = 20_000;

const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
};
const ARGS = [
  '--enable-unsafe-swiftshader',
  '--use-angle=swiftshader',
  '--ignore-gpu-blocklist',
  '--no-first-run',
  '--no-default-browser-check',
  // Chromium's sandbox refuses to start as root (CI runs as root).
  ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
];

let passed = 0;
let failed = 0;
async function check(name, fn) {
  try {
    await fn();
    passed++;
    console.log(`ok    ${name}`);
  } catch (e) {
    failed++;
    console.log(`FAIL  ${name}: ${e && e.message ? e.message.split('\n')[0] : e}`);
  }
}
function assert(cond, message) {
  if (!cond) throw new Error(message);
}

async function launch(profile) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: ARGS,
    ...PHONE,
  });
  const page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  return { context, page };
}

async function frames(page) {
  return page.evaluate(() =>
    typeof Module !== 'undefined' && Module.calledRun ? Module.ccall('cowbell_frames', 'number', [], []) : 0,
  );
}

async function waitFirstFrame(page, timeout = START_MS) {
  await page.waitForFunction(
    () => typeof Module !== 'undefined' && Module.calledRun && Module.ccall('cowbell_frames', 'number', [], []) > 0,
    null,
    { timeout, polling: 50 },
  );
}

async function texts(page) {
  const raw = await page.evaluate(() => Module.ccall('cowbell_texts', 'string', [], []));
  const map = new Map();
  for (const line of raw.split('\n')) {
    const tab = line.indexOf('\t');
    // Rows of a list share their path: the first is the one on top, as the
    // game's node lookup finds it.
    if (tab > 0 && !map.has(line.slice(0, tab))) map.set(line.slice(0, tab), line.slice(tab + 1));
  }
  return map;
}

// A node's centre in page coordinates, or null while it is not on screen.
async function nodeXY(page, node) {
  return page.evaluate((node) => {
    const xy = Module.ccall('cowbell_node_xy', 'string', ['string'], [node]);
    if (!xy) return null;
    const [x, y] = xy.split(' ').map(Number);
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left + x, y: r.top + y };
  }, node);
}

async function until(what, fn, timeout = STEP_MS) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Windows slide in: tap a node once it has stopped moving, or where it is
// after a while (the finger bobs for ever).
async function tap(page, node) {
  let xy = await until(`${node} on screen`, () => nodeXY(page, node));
  const end = Date.now() + 3000;
  while (Date.now() < end) {
    await new Promise((r) => setTimeout(r, 250));
    const now = await nodeXY(page, node);
    assert(now, `${node} left the screen`);
    const still = Math.abs(now.x - xy.x) < 1 && Math.abs(now.y - xy.y) < 1;
    xy = now;
    if (still) break;
  }
  await page.touchscreen.tap(xy.x, xy.y);
}

async function shot(page, name) {
  const png = await page.screenshot();
  if (SHOTS) {
    fs.mkdirSync(SHOTS, { recursive: true });
    fs.writeFileSync(path.join(SHOTS, `web-${name}.png`), png);
  }
  return png;
}

// Counts the distinct colours of an 8-bit RGB or RGBA PNG, stopping at `enough`.
function pngColours(buf, enough = 16) {
  assert(buf.readUInt32BE(0) === 0x89504e47, 'not a PNG');
  let off = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (off < buf.length) {
    const len = buf.readUInt32BE(off);
    const type = buf.toString('latin1', off + 4, off + 8);
    const data = buf.subarray(off + 8, off + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const depth = data[8], colour = data[9], interlace = data[12];
      assert(depth === 8 && (colour === 2 || colour === 6) && interlace === 0, 'unexpected PNG format');
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    off += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  let prev = Buffer.alloc(stride);
  const seen = new Set();
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 0xff;
    }
    for (let x = 0; x < stride && seen.size < enough; x += channels) {
      seen.add(line.readUIntBE(x, 3));
    }
    prev = line;
  }
  return seen.size;
}

// What the player sees of the purchase: the gold, the income per second and,
// while the upgrade window is open, the first task's level ("1/10").
async function hud(page) {
  const t = await texts(page);
  return { gold: t.get(GOLD), income: t.get(INCOME), level: t.get(FIRST_LEVEL) };
}

async function waitSaved(page, since) {
  // The game commits its store once a second, and the page syncs at most once
  // a second: a sync started a second after the purchase carries it.
  await until(
    'a sync to IndexedDB after the purchase',
    () =>
      page.evaluate((since) => {
        const s = Module.cowbellSyncInfo();
        return !s.running && s.failures === 0 && s.doneStart > since + 1100;
      }, since),
    10_000,
  );
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cowbell-web-'));
  let { context, page } = await launch(profile);
  let before = null, after = null;

  await check('the page loads', async () => {
    const res = await page.goto(URL);
    assert(res && res.ok(), `HTTP ${res && res.status()}`);
    assert((await page.title()).length > 0, 'no title');
  });

  await check('the first frame is drawn', async () => {
    await waitFirstFrame(page);
    await page
      .waitForFunction(() => document.getElementById('overlay').className === 'hidden', null, { timeout: 5000 })
      .catch(() => {
        throw new Error('the loading screen still covers the game');
      });
    const colours = pngColours(await shot(page, 'first-frame'));
    assert(colours > 1, 'the screen is all one colour');
  });

  await check('the canvas fills the phone screen without scrollbars or zoom', async () => {
    const m = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      const d = document.documentElement;
      return {
        r: [r.left, r.top, r.width, r.height],
        view: [innerWidth, innerHeight],
        scroll: [d.scrollWidth, d.scrollHeight],
        meta: document.querySelector('meta[name=viewport]').content,
      };
    });
    assert(m.r[0] === 0 && m.r[1] === 0 && m.r[2] === m.view[0] && m.r[3] === m.view[1],
      `canvas ${m.r} in a ${m.view} screen`);
    assert(m.scroll[0] <= m.view[0] && m.scroll[1] <= m.view[1], `page scrolls: ${m.scroll}`);
    assert(/user-scalable=no/.test(m.meta), `viewport allows zoom: ${m.meta}`);
  });

  let fresh = null;
  await check('the gold is on screen', async () => {
    fresh = await hud(page);
    assert(fresh.gold, `no text at ${GOLD}`);
    assert(fresh.income !== undefined, `no text at ${INCOME}`);
  });

  // The finger points at what to tap next: the upgrade window's first buy
  // button, or what opens the window when it is closed.
  await check("a new player's tutorial finger leads to the first buy button", async () => {
    await until('the tutorial finger', () => nodeXY(page, FINGER));
    await tap(page, FINGER);
    await until('the first buy button', () => nodeXY(page, FIRST_BUY));
    await page.waitForTimeout(500);
    await shot(page, 'upgrade-window');
  });

  let boughtAt = 0;
  await check('the first buy button buys task 111 and the gold changes', async () => {
    before = await hud(page);
    assert(before.level, `no text at ${FIRST_LEVEL}`);
    await tap(page, FIRST_BUY);
    after = await until('the level and the gold to change', async () => {
      const now = await hud(page);
      return now.level !== before.level && now.gold !== before.gold ? now : null;
    });
    boughtAt = await page.evaluate(() => Date.now());
    assert(parseInt(after.level) > parseInt(before.level), `level ${before.level} -> ${after.level}`);
    // The income follows the purchase.
    await page.waitForTimeout(300);
    after = await hud(page);
    assert(after.income !== fresh.income, `income still ${after.income}`);
    await shot(page, 'bought');
  });

  // Gold keeps coming in, so what shows the purchase kept is the income it
  // brought and, when the window shows it, the task's level.
  function assertKept(now) {
    assert(now.income === after.income, `income ${now.income}, it was ${after.income} after the purchase`);
    assert(now.level === undefined || now.level === after.level,
      `level ${now.level}, it was ${after.level} after the purchase`);
  }

  await check('the purchase reaches IndexedDB', () => waitSaved(page, boughtAt));

  await check('a reload keeps the purchase', async () => {
    await page.reload();
    await waitFirstFrame(page);
    assertKept(await hud(page));
    await shot(page, 'reloaded');
  });

  await check('a browser restart with the same profile keeps the purchase', async () => {
    await context.close();
    ({ context, page } = await launch(profile));
    await page.goto(URL);
    await waitFirstFrame(page);
    assertKept(await hud(page));
  });

  await check('without WebGL 2 the page says so instead of going blank', async () => {
    const p = await context.newPage();
    let gameLoaded = false;
    p.on('request', (r) => {
      if (/\.wasm$|\.data$/.test(r.url())) gameLoaded = true;
    });
    await p.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    });
    await p.goto(URL);
    const text = await p.locator('#error').innerText({ timeout: STEP_MS });
    assert(/WebGL 2/.test(text), `error text: ${text}`);
    assert(!gameLoaded, 'the game was downloaded anyway');
    await p.close();
  });

  const failures = [
    {
      name: 'a game that fails to start shows an error text',
      text: /stopped with an error/,
      setup: (p) =>
        p.addInitScript(() => {
          const no = () => Promise.reject(new Error('refused by the test'));
          WebAssembly.instantiateStreaming = no;
          WebAssembly.instantiate = no;
        }),
    },
    {
      name: "a game whose data does not download shows an error text",
      text: /could not be downloaded/,
      setup: (p) => p.route(/\.data$/, (r) => r.fulfill({ status: 404, body: 'gone' })),
    },
  ];
  for (const f of failures) {
    await check(f.name, async () => {
      const p = await context.newPage();
      await f.setup(p);
      await p.goto(URL);
      await p.waitForFunction(() => document.getElementById('overlay').className === 'failed', null, {
        timeout: STEP_MS,
      });
      const text = await p.locator('#error').innerText();
      assert(f.text.test(text), `error text: ${text}`);
      await p.close();
    });
  }

  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });

  if (process.env.WEB_BENCH === '1') await bench();
}

// A fresh tab with the cache off: a first visit, minus the browser's own start,
// which a warm-up run pays.
async function firstFrameMs(browser, rate) {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await page.goto(URL, { waitUntil: 'commit' });
    // performance.now() counts from the start of the navigation.
    const handle = await page.waitForFunction(
      () =>
        typeof Module !== 'undefined' && Module.calledRun && Module.ccall('cowbell_frames', 'number', [], []) > 0
          ? performance.now()
          : 0,
      null,
      { timeout: START_MS * rate, polling: 'raf' },
    );
    return Math.round(await handle.jsonValue());
  } finally {
    await context.close();
  }
}

async function bench() {
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: ARGS });
  try {
    await firstFrameMs(browser, 1);
    const median = async (rate) => {
      const runs = [];
      for (let i = 0; i < 3; i++) runs.push(await firstFrameMs(browser, rate));
      return runs.sort((a, b) => a - b)[1];
    };
    const plain = await median(1);
    const slow = await median(4);
    console.log(`first frame: ${plain} ms (throttled 4x: ${slow} ms)`);
  } catch (e) {
    console.log(`first frame: not measured: ${e.message.split('\n')[0]}`);
  } finally {
    await browser.close();
  }
  const dir = process.env.WEB_DIR;
  if (!dir) return;
  const sizes = {};
  for (const f of fs.readdirSync(dir)) {
    const ext = path.extname(f).slice(1);
    if (['wasm', 'js', 'data'].includes(ext)) {
      sizes[ext] = (sizes[ext] || 0) + zlib.gzipSync(fs.readFileSync(path.join(dir, f)), { level: 9 }).length;
    }
  }
  const kib = (n) => `${Math.round((n || 0) / 1024)} KiB`;
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  console.log(`download (gzip): ${kib(total)} (wasm ${kib(sizes.wasm)}, js ${kib(sizes.js)}, data ${kib(sizes.data)})`);
}

const guard = setTimeout(() => {
  console.log('FAIL  the browser test did not finish in 15 minutes');
  console.log(`web: ${passed} passed, ${failed + 1} failed`);
  process.exit(1);
}, 15 * 60_000);
try {
  await main();
} catch (e) {
  failed++;
  console.log(`FAIL  the browser test stopped: ${e.message}`);
}
clearTimeout(guard);
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
