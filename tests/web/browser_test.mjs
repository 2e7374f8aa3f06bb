// The web build played in headless Chromium with real touch events (./web.sh test).
//
//   node tests/web/browser_test.mjs BUILD_DIR PLAYWRIGHT_CORE_DIR
//
// Serves BUILD_DIR on a free port of this machine (with the server of ./web.sh serve), opens the page at 1280x720 in a fresh browser
// profile and plays it the way a player's fingers do: through the welcome, the lobby's map card and
// the map's Play button, then a run with one finger holding the movement stick while another taps
// the attack stick, until the kill counter moves. Then the browser is closed and started again on
// the same profile: the page must come back with the kills and the finished welcome it saved. The
// page's own status (window.velkor, filled by the game each frame) tells the scene, the kills and
// the frame times; the screenshots go to BUILD_DIR/test/. Exits 1 with the reason on any failure.

import fs from "node:fs";
import { spawn } from "node:child_process";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const [outDir, playwrightDir] = process.argv.slice(2);
if (!outDir || !playwrightDir) {
  console.error("usage: browser_test.mjs BUILD_DIR PLAYWRIGHT_CORE_DIR");
  process.exit(2);
}
const { chromium } = createRequire(import.meta.url)(playwrightDir);
const shotDir = path.join(outDir, "test");
fs.mkdirSync(shotDir, { recursive: true });

const WIDTH = 1280;
const HEIGHT = 720;

function fail(message) {
  throw new Error(message);
}

// The page is served by the same server ./web.sh serve runs (tools/web_serve.py), on a free port.
async function serve(dir) {
  const port = await new Promise((resolve) => {
    const probe = net.createServer().listen(0, "127.0.0.1", () => {
      const { port: free } = probe.address();
      probe.close(() => resolve(free));
    });
  });
  const script = fileURLToPath(new URL("../../tools/web_serve.py", import.meta.url));
  const server = spawn("python3", [script, dir, String(port)], { stdio: ["ignore", "ignore", "pipe"] });
  let said = "";
  server.stderr.on("data", (d) => { said = (said + d).slice(-2000); });
  const end = Date.now() + 10000;
  for (;;) {
    try {
      const r = await fetch(`http://127.0.0.1:${port}/`);
      if (r.ok) break;
    } catch (e) {
      // not listening yet
    }
    if (Date.now() > end || server.exitCode !== null) fail(`the page server does not start: ${said}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return { url: `http://127.0.0.1:${port}/`, close: () => server.kill() };
}

async function launch(profile) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.VELKOR_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    viewport: { width: WIDTH, height: HEIGHT },
    deviceScaleFactor: 1,
    hasTouch: true,
    // WebGL 2 in software: the machines that run the tests have no GPU.
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           // as a phone does: no sound before the first gesture
           "--autoplay-policy=user-gesture-required"],
  });
  const page = context.pages()[0] || (await context.newPage());
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, log };
}

async function status(page) {
  return page.evaluate(() => ({ ...window.velkor }));
}

// Waits until test(status) holds, or fails after `seconds` with what the page last showed.
async function until(session, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let s;
  for (;;) {
    s = await status(session.page);
    if (s.error) fail(`the game stopped: ${s.error}`);
    if (test(s)) return s;
    if (Date.now() > end) {
      fail(`${what}: not within ${seconds} s (status ${JSON.stringify(s)})\n` + session.log.slice(-20).join("\n"));
    }
    await session.page.waitForTimeout(100);
  }
}

// Where the game draws a UI element (and, for a stick, where a finger presses and holds to push
// it to (h, v)), in page pixels; null while the element is not there or not shown.
async function locate(page, target, h = 0, v = 0) {
  const text = await page.evaluate(([t, x, y]) => Module.ccall("velkor_locate", "string",
    ["string", "number", "number"], [t, x, y]), [target, h, v]);
  const found = JSON.parse(text);
  return found.error || !found.shown ? null : found;
}

async function waitFor(session, target, seconds, h = 0, v = 0) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const found = await locate(session.page, target, h, v);
    if (found) return found;
    const s = await status(session.page);
    if (s.error) fail(`the game stopped: ${s.error}`);
    if (Date.now() > end) fail(`${target} is not shown within ${seconds} s (scene "${s.scene}")`);
    await session.page.waitForTimeout(100);
  }
}

// Touches: real touch events through the browser's input pipeline, several fingers at once. A
// start or move sends the whole set of fingers down, as a touch screen reports them; the browser
// turns the difference from the last set into the page's touchstart and touchmove events.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
    this.nextId = 1;
  }
  points() {
    return [...this.down.entries()].map(([id, [x, y]]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 }));
  }
  async start([x, y]) {
    const id = this.nextId++;
    this.down.set(id, [x, y]);
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: this.points() });
    return id;
  }
  async move(id, [x, y]) {
    this.down.set(id, [x, y]);
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: this.points() });
  }
  // An end names the fingers that lift (the protocol's touchEnd lifts the points it lists).
  async end(id) {
    const [x, y] = this.down.get(id);
    this.down.delete(id);
    await this.cdp.send("Input.dispatchTouchEvent",
                        { type: "touchEnd", touchPoints: [{ x, y, id, radiusX: 4, radiusY: 4, force: 1 }] });
  }
  async tap(page, point) {
    const id = await this.start(point);
    await page.waitForTimeout(80);
    await this.end(id);
  }
}

