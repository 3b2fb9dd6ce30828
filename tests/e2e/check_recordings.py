"""Sessions recorded with --record (in the window) and kept in tests/e2e/recordings replay
headless to the state they ended in: the blocks, score, gems, game state, panels and store
of NAME.expect.json. With --update the expectations are written from the replays instead
(after a change that is meant to alter what the sessions lead to)."""
import json
import os
import sys

from e2e import args, check, load_json, run

update = "--update" in sys.argv
if update:
    sys.argv.remove("--update")
exe, out = args()
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "recordings")
# What a day's first look writes: the calendar, not the session.
CALENDAR = {"dailyReward.latestSeenDay"}


def outcome(dump):
    """The part of a dump a session is judged by."""
    return {
        "gameState": dump["gameState"],
        "score": dump["score"],
        "gems": dump["gems"],
        "columns": [[[b["baseId"], b["label"]] for b in c["blocks"]] for c in dump["columns"]],
        "panels": {k: v for k, v in dump["panels"].items() if v},
        "store": {k: v for k, v in dump["store"].items() if k not in CALENDAR},
    }


names = sorted(f[:-4] for f in os.listdir(here) if f.endswith(".txt"))
check(names, "no recordings in " + here)
for name in names:
    script, expect = os.path.join(here, name + ".txt"), os.path.join(here, name + ".expect.json")
    dump = os.path.join(out, name + ".json")
    rc, _, err = run(exe, ["--headless", "--script", script, "--dump", dump])
    check(rc == 0 and err == "", "%s: exit status %d, stderr %r" % (name, rc, err))
    got = outcome(load_json(dump))
    if update:
        with open(expect, "w") as f:
            json.dump(got, f, indent=1, sort_keys=True)
            f.write("\n")
        continue
    want = load_json(expect)
    for key in want:
        check(got[key] == want[key], "%s: %s is %s, not %s" % (name, key, json.dumps(got[key]), json.dumps(want[key])))
print("ok: %s %s" % ("updated" if update else "replayed", ", ".join(names)))
