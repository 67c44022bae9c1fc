// Plays the browser build in Debian's Chromium as a mid-range phone would:
// 412 x 915 points at 2.625 pixels per point, touch only, the CPU slowed 4
// times and a network of 9 Mbit/s with a 150 ms round trip (both through the
// DevTools protocol). In order:
//  - a cold load: the splash's first frame and the home frame after it
//    against the desktop build's, the page installable with no errors;
//  - a Classic run by touch drags past 10, and a reload within 0.1 s of the
//    best score's commit that keeps it;
//  - a hidden page: the run frozen at once, the sound suspended, and the run
//    still frozen on return until the pause button is tapped;
//  - a continue with a video, through the real ad networks of the local
//    services server;
//  - the wallet by touch and typing: tap the e-mail field, type through the
//    page's input, sign in, exchange 50 with the keypad (a wrong digit taken
//    back with the delete key);
//  - a warm load, an offline start from the page's cache, and a new build
//    taken on the next visit;
//  - the game's requests follow a redirect within the page's origin and none
//    to another host;
//  - Lighthouse 12.2.3 on the page, each way three times (--lighthouse-runs).
// Prints the figures it measured.
//
//   node browser_test.mjs URL [--chromium PATH] [--desktop-splash PNG]
//                             [--desktop-home PNG] [--shots DIR] [--lighthouse-runs N]
//
// URL is the page (https://127.0.0.1:PORT/play/); its certificate is taken
// on trust only for the key given in NIMBORA_WEB_SPKI (the local services'
// own certificate). NIMBORA_WEB_CERT and NIMBORA_WEB_KEY, that certificate
// and its key, let the test stand up the other host for the redirect check.
// NIMBORA_WEB_SITE is the folder the page is served from (for the new build);
// NIMBORA_WALLET_EMAIL, _PASSWORD and _PIN the wallet's demo account.
import { chromium } from "playwright-core";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { createServer } from "node:https";
import { createServer as createNetServer } from "node:net";
import { join } from "node:path";

const args = process.argv.slice(2);
const url = args[0];
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const chromiumPath = option("--chromium", "/usr/bin/chromium");
const desktopSplash = option("--desktop-splash", "");
const desktopHome = option("--desktop-home", "");
const shots = option("--shots", "");
if (!url) {
  console.error("usage: node browser_test.mjs URL [--chromium PATH] [--desktop-splash PNG] [--desktop-home PNG] [--shots DIR]");
  process.exit(2);
}
if (shots) mkdirSync(shots, { recursive: true });
const site = process.env.NIMBORA_WEB_SITE || "";
const wallet = {
  email: process.env.NIMBORA_WALLET_EMAIL || "",
  password: process.env.NIMBORA_WALLET_PASSWORD || "",
  pin: process.env.NIMBORA_WALLET_PIN || "",
};

// The phone, and its network as the DevTools protocol shapes it.
const phone = { width: 412, height: 915, dpr: 2.625, cpuSlowdown: 4, downMbit: 9, upMbit: 9, rttMs: 150 };

let passed = 0;
let failed = 0;
function check(name, ok, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
  return ok;
}
const figures = [];
const figure = (text) => figures.push(text);
const kB = (b) => `${(b / 1000).toFixed(1)} kB`;
const MB = (b) => `${(b / 1000000).toFixed(2)} MB`;

async function freePort() {
  return new Promise((resolve) => {
    const s = createNetServer();
    s.listen(0, "127.0.0.1", () => {
      const p = s.address().port;
      s.close(() => resolve(p));
    });
  });
}
const debuggingPort = await freePort();

const flags = [
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
  "--disable-quic",
  "--autoplay-policy=user-gesture-required",
  `--remote-debugging-port=${debuggingPort}`,
];
if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
if (process.env.NIMBORA_WEB_SPKI) flags.push(`--ignore-certificate-errors-spki-list=${process.env.NIMBORA_WEB_SPKI}`);

// A profile of its own, fresh, as a phone's browser has (an incognito one
// could not install the page).
const profile = mkdtempSync(join(tmpdir(), "nimbora-web-"));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath,
  args: flags,
  headless: true,
  viewport: { width: phone.width, height: phone.height },
  deviceScaleFactor: phone.dpr,
  isMobile: true,
  hasTouch: true,
});
const browser = { close: async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); } };
// The buzzes the game asks of the browser.
await context.addInitScript(() => {
  window.nimboraBuzzes = 0;
  if (navigator.vibrate) {
    const real = navigator.vibrate.bind(navigator);
    navigator.vibrate = (p) => {
      window.nimboraBuzzes++;
      return real(p);
    };
  }
});
const page = context.pages()[0] || (await context.newPage());
const pageErrors = [];
page.on("pageerror", (e) => pageErrors.push(e.message));
// What the page printed: the game logs at info and above, as on the desktop.
const consoleLines = [];
page.on("console", (m) => consoleLines.push({ type: m.type(), text: m.text() }));
const gameLines = (level) => consoleLines.filter((l) => l.text.includes(`] [${level}] `));
function showConsole() {
  for (const l of consoleLines.slice(-30)) console.log(`     console ${l.type}: ${l.text.slice(0, 240)}`);
}
const cdp = await context.newCDPSession(page);
await cdp.send("Network.enable");
await cdp.send("Emulation.setCPUThrottlingRate", { rate: phone.cpuSlowdown });
await cdp.send("Network.emulateNetworkConditions", {
  offline: false,
  latency: phone.rttMs,
  downloadThroughput: (phone.downMbit * 1e6) / 8,
  uploadThroughput: (phone.upMbit * 1e6) / 8,
});