async function tapTarget(session, fingers, target, seconds = 30) {
  const found = await waitFor(session, target, seconds);
  await fingers.tap(session.page, found.centre);
}

async function savedValues(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall("velkor_saved_json", "string", [], [])));
}

async function main() {
  const server = await serve(path.resolve(outDir));
  const url = server.url;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "velkor-browser-"));
  const figures = {};
  try {
    // First visit: a fresh profile, so the game starts as a new install.
    let session = await launch(profile);
    const opened = Date.now();
    // A slow line (about 2 Mbit/s) for the first visit, so the loading bar is seen filling.
    await session.cdp.send("Network.enable");
    await session.cdp.send("Network.emulateNetworkConditions",
                           { offline: false, latency: 20, downloadThroughput: 250000, uploadThroughput: 250000 });
    await session.page.goto(url);
    const barEnd = Date.now() + 60000;
    let bar = 0;
    while (!(bar > 5 && bar < 95)) {
      bar = await session.page.evaluate(() => parseFloat(document.getElementById("fill").style.width) || 0);
      if ((await status(session.page)).loaded) fail("the game started before the loading bar showed any progress");
      if (Date.now() > barEnd) fail(`the loading bar stays at ${bar}%`);
      await session.page.waitForTimeout(50);
    }
    await session.page.screenshot({ path: path.join(shotDir, "loading.png") });
    await session.cdp.send("Network.emulateNetworkConditions",
                           { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    let s = await until(session, "the first frame", (x) => x.loaded && x.frames > 0, 120);
    figures.loadingBar = Math.round(bar);
    if (s.width !== WIDTH || s.height !== HEIGHT) fail(`the game draws at ${s.width}x${s.height}, not the page's ${WIDTH}x${HEIGHT}`);
    if (s.quality !== 0) fail(`a new install starts at quality ${s.quality}, not Low (0)`);
    const fingers = new Fingers(session.cdp);
    const sound = () => session.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext
                                                  ? Module.SDL2.audioContext.state : "none");
    // The welcome of a new install, then the lobby's map card. After the first touch the sound
    // device plays (headless Chromium lets sound start without a gesture, so the unlock itself
    // is not seen here; that the game opened its sound device and it runs is).
    await tapTarget(session, fingers, "/Canvas/ContinueButton", 60);
    const heard = Date.now() + 5000;
    while ((await sound()) !== "running") {
      if (Date.now() > heard) fail(`the sound is "${await sound()}" after the first touch, not running`);
      await session.page.waitForTimeout(100);
    }
    await tapTarget(session, fingers, "/MapsCanvas/MasterPanel/Maps/IntoTheDarkCard", 60);
    s = await until(session, "the map's home screen", (x) => x.scene === "IntoTheDark", 60);
    await waitFor(session, "/Canvas/Home/PlayButton", 60);
    await session.page.waitForTimeout(1500);  // the loading screen's fade
    await session.page.screenshot({ path: path.join(shotDir, "home.png") });

    // A run: Play, then the movement stick held by one finger while another taps the attack stick
    // (a tap shoots at the nearest enemy) until an enemy falls.
    await tapTarget(session, fingers, "/Canvas/Home/PlayButton");
    const move = await waitFor(session, "/Canvas/Play/MovementStick", 30, 0, 0.6);
    const attack = await waitFor(session, "/Canvas/Play/AttackStick", 30);
    const killsBefore = (await status(session.page)).kills;
    await session.page.waitForTimeout(3000);  // the map's title fades

    // Two fingers at once, each on its own stick: the first holds the movement stick pushed to
    // the right, the second lands on the attack stick and aims; neither takes the other's stick,
    // and the first still reads its push after the second lifts.
    const walker = await fingers.start(move.press);
    await fingers.move(walker, move.hold);
    await session.page.waitForTimeout(300);
    const moved = await locate(session.page, "/Canvas/Play/MovementStick");
    if (!moved || moved.pointer < 0) fail("the movement stick is not held by the first finger");
    if (Math.abs(moved.value[1] - 0.6) > 0.05) fail(`the movement stick reads ${moved.value}, not (0, 0.6)`);
    const aim = await waitFor(session, "/Canvas/Play/AttackStick", 5, 0.7, 0);
    const archer = await fingers.start(aim.press);
    await fingers.move(archer, aim.hold);
    await session.page.waitForTimeout(300);
    const both = [await locate(session.page, "/Canvas/Play/MovementStick"),
                  await locate(session.page, "/Canvas/Play/AttackStick")];
    if (both[1].pointer < 0 || both[1].pointer === both[0].pointer)
      fail(`the second finger does not hold the attack stick apart (pointers ${both[0].pointer}, ${both[1].pointer})`);
    if (Math.abs(both[0].value[1] - 0.6) > 0.05 || Math.abs(both[1].value[0] - 0.7) > 0.05)
      fail(`two fingers read ${both[0].value} and ${both[1].value}, not (0, 0.6) and (0.7, 0)`);
    await session.page.screenshot({ path: path.join(shotDir, "run.png") });
    await fingers.end(archer);
    await session.page.waitForTimeout(300);
    const after = await locate(session.page, "/Canvas/Play/MovementStick");
    if (after.pointer !== moved.pointer || Math.abs(after.value[1] - 0.6) > 0.05)
      fail(`lifting the second finger moved the first one's stick (${after.value}, pointer ${after.pointer})`);
    if ((await locate(session.page, "/Canvas/Play/AttackStick")).pointer !== -1)
      fail("the attack stick is still held after its finger lifted");
    await fingers.end(walker);

    const runStart = Date.now();
    let sideways = 1;
    while ((await status(session.page)).kills === killsBefore) {
      if (Date.now() - runStart > 150000) fail("no enemy fell in 150 s of tapping");
      // A short walk, and a shot from the second finger while the first still holds its stick.
      const walk = await fingers.start(move.press);
      const hold = (await locate(session.page, "/Canvas/Play/MovementStick", 0.6 * sideways, 0.3)) || move;
      await fingers.move(walk, hold.hold);
      await session.page.waitForTimeout(250);
      await fingers.tap(session.page, attack.centre);
      await fingers.end(walk);
      sideways = -sideways;
      for (let i = 0; i < 4; ++i) {
        await fingers.tap(session.page, attack.centre);
        await session.page.waitForTimeout(350);
      }
    }
    s = await status(session.page);
    figures.killSeconds = (Date.now() - runStart) / 1000;
    await session.page.screenshot({ path: path.join(shotDir, "run_kill.png") });
    const saved = await savedValues(session.page);
    if (!(saved.AchievementKillCount >= 1)) fail(`the kill is not in the saved progress: ${JSON.stringify(saved)}`);
    figures.kills = s.kills;

    // The frame time at this size and quality, as the page reports it, over a few seconds of play.
    const reports = [];
    for (let i = 0; i < 5; ++i) {
      await session.page.waitForTimeout(1000);
      const r = await status(session.page);
      if (r.frameMs > 0) reports.push([r.frameMs, r.intervalMs]);
    }
    figures.frameWorkMs = reports.map((r) => +r[0].toFixed(2));
    figures.frameIntervalMs = reports.map((r) => +r[1].toFixed(2));

    // Switching the tab away pauses the run and writes the save through.
    const syncs = (await status(session.page)).saveSyncs;
    await session.page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      Object.defineProperty(document, "hidden", { value: true, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await until(session, "the hidden page's focus loss", (x) => x.focused === false, 10);
    await until(session, "the save written at the tab switch", (x) => x.saveSyncs > syncs, 10);
    await session.page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "visible", configurable: true });
      Object.defineProperty(document, "hidden", { value: false, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await until(session, "the page back in focus", (x) => x.focused === true, 10);
    s = await until(session, "the run paused by the tab switch", (x) => x.paused, 10);
    await waitFor(session, "/Canvas/Pause", 10);
    await session.page.screenshot({ path: path.join(shotDir, "paused.png") });
    const beforeClose = await savedValues(session.page);
    await session.context.close();

    // A new browser on the same profile: the progress came back from the browser's storage.
    session = await launch(profile);
    await session.page.goto(url);
    s = await until(session, "the first frame after the restart", (x) => x.loaded && x.frames > 0, 120);
    figures.firstFrameMs = s.firstFrameMs;  // the whole page again at full speed (the server lets nothing be cached)
    const restored = await savedValues(session.page);
    if (restored.AchievementKillCount !== beforeClose.AchievementKillCount)
      fail(`kills saved ${beforeClose.AchievementKillCount}, read back ${restored.AchievementKillCount}`);
    if (restored.FirstRun !== beforeClose.FirstRun) fail(`the welcome's mark was not kept: ${JSON.stringify(restored)}`);
    // A player who has seen the welcome goes from the loading screen to the lobby, not the welcome.
    await waitFor(session, "/MapsCanvas/MasterPanel/Maps/IntoTheDarkCard", 60);
    if (await locate(session.page, "/Canvas/ContinueButton")) fail("the welcome came again after the restart");
    await session.page.screenshot({ path: path.join(shotDir, "restart.png") });
    await session.context.close();
    figures.pageSeconds = (Date.now() - opened) / 1000;
    console.log("web: " + JSON.stringify(figures));
    console.log(`web: screenshots in ${shotDir}`);
    console.log("1 passed, 0 failed");
  } finally {
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error("web test failed: " + (e && e.stack ? e.stack : e));
  console.log("0 passed, 1 failed");
  process.exit(1);
});
