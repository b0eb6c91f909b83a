#!/usr/bin/env python3
"""Puts the built page together in the build directory.

    package_page.py SOURCE_DIR BUILD_DIR

From web/ it writes index.html (with the sizes of the files the loading bar
counts; the help file, fetched after them, is not counted), the web app manifest, the service worker (with the list of the page's
files and a version that changes with any of them) and the app's icon at 192 and
512 pixels, drawn from the desktop icon's text picture. Then every file of the
page gets a gzip copy (FILE.gz) and a Brotli copy (FILE.br) beside it, which
web/serve.py sends to a browser that takes them. Brotli comes from node's zlib
(node runs Emscripten, so the build has it): NODE names it, "node" otherwise.
"""
import gzip
import hashlib
import json
import os
import struct
import subprocess
import sys
import zlib

# The program's files, loaded by the page with a progress bar, and the help
# file, which the page fetches after them.
PROGRAM = ["qzlaby.js", "qzlaby.wasm", "qzlaby.data"]
HELP = "qzlaby.HLP"
ICON_SIZES = [192, 512]
# The 16 colours of the screen (platform/graphics/screen.cpp).
PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
SIDE = 32


def fail(message):
    print(f"package_page.py: {message}", file=sys.stderr)
    sys.exit(1)


def read_picture(path):
    """The 32 x 32 text picture: '.' transparent (None), a hexadecimal digit a colour."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if line.startswith("#") or (not line and not rows):
                continue
            if len(rows) == SIDE:
                if line.strip():
                    fail(f"{path}:{number}: more than {SIDE} rows")
                continue
            if len(line) != SIDE:
                fail(f"{path}:{number}: a row of {len(line)} characters, not {SIDE}")
            row = []
            for c in line:
                if c == ".":
                    row.append(None)
                elif c in "0123456789abcdefABCDEF":
                    row.append(PALETTE[int(c, 16)])
                else:
                    fail(f"{path}:{number}: '{c}' is neither '.' nor a hexadecimal digit")
            rows.append(row)
    if len(rows) != SIDE:
        fail(f"{path}: {len(rows)} rows, not {SIDE}")
    return rows


def png(pixels, side):
    """An RGBA PNG of the picture, each pixel a side/32 square (side a multiple of 32 or not)."""
    raw = bytearray()
    for y in range(side):
        raw.append(0)
        row = pixels[y * SIDE // side]
        for x in range(side):
            rgb = row[x * SIDE // side]
            raw += b"\0\0\0\0" if rgb is None else bytes((rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, 255))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")


def write(path, data):
    """Writes through a temporary file, so a file of the page is never half written."""
    temporary = path + ".tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


# Reads the named files and writes NAME.br beside each, at Brotli's best (quality
# 11, the largest window): one node process for all of them.
BROTLI = """
const fs = require('fs'), zlib = require('zlib');
const c = zlib.constants;
for (const name of process.argv.slice(1)) {
  const packed = zlib.brotliCompressSync(fs.readFileSync(name), {params: {
    [c.BROTLI_PARAM_QUALITY]: c.BROTLI_MAX_QUALITY, [c.BROTLI_PARAM_LGWIN]: c.BROTLI_MAX_WINDOW_BITS,
    [c.BROTLI_PARAM_SIZE_HINT]: fs.statSync(name).size}});
  fs.writeFileSync(name + '.br.tmp', packed);
  fs.renameSync(name + '.br.tmp', name + '.br');
}
"""


def brotli(paths):
    node = os.environ.get("NODE") or "node"
    try:
        subprocess.run([node, "-e", BROTLI, *paths], check=True)
    except (OSError, subprocess.CalledProcessError) as error:
        fail(f"no Brotli copies: {node}: {error}")


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, build = sys.argv[1], sys.argv[2]
    web = os.path.join(source, "web")
    for name in PROGRAM + [HELP]:
        if not os.path.isfile(os.path.join(build, name)):
            fail(f"{name} is missing in {build}")

    pixels = read_picture(os.path.join(source, "data", "desktop", "qzlaby-icon.txt"))
    icons = []
    for side in ICON_SIZES:
        name = f"qzlaby-{side}.png"
        write(os.path.join(build, name), png(pixels, side))
        icons.append(name)

    sizes = {name: os.path.getsize(os.path.join(build, name)) for name in PROGRAM}
    with open(os.path.join(web, "index.html"), encoding="utf-8") as f:
        page = f.read()
    marker = "/*FILE_SIZES*/{}"
    if marker not in page:
        fail(f"index.html lacks {marker}")
    write(os.path.join(build, "index.html"), page.replace(marker, json.dumps(sizes, sort_keys=True)).encode())
    with open(os.path.join(web, "manifest.webmanifest"), "rb") as f:
        write(os.path.join(build, "manifest.webmanifest"), f.read())

    files = ["./", "index.html", "manifest.webmanifest"] + PROGRAM + [HELP] + icons
    version = hashlib.sha256()
    for name in files[1:]:
        with open(os.path.join(build, name), "rb") as f:
            version.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(web, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    for marker in ("@VERSION@", "@FILES@"):
        if marker not in worker:
            fail(f"sw.js lacks {marker}")
    worker = worker.replace("@VERSION@", version.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    write(os.path.join(build, "sw.js"), worker.encode())

    packed = []
    for name in files[1:] + ["sw.js"]:
        if name.endswith(".png"):
            continue  # compressed already
        path = os.path.join(build, name)
        with open(path, "rb") as f:
            data = f.read()
        write(path + ".gz", gzip.compress(data, compresslevel=9, mtime=0))
        packed.append(path)
    brotli(packed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
