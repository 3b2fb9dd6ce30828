"""The game board through the program: a fresh board of 25 blocks in five columns at the
slot heights, a drag over two equal neighbours with its preview, the merge and its score;
the first-launch tutorial and --no-tutorial."""
import math
import os

from e2e import args, check, load_json, run, write

exe, out = args()
LABELS = {2: "2", 4: "4", 8: "8", 16: "16", 32: "32", 64: "64"}
PLAY = "Canvas/menuPanel/PlayButton"


def game(name, steps, extra):
    script = write(os.path.join(out, name + ".txt"), steps)
    rc, _, err = run(exe, ["--headless", "--data-dir", os.path.join(out, name), "--seed", "5", "--script", script] + extra)
    check(rc == 0, "%s: exit status %d, stderr %r" % (name, rc, err))


def equal_neighbours(blocks):
    for a in blocks:
        for b in blocks:
            if a["id"] < b["id"] and a["baseId"] == b["baseId"]:
                d = math.hypot(a["world"][0] - b["world"][0], a["world"][1] - b["world"][1])
                if d < 0.12:
                    return a, b
    return None


start = "frames 30\nclick %s\nwait 1.5\n" % PLAY
board = os.path.join(out, "board.json")
game("board", start + "dump %s\n" % board, ["--no-tutorial"])
d = load_json(board)
check(d["scene"] == 1 and d["gameState"] == "Running" and not d["isToturial"], "state %s %s %s" %
      (d["scene"], d["gameState"], d["isToturial"]))
check(d["panels"].get("menuPanel") is False and d["panels"].get("gameplayPanel") is True, "panels %s" % d["panels"])
check(len(d["columns"]) == 5, "%d columns" % len(d["columns"]))
ids, blocks = set(), []
for c, col in enumerate(d["columns"]):
    check(col["name"] == "Column%d" % c, "column name %s" % col["name"])
    check(len(col["blocks"]) == 5, "%s has %d blocks" % (col["name"], len(col["blocks"])))
    for i, b in enumerate(col["blocks"]):
        check(0 <= b["baseId"] <= 3 and b["value"] == 2 ** (b["baseId"] + 1), "block %s" % b)
        check(b["label"] == LABELS[b["value"]] and b["active"], "label of %s" % b)
        check(abs(b["world"][1] - (col["blocks"][0]["world"][1] + 0.115 * i)) < 1e-3, "slot height of %s" % b)
        check(abs(b["world"][0] - (d["columns"][0]["blocks"][0]["world"][0] + 0.115 * c)) < 1e-3, "column x of %s" % b)
        check(0 <= b["screen"][0] <= 540 and 0 <= b["screen"][1] <= 960, "on screen: %s" % b)
        ids.add(b["id"])
        blocks.append(b)
check(len(ids) == 25, "ids are not unique: %s" % sorted(ids))
check(d["preview"] is not None and not d["preview"]["active"], "preview %s" % d["preview"])
check(d["texts"].get("UiManager.scoreText") == "0" and d["texts"].get("GameTextUpdater.gemsText") == "0",
      "texts %s" % d["texts"])

pair = equal_neighbours(blocks)
check(pair is not None, "no equal neighbours on the seed-5 board")
a, b = pair
drag, after = os.path.join(out, "drag.json"), os.path.join(out, "after.json")
game("merge", start + """press %d %d
frames 3
move %d %d
frames 3
dump %s
shot %s
release
wait 1.5
dump %s
""" % (a["screen"][0], a["screen"][1], b["screen"][0], b["screen"][1], drag, os.path.join(out, "drag.png"), after),
     ["--no-tutorial"])
dd, da = load_json(drag), load_json(after)
check(len(dd["chain"]) == 2, "chain while dragging: %s (pair %s, %s)" % (dd["chain"], a, b))
merged = a["baseId"] + 1
check(dd["preview"]["active"] and dd["preview"]["baseId"] == merged, "preview while dragging: %s" % dd["preview"])
check(da["chain"] == [], "chain after the merge: %s" % da["chain"])
check(da["score"] == 2 ** (merged + 1), "score %s after merging two %d" % (da["score"], a["value"]))
check(da["store"].get("score") == str(2 ** (merged + 1)), "stored score %s" % da["store"].get("score"))
check(all(len(c["blocks"]) == 5 for c in da["columns"]), "columns refilled: %s" % [len(c["blocks"]) for c in da["columns"]])

# A drag written the natural way, one step a line with no frames between, merges the pair.
steps = ["press %d %d" % tuple(a["screen"])]
steps += ["move %d %d" % (a["screen"][0] + (b["screen"][0] - a["screen"][0]) * i // 6,
                          a["screen"][1] + (b["screen"][1] - a["screen"][1]) * i // 6) for i in range(1, 7)]
natural = os.path.join(out, "natural.json")
game("natural-drag", start + "\n".join(steps) + "\nrelease\nwait 1.5\ndump %s\n" % natural, ["--no-tutorial"])
check(load_json(natural)["score"] == 2 ** (merged + 1), "a drag one step a line scored %s" % load_json(natural)["score"])

# A first launch teaches on prepared batches; the columns stay empty.
tut = os.path.join(out, "tutorial.json")
game("tutorial", start + "dump %s\n" % tut, [])
t = load_json(tut)
check(t["isToturial"] and all(c["blocks"] == [] for c in t["columns"]), "tutorial board %s" % t["columns"])
check(t["tutorial"]["step"] == 0 and [x["active"] for x in t["tutorial"]["batches"]][0], "tutorial %s" % t["tutorial"])
first = [x for x in t["tutorial"]["batches"][0]["blocks"]]
check(all(x["label"] == LABELS[x["value"]] for x in first), "tutorial labels %s" % first)
p = equal_neighbours(first)
check(p is not None, "batch 0 has no pair")
stepped = os.path.join(out, "stepped.json")
game("tutorial-step", start + "press %d %d\nframes 3\nmove %d %d\nframes 3\nrelease\nwait 1\ndump %s\n" %
     (p[0]["screen"][0], p[0]["screen"][1], p[1]["screen"][0], p[1]["screen"][1], stepped), [])
s = load_json(stepped)
check(s["tutorial"]["step"] == 1 and [x["active"] for x in s["tutorial"]["batches"]][:2] == [False, True],
      "after the first lesson: %s" % s["tutorial"])
check(s["score"] == 4, "tutorial merge score %s" % s["score"])

# Once done (or with --no-tutorial) a launch plays normally.
done = os.path.join(out, "done.json")
game("tutorial-done", "frames 30\ndump %s\n" % done, ["--set", "tutorialDone=1"])
check(not load_json(done)["isToturial"], "tutorialDone=1 still teaches")
print("ok")
