// Plays the browser build in Debian's Chromium, as a phone would: loads the
// page, checks the splash's first frame and the home frame after it against
// the desktop build's, starts a Classic run with a tap, moves the shield by
// touch drags until the score passes 10, reloads and expects the best score
// to have been kept; then checks that the game's requests follow a redirect
// within the page's origin and none to another host. Prints the figures it
// measured.
//
//   node browser_test.mjs URL [--chromium PATH] [--desktop-splash PNG]
//                             [--desktop-home PNG] [--shots DIR]
//
// URL is the page (https://127.0.0.1:PORT/play/); its certificate is taken
// on trust only for the key given in NIMBORA_WEB_SPKI (the local services'
// own certificate). NIMBORA_WEB_CERT and NIMBORA_WEB_KEY, that certificate
// and its key, let the test stand up the other host for the redirect check.
import { chromium } from "playwright-core";
import { mkdirSync, readFileSync } from "node:fs";
import { createServer } from "node:https";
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

let passed = 0;
let failed = 0;
function check(name, ok, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
  return ok;
}

const flags = [
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
  "--disable-quic",
  "--autoplay-policy=user-gesture-required",
];
if (process.env.NIMBORA_WEB_SPKI) flags.push(`--ignore-certificate-errors-spki-list=${process.env.NIMBORA_WEB_SPKI}`);

const browser = await chromium.launch({ executablePath: chromiumPath, args: flags });
// A phone: 405 x 720 points at two pixels per point, touch only.
const context = await browser.newContext({
  viewport: { width: 405, height: 720 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
});
const page = await context.newPage();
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

async function loadPage() {
  const started = Date.now();
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(
    () => window.nimboraPage && (window.nimboraPage.firstFrameMs !== null || window.nimboraPage.failed),
    null,
    { timeout: 60000 },
  );
  const state = await page.evaluate(() => ({
    firstFrameMs: window.nimboraPage.firstFrameMs,
    failed: window.nimboraPage.failed,
  }));
  state.wallMs = Date.now() - started;
  return state;
}

const sceneName = () =>
  page.evaluate(() => {
    const m = window.nimboraPage.module;
    return m ? m.UTF8ToString(m._nimbora_scene_name()) : "";
  });

async function report() {
  return page.evaluate(() => {
    const m = window.nimboraPage.module;
    return m ? JSON.parse(m.UTF8ToString(m._nimbora_report_json())) : null;
  });
}

// Mean colour difference (0..255) between two pictures, both scaled to 54 x 96.
async function pictureDifference(pngA, pngB) {
  return page.evaluate(
    async ([a, b]) => {
      const pixels = async (data) => {
        const img = new Image();
        img.src = "data:image/png;base64," + data;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = 54;
        c.height = 96;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0, 54, 96);
        return g.getImageData(0, 0, 54, 96).data;
      };
      const pa = await pixels(a);
      const pb = await pixels(b);
      let sum = 0;
      for (let i = 0; i < pa.length; i += 4) {
        sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
      }
      return sum / ((pa.length / 4) * 3);
    },
    [pngA.toString("base64"), pngB.toString("base64")],
  );
}

async function touch(type, x, y) {
  await cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }],
  });
}

async function stop() {
  showConsole();
  await browser.close();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(1);
}

// ---- first load: the splash, then the home frame ----
const first = await loadPage();
if (!check("page starts and draws a first frame", first.firstFrameMs !== null, first.failed || "")) await stop();
await page.waitForTimeout(1500);
const splash = await page.screenshot();
if (shots) await page.screenshot({ path: join(shots, "splash.png") });
check("the splash comes first", (await sceneName()) === "Splash", await sceneName());
if (desktopSplash) {
  const diff = await pictureDifference(splash, readFileSync(desktopSplash));
  check("splash looks like the desktop build's", diff < 12, `mean difference ${diff.toFixed(1)} of 255`);
}
// The splash hands over to the game by itself after its two phases.
const homeReached = await page
  .waitForFunction(() => {
    const m = window.nimboraPage.module;
    return m && m.UTF8ToString(m._nimbora_scene_name()) === "Main";
  }, null, { timeout: 30000 })
  .then(() => true, () => false);
