// Measures the CPU time of the page's main thread (the renderer's, by the
// kernel's count for that thread, so time lost to other work on a shared
// machine is not in it) for each arrow key while walking in the maze: the
// welcome box closed, a direction that moves the player and its opposite in
// turn, a key every 150 ms. Beside it, measured in the same run, the floors:
// an empty page whose key handler puts one 16 x 16 area into a canvas in the
// game's place, of the game's size in device pixels ("floor") or 640 x 480
// scaled by the browser ("640 x 480 canvas"). Each figure is the median of
// rounds, a fresh browser each round, the kinds interleaved. A tool, not a
// test: the figures depend on the machine.
//   node measure_key.js URL [--rounds N] [--keys N] [--viewports 1920x1080,640x532] [--chromium PATH]
//                           [--split] [--trace FILE.json] [--profile FILE.json]
// --split also prints all of Chromium's CPU a key and the page's canvas updates;
// --trace writes Chromium traces of the last round at the first viewport
// (FILE-page.json, FILE-floor.json, FILE-small.json); --profile the page's
// JavaScript and WebAssembly profile of its last round.
// URL is the served page (scripts/measure-web or web/serve.py).
'use strict';
const fs = require('fs');
const http = require('http');
const puppeteer = require('puppeteer-core');

const {args, option, chromium, processStats} = require('./measure_support');
const url = args[0];
const rounds = Number(option('--rounds', '5'));
const keys = Number(option('--keys', '40'));
const viewports = option('--viewports', '1920x1080,1280x1000,640x532').split(',').map(v => {
  const [width, height] = v.split('x').map(Number);
  return {width, height};
});
const split = args.includes('--split');
const traceFile = option('--trace', '');
const profileFile = option('--profile', '');
const gapMs = 150;  // between keys: the key's picture long done

// The floors: an empty page whose canvas takes the game's place for the
// viewport (4:3, as large as fits, under 52 CSS px of bar and status line),
// one 16 x 16 area put for each key; the canvas is of the game's size in
// device pixels ('floor') or 640 x 480 scaled by the browser ('small').
const emptyPage = small => `<!doctype html><html><body style="margin:0;background:#000;overflow:hidden">
<canvas id="c" tabindex="0" style="display:block;margin:auto"></canvas><script>
const c = document.getElementById('c');
const r = devicePixelRatio, w = innerWidth, h = innerHeight - 52;
const k = Math.min(w / 640, h / 480);
c.width = ${small ? 640 : 'Math.floor(640 * k * r)'}; c.height = ${small ? 480 : 'Math.floor(480 * k * r)'};
c.style.width = Math.floor(640 * k * r) / r + 'px'; c.style.height = Math.floor(480 * k * r) / r + 'px';
const g = c.getContext('2d', {alpha: false});
const area = new ImageData(16, 16);
let n = 0;
c.addEventListener('keydown', e => {
  e.preventDefault();
  n++;
  area.data.fill(n & 1 ? 255 : 0);
  g.putImageData(area, (n & 1) * 16, 0);
});
c.focus();
</script></body></html>`;

// Counts and times the canvas's updates.
function hooks() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.__puts = 0;
  window.__putMs = 0;
  window.__putPixels = 0;
  CanvasRenderingContext2D.prototype.putImageData = function (image, x, y, dx, dy, w, h) {
    const start = performance.now();
    window.__puts++;
    window.__putPixels += arguments.length > 3 ? w * h : image.width * image.height;
    const result = put.apply(this, arguments);
    window.__putMs += performance.now() - start;
    return result;
  };
}

const sleep = ms => new Promise(r => setTimeout(r, ms));

// CPU nanoseconds of one thread (the scheduler's own count: time preempted by
// other work on the machine is not in it).
function threadNs(pid, tid) {
  try {
    return Number(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]);
  } catch {
    return 0;
  }
}

