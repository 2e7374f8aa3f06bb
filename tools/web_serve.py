#!/usr/bin/env python3
"""Serves the web build (./web.sh serve): python3 tools/web_serve.py DIR PORT.

Listens on every address, so a phone on the same network can play. The files go with the types
browsers need for WebAssembly, gzip-compressed for a browser that takes it (compressed once per
version of a file and kept), and with no caching of the page's own files (a rebuild is seen at
the next reload)."""
import functools
import gzip
import http.server
import os
import sys
import threading

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".html": "text/html; charset=utf-8",
    ".png": "image/png",
}


class Compressed:
    """The gzip form of each file, made when first asked for and again after the file changes."""

    def __init__(self):
        self.lock = threading.Lock()
        self.kept = {}

    def get(self, path):
        stat = os.stat(path)
        key = (stat.st_mtime_ns, stat.st_size)
        with self.lock:
            hit = self.kept.get(path)
            if hit and hit[0] == key:
                return hit[1]
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=6)
        with self.lock:
            self.kept[path] = (key, body)
        return body


class Handler(http.server.SimpleHTTPRequestHandler):
    compressed = Compressed()

    def do_GET(self):
        path = self.translate_path(self.path.split("?", 1)[0])
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return
        ext = os.path.splitext(path)[1]
        zipped = "gzip" in self.headers.get("Accept-Encoding", "")
        if zipped:
            body = self.compressed.get(path)
        else:
            with open(path, "rb") as f:
                body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        if zipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):  # one short line a request
        sys.stderr.write("web: %s\n" % (format % args))


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: web_serve.py DIR PORT\n")
        return 2
    handler = functools.partial(Handler, directory=sys.argv[1])
    server = http.server.ThreadingHTTPServer(("0.0.0.0", int(sys.argv[2])), handler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
