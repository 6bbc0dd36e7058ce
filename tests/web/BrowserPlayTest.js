// Plays level 1 of the browser build in headless Chromium with touch on a phone-sized view:
// splash, menu, level 1, drag and release the stone until the props are gone, level complete;
// then reloads the page and finds the progress still there. Saves a screenshot of the level.
// Usage: node BrowserPlayTest.js SITE_DIR OUTPUT_DIR   (puppeteer-core on NODE_PATH)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [site, out] = process.argv.slice(2);
const browserPath = process.env.QT_CHROMIUM || '/usr/bin/chromium';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

function serve(dir) {  // the static files, as any web server would give them
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const server = await serve(path.resolve(site));
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await puppeteer.launch({
    executablePath: browserPath, headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  const logs = [];
  let page;
  try {
    page = await browser.newPage();
    page.on('console', (m) => logs.push(m.text()));
    page.on('pageerror', (e) => logs.push('page error: ' + e.message));
    await page.setViewport({ width: 915, height: 412, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });

    const point = (text) => text.split(' ').map(Number);
    const ask = (q) => page.evaluate((q) => (typeof Module !== 'undefined' && Module.calledRun)
      ? Module.ccall('qt_query', 'string', ['string'], [q]) : '', q);
    const closeAds = async () => {  // the simulated network's full-screen cards, as a player closes them
      const at = await ask('button AdClose');
      if (at) { const [x, y] = point(at); await page.touchscreen.tap(x, y); step('closed an ad'); await sleep(300); }
    };
    const until = async (what, test, seconds) => {
      const end = Date.now() + seconds * 1000;
      for (;;) {
        await closeAds();
        const v = await test();
        if (v) return v;
        if (Date.now() > end) throw new Error('timed out waiting for ' + what);
        await sleep(100);
      }
    };
    const tap = async (button) => {
      await sleep(700);  // an ad that a step asked for shows a moment later, over everything
      await closeAds();
      const at = await until('button ' + button, () => ask('button ' + button), 20);
      const [x, y] = point(at);
      step(`tap ${button} at ${x.toFixed(0)}, ${y.toFixed(0)}`);
      await page.touchscreen.tap(x, y);
      await sleep(300);
    };
    const nextFrame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    const step = (s) => console.log('browser test: ' + s);

    await page.goto(url);
    await until('the splash', async () => (await ask('scene')) === 'Splash', 60);
    step('splash');
    await until('the menu', async () => (await ask('scene')) === 'MainMenu', 20);
    step('menu');
    await sleep(1500);  // the consent question comes from the ad network a moment later
    if (await ask('button AdConsentYes')) await tap('AdConsentYes');
    await tap('PlayButton');
    await tap('Level 1');
    await tap('StartButton');
    await until('level 1', async () => (await ask('scene')) === 'GamePlay', 20);
    step('level 1 with ' + (await ask('props')) + ' props');
    // A first level waits under its objective panel until OK.
    await until('the objective panel', () => ask('button ObjectiveOkButton'), 10);
    await tap('ObjectiveOkButton');

    let throws = 0, shot = false;
    const giveUp = Date.now() + 120 * 1000;  // a level that stands still fails the test, never hangs it
    while (await ask('log levelComplate') === '0') {
      if (Date.now() > giveUp) throw new Error('level 1 not over after two minutes and ' + throws + ' throws');
      if (await ask('log LevelFailed') !== '0') throw new Error('the level failed after ' + throws + ' throws');
      if (throws > 12) throw new Error('too many throws');
      // The built-in bot only says where to pull; the finger is the browser's touch.
      const stone = await ask('stone'), aim = stone && await ask('aim 6');
      if (!aim) { await sleep(50); continue; }
      const before = Number(await ask('props'));
      const [sx, sy] = point(stone);
      let [ex, ey] = point(aim);
      await page.touchscreen.touchStart(sx, sy);
      let last = [sx, sy];
      for (let i = 1; i <= 6; ++i) {
        const again = i === 6 && await ask('aim 0');  // just before letting go, aim again
        if (again) [ex, ey] = point(again);
        last = [sx + (ex - sx) * i / 6, sy + (ey - sy) * i / 6];
        await page.touchscreen.touchMove(last[0], last[1]);
        await nextFrame();
      }
      await nextFrame();
      await ask('letgo');  // the bot learns the bands from this throw, as from its own
      await page.touchscreen.touchEnd();
      ++throws;
      await sleep(600);
      if (!shot) { await page.screenshot({ path: path.join(out, 'level1.png') }); shot = true; }
      const after = Number(await ask('props'));
      step(`throw ${throws}: from ${sx.toFixed(0)}, ${sy.toFixed(0)} to ${last[0].toFixed(0)}, ${last[1].toFixed(0)}; props ${before} -> ${after}; frame ${await ask('frame')}`);
      await until('the next stone', async () => (await ask('stone')) || (await ask('log levelComplate')) !== '0'
                                                 || (await ask('log LevelFailed')) !== '0', 10);
    }
    step('level complete after ' + throws + ' throws');
    const unlocked = await until('the save', () => ask('store unlockLevelNo').then((v) => Number(v) >= 2 && v), 10);
    await sleep(500);

    await page.reload();
    await until('the splash after the reload', async () => (await ask('scene')) === 'Splash', 60);
    const kept = await ask('store unlockLevelNo');
    step(`after the reload: unlockLevelNo ${kept} (was ${unlocked})`);
    if (kept !== unlocked) throw new Error(`the save was lost in the reload: unlockLevelNo ${kept}, not ${unlocked}`);

    // A damaged save in the browser's storage is set aside, as on the desktop, never lost.
    await page.evaluate(() => new Promise((done) => {
      Module.pauseMainLoop();
      FS.writeFile('/libsdl/Quarrytrek/Quarrytrek/progress.db', 'not a database, '.repeat(512));
      FS.syncfs(false, done);
    }));
    await page.reload();
    await until('the splash after the damage', async () => (await ask('scene')) === 'Splash', 60);
    const warning = await ask('lines moved it to');
    const aside = await page.evaluate(() => FS.readdir('/libsdl/Quarrytrek/Quarrytrek').filter((f) => f.includes('.broken-')));
    step(`after the damage: ${warning.trim()} (${aside.join(', ')})`);
    if (!warning || aside.length === 0) throw new Error('the damaged save was not set aside');
    console.log('browser test: passed');
  } catch (e) {
    if (page) {
      await page.screenshot({ path: path.join(out, 'failure.png') }).catch(() => {});
      const lines = await page.evaluate(() => Module.ccall('qt_query', 'string', ['string'], ['lines '])).catch(() => '');
      fs.writeFileSync(path.join(out, 'game.log'), lines);
    }
    throw e;
  } finally {
    fs.writeFileSync(path.join(out, 'console.log'), logs.join('\n') + '\n');
    await browser.close();
    server.close();
  }
}

main().catch((e) => { console.error('browser test: FAILED: ' + e.message); process.exit(1); });