// Bytes that came over the network: the page's own requests (those its
// service worker answered from its cache cost nothing) and the worker's.
const transfer = { bytes: 0, requests: 0 };
const answeredByWorker = new Set();
cdp.on("Network.responseReceived", (e) => {
  if (e.response.fromServiceWorker) answeredByWorker.add(e.requestId);
});
cdp.on("Network.loadingFinished", (e) => {
  if (answeredByWorker.has(e.requestId)) return;
  transfer.bytes += e.encodedDataLength;
  if (e.encodedDataLength > 0) transfer.requests++;
});
context.on("requestfinished", async (request) => {
  if (!request.serviceWorker()) return;
  const sizes = await request.sizes().catch(() => null);
  const response = await request.response().catch(() => null);
  if (!sizes || !response || response.fromServiceWorker()) return;
  const bytes = sizes.responseHeadersSize + sizes.responseBodySize;
  transfer.bytes += bytes;
  if (bytes > 0) transfer.requests++;
});
const transferred = async (since) => {
  await page.waitForTimeout(300);  // late loadingFinished events
  return { bytes: transfer.bytes - since.bytes, requests: transfer.requests - since.requests };
};
const mark = () => ({ ...transfer });

async function waitFirstFrame(started) {
  await page.waitForFunction(
    () => window.nimboraPage && (window.nimboraPage.firstFrameMs !== null || window.nimboraPage.failed),
    null,
    { timeout: 90000 },
  );
  const state = await page.evaluate(() => ({
    firstFrameMs: window.nimboraPage.firstFrameMs,
    scriptMs: window.nimboraPage.scriptMs,
    runtimeMs: window.nimboraPage.runtimeMs,
    failed: window.nimboraPage.failed,
  }));
  state.wallMs = Date.now() - started;
  return state;
}
async function loadPage() {
  const started = Date.now();
  await page.goto(url, { waitUntil: "load", timeout: 90000 });
  return waitFirstFrame(started);
}
async function reloadPage() {
  const started = Date.now();
  await page.reload({ waitUntil: "load", timeout: 90000 });
  return waitFirstFrame(started);
}

const module = (body, arg) => page.evaluate(body, arg);
const sceneName = () =>
  module(() => {
    const m = window.nimboraPage.module;
    return m ? m.UTF8ToString(m._nimbora_scene_name()) : "";
  });
async function report() {
  return module(() => {
    const m = window.nimboraPage.module;
    return m ? JSON.parse(m.UTF8ToString(m._nimbora_report_json())) : null;
  });
}
/// Where an object of the game is on the page: {found, active, x, y, w, h}.
async function onScreen(path) {
  return module((p) => {
    const m = window.nimboraPage.module;
    return m ? m.nimboraObjectOnScreen(p) : { found: false };
  }, path);
}
async function waitActive(path, timeout = 30000) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    const o = await onScreen(path);
    if (o.found && o.active) return o;
    await page.waitForTimeout(200);
  }
  return null;
}

// Mean colour difference (0..255) between the page and a desktop frame drawn
// at the same shape, both scaled to 54 points wide. Frames of another shape
// are a fault of their own (the desktop reference drawn 9:16, the page
// letterboxed): reported as the largest difference.
async function pictureDifference(pagePng, desktopPng) {
  return page.evaluate(
    async ([a, b]) => {
      const load = async (data) => {
        const img = new Image();
        img.src = "data:image/png;base64," + data;
        await img.decode();
        return img;
      };
      const ia = await load(a);
      const ib = await load(b);
      if (Math.abs(ia.height / ia.width - ib.height / ib.width) > 0.01) return 255;
      const height = Math.round((54 * ia.height) / ia.width);
      const pixels = (img) => {
        const c = document.createElement("canvas");
        c.width = 54;
        c.height = height;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0, img.width, img.height, 0, 0, 54, height);
        return g.getImageData(0, 0, 54, height).data;
      };
      const pa = pixels(ia);
      const pb = pixels(ib);
      let sum = 0;
      for (let i = 0; i < pa.length; i += 4) {
        sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
      }
      return sum / ((pa.length / 4) * 3);
    },
    [pagePng.toString("base64"), desktopPng.toString("base64")],
  );
}

async function touch(type, x, y) {
  await cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }],
  });
}
async function tapAt(x, y) {
  await touch("touchStart", x, y);
  await touch("touchEnd");
}
/// Taps a game object once it is on screen; false when it never shows.
async function tap(path, timeout = 30000) {
  const o = await waitActive(path, timeout);
  if (!o) return false;
  await tapAt(o.x, o.y);
  await page.waitForTimeout(350);
  return true;
}

