#!/usr/bin/env python3
"""Serves the web build (a folder of static files) over HTTP.

Listens on 127.0.0.1 unless --lan is given, which listens on every address so that a
phone on the same network can open the page. Prints the address(es) to open.
"""
import argparse
import functools
import http.server
import os
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
    }
    quiet = True

    def send_head(self):
        # A file built with a FILE.gz beside it goes out as that, to a browser that
        # takes gzip: Content-Encoding names it, the type stays the file's own.
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        packed = path + ".gz"
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or not os.path.isfile(path) or not os.path.isfile(packed):
            return super().send_head()
        try:
            f = open(packed, "rb")
        except OSError:
            return super().send_head()
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(size))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f

    def end_headers(self):
        # The service worker keeps the offline copy; the browser's own cache must not
        # hold on to an older build.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if not self.quiet:
            super().log_message(fmt, *args)


def lan_addresses():
    """The machine's addresses on its networks (best effort, no traffic is sent)."""
    found = []
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("10.254.254.254", 1))
            found.append(s.getsockname()[0])
    except OSError:
        pass
    try:
        for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
            if info[4][0] not in found and not info[4][0].startswith("127."):
                found.append(info[4][0])
    except OSError:
        pass
    return found


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("folder")
    p.add_argument("--port", type=int, default=8080, help="first port to try (default 8080)")
    p.add_argument("--lan", action="store_true", help="listen on every address, not only this machine")
    p.add_argument("--verbose", action="store_true", help="log every request")
    a = p.parse_args()

    Handler.quiet = not a.verbose
    host = "0.0.0.0" if a.lan else "127.0.0.1"
    handler = functools.partial(Handler, directory=a.folder)
    server = None
    for port in range(a.port, a.port + 20):
        try:
            server = http.server.ThreadingHTTPServer((host, port), handler)
            break
        except OSError:
            continue
    if server is None:
        sys.exit(f"serve-web: no free port from {a.port} to {a.port + 19}")
    port = server.server_address[1]
    print(f"Chain Merge is served at http://127.0.0.1:{port}/", flush=True)
    if a.lan:
        for ip in lan_addresses():
            print(f"  on a phone on the same network: http://{ip}:{port}/", flush=True)
    print("Press Ctrl+C to stop.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
