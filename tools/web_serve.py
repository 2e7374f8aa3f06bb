#!/usr/bin/env python3
"""Serves the web build (./web.sh serve): python3 tools/web_serve.py DIR PORT.

Listens on every address, so a phone on the same network can play; the files are sent as they
are, with the types browsers need for WebAssembly and no caching of the page's own files (a
rebuild is seen at the next reload)."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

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
