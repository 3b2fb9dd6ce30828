"""A headless run without a display writes a real picture, the same one every time."""
import os

from e2e import SHOWCASE, Png, args, check, load_json, run

BACKGROUND = (0x15, 0x20, 0x3b)  # the showcase camera's clear colour

exe, out = args()

# The drawing showcase: its background, and enough colours to show that it was drawn.
png = os.path.join(out, "showcase.png")
rc, _, err = run(exe, ["--headless", "--scene", str(SHOWCASE), "--frames", "60", "--screenshot", png])
check(rc == 0, "showcase: exit status %d, stderr: %s" % (rc, err))
img = Png(png)
check((img.width, img.height) == (540, 960), "picture is %dx%d" % (img.width, img.height))
check(img.pixel(2, 2) == BACKGROUND, "top-left pixel %s is not the background" % (img.pixel(2, 2),))
n = len(img.colours())
check(n > 50, "only %d colours: the showcase was not drawn" % n)

# The game from its first scene, twice with the same seed: the same picture.
pictures = []
for name in ("game", "game-again"):
    png, dump = os.path.join(out, name + ".png"), os.path.join(out, name + ".json")
    rc, _, err = run(exe, ["--headless", "--frames", "60", "--screenshot", png, "--dump", dump])
    check(rc == 0, "exit status %d, stderr: %s" % (rc, err))
    check(os.path.isfile(png), "no picture at " + png)
    pictures.append(png)
    d = load_json(dump)
    check(d["frame"] == 60, "the dump is of frame %s, not 60" % d["frame"])
    check(abs(d["time"] - 1.0) < 1e-6, "60 frames took %s s of game time" % d["time"])
    check(d["window"] == [540, 960], "window %s" % d["window"])

game = Png(pictures[0])
check((game.width, game.height) == (540, 960), "picture is %dx%d" % (game.width, game.height))
check(len(game.colours()) > 50, "only %d colours: the game was not drawn" % len(game.colours()))
with open(pictures[0], "rb") as a, open(pictures[1], "rb") as b:
    check(a.read() == b.read(), "two runs with the same seed drew different pictures")

# Another window size: the picture follows it, the 9:16 play area is letterboxed inside.
png = os.path.join(out, "wide.png")
rc, _, err = run(exe, ["--headless", "--frames", "2", "--size", "800x600", "--screenshot", png])
check(rc == 0, "exit status %d with --size 800x600, stderr: %s" % (rc, err))
wide = Png(png)
check((wide.width, wide.height) == (800, 600), "picture is %dx%d" % (wide.width, wide.height))
print("ok: %d colours, pictures in %s" % (n, out))
