// Keeps the save folder in the browser's IndexedDB. The game stores into /save
// as on the desktop; these hooks carry that folder to IndexedDB and back.
(function () {
  var SAVE_DIR = '/save';
  // A phone flushes a lot on every sync: one per second is plenty, since the
  // game commits its store at most once a second anyway.
  var MIN_GAP_MS = 1000;

  var running = false; // a syncfs(false) is in flight
  var again = false; // a request came while one was in flight
  var againNow = false; // ... and it was urgent (the page is going away)
  var timer = null;
  var lastStart = -Infinity;
  var info = { syncs: 0, failures: 0, lastStart: 0, lastDone: 0, doneStart: 0 };

  function start() {
    if (timer !== null) {
      clearTimeout(timer);
      timer = null;
    }
    running = true;
    lastStart = Date.now();
    info.lastStart = lastStart;
    var started = lastStart;
    // The copy takes whole files: the store folds its log into the main file first.
    flush();
    FS.syncfs(false, function (err) {
      running = false;
      info.lastDone = Date.now();
      info.doneStart = started;
      if (err) {
        info.failures++;
        console.warn('cowbell: saving to IndexedDB failed: ' + err);
      } else {
        info.syncs++;
      }
      if (again) {
        var now = againNow;
        again = againNow = false;
        request(now);
      }
    });
  }

  function request(now) {
    if (running) {
      again = true;
      againNow = againNow || now;
      return;
    }
    var wait = now ? 0 : lastStart + MIN_GAP_MS - Date.now();
    if (wait <= 0) {
      start();
    } else if (timer === null) {
      timer = setTimeout(function () {
        timer = null;
        start();
      }, wait);
    }
  }

  // Called by the game after each store commit.
  Module['cowbellSync'] = function () {
    request(false);
  };

  // For the browser test: whether everything stored so far has reached IndexedDB.
  Module['cowbellSyncInfo'] = function () {
    return {
      running: running,
      pending: again || timer !== null,
      syncs: info.syncs,
      failures: info.failures,
      lastStart: info.lastStart,
      lastDone: info.lastDone,
      // When the last finished sync started: what was stored before then is saved.
      doneStart: info.doneStart,
    };
  };

  // The tab going to the background may be the last thing the page sees: commit
  // and checkpoint the store, then sync without waiting for the rate limit.
  var ready = false;
  function flush() {
    if (!ready) return;
    try {
      if (Module['_cowbell_flush']) Module['_cowbell_flush']();
    } catch (e) {
      console.warn('cowbell: flush failed: ' + e);
    }
  }
  function leave() {
    if (!ready) return;
    request(true);
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') leave();
  });
  window.addEventListener('pagehide', leave);

  var preRun = Module['preRun'];
  Module['preRun'] = preRun ? [].concat(preRun) : [];
  Module['preRun'].push(function () {
    if (typeof IDBFS === 'undefined') throw new Error('the game was linked without -lidbfs.js');
    FS.mkdir(SAVE_DIR);
    FS.mount(IDBFS, {}, SAVE_DIR);
    addRunDependency('cowbell-save');
    FS.syncfs(true, function (err) {
      // A browser without IndexedDB (private mode on some phones) still plays,
      // it just starts afresh each time.
      if (err) console.warn('cowbell: the saved game could not be read: ' + err);
      removeRunDependency('cowbell-save');
    });
  });
  var onInit = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = function () {
    ready = true;
    if (onInit) onInit();
  };
})();
