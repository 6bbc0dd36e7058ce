// The phone test: the browser build in headless Chromium as a phone (915x412 at a pixel ratio
// of 2.625, touch), served by web/serve.py as a host would. One table of steps, in order:
// the site (manifest, icons, service worker, compressed and cached files), level 1 played by
// touch in landscape, a reload that keeps the save, a second tab, upright, a hidden page, an
// offline reload, an update of the offline copy, a damaged save, a full storage.
// Usage: node BrowserPlayTest.js SITE_DIR OUTPUT_DIR   (puppeteer-core on NODE_PATH)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { spawn } = require('child_process');
const puppeteer = require('puppeteer-core');

const [site, out] = process.argv.slice(2).map((p) => path.resolve(p));
const browserPath = process.env.QT_CHROMIUM || '/usr/bin/chromium';
const serveScript = path.join(__dirname, '..', '..', 'web', 'serve.py');
const served = path.join(out, 'site');  // a copy, which the update step publishes anew
const landscape = { width: 915, height: 412, isMobile: true, hasTouch: true, deviceScaleFactor: Number(process.env.QT_WEB_DPR || 2.625) };
const upright = { ...landscape, width: 412, height: 915, isLandscape: false };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const step = (s) => console.log('browser test: ' + s);

// ---- the host: web/serve.py, which the offline step stops and starts again on its port ----
const host = {
  port: 0, proc: null,
  start() {
    return new Promise((resolve, reject) => {
      const proc = spawn('python3', [serveScript, served, String(host.port)], { stdio: ['ignore', 'pipe', 'inherit'] });
      proc.once('exit', (code) => reject(new Error('web/serve.py stopped with ' + code)));
      proc.stdout.once('data', (d) => {
        const m = /:(\d+)\/\s*$/.exec(d.toString());
        if (!m) return reject(new Error('web/serve.py said ' + d));
        host.port = Number(m[1]);
        host.proc = proc;
        resolve();
      });
    });
  },
  stop() {
    const proc = host.proc;
    host.proc = null;
    return proc ? new Promise((r) => { proc.once('exit', r); proc.kill(); }) : Promise.resolve();
  },
  url(name) { return `http://127.0.0.1:${host.port}/${name}`; },
  // The answer's status, headers and body as a browser that accepts brotli and gzip gets them.
  get(name) {
    return new Promise((resolve, reject) => {
      http.get(host.url(name), { headers: { 'Accept-Encoding': 'br, gzip' } }, (res) => {
        const parts = [];
        res.on('data', (c) => parts.push(c));
        res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
      }).on('error', reject);
    });
  },
};

function pngSize(bytes) {  // width and height from the IHDR chunk
  return bytes.length > 24 && bytes.toString('latin1', 12, 16) === 'IHDR' ? [bytes.readUInt32BE(16), bytes.readUInt32BE(20)] : null;
}

function check(ok, what) { if (!ok) throw new Error(what); }

