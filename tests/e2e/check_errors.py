"""Bad options and bad scripts stop with one line on stderr and status 2 (an output that
cannot be written: status 1); a window without a display too; odd but valid scripts run to
the end."""
import os
import time

from e2e import SHOWCASE, args, check, headless_env, load_json, run, write

exe, out = args()

BAD_OPTIONS = [
    (["--bogus"], "--bogus"),
    (["--frames"], "--frames"),
    (["--frames", "ten"], "--frames"),
    (["--frames", "-1"], "--frames"),
    (["--seed", "4294967296"], "--seed"),
    (["--size", "540by960"], "--size"),
    (["--size", "0x960"], "--size"),
    (["--ads", "banner"], "--ads"),
    (["--set", "novalue"], "--set"),
    (["--set", "big=99999999999"], "--set"),
    (["--headless", "--script"], "--script"),
    (["--scene", "first"], "--scene"),
    (["--headless", "--scene", "7"], "--scene"),
    (["--headless", "--set", "totalGems=many"], "totalGems"),
    (["--headless", "--set", "extraBigNumberAddition=s:1"], "extraBigNumberAddition"),
    (["--headless", "--set", "language=xx"], "language"),
    (["--headless", "--record"], "--record"),
    # no --headless and no display: one line saying how to run without one, before anything is read or written
    (["--frames", "5", "--dump", "/nonexistent/d.json"], "--headless"),
    (["--check-display"], "--headless"),
    # "--key=value" spells "--key value": the same checks, and a switch takes no value
    (["--frames=ten"], "--frames"),
    (["--headless=yes"], "--headless"),
    (["--bogus=1"], "--bogus"),
]
for argv, name in BAD_OPTIONS:
    rc, _, err = run(exe, argv)
    lines = err.splitlines()
    check(rc == 2, "%s: exit status %d, not 2" % (argv, rc))
    check(len(lines) == 1 and name in lines[0], "%s: stderr should be one line naming %s: %r" % (argv, name, err))

# The window refuses SDL's drivers that show nothing, and says so at once.
for driver in ("offscreen", "dummy"):
    env = dict(headless_env(), SDL_VIDEODRIVER=driver)
    began = time.monotonic()
    rc, _, err = run(exe, ["--frames", "3"], env=env)
    check(rc == 2 and len(err.splitlines()) == 1 and driver in err and "--headless" in err,
          "SDL_VIDEODRIVER=%s: %d %r" % (driver, rc, err))

LONG = "x" * 5000
BAD_SCRIPTS = [
    ("frames 2\n\n# fine so far\njump 3\n", 4, "jump"),
    ("wait soon\n", 1, "soon"),
    ("wait -1\n", 1, "-1"),
    ("frames 1.5\n", 1, "1.5"),
    ("press 10\n", 1, "press"),
    ("tap 10 y\n", 1, "y"),
    ("release now\n", 1, "release"),
    ("click\n", 1, "click"),
    ("frames 3\nclick Canvas/menuPanel/NoSuchButton\n", 2, "NoSuchButton"),
    ("frames 3\nclick Canvas/menuPanel/Title\n", 2, "Title"),
    ("frames 9223372036854775807\n", 1, "1000000000"),
    ("frames 1000000001\n", 1, "1000000000"),
    ("wait 1e300\n", 1, "1e300"),
    ("step 61\n", 1, "frame time"),
    ("press 1e39 0\n", 1, "1e39"),
    ("resize 0 10\n", 1, "'0 10'"),
    ("press 1 1; tap 2 2\n", 1, "tap"),
    ("press 1 1;; release\n", 1, "empty"),
    ("text hello\n", 1, "JSON"),
    ("store [1, 2]\n", 1, "store"),
    ("store {\"big\": 99999999999}\n", 1, "big"),
    ("frames 1\noptions --seed 3\n", 2, "options"),
    ("options --frames 3\n", 1, "--frames"),
    ("options --seed x\n", 1, "--seed"),
    # what the file says is shown escaped and cut short
    ("jump\x1b[2J\x07now\n", 1, "jump\\x1b[2J\\x07now"),
    ("%s\n" % LONG, 1, "x" * 150 + "..."),
]
for i, (text, line, word) in enumerate(BAD_SCRIPTS):
    script = write(os.path.join(out, "bad%d.txt" % i), text)
    dump = os.path.join(out, "bad%d.json" % i)
    rc, _, err = run(exe, ["--headless", "--scene", str(SHOWCASE), "--script", script, "--dump", dump])
    lines = err.splitlines()
    where = "%s:%d:" % (script, line)
    check(rc == 2, "%r: exit status %d, not 2" % (text, rc))
    check(len(lines) == 1 and lines[0].startswith(where) and word in lines[0] and len(lines[0]) < 300,
          "%r: stderr should be one line '%s ...%s...': %r" % (text[:80], where, word, err[:400]))
    check("\x1b" not in err and "\x07" not in err, "%r: control bytes reach the terminal" % text[:80])

