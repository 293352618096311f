// The browser edition in headless Chromium, played through puppeteer-core as a player would: the
// menu appears, a tap on Play starts a match, drops by pointer merge pieces, the stored progress
// survives a reload and a browser restart, the portal edition starts in its mode, a portal call
// mutes and unmutes, and the bot in the page plays the desktop bot's match from the same seed and
// mode.
//   node tests/web/browser_test.mjs PAGE_DIR DESKTOP_BINARY OUT_DIR
// Prints one line of figures on stdout; says what failed on stderr and exits 1.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const [pageDir, desktopBinary, outDir] = process.argv.slice(2).map((p) => resolve(p));
if (!pageDir || !desktopBinary || !outDir) {
  console.error('usage: node tests/web/browser_test.mjs PAGE_DIR DESKTOP_BINARY OUT_DIR');
  process.exit(2);
}
const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(join(root, 'build/web-deps/node/'));
const puppeteer = require('puppeteer-core');

const kBotSeed = '7';
// A flat mode: the two editions play the same match in it. The 3D modes' perspective camera and
// turned pieces go through each platform's own tan, sin and cos, whose last bits differ, so there
// each edition is only checked to repeat itself.
const kBotMode = '4';
const kBotMode3d = '2';
const kMaxDrops = 40;

// The page's folder on 127.0.0.1, on a port of the system's choosing.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = createServer((request, response) => {
  const name = new URL(request.url, 'http://127.0.0.1').pathname.replace(/^\/$/, '/index.html');
  const file = join(pageDir, name);
  if (!file.startsWith(pageDir + '/') || !types[extname(file)]) { response.writeHead(404).end(); return; }
  try {
    const body = readFileSync(file);
    response.writeHead(200, { 'Content-Type': types[extname(file)] }).end(body);
  } catch { response.writeHead(404).end(); }
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const origin = `http://127.0.0.1:${server.address().port}`;

const profile = mkdtempSync(join(tmpdir(), 'mergedrop-browser-'));
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); return ok; };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// WebGL2 on the CPU; one profile for the whole test, so the storage outlives a restart.
const launch = () => puppeteer.launch({
  executablePath: process.env.MERGEDROP_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
});

async function open(browser, query = '') {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960 });
  page.on('pageerror', (e) => failures.push(`page error: ${e.message}`));
  await page.goto(`${origin}/${query}`);
  await page.waitForFunction('window.mergedrop && (mergedrop.ready || mergedrop.error)', { timeout: 60000 });
  const error = await page.evaluate('mergedrop.error');
  if (error) throw new Error(`the page says: ${error}`);
  return page;
}

const state = (page) => page.evaluate('mergedrop.state()');
async function until(page, predicate, what, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const s = await state(page);
    if (predicate(s)) return s;
    if (Date.now() > end) throw new Error(`${what}: still ${JSON.stringify(s)}`);
    await sleep(50);
  }
}
async function tapButton(page, name) {
  let point = null;
  for (const end = Date.now() + 10000; !point && Date.now() < end; await sleep(50))
    point = await page.evaluate((n) => mergedrop.button(n), name);
  if (!point) throw new Error(`the button ${name} cannot be pressed`);
  await page.mouse.click(point.x, point.y);
}
// Gains of the page's sounding voices.
const gains = (page) => page.evaluate('[...Module.mergedropAudio.voices.values()].map((v) => v.level.gain.value)');

