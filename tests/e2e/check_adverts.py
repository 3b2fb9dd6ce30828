"""A shop video pressed early on: with the house adverts it shows (the dump's `advert`
says which and whether it can be closed), the `back` step closes it once it has paid,
and it pays once; without adverts the press says so on screen and pays nothing."""
import os

from e2e import args, check, load_json, run, write

WATCH = "Canvas/shopPanel/Dialog/Item0/WatchButton"
NO_VIDEO = "No video right now - try again soon"

exe, out = args()
for ads in ("house", "none"):
    folder = os.path.join(out, ads)
    os.makedirs(folder)
    shown, end = os.path.join(folder, "shown.json"), os.path.join(folder, "end.json")
    script = write(os.path.join(folder, "shop.txt"), """wait 3
click Canvas/menuPanel/ShopButton
click %s
dump %s
wait 5.2
back
frames 2
back
wait 1
dump %s
""" % (WATCH, shown, end))
    rc, _, err = run(exe, ["--headless", "--no-tutorial", "--ads", ads, "--data-dir", folder, "--script", script])
    check(rc == 0, "%s: exit status %d, stderr %r" % (ads, rc, err))
    a, b = load_json(shown), load_json(end)
    texts = [v for k, v in a["texts"].items() if "/" in k]
    if ads == "house":
        check(a["advert"] == "rewarded" and a["advertCanClose"] is True, "advert %r %r" % (a["advert"], a["advertCanClose"]))
        check(NO_VIDEO not in texts, "a message while the video shows")
        check(b["advert"] == "none", "the advert still shows: %r" % b["advert"])
        check(b["gems"] > 0, "the watched video paid nothing")
        check(b["panels"]["shopPanel"] is False, "the second back should close the shop, under no advert")
        paid = b["store"].get("totalGems")
        check(paid == b["gems"], "store %r, counter %r" % (paid, b["gems"]))
    else:
        check(a["advert"] == "none", "advert %r without adverts" % a["advert"])
        check(NO_VIDEO in texts, "no message on screen: %r" % texts)
        check(b["gems"] == 0, "paid %r without a video" % b["gems"])
print("ok")
