"""One copy of the game per data folder: a second copy on the folder of a running one
says so in one line and exits with status 2 without touching the folder; headless runs
without --data-dir need no lock; once the first copy is gone the folder is free again."""
import fcntl
import os
import subprocess
import time

from e2e import args, check, headless_env, load_json, run

exe, out = args()
data = os.path.join(out, "data")
lock = os.path.join(data, "chainmerge.lock")


def held():
    """True while some process holds the folder's lock."""
    if not os.path.exists(lock):
        return False
    with open(lock) as f:
        try:
            fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            return True
        fcntl.flock(f, fcntl.LOCK_UN)
        return False


first = subprocess.Popen([exe, "--headless", "--data-dir", data, "--set", "coins=9", "--frames", "100000000",
                          "--draw-every", "1000"], env=headless_env(),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    deadline = time.time() + 60
    # held, and its settings open (the -wal file is there while they are)
    while not (held() and os.path.exists(os.path.join(data, "settings.db-wal"))) and time.time() < deadline \
            and first.poll() is None:
        time.sleep(0.05)
    check(held(), "the first copy never took the lock on " + data)

    before = sorted(os.listdir(data))
    rc, _, err = run(exe, ["--headless", "--data-dir", data, "--set", "coins=1", "--frames", "1"])
    check(rc == 2, "second copy: exit status %d, stderr %r" % (rc, err))
    lines = err.strip().splitlines()
    check(len(lines) == 1 and data in lines[0] and "in use" in lines[0], "second copy said %r" % err)
    check(sorted(os.listdir(data)) == before, "the second copy changed the folder: %s" % os.listdir(data))

    dump = os.path.join(out, "memory.json")
    rc, _, err = run(exe, ["--headless", "--frames", "1", "--dump", dump])
    check(rc == 0, "a run without --data-dir beside it: exit status %d, stderr %r" % (rc, err))
finally:
    first.kill()
    first.wait()

dump = os.path.join(out, "after.json")
rc, _, err = run(exe, ["--headless", "--data-dir", data, "--frames", "1", "--dump", dump])
check(rc == 0, "after the first copy ended: exit status %d, stderr %r" % (rc, err))
check(load_json(dump)["store"].get("coins") == 9, "the first copy's coins are gone: %s" % load_json(dump)["store"])
print("ok")
