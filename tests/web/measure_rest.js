// Measures the CPU all of headless Chromium spends on the page at rest (the
// welcome box, nothing pressed, or after a first key) beside an empty page holding a 640 x 480
// canvas, and in the screen saver (the settings' Test button) beside an empty
// page putting one 16 x 16 area ten times a second (the saver's pace) into a
// canvas in the game's place, each in a fresh browser, the median of several
// rounds. A tool, not a test: the figures depend on the machine.
//   node measure_rest.js URL [--rounds N] [--seconds S] [--chromium PATH] [--only empty,page,used,pace,saver] [--screenshot FILE]
//                            [--pace-hz N] [--desynchronized]
// --pace-hz puts the empty page's area N times a second instead; --desynchronized
// gives its canvas the page's desynchronized context.
// URL is the served page (scripts/measure-web or web/serve.py).
'use strict';
const http = require('http');
const puppeteer = require('puppeteer-core');

const {args, option, chromium, processStats} = require('./measure_support');
const url = args[0];
const rounds = Number(option('--rounds', '5'));
const seconds = Number(option('--seconds', '10'));
const only = option('--only', '');
const shot = option('--screenshot', '');
const paceHz = Number(option('--pace-hz', '10'));
const desynchronized = args.includes('--desynchronized');
const tick = 100;  // clock ticks a second of /proc/PID/stat

// CPU seconds of a process and all its descendants.
function treeCpu(root) {
  const children = new Map();
  const cpu = new Map();
  for (const [pid, f] of processStats()) {
    const ppid = Number(f[1]);
    cpu.set(pid, (Number(f[11]) + Number(f[12])) / tick);
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(pid);
  }
  let total = 0;
  const todo = [root];
  while (todo.length) {
    const pid = todo.pop();
    total += cpu.get(pid) || 0;
    todo.push(...(children.get(pid) || []));
  }
  return total;
}

const emptyPage = '<!doctype html><html><body style="margin:0;background:#000">' +
                  '<canvas width="640" height="480"></canvas></body></html>';
// The canvas of the game's size in device pixels under 52 CSS px of bar and
// status line, one small area put at the saver's pace.
const pacePage = `<!doctype html><html><body style="margin:0;background:#000;overflow:hidden">
<canvas id="c" style="display:block;margin:auto"></canvas><script>
const c = document.getElementById('c');
const k = Math.min(innerWidth / 640, (innerHeight - 52) / 480);
c.width = Math.floor(640 * k * devicePixelRatio); c.height = Math.floor(480 * k * devicePixelRatio);
c.style.width = c.width / devicePixelRatio + 'px'; c.style.height = c.height / devicePixelRatio + 'px';
const g = c.getContext('2d', {alpha: false, desynchronized: ${desynchronized}});
const area = new ImageData(16, 16);
let n = 0;
setInterval(() => { n++; area.data.fill(n & 1 ? 255 : 0); g.putImageData(area, (n & 1) * 16, 0); }, ${1000 / paceHz});
</script></body></html>`;