async function stop() {
  showConsole();
  await browser.close();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(1);
}

// ---- a cold load: the splash, then the home frame ----
const coldMark = mark();
const first = await loadPage();
if (!check("page starts and draws a first frame", first.firstFrameMs !== null, first.failed || "")) await stop();
await page.waitForTimeout(1500);
const splash = await page.screenshot();
if (shots) await page.screenshot({ path: join(shots, "splash.png") });
check("the splash comes first", (await sceneName()) === "Splash", await sceneName());
if (desktopSplash) {
  const diff = await pictureDifference(splash, readFileSync(desktopSplash));
  check("splash looks like the desktop build's", diff < 6, `mean difference ${diff.toFixed(1)} of 255`);
}
// The service worker comes once the game runs and takes the page over.
const controlled = await page
  .waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, null, { timeout: 60000 })
  .then(() => true, () => false);
check("the service worker keeps the page", controlled);
const cold = await transferred(coldMark);
const split = (l) => `script run at ${(l.scriptMs || 0).toFixed(0)} ms, files and code ready at ${(l.runtimeMs || 0).toFixed(0)} ms, main to first frame ${(l.firstFrameMs - (l.runtimeMs || 0)).toFixed(0)} ms`;
figure(`transferred cold ${MB(cold.bytes)} in ${cold.requests} responses (goal at most 1.80 MB), page load to first frame ${first.firstFrameMs.toFixed(0)} ms (goal at most 2500 ms; ${split(first)})`);
check("a cold load transfers at most 1.8 MB", cold.bytes <= 1.8e6, MB(cold.bytes));

const installability = await cdp.send("Page.getInstallabilityErrors");
const installErrors = installability.installabilityErrors.map((e) => e.errorId + (e.errorArguments.length ? `(${e.errorArguments.map((a) => a.value).join(",")})` : ""));
figure(`installability errors: ${installErrors.length ? installErrors.join(", ") : "none"}`);
check("Chromium finds the page installable", installErrors.length === 0, installErrors.join(", "));
const manifest = await cdp.send("Page.getAppManifest");
const manifestJson = manifest.data ? JSON.parse(manifest.data) : {};
const iconSizes = (manifestJson.icons || []).map((i) => i.sizes).sort();
check("the manifest names the 192 and 512 icons, full screen and portrait",
  manifest.errors.length === 0 && iconSizes.join(" ") === "192x192 512x512" &&
    manifestJson.display === "fullscreen" && manifestJson.orientation === "portrait",
  JSON.stringify({ errors: manifest.errors, iconSizes, display: manifestJson.display }));
for (const size of [192, 512]) {
  const icon = await module(async (u) => {
    const res = await fetch(u);
    const png = new DataView(await res.arrayBuffer());
    return { status: res.status, width: png.getUint32(16), height: png.getUint32(20) };
  }, new URL(`icon-${size}.png`, url).href);
  check(`the ${size} icon is a ${size} x ${size} picture`, icon.width === size && icon.height === size, JSON.stringify(icon));
}

// The splash hands over to the game by itself after its two phases.
const homeReached = await page
  .waitForFunction(() => {
    const m = window.nimboraPage.module;
    return m && m.UTF8ToString(m._nimbora_scene_name()) === "Main";
  }, null, { timeout: 40000 })
  .then(() => true, () => false);
if (!check("the splash hands over to the home frame", homeReached, await sceneName())) await stop();
await page.waitForTimeout(1500);
const home = await page.screenshot();
if (shots) await page.screenshot({ path: join(shots, "home.png") });
// The home frame: dark sky at the top, the green Play button in the middle.
const play = await onScreen("StartFrame/PlayClassic");
const homeColours = await page.evaluate(async ([data, playAt]) => {
  const img = new Image();
  img.src = "data:image/png;base64," + data;
  await img.decode();
  const c = document.createElement("canvas");
  c.width = img.width;
  c.height = img.height;
  const g = c.getContext("2d");
  g.drawImage(img, 0, 0);
  const at = (x, y) => Array.from(g.getImageData(Math.floor(x), Math.floor(y), 1, 1).data);
  const scale = img.width / window.innerWidth;
  const canvasTop = Math.max(0, (img.height - (img.width * 16) / 9) / 2);
  return {
    sky: at(img.width * 0.5, canvasTop + img.width * (16 / 9) * 0.02),
    play: playAt.found ? at((playAt.x - playAt.w * 0.3) * scale, playAt.y * scale) : [0, 0, 0, 0],
  };
}, [home.toString("base64"), play]);
const [sr, , sb] = homeColours.sky;
const [pr, pg, pb] = homeColours.play;
check("first frame shows the night sky", sb > sr && sb > 40 && sr < 90, JSON.stringify(homeColours.sky));
check("first frame shows the green Play button", pg > 150 && pg > pr + 40 && pg > pb + 40, JSON.stringify(homeColours.play));
if (desktopHome) {
  const diff = await pictureDifference(home, readFileSync(desktopHome));
  // Stars twinkle and edges fall on other pixels, so frames are never
  // identical (about 2 of 255); the 9:16 layout on this phone differs by 12.
  check("home frame looks like the desktop build's", diff < 6, `mean difference ${diff.toFixed(1)} of 255`);
}
const before = await report();
check("a new page starts with no best score", before.best_score === 0, `best ${before.best_score}`);

