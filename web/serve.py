#!/usr/bin/env python3
"""Serves a site that web/publish.py made, as a real host should (scripts/web --serve).

    serve.py SITE_DIR [PORT] [--bind ADDRESS]

A browser that accepts brotli or gzip gets the precompressed copy with its Content-Encoding.
Hashed names never change their content: a year's cache, immutable. The page, the manifest
and the service worker must be asked again every time (no-cache), or an update would wait.
"""
import http.server
import os
import re
import sys
from pathlib import Path

HASHED = re.compile(r'\.[0-9a-f]{10}\.[a-z0-9]+$')  # as web/publish.py names them
TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
    '.svg': 'image/svg+xml', '.json': 'application/json',
}
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))  # the smaller first


def handler_for(root):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = 'HTTP/1.1'

        def do_HEAD(self):
            self.answer(body=False)

        def do_GET(self):
            self.answer(body=True)

        def answer(self, body):
            name = self.path.split('?', 1)[0].split('#', 1)[0].lstrip('/') or 'index.html'
            path = (root / name).resolve()
            if root not in path.parents or not path.is_file() or path.suffix in ('.gz', '.br'):
                self.send_error(404)
                return
            accepted = {e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')}
            encoding, sent = None, path
            for name_, ext in ENCODINGS:
                if name_ in accepted and Path(str(path) + ext).is_file():
                    encoding, sent = name_, Path(str(path) + ext)
                    break
            data = sent.read_bytes()
            self.send_response(200)
            self.send_header('Content-Type', TYPES.get(path.suffix, 'application/octet-stream'))
            self.send_header('Content-Length', str(len(data)))
            if encoding:
                self.send_header('Content-Encoding', encoding)
            self.send_header('Vary', 'Accept-Encoding')
            self.send_header('Cache-Control', 'public, max-age=31536000, immutable' if HASHED.search(path.name)
                             else 'no-cache')
            self.end_headers()
            if body:
                self.wfile.write(data)

        def log_message(self, *args):
            if os.environ.get('QT_WEB_LOG'):
                super().log_message(*args)

    return Handler


def main():
    args = sys.argv[1:]
    bind = '127.0.0.1'
    if '--bind' in args:
        at = args.index('--bind')
        bind = args[at + 1]
        del args[at:at + 2]
    if not args or len(args) > 2:
        sys.exit(__doc__)
    root = Path(args[0]).resolve()
    port = int(args[1]) if len(args) > 1 else 8080
    server = http.server.ThreadingHTTPServer((bind, port), handler_for(root))
    print(f'serving {root} on http://{bind}:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