async function round(kind, emptyUrl) {
  const browser = await puppeteer.launch({executablePath: chromium, headless: true,
                                          args: ['--no-sandbox', '--disable-dev-shm-usage', '--window-size=1400,1100']});
  try {
    const page = await browser.newPage();
    // Counts the canvas's updates and the pixels they put.
    await page.evaluateOnNewDocument(() => {
      const put = CanvasRenderingContext2D.prototype.putImageData;
      window.__puts = 0;
      window.__putPixels = 0;
      CanvasRenderingContext2D.prototype.putImageData = function (image, x, y, dx, dy, w, h) {
        window.__puts++;
        window.__putPixels += arguments.length > 3 ? w * h : image.width * image.height;
        return put.apply(this, arguments);
      };
    });
    await page.setViewport({width: 1280, height: 1000});
    if (kind === 'empty' || kind === 'pace') {
      await page.goto(emptyUrl + kind);
    } else {
      await page.goto(url);
      // The welcome box drawn and the program resting.
      const rest = () => page.waitForFunction(() => window.Module && Module.restingSince > 0, {timeout: 30000, polling: 100});
      await rest();
      if (kind === 'used') await page.keyboard.press('Shift');  // a first key, the welcome box still up
      if (kind === 'saver') {
        // The welcome box closed, Labyrinthe > Configurer..., the saver's Test button.
        await page.keyboard.press('Enter');
        await rest();
        await page.keyboard.down('Alt');
        await page.keyboard.press('KeyL');
        await page.keyboard.up('Alt');
        await rest();
        await page.keyboard.press('KeyC');
        await rest();
        await page.keyboard.down('Alt');
        await page.keyboard.press('KeyT');
        await page.keyboard.up('Alt');
      }
      if (shot) await new Promise(r => setTimeout(r, 1000)).then(() => page.screenshot({path: shot}));
    }
    await new Promise(r => setTimeout(r, 2000));  // start-up work done
    const pid = browser.process().pid;
    const counts = () => page.evaluate(() => [window.__puts, window.__putPixels]);
    const [puts, pixels] = await counts();
    const before = treeCpu(pid);
    const start = process.hrtime.bigint();
    await new Promise(r => setTimeout(r, seconds * 1000));
    const wall = Number(process.hrtime.bigint() - start) / 1e9;
    const cpu = 100 * (treeCpu(pid) - before) / wall;
    const [putsAfter, pixelsAfter] = await counts();
    return {cpu, puts: (putsAfter - puts) / wall, pixels: (pixelsAfter - pixels) / wall};
  } finally {
    await browser.close();
  }
}

const median = v => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

async function main() {
  if (!url) throw new Error('usage: node measure_rest.js URL [--rounds N] [--seconds S]');
  const server = http.createServer((req, res) => { res.setHeader('Content-Type', 'text/html'); res.end(req.url.endsWith('pace') ? pacePage : emptyPage); });
  await new Promise(r => server.listen(0, '127.0.0.1', r));
  const emptyUrl = `http://127.0.0.1:${server.address().port}/`;
  const kinds = only ? only.split(',') : ['empty', 'page', 'pace', 'saver'];
  const figures = Object.fromEntries(kinds.map(k => [k, []]));
  try {
    for (let i = 0; i < rounds; i++) {
      for (const kind of kinds) figures[kind].push(await round(kind, emptyUrl));  // interleaved: the same load for both
    }
  } finally {
    server.close();
  }
  const show = r => {
    const v = r.map(x => x.cpu);
    return `${median(v).toFixed(2)} % (${Math.min(...v).toFixed(2)}-${Math.max(...v).toFixed(2)})`;
  };
  const cpu = kind => median(figures[kind].map(x => x.cpu));
  const names = {empty: 'empty page, 640 x 480 canvas', page: 'the page at rest',
                 used: 'the page at rest after a first key', saver: "the page's screen saver",
                 pace: `empty page, 16 x 16 put ${paceHz} times a second${desynchronized ? ', desynchronized' : ''}`};
  for (const kind of kinds) {
    const floor = kind === 'saver' && figures.pace ? 'pace' : 'empty';
    const ratio = kind !== floor && figures[floor] ? `, ${(cpu(kind) / cpu(floor)).toFixed(2)}x the ${names[floor]}` : '';
    const puts = kind !== 'empty' && kind !== 'pace' ? `; ${median(figures[kind].map(x => x.puts)).toFixed(1)} canvas updates a second, ` +
                                    `${Math.round(median(figures[kind].map(x => x.pixels)))} pixels` : '';
    console.log(`${names[kind]}: ${show(figures[kind])} of a core${ratio}${puts}`);
  }
}

main().catch(e => { console.error(`measure: ${e.message}`); process.exit(1); });
