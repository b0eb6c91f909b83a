// Plays the web page in headless Chromium. At whole factors (?scale=whole): the
// welcome box checked in pixels, the compressed transfer and its encodings, the
// loading bar's count, the manifest and the service worker, full screen on and
// off, a menu opened and closed, a 10 x 8 maze walked to its exit with the arrow
// keys (the grid read from the canvas), the status line under the picture ticking
// and standing at the win, the win box, a panel arrow held, a stubbed gamepad's
// three steps, the focus taken away and given back by a click, a panel button
// clicked, help, the configuration saved (and the browser asked to keep it),
// Ctrl+F5's PNG download of the screen, the question before leaving, the quit
// box, the end message on a cleared picture and status line, "Rejouer", an
// offline reload. Then the page without JavaScript and without WebAssembly, a
// network that takes requests and answers nothing, the canvas copied pixel for
// pixel at 3 and 2.625 device pixels a CSS pixel, the touch keys beside the
// picture on a phone on its side (and in full screen) and under it upright, a
// 560 x 420 page whose picture matches the reference scaling pixel for pixel, and
// a phone held upright (390 x 844, 3 device pixels per CSS pixel, touch): the
// 10 x 8 maze won with taps and swipes, the custom size typed through the hidden
// field, a held swipe, a touch key, a two-finger Esc. The options: P's pause,
// the trail (Alt+O) and the loupe (clicked) walked, "Partager" copying or
// sharing the maze's link; the trail and a 10 x 8 record kept across a reload
// (the configuration file's bytes in IndexedDB as they were); on the phone a
// pinch read from a screenshot, a pan, the pointer and a swipe while zoomed, a
// double tap back, a held swipe's run to the junction, the loupe tapped on and
// a 100 x 90 maze's first steps swiped; ?maze=20x18-7 compared with
// print_maze_grid's grid (given with --maze-grid), a gamepad's LB with the
// d-pad run to its junction, and bad values. Reports the time to the welcome
// box, the bytes transferred, the renderer's idle CPU and the time from a key
// press to the canvas update.
//
//   node web_test.js URL [--chromium PATH] [--screenshot FILE] [--phone-screenshot FILE]
//                        [--failure-screenshot FILE] [--maze-grid PRINT_MAZE_GRID]
//                        [--only phone|scaled|missing|network|pixels|keys|extras|kept|zoom|links]
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const args = process.argv.slice(2);
function option(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
const url = args.find((a, i) => !a.startsWith('--') && (i === 0 || !args[i - 1].startsWith('--')));
const chromium = option('--chromium', process.env.CHROMIUM || '/usr/bin/chromium');
const screenshot = option('--screenshot', '');
const failureShot = option('--failure-screenshot', path.join(process.cwd(), 'web-test-failure.png'));
const phoneShot = option('--phone-screenshot', '');
const only = option('--only', '');  // one part: phone, scaled, missing, network, pixels, keys, extras, kept, zoom, links
if (!url) {
  console.error('usage: node web_test.js URL [--chromium PATH] [--screenshot FILE]');
  process.exit(2);
}

const STEP_TIMEOUT = 15000;  // ms for any one awaited condition
const IDLE_TICKS = 10;  // the status line's seconds over which the idle main screen is measured

// The 16 colours of the screen, as the canvas shows them.
const PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];
const BLUE = 1, FLOOR = 7, WALL = 8, LIGHT_BLUE = 9, YELLOW = 14, BLACK = 0;

// The maze view of the game: its extents on a 640 x 480 screen.
const VIEW_W = 640 - 1 - 118, VIEW_H = 480 - 1 - 50;
const CELLS_W = 10, CELLS_H = 8;

let step = 'start';
let current = null;  // the page under test, for the failure screenshot
function log(text) { console.log(`web test: ${text}`); }

// Runs in the page: the 640 x 480 screen as palette indices, read from the
// canvas's device pixels at each screen pixel's centre (exact at whole factors;
// otherwise the nearest palette colour, -1 when none is near).
function readScreen() {
  const canvas = document.getElementById('screen');
  const width = 640, height = Math.round(canvas.height * width / canvas.width) > 400 ? 480 : 350;
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const palette = window.__palette;
  const kx = canvas.width / width, ky = canvas.height / height;
  const out = new Array(width * height);
  for (let y = 0; y < height; y++) {
    const row = Math.min(canvas.height - 1, Math.floor((y + 0.5) * ky)) * canvas.width;
    for (let x = 0; x < width; x++) {
      const p = (row + Math.min(canvas.width - 1, Math.floor((x + 0.5) * kx))) * 4;
      const rgb = (data[p] << 16) | (data[p + 1] << 8) | data[p + 2];
      let index = palette.indexOf(rgb);
      if (index < 0) {
        let best = 3 * 40 * 40;
        for (let i = 0; i < palette.length; i++) {
          const dr = data[p] - (palette[i] >> 16), dg = data[p + 1] - ((palette[i] >> 8) & 255), db = data[p + 2] - (palette[i] & 255);
          const d = dr * dr + dg * dg + db * db;
          if (d < best) { best = d; index = i; }
        }
      }
      out[y * width + x] = index;
    }
  }
  return {width, height, pixels: out};
}

class Screen {
  constructor(s) { Object.assign(this, s); }
  at(x, y) { return this.pixels[y * this.width + x]; }
  same(other) { return this.pixels.every((v, i) => v === other.pixels[i]); }
  sameIn(other, x0, y0, x1, y1) {
    for (let y = y0; y <= y1; y++) for (let x = x0; x <= x1; x++) if (this.at(x, y) !== other.at(x, y)) return false;
    return true;
  }
  // A message box's blue title bar crosses the middle of the screen.
  boxShown() {
    for (let y = 60; y < 400; y++) {
      let blue = true;
      for (let x = 300; x <= 340 && blue; x++) blue = this.at(x, y) === BLUE;
      if (blue) return true;
    }
    return false;
  }
  // The top-left pixel of the player in the maze view, or null.
  player() {
    for (let y = 30; y < 470; y++) for (let x = 5; x < 500; x++) if (this.at(x, y) === YELLOW) return {x, y};
    return null;
  }
  count(color, x0, y0, x1, y1) {
    let n = 0;
    for (let y = y0; y <= y1; y++) for (let x = x0; x <= x1; x++) if (this.at(x, y) === color) n++;
    return n;
  }
}

async function screen(page) { return new Screen(await page.evaluate(readScreen)); }

// Waits until test(screen) holds; fails with the step's name after STEP_TIMEOUT.
async function until(page, what, test, timeout = STEP_TIMEOUT) {
  const start = Date.now();
  for (;;) {
    const s = await screen(page);
    if (test(s)) return s;
    if (Date.now() - start > timeout) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await page.evaluate(() => new Promise(r => requestAnimationFrame(() => r())));
  }
}

// Waits until the program rests with its picture drawn (it waits for input
// with nothing queued and nothing left to show: Module.restingSince, after the
// canvas's last update), then reads the canvas.
async function settled(page, what) {
  await page.waitForFunction(() => {
    const since = window.Module && window.Module.restingSince;
    const last = window.__presents.length ? window.__presents[window.__presents.length - 1] : 0;
    return since > 0 && last <= since;
  }, {polling: 'raf', timeout: STEP_TIMEOUT}).catch(() => {
    throw new Error(`the program never rested: ${what}`);
  });
  return screen(page);
}

function check(condition, text) {
  if (!condition) throw new Error(text);
}

async function key(page, code, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(code);
  if (modifier) await page.keyboard.up(modifier);
}

// Grid square [X, Y] (1-based) of the maze view whose origin is (ox, oy).
function squareCentre(origin, X, Y, w, h) {
  const sx = (VIEW_W - 1) / (2 * w + 1), sy = (VIEW_H - 1) / (2 * h + 1);
  return {x: Math.floor(origin.x + (X - 1) * sx + sx / 2), y: Math.floor(origin.y + (Y - 1) * sy + sy / 2)};
}

function mazeOrigin(s, w, h) {
  const p = s.player();
  check(p, 'no player on the screen');
  const sx = (VIEW_W - 1) / (2 * w + 1), sy = (VIEW_H - 1) / (2 * h + 1);
  // The player at [2, 2] starts one pixel inside its square, which starts at R(scale).
  return {x: p.x - Math.round(sx) - 1, y: p.y - Math.round(sy) - 1};
}

// The grid read from the canvas: true for a wall square.
function readGrid(s, origin, w, h) {
  const grid = [];
  for (let X = 1; X <= 2 * w + 1; X++) {
    grid[X] = [];
    for (let Y = 1; Y <= 2 * h + 1; Y++) {
      const c = squareCentre(origin, X, Y, w, h);
      const color = s.at(c.x, c.y);
      check(color === WALL || color === FLOOR || color === YELLOW,
            `square [${X}, ${Y}] at (${c.x}, ${c.y}) has colour ${color}, neither wall nor floor`);
      grid[X][Y] = color === WALL;
    }
  }
  return grid;
}

// The square the player stands on, read from the canvas.
function playerSquare(s, origin, w, h) {
  for (let X = 1; X <= 2 * w + 1; X++) {
    for (let Y = 1; Y <= 2 * h + 1; Y++) {
      const c = squareCentre(origin, X, Y, w, h);
      if (s.at(c.x, c.y) === YELLOW) return [X, Y];
    }
  }
  check(false, 'no player square on the screen');
  return null;
}

// The arrow keys from [2, 2] to the exit [2W+1, 2H], by breadth-first search.
function pathToExit(grid, w, h, start = [2, 2]) {
  const goal = `${2 * w + 1},${2 * h}`;
  const moves = [['ArrowRight', 1, 0], ['ArrowLeft', -1, 0], ['ArrowDown', 0, 1], ['ArrowUp', 0, -1]];
  const from = new Map([[`${start[0]},${start[1]}`, null]]);
  const queue = [start];
  while (queue.length) {
    const [x, y] = queue.shift();
    if (`${x},${y}` === goal) break;
    for (const [name, dx, dy] of moves) {
      const nx = x + dx, ny = y + dy, k = `${nx},${ny}`;
      if (nx < 1 || ny < 1 || nx > 2 * w + 1 || ny > 2 * h + 1 || grid[nx][ny] || from.has(k)) continue;
      from.set(k, [`${x},${y}`, name]);
      queue.push([nx, ny]);
    }
  }
  check(from.has(goal), 'the grid read from the canvas has no way to the exit');
  const keys = [];
  for (let k = goal; from.get(k); k = from.get(k)[0]) keys.unshift(from.get(k)[1]);
  return keys;
}

// CPU seconds used so far by the browser's renderer processes (Linux /proc).
function rendererCpuSeconds(browserPid) {
  const tick = 100;  // USER_HZ
  let total = 0;
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      children.set(Number(entry), {ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / tick});
    } catch (e) { /* gone */ }
  }
  const descends = pid => {
    for (let p = pid, n = 0; p > 1 && n < 20; n++) {
      const info = children.get(p);
      if (!info) return false;
      if (info.ppid === browserPid) return true;
      p = info.ppid;
    }
    return false;
  };
  let renderers = 0;
  for (const [pid, info] of children) {
    if (!descends(pid)) continue;
    let cmdline = '';
    try { cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch (e) { continue; }
    if (cmdline.includes('--type=renderer')) {
      total += info.cpu;
      renderers++;
    }
  }
  return {seconds: total, renderers};
}

// What the test watches in every page: the canvas updates, the keys, the tones,
// a stubbed gamepad (navigator.getGamepads answers window.__pad once connected).
const problems = [];
async function installHooks(page) {
  current = page;
  page.on('pageerror', e => problems.push(`page error: ${e.message}`));
  page.on('console', m => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  // Leaving a running game asks first; the test's own reloads answer "leave".
  page.on('dialog', d => { if (d.type() === 'beforeunload' && !page.__keepOnUnload) d.accept().catch(() => {}); });
  await page.evaluateOnNewDocument(palette => {
    window.__palette = palette;
    window.__presents = [];
    window.__shown = [];  // the animation frame after each canvas update
    window.__keys = [];
    // Frequencies the page gives its oscillator (gains are below 1).
    window.__tones = [];
    const setValue = AudioParam.prototype.setValueAtTime;
    AudioParam.prototype.setValueAtTime = function (value) {
      if (value >= 1) window.__tones.push(value);
      return setValue.apply(this, arguments);
    };
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function () {
      window.__presents.push(performance.now());
      requestAnimationFrame(() => window.__shown.push(performance.now()));
      return put.apply(this, arguments);
    };
    // Bubbling listener on the window: sees whether the page kept the key from the browser.
    window.addEventListener('keydown', e => window.__keys.push(
      {code: e.code, at: e.timeStamp, prevented: e.defaultPrevented}));
    // When the window last changed its size (before the page's own handler).
    window.addEventListener('resize', () => { window.__resizedAt = performance.now(); });
    // Asking the browser to keep the page's files (counted, granted).
    window.__keepAsked = 0;
    if (window.StorageManager) {
      Object.defineProperty(StorageManager.prototype, 'persist', {configurable: true, value: function () {
        window.__keepAsked++;
        return Promise.resolve(true);
      }});
    }
    // The status line under the picture, each text with when it came.
    window.__statuses = [];
    document.addEventListener('DOMContentLoaded', () => {
      const line = document.getElementById('info');
      if (!line) return;
      new MutationObserver(() => window.__statuses.push({text: line.textContent, at: performance.now()}))
        .observe(line, {childList: true, characterData: true, subtree: true});
    });
    window.__pad = null;
    window.__padPolls = 0;
    Object.defineProperty(Navigator.prototype, 'getGamepads', {configurable: true, value: function () {
      window.__padPolls++;
      return [window.__pad, null, null, null];
    }});
  }, PALETTE);
}


// One grid square of a w x h maze in CSS pixels, through the page's mapping.
function squareCss(client, w, h) {
  const sx = (VIEW_W - 1) / (2 * w + 1), sy = (VIEW_H - 1) / (2 * h + 1);
  return {x: client(sx, 0)[0] - client(0, 0)[0], y: client(0, sy)[1] - client(0, 0)[1]};
}

// The page's picture as a client sees it: screen pixel (x, y) to client coordinates.
async function clientMap(page, width = 640, height = 480) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return {left: b.left, top: b.top, width: b.width, height: b.height};
  });
  return (x, y) => [r.left + (x + 0.5) * r.width / width, r.top + (y + 0.5) * r.height / height];
}

// The sharp scale by its definition (the shared scaling's own reference): the
// picture copied up by the smallest whole factor at or above the target, each
// output pixel the average of the copy's pixels under it, rounded (halves up).
function referenceScale(picture, width, height, outW, outH) {
  const k = Math.max(Math.ceil(outW / width), Math.ceil(outH / height));
  const cw = width * k, ch = height * k, total = cw * ch;
  const overlap = (o, c, X, out) => Math.max(0, Math.min((o + 1) * c, (X + 1) * out) - Math.max(o * c, X * out));
  const out = new Array(outW * outH);
  for (let oy = 0; oy < outH; oy++) {
    for (let ox = 0; ox < outW; ox++) {
      const sum = [0, 0, 0];
      for (let Y = Math.floor(oy * ch / outH); Y < ch && Y * outH < (oy + 1) * ch; Y++) {
        const wy = overlap(oy, ch, Y, outH);
        for (let X = Math.floor(ox * cw / outW); X < cw && X * outW < (ox + 1) * cw; X++) {
          const w = wy * overlap(ox, cw, X, outW);
          const v = picture[Math.floor(Y / k) * width + Math.floor(X / k)];
          sum[0] += w * (v >> 16); sum[1] += w * ((v >> 8) & 255); sum[2] += w * (v & 255);
        }
      }
      out[oy * outW + ox] = sum.reduce((v, c) => (v << 8) | Math.floor((c + Math.floor(total / 2)) / total), 0);
    }
  }
  return out;
}

// Runs in the page: the pixels of a PNG (a screenshot) as 0xRRGGBB.
function decodePng(base64) {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => {
      const c = document.createElement('canvas');
      c.width = image.naturalWidth;
      c.height = image.naturalHeight;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const px = new Array(c.width * c.height);
      for (let i = 0; i < px.length; i++) px[i] = (d[4 * i] << 16) | (d[4 * i + 1] << 8) | d[4 * i + 2];
      resolve({width: c.width, height: c.height, pixels: px});
    };
    image.onerror = () => reject(new Error('the screenshot does not decode'));
    image.src = 'data:image/png;base64,' + base64;
  });
}

async function waitWelcome(page, what) {
  await page.waitForFunction(() => document.body.dataset.state === 'running', {timeout: STEP_TIMEOUT})
    .catch(() => { throw new Error(`${what}: the program never started`); });
  await until(page, what, x => x.boxShown());
  return settled(page, `${what} drawn`);
}

// A page of its own in a new browser context, with the test's hooks.
async function freshPage(browser, viewport, before) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await installHooks(page);
  if (before) await before(page);
  await page.setViewport(viewport);
  return {context, page};
}