if (!check("the splash hands over to the home frame", homeReached, await sceneName())) await stop();
await page.waitForTimeout(1500);
const home = await page.screenshot();
if (shots) await page.screenshot({ path: join(shots, "home.png") });
// The home frame: dark sky around the edges, the green Play button in the middle.
const homeColours = await page.evaluate(async (data) => {
  const img = new Image();
  img.src = "data:image/png;base64," + data;
  await img.decode();
  const c = document.createElement("canvas");
  c.width = img.width;
  c.height = img.height;
  const g = c.getContext("2d");
  g.drawImage(img, 0, 0);
  const at = (fx, fy) => Array.from(g.getImageData(Math.floor(fx * img.width), Math.floor(fy * img.height), 1, 1).data);
  return { sky: at(0.5, 0.02), play: at(0.32, 0.46) };
}, home.toString("base64"));
const [sr, sg, sb] = homeColours.sky;
const [pr, pg, pb] = homeColours.play;
check("first frame shows the night sky", sb > sr && sb > 40 && sr < 90, JSON.stringify(homeColours.sky));
check("first frame shows the green Play button", pg > 150 && pg > pr + 40 && pg > pb + 40, JSON.stringify(homeColours.play));
if (desktopHome) {
  const diff = await pictureDifference(home, readFileSync(desktopHome));
  // Stars twinkle, so frames are never identical; a wrong layout differs by far more.
  check("home frame looks like the desktop build's", diff < 12, `mean difference ${diff.toFixed(1)} of 255`);
}
const before = await report();
check("a new page starts with no best score", before.best_score === 0, `best ${before.best_score}`);

// ---- a Classic run by touch ----
// The game's own player judgement says where a finger should go (the shield's
// target, the buttons between runs); the finger itself is the browser's touch
// input, as on a phone. Once the score passes 10 the finger lets go, so the
// rocket is hit, the run ends and its score is stored as the best.
const advice = () =>
  page.evaluate(() => {
    const m = window.nimboraPage.module;
    return JSON.parse(m.UTF8ToString(m._nimbora_touch_advice()));
  });
const { width, height } = page.viewportSize();
const deadline = Date.now() + 150000;
let down = false;
let r = before;
let bestInRun = 0;
let letGo = false;
while (Date.now() < deadline) {
  const a = await advice();
  bestInRun = Math.max(bestInRun, a.score);
  if (bestInRun > 10) letGo = true;
  const x = a.x * width;
  const y = a.y * height;
  if (a.kind === 1) {
    // A button on the way to the next run (or out of the finished one).
    if (down) await touch("touchEnd");
    down = false;
    r = await report();
    if (r.best_score > 10) break;
    await touch("touchStart", x, y);
    await touch("touchEnd");
    await page.waitForTimeout(400);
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
r = await report();
if (shots) await page.screenshot({ path: join(shots, "run.png") });
check("Classic run by touch scores past 10", r.best_score > 10, `best ${r.best_score}, highest score seen ${bestInRun}, runs ended ${r.runs_ended}, state ${r.final_state}`);
const runFrames = r;

// ---- reload: the best score is kept ----
const keptBest = r.best_score;
// The save folder reaches the browser's storage a moment after each commit
// (IndexedDB has no synchronous write): reload once that copy has finished,
// as a player's tab closes, not within the same few milliseconds.
const saved = await page
  .waitForFunction(() => {
    const s = window.nimboraPage.module.nimboraSave;
    return s && !s.queued && !s.running && !s.again;
  }, null, { timeout: 10000 })
  .then(() => true, () => false);
check("the save folder is copied to the browser's storage", saved);
const second = await loadPage();
check("page starts again after a reload", second.firstFrameMs !== null, second.failed || "");
const after = await report();
check("best score kept across the reload", after.best_score === keptBest && keptBest > 10, `before ${keptBest}, after ${after.best_score}`);
if (shots) await page.screenshot({ path: join(shots, "reloaded.png") });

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
const within = await probeRedirectedTo("/api/v1/ping?moved=1", 15000);
check("a redirect within the page's origin is followed", within.redirected > 0 && within.followed, JSON.stringify(within));
if (elsewhere) {
  const away = await probeRedirectedTo(`https://127.0.0.1:${elsewhere.address().port}/api/v1/ping`, 15000);
  check("a redirect to another host is not followed", away.redirected > 0 && away.reachedOtherHost === 0, JSON.stringify(away));
  elsewhere.close();
}
check("no script errors on the page", pageErrors.length === 0, pageErrors.join("; "));
const debugLines = gameLines("debug");
check("the game logs at info and above", debugLines.length === 0 && gameLines("info").length > 0,
  debugLines.length ? debugLines[0].text : `${gameLines("info").length} info lines`);
// The game's own error lines are its behaviour, the same on the desktop;
// any other error comes from the page or its runtime.
// The browser's own word that it refused the redirect to the other host is
// the behaviour checked above.
const runtimeErrors = consoleLines.filter(
  (l) => l.type === "error" && !/^\[[0-9:.]+\] \[error\] /.test(l.text) && !l.text.startsWith("Unsafe attempt to load URL"),
);
check("no errors from the page's runtime", runtimeErrors.length === 0, runtimeErrors.map((l) => l.text).join("; "));
if (failed > 0) showConsole();

console.log(`figure: page load to first frame ${first.firstFrameMs.toFixed(0)} ms (after a reload ${second.firstFrameMs.toFixed(0)} ms)`);
console.log(`figure: frame cost in the browser over ${runFrames.frames} frames: median ${runFrames.frame_cost_median_ms.toFixed(2)} ms, 99th percentile ${runFrames.frame_cost_p99_ms.toFixed(2)} ms`);
await browser.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
