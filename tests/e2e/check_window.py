"""The real window under a virtual X server: a mouse drag made with xdotool reaches the
game as exactly one press, some moves and one release; the session, recorded with
--record, replays headless to the same dump; the terminal shows at most one line (no
audio device); a script runs in the window too."""
import json
import math
import os
import select
import shutil
import signal
import subprocess
import sys
import time

import xgrab
from e2e import SHOWCASE, SKIP, Png, args, check, load_json, log_count, run, write

TIMEOUT = 60  # seconds for any one wait on Xvfb, xdotool or the game

exe, out = args()
for tool in ("Xvfb", "xdotool"):
    if not shutil.which(tool):
        print("skipped: %s is not installed" % tool)
        sys.exit(SKIP)

procs = []


def stop_all():
    for p in reversed(procs):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


def fail_now(message):
    stop_all()
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def start_xvfb():
    """Starts Xvfb on a free display and returns its number once it takes clients."""
    read_fd, write_fd = os.pipe()
    log = open(os.path.join(out, "xvfb.log"), "w")
    p = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "720x1280x24", "-nolisten", "tcp"],
                         pass_fds=(write_fd,), stdout=log, stderr=log)
    procs.append(p)
    os.close(write_fd)
    number = b""
    with os.fdopen(read_fd, "rb") as r:
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([r], [], [], TIMEOUT)
            chunk = r.read1(16) if ready else b""
            if not chunk:
                fail_now("Xvfb did not start (see %s)" % os.path.join(out, "xvfb.log"))
            number += chunk
    return int(number.strip())


def xdotool(env, *argv):
    p = subprocess.run(["xdotool"] + list(argv), env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=TIMEOUT)
    if p.returncode != 0:
        fail_now("xdotool %s: %s" % (" ".join(argv), p.stderr.decode()))
    return p.stdout.decode()