// The page without what the game needs: the message is French, says what is
// missing and stands inside the window; nothing offers to try again.
async function missingTest(browser) {
  step = 'the page without JavaScript';
  const viewport = {width: 1024, height: 768};
  let {context, page} = await freshPage(browser, viewport, p => p.setJavaScriptEnabled(false));
  try {
    await page.goto(url, {waitUntil: 'load', timeout: STEP_TIMEOUT});
    const shown = await page.evaluate(() => {
      const note = [...document.querySelectorAll('p')].find(p => /JavaScript/.test(p.textContent));
      if (!note) return null;
      const r = note.getBoundingClientRect();
      return {text: note.textContent, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
              visible: getComputedStyle(note).visibility === 'visible' && r.width > 0 && r.height > 0};
    });
    check(shown, 'without JavaScript the page shows no message about it');
    check(/a besoin de JavaScript/.test(shown.text), `without JavaScript the page says "${shown.text}"`);
    check(shown.visible && shown.left >= 0 && shown.top >= 0 && shown.right <= viewport.width && shown.bottom <= viewport.height,
          `without JavaScript the message stands at (${shown.left}, ${shown.top})-(${shown.right}, ${shown.bottom}) in a ` +
          `${viewport.width} x ${viewport.height} window`);
    log(`without JavaScript the page says, at y = ${Math.round(shown.top)}: ${shown.text}`);
  } finally {
    await context.close();
  }

  step = 'the page without WebAssembly';
  ({context, page} = await freshPage(browser, viewport,
                                     p => p.evaluateOnNewDocument(() => { delete window.WebAssembly; })));
  try {
    await page.goto(url, {waitUntil: 'load', timeout: STEP_TIMEOUT});
    await page.waitForFunction(() => !document.getElementById('end').hidden, {timeout: STEP_TIMEOUT})
      .catch(() => { throw new Error('without WebAssembly the page says nothing'); });
    const shown = await page.evaluate(() => {
      const text = document.getElementById('end-text');
      const r = text.getBoundingClientRect();
      const again = document.getElementById('restart');
      return {text: text.textContent, top: r.top, bottom: r.bottom, again: again.getBoundingClientRect().width > 0,
              state: document.body.dataset.state};
    });
    check(/a besoin de WebAssembly/.test(shown.text) && !/erreur/.test(shown.text),
          `without WebAssembly the page says "${shown.text}"`);
    check(shown.top >= 0 && shown.bottom <= viewport.height, `without WebAssembly the message is at y = ${shown.top}`);
    check(!shown.again, 'without WebAssembly the page offers "Rejouer"');
    check(shown.state !== 'running', `without WebAssembly the page's state is ${shown.state}`);
    log(`without WebAssembly the page says: ${shown.text}`);
  } finally {
    await context.close();
  }
}

// The page through a server of the test's own, which then takes requests and
// answers none: the service worker answers from its files after its wait.
async function heldNetworkTest(browser) {
  step = 'a network that answers nothing';
  const target = new URL(url);
  let hold = false;
  const held = [];
  const proxy = http.createServer((request, response) => {
    if (hold) {
      held.push(response);
      return;
    }
    const forward = http.request({host: target.hostname, port: target.port, path: request.url,
                                  method: request.method, headers: request.headers}, answer => {
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    forward.on('error', () => { response.statusCode = 502; response.end(); });
    request.pipe(forward);
  });
  await new Promise(resolve => proxy.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${proxy.address().port}/`;
  const {context, page} = await freshPage(browser, {width: 1024, height: 768});
  try {
    await page.goto(origin, {waitUntil: 'load', timeout: STEP_TIMEOUT});
    await waitWelcome(page, 'the welcome box through the test\'s server');
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      if (!registration || !registration.active || registration.active.state !== 'activated') return false;
      const names = await caches.keys();
      return names.length > 0 && (await (await caches.open(names[0])).keys()).length >= 6;
    }, {polling: 100, timeout: STEP_TIMEOUT}).catch(() => { throw new Error('the service worker kept nothing'); });
    hold = true;
    const start = Date.now();
    const response = await page.reload({waitUntil: 'load', timeout: 4 * STEP_TIMEOUT})
      .catch(() => { throw new Error('with a network that answers nothing the page never loaded'); });
    await waitWelcome(page, 'the welcome box with a network that answers nothing');
    const ms = Date.now() - start;
    check(response && response.fromServiceWorker(), 'the page did not come from the service worker');
    check(held.length > 0 && ms >= 2900, `the page came after ${ms} ms with ${held.length} requests held`);
    log(`with a network that answers nothing the kept files started the game in ${ms} ms (${held.length} requests held)`);
  } finally {
    await context.close();
    for (const response of held) response.destroy();
    proxy.closeAllConnections();
    await new Promise(resolve => proxy.close(resolve));
  }
}

// The canvas on whole device pixels, copied pixel for pixel: its CSS box times
// the device pixel ratio is its backing size, at a whole device pixel, and the
// browser's own picture of that box is the canvas's image data exactly.
async function devicePixelTest(browser, figures) {
  const seen = [];
  for (const [width, height, scale] of [[390, 844, 3], [844, 390, 3], [412, 915, 2.625], [915, 412, 2.625]]) {
    step = `the canvas at ${width} x ${height}, ${scale} device pixels a CSS pixel`;
    const {context, page} = await freshPage(browser, {width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: true});
    try {
      await page.goto(url, {waitUntil: 'load', timeout: STEP_TIMEOUT});
      await waitWelcome(page, 'the welcome box');
      const box = await page.evaluate(() => {
        const c = document.getElementById('screen');
        const r = c.getBoundingClientRect();
        return {ratio: devicePixelRatio, left: r.left, top: r.top, width: r.width, height: r.height, cw: c.width, ch: c.height};
      });
      const whole = v => Math.abs(v - Math.round(v)) < 1e-6;
      const [l, t, w, h] = [box.left, box.top, box.width, box.height].map(v => v * box.ratio);
      check(box.ratio === scale, `the page reports ${box.ratio} device pixels a CSS pixel`);
      check(whole(w) && whole(h) && Math.round(w) === box.cw && Math.round(h) === box.ch,
            `the canvas's box is ${w} x ${h} device pixels for its ${box.cw} x ${box.ch}`);
      check(whole(l) && whole(t), `the canvas is at (${l}, ${t}) device pixels`);
      const session = await page.createCDPSession();
      const shot = await session.send('Page.captureScreenshot',
                                      {format: 'png', clip: {x: box.left, y: box.top, width: box.width, height: box.height, scale: box.ratio}});
      await session.detach();
      if (process.env.WEB_TEST_DEBUG) {
        fs.writeFileSync(`/tmp/shot-${width}x${height}.png`, Buffer.from(shot.data, 'base64'));
        const own = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png').split(',')[1]);
        fs.writeFileSync(`/tmp/canvas-${width}x${height}.png`, Buffer.from(own, 'base64'));
      }
      const differ = await page.evaluate(async base64 => {
        const image = new Image();
        await new Promise((resolve, reject) => { image.onload = resolve; image.onerror = reject; image.src = 'data:image/png;base64,' + base64; });
        const c = document.getElementById('screen');
        if (image.naturalWidth !== c.width || image.naturalHeight !== c.height) return `a ${image.naturalWidth} x ${image.naturalHeight} picture`;
        const copy = document.createElement('canvas');
        copy.width = c.width;
        copy.height = c.height;
        copy.getContext('2d').drawImage(image, 0, 0);
        const a = copy.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        const b = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let n = 0, x0 = c.width, y0 = c.height, x1 = -1, y1 = -1, worst = 0;
        for (let i = 0; i < a.length; i += 4) {
          if (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2]) continue;
          n++;
          const x = (i / 4) % c.width, y = Math.floor(i / 4 / c.width);
          x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
          worst = Math.max(worst, Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
        }
        return n === 0 ? 0 : `${n} pixels changed (by up to ${worst}) in (${x0}, ${y0})-(${x1}, ${y1})`;
      }, shot.data);
      if (process.env.WEB_TEST_DEBUG) log(JSON.stringify(box));
      check(differ === 0, `the browser shows the canvas with ${differ}`);
      seen.push(`${width}x${height}@${scale}: ${box.cw}x${box.ch}`);
    } finally {
      await context.close();
    }
  }
  figures.devicePixelCanvas = seen.join(', ');
  log(`the canvas is copied pixel for pixel: ${seen.join(', ')}`);
}

// Where the touch keys go on a phone: beside the picture on its side (in the
// page and in full screen), under it upright; never over it, each at least
// 44 CSS px, all inside the window; and a key beside the picture works.
async function touchKeysTest(browser, figures) {
  step = 'the touch keys on a phone on its side';
  const {context, page} = await freshPage(browser, {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  const keysAt = () => page.evaluate(() => {
    const c = document.getElementById('screen').getBoundingClientRect();
    const keys = [...document.querySelectorAll('#keys button')].map(b => {
      const r = b.getBoundingClientRect();
      return {label: b.textContent, left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height};
    });
    return {canvas: {left: c.left, right: c.right, top: c.top, bottom: c.bottom}, keys, width: innerWidth, height: innerHeight,
            hidden: document.getElementById('keys').hidden, full: document.fullscreenElement !== null};
  });
  const placed = (where, at, beside) => {
    check(!at.hidden, `${where}: no touch keys`);
    for (const k of at.keys) {
      const inside = k.left >= 0 && k.top >= 0 && k.right <= at.width && k.bottom <= at.height;
      const clear = beside ? k.right <= at.canvas.left || k.left >= at.canvas.right : k.top >= at.canvas.bottom;
      check(k.width >= 44 && k.height >= 44 && inside && clear,
            `${where}: the key "${k.label}" is ${k.width} x ${k.height} at (${k.left}, ${k.top}), the picture ` +
            `(${at.canvas.left}, ${at.canvas.top})-(${at.canvas.right}, ${at.canvas.bottom}) in ${at.width} x ${at.height}`);
    }
    if (beside) {
      const left = at.keys.filter(k => k.right <= at.canvas.left).map(k => k.label).join(' ');
      check(left === '← ↑ ↓ →', `${where}: left of the picture are "${left}"`);
    }
  };
  try {
    await page.goto(url, {waitUntil: 'load', timeout: STEP_TIMEOUT});
    await waitWelcome(page, 'the welcome box on the phone on its side');
    let at = await keysAt();
    placed('on its side', at, true);
    figures.sideKeys = `${Math.round(at.canvas.left)} CSS px each side`;
    // "Entrée" answers the welcome box's OK.
    const enter = at.keys.find(k => k.label === 'Entrée');
    await page.touchscreen.tap((enter.left + enter.right) / 2, (enter.top + enter.bottom) / 2);
    await until(page, 'the welcome box answered by the "Entrée" key beside the picture', x => !x.boxShown() && x.player() !== null);

    step = 'the touch keys in full screen';
    const button = await page.evaluate(() => {
      const r = document.getElementById('fullscreen').getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    });
    await page.touchscreen.tap(...button);
    await page.waitForFunction(() => document.fullscreenElement !== null, {timeout: STEP_TIMEOUT})
      .catch(() => { throw new Error('the "Plein écran" control gave no full screen'); });
    await until(page, 'the maze drawn in full screen', x => x.player() !== null);
    at = await keysAt();
    placed('in full screen', at, true);
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => !document.fullscreenElement, {timeout: STEP_TIMEOUT});

    step = 'the touch keys on the phone upright';
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    await page.waitForFunction(() => !document.getElementById('keys').classList.contains('beside') &&
                               document.getElementById('screen').getBoundingClientRect().width > 380, {timeout: STEP_TIMEOUT})
      .catch(() => { throw new Error('upright, the keys stay beside the picture'); });
    placed('upright', await keysAt(), false);
    log(`the touch keys beside the picture on the phone on its side (${figures.sideKeys}) and in full screen, under it upright`);
  } finally {
    await context.close();
  }
}

// A 560 x 420 window: the welcome box, scaled by 0.77, is the reference scaling
// of the picture read exactly at 2 x, pixel for pixel, in a screenshot.
async function scaledTextTest(browser, figures) {
  step = 'the 560 x 420 page';
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await installHooks(page);
    await page.setViewport({width: 1280, height: 960 + 28 + 24});
    await page.goto(url, {waitUntil: 'load', timeout: STEP_TIMEOUT});
    await waitWelcome(page, 'the welcome box at 2 x');
    const width = await page.evaluate(() => document.getElementById('screen').width);
    check(width === 1280, `the canvas is ${width} pixels wide in a 1280 x 1012 window (a whole 2 x fills it)`);
    const exact = await screen(page);
    const picture = exact.pixels.map(i => PALETTE[i]);
    await page.setViewport({width: 560, height: 420});
    await page.waitForFunction(() => document.getElementById('screen').width < 600, {timeout: STEP_TIMEOUT});
    await settled(page, 'the welcome box at 560 x 420');
    const box = await page.evaluate(() => {
      const c = document.getElementById('screen');
      const r = c.getBoundingClientRect();
      return {x: r.left, y: r.top, width: r.width, height: r.height, cw: c.width, ch: c.height,
              areaW: document.getElementById('stage').clientWidth, areaH: document.getElementById('stage').clientHeight};
    });
    // The largest picture with the aspect kept in the area under the bar and above the status line.
    const fitW = Math.min(box.areaW, Math.floor(box.areaH * 640 / 480)), fitH = Math.min(box.areaH, Math.floor(box.areaW * 480 / 640));
    check(box.cw === fitW && box.ch === fitH, `the canvas is ${box.cw} x ${box.ch}, the area ${box.areaW} x ${box.areaH} takes ${fitW} x ${fitH}`);
    const shot = await page.screenshot({encoding: 'base64', clip: {x: box.x, y: box.y, width: box.width, height: box.height}});
    const seen = await page.evaluate(decodePng, shot);
    check(seen.width === box.cw && seen.height === box.ch, `the screenshot is ${seen.width} x ${seen.height}`);
    const expected = referenceScale(picture, 640, 480, box.cw, box.ch);
    // The welcome box's text, and the whole picture.
    const compare = (x0, y0, x1, y1) => {
      let differ = 0, worst = 0;
      for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) {
        const a = seen.pixels[y * seen.width + x], b = expected[y * seen.width + x];
        if (a !== b) differ++;
        for (let s = 0; s < 24; s += 8) worst = Math.max(worst, Math.abs(((a >> s) & 255) - ((b >> s) & 255)));
      }
      return {differ, worst};
    };
    const k = box.cw / 640;
    const text = compare(Math.floor(150 * k), Math.floor(185 * k), Math.ceil(490 * k), Math.ceil(255 * k));
    const whole = compare(0, 0, box.cw, box.ch);
    check(text.differ === 0, `the welcome text differs from the reference scaling in ${text.differ} pixels (by up to ${text.worst})`);
    check(whole.differ === 0, `the picture differs from the reference scaling in ${whole.differ} pixels (by up to ${whole.worst})`);
    figures.scaled560 = `${box.cw}x${box.ch}`;
    log(`at 560 x 420 the picture is ${box.cw} x ${box.ch} (${k.toFixed(3)} x) and matches the reference scaling pixel for pixel`);

    // What a whole new picture costs: from the window's new size to the canvas
    // updated, the sharp scale of every pixel included (the median of five).
    const costs = [];
    for (let i = 0; i < 5; i++) {
      for (const [w, h, cw] of [[1920, 1080 + 52, 1440], [1366, 768 + 52, 1024]]) {
        await page.setViewport({width: w, height: h});
        const ms = await page.waitForFunction(cw => {
          const c = document.getElementById('screen');
          const drawn = window.__presents.find(t => t >= window.__resizedAt);
          return c.width === cw && drawn !== undefined ? drawn - window.__resizedAt : false;
        }, {polling: 'raf', timeout: STEP_TIMEOUT}, cw);
        if (cw === 1440) costs.push(await ms.jsonValue());
      }
    }
    costs.sort((a, b) => a - b);
    figures.wholePicture1440x1080Ms = Math.round(costs[2] * 10) / 10;
    log(`a whole new 1440 x 1080 picture (2.25 x) reached the canvas ${figures.wholePicture1440x1080Ms} ms after the resize`);
    // The pointer maps back through the same numbers (here at 1.6 x, in the
    // 1366 x 768 area): the game's pointer comes where the mouse is (its
    // top-left corner is the hot spot).
    // The first move after the page's resizes may come before the page has taken
    // the new size: each attempt reads the canvas's place afresh, puts the mouse
    // aside, waits for the picture to settle, then moves it onto the pixel.
    let moved = null, still = null;
    for (let attempt = 1; moved === null; attempt++) {
      const client = await clientMap(page);
      await page.mouse.move(...client(200, 60), {steps: 2});
      still = await settled(page, 'the pointer put aside');
      await page.mouse.move(...client(320, 100), {steps: 3});
      const last = attempt === 3;
      moved = await until(page, 'the game pointer under the mouse', x => !x.sameIn(still, 318, 98, 334, 114),
                          last ? STEP_TIMEOUT : 3000).catch(e => { if (last) throw e; return null; });
    }
    let minX = 999, minY = 999;
    for (let y = 90; y < 125; y++) for (let x = 310; x < 345; x++) {
      if (moved.at(x, y) !== still.at(x, y)) { minX = Math.min(minX, x); minY = Math.min(minY, y); }
    }
    check(Math.abs(minX - 320) <= 1 && Math.abs(minY - 100) <= 1,
          `the mouse at screen pixel (320, 100) shows the game pointer from (${minX}, ${minY})`);
  } finally {
    await context.close();
  }
}

