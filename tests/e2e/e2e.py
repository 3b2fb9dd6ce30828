"""Shared helpers of the end-to-end checkers: running chainmerge, reading PNGs and dumps."""
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests
SHOWCASE = 9  # build index of the drawing showcase scene


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def args():
    """The program and a fresh output folder, from the command line."""
    if len(sys.argv) < 3:
        print("usage: %s CHAINMERGE OUTDIR" % sys.argv[0], file=sys.stderr)
        sys.exit(2)
    exe, out = sys.argv[1], sys.argv[2]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    return exe, out


def headless_env():
    """The environment of a machine without a display or a sound card."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER"):
        env.pop(name, None)
    return env


def run(exe, argv, env=None, timeout=120):
    """Runs chainmerge; returns (exit status, stdout, stderr)."""
    p = subprocess.run([exe] + argv, env=env if env is not None else headless_env(),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def write(path, text):
    with open(path, "w") as f:
        f.write(text)
    return path


def load_json(path):
    check(os.path.isfile(path), "no dump at " + path)
    with open(path) as f:
        return json.load(f)


def log_count(dump, line):
    return sum(1 for l in dump["log"] if l == line)


def button(dump, path):
    for b in dump["buttons"]:
        if b["path"] == path:
            return b
    fail("no button %s in the dump; buttons: %s" % (path, [b["path"] for b in dump["buttons"]]))


class Png:
    """An 8-bit, non-interlaced RGB or RGBA PNG, decoded with the standard library."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        check(data[:8] == b"\x89PNG\r\n\x1a\n", path + " does not start with the PNG signature")
        pos, idat, self.width = 8, b"", 0
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
            check(zlib.crc32(kind + body) & 0xffffffff == crc, "bad CRC in chunk %r of %s" % (kind, path))
            if kind == b"IHDR":
                self.width, self.height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
                check(depth == 8 and ctype in (2, 6) and interlace == 0,
                      "%s: unexpected PNG format depth=%d type=%d" % (path, depth, ctype))
                self.bpp = 4 if ctype == 6 else 3
            elif kind == b"IDAT":
                idat += body
            elif kind == b"IEND":
                break
            pos += 12 + length
        check(self.width > 0, path + " has no IHDR")
        self.rows = self._unfilter(zlib.decompress(idat))

    def _unfilter(self, raw):
        stride, bpp, rows, prev = self.width * self.bpp, self.bpp, [], bytearray(self.width * self.bpp)
        for y in range(self.height):
            start = y * (stride + 1)
            ftype, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                if ftype == 1:
                    line[i] = (line[i] + a) & 0xff
                elif ftype == 2:
                    line[i] = (line[i] + b) & 0xff
                elif ftype == 3:
                    line[i] = (line[i] + (a + b) // 2) & 0xff
                elif ftype == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                    line[i] = (line[i] + pred) & 0xff
            rows.append(line)
            prev = line
        return rows

    def pixel(self, x, y):
        """(r, g, b) at a pixel."""
        o = x * self.bpp
        row = self.rows[y]
        return row[o], row[o + 1], row[o + 2]

    def colours(self):
        """The set of distinct (r, g, b) values."""
        seen = set()
        for row in self.rows:
            for o in range(0, len(row), self.bpp):
                seen.add(bytes(row[o:o + 3]))
        return seen
