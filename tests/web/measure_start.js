// Measures the page's first picture (the welcome box drawn in the canvas) and
// the bytes it takes, beside a floor served the same way: a page of the same
// canvas that draws one rectangle into it from a minimal WebAssembly module.
// On a desktop and on an emulated phone (390 x 844 at 3 device pixels a CSS
// pixel, 4x slower CPU, 150 ms latency, 1.6 Mbit/s down). A fresh browser each
// round, the median of rounds. A tool, not a test: the figures depend on the
// machine.
//   node measure_start.js PAGE_URL FLOOR_URL [--rounds N] [--chromium PATH] [--only desktop,phone] [--json FILE]
// Both addresses are served by web/serve.py (scripts/measure-web serves them,
// and writes the floor with floor_page.js).
'use strict';
const fs = require('fs');
const puppeteer = require('puppeteer-core');

const {args, option, chromium, processStats} = require('./measure_support');
const [pageUrl, floorUrl] = args;
const rounds = Number(option('--rounds', '5'));
const only = option('--only', 'desktop,phone').split(',');
const jsonOut = option('--json', '');
const TIMEOUT = 60000;

const PHONE = {
  viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
  cpu: 4,
  network: {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8},
};
const DESKTOP = {viewport: {width: 1280, height: 1000, deviceScaleFactor: 1}};

// Runs in the page before its own scripts: the time of every canvas update.
function watchCanvas() {
  window.__puts = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    window.__puts.push(performance.now());
    return put.apply(this, arguments);
  };
}

// The welcome box: its blue title bar crosses the screen's column x = 200
// between y = 150 and 250 (the main title bar is above).
function welcomeBoxShown() {
  const canvas = document.getElementById('screen');
  const k = canvas.width / 640;
  const column = canvas.getContext('2d').getImageData(Math.floor(200 * k), 0, 1, canvas.height).data;
  let run = 0;
  for (let y = Math.floor(150 * k); y < 250 * k; y++) {
    const p = y * 4;
    run = column[p] === 0 && column[p + 1] === 0 && column[p + 2] === 0xAA ? run + 1 : 0;
    if (run >= 5 * k) return true;
  }
  return false;
}

async function round(kind, where) {
  const browser = await puppeteer.launch({executablePath: chromium, headless: true,
                                          args: ['--no-sandbox', '--disable-dev-shm-usage']});
  try {
    const page = await browser.newPage();
    const setting = where === 'phone' ? PHONE : DESKTOP;
    await page.setViewport(setting.viewport);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
    if (setting.network) await cdp.send('Network.emulateNetworkConditions', setting.network);
    if (setting.cpu) await cdp.send('Emulation.setCPUThrottlingRate', {rate: setting.cpu});
    // Every request with its bytes on the wire (headers included) and when it ended.
    const requests = new Map();
    let origin = 0;
    cdp.on('Network.requestWillBeSent', e => {
      if (!origin) origin = e.timestamp;
      requests.set(e.requestId, {url: e.request.url, start: e.timestamp, bytes: 0, end: 0});
    });
    cdp.on('Network.responseReceived', e => {
      const r = requests.get(e.requestId);
      if (r) r.encoding = e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || '';
    });
    cdp.on('Network.loadingFinished', e => {
      const r = requests.get(e.requestId);
      if (r) { r.bytes = e.encodedDataLength; r.end = e.timestamp; }
    });
    await page.evaluateOnNewDocument(watchCanvas);
    await page.goto(kind === 'floor' ? floorUrl : pageUrl, {waitUntil: 'domcontentloaded', timeout: TIMEOUT});
    let picture;
    if (kind === 'floor') {
      await page.waitForFunction(() => window.__puts.length > 0, {timeout: TIMEOUT, polling: 50});
      picture = await page.evaluate(() => window.__puts[0]);
    } else {
      // The program rests in the welcome box: its picture is the last update before the rest.
      await page.waitForFunction(() => window.Module && Module.restingSince > 0, {timeout: TIMEOUT, polling: 100});
      picture = await page.evaluate(() => window.__puts.filter(t => t <= Module.restingSince).pop());
      if (!(picture > 0)) throw new Error('the page rested before any picture');
      if (!await page.evaluate(welcomeBoxShown)) throw new Error('the page rested without the welcome box');
    }
    // Let what the page fetches after its picture finish, for the whole transfer.
    await new Promise(r => setTimeout(r, 1500));
    const navigationStart = await page.evaluate(() => performance.timeOrigin);
    const list = [...requests.values()].filter(r => r.end > 0 && !r.url.startsWith('data:'));
    const before = list.filter(r => (r.end - origin) * 1000 <= picture + 1);
    return {picture, bytes: list.reduce((n, r) => n + r.bytes, 0), bytesBefore: before.reduce((n, r) => n + r.bytes, 0),
            files: list.map(r => ({name: new URL(r.url).pathname, bytes: r.bytes, encoding: r.encoding,
                                   end: Math.round((r.end - origin) * 1000), before: before.includes(r)})),
            navigationStart};
  } finally {
    await browser.close();
  }
}

const median = v => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

async function main() {
  if (!pageUrl || !floorUrl) throw new Error('usage: node measure_start.js PAGE_URL FLOOR_URL [--rounds N]');
  const results = {};
  for (const where of only) {
    const figures = {floor: [], page: []};
    for (let i = 0; i < rounds; i++) {
      for (const kind of ['floor', 'page']) figures[kind].push(await round(kind, where));  // interleaved: the same load
    }
    results[where] = figures;
    const span = (v, digits) => `${median(v).toFixed(digits)} (${Math.min(...v).toFixed(digits)}-${Math.max(...v).toFixed(digits)})`;
    const ms = kind => figures[kind].map(r => r.picture);
    const name = where === 'phone' ? 'on the emulated phone' : 'on a desktop';
    console.log(`first picture ${name}: the page ${span(ms('page').map(t => t / 1000), 3)} s, ` +
                `the floor ${span(ms('floor').map(t => t / 1000), 3)} s, ` +
                `${(median(ms('page')) / median(ms('floor'))).toFixed(2)}x the floor`);
    const last = figures.page[figures.page.length - 1];
    const floorBytes = median(figures.floor.map(r => r.bytes));
    console.log(`bytes ${name}: the page ${median(figures.page.map(r => r.bytes))} ` +
                `(${median(figures.page.map(r => r.bytesBefore))} before its first picture), the floor ${floorBytes}, ` +
                `${(median(figures.page.map(r => r.bytes)) / floorBytes).toFixed(1)}x the floor; ` +
                last.files.map(f => `${f.name} ${f.bytes}${f.encoding ? ' ' + f.encoding : ''} at ${f.end} ms` +
                                    (f.before ? '' : ' (after the picture)')).join(', '));
  }
  if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(results, null, 1));
}

main().catch(e => { console.error(`measure: ${e.message}`); process.exit(1); });