// ---- a Classic run by touch ----
// The game's own player judgement says where a finger should go (the shield's
// target, the buttons between runs); the finger itself is the browser's touch
// input, as on a phone.
const advice = () =>
  module(() => {
    const m = window.nimboraPage.module;
    return JSON.parse(m.UTF8ToString(m._nimbora_touch_advice()));
  });
const { width, height } = page.viewportSize();
/// Plays by touch until `done(advice)` holds (checked each step); with
/// `letGoAbove` the finger lets go once the score passes it, so the rocket
/// is hit. Buttons between runs are tapped only while `tapButtons` allows.
async function playByTouch({ done, letGoAbove = Infinity, timeout = 150000, tapButtons = () => true }) {
  const deadline = Date.now() + timeout;
  let down = false;
  let highest = 0;
  let letGo = false;
  while (Date.now() < deadline) {
    const a = await advice();
    highest = Math.max(highest, a.score);
    if (await done(a)) break;
    if (a.score > letGoAbove) letGo = true;
    const x = a.x * width;
    const y = a.y * height;
    if (a.kind === 1) {
      if (down) await touch("touchEnd");
      down = false;
      if (await tapButtons()) {
        await tapAt(x, y);
        await page.waitForTimeout(400);
      } else {
        await page.waitForTimeout(100);
      }
      continue;
    }
    if (letGo || a.kind === 0) {
      if (down) await touch("touchEnd");
      down = false;
      await page.waitForTimeout(100);
      continue;
    }
    if (a.kind === 2) {
      // Down on the shield, then a short slide that makes it a drag.
      if (down) await touch("touchEnd");
      await touch("touchStart", x, y);
      await touch("touchMove", x, y - 8);
      await touch("touchMove", x, y - 16);
      down = true;
    } else {
      await touch("touchMove", x, y);
    }
    await page.waitForTimeout(8);
  }
  if (down) await touch("touchEnd");
  return highest;
}

// The page's frame intervals while the run is on, and a reload at the
// commit that stores the new best: the page watches its own commits and
// reloads itself from inside the one that stores a best past 10, with
// nothing written when it goes (as a tab whose browser runs no more of it),
// so what survives is what the commit itself left.
await module(() => {
  const w = window;
  w.nimboraIntervals = [];
  let last = null;
  const sample = (t) => {
    if (last !== null && w.nimboraSampling) w.nimboraIntervals.push(t - last);
    last = t;
    if (w.nimboraSampling !== false) requestAnimationFrame(sample);
  };
  w.nimboraSampling = true;
  requestAnimationFrame(sample);
  const m = w.nimboraPage.module;
  const s = m.nimboraSave;
  const persist = s.persist;
  s.persist = function () {
    const result = persist.apply(this, arguments);
    if (w.nimboraReloading) return result;
    // Called from inside the commit, whose value the game already holds.
    const r = JSON.parse(m.UTF8ToString(m._nimbora_report_json()));
    if (r.best_score <= 10) return result;
    const commitAt = performance.now();
    w.nimboraReloading = true;
    w.nimboraSampling = false;
    s.leave = function () {};
    location.reload();
    const sinceCommit = performance.now() - commitAt;
    sessionStorage.setItem("nimbora-test-intervals", JSON.stringify(w.nimboraIntervals));
    sessionStorage.setItem("nimbora-test-reload", JSON.stringify({
      best: r.best_score, sinceCommit, copies: s.copies, snapshots: s.snapshots,
    }));
    return result;
  };
});
const runStart = Date.now();
const buzzesBefore = await module(() => window.nimboraBuzzes);
let reloadSeen = false;
page.once("framenavigated", () => { reloadSeen = true; });
const highest = await playByTouch({
  done: async () => reloadSeen,
  letGoAbove: 10,
  tapButtons: async () => !reloadSeen,
}).catch(() => 0);  // the page reloads under the loop
const afterFastReload = await waitFirstFrame(runStart);
const fast = await module(() => JSON.parse(sessionStorage.getItem("nimbora-test-reload") || "null"));
const intervals = (await module(() => JSON.parse(sessionStorage.getItem("nimbora-test-intervals") || "[]"))).sort((a, b) => a - b);
check("Classic run by touch scores past 10", fast !== null && fast.best > 10, `best ${fast && fast.best}, highest score seen ${highest}`);
if (intervals.length > 0) {
  const pct = (p) => intervals[Math.min(intervals.length - 1, Math.floor(p * intervals.length))];
  figure(`frame intervals in the Classic run over ${intervals.length} frames: median ${pct(0.5).toFixed(1)} ms, 95th percentile ${pct(0.95).toFixed(1)} ms, longest ${intervals[intervals.length - 1].toFixed(1)} ms`);
}
check("page starts again after a reload", afterFastReload.firstFrameMs !== null, afterFastReload.failed || "");
const afterReload = await report();
check("a reload within 0.1 s of the best score's commit keeps it",
  fast !== null && fast.sinceCommit < 100 && afterReload.best_score === fast.best,
  fast ? `reloaded ${fast.sinceCommit.toFixed(0)} ms after the commit, nothing written on leaving; best before ${fast.best}, after ${afterReload.best_score}` : "no reload");
