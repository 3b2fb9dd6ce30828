#!/usr/bin/env python3
"""Serves the web build (a folder of static files) over HTTP.

Listens on 127.0.0.1 unless --lan is given, which listens on every address so that a
phone on the same network can open the page. Prints the address(es) to open.
"""
import argparse
import functools
import http.server
import os
import re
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

    # Pre-compressed twins a build writes beside a file, best first.
    packings = ((".br", "br"), (".gz", "gzip"))

    def accepted_encodings(self):
        """The codings the request's Accept-Encoding takes (none refused with q=0)."""
        taken = set()
        for part in self.headers.get("Accept-Encoding", "").split(","):
            name, _, params = part.strip().partition(";")
            q = re.search(r"q\s*=\s*([0-9.]+)", params)
            try:
                refused = q is not None and float(q.group(1)) == 0
            except ValueError:
                refused = False
            if name and not refused:
                taken.add(name.strip().lower())
        return taken

    def send_head(self):
        # A file built with FILE.br or FILE.gz beside it goes out as that, to a browser
        # that takes the coding: Content-Encoding names it, the type stays the file's
        # own, and Vary tells caches that the answer depends on Accept-Encoding.
        self.varies = False
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        taken = self.accepted_encodings()
        twins = [(suffix, coding) for suffix, coding in self.packings if os.path.isfile(path + suffix)]
        for suffix, coding in twins:
            if coding in taken:
                return self.send_packed(path, path + suffix, coding)
        self.varies = bool(twins)  # the plain file, to a browser that takes neither
        return super().send_head()

    def send_packed(self, path, packed, coding):
        try:
            f = open(packed, "rb")
        except OSError:
            return super().send_head()
        st = os.fstat(f.fileno())
        # Revalidation (the page's files go out with no-cache): an unchanged file is a
        # 304 with no body, so the service worker's copy after a first visit comes from
        # the browser's cache instead of the network.
        tag = '"%x-%x-%s"' % (st.st_mtime_ns, st.st_size, coding)
        modified = self.date_time_string(int(st.st_mtime))
        match = self.headers.get("If-None-Match")
        since = self.headers.get("If-Modified-Since")
        unchanged = tag in [t.strip() for t in match.split(",")] if match else since == modified
        self.send_response(304 if unchanged else 200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", coding)
        self.varies = True
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", modified)
        if unchanged:
            f.close()
            self.end_headers()
            return None
        self.send_header("Content-Length", str(st.st_size))
        self.end_headers()
        return f

    def end_headers(self):
        # The service worker keeps the offline copy; the browser's own cache must not
        # hold on to an older build.
        self.send_header("Cache-Control", "no-cache")
        if getattr(self, "varies", False):
            self.send_header("Vary", "Accept-Encoding")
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
