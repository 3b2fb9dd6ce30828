"""How a drag, a pause and the power-ups feel through the program: a swipe across three
cells in one frame makes a chain of three in order, five idle seconds start a hint on
a legal chain that the next touch stops, the captures 0.05 s and 0.1 s after a swap's
second tap show both blocks on their way, and one 0.05 s after a bomb shows its blast."""
import math
import os

from e2e import Png, args, check, load_json, run, write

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


def far(c1, c2):
    """Colours far apart (a block's disc against anything else)."""
    return sum(abs(a - b) for a, b in zip(c1, c2)) > 120


GEMS = 'store {"totalGems": 500}\n'
cells = grid(board)
A = cells[0][0]
B = next(bl for col in reversed(cells) for bl in reversed(col) if bl["value"] != A["value"])
C = cells[2][2]
shots = {n: os.path.join(out, n + ".png") for n in ("swap_before", "swap_50ms", "swap_100ms", "swap_after",
                                                  "bomb_before", "bomb_50ms")}
# "tap" is a press frame and a release frame; the swap happens on the release frame, one
# frame before the tap step ends.
game("swap", seed, GEMS + START + """shot %s
click Canvas/gameplayPanel/mainUiPanel/SwapButton
wait 0.5
tap %d %d
wait 0.1
tap %d %d
wait 0.0333
shot %s
wait 0.05
shot %s
wait 0.4
shot %s
""" % (shots["swap_before"], A["screen"][0], A["screen"][1], B["screen"][0], B["screen"][1],
       shots["swap_50ms"], shots["swap_100ms"], shots["swap_after"]))
before, after = Png(shots["swap_before"]), Png(shots["swap_after"])
colour = {k: before.pixel(*bl["screen"]) for k, bl in (("A", A), ("B", B))}
for name in ("swap_50ms", "swap_100ms"):
    mid = Png(shots[name])
    for place in (A, B):
        seen = mid.pixel(*place["screen"])
        # neither block is at either place: each has left its own, neither has landed yet
        check(far(seen, colour["A"]) and far(seen, colour["B"]),
              "%s: a block stands at its place %s (%s; A %s, B %s)" % (name, place["screen"], seen, colour["A"], colour["B"]))
check(not far(after.pixel(*A["screen"]), colour["B"]) and not far(after.pixel(*B["screen"]), colour["A"]),
      "after the swap the two blocks are not in each other's places")

game("bomb", seed, GEMS + START + """shot %s
click Canvas/gameplayPanel/mainUiPanel/BombButton
wait 0.5
tap %d %d
wait 0.0333
shot %s
""" % (shots["bomb_before"], C["screen"][0], C["screen"][1], shots["bomb_50ms"]))
calm, blast = Png(shots["bomb_before"]), Png(shots["bomb_50ms"])
x, y = C["screen"]
seen = blast.pixel(x, y)
check(far(seen, calm.pixel(x, y)) and seen[0] > 200 and seen[1] > 150,
      "no blast at the bombed block %s 0.05 s after the tap: %s (before %s)" % (C["screen"], seen, calm.pixel(x, y)))
print("ok")
