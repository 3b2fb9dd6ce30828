"""`click` runs a button's action once through the pointer; a tap beside it and a click
on a button that is not interactable do nothing (on the drawing showcase's buttons)."""
import os

from e2e import SHOWCASE, args, button, check, load_json, log_count, run, write

PLAY, LOCKED = "Canvas/menuPanel/PlayButton", "Canvas/menuPanel/LockedButton"

exe, out = args()
SCENE = ["--scene", str(SHOWCASE)]

first = os.path.join(out, "buttons.json")
rc, _, err = run(exe, ["--headless", "--frames", "2", "--dump", first] + SCENE)
check(rc == 0, "exit status %d, stderr %r" % (rc, err))
d = load_json(first)
play, locked = button(d, PLAY), button(d, LOCKED)
check(play["active"] and play["interactable"], "PlayButton: %s" % play)
check(locked["active"] and not locked["interactable"], "LockedButton: %s" % locked)
x, y, w, h = play["screen"]
check(w > 0 and h > 0 and 0 <= x and x + w <= 540 and 0 <= y and y + h <= 960, "PlayButton on screen: %s" % play)
check(log_count(d, "Play pressed") == 0, "Play pressed before any click")

beside = (x - 12, y + h / 2) if x >= 12 else (x + w + 12, y + h / 2)
after_click, at_end = os.path.join(out, "after-click.json"), os.path.join(out, "end.json")
script = write(os.path.join(out, "click.txt"), """frames 2
click %s
dump %s
tap %g %g
click %s
frames 2
dump %s
""" % (PLAY, after_click, beside[0], beside[1], LOCKED, at_end))
rc, _, err = run(exe, ["--headless", "--script", script] + SCENE)
check(rc == 0, "exit status %d, stderr %r" % (rc, err))
a, b = load_json(after_click), load_json(at_end)
check(log_count(a, "Play pressed") == 1, "after the click the log has %d 'Play pressed'" % log_count(a, "Play pressed"))
check(log_count(b, "Play pressed") == 1,
      "a tap beside the button or on the locked one pressed Play: %d times" % log_count(b, "Play pressed"))
check(b["pointer"]["presses"] == 3 and b["pointer"]["releases"] == 3, "pointer totals %s" % b["pointer"])
px, py = a["pointer"]["position"]
check(abs(px - (x + w / 2)) <= 1 and abs(py - (y + h / 2)) <= 1, "the click landed at %s, not the centre of %s" %
      (a["pointer"]["position"], play["screen"]))
print("ok")