if (shots) await page.screenshot({ path: join(shots, "reloaded.png") });

// ---- a continue with a video ----
const toMain = () => page.waitForFunction(() => {
  const m = window.nimboraPage.module;
  return m && m.UTF8ToString(m._nimbora_scene_name()) === "Main";
}, null, { timeout: 40000 });
await toMain();
async function diagnose(what) {
  if (shots) await page.screenshot({ path: join(shots, `${what}.png`) });
  console.log(`     ${what}: ${JSON.stringify(await report())}`);
}
/// From home: a tap on Play, a few points by touch, then the finger lets go
/// until the rocket is hit and the offer shows its video button.
async function runUntilOffer() {
  if (!(await tap("StartFrame/PlayClassic"))) return false;
  await playByTouch({ done: async (a) => a.score >= 3, timeout: 60000 });
  await playByTouch({ done: async () => (await onScreen("PlayToVideo/WatchVideo")).active === true, letGoAbove: -1, timeout: 90000, tapButtons: () => false });
  return (await onScreen("PlayToVideo/WatchVideo")).active === true;
}
/// Out of the offer and the game over, home.
async function endRunToHome() {
  const end = await waitActive("Choices/EndRun", 90000);
  if (end) await tapAt(end.x, end.y);
  return (await waitActive("StartFrame/Shop", 30000)) !== null;
}
await page.waitForTimeout(1500);
const offered = await runUntilOffer();
const offer = await report();
if (!check("a hit opens the continue offer with its video", offered, `offers ${offer.continue_offers}, state ${offer.final_state}`)) await diagnose("offer");
if (offered) {
  await tap("PlayToVideo/WatchVideo");
  const videoClose = await waitActive("Rewarded Video/Close", 20000);
  check("the video plays", videoClose !== null);
  await page.waitForTimeout(4500);  // the 3 s video to its end
  await tap("Rewarded Video/Close");
  await page.waitForTimeout(1500);
  const continued = await report();
  if (!check("a continue with a video resumes the run", continued.continues_granted === 1 && continued.final_state === "PLAYING",
    `granted ${continued.continues_granted}, state ${continued.final_state}`)) await diagnose("continue");
}
check("the game buzzes through the browser where it vibrates", (await module(() => window.nimboraBuzzes)) + buzzesBefore > 0,
  `${(await module(() => window.nimboraBuzzes)) + buzzesBefore} buzzes`);
check("the run ends and its game over leads home", await endRunToHome());

// ---- a warm load: everything from the page's caches ----
const beforeWarm = await report();
await page.waitForFunction(() => {
  const s = window.nimboraPage.module.nimboraSave;
  return !s.queued && !s.running && !s.again;
}, null, { timeout: 10000 }).catch(() => {});
const warmMark = mark();
const warm = await reloadPage();
const warmBytes = await transferred(warmMark);
check("page starts again warm", warm.firstFrameMs !== null, warm.failed || "");
figure(`transferred warm ${kB(warmBytes.bytes)} in ${warmBytes.requests} responses (goal at most 50 kB), page load to first frame ${warm.firstFrameMs.toFixed(0)} ms (goal at most 1000 ms; ${split(warm)})`);
check("a warm load transfers at most 50 kB", warmBytes.bytes <= 50000, kB(warmBytes.bytes));
const kept = await report();
check("best score kept across reloads", kept.best_score === beforeWarm.best_score, `best ${beforeWarm.best_score}, then ${kept.best_score}`);