// The arrow keys of a path as runs of one key: [{key, n}].
function runsOf(keys) {
  const runs = [];
  for (const k of keys) {
    if (runs.length && runs[runs.length - 1].key === k) runs[runs.length - 1].n++;
    else runs.push({key: k, n: 1});
  }
  return runs;
}

// Swipes walk by the finger's travel, one square per square's worth, wherever
// on the page they start but the touch keys: from the status line (one square
// short of the end of a straight run: the player stops there), from the page
// under the picture, and from the maze after the finger rested there first.
async function touchWalkTest(page, client, origin, w, h) {
  step = 'swipes walk by their length';
  const offsets = {ArrowRight: [1, 0], ArrowLeft: [-1, 0], ArrowDown: [0, 1], ArrowUp: [0, -1]};
  let s = await settled(page, 'the maze before the swipes');
  const grid = readGrid(s, origin, w, h);
  let [px, py] = playerSquare(s, origin, w, h);
  const square = squareCss(client, w, h);
  const places = await page.evaluate(() => {
    const info = document.getElementById('info').getBoundingClientRect();
    const starts = [{what: 'the status line', x: info.left + info.width / 2, y: info.top + info.height / 2}];
    for (const start of starts) Object.assign(start, {innerWidth, innerHeight});
    // The middle of the free band at the foot of the page, under the picture and the touch keys, if any.
    const free = y => {
      const e = document.elementFromPoint(innerWidth / 2, y);
      return e && !e.closest('button, canvas, #info');
    };
    let y = innerHeight - 5;
    while (y > 0 && free(y)) y -= 5;
    if (innerHeight - 5 - y >= 100) {
      starts.push({what: 'the page under the picture', x: innerWidth / 2, y: (y + innerHeight) / 2, innerWidth, innerHeight});
    }
    return starts;
  });
  check(places.length === 2, 'no page left under the picture and the touch keys');
  const [mx, my] = client(260, 250);
  places.push({what: 'the maze after a rest', x: mx, y: my, rest: true, innerWidth: places[0].innerWidth,
               innerHeight: places[0].innerHeight});
  for (let i = 0; i < places.length; i++) {
    const place = places[i];
    const run = runsOf(pathToExit(grid, w, h, [px, py]))[0];
    check(run, 'the player is out before the swipes are done');
    const [dx, dy] = offsets[run.key];
    // The first run is swiped one square short, so a step too many shows; the
    // swipe stays on the page, and short of the exit (whose box would stay).
    // Off the maze the finger starts where the page leaves it room.
    if (!place.rest && dx !== 0) place.x = dx > 0 ? 10 : place.innerWidth - 10;
    const room = (dx > 0 ? place.innerWidth - 5 - place.x : dx < 0 ? place.x - 5 : dy > 0 ? place.innerHeight - 5 - place.y : place.y - 5) /
                 (dx !== 0 ? square.x : square.y);
    let n = Math.min(i === 0 && run.n >= 2 ? run.n - 1 : run.n, Math.floor(room - 0.5));
    if (px + dx * n === 2 * w + 1 && py + dy * n === 2 * h) n--;
    check(n >= 1, `no room on the page for a swipe ${run.key} from ${place.what}`);
    const target = squareCentre(origin, px + dx * n, py + dy * n, w, h);
    await page.touchscreen.touchStart(place.x, place.y);
    if (place.rest) {
      // Longer than a press takes to become a held button.
      await page.evaluate(() => new Promise(resolve => {
        const t = performance.now();
        const wait = () => (performance.now() - t >= 450 ? resolve() : requestAnimationFrame(wait));
        wait();
      }));
    }
    await page.touchscreen.touchMove(place.x + dx * square.x * 0.5, place.y + dy * square.y * 0.5);
    await page.touchscreen.touchMove(place.x + dx * square.x * (n + 0.5), place.y + dy * square.y * (n + 0.5));
    // Lifted at once: a swipe of two squares or more that rests would run on to the junction.
    await page.touchscreen.touchEnd();
    await until(page, `${n} squares ${run.key} from ${place.what}`, x => x.at(target.x, target.y) === YELLOW);
    s = await settled(page, `the swipe from ${place.what} ended`);
    const [qx, qy] = playerSquare(s, origin, w, h);
    check(qx === px + dx * n && qy === py + dy * n,
          `a swipe of ${n} squares ${run.key} from ${place.what} left the player on [${qx}, ${qy}], not [${px + dx * n}, ${py + dy * n}]`);
    log(`a swipe of ${n} square${n > 1 ? 's' : ''} (${run.key}) from ${place.what} walked ${n}`);
    [px, py] = [qx, qy];
  }
}

// The turned phone, its squares larger: a swipe from the maze walks the first
// run of the way on, no further, and the help text follows the finger there too.
async function turnedSwipeTest(page, origin, w, h) {
  step = 'a swipe on the turned phone';
  const client = await clientMap(page);
  const s = await settled(page, 'the turned maze');
  const [px, py] = playerSquare(s, origin, w, h);
  const run = runsOf(pathToExit(readGrid(s, origin, w, h), w, h, [px, py]))[0];
  check(run, 'the player is out on the turned phone');
  const [dx, dy] = {ArrowRight: [1, 0], ArrowLeft: [-1, 0], ArrowDown: [0, 1], ArrowUp: [0, -1]}[run.key];
  const square = squareCss(client, w, h);
  // From the square's own centre, so that the finger stays on the page.
  const [cx, cy] = client(...Object.values(squareCentre(origin, px, py, w, h)));
  const target = squareCentre(origin, px + dx * run.n, py + dy * run.n, w, h);
  await page.touchscreen.touchStart(cx, cy);
  await page.touchscreen.touchMove(cx + dx * square.x * 0.5, cy + dy * square.y * 0.5);
  await page.touchscreen.touchMove(cx + dx * square.x * (run.n + 0.5), cy + dy * square.y * (run.n + 0.5));
  await page.touchscreen.touchEnd();  // lifted at once: no rest, no run to the junction
  await until(page, `${run.n} squares ${run.key} on the turned phone`, x => x.at(target.x, target.y) === YELLOW);
  const [qx, qy] = playerSquare(await settled(page, 'the turned swipe ended'), origin, w, h);
  check(qx === px + dx * run.n && qy === py + dy * run.n,
        `on the turned phone a swipe of ${run.n} squares left the player on [${qx}, ${qy}]`);
  log(`on the turned phone a swipe of ${run.n} square${run.n > 1 ? 's' : ''} (${square.x.toFixed(1)} CSS px each) walked ${run.n}`);
  await helpSwipeTest(page, client);
}

// Whether the help text of b is that of a moved up by lines (10 pixels each),
// in the pane. The game's pointer may stand in either (where a finger last
// went down): a few hundred pixels may differ, where a line's shift changes
// thousands.
function paneMoved(a, b, lines) {
  const x0 = 62, x1 = 560, y0 = 80, y1 = 370;
  let differ = 0;
  for (let y = y0; y <= y1; y++) {
    const from = y + 10 * lines;
    if (from < y0 || from > y1) continue;
    for (let x = x0; x <= x1; x++) if (b.at(x, y) !== a.at(x, from)) differ++;
  }
  return differ <= 600;
}

// Help on a phone: the text follows a vertical swipe over it, by as many lines
// as the finger moved, and stands still at its top.
async function helpSwipeTest(page, client) {
  step = 'the help text swiped';
  await settled(page, 'before help');
  // A touch key where the page shows them, else the keyboard.
  const press = async (label, code) => {
    const at = await page.evaluate(text => {
      const b = [...document.querySelectorAll('#keys button')].find(k => k.textContent === text);
      const r = b ? b.getBoundingClientRect() : null;
      return r && r.width > 0 ? [r.left + r.width / 2, r.top + r.height / 2] : null;
    }, label);
    if (at) await page.touchscreen.tap(...at);
    else await key(page, code);
  };
  await press('Aide (F1)', 'F1');
  await until(page, 'help opened', x => x.boxShown() && x.count(YELLOW, 200, 55, 440, 80) > 20);
  const top = await settled(page, 'help drawn');
  const line = client(0, 10)[1] - client(0, 0)[1];
  const swipe = async (x, y, lines) => {
    const [cx, cy] = client(x, y);
    await page.touchscreen.touchStart(cx, cy);
    await page.touchscreen.touchMove(cx, cy - Math.sign(lines) * line);
    await page.touchscreen.touchMove(cx, cy - Math.sign(lines) * line * 2.5);
    await page.touchscreen.touchMove(cx, cy - lines * line - Math.sign(lines) * line * 0.5);
    await page.touchscreen.touchEnd();
  };
  const pointer = {x: 300, y: 330};
  // Finger up 5 lines: the text goes up 5 lines, the lines after it come.
  await swipe(pointer.x, pointer.y, 5);
  let s = await until(page, 'the help text 5 lines up', x => paneMoved(top, x, 5));
  s = await settled(page, 'the help text swiped up');
  check(paneMoved(top, s, 5), 'the help text did not stay 5 lines up');
  // Finger down 3 lines: 2 lines up from the top; then down 6: the top again, no further.
  const high = {x: 300, y: 120};
  await swipe(high.x, high.y, -3);
  await until(page, 'the help text 2 lines up', x => paneMoved(top, x, 2));
  const two = await settled(page, 'the help text swiped down');
  check(paneMoved(top, two, 2), 'the help text did not stay 2 lines up');
  await swipe(high.x, high.y, -6);
  await until(page, 'the help text at its top', x => paneMoved(top, x, 0));
  check(paneMoved(top, await settled(page, 'the help text at its top'), 0), 'the help text left its top');
  log(`the help text followed the finger: 5 lines up, 3 down, then its top (a line is ${line.toFixed(1)} CSS px)`);
  await press('Échap', 'Escape');
  await until(page, 'help closed', x => !x.boxShown());
}

// Touch play on a phone, portrait: the picture fills the width, the touch keys
// come under it; the welcome box, "Ni~veaux", "M~inimum" answered with taps, the
// 10 x 8 maze walked with swipes, the win box answered with a tap; then the
// custom size typed through the hidden field, with the phone's numeric keyboard.
async function phoneTest(browser, figures, phoneShot) {
  step = 'the phone page';
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await installHooks(page);
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    await page.goto(url, {waitUntil: 'load', timeout: STEP_TIMEOUT});
    await waitWelcome(page, 'the welcome box on the phone');
    const layout = await page.evaluate(() => {
      const c = document.getElementById('screen');
      const r = c.getBoundingClientRect();
      const keys = [...document.querySelectorAll('#keys button')].map(b => {
        const k = b.getBoundingClientRect();
        return {label: b.textContent, width: k.width, height: k.height, top: k.top, shown: k.width > 0};
      });
      return {width: r.width, height: r.height, bottom: r.bottom, cw: c.width, ch: c.height, keys,
              scrollable: document.scrollingElement.scrollHeight > innerHeight,
              touchAction: [document.body, document.documentElement, c].map(e => getComputedStyle(e).touchAction).join(' ')};
    });
    check(Math.abs(layout.width - 390) < 0.5 && layout.cw === 1170,
          `the picture is ${layout.width} CSS px (${layout.cw} device px) wide on a 390 px phone`);
    const labels = layout.keys.map(k => k.label).join(' ');
    check(labels === '← ↑ ↓ → Entrée Échap Tab Aide (F1)', `the touch keys read "${labels}"`);
    for (const k of layout.keys) {
      check(k.shown && k.width >= 44 && k.height >= 44 && k.top >= layout.bottom,
            `the touch key "${k.label}" is ${k.width} x ${k.height} at ${k.top}, under the picture (${layout.bottom})`);
    }
    check(!layout.scrollable, 'the phone page scrolls');
    // The browser's own gestures (double-tap zoom, scrolling) are off over the page.
    check(layout.touchAction === 'none none none', `touch-action: ${layout.touchAction}`);
    figures.phonePicture = `${layout.width}x${Math.round(layout.height)} CSS px`;
    const client = await clientMap(page);
    const tap = (x, y) => page.touchscreen.tap(...client(x, y));

    step = 'the welcome box tapped';
    await tap(250, 280);
    let before = await until(page, 'the first maze after a tap on OK', x => !x.boxShown() && x.player() !== null);
    before = await settled(page, 'the first maze');

    step = '"Ni~veaux", "M~inimum" tapped';
    await tap(155, 31);
    await until(page, 'the "Niveaux" menu', x => x.count(BLACK, 120, 45, 280, 200) > before.count(BLACK, 120, 45, 280, 200) + 50);
    await tap(200, 58);
    let s = await until(page, 'the 10 x 8 maze', x => {
      const p = x.player();
      return p && !x.boxShown() && x.at(p.x + 20, p.y + 20) === YELLOW;
    });
    s = await settled(page, 'the 10 x 8 maze drawn');
    if (phoneShot) {
      await page.screenshot({path: phoneShot});
      log(`phone screenshot in ${phoneShot}`);
    }

    step = 'the maze walked with swipes';
    const origin = mazeOrigin(s, CELLS_W, CELLS_H);
    const grid = readGrid(s, origin, CELLS_W, CELLS_H);
    const moves = pathToExit(grid, CELLS_W, CELLS_H);
    const [sx, sy] = client(260, 250);
    const offsets = {ArrowRight: [1, 0], ArrowLeft: [-1, 0], ArrowDown: [0, 1], ArrowUp: [0, -1]};
    let at = {x: 2, y: 2};
    // One square's worth of travel (and a half, against rounding) walks one square.
    const square = squareCss(client, CELLS_W, CELLS_H);
    for (let i = 0; i < moves.length; i++) {
      const [dx, dy] = offsets[moves[i]];
      at = {x: at.x + dx, y: at.y + dy};
      await page.touchscreen.touchStart(sx, sy);
      await page.touchscreen.touchMove(sx + dx * square.x * 0.75, sy + dy * square.y * 0.75);
      await page.touchscreen.touchMove(sx + dx * square.x * 1.5, sy + dy * square.y * 1.5);
      await page.touchscreen.touchEnd();
      if (i === moves.length - 1) break;
      const c = squareCentre(origin, at.x, at.y, CELLS_W, CELLS_H);
      await until(page, `the player swiped to [${at.x}, ${at.y}]`, x => x.at(c.x, c.y) === YELLOW);
    }
    log(`the 10 x 8 maze walked with ${moves.length} swipes`);

    step = 'the win box tapped';
    s = await until(page, 'the win box', x => x.boxShown());
    s = await settled(page, 'the win box drawn');
    if (process.env.WEB_TEST_DEBUG) await page.screenshot({path: '/tmp/phone-win.png'});
    // "~Oui", the default button, outlined in black.
    check(s.at(222, 265) === BLACK && s.at(222, 273) === FLOOR && s.at(184, 273) === BLACK,
          'no "Oui" button outlined at (184..., 265...) in the win box');
    await tap(222, 273);
    await until(page, 'the win box answered', x => !x.boxShown());
    log('the win box answered with a tap');

    step = 'the custom size typed on the phone';
    before = await settled(page, 'after the win');
    await tap(155, 31);
    await until(page, 'the "Niveaux" menu', x => x.count(BLACK, 120, 45, 280, 200) > before.count(BLACK, 120, 45, 280, 200) + 50);
    await tap(200, 171);
    await until(page, 'the custom size dialog', x => x.boxShown());
    await settled(page, 'the custom size dialog drawn');
    // Each line taken as the player would: tapped, the keyboard up, the old
    // digits erased, the new ones typed, and what was typed shown in the line.
    const line = y => [240, y - 12, 300, y + 12];
    const typed = async (x, y, digits, activates) => {
      const before = await settled(page, 'the dialog before the tap');
      await tap(x, y);
      if (activates) await until(page, `the line at (${x}, ${y}) made the edited one`, v => !v.sameIn(before, ...line(y)));
      await page.waitForFunction(() => document.activeElement === document.getElementById('typing'), {timeout: STEP_TIMEOUT})
        .catch(() => { throw new Error(`a tap on the input line at (${x}, ${y}) brought up no keyboard`); });
      const mode = await page.evaluate(() => document.getElementById('typing').inputMode);
      check(mode === 'numeric', `the hidden field asks for the "${mode}" keyboard`);
      const tapped = await settled(page, 'the line tapped');
      for (let i = 0; i < 3; i++) await page.keyboard.press('Backspace');
      await page.keyboard.type(digits);
      await until(page, `"${digits}" typed in the line at (${x}, ${y})`, v => !v.sameIn(tapped, ...line(y)));
      await settled(page, `"${digits}" shown`);
    };
    await typed(278, 203, '12', false);
    await typed(278, 243, '9', true);
    await tap(319, 281);
    // The 12 x 9 maze: its squares are narrower than the 10 x 8 maze's.
    s = await until(page, 'the 12 x 9 maze', x => {
      const p = x.player();
      return p && !x.boxShown() && x.at(p.x + 17, p.y + 17) === YELLOW && x.at(p.x + 23, p.y + 2) !== YELLOW;
    });
    const focused = await page.evaluate(() => document.activeElement === document.getElementById('screen'));
    check(focused, 'the canvas did not get the keyboard back after the dialog closed');
    log('the custom size 12 x 9 typed through the hidden field');

    step = 'a swipe held and the touch keys';
    // The way out starts with two squares one way (a passage, then a cell): a
    // swipe of one square held at its end walks on to the second.
    s = await settled(page, 'the 12 x 9 maze drawn');
    const o12 = mazeOrigin(s, 12, 9);
    const way = pathToExit(readGrid(s, o12, 12, 9), 12, 9);
    const [hx, hy] = offsets[way[0]];
    const twoOn = squareCentre(o12, 2 + 2 * hx, 2 + 2 * hy, 12, 9);
    const square12 = squareCss(client, 12, 9);
    await page.touchscreen.touchStart(sx, sy);
    await page.touchscreen.touchMove(sx + hx * square12.x * 0.75, sy + hy * square12.y * 0.75);
    await page.touchscreen.touchMove(sx + hx * square12.x * 1.5, sy + hy * square12.y * 1.5);
    await until(page, 'the player two squares on while the swipe is held', x => x.at(twoOn.x, twoOn.y) === YELLOW);
    await page.touchscreen.touchEnd();
    // The touch key of the next move: one step. The swipe may have walked on before
    // it ended, so the player's square is read from the screen.
    s = await settled(page, 'the held swipe ended');
    const [px, py] = playerSquare(s, o12, 12, 9);
    const next = pathToExit(readGrid(s, o12, 12, 9), 12, 9, [px, py])[0];
    const [kx, ky] = offsets[next];
    const stepped = squareCentre(o12, px + kx, py + ky, 12, 9);
    const label = {ArrowLeft: '←', ArrowUp: '↑', ArrowDown: '↓', ArrowRight: '→'}[next];
    const keyAt = await page.evaluate(text => {
      const b = [...document.querySelectorAll('#keys button')].find(k => k.textContent === text);
      const r = b.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    }, label);
    await page.touchscreen.tap(...keyAt);
    await until(page, `the player one step on after "${label}"`, x => x.at(stepped.x, stepped.y) === YELLOW);
    check(await page.evaluate(() => document.activeElement === document.getElementById('screen')),
          'a touch key took the focus from the canvas');
    log(`a swipe held walked on; the "${label}" touch key one step`);
    await touchWalkTest(page, client, o12, 12, 9);
    await helpSwipeTest(page, client);

    step = 'two fingers answer Esc';
    s = await settled(page, 'before the menu');
    await tap(155, 31);
    await until(page, 'the "Niveaux" menu', x => x.count(BLACK, 120, 45, 280, 200) > s.count(BLACK, 120, 45, 280, 200) + 50);
    const session = await page.createCDPSession();
    const [ax, ay] = client(300, 300), [bx, by] = client(360, 300);
    await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: ax, y: ay, id: 1}]});
    await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: ax, y: ay, id: 1}, {x: bx, y: by, id: 2}]});
    await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: [{x: ax, y: ay, id: 1}]});
    await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    try {
      await until(page, 'the menu closed by two fingers', x => x.sameIn(s, 0, 20, 290, 200), 3000);
    } catch (e) {
      await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: ax, y: ay, id: 3}]});
      await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: ax, y: ay, id: 3}, {x: bx, y: by, id: 4}]});
      await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      await until(page, 'the menu bar left after a second two-finger tap', x => x.sameIn(s, 0, 20, 290, 200));
    }
    log('a two-finger tap answered Esc');

    step = 'the phone turned';
    // Landscape: the picture fills the height; the touch keys come beside it.
    await page.setViewport({width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    await page.waitForFunction(() => document.getElementById('screen').height === document.getElementById('stage').clientHeight * 3,
                               {timeout: STEP_TIMEOUT}).catch(() => { throw new Error('the picture does not fill the turned phone\'s height'); });
    const turned = await page.evaluate(() => ({w: document.getElementById('screen').getBoundingClientRect().width,
                                               h: document.getElementById('screen').getBoundingClientRect().height,
                                               keys: document.getElementById('keys').hidden}));
    check(!turned.keys, 'the touch keys went away on the turned phone');
    figures.phoneLandscape = `${Math.round(turned.w)}x${Math.round(turned.h)} CSS px`;
    await until(page, 'the maze drawn again on the turned phone', x => x.player() !== null);
    log(`turned, the picture is ${Math.round(turned.w)} x ${Math.round(turned.h)} CSS px`);
    await turnedSwipeTest(page, o12, 12, 9);
  } finally {
    await context.close();
  }
}

