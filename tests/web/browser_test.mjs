// The web build in a real browser: Debian's chromium, headless, driven through puppeteer-core.
// Serves build/web/page on localhost and checks, with touch emulation:
//   - the page starts and draws the Sandbox, matching the desktop program's screenshot closely;
//   - holding the stick and tapping X at once (two fingers) walks the hero and makes him strike;
//   - a coin balance earned by fighting survives a reload (the saves on IndexedDB);
//   - a portrait phone (390 x 844 at pixel ratio 3) gets a canvas at full resolution and every
//     on-screen control on screen, also after turning to landscape;
//   - without WebGL2 the page says so.
// Usage: node browser_test.mjs PAGE_DIR NATIVE_PROGRAM OUT_DIR
// Exit 0: passed; 1: failed; 77: skipped (chromium cannot start, or the parts are missing).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const [pageArg, nativeArg, outArg] = process.argv.slice(2);
const [pageDir, nativeProgram, outDir] = [pageArg, nativeArg, outArg].map((a) => (a ? path.resolve(a) : a));
const SKIP = 77;
const chromium = process.env.RYVANE_CHROMIUM || '/usr/bin/chromium';
const failures = [];
const say = (text) => console.log('browser-test: ' + text);
function check(ok, what) {
  say((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}
function skip(reason) {
  say('SKIPPED: ' + reason);
  process.exit(SKIP);
}

// Nothing here may hang ./check: the whole test has a hard limit. Each wait below is for frames
// or events, bounded only by this generous step limit (a loaded machine with software WebGL may
// draw a few frames a second).
const STEP_MS = 180000;
setTimeout(() => {
  say('FAIL the test did not finish within 540 s');
  process.exit(1);
}, 540000).unref();

if (!pageDir || !nativeProgram || !outDir) {
  console.error('usage: browser_test.mjs PAGE_DIR NATIVE_PROGRAM OUT_DIR');
  process.exit(2);
}
for (const f of ['index.html', 'page.js', 'ryvane.js', 'ryvane.wasm', 'ryvane.data'])
  if (!fs.existsSync(path.join(pageDir, f)))
    skip(`the web build is not set up in this checkout (no ${f} in ${pageDir}): run scripts/build-web.sh once ` +
         '(about 20 minutes on 2 cores the first time), or scripts/check-web.sh');
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch (e) {
  skip('puppeteer-core is not installed in tests/web/node_modules (scripts/setup.sh installs it from npm): ' + e.message);
}
if (!fs.existsSync(chromium)) skip(`${chromium} is not installed (scripts/setup.sh installs Debian's chromium)`);
fs.mkdirSync(outDir, { recursive: true });

// ---- a static server for the page ----
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  let name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(pageDir, path.normalize(name));
  if (!file.startsWith(pageDir + path.sep)) {
    res.writeHead(403);
    res.end();
    return;
  }
  fs.readFile(file, (err, data) => {
    if (err) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    res.end(data);
  });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;

const profiles = [];
async function launch(extraArgs = []) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ryvane-chromium-'));
  profiles.push(userDataDir);
  // WebGL2 through SwiftShader: headless machines have no GPU.
  const args = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--autoplay-policy=no-user-gesture-required', '--no-first-run', ...extraArgs];
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir, args, protocolTimeout: STEP_MS });
}

let browser;
try {
  browser = await launch();
} catch (e) {
  server.close();
  skip(`chromium cannot start here: ${String(e.message).split('\n')[0]}`);
}

async function openGame(viewport, query = '') {
  const page = await browser.newPage();
  page.setDefaultTimeout(STEP_MS);
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
  await page.setViewport(viewport);
  await page.goto(base + 'index.html' + query);
  await waitStarted(page);
  return { page, log };
}
async function waitStarted(page) {
  await page.waitForFunction('window.ryvane && (window.ryvane.firstFrameMs !== null || window.ryvane.failed !== null)',
                             { timeout: STEP_MS, polling: 100 });
  const failed = await page.evaluate('window.ryvane.failed');
  if (failed) throw new Error('the page failed: ' + failed);
}
// A check that cannot go on: what was missing, said plainly (not a stack of a TypeError).
class Stop extends Error {}
// The game's summary; a page whose game is not running (before its first frame, or after its last)
// stops the test with a clear message.
async function summary(page, what = 'the summary') {
  const s = await page.evaluate('window.ryvane.summary()');
  if (!s) throw new Stop(`${what}: the game on the page is not running (window.ryvane.summary() is null)`);
  return s;
}
// A field of the summary by its path ('hero.position'); missing (a hero gone from the scene, a
// summary without the field) stops the test, naming it.
function field(s, name, what) {
  if (!s) throw new Stop(`${what}: the game on the page is not running (no summary)`);
  let v = s;
  for (const key of name.split('.')) {
    if (v === null || typeof v !== 'object' || !(key in v) || v[key] === null)
      throw new Stop(`${what}: the game's summary has no ${name} at frame ${s.frames}` +
                     (name.startsWith('hero') ? ' (the hero is gone from the scene)' : ''));
    v = v[key];
  }
  return v;
}
// A page opened with &hold plays only the frames asked for; the promise gives the summary after them.
const advance = (page, frames) => page.evaluate((n) => window.ryvane.advance(n), frames);
// Touches go to a held page between its frames; each waits until the page has seen the event, so
// the next frame reads it.
async function touchAt(page, cdp, type, touchPoints) {
  const seen = await page.evaluate('window.ryvane.touchEvents');
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  await page.waitForFunction(`window.ryvane.touchEvents > ${seen}`, { timeout: STEP_MS, polling: 'raf' });
}
async function waitFrames(page, frames) {
  const start = (await summary(page)).frames;
  await page.waitForFunction(`window.ryvane.summary() && window.ryvane.summary().frames >= ${start + frames}`,
                             { timeout: STEP_MS, polling: 50 });
}
const insideScreen = (c, w, h) => c.x - c.r >= 0 && c.y - c.r >= 0 && c.x + c.r <= w && c.y + c.r <= h;