// ---- a hidden page during a run ----
await toMain();
await page.waitForTimeout(1500);
check("a tap on Play starts a run", await tap("StartFrame/PlayClassic"));
await playByTouch({ done: async (a) => a.score >= 3, timeout: 60000 });
const audioState = () => module(() => {
  const ctx = window.nimboraPage.module.SDL2 && window.nimboraPage.module.SDL2.audioContext;
  return ctx ? ctx.state : "none";
});
const visibleAudio = await audioState();
// Out of sight as when the phone goes to its home screen: the window
// minimised (where headless Chromium hides the page so), else the page told
// it is hidden through its own events, as a browser would tell it.
const { windowId } = await cdp.send("Browser.getWindowForTarget");
await cdp.send("Browser.setWindowBounds", { windowId, bounds: { windowState: "minimized" } });
await page.waitForTimeout(500);
let hiddenHow = "window minimised";
if ((await module(() => document.visibilityState)) !== "hidden") {
  hiddenHow = "visibilitychange and pagehide events";
  await module(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
    window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: true }));
  });
}
await page.waitForTimeout(1500);
const hidden = await module(() => document.visibilityState);
const hiddenAudio = await audioState();
const hiddenReport = await report();
await cdp.send("Browser.setWindowBounds", { windowId, bounds: { windowState: "normal" } });
if (hiddenHow !== "window minimised") {
  await module(() => {
    delete document.visibilityState;
    delete document.hidden;
    window.dispatchEvent(new PageTransitionEvent("pageshow", { persisted: true }));
    document.dispatchEvent(new Event("visibilitychange"));
  });
}
await page.waitForTimeout(1000);
const shownAudio = await audioState();
const backReport = await report();
await page.waitForTimeout(1000);
const laterReport = await report();
figure(`audio context: ${visibleAudio} while visible, ${hiddenAudio} while hidden (${hiddenHow}), ${shownAudio} on return`);
check("a hidden page suspends its sound and gets it back on return",
  hidden === "hidden" && hiddenAudio === "suspended" && shownAudio === visibleAudio, `${hidden}: ${visibleAudio} / ${hiddenAudio} / ${shownAudio}`);
check("the run is frozen on return from a hidden page",
  backReport.final_state === "PLAYING" && laterReport.game_seconds === backReport.game_seconds &&
    hiddenReport.game_seconds === backReport.game_seconds,
  `state ${backReport.final_state}, game time ${hiddenReport.game_seconds.toFixed(2)} / ${backReport.game_seconds.toFixed(2)} / ${laterReport.game_seconds.toFixed(2)} s`);
check("one tap on the pause button resumes it", await tap("ClassicHud/PauseToggle"));
await page.waitForTimeout(500);
const resumed = await report();
check("the run goes on after the tap", resumed.game_seconds > laterReport.game_seconds, `game time ${resumed.game_seconds.toFixed(2)} s`);

check("after it the run ends and leads home", await endRunToHome());

// ---- the wallet by touch and typing ----
const textBox = () => module(() => {
  const b = document.getElementById("nimbora-text-box");
  return b ? { focused: document.activeElement === b, type: b.type, autocomplete: b.autocomplete, shown: b.style.display !== "none" } : null;
});
if (wallet.email) {
  const walletBefore = await report();
  await waitActive("StartFrame/Shop", 30000);
  await tap("StartFrame/Shop");
  await tap("StarsTab");
  await tap("Exchange50");
  const emailField = await waitActive("LoginPanel/Email", 20000);
  check("the exchange asks to sign in", emailField !== null);
  await tap("LoginPanel/Email");
  const emailBox = await textBox();
  check("tapping the e-mail field focuses an e-mail input over it",
    emailBox && emailBox.focused && emailBox.type === "email" && emailBox.autocomplete === "email", JSON.stringify(emailBox));
  await page.keyboard.type(wallet.email, { delay: 30 });
  await tap("LoginPanel/Password");
  const passwordBox = await textBox();
  check("tapping the password field makes the input a password one",
    passwordBox && passwordBox.focused && passwordBox.type === "password" && passwordBox.autocomplete === "current-password",
    JSON.stringify(passwordBox));
  await page.keyboard.type(wallet.password + "x", { delay: 30 });
  await page.keyboard.press("Backspace");
  await page.keyboard.press("Enter");
  const keypad = await waitActive("PinPanel/Key0", 30000);
  check("typed e-mail and password sign in against the local service", keypad !== null);
  const closedBox = await textBox();
  check("the keyboard closes with the panel", closedBox && !closedBox.focused && !closedBox.shown, JSON.stringify(closedBox));
  const wrong = wallet.pin[0] === "9" ? "8" : "9";
  await tap(`PinPanel/Key${wrong}`);
  await tap("PinPanel/KeyDelete");
  for (const d of wallet.pin) await tap(`PinPanel/Key${d}`);
  await tap("PinPanel/Access");
  const paid = await page
    .waitForFunction((n) => {
      const m = window.nimboraPage.module;
      return JSON.parse(m.UTF8ToString(m._nimbora_report_json())).wallet_exchanges_accepted > n;
    }, walletBefore.wallet_exchanges_accepted, { timeout: 30000 })
    .then(() => true, () => false);
  const walletAfter = await report();
  check("the keypad (a wrong digit deleted) exchanges 50 for 10 stars", paid && walletAfter.balance === walletBefore.balance + 10,
    `balance ${walletBefore.balance} -> ${walletAfter.balance}`);
  if (shots) await page.screenshot({ path: join(shots, "wallet.png") });
}