// Only gamepads in the browser's standard mapping are read: a pad of another
// mapping holding its fourth button (Y in the standard one) opens nothing, and
// is not polled on; the same pad in the standard mapping opens help.
async function padMappingTest(page) {
  step = 'a gamepad of another mapping';
  const connect = mapping => page.evaluate(kind => {
    window.__pad = {id: 'test', index: 0, connected: true, mapping: kind, timestamp: 0,
                    axes: [0, 0, 0, 0], buttons: [...Array(17)].map(() => ({pressed: false, value: 0}))};
    window.__pad.buttons[3] = {pressed: true, value: 1};
    const polls = window.__padPolls;
    const e = new Event('gamepadconnected');
    Object.defineProperty(e, 'gamepad', {value: window.__pad});
    window.dispatchEvent(e);
    return new Promise(resolve => {
      const seen = () => window.__padPolls > polls ? resolve() : requestAnimationFrame(seen);
      requestAnimationFrame(seen);
    });
  }, mapping);
  const disconnect = () => page.evaluate(() => {
    const e = new Event('gamepaddisconnected');
    Object.defineProperty(e, 'gamepad', {value: window.__pad});
    window.__pad = null;
    window.dispatchEvent(e);
  });
  await settled(page, 'before the pad of another mapping');
  await connect('');
  const polls = await page.evaluate(() => window.__padPolls);
  const s = await settled(page, 'after the pad of another mapping');
  check(!s.boxShown(), 'a gamepad of no standard mapping opened help with its fourth button');
  check(await page.evaluate(() => window.__padPolls) === polls, 'the page polls a gamepad it does not read');
  await disconnect();
  step = 'a gamepad of the standard mapping';
  await connect('standard');
  await until(page, 'help opened by the standard gamepad\'s Y', x => x.boxShown() && x.count(YELLOW, 200, 55, 440, 80) > 20);
  await page.evaluate(() => { window.__pad.buttons[3] = {pressed: false, value: 0}; });
  await settled(page, 'help drawn');
  await disconnect();
  await key(page, 'Escape');
  await until(page, 'help closed', x => !x.boxShown());
  log('a gamepad of no standard mapping is left alone; the same in the standard mapping opened help');
}

// The arrow keys from start to the open square farthest from it (by breadth-
// first search) among cols x rows squares: true in grid is a wall.
function farthestWay(grid, cols, rows, start) {
  const moves = [['ArrowRight', 1, 0], ['ArrowLeft', -1, 0], ['ArrowDown', 0, 1], ['ArrowUp', 0, -1]];
  const from = new Map([[`${start[0]},${start[1]}`, null]]);
  const queue = [start];
  let last = start;
  while (queue.length) {
    const [x, y] = last = queue.shift();
    for (const [name, dx, dy] of moves) {
      const nx = x + dx, ny = y + dy, k = `${nx},${ny}`;
      if (nx < 1 || ny < 1 || nx > cols || ny > rows || grid[nx][ny] || from.has(k)) continue;
      from.set(k, [`${x},${y}`, name]);
      queue.push([nx, ny]);
    }
  }
  const keys = [];
  for (let k = `${last[0]},${last[1]}`; from.get(k); k = from.get(k)[0]) keys.unshift(from.get(k)[1]);
  return keys;
}

const OFFSETS = {ArrowRight: [1, 0], ArrowLeft: [-1, 0], ArrowDown: [0, 1], ArrowUp: [0, -1]};

// Where Shift with an arrow takes the player from [x, y] in a w x h maze: on
// while the passage goes straight on alone, to the exit at most.
function junctionFrom(grid, w, h, x, y, dx, dy) {
  const open = (a, b) => a >= 1 && b >= 1 && a <= 2 * w + 1 && b <= 2 * h + 1 && !grid[a][b];
  while (open(x + dx, y + dy)) {
    x += dx;
    y += dy;
    if (x === 2 * w + 1 && y === 2 * h) break;
    let ways = 0, straight = false;
    for (const [sx, sy] of Object.values(OFFSETS)) {
      if ((sx === -dx && sy === -dy) || !open(x + sx, y + sy)) continue;
      ways++;
      straight = straight || (sx === dx && sy === dy);
    }
    if (ways !== 1 || !straight) break;
  }
  return [x, y];
}

// Waits until the status line under the picture passes the test.
async function statusLine(page, what, test) {
  const text = () => document.getElementById('info').textContent;
  const start = Date.now();
  for (;;) {
    const line = await page.evaluate(text);
    if (test(line)) return line;
    if (Date.now() - start > STEP_TIMEOUT) throw new Error(`timed out waiting for ${what}: the status line reads "${line}"`);
    await page.evaluate(() => new Promise(r => requestAnimationFrame(() => r())));
  }
}

// The maze view's inside on a 640 x 480 screen, and the Options menu's places.
const VIEW = [9, 48, 505, 462];
const OPTIONS_TITLE = [290, 31], OPTIONS_BOX = [255, 41, 490, 150];
const TRAIL_ENTRY = [354, 56], LOUPE_ENTRY = [354, 74];

// The options in the page with the keyboard and the mouse: P pauses (the maze
// covered, the status line ending "— pause") and a key
// resumes; the trail turned on with Alt+O and its letter, the loupe with two
// clicks, a walk at the loupe's scale leaving the trail behind; "Partager"
// copies the maze's link, or hands it to the system's sharing where there is one.
async function extrasTest(browser, figures) {
  step = 'the options in the page';
  const {context, page} = await freshPage(browser, {width: 1400, height: 1100});
  try {
    await page.goto(url + '?scale=whole', {waitUntil: 'load', timeout: STEP_TIMEOUT});
    await waitWelcome(page, 'the welcome box');
    await key(page, 'Enter');
    await until(page, 'the first maze', x => !x.boxShown() && x.player() !== null);
    await key(page, 'KeyV', 'Alt');
    await key(page, 'KeyI');
    await until(page, 'the 10 x 8 maze', x => {
      const p = x.player();
      return p && !x.boxShown() && x.at(p.x + 20, p.y + 20) === YELLOW;
    });
    const before = await settled(page, 'the 10 x 8 maze drawn');

    step = 'P pauses the page';
    await key(page, 'KeyP');
    const paused = await statusLine(page, 'the pause in the status line', t => / — pause$/.test(t));
    let s = await settled(page, 'the pause drawn');
    const [x0, y0, x1, y1] = VIEW;
    check(s.count(YELLOW, x0, y0, x1, y1) === 0 && s.count(FLOOR, x0, y0, x1, y1) === 0 &&
          s.count(WALL, x0, y0, x1, y1) > 0.95 * (x1 - x0 + 1) * (y1 - y0 + 1),
          `paused, the maze view still shows ${s.count(FLOOR, x0, y0, x1, y1)} floor and ${s.count(YELLOW, x0, y0, x1, y1)} player pixels`);
    await key(page, 'Space');
    const resumed = await statusLine(page, 'the status line without the pause', t => !/pause/.test(t));
    s = await until(page, 'the maze back after the pause', x => x.sameIn(before, x0, y0, x1, y1));
    check(/^Labyrinthe — 10 × 8 /.test(resumed), `after the pause the status line reads "${resumed}"`);
    log(`P paused the page ("${paused}", the maze covered); Space resumed it`);

    step = 'the trail with Alt+O, the loupe with clicks';
    // A 40 x 36 maze: under the loupe its squares are those of a 20 x 18 maze.
    await key(page, 'KeyV', 'Alt');
    await key(page, 'KeyM');
    await until(page, 'the 40 x 36 maze', x => {
      const p = x.player();
      return p && !x.boxShown() && x.at(p.x + 4, p.y + 3) === YELLOW && x.at(p.x + 7, p.y + 3) !== YELLOW;
    });
    const medium = await settled(page, 'the 40 x 36 maze drawn');
    await key(page, 'KeyO', 'Alt');
    await until(page, 'the Options menu', x => x.count(BLACK, ...OPTIONS_BOX) > medium.count(BLACK, ...OPTIONS_BOX) + 50);
    await key(page, 'KeyT');
    await until(page, 'the Options menu closed', x => x.sameIn(medium, ...OPTIONS_BOX));
    const client = await clientMap(page);
    await page.mouse.click(...client(...OPTIONS_TITLE));
    await until(page, 'the Options menu clicked', x => x.count(BLACK, ...OPTIONS_BOX) > medium.count(BLACK, ...OPTIONS_BOX) + 50);
    await settled(page, 'the Options menu drawn');
    await page.mouse.click(...client(...LOUPE_ENTRY));
    await page.mouse.move(...client(630, 470));  // the game's pointer off the maze
    s = await until(page, 'the maze at the loupe\'s scale', x => {
      const p = x.player();
      return p && !x.boxShown() && x.at(p.x + 9, p.y + 8) === YELLOW && x.at(p.x + 14, p.y + 3) !== YELLOW;
    });
    s = await settled(page, 'the loupe drawn');
    const origin = mazeOrigin(s, 20, 18);
    const grid = readGrid(s, origin, 20, 18);
    const moves = farthestWay(grid, 41, 37, [2, 2]).slice(0, 6);
    check(moves.length === 6, `under the loupe the 40 x 36 maze shows only ${moves.length} steps from the start`);
    let [px, py] = [2, 2];
    const left = [];
    for (const move of moves) {
      left.push([px, py]);
      px += OFFSETS[move][0];
      py += OFFSETS[move][1];
      await key(page, move);
      const c = squareCentre(origin, px, py, 20, 18);
      await until(page, `the player on [${px}, ${py}] under the loupe`, x => x.at(c.x, c.y) === YELLOW);
    }
    s = await settled(page, 'the walk with the trail');
    for (const [lx, ly] of left) {
      const c = squareCentre(origin, lx, ly, 20, 18);
      check(s.at(c.x, c.y) === BLUE, `the square [${lx}, ${ly}] left behind has colour ${s.at(c.x, c.y)}, not the trail's`);
    }
    const [qx, qy] = playerSquare(s, origin, 20, 18);
    check(qx === px && qy === py, `under the loupe the player stands on [${qx}, ${qy}], not [${px}, ${py}]`);
    check(s.count(FLOOR, x0, y0, x1, y1) > 1000, 'no floor left in the maze view');
    log(`the trail (Alt+O, T) and the loupe (clicked) on: ${moves.length} steps, each square left in the trail's colour`);

    step = '"Partager"';
    await page.evaluate(() => {
      window.__copied = [];
      window.__shared = [];
      Object.defineProperty(navigator, 'clipboard', {configurable: true, value: {
        writeText: text => { window.__copied.push(text); return Promise.resolve(); }}});
      Object.defineProperty(navigator, 'share', {configurable: true, value: undefined});
    });
    const base = new URL('index.html', url).href;
    const shared = () => page.evaluate(() => ({copied: window.__copied.slice(), shared: window.__shared.slice(),
                                               status: document.getElementById('status').textContent,
                                               info: document.getElementById('info').textContent,
                                               focused: document.activeElement === document.getElementById('screen')}));
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('status').textContent !== '', {timeout: STEP_TIMEOUT});
    let got = await shared();
    const number = /(\d+) × (\d+) n° (\d+)/.exec(got.info);
    if (number) {
      const link = `${base}?maze=${number[1]}x${number[2]}-${number[3]}`;
      check(got.copied.length === 1 && got.copied[0] === link, `"Partager" copied ${JSON.stringify(got.copied)}, not ${link}`);
      check(got.status.startsWith('Lien copié') && got.status.endsWith(link), `after the copy the page says "${got.status}"`);
      log(`"Partager" copied ${link}`);
    } else {
      check(got.copied.length === 0 && got.status === 'Pas encore de labyrinthe à partager.',
            `with no maze number in "${got.info}", "Partager" copied ${JSON.stringify(got.copied)} and says "${got.status}"`);
      log(`the status line "${got.info}" has no maze number: "Partager" says so`);
    }
    check(got.focused, '"Partager" kept the keyboard from the canvas');
    // A line with a number, as the game writes it, and the system's sharing where it exists.
    const click = info => page.evaluate(text => {
      document.getElementById('info').textContent = text;
      document.getElementById('share').click();
    }, info);
    await page.evaluate(() => { window.__copied.length = 0; });
    await click('Labyrinthe — 40 × 36 n° 48213 — 1:23');
    await page.waitForFunction(() => window.__copied.length > 0, {timeout: STEP_TIMEOUT});
    got = await shared();
    check(got.copied[0] === `${base}?maze=40x36-48213` && got.status === `Lien copié\u00a0: ${base}?maze=40x36-48213`,
          `"Partager" on "Labyrinthe — 40 × 36 n° 48213 — 1:23" copied ${got.copied[0]} and says "${got.status}"`);
    await page.evaluate(() => {
      Object.defineProperty(navigator, 'share', {configurable: true, value: data => {
        window.__shared.push(data.url);
        return window.__shared.length === 1 ? Promise.resolve() : Promise.reject(new DOMException('closed', 'AbortError'));
      }});
    });
    await click('Labyrinthe — 40 × 36 n° 48213 — 1:24');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Lien partagé.', {timeout: STEP_TIMEOUT})
      .catch(() => { throw new Error('the system\'s sharing took the link and the page did not say so'); });
    await click('Labyrinthe — 40 × 36 n° 48213 — 1:25');  // the player closes the sharing: nothing copied
    await page.waitForFunction(() => window.__shared.length === 2, {timeout: STEP_TIMEOUT});
    got = await shared();
    check(got.shared.every(link => link === `${base}?maze=40x36-48213`) && got.copied.length === 1,
          `the system's sharing got ${JSON.stringify(got.shared)}; copied ${JSON.stringify(got.copied)}`);
    log('"Partager" hands the link to the system\'s sharing where there is one, and copies it elsewhere');
  } finally {
    await context.close();
  }
}

