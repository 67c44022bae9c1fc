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
(function () {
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
