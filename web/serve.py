#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1 and prints its address on a line of its own.

    serve.py DIRECTORY [PORT]

PORT 0 (the default when 8000 is taken) lets the system choose a free port. A file
with a FILE.br or FILE.gz beside it (made by the build) goes out as that, with
Content-Encoding br or gzip and FILE's own Content-Type, to a client that
accepts it: Brotli first (smaller), then gzip, then the file itself, as the
client's Accept-Encoding weighs them (q=0 refuses one).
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


# The packed copies the build makes, by coding: the better first.
PACKED = {"br": ".br", "gzip": ".gz"}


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

    def encodings(self):
        """The codings the client takes, best first by weight, br before gzip at
        equal weight, and the file itself (identity) last unless weighed."""
        weights = {}
        for part in self.headers.get("Accept-Encoding", "").split(","):
            name, _, params = part.strip().partition(";")
            name = name.strip().lower()
            if not name:
                continue
            weight = 1.0
            for param in params.split(";"):
                key, _, value = param.strip().partition("=")
                if key.strip().lower() == "q":
                    try:
                        weight = float(value)
                    except ValueError:
                        weight = 0.0
            weights[name] = weight
        star = weights.get("*")
        ranked = [(weights.get(name, star or 0.0), -rank, name) for rank, name in enumerate(PACKED)]
        # The file itself comes last unless weighed: refused only by q=0 for it or for "*".
        ranked.append((weights.get("identity", 0.001 if star is None or star > 0 else 0.0), -len(PACKED), "identity"))
        return [name for weight, _, name in sorted(ranked, reverse=True) if weight > 0]

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        # A client that refuses every coding still gets the file itself.
        coding = next((c for c in self.encodings() if c == "identity" or os.path.isfile(path + PACKED[c])), "identity")
        coding = None if coding == "identity" else coding
        try:
            file = open(path + PACKED[coding] if coding else path, "rb")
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
            if coding:
                self.send_header("Content-Encoding", coding)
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