// The page's files in IndexedDB: the bytes of /labyrinthe/NAME, or null.
function storedFile(page, name) {
  return page.evaluate(file => new Promise((resolve, reject) => {
    const open = indexedDB.open('/labyrinthe');
    open.onerror = () => reject(new Error('no IndexedDB database'));
    open.onsuccess = () => {
      const get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('/labyrinthe/' + file);
      get.onsuccess = () => {
        open.result.close();
        resolve(get.result && get.result.contents ? Array.from(get.result.contents) : null);
      };
      get.onerror = () => reject(new Error('no file store'));
    };
  }), name);
}

// Waits until the page has written its files to IndexedDB once more after the count saved.
async function savedAfter(page, saved, what) {
  await page.waitForFunction(n => Number(document.body.dataset.saved || 0) > n, {timeout: STEP_TIMEOUT}, saved)
    .catch(() => { throw new Error(`${what} never reached IndexedDB`); });
}
const savedCount = page => page.evaluate(() => Number(document.body.dataset.saved || 0));

// Where screen b differs from screen a within [x0, y0, x1, y1]: the count and the bounds.
function changes(a, b, [x0, y0, x1, y1]) {
  const box = {count: 0, x0: 640, y0: 480, x1: -1, y1: -1};
  for (let y = y0; y <= y1; y++) for (let x = x0; x <= x1; x++) {
    if (a.at(x, y) === b.at(x, y)) continue;
    box.count++;
    box.x0 = Math.min(box.x0, x); box.y0 = Math.min(box.y0, y);
    box.x1 = Math.max(box.x1, x); box.y1 = Math.max(box.y1, y);
  }
  return box;
}

// The Records dialog (Options > Records...) on a 640 x 480 screen.
const RECORDS_BOX = [120, 138, 519, 341];
// The screen but for the panel, and the message boxes' icon: the welcome box's
// "i" is blue there, a question's "?" white.
const LEFT_OF_PANEL = [0, 0, 499, 479], BOX_ICON = [176, 232], WHITE = 15;
// The numbered 10 x 8 maze whose record is kept.
const KEPT_MAZE = '10x8-5';

// What the page keeps across a reload. The trail turned on with Alt+O, T is on
// again: the Options menu shows it marked, a step leaves the trail's colour,
// and the 40-byte configuration file in IndexedDB keeps its bytes. A 10 x 8
// maze won is a record (the status line ending " — record !"); after the
// reload the same size shows it (" — record m:ss") and Records... lists it.
async function keptTest(browser) {
  step = 'the settings kept across a reload';
  const {context, page} = await freshPage(browser, {width: 1400, height: 1100});
  const address = url + '?scale=whole&maze=' + KEPT_MAZE;
  // Past the welcome box (and the maze kept at the last close, not taken up) to the maze of the link.
  const start = async what => {
    await waitWelcome(page, what);
    await key(page, 'Enter');
    await until(page, `${what}: the welcome box closed`, x => !x.boxShown() || x.at(...BOX_ICON) !== BLUE);
    let s = await settled(page, `${what}: past the welcome box`);
    // The maze kept at the close is offered ("Reprendre ... ?"): "~Non".
    const asked = s.boxShown() && s.at(...BOX_ICON) === WHITE;
    if (asked) await key(page, 'KeyN');
    await until(page, `${what}: the 10 x 8 maze`, x => {
      const p = x.player();
      return p && !x.boxShown() && x.at(p.x + 20, p.y + 20) === YELLOW;
    });
    await page.mouse.move(...(await clientMap(page))(630, 470));  // the game's pointer off the maze
    s = await settled(page, `${what}: the maze drawn`);
    s.asked = asked;
    return s;
  };
  const options = async (what, base) => {
    await key(page, 'KeyO', 'Alt');
    await until(page, `the Options menu ${what}`, x => x.count(BLACK, ...OPTIONS_BOX) > base.count(BLACK, ...OPTIONS_BOX) + 50);
    return settled(page, `the Options menu ${what} drawn`);
  };
  // Esc takes a menu back to the bar, a second Esc leaves the bar.
  const closeMenu = async base => {
    await key(page, 'Escape');
    await until(page, 'the Options menu closed', x => x.sameIn(base, ...OPTIONS_BOX));
    await key(page, 'Escape');
    await until(page, 'the menu bar left', x => x.sameIn(base, ...LEFT_OF_PANEL));
  };
  const records = async (what, base) => {
    await options(what, base);
    await key(page, 'KeyR');
    await until(page, `the Records dialog ${what}`, x => x.boxShown());
    const shown = await settled(page, `the Records dialog ${what} drawn`);
    await key(page, 'Escape');
    await until(page, `the Records dialog ${what} closed`, x => x.sameIn(base, ...LEFT_OF_PANEL));
    return shown;
  };
  // The first step of the way out, and the square it leaves.
  const firstStep = async (s, what) => {
    const origin = mazeOrigin(s, CELLS_W, CELLS_H);
    const move = pathToExit(readGrid(s, origin, CELLS_W, CELLS_H), CELLS_W, CELLS_H)[0];
    const to = squareCentre(origin, 2 + OFFSETS[move][0], 2 + OFFSETS[move][1], CELLS_W, CELLS_H);
    await key(page, move);
    await until(page, `${what}: the first step`, x => x.at(to.x, to.y) === YELLOW);
    const after = await settled(page, `${what}: the first step drawn`);
    const from = squareCentre(origin, 2, 2, CELLS_W, CELLS_H);
    return after.at(from.x, from.y);
  };
  try {
    await page.goto(address, {waitUntil: 'load', timeout: STEP_TIMEOUT});
    let s = await start('the first page');
    // The configuration file saved once ("Enre~gistre"), to compare with.
    let saved = await savedCount(page);
    await key(page, 'KeyL', 'Alt');
    await until(page, 'the "Labyrinthe" menu', x => !x.same(s));
    await key(page, 'KeyC');
    await settled(page, 'the settings dialog');
    await key(page, 'Enter');
    await savedAfter(page, saved, 'the configuration file');
    await until(page, 'the settings dialog closed', x => x.sameIn(s, ...VIEW));
    const configuration = await storedFile(page, 'qzlaby.CFG');
    check(configuration && configuration.length === 40,
          `the configuration file in IndexedDB has ${configuration ? configuration.length : 'no'} bytes, expected 40`);
    // Each menu opened with "Traces" its current entry, so that only the mark tells them apart.
    const menuOff = await options('with the trail off', s);
    saved = await savedCount(page);
    await key(page, 'KeyT');
    await until(page, 'the Options menu closed', x => x.sameIn(s, ...OPTIONS_BOX));
    await savedAfter(page, saved, 'the trail turned on');
    const menuOn = await options('with the trail on', s);
    // One character more, at the start of the "Traces" line: the mark.
    const mark = changes(menuOff, menuOn, OPTIONS_BOX);
    check(mark.count > 0 && mark.y0 > TRAIL_ENTRY[1] - 9 && mark.y1 < TRAIL_ENTRY[1] + 9 && mark.x1 - mark.x0 < 16 &&
          mark.x1 < TRAIL_ENTRY[0], `turning the trail on changed the Options menu in ${mark.count} pixels, ` +
          `(${mark.x0}, ${mark.y0})-(${mark.x1}, ${mark.y1}), not in a mark before "Traces"`);
    await closeMenu(s);
    const noRecords = await records('with no record', s);
    const options1 = await storedFile(page, 'qzlaby.OPT');
    check(options1 !== null, 'the trail turned on left no options file in IndexedDB');
    check(JSON.stringify(await storedFile(page, 'qzlaby.CFG')) === JSON.stringify(configuration),
          'turning the trail on changed the configuration file');

    step = 'a record won in the page';
    const origin = mazeOrigin(s, CELLS_W, CELLS_H);
    const way = pathToExit(readGrid(s, origin, CELLS_W, CELLS_H), CELLS_W, CELLS_H);
    let [px, py] = [2, 2];
    saved = await savedCount(page);
    for (let i = 0; i < way.length; i++) {
      px += OFFSETS[way[i]][0];
      py += OFFSETS[way[i]][1];
      await key(page, way[i]);
      if (i === way.length - 1) break;  // the exit: the win box follows
      const c = squareCentre(origin, px, py, CELLS_W, CELLS_H);
      await until(page, `the player on [${px}, ${py}]`, x => x.at(c.x, c.y) === YELLOW);
    }
    await until(page, 'the win box', x => x.boxShown());
    const won = await statusLine(page, 'the record in the status line', t => / — record !$/.test(t));
    const time = /^Labyrinthe — 10 × 8 n° \d+ — (\d+:\d\d) — record !$/.exec(won);
    check(time, `at the win the status line reads "${won}"`);
    await savedAfter(page, saved, 'the record');
    log(`${KEPT_MAZE} won by its way out (${way.length} moves): "${won}"`);

    step = 'the reload';
    await page.reload({waitUntil: 'load', timeout: STEP_TIMEOUT});
    s = await start('the page reloaded');
    const back = await storedFile(page, 'qzlaby.CFG');
    check(JSON.stringify(back) === JSON.stringify(configuration),
          `after the reload the configuration file in IndexedDB is ${JSON.stringify(back)}, not ${JSON.stringify(configuration)}`);
    const line = await statusLine(page, 'the record after the reload', t => / — record \d+:\d\d$/.test(t));
    check(line.startsWith('Labyrinthe — 10 × 8 ') && line.endsWith(` — record ${time[1]}`),
          `after the reload the 10 x 8 maze's status line reads "${line}", not one ending " — record ${time[1]}"`);
    const menuBack = await options('after the reload', s);
    check(menuBack.sameIn(menuOn, ...OPTIONS_BOX),
          `after the reload the Options menu is ${menuBack.sameIn(menuOff, ...OPTIONS_BOX) ? 'the one with the trail off' : 'neither one'}`);
    await closeMenu(s);
    const listed = await records('after the reload', s);
    // The list's first line only: one record.
    const line1 = changes(noRecords, listed, RECORDS_BOX);
    check(line1.count > 40 && line1.y1 - line1.y0 < 16, `Records... after the reload differs from the empty list in ` +
          `${line1.count} pixels, rows ${line1.y0} to ${line1.y1}, not one line`);
    check(await firstStep(s, 'after the reload') === BLUE, 'after the reload a step leaves no trail');
    log(`reloaded (${s.asked ? '"Non" to the maze kept' : 'no maze kept'}): the trail on (its menu mark, its colour), ` +
        `the configuration file's 40 bytes as they were, "${line}", one line in Records...`);
  } finally {
    await context.close();
  }
}

// The program that prints a numbered maze's grid as the suite computes it.
const gridTool = option('--maze-grid', process.env.PRINT_MAZE_GRID || '');

