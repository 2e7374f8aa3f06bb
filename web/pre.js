// Runs before the game starts (emcc --pre-js): the browser's persistent storage and the sound unlock.

// The save file lives in the browser's IndexedDB, mounted at /data. It is read back before main()
// runs (a run dependency holds the start), and written back after each frame in which the save
// file changed (Module.velkorSyncSave, which the game calls after every frame). A write that comes
// while one is under way is done after it, so the last change is always the one kept.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  Module.addRunDependency("velkor-save");
  FS.syncfs(true, function (err) {
    if (err) console.warn("velkor: the saved progress cannot be read from the browser's storage: " + err);
    Module.removeRunDependency("velkor-save");
  });
});

(function () {
  var syncing = false;
  var again = false;
  var synced = "";
  // What of the save file the browser's copy was last brought up to: the times of change (to the
  // millisecond) and sizes of the database and its write-ahead log. Any commit changes one.
  function mark() {
    return ["/data/save.db", "/data/save.db-wal"].map(function (path) {
      try {
        var node = FS.lookupPath(path).node;
        return node.timestamp + ":" + (node.usedBytes || 0);
      } catch (e) {
        return "-";
      }
    }).join(",");
  }
  Module.velkorMarkSaved = function () {
    synced = mark();
  };
  // Called after every frame; writes only when the file changed, unless told to write anyway.
  Module.velkorSyncSave = function (evenUnchanged) {
    var now = mark();
    if (now === synced && !evenUnchanged) return;
    synced = now;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn("velkor: the progress cannot be written to the browser's storage: " + err);
      else if (typeof window !== "undefined" && window.velkor) window.velkor.saveSyncs++;
      if (again) {
        again = false;
        Module.velkorSyncSave(true);
      }
    });
  };
})();

// Browsers start sound suspended until the page gets a gesture: the first touch, click or key
// resumes the sound device SDL opened (and a later one, should the browser suspend it again).
(function () {
  function resume() {
    var sdl = Module["SDL2"];
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === "suspended") ctx.resume();
  }
  ["touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
    window.addEventListener(type, resume, true);
  });
})();

// A hidden page gets no animation frames: once SDL has queued the window's hiding (its own
// listener runs first), the game is given one frame to see it, which pauses a run and writes the
// progress through to the browser's storage.
(function () {
  function hidden() {
    setTimeout(function () {
      if (Module.calledRun && Module["_velkor_page_hidden"]) Module["_velkor_page_hidden"]();
    }, 0);
  }
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") hidden();
  });
  // A closing tab runs no more timers: the save is written through at once.
  window.addEventListener("pagehide", function () {
    if (Module.calledRun && Module["_velkor_page_hidden"]) Module["_velkor_page_hidden"]();
  });
})();
