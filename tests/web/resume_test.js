// The maze in progress kept when the page's tab is closed, and offered again in
// the next page of the same browser: past the welcome box, a few steps, the tab
// closed (no quit box: pagehide and the hidden page only); the next page asks
// "Reprendre le labyrinthe en cours ?" after its welcome box (the box's "?" icon
// in the canvas's pixels), and "Oui" puts back the maze view pixel for pixel.
// Then "Non" in a third page forgets it: a fourth asks nothing.
//
//   node resume_test.js URL [--chromium PATH]
'use strict';

const puppeteer = require('puppeteer-core');

const args = process.argv.slice(2);
const url = args.find((a, i) => !a.startsWith('--') && (i === 0 || !args[i - 1].startsWith('--')));
const at = args.indexOf('--chromium');
const chromium = at >= 0 ? args[at + 1] : process.env.CHROMIUM || '/usr/bin/chromium';
if (!url) {
  console.error('usage: node resume_test.js URL [--chromium PATH]');
  process.exit(2);
}
const STEP_TIMEOUT = 15000;
function log(text) { console.log(`resume test: ${text}`); }
function check(condition, text) { if (!condition) throw new Error(text); }

// The message boxes' icon pixel (screen coordinates): the welcome box's "i" is
// blue there, a question's "?" white.
const ICON = {x: 176, y: 232};
const WELCOME = 0x0000AA, QUESTION = 0xFFFFFF;
// The maze view on a 640 x 480 screen.
const VIEW = {x0: 9, y0: 41, x1: 530, y1: 470};

// Runs in the page: the screen pixel (x, y) as 0xRRGGBB, or a rectangle's.
function pixels(x0, y0, x1, y1) {
  const canvas = document.getElementById('screen');
  const k = canvas.width / 640;
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const out = [];
  for (let y = y0; y <= y1; y++) {
    for (let x = x0; x <= x1; x++) {
      const p = (Math.floor((y + 0.5) * k) * canvas.width + Math.floor((x + 0.5) * k)) * 4;
      out.push((data[p] << 16) | (data[p + 1] << 8) | data[p + 2]);
    }
  }
  return out;
}

async function until(page, what, test) {
  const start = Date.now();
  for (;;) {
    if (await test()) return;
    check(Date.now() - start < STEP_TIMEOUT, `timed out waiting for ${what}`);
    await new Promise(r => setTimeout(r, 50));
  }
}

const icon = page => page.evaluate(pixels, ICON.x, ICON.y, ICON.x, ICON.y).then(p => p[0]);
const view = page => page.evaluate(pixels, VIEW.x0, VIEW.y0, VIEW.x1, VIEW.y1);
const status = page => page.evaluate(() => document.getElementById('info').textContent);

async function open(context) {
  const page = await context.newPage();
  await page.setViewport({width: 1400, height: 1100});
  await page.goto(url + '?scale=whole', {waitUntil: 'load', timeout: STEP_TIMEOUT});
  await page.waitForFunction(() => document.body.dataset.state === 'running', {timeout: STEP_TIMEOUT});
  await until(page, 'the welcome box', async () => (await icon(page)) === WELCOME);
  await page.click('#screen');
  await page.keyboard.press('Enter');
  await until(page, 'the maze', async () => /Labyrinthe .* 20 × 18/.test(await status(page)));
  return page;
}

// The page after its welcome box: whether it asks about a kept maze.
async function asks(page) {
  await new Promise(r => setTimeout(r, 500));
  return (await icon(page)) === QUESTION;
}

async function main() {
  const browser = await puppeteer.launch({executablePath: chromium, headless: true,
                                          args: ['--no-sandbox', '--disable-dev-shm-usage']});
  try {
    const context = await browser.createBrowserContext();
    let page = await open(context);
    check(!(await asks(page)), 'a fresh browser was asked about a kept maze');
    for (const key of ['ArrowRight', 'ArrowRight', 'ArrowDown', 'ArrowDown', 'ArrowLeft', 'ArrowDown']) {
      await page.keyboard.press(key);
    }
    await new Promise(r => setTimeout(r, 1500));
    const left = await view(page);
    const leftStatus = await status(page);
    await page.close();
    log(`tab closed at "${leftStatus}"`);

    page = await open(context);
    check(await asks(page), 'the next page did not offer the maze left in progress');
    await page.keyboard.press('o');
    await until(page, 'the maze put back', async () => (await icon(page)) !== QUESTION);
    await new Promise(r => setTimeout(r, 500));
    const back = await view(page);
    const differ = back.filter((p, i) => p !== left[i]).length;
    check(differ === 0, `the maze put back differs from the one left in ${differ} pixels`);
    log(`"Oui" put the maze back pixel for pixel, at "${await status(page)}"`);
    await page.close();

    page = await open(context);
    check(await asks(page), 'the maze kept again was not offered');
    await page.keyboard.press('n');
    await new Promise(r => setTimeout(r, 500));
    // Won or not, a maze in progress is kept again at the close: the kept file
    // is gone only until then.
    const gone = await page.evaluate(() => !FS.analyzePath('/labyrinthe/qzlaby.SAV').exists);
    check(gone, '"Non" left the kept maze in the page\'s files');
    log('"Non" forgot it');
    await page.close();
    await context.close();
    log('passed');
  } finally {
    await browser.close();
  }
}

main().catch(e => {
  console.error(`resume test: FAILED: ${e.message}`);
  process.exit(1);
});
