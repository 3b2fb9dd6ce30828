"""A headless run is quiet unless asked (--verbose); --record writes a session that replays
to the same dump; SIGTERM and SIGINT end a run early as its end would (saved, dumped,
recorded, status 0)."""
import os
import signal
import subprocess
import time

from e2e import args, check, headless_env, load_json, run, write

exe, out = args()

# Nothing on the terminal when nothing goes wrong; the whole log with --verbose.
rc, _, err = run(exe, ["--headless", "--autoplay", "--frames", "300"])
check(rc == 0 and err == "", "a plain headless run printed %r" % err)
rc, _, err = run(exe, ["--headless", "--autoplay", "--frames", "300", "--verbose"])
check(rc == 0 and "False" in err.splitlines(), "--verbose printed %r" % err[:300])

# A recorded bot session replays to the very same dump, frame for frame.
rec, first, again = (os.path.join(out, n) for n in ("bot.txt", "bot.json", "bot-replay.json"))
rc, _, err = run(exe, ["--headless", "--autoplay", "--seed", "11", "--frames", "900", "--record", rec, "--dump", first])
check(rc == 0 and err == "", "recording: %d %r" % (rc, err))
with open(rec) as f:
    lines = f.read().splitlines()
check(lines[-1] == "# 900 frames" and sum(1 for l in lines if l.endswith(tuple("0123456789")) and "step " in l) == 900,
      "the recording does not end with its 900 frames: %r" % lines[-1])
rc, _, err = run(exe, ["--headless", "--script", rec, "--dump", again])
check(rc == 0 and err == "", "replay: %d %r" % (rc, err))
a, b = load_json(first), load_json(again)
check(a["score"] > 0, "the bot scored nothing")
for key in a:
    check(a[key] == b[key], "the replay's %s differs: %s" % (key, str(b[key])[:300]))

# A signal ends a long run after the frame it came in, as the run's end would.
for sig in (signal.SIGTERM, signal.SIGINT):
    name = signal.Signals(sig).name
    data, mid, dump, rec = (os.path.join(out, name + n) for n in ("-data", "-mid.json", ".json", ".txt"))
    script = write(os.path.join(out, name + "-script.txt"), "frames 30\nclick Canvas/menuPanel/PlayButton\nwait 1.5\ndump %s\n"
                   "frames 1000000000\n" % mid)
    p = subprocess.Popen([exe, "--headless", "--no-tutorial", "--data-dir", data, "--script", script, "--dump", dump, "--record", rec],
                         env=headless_env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    deadline = time.monotonic() + 60
    while not os.path.exists(mid) and p.poll() is None and time.monotonic() < deadline:
        time.sleep(0.01)
    check(p.poll() is None, "%s: the run ended before the signal" % name)
    p.send_signal(sig)
    try:
        _, err = p.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        p.kill()
        check(False, "%s did not end the run" % name)
    check(p.returncode == 0 and err == b"", "%s: exit status %d, stderr %r" % (name, p.returncode, err))
    d = load_json(dump)
    check(120 <= d["frame"] < 1000000000, "%s: stopped at frame %d" % (name, d["frame"]))
    check("Column0_0" in d["store"], "%s: the board was not saved at the end: %s" % (name, sorted(d["store"])))
    replay = os.path.join(out, name + "-replay.json")
    rc, _, err = run(exe, ["--headless", "--script", rec, "--dump", replay])
    check(rc == 0 and load_json(replay)["frame"] == d["frame"], "%s: the recording replays to frame %s, not %d" %
          (name, load_json(replay)["frame"] if rc == 0 else rc, d["frame"]))
print("ok")