# A script is a regular file of at most 16 MB: a folder, a device, a pipe and a huge file are refused at once.
big = os.path.join(out, "big.txt")
with open(big, "w") as f:
    f.truncate(16 * 1024 * 1024 + 1)
fifo = os.path.join(out, "fifo")
os.mkfifo(fifo)
for path, why in ((out, "folder"), ("/dev/zero", "regular"), (fifo, "regular"), (big, "16 MB")):
    rc, _, err = run(exe, ["--headless", "--script", path], timeout=20)
    check(rc == 2 and len(err.splitlines()) == 1 and why in err, "--script %s: %d %r" % (path, rc, err))

rc, _, err = run(exe, ["--headless", "--script", os.path.join(out, "missing.txt")])
check(rc == 2 and len(err.splitlines()) == 1 and "missing.txt" in err, "a missing script: %d %r" % (rc, err))

# A script never breaks the game (the real one, from scene 0): points off the window, a release with nothing held, a
# second press while held (the same press), zero waits, pause twice.
ODD = """# odd but valid
release
press -50 -50
press 10000 10000
move -1e6 3e6
release
release
frames 1
tap -1 -1
tap 539 959
wait 0
frames 0
pause
pause
resume
   move 100 100   # trailing comment
shot %s
dump %s
frames 3
""" % (os.path.join(out, "odd-mid.png"), os.path.join(out, "odd-mid.json"))
script = write(os.path.join(out, "odd.txt"), ODD)
end = os.path.join(out, "odd-end.json")
rc, _, err = run(exe, ["--headless", "--script", script, "--dump", end])
check(rc == 0, "odd script: exit status %d, stderr %r" % (rc, err))
check(os.path.isfile(os.path.join(out, "odd-mid.png")), "the script's shot was not written")
mid, last = load_json(os.path.join(out, "odd-mid.json")), load_json(end)
check(last["frame"] == mid["frame"] + 3, "frames 3 ran %d frames" % (last["frame"] - mid["frame"]))
check(last["pointer"]["presses"] == 3 and last["pointer"]["releases"] == 3,
      "odd script pointer totals: %s" % last["pointer"])
check(not last["pointer"]["held"], "the pointer is still held")

# A script ends the run at its end or at quit, whichever comes first, and --frames too.
for text, frames, expected in (("frames 5\n", None, 5), ("frames 5\nquit\nframes 50\n", None, 5),
                               ("wait 0.5\n", None, 30), ("frames 500\n", 7, 7)):
    script = write(os.path.join(out, "stop.txt"), text)
    dump = os.path.join(out, "stop.json")
    argv = ["--headless", "--script", script, "--dump", dump] + (["--frames", str(frames)] if frames else [])
    rc, _, err = run(exe, argv)
    check(rc == 0, "%r: exit status %d, stderr %r" % (text, rc, err))
    got = load_json(dump)["frame"]
    check(got == expected, "%r with --frames %s stopped at frame %d, not %d" % (text, frames, got, expected))

# Outputs that cannot be written: status 1, one line each.
missing_dir = os.path.join(out, "no-such-folder")
for argv in (["--dump", os.path.join(missing_dir, "d.json")], ["--screenshot", os.path.join(missing_dir, "p.png")],
             ["--record", os.path.join(missing_dir, "r.txt")]):
    rc, _, err = run(exe, ["--headless", "--frames", "2"] + argv)
    check(rc == 1 and len(err.splitlines()) == 1 and "no-such-folder" in err, "%s: %d %r" % (argv, rc, err))
script = write(os.path.join(out, "shot.txt"), "frames 1\nshot %s\nframes 5\n" % os.path.join(missing_dir, "s.png"))
rc, _, err = run(exe, ["--headless", "--script", script])
check(rc == 1 and len(err.splitlines()) == 1 and err.startswith(script + ":2:"), "unwritable shot: %d %r" % (rc, err))
print("ok")
