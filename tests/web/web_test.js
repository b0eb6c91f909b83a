// Plays the web page in headless Chromium: the welcome box checked in pixels, full
// screen on and off, a menu opened and closed, a 10 x 8 maze walked to its exit with
// the arrow keys (the grid read from the canvas), the win box, a panel button clicked
// with the mouse, help, the configuration saved, the quit box, the end message and
// "Rejouer". Reports the time to the welcome box, the renderer's idle CPU and the
// time from a key press to the canvas update.
//
//   node web_test.js URL [--chromium PATH] [--screenshot FILE]
'use strict';

const fs = require('fs');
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
if (!url) {
  console.error('usage: node web_test.js URL [--chromium PATH] [--screenshot FILE]');
  process.exit(2);
}

const STEP_TIMEOUT = 15000;  // ms for any one awaited condition
const IDLE_SECONDS = 10;

// The 16 colours of the screen, as the canvas shows them.
const PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];
const BLUE = 1, FLOOR = 7, WALL = 8, LIGHT_BLUE = 9, YELLOW = 14, BLACK = 0;

// The maze view of the game: its extents on a 640 x 480 screen.
const VIEW_W = 640 - 1 - 118, VIEW_H = 480 - 1 - 50;
const CELLS_W = 10, CELLS_H = 8;

let step = 'start';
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

// Waits until the canvas has not changed for quietMs, then reads it.
async function settled(page, what, quietMs = 400) {
  await page.waitForFunction(quiet => {
    const last = window.__presents.length ? window.__presents[window.__presents.length - 1] : 0;
    return performance.now() - last >= quiet;
  }, {polling: 50, timeout: STEP_TIMEOUT}, quietMs).catch(() => {
    throw new Error(`the canvas kept changing: ${what}`);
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

// The arrow keys from [2, 2] to the exit [2W+1, 2H], by breadth-first search.
function pathToExit(grid, w, h) {
  const goal = `${2 * w + 1},${2 * h}`;
  const moves = [['ArrowRight', 1, 0], ['ArrowLeft', -1, 0], ['ArrowDown', 0, 1], ['ArrowUp', 0, -1]];
  const from = new Map([['2,2', null]]);
  const queue = [[2, 2]];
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
    page = await browser.newPage();
    await page.setViewport({width: 1400, height: 1100});
    const problems = [];
    page.on('pageerror', e => problems.push(`page error: ${e.message}`));
    page.on('console', m => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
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
    }, PALETTE);

    step = 'loading the page';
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

    step = 'full screen';
    await key(page, 'Enter', 'Alt');
    await page.waitForFunction(() => document.fullscreenElement === document.getElementById('stage'),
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
    await page.evaluate(() => { window.__presents.length = 0; });
    const pid = browser.process().pid;
    const cpu0 = rendererCpuSeconds(pid);
    const wall0 = Date.now();
    await new Promise(r => setTimeout(r, IDLE_SECONDS * 1000));  // the measurement itself
    const cpu1 = rendererCpuSeconds(pid);
    const wall = (Date.now() - wall0) / 1000;
    figures.idleCpuPercent = Math.round((cpu1.seconds - cpu0.seconds) / wall * 1000) / 10;
    figures.idlePresents = await page.evaluate(() => window.__presents.length);
    log(`idle CPU of ${cpu1.renderers} renderer process(es) over ${wall.toFixed(1)} s: ${figures.idleCpuPercent} %` +
        ` of a core, ${figures.idlePresents} canvas updates`);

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
    log(`holding the ${keys[0]} button moved the player twice`);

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
    await key(page, 'Enter');  // "Enre~gistre"
    await page.waitForFunction(() => Number(document.body.dataset.saved || 0) >= 1, {timeout: STEP_TIMEOUT})
      .catch(() => { throw new Error('the configuration file never reached IndexedDB'); });
    await until(page, 'the dialog closed', x => x.pixels.every((v, i) => v === beforeDialog.pixels[i] || i % 640 >= 500));

    if (screenshot) {
      await page.mouse.move(...client(300, 250));
      await page.screenshot({path: screenshot});
      log(`screenshot in ${screenshot}`);
    }

    step = 'quitting';
    await key(page, 'KeyX', 'Alt');
    await until(page, 'the quit box', x => x.boxShown());
    await key(page, 'KeyO', 'Alt');
    await page.waitForFunction(() => document.body.dataset.state === 'ended' &&
                                     !document.getElementById('end').hidden, {timeout: STEP_TIMEOUT});
    const endText = await page.evaluate(() => document.getElementById('end-text').textContent);
    check(/termin/.test(endText), `the end message reads "${endText}"`);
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
    check(problems.length === 0, problems.join('\n'));
    console.log(`web test: figures ${JSON.stringify(figures)}`);
    log('passed');
  } catch (error) {
    console.error(`web test: FAILED at ${step}: ${error.message}`);
    if (page) {
      try {
        await page.screenshot({path: failureShot});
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