let figures = {};
let browser = await launch();
try {
  const started = Date.now();
  // The portal edition, so the portal's calls act on the match.
  let page = await open(browser, '?portal=1');
  figures.firstFrameMs = Math.round(await page.evaluate('mergedrop.firstFrameMs'));
  await until(page, (s) => s.state === 'Menu', 'the menu is shown first');

  await tapButton(page, 'PlayButton');
  await until(page, (s) => s.state === 'Game', 'a tap on Play starts a match');

  // Drops by pointer: press at the dropper, drag a little aside (the piece follows), let go.
  let drops = 0;
  for (; drops < kMaxDrops && (await state(page)).merges < 2; ++drops) {
    const end = Date.now() + 10000;
    let dropper = await page.evaluate('mergedrop.dropper()');
    while (!(dropper && dropper.ready) && Date.now() < end) {
      await sleep(50);
      dropper = await page.evaluate('mergedrop.dropper()');
    }
    if (!check(dropper && dropper.ready, 'the dropper takes the next drop')) break;
    await page.mouse.move(dropper.x, dropper.y);
    await page.mouse.down();
    await page.mouse.move(dropper.x + (drops % 3 - 1) * 30, dropper.y, { steps: 4 });
    await sleep(100);
    await page.mouse.up();
    await sleep(150);
  }
  const played = await state(page);
  check(played.merges >= 2, `drops by pointer merge pieces (${played.merges} merges in ${drops} drops)`);
  check(played.score > 0, 'merges score');
  figures.drops = drops;
  figures.frameMs = Number(played.frameMs.toFixed(2));
  await page.screenshot({ path: join(outDir, 'web-match.png') });
  // A picture of the game, not an empty canvas: an empty one packs into a few kilobytes.
  check(statSync(join(outDir, 'web-match.png')).size > 40000, 'the screenshot shows the game');

  // The portal's commercial break mutes what sounds, its end brings the sound back.
  await page.evaluate('mergedrop.portal("GameStart")');
  await page.evaluate('mergedrop.portal("commercialBreak")');
  await sleep(300);
  const muted = await gains(page);
  await page.evaluate('mergedrop.portal("commercialBreakComplete")');
  await sleep(300);
  const unmuted = await gains(page);
  check(muted.length > 0 && muted.every((g) => g === 0), `a commercial break mutes the game (gains ${muted})`);
  check(unmuted.some((g) => g > 0), `its end unmutes it (gains ${unmuted})`);
  const refusal = await page.evaluate('(() => { try { mergedrop.portal("noSuchHandler"); return ""; } catch (e) { return e.message; } })()');
  check(refusal.includes('noSuchHandler'), `an unknown handler is refused by name (${refusal})`);

  // What the match stored (the largest size merged, the week's target, ...) is there again after
  // a reload and after the browser is closed and opened again. The menu sets its own start keys
  // afresh at every start, so those are left out.
  await sleep(500);
  const progress = async () => {
    const stored = await page.evaluate('mergedrop.store()');
    for (const key of ['FirstPlay', 'Modes', 'is3dKey', 'isCustomKey']) delete stored[key];
    return JSON.stringify(stored);
  };
  const stored = await progress();
  check(/"LargestSize[0-9]+":[1-9]/.test(stored), `the match stored its largest size (${stored})`);
  await page.reload();
  await page.waitForFunction('window.mergedrop && mergedrop.ready', { timeout: 60000 });
  const reloaded = await progress();
  check(reloaded === stored, `a reload keeps the stored progress: ${stored} then ${reloaded}`);
  await browser.close();
  browser = await launch();
  page = await open(browser, '?portal=1');
  const restarted = await progress();
  check(restarted === stored, `a browser restart keeps the stored progress: ${stored} then ${restarted}`);
  // ?portal=1 is the portal edition, which starts every run in its own mode.
  let mode = null;
  for (const end = Date.now() + 10000; mode !== 5 && Date.now() < end; await sleep(100))
    mode = await page.evaluate('mergedrop.store().Modes');
  check(mode === 5, `the portal edition starts in mode 5 (stored Modes ${mode})`);
  await page.close();

  // The bot in the page plays the desktop bot's match.
  const botPage = await open(browser, `?bot=${kBotSeed}&mode=${kBotMode}`);
  const web = await botPage.evaluate('mergedrop.botSummary');
  const store = mkdtempSync(join(tmpdir(), 'mergedrop-bot-'));
  const desktop = execFileSync(desktopBinary, ['--headless', '--bot', '--seed', kBotSeed, '--mode', kBotMode,
                                               '--prefs', join(store, 'prefs.db')], { stdio: ['ignore', 'pipe', 'ignore'] })
                      .toString().trim();
  rmSync(store, { recursive: true, force: true });
  check(web === desktop, `the page's bot plays the desktop's match: web "${web}", desktop "${desktop}"`);
  await botPage.close();
  const again = [];
  for (let run = 0; run < 2; ++run) {
    const p = await open(browser, `?bot=${kBotSeed}&mode=${kBotMode3d}`);
    again.push(await p.evaluate('mergedrop.botSummary'));
    await p.close();
  }
  check(again[0] === again[1] && again[0].startsWith('score='), `the page's bot repeats its 3D match: ${again}`);
  figures.seconds = Math.round((Date.now() - started) / 1000);
} catch (e) {
  failures.push(e.message);
} finally {
  await browser.close().catch(() => {});
  server.close();
  rmSync(profile, { recursive: true, force: true });
}

const wasm = readFileSync(join(pageDir, 'mergedrop.wasm'));
const { gzipSync } = await import('node:zlib');
figures.wasmBytes = wasm.length;
figures.wasmGzipBytes = gzipSync(wasm, { level: 9 }).length;
writeFileSync(join(outDir, 'web-figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(`browser: ${Object.entries(figures).map(([k, v]) => `${k}=${v}`).join(' ')}`);
if (failures.length) {
  for (const f of failures) console.error(`browser test: ${f}`);
  process.exit(1);
}