// ?maze=20x18-7 plays that maze: the grid read off the canvas is the one the
// suite computes; a bad value puts the program's French line in the page's
// status line and the game starts as always.
async function mazeLinkTest(browser, figures) {
  step = 'a maze given by the address';
  if (!gridTool || !fs.existsSync(gridTool)) {
    log(`no print_maze_grid ${gridTool ? `at ${gridTool}` : 'given (--maze-grid)'}: the maze links are not tried`);
    return;
  }
  const expected = require('child_process').execFileSync(gridTool, ['20', '18', '7'], {encoding: 'utf8'})
    .split('\n').filter(line => line !== '');
  check(expected.length === 37 && expected.every(line => line.length === 41 && /^[#.]+$/.test(line)),
        `print_maze_grid 20 18 7 printed ${expected.length} lines`);
  const {context, page} = await freshPage(browser, {width: 1400, height: 1100});
  try {
    await page.goto(url + '?scale=whole&maze=20x18-7', {waitUntil: 'load', timeout: STEP_TIMEOUT});
    await waitWelcome(page, 'the welcome box of ?maze=20x18-7');
    await key(page, 'Enter');
    await until(page, 'the maze of the link', x => !x.boxShown() && x.player() !== null);
    await page.mouse.move(...(await clientMap(page))(630, 470));  // the game's pointer off the maze
    const s = await settled(page, 'the maze of the link drawn');
    const grid = readGrid(s, mazeOrigin(s, 20, 18), 20, 18);
    for (let Y = 1; Y <= 37; Y++) {
      for (let X = 1; X <= 41; X++) {
        check(grid[X][Y] === (expected[Y - 1][X - 1] === '#'),
              `square [${X}, ${Y}] of ?maze=20x18-7 is ${grid[X][Y] ? 'wall' : 'open'} on the canvas, ` +
              `"${expected[Y - 1][X - 1]}" from print_maze_grid`);
      }
    }
    const line = await statusLine(page, 'the maze\'s number', t => /20 × 18 n° 7\b/.test(t));
    log(`?maze=20x18-7 shows the grid print_maze_grid 20 18 7 prints; the status line reads "${line}"`);

    step = 'a junction run with the gamepad\'s shoulder';
    // LB held with the d-pad: Shift with the arrow, on to the next junction of the known grid.
    const wall = (X, Y) => expected[Y - 1][X - 1] === '#';
    const known = [];
    for (let X = 1; X <= 41; X++) {
      known[X] = [];
      for (let Y = 1; Y <= 37; Y++) known[X][Y] = wall(X, Y);
    }
    const [button, dx, dy] = !wall(3, 2) ? [15, 1, 0] : [13, 0, 1];  // d-pad right, or down
    const [jx, jy] = junctionFrom(known, 20, 18, 2, 2, dx, dy);
    check(Math.abs(jx - 2) + Math.abs(jy - 2) > 1, `the run from [2, 2] of 20x18-7 is one step, to [${jx}, ${jy}]`);
    const origin = mazeOrigin(s, 20, 18);
    const end = squareCentre(origin, jx, jy, 20, 18);
    await page.evaluate(pressed => {
      window.__pad = {id: 'test', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                      axes: [0, 0, 0, 0], buttons: [...Array(17)].map(() => ({pressed: false, value: 0}))};
      const e = new Event('gamepadconnected');
      Object.defineProperty(e, 'gamepad', {value: window.__pad});
      window.dispatchEvent(e);
      // LB first, for a poll; then the d-pad with it, for a poll; then both let go.
      const poll = () => new Promise(resolve => {
        const polls = window.__padPolls;
        const seen = () => window.__padPolls > polls ? resolve() : requestAnimationFrame(seen);
        requestAnimationFrame(seen);
      });
      window.__pad.buttons[4] = {pressed: true, value: 1};
      return poll().then(() => {
        window.__pad.buttons[pressed] = {pressed: true, value: 1};
        return poll();
      }).then(() => {
        window.__pad.buttons = window.__pad.buttons.map(() => ({pressed: false, value: 0}));
        return poll();
      });
    }, button);
    await until(page, `the run to [${jx}, ${jy}]`, x => x.at(end.x, end.y) === YELLOW);
    const ran = await settled(page, 'the run drawn');
    const [rx, ry] = playerSquare(ran, origin, 20, 18);
    check(rx === jx && ry === jy, `LB with the d-pad took the player to [${rx}, ${ry}], not the junction [${jx}, ${jy}]`);
    await page.evaluate(() => {
      const e = new Event('gamepaddisconnected');
      Object.defineProperty(e, 'gamepad', {value: window.__pad});
      window.__pad = null;
      window.dispatchEvent(e);
    });
    log(`LB held with the d-pad ${button === 15 ? 'right' : 'down'} ran from [2, 2] to the junction [${jx}, ${jy}]`);
    for (const bad of ['20x18', '5x5-1', '20x18-x', '%3Cb%3E']) {
      step = `a bad maze in the address: ${bad}`;
      await page.goto(url + '?scale=whole&maze=' + bad, {waitUntil: 'load', timeout: STEP_TIMEOUT});
      await waitWelcome(page, `the welcome box after ?maze=${bad}`);
      const said = await page.evaluate(() => ({text: document.getElementById('status').textContent,
                                               elements: document.getElementById('status').children.length}));
      // The program's own French line alone: nothing of the run time's console talk.
      check(/^qzlaby : labyrinthe « .* »/.test(said.text) && said.elements === 0 &&
            !/[<>]/.test(said.text.replace(decodeURIComponent(bad), '')),
            `after ?maze=${bad} the status line reads "${said.text}"`);
      log(`?maze=${bad}: "${said.text}", then the welcome box`);
    }
  } finally {
    await context.close();
  }
}

// Pinch and junction run on a phone held upright: two fingers spread over the
// picture's middle zoom it 3x there (a screenshot of the page shows the canvas
// so zoomed), two fingers moved together pan it, the game's pointer and a swipe
// under a finger stay right while zoomed, and a double tap gives the whole
// picture back. A swipe of two squares that comes to rest runs to the next
// junction. Then the loupe turned on by taps, and a 100 x 90 maze's first
// steps swiped under it.
async function zoomTest(browser, figures) {
  step = 'the picture pinched on the phone';
  const {context, page} = await freshPage(browser, {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  try {
    await page.goto(url, {waitUntil: 'load', timeout: STEP_TIMEOUT});
    await waitWelcome(page, 'the welcome box on the phone');
    let client = await clientMap(page);
    const tap = (x, y) => page.touchscreen.tap(...client(x, y));
    await tap(250, 280);
    let s = await until(page, 'the first maze', x => !x.boxShown() && x.player() !== null);
    s = await settled(page, 'the first maze drawn');
    await tap(155, 31);
    await until(page, 'the "Niveaux" menu', x => x.count(BLACK, 120, 45, 280, 200) > s.count(BLACK, 120, 45, 280, 200) + 50);
    await tap(200, 58);
    await until(page, 'the 10 x 8 maze', x => {
      const p = x.player();
      return p && !x.boxShown() && x.at(p.x + 20, p.y + 20) === YELLOW;
    });
    s = await settled(page, 'the 10 x 8 maze drawn');
    const origin = mazeOrigin(s, CELLS_W, CELLS_H);
    const grid = readGrid(s, origin, CELLS_W, CELLS_H);
    const whole = await page.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect();
      const t = document.getElementById('stage').getBoundingClientRect();
      return {canvas: {left: c.left, top: c.top, width: c.width, height: c.height},
              stage: {left: t.left, top: t.top, width: t.width, height: t.height}};
    });
    const touch = await page.createCDPSession();
    const fingers = (type, points) => touch.send('Input.dispatchTouchEvent',
      {type, touchPoints: points.map(([x, y], i) => ({x, y, id: i + 1}))});
    // Two fingers from a to b, in steps.
    const gesture = async (from, to) => {
      await fingers('touchStart', [from[0]]);
      await fingers('touchStart', from);
      for (let k = 1; k <= 8; k++) {
        await fingers('touchMove', from.map(([x, y], i) => [x + (to[i][0] - x) * k / 8, y + (to[i][1] - y) * k / 8]));
      }
      await fingers('touchEnd', [to[1]]);
      await fingers('touchEnd', []);
    };
    const mx = whole.stage.left + whole.stage.width / 2, my = whole.stage.top + whole.stage.height / 2;
    const screenAt = (rect, x, y) => [(x - rect.left) * 640 / rect.width, (y - rect.top) * 480 / rect.height];
    const under = screenAt(whole.canvas, mx, my);
    const keysBefore = await page.evaluate(() => [...document.querySelectorAll('#keys button')].map(b => {
      const r = b.getBoundingClientRect();
      return `${r.left},${r.top},${r.width},${r.height}`;
    }).join(' '));
    await gesture([[mx - 30, my], [mx + 30, my]], [[mx - 90, my], [mx + 90, my]]);
    const zoomed = await page.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect();
      return {zoom: document.body.dataset.zoom, left: c.left, top: c.top, width: c.width, height: c.height};
    });
    check(zoomed.zoom === '3' && Math.abs(zoomed.width - 3 * whole.canvas.width) < 1,
          `two fingers spread from 60 to 180 px zoomed ${zoomed.zoom}x (the picture ${zoomed.width} CSS px wide)`);
    const still = screenAt(zoomed, mx, my);
    check(Math.abs(still[0] - under[0]) < 1 && Math.abs(still[1] - under[1]) < 1,
          `under the fingers' middle the screen pixel went from (${under.map(Math.round)}) to (${still.map(Math.round)})`);
    // What the page shows: the canvas's pixels at 3x, read from a screenshot of the stage.
    const shown = async (what, rect) => {
      const canvas = await screen(page);
      await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
      const shot = await page.screenshot({encoding: 'base64', clip: {x: whole.stage.left, y: whole.stage.top, width: whole.stage.width, height: whole.stage.height}});
      const picture = await page.evaluate(decodePng, shot);
      const k = picture.width / whole.stage.width;
      let wrong = 0, seen = 0;
      for (let sy = 2; sy < 480; sy += 7) {
        for (let sx = 2; sx < 640; sx += 7) {
          const cx = rect.left + (sx + 0.5) * rect.width / 640 - whole.stage.left;
          const cy = rect.top + (sy + 0.5) * rect.height / 480 - whole.stage.top;
          if (cx < 1 || cy < 1 || cx > whole.stage.width - 1 || cy > whole.stage.height - 1) continue;
          // Only where the screen pixel's neighbours agree: no edge under the sample.
          const v = canvas.at(sx, sy);
          if (canvas.at(sx - 1, sy) !== v || canvas.at(sx + 1, sy) !== v || canvas.at(sx, sy - 1) !== v || canvas.at(sx, sy + 1) !== v) continue;
          seen++;
          if (picture.pixels[Math.floor(cy * k) * picture.width + Math.floor(cx * k)] !== PALETTE[v]) wrong++;
        }
      }
      check(seen > 200 && wrong <= seen / 100, `${what}: ${wrong} of ${seen} samples of the page differ from the canvas`);
      return seen;
    };
    const seen = await shown('the zoomed picture', zoomed);
    log(`two fingers spread zoomed the picture 3x around their middle; the page shows it so (${seen} samples)`);

    step = 'the zoom kept';
    // The touch keys stay where they were; the phone turned and back keeps the zoom.
    const keyPlaces = () => page.evaluate(() => [...document.querySelectorAll('#keys button')].map(b => {
      const r = b.getBoundingClientRect();
      return `${r.left},${r.top},${r.width},${r.height}`;
    }).join(' '));
    check(await keyPlaces() === keysBefore, 'the touch keys moved with the zoom');
    for (const [w, h] of [[844, 390], [390, 844]]) {
      await page.setViewport({width: w, height: h, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
      // On its side the picture fills the height, upright the width.
      await page.waitForFunction((width, height) => {
        const canvas = document.getElementById('screen'), stage = document.getElementById('stage');
        return stage.clientWidth === width && (width > height ? canvas.height === stage.clientHeight * 3 : canvas.width === width * 3);
      }, {timeout: STEP_TIMEOUT}, w, h).catch(() => { throw new Error(`the page did not take the ${w} x ${h} layout`); });
      const kept = await page.evaluate(() => document.body.dataset.zoom);
      check(kept === '3', `turned to ${w} x ${h} the picture is zoomed ${kept}x`);
    }
    await settled(page, 'the phone turned back');
    check(await keyPlaces() === keysBefore, 'the touch keys moved after the turns');
    log('the zoom stayed over the phone turned and back; the touch keys stayed where they were');

    step = 'the zoomed picture panned';
    // Both fingers right and down, far, four times: the picture's top left corner comes to the stage's.
    for (let i = 0; i < 4; i++) {
      await gesture([[mx - 160, my - 100], [mx - 40, my - 100]], [[mx + 40, my + 100], [mx + 160, my + 100]]);
    }
    const panned = await page.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect();
      return {zoom: document.body.dataset.zoom, left: c.left, top: c.top, width: c.width, height: c.height};
    });
    check(panned.zoom === '3' && Math.abs(panned.left - whole.stage.left) < 1 && Math.abs(panned.top - whole.stage.top) < 1,
          `panned to its corner the picture is at ${panned.zoom}x at (${panned.left}, ${panned.top})`);
    await shown('the panned picture', panned);

    step = 'the pointer and a swipe while zoomed';
    client = await clientMap(page);
    // A finger down on the maze puts the game's pointer under it.
    const target = [60, 120];
    s = await settled(page, 'the panned maze');
    await fingers('touchStart', [client(...target)]);
    const moved = await until(page, 'the game pointer under the finger', x => !x.sameIn(s, target[0] - 12, target[1] - 12, target[0] + 20, target[1] + 24));
    await fingers('touchCancel', []);
    let minX = 999, minY = 999;
    for (let y = target[1] - 12; y <= target[1] + 24; y++) for (let x = target[0] - 12; x <= target[0] + 20; x++) {
      if (moved.at(x, y) !== s.at(x, y)) { minX = Math.min(minX, x); minY = Math.min(minY, y); }
    }
    check(Math.abs(minX - target[0]) <= 1 && Math.abs(minY - target[1]) <= 1,
          `zoomed, a finger on screen pixel (${target}) shows the game pointer from (${minX}, ${minY})`);
    s = await settled(page, 'the pointer moved');
    const first = pathToExit(grid, CELLS_W, CELLS_H)[0];
    const [fx, fy] = OFFSETS[first];
    const square = squareCss(client, CELLS_W, CELLS_H);
    const [sx, sy] = client(...Object.values(squareCentre(origin, 2, 2, CELLS_W, CELLS_H)));
    await page.touchscreen.touchStart(sx, sy);
    await page.touchscreen.touchMove(sx + fx * square.x * 0.75, sy + fy * square.y * 0.75);
    await page.touchscreen.touchMove(sx + fx * square.x * 1.5, sy + fy * square.y * 1.5);
    await page.touchscreen.touchEnd();
    const one = squareCentre(origin, 2 + fx, 2 + fy, CELLS_W, CELLS_H);
    s = await until(page, 'the player one square on after a zoomed swipe', x => x.at(one.x, one.y) === YELLOW);
    s = await settled(page, 'the zoomed swipe');
    let [px, py] = playerSquare(s, origin, CELLS_W, CELLS_H);
    check(px === 2 + fx && py === 2 + fy, `a swipe of one zoomed square (${square.x.toFixed(1)} CSS px) left the player on [${px}, ${py}]`);
    log(`zoomed, a finger shows the game's pointer under it and a swipe of one square (${square.x.toFixed(1)} CSS px) walks one`);

    step = 'a double tap';
    const [tx, ty] = client(300, 300);
    await page.touchscreen.tap(tx, ty);
    await page.touchscreen.tap(tx, ty);
    await page.waitForFunction(() => document.body.dataset.zoom === '1', {timeout: STEP_TIMEOUT})
      .catch(() => { throw new Error('a double tap left the picture zoomed'); });
    const back = await page.evaluate(() => {
      const c = document.getElementById('screen');
      const r = c.getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height, transform: c.style.transform};
    });
    check(back.transform === '' && Math.abs(back.width - whole.canvas.width) < 0.01 && Math.abs(back.left - whole.canvas.left) < 0.01 &&
          Math.abs(back.top - whole.canvas.top) < 0.01, `after the double tap the picture is ${back.width} CSS px at (${back.left}, ${back.top})`);
    await shown('the whole picture again', back);
    log('a double tap gave the whole picture back');

    step = 'a swipe held runs to the junction';
    client = await clientMap(page);
    s = await settled(page, 'the whole maze');
    [px, py] = playerSquare(s, origin, CELLS_W, CELLS_H);
    // Along the way out, a square with three open ones straight on, where a swipe
    // of two squares leaves a passage to run: the longest run, best one that
    // ends where the passage branches and still goes on (a held walk would not stop).
    const way = pathToExit(grid, CELLS_W, CELLS_H, [px, py]);
    const open = (x, y) => x >= 1 && y >= 1 && x <= 2 * CELLS_W + 1 && y <= 2 * CELLS_H + 1 && !grid[x][y];
    let best = null;
    for (let i = 0, x = px, y = py; i < way.length; i++) {
      const [dx, dy] = OFFSETS[way[i]];
      if (open(x + dx, y + dy) && open(x + 2 * dx, y + 2 * dy) && open(x + 3 * dx, y + 3 * dy) &&
          !(x + 2 * dx === 2 * CELLS_W + 1 && y + 2 * dy === 2 * CELLS_H)) {
        const [jx, jy] = junctionFrom(grid, CELLS_W, CELLS_H, x + 2 * dx, y + 2 * dy, dx, dy);
        const score = Math.abs(jx - x) + Math.abs(jy - y) + (open(jx + dx, jy + dy) ? 100 : 0);
        if (!best || score > best.score) best = {score, i, x, y, dx, dy, jx, jy};
      }
      x += dx;
      y += dy;
    }
    check(best, 'the way out has no straight passage of three squares');
    const {x: ax, y: ay, dx, dy, jx, jy} = best;
    for (const move of way.slice(0, best.i)) await key(page, move);
    const at = squareCentre(origin, ax, ay, CELLS_W, CELLS_H);
    await until(page, `the player walked to [${ax}, ${ay}]`, x => x.at(at.x, at.y) === YELLOW);
    const [hx, hy] = client(260, 250);
    const sq = squareCss(client, CELLS_W, CELLS_H);
    const two = squareCentre(origin, ax + 2 * dx, ay + 2 * dy, CELLS_W, CELLS_H);
    const end = squareCentre(origin, jx, jy, CELLS_W, CELLS_H);
    await page.touchscreen.touchStart(hx, hy);
    await page.touchscreen.touchMove(hx + dx * sq.x * 0.5, hy + dy * sq.y * 0.5);
    await page.touchscreen.touchMove(hx + dx * sq.x * 2.5, hy + dy * sq.y * 2.5);
    await until(page, 'two squares swiped', x => x.at(two.x, two.y) === YELLOW || x.at(end.x, end.y) === YELLOW);
    await until(page, `the run to the junction [${jx}, ${jy}] while the swipe rests`, x => x.at(end.x, end.y) === YELLOW);
    // The run over, the program rests with the finger still down.
    s = await settled(page, 'the run ended, the finger down');
    await page.touchscreen.touchEnd();
    const [rx, ry] = playerSquare(s, origin, CELLS_W, CELLS_H);
    check(rx === jx && ry === jy, `the run from [${ax + 2 * dx}, ${ay + 2 * dy}] ended on [${rx}, ${ry}], not at the junction [${jx}, ${jy}]`);
    log(`a swipe of two squares held ran on from [${ax + 2 * dx}, ${ay + 2 * dy}] to the junction [${jx}, ${jy}]` +
        (open(jx + dx, jy + dy) ? ', where the passage goes on' : ''));
    await loupePhoneTest(page, client, figures);
  } finally {
    await context.close();
  }
}

// The loupe turned on by taps on the phone, a 100 x 90 maze typed in the
// custom size dialog, and its first steps swiped: the squares are those of a
// 20 x 18 maze (1.6 CSS px each without the loupe).
async function loupePhoneTest(page, client, figures) {
  step = 'the loupe on the phone';
  const tap = (x, y) => page.touchscreen.tap(...client(x, y));
  let s = await settled(page, 'before the Options menu');
  await tap(...OPTIONS_TITLE);
  await until(page, 'the Options menu tapped', x => x.count(BLACK, ...OPTIONS_BOX) > s.count(BLACK, ...OPTIONS_BOX) + 50);
  await settled(page, 'the Options menu drawn');
  await tap(...LOUPE_ENTRY);
  await until(page, 'the menu closed', x => x.sameIn(s, 0, 41, 250, 150) && !x.sameIn(s, ...VIEW));
  s = await settled(page, 'the loupe on');
  await tap(155, 31);
  await until(page, 'the "Niveaux" menu', x => x.count(BLACK, 120, 45, 280, 200) > s.count(BLACK, 120, 45, 280, 200) + 50);
  await tap(200, 171);
  await until(page, 'the custom size dialog', x => x.boxShown());
  const typed = async (x, y, digits) => {
    const before = await settled(page, 'the dialog before the tap');
    await tap(x, y);
    await page.waitForFunction(() => document.activeElement === document.getElementById('typing'), {timeout: STEP_TIMEOUT})
      .catch(() => { throw new Error(`a tap on the input line at (${x}, ${y}) brought up no keyboard`); });
    await settled(page, 'the line tapped');
    for (let i = 0; i < 3; i++) await page.keyboard.press('Backspace');
    await page.keyboard.type(digits);
    await until(page, `"${digits}" typed`, v => !v.sameIn(before, 240, y - 12, 300, y + 12));
    await settled(page, `"${digits}" shown`);
  };
  await typed(278, 203, '100');
  await typed(278, 243, '90');
  await tap(319, 281);
  // The player's square at the scale of a 20 x 18 maze, in the view's corner.
  s = await until(page, 'the 100 x 90 maze under the loupe', x => {
    const p = x.player();
    return p && !x.boxShown() && x.at(p.x + 9, p.y + 8) === YELLOW && x.at(p.x + 14, p.y + 3) !== YELLOW;
  }, 4 * STEP_TIMEOUT);
  s = await settled(page, 'the 100 x 90 maze drawn');
  const origin = mazeOrigin(s, 20, 18);
  const grid = readGrid(s, origin, 20, 18);
  const square = squareCss(client, 20, 18);
  figures.loupeSquareCss = `${square.x.toFixed(1)}x${square.y.toFixed(1)}`;
  const moves = farthestWay(grid, 41, 37, [2, 2]).slice(0, 6);
  check(moves.length === 6, `under the loupe the 100 x 90 maze shows only ${moves.length} steps from the start`);
  const [sx, sy] = client(260, 250);
  let [px, py] = [2, 2];
  for (const move of moves) {
    const [dx, dy] = OFFSETS[move];
    px += dx;
    py += dy;
    await page.touchscreen.touchStart(sx, sy);
    await page.touchscreen.touchMove(sx + dx * square.x * 0.75, sy + dy * square.y * 0.75);
    await page.touchscreen.touchMove(sx + dx * square.x * 1.5, sy + dy * square.y * 1.5);
    await page.touchscreen.touchEnd();
    const c = squareCentre(origin, px, py, 20, 18);
    await until(page, `the player swiped to [${px}, ${py}] of the 100 x 90 maze`, x => x.at(c.x, c.y) === YELLOW);
  }
  s = await settled(page, 'the first steps');
  const [qx, qy] = playerSquare(s, origin, 20, 18);
  check(qx === px && qy === py, `after ${moves.length} swipes the player stands on [${qx}, ${qy}], not [${px}, ${py}]`);
  const line = await page.evaluate(() => document.getElementById('info').textContent);
  check(/^Labyrinthe — 100 × 90 /.test(line), `the status line reads "${line}"`);
  log(`the 100 x 90 maze under the loupe: squares of ${figures.loupeSquareCss} CSS px, ${moves.length} steps swiped`);
}

