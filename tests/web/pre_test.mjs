// The save-folder hooks of web/pre.js on a fake file system and a fake clock:
// syncs never overlap, requests merge, the rate stays at one a second, and a
// tab going away is saved at once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import vm from 'node:vm';

const source = fs.readFileSync(new URL('../../web/pre.js', import.meta.url), 'utf8');

function load(page = {}) {
  let now = 10_000;
  let timers = [];
  const listeners = {};
  const calls = [];
  const deps = new Set();
  const env = {
    flushes: 0,
    syncs: [], // pending callbacks of FS.syncfs(false)
    running: 0,
    maxRunning: 0,
    Module: page,
    FS: {
      mkdir: (p) => calls.push(['mkdir', p]),
      mount: (type, opts, p) => calls.push(['mount', type === env.IDBFS, p]),
      syncfs(populate, cb) {
        if (populate) {
          calls.push(['load']);
          env.loadDone = cb;
          return;
        }
        env.running++;
        env.maxRunning = Math.max(env.maxRunning, env.running);
        env.syncs.push(() => {
          env.running--;
          cb(null);
        });
      },
    },
    IDBFS: { name: 'idbfs' },
    addRunDependency: (d) => deps.add(d),
    removeRunDependency: (d) => deps.delete(d),
    setTimeout: (fn, ms) => {
      const t = { at: now + ms, fn };
      timers.push(t);
      return t;
    },
    clearTimeout: (t) => (timers = timers.filter((x) => x !== t)),
    Date: { now: () => now },
    console: { warn() {} },
    document: {
      visibilityState: 'visible',
      addEventListener: (kind, fn) => (listeners[kind] = fn),
    },
    window: { addEventListener: (kind, fn) => (listeners[kind] = fn) },
  };
  vm.runInNewContext(source, env);
  const M = env.Module;
  M._cowbell_flush = () => env.flushes++;
  return {
    env,
    M,
    calls,
    deps,
    started: () => env.syncs.length,
    finish() {
      env.syncs.shift()();
    },
    advance(ms) {
      const end = now + ms;
      for (;;) {
        const due = timers.filter((t) => t.at <= end).sort((a, b) => a.at - b.at)[0];
        if (!due) break;
        now = due.at;
        timers = timers.filter((t) => t !== due);
        due.fn();
      }
      now = end;
    },
    hide() {
      env.document.visibilityState = 'hidden';
      listeners.visibilitychange();
    },
    pagehide: () => listeners.pagehide(),
    start() {
      M.preRun.forEach((f) => f());
      env.loadDone(null);
      M.onRuntimeInitialized();
    },
  };
}

test('the save folder is read from IndexedDB before the game starts', () => {
  const t = load();
  t.M.preRun.forEach((f) => f());
  assert.deepEqual(t.calls, [['mkdir', '/save'], ['mount', true, '/save'], ['load']]);
  assert.equal(t.deps.size, 1, 'main must wait for the saved game');
  t.env.loadDone(null);
  assert.equal(t.deps.size, 0);
});

test("the page's own preRun and onRuntimeInitialized still run", () => {
  let ran = 0;
  let inited = 0;
  const t = load({ preRun: () => ran++, onRuntimeInitialized: () => inited++ });
  t.start();
  assert.equal(ran, 1);
  assert.equal(inited, 1);
});

test('commits during a sync merge into one more sync after it', () => {
  const t = load();
  t.start();
  t.M.cowbellSync();
  assert.equal(t.started(), 1);
  for (let i = 0; i < 5; i++) t.M.cowbellSync();
  assert.equal(t.started(), 1, 'a second sync ran alongside the first');
  // A slow phone: the sync outlasts the rate limit.
  t.advance(1500);
  assert.equal(t.env.maxRunning, 1, 'a second sync ran alongside the first');
  t.finish();
  t.advance(5000);
  assert.equal(t.started(), 1, 'the five requests make exactly one more sync');
  t.finish();
  t.advance(5000);
  assert.equal(t.started(), 0);
  assert.equal(t.env.maxRunning, 1);
  assert.equal(t.M.cowbellSyncInfo().syncs, 2);
});

test('syncs start at most once a second', () => {
  const t = load();
  t.start();
  t.M.cowbellSync();
  t.advance(100);
  t.finish();
  t.advance(100);
  t.M.cowbellSync();
  t.M.cowbellSync();
  t.advance(700);
  assert.equal(t.started(), 0, 'started 300 ms early');
  assert.equal(t.M.cowbellSyncInfo().pending, true);
  t.advance(100);
  assert.equal(t.started(), 1, 'due one second after the last start');
});

test('a tab going to the background flushes and syncs at once', () => {
  const t = load();
  t.start();
  t.M.cowbellSync();
  t.finish();
  t.advance(100);
  t.hide();
  assert.equal(t.env.flushes, 2, 'each sync folds the log in first');
  assert.equal(t.started(), 1, 'waited for the rate limit');
});

test('leaving during a sync runs the next one right after it, still one at a time', () => {
  const t = load();
  t.start();
  t.M.cowbellSync();
  t.pagehide();
  assert.equal(t.env.flushes, 1);
  assert.equal(t.started(), 1);
  t.advance(50);
  t.finish();
  assert.equal(t.started(), 1, 'the flushed store did not follow at once');
  assert.equal(t.env.maxRunning, 1);
});

test('nothing is flushed before the game has started', () => {
  const t = load();
  t.pagehide();
  assert.equal(t.env.flushes, 0);
});
