#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 with the headers that let a page use threads.

A build linked with -pthread needs SharedArrayBuffer, which browsers give only
to cross-origin isolated pages. Prints the chosen port on its first line.

    serve_isolated.py DIR [PORT]
"""
import functools
import http.server
import sys


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: serve_isolated.py DIR [PORT]")
    handler = functools.partial(IsolatedHandler, directory=sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
