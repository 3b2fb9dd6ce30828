"""How a drag and a pause feel through the program: a swipe across three cells in one
frame makes a chain of three in order, and five idle seconds start a hint on a legal
chain that the next touch stops."""
import math
import os

from e2e import args, check, load_json, run, write

exe, out = args()
PLAY = "Canvas/menuPanel/PlayButton"
START = "frames 30\nclick %s\nwait 1.5\n" % PLAY


def game(name, seed, steps):
    script = write(os.path.join(out, name + ".txt"), steps)
    rc, _, err = run(exe, ["--headless", "--no-tutorial", "--seed", str(seed), "--data-dir",
                           os.path.join(out, name), "--script", script])
    check(rc == 0, "%s: exit status %d, stderr %r" % (name, rc, err))


def grid(d):
    return [col["blocks"] for col in d["columns"]]


def straight_three(cells):
    """Three cells in a straight line (a row or a column) that make a legal chain."""
    for c in range(5):
        for r in range(5):
            for dc, dr in ((0, 1), (1, 0)):
                if c + 2 * dc > 4 or r + 2 * dr > 4:
                    continue
                a, b, e = cells[c][r], cells[c + dc][r + dr], cells[c + 2 * dc][r + 2 * dr]
                if a["value"] == b["value"] and e["value"] in (b["value"], 2 * b["value"]):
                    return a, b, e
    return None


# A seed whose board has three cells in a line that chain.
found = None
for seed in range(1, 40):
    path = os.path.join(out, "board%d.json" % seed)
    game("board%d" % seed, seed, START + "dump %s\n" % path)
    d = load_json(path)
    line = straight_three(grid(d))
    if line:
        found = seed, d, line
        break
check(found is not None, "no board with three chaining cells in a line")
seed, board, (a, b, e) = found

# The whole swipe lands in one frame: the middle cell is only on the segment.
swipe = os.path.join(out, "swipe.json")
game("swipe", seed, START + """press %d %d
frames 1
move %d %d
frames 1
dump %s
shot %s
release
""" % (a["screen"][0], a["screen"][1], e["screen"][0], e["screen"][1], swipe, os.path.join(out, "swipe.png")))
s = load_json(swipe)
check(s["chain"] == [a["id"], b["id"], e["id"]], "fast swipe chain %s, wanted %s" % (s["chain"], [a["id"], b["id"], e["id"]]))

# Idle: nothing at 4.8 s, a hint from 5 s on, gone at the next touch.
early, idle, touched = (os.path.join(out, n + ".json") for n in ("early", "idle", "touched"))
game("idle", seed, START + """dump %s
wait 5.2
dump %s
shot %s
tap 30 200
frames 2
dump %s
""" % (early, idle, os.path.join(out, "idle.png"), touched))
# The wait before the first dump is 1.5 s of the 5 idle seconds.
check(load_json(early)["hint"] == [], "a hint before 5 idle seconds: %s" % load_json(early)["hint"])
i = load_json(idle)
hint = i["hint"]
check(len(hint) >= 2, "no hint after 5 idle seconds: %s" % hint)
blocks = {bl["id"]: bl for col in i["columns"] for bl in col["blocks"]}
check(all(h in blocks for h in hint), "hint %s names blocks not on the board" % hint)
chain = [blocks[h] for h in hint]
for k in range(1, len(chain)):
    p, q = chain[k - 1], chain[k]
    near = math.hypot(p["world"][0] - q["world"][0], p["world"][1] - q["world"][1]) < 0.18
    ok = q["value"] == p["value"] or (k >= 2 and q["value"] == 2 * p["value"])
    check(near and ok, "hint step %s -> %s is not a legal chain step" % (p, q))
check(load_json(touched)["hint"] == [], "the hint stayed after a touch: %s" % load_json(touched)["hint"])
print("ok")