// The CPU so far of every renderer's main thread (its thread id is the
// process id) and of all of the browser's threads.
function cpuNow(root) {
  const parent = new Map();
  for (const [pid, f] of processStats()) parent.set(pid, Number(f[1]));
  const inTree = pid => {
    for (let p = pid, n = 0; p > 1 && n < 20; p = parent.get(p) || 0, n++) if (p === root) return true;
    return false;
  };
  const renderers = new Map();
  let all = 0;
  for (const pid of parent.keys()) {
    if (!inTree(pid)) continue;
    let tids = [];
    try { tids = fs.readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const tid of tids) all += threadNs(pid, tid);
    let cmdline = '';
    try { cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch { continue; }
    if (cmdline.includes('--type=renderer')) renderers.set(pid, threadNs(pid, pid));
  }
  return {renderers, all};
}

// The page's renderer is the one whose main thread worked most in between.
function cpuBetween(before, after) {
  let main = 0;
  for (const [pid, ns] of after.renderers) main = Math.max(main, ns - (before.renderers.get(pid) || 0));
  return {main: main / 1e6, all: (after.all - before.all) / 1e6};
}


async function round(kind, viewport, emptyUrl, trace) {
  const browser = await puppeteer.launch({executablePath: chromium, headless: true,
                                          args: ['--no-sandbox', '--disable-dev-shm-usage',
                                                 `--window-size=${viewport.width},${viewport.height}`]});
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(hooks);
    await page.setViewport(viewport);
    const session = await page.createCDPSession();
    let pair;
    if (kind !== 'page') {
      await page.goto(emptyUrl + kind);
      await page.focus('#c');
      pair = ['ArrowRight', 'ArrowLeft'];
    } else {
      await page.goto(url);
      const rest = () => page.waitForFunction(() => window.Module && Module.restingSince > 0, {timeout: 30000, polling: 100});
      await rest();
      await page.keyboard.press('Enter');  // the welcome box closed: the maze
      await rest();
      // A direction that moves the player from the start, and back.
      const opposite = {ArrowRight: 'ArrowLeft', ArrowDown: 'ArrowUp', ArrowLeft: 'ArrowRight', ArrowUp: 'ArrowDown'};
      for (const k of ['ArrowRight', 'ArrowDown']) {
        const before = await page.evaluate(() => window.__puts);
        await page.keyboard.press(k);
        await rest();
        if (await page.evaluate(() => window.__puts) > before) {
          pair = [opposite[k], k];
          break;
        }
      }
      if (!pair) throw new Error('neither Right nor Down moves the player from the start');
    }
    for (let i = 0; i < 6; i++) {  // warmed up
      await page.keyboard.press(pair[i % 2]);
      await sleep(gapMs);
    }
    await sleep(500);
    if (trace) {
      await page.tracing.start({path: trace, categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline',
                                                          'toplevel', 'blink', 'cc', 'v8.execute']});
    }
    const counted = () => page.evaluate(() => [window.__puts, window.__putMs, window.__putPixels]);
    const [puts0, putMs0, pixels0] = await counted();
    if (profileFile && kind === 'page') {
      await session.send('Profiler.enable');
      await session.send('Profiler.setSamplingInterval', {interval: 100});
      await session.send('Profiler.start');
    }
    const cpuBefore = cpuNow(browser.process().pid);
    for (let i = 0; i < keys; i++) {
      await page.keyboard.press(pair[i % 2]);
      await sleep(gapMs);
    }
    const cpu = cpuBetween(cpuBefore, cpuNow(browser.process().pid));
    const [puts1, putMs1, pixels1] = await counted();
    if (trace) await page.tracing.stop();
    if (profileFile && kind === 'page') {
      const {profile} = await session.send('Profiler.stop');
      fs.writeFileSync(profileFile, JSON.stringify(profile));
    }
    return {ms: cpu.main / keys, all: cpu.all / keys, puts: (puts1 - puts0) / keys, putMs: (putMs1 - putMs0) / keys,
            pixels: (pixels1 - pixels0) / keys};
  } finally {
    await browser.close();
  }
}

const median = v => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

async function main() {
  if (!url) throw new Error('usage: node measure_key.js URL [--rounds N] [--keys N] [--viewports WxH,...] [--split]');
  const server = http.createServer((req, res) => { res.setHeader('Content-Type', 'text/html'); res.end(emptyPage(req.url.endsWith('small'))); });
  await new Promise(r => server.listen(0, '127.0.0.1', r));
  const emptyUrl = `http://127.0.0.1:${server.address().port}/`;
  const figures = viewports.map(() => ({floor: [], small: [], page: []}));
  try {
    for (let i = 0; i < rounds; i++) {
      // Interleaved: the same load on the machine for the page and its floor.
      for (const [v, viewport] of viewports.entries()) {
        for (const kind of ['floor', 'small', 'page']) {
          const trace = traceFile && i === rounds - 1 && v === 0 ? traceFile.replace(/(\.json)?$/, `-${kind}.json`) : '';
          figures[v][kind].push(await round(kind, viewport, emptyUrl, trace));
        }
      }
    }
  } finally {
    server.close();
  }
  const range = (r, f) => {
    const v = r.map(f);
    return `${median(v).toFixed(2)} ms (${Math.min(...v).toFixed(2)}-${Math.max(...v).toFixed(2)})`;
  };
  for (const [v, viewport] of viewports.entries()) {
    const {floor, small, page} = figures[v];
    const ratio = f => (median(page.map(x => x.ms)) / median(f.map(x => x.ms))).toFixed(2);
    console.log(`walking at ${viewport.width} x ${viewport.height}: ${range(page, x => x.ms)} of the main thread a key; ` +
                `floor ${range(floor, x => x.ms)}, ${ratio(floor)}x; ` +
                `floor with a 640 x 480 canvas ${range(small, x => x.ms)}, ${ratio(small)}x`);
    if (split) {
      const m = (r, f) => median(r.map(f)).toFixed(2);
      console.log(`  all of Chromium a key: the page ${m(page, x => x.all)} ms, floor ${m(floor, x => x.all)} ms, ` +
                  `640 x 480 canvas ${m(small, x => x.all)} ms; the page's canvas updates a key: ${m(page, x => x.puts)} ` +
                  `putImageData of ${Math.round(median(page.map(x => x.pixels)))} pixels in ${m(page, x => x.putMs)} ms`);
    }
  }
}

main().catch(e => { console.error(`measure: ${e.message}`); process.exit(1); });
