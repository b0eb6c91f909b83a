#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1 and prints its address on a line of its own.

    serve.py DIRECTORY [PORT]

PORT 0 (the default when 8000 is taken) lets the system choose a free port. A file
with a FILE.gz beside it (made by the build) goes out as that, with
Content-Encoding: gzip and FILE's own Content-Type, to a client that accepts gzip.
Every file goes with an ETag made from its bytes, and a request whose If-None-Match
names it gets 304; dates are not compared, so a file that differs in any way, newer
or older, is sent whole.
"""
import functools
import hashlib
import http.server
import os
import sys


def entity_tag(file):
    """The tag of an open file's bytes (read from the start; the file is left there)."""
    digest = hashlib.sha256()
    for block in iter(lambda: file.read(1 << 16), b""):
        digest.update(block)
    file.seek(0)
    return '"' + digest.hexdigest()[:32] + '"'


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript; charset=utf-8",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
        ".webmanifest": "application/manifest+json; charset=utf-8",
        ".png": "image/png",
    }

    def accepts_gzip(self):
        for part in self.headers.get("Accept-Encoding", "").split(","):
            name, _, params = part.strip().partition(";")
            if name.strip().lower() in ("gzip", "*") and params.replace(" ", "") not in ("q=0", "q=0.0"):
                return True
        return False

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        packed = path + ".gz"
        gzipped = os.path.isfile(packed) and self.accepts_gzip()
        try:
            file = open(packed if gzipped else path, "rb")
        except OSError:
            return super().send_head()
        try:
            size = os.fstat(file.fileno()).st_size
            tag = entity_tag(file)
            # The browser's copy is the one to keep only when it is the same bytes:
            # a file's date says nothing when an older build is served again.
            if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
                self.send_response(304)
                self.send_header("ETag", tag)
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                file.close()
                return None
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            if gzipped:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(size))
            self.send_header("ETag", tag)
            self.end_headers()
            return file
        except Exception:
            file.close()
            raise

    def end_headers(self):
        # A rebuilt page is always the one loaded (the service worker keeps it for offline use).
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    directory = sys.argv[1]
    ports = [int(sys.argv[2])] if len(sys.argv) > 2 else [8000, 0]
    handler = functools.partial(Handler, directory=directory)
    server = None
    for port in ports:
        try:
            server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
            break
        except OSError as error:
            last_error = error
    if server is None:
        print(f"serve.py: cannot listen on 127.0.0.1: {last_error}", file=sys.stderr)
        return 1
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
