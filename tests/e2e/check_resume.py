"""The board in play outlives the program: a run killed with SIGKILL after a pause has
saved (the system ending a background app) leaves its board, and the next launch, with
another seed, shows it block for block; a quit does the same."""
import json
import os
import signal
import subprocess
import time

from e2e import args, check, headless_env, load_json, run, write

exe, out = args()


def blocks(dump):
    return [[b["baseId"] for b in c["blocks"]] for c in dump["columns"]]


def relaunch(data, name, seed):
    """A new launch on the same data folder: the menu, then Play; its dump."""
    dump = os.path.join(out, name + ".json")
    script = write(os.path.join(out, name + ".txt"), "frames 30\nclick Canvas/menuPanel/PlayButton\nwait 1.5\n")
    rc, _, err = run(exe, ["--headless", "--no-tutorial", "--seed", str(seed), "--data-dir", data, "--script", script,
                           "--dump", dump])
    check(rc == 0 and err == "", "%s: exit status %d, stderr %r" % (name, rc, err))
    return load_json(dump)


# Killed after a reported save: the pause writes the board, the dump reports it.
data, mid = os.path.join(out, "killed-data"), os.path.join(out, "killed-mid.json")
script = write(os.path.join(out, "killed.txt"), "frames 30\nclick Canvas/menuPanel/PlayButton\nwait 1.5\n"
               "pause\ndump %s\nresume\nframes 1000000000\n" % mid)
p = subprocess.Popen([exe, "--headless", "--no-tutorial", "--seed", "5", "--data-dir", data, "--script", script],
                     env=headless_env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
saved, deadline = None, time.monotonic() + 60
while saved is None and p.poll() is None and time.monotonic() < deadline:
    try:
        with open(mid) as f:
            saved = json.load(f)
    except (OSError, ValueError):
        time.sleep(0.01)
check(saved is not None and p.poll() is None, "the run ended before it reported its save")
p.send_signal(signal.SIGKILL)
p.communicate(timeout=30)
check(saved["store"].get("savedBoard") == 1, "the pause saved no board: %s" % sorted(saved["store"]))
back = relaunch(data, "after-kill", 77)
check(blocks(back) == blocks(saved), "after SIGKILL the board is %s, not %s" % (blocks(back), blocks(saved)))
check(back["score"] == saved["score"], "the score came back as %s, not %s" % (back["score"], saved["score"]))

# A quit (the end of a run) saves it too; a restart then deals a fresh one.
data, left = os.path.join(out, "quit-data"), os.path.join(out, "quit.json")
script = write(os.path.join(out, "quit.txt"), "frames 30\nclick Canvas/menuPanel/PlayButton\nwait 1.5\n")
rc, _, err = run(exe, ["--headless", "--no-tutorial", "--seed", "6", "--data-dir", data, "--script", script,
                       "--dump", left])
check(rc == 0 and err == "", "quit run: %d %r" % (rc, err))
back = relaunch(data, "after-quit", 8)
check(blocks(back) == blocks(load_json(left)), "after a quit the board is %s, not %s" %
      (blocks(back), blocks(load_json(left))))
print("ok")
