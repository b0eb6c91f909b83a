#!/usr/bin/env python3
"""web/serve.py as a browser meets it: the Brotli or gzip copy as the browser's
Accept-Encoding weighs them, each file's own content type whatever its coding,
and a browser's copy kept only while it holds the same bytes, whatever the
files' dates. And the build's Brotli copies (web/package_page.py) unpack to
their files."""
import gzip
import http.client
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import package_page  # noqa: E402
import serve  # noqa: E402


class ServeTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        handler = lambda *a, **k: serve.Handler(*a, directory=self.folder.name, **k)  # noqa: E731
        self.server = serve.http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        thread.start()
        self.addCleanup(thread.join, 10)
        self.addCleanup(self.server.server_close)
        self.addCleanup(self.server.shutdown)

    def write(self, name, data, mtime, packed=False):
        path = os.path.join(self.folder.name, name)
        with open(path, "wb") as f:
            f.write(data)
        os.utime(path, (mtime, mtime))
        if packed:
            with open(path + ".gz", "wb") as f:
                f.write(gzip.compress(data, mtime=0))
            os.utime(path + ".gz", (mtime, mtime))

    def get(self, name, **headers):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1], timeout=10)
        self.addCleanup(connection.close)
        connection.request("GET", "/" + name, headers=headers)
        response = connection.getresponse()
        self.last = response
        return response.status, response.getheader("ETag"), response.getheader("Content-Encoding"), response.read()

    def test_the_best_coding_the_browser_takes_with_the_files_own_type(self):
        # Stand-ins for the build's copies: what is sent tells which was chosen.
        files = {"qzlaby.wasm": "application/wasm", "qzlaby.js": "text/javascript", "qzlaby.data": "application/octet-stream",
                 "index.html": "text/html", "manifest.webmanifest": "application/manifest+json"}
        for name in files:
            self.write(name, b"plain " + name.encode(), 1_500_000_000)
            for suffix in (".br", ".gz"):
                with open(os.path.join(self.folder.name, name + suffix), "wb") as f:
                    f.write(suffix.encode() + b" " + name.encode())
        self.write("only-gzip.js", b"plain only-gzip.js", 1_500_000_000, packed=True)
        cases = [  # Accept-Encoding, the coding sent for a file with both copies, for one with gzip only
            ("gzip, deflate, br, zstd", "br", "gzip"),  # Chromium's
            ("gzip, deflate, br", "br", "gzip"),
            ("gzip, deflate", "gzip", "gzip"),
            ("br", "br", None),
            ("BR;Q=1", "br", None),
            ("br;q=0, gzip", "gzip", "gzip"),
            ("br;q=0.0, gzip;q=0.5", "gzip", "gzip"),
            ("br;q=0.4, gzip;q=0.8", "gzip", "gzip"),
            ("br;q=0.9, identity;q=1", None, None),
            ("*", "br", "gzip"),
            ("*;q=0.5, br;q=0", "gzip", "gzip"),
            ("*;q=0", None, None),  # nothing taken: the file itself
            ("identity", None, None),
            ("", None, None),
            (None, None, None),
            ("gzip;q=nonsense, br", "br", None),
            ("deflate, zstd", None, None),
        ]
        for accept, both, gzip_only in cases:
            headers = {} if accept is None else {"Accept-Encoding": accept}
            for name, type in files.items():
                with self.subTest(accept=accept, name=name):
                    status, tag, encoding, body = self.get(name, **headers)
                    self.assertEqual((status, encoding), (200, both))
                    self.assertTrue(self.last.getheader("Content-Type").startswith(type), self.last.getheader("Content-Type"))
                    self.assertEqual(self.last.getheader("Vary"), "Accept-Encoding")
                    self.assertEqual(int(self.last.getheader("Content-Length")), len(body))
                    expected = {"br": b".br ", "gzip": b".gz ", None: b"plain "}[both] + name.encode()
                    self.assertEqual(body, expected)
            with self.subTest(accept=accept, name="only-gzip.js"):
                status, _, encoding, body = self.get("only-gzip.js", **headers)
                self.assertEqual((status, encoding), (200, gzip_only))
                self.assertEqual(gzip.decompress(body) if gzip_only else body, b"plain only-gzip.js")
        # Each coding's bytes have a tag of their own: a copy kept in one coding is not
        # taken for another's.
        _, br_tag, _, _ = self.get("qzlaby.wasm", **{"Accept-Encoding": "br"})
        _, gzip_tag, _, _ = self.get("qzlaby.wasm", **{"Accept-Encoding": "gzip"})
        self.assertNotEqual(br_tag, gzip_tag)
        self.assertEqual(self.get("qzlaby.wasm", **{"Accept-Encoding": "br", "If-None-Match": br_tag})[0], 304)
        self.assertEqual(self.get("qzlaby.wasm", **{"Accept-Encoding": "gzip", "If-None-Match": br_tag})[0], 200)

    def test_a_copy_is_kept_while_the_bytes_are_the_same_and_replaced_by_any_other(self):
        for packed, accept in ((False, "identity"), (True, "gzip"), (True, "identity")):
            with self.subTest(packed=packed, accept=accept):
                name = f"qzlaby-{packed}-{accept}.js"
                self.write(name, b"new build " * 100, 2_000_000_000, packed)
                status, tag, encoding, body = self.get(name, **{"Accept-Encoding": accept})
                self.assertEqual(status, 200)
                self.assertTrue(tag and tag.startswith('"'), tag)
                gzipped = packed and accept == "gzip"
                self.assertEqual(encoding, "gzip" if gzipped else None)
                self.assertEqual(gzip.decompress(body) if gzipped else body, b"new build " * 100)
                # The same bytes: nothing to send.
                status, again, _, body = self.get(name, **{"Accept-Encoding": accept, "If-None-Match": tag,
                                                          "If-Modified-Since": "Thu, 01 Jan 2099 00:00:00 GMT"})
                self.assertEqual((status, again, body), (304, tag, b""))
                # An older build served again: older than the browser's copy, still sent whole.
                self.write(name, b"old build " * 100, 1_000_000_000, packed)
                status, older, _, body = self.get(name, **{"Accept-Encoding": accept, "If-None-Match": tag,
                                                          "If-Modified-Since": "Thu, 01 Jan 2099 00:00:00 GMT"})
                self.assertEqual(status, 200)
                self.assertNotEqual(older, tag)
                self.assertEqual(gzip.decompress(body) if gzipped else body, b"old build " * 100)
                # A date alone keeps nothing.
                status, _, _, body = self.get(name, **{"Accept-Encoding": accept,
                                                      "If-Modified-Since": "Thu, 01 Jan 2099 00:00:00 GMT"})
                self.assertEqual(status, 200)
                self.assertTrue(body)

    def test_the_folder_index_and_a_missing_file(self):
        self.write("index.html", b"<!doctype html>", 1_500_000_000, True)
        status, tag, encoding, body = self.get("", **{"Accept-Encoding": "gzip"})
        self.assertEqual((status, encoding, gzip.decompress(body)), (200, "gzip", b"<!doctype html>"))
        self.assertEqual(self.get("", **{"Accept-Encoding": "gzip", "If-None-Match": f'"x", {tag}'})[0], 304)
        self.assertEqual(self.get("nothing.js")[0], 404)


class BrotliCopyTest(unittest.TestCase):
    @unittest.skipUnless(shutil.which(os.environ.get("NODE") or "node"), "no node")
    def test_the_builds_brotli_copies_unpack_to_their_files(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        files = {"empty.js": b"", "text.js": "é, ü – ".encode() * 5000, "binary.wasm": bytes(range(256)) * 300}
        paths = []
        for name, data in files.items():
            paths.append(os.path.join(folder.name, name))
            with open(paths[-1], "wb") as f:
                f.write(data)
        package_page.brotli(paths)
        unpack = "process.stdout.write(require('zlib').brotliDecompressSync(require('fs').readFileSync(process.argv[1])))"
        for path, data in zip(paths, files.values()):
            with self.subTest(path=os.path.basename(path)):
                packed = path + ".br"
                self.assertFalse(os.path.exists(packed + ".tmp"))
                node = os.environ.get("NODE") or "node"
                self.assertEqual(subprocess.run([node, "-e", unpack, packed], check=True, capture_output=True).stdout, data)
                if len(data) > 1000:
                    self.assertLess(os.path.getsize(packed), len(gzip.compress(data, 9)))


if __name__ == "__main__":
    unittest.main()