async function main() {
  step = 'starting Chromium';
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--autoplay-policy=no-user-gesture-required',
           '--window-size=1400,1100'],
  });
  const figures = {};
  let page;
  try {
    const parts = {phone: () => phoneTest(browser, figures, phoneShot), scaled: () => scaledTextTest(browser, figures),
                   missing: () => missingTest(browser), network: () => heldNetworkTest(browser),
                   pixels: () => devicePixelTest(browser, figures), keys: () => touchKeysTest(browser, figures),
                   extras: () => extrasTest(browser, figures), zoom: () => zoomTest(browser, figures),
                   links: () => mazeLinkTest(browser, figures), kept: () => keptTest(browser)};
    if (parts[only]) {
      await parts[only]();
      check(problems.length === 0, problems.join('\n'));
      log('passed');
      return;
    }
    page = await browser.newPage();
    await page.setViewport({width: 1400, height: 1100});
    await installHooks(page);

    step = 'loading the page';
    const responses = new Map();
    page.on('response', r => { if (r.url().startsWith(url)) responses.set(new URL(r.url()).pathname, r.headers()); });
    const response = await page.goto(url + '?scale=whole', {waitUntil: 'load', timeout: STEP_TIMEOUT});
    check(response && response.ok(), `the page answered ${response && response.status()}`);

    step = 'the welcome box';
    const welcomeAt = await page.waitForFunction(() => {
      const canvas = document.getElementById('screen');
      if (!canvas || document.body.dataset.state !== 'running') return false;
      const k = canvas.width / 640;
      const d = canvas.getContext('2d').getImageData(Math.floor(300 * k), Math.floor(180.5 * k), Math.ceil(41 * k), 1).data;
      for (let i = 0; i < d.length; i += 4) if (d[i] !== 0 || d[i + 1] !== 0 || d[i + 2] !== 0xAA) return false;
      return performance.now();
    }, {polling: 'raf', timeout: STEP_TIMEOUT});
    figures.welcomeMs = Math.round(await welcomeAt.jsonValue());
    // The box's title bar comes first; the rest follows within a frame or two.
    let s = await settled(page, 'the welcome box drawn');
    const expected = [
      [100, 12, BLUE, 'the title bar'], [320, 170, BLACK, "the box's outline"],
      [200, 180, BLUE, "the box's title bar"], [320, 260, FLOOR, "the box's face"],
      [240, 265, BLACK, 'the OK button, default, outlined'], [240, 280, FLOOR, "the OK button's face"],
      [350, 266, BLACK, 'the Aide button'], [400, 280, FLOOR, "the Aide button's face"],
    ];
    for (const [x, y, color, what] of expected) {
      check(s.at(x, y) === color, `${what}: pixel (${x}, ${y}) has colour ${s.at(x, y)}, expected ${color}`);
    }
    const scale = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width / 640);
    check(scale === 2, `the canvas is scaled ${scale}, expected 2 in a 1400 x 1100 window`);
    log(`welcome box after ${figures.welcomeMs} ms`);

    step = 'gamepads left alone before a first use';
    // Asking for gamepads, or listening for them, sets Chromium polling: an
    // untouched page does neither (a pad event finds no listener).
    const untouched = await page.evaluate(() => {
      const e = new Event('gamepadconnected');
      Object.defineProperty(e, 'gamepad', {value: null});
      window.dispatchEvent(e);
      return new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(() => resolve(window.__padPolls))));
    });
    check(untouched === 0, `the untouched page asked for gamepads ${untouched} times`);

    step = 'the compressed transfer';
    const transfer = await page.evaluate(() => {
      const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
      const mine = entries.filter(e => e.name.startsWith(location.origin) && !e.name.endsWith('sw.js'));
      return {bytes: mine.reduce((n, e) => n + e.transferSize, 0), decoded: mine.reduce((n, e) => n + e.decodedBodySize, 0),
              files: mine.map(e => `${new URL(e.name).pathname} ${e.transferSize}`),
              received: Number(document.body.dataset.received), bar: document.getElementById('loading').hidden};
    });
    figures.transferBytes = transfer.bytes;
    figures.uncompressedBytes = transfer.decoded;
    // A ceiling against a sudden growth, not a goal: 188 698 bytes with Brotli.
    check(transfer.bytes > 0 && transfer.bytes < 200 * 1024, `the page took ${transfer.bytes} bytes to load (${transfer.files.join(', ')})`);
    for (const [file, type] of [['/qzlaby.wasm', 'application/wasm'], ['/qzlaby.js', 'text/javascript'],
                                ['/qzlaby.data', 'application/octet-stream'], ['/', 'text/html']]) {
      const headers = responses.get(file);
      check(headers, `no response for ${file}`);
      // Brotli, which Chromium takes (serve_test.py checks gzip for a browser that does not).
      check(headers['content-encoding'] === 'br', `${file} came with Content-Encoding ${headers['content-encoding']}, expected br`);
      check((headers['content-type'] || '').startsWith(type), `${file} came as ${headers['content-type']}`);
    }
    const sizes = await page.evaluate(async () => {
      const names = ['qzlaby.js', 'qzlaby.wasm', 'qzlaby.data'];
      let n = 0;
      for (const name of names) n += (await (await fetch(name)).arrayBuffer()).byteLength;
      return n;
    });
    check(transfer.received === sizes && transfer.bar, `the loading bar counted ${transfer.received} of ${sizes} bytes`);
    log(`the page came in ${transfer.bytes} bytes compressed (${transfer.decoded} bytes unpacked); the loading bar counted ${transfer.received}`);

    step = 'the manifest and the service worker';
    const cdp = await page.createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    check(manifest.errors.length === 0, `the manifest has errors: ${JSON.stringify(manifest.errors)}`);
    const parsed = JSON.parse(manifest.data);
    check(parsed.lang === 'fr' && parsed.name === 'Labyrinthe' && ['fullscreen', 'standalone'].includes(parsed.display) &&
          parsed.orientation === 'landscape', `the manifest reads ${manifest.data}`);
    for (const side of [192, 512]) {
      const icon = parsed.icons.find(i => i.sizes === `${side}x${side}`);
      check(icon, `the manifest has no ${side} px icon`);
      const real = await page.evaluate(src => new Promise(resolve => {
        const image = new Image();
        image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
        image.onerror = () => resolve('none');
        image.src = src;
      }), icon.src);
      check(real === `${side}x${side}`, `the ${side} px icon ${icon.src} is ${real}`);
    }
    const worker = await page.evaluate(async () => {
      const registration = await Promise.race([navigator.serviceWorker.ready, new Promise(r => setTimeout(r, 10000))]);
      if (!registration) return null;
      const names = await caches.keys();
      const kept = names.length ? (await (await caches.open(names[0])).keys()).map(r => new URL(r.url).pathname) : [];
      return {script: registration.active && registration.active.scriptURL, kept};
    });
    check(worker && /sw\.js$/.test(worker.script), `no active service worker (${JSON.stringify(worker)})`);
    for (const file of ['/', '/index.html', '/qzlaby.js', '/qzlaby.wasm', '/qzlaby.data', '/manifest.webmanifest']) {
      check(worker.kept.includes(file), `the service worker keeps no ${file} (${worker.kept.join(', ')})`);
    }
    log(`the manifest is valid; the service worker keeps ${worker.kept.length} files`);

    step = 'full screen';
    await key(page, 'Enter', 'Alt');
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement,
                               {timeout: STEP_TIMEOUT}).catch(() => { throw new Error('Alt+Enter gave no full screen'); });
    await key(page, 'Enter', 'Alt');
    await page.waitForFunction(() => !document.fullscreenElement, {timeout: STEP_TIMEOUT})
      .catch(() => { throw new Error('the second Alt+Enter kept the full screen'); });
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null, {timeout: STEP_TIMEOUT})
      .catch(() => { throw new Error('the page\'s control gave no full screen'); });
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => !document.fullscreenElement &&
                                     document.getElementById('screen').getBoundingClientRect().width === 1280,
                               {timeout: STEP_TIMEOUT});
    await page.evaluate(() => document.getElementById('screen').focus());
    check((await screen(page)).boxShown(), 'the welcome box went away with the full screen');

    step = 'the first maze';
    await key(page, 'Enter');
    await until(page, 'the first maze', x => !x.boxShown() && x.player() !== null);

    step = 'a menu opens and closes';
    const before = await settled(page, 'the first maze drawn');
    await key(page, 'KeyL', 'Alt');
    await until(page, 'the "Labyrinthe" menu', x => x.count(BLACK, 10, 30, 200, 140) > before.count(BLACK, 10, 30, 200, 140) + 50);
    // Esc closes the box; the bar may keep its selection until a second Esc.
    await key(page, 'Escape');
    try {
      await until(page, 'the menu closed', x => x.same(before), 2000);
    } catch (e) {
      await key(page, 'Escape');
      await until(page, 'the menu bar left', x => x.same(before));
    }

    step = 'the 10 x 8 maze';
    await key(page, 'KeyV', 'Alt');
    await until(page, 'the "Niveaux" menu', x => !x.same(before));
    await key(page, 'KeyI');
    // The view's width over 21 squares: a square is about 25 pixels, a 20 x 18 one 12.
    s = await until(page, 'the 10 x 8 maze', x => {
      const p = x.player();
      return p && !x.boxShown() && x.at(p.x + 20, p.y + 20) === YELLOW;
    });

    step = 'the generation tones';
    const tones = await page.evaluate(() => window.__tones.slice());
    check(tones.length > 0 && tones.every(f => f >= 60 && f < 660),
          `the maze generation played ${tones.length} tones through Web Audio (${tones.slice(0, 5).join(', ')})`);
    log(`${tones.length} generation tones through Web Audio`);

    step = 'the idle main screen';
    // Over ten ticks of the status line (the level's size and the time played,
    // once a second): the renderer's CPU, and each tick one second on.
    await page.evaluate(() => { window.__presents.length = 0; });
    const pid = browser.process().pid;
    const ticksFrom = await page.evaluate(() => window.__statuses.length);
    const cpu0 = rendererCpuSeconds(pid);
    const wall0 = Date.now();
    await page.waitForFunction((from, ticks) => window.__statuses.length >= from + ticks + 1,
                               {polling: 100, timeout: 3 * IDLE_TICKS * 1000}, ticksFrom, IDLE_TICKS)
      .catch(() => { throw new Error(`the status line did not tick ${IDLE_TICKS} times in ${3 * IDLE_TICKS} s`); });
    const cpu1 = rendererCpuSeconds(pid);
    const wall = (Date.now() - wall0) / 1000;
    figures.idleCpuPercent = Math.round((cpu1.seconds - cpu0.seconds) / wall * 1000) / 10;
    figures.idlePresents = await page.evaluate(() => window.__presents.length);
    log(`idle CPU of ${cpu1.renderers} renderer process(es) over ${wall.toFixed(1)} s: ${figures.idleCpuPercent} %` +
        ` of a core, ${figures.idlePresents} canvas updates`);

    step = 'the status line while the maze is played';
    const during = await page.evaluate(from => window.__statuses.slice(from).map(x => x.text), ticksFrom);
    const last = during[during.length - 1] || '';
    check(/^Labyrinthe — 10 × 8 n° \d+ — \d+:\d\d$/.test(last), `the status line reads "${last}"`);
    const seconds = text => text.split(' — ')[2].split(':').reduce((m, x) => 60 * m + Number(x), 0);
    for (let i = 1; i < during.length; i++) {
      check(/^Labyrinthe — 10 × 8 n° \d+ — \d+:\d\d$/.test(during[i]) && seconds(during[i]) === seconds(during[i - 1]) + 1,
            `the status line went from "${during[i - 1]}" to "${during[i]}"`);
    }
    check(seconds(last) >= IDLE_TICKS, `after ${IDLE_TICKS} ticks on the maze the status line reads "${last}"`);
    figures.statusLine = last;
    log(`the status line reads "${last}", one second on at each of its ${during.length - 1} changes`);

    step = 'walking the maze';
    const origin = mazeOrigin(s, CELLS_W, CELLS_H);
    const grid = readGrid(s, origin, CELLS_W, CELLS_H);
    const keys = pathToExit(grid, CELLS_W, CELLS_H);
    log(`maze view at (${origin.x}, ${origin.y}); ${keys.length} moves to the exit`);
    const latencies = [];
    let at = {x: 2, y: 2};
    for (let i = 0; i < keys.length; i++) {
      const k = keys[i];
      at = {x: at.x + (k === 'ArrowRight') - (k === 'ArrowLeft'), y: at.y + (k === 'ArrowDown') - (k === 'ArrowUp')};
      await key(page, k);
      if (i === keys.length - 1) break;  // the exit opening: the win box follows
      const c = squareCentre(origin, at.x, at.y, CELLS_W, CELLS_H);
      await until(page, `the player on [${at.x}, ${at.y}]`, x => x.at(c.x, c.y) === YELLOW);
      latencies.push(await page.evaluate(() => {
        const press = window.__keys[window.__keys.length - 1].at;
        const drawn = window.__presents.find(t => t >= press);
        const shown = window.__shown.find(t => t >= press);
        return drawn === undefined || shown === undefined ? null : {drawn: drawn - press, shown: shown - press};
      }));
    }
    const measured = latencies.filter(v => v !== null);
    check(measured.length > 0, 'no key press led to a canvas update');
    const median = values => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
    const tenth = v => Math.round(v * 10) / 10;
    figures.keyToCanvasMedianMs = tenth(median(measured.map(v => v.drawn)));
    figures.keyToCanvasMaxMs = tenth(Math.max(...measured.map(v => v.drawn)));
    figures.keyToFrameMedianMs = tenth(median(measured.map(v => v.shown)));
    log(`key press to canvas update: median ${figures.keyToCanvasMedianMs} ms, ` +
        `max ${figures.keyToCanvasMaxMs} ms; to the next frame: median ${figures.keyToFrameMedianMs} ms; ` +
        `${measured.length} moves`);

    step = 'the win box';
    await until(page, 'the win box', x => x.boxShown());
    // The clock stands at the win: the program rests with no tick due within a
    // second, and the status line keeps its text while the box is open.
    const won = await page.evaluate(() => ({at: performance.now(), text: document.getElementById('info').textContent}));
    await page.waitForFunction(at => window.Module.restingSince > at && window.Module.restMs >= 2000,
                               {polling: 'raf', timeout: STEP_TIMEOUT}, won.at)
      .catch(() => { throw new Error('at the win the program still wakes for the clock'); });
    const rest = await page.evaluate(() => window.Module.restMs);
    const afterWin = await page.evaluate(at => window.__statuses.filter(x => x.at > at).map(x => x.text), won.at);
    check(/^Labyrinthe — 10 × 8 n° \d+ — /.test(won.text) && afterWin.every(t => t === won.text),
          `after the win the status line went from "${won.text}" to ${JSON.stringify(afterWin)}`);
    log(`at the win the status line stands at "${won.text}"; the program rests for up to ${rest} ms`);
    if (process.env.WEB_TEST_DEBUG) await page.screenshot({path: '/tmp/win.png'});
    await key(page, 'KeyN', 'Alt');
    const startSquare = squareCentre(origin, 2, 2, CELLS_W, CELLS_H);
    s = await until(page, 'the player back at the start', x => !x.boxShown() && x.at(startSquare.x, startSquare.y) === YELLOW);
    const exitSquare = squareCentre(origin, 2 * CELLS_W + 1, 2 * CELLS_H, CELLS_W, CELLS_H);
    check(s.at(exitSquare.x, exitSquare.y) === FLOOR, 'the player is still drawn in the exit');

    const rect = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
    const client = (x, y) => [rect.left + (x + 0.5) * rect.width / 640, rect.top + (y + 0.5) * rect.height / 480];

    step = 'a panel arrow held with the mouse';
    // The way out starts with two squares in one direction (a passage, then a cell):
    // holding that arrow button repeats the move.
    const arrows = {ArrowUp: [580, 317], ArrowLeft: [560, 359], ArrowRight: [602, 359], ArrowDown: [580, 401]};
    const [dx, dy] = [(keys[0] === 'ArrowRight') - (keys[0] === 'ArrowLeft'), (keys[0] === 'ArrowDown') - (keys[0] === 'ArrowUp')];
    const second = squareCentre(origin, 2 + 2 * dx, 2 + 2 * dy, CELLS_W, CELLS_H);
    await page.mouse.move(...client(...arrows[keys[0]]));
    await page.mouse.down();
    await until(page, 'the player two squares on', x => x.at(second.x, second.y) === YELLOW);
    await page.mouse.up();

    step = 'walking with a gamepad';
    // The stub answers navigator.getGamepads; nothing polls before a gamepad connects.
    const pollsBefore = await page.evaluate(() => window.__padPolls);
    await until(page, 'a few frames', () => true);
    await until(page, 'a few more frames', () => true);
    check(await page.evaluate(() => window.__padPolls) === pollsBefore, 'the page polls gamepads with none connected');
    await page.evaluate(() => {
      window.__pad = {id: 'test', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                      axes: [0, 0, 0, 0], buttons: [...Array(17)].map(() => ({pressed: false, value: 0}))};
      const e = new Event('gamepadconnected');
      Object.defineProperty(e, 'gamepad', {value: window.__pad});
      window.dispatchEvent(e);
    });
    const padButtons = {ArrowUp: 12, ArrowDown: 13, ArrowLeft: 14, ArrowRight: 15};
    // The way on from where the panel arrow left the player (a loaded machine
    // may repeat once more before the release), read afresh.
    const released = await settled(page, 'the panel arrow released');
    const [fromX, fromY] = playerSquare(released, origin, CELLS_W, CELLS_H);
    log(`holding the ${keys[0]} button moved the player on, to [${fromX}, ${fromY}]`);
    let walked = {x: fromX, y: fromY};
    const padKeys = pathToExit(readGrid(released, origin, CELLS_W, CELLS_H), CELLS_W, CELLS_H,
                               [walked.x, walked.y]).slice(0, 3);
    check(padKeys.length === 3, 'no three steps on from the panel arrow');
    for (let i = 2; i < 5; i++) {
      const k = padKeys[i - 2];
      walked = {x: walked.x + (k === 'ArrowRight') - (k === 'ArrowLeft'), y: walked.y + (k === 'ArrowDown') - (k === 'ArrowUp')};
      const c = squareCentre(origin, walked.x, walked.y, CELLS_W, CELLS_H);
      // The d-pad for two steps, the left stick for the third: held for one poll
      // of the page, so released before a repeat is due.
      await page.evaluate((button, stick) => {
        if (stick) window.__pad.axes = [button === 15 ? 1 : button === 14 ? -1 : 0, button === 13 ? 1 : button === 12 ? -1 : 0, 0, 0];
        else window.__pad.buttons[button] = {pressed: true, value: 1};
        const polls = window.__padPolls;
        return new Promise(resolve => {
          const seen = () => {
            if (window.__padPolls > polls) {
              window.__pad.axes = [0, 0, 0, 0];
              window.__pad.buttons = window.__pad.buttons.map(() => ({pressed: false, value: 0}));
              resolve();
            } else {
              requestAnimationFrame(seen);
            }
          };
          requestAnimationFrame(seen);
        });
      }, padButtons[k], i === 4);
      await until(page, `the gamepad's step to [${walked.x}, ${walked.y}]`, x => x.at(c.x, c.y) === YELLOW);
      await settled(page, 'the step drawn', 150);
      const still = squareCentre(origin, walked.x, walked.y, CELLS_W, CELLS_H);
      check((await screen(page)).at(still.x, still.y) === YELLOW, 'the gamepad walked on after its release');
    }
    // Y is F1 (help), B is Esc.
    const padPress = button => page.evaluate(b => {
      window.__pad.buttons[b] = {pressed: true, value: 1};
      const polls = window.__padPolls;
      return new Promise(resolve => {
        const seen = () => {
          if (window.__padPolls > polls) {
            window.__pad.buttons[b] = {pressed: false, value: 0};
            resolve();
          } else {
            requestAnimationFrame(seen);
          }
        };
        requestAnimationFrame(seen);
      });
    }, button);
    await padPress(3);
    await until(page, 'help opened by the gamepad\'s Y', x => x.boxShown() && x.count(YELLOW, 200, 55, 440, 80) > 20);
    await settled(page, 'help drawn');
    await padPress(1);
    await until(page, 'help closed by the gamepad\'s B', x => !x.boxShown());
    await page.evaluate(() => {
      const e = new Event('gamepaddisconnected');
      Object.defineProperty(e, 'gamepad', {value: window.__pad});
      window.__pad = null;
      window.dispatchEvent(e);
    });
    log(`a gamepad walked three steps (${padKeys.join(', ')}): the d-pad twice, the stick once; Y opened help, B closed it`);
    await padMappingTest(page);

    step = 'the focus given back by a click';
    await page.evaluate(() => document.getElementById('screen').blur());
    const note = await page.evaluate(() => {
      const n = document.getElementById('focus-note');
      return n.hidden ? '' : n.textContent;
    });
    check(note === 'Cliquez sur le jeu pour jouer', `without the focus the page says "${note}"`);
    // A click on the black margin beside the picture.
    const margin = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return [r.left / 2, r.top + r.height / 2];
    });
    await page.mouse.click(...margin);
    const back = await page.evaluate(() => ({focused: document.activeElement === document.getElementById('screen'),
                                             note: document.getElementById('focus-note').hidden}));
    check(back.focused && back.note, `after a click on the margin: focused ${back.focused}, note hidden ${back.note}`);
    log('without the focus the page asked for a click; a click on the margin gave it back');

    step = 'the "Solution" panel button, clicked';
    check(s.at(600, 200) === FLOOR, 'no button face at (600, 200)');
    const pathBefore = s.count(LIGHT_BLUE, origin.x, origin.y, origin.x + VIEW_W - 1, origin.y + VIEW_H - 1);
    await page.mouse.move(...client(400, 300));
    await page.mouse.move(...client(600, 200), {steps: 4});
    await until(page, 'our pointer over the button', x => x.at(600, 200) !== FLOOR || x.at(601, 201) !== FLOOR);
    await page.mouse.down();
    await page.mouse.up();
    s = await until(page, 'the solution path', x =>
      x.count(LIGHT_BLUE, origin.x, origin.y, origin.x + VIEW_W - 1, origin.y + VIEW_H - 1) > pathBefore + 200);
    const cursor = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor);
    check(cursor === 'none', `the browser's pointer shows over the canvas (cursor: ${cursor})`);

    step = 'help';
    const main = await settled(page, 'the solution drawn');
    await key(page, 'F1');
    await until(page, 'the help window', x => x.boxShown() && x.count(YELLOW, 200, 55, 440, 80) > 20);
    const help = await settled(page, 'the help window drawn');
    // Tab chooses the next link and keeps the focus on the canvas.
    await key(page, 'Tab');
    await until(page, 'a link chosen with Tab', x => !x.same(help));
    check(await page.evaluate(() => document.activeElement === document.getElementById('screen')),
          'Tab took the focus away from the canvas');
    // A double click on a link (yellow text) follows it to another page.
    const linked = await settled(page, 'the link chosen');
    let link = null;
    for (let y = 90; y < 380 && !link; y++) for (let x = 70; x < 540 && !link; x++) {
      if (linked.at(x, y) === YELLOW) link = {x, y};
    }
    check(link, 'no link on the help page');
    await page.mouse.click(...client(link.x, link.y), {clickCount: 2, delay: 30});
    await until(page, 'the linked help page', x => x.count(BLACK, 70, 90, 540, 380) !== linked.count(BLACK, 70, 90, 540, 380));
    await page.mouse.move(...client(600, 200));  // the pointer back where the main screen had it
    await key(page, 'Escape');
    // The panel's "Aide" button, which F1 pressed, keeps the focus.
    await until(page, 'the main screen after help',
                x => x.pixels.every((v, i) => v === main.pixels[i] || i % 640 >= 500));
    log('F1 opened help, Tab chose a link, a double click followed one, Esc closed it');
    const prevented = await page.evaluate(() => window.__keys.filter(k => !k.prevented).map(k => k.code));
    check(prevented.length === 0, `keys reached the browser's own actions: ${prevented.join(', ')}`);

    step = 'the configuration saved';
    const beforeDialog = await settled(page, 'after help');
    await key(page, 'KeyL', 'Alt');
    await until(page, 'the "Labyrinthe" menu', x => !x.same(beforeDialog));
    await key(page, 'KeyC');
    await settled(page, 'the settings dialog opening');
    // The won maze's record may have been the first save: the browser was asked then.
    const kept = await page.evaluate(() => ({asked: window.__keepAsked, saved: Number(document.body.dataset.saved || 0)}));
    check(kept.asked === (kept.saved > 0 ? 1 : 0),
          `the page asked to keep its files ${kept.asked} times after ${kept.saved} saves`);
    await key(page, 'Enter');  // "Enre~gistre"
    await page.waitForFunction(n => Number(document.body.dataset.saved || 0) > n, {timeout: STEP_TIMEOUT}, kept.saved)
      .catch(() => { throw new Error('the configuration file never reached IndexedDB'); });
    // The browser may clear what a page keeps unless asked not to.
    const keepAsked = await page.evaluate(() => window.__keepAsked);
    check(keepAsked === 1, `the save asked the browser to keep the page's files ${keepAsked} times`);
    await until(page, 'the dialog closed', x => x.pixels.every((v, i) => v === beforeDialog.pixels[i] || i % 640 >= 500));
    log('the save reached IndexedDB and asked the browser to keep it');

    step = 'Ctrl+F5, the screenshot';
    // The picture comes as a download of the screen (640 x 480) as a PNG file;
    // the page stays.
    const shotFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'qzlaby-web-'));
    const downloads = await browser.target().createCDPSession();
    try {
      await downloads.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: shotFolder, eventsEnabled: true});
      const names = new Map();
      const done = new Promise((resolve, reject) => {
        downloads.on('Browser.downloadWillBegin', e => names.set(e.guid, e.suggestedFilename));
        downloads.on('Browser.downloadProgress', e => {
          if (e.state === 'completed') resolve(names.get(e.guid));
          else if (e.state === 'canceled') reject(new Error('the screenshot download was cancelled'));
        });
      });
      const shown = await settled(page, 'before the screenshot');
      await page.evaluate(() => { window.__stayed = true; });
      await key(page, 'F5', 'Control');
      const name = await Promise.race([done, new Promise(r => setTimeout(() => r(null), STEP_TIMEOUT))]);
      check(name, 'Ctrl+F5 gave no download');
      check(/^qzlaby\d{3}\.png$/.test(name), `the screenshot is named "${name}"`);
      const bytes = fs.readFileSync(path.join(shotFolder, name));
      check(bytes.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A])),
            'the screenshot is not a PNG file');
      const picture = await page.evaluate(decodePng, bytes.toString('base64'));
      check(picture.width === 640 && picture.height === 480, `the screenshot is ${picture.width} x ${picture.height}`);
      // The screen as the canvas shows it, but for the game's pointer, which the screen does not hold.
      let x0 = 640, y0 = 480, x1 = -1, y1 = -1;
      for (let y = 0; y < 480; y++) for (let x = 0; x < 640; x++) {
        if (picture.pixels[y * 640 + x] === PALETTE[shown.at(x, y)]) continue;
        x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
      }
      check(x1 < 0 || (x1 - x0 < 16 && y1 - y0 < 24),
            `the screenshot differs from the screen in (${x0}, ${y0})-(${x1}, ${y1})`);
      const stayed = await page.evaluate(() => ({stayed: window.__stayed === true, state: document.body.dataset.state,
                                                 prevented: window.__keys.filter(k => k.code === 'F5').every(k => k.prevented)}));
      check(stayed.stayed && stayed.state === 'running' && stayed.prevented,
            `after Ctrl+F5 the page ${stayed.stayed ? 'stayed' : 'was loaded again'}, ${stayed.state}, the key ` +
            `${stayed.prevented ? 'kept' : 'left to the browser'}`);
      figures.screenshotBytes = bytes.length;
      log(`Ctrl+F5 downloaded ${name}, the 640 x 480 screen as a ${bytes.length}-byte PNG file; the page stayed`);
    } finally {
      await downloads.send('Browser.setDownloadBehavior', {behavior: 'default'}).catch(() => {});
      await downloads.detach().catch(() => {});
      fs.rmSync(shotFolder, {recursive: true, force: true});
    }

    if (screenshot) {
      await page.mouse.move(...client(300, 250));
      await page.screenshot({path: screenshot});
      log(`screenshot in ${screenshot}`);
    }

    step = 'leaving a running game';
    page.__keepOnUnload = true;
    const asked = new Promise(resolve => page.once('dialog', d => {
      resolve(d.type());
      d.dismiss().catch(() => {});
    }));
    await page.evaluate(() => { setTimeout(() => location.reload(), 0); });
    const question = await Promise.race([asked, new Promise(r => setTimeout(() => r('none'), STEP_TIMEOUT))]);
    page.__keepOnUnload = false;
    check(question === 'beforeunload', `a reload during the game asked ${question}`);
    check(await page.evaluate(() => document.body.dataset.state) === 'running', 'the game went on after "stay"');
    log('a reload during the game asked first; staying kept the game');

    step = 'quitting';
    await key(page, 'KeyX', 'Alt');
    await until(page, 'the quit box', x => x.boxShown());
    await key(page, 'KeyO', 'Alt');
    await page.waitForFunction(() => document.body.dataset.state === 'ended' &&
                                     !document.getElementById('end').hidden, {timeout: STEP_TIMEOUT});
    const endText = await page.evaluate(() => document.getElementById('end-text').textContent);
    check(/termin/.test(endText), `the end message reads "${endText}"`);
    // No game is left: its title line goes too.
    const endInfo = await page.evaluate(() => document.getElementById('info').textContent);
    check(endInfo === '', `under the end message the status line still reads "${endInfo}"`);
    const cleared = await page.evaluate(() => {
      const c = document.getElementById('screen');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      for (let i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) return false;
      return getComputedStyle(document.getElementById('end')).backgroundColor;
    });
    check(cleared === 'rgb(0, 0, 0)', `the end text stands over ${cleared === false ? 'the last picture' : cleared}`);
    log(`the page says: ${endText}`);

    step = 'starting again';
    await Promise.all([page.waitForNavigation({timeout: STEP_TIMEOUT}), page.click('#restart')]);
    await until(page, 'the welcome box again', x => x.boxShown());
    const stored = await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/labyrinthe');
      open.onerror = () => reject(new Error('no IndexedDB database'));
      open.onsuccess = () => {
        const get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('/labyrinthe/qzlaby.CFG');
        get.onsuccess = () => resolve(get.result && get.result.contents ? get.result.contents.length : -1);
        get.onerror = () => reject(new Error('no file store'));
      };
    }));
    check(stored === 40, `the configuration file kept in IndexedDB has ${stored} bytes, expected 40`);
    log('after "Rejouer" the welcome box is back and the 40-byte configuration file is kept');

    step = 'an offline reload';
    // The browser offline for the page and for its service worker (which has a network of its own).
    await page.setOfflineMode(true);
    const workerTarget = await browser.waitForTarget(t => t.type() === 'service_worker' && t.url().startsWith(url),
                                                     {timeout: STEP_TIMEOUT});
    const workerSession = await workerTarget.createCDPSession();
    await workerSession.send('Network.enable');
    await workerSession.send('Network.emulateNetworkConditions',
                             {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    const offline = await page.reload({waitUntil: 'load', timeout: STEP_TIMEOUT});
    check(offline && offline.fromServiceWorker(), 'the offline page did not come from the service worker');
    await waitWelcome(page, 'the welcome box offline');
    const known = problems.length;  // the probe's own failure is expected
    const network = await page.evaluate(() => fetch('never-kept-' + Date.now()).then(r => `answered ${r.status}`, () => 'none'));
    check(network === 'none', `offline, a file the worker does not keep was ${network}: the network was still there`);
    await until(page, 'the probe reported', () => true);
    problems.splice(known, problems.length - known, ...problems.slice(known).filter(p => !/ERR_FAILED|ERR_INTERNET_DISCONNECTED/.test(p)));
    await page.setOfflineMode(false);
    await workerSession.send('Network.emulateNetworkConditions',
                             {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    log('offline, a reload reached the welcome box from the service worker');
    await missingTest(browser);
    await heldNetworkTest(browser);
    await devicePixelTest(browser, figures);
    await touchKeysTest(browser, figures);
    await scaledTextTest(browser, figures);
    await phoneTest(browser, figures, phoneShot);
    await extrasTest(browser, figures);
    await keptTest(browser);
    await zoomTest(browser, figures);
    await mazeLinkTest(browser, figures);
    check(problems.length === 0, problems.join('\n'));
    console.log(`web test: figures ${JSON.stringify(figures)}`);
    log('passed');
  } catch (error) {
    console.error(`web test: FAILED at ${step}: ${error.message}`);
    if (current) {
      try {
        await current.screenshot({path: failureShot});
        console.error(`web test: the page at the failure is in ${failureShot}`);
      } catch (e) { /* no picture */ }
    }
    process.exitCode = 1;
  } finally {
    await browser.close();
  }
}

main().catch(error => {
  console.error(`web test: FAILED at ${step}: ${error.message}`);
  process.exitCode = 1;
});