// ---- offline: the page starts from its cache, and the game is offline ----
const beforeOffline = await report();
await context.setOffline(true);
const offline = await reloadPage().catch((e) => ({ firstFrameMs: null, failed: String(e) }));
check("the page starts offline from its cache", offline.firstFrameMs !== null, offline.failed || "");
if (offline.firstFrameMs !== null) {
  const offlineHome = await page
    .waitForFunction(() => {
      const m = window.nimboraPage.module;
      return m && m.UTF8ToString(m._nimbora_scene_name()) === "Main";
    }, null, { timeout: 40000 })
    .then(() => true, () => false);
  const offlineBest = await report();
  check("offline, the game reaches home with its save", offlineHome && offlineBest.best_score === beforeOffline.best_score, `best ${offlineBest.best_score}`);
  if (shots) await page.screenshot({ path: join(shots, "offline.png") });
}
await context.setOffline(false);

// ---- a new build: the next visit gets it ----
if (site) {
  const index = readFileSync(join(site, "index.html"), "utf8");
  const marker = `<!-- build ${Date.now()} -->`;
  writeFileSync(join(site, "index.html"), index.replace("</html>", `${marker}\n</html>`));
  for (const copy of ["index.html.br", "index.html.gz"]) writeFileSync(join(site, copy), "");
  const { execFileSync } = await import("node:child_process");
  execFileSync("brotli", ["-f", "-k", "-q", "5", join(site, "index.html")]);
  execFileSync("gzip", ["-9", "-n", "-f", "-k", join(site, "index.html")]);
  const sw = readFileSync(join(site, "sw.js"), "utf8");
  writeFileSync(join(site, "sw.js"), sw.replace(/var BUILD = "nimbora-[^"]*";/, `var BUILD = "nimbora-test${Date.now()}";`));
  execFileSync("brotli", ["-f", "-k", "-q", "5", join(site, "sw.js")]);
  execFileSync("gzip", ["-9", "-n", "-f", "-k", join(site, "sw.js")]);
  const next = await reloadPage();
  const html = await page.content();
  check("the next visit after a new build gets the new page", next.firstFrameMs !== null && html.includes(marker));
}

// ---- redirects: followed within the page's origin, never to another host ----
// The game's connectivity probe asks every few seconds; its answers become
// redirects here, as a hostile or misconfigured server would send them. The
// other host is a server of our own on another port, which counts what
// reaches it (with the page's certificate, which the browser trusts).
let elsewhereHits = 0;
let elsewhere = null;
if (process.env.NIMBORA_WEB_CERT && process.env.NIMBORA_WEB_KEY) {
  elsewhere = createServer(
    { cert: readFileSync(process.env.NIMBORA_WEB_CERT), key: readFileSync(process.env.NIMBORA_WEB_KEY) },
    (req, res) => {
      elsewhereHits++;
      res.writeHead(200, { "Access-Control-Allow-Origin": "*" }).end("{}");
    },
  );
  await new Promise((resolve) => elsewhere.listen(0, "127.0.0.1", resolve));
}
async function probeRedirectedTo(location, seenWithin) {
  let redirected = 0;
  let followed = false;
  const target = new URL(location, url).href;
  const hitsBefore = elsewhereHits;
  // A followed redirect is a request of its own, which no route sees again.
  const onRequest = (request) => {
    if (request.url() === target) followed = true;
  };
  page.on("request", onRequest);
  await page.route(/\/api\/v1\/ping$/, (route) => {
    redirected++;
    return route.fulfill({ status: 302, headers: { Location: location, "Cache-Control": "no-store" } });
  });
  const until = Date.now() + seenWithin;
  while (Date.now() < until && !(redirected > 0 && followed)) await page.waitForTimeout(250);
  await page.waitForTimeout(1000);  // time for a followed request to arrive
  await page.unrouteAll({ behavior: "ignoreErrors" });
  page.off("request", onRequest);
  return { redirected, followed, reachedOtherHost: elsewhereHits - hitsBefore };
}
const within = await probeRedirectedTo("/api/v1/ping?moved=1", 20000);
check("a redirect within the page's origin is followed", within.redirected > 0 && within.followed, JSON.stringify(within));
if (elsewhere) {
  const away = await probeRedirectedTo(`https://127.0.0.1:${elsewhere.address().port}/api/v1/ping`, 20000);
  check("a redirect to another host is not followed", away.redirected > 0 && away.reachedOtherHost === 0, JSON.stringify(away));
  elsewhere.close();
}
check("no script errors on the page", pageErrors.length === 0, pageErrors.join("; "));
const debugLines = gameLines("debug");
check("the game logs at info and above", debugLines.length === 0 && gameLines("info").length > 0,
  debugLines.length ? debugLines[0].text : `${gameLines("info").length} info lines`);
// The game's own error lines are its behaviour, the same on the desktop;
// any other error comes from the page or its runtime. The browser's own word
// that it refused the redirect to the other host is the behaviour checked
// above, and the offline start's failed requests are the offline behaviour.
const runtimeErrors = consoleLines.filter(
  (l) => l.type === "error" && !/^\[[0-9:.]+\] \[error\] /.test(l.text) && !l.text.startsWith("Unsafe attempt to load URL") &&
    !l.text.includes("net::ERR_INTERNET_DISCONNECTED") && !l.text.startsWith("Failed to load resource"),
);
check("no errors from the page's runtime", runtimeErrors.length === 0, runtimeErrors.map((l) => l.text).join("; "));
if (failed > 0) showConsole();
await page.close();

// ---- Lighthouse on the page, as the same phone on the same network ----
// Twice: throttled for real through the DevTools protocol, as the test plays
// ("devtools"), and Lighthouse's own model of the same phone ("simulate"),
// which times an unthrottled load. A game draws every frame: on the slowed
// CPU its frames are long tasks with no idle time between them, and then
// Lighthouse cannot time interactivity (nor score performance) from the
// throttled trace.
const { default: lighthouse } = await import("lighthouse").catch((e) => ({ default: null, error: e }));
// Each way three times, with each run's figures and the median of its
// scores and timings: one run on a shared machine says little.
const lighthouseRuns = Number(option("--lighthouse-runs", "3"));
// A run that could not time a figure counts as its worst (a score of none
// as the lowest, a time of none as the longest), not as a run left out.
const median = (values, worst) => {
  const all = values.map((v) => (v === null || !Number.isFinite(v) ? worst : v)).sort((a, b) => a - b);
  const middle = all[Math.floor(all.length / 2)];
  return Number.isFinite(middle) ? middle : null;
};
for (const method of ["devtools", "simulate"]) {
  if (!lighthouse) {
    check("Lighthouse scores the page", false, "lighthouse is not installed");
    break;
  }
  const runs = [];
  for (let run = 1; run <= lighthouseRuns; run++) {
    try {
      const throttling = method === "devtools"
        ? { requestLatencyMs: phone.rttMs, downloadThroughputKbps: phone.downMbit * 1000, uploadThroughputKbps: phone.upMbit * 1000, cpuSlowdownMultiplier: phone.cpuSlowdown }
        : { rttMs: phone.rttMs, throughputKbps: phone.downMbit * 1000, cpuSlowdownMultiplier: phone.cpuSlowdown };
      const result = await lighthouse(url, { port: debuggingPort, output: "json", logLevel: "error" }, {
        extends: "lighthouse:default",
        settings: {
          onlyCategories: ["performance", "accessibility", "best-practices"],
          formFactor: "mobile",
          screenEmulation: { mobile: true, width: phone.width, height: phone.height, deviceScaleFactor: phone.dpr, disabled: false },
          throttlingMethod: method,
          throttling,
        },
      });
      const c = result.lhr.categories;
      const score = (k) => (c[k].score === null ? null : Math.round(c[k].score * 100));
      const ms = (id) => {
        const a = result.lhr.audits[id];
        return typeof a.numericValue === "number" ? a.numericValue : null;
      };
      const metric = (id) => {
        const a = result.lhr.audits[id];
        return a.displayValue || (a.errorMessage ? a.errorMessage.replace(/.*\((\w+)\)\s*$/, "$1") : "n/a");
      };
      runs.push({
        performance: score("performance"), accessibility: score("accessibility"), bestPractices: score("best-practices"),
        fcp: ms("first-contentful-paint"), lcp: ms("largest-contentful-paint"), si: ms("speed-index"), tbt: ms("total-blocking-time"),
      });
      figure(`Lighthouse ${result.lhr.lighthouseVersion} (${method} throttling, run ${run}): performance ${score("performance") ?? "none"}, accessibility ${score("accessibility")}, best practices ${score("best-practices")}; first contentful paint ${metric("first-contentful-paint")}, largest ${metric("largest-contentful-paint")}, speed index ${metric("speed-index")}, total blocking time ${metric("total-blocking-time")}`);
      if (run === 1) {
        const failing = Object.values(result.lhr.audits)
          .filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== "informative" && a.scoreDisplayMode !== "notApplicable")
          .map((a) => `${a.id} ${a.displayValue || ""}`.trim());
        figure(`Lighthouse (${method}) audits below 0.9: ${failing.join("; ") || "none"}`);
      }
      if (shots) writeFileSync(join(shots, `lighthouse-${method}-${run}.json`), JSON.stringify(result.lhr, null, 1));
    } catch (e) {
      check(`Lighthouse scores the page (${method} throttling, run ${run})`, false, String(e).slice(0, 300));
    }
  }
  if (runs.length > 0) {
    const m = (k) => median(runs.map((r) => r[k]), ["performance", "accessibility", "bestPractices"].includes(k) ? -Infinity : Infinity);
    const s = (v) => (v === null ? "none" : `${(v / 1000).toFixed(1)} s`);
    figure(`Lighthouse (${method} throttling), median of ${runs.length}: performance ${m("performance") ?? "none"} (goal at least 90), accessibility ${m("accessibility")}, best practices ${m("bestPractices")} (goal at least 95); first contentful paint ${s(m("fcp"))}, largest ${s(m("lcp"))}, speed index ${s(m("si"))}, total blocking time ${m("tbt") === null ? "none" : `${m("tbt").toFixed(0)} ms`}`);
    check(`Lighthouse scores the page (${method} throttling)`, true);
  }
}

for (const f of figures) console.log(`figure: ${f}`);
await browser.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
