"""Outputs that can't be written fail (status 1, one line, no cut file left behind) and
never hang on a pipe nobody reads; option errors are escaped and cut; a script may start
with a byte-order mark; SIGHUP ends a run saved, as SIGTERM does; a read-only data folder
shows the saved values and says on screen that they can't be saved."""
import os
import signal
import sqlite3
import subprocess
import time

from e2e import args, check, headless_env, load_json, run, write

exe, out = args()
fifo = os.path.join(out, "fifo")
os.mkfifo(fifo)
script_shot_fifo = write(os.path.join(out, "shot_fifo.txt"), "frames 2\nshot %s\n" % fifo)
script_dump_full = write(os.path.join(out, "dump_full.txt"), "frames 2\ndump /dev/full\n")

# (what, extra arguments, status)
CASES = [
    ("--screenshot /dev/full", ["--screenshot", "/dev/full"], 1),
    ("--dump /dev/full", ["--dump", "/dev/full"], 1),
    ("--dump to a pipe nobody reads", ["--dump", fifo], 1),
    ("--screenshot to a pipe nobody reads", ["--screenshot", fifo], 1),
    ("--record to a pipe nobody reads", ["--record", fifo], 1),
    ("a script's shot to a pipe nobody reads", ["--script", script_shot_fifo], 1),
    ("a script's dump to /dev/full", ["--script", script_dump_full], 1),
    ("--dump /dev/null", ["--dump", "/dev/null"], 0),
]
for what, extra, status in CASES:
    rc, _, err = run(exe, ["--headless", "--frames", "3"] + extra, timeout=30)
    check(rc == status, "%s: exit status %d, stderr %r" % (what, rc, err))
    check(len(err.splitlines()) == (1 if status else 0), "%s: stderr %r" % (what, err))

# A dump to a pipe with a reader goes through.
reader = subprocess.Popen(["cat", fifo], stdout=subprocess.PIPE)
rc, _, err = run(exe, ["--headless", "--frames", "3", "--dump", fifo], timeout=30)
piped = reader.communicate(timeout=30)[0]
check(rc == 0 and piped.startswith(b"{"), "a dump to a read pipe: status %d, %r, stderr %r" % (rc, piped[:20], err))

# A byte-order mark before the first step.
bom = os.path.join(out, "bom.txt")
with open(bom, "wb") as f:
    f.write(b"\xef\xbb\xbfframes 2\nquit\n")
rc, _, err = run(exe, ["--headless", "--script", bom])
check(rc == 0 and err == "", "a script with a byte-order mark: status %d, stderr %r" % (rc, err))

# Option errors: control bytes escaped, long values cut, one line.
for what, value in (("a newline and ESC", "1\n2\x1b[31m"), ("100 KB", "9" * 100000 + "x")):
    rc, _, err = run(exe, ["--headless", "--seed", value])
    check(rc == 2 and len(err.splitlines()) == 1 and "\x1b" not in err and len(err) < 400,
          "an option with %s: status %d, stderr %r" % (what, rc, err[:300]))

# SIGHUP: the run ends within a frame, saved, with its dump and status 0.
data = os.path.join(out, "hup")
dump = os.path.join(out, "hup.json")
long_script = write(os.path.join(out, "long.txt"), "frames 100000000\n")
p = subprocess.Popen([exe, "--headless", "--data-dir", data, "--set", "totalGems=321", "--script", long_script,
                      "--draw-every", "1000", "--dump", dump], env=headless_env(),
                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
db = os.path.join(data, "settings.db")
for _ in range(600):
    if os.path.exists(db):
        break
    time.sleep(0.05)
time.sleep(0.5)
p.send_signal(signal.SIGHUP)
err = p.communicate(timeout=60)[1].decode()
check(p.returncode == 0, "SIGHUP: exit status %d, stderr %r" % (p.returncode, err))
check(load_json(dump)["store"].get("totalGems") == 321, "SIGHUP: the dump's store")
with sqlite3.connect(db) as c:
    check(c.execute("SELECT value FROM settings WHERE key = 'totalGems'").fetchone() == (321,), "SIGHUP: not saved")

# A read-only data folder (a read-only tmpfs stops root too; skipped where nothing can be mounted).
mnt = os.path.join(out, "mnt")
os.makedirs(mnt)
if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", mnt], stderr=subprocess.DEVNULL).returncode == 0:
    try:
        folder = os.path.join(mnt, "data")
        rc, _, err = run(exe, ["--headless", "--frames", "2", "--data-dir", folder, "--set", "totalGems=797",
                               "--set", "highestBaseID=9", "--set", "currentUserName=Ann"])
        check(rc == 0, "saving the game: %d %r" % (rc, err))
        write(os.path.join(mnt, "shot.png"), "old")
        subprocess.run(["mount", "-o", "remount,ro", mnt], check=True)
        dump = os.path.join(out, "ro.json")
        rc, _, err = run(exe, ["--headless", "--frames", "30", "--data-dir", folder, "--dump", dump,
                               "--screenshot", os.path.join(mnt, "shot.png")])
        check(rc == 1 and " values saved in " in err and len(err.splitlines()) == 2, "read-only: status %d, stderr %r" % (rc, err))
        d = load_json(dump)
        check(d["gems"] == 797 and d["store"].get("highestBaseID") == 9 and d["store"].get("currentUserName") == "Ann",
              "read-only: the saved values are not shown: %r" % d["store"])
        notes = [t for t in d["texts"].values() if t.startswith("Your progress can't be saved right now")]
        check(notes == ["Your progress can't be saved right now: the data folder is read-only"], "notice %r" % notes)
        # a full disk: the old picture stays whole and no part of the new one is left
        subprocess.run(["mount", "-o", "remount,rw", mnt], check=True)
        with open(os.path.join(mnt, "filler"), "wb") as f:
            try:
                while True:
                    f.write(b"x" * 65536)
                    f.flush()
            except OSError:
                pass
        rc, _, err = run(exe, ["--headless", "--frames", "3", "--screenshot", os.path.join(mnt, "shot.png")])
        check(rc == 1 and "No space left" in err, "full disk: status %d, stderr %r" % (rc, err))
        check(sorted(os.listdir(mnt)) == ["data", "filler", "shot.png"], "full disk: left %r" % os.listdir(mnt))
        with open(os.path.join(mnt, "shot.png")) as f:
            check(f.read() == "old", "full disk: the old picture was changed")
    finally:
        subprocess.run(["umount", "-l", mnt])