try:
    display = start_xvfb()
    env = dict(os.environ)
    env.pop("WAYLAND_DISPLAY", None)
    # No SDL_AUDIODRIVER: the machine's own sound, or one line saying there is none.
    env.update({"DISPLAY": ":%d" % display, "SDL_VIDEODRIVER": "x11"})
    env.pop("SDL_AUDIODRIVER", None)
    # In a sanitizer build: SDL's X11 start-up leaves a few D-Bus allocations (a bare SDL program does too).
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    dump, png = os.path.join(out, "window.json"), os.path.join(out, "window.png")
    ready, rec = os.path.join(out, "ready.json"), os.path.join(out, "window-session.txt")
    # The script starts a game and says when the board is there; the window goes on after it.
    start = write(os.path.join(out, "start.txt"), "frames 30\nclick Canvas/menuPanel/PlayButton\nwait 1.5\ndump %s\n"
                  % ready)
    first_log = os.path.join(out, "game.log")
    game_log = open(first_log, "w")
    # The frame limit is a safety net only: the test ends the game itself below.
    game = subprocess.Popen([exe, "--frames", "36000", "--data-dir", os.path.join(out, "data"), "--seed", "5",
                             "--no-tutorial", "--script", start, "--record", rec, "--dump", dump, "--screenshot", png],
                            env=env, stdout=game_log, stderr=game_log)
    procs.append(game)

    wid = xdotool(env, "search", "--sync", "--onlyvisible", "--name", "Chain Merge").split()[0]
    deadline = time.monotonic() + TIMEOUT
    while not os.path.exists(ready) and game.poll() is None and time.monotonic() < deadline:
        time.sleep(0.01)
    board = load_json(ready)
    blocks = [b for c in board["columns"] for b in c["blocks"]]
    pair = next(((a, b) for a in blocks for b in blocks if a["id"] < b["id"] and a["baseId"] == b["baseId"] and
                 math.hypot(a["world"][0] - b["world"][0], a["world"][1] - b["world"][1]) < 0.12), None)
    check(pair is not None, "no equal neighbours on the seed-5 board")
    (ax, ay), (bx, by) = pair[0]["screen"], pair[1]["screen"]
    # A drag from A to B in a few steps, as a hand makes it (a little apart), in window coordinates.
    steps = ["mousemove", "--window", wid, str(ax), str(ay), "mousedown", "1"]
    for i in range(1, 6):
        steps += ["sleep", "0.03", "mousemove", "--window", wid, str(ax + (bx - ax) * i // 5), str(ay + (by - ay) * i // 5)]
    steps += ["sleep", "0.03", "mouseup", "1"]

    def releases():
        with open(rec) as f:
            return f.read().count("release")

    before = releases()
    xdotool(env, *steps)
    # The X server hands the drag over in its own time: wait until the game has played its
    # release (the recording gets each frame as it ends) before asking it to quit.
    deadline = time.monotonic() + TIMEOUT
    while releases() <= before and game.poll() is None and time.monotonic() < deadline:
        time.sleep(0.01)
    # What the window shows: the game's drawing, read back from the X server.
    geometry = xdotool(env, "getwindowgeometry", wid)
    pos = [int(v) for v in geometry.split("Position:")[1].split()[0].split(",")]
    size = [int(v) for v in geometry.split("Geometry:")[1].split()[0].split("x")]
    check(size == [540, 960], "the window is %s points" % size)
    shown = 0
    if xgrab.available():
        deadline = time.monotonic() + TIMEOUT
        while shown <= 50 and time.monotonic() < deadline:  # until the first frame is presented
            rows = xgrab.grab(env["DISPLAY"], pos[0], pos[1], size[0], size[1])
            check(rows is not None, "cannot read the screen of display %s" % env["DISPLAY"])
            shown = len({r[i:i + 3] for r in rows[::4] for i in range(0, len(r), 12)})
        xgrab.save_png(os.path.join(out, "screen.png"), rows)
        check(shown > 50, "the window shows only %d colours" % shown)
    # SDL turns SIGTERM into a quit; the game finishes the frame with the drag, then exits.
    game.send_signal(signal.SIGTERM)
    try:
        rc = game.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        fail_now("the game did not quit on SIGTERM")
    if rc != 0:
        fail_now("exit status %d (see %s)" % (rc, os.path.join(out, "game.log")))

    game_log.flush()
    with open(first_log) as f:
        said = f.read().splitlines()
    check(len(said) <= 1, "the window run printed more than one line: %r" % said)
    d = load_json(dump)
    p = d["pointer"]
    check(d["window"] == [540, 960], "window %s" % d["window"])
    # the script's click on Play, then the drag
    check(p["presses"] == 2 and p["releases"] == 2, "the click and the drag gave %d presses and %d releases" %
          (p["presses"], p["releases"]))
    check(p["moves"] >= 5, "the drag gave only %d moves" % p["moves"])
    check(p["position"] == [bx, by], "the drag ended at %s, not %s" % (p["position"], [bx, by]))
    check(d["frame"] > 0, "no frame ran")
    # The recorded session, replayed headless, ends in the very same state.
    replay = os.path.join(out, "replay.json")
    rc, _, err = run(exe, ["--headless", "--script", rec, "--dump", replay])
    check(rc == 0 and err == "", "the replay: exit status %d, stderr %r" % (rc, err))
    r = load_json(replay)

    def same_run(dump):
        """A dump as two runs of one session share it: block ids count from a process's first dump, and the
        window's log has its audio line."""
        dump = dict(dump, chain=len(dump["chain"]))
        dump["columns"] = [dict(c, blocks=[dict(b, id=0) for b in c["blocks"]]) for c in dump["columns"]]
        dump.pop("log")
        return dump

    a, b = same_run(d), same_run(r)
    for key in a:
        check(a[key] == b[key], "the replay's %s differs: %s, not %s" % (key, json.dumps(b[key])[:300],
                                                                       json.dumps(a[key])[:300]))
    check(r["chain"] or r["score"] > 0, "the drag over %s and %s made no chain" % (pair[0]["label"], pair[1]["label"]))
    img = Png(png)
    check((img.width, img.height) == (540, 960), "the exit picture is %dx%d" % (img.width, img.height))

    # A script in the window: counted frames, a click through the pointer, its own dump, quit.
    mid = os.path.join(out, "script-mid.json")
    script = write(os.path.join(out, "window-script.txt"), """frames 5
click Canvas/menuPanel/PlayButton
dump %s
frames 5
quit
frames 100000
""" % mid)
    end = os.path.join(out, "script-end.json")
    scripted = subprocess.Popen([exe, "--scene", str(SHOWCASE), "--script", script, "--frames", "36000", "--dump", end],
                                env=dict(env, SDL_AUDIODRIVER="dummy"), stdout=game_log, stderr=game_log)
    procs.append(scripted)
    try:
        rc = scripted.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        fail_now("the scripted window did not quit")
    check(rc == 0, "the scripted window: exit status %d" % rc)
    a, b = load_json(mid), load_json(end)
    check(log_count(a, "Play pressed") == 1, "the window's click pressed Play %d times" % log_count(a, "Play pressed"))
    check(b["frame"] == a["frame"] + 5, "quit came %d frames after the dump, not 5" % (b["frame"] - a["frame"]))
    print("ok: %d frames on display :%d, %d colours on screen" % (d["frame"], display, shown))
finally:
    stop_all()