async function main() {
  fs.mkdirSync(out, { recursive: true });
  fs.cpSync(site, served, { recursive: true });
  await host.start();
  const browser = await puppeteer.launch({
    executablePath: browserPath, headless: true,
    // WebGL through ANGLE on SwiftShader: a call into the page need not wait for the frame.
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--enable-unsafe-swiftshader', '--use-gl=angle',
           '--use-angle=swiftshader', '--mute-audio', '--autoplay-policy=no-user-gesture-required'],
  });
  const logs = [];
  const page = await browser.newPage();
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));
  await page.setViewport(landscape);

  // ---- what the page and the game tell (app/BrowserHooks) ----
  const point = (text) => text.split(' ').map(Number);
  const askIn = (tab, q) => tab.evaluate((q) => (typeof Module !== 'undefined' && Module.calledRun)
    ? Module.ccall('qt_query', 'string', ['string'], [q]) : '', q).catch(() => '');
  const ask = (q) => askIn(page, q);
  const askAll = (...qs) => page.evaluate((qs) => qs.map((q) => (typeof Module !== 'undefined' && Module.calledRun)
    ? Module.ccall('qt_query', 'string', ['string'], [q]) : ''), qs).catch(() => qs.map(() => ''));
  const heard = async () => { const [buffers, audible] = point(await ask('audio')); return { buffers, audible }; };
  const closeAds = async () => {  // the simulated network's full-screen cards, as a player closes them
    const at = await ask('button AdClose');
    if (at) { const [x, y] = point(at); await page.touchscreen.tap(x, y); step('closed an ad'); await sleep(300); }
  };
  const until = async (what, test, seconds, { ads = true } = {}) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      if (ads) await closeAds();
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
  const scene = (name, seconds) => until(name, async () => (await ask('scene')) === name, seconds);
  const nextFrame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  const reloadToMenu = async () => {
    await page.reload();
    await scene('Splash', 60);
    await scene('MainMenu', 20);
  };
  const objectiveIfAny = async () => {  // a first level waits under its objective panel until OK
    const end = Date.now() + 4000;
    while (Date.now() < end && !(await ask('button ObjectiveOkButton'))) await sleep(100);
    if (await ask('button ObjectiveOkButton')) await tap('ObjectiveOkButton');
  };
  const enterLevel = async (n) => {  // from the menu, as a player: play, the level, start
    await sleep(1500);  // the consent question comes from the ad network a moment later
    if (await ask('button AdConsentYes')) await tap('AdConsentYes');
    await tap('PlayButton');
    await tap('Level ' + n);
    await tap('StartButton');
    await scene('GamePlay', 20);
    await page.screenshot({ path: path.join(out, `level${n}.png`) });
    await objectiveIfAny();
    await until('the level in play', async () => (await ask('paused')) === '0', 10);
  };
  // Plays the level in front to its end by touch: 'complete' or 'failed'. Quick hands: the car
  // drives on in real time, and at this pixel ratio every call to the page waits for a frame of
  // about 30 ms, so each throw asks as little as it can.
  const playLevel = async () => {
    let throws = 0, videos = 0, lead = 1;  // lead: 60ths of a second from the last aim to the release
    const [wonBefore, lostBefore] = await askAll('log levelComplate', 'log LevelFailed');  // earlier attempts'
    const started = performance.now();
    await nextFrame();
    await nextFrame();
    lead = Math.round((performance.now() - started) * 1.5 * 0.06);  // a release takes about three frames
    const giveUp = Date.now() + 120 * 1000;  // a level that stands still fails the test, never hangs it
    for (;;) {
      const [stone, aim, done, failed, revive, ad] =
        await askAll('stone', 'aim 4', 'log levelComplate', 'log LevelFailed', 'button ReviveYesButton', 'button AdClose');
      if (done !== wonBefore) return 'complete';
      if (failed !== lostBefore) return 'failed';
      if (Date.now() > giveUp) throw new Error('the level not over after two minutes and ' + throws + ' throws');
      if (revive) {  // ran into a prop, or out of stones: a player watches the video to go on
        if (++videos > 3) throw new Error('a fourth video offer after ' + throws + ' throws');
        await tap('ReviveYesButton');
        await sleep(5500);  // closed before its end, a video pays nothing
        await closeAds();
        continue;
      }
      if (ad) { await closeAds(); continue; }
      if (!aim || !stone) { await sleep(20); continue; }
      // The built-in bot only says where to pull; the finger is the browser's touch. The last
      // aim leads the car by the time the release took the throw before.
      const [sx, sy] = point(stone);
      let [ex, ey] = point(aim), last = [sx, sy], aimedAt = performance.now();
      await page.touchscreen.touchStart(sx, sy);
      for (let i = 1; i <= 4; ++i) {
        const again = i === 4 && await ask('aim ' + lead);
        if (again) { [ex, ey] = point(again); aimedAt = performance.now(); }
        last = [sx + (ex - sx) * i / 4, sy + (ey - sy) * i / 4];
        await page.touchscreen.touchMove(last[0], last[1]);  // about a frame each
      }
      await nextFrame();  // the stone reaches the finger
      await ask('letgo');  // the bot learns the bands from this throw, as from its own
      await page.touchscreen.touchEnd();
      lead = Math.round((performance.now() - aimedAt) * 0.06);
      ++throws;
      step(`throw ${throws}: from ${sx.toFixed(0)}, ${sy.toFixed(0)} to ${last[0].toFixed(0)}, ${last[1].toFixed(0)}; frame ${await ask('frame')}`);
    }
  };

  const steps = [
    ['the site: page, manifest, icons, service worker, compressed files', async () => {
      const index = await host.get('');
      check(index.status === 200 && /no-cache/.test(index.headers['cache-control']), 'the page is not served, or cached for long');
      const manifest = await host.get('manifest.webmanifest');
      check(/no-cache/.test(manifest.headers['cache-control']), 'the manifest is cached for long');
      await page.goto(host.url(''));
      const m = await page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        return link ? (await fetch(link.href)).json() : null;
      });
      check(m, 'the page links no manifest');
      check(m.name && m.short_name && /^(fullscreen|standalone)$/.test(m.display) && m.orientation === 'landscape' &&
            m.theme_color && m.background_color, 'the manifest lacks a name, display, orientation or colour');
      for (const size of [192, 512]) {
        check(m.icons.some((i) => i.sizes === `${size}x${size}` && /maskable/.test(i.purpose)), `no maskable ${size} icon`);
        check(m.icons.some((i) => i.sizes === `${size}x${size}` && /any/.test(i.purpose || 'any')), `no ${size} icon`);
      }
      const favicon = await page.evaluate(() => document.querySelector('link[rel=icon]').getAttribute('href'));
      for (const icon of [...m.icons.map((i) => i.src), favicon]) {
        const got = await host.get(icon);
        const [w, h] = pngSize(got.body) || [];
        check(got.status === 200 && got.headers['content-type'] === 'image/png', `the icon ${icon} is not served`);
        const declared = m.icons.find((i) => i.src === icon);
        if (declared) check(declared.sizes === `${w}x${h}`, `${icon} is ${w}x${h}, not ${declared.sizes}`);
      }
      const sw = await host.get('sw.js');
      check(sw.status === 200 && /no-cache/.test(sw.headers['cache-control']), 'the service worker is missing or cached for long');
      page.qtFiles = await page.evaluate(() => qtDownloads);
      for (const [name, file] of Object.entries(page.qtFiles)) {
        const got = await host.get(file.url);
        check(got.status === 200 && /^(br|gzip)$/.test(got.headers['content-encoding'] || ''), `${file.url} is not sent compressed`);
        check(/immutable/.test(got.headers['cache-control']), `${file.url} has no long cache`);
        check(file.url !== name, `${name} has no hashed name`);
        step(`  ${file.url}: ${file.size} bytes, ${got.body.length} sent as ${got.headers['content-encoding']}`);
      }
    }],
    ['landscape: level 1 played by touch, in full screen where allowed', async () => {
      await scene('Splash', 60);
      const bar = await page.evaluate(() => document.getElementById('fill').style.width);
      check(bar === '100%', `the loading bar stopped at ${bar}`);
      await scene('MainMenu', 20);
      // The same lines, the same faces and sizes, as wide as the desktop draws them.
      for (const [size, bold, line, desktop] of [[40, 0, 'Would you like ads that fit what you play?', 844],
                                                 [40, 1, 'Would you like ads that fit what you play?', 951],
                                                 [40, 1, 'HARD CLIMBS', 310], [29, 1, 'START', 105]]) {
        const width = Number(await ask(`textwidth ${size} ${bold} ${line}`));
        step(`  "${line}" at ${size}${bold ? ' bold' : ''}: ${width} px (desktop ${desktop})`);
        check(width === desktop, `"${line}" is ${width} px wide, the desktop draws it ${desktop}`);
      }
      await enterLevel(1);
      step('level 1 with ' + (await ask('props')) + ' props; display ' + JSON.stringify(await page.evaluate(() => qtDisplay)));
      // A level lost (the bot misses more at the slow frame rate here) is tried again, as a
      // player would, with the results' RETRY.
      let result = 'failed';
      for (let attempt = 1; attempt <= 5 && result !== 'complete'; ++attempt) {
        if (attempt > 1) {
          const loads = await ask('log scene loaded: GamePlay');  // the scene's name stays: count its loads
          await tap('RestartButton');
          await until('the level again', async () => {
            if ((await ask('log scene loaded: GamePlay')) !== loads) return true;
            const again = await ask('button RestartButton');  // a press an ad took
            if (again) { const [x, y] = point(again); await page.touchscreen.tap(x, y); await sleep(1000); }
            return false;
          }, 30);
          await objectiveIfAny();
        }
        result = await playLevel();
        step(`attempt ${attempt}: level 1 ${result}`);
      }
      check(result === 'complete', 'level 1 lost five times');
      page.unlocked = await until('the save', () => ask('store unlockLevelNo').then((v) => Number(v) >= 2 && v), 10);
      await sleep(500);
    }],
    ['a reload keeps the save', async () => {
      await reloadToMenu();
      const kept = await ask('store unlockLevelNo');
      step(`after the reload: unlockLevelNo ${kept} (was ${page.unlocked})`);
      check(kept === page.unlocked, `the save was lost in the reload: unlockLevelNo ${kept}, not ${page.unlocked}`);
    }],
    ['a second tab says the game is open in another tab and stores nothing; the first keeps the save', async () => {
      // The save's files in IndexedDB with the time each was stored.
      const stored = () => page.evaluate(() => new Promise((resolve, reject) => {
        const open = indexedDB.open('/libsdl');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const files = {}, cursor = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
          cursor.onsuccess = () => {
            const c = cursor.result;
            if (!c) { open.result.close(); resolve(JSON.stringify(files)); return; }
            if (/progress\.db/.test(c.key)) files[c.key] = `${c.value.timestamp} ${c.value.contents && c.value.contents.length}`;
            c.continue();
          };
        };
      }));
      const claim = await page.evaluate(() => qtSaves);
      check(claim.held && claim.persistAsked, `the first tab does not hold its saves or never asked to persist them: ${JSON.stringify(claim)}`);
      const second = await browser.newPage();
      second.on('console', (m) => logs.push('second tab: ' + m.text()));
      await second.setViewport(landscape);
      await second.goto(host.url(''));
      await until('the second tab\'s menu', async () => (await askIn(second, 'scene')) === 'MainMenu', 60, { ads: false });
      const [told, unlocked, held] = [await askIn(second, 'notices'), await askIn(second, 'store unlockLevelNo'),
                                      await second.evaluate(() => qtSaves.held)];
      step(`second tab: ${JSON.stringify(told)}, unlockLevelNo ${unlocked}`);
      check(!held && told.includes('The game is open in another tab.'), 'the second tab did not say the game is open in another tab');
      check(unlocked === page.unlocked, `the second tab did not read the save: unlockLevelNo ${unlocked}`);
      // Whatever the second tab's files come to hold, its page stores none of them: not after a
      // write, not when hidden, not when closed. (The first tab, hidden, stored its own already.)
      await sleep(1000);
      const before = await stored();
      check(before.includes('progress.db'), 'no save in IndexedDB');
      await second.evaluate(() => {
        FS.writeFile('/libsdl/Quarrytrek/Quarrytrek/progress.db', 'the second tab\'s progress');
        Module.qtPersistSaves();
      });
      await sleep(1500);  // a copy, had one started, is stored by now
      await page.bringToFront();  // the second tab hidden
      await sleep(1500);
      await second.close({ runBeforeUnload: true });
      await sleep(1000);
      check(await stored() === before, 'the second tab stored the saves');
      check(!(await ask('notices')), 'the first tab was told something: ' + await ask('notices'));
      await reloadToMenu();
      check(await page.evaluate(() => qtSaves.held) && !(await ask('lines another tab')), 'reloaded, the first tab does not hold its saves');
    }],
    ['upright: RotateHint over a paused level, back to landscape into the pause dialog', async () => {
      await enterLevel(1);
      const banner = await ask('button AdBanner');
      await page.setViewport(upright);
      await until('RotateHint', async () => (await ask('shown RotateHint')) === '1', 5, { ads: false });
      check(await ask('paused') === '1', 'the level plays on under RotateHint');
      for (const view of ['AdBanner', 'AdConsentYes'])
        check(await ask(`button ${view}`) === '', `the ad network's ${view} is over RotateHint`);
      await page.screenshot({ path: path.join(out, 'upright.png') });
      await page.setViewport(landscape);
      await until('RotateHint to go', async () => (await ask('shown RotateHint')) === '0', 5, { ads: false });
      check(await ask('shown PauseDialog') === '1' && await ask('paused') === '1', 'turned back, the level is not in its pause dialog');
      check(!banner || await ask('button AdBanner') !== '', 'turned back, the banner did not come back');
      step(`the banner: ${banner ? 'behind the card while upright, back after' : 'none in the level'}`);
      await reloadToMenu();
    }],
    ['a hidden page pauses the level and is silent', async () => {
      await enterLevel(1);
      const before = await heard();
      await sleep(1000);
      const shown = await heard();
      check(shown.audible > before.audible, 'the level is silent before the page is hidden: nothing to compare');
      const other = await browser.newPage();
      await other.bringToFront();
      check(await page.evaluate(() => document.visibilityState) === 'hidden', 'the browser did not hide the page');
      await sleep(500);  // what was on its way to the speakers
      const hiddenFrom = await heard();
      await sleep(3000);
      const hiddenTo = await heard();
      await page.bringToFront();
      await other.close();
      step(`hidden for 3 s: ${hiddenTo.audible - hiddenFrom.audible} of ${hiddenTo.buffers - hiddenFrom.buffers} buffers audible`);
      check(hiddenTo.audible === hiddenFrom.audible, 'the hidden page is not silent');
      await until('the pause dialog', async () => (await ask('shown PauseDialog')) === '1', 5, { ads: false });
      check(await ask('paused') === '1', 'back from hiding, the level is not paused');
      await reloadToMenu();
    }],
    ['offline: a reload starts the game from the service worker', async () => {
      await until('the service worker', () => page.evaluate(() => qtOffline.state === 'ready' && qtOffline.state), 20, { ads: false });
      const cached = await page.evaluate(async () => {
        const names = (await caches.keys()).filter((n) => n.startsWith('quarrytrek-'));
        return { names, files: names.length === 1 ? (await (await caches.open(names[0])).keys()).length : 0 };
      });
      check(cached.names.length === 1, `one version's cache expected, not ${JSON.stringify(cached.names)}`);
      step(`cache ${cached.names[0]} holds ${cached.files} files`);
      await host.stop();
      try {
        await reloadToMenu();
        step('offline, the game started: ' + (await ask('scene')));
      } finally {
        await host.start();
      }
    }],
    ['an update replaces the offline copy as a whole', async () => {
      // A new version of the site is a new service worker; this one differs in its version only.
      const sw = path.join(served, 'sw.js');
      const text = fs.readFileSync(sw, 'utf8');
      const version = /const kCache = kPrefix \+ '([0-9a-f]+)'/.exec(text)[1];
      fs.writeFileSync(sw, text.replace(`'${version}'`, `'${version}next'`));
      for (const copy of [sw + '.gz', sw + '.br']) fs.rmSync(copy, { force: true });
      await reloadToMenu();
      const want = JSON.stringify([`quarrytrek-${version}next`]);
      const names = await until('the new version alone', async () => {
        const now = JSON.stringify((await page.evaluate(() => caches.keys())).filter((n) => n.startsWith('quarrytrek-')));
        return now === want && now;
      }, 30, { ads: false }).catch((e) => { throw new Error(`${e.message}: caches ${JSON.stringify(want)} expected`); });
      step(`caches after the update: ${names}`);
    }],
    ['a damaged save is set aside, never lost', async () => {
      await page.evaluate(() => new Promise((done) => {
        Module.pauseMainLoop();
        FS.writeFile('/libsdl/Quarrytrek/Quarrytrek/progress.db', 'not a database, '.repeat(512));
        FS.syncfs(false, done);
      }));
      await page.reload();
      await scene('Splash', 60);
      const warning = await ask('lines moved it to');
      const aside = await page.evaluate(() => FS.readdir('/libsdl/Quarrytrek/Quarrytrek').filter((f) => f.includes('.broken-')));
      step(`after the damage: ${warning.trim()} (${aside.join(', ')})`);
      check(warning && aside.length > 0, 'the damaged save was not set aside');
    }],
    ['a full storage: the full disk\'s notice, and the game plays on', async () => {
      await page.evaluate(() => new Promise((done) => {  // no save yet: the game's first run writes one
        Module.pauseMainLoop();
        const dir = '/libsdl/Quarrytrek/Quarrytrek';
        for (const name of FS.readdir(dir)) if (name.startsWith('progress.db')) FS.unlink(dir + '/' + name);
        FS.syncfs(false, done);
      }));
      // IndexedDB as a full device answers: every write refused. (Headless Chromium does not
      // hold IndexedDB to a quota set from outside, so the refusal is put into its API.)
      const full = await page.evaluateOnNewDocument(() => {
        IDBObjectStore.prototype.put = function () { throw new DOMException('the storage is full', 'QuotaExceededError'); };
      });
      try {
        await reloadToMenu();
        const told = await until('the notice', async () => (await ask('notices')).includes('The disk is full.') && await ask('notices'), 10, { ads: false });
        step(`on a full storage: ${JSON.stringify(told)}; ${(await ask('lines did not keep')).trim()}`);
        check(await page.evaluate(() => qtSaves.failed) > 0, 'no copy into IndexedDB failed');
        check(await ask('store cash') === '100', 'the first run\'s cash is not in play');
      } finally {
        await page.removeScriptToEvaluateOnNewDocument(full.identifier);
      }
    }],
  ];

  let failed = null;
  try {
    for (const [name, run] of steps) {
      step(name);
      try {
        await run();
        step(`  passed: ${name}`);
      } catch (e) {
        failed = `${name}: ${e.message}`;
        break;
      }
    }
  } finally {
    if (failed) {
      await page.screenshot({ path: path.join(out, 'failure.png') }).catch(() => {});
      fs.writeFileSync(path.join(out, 'game.log'), await ask('lines '));
    }
    fs.writeFileSync(path.join(out, 'console.log'), logs.join('\n') + '\n');
    await browser.close();
    await host.stop();
  }
  if (failed) throw new Error(failed);
  console.log('browser test: passed');
}

main().catch((e) => { console.error('browser test: FAILED: ' + e.message); process.exit(1); });