// Share of pixels where a channel differs by more than 40 of 255, computed in a blank page.
async function pictureDifference(a, b) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (pa, pb) => {
      const load = (src) => new Promise((ok, no) => { const i = new Image(); i.onload = () => ok(i); i.onerror = no; i.src = src; });
      const [ia, ib] = await Promise.all([load(pa), load(pb)]);
      if (ia.width !== ib.width || ia.height !== ib.height) return { sizes: [ia.width, ia.height, ib.width, ib.height] };
      const pixels = (img) => {
        const c = new OffscreenCanvas(img.width, img.height);
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, img.width, img.height).data;
      };
      const da = pixels(ia), db = pixels(ib);
      let differ = 0;
      for (let i = 0; i < da.length; i += 4)
        if (Math.abs(da[i] - db[i]) > 40 || Math.abs(da[i + 1] - db[i + 1]) > 40 || Math.abs(da[i + 2] - db[i + 2]) > 40) ++differ;
      return { share: differ / (da.length / 4) };
    }, 'data:image/png;base64,' + fs.readFileSync(a).toString('base64'), 'data:image/png;base64,' + fs.readFileSync(b).toString('base64'));
  } finally {
    await page.close();
  }
}

try {
  // ---- start, and the picture against the desktop program's ----
  const desk = { width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: false };
  // Fixed 1/60 s frames (&frames), played only as the test asks (&hold): the fight below goes the
  // same way on a busy machine as on an idle one.
  const game = '?scene=Sandbox&seed=1&frames=100000&hold';
  const { page, log } = await openGame(desk, game);
  const firstFrameMs = await page.evaluate('window.ryvane.firstFrameMs');
  say(`first frame ${firstFrameMs} ms after the page started loading (software WebGL)`);
  let s = await summary(page, 'after the first frame');
  s = await advance(page, 60 - s.frames);  // the desktop program's picture is taken after frame 60
  check(s.frames === 60, `the held page played exactly the frames asked for (frame ${s.frames}, 60 asked)`);
  const webShot = path.join(outDir, 'web-1280x720.png');
  await page.screenshot({ path: webShot });
  const nativeShot = path.join(outDir, 'native-1280x720.png');
  const nativeProfile = fs.mkdtempSync(path.join(os.tmpdir(), 'ryvane-native-'));
  profiles.push(nativeProfile);
  const native = spawnSync(nativeProgram, ['--scene', 'Sandbox', '--frames', '60', '--seed', '1', '--width', '1280', '--height', '720', '--profile',
                                           nativeProfile, '--screenshot', nativeShot],
                           { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
                             encoding: 'utf8', timeout: STEP_MS });
  check(native.status === 0, `the desktop program draws the same scene (exit ${native.status}${native.status ? ': ' + native.stderr.trim().split('\n').pop() : ''})`);

  // ---- two fingers: the stick held forward, X tapped ----
  const tc = field(s, 'touch_controls', 'before the fight');
  check(tc.visible, 'the on-screen controls are shown');
  const startPos = field(s, 'hero.position', 'before the fight');
  const startCoins = field(s, 'coins', 'before the fight');
  const cdp = await page.createCDPSession();
  const touch = (type, touchPoints) => touchAt(page, cdp, type, touchPoints);
  const stick = { x: tc.stick.x, y: tc.stick.y - tc.stick.r * 0.8, id: 0 };
  const xFinger = { x: tc.x.x, y: tc.x.y, id: 1 };
  await touch('touchStart', [{ x: tc.stick.x, y: tc.stick.y, id: 0 }]);
  await touch('touchMove', [stick]);
  let earned = 0;
  // Forward is toward the swordsman north of the hero; fight him until he pays, for at most a
  // minute of play: each tap of X is held for two frames, then six frames with the stick alone.
  const fightFrames = 3600;
  const fightStart = s.frames;
  while (earned === 0 && s.frames < fightStart + fightFrames) {
    await touch('touchStart', [stick, xFinger]);
    await advance(page, 2);
    await touch('touchEnd', [xFinger]);  // the X finger lifts (the one listed), the stick finger stays
    s = await advance(page, 6);
    if (!s) throw new Stop(`the game on the page stopped during the fight`);
    earned = field(s, 'coins', 'during the fight') - startCoins;
  }
  await touch('touchEnd', []);
  const endPos = field(s, 'hero.position', `after ${s.frames - fightStart} frames of the fight`);
  const strikes = field(s, 'hero_strikes', 'after the fight');
  // Two runs of the test print the same line: the fight does not depend on the machine's speed.
  say(`the fight took ${s.frames - fightStart} frames: the hero at (${endPos.map((v) => v.toFixed(3)).join(', ')}), ` +
      `${strikes} strikes, ${earned} coins earned`);
  const moved = Math.hypot(endPos[0] - startPos[0], endPos[2] - startPos[2]);
  check(moved > 1.0, `holding the stick walked the hero ${moved.toFixed(2)} units`);
  check(strikes > 0, `tapping X while holding the stick made the hero strike (${strikes} strikes)`);
  check(earned > 0, `the fight paid coins (${earned}) within ${fightFrames} frames`);

  // ---- the balance survives a reload ----
  if (earned > 0) {
    // The frame that counted the coins commits them at its end; then the copy to IndexedDB.
    await advance(page, 2);
    await page.waitForFunction('!window.ryvane.savesPending()', { timeout: STEP_MS, polling: 50 });
    const balance = field(await summary(page), 'coins', 'before the reload');
    await page.reload();
    await waitStarted(page);
    const after = field(await advance(page, 2), 'coins', 'after the reload');
    check(after === balance, `after a reload the balance reads ${after} (${balance} before it, ${earned} of them earned in the fight)`);
  }
  const errors = log.filter((l) => l.startsWith('pageerror') || /Aborted|RuntimeError/.test(l));
  check(errors.length === 0, `no script errors on the page${errors.length ? ': ' + errors[0] : ''}`);
  fs.writeFileSync(path.join(outDir, 'web-log.txt'), log.join('\n') + '\n');
  await page.close();

  // ---- a portrait phone, then turned to landscape ----
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  const p2 = (await openGame(phone, '?scene=Sandbox&frames=100000')).page;
  await waitFrames(p2, 5);
  for (const [w, h] of [[390, 844], [844, 390]]) {
    if (w !== 390) {
      await p2.setViewport({ ...phone, width: w, height: h, isLandscape: true });
      await p2.waitForFunction(`window.ryvane.summary() && window.ryvane.summary().screen[0] === ${w}`, { timeout: STEP_MS, polling: 50 });
      await waitFrames(p2, 5);
    }
    const ps = await summary(p2, `the phone at ${w} x ${h}`);
    const canvas = await p2.evaluate('[document.getElementById("canvas").width, document.getElementById("canvas").height]');
    check(canvas[0] === w * 3 && canvas[1] === h * 3, `at ${w} x ${h} the canvas has ${canvas.join(' x ')} pixels (pixel ratio 3)`);
    check(ps.screen[0] === w && ps.screen[1] === h, `the game lays out for ${ps.screen.join(' x ')}`);
    const c = field(ps, 'touch_controls', `the phone at ${w} x ${h}`);
    for (const name of ['stick', 'x', 'o', 'roll'])
      check(insideScreen(c[name], w, h), `at ${w} x ${h} the ${name} control lies fully on screen (${Math.round(c[name].x)}, ${Math.round(c[name].y)}, r ${Math.round(c[name].r)})`);
    await p2.screenshot({ path: path.join(outDir, `web-phone-${w}x${h}.png`) });
  }
  await p2.close();

  // Compared only now: another page in front would take the focus from the game, which pauses it.
  if (native.status === 0) {
    const d = await pictureDifference(webShot, nativeShot);
    if (d.sizes) check(false, `pictures of the same size (${d.sizes.join(' x ')})`);
    else check(d.share < 0.03, `the page's picture matches the desktop's: ${(100 * d.share).toFixed(2)} % of pixels differ (under 3 % allowed)`);
  }
  await browser.close();

  // ---- no WebGL2: a clear message ----
  browser = await launch(['--disable-webgl2']);
  const p3 = await browser.newPage();
  p3.setDefaultTimeout(STEP_MS);
  await p3.goto(base + 'index.html');
  await p3.waitForFunction('window.ryvane && window.ryvane.failed !== null', { timeout: STEP_MS, polling: 50 });
  const message = await p3.evaluate('document.getElementById("message").textContent');
  check(/WebGL2/.test(message) && (await p3.evaluate('!window.Module')), `without WebGL2 the page says: "${message}"`);
} catch (e) {
  check(false, e instanceof Stop ? e.message : 'the browser test ran through: ' + (e.stack || e));
} finally {
  if (browser) await browser.close().catch(() => {});
  server.close();
  for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
}
if (failures.length) {
  say(`${failures.length} checks failed`);
  process.exit(1);
}
say('all checks passed');
process.exit(0);
