// How the page loads, in headless Chromium: the module compiled while it
// streams (application/wasm) and never read whole first, the help file asked
// for only once the module is here, the service worker registered only after
// the first picture; then the same through the service worker, online and
// offline, where the kept module must still stream.
//   node loading_test.js URL [--chromium PATH]
'use strict';
const puppeteer = require('puppeteer-core');

const args = process.argv.slice(2);
const url = args[0];
const i = args.indexOf('--chromium');
const chromium = i >= 0 ? args[i + 1] : process.env.CHROMIUM || '/usr/bin/chromium';
const TIMEOUT = 30000;

let failures = 0;
function check(condition, what) {
  console.log(`loading test: ${condition ? 'ok' : 'FAILED'}: ${what}`);
  if (!condition) failures++;
}

// Runs in the page before its scripts: what the loader does, and when.
function watch() {
  const seen = window.__seen = {streams: [], compiles: 0, registered: 0, puts: []};
  const stream = WebAssembly.compileStreaming;
  WebAssembly.compileStreaming = function (source) {
    const at = performance.now();
    return Promise.resolve(source).then(response => {
      seen.streams.push({at, type: response.headers.get('Content-Type')});
      return stream.call(WebAssembly, response);
    });
  };
  const compile = WebAssembly.compile;
  WebAssembly.compile = function () { seen.compiles++; return compile.apply(WebAssembly, arguments); };
  if (navigator.serviceWorker) {
    const register = navigator.serviceWorker.register;
    navigator.serviceWorker.register = function () {
      seen.registered = seen.registered || performance.now();
      return register.apply(navigator.serviceWorker, arguments);
    };
  }
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    seen.puts.push(performance.now());
    return put.apply(this, arguments);
  };
}

async function load(page, how) {
  await page.goto(url, {waitUntil: 'domcontentloaded', timeout: TIMEOUT});
  await page.waitForFunction(() => window.Module && Module.restingSince > 0, {timeout: TIMEOUT, polling: 100});
  const seen = await page.evaluate(() => {
    const timing = name => performance.getEntriesByType('resource').find(e => new URL(e.name).pathname === '/' + name);
    const wasm = timing('qzlaby.wasm'), help = timing('qzlaby.HLP');
    return {...window.__seen, rest: Module.restingSince, controlled: !!navigator.serviceWorker.controller,
            wasmEnd: wasm ? wasm.responseEnd : -1, helpStart: help ? help.startTime : -1};
  });
  check(seen.streams.length === 1 && /^application\/wasm\b/.test(seen.streams[0].type || '') && seen.compiles === 0,
        `${how}: the module compiled while it streamed (${seen.streams.length} streamed as ` +
        `${seen.streams.map(s => s.type).join(', ')}; ${seen.compiles} compiled from bytes)`);
  const picture = seen.puts.filter(t => t <= seen.rest).pop();
  check(picture > 0, `${how}: the welcome box drawn at ${Math.round(picture)} ms`);
  return {seen, picture};
}

async function main() {
  if (!url) throw new Error('usage: node loading_test.js URL [--chromium PATH]');
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args: ['--no-sandbox']});
  try {
    const page = await browser.newPage();
    page.on('dialog', dialog => dialog.accept());  // leaving a running game asks first
    await page.evaluateOnNewDocument(watch);
    const first = await load(page, 'first visit');
    const {seen, picture} = first;
    check(!seen.controlled, 'first visit: no service worker yet');
    seen.registered = await page.waitForFunction(() => window.__seen.registered, {timeout: TIMEOUT, polling: 50})
      .then(handle => handle.jsonValue());
    check(seen.registered >= picture, `the service worker registered at ${Math.round(seen.registered)} ms, ` +
          `after the first picture at ${Math.round(picture)} ms`);
    check(seen.helpStart >= 0 && seen.helpStart >= seen.wasmEnd - 1,
          `the help file asked for at ${Math.round(seen.helpStart)} ms, once the module was here at ${Math.round(seen.wasmEnd)} ms`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const again = await load(page, 'through the service worker');
    check(again.seen.controlled, 'the second visit is the service worker\'s');
    await page.setOfflineMode(true);
    const offline = await load(page, 'offline');
    check(offline.seen.controlled, 'offline, the service worker answered');
    await page.setOfflineMode(false);
  } finally {
    await browser.close();
  }
  if (failures) throw new Error(`${failures} failed`);
  console.log('loading test: passed');
}

main().catch(e => { console.error(`loading test: ${e.message}`); process.exit(1); });
