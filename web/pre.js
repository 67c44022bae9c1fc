// The save folder lives in the page's memory and is copied to the browser's
// storage (IndexedDB) after every commit (platform/storage/save_folder_web.cpp
// asks for it). That copy takes a few tasks of its own, and a page reloaded
// or closed in the middle loses it: so at the end of the task that committed
// (once the commit is whole: SQLite asks from inside it), and again when the
// page is hidden or left, the folder is also written, whole and at once, to
// the page's synchronous storage (localStorage). A tab closed or reloaded
// right after a commit keeps it even where the browser runs nothing more of
// the page. At the next start that snapshot wins where it is newer than
// everything in the stored copy, and is dropped once a copy made after it
// has completed.
var nimboraSave = Module.nimboraSave = (function () {
  var KEY = "nimbora-save-snapshot";
  var LIMIT = 2 * 1024 * 1024;  // bytes of files; localStorage holds about 5 M characters
  var s = { queued: false, running: false, again: false, copies: 0, snapshotTime: 0, snapshotQueued: false, snapshots: 0 };

  function files(dir, out) {
    FS.readdir(dir).forEach(function (name) {
      if (name === "." || name === "..") return;
      var path = dir + "/" + name;
      var st = FS.stat(path);
      if (FS.isDir(st.mode)) files(path, out);
      else if (FS.isFile(st.mode)) out.push({ path: path, mtime: st.mtime.getTime() });
    });
    return out;
  }
  function toBase64(bytes) {
    var text = "";
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text);
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // One copy to storage at a time: a write during a copy asks for one more
  // after it, so the last write always reaches storage.
  s.copy = function () {
    if (s.running) { s.again = true; return; }
    s.running = true;
    var started = Date.now();
    FS.syncfs(false, function (err) {
      s.running = false;
      s.copies++;
      if (err) {
        console.error("nimbora: the save folder could not be stored: " + err);
      } else if (s.snapshotTime && s.snapshotTime <= started) {
        try { localStorage.removeItem(KEY); } catch (e) {}
        s.snapshotTime = 0;
      }
      if (s.again) { s.again = false; s.copy(); }
    });
  };
  // After a commit: the snapshot once the call that wrote has returned
  // (SQLite calls in the middle of its commit, while its journal file still
  // exists), at the end of the same task; the copy to storage in a task of
  // its own.
  s.persist = function () {
    if (!s.snapshotQueued) {
      s.snapshotQueued = true;
      queueMicrotask(function () { s.snapshotQueued = false; s.snapshot(); });
    }
    if (s.queued) return;
    s.queued = true;
    setTimeout(function () { s.queued = false; s.copy(); }, 0);
  };
  // The page is hidden or being left: no task after this one may run.
  s.leave = function () {
    s.snapshot();
    s.copy();
  };
  s.snapshot = function () {
    var snapshot = { time: Date.now(), files: {} };
    try {
      var list = files("/save", []), bytes = 0;
      list.forEach(function (f) {
        var data = FS.readFile(f.path);
        bytes += data.length;
        snapshot.files[f.path] = toBase64(data);
      });
      if (bytes <= LIMIT) {
        localStorage.setItem(KEY, JSON.stringify(snapshot));
        s.snapshotTime = snapshot.time;
        s.snapshots++;
      } else {
        console.warn("nimbora: the save folder (" + bytes + " bytes) is too large for a snapshot");
      }
    } catch (e) {
      console.warn("nimbora: no snapshot of the save folder: " + e);
    }
  };
  // At start, after the stored copy is back: a newer snapshot replaces the
  // folder whole (a database and its log belong together).
  s.restore = function () {
    var raw = null;
    try { raw = localStorage.getItem(KEY); } catch (e) { return; }
    if (!raw) return;
    var snapshot;
    try { snapshot = JSON.parse(raw); } catch (e) { snapshot = null; }
    var present = files("/save", []);
    var newest = present.reduce(function (m, f) { return Math.max(m, f.mtime); }, 0);
    if (!snapshot || !snapshot.files || !(snapshot.time >= newest)) {
      try { localStorage.removeItem(KEY); } catch (e) {}
      return;
    }
    present.forEach(function (f) { if (!(f.path in snapshot.files)) FS.unlink(f.path); });
    Object.keys(snapshot.files).forEach(function (path) {
      var dir = path.substring(0, path.lastIndexOf("/"));
      if (dir) FS.mkdirTree(dir);
      FS.writeFile(path, fromBase64(snapshot.files[path]));
    });
    console.info("nimbora: the save folder came back from the snapshot taken when the page was left");
    s.snapshotTime = snapshot.time;
    s.copy();
  };
  return s;
})();

// Runs inside the game's module before main: the save folder comes back from
// the browser's storage and the deployment settings are fetched from beside
// the page; main starts once both are in place.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("nimbora-save");
  FS.syncfs(true, function (err) {
    if (err) console.error("nimbora: the stored save folder could not be read: " + err);
    try { nimboraSave.restore(); } catch (e) { console.error("nimbora: the snapshot could not be used: " + e); }
    removeRunDependency("nimbora-save");
  });

  FS.mkdir("/config");
  addRunDependency("nimbora-settings");
  fetch("deployment.json", { cache: "no-store", credentials: "omit" })
    .then(function (res) {
      if (!res.ok) throw new Error("HTTP error " + res.status);
      return res.text();
    })
    .then(function (text) {
      FS.writeFile("/config/deployment.json", text);
    })
    .catch(function (e) {
      console.error("nimbora: deployment.json could not be fetched: " + e.message);
    })
    .finally(function () {
      removeRunDependency("nimbora-settings");
    });
});

// Browsers keep sound off until the player touches the page: the first
// touch, click or key press lets the audio device play. SDL waits for a
// touchstart, which phones do not count as a gesture; touchend they do.
// (This file runs in the game's workers too, which have no page.)
if (!Module["ENVIRONMENT_IS_PTHREAD"]) (function () {
  var unlock = function () {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return;
    if (ctx.state === "suspended") ctx.resume();
    ["touchend", "pointerup", "keydown"].forEach(function (name) {
      document.removeEventListener(name, unlock, true);
    });
  };
  ["touchend", "pointerup", "keydown"].forEach(function (name) {
    document.addEventListener(name, unlock, true);
  });
})();

// For the page's tests: where a game object is on the page (see
// nimbora_object_on_screen in src/app/main_web.cpp).
Module.nimboraObjectOnScreen = function (path) {
  var bytes = lengthBytesUTF8(path) + 1;
  var buffer = Module._nimbora_text_box_buffer(bytes);
  stringToUTF8(path, buffer, bytes);
  return JSON.parse(UTF8ToString(Module._nimbora_object_on_screen(buffer)));
};
