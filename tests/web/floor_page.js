// Writes the floor of the page's first picture into FOLDER: a page holding the
// same 640 x 480 canvas, whose minimal WebAssembly module (compiled while it
// streams, as the page's is) draws one rectangle into it, with the gzip and
// Brotli copies that web/serve.py sends, as the page's build makes them.
//   node floor_page.js FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const page = `<!doctype html>
<html lang="fr">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Plancher</title>
<style>html, body { margin: 0; height: 100%; background: #000; } canvas { display: block; max-width: 100%; }</style>
</head>
<body>
<canvas id="screen" width="640" height="480"></canvas>
<script>
var context = document.getElementById('screen').getContext('2d');
function rect(x, y, w, h) {
  var image = context.createImageData(w, h);
  for (var i = 0; i < image.data.length; i += 4) { image.data[i + 2] = 0xAA; image.data[i + 3] = 255; }
  context.putImageData(image, x, y);
}
WebAssembly.instantiateStreaming(fetch('floor.wasm'), {env: {rect: rect}})
  .then(function (result) { result.instance.exports.draw(); });
</script>
</body>
</html>
`;

// (module (import "env" "rect" (func (param i32 i32 i32 i32)))
//         (func (export "draw") (call 0 (i32.const 170) (i32.const 140) (i32.const 300) (i32.const 200))))
const wasm = Buffer.from([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
  0x01, 0x0b, 0x02, 0x60, 0x04, 0x7f, 0x7f, 0x7f, 0x7f, 0x00, 0x60, 0x00, 0x00,
  0x02, 0x0c, 0x01, 0x03, 0x65, 0x6e, 0x76, 0x04, 0x72, 0x65, 0x63, 0x74, 0x00, 0x00,
  0x03, 0x02, 0x01, 0x01,
  0x07, 0x08, 0x01, 0x04, 0x64, 0x72, 0x61, 0x77, 0x00, 0x01,
  0x0a, 0x12, 0x01, 0x10, 0x00, 0x41, 0xaa, 0x01, 0x41, 0x8c, 0x01, 0x41, 0xac, 0x02, 0x41, 0xc8, 0x01,
  0x10, 0x00, 0x0b,
]);

function main() {
  const folder = process.argv[2];
  if (!folder) throw new Error('usage: node floor_page.js FOLDER');
  if (!WebAssembly.validate(wasm)) throw new Error('the floor module does not validate');
  fs.mkdirSync(folder, {recursive: true});
  for (const [name, data] of [['index.html', Buffer.from(page)], ['floor.wasm', wasm]]) {
    const file = path.join(folder, name);
    fs.writeFileSync(file, data);
    fs.writeFileSync(file + '.gz', zlib.gzipSync(data, {level: 9}));
    fs.writeFileSync(file + '.br', zlib.brotliCompressSync(data, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}));
  }
}

try { main(); } catch (e) { console.error(`floor_page: ${e.message}`); process.exit(1); }
