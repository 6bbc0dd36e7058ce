// Frame times of the browser build in headless Chromium at a CPU throttling rate (CDP
// Emulation.setCPUThrottlingRate): the page's animation frames are timed from the first menu
// frame over `seconds` of a new player's play (menu, level selection, level 1 and its pause
// dialog), and the worst frame, p99 and p50 printed as one JSON line per rate. With `screens`
// in place of the seconds it opens each screen once instead (the menu, the level selection, the
// garage, the settings, a level's loading card and first frames, its pause dialog) and prints
// the worst frame of each opening, from its tap to the next one.
// Usage: node FrameTimes.js SITE_DIR [seconds|screens] [rate...]   (puppeteer-core on NODE_PATH)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [site, secondsArg, ...rateArgs] = process.argv.slice(2);
const screens = secondsArg === 'screens';
const seconds = screens ? 0 : Number(secondsArg || 20);
const rates = rateArgs.length ? rateArgs.map(Number) : [1, 4];
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function measure(browser, url, rate) {
  const page = await browser.newPage();
  await page.setViewport({ width: 915, height: 412, isMobile: true, hasTouch: true, deviceScaleFactor: 2.625 });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  // Every animation frame's time, from the page's start.
  await page.evaluateOnNewDocument(() => {
    window.qtFrames = [];
    const tick = (t) => { window.qtFrames.push(t); requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const ask = (q) => page.evaluate((q) => (typeof Module !== 'undefined' && Module.calledRun)
    ? Module.ccall('qt_query', 'string', ['string'], [q]) : '', q);
  const until = async (test, s) => {
    const end = Date.now() + s * 1000;
    while (Date.now() < end) { const v = await test(); if (v) return v; await sleep(100); }
    return '';
  };
  const tap = async (button) => {
    const at = await until(() => ask('button ' + button), 10);
    if (!at) return false;
    const [x, y] = at.split(' ').map(Number);
    await page.touchscreen.tap(x, y);
    return true;
  };
  await page.goto(url);
  await until(async () => (await ask('scene')) === 'Splash', 120);
  await until(async () => (await ask('scene')) === 'MainMenu', 60);
  const now = () => page.evaluate(() => performance.now());
  const from = await now();
  if (screens) {
    // Each opening's worst frame, from its tap to the next tap (the menu's: its first frames).
    const openings = [['menu', null, 2500], ['consent closed', 'AdConsentNo', 1500],
                      ['level selection', 'PlayButton', 2000], ['level selection closed', 'LevelBackButton', 1500],
                      ['garage', 'GarageButton', 2000], ['garage closed', 'CarBackButton', 1500],
                      ['settings', 'SettingsButton', 1500], ['settings closed', 'SettingsOkButton', 1500],
                      ['level selection again', 'PlayButton', 1000], ['level 1 chosen', 'Level 1', 500],
                      ['loading card and level', 'StartButton', 4000], ['objective closed', 'ObjectiveOkButton', 2000],
                      ['pause dialog', 'PauseButton', 2000], ['resumed', 'ResumeButton', 1500]];
    const marks = [];
    for (const [name, button, wait] of openings) {
      if (await ask('button AdClose')) await tap('AdClose');
      const at = await now();
      if (button && !(await tap(button))) { marks.push({ name, at, missing: true }); continue; }
      marks.push({ name, at });
      await sleep(wait);
    }
    const frames = await page.evaluate((from) => window.qtFrames.filter((t) => t >= from), from);
    await page.close();
    const result = { rate };
    marks.forEach((m, i) => {
      const to = i + 1 < marks.length ? marks[i + 1].at : Infinity;
      let worst = 0;
      for (let f = 1; f < frames.length; ++f)
        if (frames[f] > m.at && frames[f] <= to) worst = Math.max(worst, frames[f] - frames[f - 1]);
      result[m.name] = m.missing ? 'not found' : Math.round(worst);
    });
    return result;
  }
  const end = Date.now() + seconds * 1000;
  const script = [['AdConsentNo', 1500], ['PlayButton', 2500], ['Level 1', 500], ['StartButton', 3000],
                  ['ObjectiveOkButton', 3000], ['PauseButton', 2000], ['ResumeButton', 0]];
  for (const [button, wait] of script) {
    if (Date.now() > end) break;
    if (await ask('button AdClose')) await tap('AdClose');
    await tap(button);
    await sleep(wait);
  }
  while (Date.now() < end) await sleep(200);
  const frames = await page.evaluate((from) => window.qtFrames.filter((t) => t >= from), from);
  await page.close();
  const gaps = [];
  for (let i = 1; i < frames.length; ++i) gaps.push(frames[i] - frames[i - 1]);
  gaps.sort((a, b) => a - b);
  const at = (q) => gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * q))];
  return { rate, frames: gaps.length, worst_ms: gaps[gaps.length - 1], p99_ms: at(0.99), p50_ms: at(0.5) };
}

async function main() {
  const server = await serve(path.resolve(site));
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await puppeteer.launch({
    executablePath: process.env.QT_CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  try {
    for (const rate of rates) console.log(JSON.stringify(await measure(browser, url, rate)));
  } finally {
    await browser.close();
    server.close();
  }
}
main().catch((e) => { console.error(e); process.exit(1); });
