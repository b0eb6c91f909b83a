#!/usr/bin/env python3
"""web/serve.py as a browser meets it: the gzip copy, and a browser's copy kept
only while it holds the same bytes, whatever the files' dates."""
import gzip
import http.client
import os
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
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
        return response.status, response.getheader("ETag"), response.getheader("Content-Encoding"), response.read()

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


if __name__ == "__main__":
    unittest.main()
